/*
 * Reduces nodes, drawables and simple shapes to polylines, triangles and points in output
 * coordinates. AdjustBeforeUpdate sets the device and view, BeginUpdate prepares matrices and
 * traits for a pass, drawing follows, and EndUpdate checks that pushed state was popped. Grouped
 * data goes through the indexed draw methods, while curves, boxes, text and frames go through
 * DrawPolyline; both ways end in polylineOut, triangleOut or pointOut. Misuse of the order is
 * recorded by fault() and the call returns without throwing.
 */
#include "cvygsmetafilecontext.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "Gi/GiDrawable.h"
#include "Gi/GiGeometrySimplifier.h"
#include "Gi/GiTextStyle.h"
#include "OdaDefs.h"
#include "cvyclipinfo.h"
#include "cvydisplaydevicebase.h"
#include "cvygslinetypecache.h"
#include "cvygsnodemodifier.h"

namespace
{
std::vector<OdGePoint3d> unitCircle(int n)
{
  std::vector<OdGePoint3d> points;
  points.reserve(static_cast<size_t>(n));
  // The last point stops one step short of the first, so whoever needs a closed ring adds the
  // first point again.
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * OdaPI * i / n;
    points.emplace_back(std::cos(a), std::sin(a), 0.0);
  }
  return points;
}

// The plane of a circle with the given normal, as the xy plane is placed.
OdGeMatrix3d planeOf(const OdGePoint3d& center, const OdGeVector3d& normal)
{
  // A zero-length normal has no direction to normalise, so the z axis stands in for it.
  OdGeVector3d z = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
  OdGeMatrix3d m = OdGeMatrix3d::planeToWorld(z);
  m.setTranslation(center - OdGePoint3d::kOrigin);
  return m;
}

// Sends a drawable's polylines into the context's fallback.
class FallbackWorldDraw : public OdGiWorldDraw, public OdGiGeometry
{
public:
  explicit FallbackWorldDraw(CVyGsMetafileContext& context) : m_context(context) {}
  OdGiGeometry& geometry() override { return *this; }
  void polyline(OdInt32 count, const OdGePoint3d* points, bool closed, bool) override
  {
    if (count < 1 || !points)
      return;
    if (!closed) {
      m_context.DrawPolyline(count, points, nullptr, nullptr, -1);
      return;
    }
    // DrawPolyline does not close lines, so the first point is repeated: three points go out as
    // four.
    std::vector<OdGePoint3d> ring(points, points + count);
    ring.push_back(points[0]);
    m_context.DrawPolyline(static_cast<OdInt32>(ring.size()), ring.data(), nullptr, nullptr, -1);
  }
  void polygon(OdInt32 count, const OdGePoint3d* points) override
  {
    if (count > 0 && points)
      m_context.DrawPolygon(static_cast<unsigned>(count), points, nullptr);
  }
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
            const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override
  {
    m_context.DrawText(position, normal, direction, message, length, raw, style);
  }

private:
  CVyGsMetafileContext& m_context;
};

// Model transforms of a node, undone when the node is done (also on an exception).
class HighlightScope
{
public:
  // The old state is read in the initialiser list, before the body overwrites it, so nested scopes
  // each unwind to the state they found.
  HighlightScope(CVyGsViewGate& gate, int state) : m_gate(gate), m_saved(gate.GetHighlightState())
  {
    gate.SetHighlightState(state);
  }
  ~HighlightScope() { m_gate.SetHighlightState(m_saved); }

private:
  CVyGsViewGate& m_gate;
  int m_saved;
};
} // namespace

const std::vector<OdGePoint3d> CVyGsMetafileContext::m_cachedCircle16 = unitCircle(16);
const std::vector<OdGePoint3d> CVyGsMetafileContext::m_cachedCircle32 = unitCircle(32);
const std::vector<OdGePoint3d> CVyGsMetafileContext::m_cachedCircle64 = unitCircle(64);
const std::vector<OdGePoint3d> CVyGsMetafileContext::m_cachedCircle128 = unitCircle(128);
const std::vector<OdGePoint3d> CVyGsMetafileContext::m_cachedCircle256 = unitCircle(256);

