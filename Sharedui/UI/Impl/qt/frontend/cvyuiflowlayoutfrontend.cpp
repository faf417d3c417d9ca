/*
 * Connects a group-box widget with the flow layout impl: key presses are offered to the kit before
 * Qt, and resizes are delivered to it first. Busy display is left to the spinner slot.
 */
#include "UI/Impl/qt/frontend/cvyuiflowlayoutfrontend.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include "UI/Impl/cvyuiflowlayoutimpl.h"
#include "sharedui/cvyflowlayoutimpl.h"
#include "sharedui/cvyuibaseview.h"

using namespace VyUIKit;

CVyUIFlowLayoutFrontend::CVyUIFlowLayoutFrontend() : m_pFlowLayout(new CVyFlowLayoutImpl(this, -1, -1, -1)) {}

CVyUIFlowLayoutFrontend::~CVyUIFlowLayoutFrontend() = default;

void CVyUIFlowLayoutFrontend::startSpinner() { m_spinner.Start(this); }

void CVyUIFlowLayoutFrontend::stopSpinner() { m_spinner.Stop(); }

void CVyUIFlowLayoutFrontend::keyPressEvent(QKeyEvent* event)
{
  // Passed on to the parent widget unless a handler of aboutToPassEventToParent accepted it.
  if (VyLayoutFrontend::OfferKeyPress(this, GetImpl(), event))
    return;
  // QWidget's default handling ignores the key, which makes Qt offer it to the parent.
  QWidget::keyPressEvent(event);
}

void CVyUIFlowLayoutFrontend::paintEvent(QPaintEvent* event) { QGroupBox::paintEvent(event); }

void CVyUIFlowLayoutFrontend::resizeEvent(QResizeEvent* event)
{
  // A null impl is accepted here; DeliverResize then does nothing.
  VyLayoutFrontend::DeliverResize(GetImpl(), event);
  QGroupBox::resizeEvent(event);
}
