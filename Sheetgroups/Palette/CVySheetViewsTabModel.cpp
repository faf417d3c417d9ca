/*
 * Offers the sheet views of a sheet set to a Qt tree view in two item trees kept side by side, one
 * grouped by view category and one by sheet. A sheet view thus has an item in each tree, both
 * pointing at the same database node, and m_pRootNode decides which tree the index methods expose.
 * A change of class is written through CVySheetViewsRefresh first; if that succeeds, the item
 * moves and the sheet set is saved. updateSheetViews compares a sheet's items with the named views
 * of its drawing and adds or removes items in both trees. m_categoryItems links categories to
 * class items by raw pointer, so it has to follow each creation and deletion of a class item.
 */
#include "Sheetgroups/Palette/CVySheetViewsTabModel.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"

#include <algorithm>
#include <functional>

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTreeView>

#include "DbLayout.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "Sheetgroups/Palette/CVyModelViewTabModel.h"
#include "Sheetgroups/Palette/CVySheetSetChangeGuard.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvymessagebox.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// The one text of "no class": the writers of the drawing record use it too.
QString noneText() { return QCoreApplication::translate("CSheetgroupsHelper", "None"); }

// Null means either no item or an item whose node is something else, such as a sheet or a
// category, so callers can use the result as a test for view rows.
dst::OdSmSheetView* viewOf(const CVyUISheetViewsTabItem* item)
{
  return item ? dynamic_cast<dst::OdSmSheetView*>(item->node().get()) : nullptr;
}

// The two items of one view share a node, so comparing these ids finds the counterpart of an item
// in the other tree. Root items have no node and give an empty id.
OdString handleOf(const CVyUISheetViewsTabItem* item)
{
  dst::OdSmComponentPtr node = item ? item->node() : dst::OdSmComponentPtr();
  return node.isNull() ? OdString() : node->getObjectId();
}

// An empty result covers both a view without category and a view in the unnamed category; the two
// cases are treated alike as "no class".
OdString categoryNameOf(const dst::OdSmSheetView* view)
{
  dst::OdSmViewCategoryPtr category = view ? view->getCategory() : dst::OdSmViewCategoryPtr();
  return category.isNull() ? OdString() : category->getName();
}

// The resolved path is preferred; the stored file name is the fallback when resolving yields
// nothing.
QString drawingFileOf(const dst::OdSmFileReference* reference)
{
  if (!reference)
    return QString();
  const OdString resolved = reference->resolveFileName();
  return qs(resolved.isEmpty() ? reference->getFileName() : resolved);
}

// Types without an icon give -1, which data() turns into an empty QVariant instead of asking the
// helper for an icon.
int iconOf(SheetViewsTabItemType type)
{
  switch (type) {
  case SVClassSheetSet:
    return 33;
  case SVClass:
    return 34;
  case SVClassView:
    return 35;
  case SVClassViewUnavailable:
    return 36;
  case SVSheetSet:
    return 37;
  case SVSheet:
    return 38;
  case SVSheetUnavailable:
    return 39;
  case SVSheetView:
    return 40;
  case SVSheetViewUnavailable:
    return 41;
  default:
    return -1;
  }
}

// Texts that differ only in case count as equal, so std::sort may leave such items in either
// order.
bool lessByText(const CVyUISheetViewsTabItem* a, const CVyUISheetViewsTabItem* b)
{
  return a->data().compare(b->data(), Qt::CaseInsensitive) < 0;
}
} // namespace

const char* const CVySheetViewsTabModel::kMimeType = "sheetset/sheetviews";

// ---- items ----------------------------------------------------------------------------------------

CVyUISheetViewsTabItem::CVyUISheetViewsTabItem(dst::OdSmComponentPtr node, SheetViewsTabItemType type,
                                               CVyUISheetViewsTabItem* parent)
  : m_type(type), m_node(node)
{
  // The parent takes ownership here. That is why several callers create an item with new and drop
  // the pointer.
  if (parent)
    parent->insertChild(this, -1);
}

// Deletes the whole subtree but does not unlink the item from its own parent, so whoever deletes a
// child must take it out of the parent's list first.
CVyUISheetViewsTabItem::~CVyUISheetViewsTabItem() { clearChildren(); }

// Keeps the views of the class tree's sheet set item ahead of its classes. With children [view A,
// class X], inserting view B at row -1 puts it at 0, while inserting class Y at -1 appends it at
// 2. Other parents append for any row outside the list. Returns the row used, or -1 for a null
// item.
int CVyUISheetViewsTabItem::insertChild(CVyUISheetViewsTabItem* item, int row)
{
  if (!item)
    return -1;
  const int n = childrenCount();
  int at = n;
  if (row >= 0 && row < n)
    at = row;
  else if (itemType() == SVClassSheetSet && row < 0 && item->itemType() != SVClass)
    at = 0;
  // An item must stand in one child list at a time, since each list deletes its members; it is
  // therefore dropped from its former parent.
  if (item->m_pParent && item->m_pParent != this) {
    auto& siblings = item->m_pParent->m_children;
    auto it = std::find(siblings.begin(), siblings.end(), item);
    if (it != siblings.end())
      siblings.erase(it);
  }
  m_children.insert(m_children.begin() + at, item);
  item->m_pParent = this;
  return at;
}

// Deletes the item together with its subtree, but only if it is a direct child; any other pointer
// is left alone.
void CVyUISheetViewsTabItem::removeChild(CVyUISheetViewsTabItem* item)
{
  auto it = std::find(m_children.begin(), m_children.end(), item);
  if (it == m_children.end())
    return;
  m_children.erase(it);
  delete item;
}

void CVyUISheetViewsTabItem::removeChildAt(int row)
{
  if (row < 0 || row >= childrenCount())
    return;
  CVyUISheetViewsTabItem* item = m_children[row];
  // The pointer leaves the list before the delete, so the parent holds no dangling entry while the
  // subtree goes down.
  m_children.erase(m_children.begin() + row);
  delete item;
}

void CVyUISheetViewsTabItem::clearChildren()
{
  std::vector<CVyUISheetViewsTabItem*> children;
  // Swapping first leaves this item with an empty list already while the children are being
  // destroyed.
  children.swap(m_children);
  for (CVyUISheetViewsTabItem* child : children)
    delete child;
}

