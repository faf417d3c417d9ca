// The data source and entity pages offscreen: a folder scan (case, hidden entries, subfolders, a
// link back to an outer folder), Add Folder Options refusing an empty or missing folder, the record
// the page writes when it is left, New Drawings Found shown once per folder, the unit question
// keeping the page on "No", and the object table's display options, which only hide rows.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbTable.h"
#include "Dataextract/Wizard/cvydatasourcepage.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "Dataextract/Wizard/cvyfilestreeview.h"
#include "Dataextract/Wizard/cvyobjecttableview.h"
#include "Dataextract/Wizard/cvyselectionpage.h"
#include "cvyproperties.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"
#include "support/documents/drawingtestsupport.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::documents::DrawingTest;

// Writes a minimal DXF: group code 0 with EOF and no sections. The folders above the path are made
// first, because QFile::open() does not create them. A failed open is recorded as a test failure
// but ends only this helper, not the test that called it.
void touch(const QString& path)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("0\nEOF\n");
}

// Sorts the children by text, so tests don't depend on the tree's own order; states, when asked
// for, follow the same order. QString compares by character code, so "B.DXF" comes before "a.dxf".
// A null node gives an empty list, which shows up as a failed comparison instead of a crash.
QStringList childTexts(CVyUITreeItem* node, QList<int>* states = nullptr)
{
  QStringList texts;
  QList<CVyUITreeItem*> children = node ? node->children() : QList<CVyUITreeItem*>();
  std::sort(children.begin(), children.end(),
            [](CVyUITreeItem* a, CVyUITreeItem* b) { return a->text() < b->text(); });
  for (CVyUITreeItem* child : children) {
    texts << child->text();
    if (states)
      *states << child->checkState();
  }
  return texts;
}

// Folders sit under the first top-level item of the tree, and row counts within that group. Null
// when the tree has no such group.
CVyUITreeItem* folderNode(CVyFilesTreeView* tree, int row)
{
  QModelIndex index;
  CVyUITreeItem* group = tree->getParentLevelItemAt(0, index);
  return group ? group->child(row) : nullptr;
}

// Typed as the user types: the kit field follows the user's edits.
void setField(QLineEdit* edit, const QString& text)
{
  ASSERT_TRUE(edit);
  // QLineEdit emits textEdited for the user's edits only, never for setText(), so the signal is
  // emitted by hand after the text is in place.
  edit->setText(text);
  emit edit->textEdited(text);
}

// Looks through all descendants for one with both this object name and this type. Null when the
// dialog is null or nothing matches.
template <class T>
T* child(QWidget* dialog, const char* name)
{
  return dialog ? dialog->findChild<T*>(QLatin1String(name)) : nullptr;
}

// The dialog shown on top, if any.
QDialog* shownDialog()
{
  if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
    return modal;
  // Reached when the active modal widget is missing or is not a QDialog: any visible modal
  // top-level dialog will do.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget))
      if (dialog->isVisible() && dialog->isModal())
        return dialog;
  return nullptr;
}

// Runs a step on the next dialog that is shown, whatever code opens it; null when none came.
void onNextDialog(const std::function<void(QDialog*)>& step, int tries = 20)
{
  // Must be called before the code that opens the dialog, since a modal dialog blocks its caller
  // and only its own event loop can fire this timer. Each look comes 10 ms after the last; with 20
  // tries left that makes 21 looks, a little over 200 ms, before the step gets null. The step and
  // the count are captured by value because the timer outlives this call.
  QTimer::singleShot(10, [step, tries] {
    QDialog* dialog = shownDialog();
    if (!dialog && tries > 0)
      onNextDialog(step, tries - 1);
    else
      step(dialog);
  });
}

// The kind name that the drawing's own classes give, as the property framework answers it.
class NamePE : public CVyPropertyPEImpl
{
public:
  // Answers the runtime class name, so a line is listed as "OdDbLine" in the expectations of the
  // object table test.
  CVyString GetClassName(OdRxObject* object) override { return CVyString(object->isA()->name()); }
};

