// Polylines, frames and polygons handed over whole: short thin polylines and frames wait in the
// aggregators, the rest is drawn at once.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "Gi/GiTextStyle.h"
#include "cvyglapicommones.h"
#include "cvyglimplcommon.h"
#include "cvyglrenderer.h"
#include "cvyglrendererconveyor.h"

namespace
{
// Undoes changes to a flag at the end of the scope, early returns included. The reference is bound
// and the value copied at creation, so create it before the flag is touched.
struct FlagRestorer
{
  bool& flag;
  bool saved;
  ~FlagRestorer() { flag = saved; }
};

// As a float this literal rounds to 2.0, so the comparison w >= kWideLine begins to hold at a
// width of exactly 2.
constexpr float kWideLine = 1.9999999999f;
// Inclusive: a polyline of 15 points can still wait in the aggregator, one of 16 is drawn at once.
constexpr int kMaxAggregatedPoints = 15;

// Thickness may be negative, so both signs count; values within 1e-10 of zero are taken as none.
bool hasThickness(double thickness) { return thickness > 1e-10 || thickness < -1e-10; }

// The dashes of a 16-bit line stipple along a polyline in output coordinates, each appended
// as a segment; pixel is the output length of one pixel. The pattern runs on from segment to
// segment.
void cutStipple(const OdGePoint3d* p, size_t n, double pixel, int factor, uint16_t pattern,
                std::vector<OdGePoint3d>& dashes)
{
  // Output length of one pattern bit. A factor of 2 and a pixel of 0.5 give 1.0; a factor of zero
  // or less counts as 1.
  const double bit = std::max(factor, 1) * pixel;
  // The bit in use, counted from the lowest, and the length left of it are kept outside the loop,
  // so a bit begun on one segment is finished on the next.
  unsigned index = 0;
  double left = bit;
  for (size_t i = 1; i < n; ++i) {
    const OdGeVector3d along = p[i] - p[i - 1];
    const double length = along.length();
    // Written as a negation so that NaN is skipped as well as zero. Such a segment uses up none of
    // the pattern.
    if (!(length > 0.0) || !std::isfinite(length))
      continue;
    const OdGeVector3d unit = along / length;
    // A segment far longer than the view is cut no finer than 65536 pieces.
    const double step = std::max(bit, length / 65536.0);
    // The rest of a bit may come from a segment with a coarser step; it is cut down to the step of
    // this one.
    left = std::min(left, step);
    double done = 0.0;
    // Traced with a bit of 1.0, a length of 2.5 and the pattern 0x5555: 0 to 1 is a dash, 1 to 2 a
    // gap, and 2 to 2.5 a dash that ends with the segment. The remaining 0.5 of that bit is
    // carried over. The cap on pieces bounds the loop whatever rounding does.
    for (int pieces = 0; done < length && pieces < 200000; ++pieces) {
      const double rest = length - done;
      // The last piece ends exactly at length instead of at a sum, so rounding cannot leave a
      // sliver behind it.
      const bool last = left >= rest;
      const double next = last ? length : done + left;
      if (pattern & (1u << index)) {
        dashes.push_back(p[i - 1] + unit * done);
        dashes.push_back(p[i - 1] + unit * next);
      }
      if (last) {
        left -= rest;
        done = length;
      } else {
        left = 0.0;
        done = next;
      }
      // The tolerance treats a rounding remainder as zero; an exact test could produce a piece of
      // almost no length before moving to the next bit.
      if (left <= step * 1e-9) {
        index = (index + 1) % 16;
        left = step;
      }
    }
  }
}
} // namespace

void CVyGLRenderer::DrawPline(OdInt32 count, const OdGePoint3d* points, const double* bulges, bool closed)
{
  if (GetViewDrawInfo().m_noOutput || !GetVyGsTraitsCalculator().IsVisible())
    return;
  CVyGsMetafileContext::DrawPline(count, points, bulges, closed);
}

void CVyGLRenderer::DrawShell(OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize,
                              const OdInt32* faces)
{
  if (GetViewDrawInfo().m_noOutput || !GetVyGsTraitsCalculator().IsVisible())
    return;
  CVyGsMetafileContext::DrawShell(count, points, faceListSize, faces);
}

