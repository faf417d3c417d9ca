// Circles and circular arcs drawn from shared unit circles placed by one matrix, instead of
// being tessellated per call.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "cvyglimplcommon.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "cvygsnodemodifier.h"
#include "cvyglvbodatastorage.h"
#include "vyglcommonstuff.h"
#include "OdError.h"
#include "OdaDefs.h"

namespace
{
// Draws circles and arcs by turning, scaling and moving one of five precomputed unit circles. The
// short entry points turn the radius into a size in pixels, which picks the circle. The overloads
// taking that size filter the call, settle the hardware decision and push a model-view matrix,
// then pass points and index pairs to the lowest DrawCachedCircle, which draws them from vertex
// arrays or sends them down the line path. An arc becomes runs of whole cached segments plus short
// end pieces, which go to the lines aggregator in output coordinates.
constexpr double kTwoPi = 6.283185307179586476925286766559;
// The counts ascend, and the limits written into GetCachedCircle are the first four of them, so
// the two have to change together.
constexpr int kNeedPoints[5] = {16, 32, 64, 128, 256};

// Point k lies at (sin t, cos t), so the circle starts at (0, 1) and runs clockwise towards (1,
// 0). PushCachedArc uses the same formula, which makes its end pieces meet the cached vertices.
CVyGLRenderer::CachedCircle makeCircle(int n, int cacheId)
{
  CVyGLRenderer::CachedCircle c;
  c.cacheId = cacheId;
  c.points.reserve(static_cast<size_t>(n));
  c.indices.reserve(2 * static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const double t = kTwoPi * k / n;
    c.points.emplace_back(std::sin(t), std::cos(t), 0.0);
    c.indices.push_back(static_cast<uint32_t>(k));
    // The remainder closes the ring: with 16 points the last pair is (15, 0). Segment k starts at
    // index 2k, so an arc can draw a run of segments by offsetting the index pointer.
    c.indices.push_back(static_cast<uint32_t>((k + 1) % n));
  }
  return c;
}

// Built on first use and then kept, so the addresses of the point arrays stay fixed;
// DrawCachedCircle compares such an address to recognise a shared circle.
const std::array<CVyGLRenderer::CachedCircle, 5>& cachedCircles()
{
  // Each circle's id is its first vertex in the static circle buffer (n + 1 vertices each).
  static const std::array<CVyGLRenderer::CachedCircle, 5> circles = [] {
    std::array<CVyGLRenderer::CachedCircle, 5> c;
    int start = 0;
    for (size_t i = 0; i < c.size(); ++i) {
      c[i] = makeCircle(kNeedPoints[i], start);
      start += kNeedPoints[i] + 1;
    }
    return c;
  }();
  return circles;
}

// M = T(centre) x S(radius) x plane-to-world of the normal.
OdGeMatrix3d placement(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
  OdGeMatrix3d plane;
  // A zero normal defines no plane, so the Z axis stands in. DrawCachedArc makes the same choice,
  // or its start angle would be measured in another plane.
  plane.setToPlaneToWorld(normal.isZeroLength() ? OdGeVector3d::kZAxis : normal);
  return OdGeMatrix3d::translation(center - OdGePoint3d::kOrigin) * OdGeMatrix3d::scaling(radius) * plane;
}

OdGeExtents3d circleExtents(const OdGePoint3d& center, double radius)
{
  const OdGeVector3d r(radius, radius, radius);
  return OdGeExtents3d(center - r, center + r);
}

// The renderer's hardware decision is the caller's again on the way out.
struct HardwareFlagKeeper
{
  bool& flag;
  bool saved;
  explicit HardwareFlagKeeper(bool& f) : flag(f), saved(f) {}
  ~HardwareFlagKeeper() { flag = saved; }
};

// The model-view matrix pushed for a placement, popped however the drawing ends.
struct ModelViewPush
{
  explicit ModelViewPush(CVyGLImplCommon* gl) : gl(gl) { gl->PushModelViewMatrix(); }
  ~ModelViewPush() { gl->PopModelViewMatrix(); }
  ModelViewPush(const ModelViewPush&) = delete;
  ModelViewPush& operator=(const ModelViewPush&) = delete;
  CVyGLImplCommon* gl;
};

bool usable(double radius) { return radius > 0.0 && std::isfinite(radius); }
} // namespace

// The limits are the point counts themselves, so a count passed in returns the circle with that
// many points: 64 gives c[2]. Values in between round up, as 65 gives c[3].
const CVyGLRenderer::CachedCircle& CVyGLRenderer::GetCachedCircle(int d)
{
  const auto& c = cachedCircles();
  if (d > 128)
    return c[4];
  if (d > 64)
    return c[3];
  if (d > 32)
    return c[2];
  if (d > 16)
    return c[1];
  return c[0];
}

