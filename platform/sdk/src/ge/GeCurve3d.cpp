/*
 * Supplies the default behaviour of curves, worked out from a curve's interval, point evaluation
 * and derivatives. In 3D, closest points come from a sampled minimum search, lengths from numeric
 * integration of the speed, and shape tests and extents from sample points. numericRange gives
 * these searches finite limits even for unbounded curves. The 2D members are thin wrappers over
 * the curve's own paramOf, length and evalPoint. The kind checks of the entity, curve and surface
 * bases also live here.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Ge/GeCurve2d.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeSurface.h"
#include "OdError.h"

// ---- entity roots

OdGeEntity3d::~OdGeEntity3d() = default;
OdGeEntity2d::~OdGeEntity2d() = default;

// Matches the root kind or the exact type; the classes below add their own kind and pass the rest
// up to here.
bool OdGeEntity3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kEntity3d || entType == type();
}
bool OdGeEntity2d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kEntity2d || entType == type();
}
bool OdGeSurface::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kSurface || OdGeEntity3d::isKindOf(entType);
}
bool OdGeCurve3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kCurve3d || OdGeEntity3d::isKindOf(entType);
}
bool OdGeCurve2d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kCurve2d || OdGeEntity2d::isKindOf(entType);
}

// ---- numeric helpers shared by the generic curve members

namespace
{
// Unbounded curves are searched over this much parameter only.
const double kWideRange = 1e7;

// Five-point Gauss-Legendre on [a, b].
template <class Speed>
double gauss5(const Speed& speed, double a, double b)
{
  static const double x[5] = {0.0, 0.5384693101056831, -0.5384693101056831, 0.9061798459386640,
                              -0.9061798459386640};
  static const double w[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                              0.2369268850561891};
  // Maps the nodes from [-1, 1] to [a, b]. The weights add up to 2, so a constant speed of 3 over
  // [0, 2] gives 3 * 2 * 1 = 6.
  const double h = (b - a) / 2.0, m = (a + b) / 2.0;
  double sum = 0.0;
  for (int i = 0; i < 5; ++i)
    sum += w[i] * speed(m + h * x[i]);
  return sum * h;
}

// Minimises f over [lo, hi] by sampling then golden-section search around the best sample.
template <class F>
double minimise(const F& f, double lo, double hi, int samples)
{
  double best = lo, bestValue = f(lo);
  for (int i = 1; i <= samples; ++i) {
    const double t = lo + (hi - lo) * i / samples;
    const double v = f(t);
    if (v < bestValue) {
      bestValue = v;
      best = t;
    }
  }
  // The window is one sample step either side of the best, cut to the range: [0, 256] with 256
  // samples and best 10 searches [9, 11]. The result is the overall minimum only if the sampling
  // lands next to it.
  const double step = (hi - lo) / samples;
  double a = std::max(lo, best - step), b = std::min(hi, best + step);
  const double g = 0.6180339887498949;
  // The golden ratio lets one inner point serve the next round, so each round evaluates f once.
  // From [0, 1] the points are 0.382 and 0.618; keeping [0, 0.618] makes 0.382 the new upper
  // point.
  double c = b - g * (b - a), d = a + g * (b - a);
  double fc = f(c), fd = f(d);
  for (int i = 0; i < 100 && b - a > 1e-15 * (1.0 + std::fabs(a)); ++i) {
    if (fc < fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - g * (b - a);
      fc = f(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + g * (b - a);
      fd = f(d);
    }
  }
  const double t = (a + b) / 2.0;
  // Falls back to the sample if the refinement ended on a worse value, as it can when the window
  // holds more than one dip.
  return f(t) <= bestValue ? t : best;
}
} // namespace

// ---- OdGeCurve3d

void OdGeCurve3d::numericRange(double& lo, double& hi) const
{
  OdGeInterval i;
  getInterval(i);
  lo = i.isBoundedBelow() ? i.lowerBound() : -kWideRange;
  hi = i.isBoundedAbove() ? i.upperBound() : kWideRange;
}

bool OdGeCurve3d::isOn(const OdGePoint3d& point, const OdGeTol& tol) const
{
  return closestPointTo(point, tol).distanceTo(point) <= tol.equalPoint();
}

double OdGeCurve3d::paramOf(const OdGePoint3d& point, const OdGeTol& tol) const
{
  double lo, hi;
  numericRange(lo, hi);
  // On an unbounded curve the range is 2e7 wide, so neighbouring samples are 78125 apart in
  // parameter before the refinement.
  return minimise([&](double t) { return evalPoint(t).distanceTo(point); }, lo, hi, 256);
}

OdGePoint3d OdGeCurve3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const
{
  return evalPoint(paramOf(point, tol));
}

OdGePoint3d OdGeCurve3d::projClosestPointTo(const OdGePoint3d& point, const OdGeVector3d& direction,
                                            const OdGeTol& tol) const
{
  if (direction.isZeroLength())
    return closestPointTo(point, tol);
  const OdGeVector3d dir = direction.normal();
  // Distance from the viewing line through point.
  auto distance = [&](double t) {
    const OdGeVector3d v = evalPoint(t) - point;
    return (v - dir * v.dotProduct(dir)).length();
  };
  double lo, hi;
  numericRange(lo, hi);
  return evalPoint(minimise(distance, lo, hi, 256));
}

double OdGeCurve3d::length(double fromParam, double toParam, double tol) const
{
  // Swapped so the length is not negative whichever way the limits are given; paramAtLength relies
  // on this when it walks backwards.
  if (fromParam > toParam)
    std::swap(fromParam, toParam);
  OdGeVector3dArray d;
  auto speed = [&](double t) {
    evalPoint(t, 1, d);
    // d[0] is the first derivative, whose length is the speed.
    return d[0].length();
  };
  const int pieces = 64;
  double sum = 0.0;
  for (int i = 0; i < pieces; ++i)
    sum += gauss5(speed, fromParam + (toParam - fromParam) * i / pieces,
                  fromParam + (toParam - fromParam) * (i + 1) / pieces);
  return sum;
}

double OdGeCurve3d::length() const
{
  double lo, hi;
  numericRange(lo, hi);
  return length(lo, hi);
}

double OdGeCurve3d::paramAtLength(double datumParam, double len, bool posParamDir, double tol) const
{
  double lo, hi;
  numericRange(lo, hi);
  double a = datumParam, b = posParamDir ? hi : lo;
  // A curve too short for len gives the end of its range.
  if (length(a, b) <= len)
    return b;
  // The length grows monotonically away from the datum: bisect.
  for (int i = 0; i < 200 && std::fabs(b - a) > 1e-14 * (1.0 + std::fabs(a)); ++i) {
    const double m = (a + b) / 2.0;
    // Measured from the datum each time, not from a, since a moves. b is below a when walking
    // backwards, and the halving works the same.
    if (length(datumParam, m) < len)
      a = m;
    else
      b = m;
  }
  return (a + b) / 2.0;
}

void OdGeCurve3d::getSamplePoints(int numSample, OdGePoint3dArray& points) const
{
  points.clear();
  if (numSample <= 0)
    return;
  double lo, hi;
  numericRange(lo, hi);
  if (numSample == 1) {
    points.append(evalPoint(lo));
    return;
  }
  // Even steps in parameter, ends included: 5 points on [0, 1] fall at 0, 0.25, 0.5, 0.75 and 1. A
  // count of 1 would divide by zero, so it returned above.
  for (int i = 0; i < numSample; ++i)
    points.append(evalPoint(lo + (hi - lo) * i / (numSample - 1)));
}

void OdGeCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                  OdGePoint3dArray& points, OdGeDoubleArray& params) const
{
  points.clear();
  params.clear();
  // Zero or a negative value could split down to the depth limit, and NaN would never split.
  if (!(approxEps > 0.0))
    approxEps = 1e-3;
  // Split each piece until its mid point lies within approxEps of the chord.
  struct Piece
  {
    double a, b;
    int depth;
  };
  std::vector<Piece> stack;
  const int start = 16;
  // Pushed last piece first, so the stack hands them out from fromParam to toParam and the points
  // follow the curve. Sixteen pieces at the start also catch an S shape whose middle falls on its
  // chord.
  for (int i = start - 1; i >= 0; --i)
    stack.push_back({fromParam + (toParam - fromParam) * i / start,
                     fromParam + (toParam - fromParam) * (i + 1) / start, 0});
  points.append(evalPoint(fromParam));
  params.append(fromParam);
  while (!stack.empty()) {
    const Piece p = stack.back();
    stack.pop_back();
    const OdGePoint3d pa = evalPoint(p.a), pb = evalPoint(p.b), pm = evalPoint((p.a + p.b) / 2.0);
    const OdGePoint3d chordMid = pa + (pb - pa) * 0.5;
    // Compares with the chord's middle, not its nearest point, so a straight but unevenly
    // parameterised piece is split too. The depth limit ends the splitting where the test can't be
    // met.
    if (p.depth < 20 && pm.distanceTo(chordMid) > approxEps) {
      const double m = (p.a + p.b) / 2.0;
      stack.push_back({m, p.b, p.depth + 1});
      stack.push_back({p.a, m, p.depth + 1});
      continue;
    }
    points.append(pb);
    params.append(p.b);
  }
}

bool OdGeCurve3d::hasStartPoint(OdGePoint3d& point) const
{
  OdGeInterval i;
  getInterval(i);
  if (!i.isBoundedBelow())
    return false;
  point = evalPoint(i.lowerBound());
  return true;
}

bool OdGeCurve3d::hasEndPoint(OdGePoint3d& point) const
{
  OdGeInterval i;
  getInterval(i);
  if (!i.isBoundedAbove())
    return false;
  point = evalPoint(i.upperBound());
  return true;
}

bool OdGeCurve3d::isClosed(const OdGeTol& tol) const
{
  OdGePoint3d s, e;
  // An unbounded end makes the curve open before the points are compared.
  return hasStartPoint(s) && hasEndPoint(e) && s.isEqualTo(e, tol);
}

bool OdGeCurve3d::isPeriodic(double& period) const { return false; }

bool OdGeCurve3d::isPlanar(OdGePlane& plane, const OdGeTol& tol) const
{
  OdGePoint3dArray pts;
  getSamplePoints(65, pts);
  if (pts.isEmpty())
    return false;
  // The widest spread pair of chords gives the candidate normal.
  const OdGePoint3d o = pts[0];
  OdGeVector3d u, n;
  double best = 0.0;
  // The farthest sample from the first one fixes a direction u; the sample farthest from that line
  // then fixes the normal.
  for (const OdGePoint3d& p : pts)
    if ((p - o).length() > best) {
      best = (p - o).length();
      u = p - o;
    }
  if (best <= tol.equalPoint())
    return false;
  best = 0.0;
  for (const OdGePoint3d& p : pts) {
    const OdGeVector3d c = u.crossProduct(p - o);
    if (c.length() > best) {
      best = c.length();
      n = c;
    }
  }
  // The cross product is |u| times the distance from the line, so the tolerance is scaled by |u|:
  // with |u| = 10 and an offset of 0.5 it is 5.
  if (best <= tol.equalPoint() * u.length()) {
    // Straight: any plane through it.
    plane.set(o, u.perpVector());
    return true;
  }
  const OdGePlane candidate(o, n);
  for (const OdGePoint3d& p : pts)
    if (candidate.distanceTo(p) > tol.equalPoint())
      return false;
  plane = candidate;
  return true;
}

bool OdGeCurve3d::isPlanar(const OdGeTol& tol) const
{
  OdGePlane plane;
  return isPlanar(plane, tol);
}

bool OdGeCurve3d::isLinear(OdGeLine3d& line, const OdGeTol& tol) const
{
  OdGePoint3dArray pts;
  getSamplePoints(65, pts);
  // Coinciding ends give no direction for the line.
  if (pts.size() < 2 || pts[0].isEqualTo(pts[pts.size() - 1], tol))
    return false;
  const OdGeLine3d candidate(pts[0], pts[pts.size() - 1]);
  for (const OdGePoint3d& p : pts)
    if (candidate.closestPointTo(p).distanceTo(p) > tol.equalPoint())
      return false;
  line = candidate;
  return true;
}

bool OdGeCurve3d::isLinear(const OdGeTol& tol) const
{
  OdGeLine3d line;
  return isLinear(line, tol);
}

void OdGeCurve3d::getGeomExtents(OdGeExtents3d& extents) const
{
  extents = OdGeExtents3d();
  double lo, hi;
  numericRange(lo, hi);
  OdGePoint3dArray pts;
  OdGeDoubleArray params;
  // Chords within a ten-millionth of the curve's size keep the box that close.
  OdGeExtents3d rough;
  OdGePoint3dArray coarse;
  getSamplePoints(33, coarse);
  rough.addPoints(coarse);
  // The coarse pass finds the size, which sets the chord tolerance: size 200 gives 2e-5. A size of
  // 0 falls back to 1, so the tolerance stays positive.
  const double size = rough.isValidExtents() ? rough.diagonal().length() : 1.0;
  getSamplePoints(lo, hi, 1e-7 * (size > 0.0 ? size : 1.0), pts, params);
  extents.addPoints(pts);
}

// ---- OdGeCurve2d

OdGePoint2d OdGeCurve2d::closestPointTo(const OdGePoint2d& point, const OdGeTol& tol) const
{
  return evalPoint(paramOf(point, tol));
}

bool OdGeCurve2d::isOn(const OdGePoint2d& point, const OdGeTol& tol) const
{
  return closestPointTo(point, tol).distanceTo(point) <= tol.equalPoint();
}

double OdGeCurve2d::length() const
{
  OdGeInterval i;
  getInterval(i);
  return length(i.lowerBound(), i.upperBound());
}

void OdGeCurve2d::getSamplePoints(int numSample, OdGePoint2dArray& points) const
{
  points.clear();
  OdGeInterval i;
  getInterval(i);
  // A count of zero or less leaves the array empty; a count of 1 is handled apart to avoid
  // dividing by zero.
  for (int k = 0; k < numSample; ++k)
    points.append(
      evalPoint(numSample == 1 ? i.lowerBound() : i.lowerBound() + i.length() * k / (numSample - 1)));
}

bool OdGeCurve2d::hasStartPoint(OdGePoint2d& point) const
{
  OdGeInterval i;
  getInterval(i);
  point = evalPoint(i.lowerBound());
  return true;
}

bool OdGeCurve2d::hasEndPoint(OdGePoint2d& point) const
{
  OdGeInterval i;
  getInterval(i);
  point = evalPoint(i.upperBound());
  return true;
}

bool OdGeCurve2d::isClosed(const OdGeTol& tol) const
{
  OdGePoint2d s, e;
  return hasStartPoint(s) && hasEndPoint(e) && s.isEqualTo(e, tol);
}

OdGeExtents2d OdGeCurve2d::boundBlock() const
{
  OdGeExtents2d e;
  getGeomExtents(e);
  return e;
}
