// The palette's publish menus over real sheet set files: the rows per selection kind and current
// item, the rows off while all sheets are resaved, no active document, sheets all excluded, the
// page setups of the override file, the inclusion choices applied to every selected item of the
// current item's kind and saved, the two options kept in the settings, the publishing entries
// (the list handed to "_SSMPUBLISH", nothing while a publish runs), the print stamp question and
// the publish settings dialog (OK stores and saves, Cancel keeps everything).
#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <map>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTreeView>
#include <QDomDocument>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbPlotSettings.h"
#include "DbViewport.h"
#include "RxObjectImpl.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVyDlgEditSheetSubsetPublishSettings.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyscriptedanswers.h"
#include "cvysettings.h"
#include "cvysheetgroupinterface.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"
#include "sheetgroupstestservices.h"

using namespace dst;

namespace
{
// QString to wide text for the sheet set and drawing calls; qs below is the way back, read from
// c_str() and so ending at the first null character.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

using noru::test::sheetgroups::HostServices;

using Document = noru::test::sheetgroups::DocumentWithoutDrawing;
// One document for the whole run. SetUp hands the function below to SetActiveDocumentProvider, and
// a test that needs the state without a document passes nullptr there instead.
OdStaticRxObject<Document> s_document;
CVyDocument* activeDocument() { return &s_document; }

// A settings store in memory: whole numbers by group and key.
class Settings : public CVySettings
{
public:
  // Keyed by the pair of group and key, so the map is ordered by group first and then by key. It
  // holds the pointers as they were written: a value read back is the same node, not a copy.
  std::map<std::pair<QString, QString>, OdResBufPtr> values;
  // The group queries answer true whatever is stored. HasKey and Read are the calls that tell
  // whether a value is there.
  bool HasGroup(const CVyString&) override { return true; }
  bool HasKey(const CVyString& group, const CVyString& key) override
  {
    return values.count({group.toQString(), key.toQString()}) > 0;
  }
  std::vector<CVyString> GetGroups(const CVyString&) override { return {}; }
  std::vector<CVyString> GetKeys(const CVyString&) override { return {}; }
  ValueType GetType(const CVyString&, const CVyString&) override { return kInt32; }
  // A missing key gives a null pointer, not a zero, so that "never stored" and "stored as 0" stay
  // apart for the caller.
  OdResBufPtr Read(const CVyString& group, const CVyString& key, ValueType) override
  {
    auto it = values.find({group.toQString(), key.toQString()});
    return it == values.end() ? OdResBufPtr() : it->second;
  }
  bool Write(const CVyString& group, const CVyString& key, OdResBufPtr value) override
  {
    values[{group.toQString(), key.toQString()}] = value;
    return true;
  }
  bool RemoveKey(const CVyString&, const CVyString&) override { return true; }
  bool RemoveGroup(const CVyString&) override { return true; }
  bool IsEmpty() override { return values.empty(); }
  bool HasGroup(CVyString, CVyString) override { return true; }
};

// Holds the settings by value, so they live exactly as long as the profile, and each test starts
// with an empty store because the fixture owns the profile.
class Profile : public CVyProfile
{
public:
  Settings settings;
  CVyString GetName() const override { return CVyString(L"test"); }
  CVySettings* GetSettings() override { return &settings; }
  CVySystemFiles* GetSystemFiles() override { return nullptr; }
};

// The current and the fixed profile are one object. A value written through either is seen through
// the other, and a test can look in profile.settings without asking which one the palette used.
class Profiles : public CVyProfileManager
{
public:
  Profile profile;
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfile* ProfileGetFixed() override { return &profile; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(L"R21"); }
};

// Records what the palette sends: value lists and "_SSMPUBLISH" with its list as it was then.
class RecordingServices : public noru::test::FakeSystemServices
{
public:
  // One entry per call of either overload, in call order, until a test clears it. An exact
  // comparison with this list therefore also shows that nothing else was sent.
  QList<QStringList> sent;
  QString publishList;
  // This overload keeps the strings of the chain and drops values of other types, while the
  // variadic one below turns its numbers into text and keeps them.
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr& head) override
  {
    QStringList values;
    for (OdResBufPtr rb = head; !rb.isNull(); rb = rb->next())
      if (rb->restype() == 5005)
        values << qs(rb->getString());
    sent << values;
    return OdResBufPtr();
  }
  // The arguments are pairs of a type code and its value, ended by the code 5000. A 5005 is
  // followed by a wide string, and whatever follows another code is read as an int, so a wider
  // value there would throw the rest of the reading off. For example (5005, L"A", 5010, 2, 5000)
  // records {"A", "2"}.
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, int type, ...) override
  {
    QStringList values;
    va_list args;
    va_start(args, type);
    for (; type != 5000; type = va_arg(args, int)) {
      if (type == 5005)
        values << QString::fromWCharArray(va_arg(args, const wchar_t*));
      else
        values << QString::number(va_arg(args, int));
    }
    va_end(args);
    // The list is read during the call, as its file need not outlive it. A file that does not open
    // leaves publishList empty, which entriesOf then reports as "unreadable" instead of passing
    // for a list without entries.
    if (values.value(0) == QLatin1String("_SSMPUBLISH")) {
      QFile list(values.value(1));
      publishList = list.open(QIODevice::ReadOnly) ? QString::fromUtf8(list.readAll()) : QString();
    }
    sent << values;
    return OdResBufPtr();
  }
};

