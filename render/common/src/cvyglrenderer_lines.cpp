// Indexed lines: thin ones as GL lines, wide ones as triangles built on the processor with a
// filled circle at every joint, so that joints and ends are round.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "cvyglapicommones.h"
#include "cvyglimplcommon.h"
#include "cvygllinetypecache.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "cvygsnodemodifier.h"
#include "DbDatabase.h"

namespace
{

// One batch of triangles stays below what 16-bit indices reach.
constexpr size_t kBatchLimit = 65535;

// The line-weight parameters of one instance.
struct LineLWParams
{
  // Applied to points in halfWidthAt, not to vectors, so that under perspective the same step can
  // measure differently at different depths.
  OdGeMatrix3d pixelMatrix; // output to window pixels
  // The joint circle is laid out on circleX and circleY. fillLWPoints makes circleY the up vector
  // and circleX the normalized cross product of view and up.
  OdGeVector3d circleX;
  OdGeVector3d circleY;
  OdGeVector3d up;
  OdGeVector3d view;
  // The offsets from fillLWPoints are built with this value; under perspective addCircles scales
  // them by the ratio of the local half width to it.
  double radius = 0.0; // half the line width in output units at the first vertex
  size_t segments = 3; // of a joint circle
  float width = 1.0f;
  bool perspective = false;
};

// Moves p by the unit vector up and measures how many pixels that covers, which gives the scale at
// p. With a width of 4 and 2 pixels per output unit the result is 4 / 2 * 0.5 = 1.0. A zero,
// infinite or NaN pixel length gives 0.0, so the triangles built from it collapse instead of
// carrying broken coordinates.
double halfWidthAt(const LineLWParams& l, const OdGePoint3d& p)
{
  const double pixels = ((l.pixelMatrix * (p + l.up)) - (l.pixelMatrix * p)).length();
  return pixels > 0.0 && std::isfinite(pixels) ? l.width / pixels * 0.5 : 0.0;
}

// Fills l from the renderer's current state and writes the joint circle around the origin into t,
// so a joint just adds its own position. The radius is measured at p0, which must be in output
// coordinates. The buffer t may be longer than the circle: its first l.segments entries count, the
// rest is stale.
void fillLWPoints(LineLWParams& l, std::vector<OdGePoint3d>& t, CVyGLRenderer& renderer,
                  const OdGePoint3d& p0)
{
  l.up = renderer.GetOutputUpAxis().normal();
  l.view = renderer.GetOutputViewAxis().normal();
  l.pixelMatrix = renderer.GetPixelMatrix();
  l.width = renderer.GetGL()->Traits().m_lineWidth;
  l.perspective = renderer.GetViewDrawInfo().m_projection == CVyViewDrawInfo::kPerspective;
  // halfWidthAt reads up, pixelMatrix and width, so these must be set before this line.
  l.radius = halfWidthAt(l, p0);
  // One side per whole pixel of width, but at least three: a width of 7.8 gives 7 sides, a width
  // of 1 gives 3.
  l.segments = std::max<size_t>(3, static_cast<size_t>(std::max(0.0f, std::trunc(l.width))));
  // Grows to twice the need, so that somewhat wider lines later fit without another resize.
  if (t.size() < l.segments)
    t.resize(2 * l.segments);
  l.circleY = l.up;
  l.circleX = l.view.crossProduct(l.up).normal();
  // With 4 segments the step is a quarter turn, and the points lie at up, circleX, minus up and
  // minus circleX, one radius from the origin.
  const double step = 2.0 * M_PI / static_cast<double>(l.segments);
  for (size_t k = 0; k < l.segments; ++k) {
    const double a = step * static_cast<double>(k);
    t[k] = OdGePoint3d::kOrigin + l.circleY * (std::cos(a) * l.radius) + l.circleX * (std::sin(a) * l.radius);
  }
}

// Finds the axes in which a perspective joint circle is laid out: x along the segment from a to b,
// y at right angles to it. Coincident points have no direction to normalize, so they get the axes
// of the unturned circle.
void dirCpCount(const OdGePoint3d& a, const OdGePoint3d& b, const LineLWParams& l, OdGeVector3d* x,
                OdGeVector3d* y)
{
  if (a.isEqualTo(b)) {
    *x = l.circleX;
    *y = l.circleY;
    return;
  }
  *x = (b - a).normal();
  // A segment along the view direction has a zero cross product with it, so up takes its place to
  // keep y a usable unit vector.
  const OdGeVector3d u = x->isParallelTo(l.view) ? l.up : l.view;
  *y = x->crossProduct(u).normal();
}

// Taking the output iterator by value is enough: a copy of a back_inserter still appends to the
// same vector.
template <typename Out>
OdGePoint3d pushTriangle(Out out, const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& r)
{
  *out++ = p;
  *out++ = q;
  *out++ = r;
  return r;
}

// The vertex array points straight into out, so nothing may be appended between setting it and
// drawing. Clearing afterwards lets the caller go on filling the same vector.
void drawTriangles(CVyGLImplCommon* gl, std::vector<OdGePoint3d>& out)
{
  if (out.empty())
    return;
  gl->SetVertexArray(out.data(), out.size());
  gl->DrawArray(GL_TRIANGLES, out.size(), 0);
  out.clear();
}

// Appends one fan per joint, written as separate triangles with 3 * l.segments vertices. Full
// batches are drawn on the way; what remains in out on return is left for the caller to draw. The
// offsets in t must come from fillLWPoints for the same l.
void addCircles(std::vector<OdGePoint3d>& out, const std::vector<OdGePoint3d>& t, CVyGLImplCommon* gl,
                const OdGePoint3d* joints, size_t j, const LineLWParams& l)
{
  const size_t s = l.segments;
  std::vector<OdGePoint3d> circle(s);
  for (size_t k = 0; k < j; ++k) {
    const OdGePoint3d& q = joints[k];
    // Without perspective one half width serves the whole line, so the ready offsets are just
    // moved to the joint.
    if (!l.perspective) {
      for (size_t m = 0; m < s; ++m)
        circle[m] = q + t[m].asVector();
    } else {
      // Sized and turned where the joint stands.
      const double f = l.radius > 0.0 ? halfWidthAt(l, q) / l.radius : 0.0;
      OdGeVector3d x, y;
      // The first joint takes its direction from the joint that follows, later ones from the joint
      // before. A lone joint passes its own point twice, which makes dirCpCount fall back to the
      // plain circle axes.
      if (k > 0 && j > 1)
        dirCpCount(joints[k - 1], q, l, &x, &y);
      else if (j > 1)
        dirCpCount(q, joints[k + 1], l, &x, &y);
      else
        dirCpCount(q, q, l, &x, &y);
      for (size_t m = 0; m < s; ++m) {
        // The dot products recover the offset's parts along circleX and circleY, which are then
        // laid along x and y and scaled by f. If the half width was 0.5 at the first vertex and is
        // 1.0 here, f is 2 and the circle doubles. A zero reference radius gives f = 0 instead of
        // a division by zero.
        const OdGeVector3d v = t[m].asVector();
        circle[m] = q + (x * v.dotProduct(l.circleX) + y * v.dotProduct(l.circleY)) * f;
      }
    }
    auto it = std::back_inserter(out);
    for (size_t m = 1; m < s; ++m)
      pushTriangle(it, q, circle[m - 1], circle[m]);
    // The loop leaves the wedge between the last and the first rim point open; this triangle
    // closes it.
    pushTriangle(it, q, circle[s - 1], circle[0]);
    // Draws the batch once another circle might not fit. With 4 segments a circle takes 12
    // vertices and the test asks for 15 free places: at 65520 vertices exactly 15 are left and one
    // more circle goes in, at 65532 the batch is drawn.
    if (out.size() + 3 * s + 3 > kBatchLimit)
      drawTriangles(gl, out);
  }
}

// Builds a segment as a quad of two triangles facing the viewer, six vertices in all. For a = (0,
// 0, 0), b = (10, 0, 0), view (0, 0, 1) and a half width of 1, n is (0, 1, 0) and the corners are
// (10, -1), (0, -1), (0, 1) and (10, 1), with the diagonal shared.
template <typename Out>
void addWideLine(Out out, const OdGePoint3d& a, const OdGePoint3d& b, const LineLWParams& l)
{
  // Coincident ends have no direction, so a vector square to the view stands in. The quad then has
  // practically no area, and the joint circle alone shows.
  const OdGeVector3d d = a.isEqualTo(b) ? l.view.perpVector() : (a - b).normal();
  OdGeVector3d n = d.crossProduct(l.view);
  // The cross product vanishes when the line runs along the view direction. The line then gives no
  // sideways direction, and one square to the view is picked instead.
  if (!n.isZeroLength()) {
    n.normalize();
  } else {
    n = OdGeVector3d(-l.view.y, l.view.x, 0.0);
    // A view along Z, such as (0, 0, 1), leaves this vector zero too; the direction halfway
    // between the circle axes serves then.
    if (n.isZeroLength())
      n = (l.circleX + l.circleY).normal();
  }
  double ra = l.radius, rb = l.radius;
  // Each end gets its own half width, so that the line keeps its pixel width on screen: where a
  // unit covers fewer pixels, the quad is built wider.
  if (l.perspective) {
    ra = halfWidthAt(l, a);
    rb = halfWidthAt(l, b);
  }
  *out++ = b - n * rb;
  *out++ = a - n * ra;
  *out++ = a + n * ra;
  *out++ = a + n * ra;
  *out++ = b + n * rb;
  *out++ = b - n * rb;
}

// Puts a flag back when the scope ends, whichever return is taken. It is initialized with the same
// variable twice: the first binds the reference, the second copies the value, so it must be
// created before the flag is changed.
struct FlagRestorer
{
  bool& flag;
  bool saved;
  ~FlagRestorer() { flag = saved; }
};

} // namespace

