/*
 * Measures entities against a pick point and finds their snap points, mostly as seen from above in
 * x and y. Lines, arcs, circles and polylines are computed directly, ellipses and splines go
 * through a Ge curve that is sampled and then refined, and much of the rest falls back to the
 * extents box or the SDK. snapCandidates and intersectionCandidates build on these helpers and
 * return points with the distance by which they were found, kept within the pick's aperture. The
 * value 1e300 stands for no distance, so such an entity fails an ordinary aperture test. Curves
 * built here belong to the call that made them, and entities are only read.
 */
#include "cvyentitygeometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbSpline.h"
#include "DbViewport.h"
#include "DbText.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePlane.h"
#include "Gi/GiFastExtCalc.h"
#include "OdError.h"
#include "OdaDefs.h"
#include "cvyinputcontext.h"

namespace vyrender
{
namespace
{
OdGePoint2d xy(const OdGePoint3d& p) { return OdGePoint2d(p.x, p.y); }

// Twice the signed area of the triangle o, a, b: positive when b lies left of the direction from o
// to a. With o (0,0), a (1,0) and b (0,1) it is 1.
double cross(const OdGePoint2d& o, const OdGePoint2d& a, const OdGePoint2d& b)
{
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// This is just a box test with a little slack, so it is meaningful only for a point already known
// to be on the segment's line. segmentsIntersect calls it after a zero cross product.
bool onSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b)
{
  return std::min(a.x, b.x) - 1e-12 <= p.x && p.x <= std::max(a.x, b.x) + 1e-12 &&
         std::min(a.y, b.y) - 1e-12 <= p.y && p.y <= std::max(a.y, b.y) + 1e-12;
}

// Whether the angle lies on the arc running counter-clockwise from start to end.
bool onArc(double angle, double start, double end)
{
  const double twoPi = 2 * OdaPI;
  // fmod keeps the sign of its first argument, so a negative remainder is moved up by a turn to
  // land in 0 to 2 pi.
  auto norm = [twoPi](double a) {
    a = std::fmod(a, twoPi);
    return a < 0 ? a + twoPi : a;
  };
  // Measuring from the start makes arcs across angle zero work. From 350 to 10 degrees the span is
  // 20; an angle of 5 is 15 past the start and lies on the arc, while 180 is 190 past it and does
  // not.
  const double span = norm(end - start);
  return norm(angle - start) <= span + 1e-12;
}

// Arcs are taken in their own plane seen from above (plan views).
OdGePoint3d arcPoint(const OdDbArc* arc, double angle)
{
  return arc->center() + OdGeVector3d(std::cos(angle), std::sin(angle), 0.0) * arc->radius();
}

std::vector<Segment> boxOutline(const OdDbEntity* entity)
{
  // The four edges run counter-clockwise from the lower left corner. An entity without extents
  // gives an empty list, which callers' loops simply pass over.
  OdGeExtents3d ext;
  if (!extentsOf(entity, ext))
    return {};
  const OdGePoint2d a(ext.minPoint().x, ext.minPoint().y), c(ext.maxPoint().x, ext.maxPoint().y);
  const OdGePoint2d b(c.x, a.y), d(a.x, c.y);
  return {{a, b}, {b, c}, {c, d}, {d, a}};
}

// ---- Curves the plain geometry above does not cover (ellipses, splines), as Ge curves

bool isFreeCurve(const OdDbEntity* entity)
{
  return dynamic_cast<const OdDbEllipse*>(entity) || dynamic_cast<const OdDbSpline*>(entity);
}

// Builds the Ge curve for an ellipse or spline and hands it to the caller. Null means another
// entity type, a degenerate ellipse or a spline with no usable data, so the result has to be
// checked before use.
std::unique_ptr<OdGeCurve3d> freeCurveOf(const OdDbEntity* entity)
{
  try {
    if (const auto* ellipse = dynamic_cast<const OdDbEllipse*>(entity)) {
      const OdGeVector3d major = ellipse->majorAxis();
      const double a = major.length();
      const OdGeVector3d minor = ellipse->normal().crossProduct(major);
      // Written as a negation so that a NaN length is refused too; an infinite one is caught by
      // isfinite. The division by a below relies on this.
      if (!(a > 0.0) || minor.isZeroLength() || !std::isfinite(a))
        return nullptr;
      return std::make_unique<OdGeEllipArc3d>(ellipse->center(), major / a, minor.normal(), a,
                                              a * ellipse->radiusRatio(), ellipse->startParam(),
                                              ellipse->endParam());
    }
    if (const auto* spline = dynamic_cast<const OdDbSpline*>(entity)) {
      // As the picture draws it: its control data, else the cubic through its fit points.
      const std::vector<OdGePoint3d> control = spline->controlPoints();
      const std::vector<double> knots = spline->knots();
      const int degree = spline->degree();
      // A spline needs as many knots as control points plus degree plus one: a cubic with 4
      // control points needs 8. With any other count the control data is skipped and the fit
      // points are tried.
      if (control.size() >= 2 && degree >= 1 && knots.size() == control.size() + degree + 1) {
        OdGePoint3dArray points;
        for (const OdGePoint3d& p : control)
          points.append(p);
        OdGeDoubleArray knotArray, weightArray;
        for (double k : knots)
          knotArray.append(k);
        for (double w : spline->weights())
          weightArray.append(w);
        // Weights are usable only one per control point. Otherwise the list is emptied and the
        // spline is built without weights.
        if (weightArray.size() != points.size())
          weightArray.clear();
        try {
          return std::make_unique<OdGeNurbCurve3d>(degree, OdGeKnotVector(knotArray), points, weightArray);
        } catch (const OdError&) {
          // damaged control data: the fit points stand for it
        }
      }
      auto fit = std::make_unique<OdGeNurbCurve3d>();
      if (spline->getFitCurve(*fit))
        return fit;
    }
  } catch (const OdError&) {
  }
  return nullptr;
}

// Points along a curve at even parameter steps, with their parameters.
constexpr int kCurveSamples = 256;
// Fills both arrays with 257 entries, the two ends of the interval included, so that params[k]
// belongs to points[k]. The searches below use these samples to bracket a solution before refining
// it.
void sampleCurve(const OdGeCurve3d& curve, std::vector<double>& params, std::vector<OdGePoint3d>& points)
{
  OdGeInterval i;
  curve.getInterval(i);
  const double t0 = i.lowerBound(), t1 = i.upperBound();
  params.resize(kCurveSamples + 1);
  points.resize(kCurveSamples + 1);
  for (int k = 0; k <= kCurveSamples; ++k) {
    params[k] = t0 + (t1 - t0) * k / kCurveSamples;
    points[k] = curve.evalPoint(params[k]);
  }
}

// The parameters where f changes sign along the curve, each found by halving.
template <class F>
std::vector<double> rootsAlong(const OdGeCurve3d& curve, F f)
{
  // The function f takes a curve parameter. Each pair of neighbouring samples is examined once,
  // and a pair whose values differ in sign encloses a root.
  std::vector<double> params;
  std::vector<OdGePoint3d> points;
  sampleCurve(curve, params, points);
  std::vector<double> roots;
  double prev = f(params[0]);
  for (int k = 1; k <= kCurveSamples; ++k) {
    const double cur = f(params[k]);
    // A zero exactly at a sample is left to the next step, where it has become prev. The test on
    // cur below keeps halving from reporting that same root as well.
    if (prev == 0.0)
      roots.push_back(params[k - 1]);
    else if ((prev < 0.0) != (cur < 0.0) && cur != 0.0) {
      double lo = params[k - 1], hi = params[k], flo = prev;
      // Sixty halvings shrink a sample step by about 1e18, beyond what a double can resolve. The
      // low end keeps the sign of prev throughout, so the root stays between lo and hi.
      for (int n = 0; n < 60; ++n) {
        const double mid = 0.5 * (lo + hi);
        const double fm = f(mid);
        if ((fm < 0.0) == (flo < 0.0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      roots.push_back(0.5 * (lo + hi));
    }
    prev = cur;
  }
  return roots;
}

OdGeVector3d tangentAt(const OdGeCurve3d& curve, double t)
{
  // Gives the first derivative at its true length, not a unit vector. The root search needs just
  // its direction, but the Newton steps in crossingsOf need the length too.
  OdGeVector3dArray d;
  curve.evalPoint(t, 1, d);
  return d.isEmpty() ? OdGeVector3d() : d[0];
}

// The nearest point of the curve to the pick, as seen from above.
bool nearestOnCurve(const OdGeCurve3d& curve, const OdGePoint3d& pick, OdGePoint3d& result,
                    double* param = nullptr)
{
  std::vector<double> params;
  std::vector<OdGePoint3d> points;
  sampleCurve(curve, params, points);
  int best = -1;
  // If no distance compares smaller, as when all of them are NaN, best stays -1 and the search
  // reports failure without touching the result.
  double bestD = 1e300;
  for (int k = 0; k <= kCurveSamples; ++k) {
    const double d = std::hypot(points[k].x - pick.x, points[k].y - pick.y);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  if (best < 0)
    return false;
  // Golden-section search between the neighbouring samples.
  double lo = params[std::max(best - 1, 0)], hi = params[std::min(best + 1, kCurveSamples)];
  auto dist = [&](double t) {
    const OdGePoint3d p = curve.evalPoint(t);
    return std::hypot(p.x - pick.x, p.y - pick.y);
  };
  // With this ratio, about 0.618, one inner point of each bracket serves again in the next, so a
  // step costs one evaluation. On 0 to 1 the inner points are 0.382 and 0.618; dropping the right
  // part makes 0.382 the new b and adds a at 0.236.
  const double g = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
  double fa = dist(a), fb = dist(b);
  // Each step keeps 0.618 of the bracket, so eighty leave about 2e-17 of it.
  for (int n = 0; n < 80; ++n) {
    if (fa < fb) {
      hi = b;
      b = a;
      fb = fa;
      a = hi - g * (hi - lo);
      fa = dist(a);
    } else {
      lo = a;
      a = b;
      fa = fb;
      b = lo + g * (hi - lo);
      fb = dist(b);
    }
  }
  const double t = 0.5 * (lo + hi);
  result = curve.evalPoint(t);
  if (param)
    *param = t;
  return true;
}

// The snap points of an ellipse or a spline for the fixed modes.
std::vector<OdGePoint3d> freeCurveSnapPoints(const OdDbEntity* entity, int mode)
{
  std::vector<OdGePoint3d> points;
  const std::unique_ptr<OdGeCurve3d> curve = freeCurveOf(entity);
  if (!curve)
    return points;
  OdGeInterval i;
  curve->getInterval(i);
  const double t0 = i.lowerBound(), t1 = i.upperBound();
  // The tolerance grows with the distance from the origin because coordinates lose absolute
  // precision there: about 1e-7 for an end 1000 units out. A closed curve gets neither end points
  // nor a midpoint.
  const bool closed = curve->evalPoint(t0).distanceTo(curve->evalPoint(t1)) <=
                      1e-10 * (1.0 + curve->evalPoint(t0).asVector().length());
  const auto* ellipse = dynamic_cast<const OdGeEllipArc3d*>(curve.get());
  switch (mode) {
  case CVyOsnapPoint::kEnd:
    if (!closed)
      points = {curve->evalPoint(t0), curve->evalPoint(t1)};
    break;
  case CVyOsnapPoint::kMid:
    if (!closed) {
      // Half the length is measured along the curve, since even parameter steps do not cover even
      // distances on an ellipse or a spline.
      const double half = curve->length(t0, t1) / 2.0;
      points = {curve->evalPoint(curve->paramAtLength(t0, half))};
    }
    break;
  case CVyOsnapPoint::kCenter:
    if (ellipse)
      points = {ellipse->center()};
    break;
  case CVyOsnapPoint::kQuadrant:
    // Eight quarter turns cover parameters beyond one full turn. An arc from 270 to 450 degrees
    // yields its axis ends at 270, 360 and 450, that is for q of 3, 4 and 5.
    if (ellipse)
      for (int q = 0; q < 8; ++q) {
        // The axis ends within the arc's sweep (the parameters may run past a turn).
        const double t = q * OdaPI2;
        if (t >= t0 - 1e-12 && t <= t1 + 1e-12)
          points.push_back(ellipse->evalPoint(t));
      }
    break;
  default:
    break;
  }
  return points;
}
} // namespace

OdGeExtents3d drawnExtents(const OdDbEntity* entity)
{
  // Finds the extents by running the entity's own drawing through a calculator, for entities whose
  // stored geometry gives no answer.
  OdGiFastExtCalc calc;
  calc.addDrawable(entity);
  return calc.extents();
}

// Asks the entity for its extents first and measures its drawing only if that fails or gives an
// invalid box. The extents hold a usable box only when the result is true.
bool extentsOf(const OdDbEntity* entity, OdGeExtents3d& extents)
{
  try {
    if (entity->getGeomExtents(extents) == eOk && extents.isValidExtents())
      return true;
    extents = drawnExtents(entity);
  } catch (const OdError&) {
    // an entity that cannot say or draw its extents has none
    return false;
  }
  return extents.isValidExtents();
}

double distanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b)
{
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // This is the fraction of the way from a to b where p projects. A segment of zero length would
  // divide by zero, so it uses 0 and the distance is that to a.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  // Clamping makes the nearer end answer for points beyond the segment. For a (0,0), b (10,0) and
  // p (13,4), t is 1.3 and becomes 1, and the distance is 5.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool segmentsIntersect(const OdGePoint2d& p1, const OdGePoint2d& p2, const OdGePoint2d& q1,
                       const OdGePoint2d& q2)
{
  // Opposite signs of d1 and d2 put p1 and p2 on different sides of the line through q1 and q2,
  // and d3 and d4 say the same the other way round. Both must hold for a proper crossing.
  const double d1 = cross(q1, q2, p1), d2 = cross(q1, q2, p2);
  const double d3 = cross(p1, p2, q1), d4 = cross(p1, p2, q2);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return true;
  // A zero means an end lies on the other segment's line, so touching ends and overlapping
  // collinear segments count as meeting.
  return (d1 == 0 && onSegment(p1, q1, q2)) || (d2 == 0 && onSegment(p2, q1, q2)) ||
         (d3 == 0 && onSegment(q1, p1, p2)) || (d4 == 0 && onSegment(q2, p1, p2));
}

bool pointInPolygon(const OdGePoint2d& point, const std::vector<OdGePoint2d>& polygon)
{
  bool inside = false;
  // For an empty polygon j wraps to a huge value, but the loop then never runs and the answer is
  // false.
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const OdGePoint2d &a = polygon[i], &b = polygon[j];
    // Counts the edges crossed by a ray to the right of the point; an odd number means inside. The
    // strict comparison on one side only counts a shared vertex once, and it rules out horizontal
    // edges, so the division never meets a zero height.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// Gives straight segments in plan for a line, a point or a polyline without bulges. Other
// entities, including a polyline with any bulge, are represented by the edges of their box.
std::vector<Segment> outlineOf(const OdDbEntity* entity)
{
  if (const auto* line = dynamic_cast<const OdDbLine*>(entity))
    return {{xy(line->startPoint()), xy(line->endPoint())}};
  if (const auto* pline = dynamic_cast<const OdDbPolyline*>(entity)) {
    const unsigned n = pline->numVerts();
    bool straight = true;
    for (unsigned i = 0; i < n; ++i)
      straight = straight && pline->getBulgeAt(i) == 0.0;
    if (straight && n > 0) {
      std::vector<Segment> segments;
      // Three vertices give two segments when open and three when closed, the last one wrapping
      // round to vertex 0.
      const unsigned count = pline->isClosed() ? n : n - 1;
      for (unsigned i = 0; i < count; ++i) {
        OdGePoint2d a, b;
        pline->getPointAt(i, a);
        pline->getPointAt((i + 1) % n, b);
        segments.push_back({a, b});
      }
      // An open polyline with a single vertex has no segment. A zero-length one stands for it, so
      // that distances can still be measured to its place.
      if (segments.empty()) {
        OdGePoint2d a;
        pline->getPointAt(0, a);
        segments.push_back({a, a});
      }
      return segments;
    }
  }
  if (const auto* point = dynamic_cast<const OdDbPoint*>(entity))
    return {{xy(point->position()), xy(point->position())}};
  return boxOutline(entity);
}

// Measures in plan what a pick would hit: the stroke of a curve, the border of a viewport, or the
// whole box of something solid. A free curve that cannot be built continues to the box test at the
// end.
double distanceTo(const OdDbEntity* entity, const OdGePoint3d& point)
{
  const OdGePoint2d p = xy(point);
  if (isFreeCurve(entity)) {
    OdGePoint3d on;
    const std::unique_ptr<OdGeCurve3d> curve = freeCurveOf(entity);
    if (curve && nearestOnCurve(*curve, point, on))
      return std::hypot(on.x - p.x, on.y - p.y);
  }
  // Only the ring counts: a pick at the centre of a circle of radius 5 is 5 away from it.
  if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity))
    return std::fabs((p - xy(circle->center())).length() - circle->radius());
  if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
    const OdGeVector2d v = p - xy(arc->center());
    // Within the sweep the nearest point is straight out from the centre; outside it, one of the
    // two ends is nearest.
    if (onArc(std::atan2(v.y, v.x), arc->startAngle(), arc->endAngle()))
      return std::fabs(v.length() - arc->radius());
    return std::min((p - xy(arcPoint(arc, arc->startAngle()))).length(),
                    (p - xy(arcPoint(arc, arc->endAngle()))).length());
  }
  if (dynamic_cast<const OdDbLine*>(entity) || dynamic_cast<const OdDbPolyline*>(entity) ||
      dynamic_cast<const OdDbPoint*>(entity)) {
    double best = 1e300;
    for (const Segment& s : outlineOf(entity))
      best = std::min(best, distanceToSegment(p, s.a, s.b));
    return best;
  }
  // A viewport is its border on the sheet: inside it lies what it shows.
  if (const auto* viewport = dynamic_cast<const OdDbViewport*>(entity)) {
    const OdGePoint3d c = viewport->centerPoint();
    const double w = viewport->width() / 2.0, h = viewport->height() / 2.0;
    const OdGePoint2d corners[] = {{c.x - w, c.y - h}, {c.x + w, c.y - h}, {c.x + w, c.y + h}, {c.x - w, c.y + h}};
    double best = 1e300;
    for (int i = 0; i < 4; ++i)
      best = std::min(best, distanceToSegment(p, corners[i], corners[(i + 1) % 4]));
    return best;
  }
  // Texts and other solids are hit anywhere inside their box.
  OdGeExtents3d ext;
  if (!extentsOf(entity, ext))
    return 1e300;
  // Each axis adds the amount by which the pick lies outside the box, and 0 within it. For a box
  // from 0 to 10, x of 13 gives 3 and x of 5 gives 0, so the distance inside is 0.
  const double dx = std::max({ext.minPoint().x - p.x, 0.0, p.x - ext.maxPoint().x});
  const double dy = std::max({ext.minPoint().y - p.y, 0.0, p.y - ext.maxPoint().y});
  return std::hypot(dx, dy);
}

namespace
{
// Draws an entity and keeps how near its strokes and text boxes come to one point.
class NearestDrawn : public OdGiBaseVectorizer
{
public:
  explicit NearestDrawn(const OdGePoint3d& point) : m_output(xy(point), m_best) { setOutput(&m_output); }
  double best() const { return m_best; }
  // What the entity says of itself before it draws.
  OdUInt32 attributesOf(const OdDbEntity* entity) { return entity->setAttributes(this); }

private:
  class Output : public OdGiGeometrySimplifier
  {
  public:
    Output(const OdGePoint2d& point, double& best) : m_point(point), m_best(best) {}
    void polylineOut(OdInt32 count, const OdGePoint3d* points) override
    {
      // The last point is paired with itself, which adds nothing to a longer line but lets a
      // single point count as a dot.
      for (OdInt32 i = 0; i < count; ++i)
        m_best = std::min(m_best, distanceToSegment(m_point, xy(points[i]), xy(points[i + 1 < count ? i + 1 : i])));
    }
    void polygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*) override
    {
      polylineOut(count, points);
      // The point list does not repeat its first point, so the closing edge is measured
      // separately. A pick inside the polygon still gets the distance to its edge.
      if (count > 1)
        m_best = std::min(m_best, distanceToSegment(m_point, xy(points[count - 1]), xy(points[0])));
    }
    void textBoxOut(const OdGePoint3d corners[4]) override
    {
      const std::vector<OdGePoint2d> box = {xy(corners[0]), xy(corners[1]), xy(corners[2]), xy(corners[3])};
      // Text counts as hit anywhere in its box. A pick outside leaves the figure as the other
      // strokes made it.
      if (pointInPolygon(m_point, box))
        m_best = 0.0;
    }

