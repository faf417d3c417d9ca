/*
 * Turns drawing entities into geometry-library curves, measures and classifies them, intersects
 * two of them and lays out the sheet of a plot setup. The three polyline explosions share one
 * contract: the output is emptied first, and the result is 0 for done, 1 for a null polyline and 2
 * when the library throws. Intersection goes through geCurveOf, which takes splines by way of
 * CreateSislObjectFromDbObject. Exceptions raised while exploding, converting splines, finding
 * closest points or intersecting are caught here and become a code, false or a count; the box
 * functions let them pass.
 */
#include "vycurveshelper.h"

#include <algorithm>
#include <cmath>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPlotSettings.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"

namespace
{
// Rejects an empty box as well as one with an infinite or NaN coordinate, so a true result from
// the extents functions means the corners can be used in arithmetic.
bool finite(const OdGeExtents3d& box)
{
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  return box.isValidExtents() && std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) &&
         std::isfinite(hi.x) && std::isfinite(hi.y) && std::isfinite(hi.z);
}

// Takes ownership of curve. In the calls here kind is 0 for a circular arc and 1 for a straight
// piece.
void addSegment(VyCurvesHelper::GeSegments& segments, int kind, OdGeCurve3d* curve)
{
  VyCurvesHelper::GeSegment segment;
  segment.kind = kind;
  segment.curve.reset(curve);
  segments.push_back(segment);
}

// The piece from a to b with the bulge (tan of a quarter of the included angle, positive
// counter-clockwise about the normal), in the plane's own coordinates.
void addBulged(VyCurvesHelper::GeSegments& segments, const OdGePoint3d& a, const OdGePoint3d& b, double bulge,
               const OdGeMatrix3d& toWorld)
{
  const OdGeVector3d chord = b - a;
  const double length = chord.length();
  // A negligible bulge or chord gives a straight piece. The length test also guards the division
  // by length below.
  if (std::fabs(bulge) < 1e-12 || length < 1e-12 || !std::isfinite(bulge)) {
    addSegment(segments, 1, new OdGeLineSeg3d(toWorld * a, toWorld * b));
    return;
  }
  // Counter-clockwise from a to b: the arc lies right of the chord by the sagitta.
  const OdGeVector3d right(chord.y / length, -chord.x / length, 0.0);
  // The sagitta is the bulge times half the chord. From (0,0) to (2,0) with bulge 1 the right side
  // is (0,-1) and the middle point is (1,-1), a half circle; a negative bulge puts it on the left.
  const OdGePoint3d mid = a + chord * 0.5 + right * (bulge * length * 0.5);
  // Three points too nearly in line may define no circle. The piece then stays in the list as a
  // straight one, which keeps the chain unbroken.
  try {
    addSegment(segments, 0, new OdGeCircArc3d(toWorld * a, toWorld * mid, toWorld * b));
  } catch (const OdError&) {
    addSegment(segments, 1, new OdGeLineSeg3d(toWorld * a, toWorld * b));
  }
}
} // namespace

namespace VyCurvesHelper
{
bool GetGeObjectExtents(const OdGeCircArc3d& arc, OdGeExtents3d& box, bool)
{
  arc.getGeomExtents(box);
  return finite(box);
}

bool GetGeObjectExtents(const OdGeEllipArc3d& arc, OdGeExtents3d& box, bool)
{
  arc.getGeomExtents(box);
  return finite(box);
}

// The box is reset before the type test, so a false result for an endless line leaves it empty and
// not holding an earlier value.
bool GetGeObjectExtents(const OdGeLinearEnt3d& line, OdGeExtents3d& box, bool)
{
  const OdGeLineSeg3d* segment = dynamic_cast<const OdGeLineSeg3d*>(&line);
  box = OdGeExtents3d();
  if (!segment)
    return false; // an endless line has no box
  box.addPoint(segment->startPoint());
  box.addPoint(segment->endPoint());
  return finite(box);
}

// With exact the curve itself is asked for its extents; otherwise the box of the control points is
// taken, which may be larger than the curve.
bool GetSislObjectExtents(const CVySislCurve* curve, OdGeExtents3d& box, bool exact)
{
  box = OdGeExtents3d();
  if (!curve)
    return false;
  const OdGeNurbCurve3d& nurbs = curve->curve();
  if (exact) {
    nurbs.getGeomExtents(box);
  } else {
    // The curve lies within the hull of its control points.
    for (int i = 0; i < nurbs.numControlPoints(); ++i)
      box.addPoint(nurbs.controlPointAt(i));
  }
  return finite(box);
}

// Converts splines and nothing else. The holder is emptied first, so it is null after a false
// result.
bool CreateSislObjectFromDbObject(const OdDbEntity* entity, CVySislCurveAutoPtr& curve, bool)
{
  curve.reset();
  const OdDbSpline* spline = dynamic_cast<const OdDbSpline*>(entity);
  if (!spline)
    return false;
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  OdGePoint3dArray points;
  OdGeDoubleArray knots, weights;
  double tol = 0.0;
  try {
    spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, tol);
    if (points.isEmpty())
      return false;
    // Weights count only for a rational spline that has one for every control point; a list of
    // another length could not be paired with the points, and the curve is built without it.
    OdGeDoubleArray used = rational && weights.length() == points.length() ? weights : OdGeDoubleArray();
    curve.reset(new CVySislCurve(OdGeNurbCurve3d(degree, OdGeKnotVector(knots), points, used, false)));
  } catch (const OdError&) {
    // knots and points that do not make a curve
    return false;
  }
  return true;
}

