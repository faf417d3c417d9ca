// Points and boxes through the primitive aggregators.
#include <array>

#include "cvyglimplcommon.h"
#include "cvyglrenderer.h"

namespace
{
constexpr int kHighlightBits = 0x4 | 0x8;
} // namespace

double CVyGLRenderer::outputDrawOrderDepth(double z) const
{
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  if (info.m_backClip > z)
    return -0.001;
  if (info.m_frontClip < z)
    return 1.001;
  return DrawOrderDepth(m_defaultDrawOrder);
}

void CVyGLRenderer::DrawPoint(const OdGePoint3d& point, uint32_t color, bool outputSpace)
{
  if (GetViewDrawInfo().m_noOutput || !m_gl || !GetVyGsTraitsCalculator().IsVisible() || !m_aggPoints)
    return;
  SaveVisiblePoint(point);
  OdGePoint3d p = point;
  if (!outputSpace)
    p.transformBy(GetModelToGLOutput());
  if (UseDrawOrderCorrector())
    p.z = outputDrawOrderDepth(p.z);
  const float width = m_gl->Traits().m_lineWidth;
  if (width < 2.0f) {
    m_aggPoints->PushPoint(p, color, false);
    return;
  }
  const bool highlighted = (GetVyViewGate().GetHighlightState() & kHighlightBits) != 0;
  m_aggCircles->PushCircle(p, color, highlighted && m_gl->GetHighlightType() == 2 ? 0.1f : width, false);
}

void CVyGLRenderer::DrawBox(const OdGeExtents3d& extents, uint32_t color, bool outputSpace)
{
  if (GetViewDrawInfo().m_noOutput || !m_gl || !GetVyGsTraitsCalculator().IsVisible() || !m_aggBoxes ||
      !extents.isValidExtents())
    return;
  // Clipped geometry is the framework's to draw.
  if (GetVyGsMatrixCalculator().IsODAClipped()) {
    CVyGsMetafileContext::DrawBox(extents);
    return;
  }
  SaveVisiblePoint(extents.minPoint());
  m_gl->SetColor(color);
  const OdGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  std::array<OdGePoint3d, 4> corners = {OdGePoint3d(lo.x, lo.y, lo.z), OdGePoint3d(lo.x, hi.y, lo.z),
                                        OdGePoint3d(hi.x, hi.y, hi.z), OdGePoint3d(hi.x, lo.y, hi.z)};
  const OdGeMatrix3d toOutput = outputSpace ? OdGeMatrix3d() : GetModelToGLOutput();
  for (OdGePoint3d& c : corners) {
    c.transformBy(toOutput);
    if (UseDrawOrderCorrector())
      c.z = outputDrawOrderDepth(c.z);
  }
  if (m_gl->Traits().m_lineWidth < 2.0f) {
    m_aggBoxes->PushBox(corners.data(), color);
    return;
  }
  // A wide box is one dot at its centre.
  const OdGePoint3d middle = corners[0] + (corners[2] - corners[0]) * 0.5;
  m_aggCircles->PushCircle(middle, color, m_gl->Traits().m_lineWidth, false);
}
