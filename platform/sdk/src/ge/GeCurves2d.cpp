// The plane curves are the space curves in the XY plane: each holds its 3D twin and answers
// through it, so both share one implementation.
#include <algorithm>
#include <cmath>

#include "Ge/GeCircArc2d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeNurbCurve2d.h"
#include "OdError.h"

namespace
{
OdGePoint3d to3d(const OdGePoint2d& p) { return OdGePoint3d(p.x, p.y, 0.0); }
OdGeVector3d to3d(const OdGeVector2d& v) { return OdGeVector3d(v.x, v.y, 0.0); }

// The translation sits in column 2 of the plane matrix but in column 3 of the space matrix. The z
// row and column keep what the default constructor gave them, and the bottom row of m is not
// carried over.
OdGeMatrix3d to3d(const OdGeMatrix2d& m)
{
  OdGeMatrix3d r;
  r.entry[0][0] = m.entry[0][0];
  r.entry[0][1] = m.entry[0][1];
  r.entry[0][3] = m.entry[0][2];
  r.entry[1][0] = m.entry[1][0];
  r.entry[1][1] = m.entry[1][1];
  r.entry[1][3] = m.entry[1][2];
  return r;
}

void derivs2d(const OdGeVector3dArray& d3, OdGeVector2dArray& d2)
{
  // Cleared first so that the caller's array ends up with exactly the derivatives of this call,
  // whatever it held before.
  d2.clear();
  for (const OdGeVector3d& v : d3)
    d2.append(v.convert2d());
}

// A point of the space twin and its derivatives, in the plane.
template <class Curve3d>
OdGePoint2d evalTwin(const Curve3d& c, double param, int numDeriv, OdGeVector2dArray& derivatives)
{
  // The twin fills a local array of space vectors, since the caller's array holds plane vectors
  // and cannot be passed down.
  OdGeVector3dArray d;
  const OdGePoint3d p = c.evalPoint(param, numDeriv, d);
  derivs2d(d, derivatives);
  return p.convert2d();
}

// The box is computed in space and then loses its z range.
OdGeExtents2d extents2d(const OdGeCurve3d& c)
{
  OdGeExtents3d e;
  c.getGeomExtents(e);
  return e.convert2d();
}
} // namespace

// ---- OdGeLineSeg2d

OdGeLineSeg2d& OdGeLineSeg2d::set(const OdGePoint2d& start, const OdGePoint2d& end)
{
  m_start = start;
  m_end = end;
  return *this;
}

// The output point is written only on success; after a false result the caller's value is
// unchanged.
bool OdGeLineSeg2d::intersectWith(const OdGeLineSeg2d& other, OdGePoint2d& point, const OdGeTol& tol) const
{
  OdGePoint3d p;
  if (!OdGeLineSeg3d(to3d(m_start), to3d(m_end))
         .intersectWith(OdGeLineSeg3d(to3d(other.m_start), to3d(other.m_end)), p, tol))
    return false;
  point = p.convert2d();
  return true;
}

bool OdGeLineSeg2d::isKindOf(OdGe::EntityId entType) const
{
  // The segment answers for itself and its straight-line family, then leaves the more general
  // types to the base class.
  return entType == OdGe::kLineSeg2d || entType == OdGe::kLinearEnt2d || OdGeCurve2d::isKindOf(entType);
}

bool OdGeLineSeg2d::isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol) const
{
  // The type must match before the cast below is valid.
  if (other.type() != type())
    return false;
  const OdGeLineSeg2d& s = static_cast<const OdGeLineSeg2d&>(other);
  // Direction does not count: a segment from A to B equals one from B to A.
  return (m_start.isEqualTo(s.m_start, tol) && m_end.isEqualTo(s.m_end, tol)) ||
         (m_start.isEqualTo(s.m_end, tol) && m_end.isEqualTo(s.m_start, tol));
}

OdGeEntity2d& OdGeLineSeg2d::transformBy(const OdGeMatrix2d& xfm)
{
  // Such a matrix maps straight lines to straight lines, so moving the two ends moves the whole
  // segment.
  m_start = xfm * m_start;
  m_end = xfm * m_end;
  return *this;
}

void OdGeLineSeg2d::getInterval(OdGeInterval& interval) const { interval.set(0.0, 1.0); }
// The parameter is a fraction of the segment and is not clamped: from (2,0) to (6,0), 0.25 gives
// (3,0) and 1.5 gives (8,0), past the end.
OdGePoint2d OdGeLineSeg2d::evalPoint(double param) const { return m_start + (m_end - m_start) * param; }

OdGePoint2d OdGeLineSeg2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const
{
  derivatives.clear();
  // Position is linear in the parameter, so the first derivative is the full start-to-end vector
  // and the higher ones vanish. The array still gets numDeriv entries.
  for (int i = 0; i < numDeriv; ++i)
    derivatives.append(i == 0 ? m_end - m_start : OdGeVector2d());
  return evalPoint(param);
}

