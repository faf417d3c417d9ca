/*
 * Gives an OpenGL bench an offscreen place to draw and a device context of fixed size that has no
 * widget. A bench calls BenchTarget::open() first and goes on only if it returns true; it then
 * hands the target's platform to a BenchContext, on which it builds its display device. The GL
 * context is current from open() until the target is destroyed. BenchContext keeps a bare pointer
 * to the platform, so the target has to outlive the devices that draw with it.
 */
#pragma once

// What the OpenGL benches share: the drawing window's stand-in and a 3.3 core context drawing
// into a framebuffer object of the window's size.
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <cstdio>
#include <memory>

#include "cvygldisplaydevice.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglshadermanagercoreprofile.h"

namespace glbench
{
class BenchContext : public CVyGLDisplayContext
{
public:
  BenchContext(CVyGLPlatformContextCommon* platform, int width, int height)
    : m_platform(platform), m_width(width), m_height(height)
  {}
  QWidget* GetWidget() const override { return nullptr; }
  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }
  void Resize(int, int) override {}
  QImage& GetPicture() override { return m_none; }
  QImage GetScreenPicture(int, int) override { return QImage(); }
  CVyGLPlatformContextCommon* GetGLPlatformContext() const override { return m_platform; }
  int GetGLWidth() const override { return m_width; }
  int GetGLHeight() const override { return m_height; }
  // BenchTarget::open() has already made the context current, so there is nothing to switch to.
  bool makeCurrent() override { return true; }

private:
  CVyGLPlatformContextCommon* m_platform;
  int m_width;
  int m_height;
  // A token pixel, as the window gives: the device is asked for its updates.
  QImage m_none{1, 1, QImage::Format_ARGB32_Premultiplied};
};

// The context made current with its framebuffer object bound; open() says why it failed.
class BenchTarget
{
public:
  bool open(const char* bench, int width, int height)
  {
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setVersion(3, 3);
    format.setSwapInterval(0);
    context.setFormat(format);
    // create() can succeed with a lower version than the one asked for, so the version obtained is
    // checked too. The pair compares the major number first: 3.2 is refused, 4.1 passes.
    if (!context.create() || context.format().version() < qMakePair(3, 3)) {
      std::fprintf(stderr, "%s: no 3.3 core context\n", bench);
      return false;
    }
    // The surface takes the format the context really got, as the two must be compatible for
    // makeCurrent().
    surface.setFormat(context.format());
    surface.create();
    context.makeCurrent(&surface);
    // The factory is a static setting and does not belong to this context, so the destructor sets
    // it back to null.
    CVyGLImplCoreProfile::SetShaderManagerFactory(&CVyGLShaderManagerCoreProfile::Create);
    platform = std::make_unique<CVyGLPlatformContextImpl>(&context);
    QOpenGLExtraFunctions* f = context.extraFunctions();
    f->glGenFramebuffers(1, &fbo);
    f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    f->glGenRenderbuffers(2, buffers);
    f->glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    f->glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    // Set last: after a failed open() the destructor sees false and makes no GL calls.
    opened = true;
    return true;
  }
  ~BenchTarget()
  {
    if (!opened)
      return;
    // The GL names can be deleted only while the context is current, so doneCurrent() comes at the
    // very end.
    context.extraFunctions()->glDeleteFramebuffers(1, &fbo);
    context.extraFunctions()->glDeleteRenderbuffers(2, buffers);
    platform.reset();
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    context.doneCurrent();
  }
  QOpenGLExtraFunctions* functions() { return context.extraFunctions(); }

  QOpenGLContext context;
  QOffscreenSurface surface;
  std::unique_ptr<CVyGLPlatformContextImpl> platform;
  GLuint fbo = 0;
  // The first holds colour, the second depth and stencil together.
  GLuint buffers[2] = {};
  bool opened = false;
};
} // namespace glbench
