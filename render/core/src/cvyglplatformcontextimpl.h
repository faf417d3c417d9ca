#pragma once

#include <QOpenGLFunctions_3_3_Core>

#include <utility>

#include "cvyglplatformcontextcommon.h"
#include "gldevice_export.h"
#include "vyglcommonstuff.h"

class QOpenGLContext;
class CVyGLCacheCommon;
class CVyGsMetafileContext;

// Makes the core profile's vertex array objects; normals travel packed as 10-10-10-2 integers.
class GLDEVICE_EXPORT VAOCreatorCore : public VyGLCommonStuff::VAOCreator
{
public:
  explicit VAOCreatorCore(QOpenGLFunctions_3_3_Core* core) : m_core(core) {}
  std::unique_ptr<VyGLCommonStuff::VertexArrayObject> CreateVertexArrayObject(QOpenGLFunctions* gl,
                                                                              size_t arrayBuffers,
                                                                              size_t indexBuffers,
                                                                              bool noBuffers) override;
  VyGLCommonStuff::AttribData GetNormalVBOType() const override;

private:
  QOpenGLFunctions_3_3_Core* m_core;
};

// The platform context of one core-profile Qt context: its 3.3 core function table, its vertex
// array object creator and the core-profile function object.
class GLDEVICE_EXPORT CVyGLPlatformContextImpl : public CVyGLPlatformContextCommon
{
public:
  // No OpenGL call is made; the context may be null.
  explicit CVyGLPlatformContextImpl(const QOpenGLContext* context);
  // Releases the context's OpenGL objects only while its own context is current.
  ~CVyGLPlatformContextImpl() override;

  bool IsActive() const override;
  bool IsSharing() const override;
  VyGLCommonStuff::VAOCreator* GetVaoCreator() const override;
  const CVyGLProfileInfo& GetProfileInfo() const override;
  // (major, minor) of the context's format; (1, 0) without a context.
  std::pair<int, int> GetContextGLVersion() const;
  QOpenGLFunctions_3_3_Core* GetCoreFunctions() { return &m_core; }
  // A renderer of this context, owned by the caller; forTrackers goes to the framework's
  // context. Given a cache, the renderer with vertex buffers (it records into the cache);
  // without one, the core-profile renderer.
  CVyGLCommonRenderer* CreateGLRenderer(bool forTrackers, CVyGLCacheCommon* cache = nullptr) override;
  // A call saver: the renderer's calls become commands and buffers of the cache.
  std::shared_ptr<CVyGLImplCommon> CreateRecordingGLAPI(CVyGLCacheCommon* cache) override;

protected:
  std::shared_ptr<CVyGL> CreateGLAPI() override;

private:
  QOpenGLFunctions_3_3_Core m_core;
  mutable VAOCreatorCore m_vaoCreatorCore;
  const QOpenGLContext* m_context;
  mutable CVyGLProfileInfo m_info;
  mutable bool m_infoRead = false;
};
