/*
 * Breaks curves, text, shells, meshes and images down into plain polylines and polygons. A
 * primitive's method works out its points and passes them to polylineOut or polygonOut; the
 * polygonOut here falls back to polylineOut, so a device that implements just that one still gets
 * outlines. Circles and arcs share arcOut, whose point count comes from arcSegments and so from
 * m_deviation or m_circleSegments. Shell and mesh calls put their vertices in m_vertexList,
 * m_vertexCount and m_vertexData, and the generate methods rely on finding them there.
 */
#include "Gi/GiGeometrySimplifier.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "Ge/GeEllipArc3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeNurbCurve3d.h"
#include "Gi/GiRasterImage.h"
#include "Gi/GiTextStyle.h"
#include "GiStrokeFont.h"
#include "OdaDefs.h"

namespace
{
constexpr int kMaxSegments = 4096;

// The characters a text draws: the control codes %%d, %%p, %%c and %%% become their signs,
// %%u, %%o and %%k (underline, overline, strike) are left out; raw text is taken as it stands.
std::vector<OdChar> displayed(const OdChar* message, OdInt32 length, bool raw)
{
  std::vector<OdChar> out;
  for (OdInt32 i = 0; i < length; ++i) {
    const OdChar c = message[i];
    // A code needs three characters, so a %% at the very end of the text is kept as typed. An
    // unknown code is kept too: its first % is copied and the scan goes on at the second.
    if (!raw && c == L'%' && i + 2 < length && message[i + 1] == L'%') {
      const OdChar code = static_cast<OdChar>(std::towlower(message[i + 2]));
      if (code == L'd' || code == L'p' || code == L'c' || code == L'%') {
        out.push_back(code == L'd' ? 0xb0 : code == L'p' ? 0xb1 : code == L'c' ? 0x2300 : L'%');
        i += 2;
        continue;
      }
      if (code == L'u' || code == L'o' || code == L'k') {
        i += 2;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}
} // namespace

OdGiGeometrySimplifier::OdGiGeometrySimplifier() = default;
OdGiGeometrySimplifier::~OdGiGeometrySimplifier() = default;

void OdGiGeometrySimplifier::setCircleSegments(int segments)
{
  m_circleSegments = std::clamp(segments, 4, kMaxSegments);
}

// Number of chords for an arc. With a deviation set, the chord angle follows from the radius:
// radius 100 and deviation 0.1 give steps of about 0.089 rad, so a full circle takes 71 chords.
// Without one, the arc gets its share of m_circleSegments. The sign of the sweep does not matter,
// and more than a full turn counts as one.
int OdGiGeometrySimplifier::arcSegments(double radius, double sweepAngle) const
{
  const double sweep = std::min(std::fabs(sweepAngle), Oda2PI);
  if (!std::isfinite(sweep) || !std::isfinite(radius))
    return 1;
  double count;
  if (m_deviation > 0.0 && radius > m_deviation) {
    // The chord of angle a keeps r(1 - cos(a/2)) from the arc.
    const double step = 2.0 * std::acos(1.0 - m_deviation / radius);
    // The small subtraction keeps rounding noise from adding a chord: 8.0000000001 still gives 8.
    count = std::ceil(sweep / step - 1e-9);
  } else if (m_deviation > 0.0) {
    // The whole radius is within the deviation, so a coarse four chords per turn will do.
    count = 4.0 * sweep / Oda2PI;
  } else {
    count = std::ceil(m_circleSegments * sweep / Oda2PI - 1e-9);
  }
  // With fewer than four chords a full circle would lose its shape; an open arc may be a single
  // chord, which is also what a zero sweep gets.
  const double least = sweep >= Oda2PI - 1e-12 ? 4.0 : 1.0;
  return static_cast<int>(std::clamp(count, least, static_cast<double>(kMaxSegments)));
}

void OdGiGeometrySimplifier::polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*)
{
  // A device without areas draws the outline.
  if (count < 2)
    return;
  // polylineOut does not close a loop, so the first point is repeated: three corners go out as
  // four points.
  std::vector<OdGePoint3d> ring(points, points + count);
  ring.push_back(points[0]);
  polylineOut(static_cast<OdInt32>(ring.size()), ring.data());
}

void OdGiGeometrySimplifier::polylineProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*,
                                          OdGsMarker)
{
  if (count > 0 && points)
    polylineOut(count, points);
}

void OdGiGeometrySimplifier::polygonProc(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal)
{
  if (count > 0 && points)
    polygonOut(count, points, normal);
}

// Samples center + xAxis cos a + yAxis sin a. The axes must already be scaled by their radii,
// which lets circles and ellipses share this code; radius only sets the number of segments. A
// negative sweep runs the other way round.
void OdGiGeometrySimplifier::arcOut(const OdGePoint3d& center, const OdGeVector3d& xAxis,
                                    const OdGeVector3d& yAxis, double start, double sweep, double radius,
                                    OdGiArcType arcType)
{
  const int n = arcSegments(radius, sweep);
  std::vector<OdGePoint3d> points;
  // n segments have n + 1 points, and a sector adds the centre.
  points.reserve(static_cast<size_t>(n) + 2);
  for (int i = 0; i <= n; ++i) {
    const double a = start + sweep * i / n;
    points.push_back(center + xAxis * std::cos(a) + yAxis * std::sin(a));
  }
  if (arcType == kOdGiArcSimple) {
    polylineOut(static_cast<OdInt32>(points.size()), points.data());
    return;
  }
  if (arcType == kOdGiArcSector)
    points.push_back(center);
  // Taken from the axes, so it does not flip with the sign of the sweep.
  const OdGeVector3d normal = xAxis.crossProduct(yAxis).normalize();
  polygonOut(static_cast<OdInt32>(points.size()), points.data(), &normal);
}

void OdGiGeometrySimplifier::circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
  const OdGeVector3d x = normal.perpVector().normalize() * radius;
  // normalize changes its vector in place, hence the copy of the const normal. x already has the
  // length of the radius, and crossing it with a perpendicular unit vector keeps that length.
  const OdGeVector3d y = OdGeVector3d(normal).normalize().crossProduct(x);
  arcOut(center, x, y, 0.0, Oda2PI, radius, kOdGiArcSimple);
}

