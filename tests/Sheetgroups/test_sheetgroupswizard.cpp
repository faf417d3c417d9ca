// The new sheet set wizard over real sheet set files and drawings: the work sheet set built from
// an example (same subsets, no sheets, the example never written, no private copy left) or empty
// with the template drawing's first paper layout; references of a moved example re-pointed; the
// details page's default name, its refusals and the file moved to the chosen name; the sheets
// and subsets taken from a folder of drawings; the summary (escaped) against its snapshot; Finish
// opening the set in the palette; Cancel leaving nothing behind.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "DbViewport.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "Sheetgroups/Wizard/CVyDlgSheetGroupManager.h"
#include "Sheetgroups/Wizard/CVySSMPageCommonInfo.h"
#include "Sheetgroups/Wizard/CVySSMWizardPages.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"
#include "cvyscriptedanswers.h"
#include "cvysheetgroupinterface.h"
#include "cvytestutils.h"
#include "fakepalette.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"

using namespace dst;
using namespace SheetGroupWizard;

// The one definition of the static member the fake palette declares. The Finish tests read through
// it which sheet sets were opened.
FakePalette* FakePalette::s_last = nullptr;

namespace
{
// Both helpers go through std::wstring, so names with characters outside Latin-1 survive the way
// into the sheet set library and back.
QString qs(const OdString& s) { return QString::fromStdWString(s.str()); }
OdString od(const QString& s) { return OdString(s.toStdWString()); }

// Hidden or not (the views are not on screen in these tests).
bool shown(VyUIKit::CVyUIBaseView* view)
{
  // isHidden() tells whether the widget itself was hidden. isVisible() would also be false for a
  // widget whose window is not on screen. A view whose handle is no QWidget counts as not shown.
  auto* widget = qobject_cast<QWidget*>(view->getHandle());
  return widget && !widget->isHidden();
}

// Runs the kit dialog modally; act works it from inside its loop, and a dialog still open
// afterwards is rejected.
int runDialog(VyUIKit::CVyUIDialog& dialog, const std::function<void()>& act)
{
  // The timer is queued before exec() and fires once the dialog's own event loop runs, so act sees
  // a dialog that is really modal. Capturing by reference works because this function does not
  // return before exec() does.
  QTimer::singleShot(0, [&] {
    act();
    auto* window = qobject_cast<QWidget*>(dialog.getHandle());
    // When act has already finished or cancelled the dialog, its result must stand, so only a
    // window still visible is rejected. Without this an act that returns early, say after a failed
    // cast, would leave exec() waiting forever.
    if (window && window->isVisible())
      dialog.reject();
  });
  return dialog.exec();
}

// The texts of the message boxes nobody answered (they take their default).
QStringList& shownMessages()
{
  // One list for the whole process, created on first use. SetUp empties it for each test, and
  // tests that count messages within a loop or after a step clear it themselves.
  static QStringList texts;
  return texts;
}
bool recordMessage(const QString&, const QString& text)
{
  // Only the text is kept; the first argument is dropped. Comparing the joined list with ""
  // therefore also proves that no unanswered box came up.
  shownMessages() << text;
  return true;
}

// The examples folder and the sheet creation template drawing, as the module's service gives them.
class TemplateService : public CVySheetGroupInterface
{
public:
  CVyString GetCurrentDwgSheetSet(const CVyString&) override { return CVyString(); }
  CVyString GetDwgSheetCreationTemplateFile() override { return CVyString(dwt); }
  CVyString GetSheetSetTemplateFileLocation() override { return CVyString(examples); }
  // Read again at each call, so a test can point dwt at another drawing between two work sheet
  // sets while the service object stays the same.
  QString dwt, examples;
};

// Depth first: "Subset{...}" for subsets, "#number title" for sheets.
QString shapeOf(OdSmSubset* subset)
{
  QStringList parts;
  // The sheet set itself can be passed too, being a subset. A set with sheet 0 "Cover", a subset
  // Arch holding sheet 1 "Plan" and an empty subset Mech gives "#0 Cover,Arch{#1 Plan},Mech{}"; an
  // empty set gives "". Components that are neither sheet nor subset leave no trace.
  OdSmEnum<OdSmComponent> items = subset->getSheetEnumerator();
  while (OdSmComponentPtr item = items.next()) {
    if (auto* sheet = dynamic_cast<OdSmSheet*>(item.get()))
      parts << QStringLiteral("#%1 %2").arg(qs(sheet->getNumber()), qs(sheet->getTitle()));
    else if (auto* child = dynamic_cast<OdSmSubset*>(item.get()))
      parts << qs(child->getName()) + QLatin1Char('{') + shapeOf(child) + QLatin1Char('}');
  }
  return parts.join(QLatin1Char(','));
}

// What a reader of its own finds in the file.
QString shapeOfFile(const QString& file)
{
  // A new manager rather than the shared one of CSheetgroupsHelper, so the answer reflects what
  // was saved to disk and not a database that is still open in memory. The result is the set's
  // name, a colon and its shape: "Tower:" for a set named Tower without content.
  OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
  try {
    OdSmDatabasePtr db = manager->openDatabase(od(file));
    return qs(db->getSheetSet()->getName()) + QLatin1Char(':') + shapeOf(db->getSheetSet().get());
  } catch (const OdError&) {
    // A missing or damaged file turns into a text, so a comparison fails with a readable value
    // instead of an exception ending the test.
    return QStringLiteral("unreadable");
  }
}

QByteArray bytesOf(const QString& file)
{
  QFile in(file);
  // A file that cannot be opened reads as empty bytes.
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Gives each test a folder, home and runtime folder of its own, a fake palette and an empty answer
// queue. The sheet set library, the drawing loader and the message recorder are set up once for
// the suite. Much of what the wizard touches is process-wide, so whatever SetUp installs, TearDown
// has to take back.
class SheetGroupWizardTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    // The base class goes first, because the loader below reads drawings through its host().
    // TearDownTestSuite runs the other way round and ends with the base class.
    DbTest::SetUpTestSuite();
    odSmInitialize();
    // The publish list gets its drawings through this function, which reads them with the test
    // host. kShareDenyNo leaves the file open to others meanwhile.
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
    // From here on a message box without a scripted answer is recorded instead of waiting for a
    // click that would never come.
    CVyMessageBox::SetUnattended(&recordMessage);
  }
  static void TearDownTestSuite()
  {
    CVyMessageBox::SetUnattended(nullptr);
    CVySheetSetPublishList::setLoader({});
    // Databases still open in the shared manager are closed while the sheet set library is up;
    // after odSmUninitialize() it would be too late.
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // Everything below is created inside this folder. A fatal failure in SetUp keeps the test body
    // from running.
    ASSERT_TRUE(m_dir.isValid());
    // The default sheet set folder lies in the documents folder, the private copies in the
    // runtime folder: both inside the test's own folder.
    m_home = qgetenv("HOME");
    // The environment belongs to the process and not to the test, so the old values are kept for
    // TearDown to put back.
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(path("home"));
    QDir().mkpath(path("runtime"));
    // Qt expects the runtime folder to be accessible to its owner alone, while mkpath() creates it
    // with the wider rights of the usual umask.
    QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", path("home").toUtf8());
    qputenv("XDG_RUNTIME_DIR", path("runtime").toUtf8());
    // The maker has to be in place before the controller is asked for its widget, since that call
    // is what creates the palette. The static_cast on the next line relies on this order.
    CVyPaletteSheetGroup::SetMaker([] { return new FakePalette(); });
    m_palette = static_cast<FakePalette*>(CVySheetGroupController::Get()->GetWidget());
    // Answers and messages live in statics, so an earlier test could otherwise answer a question
    // of this one or add to its messages.
    CVyScriptedAnswers::Clear();
    shownMessages().clear();
  }
  void TearDown() override
  {
    // An answer left over means that a question the test expected was never asked. This has to be
    // looked at before Clear() empties the queue.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
    CVyScriptedAnswers::Clear();
    // The file watcher, the controller, the palette maker and the shared manager's databases
    // outlive a test object. Taking them down here makes the next test start with new ones,
    // against its own folder.
    CVySheetGroupFileWatcher::Destroy();
    CVySheetGroupController::Destroy();
    CVyPaletteSheetGroup::SetMaker({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    qputenv("HOME", m_home);
    qputenv("XDG_RUNTIME_DIR", m_runtime);
  }
  // The name may contain subfolders. Nothing is created, so callers make the folders they need; an
  // empty name gives the test folder itself.
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
  QStringList runtimeFiles() const
  {
    // Lists plain files and skips folders, so an empty list means that no private copy of an
    // example is left behind.
    return QDir(path("runtime")).entryList(QDir::Files | QDir::NoDotAndDotDot);
  }

  // Adds a sheet with a number and a title, the two values shapeOf() prints. It is given no
  // layout, so no drawing is needed behind it.
  static void addSheet(OdSmSubset* subset, const wchar_t* number, const wchar_t* title)
  {
    OdSmSheetPtr sheet = OdSmSheet::createObject();
    subset->insertComponent(sheet);
    sheet->setNumber(number);
    sheet->setTitle(title);
  }
  // Sets the folder in which new sheets of the owner are to be created. The reference is tied to
  // its owner by initNew() before it is handed over. The path is neither checked nor created here,
  // so tests can pass folders that do not exist, such as "/gone/Root".
  static OdSmFileReferencePtr location(OdSmSubset* owner, const QString& file)
  {
    OdSmFileReferencePtr reference = OdSmFileReference::createObject();
    reference->initNew(owner);
    reference->setFileName(od(file));
    owner->setNewSheetLocation(reference);
    return reference;
  }

  // Example: #0 Cover, Arch { #1 Plan, Details { #2 Stair } }, Mech { }.
  QString makeExample(const QString& name)
  {
    const QString file = path(name + ".dst");
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(file));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(od(name));
    addSheet(set, L"0", L"Cover");
    OdSmSubsetPtr arch = set->createSubset(L"Arch", L"");
    addSheet(arch, L"1", L"Plan");
    OdSmSubsetPtr details = arch->createSubset(L"Details", L"");
    addSheet(details, L"2", L"Stair");
    set->createSubset(L"Mech", L"");
    // The tests work from the returned path and not from this database, so the content has to be
    // on disk before the function returns.
    db->save();
    return file;
  }

  // A drawing whose paper layouts (created in this order) each have a viewport.
  void makeDrawing(const QString& file, const QStringList& layouts)
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbLayoutManagerPtr manager = host().layoutManager();
    for (const QString& name : layouts) {
      // A new drawing may already have a layout of this name, so it is looked up first and created
      // only when missing. Either way the layout then gets its viewport.
      OdDbObjectId id = manager->findLayoutNamed(od(name), db);
      if (id.isNull())
        id = manager->createLayout(od(name), db);
      OdDbLayoutPtr layout = OdDbLayout::cast(id.openObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
      block->appendOdDbEntity(OdDbViewport::createObject());
    }
    // Callers pass paths such as root/sub/b.dxf whose folders do not exist yet, and QFile does not
    // create them.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    // A fatal gtest assertion returns from the function it stands in, which is why this helper
    // returns void. It ends the helper, not the calling test.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The content is DXF whatever the file's extension says.
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }

  // gtest makes a new fixture object for each test, so each gets a folder of its own. The folder
  // is deleted with the object, after TearDown has closed the databases in it.
  QTemporaryDir m_dir;
  QByteArray m_home, m_runtime;
  FakePalette* m_palette = nullptr;
};

TEST_F(SheetGroupWizardTest, AnExampleGivesItsSubsetsWithoutSheetsAndIsNeverWritten)
{
  const QString example = makeExample(QStringLiteral("Example"));
  // A stale copy of the old naming beside the example is left alone, as is the example.
  const QString stale = example + QStringLiteral("_ma-sbjjsj~acze.dst");
  // The stale copy has the same bytes as the example, so one array serves for both comparisons at
  // the end.
  QFile::copy(example, stale);
  const QByteArray before = bytesOf(example);
  QDir().mkpath(path("out"));
  {
    CVySSMPageCommonInfo info;
    // 0 is the flow that starts from an example, 1 the one without. Flow and work file path are
    // set before setSSFile(), which creates the work sheet set from them.
    info.flowTypeIndex = 0;
    info.workFilePath = CVyString(path("out/New.dst"));
    info.setSSFile(CVyString(example));
    ASSERT_NE(info.workDatabase, nullptr);
    EXPECT_EQ(shapeOf(info.workDatabase->getSheetSet().get()), "Arch{Details{}},Mech{}");
    // The line above looked at the database in memory, this one at the saved file. The name still
    // comes from the example, and its sheets 0, 1 and 2 are gone while the nesting of the subsets
    // stays.
    EXPECT_EQ(shapeOfFile(path("out/New.dst")), "Example:Arch{Details{}},Mech{}");
    // The .dbl lies beside the .dst for as long as the work set is held open; the watcher is asked
    // about the same lock through the data file's path.
    EXPECT_TRUE(QFileInfo::exists(path("out/New.dbl")));
    EXPECT_TRUE(CVySheetGroupFileWatcher::GetWatcher()->holdsLock(path("out/New.dst")));
    // The path reported is the one the caller gave, not that of a private copy.
    EXPECT_EQ(info.exampleFilePath.toQString(), example);
    ASSERT_FALSE(info.exampleDatabase.isNull());
    EXPECT_EQ(qs(info.exampleDatabase->getSheetSet()->getName()), "Example");

    // Another example replaces the work file at the same path.
    const QString other = makeExample(QStringLiteral("Other"));
    info.setSSFile(CVyString(other));
    EXPECT_EQ(shapeOfFile(path("out/New.dst")), "Other:Arch{Details{}},Mech{}");
    EXPECT_TRUE(QFileInfo::exists(path("out/New.dbl")));
    // Checked while both databases are still open: a private copy must not wait for
    // closeDatabases() to disappear.
    EXPECT_TRUE(runtimeFiles().isEmpty()) << runtimeFiles().join(',').toStdString();
    // Closes the databases without deleting the work file. discardWorkDatabase(), used by other
    // tests, removes the .dst and the .dbl too.
    info.closeDatabases();
  }
  EXPECT_EQ(bytesOf(example), before);
  EXPECT_EQ(bytesOf(stale), before);
  EXPECT_TRUE(runtimeFiles().isEmpty()) << runtimeFiles().join(',').toStdString();
}

// A moved example: one reference resolves beside it, so every subset location that does not
// resolve is rebuilt under the sheet set's resolved location; the example is still not written.
TEST_F(SheetGroupWizardTest, AMovedExamplesSubsetLocationsFollowItsResolvedLocation)
{
  const QString example = path("moved/Moved.dst");
  // The set's stored location is /gone/Root. This folder of the same name beside the example is
  // the one it can be resolved to.
  QDir().mkpath(path("moved/Root"));
  {
    // The block releases the writing manager and its database before the bytes are read and the
    // wizard opens the file.
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(example));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Moved");
    location(set, QStringLiteral("/gone/Root"));
    location(set->createSubset(L"Mech", L""), QStringLiteral("./Mech"));
    location(set->createSubset(L"Elec", L""), QStringLiteral("/gone/Elec"));
    db->save();
  }
  const QByteArray before = bytesOf(example);
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 0;
  info.workFilePath = CVyString(path("New.dst"));
  info.setSSFile(CVyString(example));
  ASSERT_NE(info.workDatabase, nullptr);
  QStringList locations;
  OdSmEnum<OdSmComponent> items = info.workDatabase->getSheetSet()->getSheetEnumerator();
  while (OdSmComponentPtr item = items.next())
    if (auto* subset = dynamic_cast<OdSmSubset*>(item.get()))
      locations << qs(subset->getName()) + "=" + qs(subset->getNewSheetLocation()->getFileName());
  // Neither subset folder exists, so both are rebuilt under moved/Root. The relative "./Mech"
  // keeps its tail and becomes moved/Root/Mech, while the absolute "/gone/Elec" has no part to
  // keep and becomes moved/Root itself.
  EXPECT_EQ(locations, (QStringList{"Mech=" + QDir::toNativeSeparators(path("moved/Root/Mech")),
                                    "Elec=" + QDir::toNativeSeparators(path("moved/Root"))}));
  EXPECT_EQ(bytesOf(example), before);
  info.closeDatabases();
}

