// Plane and space geometry of the developer API: intersections of lines and segments, angles,
// distances, polar points, and points converted between coordinate systems.
#include <cmath>

#include "DbCircle.h"
#include "DbLine.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "apitestsupport.h"

using namespace noru::test::devapi;

namespace
{
constexpr double kPi = 3.141592653589793;

class GeometryTest : public ApiTest
{
protected:
  qpx_resbufW code(short value)
  {
    qpx_resbufW node;
    std::memset(&node, 0, sizeof(node));
    node.type = QPX_T_SHORT;
    node.value.shortValue = value;
    return node;
  }
  qpx_resbufW direction(double x, double y, double z)
  {
    qpx_resbufW node;
    std::memset(&node, 0, sizeof(node));
    node.type = QPX_T_POINT3D;
    node.value.point[0] = x;
    node.value.point[1] = y;
    node.value.point[2] = z;
    return node;
  }
  qpx_resbufW entity(const OdDbObjectId& id)
  {
    qpx_resbufW node;
    std::memset(&node, 0, sizeof(node));
    node.type = QPX_T_ENTITY_NAME;
    CVyAPI::GetEntityName(id, node.value.name);
    return node;
  }
  OdDbObjectId add(OdDbEntity* entity)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
};

struct IntersCase
{
  const char* what;
  double a[3], b[3], c[3], d[3];
  int onSegments;
  int result;
  double at[3];
};

TEST_F(GeometryTest, IntersectionsOfLinesAndSegments)
{
  const IntersCase cases[] = {
    {"crossing segments", {0, 0, 0}, {4, 4, 0}, {0, 4, 0}, {4, 0, 0}, 1, QPX_OK, {2, 2, 0}},
    {"meet outside, segments only", {0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {1, 3, 0}, 1, QPX_ERROR, {0, 0, 0}},
    {"meet outside, unbounded lines", {0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {1, 3, 0}, 0, QPX_OK, {2, 2, 0}},
    {"first two coincide on the second segment", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 2, 0}, 1, QPX_OK, {1, 1, 0}},
    {"last two coincide on the first segment", {0, 0, 0}, {4, 0, 0}, {3, 0, 0}, {3, 0, 0}, 1, QPX_OK, {3, 0, 0}},
    {"last two coincide, unbounded", {0, 0, 0}, {4, 0, 0}, {3, 0, 0}, {3, 0, 0}, 0, QPX_OK, {3, 0, 0}},
    {"point beyond the segment's end", {6, 0, 0}, {6, 0, 0}, {0, 0, 0}, {4, 0, 0}, 1, QPX_ERROR, {0, 0, 0}},
    {"point off the segment", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {4, 0, 0}, 0, QPX_ERROR, {0, 0, 0}},
    {"both points, equal", {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}, 1, QPX_OK, {2, 2, 2}},
    {"both points, apart", {2, 2, 2}, {2, 2, 2}, {3, 2, 2}, {3, 2, 2}, 0, QPX_ERROR, {0, 0, 0}},
    {"parallel", {0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}, 0, QPX_ERROR, {0, 0, 0}},
    {"collinear", {0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {6, 0, 0}, 1, QPX_ERROR, {0, 0, 0}},
    {"skew in space", {0, 0, 0}, {4, 0, 0}, {0, 1, 1}, {0, 2, 1}, 0, QPX_ERROR, {0, 0, 0}},
  };
  for (const IntersCase& c : cases) {
    double at[3] = {0, 0, 0};
    EXPECT_EQ(c.result, api.qpx_inters(c.a, c.b, c.c, c.d, c.onSegments, at)) << c.what;
    if (c.result == QPX_OK)
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(c.at[i], at[i], 1e-9) << c.what;
  }
}

TEST_F(GeometryTest, AnglesDistancesAndPolarPoints)
{
  struct
  {
    double from[3], to[3], angle;
  } angles[] = {
    {{1, 1, 0}, {1, 1, 0}, 0.0},          {{0, 0, 0}, {-2, 0, 0}, kPi},
    {{0, 0, 0}, {0, 3, 0}, kPi / 2},      {{0, 0, 0}, {0, -3, 0}, 3 * kPi / 2},
    {{0, 0, 0}, {1, -1, 5}, 7 * kPi / 4}, {{1, 1, 0}, {2, 1 + std::sqrt(3.0), 0}, kPi / 3},
  };
  for (const auto& a : angles)
    EXPECT_NEAR(a.angle, api.qpx_angle(a.from, a.to), 1e-12) << a.to[0] << "," << a.to[1];
  const double a[3] = {1, 2, 3}, b[3] = {4, 6, 15};
  EXPECT_DOUBLE_EQ(13.0, api.qpx_distance(a, b));
  double p[3] = {0, 0, 0};
  EXPECT_EQ(QPX_OK, api.qpx_polar(a, kPi / 2, 2.0, p));
  EXPECT_NEAR(1.0, p[0], 1e-12);
  EXPECT_NEAR(4.0, p[1], 1e-12);
  EXPECT_EQ(3.0, p[2]) << "the base point's z is kept";
  // The result may be the base point's own array.
  double same[3] = {1, 1, 7};
  EXPECT_EQ(QPX_OK, api.qpx_polar(same, 0.0, 2.0, same));
  EXPECT_EQ(3.0, same[0]);
  EXPECT_EQ(7.0, same[2]);
}

TEST_F(GeometryTest, WorldAndUserCoordinates)
{
  odDbSetUCSORG(*drawing, OdGePoint3d(10, 20, 0));
  odDbSetUCSXDIR(*drawing, OdGeVector3d::kYAxis);
  odDbSetUCSYDIR(*drawing, -OdGeVector3d::kXAxis);
  const qpx_resbufW world = code(0), user = code(1);
  const double point[3] = {10, 25, 1};
  double out[3] = {9, 9, 9};
  ASSERT_EQ(QPX_OK, api.qpx_transW(point, &world, &user, 0, out));
  EXPECT_NEAR(5.0, out[0], 1e-9);
  EXPECT_NEAR(0.0, out[1], 1e-9);
  EXPECT_NEAR(1.0, out[2], 1e-9);
  double back[3];
  ASSERT_EQ(QPX_OK, api.qpx_transW(out, &user, &world, 0, back));
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(point[i], back[i], 1e-9);
  // A displacement turns with the system but leaves its origin out.
  const double vector[3] = {0, 3, 4};
  double moved[3];
  ASSERT_EQ(QPX_OK, api.qpx_transW(vector, &world, &user, 1, moved));
  EXPECT_NEAR(3.0, moved[0], 1e-9);
  EXPECT_NEAR(0.0, moved[1], 1e-9);
  EXPECT_NEAR(4.0, moved[2], 1e-9);
  ASSERT_EQ(QPX_OK, api.qpx_transW(moved, &user, &world, 1, back));
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(vector[i], back[i], 1e-9);
  double same[3];
  ASSERT_EQ(QPX_OK, api.qpx_transW(point, &world, &world, 0, same));
  EXPECT_EQ(std::vector<double>(point, point + 3), std::vector<double>(same, same + 3));
}

TEST_F(GeometryTest, RefusedSystemsClearTheResult)
{
  const qpx_resbufW world = code(0), user = code(1), display = code(2), paper = code(3), four = code(4);
  qpx_resbufW point2d = direction(1, 0, 0);
  point2d.type = QPX_T_POINT;
  const qpx_resbufW zero = direction(0, 0, 0);
  const double point[3] = {1, 2, 3};
  struct
  {
    const char* what;
    const qpx_resbufW *from, *to;
  } refused[] = {
    {"a 2D point as a system", &point2d, &world}, {"paper-space display to world", &paper, &world},
    {"display to paper space in the model layout", &display, &paper},
    {"world to paper-space display", &world, &paper}, {"user to paper-space display", &user, &paper},
    {"no such code", &world, &four},              {"a direction of no length", &zero, &world},
    {"to a direction of no length", &world, &zero},
  };
  for (const auto& r : refused) {
    double out[3] = {7, 7, 7};
    EXPECT_EQ(QPX_ERROR, api.qpx_transW(point, r.from, r.to, 0, out)) << r.what;
    EXPECT_EQ(0.0, out[0] + out[1] + out[2]) << r.what << ": the result is cleared";
  }
  double out[3];
  EXPECT_EQ(QPX_ERROR, api.qpx_transW(nullptr, &world, &user, 0, out)) << "no point";
}

TEST_F(GeometryTest, EntityAndExtrusionSystems)
{
  OdDbCirclePtr flat = OdDbCircle::createObject();
  flat->setRadius(1.0);
  const OdDbObjectId flatId = add(flat);
  OdDbCirclePtr standing = OdDbCircle::createObject();
  standing->setRadius(1.0);
  standing->setNormal(OdGeVector3d::kXAxis);
  const OdDbObjectId standingId = add(standing);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 1, 1));
  const OdDbObjectId lineId = add(line);

  const qpx_resbufW world = code(0), flatName = entity(flatId), standingName = entity(standingId),
                    lineName = entity(lineId), xAxis = direction(2, 0, 0), tilted = direction(1, 1, 1);
  const double onX[3] = {5, 0, 0}, any[3] = {1, 2, 3};
  double out[3];
  ASSERT_EQ(QPX_OK, api.qpx_transW(any, &world, &flatName, 0, out));
  EXPECT_NEAR(1.0, out[0], 1e-12);
  EXPECT_NEAR(2.0, out[1], 1e-12);
  EXPECT_NEAR(3.0, out[2], 1e-12);
  ASSERT_EQ(QPX_OK, api.qpx_transW(onX, &world, &standingName, 0, out));
  EXPECT_NEAR(0.0, std::hypot(out[0], out[1]), 1e-12);
  EXPECT_NEAR(5.0, out[2], 1e-12) << "the world X axis is the system's Z axis";
  ASSERT_EQ(QPX_OK, api.qpx_transW(onX, &world, &xAxis, 0, out));
  EXPECT_NEAR(5.0, out[2], 1e-12) << "a direction gives the same system as the circle's normal";
  ASSERT_EQ(QPX_OK, api.qpx_transW(out, &standingName, &world, 0, out));
  EXPECT_NEAR(5.0, out[0], 1e-12);
  ASSERT_EQ(QPX_OK, api.qpx_transW(any, &world, &lineName, 0, out));
  EXPECT_NEAR(2.0, out[1], 1e-12) << "a line has no extrusion of its own";
  ASSERT_EQ(QPX_OK, api.qpx_transW(any, &tilted, &tilted, 0, out));
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(any[i], out[i], 1e-12) << "the same system on both sides";

  // A name of no object sets error number 2 on the drawing.
  qpx_resbufW missing = flatName;
  missing.value.name[1] = 0x7fffffffffffull;
  EXPECT_EQ(QPX_ERROR, api.qpx_transW(any, &world, &missing, 0, out));
}

TEST_F(GeometryTest, DisplayCoordinatesFollowTheViewDirectionAndNarrowFormsAgree)
{
  // Without a view the display system is the world's plane seen from above.
  const qpx_resbufW world = code(0), display = code(2);
  const double point[3] = {1, 2, 3};
  double out[3];
  ASSERT_EQ(QPX_OK, api.qpx_transW(point, &world, &display, 0, out));
  EXPECT_NEAR(3.0, out[2], 1e-12);
  double back[3];
  ASSERT_EQ(QPX_OK, api.qpx_transW(out, &display, &world, 0, back));
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(point[i], back[i], 1e-12);

  odDbSetUCSORG(*drawing, OdGePoint3d(1, 1, 1));
  qpx_resbufA from, to;
  std::memset(&from, 0, sizeof(from));
  std::memset(&to, 0, sizeof(to));
  from.type = to.type = QPX_T_SHORT;
  from.value.shortValue = 0;
  to.value.shortValue = 1;
  ASSERT_EQ(QPX_OK, api.qpx_transA(point, &from, &to, 0, out));
  EXPECT_NEAR(0.0, out[0], 1e-12);
  EXPECT_NEAR(1.0, out[1], 1e-12);
  EXPECT_NEAR(2.0, out[2], 1e-12);
}
} // namespace
