/*
 * Makes, binds and destroys the surface that rendering goes to, and copies its pixels into tiled
 * textures. CreateBuffer drops the old surface, makes the new one and sets the buffer type only
 * once that one is valid; Bind, UnBind and GetBuffer then work from that type or from the surface
 * held. After a failed creation the type is kNone, and Bind refuses until a later creation
 * succeeds.
 */
#include "cvyglbuffercompatibility.h"

#include <QGLFramebufferObject>
#include <QGLPixelBuffer>
#include <QGLWidget>

#include <vector>

#include "cvyaccessors.h"
#include "cvygl.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglplatformcontextcompatibility.h"
#include "cvygltiledtextureimpl.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "qtpatch/vyglcheck.h"
#include "vyglcall.h"

namespace
{
constexpr int kReadBackPixels = 0x10000;
}

CVyGLBufferCompatibility::CVyGLBufferCompatibility(CVyGLPlatformContextCommon* context)
  : CVyGLBufferCommon(context)
{
  SetBufferType(kNone);
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  m_readBack = host && (host->getDISPLAYOPTIONS() & kReadBackPixels);
}

CVyGLBufferCompatibility::~CVyGLBufferCompatibility() { DestroyBuffer(); }

bool CVyGLBufferCompatibility::CreateBuffer(int width, int height, BufferType kind, CVyDisplayContext*)
{
  return CreateBuffer(nullptr, width, height, kind);
}

bool CVyGLBufferCompatibility::CreateBuffer(CVyGLDisplaySurface* display, int width, int height,
                                            BufferType kind)
{
  // The display's context is made current before the old surface goes, because deleting a
  // framebuffer object needs its context.
  if (display)
    display->makeCurrent();
  DestroyBuffer();
  m_display = display;
  SetSize(width, height);
  auto* widget = display ? qobject_cast<QGLWidget*>(display->GetOverallWindow()) : nullptr;
  // A pbuffer needs a QGLWidget to share with. Any other window gets a framebuffer object instead,
  // so the kPBuffer case below can rely on display and widget not being null.
  if (kind == kPBuffer && !widget)
    kind = kFrameBufferObject;
  switch (kind) {
  case kWindow:
    SetBufferType(kWindow);
    return true;
  case kFrameBufferObject: {
    if (!QGLFramebufferObject::hasOpenGLFramebufferObjects())
      return false;
    if (display)
      display->makeCurrent();
    auto fbo = std::make_unique<QGLFramebufferObject>(
      width, height, QGLFramebufferObject::CombinedDepthStencil, GL_TEXTURE_2D, 0);
    if (!fbo->isValid())
      return false;
    m_fbo = std::move(fbo);
    SetBufferType(kFrameBufferObject);
    return true;
  }
  case kPBuffer: {
    if (!QGLPixelBuffer::hasOpenGLPbuffers())
      return false;
    display->makeCurrent();
    QGLFormat format = QGLFormat::fromSurfaceFormat(CVyGLPlatformContext::GetGLBufferFormat());
    format.setOption(QGL::StencilBuffer | QGL::AlphaChannel | QGL::NoOverlay);
    format.setPlane(0);
    auto pbuffer = std::make_unique<QGLPixelBuffer>(
      QSize(CVyGLBuffer::GetNextPowerOfTwo(width), CVyGLBuffer::GetNextPowerOfTwo(height)), format, widget);
    if (!pbuffer->isValid())
      return false;
    pbuffer->makeCurrent();
    if (m_context) {
      CVyGL& gl = m_context->GetGLAPI();
      // The pbuffer's sides come from GetNextPowerOfTwo, so the viewport is set to the size that
      // was asked for.
      VY_GL(gl.glViewport(0, 0, width, height));
      gl.Disable(GL_TEXTURE_1D);
      gl.Enable(GL_TEXTURE_2D);
    }
    m_pbuffer = std::move(pbuffer);
    SetBufferType(kPBuffer);
    return true;
  }
  default:
    return false;
  }
}

