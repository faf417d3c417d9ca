/*
 * Tests angles between vectors, normalising, direction relations, perpendicular vectors,
 * tolerances and scale factors. The angle cases run as a parameterised suite over kAngleCases, and
 * the other tests use short local tables or single values. Calls without a tolerance argument
 * depend on the global OdGeContext::gTol, which ToleranceControlsEquality changes for one check
 * and then puts back.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Ge/GePoint3d.h"
#include "Ge/GeScale2d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector3d.h"
#include "OdaDefs.h"

namespace
{
struct AngleCase
{
  const char* name;
  OdGeVector3d from;
  OdGeVector3d to;
  // The counter-clockwise angle is taken looking against this vector; just the side it points to
  // matters, not its length or tilt.
  OdGeVector3d reference;
  // From 0 to π, the same in both directions.
  double unsignedAngle;
  // From 0 up to but not including 2π.
  double ccwAngle;
};

// Where from cross to points away from the reference, the full angle is 2π less the unsigned one:
// X to Y seen from -Z gives 2π - π/2 = 3π/2. The tiny angle rules out an arc cosine of the dot
// product, since the cosine of 1e-9 rounds to 1 and the angle would come out as 0.
const AngleCase kAngleCases[] = {
  {"same", {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.0, 0.0},
  {"quarter ccw", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, OdaPI2, OdaPI2},
  {"quarter seen from below", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, OdaPI2, 3 * OdaPI2},
  {"opposite", {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, OdaPI, OdaPI},
  {"quarter cw", {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, OdaPI2, 3 * OdaPI2},
  {"second quadrant", {1, 0, 0}, {-1, 1, 0}, {0, 0, 1}, 3 * OdaPI4, 3 * OdaPI4},
  {"third quadrant", {1, 0, 0}, {-1, -1, 0}, {0, 0, 1}, 3 * OdaPI4, 5 * OdaPI4},
  {"fourth quadrant", {1, 0, 0}, {1, -1, 0}, {0, 0, 1}, OdaPI4, 7 * OdaPI4},
  {"lengths do not matter", {2, 0, 0}, {0, 0, 5}, {0, 1, 0}, OdaPI2, 3 * OdaPI2},
  {"from Y about X", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, OdaPI2, OdaPI2},
  {"tilted reference", {1, 0, 0}, {0, 1, 0}, {0.3, -0.2, 1}, OdaPI2, OdaPI2},
  {"tiny angle keeps precision", {1, 0, 0}, {1, 1e-9, 0}, {0, 0, 1}, 1e-9, 1e-9},
  {"zero vector is no NaN", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.0, 0.0},
};

class AngleToTest : public ::testing::TestWithParam<AngleCase>
{};

TEST_P(AngleToTest, UnsignedAndCounterClockwise)
{
  const AngleCase& c = GetParam();
  EXPECT_NEAR(c.from.angleTo(c.to), c.unsignedAngle, 1e-15) << c.name;
  EXPECT_NEAR(c.to.angleTo(c.from), c.unsignedAngle, 1e-15) << c.name << " (symmetric)";
  const double ccw = c.from.angleTo(c.to, c.reference);
  EXPECT_NEAR(ccw, c.ccwAngle, 1e-15) << c.name;
  EXPECT_GE(ccw, 0.0);
  EXPECT_LT(ccw, Oda2PI);
}

INSTANTIATE_TEST_SUITE_P(Ge, AngleToTest, ::testing::ValuesIn(kAngleCases));

TEST(GeVector, AngleJustBelowFullTurnStaysInRange)
{
  // 2π − 1e-17 rounds to 2π in doubles; the half-open range must still hold.
  const double a = OdGeVector3d::kXAxis.angleTo(OdGeVector3d(1, -1e-17, 0), OdGeVector3d::kZAxis);
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, Oda2PI);
  const double b = OdGeVector3d::kXAxis.angleTo(OdGeVector3d(1, -1e-6, 0), OdGeVector3d::kZAxis);
  // An angle this far from the full turn is well representable, so keeping the range must not snap
  // it to 0.
  EXPECT_NEAR(b, Oda2PI - 1e-6, 1e-12);
}

TEST(GeVector, Angle2dCoversFullTurn)
{
  EXPECT_DOUBLE_EQ(OdGeVector2d(0, 1).angle(), OdaPI2);
  // Counted on from the X axis, so straight down is 3π/2 and not -π/2.
  EXPECT_DOUBLE_EQ(OdGeVector2d(0, -1).angle(), 3 * OdaPI2);
  EXPECT_DOUBLE_EQ(OdGeVector2d(-1, 0).angle(), OdaPI);
  // Crosses the X axis, from 7π/4 to π/4: the result must be the turn between them, not the
  // difference of the two numbers, 3π/2.
  EXPECT_NEAR(OdGeVector2d(1, -1).angleTo(OdGeVector2d(1, 1)), OdaPI2, 1e-15);
}

TEST(GeVector, NormalizeZeroReportsFailureNotNaN)
{
  OdGe::ErrorCondition status = OdGe::kOk;
  OdGeVector3d v(0, 0, 0);
  // With a status argument a zero vector is reported through it and left at zero, not divided by
  // its length.
  v.normalize(OdGeContext::gTol, status);
  EXPECT_EQ(status, OdGe::kDegenerateGeometry);
  EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
  EXPECT_TRUE(v.isZeroLength());

  // Below the vector tolerance counts as zero too.
  OdGeVector3d tiny(1e-11, 0, 0);
  tiny.normalize(OdGeContext::gTol, status);
  EXPECT_EQ(status, OdGe::kDegenerateGeometry);
  // Compared exactly: a vector too short to normalise must keep its value.
  EXPECT_EQ(tiny.x, 1e-11);

  OdGeVector2d v2;
  v2.normalize(OdGeContext::gTol, status);
  EXPECT_EQ(status, OdGe::kDegenerateGeometry);
  EXPECT_FALSE(std::isnan(v2.x));

  OdGeVector3d ok(3, 4, 12);
  ok.normalize(OdGeContext::gTol, status);
  // status still holds the failure from above, so this also shows that success writes to it. The
  // length is 13.
  EXPECT_EQ(status, OdGe::kOk);
  EXPECT_TRUE(ok.isUnitLength());
  EXPECT_TRUE(ok.isCodirectionalTo(OdGeVector3d(3, 4, 12)));
  EXPECT_TRUE(OdGeVector3d().normal().isZeroLength());
}

TEST(GeVector, DirectionRelations)
{
  struct Case
  {
    OdGeVector3d a, b;
    bool parallel, codirectional, perpendicular;
  };
  // The offsets 1e-6 and 1e-12 lie on either side of the default tolerance. A zero vector has no
  // direction, so all three relations are false for it.
  const Case cases[] = {
    {{1, 2, 3}, {2, 4, 6}, true, true, false},      {{1, 2, 3}, {-0.5, -1, -1.5}, true, false, false},
    {{1, 0, 0}, {0, 0, 7}, false, false, true},     {{1, 1, 0}, {1, 0, 5}, false, false, false},
    {{1, 0, 0}, {1, 1e-6, 0}, false, false, false}, {{1, 0, 0}, {1, 1e-12, 0}, true, true, false},
    {{0, 0, 0}, {1, 0, 0}, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel) << c.b.x << "," << c.b.y << "," << c.b.z;
    EXPECT_EQ(c.a.isCodirectionalTo(c.b), c.codirectional) << c.b.x << "," << c.b.y << "," << c.b.z;
    EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perpendicular) << c.b.x << "," << c.b.y << "," << c.b.z;
  }
}

TEST(GeVector, PerpVectorIsPerpendicularWithSameLength)
{
  const OdGeVector3d inputs[] = {{0, 0, 2}, {0, 0, -1}, {3, 0, 0}, {1, 1, 1}, {0.001, 0.01, 1}};
  for (const OdGeVector3d& v : inputs) {
    const OdGeVector3d p = v.perpVector();
    EXPECT_NEAR(p.dotProduct(v), 0.0, 1e-12);
    EXPECT_NEAR(p.length(), v.length(), 1e-12);
  }
  EXPECT_TRUE(OdGeVector3d(0, 0, 1).perpVector().isEqualTo(OdGeVector3d::kXAxis));
  // No direction is perpendicular to a zero vector in particular, so the result is zero too.
  EXPECT_TRUE(OdGeVector3d().perpVector().isZeroLength());
}

TEST(GeVector, ToleranceControlsEquality)
{
  const OdGePoint3d p(1, 2, 3);
  // These two checks pin the default point tolerance between 5e-11 and 5e-10.
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 2, 3 + 5e-11)));
  EXPECT_FALSE(p.isEqualTo(OdGePoint3d(1, 2, 3 + 5e-10)));
  EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1, 2, 3.001), OdGeTol(0.01)));
  EXPECT_DOUBLE_EQ(p.distanceTo(OdGePoint3d(4, 6, 3)), 5.0);

  // gTol is shared by the whole process, so it must be restored or later tests would compare
  // loosely.
  const OdGeTol saved = OdGeContext::gTol;
  OdGeContext::gTol = OdGeTol(1e-3, 1e-3);
  // The operators read gTol when called: a difference of 5e-4 is equal under 1e-3 and unequal once
  // the old value is back.
  EXPECT_TRUE(p == OdGePoint3d(1, 2, 3.0005));
  OdGeContext::gTol = saved;
  EXPECT_TRUE(p != OdGePoint3d(1, 2, 3.0005));
}

TEST(GeVector, ScaleProportional)
{
  EXPECT_TRUE(OdGeScale3d(2.0).isProportional());
  // The sign counts: equal magnitudes are not enough.
  EXPECT_FALSE(OdGeScale3d(2, 2, -2).isProportional());
  EXPECT_FALSE(OdGeScale3d(1, 1, 1.001).isProportional());
  EXPECT_TRUE(OdGeScale3d(1, 1, 1.001).isProportional(OdGeTol(0.01)));
  EXPECT_TRUE(OdGeScale2d(3, 3).isProportional());
  EXPECT_EQ(OdGeScale3d(1, 2, 3) * OdGeScale3d(2, 2, 2), OdGeScale3d(2, 4, 6));
}
} // namespace