// A refusal is reported through fault with the reason from IsValid and counted in
// m_refusedLineDraws; the callers here then draw nothing.
bool CVyGLRenderer::checkData(const CVyIndexedVertexData& data)
{
  std::string why;
  if (data.IsValid(&why))
    return true;
  fault(("indexed data refused: " + why).c_str());
  ++m_refusedLineDraws;
  return false;
}

// Without modifiers the given pointer comes back as it is, null included. Otherwise the result
// lives in m_shiftedOrders and holds until the next call with modifiers; missing orders are
// replaced by count copies of the shifted default order.
const float* CVyGLRenderer::shiftedOrders(const float* orders, size_t count,
                                          const CVyModifierTransformations* modifiers)
{
  if (!modifiers)
    return orders;
  const CVyModifiersDrawOrderApplier applier(modifiers);
  if (orders)
    m_shiftedOrders = applier.Apply(orders, count);
  else
    m_shiftedOrders.assign(count, applier.Apply(static_cast<float>(m_defaultDrawOrder)));
  return m_shiftedOrders.data();
}

// An ES implementation needs a shader program that accepts triangles; another one just has to
// exist. The cast also gives null for a null m_gl, which then takes the first return and answers
// false.
bool CVyGLRenderer::CanDrawTriangles()
{
  auto* es = dynamic_cast<CVyGLApiCommonES*>(m_gl.get());
  if (!es)
    return m_gl != nullptr;
  CVyGLShaderProgramCommon* program = es->GetCorrectShaderPriorToDraw(GL_TRIANGLES);
  return program && CVyGLShaderManager::IsShaderCompatibleMode(program, GL_TRIANGLES);
}