// Rows as "text", "text (off)", "[x] text" for a check mark, ">title" for a submenu, "-".
QStringList rowsOf(QMenu* menu)
{
  // A null menu becomes a row of its own, so that a submenu that was not found shows up as a plain
  // mismatch in the expectation and not as a crash.
  QStringList rows;
  if (!menu)
    return {QStringLiteral("no menu")};
  // For a submenu it is the menu's own enabled state that counts, not that of the action showing
  // it. Check mark and "(off)" are independent: a ticked, disabled option reads "[x] Publish in
  // Reverse Order (off)".
  for (QAction* action : menu->actions()) {
    if (action->isSeparator())
      rows << QStringLiteral("-");
    else if (action->menu())
      rows << QStringLiteral(">") + action->text() + (action->menu()->isEnabled() ? QString() : " (off)");
    else
      rows << (action->isChecked() ? QStringLiteral("[x] ") : QString()) + action->text() +
                (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
  }
  return rows;
}

// The text must match exactly, and the first match wins. An entry without a menu is passed over
// even when its text fits.
QMenu* submenu(QMenu* menu, const QString& title)
{
  for (QAction* action : menu->actions())
    if (action->menu() && action->text() == title)
      return action->menu();
  return nullptr;
}

// Takes a null menu and gives nullptr for it, so it can be wrapped directly around submenu(). The
// action belongs to the menu, so the menu must be kept until the action has been triggered.
QAction* entry(QMenu* menu, const QString& text)
{
  for (QAction* action : menu ? menu->actions() : QList<QAction*>())
    if (action->text() == text)
      return action;
  return nullptr;
}

// The publish list's entries: "File|Sheet|Active" per "Info" (one with any other attribute is
// marked), "Imported File|PageSetup".
QStringList entriesOf(const QString& list)
{
  QDomDocument document;
  // The declaration is compared as text because the parser would accept a document without it.
  if (!list.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) ||
      !document.setContent(list))
    return {QStringLiteral("unreadable")};
  QStringList out;
  const QDomElement root = document.documentElement();
  if (root.tagName() != QLatin1String("List"))
    return {QStringLiteral("no List")};
  // Children are taken in document order, so the expectations also fix the order of publishing and
  // that "Imported" comes before the sheets.
  for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (e.tagName() == QLatin1String("Imported")) {
      out << "Imported " + e.attribute("File") + "|" + e.attribute("PageSetup");
      continue;
    }
    QString line = e.attribute("File") + "|" + e.attribute("Sheet") + "|" + e.attribute("Active");
    // File, Sheet and Active are the three attributes of a printer list. A fourth one, such as a
    // SheetTitle, appends " (other)" to the line and makes the comparison fail.
    if (e.tagName() != QLatin1String("Info") || e.attributes().count() != 3)
      line += QStringLiteral(" (other)");
    out << line;
  }
  return out;
}

// The sheet set's flags: "name:x" for a subset excluded or a sheet not published, else "name".
QStringList flagsIn(const QString& file)
{
  // The file is opened through a new manager, apart from the palette's own database, so the result
  // is what was saved on disk and not what the palette holds in memory.
  QStringList out;
  OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->openDatabase(od(file));
  // Depth first, each subset before its contents. The two flags are read separately and do not
  // affect each other: an excluded subset with an included sheet gives "Details:x", "Detail". It
  // is a std::function because the lambda has to call itself.
  std::function<void(OdSmSubset*)> walk = [&](OdSmSubset* subset) {
    for (auto it = subset->getSheetEnumerator(); OdSmComponentPtr c = it.next();) {
      if (auto* sheet = dynamic_cast<OdSmSheet*>(c.get()))
        out << qs(sheet->getTitle()) + (sheet->getDoNotPlot() ? ":x" : "");
      if (auto* inner = dynamic_cast<OdSmSubset*>(c.get())) {
        out << qs(inner->getName()) + (inner->getOverrideSheetPublish() ? ":x" : "");
        walk(inner);
      }
    }
  };
  // The walk starts at the sheet set, taken as a subset, so the set's own name is not part of the
  // result.
  walk(db->getSheetSet().get());
  return out;
}