// Searches the siblings on each call, so the row stays right after sorting and moving without
// being stored. A root item gives -1.
int CVyUISheetViewsTabItem::itemIndexInParent() const
{
  if (!m_pParent)
    return -1;
  const auto& siblings = m_pParent->m_children;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

SheetViewsTabItemType CVyUISheetViewsTabItem::itemType() const
{
  const quint32 value = m_type;
  if (value == 0)
    return SVRoot;
  // Real types are single bits, and a value with one bit set has no bit in common with itself
  // minus one: 4 & 3 is 0, so 4 is returned as it is, while 6 & 5 is 4 and becomes SVUnknown. Zero
  // would pass the same test, which is why it is handled above as the root.
  return (value & (value - 1)) == 0 ? m_type : SVUnknown;
}

// Types without an unavailable counterpart stay as they are, so a second call changes nothing. A
// class view marked this way can no longer be dragged, because flags() and classViewOfValue accept
// SVClassView alone.
void CVyUISheetViewsTabItem::setUnavailable()
{
  if (m_type == SVClassView)
    m_type = SVClassViewUnavailable;
  else if (m_type == SVSheet)
    m_type = SVSheetUnavailable;
  else if (m_type == SVSheetView)
    m_type = SVSheetViewUnavailable;
}

// Classes and the sheet set show their plain component name, while sheets and views show the title
// composed by the helper. Sorting uses this text too.
QString CVyUISheetViewsTabItem::data() const
{
  switch (itemType()) {
  case SVClassSheetSet:
  case SVClass:
  case SVSheetSet:
    return m_node.isNull() ? QString() : qs(m_node->getName());
  case SVClassView:
  case SVClassViewUnavailable:
  case SVSheet:
  case SVSheetUnavailable:
  case SVSheetView:
  case SVSheetViewUnavailable:
    return CSheetgroupsHelper::getSheetTitle(m_node.get()).toQString();
  default:
    return QString();
  }
}

// Below the class tree's sheet set item only the leading views are sorted, and the classes keep
// their order: [B, A, class X, class C] becomes [A, B, class X, class C]. This relies on
// insertChild and move keeping the views in front of the first class.
void CVyUISheetViewsTabItem::sortChildren()
{
  auto end = m_children.end();
  if (itemType() == SVClassSheetSet)
    end = std::find_if(m_children.begin(), m_children.end(),
                       [](const CVyUISheetViewsTabItem* child) { return child->itemType() == SVClass; });
  std::sort(m_children.begin(), end, lessByText);
}

// Changes both the tree and the database: the item is hung below this one and its view gets the
// matching category. Saving is left to the caller.
void CVyUISheetViewsTabItem::move(CVyUISheetViewsTabItem* item, dst::OdSmViewCategoryPtr noneCategory)
{
  if (!item)
    return;
  if (CVyUISheetViewsTabItem* from = item->m_pParent) {
    // Unlinking comes before the search for the insert position, because the old parent may be
    // this same item and the erase would invalidate an iterator found earlier.
    auto it = std::find(from->m_children.begin(), from->m_children.end(), item);
    if (it != from->m_children.end())
      from->m_children.erase(it);
  }
  dst::OdSmViewCategoryPtr category;
  if (itemType() == SVClassSheetSet) {
    auto firstClass =
      std::find_if(m_children.begin(), m_children.end(),
                   [](const CVyUISheetViewsTabItem* child) { return child->itemType() == SVClass; });
    // Inserting before the first class puts the view behind the existing views; without any class
    // this is the end of the list.
    m_children.insert(firstClass, item);
    category = noneCategory;
  } else {
    m_children.push_back(item);
    category = dst::OdSmViewCategoryPtr(dynamic_cast<dst::OdSmViewCategory*>(m_node.get()));
  }
  // With no unnamed category in the sheet set the pointer is null, and the view is then left
  // without a category.
  if (dst::OdSmSheetView* view = viewOf(item))
    view->setCategory(category.get());
  item->m_pParent = this;
}

// Returns pairs of display name and drawing file. A named category supplies its own blocks, the
// unnamed one falls back to those of the sheet set, and a view with no category at all gives an
// empty list.
std::vector<std::pair<QString, QString>> CVyUISheetViewsTabItem::getCalloutBlocks(dst::OdSmDatabase* db) const
{
  std::vector<std::pair<QString, QString>> blocks;
  dst::OdSmSheetView* view = viewOf(this);
  dst::OdSmViewCategoryPtr category = view ? view->getCategory() : dst::OdSmViewCategoryPtr();
  if (category.isNull())
    return blocks;
  dst::OdSmCalloutBlocksPtr collection;
  if (!category->getName().isEmpty())
    collection = category->getCalloutBlocks();
  else if (db && !db->getSheetSet().isNull())
    collection = db->getSheetSet()->getCalloutBlocks();
  if (collection.isNull())
    return blocks;
  dst::OdSmEnum<dst::OdSmDbBlockRecordReference> it = collection->getEnumerator();
  for (dst::OdSmDbBlockRecordReferencePtr block = it.next(); !block.isNull(); block = it.next()) {
    const QString file = drawingFileOf(block.get());
    const QString name = qs(block->getName());
    // A block reference without a name is shown by its file, so no entry appears blank as long as
    // the file is known.
    blocks.emplace_back(name.isEmpty() ? file : name, file);
  }
  return blocks;
}

// ---- the model ------------------------------------------------------------------------------------

CVySheetViewsTabModel::CVySheetViewsTabModel() = default;

CVySheetViewsTabModel::CVySheetViewsTabModel(QTreeView* view, dst::OdSmDatabasePtr db)
  : m_pTreeView(view), m_pSmDb(db)
{
  // Both trees are filled at once; setRootNode then selects the one to show.
  rebuildTree();
}

// Deleting the two roots frees all items. m_pRootNode and m_categoryItems merely point into these
// trees.
CVySheetViewsTabModel::~CVySheetViewsTabModel()
{
  delete m_pClassRoot;
  delete m_pSheetRoot;
}

// A null or unchanged database still causes a rebuild from the current one. Items are deleted and
// created anew, so item pointers and model indexes taken before the call are no longer valid.
void CVySheetViewsTabModel::reloadFromDb(dst::OdSmDatabase* db)
{
  if (db && db != m_pSmDb.get())
    m_pSmDb = dst::OdSmDatabasePtr(db);
  rebuildTree();
}

void CVySheetViewsTabModel::rebuildTree()
{
  // Expansion is remembered by object id, since the items themselves are about to be deleted. It
  // must be read before clearChildren, while the pointers in m_categoryItems still lead to living
  // items.
  std::map<std::wstring, bool> expanded;
  if (m_pClassRoot && m_pSheetRoot) {
    for (const auto& entry : m_categoryItems)
      if (entry.first && entry.second)
        expanded[std::wstring(entry.first->getObjectId().c_str())] = entry.second->isExpanded();
    if (m_pSheetRoot->childrenCount() > 0)
      for (CVyUISheetViewsTabItem* sheet : m_pSheetRoot->childAt(0)->getChildren())
        expanded[std::wstring(handleOf(sheet).c_str())] = sheet->isExpanded();
    // The roots are kept and just emptied, so m_pRootNode stays valid across a rebuild.
    m_pClassRoot->clearChildren();
    m_pSheetRoot->clearChildren();
  } else {
    m_pClassRoot = new CVyUISheetViewsTabItem(dst::OdSmComponentPtr(), SVRoot);
    m_pSheetRoot = new CVyUISheetViewsTabItem(dst::OdSmComponentPtr(), SVRoot);
  }
  // The lookups are reset before the early return below, so a model without a sheet set ends up
  // with two empty roots and "None" as its single class name.
  m_categories.clear();
  m_categories << noneText();
  m_categoryItems.clear();
  m_pNoneCategory = dst::OdSmViewCategoryPtr();
  dst::OdSmSheetSetPtr sheetSet = m_pSmDb.isNull() ? dst::OdSmSheetSetPtr() : m_pSmDb->getSheetSet();
  if (sheetSet.isNull())
    return;
  auto* classSet = new CVyUISheetViewsTabItem(sheetSet, SVClassSheetSet, m_pClassRoot);
  std::map<dst::OdSmViewCategory*, CVyUISheetViewsTabItem*> items;
  if (dst::OdSmViewCategoriesPtr categories = sheetSet->getViewCategories(); !categories.isNull()) {
    dst::OdSmEnum<dst::OdSmViewCategory> it = categories->getEnumerator();
    for (dst::OdSmViewCategoryPtr category = it.next(); !category.isNull(); category = it.next()) {
      // A category that the enumerator yields again must not get a second class item.
      if (items.count(category.get()))
        continue;
      // The unnamed category gets no row of its own. Mapping it to the sheet set item makes its
      // views appear directly below the sheet set.
      if (category->getName().isEmpty()) {
        m_pNoneCategory = category;
        items[category.get()] = classSet;
      } else {
        items[category.get()] = new CVyUISheetViewsTabItem(category, SVClass, classSet);
        m_categories << qs(category->getName());
      }
    }
  }
  // Has to be filled before createTree runs, which finds the class item of each view through this
  // map.
  m_categoryItems = items;
  auto* sheetSetItem = new CVyUISheetViewsTabItem(sheetSet, SVSheetSet, m_pSheetRoot);
  createTree(sheetSet.get(), sheetSetItem);
  // Sorting waits until createTree has added the views to the class tree; createTree sorts the
  // sheet items itself.
  classSet->sortChildren();
  for (CVyUISheetViewsTabItem* child : classSet->getChildren())
    if (child->itemType() == SVClass)
      child->sortChildren();
  // Only a remembered collapsed state is applied. An item that is new since the last build, or was
  // expanded, keeps the state it was created with.
  auto restore = [&expanded](CVyUISheetViewsTabItem* item, const OdString& handle) {
    auto it = expanded.find(std::wstring(handle.c_str()));
    if (it != expanded.end() && !it->second)
      item->setExpanded(false);
  };
  for (const auto& entry : m_categoryItems)
    restore(entry.second, entry.first->getObjectId());
  for (CVyUISheetViewsTabItem* sheet : sheetSetItem->getChildren())
    restore(sheet, handleOf(sheet));
}

// Flattens the subsets: the recursion passes the same parent on, so a sheet three subsets deep
// still becomes a direct child of the sheet set item. sheetItemOf and getSmSheetForView depend on
// this, as they look at one level of sheets.
void CVySheetViewsTabModel::createTree(dst::OdSmSubset* subset, CVyUISheetViewsTabItem* parent)
{
  dst::OdSmEnum<dst::OdSmComponent> it = subset->getSheetEnumerator();
  for (dst::OdSmComponentPtr component = it.next(); !component.isNull(); component = it.next()) {
    if (auto* inner = dynamic_cast<dst::OdSmSubset*>(component.get())) {
      createTree(inner, parent);
      continue;
    }
    auto* sheet = dynamic_cast<dst::OdSmSheet*>(component.get());
    dst::OdSmSheetViewsPtr views = sheet ? sheet->getSheetViews() : dst::OdSmSheetViewsPtr();
    // Sheets without views get no item, so a missing sheet item is a normal state that the other
    // methods must expect.
    if (views.isNull() || views->getEnumerator().count() == 0)
      continue;
    auto* sheetItem = new CVyUISheetViewsTabItem(component, SVSheet, parent);
    dst::OdSmEnum<dst::OdSmSheetView> each = views->getEnumerator();
    for (dst::OdSmSheetViewPtr view = each.next(); !view.isNull(); view = each.next()) {
      new CVyUISheetViewsTabItem(view, SVSheetView, sheetItem);
      dst::OdSmViewCategoryPtr category = view->getCategory();
      CVyUISheetViewsTabItem* classItem = nullptr;
      // If there is no unnamed category, the key for a view without class is null; the map has no
      // such entry and the fallback below applies.
      auto found = m_categoryItems.find(category.isNull() ? m_pNoneCategory.get() : category.get());
      if (found != m_categoryItems.end())
        classItem = found->second;
      // A view without class, or of a class the sheet set does not list, stands below the sheet set.
      if (!classItem)
        classItem = m_pClassRoot->childAt(0);
      new CVyUISheetViewsTabItem(view, SVClassView, classItem);
    }
    sheetItem->sortChildren();
  }
}

// Switching without keepExpansion just changes the pointer and emits nothing, so the caller has to
// make the view read the model again. Choosing the root already shown does nothing.
void CVySheetViewsTabModel::setRootNode(EVyFilter filter, bool keepExpansion)
{
  CVyUISheetViewsTabItem* root = filter == ViewByDrawingSheet ? m_pSheetRoot : m_pClassRoot;
  if (root == m_pRootNode)
    return;
  if (!keepExpansion || !m_pTreeView || !m_pRootNode) {
    m_pRootNode = root;
    return;
  }
  // The state must be saved before the switch, because index() resolves rows against m_pRootNode
  // and the view still knows the old tree.
  saveExpansion(QModelIndex(), m_pRootNode);
  m_pRootNode = root;
  restoreExpansion(QModelIndex(), m_pRootNode);
  emit layoutChanged();
}

// Copies the view's expansion state into the items, depth first. The item passed in first should
// be the shown root, which corresponds to the invalid index in Qt; its children are then looked up
// as top-level rows.
void CVySheetViewsTabModel::saveExpansion(const QModelIndex& parent, CVyUISheetViewsTabItem* item)
{
  if (!item || !m_pTreeView)
    return;
  const QModelIndex own = item == m_pRootNode ? QModelIndex() : index(item->itemIndexInParent(), 0, parent);
  if (own.isValid())
    item->setExpanded(m_pTreeView->isExpanded(own));
  for (CVyUISheetViewsTabItem* child : item->getChildren())
    saveExpansion(own, child);
}

// Walks the tree as saveExpansion does, in the other direction: the flags stored in the items are
// applied to the view.
void CVySheetViewsTabModel::restoreExpansion(const QModelIndex& parent, CVyUISheetViewsTabItem* item)
{
  if (!item || !m_pTreeView)
    return;
  const QModelIndex own = item == m_pRootNode ? QModelIndex() : index(item->itemIndexInParent(), 0, parent);
  if (own.isValid())
    m_pTreeView->setExpanded(own, item->isExpanded());
  for (CVyUISheetViewsTabItem* child : item->getChildren())
    restoreExpansion(own, child);
}

// The row is not checked against the item, so callers must pass the row the item really has in its
// parent.
QModelIndex CVySheetViewsTabModel::newModelIndex(CVyUISheetViewsTabItem* item, int row) const
{
  return createIndex(row, 0, item);
}

// Each index carries its item as a raw pointer, so an index must come from this model and must not
// outlive the item.
CVyUISheetViewsTabItem* CVySheetViewsTabModel::itemOf(const QModelIndex& index) const
{
  return index.isValid() ? static_cast<CVyUISheetViewsTabItem*>(index.internalPointer()) : nullptr;
}

QModelIndex CVySheetViewsTabModel::index(int row, int column, const QModelIndex& parent) const
{
  // hasIndex checks the row and column against rowCount and columnCount, which rejects negative
  // values and any column but 0.
  if (!m_pRootNode || !hasIndex(row, column, parent))
    return QModelIndex();
  CVyUISheetViewsTabItem* owner = parent.isValid() ? itemOf(parent) : m_pRootNode;
  if (!owner || row >= owner->childrenCount())
    return QModelIndex();
  return createIndex(row, column, owner->childAt(row));
}

QModelIndex CVySheetViewsTabModel::parent(const QModelIndex& index) const
{
  CVyUISheetViewsTabItem* item = itemOf(index);
  CVyUISheetViewsTabItem* owner = item ? item->parent() : nullptr;
  // The shown root has no index of its own; its children are top-level rows and report an invalid
  // parent.
  if (!owner || owner == m_pRootNode)
    return QModelIndex();
  return createIndex(owner->itemIndexInParent(), 0, owner);
}

int CVySheetViewsTabModel::rowCount(const QModelIndex& parent) const
{
  if (!m_pRootNode)
    return 0;
  // By Qt convention children hang below column 0 alone.
  if (parent.isValid() && parent.column() > 0)
    return 0;
  CVyUISheetViewsTabItem* owner = parent.isValid() ? itemOf(parent) : m_pRootNode;
  return owner ? owner->childrenCount() : 0;
}

int CVySheetViewsTabModel::columnCount(const QModelIndex&) const { return m_pRootNode ? 1 : 0; }

QVariant CVySheetViewsTabModel::data(const QModelIndex& index, int role) const
{
  CVyUISheetViewsTabItem* item = itemOf(index);
  if (!item)
    return QVariant();
  if (role == Qt::DisplayRole)
    return item->data();
  if (role == Qt::DecorationRole) {
    const int icon = iconOf(item->itemType());
    return icon < 0 ? QVariant() : QVariant(CSheetgroupsHelper::getIcon(icon, false));
  }
  return QVariant();
}

// An invalid index, the empty area of the view, gets no drop flag. Dragging is limited to
// available views in the class tree, since the sheet tree has no classes to drop on.
Qt::ItemFlags CVySheetViewsTabModel::flags(const QModelIndex& index) const
{
  Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  CVyUISheetViewsTabItem* item = itemOf(index);
  if (!item)
    return result;
  const SheetViewsTabItemType type = item->itemType();
  if (type == SVClassSheetSet || type == SVClass)
    result |= Qt::ItemIsDropEnabled;
  if (type == SVClassView)
    result |= Qt::ItemIsDragEnabled;
  return result;
}

QStringList CVySheetViewsTabModel::mimeTypes() const { return {QString::fromLatin1(kMimeType)}; }

// Puts the item's address into the drag data as a number, which has meaning within this process
// alone. Several rows or an invalid index give null, and Qt then starts no drag.
QMimeData* CVySheetViewsTabModel::mimeData(const QModelIndexList& indexes) const
{
  if (indexes.size() != 1 || !itemOf(indexes.front()))
    return nullptr;
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream << static_cast<qint64>(reinterpret_cast<quintptr>(itemOf(indexes.front())));
  auto* data = new QMimeData();
  data->setData(QString::fromLatin1(kMimeType), bytes);
  return data;
}

CVyUISheetViewsTabItem* CVySheetViewsTabModel::classViewOfValue(qint64 value) const
{
  // The value is compared with the model's own items; it is never taken as an address.
  if (!m_pClassRoot || value == 0)
    return nullptr;
  // A std::function is needed because the lambda calls itself. It captures by reference, which is
  // fine while it is used only inside this method.
  std::function<CVyUISheetViewsTabItem*(CVyUISheetViewsTabItem*)> find =
    [&](CVyUISheetViewsTabItem* item) -> CVyUISheetViewsTabItem* {
    for (CVyUISheetViewsTabItem* child : item->getChildren()) {
      if (child->itemType() == SVClassView && static_cast<qint64>(reinterpret_cast<quintptr>(child)) == value)
        return child;
      if (CVyUISheetViewsTabItem* found = find(child))
        return found;
    }
    return nullptr;
  };
  return find(m_pClassRoot);
}

namespace
{
// The first value of the drag data and whether more follows.
qint64 valueOf(const QMimeData* data, bool* more)
{
  QDataStream stream(data->data(QString::fromLatin1(CVySheetViewsTabModel::kMimeType)));
  qint64 value = 0;
  // An empty payload leaves the value at 0, which classViewOfValue rejects.
  if (!stream.atEnd())
    stream >> value;
  if (more)
    *more = !stream.atEnd();
  // A payload that is too short, say 4 bytes instead of 8, puts the stream into an error state and
  // also counts as 0.
  return stream.status() == QDataStream::Ok ? value : 0;
}
} // namespace

bool CVySheetViewsTabModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                            const QModelIndex& parent) const
{
  if (!parent.isValid() || action == Qt::IgnoreAction || !data ||
      !data->hasFormat(QString::fromLatin1(kMimeType)))
    return false;
  CVyUISheetViewsTabItem* target = itemOf(parent);
  if (!target)
    return false;
  // View rows pass as targets here, although dropMimeData changes nothing for them.
  const SheetViewsTabItemType type = target->itemType();
  if (type != SVClassSheetSet && type != SVClass && type != SVClassView && type != SVClassViewUnavailable)
    return false;
  CVyUISheetViewsTabItem* dragged = classViewOfValue(valueOf(data, nullptr));
  return dragged && dragged != target;
}

