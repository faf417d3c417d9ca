/*
 * Owns the GL function object of one platform context and what is made through it: vertex storage,
 * static circle buffers, tiled textures, texture splitters, a paint buffer and a pool of textures.
 * The function object is made on first request, through GetGLAPI or GetStaticVBOs. Removed tiled
 * textures and the splitters of freed images wait for CheckForRemove, which runs whenever a tiled
 * texture or splitter is asked for. ReleaseGLObjects deletes the held objects and needs a current
 * context, while ReleaseGLAPI drops them together with the function object.
 */
#include "cvyglplatformcontextcommon.h"

#include <QOpenGLContext>

#include <cstdio>
#include <optional>
#include <tuple>
#include <utility>

#include "cvygl.h"
#include "cvyaccessors.h"
#include "cvygldisplaycontext.h"
#include "cvyglframebuffer.h"
#include "cvyglrenderer.h"
#include "cvygltexturebuffer.h"
#include "cvygltexturesplitter.h"
#include "cvyrasterimagecache.h"
#include "cvyrasterimagecacheimpl.h"
#include "cvygltiledtexturecommon.h"
#include "cvyglcachevbo.h"
#include "cvyglframebuffer.h"
#include "cvyglimplcommon.h"
#include "cvyglvbodatastorage.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "vyglcall.h"
#include "vyglcommonstuff.h"
#include "cvyrendertrace.h"

std::mutex& VyOpenGLInitMutex()
{
  static std::mutex g_OpenGLInit;
  return g_OpenGLInit;
}

namespace
{
// Counts nested scopes for each thread, so an inner scope that ends does not allow deletion while
// an outer one is still open.
thread_local int t_noDeleteScopes = 0;

void traceDeleted(const CVyGLTextureSplitter& splitter, const char* why)
{
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: texture splitter of image %dx%d deleted (%s)\n", splitter.GetImageWidth(),
                 splitter.GetImageHeight(), why);
}
} // namespace

bool VyGLCanDeleteObjects() { return t_noDeleteScopes == 0 && QOpenGLContext::currentContext() != nullptr; }

VyGLNoDeleteScope::VyGLNoDeleteScope() { ++t_noDeleteScopes; }

VyGLNoDeleteScope::~VyGLNoDeleteScope() { --t_noDeleteScopes; }

bool CVyGLPlatformContextCommon::TextureKey::operator<(const TextureKey& o) const
{
  // The pool's map needs a strict order over all three fields; textures that differ only in their
  // filter must not share an entry.
  return std::tie(height, width, linear) < std::tie(o.height, o.width, o.linear);
}

CVyGLPlatformContextCommon::CVyGLPlatformContextCommon()
  : m_vaoCreator(std::make_unique<VyGLCommonStuff::VAOCreator>())
{}

// A storage still here deletes its buffers only where their context is current (VyGLObject).
CVyGLPlatformContextCommon::~CVyGLPlatformContextCommon() = default;

VyGLCommonStuff::VAOCreator* CVyGLPlatformContextCommon::GetVaoCreator() const { return m_vaoCreator.get(); }

bool CVyGLPlatformContextCommon::CopyPtrToDevice(const void* data, VyGLObject* buffer, size_t bytes,
                                                 GLenum target, GLenum usage)
{
  // No data counts as success and leaves the caller's buffer object untouched, whereas a missing
  // buffer object with data is a failure.
  if (!data)
    return true;
  if (!buffer)
    return false;
  CVyGL& gl = GetGLAPI();
  // Pending errors are cleared; bounded, as a lost context keeps answering with one.
  for (int i = 0; i < 32 && gl.glGetError() != GL_NO_ERROR; ++i) {
  }
  // Buffers have no type: index data goes up through the array target too, because binding
  // GL_ELEMENT_ARRAY_BUFFER (and then 0) would change the bound vertex array object's index
  // buffer behind its record, and its next indexed draw would read from no buffer.
  const GLenum through = target == GL_ELEMENT_ARRAY_BUFFER ? GL_ARRAY_BUFFER : target;
  *buffer = VyGLObject::Create(VyGLObjectKind::Buffer);
  if (!*buffer)
    return false;
  VY_GL(gl.glBindBuffer(through, buffer->name()));
  VY_GL(gl.glBufferData(through, static_cast<GLsizeiptr>(bytes), data, usage));
  VY_GL(gl.glBindBuffer(through, 0));
  return gl.glGetError() == GL_NO_ERROR;
}

void CVyGLPlatformContextCommon::DataManagerDestroyed()
{
  if (m_storage)
    m_storage->DataManagerDestroyed();
}