namespace
{
// The pattern runs on along the vertices of a strip; no HL family, no stretching.
CVyLineTypeTraitsInfo linesTraitsInfo()
{
  CVyLineTypeTraitsInfo info;
  info.pline = 1;
  return info;
}
} // namespace

bool CVyGLRenderer::CanDrawLinetyped(const OdGeExtents3d* extents)
{
  if (!m_gl || GetViewDrawInfo().m_noOutput || GetVyGsTraitsCalculator().GetTraits().linetypeId.isNull())
    return false;
  CVyGLLineTypeCache* lt = m_gl->GetLineTypeCache();
  if (!lt || !m_context || !m_context->IsGLSLSupported())
    return false;
  const bool highlightWide = (GetViewDrawInfo().m_drawMode &
                              (CVyViewDrawInfo::kDrawLineweights | CVyViewDrawInfo::kDrawTransparency)) &&
                             !m_noHighlightThickening;
  // DrawLinesIndexed sends these lines down the triangle path, where no linetype is started, so
  // the answer must be no. Keep this condition in step with the one there.
  if (HasPenWidth() || highlightWide)
    return false;
  // The patterns are laid on vertices the graphics card transforms.
  FlagRestorer restore{m_hardware, m_hardware};
  // Sets m_hardware as a real draw would; restore then puts the old value back, so that asking the
  // question does not change the flag.
  UpdateUseHardwareTransformations(extents, false);
  if (!m_hardware || HasBadProjectionMatrix(extents, false))
    return false;
  const CVyLineTypeTraitsInfo info = linesTraitsInfo();
  const LTRecord* record = lt->GetLTRecord(GetVyGsTraitsCalculator(), info);
  // A pattern of practically no length cannot be repeated along a line, so it is refused just like
  // a continuous linetype.
  return record && !record->IsContinuous() && record->m_dashPatternLength > 1e-10 &&
         lt->CanDraw(record, GetVyGsTraitsCalculator(), info);
}

