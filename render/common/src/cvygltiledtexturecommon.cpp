/*
 * Keeps one picture as a single tile, in one of two states told apart by m_sourceBuffer. When it
 * is null, the picture is a QImage copy with a Qt texture made from it; when set, the pixels live
 * only in the texture taken from a frame buffer and toImage reads them back from OpenGL. Both ways
 * in first call freeTextures, then set the layout, the texture and the tile name. The context
 * current at that moment is remembered, and ensureContext returns to it for later work.
 */
#include "cvygltiledtexturecommon.h"

#include <QOpenGLContext>
#include <QOpenGLTexture>

#include "cvygl.h"
#include "cvyglbuffer.h"
#include "cvyglframebuffer.h"
#include "cvyglplatformcontextcommon.h"
#include "vyglcall.h"
#include "vyglcommonstuff.h"
#include "vyglobject.h"

CVyGLTiledTextureCommon::CVyGLTiledTextureCommon(CVyGLPlatformContext* context, unsigned long width,
                                                 unsigned long height)
  : m_context(context)
{
  SetLayout(static_cast<int>(width), static_cast<int>(height), static_cast<int>(width),
            static_cast<int>(height), 1, 1);
}

CVyGLTiledTextureCommon::CVyGLTiledTextureCommon(CVyGLPlatformContext* context, const QImage& image)
  : m_context(context)
{
  // Calls the plain method because a virtual call in a constructor would not reach a derived
  // class's override.
  fromImageImpl(image);
}

CVyGLTiledTextureCommon::~CVyGLTiledTextureCommon() { freeTextures(); }

CVyGLPlatformContextCommon* CVyGLTiledTextureCommon::common() const
{
  // Null for a context of another kind; callers then skip their OpenGL work.
  return dynamic_cast<CVyGLPlatformContextCommon*>(m_context);
}

void CVyGLTiledTextureCommon::freeTextures()
{
  m_wrap.reset();
  SetLayout(0, 0, 0, 0, 0, 0);
  // The Qt texture deletes its name only with its own context current.
  if (m_qtTexture && QOpenGLContext::currentContext() == nullptr)
    (void)m_qtTexture.release();
  m_qtTexture.reset();
  m_image = QImage();
  SetValid(false);
  m_sourceBuffer = nullptr;
  m_surface = nullptr;
  m_glContext = nullptr;
}

void CVyGLTiledTextureCommon::setSize(unsigned int width, unsigned int height)
{
  if (static_cast<int>(width) == GetWidth() && static_cast<int>(height) == GetHeight())
    return;
  freeTextures();
  fromImage(QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32));
}

void CVyGLTiledTextureCommon::fromImage(const QImage& image) { fromImageImpl(image); }

void CVyGLTiledTextureCommon::fromImageImpl(const QImage& image)
{
  freeTextures();
  SetLayout(image.width(), image.height(), image.width(), image.height(), 1, 1);
  m_glContext = QOpenGLContext::currentContext();
  m_surface = m_glContext ? m_glContext->surface() : nullptr;
  // Without a current context no texture is made and the tile's name is 0, but toImage still works
  // from the copy.
  if (m_glContext && !image.isNull())
    m_qtTexture = std::make_unique<QOpenGLTexture>(image, QOpenGLTexture::GenerateMipMaps);
  // A deep copy, so the picture stays valid when the caller's image wraps a buffer that goes away.
  m_image = image.copy();
  if (CVyGLPlatformContextCommon* owner = common())
    m_wrap = std::make_shared<VyGLCommonStuff::CVyGLTextureWrap>(
      owner, static_cast<uint32_t>(image.width()), static_cast<uint32_t>(image.height()), false);
  // The blit binds the name of tile (0, 0): that is the picture's texture.
  SetTileName(0, 0, m_qtTexture ? m_qtTexture->textureId() : 0);
  SetValid(true);
}

bool CVyGLTiledTextureCommon::CopyFromBuffer(const CVyGLBuffer& buffer, int width, int height)
{
  bool copied = false;
  if (auto* frame = dynamic_cast<const CVyGLBufferCommon*>(&buffer))
    copied = frame->CopyToTiledTexture(*this);
  // Only the counted size changes; the tile keeps the texture's size. For 1000 x 700 out of a 1024
  // x 768 texture, toImage reads the whole tile and cuts it down.
  SetLayout(width, height, GetTileWidth(), GetTileHeight(), GetTilesX(), GetTilesY());
  if (copied)
    SetTileName(0, 0, GetTextureId());
  return copied;
}