// Checks the call, settles m_hardware and hands over to DrawPolylinePrivate with lighting off. The
// points are in model coordinates, which is what the final true stands for.
void CVyGLRenderer::DrawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                                 const OdGeExtents3d* extents, OdGsMarker marker)
{
  if (!IsUpdating()) {
    fault("a polyline drawn outside a pass");
    return;
  }
  if (GetViewDrawInfo().m_noOutput || !GetVyGsTraitsCalculator().IsVisible() || !m_gl)
    return;
  if (count < 1 || !points) {
    fault("a polyline without points");
    return;
  }
  // An empty filter lets everything through, so the marker is looked at only when a filter is set.
  if (!m_markerFilter.empty() && !passesFilter(marker))
    return;
  FlagRestorer restore{m_hardware, m_hardware};
  UpdateUseHardwareTransformations(extents, false);
  SaveVisiblePoint(points[0]);
  CVyGLLightingDisabler lighting(m_gl.get());
  DrawPolylinePrivate(count, points, normal, true);
}

// True just for an ES implementation with stippling on and a pattern that has gaps; 0xFFFF is a
// solid line and needs no cutting.
bool CVyGLRenderer::StipplesOnProcessor() const
{
  return m_gl && m_gl->Traits().m_lineStippleOn && m_gl->Traits().m_lineStipplePattern != 0xFFFF &&
         dynamic_cast<const CVyGLApiCommonES*>(m_gl.get());
}