const std::vector<OdGePoint3d>& CVyGsMetafileContext::CachedCircleFor(double pixelDiameter)
{
  // The negated test also sends NaN to the smallest circle. A diameter of 100 pixels gets 64
  // points.
  if (!(pixelDiameter > 16.0))
    return m_cachedCircle16;
  if (pixelDiameter <= 64.0)
    return m_cachedCircle32;
  if (pixelDiameter <= 256.0)
    return m_cachedCircle64;
  if (pixelDiameter <= 1024.0)
    return m_cachedCircle128;
  return m_cachedCircle256;
}

CVyGsMetafileContext::CVyGsMetafileContext(bool forTrackers) : m_forTrackers(forTrackers) {}

CVyGsMetafileContext::~CVyGsMetafileContext() = default;

void CVyGsMetafileContext::fault(const char* what)
{
  // Faults add up and only the newest message is kept; control goes back to the caller, which has
  // to leave by itself.
  ++m_faults;
  m_lastFault = what;
}

void CVyGsMetafileContext::AdjustBeforeUpdate(CVyDisplayDeviceBase* device, const CVyViewDrawInfo& info,
                                              CVyViewImpl* view)
{
  // Device and view stay fixed during a pass, since EndUpdate still needs them for the hook.
  if (m_updating) {
    fault("adjusted inside a pass");
    return;
  }
  m_device = device;
  m_view = view;
  m_info = info;
}

void CVyGsMetafileContext::BeginUpdate(const CVyViewDrawInfo& info)
{
  if (m_updating) {
    fault("a pass begun inside a pass");
    return;
  }
  m_info = info;
  m_matrices.Reset();
  const OdGeMatrix3d worldToEye = info.GetWorldToEye();
  m_matrices.SetWorldToEyeMatrix(worldToEye);
  // Multiplying by the inverse makes eye-to-output after world-to-eye come out as world-to-device
  // again.
  m_matrices.SetEyeToOutputMatrix(info.GetWorldToDevice() * worldToEye.inverse());
  m_matrices.UpdateModelToOutputMatrix();
  const double pixelsPerUnit = m_matrices.GetEyeToOutputMatrix().getCsXAxis().length();
  // Eye units per pixel: an x axis of length 4 gives 0.25. A zero or non-finite length falls back
  // to 1.
  m_pixelSize = pixelsPerUnit > 0.0 && std::isfinite(pixelsPerUnit) ? 1.0 / pixelsPerUnit : 1.0;
  // Only a palette of exactly 256 entries is taken; any other size falls back to the one
  // odcmAcadPalette gives for the background.
  m_traits.SetPalette(info.m_palette.size() == 256 ? info.m_palette.data()
                                                   : odcmAcadPalette(info.m_background));
  m_gate.SetHighlightState(0);
  m_hasVisiblePoint = false;
  // Fresh extents are invalid, so CheckExtents skips the active-area test until an area is set.
  m_activeArea = OdGeExtents3d();
  m_transformsAtBegin = m_matrices.GetModelTransformDepth();
  // Raised before OnViewDrawInfoUpdated, so that call already runs inside the pass, with matrices
  // and traits ready.
  m_updating = true;
  ++m_passes;
  OnViewDrawInfoUpdated();
}

bool CVyGsMetafileContext::DrawGsNode(CVyGsNode* node, bool)
{
  if (!m_updating) {
    fault("a node drawn outside a pass");
    return false;
  }
  if (!node)
    return false;
  // Hidden nodes are counted and report success; a null node does neither.
  ++m_nodesDrawn;
  if (node->m_hidden)
    return true;
  HighlightScope highlight(m_gate, node->m_highlight);
  CVyModifierTransformations modifiers;
  if (node->m_modifier)
    modifiers.m_modifiers.push_back(node->m_modifier.get());
  // These extents already include the node's modifier, so DrawGroupedData tests them with the
  // model matrix alone, while the points get the modifier through modifiers. Each block is tested
  // against the box of the whole node; invalid extents are passed as null, which skips the test.
  const OdGeExtents3d extents = node->GetExtents();
  for (const CVyGsGroupedDataPtr& data : node->m_data)
    if (data)
      DrawGroupedData(*data, data->GetFullOffset(), false, extents.isValidExtents() ? &extents : nullptr,
                      &modifiers);
  return true;
}

