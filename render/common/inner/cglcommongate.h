#pragma once

#include <memory>

#include "cvygldriverinfo.h"
#include "cvyrenderbasegateimpl.h"
#include "glcommon_export.h"

#include <memory>

class QOpenGLContext;
class CVyGLBuffer;
class CVyGLPictureImpl;
class CVyGLPlatformContext;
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

  // The buffers and pictures of a platform context, owned by the caller. The flag is accepted
  // and not used: every buffer is the context's plain frame buffer, not yet created.
  virtual std::unique_ptr<CVyGLBuffer> CreateGLBuffer(CVyGLPlatformContext* context, bool flag);
  // A buffer for the context's own default frame buffer.
  virtual std::unique_ptr<CVyGLBuffer> CreateDefaultGLBuffer(CVyGLPlatformContext* context);
  // A created buffer of the size (the context initialised first); null when it cannot be made.
  virtual std::unique_ptr<CVyGLBuffer> CreateCompatibleGLBuffer(CVyGLPlatformContext* context,
                                                                CVyDisplayContext* display, int width, int height,
                                                                int options);
  virtual std::unique_ptr<CVyGLPictureImpl> CreateGLPicture();

  // Document windows draw with OpenGL (type 0) when the window system gives a context; headless
  // they keep the painter's device.
  CVyDisplayContext* CreateDisplayContext(QWidget* documentWindow, CVyDocument* document, int type) override;
  CVyDisplayDevice* CreateVyDisplayDevice(CVyDocument* document, CVyDisplayContext* context, int type) override;
  // Whether this process can make an OpenGL context of the default format (tried once a format).
  static bool CanDrawWithOpenGL();
  // DISPLAYOPTIONS bit for the painter device instead of the OpenGL one.
  static constexpr int kPainterDevice = 0x2000;
  // The platform context's own cache, its OpenGL objects made first; null for a context of
  // another device.
  std::unique_ptr<CVyGsCache> CreateGLCache(CVyGLPlatformContext* context) override;
};
