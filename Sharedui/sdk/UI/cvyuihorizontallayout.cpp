/*
 * Passes the margins and spacing of a horizontal layout view on to its CVyUIHorizontalLayoutImpl,
 * which the constructor makes.
 */
#include "sharedui/cvyuihorizontallayout.h"

#include "UI/Impl/cvyuihorizontallayoutimpl.h"

namespace VyUIKit
{
namespace
{
CVyUIHorizontalLayoutImpl* Impl(CVyUIBaseViewImpl* impl)
{
  return static_cast<CVyUIHorizontalLayoutImpl*>(impl);
}
} // namespace

CVyUIHorizontalLayout::CVyUIHorizontalLayout()
{
  auto* impl = new CVyUIHorizontalLayoutImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
  // Starts with zero margins; the call goes through ViewImpl(), so the impl must already be set.
  setContentsMargins(0, 0, 0, 0);
}

CVyUIHorizontalLayout::~CVyUIHorizontalLayout() = default;

void CVyUIHorizontalLayout::setContentsMargins(int left, int top, int right, int bottom)
{
  Impl(ViewImpl())->setContentsMargins(left, top, right, bottom);
}

void CVyUIHorizontalLayout::setSpacing(int spacing) { Impl(ViewImpl())->setSpacing(spacing); }
} // namespace VyUIKit