// Gives each test its own temporary folder "site" with drawings that a scan must list and others
// that it must pass over.
class DataextractSource : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    CVyTestUtils::SetGUIEnabled(false);
    root = QDir(m_dir.path()).filePath(QStringLiteral("site"));
    // Listed by a full scan are a.dxf, B.DXF (extension in capitals) and sub1/sub2/x.dxf. The text
    // file, the hidden drawing and the drawing inside a hidden folder must stay out.
    touch(root + "/a.dxf");
    touch(root + "/B.DXF");
    touch(root + "/notes.txt");
    touch(root + "/.hidden.dxf");
    touch(root + "/.private/y.dxf");
    touch(root + "/sub1/sub2/x.dxf");
    // A link back to the folder itself: followed, it would never end.
    QFile::link(root, root + "/sub1/back");
  }

  void TearDown() override
  {
    // The scripted answers are static, so one left in the queue would reach the next test.
    CVyScriptedAnswers::Clear();
    DrawingTest::TearDown();
  }

  // Add Folder through its dialog: the folder typed, subfolders and the pattern as given.
  void addFolder(CVyDataSourcePage& page, const QString& folder, bool subfolders, const QString& pattern)
  {
    // Queued before the button is emitted, because the dialog opens inside that Emit() and the
    // page is only back in control once the dialog has closed.
    onNextDialog([=](QDialog* dialog) {
      ASSERT_TRUE(dialog);
      setField(child<QLineEdit>(dialog, "folder"), folder);
      child<QCheckBox>(dialog, "subfolders")->setChecked(subfolders);
      // An empty pattern stands for "no pattern": the box is cleared and the field keeps its
      // default text.
      child<QCheckBox>(dialog, "usePattern")->setChecked(!pattern.isEmpty());
      if (!pattern.isEmpty())
        setField(child<QLineEdit>(dialog, "pattern"), pattern);
      child<QPushButton>(dialog, "ok")->click();
    });
    // Emits the kit's own click signal directly, so this works on a page that was never shown.
    page.addFolderButton()->clicked().Emit(true);
  }

  // Removes the folder and its content when the fixture is destroyed. GoogleTest builds a new
  // fixture for each test, so files never carry over between tests.
  QTemporaryDir m_dir;
  QString root;
};
} // namespace

TEST_F(DataextractSource, AFolderScanListsItsDrawingsByRelativePathCheckedAndStopsAtLinks)
{
  struct Case
  {
    // The rows cover the pattern and the depth separately. "*.dxf" still lists B.DXF, so matching
    // ignores case; "a*" with subfolders on leaves only a.dxf, since the name x.dxf does not
    // match.
    bool subfolders;
    const char* pattern;
    QStringList listed;
  } cases[] = {
    {true, "", {"B.DXF", "a.dxf", "sub1/sub2/x.dxf"}},
    {true, "*.dxf", {"B.DXF", "a.dxf", "sub1/sub2/x.dxf"}},
    {false, "", {"B.DXF", "a.dxf"}},
    {true, "a*", {"a.dxf"}},
  };
  for (const Case& c : cases) {
    VyUIKit::CVyUIVerticalLayout parent;
    // A new tree for each case, so that node 0 is the folder just added and not one from the case
    // before.
    CVyFilesTreeView tree(&parent);
    tree.initTreeView();
    const QString pattern = QLatin1String(c.pattern);
    tree.addFolder(CVyString(root), c.subfolders, false, !pattern.isEmpty(), CVyString(pattern));
    QList<int> states;
    // Following the link sub1/back would add entries such as "sub1/back/a.dxf", so the exact list
    // also proves that the scan stops there.
    EXPECT_EQ(childTexts(folderNode(&tree, 0), &states), c.listed) << c.pattern;
    for (int state : states)
      EXPECT_EQ(state, Qt::Checked);
    EXPECT_EQ(tree.isFilesAvailable(), !c.listed.isEmpty());
  }
}

