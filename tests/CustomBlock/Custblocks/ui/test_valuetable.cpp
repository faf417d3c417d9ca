// The "Property Value Table" dialog over a lookup parameter of a drawing's graph: its grid with
// the spare and unmatched rows, typed values parsed, snapped and shown as stored, the checks and
// their messages, sorting that keeps the pinned rows at the bottom, the row and column tools, OK
// writing the shown order back, Cancel taking every edit back, the cell editors and the "Add
// Element Properties" dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <cmath>
#include <functional>
#include <memory>

#include "DbDatabase.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/ui/VyDlgLookupTable.h"
#include "Custblocks/ui/VyDlgLookupTableAddParameter.h"
#include "Custblocks/ui/VyParameterValueDelegate.h"
#include "support/custblocks/custblocktestsupport.h"
#include "cvymessagebox.h"
#include "cvyscriptedanswers.h"

// Google Test finds PrintTo through the namespace of the printed type, so the overloads must sit
// in Qt's namespace. With them a failed comparison prints readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
  *os << '[' << list.join("|").toStdString() << ']';
}
QT_END_NAMESPACE

namespace
{
using namespace noru::test::custblocks;

// The message callback is a plain function and cannot reach the fixture, so the texts go into this
// shared list. It outlives a single test, hence the clear in SetUp.
QStringList& shownMessages()
{
  static QStringList list;
  return list;
}

// Installed by SetUp in place of real message boxes. It keeps only the second argument, the
// message text, in the order the messages come.
bool recordMessage(const QString&, const QString& text)
{
  shownMessages().append(text);
  return true;
}

// Tests answer the shortcut menus and the add dialog themselves.
class TestDialog : public CVyDlgLookupTable
{
public:
  using CVyDlgLookupTable::CVyDlgLookupTable;
  // Called in place of showing a menu. It belongs to one dialog object, so a test that opens the
  // dialog again has to set it again.
  std::function<void(QMenu&)> onMenu;
  std::vector<std::pair<OdUInt32, OdUInt32>> properties;

protected:
  // The menu is never run on screen, which would wait for a user. Without a callback the call does
  // nothing, as if the menu had been closed without a choice.
  void ShowMenu(QMenu& menu, const QPoint&) override
  {
    if (onMenu)
      onMenu(menu);
  }
  // Answers as if the user had picked the prepared pairs and pressed OK. Each pair is an element
  // id and a value index, as in (height, 0).
  bool PickProperties(std::vector<std::pair<OdUInt32, OdUInt32>>& picked) override
  {
    picked = properties;
    return true;
  }
};

// Finds a menu entry by its exact text, or returns null if there is none.
QAction* entry(QMenu& menu, const char* text)
{
  for (QAction* action : menu.actions())
    if (action->text() == QLatin1String(text))
      return action;
  return nullptr;
}

// Each test starts from the same table: column 0 is the width, column 1 the flip, and the states
// are Small (5, not mirrored) and Large (10, mirrored). The grid adds the state names as column 2,
// then the spare row and the unmatched row below the states.
class ValueTableTest : public CustBlockTest
{
public:
  void SetUp() override
  {
    CVyMessageBox::SetUnattended(&recordMessage);
    shownMessages().clear();
    db = newDrawing();
    CVyDbCustBlockGraphPtr graph = residentGraph(db);
    graphId = graph->objectId();
    width = linear(graph, 10, L"Width");
    // The height is put into the graph but not into the table, so it remains free for the "Add
    // Element Properties" test.
    height = linear(graph, 4, L"Height");
    CVyCustBlockFlipParameterPtr mirror = CVyCustBlockFlipParameter::createObject();
    graph->AppendNode(mirror);
    flip = mirror->GetElementId();
    CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::createObject();
    graph->AppendNode(table);
    lookup = table->GetElementId();
    CVyCustBlockLookupActionPtr action = CVyCustBlockLookupAction::createObject();
    graph->AppendNode(action);
    action->SetName(L"Sizes");
    // Table and action are linked from both sides: the table connects to the action, and the
    // action names the table as its parameter. The dialog's name field shows this action's name,
    // "Sizes".
    table->AddConnection(action->GetElementId(), false, true);
    action->SetParameter(lookup);
    // The width's values are a list: typed widths snap to it.
    OdArray<double> list;
    list.append(5);
    list.append(10);
    list.append(15);
    CVyCustBlockParameterPtr w = CVyCustBlockParameter::cast(graph->GetNode(width).get());
    w->GetValueInfoForModify(0)->SetList(list, w);
    // The order of these two calls fixes the column numbers that SetParameterValue and the tests
    // use: width 0, flip 1.
    table->AddParameterId(width, 0);
    table->AddParameterId(flip, 0);
    for (const auto& row : {std::make_pair(L"Small", 5.0), std::make_pair(L"Large", 10.0)}) {
      table->AddState();
      // A new state goes to the end, so its index is the count less one: 0 for Small, 1 for Large.
      const unsigned s = table->GetStateCount() - 1;
      table->SetStateName(s, row.first);
      table->SetParameterValue(0, s, real(row.second));
      table->SetParameterValue(1, s, state(s == 0 ? 0 : 1));
    }
  }
  void TearDown() override
  {
    // The dialog goes first, while messages are still recorded and the drawing it edits still
    // exists; only then is the message callback removed.
    dialog.reset();
    CVyMessageBox::SetUnattended(nullptr);
  }

