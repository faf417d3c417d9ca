/*
 * Implements the geometry of six drawing entities: line, circle, arc, point, text and lightweight
 * polyline. Arc and text angles and polyline points are measured against axes that ecsAxes derives
 * from the stored normal, so the same numbers mean another place once the normal changes; arc,
 * text and polyline restate them when transformed. Setters that can refuse a value do so before
 * assertWriteEnabled, which leaves the entity as it was. The dwgOutFields and dwgInFields of a
 * class must name the same fields in the same order, since the calls pass no field code. Extents
 * are worked out from the fields at each request.
 */
#include <algorithm>
#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbFiler.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "Ge/GeCircArc3d.h"
#include "OdaDefs.h"
#include "RxInit.h"

// The quoted names are the DXF entity names: OdDbPolyline goes by LWPOLYLINE, not by POLYLINE.
ODRX_DXF_DEFINE_MEMBERS(OdDbLine, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "LINE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbCircle, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "CIRCLE", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbArc, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "ARC", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbPoint, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "POINT", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbText, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "TEXT", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbPolyline, OdDbCurve, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "LWPOLYLINE", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbLine, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbCircle, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbArc, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbPoint, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbText, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbPolyline, 4);

namespace
{
// The normal a new entity starts with, and the world Z that ecsAxes crosses with a normal.
const OdGeVector3d kZ(0.0, 0.0, 1.0);

// The entity coordinate system of a normal (the arbitrary axis rule of drawing files).
void ecsAxes(const OdGeVector3d& normal, OdGeVector3d& xAxis, OdGeVector3d& yAxis)
{
  // Close to world Z the cross product with Z shrinks towards zero and its direction becomes
  // unsteady, so world Y is used there instead. Normal (0, 0, 1) gives x = Y x Z = X and y = Z x X
  // = Y, the world axes; normal (1, 0, 0) gives x = Y and y = Z. Stored angles and 2D points are
  // measured from these axes, so another limit would turn existing geometry.
  const double limit = 1.0 / 64.0;
  // The limit is meant for the components of a unit vector, so a normalized copy is compared.
  OdGeVector3d n = normal;
  n.normalize();
  if (std::fabs(n.x) < limit && std::fabs(n.y) < limit)
    xAxis = OdGeVector3d(0.0, 1.0, 0.0).crossProduct(n);
  else
    xAxis = kZ.crossProduct(n);
  xAxis.normalize();
  // Crossed in this order, x, y and the normal are right-handed: angles grow counterclockwise as
  // seen from the normal's tip.
  yAxis = n.crossProduct(xAxis);
  yAxis.normalize();
}

// Where a circle in a plane reaches furthest along each world axis: the in-plane direction of
// the axis and the world vector of a unit step that way. Worked out once for a polyline's plane.
struct AxisPeaks
{
  // False where the world axis is perpendicular to the plane: the circle does not vary along it,
  // so the arc's ends already give its extent there.
  bool has[3];
  // The unit direction, in plane coordinates, along which the world coordinate k grows fastest.
  double u[3], v[3];
  // The same direction as a world vector: a peak is the centre plus or minus this times the
  // radius.
  OdGeVector3d step[3];
  // Expects perpendicular unit vectors, as ecsAxes gives them. For x = (1, 0, 0) and y = (0, 1,
  // 0), axis 0 gets u = 1, v = 0 and the step (1, 0, 0), while axis 2 gets h = 0 and is passed
  // over.
  AxisPeaks(const OdGeVector3d& x, const OdGeVector3d& y)
  {
    for (int k = 0; k < 3; ++k) {
      // x[k] and y[k] are the plane components of world axis k, so h is the length of that axis
      // projected on the plane.
      const double h = std::hypot(x[k], y[k]);
      has[k] = h > 0.0;
      u[k] = has[k] ? x[k] / h : 0.0;
      v[k] = has[k] ? y[k] / h : 0.0;
      step[k] = x * u[k] + y * v[k];
    }
  }
};

// The points of a bulge's arc (in the plane of the axes) farthest along each world axis that lie
// within its sweep; its ends are the caller's.
void addBulgeExtents(const OdGePoint2d& from, const OdGePoint2d& to, double bulge, const AxisPeaks& peaks,
                     const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& lift,
                     OdGeExtents3d& extents)
{
  // The bulge must not be zero, since off and radius divide by it; the polyline skips straight
  // segments before calling. From (0, 0) to (2, 0) with bulge 1, off is 0, the centre is (1, 0)
  // and the radius 2 * 2 / 4 = 1. Of the four peaks (1, 1) lies left of the chord and is left out,
  // while (1, -1) is added.
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double chord = std::sqrt(dx * dx + dy * dy);
  // Without a chord there is no side to test against, and a bulge that is not finite would carry
  // NaN into the extents. The two ends still count, as the caller adds them.
  if (chord <= 0.0 || !std::isfinite(bulge))
    return;
  // The centre lies off the chord's middle, to its left for a positive bulge below a half turn.
  const double off = (1.0 - bulge * bulge) / (4.0 * bulge);
  // (-dy, dx) is the chord turned a quarter to the left, so off is a fraction of the chord's
  // length: bulge 0.5 gives 0.75 / 2 = 0.375. Beyond a half turn off changes sign and the centre
  // crosses the chord.
  const double cu = (from.x + to.x) * 0.5 - dy * off, cv = (from.y + to.y) * 0.5 + dx * off;
  const double radius = chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  const OdGePoint3d centre = OdGePoint3d::kOrigin + x * cu + y * cv + lift;
  // The chord parts the circle in two, each part on one side of it: the arc is the part on the
  // right of the chord for a positive bulge, on its left for a negative one. A point of the
  // circle furthest along an axis is the arc's where it lies on the arc's side.
  for (int k = 0; k < 3; ++k) {
    if (!peaks.has[k])
      continue;
    for (double sense : {1.0, -1.0}) {
      const double pu = cu + sense * radius * peaks.u[k], pv = cv + sense * radius * peaks.v[k];
      // Cross product of the chord with the vector from its start to the peak: positive on the
      // left, negative on the right. Zero means the peak is an end of the chord, so taking it in
      // changes nothing.
      const double side = dx * (pv - from.y) - dy * (pu - from.x);
      if (side * bulge <= 0.0)
        extents.addPoint(centre + peaks.step[k] * (sense * radius));
    }
  }
}

// Returns the normal at unit length or throws. The unit length matters later: the circle's
// extents, the polyline's elevation offset and the text's up direction use the normal without
// normalizing it again.
OdGeVector3d checkedNormal(const OdGeVector3d& normal)
{
  if (normal.isZeroLength())
    throw OdError(eInvalidInput);
  OdGeVector3d n = normal;
  return n.normalize();
}

// Carries the normal along as a plain vector. For a mirroring matrix this alone does not reverse
// the turning sense, so arc and polyline deal with the sign of the determinant themselves.
OdGeVector3d transformedNormal(const OdGeMatrix3d& xfm, const OdGeVector3d& normal)
{
  OdGeVector3d n = normal;
  n.transformBy(xfm);
  // A matrix that flattens the normal leaves no direction to normalize, so the old one stays.
  if (n.isZeroLength())
    return normal;
  n.normalize();
  return n;
}

// Brings an angle in radians into one turn from zero. fmod keeps the sign of its argument, hence
// the added turn: -Pi/2 becomes 3Pi/2, and 5Pi/2 becomes Pi/2.
double normalizedAngle(double a)
{
  a = std::fmod(a, Oda2PI);
  return a < 0.0 ? a + Oda2PI : a;
}

// Angle of a point about a centre in the plane of a normal.
double angleInPlane(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGePoint3d& p)
{
  OdGeVector3d x, y;
  ecsAxes(normal, x, y);
  // Only the parts of v along x and y count, and only their ratio, so p may lie off the plane or
  // at any distance from the centre.
  const OdGeVector3d v = p - center;
  return normalizedAngle(std::atan2(v.dotProduct(y), v.dotProduct(x)));
}

// Extents of an arc: its ends and the axis extremes it passes.
void addArc(OdGeExtents3d& ext, const OdGePoint3d& center, const OdGeVector3d& normal, double radius,
            double start, double end)
{
  // Written as a negation so that a NaN radius is caught along with zero and negative ones.
  if (!(radius > 0.0) || !std::isfinite(radius)) {
    ext.addPoint(center); // a degenerate arc is its centre
    return;
  }
  OdGeVector3d x, y;
  ecsAxes(normal, x, y);
  // The sweep runs counterclockwise from start to end. Start 3Pi/2 and end Pi/2 give -Pi,
  // normalized to Pi; equal angles give 0, which is taken as a full circle.
  double sweep = normalizedAngle(end - start);
  if (sweep == 0.0)
    sweep = Oda2PI;
  // The end is passed as start + sweep so that it stays above the start when the arc passes angle
  // zero: 3Pi/2 to 5Pi/2 in the case above.
  const OdGeCircArc3d arc(center, normal, x, radius, start, start + sweep);
  ext.addExt(arc.geomExtents());
}

// Measures the scale on the X direction alone, which holds only for a matrix that scales all
// directions alike. Callers test isUniScaledOrtho first.
double uniformScale(const OdGeMatrix3d& xfm)
{
  OdGeVector3d v(1.0, 0.0, 0.0);
  v.transformBy(xfm);
  return v.length();
}
} // namespace

// ---------------------------------------------------------------------------------------------
OdDbLine::OdDbLine() : m_normal(kZ) {}

OdGePoint3d OdDbLine::startPoint() const
{
  assertReadEnabled();
  return m_start;
}
void OdDbLine::setStartPoint(const OdGePoint3d& point)
{
  assertWriteEnabled();
  m_start = point;
}
OdGePoint3d OdDbLine::endPoint() const
{
  assertReadEnabled();
  return m_end;
}
void OdDbLine::setEndPoint(const OdGePoint3d& point)
{
  assertWriteEnabled();
  m_end = point;
}
OdGeVector3d OdDbLine::normal() const
{
  assertReadEnabled();
  return m_normal;
}
void OdDbLine::setNormal(const OdGeVector3d& normal)
{
  const OdGeVector3d n = checkedNormal(normal);
  assertWriteEnabled();
  m_normal = n;
}
double OdDbLine::thickness() const
{
  assertReadEnabled();
  return m_thickness;
}
void OdDbLine::setThickness(double thickness)
{
  assertWriteEnabled();
  m_thickness = thickness;
}
OdResult OdDbLine::getStartPoint(OdGePoint3d& point) const
{
  // Goes through startPoint so that the read check applies here too.
  point = startPoint();
  return eOk;
}
OdResult OdDbLine::getEndPoint(OdGePoint3d& point) const
{
  point = endPoint();
  return eOk;
}

OdResult OdDbLine::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbCurve::dwgInFields(pFiler);
  m_start = pFiler->rdPoint3d();
  m_end = pFiler->rdPoint3d();
  m_normal = pFiler->rdVector3d();
  m_thickness = pFiler->rdDouble();
  return eOk;
}