// Every path returns true, including refused and failed drops, so the result does not tell whether
// the view changed its class. The user learns of a failed write from the message box.
bool CVySheetViewsTabModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                         const QModelIndex& parent)
{
  if (!canDropMimeData(data, action, row, column, parent))
    return true;
  CVyUISheetViewsTabItem* target = itemOf(parent);
  bool more = false;
  CVyUISheetViewsTabItem* dragged = classViewOfValue(valueOf(data, &more));
  // Nothing is done when the data holds more than one value or when the view already stands below
  // the target.
  if (!dragged || more || dragged->parent() == target)
    return true;
  // Only a class or the sheet set takes a view (a drop on a view row is no change of class).
  if (target->itemType() != SVClassSheetSet && target->itemType() != SVClass)
    return true;
  // The sheet set row stands for "no class", but its text is the name of the sheet set, so the
  // none text is passed in its place.
  const QString className = target->itemType() == SVClassSheetSet ? noneText() : target->data();
  if (SheetSetChangeGuard::refused(m_pSmDb.get(), window()))
    return true;
  QString why;
  // The file is written before the tree and the sheet set are touched, so a failure here leaves
  // both as they were.
  if (!CVySheetViewsRefresh::setCategoryInFile(viewOf(dragged), od(className), &why)) {
    CVyMessageBox::warning(window(), QString(), why, QMessageBox::Ok);
    return true;
  }
  move(target, dragged);
  if (m_pTreeView && m_pTreeView->selectionModel() && m_pTreeView->model() == this) {
    QItemSelectionModel* selection = m_pTreeView->selectionModel();
    // Signals are held back while the selection is cleared and set again, so that listeners do not
    // react to the state in between.
    const bool blocked = selection->blockSignals(true);
    selection->clearSelection();
    emit layoutChanged();
    // Computed after the move, because both the new parent and the sorting decide the row.
    const QModelIndex moved =
      index(dragged->itemIndexInParent(), 0, newModelIndex(target, target->itemIndexInParent()));
    selection->select(moved, QItemSelectionModel::ClearAndSelect);
    selection->setCurrentIndex(moved, QItemSelectionModel::NoUpdate);
    selection->blockSignals(blocked);
    // With the selection signals blocked the view is not told to repaint, so it is done
    // explicitly.
    m_pTreeView->viewport()->update();
  }
  emit layoutChanged();
  return true;
}

