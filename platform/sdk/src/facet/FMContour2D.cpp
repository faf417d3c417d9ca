#include <algorithm>
#include <cmath>

#include "FacetModeler/FMContour2D.h"
#include "Ge/GeLinearEnt3d.h"
#include "OdError.h"
#include "OdaDefs.h"

namespace FacetModeler
{
namespace
{
// One field of the vertex at index, or erInvalidIndex past the last.
template <class V, class T>
Result vertexField(const std::vector<V>& vertices, unsigned int index, T V::*field, T& value)
{
  if (index >= vertices.size())
    return erInvalidIndex;
  value = vertices[index].*field;
  return erOk;
}
} // namespace

OdGeTol FMGeGbl::gTol(1e-10, 1e-10);

// ---- Segment2D

Segment2D::Segment2D(const OdGePoint2d& start, const OdGePoint2d& end, double bulge)
{
  set(start, end, bulge);
}

Segment2D& Segment2D::set(const OdGePoint2d& start, const OdGePoint2d& end, double bulge)
{
  m_start = start;
  m_end = end;
  m_bulge = bulge;
  return *this;
}

Segment2D::Type Segment2D::type() const
{
  if (m_start.isEqualTo(m_end, OdGeTol(0.0)))
    return kPoint;
  return m_bulge != 0.0 ? kArc : kLine;
}

OdGeCircArc2d Segment2D::getArc() const
{
  if (type() != kArc)
    throw OdError(eNotApplicable);
  return OdGeCircArc2d(m_start, m_end, m_bulge, true);
}

double Segment2D::length() const
{
  if (type() != kArc)
    return m_start.distanceTo(m_end);
  const double sweep = 4.0 * std::atan(std::fabs(m_bulge));
  const double radius = m_start.distanceTo(m_end) / (2.0 * std::sin(sweep / 2.0));
  return radius * sweep;
}

OdGePoint2d Segment2D::pointAt(double fraction) const
{
  if (type() != kArc)
    return m_start + (m_end - m_start) * fraction;
  const OdGeCircArc2d arc = getArc();
  return arc.evalPoint(arc.startAng() + (arc.endAng() - arc.startAng()) * fraction);
}

double Segment2D::nearestFraction(const OdGePoint2d& point) const
{
  switch (type()) {
  case kPoint:
    return 0.0;
  case kLine:
    return getLineSeg().paramOf(point);
  default: {
    const OdGeCircArc2d arc = getArc();
    return (arc.paramOf(point) - arc.startAng()) / (arc.endAng() - arc.startAng());
  }
  }
}

// ---- Contour2D

Contour2D::Contour2D(const OdGeExtents2d& box)
{
  if (!box.isValidExtents())
    return;
  const OdGePoint2d lo = box.minPoint(), hi = box.maxPoint();
  appendVertex(lo);
  appendVertex(OdGePoint2d(hi.x, lo.y));
  appendVertex(hi);
  appendVertex(OdGePoint2d(lo.x, hi.y));
  m_closed = true;
}

Contour2D::Contour2D(const OdGePoint2dArray& points, bool closed) : m_closed(closed)
{
  for (const OdGePoint2d& p : points)
    appendVertex(p);
}

Result Contour2D::appendVertex(const OdGePoint2d& point, double bulge, OdUInt32 metadata, OdIntPtr vertexId)
{
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(bulge))
    return erWrongParameters;
  m_vertices.push_back({point, bulge, metadata, vertexId});
  return erOk;
}

void Contour2D::clear()
{
  m_vertices.clear();
  m_closed = false;
}

unsigned int Contour2D::numSegments() const
{
  const unsigned int n = numVerts();
  if (n < 2)
    return 0;
  return m_closed ? n : n - 1;
}

Result Contour2D::getPointAt(unsigned int index, OdGePoint2d& point) const
{
  return vertexField(m_vertices, index, &Vertex::point, point);
}

Result Contour2D::getBulgeAt(unsigned int index, double& bulge) const
{
  return vertexField(m_vertices, index, &Vertex::bulge, bulge);
}

Result Contour2D::setBulgeAt(unsigned int index, double bulge)
{
  if (index >= m_vertices.size())
    return erInvalidIndex;
  if (!std::isfinite(bulge))
    return erWrongParameters;
  m_vertices[index].bulge = bulge;
  return erOk;
}

