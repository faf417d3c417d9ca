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
    // Filled each time it opens, from the item's children as they are then.
    auto* menu = new CVyMenuImpl(item, bar, CVyUI::kMenuItem);
    menu->setProperty(kOwnedMenu, true);
    bar->addMenu(menu);
  }
}

bool CVyUIImpl::CreateMenu(QMenuBar* bar)
{
  if (!bar || !m_currentWorkspace)
    return false;
  CVyUIMenuItemCollection* menus = GetVisibleMenuCollection();
  if (!menus)
    return false;
  CVyMainWindowImpl* window = MainWindowOf();
  CVyCommandWindow* commands = window ? window->GetCommandWindow() : nullptr;
  for (int i = 0; i < menus->GetCount(); ++i) {
    auto* item = dynamic_cast<CVyUIMenuItemImpl*>(menus->GetItem(i));
    if (!item || item->IsObsolete())
      continue;
    const QString name = item->GetName().toQString();
    if (bar->findChild<QMenu*>(name))
      continue;
    CVyString label;
    bool disabled = false;
    bool checked = false;
    CVyUIMenuItemImpl::SplitMenuModifiers(item->GetName(), label, disabled, checked);
    auto* menu = new QMenu(label.toQString(), bar);
    menu->setObjectName(name);
    menu->setProperty(kOwnedMenu, true);
    menu->setEnabled(!disabled);
    FillMenu(menu, *item, commands, 1);
    bar->addMenu(menu);
  }
  return true;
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
