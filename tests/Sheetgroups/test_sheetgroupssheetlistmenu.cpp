// The palette's "Drawing Sheet List" operations over real sheet set files: the context menu's
// rows per selection kind (a set another instance holds disables the rows that write), a new
// sheet written as a drawing of one paper layout with the sheet set's record, the first free
// counter of a new subset, the removal asked about and saved, and a drawing's renamed layout
// followed by its handle (a drawing no sheet refers to changes nothing).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbViewport.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "RxObjectImpl.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVyDlgNewSheet.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyscriptedanswers.h"
#include "support/fakesystemservices.h"
#include "support/sdk/dbtestsupport.h"
#include "support/sdk/dxfcheck.h"
#include "sheetgroupstestservices.h"

using namespace dst;

namespace
{
using noru::test::sheetgroups::HostServices;

using Document = noru::test::sheetgroups::DocumentWithoutDrawing;
// OdStaticRxObject ignores reference counting, so smart pointers taken to this object cannot
// delete it; it lives as long as the test program and is shared by the tests.
OdStaticRxObject<Document> s_document;
// A plain function, because SetActiveDocumentProvider is given its address. Passing nullptr there
// instead is how a test plays "no drawing open".
CVyDocument* activeDocument() { return &s_document; }

// Goes through std::wstring because the width of wchar_t differs between platforms; Qt converts
// its UTF-16 text to fit.
OdString od(const QString& s) { return OdString(s.toStdWString()); }
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }

// Flattens a menu into strings a test can compare as one list. A disabled action gets a suffix, so
// a greyed "Remove Subset" reads "Remove Subset (off)". Submenus are marked with ">" and their own
// rows are not walked.
QStringList rowsOf(QMenu* menu)
{
  QStringList rows;
  for (QAction* action : menu->actions()) {
    // Separators are tested first, otherwise they would fall through to the last branch and show
    // up as rows with their text. A submenu's enabled state is not recorded, so ">Publish" says
    // nothing about whether it can be opened.
    if (action->isSeparator())
      rows << QStringLiteral("-");
    else if (action->menu())
      rows << QStringLiteral(">") + action->text();
    else
      rows << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
  }
  return rows;
}