TEST_F(DataextractSource, AddFolderRefusesAnEmptyOrMissingFolderAndTheRecordHoldsWhatThePageShows)
{
  CVyDlgDataExtraction wizard;
  CVyDataSourcePage page(&wizard);
  page.onInitialised();
  QStringList defaults;
  bool patternEnabled = true;
  int openAfterRefusals = 0;
  // The lambda may capture locals by reference, because it runs inside the Emit() below, while
  // they are still alive.
  onNextDialog([&](QDialog* dialog) {
    ASSERT_TRUE(dialog);
    // The starting values are read before anything is typed; they are what a new record offers.
    defaults << child<QLineEdit>(dialog, "folder")->text() << child<QLineEdit>(dialog, "pattern")->text();
    defaults << (child<QCheckBox>(dialog, "subfolders")->isChecked() ? "sub" : "")
             << (child<QCheckBox>(dialog, "usePattern")->isChecked() ? "pattern" : "");
    patternEnabled = child<QLineEdit>(dialog, "pattern")->isEnabled();
    // The first OK comes with the folder still empty, the second with a path that does not exist.
    // Both must leave the dialog open, which is noted before the third OK closes it with a real
    // folder.
    child<QPushButton>(dialog, "ok")->click();
    setField(child<QLineEdit>(dialog, "folder"), QDir(m_dir.path()).filePath("gone"));
    child<QPushButton>(dialog, "ok")->click();
    openAfterRefusals = dialog->isVisible() ? 1 : 0;
    setField(child<QLineEdit>(dialog, "folder"), root);
    child<QCheckBox>(dialog, "usePattern")->setChecked(true);
    setField(child<QLineEdit>(dialog, "pattern"), "*.dxf");
    child<QPushButton>(dialog, "ok")->click();
  });
  page.addFolderButton()->clicked().Emit(true);
  EXPECT_EQ(defaults, (QStringList{"", "*.DXF", "sub", ""}));
  EXPECT_FALSE(patternEnabled);
  EXPECT_EQ(openAfterRefusals, 1);
  // One message for each refusal. Nobody scripted an answer, so both are counted as defaulted
  // questions.
  EXPECT_EQ(CVyScriptedAnswers::DefaultedQuestions().size(), 2);
  // The refused attempts must not leave entries behind: only the third OK adds a folder.
  ASSERT_EQ(page.settings()->folders.size(), 1u);
  EXPECT_EQ(childTexts(folderNode(page.tree(), 0)), (QStringList{"B.DXF", "a.dxf", "sub1/sub2/x.dxf"}));

  // One drawing unchecked in the tree; the record takes every drawing with its state.
  for (CVyUITreeItem* item : folderNode(page.tree(), 0)->children())
    if (item->text() == "a.dxf")
      item->setCheckState(Qt::Unchecked);
  // Leaving the page is what copies the tree's check states into the record, so the state of a.dxf
  // can be read from the record only after this call.
  EXPECT_TRUE(page.validatePage(CVyTemplatePages::Back));
  const CVyFolderSettings& folder = page.settings()->folders.front();
  EXPECT_EQ(folder.folderPath.toQString(), root);
  EXPECT_TRUE(folder.useWildcard);
  EXPECT_EQ(folder.wildcard.toQString(), "*.dxf");
  // A map makes the comparison independent of the order in which the record keeps the drawings.
  std::map<QString, bool> stored;
  for (const CVyStorage& drawing : folder.drawings)
    stored[drawing.name.toQString()] = drawing.checked;
  EXPECT_EQ(stored, (std::map<QString, bool>{{"B.DXF", true}, {"a.dxf", false}, {"sub1/sub2/x.dxf", true}}));
  // Drawings found by a folder scan belong to their folder entry; the list of single files and the
  // list of picked handles stay empty.
  EXPECT_TRUE(page.settings()->drawingFiles.empty());
  EXPECT_TRUE(page.settings()->selectedHandles.empty());
  // The next Add Folder starts from these options.
  EXPECT_EQ(page.settings()->lastFolder.toQString(), root);
  EXPECT_TRUE(page.settings()->lastUseWildcard);

  // Shown again: the same drawings with the same states, none twice.
  page.onInitialised();
  QList<int> states;
  EXPECT_EQ(childTexts(folderNode(page.tree(), 0), &states),
            (QStringList{"B.DXF", "a.dxf", "sub1/sub2/x.dxf"}));
  EXPECT_EQ(states, (QList<int>{Qt::Checked, Qt::Unchecked, Qt::Checked}));
}

