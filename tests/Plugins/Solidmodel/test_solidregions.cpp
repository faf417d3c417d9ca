// The solid modeller's planar and whole-solid work, loaded as the kernel loads it: regions from
// chains of curves and from contours, their area and containment, where curves meet, offsets of
// curves and regions, and a box's facets, ray hits and slices.
#include <gtest/gtest.h>

#include <cmath>

#include <QString>

#include "AcisModeler.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSpline.h"
#include "ModelerExtension.h"
#include "ModelerGeometryCreator.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvyimbramodelerextension.h"
#include "vygeometryhelpers.h"

namespace
{
class QuietServices : public OdRxSystemServices
{
public:
  void warning(const char*, const OdString&) override { ++warnings; }
  OdString formatMsg(unsigned int, ...) override { return OdString(L"Modeling operation error"); }
  int warnings = 0;
};

using Record = CVyImbraModelerExtension::IntersectionData;

class SolidRegionsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odInitialize(&m_services);
    odrxSetModuleSearchPath({OdString(QStringLiteral(NORU_TEST_MODULE_DIR).toStdWString())});
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(L"solidmodel", false);
    ASSERT_FALSE(module.isNull());
    auto* modeller = dynamic_cast<CVyModelerModule*>(module.get());
    ASSERT_NE(modeller, nullptr);
    ext = modeller->GetVyImbraModelerExtension();
    ASSERT_NE(ext, nullptr);
    // The kernel's cylinders (slices) are made by the program's geometry creator.
    odrxSetModelerGeometryCreatorService(GetVyModelerGeometryCreator());
  }
  void TearDown() override
  {
    odrxSetModelerGeometryCreatorService(nullptr);
    acis_clear_scripted_failures();
    odrxSetModuleSearchPath({});
    odUninitialize();
  }

  static OdDbLinePtr line(const OdGePoint3d& a, const OdGePoint3d& b)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(a);
    l->setEndPoint(b);
    return l;
  }
  // The lines round a rectangle, anticlockwise from (x0, y0).
  static OdArray<OdRxObjectPtr> rectangle(double x0, double y0, double x1, double y1)
  {
    const OdGePoint3d c[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    OdArray<OdRxObjectPtr> out;
    for (int i = 0; i < 4; ++i)
      out.push_back(OdRxObjectPtr(line(c[i], c[(i + 1) % 4]).get()));
    return out;
  }
  static std::vector<OdDbCurvePtr> curvesOf(const OdArray<OdRxObjectPtr>& objects)
  {
    std::vector<OdDbCurvePtr> out;
    for (const OdRxObjectPtr& o : objects)
      out.push_back(OdDbCurve::cast(o.get()));
    return out;
  }
  // A solid box from (x, 0, 0) to (x + 10, 10, 10).
  static OdDb3dSolidPtr box(double x = 0)
  {
    BODY* body = nullptr;
    EXPECT_TRUE(
      api_make_prism_from_polygon({{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}}, 10, body).ok());
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    solid->setBody(OdModelerBody::wrap(body));
    return solid;
  }
  double area(const OdDbRegionPtr& region)
  {
    OdResult status = eNotImplementedYet;
    const double a = ext->getAreaRegion(region, status);
    EXPECT_EQ(status, eOk);
    return a;
  }

  OdStaticRxObject<QuietServices> m_services;
  CVyImbraModelerExtension* ext = nullptr;
};

// A line whose start cannot be read: the conversions of the curves fail on it.
class UnreadableLine : public OdDbLine
{
public:
  OdResult getStartPoint(OdGePoint3d&) const override { throw OdError(eInvalidInput); }
};
} // namespace

