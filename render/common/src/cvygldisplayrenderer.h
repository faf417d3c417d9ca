#pragma once

#include <memory>

#include "cvygsmetafilecontext.h"
#include "glcommon_export.h"

class CVyGLDisplayContext;
class CVyGLPlatformContextCommon;

// The draw context the OpenGL display device hands out for one view: it owns the renderer of
// the view's platform context and passes the pass to it. Without a platform context it owns a
// plain metafile context, which draws nothing.
class GLCOMMON_EXPORT CVyGLDisplayRenderer : public CVyGsMetafileContext
{
public:
  CVyGLDisplayRenderer(bool forTrackers, CVyGLDisplayContext* display);
  ~CVyGLDisplayRenderer() override;

  CVyGsMetafileContext* GetInnerRenderer() const { return m_inner.get(); }
  CVyGLPlatformContextCommon* GetGLPlatformContext() const { return m_platform; }

  void AdjustBeforeUpdate(CVyDisplayDeviceBase* device, const CVyViewDrawInfo& info,
                          CVyViewImpl* view) override;
  void BeginUpdate(const CVyViewDrawInfo& info) override;
  bool DrawObjectExt(OdGiDrawable* drawable) override;
  void EndUpdate() override;
  void ClearBackground(ODCOLORREF color) override;
  void SetClipPath(const QPainterPath& path) override;

private:
  std::unique_ptr<CVyGsMetafileContext> m_inner;
  CVyGLDisplayContext* m_display;
  CVyGLPlatformContextCommon* m_platform;
};