  // Appends a linear parameter from the origin to (length, 0, 0) and returns its element id. The
  // defined, current and updated positions get the same points, so the parameter starts out
  // unchanged.
  int linear(CVyDbCustBlockGraph* graph, double length, const OdString& name)
  {
    CVyCustBlockLinearParameterPtr p = CVyCustBlockLinearParameter::createObject();
    graph->AppendNode(p);
    for (unsigned i = 0; i < 2; ++i) {
      const OdGePoint3d at(i * length, 0, 0);
      p->SetDefinedPosition(i, at);
      p->SetCurrentPosition(i, at);
      p->SetUpdatedPosition(i, at);
    }
    p->GetValueInfoForModify(0)->SetName(name, p);
    return p->GetElementId();
  }
  // A stored number. stored() prints any type other than 5010 as a double, so this type and the
  // one in state() must stay different.
  static OdResBufPtr real(double v)
  {
    OdResBufPtr rb = OdResBuf::newRb(5001);
    rb->setDouble(v);
    return rb;
  }
  // A stored flip state, held as an index: 0 reads "Not Mirrored", 1 "Mirrored", and -1 stands for
  // a text that matches no state.
  static OdResBufPtr state(int index)
  {
    OdResBufPtr rb = OdResBuf::newRb(5010);
    rb->setInt32(index);
    return rb;
  }

  // Opens the dialog and lets its queued spare-row check run.
  TestDialog& open(bool undoOnCancel = true)
  {
    OdDbObjectIdArray none;
    // The new dialog is built before the assignment destroys the previous one. Tests therefore
    // finish a dialog with accept or reject, or drop it through stored(), before they open the
    // next.
    dialog = std::make_unique<TestDialog>(nullptr, graphId, none, OdUInt32(lookup), nullptr, undoOnCancel);
    QApplication::processEvents();
    return *dialog;
  }
  QTableWidget& grid() { return *dialog->Table(); }
  QString text(int row, int column)
  {
    QTableWidgetItem* cell = grid().item(row, column);
    return cell ? cell->text() : QStringLiteral("<none>");
  }
  // Types into a cell as an edit would: the item change is signalled at once, and the event loop
  // then runs what the dialog queued, such as adding the next spare row. Row and column are
  // logical indexes, which stay the same when sections are moved.
  void type(int row, int column, const QString& value)
  {
    grid().item(row, column)->setText(value);
    QApplication::processEvents();
  }
  // The rows' texts of a column in the order the grid shows them.
  QStringList shown(int column)
  {
    QStringList texts;
    // Sorting and dragging move header sections and leave the items where they are, so each visual
    // position is mapped to its logical row first.
    for (int v = 0; v < grid().rowCount(); ++v)
      texts << text(grid().verticalHeader()->logicalIndex(v), column);
    return texts;
  }
  // The stored table once the dialog is gone: "name:width:flip" per state, then the unmatched.
  QStringList stored()
  {
    // Dropping the dialog first means the result is read from the drawing's graph and not from the
    // grid. Accept or reject has to come before this call if the test wants its effect.
    dialog.reset();
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject().get());
    CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::cast(graph->GetNode(lookup).get());
    QStringList rows;
    for (unsigned s = 0; s < table->GetStateCount(); ++s) {
      QString row = QString::fromStdWString(table->GetStateName(s).c_str());
      for (unsigned c = 0; c < table->GetParameterCount(); ++c) {
        OdResBufPtr v = table->GetParameterValue(c, s);
        // A missing value prints as "-", a flip as its index and anything else as a number, so
        // Small starts as "Small:5:0".
        row += QLatin1Char(':') + (v.isNull()             ? QStringLiteral("-")
                                   : v->restype() == 5010 ? QString::number(v->getInt32())
                                                          : QString::number(v->getDouble()));
      }
      rows << row;
    }
    // One closing line follows the states, so the list is one longer than the state count: two
    // states give three entries.
    rows << QStringLiteral("columns %1 unmatched %2")
              .arg(table->GetParameterCount())
              .arg(QString::fromStdWString(table->GetUnmatchedStateName().c_str()));
    return rows;
  }
  // Selects every cell of the given logical rows, since the row tools work on whole rows. An empty
  // list just clears the selection.
  void selectRows(std::initializer_list<int> rows)
  {
    grid().clearSelection();
    for (int r : rows)
      for (int c = 0; c < grid().columnCount(); ++c)
        grid().item(r, c)->setSelected(true);
  }

