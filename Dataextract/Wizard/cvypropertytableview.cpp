/*
 * Gathers the properties offered by the collected objects into one table and hides rows whose
 * category is unticked. Rows live in the source model, and the proxy only filters and sorts them,
 * so an index has to be mapped whenever it passes between the view and the model. initTableView
 * merges what the objects offer with the names and ticks stored earlier and rebuilds the category
 * map; updateFilter passes that map to the proxy and announces the change. filterRows later writes
 * the rows back, and the page takes its count for the Next button from shownCheckedRows.
 */
#include "Dataextract/Wizard/cvypropertytableview.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <memory>

#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "SummInfo.h"
#include "cvyproperties.h"

#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvypropertiespage.h"

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyPropertyTableView", text); }

// The drawing's own file properties, offered whatever the objects are.
const char* const kDrawingProperties[] = {
  "Author",       "Comments",      "File Name",      "File Size",        "Keywords",
  "LastSavedBy",  "Subject",       "Title",          "Drawing Revision", "File Accessed",
  "File Created", "File Modified", "Hyperlink Base", "File Location",    "Total Editing Time"};

// A new category starts ticked, with its key also serving as its name. One already registered is
// left alone, so it can be called for each row.
void registerCategory(std::map<CVyString, CVyStorage>& categories, const QString& category)
{
  const CVyString key(category);
  if (categories.find(key) == categories.end())
    categories[key] = CVyStorage{true, key};
}
} // namespace

bool CVyPropertyTableProxyModel::filterAcceptsRow(int row, const QModelIndex& parent) const
{
  auto* model = qobject_cast<CVyUITableModel*>(sourceModel());
  if (!model || parent.isValid())
    return false;
  const CVyUITableItem* item = model->item(row);
  // An item carries name, display name and category as texts 0 to 2. In the table they appear one
  // column further right, because column 0 holds the check box.
  if (!item || item->texts().size() < 3)
    return false;
  const CVyString category(item->texts().at(2));
  auto entry = m_categories.find(category);
  if (entry == m_categories.end())
    return false;
  // registerCategory gives an entry the same key and name, so the entry just found normally
  // decides by its tick. The walk covers only entries from that one onwards, comparing names
  // without regard to case.
  for (; entry != m_categories.end(); ++entry)
    if (entry->second.checked && entry->second.name.equalNoCase(category))
      return true;
  return false;
}

bool CVyPropertyTableProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
  return CDataextractHelper::lessThan(left, right, false);
}

CVyPropertyTableView::CVyPropertyTableView(CVyPropertiesPage* page) : m_pParent(page), m_viewUpdated(this)
{
  CVyUITableViewFrontend* view = frontend();
  view->setObjectName(QStringLiteral("propertyTable"));
  // A child of the view, so that the refused-name message stands above the wizard.
  m_pModel = new CVyUITableModel(view);
  m_pProxy = new CVyPropertyTableProxyModel(view);
  m_pProxy->setSourceModel(m_pModel);
  m_pProxy->setSortRole(CVyUITableModel::SortRole);
  // The view shows the proxy, while the kit's own SetModel receives the source model that holds
  // the items.
  view->setModel(m_pProxy);
  view->SetModel(m_pModel);
  m_pModel->setCheckBoxColumn(true);
  m_pModel->setDisplayNameEditable(true);
  m_pModel->setColumnList({tr("Property"), tr("Display Name"), tr("Category")});
  // initTableView leaves out object properties that fall under these categories; the block
  // attributes and drawing properties do not go through this test.
  for (const char* name : {"Advanced", "Alternate UnitSystem", "Primary UnitSystem", "Cleanups", "Dimensions",
                           "Fit", "Frame", "Lines && Arrows", "Location", "MATCHPROP", "Mesh", "Panel",
                           "Roof Line", "Stop", "Style", "Tolerance", "Constraint"})
    m_excluded.insert(CVyString(tr(name)));
  m_pModel->setItemEditable().connect([this](QModelIndex index) { setTableItemEditable(index); });
  itemClicked().connect([this](QModelIndex index) { onItemClicked(index); });
}