// The set manager, the scripted answers and the document provider are shared by the whole process,
// so SetUp and TearDown have to bring them back to a known state around each test. The files live
// in a folder of their own per test.
class SheetListMenuTest : public noru::test::DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odSmInitialize();
    // Drawings the publish list needs are read through the test host. The lambda captures nothing,
    // as it outlives this function and stays installed until TearDownTestSuite. Kshare mode
    // kShareDenyNo lets a file be read while something else has it open.
    CVySheetSetPublishList::setLoader([](const CVyString& path) {
      return host().readFile(od(path.toQString()), false, false, Oda::kShareDenyNo);
    });
  }
  static void TearDownTestSuite()
  {
    // Undone in the reverse order of the setup: the loader goes first because it uses the host,
    // and the open sheet sets are closed before the module whose classes they are is
    // uninitialized.
    CVySheetSetPublishList::setLoader({});
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    odSmUninitialize();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // Two attempts and a pause that returns at once, so that a case with a locked file does not
    // hold up the run. TearDown puts the default policy back.
    CSheetgroupsHelper::RetryPolicy quick;
    quick.attempts = 2;
    quick.pauseMs = 1;
    quick.pause = [](int) {};
    CSheetgroupsHelper::setRetryPolicy(quick);
    // The hub keeps a plain pointer to m_host. That is sound because m_host is declared before
    // m_hub and so is destroyed after it.
    m_hub.hostServices = &m_host;
    SetActiveDocumentProvider(&activeDocument);
  }
  void TearDown() override
  {
    SetActiveDocumentProvider(nullptr);
    // An answer left over by a test that stopped early would otherwise be given to a dialog of the
    // next test.
    CVyScriptedAnswers::Clear();
    CSheetgroupsHelper::getSheetSetMgr()->closeAll();
    CSheetgroupsHelper::setRetryPolicy(CSheetgroupsHelper::RetryPolicy());
  }
  QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

  // Set { Plans { A-01 Plan, A-02 Section }, Empty, New Subset (0), New Subset (2) }; the sheets
  // point at Layout1 and Layout2 of one drawing.
  QString makeSheetSet(const QString& drawing)
  {
    // Needs makeDrawing to have run, since the sheets store the layout handles it left in
    // m_handles; without it value() yields empty strings. In makeSheetSet(makeDrawing(...)) the
    // argument is evaluated first, so the order holds.
    const QString file = path(QStringLiteral("Set.dst"));
    // Uses a manager of its own rather than the helper's shared one, so the palette later opens
    // the set from the file and does not find this object.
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
    set->createSubset(L"Empty", L"");
    // Counters 0 and 2 are taken on purpose: the next new subset has to fill the gap with 1, and
    // the one after that has to skip to 3.
    set->createSubset(L"New Subset (0)", L"");
    set->createSubset(L"New Subset (2)", L"");
    db->save();
    return file;
  }

  // A drawing with the paper layouts Layout1 and Layout2, written as DXF; their handles kept.
  QString makeDrawing(const QString& name)
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbLayoutManagerPtr manager = host().layoutManager();
    // A new drawing may already come with a layout of this name, so each one is created only when
    // the lookup finds nothing.
    if (db->findLayoutNamed(L"Layout1").isNull())
      manager->createLayout(L"Layout1", db);
    if (db->findLayoutNamed(L"Layout2").isNull())
      manager->createLayout(L"Layout2", db);
    // Layout1 is set up: it has a viewport.
    {
      // The block limits the life of the smart pointers, so the layout and its block are closed
      // again before the drawing is written. Layout2 is given no viewport here.
      OdDbLayoutPtr layout = OdDbLayout::cast(db->findLayoutNamed(L"Layout1").openObject());
      OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject(OdDb::kForWrite));
      OdDbViewportPtr viewport = OdDbViewport::createObject();
      viewport->setDatabaseDefaults(db);
      block->appendOdDbEntity(viewport);
    }
    // Index 0 is Layout1 and index 1 is Layout2, the order makeSheetSet relies on. A second call
    // replaces both, so the handles kept are those of the drawing made last.
    m_handles = QStringList{qs(db->findLayoutNamed(L"Layout1").getHandle().ascii()),
                            qs(db->findLayoutNamed(L"Layout2").getHandle().ascii())};
    const QString file = path(name);
    QFile out(file);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // returns a string.
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string bytes = noru::test::writeDxfBytes(db, OdDb::vAC32);
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    // The QFile is closed, and with that flushed, when it goes out of scope on return, so the
    // caller gets the path of a complete file.
    return QDir::toNativeSeparators(file);
  }

  // Searches the current tree depth first and returns the first item with this text, or null. The
  // text is the displayed one, such as "A-01 - Plan" for number A-01 and title Plan. Call it again
  // after an operation that changes the tree instead of keeping the pointer.
  CVyUISheetGroupTreeItem* item(CVySheetGroupPalettePanel& palette, const QString& text)
  {
    // A std::function, since the lambda has to call itself by name.
    std::function<CVyUISheetGroupTreeItem*(CVyUISheetGroupTreeItem*)> find =
      [&](CVyUISheetGroupTreeItem* at) {
        // Items without a node are passed over but their children are still searched.
        if (at->node() && at->data() == text)
          return at;
        for (int i = 0; i < at->childrenCount(); ++i)
          if (CVyUISheetGroupTreeItem* found = find(at->childAt(i)))
            return found;
        // The cast gives this return the same type as the other two; a bare nullptr would break
        // the deduced return type of the lambda.
        return static_cast<CVyUISheetGroupTreeItem*>(nullptr);
      };
    return find(palette.currentSheetListModel()->getRootNode());
  }

  // The menu of a right-click on the first item with the items selected.
  QStringList menuFor(CVySheetGroupPalettePanel& palette, const QStringList& texts)
  {
    QTreeView* view = palette.sheetListView();
    CVyUISheetGroupTreeModel* model = palette.currentSheetListModel();
    // An item under a collapsed parent has no visual rectangle, so the click position computed
    // below would miss it. Processing the events lets the view lay itself out first.
    view->expandAll();
    QApplication::processEvents();
    view->selectionModel()->clearSelection();
    // Select adds to the selection, which is why it is cleared beforehand; several texts give a
    // multiple selection.
    for (const QString& text : texts)
      view->selectionModel()->select(model->indexOf(item(palette, text)), QItemSelectionModel::Select);
    const QPoint at = view->visualRect(model->indexOf(item(palette, texts.front()))).center();
    QMenu* menu = palette.showSLContextMenu(at, false);
    // A refused menu comes back as a row of its own, so that a comparison fails with readable text
    // instead of a crash.
    if (!menu)
      return {QStringLiteral("no menu")};
    // The rows are copied out as text before the menu is deleted, because its actions cannot be
    // read afterwards.
    const QStringList rows = rowsOf(menu);
    delete menu;
    palette.releaseSLMenu();
    return rows;
  }

  // The folder and the files in it are removed with the fixture, and gtest builds a new fixture
  // for each test.
  QTemporaryDir m_dir;
  QStringList m_handles;
  OdStaticRxObject<HostServices> m_host;
  noru::test::FakeSystemServices m_hub;
};

