// The kit model's Qt adapter: Qt's model checks on tree and flat adapters, the flag mask, the
// flat adapter's root announcements, edits reaching the kit model, and rebinding.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>
#include <QVector>

#include <memory>

#include "sharedui/cvyuiabstractitemmodel.h"
#include "sharedui/cvyuiabstractitemmodelfrontend.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIAbstractItemModel;
using VyUIKit::CVyUIModelIndex;

namespace
{
// Two levels: top rows 0..n-1, each with `children` child rows; two columns. Internal pointer:
// null for top rows, the parent's node for child rows.
class TreeModel : public CVyUIAbstractItemModel
{
public:
  // Nodes are held by shared_ptr because child indexes carry a node's address: the address stays
  // the same when the vector grows or shifts its elements.
  struct Node
  {
    QString text;
    QVector<QString> children;
  };

  QVector<std::shared_ptr<Node>> nodes;
  int flagsValue = 0x23;

  CVyUIModelIndex index(int row, int column, const CVyUIModelIndex& parent) const override
  {
    // The row's upper limit depends on the parent, so it is tested separately in the branches
    // below.
    if (column < 0 || column >= 2 || row < 0)
      return CVyUIModelIndex();
    if (!parent.isValid())
      return row < nodes.size() ? createIndex(row, column) : CVyUIModelIndex();
    // A parent with an internal pointer is itself a child row, and the tree ends at two levels.
    if (parent.internalPointer())
      return CVyUIModelIndex();
    // value() gives a null pointer for a row out of range, so a stale parent row ends in an
    // invalid index and not in a bad access.
    Node* node = nodes.value(parent.row()).get();
    if (!node || row >= node->children.size())
      return CVyUIModelIndex();
    // The index carries the parent's node, not one of its own; parent() and data() rely on this to
    // tell child rows from top rows.
    return createIndex(row, column, node);
  }
  CVyUIModelIndex parent(const CVyUIModelIndex& child) const override
  {
    auto* node = static_cast<Node*>(child.internalPointer());
    if (!node)
      return CVyUIModelIndex();
    // The row is searched afresh because a node does not store it: once "a" is removed, the
    // children of "b" must find their parent at row 0 instead of 1. A node no longer in the list
    // gives an invalid index.
    for (int i = 0; i < nodes.size(); ++i)
      if (nodes[i].get() == node)
        return createIndex(i, 0);
    return CVyUIModelIndex();
  }
  int rowCount(const CVyUIModelIndex& parent) const override
  {
    if (!parent.isValid())
      return nodes.size();
    // Children hang under column 0 alone, which agrees with parent() answering column 0. Qt's
    // model tester relies on such agreement.
    if (parent.internalPointer() || parent.column() != 0)
      return 0;
    return nodes.value(parent.row()) ? nodes[parent.row()]->children.size() : 0;
  }
  int columnCount(const CVyUIModelIndex&) const override { return 2; }
  QVariant data(const CVyUIModelIndex& index, int role) const override
  {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
      return QVariant();
    // The column number is appended so that cells of one row differ: child "c3" in column 1 reads
    // "c31".
    if (auto* node = static_cast<Node*>(index.internalPointer()))
      return node->children.value(index.row()) + QString::number(index.column());
    return nodes[index.row()]->text + QString::number(index.column());
  }
  bool setData(const CVyUIModelIndex& index, const QVariant& value, int role) override
  {
    // Child rows are refused; edits are taken for top rows and the edit role only.
    if (!index.isValid() || role != Qt::EditRole || index.internalPointer())
      return false;
    nodes[index.row()]->text = value.toString();
    // Sent after the text is stored, so a listener that reads the cell during the notification
    // gets the new value.
    dataChanged().Emit(index, index);
    return true;
  }
  int flags(const CVyUIModelIndex& index) const override { return index.isValid() ? flagsValue : 0; }

  void AddTop(const QString& text, QVector<QString> children = {})
  {
    // The announcement comes before the append and names the row about to exist: first and last
    // are both the current size, so 0 and 0 for an empty model. Qt requires the old row count to
    // hold until the insertion has begun.
    beginInsertRows().Emit(CVyUIModelIndex(), nodes.size(), nodes.size());
    nodes.append(std::make_shared<Node>(Node{text, std::move(children)}));
    endInsertRows().Emit();
  }
};
} // namespace