TEST_F(SheetGroupWizardTest, TheEmptyFlowTakesTheTemplateDrawingsFirstPaperLayout)
{
  // The test does nothing with the service beyond creating it and filling in dwt, so it has to
  // exist before setSSFile() and outlive both uses below.
  TemplateService service;
  // The program reads drawings as DXF: a template drawing is one too.
  service.dwt = path("Sheet.dxf");
  // Layout2 is named first on purpose: the expected result is Layout1, so the order of this list
  // does not decide which layout counts as first.
  makeDrawing(service.dwt, {QStringLiteral("Layout2"), QStringLiteral("Layout1")});
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 1;
  info.workFilePath = CVyString(path("Empty.dst"));
  // An empty path means no example, and exampleFilePath stays empty as well. The work sheet set is
  // still created and saved.
  info.setSSFile(CVyString());
  ASSERT_NE(info.workDatabase, nullptr);
  OdSmSheetSetPtr set = info.workDatabase->getSheetSet();
  ASSERT_FALSE(set->getDefDwtLayout().isNull());
  EXPECT_EQ(qs(set->getDefDwtLayout()->getName()), "Layout1");
  EXPECT_EQ(qs(set->getDefDwtLayout()->getFileName()), service.dwt);
  // The template drawing serves two references, the default sheet layout and the alternative page
  // setups.
  EXPECT_EQ(qs(set->getAltPageSetups()->getFileName()), service.dwt);
  EXPECT_FALSE(set->getNewSheetLocation().isNull());
  EXPECT_FALSE(set->getDefLabelBlk().isNull());
  EXPECT_TRUE(info.exampleFilePath.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(path("Empty.dst")));
  EXPECT_TRUE(QFileInfo::exists(path("Empty.dbl")));
  // Without a template drawing the references stay, without files.
  service.dwt = path("none.dwt");
  CVySSMPageCommonInfo bare;
  bare.flowTypeIndex = 1;
  bare.workFilePath = CVyString(path("Bare.dst"));
  bare.setSSFile(CVyString());
  ASSERT_NE(bare.workDatabase, nullptr);
  // The reference object exists, so it can be used without a null check; its empty name is what
  // says that no layout was found.
  EXPECT_TRUE(bare.workDatabase->getSheetSet()->getDefDwtLayout()->getName().isEmpty());
  info.closeDatabases();
  bare.closeDatabases();
}