  OdDbDatabasePtr db;
  OdDbObjectId graphId;
  int width = 0;
  int height = 0;
  int flip = 0;
  int lookup = 0;
  std::unique_ptr<TestDialog> dialog;
};

TEST_F(ValueTableTest, TheGridShowsTheTableAndKeepsOneSpareRowAboveTheUnmatchedRow)
{
  open();
  ASSERT_EQ(grid().columnCount(), 3);
  EXPECT_EQ(grid().horizontalHeaderItem(0)->text(), QStringLiteral("Width"));
  EXPECT_TRUE(grid().horizontalHeaderItem(2)->text().endsWith(QStringLiteral(" states")));
  EXPECT_EQ(dialog->Form().lineEdit->text(), QStringLiteral("Sizes"));
  // Small, Large, the spare row, the unmatched row.
  ASSERT_EQ(grid().rowCount(), 4);
  EXPECT_EQ(shown(0), (QStringList{"5", "10", "", ""}));
  EXPECT_EQ(shown(1), (QStringList{"Not Mirrored", "Mirrored", "", ""}));
  EXPECT_EQ(text(3, 2), QStringLiteral("Unmatched"));
  EXPECT_TRUE(dialog->HasEmptyRow());
  EXPECT_FALSE(grid().item(3, 0)->flags() & Qt::ItemIsEditable) << "the unmatched row holds no values";

  // Typing a name into the spare row makes it a state and brings a new spare row.
  type(2, 2, QStringLiteral("  Medium  "));
  EXPECT_EQ(text(2, 2), QStringLiteral("Medium")) << "blanks at the ends are dropped";
  ASSERT_EQ(grid().rowCount(), 5);
  EXPECT_TRUE(dialog->HasEmptyRow());
  // Small, Large, Medium and the new spare row: the spare row is itself a state of the edited
  // table, while the unmatched row is not counted.
  EXPECT_EQ(dialog->GetParameter()->GetStateCount(), 4u);
  type(3, 0, QStringLiteral("15"));
  EXPECT_EQ(grid().rowCount(), 6) << "a value typed into the spare row also makes a state";
}

TEST_F(ValueTableTest, TypedValuesAreParsedSnappedAndShownAsStored)
{
  // Each case gives the typed text, the text the cell then shows, the first line of stored() after
  // OK, and the message expected, null for none. For the snaps, 7 is 2 away from 5 and 3 from 10;
  // 13.2 is 1.8 away from 15 and 3.2 from 10.
  const struct
  {
    int column;
    const char* typed;
    const char* shows;
    const char* stored;
    const char* message;
  } rows[] = {
    {0, "7", "5", "Small:5:0", nullptr}, // snapped to the closest list value
    {0, "13.2", "15", "Small:15:0", nullptr},
    {0, "abc", "5", "Small:5:0", "Invalid value."}, // the stored value comes back
    {0, "", "", "Small:-:0", nullptr},              // an empty cell removes the value
    {1, "Mirrored", "Mirrored", "Small:5:1", nullptr},
    {1, "Sideways", "", "Small:5:-1", nullptr}, // no such state: index -1, shown empty
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    shownMessages().clear();
    open();
    type(0, row.column, QString::fromLatin1(row.typed));
    EXPECT_EQ(text(0, row.column), QString::fromLatin1(row.shows));
    EXPECT_EQ(shownMessages(), row.message ? QStringList{QString::fromLatin1(row.message)} : QStringList());
    dialog->accept();
    // stored() drops the dialog, so the open() that follows reads what OK wrote into the graph.
    EXPECT_EQ(stored().first(), QString::fromLatin1(row.stored));
    // The next case starts from the first table again.
    open();
    // OK has made the case's edit permanent, so Small's two values are typed back and accepted.
    // Otherwise a case such as the emptied width would leak into the next one.
    type(0, 0, QStringLiteral("5"));
    type(0, 1, QStringLiteral("Not Mirrored"));
    dialog->accept();
  }
  EXPECT_EQ(stored().first(), QStringLiteral("Small:5:0"));
}

