/*
 * Tests the 3D and 2D matrices and the plane class by applying them to points and vectors whose
 * images are worked out by hand. Rotations and plane frames run as parameterised suites, one test
 * per row of kRotations and kPlanes; the other tests walk local tables or check single values.
 * Inexact coordinates go through near(), whole matrices mostly through isEqualTo with kTight. Bad
 * input, such as a zero axis or a flat matrix, must throw OdError, and several tests then check
 * that the object kept its old value.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"
#include "OdaDefs.h"

namespace
{
// The first number bounds the translation part of a matrix and the second the rest;
// InverseTimesMatrixIsIdentity loosens just the first.
const OdGeTol kTight(1e-12, 1e-12);

::testing::AssertionResult near(const OdGePoint3d& actual, const OdGePoint3d& expected, double tol = 1e-12)
{
  if (actual.isEqualTo(expected, OdGeTol(tol)))
    return ::testing::AssertionSuccess();
  // The coordinates are streamed by hand so that a failed check shows both points and not just
  // "false".
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult near(const OdGeVector3d& actual, const OdGeVector3d& expected, double tol = 1e-12)
{
  // Adding both vectors to the origin lets the point version do the comparison and write the
  // message.
  return near(OdGePoint3d::kOrigin + actual, OdGePoint3d::kOrigin + expected, tol);
}

struct RotationCase
{
  const char* name;
  double angle;
  // Need not be a unit vector: the row with (0, 0, 7) expects the same result as (0, 0, 1).
  OdGeVector3d axis;
  OdGePoint3d center;
  OdGePoint3d in;
  OdGePoint3d out;
};

// Positive angles turn counter-clockwise seen from the tip of the axis. Off centre, (2, 1, 5) less
// the centre (1, 1, 0) is (1, 0, 5), which a quarter turn takes to (0, 1, 5); adding the centre
// back gives (1, 2, 5). A third turn about the diagonal cycles the axes, so X lands on Y.
const RotationCase kRotations[] = {
  {"quarter about Z", OdaPI2, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  {"quarter about Z off centre", OdaPI2, {0, 0, 1}, {1, 1, 0}, {2, 1, 5}, {1, 2, 5}},
  {"negative angle", -OdaPI2, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
  {"axis length ignored", OdaPI2, {0, 0, 7}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  {"half turn about X", OdaPI, {1, 0, 0}, {0, 0, 0}, {0, 1, 2}, {0, -1, -2}},
  {"third turn about the diagonal", 2 * OdaPI / 3, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  {"quarter about Y", OdaPI2, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
};

class RotationTest : public ::testing::TestWithParam<RotationCase>
{};

TEST_P(RotationTest, MovesPointsAndVectors)
{
  const RotationCase& c = GetParam();
  const OdGeMatrix3d m = OdGeMatrix3d::rotation(c.angle, c.axis, c.center);
  EXPECT_TRUE(near(m * c.in, c.out)) << c.name;

  // rotateBy works on the object itself, so it gets a copy; it must agree with the matrix built
  // from the same arguments.
  OdGePoint3d p = c.in;
  EXPECT_TRUE(near(p.rotateBy(c.angle, c.axis, c.center), c.out)) << c.name;

  // Vectors ignore the centre: only the direction turns.
  const OdGeVector3d v = c.in - c.center;
  EXPECT_TRUE(near(m * v, OdGeVector3d(c.out - c.center))) << c.name;
  OdGeVector3d w = v;
  EXPECT_TRUE(near(w.rotateBy(c.angle, c.axis), OdGeVector3d(c.out - c.center))) << c.name;

  // A mirror passes isUniScaledOrtho too, so it is the determinant of +1 that shows a proper
  // rotation.
  EXPECT_NEAR(m.det(), 1.0, 1e-12) << c.name;
  EXPECT_TRUE(m.isUniScaledOrtho()) << c.name;
  EXPECT_TRUE((m.inverse() * m).isEqualTo(OdGeMatrix3d::kIdentity, kTight)) << c.name;
}

// Test names carry the row's index by default, which is why each check streams the row's name.
INSTANTIATE_TEST_SUITE_P(Ge, RotationTest, ::testing::ValuesIn(kRotations));

TEST(GeMatrix, ZeroAxisIsRejected)
{
  EXPECT_THROW(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kIdentity), OdError);
  OdGeVector3d v(1, 0, 0);
  EXPECT_THROW(v.rotateBy(1.0, OdGeVector3d()), OdError);
  // The throw must come before the vector is written to.
  EXPECT_EQ(v, OdGeVector3d(1, 0, 0));
}

TEST(GeMatrix, Mirroring)
{
  struct Case
  {
    const char* name;
    OdGeMatrix3d m;
    OdGePoint3d in, out;
    OdGeVector3d vin, vout;
    // -1 for a plane or a point, which flip one or three axes; +1 for a line, since mirroring in a
    // line is a half turn about it.
    double det;
  };
  // Points and vectors differ where the mirror misses the origin. In the plane z=1 the point's z
  // goes from 3 to 2 * 1 - 3 = -1, while a vector has no position and its z just changes sign to
  // -3. The normals and the line's direction are not unit length on purpose.
  const Case cases[] = {
    {"plane z=1",
     OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d(0, 0, 2))),
     {1, 2, 3},
     {1, 2, -1},
     {1, 2, 3},
     {1, 2, -3},
     -1.0},
    {"plane x=y",
     OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d(1, -1, 0))),
     {3, 1, 4},
     {1, 3, 4},
     {3, 1, 4},
     {1, 3, 4},
     -1.0},
    {"point",
     OdGeMatrix3d::mirroring(OdGePoint3d(1, 1, 1)),
     {1, 2, 3},
     {1, 0, -1},
     {1, 2, 3},
     {-1, -2, -3},
     -1.0},
    {"line along X through (0,1,0)",
     OdGeMatrix3d::mirroring(OdGePoint3d(5, 1, 0), OdGeVector3d(3, 0, 0)),
     {1, 2, 3},
     {1, 0, -3},
     {1, 2, 3},
     {1, -2, -3},
     1.0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(near(c.m * c.in, c.out)) << c.name;
    EXPECT_TRUE(near(c.m * c.vin, c.vout)) << c.name;
    EXPECT_NEAR(c.m.det(), c.det, 1e-12) << c.name;
    EXPECT_TRUE((c.m * c.m).isEqualTo(OdGeMatrix3d::kIdentity, kTight)) << c.name << ": an involution";
    EXPECT_TRUE((c.m.inverse() * c.m).isEqualTo(OdGeMatrix3d::kIdentity, kTight)) << c.name;
  }

  OdGePoint3d p(1, 2, 3);
  EXPECT_TRUE(near(p.mirror(OdGePlane::kXYPlane), OdGePoint3d(1, 2, -3)));
  OdGeVector3d v(1, 2, 3);
  // For a vector the argument is the normal of the mirror plane, and its length of 5 must not
  // scale the result.
  EXPECT_TRUE(near(v.mirror(OdGeVector3d(0, 0, 5)), OdGeVector3d(1, 2, -3)));
  // A line without a direction defines no mirror.
  EXPECT_THROW(OdGeMatrix3d::mirroring(OdGePoint3d::kOrigin, OdGeVector3d()), OdError);
}

TEST(GeMatrix, InverseTimesMatrixIsIdentity)
{
  // A default matrix is the identity. The entries set in row 3 make it projective, so an inverse
  // that took the last row to be 0, 0, 0, 1 would fail here.
  OdGeMatrix3d projective;
  projective.entry[3][0] = 0.1;
  projective.entry[3][2] = -0.05;
  projective.entry[0][1] = 2.0;
  struct Case
  {
    OdGeMatrix3d m;
    double translationTol; // cancellation in the translation grows with its size
  };
  // The third row needs its wide tolerance: the inverse scales by 1e3 and translates by about
  // -1e12, where neighbouring doubles lie about 1.2e-4 apart, and the product subtracts two such
  // numbers. The axes given to setCoordSystem are not perpendicular, so a transpose could not pass
  // for the inverse.
  const Case cases[] = {
    {OdGeMatrix3d::translation(OdGeVector3d(1, -2, 3)) * OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 2, 3)) *
       OdGeMatrix3d::scaling(2.5, OdGePoint3d(4, 5, 6)),
     1e-12},
    {OdGeMatrix3d::scaling(OdGeScale3d(1, -3, 0.5), OdGePoint3d(1, 1, 1)), 1e-12},
    {OdGeMatrix3d::translation(OdGeVector3d(1e9, 1e9, 0)) * OdGeMatrix3d::scaling(1e-3), 1e-3},
    {OdGeMatrix3d().setCoordSystem(OdGePoint3d(1, 2, 3), OdGeVector3d(1, 1, 0), OdGeVector3d(0, 1, 1),
                                   OdGeVector3d(1, 0, 1)),
     1e-12},
    {projective, 1e-12},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.m.isSingular());
    const OdGeMatrix3d inv = c.m.inverse();
    const OdGeTol tol(c.translationTol, 1e-12);
    EXPECT_TRUE((inv * c.m).isEqualTo(OdGeMatrix3d::kIdentity, tol));
    EXPECT_TRUE((c.m * inv).isEqualTo(OdGeMatrix3d::kIdentity, tol));
    OdGeMatrix3d copy = c.m;
    // The version that inverts in place must give the same matrix as the one that returns a new
    // one.
    EXPECT_TRUE(copy.invert().isEqualTo(inv, kTight));
  }
}

TEST(GeMatrix, SingularMatrixFailsWithoutChange)
{
  const OdGeMatrix3d flat = OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 0));
  // The second axis is twice the first, so the columns are dependent although none of them is
  // zero.
  OdGeMatrix3d collapsed;
  collapsed.setCoordSystem(OdGePoint3d(1, 2, 3), OdGeVector3d(1, 2, 3), OdGeVector3d(2, 4, 6),
                           OdGeVector3d::kZAxis);
  for (const OdGeMatrix3d& m : {flat, collapsed, OdGeMatrix3d::scaling(0.0)}) {
    EXPECT_TRUE(m.isSingular());
    // A recognisable value that the failing call must leave alone.
    OdGeMatrix3d result = OdGeMatrix3d::translation(OdGeVector3d(7, 7, 7));
    EXPECT_FALSE(m.inverse(result, 1e-10));
    EXPECT_EQ(result, OdGeMatrix3d::translation(OdGeVector3d(7, 7, 7)));
    OdGeMatrix3d copy = m;
    try {
      // Caught by hand and not with EXPECT_THROW, because the error code is checked as well.
      copy.invert();
      ADD_FAILURE() << "no error for a singular matrix";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eInvalidInput);
    }
    EXPECT_EQ(copy, m);
    EXPECT_THROW(m.inverse(), OdError);
  }
  // A tiny but regular scale is no singularity.
  EXPECT_FALSE(OdGeMatrix3d::scaling(1e-8).isSingular());
}

TEST(GeMatrix, DeterminantsAndOrthogonality)
{
  EXPECT_DOUBLE_EQ(OdGeMatrix3d::scaling(2.0).det(), 8.0);
  EXPECT_DOUBLE_EQ(OdGeMatrix3d::scaling(OdGeScale3d(1, 2, 3)).det(), 6.0);
  EXPECT_TRUE(
    (OdGeMatrix3d::rotation(0.3, OdGeVector3d::kXAxis) * OdGeMatrix3d::scaling(3.0)).isUniScaledOrtho());
  EXPECT_TRUE(OdGeMatrix3d::mirroring(OdGePlane::kYZPlane).isUniScaledOrtho());
  EXPECT_FALSE(OdGeMatrix3d::scaling(OdGeScale3d(1, 2, 1)).isUniScaledOrtho());
  // The columns are equally long and their dot products are zero, yet a scale of zero must not
  // count as orthogonal.
  EXPECT_FALSE(OdGeMatrix3d::scaling(0.0).isUniScaledOrtho());
  OdGeMatrix3d skew;
  // The Y column becomes (0.1, 1, 0), no longer perpendicular to the X column.
  skew.entry[0][1] = 0.1;
  EXPECT_FALSE(skew.isUniScaledOrtho());
  // The largest of the axis lengths 1, 4 and 2, with the sign dropped.
  EXPECT_DOUBLE_EQ(OdGeMatrix3d::scaling(OdGeScale3d(1, -4, 2)).scale(), 4.0);
}

TEST(GeMatrix, ProductsApplyRightOperandFirst)
{
  const OdGeMatrix3d t = OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0));
  const OdGeMatrix3d r = OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis);
  // The rotation takes (1, 0, 0) to (0, 1, 0), then the translation adds 10 in x. In the other
  // order the point moves to (11, 0, 0) first and turns to (0, 11, 0).
  EXPECT_TRUE(near((t * r) * OdGePoint3d(1, 0, 0), OdGePoint3d(10, 1, 0)));
  EXPECT_TRUE(near((r * t) * OdGePoint3d(1, 0, 0), OdGePoint3d(0, 11, 0)));
  OdGeMatrix3d pre = r;
  pre.preMultBy(t);
  EXPECT_EQ(pre, t * r);
  OdGeMatrix3d post = r;
  post.postMultBy(t);
  EXPECT_EQ(post, r * t);
  EXPECT_EQ((t * r).transpose().transpose(), t * r);
  // The translation sits in column 3, so transposing moves it to row 3.
  EXPECT_DOUBLE_EQ(t.transpose().entry[3][0], 10.0);
  EXPECT_DOUBLE_EQ(t(0, 3), 10.0);
}

TEST(GeMatrix, CoordinateSystemRoundTrip)
{
  const OdGePoint3d o(1, 2, 3);
  const OdGeVector3d x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
  OdGeMatrix3d m;
  m.setCoordSystem(o, x, y, z);
  OdGePoint3d o2;
  OdGeVector3d x2, y2, z2;
  m.getCoordSystem(o2, x2, y2, z2);
  EXPECT_EQ(o2, o);
  EXPECT_EQ(x2, x);
  EXPECT_EQ(y2, y);
  EXPECT_EQ(z2, z);
  EXPECT_EQ(m.getCsOrigin(), o);
  EXPECT_EQ(m.getCsZAxis(), z);
  // The axes are the matrix's columns, so (1, 0, 0) maps to o + x = (1, 3, 3).
  EXPECT_TRUE(near(m * OdGePoint3d(1, 0, 0), OdGePoint3d(1, 3, 3)));
}

struct PlaneCase
{
  const char* name;
  OdGeVector3d normal;
  OdGeVector3d expectedX; // zero: not checked
};

// The expected X axes follow the arbitrary axis rule of DXF: Y cross normal if both x and y of the
// unit normal are below 1/64 = 0.015625, else Z cross normal. For -Z that gives (-1, 0, 0). The
// rows with 0.01 and 0.02 lie on either side of that limit.
const PlaneCase kPlanes[] = {
  {"world Z", {0, 0, 1}, {1, 0, 0}},
  {"negative Z", {0, 0, -1}, {-1, 0, 0}},
  {"X", {1, 0, 0}, {0, 1, 0}},
  {"Y", {0, 1, 0}, {-1, 0, 0}},
  {"inside the 1/64 region", {0.01, 0.001, 1}, {}},
  {"just outside the 1/64 region", {0.02, 0, 1}, {}},
  {"diagonal, not unit", {2, 2, 2}, {}},
};

class PlaneMatrixTest : public ::testing::TestWithParam<PlaneCase>
{};

TEST_P(PlaneMatrixTest, WorldToPlaneAndBack)
{
  const PlaneCase& c = GetParam();
  // The matrices are given the raw normal, which may have any length, but their Z axis must be the
  // unit one.
  const OdGeVector3d n = c.normal.normal();
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(c.normal);
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(c.normal);

  EXPECT_TRUE((toWorld * toPlane).isEqualTo(OdGeMatrix3d::kIdentity, kTight)) << c.name;
  EXPECT_TRUE((toPlane * toWorld).isEqualTo(OdGeMatrix3d::kIdentity, kTight)) << c.name;
  EXPECT_TRUE(toWorld.isUniScaledOrtho(kTight)) << c.name;
  EXPECT_NEAR(toWorld.det(), 1.0, 1e-12) << c.name;
  EXPECT_TRUE(near(toWorld.getCsZAxis(), n)) << c.name;
  EXPECT_TRUE(near(OdGeVector3d(OdGeVector3d::kZAxis).transformBy(toWorld), n)) << c.name;
  if (!c.expectedX.isZeroLength()) {
    EXPECT_TRUE(near(toWorld.getCsXAxis(), c.expectedX)) << c.name;
  }
  // The plane from the same normal has the same axes.
  const OdGePoint3d origin(1, -2, 3);
  const OdGePlane plane(origin, c.normal);
  OdGePoint3d o;
  OdGeVector3d px, py;
  plane.getCoordSystem(o, px, py);
  EXPECT_TRUE(near(px, toWorld.getCsXAxis())) << c.name;
  EXPECT_TRUE(near(py, toWorld.getCsYAxis())) << c.name;

  // Plane form: a point off the plane lands at its signed distance on the plane's Z.
  const OdGeMatrix3d worldToPlane = OdGeMatrix3d::worldToPlane(plane);
  // Built from the plane's own axes, so its plane coordinates are known beforehand: 2, -3 and a
  // height of 0.5.
  const OdGePoint3d p = origin + px * 2.0 + py * -3.0 + n * 0.5;
  EXPECT_TRUE(near(worldToPlane * p, OdGePoint3d(2, -3, 0.5))) << c.name;
  EXPECT_NEAR(plane.signedDistanceTo(p), 0.5, 1e-12) << c.name;
  EXPECT_TRUE(near(OdGeMatrix3d::planeToWorld(plane) * (worldToPlane * p), p)) << c.name;
  EXPECT_TRUE(near(worldToPlane * origin, OdGePoint3d::kOrigin)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ge, PlaneMatrixTest, ::testing::ValuesIn(kPlanes));

TEST(GePlane, GeometryAndDegenerateInput)
{
  EXPECT_EQ(OdGeMatrix3d::planeToWorld(OdGePlane::kXYPlane), OdGeMatrix3d::kIdentity);
  EXPECT_EQ(OdGePlane().normal(), OdGeVector3d::kZAxis);
  EXPECT_EQ(OdGePlane::kYZPlane.normal(), OdGeVector3d::kXAxis);
  EXPECT_EQ(OdGePlane::kZXPlane.normal(), OdGeVector3d::kYAxis);

  // Two non-perpendicular axes: the normal and the frame are still orthonormal.
  const OdGePlane plane(OdGePoint3d(0, 0, 5), OdGeVector3d(2, 0, 0), OdGeVector3d(1, 1, 0));
  EXPECT_EQ(plane.normal(), OdGeVector3d::kZAxis);
  OdGePoint3d o;
  OdGeVector3d u, v;
  // get() hands back the second axis as it was given, while getCoordSystem() below returns
  // perpendicular unit axes.
  plane.get(o, u, v);
  EXPECT_EQ(v, OdGeVector3d(1, 1, 0));
  plane.getCoordSystem(o, u, v);
  EXPECT_EQ(u, OdGeVector3d::kXAxis);
  EXPECT_EQ(v, OdGeVector3d::kYAxis);
  // Negative because the point lies against the normal: 2 - 5 = -3.
  EXPECT_DOUBLE_EQ(plane.signedDistanceTo(OdGePoint3d(3, 4, 2)), -3.0);
  EXPECT_EQ(plane.project(OdGePoint3d(3, 4, 2)), OdGePoint3d(3, 4, 5));
  EXPECT_TRUE(plane.isOn(OdGePoint3d(-7, 8, 5)));
  EXPECT_FALSE(plane.isOn(OdGePoint3d(-7, 8, 5.001)));

  EXPECT_THROW(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d()), OdError);
  EXPECT_THROW(OdGeMatrix3d::planeToWorld(OdGeVector3d()), OdError);
  OdGePlane kept(OdGePoint3d(1, 1, 1), OdGeVector3d::kXAxis);
  // Parallel axes span no plane; the failed set() must leave both the normal and the point as they
  // were.
  EXPECT_THROW(kept.set(OdGePoint3d::kOrigin, OdGeVector3d(1, 0, 0), OdGeVector3d(-2, 0, 0)), OdError);
  EXPECT_EQ(kept.normal(), OdGeVector3d::kXAxis);
  EXPECT_EQ(kept.pointOnPlane(), OdGePoint3d(1, 1, 1));
}

TEST(GeMatrix2d, TransformsAndInverts)
{
  // About (1, 1), the point (2, 1) is the offset (1, 0), which turns to (0, 1) and so gives (1,
  // 2).
  const OdGeMatrix2d r = OdGeMatrix2d::rotation(OdaPI2, OdGePoint2d(1, 1));
  EXPECT_TRUE((r * OdGePoint2d(2, 1)).isEqualTo(OdGePoint2d(1, 2), kTight));
  EXPECT_TRUE((r * OdGeVector2d(1, 0)).isEqualTo(OdGeVector2d(0, 1), kTight));
  const OdGeMatrix2d m = OdGeMatrix2d::mirroring(OdGePoint2d(0, 1), OdGeVector2d(2, 0));
  // The mirror line is y = 1, so y goes from 3 to 2 - 3 = -1.
  EXPECT_TRUE((m * OdGePoint2d(3, 3)).isEqualTo(OdGePoint2d(3, -1), kTight));
  EXPECT_NEAR(m.det(), -1.0, 1e-12);
  // Unequal factors after the rotation: still invertible, but no longer uniformly scaled.
  const OdGeMatrix2d s = OdGeMatrix2d::scaling(OdGeScale2d(2, 3), OdGePoint2d(1, 1)) * r;
  EXPECT_TRUE((s.inverse() * s).isEqualTo(OdGeMatrix2d::kIdentity, kTight));
  EXPECT_FALSE(s.isUniScaledOrtho());
  EXPECT_TRUE(r.isUniScaledOrtho());
  EXPECT_TRUE(OdGeMatrix2d::scaling(0.0).isSingular());
  EXPECT_THROW(OdGeMatrix2d::scaling(0.0).inverse(), OdError);
}
} // namespace
