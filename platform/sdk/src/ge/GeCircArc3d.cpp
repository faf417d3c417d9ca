/*
 * Represents a circle or circular arc in space by a centre, a unit normal, a unit reference
 * direction, a radius and an angle range that also serves as the parameter range. Points come from
 * the cosine along the reference and the sine along the y axis. Going back, angleOf turns a point
 * into an angle and containsAngle tells if it lies on the arc. The intersection and tangent
 * routines first work on the full circle and then drop points outside the range.
 */
#include <algorithm>
#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "GeAngles.h"
#include "OdError.h"

namespace
{
const double k2Pi = Oda2PI;

using odge::wrap;
} // namespace

OdGeCircArc3d::OdGeCircArc3d() = default;

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius)
{
  set(center, normal, radius);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal,
                             const OdGeVector3d& refVec, double radius, double startAng, double endAng)
{
  set(center, normal, refVec, radius, startAng, endAng);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end)
{
  set(start, point, end);
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal, double radius)
{
  if (normal.isZeroLength())
    throw OdError(eInvalidInput);
  // Any direction in the plane will do as reference for a full circle, so one is taken from a
  // frame built on the normal.
  const OdGeMatrix3d frame = OdGeMatrix3d::planeToWorld(normal);
  return set(center, normal, frame.getCsXAxis(), radius, 0.0, k2Pi);
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal,
                                  const OdGeVector3d& refVec, double radius, double startAng, double endAng)
{
  // The negated comparison also rejects a NaN radius. The checks come before the first store, so a
  // refused radius or axis leaves the arc unchanged.
  if (!(radius > 0.0) || normal.isZeroLength() || refVec.isZeroLength() || refVec.isParallelTo(normal))
    throw OdError(eInvalidInput);
  m_center = center;
  m_radius = radius;
  setAxes(normal, refVec);
  setAngles(startAng, endAng);
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end)
{
  const OdGeVector3d a = point - start, b = end - start;
  const OdGeVector3d n = a.crossProduct(b);
  // The cross product's length is |a| |b| times the sine of the angle between them, so this
  // refuses collinear or coincident points whatever their scale.
  if (n.length() <= 1e-12 * a.length() * b.length() || n.isZeroLength())
    throw OdError(eInvalidInput);
  // Circumcentre of the triangle.
  const OdGeVector3d toCenter =
    (n.crossProduct(a) * b.lengthSqrd() + b.crossProduct(n) * a.lengthSqrd()) / (2.0 * n.lengthSqrd());
  // For (0,0), (1,1), (2,0) the offset from the start is (1,0): centre (1,0), radius 1.
  m_center = start + toCenter;
  m_radius = toCenter.length();
  m_normal = n.normal();
  // With the reference at the start point the arc begins at angle 0, and the normal a x b makes
  // the sweep to end pass through point.
  m_ref = (start - m_center).normal();
  m_start = 0.0;
  m_end = angleOf(end);
  if (m_end == 0.0)
    m_end = k2Pi;
  return *this;
}

// The slack absorbs rounding in start plus a full turn minus start.
bool OdGeCircArc3d::isFullCircle() const { return m_end - m_start >= k2Pi - 1e-12; }