TEST_F(DataextractSource, NewDrawingsFoundIsAskedOncePerFolderAndOnlyOkIncludesTheChecked)
{
  struct Case
  {
    // The new drawing is ticked in the dialog in all three cases. OK takes the tick, Cancel drops
    // it, and Cancel on a folder with autoInclude still ends with the drawing checked.
    bool ok;
    bool autoInclude;
    int newState;
  } cases[] = {{true, false, Qt::Checked}, {false, false, Qt::Unchecked}, {false, true, Qt::Checked}};
  for (const Case& c : cases) {
    CVyDlgDataExtraction wizard;
    CVyDataSourcePage page(&wizard);
    page.onInitialised();
    addFolder(page, root, true, QString());
    ASSERT_EQ(page.settings()->folders.size(), 1u);
    // Set straight in the record, after the folder was added through the dialog with its defaults.
    page.settings()->folders.front().autoInclude = c.autoInclude;
    // Leaving stores the list of known drawings. The file must be made after this step, otherwise
    // it would be part of that list and not count as new.
    ASSERT_TRUE(page.validatePage(CVyTemplatePages::Back));
    touch(root + "/sub1/new.dxf");

    int asked = 0;
    QStringList rows;
    const auto answer = [&](QDialog* dialog) {
      ASSERT_TRUE(dialog);
      ++asked;
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Drawings Found"));
      auto* view = dialog->findChild<QAbstractItemView*>();
      ASSERT_TRUE(view);
      QAbstractItemModel* model = view->model();
      // Only the new drawing is offered; the three already in the record are not.
      ASSERT_EQ(model->rowCount(), 1);
      // Column 0 carries the check box, column 1 the file name and column 2 the folder, so name
      // and place are compared separately.
      rows << model->index(0, 1).data().toString() << model->index(0, 2).data().toString();
      model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole);
      child<QPushButton>(dialog, c.ok ? "ok" : "cancel")->click();
    };
    // Queued first, since showing the page opens the dialog inside onInitialised().
    onNextDialog(answer);
    page.onInitialised();
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(rows, (QStringList{"new.dxf", QDir::toNativeSeparators(root + "/sub1")}));
    QList<int> states;
    EXPECT_EQ(childTexts(folderNode(page.tree(), 0), &states),
              (QStringList{"B.DXF", "a.dxf", "sub1/new.dxf", "sub1/sub2/x.dxf"}));
    // Index 2 is "sub1/new.dxf" in the sorted list. QList::value() gives 0, the same as
    // Qt::Unchecked, for an index past the end, so the comparison of the whole list before it
    // matters.
    EXPECT_EQ(states.value(2), c.newState);

    // Back and Next again: not asked a second time, the choice kept.
    ASSERT_TRUE(page.validatePage(CVyTemplatePages::Back));
    // Tells "looked and found no dialog" from "the timer has not fired yet"; without it the check
    // below could pass before anything was looked at.
    bool looked = false;
    onNextDialog(
      [&](QDialog* dialog) {
        looked = true;
        if (dialog) {
          // A dialog that does appear is counted and rejected, so a failure shows in the count and
          // the test does not hang in a modal loop.
          ++asked;
          dialog->reject();
        }
      },
      0);
    page.onInitialised();
    // With no dialog open, no event loop is running here, so events are processed by hand until
    // the timer has fired, for at most two seconds.
    QElapsedTimer clock;
    clock.start();
    while (!looked && clock.elapsed() < 2000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(asked, 1);
    states.clear();
    childTexts(folderNode(page.tree(), 0), &states);
    EXPECT_EQ(states.value(2), c.newState);
    // The cases share the folder. A leftover file would be found by the next case's first scan and
    // no longer be new.
    QFile::remove(root + "/sub1/new.dxf");
  }
}

