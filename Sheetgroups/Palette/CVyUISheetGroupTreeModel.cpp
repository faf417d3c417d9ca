/*
 * Mirrors the sheet set of a database as a tree of items and serves it to a Qt tree view, where a
 * drop moves components in the database and in the tree together. An item owns its children and
 * points at its database component; a hidden root without a component stands above the sheet set.
 * Model indexes carry the address of their item, so rows are looked up from the parent's child
 * list and a reload has to reset the model. Expansion is kept in the items across a move and by
 * component id across a reload. The functions at the end carry expansion and selection between the
 * items and a view.
 */
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTreeView>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVySheetSetChangeGuard.h"
#include "Sheetgroups/include/csheetgroupshelper.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// The resolved file of a reference, its stored name when it does not resolve.
QString filePath(const dst::OdSmFileReference* reference)
{
  // A null reference gives an empty path, which getNewSheetLocation relies on to fall back to the
  // default folder.
  if (!reference)
    return QString();
  const QString resolved = qs(reference->resolveFileName());
  return QDir::toNativeSeparators(resolved.isEmpty() ? qs(reference->getFileName()) : resolved);
}

// The enumeration of a subset, in stored order.
std::vector<dst::OdSmComponentPtr> componentsOf(const dst::OdSmSubset* subset)
{
  // The enumeration is copied into a list of smart pointers, so callers can address a component by
  // position and hold it while the subset changes.
  std::vector<dst::OdSmComponentPtr> components;
  if (!subset)
    return components;
  dst::OdSmEnum<dst::OdSmComponent> items = subset->getSheetEnumerator();
  for (dst::OdSmComponentPtr c = items.next(); !c.isNull(); c = items.next())
    components.push_back(c);
  return components;
}

// Records the expansion of the subsets below the item, keyed by component id, because a reload
// replaces the item objects and their addresses mean nothing afterwards. The item passed in is not
// recorded itself; reloadFromDb carries the state of the top item separately.
void saveExpandedState(const CVyUISheetGroupTreeItem* item, std::map<std::wstring, bool>& table)
{
  for (int i = 0; i < item->childrenCount(); ++i) {
    const CVyUISheetGroupTreeItem* child = item->childAt(i);
    if (child->getItemType() != kItemSubset)
      continue;
    table.emplace(std::wstring(child->node()->getObjectId().c_str()), child->isExpanded());
    saveExpandedState(child, table);
  }
}
} // namespace

// ---- items ---------------------------------------------------------------------------------------

CVyUISheetGroupTreeItem::CVyUISheetGroupTreeItem(dst::OdSmComponent* component,
                                                 CVyUISheetGroupTreeItem* parent)
  : m_parent(parent), m_node(component)
{
  // The sheet set is a subset too: it is asked for before the subset.
  if (dynamic_cast<dst::OdSmSheet*>(component)) {
    // The type is fixed here from the component's class. The static casts to a sheet or a subset
    // elsewhere rest on it. A null component, as the hidden root has, matches no branch.
    m_itemType = kItemSheet;
    m_sheetState = kStateAvailable;
  } else if (dynamic_cast<dst::OdSmSheetSet*>(component)) {
    m_itemType = kItemSheetSet;
  } else if (dynamic_cast<dst::OdSmSubset*>(component)) {
    m_itemType = kItemSubset;
  }
}

// Deleting an item deletes the whole branch below it, so an item must be out of its parent's list
// before it is deleted alone.
CVyUISheetGroupTreeItem::~CVyUISheetGroupTreeItem() { deleteChildren(); }

// The type is held as bits. Clearing the lowest set bit leaves zero when just one was set: 4 & 3
// is 0, a single kind, while 6 & 5 is 4, a mixture reported as kItemMultiple.
SheetListTabItemType CVyUISheetGroupTreeItem::getItemType() const
{
  if (m_itemType == 0)
    return kItemNone;
  if ((m_itemType & (m_itemType - 1)) == 0)
    return static_cast<SheetListTabItemType>(m_itemType);
  return kItemMultiple;
}

