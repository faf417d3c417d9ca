// Indexed triangles on the GPU or the processor path, the fixes that keep thin triangles
// visible, and the vertex transformations done on the processor.
#include <algorithm>
#include <cmath>

#include "Gi/GiWorldDraw.h"
#include "cvyglimplcommon.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "cvygsnodemodifier.h"

namespace
{
// Puts a flag back at the end of the scope, whichever return is taken. The brace initialisation
// names the flag twice: once bound as the reference, once copied as the saved value.
struct FlagRestorer
{
  bool& flag;
  bool saved;
  ~FlagRestorer() { flag = saved; }
};

// Aggregators keep collecting while triangles of one call are drawn.
class FlushDisabler
{
public:
  explicit FlushDisabler(CVyGLCommonRenderer* renderer) : m_renderer(renderer)
  {
    m_renderer->FlushEnabled(false);
  }
  ~FlushDisabler()
  {
    // Enabled first, so that the flush call runs with flushing allowed. The value set is true and
    // not an earlier one, so a nested instance would end the hold of the outer one.
    m_renderer->FlushEnabled(true);
    m_renderer->FlushAggregatorsIfNeed();
  }
  FlushDisabler(const FlushDisabler&) = delete;
  FlushDisabler& operator=(const FlushDisabler&) = delete;

private:
  CVyGLCommonRenderer* m_renderer;
};

// The aliasing constructor over an empty owner gives a pointer that is not null yet counts and
// frees nothing. It points at the vector object and not at its elements, so a reallocation does
// not leave it dangling.
template <typename T>
std::shared_ptr<const std::vector<T>> borrowed(const std::vector<T>& v)
{
  // The renderer keeps the array; the data only names it until the next preparation.
  return std::shared_ptr<const std::vector<T>>(std::shared_ptr<void>(), &v);
}

// Uses the upper-left 3 x 3, so a translation does not move the vector. The length is not
// restored: under the inverse transpose of a scale by 2, a unit normal comes out 0.5 long.
OdGeVector3d linear(const OdGeMatrix3d& m, const OdGeVector3d& v)
{
  return OdGeVector3d(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                      m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                      m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}
} // namespace

// ---------------------------------------------------------------- transformations

OdGeMatrix3d CVyGLRenderer::GetEntryMatrix(const CVyModifierTransformations& modifiers, size_t i)
{
  const CVyGsNodeModifier* entry = modifiers.m_modifiers.at(i);
  // Matrices act from right to left: inner, then the entry's transform, then outer. A null entry
  // still gets outer and inner.
  return entry ? modifiers.m_outer * entry->GetTransform() * modifiers.m_inner
               : modifiers.m_outer * modifiers.m_inner;
}

OdGeMatrix3d CVyGLRenderer::GetSoftwareTransform(const CVyModifierTransformations* modifiers, size_t i,
                                                 bool projected)
{
  OdGeMatrix3d m = GetModelToGLOutput();
  if (modifiers && i < modifiers->m_modifiers.size())
    m = m * GetEntryMatrix(*modifiers, i);
  if (projected) {
    // The depth matrix goes in here for projected output only, ahead of the projection. Code that
    // asks for unprojected output adds it afterwards, so taking it out of this branch would apply
    // it twice there.
    if (m_depthSplit)
      m = m_depthMatrix * m;
    m = m_projection * m;
  }
  return m;
}

OdGeMatrix3d CVyGLRenderer::GetModelToOutputTransform(const OdGeMatrix3d* matrix, OdGeMatrix3d* normalMatrix)
{
  OdGeMatrix3d r = matrix ? *matrix : GetModelToGLOutput();
  // Taken before the depth matrix is multiplied in, so the depth split shifts points without
  // bending normals. The inverse transpose keeps normals perpendicular to their faces under uneven
  // scaling.
  if (normalMatrix)
    *normalMatrix = r.inverse().transpose();
  if (m_depthSplit)
    r = m_depthMatrix * r;
  return r;
}

// The two pointers are in-out: after a transformation they name m_transformedPoints and
// m_transformedNormals, valid until the next call. With no points or an identity matrix they stay
// on the caller's arrays. The input must not lie in those buffers, since they are emptied first.
void CVyGLRenderer::TransformGeometry(const OdGePoint3d*& points, size_t count, const OdGeVector3d*& normals,
                                      size_t normalCount, const OdGeMatrix3d* matrix)
{
  m_transformedPoints.clear();
  m_transformedNormals.clear();
  if (count == 0 || !points)
    return;
  OdGeMatrix3d n;
  const OdGeMatrix3d m = GetModelToOutputTransform(matrix, &n);
  // Set ahead of the identity return, so an object that is not moved does not inherit the front
  // face of a mirrored one drawn before it.
  if (m_gl)
    m_gl->FrontFaceByDeterminant(m.det());
  if (m.isEqualTo(OdGeMatrix3d::kIdentity))
    return;
  m_transformedPoints.assign(points, points + count);
  for (OdGePoint3d& p : m_transformedPoints)
    p.transformBy(m);
  points = m_transformedPoints.data();
  if (normals && normalCount > 0) {
    m_transformedNormals.reserve(normalCount);
    for (size_t k = 0; k < normalCount; ++k)
      m_transformedNormals.push_back(linear(n, normals[k]));
    normals = m_transformedNormals.data();
  }
}

void CVyGLRenderer::ApplyModelToOutputTransform(const OdGePoint3d*& points, size_t count,
                                                const OdGeVector3d*& normals, size_t normalCount,
                                                const CVyModifierTransformations* modifiers, size_t i)
{
  const OdGeMatrix3d m = GetSoftwareTransform(modifiers, i, false);
  // The matrix m lacks the depth matrix, which TransformGeometry adds. A depth split therefore
  // takes the processor way even when m_hardware is set.
  if (m_hardware && !m_depthSplit) {
    if (m.isEqualTo(OdGeMatrix3d::kIdentity)) {
      m_gl->SetModelViewMatrix(nullptr);
    } else {
      // The matrix is indexed row first, while GL reads column by column. A shift of 5 along x
      // sits in m[0][3] and becomes element 12 of the array handed over.
      const OdGeMatrix3d t = m.transpose();
      m_gl->SetModelViewMatrix(&t[0][0]);
    }
    return;
  }
  TransformGeometry(points, count, normals, normalCount, &m);
  // The points already carry the placement, and a matrix left from an earlier draw would place
  // them a second time.
  m_gl->SetModelViewMatrix(nullptr);
}

// A true result makes the caller skip the draw. Missing or invalid extents give false, so an
// object of unknown size is drawn.
bool CVyGLRenderer::CheckSmallObjects(const OdGeExtents3d* extents, const OdGeMatrix3d* matrix)
{
  if (!extents || !extents->isValidExtents())
    return false;
  GetVyGsMatrixCalculator().UpdateModelToOutputMatrix();
  if (!matrix)
    return CVyGsMetafileContext::CheckSmallObjects(*extents);
  OdGeExtents3d placed = *extents;
  placed.transformBy(*matrix);
  return CVyGsMetafileContext::CheckSmallObjects(placed);
}

// Turns lines or a strip into separate segments, each with two points of its own, placed on the
// processor. The result borrows the m_segment arrays and m_softwareIndices, so it holds good until
// the next call refills them.
CVyIndexedVertexData CVyGLRenderer::PrepareVertexDataSoftware(const CVyIndexedVertexData& data,
                                                              bool projected,
                                                              const CVyModifierTransformations* modifiers,
                                                              size_t i)
{
  const bool strip = data.GetKind() == CVyIndexedVertexData::kLineStrip;
  // A strip repeats its inner vertices: 4 indices make 3 segments with 6 points, within the 8
  // reserved.
  const size_t n = data.GetIndexCount() * (strip ? 2 : 1);
  m_segmentPoints.clear();
  m_softwareIndices.clear();
  m_segmentPoints.reserve(n);
  m_softwareIndices.reserve(n);
  OdGeMatrix3d m = GetSoftwareTransform(modifiers, i, projected);
  // With projected set, the depth matrix is already inside m; this covers the other case, so both
  // have it once.
  if (!projected && m_depthSplit)
    m = m_depthMatrix * m;
  const OdGeMatrix3d normalMatrix = m.inverse().transpose();
  const OdGeVector3d* normals = data.HasOneNormal() ? nullptr : data.GetNormals();
  if (normals) {
    m_segmentNormals.clear();
    m_segmentNormals.reserve(n);
  }
  const OdUInt32* colors = data.GetColors();
  m_segmentColors.clear();
  if (colors)
    m_segmentColors.reserve(n);
  const bool correct = UseDrawOrderCorrector() && !projected;
  const float* orders =
    correct ? shiftedOrders(data.GetDrawOrders(), data.GetVertexCount(), modifiers) : nullptr;
  const OdGePoint3d* points = data.GetPoints();
  for (CVyIndexedVertexData::ReadIterator it(data); !it.Done(); ++it) {
    // Read before the two points are pushed: the third segment gets base 4 and the indices 4 and
    // 5.
    const auto base = static_cast<OdUInt32>(m_segmentPoints.size());
    for (int e = 0; e < 2; ++e) {
      const OdUInt32 v = it.GetIndex(e);
      OdGePoint3d p = m * points[v];
      if (correct) {
        // Without an order array the renderer's default order stands in. The correction works on
        // the point after its transformation.
        const float order = orders ? orders[v] : static_cast<float>(m_defaultDrawOrder);
        CorrectDrawOrderInPlace(1, &p, &order);
      }
      m_segmentPoints.push_back(p);
      if (normals)
        m_segmentNormals.push_back(linear(normalMatrix, normals[v]));
      if (colors)
        m_segmentColors.push_back(colors[v]);
    }
    m_softwareIndices.push_back(base);
    m_softwareIndices.push_back(base + 1);
  }
  // The per-vertex and per-index arrays of the input no longer match the segments: only what
  // was rebuilt goes with them.
  CVyIndexedVertexData result(CVyIndexedVertexData::kLines);
  result.SetPoints(borrowed(m_segmentPoints));
  if (normals)
    result.SetNormals(borrowed(m_segmentNormals));
  else if (data.HasOneNormal())
    result.SetOneNormal(linear(normalMatrix, data.GetOneNormal()));
  if (colors)
    result.SetColors(borrowed(m_segmentColors));
  result.SetIndices(borrowed(m_softwareIndices));
  return result;
}

// ---------------------------------------------------------------- triangles

bool CVyGLRenderer::IsPlayTrianglesByOne(const uint32_t* colors, const OdGeVector3d* normals) const
{
  // Depends on the order of the render mode values, as the modes after kHiddenLine qualify. With
  // neither normals nor colours given, a normal has to be made for each triangle.
  return !normals && !colors && GetViewDrawInfo().m_renderMode > kHiddenLine;
}

// True means that this call switched flat to smooth, and the caller then goes back to flat after
// drawing. If smooth was already on, the result is false and the mode is left alone.
bool CVyGLRenderer::RestoreTrianglesShadeMode(const uint32_t* colors)
{
  if (!colors || !m_gl || m_gl->IsSmoothShading() ||
      !(GetVyGsTraitsCalculator().GetDrawFlags() & OdGiSubEntityTraits::kDrawGradientFill))
    return false;
  m_gl->SetSmoothShadeMode();
  return true;
}

bool CVyGLRenderer::IsThinTriangleFixRequired() const
{
  // The top byte is the opacity, so the test passes for 255 alone: 0xFF102030 passes, 0x80102030
  // does not.
  return !m_imageDrawing && GetCurrentColor() >= 0xFF000000u;
}

bool CVyGLRenderer::IsDegeneratedTriangleFixRequired() const
{
  // Outside image drawing exactly one of the two tests holds; during image drawing neither does.
  return !m_imageDrawing && GetCurrentColor() < 0xFF000000u;
}

void CVyGLRenderer::DrawTriangleBoundaries(unsigned, size_t, const uint32_t*, size_t, size_t) {}

void CVyGLRenderer::DrawTriangleFixes(const OdGeExtents3d* extents, unsigned mode, size_t count,
                                      const uint32_t* indices, size_t first, size_t baseVertex)
{
  if (IsThinTriangleFixRequired()) {
    DrawTriangleBoundaries(mode, count, indices, first, baseVertex);
    return;
  }
  // Written as a negated comparison so that a NaN pixel size is turned away along with zero, which
  // the divisions below could not take.
  if (!m_degeneratedTrianglesFix || !extents || !extents->isValidExtents() || !(m_pixelSize > 0.0))
    return;
  GetVyGsMatrixCalculator().UpdateModelToEyeMatrix();
  const OdGeMatrix3d& toEye = GetVyGsMatrixCalculator().GetModelToEyeMatrix();
  const OdGePoint3d a = toEye * extents->minPoint();
  const OdGePoint3d b = toEye * extents->maxPoint();
  // One narrow direction is enough: with a pixel size of 0.5, a box 0.3 wide and 40 high measures
  // 0.6 by 80 pixels, and its boundaries are drawn.
  if (std::fabs(b.x - a.x) / m_pixelSize < 1.0 || std::fabs(b.y - a.y) / m_pixelSize < 1.0)
    DrawTriangleBoundaries(mode, count, indices, first, baseVertex);
}

void CVyGLRenderer::HighLightTriangles(size_t count, const uint32_t* indices, size_t first)
{
  // A second pass only for what is shown highlighted.
  if (!m_gl || !(IsHighlighted() || IsNegativeHighlighted() || IsTrackHighlighted()))
    return;
  if (!DrawSecondTimeForHighlight(CVyIndexedVertexData::kTriangles) || !m_gl->IsTriangleHighlightAllowed())
    return;
  // Lives until the function returns, so its state covers the draw below. The pass reuses the
  // arrays of the first one and must come before DisableArrays.
  CVyGLImplCommon::CVyGLHighlighter highlighter(m_gl.get(), eDrawTriangles);
  m_gl->DrawElements(GL_TRIANGLES, count, indices, first);
}

void CVyGLRenderer::drawTrianglesByOne(size_t count, const uint32_t* indices, const OdGePoint3d* points)
{
  // One or two leftover indices are ignored: a count of 7 draws the triangles at 0 and 3.
  // Comparing t + 2 avoids the unsigned wrap that count - 2 would have for short lists.
  for (size_t t = 0; t + 2 < count; t += 3) {
    const OdGePoint3d& p0 = points[indices[t]];
    // The winding decides the side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and swapping the last
    // two gives (0,0,-1).
    OdGeVector3d normal = (points[indices[t + 1]] - p0).crossProduct(points[indices[t + 2]] - p0);
    if (!normal.isZeroLength())
      normal.normalize();
    else
      normal = OdGeVector3d(); // degenerate: no direction
    m_gl->SetNormalArray(&normal, 1, true);
    m_gl->DrawElements(GL_TRIANGLES, 3, indices, t);
  }
}

// The data is taken by value because its kind, indices, markers and restart index may be rewritten
// below. After that, the older path sets up and draws everything per entry, while the shader path
// sets the attributes once and changes the placement per entry.
void CVyGLRenderer::DrawTrianglesIndexed(CVyIndexedVertexData vd, const OdGeExtents3d* extents,
                                         CVyModifierTransformations* modifiers)
{
  if (!IsUpdating()) {
    fault("triangles drawn outside a pass");
    return;
  }
  if (GetViewDrawInfo().m_noOutput || !m_gl)
    return;
  if (!checkData(vd) || vd.GetIndexCount() == 0)
    return;
  // Must precede the update below, which may change m_hardware for this call; the old value
  // returns on each exit.
  FlagRestorer restore{m_hardware, m_hardware};
  UpdateUseHardwareTransformations(extents, false);
  if (vd.GetVertexCount() > 0)
    SaveVisiblePoint(vd.GetPoints()[0]);
  // One list of whole triangles: the marker filter and the strips' restarts applied.
  const bool filter = vd.HasSelectionMarkers() && !m_markerFilter.empty();
  if (filter || vd.GetKind() == CVyIndexedVertexData::kTriangleStrip || vd.HasRestartIndex()) {
    m_filteredIndices.clear();
    // A strip of 5 indices holds up to 3 triangles, which is 9 indices as a list; 15 are reserved.
    m_filteredIndices.reserve(vd.GetIndexCount() *
                              (vd.GetKind() == CVyIndexedVertexData::kTriangleStrip ? 3 : 1));
    for (CVyIndexedVertexData::ReadIterator it(vd); !it.Done(); ++it) {
      // The filter lists the markers to keep, so a triangle whose marker is not found is dropped.
      if (filter &&
          std::find(m_markerFilter.begin(), m_markerFilter.end(), it.GetMarker(0)) == m_markerFilter.end())
        continue;
      for (int e = 0; e < 3; ++e)
        m_filteredIndices.push_back(it.GetIndex(e));
    }
    vd.SetKind(CVyIndexedVertexData::kTriangles);
    vd.ClearRestartIndex();
    vd.SetSelectionMarkers(nullptr);
    vd.SetIndices(borrowed(m_filteredIndices));
    // Leaves before BeginFaces, so the BeginFaces and EndFaces calls stay paired.
    if (m_filteredIndices.empty())
      return;
  }
  BeginFaces();
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  const bool older = !m_hardware || !m_context || !m_context->IsGLSLSupported() ||
                     (manager && manager->IsVertexShaderBlocked());
  const bool hasEntries = modifiers && !modifiers->m_modifiers.empty();
  if (older) {
    if (!hasEntries) {
      if (!CheckSmallObjects(extents, nullptr))
        DrawTrianglesIndexedOld(vd, extents, nullptr, 0);
    } else {
      for (size_t i = 0; i < modifiers->m_modifiers.size(); ++i) {
        const CVyGsNodeModifier* entry = modifiers->m_modifiers[i];
        if (!entry)
          continue;
        const OdGeMatrix3d m = GetEntryMatrix(*modifiers, i);
        if (CheckSmallObjects(extents, &m))
          continue;
        DrawTrianglesIndexedOld(vd, extents, entry->IsTransforming() ? modifiers : nullptr, i);
      }
    }
    EndFaces();
    return;
  }
  // The attributes go once; each entry only places them again.
  const OdGeVector3d* normals = vd.HasOneNormal() ? &vd.GetOneNormal() : vd.GetNormals();
  const bool byOne = IsPlayTrianglesByOne(vd.GetColors(), normals);
  const bool smooth = RestoreTrianglesShadeMode(vd.GetColors());
  {
    // The block ends before EndFaces, so the held-back flush runs once the arrays are disabled and
    // while the faces are still open.
    FlushDisabler noFlush(this);
    SetAttributesForTriangles(vd, vd.GetPoints(), normals);
    const size_t count = vd.GetIndexCount();
    const uint32_t* indices = vd.GetIndices();
    // StartAutoNormalShader stands last, so it runs only when the other conditions hold. A true
    // result is paired with DropToDefault after the loop.
    const bool autoNormals =
      byOne && m_context->IsGeometryShaderSupported() && manager && manager->StartAutoNormalShader(this);
    const size_t entries = hasEntries ? modifiers->m_modifiers.size() : 1;
    for (size_t i = 0; i < entries; ++i) {
      if (hasEntries && !modifiers->m_modifiers[i])
        continue;
      OdGeMatrix3d m;
      if (hasEntries)
        m = GetEntryMatrix(*modifiers, i);
      if (CheckSmallObjects(extents, hasEntries ? &m : nullptr))
        continue;
      // Starts again from the untouched points, because the call below may repoint this at a
      // transformed copy; carried over, the entries' placements would pile up.
      const OdGePoint3d* points = vd.GetPoints();
      const OdGeVector3d* none = nullptr;
      ApplyModelToOutputTransform(points, vd.GetVertexCount(), none, 0, hasEntries ? modifiers : nullptr, i);
      if (points != vd.GetPoints())
        m_gl->SetVertexArray(points, vd.GetVertexCount());
      if (autoNormals) {
        m_gl->DrawElements(GL_TRIANGLES, count, indices, 0);
      } else if (byOne) {
        drawTrianglesByOne(count, indices, points);
      } else {
        m_gl->DrawElements(GL_TRIANGLES, count, indices, 0);
        DrawTriangleFixes(extents, GL_TRIANGLES, count, indices, 0, 0);
      }
      HighLightTriangles(count, indices, 0);
    }
    if (autoNormals)
      manager->DropToDefault(this);
    if (smooth)
      m_gl->SetFlatShadeMode();
    m_gl->DisableArrays();
  }
  EndFaces();
}

void CVyGLRenderer::SetAttributesForTriangles(const CVyIndexedVertexData& vd, const OdGePoint3d* points,
                                              const OdGeVector3d* normals)
{
  const size_t count = vd.GetVertexCount();
  m_gl->SetVertexArray(points, count);
  if (normals)
    m_gl->SetNormalArray(normals, vd.HasOneNormal() ? 1 : count, vd.HasOneNormal());
  if (const OdUInt32* colors = vd.GetColors()) {
    const bool highlighted = IsHighlighted() || IsNegativeHighlighted() || IsTrackHighlighted();
    if (!highlighted || m_gl->GetHighlightType() == 0) {
      // Transparency comes from the blend constant of the traits, not from the vertices.
      m_vertexColors.resize(count);
      // The opacity byte is forced to 255: 0x80FF0000 is sent as 0xFFFF0000. The copy sits in a
      // member, so it still exists when the caller draws.
      for (size_t k = 0; k < count; ++k)
        m_vertexColors[k] = colors[k] | 0xFF000000u;
      m_gl->SetColorArray(m_vertexColors.data(), count);
    }
  }
  if (vd.GetDrawOrders() && UseDrawOrderCorrector())
    m_gl->SetDrawOrderArray(vd.GetDrawOrders(), count);
  m_gl->SetIndexArray(vd.GetIndices(), vd.GetIndexCount(), 0);
}

// Same draw as the shader path, but with the whole setup repeated for one entry, since normals may
// have to be transformed too.
void CVyGLRenderer::DrawTrianglesIndexedOld(CVyIndexedVertexData vd, const OdGeExtents3d* extents,
                                            CVyModifierTransformations* modifiers, size_t i)
{
  const OdGePoint3d* points = vd.GetPoints();
  const OdGeVector3d* normals = vd.HasOneNormal() ? &vd.GetOneNormal() : vd.GetNormals();
  const size_t normalCount = normals ? (vd.HasOneNormal() ? 1 : vd.GetVertexCount()) : 0;
  // Comes before the attributes are set, as points and normals may name the transformed copies
  // afterwards.
  ApplyModelToOutputTransform(points, vd.GetVertexCount(), normals, normalCount, modifiers, i);
  const bool byOne = IsPlayTrianglesByOne(vd.GetColors(), normals);
  const bool smooth = RestoreTrianglesShadeMode(vd.GetColors());
  SetAttributesForTriangles(vd, points, normals);
  const size_t count = vd.GetIndexCount();
  const uint32_t* indices = vd.GetIndices();
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  if (byOne) {
    if (m_context && m_context->IsGeometryShaderSupported() && manager &&
        manager->StartAutoNormalShader(this)) {
      m_gl->DrawElements(GL_TRIANGLES, count, indices, 0);
      manager->DropToDefault(this);
    } else {
      drawTrianglesByOne(count, indices, points);
    }
  } else {
    m_gl->DrawElements(GL_TRIANGLES, count, indices, 0);
    DrawTriangleFixes(extents, GL_TRIANGLES, count, indices, 0, 0);
  }
  HighLightTriangles(count, indices, 0);
  if (smooth)
    m_gl->SetFlatShadeMode();
  m_gl->DisableArrays();
}
