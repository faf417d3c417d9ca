#pragma once

#include <memory>

#include "cvyglbuffer.h"
#include "glcommon_export.h"
#include "vyglobject.h"

class CVyGLPlatformContextCommon;
class CVyGLTiledTextureCommon;
class CVyDisplayContext;
namespace VyGLCommonStuff
{
class CVyGLTextureWrap;
}

// What every OpenGL render buffer has: its platform context and clearing. Every buffer type
// stored here is a framebuffer object's, whatever the caller asks for.
class GLCOMMON_EXPORT CVyGLBufferCommon : public CVyGLBuffer
{
public:
  explicit CVyGLBufferCommon(CVyGLPlatformContextCommon* context);
  ~CVyGLBufferCommon() override;

  virtual bool CreateBuffer(int width, int height, BufferType type, CVyDisplayContext* display) = 0;
  virtual void DestroyBuffer() {}
  bool Bind() override = 0;
  virtual void UnBind() {}
  void Release() override { UnBind(); }
  // Colour with red in the low byte and alpha in the high byte.
  virtual void ClearBackground(uint32_t color);
  virtual const void* GetBuffer() const { return nullptr; }
  // Hands the buffer's picture to the tiled texture as its one tile; false when the buffer has
  // no texture of its own to give (the default frame buffer).
  virtual bool CopyToTiledTexture(CVyGLTiledTextureCommon&) const { return false; }

  CVyGLPlatformContextCommon* GetGLPlatformContextCommon() const { return m_context; }

protected:
  CVyGLPlatformContextCommon* m_context;
};

// The default framebuffer of the current OpenGL context.
class GLCOMMON_EXPORT CVyGLDefaultFrameBufferImpl : public CVyGLBufferCommon
{
public:
  using CVyGLBufferCommon::CVyGLBufferCommon;
  bool CreateBuffer(int width, int height, BufferType type, CVyDisplayContext* display) override;
  bool Bind() override;
};

// An off-screen framebuffer object whose colour goes into a texture of the context's pool.
class GLCOMMON_EXPORT CVyGLFrameBufferImpl : public CVyGLBufferCommon
{
public:
  using CVyGLBufferCommon::CVyGLBufferCommon;
  ~CVyGLFrameBufferImpl() override;

  bool CreateBuffer(int width, int height, BufferType type, CVyDisplayContext* display) override;
  void DestroyBuffer() override;
  bool Bind() override;
  void UnBind() override;
  // The tiled texture shares the colour texture; the next bind gives the buffer a new one.
  bool CopyToTiledTexture(CVyGLTiledTextureCommon& texture) const override;

  std::shared_ptr<VyGLCommonStuff::CVyGLTextureWrap> GetTexture() const { return m_texture; }
  bool IsValid() const { return m_valid; }
  unsigned DepthRenderbuffer() const { return m_depth.name(); }
  // The depth buffer's name when one packed buffer holds both.
  unsigned StencilRenderbuffer() const { return m_stencil ? m_stencil.name() : m_depth.name(); }
  unsigned Framebuffer() const { return m_framebuffer.name(); }

private:
  void AttachNewTexture();

  std::shared_ptr<VyGLCommonStuff::CVyGLTextureWrap> m_texture;
  VyGLObject m_depth;
  // Empty when the depth buffer is a packed depth and stencil one.
  VyGLObject m_stencil;
  VyGLObject m_framebuffer;
  bool m_valid = false;
};
