/*
 * Implements lines, segments and rays in space as a base point plus a parameter times a direction
 * vector, and planes that can be cut by them. The three linear types share that form and differ
 * mainly in the interval returned by getInterval, which the shared code uses to clamp or reject
 * parameters. The direction is not normalised, so one unit of parameter spans the length of the
 * direction, and code that mixes distances with parameters has to divide by it. Intersections
 * first solve for the unbounded carrier line and then check the parameter against the bounds.
 */
#include <algorithm>
#include <cmath>

#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"

// ---- OdGeLinearEnt3d

bool OdGeLinearEnt3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kLinearEnt3d || OdGeCurve3d::isKindOf(entType);
}

void OdGeLinearEnt3d::getLine(OdGeLine3d& line) const { line.set(m_point, m_dir); }

// Parameter of the perpendicular foot on the unbounded carrier line. With base (0,0,0), direction
// (2,0,0) and point (3,4,0) it is 6 / 4 = 1.5, which is the point (3,0,0). A zero direction, which
// a degenerate segment can have, gives 0 and so the base point.
double OdGeLinearEnt3d::footParam(const OdGePoint3d& point) const
{
  const double len2 = m_dir.lengthSqrd();
  return len2 > 0.0 ? (point - m_point).dotProduct(m_dir) / len2 : 0.0;
}

bool OdGeLinearEnt3d::containsParam(double t, const OdGeTol& tol) const
{
  OdGeInterval i;
  getInterval(i);
  // The tolerance is a distance; convert it to parameter units.
  const double len = m_dir.length();
  // For a direction of length 100 and a tolerance of 0.01, the slack is 0.0001 in parameter units.
  // Without the division, long segments would accept points far beyond their ends.
  const double slack = len > 0.0 ? tol.equalPoint() / len : 0.0;
  if (i.isBoundedBelow() && t < i.lowerBound() - slack)
    return false;
  if (i.isBoundedAbove() && t > i.upperBound() + slack)
    return false;
  return true;
}

OdGePoint3d OdGeLinearEnt3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const
{
  derivatives.clear();
  // The first entry is the first derivative, which is the direction because the position is linear
  // in the parameter; higher derivatives vanish.
  for (int i = 0; i < numDeriv; ++i)
    derivatives.append(i == 0 ? m_dir : OdGeVector3d());
  return evalPoint(param);
}

double OdGeLinearEnt3d::paramOf(const OdGePoint3d& point, const OdGeTol& tol) const
{
  double t = footParam(point);
  OdGeInterval i;
  getInterval(i);
  // Clamping the foot gives the true nearest point, since the distance grows steadily on either
  // side of it.
  if (i.isBoundedBelow())
    t = std::max(t, i.lowerBound());
  if (i.isBoundedAbove())
    t = std::min(t, i.upperBound());
  return t;
}

OdGePoint3d OdGeLinearEnt3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const
{
  return evalPoint(paramOf(point, tol));
}

OdGePoint3d OdGeLinearEnt3d::projClosestPointTo(const OdGePoint3d& point, const OdGeVector3d& direction,
                                                const OdGeTol& tol) const
{
  // Closest approach of this line and the viewing line, then kept within the bounds.
  const OdGeVector3d d1 = m_dir, d2 = direction, w = m_point - point;
  const double a = d1.dotProduct(d1), b = d1.dotProduct(d2), c = d2.dotProduct(d2);
  const double denom = a * c - b * b;
  // Lines that are parallel, or that have a zero direction, have no single closest approach, so
  // the ordinary nearest point is used and the division below is avoided.
  if (a == 0.0 || c == 0.0 || d1.isParallelTo(d2, tol) || denom <= 0.0)
    return closestPointTo(point, tol);
  // For a line through the origin along x, the point (3,5,7) and a view along z, this gives s = 3
  // and so the point (3,0,0).
  double s = (b * d2.dotProduct(w) - c * d1.dotProduct(w)) / denom;
  OdGeInterval i;
  getInterval(i);
  if (i.isBoundedBelow())
    s = std::max(s, i.lowerBound());
  if (i.isBoundedAbove())
    s = std::min(s, i.upperBound());
  return evalPoint(s);
}