void OdDbLine::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbCurve::dwgOutFields(pFiler);
  pFiler->wrPoint3d(m_start);
  pFiler->wrPoint3d(m_end);
  pFiler->wrVector3d(m_normal);
  pFiler->wrDouble(m_thickness);
}

// Takes any matrix, unlike circle and arc: a line stays a line under uneven scaling.
OdResult OdDbLine::subTransformBy(const OdGeMatrix3d& xfm)
{
  m_start.transformBy(xfm);
  m_end.transformBy(xfm);
  m_normal = transformedNormal(xfm, m_normal);
  return eOk;
}

OdResult OdDbLine::subGetGeomExtents(OdGeExtents3d& extents) const
{
  // Starts from empty extents, so the result covers this line alone and not what the caller passed
  // in.
  extents = OdGeExtents3d();
  extents.addPoint(m_start);
  extents.addPoint(m_end);
  return eOk;
}

OdResult OdDbLine::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  plane = OdGePlane(m_start, m_normal);
  // A line fits in many planes, so kLinear tells the caller that the plane returned is just the
  // one given by the stored normal. With both ends in one place the normal alone decides, hence
  // kPlanar.
  planarity = m_start.isEqualTo(m_end) ? OdDb::kPlanar : OdDb::kLinear;
  return eOk;
}