// The flag aggregate tells in which coordinates the points come, not whether they are aggregated:
// true means model coordinates, false means points already in output coordinates, to which at most
// the depth split still applies. Either way a short polyline may end up in an aggregator.
void CVyGLRenderer::DrawPolylinePrivate(int count, const OdGePoint3d* points, const OdGeVector3d* normal,
                                        bool aggregate)
{
  if (!m_gl || count < 1 || !points)
    return;
  ++(count == 1 ? m_pointDraws : m_polylineDraws);
  OdGeVector3d oneNormal;
  const OdGeVector3d* normals = nullptr;
  if (normal) {
    oneNormal = *normal;
    normals = &oneNormal;
  }
  // Taken before the precision test, which may turn the hardware path off for this polyline alone.
  // Translations of 6e6 and 5e6, for instance, add up to 1.1e7 and exceed the limit of 1e7.
  FlagRestorer restore{m_hardware, m_hardware};
  // The precision limits of the GPU's floats on this path.
  if (m_hardware && (m_modelTranslation + m_projTranslation > 1e7 || m_modelTranslation * m_projScale > 1e7))
    DisableHardwareTransformations();
  const float w = m_gl->Traits().m_lineWidth;
  const bool wide = w >= kWideLine;
  const uint32_t color = GetCurrentColor();
  // Holds exactly when the top byte is 0xFF: 0xFF000000 passes, 0x80FFFFFF does not.
  const bool opaque = color >= 0xFF000000u;
  const auto n = static_cast<size_t>(count);
  const OdGeMatrix3d identity;
  // The shader programs lay no line stipple: a stippled thin polyline (a highlight) is cut into
  // its dashes here and drawn as segments.
  const CVyGLTraits& glTraits = m_gl->Traits();
  if (count >= 2 && !wide && StipplesOnProcessor()) {
    if (aggregate)
      TransformGeometry(points, n, normals, normals ? 1 : 0, nullptr);
    else if (m_depthSplit)
      TransformGeometry(points, n, normals, normals ? 1 : 0, &identity);
    std::vector<OdGePoint3d> dashes;
    // Cutting comes after the transform because m_pixelSize is a length in output coordinates; in
    // model coordinates the dashes would change with the model's scale.
    cutStipple(points, n, m_pixelSize, glTraits.m_lineStippleFactor, glTraits.m_lineStipplePattern, dashes);
    if (UseDrawOrderCorrector() && !dashes.empty()) {
      const OdGePoint3d* cut = dashes.data();
      const float* orders = nullptr;
      CorrectDrawOrder(static_cast<unsigned>(dashes.size()), cut, orders);
      // CorrectDrawOrder takes the pointer by reference and may aim it at another buffer, so the
      // corrected points are copied back before the dashes are pushed.
      if (cut != dashes.data())
        dashes.assign(cut, cut + dashes.size());
    }
    // cutStipple appends start and end together, so the step is 2. An empty list, as from a
    // pattern of zero, skips the loop.
    for (size_t k = 0; k + 1 < dashes.size(); k += 2)
      m_aggLines->PushPolyline(&dashes[k], 2, color);
    FlushAggregatorsIfNeed();
    return;
  }
  // A single point goes to an aggregator whatever its width or colour. Lines do so with 2 to 15
  // points, if thin and opaque; the others are drawn further down.
  if (count == 1 || (count <= kMaxAggregatedPoints && !wide && opaque)) {
    if (aggregate)
      TransformGeometry(points, n, normals, normals ? 1 : 0, nullptr);
    else if (m_depthSplit)
      TransformGeometry(points, n, normals, normals ? 1 : 0, &identity);
    if (UseDrawOrderCorrector()) {
      const float* orders = nullptr;
      CorrectDrawOrder(static_cast<unsigned>(n), points, orders);
    }
    // A single point becomes a filled-in mark of its pen's size: a circle of width w when wide, a
    // plain point otherwise.
    if (count >= 2)
      m_aggLines->PushPolyline(points, n, color);
    else if (wide)
      m_aggCircles->PushCircle(points[0], color, w, false);
    else
      m_aggPoints->PushPoint(points[0], color, false);
    return;
  }
  // Wide lines are built in output coordinates, whatever the GPU could do.
  const bool software = !m_hardware || wide;
  // Either the points are transformed here and no model matrix is set, or they stay as they are
  // and the matrix goes to the graphics card. Doing both would transform them twice.
  if (aggregate) {
    if (software) {
      TransformGeometry(points, n, normals, normals ? 1 : 0, nullptr);
      m_gl->SetModelViewMatrix(nullptr);
    } else {
      // OdGeMatrix3d is stored row by row while GL reads matrices column by column, hence the
      // transpose before the address of the first element is passed.
      const OdGeMatrix3d t = GetModelToGLOutput().transpose();
      m_gl->SetModelViewMatrix(&t[0][0]);
    }
  } else if (m_depthSplit) {
    // These points are already in output coordinates, so the identity takes the place of the model
    // transform.
    if (software) {
      TransformGeometry(points, n, normals, normals ? 1 : 0, &identity);
      m_gl->SetModelViewMatrix(nullptr);
    } else {
      const OdGeMatrix3d t = m_depthMatrix.transpose();
      m_gl->SetModelViewMatrix(&t[0][0]);
    }
  } else {
    m_gl->SetModelViewMatrix(nullptr);
  }
  if (software && UseDrawOrderCorrector()) {
    const float* orders = nullptr;
    CorrectDrawOrder(static_cast<unsigned>(n), points, orders);
  }
  // DrawPolylineLW measures its widths in output coordinates; wide has forced the software path
  // above, so the points are ready for it.
  if (wide) {
    DrawPolylineLW(count, points);
    return;
  }
  m_gl->SetVertexArray(points, n);
  // Vertices as points first, so that joints and pieces of no length show.
  if (opaque)
    m_gl->DrawArray(GL_POINTS, n, 0);
  // Translucent polylines get the strip alone, since points beneath it would blend a second time
  // at the vertices.
  m_gl->DrawArray(GL_LINE_STRIP, n, 0);
  // The second pass reuses the vertex array set above, so it has to come before DisableArrays.
  if (DrawSecondTimeForHighlight(CVyIndexedVertexData::kLineStrip)) {
    CVyGLImplCommon::CVyGLHighlighter highlighter(m_gl.get(), eDrawLines);
    m_gl->DrawArray(GL_LINE_STRIP, n, 0);
  }
  m_gl->DisableArrays();
}