// Returns the cache with a linetyped draw begun, or null when the lines are to be drawn without
// it. After a non-null result the caller must call EndLinetypedDraw once its lines are drawn, as
// DrawLinesIndexedOld does.
CVyGLLineTypeCache* CVyGLRenderer::StartLinetypedLines()
{
  const CVyGsTraitsCalculator& traits = GetVyGsTraitsCalculator();
  if (!m_gl || traits.GetTraits().linetypeId.isNull())
    return nullptr;
  CVyGLLineTypeCache* lt = m_gl->GetLineTypeCache();
  if (!lt)
    return nullptr;
  const CVyLineTypeTraitsInfo info = linesTraitsInfo();
  const LTRecord* record = lt->GetLTRecord(traits, info);
  if (!record || !lt->CanDraw(record, traits, info))
    return nullptr;
  double scale = 1.0;
  // The database's LTSCALE scales the pattern. Without a database, or with a value of zero or
  // less, the scale stays 1.0.
  if (OdDbDatabase* db = GetViewDrawInfo().m_database)
    scale = db->getLTSCALE() > 0.0 ? db->getLTSCALE() : 1.0;
  return lt->StartLinetypedDraw(traits, info, scale) ? lt : nullptr;
}

// Chooses between the wide and the thin path, then draws thin lines once, or once per modifier
// entry. The value of m_hardware set for this call is undone on return.
void CVyGLRenderer::DrawLinesIndexed(CVyIndexedVertexData vd, const OdGeExtents3d* extents,
                                     CVyModifierTransformations* modifiers)
{
  if (!IsUpdating()) {
    fault("lines drawn outside a pass");
    return;
  }
  if (GetViewDrawInfo().m_noOutput || !m_gl)
    return;
  if (!checkData(vd))
    return;
  FlagRestorer restore{m_hardware, m_hardware};
  UpdateUseHardwareTransformations(extents, false);
  if (vd.GetVertexCount() > 0)
    SaveVisiblePoint(vd.GetPoints()[0]);
  const bool highlightWide = (GetViewDrawInfo().m_drawMode &
                              (CVyViewDrawInfo::kDrawLineweights | CVyViewDrawInfo::kDrawTransparency)) &&
                             !m_noHighlightThickening;
  if (HasPenWidth() || highlightWide) {
    // False means that nothing has been drawn yet, so the base class can take over the whole data
    // without lines appearing twice.
    if (!drawLineStripeIndexedLW(vd, extents, modifiers))
      CVyGsMetafileContext::DrawLinesIndexed(vd, extents, modifiers);
    return;
  }
  CVyGLLightingDisabler lighting(m_gl.get());
  if (!modifiers || modifiers->m_modifiers.empty()) {
    if (!CheckSmallObjects(extents, nullptr))
      DrawLinesIndexedOld(vd, extents, nullptr, 0);
    return;
  }
  for (size_t i = 0; i < modifiers->m_modifiers.size(); ++i) {
    const CVyGsNodeModifier* entry = modifiers->m_modifiers[i];
    if (!entry)
      continue;
    const OdGeMatrix3d m = GetEntryMatrix(*modifiers, i);
    // The test uses the matrix of this entry, because a modifier can change the size. One instance
    // that is too small must not stop the others, hence continue.
    if (CheckSmallObjects(extents, &m))
      continue;
    DrawLinesIndexedOld(vd, extents, entry->IsTransforming() ? modifiers : nullptr, i);
  }
}

