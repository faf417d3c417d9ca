/*
 * Feeds extracted drawing data into a sortable table and reads back the layout the user gave it.
 * Rows pass from CDataextractHelper through fillRows into the source model, and the view shows
 * them through a sorting proxy. Column order and hiding live in the header as logical indices,
 * while m_hidden, m_sortColumn and m_sortOrder keep the state a second view or a later refill
 * needs. Columns must be in the model before an order or hiding is applied, because both address
 * existing header sections. getFilteredData runs the same path and writes the result back into the
 * caller's vectors.
 */
#include "Dataextract/Wizard/cvydatatableview.h"

#include <QHeaderView>

#include <algorithm>

#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvydatafilterpage.h"

// Lets every column through: hiding is done on header sections instead, so a column keeps its
// number whether it is shown or not.
bool CVyDataTableViewProxyModel::filterAcceptsColumn(int, const QModelIndex&) const { return true; }

bool CVyDataTableViewProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
  return CDataextractHelper::lessThan(left, right, true);
}

namespace
{
QStringList toList(const std::vector<CVyString>& texts)
{
  QStringList list;
  for (const CVyString& text : texts)
    list << text.toQString();
  return list;
}
} // namespace

// The view gets the proxy as its Qt model, so the indexes it hands out are proxy indexes; SetModel
// passes it the source model separately.
CVyDataTableView::CVyDataTableView(VyUIKit::CVyUIVerticalLayout* parent) : m_pParent(parent)
{
  CVyUITableViewFrontend* view = frontend();
  m_pModel = new CVyUITableModel(view);
  m_pProxy = new CVyDataTableViewProxyModel(view);
  m_pProxy->setSourceModel(m_pModel);
  view->setModel(m_pProxy);
  view->SetModel(m_pModel);
  m_pModel->setCheckBoxColumn(false);
}

// Takes the source view's proxy as its model instead of making one, so both views show the same
// rows in the same sorting. Column order and hiding belong to each header and are copied once;
// later moves in one view do not reach the other. A null source leaves the view without a shared
// model.
CVyDataTableView::CVyDataTableView(VyUIKit::CVyUIVerticalLayout* parent, CVyDataTableView* source)
  : m_pParent(parent)
{
  CVyUITableViewFrontend* view = frontend();
  m_pModel = new CVyUITableModel(view);
  m_pModel->setCheckBoxColumn(false);
  if (!source)
    return;
  view->setModel(source->proxy());
  view->SetModel(source->sourceModel());
  m_sortColumn = source->sortColumn();
  m_sortOrder = source->sortOrder();
  setTableProperty();
  setColumnsSequence(source->getColumnsSequence());
  m_hidden = source->hiddenColumns();
  hideHiddenIndices();
}

// The connected lambda captures this, so the connection must not outlive the object.
CVyDataTableView::~CVyDataTableView()
{
  if (m_sortConnection)
    QObject::disconnect(m_sortConnection);
}

// Replaces the whole table content. The strings are converted into new lists, so the model does
// not depend on the caller's vectors afterwards.
void CVyDataTableView::fillRows(const std::vector<CVyString>& header,
                                const std::vector<std::vector<CVyString>>& rows)
{
  m_pModel->clearTable();
  m_pModel->addColumns(toList(header));
  for (const std::vector<CVyString>& row : rows)
    m_pModel->addFileItem(new CVyUITableItem(toList(row)));
}

// Refills the table with the layout it has now. The column order is read from the header before
// the fill, and m_hidden is copied so that the list passed on cannot change during the call.
void CVyDataTableView::initTableView(const std::vector<CVyCollectedObject>& objects,
                                     const std::map<CVyString, CVyStorage>& types,
                                     const std::map<CVyString, CVyStorage>& properties)
{
  const std::vector<int> hidden = m_hidden;
  initTableView(objects, types, properties, getColumnsSequence(), hidden, m_sortColumn, m_sortOrder);
}