OdGeCircArc3d& OdGeCircArc3d::setCenter(const OdGePoint3d& center)
{
  m_center = center;
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setRadius(double radius)
{
  if (!(radius > 0.0))
    throw OdError(eInvalidInput);
  m_radius = radius;
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setAxes(const OdGeVector3d& normal, const OdGeVector3d& refVec)
{
  if (normal.isZeroLength() || refVec.isZeroLength() || refVec.isParallelTo(normal))
    throw OdError(eInvalidInput);
  m_normal = normal.normal();
  // The reference is kept in the plane: drop any part along the normal.
  m_ref = (refVec - m_normal * refVec.dotProduct(m_normal)).normal();
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setAngles(double startAng, double endAng)
{
  odge::arcAngles(startAng, endAng, m_start, m_end);
  return *this;
}

// Uses only the components in the plane, so a point off the plane gets the angle of its
// projection; the result lies in [0, 2 pi).
double OdGeCircArc3d::angleOf(const OdGePoint3d& point) const
{
  const OdGeVector3d v = point - m_center;
  return wrap(std::atan2(v.dotProduct(yAxis()), v.dotProduct(m_ref)));
}

// Moves an angle by whole turns into the turn that begins at m_start. For an arc from 3 pi/2 to 5
// pi/2, pi/4 becomes 9 pi/4.
double OdGeCircArc3d::toArcParam(double angle) const { return m_start + wrap(angle - m_start); }

bool OdGeCircArc3d::containsAngle(double t, const OdGeTol& tol) const
{
  if (isFullCircle())
    return true;
  // A distance along the circle divided by the radius is an angle, so the tolerance stays a
  // length.
  const double slack = tol.equalPoint() / m_radius;
  const double rel = wrap(t - m_start);
  // The second test catches an angle just before the start, which wraps to nearly a full turn.
  // With radius 10 and tolerance 0.001 the slack is 0.0001, so 0.00005 before the start still
  // counts.
  return rel <= (m_end - m_start) + slack || rel >= k2Pi - slack;
}

bool OdGeCircArc3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kCircArc3d || entType == OdGe::kConic3d || OdGeCurve3d::isKindOf(entType);
}

bool OdGeCircArc3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
  if (other.type() != type())
    return false;
  const OdGeCircArc3d& arc = static_cast<const OdGeCircArc3d&>(other);
  if (!m_center.isEqualTo(arc.m_center, tol) || std::fabs(m_radius - arc.m_radius) > tol.equalPoint() ||
      !m_normal.isParallelTo(arc.m_normal, tol))
    return false;
  if (isFullCircle() || arc.isFullCircle())
    return isFullCircle() && arc.isFullCircle();
  // Direction does not matter: the same ends either way round over the same middle.
  const OdGePoint3d s1 = startPoint(), e1 = endPoint(), s2 = arc.startPoint(), e2 = arc.endPoint();
  const bool ends =
    (s1.isEqualTo(s2, tol) && e1.isEqualTo(e2, tol)) || (s1.isEqualTo(e2, tol) && e1.isEqualTo(s2, tol));
  // Two arcs of one circle can share both ends and cover opposite sides; the middle points tell
  // them apart.
  return ends &&
         arc.evalPoint((arc.m_start + arc.m_end) / 2.0).isEqualTo(evalPoint((m_start + m_end) / 2.0), tol);
}

OdGeEntity3d& OdGeCircArc3d::transformBy(const OdGeMatrix3d& xfm)
{
  if (!xfm.isUniScaledOrtho())
    throw OdError(eNotApplicable);
  const OdGePoint3d c = xfm * m_center;
  // Both axes are transformed before the frame changes, because yAxis() depends on it. The
  // reference has unit length, so its new length is the scale for the radius.
  OdGeVector3d ref = xfm * m_ref, y = xfm * yAxis();
  m_radius *= ref.length();
  m_center = c;
  m_ref = ref.normal();
  // A mirror keeps the points by turning the normal: x' x y' is the new normal.
  m_normal = m_ref.crossProduct(y.normal()).normal();
  return *this;
}

void OdGeCircArc3d::getInterval(OdGeInterval& interval) const { interval.set(m_start, m_end); }

OdGePoint3d OdGeCircArc3d::evalPoint(double param) const
{
  return m_center + m_ref * (m_radius * std::cos(param)) + yAxis() * (m_radius * std::sin(param));
}

OdGePoint3d OdGeCircArc3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const
{
  derivatives.clear();
  const OdGeVector3d y = yAxis();
  const double c = std::cos(param), s = std::sin(param);
  // Each derivative turns the radius vector a further quarter.
  for (int k = 1; k <= numDeriv; ++k) {
    const double ck = std::cos(param + k * OdaPI2), sk = std::sin(param + k * OdaPI2);
    derivatives.append(m_ref * (m_radius * ck) + y * (m_radius * sk));
  }
  return m_center + m_ref * (m_radius * c) + y * (m_radius * s);
}

double OdGeCircArc3d::paramOf(const OdGePoint3d& point, const OdGeTol& tol) const
{
  const OdGeVector3d v = point - m_center;
  const OdGeVector3d inPlane = v - m_normal * v.dotProduct(m_normal);
  // A point on the axis is equally far from the whole circle, so the start is chosen.
  if (inPlane.isZeroLength())
    return m_start;
  const double a = angleOf(point);
  // Zero tolerance keeps the returned parameter inside the range; a point slightly past an end
  // gets the end itself.
  if (containsAngle(a, OdGeTol(0.0)))
    return toArcParam(a);
  // Outside the arc: the nearer end.
  return evalPoint(m_start).distanceTo(point) <= evalPoint(m_end).distanceTo(point) ? m_start : m_end;
}

OdGePoint3d OdGeCircArc3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const
{
  return evalPoint(paramOf(point, tol));
}

OdGePoint3d OdGeCircArc3d::projClosestPointTo(const OdGePoint3d& point, const OdGeVector3d& direction,
                                              const OdGeTol& tol) const
{
  // Seen along the normal, the nearest point is the plain nearest point of the point's shadow.
  if (!direction.isZeroLength() && direction.isParallelTo(m_normal, tol))
    return closestPointTo(point - m_normal * m_normal.dotProduct(point - m_center), tol);
  return OdGeCurve3d::projClosestPointTo(point, direction, tol);
}

double OdGeCircArc3d::length(double fromParam, double toParam, double tol) const
{
  return std::fabs(toParam - fromParam) * m_radius;
}

double OdGeCircArc3d::paramAtLength(double datumParam, double len, bool posParamDir, double tol) const
{
  // Length is radius times angle, so no search is needed; the result is not held to the arc's
  // range.
  return datumParam + (posParamDir ? len : -len) / m_radius;
}

bool OdGeCircArc3d::hasStartPoint(OdGePoint3d& point) const
{
  point = startPoint();
  return true;
}

bool OdGeCircArc3d::hasEndPoint(OdGePoint3d& point) const
{
  point = endPoint();
  return true;
}

bool OdGeCircArc3d::isClosed(const OdGeTol& tol) const { return isFullCircle(); }

bool OdGeCircArc3d::isPeriodic(double& period) const
{
  period = k2Pi;
  return isFullCircle();
}

bool OdGeCircArc3d::isPlanar(OdGePlane& plane, const OdGeTol& tol) const
{
  plane.set(m_center, m_ref, yAxis());
  return true;
}

bool OdGeCircArc3d::isLinear(OdGeLine3d& line, const OdGeTol& tol) const { return false; }

OdGeCurve3d& OdGeCircArc3d::reverseParam()
{
  // Mirror the frame about the start direction: t' = -t, so [s, e] becomes [-e, -s].
  const double s = m_start, e = m_end;
  // Turning the normal flips the y axis, so the same points are reached at negated angles while
  // the reference stays. A range [0, pi/2] becomes [-pi/2, 0], which starts at the old end point.
  m_normal.negate();
  m_start = -e;
  m_end = -s;
  return *this;
}

void OdGeCircArc3d::getGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  extents.addPoint(startPoint());
  extents.addPoint(endPoint());
  // Along each world axis the extreme angles are where the derivative's component vanishes:
  // r (-sin t ref_i + cos t y_i) = 0, t = atan2(y_i, ref_i) and that plus π.
  const OdGeVector3d y = yAxis();
  for (int i = 0; i < 3; ++i) {
    // The circle is flat along this axis, so the end points already give its extent.
    if (m_ref[i] == 0.0 && y[i] == 0.0)
      continue;
    const double t = std::atan2(y[i], m_ref[i]);
    for (double a : {t, t + OdaPI})
      if (containsAngle(a, OdGeTol(0.0)))
        extents.addPoint(evalPoint(a));
  }
}

