/*
 * Puts kit views into a Qt flow layout. Each operation fetches the frontend from the public
 * object's handle and does nothing to the layout when there is none. Children are turned into
 * widgets by VyLayoutPlacement before they are placed, and removal hands the widget back without a
 * parent. Margins, spacing and the busy spinner are passed straight on to the frontend.
 */
#include "UI/Impl/cvyuiflowlayoutimpl.h"

#include "UI/Impl/qt/frontend/cvyuiflowlayoutfrontend.h"
#include "UI/Impl/vylayoutplacement.h"
#include "sharedui/cvyflowlayoutimpl.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
CVyUIFlowLayoutImpl::CVyUIFlowLayoutImpl(CVyUIBaseView* pub) : CVyUIBaseViewImpl(pub) {}

CVyUIFlowLayoutImpl::~CVyUIFlowLayoutImpl()
{
  // The frontend may live on after this object, so its back pointer must not keep pointing here.
  if (CVyUIFlowLayoutFrontend* frontend = Frontend())
    frontend->SetImpl(nullptr);
}

QString CVyUIFlowLayoutImpl::GetFrontendClassName() const { return QStringLiteral("QVBoxLayout"); }

void CVyUIFlowLayoutImpl::CreateFrontendControl()
{
  auto* frontend = new CVyUIFlowLayoutFrontend;
  frontend->setStyleSheet(VyLayoutPlacement::kFrontendStyleSheet);
  GetPublic()->setHandle(frontend);
  frontend->SetImpl(this);
  // Qt layouts otherwise start with margins taken from the style; the container itself should add
  // no space around its children.
  frontend->flowLayout()->setContentsMargins(0, 0, 0, 0);
}

// The stretch factor is ignored, as a flow layout places the children by their size.
void CVyUIFlowLayoutImpl::AddViewImpl(CVyUIBaseView* child, float)
{
  CVyUIFlowLayoutFrontend* frontend = Frontend();
  // Runs before the frontend is checked, so the child is prepared even if it cannot be placed.
  QWidget* widget = VyLayoutPlacement::PrepareChild(child, QSizePolicy::Minimum);
  if (frontend && widget)
    frontend->flowLayout()->addWidget(widget);
}

void CVyUIFlowLayoutImpl::InsertViewImpl(CVyUIBaseView* child, int index, float)
{
  // Placed at its index in the flow, so that an inserted view is shown as an added one is.
  CVyUIFlowLayoutFrontend* frontend = Frontend();
  // Takes the same size policy as AddViewImpl, and the index is passed on as given.
  QWidget* widget = VyLayoutPlacement::PrepareChild(child, QSizePolicy::Minimum);
  if (frontend && widget)
    frontend->flowLayout()->insertWidget(index, widget);
}

void CVyUIFlowLayoutImpl::RemoveViewImpl(CVyUIBaseView* child)
{
  CVyUIFlowLayoutFrontend* frontend = Frontend();
  QWidget* widget = child ? qobject_cast<QWidget*>(child->getHandle()) : nullptr;
  if (!frontend || !widget)
    return;
  // Qt's removeWidget only takes the widget out of the layout; it neither deletes it nor changes
  // its parent, hence the step below. A widget that has since moved to another parent keeps that
  // one.
  frontend->flowLayout()->removeWidget(widget);
  // No longer the container's: it must not die with the container's frontend.
  if (widget->parentWidget() == frontend)
    widget->setParent(nullptr);
}

void CVyUIFlowLayoutImpl::setBusyStateImpl(bool busy)
{
  // The base class is told first and in every case, even when there is no frontend to show a
  // spinner.
  CVyUIBaseViewImpl::setBusyStateImpl(busy);
  if (CVyUIFlowLayoutFrontend* frontend = Frontend()) {
    if (busy)
      frontend->startSpinner();
    else
      frontend->stopSpinner();
  }
}

void CVyUIFlowLayoutImpl::setContentsMargins(int left, int top, int right, int bottom)
{
  SetContentsMarginsImpl(left, top, right, bottom);
}

void CVyUIFlowLayoutImpl::setSpacing(int spacing) { SetSpacingImpl(spacing); }

void CVyUIFlowLayoutImpl::SetContentsMarginsImpl(int left, int top, int right, int bottom)
{
  if (CVyUIFlowLayoutFrontend* frontend = Frontend())
    frontend->flowLayout()->setContentsMargins(left, top, right, bottom);
}

void CVyUIFlowLayoutImpl::SetSpacingImpl(int spacing)
{
  // One value serves both directions: a spacing of 8 leaves 8 pixels between neighbours and 8
  // between lines.
  if (CVyUIFlowLayoutFrontend* frontend = Frontend()) {
    frontend->flowLayout()->setHorizontalSpacing(spacing);
    frontend->flowLayout()->setVerticalSpacing(spacing);
  }
}

CVyUIFlowLayoutFrontend* CVyUIFlowLayoutImpl::Frontend() const
{
  // Null before CreateFrontendControl has run or when the handle is of another class; callers test
  // for this.
  return qobject_cast<CVyUIFlowLayoutFrontend*>(Handle());
}
} // namespace VyUIKit
