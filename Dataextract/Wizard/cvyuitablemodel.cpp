#include "Dataextract/Wizard/cvyuitablemodel.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QItemSelectionModel>

#include "cvymessagebox.h"

CVyUIItem::CVyUIItem() : m_stateChanged(this) {}

CVyUIItem::~CVyUIItem()
{
  // No handler may run on a half-destroyed item.
  blockSignals(true);
}

CVyUITableItem::CVyUITableItem(const QStringList& texts) : m_texts(texts) {}

CVyString CVyUITableItem::itemName(int i) const
{
  return i >= 0 && i < m_texts.size() ? CVyString(m_texts.at(i)) : CVyString();
}

void CVyUITableItem::setItemName(int i, const CVyString& text)
{
  if (i >= 0 && i < m_texts.size())
    m_texts[i] = text.toQString();
}

bool CVyUITableItem::insert(int i, const CVyString& text)
{
  m_texts.insert(qBound(0, i, m_texts.size()), text.toQString());
  return true;
}

CVyUITableModel::CVyUITableModel(QAbstractItemView* view) : QAbstractTableModel(view), m_itemEditable(this) {}

CVyUITableModel::~CVyUITableModel()
{
  QAbstractTableModel::blockSignals(true);
  VyUIKit::CVyUIObject::blockSignals(true);
  // The rows were handed over by the views; nothing else frees them.
  qDeleteAll(m_rows);
}

void CVyUITableModel::addColumns(const QStringList& titles)
{
  if (titles.isEmpty())
    return;
  beginInsertColumns(QModelIndex(), m_columns.size(), m_columns.size() + titles.size() - 1);
  m_columns += titles;
  endInsertColumns();
}

void CVyUITableModel::setColumnList(const QStringList& titles)
{
  m_columns = m_checkBoxColumn ? QStringList{QString()} + titles : titles;
}

void CVyUITableModel::addFileItem(CVyUITableItem* item)
{
  if (!item)
    return;
  beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
  m_rows.append(item);
  item->setModel(this);
  endInsertRows();
}

void CVyUITableModel::clearTable()
{
  if (!m_columns.isEmpty())
    removeTableColumns(0, m_columns.size());
  if (!m_rows.isEmpty())
    removeTableRows(0, m_rows.size());
}

void CVyUITableModel::removeTableRows(int first, int count)
{
  beginRemoveRows(QModelIndex(), first, qMax(0, first + count - 1));
  // Rows that left the model are no longer used by the views: free them here.
  const QList<CVyUITableItem*> rows = m_rows;
  m_rows.clear();
  endRemoveRows();
  qDeleteAll(rows);
}

void CVyUITableModel::removeTableColumns(int first, int count)
{
  beginRemoveColumns(QModelIndex(), first, qMax(0, first + count - 1));
  m_columns.clear();
  endRemoveColumns();
}

bool CVyUITableModel::insertColumn(int position, const QString& title, const QStringList& values)
{
  if (values.size() != m_rows.size())
    return false;
  const int at = qBound(0, position, m_columns.size());
  beginInsertColumns(QModelIndex(), at, at);
  m_columns.insert(at, title);
  for (int r = 0; r < m_rows.size(); ++r)
    m_rows[r]->insert(at, CVyString(values.at(r)));
  endInsertColumns();
  return true;
}

int CVyUITableModel::row(CVyUITableItem* item) const { return m_rows.indexOf(item); }

bool CVyUITableModel::checkForDuplicateDisplayName(int row, const QString& name)
{
  for (int r = 0; r < m_rows.size(); ++r) {
    if (r == row || !m_rows.at(r))
      continue;
    if (m_rows.at(r)->itemName(1).toQString() == name) {
      CVyMessageBox::information(qobject_cast<QWidget*>(QObject::parent()), tr("Display Name"),
                                 tr("Name \"%1\" already in use.").arg(name), QMessageBox::Ok,
                                 QMessageBox::NoButton);
      return false;
    }
  }
  return true;
}

CVyUITableItem* CVyUITableModel::itemAt(const QModelIndex& index) const
{
  if (!index.isValid() || index.model() != this || index.row() < 0 || index.column() < 0)
    return nullptr;
  return item(index.row());
}

QModelIndex CVyUITableModel::index(int row, int column, const QModelIndex& parent) const
{
  if (parent.isValid() || row < 0 || column < 0 || row >= m_rows.size() || column >= m_columns.size() ||
      !m_rows.at(row))
    return QModelIndex();
  return createIndex(row, column, m_rows.at(row));
}

int CVyUITableModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : m_rows.size();
}
int CVyUITableModel::columnCount(const QModelIndex&) const { return m_columns.size(); }

QString CVyUITableModel::cellText(const QModelIndex& index) const
{
  const CVyUITableItem* row = itemAt(index);
  if (!row)
    return QString();
  const int position = m_checkBoxColumn ? index.column() - 1 : index.column();
  return position >= 0 && position < row->texts().size() ? row->texts().at(position) : QString();
}