// Empties the containers through their destructors, so the caller decides beforehand, by the
// current context or a VyGLNoDeleteScope, whether GL names may be deleted.
void CVyGLPlatformContextCommon::ReleaseHeldObjects()
{
  for (const auto& entry : m_splitters)
    traceDeleted(*entry.second, "context released");
  m_splitters.clear();
  if (m_textureBuffer) {
    // The texture buffer gets an explicit Clear only where GL deletion is allowed; in the other
    // case just the C++ object goes.
    if (m_release && m_gl && VyGLCanDeleteObjects())
      m_textureBuffer->Clear();
    m_textureBuffer.reset();
  }
  m_tiledTextures.clear();
  m_removedTiledTextures.clear();
  m_paintBuffer.reset();
}

void CVyGLPlatformContextCommon::ReleaseGLObjects()
{
  // Without a current context nothing is dropped here, so the objects stay held and a later call
  // can still delete them.
  if (!m_release || !m_gl || !VyGLCanDeleteObjects())
    return;
  // The filter buffers bind through this context's function object and give their textures
  // back to the pool: they go first.
  if (auto* common = dynamic_cast<CVyGLImplCommon*>(m_gl.get()))
    common->destroyFilteringFBOs();
  ReleaseHeldObjects();
  // Comes after the filter buffers and held objects, because textures given back by them land in
  // the pool that is emptied here.
  ClearScreenTextures();
  if (m_storage) {
    m_storage->Clear(false);
    m_storage.reset();
  }
  if (m_staticVBOs)
    m_staticVBOs->Clear();
  m_staticVBOs.reset();
}

void CVyGLPlatformContextCommon::ReleaseGLAPI()
{
  // Without m_release the scope stays open until the function returns, so VyGLCanDeleteObjects is
  // false during all the resets below.
  std::optional<VyGLNoDeleteScope> away;
  if (!m_release)
    away.emplace();
  if (auto* common = dynamic_cast<CVyGLImplCommon*>(m_gl.get()))
    common->destroyFilteringFBOs();
  ReleaseHeldObjects();
  m_storage.reset();
  m_staticVBOs.reset();
  // The function object goes last, as the storage and static buffers reset above were built on it.
  // With the flag cleared, the next GetGLAPIptr sets everything up anew.
  m_gl.reset();
  m_initialised = false;
}

void CVyGLPlatformContextCommon::InitialiseGL()
{
  if (m_initialised)
    return;
  // One mutex serves all contexts, so two threads never run the set-up of their function objects
  // at the same time.
  std::lock_guard<std::mutex> lock(VyOpenGLInitMutex());
  try {
    m_gl = CreateGLAPI();
    m_staticVBOs.reset();
    if (m_gl) {
      m_staticVBOs = std::make_unique<VyGLCommonStuff::CVyGLStaticVBOBuffers>(m_gl.get());
      m_staticVBOs->Init(HasVBOSupport());
    }
    m_storage.reset();
    m_storage = std::make_unique<CVyGLVBODataStorage>(this);
    // A null function object leaves the flag false, and the next request runs the set-up again.
    m_initialised = m_gl != nullptr;
  } catch (const opengl_error& e) {
    // Reported and passed on; the context stays uninitialised, so the next request tries again.
    qWarning("OpenGL set-up failed in %s: %s", __func__, e.what());
    m_initialised = false;
    SetDbgGlCheck(false);
    throw;
  }
  SetDbgGlCheck(false);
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
  // Deleting needs this context to be current; otherwise the call does nothing. Callers that want
  // the memory back must call it before they let the context go.
  if (!IsActive())
    return;
  CheckForRemove(true);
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
  // Also reached after ShrinkGLData has cleared the buffers, so the circles are built again on the
  // next use.
  if (m_staticVBOs && !m_staticVBOs->AreCirclesReady())
    m_staticVBOs->Init(HasVBOSupport());
  return m_staticVBOs.get();
}

CVyGLFrameBufferImpl* CVyGLPlatformContextCommon::CreateGLBuffer() { return new CVyGLFrameBufferImpl(this); }

