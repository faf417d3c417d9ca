// The OpenGL device's view picture: the view is drawn into a framebuffer of its own and copied
// into the window, so that a repaint for the trackers or the cross-hair alone copies it again
// instead of drawing the whole drawing.
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <cstdio>

#include "cvygl.h"
#include "cvygldisplaydevice.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyviewimpl.h"
#include "cvyrendertrace.h"

namespace
{
// Copies between framebuffers: OpenGL 3.0, or the blit extension before it.
bool canBlit(QOpenGLContext* context)
{
  if (!context)
    return false;
  if (context->isOpenGLES())
    return context->format().majorVersion() >= 3;
  return context->format().version() >= qMakePair(3, 0) ||
         context->hasExtension(QByteArrayLiteral("GL_ARB_framebuffer_object")) ||
         context->hasExtension(QByteArrayLiteral("GL_EXT_framebuffer_blit"));
}
} // namespace

bool CVyGLDisplayDevice::PictureKey::operator==(const PictureKey& other) const
{
  return target == other.target && direction == other.direction && up == other.up && height == other.height &&
         width == other.width && heightPixels == other.heightPixels && background == other.background &&
         database == other.database && requests == other.requests;
}

bool CVyGLDisplayDevice::composeViewPicture(CVyViewImpl* view, int width, int height)
{
  QOpenGLContext* current = QOpenGLContext::currentContext();
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  if (!view || !platform || !canBlit(current) || width <= 0 || height <= 0)
    return false;
  PictureKey key;
  key.target = view->target();
  key.direction = view->viewDir();
  key.up = view->upVector();
  key.height = view->fieldHeight();
  key.width = width;
  key.heightPixels = height;
  key.background = GetBackgroundColor();
  key.database = GetDatabase();
  key.requests = m_renderRequests;
  const bool kept = m_pictureFramebuffer && key == m_pictureKey && !m_geometryStale;
  // While the view changes from frame to frame (a zoom, a pan) it is drawn straight into the
  // window: a picture would be drawn and copied once only. The first repaint of an unchanged
  // view makes the picture the following ones copy.
  if (!kept && !(key == m_directKey)) {
    m_directKey = key;
    return false;
  }
  QOpenGLExtraFunctions* f = current->extraFunctions();
  GLint target = 0;
  f->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  if (!m_pictureFramebuffer || m_pictureContext != platform || m_pictureWidth != width ||
      m_pictureHeight != height) {
    releaseViewPicture(m_pictureContext == platform);
    // Render buffers, not a texture: the picture is only ever copied.
    f->glGenRenderbuffers(2, m_pictureBuffers);
    f->glBindRenderbuffer(GL_RENDERBUFFER, m_pictureBuffers[0]);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    f->glBindRenderbuffer(GL_RENDERBUFFER, m_pictureBuffers[1]);
    f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    f->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    f->glGenFramebuffers(1, &m_pictureFramebuffer);
    f->glBindFramebuffer(GL_FRAMEBUFFER, m_pictureFramebuffer);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_pictureBuffers[0]);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_pictureBuffers[1]);
    f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_pictureBuffers[1]);
    const bool complete = f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    m_pictureContext = platform;
    m_pictureWidth = width;
    m_pictureHeight = height;
    m_pictureKey = PictureKey();
    if (!complete) {
      releaseViewPicture(true);
      return false;
    }
  }
  const bool anew = !(key == m_pictureKey) || m_geometryStale;
  if (anew) {
    f->glBindFramebuffer(GL_FRAMEBUFFER, m_pictureFramebuffer);
    platform->GetGLAPI().ClearBackground(0xFF000000u | (GetBackgroundColor() & 0x00FFFFFFu));
    drawView(view, width, height);
    m_pictureKey = key;
    ++m_pictureRenders;
  }
  f->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_pictureFramebuffer);
  f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  f->glDisable(GL_SCISSOR_TEST);
  f->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  ++m_pictureBlits;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: view picture %s: %dx%d, %d drawn, %d copied\n", anew ? "drawn" : "kept",
                 width, height, m_pictureRenders, m_pictureBlits);
  return true;
}

void CVyGLDisplayDevice::releaseViewPicture(bool alive)
{
  QOpenGLContext* current = QOpenGLContext::currentContext();
  // Without its context current the objects went with it.
  if (alive && current && m_pictureFramebuffer) {
    QOpenGLExtraFunctions* f = current->extraFunctions();
    f->glDeleteFramebuffers(1, &m_pictureFramebuffer);
    f->glDeleteRenderbuffers(2, m_pictureBuffers);
  }
  m_pictureFramebuffer = 0;
  m_pictureBuffers[0] = m_pictureBuffers[1] = 0;
  m_pictureContext = nullptr;
  m_pictureWidth = m_pictureHeight = 0;
  m_pictureKey = PictureKey();
}