// A linear search in the parent's list. It gives -1 for an item without a parent and for one that
// names a parent whose list does not hold it, as between construction and insertChild.
int CVyUISheetGroupTreeItem::itemIndexInParent() const
{
  return m_parent ? m_parent->m_children.indexOf(const_cast<CVyUISheetGroupTreeItem*>(this)) : -1;
}

// Takes ownership of the child. A row outside the present list, -1 included, appends; with three
// children, row 3 appends as well.
void CVyUISheetGroupTreeItem::insertChild(CVyUISheetGroupTreeItem* child, int row)
{
  if (!child)
    return;
  if (row >= 0 && row < m_children.size())
    m_children.insert(row, child);
  else
    m_children.append(child);
  // The constructor sets the parent without entering the item in its list, so a child that already
  // names this item needs no removal. A child of another parent is taken off that list, or two
  // items would own it.
  if (child->m_parent && child->m_parent != this)
    child->m_parent->m_children.removeOne(child);
  child->m_parent = this;
}

// Only takes the child out of the list: it is not deleted and still names this item as its parent.
// An index out of range does nothing.
void CVyUISheetGroupTreeItem::removeChildAt(int index)
{
  if (index >= 0 && index < m_children.size())
    m_children.removeAt(index);
}

// The list is emptied before the children are deleted, so this item at no moment lists a deleted
// child.
void CVyUISheetGroupTreeItem::deleteChildren()
{
  const QList<CVyUISheetGroupTreeItem*> children = m_children;
  m_children.clear();
  qDeleteAll(children);
}

// Strict: an item is not its own descendant. canDropMimeData therefore compares the item with the
// target separately.
bool CVyUISheetGroupTreeItem::isDecendentOf(const CVyUISheetGroupTreeItem* item) const
{
  for (const CVyUISheetGroupTreeItem* up = m_parent; up; up = up->m_parent)
    if (up == item)
      return true;
  return false;
}

// Moves the component in the database first and the item in the tree second. The two numbers count
// differently: position is the place among the target's components before the removal, row the
// place in the child list after it. Moving the first of A, B, C, D to just before D takes position
// 3 and row 2.
void CVyUISheetGroupTreeItem::setParent(CVyUISheetGroupTreeItem* newParent, int row, int position)
{
  if (!m_parent || !newParent || m_node.isNull())
    return;
  auto* oldSubset = dynamic_cast<dst::OdSmSubset*>(m_parent->node());
  auto* newSubset = dynamic_cast<dst::OdSmSubset*>(newParent->node());
  if (!oldSubset || !newSubset)
    return;
  // The anchor is taken before the component leaves its place. A drop onto the subset itself
  // (no position) puts the component first, in the database as in the tree.
  const std::vector<dst::OdSmComponentPtr> components = componentsOf(newSubset);
  const size_t at = position < 0 ? 0 : static_cast<size_t>(position);
  // A position at or past the end leaves the anchor null, as when dropping behind the last of
  // three components with position 3.
  dst::OdSmComponentPtr anchor = at < components.size() ? components[at] : dst::OdSmComponentPtr();
  // The component can't be anchored on itself once removed. For B in A, B, C with position 1 the
  // anchor becomes C, so B returns between A and C.
  if (anchor.get() == m_node.get()) // onto its own place: it stays there
    anchor = at + 1 < components.size() ? components[at + 1] : dst::OdSmComponentPtr();
  try {
    dst::OdSmComponentPtr keep = m_node;
    oldSubset->removeComponent(keep.get());
    newSubset->insertComponent(keep.get(), anchor.get());
  } catch (const OdError&) {
    return; // the database refused: the tree stays as the database is
  }
  // The old parent's list is cleared of the item first, and the null parent keeps insertChild from
  // removing it again. Within one parent this also makes the row count without the item.
  m_parent->m_children.removeOne(this);
  m_parent = nullptr;
  newParent->insertChild(this, row < 0 ? 0 : row);
}

QString CVyUISheetGroupTreeItem::data() const
{
  if (m_node.isNull())
    return QString();
  if (m_itemType == kItemSheet)
    return CSheetgroupsHelper::getSheetTitle(m_node.get()).toQString();
  return qs(m_node->getName());
}

