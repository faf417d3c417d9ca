/*
 * Turns replayed primitives back into database entities and files them under the node being
 * processed. Each geometry callback first checks that a node is current, builds the matching
 * entity and passes it to record, which ties it to the source primitive. Degenerate ellipses are
 * sent on as two-point polylines, so they end up as lines or points. The caller must have set a
 * context and pushed the node and primitive before drawing.
 */
#include "DrawcompareDbCollector.h"

#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbSpline.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "OdError.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"

namespace Drawcompare
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kSmall = 1e-10;
} // namespace

// Takes a share in the entity through a smart pointer, so it survives when the callback's own
// pointer goes; with no current node that share is dropped and the entity goes with the callback.
// One primitive may be recorded several times, as a polyline is for its segments.
void DbCollector::record(OdDbEntity* entity)
{
  OdDbEntityPtr held(entity);
  Object* node = GetCurrentObject();
  if (!node)
    return;
  auto* data = new DbData();
  data->m_pEntity = held;
  node->AppendDbData(data, GetCurrentGeData());
}

void DbCollector::circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
  if (!GetCurrentObject())
    return;
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(center);
  circle->setRadius(radius);
  circle->setNormal(normal);
  record(circle.get());
}

void DbCollector::circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                  const OdGeVector3d& startVector, double sweepAngle, OdGiArcType)
{
  if (!GetCurrentObject())
    return;
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenter(center);
  arc->setRadius(radius);
  arc->setNormal(normal);
  // Arc angles count from the X axis that the normal implies, not from the world's. With the
  // normal along Z, a start vector (0,1,0) and a sweep of pi/2, the arc runs from pi/2 to pi.
  OdGeVector3d xAxis = OdGeVector3d::kXAxis;
  xAxis.transformBy(OdGeMatrix3d::planeToWorld(normal));
  arc->setStartAngle(xAxis.angleTo(startVector, normal));
  arc->setEndAngle(arc->startAngle() + sweepAngle);
  record(arc.get());
}

double DbCollector::ParamToAngle(double param, double radiusRatio)
{
  if (std::fabs(param) <= kSmall)
    return 0.0;
  if (std::fabs(param - kTwoPi) <= kSmall)
    return kTwoPi;
  // atan2 answers between -pi and pi, so the turn is lost and must be restored from the parameter.
  // With ratio 0.5 and parameter 3.927 (225 degrees) it gives -2.678; the gap of 6.605 rounds to
  // one turn, and the result is 3.605, about 206.6 degrees.
  double angle = std::atan2(radiusRatio * std::sin(param), std::cos(param));
  const double turns = std::floor(std::fabs(angle - param) / kTwoPi + 0.5);
  if (angle >= param && angle - param >= kPi)
    angle -= turns * kTwoPi;
  else if (angle < param && param - angle >= kPi)
    angle += turns * kTwoPi;
  return angle;
}

bool DbCollector::ConvertToDbObject(const OdGeEllipArc3d& arc, OdDbEllipse* ellipse)
{
  double start = arc.startAng(), end = arc.endAng();
  // A closed curve may start anywhere, but its entity is written as one full turn from 0.
  if (arc.isClosed(OdGeContext::gTol)) {
    start = 0.0;
    end = kTwoPi;
  } else {
    // Bring the start into [0, 2 pi) and keep the sweep.
    const double sweep = end - start;
    // fmod keeps the sign of its input, so a negative start needs one more turn: -pi/2 to pi/2
    // becomes 3pi/2 to 5pi/2, with the sweep still pi.
    start = std::fmod(start, kTwoPi);
    if (start < 0.0)
      start += kTwoPi;
    end = start + sweep;
  }
  // The entity is bounded by angles from its major axis, the curve by parameters.
  const double ratio = arc.minorRadius() / arc.majorRadius();
  // This call also resets the entity to a full ellipse, so the two angles have to be set after it.
  // The major radius must not be zero; ellipArcProc sends such arcs another way.
  ellipse->set(arc.center(), arc.normal(), arc.majorAxis() * arc.majorRadius(), ratio);
  ellipse->setStartAngle(ParamToAngle(start, ratio));
  ellipse->setEndAngle(ParamToAngle(end, ratio));
  return true;
}