void OdGiGeometrySimplifier::circularArcProc(const OdGePoint3d& center, double radius,
                                             const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                             double sweepAngle, OdGiArcType arcType)
{
  OdGeVector3d n = normal;
  n.normalize();
  // Takes out the part along the normal so that the arc lies in its plane: with normal (0,0,1), a
  // start vector (3,0,4) becomes (3,0,0). Its length is then normalized away and radius used
  // instead.
  OdGeVector3d x = startVector - n * startVector.dotProduct(n);
  // A start vector along the normal leaves no direction to normalize, so a perpendicular one is
  // picked.
  if (x.isZeroLength())
    x = n.perpVector();
  x.normalize();
  const OdGeVector3d y = n.crossProduct(x);
  arcOut(center, x * radius, y * radius, 0.0, sweepAngle, radius, arcType);
}

void OdGiGeometrySimplifier::ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType arcType)
{
  double sweep = arc.endAng() - arc.startAng();
  if (sweep == 0.0)
    return;
  // The larger radius bounds the chord error: the ellipse is a circle of that radius squeezed
  // along one axis, which brings arc and chord no further apart.
  arcOut(arc.center(), arc.majorAxis() * arc.majorRadius(), arc.minorAxis() * arc.minorRadius(),
         arc.startAng(), sweep, std::max(arc.majorRadius(), arc.minorRadius()), arcType);
}

