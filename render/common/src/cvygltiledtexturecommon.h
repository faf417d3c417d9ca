#pragma once

#include <QImage>

#include <memory>

#include "cvygltiledtexture.h"
#include "glcommon_export.h"

class CVyGLBuffer;
class CVyGLPlatformContext;
class CVyGLPlatformContextCommon;
class QOpenGLContext;
class QOpenGLTexture;
class QSurface;
namespace VyGLCommonStuff
{
class CVyGLTextureWrap;
}

// One picture at full size as a single tile: made from a QImage (a Qt texture of it, with a
// texture of the same size from the context's pool beside it) or by taking over a frame
// buffer's colour texture. The one tile's name is listed, so that a blit of tile (0, 0) draws it.
class GLCOMMON_EXPORT CVyGLTiledTextureCommon : public CVyGLTiledTexture
{
public:
  // No OpenGL call.
  CVyGLTiledTextureCommon(CVyGLPlatformContext* context, unsigned long width, unsigned long height);
  CVyGLTiledTextureCommon(CVyGLPlatformContext* context, const QImage& image);
  ~CVyGLTiledTextureCommon() override;
  CVyGLTiledTextureCommon(const CVyGLTiledTextureCommon&) = delete;
  CVyGLTiledTextureCommon& operator=(const CVyGLTiledTextureCommon&) = delete;

  CVyGLPlatformContext* GetGLPlatformContextImpl() const { return m_context; }

  virtual void freeTextures();
  // Another size gives an uninitialised picture of that size; the same size changes nothing.
  virtual void setSize(unsigned int width, unsigned int height);
  // The picture: the stored copy, or the frame buffer's texture read back (top row first).
  virtual QImage toImage() const;
  virtual void toImage(QImage& image) const;
  virtual void fromImage(const QImage& image);
  // Takes over the buffer's colour texture; width and height give the part that counts.
  virtual bool CopyFromBuffer(const CVyGLBuffer& buffer, int width, int height);

  // What a frame buffer's CopyToTiledTexture sets: its texture as the one tile.
  void TakeBufferTexture(const CVyGLBuffer* source, int width, int height,
                         std::shared_ptr<VyGLCommonStuff::CVyGLTextureWrap> texture);
  // The name of the texture that holds the picture; 0 when none.
  unsigned int GetTextureId() const;
  const CVyGLBuffer* GetSourceBuffer() const { return m_sourceBuffer; }

  void ensureContext() const;
  void savePrevTexture() const;
  void restorePrevTexture();

private:
  void fromImageImpl(const QImage& image);
  CVyGLPlatformContextCommon* common() const;

  CVyGLPlatformContext* m_context;
  mutable unsigned int m_savedTexture = 0;
  std::shared_ptr<VyGLCommonStuff::CVyGLTextureWrap> m_wrap;
  std::unique_ptr<QOpenGLTexture> m_qtTexture;
  QImage m_image;
  QOpenGLContext* m_glContext = nullptr;
  QSurface* m_surface = nullptr;
  const CVyGLBuffer* m_sourceBuffer = nullptr;
};
