// The main window's menu bar, built from the visible workspace's menus, with the
// application-menu shadow added after them; and the toolbars' notices to the reactors.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "customisation/cvyuiruntimemenu.h"
#include "cvyuimenumac.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvydocumentwindowmanager.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "startup/cvyapplication.h"

namespace
{
// Marks the menus this manager made, so that a rebuild removes exactly those.
const char* const kOwnedMenu = "noruCustomisationMenu";

CVyMainWindowImpl* MainWindowOf() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

// One menu of the bar, filled each time it opens from the item's children as they are then; its
// title without the disabled ("~") and checked ("!.") marks.
void addTopMenu(QMenuBar* bar, CVyUIMenuItemImpl* item)
{
  CVyString label;
  bool disabled = false;
  bool checked = false;
  CVyUIMenuItemImpl::SplitMenuModifiers(item->GetName(), label, disabled, checked);
  auto* menu = new CVyMenuImpl(item, bar, CVyUI::kMenuItem);
  menu->setTitle(label.toQString());
  menu->setObjectName(item->GetName().toQString());
  menu->setProperty(kOwnedMenu, true);
  menu->setEnabled(!disabled);
  bar->addMenu(menu);
}
} // namespace

void CVyUIImpl::ClearMenuBar()
{
  CVyMainWindowImpl* window = MainWindowOf();
  QMenuBar* bar = window ? window->GetMenuBar() : nullptr;
  if (!bar)
    return;
  for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    if (menu->property(kOwnedMenu).toBool())
      delete menu;
  bar->clear();
}

void CVyUIImpl::FillMenuBar(QMenuBar* bar, CVyUIGroup* group, CVyCommandWindow*)
{
  CVyUIMenuItemCollection* menus = group && bar ? group->GetMenus() : nullptr;
  for (int i = 0; menus && i < menus->GetCount(); ++i) {
    auto* item = dynamic_cast<CVyUIMenuItemImpl*>(menus->GetItem(i));
    if (!item || item->IsObsolete())
      continue;
    addTopMenu(bar, item);
  }
}

bool CVyUIImpl::CreateMenu(QMenuBar* bar)
{
  if (!bar || !m_currentWorkspace)
    return false;
  CVyUIMenuItemCollection* menus = GetVisibleMenuCollection();
  for (int i = 0; menus && i < menus->GetCount(); ++i) {
    auto* item = dynamic_cast<CVyUIMenuItemImpl*>(menus->GetItem(i));
    // A menu the bar holds already is not added twice.
    if (item && !item->IsObsolete() && !bar->findChild<QMenu*>(item->GetName().toQString()))
      addTopMenu(bar, item);
  }
  // A menu file whose workspace names none of its menus (one imported from another program)
  // still shows them: the bar is never left empty while the base group has menus.
  if (bar->actions().isEmpty())
    FillMenuBar(bar, m_baseGroup, nullptr);
  return menus != nullptr || !bar->actions().isEmpty();
}

void CVyUIImpl::UpdateMenu()
{
  CVyUIMenuMac::instance()->setMenusDisabled(false);
  CVyMainWindowImpl* window = MainWindowOf();
  QMenuBar* bar = window ? window->GetMenuBar() : nullptr;
  if (!bar)
    return;
  ClearMenuBar();
  CreateMenu(bar);
  CVyUIMenuMac::instance()->installMenuShadow(bar);
  CVyDocumentWindowManager* manager = window->GetDocumentWindowManager();
  if (manager && manager->IsTopLevelMode() && bar->isVisible())
    bar->setMinimumSize(bar->size());
}

void CVyUIImpl::setBlockAppleMenuActions(bool block)
{
  CVyUIMenuMac::instance()->setBlockAppleMenuActions(block);
}

bool CVyUIImpl::isMacMenuVisible() { return CVyUIMenuMac::instance()->isMacMenuVisible(); }

void CVyUIImpl::Fire_OnToolbarVisibilityChanged(CVyUIToolbarItem* item, bool visible)
{
  const std::vector<CVyUIReactor*> reactors = m_reactors;
  for (CVyUIReactor* reactor : reactors)
    reactor->OnToolbarVisibilityChanged(item, visible);
}

void CVyUIImpl::Fire_OnToolbarWidgetCreated(CVyUIToolbarItem* item, QToolBar* widget)
{
  const std::vector<CVyUIReactor*> reactors = m_reactors;
  for (CVyUIReactor* reactor : reactors)
    reactor->OnToolbarWidgetCreated(item, widget);
}

void CVyUIImpl::Fire_OnSubMenuAboutToShow(CVyUIMenuItem* item)
{
  const std::vector<CVyUIReactor*> reactors = m_reactors;
  for (CVyUIReactor* reactor : reactors)
    reactor->OnSubMenuAboutToShow(item);
}