// ---------------------------------------------------------------------------------------------
OdDbCircle::OdDbCircle() : m_normal(kZ) {}

OdGePoint3d OdDbCircle::center() const
{
  assertReadEnabled();
  return m_center;
}
void OdDbCircle::setCenter(const OdGePoint3d& center)
{
  assertWriteEnabled();
  m_center = center;
}
double OdDbCircle::radius() const
{
  assertReadEnabled();
  return m_radius;
}
void OdDbCircle::setRadius(double radius)
{
  // The negated test also refuses NaN, which a test for radius <= 0.0 would let through.
  if (!(radius > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_radius = radius;
}
OdGeVector3d OdDbCircle::normal() const
{
  assertReadEnabled();
  return m_normal;
}
void OdDbCircle::setNormal(const OdGeVector3d& normal)
{
  const OdGeVector3d n = checkedNormal(normal);
  assertWriteEnabled();
  m_normal = n;
}
double OdDbCircle::thickness() const
{
  assertReadEnabled();
  return m_thickness;
}
void OdDbCircle::setThickness(double thickness)
{
  assertWriteEnabled();
  m_thickness = thickness;
}

// A circle has no ends of its own: the point at angle zero of its plane's axes serves as both
// start and end, so the two agree as for any closed curve.
OdResult OdDbCircle::getStartPoint(OdGePoint3d& point) const
{
  OdGeVector3d x, y;
  ecsAxes(m_normal, x, y);
  point = m_center + x * m_radius;
  return eOk;
}

OdResult OdDbCircle::getEndPoint(OdGePoint3d& point) const { return getStartPoint(point); }

OdResult OdDbCircle::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbCurve::dwgInFields(pFiler);
  m_center = pFiler->rdPoint3d();
  m_radius = pFiler->rdDouble();
  m_normal = pFiler->rdVector3d();
  m_thickness = pFiler->rdDouble();
  return eOk;
}

void OdDbCircle::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbCurve::dwgOutFields(pFiler);
  pFiler->wrPoint3d(m_center);
  pFiler->wrDouble(m_radius);
  pFiler->wrVector3d(m_normal);
  pFiler->wrDouble(m_thickness);
}

OdResult OdDbCircle::subTransformBy(const OdGeMatrix3d& xfm)
{
  // A circle stays a circle only under uniform scaling.
  if (!xfm.isUniScaledOrtho())
    return eNotApplicable;
  // The matrix has been accepted before the first field changes, so a refused one leaves the
  // circle whole.
  m_center.transformBy(xfm);
  m_radius *= uniformScale(xfm);
  m_normal = transformedNormal(xfm, m_normal);
  return eOk;
}

OdResult OdDbCircle::subGetGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  // A radius read by dwgInFields has not gone through setRadius, so it is tested here; the extents
  // then shrink to the centre. A zero radius needs no case, as d comes out zero.
  if (!std::isfinite(m_radius) || m_radius < 0.0) {
    extents.addPoint(m_center);
    return eOk;
  }
  // Half the extent along each axis is r * sqrt(1 - n_i^2).
  const OdGeVector3d d(m_radius * std::sqrt(std::max(0.0, 1.0 - m_normal.x * m_normal.x)),
                       m_radius * std::sqrt(std::max(0.0, 1.0 - m_normal.y * m_normal.y)),
                       m_radius * std::sqrt(std::max(0.0, 1.0 - m_normal.z * m_normal.z)));
  // For normal (0, 0, 1) and radius 5, d is (5, 5, 0): the box is flat along the normal. The max
  // with zero above keeps the square root real when rounding leaves a component slightly over 1.
  extents.addPoint(m_center - d);
  extents.addPoint(m_center + d);
  return eOk;
}

OdResult OdDbCircle::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  plane = OdGePlane(m_center, m_normal);
  planarity = OdDb::kPlanar;
  return eOk;
}

// ---------------------------------------------------------------------------------------------
OdDbArc::OdDbArc() : m_normal(kZ) {}