bool CVyGsMetafileContext::DrawObjectExt(OdGiDrawable* drawable)
{
  if (!m_updating) {
    fault("a drawable drawn outside a pass");
    return false;
  }
  if (!drawable)
    return false;
  FallbackWorldDraw draw(*this);
  // When worldDraw returns false, the extents box is drawn in its place; without valid extents
  // nothing is drawn, yet the result is still true.
  if (drawable->worldDraw(&draw))
    return true;
  OdGeExtents3d box;
  if (drawable->getGeomExtents(box) == eOk && box.isValidExtents())
    DrawBox(box);
  return true;
}

void CVyGsMetafileContext::EndUpdate()
{
  if (!m_updating) {
    fault("a pass ended that was not begun");
    return;
  }
  // Reset empties both stacks, so after leftover transforms the clip check below finds none and a
  // single fault is recorded.
  if (m_matrices.GetModelTransformDepth() != m_transformsAtBegin) {
    fault("model transforms left pushed at the end of a pass");
    m_matrices.Reset();
  }
  if (m_matrices.GetClipBoundaryDepth() != 0) {
    fault("clip boundaries left pushed at the end of a pass");
    m_matrices.Reset();
  }
  // The hook runs while m_updating is still set, so drawing through this context from inside it is
  // accepted. A tracker context skips it.
  if (!m_forTrackers && m_device)
    m_device->DrawHook(m_view);
  m_updating = false;
}

void CVyGsMetafileContext::OnModelTransformPushed(const OdGeMatrix3d&) {}

void CVyGsMetafileContext::OnModelTransformPoped() {}

void CVyGsMetafileContext::PushModelTransform(const OdGeMatrix3d& transform)
{
  m_matrices.PushModelTransform(transform);
  OnModelTransformPushed(transform);
}

bool CVyGsMetafileContext::PopModelTransform()
{
  if (m_matrices.GetModelTransformDepth() == 0) {
    fault("a model transform popped that was not pushed");
    return false;
  }
  // Called before the pop, just as OnModelTransformPushed is called after the push, so both run
  // with the transform on the stack.
  OnModelTransformPoped();
  return m_matrices.PopModelTransform();
}

void CVyGsMetafileContext::PushClipBoundary(const CVyClipInfo& clip) { m_matrices.PushClipBoundary(clip); }

void CVyGsMetafileContext::PopClipBoundary()
{
  if (!m_matrices.PopClipBoundary())
    fault("a clip boundary popped that was not pushed");
}

void CVyGsMetafileContext::SetClipPath(const QPainterPath&) {}

void CVyGsMetafileContext::ClearBackground(ODCOLORREF) {}

OdGeMatrix3d CVyGsMetafileContext::dataToOutput(const CVyModifierTransformations* modifiers)
{
  // Pushes and pops do not refresh the stored matrices, so this is done for each draw. The
  // modifiers are multiplied on the right and therefore meet the points first.
  m_matrices.UpdateModelToOutputMatrix();
  OdGeMatrix3d m = m_matrices.GetModelToOutputMatrix();
  if (modifiers)
    m = m * modifiers->GetEntryMatrix();
  return m;
}

bool CVyGsMetafileContext::passesFilter(OdGsMarker marker) const
{
  // An empty filter lets all markers through. With a filter set, outlines drawn with marker -1,
  // such as boxes, circles and text, appear only if -1 is listed.
  return m_markerFilter.empty() ||
         std::find(m_markerFilter.begin(), m_markerFilter.end(), marker) != m_markerFilter.end();
}

