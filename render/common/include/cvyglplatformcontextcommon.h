#pragma once

#include <QOpenGLFunctions>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "cvygldriverinfo.h"
#include "cvyglplatformcontext.h"
#include "glcommon_export.h"

class CVyGL;
class CVyGLCache;
class CVyGLCacheCommon;
class CVyGLImplCommon;
class CVyDisplayContext;
class CVyGLFrameBufferImpl;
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

  virtual void ShrinkGLData();
  virtual VyGLCommonStuff::CVyGLStaticVBOBuffers* GetStaticVBOs();
  // A new framebuffer buffer of the context, not yet created.
  virtual CVyGLFrameBufferImpl* CreateGLBuffer();
  // A created framebuffer buffer (sizes below 1 count as 100), owned by the caller; null when it
  // cannot be made, and while the context is not current (the display context that would make it
  // current belongs to the display device).
  virtual CVyGLFrameBufferImpl* CreateGLBuffer(CVyDisplayContext* display, int width, int height, int type);
  virtual bool IsGLSLSupported() const { return true; }
  virtual bool IsGeometryShaderSupported() const { return GetProfileInfo().bGeometryShader; }
  virtual bool HasVBOSupport() const { return true; }
  virtual const CVyGLProfileInfo& GetProfileInfo() const = 0;
  // How the context makes vertex array objects; the common creator makes none.
  virtual VyGLCommonStuff::VAOCreator* GetVaoCreator() const;
  // A new buffer of the target filled with the bytes (nothing for null data); false when
  // OpenGL raised an error meanwhile.
  virtual bool CopyPtrToDevice(const void* data, GLuint* name, size_t bytes, GLenum target, GLenum usage);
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

  // Texture names of the context's pool: a freed texture of the same size and kind is reused.
  GLuint GetNewTexture(int width, int height, bool flag);
  void FreeTexture(GLuint name, int width, int height, bool flag);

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
  struct TextureKey
  {
    int width;
    int height;
    bool flag;
    bool operator<(const TextureKey& o) const;
  };

  std::shared_ptr<CVyGL> m_gl;
  bool m_initialised = false;
  std::unique_ptr<VyGLCommonStuff::CVyGLStaticVBOBuffers> m_staticVBOs;
  std::unique_ptr<VyGLCommonStuff::VAOCreator> m_vaoCreator;
  std::unique_ptr<CVyGLVBODataStorage> m_storage;
  std::map<TextureKey, std::vector<GLuint>> m_texturePool;
};