void OdGiGeometrySimplifier::nurbsProc(const OdGeNurbCurve3d& curve)
{
  const int controls = curve.numControlPoints();
  if (controls < 2)
    return;
  OdGeInterval range;
  curve.getInterval(range);
  const double from = range.lowerBound(), to = range.upperBound();
  // An unbounded curve cannot be stepped through evenly, and an empty or reversed range has
  // nothing to draw.
  if (!std::isfinite(from) || !std::isfinite(to) || !(to > from))
    return;
  // Enough points per span of the knots that a curve of its degree looks smooth; a linear one
  // needs its knots only but gets a few more.
  int count = std::clamp(controls * std::max(curve.degree(), 1) * 8, 16, kMaxSegments);
  // With a deviation set, the count becomes the square root of polygon length / (8 * deviation):
  // length 100 and deviation 0.01 give sqrt(1250), so 36 segments. Without one, a cubic with four
  // control points takes 4 * 3 * 8 = 96.
  if (m_deviation > 0.0) {
    double polygon = 0.0;
    for (int i = 1; i < controls; ++i)
      polygon += (curve.controlPointAt(i) - curve.controlPointAt(i - 1)).length();
    // The 1e-9 avoids a division by zero when all control points coincide; the count is then 16.
    count = std::clamp(
      static_cast<int>(std::ceil(polygon / std::sqrt(8.0 * m_deviation * std::max(polygon, 1e-9)))), 16,
      kMaxSegments);
  }
  std::vector<OdGePoint3d> points;
  points.reserve(static_cast<size_t>(count) + 1);
  for (int i = 0; i <= count; ++i)
    points.push_back(curve.evalPoint(from + (to - from) * i / count));
  polylineOut(static_cast<OdInt32>(points.size()), points.data());
}

// Lays the stroke font out along the text line and returns one point list per pen stroke. Glyph
// points become u along direction and w along upVector, so size and rotation come from these
// vectors and not from the style.
std::vector<std::vector<OdGePoint3d>>
OdGiGeometrySimplifier::textStrokes(const OdGePoint3d& position, const OdGeVector3d& direction,
                                    const OdGeVector3d& upVector, const OdChar* message, OdInt32 length,
                                    const OdGiTextStyle* style, bool raw)
{
  std::vector<std::vector<OdGePoint3d>> out;
  if (!message || length <= 0)
    return out;
  // Codes are resolved before the width is reckoned, so a left-out %%u takes no room.
  const std::vector<OdChar> chars = displayed(message, length, raw);
  // The clamp stops short of a right angle, where the tangent grows without bound; tan(1.48) is
  // about 11.
  const double slant = style ? std::tan(std::clamp(style->obliquingAngle(), -1.48, 1.48)) : 0.0;
  const double tracking = style && style->trackingPercent() > 0.0 ? style->trackingPercent() : 1.0;
  const bool backward = style && style->isBackward();
  const bool upsideDown = style && style->isUpsideDown();
  // Needed ahead of the loop because backward text is mirrored within the whole width: with a
  // total of 3, a point at 0.5 lands at 2.5.
  const double totalAdvance = odgi::kAdvance * tracking * static_cast<double>(chars.size());
  // direction has the length of height x width factor, upVector that of the height.
  double advance = 0.0;
  for (OdChar c : chars) {
    for (const odgi::Stroke& stroke : odgi::glyphStrokes(c)) {
      std::vector<OdGePoint3d> points;
      points.reserve(stroke.size());
      for (const odgi::StrokePoint& p : stroke) {
        const double v = p.y * odgi::kGridY;
        double u = advance + p.x * odgi::kGridX + slant * v;
        double w = v;
        if (backward)
          u = totalAdvance - u;
        // Base line and top change places. The slant above was taken from v, before this flip.
        if (upsideDown)
          w = 1.0 - w;
        points.push_back(position + direction * u + upVector * w);
      }
      out.push_back(std::move(points));
    }
    advance += odgi::kAdvance * tracking;
  }
  return out;
}

// Reports the box of the text first, then draws the text either as filled bands through shellProc
// or as strokes through polylineOut.
void OdGiGeometrySimplifier::textProc(const OdGePoint3d& position, const OdGeVector3d& direction,
                                      const OdGeVector3d& upVector, const OdChar* message, OdInt32 length,
                                      bool raw, const OdGiTextStyle* style)
{
  if (!message || length <= 0)
    return;
  const std::vector<OdChar> chars = displayed(message, length, raw);
  const double tracking = style && style->trackingPercent() > 0.0 ? style->trackingPercent() : 1.0;
  const double width = odgi::kAdvance * tracking * static_cast<double>(chars.size());
  const OdGePoint3d corners[4] = {position, position + direction * width,
                                  position + direction * width + upVector, position + upVector};
  textBoxOut(corners);
  if (m_trueTypeAreas && style && style->isTtfFont()) {
    std::vector<OdGePoint3d> points;
    std::vector<OdInt32> faces;
    textAreas(position, direction, upVector, message, length, style, raw, points, faces);
    if (!points.empty())
      shellProc(static_cast<OdInt32>(points.size()), points.data(), static_cast<OdInt32>(faces.size()),
                faces.data(), nullptr);
    return;
  }
  for (const auto& stroke : textStrokes(position, direction, upVector, message, length, style, raw))
    polylineOut(static_cast<OdInt32>(stroke.size()), stroke.data());
}

