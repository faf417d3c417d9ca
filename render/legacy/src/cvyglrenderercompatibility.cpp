/*
 * Draws indexed vertex data from client memory during an update, and outlines triangles by drawing
 * them in line mode. A grouped draw first checks its ranges and collects the indices to draw, then
 * sets arrays and shading, draws, and turns them off again, so a refused draw has set no arrays.
 * The collected indices and moved points live in members that the next call overwrites.
 */
#include "cvyglrenderercompatibility.h"

#include <algorithm>

#include "cvyglimplcompatible.h"
#include "cvyglshadermanagerimpl.h"
#include "cvygsgroupeddata.h"
#include "cvygsnodemodifier.h"
#include "vyglcall.h"

CVyGLRendererCompatibility::CVyGLRendererCompatibility(CVyGLPlatformContextCommon* context, bool flag)
  : CVyGLRenderer(context, flag)
{}

CVyGLRendererCompatibility::~CVyGLRendererCompatibility() = default;

void CVyGLRendererCompatibility::DrawGroupedData(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                                 bool secondIndices, const OdGeExtents3d* extents,
                                                 CVyModifierTransformations* modifiers)
{
  // Outside an update, or without a function object, the base class takes the whole call.
  if (!IsUpdating() || !m_gl) {
    CVyGLRenderer::DrawGroupedData(data, offset, secondIndices, extents, modifiers);
    return;
  }
  if (GetViewDrawInfo().m_noOutput || offset.count == 0)
    return;
  if (extents) {
    GetVyGsMatrixCalculator().UpdateModelToOutputMatrix();
    if (!CheckExtents(*extents))
      return;
  }
  const auto* source = secondIndices ? data.m_secondIndices.get() : data.m_indices.get();
  const size_t size = source ? source->size() : 0;
  const size_t vertices = data.GetVertexCount();
  // Testing first before subtracting keeps size - first from wrapping. With 10 indices, first 8
  // and count 3, 3 > 2 refuses the draw. Missing indices give size 0, so source is never null past
  // this point.
  if (offset.first > size || offset.count > size - offset.first) {
    fault("grouped data: the index range lies beyond its indices");
    ++m_refusedDraws;
    return;
  }
  // Colours and normals are counted per vertex, markers per index position. Markers matter only
  // while a filter is set.
  if ((data.m_colors && data.m_colors->size() < vertices) ||
      (data.m_normals && data.m_normals->size() < vertices) ||
      (!m_markerFilter.empty() && data.m_markers && data.m_markers->size() < offset.first + offset.count)) {
    fault("grouped data: fewer colours, normals or markers than vertices or indices");
    ++m_refusedDraws;
    return;
  }
  m_indices.clear();
  m_indices.reserve(offset.count);
  for (size_t p = offset.first; p < offset.first + offset.count; ++p) {
    if (!m_markerFilter.empty() && data.m_markers &&
        std::find(m_markerFilter.begin(), m_markerFilter.end(), (*data.m_markers)[p]) == m_markerFilter.end())
      continue;
    const uint32_t index = (*source)[p];
    // The driver would read client memory at this index, so one bad index refuses the whole draw
    // before anything is sent.
    if (index >= vertices) {
      fault("grouped data: an index names a vertex the data does not have");
      ++m_refusedDraws;
      return;
    }
    m_indices.push_back(index);
  }
  if (m_indices.empty())
    return;
  if (!data.m_points->empty())
    SaveVisiblePoint(data.m_points->front());

  int kind = data.m_kind;
  // The second indices of triangle data are drawn as separate line segments, which also leaves out
  // normals and smooth shading below.
  if (secondIndices &&
      (kind == CVyIndexedVertexData::kTriangles || kind == CVyIndexedVertexData::kTriangleStrip))
    kind = CVyIndexedVertexData::kLines;
  const bool lines = kind == CVyIndexedVertexData::kLines || kind == CVyIndexedVertexData::kLineStrip;
  CVyGLLightingDisabler lighting(m_gl.get(), lines);
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  if (!UseDrawOrderCorrector() && manager)
    manager->StopDrawOrder();
  // Modifiers that move the data place its points on the processor.
  const OdGePoint3d* points = data.m_points->data();
  if (modifiers && modifiers->IsTransforming()) {
    const OdGeMatrix3d entry = modifiers->GetEntryMatrix();
    // The points are moved in a copy, leaving the shared data unchanged. The copy is a member
    // because the vertex array must stay valid until the draw is done.
    m_placed.assign(points, points + vertices);
    for (OdGePoint3d& p : m_placed)
      p.transformBy(entry);
    points = m_placed.data();
  }
  m_gl->SetVertexArray(points, vertices);
  if (data.m_colors)
    m_gl->SetColorArray(data.m_colors->data(), vertices);
  if (data.m_normals && !lines)
    m_gl->SetNormalArray(data.m_normals->data(), vertices, false);
  m_gl->SetIndexArray(m_indices.data(), m_indices.size(), 0);
  // The faces of a gradient fill blend the colours of their corners.
  const bool smooth = !lines && RestoreTrianglesShadeMode(data.m_colors ? data.m_colors->data() : nullptr);
  // Only data with a zero-length segment needs its vertices drawn again as points.
  const bool noPoints = !data.HasZeroLengthSegments();
  if (kind == CVyIndexedVertexData::kLineStrip) {
    // Index 0 separates strips; each strip is its own draw.
    size_t start = 0;
    // The loop runs one step past the end to draw the last strip. For 1 2 3 0 4 5 it draws 3
    // indices from 0, then 2 from 4. Neighbouring zeros give an empty strip, which is skipped.
    for (size_t i = 0; i <= m_indices.size(); ++i) {
      if (i < m_indices.size() && m_indices[i] != 0)
        continue;
      if (i > start)
        DrawElements(kind, static_cast<int>(i - start), m_indices.data(), static_cast<int>(start), noPoints);
      start = i + 1;
    }
  } else {
    DrawElements(kind, static_cast<int>(m_indices.size()), m_indices.data(), 0, noPoints);
  }
  if (smooth)
    m_gl->SetFlatShadeMode();
  // The arrays refer to memory that the next call overwrites or the caller may free, so they must
  // not stay enabled.
  m_gl->DisableArrays();
  ++m_clientDraws;
}