TEST_F(SheetGroupWizardTest, CreateFolderHierarchyMakesTheSubsetFoldersParentsFirst)
{
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 1;
  info.workFilePath = CVyString(path("Folders.dst"));
  info.setSSFile(CVyString());
  OdSmSheetSetPtr set = info.workDatabase->getSheetSet();
  // The set's own location is not created; createFolderHierarchy() deals with the locations of the
  // subsets.
  location(set, path("root-not-made"));
  OdSmSubsetPtr a = set->createSubset(L"A", L"");
  location(a, path("A"));
  // B lies inside A's folder, so A has to be created first. Each step makes one folder level: A,
  // then A/B. For missing/C the level above is absent, so it is skipped and "missing" is not
  // created on the way.
  location(a->createSubset(L"B", L""), path("A/B"));
  location(set->createSubset(L"C", L""), path("missing/C")); // its parent is missing: not made
  info.createFolderHierarchy();
  EXPECT_TRUE(QFileInfo(path("A/B")).isDir());
  EXPECT_FALSE(QFileInfo::exists(path("missing")));
  EXPECT_FALSE(QFileInfo::exists(path("root-not-made")));
  info.closeDatabases();
}

TEST_F(SheetGroupWizardTest, TheDetailsPageProposesTheFirstFreeName)
{
  const QString folder = path("home/Documents/sets");
  QDir().mkpath(folder);
  // With 1, 2 and 4 taken the answer is 3: the first gap, not one past the highest number. Empty
  // files are enough, because the names alone count.
  for (const char* name : {"NewDrawingSheetSet1.dst", "NewDrawingSheetSet2.dst", "NewDrawingSheetSet4.dst"}) {
    QFile f(QDir(folder).filePath(QLatin1String(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(CVySheetGroupDetailsPage::firstFreeName(QDir::toNativeSeparators(folder)), "NewDrawingSheetSet3");
  // This folder does not exist, which counts as having no names in use, so numbering starts at 1.
  EXPECT_EQ(CVySheetGroupDetailsPage::firstFreeName(path("empty")), "NewDrawingSheetSet1");
}

TEST_F(SheetGroupWizardTest, TheDetailsPageRefusesBadNamesAndLocations)
{
  QDir().mkpath(path("sets"));
  // An empty file is enough to occupy the name; the page refuses it without reading a sheet set
  // from it.
  QFile taken(path("sets/Taken.dst"));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 1;
  CVySheetGroupDetailsPage page(&info, nullptr);
  page.showLocation(path("sets"));
  // The rows share one page and one disk, so their order matters. The row answered with No has to
  // come before the one answered with Yes: after Yes the folder new/deep exists and the question
  // would not be asked again. The last row shows that spaces around a name are no reason to refuse
  // it.
  const struct
  {
    QString name;
    QString location;
    int answer; // to the create-folder question; 0: not asked
    bool ok;
    QString message;
  } cases[] = {
    {"", path("sets"), 0, false, "The name must be at least one character long."},
    {"   ", path("sets"), 0, false, "The name must be at least one character long."},
    {"a,b", path("sets"), 0, false, "The name contains unsupported characters."},
    {"a`b", path("sets"), 0, false, "The name contains unsupported characters."},
    {"Plan", "", 0, false, "Enter the root folder for your drawing sheet set."},
    {"Plan", path("new/deep"), QMessageBox::No, false, ""},
    {"Plan", path("new/deep"), QMessageBox::Yes, true, ""},
    {"Taken", path("sets"), 0, false, "The name is already in use."},
    {"  Fine  ", path("sets"), 0, true, ""},
  };
  for (const auto& c : cases) {
    shownMessages().clear();
    page.nameBox()->setText(c.name);
    page.showLocation(c.location);
    // An answer is queued only where the question is expected. If the question does not come, the
    // answer stays in the queue and the check below fails; if one comes unexpectedly, its text
    // lands in shownMessages().
    if (c.answer)
      CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, c.answer);
    EXPECT_EQ(page.validatePage(CVyTemplatePages::Next), c.ok) << c.name.toStdString();
    EXPECT_EQ(shownMessages().join('|'), c.message) << c.name.toStdString();
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty()) << c.name.toStdString();
  }
  // The Yes above created both levels, new and new/deep.
  EXPECT_TRUE(QFileInfo(path("new/deep")).isDir());
}

// Leaving the page moves the work file to the chosen name; its own file is not "in use".
TEST_F(SheetGroupWizardTest, TheDetailsPageMovesTheWorkFileToTheChosenName)
{
  QDir().mkpath(path("sets"));
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 1;
  CVySheetGroupDetailsPage page(&info, nullptr);
  page.showLocation(QDir::toNativeSeparators(path("sets")));
  // initPage() creates the work sheet set at this path, so the path has to be set before it is
  // called.
  info.workFilePath = CVyString(QDir::toNativeSeparators(path("sets/NewDrawingSheetSet1.dst")));
  page.initPage();
  ASSERT_NE(info.workDatabase, nullptr);
  EXPECT_TRUE(QFileInfo::exists(path("sets/NewDrawingSheetSet1.dst")));
  // The spaces are there to be trimmed: the set is named "Tower" and the file becomes Tower.dst.
  page.nameBox()->setText(QStringLiteral("  Tower "));
  page.descriptionBox()->setText(QStringLiteral("Offices"));
  // Going Back commits the page just as Next does, so name, description and file have to follow in
  // that direction too.
  ASSERT_TRUE(page.validatePage(CVyTemplatePages::Back));
  page.commitPage(CVyTemplatePages::Back);
  EXPECT_FALSE(QFileInfo::exists(path("sets/NewDrawingSheetSet1.dst")));
  // The lock moves with the data file: the old .dbl is gone and a new one lies beside Tower.dst.
  EXPECT_FALSE(QFileInfo::exists(path("sets/NewDrawingSheetSet1.dbl")));
  EXPECT_TRUE(QFileInfo::exists(path("sets/Tower.dbl")));
  EXPECT_EQ(shapeOfFile(path("sets/Tower.dst")), "Tower:");
  EXPECT_EQ(qs(info.workDatabase->getSheetSet()->getDesc()), "Offices");
  // The chosen folder also becomes the place where the set's new sheets are created.
  EXPECT_EQ(qs(info.workDatabase->getSheetSet()->getNewSheetLocation()->getFileName()),
            QDir::toNativeSeparators(path("sets")));
  // Its own data file again is no name in use.
  page.nameBox()->setText(QStringLiteral("Tower"));
  EXPECT_TRUE(page.validatePage(CVyTemplatePages::Next));
  EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
  // Removes both the data file and the lock. This is the clean-up that leaves nothing of an
  // abandoned set.
  info.discardWorkDatabase();
  EXPECT_FALSE(QFileInfo::exists(path("sets/Tower.dst")));
  EXPECT_FALSE(QFileInfo::exists(path("sets/Tower.dbl")));
}

// A failed save under the new name keeps the old file, still locked, and says so.
TEST_F(SheetGroupWizardTest, AFailedMoveKeepsTheOldWorkFile)
{
  QDir().mkpath(path("sets"));
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 1;
  CVySheetGroupDetailsPage page(&info, nullptr);
  page.showLocation(QDir::toNativeSeparators(path("sets")));
  info.workFilePath = CVyString(QDir::toNativeSeparators(path("sets/Old.dst")));
  page.initPage();
  ASSERT_NE(info.workDatabase, nullptr);
  // The hook makes an operation fail by returning true. It picks saves to Refused.dst alone, so
  // the save under the old name and any other file still work.
  const OdSmFaultHook previous = odSmSetFaultHook([](const char* operation, const OdString& file) {
    return QLatin1String(operation) == QLatin1String("save") &&
           qs(file).endsWith(QLatin1String("Refused.dst"));
  });
  page.nameBox()->setText(QStringLiteral("Refused"));
  // validatePage() is not called here: it would not meet the failure, which arises in the save
  // that commitPage() does.
  page.commitPage(CVyTemplatePages::Next);
  // The hook is global to the library. It is put back before the checks, so neither the clean-up
  // below nor a later test runs into it.
  odSmSetFaultHook(previous);
  EXPECT_TRUE(QFileInfo::exists(path("sets/Old.dst")));
  EXPECT_TRUE(CVySheetGroupFileWatcher::GetWatcher()->holdsLock(path("sets/Old.dst")));
  EXPECT_FALSE(QFileInfo::exists(path("sets/Refused.dst")));
  // The open database has to go back to the old name as well. If it kept the new one, the next
  // save would write to a file the wizard does not hold a lock for.
  EXPECT_EQ(QDir::toNativeSeparators(qs(info.workDatabase->getFileName())),
            QDir::toNativeSeparators(path("sets/Old.dst")));
  // Fatal on purpose, because first() on an empty list is undefined.
  ASSERT_EQ(shownMessages().size(), 1);
  EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("Refused.dst")));
  info.discardWorkDatabase();
}