// Draws one instance of thin lines, transformed either here or by the graphics card. The data
// comes by value because the marker filter replaces its index list.
void CVyGLRenderer::DrawLinesIndexedOld(CVyIndexedVertexData vd, const OdGeExtents3d* extents,
                                        CVyModifierTransformations* modifiers, size_t i)
{
  if (!checkData(vd) || vd.GetIndexCount() == 0)
    return;
  // Marker filter: only the primitives of the markers asked for.
  if (vd.HasSelectionMarkers() && !m_markerFilter.empty()) {
    // Markers run parallel to the indices. With indices 0, 1, 2, 3, markers 7, 7, 8, 8 and a
    // filter of 8, the list left is 2, 3.
    const OdGsMarker* markers = vd.GetSelectionMarkers();
    const OdUInt32* indices = vd.GetIndices();
    m_lineIndices.clear();
    m_lineIndices.reserve(vd.GetIndexCount());
    for (size_t k = 0; k < vd.GetIndexCount(); ++k)
      if (std::find(m_markerFilter.begin(), m_markerFilter.end(), markers[k]) != m_markerFilter.end())
        m_lineIndices.push_back(indices[k]);
    // This pointer owns nothing: it is built on an empty owner and merely refers to the member
    // m_lineIndices, which must therefore stay unchanged until the draw is done.
    vd.SetIndices(std::shared_ptr<const std::vector<OdUInt32>>(std::shared_ptr<void>(), &m_lineIndices));
    // The markers match the old index list and would no longer line up with the shortened one.
    vd.SetSelectionMarkers(nullptr);
    if (m_lineIndices.empty())
      return;
  }
  // A projection too wide for floats: the vertices go through it here, in doubles.
  const bool bad = m_hardware && HasBadProjectionMatrix(extents, false);
  const bool software = !m_hardware || !m_context || !m_context->IsGLSLSupported() || bad;
  const OdGePoint3d* points = vd.GetPoints();
  const OdGeVector3d* normals = nullptr;
  const float* orders = vd.GetDrawOrders();
  const OdUInt32* indices = vd.GetIndices();
  const OdUInt32* colors = vd.GetColors();
  size_t vertexCount = vd.GetVertexCount();
  size_t indexCount = vd.GetIndexCount();
  int kind = vd.GetKind();
  if (software) {
    m_gl->SetModelViewMatrix(nullptr);
    const CVyIndexedVertexData prepared = PrepareVertexDataSoftware(vd, bad, modifiers, i);
    points = prepared.GetPoints();
    vertexCount = prepared.GetVertexCount();
    indices = prepared.GetIndices();
    indexCount = prepared.GetIndexCount();
    normals = prepared.GetNormals();
    colors = prepared.GetColors();
    orders = nullptr;
    kind = CVyIndexedVertexData::kLines;
  } else {
    normals = vd.GetNormals();
    ApplyModelToOutputTransform(points, vertexCount, normals, normals ? vertexCount : 0, modifiers, i);
    // The restart index is state that outlasts a call, so it is switched off explicitly when this
    // data has none. A value left over could cut a strip at an ordinary vertex.
    if (vd.HasRestartIndex())
      m_gl->SetPrimitiveRestart(vd.GetRestartIndex());
    else
      m_gl->SetPrimitiveRestart(std::nullopt);
  }
  if (indexCount == 0 || !points)
    return;
  // Linetyped lines draw whole through their linetype's program; on the processor path (or
  // without a usable program) they keep the stipple path.
  CVyGLLineTypeCache* lt = software ? nullptr : StartLinetypedLines();
  m_gl->SetVertexArray(points, vertexCount);
  m_gl->SetIndexArray(indices, indexCount, 0);
  // Lines with a colour per vertex (the device's model space) keep them on every path, as
  // their buffers do; highlighting sets its own colour.
  const bool highlighted = IsHighlighted() || IsNegativeHighlighted() || IsTrackHighlighted();
  if (colors && (!highlighted || m_gl->GetHighlightType() == 0)) {
    // Forces the top byte to 0xFF, so 0x00112233 becomes 0xFF112233. The copy is a member because
    // the array is still read at the draw, after this block has ended.
    m_vertexColors.resize(vertexCount);
    for (size_t k = 0; k < vertexCount; ++k)
      m_vertexColors[k] = colors[k] | 0xFF000000u;
    m_gl->SetColorArray(m_vertexColors.data(), vertexCount);
  }
  if (lt)
    lt->SetAdditionalData(vd, lt->GetLineTypeParams().m_pline);
  // Modifiers alone are reason enough to send orders, since shiftedOrders then fills in the
  // shifted default.
  if (!software && UseDrawOrderCorrector() && (orders || modifiers))
    m_gl->SetDrawOrderArray(shiftedOrders(orders, vertexCount, modifiers), vertexCount);
  if (normals)
    m_gl->SetNormalArray(normals, vertexCount, false);
  // The vertices have already been through the projection, so it is set aside for this draw;
  // otherwise they would be projected twice.
  if (bad) {
    m_gl->PushProjectionMatrix();
    m_gl->SetProjectionMatrix(nullptr);
  }
  DrawElements(kind, static_cast<int>(indexCount), indices, 0, false);
  if (bad)
    m_gl->PopProjectionMatrix();
  m_gl->DisableArrays();
  m_gl->SetPrimitiveRestart(std::nullopt);
  if (lt)
    lt->EndLinetypedDraw();
}