void CVyGsMetafileContext::DrawGroupedData(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                           bool secondIndices, const OdGeExtents3d* extents,
                                           CVyModifierTransformations* modifiers)
{
  if (!m_updating) {
    fault("data drawn outside a pass");
    return;
  }
  if (m_info.m_noOutput || offset.count == 0)
    return;
  // Data wholly out of view costs nothing more.
  if (extents) {
    // CheckExtents is const and reads the stored matrix, so the refresh has to come first.
    m_matrices.UpdateModelToOutputMatrix();
    if (!CheckExtents(*extents))
      return;
  }
  CVyIndexedVertexData vd = data.GetVertexData(offset, secondIndices);
  // The second indices of filled data are its edges.
  if (secondIndices && (vd.GetKind() == CVyIndexedVertexData::kTriangles ||
                        vd.GetKind() == CVyIndexedVertexData::kTriangleStrip))
    vd.SetKind(CVyIndexedVertexData::kLines);
  switch (vd.GetKind()) {
  case CVyIndexedVertexData::kTriangles:
  case CVyIndexedVertexData::kTriangleStrip:
    DrawTrianglesIndexed(vd, extents, modifiers);
    break;
  case CVyIndexedVertexData::kLines:
  case CVyIndexedVertexData::kLineStrip:
    DrawLinesIndexed(vd, extents, modifiers);
    break;
  default:
    DrawMultiplePoints(vd, extents, modifiers);
    break;
  }
}

void CVyGsMetafileContext::DrawLinesIndexed(CVyIndexedVertexData data, const OdGeExtents3d*,
                                            CVyModifierTransformations* modifiers)
{
  std::string why;
  // The loop below follows the indices without further checks, so invalid data is refused here and
  // the reason becomes the fault message.
  if (!data.IsValid(&why)) {
    fault(why.c_str());
    return;
  }
  const OdGeMatrix3d m = dataToOutput(modifiers);
  const OdGePoint3d* points = data.GetPoints();
  const bool strip = data.GetKind() == CVyIndexedVertexData::kLineStrip;
  std::vector<OdGePoint3d> run;
  m_hasVertexColor = data.GetColors() != nullptr;
  // runColor belongs to the points gathered so far, m_vertexColor to the piece being read.
  ODCOLORREF runColor = m_vertexColor;
  size_t next = 0;
  OdUInt32 last = 0;
  // An empty run, or one of a single point, sends nothing out, but the flush still takes over the
  // colour of the new piece.
  auto flush = [&]() {
    if (run.size() > 1) {
      // GetOutputColor reads m_vertexColor, so the run's colour is swapped in for the output call
      // and the new piece's colour is put back afterwards.
      std::swap(m_vertexColor, runColor);
      polylineOut(static_cast<OdInt32>(run.size()), run.data());
      std::swap(m_vertexColor, runColor);
    }
    run.clear();
    runColor = m_vertexColor;
  };
  for (CVyIndexedVertexData::ReadIterator it(data); !it.Done(); ++it) {
    if (!passesFilter(it.GetMarker(0))) {
      flush();
      continue;
    }
    // A strip goes out as one polyline until a restart or a filtered piece breaks it.
    const bool recolored = setVertexColor(data, it.GetIndex(0));
    // In a strip whose pieces are red, red, blue, the first two go out as one red polyline of
    // three points, and the blue piece starts a new run at the shared vertex. Separate lines break
    // at each piece.
    if (recolored || !(strip && !run.empty() && it.GetPosition() == next && it.GetIndex(0) == last))
      flush();
    if (run.empty())
      run.push_back(m * points[it.GetIndex(0)]);
    run.push_back(m * points[it.GetIndex(1)]);
    next = it.GetPosition() + 1;
    last = it.GetIndex(1);
    // Saved as stored, before the output matrix is applied, and only once until BeginUpdate clears
    // the flag.
    if (!m_hasVisiblePoint)
      SaveVisiblePoint(points[it.GetIndex(0)]);
  }
  flush();
  // Sends GetOutputColor back to the traits for whatever is drawn next.
  m_hasVertexColor = false;
}