// Turns each stroke segment into a four-cornered face in the form shellProc reads: a 4, then four
// indices. The second band adds 4, 4, 5, 6, 7, as bands share no vertices.
void OdGiGeometrySimplifier::textAreas(const OdGePoint3d& position, const OdGeVector3d& direction,
                                       const OdGeVector3d& upVector, const OdChar* message, OdInt32 length,
                                       const OdGiTextStyle* style, bool raw, std::vector<OdGePoint3d>& points,
                                       std::vector<OdInt32>& faces)
{
  points.clear();
  faces.clear();
  OdGeVector3d normal = direction.crossProduct(upVector);
  if (normal.isZeroLength() || !std::isfinite(normal.length()))
    return;
  normal.normalize();
  // Half the width of a band, which is 12 percent of the text height in all.
  const double half = 0.06 * upVector.length();
  auto band = [&](const OdGePoint3d& a, const OdGePoint3d& b) {
    // A band along a to b, reaching half its width past both ends so that joints close; a
    // dot is a square.
    OdGeVector3d along = b - a;
    // direction can stand in for a dot because the test of the cross product above has ruled out a
    // zero direction.
    along = along.isZeroLength() ? direction.normal() : along.normal();
    const OdGeVector3d side = normal.crossProduct(along) * half;
    const OdGePoint3d from = a - along * half, to = b + along * half;
    faces.push_back(4);
    // The corners run counter-clockwise as seen from the tip of the normal. The index is taken
    // before the push, while size() is still the new point's position.
    for (const OdGePoint3d& p : {from - side, to - side, to + side, from + side}) {
      faces.push_back(static_cast<OdInt32>(points.size()));
      points.push_back(p);
    }
  };
  for (const auto& stroke : textStrokes(position, direction, upVector, message, length, style, raw)) {
    // A lone point has no segment for the loop below, so it gets a band from itself to itself.
    if (stroke.size() == 1)
      band(stroke[0], stroke[0]);
    for (size_t i = 1; i < stroke.size(); ++i)
      band(stroke[i - 1], stroke[i]);
  }
}

namespace
{
// The current shell or mesh, for the length of one call.
struct VertexScope
{
  const OdGePoint3d*& list;
  OdInt32& count;
  const OdGiVertexData*& data;
  const OdGePoint3d* savedList;
  OdInt32 savedCount;
  const OdGiVertexData* savedData;
  VertexScope(const OdGePoint3d*& l, OdInt32& c, const OdGiVertexData*& d, const OdGePoint3d* nl, OdInt32 nc,
              const OdGiVertexData* nd)
    : list(l), count(c), data(d), savedList(l), savedCount(c), savedData(d)
  {
    // The initializer list has already saved the old values, so they can be overwritten here.
    list = nl;
    count = nc;
    data = nd;
  }
  // Runs on an exception too, and brings the outer shell or mesh back when a callback has drawn
  // another one in between.
  ~VertexScope()
  {
    list = savedList;
    count = savedCount;
    data = savedData;
  }
};
} // namespace

void OdGiGeometrySimplifier::shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                       OdInt32 faceListSize, const OdInt32* faceList)
{
  shellProc(numVertices, vertexList, faceListSize, faceList, nullptr);
}

void OdGiGeometrySimplifier::shellProc(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                       OdInt32 faceListSize, const OdInt32* faceList,
                                       const OdGiVertexData* vertexData)
{
  if (numVertices <= 0 || !vertexList || faceListSize <= 0 || !faceList)
    return;
  // Must come before generateShellFaces, which takes no vertices and reads the members.
  VertexScope scope(m_vertexList, m_vertexCount, m_vertexData, vertexList, numVertices, vertexData);
  generateShellFaces(faceListSize, faceList);
}