// Takes a size in pixels rather than a point count: 50 gives 16 points, 51 gives 32 and 701 gives
// 256. The count returned is what GetCachedCircle expects.
void CVyGLRenderer::GetCachedNumPoints(int s, int& count, int& cacheId) const
{
  cacheId = 0;
  int i = 4;
  if (s <= 50)
    i = 0;
  else if (s <= 170)
    i = 1;
  else if (s <= 350)
    i = 2;
  else if (s <= 700)
    i = 3;
  count = kNeedPoints[i];
  cacheId = cachedCircles()[static_cast<size_t>(i)].cacheId;
}

namespace
{
// The circle's diameter in pixels of the pass.
int pixelsAcross(CVyGLRenderer& r, double radius)
{
  const OdGeVector3d across = r.GetModelToGLOutput() * OdGeVector3d(2.0 * radius, 0.0, 0.0);
  const double pixels = across.length() / std::max(r.m_pixelSize, 1e-300);
  // The cap keeps the cast within the range of int; a NaN fails the comparison and gets the cap
  // too.
  return pixels < 1e9 ? static_cast<int>(pixels) : 1000000000;
}
} // namespace

void CVyGLRenderer::DrawCachedCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
  // These cases go to the base class here, because the longer overload returns without drawing
  // when it meets them.
  if (!usable(radius) || !m_gl) {
    CVyGsMetafileContext::DrawCachedCircle(center, radius, normal);
    return;
  }
  DrawCachedCircle(center, radius, normal, pixelsAcross(*this, radius), 0, false);
}

void CVyGLRenderer::DrawCachedArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                  const OdGeVector3d& startVector, double sweep)
{
  if (!usable(radius) || !m_gl) {
    CVyGsMetafileContext::DrawCachedArc(center, radius, normal, startVector, sweep);
    return;
  }
  DrawCachedArc(center, radius, normal, startVector, sweep, pixelsAcross(*this, radius), 0, false);
}

void CVyGLRenderer::DrawCachedCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                     int s, OdGsMarker marker, bool outputSpace)
{
  if (!m_gl || GetViewDrawInfo().m_noOutput || !usable(radius) || !passesFilter(marker))
    return;
  const OdGeMatrix3d m = placement(center, radius, normal);
  int count = 0, id = 0;
  GetCachedNumPoints(s, count, id);
  const CachedCircle& circle = GetCachedCircle(count);
  SaveVisiblePoint(center);
  // Declared ahead of the update, which may change m_hardware for this circle. The guards end in
  // reverse order: matrix first, then lighting, then this flag.
  HardwareFlagKeeper keep(m_hardware);
  const OdGeExtents3d extents = circleExtents(center, radius);
  UpdateUseHardwareTransformations(&extents, outputSpace);
  CVyGLLightingDisabler lighting(m_gl.get());
  const ModelViewPush pushed(m_gl.get());
  DrawCachedCircle(circle.points.data(), static_cast<int>(circle.points.size()),
                   static_cast<int>(circle.indices.size()), circle.indices.data(), m, circle.cacheId,
                   outputSpace, true);
}

