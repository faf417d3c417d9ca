/*
 * Lists the kinds of entity an extraction can cover, one row per name, with a check box and an
 * editable display name. initTableView fills the model from collected objects and then from class
 * instances, merging in stored choices; a proxy between model and view filters and sorts the rows.
 * Indexes that come from the view are therefore proxy indexes and must be mapped before they reach
 * a model item. The filter options and the preview belong to the selection page, which is reached
 * through the parent layout.
 */
#include "Dataextract/Wizard/cvyobjecttableview.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbTable.h"
#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvyselectionpage.h"
#include "cvyproperties.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyObjectTableView", text); }

// A table is derived from the block reference class, so it has to be excluded by name to count as
// a non-block.
bool isBlock(OdRxObject* object)
{
  return object && object->isKindOf(OdDbBlockReference::desc()) && !object->isKindOf(OdDbTable::desc());
}

// Gives false for anything that is not a block reference, and also when the block definition
// cannot be opened.
bool hasAttributes(OdRxObject* object)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get();
  if (!reference)
    return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
  return !block.isNull() && block->hasAttributeDefinitions();
}
} // namespace

CVyObjectTableProxyModel::CVyObjectTableProxyModel(QObject* parent) : CVyUISortProxyModel(parent) {}

// Stores the flags without filtering again; updateFilter calls refilter afterwards to make them
// take effect.
void CVyObjectTableProxyModel::setFilters(bool allTypes, bool withAttributesOnly, bool blocksOnly,
                                          bool inUseOnly)
{
  m_allTypes = allTypes;
  m_withAttributesOnly = withAttributesOnly;
  m_blocksOnly = blocksOnly;
  m_inUseOnly = inUseOnly;
}

bool CVyObjectTableProxyModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
  auto* model = qobject_cast<CVyUITableModel*>(sourceModel());
  if (!model || !model->index(row, 0, parent).isValid())
    return false;
  const CVyUITableItem* item = model->item(row);
  if (!item)
    return false;
  OdRxObject* object = item->object().get();
  // A row without an object stands for a class that was not taken from the collected objects, so
  // the in-use option hides it.
  if (!object && m_inUseOnly)
    return false;
  if (m_allTypes) {
    // With all types shown, the attribute option narrows block references alone; other entities
    // and rows without an object pass.
    if (!m_withAttributesOnly || !object || !object->isKindOf(OdDbBlockReference::desc()))
      return true;
    return hasAttributes(object);
  }
  if (m_blocksOnly) {
    if (!object || !isBlock(object))
      return false;
    return !m_withAttributesOnly || hasAttributes(object);
  }
  // Neither all types nor blocks only leaves the non-blocks. Rows without an object belong here,
  // since initTableView skips block classes.
  if (!object)
    return true;
  return !isBlock(object);
}

bool CVyObjectTableProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
  return CDataextractHelper::lessThan(left, right, false);
}

CVyObjectTableView::CVyObjectTableView(CVyUIVerticalLayout* parent)
  : m_pParentLayout(parent), m_pModel(new CVyUITableModel(nullptr)), m_viewUpdated(this)
{
  CVyUITableViewFrontend* view = frontend();
  m_pProxy = new CVyObjectTableProxyModel(view);
  m_pProxy->setSourceModel(m_pModel);
  m_pProxy->setSortRole(CVyUITableModel::SortRole);
  // The view displays the proxy, while the frontend is also given the source model that holds the
  // items.
  view->setModel(m_pProxy);
  view->SetModel(m_pModel);
  m_pModel->setCheckBoxColumn(true);
  m_pModel->setDisplayNameEditable(true);
  m_pModel->addColumns({QString(), tr("Entity"), tr("Display Name"), tr("Type")});
}

CVyObjectTableView::~CVyObjectTableView()
{
  if (CVyUITableViewFrontend* view = frontend())
    view->setModel(nullptr);
  delete m_pModel;
}

// The result is null when the parent layout is not a selection page, so callers have to test it.
CVySelectionPage* CVyObjectTableView::page() const
{
  return dynamic_cast<CVySelectionPage*>(m_pParentLayout);
}