TEST_F(ValueTableTest, CheckFindsEmptyCellsDuplicatedNamesAndDuplicatedValues)
{
  // Messages count rows and columns from 1 while type() counts from 0, so clearing cell (1, 0)
  // reports row 2, column 1. Names are compared without regard to case, as "SMALL" against "Small"
  // shows. The untouched table passes although its spare row is empty.
  const struct
  {
    std::function<void(ValueTableTest&)> change;
    const char* message;
  } rows[] = {
    {[](ValueTableTest&) {}, "No error found."},
    {[](ValueTableTest& t) { t.type(1, 0, ""); }, "Row = 2, column = 1: Empty cell found."},
    {[](ValueTableTest& t) { t.type(3, 2, ""); }, "Row = 4, column = 3: Empty cell found."},
    {[](ValueTableTest& t) { t.type(1, 2, "SMALL"); }, "Row = 2, column = 3: Name is duplicated."},
    {[](ValueTableTest& t) {
       t.type(1, 0, "5");
       t.type(1, 1, t.text(0, 1));
     },
     "Row = 2: Values are duplicated with row 1."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.message);
    open();
    row.change(*this);
    QString message;
    // Check returns true for the first case alone and fills in the message either way.
    EXPECT_EQ(dialog->Check(message), QString::fromLatin1(row.message) == QStringLiteral("No error found."));
    EXPECT_EQ(message, QString::fromLatin1(row.message));
    // Cancel takes the change back, so the next case starts again from Small and Large.
    dialog->reject();
  }
}

TEST_F(ValueTableTest, SortingKeepsTheSpareAndUnmatchedRowsAtTheBottomAndOkStoresTheOrder)
{
  open();
  type(2, 2, QStringLiteral("Empty"));
  type(3, 2, QStringLiteral("Huge"));
  type(3, 0, QStringLiteral("15"));
  ASSERT_EQ(grid().rowCount(), 6);
  // Widths: Small 5, Large 10, Empty (none), Huge 15, spare, unmatched.
  dialog->OnSortIndicatorChanged(0, Qt::DescendingOrder);
  // Widths sort as numbers: as text, "5" would come before "15" and "10" here. A state without a
  // width goes after those that have one.
  EXPECT_EQ(shown(2), (QStringList{"Huge", "Large", "Small", "Empty", "", "Unmatched"}));
  EXPECT_TRUE(grid().horizontalHeader()->isSortIndicatorShown());
  dialog->OnSortIndicatorChanged(0, Qt::AscendingOrder);
  // The order of the widths turns round, but Empty still comes last among the states: a missing
  // value does not count as the smallest.
  EXPECT_EQ(shown(2), (QStringList{"Small", "Large", "Huge", "Empty", "", "Unmatched"}));
  dialog->OnSortIndicatorChanged(2, Qt::AscendingOrder);
  EXPECT_EQ(shown(2), (QStringList{"Empty", "Huge", "Large", "Small", "", "Unmatched"}));
  EXPECT_EQ(dialog->GetParameter()->GetStateName(0), OdString(L"Small")) << "sorting alone stores nothing";

  // A moved row hides the indicator; OK then stores the shown order and drops the spare row.
  QHeaderView* rows = grid().verticalHeader();
  // The sort by name left Small fourth, so moving it to the top gives Small, Empty, Huge, Large,
  // the order OK has to store.
  rows->moveSection(rows->visualIndex(0), 0);
  EXPECT_FALSE(grid().horizontalHeader()->isSortIndicatorShown());
  // Rows 2 and 3 are still Empty and Huge, wherever they are shown. Filling their gaps lets the
  // check pass, and no pair repeats: 5 and 10 and 15 not mirrored, 10 mirrored.
  type(2, 0, QStringLiteral("10"));
  type(2, 1, QStringLiteral("Not Mirrored"));
  type(3, 1, QStringLiteral("Not Mirrored"));
  QString message;
  ASSERT_TRUE(dialog->Check(message)) << message.toStdString();
  dialog->accept();
  const QStringList table = stored();
  // Four states and the closing line; a spare row stored by mistake would make six.
  ASSERT_EQ(table.size(), 5) << table.join('\n').toStdString();
  EXPECT_TRUE(table[0].startsWith("Small:")) << table.join('\n').toStdString();
  EXPECT_TRUE(table[1].startsWith("Empty:10")) << table.join('\n').toStdString();
  EXPECT_TRUE(table[2].startsWith("Huge:15")) << table.join('\n').toStdString();
  EXPECT_TRUE(table[3].startsWith("Large:10")) << table.join('\n').toStdString();
}