// Updates the tree and the database together and then saves. Both callers have already asked the
// change guard and written the file.
void CVySheetViewsTabModel::move(CVyUISheetViewsTabItem* target, CVyUISheetViewsTabItem* item)
{
  if (!target || !item)
    return;
  // The locker is created before the category changes and is handed to the save, so that change
  // and save share one lock.
  CVyDWLFileWriteLocker locker(m_pSmDb.get());
  target->move(item, m_pNoneCategory);
  target->sortChildren();
  SheetSetChangeGuard::saveOrTakeBack(locker, m_pSmDb.get(), window());
}

QWidget* CVySheetViewsTabModel::window() const { return m_pTreeView ? m_pTreeView->window() : nullptr; }

// An empty name finds the unnamed category, paired with the sheet set item. If nothing matches,
// both pointers are null, so callers must test before use.
std::pair<dst::OdSmViewCategory*, CVyUISheetViewsTabItem*>
CVySheetViewsTabModel::getCategoryByName(const OdString& name) const
{
  for (const auto& entry : m_categoryItems)
    if (entry.first && entry.first->getName() == name)
      return entry;
  return {nullptr, nullptr};
}

// Gives the class tree item expected to hold the view. The search goes by category name; the
// fallback matters when the sheet set has no unnamed category and the empty name finds no entry.
CVyUISheetViewsTabItem* CVySheetViewsTabModel::classItemOf(const dst::OdSmSheetView* view) const
{
  if (CVyUISheetViewsTabItem* item = getCategoryByName(categoryNameOf(view)).second)
    return item;
  // A view of no class is listed under the sheet set itself: its item must go with it.
  const bool none = !view || view->getCategory().isNull();
  return none && m_pClassRoot && m_pClassRoot->childrenCount() > 0 ? m_pClassRoot->childAt(0) : nullptr;
}