// A sheet answers with the subset that holds it, a subset or the sheet set with itself. The result
// is null when that item has no subset behind it, so callers test it.
dst::OdSmSubsetPtr CVyUISheetGroupTreeItem::getNearestOdSmSubset() const
{
  const CVyUISheetGroupTreeItem* item = m_itemType == kItemSheet ? m_parent : this;
  return item ? dst::OdSmSubsetPtr(dynamic_cast<dst::OdSmSubset*>(item->node())) : dst::OdSmSubsetPtr();
}

// The default folder stands in when there is no subset, when the subset has no location reference,
// or when the reference yields an empty path.
QString CVyUISheetGroupTreeItem::getNewSheetLocation() const
{
  QString location;
  dst::OdSmSubsetPtr subset = getNearestOdSmSubset();
  if (!subset.isNull())
    location = filePath(subset->getNewSheetLocation().get());
  return location.isEmpty() ? CSheetgroupsHelper::getDefaultSheetGroupLocation().toQString() : location;
}

QString CVyUISheetGroupTreeItem::getTemplateName(InfoType type) const
{
  dst::OdSmSubsetPtr subset = getNearestOdSmSubset();
  dst::OdSmDbLayoutReferencePtr layout =
    subset.isNull() ? dst::OdSmDbLayoutReferencePtr() : subset->getDefDwtLayout();
  if (layout.isNull())
    return QString();
  if (type == kInfoLayoutName)
    return qs(layout->getName());
  if (type == kInfoFile)
    return filePath(layout.get());
  // Both texts go into one arg call, so a percent sign in the layout name is not read as a place
  // marker. Layout A1 in a.dwt gives "A1(a.dwt)".
  return QStringLiteral("%1(%2)").arg(qs(layout->getName()), filePath(layout.get()));
}

// Walks the branch and renames the drawing in the layout references of its sheets. The stored name
// is brought to native separators before the comparison but oldPath is not, so callers pass
// oldPath with native separators. The comparison is case-sensitive.
void CVyUISheetGroupTreeItem::updateDrawingFileName(const QString& oldPath, const QString& newPath)
{
  if (m_itemType == kItemSheet) {
    auto* sheet = static_cast<dst::OdSmSheet*>(m_node.get());
    dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
    if (!layout.isNull() && QDir::toNativeSeparators(qs(layout->getFileName())) == oldPath)
      layout->setFileName(od(newPath));
    return;
  }
  for (CVyUISheetGroupTreeItem* child : m_children)
    child->updateDrawingFileName(oldPath, newPath);
}

// ---- the model -----------------------------------------------------------------------------------

const char* const CVyUISheetGroupTreeModel::kMimeType = "application/x-noru-sheet-list-items";

// Builds no tree; reloadFromDb creates the root when there is none. The random token marks the
// drags of this model, so that draggedItems can tell them from those of another instance.
CVyUISheetGroupTreeModel::CVyUISheetGroupTreeModel() : m_token(QRandomGenerator::global()->generate64()) {}

CVyUISheetGroupTreeModel::CVyUISheetGroupTreeModel(dst::OdSmDatabase* db)
  : m_db(db), m_token(QRandomGenerator::global()->generate64())
{
  // The root is made even without a database or sheet set, so the model is then empty but valid.
  m_root = new CVyUISheetGroupTreeItem(nullptr, nullptr);
  dst::OdSmSheetSetPtr sheetSet = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  if (sheetSet.isNull())
    return;
  auto* top = new CVyUISheetGroupTreeItem(sheetSet.get(), m_root);
  top->setExpanded(true);
  m_root->insertChild(top, -1);
  generateTree(sheetSet.get(), top, {});
}

CVyUISheetGroupTreeModel::~CVyUISheetGroupTreeModel() { delete m_root; }