// Gives each test a temporary folder, recording services and an empty settings store, with helpers
// that write real files and find tree rows by their text. The usual order is drawing, sheet set,
// services scope, palette, then menuFor and a trigger.
class PublishMenuTest : public noru::test::DbTest
{
protected:
  // The base class comes first, since the loader below reads drawings through host(). The loader
  // is what lets the publish list open the drawings without a running application.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  // The reverse of the set-up: the loader goes first, and the open sheet sets are closed before
  // the sheet set module they come from is uninitialized.
  static void TearDownTestSuite()
  {
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  // Two attempts with a pause that does nothing keep the tests with a locked sheet set from
  // waiting. The hub gets pointers to members of this fixture, so it must not be used once the
  // fixture is gone.
  void SetUp() override
  {
    CSheetgroupsHelper::RetryPolicy quick;
    quick.attempts = 2;
    quick.pauseMs = 1;
    quick.pause = [](int) {};
    CSheetgroupsHelper::setRetryPolicy(quick);
    m_hub.hostServices = &m_host;
    m_hub.profileManager = &m_profiles;
    SetActiveDocumentProvider(&activeDocument);
  }
  // The provider, the running flag, the scripted answers, the open sheet sets and the retry policy
  // outlive the fixture. Each is put back here, so that a test that stopped half way does not
  // change the next one.
  void TearDown() override
  {
    SetActiveDocumentProvider(nullptr);
    CVySheetGroupInterface::SetPublishAlreadyRunning(false);
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    CSheetgroupsHelper::setRetryPolicy(CSheetgroupsHelper::RetryPolicy());
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // Returns void because the ASSERT macros need that. A failed open ends this function but not its
  // caller, which goes on and returns a path to a file that was not written.
  void writeDxf(OdDbDatabase* db, const QString& file)
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  // A drawing with the paper layouts Layout1 and Layout2.
  QString makeDrawing(const QString& name)
  {
    // A layout is created when the new drawing does not have it yet, so the helper does not depend
    // on which layouts a new drawing starts with.
    OdDbDatabasePtr db = newDrawing();
    OdDbLayoutManagerPtr manager = host().layoutManager();
    if (db->findLayoutNamed(L"Layout1").isNull())
      manager->createLayout(L"Layout1", db);
    if (db->findLayoutNamed(L"Layout2").isNull())
      manager->createLayout(L"Layout2", db);
    // Index 0 is Layout1 and index 1 is Layout2. makeSheetSet takes its sheet handles from here,
    // so a drawing has to be made before the sheet set, and a second drawing replaces the handles
    // of the first.
    m_handles = QStringList{qs(db->findLayoutNamed(L"Layout1").getHandle().ascii()),
                            qs(db->findLayoutNamed(L"Layout2").getHandle().ascii())};
    const QString file = path(name);
    writeDxf(db, file);
    return QDir::toNativeSeparators(file);
  }

  // A page setup override file holding the page setups named.
  QString makeOverrides(const QStringList& names)
  {
    OdDbDatabasePtr db = newDrawing();
    // The argument true has the dictionary created when the drawing has none.
    OdDbDictionaryPtr dictionary =
      OdDbDictionary::cast(db->getPlotSettingsDictionaryId(true).openObject(OdDb::kForWrite));
    for (const QString& name : names) {
      OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
      // The same name serves as the name of the page setup and as its key in the dictionary, so
      // the two cannot differ whichever one a reader lists.
      settings->setPlotSettingsName(od(name));
      dictionary->setAt(od(name), settings);
    }
    const QString file = path(QStringLiteral("Overrides.dxf"));
    writeDxf(db, file);
    return QDir::toNativeSeparators(file);
  }

  // Set { Plans { A-01 Plan, A-02 Section }, Details { D-01 Detail } }, with the override file
  // when one is given.
  QString makeSheetSet(const QString& drawing, const QString& overrides = QString(),
                       const QString& name = QStringLiteral("Set.dst"))
  {
    const QString file = path(name);
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->createDatabase(od(file));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Set");
    OdSmSubsetPtr plans = set->createSubset(L"Plans", L"");
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, plans, CVyString(drawing), CVyString(QStringLiteral("Layout1")), CVyString(QStringLiteral("Plan")),
      CVyString(QStringLiteral("A-01")), CVyString(m_handles.value(0)));
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, plans, CVyString(drawing), CVyString(QStringLiteral("Layout2")),
      CVyString(QStringLiteral("Section")), CVyString(QStringLiteral("A-02")), CVyString(m_handles.value(1)));
    // This sheet uses the same layout as A-02. A publish of the whole set therefore lists Layout1,
    // Layout2, Layout2: one entry per sheet, not per layout.
    OdSmSubsetPtr details = set->createSubset(L"Details", L"");
    CSheetgroupsHelper::addSheetToOdSmDatabase(
      db, details, CVyString(drawing), CVyString(QStringLiteral("Layout2")),
      CVyString(QStringLiteral("Detail")), CVyString(QStringLiteral("D-01")), CVyString(m_handles.value(1)));
    if (!overrides.isEmpty()) {
      // The reference gets the sheet set as its owner before its file name is set and it is handed
      // over as the place of the page setups.
      OdSmFileReferencePtr reference = OdSmFileReference::createObject();
      reference->initNew(set);
      reference->setFileName(od(overrides));
      set->setAltPageSetups(reference);
    }
    // The tests open the set from disk, so a change made to this database after the save would not
    // reach them.
    db->save();
    return file;
  }

