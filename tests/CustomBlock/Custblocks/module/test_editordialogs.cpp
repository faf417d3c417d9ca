// The "Visibility States", "New Visibility State" and "Base Point Cycling" dialogs in a
// block-editing session of a program drawing: what each button allows for a selection, every
// change written into the block's graph at once, names refused with the warning the user reads,
// and Cancel giving back the graph as it was when the dialog opened, whether or not the drawing
// records undo. The block editor commands that open them answer outside a session and without a
// visibility element as the user reads it.
#include "moduletestsupport.h"

#include "Custblocks/commands/VyCustBlockCommands.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/ui/VyDlgCycleOrder.h"
#include "Custblocks/ui/VyDlgVisibilityStates.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "StaticRxObject.h"
#include "cvymessagebox.h"
#include "cvyscriptedanswers.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace noru::test::custblocks;

namespace
{
// Filled by keepWarning, which is installed as a plain function pointer and so has no object to
// write to. Tests that check several inputs clear it before each one, so that a comparison sees
// the warnings of that input alone.
std::vector<std::string> g_warnings;

bool keepWarning(const QString&, const QString& text)
{
  g_warnings.push_back(text.toStdString());
  return true;
}

// The row editor the list shows; editors closed earlier may still wait for their deletion.
QLineEdit* shownEditor(QListWidget* list)
{
  // The search goes through all descendants of the list, because an item view parents its editors
  // to its viewport and not to itself. The result is null when no row is being edited, and the
  // rename test relies on both outcomes.
  for (QLineEdit* editor : list->findChildren<QLineEdit*>())
    if (editor->isVisible())
      return editor;
  return nullptr;
}

// Goes through QString to UTF-8, so that names can be compared with plain literals and printed by
// a failed check.
std::string str(const OdString& text) { return QString::fromWCharArray(text.c_str()).toStdString(); }

// Each test begins inside a running session on the master block, whose states are A, being edited,
// and B. Warnings go to g_warnings and the dialogs opened by buttons or commands take their
// answers from CVyScriptedAnswers, so nothing waits for a user.
class EditorDialogTest : public ModuleTest
{
protected:
  void SetUp() override
  {
    ModuleTest::SetUp();
    drawing = newDrawing();
    document = &openDocument(drawing);
    master = makeMaster(drawing);
    // Needs both the document and the master block, so it comes after they are made. The message
    // hook and the answers are set up last, which leaves the test with an empty list of warnings.
    service()->AfterBEDITStarted(document, master, master, false);
    g_warnings.clear();
    CVyMessageBox::SetUnattended(&keepWarning);
    CVyScriptedAnswers::Clear();
  }
  void TearDown() override
  {
    // The hook and leftover answers are cleared first, so that they cannot reach a later test.
    CVyMessageBox::SetUnattended(nullptr);
    CVyScriptedAnswers::Clear();
    // Some tests end the session themselves, so it is ended here only if one is still active. That
    // happens while the drawing is still held.
    if (service()->IsBEDITActive(document))
      service()->BeforeBEDITEnded(document, true);
    // Dropped before the base class cleans up. As a member it would otherwise live until the
    // fixture is destroyed, which is after TearDown.
    drawing.release();
    ModuleTest::TearDown();
  }

