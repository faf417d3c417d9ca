/*
 * Connects a group-box widget with the vertical layout impl, passing on visibility, paint, resize
 * and key events before Qt's own handling. Show and hide share one virtual hook, and a paint also
 * marks the impl visible.
 */
#include "UI/Impl/qt/frontend/cvyuivertlayoutfrontend.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include "UI/Impl/cvyuiverticallayoutimpl.h"
#include "sharedui/cvyuibaseview.h"

using namespace VyUIKit;

CVyUIVertLayoutFrontend::CVyUIVertLayoutFrontend() = default;

CVyUIVertLayoutFrontend::~CVyUIVertLayoutFrontend() = default;

void CVyUIVertLayoutFrontend::startSpinner() { m_spinner.Start(this); }

void CVyUIVertLayoutFrontend::stopSpinner() { m_spinner.Stop(); }

void CVyUIVertLayoutFrontend::onVisibilityChangedEvent(bool visible)
{
  if (CVyUIVerticalLayoutImpl* impl = GetImpl())
    impl->OnVisibilityChanged(visible);
}

void CVyUIVertLayoutFrontend::showEvent(QShowEvent* event)
{
  // Goes through the virtual hook, so a subclass override sees the change before QGroupBox does.
  onVisibilityChangedEvent(true);
  QGroupBox::showEvent(event);
}

void CVyUIVertLayoutFrontend::hideEvent(QHideEvent* event)
{
  onVisibilityChangedEvent(false);
  QGroupBox::hideEvent(event);
}

void CVyUIVertLayoutFrontend::keyPressEvent(QKeyEvent* event)
{
  // Passed on to the parent widget unless a handler of aboutToPassEventToParent accepted it.
  if (VyLayoutFrontend::OfferKeyPress(this, GetImpl(), event))
    return;
  QWidget::keyPressEvent(event);
}

void CVyUIVertLayoutFrontend::paintEvent(QPaintEvent* event)
{
  if (CVyUIVerticalLayoutImpl* impl = GetImpl()) {
    if (CVyUIBaseView* view = impl->GetPublicView()) {
      // Set ahead of the view's paint handler, which can then rely on it.
      impl->m_visible = true;
      // Only the size of the dirty area is kept: a 100x50 area at (10, 20) is reported as 100x50
      // at (0, 0).
      CVyUIPaintEvent kitEvent(QRect(QPoint(0, 0), event->rect().size()));
      view->paintEvent(&kitEvent);
    }
  }
  QGroupBox::paintEvent(event);
}

void CVyUIVertLayoutFrontend::resizeEvent(QResizeEvent* event)
{
  VyLayoutFrontend::DeliverResize(GetImpl(), event);
  QGroupBox::resizeEvent(event);
}