// Folders: root { a.dxf (Layout1, Layout2), sub { b.dxf (Layout1) } }.
TEST_F(SheetGroupWizardTest, ChooseSheetsMakesNumberedSheetsAndSubsetsFromTheFolders)
{
  makeDrawing(path("root/a.dxf"), {QStringLiteral("Layout1"), QStringLiteral("Layout2")});
  makeDrawing(path("root/sub/b.dxf"), {QStringLiteral("Layout1")});
  // Numbers run on through the whole tree, files of a folder before its subfolders, so b.dxf gets
  // 3 in each case. The prefix puts the drawing's name before the layout's, as in "a - Layout1".
  // Ignoring the top folder drops the "root" subset but keeps "sub".
  const struct
  {
    bool prefix, subsets, ignore;
    QString shape;
  } cases[] = {
    {false, false, false, "#1 Layout1,#2 Layout2,#3 Layout1"},
    {true, true, false, "root{#1 a - Layout1,#2 a - Layout2,sub{#3 b - Layout1}}"},
    {false, true, true, "#1 Layout1,#2 Layout2,sub{#3 Layout1}"},
  };
  // Each round uses the same work file path. discardWorkDatabase() at the end of the round frees
  // it for the next one.
  for (const auto& c : cases) {
    CVySSMPageCommonInfo info;
    info.flowTypeIndex = 1;
    info.workFilePath = CVyString(path("Chosen.dst"));
    info.setSSFile(CVyString());
    CVyChooseLayoutPage page(&info, nullptr);
    page.importOptions().prefixTitles = c.prefix;
    page.importOptions().createSubsets = c.subsets;
    page.importOptions().ignoreTopFolder = c.ignore;
    EXPECT_TRUE(page.addFolder(path("root")));
    EXPECT_FALSE(page.addFolder(path("root"))) << "the same folder once";
    page.initPage();
    // Unlike the details page, this page takes over its choices only when going forward.
    page.commitPage(CVyTemplatePages::Back);
    EXPECT_EQ(shapeOf(info.workDatabase->getSheetSet().get()), "") << "Back writes nothing";
    page.commitPage(CVyTemplatePages::Next);
    EXPECT_EQ(shapeOf(info.workDatabase->getSheetSet().get()), c.shape);
    // Entered again (Back from Finalize, then Next): the same sheets, numbered from 1 again.
    page.initPage();
    // Committing a second time has to replace the sheets of the first time. If it added to them,
    // the shape would list each sheet twice, or go on counting from 4.
    page.commitPage(CVyTemplatePages::Next);
    EXPECT_EQ(shapeOf(info.workDatabase->getSheetSet().get()), c.shape);
    info.discardWorkDatabase();
  }
}