  CVyUISheetGroupTreeItem* item(CVySheetGroupPalettePanel& palette, const QString& text)
  {
    // Depth first from the root, giving the first row whose text matches, such as "A-01 - Plan". A
    // row without a node is no match itself, but its children are still searched.
    std::function<CVyUISheetGroupTreeItem*(CVyUISheetGroupTreeItem*)> find =
      [&](CVyUISheetGroupTreeItem* at) {
        if (at->node() && at->data() == text)
          return at;
        for (int i = 0; i < at->childrenCount(); ++i)
          if (CVyUISheetGroupTreeItem* found = find(at->childAt(i)))
            return found;
        // The cast is needed for the lambda's return type: a bare nullptr has a type of its own,
        // and all the return statements must agree.
        return static_cast<CVyUISheetGroupTreeItem*>(nullptr);
      };
    return find(palette.currentSheetListModel()->getRootNode());
  }

  // The publish menu for the selected items (their kind, or several) with the current item.
  std::shared_ptr<QMenu> menuFor(CVySheetGroupPalettePanel& palette, const QStringList& texts,
                                 const QString& current = QString())
  {
    // Needs at least one text, and each must be a row of the tree, as the first item is used
    // without a check. The items are looked up anew on each call, so no pointer is carried over a
    // change of the list.
    std::vector<CVyUISheetGroupTreeItem*> items;
    for (const QString& text : texts)
      items.push_back(item(palette, text));
    // The current item stands for the row that was right-clicked. It defaults to the first
    // selected one and may also be a row outside the selection.
    palette.setSelectedSheetListItems(items, current.isEmpty() ? items.front() : item(palette, current));
    const short kind = items.size() > 1 ? kItemMultiple : items.front()->getItemType();
    // The first argument is true when there is no active document, which is how clearing the
    // provider reaches the menu.
    return palette.createPublishSubmenues(ACTIVE_DOCUMENT() == nullptr, kind, nullptr);
  }

  QTemporaryDir m_dir;
  QStringList m_handles;
  OdStaticRxObject<HostServices> m_host;
  Profiles m_profiles;
  RecordingServices m_hub;
};

// The rows below the part that varies. The tick on the first one holds for a test that has stored
// PublishReverseOrder as 1 beforehand; with an empty store the row is unticked.
const QStringList kTail{"[x] Publish in Reverse Order",
                        "Add Print Stamp",
                        "-",
                        "Print Stamp Options...",
                        "Manage Page Layouts...",
                        "-",
                        "Batch Print..."};

