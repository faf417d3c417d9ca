// Tree and table views over a kit model: cell-to-cell Tab moves that wrap, one selection
// notification per change, alternating colours as asked, and edits reaching the kit model.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QKeyEvent>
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
  int flags(const CVyUIModelIndex& index) const override { return index.isValid() ? 0x23 : 0; }

private:
  int m_rows;
  int m_columns;
  QVector<QString> m_cells;
};

QTreeView* TreeOf(const CVyUITreeView& view) { return qobject_cast<QTreeView*>(view.getHandle()); }

void Press(QWidget* widget, int key)
{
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
  tree->show();
  tree->setCurrentIndex(tree->model()->index(0, 0));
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
  view.selectionChanged().connect([&] { ++changes; });
  view.setModel(&model);
  view.setSelectionMode(CVyUITreeView::ExtendedSelection);
  view.setSelectionMode(CVyUITreeView::SingleSelection);
  QTreeView* tree = TreeOf(view);
  tree->selectionModel()->select(tree->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(changes, 1);
  view.setModel(&model); // a new adapter and selection model: still one relay
  tree->selectionModel()->select(tree->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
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
  emit TreeOf(view)->clicked(QModelIndex());
  EXPECT_TRUE(clicked.isEmpty());
  view.setModel(&model);
  emit TreeOf(view)->clicked(TreeOf(view)->model()->index(1, 0));
  EXPECT_EQ(clicked, QList<int>({1}));
  view.setCurrentIndex(model.createIndex(1, 0));
  EXPECT_EQ(view.currentIndex().row(), 1);
  EXPECT_EQ(TreeOf(view)->currentIndex().row(), 1);
  view.setModel(nullptr);
  EXPECT_EQ(TreeOf(view)->model(), nullptr);
}

TEST(TableView, EditedCellsAreStoredInTheKitModel)
{
  GridModel model(2, 2);
  CVyUITableView view;
  view.setModel(&model);
  auto* table = qobject_cast<QTableView*>(view.getHandle());
  ASSERT_TRUE(table->model()->setData(table->model()->index(1, 1), "typed"));
  EXPECT_EQ(model.data(model.createIndex(1, 1), Qt::DisplayRole).toString(), "typed");
  view.setColumnWidth(0, 77);
  EXPECT_EQ(view.columnWidth(0), 77);
}
} // namespace noru::test::sharedui
