#include "UI/Impl/cvyuiverticallayoutimpl.h"

#include <QVBoxLayout>

#include "UI/Impl/qt/frontend/cvyuivertlayoutfrontend.h"
#include "UI/Impl/vylayoutplacement.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
CVyUIVerticalLayoutImpl::CVyUIVerticalLayoutImpl(CVyUIBaseView* pub) : CVyUIBaseViewImpl(pub) {}

CVyUIVerticalLayoutImpl::~CVyUIVerticalLayoutImpl()
{
  if (CVyUIVertLayoutFrontend* frontend = Frontend())
    frontend->SetImpl(nullptr);
}

QString CVyUIVerticalLayoutImpl::GetFrontendClassName() const { return QStringLiteral("QVBoxLayout"); }

void CVyUIVerticalLayoutImpl::CreateFrontendControl()
{
  auto* frontend = new CVyUIVertLayoutFrontend;
  frontend->setStyleSheet(VyLayoutPlacement::kFrontendStyleSheet);
  GetPublic()->setHandle(frontend);
  frontend->SetImpl(this);
  auto* layout = new QVBoxLayout(frontend);
  layout->setContentsMargins(0, 0, 0, 0);
}

void CVyUIVerticalLayoutImpl::AddViewImpl(CVyUIBaseView* child, float stretch)
{
  CVyUIVertLayoutFrontend* frontend = Frontend();
  QWidget* widget = VyLayoutPlacement::PrepareChild(child, QSizePolicy::Minimum);
  if (frontend && widget) {
    auto* layout = static_cast<QVBoxLayout*>(frontend->layout());
    layout->insertWidget(layout->count(), widget, int(stretch));
  }
}

void CVyUIVerticalLayoutImpl::InsertViewImpl(CVyUIBaseView* child, int index, float stretch)
{
  CVyUIVertLayoutFrontend* frontend = Frontend();
  QWidget* widget = VyLayoutPlacement::PrepareChild(child, QSizePolicy::Minimum);
  if (!frontend || !widget)
    return;
  auto* layout = static_cast<QVBoxLayout*>(frontend->layout());
  layout->removeWidget(widget); // a view inserted again moves instead of appearing twice
  layout->insertWidget(index, widget, int(stretch));
}

void CVyUIVerticalLayoutImpl::RemoveViewImpl(CVyUIBaseView* child)
{
  CVyUIVertLayoutFrontend* frontend = Frontend();
  QWidget* widget = child ? qobject_cast<QWidget*>(child->getHandle()) : nullptr;
  if (!frontend || !widget)
    return;
  frontend->layout()->removeWidget(widget);
  // No longer the container's: it must not die with the container's frontend.
  if (widget->parentWidget() == frontend)
    widget->setParent(nullptr);
}

void CVyUIVerticalLayoutImpl::setBusyStateImpl(bool busy)
{
  CVyUIBaseViewImpl::setBusyStateImpl(busy);
  if (CVyUIVertLayoutFrontend* frontend = Frontend()) {
    if (busy)
      frontend->startSpinner();
    else
      frontend->stopSpinner();
  }
}

void CVyUIVerticalLayoutImpl::setContentsMargins(int left, int top, int right, int bottom)
{
  SetContentsMarginsImpl(left, top, right, bottom);
}

void CVyUIVerticalLayoutImpl::setSpacing(int spacing) { SetSpacingImpl(spacing); }

void CVyUIVerticalLayoutImpl::SetContentsMarginsImpl(int left, int top, int right, int bottom)
{
  if (CVyUIVertLayoutFrontend* frontend = Frontend())
    frontend->layout()->setContentsMargins(left, top, right, bottom);
}

void CVyUIVerticalLayoutImpl::SetSpacingImpl(int spacing)
{
  if (CVyUIVertLayoutFrontend* frontend = Frontend())
    frontend->layout()->setSpacing(spacing);
}

CVyUIVertLayoutFrontend* CVyUIVerticalLayoutImpl::Frontend() const
{
  return qobject_cast<CVyUIVertLayoutFrontend*>(Handle());
}
} // namespace VyUIKit
