/*
 * Connects a group-box widget with the horizontal layout impl. Key presses go to the kit first and
 * reach Qt only if not accepted, and a resize is reported to the impl before the group box handles
 * it.
 */
#include "UI/Impl/qt/frontend/cvyuihorlayoutfrontend.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include "UI/Impl/cvyuihorizontallayoutimpl.h"
#include "sharedui/cvyuibaseview.h"

using namespace VyUIKit;

CVyUIHorLayoutFrontend::CVyUIHorLayoutFrontend() = default;

CVyUIHorLayoutFrontend::~CVyUIHorLayoutFrontend() = default;

void CVyUIHorLayoutFrontend::keyPressEvent(QKeyEvent* event)
{
  // Passed on to the parent widget unless a handler of aboutToPassEventToParent accepted it.
  if (VyLayoutFrontend::OfferKeyPress(this, GetImpl(), event))
    return;
  // Leaves the key ignored, so Qt carries it up to the parent.
  QWidget::keyPressEvent(event);
}

void CVyUIHorLayoutFrontend::paintEvent(QPaintEvent* event) { QGroupBox::paintEvent(event); }

void CVyUIHorLayoutFrontend::resizeEvent(QResizeEvent* event)
{
  VyLayoutFrontend::DeliverResize(GetImpl(), event);
  QGroupBox::resizeEvent(event);
}