  private:
    OdGePoint2d m_point;
    double& m_best;
  };
  // The output writes here through a reference while the entity draws. The value only ever falls,
  // so a new measurement needs a new object.
  double m_best = 1e300;
  Output m_output;
};
} // namespace

bool drawsByView(const OdDbEntity* entity)
{
  if (!entity)
    return false;
  try {
    // Asked of every candidate of a pick: one probe serves them all.
    thread_local NearestDrawn probe(OdGePoint3d::kOrigin);
    // Only the attribute flags are asked for and nothing is drawn, so the origin given to the
    // probe has no effect. The probe is one per thread, which keeps threads from sharing its
    // state.
    return (probe.attributesOf(entity) & OdGiDrawable::kDrawableViewDependentViewportDraw) != 0;
  } catch (const OdError&) {
    return false;
  }
}

double drawnDistance(const OdDbEntity* entity, const OdGePoint3d& point)
{
  if (!entity)
    return 1e300;
  NearestDrawn drawn(point);
  try {
    drawn.doDraw(entity);
  } catch (const OdError&) {
    // what cannot be drawn cannot be seen
  }
  // Strokes drawn before an error still count; if nothing was drawn this is 1e300.
  return drawn.best();
}

// Gives the snap points that depend on the entity alone, without aperture or pick. A mode that
// does not apply to the entity type yields an empty list.
std::vector<OdGePoint3d> snapPoints(const OdDbEntity* entity, int mode)
{
  std::vector<OdGePoint3d> points;
  if (isFreeCurve(entity))
    return freeCurveSnapPoints(entity, mode);
  if (const auto* line = dynamic_cast<const OdDbLine*>(entity)) {
    if (mode == CVyOsnapPoint::kEnd)
      points = {line->startPoint(), line->endPoint()};
    else if (mode == CVyOsnapPoint::kMid)
      points = {line->startPoint() + (line->endPoint() - line->startPoint()) * 0.5};
  } else if (const auto* pline = dynamic_cast<const OdDbPolyline*>(entity)) {
    const unsigned n = pline->numVerts();
    for (unsigned i = 0; i < n; ++i) {
      OdGePoint3d a;
      pline->getPointAt(i, a);
      // Every vertex counts as an end. A midpoint or arc centre needs a segment that starts at
      // vertex i, which the last vertex of an open polyline lacks.
      if (mode == CVyOsnapPoint::kEnd)
        points.push_back(a);
      else if (mode == CVyOsnapPoint::kMid && pline->getBulgeAt(i) == 0.0 &&
               (i + 1 < n || pline->isClosed())) {
        OdGePoint3d b;
        pline->getPointAt((i + 1) % n, b);
        points.push_back(a + (b - a) * 0.5);
      } else if ((mode == CVyOsnapPoint::kMid || mode == CVyOsnapPoint::kCenter) &&
                 (i + 1 < n || pline->isClosed()) && pline->segType(i) == OdDbPolyline::kArc) {
        // An arc segment: the middle of its sweep, and its centre.
        OdGeCircArc3d arc;
        pline->getArcSegAt(i, arc);
        points.push_back(mode == CVyOsnapPoint::kCenter
                           ? arc.center()
                           : arc.evalPoint((arc.startAng() + arc.endAng()) / 2.0));
      }
    }
  } else if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity)) {
    const OdGePoint3d c = circle->center();
    const double r = circle->radius();
    if (mode == CVyOsnapPoint::kCenter)
      points = {c};
    else if (mode == CVyOsnapPoint::kQuadrant)
      points = {c + OdGeVector3d(r, 0, 0), c + OdGeVector3d(0, r, 0), c + OdGeVector3d(-r, 0, 0),
                c + OdGeVector3d(0, -r, 0)};
  } else if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
    if (mode == CVyOsnapPoint::kCenter)
      points = {arc->center()};
    else if (mode == CVyOsnapPoint::kEnd)
      points = {arcPoint(arc, arc->startAngle()), arcPoint(arc, arc->endAngle())};
    else if (mode == CVyOsnapPoint::kMid) {
      double end = arc->endAngle();
      // Without the added turn the average could fall on the opposite side. From 350 to 10 degrees
      // the end becomes 370 and the middle 360, where the plain average would be 180.
      if (end < arc->startAngle())
        end += 2 * OdaPI;
      points = {arcPoint(arc, (arc->startAngle() + end) / 2)};
    } else if (mode == CVyOsnapPoint::kQuadrant) {
      for (int q = 0; q < 4; ++q)
        if (onArc(q * OdaPI2, arc->startAngle(), arc->endAngle()))
          points.push_back(arcPoint(arc, q * OdaPI2));
    }
  } else if (const auto* point = dynamic_cast<const OdDbPoint*>(entity)) {
    if (mode == CVyOsnapPoint::kNode)
      points = {point->position()};
  } else if (const auto* text = dynamic_cast<const OdDbText*>(entity)) {
    if (mode == CVyOsnapPoint::kInsertion)
      points = {text->position()};
  }
  return points;
}