TEST_F(SolidRegionsTest, AClosedChainOfLinesIsARegionAndAnOpenOneIsNot)
{
  OdArray<OdRxObjectPtr> closed = rectangle(0, 0, 10, 20);
  OdDbRegionPtr region;
  ASSERT_TRUE(ext->regionFromCurves(closed, region));
  ASSERT_FALSE(region.isNull());
  EXPECT_NEAR(area(region), 200, 1e-9);
  EXPECT_EQ(closed.size(), 4u); // the caller's curves stay

  OdArray<OdRxObjectPtr> open = rectangle(0, 0, 10, 20);
  open.removeAt(2);
  OdDbRegionPtr none = region;
  EXPECT_FALSE(ext->regionFromCurves(open, none));
  EXPECT_TRUE(none.isNull());

  OdResult status = eOk;
  EXPECT_EQ(ext->getAreaRegion(OdDbRegionPtr(), status), 0.0);
  EXPECT_EQ(status, eInvalidInput);
  // A failed measurement is not an area of 0.
  acis_script_failure("api_ent_area", 0, "no area");
  EXPECT_EQ(ext->getAreaRegion(region, status), 0.0);
  EXPECT_EQ(status, eGeneralModelingFailure);

  // Lines out of chain order: the modeller joins them where their ends meet.
  OdArray<OdRxObjectPtr> scrambled = rectangle(0, 0, 10, 20);
  std::swap(scrambled[1], scrambled[2]);
  OdDbRegionPtr joined;
  ASSERT_TRUE(ext->regionFromCurves(scrambled, joined));
  EXPECT_NEAR(area(joined), 200, 1e-9);
}

TEST_F(SolidRegionsTest, PointsInARegionHonourTheOutlineAndTheTolerancePreTest)
{
  OdArray<OdRxObjectPtr> curves = rectangle(0, 0, 10, 20);
  OdDbRegionPtr region;
  ASSERT_TRUE(ext->regionFromCurves(curves, region));
  struct Case
  {
    OdGePoint3d point;
    bool inside, onBoundary;
  } cases[] = {
    {{5, 5, 0}, true, false}, {{10, 7, 0}, true, true}, {{0, 0, 0}, true, true}, {{15, 5, 0}, false, false}};
  for (const Case& c : cases) {
    CONTAINMENTDATA data;
    data.undetermined = true;
    EXPECT_EQ(ext->pointInsideRegion(region, c.point, data, 0.0), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_EQ(data.inside, c.inside);
    EXPECT_EQ(data.onBoundary, c.onBoundary);
    EXPECT_FALSE(data.undetermined);
  }
  // 0.5 beyond the box: a tolerance of 0.1 answers without the modeller, 1 asks it (whose
  // scripted failure is raised).
  CONTAINMENTDATA data;
  acis_script_failure("api_point_in_body", 0, "containment failed");
  EXPECT_FALSE(ext->pointInsideRegion(region, OdGePoint3d(10.5, 5, 0), data, 0.1));
  EXPECT_THROW(ext->pointInsideRegion(region, OdGePoint3d(10.5, 5, 0), data, 1.0), OdError);
  EXPECT_FALSE(ext->pointInsideRegion(OdDbRegionPtr(), OdGePoint3d(5, 5, 0), data, 1.0));
}

TEST_F(SolidRegionsTest, MoreThanAThousandTinyLinesBecomeOneSpline)
{
  // A fine polygon round a circle of radius 10.
  auto polygon = [&](int n) {
    OdArray<OdRxObjectPtr> out;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
      out.push_back(OdRxObjectPtr(line(OdGePoint3d(10 * std::cos(a), 10 * std::sin(a), 0),
                                       OdGePoint3d(10 * std::cos(b), 10 * std::sin(b), 0))
                                    .get()));
    }
    return out;
  };
  OdArray<OdRxObjectPtr> many = polygon(1001);
  OdDbRegionPtr region;
  ASSERT_TRUE(ext->regionFromCurves(many, region));
  ASSERT_EQ(many.size(), 1u);
  EXPECT_FALSE(OdDbSpline::cast(many[0].get()).isNull());
  EXPECT_NEAR(area(region), M_PI * 100, 0.01);

  // A thousand take the ordinary path: the caller's lines stay.
  OdArray<OdRxObjectPtr> thousand = polygon(1000);
  ASSERT_TRUE(ext->regionFromCurves(thousand, region));
  EXPECT_EQ(thousand.size(), 1000u);

  // With an arc among them the chain is not of lines only, but its 1001 edges still become one
  // spline outline; the caller's curves stay.
  OdArray<OdRxObjectPtr> mixed = polygon(1001);
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadius(10);
  arc->setStartAngle(0);
  arc->setEndAngle(2 * M_PI / 1001);
  mixed[0] = OdRxObjectPtr(arc.get());
  ASSERT_TRUE(ext->regionFromCurves(mixed, region));
  EXPECT_EQ(mixed.size(), 1001u);
  std::vector<VyRegion> areas;
  ASSERT_EQ(ext->getAllContoursFromRegion(region, areas), eOk);
  ASSERT_EQ(areas.size(), 1u);
  ASSERT_EQ(areas[0].outer.curves.size(), 1u);
  EXPECT_FALSE(OdDbSpline::cast(areas[0].outer.curves[0].get()).isNull());
}