double OdGeLinearEnt3d::length(double fromParam, double toParam, double tol) const
{
  return std::fabs(toParam - fromParam) * m_dir.length();
}

double OdGeLinearEnt3d::paramAtLength(double datumParam, double len, bool posParamDir, double tol) const
{
  const double d = m_dir.length();
  // A zero direction cannot cover any length, so the parameter stays where it is. Otherwise a
  // direction of length 5 and a len of 10 move the parameter by 2.
  if (d == 0.0)
    return datumParam;
  return datumParam + (posParamDir ? len : -len) / d;
}

// A line lies in infinitely many planes; this picks the one whose normal is the perpendicular
// vector of the direction.
bool OdGeLinearEnt3d::isPlanar(OdGePlane& plane, const OdGeTol& tol) const
{
  plane.set(m_point, m_dir.perpVector());
  return true;
}

bool OdGeLinearEnt3d::isLinear(OdGeLine3d& line, const OdGeTol& tol) const
{
  getLine(line);
  return true;
}

OdGeEntity3d& OdGeLinearEnt3d::transformBy(const OdGeMatrix3d& xfm)
{
  // The point at parameter 1 must be computed before m_point is overwritten. Taking the direction
  // as the difference of two moved points also carries any scaling into its length, so parameters
  // keep their meaning under an affine matrix.
  const OdGePoint3d end = xfm * (m_point + m_dir);
  m_point = xfm * m_point;
  m_dir = end - m_point;
  return *this;
}

bool OdGeLinearEnt3d::isParallelTo(const OdGeLinearEnt3d& other, const OdGeTol& tol) const
{
  return m_dir.isParallelTo(other.m_dir, tol);
}

bool OdGeLinearEnt3d::isPerpendicularTo(const OdGeLinearEnt3d& other, const OdGeTol& tol) const
{
  return m_dir.isPerpendicularTo(other.m_dir, tol);
}

bool OdGeLinearEnt3d::isColinearTo(const OdGeLinearEnt3d& other, const OdGeTol& tol) const
{
  if (!isParallelTo(other, tol))
    return false;
  // Compares carrier lines and ignores the bounds, so two separate segments on one line are
  // colinear. The distance is measured from the other base point to its foot on this line.
  const OdGePoint3d foot = m_point + m_dir * footParam(other.m_point);
  return foot.distanceTo(other.m_point) <= tol.equalPoint();
}

bool OdGeLinearEnt3d::intersectWith(const OdGeLinearEnt3d& other, OdGePoint3d& point,
                                    const OdGeTol& tol) const
{
  // Closest points of the two carrier lines: solve for s, t in
  // (p1 + s d1) - (p2 + t d2) perpendicular to d1 and d2.
  const OdGeVector3d d1 = m_dir, d2 = other.m_dir, w = m_point - other.m_point;
  const double a = d1.dotProduct(d1), b = d1.dotProduct(d2), c = d2.dotProduct(d2);
  const double d = d1.dotProduct(w), e = d2.dotProduct(w);
  const double denom = a * c - b * b;
  // Parallel entities report no intersection even when they overlap, because there is no single
  // point to return. The check on denom guards the divisions below.
  if (a == 0.0 || c == 0.0 || isParallelTo(other, tol) || std::fabs(denom) <= 1e-300)
    return false;
  const double s = (b * e - c * d) / denom;
  const double t = (a * e - b * d) / denom;
  const OdGePoint3d p1 = evalPoint(s), p2 = other.evalPoint(t);
  // Skew lines have a closest approach too, so the gap between the two points decides whether they
  // really meet.
  if (p1.distanceTo(p2) > tol.equalPoint())
    return false;
  if (!containsParam(s, tol) || !other.containsParam(t, tol))
    return false;
  // The two points may differ within the tolerance, so their midpoint is returned. On failure the
  // point is left unchanged.
  point = p1 + (p2 - p1) * 0.5;
  return true;
}