TEST_F(ValueTableTest, OkStoresTheColumnOrderAndDropsStatesLeftEmpty)
{
  open();
  // A named state without values, and one cleared completely, which OK drops.
  type(2, 2, QStringLiteral("Named"));
  type(1, 0, QString());
  type(1, 1, QString());
  type(1, 2, QString());
  // Moves the flip column in front of the width by dragging its header section; the logical column
  // numbers do not change.
  grid().horizontalHeader()->moveSection(1, 0);
  // Earlier messages and scripted answers are cleared, so the count below covers only the question
  // asked by accept, and that question gets its default answer.
  shownMessages().clear();
  CVyScriptedAnswers::Clear();
  // The check fails (Named has empty cells): the question's default is No, so it stays open.
  dialog->accept();
  ASSERT_EQ(shownMessages().size(), 1);
  EXPECT_TRUE(shownMessages().first().endsWith(QStringLiteral("Close dialog anyway?")));
  EXPECT_TRUE(dialog->isVisible() || dialog->result() == 0);
  // The answer must be queued before accept asks. This time the question is answered with Yes and
  // the dialog closes despite the empty cells.
  CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, QMessageBox::Yes);
  dialog->accept();
  EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
  const QStringList table = stored();
  // Small, Named and the closing line. Large lost both its values and its name and is dropped,
  // while a name alone is enough to keep Named.
  ASSERT_EQ(table.size(), 3) << table.join('\n').toStdString();
  EXPECT_EQ(table[0], QStringLiteral("Small:0:5")) << "the flip column comes first now";
  EXPECT_EQ(table[1], QStringLiteral("Named:-:-"));
}

TEST_F(ValueTableTest, CancelTakesEveryEditBackWithOrWithoutTheDrawingsUndo)
{
  for (bool undoOff : {false, true}) {
    SCOPED_TRACE(undoOff ? "undo recording off" : "undo recording on");
    // Starts with an empty undo history, so the redo found after Cancel can only come from this
    // round.
    db->clearUndo();
    db->disableUndoRecording(undoOff);
    // Opens the dialog and drops it without an edit, to take the table as it stands before the
    // changes.
    const QStringList before = [this] {
      open();
      return stored();
    }();
    open();
    type(0, 0, QStringLiteral("15"));
    type(0, 2, QStringLiteral("Renamed"));
    // Row 3 is the unmatched row here, as no state has been added, so this renames the unmatched
    // state. stored() shows that name in its closing line.
    type(3, 2, QStringLiteral("Other"));
    dialog->Form().checkBox->setChecked(true);
    dialog->Form().lineEdit->setText(QStringLiteral("Changed"));
    selectRows({});
    // Every cell of column 1 is selected, pinned rows included, so OnDelete takes the selection as
    // the whole flip column and three columns become two.
    for (int r = 0; r < grid().rowCount(); ++r)
      grid().item(r, 1)->setSelected(true);
    dialog->OnDelete();
    ASSERT_EQ(grid().columnCount(), 2);
    dialog->reject();
    EXPECT_EQ(db->hasRedo(), !undoOff) << "taken back through the drawing's undo where it records one";
    EXPECT_EQ(stored(), before);
    // stored() covers neither the read-only flag set through the check box nor the action's name
    // set through the line edit, so both are read from the graph.
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject().get());
    CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::cast(graph->GetNode(lookup).get());
    EXPECT_FALSE(table->IsReadOnly());
    CVyCustBlockElementPtr action = graph->GetNode(table->GetConnectedActions().first());
    EXPECT_EQ(action->GetName(), OdString(L"Sizes"));
  }
}

