#pragma once

#include <memory>

#include "cvyglframebuffer.h"
#include "gllegacy_export.h"

class QGLFramebufferObject;
class QGLPixelBuffer;
class CVyGLDisplaySurface;
class CVyGLTiledTextureImpl;

// The render buffer of the compatibility profile: a Qt framebuffer object (kind 2), a Qt pbuffer
// (kind 1, only for a QGLWidget window) or the window's own surface (kind 3).
class GLLEGACY_EXPORT CVyGLBufferCompatibility : public CVyGLBufferCommon
{
public:
  // Reads bit 0x10000 of DISPLAYOPTIONS once: copies into textures then read the pixels back.
  explicit CVyGLBufferCompatibility(CVyGLPlatformContextCommon* context);
  ~CVyGLBufferCompatibility() override;

  // The window's own surface always succeeds; the others fail without a message when Qt has
  // none or the made one is not valid. A new surface replaces the old one.
  bool CreateBuffer(CVyGLDisplaySurface* display, int width, int height, BufferType kind);
  // The common form knows no window: only framebuffer objects and the window kind.
  bool CreateBuffer(int width, int height, BufferType kind, CVyDisplayContext* display) override;
  void DestroyBuffer() override;
  bool Bind() override;
  void UnBind() override;
  const void* GetBuffer() const override;
  // Copies the buffer's pixels into the tiles of the texture (from the bound read surface).
  void CopyToTiledTexture(CVyGLTiledTextureImpl& texture) const;

  bool IsReadBack() const { return m_readBack; }
  QGLFramebufferObject* GetFramebufferObject() const { return m_fbo.get(); }
  QGLPixelBuffer* GetPixelBuffer() const { return m_pbuffer.get(); }

private:
  std::unique_ptr<QGLFramebufferObject> m_fbo;
  std::unique_ptr<QGLPixelBuffer> m_pbuffer;
  CVyGLDisplaySurface* m_display = nullptr;
  bool m_readBack = false;
};