// ---- OdGeLine3d

OdGeLine3d::OdGeLine3d() = default;
OdGeLine3d::OdGeLine3d(const OdGePoint3d& point, const OdGeVector3d& direction) { set(point, direction); }
OdGeLine3d::OdGeLine3d(const OdGePoint3d& point1, const OdGePoint3d& point2) { set(point1, point2); }

OdGeLine3d& OdGeLine3d::set(const OdGePoint3d& point, const OdGeVector3d& direction)
{
  // Tested before any member is assigned, so a rejected direction leaves the line as it was. Two
  // coincident points end up here as well, through the two-point overload.
  if (direction.isZeroLength())
    throw OdError(eInvalidInput);
  m_point = point;
  m_dir = direction;
  return *this;
}

OdGeLine3d& OdGeLine3d::set(const OdGePoint3d& point1, const OdGePoint3d& point2)
{
  return set(point1, point2 - point1);
}

bool OdGeLine3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kLine3d || OdGeLinearEnt3d::isKindOf(entType);
}

bool OdGeLine3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
  return other.type() == type() && isColinearTo(static_cast<const OdGeLinearEnt3d&>(other), tol);
}

void OdGeLine3d::getInterval(OdGeInterval& interval) const { interval.set(); }

// The base point stays at parameter 0, so the point formerly at t is now at -t.
OdGeCurve3d& OdGeLine3d::reverseParam()
{
  m_dir.negate();
  return *this;
}

// ---- OdGeLineSeg3d

OdGeLineSeg3d::OdGeLineSeg3d() = default;
OdGeLineSeg3d::OdGeLineSeg3d(const OdGePoint3d& start, const OdGePoint3d& end) { set(start, end); }
OdGeLineSeg3d::OdGeLineSeg3d(const OdGePoint3d& point, const OdGeVector3d& direction)
{
  set(point, direction);
}

// Unlike a line or a ray, a segment accepts coincident points and then has a zero direction, which
// the shared methods must tolerate.
OdGeLineSeg3d& OdGeLineSeg3d::set(const OdGePoint3d& start, const OdGePoint3d& end)
{
  m_point = start;
  m_dir = end - start;
  return *this;
}

OdGeLineSeg3d& OdGeLineSeg3d::set(const OdGePoint3d& point, const OdGeVector3d& direction)
{
  m_point = point;
  m_dir = direction;
  return *this;
}

bool OdGeLineSeg3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kLineSeg3d || OdGeLinearEnt3d::isKindOf(entType);
}

bool OdGeLineSeg3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
  if (other.type() != type())
    return false;
  const OdGeLineSeg3d& seg = static_cast<const OdGeLineSeg3d&>(other);
  const OdGePoint3d s1 = startPoint(), e1 = endPoint(), s2 = seg.startPoint(), e2 = seg.endPoint();
  // Direction does not matter: a segment equals the one running from its end to its start.
  return (s1.isEqualTo(s2, tol) && e1.isEqualTo(e2, tol)) || (s1.isEqualTo(e2, tol) && e1.isEqualTo(s2, tol));
}

void OdGeLineSeg3d::getInterval(OdGeInterval& interval) const { interval.set(0.0, 1.0); }

bool OdGeLineSeg3d::hasStartPoint(OdGePoint3d& point) const
{
  point = startPoint();
  return true;
}

bool OdGeLineSeg3d::hasEndPoint(OdGePoint3d& point) const
{
  point = endPoint();
  return true;
}

OdGeCurve3d& OdGeLineSeg3d::reverseParam()
{
  // The end has to be taken while the direction still points to it. Afterwards the same points are
  // covered, with t becoming 1 - t.
  m_point = endPoint();
  m_dir.negate();
  return *this;
}