  CVyDbCustBlockGraphPtr graph(OdDb::OpenMode mode = OdDb::kForRead)
  {
    // Asks the service again on each call. The returned pointer keeps the graph open for as long
    // as the caller holds it, so writers keep it in a short scope before a dialog is used.
    return service()->GetGraph(master, mode);
  }
  CVyCustBlockVisibilityParameterPtr states(CVyDbCustBlockGraphPtr& g, OdDb::OpenMode mode = OdDb::kForRead)
  {
    // The graph is handed back through g so that the caller keeps it open while it works with the
    // parameter, which is one of its nodes.
    g = graph(mode);
    return CVyCustBlockVisibilityParameter::cast(g->GetNode(visibility).get());
  }
  // "name*" marks the block editor state.
  std::vector<std::string> stateList()
  {
    // Reads the stored graph and not the dialog, so a comparison with rows() shows whether the two
    // agree. With states A and B and A being edited the result is "A*", "B".
    CVyDbCustBlockGraphPtr g;
    CVyCustBlockVisibilityParameterPtr p = states(g);
    std::vector<std::string> names;
    for (unsigned i = 0; i < p->GetStateCount(); ++i)
      names.push_back(str(p->GetStateName(i)) + (i == p->GetBlockEditorState() ? "*" : ""));
    return names;
  }
  void addState(const wchar_t* name)
  {
    CVyDbCustBlockGraphPtr g;
    // Appends the state with both hidden lists empty and bypasses the dialog. A dialog that is
    // already open shows it after UpdateStates, as the moving test does.
    states(g, OdDb::kForWrite)->AddState(name, OdDbObjectIdArray(), CVyIntArray());
  }
  static std::vector<std::string> rows(const QListWidget* list)
  {
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
      texts.push_back(list->item(i)->text().toStdString());
    return texts;
  }
  static void select(QListWidget* list, std::initializer_list<int> which)
  {
    // Cleared first, so the selection is exactly the given rows. They are then selected one by one
    // in the given order, which lets a test select a later row before an earlier one.
    list->clearSelection();
    for (int row : which)
      list->item(row)->setSelected(true);
  }
  // Answers the next "New Visibility State" with a name and a choice.
  static void answerNewState(const QString& name, QRadioButton* Ui_CVyDlgVisibilityStateNew::*choice)
  {
    // Queued before the button is clicked and used when the dialog would be shown. The dialog's
    // own fields are filled in, so its reading of the name and the choice is tested too.
    CVyScriptedAnswer answer;
    answer.result = QDialog::Accepted;
    // The name is captured by value, because the function runs after answerNewState has returned.
    answer.apply = [name, choice](QDialog* d) {
      // The cast relies on the class name given to Push below: the answer is meant for a dialog of
      // this class. The pointer to member works because the dialog derives from its Ui_ class.
      auto* dialog = static_cast<CVyDlgVisibilityStateNew*>(d);
      dialog->lineEdit->setText(name);
      (dialog->*choice)->setChecked(true);
      return static_cast<int>(QDialog::Accepted);
    };
    CVyScriptedAnswers::Push(QStringLiteral("CVyDlgVisibilityStateNew"), answer);
  }

