#pragma once

#include <QOpenGLFunctions>

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "cvygldriverinfo.h"
#include "cvyglplatformcontext.h"
#include "glcommon_export.h"
#include "vyglobject.h"

class CVyGL;
class CVyGLCache;
class CVyGLCacheCommon;
class CVyGLImplCommon;
class CVyDisplayContext;
class CVyGLBuffer;
class CVyGLCacheCommon;
class CVyGLCommonRenderer;
class CVyGLFrameBufferImpl;
class CVyGLTextureBuffer;
class CVyGLTiledTexture;
class CVyGLTextureSplitter;
class OdGiRasterImage;
class CVyGLVBODataStorage;
namespace VyGLCommonStuff
{
class CVyGLStaticVBOBuffers;
class VAOCreator;
} // namespace VyGLCommonStuff

// Held while a function object is created; one for the process.
GLCOMMON_EXPORT std::mutex& VyOpenGLInitMutex();

// Whether an OpenGL object being destroyed may delete its name: a context is current, and no
// platform context is being destroyed away from its own context on this thread (the current
// one then is another, whose names must be left alone).
GLCOMMON_EXPORT bool VyGLCanDeleteObjects();
// Forbids those deletions on this thread for its lifetime.
class GLCOMMON_EXPORT VyGLNoDeleteScope
{
public:
  VyGLNoDeleteScope();
  ~VyGLNoDeleteScope();
  VyGLNoDeleteScope(const VyGLNoDeleteScope&) = delete;
  VyGLNoDeleteScope& operator=(const VyGLNoDeleteScope&) = delete;
};

// The data of one OpenGL context that its renderers, buffers and programs share. Each profile
// derives its own; every operation needs the context current on the calling thread.
class GLCOMMON_EXPORT CVyGLPlatformContextCommon : public CVyGLPlatformContext
{
public:
  CVyGLPlatformContextCommon();
  ~CVyGLPlatformContextCommon() override;

  // Gives back what the context can make again: only while it is current.
  virtual void ShrinkGLData();
  // A new tiled texture kept by the context (RemoveTiledTexture takes it back).
  virtual CVyGLTiledTexture* GetTiledTexture(int width, int height);
  // The texture leaves use and is deleted at the next clean-up, not while a drawing in progress
  // may still refer to it; one the context does not hold is ignored.
  virtual void RemoveTiledTexture(CVyGLTiledTexture* texture);
  // The off-screen buffer the display device paints into; null until made or when it could
  // not be made.
  virtual CVyGLBuffer* GetPaintBuffer() { return m_paintBuffer.get(); }
  // Makes the paint buffer for the display context's drawing size when that changed.
  virtual void UpdatePaintBuffer(CVyDisplayContext* display);
  // A new renderer of the context, owned by the caller.
  virtual CVyGLCommonRenderer* CreateGLRenderer(bool forTrackers, CVyGLCacheCommon* cache = nullptr);
  virtual VyGLCommonStuff::CVyGLStaticVBOBuffers* GetStaticVBOs();
  // A new framebuffer buffer of the context, not yet created.
  virtual CVyGLFrameBufferImpl* CreateGLBuffer();
  // A created framebuffer buffer (sizes below 1 count as 100), owned by the caller; null when it
  // cannot be made, and while the context is not current (the display context that would make it
  // current belongs to the display device).
  virtual CVyGLFrameBufferImpl* CreateGLBuffer(CVyDisplayContext* display, int width, int height, int type);
  // A new tiled texture of the size holding one picture, owned by the caller.
  virtual CVyGLTiledTexture* CreateTiledTexture(int width, int height);
  virtual bool IsGLSLSupported() const { return true; }
  virtual bool IsGeometryShaderSupported() const { return GetProfileInfo().bGeometryShader; }
  virtual bool HasVBOSupport() const { return true; }
  virtual const CVyGLProfileInfo& GetProfileInfo() const = 0;
  // How the context makes vertex array objects; the common creator makes none.
  virtual VyGLCommonStuff::VAOCreator* GetVaoCreator() const;
  // A new buffer of the target filled with the bytes, owned by *buffer (whatever it held before is
  // let go; nothing is made for null data); false when OpenGL raised an error meanwhile, the
  // buffer made still handed over so that its owner deletes it.
  virtual bool CopyPtrToDevice(const void* data, VyGLObject* buffer, size_t bytes, GLenum target,
                               GLenum usage);
  // Forgets the model data whose manager the framework destroyed.
  virtual void DataManagerDestroyed();
  // A new, empty vertex buffer cache of the context, owned by the caller.
  virtual std::unique_ptr<CVyGLCache> CreateGLCache();
  // The function object of a renderer given a cache: it records into the cache instead of
  // drawing. Null where the profile cannot record that way.
  virtual std::shared_ptr<CVyGLImplCommon> CreateRecordingGLAPI(CVyGLCacheCommon* cache);

