/*
 * Emits the impl's menu-pressed signal ahead of QMenu's own press handling.
 */
#include "UI/Impl/qt/frontend/cvyuimenufrontend.h"

#include <QMouseEvent>

#include "UI/Impl/cvyuimenuimpl.h"

using namespace VyUIKit;

CVyUIMenuFrontend::CVyUIMenuFrontend() = default;

CVyUIMenuFrontend::~CVyUIMenuFrontend() = default;

void CVyUIMenuFrontend::mousePressEvent(QMouseEvent* event)
{
  // buttons() is every button held, so a right press with the left down counts too.
  if ((event->buttons() & Qt::LeftButton) && GetImpl())
    GetImpl()->m_menuPressed.Emit();
  QMenu::mousePressEvent(event);
}