CVyGLFrameBufferImpl* CVyGLPlatformContextCommon::CreateGLBuffer(CVyDisplayContext* display, int width,
                                                                 int height, int)
{
  // A size that is zero or negative is replaced per direction: 0 x 50 becomes 100 x 50.
  if (width <= 0)
    width = 100;
  if (height <= 0)
    height = 100;
  auto* gl = dynamic_cast<CVyGLDisplayContext*>(display);
  CVyGLPlatformContextCommon* shown = gl ? gl->GetGLPlatformContext() : nullptr;
  // Makes the display's context current only if it is not so already; the check below then tells
  // whether that context is also this one.
  if (gl && shown && !shown->IsActive())
    gl->makeCurrent();
  // Without its context current a buffer would be made in another context's names.
  if (!IsActive())
    return nullptr;
  auto buffer = std::make_unique<CVyGLFrameBufferImpl>(this);
  if (!buffer->CreateBuffer(width, height, CVyGLBuffer::kFrameBufferObject, display))
    return nullptr;
  // Ownership passes to the caller; UpdatePaintBuffer puts the pointer straight into its smart
  // pointer.
  return buffer.release();
}

void CVyGLPlatformContextCommon::UpdatePaintBuffer(CVyDisplayContext* display)
{
  auto* gl = dynamic_cast<CVyGLDisplayContext*>(display);
  if (!gl)
    return;
  const int width = gl->GetGLWidth();
  const int height = gl->GetGLHeight();
  if (m_paintBuffer && width == m_paintWidth && height == m_paintHeight)
    return;
  int options = 0;
  if (CVySystemServices* hub = GetVySystemServices())
    if (auto* host = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()))
      options = host->getDISPLAYOPTIONS();
  // The old buffer is freed before the new one is made, so that the two never occupy memory
  // together.
  m_paintBuffer.reset();
  m_paintBuffer.reset(CreateGLBuffer(display, width, height, options));
  // A failed buffer leaves the size unstored, so that the next paint tries again.
  if (m_paintBuffer) {
    m_paintWidth = width;
    m_paintHeight = height;
  } else {
    m_paintWidth = 0;
    m_paintHeight = 0;
  }
}

CVyGLCommonRenderer* CVyGLPlatformContextCommon::CreateGLRenderer(bool forTrackers, CVyGLCacheCommon*)
{
  return new CVyGLRendererWithVBO(this, forTrackers);
}

CVyGLTiledTexture* CVyGLPlatformContextCommon::CreateTiledTexture(int width, int height)
{
  return new CVyGLTiledTextureCommon(this, static_cast<unsigned long>(std::max(width, 0)),
                                     static_cast<unsigned long>(std::max(height, 0)));
}

CVyGLTiledTexture* CVyGLPlatformContextCommon::GetTiledTexture(int width, int height)
{
  // Textures removed earlier are deleted here, before the new one is made. The list keeps
  // ownership and the caller gets a plain pointer, valid until the clean-up after
  // RemoveTiledTexture.
  CheckForRemove(false);
  m_tiledTextures.emplace_back(CreateTiledTexture(width, height));
  return m_tiledTextures.back().get();
}

void CVyGLPlatformContextCommon::RemoveTiledTexture(CVyGLTiledTexture* texture)
{
  for (auto it = m_tiledTextures.begin(); it != m_tiledTextures.end(); ++it) {
    if (it->get() == texture) {
      // Moved out before the erase, which would otherwise delete the texture at once. A pointer
      // that is not in the list is ignored.
      m_removedTiledTextures.push_front(std::move(*it));
      m_tiledTextures.erase(it);
      return;
    }
  }
}

// Deletes the removed tiled textures, then each splitter whose image has left the image cache.
// With force every splitter goes, even those of cached images.
void CVyGLPlatformContextCommon::CheckForRemove(bool force)
{
  m_removedTiledTextures.clear();
  const CVyRasterImageCache* cache = GetVyRasterImageCache();
  for (auto it = m_splitters.begin(); it != m_splitters.end();) {
    CVyGLTextureSplitter& splitter = *it->second;
    // The serial tells a freed image from a new one at the same address.
    const bool held = cache && cache->IsImageCached(it->first) && splitter.GetImageSerial() != 0 &&
                      cache->GetImageSerial(it->first) == splitter.GetImageSerial();
    if (held && !force) {
      ++it;
      continue;
    }
    traceDeleted(splitter, force ? "all dropped" : "image freed");
    it = m_splitters.erase(it);
  }
  CVyRasterImageCacheImpl::ClearRemovedItems();
}

CVyGLTextureSplitter* CVyGLPlatformContextCommon::GetTextureSplitter(const OdGiRasterImage* image)
{
  // The clean-up must run before the lookup, or a new image at a freed image's address would get
  // the old image's splitter.
  CheckForRemove(false);
  const auto it = m_splitters.find(image);
  return it == m_splitters.end() ? nullptr : it->second.get();
}