// Accepts an item from either tree, since the matching class tree item is looked up by the id of
// its view. className is a class name or the none text.
void CVySheetViewsTabModel::setCaterories(CVyUISheetViewsTabItem* item, const QString& className)
{
  dst::OdSmSheetView* view = viewOf(item);
  if (!view)
    return;
  if (qs(categoryNameOf(view)) == className)
    return;
  // The user sees "None", but the database knows an empty name. Thus "None" becomes "" here and
  // matches the unnamed category, whose item is the sheet set row.
  const OdString wanted = className == noneText() ? OdString() : od(className);
  CVyUISheetViewsTabItem* target = nullptr;
  CVyUISheetViewsTabItem* viewItem = nullptr;
  // One pass looks for both the target class and the item to move; the first match for each is
  // kept.
  for (const auto& entry : m_categoryItems) {
    if (!target && entry.first->getName() == wanted)
      target = entry.second;
    if (!viewItem)
      for (CVyUISheetViewsTabItem* child : entry.second->getChildren())
        if (handleOf(child) == view->getObjectId()) {
          viewItem = child;
          break;
        }
  }
  // A view of no class hangs under the sheet set's item, which stands for no category.
  if (!target && wanted.isEmpty() && m_pClassRoot && m_pClassRoot->childrenCount() > 0)
    target = m_pClassRoot->childAt(0);
  // The map may have no entry for the sheet set item, so the place where the view's class says it
  // should be is searched as well.
  if (!viewItem)
    if (CVyUISheetViewsTabItem* from = classItemOf(view))
      for (CVyUISheetViewsTabItem* child : from->getChildren())
        if (handleOf(child) == view->getObjectId()) {
          viewItem = child;
          break;
        }
  // The guard comes last because || stops at the first true operand: it is not consulted when
  // there is nothing to move.
  if (!target || !viewItem || SheetSetChangeGuard::refused(m_pSmDb.get(), window()))
    return;
  QString why;
  // The writer gets className and not the empty name, in line with dropMimeData, which passes the
  // none text for "no class".
  if (CVySheetViewsRefresh::setCategoryInFile(view, od(className), &why))
    move(target, viewItem);
  else
    CVyMessageBox::warning(window(), QString(), why, QMessageBox::Ok);
}