bool nearestPoint(const OdDbEntity* entity, const OdGePoint3d& point, OdGePoint3d& result)
{
  if (isFreeCurve(entity)) {
    const std::unique_ptr<OdGeCurve3d> curve = freeCurveOf(entity);
    return curve && nearestOnCurve(*curve, point, result);
  }
  const OdGePoint2d p = xy(point);
  if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity)) {
    OdGeVector3d v = point - circle->center();
    // The direction is taken in plan, while the result keeps the height of the circle's centre.
    v.z = 0;
    // From the exact centre all points of the circle are equally near, so there is no single
    // answer and no direction to normalize.
    if (v.isZeroLength())
      return false;
    result = circle->center() + v.normalize() * circle->radius();
    return true;
  }
  bool found = false;
  double best = 1e300;
  for (const Segment& s : outlineOf(entity)) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    // The outline has no heights, so a point found on it comes back with z 0.
    const OdGePoint3d candidate(s.a.x + t * dx, s.a.y + t * dy, 0.0);
    const double d = std::hypot(candidate.x - p.x, candidate.y - p.y);
    if (d < best) {
      best = d;
      result = candidate;
      found = true;
    }
  }
  return found;
}

double curveDistance(const OdDbEntity* entity, const OdGePoint3d& pick)
{
  if (isFreeCurve(entity))
    return distanceTo(entity, pick);
  const bool plain = dynamic_cast<const OdDbLine*>(entity) || dynamic_cast<const OdDbPolyline*>(entity) ||
                     dynamic_cast<const OdDbCircle*>(entity) || dynamic_cast<const OdDbArc*>(entity);
  // Other curve types can ask the SDK for the closest point, looking along z, which is finer than
  // the box that distanceTo would use. On an error or a refusal the box distance still answers.
  if (!plain)
    if (const auto* curve = dynamic_cast<const OdDbCurve*>(entity)) {
      OdGePoint3d on;
      try {
        if (curve->getClosestPointTo(pick, OdGeVector3d::kZAxis, on) == eOk)
          return std::hypot(on.x - pick.x, on.y - pick.y);
      } catch (const OdError&) {
        // falls back to the outline
      }
    }
  return distanceTo(entity, pick);
}

