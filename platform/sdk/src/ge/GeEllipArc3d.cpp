/*
 * Represents an elliptical arc by a centre, two unit axes with their radii, and a start and end
 * angle. A point is centre + u cos t + v sin t, where u and v are the axes scaled by their radii,
 * and evaluation, transforms and extents build on that form. The axes need not be perpendicular:
 * setAxes rejects only zero or parallel ones, and transformBy may skew them. orthogonolizeAxes
 * restores true principal axes without moving the curve, and isEqualTo relies on it to compare
 * shapes.
 */
#include <algorithm>
#include <cmath>

#include "Ge/GeEllipArc3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "GeAngles.h"
#include "OdError.h"

namespace
{
using odge::wrap;

// Measures t from start, so that arcs crossing a full turn work. With start 3pi/2 and end 5pi/2, t
// = 0 wraps to pi/2, which is within the sweep of pi.
bool within(double t, double start, double end)
{
  if (end - start >= Oda2PI - 1e-12)
    return true;
  return wrap(t - start) <= end - start + 1e-12;
}
} // namespace

OdGeEllipArc3d::OdGeEllipArc3d() = default;

OdGeEllipArc3d::OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                               const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                               double startAng, double endAng)
{
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGeEllipArc3d::OdGeEllipArc3d(const OdGeCircArc3d& arc) { set(arc); }

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                                    const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                    double startAng, double endAng)
{
  // Written as a negated comparison so that NaN is refused too. Radii and axes are checked before
  // the first member is written, so these errors leave the arc unchanged.
  if (!(majorRadius > 0.0) || !(minorRadius > 0.0))
    throw OdError(eInvalidInput);
  setAxes(majorAxis, minorAxis);
  m_center = center;
  m_majorRadius = majorRadius;
  m_minorRadius = minorRadius;
  return setAngles(startAng, endAng);
}

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGeCircArc3d& arc)
{
  // Crossing the normal with the reference vector gives a minor axis for which major x minor is
  // again the circle's normal.
  return set(arc.center(), arc.refVec(), arc.normal().crossProduct(arc.refVec()), arc.radius(), arc.radius(),
             arc.startAng(), arc.endAng());
}

// The result is normalised because axes that are not perpendicular have a cross product shorter
// than 1.
OdGeVector3d OdGeEllipArc3d::normal() const { return m_major.crossProduct(m_minor).normal(); }

// Equal radii are not enough: equal but skewed axes still describe an ellipse.
bool OdGeEllipArc3d::isCircular(const OdGeTol& tol) const
{
  return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint() &&
         m_major.isPerpendicularTo(m_minor, tol);
}