TEST(ItemModelAdapter, PassesQtsModelChecksAsTreeAndAsTable)
{
  for (bool flat : {false, true}) {
    SCOPED_TRACE(flat ? "flat" : "tree");
    TreeModel model;
    model.AddTop("a", {"a1", "a2"});
    CVyUIAbstractItemModelFrontend adapter(nullptr, flat);
    adapter.setModel(&model);
    // The tester follows the adapter's signals and checks it again as the model changes, so a
    // begin without its end, or a count changing too early, aborts the run. It is declared after
    // the adapter and goes before it.
    QAbstractItemModelTester tester(&adapter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.AddTop("b", {"b1"});
    // Removal and reset have no helper in TreeModel, so the begin, edit and end steps are spelled
    // out; the edit has to stay between the two announcements.
    model.beginRemoveRows().Emit(CVyUIModelIndex(), 0, 0);
    model.nodes.removeFirst();
    model.endRemoveRows().Emit();
    model.beginResetModel().Emit();
    model.nodes.clear();
    model.endResetModel().Emit();
    model.AddTop("c", {"c1", "c2", "c3"});
    EXPECT_EQ(adapter.rowCount(), 1);
    const QModelIndex top = adapter.index(0, 0);
    // After the reset only "c" is left. Its three children show in the tree, while the flat
    // adapter reports no rows beneath it.
    EXPECT_EQ(adapter.rowCount(top), flat ? 0 : 3);
    if (!flat) {
      const QModelIndex child = adapter.index(2, 1, top);
      EXPECT_EQ(adapter.data(child).toString(), "c31");
      EXPECT_EQ(adapter.parent(child), top);
    }
  }
}

TEST(ItemModelAdapter, UnboundAdapterIsEmpty)
{
  // No model is set, so the queries below have to answer from the adapter alone, without reaching
  // for a kit model.
  CVyUIAbstractItemModelFrontend adapter(nullptr, false);
  EXPECT_EQ(adapter.rowCount(), 0);
  EXPECT_EQ(adapter.columnCount(), 0);
  EXPECT_FALSE(adapter.index(0, 0).isValid());
  EXPECT_FALSE(adapter.headerData(0, Qt::Horizontal).isValid());
  EXPECT_EQ(adapter.flags(QModelIndex()), Qt::NoItemFlags);
  EXPECT_FALSE(adapter.setData(QModelIndex(), "x"));
}

TEST(ItemModelAdapter, OnlySelectableEditableAndEnabledFlagsPass)
{
  TreeModel model;
  model.AddTop("a");
  // All eight low bits are set. The adapter keeps 0x23, which is selectable 1, editable 2 and
  // enabled 32, and drops the remaining 0xDC.
  model.flagsValue = 0xFF;
  CVyUIAbstractItemModelFrontend adapter(nullptr, true);
  adapter.setModel(&model);
  EXPECT_EQ(int(adapter.flags(adapter.index(0, 0))), 0x23);
}

TEST(ItemModelAdapter, FlatAdapterAnnouncesEveryInsertionAtTheRoot)
{
  TreeModel model;
  model.AddTop("a", {"a1"});
  CVyUIAbstractItemModelFrontend adapter(nullptr, true);
  adapter.setModel(&model);
  QSignalSpy inserted(&adapter, &QAbstractItemModel::rowsAboutToBeInserted);
  // The kit model names top row 0 as the parent of the new row 1. The flat adapter has no such
  // level, so the parent it passes on, argument 0 of the spied signal, must be invalid.
  model.beginInsertRows().Emit(model.createIndex(0, 0), 1, 1);
  model.nodes[0]->children.append("a2");
  model.endInsertRows().Emit();
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_FALSE(inserted.at(0).at(0).value<QModelIndex>().isValid());
  EXPECT_FALSE(adapter.parent(adapter.index(0, 0)).isValid());
}

TEST(ItemModelAdapter, EditsReachTheKitModelAndComeBackAsOneChange)
{
  TreeModel model;
  model.AddTop("a");
  CVyUIAbstractItemModelFrontend adapter(nullptr, false);
  adapter.setModel(&model);
  QSignalSpy changed(&adapter, &QAbstractItemModel::dataChanged);
  EXPECT_TRUE(adapter.setData(adapter.index(0, 0), "edited"));
  EXPECT_EQ(model.nodes[0]->text, "edited");
  // The edit goes adapter, setData, dataChanged, adapter. If the adapter also announced the edit
  // itself, this would be 2.
  ASSERT_EQ(changed.count(), 1);
  // An empty role list is Qt's way of saying that any role may have changed.
  EXPECT_TRUE(changed.at(0).at(2).value<QVector<int>>().isEmpty());
}

TEST(ItemModelAdapter, RebindingAndDestructionLeaveNoConnectionBehind)
{
  TreeModel first;
  // Both models live outside the inner block, so their connections can still be counted after the
  // adapter is destroyed.
  TreeModel second;
  {
    CVyUIAbstractItemModelFrontend adapter(nullptr, false);
    adapter.setModel(&first);
    // Binding the second model has to drop the first one's connections, or the row added to
    // `first` below would be announced by the adapter.
    adapter.setModel(&second);
    QSignalSpy inserted(&adapter, &QAbstractItemModel::rowsInserted);
    first.AddTop("a");
    EXPECT_EQ(inserted.count(), 0);
    second.AddTop("b");
    EXPECT_EQ(inserted.count(), 1);
    adapter.setModel(nullptr);
    EXPECT_EQ(adapter.rowCount(), 0);
    EXPECT_EQ(second.beginInsertRows().connectedCount(), 0u);
    // Bound again so that the destructor has live connections to drop; after setModel(nullptr)
    // there would be nothing to prove.
    adapter.setModel(&second);
  }
  EXPECT_EQ(second.beginInsertRows().connectedCount(), 0u);
  second.AddTop("c"); // reaches nobody
}
} // namespace noru::test::sharedui