TEST_F(SolidRegionsTest, ContoursMakeRegionsWithHolesAndAFailingContourFailsTheRegion)
{
  VyRegion source;
  source.outer.curves = curvesOf(rectangle(0, 0, 10, 10));
  VyContour hole;
  hole.curves = curvesOf(rectangle(3, 3, 5, 5));
  source.holes.push_back(hole);
  OdDbRegionPtr region;
  ASSERT_TRUE(ext->regionFromVyRegion(source, region));
  EXPECT_NEAR(area(region), 96, 1e-9);
  std::vector<VyRegion> areas;
  ASSERT_EQ(ext->getAllContoursFromRegion(region, areas), eOk);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].outer.curves.size(), 4u);
  ASSERT_EQ(areas[0].holes.size(), 1u);
  EXPECT_EQ(areas[0].holes[0].curves.size(), 4u);

  // An open hole bounds nothing: it is dropped and the region keeps its outline only.
  VyContour openHole;
  openHole.curves = curvesOf(rectangle(3, 3, 5, 5));
  openHole.curves.pop_back();
  source.holes = {openHole};
  ASSERT_TRUE(ext->regionFromVyRegion(source, region));
  EXPECT_NEAR(area(region), 100, 1e-9);

  // A hole that cannot be read fails the region, even when a later hole can be.
  VyContour bad;
  bad.curves = {OdDbCurvePtr(OdRxObjectImpl<UnreadableLine>::createObject().get())};
  VyContour good;
  good.curves = curvesOf(rectangle(6, 6, 8, 8));
  source.holes = {bad, good};
  EXPECT_FALSE(ext->regionFromVyRegion(source, region));
  EXPECT_TRUE(region.isNull());

  OdArray<OdRxObjectPtr> arcAndLine;
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadius(5);
  arc->setStartAngle(0);
  arc->setEndAngle(M_PI);
  arcAndLine.push_back(OdRxObjectPtr(arc.get()));
  arcAndLine.push_back(OdRxObjectPtr(line(OdGePoint3d(-5, 0, 0), OdGePoint3d(5, 0, 0)).get()));
  VyContour contour;
  ASSERT_TRUE(ext->vycontourFromCurves(arcAndLine, contour));
  EXPECT_EQ(contour.curves.size(), 2u);
  EXPECT_TRUE(contour.normal.isParallelTo(OdGeVector3d::kZAxis));
  EXPECT_NEAR(contour.extents.minPoint().x, -5, 1e-9);
  EXPECT_NEAR(contour.extents.maxPoint().y, 5, 1e-9);
  EXPECT_FALSE(ext->vycontourFromCurves(OdArray<OdRxObjectPtr>(), contour));
  EXPECT_TRUE(contour.curves.empty());
}

