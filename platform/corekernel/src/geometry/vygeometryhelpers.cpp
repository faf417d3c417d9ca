/*
 * Tests, samples and converts drawing entities and builds polylines, regions, solids and surfaces
 * from them. Questions about planes go through planeOf, and the crossing test works on the points
 * of SampleCurve. Flat outlines are made by taking world points into a plane's coordinates with
 * inPlane, whose height becomes the elevation, so normal, elevation and vertices have to come from
 * the same matrix. The solid and surface builders set status to eInvalidInput before their checks
 * and return a null pointer, or an empty list, unless the library reports eOk.
 */
#include "vygeometryhelpers.h"

#include <algorithm>
#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolylines.h"
#include "DbSpline.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeNurbCurve3d.h"
#include "OdError.h"

namespace
{
const double kPi = 3.14159265358979323846;

// Planarity is set before the query, so after a failure it reads as non-planar and not as an unset
// value. True says only that the query worked; callers still have to look at planarity.
bool planeOf(const OdDbEntity* entity, OdGePlane& plane, OdDb::Planarity& planarity)
{
  planarity = OdDb::kNonPlanar;
  if (!entity)
    return false;
  try {
    return entity->getPlane(plane, planarity) == eOk;
  } catch (const OdError&) {
    return false;
  }
}

// World points into the plane of normal (x, y) with the height along it in z.
OdGeMatrix3d toPlane(const OdGeVector3d& normal) { return OdGeMatrix3d::worldToPlane(normal); }

// Compares with the last point kept, not the last one seen, so a run of small steps does not
// vanish. With tol 1 and points at 0, 0.6 and 1.2 along a line, 0.6 is dropped and 1.2 is kept.
std::vector<OdGePoint3d> withoutRepeats(const std::vector<OdGePoint3d>& points, double tol)
{
  std::vector<OdGePoint3d> out;
  for (const OdGePoint3d& p : points)
    if (out.empty() || out.back().distanceTo(p) > tol)
      out.push_back(p);
  return out;
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are in line.
double cross2(const OdGePoint3d& o, const OdGePoint3d& a, const OdGePoint3d& b)
{
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double segmentDistance2d(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b)
{
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // The foot of the perpendicular as a fraction of the segment. Clamping it to 0..1 makes the
  // nearer end count when the foot falls outside; a segment of no length gives 0, the distance to
  // a.
  double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::min(1.0, std::max(0.0, t));
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// A proper crossing needs the ends of each segment strictly on opposite sides of the other.
// Touching ends and overlaps in line give zeros there and are caught by the end-to-segment
// distances, so contact within tol counts as meeting.
bool segmentsMeet2d(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, const OdGePoint3d& d,
                    double tol)
{
  // For (0,0)-(2,2) against (2,0)-(0,2) the values are -4, 4, 4 and -4: both pairs differ in sign,
  // so the segments cross.
  const double d1 = cross2(a, b, c), d2 = cross2(a, b, d), d3 = cross2(c, d, a), d4 = cross2(c, d, b);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  return segmentDistance2d(c, a, b) <= tol || segmentDistance2d(d, a, b) <= tol ||
         segmentDistance2d(a, c, d) <= tol || segmentDistance2d(b, c, d) <= tol;
}

// Elevation is overwritten at each call, so after a loop it holds the height of the last point.
// Callers therefore need points that share one height over the plane.
OdGePoint2d inPlane(const OdGeMatrix3d& toOcs, const OdGePoint3d& world, double& elevation)
{
  const OdGePoint3d p = toOcs * world;
  elevation = p.z;
  return OdGePoint2d(p.x, p.y);
}

// The normal of the plane through the points; false when they do not span one or leave it.
bool planeThrough(const std::vector<OdGePoint3d>& points, OdGeVector3d& normal, double tol)
{
  if (points.size() < 2)
    return false;
  normal = OdGeVector3d();
  // Searches the fan of triangles from the first point for one that is not degenerate: (0,0),
  // (1,0), (2,0), (2,1) fails at the first pair and gets +Z from the second. Two points never
  // enter the loop and give false. Tol serves both as the least cross product length and as the
  // greatest distance from the plane. The sign of the normal follows the order of the points.
  for (size_t i = 1; i + 1 < points.size() && normal.isZeroLength(); ++i) {
    const OdGeVector3d n = (points[i] - points[0]).crossProduct(points[i + 1] - points[0]);
    if (n.length() > tol)
      normal = n.normal();
  }
  if (normal.isZeroLength())
    return false;
  for (const OdGePoint3d& p : points)
    if (std::fabs((p - points[0]).dotProduct(normal)) > tol)
      return false;
  return true;
}

// The normal of a line lying in the XY plane's direction where it can, else any perpendicular.
OdGeVector3d lineNormal(const OdGeVector3d& direction)
{
  const OdGeVector3d z(0.0, 0.0, 1.0);
  if (std::fabs(direction.normal().dotProduct(z)) < 1e-12)
    return z;
  return direction.perpVector().normal();
}

// Compares the unit tangent at the end of one segment with that at the start of the other. A cusp,
// where the direction reverses, does not match, nor does a segment that is neither line nor arc or
// has no tangent.
bool tangentsMatch(const OdDbPolyline* pl, unsigned int before, unsigned int after)
{
  auto tangent = [&](unsigned int seg, bool atEnd, OdGeVector3d& t) {
    const OdDbPolyline::SegType type = pl->segType(seg);
    OdGeVector3dArray derivs;
    if (type == OdDbPolyline::kLine) {
      OdGeLineSeg3d line;
      pl->getLineSegAt(seg, line);
      const OdGePoint3d p = atEnd ? line.endPoint() : line.startPoint();
      line.evalPoint(line.paramOf(p), 1, derivs);
    } else if (type == OdDbPolyline::kArc) {
      OdGeCircArc3d arc;
      pl->getArcSegAt(seg, arc);
      const OdGePoint3d p = atEnd ? arc.endPoint() : arc.startPoint();
      arc.evalPoint(arc.paramOf(p), 1, derivs);
    } else {
      return false;
    }
    if (derivs.isEmpty() || derivs[0].isZeroLength())
      return false;
    t = derivs[0].normal();
    return true;
  };
  OdGeVector3d a, b;
  return tangent(before, true, a) && tangent(after, false, b) && a.isEqualTo(b);
}
} // namespace

// ---------------------------------------------------------------------------------------------
bool VyCurvesHelper::GetNormalizedEntity(OdDbObject* object, OdGeMatrix3d& applied)
{
  // The entity itself is moved, and applied records the matrix used, so its inverse leads back. An
  // entity that is not planar is left where it is, with a true result and the identity.
  applied.setToIdentity();
  OdDbEntity* entity = OdDbEntity::cast(object).get();
  if (!entity)
    return false;
  OdGePlane plane;
  OdDb::Planarity planarity;
  if (!planeOf(entity, plane, planarity) || planarity != OdDb::kPlanar)
    return true;
  const OdGeMatrix3d m = OdGeMatrix3d::worldToPlane(plane);
  try {
    if (entity->transformBy(m) != eOk)
      return false;
  } catch (const OdError&) {
    return false;
  }
  // Set only once the transform has succeeded, so a false result leaves the identity.
  applied = m;
  return true;
}

// The tolerance follows the entity's size: a diagonal of 5000 gives 5e-7, while a diagonal up to
// 1, a null entity or one without extents gives the floor of 1e-10.
OdGeTol VyCurvesHelper::GetNormalizedTolerance(const OdDbEntity* entity)
{
  OdGeExtents3d box;
  double size = 0.0;
  try {
    if (entity && entity->getGeomExtents(box) == eOk && box.isValidExtents())
      size = box.diagonal().length();
  } catch (const OdError&) {
  }
  const double tol = std::max(1e-10, 1e-10 * size);
  return OdGeTol(tol, tol);
}

// The looser of the two wins, separately for points and for vectors.
OdGeTol VyCurvesHelper::GetEffectiveTolerance(const OdGeTol& first, const OdGeTol& second)
{
  return OdGeTol(std::max(first.equalPoint(), second.equalPoint()),
                 std::max(first.equalVector(), second.equalVector()));
}

// The curve's own flag settles the question first, so tol matters only for unflagged curves, such
// as an open polyline whose last vertex lies on its first. SampleCurve returns nothing for an
// empty parameter range, and such a curve is not taken as closed.
bool VyCurvesHelper::IsDbCurveClosed(const OdDbCurve* curve, const OdGeTol& tol)
{
  if (!curve)
    return false;
  if (curve->isClosed())
    return true;
  OdGePoint3d start, end;
  try {
    if (curve->getStartPoint(start) != eOk || curve->getEndPoint(end) != eOk)
      return false;
  } catch (const OdError&) {
    return false;
  }
  // A curve of no length is a point, not a closed curve.
  return start.isEqualTo(end, tol) && SampleCurve(curve).size() > 2;
}

// Gives points in order along the curve; an empty result can mean null, a failure or an empty
// parameter range. Splines are evaluated from their control data, old-form polylines give their
// vertices, and other curves are stepped evenly through their parameter. The angle has an effect
// only in that last route, for arcs and closed curves.
std::vector<OdGePoint3d> VyCurvesHelper::SampleCurve(const OdDbCurve* curve, double segmentAngle)
{
  std::vector<OdGePoint3d> points;
  if (!curve)
    return points;
  try {
    if (const OdDbSpline* spline = OdDbSpline::cast(curve).get()) {
      int degree = 0;
      bool rational = false, closed = false, periodic = false;
      OdGePoint3dArray control;
      OdGeDoubleArray knots, weights;
      double ctlTol = 0.0;
      spline->getNurbsData(degree, rational, closed, periodic, control, knots, weights, ctlTol);
      if (degree >= 1 && control.length() > static_cast<unsigned>(degree)) {
        const OdGeNurbCurve3d nurb(degree, OdGeKnotVector(knots), control, rational ? weights : OdGeDoubleArray());
        // The curve is defined from the knot at index degree to the one degree + 1 places from the
        // end: a cubic with 4 control points has 8 knots, so knots 3 and 4 bound it. At 32 steps
        // per control point that gives 128 steps and 129 points.
        const double t0 = nurb.knotAt(degree), t1 = nurb.knotAt(nurb.numKnots() - degree - 1);
        const int n = 32 * static_cast<int>(control.length());
        for (int i = 0; i <= n; ++i)
          points.push_back(nurb.evalPoint(t0 + (t1 - t0) * i / n));
      } else {
        // Without enough control points for the degree, the fit points stand in.
        for (const OdGePoint3d& p : spline->fitPoints())
          points.push_back(p);
      }
      return points;
    }
    if (const OdDbOldPolylineBase* old = OdDbOldPolylineBase::cast(curve).get()) {
      const bool twoD = curve->isKindOf(OdDb2dPolyline::desc());
      const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(old->normal());
      for (OdDbObjectIteratorPtr it = old->vertexIterator(); !it.isNull() && !it->done(); it->step()) {
        OdDbVertexPtr v = OdDbVertex::cast(it->entity());
        if (!v.isNull())
          points.push_back(twoD ? toWorld * v->position() : v->position());
      }
      // Repeating the first vertex makes the closing piece part of the chain and lets
      // IsSelfIntersectingCurve recognise a ring by its equal ends.
      if (old->isClosed() && !points.empty())
        points.push_back(points.front());
      return points;
    }
    double p0 = 0.0, p1 = 0.0;
    // The range test is written as a negation so that NaN is refused too.
    if (curve->getStartParam(p0) != eOk || curve->getEndParam(p1) != eOk || !(p1 > p0))
      return points;
    // Sixteen steps for each parameter unit and at least 16 in all: a range from 0 to 3 gets 48.
    int n = std::max(16, static_cast<int>(std::ceil((p1 - p0) * 16)));
    // The step count of a full turn is the lower bound here, even for a short arc. An angle of 0.1
    // asks for 63 steps; the floor of 1e-3 keeps a zero angle from dividing by zero and limits
    // this bound to 6284.
    if (curve->isKindOf(OdDbArc::desc()) || curve->isClosed())
      n = std::max(n, static_cast<int>(std::ceil(2 * kPi / std::max(segmentAngle, 1e-3))));
    for (int i = 0; i <= n; ++i) {
      OdGePoint3d p;
      if (curve->getPointAtParam(p0 + (p1 - p0) * i / n, p) == eOk)
        points.push_back(p);
    }
  } catch (const OdError&) {
    // Part of a curve would mislead the closedness and crossing tests, so points gathered before a
    // failure are dropped.
    points.clear();
  }
  return points;
}

// Flattens the sampled chain into a plane and tests pairs of pieces that are not neighbours, so
// the cost grows with the square of the number of samples. A contact within eps counts as a
// crossing.
bool VyCurvesHelper::IsSelfIntersectingCurve(const OdDbCurve* curve, const OdGeTol& tol)
{
  const double eps = std::max(tol.equalPoint(), 1e-12);
  std::vector<OdGePoint3d> points = withoutRepeats(SampleCurve(curve), eps);
  // Three points make two pieces, and those are neighbours, so there is no pair to test.
  if (points.size() < 4)
    return false;
  const bool ringed = points.front().distanceTo(points.back()) <= eps;
  OdGeVector3d normal;
  OdGePlane plane;
  OdDb::Planarity planarity;
  // The entity's own plane is preferred. Otherwise one is fitted, with a tolerance that grows with
  // the distance of the first point from the origin: 1e-6 at the origin and about 1e-3 at 1000
  // away.
  if (planeOf(curve, plane, planarity) && planarity == OdDb::kPlanar)
    normal = plane.normal();
  else if (!planeThrough(points, normal, 1e-6 * (1.0 + points.front().asVector().length())))
    return false; // Crossings in space are not looked for.
  const OdGeMatrix3d m = toPlane(normal);
  for (OdGePoint3d& p : points)
    p = m * p;
  const size_t segments = points.size() - 1;
  // Neighbours share a vertex and would count as meeting, hence j starts at i + 2.
  for (size_t i = 0; i < segments; ++i)
    for (size_t j = i + 2; j < segments; ++j) {
      // In a ring the first and last pieces share the start point, so they are neighbours as well.
      if (ringed && i == 0 && j == segments - 1)
        continue;
      if (segmentsMeet2d(points[i], points[i + 1], points[j], points[j + 1], eps))
        return true;
    }
  return false;
}

// Result is empty after a false return. Lightweight polylines are cloned whatever keepWidths says;
// lines, arcs, unfitted 2D polylines and flat 3D ones are rebuilt; other curves are refused.
bool VyCurvesHelper::ConvertToDbPolyline(const OdDbCurve* curve, OdDbPolylinePtr& result, bool keepWidths)
{
  result.release();
  if (!curve)
    return false;
  try {
    if (const OdDbPolyline* pl = OdDbPolyline::cast(curve).get()) {
      result = OdDbPolyline::cast(pl->clone());
      return !result.isNull();
    }
    OdDbPolylinePtr out = OdDbPolyline::createObject();
    out->setPropertiesFrom(curve);
    if (const OdDbLine* line = OdDbLine::cast(curve).get()) {
      // The normal is perpendicular to the line, so both ends have the same height and the last z
      // serves as elevation for both.
      const OdGeVector3d n = lineNormal(line->endPoint() - line->startPoint());
      const OdGeMatrix3d toOcs = OdGeMatrix3d::worldToPlane(n);
      double z = 0.0;
      out->setNormal(n);
      out->addVertexAt(0, inPlane(toOcs, line->startPoint(), z));
      out->addVertexAt(1, inPlane(toOcs, line->endPoint(), z));
      out->setElevation(z);
    } else if (const OdDbArc* arc = OdDbArc::cast(curve).get()) {
      OdGePoint3d s, e;
      arc->getStartPoint(s);
      arc->getEndPoint(e);
      double sweep = arc->endAngle() - arc->startAngle();
      // An arc that passes angle zero ends at a smaller angle than it starts. From 270 to 90
      // degrees the difference is -180, one turn makes it 180, and the bulge is tan(45 degrees) =
      // 1.
      while (sweep <= 0.0)
        sweep += 2 * kPi;
      const OdGeMatrix3d toOcs = OdGeMatrix3d::worldToPlane(arc->normal());
      double z = 0.0;
      out->setNormal(arc->normal());
      // The bulge goes on the first vertex, where the piece starts. It is positive because the arc
      // runs counter-clockwise about the normal that the polyline takes over.
      out->addVertexAt(0, inPlane(toOcs, s, z), std::tan(sweep / 4.0));
      out->addVertexAt(1, inPlane(toOcs, e, z));
      out->setElevation(z);
    } else if (const OdDb2dPolyline* p2 = OdDb2dPolyline::cast(curve).get()) {
      // Fitted and splined forms are drawn through other points than the vertices.
      if (p2->curveFitType() != 0)
        return false;
      // Counts the vertices added, not those visited, so a skipped one leaves no gap in the
      // numbering.
      unsigned int index = 0;
      for (OdDbObjectIteratorPtr it = p2->vertexIterator(); !it.isNull() && !it->done(); it->step()) {
        OdSmartPtr<OdDb2dVertex> v = OdDb2dVertex::cast(it->entity());
        if (v.isNull())
          continue;
        // These positions are already in the plane's coordinates, so no matrix is applied and the
        // elevation is taken from the polyline below.
        const OdGePoint3d p = v->position();
        out->addVertexAt(index, OdGePoint2d(p.x, p.y), v->bulge(), keepWidths ? v->startWidth() : 0.0,
                         keepWidths ? v->endWidth() : 0.0);
        ++index;
      }
      if (index < 2)
        return false;
      out->setNormal(p2->normal());
      out->setElevation(p2->elevation());
      out->setClosed(p2->isClosed());
    } else if (const OdDb3dPolyline* p3 = OdDb3dPolyline::cast(curve).get()) {
      std::vector<OdGePoint3d> points;
      for (OdDbObjectIteratorPtr it = p3->vertexIterator(); !it.isNull() && !it->done(); it->step()) {
        OdDbVertexPtr v = OdDbVertex::cast(it->entity());
        if (!v.isNull())
          points.push_back(v->position());
      }
      OdGeVector3d n;
      // Two points span no plane, so they get the normal of a line.
      if (points.size() == 2)
        n = lineNormal(points[1] - points[0]);
      else if (!planeThrough(points, n, 1e-10 * (1.0 + points.front().asVector().length())))
        return false;
      // The sign of a fitted normal depends on the drawing direction. Turning it towards positive
      // z, then y, then x gives the same plane either way: a clockwise square in XY yields
      // (0,0,-1) and becomes (0,0,1). This has to precede toOcs, which must be built from the
      // final normal.
      if (n.z < 0.0 || (n.z == 0.0 && (n.y < 0.0 || (n.y == 0.0 && n.x < 0.0))))
        n = -n;
      const OdGeMatrix3d toOcs = OdGeMatrix3d::worldToPlane(n);
      double z = 0.0;
      for (unsigned int i = 0; i < points.size(); ++i)
        out->addVertexAt(i, inPlane(toOcs, points[i], z));
      out->setNormal(n);
      out->setElevation(z);
      out->setClosed(p3->isClosed());
    } else {
      return false;
    }
    // Assigned last, so a half-built polyline does not reach the caller.
    result = out;
    return true;
  } catch (const OdError&) {
    result.release();
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
bool VyCurves::GetNormalAndOrigin(const OdDbObject* object, const OdGePlane& workingPlane, OdGeVector3d& normal,
                                  OdGePoint3d& origin, bool& planar, bool alignToPlane, double tol)
{
  // True means just that the object is an entity; planar tells whether normal and origin come from
  // it or are still those of workingPlane.
  const OdDbEntity* entity = OdDbEntity::cast(object).get();
  planar = false;
  normal = workingPlane.normal();
  origin = workingPlane.pointOnPlane();
  if (!entity)
    return false;
  OdGePlane plane;
  OdDb::Planarity planarity;
  if (planeOf(entity, plane, planarity) && planarity == OdDb::kPlanar) {
    planar = true;
    normal = plane.normal();
    origin = plane.pointOnPlane();
    // The margin of tol leaves alone a normal at right angles to the working plane's, which
    // rounding could otherwise flip either way.
    if (alignToPlane && normal.dotProduct(workingPlane.normal()) < -tol)
      normal = -normal;
  }
  return true;
}

// Plane is written only on success. Planar entities must share one plane within tol, and at least
// one is needed to set it, so a selection of lines alone gives false.
bool VyCurves::AreAllEntitiesInSamePlane(const OdArray<OdDbEntityPtr>& entities, const OdGePlane& workingPlane,
                                         OdGePlane& plane, double tol)
{
  if (entities.isEmpty())
    return false;
  bool found = false;
  OdGePlane common;
  for (const OdDbEntityPtr& entity : entities) {
    OdGePlane own;
    OdDb::Planarity planarity;
    if (!planeOf(entity.get(), own, planarity) || planarity == OdDb::kNonPlanar)
      return false;
    // A straight entity lies in many planes, so it cannot set the common one and waits for the
    // second pass.
    if (planarity != OdDb::kPlanar)
      continue;
    if (!found) {
      common = own;
      found = true;
      continue;
    }
    const OdGeTol t(tol, tol);
    if (!own.normal().isParallelTo(common.normal(), t) || std::fabs(common.signedDistanceTo(own.pointOnPlane())) > tol)
      return false;
  }
  if (!found)
    return false;
  // Linear ones must lie in it too.
  for (const OdDbEntityPtr& entity : entities)
    if (!IsEntityInPlane(common, entity.get(), false, tol))
      return false;
  // Members may face opposite ways, so the sign of the first one's normal is arbitrary; the result
  // is turned to the side workingPlane faces.
  OdGeVector3d n = common.normal();
  if (n.dotProduct(workingPlane.normal()) < 0.0)
    n = -n;
  plane = OdGePlane(common.pointOnPlane(), n);
  return true;
}

// Compares directions and not distances between the planes; the resulting plane passes through the
// first entity's origin. Linear entities, which AreAllEntitiesInSamePlane accepts, give false
// here.
bool VyCurves::AreAllEntitiesInParallelPlanes(const OdArray<OdDbEntityPtr>& entities, const OdGePlane& workingPlane,
                                              OdGePlane& plane, const OdGeTol& tol)
{
  bool found = false;
  OdGePlane first;
  for (const OdDbEntityPtr& entity : entities) {
    OdGePlane own;
    OdDb::Planarity planarity;
    if (!planeOf(entity.get(), own, planarity) || planarity != OdDb::kPlanar)
      return false;
    if (!found) {
      first = own;
      found = true;
    } else if (!own.normal().isParallelTo(first.normal(), tol)) {
      return false;
    }
  }
  if (!found)
    return false;
  OdGeVector3d n = first.normal();
  if (n.dotProduct(workingPlane.normal()) < 0.0)
    n = -n;
  plane = OdGePlane(first.pointOnPlane(), n);
  return true;
}

bool VyCurves::ConvertToRegions(const OdDbObject* object, std::vector<OdDbRegionPtr>& regions, const OdGeVector3d&)
{
  regions.clear();
  if (const OdDbRegion* region = OdDbRegion::cast(object).get()) {
    // The list refers to the region handed in, not to a copy, so a change made through it reaches
    // the caller's object.
    regions.push_back(OdDbRegionPtr(const_cast<OdDbRegion*>(region)));
    return true;
  }
  // Anything else has to be a curve that is flagged closed or whose ends meet within 1e-6.
  const OdDbCurve* curve = OdDbCurve::cast(object).get();
  if (!curve || !VyCurvesHelper::IsDbCurveClosed(curve, OdGeTol(1e-6, 1e-6)))
    return false;
  OdArray<OdDbEntityPtr> boundary;
  boundary.push_back(OdDbEntityPtr(const_cast<OdDbCurve*>(curve)));
  OdArray<OdDbRegionPtr> made;
  try {
    if (OdDbRegion::createFromCurves(boundary, made) != eOk)
      return false;
  } catch (const OdError&) {
    return false;
  }
  for (const OdDbRegionPtr& r : made)
    regions.push_back(r);
  return !regions.empty();
}

// Planar entities are judged by normal and origin, linear ones by their two ends. With
// parallelOnly the ends' difference along the normal counts: a line from (0,0,3) to (5,0,3) is
// parallel to XY with difference 0, yet it lies 3 away and so is not in that plane.
bool VyCurves::IsEntityInPlane(const OdGePlane& plane, const OdDbEntity* entity, bool parallelOnly, double tol)
{
  OdGePlane own;
  OdDb::Planarity planarity;
  if (!planeOf(entity, own, planarity))
    return false;
  const OdGeTol t(tol, tol);
  if (planarity == OdDb::kPlanar)
    return own.normal().isParallelTo(plane.normal(), t) &&
           (parallelOnly || std::fabs(plane.signedDistanceTo(own.pointOnPlane())) <= tol);
  if (planarity != OdDb::kLinear)
    return false;
  const OdDbCurve* curve = OdDbCurve::cast(entity).get();
  OdGePoint3d s, e;
  if (!curve || curve->getStartPoint(s) != eOk || curve->getEndPoint(e) != eOk)
    return false;
  if (parallelOnly)
    return std::fabs((e - s).dotProduct(plane.normal())) <= tol;
  return std::fabs(plane.signedDistanceTo(s)) <= tol && std::fabs(plane.signedDistanceTo(e)) <= tol;
}

// Looks at the joints between segments, so an open polyline of one or two vertices, which has
// none, counts as smooth.
bool VyCurves::isSmooth(const OdDbPolyline* polyline)
{
  if (!polyline)
    return false;
  const unsigned int n = polyline->numVerts();
  // Segment i starts at vertex i. Four open vertices have segments 0 to 2 and joints 0/1 and 1/2;
  // closing adds segment 3 and the joints 2/3 and 3/0 tested below.
  for (unsigned int i = 0; i + 2 < n; ++i)
    if (!tangentsMatch(polyline, i, i + 1))
      return false;
  if (polyline->isClosed() && n >= 2)
    return tangentsMatch(polyline, n - 2, n - 1) && tangentsMatch(polyline, n - 1, 0);
  return true;
}

// Works on a clone and appends it to out only on success. Lines, circles and arcs are handled;
// other kinds return false, as does a distance that is zero, negative or not finite.
bool VyCurves::offsetCurve(const OdDbCurve* curve, double distance, int side, OdRxObjectPtrArray& out,
                           bool keepProperties)
{
  if (!curve || !std::isfinite(distance) || !(distance > 0.0))
    return false;
  // A positive side moves a line to the left of its direction, seen with its normal pointing at
  // the viewer, and enlarges the radius of a circle or arc. Zero counts as the negative side.
  const double signedDistance = side > 0 ? distance : -distance;
  try {
    OdDbCurvePtr copy = OdDbCurve::cast(curve->clone());
    if (copy.isNull())
      return false;
    if (!keepProperties)
      copy->setDatabaseDefaults(curve->database());
    if (OdDbLine* line = OdDbLine::cast(copy.get()).get()) {
      const OdGeVector3d along = line->endPoint() - line->startPoint();
      OdGeVector3d normal = line->normal();
      // Either case makes the cross product below zero, which leaves no direction to move in.
      if (along.isZeroLength() || along.isParallelTo(normal))
        return false;
      const OdGeVector3d left = normal.crossProduct(along).normal();
      line->transformBy(OdGeMatrix3d::translation(left * signedDistance));
    } else if (OdDbCircle* circle = OdDbCircle::cast(copy.get()).get()) {
      const double radius = circle->radius() + signedDistance;
      // An inward offset as large as the radius has no result: radius 5 with distance 5 gives 0
      // and is refused.
      if (!(radius > 0.0))
        return false;
      circle->setRadius(radius);
    } else if (OdDbArc* arc = OdDbArc::cast(copy.get()).get()) {
      const double radius = arc->radius() + signedDistance;
      if (!(radius > 0.0))
        return false;
      arc->setRadius(radius);
    } else {
      return false;
    }
    out.push_back(OdRxObjectPtr(copy.get()));
    return true;
  } catch (const OdError&) {
    return false;
  }
}

// ---------------------------------------------------------------------------------------------
OdDb3dSolidPtr VySolids::MakeSolidExtrude(const OdDbEntity* profile, const OdGePlane&, double height,
                                          const OdGeVector3d& direction, double taperAngle, OdResult& status,
                                          bool checkProfile)
{
  // Status keeps this value when the checks refuse the profile; otherwise it carries the library's
  // result or the code of its exception.
  status = eInvalidInput;
  if (!profile)
    return OdDb3dSolidPtr();
  if (checkProfile) {
    const OdDbCurve* curve = OdDbCurve::cast(profile).get();
    // A profile that is neither a region nor a curve casts to null, and IsDbCurveClosed answers
    // false for null.
    if (!profile->isKindOf(OdDbRegion::desc()) && !VyCurvesHelper::IsDbCurveClosed(curve, OdGeTol(1e-6, 1e-6)))
      return OdDb3dSolidPtr();
  }
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  try {
    status = solid->createExtrudedSolid(const_cast<OdDbEntity*>(profile), height, direction, taperAngle);
  } catch (const OdError& e) {
    status = e.code();
  }
  return status == eOk ? solid : OdDb3dSolidPtr();
}

// A zero axis is refused up front because it gives no direction to turn about. Angles and options
// go to the library as they come.
OdDb3dSolidPtr VySolids::MakeSolidRevolve(const OdDbEntity* profile, const OdGePoint3d& axisPoint,
                                          const OdGeVector3d& axisDir, double angle, double startAngle,
                                          const OdDbRevolveOptions& options, OdResult& status)
{
  status = eInvalidInput;
  if (!profile || axisDir.isZeroLength())
    return OdDb3dSolidPtr();
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  try {
    status = solid->createRevolvedSolid(const_cast<OdDbEntity*>(profile), axisPoint, axisDir, angle, startAngle,
                                        options);
  } catch (const OdError& e) {
    status = e.code();
  }
  return status == eOk ? solid : OdDb3dSolidPtr();
}

// Sweeps a rectangle of width by height along the path, placed at its start and facing along its
// first tangent. A negative height is allowed and builds against the normal.
OdDb3dSolidPtr VySolids::MakeWall(const OdDbCurve* path, const OdGePlane&, double width, const OdGeVector3d& normal,
                                  double height, int justification, OdResult& status, bool checkPath)
{
  status = eInvalidInput;
  if (!path || !(width > 0.0) || !std::isfinite(height) || height == 0.0 || normal.isZeroLength())
    return OdDb3dSolidPtr();
  try {
    double p0 = 0.0;
    OdGePoint3d start;
    OdGeVector3d tangent;
    if (path->getStartParam(p0) != eOk || path->getStartPoint(start) != eOk ||
        path->getFirstDeriv(p0, tangent) != eOk || tangent.isZeroLength())
      return OdDb3dSolidPtr();
    // When the path sets out along the normal, the cross product for side is zero and the width
    // has no direction.
    if (checkPath && tangent.isParallelTo(normal))
      return OdDb3dSolidPtr();
    const OdGeVector3d up = normal.normal();
    const OdGeVector3d side = up.crossProduct(tangent).normal();
    // The wall spans a to b across the path, measured to the left of its direction as seen from
    // the normal's side. Width 0.2 gives 0 to 0.2 for justification 0, -0.2 to 0 for 2, and -0.1
    // to 0.1 for other values.
    const double a = justification == 0 ? 0.0 : (justification == 2 ? -width : -width / 2.0);
    const double b = a + width;
    const OdGePoint3d corners[4] = {start + side * a, start + side * b, start + side * b + up * height,
                                    start + side * a + up * height};
    const OdGeVector3d n = tangent.normal();
    const OdGeMatrix3d toOcs = OdGeMatrix3d::worldToPlane(n);
    OdDbPolylinePtr section = OdDbPolyline::createObject();
    double z = 0.0;
    for (unsigned int i = 0; i < 4; ++i)
      section->addVertexAt(i, inPlane(toOcs, corners[i], z));
    section->setNormal(n);
    section->setElevation(z);
    section->setClosed(true);
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    status = solid->createSweptSolid(section.get(), const_cast<OdDbCurve*>(path), OdDbSweepOptions());
    return status == eOk ? solid : OdDb3dSolidPtr();
  } catch (const OdError& e) {
    status = e.code();
    return OdDb3dSolidPtr();
  }
}

// ---------------------------------------------------------------------------------------------
namespace
{
// Creates an empty surface, lets make fill it and turns an exception into status. Make has to
// return the library's result, as anything but eOk drops the surface.
template <class Surface, class Make>
OdSmartPtr<Surface> makeSurface(OdResult& status, Make make)
{
  OdSmartPtr<Surface> surface = Surface::createObject();
  try {
    status = make(surface.get());
  } catch (const OdError& e) {
    status = e.code();
  }
  return status == eOk ? surface : OdSmartPtr<Surface>();
}

// Adapts a single surface to the list the region overloads return: empty for null, otherwise one
// entry.
template <class Surface>
std::vector<OdSmartPtr<Surface>> one(const OdSmartPtr<Surface>& surface)
{
  // Not one conditional expression: clang's coverage mapping fails on that form here.
  std::vector<OdSmartPtr<Surface>> surfaces;
  if (!surface.isNull())
    surfaces.push_back(surface);
  return surfaces;
}
} // namespace

OdDbExtrudedSurfacePtr VySurfaces::MakeSurfaceExtrude(const OdDbCurve* profile, const OdGePlane&, double height,
                                                      const OdGeVector3d& direction, double taperAngle,
                                                      OdResult& status)
{
  status = eInvalidInput;
  if (!profile)
    return OdDbExtrudedSurfacePtr();
  // The lambda refers to the arguments in place, which holds because makeSurface runs it before
  // returning.
  return makeSurface<OdDbExtrudedSurface>(status, [&](OdDbExtrudedSurface* s) {
    return s->createExtrudedSurface(const_cast<OdDbCurve*>(profile), height, direction, taperAngle);
  });
}

// A region goes through the same creation step as a curve, and the list has at most one entry. It
// is empty exactly when status is not eOk.
std::vector<OdDbExtrudedSurfacePtr> VySurfaces::MakeSurfaceExtrude(const OdDbRegion* profile, const OdGePlane&,
                                                                   double height, const OdGeVector3d& direction,
                                                                   double taperAngle, OdResult& status)
{
  status = eInvalidInput;
  if (!profile)
    return {};
  return one(makeSurface<OdDbExtrudedSurface>(status, [&](OdDbExtrudedSurface* s) {
    return s->createExtrudedSurface(const_cast<OdDbRegion*>(profile), height, direction, taperAngle);
  }));
}

OdDbSweptSurfacePtr VySurfaces::MakeSurfaceSwept(const OdDbCurve* profile, const OdDbCurve* path, double draftAngle,
                                                 OdResult& status)
{
  status = eInvalidInput;
  if (!profile || !path)
    return OdDbSweptSurfacePtr();
  OdDbSweepOptions options;
  // The draft angle is the one option set here; the others keep the defaults of a new options
  // object.
  options.setDraftAngle(draftAngle);
  return makeSurface<OdDbSweptSurface>(status, [&](OdDbSweptSurface* s) {
    return s->createSweptSurface(const_cast<OdDbCurve*>(profile), const_cast<OdDbCurve*>(path), options);
  });
}

std::vector<OdDbSweptSurfacePtr> VySurfaces::MakeSurfaceSwept(const OdDbRegion* profile, const OdDbCurve* path,
                                                              double draftAngle, OdResult& status)
{
  status = eInvalidInput;
  if (!profile || !path)
    return {};
  OdDbSweepOptions options;
  options.setDraftAngle(draftAngle);
  return one(makeSurface<OdDbSweptSurface>(status, [&](OdDbSweptSurface* s) {
    return s->createSweptSurface(const_cast<OdDbRegion*>(profile), const_cast<OdDbCurve*>(path), options);
  }));
}

OdDbRevolvedSurfacePtr VySurfaces::MakeSurfaceRevolve(const OdDbCurve* profile, const OdGePoint3d& axisPoint,
                                                      const OdGeVector3d& axisDir, double angle, double startAngle,
                                                      const OdDbRevolveOptions& options, OdResult& status)
{
  status = eInvalidInput;
  // Without a direction there is no axis to revolve about, so this is refused before a surface is
  // created.
  if (!profile || axisDir.isZeroLength())
    return OdDbRevolvedSurfacePtr();
  return makeSurface<OdDbRevolvedSurface>(status, [&](OdDbRevolvedSurface* s) {
    return s->createRevolvedSurface(const_cast<OdDbCurve*>(profile), axisPoint, axisDir, angle, startAngle,
                                    options);
  });
}

std::vector<OdDbRevolvedSurfacePtr> VySurfaces::MakeSurfaceRevolve(const OdDbRegion* profile,
                                                                   const OdGePoint3d& axisPoint,
                                                                   const OdGeVector3d& axisDir, double angle,
                                                                   double startAngle,
                                                                   const OdDbRevolveOptions& options,
                                                                   OdResult& status)
{
  status = eInvalidInput;
  if (!profile || axisDir.isZeroLength())
    return {};
  return one(makeSurface<OdDbRevolvedSurface>(status, [&](OdDbRevolvedSurface* s) {
    return s->createRevolvedSurface(const_cast<OdDbRegion*>(profile), axisPoint, axisDir, angle, startAngle,
                                    options);
  }));
}

// ---------------------------------------------------------------------------------------------
OdDbRegionPtr VyFaces::face2region(const OdDbFace* face)
{
  // Null is the answer to every failure here: no face, fewer than three distinct corners, corners
  // that are not flat, or a region the library cannot make.
  if (!face)
    return OdDbRegionPtr();
  try {
    std::vector<OdGePoint3d> corners;
    // A triangular face repeats a corner among its four, and a repeated point would add a side of
    // no length. Comparing with all corners kept so far also catches repeats that are not next to
    // each other.
    for (int i = 0; i < 4; ++i) {
      const OdGePoint3d p = face->getVertexAt(i);
      if (std::none_of(corners.begin(), corners.end(), [&](const OdGePoint3d& q) { return q.isEqualTo(p); }))
        corners.push_back(p);
    }
    OdGeVector3d n;
    // The flatness tolerance grows with the distance of the first corner from the origin: 1e-10 at
    // the origin and about 1e-7 at 1000 away.
    if (corners.size() < 3 || !planeThrough(corners, n, 1e-10 * (1.0 + corners.front().asVector().length())))
      return OdDbRegionPtr();
    const OdGeMatrix3d toOcs = OdGeMatrix3d::worldToPlane(n);
    OdDbPolylinePtr outline = OdDbPolyline::createObject();
    double z = 0.0;
    for (unsigned int i = 0; i < corners.size(); ++i)
      outline->addVertexAt(i, inPlane(toOcs, corners[i], z));
    outline->setNormal(n);
    outline->setElevation(z);
    outline->setClosed(true);
    OdArray<OdDbEntityPtr> boundary;
    boundary.push_back(OdDbEntityPtr(outline.get()));
    OdArray<OdDbRegionPtr> regions;
    if (OdDbRegion::createFromCurves(boundary, regions) != eOk || regions.isEmpty())
      return OdDbRegionPtr();
    // The outline is only a temporary boundary without the face's properties, so they are copied
    // to the region from the face itself.
    regions.first()->setPropertiesFrom(face);
    return regions.first();
  } catch (const OdError&) {
    return OdDbRegionPtr();
  }
}