// Arc segments come out as kind 0 and the others as kind 1, in vertex order. After result 2 the
// list may still hold pieces added before the failure.
int ExplodePolylineToGeCurves(const OdDbPolyline* polyline, GeSegments& segments, const OdGeTol&, bool, void*, int,
                              const OdGePlane*, OdDb::Planarity*)
{
  segments.clear();
  if (!polyline)
    return 1;
  try {
    const unsigned int n = polyline->numVerts();
    // A closed polyline has one more piece, from the last vertex back to the first: 4 vertices
    // give 4 pieces closed and 3 open.
    const unsigned int count = n < 2 ? 0 : (polyline->isClosed() ? n : n - 1);
    for (unsigned int i = 0; i < count; ++i) {
      if (polyline->segType(i) == OdDbPolyline::kArc) {
        OdGeCircArc3d* arc = new OdGeCircArc3d;
        polyline->getArcSegAt(i, *arc);
        addSegment(segments, 0, arc);
      } else {
        OdGeLineSeg3d* line = new OdGeLineSeg3d;
        polyline->getLineSegAt(i, *line);
        addSegment(segments, 1, line);
      }
    }
    // A lone vertex is kept as a segment of no length, so its position is not lost.
    if (n == 1) {
      OdGePoint3d p;
      polyline->getPointAt(0, p);
      addSegment(segments, 1, new OdGeLineSeg3d(p, p));
    }
  } catch (const OdError&) {
    return 2;
  }
  return 0;
}

namespace
{
// The bulge belongs to the piece that starts at this vertex. It stays 0 where bulges are not asked
// for.
struct Vertex
{
  OdGePoint3d point;
  double bulge = 0.0;
};

// The vertices the polyline passes through: the frame points of a fitted polyline are not
// among them.
std::vector<Vertex> verticesOf(const OdDbOldPolylineBase* polyline, bool withBulges)
{
  std::vector<Vertex> vertices;
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step()) {
    OdSmartPtr<OdDbVertex> vertex = OdDbVertex::cast(it->objectId().openObject());
    if (vertex.isNull() || (vertex->vertexFlags() & 16))
      continue;
    Vertex v;
    v.point = vertex->position();
    if (withBulges)
      if (const OdDb2dVertex* v2 = dynamic_cast<const OdDb2dVertex*>(vertex.get()))
        v.bulge = v2->bulge();
    vertices.push_back(v);
  }
  return vertices;
}
} // namespace

int ExplodePolylineToGeCurves(const OdDb2dPolyline* polyline, GeSegments& segments, const OdGeTol&, bool, void*, int,
                              const OdGePlane*, OdDb::Planarity*)
{
  segments.clear();
  if (!polyline)
    return 1;
  try {
    std::vector<Vertex> v = verticesOf(polyline, true);
    const double elevation = polyline->elevation();
    // Vertex positions are in the polyline's own plane: their height is replaced by the common
    // elevation, and this matrix then takes the pieces to world space.
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(polyline->normal());
    for (Vertex& vertex : v)
      vertex.point.z = elevation;
    const std::size_t n = v.size();
    const std::size_t count = n < 2 ? 0 : (polyline->isClosed() ? n : n - 1);
    // The modulus closes the ring: with 3 vertices piece 2 runs from vertex 2 to vertex 0, shaped
    // by the bulge of vertex 2. In an open polyline the last vertex's bulge is not used.
    for (std::size_t i = 0; i < count; ++i)
      addBulged(segments, v[i].point, v[(i + 1) % n].point, v[i].bulge, toWorld);
    if (n == 1)
      addSegment(segments, 1, new OdGeLineSeg3d(toWorld * v[0].point, toWorld * v[0].point));
  } catch (const OdError&) {
    return 2;
  }
  return 0;
}

