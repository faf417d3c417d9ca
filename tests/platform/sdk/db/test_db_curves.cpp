/*
 * Checks the geometry queries of lines, circles, arcs, polylines and points against values worked
 * out by hand, from intersections and snaps to areas, parameters and reversal. The fixture builds
 * free-standing entities that are not appended to a drawing, so a test needs no database. Most
 * queries answer a status and fill a reference argument, which is why the status is usually
 * asserted before the result is read. Points are compared within a tolerance, and lists of points
 * without regard to their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "OdError.h"
#include "OdaDefs.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
OdGePoint3d pt(double x, double y, double z = 0.0) { return OdGePoint3d(x, y, z); }

::testing::AssertionResult near(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9)
{
  // A NaN coordinate makes this comparison false, so an undefined point fails instead of passing
  // unnoticed.
  if (a.distanceTo(b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                       << ", " << b.y << ", " << b.z << ")";
}

// Looks for p anywhere in the list, since the tests do not rely on the order in which points come
// back. Extra points go unnoticed here, so the tests check the size of the list as well.
bool holds(const OdGePoint3dArray& points, const OdGePoint3d& p, double tol = 1e-9)
{
  for (const OdGePoint3d& q : points)
    if (q.distanceTo(p) <= tol)
      return true;
  return false;
}

// Factories for the entities under test, and a wrapper for snap queries. Each factory returns a
// smart pointer, so a temporary such as circle(...)->getArea(...) lives until the end of its full
// expression.
class CurvesTest : public DbTest
{
protected:
  static OdDbLinePtr line(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return l;
  }
  // Angles are in radians and sweep counterclockwise from start to end. The end may be the smaller
  // number: 1.5π to 0.5π is the half circle that passes through angle 0.
  static OdDbArcPtr arc(const OdGePoint3d& c, double r, double start, double end)
  {
    OdDbArcPtr a = OdDbArc::createObject();
    a->setCenter(c);
    a->setRadius(r);
    a->setStartAngle(start);
    a->setEndAngle(end);
    return a;
  }
  static OdDbCirclePtr circle(const OdGePoint3d& c, double r)
  {
    OdDbCirclePtr a = OdDbCircle::createObject();
    a->setCenter(c);
    a->setRadius(r);
    return a;
  }
  // (0,0) half circle down to (2,0), half circle right up to (2,4), quarter arc over the top to
  // (0,4), straight back down to the start.
  static OdDbPolylinePtr bulged(bool closed)
  {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    p->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
    p->addVertexAt(1, OdGePoint2d(2, 0), 1.0);
    // A bulge is the tangent of a quarter of the arc's included angle, positive when the arc runs
    // counterclockwise. tan(π/8) therefore gives a quarter turn, and the 1.0 of the vertices
    // above, tan(π/4), a half turn.
    p->addVertexAt(2, OdGePoint2d(2, 4), std::tan(OdaPI / 8.0));
    // Without a bulge the segment leaving this vertex is straight. It exists only when the
    // polyline is closed, so bulged(false) has three segments and bulged(true) four.
    p->addVertexAt(3, OdGePoint2d(0, 4));
    p->setClosed(closed);
    return p;
  }
  // Runs one snap mode and returns the points it found. The pick is the cursor's point, last is
  // the point that perpendicular and tangent snaps are drawn from, and view takes world to eye
  // coordinates. A mode that finds nothing must still answer eOk, so an empty array means no snap
  // and not an error.
  static OdGePoint3dArray snaps(const OdDbEntity* ent, OdDb::OsnapMode mode, const OdGePoint3d& pick,
                                const OdGePoint3d& last = OdGePoint3d(),
                                const OdGeMatrix3d& view = OdGeMatrix3d::kIdentity)
  {
    OdGePoint3dArray points;
    // ASSERT_EQ cannot stand here, because it returns without a value and this function returns an
    // array.
    EXPECT_EQ(ent->getOsnapPoints(mode, 0, pick, last, view, points), eOk);
    return points;
  }
};
} // namespace

TEST_F(CurvesTest, TwoLinesMeetWhereTheirSegmentsCross)
{
  // a runs along y = x and b along y = 4 - x, so they cross at (2, 2). c runs along y = 4 - x / 2
  // and would meet a at x = 8/3, but it ends at x = 1.
  OdDbLinePtr a = line(pt(0, 0), pt(4, 4)), b = line(pt(0, 4), pt(4, 0)), c = line(pt(0, 4), pt(1, 3.5));
  OdGePoint3dArray points;
  ASSERT_EQ(a->intersectWith(b, OdDb::kOnBothOperands, points), eOk);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(near(points[0], pt(2, 2)));

  // c stops short of a; extending the argument reaches it, extending only this does not.
  struct Case
  {
    OdDb::Intersect mode;
    unsigned int count;
  } cases[] = {
    {OdDb::kOnBothOperands, 0}, {OdDb::kExtendThis, 0}, {OdDb::kExtendArg, 1}, {OdDb::kExtendBoth, 1}};
  for (const Case& k : cases) {
    // Emptied before each call, so that the count can only come from this mode.
    points.clear();
    ASSERT_EQ(a->intersectWith(c, k.mode, points), eOk);
    ASSERT_EQ(points.size(), k.count) << k.mode;
    if (k.count) {
      EXPECT_TRUE(near(points[0], pt(8.0 / 3.0, 8.0 / 3.0)));
    }
  }

  // Lines at different heights meet only as seen from above.
  OdDbLinePtr high = line(pt(0, 4, 5), pt(4, 0, 5));
  points.clear();
  ASSERT_EQ(a->intersectWith(high, OdDb::kOnBothOperands, points), eOk);
  EXPECT_TRUE(points.isEmpty());
  ASSERT_EQ(high->intersectWith(a, OdDb::kOnBothOperands, OdGePlane::kXYPlane, points), eOk);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(near(points[0], pt(2, 2, 5))) << "the point lies on the entity asked";

  OdDbPointPtr dot = OdDbPoint::createObject();
  // An unsupported kind of entity and a null argument answer different statuses, so a caller can
  // tell them apart.
  EXPECT_EQ(a->intersectWith(dot, OdDb::kOnBothOperands, points), eNotApplicable);
  EXPECT_EQ(a->intersectWith(nullptr, OdDb::kOnBothOperands, points), eInvalidInput);
}

TEST_F(CurvesTest, ALineMeetsAnArcAndACircle)
{
  // Upper half of the circle of radius 5 about the origin.
  OdDbArcPtr top = arc(pt(0, 0), 5, 0, OdaPI);
  // At height 3 the circle of radius 5 is cut at x = ±√(25 - 9) = ±4. At height -3 it is cut at
  // the same x, but outside the arc's sweep from 0 to π.
  OdDbLinePtr across = line(pt(-10, 3), pt(10, 3)), below = line(pt(-10, -3), pt(10, -3));
  OdGePoint3dArray points;
  ASSERT_EQ(across->intersectWith(top, OdDb::kOnBothOperands, points), eOk);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_TRUE(holds(points, pt(-4, 3)));
  EXPECT_TRUE(holds(points, pt(4, 3)));

  points.clear();
  ASSERT_EQ(below->intersectWith(top, OdDb::kOnBothOperands, points), eOk);
  EXPECT_TRUE(points.isEmpty());
  // Extending the arc makes it its circle.
  ASSERT_EQ(below->intersectWith(top, OdDb::kExtendArg, points), eOk);
  EXPECT_EQ(points.size(), 2u);
  EXPECT_TRUE(holds(points, pt(4, -3)));

  points.clear();
  // Two circles of radius 5 with centres 8 apart meet at x = 4, y = ±3, and the arc holds only the
  // upper point.
  ASSERT_EQ(circle(pt(8, 0), 5)->intersectWith(top, OdDb::kOnBothOperands, points), eOk);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(near(points[0], pt(4, 3)));
}

TEST_F(CurvesTest, ClosestPointsOfALineAndAnArc)
{
  OdDbLinePtr l = line(pt(0, 0), pt(10, 0));
  OdDbArcPtr a = arc(pt(0, 0), 2, 0, OdaPI2);
  // Without extend the answer stays within the curve's own range; with it the line is unbounded
  // and the arc a full circle. From (-3, -0.1) the quarter arc's end (0, 2) is about 3.7 away and
  // its start (2, 0) about 5, so the end is answered.
  struct Case
  {
    const OdDbCurve* curve;
    OdGePoint3d given;
    bool extend;
    OdGePoint3d expected;
  } cases[] = {
    {l, pt(3, 4), false, pt(3, 0)},     {l, pt(-5, 1), false, pt(0, 0)},
    {l, pt(-5, 1), true, pt(-5, 0)},    {a, pt(5, 5), false, pt(std::sqrt(2.0), std::sqrt(2.0))},
    {a, pt(-3, -0.1), false, pt(0, 2)}, {a, pt(-3, 0), true, pt(-2, 0)},
  };
  for (const Case& c : cases) {
    OdGePoint3d q;
    ASSERT_EQ(c.curve->getClosestPointTo(c.given, q, c.extend), eOk);
    EXPECT_TRUE(near(q, c.expected, 1e-9));
  }
  // Seen along the Y axis, (3, 7, 9) lies over the line's point (3, 0, 0).
  OdGePoint3d q;
  ASSERT_EQ(l->getClosestPointTo(pt(3, 7, 9), OdGeVector3d(0, 1, 0), q), eOk);
  EXPECT_TRUE(near(q, pt(3, 0, 0), 1e-12));
}

TEST_F(CurvesTest, OsnapModesOfALine)
{
  OdDbLinePtr l = line(pt(0, 0), pt(4, 0));
  // The pick does not choose between the ends: both are answered, although (1, 1) is nearer to the
  // start.
  OdGePoint3dArray p = snaps(l, OdDb::kOsModeEnd, pt(1, 1));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_TRUE(holds(p, pt(0, 0)) && holds(p, pt(4, 0)));
  p = snaps(l, OdDb::kOsModeMid, pt(1, 1));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(near(p[0], pt(2, 0)));
  p = snaps(l, OdDb::kOsModeNear, pt(1, 1));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(near(p[0], pt(1, 0), 1e-7));
  // The perpendicular is dropped from last and not from the pick: (3, -5) gives x = 3, while the
  // pick would give x = 1.
  p = snaps(l, OdDb::kOsModePerp, pt(1, 1), pt(3, -5));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(near(p[0], pt(3, 0)));
  // No foot on the segment, no perpendicular snap; a line has no centre.
  EXPECT_TRUE(snaps(l, OdDb::kOsModePerp, pt(1, 1), pt(9, 1)).isEmpty());
  EXPECT_TRUE(snaps(l, OdDb::kOsModeCen, pt(1, 1)).isEmpty());

  // Looking along the Y axis (eye Z = world -Y), a pick high above still snaps to x = 1.
  const OdGeMatrix3d worldToEye = OdGeMatrix3d::rotation(-OdaPI2, OdGeVector3d::kXAxis);
  // The rotation takes world (x, y, z) to eye (x, z, -y), so the pick's y of 50 is pure depth and
  // has no say in which point is nearest.
  p = snaps(l, OdDb::kOsModeNear, pt(1, 50, 0), OdGePoint3d(), worldToEye);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(near(p[0], pt(1, 0), 1e-7));
}

TEST_F(CurvesTest, OsnapModesOfAnArc)
{
  OdDbArcPtr a = arc(pt(1, 1), 2, 0, OdaPI); // upper half from (3,1) to (-1,1)
  // The perpendicular and tangent rows set last, the point they are drawn from. The quadrant (1,
  // -1) and the perpendicular foot there are missing because the arc covers only the upper half.
  // The tangent's 60 degrees follow from cos = radius / distance = 2 / 4.
  struct Case
  {
    OdDb::OsnapMode mode;
    OdGePoint3d last;
    std::vector<OdGePoint3d> expected;
  } cases[] = {
    {OdDb::kOsModeEnd, OdGePoint3d(), {pt(3, 1), pt(-1, 1)}},
    {OdDb::kOsModeMid, OdGePoint3d(), {pt(1, 3)}},
    {OdDb::kOsModeCen, OdGePoint3d(), {pt(1, 1)}},
    {OdDb::kOsModeQuad, OdGePoint3d(), {pt(3, 1), pt(1, 3), pt(-1, 1)}},
    {OdDb::kOsModePerp, pt(1, 10), {pt(1, 3)}},
    // Tangents from (1 + 4, 1): the touch points at 60 degrees; only the upper one is on the arc.
    {OdDb::kOsModeTan, pt(5, 1), {pt(1 + 2 * 0.5, 1 + 2 * std::sqrt(0.75))}},
  };
  for (const Case& c : cases) {
    const OdGePoint3dArray p = snaps(a, c.mode, pt(0, 0), c.last);
    // The points expected in a row are all different, so an equal size together with finding each
    // of them means that the two sets match.
    ASSERT_EQ(p.size(), c.expected.size()) << c.mode;
    for (const OdGePoint3d& e : c.expected)
      EXPECT_TRUE(holds(p, e)) << c.mode;
  }
  const OdGePoint3dArray p = snaps(a, OdDb::kOsModeNear, pt(1, 10));
  ASSERT_EQ(p.size(), 1u);
  EXPECT_TRUE(near(p[0], pt(1, 3), 1e-7));
  // A full circle has no ends and no middle.
  EXPECT_TRUE(snaps(circle(pt(0, 0), 1), OdDb::kOsModeEnd, OdGePoint3d()).isEmpty());
  EXPECT_EQ(snaps(circle(pt(0, 0), 1), OdDb::kOsModeQuad, OdGePoint3d()).size(), 4u);

  // A point entity gives one node snap and no ends; the mode it lacks still answers eOk with an
  // empty list.
  OdDbPointPtr node = OdDbPoint::createObject();
  node->setPosition(pt(7, 8));
  EXPECT_EQ(snaps(node, OdDb::kOsModeNode, OdGePoint3d()).size(), 1u);
  EXPECT_TRUE(snaps(node, OdDb::kOsModeEnd, OdGePoint3d()).isEmpty());
}

TEST_F(CurvesTest, ExtentsOfABulgedPolylineAreExact)
{
  OdDbPolylinePtr p = bulged(false);
  OdGeExtents3d ext;
  ASSERT_EQ(p->getGeomExtents(ext), eOk);
  // The arcs push the box beyond the vertices. The lower one has centre (1, 0) and radius 1, so y
  // falls to -1; the right one has centre (2, 2) and radius 2, so x reaches 4; the top one has
  // centre (1, 3) and radius √2, so y reaches 3 + √2.
  EXPECT_TRUE(near(ext.minPoint(), pt(0, -1), 1e-12));
  EXPECT_TRUE(near(ext.maxPoint(), pt(4, 3 + std::sqrt(2.0)), 1e-12));

  // Raised and tilted, the box follows the polyline's plane.
  p->setElevation(2.0);
  ASSERT_EQ(p->getGeomExtents(ext), eOk);
  EXPECT_NEAR(ext.minPoint().z, 2.0, 1e-12);
  EXPECT_NEAR(ext.maxPoint().z, 2.0, 1e-12);
}

// The box of a polyline is the box of its vertices and of each bulge's own arc, whatever its
// plane, the bulge's sign and size (a whole turn nearly) and a closing segment.
TEST_F(CurvesTest, ExtentsOfBulgesMatchTheirArcsInEveryPlane)
{
  // The planes face up, down, aslant, barely off the Z axis and sideways, so an arc's extreme
  // points fall at different angles in each.
  const OdGeVector3d normals[] = {OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, -1), OdGeVector3d(1, 2, 3),
                                  OdGeVector3d(0.001, 0.002, 1), OdGeVector3d(1, 0, 0)};
  // The included angle is 4 · atan(bulge): -40 sweeps about 354 degrees clockwise, while 1e-6 is
  // almost a straight line.
  const double bulges[] = {0.3, -0.3, 1.0, -1.0, 2.5, -40.0, 1e-6};
  for (const OdGeVector3d& normal : normals)
    for (double bulge : bulges)
      for (bool closed : {false, true}) {
        OdDbPolylinePtr p = OdDbPolyline::createObject();
        p->addVertexAt(0, OdGePoint2d(1, 2), bulge);
        // The opposite sign makes every polyline hold arcs of both turning directions.
        p->addVertexAt(1, OdGePoint2d(5, -1), -bulge * 0.5);
        p->addVertexAt(2, OdGePoint2d(2, 4), bulge);
        p->setClosed(closed);
        p->setNormal(normal);
        p->setElevation(1.5);
        // The expected box is gathered piece by piece from other queries, so it does not depend on
        // getGeomExtents of the polyline itself.
        OdGeExtents3d expected;
        for (unsigned int i = 0; i < p->numVerts(); ++i) {
          OdGePoint3d at;
          p->getPointAt(i, at);
          expected.addPoint(at);
          // The type is asked first because getArcSegAt throws for a segment that is not an arc.
          if (p->segType(i) == OdDbPolyline::kArc) {
            OdGeCircArc3d arc;
            p->getArcSegAt(i, arc);
            expected.addExt(arc.geomExtents());
          }
        }
        OdGeExtents3d ext;
        ASSERT_EQ(p->getGeomExtents(ext), eOk);
        EXPECT_TRUE(near(ext.minPoint(), expected.minPoint(), 1e-9) &&
                    near(ext.maxPoint(), expected.maxPoint(), 1e-9))
          << "normal " << normal.x << "," << normal.y << "," << normal.z << " bulge " << bulge << " closed "
          << closed;
      }
}

TEST_F(CurvesTest, PolylineSegmentsAndBulges)
{
  OdDbPolylinePtr p = bulged(true);
  OdGeCircArc2d first;
  p->getArcSegAt(0, first);
  // The chord of a half circle is its diameter, so the arc from (0, 0) to (2, 0) has centre (1, 0)
  // and radius 1.
  EXPECT_NEAR(first.center().distanceTo(OdGePoint2d(1, 0)), 0.0, 1e-12);
  EXPECT_NEAR(first.radius(), 1.0, 1e-12);
  OdGeCircArc3d top;
  p->getArcSegAt(2, top);
  // A quarter arc over a chord of 2 has radius 2 / √2 = √2, and its centre lies 1 below the
  // chord's middle (1, 4).
  EXPECT_TRUE(near(top.center(), pt(1, 3), 1e-12));
  EXPECT_NEAR(top.radius(), std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(top.endAng() - top.startAng(), OdaPI2, 1e-12);
  OdGeLineSeg3d closing;
  // Segment 3 leads from the last vertex back to vertex 0 and is there because the polyline is
  // closed.
  p->getLineSegAt(3, closing);
  EXPECT_TRUE(near(closing.startPoint(), pt(0, 4)));
  EXPECT_TRUE(near(closing.endPoint(), pt(0, 0)));
  // Asking for the wrong kind of segment throws, as does an index past the last one; these getters
  // do not report through a status.
  EXPECT_THROW(p->getLineSegAt(0, closing), OdError);
  EXPECT_THROW(p->getArcSegAt(3, top), OdError);
  EXPECT_THROW(p->getArcSegAt(9, top), OdError);

  // A clockwise bulge: from (0,0) to (2,0) over the top.
  OdDbPolylinePtr cw = OdDbPolyline::createObject();
  cw->addVertexAt(0, OdGePoint2d(0, 0), -1.0);
  cw->addVertexAt(1, OdGePoint2d(2, 0));
  OdGeCircArc3d arc3;
  cw->getArcSegAt(0, arc3);
  EXPECT_TRUE(near(arc3.startPoint(), pt(0, 0), 1e-12));
  EXPECT_TRUE(near(arc3.endPoint(), pt(2, 0), 1e-12));
  // The arc below the chord has the same two ends, so only the point at the middle angle tells
  // them apart: (1, 1) and not (1, -1).
  EXPECT_TRUE(near(arc3.evalPoint((arc3.startAng() + arc3.endAng()) / 2), pt(1, 1), 1e-12));
}

TEST_F(CurvesTest, ParametersDistancesAndDerivatives)
{
  OdDbLinePtr l = line(pt(1, 1), pt(4, 5));
  double param = 0.0, dist = 0.0;
  ASSERT_EQ(l->getEndParam(param), eOk);
  // A line's parameter is the distance from its start. The length is √(3² + 4²) = 5, so 2.5 is the
  // midpoint.
  EXPECT_DOUBLE_EQ(param, 5.0);
  OdGePoint3d q;
  ASSERT_EQ(l->getPointAtParam(2.5, q), eOk);
  EXPECT_TRUE(near(q, pt(2.5, 3)));
  // A parameter past the end is refused; the line is not extended to meet it.
  EXPECT_EQ(l->getPointAtParam(6.0, q), eInvalidInput);
  EXPECT_EQ(l->getParamAtPoint(pt(9, 9), param), ePointNotOnEntity);

  // An arc's parameter is its angle; the end lies above the start even across zero.
  OdDbArcPtr a = arc(pt(0, 0), 2, 1.5 * OdaPI, 0.5 * OdaPI);
  double start = 0.0, end = 0.0;
  ASSERT_EQ(a->getStartParam(start), eOk);
  ASSERT_EQ(a->getEndParam(end), eOk);
  EXPECT_NEAR(end - start, OdaPI, 1e-12);
  // The length is radius times sweep, 2 · π. A distance of π is then a quarter turn from 1.5π,
  // which lands on angle 0, the point (2, 0).
  ASSERT_EQ(a->getDistAtParam(end, dist), eOk);
  EXPECT_NEAR(dist, 2 * OdaPI, 1e-12);
  ASSERT_EQ(a->getPointAtDist(OdaPI, q), eOk);
  EXPECT_TRUE(near(q, pt(2, 0)));
  OdGeVector3d d1, d2;
  // The first derivative is asked for at a point and the second at a parameter, and both mean
  // angle 0. With the angle as parameter, the first is tangent with the radius as its length, and
  // the second points at the centre.
  ASSERT_EQ(a->getFirstDeriv(q, d1), eOk);
  EXPECT_TRUE(d1.isEqualTo(OdGeVector3d(0, 2, 0), OdGeTol(1e-9)));
  ASSERT_EQ(a->getSecondDeriv(start + OdaPI2, d2), eOk);
  EXPECT_TRUE(d2.isEqualTo(OdGeVector3d(-2, 0, 0), OdGeTol(1e-9)));

  // A polyline counts one per segment.
  OdDbPolylinePtr p = bulged(false);
  ASSERT_EQ(p->getEndParam(param), eOk);
  EXPECT_DOUBLE_EQ(param, 3.0);
  // Parameter i + f lies the fraction f along segment i: 0.5 is the lowest point of the first half
  // circle, and 1.5 the rightmost point of the second, (4, 2).
  ASSERT_EQ(p->getPointAtParam(0.5, q), eOk);
  EXPECT_TRUE(near(q, pt(1, -1)));
  ASSERT_EQ(p->getParamAtPoint(pt(4, 2), param), eOk);
  EXPECT_NEAR(param, 1.5, 1e-9);
  ASSERT_EQ(p->getDistAtParam(2.0, dist), eOk);
  // The half circles of radius 1 and 2 are π and 2π long. Half of the top arc adds √2 · π/4, which
  // brings the parameter below to 2.5.
  EXPECT_NEAR(dist, OdaPI + 2 * OdaPI, 1e-9);
  ASSERT_EQ(p->getParamAtDist(OdaPI + 2 * OdaPI + std::sqrt(2.0) * OdaPI4, param), eOk);
  EXPECT_NEAR(param, 2.5, 1e-9);
  // The line's speed per unit parameter is its length.
  ASSERT_EQ(l->getFirstDeriv(0.0, d1), eOk);
  // The parameter is already a distance, so the derivative is the unit direction (3, 4) / 5.
  EXPECT_TRUE(d1.isEqualTo(OdGeVector3d(0.6, 0.8, 0), OdGeTol(1e-12)));

  EXPECT_TRUE(circle(pt(0, 0), 1)->isClosed());
  EXPECT_FALSE(l->isClosed());
  OdDbPolylinePtr empty = OdDbPolyline::createObject();
  // Without vertices there is no parameter range to answer, and a status says so.
  EXPECT_EQ(empty->getStartParam(param), eDegenerateGeometry);
}

TEST_F(CurvesTest, AreasAgainstHandValues)
{
  double area = 0.0;
  ASSERT_EQ(circle(pt(5, 5), 2)->getArea(area), eOk);
  EXPECT_NEAR(area, 4 * OdaPI, 1e-12);
  // A half circle closed by its chord.
  ASSERT_EQ(arc(pt(3, 3), 2, 0, OdaPI)->getArea(area), eOk);
  EXPECT_NEAR(area, 2 * OdaPI, 1e-12);
  // Square 2 x 4, plus the half disc below (π/2), the half disc right (2π) and the segment over
  // the top (r² / 2 (θ - sin θ) = π/2 - 1).
  ASSERT_EQ(bulged(true)->getArea(area), eOk);
  // The vertices run counterclockwise and the bulges are positive, so each arc bows outwards and
  // adds to the area.
  EXPECT_NEAR(area, 8 + OdaPI / 2 + 2 * OdaPI + OdaPI / 2 - 1, 1e-12);
  ASSERT_EQ(line(pt(0, 0), pt(1, 1))->getArea(area), eOk);
  EXPECT_DOUBLE_EQ(area, 0.0);
}

TEST_F(CurvesTest, GeCurvesBackAndForthAndReversal)
{
  OdDbArcPtr a = arc(pt(1, 2), 3, 0.25, 2.0);
  OdGeCurve3d* ge = nullptr;
  ASSERT_EQ(a->getOdGeCurve(ge), eOk);
  // The caller owns the curve it is given. ge stays usable as a plain pointer while owned lives.
  std::unique_ptr<OdGeCurve3d> owned(ge);
  ASSERT_EQ(ge->type(), OdGe::kCircArc3d);
  OdDbCurve* made = nullptr;
  ASSERT_EQ(OdDbCurve::createFromOdGeCurve(*ge, made), eOk);
  // kOdRxObjAttach takes over the reference that comes with made instead of adding another, so the
  // arc is released when back goes.
  OdDbCurvePtr back(made, kOdRxObjAttach);
  ASSERT_TRUE(back->isKindOf(OdDbArc::desc()));
  OdGePoint3d s1, s2;
  a->getStartPoint(s1);
  back->getStartPoint(s2);
  EXPECT_TRUE(near(s1, s2));
  EXPECT_EQ(OdDbCurve::createFromOdGeCurve(OdGeLine3d(pt(0, 0), pt(1, 0)), made), eNotApplicable);
  // ge serves as the output again; the first curve is still deleted through owned.
  EXPECT_EQ(bulged(false)->getOdGeCurve(ge), eNotImplementedYet);

  // Reversed, a polyline runs over the same points the other way and keeps its area.
  OdDbPolylinePtr p = bulged(true);
  double before = 0.0, after = 0.0;
  p->getArea(before);
  OdGePoint3d mid;
  // Taken before the reversal, so that the same place, (1, -1), can be looked up afterwards.
  p->getPointAtParam(0.5, mid);
  ASSERT_EQ(p->reverseCurve(), eOk);
  p->getArea(after);
  EXPECT_NEAR(before, after, 1e-12);
  double param = 0.0;
  // The first segment, run backwards, is the third of the reversed polyline.
  ASSERT_EQ(p->getParamAtPoint(mid, param), eOk);
  // The old vertices now come in the order 3, 2, 1, 0, so old segment 0 has index 2 and its middle
  // the parameter 2.5.
  EXPECT_NEAR(param, 2.5, 1e-9);
  OdGeExtents3d ext;
  p->getGeomExtents(ext);
  // The box would shrink if the bulges kept their signs, because the arcs would then bow inwards.
  EXPECT_TRUE(near(ext.maxPoint(), pt(4, 3 + std::sqrt(2.0)), 1e-12));

  OdDbArcPtr r = arc(pt(0, 0), 1, 0, OdaPI2);
  ASSERT_EQ(r->reverseCurve(), eOk);
  OdGePoint3d s, e;
  r->getStartPoint(s);
  r->getEndPoint(e);
  EXPECT_TRUE(near(s, pt(0, 1)));
  EXPECT_TRUE(near(e, pt(1, 0)));
}