TEST_F(ValueTableTest, WholeRowsAndColumnsAreDeletedButNeverThePinnedOnes)
{
  open();
  type(2, 2, QStringLiteral("Third"));
  ASSERT_EQ(grid().rowCount(), 5);
  QList<int> rows;
  // Row 0 could be deleted on its own, but a single pinned row in the selection rules out the
  // whole selection.
  selectRows({0, 3});
  EXPECT_FALSE(dialog->GetSelectedRowOrColumn(&rows, nullptr)) << "the spare row is pinned";
  EXPECT_FALSE(dialog->Form().pbDelete->isEnabled());
  selectRows({4});
  EXPECT_FALSE(dialog->GetSelectedRowOrColumn(&rows, nullptr)) << "the unmatched row is pinned";
  // The Delete key on pinned rows clears their cells instead.
  selectRows({3});
  dialog->OnDeleteKey();
  EXPECT_EQ(grid().rowCount(), 5);
  selectRows({2, 0});
  ASSERT_TRUE(dialog->GetSelectedRowOrColumn(&rows, nullptr));
  // With the higher row first, removing row 2 leaves index 0 still pointing at Small.
  EXPECT_EQ(rows, (QList<int>{2, 0}));
  EXPECT_TRUE(dialog->Form().pbDelete->isEnabled());
  dialog->OnDelete();
  EXPECT_EQ(shown(2), (QStringList{"Large", "", "Unmatched"}));
  EXPECT_EQ(dialog->GetParameter()->GetStateName(0), OdString(L"Large"));

  // The state-name column is never deleted; a property column is.
  QList<int> columns;
  grid().clearSelection();
  grid().selectColumn(2);
  // Passing null for the rows asks about columns only; the earlier calls did the opposite.
  EXPECT_FALSE(dialog->GetSelectedRowOrColumn(nullptr, &columns));
  grid().clearSelection();
  grid().selectColumn(0);
  ASSERT_TRUE(dialog->GetSelectedRowOrColumn(nullptr, &columns));
  dialog->OnDelete();
  EXPECT_EQ(grid().columnCount(), 2);
  EXPECT_EQ(dialog->GetParameter()->GetParameterCount(), 1u);
}

TEST_F(ValueTableTest, PinnedRowsAndTheStateColumnSnapBackAndTheRowMenuInsertsInPlace)
{
  open();
  QHeaderView* rows = grid().verticalHeader();
  QHeaderView* columns = grid().horizontalHeader();
  // moveSection takes visual positions and visualIndex a logical row. They agree here because each
  // refused move is undone before the next one is tried.
  rows->moveSection(3, 0);
  EXPECT_EQ(rows->visualIndex(3), 3) << "the unmatched row stays last";
  rows->moveSection(0, 3);
  EXPECT_EQ(rows->visualIndex(0), 0) << "no row goes below the unmatched row";
  rows->moveSection(2, 0);
  EXPECT_EQ(rows->visualIndex(2), 2) << "the spare row stays above it";
  columns->moveSection(2, 0);
  EXPECT_EQ(columns->visualIndex(2), 2) << "the state names stay at the right";

  // The row menu on Large: "Move down" is off right above the spare row; "Insert row" puts a new
  // state in its place.
  bool downEnabled = true;
  // Runs inside the context menu call below, the only time ContextRow names the clicked row;
  // afterwards it is -1 again. Triggering the entry inserts the row before the call returns.
  dialog->onMenu = [&](QMenu& menu) {
    downEnabled = entry(menu, "Move down")->isEnabled();
    EXPECT_TRUE(entry(menu, "Move up")->isEnabled());
    EXPECT_EQ(dialog->ContextRow(), 1);
    entry(menu, "Insert row")->trigger();
  };
  grid().clearSelection();
  // A point halfway down Large's header section, so the handler finds row 1 from the position.
  const QPoint onLarge(2, rows->sectionViewportPosition(1) + rows->sectionSize(1) / 2);
  dialog->OnVerticalHeaderContextMenu(onLarge);
  EXPECT_FALSE(downEnabled);
  EXPECT_EQ(dialog->ContextRow(), -1);
  ASSERT_EQ(grid().rowCount(), 5);
  EXPECT_EQ(shown(2), (QStringList{"Small", "", "Large", "", "Unmatched"}));
  // Inserting adds the state at the end and moves only its header section, so the new row is
  // logical row 3 although it is shown second. The old spare row keeps index 2.
  type(3, 2, QStringLiteral("Between")); // the inserted row is the newest state
  type(3, 0, QStringLiteral("15"));
  type(3, 1, QStringLiteral("Mirrored"));
  dialog->accept();
  const QStringList table = stored();
  ASSERT_GE(table.size(), 3);
  // OK writes the shown order, so the state added last is stored between Small and Large.
  EXPECT_TRUE(table[1].startsWith(QStringLiteral("Between:15"))) << table.join('\n').toStdString();

  // The column menu on the state names offers no "Delete Column".
  open();
  bool deleteEnabled = true;
  dialog->onMenu = [&](QMenu& menu) { deleteEnabled = entry(menu, "Delete Column")->isEnabled(); };
  dialog->OnHorizontalHeaderContextMenu(QPoint(grid().horizontalHeader()->sectionViewportPosition(2) + 3, 3));
  EXPECT_FALSE(deleteEnabled);
}