Result Contour2D::getMetadataAt(unsigned int index, OdUInt32& metadata) const
{
  return vertexField(m_vertices, index, &Vertex::metadata, metadata);
}

Result Contour2D::segmentAt(unsigned int index, Segment2D& segment) const
{
  if (index >= numSegments())
    return erInvalidIndex;
  const Vertex& a = m_vertices[index];
  const Vertex& b = m_vertices[(index + 1) % m_vertices.size()];
  segment.set(a.point, b.point, a.bulge);
  return erOk;
}

Result Contour2D::getGeomExtens(OdGeExtents2d& extents) const
{
  extents = OdGeExtents2d();
  for (const Vertex& v : m_vertices)
    extents.addPoint(v.point);
  Segment2D s;
  for (unsigned int i = 0; i < numSegments(); ++i) {
    segmentAt(i, s);
    if (s.isArc()) {
      OdGeExtents2d e;
      s.getArc().getGeomExtents(e);
      extents.addExt(e);
    }
  }
  return erOk;
}

void Contour2D::translate(const OdGeVector2d& offset)
{
  for (Vertex& v : m_vertices)
    v.point += offset;
}

void Contour2D::reverse()
{
  const size_t n = m_vertices.size();
  if (n < 2)
    return;
  // Vertex i's segment ran to i+1; reversed, the bulge sits on the other end, negated.
  std::vector<Vertex> r(n);
  for (size_t i = 0; i < n; ++i) {
    r[i] = m_vertices[n - 1 - i];
    const size_t seg = m_closed ? (2 * n - 2 - i) % n : n - 2 - i;
    r[i].bulge = (m_closed || i + 1 < n) ? -m_vertices[seg].bulge : 0.0;
  }
  m_vertices = r;
}

double Contour2D::signedArea() const
{
  const size_t n = m_vertices.size();
  if (n < 2)
    return 0.0;
  double twice = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const OdGePoint2d& a = m_vertices[i].point;
    const OdGePoint2d& b = m_vertices[(i + 1) % n].point;
    twice += a.x * b.y - b.x * a.y;
  }
  double arcs = 0.0;
  Segment2D s;
  for (unsigned int i = 0; i < numSegments(); ++i) {
    segmentAt(i, s);
    if (!s.isArc())
      continue;
    // The circular segment between chord and arc: r^2 / 2 (θ - sin θ), outward for a positive
    // bulge.
    const double sweep = 4.0 * std::atan(std::fabs(s.bulge()));
    const double radius = s.startPt().distanceTo(s.endPt()) / (2.0 * std::sin(sweep / 2.0));
    arcs += (s.bulge() > 0.0 ? 1.0 : -1.0) * radius * radius / 2.0 * (sweep - std::sin(sweep));
  }
  return twice / 2.0 + arcs;
}

double Contour2D::area() const { return std::fabs(signedArea()); }

double Contour2D::length() const
{
  double sum = 0.0;
  Segment2D s;
  for (unsigned int i = 0; i < numSegments(); ++i) {
    segmentAt(i, s);
    sum += s.length();
  }
  return sum;
}

bool Contour2D::isOn(const OdGePoint2d& point, double* param, const OdGeTol& tol) const
{
  double p;
  OdGePoint2d nearest;
  if (nearestParam(point, p, &nearest) != erOk || nearest.distanceTo(point) > tol.equalPoint())
    return false;
  if (param)
    *param = p;
  return true;
}

bool Contour2D::contains(const OdGePoint2d& point, const OdGeTol& tol) const
{
  return contains(point, nullptr, tol);
}