// Unlike the 2D form, positions are used as they stand, with no plane matrix or elevation, and the
// pieces are straight.
int ExplodePolylineToGeCurves(const OdDb3dPolyline* polyline, GeSegments& segments, const OdGeTol&, bool, void*, int,
                              const OdGePlane*, OdDb::Planarity*)
{
  segments.clear();
  if (!polyline)
    return 1;
  try {
    const std::vector<Vertex> v = verticesOf(polyline, false);
    const std::size_t n = v.size();
    const std::size_t count = n < 2 ? 0 : (polyline->isClosed() ? n : n - 1);
    for (std::size_t i = 0; i < count; ++i)
      addSegment(segments, 1, new OdGeLineSeg3d(v[i].point, v[(i + 1) % n].point));
    if (n == 1)
      addSegment(segments, 1, new OdGeLineSeg3d(v[0].point, v[0].point));
  } catch (const OdError&) {
    return 2;
  }
  return 0;
}

// Scales the point tolerance by the largest coordinate magnitude in the box, not by the box's
// size, as floating-point spacing grows with distance from the origin. A tolerance of 1e-10 with a
// farthest coordinate of -5000 becomes 5e-7. The factor is at least 1, which is also what an empty
// or non-finite box gives. The vector tolerance is passed on unchanged.
OdGeTol NormalizeGeometricTolerance(const OdGeTol& tol, const OdGeExtents3d& box)
{
  double size = 1.0;
  if (finite(box)) {
    const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
    for (double c : {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z})
      size = std::max(size, std::fabs(c));
  }
  return OdGeTol(tol.equalPoint() * size, tol.equalVector());
}

// Returns 0 both for null and for an entity that fits no row of the table.
int GetDbObjectType(const OdDbEntity* entity, int, void*, bool)
{
  if (!entity)
    return 0;
  // Most derived first: a 2D polyline is also an old-form polyline, an MINSERT a reference.
  struct Kind
  {
    // Holding the function and not its result means the class descriptor is fetched at the time of
    // the lookup, not when the static table is set up.
    OdRxClass* (*desc)();
    int code;
  };
  static const Kind kinds[] = {
    {&OdDbLine::desc, 2},       {&OdDbXline::desc, 3},      {&OdDbRay::desc, 4},
    {&OdDbArc::desc, 5},        {&OdDbCircle::desc, 6},     {&OdDbEllipse::desc, 7},
    {&OdDbPolyline::desc, 8},   {&OdDb2dPolyline::desc, 9}, {&OdDb3dPolyline::desc, 10},
    {&OdDbSpline::desc, 11},    {&OdDbBlockReference::desc, 28},
  };
  for (const Kind& kind : kinds)
    if (entity->isKindOf(kind.desc()))
      return kind.code;
  return 0;
}