// Adds items for the components of the subset below parent, depth first and in stored order. The
// expansion table is keyed by component id; a subset missing from it, or stored as collapsed,
// keeps the state its item was constructed with.
void CVyUISheetGroupTreeModel::generateTree(dst::OdSmSubset* subset, CVyUISheetGroupTreeItem* parent,
                                            const std::map<std::wstring, bool>& expansion)
{
  for (const dst::OdSmComponentPtr& component : componentsOf(subset)) {
    auto* item = new CVyUISheetGroupTreeItem(component.get(), parent);
    // A component that is neither sheet nor subset gets no row. The item isn't in the parent's
    // list yet, so it can be deleted directly.
    if (item->getItemType() == kItemNone) {
      delete item;
      continue;
    }
    parent->insertChild(item, -1);
    if (item->getItemType() != kItemSubset)
      continue;
    generateTree(static_cast<dst::OdSmSubset*>(component.get()), item, expansion);
    if (!expansion.empty()) {
      auto found = expansion.find(std::wstring(component->getObjectId().c_str()));
      if (found != expansion.end() && found->second)
        item->setExpanded(true);
    }
  }
}

// The pointer in the index is followed without a check, so the index must belong to this model and
// its item must still exist.
CVyUISheetGroupTreeItem* CVyUISheetGroupTreeModel::itemOf(const QModelIndex& index) const
{
  return index.isValid() ? static_cast<CVyUISheetGroupTreeItem*>(index.internalPointer()) : nullptr;
}

// An invalid parent stands for the hidden root, so the sheet set is the row 0 the view sees at the
// top.
QModelIndex CVyUISheetGroupTreeModel::index(int row, int column, const QModelIndex& parent) const
{
  if (!m_root || column != 0 || row < 0)
    return QModelIndex();
  CVyUISheetGroupTreeItem* item = parent.isValid() ? itemOf(parent) : m_root;
  if (!item || row >= item->childrenCount())
    return QModelIndex();
  return createIndex(row, 0, item->childAt(row));
}

QModelIndex CVyUISheetGroupTreeModel::parent(const QModelIndex& index) const
{
  CVyUISheetGroupTreeItem* item = itemOf(index);
  CVyUISheetGroupTreeItem* up = item ? item->parent() : nullptr;
  // The children of the hidden root are top-level rows, and Qt expects an invalid parent for
  // those.
  if (!up || up == m_root)
    return QModelIndex();
  const int row = up->itemIndexInParent();
  return row < 0 ? QModelIndex() : createIndex(row, 0, up);
}

int CVyUISheetGroupTreeModel::rowCount(const QModelIndex& parent) const
{
  // Children hang on column 0 only, as is usual for Qt tree models.
  if (!m_root || parent.column() > 0)
    return 0;
  CVyUISheetGroupTreeItem* item = parent.isValid() ? itemOf(parent) : m_root;
  return item ? item->childrenCount() : 0;
}

int CVyUISheetGroupTreeModel::columnCount(const QModelIndex&) const { return m_root ? 1 : 0; }

QVariant CVyUISheetGroupTreeModel::data(const QModelIndex& index, int role) const
{
  CVyUISheetGroupTreeItem* item = itemOf(index);
  if (!item)
    return QVariant();
  if (role == Qt::DisplayRole)
    return item->data();
  if (role == Qt::DecorationRole) {
    const QIcon icon =
      CSheetgroupsHelper::getSSMTreeItemIcon(item->getItemType(), item->getSheetState(), false);
    return icon.isNull() ? QVariant() : QVariant(icon);
  }
  return QVariant();
}

// The sheet set can't be dragged and a sheet takes no drops; subsets do both. canDropMimeData
// keeps the same rules for the actual drop, where the dragged items are known too.
Qt::ItemFlags CVyUISheetGroupTreeModel::flags(const QModelIndex& index) const
{
  CVyUISheetGroupTreeItem* item = itemOf(index);
  if (!item)
    return Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
  switch (item->getItemType()) {
  case kItemSheetSet:
    return Qt::ItemIsSelectable | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
  case kItemSheet:
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
  default:
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
  }
}

