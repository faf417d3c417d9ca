/*
 * Pins down how axis-aligned boxes, oriented blocks and parameter intervals behave at their edges:
 * empty, invalid, NaN, touching and unbounded. The box tests first fix what valid means, and the
 * later ones on adding, transforming and intersecting rest on that state. Blocks add a second
 * mode, in which a rotated shape is kept instead of being replaced by its aligned box. Exact
 * comparison is used where the arithmetic is exact, and a tolerance where rotations bring in
 * roots.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeExtents2d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3dArray.h"
#include "OdaDefs.h"

namespace
{
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The corners may come in either order on each axis; the constructor sorts them.
OdGeExtents3d box(double x1, double y1, double z1, double x2, double y2, double z2)
{
  return OdGeExtents3d(OdGePoint3d(x1, y1, z1), OdGePoint3d(x2, y2, z2));
}

TEST(GeExtents, EmptyInvalidAndNaN)
{
  const OdGeExtents3d empty;
  EXPECT_FALSE(empty.isValidExtents());
  // Empty means min far above max. The first point added is then below the one and above the
  // other, so it becomes both corners without a special case.
  EXPECT_EQ(empty.minPoint(), OdGePoint3d(1e20, 1e20, 1e20));
  EXPECT_EQ(empty.maxPoint(), OdGePoint3d(-1e20, -1e20, -1e20));
  EXPECT_EQ(empty, OdGeExtents3d::kInvalid);
  EXPECT_FALSE(empty.contains(OdGePoint3d::kOrigin));

  // NaN compares false with everything, so asking only whether min is greater than max would let
  // this box through.
  EXPECT_FALSE(box(0, 0, kNaN, 1, 1, 1).isValidExtents());
  EXPECT_FALSE(box(0, 0, 0, 1, kNaN, 1).isValidExtents());
  EXPECT_FALSE(OdGeExtents2d(OdGePoint2d(kNaN, 0), OdGePoint2d(1, 1)).isValidExtents());

  // A point of zero size is a valid box.
  OdGeExtents3d single;
  single.addPoint(OdGePoint3d(1, 2, 3));
  EXPECT_TRUE(single.isValidExtents());
  EXPECT_EQ(single.minPoint(), single.maxPoint());

  // NaN points are not positions and leave the box as it was.
  single.addPoint(OdGePoint3d(kNaN, 0, 0));
  EXPECT_TRUE(single.isValidExtents());
  EXPECT_EQ(single, box(1, 2, 3, 1, 2, 3));
  OdGeExtents3d stillEmpty;
  stillEmpty.addPoint(OdGePoint3d(0, kNaN, 0));
  EXPECT_FALSE(stillEmpty.isValidExtents());
}

TEST(GeExtents, AddPointsAndExtents)
{
  OdGeExtents3d ext;
  OdGePoint3dArray points;
  points.append(OdGePoint3d(1, 5, -2));
  points.append(OdGePoint3d(-3, 2, 4));
  points.append(OdGePoint3d(0, 7, 0));
  ext.addPoints(points);
  EXPECT_EQ(ext, box(-3, 2, -2, 1, 7, 4));
  // The default tolerance lets a point 5e-11 past the face count as inside, but not one 1e-9 past
  // it.
  EXPECT_TRUE(ext.contains(OdGePoint3d(1 + 5e-11, 7, 4)));
  EXPECT_FALSE(ext.contains(OdGePoint3d(1 + 1e-9, 7, 4)));
  EXPECT_TRUE(ext.contains(OdGePoint3d(1.05, 7, 4), OdGeTol(0.1)));

  // Adding an invalid box changes nothing; adding to an empty one copies.
  OdGeExtents3d copy = ext;
  copy.addExt(OdGeExtents3d());
  EXPECT_EQ(copy, ext);
  OdGeExtents3d fromEmpty;
  fromEmpty.addExt(ext);
  EXPECT_EQ(fromEmpty, ext);
  // The sum of two separate boxes also covers the gap between them.
  fromEmpty.addExt(box(10, 10, 10, 11, 11, 11));
  EXPECT_EQ(fromEmpty, box(-3, 2, -2, 11, 11, 11));

  // set orders each axis.
  EXPECT_EQ(box(5, 0, 3, 1, 4, -1), box(1, 0, -1, 5, 4, 3));
  EXPECT_EQ(box(0, 0, 0, 2, 4, 6).center(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(box(0, 0, 0, 2, 4, 6).diagonal(), OdGeVector3d(2, 4, 6));

  OdGeExtents3d grown = box(0, 0, 0, 1, 1, 1);
  // The box is swept along the vector: a positive part moves max, a negative one moves min. So x
  // becomes 0 to 1 + 2 and y becomes 0 - 1 to 1.
  grown.expandBy(OdGeVector3d(2, -1, 0));
  EXPECT_EQ(grown, box(0, -1, 0, 3, 1, 1));
}

TEST(GeExtents, TransformByTakesAllEightCorners)
{
  OdGeExtents3d ext = box(0, 0, 0, 1, 1, 1);
  ext.transformBy(OdGeMatrix3d::rotation(OdaPI4, OdGeVector3d::kZAxis));
  const double h = std::sqrt(0.5);
  // The corners (1, 0), (0, 1) and (1, 1) turn to (h, h), (-h, h) and (0, 2h). Turning only min
  // and max would give a box with no width in x.
  EXPECT_TRUE(ext.isEqualTo(box(-h, 0, 0, h, 2 * h, 1), OdGeTol(1e-12)));

  // A mirror turns min and max around; the box must come out ordered.
  OdGeExtents3d mirrored = box(1, 2, 3, 4, 5, 6);
  mirrored.transformBy(OdGeMatrix3d::mirroring(OdGePoint3d::kOrigin));
  EXPECT_EQ(mirrored, box(-4, -5, -6, -1, -2, -3));

  OdGeExtents3d empty;
  // Scaling the empty box's corners by -1 would swap the huge bounds and turn it into a valid box
  // covering nearly everything, so an empty box must stay empty.
  empty.transformBy(OdGeMatrix3d::scaling(-1.0));
  EXPECT_FALSE(empty.isValidExtents());

  OdGeExtents2d ext2(OdGePoint2d(0, 0), OdGePoint2d(2, 1));
  ext2.transformBy(OdGeMatrix2d::rotation(OdaPI2));
  // A quarter turn takes (2, 1) to (-1, 2).
  EXPECT_TRUE(ext2.isEqualTo(OdGeExtents2d(OdGePoint2d(-1, 0), OdGePoint2d(0, 2)), OdGeTol(1e-12)));
}

struct IntersectCase
{
  const char* name;
  OdGeExtents3d a;
  OdGeExtents3d b;
  // Tells how the operand b lies relative to a: OpIn when b is inside a, OpOut when b holds a.
  OdGeExtents3d::IntersectionStatus status;
  OdGeExtents3d common; // checked when valid
};

TEST(GeExtents, IntersectWithStatuses)
{
  const OdGeExtents3d unit = box(0, 0, 0, 1, 1, 1);
  // Two cases settle a choice: equal boxes report the operand as inside, and boxes sharing only a
  // face count as overlapping, with a common box of zero thickness.
  const IntersectCase cases[] = {
    {"disjoint in z only", unit, box(0, 0, 2, 1, 1, 3), OdGeExtents3d::kIntersectNot, {}},
    {"operand inside", unit, box(0.2, 0.2, 0.2, 0.5, 0.5, 0.5), OdGeExtents3d::kIntersectOpIn,
     box(0.2, 0.2, 0.2, 0.5, 0.5, 0.5)},
    {"this inside operand", unit, box(-1, -1, -1, 2, 2, 2), OdGeExtents3d::kIntersectOpOut, unit},
    {"equal boxes", unit, unit, OdGeExtents3d::kIntersectOpIn, unit},
    {"overlap", unit, box(0.5, -1, 0.5, 2, 0.5, 0.75), OdGeExtents3d::kIntersectOk,
     box(0.5, 0, 0.5, 1, 0.5, 0.75)},
    {"touching face", unit, box(1, 0, 0, 2, 1, 1), OdGeExtents3d::kIntersectOk, box(1, 0, 0, 1, 1, 1)},
    {"invalid operand", unit, OdGeExtents3d(), OdGeExtents3d::kIntersectUnknown, {}},
    {"invalid this", OdGeExtents3d(), unit, OdGeExtents3d::kIntersectUnknown, {}},
  };
  for (const IntersectCase& c : cases) {
    // Fresh for each case, so a box left by an earlier case can't be taken for this one's answer.
    OdGeExtents3d result;
    EXPECT_EQ(c.a.intersectWith(c.b, &result), c.status) << c.name;
    // The result pointer is optional and must not affect the status.
    EXPECT_EQ(c.a.intersectWith(c.b), c.status) << c.name << " without a result";
    if (c.common.isValidExtents()) {
      EXPECT_EQ(result, c.common) << c.name;
    } else {
      EXPECT_FALSE(result.isValidExtents()) << c.name;
    }
    // Callers test "above 1" for any overlap or containment.
    EXPECT_EQ(c.status > 1, !c.a.isDisjoint(c.b, OdGeTol(0.0, 0.0))) << c.name;
  }

  const OdGeExtents2d a2(OdGePoint2d(0, 0), OdGePoint2d(2, 2));
  OdGeExtents2d r2;
  EXPECT_EQ(a2.intersectWith(OdGeExtents2d(OdGePoint2d(1, 1), OdGePoint2d(3, 3)), &r2),
            OdGeExtents2d::kIntersectOk);
  EXPECT_EQ(r2, OdGeExtents2d(OdGePoint2d(1, 1), OdGePoint2d(2, 2)));
  EXPECT_EQ(a2.intersectWith(OdGeExtents2d(OdGePoint2d(3, 0), OdGePoint2d(4, 1))),
            OdGeExtents2d::kIntersectNot);
}

TEST(GeExtents, TwoDimensionalForms)
{
  const OdGeExtents3d ext = box(1, 2, 3, 4, 5, 6);
  const OdGeExtents2d flat = ext.convert2d();
  EXPECT_EQ(flat, OdGeExtents2d(OdGePoint2d(1, 2), OdGePoint2d(4, 5)));
  OdGeExtents3d back;
  // A flat box has no height to give back, so z becomes 0 to 0 rather than the 3 to 6 it came
  // from.
  back.setFrom2d(flat);
  EXPECT_EQ(back, box(1, 2, 0, 4, 5, 0));
  // The numbers are two corners, (4, 5) and (1, 2), again in either order.
  back.setFrom2d(4, 5, 1, 2);
  EXPECT_EQ(back, box(1, 2, 0, 4, 5, 0));

  EXPECT_FALSE(OdGeExtents3d().convert2d().isValidExtents());
  // Invalid in Z alone is still an invalid box, not a valid flat one.
  OdGeExtents3d badZ = box(0, 0, 0, 1, 1, 1);
  // An empty flat box overwrites the valid one; the old bounds don't survive.
  badZ.setFrom2d(OdGeExtents2d());
  EXPECT_FALSE(badZ.isValidExtents());
}

TEST(GeBoundBlock, BoxAndParallelepiped)
{
  OdGeBoundBlock3d block(OdGePoint3d(1, 1, 1), OdGePoint3d(0, 0, 0));
  EXPECT_TRUE(block.isBox());
  EXPECT_EQ(block.minPoint(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(block.maxPoint(), OdGePoint3d(1, 1, 1));
  block.extend(OdGePoint3d(2, -1, 0.5));
  // Only the sides the point passes move: y down to -1 and x up to 2. Its z of 0.5 is already
  // inside.
  EXPECT_EQ(block.minPoint(), OdGePoint3d(0, -1, 0));
  EXPECT_EQ(block.maxPoint(), OdGePoint3d(2, 1, 1));
  // The amount goes on each side, so every edge grows by twice 0.5.
  block.swell(0.5);
  EXPECT_EQ(block.minPoint(), OdGePoint3d(-0.5, -1.5, -0.5));
  EXPECT_EQ(block.maxPoint(), OdGePoint3d(2.5, 1.5, 1.5));

  // A box stays axis-aligned under rotation and grows to hold the turned corners.
  OdGeBoundBlock3d turnedBox(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  turnedBox.transformBy(OdGeMatrix3d::rotation(OdaPI4, OdGeVector3d::kZAxis));
  EXPECT_TRUE(turnedBox.isBox());
  // The aligned box around the turned cube spans about -0.707 to 0.707 in x and 0 to 1.414 in y,
  // so it holds this point although the cube itself doesn't.
  EXPECT_TRUE(turnedBox.contains(OdGePoint3d(0.7, 0.05, 0.5)));

  // Without the alignment the rotated cube keeps its shape: that point is outside it.
  OdGeBoundBlock3d turned(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  // Must come before the rotation: in box mode transformBy would replace the shape with its
  // aligned box and the turned sides would be lost.
  turned.setToBox(false);
  turned.transformBy(OdGeMatrix3d::rotation(OdaPI4, OdGeVector3d::kZAxis));
  EXPECT_FALSE(turned.isBox());
  EXPECT_FALSE(turned.contains(OdGePoint3d(0.7, 0.05, 0.5)));
  EXPECT_TRUE(turned.contains(OdGePoint3d(0, 0.7, 0.5)));
  EXPECT_TRUE(turned.contains(OdGePoint3d(0, 0, 0)));
  const double h = std::sqrt(0.5);
  // The corners reported are those of the enclosing aligned box, not the block's base corner,
  // which stays at the origin.
  EXPECT_TRUE(turned.minPoint().isEqualTo(OdGePoint3d(-h, 0, 0), OdGeTol(1e-12)));
  // Going back to box mode takes the enclosing box as the new shape, so the point refused above is
  // now inside.
  turned.setToBox(true);
  EXPECT_TRUE(turned.isBox());
  EXPECT_TRUE(turned.contains(OdGePoint3d(0.7, 0.05, 0.5)));
}

TEST(GeBoundBlock, DisjointUsesTheRealShape)
{
  const OdGeBoundBlock3d unit(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  const double c = std::sqrt(0.5);
  const OdGeVector3d s1(c, c, 0), s2(-c, c, 0), s3(0, 0, 1);
  // A diamond whose axis-aligned box overlaps the unit cube's corner, while the diamond does not.
  auto diamondAt = [&](double centre) {
    // The base corner is the centre less half of both sides. As s1 + s2 = (0, 2c, 0), it lies c
    // below the centre.
    return OdGeBoundBlock3d(OdGePoint3d(centre, centre, 0) - (s1 + s2) * 0.5, s1, s2, s3);
  };
  // Along the diagonal the cube ends at sqrt(2) = 1.414. The diamond starts 0.5 before its centre:
  // at 1.6 * 1.414 - 0.5 = 1.763, a gap, and for 1.3 at 1.338, an overlap. The aligned box for 1.6
  // starts at 0.893 and would wrongly meet the cube.
  EXPECT_TRUE(unit.isDisjoint(diamondAt(1.6)));
  // The separating direction belongs to the diamond, so it has to be found whichever block is
  // asked.
  EXPECT_TRUE(diamondAt(1.6).isDisjoint(unit));
  EXPECT_FALSE(unit.isDisjoint(diamondAt(1.3)));
  EXPECT_FALSE(unit.isDisjoint(OdGeBoundBlock3d(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 1, 1))));
  EXPECT_TRUE(unit.isDisjoint(OdGeBoundBlock3d(OdGePoint3d(1.1, 0, 0), OdGePoint3d(2, 1, 1))));
}

TEST(GeInterval, BoundsContainmentAndIntersection)
{
  const OdGeInterval i(3.0, 1.0);
  EXPECT_TRUE(i.isBounded());
  EXPECT_DOUBLE_EQ(i.lowerBound(), 1.0);
  EXPECT_DOUBLE_EQ(i.upperBound(), 3.0);
  EXPECT_DOUBLE_EQ(i.length(), 2.0);
  EXPECT_DOUBLE_EQ(i.tolerance(), 1e-12);
  EXPECT_TRUE(i.contains(3.0 + 5e-13));
  EXPECT_FALSE(i.contains(3.0 + 1e-11));
  EXPECT_TRUE(i.contains(OdGeInterval(1.5, 2.5)));
  // With a bool first, true gives a lower bound and false an upper one; the other side is open.
  // This interval runs from 1.5 upwards without end and can't fit in 1 to 3.
  EXPECT_FALSE(i.contains(OdGeInterval(true, 1.5)));

  const OdGeInterval open;
  EXPECT_TRUE(open.isUnBounded());
  // An unbounded interval has no length; -1 marks that, as a real length can't be negative.
  EXPECT_DOUBLE_EQ(open.length(), -1.0);
  EXPECT_TRUE(open.contains(-1e300));
  const OdGeInterval above(true, 2.0);
  EXPECT_TRUE(above.isBoundedBelow());
  EXPECT_FALSE(above.isBoundedAbove());
  EXPECT_TRUE(above.contains(1e300));
  EXPECT_FALSE(above.contains(1.0));

  struct Case
  {
    OdGeInterval a, b;
    bool meets;
    OdGeInterval common;
  };
  // Closed ends that only touch still meet, in the single value 2. An open side takes the other
  // interval's bound, and two open sides stay open.
  const Case cases[] = {
    {OdGeInterval(0.0, 2.0), OdGeInterval(1.0, 3.0), true, OdGeInterval(1.0, 2.0)},
    {OdGeInterval(0.0, 2.0), OdGeInterval(2.0, 3.0), true, OdGeInterval(2.0, 2.0)},
    {OdGeInterval(0.0, 2.0), OdGeInterval(2.5, 3.0), false, OdGeInterval()},
    {OdGeInterval(0.0, 2.0), OdGeInterval(true, 1.0), true, OdGeInterval(1.0, 2.0)},
    {OdGeInterval(false, 1.0), OdGeInterval(true, 0.5), true, OdGeInterval(0.5, 1.0)},
    {OdGeInterval(), OdGeInterval(false, 4.0), true, OdGeInterval(false, 4.0)},
  };
  for (const Case& c : cases) {
    OdGeInterval result;
    EXPECT_EQ(c.a.intersectWith(c.b, result), c.meets) << c.a.lowerBound() << " " << c.b.lowerBound();
    EXPECT_EQ(c.a.isDisjoint(c.b), !c.meets);
    // The result has a meaning only when the intervals meet, so it isn't looked at otherwise.
    if (c.meets) {
      EXPECT_TRUE(result == c.common) << result.lowerBound() << " " << result.upperBound();
    }
  }
  // A width of 1e-13 is below the interval's tolerance of 1e-12.
  EXPECT_TRUE(OdGeInterval(2.0, 2.0 + 1e-13).isSingleton());
}
} // namespace
