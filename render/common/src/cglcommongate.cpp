/*
 * Builds the GL-side buffers, pictures and caches for callers that hold just a
 * CVyGLPlatformContext pointer. The methods that take a context cast it to
 * CVyGLPlatformContextCommon first and return null when it is null or of another type, so callers
 * must test the result. What comes back is owned by the caller.
 */
#include "cglcommongate.h"

#include "cvyglframebuffer.h"
#include "cvyglpictureimpl.h"
#include "cvyglcache.h"
#include "cvyglplatformcontextcommon.h"

CGlcommonGate::CGlcommonGate() = default;

CGlcommonGate::~CGlcommonGate() = default;

std::unique_ptr<CVyGLBuffer> CGlcommonGate::CreateGLBuffer(CVyGLPlatformContext* context, bool)
{
  auto* common = dynamic_cast<CVyGLPlatformContextCommon*>(context);
  return std::unique_ptr<CVyGLBuffer>(common ? common->CreateGLBuffer() : nullptr);
}

std::unique_ptr<CVyGLBuffer> CGlcommonGate::CreateDefaultGLBuffer(CVyGLPlatformContext* context)
{
  auto* common = dynamic_cast<CVyGLPlatformContextCommon*>(context);
  return common ? std::make_unique<CVyGLDefaultFrameBufferImpl>(common) : nullptr;
}

std::unique_ptr<CVyGLBuffer> CGlcommonGate::CreateCompatibleGLBuffer(CVyGLPlatformContext* context,
                                                                     CVyDisplayContext* display, int width,
                                                                     int height, int options)
{
  auto* common = dynamic_cast<CVyGLPlatformContextCommon*>(context);
  if (!common)
    return nullptr;
  // The result is dropped: the call is here to run before the buffer is made, as GetGLAPI does
  // before the cache below.
  common->GetGLAPIptr();
  return std::unique_ptr<CVyGLBuffer>(common->CreateGLBuffer(display, width, height, options));
}

std::unique_ptr<CVyGLPictureImpl> CGlcommonGate::CreateGLPicture()
{
  return std::make_unique<CVyGLPictureImpl>();
}

std::unique_ptr<CVyGsCache> CGlcommonGate::CreateGLCache(CVyGLPlatformContext* context)
{
  auto* common = dynamic_cast<CVyGLPlatformContextCommon*>(context);
  if (!common)
    return nullptr;
  common->GetGLAPI();
  return common->CreateGLCache();
}