Qt::DropActions CVyUISheetGroupTreeModel::supportedDropActions() const
{
  return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions CVyUISheetGroupTreeModel::supportedDragActions() const
{
  return Qt::CopyAction | Qt::MoveAction;
}

QStringList CVyUISheetGroupTreeModel::mimeTypes() const { return {QString::fromLatin1(kMimeType)}; }

// The payload is the model's token followed by the item addresses, as 64-bit numbers: dragging two
// items writes three numbers. It has meaning only inside the running program, and draggedItems
// checks it before using an address.
QMimeData* CVyUISheetGroupTreeModel::mimeData(const QModelIndexList& indexes) const
{
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << m_token;
  for (const QModelIndex& index : indexes)
    if (CVyUISheetGroupTreeItem* item = itemOf(index))
      out << static_cast<quint64>(reinterpret_cast<quintptr>(item));
  auto* data = new QMimeData();
  data->setData(QString::fromLatin1(kMimeType), bytes);
  return data;
}

// Searches the tree with an explicit stack. The hidden root is walked through but doesn't count as
// a match, so it can't be dragged.
bool CVyUISheetGroupTreeModel::isLiveItem(quint64 value) const
{
  // Compared with the model's own items only; a value is never taken for an item before that.
  std::vector<const CVyUISheetGroupTreeItem*> stack{m_root};
  while (!stack.empty()) {
    const CVyUISheetGroupTreeItem* item = stack.back();
    stack.pop_back();
    if (!item)
      continue;
    if (item != m_root && static_cast<quint64>(reinterpret_cast<quintptr>(item)) == value)
      return true;
    for (int i = 0; i < item->childrenCount(); ++i)
      stack.push_back(item->childAt(i));
  }
  return false;
}

// Reads the payload back in the order written by mimeData, listing a repeated item once. One
// unreadable or unknown value empties the whole result, so a drop handles the full drag or
// nothing.
std::vector<CVyUISheetGroupTreeItem*> CVyUISheetGroupTreeModel::draggedItems(const QMimeData* data) const
{
  std::vector<CVyUISheetGroupTreeItem*> items;
  if (!data || !m_root || !data->hasFormat(QString::fromLatin1(kMimeType)))
    return items;
  QByteArray bytes = data->data(QString::fromLatin1(kMimeType));
  QDataStream in(&bytes, QIODevice::ReadOnly);
  quint64 token = 0;
  in >> token;
  if (in.status() != QDataStream::Ok || token != m_token)
    return items; // another model's drag, or not ours at all
  while (!in.atEnd()) {
    quint64 value = 0;
    in >> value;
    if (in.status() != QDataStream::Ok)
      return {};
    if (!isLiveItem(value))
      return {};
    auto* item = reinterpret_cast<CVyUISheetGroupTreeItem*>(static_cast<quintptr>(value));
    if (std::find(items.begin(), items.end(), item) == items.end())
      items.push_back(item);
  }
  return items;
}

bool CVyUISheetGroupTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                               const QModelIndex& parent) const
{
  CVyUISheetGroupTreeItem* target = itemOf(parent);
  if (!target || action == Qt::IgnoreAction || !data || !data->hasFormat(QString::fromLatin1(kMimeType)))
    return false;
  if (target->getItemType() != kItemSheetSet && target->getItemType() != kItemSubset)
    return false;
  const std::vector<CVyUISheetGroupTreeItem*> items = draggedItems(data);
  if (items.empty())
    return false;
  // A branch can't go into itself: moving a subset below its own descendant would cut both off
  // from the root and close a ring of parents.
  for (CVyUISheetGroupTreeItem* item : items)
    if (item == target || target->isDecendentOf(item) || item->getItemType() == kItemSheetSet)
      return false;
  return true;
}