TEST_F(DataextractSource, TheUnitQuestionsNoKeepsThePageAndYesGoesOn)
{
  CVyDatabaseImplPtr current = newDrawing();
  current->setINSUNITS(OdDb::kUnitsMillimeters);
  openDocument(current.get());
  CVyDatabaseImplPtr other = newDrawing();
  other->setINSUNITS(OdDb::kUnitsInches);
  // Kept in a folder next to "site", so the scan finds this one drawing and the units are the only
  // thing to ask about.
  const QString inches = QDir(m_dir.path()).filePath("units/inches.dxf");
  QDir().mkpath(QFileInfo(inches).absolutePath());
  {
    // The block closes the file, and with it flushes the bytes, before the page reads the drawing.
    QFile file(inches);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = noru::test::writeDxfBytes(other.get(), OdDb::vAC27);
    file.write(bytes.data(), qint64(bytes.size()));
  }
  for (const bool yes : {false, true}) {
    CVyDlgDataExtraction wizard;
    CVyDataSourcePage page(&wizard);
    page.onInitialised();
    addFolder(page, QFileInfo(inches).absolutePath(), false, QString());
    ASSERT_EQ(page.settings()->folders.size(), 1u);
    // The answer is queued before validatePage(), which asks the question itself. No makes it
    // return false, so the wizard stays; Yes makes it return true.
    CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, yes ? QMessageBox::Yes : QMessageBox::No);
    EXPECT_EQ(page.validatePage(CVyTemplatePages::Next), yes);
    // An empty queue proves that the question was really asked: a page that went on without asking
    // would leave the Yes behind.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
    // Back never asks.
    EXPECT_TRUE(page.validatePage(CVyTemplatePages::Back));
  }
}