namespace
{
double planarDistance(const OdGePoint3d& a, const OdGePoint3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The SDK's snap points of a curve for the pick and the last point.
std::vector<OdGePoint3d> sdkSnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, const OdGePoint3d& pick,
                                       const OdGePoint3d& last)
{
  std::vector<OdGePoint3d> points;
  OdGePoint3dArray found;
  try {
    // A refusal and an exception both come out as an empty list, so callers handle one kind of
    // failure.
    if (entity->getOsnapPoints(mode, 0, pick, last, OdGeMatrix3d::kIdentity, found) != eOk)
      return points;
  } catch (const OdError&) {
    return points;
  }
  for (const OdGePoint3d& p : found)
    points.push_back(p);
  return points;
}

// The points of a curve square to, or touching the tangent from, a point: by the SDK, or for an
// ellipse or spline where the curve's own direction makes them so.
std::vector<OdGePoint3d> squareOrTangentPoints(const OdDbEntity* entity, bool tangent,
                                               const OdGePoint3d& pick, const OdGePoint3d& from)
{
  if (!isFreeCurve(entity))
    return sdkSnapPoints(entity, tangent ? OdDb::kOsModeTan : OdDb::kOsModePerp, pick, from);
  std::vector<OdGePoint3d> points;
  const std::unique_ptr<OdGeCurve3d> curve = freeCurveOf(entity);
  if (!curve)
    return points;
  const OdGeCurve3d& c = *curve;
  // With v from the outside point to the curve and d the tangent, their dot product is zero where
  // they are square and their cross product where they are parallel. For v (3,4) and d (-4,3) the
  // dot product is -12 + 12 = 0, a perpendicular foot; the cross product is 25, so it is no
  // tangent point.
  auto f = [&](double t) {
    const OdGeVector3d d = tangentAt(c, t);
    const OdGeVector3d v = c.evalPoint(t) - from;
    return tangent ? v.x * d.y - v.y * d.x : v.x * d.x + v.y * d.y;
  };
  for (double t : rootsAlong(c, f))
    points.push_back(c.evalPoint(t));
  return points;
}

// The point of the list nearest the pick.
bool nearestOf(const std::vector<OdGePoint3d>& points, const OdGePoint3d& pick, OdGePoint3d& result)
{
  double best = 1e300;
  for (const OdGePoint3d& p : points)
    if (planarDistance(p, pick) < best) {
      best = planarDistance(p, pick);
      result = p;
    }
  // An empty list returns false and leaves the result as it was.
  return !points.empty();
}

// A point of the entity found by a pick near the entity or near the point itself.
void addPickedOn(std::vector<SnapCandidate>& out, const OdGePoint3d& point, double onCurve, const SnapPick& pick)
{
  // The smaller distance decides. For a circle of radius 50 picked 0.5 off its ring, with an
  // aperture of 2, the centre is accepted at 0.5 although it lies about 50 away.
  const double d = std::min(onCurve, planarDistance(point, pick.pick));
  if (d <= pick.aperture)
    out.push_back({point, d});
}

// The pick projected onto a line's or arc's continuation beyond its ends.
void addExtension(std::vector<SnapCandidate>& out, const OdDbEntity* entity, const SnapPick& pick)
{
  const OdGePoint3d& p = pick.pick;
  if (const auto* line = dynamic_cast<const OdDbLine*>(entity)) {
    const OdGeVector3d d = line->endPoint() - line->startPoint();
    // Length and projection use x and y alone, so a line running straight up along z has no
    // direction in plan and is passed over.
    const double len2 = d.x * d.x + d.y * d.y;
    if (len2 <= 0.0)
      return;
    const double t = ((p.x - line->startPoint().x) * d.x + (p.y - line->startPoint().y) * d.y) / len2;
    // Here the pick projects onto the line itself, which is no extension. For a line from (0,0) to
    // (10,0) and a pick at (13,0.5), t is 1.3 and the point (13,0) is found at distance 0.5.
    if (t >= 0.0 && t <= 1.0)
      return;
    const OdGePoint3d q = line->startPoint() + d * t;
    if (planarDistance(q, p) <= pick.aperture)
      out.push_back({q, planarDistance(q, p)});
  } else if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
    const OdGeVector2d v = xy(p) - xy(arc->center());
    // A pick at the centre has no angle, and one within the sweep belongs to the arc itself.
    if (v.isZeroLength() || onArc(std::atan2(v.y, v.x), arc->startAngle(), arc->endAngle()))
      return;
    const OdGePoint3d q = arcPoint(arc, std::atan2(v.y, v.x));
    if (planarDistance(q, p) <= pick.aperture)
      out.push_back({q, planarDistance(q, p)});
  }
}

