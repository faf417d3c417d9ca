#pragma once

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

  // Document windows draw with OpenGL (type 0) when the window system gives a context; headless
  // they keep the painter's device.
  CVyDisplayContext* CreateDisplayContext(QWidget* documentWindow, CVyDocument* document, int type) override;
  CVyDisplayDevice* CreateVyDisplayDevice(CVyDocument* document, CVyDisplayContext* context, int type) override;
  // Whether this process can make an OpenGL context of the default format (tried once).
  static bool CanDrawWithOpenGL();
  // DISPLAYOPTIONS bit for the painter device instead of the OpenGL one.
  static constexpr int kPainterDevice = 0x2000;
};