void CVyGLRendererCompatibility::DrawTriangleBoundaries(GLenum, size_t count, const uint32_t* indices,
                                                        size_t offset, size_t, bool useProgram)
{
  auto* gl = dynamic_cast<CVyGLImplCommonCompatible*>(m_gl.get());
  if (!gl)
    return;
  CVyGLShaderManager* manager = gl->GetShaderManager();
  // Read once, so that enabling and disabling the line offset stay paired.
  const bool offsetOn = gl->Traits().m_polygonOffsetOn;
  // The restoring end runs also when the draw throws.
  struct Restore
  {
    CVyGLImplCommonCompatible* gl;
    CVyGLShaderManager* manager;
    CVyGLRendererCompatibility* renderer;
    bool useProgram;
    bool offsetOn;
    ~Restore()
    {
      if (useProgram) {
        if (manager)
          manager->DropToDefault(renderer);
        return;
      }
      if (offsetOn)
        gl->Disable(GL_POLYGON_OFFSET_LINE);
      // Polygon mode is context state: left at GL_LINE, later faces would come out as outlines.
      VY_GL(gl->GetQOpenGLFunctions1_4()->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL));
    }
  } restore{gl, manager, this, useProgram, offsetOn};
  if (useProgram) {
    if (manager)
      manager->StartProgram(gl, manager->GetAutoNormalThinTriangleFixProgram(gl));
    return;
  }
  // Polygons drawn in line mode ignore the fill offset and need their own switch to be shifted in
  // depth.
  if (offsetOn)
    gl->Enable(GL_POLYGON_OFFSET_LINE);
  VY_GL(gl->GetQOpenGLFunctions1_4()->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE));
  // Indices that do not complete a triangle are dropped: a count of 8 draws 6.
  gl->DrawElements(GL_TRIANGLES, count - count % 3, indices, offset);
}