OdGePoint3d OdDbArc::center() const
{
  assertReadEnabled();
  return m_center;
}
void OdDbArc::setCenter(const OdGePoint3d& center)
{
  assertWriteEnabled();
  m_center = center;
}
double OdDbArc::radius() const
{
  assertReadEnabled();
  return m_radius;
}
void OdDbArc::setRadius(double radius)
{
  if (!(radius > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_radius = radius;
}
double OdDbArc::startAngle() const
{
  assertReadEnabled();
  return m_startAngle;
}
void OdDbArc::setStartAngle(double angle)
{
  assertWriteEnabled();
  m_startAngle = normalizedAngle(angle);
}
double OdDbArc::endAngle() const
{
  assertReadEnabled();
  return m_endAngle;
}
// Both angles are kept within one turn, so 0 and Oda2PI are stored alike. An arc set from 0 to
// Oda2PI therefore has equal angles, which addArc reads as a full circle.
void OdDbArc::setEndAngle(double angle)
{
  assertWriteEnabled();
  m_endAngle = normalizedAngle(angle);
}
OdGeVector3d OdDbArc::normal() const
{
  assertReadEnabled();
  return m_normal;
}
void OdDbArc::setNormal(const OdGeVector3d& normal)
{
  const OdGeVector3d n = checkedNormal(normal);
  assertWriteEnabled();
  m_normal = n;
}
double OdDbArc::thickness() const
{
  assertReadEnabled();
  return m_thickness;
}
void OdDbArc::setThickness(double thickness)
{
  assertWriteEnabled();
  m_thickness = thickness;
}

// The angle is in radians from the x axis of ecsAxes. With centre (1, 0, 0), radius 2 and normal
// Z, Pi/2 gives (1, 2, 0).
OdGePoint3d OdDbArc::pointAt(double angle) const
{
  OdGeVector3d x, y;
  ecsAxes(m_normal, x, y);
  return m_center + x * (m_radius * std::cos(angle)) + y * (m_radius * std::sin(angle));
}

OdResult OdDbArc::getStartPoint(OdGePoint3d& point) const
{
  point = pointAt(m_startAngle);
  return eOk;
}
OdResult OdDbArc::getEndPoint(OdGePoint3d& point) const
{
  point = pointAt(m_endAngle);
  return eOk;
}

OdResult OdDbArc::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbCurve::dwgInFields(pFiler);
  m_center = pFiler->rdPoint3d();
  m_radius = pFiler->rdDouble();
  m_startAngle = pFiler->rdDouble();
  m_endAngle = pFiler->rdDouble();
  m_normal = pFiler->rdVector3d();
  m_thickness = pFiler->rdDouble();
  return eOk;
}

void OdDbArc::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbCurve::dwgOutFields(pFiler);
  pFiler->wrPoint3d(m_center);
  pFiler->wrDouble(m_radius);
  pFiler->wrDouble(m_startAngle);
  pFiler->wrDouble(m_endAngle);
  pFiler->wrVector3d(m_normal);
  pFiler->wrDouble(m_thickness);
}

OdResult OdDbArc::subTransformBy(const OdGeMatrix3d& xfm)
{
  if (!xfm.isUniScaledOrtho())
    return eNotApplicable;
  // The ends are taken as world points before centre, radius and normal change, because pointAt
  // reads all three.
  OdGePoint3d start = pointAt(m_startAngle);
  OdGePoint3d end = pointAt(m_endAngle);
  start.transformBy(xfm);
  end.transformBy(xfm);
  m_center.transformBy(xfm);
  m_radius *= uniformScale(xfm);
  m_normal = transformedNormal(xfm, m_normal);
  // A mirror turns the arc's direction: it then runs from the old end to the old start.
  if (xfm.det() < 0.0)
    std::swap(start, end);
  // The angles are measured afresh, since the new normal may bring other axes. Mirroring x to -x
  // turns an arc from 0 to Pi/2 about Z into ends at Pi and Pi/2; after the swap it runs from Pi/2
  // to Pi.
  m_startAngle = angleInPlane(m_center, m_normal, start);
  m_endAngle = angleInPlane(m_center, m_normal, end);
  return eOk;
}

OdResult OdDbArc::subGetGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  addArc(extents, m_center, m_normal, m_radius, m_startAngle, m_endAngle);
  return eOk;
}

OdResult OdDbArc::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  plane = OdGePlane(m_center, m_normal);
  planarity = OdDb::kPlanar;
  return eOk;
}

// ---------------------------------------------------------------------------------------------
OdDbPoint::OdDbPoint() : m_normal(kZ) {}

OdGePoint3d OdDbPoint::position() const
{
  assertReadEnabled();
  return m_position;
}
void OdDbPoint::setPosition(const OdGePoint3d& position)
{
  assertWriteEnabled();
  m_position = position;
}
OdGeVector3d OdDbPoint::normal() const
{
  assertReadEnabled();
  return m_normal;
}
void OdDbPoint::setNormal(const OdGeVector3d& normal)
{
  const OdGeVector3d n = checkedNormal(normal);
  assertWriteEnabled();
  m_normal = n;
}
double OdDbPoint::thickness() const
{
  assertReadEnabled();
  return m_thickness;
}
void OdDbPoint::setThickness(double thickness)
{
  assertWriteEnabled();
  m_thickness = thickness;
}
double OdDbPoint::ecsRotation() const
{
  assertReadEnabled();
  return m_ecsRotation;
}
// Stored as given, unlike the arc's angles, which are brought into one turn.
void OdDbPoint::setEcsRotation(double angle)
{
  assertWriteEnabled();
  m_ecsRotation = angle;
}

OdResult OdDbPoint::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbEntity::dwgInFields(pFiler);
  m_position = pFiler->rdPoint3d();
  m_normal = pFiler->rdVector3d();
  m_thickness = pFiler->rdDouble();
  m_ecsRotation = pFiler->rdDouble();
  return eOk;
}

void OdDbPoint::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbEntity::dwgOutFields(pFiler);
  pFiler->wrPoint3d(m_position);
  pFiler->wrVector3d(m_normal);
  pFiler->wrDouble(m_thickness);
  pFiler->wrDouble(m_ecsRotation);
}

OdResult OdDbPoint::subTransformBy(const OdGeMatrix3d& xfm)
{
  m_position.transformBy(xfm);
  m_normal = transformedNormal(xfm, m_normal);
  return eOk;
}

OdResult OdDbPoint::subGetGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  extents.addPoint(m_position);
  return eOk;
}