  CVyDatabaseImplPtr drawing;
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbObjectId master;
};

// ---------------------------------------------------------------------------------------------
// Visibility States

TEST_F(EditorDialogTest, TheVisibilityButtonsFollowTheSelectionAndTheActiveState)
{
  addState(L"C");
  {
    CVyDbCustBlockGraphPtr g;
    // B, in the middle of A, B and C, becomes the active state, so the table can select an
    // inactive row on either side of it. The scope closes the graph before the dialog opens it.
    states(g, OdDb::kForWrite)->SetBlockEditorState(1);
  }
  CVyDlgVisibilityStates dialog(document, nullptr);
  ASSERT_TRUE(dialog.IsValid());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Visibility States"));
  EXPECT_EQ(dialog.GetHelpId(), 1371);
  EXPECT_EQ(dialog.pbNew->toolTip(), QStringLiteral("Displays New Visiblity State dialog"));
  EXPECT_EQ(rows(dialog.listWidget), (std::vector<std::string>{"A", "B", "C"}));
  struct Row
  {
    std::vector<int> selected;
    bool activate, rename, remove, up, down;
  };
  // Activate, rename and the moves need exactly one row. Delete accepts several but not the active
  // state: rows 0 and 2 can go together, rows 0 and 1 cannot because 1 is active. The first row
  // cannot move up and the last cannot move down. New does not depend on the selection.
  const Row table[] = {
    {{}, false, false, false, false, false},    {{1}, false, true, false, true, true},
    {{0}, true, true, true, false, true},       {{2}, true, true, true, true, false},
    {{0, 2}, false, false, true, false, false}, {{0, 1}, false, false, false, false, false},
  };
  for (const Row& row : table) {
    dialog.listWidget->clearSelection();
    for (int r : row.selected)
      dialog.listWidget->item(r)->setSelected(true);
    const std::string what = "selected " + std::to_string(row.selected.size()) + " rows";
    EXPECT_EQ(dialog.pbActivate->isEnabled(), row.activate) << what;
    EXPECT_TRUE(dialog.pbNew->isEnabled()) << what;
    EXPECT_EQ(dialog.pbRename->isEnabled(), row.rename) << what;
    EXPECT_EQ(dialog.pbDelete->isEnabled(), row.remove) << what;
    EXPECT_EQ(dialog.pbMoveUp->isEnabled(), row.up) << what;
    EXPECT_EQ(dialog.pbMoveDown->isEnabled(), row.down) << what;
  }
}

TEST_F(EditorDialogTest, ARenameInPlaceIsStoredTrimmedOrRefusedWithTheWarning)
{
  CVyDlgVisibilityStates dialog(document, nullptr);
  // A child widget counts as visible only when its window is shown, and shownEditor looks for
  // visible editors.
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  struct Row
  {
    const char* typed;
    std::vector<std::string> expected;
    const char* warning;
  };
  // The rows build on each other, since they all rename state 0 of the same dialog. "  Wide  " is
  // stored as "Wide". Then "b" is refused because B differs from it only in case, and the name
  // stays "Wide". Blanks are refused as empty. "WIDE" is accepted, because a state does not clash
  // with its own name.
  const Row table[] = {
    {"  Wide  ", {"Wide*", "B"}, nullptr},
    {"b", {"Wide*", "B"}, "Name b is already used by another state."},
    {"   ", {"Wide*", "B"}, "Name must not be empty."},
    {"WIDE", {"WIDE*", "B"}, nullptr},
  };
  for (const Row& row : table) {
    g_warnings.clear();
    select(dialog.listWidget, {0});
    // What the in-place editor's commit does to the row.
    dialog.listWidget->item(0)->setText(QString::fromLatin1(row.typed));
    // The stored name is checked right after setText, with no events run in between: the change is
    // written or refused within that call.
    EXPECT_EQ(stateList(), row.expected) << row.typed;
    // The star that stateList adds to the active state is cut off, so "Wide*" is compared with the
    // row text "Wide". After a refusal this also shows that the row has its former text back.
    EXPECT_EQ(rows(dialog.listWidget)[0], row.expected[0].substr(0, row.expected[0].size() - 1)) << row.typed;
    if (row.warning)
      EXPECT_EQ(g_warnings, std::vector<std::string>{row.warning}) << row.typed;
    else
      EXPECT_TRUE(g_warnings.empty()) << row.typed;
    // Events are run so that an editor opened again after a refusal has come up before it is
    // looked for.
    QApplication::processEvents();
    QLineEdit* editor = shownEditor(dialog.listWidget);
    if (row.warning) {
      ASSERT_NE(editor, nullptr) << "the editor opens again";
      // Escape leaves the editor without committing, so the next input starts with no row being
      // edited. The events that follow let the editor disappear before the check below.
      QTest::keyClick(editor, Qt::Key_Escape);
      QApplication::processEvents();
      QApplication::processEvents();
    }
    EXPECT_EQ(shownEditor(dialog.listWidget), nullptr) << row.typed;
  }
}

TEST_F(EditorDialogTest, F2OpensTheRowEditorAndItsCommitRenamesTheState)
{
  CVyDlgVisibilityStates dialog(document, nullptr);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // F2 acts on the list's current selection, here B, and the list needs the focus to receive the
  // key.
  select(dialog.listWidget, {1});
  dialog.listWidget->setFocus();
  QTest::keyClick(dialog.listWidget, Qt::Key_F2);
  QLineEdit* editor = shownEditor(dialog.listWidget);
  ASSERT_NE(editor, nullptr);
  // The whole name is selected, so typing would replace it.
  EXPECT_EQ(editor->selectedText(), QStringLiteral("B"));
  EXPECT_FALSE(dialog.listWidget->item(1)->flags() & Qt::ItemIsEditable) << "editable only while renamed";
  // The text changes in the editor alone; Return commits it and the state is renamed. The star
  // stays on A, which shows that renaming B does not activate it.
  editor->setText(QStringLiteral("Bee"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(stateList(), (std::vector<std::string>{"A*", "Bee"}));
}

TEST_F(EditorDialogTest, TheNewStateDialogRefusesEmptyAndTakenNames)
{
  // Declared before the parameter and kept to the end of the test, because the dialog is built on
  // a parameter that belongs to this graph.
  CVyDbCustBlockGraphPtr g;
  CVyCustBlockVisibilityParameterPtr parameter = states(g);
  CVyDlgVisibilityStateNew dialog(parameter, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Visibility State"));
  EXPECT_TRUE(dialog.radioButtonActive->isChecked());
  EXPECT_EQ(dialog.GetOption(), CVyDlgVisibilityStateNew::kUseActive);
  // Saved before the loop, which overwrites the field. The last input puts it back and so shows
  // that a generated name is one the dialog accepts.
  const QString proposed = dialog.lineEdit->text();
  EXPECT_EQ(proposed.toStdWString(), std::wstring(parameter->GenerateStateName().c_str()));
  struct Row
  {
    QString typed;
    const char* warning;
  };
  // The name is trimmed before it is checked: " a " becomes "a", which clashes with A regardless
  // of case, and the warning shows the trimmed form.
  const Row table[] = {
    {QStringLiteral("  "), "Name must not be empty."},
    {QStringLiteral(" a "), "State a already exists."},
    {proposed, nullptr},
  };
  for (const Row& row : table) {
    g_warnings.clear();
    // Shown for each input, because an accepted QDialog hides itself. Visibility after accept()
    // therefore tells a refusal from a success.
    dialog.show();
    dialog.lineEdit->setText(row.typed);
    dialog.accept();
    if (row.warning) {
      EXPECT_EQ(g_warnings, std::vector<std::string>{row.warning});
      EXPECT_TRUE(dialog.isVisible()) << "stays open";
    } else {
      EXPECT_TRUE(g_warnings.empty());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
  }
  // The radio buttons exclude one another, so checking one is enough to change what GetOption
  // returns.
  dialog.radioButtonHide->setChecked(true);
  EXPECT_EQ(dialog.GetOption(), CVyDlgVisibilityStateNew::kHideAll);
  dialog.radioButtonShow->setChecked(true);
  EXPECT_EQ(dialog.GetOption(), CVyDlgVisibilityStateNew::kShowAll);
}

TEST_F(EditorDialogTest, ANewStateHidesWhatItsChoiceSaysAndBecomesActive)
{
  CVyDlgVisibilityStates dialog(document, nullptr);
  // An answer is queued before each click. The first new state is made while A is active, so Copy
  // takes over A's hidden elements. Each new state then becomes the active one, which is why the
  // star ends up on Empty.
  answerNewState(QStringLiteral("Copy"), &Ui_CVyDlgVisibilityStateNew::radioButtonActive);
  dialog.pbNew->click();
  answerNewState(QStringLiteral("Bare"), &Ui_CVyDlgVisibilityStateNew::radioButtonShow);
  dialog.pbNew->click();
  answerNewState(QStringLiteral("Empty"), &Ui_CVyDlgVisibilityStateNew::radioButtonHide);
  dialog.pbNew->click();
  EXPECT_EQ(stateList(), (std::vector<std::string>{"A", "B", "Copy", "Bare", "Empty*"}));
  EXPECT_EQ(rows(dialog.listWidget), (std::vector<std::string>{"A", "B", "Copy", "Bare", "Empty"}));

  CVyDbCustBlockGraphPtr g;
  CVyCustBlockVisibilityParameterPtr p = states(g);
  // New states are appended, so Copy is index 2, Bare 3 and Empty 4, after A at 0 and B at 1.
  EXPECT_EQ(p->GetHiddenElementIds(2), p->GetHiddenElementIds(0)) << "the active state's hidden elements";
  EXPECT_TRUE(p->GetHiddenElementIds(3).isEmpty());
  EXPECT_TRUE(p->GetDefinedHiddenEntities(3).isEmpty());
  // Hide all: the block's line and the elements of its authoring entities.
  const OdDbObjectIdArray hidden = p->GetDefinedHiddenEntities(4);
  // The state keeps two lists: entity ids for plain entities and element ids for authoring
  // entities. The loop below checks that the two kinds are not mixed.
  const CVyIntArray elements = p->GetHiddenElementIds(4);
  OdDbBlockTableRecordPtr block = master.safeOpenObject();
  int plain = 0, authoring = 0;
  std::vector<int> bound;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    // The raw pointer stays valid in the body because object holds the entity open, even after the
    // temporary returned by cast is gone.
    if (CVyDbCustBlockEntity* entity = CVyDbCustBlockEntity::cast(object.get()).get()) {
      ++authoring;
      bound.push_back(entity->GetAssociatedElement());
      EXPECT_FALSE(hidden.contains(it->objectId())) << "authoring entities are hidden as their elements";
    } else {
      ++plain;
      EXPECT_TRUE(hidden.contains(it->objectId()));
    }
  }
  EXPECT_GT(authoring, 0);
  // Each plain entity was found in the list above, so equal counts also rule out ids of anything
  // else.
  EXPECT_EQ(static_cast<int>(hidden.size()), plain);
  // The elements the state keeps hidden (those that can be) are the authoring entities' own.
  EXPECT_TRUE(elements.contains(linear));
  EXPECT_TRUE(elements.contains(pointGrip));
  // Checked in this direction alone: a hidden element must belong to an authoring entity, but an
  // authoring entity whose element cannot be hidden may be absent from the list.
  for (int id : elements)
    EXPECT_NE(std::find(bound.begin(), bound.end(), id), bound.end()) << id;

  // A New answered with Cancel adds nothing.
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgVisibilityStateNew"), QDialog::Rejected);
  dialog.pbNew->click();
  EXPECT_EQ(stateList().size(), 5u);
}

TEST_F(EditorDialogTest, StatesAreActivatedDeletedAndMovedByButtonAndByDragging)
{
  addState(L"C");
  addState(L"D");
  CVyDlgVisibilityStates dialog(document, nullptr);
  // The rows are now A, B, C and D, and C is activated. The button goes off although the selection
  // has not changed, because the selected state is now the active one.
  select(dialog.listWidget, {2});
  dialog.pbActivate->click();
  EXPECT_EQ(stateList(), (std::vector<std::string>{"A", "B", "C*", "D"}));
  EXPECT_FALSE(dialog.pbActivate->isEnabled());

  // Rows 3 and 1, selected in that order.
  select(dialog.listWidget, {3, 1});
  // Removing B at 1 moves D from 3 to 2, so the rows must not be deleted by positions that have
  // gone stale. B and D are gone, and the star stays with C while its index changes from 2 to 1.
  dialog.pbDelete->click();
  EXPECT_EQ(stateList(), (std::vector<std::string>{"A", "C*"}));
  EXPECT_EQ(rows(dialog.listWidget), (std::vector<std::string>{"A", "C"}));

  addState(L"E");
  // E was written straight into the graph, so the dialog has to read the states again before its
  // rows are used.
  dialog.UpdateStates();
  select(dialog.listWidget, {0});
  dialog.pbMoveDown->click();
  EXPECT_EQ(stateList(), (std::vector<std::string>{"C*", "A", "E"}));
  // The selection follows the moved state, so Move Up below acts on A again without a new
  // selection.
  EXPECT_EQ(dialog.listWidget->selectedItems().first()->text(), QStringLiteral("A"));
  dialog.pbMoveUp->click();
  EXPECT_EQ(stateList(), (std::vector<std::string>{"A", "C*", "E"}));

  // Dragging the last row to the top: the list moves the row, the dialog follows.
  ASSERT_TRUE(dialog.listWidget->model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
  // Both the rows and the stored order are checked, because the list moves its row by itself and
  // the graph has to be brought in line with it. C stays active at its new index 2.
  EXPECT_EQ(rows(dialog.listWidget), (std::vector<std::string>{"E", "A", "C"}));
  EXPECT_EQ(stateList(), (std::vector<std::string>{"E", "A", "C*"}));
}

TEST_F(EditorDialogTest, CancelGivesBackTheStatesAsTheyWereWithOrWithoutUndo)
{
  for (bool recording : {true, false}) {
    // The first pass runs with undo recording and the second without, so Cancel cannot depend on
    // undo records being there.
    drawing->disableUndoRecording(!recording);
    const std::vector<std::string> before = stateList();
    {
      CVyDlgVisibilityStates dialog(document, nullptr);
      // Starting from A* and B, New is appended and becomes active. B is then activated, A
      // renamed, New at row 2 deleted and Renamed moved down, which leaves B* and Renamed. Cancel
      // has to bring back the names, the order, the active state and the number of states.
      answerNewState(QStringLiteral("New"), &Ui_CVyDlgVisibilityStateNew::radioButtonShow);
      dialog.pbNew->click();
      select(dialog.listWidget, {1});
      dialog.pbActivate->click();
      select(dialog.listWidget, {0});
      dialog.listWidget->item(0)->setText(QStringLiteral("Renamed"));
      select(dialog.listWidget, {2});
      dialog.pbDelete->click();
      select(dialog.listWidget, {0});
      dialog.pbMoveDown->click();
      // Shows that the steps did change the graph; otherwise the comparison after Cancel would
      // pass without proving anything.
      EXPECT_NE(stateList(), before);
      dialog.reject();
    }
    EXPECT_EQ(stateList(), before) << (recording ? "undo" : "no undo recorded");
  }
  // The last pass turned recording off, so it is turned on again before the session is ended in
  // TearDown.
  drawing->disableUndoRecording(false);
}

TEST_F(EditorDialogTest, CancelWithoutChangesLeavesEarlierWorkAlone)
{
  {
    // The earlier rename gets an undo record of its own. A Cancel that undid a record without
    // having made a change would take this one back, and B would return in place of Earlier.
    drawing->startUndoRecord();
    CVyDbCustBlockGraphPtr g;
    states(g, OdDb::kForWrite)->SetStateName(1, L"Earlier");
  }
  CVyDlgVisibilityStates dialog(document, nullptr);
  dialog.reject();
  EXPECT_EQ(stateList(), (std::vector<std::string>{"A*", "Earlier"}));
}

TEST_F(EditorDialogTest, TheVisibilityCommandAnswersOutsideASessionAndWithoutAnElement)
{
  // OdStaticRxObject lets the reference-counted command live on the stack.
  OdStaticRxObject<CVyQtCommandBVState> command;
  EXPECT_EQ(command.globalName(), OdString(L"_CBVISIBILITY"));
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgVisibilityStates"), QDialog::Rejected);
  // Execute returns -5002 when the dialog is cancelled and 5100 when it is accepted. The answer is
  // queued first because Execute opens the dialog itself.
  EXPECT_EQ(command.Execute(nullptr), -5002);
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgVisibilityStates"), QDialog::Accepted);
  EXPECT_EQ(command.Execute(nullptr), 5100);
  // Ends the session that SetUp started. No answer is queued for the next call, since no dialog is
  // expected.
  service()->BeforeBEDITEnded(document, true);
  // Outside a session the command base refuses and the command ends normally, opening nothing.
  EXPECT_EQ(command.Execute(nullptr), 5100) << "outside a session";
  // A customizable block with no visibility element.
  OdDbObjectId plain;
  {
    OdDbBlockTablePtr table = drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(L"Plain");
    plain = table->add(record);
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(drawing, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr g = CVyDbCustBlockGraph::createObject();
    // A point parameter is the graph's one appended node, so the block is customizable but offers
    // no visibility parameter for the dialog to work on.
    g->AppendNode(CVyCustBlockPointParameter::createObject());
    ASSERT_TRUE(storage->AppendMasterBlock(plain, g));
  }
  // The scope above has closed the table, the record and the graph before the session starts on
  // the new block. TearDown ends this session.
  service()->AfterBEDITStarted(document, plain, plain, false);
  CVyDlgVisibilityStates dialog(document, nullptr);
  EXPECT_FALSE(dialog.IsValid());
  // Said, and the command ends normally, so that a script goes on.
  EXPECT_EQ(command.Execute(nullptr), 5100);
}

// ---------------------------------------------------------------------------------------------
// Base Point Cycling

class CycleOrderTest : public EditorDialogTest
{
protected:
  std::vector<int> order()
  {
    // Called with false here and in cycling(), so position i means the same grip in both results.
    CVyIntArray ids = graph()->GetCyclingOrder(false);
    return std::vector<int>(ids.begin(), ids.end());
  }
  std::vector<bool> cycling()
  {
    CVyDbCustBlockGraphPtr g = graph();
    std::vector<bool> on;
    // The cast result is used without a null check, which relies on the cycling order holding ids
    // of grips alone.
    for (int id : g->GetCyclingOrder(false))
      on.push_back(CVyCustBlockGrip::cast(g->GetNode(id).get())->IsInsertionPointCyclingEnabled());
    return on;
  }
};

TEST_F(CycleOrderTest, TheRowsAreTheGripsInCyclingOrderWithTheirParametersNames)
{
  CVyDlgCycleOrder dialog(document, nullptr);
  ASSERT_TRUE(dialog.IsValid());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Base Point Cycling"));
  EXPECT_EQ(dialog.GetHelpId(), 1376);
  EXPECT_EQ(dialog.pbMoveDown->toolTip(),
            QStringLiteral("MMoves the selected grip down in the cycling order"));
  // The ids come from the graph, and their number is asserted before the loop uses a row number as
  // an index into them.
  const std::vector<int> ids = order();
  ASSERT_EQ(dialog.listWidget->count(), static_cast<int>(ids.size()));
  EXPECT_EQ(ids.size(), 4u);
  CVyDbCustBlockGraphPtr g = graph();
  for (int row = 0; row < dialog.listWidget->count(); ++row) {
    QListWidgetItem* item = dialog.listWidget->item(row);
    // Each item carries its element id under Qt::UserRole, so a row can be matched to its grip
    // without reading the text.
    EXPECT_EQ(item->data(Qt::UserRole).toUInt(), static_cast<unsigned>(ids[row]));
    unsigned pointIndex = 0;
    // GetParameter also writes the index of the parameter's point that the grip belongs to. Index
    // 0 gives the ending " - Base Point", any other index " - Endpoint".
    CVyCustBlockGrip::cast(g->GetNode(ids[row]).get())->GetParameter(&pointIndex);
    const QString where = pointIndex == 0 ? QStringLiteral(" - Base Point") : QStringLiteral(" - Endpoint");
    EXPECT_TRUE(item->text().endsWith(where)) << item->text().toStdString();
    EXPECT_GT(item->text().size(), where.size()) << "the parameter's names come first";
  }
  // The linear grip sits on the parameter's second point.
  for (int row = 0; row < dialog.listWidget->count(); ++row)
    if (ids[row] == linearGrip)
      EXPECT_TRUE(dialog.listWidget->item(row)->text().endsWith(QStringLiteral("Endpoint")));
}

TEST_F(CycleOrderTest, CyclingIsSwitchedForTheSelectionAndRowsMoveByButtonsAndDragging)
{
  CVyDlgCycleOrder dialog(document, nullptr);
  const std::vector<bool> start = cycling();
  EXPECT_FALSE(dialog.pbActivate->isEnabled());
  // One on and one off: both on; again: both off.
  {
    // The first two grips are put in opposite states whatever they had before. The scope closes
    // the graph before the button has to write to it.
    CVyDbCustBlockGraphPtr g = graph(OdDb::kForWrite);
    CVyIntArray ids = g->GetCyclingOrder(false);
    CVyCustBlockGrip::cast(g->GetNode(ids[0]).get())->SetInsertionPointCyclingEnabled(true);
    CVyCustBlockGrip::cast(g->GetNode(ids[1]).get())->SetInsertionPointCyclingEnabled(false);
  }
  select(dialog.listWidget, {0, 1});
  // A mixed selection is switched on as a whole. The second click finds both grips on and so
  // switches both off.
  dialog.pbActivate->click();
  EXPECT_TRUE(cycling()[0] && cycling()[1]);
  dialog.pbActivate->click();
  EXPECT_FALSE(cycling()[0] || cycling()[1]);
  // A double click toggles as the button does.
  select(dialog.listWidget, {1});
  // The signal is emitted directly, which tests the dialog's reaction without working out a mouse
  // position. Row 1 was off after the clicks above, so it is now on.
  emit dialog.listWidget->itemDoubleClicked(dialog.listWidget->item(1));
  EXPECT_TRUE(cycling()[1]);

  select(dialog.listWidget, {0});
  EXPECT_FALSE(dialog.pbMoveUp->isEnabled());
  EXPECT_TRUE(dialog.pbMoveDown->isEnabled());
  // Moving needs a single row, so two selected rows disable both buttons even though row 1 alone
  // could move either way.
  select(dialog.listWidget, {0, 1});
  EXPECT_FALSE(dialog.pbMoveUp->isEnabled());
  EXPECT_FALSE(dialog.pbMoveDown->isEnabled());

  // The last row dragged to the top stores what repeated Move Up stores.
  const std::vector<int> before = order();
  std::vector<int> expected = before;
  // Turns a, b, c, d into d, a, b, c: the last grip comes first and the others keep their order.
  std::rotate(expected.begin(), expected.end() - 1, expected.end());
  ASSERT_TRUE(dialog.listWidget->model()->moveRow(QModelIndex(), 3, QModelIndex(), 0));
  EXPECT_EQ(order(), expected);
  // Qt counts the destination before the row is taken out, so 4, one past the last row, puts row 0
  // at the end and restores the old order.
  ASSERT_TRUE(dialog.listWidget->model()->moveRow(QModelIndex(), 0, QModelIndex(), 4));
  EXPECT_EQ(order(), before);
  // Takes the last row up one place at a time, from 3 to 0. The other three each move down by one,
  // which gives the same order as the drag.
  for (int row = 3; row > 0; --row) {
    select(dialog.listWidget, {row});
    dialog.pbMoveUp->click();
  }
  EXPECT_EQ(order(), expected);
  select(dialog.listWidget, {3});
  EXPECT_FALSE(dialog.pbMoveDown->isEnabled());
  (void)start;
}

TEST_F(CycleOrderTest, CancelGivesBackTheOrderAndTheSwitchesWithOrWithoutUndo)
{
  for (bool recording : {true, false}) {
    drawing->disableUndoRecording(!recording);
    const std::vector<int> before = order();
    const std::vector<bool> switches = cycling();
    {
      CVyDlgCycleOrder dialog(document, nullptr);
      // Switches cycling for rows 0 and 2 and then moves row 2 up, so Cancel has both the grips'
      // switches and their order to give back.
      select(dialog.listWidget, {0, 2});
      dialog.pbActivate->click();
      select(dialog.listWidget, {2});
      dialog.pbMoveUp->click();
      // Makes sure that the order really changed before Cancel is tested.
      EXPECT_NE(order(), before);
      dialog.reject();
    }
    EXPECT_EQ(order(), before) << (recording ? "undo" : "no undo recorded");
    EXPECT_EQ(cycling(), switches) << (recording ? "undo" : "no undo recorded");
  }
  drawing->disableUndoRecording(false);
}

TEST_F(CycleOrderTest, WithoutAGraphTheListStaysEmptyAndTheCommandRefusesOutsideASession)
{
  // Ended before the dialog is built, so the dialog finds no session and no graph. It can still be
  // constructed, but it is not valid and its list and buttons give nothing to act on.
  service()->BeforeBEDITEnded(document, true);
  CVyDlgCycleOrder dialog(document, nullptr);
  EXPECT_FALSE(dialog.IsValid());
  EXPECT_EQ(dialog.listWidget->count(), 0);
  EXPECT_FALSE(dialog.pbActivate->isEnabled());
  EXPECT_FALSE(dialog.pbMoveUp->isEnabled());
  EXPECT_FALSE(dialog.pbMoveDown->isEnabled());
  OdStaticRxObject<CVyQtCommandBCycleOrder> command;
  // Refused by the command base, which ends the command normally.
  EXPECT_EQ(command.Execute(nullptr), 5100);
  // Starts a session again, so the same command now gets as far as the dialog, and the answer
  // queued next accepts it. TearDown ends this session.
  service()->AfterBEDITStarted(document, master, master, false);
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyDlgCycleOrder"), QDialog::Accepted);
  EXPECT_EQ(command.Execute(nullptr), 5100);
}
} // namespace