// The pick projected onto the line through the base point parallel to a straight entity.
void addParallel(std::vector<SnapCandidate>& out, const OdDbEntity* entity, const SnapPick& pick)
{
  const auto* line = dynamic_cast<const OdDbLine*>(entity);
  if (!line || !pick.base)
    return;
  OdGeVector3d d = line->endPoint() - line->startPoint();
  d.z = 0.0;
  if (d.isZeroLength())
    return;
  // The direction must have length 1 for the dot product below to be a distance. From base (0,0)
  // along (1,0), a pick at (8,0.3) gives the point (8,0) at distance 0.3.
  d.normalize();
  const OdGePoint3d& b = *pick.base;
  const OdGeVector3d toPick(pick.pick.x - b.x, pick.pick.y - b.y, 0.0);
  const OdGePoint3d q = b + d * toPick.dotProduct(d);
  // Right at the base every direction is parallel: nothing is found there.
  if (planarDistance(q, b) > pick.aperture && planarDistance(q, pick.pick) <= pick.aperture)
    out.push_back({OdGePoint3d(q.x, q.y, b.z), planarDistance(q, pick.pick)});
}

// Signed area and area moment of a circular segment between a chord a-b and its arc of bulge.
void bulgeSegment(const OdGePoint2d& a, const OdGePoint2d& b, double bulge, double& area, OdGeVector2d& moment)
{
  area = 0.0;
  moment = OdGeVector2d();
  const OdGeVector2d chord = b - a;
  const double c = chord.length();
  if (bulge == 0.0 || c <= 0.0)
    return;
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. For a (0,0), b
  // (2,0) and bulge 1, theta is pi, the radius 1, the arc's middle (1,-1), its centre (1,0) and
  // the area pi/2.
  const double theta = 4.0 * std::atan(std::fabs(bulge));
  const double r = c / (2.0 * std::sin(theta / 2.0));
  const OdGeVector2d right(chord.y / c, -chord.x / c);
  // From the centre toward the middle of the arc.
  const OdGeVector2d u = right * (bulge > 0.0 ? 1.0 : -1.0);
  const OdGePoint2d mid = a + chord * 0.5;
  // Half the chord times the bulge is the height of the arc over its chord, and the bulge's sign
  // picks the side. Stepping back by the radius then finds the centre even for arcs of more than
  // half a turn.
  const OdGePoint2d arcMid = mid + right * (bulge * c / 2.0);
  const OdGePoint2d centre = arcMid - u * r;
  const double segArea = r * r / 2.0 * (theta - std::sin(theta));
  // For a tiny bulge theta and its sine can round to the same value. Leaving here avoids dividing
  // by their difference in the next step.
  if (segArea <= 0.0)
    return;
  const double s = std::sin(theta / 2.0);
  // The centroid of a circular segment lies on the axis of the arc, 4 r s^3 / (3 (theta - sin
  // theta)) from its centre. For the half circle above that is 4 / (3 pi), about 0.424.
  const OdGePoint2d centroid = centre + u * (4.0 * r * s * s * s / (3.0 * (theta - std::sin(theta))));
  // A counter-clockwise arc lies right of its chord: outside a counter-clockwise outline.
  area = bulge > 0.0 ? segArea : -segArea;
  moment = OdGeVector2d(centroid.x, centroid.y) * area;
}
} // namespace