bool OdGeCircArc3d::intersectWith(const OdGeLinearEnt3d& line, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                                  const OdGeTol& tol) const
{
  numInt = 0;
  OdGePoint3d found[2];
  int n = 0;
  const OdGePlane plane(m_center, m_normal);
  const OdGeVector3d d = line.direction();
  if (d.isZeroLength())
    return false;
  if (std::fabs(m_normal.dotProduct(d.normal())) > tol.equalVector()) {
    // The line crosses the plane once: a common point only if that lies on the circle.
    OdGePoint3d p;
    if (plane.intersectWith(line, p, tol) && std::fabs(p.distanceTo(m_center) - m_radius) <= tol.equalPoint())
      found[n++] = p;
  } else if (plane.distanceTo(line.pointOnLine()) <= tol.equalPoint()) {
    // In the plane: |p + t d - c|^2 = r^2.
    const OdGeVector3d w = line.pointOnLine() - m_center;
    const double a = d.dotProduct(d), b = 2.0 * d.dotProduct(w), c = w.dotProduct(w) - m_radius * m_radius;
    const double disc = b * b - 4.0 * a * c;
    // A tangent touch: the distance from the centre equals the radius within tolerance.
    const double footT = -b / (2.0 * a);
    const double dist = line.evalPoint(footT).distanceTo(m_center);
    // Tested before the discriminant, so a near touch gives one point instead of two almost equal
    // ones or none.
    if (std::fabs(dist - m_radius) <= tol.equalPoint())
      found[n++] = line.evalPoint(footT);
    else if (disc > 0.0) {
      const double root = std::sqrt(disc);
      found[n++] = line.evalPoint((-b - root) / (2.0 * a));
      found[n++] = line.evalPoint((-b + root) / (2.0 * a));
    }
  }
  for (int i = 0; i < n; ++i) {
    // Candidates lie on the unbounded line and the full circle; here each must pass the line's own
    // range and the arc's. p1 is filled first, and a point not counted in numInt is not written.
    const double t = (found[i] - line.pointOnLine()).dotProduct(d) / d.lengthSqrd();
    if (!line.containsParam(t, tol) || !containsAngle(angleOf(found[i]), tol))
      continue;
    (numInt == 0 ? p1 : p2) = found[i];
    ++numInt;
  }
  return numInt > 0;
}

