/*
 * Implements a single-column tree of owned nodes, exposes it to Qt views, and relays view events
 * to a toolkit wrapper. Each QModelIndex carries its node as internal pointer, and an invalid
 * index stands for the hidden root, so itemOf() is the way in for the index-based methods.
 * Additions and single removals change the child lists between Qt's begin and end calls, which
 * keeps attached views in step. Clicks and selection changes travel from the frontend to its
 * backend, which emits them as its own signals.
 */
#include "Dataextract/Wizard/cvyuitreemodel.h"

#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>

CVyUITreeItem::CVyUITreeItem(const QString& text, bool isDrawing, bool isCurrentDrawing,
                             CVyUITreeItem* parent)
  : m_text(text), m_pParent(parent), m_isDrawing(isDrawing), m_isCurrentDrawing(isCurrentDrawing)
{}

// Deletes the nodes still in the child list, and through them their subtrees; a node detached
// earlier is not reached.
CVyUITreeItem::~CVyUITreeItem() { qDeleteAll(m_children); }

void CVyUITreeItem::appendChild(CVyUITreeItem* item, bool insert, int position)
{
  if (!item)
    return;
  // The position is clamped, so with 3 children 99 inserts at 3 and -1 at 0. The item's parent
  // pointer is not touched here.
  if (insert)
    m_children.insert(qBound(0, position, m_children.size()), item);
  else
    m_children.append(item);
}

// Takes the pointer out of the list without deleting the node; an index out of range is ignored.
void CVyUITreeItem::removeChild(int i)
{
  if (i >= 0 && i < m_children.size())
    m_children.removeAt(i);
}

CVyUITreeItem* CVyUITreeItem::child(int i) const
{
  return i >= 0 && i < m_children.size() ? m_children.at(i) : nullptr;
}

// Looks at direct children only and ignores case, so "PLAN.dwg" finds "plan.dwg"; the first match
// wins.
CVyUITreeItem* CVyUITreeItem::child(const QString& name) const
{
  for (CVyUITreeItem* item : m_children)
    if (item->text().compare(name, Qt::CaseInsensitive) == 0)
      return item;
  return nullptr;
}

// Searches the parent's list on each call, so the number follows insertions and removals. It is 0
// for a node without a parent and -1 for one that names a parent but is not yet in its list.
int CVyUITreeItem::row() const
{
  if (!m_pParent)
    return 0;
  return m_pParent->m_children.indexOf(const_cast<CVyUITreeItem*>(this));
}

CVyUITreeModel::CVyUITreeModel(QObject* parent)
  : QAbstractItemModel(parent), m_pRoot(new CVyUITreeItem(tr("Main"), false, false, nullptr))
{}

CVyUITreeModel::~CVyUITreeModel() { delete m_pRoot; }

CVyUITreeItem* CVyUITreeModel::itemOf(const QModelIndex& index) const
{
  // The pointer is used unchecked, so an index must come from this model and its node must still
  // be alive.
  return index.isValid() ? static_cast<CVyUITreeItem*>(index.internalPointer()) : m_pRoot;
}

CVyUITreeItem* CVyUITreeModel::addTopLevelItem(const QString& text, const QIcon& icon)
{
  auto* item = new CVyUITreeItem(text, false, false, m_pRoot);
  item->setIcon(icon);
  // Both row numbers are the count before the append, which is the row the new item gets; Qt needs
  // the announcement before the list changes.
  beginInsertRows(QModelIndex(), m_pRoot->childCount(), m_pRoot->childCount());
  m_pRoot->appendChild(item);
  endInsertRows();
  return item;
}

CVyUITreeItem* CVyUITreeModel::addTopLevelCategoryItem(const QString& name, bool checked, bool filePath)
{
  // Names are unique at the top level regardless of case; a duplicate yields null and the tree
  // stays as it was.
  if (m_pRoot->child(name))
    return nullptr;
  auto* item = new CVyUITreeItem(name, true, false, m_pRoot);
  item->setCheckable(true);
  const int state = checked ? Qt::Checked : Qt::Unchecked;
  if (state != item->checkState()) {
    item->setCheckState(state);
    // The item has no row yet, hence the invalid index in the signal.
    item->stateChanged().Emit(QModelIndex(), checked);
  }
  item->setFilePath(filePath);
  beginInsertRows(QModelIndex(), m_pRoot->childCount(), m_pRoot->childCount());
  m_pRoot->appendChild(item);
  endInsertRows();
  return item;
}

CVyUITreeItem* CVyUITreeModel::addTopLevelFormatItem(const QString& name)
{
  if (m_pRoot->child(name))
    return nullptr;
  auto* item = new CVyUITreeItem(name, true, false, m_pRoot);
  item->setCheckable(false);
  beginInsertRows(QModelIndex(), m_pRoot->childCount(), m_pRoot->childCount());
  m_pRoot->appendChild(item);
  endInsertRows();
  return item;
}

// The item must have been built with the node behind the parent index as its parent, because
// parent() later reads that pointer and not the list. On success the tree owns the item; on false
// it stays with the caller.
bool CVyUITreeModel::addFileItem(CVyUITreeItem* item, const QModelIndex& parent, bool insert, int position)
{
  CVyUITreeItem* owner = itemOf(parent);
  if (!item || !owner)
    return false;
  // Only drawings are checked for duplicates; other nodes may share a name.
  if (item->isDrawing() && owner->child(item->text()))
    return false;
  // Clamped before beginInsertRows so that the announced row and the real one agree: position 7
  // among 2 children becomes row 2.
  const int row = insert ? qBound(0, position, owner->childCount()) : owner->childCount();
  beginInsertRows(parent, row, row);
  owner->appendChild(item, insert, row);
  endInsertRows();
  return true;
}