// ---------------------------------------------------------------------------------------------
OdDbText::OdDbText() : m_normal(kZ) {}

OdGePoint3d OdDbText::position() const
{
  assertReadEnabled();
  return m_position;
}
void OdDbText::setPosition(const OdGePoint3d& position)
{
  assertWriteEnabled();
  m_position = position;
}
OdGePoint3d OdDbText::alignmentPoint() const
{
  assertReadEnabled();
  return m_alignment;
}
void OdDbText::setAlignmentPoint(const OdGePoint3d& point)
{
  assertWriteEnabled();
  m_alignment = point;
}
// True when m_position itself places the text. For other modes, except aligned and fitted text,
// adjustAlignment derives the position from m_alignment.
bool OdDbText::isDefaultAlignment() const
{
  assertReadEnabled();
  return m_horzMode == OdDb::kTextLeft && m_vertMode == OdDb::kTextBase;
}
OdString OdDbText::textString() const
{
  assertReadEnabled();
  return m_text;
}
void OdDbText::setTextString(const OdString& text)
{
  assertWriteEnabled();
  m_text = text;
}
double OdDbText::height() const
{
  assertReadEnabled();
  return m_height;
}
void OdDbText::setHeight(double height)
{
  if (!(height > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_height = height;
}
double OdDbText::widthFactor() const
{
  assertReadEnabled();
  return m_widthFactor;
}
void OdDbText::setWidthFactor(double factor)
{
  if (!(factor > 0.0))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_widthFactor = factor;
}
double OdDbText::rotation() const
{
  assertReadEnabled();
  return m_rotation;
}
void OdDbText::setRotation(double angle)
{
  assertWriteEnabled();
  m_rotation = normalizedAngle(angle);
}
double OdDbText::oblique() const
{
  assertReadEnabled();
  return m_oblique;
}
void OdDbText::setOblique(double angle)
{
  assertWriteEnabled();
  m_oblique = angle;
}
OdDbObjectId OdDbText::textStyle() const
{
  assertReadEnabled();
  return m_styleId;
}
void OdDbText::setTextStyle(OdDbObjectId styleId)
{
  assertWriteEnabled();
  m_styleId = styleId;
}
OdDb::TextHorzMode OdDbText::horizontalMode() const
{
  assertReadEnabled();
  return m_horzMode;
}
void OdDbText::setHorizontalMode(OdDb::TextHorzMode mode)
{
  assertWriteEnabled();
  m_horzMode = mode;
}
OdDb::TextVertMode OdDbText::verticalMode() const
{
  assertReadEnabled();
  return m_vertMode;
}
void OdDbText::setVerticalMode(OdDb::TextVertMode mode)
{
  assertWriteEnabled();
  m_vertMode = mode;
}
OdGeVector3d OdDbText::normal() const
{
  assertReadEnabled();
  return m_normal;
}
void OdDbText::setNormal(const OdGeVector3d& normal)
{
  const OdGeVector3d n = checkedNormal(normal);
  assertWriteEnabled();
  m_normal = n;
}
double OdDbText::thickness() const
{
  assertReadEnabled();
  return m_thickness;
}
void OdDbText::setThickness(double thickness)
{
  assertWriteEnabled();
  m_thickness = thickness;
}
bool OdDbText::isMirroredInX() const
{
  assertReadEnabled();
  return m_mirrorX;
}
void OdDbText::mirrorInX(bool mirror)
{
  assertWriteEnabled();
  m_mirrorX = mirror;
}
bool OdDbText::isMirroredInY() const
{
  assertReadEnabled();
  return m_mirrorY;
}
void OdDbText::mirrorInY(bool mirror)
{
  assertWriteEnabled();
  m_mirrorY = mirror;
}

// Shared by adjustAlignment and subGetGeomExtents, so the box matches the place the text was
// aligned to. Height 2.5, width factor 1 and four characters give 0.6 * 2.5 * 4 = 6.
double OdDbText::estimatedWidth() const
{
  // Without glyph metrics: six tenths of the height per character.
  return 0.6 * m_height * m_widthFactor * m_text.getLength();
}

// Tells whether adjustAlignment may overwrite m_position. It reads the fields without a read
// check, which adjustAlignment makes before calling.
bool OdDbText::movesWithAlignment() const
{
  // Aligned and fitted text runs between its two points: both are given, neither follows.
  const bool defaultAlignment = m_horzMode == OdDb::kTextLeft && m_vertMode == OdDb::kTextBase;
  return !defaultAlignment && m_horzMode != OdDb::kTextAlign && m_horzMode != OdDb::kTextFit;
}

void OdDbText::adjustAlignment(OdDbDatabase*)
{
  assertReadEnabled();
  if (!movesWithAlignment())
    return;
  // Write access is asked for only when the position is to be set, so text that does not follow
  // its alignment point passes through open for read. The database argument is not used.
  assertWriteEnabled();
  OdGeVector3d x, y;
  ecsAxes(m_normal, x, y);
  const OdGeVector3d dir = x * std::cos(m_rotation) + y * std::sin(m_rotation);
  // The normal crossed with the writing direction points from the baseline towards the top of the
  // letters.
  const OdGeVector3d up = m_normal.crossProduct(dir);
  const double width = estimatedWidth();
  // dx and dy measure how far the alignment point lies from the text's start, along the writing
  // direction and upwards. Modes not listed in the switches leave them at zero.
  double dx = 0.0;
  switch (m_horzMode) {
  case OdDb::kTextCenter:
  case OdDb::kTextMid:
    dx = width / 2.0;
    break;
  case OdDb::kTextRight:
    dx = width;
    break;
  default:
    break;
  }
  double dy = 0.0;
  switch (m_vertMode) {
  case OdDb::kTextVertMid:
    dy = m_height / 2.0;
    break;
  case OdDb::kTextTop:
    dy = m_height;
    break;
  default:
    break;
  }
  // kTextMid centres the text both ways, so it overrides what the vertical mode gave.
  if (m_horzMode == OdDb::kTextMid)
    dy = m_height / 2.0;
  // Right and top aligned text of width 6 and height 2, unrotated, with its alignment point at
  // (10, 10), starts at (4, 8).
  m_position = m_alignment - dir * dx - up * dy;
}

// Takes style and height from the drawing's current settings; pDb is used unchecked, so it must be
// given.
void OdDbText::subSetDatabaseDefaults(OdDbDatabase* pDb)
{
  m_styleId = pDb->getTEXTSTYLE();
  m_height = pDb->getTEXTSIZE();
}

OdResult OdDbText::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbEntity::dwgInFields(pFiler);
  m_position = pFiler->rdPoint3d();
  m_alignment = pFiler->rdPoint3d();
  m_text = pFiler->rdString();
  m_height = pFiler->rdDouble();
  m_widthFactor = pFiler->rdDouble();
  m_rotation = pFiler->rdDouble();
  m_oblique = pFiler->rdDouble();
  m_styleId = pFiler->rdHardPointerId();
  // As the DXF reader takes groups 72 and 73: a mode outside the list (a damaged record's) is 0.
  const int horz = pFiler->rdInt16();
  m_horzMode = static_cast<OdDb::TextHorzMode>(horz >= 0 && horz <= 5 ? horz : 0);
  const int vert = pFiler->rdInt16();
  m_vertMode = static_cast<OdDb::TextVertMode>(vert >= 0 && vert <= 3 ? vert : 0);
  m_normal = pFiler->rdVector3d();
  m_thickness = pFiler->rdDouble();
  m_mirrorX = pFiler->rdBool();
  m_mirrorY = pFiler->rdBool();
  return eOk;
}

void OdDbText::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbEntity::dwgOutFields(pFiler);
  pFiler->wrPoint3d(m_position);
  pFiler->wrPoint3d(m_alignment);
  pFiler->wrString(m_text);
  pFiler->wrDouble(m_height);
  pFiler->wrDouble(m_widthFactor);
  pFiler->wrDouble(m_rotation);
  pFiler->wrDouble(m_oblique);
  pFiler->wrHardPointerId(m_styleId);
  pFiler->wrInt16(static_cast<OdInt16>(m_horzMode));
  pFiler->wrInt16(static_cast<OdInt16>(m_vertMode));
  pFiler->wrVector3d(m_normal);
  pFiler->wrDouble(m_thickness);
  pFiler->wrBool(m_mirrorX);
  pFiler->wrBool(m_mirrorY);
}