TEST_F(SheetListMenuTest, RowsFollowTheSelectionKindAndAHeldLockDisablesTheWritingOnes)
{
  const QString set = makeSheetSet(makeDrawing(QStringLiteral("A.dxf")));
  // Declared before the palette: locals are destroyed in reverse order, so the services are still
  // installed while the palette is torn down.
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  // The view has to be shown with a real size for its items to have rectangles. The height of 600
  // also matters to the last check, which clicks at y = 590, below the few rows of this tree.
  palette.widget()->resize(400, 600);
  palette.widget()->show();

  EXPECT_EQ(
    menuFor(palette, {QStringLiteral("Set")}),
    (QStringList{"Expand All", "Collapse All", "-", "Close Drawing Sheet Set", "-", "New Drawing Sheet...",
                 "New Subset...", "Import Sheet...", "-", "Resave All Drawing Sheets", "-", ">Publish",
                 "Pack and Go...", "-", "Insert Drawing Sheet List Table... (off)", "-", "Properties..."}));
  // "Collapse" is the row offered because menuFor expanded the tree. Plans holds two sheets, and a
  // subset with sheets cannot be removed.
  EXPECT_EQ(menuFor(palette, {QStringLiteral("Plans")}),
            (QStringList{"Collapse", "-", "New Drawing Sheet...", "New Subset...", "Import Sheet...", "-",
                         "Rename Subset...", "Remove Subset (off)", "-", ">Publish", "Pack and Go...", "-",
                         "Insert Drawing Sheet List Table... (off)", "-", "Properties..."}));
  // An empty subset: its one of Expand and Collapse disabled, and removable.
  const QStringList empty = menuFor(palette, {QStringLiteral("Empty")});
  // Either wording is accepted, since an item without children may count as expanded or as
  // collapsed after expandAll.
  EXPECT_TRUE(empty.front() == "Expand (off)" || empty.front() == "Collapse (off)")
    << empty.join('|').toStdString();
  // QStringList::contains compares whole entries, so this fails if the row is "Remove Subset
  // (off)".
  EXPECT_TRUE(empty.contains("Remove Subset"));
  EXPECT_TRUE(empty.contains("Pack and Go... (off)")) << "no sheet to pack";
  // The doubled ampersand is Qt's way of writing a literal "&" in an action's text, where a single
  // one marks a shortcut key.
  EXPECT_EQ(menuFor(palette, {QStringLiteral("A-01 - Plan")}),
            (QStringList{"Open", "Open Read-Only", "-", "New Drawing Sheet...", "Import Sheet...", "-",
                         "Rename && Renumber...", "Remove Drawing Sheet", "-", ">Publish", "Pack and Go...",
                         "-", "Insert Drawing Sheet List Table... (off)", "-", "Properties..."}));
  // With two sheets the rows that act on one item (new, import, rename, properties) drop out, the
  // removal is worded in the plural and saving the selection is offered.
  EXPECT_EQ(
    menuFor(palette, {QStringLiteral("A-01 - Plan"), QStringLiteral("A-02 - Section")}),
    (QStringList{"Open", "Open Read-Only", "Save Drawing Sheet Selection...", "Remove Drawing Sheets", "-",
                 ">Publish", "Pack and Go...", "-", "Insert Drawing Sheet List Table... (off)"}));
  // The same rows as for two sheets, but with no sheet among the selected items there is nothing
  // to open, remove or pack. Saving the selection stays enabled.
  EXPECT_EQ(menuFor(palette, {QStringLiteral("Empty"), QStringLiteral("New Subset (0)")}),
            (QStringList{"Open (off)", "Open Read-Only (off)", "Save Drawing Sheet Selection...",
                         "Remove Drawing Sheets (off)", "-", ">Publish", "Pack and Go... (off)", "-",
                         "Insert Drawing Sheet List Table... (off)"}));

  // Another instance holds the set: what writes is off, opening and browsing stay.
  {
    // The lock is a file whose name is derived from the set's path. It names another user and
    // machine, so it is not taken for this instance's own. The block closes it, so its content is
    // on disk before the menu is asked for.
    QFile lock(CVySheetGroupFileWatcher::getWriteLockerName(set));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("[UserInfo]\n\nUserName = other\n\nMachine = elsewhere\n");
  }
  // The palette has not been told about the lock: the state is picked up when the menu is built.
  // Expanding, collapsing and closing remain possible.
  EXPECT_EQ(menuFor(palette, {QStringLiteral("Set")}),
            (QStringList{"Expand All", "Collapse All", "-", "Close Drawing Sheet Set", "-",
                         "New Drawing Sheet... (off)", "New Subset... (off)", "Import Sheet... (off)", "-",
                         "Resave All Drawing Sheets (off)", "-", ">Publish", "Pack and Go... (off)", "-",
                         "Insert Drawing Sheet List Table... (off)", "-", "Properties... (off)"}));
  EXPECT_EQ(menuFor(palette, {QStringLiteral("A-01 - Plan")}),
            (QStringList{"Open", "Open Read-Only", "-", "New Drawing Sheet... (off)", "Import Sheet... (off)",
                         "-", "Rename && Renumber... (off)", "Remove Drawing Sheet (off)", "-", ">Publish",
                         "Pack and Go... (off)", "-", "Insert Drawing Sheet List Table... (off)", "-",
                         "Properties... (off)"}));
  // Removed so that the rows checked next are off because no document is active and not because of
  // the lock.
  QFile::remove(CVySheetGroupFileWatcher::getWriteLockerName(set));

  // Without a drawing the rows that need one are off.
  SetActiveDocumentProvider(nullptr);
  // With the lock gone, the same rows are off for want of an active document.
  EXPECT_EQ(menuFor(palette, {QStringLiteral("Plans")}),
            (QStringList{"Collapse", "-", "New Drawing Sheet... (off)", "New Subset... (off)",
                         "Import Sheet... (off)", "-", "Rename Subset... (off)", "Remove Subset (off)", "-",
                         ">Publish", "Pack and Go... (off)", "-", "Insert Drawing Sheet List Table... (off)",
                         "-", "Properties... (off)"}));
  // A click beside the items: no menu.
  EXPECT_EQ(palette.showSLContextMenu(QPoint(5, 590), false), nullptr);
}

