/*
 * Finds the points where two space curves meet and keeps the parameters of each point on both
 * curves. The constructor does all the work: lines and circular arcs go to their own intersection
 * routines, while other pairs are sampled into chords whose close pairs start an iterative solve.
 * Unbounded straight curves are first cut to a finite piece, because sampling needs a bounded
 * interval. Both routes pass their results to add, which drops repeated points and keeps the three
 * result arrays in step for getIntParams.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "OdError.h"

namespace
{
// Distance between two segments [a0, a1] and [b0, b1] and the fractions of its ends.
double segmentDistance(const OdGePoint3d& a0, const OdGePoint3d& a1, const OdGePoint3d& b0,
                       const OdGePoint3d& b1, double& s, double& t)
{
  // Segments with a squared length of at most 1e-300 count as points, so no branch divides by a
  // vanishing length.
  const OdGeVector3d d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  const double a = d1.lengthSqrd(), e = d2.lengthSqrd(), f = d2.dotProduct(r);
  if (a <= 1e-300 && e <= 1e-300) {
    s = t = 0.0;
    return r.length();
  }
  if (a <= 1e-300) {
    s = 0.0;
    t = std::min(1.0, std::max(0.0, f / e));
  } else {
    const double c = d1.dotProduct(r);
    if (e <= 1e-300) {
      t = 0.0;
      s = std::min(1.0, std::max(0.0, -c / a));
    } else {
      const double b = d1.dotProduct(d2), denom = a * e - b * b;
      // Parallel segments have no unique nearest pair; s = 0 is taken and t follows from it.
      s = denom > 0.0 ? std::min(1.0, std::max(0.0, (b * f - c * e) / denom)) : 0.0;
      t = (b * s + f) / e;
      // Clamping t moves the nearest point on the first segment, so s is solved again for that end
      // of the second.
      if (t < 0.0) {
        t = 0.0;
        s = std::min(1.0, std::max(0.0, -c / a));
      } else if (t > 1.0) {
        t = 1.0;
        s = std::min(1.0, std::max(0.0, (b - c) / a));
      }
    }
  }
  return ((a0 + d1 * s) - (b0 + d2 * t)).length();
}

// An unbounded straight curve is cut to a segment long enough to reach across the other curve.
std::unique_ptr<OdGeCurve3d> boundedFor(const OdGeCurve3d& curve, const OdGeCurve3d& other)
{
  // A null result means the curve is used as it stands. The constructor then gives up if its
  // interval is still unbounded.
  OdGeInterval i;
  curve.getInterval(i);
  if (i.isBounded() || !curve.isKindOf(OdGe::kLinearEnt3d))
    return nullptr;
  const OdGeLinearEnt3d& line = static_cast<const OdGeLinearEnt3d&>(curve);
  OdGeExtents3d box;
  other.getGeomExtents(box);
  if (!box.isValidExtents())
    return nullptr;
  const double margin = box.diagonal().length() + 1.0;
  double lo = 1e300, hi = -1e300;
  const OdGeVector3d d = line.direction();
  // Bits 0, 1 and 2 of k pick the maximum in x, y and z, so k = 5 is the corner with max x, min y,
  // max z.
  for (int k = 0; k < 8; ++k) {
    const OdGePoint3d corner((k & 1) ? box.maxPoint().x : box.minPoint().x,
                             (k & 2) ? box.maxPoint().y : box.minPoint().y,
                             (k & 4) ? box.maxPoint().z : box.minPoint().z);
    const double t = (corner - line.pointOnLine()).dotProduct(d) / d.lengthSqrd();
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  // The margin is a length but lo and hi count in lengths of d, hence the division. An existing
  // lower bound is kept so that a ray does not grow behind its start.
  const double pad = margin / d.length();
  if (i.isBoundedBelow())
    lo = std::max(lo - pad, i.lowerBound());
  else
    lo -= pad;
  hi += pad;
  // A ray that points away from the other curve starts beyond hi, which leaves nothing to cut.
  if (hi <= lo)
    return nullptr;
  return std::unique_ptr<OdGeCurve3d>(new OdGeLineSeg3d(line.evalPoint(lo), line.evalPoint(hi)));
}
} // namespace

// The object stores the addresses of the curves, not copies.
OdGeCurveCurveInt3d::OdGeCurveCurveInt3d(const OdGeCurve3d& curve1, const OdGeCurve3d& curve2,
                                         const OdGeTol& tol)
  : m_curve1(&curve1), m_curve2(&curve2), m_tol(tol)
{
  const bool lin1 = curve1.isKindOf(OdGe::kLinearEnt3d), lin2 = curve2.isKindOf(OdGe::kLinearEnt3d);
  const bool arc1 = curve1.type() == OdGe::kCircArc3d, arc2 = curve2.type() == OdGe::kCircArc3d;
  if (lin1 && lin2) {
    OdGePoint3d p;
    if (static_cast<const OdGeLinearEnt3d&>(curve1).intersectWith(static_cast<const OdGeLinearEnt3d&>(curve2),
                                                                  p, tol))
      add(p, curve1.paramOf(p, tol), curve2.paramOf(p, tol));
    return;
  }
  if ((lin1 || arc1) && (lin2 || arc2)) {
    int n = 0;
    OdGePoint3d p1, p2;
    if (arc1 && arc2)
      static_cast<const OdGeCircArc3d&>(curve1).intersectWith(static_cast<const OdGeCircArc3d&>(curve2), n,
                                                              p1, p2, tol);
    else if (arc1)
      static_cast<const OdGeCircArc3d&>(curve1).intersectWith(static_cast<const OdGeLinearEnt3d&>(curve2), n,
                                                              p1, p2, tol);
    else
      static_cast<const OdGeCircArc3d&>(curve2).intersectWith(static_cast<const OdGeLinearEnt3d&>(curve1), n,
                                                              p1, p2, tol);
    for (int i = 0; i < n; ++i) {
      const OdGePoint3d& p = i == 0 ? p1 : p2;
      add(p, curve1.paramOf(p, tol), curve2.paramOf(p, tol));
    }
    return;
  }

  // General pair: chords close to each other seed a Gauss-Newton solve of c1(s) = c2(t).
  std::unique_ptr<OdGeCurve3d> cut1 = boundedFor(curve1, curve2), cut2 = boundedFor(curve2, curve1);
  const OdGeCurve3d& c1 = cut1 ? *cut1 : curve1;
  const OdGeCurve3d& c2 = cut2 ? *cut2 : curve2;
  OdGeInterval i1, i2;
  c1.getInterval(i1);
  c2.getInterval(i2);
  if (!i1.isBounded() || !i2.isBounded())
    return;
  OdGeExtents3d box = c1.geomExtents();
  box.addExt(c2.geomExtents());
  const double size = box.isValidExtents() ? box.diagonal().length() : 1.0;
  const double eps = 1e-4 * (size > 0.0 ? size : 1.0);
  OdGePoint3dArray pts1, pts2;
  OdGeDoubleArray par1, par2;
  c1.getSamplePoints(i1.lowerBound(), i1.upperBound(), eps, pts1, par1);
  c2.getSamplePoints(i2.lowerBound(), i2.upperBound(), eps, pts2, par2);
  // The part relative to the size keeps the test within reach of double precision: for a size of
  // 1e6 it is 1e-6.
  const double accept = std::max(tol.equalPoint(), 1e-12 * size);
  // Written as a + 1 < size() because size() - 1 would wrap around on an empty array.
  for (unsigned int a = 0; a + 1 < pts1.size(); ++a)
    for (unsigned int b = 0; b + 1 < pts2.size(); ++b) {
      double fs, ft;
      // Chords cut across bends, so meeting curves can have chords slightly apart. For a size of
      // 10, eps is 0.001 and pairs up to 0.004 plus the point tolerance are still tried.
      if (segmentDistance(pts1[a], pts1[a + 1], pts2[b], pts2[b + 1], fs, ft) > 4.0 * eps + tol.equalPoint())
        continue;
      double s = par1[a] + (par1[a + 1] - par1[a]) * fs;
      double t = par2[b] + (par2[b + 1] - par2[b]) * ft;
      OdGeVector3dArray d1, d2;
      double gap = 1e300;
      for (int it = 0; it < 40; ++it) {
        const OdGePoint3d p = c1.evalPoint(s, 1, d1), q = c2.evalPoint(t, 1, d2);
        const OdGeVector3d f = p - q;
        gap = f.length();
        if (gap <= accept * 1e-3)
          break;
        // Normal equations of J = [d1, -d2].
        const double a11 = d1[0].dotProduct(d1[0]), a12 = -d1[0].dotProduct(d2[0]),
                     a22 = d2[0].dotProduct(d2[0]);
        const double b1 = -d1[0].dotProduct(f), b2 = d2[0].dotProduct(f);
        const double det = a11 * a22 - a12 * a12;
        // Parallel or vanishing tangents give no usable step; the distance test after the loop
        // decides whether the current s and t are good enough.
        if (std::fabs(det) <= 1e-300)
          break;
        s = std::min(i1.upperBound(), std::max(i1.lowerBound(), s + (b1 * a22 - b2 * a12) / det));
        t = std::min(i2.upperBound(), std::max(i2.lowerBound(), t + (a11 * b2 - a12 * b1) / det));
      }
      // Inside the loop the gap is measured before the step, so it is taken again for the final s
      // and t.
      gap = c1.evalPoint(s).distanceTo(c2.evalPoint(t));
      if (gap > accept)
        continue;
      const OdGePoint3d p = c1.evalPoint(s);
      // A cut piece has its own parameters, so the point is mapped back to the caller's curve.
      add(p, cut1 ? curve1.paramOf(p, tol) : s, cut2 ? curve2.paramOf(p, tol) : t);
    }
}

// Neighbouring chord pairs often converge to the same point. Comparison is by position alone, and
// the parameters found first are kept.
void OdGeCurveCurveInt3d::add(const OdGePoint3d& point, double param1, double param2)
{
  for (const OdGePoint3d& p : m_points)
    if (p.distanceTo(point) <= std::max(m_tol.equalPoint(), 1e-9))
      return;
  m_points.append(point);
  m_params1.append(param1);
  m_params2.append(param2);
}

void OdGeCurveCurveInt3d::getIntParams(int index, double& param1, double& param2) const
{
  // One index serves all the arrays because add appends to them together.
  param1 = m_params1[index];
  param2 = m_params2[index];
}
