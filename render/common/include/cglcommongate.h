#pragma once

#include <memory>

#include "cvygldriverinfo.h"
#include "cvyrenderbasegateimpl.h"
#include "glcommon_export.h"

class QOpenGLContext;
class CVyGLPlatformContextCommon;

// The render gate of the OpenGL devices; each profile's library supplies its platform contexts
// and its driver record.
class GLCOMMON_EXPORT CGlcommonGate : public CVyRenderBaseGateImpl
{
public:
  CGlcommonGate();
  ~CGlcommonGate() override;

  // A new platform context for the Qt context, owned by the caller.
  virtual CVyGLPlatformContextCommon* CreateVyGLPlatformContext(const QOpenGLContext* context) = 0;
  virtual CVyGLProfileInfo GetProfileInfo() const = 0;
  // Whether the framework may use restart indices in indexed data.
  virtual bool CanUsePrimitiveRestart() const { return false; }
  virtual bool CanProcessCommonLinesVertexes() const { return true; }
  // The platform context's own cache, its OpenGL objects made first; null for a context of
  // another device.
  std::unique_ptr<CVyGsCache> CreateGLCache(CVyGLPlatformContext* context) override;
};