TEST_F(SolidRegionsTest, CurvesMeetWithOneRecordPerHit)
{
  std::vector<OdGePoint3d> points;
  std::vector<Record> records;
  ASSERT_TRUE(
    ext->intersectCurves(line({0, 0, 0}, {10, 10, 0}), line({0, 10, 0}, {10, 0, 0}), points, records));
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(points[0].isEqualTo(OdGePoint3d(5, 5, 0)));
  EXPECT_EQ(records[0].firstEdge, 0);
  EXPECT_EQ(records[0].secondEdge, 0);
  EXPECT_EQ(records[0].firstEnd, 0);
  EXPECT_EQ(records[0].secondEnd, 0);
  EXPECT_NEAR(records[0].firstParam, std::sqrt(50.0), 1e-9);
  EXPECT_TRUE(records[0].crossing);

  // End of the first meets the start of the second.
  ASSERT_TRUE(
    ext->intersectCurves(line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 5, 0}), points, records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].firstEnd, 2);
  EXPECT_EQ(records[0].secondEnd, 1);
  EXPECT_TRUE(records[0].crossing);

  // A polyline of three segments crossed in its middle one.
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  const OdGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
  for (unsigned int i = 0; i < 4; ++i)
    pline->addVertexAt(i, corners[i]);
  ASSERT_TRUE(ext->intersectCurves(pline, line({5, 5, 0}, {15, 5, 0}), points, records));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].firstEdge, 1);

  // A circle and a line through its centre: two hits.
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(3);
  ASSERT_TRUE(ext->intersectCurves(circle, line({-5, 0, 0}, {5, 0, 0}), points, records));
  EXPECT_EQ(records.size(), 2u);

  // A pair the modeller cannot intersect is reported, not passed over.
  acis_script_failure("api_intersect_curves", 0, "no answer");
  EXPECT_FALSE(
    ext->intersectCurves(line({0, 0, 0}, {10, 10, 0}), line({0, 10, 0}, {10, 0, 0}), points, records));
}

TEST_F(SolidRegionsTest, AClosedPolylineOfLinesAndArcsOffsetsIntoOneClosedPolylineWithBulges)
{
  // A slot: two straight sides joined by half circles of radius 5.
  OdDbPolylinePtr slot = OdDbPolyline::createObject();
  slot->addVertexAt(0, OdGePoint2d(0, 0), 0);
  slot->addVertexAt(1, OdGePoint2d(20, 0), 1);
  slot->addVertexAt(2, OdGePoint2d(20, 10), 0);
  slot->addVertexAt(3, OdGePoint2d(0, 10), 1);
  slot->setClosed(true);
  std::vector<OdDbCurvePtr> result;
  ASSERT_TRUE(ext->offsetCurve(slot, 2, 0, result));
  ASSERT_EQ(result.size(), 1u);
  OdDbPolylinePtr moved = OdDbPolyline::cast(result[0].get());
  ASSERT_FALSE(moved.isNull());
  EXPECT_TRUE(moved->isClosed());
  ASSERT_EQ(moved->numVerts(), 4u);
  int arcs = 0;
  for (unsigned int i = 0; i < 4; ++i)
    if (std::fabs(moved->getBulgeAt(i)) > 1e-9) {
      EXPECT_NEAR(std::fabs(moved->getBulgeAt(i)), 1, 1e-9) << i;
      ++arcs;
    }
  EXPECT_EQ(arcs, 2);
  double length = 0, end = 0;
  moved->getEndParam(end);
  moved->getDistAtParam(end, length);
  // Outwards: the sides as long, the half circles of radius 7.
  EXPECT_NEAR(length, 40 + 2 * M_PI * 7, 1e-6);

  // A corner between a line and an arc that do not run on smoothly closes where they meet.
  OdDbPolylinePtr corner = OdDbPolyline::createObject();
  corner->addVertexAt(0, OdGePoint2d(0, 0), 0);
  corner->addVertexAt(1, OdGePoint2d(10, 0), 0.5);
  corner->addVertexAt(2, OdGePoint2d(10, 10), 0);
  corner->addVertexAt(3, OdGePoint2d(0, 10), 0);
  corner->setClosed(true);
  ASSERT_TRUE(ext->offsetCurve(corner, -1, 0, result));
  ASSERT_EQ(result.size(), 1u);
  moved = OdDbPolyline::cast(result[0].get());
  ASSERT_FALSE(moved.isNull());
  EXPECT_EQ(moved->numVerts(), 4u);
  EXPECT_GT(std::fabs(moved->getBulgeAt(1)), 0.1);

  // Drawn clockwise, the arcs come back with negative bulges.
  OdDbPolylinePtr reversed = OdDbPolyline::createObject();
  reversed->addVertexAt(0, OdGePoint2d(20, 0), 0);
  reversed->addVertexAt(1, OdGePoint2d(0, 0), -1);
  reversed->addVertexAt(2, OdGePoint2d(0, 10), 0);
  reversed->addVertexAt(3, OdGePoint2d(20, 10), -1);
  reversed->setClosed(true);
  ASSERT_TRUE(ext->offsetCurve(reversed, -2, 0, result));
  ASSERT_EQ(result.size(), 1u);
  moved = OdDbPolyline::cast(result[0].get());
  ASSERT_FALSE(moved.isNull());
  ASSERT_EQ(moved->numVerts(), 4u);
  int negative = 0;
  for (unsigned int i = 0; i < 4; ++i)
    negative += moved->getBulgeAt(i) < -0.999;
  EXPECT_EQ(negative, 2);
  moved->getEndParam(end);
  moved->getDistAtParam(end, length);
  EXPECT_NEAR(length, 40 + 2 * M_PI * 7, 1e-6); // right of a clockwise slot is outwards

  // An open line: one line.
  ASSERT_TRUE(ext->offsetCurve(line({0, 0, 0}, {10, 0, 0}), 1, 0, result));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_FALSE(OdDbLine::cast(result[0].get()).isNull());
  EXPECT_FALSE(ext->offsetCurve(OdDbCurvePtr(), 1, 0, result));
  // Inwards further than the arcs allow.
  EXPECT_FALSE(ext->offsetCurve(slot, -6, 0, result));
}

