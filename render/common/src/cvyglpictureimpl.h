#pragma once

#include <QImage>

#include "cvypicturebase.h"
#include "glcommon_export.h"

class CVyGLBuffer;
class CVyGLPlatformContext;
class CVyGLTiledTexture;

// A picture whose pixels live in a tiled texture of a platform context, read back into an image
// only when asked. The texture belongs to its platform context's list; a copy of a picture is
// empty, as a texture belongs to one picture only.
class GLCOMMON_EXPORT CVyGLPictureImpl : public CVyPictureBase
{
public:
  CVyGLPictureImpl() : CVyPictureBase(QImage(), OdGeMatrix3d::kIdentity) {}
  CVyGLPictureImpl(const CVyGLPictureImpl&) : CVyGLPictureImpl() {}
  CVyGLPictureImpl& operator=(const CVyGLPictureImpl&) { return *this; }
  ~CVyGLPictureImpl() override;

  // The buffer's contents into the picture's texture; a texture of the same size is used again.
  virtual bool CreateFromGLBuffer(const CVyGLBuffer& buffer, int width, int height);
  virtual bool CreateFromQImage(const QImage& image);
  // The image, read from the texture once; null without image and texture.
  virtual QImage GetImage();
  QImage GetImage() const override { return const_cast<CVyGLPictureImpl*>(this)->GetImage(); }
  // The picture's texture; without one a new empty one of the context.
  virtual CVyGLTiledTexture* GetGLTexture(CVyGLPlatformContext* context);
  virtual CVyGLTiledTexture* GetGLTexture(CVyGLPlatformContext* context) const
  {
    return const_cast<CVyGLPictureImpl*>(this)->GetGLTexture(context);
  }
  virtual void Clear();
  bool HasTexture() const { return m_texture != nullptr; }

private:
  QImage m_image;
  CVyGLTiledTexture* m_texture = nullptr;
};