// Draws m indices as separate segments: a whole circle, or the run PushCachedArc selects. With
// setMatrix false, the matrix set by an earlier call under the same push stays in use. The
// processor path carries the placement in a modifier and does not look at the flag.
void CVyGLRenderer::DrawCachedCircle(const OdGePoint3d* points, int n, int m, const uint32_t* indices,
                                     const OdGeMatrix3d& matrix, int cacheId, bool outputSpace,
                                     bool setMatrix)
{
  if (!m_gl)
    return;
  // Arrays that cannot hold what the counts claim are refused before anything reads them.
  if (n < 0 || m < 0 || (n > 0 && !points) || (m > 0 && !indices)) {
    fault("a cached circle whose arrays do not hold its counts");
    return;
  }
  if (m == 0)
    return;
  for (int k = 0; k < m; ++k)
    if (indices[k] >= static_cast<uint32_t>(n)) {
      fault("a cached circle index beyond its points");
      return;
    }
  (void)cacheId;
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  const bool gpu =
    m_hardware && m_context && m_context->IsGLSLSupported() && !(manager && manager->IsVertexShaderBlocked());
  ++m_cachedCircleDraws;
  if (gpu) {
    if (setMatrix) {
      // The transpose lays the matrix out column by column, as OpenGL expects it. A placement
      // already in output space skips the model-to-output factor.
      const OdGeMatrix3d mv = (outputSpace ? matrix : GetModelToGLOutput() * matrix).transpose();
      m_gl->SetModelViewMatrix(&mv[0][0]);
    }
    CVyGLImplCommon::ArraysInfoStateRestorer arrays(m_gl.get());
    // The shared circles lie in the context's static buffer and need no upload; their first
    // vertex there is the circle's own cache id (the draws of an arc's part add their first
    // segment to it).
    VyGLCommonStuff::CVyGLStaticVBOBuffers* statics = m_context->GetStaticVBOs();
    // This lookup returns some circle for whatever n is, so the address comparison below has to
    // show that the points really are that circle's.
    const CachedCircle& shared = GetCachedCircle(n);
    const int first = shared.cacheId;
    const bool fromBuffer =
      statics && statics->AreCirclesReady() &&
      statics->CirclesBuffer() != VyGLCommonStuff::CVyGLStaticVBOBuffers::kNoBuffer &&
      statics->CirclesBuffer() != 0 && points == shared.points.data() &&
      static_cast<size_t>(first) + static_cast<size_t>(n) <= statics->CircleVertexCount();
    if (fromBuffer) {
      VBOInfoWeak info;
      info.names[VY_BUFFER_VERTEX] = statics->CirclesBuffer();
      info.vertexCount = static_cast<uint32_t>(statics->CircleVertexCount());
      m_gl->SetVBOInfo(info, m_defaultDrawOrder, true);
      // An arc's indices keep their whole-circle values, so the base stays the circle's first
      // vertex: on the 32-point circle, index 5 means vertex 17 + 5 = 22.
      m_gl->SetIndexArray(indices, static_cast<size_t>(m), first);
      ++m_bufferCircleDraws;
    } else {
      m_gl->SetVertexArray(points, static_cast<size_t>(n));
      m_gl->SetIndexArray(indices, static_cast<size_t>(m), 0);
    }
    m_gl->DrawElements(GL_LINES, static_cast<size_t>(m), indices, 0);
    m_gl->DisableArrays();
    return;
  }
  // The processor path: the unit circle as separate lines under one modifier holding the
  // placement. The line path applies the model-to-output matrix itself; geometry already in
  // output coordinates gets the inverse outside to cancel it.
  const CVyGsNodeModifier modifier(matrix, static_cast<float>(m_defaultDrawOrder / m_drawOrderDivisor));
  OdGeMatrix3d outer;
  if (outputSpace) {
    OdGeMatrix3d toOutput = GetModelToGLOutput();
    if (toOutput.isSingular())
      return;
    outer = toOutput.inverse();
  }
  CVyModifierTransformations modifiers({&modifier}, outer);
  CVyIndexedVertexData data(CVyIndexedVertexData::kLines);
  data.SetPoints(std::make_shared<const std::vector<OdGePoint3d>>(points, points + n));
  data.SetIndices(std::make_shared<const std::vector<OdUInt32>>(indices, indices + m));
  const OdGeExtents3d unit(OdGePoint3d(-1, -1, -1e-10), OdGePoint3d(1, 1, 1e-10));
  try {
    DrawLinesIndexed(data, &unit, &modifiers);
  } catch (const OdError&) {
    // A placement the line path cannot invert (a circle of no size for the geometry library)
    // is left out of the picture, not out of the pass.
    fault("a cached circle whose placement cannot be drawn");
  }
}

// Expects from and to within 0 to 2 pi. Circle vertices i to j lie inside the span and their
// segments come from the cache; the gaps at both ends are added to the end pieces. With d = 16,
// from = 0.5 and to = 2.0 the scaled values are 1.27 and 5.09, so i = 2 and j = 5, and six indices
// from offset 4 give segments 2-3, 3-4 and 4-5. A span without a whole segment becomes one chord,
// and false reports that no matrix was set.
bool CVyGLRenderer::PushCachedArc(double from, double to, std::vector<OdGePoint3d>& endPoints,
                                  std::vector<int32_t>& endIndices, int d, int cacheId,
                                  const OdGePoint3d* cachedPoints, const uint32_t* cachedIndices,
                                  const OdGeMatrix3d& matrix, bool outputSpace, bool setMatrix)
{
  const auto at = [](double t) { return OdGePoint3d(std::sin(t), std::cos(t), 0.0); };
  const auto append = [&](const OdGePoint3d& p) {
    endIndices.push_back(static_cast<int32_t>(endPoints.size()));
    endPoints.push_back(p);
  };
  // DBL_MIN is lost beside larger values but lifts an exact zero, so from = 0 gives i = 1 and
  // segment 0-1 is drawn as an end piece.
  const int i = static_cast<int>(std::ceil((from / kTwoPi + DBL_MIN) * d));
  const int j = static_cast<int>(std::floor((to / kTwoPi - DBL_MIN) * d));
  if (i < j && i >= 0 && j <= d && cachedPoints && cachedIndices) {
    append(at(from));
    append(cachedPoints[i == d ? 0 : i]);
    append(cachedPoints[j == d ? 0 : j]);
    append(at(to));
    DrawCachedCircle(cachedPoints, d, 2 * (j - i), cachedIndices + 2 * i, matrix, cacheId + i, outputSpace,
                     setMatrix);
    return true;
  }
  append(at(from));
  append(at(to));
  return false;
}