TEST_F(ValueTableTest, CellEditorsOfferStatesAndListValuesAndALineEditOtherwise)
{
  open();
  CVyParameterValueDelegate* delegate = qobject_cast<CVyParameterValueDelegate*>(grid().itemDelegate());
  ASSERT_NE(delegate, nullptr);
  // Owns the editors created below and deletes them when the test ends.
  QWidget parent;
  QStyleOptionViewItem option;
  // Does what the view does when an edit starts: it creates the editor and then loads the cell's
  // value into it.
  auto editorOf = [&](int row, int column) {
    QWidget* editor = delegate->createEditor(&parent, option, grid().model()->index(row, column));
    if (editor)
      delegate->setEditorData(editor, grid().model()->index(row, column));
    return editor;
  };
  auto* widths = qobject_cast<QComboBox*>(editorOf(1, 0));
  ASSERT_NE(widths, nullptr);
  // The three list values 5, 10 and 15, with Large's own 10 picked.
  EXPECT_EQ(widths->count(), 3);
  EXPECT_EQ(widths->currentText(), QStringLiteral("10"));
  auto* mirror = qobject_cast<QComboBox*>(editorOf(1, 1));
  ASSERT_NE(mirror, nullptr);
  EXPECT_EQ(mirror->count(), 2);
  EXPECT_EQ(mirror->currentIndex(), 1);
  EXPECT_NE(qobject_cast<QLineEdit*>(editorOf(1, 2)), nullptr) << "state names are typed";
  EXPECT_NE(qobject_cast<QLineEdit*>(editorOf(3, 2)), nullptr) << "so is the unmatched name";

  // A pick in the view's own editor commits at once: the cell takes the list value's text.
  const QModelIndex cell = grid().model()->index(1, 0);
  grid().setCurrentIndex(cell);
  grid().edit(cell);
  auto* open = qobject_cast<QComboBox*>(grid().indexWidget(cell));
  ASSERT_NE(open, nullptr);
  open->setCurrentIndex(2);
  // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
  // the test emits it to stand for the pick.
  emit open->activated(2);
  QApplication::processEvents();
  EXPECT_EQ(text(1, 0), QStringLiteral("15"));
  EXPECT_EQ(grid().indexWidget(cell), nullptr) << "the editor is closed";
  EXPECT_EQ(dialog->GetParameter()->GetParameterValue(0, 1)->getDouble(), 15.0);
}

TEST_F(ValueTableTest, AnglesAreTypedAndShownInDegreesAndSnapToTheirList)
{
  {
    // The parameter is added in its own scope, so the graph opened for writing is released before
    // the dialog opens it.
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite).get());
    CVyCustBlockRotationParameterPtr turn = CVyCustBlockRotationParameter::createObject();
    graph->AppendNode(turn);
    const OdGePoint3d points[3] = {OdGePoint3d(0, 0, 0), OdGePoint3d(5, 0, 0), OdGePoint3d(5, 0, 0)};
    for (unsigned i = 0; i < 3; ++i) {
      turn->SetDefinedPosition(i, points[i]);
      turn->SetCurrentPosition(i, points[i]);
      turn->SetUpdatedPosition(i, points[i]);
    }
    OdArray<double> quarters;
    // The list is in radians: 0, 90, 180 and 270 degrees.
    for (int q = 0; q < 4; ++q)
      quarters.append(q * M_PI / 2);
    turn->GetValueInfoForModify(0)->SetList(quarters, turn);
    CVyCustBlockLookupParameterPtr table = CVyCustBlockLookupParameter::cast(graph->GetNode(lookup).get());
    // The new column gets index 2, after the width and the flip, and pushes the state names to
    // column 3. The states stored earlier have no angle yet.
    ASSERT_TRUE(table->AddParameterId(turn->GetElementId(), 0));
  }
  open();
  ASSERT_EQ(grid().columnCount(), 4);
  // 100 degrees is 10 away from 90 and 80 from 180, so the cell shows 90 and the table stores half
  // of pi.
  type(0, 2, QStringLiteral("100"));
  EXPECT_EQ(text(0, 2), QStringLiteral("90"));
  EXPECT_NEAR(dialog->GetParameter()->GetParameterValue(2, 0)->getDouble(), M_PI / 2, 1e-12);
  // The list offers the same texts, the stored one picked.
  CVyParameterValueDelegate* delegate = qobject_cast<CVyParameterValueDelegate*>(grid().itemDelegate());
  QWidget parent;
  // Declared after its parent and therefore destroyed first; the editor then leaves the parent's
  // list of children and is not deleted twice.
  std::unique_ptr<QWidget> editor(
    delegate->createEditor(&parent, QStyleOptionViewItem(), grid().model()->index(0, 2)));
  delegate->setEditorData(editor.get(), grid().model()->index(0, 2));
  auto* list = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentText(), QStringLiteral("90"));
  dialog->reject();
}