OdGeEllipArc3d& OdGeEllipArc3d::setCenter(const OdGePoint3d& center)
{
  m_center = center;
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setAxes(const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis)
{
  if (majorAxis.isZeroLength() || minorAxis.isZeroLength() || majorAxis.isParallelTo(minorAxis))
    throw OdError(eInvalidInput);
  // The lengths of the arguments are dropped; size is held by the radii alone.
  m_major = majorAxis.normal();
  m_minor = minorAxis.normal();
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setMajorRadius(double radius)
{
  if (!(radius > 0.0))
    throw OdError(eInvalidInput);
  // No order between the two radii is enforced here; orthogonolizeAxes puts the longer one first.
  m_majorRadius = radius;
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setMinorRadius(double radius)
{
  if (!(radius > 0.0))
    throw OdError(eInvalidInput);
  m_minorRadius = radius;
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setAngles(double startAng, double endAng)
{
  odge::arcAngles(startAng, endAng, m_start, m_end);
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::orthogonolizeAxes()
{
  const OdGeVector3d u = m_major * m_majorRadius, v = m_minor * m_minorRadius;
  // The parameter t0 of a vertex: p'(t0) . (p(t0) - c) = 0, tan 2t0 = 2 u.v / (u.u - v.v).
  const double t0 = 0.5 * std::atan2(2.0 * u.dotProduct(v), u.dotProduct(u) - v.dotProduct(v));
  OdGeVector3d U = u * std::cos(t0) + v * std::sin(t0);
  OdGeVector3d V = v * std::cos(t0) - u * std::sin(t0);
  double shift = t0;
  // This atan2 already selects the longer axis, so the swap is reached only through rounding.
  // Negating the old U keeps the normal's direction.
  if (V.length() > U.length()) {
    const OdGeVector3d oldU = U;
    U = V;
    V = -oldU;
    shift += OdaPI2;
  }
  m_majorRadius = U.length();
  m_minorRadius = V.length();
  m_major = U / m_majorRadius;
  m_minor = V / m_minorRadius;
  // The same point now has an angle smaller by shift. Both ends move together, so the sweep is
  // kept and the curve does not move.
  const double sweep = m_end - m_start;
  m_start -= shift;
  m_end = m_start + sweep;
  return *this;
}

bool OdGeEllipArc3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kEllipArc3d || entType == OdGe::kConic3d || OdGeCurve3d::isKindOf(entType);
}

bool OdGeEllipArc3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
  if (other.type() != type())
    return false;
  // Works on copies, because bringing the axes into comparable form changes them.
  OdGeEllipArc3d a(*this), b(static_cast<const OdGeEllipArc3d&>(other));
  a.orthogonolizeAxes();
  b.orthogonolizeAxes();
  if (!a.m_center.isEqualTo(b.m_center, tol) ||
      std::fabs(a.m_majorRadius - b.m_majorRadius) > tol.equalPoint() ||
      std::fabs(a.m_minorRadius - b.m_minorRadius) > tol.equalPoint() ||
      !a.normal().isParallelTo(b.normal(), tol))
    return false;
  const bool fullA = a.m_end - a.m_start >= Oda2PI - 1e-12, fullB = b.m_end - b.m_start >= Oda2PI - 1e-12;
  // A circle's axes may turn freely; an ellipse's major axes must be parallel.
  if (!a.isCircular(tol) && !a.m_major.isParallelTo(b.m_major, tol))
    return false;
  if (fullA || fullB)
    return fullA && fullB;
  // Arcs may run in opposite directions, so the ends match in either order. The middle point is
  // needed as well: the upper and lower halves of a circle share both ends.
  const OdGePoint3d s1 = a.startPoint(), e1 = a.endPoint(), s2 = b.startPoint(), e2 = b.endPoint();
  const bool ends =
    (s1.isEqualTo(s2, tol) && e1.isEqualTo(e2, tol)) || (s1.isEqualTo(e2, tol) && e1.isEqualTo(s2, tol));
  return ends &&
         a.evalPoint((a.m_start + a.m_end) / 2.0).isEqualTo(b.evalPoint((b.m_start + b.m_end) / 2.0), tol);
}

OdGeEntity3d& OdGeEllipArc3d::transformBy(const OdGeMatrix3d& xfm)
{
  // Conjugate semi-diameters map to conjugate semi-diameters under any affine map.
  const OdGeVector3d u = xfm * (m_major * m_majorRadius), v = xfm * (m_minor * m_minorRadius);
  // Tested before members change, so a matrix that collapses the ellipse leaves it as it was. The
  // angles stay valid, since each point keeps its parameter.
  if (u.isZeroLength() || v.isZeroLength() || u.isParallelTo(v))
    throw OdError(eNotApplicable);
  m_center = xfm * m_center;
  m_majorRadius = u.length();
  m_minorRadius = v.length();
  m_major = u / m_majorRadius;
  m_minor = v / m_minorRadius;
  return *this;
}

void OdGeEllipArc3d::getInterval(OdGeInterval& interval) const { interval.set(m_start, m_end); }

OdGePoint3d OdGeEllipArc3d::evalPoint(double param) const
{
  return m_center + m_major * (m_majorRadius * std::cos(param)) + m_minor * (m_minorRadius * std::sin(param));
}

OdGePoint3d OdGeEllipArc3d::evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const
{
  derivatives.clear();
  // Each derivative of sine and cosine is the same function a quarter turn later, so order k just
  // adds k * pi/2.
  for (int k = 1; k <= numDeriv; ++k)
    derivatives.append(m_major * (m_majorRadius * std::cos(param + k * OdaPI2)) +
                       m_minor * (m_minorRadius * std::sin(param + k * OdaPI2)));
  return evalPoint(param);
}

bool OdGeEllipArc3d::hasStartPoint(OdGePoint3d& point) const
{
  point = startPoint();
  return true;
}

bool OdGeEllipArc3d::hasEndPoint(OdGePoint3d& point) const
{
  point = endPoint();
  return true;
}

// Decided by the sweep alone; the tolerance is not used.
bool OdGeEllipArc3d::isClosed(const OdGeTol& tol) const { return m_end - m_start >= Oda2PI - 1e-12; }

bool OdGeEllipArc3d::isPeriodic(double& period) const
{
  // The period is written even when the result is false.
  period = Oda2PI;
  return isClosed();
}

bool OdGeEllipArc3d::isPlanar(OdGePlane& plane, const OdGeTol& tol) const
{
  plane.set(m_center, m_major, m_minor);
  return true;
}

OdGeCurve3d& OdGeEllipArc3d::reverseParam()
{
  const double s = m_start, e = m_end;
  // Flipping the minor axis replaces t by -t, so the ends are negated and exchanged. An arc from 0
  // to pi/2 becomes -pi/2 to 0 and starts at its old end.
  m_minor.negate();
  m_start = -e;
  m_end = -s;
  return *this;
}

void OdGeEllipArc3d::getGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  extents.addPoint(startPoint());
  extents.addPoint(endPoint());
  const OdGeVector3d u = m_major * m_majorRadius, v = m_minor * m_minorRadius;
  for (int i = 0; i < 3; ++i) {
    // The curve is constant in this coordinate, so the end points already cover it.
    if (u[i] == 0.0 && v[i] == 0.0)
      continue;
    // The coordinate u cos t + v sin t peaks at atan2(v, u) and is lowest half a turn later. With
    // u = (4,0,0) and v = (0,2,0), x gives 0 and pi and y gives pi/2 and 3pi/2; an arc from 0 to
    // pi/2 uses just 0 and pi/2.
    const double t = std::atan2(v[i], u[i]);
    for (double a : {t, t + OdaPI})
      if (within(a, m_start, m_end))
        extents.addPoint(evalPoint(m_start + wrap(a - m_start)));
  }
}
