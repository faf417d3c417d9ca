/*
 * Forwards the margins and spacing of a flow layout view to its CVyUIFlowLayoutImpl; a size
 * constraint is accepted but has no effect.
 */
#include "sharedui/cvyuiflowlayout.h"

#include "UI/Impl/cvyuiflowlayoutimpl.h"

namespace VyUIKit
{
namespace
{
CVyUIFlowLayoutImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIFlowLayoutImpl*>(impl); }
} // namespace

CVyUIFlowLayout::CVyUIFlowLayout()
{
  auto* impl = new CVyUIFlowLayoutImpl(this);
  // setContentsMargins() below reaches the impl through ViewImpl(), so SetImpl() has to come
  // first.
  SetImpl(impl);
  impl->CreateFrontendControl();
  setContentsMargins(0, 0, 0, 0);
}

CVyUIFlowLayout::~CVyUIFlowLayout() = default;

void CVyUIFlowLayout::setContentsMargins(int left, int top, int right, int bottom)
{
  Impl(ViewImpl())->setContentsMargins(left, top, right, bottom);
}

void CVyUIFlowLayout::setSpacing(int spacing) { Impl(ViewImpl())->setSpacing(spacing); }

void CVyUIFlowLayout::setSizeConstraint(QLayout::SizeConstraint) {}
} // namespace VyUIKit