// Thin plain frames are reduced to four corners in output coordinates and wait in m_aggFrames; the
// rest goes through DrawPolyline with the points as given.
void CVyGLRenderer::DrawFrame(unsigned count, const OdGePoint3d* points)
{
  if (!IsUpdating()) {
    fault("a frame drawn outside a pass");
    return;
  }
  if (GetViewDrawInfo().m_noOutput || !GetVyGsTraitsCalculator().IsVisible() || !m_gl)
    return;
  if (count < 4 || !points) {
    fault("a frame needs four corners");
    return;
  }
  // A box in the aggregator carries nothing but corners and a colour, so frames with a pen width,
  // a thickness, a line wider than 2 or a selection preview take the polyline path.
  if ((GetViewDrawInfo().m_drawMode & kDrawSelectionPreview) || HasPenWidth() ||
      hasThickness(GetVyGsTraitsCalculator().GetThickness()) || m_gl->Traits().m_lineWidth > 2.0f) {
    DrawPolyline(static_cast<OdInt32>(count), points, nullptr, nullptr, -1);
    return;
  }
  SaveVisiblePoint(points[0]);
  // The depth matrix is multiplied from the left, so it acts after the model transform, on output
  // coordinates.
  OdGeMatrix3d m = GetModelToGLOutput();
  if (m_depthSplit)
    m = m_depthMatrix * m;
  // Just the first four points are used; a fifth that repeats the first to close the ring is
  // ignored here.
  OdGePoint3d corners[4];
  for (int k = 0; k < 4; ++k)
    corners[k] = m * points[k];
  if (UseDrawOrderCorrector())
    CorrectDrawOrderInPlace(4, corners, nullptr);
  m_aggFrames->PushBox(corners, GetCurrentColor());
}

// Draws the outline, and under kFillAlways also the area as a triangle strip. Null points mean the
// vertices already set as the vertex array, provided it holds at least count of them.
void CVyGLRenderer::DrawPolygon(unsigned count, const OdGePoint3d* points, const OdGeVector3d* normals)
{
  if (!IsUpdating()) {
    fault("a polygon drawn outside a pass");
    return;
  }
  if (GetViewDrawInfo().m_noOutput || !GetVyGsTraitsCalculator().IsVisible() || !m_gl)
    return;
  if (count == 0) {
    fault("a polygon without points");
    return;
  }
  if (!points) {
    const ArraysInfoState& arrays = m_gl->GetArraysState();
    if (!arrays.vertices || arrays.vertexCount < count) {
      fault("a polygon of more points than the vertex array holds");
      return;
    }
    points = arrays.vertices;
  }
  SaveVisiblePoint(points[0]);
  // Output coordinates on the processor: the outline and the strip are drawn unplaced.
  const OdGeVector3d* none = nullptr;
  // TransformGeometry may aim points at a transformed copy, so everything below must read points
  // again and not the caller's array.
  TransformGeometry(points, count, none, 0, nullptr);
  m_gl->SetModelViewMatrix(nullptr);
  BeginFaces();
  // The first point is repeated to close the outline, which is why the line strips draw count + 1
  // vertices: a triangle takes 4.
  m_ringPoints.assign(points, points + count);
  m_ringPoints.push_back(points[0]);
  m_gl->SetVertexArray(m_ringPoints.data(), m_ringPoints.size());
  const bool highlighted = IsHighlighted() || IsNegativeHighlighted() || IsTrackHighlighted();
  if (GetVyGsTraitsCalculator().GetFillType() != CVyGsTraitsCalculator::kFillAlways) {
    m_gl->DrawArray(GL_LINE_STRIP, count + 1, 0);
    if (DrawSecondTimeForHighlight(CVyIndexedVertexData::kLineStrip)) {
      CVyGLImplCommon::CVyGLHighlighter highlighter(m_gl.get(), eDrawLines);
      m_gl->DrawArray(GL_LINE_STRIP, count + 1, 0);
    }
  } else {
    if (normals) {
      m_ringNormals.clear();
      for (unsigned k = 0; k < count; ++k) {
        // A normal of zero length is kept as it is, because dividing by its length would give NaN.
        const double length = normals[k].length();
        m_ringNormals.push_back(length > 0.0 ? normals[k] / length : normals[k]);
      }
      // The closing vertex needs a normal too, so that normals and vertices stay equal in number.
      m_ringNormals.push_back(m_ringNormals.front());
      m_gl->SetNormalArray(m_ringNormals.data(), m_ringNormals.size(), false);
    }
    // The outline before the fill.
    m_gl->DrawArray(GL_LINE_STRIP, count + 1, 0);
    // Alternately from the front and the back: p0, p1, p(n-1), p2, p(n-2), ...
    m_segmentPoints.clear();
    m_segmentNormals.clear();
    // For 5 points the strip is 0, 1, 4, 2, 3, which gives the triangles (0, 1, 4), (1, 4, 2) and
    // (4, 2, 3). Zigzagging between both ends covers a convex ring without a centre point.
    size_t lo = 0, hi = count;
    for (unsigned k = 0; k < count; ++k) {
      const size_t v = (k == 0) ? lo++ : ((k % 2 == 1) ? lo++ : --hi);
      m_segmentPoints.push_back(points[v]);
      if (normals)
        m_segmentNormals.push_back(normals[v]);
    }
    // The strip has its own order and one vertex fewer than the ring, so vertices and normals are
    // both replaced before it is drawn.
    m_gl->SetVertexArray(m_segmentPoints.data(), count);
    if (normals)
      m_gl->SetNormalArray(m_segmentNormals.data(), count, false);
    m_gl->DrawArray(GL_TRIANGLE_STRIP, count, 0);
    if (highlighted && DrawSecondTimeForHighlight(CVyIndexedVertexData::kTriangles)) {
      CVyGLImplCommon::CVyGLHighlighter highlighter(m_gl.get(), eDrawTriangles);
      m_gl->DrawArray(GL_TRIANGLE_STRIP, count, 0);
    }
  }
  m_gl->DisableArrays();
  // Closes the BeginFaces above; a return added between the two would leave them unpaired.
  EndFaces();
}