bool CVyUISheetGroupTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                            const QModelIndex& parent)
{
  // The conditions are tested again here, since the drop may be asked for without a preceding
  // canDropMimeData.
  if (m_db.isNull() || !canDropMimeData(data, action, row, column, parent))
    return false;
  QWidget* window = m_view ? m_view->window() : nullptr;
  // Another instance holding the set: nothing moves, not even on screen.
  if (SheetSetChangeGuard::refused(m_db.get(), window))
    return false;
  CVyDWLFileWriteLocker locker(m_db.get());
  // Expansion is read while the view's indexes still match the rows. The items carry it through
  // the move, and it is put back after layoutChanged.
  if (m_view)
    saveModelIndexExpandCollapseState(m_view, QModelIndex(), this, m_root);
  const std::vector<CVyUISheetGroupTreeItem*> items = draggedItems(data);
  CVyUISheetGroupTreeItem* target = itemOf(parent);
  emit layoutAboutToBeChanged();
  // The persistent indexes have to be collected before the first move and remapped before
  // layoutChanged; Qt leaves this to the model when a layout changes.
  const QModelIndexList persistent = persistentIndexList();
  int r = row;
  for (CVyUISheetGroupTreeItem* item : items) {
    // r is the place before the item leaves its parent, p the one after. An item from above the
    // drop point in the same parent shifts the rest up by one: row 0 dropped at 3 gets p = 2, and
    // r becomes 3 again, so the next item lands right behind it. An item from another parent keeps
    // p = r, and r grows by one.
    int p = r;
    if (r >= 0 && item->parent() == target && item->itemIndexInParent() < r)
      p = r - 1;
    item->setParent(target, p, r);
    r = p + 1;
  }
  // Items outlive a move: the view's indexes follow them to their new rows.
  for (const QModelIndex& index : persistent)
    changePersistentIndex(index, indexOf(itemOf(index)));
  emit layoutChanged();
  if (m_view) {
    restoreModelIndexExpandCollapseState(m_view, QModelIndex(), this, m_root);
    setTreeItemsFocus(m_view, this, items);
  }
  // The result of the drop is that of the save, not of the move on screen.
  return SheetSetChangeGuard::saveOrTakeBack(locker, m_db.get(), window);
}

// The row is taken as given; the caller must know it matches the item's place. indexOf looks it up
// instead.
QModelIndex CVyUISheetGroupTreeModel::newModelIndex(CVyUISheetGroupTreeItem* item, int row) const
{
  return item ? createIndex(row, 0, item) : QModelIndex();
}

// An invalid index comes back for null, for the hidden root and for an item its parent no longer
// lists.
QModelIndex CVyUISheetGroupTreeModel::indexOf(CVyUISheetGroupTreeItem* item) const
{
  if (!item || item == m_root)
    return QModelIndex();
  const int row = item->itemIndexInParent();
  return row < 0 ? QModelIndex() : createIndex(row, 0, item);
}

// Changes the tree only; the component isn't entered in any subset here. A row of -1 appends, as
// in insertChild.
CVyUISheetGroupTreeItem* CVyUISheetGroupTreeModel::addChild(CVyUISheetGroupTreeItem* parent,
                                                            dst::OdSmComponent* component, int row)
{
  if (!parent)
    return nullptr;
  emit layoutAboutToBeChanged();
  auto* item = new CVyUISheetGroupTreeItem(component, parent);
  parent->insertChild(item, row);
  emit layoutChanged();
  return item;
}

void CVyUISheetGroupTreeModel::setNodeStatus(CVyUISheetGroupTreeItem* item, SheetState state)
{
  if (!item)
    return;
  item->setSheetState(state);
  emit layoutChanged();
}

// Takes the items out of the tree and their components out of the subsets that hold them. Unlike
// dropMimeData it takes no write lock and saves nothing, so both are up to the caller.
void CVyUISheetGroupTreeModel::removeItems(const std::vector<CVyUISheetGroupTreeItem*>& items)
{
  for (CVyUISheetGroupTreeItem* item : items) {
    CVyUISheetGroupTreeItem* up = item ? item->parent() : nullptr;
    if (!up)
      continue;
    const int row = item->itemIndexInParent();
    // The row is read before the removal and announced to the view before the list changes, as Qt
    // requires of beginRemoveRows.
    beginRemoveRows(indexOf(up), row, row);
    up->removeChildAt(row);
    endRemoveRows();
    if (auto* subset = dynamic_cast<dst::OdSmSubset*>(up->node()))
      subset->removeComponent(item->node());
  }
  emit layoutChanged();
}