void CVyGsMetafileContext::DrawMultiplePoints(CVyIndexedVertexData data, const OdGeExtents3d*,
                                              CVyModifierTransformations* modifiers)
{
  std::string why;
  if (!data.IsValid(&why)) {
    fault(why.c_str());
    return;
  }
  const OdGeMatrix3d m = dataToOutput(modifiers);
  const OdGePoint3d* points = data.GetPoints();
  // Points without indices are drawn each once.
  m_hasVertexColor = data.GetColors() != nullptr;
  if (!data.GetIndices()) {
    for (size_t i = 0; i < data.GetVertexCount(); ++i) {
      setVertexColor(data, static_cast<OdUInt32>(i));
      pointOut(m * points[i]);
    }
  } else {
    // The loop reads only index 0 of each step, so the kind has to be points, whatever kind was
    // passed in.
    data.SetKind(CVyIndexedVertexData::kPoints);
    for (CVyIndexedVertexData::ReadIterator it(data); !it.Done(); ++it)
      if (passesFilter(it.GetMarker(0))) {
        setVertexColor(data, it.GetIndex(0));
        pointOut(m * points[it.GetIndex(0)]);
      }
  }
  m_hasVertexColor = false;
}

void CVyGsMetafileContext::DrawTrianglesIndexed(CVyIndexedVertexData data, const OdGeExtents3d*,
                                                CVyModifierTransformations* modifiers)
{
  std::string why;
  if (!data.IsValid(&why)) {
    fault(why.c_str());
    return;
  }
  const OdGeMatrix3d m = dataToOutput(modifiers);
  const OdGePoint3d* points = data.GetPoints();
  m_hasVertexColor = data.GetColors() != nullptr;
  for (CVyIndexedVertexData::ReadIterator it(data); !it.Done(); ++it) {
    if (!passesFilter(it.GetMarker(0)))
      continue;
    // The first vertex gives the whole triangle its colour; the colours of the other two are not
    // read for it.
    setVertexColor(data, it.GetIndex(0));
    const OdGePoint3d triangle[3] = {m * points[it.GetIndex(0)], m * points[it.GetIndex(1)],
                                     m * points[it.GetIndex(2)]};
    triangleOut(triangle);
  }
  m_hasVertexColor = false;
}

bool CVyGsMetafileContext::setVertexColor(const CVyIndexedVertexData& data, OdUInt32 index)
{
  const OdUInt32* colors = data.GetColors();
  if (!colors)
    return false;
  // The top byte is dropped before comparing, so 0xff102030 and 0x00102030 count as one colour and
  // do not break a run.
  const ODCOLORREF color = colors[index] & 0x00ffffff;
  const bool changed = color != m_vertexColor;
  m_vertexColor = color;
  return changed;
}

ODCOLORREF CVyGsMetafileContext::GetOutputColor() const
{
  return m_hasVertexColor ? m_vertexColor : m_traits.GetEffectiveColor();
}

void CVyGsMetafileContext::DrawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*,
                                        const OdGeExtents3d*, OdGsMarker marker)
{
  if (!m_updating) {
    fault("a polyline drawn outside a pass");
    return;
  }
  if (count < 1 || !points || !passesFilter(marker))
    return;
  const OdGeMatrix3d m = dataToOutput(nullptr);
  // One point makes no line, so it goes out through pointOut and is not saved as the visible
  // point.
  if (count == 1) {
    pointOut(m * points[0]);
    return;
  }
  std::vector<OdGePoint3d> out;
  out.reserve(static_cast<size_t>(count));
  for (OdInt32 i = 0; i < count; ++i)
    out.push_back(m * points[i]);
  if (!m_hasVisiblePoint)
    SaveVisiblePoint(points[0]);
  polylineOut(count, out.data());
}