bool geometricCenter(const OdDbEntity* entity, OdGePoint3d& center)
{
  const auto* pline = dynamic_cast<const OdDbPolyline*>(entity);
  // Two vertices are enough, since two arc segments can enclose an area.
  if (!pline || pline->numVerts() < 2)
    return false;
  const unsigned n = pline->numVerts();
  OdGePoint2d first, last;
  pline->getPointAt(0, first);
  pline->getPointAt(n - 1, last);
  // A polyline that is not flagged closed still qualifies when its last vertex returns to the
  // first.
  const bool closed = pline->isClosed() || first.isEqualTo(last);
  if (!closed)
    return false;
  double area = 0.0;
  OdGeVector2d moment;
  for (unsigned i = 0; i < n; ++i) {
    OdGePoint2d a, b;
    pline->getPointAt(i, a);
    pline->getPointAt((i + 1) % n, b);
    // Sums signed triangles from the origin. The square (0,0), (2,0), (2,2), (0,2) has c of 0, 4,
    // 4, 0, hence area 4 and moment (4,4), and the centre is (1,1). A clockwise outline turns both
    // signs, which cancel in the division.
    const double c = a.x * b.y - b.x * a.y;
    area += c / 2.0;
    moment += OdGeVector2d(a.x + b.x, a.y + b.y) * (c / 6.0);
    double segArea = 0.0;
    OdGeVector2d segMoment;
    // Without the closed flag the last vertex starts no segment, so a bulge stored there is left
    // out.
    if (i + 1 < n || pline->isClosed())
      bulgeSegment(a, b, pline->getBulgeAt(i), segArea, segMoment);
    area += segArea;
    moment += segMoment;
  }
  // Collinear points, or loops whose areas cancel, have no centre of area, and dividing by the sum
  // would give meaningless coordinates.
  if (std::fabs(area) <= 1e-12)
    return false;
  OdGePoint3d start;
  pline->getPointAt(0, start);
  center = OdGePoint3d(moment.x / area, moment.y / area, start.z);
  return true;
}

// Returns the points of one entity for one mode, each with the distance that ranks it. That is the
// distance to the point itself for some modes, and for centres, insertions and square or tangent
// points it may be the distance to the entity instead.
std::vector<SnapCandidate> snapCandidates(const OdDbEntity* entity, int mode, const SnapPick& pick)
{
  std::vector<SnapCandidate> out;
  switch (mode) {
  case CVyOsnapPoint::kNear: {
    OdGePoint3d nearest;
    if (nearestPoint(entity, pick.pick, nearest) && planarDistance(nearest, pick.pick) <= pick.aperture)
      out.push_back({nearest, planarDistance(nearest, pick.pick)});
    break;
  }
  case CVyOsnapPoint::kCenter: {
    // A centre is found by a pick on its circle as well as near the centre.
    std::vector<OdGePoint3d> centres = snapPoints(entity, mode);
    // Curves that snapPoints has no centre for may still get one from the SDK.
    if (centres.empty() && dynamic_cast<const OdDbCurve*>(entity))
      centres = sdkSnapPoints(entity, OdDb::kOsModeCen, pick.pick, pick.pick);
    if (centres.empty())
      break;
    const double onCurve = curveDistance(entity, pick.pick);
    for (const OdGePoint3d& c : centres)
      addPickedOn(out, c, onCurve, pick);
    break;
  }
  case CVyOsnapPoint::kGeometricCenter: {
    OdGePoint3d c;
    if (geometricCenter(entity, c))
      addPickedOn(out, c, curveDistance(entity, pick.pick), pick);
    break;
  }
  case CVyOsnapPoint::kInsertion: {
    OdGePoint3d at;
    bool has = true;
    // A text with another alignment is placed by its alignment point, so that point is offered
    // instead of its position.
    if (const auto* text = dynamic_cast<const OdDbText*>(entity))
      at = text->isDefaultAlignment() ? text->position() : text->alignmentPoint();
    else if (const auto* mtext = dynamic_cast<const OdDbMText*>(entity))
      at = mtext->location();
    else if (const auto* insert = dynamic_cast<const OdDbBlockReference*>(entity))
      at = insert->position();
    else
      has = false;
    // Measured with distanceTo, because a text counts as hit inside its box: a pick anywhere on
    // the words has distance 0 and finds the insertion point.
    if (has)
      addPickedOn(out, at, distanceTo(entity, pick.pick), pick);
    break;
  }
  case CVyOsnapPoint::kPerpendicular:
  case CVyOsnapPoint::kTangent: {
    // From the rubber band's base point: without one there is nothing to be square or tangent to.
    if (!pick.base || !dynamic_cast<const OdDbCurve*>(entity))
      break;
    const double onCurve = curveDistance(entity, pick.pick);
    // Checked before any points are worked out, so the costly search runs only for a curve under
    // the pick.
    if (onCurve > pick.aperture)
      break;
    const std::vector<OdGePoint3d> points =
      squareOrTangentPoints(entity, mode == CVyOsnapPoint::kTangent, pick.pick, *pick.base);
    OdGePoint3d best;
    // The distance stored is the one to the curve. The point may lie far along it, beyond the
    // aperture, and is still offered.
    if (nearestOf(points, pick.pick, best))
      out.push_back({best, onCurve});
    break;
  }
  case CVyOsnapPoint::kExtension:
    addExtension(out, entity, pick);
    break;
  case CVyOsnapPoint::kParallel:
    addParallel(out, entity, pick);
    break;
  // A crossing needs two entities, so these modes give nothing here; intersectionCandidates
  // handles them.
  case CVyOsnapPoint::kIntersection:
  case CVyOsnapPoint::kApparentIntersection:
    break;
  default:
    for (const OdGePoint3d& p : snapPoints(entity, mode))
      if (planarDistance(p, pick.pick) <= pick.aperture)
        out.push_back({p, planarDistance(p, pick.pick)});
    break;
  }
  return out;
}