// set sorts the coordinates, so the segment may run in any direction.
void OdGeLineSeg3d::getGeomExtents(OdGeExtents3d& extents) const { extents.set(startPoint(), endPoint()); }

// ---- OdGeRay3d

OdGeRay3d::OdGeRay3d() = default;
OdGeRay3d::OdGeRay3d(const OdGePoint3d& point, const OdGeVector3d& direction) { set(point, direction); }
OdGeRay3d::OdGeRay3d(const OdGePoint3d& point1, const OdGePoint3d& point2) { set(point1, point2 - point1); }

OdGeRay3d& OdGeRay3d::set(const OdGePoint3d& point, const OdGeVector3d& direction)
{
  if (direction.isZeroLength())
    throw OdError(eInvalidInput);
  m_point = point;
  m_dir = direction;
  return *this;
}

bool OdGeRay3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kRay3d || OdGeLinearEnt3d::isKindOf(entType);
}

bool OdGeRay3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
  if (other.type() != type())
    return false;
  const OdGeRay3d& ray = static_cast<const OdGeRay3d&>(other);
  // Both the start and the direction must agree; rays along the same line with different starts
  // are not equal.
  return m_point.isEqualTo(ray.m_point, tol) && m_dir.isCodirectionalTo(ray.m_dir, tol);
}

void OdGeRay3d::getInterval(OdGeInterval& interval) const { interval.set(true, 0.0); }

bool OdGeRay3d::hasStartPoint(OdGePoint3d& point) const
{
  point = m_point;
  return true;
}

OdGeCurve3d& OdGeRay3d::reverseParam()
{
  // A ray has one end; turning it round gives the other half line.
  m_dir.negate();
  return *this;
}

// ---- planar entities

bool OdGePlanarEnt::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kPlanarEnt || OdGeSurface::isKindOf(entType);
}

bool OdGePlanarEnt::intersectWith(const OdGeLinearEnt3d& line, OdGePoint3d& point, const OdGeTol& tol) const
{
  const OdGeVector3d d = line.direction();
  const double denom = m_normal.dotProduct(d);
  // The limit scales with the length of the direction, so stretching the line does not change the
  // outcome. A zero direction gives 0 <= 0 and is rejected here, before the division.
  if (std::fabs(denom) <= tol.equalVector() * d.length())
    return false;
  // For the plane z = 5 with normal (0,0,1) and a line from the origin along (0,0,2), t is 10 / 4
  // * 1 = 2.5. A segment with that direction ends at z = 2, so the bounds check rejects it.
  const double t = m_normal.dotProduct(m_origin - line.pointOnLine()) / denom;
  if (!line.containsParam(t, tol))
    return false;
  point = line.evalPoint(t);
  return true;
}

bool OdGePlanarEnt::isParallelTo(const OdGePlanarEnt& other, const OdGeTol& tol) const
{
  return m_normal.isParallelTo(other.m_normal, tol);
}

bool OdGePlanarEnt::isCoplanarTo(const OdGePlanarEnt& other, const OdGeTol& tol) const
{
  // The offset between the origins is measured along the normal, so origins far apart within one
  // plane do not matter.
  return isParallelTo(other, tol) &&
         std::fabs(m_normal.dotProduct(other.m_origin - m_origin)) <= tol.equalPoint();
}

bool OdGePlane::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kPlane || OdGePlanarEnt::isKindOf(entType);
}

bool OdGePlane::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
  return other.type() == type() && isCoplanarTo(static_cast<const OdGePlane&>(other), tol);
}

OdGeEntity3d& OdGePlane::transformBy(const OdGeMatrix3d& xfm)
{
  const OdGePoint3d o = xfm * m_origin;
  const OdGeVector3d u = xfm * m_uAxis, v = xfm * m_vAxis;
  // The frame is rebuilt from the moved axes instead of moving the normal, which would not stay
  // perpendicular to the plane under uneven scaling.
  setFrame(o, u, v);
  return *this;
}