// When the library throws, result keeps its old value, because the assignment is not reached.
bool GetClosestPointTo(const OdGeEllipArc3d& arc, int, const OdGePoint3d& point, OdGePoint3d& result,
                       const OdGeTol& tol, void*)
{
  try {
    result = arc.closestPointTo(point, tol);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

bool GetClosestPointTo(const OdGeEllipArc2d& arc, int, const OdGePoint2d& point, OdGePoint2d& result,
                       const OdGeTol& tol, void*)
{
  try {
    result = arc.closestPointTo(point, tol);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

bool ConvertToDbObject(const OdGeLineSeg3d& segment, OdDbLine* line)
{
  if (!line)
    return false;
  line->setStartPoint(segment.startPoint());
  line->setEndPoint(segment.endPoint());
  return true;
}
} // namespace VyCurvesHelper

namespace VyIntersect
{
namespace
{
// The caller owns the returned curve. Null means the entity is null, is not a curve or gives no
// geometry.
std::unique_ptr<OdGeCurve3d> geCurveOf(const OdDbEntity* entity)
{
  if (const OdDbSpline* spline = dynamic_cast<const OdDbSpline*>(entity)) {
    CVySislCurveAutoPtr sisl;
    if (!VyCurvesHelper::CreateSislObjectFromDbObject(spline, sisl, false))
      return nullptr;
    // The local holder goes away with this block, so a copy is handed out.
    return std::unique_ptr<OdGeCurve3d>(new OdGeNurbCurve3d(sisl->curve()));
  }
  if (const OdDbLine* line = dynamic_cast<const OdDbLine*>(entity))
    return std::unique_ptr<OdGeCurve3d>(new OdGeLineSeg3d(line->startPoint(), line->endPoint()));
  if (const OdDbCurve* curve = dynamic_cast<const OdDbCurve*>(entity)) {
    OdGeCurve3d* ge = nullptr;
    if (curve->getOdGeCurve(ge) == eOk)
      return std::unique_ptr<OdGeCurve3d>(ge);
  }
  return nullptr;
}
} // namespace

// Points and parameters are appended, so entries already in the lists stay. The number returned,
// also written to count, covers this call alone.
int intersectCurveCurve(const OdDbEntity* first, const OdDbEntity* second, int, int, int* count,
                        OdGePoint3dArray& points, std::vector<double>* firstParams, std::vector<double>* secondParams,
                        const OdGeExtents3d* within, const OdGeTol& tol, bool, bool, bool)
{
  int found = 0;
  try {
    std::unique_ptr<OdGeCurve3d> a = geCurveOf(first), b = geCurveOf(second);
    if (a && b) {
      OdGeCurveCurveInt3d meet(*a, *b, tol);
      for (int i = 0; i < meet.numIntPoints(); ++i) {
        const OdGePoint3d p = meet.intPoint(i);
        // Dropping a point here, before anything is recorded, keeps the parameter lists in step
        // with the points added.
        if (within && !within->contains(p))
          continue;
        points.append(p);
        double p1 = 0.0, p2 = 0.0;
        meet.getIntParams(i, p1, p2);
        if (firstParams)
          firstParams->push_back(p1);
        if (secondParams)
          secondParams->push_back(p2);
        ++found;
      }
    }
  } catch (const OdError&) {
    // curves that cannot be evaluated meet nowhere
  }
  if (count)
    *count = found;
  return found;
}
} // namespace VyIntersect

OdResult GetPaperProperties(const OdDbPlotSettings* settings, OdGePoint3dArray& paper, OdGePoint3dArray& printable)
{
  paper.clear();
  printable.clear();
  if (!settings)
    return eInvalidInput;
  double w = 0.0, h = 0.0, left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
  settings->getPlotPaperSize(w, h);
  settings->getPlotPaperMargins(left, bottom, right, top);
  // A quarter or three quarters turn lays the sheet on its side, the margins with it.
  const int turn = static_cast<int>(settings->plotRotation());
  // The four margins are copied first because each is overwritten while still needed. A 210 by 297
  // sheet with margins left 5, bottom 10, right 15, top 20 and turn 1 becomes 297 by 210 with left
  // 10, bottom 15, right 20, top 5, so the printable area runs from (10,15) to (277,205).
  if (turn == 1 || turn == 3) {
    std::swap(w, h);
    const double l = left, b = bottom, r = right, t = top;
    left = turn == 1 ? b : t;
    bottom = turn == 1 ? r : l;
    right = turn == 1 ? t : b;
    top = turn == 1 ? l : r;
  } else if (turn == 2) {
    std::swap(left, right);
    std::swap(bottom, top);
  }
  // Corners run counter-clockwise from the lower left.
  auto corners = [](OdGePoint3dArray& out, double x0, double y0, double x1, double y1) {
    out.push_back(OdGePoint3d(x0, y0, 0));
    out.push_back(OdGePoint3d(x1, y0, 0));
    out.push_back(OdGePoint3d(x1, y1, 0));
    out.push_back(OdGePoint3d(x0, y1, 0));
  };
  corners(paper, 0.0, 0.0, w, h);
  // Margins wider than the sheet would turn the rectangle inside out; the maxima shrink it to no
  // width or height instead.
  corners(printable, left, bottom, std::max(left, w - right), std::max(bottom, h - top));
  return eOk;
}