  // The context's vertex buffer storage, null until the function object is made.
  CVyGLVBODataStorage* GetVBOStorage() const { return m_storage.get(); }
  // The key of the next stored node; unique per context, never 0.
  uint64_t NextNodeKey() { return m_nodeKey++; }

  // The function object, made on first use.
  CVyGL& GetGLAPI();
  std::shared_ptr<CVyGL> GetGLAPIptr();
  bool IsInitialised() const { return m_initialised; }

  // The next UpdatePaintBuffer makes the paint buffer again.
  void RecreatePaintBuffer() { m_paintWidth = 0; }
  // The clean-up pass: deletes the removed tiled textures, and the texture splitters of images
  // that the process's raster image cache no longer holds (or now holds as another image at the
  // same address); with force every splitter.
  void CheckForRemove(bool force);
  // The splitter kept for the image, or null. Both run the clean-up pass first.
  CVyGLTextureSplitter* GetTextureSplitter(const OdGiRasterImage* image);
  // A new splitter initialised from the image, kept for it in place of any earlier one. One for
  // an image the cache does not hold lasts until the next clean-up pass.
  CVyGLTextureSplitter* CreateTextureSplitter(const OdGiRasterImage* image);
  size_t GetTextureSplitterCount() const { return m_splitters.size(); }
  // The named textures of image files, made on first request.
  CVyGLTextureBuffer* GetTextureBuffer();
  size_t GetTiledTextureCount() const { return m_tiledTextures.size(); }
  size_t GetRemovedTiledTextureCount() const { return m_removedTiledTextures.size(); }

  // Colour textures of the context's pool, by size and filter (linear or point sampling): a
  // freed texture of the same key is reused, and they are made two at a time.
  struct TextureKey
  {
    unsigned width;
    unsigned height;
    bool linear;
    // Height first, then width, then the filter.
    bool operator<(const TextureKey& o) const;
  };
  VyGLObject GetNewTexture(unsigned width, unsigned height, bool linear);
  // The pool takes the texture back; once the pool has no such key it is deleted.
  void FreeTexture(VyGLObject texture, unsigned width, unsigned height, bool linear);
  void CreateNewTextures(const TextureKey& key, int count, VyGLObject* textures);
  // Deletes the free textures; those still in use are deleted when they are given back.
  void ClearScreenTextures();
  // Free textures of the key in the pool; -1 when the pool has no such key.
  int GetFreeTextureCount(unsigned width, unsigned height, bool linear) const;

protected:
  virtual std::shared_ptr<CVyGL> CreateGLAPI() = 0;
  void InitialiseGL();
  // Releases the context's OpenGL objects; the profile's destructor calls it with its context
  // current (a base destructor can no longer reach the profile's function object safely).
  void ReleaseGLObjects();
  // Lets the function object go (and what is made through it) while the profile's function
  // table still lives; without a current context nothing makes an OpenGL call.
  void ReleaseGLAPI();

  bool m_release = true;
  uint64_t m_nodeKey = 1;

private:
  // The objects held for the context's OpenGL objects go first, while the function object lives.
  void ReleaseHeldObjects();

  std::shared_ptr<CVyGL> m_gl;
  bool m_initialised = false;
  std::unique_ptr<VyGLCommonStuff::CVyGLStaticVBOBuffers> m_staticVBOs;
  std::unique_ptr<VyGLCommonStuff::VAOCreator> m_vaoCreator;
  std::unique_ptr<CVyGLVBODataStorage> m_storage;
  std::map<TextureKey, std::vector<VyGLObject>> m_texturePool;
  int m_paintWidth = 0;
  int m_paintHeight = 0;
  std::unique_ptr<CVyGLBuffer> m_paintBuffer;
  std::unique_ptr<CVyGLTextureBuffer> m_textureBuffer;
  std::list<std::unique_ptr<CVyGLTiledTexture>> m_removedTiledTextures;
  std::list<std::unique_ptr<CVyGLTiledTexture>> m_tiledTextures;
  // Last, so that its splitters go first: they give their textures back to the pool.
  std::map<const OdGiRasterImage*, std::unique_ptr<CVyGLTextureSplitter>> m_splitters;
};