TEST_F(PublishMenuTest, RowsFollowTheSelectionAndTheCurrentItemAndTheResaveTurnsTheOptionsOff)
{
  const QString set = makeSheetSet(makeDrawing(QStringLiteral("A.dxf")),
                                   makeOverrides({QStringLiteral("Plotter A3"), QStringLiteral("Draft A1")}));
  {
    // Stored before the palette exists, so the tick in kTail comes from the settings and not from
    // an earlier click.
    OdResBufPtr one = OdResBuf::newRb(OdResBuf::kRtInt32);
    one->setInt32(1);
    m_profiles.profile.settings.Write(CVyString(L"publish_options_group"), CVyString(L"PublishReverseOrder"),
                                      one);
  }
  // Declared ahead of the palette: locals are destroyed in reverse order, so the palette goes
  // while the services are still in place.
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);

  const QStringList head{"Publish to Printer", ">Publish Using Page Layout Override", "-"};
  // An empty current means the first selected row. The middle rows are those between the fixed
  // head and tail.
  struct Case
  {
    QStringList selected;
    QString current;
    QStringList middle;
  };
  // With several items selected the current one decides: the subset "Details" gives the subset
  // submenu, the sheet gives the sheet submenu, and the set, which is not among the selected,
  // gives no middle rows. The settings entry appears for a single set or subset, but not for a
  // sheet or a mixed selection.
  const Case cases[] = {
    {{"Set"}, {}, {"Subset and Drawing Sheet Publish Settings..."}},
    {{"Plans"},
     {},
     {">Publish Drawing Sheets in Subset", "-", "Subset and Drawing Sheet Publish Settings..."}},
    {{"A-01 - Plan"}, {}, {">Include for Printing", "-"}},
    {{"A-01 - Plan", "Details"}, "Details", {">Publish Drawing Sheets in Subset", "-"}},
    {{"A-01 - Plan", "Details"}, "A-01 - Plan", {">Include for Printing", "-"}},
    {{"A-01 - Plan", "Details"}, "Set", {}},
  };
  for (const Case& c : cases) {
    std::shared_ptr<QMenu> menu = menuFor(palette, c.selected, c.current);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "Publish");
    EXPECT_EQ(rowsOf(menu.get()), head + c.middle + kTail)
      << c.selected.join('+').toStdString() << " at " << c.current.toStdString();
  }
  // The page setups of the override file, in name order.
  std::shared_ptr<QMenu> menu = menuFor(palette, {"Set"});
  // The override file was written with "Plotter A3" first, so this order shows that the names are
  // sorted and not taken as they were added.
  EXPECT_EQ(palette.pageLayouts(), (QStringList{"Draft A1", "Plotter A3"}));
  EXPECT_EQ(rowsOf(submenu(menu.get(), "Publish Using Page Layout Override")),
            (QStringList{"Draft A1", "Plotter A3"}));
  // The subset's and the sheet's inclusion as they stand.
  menu = menuFor(palette, {"Plans"});
  EXPECT_EQ(rowsOf(submenu(menu.get(), "Publish Drawing Sheets in Subset")),
            (QStringList{"[x] Publish By Drawing Sheet \"Include For Publish\" Setting",
                         "Do Not Publish Drawing Sheets"}));
  menu = menuFor(palette, {"A-01 - Plan"});
  EXPECT_EQ(rowsOf(submenu(menu.get(), "Include for Printing")), (QStringList{"[x] Yes", "No"}));

  // While all sheets are resaved.
  palette.setSheetOperationsEnabled(false);
  menu = menuFor(palette, {"Set"});
  // The two publish rows and the settings entry stay on; what goes off are the options, the stamp
  // and layout entries and the batch print. The tick stays visible on the disabled row.
  EXPECT_EQ(rowsOf(menu.get()),
            (QStringList{"Publish to Printer", ">Publish Using Page Layout Override", "-",
                         "Subset and Drawing Sheet Publish Settings...", "[x] Publish in Reverse Order (off)",
                         "Add Print Stamp (off)", "-", "Print Stamp Options... (off)",
                         "Manage Page Layouts... (off)", "-", "Batch Print... (off)"}));
  palette.setSheetOperationsEnabled(true);

  // Another instance holds the sheet set: the settings and both inclusion submenus are off.
  {
    // The lock file names a user and a machine other than this run's, so it counts as someone
    // else's. The block closes the file, and with that writes it out, before the next menu is
    // made.
    QFile lock(CVySheetGroupFileWatcher::getWriteLockerName(set));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("[UserInfo]\n\nUserName = other\n\nMachine = elsewhere\n");
  }
  menu = menuFor(palette, {"Plans"});
  EXPECT_TRUE(rowsOf(menu.get()).contains(">Publish Drawing Sheets in Subset (off)"));
  EXPECT_TRUE(rowsOf(menu.get()).contains("Subset and Drawing Sheet Publish Settings... (off)"));
  menu = menuFor(palette, {"A-01 - Plan"});
  EXPECT_TRUE(rowsOf(menu.get()).contains(">Include for Printing (off)"));
  // Without this the sheet set would stay locked for the rest of the test.
  QFile::remove(CVySheetGroupFileWatcher::getWriteLockerName(set));

  // No active document: disabled and empty, for each kind.
  SetActiveDocumentProvider(nullptr);
  for (const QString& text :
       {QStringLiteral("Set"), QStringLiteral("Plans"), QStringLiteral("A-01 - Plan")}) {
    // The menu is still an object, not null, so a caller can add it to its own menu without a
    // special case.
    menu = menuFor(palette, {text});
    EXPECT_FALSE(menu->isEnabled()) << text.toStdString();
    EXPECT_TRUE(menu->actions().isEmpty()) << text.toStdString();
  }
  // The service's menu, made the same way.
  palette.selectTreeItems();
  menu = palette.createPublishSubmenues(true, 1, nullptr);
  EXPECT_FALSE(menu->isEnabled());
  EXPECT_TRUE(menu->actions().isEmpty());
}

