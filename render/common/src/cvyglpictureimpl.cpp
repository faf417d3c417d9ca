/*
 * Keeps a picture as an image, as a tiled texture borrowed from a platform context, or as both
 * once the texture has been read back. Filling from a buffer writes the texture, filling from an
 * image drops it, and GetImage converts from texture to image on demand and keeps the result.
 * Clear forgets both and hands the texture back to the context that owns it.
 */
#include "cvyglpictureimpl.h"

#include "cvyglframebuffer.h"
#include "cvyglplatformcontextcommon.h"
#include "cvygltiledtexturecommon.h"

CVyGLPictureImpl::~CVyGLPictureImpl() { Clear(); }

bool CVyGLPictureImpl::CreateFromGLBuffer(const CVyGLBuffer& buffer, int width, int height)
{
  // The kept image must go before the copy, because GetImage reads the texture only while the
  // image is null and would otherwise return the previous contents.
  m_image = QImage();
  if (m_texture && (m_texture->GetWidth() != width || m_texture->GetHeight() != height))
    Clear();
  if (!m_texture) {
    auto* frame = dynamic_cast<const CVyGLBufferCommon*>(&buffer);
    CVyGLPlatformContextCommon* context = frame ? frame->GetGLPlatformContextCommon() : nullptr;
    if (!context)
      return false;
    m_texture = context->GetTiledTexture(width, height);
  }
  auto* texture = dynamic_cast<CVyGLTiledTextureCommon*>(m_texture);
  return texture && texture->CopyFromBuffer(buffer, width, height);
}

bool CVyGLPictureImpl::CreateFromQImage(const QImage& image)
{
  Clear();
  m_image = image;
  return !m_image.isNull();
}

QImage CVyGLPictureImpl::GetImage()
{
  if (m_image.isNull()) {
    if (auto* texture = dynamic_cast<CVyGLTiledTextureCommon*>(m_texture))
      m_image = texture->toImage();
  }
  return m_image;
}

CVyGLTiledTexture* CVyGLPictureImpl::GetGLTexture(CVyGLPlatformContext* context)
{
  if (!m_texture) {
    Clear();
    if (auto* common = dynamic_cast<CVyGLPlatformContextCommon*>(context))
      m_texture = common->GetTiledTexture(0, 0);
  }
  return m_texture;
}

void CVyGLPictureImpl::Clear()
{
  m_image = QImage();
  if (!m_texture)
    return;
  // Deleted by its context's next clean-up, not while a drawing may still use it.
  if (auto* texture = dynamic_cast<CVyGLTiledTextureCommon*>(m_texture))
    if (auto* owner = dynamic_cast<CVyGLPlatformContextCommon*>(texture->GetGLPlatformContextImpl()))
      owner->RemoveTiledTexture(m_texture);
  m_texture = nullptr;
}
