/*
 * Stores a B-spline curve, optionally weighted, as a degree, a non-decreasing knot vector, control
 * points and an optional weight list. A curve with n points needs n + degree + 1 knots, and its
 * domain runs from knots[degree] to knots[n]; set checks these rules before it replaces anything.
 * Evaluation, knot insertion and trimming work on points multiplied by their weights, so weighted
 * and unweighted curves share the same blending code, and divide by the weight at the end.
 * Trimming builds on knot insertion, and equality on parameter reversal.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "OdError.h"

// ---- OdGeKnotVector

OdGeKnotVector::OdGeKnotVector(double tol) : m_tol(tol) {}

OdGeKnotVector::OdGeKnotVector(int size, const double* knots, double tol) : m_tol(tol)
{
  set(size, knots, tol);
}

OdGeKnotVector::OdGeKnotVector(const OdGeDoubleArray& knots, double tol) : m_tol(tol)
{
  set(static_cast<int>(knots.size()), knots.getPtr(), tol);
}

// Copies into a local array while checking, so a NaN, an infinity or a decreasing value throws and
// leaves the old knots and tolerance in place. Equal neighbours are allowed; they form multiple
// knots.
OdGeKnotVector& OdGeKnotVector::set(int size, const double* knots, double tol)
{
  OdGeDoubleArray values;
  for (int i = 0; i < size; ++i) {
    if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
      throw OdError(eInvalidInput);
    values.append(knots[i]);
  }
  m_knots = values;
  m_tol = tol;
  return *this;
}

// An empty vector reports 0.0 for both ends.
double OdGeKnotVector::startParam() const { return m_knots.isEmpty() ? 0.0 : m_knots[0]; }
double OdGeKnotVector::endParam() const { return m_knots.isEmpty() ? 0.0 : m_knots[m_knots.size() - 1]; }

int OdGeKnotVector::multiplicityAt(int index) const { return multiplicityAt(m_knots[index]); }

// Counts everything within the tolerance of the value, not just exact matches: 1.0 in 0, 0, 1, 1,
// 1 gives 3.
int OdGeKnotVector::multiplicityAt(double value) const
{
  int n = 0;
  for (double k : m_knots)
    if (std::fabs(k - value) <= m_tol)
      ++n;
  return n;
}

void OdGeKnotVector::getDistinctKnots(OdGeDoubleArray& knots) const
{
  knots.clear();
  // Each knot is compared with the last one kept, not with its direct neighbour. With tolerance
  // 0.1, the knots 0, 0.08, 0.16 yield 0 and 0.16.
  for (double k : m_knots)
    if (knots.isEmpty() || k - knots[knots.size() - 1] > m_tol)
      knots.append(k);
}

int OdGeKnotVector::numIntervals() const
{
  OdGeDoubleArray d;
  getDistinctKnots(d);
  // Zero-length spans do not count: 0, 0, 1, 1 has two distinct knots and so one interval.
  return d.isEmpty() ? 0 : static_cast<int>(d.size()) - 1;
}

bool OdGeKnotVector::isOn(double knot) const { return multiplicityAt(knot) > 0; }

bool OdGeKnotVector::contains(double param) const
{
  // The range is widened by the tolerance at both ends; an empty vector contains nothing.
  return !m_knots.isEmpty() && param >= startParam() - m_tol && param <= endParam() + m_tol;
}

OdGeKnotVector& OdGeKnotVector::insert(double value)
{
  unsigned int i = 0;
  // Goes behind any equal knots, which keeps the order non-decreasing.
  while (i < m_knots.size() && m_knots[i] <= value)
    ++i;
  m_knots.insertAt(i, value);
  return *this;
}

int OdGeKnotVector::append(double value)
{
  // Repeating the last knot is allowed, going back is not.
  if (!m_knots.isEmpty() && value < endParam())
    throw OdError(eInvalidInput);
  return static_cast<int>(m_knots.append(value));
}

OdGeKnotVector& OdGeKnotVector::setLogicalLength(int size)
{
  // Growing repeats the last knot, so the order still holds; a negative size is treated as 0.
  m_knots.resize(static_cast<unsigned int>(std::max(0, size)), endParam());
  return *this;
}

OdGeKnotVector& OdGeKnotVector::setTolerance(double tol)
{
  m_tol = tol;
  return *this;
}

bool OdGeKnotVector::isEqualTo(const OdGeKnotVector& other) const
{
  if (m_knots.size() != other.m_knots.size())
    return false;
  // The larger of the two tolerances decides, so the answer is the same whichever vector is asked.
  for (unsigned int i = 0; i < m_knots.size(); ++i)
    if (std::fabs(m_knots[i] - other.m_knots[i]) > std::max(m_tol, other.m_tol))
      return false;
  return true;
}

// ---- OdGeNurbCurve3d

namespace
{
// A control point in homogeneous form: x, y and z are already multiplied by w, and the real point
// is recovered by dividing by w.
struct HPoint
{
  double x, y, z, w;
};

// Blends the weight along with the coordinates, which is what makes the algorithms below correct
// for rational curves.
HPoint lerp(const HPoint& a, const HPoint& b, double t)
{
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
} // namespace

OdGeNurbCurve3d::OdGeNurbCurve3d()
{
  // A unit segment along X until set.
  const double k[4] = {0.0, 0.0, 1.0, 1.0};
  // Two points and four knots fit the count rule for degree 1: 2 + 1 + 1 = 4.
  m_knots.set(4, k);
  m_points.append(OdGePoint3d(0.0, 0.0, 0.0));
  m_points.append(OdGePoint3d(1.0, 0.0, 0.0));
}

OdGeNurbCurve3d::OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots,
                                 const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                                 bool isPeriodic)
{
  set(degree, knots, controlPoints, weights, isPeriodic);
}

// Keeps the default knots 0, 0, 1, 1 and replaces just the ends, so the parameter runs from 0 at
// the start point to 1 at the end point.
OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGeLineSeg3d& segment) : OdGeNurbCurve3d()
{
  m_points[0] = segment.startPoint();
  m_points[1] = segment.endPoint();
}

OdGeNurbCurve3d::OdGeNurbCurve3d(const OdGeEllipArc3d& arc)
{
  // Quadratic rational pieces of at most a quarter turn each: the middle point sits on the
  // tangents' crossing with weight cos(half the piece's sweep).
  const double sweep = arc.endAng() - arc.startAng();
  // The small slack stops a rounded quarter turn from becoming two pieces. A half circle gives 2
  // pieces, and a piece of a quarter turn or less keeps the weight at about 0.707 or more, well
  // away from zero.
  const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / OdaPI2 - 1e-9)));
  const double step = sweep / pieces, w = std::cos(step / 2.0);
  const OdGeVector3d u = arc.majorAxis() * arc.majorRadius(), v = arc.minorAxis() * arc.minorRadius();
  OdGePoint3dArray pts;
  OdGeDoubleArray weights;
  OdGeKnotVector knots;
  for (int k = 0; k < 3; ++k)
    knots.append(arc.startAng());
  for (int i = 0; i < pieces; ++i) {
    const double a0 = arc.startAng() + step * i, am = a0 + step / 2.0;
    // Neighbouring pieces share their joint, so only the first adds its own start point. Two
    // pieces give 5 points.
    if (i == 0) {
      pts.append(arc.evalPoint(a0));
      weights.append(1.0);
    }
    pts.append(arc.center() + (u * std::cos(am) + v * std::sin(am)) / w);
    weights.append(w);
    pts.append(arc.evalPoint(a0 + step));
    weights.append(1.0);
    const double knot = arc.startAng() + step * (i + 1);
    // A double knot at a joint makes a quadratic pass through the joint's control point.
    knots.append(knot);
    knots.append(knot);
  }
  knots.append(arc.endAng());
  set(2, knots, pts, weights, false);
}

OdGeNurbCurve3d& OdGeNurbCurve3d::set(int degree, const OdGeKnotVector& knots,
                                      const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                                      bool isPeriodic)
{
  // Everything is assembled in a separate curve and checked there, so a throw leaves this one
  // unchanged.
  OdGeNurbCurve3d next;
  next.m_degree = degree;
  next.m_knots = knots;
  next.m_points = controlPoints;
  next.m_weights = weights;
  next.m_periodic = isPeriodic;
  next.check();
  *this = next;
  return *this;
}

void OdGeNurbCurve3d::check() const
{
  const int n = static_cast<int>(m_points.size());
  // For example, degree 2 with 5 points needs exactly 8 knots. The weight list is either empty or
  // has one entry per point.
  if (m_degree < 1 || n < m_degree + 1 || m_knots.length() != n + m_degree + 1 ||
      (!m_weights.isEmpty() && static_cast<int>(m_weights.size()) != n))
    throw OdError(eInvalidInput);
  // Positive weights keep the denominator of the rational curve above zero throughout the domain.
  for (double w : m_weights)
    if (!(w > 0.0))
      throw OdError(eInvalidInput);
  for (int i = 1; i < m_knots.length(); ++i)
    if (m_knots[i] < m_knots[i - 1])
      throw OdError(eInvalidInput);
  // The domain must have a positive length, even though single spans may be empty.
  if (!(m_knots[n] > m_knots[m_degree]))
    throw OdError(eInvalidInput);
}

bool OdGeNurbCurve3d::isRational() const
{
  // Equal weights cancel out, so a curve can hold weights and still be reported as not rational.
  for (double w : m_weights)
    if (std::fabs(w - m_weights[0]) > 1e-12)
      return true;
  return false;
}

bool OdGeNurbCurve3d::isPeriodic(double& period) const
{
  // The domain length is written even for a curve that is not periodic, so callers must look at
  // the return value.
  period = m_knots[numControlPoints()] - m_knots[m_degree];
  return m_periodic;
}

OdGePoint3d OdGeNurbCurve3d::controlPointAt(int index) const { return m_points[index]; }

OdGeNurbCurve3d& OdGeNurbCurve3d::setControlPointAt(int index, const OdGePoint3d& point)
{
  m_points[index] = point;
  return *this;
}

// A curve without stored weights answers 1.0 for each valid index.
double OdGeNurbCurve3d::weightAt(int index) const
{
  if (index < 0 || index >= numControlPoints())
    throw OdError_InvalidIndex();
  return m_weights.isEmpty() ? 1.0 : m_weights[index];
}

OdGeNurbCurve3d& OdGeNurbCurve3d::setWeightAt(int index, double weight)
{
  if (index < 0 || index >= numControlPoints())
    throw OdError_InvalidIndex();
  if (!(weight > 0.0))
    throw OdError(eInvalidInput);
  // The first weight set on an unweighted curve fills the list with 1.0, so the other points keep
  // their effect. Both checks come earlier, so a throw changes nothing.
  if (m_weights.isEmpty())
    m_weights.resize(m_points.size(), 1.0);
  m_weights[index] = weight;
  return *this;
}

double OdGeNurbCurve3d::knotAt(int index) const
{
  if (index < 0 || index >= m_knots.length())
    throw OdError_InvalidIndex();
  return m_knots[index];
}

void OdGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
                                        OdGePoint3dArray& controlPoints, OdGeDoubleArray& weights) const
{
  degree = m_degree;
  rational = isRational();
  periodic = m_periodic;
  knots = m_knots;
  controlPoints = m_points;
  // This list may be empty, and it may be filled while rational is false; a caller should test its
  // size before indexing.
  weights = m_weights;
}

void OdGeNurbCurve3d::getInterval(OdGeInterval& interval) const
{
  // The outer knots lie outside the domain unless the ends are clamped: with degree 2, 5 points
  // and knots 0 to 7, the interval is 2 to 5.
  interval.set(m_knots[m_degree], m_knots[numControlPoints()]);
}

namespace
{
// De Boor on a non-rational curve of homogeneous points.
HPoint deBoor(int p, const std::vector<double>& knots, const std::vector<HPoint>& pts, double u)
{
  const int n = static_cast<int>(pts.size());
  int k = p;
  // Stops at the last span, so the end parameter is evaluated there rather than past the points.
  while (k < n - 1 && !(u < knots[k + 1]))
    ++k;
  std::vector<HPoint> d(p + 1);
  for (int j = 0; j <= p; ++j)
    d[j] = pts[j + k - p];
  // j runs downwards because each blend needs d[j - 1] from the previous round; going up would
  // overwrite it first.
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      const double a0 = knots[j + k - p], a1 = knots[j + 1 + k - r];
      // The guard avoids 0 / 0 between coinciding knots. For degree 1 on knots 0, 0, 1, 1 and u =
      // 0.25, alpha is 0.25, a quarter of the way from the first point to the second.
      const double alpha = a1 > a0 ? (u - a0) / (a1 - a0) : 0.0;
      d[j] = lerp(d[j - 1], d[j], alpha);
    }
  return d[p];
}

// The derivative of a B-spline: degree p - 1 over the inner knots with points
// p (P[i+1] - P[i]) / (u[i+p+1] - u[i+1]).
void differentiate(int& p, std::vector<double>& knots, std::vector<HPoint>& pts)
{
  std::vector<HPoint> q;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const double span = knots[i + p + 1] - knots[i + 1];
    // Points over an empty span get a zero factor instead of a division by zero.
    const double f = span > 0.0 ? p / span : 0.0;
    q.push_back({(pts[i + 1].x - pts[i].x) * f, (pts[i + 1].y - pts[i].y) * f, (pts[i + 1].z - pts[i].z) * f,
                 (pts[i + 1].w - pts[i].w) * f});
  }
  // Dropping one knot at each end restores the count rule: one point fewer and one degree lower
  // need two knots fewer.
  knots = std::vector<double>(knots.begin() + 1, knots.end() - 1);
  pts = q;
  --p;
}
} // namespace

OdGePoint3d OdGeNurbCurve3d::evalPoint(double u) const
{
  OdGeVector3dArray none;
  return evalPoint(u, 0, none);
}

OdGePoint3d OdGeNurbCurve3d::evalPoint(double u, int numDeriv, OdGeVector3dArray& derivatives) const
{
  derivatives.clear();
  const int n = numControlPoints();
  // Parameters outside the domain are pulled to the nearest end, so the curve is never
  // extrapolated.
  u = std::min(std::max(u, m_knots[m_degree]), m_knots[n]);
  // Only the span's degree + 1 points and their knots count: the span found by halving, so that
  // a curve of many points is evaluated in the time of a few.
  const int p0 = m_degree;
  const double* all = m_knots.getPtr();
  // Finds the last knot not above u. With degree 2, 4 points and knots 0, 0, 0, 1, 2, 2, 2, u = 1
  // gives span 3; u = 2 also gives 3, the last span.
  int span = static_cast<int>(std::upper_bound(all + p0 + 1, all + n, u) - all) - 1;
  span = std::min(std::max(span, p0), n - 1);
  // The slice holds 2 * degree + 2 knots for degree + 1 points, a complete one-span curve, so
  // deBoor and differentiate work on it unchanged.
  std::vector<double> knots(all + span - p0, all + span + p0 + 2);
  std::vector<HPoint> pts(static_cast<std::size_t>(p0) + 1);
  for (int i = 0; i <= p0; ++i) {
    const int at = span - p0 + i;
    const double w = m_weights.isEmpty() ? 1.0 : m_weights[at];
    pts[static_cast<std::size_t>(i)] = {m_points[at].x * w, m_points[at].y * w, m_points[at].z * w, w};
  }
  // Derivatives of the homogeneous curve A(u) = (w C, w), then the quotient rule.
  std::vector<HPoint> a;
  int p = m_degree;
  a.push_back(deBoor(p, knots, pts, u));
  for (int k = 1; k <= numDeriv; ++k) {
    if (p == 0) {
      // Beyond the degree the homogeneous derivatives are zero, but a rational curve's own
      // derivatives need not be, so the entries must still exist for the quotient rule.
      a.push_back({0.0, 0.0, 0.0, 0.0});
      continue;
    }
    differentiate(p, knots, pts);
    a.push_back(deBoor(p, knots, pts, u));
  }
  const double w = a[0].w;
  std::vector<OdGeVector3d> c;
  c.push_back(OdGeVector3d(a[0].x, a[0].y, a[0].z) / w);
  // C(k) = (A(k) - sum_{i=1..k} binom(k,i) w(i) C(k-i)) / w.
  for (int k = 1; k <= numDeriv; ++k) {
    OdGeVector3d v(a[k].x, a[k].y, a[k].z);
    double binom = 1.0;
    for (int i = 1; i <= k; ++i) {
      // Steps the binomial coefficient along its row: for k = 3 it runs 3, 3, 1.
      binom = binom * (k - i + 1) / i;
      v -= c[k - i] * (binom * a[i].w);
    }
    // Added in rising order, since each derivative reads all the lower ones.
    c.push_back(v / w);
    derivatives.append(c.back());
  }
  return OdGePoint3d::kOrigin + c[0];
}

double OdGeNurbCurve3d::length(double fromParam, double toParam, double tol) const
{
  // The order of the limits does not matter; the length is never negated.
  if (fromParam > toParam)
    std::swap(fromParam, toParam);
  // Integrate span by span: the speed is smooth inside a span, not across knots.
  OdGeDoubleArray distinct;
  m_knots.getDistinctKnots(distinct);
  double sum = 0.0, a = fromParam;
  // One extra pass covers what lies beyond the last knot. From 0.5 to 1.5 with knots 0, 1, 2, the
  // pieces are 0.5 to 1 and 1 to 1.5; steps that do not advance are skipped.
  for (unsigned int i = 0; i <= distinct.size(); ++i) {
    const double b = i < distinct.size() ? std::min(distinct[i], toParam) : toParam;
    if (b > a) {
      // The base class is named explicitly, because a plain call would come back to this override.
      sum += OdGeCurve3d::length(a, b, tol);
      a = b;
    }
  }
  return sum;
}

bool OdGeNurbCurve3d::hasStartPoint(OdGePoint3d& point) const
{
  // Evaluated at the start of the domain rather than read from the first control point, which an
  // unclamped curve does not pass through.
  point = evalPoint(m_knots[m_degree]);
  return true;
}

bool OdGeNurbCurve3d::hasEndPoint(OdGePoint3d& point) const
{
  point = evalPoint(m_knots[numControlPoints()]);
  return true;
}

// Adds one knot and one control point without changing the curve's shape. A parameter outside the
// domain throws.
OdGeNurbCurve3d& OdGeNurbCurve3d::insertKnot(double u)
{
  const int p = m_degree, n = numControlPoints();
  if (u < m_knots[p] || u > m_knots[n])
    throw OdError(eInvalidInput);
  int k = p;
  while (k < n - 1 && !(u < m_knots[k + 1]))
    ++k;
  std::vector<HPoint> pw(n);
  for (int i = 0; i < n; ++i) {
    const double w = weightAt(i);
    pw[i] = {m_points[i].x * w, m_points[i].y * w, m_points[i].z * w, w};
  }
  // Boehm: the p points of the span's support are replaced by p + 1 blends.
  std::vector<HPoint> q(n + 1);
  for (int i = 0; i <= n; ++i) {
    // Points ahead of the affected span stay and those behind it move up by one. For degree 2 with
    // knots 0, 0, 0, 1, 1, 1 and u = 0.5, k is 2: the first and last points stay, and the two new
    // middle ones are halfway blends.
    if (i <= k - p)
      q[i] = pw[i];
    else if (i > k)
      q[i] = pw[i - 1];
    else {
      const double a0 = m_knots[i], a1 = m_knots[i + p];
      const double alpha = a1 > a0 ? (u - a0) / (a1 - a0) : 0.0;
      q[i] = lerp(pw[i - 1], pw[i], alpha);
    }
  }
  OdGePoint3dArray pts;
  OdGeDoubleArray weights;
  for (const HPoint& h : q) {
    pts.append(OdGePoint3d(h.x / h.w, h.y / h.w, h.z / h.w));
    weights.append(h.w);
  }
  const bool rational = !m_weights.isEmpty();
  // The knot goes in only now, because the blends above read the old vector.
  m_knots.insert(u);
  m_points = pts;
  // An unweighted curve stays without a list; its blended weights are all 1.
  if (rational)
    m_weights = weights;
  return *this;
}

OdGeNurbCurve3d& OdGeNurbCurve3d::hardTrimByParams(double newStart, double newEnd)
{
  const int p = m_degree;
  const double lo = m_knots[p], hi = m_knots[numControlPoints()];
  const double tol = m_knots.tolerance();
  if (!(newEnd > newStart) || newStart < lo - tol || newEnd > hi + tol)
    throw OdError(eInvalidInput);
  // Values that passed within the tolerance are pulled into the exact domain, since insertKnot
  // accepts nothing outside it.
  newStart = std::max(newStart, lo);
  newEnd = std::min(newEnd, hi);
  OdGeNurbCurve3d c(*this);
  // Snap to knots within tolerance, so no near-duplicate knot is made.
  auto snap = [&](double u) {
    for (int i = 0; i < c.m_knots.length(); ++i)
      if (std::fabs(c.m_knots[i] - u) <= tol)
        return c.m_knots[i];
    return u;
  };
  // The searches below compare with !=, so both ends must be the exact stored knot values.
  newStart = snap(newStart);
  newEnd = snap(newEnd);
  // Multiplicity equal to the degree pins the curve to a control point, which can then serve as
  // the new end point.
  while (c.m_knots.multiplicityAt(newStart) < p)
    c.insertKnot(newStart);
  while (c.m_knots.multiplicityAt(newEnd) < p)
    c.insertKnot(newEnd);
  // With a knot of multiplicity p at index range [k, k+p-1] the curve passes through P[k-1].
  int last = c.m_knots.length() - 1;
  while (c.m_knots[last] != newStart)
    --last;
  // Trimming degree 2 on 0, 0, 0, 1, 1, 1 to 0.5 … 1 first yields 0, 0, 0, 0.5, 0.5, 1, 1, 1. Then
  // last = 4, k = 3 and m = 5, which gives knots 0.5 three times and 1 three times, with points 2
  // to 4.
  const int k = last + 1 - p;
  int m = 0;
  while (c.m_knots[m] != newEnd)
    ++m;
  OdGeKnotVector knots(tol);
  // One extra copy at each end brings the end knots to degree + 1, the clamped form; the result is
  // set as non-periodic.
  knots.append(newStart);
  for (int i = k; i <= m + p - 1; ++i)
    knots.append(c.m_knots[i]);
  knots.append(newEnd);
  OdGePoint3dArray pts;
  OdGeDoubleArray weights;
  for (int i = k - 1; i <= m - 1; ++i) {
    pts.append(c.m_points[i]);
    if (!c.m_weights.isEmpty())
      weights.append(c.m_weights[i]);
  }
  set(p, knots, pts, weights, false);
  return *this;
}

bool OdGeNurbCurve3d::isKindOf(OdGe::EntityId entType) const
{
  return entType == OdGe::kNurbCurve3d || entType == OdGe::kSplineEnt3d || OdGeCurve3d::isKindOf(entType);
}

bool OdGeNurbCurve3d::isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol) const
{
  // The type must match before the cast below is valid.
  if (other.type() != type())
    return false;
  const OdGeNurbCurve3d& c = static_cast<const OdGeNurbCurve3d&>(other);
  auto same = [&](const OdGeNurbCurve3d& a, const OdGeNurbCurve3d& b) {
    if (a.m_degree != b.m_degree || a.numControlPoints() != b.numControlPoints() ||
        !a.m_knots.isEqualTo(b.m_knots))
      return false;
    for (int i = 0; i < a.numControlPoints(); ++i)
      if (!a.m_points[i].isEqualTo(b.m_points[i], tol) || std::fabs(a.weightAt(i) - b.weightAt(i)) > 1e-12)
        return false;
    return true;
  };
  if (same(*this, c))
    return true;
  // A curve that runs the same path backwards counts as equal, so the other curve is reversed in a
  // copy and compared again.
  OdGeNurbCurve3d reversed(c);
  reversed.reverseParam();
  return same(*this, reversed);
}

OdGeEntity3d& OdGeNurbCurve3d::transformBy(const OdGeMatrix3d& xfm)
{
  // Moving the control points moves an affinely mapped curve with them, so the knots and weights
  // stay.
  for (OdGePoint3d& p : m_points)
    p = xfm * p;
  return *this;
}

OdGeCurve3d& OdGeNurbCurve3d::reverseParam()
{
  const int n = numControlPoints(), nk = m_knots.length();
  OdGePoint3dArray pts;
  OdGeDoubleArray weights;
  for (int i = n - 1; i >= 0; --i) {
    pts.append(m_points[i]);
    if (!m_weights.isEmpty())
      weights.append(m_weights[i]);
  }
  const double a = m_knots[0], b = m_knots[nk - 1];
  OdGeKnotVector knots(m_knots.tolerance());
  // Each knot is mirrored within the same range and read from the back, which keeps the order
  // rising: 0, 0, 0, 1, 3, 3, 3 becomes 0, 0, 0, 2, 3, 3, 3.
  for (int i = nk - 1; i >= 0; --i)
    knots.append(a + b - m_knots[i]);
  m_points = pts;
  m_weights = weights;
  m_knots = knots;
  return *this;
}

void OdGeNurbCurve3d::getGeomExtents(OdGeExtents3d& extents) const { OdGeCurve3d::getGeomExtents(extents); }
