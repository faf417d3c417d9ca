/*
 * Lets Qt views read a kit item model. Questions from Qt are translated to kit indexes, answered
 * by the kit model and translated back, while the kit model's change signals are replayed as the
 * matching Qt calls. Without a model the adapter looks empty. In flat mode it shows a plain list
 * or table: items have no parent and no rows below them.
 */
#include "sharedui/cvyuiabstractitemmodelfrontend.h"

using VyUIKit::CVyUIModelIndex;

// The parent argument is not used and the Qt parent is null, so whoever creates the adapter must
// also delete it.
CVyUIAbstractItemModelFrontend::CVyUIAbstractItemModelFrontend(QObject* /*parent*/, bool flat)
  : QAbstractItemModel(nullptr), m_flat(flat)
{}

// The connected lambdas capture this, so they must be cut before the adapter goes.
CVyUIAbstractItemModelFrontend::~CVyUIAbstractItemModelFrontend() { disconnectModelSignals(); }

void CVyUIAbstractItemModelFrontend::disconnectModelSignals()
{
  for (const VyUIKit::CVyUIConnection& connection : m_connections)
    connection.disconnect();
  m_connections.clear();
}

void CVyUIAbstractItemModelFrontend::setModel(VyUIKit::CVyUIAbstractItemModel* model)
{
  // The old model has to be let go first; otherwise its signals would still reach this adapter and
  // be taken for changes in the new one.
  disconnectModelSignals();
  m_pModel = model;
  if (!model)
    return;
  // Qt requires the begin call before the rows change and the end call after it, so the kit model
  // must emit its signals in that order and in pairs.
  m_connections.append(model->beginInsertRows().connect(
    [this](const CVyUIModelIndex& parent, int first, int last) { onBeginInsertRows(parent, first, last); }));
  m_connections.append(model->beginRemoveRows().connect(
    [this](const CVyUIModelIndex& parent, int first, int last) { onBeginRemoveRows(parent, first, last); }));
  m_connections.append(model->endInsertRows().connect([this] { endInsertRows(); }));
  m_connections.append(model->endRemoveRows().connect([this] { endRemoveRows(); }));
  m_connections.append(model->dataChanged().connect(
    [this](const CVyUIModelIndex& topLeft, const CVyUIModelIndex& bottomRight) {
      onDataChanged(topLeft, bottomRight);
    }));
  // The kit model gives a single notice, so both Qt signals are sent on it, one after the other.
  m_connections.append(model->layoutChanged().connect([this] {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
  }));
  m_connections.append(model->beginResetModel().connect([this] { beginResetModel(); }));
  m_connections.append(model->endResetModel().connect([this] { endResetModel(); }));
}

CVyUIModelIndex CVyUIAbstractItemModelFrontend::ToKit(const QModelIndex& index) const
{
  // Qt's invalid index stands for the root; the kit writes it as row and column -1 with no
  // pointer, but still names the model.
  if (!index.isValid())
    return CVyUIModelIndex(-1, -1, nullptr, m_pModel);
  return CVyUIModelIndex(index.row(), index.column(), index.internalPointer(), m_pModel);
}

QModelIndex CVyUIAbstractItemModelFrontend::ToQt(const CVyUIModelIndex& index) const
{
  // The reverse of ToKit: a negative row or column becomes the root. An index at row 2, column 1
  // keeps both numbers and its internal pointer, so that pointer must stay valid while Qt holds
  // the index.
  if (index.row() < 0 || index.column() < 0)
    return QModelIndex();
  return createIndex(index.row(), index.column(), index.internalPointer());
}

QModelIndex CVyUIAbstractItemModelFrontend::index(int row, int column, const QModelIndex& parent) const
{
  if (!m_pModel)
    return QModelIndex();
  return ToQt(m_pModel->index(row, column, ToKit(parent)));
}

QModelIndex CVyUIAbstractItemModelFrontend::parent(const QModelIndex& child) const
{
  // Answering with the root in flat mode matches rowCount, which reports no rows below an item;
  // the two must agree for views to walk the model.
  if (!m_pModel || m_flat || !child.isValid())
    return QModelIndex();
  return ToQt(m_pModel->parent(ToKit(child)));
}

int CVyUIAbstractItemModelFrontend::rowCount(const QModelIndex& parent) const
{
  if (!m_pModel)
    return 0;
  // A flat adapter has no children below its items.
  if (m_flat && parent.isValid())
    return 0;
  return m_pModel->rowCount(ToKit(parent));
}

int CVyUIAbstractItemModelFrontend::columnCount(const QModelIndex& parent) const
{
  if (!m_pModel)
    return 0;
  return m_pModel->columnCount(ToKit(parent));
}

QVariant CVyUIAbstractItemModelFrontend::data(const QModelIndex& index, int role) const
{
  if (!m_pModel)
    return QVariant();
  return m_pModel->data(ToKit(index), role);
}

bool CVyUIAbstractItemModelFrontend::setData(const QModelIndex& index, const QVariant& value, int role)
{
  // The root carries no data of its own, so writing to it is refused before the kit model is
  // asked.
  if (!m_pModel || !index.isValid())
    return false;
  return m_pModel->setData(ToKit(index), value, role);
}

QVariant CVyUIAbstractItemModelFrontend::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (!m_pModel)
    return QVariant();
  return m_pModel->headerData(section, orientation, role);
}

Qt::ItemFlags CVyUIAbstractItemModelFrontend::flags(const QModelIndex& index) const
{
  if (!m_pModel)
    return Qt::NoItemFlags;
  // Of the kit's flags only 0x01 selectable, 0x02 editable and 0x20 enabled get through. For
  // example 0x3F becomes 0x23, which loses drag, drop and the check box.
  return Qt::ItemFlags(m_pModel->flags(ToKit(index)) & 0x23);
}

void CVyUIAbstractItemModelFrontend::onBeginInsertRows(const CVyUIModelIndex& parent, int first, int last)
{
  // In flat mode all rows lie directly under the root, so the reported parent is replaced; a view
  // would otherwise look for the new rows below an item.
  beginInsertRows(m_flat ? QModelIndex() : ToQt(parent), first, last);
}

void CVyUIAbstractItemModelFrontend::onBeginRemoveRows(const CVyUIModelIndex& parent, int first, int last)
{
  // The same parent must be used here as for insertion, so that Qt removes the rows where it has
  // them.
  beginRemoveRows(m_flat ? QModelIndex() : ToQt(parent), first, last);
}

void CVyUIAbstractItemModelFrontend::onDataChanged(const CVyUIModelIndex& topLeft,
                                                   const CVyUIModelIndex& bottomRight)
{
  // An empty list of roles tells Qt that any role may have changed, so views refresh the whole
  // range.
  emit dataChanged(ToQt(topLeft), ToQt(bottomRight), QVector<int>());
}