TEST_F(SolidRegionsTest, RegionOffsetsKeepTheirHolesAndEveryArea)
{
  VyRegion source;
  source.outer.curves = curvesOf(rectangle(0, 0, 10, 10));
  VyContour hole;
  hole.curves = curvesOf(rectangle(4, 4, 6, 6));
  source.holes.push_back(hole);
  OdDbRegionPtr region;
  ASSERT_TRUE(ext->regionFromVyRegion(source, region));

  OdDbRegionPtr result;
  EXPECT_FALSE(ext->offsetRegion(region, 1e-7, 0, true, result));
  EXPECT_TRUE(result.isNull());
  ASSERT_TRUE(ext->offsetRegion(region, 1, 0, false, result));
  EXPECT_NEAR(area(result), 144, 1e-9); // the outline only
  ASSERT_TRUE(ext->offsetRegion(region, 1, 0, true, result));
  EXPECT_NEAR(area(result), 144 - 0, 1e-9); // the hole shrinks to nothing: it is dropped
  OdDbRegionPtr smaller;
  ASSERT_TRUE(ext->offsetRegion(region, 0.5, 0, true, smaller));
  EXPECT_NEAR(area(smaller), 121 - 1, 1e-9);
  // Inwards, the hole's offset reaches the outline: refused.
  OdDbRegionPtr refused;
  EXPECT_FALSE(ext->offsetRegion(region, -2.5, 0, true, refused));
  EXPECT_TRUE(refused.isNull());

  // Two separate areas: both are offset.
  OdArray<OdRxObjectPtr> left = rectangle(0, 0, 10, 10), right = rectangle(20, 0, 30, 10);
  OdDbRegionPtr a, b;
  ASSERT_TRUE(ext->regionFromCurves(left, a));
  ASSERT_TRUE(ext->regionFromCurves(right, b));
  BODY* both = nullptr;
  ASSERT_TRUE(api_copy_body(GetVyModelerExtension()->getRegionBody(a), both).ok());
  BODY* other = nullptr;
  ASSERT_TRUE(api_copy_body(GetVyModelerExtension()->getRegionBody(b), other).ok());
  ASSERT_TRUE(api_boolean(other, both, UNION).ok());
  OdDbRegionPtr two = OdDbRegion::createObject();
  two->setBody(OdModelerBody::wrap(both));
  ASSERT_TRUE(ext->offsetRegion(two, 1, 0, false, result));
  EXPECT_NEAR(area(result), 2 * 144, 1e-9);
  std::vector<VyRegion> areas;
  ASSERT_EQ(ext->getAllContoursFromRegion(result, areas), eOk);
  EXPECT_EQ(areas.size(), 2u);
}