TEST_F(DataextractSource, TheObjectTableDisplayOptionsOnlyHideRows)
{
  vyPropertyKitInit();
  // Lives on the stack, so it must be detached at the end of the test; otherwise the class would
  // keep a pointer to a destroyed object.
  OdStaticRxObject<NamePE> pe;
  // Attached to the common base class, so lines, block references and attribute definitions all
  // find it through inheritance.
  pe.AttachTo(OdDbEntity::desc());
  CVyDatabaseImplPtr db = newDrawing();
  // Adds a reference to the named block to model space, making the block on its first use. Ask for
  // attributes only on that first use: for a block that exists already, record stays null.
  const auto block = [&](const wchar_t* name, bool attributes) {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId id = blocks->getAt(name);
    OdDbBlockTableRecordPtr record;
    if (id.isNull()) {
      record = OdDbBlockTableRecord::createObject();
      record->setName(name);
      id = blocks->add(record);
    }
    blocks.release();
    if (attributes) {
      OdDbAttributeDefinitionPtr tag = OdDbAttributeDefinition::createObject();
      tag->setTag(L"NUMBER");
      record->appendOdDbEntity(tag);
    }
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(id);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(reference);
    return reference;
  };
  std::vector<CVyCollectedObject> objects;
  // Four objects of three kinds: a line, two references to Door and one to Tag, the only block
  // with an attribute definition.
  objects.push_back({OdDbLine::createObject(), true, db.get()});
  objects.push_back({block(L"Door", false), true, db.get()});
  objects.push_back({block(L"Tag", true), true, db.get()});
  objects.push_back({block(L"Door", false), true, db.get()});
  // The kinds offered whether or not an object has them. The line is in both lists, the attribute
  // definition only here, which makes it the kind that is not in use.
  const std::vector<OdRxObjectPtr> classes{OdDbLine::createObject(), OdDbAttributeDefinition::createObject()};

  CVyDlgDataExtraction wizard;
  CVySelectionPage page(&wizard);
  struct Case
  {
    // displayAllTypes overrides blocksOnly, so the line stays in the first three cases. Without
    // it, blocksOnly picks blocks or everything else. attributesOnly drops Door but leaves kinds
    // that aren't blocks, and inUseOnly drops the attribute definition.
    bool allTypes, attributesOnly, blocksOnly, inUseOnly;
    QStringList shown;
  } cases[] = {
    {true, false, true, true, {"OdDbLine", "Door", "Tag"}},
    {true, false, true, false, {"OdDbAttributeDefinition", "OdDbLine", "Door", "Tag"}},
    {true, true, true, true, {"OdDbLine", "Tag"}},
    {false, false, true, true, {"Door", "Tag"}},
    {false, true, true, true, {"Tag"}},
    {false, false, false, true, {"OdDbLine"}},
    {false, false, false, false, {"OdDbAttributeDefinition", "OdDbLine"}},
  };
  CVySelectObjectSettings* record = page.settings();
  page.table()->initTableView(objects, {}, classes, true);
  // Four rows: the line, the attribute definition, Door and Tag. The two Door references share one
  // row.
  ASSERT_EQ(page.table()->model()->rowCount(), 4);
  for (const Case& c : cases) {
    record->displayAllTypes = c.allTypes;
    record->blocksWithAttributesOnly = c.attributesOnly;
    record->blocksOnly = c.blocksOnly;
    record->inUseOnly = c.inUseOnly;
    // The options are changed directly in the record, so the filter has to be told to read them
    // again.
    page.table()->updateFilter();
    QStringList shown;
    // The proxy holds the rows that are shown; the model behind it keeps all four whatever the
    // options say.
    CVyObjectTableProxyModel* proxy = page.table()->proxy();
    for (int row = 0; row < proxy->rowCount(); ++row)
      shown << proxy->index(row, 1).data().toString();
    shown.sort();
    QStringList expected = c.shown;
    expected.sort();
    EXPECT_EQ(shown, expected) << c.allTypes << c.attributesOnly << c.blocksOnly << c.inUseOnly;
  }

  // Lines hidden by blocks only keep their state: stored, and back as they were.
  record->displayAllTypes = false;
  record->blocksOnly = true;
  record->inUseOnly = true;
  page.table()->updateFilter();
  std::map<CVyString, CVyStorage> stored;
  page.table()->saveToStorage(stored);
  ASSERT_EQ(stored.count(CVyString(L"OdDbLine")), 1u);
  EXPECT_TRUE(stored[CVyString(L"OdDbLine")].checked);
  EXPECT_EQ(stored.count(CVyString(L"OdDbAttributeDefinition")), 0u);
  // Gives Door a state and a display name that differ from the defaults, so that reading them back
  // proves they came from the stored record.
  stored[CVyString(L"Door")] = CVyStorage{false, CVyString(L"Doors")};
  page.table()->initTableView(objects, stored, classes, false);
  record->blocksOnly = false;
  page.table()->updateFilter();
  std::map<QString, QString> rows;
  for (int row = 0; row < page.table()->model()->rowCount(); ++row) {
    const CVyUITableItem* item = page.table()->model()->item(row);
    // Name 0 is the key, name 1 the display name, and the sign the check state: Door comes back as
    // "Doors-", while the attribute definition, absent from the stored record, comes back
    // unchecked.
    rows[item->itemName(0).toQString()] =
      item->itemName(1).toQString() + (item->checkState() == Qt::Checked ? "+" : "-");
  }
  EXPECT_EQ(rows, (std::map<QString, QString>{{"OdDbAttributeDefinition", "OdDbAttributeDefinition-"},
                                              {"OdDbLine", "OdDbLine+"},
                                              {"Door", "Doors-"},
                                              {"Tag", "Tag+"}}));
  // With both displayAllTypes and blocksOnly off and inUseOnly on, the line is the only row shown,
  // and it is checked.
  EXPECT_TRUE(page.table()->anyShownChecked());
  pe.DetachFrom(OdDbEntity::desc());
}