TEST_F(SheetGroupWizardTest, ImportOptionsChangeTheRecordOnlyOnOk)
{
  CVyImportOptionsSettings record;
  {
    CVyDlgSGMImportOptions dialog(&record);
    EXPECT_EQ(runDialog(dialog,
                        [&] {
                          EXPECT_EQ(dialog.windowTitle(), "Import Options");
                          // Ignoring the top folder has a meaning only when subsets are made, so
                          // its box is enabled by the subsets box.
                          EXPECT_FALSE(dialog.ignoreBox()->isEnabled());
                          dialog.subsetsBox()->setChecked(true);
                          EXPECT_TRUE(dialog.ignoreBox()->isEnabled());
                          dialog.ignoreBox()->setChecked(true);
                          dialog.subsetsBox()->setChecked(false);
                          EXPECT_FALSE(dialog.ignoreBox()->isEnabled());
                          // Disabling the box does not clear its mark, so switching subsets off
                          // and on again brings the earlier choice back.
                          EXPECT_TRUE(dialog.ignoreBox()->isChecked());
                          dialog.prefixBox()->setChecked(true);
                          dialog.OnCancel();
                        }),
              0);
  }
  // Prefix and ignore were both checked when the dialog was cancelled, so this shows that the
  // boxes work on their own state and write to the record on OK.
  EXPECT_FALSE(record.prefixTitles || record.createSubsets || record.ignoreTopFolder);
  {
    CVyDlgSGMImportOptions dialog(&record);
    EXPECT_EQ(runDialog(dialog,
                        [&] {
                          // setChecked() from code works on a disabled box too; a click would not.
                          dialog.ignoreBox()->setChecked(true); // disabled, still stored
                          dialog.OnOk();
                        }),
              1);
  }
  EXPECT_FALSE(record.createSubsets);
  EXPECT_TRUE(record.ignoreTopFolder);
}

