/*
 * Passes one view's drawing pass on to an inner renderer chosen at construction. The calls go
 * through unchanged except BeginUpdate, which first writes the current transparency setting into a
 * copy of the draw info. A pass runs from BeginUpdate through the drawn objects to EndUpdate, and
 * the destructor closes one left open.
 */
#include "cvygldisplayrenderer.h"

#include "cvyaccessors.h"
#include "cvygldisplaydevice.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

namespace
{
bool transparencyShown()
{
  // Missing services, or a host of another type, count as transparency off.
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host && host->getTRANSPARENCYDISPLAY() == 1;
}
} // namespace

CVyGLDisplayRenderer::CVyGLDisplayRenderer(bool forTrackers, CVyGLDisplayContext* display)
  : CVyGsMetafileContext(forTrackers), m_display(display),
    m_platform(display ? display->GetGLPlatformContext() : nullptr)
{
  if (m_platform)
    m_inner.reset(m_platform->CreateGLRenderer(forTrackers));
  // Fills in when there is no platform or it gave no renderer, so the forwarding methods can use
  // m_inner without a test.
  if (!m_inner)
    m_inner = std::make_unique<CVyGsMetafileContext>(forTrackers);
}

CVyGLDisplayRenderer::~CVyGLDisplayRenderer()
{
  // A pass left open by an exception would leave the function object bound to the renderer.
  if (m_inner && m_inner->IsUpdating())
    m_inner->EndUpdate();
}

void CVyGLDisplayRenderer::AdjustBeforeUpdate(CVyDisplayDeviceBase* device, const CVyViewDrawInfo& info,
                                              CVyViewImpl* view)
{
  m_inner->AdjustBeforeUpdate(device, info, view);
}

void CVyGLDisplayRenderer::BeginUpdate(const CVyViewDrawInfo& info)
{
  CVyViewDrawInfo copy = info;
  copy.m_transparency = transparencyShown();
  m_inner->BeginUpdate(copy);
}

bool CVyGLDisplayRenderer::DrawObjectExt(OdGiDrawable* drawable) { return m_inner->DrawObjectExt(drawable); }

void CVyGLDisplayRenderer::EndUpdate() { m_inner->EndUpdate(); }

void CVyGLDisplayRenderer::ClearBackground(ODCOLORREF color) { m_inner->ClearBackground(color); }

void CVyGLDisplayRenderer::SetClipPath(const QPainterPath& path) { m_inner->SetClipPath(path); }
