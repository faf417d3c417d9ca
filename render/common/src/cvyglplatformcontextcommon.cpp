#include "cvyglplatformcontextcommon.h"

#include <QOpenGLContext>

#include <optional>
#include <tuple>

#include "cvygl.h"
#include "cvyglcachevbo.h"
#include "cvyglframebuffer.h"
#include "cvyglimplcommon.h"
#include "cvyglvbodatastorage.h"
#include "vyglcall.h"
#include "vyglcommonstuff.h"

std::mutex& VyOpenGLInitMutex()
{
  static std::mutex g_OpenGLInit;
  return g_OpenGLInit;
}

namespace
{
thread_local int t_noDeleteScopes = 0;
}

bool VyGLCanDeleteObjects() { return t_noDeleteScopes == 0 && QOpenGLContext::currentContext() != nullptr; }

VyGLNoDeleteScope::VyGLNoDeleteScope() { ++t_noDeleteScopes; }

VyGLNoDeleteScope::~VyGLNoDeleteScope() { --t_noDeleteScopes; }

bool CVyGLPlatformContextCommon::TextureKey::operator<(const TextureKey& o) const
{
  return std::tie(width, height, flag) < std::tie(o.width, o.height, o.flag);
}

CVyGLPlatformContextCommon::CVyGLPlatformContextCommon()
  : m_vaoCreator(std::make_unique<VyGLCommonStuff::VAOCreator>())
{}

// A storage still here was not released with the context current: it frees host memory only.
CVyGLPlatformContextCommon::~CVyGLPlatformContextCommon() = default;

VyGLCommonStuff::VAOCreator* CVyGLPlatformContextCommon::GetVaoCreator() const { return m_vaoCreator.get(); }

bool CVyGLPlatformContextCommon::CopyPtrToDevice(const void* data, GLuint* name, size_t bytes, GLenum target,
                                                 GLenum usage)
{
  if (!data)
    return true;
  if (!name)
    return false;
  CVyGL& gl = GetGLAPI();
  // Pending errors are cleared; bounded, as a lost context keeps answering with one.
  for (int i = 0; i < 32 && gl.glGetError() != GL_NO_ERROR; ++i) {
  }
  // Buffers have no type: index data goes up through the array target too, because binding
  // GL_ELEMENT_ARRAY_BUFFER (and then 0) would change the bound vertex array object's index
  // buffer behind its record, and its next indexed draw would read from no buffer.
  const GLenum through = target == GL_ELEMENT_ARRAY_BUFFER ? GL_ARRAY_BUFFER : target;
  VY_GL(gl.glGenBuffers(1, name));
  VY_GL(gl.glBindBuffer(through, *name));
  VY_GL(gl.glBufferData(through, static_cast<GLsizeiptr>(bytes), data, usage));
  VY_GL(gl.glBindBuffer(through, 0));
  return gl.glGetError() == GL_NO_ERROR;
}

void CVyGLPlatformContextCommon::DataManagerDestroyed()
{
  if (m_storage)
    m_storage->DataManagerDestroyed();
}

void CVyGLPlatformContextCommon::ReleaseGLObjects()
{
  if (!m_release || !m_gl || !VyGLCanDeleteObjects())
    return;
  if (m_storage) {
    m_storage->Clear(false);
    m_storage.reset();
  }
  if (m_staticVBOs)
    m_staticVBOs->Clear();
  m_staticVBOs.reset();
  for (auto& entry : m_texturePool) {
    for (GLuint name : entry.second)
      VY_GL(m_gl->glDeleteTextures(1, &name));
  }
  m_texturePool.clear();
}

void CVyGLPlatformContextCommon::ReleaseGLAPI()
{
  std::optional<VyGLNoDeleteScope> away;
  if (!m_release)
    away.emplace();
  m_storage.reset();
  m_staticVBOs.reset();
  m_gl.reset();
  m_initialised = false;
}