TEST_F(DataextractSource, LeavingThePageStoresThePickedHandlesAndCollectsTheCurrentDrawing)
{
  CVyDatabaseImplPtr current = newDrawing();
  openDocument(current.get());
  OdDbObjectId ids[2];
  for (OdDbObjectId& id : ids) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    // Opened anew in each pass, so that model space is closed again before the page collects from
    // it.
    OdDbBlockTableRecordPtr space = current->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(line);
  }
  CVyDlgDataExtraction wizard;
  CVyDataSourcePage page(&wizard);
  page.onInitialised();
  EXPECT_TRUE(page.validatePage(CVyTemplatePages::Next));
  EXPECT_EQ(page.settings()->collectedObjects.size(), 2u);

  // The pick: only the picked entities, kept by handle.
  page.entitiesButton()->clicked().Emit();
  OdDbObjectIdArray picked;
  picked.push_back(ids[1]);
  wizard.setIds(picked);
  // The same commit as before, now with a pick: the count of collected objects falls from two to
  // one.
  EXPECT_TRUE(page.validatePage(CVyTemplatePages::Next));
  EXPECT_FALSE(page.settings()->useDrawings);
  ASSERT_EQ(page.settings()->selectedHandles.size(), 1u);
  EXPECT_EQ(page.settings()->selectedHandles.front().toQString(),
            CVyString(ids[1].getHandle().ascii()).toQString());
  EXPECT_EQ(page.settings()->collectedObjects.size(), 1u);

  // Shown again after the wizard came back: the handles give the ids again.
  CVyDlgDataExtraction again;
  CVyDataSourcePage second(&again);
  *second.settings() = *page.settings();
  // Handles are what the record keeps, so the ids have to be looked up again in the open drawing
  // and given to the new wizard.
  second.onInitialised();
  ASSERT_EQ(again.ids().size(), 1u);
  EXPECT_EQ(again.ids()[0], ids[1]);
}

TEST_F(DataextractSource, TheEntitiesChoiceHidesTheDrawingsAndThePickEndsTheWizardWithTwo)
{
  CVyDlgDataExtraction wizard;
  CVyDataSourcePage page(&wizard);
  page.onInitialised();
  // Adds something to the tree, so that there is a top-level row to hide.
  addFolder(page, root, false, QString());
  EXPECT_FALSE(page.pickButton()->isEnabled());
  page.entitiesButton()->clicked().Emit();
  EXPECT_TRUE(page.pickButton()->isEnabled());
  EXPECT_FALSE(page.addFolderButton()->isEnabled());
  EXPECT_FALSE(page.addFileButton()->isEnabled());
  QTreeView* view = page.tree()->frontend();
  EXPECT_TRUE(view->isRowHidden(0, QModelIndex()));
  page.pickButton()->clicked().Emit(true);
  // Result 2 sets the pick apart from Finish, which gives 1, and from quitting, which gives 0.
  EXPECT_EQ(wizard.result(), 2);
  // The choice only hides the rows: switching back shows the same folder again and disables the
  // pick.
  page.drawingsButton()->clicked().Emit();
  EXPECT_FALSE(view->isRowHidden(0, QModelIndex()));
  EXPECT_FALSE(page.pickButton()->isEnabled());
}
