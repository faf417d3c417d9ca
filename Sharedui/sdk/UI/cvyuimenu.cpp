/*
 * Builds menus from kit actions and submenus and shows them through a CVyUIMenuFrontend. Adding an
 * item makes it a kit child of the menu, which ties its life to the menu, and then puts its Qt
 * counterpart into the frontend. m_actions records what came in through addAction(), so that
 * clear() deletes those actions and no other children.
 */
#include "sharedui/cvyuimenu.h"

#include <QAction>

#include "UI/Impl/cvyuimenuimpl.h"
#include "UI/Impl/qt/frontend/cvyuimenufrontend.h"
#include "UI/Impl/vybaseviewimpl.h"
#include "sharedui/cvyuiaction.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
namespace
{
CVyUIMenuImpl* Impl(CVyUIObjectImpl* impl) { return static_cast<CVyUIMenuImpl*>(impl); }
} // namespace

CVyUIMenu::CVyUIMenu()
{
  auto* impl = new CVyUIMenuImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUIMenu::~CVyUIMenu()
{
  // Done here because GetImpl() still works; the base destructor deletes the impl afterwards.
  if (QObject* handle = getHandle())
    VyBaseViewImpl::ReleaseFrontendControl(GetImpl()->GetFrontendClassName(), handle);
}

void CVyUIMenu::addAction(CVyUIAction* action)
{
  if (!action)
    return;
  action->setParent(this);
  // setParent() silently refuses a parent that lies inside the action's own subtree, so the result
  // is checked before anything is recorded.
  if (action->parent() != this)
    return;
  CVyUIMenuImpl* impl = Impl(GetImpl());
  if (!impl->m_actions.contains(action))
    impl->m_actions.append(action);
  CVyUIMenuFrontend* frontend = impl->Frontend();
  QAction* qaction = qobject_cast<QAction*>(action->getHandle());
  if (frontend && qaction)
    frontend->addAction(qaction);
}

void CVyUIMenu::addMenu(CVyUIMenu* menu)
{
  if (!menu || menu == this)
    return;
  // A submenu becomes a child but is not entered in m_actions, so clear() removes its entry from
  // the frontend without deleting the CVyUIMenu.
  menu->setParent(this);
  if (menu->parent() != this)
    return;
  CVyUIMenuFrontend* frontend = Impl(GetImpl())->Frontend();
  CVyUIMenuFrontend* sub = qobject_cast<CVyUIMenuFrontend*>(menu->getHandle());
  if (frontend && sub)
    frontend->addMenu(sub);
}

void CVyUIMenu::addSeparator()
{
  if (CVyUIMenuFrontend* frontend = Impl(GetImpl())->Frontend())
    frontend->addSeparator();
}

void CVyUIMenu::clear()
{
  CVyUIMenuImpl* impl = Impl(GetImpl());
  // Walk the live children, not the list: an added action may have died or moved since.
  for (CVyUIAction* action : findChildren<CVyUIAction>()) {
    if (impl->m_actions.contains(action)) {
      action->setParent(nullptr);
      delete action;
    }
  }
  impl->m_actions.clear();
  if (CVyUIMenuFrontend* frontend = impl->Frontend())
    frontend->clear();
}

void CVyUIMenu::popup(CVyUIBaseView* view)
{
  QWidget* widget = view ? qobject_cast<QWidget*>(view->getHandle()) : nullptr;
  CVyUIMenuFrontend* frontend = Impl(GetImpl())->Frontend();
  if (!widget || !frontend)
    return;
  // Opens below the view with right edges nearly aligned: for a view 100 wide and 24 high and a
  // menu 180 wide, the point is (-79, 24) in the view's coordinates.
  const QPoint point(widget->width() + 1 - frontend->sizeHint().width(), widget->height());
  frontend->popup(widget->mapToGlobal(point));
}

void CVyUIMenu::setTitle(const QString& title)
{
  if (CVyUIMenuFrontend* frontend = Impl(GetImpl())->Frontend())
    frontend->setTitle(title);
}

void CVyUIMenu::hide()
{
  if (CVyUIMenuFrontend* frontend = Impl(GetImpl())->Frontend())
    frontend->hide();
}

CVyUISignal<void()>& CVyUIMenu::aboutToShow() { return Impl(GetImpl())->m_aboutToShow; }

CVyUISignal<void()>& CVyUIMenu::aboutToHide() { return Impl(GetImpl())->m_aboutToHide; }

CVyUISignal<void()>& CVyUIMenu::menuPressed() { return Impl(GetImpl())->m_menuPressed; }
} // namespace VyUIKit