OdResult OdDbText::subTransformBy(const OdGeMatrix3d& xfm)
{
  if (!xfm.isUniScaledOrtho())
    return eNotApplicable;
  OdGeVector3d x, y;
  ecsAxes(m_normal, x, y);
  // The writing direction is fixed as a world vector while the old normal and rotation still
  // stand; the rotation is recovered from it further down.
  OdGeVector3d dir = x * std::cos(m_rotation) + y * std::sin(m_rotation);
  dir.transformBy(xfm);
  m_position.transformBy(xfm);
  m_alignment.transformBy(xfm);
  // The width factor is a ratio to the height and stays, so the estimated width grows by the same
  // scale.
  m_height *= uniformScale(xfm);
  m_normal = transformedNormal(xfm, m_normal);
  ecsAxes(m_normal, x, y);
  // dir has been scaled by the matrix, but atan2 needs only the ratio of its parts, so it is not
  // normalized.
  m_rotation = normalizedAngle(std::atan2(dir.dotProduct(y), dir.dotProduct(x)));
  return eOk;
}

OdResult OdDbText::subGetGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  OdGeVector3d x, y;
  ecsAxes(m_normal, x, y);
  const OdGeVector3d dir = x * std::cos(m_rotation) + y * std::sin(m_rotation);
  const OdGeVector3d up = m_normal.crossProduct(dir);
  const double width = estimatedWidth();
  // All four corners are needed, because for rotated text any of them may be the outermost. The
  // box starts at m_position in every mode, so aligned text depends on adjustAlignment having
  // placed it.
  extents.addPoint(m_position);
  extents.addPoint(m_position + dir * width);
  extents.addPoint(m_position + up * m_height);
  extents.addPoint(m_position + dir * width + up * m_height);
  return eOk;
}

OdResult OdDbText::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  plane = OdGePlane(m_position, m_normal);
  planarity = OdDb::kPlanar;
  return eOk;
}

// ---------------------------------------------------------------------------------------------
OdDbPolyline::OdDbPolyline() : m_normal(kZ) {}

const OdDbPolyline::Vertex& OdDbPolyline::vertexAt(unsigned int index) const
{
  if (index >= m_vertices.size())
    throw OdError_InvalidIndex();
  return m_vertices[index];
}

OdDbPolyline::Vertex& OdDbPolyline::vertexAt(unsigned int index)
{
  if (index >= m_vertices.size())
    throw OdError_InvalidIndex();
  return m_vertices[index];
}

OdGePoint3d OdDbPolyline::toWorld(const OdGePoint2d& point) const
{
  // The axes are derived anew at each call, which is why the extents loop has its own form of this
  // sum; the two must agree.
  OdGeVector3d x, y;
  ecsAxes(m_normal, x, y);
  return OdGePoint3d::kOrigin + x * point.x + y * point.y + m_normal * m_elevation;
}

unsigned int OdDbPolyline::numVerts() const
{
  assertReadEnabled();
  return static_cast<unsigned int>(m_vertices.size());
}

