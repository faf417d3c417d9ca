#include "cvyrenderbasegateimpl.h"

CVyRenderBaseGateImpl::CVyRenderBaseGateImpl() = default;
CVyRenderBaseGateImpl::~CVyRenderBaseGateImpl() = default;

bool CVyRenderBaseGateImpl::IsHighlightSupported(HighlightType type) const
{
  return type == kHighlightDashed || type == kHighlightThick;
}

bool CVyRenderBaseGateImpl::CanUseMultithreadedRendering() const { return false; }