// Walks a list of counts and indices: 4, 0, 1, 2, 3, -3, 4, 5, 6 gives a loop of four points and
// then one of three. A count that promises more than the list holds ends with the list.
void OdGiGeometrySimplifier::generateShellFaces(OdInt32 faceListSize, const OdInt32* faceList)
{
  const OdInt32 numVertices = m_vertexCount;
  const OdGePoint3d* vertexList = m_vertexList;
  std::vector<OdGePoint3d> face;
  for (OdInt32 i = 0; i < faceListSize;) {
    // A negative count is a hole of the face before it: drawn as its own loop.
    const OdInt32 count = std::abs(faceList[i++]);
    face.clear();
    for (OdInt32 k = 0; k < count && i < faceListSize; ++k, ++i) {
      const OdInt32 index = faceList[i];
      // An index outside the vertex list is dropped, and the face goes out with the points that
      // remain.
      if (index >= 0 && index < numVertices)
        face.push_back(vertexList[index]);
    }
    if (face.size() >= 2)
      polygonOut(static_cast<OdInt32>(face.size()), face.data(), nullptr);
  }
}

void OdGiGeometrySimplifier::meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList)
{
  meshProc(rows, columns, vertexList, nullptr);
}

void OdGiGeometrySimplifier::meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList,
                                      const OdGiVertexData* vertexData)
{
  if (rows <= 0 || columns <= 0 || !vertexList)
    return;
  VertexScope scope(m_vertexList, m_vertexCount, m_vertexData, vertexList, rows * columns, vertexData);
  generateMeshFaces(rows, columns);
}

// Sends out (rows - 1) * (columns - 1) quads, so 3 rows of 4 points make 6. m_vertexList must hold
// the points row by row.
void OdGiGeometrySimplifier::generateMeshFaces(OdInt32 rows, OdInt32 columns)
{
  const OdGePoint3d* vertexList = m_vertexList;
  // A single row or column has no cells and is drawn as a line through its points.
  if (rows < 2 || columns < 2) {
    if (rows * columns >= 2)
      polylineOut(rows * columns, vertexList);
    return;
  }
  for (OdInt32 r = 0; r + 1 < rows; ++r)
    for (OdInt32 c = 0; c + 1 < columns; ++c) {
      // The corners go round the cell, not in storage order: with 4 columns the first cell is 0,
      // 1, 5, 4.
      const OdGePoint3d quad[4] = {vertexList[r * columns + c], vertexList[r * columns + c + 1],
                                   vertexList[(r + 1) * columns + c + 1], vertexList[(r + 1) * columns + c]};
      polygonOut(4, quad, nullptr);
    }
}

void OdGiGeometrySimplifier::xlineProc(const OdGePoint3d& first, const OdGePoint3d& second)
{
  OdGeVector3d d = second - first;
  if (d.isZeroLength())
    return;
  d.normalize();
  // An endless line is cut to a million units on either side of first, however far away second
  // lies.
  const OdGePoint3d points[2] = {first - d * 1e6, first + d * 1e6};
  polylineOut(2, points);
}

void OdGiGeometrySimplifier::rayProc(const OdGePoint3d& base, const OdGePoint3d& through)
{
  OdGeVector3d d = through - base;
  if (d.isZeroLength())
    return;
  d.normalize();
  const OdGePoint3d points[2] = {base, base + d * 1e6};
  polylineOut(2, points);
}

// Draws the frame, not the pixels. u and v are the steps of one pixel, so 200 pixels with a u of
// length 0.5 span 100 units.
void OdGiGeometrySimplifier::rasterImageProc(const OdGePoint3d& origin, const OdGeVector3d& u,
                                             const OdGeVector3d& v, const OdGiRasterImage* image)
{
  if (!image)
    return;
  const double w = image->pixelWidth(), h = image->pixelHeight();
  const OdGePoint3d frame[5] = {origin, origin + u * w, origin + u * w + v * h, origin + v * h, origin};
  polylineOut(5, frame);
}