void OdDbPolyline::addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge, double startWidth,
                               double endWidth)
{
  // An index equal to the count is allowed and appends.
  if (index > m_vertices.size())
    throw OdError_InvalidIndex();
  assertWriteEnabled();
  Vertex v;
  v.point = point;
  v.bulge = bulge;
  // A negative width asks for the polyline's constant width. Zero is a width of its own and is
  // kept.
  v.startWidth = startWidth < 0.0 ? m_constantWidth : startWidth;
  v.endWidth = endWidth < 0.0 ? m_constantWidth : endWidth;
  // A bulge belongs to the segment that leaves its vertex. The vertex before the new one keeps its
  // bulge, which now shapes the segment ending here.
  m_vertices.insert(m_vertices.begin() + index, v);
}

void OdDbPolyline::removeVertexAt(unsigned int index)
{
  if (index >= m_vertices.size())
    throw OdError_InvalidIndex();
  assertWriteEnabled();
  // The vertex before keeps its bulge and widths, which then apply to the segment reaching the
  // next remaining vertex.
  m_vertices.erase(m_vertices.begin() + index);
}

// With reuse the first numVerts vertices stay and the rest go; the list is not lengthened. Five
// vertices reset to three leave three, two reset to three stay two. The other fields are not
// touched.
void OdDbPolyline::reset(bool reuse, unsigned int numVerts)
{
  assertWriteEnabled();
  if (!reuse)
    m_vertices.clear();
  else if (numVerts < m_vertices.size())
    m_vertices.resize(numVerts);
}

void OdDbPolyline::getPointAt(unsigned int index, OdGePoint2d& point) const
{
  assertReadEnabled();
  point = vertexAt(index).point;
}

void OdDbPolyline::getPointAt(unsigned int index, OdGePoint3d& point) const
{
  assertReadEnabled();
  point = toWorld(vertexAt(index).point);
}

void OdDbPolyline::setPointAt(unsigned int index, const OdGePoint2d& point)
{
  // Called only for its index check, so that a wrong index throws before write access is asked
  // for.
  vertexAt(index);
  assertWriteEnabled();
  vertexAt(index).point = point;
}

double OdDbPolyline::getBulgeAt(unsigned int index) const
{
  assertReadEnabled();
  return vertexAt(index).bulge;
}

void OdDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
  vertexAt(index);
  assertWriteEnabled();
  vertexAt(index).bulge = bulge;
}

void OdDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
  assertReadEnabled();
  startWidth = vertexAt(index).startWidth;
  endWidth = vertexAt(index).endWidth;
}

void OdDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
  // The index and both widths are checked ahead of any change, so one width is not stored without
  // the other.
  vertexAt(index);
  if (startWidth < 0.0 || endWidth < 0.0)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  vertexAt(index).startWidth = startWidth;
  vertexAt(index).endWidth = endWidth;
}

OdDbPolyline::SegType OdDbPolyline::segType(unsigned int index) const
{
  assertReadEnabled();
  const unsigned int n = static_cast<unsigned int>(m_vertices.size());
  // The order of these tests matters: a single vertex is kPoint even when closed, and must not
  // reach the wrap below, where it would be compared with itself.
  if (n == 0 || index >= n)
    return kEmpty;
  if (n == 1)
    return kPoint;
  // The last vertex starts a segment only in a closed polyline, where the modulo below leads back
  // to vertex 0: with four vertices, index 3 joins 3 to 0.
  if (index == n - 1 && !m_closed)
    return kEmpty;
  const Vertex& a = m_vertices[index];
  const Vertex& b = m_vertices[(index + 1) % n];
  // Tested before the bulge, since between equal points a bulge describes no arc.
  if (a.point.isEqualTo(b.point))
    return kCoincident;
  return a.bulge != 0.0 ? kArc : kLine;
}

bool OdDbPolyline::isClosed() const
{
  assertReadEnabled();
  return m_closed;
}
void OdDbPolyline::setClosed(bool closed)
{
  assertWriteEnabled();
  m_closed = closed;
}
double OdDbPolyline::elevation() const
{
  assertReadEnabled();
  return m_elevation;
}
void OdDbPolyline::setElevation(double elevation)
{
  assertWriteEnabled();
  m_elevation = elevation;
}
OdGeVector3d OdDbPolyline::normal() const
{
  assertReadEnabled();
  return m_normal;
}
void OdDbPolyline::setNormal(const OdGeVector3d& normal)
{
  const OdGeVector3d n = checkedNormal(normal);
  assertWriteEnabled();
  m_normal = n;
}
double OdDbPolyline::thickness() const
{
  assertReadEnabled();
  return m_thickness;
}
void OdDbPolyline::setThickness(double thickness)
{
  assertWriteEnabled();
  m_thickness = thickness;
}
double OdDbPolyline::getConstantWidth() const
{
  assertReadEnabled();
  return m_constantWidth;
}
void OdDbPolyline::setConstantWidth(double width)
{
  if (width < 0.0)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  // Replaces the widths of the vertices present and is the default for those added later with a
  // negative width. setWidthsAt leaves it alone.
  m_constantWidth = width;
  for (Vertex& v : m_vertices)
    v.startWidth = v.endWidth = width;
}
bool OdDbPolyline::hasWidth() const
{
  assertReadEnabled();
  return std::any_of(m_vertices.begin(), m_vertices.end(),
                     [](const Vertex& v) { return v.startWidth != 0.0 || v.endWidth != 0.0; });
}
bool OdDbPolyline::hasBulges() const
{
  assertReadEnabled();
  return std::any_of(m_vertices.begin(), m_vertices.end(), [](const Vertex& v) { return v.bulge != 0.0; });
}