TEST_F(PublishMenuTest, SheetsAllExcludedOrNoPageSetupsTurnThePublishingRowsOff)
{
  const QString drawing = makeDrawing(QStringLiteral("A.dxf"));
  const QString set = makeSheetSet(drawing, makeOverrides({QStringLiteral("Plotter A3")}));
  {
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->openDatabase(od(set));
    // Two ways of leaving nothing to publish: in Plans the subset is included but both its sheets
    // are off, in Details the subset is excluded but its sheet is on. As saved the flags read
    // Plans, Plan:x, Section:x, Details:x, Detail.
    for (auto it = db->getSheetSet()->getSheetEnumerator(); OdSmComponentPtr c = it.next();)
      if (auto* subset = dynamic_cast<OdSmSubset*>(c.get())) {
        if (qs(subset->getName()) == "Details")
          subset->setOverrideSheetPublish(true); // its sheet stays included on its own
        for (auto inner = subset->getSheetEnumerator(); OdSmComponentPtr s = inner.next();)
          if (auto* sheet = dynamic_cast<OdSmSheet*>(s.get()))
            if (qs(sheet->getTitle()) != "Detail")
              sheet->setDoNotPlot(true);
      }
    db->save();
  }
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);

  // The whole set, a subset whose sheets are all off, an excluded subset, and sheets chosen
  // directly that are off themselves.
  for (const QStringList& selected : {QStringList{"Set"}, QStringList{"Plans"}, QStringList{"Details"},
                                      QStringList{"A-01 - Plan", "A-02 - Section"}}) {
    std::shared_ptr<QMenu> menu = menuFor(palette, selected);
    const QStringList rows = rowsOf(menu.get());
    EXPECT_EQ(rows.mid(0, 2),
              (QStringList{"Publish to Printer (off)", ">Publish Using Page Layout Override (off)"}))
      << selected.join('+').toStdString();
    EXPECT_TRUE(rowsOf(submenu(menu.get(), "Publish Using Page Layout Override")).isEmpty());
    // This entry follows the page setups of the file, not the selection, so it stays on while the
    // submenu with the same page setups is empty.
    EXPECT_TRUE(rows.contains("Manage Page Layouts...")) << "the file has a page setup";
  }
  // The excluded subset's sheet chosen on its own is still published.
  EXPECT_EQ(rowsOf(menuFor(palette, {"D-01 - Detail"}).get()).mid(0, 2),
            (QStringList{"Publish to Printer", ">Publish Using Page Layout Override"}));

  // Without an override file: no page setups, "Manage Page Layouts..." off, the submenu empty.
  const QString plain = makeSheetSet(drawing, QString(), QStringLiteral("Plain.dst"));
  // A second palette on a file of another name, so the set open in the first one is neither
  // overwritten nor replaced. Its sheets are all included, which leaves the missing page setups as
  // the one reason for a row to be off.
  CVySheetGroupPalettePanel second;
  ASSERT_EQ(second.openSheetGroupFromFile(plain), 2);
  std::shared_ptr<QMenu> menu = menuFor(second, {"Set"});
  EXPECT_TRUE(second.pageLayouts().isEmpty());
  const QStringList rows = rowsOf(menu.get());
  EXPECT_EQ(rows.mid(0, 2), (QStringList{"Publish to Printer", ">Publish Using Page Layout Override (off)"}));
  EXPECT_TRUE(rows.contains("Manage Page Layouts... (off)"));
  EXPECT_TRUE(rowsOf(submenu(menu.get(), "Publish Using Page Layout Override")).isEmpty());
}

TEST_F(PublishMenuTest, InclusionChoicesReachEverySelectedItemOfTheCurrentKindAndTheOptionsAreKept)
{
  const QString set = makeSheetSet(makeDrawing(QStringLiteral("A.dxf")));
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);

  // Two sheets and a subset selected, a sheet right-clicked: "No" reaches both sheets only.
  std::shared_ptr<QMenu> menu = menuFor(palette, {"A-01 - Plan", "Details", "A-02 - Section"}, "A-01 - Plan");
  QAction* no = entry(submenu(menu.get(), "Include for Printing"), "No");
  ASSERT_NE(no, nullptr);
  no->trigger();
  // The right-clicked row is let go after the choice, so a later action cannot fall back on it.
  EXPECT_EQ(palette.pressedSheetListItem(), nullptr);
  EXPECT_EQ(flagsIn(set), (QStringList{"Plans", "Plan:x", "Section:x", "Details", "Detail"}));
  EXPECT_FALSE(QFile::exists(CVySheetGroupFileWatcher::getWriteLockerName(set))) << "the lock is let go";
  // A new menu is needed to see the change, as the ticks are set when a menu is built.
  menu = menuFor(palette, {"A-02 - Section"});
  EXPECT_EQ(rowsOf(submenu(menu.get(), "Include for Printing")), (QStringList{"Yes", "[x] No"}));
  EXPECT_EQ(rowsOf(menu.get()).front(), "Publish to Printer (off)");

  // A subset right-clicked among sheets: only the subsets change.
  menu = menuFor(palette, {"Details", "A-01 - Plan"}, "Details");
  // The sheet in the selection is left alone, and so is the sheet inside the subset: "Detail"
  // keeps its own flag while "Details" gets the mark.
  entry(submenu(menu.get(), "Publish Drawing Sheets in Subset"), "Do Not Publish Drawing Sheets")->trigger();
  EXPECT_EQ(flagsIn(set), (QStringList{"Plans", "Plan:x", "Section:x", "Details:x", "Detail"}));
  menu = menuFor(palette, {"Details"});
  entry(submenu(menu.get(), "Publish Drawing Sheets in Subset"),
        "Publish By Drawing Sheet \"Include For Publish\" Setting")
    ->trigger();
  EXPECT_EQ(flagsIn(set), (QStringList{"Plans", "Plan:x", "Section:x", "Details", "Detail"}));

  // The two options: the check mark stored and shown again by the next menu.
  Settings& settings = m_profiles.profile.settings;
  // Gives -1 for a key that was never stored, so that the 0 expected after the second click proves
  // a stored value and not a missing one.
  const auto stored = [&](const wchar_t* key) {
    OdResBufPtr value =
      settings.Read(CVyString(L"publish_options_group"), CVyString(key), CVySettings::kInt32);
    return value.isNull() ? -1 : value->getInt32();
  };
  menu = menuFor(palette, {"Set"});
  EXPECT_FALSE(entry(menu.get(), "Publish in Reverse Order")->isChecked())
    << "nothing stored reads unchecked";
  entry(menu.get(), "Publish in Reverse Order")->trigger();
  EXPECT_EQ(stored(L"PublishReverseOrder"), 1);
  // begin() is the entry with the lowest group and key, which at this point is the option just
  // clicked, the print stamp not having been stored yet.
  EXPECT_EQ(settings.values.begin()->second->restype(), 5010);
  menu = menuFor(palette, {"Set"});
  EXPECT_TRUE(entry(menu.get(), "Publish in Reverse Order")->isChecked());
  entry(menu.get(), "Publish in Reverse Order")->trigger();
  EXPECT_EQ(stored(L"PublishReverseOrder"), 0);
  EXPECT_FALSE(entry(menuFor(palette, {"Set"}).get(), "Publish in Reverse Order")->isChecked());
  menu = menuFor(palette, {"Set"});
  entry(menu.get(), "Add Print Stamp")->trigger();
  EXPECT_EQ(stored(L"SSM_PrintStamp"), 1);
  EXPECT_TRUE(entry(menuFor(palette, {"Set"}).get(), "Add Print Stamp")->isChecked());
}

