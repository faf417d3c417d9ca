/*
 * Lets the user choose which properties to extract and narrow the list by category. initPage fills
 * the table first, which rebuilds the category map in the settings, and then the tree from that
 * map. Ticks in the table stay in its model until commitPage copies them out, whereas the category
 * commands here write to the settings at once, because the table's filter reads them from there.
 * Changes in the table come back through viewUpdated to onTableViewUpdate, which keeps Next in
 * step with the ticked rows on show.
 */
#include "Dataextract/Wizard/cvypropertiespage.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymessagebox.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuimenu.h"
#include "sharedui/cvyuiverticallayout.h"

#include "Dataextract/Wizard/cvycategorytreeview.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "Dataextract/Wizard/cvypropertytableview.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyPropertiesPage", text); }

const char kMenuStyle[] =
  "QMenu { color: #000; background: #F0F0F0; }QMenu::item:selected { color: #fff; background: #33a0ff; }";

CVyUILabel* groupTitle(const QString& text)
{
  auto* label = new CVyUILabel;
  label->setText(text);
  label->setBoldText(true);
  label->setBorderWidth(0, 0, 0, 1);
  return label;
}

// Runs a kit menu of the given actions at a screen point.
void runMenu(const QPoint& at, const std::vector<std::pair<QString, std::function<void()>>>& actions)
{
  // The menu lives on the stack, which works because exec blocks until the menu closes. If the
  // handle is not a QMenu, nothing is shown and no action runs.
  CVyUIMenu menu;
  for (const auto& entry : actions) {
    auto* action = new CVyUIAction;
    action->setText(entry.first);
    // The callback is copied into the connection, so the action does not depend on the caller's
    // list of entries.
    const std::function<void()> run = entry.second;
    action->triggered().connect([run](bool) { run(); });
    menu.addAction(action);
  }
  if (auto* qmenu = qobject_cast<QMenu*>(menu.getHandle())) {
    qmenu->setStyleSheet(QLatin1String(kMenuStyle));
    qmenu->exec(at);
  }
}
} // namespace

CVyPropertiesPage::CVyPropertiesPage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVySelectPropertySettings)
{
  createUI();
  // Column 0 holds the check boxes, so 1 is the property name, and order 0 means ascending. These
  // are the values for a first visit; commitPage replaces them with the header's state.
  m_settings->sortColumn = 1;
  m_settings->sortOrder = 0;
  // The table exists only once createUI has run, so the signal cannot be connected any earlier.
  m_pTable->viewUpdated().connect([this]() { onTableViewUpdate(); });
}

CVyPropertiesPage::~CVyPropertiesPage() = default;

void CVyPropertiesPage::createUI()
{
  m_pMainLayout = new CVyUIVerticalLayout;
  m_pMainLayout->setContentsMargins(10, 10, 10, 10);
  addView(m_pMainLayout, 1);
  auto* column = new CVyUIVerticalLayout;
  column->setObjectName(QStringLiteral("verticalLayout"));
  m_pMainLayout->addView(column, 1);

  auto* intro = new CVyUIVerticalLayout;
  auto* found = new CVyUILabel;
  found->setText(tr("The following properties were found based on the selected entities."));
  auto* select = new CVyUILabel;
  select->setText(tr("Select the properties you want to extract."));
  intro->addView(found);
  intro->addView(select);
  column->addView(intro);

  auto* row = new CVyUIHorizontalLayout;
  row->setSpacing(5);
  column->addView(row, 1);

  auto* left = new CVyUIVerticalLayout;
  left->setSpacing(7);
  left->addView(groupTitle(tr("Properties")));
  m_pTable = new CVyPropertyTableView(this);
  left->addView(m_pTable, 1);
  row->addView(left, 1);

  auto* right = new CVyUIVerticalLayout;
  right->setSpacing(7);
  right->setMaximumWidth(150);
  right->addView(groupTitle(tr("Category filter")));
  m_pCategories = new CVyCategoryTreeView(this);
  right->addView(m_pCategories, 1);
  row->addView(right, 0);

  CVyUITableViewFrontend* table = m_pTable->frontend();
  table->setContextMenuPolicy(Qt::CustomContextMenu);
  table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(table, &QWidget::customContextMenuRequested, table, [this, table](const QPoint& point) {
    const QPoint cell = table->viewport()->mapFrom(table, point);
    // Empty space below the rows gives no valid index and so opens no menu.
    if (table->indexAt(cell).isValid())
      showMenu(cell, nullptr, false);
  });
  QObject::connect(table->horizontalHeader(), &QWidget::customContextMenuRequested, table,
                   [this, table](const QPoint& point) {
                     if (table->model() && table->model()->rowCount() > 0 &&
                         table->horizontalHeader()->logicalIndexAt(point) >= 0)
                       showMenu(table->viewport()->mapFrom(table->horizontalHeader(), point), nullptr, true);
                   });
  CVyUITreeViewFrontend* tree = m_pCategories->frontend();
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(tree, &QWidget::customContextMenuRequested, tree,
                   [this](const QPoint& point) { showCategoryMenu(point); });
}

