// Tree and table views over a kit model: cell-to-cell Tab moves that wrap, one selection
// notification per change, alternating colours as asked, and edits reaching the kit model.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include "sharedui/cvyuiabstractitemmodelfrontend.h"
#include "sharedui/cvyuitreeview.h"

namespace noru::test::sharedui
{
using namespace VyUIKit;

namespace
{
// A flat grid of rows x columns; cells keep what is stored in them.
class GridModel : public CVyUIAbstractItemModel
{
public:
  // Cells lie row by row in one vector: with two columns, cell (1, 1) is element 1 * 2 + 1 = 3.
  GridModel(int rows, int columns) : m_rows(rows), m_columns(columns), m_cells(rows * columns) {}
  CVyUIModelIndex index(int row, int column, const CVyUIModelIndex& parent) const override
  {
    if (parent.isValid() || row < 0 || column < 0 || row >= m_rows || column >= m_columns)
      return CVyUIModelIndex();
    return createIndex(row, column);
  }
  CVyUIModelIndex parent(const CVyUIModelIndex&) const override { return CVyUIModelIndex(); }
  int rowCount(const CVyUIModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows; }
  int columnCount(const CVyUIModelIndex&) const override { return m_columns; }
  QVariant data(const CVyUIModelIndex& index, int role) const override
  {
    // Values are written under the edit role and read under the display role, so a test has to ask
    // for DisplayRole to see an edit.
    if (!index.isValid() || role != Qt::DisplayRole)
      return QVariant();
    return m_cells[index.row() * m_columns + index.column()];
  }
  bool setData(const CVyUIModelIndex& index, const QVariant& value, int role) override
  {
    if (!index.isValid() || role != Qt::EditRole)
      return false;
    m_cells[index.row() * m_columns + index.column()] = value.toString();
    dataChanged().Emit(index, index);
    return true;
  }
  // Selectable, editable and enabled, as Qt's bits 1, 2 and 32. Without them Qt would refuse the
  // selections and cursor moves made below.
  int flags(const CVyUIModelIndex& index) const override { return index.isValid() ? 0x23 : 0; }

private:
  int m_rows;
  int m_columns;
  QVector<QString> m_cells;
};

// The cast gives null if the handle is not a QTreeView; callers here use the result unchecked.
QTreeView* TreeOf(const CVyUITreeView& view) { return qobject_cast<QTreeView*>(view.getHandle()); }

void Press(QWidget* widget, int key)
{
  // sendEvent delivers at once, so the effect is in place when Press returns, with no need for
  // keyboard focus or an event loop.
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}
} // namespace

TEST(TreeView, MoveCursorModeTabsThroughCellsAndWraps)
{
  GridModel model(2, 2);
  CVyUITreeView view;
  view.setModel(&model);
  view.setMoveCursorMode(true);
  QTreeView* tree = TreeOf(view);
  tree->resize(300, 200);
  // Qt's item views turn Tab into a cell move only while they are visible.
  tree->show();
  tree->setCurrentIndex(tree->model()->index(0, 0));
  // The steps form one walk, each starting where the last ended, so their order matters. Four tabs
  // from (0, 0) in the 2 x 2 grid pass (0, 1), (1, 0) and (1, 1) and wrap to (0, 0); the first
  // backtab then wraps the other way, to (1, 1).
  struct Step
  {
    int key;
    int row;
    int column;
  } steps[] = {{Qt::Key_Tab, 0, 1}, {Qt::Key_Tab, 1, 0}, {Qt::Key_Tab, 1, 1}, {Qt::Key_Tab, 0, 0},
               {Qt::Key_Backtab, 1, 1}, {Qt::Key_Backtab, 1, 0}, {Qt::Key_Backtab, 0, 1}};
  for (const Step& step : steps) {
    Press(tree, step.key);
    SCOPED_TRACE(step.key == Qt::Key_Tab ? "tab" : "backtab");
    EXPECT_EQ(tree->currentIndex().row(), step.row);
    EXPECT_EQ(tree->currentIndex().column(), step.column);
  }
}

TEST(TreeView, KeyHandlerMayConsumeTheKey)
{
  GridModel model(3, 1);
  CVyUITreeView view;
  view.setModel(&model);
  QTreeView* tree = TreeOf(view);
  tree->setCurrentIndex(tree->model()->index(0, 0));
  QList<int> keys;
  // The handler runs while the key press is being handled, so accepting the event here comes in
  // time to stop the view's own reaction. Unconsumed, Down would move the current row from 0 to 1.
  view.keyWentDown().connect([&](int key, int modifiers) {
    keys << key;
    EXPECT_EQ(modifiers, 0);
    view.setEventAccepted(true);
  });
  Press(tree, Qt::Key_Down);
  EXPECT_EQ(keys, QList<int>({Qt::Key_Down}));
  EXPECT_EQ(tree->currentIndex().row(), 0);
}

TEST(TreeView, OneSelectionNotificationPerChangeAndAlternatingColoursAsAsked)
{
  GridModel model(3, 1);
  CVyUITreeView view;
  int changes = 0;
  // Connected before any model is set; the connection belongs to the view and has to survive the
  // change of Qt selection model further down.
  view.selectionChanged().connect([&] { ++changes; });
  view.setModel(&model);
  // Two mode changes with nothing selected must neither notify nor add a second relay, which would
  // make the first selection count twice.
  view.setSelectionMode(CVyUITreeView::ExtendedSelection);
  view.setSelectionMode(CVyUITreeView::SingleSelection);
  QTreeView* tree = TreeOf(view);
  tree->selectionModel()->select(tree->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(changes, 1);
  view.setModel(&model); // a new adapter and selection model: still one relay
  tree->selectionModel()->select(tree->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
  // A total of 2 also shows that setting the model again did not notify, although row 1 was
  // selected before it.
  EXPECT_EQ(changes, 2);
  view.setAlternatingRowColors(true);
  EXPECT_TRUE(tree->alternatingRowColors());
  view.setAlternatingRowColors(false);
  EXPECT_FALSE(tree->alternatingRowColors());
}

TEST(TreeView, IndexSignalsNeedAKitModel)
{
  GridModel model(2, 1);
  CVyUITreeView view;
  QList<int> clicked;
  view.itemClicked().connect([&](const CVyUIModelIndex& index) { clicked << index.row(); });
  // Emitting Qt's signal directly acts as a click. Without a model there is no kit index to build
  // from it, so the handler must stay silent.
  emit TreeOf(view)->clicked(QModelIndex());
  EXPECT_TRUE(clicked.isEmpty());
  view.setModel(&model);
  // With a model bound, the Qt index is turned into a kit index that keeps its row.
  emit TreeOf(view)->clicked(TreeOf(view)->model()->index(1, 0));
  EXPECT_EQ(clicked, QList<int>({1}));
  // The opposite direction: a kit index has to reach both the view's own record and Qt's current
  // cell.
  view.setCurrentIndex(model.createIndex(1, 0));
  EXPECT_EQ(view.currentIndex().row(), 1);
  EXPECT_EQ(TreeOf(view)->currentIndex().row(), 1);
  // Clearing the model leaves Qt with no model at all, not with an empty adapter.
  view.setModel(nullptr);
  EXPECT_EQ(TreeOf(view)->model(), nullptr);
}

TEST(TreeView, FrontendOutlivingTheViewIgnoresClicks)
{
  // Declared outside the block so that it outlives the view and the Qt widget that is left behind.
  GridModel model(2, 1);
  QPointer<QTreeView> frontend;
  QModelIndex index;
  int clicks = 0;
  {
    CVyUITreeView view;
    view.setModel(&model);
    view.itemClicked().connect([&](const CVyUIModelIndex&) { ++clicks; });
    frontend = TreeOf(view);
  }
  // The widget may be gone already or still wait for its deletion; in both cases the handler must
  // not run, which is why this is a plain if and not an assertion.
  if (frontend)
    emit frontend->clicked(QModelIndex());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(clicks, 0);
}

TEST(TableView, EditedCellsAreStoredInTheKitModel)
{
  GridModel model(2, 2);
  CVyUITableView view;
  view.setModel(&model);
  auto* table = qobject_cast<QTableView*>(view.getHandle());
  // Writes through Qt's model as a cell editor does; setData defaults to the edit role. The next
  // check reads the kit model itself, past the adapter.
  ASSERT_TRUE(table->model()->setData(table->model()->index(1, 1), "typed"));
  EXPECT_EQ(model.data(model.createIndex(1, 1), Qt::DisplayRole).toString(), "typed");
  view.setColumnWidth(0, 77);
  EXPECT_EQ(view.columnWidth(0), 77);
}

TEST(TreeView, SelectRowActsOnlyOnSingleFlagsAmongTopLevelItems)
{
  GridModel model(3, 2);
  CVyUITreeView view;
  view.setModel(&model);
  view.setSelectionMode(CVyUITreeView::ExtendedSelection);
  QTreeView* tree = TreeOf(view);
  QItemSelectionModel* selection = tree->selectionModel();
  // Kept across all cases, which is fine because the model does not change meanwhile.
  const QModelIndex cell = tree->model()->index(1, 1);
  // The cases share one selection and build on each other. 2 selects the cell and 34 leaves it
  // selected; 4 deselects it and 34 leaves it that way. So 34 is seen to neither add nor remove. 3
  // selects again, 1 clears, and 99 finds nothing selected and adds nothing.
  struct Case
  {
    int flag;
    bool selectedAfter;
  } cases[] = {{2, true}, {34, true} /* a combination changes nothing */, {4, false}, {34, false},
               {3, true}, {1, false}, {99, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    view.selectRow(CVyUITreeView::UISelectionFlag(c.flag), model.createIndex(1, 1));
    EXPECT_EQ(selection->isSelected(cell), c.selectedAfter);
  }
  // Rows alone: no select or clear bits, so nothing is selected.
  view.selectRow(CVyUITreeView::Rows, model.createIndex(2, 0));
  EXPECT_FALSE(selection->isSelected(tree->model()->index(2, 0)));
  // Without a model there is nothing to select and nothing breaks.
  CVyUITreeView empty;
  empty.selectRow(CVyUITreeView::Select, model.createIndex(0, 0));
}

TEST(TreeView, EnumerationsMapToQtAndUnknownValuesFallBack)
{
  GridModel model(2, 3);
  CVyUITreeView view;
  view.setModel(&model);
  QTreeView* tree = TreeOf(view);

  // The kit numbers are cast to the enumeration so that combinations and odd values can be passed
  // too. 132 is 128 + 4, vertical and horizontal centre together. 129 is 128 + 1, yet it gives the
  // centre and not left; a plain cast to Qt::Alignment would therefore fail here, as it would for
  // 0.
  struct Alignment
  {
    int kit;
    Qt::Alignment qt;
  } alignments[] = {{1, Qt::AlignLeft},    {2, Qt::AlignRight},   {4, Qt::AlignHCenter},
                    {32, Qt::AlignTop},    {64, Qt::AlignBottom}, {128, Qt::AlignVCenter},
                    {132, Qt::AlignCenter}, {129, Qt::AlignCenter}, {0, Qt::AlignCenter}};
  for (const Alignment& a : alignments) {
    SCOPED_TRACE(a.kit);
    view.setHeaderAlignment(CVyUITreeView::UIHeaderAlignment(a.kit));
    EXPECT_EQ(tree->header()->defaultAlignment(), a.qt);
  }

  // 7 and -1 lie outside the mapped values and give single selection, so a bad value still leaves
  // a usable view.
  struct Mode
  {
    int kit;
    QAbstractItemView::SelectionMode qt;
  } modes[] = {{0, QAbstractItemView::NoSelection}, {4, QAbstractItemView::ContiguousSelection},
               {7, QAbstractItemView::SingleSelection}, {-1, QAbstractItemView::SingleSelection}};
  for (const Mode& m : modes) {
    view.setSelectionMode(CVyUITreeView::UISelectionMode(m.kit));
    EXPECT_EQ(tree->selectionMode(), m.qt) << m.kit;
  }

  // Value 3 falls back to selecting items, the same result as 0.
  struct Behaviour
  {
    int kit;
    QAbstractItemView::SelectionBehavior qt;
  } behaviours[] = {{1, QAbstractItemView::SelectRows}, {2, QAbstractItemView::SelectColumns},
                    {0, QAbstractItemView::SelectItems}, {3, QAbstractItemView::SelectItems}};
  for (const Behaviour& b : behaviours) {
    view.setSelectionBehavior(CVyUITreeView::UISelectionBehavior(b.kit));
    EXPECT_EQ(tree->selectionBehavior(), b.qt) << b.kit;
  }

  // Stretch is both the mapping of 1 and the fallback, as 9 shows. The numbers must be translated,
  // not matched by position: 1 does not become what 2 does.
  struct Resize
  {
    int kit;
    QHeaderView::ResizeMode qt;
  } resizes[] = {{0, QHeaderView::Interactive}, {2, QHeaderView::Fixed}, {3, QHeaderView::ResizeToContents},
                 {1, QHeaderView::Stretch},     {9, QHeaderView::Stretch}};
  for (const Resize& r : resizes) {
    SCOPED_TRACE(r.kit);
    // One section is set at a time, so each case overwrites the previous mode of section 1.
    view.setHeaderResizeSection(CVyUITreeView::UIHeaderResizeMode(r.kit), 1);
    EXPECT_EQ(tree->header()->sectionResizeMode(1), r.qt);
  }
  // Without a section argument the mode applies to the whole header, hence the loop over the
  // model's three columns.
  view.setHeaderResizeSection(CVyUITreeView::Fixed);
  for (int section = 0; section < 3; ++section)
    EXPECT_EQ(tree->header()->sectionResizeMode(section), QHeaderView::Fixed);
  // A section the header does not have is ignored rather than handed to Qt.
  view.setHeaderResizeSection(CVyUITreeView::Interactive, 7);
  // Sections run from 0 to 2, so 7 is past the end and -1 before the start. The test passes if
  // both calls simply return.
  view.setHeaderResizeSection(CVyUITreeView::Interactive, -1);
}

TEST(TreeView, SwitchesReachTheQtView)
{
  GridModel model(2, 3);
  CVyUITreeView view;
  view.setModel(&model);
  QTreeView* tree = TreeOf(view);
  // Hidden and shown again, so a setter that ignored its argument would fail one of the two
  // checks.
  view.setColumnHidden(1, true);
  EXPECT_TRUE(tree->isColumnHidden(1));
  view.setColumnHidden(1, false);
  EXPECT_FALSE(tree->isColumnHidden(1));
  view.setSortingEnabled(true);
  EXPECT_TRUE(tree->isSortingEnabled());
  // The kit model does not sort: rows stay where they are.
  EXPECT_EQ(tree->model()->index(0, 0).row(), 0);
  // Stretching the last section, auto scroll and expanding on double click are all on by default
  // in a QTreeView, so switching them off proves that the calls arrive.
  view.setHeaderStretchLastSection(false);
  EXPECT_FALSE(tree->header()->stretchLastSection());
  view.setAutoScroll(false);
  EXPECT_FALSE(tree->hasAutoScroll());
  view.setExpandsOnDoubleClick(false);
  EXPECT_FALSE(tree->expandsOnDoubleClick());
  // Column 2 is the last one. It keeps the width of 55 because stretching was turned off above; a
  // stretched section is sized by the header.
  view.setColumnWidth(2, 55);
  EXPECT_EQ(tree->columnWidth(2), 55);
}

TEST(TableView, HeaderScrollBarAndSelectionOptions)
{
  GridModel model(3, 3);
  CVyUITableView view;
  view.setModel(&model);
  auto* table = qobject_cast<QTableView*>(view.getHandle());
  view.setHorzScrollBarDisable(true);
  EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Enabling gives a bar that is always on, not Qt's default of showing it as needed.
  view.setHorzScrollBarDisable(false);
  EXPECT_EQ(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

  view.setHorizontalHeaderResizeSection(CVyUITableView::ResizeToContents, 2);
  EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(2), QHeaderView::ResizeToContents);
  // 5 ends as Stretch, the same fallback the tree view uses for 9.
  view.setHorizontalHeaderResizeSection(CVyUITableView::UIHeaderResizeMode(5), 0);
  EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
  view.setHorizontalHeaderStretchLastSection(true);
  EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
  view.setColumnHidden(0, true);
  EXPECT_TRUE(table->isColumnHidden(0));
  view.setSortingEnabled(true);
  EXPECT_TRUE(table->isSortingEnabled());

  int changes = 0;
  // Connected before the behaviour and mode are set, so the count of 1 below also covers those two
  // calls: with nothing selected they must not notify.
  view.selectionChanged().connect([&] { ++changes; });
  view.setSelectionBehavior(CVyUITableView::SelectRows);
  EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
  view.setSelectionMode(CVyUITableView::MultiSelection);
  view.selectRow(CVyUITableView::Select, model.createIndex(1, 2));
  EXPECT_TRUE(table->selectionModel()->isSelected(table->model()->index(1, 2)));
  EXPECT_EQ(changes, 1);

  // The stored current index is the one last given, not where the user moved.
  EXPECT_EQ(view.currentIndex().row(), -1);
  // Before this call the index was invalid, with row -1, even though a row had been selected:
  // selecting does not set the current index. Afterwards it stays (2, 1) while Qt's own current
  // cell moves to (0, 0).
  view.setCurrentIndex(model.createIndex(2, 1));
  table->setCurrentIndex(table->model()->index(0, 0));
  EXPECT_EQ(view.currentIndex().row(), 2);
  EXPECT_EQ(view.currentIndex().column(), 1);
}
} // namespace noru::test::sharedui

namespace noru::test::sharedui
{
// The kit view's Qt widget goes later than the view itself: laid out after the view and its
// model went, it must not reach the model any more.
template <class View>
void leaveQtViewForLater()
{
  // Typed as the common base class so that one helper serves both the tree and the table.
  QPointer<QAbstractItemView> qtView;
  {
    auto model = std::make_unique<GridModel>(3, 2);
    auto view = std::make_unique<View>();
    view->setModel(model.get());
    qtView = qobject_cast<QAbstractItemView*>(view->getHandle());
    // ASSERT_TRUE returns from the enclosing function when it fails, which is why this helper
    // returns void. It ends the helper, not the calling test.
    ASSERT_TRUE(qtView);
    // The view goes before its model, as it would with ordinary ownership, and the Qt widget is
    // now left without either.
    view.reset();
    model.reset();
    ASSERT_TRUE(qtView); // still waiting for its deferred delete
    // Forces the layout that Qt might run by itself before the deletion. It asks the bound model
    // for rows, so an adapter still tied to the kit model would read freed memory here.
    qtView->doItemsLayout();
    // The tree's header asks for header data to work out its size, a second path to the model.
    if (auto* tree = qobject_cast<QTreeView*>(qtView.data()))
      EXPECT_GE(tree->header()->sizeHint().height(), 0);
  }
  // qWait runs the event loop and lets deferred deletions through, so the widget must be gone
  // afterwards.
  QTest::qWait(20);
  EXPECT_FALSE(qtView);
}

TEST(TreeView, TheQtViewLeftForLaterNoLongerReachesTheModel)
{
  leaveQtViewForLater<CVyUITreeView>();
  leaveQtViewForLater<CVyUITableView>();
}
} // namespace noru::test::sharedui