bool deferredSnapPoint(const OdDbEntity* curve, int mode, const OdGePoint3d& pick, const OdGePoint3d& from,
                       OdGePoint3d& result)
{
  // Serves a point that is settled only once the other end is known, which is why no aperture is
  // applied: the pick merely chooses among several solutions. A null entity fails the cast and
  // returns false.
  if (!dynamic_cast<const OdDbCurve*>(curve) || (mode != CVyOsnapPoint::kPerpendicular && mode != CVyOsnapPoint::kTangent))
    return false;
  return nearestOf(squareOrTangentPoints(curve, mode == CVyOsnapPoint::kTangent, pick, from), pick, result);
}

namespace
{
struct Round
{
  OdGePoint3d centre;
  double radius;
  // Null for a full circle. Otherwise it is a borrowed pointer that limits the tangent points to
  // the arc's sweep, so the entity must outlive this record.
  const OdDbArc* arc;
};

bool roundOf(const OdDbEntity* entity, Round& round)
{
  if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity)) {
    round = {circle->center(), circle->radius(), nullptr};
    return circle->radius() > 0.0;
  }
  if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
    round = {arc->center(), arc->radius(), arc};
    return arc->radius() > 0.0;
  }
  return false;
}

bool touches(const Round& round, const OdGePoint3d& p)
{
  // The point is expected to be on the full circle already; only its angle is tested.
  return !round.arc ||
         onArc(std::atan2(p.y - round.centre.y, p.x - round.centre.x), round.arc->startAngle(), round.arc->endAngle());
}
} // namespace

bool commonTangent(const OdDbEntity* a, const OdGePoint3d& pickA, const OdDbEntity* b, const OdGePoint3d& pickB,
                   OdGePoint3d& onA, OdGePoint3d& onB)
{
  Round ra, rb;
  if (!roundOf(a, ra) || !roundOf(b, rb))
    return false;
  const OdGeVector2d d = xy(rb.centre) - xy(ra.centre);
  const double length = d.length();
  // Circles about the same centre have no common tangent, and the length is a divisor below.
  if (length <= 1e-12)
    return false;
  const OdGeVector2d u = d / length, v(-u.y, u.x);
  bool found = false;
  // Side 1 leaves both circles on the same side of the tangent and side -1 puts them on opposite
  // sides. Up to four tangents result, and the one whose touching points are nearest the two picks
  // wins.
  double best = 1e300;
  // The line n.x = c touches both: n.ca - c = ra, n.cb - c = side * rb.
  for (const double side : {1.0, -1.0}) {
    // Subtracting the two equations gives the part of n along the line of centres. For two radii
    // of 1 and centres 4 apart, side 1 gives h = 0, a tangent parallel to that line, and side -1
    // gives h = -0.5 with w about 0.866.
    const double h = (side * rb.radius - ra.radius) / length;
    // A unit normal cannot have a part longer than 1. This happens when one circle lies inside the
    // other or, for side -1, when they overlap.
    if (std::fabs(h) > 1.0)
      continue;
    const double w = std::sqrt(std::max(0.0, 1.0 - h * h));
    for (const double turn : {1.0, -1.0}) {
      const OdGeVector2d n = u * h + v * (w * turn);
      const OdGePoint3d pa(ra.centre.x - n.x * ra.radius, ra.centre.y - n.y * ra.radius, ra.centre.z);
      const OdGePoint3d pb(rb.centre.x - n.x * side * rb.radius, rb.centre.y - n.y * side * rb.radius, rb.centre.z);
      if (!touches(ra, pa) || !touches(rb, pb))
        continue;
      const double score = planarDistance(pa, pickA) + planarDistance(pb, pickB);
      if (score < best) {
        best = score;
        onA = pa;
        onB = pb;
        found = true;
      }
    }
  }
  return found;
}

namespace
{
// A curve entity's pieces as Ge curves in the world.
std::vector<std::unique_ptr<OdGeCurve3d>> curvePiecesOf(const OdDbEntity* entity)
{
  // Lines without length and rounds without radius are left out, and an entity type not listed
  // gives an empty list, so the crossing loops have nothing to do for it.
  std::vector<std::unique_ptr<OdGeCurve3d>> out;
  if (isFreeCurve(entity)) {
    if (std::unique_ptr<OdGeCurve3d> c = freeCurveOf(entity))
      out.push_back(std::move(c));
  } else if (const auto* line = dynamic_cast<const OdDbLine*>(entity)) {
    if (line->startPoint() != line->endPoint())
      out.push_back(std::make_unique<OdGeLineSeg3d>(line->startPoint(), line->endPoint()));
  } else if (const auto* arc = dynamic_cast<const OdDbArc*>(entity)) {
    // Start and end angles count from the x axis of the arc's own plane, so that axis is derived
    // from its normal and passed along; another reference would rotate the arc.
    if (arc->radius() > 0.0)
      out.push_back(std::make_unique<OdGeCircArc3d>(arc->center(), arc->normal(),
                                                    OdGeMatrix3d::planeToWorld(arc->normal()).getCsXAxis(),
                                                    arc->radius(), arc->startAngle(), arc->endAngle()));
  } else if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity)) {
    if (circle->radius() > 0.0)
      out.push_back(std::make_unique<OdGeCircArc3d>(circle->center(), circle->normal(), circle->radius()));
  } else if (const auto* pline = dynamic_cast<const OdDbPolyline*>(entity)) {
    const unsigned n = pline->numVerts();
    // Fewer than two vertices make no segment, which also keeps n - 1 from wrapping round at zero.
    const unsigned count = n < 2 ? 0 : (pline->isClosed() ? n : n - 1);
    for (unsigned i = 0; i < count; ++i) {
      if (pline->segType(i) == OdDbPolyline::kArc) {
        auto arc = std::make_unique<OdGeCircArc3d>();
        pline->getArcSegAt(i, *arc);
        out.push_back(std::move(arc));
      } else if (pline->segType(i) == OdDbPolyline::kLine) {
        auto seg = std::make_unique<OdGeLineSeg3d>();
        pline->getLineSegAt(i, *seg);
        out.push_back(std::move(seg));
      }
    }
  }
  return out;
}