void CVyGLTiledTextureCommon::TakeBufferTexture(const CVyGLBuffer* source, int width, int height,
                                                std::shared_ptr<VyGLCommonStuff::CVyGLTextureWrap> texture)
{
  // The texture argument is held by value, so it survives this even when it is the one already
  // held here.
  freeTextures();
  SetLayout(width, height, width, height, 1, 1);
  m_sourceBuffer = source;
  m_glContext = QOpenGLContext::currentContext();
  m_surface = m_glContext ? m_glContext->surface() : nullptr;
  m_wrap = std::move(texture);
  // GetTextureId chooses by m_sourceBuffer and reads m_wrap, so both must be set before this.
  SetTileName(0, 0, GetTextureId());
  SetValid(m_wrap != nullptr);
}

unsigned int CVyGLTiledTextureCommon::GetTextureId() const
{
  if (m_sourceBuffer)
    return m_wrap ? m_wrap->GetTextureId() : 0;
  return m_qtTexture ? m_qtTexture->textureId() : 0;
}

void CVyGLTiledTextureCommon::ensureContext() const
{
  if (m_glContext && m_glContext != QOpenGLContext::currentContext() && m_surface)
    m_glContext->makeCurrent(m_surface);
}

void CVyGLTiledTextureCommon::savePrevTexture() const
{
  ensureContext();
  // There is one slot for the saved name, so save and restore pairs cannot be nested.
  if (CVyGLPlatformContextCommon* owner = common())
    m_savedTexture = owner->GetGLAPI().GetCurrentTexture2D();
}

void CVyGLTiledTextureCommon::restorePrevTexture()
{
  ensureContext();
  if (CVyGLPlatformContextCommon* owner = common())
    owner->GetGLAPI().BindTexture2D(m_savedTexture);
}

void CVyGLTiledTextureCommon::toImage(QImage& image) const { image = toImage(); }

QImage CVyGLTiledTextureCommon::toImage() const
{
  ensureContext();
  if (m_sourceBuffer) {
    CVyGLPlatformContextCommon* owner = common();
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!owner || !current || !m_wrap || GetTileWidth() <= 0 || GetTileHeight() <= 0)
      return QImage();
    CVyGL& gl = owner->GetGLAPI();
    // Read at tile size and cut to the picture's size while the rows still run bottom-up, which
    // keeps the lower left part; the flip comes last.
    QImage read(GetTileWidth(), GetTileHeight(), QImage::Format_ARGB32);
    const VyGLObject fbo = VyGLObject::Create(VyGLObjectKind::FrameBuffer);
    const GLuint target = fbo ? fbo.name() : current->defaultFramebufferObject();
    VY_GL(gl.glBindFramebuffer(GL_FRAMEBUFFER, target));
    VY_GL(gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                    m_wrap->GetTextureId(), 0));
    VY_GL(gl.glReadPixels(0, 0, GetTileWidth(), GetTileHeight(), GL_RGBA, GL_UNSIGNED_BYTE, read.bits()));
    // Leaves the context's default frame buffer bound, not the one bound before; a caller drawing
    // elsewhere must bind its own again.
    VY_GL(gl.glBindFramebuffer(GL_FRAMEBUFFER, current->defaultFramebufferObject()));
    // GL's RGBA bytes read as little-endian words put red low; the image keeps blue low.
    for (int y = 0; y < read.height(); ++y) {
      auto* line = reinterpret_cast<uint32_t*>(read.scanLine(y));
      for (int x = 0; x < read.width(); ++x) {
        const uint32_t v = line[x];
        // Swaps red and blue and leaves alpha and green in place: 0xFF332211 becomes 0xFF112233.
        line[x] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
      }
    }
    // GL rows run bottom-up.
    return read.copy(0, 0, GetWidth(), GetHeight()).mirrored(false, true);
  }
  if (!m_image.isNull())
    return m_image.copy();
  return QImage();
}