TEST_F(ValueTableTest, TheDialogReopensWithItsLastSize)
{
  open().show();
  dialog->resize(700, 420);
  QApplication::processEvents();
  dialog->reject();
  // The size has to outlive the dialog object: the new dialog below already has it before it is
  // shown.
  dialog.reset();
  open();
  EXPECT_EQ(dialog->size(), QSize(700, 420));
  dialog->reject();
}

TEST_F(ValueTableTest, AddElementPropertiesOffersWhatTheTableCanStillTake)
{
  {
    // A second table that reads this one is never offered; another one is.
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite).get());
    CVyCustBlockLookupParameterPtr reader = CVyCustBlockLookupParameter::createObject();
    graph->AppendNode(reader);
    // The reader takes its value from the edited table, so letting the edited table read the
    // reader would close a circle.
    reader->AddParameterId(lookup, 0);
    CVyCustBlockLookupParameterPtr free = CVyCustBlockLookupParameter::createObject();
    graph->AppendNode(free);
    // A position offers its X and Y, never the position itself.
    CVyCustBlockPointParameterPtr corner = CVyCustBlockPointParameter::createObject();
    graph->AppendNode(corner);
    corner->GetValueInfoForModify(0)->SetName(L"Corner", corner);
  }
  open();
  CVyDlgLookupTableAddParameter add(dialog->GetParameter(), dialog.get());
  QTableWidget* list = add.Table();
  // The height and the two coordinates of the corner; the free table is left out until the other
  // radio button is chosen.
  ASSERT_EQ(list->rowCount(), 3) << "the width and the flip are columns already";
  EXPECT_EQ(list->item(0, 0)->text(), QStringLiteral("Height"));
  EXPECT_EQ(list->item(0, 1)->text(), QStringLiteral("Linear"));
  EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("Corner X"));
  EXPECT_EQ(list->item(2, 0)->text(), QStringLiteral("Corner Y"));
  EXPECT_EQ(list->item(2, 1)->text(), QStringLiteral("Point"));
  QPushButton* ok = add.Form().buttonBox->button(QDialogButtonBox::Ok);
  EXPECT_FALSE(ok->isEnabled());
  list->selectRow(0);
  EXPECT_TRUE(ok->isEnabled());
  add.Form().radioButtonShow->setChecked(true);
  EXPECT_EQ(list->rowCount(), 1) << "only the table that does not read this one";
  EXPECT_TRUE(list->selectedItems().isEmpty());
  // Going back fills the list again, so the height is once more the first row.
  add.Form().radioButtonHide->setChecked(true);
  list->selectRow(0);
  add.accept();
  ASSERT_EQ(add.GetSelectedParameters().size(), 1u) << "both cells of a row give the pair once";
  EXPECT_EQ(add.GetSelectedParameters()[0], std::make_pair(OdUInt32(height), OdUInt32(0)));

  // The table takes the picked property as a new column before the state names.
  dialog->properties = add.GetSelectedParameters();
  dialog->properties.emplace_back(OdUInt32(width), 0); // already there: skipped
  dialog->OnAddParameter();
  ASSERT_EQ(grid().columnCount(), 4);
  EXPECT_EQ(grid().horizontalHeaderItem(2)->text(), QStringLiteral("Height"));
  type(0, 2, QStringLiteral("6"));
  // The height has no value list, so the typed 6 is kept as it is.
  EXPECT_EQ(text(0, 2), QStringLiteral("6"));
  EXPECT_FALSE(grid().item(grid().rowCount() - 1, 2)->flags() & Qt::ItemIsEditable);
}
} // namespace