// Projects the point on the segment and clamps to the ends, so a point off the segment gets the
// parameter of its nearest point. From (0,0) to (4,0), the point (5,1) gives 20/16 = 1.25, clamped
// to 1. The tolerance is not used.
double OdGeLineSeg2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const
{
  const OdGeVector2d d = m_end - m_start;
  const double len2 = d.lengthSqrd();
  // A segment of zero length would divide zero by zero; its single point is given parameter 0.
  if (len2 == 0.0)
    return 0.0;
  return std::min(1.0, std::max(0.0, (point - m_start).dotProduct(d) / len2));
}

double OdGeLineSeg2d::length(double fromParam, double toParam, double tol) const
{
  // Speed along the segment is constant, so the result is exact and tol is not needed. The order
  // of the parameters does not matter: 0.75 to 0.25 on a segment of length 4 gives 2.
  return std::fabs(toParam - fromParam) * m_start.distanceTo(m_end);
}

bool OdGeLineSeg2d::hasStartPoint(OdGePoint2d& point) const
{
  // A segment is bounded at both ends, so this and hasEndPoint succeed in every case.
  point = m_start;
  return true;
}

bool OdGeLineSeg2d::hasEndPoint(OdGePoint2d& point) const
{
  point = m_end;
  return true;
}

OdGeCurve2d& OdGeLineSeg2d::reverseParam()
{
  // After the swap, the point that was at parameter t is at 1 - t.
  std::swap(m_start, m_end);
  return *this;
}

void OdGeLineSeg2d::getGeomExtents(OdGeExtents2d& extents) const { extents.set(m_start, m_end); }

// ---- OdGeCircArc2d

OdGeCircArc2d::OdGeCircArc2d() = default;

// A full turn from 0 to 2 pi makes the arc a whole circle.
OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& center, double radius) { set(center, radius, 0.0, Oda2PI); }

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& center, double radius, double startAng, double endAng,
                             const OdGeVector2d& refVec, bool isClockWise)
{
  set(center, radius, startAng, endAng, refVec, isClockWise);
}

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& start, const OdGePoint2d& point, const OdGePoint2d& end)
{
  m_arc.set(to3d(start), to3d(point), to3d(end));
}

OdGeCircArc2d::OdGeCircArc2d(const OdGePoint2d& start, const OdGePoint2d& end, double bulge, bool bulgeFlag)
{
  set(start, end, bulge, bulgeFlag);
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& center, double radius, double startAng, double endAng,
                                  const OdGeVector2d& refVec, bool isClockWise)
{
  // The sense of rotation is held by the normal: with -z, growing angles run clockwise as seen
  // from +z. The angles themselves are passed on unchanged.
  m_arc.set(to3d(center), OdGeVector3d(0.0, 0.0, isClockWise ? -1.0 : 1.0), to3d(refVec), radius, startAng,
            endAng);
  return *this;
}

OdGeCircArc2d& OdGeCircArc2d::set(const OdGePoint2d& start, const OdGePoint2d& end, double bulge,
                                  bool bulgeFlag)
{
  // A zero bulge means a straight line, which has no centre, and a zero chord gives no direction;
  // both would divide by zero below. The isfinite test also turns away NaN.
  const double chord = start.distanceTo(end);
  if (bulge == 0.0 || !std::isfinite(bulge) || chord == 0.0)
    throw OdError(eInvalidInput);
  // The centre lies left of the chord (for a positive bulge) by (chord/2)(1 - b^2)/(2b); the
  // arc turns through 4 atan(b).
  const double b = std::fabs(bulge);
  // The sign of the bulge is used twice, for the side of the centre here and for the clockwise
  // flag in the final call. The size alone sets radius and sweep.
  const OdGeVector2d dir = (end - start) / chord;
  const OdGeVector2d left = bulge > 0.0 ? dir.perpVector() : -dir.perpVector();
  const OdGePoint2d mid = start + (end - start) * 0.5;
  // For a chord of 2 and b = 0.5 the centre is 0.75 from the midpoint, the radius 1.25 and the
  // sweep about 106 degrees. With b = 1 the centre is the midpoint and the arc a half circle;
  // above 1 the factor turns negative and the centre crosses the chord.
  const OdGePoint2d c = mid + left * (chord / 2.0 * (1.0 - b * b) / (2.0 * b));
  const double radius = chord / 2.0 * (1.0 + b * b) / (2.0 * b);
  // The reference vector below points from the centre to start, so angle 0 is the start point and
  // the sweep is the end angle.
  const double sweep = 4.0 * std::atan(b);
  set(c, radius, 0.0, sweep, (start - c) / radius, bulge < 0.0);
  return *this;
}