TEST_F(SolidRegionsTest, ABoxFacetsIntoSixMeshesOnce)
{
  OdDb3dSolidPtr solid = box();
  std::vector<VySolids::CFaceTriangles> meshes;
  ext->facetAllFacesOfSolid(solid, meshes);
  ASSERT_EQ(meshes.size(), 6u);
  for (const VySolids::CFaceTriangles& m : meshes) {
    EXPECT_EQ(m.id.type(), OdDbFullSubentPath::kFaceSubentType);
    EXPECT_NE(m.face, nullptr);
    EXPECT_EQ(m.points.size(), 4u);
    EXPECT_EQ(m.normals.size(), m.points.size());
    EXPECT_EQ(m.triangles.size(), 2u);
    for (const OdGeVector3d& n : m.normals)
      EXPECT_NEAR(n.length(), 1, 1e-9);
  }
  // The faces keep their meshes: no second facetting (a scripted failure would be met).
  acis_script_failure("api_facet_faces", 0, "faceted again");
  std::vector<VySolids::CFaceTriangles> again;
  ext->facetAllFacesOfSolid(solid, again);
  ASSERT_EQ(again.size(), 6u);
  EXPECT_EQ(again[0].points, meshes[0].points);

  // A box's face is flat, with an outline of four edges and no hole.
  OdDbSubentId first(OdDbFullSubentPath::kFaceSubentType, 1);
  VyRegion flat;
  ASSERT_EQ(ext->getVyRegionFromFlatFace(solid, first, flat), eOk);
  EXPECT_EQ(flat.outer.curves.size(), 4u);
  EXPECT_TRUE(flat.holes.empty());
  EXPECT_TRUE(flat.extents.isValidExtents());
  EXPECT_FALSE(ext->faceHasHoles(solid, first));
  OdDbSubentId edge(OdDbFullSubentPath::kEdgeSubentType, 1);
  EXPECT_EQ(ext->getVyRegionFromFlatFace(solid, edge, flat), eInvalidInput);

  VySolids::CFaceTriangles bare;
  BODY* body = nullptr;
  ASSERT_TRUE(api_make_cuboid(1, 1, 1, body).ok());
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  ext->facetFaceOfSolid(OdDb3dSolidPtr(), OdDbSubentId(OdDbFullSubentPath::kFaceSubentType, 1),
                        static_cast<FACE*>(faces[0]), bare);
  EXPECT_EQ(bare.face, faces[0]);
  EXPECT_TRUE(bare.points.empty());
  api_del_entity(body);
}