// Enters an existing category into the tree, the map and the list of names. The category itself is
// not added to the sheet set here.
void CVySheetViewsTabModel::addNewClass(dst::OdSmViewCategory* category)
{
  if (!category || !m_pRootNode || m_pRootNode->childrenCount() == 0)
    return;
  emit layoutAboutToBeChanged();
  auto* item = new CVyUISheetViewsTabItem(dst::OdSmComponentPtr(category), SVClass, m_pRootNode->childAt(0));
  if (!m_categoryItems.count(category))
    m_categoryItems[category] = item;
  m_categories << qs(category->getName());
  emit layoutChanged();
}

// Adds each block to the sheet set and then offers the resulting reference to every category that
// has a block collection.
void CVySheetViewsTabModel::setCalloutBlocksToAllCategories(
  const std::vector<std::tuple<QString, QString, QString>>& blocks)
{
  dst::OdSmSheetSetPtr set = m_pSmDb.isNull() ? dst::OdSmSheetSetPtr() : m_pSmDb->getSheetSet();
  if (set.isNull())
    return;
  dst::OdSmViewCategoriesPtr categories = set->getViewCategories();
  for (const auto& block : blocks) {
    dst::OdSmDbBlockRecordReferencePtr reference =
      CSheetgroupsPlacement::addToSheetSetCalloutBlocks(set.get(), block);
    if (reference.isNull() || categories.isNull())
      continue;
    auto it = categories->getEnumerator();
    while (dst::OdSmViewCategoryPtr category = it.next()) {
      dst::OdSmCalloutBlocksPtr own = category->getCalloutBlocks();
      if (own.isNull())
        continue;
      // A category that already lists this reference is skipped, so it is not entered twice.
      bool has = false;
      auto listed = own->getEnumerator();
      while (dst::OdSmDbBlockRecordReferencePtr each = listed.next())
        has = has || each == reference;
      if (!has)
        own->add(reference.get());
    }
  }
}

// Removes a class from the tree, the lookups and the sheet set. View items still below the class
// are deleted with it and are not moved elsewhere.
void CVySheetViewsTabModel::removeClassItem(CVyUISheetViewsTabItem* item)
{
  if (!item || !item->parent())
    return;
  emit layoutAboutToBeChanged();
  CVyUISheetViewsTabItem* owner = item->parent();
  const int row = item->itemIndexInParent();
  // Row, owner and category are fetched beforehand, because the item is gone after removeChildAt
  // while the category is still needed for the clean-up.
  dst::OdSmViewCategoryPtr category(dynamic_cast<dst::OdSmViewCategory*>(item->node().get()));
  const QModelIndex parentIndex =
    owner == m_pRootNode ? QModelIndex() : newModelIndex(owner, owner->itemIndexInParent());
  beginRemoveRows(parentIndex, row, row);
  owner->removeChildAt(row);
  endRemoveRows();
  if (!category.isNull()) {
    // Without this the map would keep a pointer to the deleted item, and later lookups by name
    // would return it.
    m_categoryItems.erase(category.get());
    m_categories.removeOne(qs(category->getName()));
    if (auto* categories = dynamic_cast<dst::OdSmViewCategories*>(category->getOwner()))
      categories->remove(category);
  }
  emit layoutChanged();
}

// The handle is the object id of the sheet view, not the handle of the named view in the drawing.
// The sheet tree is searched because there the parent of a view is its sheet.
dst::OdSmSheetPtr CVySheetViewsTabModel::getSmSheetForView(const OdString& handle) const
{
  if (!m_pSheetRoot || m_pSheetRoot->childrenCount() == 0)
    return dst::OdSmSheetPtr();
  for (CVyUISheetViewsTabItem* sheet : m_pSheetRoot->childAt(0)->getChildren())
    for (CVyUISheetViewsTabItem* view : sheet->getChildren())
      if (handleOf(view) == handle)
        return dst::OdSmSheetPtr(dynamic_cast<dst::OdSmSheet*>(sheet->node().get()));
  return dst::OdSmSheetPtr();
}