TEST_F(SheetListMenuTest, ANewSheetIsADrawingOfOnePaperLayoutWithTheSheetSetsRecord)
{
  const QString drawing = makeDrawing(QStringLiteral("A.dxf"));
  // Made in the same way as A.dxf, so it holds two paper layouts as well; the new sheet's drawing
  // must end up with just one. It also replaces the handles makeSheetSet stores.
  const QString templ = makeDrawing(QStringLiteral("Template.dxf"));
  const QString set = makeSheetSet(drawing);
  QDir().mkpath(path(QStringLiteral("sheets")));
  {
    // The set is changed through a separate manager and saved before the palette opens it, so the
    // palette reads both references from the file.
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->openDatabase(od(set));
    // Names Layout1 of the template as the layout new sheets are made from; the reference below
    // names the folder their drawings go to.
    CSheetgroupsHelper::createSmDbLayoutReference(db->getSheetSet(), CVyString(QStringLiteral("Layout1")),
                                                  CVyString(templ));
    CSheetgroupsHelper::createSmFileReference(db->getSheetSet(), CVyString(path(QStringLiteral("sheets"))));
    db->save();
  }
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  CVyUISheetGroupTreeItem* top = item(palette, QStringLiteral("Set"));
  ASSERT_NE(top, nullptr);
  // The expected name is number, a space, title and the suffix: "A-01" and "Plan" give "A-01
  // Plan.dxf" in the sheets folder.
  const QString made = QDir::toNativeSeparators(path(QStringLiteral("sheets/A-01 Plan.dxf")));

  // Queues an answer for the next new sheet dialog. Nothing happens until the palette opens that
  // dialog, so the values are captured by copy.
  const auto fill = [](const QString& number, const QString& title, bool open) {
    CVyScriptedAnswer answer;
    answer.apply = [number, title, open](QDialog* dialog) {
      auto* sheet = qobject_cast<CVyDlgNewSheet*>(dialog);
      sheet->numberEdit()->setText(number);
      sheet->titleEdit()->setText(title);
      // The file name field has to follow the other two without being typed into: "A-01" and
      // "Plan" give "A-01 Plan", and with no number it is the title alone.
      EXPECT_EQ(sheet->fileNameEdit()->text(), number.isEmpty() ? title : number + " " + title);
      sheet->openBox()->setChecked(open);
      // Goes through the dialog's own OK handler, so its checks run. When they refuse, the result
      // returned is not an accepted one and the palette makes nothing.
      sheet->clickedOk();
      return sheet->result();
    };
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgNewSheet"), answer);
  };
  // An empty title is refused and the dialog stays: nothing is made.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Ok);
  fill(QString(), QString(), false);
  // The selection is handed over directly, so this test needs no visible view. The sheet set item
  // is both the selected and the current one, which puts the new sheet at the top level of the
  // set.
  palette.setSelectedSheetListItems({top}, top);
  EXPECT_FALSE(palette.newSheetCreation());
  EXPECT_FALSE(QFile::exists(made));

  fill(QStringLiteral("A-01"), QStringLiteral("Plan"), false);
  palette.setSelectedSheetListItems({top}, top);
  ASSERT_TRUE(palette.newSheetCreation());
  ASSERT_TRUE(QFile::exists(made));
  // The checks read the written file again instead of relying on what the palette holds in memory.
  OdDbDatabasePtr written = host().readFile(od(made), false, false, Oda::kShareDenyNo);
  ASSERT_FALSE(written.isNull());
  QStringList layouts;
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(written->getLayoutDictionaryId().openObject());
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
    // The dictionary also contains the Model layout that a drawing has, so only paper layouts are
    // collected.
    if (!layout->modelType())
      layouts << qs(layout->getLayoutName());
  }
  // One name proves two things: the layout was renamed to the sheet's title, and the template's
  // Layout2 did not come along.
  EXPECT_EQ(layouts, QStringList{"Plan"});
  CVyString setFile;
  // The drawing itself records which sheet set it belongs to; the path is returned through the
  // last argument.
  EXPECT_TRUE(CSheetgroupsHelper::isDwgAssociatedWithSheetSet(written, CVyString(made), setFile));
  EXPECT_EQ(QDir::toNativeSeparators(setFile.toQString()), QDir::toNativeSeparators(set));
  // In the saved sheet set, at the end of the sheet set's list, pointing at that layout.
  OdSmDatabasePtr saved = OdSmSheetSetMgr::createObject()->openDatabase(od(set));
  OdSmSheetPtr last;
  // Walks only the top level of the set. Subsets are enumerated too but fail the cast, so the
  // variable ends up with the last sheet directly under the set. The loop stops when next()
  // returns null.
  for (auto it = saved->getSheetSet()->getSheetEnumerator(); OdSmComponentPtr c = it.next();)
    if (auto* sheet = dynamic_cast<OdSmSheet*>(c.get()))
      last = sheet;
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(qs(last->getNumber()), "A-01");
  EXPECT_EQ(qs(last->getTitle()), "Plan");
  EXPECT_EQ(QDir::toNativeSeparators(qs(last->getLayout()->getFileName())), made);
  EXPECT_EQ(qs(last->getLayout()->getName()), "Plan");
  // The stored handle has to be that of the layout in the written file, because a later rename of
  // the layout is followed by handle.
  EXPECT_EQ(qs(last->getLayout()->getAcDbHandle()),
            qs(written->findLayoutNamed(L"Plan").getHandle().ascii()));

  // The same name again is in use; the file is not touched.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Ok);
  fill(QStringLiteral("A-01"), QStringLiteral("Plan"), false);
  // The item is looked up again because the successful creation above has changed the tree.
  palette.setSelectedSheetListItems({item(palette, QStringLiteral("Set"))}, nullptr);
  EXPECT_FALSE(palette.newSheetCreation());
  // An answer still queued would mean that a dialog or message box this test counts on did not
  // appear.
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty())
    << CVyScriptedAnswers::Leftovers().join('|').toStdString();
  // A name without a suffix gets ".dxf", another drawing suffix is replaced by it, and a ".Dxf" in
  // whatever letter case is left as typed.
  EXPECT_EQ(CVyDlgNewSheet::drawingFileName(QStringLiteral("plan")), "plan.dxf");
  EXPECT_EQ(CVyDlgNewSheet::drawingFileName(QStringLiteral("plan.DWG")), "plan.dxf");
  EXPECT_EQ(CVyDlgNewSheet::drawingFileName(QStringLiteral("plan.Dxf")), "plan.Dxf");
}