// Updates the layout references below the root without emitting a signal. Equal paths are skipped,
// as nothing would change.
void CVyUISheetGroupTreeModel::sheetDataUpdated(const QString& oldPath, const QString& newPath)
{
  if (m_root && oldPath != newPath)
    m_root->updateDrawingFileName(oldPath, newPath);
}

namespace
{
// Works from the bottom up, so a subset sees the fresh states of its sheets.
void updateStatus(CVyUISheetGroupTreeItem* item, bool checkFiles)
{
  const SheetListTabItemType kind = item->getItemType();
  if (kind == kItemSheet) {
    item->setSheetState(static_cast<SheetState>(
      CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(item->node(), checkFiles)));
    return;
  }
  bool missing = false;
  for (int i = 0; i < item->childrenCount(); ++i) {
    CVyUISheetGroupTreeItem* child = item->childAt(i);
    updateStatus(child, checkFiles);
    // Only sheets directly below count. When subset P holds subset Q and Q holds a missing sheet,
    // Q is marked missing here, while P takes the state the helper gives.
    missing = missing || (child->getItemType() == kItemSheet && child->getSheetState() == kStateMissing);
  }
  // The sheet set keeps its state; only the items below it are updated.
  if (kind == kItemSubset)
    item->setSheetState(missing
                          ? kStateMissing
                          : static_cast<SheetState>(CSheetgroupsHelper::getDrawingSheetOrSubsetNodeState(
                              item->node(), checkFiles)));
}
} // namespace

// The states are set for the whole tree first, and one layoutChanged at the end makes the view
// repaint once.
void CVyUISheetGroupTreeModel::onRefresh(bool checkFiles)
{
  if (!m_root)
    return;
  for (int i = 0; i < m_root->childrenCount(); ++i)
    updateStatus(m_root->childAt(i), checkFiles);
  emit layoutChanged();
}

// Rebuilds the tree from the database while keeping what was expanded. The new branch is complete
// before the old items go, so the expansion can still be read from them.
void CVyUISheetGroupTreeModel::reloadFromDb(dst::OdSmDatabase* db)
{
  m_db = db;
  if (!m_root)
    m_root = new CVyUISheetGroupTreeItem(nullptr, nullptr);
  std::map<std::wstring, bool> table;
  bool topExpanded = true;
  if (m_root->childrenCount() > 0) {
    saveExpandedState(m_root->childAt(0), table);
    topExpanded = m_root->childAt(0)->isExpanded();
  }
  dst::OdSmSheetSetPtr sheetSet = db ? db->getSheetSet() : dst::OdSmSheetSetPtr();
  CVyUISheetGroupTreeItem* top = nullptr;
  if (!sheetSet.isNull()) {
    // The new top names the root as its parent but isn't in its list yet, so the deletion of the
    // old children below doesn't touch it.
    top = new CVyUISheetGroupTreeItem(sheetSet.get(), m_root);
    top->setExpanded(topExpanded);
    generateTree(sheetSet.get(), top, table);
  }
  beginResetModel();
  // The remembered selection points at items about to be deleted, and itemSelectionChanged would
  // compare against dangling addresses.
  m_previous.clear();
  m_root->deleteChildren();
  endResetModel();
  // Inserted as a row after the reset, so the view is told of the new top separately. Without a
  // sheet set the model stays empty.
  if (top) {
    beginInsertRows(QModelIndex(), 0, 0);
    m_root->insertChild(top, -1);
    endInsertRows();
  }
}