bool Contour2D::contains(const OdGePoint2d& point, bool* onBorder, const OdGeTol& tol) const
{
  if (onBorder)
    *onBorder = false;
  const size_t n = m_vertices.size();
  if (n < 3 && !(n == 2 && m_vertices[0].bulge != 0.0))
    return false;
  if (isOn(point, nullptr, tol)) {
    if (onBorder)
      *onBorder = true;
    return true;
  }
  // Inside the chord polygon, flipped by each arc's circular segment holding the point. A
  // point on an arc's chord is moved off it by a hair first: it is off the border, so that
  // cannot change the answer.
  OdGeExtents2d box;
  getGeomExtens(box);
  const double hair = 1e-9 * (1.0 + box.diagonal().length());
  const OdGeVector2d nudges[] = {OdGeVector2d(0.0, 0.0), OdGeVector2d(0.6, 0.8) * hair,
                                 OdGeVector2d(-0.28, 0.96) * hair, OdGeVector2d(0.96, -0.28) * hair};
  Segment2D s;
  for (const OdGeVector2d& nudge : nudges) {
    const OdGePoint2d q = point + nudge;
    bool onChord = false, inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const OdGePoint2d& a = m_vertices[i].point;
      const OdGePoint2d& b = m_vertices[j].point;
      if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
        inside = !inside;
    }
    for (unsigned int i = 0; i < n && !onChord; ++i) {
      segmentAt(i, s);
      if (!s.isArc())
        continue;
      const OdGeCircArc2d arc = s.getArc();
      if (q.distanceTo(arc.center()) >= arc.radius())
        continue;
      // On the arc's side of the chord: a positive bulge bows to the right.
      const OdGeVector2d chord = s.endPt() - s.startPt();
      const double side = chord.crossProduct(q - s.startPt());
      if (std::fabs(side) <= 1e-12 * chord.lengthSqrd())
        onChord = true;
      else if ((s.bulge() > 0.0 && side < 0.0) || (s.bulge() < 0.0 && side > 0.0))
        inside = !inside;
    }
    if (!onChord)
      return inside;
  }
  return false;
}

bool Contour2D::isInsideContour(const Contour2D& other, bool allowBorder, const OdGeTol& tol) const
{
  if (isEmpty() || other.isEmpty())
    return false;
  std::vector<Intersection> crossings;
  const bool touching = intersect(other, crossings, tol) > 0;
  if (touching && !allowBorder)
    return false;
  // Every vertex and every segment's middle inside (or on) the other.
  Segment2D s;
  for (unsigned int i = 0; i < numSegments(); ++i) {
    segmentAt(i, s);
    for (const OdGePoint2d& p : {s.startPt(), s.pointAt(0.5)}) {
      bool border = false;
      if (!other.contains(p, &border, tol) || (border && !allowBorder))
        return false;
    }
  }
  if (!touching)
    return true;
  // Touching: no piece between two meeting points may leave the other contour.
  std::vector<double> params;
  for (const Intersection& x : crossings)
    params.push_back(x.param1);
  std::sort(params.begin(), params.end());
  for (size_t i = 0; i + 1 < params.size(); ++i) {
    OdGePoint2d mid;
    getPointAtParam((params[i] + params[i + 1]) / 2.0, mid);
    if (!other.contains(mid, tol))
      return false;
  }
  return true;
}

namespace
{
OdGePoint3d lift(const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, 0.0); }

// The contour parameter of a point on segment i.
double paramOn(const Segment2D& s, unsigned int i, const OdGePoint2d& p) { return i + s.nearestFraction(p); }

void addUnique(std::vector<Intersection>& points, const Intersection& x, double tol)
{
  for (const Intersection& q : points)
    if (q.point.distanceTo(x.point) <= tol)
      return;
  points.push_back(x);
}
} // namespace

OdUInt32 Contour2D::intersect(const Contour2D& other, std::vector<Intersection>& points,
                              const OdGeTol& tol) const
{
  const size_t before = points.size();
  std::vector<Intersection> found;
  Segment2D a, b;
  const double dedupe = std::max(tol.equalPoint(), 1e-12);
  for (unsigned int i = 0; i < numSegments(); ++i) {
    segmentAt(i, a);
    for (unsigned int j = 0; j < other.numSegments(); ++j) {
      other.segmentAt(j, b);
      OdGePoint2d p1, p2;
      int n = 0;
      if (a.type() == Segment2D::kPoint || b.type() == Segment2D::kPoint)
        continue;
      if (!a.isArc() && !b.isArc()) {
        n = a.getLineSeg().intersectWith(b.getLineSeg(), p1, tol) ? 1 : 0;
      } else if (a.isArc() && b.isArc()) {
        a.getArc().intersectWith(b.getArc(), n, p1, p2, tol);
      } else if (a.isArc()) {
        a.getArc().intersectWith(b.getLineSeg(), n, p1, p2, tol);
      } else {
        b.getArc().intersectWith(a.getLineSeg(), n, p1, p2, tol);
      }
      for (int k = 0; k < n; ++k) {
        const OdGePoint2d& p = k == 0 ? p1 : p2;
        addUnique(found, {p, paramOn(a, i, p), paramOn(b, j, p)}, dedupe);
      }
    }
  }
  points.insert(points.end(), found.begin(), found.end());
  return static_cast<OdUInt32>(points.size() - before);
}