void DbCollector::ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType)
{
  if (!GetCurrentObject())
    return;
  const double minor = arc.minorRadius(), major = arc.majorRadius();
  const bool radiiLarge = std::fabs(minor) > kSmall && std::fabs(major) > kSmall;
  // Only two usable radii on axes that are not parallel make a real ellipse; anything else
  // collapses to a segment.
  if (radiiLarge && !arc.minorAxis().isParallelTo(arc.majorAxis(), OdGeContext::gTol)) {
    try {
      // The entity needs perpendicular axes, and the arc passed in is const, so a copy is
      // straightened.
      OdGeEllipArc3d copy(arc);
      copy.orthogonolizeAxes();
      OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
      ConvertToDbObject(copy, ellipse.get());
      record(ellipse.get());
    } catch (const OdError&) {
      // A half-made ellipse is dropped.
    }
    return;
  }
  OdGeVector3d v;
  if (radiiLarge) {
    // Parallel axes leave one direction to draw along: the major one, or the minor one if the
    // major has no length.
    v = arc.majorAxis().isZeroLength() ? OdGeVector3d(arc.minorAxis()).normalize() * minor
                                       : OdGeVector3d(arc.majorAxis()).normalize() * major;
    if (v.isZeroLength(OdGeContext::gTol))
      return;
  } else {
    // At least one radius is practically zero, so the other gives the segment: major 10 and minor
    // 0 give a line of length 10, reaching 5 to each side of the centre. If both are zero the ends
    // coincide and polylineOut makes a point.
    v = std::fabs(major) > kSmall ? arc.majorAxis() * major : arc.minorAxis() * minor;
  }
  const OdGePoint3d points[2] = {arc.center() - v * 0.5, arc.center() + v * 0.5};
  polylineProc(2, points, nullptr, -1);
}

void DbCollector::nurbsProc(const OdGeNurbCurve3d& curve)
{
  if (!GetCurrentObject())
    return;
  OdGeInterval range;
  curve.getInterval(range);
  const OdGeKnotVector& knots = curve.knots();
  const double tol = knots.tolerance();
  OdGeNurbCurve3d trimmed(curve);
  // The curve may use only part of its knot range. The trim cuts the definition itself to that
  // part; otherwise the spline entity would show the whole curve.
  if (std::fabs(range.lowerBound() - knots.startParam()) > tol ||
      std::fabs(range.upperBound() - knots.endParam()) > tol)
    trimmed.hardTrimByParams(range.lowerBound(), range.upperBound());
  int degree = 0;
  bool rational = false, periodic = false;
  OdGeKnotVector data(1e-9);
  OdGePoint3dArray controls;
  OdGeDoubleArray weights;
  trimmed.getDefinitionData(degree, rational, periodic, data, controls, weights);
  // Asked of the trimmed curve, because a piece cut from a closed curve is usually open.
  const bool closed = trimmed.isClosed(OdGeContext::gTol);
  std::vector<OdGePoint3d> points(controls.begin(), controls.end());
  std::vector<double> knotValues;
  for (int i = 0; i < data.length(); ++i)
    knotValues.push_back(data[i]);
  std::vector<double> weightValues(weights.begin(), weights.end());
  try {
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setNurbsData(degree, rational, closed, periodic, points, knotValues, weightValues,
                         OdGeContext::gTol.equalPoint());
    record(spline.get());
  } catch (const OdError&) {
    // A curve the spline entity cannot hold leaves no result entity.
  }
}

// Each pair of neighbours becomes its own entity: points A, A, B give a point at A and a line from
// A to B. A zero-length line is never made.
void DbCollector::polylineOut(OdInt32 count, const OdGePoint3d* points)
{
  if (!GetCurrentObject() || count < 1 || !points)
    return;
  auto point = [this](const OdGePoint3d& at) {
    OdDbPointPtr p = OdDbPoint::createObject();
    p->setPosition(at);
    record(p.get());
  };
  if (count == 1) {
    point(points[0]);
    return;
  }
  for (OdInt32 i = 0; i + 1 < count; ++i) {
    if (points[i].isEqualTo(points[i + 1], OdGeContext::gTol)) {
      point(points[i]);
      continue;
    }
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(points[i]);
    line->setEndPoint(points[i + 1]);
    record(line.get());
  }
}
} // namespace Drawcompare