TEST_F(SheetListMenuTest, ANewSubsetTakesTheFirstFreeCounterAndARemovalIsAskedAndSaved)
{
  const QString set = makeSheetSet(makeDrawing(QStringLiteral("A.dxf")));
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  CVyUISheetGroupTreeItem* top = item(palette, QStringLiteral("Set"));
  // The dialog is accepted without touching its fields, so the subset gets the name the palette
  // proposes: 0 and 2 are in use, which leaves 1.
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgSubGroupProperty"), QDialog::Accepted);
  palette.setSelectedSheetListItems({top}, top);
  EXPECT_TRUE(palette.newSubgroupCreation());
  ASSERT_NE(item(palette, QStringLiteral("New Subset (1)")), nullptr);
  // Cancelled: nothing stays.
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgSubGroupProperty"), QDialog::Rejected);
  palette.setSelectedSheetListItems({top}, top);
  // The call returns true for a cancelled dialog as well, so only the tree can tell. By now 0, 1
  // and 2 are taken, and a subset left behind would be called "New Subset (3)".
  EXPECT_TRUE(palette.newSubgroupCreation());
  EXPECT_EQ(item(palette, QStringLiteral("New Subset (3)")), nullptr);

  // The removal asked: No keeps the sheet, Yes takes it out of the saved sheet set.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::No);
  palette.setSelectedSheetListItems({item(palette, QStringLiteral("A-02 - Section"))}, nullptr);
  // Asks through a message box first; the scripted No must leave the sheet in the tree.
  palette.rmbRemoveSheetSetItem();
  ASSERT_NE(item(palette, QStringLiteral("A-02 - Section")), nullptr);
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Yes);
  palette.setSelectedSheetListItems({item(palette, QStringLiteral("A-02 - Section"))}, nullptr);
  palette.rmbRemoveSheetSetItem();
  EXPECT_EQ(item(palette, QStringLiteral("A-02 - Section")), nullptr);
  OdSmDatabasePtr saved = OdSmSheetSetMgr::createObject()->openDatabase(od(set));
  QStringList names;
  // Lists the saved set two levels deep, with the content of a subset indented by two spaces, so
  // one comparison covers names, nesting and order.
  for (auto it = saved->getSheetSet()->getSheetEnumerator(); OdSmComponentPtr c = it.next();) {
    names << qs(c->getName());
    if (auto* subset = dynamic_cast<OdSmSubset*>(c.get()))
      for (auto inner = subset->getSheetEnumerator(); OdSmComponentPtr s = inner.next();)
        names << QStringLiteral("  ") + qs(s->getName());
  }
  // The remaining sheet is listed by its component name, which is the layout's name and not its
  // title. The new subset stands at the end and is not sorted between 0 and 2; neither the
  // cancelled subset nor Layout2 is there.
  EXPECT_EQ(names, (QStringList{"Plans", "  Layout1", "Empty", "New Subset (0)", "New Subset (2)",
                                "New Subset (1)"}));
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());

  // Found by its component's id at any depth; an unknown id leaves the out item alone.
  CVyUISheetGroupTreeItem* plan = item(palette, QStringLiteral("A-01 - Plan"));
  CVyUISheetGroupTreeItem* found = nullptr;
  // The search starts at the set, two levels above the sheet. On a miss the function returns false
  // and keeps the earlier result, so callers have to check the return value.
  EXPECT_TRUE(getItemWithGuid(top, qs(plan->node()->getObjectId()), found));
  EXPECT_EQ(found, plan);
  EXPECT_FALSE(getItemWithGuid(top, QStringLiteral("{no such id}"), found));
  EXPECT_EQ(found, plan);
}