CVyGLTextureSplitter* CVyGLPlatformContextCommon::CreateTextureSplitter(const OdGiRasterImage* image)
{
  CheckForRemove(false);
  auto splitter = std::make_unique<CVyGLTextureSplitter>(this);
  splitter->Init(image);
  // The map entry is made only after Init has returned, so an exception there leaves no empty
  // entry for GetTextureSplitter to find. An existing splitter of the same image is replaced.
  std::unique_ptr<CVyGLTextureSplitter>& slot = m_splitters[image];
  slot = std::move(splitter);
  return slot.get();
}

CVyGLTextureBuffer* CVyGLPlatformContextCommon::GetTextureBuffer()
{
  if (!m_textureBuffer)
    m_textureBuffer = std::make_unique<CVyGLTextureBuffer>(this);
  return m_textureBuffer.get();
}

void CVyGLPlatformContextCommon::CreateNewTextures(const TextureKey& key, int count, VyGLObject* textures)
{
  if (count <= 0 || !textures)
    return;
  CVyGL& gl = GetGLAPI();
  for (int i = 0; i < count; ++i)
    textures[i] = VyGLObject::Create(VyGLObjectKind::Texture);
  QOpenGLContext* current = QOpenGLContext::currentContext();
  // OpenGL ES 2 requires the internal format to equal the pixel format, hence the unsized GL_RGBA
  // there.
  const GLint internal = current && current->isOpenGLES() ? GL_RGBA : 0x8058 /* GL_RGBA8 */;
  const GLfloat filter = static_cast<GLfloat>(key.linear ? GL_LINEAR : GL_NEAREST);
  for (int i = 0; i < count; ++i) {
    gl.BindTexture2D(textures[i].name());
    VY_GL(gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
    VY_GL(gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    VY_GL(gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_CLAMP_TO_EDGE)));
    VY_GL(gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_CLAMP_TO_EDGE)));
    // The null pointer reserves storage without defining its contents, so users must draw or clear
    // before they read. A key of 0 x 0 still gets a 1 x 1 texture.
    VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(std::max(key.width, 1u)),
                          static_cast<GLsizei>(std::max(key.height, 1u)), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          nullptr));
  }
  gl.BindTexture2D(0);
}

// Textures are made in pairs: the first request for a key makes two and pools one, the second
// takes that one without creating anything, and the third makes two again. Give the texture back
// through FreeTexture with the same width, height and filter.
VyGLObject CVyGLPlatformContextCommon::GetNewTexture(unsigned width, unsigned height, bool linear)
{
  const TextureKey key{width, height, linear};
  std::vector<VyGLObject>& free = m_texturePool[key];
  if (!free.empty()) {
    VyGLObject texture = std::move(free.back());
    free.pop_back();
    return texture;
  }
  VyGLObject textures[2];
  CreateNewTextures(key, 2, textures);
  free.push_back(std::move(textures[1]));
  return std::move(textures[0]);
}

void CVyGLPlatformContextCommon::FreeTexture(VyGLObject texture, unsigned width, unsigned height, bool linear)
{
  if (!texture)
    return;
  auto it = m_texturePool.find(TextureKey{width, height, linear});
  // The key's presence decides, not its count: an entry with an empty list still takes the texture
  // back.
  if (it != m_texturePool.end()) {
    it->second.push_back(std::move(texture));
    return;
  }
  // The pool was emptied meanwhile: the texture goes at once (never from a foreign context).
  if (!m_gl || !m_release)
    texture.release();
}

void CVyGLPlatformContextCommon::ClearScreenTextures()
{
  const bool deletable = m_gl && m_release;
  for (auto& entry : m_texturePool)
    for (VyGLObject& texture : entry.second) {
      if (deletable)
        texture.reset();
      else
        texture.release();
    }
  m_texturePool.clear();
}

int CVyGLPlatformContextCommon::GetFreeTextureCount(unsigned width, unsigned height, bool linear) const
{
  auto it = m_texturePool.find(TextureKey{width, height, linear});
  // -1 means that the key was never asked for since the pool was last emptied, 0 that all its
  // textures are in use.
  return it == m_texturePool.end() ? -1 : static_cast<int>(it->second.size());
}

std::unique_ptr<CVyGLCache> CVyGLPlatformContextCommon::CreateGLCache()
{
  return std::make_unique<CVyGLCacheVBO>(this);
}

std::shared_ptr<CVyGLImplCommon> CVyGLPlatformContextCommon::CreateRecordingGLAPI(CVyGLCacheCommon*)
{
  return nullptr;
}
