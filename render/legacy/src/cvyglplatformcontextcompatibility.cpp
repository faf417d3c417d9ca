/*
 * Answers whether one Qt context, or one that shares with it, is current, and creates the objects
 * that work on that context. The context is held as one of two pointer kinds; the queries test the
 * QGLContext first and return false when neither is set. Driver facts are read on the first
 * request and kept for later capability queries. The create methods hand this object to what they
 * build.
 */
#include "cvyglplatformcontextcompatibility.h"

#include <QGLContext>
#include <QGLFramebufferObject>
#include <QGLPixelBuffer>
#include <QOpenGLContext>

#include "cvyglbuffercompatibility.h"
#include "cvyglcacheimpl.h"
#include "cvyglimplcompatible.h"
#include "cvyglrenderercompatibility.h"
#include "cvygltiledtextureimpl.h"

CVyGLDisplaySurface::~CVyGLDisplaySurface() = default;

CVyGLPlatformContextCompatibility::CVyGLPlatformContextCompatibility(const QOpenGLContext* context)
  : m_context(context)
{}

CVyGLPlatformContextCompatibility::CVyGLPlatformContextCompatibility(const QGLContext* context)
  : m_legacyContext(context)
{}

CVyGLPlatformContextCompatibility::~CVyGLPlatformContextCompatibility()
{
  // OpenGL deletes object names in whichever context is current, so they are released only under
  // this object's own one. The test has to run here: in the base destructor a call of IsActive
  // would no longer reach this class.
  if (IsActive())
    ReleaseGLObjects();
  else
    m_release = false;
  ReleaseGLAPI();
}

bool CVyGLPlatformContextCompatibility::IsActive() const
{
  if (m_legacyContext)
    return QGLContext::currentContext() == m_legacyContext;
  if (m_context)
    return QOpenGLContext::currentContext() == m_context;
  return false;
}

bool CVyGLPlatformContextCompatibility::IsSharing() const
{
  if (m_legacyContext) {
    const QGLContext* current = QGLContext::currentContext();
    return current && QGLContext::areSharing(current, m_legacyContext);
  }
  if (m_context) {
    QOpenGLContext* current = QOpenGLContext::currentContext();
    // areSharing takes non-const pointers, so the const is cast away for the comparison.
    return current && QOpenGLContext::areSharing(current, const_cast<QOpenGLContext*>(m_context));
  }
  return false;
}

CVyGLCommonRenderer* CVyGLPlatformContextCompatibility::CreateGLRenderer(bool flag, CVyGLCacheCommon*)
{
  return new CVyGLRendererCompatibility(this, flag);
}

bool CVyGLPlatformContextCompatibility::CopyPtrToDevice(const void*, VyGLObject*, size_t, GLenum, GLenum)
{
  return false;
}

CVyGLCacheImpl* CVyGLPlatformContextCompatibility::CreateDisplayListCache()
{
  return new CVyGLCacheImpl(this);
}

std::unique_ptr<CVyGLCache> CVyGLPlatformContextCompatibility::CreateGLCache()
{
  return std::unique_ptr<CVyGLCache>(CreateDisplayListCache());
}

CVyGLBufferCompatibility* CVyGLPlatformContextCompatibility::CreateCompatibilityBuffer()
{
  return new CVyGLBufferCompatibility(this);
}

CVyGLBufferCompatibility*
CVyGLPlatformContextCompatibility::CreateCompatibilityBuffer(CVyGLDisplaySurface* display, int width,
                                                             int height, int kinds)
{
  if (width < 1)
    width = 100;
  if (height < 1)
    height = 100;
  if (display) {
    // Qt's framebuffer object and pbuffer queries below need a current context. This method does
    // not switch back to the previous one.
    CVyGLPlatformContextCommon* own = display->GetGLPlatformContext();
    if (!own || !own->IsActive())
      display->makeCurrent();
  }
  const bool fbo = QGLFramebufferObject::hasOpenGLFramebufferObjects();
  const bool pbuffer = QGLPixelBuffer::hasOpenGLPbuffers();
  // Each kind is tried on a fresh buffer, and one that fails is destroyed before the next try.
  // With kinds 3 the order is framebuffer object, pbuffer, window; with 0 only the window is
  // tried.
  auto attempt = [&](CVyGLBuffer::BufferType kind) -> CVyGLBufferCompatibility* {
    auto buffer = std::make_unique<CVyGLBufferCompatibility>(this);
    return buffer->CreateBuffer(display, width, height, kind) ? buffer.release() : nullptr;
  };
  if ((kinds & 2) && fbo)
    if (CVyGLBufferCompatibility* b = attempt(CVyGLBuffer::kFrameBufferObject))
      return b;
  if ((kinds & 1) && pbuffer)
    if (CVyGLBufferCompatibility* b = attempt(CVyGLBuffer::kPBuffer))
      return b;
  return attempt(CVyGLBuffer::kWindow);
}

const CVyGLProfileInfo& CVyGLPlatformContextCompatibility::GetProfileInfo() const
{
  if (!m_infoRead) {
    m_info = CVyGLDriverInfo::GetProfileInfo(OPENGL_PROFILE_COMPATIBILITY);
    m_infoRead = true;
  }
  return m_info;
}

bool CVyGLPlatformContextCompatibility::IsGLSLSupported() const
{
  return GetProfileInfo().nGLSLVersion >= 100;
}

bool CVyGLPlatformContextCompatibility::IsGeometryShaderSupported() const
{
  return GetProfileInfo().bGeometryShader;
}

CVyGLTiledTextureImpl* CVyGLPlatformContextCompatibility::CreateCompatibilityTiledTexture(int width,
                                                                                          int height)
{
  // Negative sizes become 0 before the cast, since -1 as size_t would be a huge number.
  return new CVyGLTiledTextureImpl(this, static_cast<size_t>(std::max(width, 0)),
                                   static_cast<size_t>(std::max(height, 0)));
}

std::shared_ptr<CVyGL> CVyGLPlatformContextCompatibility::CreateGLAPI()
{
  // Both choices derive from CVyGLImplCommonCompatible, the type the renderer casts to when it
  // outlines triangles.
  if (CVyGLDriverInfo::isGLSLSupported(OPENGL_PROFILE_COMPATIBILITY))
    return std::make_shared<CVyGLImpl>(this);
  return std::make_shared<CVyOldGLImpl>(this);
}