TEST_F(PublishMenuTest, PublishingHandsTheChosenSheetsOnAndThePrintStampIsAskedFirst)
{
  const QString drawing = makeDrawing(QStringLiteral("A.dxf"));
  const QString overrides = makeOverrides({QStringLiteral("Plotter A3")});
  const QString set = makeSheetSet(drawing, overrides);
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);

  // A publish still running: nothing is sent and the selection stays.
  CVySheetGroupInterface::SetPublishAlreadyRunning(true);
  // Built while the flag is set, and used again after it is cleared. The entry is not disabled by
  // a running publish; the check is made when it is triggered.
  std::shared_ptr<QMenu> menu = menuFor(palette, {"Set"});
  entry(menu.get(), "Publish to Printer")->trigger();
  EXPECT_TRUE(m_hub.sent.isEmpty());
  EXPECT_EQ(palette.selectedSheetListItems().size(), 1u);
  CVySheetGroupInterface::SetPublishAlreadyRunning(false);

  entry(menu.get(), "Publish to Printer")->trigger();
  ASSERT_EQ(m_hub.sent.size(), 1);
  // The first two values are the command and the path of the list file, which differs with each
  // publish. What is left is the mode and the name of the sheet set.
  EXPECT_EQ(m_hub.sent[0].mid(2), (QStringList{"2", "Set"}));
  EXPECT_EQ(m_hub.sent[0].front(), "_SSMPUBLISH");
  EXPECT_TRUE(palette.selectedSheetListItems().empty()) << "a publish takes the selection";
  // arg() fills both places at once: "Layout1" gives the drawing, then "|Layout1|Active:
  // *Layout1*".
  const QString info = drawing + "|%1|Active: *%1*";
  EXPECT_EQ(entriesOf(m_hub.publishList),
            (QStringList{info.arg("Layout1"), info.arg("Layout2"), info.arg("Layout2")}));

  // Two sheets chosen with the override: mode 3, the page setup named by the entry.
  m_hub.sent.clear();
  // The publish before this one emptied the selection, so the sheets are selected afresh. They lie
  // in different subsets, and the sheet between them, A-02, must not appear in the list.
  menu = menuFor(palette, {"A-01 - Plan", "D-01 - Detail"});
  entry(submenu(menu.get(), "Publish Using Page Layout Override"), "Plotter A3")->trigger();
  ASSERT_EQ(m_hub.sent.size(), 1);
  EXPECT_EQ(m_hub.sent[0].mid(2), (QStringList{"3", "Set"}));
  EXPECT_EQ(entriesOf(m_hub.publishList),
            (QStringList{"Imported " + overrides + "|Plotter A3", drawing + "|Layout1|<Imported: Plotter A3>",
                         drawing + "|Layout2|<Imported: Plotter A3>"}));

  // A batch print sends mode 4 with an ordinary list: no "Imported" entry, and each sheet under
  // its own layout. With the subset selected this is its single sheet.
  m_hub.sent.clear();
  menu = menuFor(palette, {"Details"});
  entry(menu.get(), "Batch Print...")->trigger();
  ASSERT_EQ(m_hub.sent.size(), 1);
  EXPECT_EQ(m_hub.sent[0].mid(2), (QStringList{"4", "Set"}));
  EXPECT_EQ(entriesOf(m_hub.publishList), QStringList{drawing + "|Layout2|Active: *Layout2*"});

  // The print stamp options: No sends nothing, Yes "_PRINTSTAMP".
  m_hub.sent.clear();
  // The answer has to be queued before the entry is triggered, since the message box takes it from
  // there instead of waiting for a user.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::No);
  entry(menuFor(palette, {"Set"}).get(), "Print Stamp Options...")->trigger();
  EXPECT_TRUE(m_hub.sent.isEmpty());
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Yes);
  entry(menuFor(palette, {"Set"}).get(), "Print Stamp Options...")->trigger();
  EXPECT_EQ(m_hub.sent, (QList<QStringList>{{"_PRINTSTAMP"}}));
  // Nothing left over means that both questions were really asked, also the one answered with No,
  // which leaves no other trace.
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());

  m_hub.sent.clear();
  entry(menuFor(palette, {"Set"}).get(), "Manage Page Layouts...")->trigger();
  // The file is passed as the sheet set stores it, with native separators as makeOverrides
  // returned it. No publish list is involved.
  EXPECT_EQ(m_hub.sent, (QList<QStringList>{{"_SSMPAGELAYOUT", overrides, "Set"}}));
}