TEST_F(SolidRegionsTest, RaysNameTheFaceTheyHit)
{
  OdDb3dSolidPtr solid = box();
  OdGePoint3d origin(5, 5, -10), at;
  OdGeVector3d direction(0, 0, 2);
  OdDbSubentId hit;
  ASSERT_TRUE(ext->shootRay(solid, origin, direction, 0.0, hit, at));
  EXPECT_EQ(hit.type(), OdDbFullSubentPath::kFaceSubentType);
  EXPECT_TRUE(at.isEqualTo(OdGePoint3d(5, 5, 0))) << at.x << "," << at.y << "," << at.z;
  OdDbSubentId bottom(hit);
  CVyImbraModelerExtension::FaceType type;
  OdGePoint3d root;
  OdGeVector3d normal;
  ASSERT_TRUE(ext->getNormalNPointOfFlatFace(solid, bottom, type, root, normal));
  EXPECT_TRUE(normal.isEqualTo(OdGeVector3d(0, 0, -1)));

  // Only the second of two solids is on the ray.
  OdGePoint3d far(25, 5, -10);
  EXPECT_EQ(ext->shootRay({solid, box(20)}, far, direction, 0.0, hit, at), 1);
  EXPECT_TRUE(at.isEqualTo(OdGePoint3d(25, 5, 0)));
  EXPECT_EQ(ext->shootRay(std::vector<OdDb3dSolidPtr>(), far, direction, 0.0, hit, at), -1);

  OdArray<OdDbSubentId> hits;
  OdArray<double> params;
  EXPECT_EQ(ext->rayTest2(solid, origin, direction, 0.0, hits, params), eOk);
  EXPECT_EQ(hits.size(), 2u); // in at the bottom, out at the top
}

TEST_F(SolidRegionsTest, ASliceKeepsThePartAboveThePlane)
{
  OdDb3dSolidPtr solid = box();
  OdDb3dSolidPtr original = solid, below;
  const OdGePlane plane(OdGePoint3d(0, 0, 5), OdGeVector3d::kZAxis);
  ASSERT_TRUE(ext->getSliceFromPlane(solid, true, plane, below));
  ASSERT_FALSE(solid.isNull());
  EXPECT_NE(solid.get(), original.get()); // not in a drawing: the caller gets the part
  EXPECT_NEAR(ext->getVolume(solid), 500, 1e-6);
  OdGeExtents3d extents;
  ext->getBBox(solid, extents);
  EXPECT_NEAR(extents.minPoint().z, 5, 1e-9);
  EXPECT_NEAR(extents.maxPoint().z, 10, 1e-9);
  ASSERT_FALSE(below.isNull());
  ext->getBBox(below, extents);
  EXPECT_NEAR(extents.maxPoint().z, 5, 1e-9);
  EXPECT_NEAR(ext->getVolume(below), 500, 1e-6);
  EXPECT_NEAR(ext->getVolume(original), 1000, 1e-6); // the source stays as it was

  // A plane above the solid leaves nothing: reported, and the solid stays.
  OdDb3dSolidPtr whole = box(), none;
  OdDb3dSolidPtr kept = whole;
  EXPECT_FALSE(
    ext->getSliceFromPlane(whole, false, OdGePlane(OdGePoint3d(0, 0, 20), OdGeVector3d::kZAxis), none));
  EXPECT_EQ(whole.get(), kept.get());
  EXPECT_TRUE(none.isNull());
  OdDb3dSolidPtr null;
  EXPECT_FALSE(ext->getSliceFromPlane(null, false, plane, none));
}

TEST_F(SolidRegionsTest, TheBodysColourMovesDownToItsFacesAndEdges)
{
  OdDb3dSolidPtr solid = box();
  CVyModelerExtension* bridge = GetVyModelerExtension();
  OdCmColor red;
  red.setColorIndex(1);
  bridge->setEntityColor(bridge->getSolidBody(solid), red);
  ASSERT_EQ(ext->ReSetDefaultColors(solid), eOk);
  BODY* body = bridge->getSolidBody(solid);
  OdCmColor color;
  EXPECT_FALSE(bridge->getEntityColor(body, color));
  ENTITY_LIST faces, edges;
  api_get_faces(body, faces), api_get_edges(body, edges);
  for (const ENTITY_LIST* list : {&faces, &edges})
    for (int i = 0; i < list->count(); ++i) {
      ASSERT_TRUE(bridge->getEntityColor((*list)[i], color)) << i;
      EXPECT_EQ(color.colorIndex(), 1);
    }
  EXPECT_EQ(ext->ReSetDefaultColors(OdDbEntityPtr(line({0, 0, 0}, {1, 0, 0}))), eNotApplicable);
}
