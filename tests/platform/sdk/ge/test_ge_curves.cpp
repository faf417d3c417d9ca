/*
 * Exercises the curves and planes of space, and some of their plane counterparts, against answers
 * known in closed form. The tests build lines, arcs, ellipses and splines, then check evaluation,
 * intersection, closest points, lengths, extents and equality. Results are mostly compared through
 * expectNear, within a tolerance. Where a call may return several points in no fixed order, the
 * test sorts them before comparing. Cases that recur across the curve types are bounds that cut
 * off a crossing, reversed direction and input that must throw.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "Ge/GeCircArc2d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeNurbCurve2d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"
#include "OdaDefs.h"

namespace
{
OdGePoint3d pt(double x, double y, double z = 0.0) { return OdGePoint3d(x, y, z); }

// Compares coordinate by coordinate and doesn't stop the test on a mismatch, so a loop over cases
// reports each bad one.
void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A cubic clamped B-spline through (0,0) .. (3,0) with a hump; knots with an interior knot.
OdGeNurbCurve3d sampleSpline(bool rational)
{
  // Nine knots for five points of degree 3: 5 + 3 + 1. The fourfold end knots make the curve start
  // on the first control point and end on the last.
  const double k[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  OdGePoint3dArray pts;
  pts.append(pt(0, 0));
  pts.append(pt(1, 2));
  pts.append(pt(2, 2));
  pts.append(pt(3, 1));
  pts.append(pt(4, 0));
  // Left empty, the weights give a plain polynomial spline. The uneven weights of the rational
  // form change the shape, so the two forms are really different curves.
  OdGeDoubleArray w;
  if (rational)
    for (double v : {1.0, 2.0, 0.5, 1.5, 1.0})
      w.append(v);
  return OdGeNurbCurve3d(3, OdGeKnotVector(9, k), pts, w);
}

TEST(GeLinear, SegmentsMeetOnlyWithinBothBounds)
{
  struct Case
  {
    OdGeLineSeg3d a, b;
    bool meet;
    // Read only when meet is true, so the cases that miss leave it blank.
    OdGePoint3d at;
  } cases[] = {
    {OdGeLineSeg3d(pt(0, 0), pt(2, 2)), OdGeLineSeg3d(pt(0, 2), pt(2, 0)), true, pt(1, 1)},
    // Touching at an end counts.
    {OdGeLineSeg3d(pt(0, 0), pt(1, 0)), OdGeLineSeg3d(pt(1, 0), pt(1, 5)), true, pt(1, 0)},
    // The carriers cross beyond the second segment.
    {OdGeLineSeg3d(pt(0, 0), pt(2, 2)), OdGeLineSeg3d(pt(0, 2), pt(0.5, 1.5)), false, {}},
    // Parallel.
    {OdGeLineSeg3d(pt(0, 0), pt(1, 0)), OdGeLineSeg3d(pt(0, 1), pt(1, 1)), false, {}},
    // Skew in space: they pass 1 apart.
    {OdGeLineSeg3d(pt(0, 0, 0), pt(2, 0, 0)), OdGeLineSeg3d(pt(1, -1, 1), pt(1, 1, 1)), false, {}},
  };
  for (const Case& c : cases) {
    OdGePoint3d p;
    EXPECT_EQ(c.a.intersectWith(c.b, p), c.meet);
    if (c.meet)
      expectNear(p, c.at);
  }
  // The unbounded carrier reaches what the segment does not.
  OdGeLine3d line;
  // The lines x + y = 2 and y = x cross at (1, 1), but this segment stops short at (0.5, 1.5).
  cases[2].b.getLine(line);
  OdGePoint3d p;
  ASSERT_TRUE(cases[2].a.intersectWith(line, p));
  expectNear(p, pt(1, 1));
}

TEST(GeLinear, ClosestPointsClampToTheSegment)
{
  const OdGeLineSeg3d seg(pt(0, 0), pt(10, 0));
  expectNear(seg.closestPointTo(pt(3, 4)), pt(3, 0));
  expectNear(seg.closestPointTo(pt(-5, 1)), pt(0, 0));
  expectNear(seg.closestPointTo(pt(12, -1)), pt(10, 0));
  // The point is first dropped onto the segment, at x = 2.5. Parameters run from 0 to 1 over the
  // length of 10, hence 0.25, and for the same reason a length of 4 ends at 0.4 below.
  EXPECT_DOUBLE_EQ(seg.paramOf(pt(2.5, 7)), 0.25);
  EXPECT_DOUBLE_EQ(seg.length(), 10.0);
  EXPECT_DOUBLE_EQ(seg.paramAtLength(0.0, 4.0), 0.4);
  const OdGeLine3d line(pt(0, 0), pt(10, 0));
  // A line has no ends to clamp to, unlike the segment above with the same point.
  expectNear(line.closestPointTo(pt(-5, 1)), pt(-5, 0));
}

TEST(GeCircArc, LineAndArcIntersections)
{
  // Upper half of the circle of radius 5 about the origin.
  const OdGeCircArc3d arc(pt(0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 5.0, 0.0, OdaPI);
  struct Case
  {
    // With radius 5 the chord at height 3 ends at x = +-sqrt(25 - 9) = +-4. Two expected points
    // are listed with the smaller x first.
    OdGeLineSeg3d line;
    int count;
    OdGePoint3d p1, p2;
  } cases[] = {
    {OdGeLineSeg3d(pt(-10, 3), pt(10, 3)), 2, pt(-4, 3), pt(4, 3)},
    // The lower crossings are not on the half arc.
    {OdGeLineSeg3d(pt(-10, -3), pt(10, -3)), 0, {}, {}},
    // A segment ending inside the circle meets it once.
    {OdGeLineSeg3d(pt(0, 3), pt(10, 3)), 1, pt(4, 3), {}},
    // A tangent touch is one point.
    {OdGeLineSeg3d(pt(-10, 5), pt(10, 5)), 1, pt(0, 5), {}},
    // Crossing the arc's plane at a point of the circle.
    {OdGeLineSeg3d(pt(3, 4, -1), pt(3, 4, 1)), 1, pt(3, 4), {}},
  };
  for (const Case& c : cases) {
    // Starting at -1 keeps a call that never sets the count from passing as the case with no
    // points.
    int n = -1;
    OdGePoint3d p1, p2;
    arc.intersectWith(c.line, n, p1, p2);
    ASSERT_EQ(n, c.count);
    // The order of the two points isn't part of the contract tested here, so they are put in the
    // table's order first.
    if (n == 2 && p1.x > p2.x)
      std::swap(p1, p2);
    if (n >= 1)
      expectNear(p1, c.p1);
    if (n == 2)
      expectNear(p2, c.p2);
  }
}

TEST(GeCircArc, ArcAndArcIntersections)
{
  const OdGeCircArc3d a(pt(0, 0), OdGeVector3d::kZAxis, 5.0);
  const OdGeCircArc3d b(pt(8, 0), OdGeVector3d::kZAxis, 5.0);
  int n = 0;
  OdGePoint3d p1, p2;
  // Equal radii put the common chord halfway between the centres, at x = 4, with y = +-sqrt(25 -
  // 16) = +-3.
  ASSERT_TRUE(a.intersectWith(b, n, p1, p2));
  ASSERT_EQ(n, 2);
  if (p1.y > p2.y)
    std::swap(p1, p2);
  expectNear(p1, pt(4, -3));
  expectNear(p2, pt(4, 3));
  // Only the lower half of b: one point left.
  const OdGeCircArc3d lower(pt(8, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 5.0, OdaPI, Oda2PI);
  // Seen from the centre (8, 0) the arc runs from pi to 2 pi, below the x axis, which drops (4,
  // 3).
  ASSERT_TRUE(a.intersectWith(lower, n, p1, p2));
  ASSERT_EQ(n, 1);
  expectNear(p1, pt(4, -3));
  // A circle standing upright through the first circle's plane.
  const OdGeCircArc3d upright(pt(5, 0, 1), OdGeVector3d::kYAxis, 1.0);
  // The upright circle's lowest point, 1 below its centre, just reaches the plane z = 0 at (5, 0,
  // 0), and that point lies on the first circle.
  ASSERT_TRUE(a.intersectWith(upright, n, p1, p2));
  ASSERT_EQ(n, 1);
  expectNear(p1, pt(5, 0, 0));
  // Apart and concentric.
  EXPECT_FALSE(a.intersectWith(OdGeCircArc3d(pt(20, 0), OdGeVector3d::kZAxis, 1.0), n, p1, p2));
  // The centres coincide, but the radii 5 and 1 leave no common point. In the line before, the
  // centres are 20 apart, more than 5 + 1.
  EXPECT_FALSE(a.intersectWith(OdGeCircArc3d(pt(0, 0), OdGeVector3d::kZAxis, 1.0), n, p1, p2));
}

TEST(GeCircArc, ClosestPointsParamsAndExtents)
{
  const OdGeCircArc3d arc(pt(1, 1), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, 0.0, OdaPI2);
  // The target lies on the 45 degree ray from the centre (1, 1), so both coordinates move by 2 *
  // cos(pi / 4) = sqrt(2).
  expectNear(arc.closestPointTo(pt(11, 11)), pt(1 + std::sqrt(2.0), 1 + std::sqrt(2.0)));
  // Beyond the arc's ends the nearer end is taken.
  expectNear(arc.closestPointTo(pt(5, -3)), pt(3, 1));
  expectNear(arc.closestPointTo(pt(-3, 5)), pt(1, 3));
  // The parameter is the angle, and the point need not be on the arc: (1, 9) is straight above the
  // centre.
  EXPECT_NEAR(arc.paramOf(pt(1, 9)), OdaPI2, 1e-12);
  EXPECT_NEAR(arc.length(), OdaPI, 1e-12);
  // A three-quarter arc reaches the left and bottom extremes.
  const OdGeCircArc3d big(pt(0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.0, 0.0, 1.5 * OdaPI);
  const OdGeExtents3d e = big.geomExtents();
  // The ends are (1, 0) and (0, -1). The extremes x = -1 and y = 1 lie inside the sweep, at pi and
  // pi / 2, so the ends alone would give too small a box.
  expectNear(e.minPoint(), pt(-1, -1));
  expectNear(e.maxPoint(), pt(1, 1));
  const OdGeCircArc3d quarter(pt(0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.0, 0.1, 1.0);
  // From 0.1 to 1.0 the arc passes no axis direction, so here its ends do fix the box; the full
  // circle's extremes must not leak in.
  EXPECT_NEAR(quarter.geomExtents().maxPoint().x, std::cos(0.1), 1e-12);
  EXPECT_NEAR(quarter.geomExtents().minPoint().y, std::sin(0.1), 1e-12);
  OdGePoint3dArray tangents;
  ASSERT_TRUE(OdGeCircArc3d(pt(0, 0), OdGeVector3d::kZAxis, 1.0).tangent(pt(2, 0), tangents));
  // From distance 2 the tangents touch the unit circle at x = 1 * 1 / 2 = 0.5, one above and one
  // below the axis.
  ASSERT_EQ(tangents.size(), 2u);
  for (const OdGePoint3d& t : tangents) {
    EXPECT_NEAR(t.x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(t.y), std::sqrt(0.75), 1e-12);
  }
}

TEST(GeCircArc, ThreePointsAndBadInput)
{
  const OdGeCircArc3d arc(pt(1, 0), pt(0, 1), pt(-1, 0));
  expectNear(arc.center(), pt(0, 0));
  EXPECT_NEAR(arc.radius(), 1.0, 1e-12);
  expectNear(arc.startPoint(), pt(1, 0));
  expectNear(arc.endPoint(), pt(-1, 0));
  // The middle point chooses which way round the arc goes. Halfway in angle must be (0, 1), not
  // (0, -1).
  expectNear(arc.evalPoint((arc.startAng() + arc.endAng()) / 2), pt(0, 1));
  // Points on one line, a negative radius and a normal without direction define no circle. A
  // constructor can't return a status, so each must throw.
  EXPECT_THROW(OdGeCircArc3d(pt(0, 0), pt(1, 1), pt(2, 2)), OdError);
  EXPECT_THROW(OdGeCircArc3d(pt(0, 0), OdGeVector3d::kZAxis, -1.0), OdError);
  EXPECT_THROW(OdGeCircArc3d(pt(0, 0), OdGeVector3d(), 1.0), OdError);
}

TEST(GeEquality, ReversedSegmentsAndArcsAreEqual)
{
  const OdGeLineSeg3d seg(pt(0, 0), pt(3, 4));
  // Equality compares the set of points and ignores the direction of travel.
  EXPECT_TRUE(seg.isEqualTo(OdGeLineSeg3d(pt(3, 4), pt(0, 0))));
  EXPECT_FALSE(seg.isEqualTo(OdGeLineSeg3d(pt(0, 0), pt(3, 5))));
  // The line passes through the same two points but goes on beyond them.
  EXPECT_FALSE(seg.isEqualTo(OdGeLine3d(pt(0, 0), pt(3, 4))));

  const OdGeCircArc3d arc(pt(0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, 0.0, OdaPI2);
  OdGeCircArc3d reversed(arc);
  reversed.reverseParam();
  expectNear(reversed.startPoint(), arc.endPoint());
  expectNear(reversed.endPoint(), arc.startPoint());
  EXPECT_TRUE(arc.isEqualTo(reversed));
  // The same ends the other way round the circle are a different arc.
  const OdGeCircArc3d other(pt(0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, OdaPI2, Oda2PI);
  EXPECT_FALSE(arc.isEqualTo(other));

  // Ellipse and NURBS follow the same rule.
  const OdGeEllipArc3d ell(pt(0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 3.0, 1.0, 0.2, 2.0);
  OdGeEllipArc3d ellRev(ell);
  ellRev.reverseParam();
  EXPECT_TRUE(ell.isEqualTo(ellRev));
  const OdGeNurbCurve3d spline = sampleSpline(true);
  OdGeNurbCurve3d splineRev(spline);
  splineRev.reverseParam();
  // Reversal mirrors the range 0 to 1, so t on one curve matches 1 - t on the other: 0.3 and 0.7.
  expectNear(splineRev.evalPoint(0.3), spline.evalPoint(0.7));
  EXPECT_TRUE(spline.isEqualTo(splineRev));

  const OdGePlane plane(pt(0, 0, 1), OdGeVector3d::kZAxis);
  // Another point of z = 1 and the opposite normal describe the same plane.
  EXPECT_TRUE(plane.isEqualTo(OdGePlane(pt(5, 5, 1), -OdGeVector3d::kZAxis)));
  EXPECT_FALSE(plane.isEqualTo(OdGePlane(pt(0, 0, 2), OdGeVector3d::kZAxis)));
}

TEST(GePlanarEnt, PlaneIsAGeometricEntity)
{
  const OdGePlane plane(pt(0, 0, 2), OdGeVector3d::kZAxis);
  // The calls go through the base reference, so the answers have to come from the plane's own
  // overrides.
  const OdGeEntity3d& ent = plane;
  EXPECT_EQ(ent.type(), OdGe::kPlane);
  EXPECT_TRUE(ent.isKindOf(OdGe::kPlanarEnt));
  EXPECT_TRUE(ent.isKindOf(OdGe::kSurface));
  // The caller owns what copy returns; the unique_ptr deletes it. The copy is then moved from z =
  // 2 to z = 5, while the original stays put, as the intersection at z = 2 below shows.
  std::unique_ptr<OdGeEntity3d> copy(ent.copy());
  copy->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 3)));
  EXPECT_TRUE(copy->isOn(pt(7, 7, 5)));
  EXPECT_FALSE(copy->isOn(pt(7, 7, 2)));
  OdGePoint3d p;
  ASSERT_TRUE(plane.intersectWith(OdGeLine3d(pt(1, 1, 0), OdGeVector3d(0, 0, 1)), p));
  expectNear(p, pt(1, 1, 2));
  // The segment ends at z = 1, below the plane; the unbounded line above reaches it.
  EXPECT_FALSE(plane.intersectWith(OdGeLineSeg3d(pt(1, 1, 0), pt(1, 1, 1)), p));
}

TEST(GeEllipArc, EvaluationExtentsAndOrthogonalAxes)
{
  const OdGeEllipArc3d ell(pt(1, 2), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4.0, 2.0);
  expectNear(ell.evalPoint(OdaPI2), pt(1, 4));
  const OdGeExtents3d e = ell.geomExtents();
  expectNear(e.minPoint(), pt(-3, 0));
  expectNear(e.maxPoint(), pt(5, 4));
  // Ramanujan's perimeter for a = 4, b = 2.
  const double h = 4.0 / 36.0;
  EXPECT_NEAR(ell.length(), OdaPI * 6.0 * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))), 1e-4);
  EXPECT_FALSE(ell.isCircular());

  // A shear gives skew conjugate axes; orthogonalising keeps every point.
  OdGeEllipArc3d sheared(ell);
  OdGeMatrix3d shear;
  // Adds 0.7 * y to x. The minor axis (0, 2) becomes (1.4, 2), no longer at a right angle to (4,
  // 0).
  shear.entry[0][1] = 0.7;
  sheared.transformBy(shear);
  OdGeEllipArc3d ortho(sheared);
  ortho.orthogonolizeAxes();
  EXPECT_NEAR(ortho.majorAxis().dotProduct(ortho.minorAxis()), 0.0, 1e-12);
  EXPECT_GE(ortho.majorRadius(), ortho.minorRadius());
  // The new axes shift the parameter, so the same t gives different points on the two ellipses.
  // Each sheared point is therefore checked by its distance to the other curve.
  for (double t = 0.0; t < 6.0; t += 0.5)
    EXPECT_NEAR(ortho.closestPointTo(sheared.evalPoint(t)).distanceTo(sheared.evalPoint(t)), 0.0, 1e-6);
  EXPECT_TRUE(OdGeEllipArc3d(OdGeCircArc3d(pt(0, 0), OdGeVector3d::kZAxis, 2.0)).isCircular());
}

TEST(GeNurbs, KnotVector)
{
  const double k[] = {0, 0, 0, 1, 2, 2, 3, 3, 3};
  OdGeKnotVector knots(9, k);
  EXPECT_DOUBLE_EQ(knots.tolerance(), 1e-9);
  EXPECT_EQ(knots.multiplicityAt(0.0), 3);
  // An offset of 1e-10 is within the knot tolerance of 1e-9, so the value counts as the double
  // knot 2.
  EXPECT_EQ(knots.multiplicityAt(2.0 + 1e-10), 2);
  // Repeated knots span nothing: only 0 to 1, 1 to 2 and 2 to 3 count.
  EXPECT_EQ(knots.numIntervals(), 3);
  EXPECT_TRUE(knots.contains(2.5));
  EXPECT_FALSE(knots.contains(3.1));
  knots.insert(1.5);
  // The new knot goes to its sorted place, after 0, 0, 0 and 1.
  EXPECT_DOUBLE_EQ(knots[4], 1.5);
  // Knots must not decrease.
  const double bad[] = {0, 2, 1};
  EXPECT_THROW(OdGeKnotVector(3, bad), OdError);
}

TEST(GeNurbs, EvaluationMatchesExactForms)
{
  // A rational quadratic arc lies on its circle everywhere.
  const OdGeCircArc3d circle(pt(1, 1), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 3.0, 0.3, 5.0);
  // No polynomial can follow a circle exactly, so the converted curve has to carry weights.
  const OdGeNurbCurve3d nurbs{OdGeEllipArc3d(circle)};
  EXPECT_EQ(nurbs.degree(), 2);
  EXPECT_TRUE(nurbs.isRational());
  OdGeInterval i;
  nurbs.getInterval(i);
  for (int k = 0; k <= 20; ++k)
    EXPECT_NEAR(nurbs.evalPoint(i.lowerBound() + i.length() * k / 20).distanceTo(circle.center()), 3.0,
                1e-12);
  OdGePoint3d s, e;
  ASSERT_TRUE(nurbs.hasStartPoint(s) && nurbs.hasEndPoint(e));
  expectNear(s, circle.startPoint());
  expectNear(e, circle.endPoint());
  EXPECT_NEAR(nurbs.length(), circle.length(), 1e-9);

  // Bezier cubic: (1-t)^3 P0 + 3t(1-t)^2 P1 + 3t^2(1-t) P2 + t^3 P3.
  const double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
  OdGePoint3dArray p;
  for (const OdGePoint3d& q : {pt(0, 0), pt(1, 3), pt(3, 3), pt(4, 0)})
    p.append(q);
  const OdGeNurbCurve3d bezier(3, OdGeKnotVector(8, k), p);
  const double t = 0.3, u = 0.7;
  // P0 is the origin, so its term drops out, as does P3 in y. In numbers: x = 0.441 + 0.567 * 3 +
  // 0.027 * 4 = 2.25, y = 0.441 * 3 + 0.567 * 3 = 3.024.
  expectNear(bezier.evalPoint(t), pt(3 * t * u * u * 1 + 3 * t * t * u * 3 + t * t * t * 4,
                                     3 * t * u * u * 3 + 3 * t * t * u * 3));
  OdGeVector3dArray d;
  bezier.evalPoint(0.0, 1, d);
  // The array starts with the first derivative, not the point. At t = 0 it is 3 * (P1 - P0) = (3,
  // 9).
  EXPECT_NEAR(d[0].x, 3.0, 1e-9);
  EXPECT_NEAR(d[0].y, 9.0, 1e-9);
  bezier.evalPoint(0.5, 2, d);
  // Second derivative 6(1-t)(P2 - 2P1 + P0) + 6t(P3 - 2P2 + P1) at t = 1/2.
  EXPECT_NEAR(d[1].x, 3 * (3 - 2 + 0) + 3 * (4 - 6 + 1), 1e-9);
  // The second derivative sits at index 1. At t = 1/2 both factors are 3, giving 3 * 1 + 3 * (-1)
  // = 0 in x and 3 * (-3) + 3 * (-3) = -18 in y.
  EXPECT_NEAR(d[1].y, 3 * (3 - 6) + 3 * (0 - 6 + 3), 1e-9);

  OdGePoint3dArray few;
  few.append(pt(0, 0));
  // Eight knots of degree 3 call for 8 - 3 - 1 = 4 control points; one is refused.
  EXPECT_THROW(OdGeNurbCurve3d(3, OdGeKnotVector(8, k), few), OdError);
}

TEST(GeNurbs, HardTrimKeepsTheShapeOverTheRange)
{
  for (bool rational : {false, true}) {
    const OdGeNurbCurve3d spline = sampleSpline(rational);
    OdGeNurbCurve3d cut(spline);
    cut.hardTrimByParams(0.2, 0.8);
    OdGeInterval i;
    cut.getInterval(i);
    // The trimmed curve keeps the old parameters instead of stretching back to 0 to 1, which is
    // what lets both curves be compared at the same t below.
    EXPECT_DOUBLE_EQ(i.lowerBound(), 0.2);
    EXPECT_DOUBLE_EQ(i.upperBound(), 0.8);
    // Degree + 1 equal knots clamp the new end, so the curve starts on its first control point.
    EXPECT_EQ(cut.knots().multiplicityAt(0.2), 4);
    // The small slack keeps the last sample at 0.8 even when the added steps of 0.05 round
    // slightly upwards.
    for (double t = 0.2; t <= 0.8 + 1e-12; t += 0.05)
      expectNear(cut.evalPoint(t), spline.evalPoint(t), 1e-12);
    // Trimming at an existing knot and at the ends works too.
    OdGeNurbCurve3d atKnot(spline);
    atKnot.hardTrimByParams(0.5, 1.0);
    expectNear(atKnot.evalPoint(0.75), spline.evalPoint(0.75), 1e-12);
    // Each throwing call works on a temporary copy, so the shared spline can't be changed. The
    // first range is reversed, the second starts below the curve's range.
    EXPECT_THROW(OdGeNurbCurve3d(spline).hardTrimByParams(0.6, 0.4), OdError);
    EXPECT_THROW(OdGeNurbCurve3d(spline).hardTrimByParams(-1.0, 0.4), OdError);
  }
}

TEST(GeCurveCurveInt, SplineAcrossASegment)
{
  const OdGeNurbCurve3d spline = sampleSpline(false);
  const OdGeLineSeg3d seg(pt(0, 1), pt(4, 1));
  OdGeCurveCurveInt3d inter(spline, seg);
  // ASSERT, because the loop below indexes two points and must not run with fewer.
  ASSERT_EQ(inter.numIntPoints(), 2);
  for (int k = 0; k < 2; ++k) {
    double s, t;
    // The parameters come in the order of the constructor's curves: s belongs to the spline, t to
    // the segment. Evaluating both must lead back to the same point.
    inter.getIntParams(k, s, t);
    EXPECT_NEAR(inter.intPoint(k).y, 1.0, 1e-9);
    expectNear(spline.evalPoint(s), inter.intPoint(k), 1e-9);
    expectNear(seg.evalPoint(t), inter.intPoint(k), 1e-9);
  }
  // An unbounded line finds the same points; a segment below the curve finds none.
  EXPECT_EQ(OdGeCurveCurveInt3d(spline, OdGeLine3d(pt(0, 1), OdGeVector3d::kXAxis)).numIntPoints(), 2);
  // A spline with no weights stays within the hull of its control points, and none of those has y
  // below 0.
  EXPECT_EQ(OdGeCurveCurveInt3d(spline, OdGeLineSeg3d(pt(0, -1), pt(4, -1))).numIntPoints(), 0);
  // The exact pairs go the same way.
  EXPECT_EQ(
    OdGeCurveCurveInt3d(OdGeLineSeg3d(pt(0, 0), pt(2, 2)), OdGeLineSeg3d(pt(0, 2), pt(2, 0))).numIntPoints(),
    1);
  // A line through the centre cuts the full circle at (-1, 0) and (1, 0).
  EXPECT_EQ(
    OdGeCurveCurveInt3d(OdGeCircArc3d(pt(0, 0), OdGeVector3d::kZAxis, 1.0), OdGeLine3d(pt(0, 0), pt(1, 0)))
      .numIntPoints(),
    2);
}

TEST(GeCurve2d, PlaneCurvesAnswerLikeTheirSpaceTwins)
{
  const OdGeLineSeg2d seg(OdGePoint2d(0, 0), OdGePoint2d(4, 0));
  EXPECT_EQ(seg.type(), OdGe::kLineSeg2d);
  EXPECT_TRUE(seg.isEqualTo(OdGeLineSeg2d(OdGePoint2d(4, 0), OdGePoint2d(0, 0))));
  // A bulge of 1 is a half circle; positive turns counter-clockwise, to the left of the chord...
  const OdGeCircArc2d half(OdGePoint2d(0, 0), OdGePoint2d(4, 0), 1.0, true);
  EXPECT_EQ(half.type(), OdGe::kCircArc2d);
  EXPECT_NEAR(half.radius(), 2.0, 1e-12);
  // Chord 4 and bulge 1 put the centre at (2, 0) with radius 2. Counter-clockwise from (0, 0) to
  // (4, 0) the arc passes through (2, -2).
  EXPECT_NEAR(half.evalPoint((half.startAng() + half.endAng()) / 2).y, -2.0, 1e-12);
  EXPECT_NEAR(half.startPoint().distanceTo(OdGePoint2d(0, 0)), 0.0, 1e-12);
  EXPECT_NEAR(half.endPoint().distanceTo(OdGePoint2d(4, 0)), 0.0, 1e-12);
  const OdGeExtents2d box = half.boundBlock();
  EXPECT_NEAR(box.minPoint().y, -2.0, 1e-12);
  EXPECT_NEAR(box.maxPoint().y, 0.0, 1e-12);
  int n = 0;
  OdGePoint2d p1, p2;
  ASSERT_TRUE(half.intersectWith(OdGeLineSeg2d(OdGePoint2d(2, 5), OdGePoint2d(2, -5)), n, p1, p2));
  // The vertical segment crosses the full circle at y = 2 and y = -2, but only the lower point is
  // on this half.
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(p1.y, -2.0, 1e-12);

  const OdGeEllipArc2d ell(OdGePoint2d(0, 0), OdGeVector2d::kXAxis, OdGeVector2d::kYAxis, 2.0, 1.0);
  EXPECT_EQ(ell.type(), OdGe::kEllipArc2d);
  EXPECT_FALSE(ell.isClockWise());
  const double k[] = {0, 0, 1, 1};
  OdGePoint2dArray cps;
  cps.append(OdGePoint2d(0, 0));
  cps.append(OdGePoint2d(2, 2));
  // Degree 1 with two points is a straight piece from (0, 0) to (2, 2); its nearest point to (0,
  // 2) is the middle, (1, 1).
  const OdGeNurbCurve2d nurbs(1, OdGeKnotVector(4, k), cps);
  EXPECT_EQ(nurbs.type(), OdGe::kNurbCurve2d);
  EXPECT_NEAR(nurbs.length(), std::sqrt(8.0), 1e-9);
  EXPECT_NEAR(nurbs.closestPointTo(OdGePoint2d(0, 2)).x, 1.0, 1e-6);
}

TEST(GeCurve3d, GenericQueriesOnASpline)
{
  const OdGeNurbCurve3d spline = sampleSpline(false);
  // Lifted 1 straight off the curve's plane, so the nearest point on the curve, and with it the
  // parameter, stays the same.
  const OdGePoint3d target = spline.evalPoint(0.37) + OdGeVector3d(0, 0, 1);
  EXPECT_NEAR(spline.paramOf(target), 0.37, 1e-6);
  const double total = spline.length();
  // The speed along the spline varies, so half the length need not fall at t = 0.5. The parameter
  // is checked by measuring the length back.
  const double half = spline.paramAtLength(0.0, total / 2.0);
  EXPECT_NEAR(spline.length(0.0, half), total / 2.0, 1e-7);
  OdGePlane plane;
  ASSERT_TRUE(spline.isPlanar(plane));
  // Parallel is enough, since the normal may point either way.
  EXPECT_TRUE(plane.normal().isParallelTo(OdGeVector3d::kZAxis));
  EXPECT_FALSE(spline.isLinear());
  EXPECT_TRUE(OdGeNurbCurve3d(OdGeLineSeg3d(pt(0, 0), pt(1, 1))).isLinear());
  OdGePoint3dArray pts;
  OdGeDoubleArray params;
  spline.getSamplePoints(0.0, 1.0, 1e-3, pts, params);
  ASSERT_GT(pts.size(), 10u);
  // Written as k + 1 < size because size() - 1 would wrap around for an empty unsigned count.
  for (unsigned int k = 0; k + 1 < pts.size(); ++k) {
    const OdGePoint3d mid = spline.evalPoint((params[k] + params[k + 1]) / 2.0);
    // The curve may stray from each chord by the requested 1e-3; the extra 1 percent allows for
    // rounding and for a middle parameter that isn't exactly where the gap is measured.
    EXPECT_LE(OdGeLineSeg3d(pts[k], pts[k + 1]).closestPointTo(mid).distanceTo(mid), 1.01e-3);
  }
}
} // namespace