TEST_F(SheetGroupWizardTest, TheSummaryMatchesItsSnapshotWithEveryValueEscaped)
{
  // The ampersand is in the path as well as in the set's name, so both places have to be escaped
  // in the summary.
  const QString example = path("ex/Example & Co.dst");
  QDir().mkpath(path("ex/Root"));
  {
    OdSmSheetSetMgrPtr manager = OdSmSheetSetMgr::createObject();
    OdSmDatabasePtr db = manager->createDatabase(od(example));
    OdSmSheetSetPtr set = db->getSheetSet();
    set->setName(L"Example & Co");
    // The three locations are chosen for what follows: Root is the example's base, Mech lies below
    // it and Far lies outside it.
    location(set, path("ex/Root"));
    location(set->createSubset(L"Mech", L""), path("ex/Root/Mech"));
    location(set->createSubset(L"Far", L""), path("elsewhere"));
    db->save();
  }
  QDir().mkpath(path("ex/Root"));
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 0;
  info.workFilePath = CVyString(path("out/New.dst"));
  QDir().mkpath(path("out"));
  info.setSSFile(CVyString(example));
  ASSERT_NE(info.workDatabase, nullptr);
  OdSmSheetSetPtr set = info.workDatabase->getSheetSet();
  set->setName(L"<b>Tower</b>");
  set->setDesc(L"\"A\" & 'B'");
  // The set moves from ex/Root to a base that does not exist on disk. The subsets still carry
  // their old locations until the summary settles them.
  location(set, path("new base"));
  // The work set has subsets but no sheets at this point, so the first component is Mech, the
  // first subset created.
  OdSmSubsetPtr mech = OdSmSubset::cast(set->getSheetEnumerator().next());
  addSheet(mech, L"M-1", L"Pumps <main>");
  OdSmDbLayoutReferencePtr dwt = OdSmDbLayoutReference::createObject();
  dwt->initNew(set);
  dwt->setName(L"Layout1");
  dwt->setFileName(od(path("my template.dwt")));
  set->setDefDwtLayout(dwt);
  // The second value of each pair goes into the property's flags. A name with angle brackets and a
  // value with an ampersand check the escaping of both sides.
  for (const auto& p :
       {std::make_pair(L"Client", 1), std::make_pair(L"Checked <by>", 2), std::make_pair(L"Phase", 1)}) {
    OdSmCustomPropertyValuePtr v = OdSmCustomPropertyValue::createObject();
    v->initNew(set->getCustomPropertyBag().get());
    v->setValue(OdVariant(OdString(L"x&y")));
    v->setFlags(p.second);
    set->getCustomPropertyBag()->setProperty(p.first, v);
  }
  QString html = CVyFinalizePage::summary(info, false, QStringLiteral("blue"));
  // The temporary folder has another name in each run, so it is replaced by a fixed text before
  // comparing.
  html.replace(QDir::toNativeSeparators(m_dir.path()), QStringLiteral("$DIR"));
  // Puts each tag on a line of its own, so a difference from the snapshot shows up as a few lines
  // and not as one very long one.
  html.replace(QStringLiteral("><"), QStringLiteral(">\n<"));
  const QString snapshot = QStringLiteral(NORU_SHEETGROUPS_DATA "/wizard-summary.html");
  // With this variable set the snapshot is rewritten from the current output, and the comparison
  // below then runs against the new file. The result has to be read over before it is kept.
  if (qEnvironmentVariableIsSet("NORU_UPDATE_SNAPSHOTS")) {
    QFile out(snapshot);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(html.toUtf8() + '\n');
  }
  EXPECT_EQ(html + QLatin1Char('\n'), QString::fromUtf8(bytesOf(snapshot)));
  // The subsets' locations were settled: mirrored under the new base, or the base itself.
  EXPECT_EQ(qs(mech->getNewSheetLocation()->getFileName()), QDir::toNativeSeparators(path("new base/Mech")));
  info.closeDatabases();
}