// True means the data is dealt with, even if nothing was drawn because it was refused or empty.
// False asks the caller to use another path and is returned before the first triangle.
bool CVyGLRenderer::drawLineStripeIndexedLW(CVyIndexedVertexData vd, const OdGeExtents3d* extents,
                                            CVyModifierTransformations* modifiers)
{
  // The path is decided before any instance is drawn: all of the data goes one way.
  if (!m_gl || !CanDrawTriangles())
    return false;
  if (!checkData(vd))
    return true; // refused with an error; no other path draws it either
  const size_t n = vd.GetIndexCount();
  const OdGePoint3d* source = vd.GetPoints();
  if (n == 0 || !source)
    return true;
  const size_t instances = modifiers && !modifiers->m_modifiers.empty() ? modifiers->m_modifiers.size() : 1;
  FlagRestorer restore{m_hardware, m_hardware};
  // Widths and circles are worked out in output coordinates, so the vertices have to be
  // transformed here and not by the graphics card.
  m_hardware = false;
  m_gl->SetModelViewMatrix(nullptr);
  m_joints.reserve(n);
  const OdUInt32* indices = vd.GetIndices();
  for (size_t i = 0; i < instances; ++i) {
    const CVyModifierTransformations* entryModifiers = nullptr;
    if (modifiers && !modifiers->m_modifiers.empty()) {
      if (!modifiers->m_modifiers[i])
        continue;
      entryModifiers = modifiers;
      const OdGeMatrix3d m = GetEntryMatrix(*modifiers, i);
      if (CheckSmallObjects(extents, &m))
        continue;
    } else if (CheckSmallObjects(extents, nullptr)) {
      continue;
    }
    // Starts from the source for each instance, because the calls below may aim points at a
    // transformed copy. Without this the next instance would be transformed on top of the last.
    const OdGePoint3d* points = source;
    const OdGeVector3d* normals = nullptr;
    const OdGeMatrix3d m = GetSoftwareTransform(entryModifiers, i, false);
    TransformGeometry(points, vd.GetVertexCount(), normals, 0, &m);
    if (UseDrawOrderCorrector()) {
      const float* orders = shiftedOrders(vd.GetDrawOrders(), vd.GetVertexCount(), entryModifiers);
      CorrectDrawOrder(static_cast<unsigned>(vd.GetVertexCount()), points, orders);
      if (CVyGLShaderManager* manager = m_gl->GetShaderManager())
        manager->StopDrawOrder();
    }
    LineLWParams l;
    // The first index may be a restart index beyond the vertices; vertex 0 then serves to measure
    // the radius.
    fillLWPoints(l, m_wideLinePoints, *this, points[indices[0] < vd.GetVertexCount() ? indices[0] : 0]);
    // Joints: each distinct vertex once; restarts give none.
    m_joints.clear();
    bool haveLast = false;
    OdUInt32 last = 0;
    for (size_t k = 0; k < n; ++k) {
      const OdUInt32 index = indices[k];
      if (vd.HasRestartIndex() && index == vd.GetRestartIndex())
        continue;
      // Compares neighbours only: indices 0, 1, 1, 2 give joints 0, 1, 2, while 0, 1, 2, 0 gives
      // vertex 0 a circle at both ends.
      if (haveLast && index == last)
        continue;
      haveLast = true;
      last = index;
      const OdGePoint3d& p = points[index];
      // Different indices can share a place, where a second circle would cost triangles without
      // adding anything to see.
      if (m_joints.empty() || !m_joints.back().isEqualTo(p))
        m_joints.push_back(p);
    }
    const size_t j = m_joints.size();
    m_segmentPoints.clear();
    m_segmentPoints.reserve(6 * n + (3 * l.segments + 3) * j);
    addCircles(m_segmentPoints, m_wideLinePoints, m_gl.get(), m_joints.data(), j, l);
    // Draws the circles first if the line triangles, counted as 6 vertices per index, would carry
    // the batch past the limit. With 100 indices that happens from 64936 circle vertices on.
    if (m_segmentPoints.size() + 6 * n >= kBatchLimit + 1) {
      m_gl->SetVertexArray(m_segmentPoints.data(), m_segmentPoints.size());
      m_gl->DrawArray(GL_TRIANGLES, m_segmentPoints.size(), 0);
      m_segmentPoints.clear();
    }
    auto out = std::back_inserter(m_segmentPoints);
    for (CVyIndexedVertexData::ReadIterator it(vd); !it.Done(); ++it)
      addWideLine(out, points[it.GetIndex(0)], points[it.GetIndex(1)], l);
    if (!m_segmentPoints.empty()) {
      m_gl->SetVertexArray(m_segmentPoints.data(), m_segmentPoints.size());
      m_gl->DrawArray(GL_TRIANGLES, m_segmentPoints.size(), 0);
    }
  }
  m_gl->DisableArrays();
  return true;
}