// The model and the proxy go with the view.
CVyPropertyTableView::~CVyPropertyTableView() = default;

void CVyPropertyTableView::setTableProperty(int sortColumn, int sortOrder)
{
  CVyUITableViewFrontend* view = frontend();
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  QHeaderView* header = view->horizontalHeader();
  header->setMinimumSectionSize(25);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStretchLastSection(true);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(sortColumn, sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
  // The widths assume the check box column plus three text columns, so they are set only when all
  // four sections exist. The check box column is fixed and the category takes the remaining width.
  if (header->count() >= 4) {
    header->resizeSection(0, 25);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
  }
  view->verticalHeader()->setVisible(false);
  m_pModel->setHeaderView(header);
  // Sorts the proxy directly, so the order does not depend on the header connection that
  // initTableView makes.
  m_pProxy->sort(sortColumn, sortOrder == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CVyPropertyTableView::addRow(const QString& name, const QString& display, const QString& category,
                                  bool checked)
{
  // Each item is given this view and changeTableItemState as its callback, which is how a tick on
  // one row can spread to the other selected rows.
  auto* item =
    new CVyUITableItem({name, display, category}, this, &CVyPropertyTableView::changeTableItemState);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  m_pModel->addFileItem(item);
}

void CVyPropertyTableView::initTableView(const std::vector<CVyCollectedObject>& objects,
                                         const std::map<CVyString, CVyStorage>& types,
                                         const std::map<CVyString, CVyStorage>& properties,
                                         std::map<CVyString, CVyStorage>& categories)
{
  // The page can be entered again, so the rows of the last visit are removed before new ones are
  // added.
  if (m_pModel->rowCount() > 0)
    m_pModel->removeTableRows(0, m_pModel->rowCount());
  // Copied before clearing so that the user's category ticks can be restored at the end. Only
  // categories found again are kept; one that is missing this time loses its state and starts
  // ticked if it returns later.
  const std::map<CVyString, CVyStorage> previous = categories;
  categories.clear();

  QStringList tags;
  QStringList custom;
  std::map<CVyString, QStringList> listedUnder;
  const auto stored = [&properties](const CVyString& name, CVyString& display, bool& checked) {
    // A property without a stored entry is shown under its own name and starts ticked. One stored
    // as unticked with the display name "Width" comes back that way.
    const auto found = properties.find(name);
    display = found != properties.end() ? found->second.name : name;
    checked = found != properties.end() ? found->second.checked : true;
  };

  for (const CVyCollectedObject& entry : objects) {
    OdDbObject* object = entry.object.get();
    if (!object || !object->isKindOf(OdDbEntity::desc()))
      continue;
    OdDbBlockTableRecordPtr block;
    if (const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get()) {
      // A reference whose block record cannot be opened is skipped altogether, since the attribute
      // step below needs the record.
      block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
      if (block.isNull())
        continue;
    }
    CVyPropertyBasePtr pe = CVyPropertyBase::GetPropertyPE(object);
    if (pe.isNull())
      continue;
    CVyString kind = pe->GetClassName(object);
    CDataextractHelper::getClassName(object, kind);
    // The key is the text left in kind after the helper has run, and it must match the kind names
    // stored by the object page. A kind that is unknown or unticked adds no rows, no attribute
    // tags and no custom drawing properties.
    const auto type = types.find(kind);
    if (type == types.end() || !type->second.checked)
      continue;

    CVyPropertiesContainerImpl* container = nullptr;
    pe->GetPropertyNames(object, container, object->isA(), pe->isA(), false);
    // Takes over the container filled in by the call above, so it is freed on each pass, including
    // when the loop has nothing to read.
    const std::unique_ptr<CVyPropertiesContainerImpl> owned(container);
    for (int i = 0; container && i < container->GetCount(); ++i) {
      const CVyPropertyDescription* description = container->GetAt(i);
      if (!description || (description->GetVisibility() & CVyPropertyDescription::kVisibleInWizard) == 0)
        continue;
      const CVyString plain = description->GetName();
      CVyString display;
      bool checked = true;
      stored(plain, display, checked);
      const CVyString category = description->GetCategory();
      if (m_excluded.count(category))
        continue;
      QString name = plain.toQString();
      QString shown = display.toQString();
      // Remembers under which categories a property name is already listed, so objects sharing a
      // property add one row per category. The first category keeps the plain name. If "Color" is
      // listed under "General" and then turns up under "Misc", the second row becomes "Color
      // (Misc)"; a further "Color" under "general" is dropped because case is ignored.
      QStringList& seen = listedUnder[plain];
      if (!seen.isEmpty()) {
        if (seen.contains(category.toQString(), Qt::CaseInsensitive))
          continue;
        seen << category.toQString();
        const QString suffix = QStringLiteral(" (%1)").arg(category.toQString());
        name += suffix;
        shown += suffix;
        // A qualified entry stored on an earlier visit keeps its own state and name.
        const auto qualified = properties.find(CVyString(name));
        if (qualified != properties.end()) {
          shown = qualified->second.name.toQString();
          checked = qualified->second.checked;
        }
      } else
        seen << category.toQString();
      // Registered only once a row is certain, so the tree gets no category without rows.
      registerCategory(categories, category.toQString());
      addRow(name, shown, category.toQString(), checked);
    }

    if (!block.isNull() && block->hasAttributeDefinitions())
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(it->entity());
        // A constant attribute exists only in the block definition and not on the reference, so
        // its tag has to be read here.
        if (definition.isNull() || definition->isErased() || !definition->isConstant())
          continue;
        const QString tag = CVyString(definition->tag()).toQString();
        if (!tags.contains(tag))
          tags << tag;
      }
    // The database recorded with the object has priority, and the object's own is used only if
    // none was recorded. Several drawings can contribute, and a custom name they share is listed
    // once.
    if (OdDbDatabase* db = entry.database ? entry.database : object->database()) {
      OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(db);
      for (int i = 0; !info.isNull() && i < info->numCustomInfo(); ++i) {
        OdString key, value;
        info->getCustomSummaryInfo(i, key, value);
        const QString name = CVyString(key).toQString();
        if (!name.isEmpty() && !custom.contains(name))
          custom << name;
      }
    }
  }

  // This category appears only if a constant tag was found, whereas the drawing category below is
  // added on every visit.
  if (!tags.isEmpty()) {
    registerCategory(categories, QStringLiteral("BlockAttributes"));
    attachCustomProperties(tags, properties, QStringLiteral("BlockAttributes"));
  }
  QStringList drawing;
  for (const char* name : kDrawingProperties)
    drawing << QCoreApplication::translate("CDataextractHelper", name);
  registerCategory(categories, QStringLiteral("Drawing"));
  attachCustomProperties(drawing + custom, properties, QStringLiteral("Drawing"));

  // New categories were registered as ticked, so the earlier choice is put back here, before
  // updateFilter hands the map to the proxy.
  for (auto& category : categories) {
    const auto old = previous.find(category.first);
    if (old != previous.end())
      category.second.checked = old->second.checked;
  }

  updateFilter();
  CVyUITableViewFrontend* view = frontend();
  view->setSortingEnabled(true);
  // initTableView runs on each visit to the page, and without the flag every visit would add
  // another connection and the proxy would be sorted repeatedly for one click.
  if (!m_sortConnected) {
    m_sortConnected = true;
    QObject::connect(view->horizontalHeader(), &QHeaderView::sortIndicatorChanged, view,
                     [this](int column, Qt::SortOrder order) { m_pProxy->sort(column, order); });
  }
}

void CVyPropertyTableView::attachCustomProperties(QStringList names,
                                                  const std::map<CVyString, CVyStorage>& properties,
                                                  const QString& category)
{
  // The list is taken by value so it can be sorted here without touching the caller's. Case
  // counts, so "Zone" comes before "area".
  names.sort(Qt::CaseSensitive);
  for (const QString& name : names) {
    const auto found = properties.find(CVyString(name));
    const bool known = found != properties.end();
    addRow(name, known ? found->second.name.toQString() : name, category,
           known ? found->second.checked : true);
  }
}

void CVyPropertyTableView::updateFilter()
{
  // The proxy must receive the current categories before refiltering, or it would judge the rows
  // by the old ticks.
  if (m_pParent && m_pParent->settings())
    m_pProxy->setCategories(m_pParent->settings()->categories);
  m_pProxy->refilter();
  // While changeTableItemState works through a selection it blocks signals, which also holds back
  // this notice.
  if (!signalsBlocked())
    m_viewUpdated.Emit();
}

void CVyPropertyTableView::filterRows(std::map<CVyString, CVyStorage>& properties) const
{
  // Every row, hidden ones too: the filter only hides, a ticked property stays chosen.
  for (int r = 0; r < m_pModel->rowCount(); ++r) {
    const CVyUITableItem* item = m_pModel->item(r);
    if (!item || item->texts().size() < 3)
      continue;
    // Keyed by the listed name, including any category suffix, so "Color" and "Color (Misc)" keep
    // separate ticks and display names. Those are the keys that initTableView looks up on the next
    // visit.
    properties[CVyString(item->texts().at(0))] =
      CVyStorage{item->checkState() != Qt::Unchecked, CVyString(item->texts().at(1))};
  }
}

int CVyPropertyTableView::shownCheckedRows() const
{
  int count = 0;
  // Goes through the proxy, so ticked rows hidden by the filter are not counted.
  for (int r = 0; r < m_pProxy->rowCount(); ++r)
    if (m_pProxy->index(r, 0).data(Qt::CheckStateRole).toInt() != Qt::Unchecked)
      ++count;
  return count;
}

void CVyPropertyTableView::changeTableItemState(QModelIndex index, bool checked)
{
  CVyUITableViewFrontend* view = frontend();
  QItemSelectionModel* selection = view->selectionModel();
  if (!selection || !index.isValid())
    return;
  // The index comes from the source model, but the selection belongs to the view and uses proxy
  // rows.
  const QModelIndex shown = m_pProxy->mapFromSource(index);
  // Ticking a row outside the selection affects that row alone, so the old selection is dropped
  // and nothing is passed on.
  if (!selection->isRowSelected(shown.row(), QModelIndex())) {
    selection->clearSelection();
    return;
  }
  const QModelIndexList rows = selection->selectedRows();
  const QAbstractItemView::SelectionMode mode = view->selectionMode();
  view->setSelectionMode(QAbstractItemView::MultiSelection);
  // Keeps viewUpdated quiet while the rows change one by one; updateFilter and onItemClicked both
  // test this flag.
  blockSignals(true);
  for (const QModelIndex& row : rows) {
    const QModelIndex source = m_pProxy->mapToSource(row);
    CVyUITableItem* item = m_pModel->item(source.row());
    // Rows already in the wanted state are passed over, so only real changes are reported to the
    // views.
    if (item && (item->checkState() != Qt::Unchecked) != checked) {
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
      const QModelIndex box = m_pModel->index(source.row(), 0);
      emit m_pModel->dataChanged(box, box);
    }
  }
  // Selects the same rows again, so a further tick can act on the whole group, before signals and
  // the former selection mode are restored.
  for (const QModelIndex& row : rows)
    selection->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  blockSignals(false);
  view->setSelectionMode(mode);
}

void CVyPropertyTableView::onItemClicked(const QModelIndex&)
{
  // A click may have changed a tick, so the page is told to count again. If signals are blocked,
  // the view is switched to extended selection instead.
  if (!signalsBlocked())
    m_viewUpdated.Emit();
  else
    frontend()->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CVyPropertyTableView::setTableItemEditable(QModelIndex index)
{
  // The model reports its own index, while the view can only edit a proxy index. A row hidden by
  // the filter maps to an invalid one and is ignored.
  const QModelIndex shown = m_pProxy->mapFromSource(index);
  if (!shown.isValid())
    return;
  CVyUITableViewFrontend* view = frontend();
  view->setCurrentIndex(shown);
  view->edit(shown);
}