void CVyGLPlatformContextCommon::InitialiseGL()
{
  try {
    std::lock_guard<std::mutex> lock(VyOpenGLInitMutex());
    m_gl = CreateGLAPI();
    m_staticVBOs.reset();
    if (m_gl) {
      m_staticVBOs = std::make_unique<VyGLCommonStuff::CVyGLStaticVBOBuffers>(m_gl.get());
      m_staticVBOs->Init(HasVBOSupport());
    }
    m_storage.reset();
    m_storage = std::make_unique<CVyGLVBODataStorage>(this);
    m_initialised = m_gl != nullptr;
  } catch (const opengl_error& e) {
    fnCheckGlError(nullptr, 0, e.what());
    throw;
  }
}

CVyGL& CVyGLPlatformContextCommon::GetGLAPI() { return *GetGLAPIptr(); }

std::shared_ptr<CVyGL> CVyGLPlatformContextCommon::GetGLAPIptr()
{
  if (!m_initialised)
    InitialiseGL();
  return m_gl;
}

void CVyGLPlatformContextCommon::ShrinkGLData()
{
  if (!IsActive())
    return;
  if (m_storage)
    m_storage->Clear(true);
  if (m_staticVBOs)
    m_staticVBOs->Clear();
}

VyGLCommonStuff::CVyGLStaticVBOBuffers* CVyGLPlatformContextCommon::GetStaticVBOs()
{
  if (!m_initialised)
    InitialiseGL();
  if (!m_staticVBOs && m_gl)
    m_staticVBOs = std::make_unique<VyGLCommonStuff::CVyGLStaticVBOBuffers>(m_gl.get());
  if (m_staticVBOs && !m_staticVBOs->AreCirclesReady())
    m_staticVBOs->Init(HasVBOSupport());
  return m_staticVBOs.get();
}

CVyGLFrameBufferImpl* CVyGLPlatformContextCommon::CreateGLBuffer() { return new CVyGLFrameBufferImpl(this); }

CVyGLFrameBufferImpl* CVyGLPlatformContextCommon::CreateGLBuffer(CVyDisplayContext* display, int width,
                                                                 int height, int)
{
  if (!IsActive())
    return nullptr;
  auto buffer = std::make_unique<CVyGLFrameBufferImpl>(this);
  if (!buffer->CreateBuffer(width < 1 ? 100 : width, height < 1 ? 100 : height,
                            CVyGLBuffer::kFrameBufferObject, display))
    return nullptr;
  return buffer.release();
}

GLuint CVyGLPlatformContextCommon::GetNewTexture(int width, int height, bool flag)
{
  std::vector<GLuint>& free = m_texturePool[TextureKey{width, height, flag}];
  if (!free.empty()) {
    const GLuint name = free.back();
    free.pop_back();
    return name;
  }
  CVyGL& gl = GetGLAPI();
  GLuint name = 0;
  VY_GL(gl.glGenTextures(1, &name));
  VY_GL(gl.glBindTexture(GL_TEXTURE_2D, name));
  VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, std::max(width, 1), std::max(height, 1), 0, GL_RGBA,
                        GL_UNSIGNED_BYTE, nullptr));
  VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
  VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
  VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
  VY_GL(gl.glBindTexture(GL_TEXTURE_2D, 0));
  return name;
}

void CVyGLPlatformContextCommon::FreeTexture(GLuint name, int width, int height, bool flag)
{
  if (name != 0)
    m_texturePool[TextureKey{width, height, flag}].push_back(name);
}

std::unique_ptr<CVyGLCache> CVyGLPlatformContextCommon::CreateGLCache()
{
  return std::make_unique<CVyGLCacheVBO>(this);
}

std::shared_ptr<CVyGLImplCommon> CVyGLPlatformContextCommon::CreateRecordingGLAPI(CVyGLCacheCommon*)
{
  return nullptr;
}
