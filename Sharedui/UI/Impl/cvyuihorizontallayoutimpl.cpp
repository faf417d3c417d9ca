#include "UI/Impl/cvyuihorizontallayoutimpl.h"

#include <QHBoxLayout>

#include "UI/Impl/qt/frontend/cvyuihorlayoutfrontend.h"
#include "UI/Impl/vylayoutplacement.h"
#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
CVyUIHorizontalLayoutImpl::CVyUIHorizontalLayoutImpl(CVyUIBaseView* pub) : CVyUIBaseViewImpl(pub) {}

CVyUIHorizontalLayoutImpl::~CVyUIHorizontalLayoutImpl()
{
  if (CVyUIHorLayoutFrontend* frontend = Frontend())
    frontend->SetImpl(nullptr);
}

QString CVyUIHorizontalLayoutImpl::GetFrontendClassName() const { return QStringLiteral("QHBoxLayout"); }

void CVyUIHorizontalLayoutImpl::CreateFrontendControl()
{
  auto* frontend = new CVyUIHorLayoutFrontend;
  frontend->setStyleSheet(VyLayoutPlacement::kFrontendStyleSheet);
  GetPublic()->setHandle(frontend);
  frontend->SetImpl(this);
  auto* layout = new QHBoxLayout(frontend);
  layout->setContentsMargins(0, 0, 0, 0);
}

void CVyUIHorizontalLayoutImpl::AddViewImpl(CVyUIBaseView* child, float stretch)
{
  CVyUIHorLayoutFrontend* frontend = Frontend();
  QWidget* widget = VyLayoutPlacement::PrepareChild(child, QSizePolicy::Preferred);
  if (frontend && widget)
    static_cast<QHBoxLayout*>(frontend->layout())->addWidget(widget, int(stretch));
}

void CVyUIHorizontalLayoutImpl::InsertViewImpl(CVyUIBaseView* child, int index, float stretch)
{
  CVyUIHorLayoutFrontend* frontend = Frontend();
  QWidget* widget = VyLayoutPlacement::PrepareChild(child, QSizePolicy::Preferred);
  if (!frontend || !widget)
    return;
  auto* layout = static_cast<QHBoxLayout*>(frontend->layout());
  layout->removeWidget(widget); // a view inserted again moves instead of appearing twice
  layout->insertWidget(index, widget, int(stretch));
}

void CVyUIHorizontalLayoutImpl::RemoveViewImpl(CVyUIBaseView* child)
{
  // Out of the row too, as the column does: a removed view no longer takes a place.
  CVyUIHorLayoutFrontend* frontend = Frontend();
  QWidget* widget = child ? qobject_cast<QWidget*>(child->getHandle()) : nullptr;
  if (!frontend || !widget)
    return;
  frontend->layout()->removeWidget(widget);
  // No longer the container's: it must not die with the container's frontend.
  if (widget->parentWidget() == frontend)
    widget->setParent(nullptr);
}

void CVyUIHorizontalLayoutImpl::setContentsMargins(int left, int top, int right, int bottom)
{
  SetContentsMarginsImpl(left, top, right, bottom);
}

void CVyUIHorizontalLayoutImpl::setSpacing(int spacing) { SetSpacingImpl(spacing); }

void CVyUIHorizontalLayoutImpl::SetContentsMarginsImpl(int left, int top, int right, int bottom)
{
  if (CVyUIHorLayoutFrontend* frontend = Frontend())
    frontend->layout()->setContentsMargins(left, top, right, bottom);
}

void CVyUIHorizontalLayoutImpl::SetSpacingImpl(int spacing)
{
  if (CVyUIHorLayoutFrontend* frontend = Frontend())
    frontend->layout()->setSpacing(spacing);
}

CVyUIHorLayoutFrontend* CVyUIHorizontalLayoutImpl::Frontend() const
{
  return qobject_cast<CVyUIHorLayoutFrontend*>(Handle());
}
} // namespace VyUIKit