TEST_F(SheetGroupWizardTest, AnEmptySetSaysItHasNoSheets)
{
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 1;
  info.workFilePath = CVyString(path("Bare.dst"));
  info.setSSFile(CVyString());
  const QString html = CVyFinalizePage::summary(info, false, QStringLiteral("blue"));
  EXPECT_TRUE(html.contains(QStringLiteral(
    "<p style=\"margin-left:2em;\">( No drawing sheets are included in this drawing sheet set.)</p>")));
  EXPECT_TRUE(
    html.contains(QStringLiteral("Note: Creation of the drawing sheet set is complete only after")));
  // Without subsets their heading is left out altogether, while the section on sheets stays and
  // says that there are none.
  EXPECT_FALSE(html.contains(QStringLiteral("New Subsets")));
  info.discardWorkDatabase();
}

// The wizard worked through its buttons: existing drawings, Finish; then Cancel with Yes.
TEST_F(SheetGroupWizardTest, FinishOpensTheNewSetInThePaletteAndCancelLeavesNothing)
{
  makeDrawing(path("drawings/a.dxf"), {QStringLiteral("Layout1")});
  QString created;
  {
    CVyDlgSheetGroupManager wizard;
    EXPECT_EQ(
      runDialog(wizard,
                [&] {
                  // The pages have fixed indexes: 0 start, 1 example, 2 details, 3 choose sheets,
                  // 4 finalize. The flow for existing drawings skips page 1, which is why the
                  // details with index 2 are step 2 of 4. If a cast fails, the early return lets
                  // runDialog() reject the wizard, and the expected result 1 is missed.
                  auto* start = dynamic_cast<CVyCreationPage*>(wizard.page(0));
                  if (!start)
                    return;
                  start->existingDrawingsButton()->setChecked(true);
                  EXPECT_EQ(wizard.windowTitle(), "Create Drawing Sheet Set - Start (Step 1 of 4)");
                  EXPECT_FALSE(shown(wizard.backButton()));
                  wizard.OnNext();
                  EXPECT_EQ(wizard.windowTitle(),
                            "Create Drawing Sheet Set - Drawing Sheet Set Details (Step 2 of 4)");
                  EXPECT_EQ(wizard.GetHelpId(), 134373);
                  auto* details = dynamic_cast<CVySheetGroupDetailsPage*>(wizard.page(2));
                  if (!details)
                    return;
                  EXPECT_FALSE(shown(details->folderHierarchyBox()));
                  details->showLocation(QDir::toNativeSeparators(path("sets")));
                  details->nameBox()->setText(QStringLiteral("Site"));
                  // The folder "sets" does not exist yet. The answer has to be queued before
                  // OnNext(), because the question is asked and answered inside that call.
                  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox,
                                                 QMessageBox::Yes); // create the folder
                  wizard.OnNext();
                  EXPECT_EQ(wizard.windowTitle(), "Create Drawing Sheet Set - Choose Sheets (Step 3 of 4)");
                  auto* choose = dynamic_cast<CVyChooseLayoutPage*>(wizard.page(3));
                  if (!choose)
                    return;
                  choose->addFolder(path("drawings"));
                  wizard.OnNext();
                  EXPECT_EQ(wizard.windowTitle(), "Create Drawing Sheet Set - Finalize (Step 4 of 4)");
                  EXPECT_EQ(wizard.nextButton()->text(), "&Finish");
                  wizard.OnNext();
                  EXPECT_TRUE(wizard.isFinished());
                }),
      1);
    created = QDir::toNativeSeparators(path("sets/Site.dst"));
  }
  ASSERT_NE(FakePalette::s_last, nullptr);
  EXPECT_EQ(FakePalette::s_last->opened, QStringList{created});
  EXPECT_EQ(shapeOfFile(created), "Site:#1 Layout1");
  // The new set was finished and handed over, so its lock is released while the .dst stays.
  EXPECT_FALSE(QFileInfo::exists(path("sets/Site.dbl")));
  EXPECT_TRUE(runtimeFiles().isEmpty());

  // Cancelled after the work file was made: Yes to the question, and nothing stays.
  QString work;
  {
    CVyDlgSheetGroupManager wizard;
    EXPECT_EQ(
      runDialog(wizard,
                [&] {
                  dynamic_cast<CVyCreationPage*>(wizard.page(0))->existingDrawingsButton()->setChecked(true);
                  // No name is typed in this run: leaving the start page already creates a work
                  // file under the proposed default name, inside the test's own home folder.
                  wizard.OnNext();
                  if (!wizard.info()->workDatabase) {
                    ADD_FAILURE();
                    return;
                  }
                  work = qs(wizard.info()->workDatabase->getFileName());
                  EXPECT_TRUE(QFileInfo::exists(work));
                  // No keeps the wizard open and the work file in place. OnCancel() then asks the
                  // same question again, so it needs an answer of its own.
                  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::No);
                  EXPECT_FALSE(wizard.IsContinueClosingDialog());
                  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Yes);
                  wizard.OnCancel();
                }),
      0);
    EXPECT_FALSE(wizard.isFinished());
  }
  EXPECT_FALSE(QFileInfo::exists(work));
  // The lock has the data file's name with the last three letters, "dst", exchanged for "dbl".
  EXPECT_FALSE(QFileInfo::exists(work.left(work.size() - 3) + "dbl"));
  // The single entry is the set of the first wizard; the cancelled one opened nothing.
  EXPECT_EQ(FakePalette::s_last->opened.size(), 1);
}