// Expects points in output coordinates; DrawPolylinePrivate transforms them before the call. A
// single point gives one circle and no quad, and so a round dot.
void CVyGLRenderer::DrawPolylineLW(int count, const OdGePoint3d* points)
{
  if (!m_gl || count <= 0 || !points)
    return;
  const auto n = static_cast<size_t>(count);
  LineLWParams l;
  fillLWPoints(l, m_wideLinePoints, *this, points[0]);
  m_joints.clear();
  for (size_t k = 0; k < n; ++k)
    if (m_joints.empty() || !m_joints.back().isEqualTo(points[k]))
      m_joints.push_back(points[k]);
  m_segmentPoints.clear();
  m_segmentPoints.reserve(6 * n + (3 * l.segments + 3) * m_joints.size());
  addCircles(m_segmentPoints, m_wideLinePoints, m_gl.get(), m_joints.data(), m_joints.size(), l);
  // The circles go out on their own when 6 vertices per point might not fit beside them in one
  // batch.
  if (m_segmentPoints.size() + 6 * n > kBatchLimit) {
    m_gl->SetVertexArray(m_segmentPoints.data(), m_segmentPoints.size());
    m_gl->DrawArray(GL_TRIANGLES, m_segmentPoints.size(), 0);
    m_segmentPoints.clear();
  }
  auto out = std::back_inserter(m_segmentPoints);
  // Five points give 4 quads, or 24 vertices. Writing k + 1 < n keeps the loop from running for a
  // single point.
  for (size_t k = 0; k + 1 < n; ++k)
    addWideLine(out, points[k], points[k + 1], l);
  if (!m_segmentPoints.empty()) {
    m_gl->SetVertexArray(m_segmentPoints.data(), m_segmentPoints.size());
    m_gl->DrawArray(GL_TRIANGLES, m_segmentPoints.size(), 0);
  }
  m_gl->DisableArrays();
}