OdGePoint2d OdGeCircArc2d::center() const { return m_arc.center().convert2d(); }
OdGePoint2d OdGeCircArc2d::startPoint() const { return m_arc.startPoint().convert2d(); }
OdGePoint2d OdGeCircArc2d::endPoint() const { return m_arc.endPoint().convert2d(); }

bool OdGeCircArc2d::intersectWith(const OdGeLineSeg2d& line, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                                  const OdGeTol& tol) const
{
  // Both outputs are overwritten whatever numInt is, so only the first numInt of them are
  // meaningful to the caller.
  OdGePoint3d q1, q2;
  const bool r =
    m_arc.intersectWith(OdGeLineSeg3d(to3d(line.startPoint()), to3d(line.endPoint())), numInt, q1, q2, tol);
  p1 = q1.convert2d();
  p2 = q2.convert2d();
  return r;
}

bool OdGeCircArc2d::intersectWith(const OdGeCircArc2d& arc, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                                  const OdGeTol& tol) const
{
  // The outputs follow the same rule as for a segment: numInt tells how many points count.
  OdGePoint3d q1, q2;
  const bool r = m_arc.intersectWith(arc.m_arc, numInt, q1, q2, tol);
  p1 = q1.convert2d();
  p2 = q2.convert2d();
  return r;
}

bool OdGeCircArc2d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kCircArc2d || entType == OdGe::kConic2d || OdGeCurve2d::isKindOf(entType);
}

bool OdGeCircArc2d::isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol) const
{
  // The type test comes first, so the cast is evaluated only for another circular arc.
  return other.type() == type() && m_arc.isEqualTo(static_cast<const OdGeCircArc2d&>(other).m_arc, tol);
}

OdGeEntity2d& OdGeCircArc2d::transformBy(const OdGeMatrix2d& xfm)
{
  // The matrix is lifted to space, and what happens under uneven scaling is decided by the space
  // arc.
  m_arc.transformBy(to3d(xfm));
  return *this;
}

void OdGeCircArc2d::getInterval(OdGeInterval& interval) const { m_arc.getInterval(interval); }
OdGePoint2d OdGeCircArc2d::evalPoint(double param) const { return m_arc.evalPoint(param).convert2d(); }

OdGePoint2d OdGeCircArc2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const
{
  return evalTwin(m_arc, param, numDeriv, derivatives);
}

double OdGeCircArc2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const
{
  return m_arc.paramOf(to3d(point), tol);
}

double OdGeCircArc2d::length(double fromParam, double toParam, double tol) const
{
  return m_arc.length(fromParam, toParam, tol);
}

OdGeCurve2d& OdGeCircArc2d::reverseParam()
{
  m_arc.reverseParam();
  return *this;
}

void OdGeCircArc2d::getGeomExtents(OdGeExtents2d& extents) const { extents = extents2d(m_arc); }

// ---- OdGeEllipArc2d

OdGeEllipArc2d::OdGeEllipArc2d(const OdGePoint2d& center, const OdGeVector2d& majorAxis,
                               const OdGeVector2d& minorAxis, double majorRadius, double minorRadius,
                               double startAng, double endAng)
{
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

// The space ellipse built from a circle takes normal x refVec as its minor axis, so a clockwise
// arc stays clockwise.
OdGeEllipArc2d::OdGeEllipArc2d(const OdGeCircArc2d& arc) : m_arc(arc.arc3d()) {}

OdGeEllipArc2d& OdGeEllipArc2d::set(const OdGePoint2d& center, const OdGeVector2d& majorAxis,
                                    const OdGeVector2d& minorAxis, double majorRadius, double minorRadius,
                                    double startAng, double endAng)
{
  // The minor axis also sets the sense of rotation, since angles grow from the major axis towards
  // it. Bad radii or parallel axes raise eInvalidInput in the space arc.
  m_arc.set(to3d(center), to3d(majorAxis), to3d(minorAxis), majorRadius, minorRadius, startAng, endAng);
  return *this;
}

// Both axes lie in the XY plane, so their cross product points along z and its sign gives the
// sense. Major (1,0) with minor (0,-1) gives z = -1, which is clockwise.
bool OdGeEllipArc2d::isClockWise() const { return m_arc.normal().z < 0.0; }

OdGeEllipArc2d& OdGeEllipArc2d::orthogonolizeAxes()
{
  // Needed after a skewing transform, which can leave the stored axes no longer perpendicular.
  m_arc.orthogonolizeAxes();
  return *this;
}

bool OdGeEllipArc2d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kEllipArc2d || entType == OdGe::kConic2d || OdGeCurve2d::isKindOf(entType);
}