QVariant CVyUITableModel::sortValue(const QString& text)
{
  if (text.isEmpty())
    return QVariant();
  const QDateTime time = QDateTime::fromString(text, Qt::TextDate);
  if (time.isValid() && time.toString(Qt::TextDate) == text)
    return time;
  bool number = false;
  const double value = text.toDouble(&number);
  if (number)
    return value;
  return text;
}

QVariant CVyUITableModel::data(const QModelIndex& index, int role) const
{
  const CVyUITableItem* row = itemAt(index);
  if (!row)
    return QVariant();
  const bool box = m_checkBoxColumn && index.column() == 0;
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return box ? QVariant() : QVariant(cellText(index).remove(QLatin1Char('\n')));
  case Qt::TextAlignmentRole:
    return m_checkBoxColumn ? QVariant() : QVariant(int(Qt::AlignCenter));
  case Qt::CheckStateRole:
    return box ? QVariant(row->checkState()) : QVariant();
  case SortRole:
    return box ? QVariant(row->checkState()) : sortValue(cellText(index));
  case RawTextRole:
    // The text at the column's own position, as stored.
    return index.column() < row->texts().size() ? QVariant(row->texts().at(index.column())) : QVariant();
  default:
    return QVariant();
  }
}

bool CVyUITableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
  CVyUITableItem* row = itemAt(index);
  if (!row)
    return false;
  if (role == Qt::EditRole) {
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
      return false;
    if (!checkForDuplicateDisplayName(index.row(), trimmed)) {
      m_itemEditable.Emit(index);
      return false;
    }
    row->setItemName(1, CVyString(value.toString()));
    return true;
  }
  if (role == Qt::CheckStateRole && m_checkBoxColumn && index.column() == 0) {
    const int state = value.toInt();
    if (state != row->checkState()) {
      row->setCheckState(state);
      row->stateChanged().Emit(index, state != 0);
    }
    return true;
  }
  return true;
}

QVariant CVyUITableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
    return QVariant();
  // A family text of its own: the font caches keep it past the unloading of this library.
  QFont font(QString::fromLatin1("Tahoma"), 12);
  font.setWeight(63);
  const QString title = m_columns.at(section);
  switch (role) {
  case Qt::DisplayRole: {
    if (!m_pHeader)
      return title;
    const int room =
      m_pHeader->sectionSize(section) -
      (m_pHeader->isSortIndicatorShown() && m_pHeader->sortIndicatorSection() == section ? 30 : 10);
    return QFontMetrics(font).elidedText(title, Qt::ElideRight, qMax(0, room));
  }
  case Qt::ToolTipRole:
    return title;
  case Qt::FontRole:
    return font;
  default:
    return QVariant();
  }
}

Qt::ItemFlags CVyUITableModel::flags(const QModelIndex& index) const
{
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (index.column() == 0 && m_checkBoxColumn)
    flags |= Qt::ItemIsUserCheckable;
  if (index.column() == 2 && m_displayNameEditable)
    flags |= Qt::ItemIsEditable;
  return flags;
}

CVyUISortProxyModel::CVyUISortProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
  setSortRole(CVyUITableModel::SortRole);
}

bool CVyUISortProxyModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
  return sourceModel() && sourceModel()->index(row, 0, parent).isValid();
}

bool CVyUISortProxyModel::filterAcceptsColumn(int, const QModelIndex&) const { return true; }

CVyUITableViewFrontend::CVyUITableViewFrontend()
{
  connect(this, &QTableView::clicked, this, &CVyUITableViewFrontend::onItemClicked);
  connect(this, &QTableView::doubleClicked, this, &CVyUITableViewFrontend::doubleClicked);
}

void CVyUITableViewFrontend::SetModel(QAbstractTableModel*)
{
  if (QItemSelectionModel* selection = selectionModel())
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            &CVyUITableViewFrontend::onSelectedRowChanged, Qt::UniqueConnection);
}

void CVyUITableViewFrontend::onItemClicked(const QModelIndex& index)
{
  if (m_pBackend)
    m_pBackend->itemClicked().Emit(index);
}

void CVyUITableViewFrontend::doubleClicked(const QModelIndex& index)
{
  if (m_pBackend)
    m_pBackend->doubleClicked().Emit(index);
}

void CVyUITableViewFrontend::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
  if (m_pBackend)
    m_pBackend->selectionChanged().Emit();
}

void CVyUITableViewFrontend::onSelectedRowChanged(const QModelIndex& current, const QModelIndex& previous)
{
  if (m_pBackend)
    m_pBackend->selectedRowChanged().Emit(current, previous);
}

CVyUIDETableView::CVyUIDETableView()
  : m_selectionChanged(this), m_itemClicked(this), m_doubleClicked(this), m_selectedRowChanged(this)
{
  auto* frontend = new CVyUITableViewFrontend;
  frontend->setBackend(this);
  setHandle(frontend);
}

CVyUIDETableView::~CVyUIDETableView()
{
  if (CVyUITableViewFrontend* view = frontend()) {
    view->setBackend(nullptr);
    delete view;
  }
  setHandle(nullptr);
}

CVyUITableViewFrontend* CVyUIDETableView::frontend() const
{
  return qobject_cast<CVyUITableViewFrontend*>(getHandle());
}
