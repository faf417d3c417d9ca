/*
 * Fills a check-box list from the page's categories and writes each tick back into them, so that
 * the property table is filtered anew. Clicks and check-state changes in the model both end in
 * applyState, which finds the category by the row's text and then calls updateFilter on the page.
 */
#include "Dataextract/Wizard/cvycategorytreeview.h"

#include "Dataextract/Wizard/cvypropertiespage.h"

CVyCategoryTreeView::CVyCategoryTreeView(CVyPropertiesPage* page)
  : m_pModel(new CVyUITreeModel), m_pParent(page)
{
  CVyUITreeViewFrontend* view = frontend();
  view->SetModel(m_pModel);
  view->setRootIsDecorated(false);
  view->setObjectName(QStringLiteral("categoryTree"));
  itemClicked().connect([this](QModelIndex index) { onItemClicked(index); });
  // A box ticked with the keyboard filters as a click does.
  QObject::connect(m_pModel, &QAbstractItemModel::dataChanged, view,
                   [this](const QModelIndex& from, const QModelIndex&, const QVector<int>& roles) {
                     if (roles.contains(Qt::CheckStateRole))
                       applyState(from);
                   });
}

void CVyCategoryTreeView::applyState(const QModelIndex& index)
{
  auto* item = index.isValid() ? static_cast<CVyUITreeItem*>(index.internalPointer()) : nullptr;
  if (!item || !m_pParent || !m_pParent->settings())
    return;
  auto& categories = m_pParent->settings()->categories;
  // The row shows the category's name while the map is searched by key, so a name must equal its
  // key to have an effect.
  const auto found = categories.find(CVyString(item->text()));
  if (found == categories.end())
    return;
  // A partly checked item counts as ticked.
  found->second.checked = item->checkState() != Qt::Unchecked;
  m_pParent->updateFilter();
}

CVyCategoryTreeView::~CVyCategoryTreeView()
{
  // The view lets go of the model before it is deleted, so no dangling pointer stays behind.
  if (CVyUITreeViewFrontend* view = frontend())
    view->setModel(nullptr);
  delete m_pModel;
}

void CVyCategoryTreeView::initTreeView(const std::map<CVyString, CVyStorage>& categories)
{
  m_pModel->removeAllTreeItems();
  for (const auto& entry : categories)
    m_pModel->addTopLevelCategoryItem(entry.second.name.toQString(), entry.second.checked, false);
}

void CVyCategoryTreeView::onItemClicked(const QModelIndex& index)
{
  if (!index.isValid())
    return;
  frontend()->setCurrentIndex(index);
  applyState(index);
}
