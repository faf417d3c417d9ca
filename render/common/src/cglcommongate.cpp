#include "cglcommongate.h"

#include "cvyglcache.h"
#include "cvyglplatformcontextcommon.h"

CGlcommonGate::CGlcommonGate() = default;

CGlcommonGate::~CGlcommonGate() = default;

std::unique_ptr<CVyGsCache> CGlcommonGate::CreateGLCache(CVyGLPlatformContext* context)
{
  auto* common = dynamic_cast<CVyGLPlatformContextCommon*>(context);
  if (!common)
    return nullptr;
  common->GetGLAPI();
  return common->CreateGLCache();
}