bool OdGeCircArc3d::intersectWith(const OdGeCircArc3d& arc, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                                  const OdGeTol& tol) const
{
  numInt = 0;
  OdGePoint3d found[2];
  int n = 0;
  const OdGePlane plane(m_center, m_normal);
  if (m_normal.isParallelTo(arc.m_normal, tol)) {
    if (plane.distanceTo(arc.m_center) > tol.equalPoint())
      return false;
    const OdGeVector3d between = arc.m_center - m_center;
    const double d = between.length();
    if (d <= tol.equalPoint())
      return false; // concentric: none, or the same circle (infinitely many)
    const double r1 = m_radius, r2 = arc.m_radius;
    if (d > r1 + r2 + tol.equalPoint() || d < std::fabs(r1 - r2) - tol.equalPoint())
      return false;
    // a is the distance from this centre to the chord through the common points, and h2 the square
    // of half that chord. Radii 5 and 5 with centres 6 apart give a = 3 and h2 = 16, so the points
    // lie 4 to each side.
    const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const double h2 = r1 * r1 - a * a;
    const OdGeVector3d u = between / d;
    const OdGePoint3d base = m_center + u * a;
    if (h2 <= tol.equalPoint() * tol.equalPoint() * 4.0 || h2 <= 0.0)
      found[n++] = base;
    else {
      const OdGeVector3d side = m_normal.crossProduct(u) * std::sqrt(h2);
      found[n++] = base + side;
      found[n++] = base - side;
    }
  } else {
    // Different planes: the common points lie on both planes' line; intersect it with each
    // circle and keep the points on both.
    const OdGeVector3d dir = m_normal.crossProduct(arc.m_normal);
    // A point on both planes, nearest the origin of this plane's centre.
    const double d1 = m_normal.dotProduct(m_center.asVector()),
                 d2 = arc.m_normal.dotProduct(arc.m_center.asVector());
    const double n12 = m_normal.dotProduct(arc.m_normal);
    // The square of the sine between the normals, not zero here because parallel planes took the
    // other branch. c1 and c2 solve the two plane equations for a point made of the two normals.
    const double det = 1.0 - n12 * n12;
    const double c1 = (d1 - d2 * n12) / det, c2 = (d2 - d1 * n12) / det;
    const OdGePoint3d onBoth = OdGePoint3d::kOrigin + m_normal * c1 + arc.m_normal * c2;
    const OdGeLine3d common(onBoth, dir);
    OdGeCircArc3d full1(*this), full2(arc);
    // The full turn keeps this search from dropping points by range; both arcs' ranges are applied
    // at the end.
    full1.setAngles(0.0, k2Pi);
    full2.setAngles(0.0, k2Pi);
    int k = 0;
    OdGePoint3d q1, q2;
    if (full1.intersectWith(common, k, q1, q2, tol)) {
      for (const OdGePoint3d& q : {q1, q2}) {
        if (k-- <= 0)
          break;
        if (std::fabs(q.distanceTo(arc.m_center) - arc.m_radius) <= tol.equalPoint())
          found[n++] = q;
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!containsAngle(angleOf(found[i]), tol) || !arc.containsAngle(arc.angleOf(found[i]), tol))
      continue;
    (numInt == 0 ? p1 : p2) = found[i];
    ++numInt;
  }
  return numInt > 0;
}

bool OdGeCircArc3d::tangent(const OdGePoint3d& point, OdGePoint3dArray& tangentPoints,
                            const OdGeTol& tol) const
{
  tangentPoints.clear();
  const OdGePlane plane(m_center, m_normal);
  const OdGePoint3d p = plane.project(point);
  const OdGeVector3d v = p - m_center;
  const double d = v.length();
  // From inside the circle no tangent exists; on it, the point itself is the touch.
  if (d < m_radius - tol.equalPoint())
    return false;
  if (d <= m_radius + tol.equalPoint()) {
    if (containsAngle(angleOf(p), tol))
      tangentPoints.append(m_center + v.normal() * m_radius);
    return !tangentPoints.isEmpty();
  }
  // The touch points see the centre and point at a right angle: angle acos(r/d) off v.
  const double phi = std::acos(m_radius / d);
  // A radius of 5 and a distance of 10 give phi = 60 degrees. The sums may leave [0, 2 pi), which
  // containsAngle and evalPoint accept.
  const double base = std::atan2(v.dotProduct(yAxis()), v.dotProduct(m_ref));
  for (double a : {base + phi, base - phi})
    if (containsAngle(a, tol))
      tangentPoints.append(evalPoint(a));
  return !tangentPoints.isEmpty();
}