void CVyGLRenderer::DrawCachedArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                  const OdGeVector3d& startVector, double sweep, int s, OdGsMarker marker,
                                  bool outputSpace)
{
  if (!m_gl || GetViewDrawInfo().m_noOutput || !usable(radius) || !std::isfinite(sweep) ||
      !passesFilter(marker))
    return;
  const OdGeMatrix3d m = placement(center, radius, normal);
  int count = 0, id = 0;
  GetCachedNumPoints(s, count, id);
  SaveVisiblePoint(center);
  HardwareFlagKeeper keep(m_hardware);
  const OdGeExtents3d extents = circleExtents(center, radius);
  UpdateUseHardwareTransformations(&extents, outputSpace);
  CVyGLLightingDisabler lighting(m_gl.get());
  const ModelViewPush pushed(m_gl.get());

  // The start vector's angle in the circle's plane, counter-clockwise from its x axis; the
  // unit circle's parameter runs the other way from its y axis (t = pi/2 - a).
  OdGeMatrix3d plane;
  plane.setToPlaneToWorld(normal.isZeroLength() ? OdGeVector3d::kZAxis : normal);
  const OdGeVector3d local = plane.inverse() * startVector;
  double a = std::atan2(local.y, local.x);
  if (a < 0.0)
    a += kTwoPi;
  // Folds the angle so that start runs from -1.5 pi up to but not including 0.5 pi; negated, it is
  // the unit circle's parameter for the start of the arc.
  const double start = (a >= OdaPI ? a - kTwoPi : a) - OdaPI / 2.0;
  sweep = std::clamp(sweep, -kTwoPi, kTwoPi);
  const double S = sweep < 0.0 ? sweep + kTwoPi : sweep;
  const double e = start + S;
  const double shift = start <= -kTwoPi ? -kTwoPi : (e > kTwoPi ? kTwoPi : 0.0);
  // The parameter runs backwards, so the arc's end becomes the lower bound t0 and its start the
  // upper bound t1. A start along the plane's x axis with a sweep of pi / 2 gives start = -pi / 2,
  // e = 0 and a span of 0 to pi / 2, from (0, 1) to (1, 0).
  const double t0 = shift - e, t1 = shift - start;

  std::vector<OdGePoint3d> endPoints;
  std::vector<int32_t> endIndices;
  endPoints.reserve(10);
  endIndices.reserve(10);
  if (s <= 9) {
    for (int k = 0; k <= 4; ++k) {
      const double t = k == 4 ? t1 : t0 + S * k / 4.0;
      endPoints.emplace_back(std::sin(t), std::cos(t), 0.0);
    }
    endIndices = {0, 1, 1, 2, 2, 3, 3, 4};
  } else {
    const CachedCircle& circle = GetCachedCircle(count);
    const int d = static_cast<int>(circle.points.size());
    bool drawn = false;
    // A span across parameter 0 is split there, since cached segments are drawn as one run of
    // indices. For -pi / 2 to pi / 2 the first call takes 0 to pi / 2 and the second 3 pi / 2 to 2
    // pi. The second sets the matrix only if the first drew no cached segments.
    if (t1 > 0.0)
      drawn = PushCachedArc(std::max(t0, 0.0), t1, endPoints, endIndices, d, circle.cacheId,
                            circle.points.data(), circle.indices.data(), m, outputSpace, true);
    if (t0 < 0.0)
      PushCachedArc(t0 + kTwoPi, std::min(t1 + kTwoPi, kTwoPi), endPoints, endIndices, d, circle.cacheId,
                    circle.points.data(), circle.indices.data(), m, outputSpace, !drawn);
  }
  // The end pieces in output coordinates, through the lines aggregator.
  OdGeMatrix3d x = outputSpace ? OdGeMatrix3d() : GetModelToGLOutput();
  if (!outputSpace && IsDepthSplit())
    x = GetDepthMatrix() * x;
  // The end points still lie on the unit circle, so the placement acts first and the output matrix
  // after it.
  const OdGeMatrix3d toOutput = x * m;
  for (OdGePoint3d& p : endPoints)
    p.transformBy(toOutput);
  if (UseDrawOrderCorrector())
    CorrectDrawOrderInPlace(static_cast<unsigned>(endPoints.size()), endPoints.data(), nullptr);
  if (CVyLinesAggregator* lines = GetLinesAggregator()) {
    lines->PushLines(endPoints.data(), endPoints.size(), endIndices.data(), endIndices.size(),
                     GetCurrentColor());
  }
}
