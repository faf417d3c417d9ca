#pragma once

#include "cvyglplatformcontextcommon.h"
#include "gllegacy_export.h"

class QGLContext;
class QObject;
class QOpenGLContext;
class CVyGLBufferCompatibility;
class CVyGLCacheImpl;
class CVyGLRendererCompatibility;
class CVyGLTiledTextureImpl;

// What a compatibility buffer needs of the window it draws for: its platform context, making
// its context current, and the window itself (a QGLWidget can share a pbuffer).
class GLLEGACY_EXPORT CVyGLDisplaySurface
{
public:
  virtual ~CVyGLDisplaySurface();
  virtual CVyGLPlatformContextCommon* GetGLPlatformContext() = 0;
  virtual void makeCurrent() = 0;
  virtual QObject* GetOverallWindow() = 0;
};

// The platform context of one compatibility-profile context, made for a QGLContext or a
// QOpenGLContext (at most one; none is allowed): the factory of the fixed-function function
// object, the renderer, display-list caches, render buffers and tiled textures.
class GLLEGACY_EXPORT CVyGLPlatformContextCompatibility : public CVyGLPlatformContextCommon
{
public:
  // No OpenGL call is made.
  explicit CVyGLPlatformContextCompatibility(const QOpenGLContext* context);
  explicit CVyGLPlatformContextCompatibility(const QGLContext* context);
  // Releases the context's OpenGL objects only while its own context is current.
  ~CVyGLPlatformContextCompatibility() override;

  // False without a context.
  bool IsActive() const override;
  bool IsSharing() const override;
  // The cache argument is not used: display lists record without one.
  // A cache is not used: the compatibility renderer records into display lists without one.
  CVyGLCommonRenderer* CreateGLRenderer(bool flag, CVyGLCacheCommon* cache = nullptr) override;
  // This profile keeps vertex data in client memory: nothing is copied.
  bool CopyPtrToDevice(const void* data, VyGLObject* buffer, size_t bytes, GLenum target,
                       GLenum usage) override;
  CVyGLCacheImpl* CreateDisplayListCache();
  // This profile's recordings are display lists.
  std::unique_ptr<CVyGLCache> CreateGLCache() override;
  // A buffer for the surface, trying a framebuffer object (kinds bit 2), a pbuffer (bit 1) and
  // the window in this order; sizes below 1 count as 100. Owned by the caller; null when even
  // the window fails.
  CVyGLBufferCompatibility* CreateCompatibilityBuffer(CVyGLDisplaySurface* display, int width, int height,
                                                      int kinds);
  // A buffer of the context with no surface yet.
  CVyGLBufferCompatibility* CreateCompatibilityBuffer();
  bool IsGLSLSupported() const override;
  bool IsGeometryShaderSupported() const override;
  bool HasVBOSupport() const override { return false; }
  const CVyGLProfileInfo& GetProfileInfo() const override;
  CVyGLTiledTextureImpl* CreateCompatibilityTiledTexture(int width, int height);

  const QOpenGLContext* GetContext() const { return m_context; }
  const QGLContext* GetLegacyContext() const { return m_legacyContext; }

protected:
  std::shared_ptr<CVyGL> CreateGLAPI() override;

private:
  const QGLContext* m_legacyContext = nullptr;
  const QOpenGLContext* m_context = nullptr;
  mutable CVyGLProfileInfo m_info;
  mutable bool m_infoRead = false;
};