// Fonts that are not TrueType go to the base class. TrueType text gets a quality from its height,
// a fill type from the view, and then passes through the conveyor.
void CVyGLRenderer::DrawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                             const OdGeVector3d& direction, const wchar_t* text, int length, bool raw,
                             const OdGiTextStyle* style)
{
  if (!IsUpdating()) {
    fault("text drawn outside a pass");
    return;
  }
  if (GetViewDrawInfo().m_noOutput || !GetVyGsTraitsCalculator().IsVisible() || !m_gl || !text || !style)
    return;
  ++m_textDraws;
  const bool trueType = style->isTtfFont();
  if (trueType) {
    // The quality follows the height on screen, in pixels.
    GetVyGsMatrixCalculator().UpdateModelToOutputMatrix();
    OdGeVector3d height(0.0, style->textSize(), 0.0);
    // The height is transformed as a vector, so translation has no effect and its length reflects
    // the scale alone.
    height.transformBy(GetVyGsMatrixCalculator().GetModelToOutputMatrix());
    const double h = height.length();
    // A height of 12.7 gives 12, one of 500 is held at 100, and one that is not finite falls back
    // to 1.
    m_textQuality = std::isfinite(h) ? static_cast<int>(std::clamp(h, 1.0, 100.0)) : 1;
  }
  // Text strokes are one pixel wide whatever the pen.
  const float width = m_gl->Traits().m_lineWidth;
  CVyGsTraitsCalculator& traits = GetVyGsTraitsCalculator();
  // Restores the traits and the line weight and clears the text flag on every way out from here,
  // including the early returns below.
  struct TextScope
  {
    CVyGLRenderer& r;
    float width;
    CVyGsTraitsCalculator::Traits traits;
    ~TextScope()
    {
      r.m_textFlag = false;
      r.GetVyGsTraitsCalculator().SetTraits(traits);
      r.SetLineweight(width);
    }
  } scope{*this, width, traits.GetTraits()};
  m_textFlag = trueType;
  SetLineweight(width);
  if (!trueType) {
    CVyGsMetafileContext::DrawText(position, normal, direction, text, length, raw, style);
    return;
  }
  // TrueType glyphs are areas through the conveyor: filled while the view fills text, else
  // outlined.
  const OdGeVector3d up = normal.crossProduct(direction);
  // With a normal parallel to the direction the cross product is zero, so there is no up direction
  // to lay glyphs along and nothing is drawn.
  if (up.isZeroLength() || !std::isfinite(up.length()))
    return;
  // The fill type is changed in a copy of the traits; scope still holds the original ones and puts
  // them back.
  CVyGsTraitsCalculator::Traits fill = traits.GetTraits();
  fill.fillType =
    GetViewDrawInfo().m_textFill ? CVyGsTraitsCalculator::kFillAlways : CVyGsTraitsCalculator::kFillNever;
  traits.SetTraits(fill);
  const double size = style->textSize();
  // A negative length means that the text ends at its terminating zero.
  const int n = length < 0 ? static_cast<int>(std::wcslen(text)) : length;
  // The two vectors carry the size of the text: a size of 2.5 with an xScale of 0.8 gives 2.0
  // along the direction and 2.5 along up.
  GetConveyor().textProc(position, direction.normal() * (size * style->xScale()), up.normal() * size, text, n,
                         raw, style);
}