void CVyGsMetafileContext::DrawPline(OdInt32 count, const OdGePoint3d* points, const double* bulges,
                                     bool closed)
{
  if (count < 1 || !points)
    return;
  std::vector<OdGePoint3d> line;
  // A closed line has one more segment, back to the first point, so bulges must then hold count
  // values instead of count - 1.
  const OdInt32 segments = closed ? count : count - 1;
  line.push_back(points[0]);
  for (OdInt32 i = 0; i < segments; ++i) {
    const OdGePoint3d a = points[i], b = points[(i + 1) % count];
    const double bulge = bulges ? bulges[i] : 0.0;
    const double chord = a.distanceTo(b);
    // A bulge near zero would divide by a sine near zero, and a zero chord has no direction, so
    // both go out as straight segments, as does a non-finite bulge.
    if (std::fabs(bulge) < 1e-10 || chord <= 0.0 || !std::isfinite(bulge)) {
      line.push_back(b);
      continue;
    }
    // The arc of the bulge: included angle 4·atan(bulge), centre off the chord's middle.
    const double sweep = 4.0 * std::atan(bulge);
    // A bulge of 1 over a chord of 2 gives a half turn: the radius is 2 / (2 * 1) = 1, the offset
    // is 0 and the centre is the middle of the chord.
    const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
    const OdGeVector3d along = (b - a) / chord;
    const OdGeVector3d left(-along.y, along.x, 0.0);
    const double offset = radius * std::cos(std::fabs(sweep) / 2.0);
    const OdGePoint3d middle = a + (b - a) * 0.5;
    // A positive bulge runs counter-clockwise about a centre to the left of the chord. Past a half
    // turn the cosine goes negative, which moves the centre to the other side without a special
    // case.
    const OdGePoint3d center = middle + left * (bulge > 0 ? offset : -offset);
    const double pixels = 2.0 * radius / std::max(m_pixelSize, 1e-300);
    const int n = static_cast<int>(CachedCircleFor(pixels).size());
    // The arc takes its share of the full circle's points: a half turn at 64 points needs 32
    // steps.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * OdaPI) * n)));
    const OdGeVector3d start = a - center;
    for (int s = 1; s <= steps; ++s) {
      const double t = sweep * s / steps;
      const OdGeVector3d v(start.x * std::cos(t) - start.y * std::sin(t),
                           start.x * std::sin(t) + start.y * std::cos(t), start.z);
      // The last step uses b itself, so rounding leaves no gap before the next segment.
      line.push_back(s == steps ? b : center + v);
    }
  }
  DrawPolyline(static_cast<OdInt32>(line.size()), line.data(), nullptr, nullptr, -1);
}

void CVyGsMetafileContext::DrawShell(OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize,
                                     const OdInt32* faces)
{
  if (count < 1 || !points || faceListSize < 1 || !faces)
    return;
  // Relies on the order of the render mode values: kFlatShaded and those above it fill.
  const bool fill =
    m_renderMode >= kFlatShaded || m_traits.GetFillType() == CVyGsTraitsCalculator::kFillAlways;
  // Each face is a count followed by that many point indices: {4, 0, 1, 2, 3} is one quad. A
  // negative count marks a hole, which is checked and stepped over but not drawn. Faces ahead of a
  // bad entry have already gone out when the fault is raised.
  for (OdInt32 i = 0; i < faceListSize;) {
    const OdInt32 n = std::abs(faces[i]);
    const bool hole = faces[i] < 0;
    if (n < 1 || i + 1 + n > faceListSize) {
      fault("a shell face list that runs past its end");
      return;
    }
    std::vector<OdGePoint3d> ring;
    for (OdInt32 k = 0; k < n; ++k) {
      const OdInt32 v = faces[i + 1 + k];
      if (v < 0 || v >= count) {
        fault("a shell face that names a point beyond the shell");
        return;
      }
      ring.push_back(points[v]);
    }
    i += 1 + n;
    if (hole)
      continue;
    if (fill && ring.size() >= 3) {
      const OdGeMatrix3d m = dataToOutput(nullptr);
      // A fan from the first vertex: four corners give triangles 0-1-2 and 0-2-3. The ring is
      // closed only after this, or the fan would gain an empty triangle.
      for (size_t k = 2; k < ring.size(); ++k) {
        const OdGePoint3d triangle[3] = {m * ring[0], m * ring[k - 1], m * ring[k]};
        triangleOut(triangle);
      }
    }
    ring.push_back(ring.front());
    DrawPolyline(static_cast<OdInt32>(ring.size()), ring.data(), nullptr, nullptr, -1);
  }
}