// Works only when the parent is a CVyDataFilterPage that has settings; otherwise the table stays
// untouched. Besides filling the view, it stores the computed columns and rows in those settings,
// so the record and the display come from the same calculation.
void CVyDataTableView::initTableView(const std::vector<CVyCollectedObject>& objects,
                                     const std::map<CVyString, CVyStorage>& types,
                                     const std::map<CVyString, CVyStorage>& properties,
                                     const std::map<int, int>& sequence, const std::vector<int>& hidden,
                                     int sortColumn, int sortOrder)
{
  auto* page = dynamic_cast<CVyDataFilterPage*>(m_pParent);
  CVyRefinedDataSettings* record = page ? page->settings() : nullptr;
  if (!record)
    return;
  std::vector<CVyString> columns;
  CDataextractHelper::addColumns(properties, record->countColumn, record->nameColumn, columns);
  record->columns = columns;
  std::vector<std::vector<CVyString>> rows;
  CDataextractHelper::addRows(columns, objects, types, properties, record->combineIdenticalRows, rows);
  record->rows = rows;
  fillRows(columns, rows);

  m_sortColumn = sortColumn;
  m_sortOrder = sortOrder;
  // The caller may pass m_hidden itself, in which case there is nothing to copy.
  if (&hidden != &m_hidden)
    m_hidden = hidden;
  setTableProperty();
  setColumnsSequence(sequence);

  CVyUITableViewFrontend* view = frontend();
  QHeaderView* header = view->horizontalHeader();
  // Enabling sorting sorts at once by the header's indicator, so the indicator has to be set
  // first. Any sortOrder other than 0 means descending.
  header->setSortIndicator(sortColumn, sortOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
  view->setSortingEnabled(true);
  // Drops the connection of an earlier call, so one header click runs the handler once however
  // often the table was refilled.
  if (m_sortConnection)
    QObject::disconnect(m_sortConnection);
  m_sortConnection = QObject::connect(header, &QHeaderView::sortIndicatorChanged, view,
                                      [this](int column, Qt::SortOrder order) {
                                        m_sortColumn = column;
                                        m_sortOrder = order == Qt::DescendingOrder ? 1 : 0;
                                        frontend()->sortByColumn(column, order);
                                      });
  hideHiddenIndices();
  itemClicked().connect([this](QModelIndex index) { onItemClicked(index); });
}

// Asks for the property columns alone, without the count and name columns, and turns each into a
// row. The handler is copied into the connection, so the caller's object need not stay alive; an
// empty handler connects nothing.
void CVyDataTableView::initTableView(const QStringList& header,
                                     const std::map<CVyString, CVyStorage>& properties,
                                     std::function<void(const QModelIndex&)> handler)
{
  std::vector<CVyString> columns;
  CDataextractHelper::addColumns(properties, false, false, columns);
  m_pModel->clearTable();
  m_pModel->addColumns(header);
  for (const CVyString& column : columns)
    m_pModel->addFileItem(new CVyUITableItem(QStringList{column.toQString()}));
  if (handler)
    doubleClicked().connect([handler](QModelIndex index) { handler(index); });
}

// With columns A, B, C, sequence {0:2, 1:0, 2:1} and hidden {1}, the visual order is C, A, B; B is
// dropped, so the header becomes C, A and a row a, b, c becomes c, a. The hidden parameter decides
// here, not m_hidden.
void CVyDataTableView::getFilteredData(std::vector<CVyString>& header,
                                       std::vector<std::vector<CVyString>>& rows,
                                       const std::map<int, int>& sequence, const std::vector<int>& hidden,
                                       int sortColumn, int sortOrder)
{
  fillRows(header, rows);
  setColumnsSequence(sequence);
  m_pProxy->sort(sortColumn, sortOrder ? Qt::DescendingOrder : Qt::AscendingOrder);

  QHeaderView* view = frontend()->horizontalHeader();
  std::vector<int> shown;
  header.clear();
  for (int visual = 0; visual < m_pProxy->columnCount(); ++visual) {
    const int logical = view->logicalIndex(visual);
    if (logical < 0 || std::find(hidden.begin(), hidden.end(), logical) != hidden.end())
      continue;
    shown.push_back(logical);
    // The whole title: a section too narrow for it must not cut the output.
    header.push_back(CVyString(m_pProxy->headerData(logical, Qt::Horizontal, Qt::ToolTipRole).toString()));
  }
  // Bounded by both sizes, so neither the proxy nor the vector is indexed past its end.
  const int count = std::min<int>(m_pProxy->rowCount(), static_cast<int>(rows.size()));
  for (int r = 0; r < count; ++r) {
    rows[r].clear();
    for (int column : shown)
      rows[r].push_back(
        CVyString(m_pProxy->data(m_pProxy->index(r, column), CVyUITableModel::RawTextRole).toString()));
  }
}

// Maps visual position to logical column, up to the highest column that is out of place; the
// columns after it stand where they belong and are left out. If column 2 of four is moved to the
// front, the result is {0:2, 1:0, 2:1}. An untouched header gives an empty map.
std::map<int, int> CVyDataTableView::getColumnsSequence() const
{
  std::map<int, int> sequence;
  QHeaderView* header = frontend()->horizontalHeader();
  int highest = -1;
  for (int logical = 0; logical < header->count(); ++logical)
    if (header->visualIndex(logical) != logical)
      highest = logical;
  for (int logical = highest; logical >= 0; --logical)
    sequence.emplace(header->visualIndex(logical), logical);
  return sequence;
}

// The map is walked by rising visual position, so each move fills the next place from the left and
// does not disturb those already set. Entries naming a column or position the header lacks are
// skipped.
void CVyDataTableView::setColumnsSequence(const std::map<int, int>& sequence)
{
  QHeaderView* header = frontend()->horizontalHeader();
  for (const auto& entry : sequence) {
    const int from = header->visualIndex(entry.second);
    if (from >= 0 && entry.first >= 0 && entry.first < header->count())
      header->moveSection(from, entry.first);
  }
}

// The column is a logical index, so the choice stays with the same column when the user moves it.
void CVyDataTableView::setIndexVisibility(int column, bool visible)
{
  frontend()->horizontalHeader()->setSectionHidden(column, !visible);
  if (visible) {
    const auto found = std::find(m_hidden.begin(), m_hidden.end(), column);
    if (found != m_hidden.end())
      m_hidden.erase(found);
  } else
    m_hidden.push_back(column);
}

// Only hides: a column missing from m_hidden is not shown again here.
void CVyDataTableView::hideHiddenIndices()
{
  QHeaderView* header = frontend()->horizontalHeader();
  for (int column : m_hidden)
    header->setSectionHidden(column, true);
}

// Movable sections are what lets the user create the order that getColumnsSequence reads.
void CVyDataTableView::setTableProperty()
{
  CVyUITableViewFrontend* view = frontend();
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectItems);
  QHeaderView* header = view->horizontalHeader();
  header->setMinimumSectionSize(60);
  header->setHighlightSections(false);
  header->setSectionsMovable(true);
  header->setSortIndicatorShown(true);
  header->setSectionResizeMode(QHeaderView::Interactive);
  view->verticalHeader()->setVisible(false);
  m_pModel->setHeaderView(header);
}

void CVyDataTableView::onItemClicked(const QModelIndex&) {}