TEST_F(SheetListMenuTest, ADrawingsRenamedLayoutIsFollowedByItsHandle)
{
  const QString drawing = makeDrawing(QStringLiteral("A.dxf"));
  const QString set = makeSheetSet(drawing);
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  OdDbDatabasePtr read = host().readFile(od(drawing), false, false, Oda::kShareDenyNo);
  // updateForDatabase works on the application's own database class, so the plain pointer from the
  // host has to be cast; a null here means the host created another class.
  OdSmartPtr<CVyDatabase> db = CVyDatabase::cast(read);
  ASSERT_FALSE(db.isNull()) << "the host reads drawings of the application's class";
  // The rename happens only in memory. The file still says Layout1, so the palette has to take the
  // new name from the database it is given. The handle stays the same.
  host().layoutManager()->renameLayout(L"Layout1", L"Ground Floor", db);
  const qint64 before = QFileInfo(set).lastModified().toMSecsSinceEpoch();

  // A drawing of another name is none of the set's business, even with the same layouts.
  OdDbDatabasePtr other = host().readFile(od(drawing), false, false, Oda::kShareDenyNo);
  OdSmartPtr<CVyDatabase> stranger = CVyDatabase::cast(other);
  // The content and the handles equal those of A.dxf, so the file name is the one thing that sets
  // this database apart.
  stranger->setFilename(od(path(QStringLiteral("Other.dxf"))));
  palette.updateForDatabase(stranger);
  EXPECT_NE(item(palette, QStringLiteral("A-01 - Plan")), nullptr);
  // The four children are Plans, Empty and the two numbered subsets.
  EXPECT_EQ(palette.currentSheetListModel()->getRootNode()->childAt(0)->childrenCount(), 4);

  palette.updateForDatabase(db);
  OdSmDatabasePtr saved = OdSmSheetSetMgr::createObject()->openDatabase(od(set));
  QStringList sheets;
  // The sheets are inside the subset Plans, so the outer loop is only interested in subsets.
  for (auto it = saved->getSheetSet()->getSheetEnumerator(); OdSmComponentPtr c = it.next();)
    if (auto* subset = dynamic_cast<OdSmSubset*>(c.get()))
      for (auto inner = subset->getSheetEnumerator(); OdSmComponentPtr s = inner.next();)
        if (auto* sheet = dynamic_cast<OdSmSheet*>(s.get()))
          sheets << qs(sheet->getTitle()) + "=" + qs(sheet->getLayout()->getName());
  // The layout name follows the drawing while the title stays "Plan", and Layout2, which was not
  // renamed, keeps its entry.
  EXPECT_EQ(sheets, (QStringList{"Plan=Ground Floor", "Section=Layout2"}));
  // Not strictly greater, because both saves can fall within the resolution of the file time.
  EXPECT_GE(QFileInfo(set).lastModified().toMSecsSinceEpoch(), before);
  EXPECT_EQ(palette.currentSheetListModel()->getRootNode()->childAt(0)->childrenCount(), 4)
    << "no sheet added";
}
} // namespace