void CVyObjectTableView::setTableProperty(int column, int order)
{
  CVyUITableViewFrontend* view = frontend();
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  QHeaderView* header = view->horizontalHeader();
  header->setMinimumSectionSize(25);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(true);
  // An order of 0 sorts ascending and any other value descending.
  header->setSortIndicator(column, order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
  if (header->count() >= 4) {
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 25);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Fixed);
    header->resizeSection(3, 90);
  }
  view->verticalHeader()->hide();
  m_pModel->setHeaderView(header);
}

// Finds a name for the object, drops it if that name is empty or already listed, and otherwise
// adds a row with the stored display name and check state. The object must not be null.
void CVyObjectTableView::addRow(OdRxObject* object, const std::map<CVyString, CVyStorage>& stored,
                                bool checked, bool keepObject)
{
  CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(object);
  CVyString name;
  if (!pe.isNull())
    name = pe->GetClassName(object);
  else if (object->isKindOf(OdDbEntity::desc()))
    // An entity class that the property framework gives no extension of its own is still a kind
    // the drawing holds: named as its class, without the library's prefix.
    name = CVyString(
      QString(CVyString(object->isA()->name()).toQString()).remove(QRegularExpression("^(OdDb|AcDb)")));
  if (name.isEmpty())
    return;
  // Runs before the duplicate test, so the name it leaves is the one compared, looked up and
  // shown.
  if (const OdDbObject* dbObject = OdDbObject::cast(object).get())
    CDataextractHelper::getClassName(dbObject, name);
  // The first object of a name wins: ten circles give one row, which keeps the first circle for
  // the preview.
  for (int row = 0; row < m_pModel->rowCount(); ++row)
    if (m_pModel->item(row)->itemName(0) == name)
      return;
  CVyString display = name;
  const auto found = stored.find(name);
  // A stored choice overrides the checked argument. An empty stored name falls back to the class
  // name, so the display name is not blank.
  if (found != stored.end()) {
    display = found->second.name.isEmpty() ? name : found->second.name;
    checked = found->second.checked;
  }
  const QString type = isBlock(object) ? tr("Block") : tr("Non-block");
  auto* item = new CVyUITableItem({name.toQString(), display.toQString(), type}, this,
                                  &CVyObjectTableView::changeTableItemState);
  // Having an object or not is what later separates collected rows from plain class rows in the
  // filter, the preview and saveToStorage.
  if (keepObject)
    item->setObject(object);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  m_pModel->addFileItem(item);
}

void CVyObjectTableView::initTableView(const std::vector<CVyCollectedObject>& objects,
                                       const std::map<CVyString, CVyStorage>& stored,
                                       const std::vector<OdRxObjectPtr>& classes, bool defaultChecked)
{
  m_pModel->clearTable();
  m_pModel->addColumns({QString(), tr("Entity"), tr("Display Name"), tr("Type")});
  updateFilter();
  // Collected objects go in before the classes. Since addRow ignores a name it already has, a kind
  // present in both lists keeps the row with the object.
  for (const CVyCollectedObject& entry : objects)
    if (entry.object.get())
      addRow(entry.object.get(), stored, defaultChecked, true);
  for (const OdRxObjectPtr& instance : classes) {
    OdRxObject* object = instance.get();
    if (!object || !object->isKindOf(OdDbEntity::desc()))
      continue;
    // Blocks get rows from collected objects alone; a bare block reference class is left out, but
    // the table class is let through.
    if (object->isKindOf(OdDbBlockReference::desc()) && !object->isKindOf(OdDbTable::desc()))
      continue;
    // Class rows start unchecked whatever the default is, unless a stored choice says otherwise.
    addRow(object, stored, false, false);
  }
  CVyUITableViewFrontend* view = frontend();
  view->setSortingEnabled(true);
  // The table can be filled again, and connecting each time would run the handlers once more per
  // click for every refill.
  if (!m_connected) {
    m_connected = true;
    itemClicked().connect([this](QModelIndex index) { onItemClicked(index); });
    selectedRowChanged().connect(
      [this](QModelIndex current, QModelIndex previous) { onSelectedRowChanged(current, previous); });
  }
}