void CVyPropertiesPage::initPage()
{
  if (!m_pDialog)
    return;
  CVyDataSourceSettings* source = m_pDialog->getDataSourceSettings();
  CVySelectObjectSettings* objects = m_pDialog->getObjectSettings();
  // Empty defaults for a dialog without source or object settings; the table then lists just the
  // drawing's own properties.
  static const std::vector<CVyCollectedObject> none;
  static const std::map<CVyString, CVyStorage> noTypes;
  // This call must precede initTreeView, since it clears and refills the category map that the
  // tree is built from. The properties stored on an earlier visit supply the ticks and display
  // names of the new rows.
  m_pTable->initTableView(source ? source->collectedObjects : none, objects ? objects->objects : noTypes,
                          m_settings->properties, m_settings->categories);
  m_pCategories->initTreeView(m_settings->categories);
  // Sorting comes after filling, when the rows are in place.
  m_pTable->setTableProperty(m_settings->sortColumn, m_settings->sortOrder);
  onTableViewUpdate();
  m_pDialog->setHelpId(1619);
}

void CVyPropertiesPage::commitPage()
{
  // Cleared first because filterRows only adds or overwrites entries, so properties that are no
  // longer listed would otherwise remain.
  m_settings->properties.clear();
  m_pTable->filterRows(m_settings->properties);
  QHeaderView* header = m_pTable->frontend()->horizontalHeader();
  m_settings->sortColumn = header->sortIndicatorSection();
  // Stored as 0 for ascending and 1 for descending, the coding that setTableProperty reads back.
  m_settings->sortOrder = header->sortIndicatorOrder() == Qt::AscendingOrder ? 0 : 1;
  header->setMinimumHeight(header->height() - 5);
}

CVyString CVyPropertiesPage::getWindowTitle() { return CVyString(tr("Select Properties")); }

bool CVyPropertiesPage::validatePage(NavigateButton button)
{
  // Only moving forward can bring up the message, and it is just a notice: every path through this
  // method returns true, so the page can always be left.
  if (button != Next || !m_pDialog)
    return true;
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!document || !document->GetVyDatabase())
    return true;
  CVyDataSourceSettings* source = m_pDialog->getDataSourceSettings();
  if (source && source->nonUniformBlocksFound)
    CVyMessageBox::warning(
      qobject_cast<QWidget*>(m_pDialog->getHandle()), tr("Non-Uniformly Scaled Blocks"),
      tr("Blocks that were not uniformly scaled were found. %1Entities in those blocks were not extracted.")
        .arg(QLatin1Char(' ')),
      QMessageBox::Ok, QMessageBox::Ok);
  return true;
}

void CVyPropertiesPage::updateFilter()
{
  if (m_pTable)
    m_pTable->updateFilter();
}