namespace
{
// The details pane follows the selection of each tab: a sheet's rows, a model view location's one
// line, nothing for two items.
TEST_F(SheetListMenuTest, TheDetailsPaneShowsTheSelectedItemOfEachTab)
{
  const QString set = makeSheetSet(makeDrawing(QStringLiteral("A.dxf")));
  {
    OdSmDatabasePtr db = OdSmSheetSetMgr::createObject()->openDatabase(od(set));
    OdSmFileReferencePtr location = OdSmFileReference::createObject();
    // The reference is initialized with the resources object as its owner before it is filled, and
    // only then added there.
    location->initNew(db->getSheetSet()->getResources());
    location->setFileName(od(QDir::toNativeSeparators(m_dir.path())));
    db->getSheetSet()->getResources()->add(location);
    db->save();
  }
  noru::test::SystemServicesScope scope(&m_hub);
  CVySheetGroupPalettePanel palette;
  ASSERT_EQ(palette.openSheetGroupFromFile(set), 2);
  palette.widget()->resize(400, 700);
  palette.widget()->show();
  // The widget is found by its object name, so renaming it in the form breaks this lookup.
  auto* toggle = palette.widget()->findChild<QToolButton*>(QStringLiteral("tbToggleDetails"));
  ASSERT_NE(toggle, nullptr);
  toggle->click();
  QTreeView* list = palette.sheetListView();
  CVyUISheetGroupTreeModel* model = palette.currentSheetListModel();
  // Selects through the view's selection model, so that the pane is updated by the same signal as
  // for a user's click.
  list->selectionModel()->select(model->indexOf(item(palette, QStringLiteral("A-01 - Plan"))),
                                 QItemSelectionModel::ClearAndSelect);
  // ASSERT, because item(0) and item(1) are dereferenced next. More rows may follow; only the
  // first two are compared.
  ASSERT_GE(palette.detailsList()->count(), 2);
  EXPECT_TRUE(palette.detailsList()->item(0)->text().startsWith(QStringLiteral("Status: ")));
  EXPECT_EQ(palette.detailsList()->item(1)->text(), QStringLiteral("Drawing sheet name: A-01 - Plan"));
  // Select without Clear keeps the first sheet selected and makes it two.
  list->selectionModel()->select(model->indexOf(item(palette, QStringLiteral("A-02 - Section"))),
                                 QItemSelectionModel::Select);
  EXPECT_EQ(palette.detailsList()->count(), 0) << "two items: nothing to show";

  auto* tabs = palette.widget()->findChild<QTabWidget*>(QStringLiteral("tabSheetGroups"));
  ASSERT_NE(tabs, nullptr);
  // Index 2 is the tab with the model views, whose tree is used next; reordering the tabs changes
  // this number.
  tabs->setCurrentIndex(2);
  QTreeView* models = palette.modelViewsView();
  ASSERT_GE(models->model()->rowCount(), 1);
  models->selectionModel()->select(models->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
  // The pane must have dropped the sheet list's state and show the single line of the location.
  // The folder was stored with native separators, hence the same form below.
  ASSERT_EQ(palette.detailsList()->count(), 1);
  EXPECT_EQ(palette.detailsList()->item(0)->text(), "Location: " + QDir::toNativeSeparators(m_dir.path()));
}
} // namespace
