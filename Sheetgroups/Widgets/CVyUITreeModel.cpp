#include "Sheetgroups/Widgets/CVyUITreeModel.h"

CVyUICheckItem::CVyUICheckItem() : m_stateChanged(this) {}
CVyUICheckItem::~CVyUICheckItem() = default;

CVyUITreeItem::CVyUITreeItem(const QString& name, int type, CVyUITreeItem* parent, const QString& path,
                             const QString& identifier, dst::OdSmComponent* component)
  : m_parent(parent), m_name(name), m_path(path), m_type(type), m_identifier(identifier),
    m_component(component)
{}

CVyUITreeItem::~CVyUITreeItem() { qDeleteAll(m_children); }

void CVyUITreeItem::appendChild(CVyUITreeItem* child, bool insert, int position)
{
  if (!child)
    return;
  if (insert && position >= 0 && position <= m_children.size())
    m_children.insert(position, child);
  else
    m_children.append(child);
}

void CVyUITreeItem::removeChild(int row)
{
  if (row >= 0 && row < m_children.size())
    m_children.removeAt(row);
}

CVyUITreeItem* CVyUITreeItem::child(int row) const
{
  return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

CVyUITreeItem* CVyUITreeItem::child(const QString& name) const
{
  for (CVyUITreeItem* item : m_children)
    if (item->m_name.compare(name, Qt::CaseInsensitive) == 0)
      return item;
  return nullptr;
}

int CVyUITreeItem::row() const
{
  return m_parent ? m_parent->m_children.indexOf(const_cast<CVyUITreeItem*>(this)) : 0;
}

CVyUITreeModel::CVyUITreeModel(QObject* parent)
  : QAbstractItemModel(parent), m_root(new CVyUITreeItem(tr("Main"), CVyUITreeItem::kRoot, nullptr))
{}

CVyUITreeModel::~CVyUITreeModel() { delete m_root; }

CVyUITreeItem* CVyUITreeModel::itemOf(const QModelIndex& index) const
{
  return index.isValid() ? static_cast<CVyUITreeItem*>(index.internalPointer()) : m_root;
}

QModelIndex CVyUITreeModel::indexOf(CVyUITreeItem* item) const
{
  if (!item || item == m_root || !item->parent())
    return QModelIndex();
  return createIndex(item->row(), 0, item);
}

QModelIndex CVyUITreeModel::index(int row, int column, const QModelIndex& parent) const
{
  if (!hasIndex(row, column, parent))
    return QModelIndex();
  CVyUITreeItem* child = itemOf(parent)->child(row);
  return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CVyUITreeModel::parent(const QModelIndex& index) const
{
  if (!index.isValid())
    return QModelIndex();
  CVyUITreeItem* parent = itemOf(index)->parent();
  if (!parent || parent == m_root)
    return QModelIndex();
  return createIndex(parent->row(), 0, parent);
}

int CVyUITreeModel::rowCount(const QModelIndex& parent) const
{
  if (parent.column() > 0)
    return 0;
  return itemOf(parent)->childCount();
}

int CVyUITreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CVyUITreeModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid())
    return QVariant();
  const CVyUITreeItem* item = itemOf(index);
  switch (role) {
  case Qt::DisplayRole:
    return item->name();
  case Qt::DecorationRole:
    return item->icon();
  case Qt::CheckStateRole:
    return item->isCheckable() ? QVariant(item->checkState()) : QVariant();
  default:
    return QVariant();
  }
}

bool CVyUITreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
  if (!index.isValid() || !index.internalPointer())
    return false;
  CVyUITreeItem* item = itemOf(index);
  if (role != Qt::CheckStateRole || !item->isCheckable())
    return true;
  const int state = value.toInt();
  if (state != item->checkState()) {
    item->setCheckState(state);
    item->stateChanged().Emit(index, state != 0);
  }
  return true;
}

Qt::ItemFlags CVyUITreeModel::flags(const QModelIndex& index) const
{
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (itemOf(index)->isCheckable())
    flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool CVyUITreeModel::addFileItem(CVyUITreeItem* item, const QModelIndex& parent, bool insert, int position)
{
  CVyUITreeItem* parentItem = itemOf(parent);
  if (!item)
    return false;
  // File names differ by letter case here.
  for (CVyUITreeItem* child : parentItem->children())
    if (child->name() == item->name())
      return false;
  const int row =
    insert && position >= 0 && position <= parentItem->childCount() ? position : parentItem->childCount();
  beginInsertRows(parent, row, row);
  parentItem->appendChild(item, row != parentItem->childCount(), row);
  endInsertRows();
  return true;
}

void CVyUITreeModel::removeFileItem(CVyUITreeItem* item)
{
  if (!item || item == m_root)
    return;
  CVyUITreeItem* parentItem = item->parent() ? item->parent() : m_root;
  const QModelIndex parentIndex =
    parentItem == m_root ? QModelIndex() : createIndex(parentItem->row(), 0, parentItem);
  const int row = item->row();
  if (row < 0)
    return;
  beginRemoveRows(parentIndex, row, row);
  parentItem->removeChild(row);
  endRemoveRows();
}

void CVyUITreeModel::notifyAllChanged() { emit dataChanged(QModelIndex(), QModelIndex()); }