void CVyGsMetafileContext::DrawBox(const OdGeExtents3d& box)
{
  if (!box.isValidExtents())
    return;
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  auto loop = [&](double z) {
    const OdGePoint3d ring[5] = {OdGePoint3d(lo.x, lo.y, z), OdGePoint3d(hi.x, lo.y, z),
                                 OdGePoint3d(hi.x, hi.y, z), OdGePoint3d(lo.x, hi.y, z),
                                 OdGePoint3d(lo.x, lo.y, z)};
    DrawPolyline(5, ring, nullptr, nullptr, -1);
  };
  loop(lo.z);
  // A flat box is finished after one loop: the top would repeat it and the uprights would have no
  // length.
  if (hi.z == lo.z)
    return;
  loop(hi.z);
  // k goes round the corners (lo, lo), (hi, lo), (hi, hi), (lo, hi), with one upright at each.
  for (int k = 0; k < 4; ++k) {
    const double x = (k == 1 || k == 2) ? hi.x : lo.x;
    const double y = k >= 2 ? hi.y : lo.y;
    const OdGePoint3d edge[2] = {OdGePoint3d(x, y, lo.z), OdGePoint3d(x, y, hi.z)};
    DrawPolyline(2, edge, nullptr, nullptr, -1);
  }
}

void CVyGsMetafileContext::DrawPolygon(unsigned count, const OdGePoint3d* points, const OdGeVector3d*)
{
  if (count < 1 || !points)
    return;
  std::vector<OdGePoint3d> ring(points, points + count);
  ring.push_back(points[0]);
  DrawPolyline(static_cast<OdInt32>(ring.size()), ring.data(), nullptr, nullptr, -1);
}

void CVyGsMetafileContext::DrawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                    const OdGeVector3d& direction, const wchar_t* text, int length, bool raw,
                                    const OdGiTextStyle* style)
{
  if (!text || !style || direction.isZeroLength() || normal.isZeroLength())
    return;
  // A negative length means the text runs to its null character.
  if (length < 0)
    length = static_cast<int>(std::wcslen(text));
  const double size = style->textSize();
  // xScale stretches the writing direction only; the height along up stays at the text size.
  const OdGeVector3d along = direction.normal() * (size * style->xScale());
  const OdGeVector3d up = normal.crossProduct(direction).normal() * size;
  for (const auto& stroke : OdGiGeometrySimplifier::textStrokes(position, along, up, text, length, style, raw))
    if (!stroke.empty())
      DrawPolyline(static_cast<OdInt32>(stroke.size()), stroke.data(), &normal, nullptr, -1);
}