// Keeps an item and one of its ancestors from being selected together. What was added since the
// last call decides which one gives way; a call that only deselects removes nothing further.
void CVyUISheetGroupTreeModel::itemSelectionChanged()
{
  if (!m_view || !m_view->selectionModel())
    return;
  std::vector<CVyUISheetGroupTreeItem*> selected;
  for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes())
    if (CVyUISheetGroupTreeItem* item = itemOf(index))
      selected.push_back(item);
  std::vector<CVyUISheetGroupTreeItem*> added;
  for (CVyUISheetGroupTreeItem* item : selected)
    if (std::find(m_previous.begin(), m_previous.end(), item) == m_previous.end())
      added.push_back(item);
  const size_t before = selected.size();
  if (added.size() == 1) {
    CVyUISheetGroupTreeItem* n = added.front();
    // A single added item wins over its relatives: selecting a subset drops its selected sheets,
    // and selecting a sheet drops the subsets above it.
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [n](CVyUISheetGroupTreeItem* item) {
                                    return item != n && (n->isDecendentOf(item) || item->isDecendentOf(n));
                                  }),
                   selected.end());
  } else if (added.size() > 1) {
    // With several added at once, as in a range, the deeper items win: a subset and two of its
    // sheets leave the two sheets. The copy is needed because remove_if shifts the elements of
    // selected while the test runs.
    const std::vector<CVyUISheetGroupTreeItem*> all = selected;
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [&all](CVyUISheetGroupTreeItem* item) {
                                    for (CVyUISheetGroupTreeItem* other : all)
                                      if (other != item && other->isDecendentOf(item))
                                        return true;
                                    return false;
                                  }),
                   selected.end());
  }
  // The view is touched only when something was dropped. setTreeItemsFocus blocks the selection
  // signals, so this doesn't call itself again.
  if (selected.size() < before)
    setTreeItemsFocus(m_view, this, selected);
  m_previous = selected;
}

// ---- over a view ---------------------------------------------------------------------------------

void saveModelIndexExpandCollapseState(QTreeView* view, const QModelIndex& parent,
                                       CVyUISheetGroupTreeModel* model, CVyUISheetGroupTreeItem* item)
{
  if (!view || !model || !item)
    return;
  QModelIndex index = parent;
  if (item != model->getRootNode()) {
    index = model->indexOf(item);
    item->setExpanded(view->isExpanded(index));
  }
  for (int i = 0; i < item->childrenCount(); ++i)
    saveModelIndexExpandCollapseState(view, index, model, item->childAt(i));
}

// The counterpart of the save, run once the view has taken in the new layout. A parent is set
// before its children.
void restoreModelIndexExpandCollapseState(QTreeView* view, const QModelIndex& parent,
                                          CVyUISheetGroupTreeModel* model, CVyUISheetGroupTreeItem* item)
{
  if (!view || !model || !item)
    return;
  QModelIndex index = parent;
  if (item != model->getRootNode()) {
    index = model->indexOf(item);
    view->setExpanded(index, item->isExpanded());
  }
  for (int i = 0; i < item->childrenCount(); ++i)
    restoreModelIndexExpandCollapseState(view, index, model, item->childAt(i));
}

void setTreeItemsFocus(QTreeView* view, CVyUISheetGroupTreeModel* model,
                       const std::vector<CVyUISheetGroupTreeItem*>& items)
{
  // An empty list leaves the present selection alone rather than clearing it.
  if (!view || !model || items.empty() || !view->selectionModel())
    return;
  QItemSelection selection;
  for (CVyUISheetGroupTreeItem* item : items) {
    const QModelIndex index = model->indexOf(item);
    if (index.isValid())
      selection.select(index, index);
  }
  QItemSelectionModel* selectionModel = view->selectionModel();
  // With the signals blocked, listeners don't hear of the change, nor does the view, which is why
  // the viewport is updated by hand. The earlier blocking state is put back, so a caller that had
  // blocked them keeps its block.
  const bool blocked = selectionModel->blockSignals(true);
  selectionModel->clearSelection();
  selectionModel->select(selection, QItemSelectionModel::Select);
  selectionModel->blockSignals(blocked);
  view->viewport()->update();
}

// Searches depth first, the item itself before its children, and stops at the first match. An item
// without a component, such as the hidden root, is passed over. When nothing matches, found keeps
// the value the caller gave it.
bool getItemWithGuid(CVyUISheetGroupTreeItem* item, const QString& id, CVyUISheetGroupTreeItem*& found)
{
  if (!item)
    return false;
  if (item->node() && QString::fromStdWString(std::wstring(item->node()->getObjectId().c_str())) == id) {
    found = item;
    return true;
  }
  for (int i = 0; i < item->childrenCount(); ++i)
    if (getItemWithGuid(item->childAt(i), id, found))
      return true;
  return false;
}