// ---- following the drawings ---------------------------------------------------------------------

std::vector<CVySheetViewsTabModel::NamedView>
CVySheetViewsTabModel::namedViewsOfLayout(OdDbDatabase* drawing, dst::OdSmDbLayoutReference* layout)
{
  std::vector<NamedView> views;
  if (!drawing || !layout)
    return views;
  // The layout reference is translated into an id of this very drawing, which can then be compared
  // with the layout id of each view record.
  const OdDbObjectId layoutId = CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(drawing, layout);
  if (layoutId.isNull())
    return views;
  OdDbViewTablePtr table = OdDbViewTable::cast(drawing->getViewTableId().openObject().get());
  if (table.isNull())
    return views;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbViewTableRecordPtr named = OdDbViewTableRecord::cast(it->getRecordId().openObject().get());
    // Erased records and named views that belong to another layout are skipped.
    if (named.isNull() || named->isErased() || named->getLayout() != layoutId)
      continue;
    // The handle is kept as text; updateSheetViews later uses it to recognise a view even after
    // its name has changed.
    views.push_back({named->objectId().getHandle().ascii(), named->getName(), named->getCategoryName()});
  }
  return views;
}

// Null is normal for a sheet without views, as no item exists for it.
CVyUISheetViewsTabItem* CVySheetViewsTabModel::sheetItemOf(const dst::OdSmSheet* sheet) const
{
  if (!sheet || !m_pSheetRoot || m_pSheetRoot->childrenCount() == 0)
    return nullptr;
  for (CVyUISheetViewsTabItem* child : m_pSheetRoot->childAt(0)->getChildren())
    if (handleOf(child) == sheet->getObjectId())
      return child;
  return nullptr;
}

// Adds all named views of the layout without comparing them with existing ones, so it suits a
// sheet not yet in the tree; updateSheetViews is the one that compares. The result says whether
// the layout has named views.
bool CVySheetViewsTabModel::addViewsFromSheet(dst::OdSmSheetPtr sheet, OdDbDatabase* drawing)
{
  if (sheet.isNull() || sheet->getLayout().isNull())
    return false;
  const QString file = drawingFileOf(sheet->getLayout().get());
  // Declared outside the block so that a drawing loaded here stays alive while the raw pointer is
  // in use.
  OdDbDatabasePtr loaded;
  if (!drawing) {
    loaded = CVyModelViewTabModel::loadDrawing(file);
    drawing = loaded.get();
  }
  if (!drawing)
    return false;
  const std::vector<NamedView> views = namedViewsOfLayout(drawing, sheet->getLayout().get());
  // Starts as null; the first addView creates the sheet item and the following calls reuse it.
  CVyUISheetViewsTabItem* sheetItem = nullptr;
  dst::OdSmSheetViewsPtr collection = sheet->getSheetViews();
  for (const NamedView& named : views)
    addView(collection.get(), named, sheetItem, sheet, od(file));
  if (sheetItem)
    sheetItem->sortChildren();
  return !views.empty();
}

// Creates the view in the database with its reference to the drawing, then one item in each tree.
// Class children are sorted here, while sorting the sheet item is left to the caller, who does it
// once after the last view.
void CVySheetViewsTabModel::addView(dst::OdSmSheetViews* views, const NamedView& named,
                                    CVyUISheetViewsTabItem*& sheetItem, dst::OdSmSheetPtr sheet,
                                    const OdString& drawingFile)
{
  if (!views || sheet.isNull() || !m_pClassRoot || !m_pSheetRoot || m_pClassRoot->childrenCount() == 0 ||
      m_pSheetRoot->childrenCount() == 0)
    return;
  dst::OdSmSheetViewPtr view = dst::OdSmSheetView::createObject();
  view->initNew(views);
  dst::OdSmDbViewReferencePtr reference = dst::OdSmDbViewReference::createObject();
  reference->initNew(view);
  reference->setAcDbHandle(named.handle);
  reference->setFileName(drawingFile);
  reference->setName(named.name);
  view->setNamedView(reference);
  view->setTitle(named.name);
  views->add(view);

  CVyUISheetViewsTabItem* classSet = m_pClassRoot->childAt(0);
  auto found = getCategoryByName(named.category);
  // A category named in the drawing but not known to the sheet set is created on the spot and
  // entered in the map, so the next view with that name finds it.
  if (!found.first) {
    dst::OdSmSheetSetPtr sheetSet = m_pSmDb.isNull() ? dst::OdSmSheetSetPtr() : m_pSmDb->getSheetSet();
    dst::OdSmViewCategoriesPtr categories =
      sheetSet.isNull() ? dst::OdSmViewCategoriesPtr() : sheetSet->getViewCategories();
    dst::OdSmViewCategoryPtr category = categories.isNull()
                                          ? dst::OdSmViewCategoryPtr()
                                          : categories->createViewCategory(named.category, OdString());
    if (!category.isNull()) {
      category->getCalloutBlocks();
      CVyUISheetViewsTabItem* item = classSet;
      // As in rebuildTree, the unnamed category gets no row and is represented by the sheet set
      // item.
      if (named.category.isEmpty())
        m_pNoneCategory = category;
      else
        item = new CVyUISheetViewsTabItem(category, SVClass, classSet);
      m_categoryItems[category.get()] = item;
      if (!named.category.isEmpty())
        m_categories << qs(named.category);
      found = {category.get(), item};
    }
  }
  // If no category could be found or created, this is null, and the view is listed directly below
  // the sheet set.
  view->setCategory(found.first);
  CVyUISheetViewsTabItem* classItem = found.second ? found.second : classSet;
  new CVyUISheetViewsTabItem(view, SVClassView, classItem);
  classItem->sortChildren();
  // The parameter is a reference, so the new item reaches the caller. Creating it this late means
  // a sheet gets no row before it has a view.
  if (!sheetItem)
    sheetItem = new CVyUISheetViewsTabItem(sheet, SVSheet, m_pSheetRoot->childAt(0));
  new CVyUISheetViewsTabItem(view, SVSheetView, sheetItem);
}