TEST_F(PublishMenuTest, TheSettingsDialogStoresItsBoxesOnOkOnly)
{
  const QString set = makeSheetSet(makeDrawing(QStringLiteral("A.dxf")));
  {
    // Details is excluded beforehand, so that the last check can tell a flag that was kept from
    // one that the dialog set.
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->openDatabase(od(set));
    for (auto it = db->getSheetSet()->getSheetEnumerator(); OdSmComponentPtr c = it.next();)
      if (auto* subset = dynamic_cast<OdSmSubset*>(c.get()); subset && qs(subset->getName()) == "Details")
        subset->setOverrideSheetPublish(true);
    db->save();
  }
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  CVyUISheetGroupTreeModel* model = palette.currentSheetListModel();

  // The tree as the sheet set has it; a sheet row shows its details, a subset row clears them.
  {
    // Built directly on the tree's root and never run, so the rows can be read without a scripted
    // answer. The block ends it before the palette opens a dialog of its own.
    CVyDlgEditSheetSubsetPublishSettings dialog(nullptr, model->getRootNode());
    EXPECT_EQ(dialog.windowTitle(), "Publish Drawing Sheets");
    EXPECT_EQ(dialog.GetHelpId(), 134387);
    CVyUITreeModel* tree = dialog.filesTree()->model();
    QStringList rows;
    // Two spaces per level. The box of a subset shows its own flag and is not derived from its
    // sheets: Details is unticked above a ticked D-01.
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
      for (int r = 0; r < tree->rowCount(parent); ++r) {
        const QModelIndex index = tree->index(r, 0, parent);
        rows << QString(level * 2, ' ') + index.data().toString() +
                  (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? " [x]" : " [ ]");
        walk(index, level + 1);
      }
    };
    walk(QModelIndex(), 0);
    EXPECT_EQ(rows, (QStringList{"Set [x]", "  Plans [x]", "    A-01 - Plan [x]", "    A-02 - Section [x]",
                                 "  Details [ ]", "    D-01 - Detail [x]"}));
    QTreeView* view = dialog.treeView();
    // From the inside out: the first top row is the set, and its first child is Plans. The first
    // child of Plans, used in the next step, is sheet A-01.
    const QModelIndex plans = tree->index(0, 0, tree->index(0, 0));
    view->selectionModel()->select(tree->index(0, 0, plans), QItemSelectionModel::ClearAndSelect);
    EXPECT_GT(dialog.detailsList()->count(), 0);
    EXPECT_TRUE(dialog.detailsList()->item(0)->text().startsWith("Status: "));
    view->selectionModel()->select(plans, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(dialog.detailsList()->count(), 0);
  }

  // Cancel after unticking the sheet set: nothing changes.
  const QStringList before = flagsIn(set);
  // Unticks the top row as a click on its box would, and returns the given result as the way the
  // dialog was closed. Cancel and OK thus make the same change and differ in the result alone.
  const auto untickAll = [](QDialog* d, int result) {
    auto* dialog = qobject_cast<CVyDlgEditSheetSubsetPublishSettings*>(d);
    CVyUITreeModel* tree = dialog->filesTree()->model();
    tree->setData(tree->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    return result;
  };
  CVyScriptedAnswer cancel;
  cancel.apply = [&](QDialog* d) { return untickAll(d, QDialog::Rejected); };
  // The answer is filed under the dialog's class name and must be pushed before the dialog is
  // opened, like the message box answers above.
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgEditSheetSubsetPublishSettings"), cancel);
  palette.publishRmbEditSheetSubsetSettings();
  EXPECT_EQ(flagsIn(set), before);
  EXPECT_FALSE(QFile::exists(CVySheetGroupFileWatcher::getWriteLockerName(set)));

  // OK: every sheet excluded, the subsets keep their own flags; saved, and the list refreshed.
  CVyScriptedAnswer ok;
  ok.apply = [&](QDialog* d) { return untickAll(d, QDialog::Accepted); };
  CVyScriptedAnswers::Push(QStringLiteral("CVyDlgEditSheetSubsetPublishSettings"), ok);
  palette.publishRmbEditSheetSubsetSettings();
  // Unticking the set reached the sheets and no subset: Plans has no mark although its row lies
  // below the set, and the mark on Details is the one saved at the start.
  EXPECT_EQ(flagsIn(set), (QStringList{"Plans", "Plan:x", "Section:x", "Details:x", "Detail:x"}));
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
  // The tree shows the new flags without the file being opened again: with each sheet excluded
  // there is nothing left to print.
  EXPECT_EQ(rowsOf(menuFor(palette, {"Set"}).get()).front(), "Publish to Printer (off)");
}
} // namespace