void CVyPropertiesPage::onTableViewUpdate()
{
  // Counts only ticked rows that pass the category filter. Hiding the last ticked row therefore
  // disables Next, although commitPage would still store that row as ticked.
  if (m_pDialog)
    m_pDialog->setNextEnable(m_pTable->shownCheckedRows() > 0);
}

// The point is read in the coordinates of the table's viewport. A menu opened from the header
// leaves out the name editing, which needs a particular row; the item argument is not used.
void CVyPropertiesPage::showMenu(const QPoint& point, CVyUITableItem*, bool header)
{
  std::vector<std::pair<QString, std::function<void()>>> actions = {
    {tr("Check All"), [this]() { onCheckAll(); }},
    {tr("Uncheck All"), [this]() { onUncheckAll(); }},
    {tr("Invert Selection"), [this]() { onInvertSelection(); }}};
  if (!header)
    actions.emplace_back(tr("Edit display Name"), [this]() { onEditDisplayName(); });
  runMenu(m_pTable->frontend()->viewport()->mapToGlobal(point), actions);
}

void CVyPropertiesPage::showCategoryMenu(const QPoint& point)
{
  runMenu(m_pCategories->frontend()->viewport()->mapToGlobal(point),
          {{tr("Check All"), [this]() { onCategoryCheckAll(); }},
           {tr("Uncheck All"), [this]() { onCategoryUncheckAll(); }},
           {tr("Invert Selection"), [this]() { onCategoryInvertSelection(); }}});
}

void CVyPropertiesPage::setAllRows(int mode)
{
  // Works on the source model and not on the proxy, so rows hidden by the category filter change
  // as well.
  CVyUITableModel* model = m_pTable->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    CVyUITableItem* item = model->item(r);
    if (!item)
      continue;
    // Mode 2 ticks a row only if it was fully unchecked; a checked or partially checked one
    // becomes unchecked. For the other modes just 1 ticks.
    const bool checked = mode == 2 ? item->checkState() == Qt::Unchecked : mode == 1;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  // The items were changed directly, so one signal over column 0 tells the views to redraw the
  // boxes. The test keeps an empty model from producing an index for row -1.
  if (model->rowCount() > 0)
    emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 0));
  onTableViewUpdate();
}

void CVyPropertiesPage::onCheckAll() { setAllRows(1); }
void CVyPropertiesPage::onUncheckAll() { setAllRows(0); }
void CVyPropertiesPage::onInvertSelection() { setAllRows(2); }

void CVyPropertiesPage::onEditDisplayName()
{
  CVyUITableViewFrontend* view = m_pTable->frontend();
  const QModelIndex current = view->currentIndex();
  if (!current.isValid())
    return;
  // Whatever column is current, editing moves to column 2, the display name: the check box takes 0
  // and the property name 1.
  const QModelIndex cell = current.sibling(current.row(), 2);
  view->setCurrentIndex(cell);
  view->edit(cell);
}

void CVyPropertiesPage::setAllCategories(int mode)
{
  CVyUITreeModel* model = m_pCategories->model();
  for (int i = 0; i < model->rowCount(); ++i) {
    CVyUITreeItem* item = model->topLevelItem(i);
    if (!item)
      continue;
    const bool checked = mode == 2 ? item->checkState() == Qt::Unchecked : mode == 1;
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // The tick is copied to the settings because the filter reads the map and not the tree. An
    // item whose text is not a key in the map changes only on screen.
    const auto entry = m_settings->categories.find(CVyString(item->text()));
    if (entry != m_settings->categories.end())
      entry->second.checked = checked;
  }
  if (model->rowCount() > 0)
    emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 0));
  // Applies the new ticks to the rows, and through viewUpdated also brings Next up to date.
  m_pTable->updateFilter();
}

void CVyPropertiesPage::onCategoryCheckAll() { setAllCategories(1); }
void CVyPropertiesPage::onCategoryUncheckAll() { setAllCategories(0); }
void CVyPropertiesPage::onCategoryInvertSelection() { setAllCategories(2); }