void CVyGsMetafileContext::DrawImageFrame(const OdGePoint3d* corners)
{
  if (!corners)
    return;
  // Reads four corners, which must come in order round the image, or the frame crosses itself.
  const OdGePoint3d ring[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
  DrawPolyline(5, ring, nullptr, nullptr, -1);
}

void CVyGsMetafileContext::DrawShapes(const std::vector<CVyLtShapeInfo>& shapes,
                                      const std::vector<OdGePoint3d>& positions)
{
  const size_t n = std::min(shapes.size(), positions.size());
  for (size_t i = 0; i < n; ++i) {
    // Each shape is drawn as a plain cross: a scale of 2 reaches 1 to each side, and a scale of
    // zero or less counts as 1. Surplus shapes or positions are left out.
    const double half = 0.5 * (shapes[i].m_scale > 0.0 ? shapes[i].m_scale : 1.0);
    const OdGePoint3d& p = positions[i];
    const OdGePoint3d across[2] = {p + OdGeVector3d(-half, 0, 0), p + OdGeVector3d(half, 0, 0)};
    const OdGePoint3d up[2] = {p + OdGeVector3d(0, -half, 0), p + OdGeVector3d(0, half, 0)};
    DrawPolyline(2, across, nullptr, nullptr, -1);
    DrawPolyline(2, up, nullptr, nullptr, -1);
  }
}

void CVyGsMetafileContext::DrawCachedCircle(const OdGePoint3d& center, double radius,
                                            const OdGeVector3d& normal)
{
  if (!(radius > 0.0) || !std::isfinite(radius))
    return;
  // m_pixelSize turns the radius into pixels: at 0.25, a radius of 12.5 is 100 pixels across and
  // uses 64 points.
  const std::vector<OdGePoint3d>& unit = CachedCircleFor(2.0 * radius / std::max(m_pixelSize, 1e-300));
  // Scaling about the origin comes first, then the turn and the move to the centre; the other
  // order would scale the centre as well.
  const OdGeMatrix3d place = planeOf(center, normal) * OdGeMatrix3d::scaling(radius);
  std::vector<OdGePoint3d> ring;
  ring.reserve(unit.size() + 1);
  for (const OdGePoint3d& p : unit)
    ring.push_back(place * p);
  ring.push_back(ring.front());
  DrawPolyline(static_cast<OdInt32>(ring.size()), ring.data(), &normal, nullptr, -1);
}

void CVyGsMetafileContext::DrawCachedArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                         const OdGeVector3d& startVector, double sweep)
{
  if (!(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(sweep) || sweep == 0.0)
    return;
  // More than a full turn would only draw over itself, so the sweep is held to one turn either
  // way.
  sweep = std::max(-2.0 * OdaPI, std::min(2.0 * OdaPI, sweep));
  const int n = static_cast<int>(CachedCircleFor(2.0 * radius / std::max(m_pixelSize, 1e-300)).size());
  // A quarter turn at 64 points takes 16 steps, which the loop below turns into 17 points.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (2.0 * OdaPI) * n)));
  const OdGeMatrix3d place = planeOf(center, normal);
  const OdGeMatrix3d toPlane = place.inverse();
  // Only the direction of startVector within the circle's plane matters; its length is ignored in
  // favour of radius.
  const OdGeVector3d start = toPlane * startVector;
  const double a0 = std::atan2(start.y, start.x);
  std::vector<OdGePoint3d> arc;
  for (int s = 0; s <= steps; ++s) {
    const double a = a0 + sweep * s / steps;
    arc.push_back(place * OdGePoint3d(radius * std::cos(a), radius * std::sin(a), 0.0));
  }
  DrawPolyline(static_cast<OdInt32>(arc.size()), arc.data(), &normal, nullptr, -1);
}

// The three output steps are empty here, so this class by itself runs a whole pass without output.
// They receive points already in output coordinates and need no matrix.
void CVyGsMetafileContext::polylineOut(OdInt32, const OdGePoint3d*) {}

void CVyGsMetafileContext::triangleOut(const OdGePoint3d*) {}

void CVyGsMetafileContext::pointOut(const OdGePoint3d&) {}

void CVyGsMetafileContext::SaveVisiblePoint(const OdGePoint3d& point)
{
  m_visiblePoint = point;
  m_hasVisiblePoint = true;
}

// Reads the stored model-to-output matrix without refreshing it, so an Update call has to come
// first.
bool CVyGsMetafileContext::CheckSmallObjects(const OdGeExtents3d& extents) const
{
  if (!extents.isValidExtents())
    return false;
  OdGeExtents3d out = extents;
  out.transformBy(m_matrices.GetModelToOutputMatrix());
  const OdGeVector3d size = out.maxPoint() - out.minPoint();
  // Both sides must be below one output unit: a box of 0.5 by 3 is not small.
  return size.x < 1.0 && size.y < 1.0;
}

bool CVyGsMetafileContext::CheckExtents(const OdGeExtents3d& extents) const
{
  // Unknown extents count as in view, so the data is drawn rather than lost.
  if (!extents.isValidExtents())
    return true;
  // The active area is compared in eye coordinates, ahead of the window test, which works in
  // output coordinates.
  if (m_activeArea.isValidExtents()) {
    OdGeExtents3d eye = extents;
    eye.transformBy(m_matrices.GetModelToEyeMatrix());
    if (eye.maxPoint().x < m_activeArea.minPoint().x || eye.minPoint().x > m_activeArea.maxPoint().x ||
        eye.maxPoint().y < m_activeArea.minPoint().y || eye.minPoint().y > m_activeArea.maxPoint().y)
      return false;
  }
  OdGeExtents3d out = extents;
  out.transformBy(m_matrices.GetModelToOutputMatrix());
  // Touching an edge counts as inside: at a width of 800, a box that starts at x = 800 is kept and
  // one that starts at 801 is not. Depth is not tested.
  return out.maxPoint().x >= 0.0 && out.minPoint().x <= m_info.m_width && out.maxPoint().y >= 0.0 &&
         out.minPoint().y <= m_info.m_height;
}
