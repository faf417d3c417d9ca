/*
 * Keeps the framebuffers that drawing goes into: the context's default one, which needs no
 * storage, and an off-screen one with a colour texture, depth and stencil. After CreateBuffer a
 * frame runs from Bind to UnBind. The colour texture is shared by pointer, so CopyToTiledTexture
 * can hand the picture over without copying pixels. UnBind then gives up a texture that has
 * another holder, and the next Bind attaches a new one.
 */
#include "cvyglframebuffer.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include "cvygl.h"
#include "cvyglplatformcontextcommon.h"
#include "cvygltiledtexturecommon.h"
#include "vyglcall.h"
#include "vyglcommonstuff.h"

namespace
{

GLuint defaultFramebuffer()
{
  // Qt may draw a window through a framebuffer of its own, so the default is asked for and not
  // taken as 0.
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? context->defaultFramebufferObject() : 0;
}

} // namespace

CVyGLBufferCommon::CVyGLBufferCommon(CVyGLPlatformContextCommon* context)
  : CVyGLBuffer(kFrameBufferObject), m_context(context)
{}

CVyGLBufferCommon::~CVyGLBufferCommon() = default;

void CVyGLBufferCommon::ClearBackground(uint32_t color)
{
  if (!m_context)
    return;
  CVyGL& gl = m_context->GetGLAPI();
  VY_GL(gl.glViewport(0, 0, GetWidth(), GetHeight()));
  gl.ClearBackground(color);
}

bool CVyGLDefaultFrameBufferImpl::CreateBuffer(int width, int height, BufferType, CVyDisplayContext*)
{
  SetSize(width, height);
  SetBufferType(kFrameBufferObject);
  return true;
}

bool CVyGLDefaultFrameBufferImpl::Bind()
{
  VY_GL(QOpenGLFramebufferObject::bindDefault());
  return true;
}

CVyGLFrameBufferImpl::~CVyGLFrameBufferImpl()
{
  // Without a current context its objects are gone with it; the pool takes the texture back.
  if (VyGLCanDeleteObjects())
    DestroyBuffer();
  m_texture.reset();
}

// Attaches to whatever framebuffer is bound, so the caller must have bound m_framebuffer first, as
// Bind does.
void CVyGLFrameBufferImpl::AttachNewTexture()
{
  m_texture = std::make_shared<VyGLCommonStuff::CVyGLTextureWrap>(
    m_context, static_cast<uint32_t>(GetWidth()), static_cast<uint32_t>(GetHeight()), false);
  CVyGL& gl = m_context->GetGLAPI();
  VY_GL(gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                  m_texture->GetTextureId(), 0));
}

bool CVyGLFrameBufferImpl::CreateBuffer(int width, int height, BufferType, CVyDisplayContext*)
{
  // Lets the method be called again for another size without leaving the earlier objects behind.
  DestroyBuffer();
  if (!m_context)
    return false;
  SetSize(width, height);
  SetBufferType(kFrameBufferObject);
  // Taken as valid until the completeness check below says otherwise. After a failure the objects
  // stay until DestroyBuffer, while Bind and CopyToTiledTexture refuse to use them.
  m_valid = true;
  CVyGL& gl = m_context->GetGLAPI();
  m_texture = std::make_shared<VyGLCommonStuff::CVyGLTextureWrap>(
    m_context, static_cast<uint32_t>(GetWidth()), static_cast<uint32_t>(GetHeight()), false);

  m_depth = VyGLObject::Create(VyGLObjectKind::RenderBuffer);
  VY_GL(gl.glBindRenderbuffer(GL_RENDERBUFFER, m_depth.name()));
  // With a packed format one buffer holds depth and stencil and m_stencil stays empty. Otherwise a
  // 16-bit depth buffer and a stencil buffer of its own are made.
  if (m_context->GetProfileInfo().bPackedDepthStencil) {
    VY_GL(
      gl.glRenderbufferStorage(GL_RENDERBUFFER, 0x88F0 /* GL_DEPTH24_STENCIL8 */, GetWidth(), GetHeight()));
  } else {
    VY_GL(gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GetWidth(), GetHeight()));
    m_stencil = VyGLObject::Create(VyGLObjectKind::RenderBuffer);
    VY_GL(gl.glBindRenderbuffer(GL_RENDERBUFFER, m_stencil.name()));
    VY_GL(gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, GetWidth(), GetHeight()));
  }
  VY_GL(gl.glBindRenderbuffer(GL_RENDERBUFFER, 0));

  m_framebuffer = VyGLObject::Create(VyGLObjectKind::FrameBuffer);
  VY_GL(gl.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer ? m_framebuffer.name() : defaultFramebuffer()));
  VY_GL(gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                  m_texture->GetTextureId(), 0));
  VY_GL(gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth.name()));
  VY_GL(gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, StencilRenderbuffer()));
  GLenum status = 0;
  VY_GL(status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER));
  if (status != GL_FRAMEBUFFER_COMPLETE)
    m_valid = false;
  VY_GL(gl.glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer()));
  return m_valid;
}

bool CVyGLFrameBufferImpl::Bind()
{
  if (!m_valid)
    return false;
  CVyGL& gl = m_context->GetGLAPI();
  VY_GL(gl.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer ? m_framebuffer.name() : defaultFramebuffer()));
  // The texture is missing when the last UnBind gave it up to another holder.
  if (!m_texture)
    AttachNewTexture();
  return true;
}

// With a use count of 1 the texture stays attached and the next frame draws into it again. With 2
// or more it is detached here, or that frame would paint over the other holder's picture.
void CVyGLFrameBufferImpl::UnBind()
{
  if (!m_context)
    return;
  CVyGL& gl = m_context->GetGLAPI();
  // A texture someone else holds keeps its picture: detach it so the next frame gets a new one.
  if (!m_texture || m_texture.use_count() > 1) {
    if (m_valid) {
      VY_GL(gl.glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer ? m_framebuffer.name() : defaultFramebuffer()));
      VY_GL(gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0));
    }
    m_texture.reset();
  }
  VY_GL(gl.glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer()));
}

void CVyGLFrameBufferImpl::DestroyBuffer()
{
  // A buffer that holds nothing makes no OpenGL calls, which is the case on the first
  // CreateBuffer.
  if (!m_context || (!m_framebuffer && !m_depth && !m_stencil && !m_texture))
    return;
  // Comes first, so that a texture held elsewhere is detached and the default framebuffer is bound
  // before this one is deleted.
  UnBind();
  m_framebuffer.reset();
  m_stencil.reset();
  m_depth.reset();
  m_texture.reset();
  m_valid = false;
}

bool CVyGLFrameBufferImpl::CopyToTiledTexture(CVyGLTiledTextureCommon& texture) const
{
  if (!m_valid || !m_texture)
    return false;
  // The tiled texture gets the shared pointer itself. Until the next UnBind the texture is still
  // attached, and further drawing would still change it.
  texture.TakeBufferTexture(this, GetWidth(), GetHeight(), m_texture);
  return true;
}