namespace
{
// Marks the class tree item of a view for removal together with its parent. Ids are compared
// because the caller knows the view from the sheet tree, where it has a different item.
void searchSheetView(const dst::OdSmComponent* view, CVySheetViewsTabModel::Removals& marks,
                     CVyUISheetViewsTabItem* classItem)
{
  if (!view || !classItem)
    return;
  for (CVyUISheetViewsTabItem* child : classItem->getChildren())
    if (handleOf(child) == view->getObjectId()) {
      marks.emplace(child, classItem);
      return;
    }
}
} // namespace

// Brings a sheet in line with its drawing by matching handles. With items 1A and 1B and named
// views 1B and 1C, 1B is kept unchanged, 1A is removed from both trees and 1C is added.
void CVySheetViewsTabModel::updateSheetViews(dst::OdSmSheetPtr sheet, const std::vector<NamedView>& named)
{
  if (sheet.isNull())
    return;
  CVyUISheetViewsTabItem* sheetItem = sheetItemOf(sheet.get());
  // When the drawing has no named views left, the sheet row itself goes too, since sheets without
  // views are not shown.
  if (sheetItem && named.empty()) {
    removeItems(std::vector<dst::OdSmSheetPtr>{sheet});
    return;
  }
  dst::OdSmSheetViewsPtr collection = sheet->getSheetViews();
  const OdString file =
    sheet->getLayout().isNull() ? OdString() : od(drawingFileOf(sheet->getLayout().get()));
  std::vector<NamedView> remaining = named;
  if (sheetItem) {
    Removals marks;
    std::vector<dst::OdSmSheetViewPtr> gone;
    for (CVyUISheetViewsTabItem* child : sheetItem->getChildren()) {
      dst::OdSmSheetView* view = viewOf(child);
      const OdString handle =
        view && !view->getNamedView().isNull() ? view->getNamedView()->getAcDbHandle() : OdString();
          // An item without a handle matches nothing and is therefore removed.
          auto match = std::find_if(remaining.begin(), remaining.end(), [&handle](const NamedView& each) {
        return !handle.isEmpty() && each.handle == handle;
      });
      if (match != remaining.end()) {
        // Each match is taken out, so one named view accounts for one item at most and what
        // remains at the end is new.
        remaining.erase(match);
        continue;
      }
      // Items are just marked here, as deleting them would change the child list this loop runs
      // over.
      marks.emplace(child, sheetItem);
      if (view)
        gone.emplace_back(view);
    }
    if (!marks.empty()) {
      for (const dst::OdSmSheetViewPtr& view : gone) {
        // The class item is looked up while the view is still in the collection and its category
        // can be read.
        searchSheetView(view.get(), marks, classItemOf(view.get()));
        if (!collection.isNull())
          collection->remove(view);
      }
      removeItems(marks);
    }
  }
  // Either the sheet had no item, and the first addView creates one, or the new views join the
  // existing item.
  for (const NamedView& each : remaining)
    addView(collection.get(), each, sheetItem, sheet, file);
  if (sheetItem)
    sheetItem->sortChildren();
}

void CVySheetViewsTabModel::removeItems(const std::vector<dst::OdSmSheetPtr>& sheets)
{
  Removals marks;
  for (const dst::OdSmSheetPtr& sheet : sheets) {
    CVyUISheetViewsTabItem* sheetItem = sheetItemOf(sheet.get());
    if (!sheetItem)
      continue;
    // The view items below the sheet are not marked, because they are deleted along with it. Only
    // their counterparts in the class tree need marks of their own.
    marks.emplace(sheetItem, sheetItem->parent());
    for (CVyUISheetViewsTabItem* child : sheetItem->getChildren()) {
      dst::OdSmSheetView* view = viewOf(child);
      if (view)
        searchSheetView(view, marks, classItemOf(view));
    }
    // Cleared last, since finding the class items above reads the category of each view.
    if (dst::OdSmSheetViewsPtr views = sheet->getSheetViews(); !views.isNull())
      views->clear();
  }
  if (!marks.empty()) {
    removeItems(marks);
    emit layoutChanged();
  }
}

// Deletes the marked items from both trees. No mark may lie below another marked item, because its
// parent could already have been deleted when its turn comes.
void CVySheetViewsTabModel::removeItems(const Removals& marks)
{
  // A full reset is used because the marks span both trees while the view shows one of them.
  beginResetModel();
  // A reset makes the tree view forget what was expanded, so the state is stored in the items now
  // and applied again afterwards.
  if (m_pRootNode)
    saveExpansion(QModelIndex(), m_pRootNode);
  for (const auto& mark : marks)
    if (mark.second)
      mark.second->removeChild(mark.first);
  endResetModel();
  if (m_pRootNode)
    restoreExpansion(QModelIndex(), m_pRootNode);
  emit layoutChanged();
}

// ---- finding views --------------------------------------------------------------------------------

CVyUISheetViewsTabItem* GetCurrentItem(CVyUISheetViewsTabItem* item, const OdString& handle)
{
  // Searches depth first below the item, not the item itself, and works on either tree. The handle
  // is that of the named view in the drawing, unlike in getSmSheetForView.
  if (!item)
    return nullptr;
  for (CVyUISheetViewsTabItem* child : item->getChildren()) {
    dst::OdSmSheetView* view = viewOf(child);
    if (view && !view->getNamedView().isNull() && view->getNamedView()->getAcDbHandle() == handle)
      return child;
    if (CVyUISheetViewsTabItem* found = GetCurrentItem(child, handle))
      return found;
  }
  return nullptr;
}

// Tells whether the title is taken by the item itself or anything below it. The excluded component
// lets a view keep its own title; as the comparison is by component, its items in both trees are
// passed over.
bool HasNamedSheetView(const CVyUISheetViewsTabItem* item, const OdString& title,
                       const dst::OdSmComponent* excluded)
{
  if (!item)
    return false;
  const dst::OdSmSheetView* view = viewOf(item);
  if (view && view != excluded && view->getTitle() == title)
    return true;
  for (const CVyUISheetViewsTabItem* child : item->getChildren())
    if (HasNamedSheetView(child, title, excluded))
      return true;
  return false;
}