// Without a page or its settings the previous flags stay, but the rows are still filtered again
// and the update is announced.
void CVyObjectTableView::updateFilter()
{
  if (CVySelectionPage* owner = page())
    if (CVySelectObjectSettings* record = owner->settings())
      m_pProxy->setFilters(record->displayAllTypes, record->blocksWithAttributesOnly, record->blocksOnly,
                           record->inUseOnly);
  m_pProxy->refilter();
  m_viewUpdated.Emit();
}

// Searches the model, so a row hidden by the filter is found too.
bool CVyObjectTableView::hasRow(const CVyString& name) const
{
  for (int row = 0; row < m_pModel->rowCount(); ++row)
    if (m_pModel->item(row)->itemName(0) == name)
      return true;
  return false;
}

// Walks the proxy, so a checked row that the filter hides does not count.
bool CVyObjectTableView::anyShownChecked() const
{
  for (int row = 0; row < m_pProxy->rowCount(); ++row) {
    const QModelIndex source = m_pProxy->mapToSource(m_pProxy->index(row, 0));
    if (const CVyUITableItem* item = m_pModel->item(source.row()))
      if (item->checkState() == Qt::Checked)
        return true;
  }
  return false;
}

// Reads the model rather than the proxy, so choices on filtered-out rows are saved as well. The
// key is the entity name and the value holds the edited one: "Circle" shown as "Ring" is stored
// under "Circle".
void CVyObjectTableView::saveToStorage(std::map<CVyString, CVyStorage>& stored) const
{
  for (int row = 0; row < m_pModel->rowCount(); ++row) {
    const CVyUITableItem* item = m_pModel->item(row);
    const CVyString name = item->itemName(0);
    const CVyString display = item->itemName(1);
    const bool checked = item->checkState() != Qt::Unchecked;
    // A class row that stands as it came adds nothing: it comes back unchecked under its own name.
    if (!item->object().get() && !checked && display == name)
      continue;
    stored[name] = CVyStorage{checked, display};
  }
}

// Spreads one tick over the selection. With rows 2, 3 and 4 selected, ticking row 3 gives all
// three its state; ticking row 7 changes no other row and clears the selection. The index belongs
// to the source model, so it is mapped to the proxy before it is compared with selected rows.
void CVyObjectTableView::changeTableItemState(QModelIndex index, bool checked)
{
  CVyUITableViewFrontend* view = frontend();
  QItemSelectionModel* selection = view->selectionModel();
  if (!selection)
    return;
  const QModelIndex shown = m_pProxy->mapFromSource(index);
  QModelIndexList rows = selection->selectedRows(0);
  bool inside = false;
  for (const QModelIndex& row : rows)
    if (row.row() == shown.row())
      inside = true;
  if (!inside || rows.isEmpty()) {
    selection->clearSelection();
    return;
  }
  for (const QModelIndex& row : rows)
    if (CVyUITableItem* item = m_pModel->item(m_pProxy->mapToSource(row).row()))
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  // Selects the rows again from the list taken earlier, with the view's signals held back
  // meanwhile. Multi-selection mode stays on until onItemClicked restores the extended mode.
  view->blockSignals(true);
  view->setSelectionMode(QAbstractItemView::MultiSelection);
  for (const QModelIndex& row : rows)
    selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view->blockSignals(false);
  view->viewport()->update();
}

void CVyObjectTableView::onItemClicked(const QModelIndex& index)
{
  m_viewUpdated.Emit();
  CVyUITableViewFrontend* view = frontend();
  view->blockSignals(true);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->blockSignals(false);
  // An invalid index, such as a current row that has gone, stops here, after the update signal and
  // the mode reset.
  const QModelIndex source = m_pProxy->mapToSource(index);
  if (!source.isValid())
    return;
  CVySelectionPage* owner = page();
  const CVyUITableItem* item = m_pModel->item(source.row());
  if (!owner || !item)
    return;
  if (item->object().get())
    owner->updatePreview(item->object());
  else
    owner->hidePreviewWidget();
}

// A change of the current row is handled like a click, so moving by keyboard updates the preview
// too.
void CVyObjectTableView::onSelectedRowChanged(const QModelIndex& current, const QModelIndex&)
{
  onItemClicked(current);
}