bool OdGeEllipArc2d::isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol) const
{
  // The space comparison puts both arcs on perpendicular axes first, so two descriptions of one
  // ellipse can compare equal.
  return other.type() == type() && m_arc.isEqualTo(static_cast<const OdGeEllipArc2d&>(other).m_arc, tol);
}

OdGeEntity2d& OdGeEllipArc2d::transformBy(const OdGeMatrix2d& xfm)
{
  // Throws eNotApplicable when the matrix flattens the ellipse to a line or a point.
  m_arc.transformBy(to3d(xfm));
  return *this;
}

// The bounds are the start and end angles in radians, not fractions as on a segment.
void OdGeEllipArc2d::getInterval(OdGeInterval& interval) const { m_arc.getInterval(interval); }
OdGePoint2d OdGeEllipArc2d::evalPoint(double param) const { return m_arc.evalPoint(param).convert2d(); }

OdGePoint2d OdGeEllipArc2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const
{
  return evalTwin(m_arc, param, numDeriv, derivatives);
}

double OdGeEllipArc2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const
{
  return m_arc.paramOf(to3d(point), tol);
}

double OdGeEllipArc2d::length(double fromParam, double toParam, double tol) const
{
  return m_arc.length(fromParam, toParam, tol);
}

OdGeCurve2d& OdGeEllipArc2d::reverseParam()
{
  // The minor axis is negated in the twin, so isClockWise changes its answer after this call.
  m_arc.reverseParam();
  return *this;
}

void OdGeEllipArc2d::getGeomExtents(OdGeExtents2d& extents) const { extents = extents2d(m_arc); }

// ---- OdGeNurbCurve2d

OdGeNurbCurve2d::OdGeNurbCurve2d(int degree, const OdGeKnotVector& knots,
                                 const OdGePoint2dArray& controlPoints, const OdGeDoubleArray& weights,
                                 bool isPeriodic)
{
  set(degree, knots, controlPoints, weights, isPeriodic);
}

OdGeNurbCurve2d& OdGeNurbCurve2d::set(int degree, const OdGeKnotVector& knots,
                                      const OdGePoint2dArray& controlPoints, const OdGeDoubleArray& weights,
                                      bool isPeriodic)
{
  // Knots and weights do not depend on the dimension, so only the control points are lifted. With
  // z = 0 in all of them, the curve stays in the plane.
  OdGePoint3dArray pts;
  for (const OdGePoint2d& p : controlPoints)
    pts.append(to3d(p));
  m_curve.set(degree, knots, pts, weights, isPeriodic);
  return *this;
}

OdGeNurbCurve2d& OdGeNurbCurve2d::hardTrimByParams(double newStartParam, double newEndParam)
{
  // Changes this curve itself rather than returning a trimmed copy.
  m_curve.hardTrimByParams(newStartParam, newEndParam);
  return *this;
}

bool OdGeNurbCurve2d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kNurbCurve2d || entType == OdGe::kSplineEnt2d || OdGeCurve2d::isKindOf(entType);
}

bool OdGeNurbCurve2d::isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol) const
{
  // As for the arcs, the type is tested before the cast.
  return other.type() == type() && m_curve.isEqualTo(static_cast<const OdGeNurbCurve2d&>(other).m_curve, tol);
}

OdGeEntity2d& OdGeNurbCurve2d::transformBy(const OdGeMatrix2d& xfm)
{
  m_curve.transformBy(to3d(xfm));
  return *this;
}

void OdGeNurbCurve2d::getInterval(OdGeInterval& interval) const { m_curve.getInterval(interval); }
OdGePoint2d OdGeNurbCurve2d::evalPoint(double param) const { return m_curve.evalPoint(param).convert2d(); }

OdGePoint2d OdGeNurbCurve2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const
{
  return evalTwin(m_curve, param, numDeriv, derivatives);
}

double OdGeNurbCurve2d::paramOf(const OdGePoint2d& point, const OdGeTol& tol) const
{
  return m_curve.paramOf(to3d(point), tol);
}

double OdGeNurbCurve2d::length(double fromParam, double toParam, double tol) const
{
  return m_curve.length(fromParam, toParam, tol);
}

OdGeCurve2d& OdGeNurbCurve2d::reverseParam()
{
  m_curve.reverseParam();
  return *this;
}

void OdGeNurbCurve2d::getGeomExtents(OdGeExtents2d& extents) const { extents = extents2d(m_curve); }

// Bounds the control points rather than the curve. With positive weights the curve lies inside
// their hull, so the box is sufficient but can be loose: a quadratic piece with points (0,0),
// (1,2), (2,0) rises only to y = 1, while the box reaches 2.
OdGeExtents2d OdGeNurbCurve2d::boundBlock() const
{
  OdGeExtents2d e;
  for (int i = 0; i < m_curve.numControlPoints(); ++i)
    e.addPoint(m_curve.controlPointAt(i).convert2d());
  return e;
}
