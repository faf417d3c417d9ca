/*
 * Checks plane contours, closed chains of vertices whose bulges turn edges into arcs, and the
 * profiles that a union of them yields. Small builders make the shapes and unite runs the boolean,
 * so a test can compare areas, perimeters, containment and contour counts with values worked out
 * by hand. Signed area ties the parts together: outer contours count positive and holes negative,
 * so a profile's sum is its net area.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FacetModeler/FMProfile2DBool.h"
#include "OdaDefs.h"

using namespace FacetModeler;

namespace
{
Contour2D rect(double x0, double y0, double x1, double y1)
{
  return Contour2D(OdGeExtents2d(OdGePoint2d(x0, y0), OdGePoint2d(x1, y1)));
}

Contour2D polygon(std::initializer_list<OdGePoint2d> points)
{
  Contour2D c;
  for (const OdGePoint2d& p : points)
    c.appendVertex(p);
  c.setClosed(true);
  return c;
}

// The circle of radius 1 about (1, 0) as two half-circle bulges.
Contour2D circle()
{
  Contour2D c;
  // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. The second
  // vertex's bulge shapes the closing edge back to (0, 0), so half the circle depends on
  // setClosed.
  c.appendVertex(OdGePoint2d(0, 0), 1.0);
  c.appendVertex(OdGePoint2d(2, 0), 1.0);
  c.setClosed(true);
  return c;
}

Profile2D unite(const Contour2D& a, const Contour2D& b)
{
  Profile2D result;
  // EXPECT rather than ASSERT, because a fatal gtest assertion can't stand in a function that
  // returns a value. After a failure the caller still gets the result and its own checks run.
  EXPECT_EQ(Profile2DBool(FMGeGbl::gTol).evaluate(eUnion, a, b, result), erOk);
  return result;
}
} // namespace

TEST(FacetContour, AreaPerimeterAndExtentsWithBulges)
{
  const Contour2D square = rect(0, 0, 2, 3);
  EXPECT_EQ(square.numVerts(), 4u);
  EXPECT_DOUBLE_EQ(square.signedArea(), 6.0);
  EXPECT_DOUBLE_EQ(square.length(), 10.0);
  Contour2D reversed = square;
  reversed.reverse();
  EXPECT_DOUBLE_EQ(reversed.signedArea(), -6.0);

  const Contour2D c = circle();
  EXPECT_NEAR(c.signedArea(), OdaPI, 1e-12);
  EXPECT_NEAR(c.length(), Oda2PI, 1e-12);
  OdGeExtents2d box;
  ASSERT_EQ(c.getGeomExtens(box), erOk);
  // Both vertices lie at y = 0, so a height of 2 comes out only if the extents follow the arcs.
  EXPECT_NEAR(box.minPoint().y, -1.0, 1e-12);
  EXPECT_NEAR(box.maxPoint().y, 1.0, 1e-12);
  Contour2D back = c;
  back.reverse();
  EXPECT_NEAR(back.signedArea(), -OdaPI, 1e-12);

  Contour2D moved = square;
  moved.translate(OdGeVector2d(10, 0));
  OdGePoint2d p;
  moved.getPointAt(0, p);
  EXPECT_DOUBLE_EQ(p.x, 10.0);
  EXPECT_TRUE(Contour2D(OdGeExtents2d()).isEmpty());
  Contour2D bad;
  // The NaN point is refused and not stored, which is why index 0 is still invalid below.
  EXPECT_EQ(bad.appendVertex(OdGePoint2d(NAN, 0)), erWrongParameters);
  EXPECT_TRUE(bad.isEmpty());
  EXPECT_EQ(bad.getPointAt(0, p), erInvalidIndex);
}

TEST(FacetContour, ContainmentAndBorders)
{
  const Contour2D c = circle();
  struct Case
  {
    OdGePoint2d p;
    // Border points count as inside too, at the vertex (0, 0) as well as in mid-arc at (1, 1). The
    // point (0.05, 0) lies on the chord between the vertices, which is no border.
    bool inside, border;
  } cases[] = {
    {OdGePoint2d(1, 0.9), true, false},  {OdGePoint2d(1, -0.9), true, false},
    {OdGePoint2d(1, 1.1), false, false}, {OdGePoint2d(0.05, 0), true, false},
    {OdGePoint2d(0, 0), true, true},     {OdGePoint2d(1, 1), true, true},
    {OdGePoint2d(2.5, 0), false, false},
  };
  for (const Case& k : cases) {
    bool border = false;
    EXPECT_EQ(c.contains(k.p, &border), k.inside) << k.p.x << "," << k.p.y;
    EXPECT_EQ(border, k.border) << k.p.x << "," << k.p.y;
  }
  // A bulge bowing into a square takes a bite out of it.
  Contour2D bitten = rect(0, 0, 4, 4);
  // An arc rises |bulge| * chord / 2 from its chord, here 0.5 * 4 / 2 = 1. The bottom edge thus
  // reaches up to (2, 1), between the two points probed.
  bitten.setBulgeAt(0, -0.5);
  EXPECT_FALSE(bitten.contains(OdGePoint2d(2, 0.5)));
  EXPECT_TRUE(bitten.contains(OdGePoint2d(2, 1.5)));

  const Contour2D big = rect(0, 0, 10, 10);
  EXPECT_TRUE(rect(1, 1, 2, 2).isInsideContour(big));
  EXPECT_FALSE(rect(0, 1, 2, 2).isInsideContour(big, false)) << "touching the border";
  EXPECT_TRUE(rect(0, 1, 2, 2).isInsideContour(big, true));
  EXPECT_FALSE(rect(5, 5, 12, 6).isInsideContour(big, true));
  EXPECT_FALSE(big.isInsideContour(rect(1, 1, 2, 2), true));
}

TEST(FacetContour, IntersectionsAndNearestPoints)
{
  std::vector<Intersection> points;
  EXPECT_EQ(rect(0, 0, 2, 2).intersect(rect(1, 1, 3, 3), points), 2u);
  for (const Intersection& x : points)
    EXPECT_TRUE(x.point.isEqualTo(OdGePoint2d(2, 1)) || x.point.isEqualTo(OdGePoint2d(1, 2)));
  points.clear();
  EXPECT_EQ(rect(0, 0, 1, 1).intersect(rect(5, 5, 6, 6), points), 0u);
  // The sides x = 0.5 and x = 1.5 each cut the circle at y = +-sqrt(0.75).
  EXPECT_EQ(circle().intersect(rect(0.5, -2, 1.5, 2), points), 4u);

  points.clear();
  EXPECT_EQ(circle().intersectLine(OdGePoint2d(-5, 0.5), OdGeVector2d(1, 0), points), 2u);
  for (const Intersection& x : points)
    EXPECT_NEAR(std::fabs(x.point.x - 1.0), std::sqrt(0.75), 1e-12);

  double param = 0.0;
  OdGePoint2d nearest;
  ASSERT_EQ(rect(0, 0, 4, 2).nearestParam(OdGePoint2d(1, -3), param, &nearest), erOk);
  // A quarter of the way along the first edge, from (0, 0) to (4, 0).
  EXPECT_DOUBLE_EQ(param, 0.25);
  EXPECT_TRUE(nearest.isEqualTo(OdGePoint2d(1, 0)));
  EXPECT_EQ(Contour2D().nearestParam(OdGePoint2d(), param), erWrongParameters);
}

TEST(FacetProfile, UnionOfOverlappingContoursWithoutHoles)
{
  // Two rectangles overlapping in [2,4] x [1,2].
  const Profile2D u = unite(rect(0, 0, 4, 2), rect(2, 1, 6, 3));
  ASSERT_EQ(u.size(), 1u);
  EXPECT_NEAR(u.signedArea(), 8 + 8 - 2, 1e-12);
  // The border swallowed by the union is the overlap's own perimeter, 2 * (2 + 1) = 6.
  EXPECT_NEAR(u.perimeter(), 12 + 12 - 6, 1e-12);
  Contour2D single;
  ASSERT_EQ(u.getSingleContour(single), erOk);
  EXPECT_TRUE(single.isClosed());
  EXPECT_TRUE(single.isCCW());
  EXPECT_TRUE(single.contains(OdGePoint2d(5, 2.5)));
  EXPECT_FALSE(single.contains(OdGePoint2d(5, 0.5)));

  // A triangle over a square's top edge.
  const Profile2D roof =
    unite(rect(0, 0, 2, 2), polygon({OdGePoint2d(-1, 1), OdGePoint2d(3, 1), OdGePoint2d(1, 4)}));
  // At y = 2 the triangle still spans -1/3 to 7/3, so it covers the square's full width over the
  // whole band.
  ASSERT_EQ(roof.size(), 1u);
  // Square 4 plus triangle 6 less their common 2 x 1 band.
  EXPECT_NEAR(roof.signedArea(), 4 + 6 - 2, 1e-12);

  // Apart, the union keeps both and has no single contour.
  const Profile2D apart = unite(rect(0, 0, 1, 1), rect(5, 5, 7, 6));
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_NEAR(apart.signedArea(), 3.0, 1e-12);
  // Filled beforehand to show that a refusal leaves the caller's contour alone.
  Contour2D untouched = rect(9, 9, 10, 10);
  EXPECT_EQ(apart.getSingleContour(untouched), erWrongParameters);
  EXPECT_NEAR(untouched.area(), 1.0, 1e-12);

  // Arcs are flattened: two unit circles a radius apart, less their lens.
  Contour2D shifted = circle();
  shifted.translate(OdGeVector2d(1, 0));
  const Profile2D twoCircles = unite(circle(), shifted);
  ASSERT_EQ(twoCircles.size(), 1u);
  EXPECT_NEAR(twoCircles.signedArea(), 2 * OdaPI - (2 * OdaPI / 3 - std::sqrt(3.0) / 2), 1e-4);

  Profile2D result;
  // Both operands are valid here, so the error can come from the operation alone.
  EXPECT_EQ(Profile2DBool().evaluate(BooleanOperation(2), rect(0, 0, 1, 1), rect(0, 0, 1, 1), result),
            erNotImplemented);
  Contour2D open = rect(0, 0, 1, 1);
  open.setClosed(false);
  EXPECT_EQ(Profile2DBool().evaluate(eUnion, open, rect(0, 0, 1, 1), result), erWrongParameters);
}

TEST(FacetProfile, HolesAreNestedContours)
{
  // A U open at the top, closed by a bar: a 3 x 3 square with a 1 x 1 hole.
  const Contour2D u = polygon({OdGePoint2d(0, 0), OdGePoint2d(3, 0), OdGePoint2d(3, 3), OdGePoint2d(2, 3),
                               OdGePoint2d(2, 1), OdGePoint2d(1, 1), OdGePoint2d(1, 3), OdGePoint2d(0, 3)});
  const Profile2D ring = unite(u, rect(0, 2, 3, 3));
  // The outer square and the hole [1,2] x [1,2]. The hole's border adds to the perimeter, 12 + 4 =
  // 16, while its area is taken off, 9 - 1 = 8.
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_NEAR(ring.signedArea(), 8.0, 1e-12);
  EXPECT_NEAR(ring.perimeter(), 16.0, 1e-12);
  Profile2D outer, holes;
  ring.getWithoutHoles(outer);
  ring.getHoles(holes);
  ASSERT_EQ(outer.size(), 1u);
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_NEAR(outer.signedArea(), 9.0, 1e-12);
  EXPECT_NEAR(holes.signedArea(), -1.0, 1e-12);
  Contour2D single;
  EXPECT_EQ(outer.getSingleContour(single), erOk);
  EXPECT_NEAR(single.area(), 9.0, 1e-12);

  // A profile with a hole goes into a union whole: the hole stays where it is not covered.
  const Profile2D grown = [&] {
    Profile2D r;
    // The added unit square shares only the edge x = 3 with the ring: it melts into the outer
    // contour, adds 1 to the area and leaves the hole open.
    EXPECT_EQ(Profile2DBool().evaluate(eUnion, ring, Profile2D(rect(3, 0, 4, 1)), r), erOk);
    return r;
  }();
  EXPECT_NEAR(grown.signedArea(), 9.0, 1e-12);
  EXPECT_EQ(grown.size(), 2u);
}