OdResult OdDbPolyline::getStartPoint(OdGePoint3d& point) const
{
  // An empty polyline has no start; the caller's point is then left unchanged.
  if (m_vertices.empty())
    return eDegenerateGeometry;
  point = toWorld(m_vertices.front().point);
  return eOk;
}

OdResult OdDbPolyline::getEndPoint(OdGePoint3d& point) const
{
  if (m_vertices.empty())
    return eDegenerateGeometry;
  // A closed polyline ends where it starts, not at its last vertex.
  point = toWorld(m_closed ? m_vertices.front().point : m_vertices.back().point);
  return eOk;
}

OdResult OdDbPolyline::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbCurve::dwgInFields(pFiler);
  m_closed = pFiler->rdBool();
  m_elevation = pFiler->rdDouble();
  m_normal = pFiler->rdVector3d();
  m_thickness = pFiler->rdDouble();
  m_constantWidth = pFiler->rdDouble();
  const OdInt32 count = pFiler->rdInt32();
  if (count < 0)
    return eDwgObjectImproperlyRead;
  // Grown as read: a damaged count ends at the end of the record.
  m_vertices.clear();
  for (OdInt32 i = 0; i < count; ++i) {
    Vertex v;
    v.point = pFiler->rdPoint2d();
    v.bulge = pFiler->rdDouble();
    v.startWidth = pFiler->rdDouble();
    v.endWidth = pFiler->rdDouble();
    m_vertices.push_back(v);
  }
  return eOk;
}

void OdDbPolyline::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbCurve::dwgOutFields(pFiler);
  pFiler->wrBool(m_closed);
  pFiler->wrDouble(m_elevation);
  pFiler->wrVector3d(m_normal);
  pFiler->wrDouble(m_thickness);
  pFiler->wrDouble(m_constantWidth);
  // The count goes first, as dwgInFields needs it to know how many vertices follow.
  pFiler->wrInt32(static_cast<OdInt32>(m_vertices.size()));
  for (const Vertex& v : m_vertices) {
    pFiler->wrPoint2d(v.point);
    pFiler->wrDouble(v.bulge);
    pFiler->wrDouble(v.startWidth);
    pFiler->wrDouble(v.endWidth);
  }
}

OdResult OdDbPolyline::subTransformBy(const OdGeMatrix3d& xfm)
{
  // Arcs stay arcs only under uniform scaling.
  if (!xfm.isUniScaledOrtho())
    return eNotApplicable;
  // Held apart until the loop is done: toWorld reads m_normal and m_elevation, which must stay the
  // old ones while the vertices are converted.
  const OdGeVector3d newNormal = transformedNormal(xfm, m_normal);
  OdGeVector3d x, y;
  ecsAxes(newNormal, x, y);
  const double scale = uniformScale(xfm);
  const bool mirrored = xfm.det() < 0.0;
  double elevation = m_elevation;
  for (Vertex& v : m_vertices) {
    OdGePoint3d p = toWorld(v.point);
    p.transformBy(xfm);
    const OdGeVector3d w = p.asVector();
    // The moved world point is expressed in the new plane's axes, and its part along the new
    // normal becomes the elevation. The vertices share one plane, so each gives the same
    // elevation: with normal Z and elevation 2, a move by (0, 0, 3) gives 5.
    v.point = OdGePoint2d(w.dotProduct(x), w.dotProduct(y));
    elevation = w.dotProduct(newNormal);
    // A mirror reverses the turning sense about the carried normal, and the bulge's sign holds
    // that sense.
    if (mirrored)
      v.bulge = -v.bulge;
    v.startWidth *= scale;
    v.endWidth *= scale;
  }
  if (m_vertices.empty()) {
    // Without vertices there is no point to take the elevation from, so the plane's point on the
    // normal through the origin stands in.
    OdGePoint3d p = OdGePoint3d::kOrigin + m_normal * m_elevation;
    p.transformBy(xfm);
    elevation = p.asVector().dotProduct(newNormal);
  }
  m_constantWidth *= scale;
  m_normal = newNormal;
  m_elevation = elevation;
  return eOk;
}

OdResult OdDbPolyline::subGetGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  if (m_vertices.empty())
    return eInvalidExtents;
  // A large drawing holds many polylines: the plane's axes once, and each bulge's arc measured
  // where it is, without building a curve for it.
  OdGeVector3d x, y;
  ecsAxes(m_normal, x, y);
  const OdGeVector3d lift = m_normal * m_elevation;
  // The same mapping as toWorld, with the axes and the lift worked out once for all vertices.
  auto world = [&](double u, double v) { return OdGePoint3d::kOrigin + x * u + y * v + lift; };
  const AxisPeaks peaks(x, y);
  const unsigned int n = static_cast<unsigned int>(m_vertices.size());
  for (unsigned int i = 0; i < n; ++i) {
    const Vertex& a = m_vertices[i];
    extents.addPoint(world(a.point.x, a.point.y));
    // Straight segments, the gap of an open polyline and a lone vertex need no more than the
    // points themselves. Skipping a zero bulge also keeps addBulgeExtents from dividing by it.
    if (a.bulge == 0.0 || (i == n - 1 && !m_closed) || n == 1)
      continue;
    const OdGePoint2d& b = m_vertices[(i + 1) % n].point;
    if (a.point.isEqualTo(b))
      continue;
    // Both ends are covered by the vertices' own points, so only the peaks between them are added
    // here.
    addBulgeExtents(a.point, b, a.bulge, peaks, x, y, lift, extents);
  }
  return eOk;
}

OdResult OdDbPolyline::getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const
{
  // The plane's origin is the world origin moved along the normal by the elevation, so it holds
  // with no vertices as well.
  plane = OdGePlane(OdGePoint3d::kOrigin + m_normal * m_elevation, m_normal);
  planarity = OdDb::kPlanar;
  return eOk;
}