// Switching flows on the start page: the example page is step 2 in one, the details in the other.
TEST_F(SheetGroupWizardTest, TheFlowFollowsTheStartPageEachTimeItIsLeft)
{
  CVyDlgSheetGroupManager wizard;
  runDialog(wizard, [&] {
    auto* start = dynamic_cast<CVyCreationPage*>(wizard.page(0));
    start->existingDrawingsButton()->setChecked(true);
    // Off and then on makes sure the button really changes state, whatever it showed before.
    // Setting a button that is already checked emits no signal, and the page would not hear of it.
    start->exampleButton()->setChecked(false);
    start->exampleButton()->setChecked(true);
    wizard.OnNext();
    EXPECT_EQ(wizard.windowTitle(), "Create Drawing Sheet Set - Drawing Sheet Set Template (Step 2 of 4)");
    EXPECT_TRUE(shown(wizard.backButton()));
    // A path that does not exist keeps the page.
    auto* example = dynamic_cast<CVyTemplateSelectionPage*>(wizard.page(1));
    // The path is given to the page through the field's tool tip and not through its text.
    example->pathField()->setToolTip(path("gone.dst"));
    wizard.OnNext();
    EXPECT_EQ(wizard.currentPageIndex(), 1);
    EXPECT_EQ(shownMessages(), QStringList{"Cannot find the specified drawing sheet set data (DST) file."});
    wizard.OnBack();
    // The start page is left a second time with the other choice, and the example page has to drop
    // out of the flow again.
    start->existingDrawingsButton()->setChecked(true);
    wizard.OnNext();
    EXPECT_EQ(wizard.windowTitle(), "Create Drawing Sheet Set - Drawing Sheet Set Details (Step 2 of 4)");
  });
}
} // namespace

namespace
{
// A save that fails at Finish keeps the wizard on its last page, says so, and loses nothing:
// Finish again, once the file can be written, completes.
TEST_F(SheetGroupWizardTest, AFailedSaveAtFinishKeepsTheWizardOpen)
{
  CVyDlgSheetGroupManager wizard;
  EXPECT_EQ(
    runDialog(wizard,
              [&] {
                dynamic_cast<CVyCreationPage*>(wizard.page(0))->existingDrawingsButton()->setChecked(true);
                wizard.OnNext();
                auto* details = dynamic_cast<CVySheetGroupDetailsPage*>(wizard.page(2));
                // The test's own folder exists already, so no question about creating it comes up
                // and no answer has to be queued.
                details->showLocation(QDir::toNativeSeparators(path("")));
                details->nameBox()->setText(QStringLiteral("Kept"));
                wizard.OnNext(); // details -> choose sheets
                wizard.OnNext(); // -> finalize
                ASSERT_EQ(wizard.currentPageIndex(), 4);
                // What the earlier pages may have reported is dropped, so the count below is about
                // Finish alone.
                shownMessages().clear();
                // Here each save fails, whatever the file, for the length of one attempt to
                // finish.
                const OdSmFaultHook previous = odSmSetFaultHook(
                  [](const char* operation, const OdString&) { return QLatin1String(operation) == "save"; });
                wizard.OnNext();
                // Put back before the second attempt, which has to be able to write the file.
                odSmSetFaultHook(previous);
                EXPECT_FALSE(wizard.isFinished());
                EXPECT_EQ(wizard.currentPageIndex(), 4);
                ASSERT_EQ(shownMessages().size(), 1);
                EXPECT_TRUE(shownMessages().first().contains(QStringLiteral("Kept.dst")));
                // The palette must not be given a set that could not be saved.
                EXPECT_TRUE(FakePalette::s_last->opened.isEmpty());
                wizard.OnNext();
                EXPECT_TRUE(wizard.isFinished());
              }),
    1);
  // No folder was added on the choose page, so the finished set has its name and no sheets.
  EXPECT_EQ(shapeOfFile(path("Kept.dst")), "Kept:");
  EXPECT_FALSE(QFileInfo::exists(path("Kept.dbl")));
  EXPECT_EQ(FakePalette::s_last->opened, QStringList{QDir::toNativeSeparators(path("Kept.dst"))});
}
} // namespace

namespace
{
// "Remove" on a layout leaves its drawing and the other layouts; on the chosen folder it frees the
// folder to be added again, all checked.
TEST_F(SheetGroupWizardTest, RemovedItemsAreNotImported)
{
  makeDrawing(path("root/a.dxf"), {QStringLiteral("Layout1"), QStringLiteral("Layout2")});
  CVySSMPageCommonInfo info;
  info.flowTypeIndex = 1;
  info.workFilePath = CVyString(path("Removed.dst"));
  info.setSSFile(CVyString());
  CVyChooseLayoutPage page(&info, nullptr);
  ASSERT_TRUE(page.addFolder(path("root")));
  // The tree has three levels below its root item: the chosen folder, its drawings and their
  // layouts.
  CVyUITreeItem* folder = page.tree()->model()->getRootLevelItem()->child(0);
  ASSERT_NE(folder, nullptr);
  CVyUITreeItem* drawing = folder->child(0);
  ASSERT_NE(drawing, nullptr);
  // Stands in for the item the context menu was opened on; onRemove() acts on that item.
  page.setMenuItem(drawing->child(1)); // Layout2
  page.onRemove();
  page.commitPage(CVyTemplatePages::Next);
  EXPECT_EQ(shapeOf(info.workDatabase->getSheetSet().get()), "#1 Layout1");
  page.setMenuItem(folder);
  page.onRemove();
  // With its folder gone from the options, addFolder() accepts the same path again. While it is
  // listed, a second call returns false.
  EXPECT_TRUE(page.importOptions().folders.isEmpty());
  ASSERT_TRUE(page.addFolder(path("root")));
  page.initPage();
  page.commitPage(CVyTemplatePages::Next);
  // Layout2 is back, because adding the folder anew forgets what was removed from it earlier. The
  // sheet of the first commit is replaced and not repeated.
  EXPECT_EQ(shapeOf(info.workDatabase->getSheetSet().get()), "#1 Layout1,#2 Layout2");
  info.discardWorkDatabase();
}
} // namespace