// Where two curves cross near the pick: as seen along the view (apparent), or in space. Their
// sampled polygons are crossed near the pick, then each crossing is refined on the curves.
void crossingsOf(const OdGeCurve3d& a, const OdGeCurve3d& b, bool apparent, const SnapPick& pick,
                 std::vector<OdGePoint3d>& out)
{
  const OdGeVector3d dir = pick.viewDir.isZeroLength() ? OdGeVector3d::kZAxis : pick.viewDir.normal();
  // An apparent crossing is sought in the plane seen along the view. A true one is sought in plan
  // and its height is checked at the end.
  const OdGeMatrix3d toView = OdGeMatrix3d::worldToPlane(apparent ? dir : OdGeVector3d::kZAxis);
  auto flat = [&](const OdGePoint3d& p) {
    const OdGePoint3d q = toView * p;
    return OdGePoint2d(q.x, q.y);
  };
  const OdGePoint2d at = flat(pick.pick);
  std::vector<double> pa, pb;
  std::vector<OdGePoint3d> sa, sb;
  sampleCurve(a, pa, sa);
  sampleCurve(b, pb, sb);
  auto near = [&](const OdGePoint3d& p, const OdGePoint3d& q) {
    // A sample segment that may pass within the aperture of the pick.
    return distanceToSegment(at, flat(p), flat(q)) <= 2.0 * pick.aperture;
  };
  for (int i = 0; i < kCurveSamples; ++i) {
    // Skipping far segments here spares the inner loop of 256 tests for each of them.
    if (!near(sa[i], sa[i + 1]))
      continue;
    for (int j = 0; j < kCurveSamples; ++j) {
      if (!near(sb[j], sb[j + 1]) ||
          !segmentsIntersect(flat(sa[i]), flat(sa[i + 1]), flat(sb[j]), flat(sb[j + 1])))
        continue;
      // The middles of the two crossing steps are the first guess for the parameters, close enough
      // for Newton's method to refine.
      double s = 0.5 * (pa[i] + pa[i + 1]), t = 0.5 * (pb[j] + pb[j + 1]);
      bool converged = false;
      for (int n = 0; n < 30 && !converged; ++n) {
        const OdGePoint2d fa = flat(a.evalPoint(s)), fb = flat(b.evalPoint(t));
        const OdGeVector3d da3 = toView * tangentAt(a, s), db3 = toView * tangentAt(b, t);
        const double rx = fa.x - fb.x, ry = fa.y - fb.y;
        // The determinant vanishes where the tangents are parallel and the step is undefined. The
        // loop then stops, and the checks below decide whether the guess reached so far is good
        // enough.
        const double det = -da3.x * db3.y + db3.x * da3.y;
        if (std::fabs(det) < 1e-300)
          break;
        // [da, -db] (ds, dt) = -r
        const double ds = (-rx * -db3.y - -db3.x * -ry) / det;
        // With a as (s,0), b as (2,t) and both parameters at 1, the residual is (-1,-1) and det is
        // -1. The step is ds = 1 and dt = -1, which lands on the crossing (2,0) at once.
        const double dt = (da3.x * -ry - da3.y * -rx) / det;
        s += ds;
        t += dt;
        converged = std::fabs(ds) + std::fabs(dt) < 1e-14 * (1.0 + std::fabs(s) + std::fabs(t));
      }
      OdGeInterval ia, ib;
      a.getInterval(ia);
      b.getInterval(ib);
      // Newton steps are not bounded and can run off the end of a curve, where a solution would
      // lie on its continuation.
      if (s < ia.lowerBound() - 1e-9 || s > ia.upperBound() + 1e-9 || t < ib.lowerBound() - 1e-9 ||
          t > ib.upperBound() + 1e-9)
        continue;
      const OdGePoint3d p = a.evalPoint(s), q = b.evalPoint(t);
      const double size = 1.0 + p.asVector().length();
      // A stopped or wandering search is dropped because the two points differ. Curves crossing in
      // plan at heights 0 and 5 pass the first test but fail the second, so they count only as an
      // apparent crossing.
      if (flat(p).distanceTo(flat(q)) > 1e-8 * size || (!apparent && p.distanceTo(q) > 1e-8 * size))
        continue;
      // A crossing at a shared sample point is found from both neighbouring steps, and joined
      // polyline pieces can meet it twice as well. One copy is kept.
      if (std::none_of(out.begin(), out.end(),
                       [&](const OdGePoint3d& o) { return o.distanceTo(p) <= 1e-9 * size; }))
        out.push_back(p);
    }
  }
}
} // namespace

std::vector<SnapCandidate> intersectionCandidates(const OdDbEntity* a, const OdDbEntity* b, bool apparent,
                                                  const SnapPick& pick)
{
  // Both entities are dereferenced further down, so neither may be null. Whichever way the points
  // are found, they are kept only within the aperture as measured in x and y.
  std::vector<SnapCandidate> out;
  if (isFreeCurve(a) || isFreeCurve(b)) {
    // The SDK crosses lines, arcs and polylines; an ellipse or a spline is crossed here.
    std::vector<OdGePoint3d> points;
    // Each piece of one entity is tried against each piece of the other, all adding to one list,
    // so the duplicate check works across pieces.
    for (const auto& ca : curvePiecesOf(a))
      for (const auto& cb : curvePiecesOf(b))
        crossingsOf(*ca, *cb, apparent, pick, points);
    for (const OdGePoint3d& p : points)
      if (planarDistance(p, pick.pick) <= pick.aperture)
        out.push_back({p, planarDistance(p, pick.pick)});
    return out;
  }
  OdGePoint3dArray points;
  try {
    OdResult r = eOk;
    if (apparent) {
      // The plane through the origin only sets the direction of projection, and a missing view
      // direction means looking along z.
      OdGeVector3d n = pick.viewDir.isZeroLength() ? OdGeVector3d::kZAxis : pick.viewDir;
      r = a->intersectWith(b, OdDb::kOnBothOperands, OdGePlane(OdGePoint3d::kOrigin, n.normal()), points);
    } else {
      r = a->intersectWith(b, OdDb::kOnBothOperands, points);
    }
    // A pair the SDK cannot intersect yields no candidates rather than an error.
    if (r != eOk)
      return out;
  } catch (const OdError&) {
    return out;
  }
  for (const OdGePoint3d& p : points)
    if (planarDistance(p, pick.pick) <= pick.aperture)
      out.push_back({p, planarDistance(p, pick.pick)});
  return out;
}
} // namespace vyrender
