#include "cvyrenderbasegateimpl.h"

#include "cvygdidisplay.h"
#include "cvygscache.h"

CVyRenderBaseGateImpl::CVyRenderBaseGateImpl() = default;
CVyRenderBaseGateImpl::~CVyRenderBaseGateImpl() = default;

bool CVyRenderBaseGateImpl::IsHighlightSupported(HighlightType type) const
{
  return type == kHighlightDashed || type == kHighlightThick;
}

bool CVyRenderBaseGateImpl::CanUseMultithreadedRendering() const { return false; }

CVyDisplayDevice* CVyRenderBaseGateImpl::CreateVyDisplayDevice(CVyDocument* document,
                                                               CVyDisplayContext* context, int type)
{
  if (!context)
    return nullptr;
  auto* device = new CVyGDIDisplayDevice(document, context);
  device->SetDeviceType(type);
  return device;
}

CVyDisplayContext* CVyRenderBaseGateImpl::CreateDisplayContext(QWidget* documentWindow, CVyDocument* document,
                                                               int)
{
  return CVyGDIDisplayFactory::CreateDisplayContext(documentWindow, document);
}
std::unique_ptr<CVyGsCache> CVyRenderBaseGateImpl::CreateGLCache(CVyGLPlatformContext*) { return nullptr; }
