/*
 * Forwards a vertical layout's margins and spacing to its impl, which the constructor installs
 * before it creates the control.
 */
#include "sharedui/cvyuiverticallayout.h"

#include "UI/Impl/cvyuiverticallayoutimpl.h"

namespace VyUIKit
{
namespace
{
CVyUIVerticalLayoutImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIVerticalLayoutImpl*>(impl); }
} // namespace

CVyUIVerticalLayout::CVyUIVerticalLayout()
{
  auto* impl = new CVyUIVerticalLayoutImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
  // Goes through ViewImpl(), so it has to follow SetImpl; callers start from zero margins and add
  // their own.
  setContentsMargins(0, 0, 0, 0);
}

CVyUIVerticalLayout::~CVyUIVerticalLayout() = default;

void CVyUIVerticalLayout::setContentsMargins(int left, int top, int right, int bottom)
{
  Impl(ViewImpl())->setContentsMargins(left, top, right, bottom);
}

void CVyUIVerticalLayout::setSpacing(int spacing) { Impl(ViewImpl())->setSpacing(spacing); }

void CVyUIVerticalLayout::setSizeConstraint(QLayout::SizeConstraint) {}
} // namespace VyUIKit
