#pragma once

#include "cglcommongate.h"
#include "cvygscache.h"
#include "gllegacy_export.h"

class CVyGLPlatformContext;
class CVyGLCacheImpl;

// The render gate of the compatibility profile, installed by the start-up when OpenGL runs with
// the fixed-function pipeline.
class GLLEGACY_EXPORT CGllegacyGate : public CGlcommonGate
{
public:
  CGllegacyGate();
  ~CGllegacyGate() override;

  // Dashed and thick highlights always; the glow only with a shading language above 1.1 and the
  // driver's highlight capability, asked anew at every call.
  bool IsHighlightSupported(HighlightType type) const override;
  CVyGLPlatformContextCommon* CreateVyGLPlatformContext(const QOpenGLContext* context) override;
  CVyGLProfileInfo GetProfileInfo() const override;
  // A display-list cache for the context, whose function object is made first; owned by the
  // caller. Null for a context of another device.
  CVyGLCacheImpl* CreateDisplayListCache(CVyGLPlatformContext* context);
  // The framework's recordings are display lists here, for every context of this device; null
  // for a context of another device.
  std::unique_ptr<CVyGsCache> CreateGLCache(CVyGLPlatformContext* context) override;
};