// Detaches the item and leaves it alive, so the caller has it back. An item that is not a direct
// child of the given parent changes nothing.
void CVyUITreeModel::removeFileItem(CVyUITreeItem* item, const QModelIndex& parent)
{
  CVyUITreeItem* owner = itemOf(parent);
  const int row = owner ? owner->children().indexOf(item) : -1;
  if (row < 0)
    return;
  beginRemoveRows(parent, row, row);
  owner->removeChild(row);
  endRemoveRows();
}

void CVyUITreeModel::removeAllTreeItems()
{
  beginResetModel();
  m_pRoot->clearChildItems();
  endResetModel();
}

QModelIndex CVyUITreeModel::index(int row, int column, const QModelIndex& parent) const
{
  if (column != 0 || row < 0)
    return QModelIndex();
  CVyUITreeItem* owner = itemOf(parent);
  CVyUITreeItem* child = owner ? owner->child(row) : nullptr;
  return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CVyUITreeModel::parent(const QModelIndex& index) const
{
  if (!index.isValid())
    return QModelIndex();
  CVyUITreeItem* owner = itemOf(index)->parent();
  // Top-level nodes report an invalid parent, since the root itself has no index of its own.
  if (!owner || owner == m_pRoot)
    return QModelIndex();
  return createIndex(owner->row(), 0, owner);
}

int CVyUITreeModel::rowCount(const QModelIndex& parent) const
{
  // By Qt's convention only column 0 has children.
  if (parent.column() > 0)
    return 0;
  CVyUITreeItem* owner = itemOf(parent);
  return owner ? owner->childCount() : 0;
}

int CVyUITreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CVyUITreeModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid())
    return QVariant();
  const CVyUITreeItem* item = itemOf(index);
  switch (role) {
  case Qt::DisplayRole:
    if (item->isDrawing()) {
      // The current drawing is tested first, so its full text is shown with the suffix even when
      // it is a file path. Otherwise a path such as "C:/jobs/plan.dwg" is shown as "plan.dwg".
      if (item->isCurrentDrawing())
        return item->text() + QStringLiteral(" (") + tr("Current drawing") + QLatin1Char(')');
      if (item->isFilePath())
        return QFileInfo(item->text()).fileName();
      return item->text();
    }
    // A node with the pattern "*.dwg" and the text "Jobs" reads "Jobs (WildCard - *.dwg)" when
    // untranslated.
    if (item->hasPattern())
      return item->text() + QStringLiteral(" (") + tr("WildCard") + QStringLiteral(" - ") +
             tr("%1").arg(item->pattern().toQString()) + QLatin1Char(')');
    return item->text();
  case Qt::DecorationRole:
    return item->icon();
  case Qt::ToolTipRole:
    return item->isFilePath() ? QVariant(QFileInfo(item->text()).absoluteFilePath()) : QVariant();
  case Qt::CheckStateRole:
    // An invalid variant makes the view draw no check box, which is how format items appear
    // without one.
    return item->isDrawing() && item->isCheckable() ? QVariant(item->checkState()) : QVariant();
  default:
    return QVariant();
  }
}

bool CVyUITreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
  if (!index.isValid())
    return false;
  CVyUITreeItem* item = itemOf(index);
  if (!item)
    return false;
  if (role == Qt::CheckStateRole && item->isCheckable() && item->isDrawing()) {
    const int state = value.toInt();
    // Signals go out only on a real change, so a listener that sets the same state again does not
    // start a loop.
    if (state != item->checkState()) {
      item->setCheckState(state);
      item->stateChanged().Emit(index, state != 0);
      emit dataChanged(index, index, {Qt::CheckStateRole});
    }
  }
  return true;
}

Qt::ItemFlags CVyUITreeModel::flags(const QModelIndex& index) const
{
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (itemOf(index)->isDrawing())
    flags |= Qt::ItemIsUserCheckable;
  return flags;
}

CVyUITreeViewFrontend::CVyUITreeViewFrontend()
{
  setHeaderHidden(true);
  connect(this, &QTreeView::clicked, this, &CVyUITreeViewFrontend::onItemClicked);
}

// The connection has to follow setModel(), because Qt creates a new selection model for each model
// set; one made earlier would be tied to the old one.
void CVyUITreeViewFrontend::SetModel(QAbstractItemModel* model)
{
  setModel(model);
  if (QItemSelectionModel* selection = selectionModel())
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            &CVyUITreeViewFrontend::onSelectionChanged);
}

void CVyUITreeViewFrontend::onItemClicked(const QModelIndex& index)
{
  if (m_pBackend)
    m_pBackend->itemClicked().Emit(index);
}

void CVyUITreeViewFrontend::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
  if (m_pBackend)
    m_pBackend->selectionChanged().Emit();
}

CVyUIDETreeView::CVyUIDETreeView() : m_selectionChanged(this), m_itemClicked(this)
{
  auto* frontend = new CVyUITreeViewFrontend;
  frontend->setBackend(this);
  setHandle(frontend);
}

CVyUIDETreeView::~CVyUIDETreeView()
{
  if (CVyUITreeViewFrontend* view = frontend()) {
    // Cleared before the delete so that a signal raised while the view is torn down does not reach
    // this half-destroyed object.
    view->setBackend(nullptr);
    delete view;
  }
  setHandle(nullptr);
}

CVyUITreeViewFrontend* CVyUIDETreeView::frontend() const
{
  // Null when the handle is empty or is some other kind of widget.
  return qobject_cast<CVyUITreeViewFrontend*>(getHandle());
}