void CVyGLBufferCompatibility::DestroyBuffer()
{
  m_fbo.reset();
  m_pbuffer.reset();
  SetBufferType(kNone);
}

const void* CVyGLBufferCompatibility::GetBuffer() const
{
  if (m_fbo)
    return m_fbo.get();
  if (m_pbuffer)
    return m_pbuffer.get();
  return nullptr;
}

bool CVyGLBufferCompatibility::Bind()
{
  switch (GetBufferType()) {
  case kPBuffer:
    // A pbuffer has a context of its own, so making it current is the whole binding. A framebuffer
    // object lives in the display's context, which must be current first.
    return m_pbuffer && m_pbuffer->makeCurrent();
  case kFrameBufferObject:
    if (m_display)
      m_display->makeCurrent();
    return m_fbo && m_fbo->bind();
  case kWindow:
    if (m_display)
      m_display->makeCurrent();
    return true;
  default:
    return false;
  }
}

void CVyGLBufferCompatibility::UnBind()
{
  if (GetBufferType() == kFrameBufferObject && m_fbo)
    m_fbo->release();
}

void CVyGLBufferCompatibility::CopyToTiledTexture(CVyGLTiledTextureImpl& texture) const
{
  if (!m_context)
    return;
  CVyGL& gl = m_context->GetGLAPI();
  gl.Enable(GL_TEXTURE_2D);
  VY_GL(gl.glViewport(0, 0, static_cast<GLsizei>(texture.getWidth()), static_cast<GLsizei>(texture.getHeight())));
  const int tileW = static_cast<int>(texture.getTileWidth());
  const int tileH = static_cast<int>(texture.getTileHeight());
  size_t copied = 0;
  std::vector<unsigned char> memory;
  int x0 = 0;
  // Tile (0, 0) is the lower left corner, where OpenGL's window origin lies. With tiles 256 wide,
  // a texture of 600 and a buffer of 500, the tile at 256 first gets 600 - 256 = 344 and is then
  // cut to 500 - 256 = 244; the tile at 512 gets -12 and is skipped.
  for (unsigned i = 0; i < texture.getNumTilesX(); ++i, x0 += tileW) {
    int y0 = 0;
    for (unsigned j = 0; j < texture.getNumTilesY(); ++j, y0 += tileH) {
      int w = tileW;
      if (x0 + w > GetWidth())
        w = static_cast<int>(texture.getWidth()) - x0;
      int h = tileH;
      if (y0 + h > GetHeight())
        h = static_cast<int>(texture.getHeight()) - y0;
      // The buffer may be smaller than the texture: never read past it.
      w = std::min(w, GetWidth() - x0);
      h = std::min(h, GetHeight() - y0);
      if (w <= 0 || h <= 0)
        continue;
      gl.BindTexture2D(texture.getTiles()[texture.index(i, j)].name());
      if (m_readBack) {
        memory.assign(static_cast<size_t>(tileW) * tileH * 4, 0);
        // Rows are read one at a time because they lie tileW pixels apart in memory, while only w
        // pixels are read. The part of the tile outside the buffer stays zero.
        for (int r = 0; r < h; ++r) {
          VY_GL(gl.glReadPixels(x0, y0 + r, w, 1, GL_RGBA, GL_UNSIGNED_BYTE, memory.data() + size_t(r) * tileW * 4));
        }
        VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tileW, tileH, 0, GL_RGBA, GL_UNSIGNED_BYTE, memory.data()));
      } else {
        VY_GL(gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x0, y0, w, h));
      }
      ++copied;
    }
  }
  // A tile that was cut still counts as copied; one skipped tile leaves the texture incomplete.
  texture.setComplete(copied == size_t(texture.getNumTilesX()) * texture.getNumTilesY());
  gl.BindTexture2D(0);
  gl.Disable(GL_TEXTURE_2D);
}