OdUInt32 Contour2D::intersectLine(const OdGePoint2d& origin, const OdGeVector2d& direction,
                                  std::vector<Intersection>& points, const OdGeTol& tol) const
{
  if (direction.isZeroLength())
    return 0;
  const size_t before = points.size();
  std::vector<Intersection> found;
  const OdGeLine3d line(lift(origin), OdGeVector3d(direction.x, direction.y, 0.0));
  const double dedupe = std::max(tol.equalPoint(), 1e-12);
  Segment2D s;
  for (unsigned int i = 0; i < numSegments(); ++i) {
    segmentAt(i, s);
    OdGePoint3d p1, p2;
    int n = 0;
    if (s.type() == Segment2D::kLine)
      n = OdGeLineSeg3d(lift(s.startPt()), lift(s.endPt())).intersectWith(line, p1, tol) ? 1 : 0;
    else if (s.isArc())
      s.getArc().arc3d().intersectWith(line, n, p1, p2, tol);
    for (int k = 0; k < n; ++k) {
      const OdGePoint2d p = (k == 0 ? p1 : p2).convert2d();
      addUnique(found, {p, paramOn(s, i, p), (p - origin).dotProduct(direction) / direction.lengthSqrd()},
                dedupe);
    }
  }
  points.insert(points.end(), found.begin(), found.end());
  return static_cast<OdUInt32>(points.size() - before);
}

Result Contour2D::nearestParam(const OdGePoint2d& point, double& param, OdGePoint2d* nearest) const
{
  if (m_vertices.empty())
    return erWrongParameters;
  if (m_vertices.size() == 1) {
    param = 0.0;
    if (nearest)
      *nearest = m_vertices[0].point;
    return erOk;
  }
  double best = 1e300;
  Segment2D s;
  for (unsigned int i = 0; i < numSegments(); ++i) {
    segmentAt(i, s);
    const double f = s.nearestFraction(point);
    const OdGePoint2d q = s.pointAt(f);
    if (q.distanceTo(point) < best) {
      best = q.distanceTo(point);
      param = i + f;
      if (nearest)
        *nearest = q;
    }
  }
  return erOk;
}

Result Contour2D::getPointAtParam(double param, OdGePoint2d& point) const
{
  const unsigned int segments = numSegments();
  if (segments == 0 || !(param >= 0.0) || param > segments + 1e-12)
    return erParamBounds;
  const unsigned int i = std::min(static_cast<unsigned int>(param), segments - 1);
  Segment2D s;
  segmentAt(i, s);
  point = s.pointAt(param - i);
  return erOk;
}

void Contour2D::flatten(OdGePoint2dArray& points, double deviation) const
{
  points.clear();
  if (m_vertices.empty())
    return;
  Segment2D s;
  for (unsigned int i = 0; i < numSegments(); ++i) {
    segmentAt(i, s);
    points.append(s.startPt());
    if (!s.isArc())
      continue;
    const OdGeCircArc2d arc = s.getArc();
    const double sweep = arc.endAng() - arc.startAng();
    // Chords of angle 2 acos(1 - deviation / r) stay within deviation of the arc.
    const double ratio = std::min(1.0, deviation / arc.radius());
    const double step = ratio >= 1.0 ? sweep : 2.0 * std::acos(1.0 - ratio);
    const int pieces = std::min(4096, std::max(2, static_cast<int>(std::ceil(sweep / step))));
    for (int k = 1; k < pieces; ++k)
      points.append(s.pointAt(static_cast<double>(k) / pieces));
  }
  if (!m_closed)
    points.append(m_vertices.back().point);
}
} // namespace FacetModeler
