// The bridge between drawing entities and modeller bodies: a box solid's body and faces, lines
// drawn as a closed chain covered into a region, arcs through edges and back, ray hits, colour
// attributes and modeller failures reaching the caller.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcisModeler.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "ModelerExtension.h"
#include "ModelerGeometryCreator.h"
#include "support/sdk/dbtestsupport.h"

using noru::test::DbTest;

namespace
{
OdDbLinePtr line(const OdGePoint3d& a, const OdGePoint3d& b)
{
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(a);
  l->setEndPoint(b);
  return l;
}

OdArray<OdRxObjectPtr> rectangle(double x, double y, double w, double h)
{
  const OdGePoint3d p[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
  OdArray<OdRxObjectPtr> curves;
  for (int i = 0; i < 4; ++i)
    curves.push_back(line(p[i], p[(i + 1) % 4]));
  return curves;
}

// The edges of the curves as one closed wire, the edges themselves freed.
BODY* wireOf(const OdArray<OdRxObjectPtr>& curves)
{
  CVyModelerExtension* ext = GetVyModelerExtension();
  ENTITY_LIST edges;
  OdRxObjectPtr unused;
  EXPECT_EQ(ext->convertCurvesToEdges(curves, edges, unused), 0);
  std::vector<EDGE*> list;
  for (int i = 0; i < edges.count(); ++i)
    list.push_back(static_cast<EDGE*>(edges[i]));
  BODY* wire = nullptr;
  EXPECT_TRUE(api_make_ewire(int(list.size()), list.data(), wire).ok());
  for (EDGE* e : list)
    api_del_entity(e->owner_body());
  return wire;
}

OdDbRegionPtr regionOf(const std::vector<BODY*>& wires)
{
  BODY* sheet = nullptr;
  EXPECT_TRUE(api_cover_planar_wires(wires, sheet).ok());
  for (BODY* w : wires)
    api_del_entity(w);
  OdDbRegionPtr region = OdDbRegion::createObject();
  ENTITY_LIST bodies;
  bodies.add(sheet);
  EXPECT_EQ(GetVyModelerExtension()->setRegionBody(bodies, 33555132, region), 0);
  return region;
}

double area(BODY* body)
{
  double a = 0, accy = 0;
  EXPECT_TRUE(api_ent_area(body, 1e-07, a, accy).ok());
  return a;
}

class ModelerBridge : public DbTest
{};
} // namespace

TEST_F(ModelerBridge, BoxSolidHoldsItsBody)
{
  CVyModelerExtension* ext = GetVyModelerExtension();
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  EXPECT_FALSE(ext->hasModelerGeometry(solid));
  EXPECT_EQ(ext->getSolidBody(solid), nullptr);
  BODY* box = nullptr;
  ASSERT_TRUE(api_make_cuboid(10, 20, 30, box).ok());
  solid->setBody(OdModelerBody::wrap(box));

  EXPECT_TRUE(ext->hasModelerGeometry(solid));
  EXPECT_EQ(ext->getSolidBody(solid), box);
  EXPECT_EQ(ext->getEntityBody(solid), box);
  OdGeMatrix3d xfm;
  EXPECT_FALSE(ext->getBodyTransform(box, xfm));
  ENTITY_LIST all, edges;
  all.add(ext->getSolidBody(solid));
  SPAbox ext3;
  ASSERT_TRUE(api_get_entity_box(all, ext3).ok());
  EXPECT_DOUBLE_EQ(ext3.high.y - ext3.low.y, 20);
  api_get_edges(box, edges);
  EXPECT_EQ(edges.count(), 12);

  // A copy shares the body, which lives as long as either holds it.
  OdDb3dSolidPtr copy = OdDb3dSolid::cast(solid->clone());
  solid.release();
  EXPECT_EQ(ext->getSolidBody(copy), box);

  // Other entities carry no body; a region is not taken for a solid's body nor the other way.
  EXPECT_FALSE(ext->hasModelerGeometry(line({0, 0, 0}, {1, 0, 0})));
  EXPECT_EQ(ext->getSurfaceBody(OdDbSurface::createObject()), nullptr);

  // A vertical ray meets the top and the bottom face.
  OdArray<OdDbSubentId> hits;
  OdArray<double> params;
  ASSERT_EQ(ext->rayTest(copy, OdGePoint3d(1, 2, 100), OdGeVector3d(0, 0, -1), hits, params, 0.01), 0);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(params[0], 85, 1e-9);
  EXPECT_NEAR(params[1], 115, 1e-9);
  EXPECT_EQ(hits[0].type(), OdDbFullSubentPath::kFaceSubentType);
  EXPECT_NE(hits[0].index(), hits[1].index());
  hits.clear(), params.clear();
  ASSERT_EQ(ext->rayTest(copy, OdGePoint3d(50, 2, 100), OdGeVector3d(0, 0, -1), hits, params, 0.01), 0);
  EXPECT_TRUE(hits.empty());
}

TEST_F(ModelerBridge, ClosedChainOfLinesCoversIntoARegion)
{
  CVyModelerExtension* ext = GetVyModelerExtension();
  OdArray<OdRxObjectPtr> curves = rectangle(0, 0, 10, 20);
  ENTITY_LIST edges;
  OdRxObjectPtr unused;
  ext->prepareConversion();
  ASSERT_EQ(ext->convertCurvesToEdges(curves, edges, unused), 0);
  ASSERT_EQ(edges.count(), 4);
  // In curve order.
  auto* third = static_cast<EDGE*>(edges[2]);
  EXPECT_DOUBLE_EQ(third->start_pos().x, 10);
  EXPECT_DOUBLE_EQ(third->start_pos().y, 20);
  for (int i = 0; i < edges.count(); ++i)
    api_del_entity(edges[i]->owner_body());

  OdDbRegionPtr region = regionOf({wireOf(curves)});
  ASSERT_NE(ext->getRegionBody(region), nullptr);
  EXPECT_NEAR(area(ext->getRegionBody(region)), 200, 1e-7);

  std::vector<BODY*> outer;
  std::vector<std::vector<BODY*>> inner;
  ASSERT_EQ(ext->getRegionWires(region, outer, inner), 0);
  ASSERT_EQ(outer.size(), 1u);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_TRUE(inner[0].empty());
  EXPECT_TRUE(is_closed_wire(outer[0]));
  api_del_entity(outer[0]);

  // With a hole: its wire comes at the outer loop's position.
  OdDbRegionPtr holed = regionOf({wireOf(rectangle(0, 0, 10, 20)), wireOf(rectangle(2, 2, 3, 4))});
  EXPECT_NEAR(area(ext->getRegionBody(holed)), 188, 1e-7);
  outer.clear(), inner.clear();
  ASSERT_EQ(ext->getRegionWires(holed, outer, inner), 0);
  ASSERT_EQ(inner.size(), 1u);
  ASSERT_EQ(inner[0].size(), 1u);
  api_del_entity(outer[0]);
  api_del_entity(inner[0][0]);

  // Only one sheet body is taken; the list is left alone otherwise.
  ENTITY_LIST none;
  EXPECT_NE(ext->setRegionBody(none, 33555132, region), 0);
  EXPECT_NE(ext->getRegionBody(region), nullptr);
  EXPECT_NE(ext->getRegionWires(OdDbRegion::createObject(), outer, inner), 0);
}

TEST_F(ModelerBridge, ArcsAndCirclesGoToEdgesAndBack)
{
  CVyModelerExtension* ext = GetVyModelerExtension();
  struct Case
  {
    OdGeVector3d normal;
    double start, end;
  } cases[] = {{{0, 0, 1}, 0.3, 2.0}, {{0, 0, -1}, 0.3, 2.0}, {{1, 1, 1}, 5.0, 1.0}};
  for (const Case& c : cases) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter({1, 2, 3});
    arc->setRadius(4);
    arc->setNormal(c.normal);
    arc->setStartAngle(c.start);
    arc->setEndAngle(c.end);
    ENTITY* entity = nullptr;
    ASSERT_EQ(ext->convertCurveToEntity(arc, entity, 0), 0);
    ASSERT_TRUE(is_EDGE(entity));
    auto* edge = static_cast<EDGE*>(entity);
    OdGePoint3d s, e;
    arc->getStartPoint(s), arc->getEndPoint(e);
    EXPECT_NEAR((OdGePoint3d(edge->start_pos().x, edge->start_pos().y, edge->start_pos().z) - s).length(), 0,
                1e-9);
    EXPECT_NEAR((OdGePoint3d(edge->end_pos().x, edge->end_pos().y, edge->end_pos().z) - e).length(), 0, 1e-9);
    OdGeCurve3d* back = nullptr;
    ASSERT_EQ(ext->convertEdgeToCurve(edge, back), 0);
    auto* backArc = dynamic_cast<OdGeCircArc3d*>(back);
    ASSERT_NE(backArc, nullptr);
    EXPECT_NEAR((backArc->startPoint() - s).length(), 0, 1e-9);
    EXPECT_NEAR((backArc->endPoint() - e).length(), 0, 1e-9);
    delete back;
    api_del_entity(edge->owner_body());
  }

  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter({0, 0, 0});
  circle->setRadius(2);
  BODY* wire = nullptr;
  ASSERT_EQ(ext->convertCurveToWire(circle, wire), 0);
  EXPECT_TRUE(is_closed_wire(wire));
  BODY* disc = nullptr;
  ASSERT_TRUE(api_cover_planar_wires({wire}, disc).ok());
  EXPECT_NEAR(area(disc), 4 * M_PI, 1e-7);
  api_del_entity(wire);
  api_del_entity(disc);

  ENTITY* none = reinterpret_cast<ENTITY*>(1);
  EXPECT_NE(ext->convertCurveToEntity(OdDbRegion::createObject(), none, 0), 0);
  EXPECT_EQ(none, nullptr);
  OdGeCurve3d* noCurve = nullptr;
  EXPECT_NE(ext->convertEdgeToCurve(nullptr, noCurve), 0);
}

// A spline edge comes back as the cubic B-spline it is: through the same points, at the same
// parameters, and not as an arc.
TEST_F(ModelerBridge, SplineEdgesComeBackAsTheirBSpline)
{
  CVyModelerExtension* ext = GetVyModelerExtension();
  const std::vector<position> points = {{0, 0, 0}, {10, 0, 0}, {12, 7, 1}, {3, 9, 0}, {-2, 4, 0}};
  EDGE* edge = nullptr;
  ASSERT_TRUE(api_curve_spline2_periodic(int(points.size()), points.data(), nullptr, edge).ok());
  const edge_curve& g = edge->geometry();
  OdGeCurve3d* back = nullptr;
  ASSERT_EQ(ext->convertEdgeToCurve(edge, back), 0);
  auto* nurb = dynamic_cast<OdGeNurbCurve3d*>(back);
  ASSERT_NE(nurb, nullptr);
  EXPECT_EQ(nurb->degree(), 3);
  for (size_t i = 0; i < points.size(); ++i) {
    const OdGePoint3d at = nurb->evalPoint(g.breaks[i]);
    EXPECT_NEAR((at - OdGePoint3d(points[i].x, points[i].y, points[i].z)).length(), 0, 1e-9) << i;
  }
  for (double t = g.breaks.front(); t < g.breaks.back(); t += 0.37) {
    const position p = g.eval_spline(t);
    EXPECT_NEAR((nurb->evalPoint(t) - OdGePoint3d(p.x, p.y, p.z)).length(), 0, 1e-9) << t;
  }
  delete back;
  api_del_entity(edge->owner_body());
}

TEST_F(ModelerBridge, ColoursAndModellerFailures)
{
  CVyModelerExtension* ext = GetVyModelerExtension();
  BODY* box = nullptr;
  ASSERT_TRUE(api_make_cuboid(1, 1, 1, box).ok());
  FACE* face = box->lump()->shell()->face();
  OdCmColor colour;
  EXPECT_FALSE(ext->getEntityColor(face, colour));
  OdCmColor red;
  red.setRGB(255, 0, 0);
  ext->setEntityColor(face, red);
  ASSERT_TRUE(ext->getEntityColor(face, colour));
  EXPECT_TRUE(colour.isByColor());
  EXPECT_EQ(colour.red(), 255);
  OdCmColor index;
  index.setColorIndex(3);
  ext->setEntityColor(face, index);
  ASSERT_TRUE(ext->getEntityColor(face, colour));
  EXPECT_EQ(colour.colorIndex(), 3);
  ext->removeEntityColor(face);
  EXPECT_FALSE(ext->getEntityColor(face, colour));
  api_del_entity(box);

  // A scripted modeller failure stops the conversion and its text stays for the caller.
  api_clear_global_error();
  acis_script_failure("api_curve_line", 0, "curve is degenerate");
  ENTITY_LIST edges;
  OdRxObjectPtr unused;
  const int res = ext->convertCurvesToEdges(rectangle(0, 0, 1, 1), edges, unused);
  EXPECT_EQ(res, ACIS_SCRIPTED_FAILURE);
  EXPECT_EQ(edges.count(), 0);
  EXPECT_EQ(api_get_last_error().error_text(), "curve is degenerate");
}

namespace
{
OdDbPolylinePtr closedPolyline(const std::vector<OdGePoint2d>& points, const std::vector<double>& bulges = {})
{
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  for (unsigned int i = 0; i < points.size(); ++i)
    p->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0);
  p->setClosed(true);
  return p;
}

SPAbox boxOf(BODY* body)
{
  ENTITY_LIST list;
  list.add(body);
  SPAbox box;
  EXPECT_TRUE(api_get_entity_box(list, box).ok());
  return box;
}

// The bridge's creator installed as the program installs it, removed after each case.
class ModelerCreator : public DbTest
{
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    odrxSetModelerGeometryCreatorService(GetVyModelerGeometryCreator());
  }
  void TearDown() override
  {
    odrxSetModelerGeometryCreatorService(nullptr);
    DbTest::TearDown();
  }
};
} // namespace

TEST_F(ModelerCreator, ClosedCurvesBecomeRegionsOfTheirArea)
{
  struct Case
  {
    const char* what;
    OdDbEntityPtr curve;
    double area;
  };
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(5, 5, 0));
  circle->setRadius(2);
  // A 10 x 20 rectangle; one with a half-round end outwards (bulge 1 turns through 180 degrees).
  const Case cases[] = {
    {"rectangle", closedPolyline({{0, 0}, {10, 0}, {10, 20}, {0, 20}}), 200},
    {"round end", closedPolyline({{0, 0}, {10, 0}, {10, 20}, {0, 20}}, {0, 1}), 200 + M_PI * 100 / 2},
    {"circle", circle, M_PI * 4},
  };
  for (const Case& c : cases) {
    OdArray<OdDbEntityPtr> curves;
    curves.push_back(c.curve);
    OdArray<OdDbRegionPtr> regions;
    ASSERT_EQ(OdDbRegion::createFromCurves(curves, regions), eOk) << c.what;
    ASSERT_EQ(regions.size(), 1u) << c.what;
    BODY* body = GetVyModelerExtension()->getRegionBody(regions[0]);
    ASSERT_NE(body, nullptr) << c.what;
    EXPECT_TRUE(is_sheet_body(body)) << c.what;
    EXPECT_NEAR(area(body), c.area, 1e-7) << c.what;
  }

  // An ellipse is a region of area pi a b (its edge a spline within 1e-9 of it).
  {
    OdDbEllipsePtr e = OdDbEllipse::createObject();
    e->set(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5);
    OdArray<OdDbEntityPtr> curves;
    curves.push_back(e);
    OdArray<OdDbRegionPtr> regions;
    ASSERT_EQ(OdDbRegion::createFromCurves(curves, regions), eOk);
    ASSERT_EQ(regions.size(), 1u);
    double area = 0, accy = 0;
    api_ent_area(GetVyModelerExtension()->getRegionBody(regions[0]), 1e-7, area, accy);
    EXPECT_NEAR(area, M_PI * 4 * 2, 1e-9);
  }
  // Open and straight curves make no region; the answer says why.
  OdDbPolylinePtr open = closedPolyline({{0, 0}, {10, 0}, {10, 20}});
  open->setClosed(false);
  const std::pair<OdDbEntityPtr, OdResult> refused[] = {
    {open, eInvalidInput},
    {line({0, 0, 0}, {1, 0, 0}), eInvalidInput},
  };
  for (const auto& r : refused) {
    OdArray<OdDbEntityPtr> curves;
    curves.push_back(r.first);
    OdArray<OdDbRegionPtr> regions;
    EXPECT_EQ(OdDbRegion::createFromCurves(curves, regions), r.second) << r.first->isA()->name().c_str();
    EXPECT_TRUE(regions.isEmpty());
  }
}

TEST_F(ModelerCreator, ProfilesExtrudeIntoSolidsThatMoveAsValues)
{
  // A 10 x 20 rectangle 30 up: the box of the checks, 12 edges, 4 to a face, 2 faces along Z.
  OdDbPolylinePtr rect = closedPolyline({{0, 0}, {10, 0}, {10, 20}, {0, 20}});
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  ASSERT_EQ(solid->createExtrudedSolid(rect, 30, OdGeVector3d::kZAxis, 0), eOk);
  BODY* body = GetVyModelerExtension()->getSolidBody(solid);
  ASSERT_NE(body, nullptr);
  ENTITY_LIST faces, edges;
  api_get_faces(body, faces), api_get_edges(body, edges);
  EXPECT_EQ(faces.count(), 6);
  EXPECT_EQ(edges.count(), 12);
  int alongZ = 0;
  for (int i = 0; i < faces.count(); ++i) {
    ENTITY_LIST faceEdges;
    api_get_edges(faces[i], faceEdges);
    EXPECT_EQ(faceEdges.count(), 4);
    alongZ += std::fabs(static_cast<FACE*>(faces[i])->normal().z) > 0.999;
  }
  EXPECT_EQ(alongZ, 2);
  double volume = 0;
  position centroid;
  api_body_mass_props(body, volume, centroid);
  EXPECT_NEAR(volume, 6000, 1e-9);
  const SPAbox box = boxOf(body);
  EXPECT_NEAR(box.high.x, 10, 1e-12);
  EXPECT_NEAR(box.high.y, 20, 1e-12);
  EXPECT_NEAR(box.high.z, 30, 1e-12);

  // A region with a hole extrudes round the hole; a negative height goes the other way.
  OdArray<OdRxObjectPtr> outer = rectangle(0, 0, 10, 10), inner = rectangle(3, 3, 4, 4);
  OdDbRegionPtr holed = regionOf({wireOf(outer), wireOf(inner)});
  OdDb3dSolidPtr ring = OdDb3dSolid::createObject();
  ASSERT_EQ(ring->createExtrudedSolid(holed, -5, OdGeVector3d::kZAxis, 0), eOk);
  api_body_mass_props(GetVyModelerExtension()->getSolidBody(ring), volume, centroid);
  EXPECT_NEAR(volume, 84 * 5, 1e-9);
  EXPECT_NEAR(centroid.z, -2.5, 1e-9);
  // Tapered, the outline narrows and the hole widens: inset by 1 over 4, a frustum less a frustum.
  OdDb3dSolidPtr tapered = OdDb3dSolid::createObject();
  ASSERT_EQ(tapered->createExtrudedSolid(holed, 4, OdGeVector3d::kZAxis, std::atan(0.25)), eOk);
  api_body_mass_props(GetVyModelerExtension()->getSolidBody(tapered), volume, centroid);
  EXPECT_NEAR(volume, 4.0 / 3 * (100 + 64 + 80) - 4.0 / 3 * (16 + 36 + 24), 1e-9);
  EXPECT_NEAR(boxOf(GetVyModelerExtension()->getSolidBody(tapered)).high.z, 4, 1e-12);
  // An extruded surface is the side faces alone.
  OdDbExtrudedSurfacePtr walls = OdDbExtrudedSurface::createObject();
  ASSERT_EQ(walls->createExtrudedSurface(rect, 30, OdGeVector3d::kZAxis, 0), eOk);
  EXPECT_TRUE(is_sheet_body(GetVyModelerExtension()->getSurfaceBody(walls)));
  EXPECT_NEAR(area(GetVyModelerExtension()->getSurfaceBody(walls)), 60 * 30, 1e-9);

  // A moved copy shares nothing with the solid it came from.
  OdDb3dSolidPtr copy = OdDb3dSolid::cast(solid->clone());
  ASSERT_EQ(copy->transformBy(OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0))), eOk);
  EXPECT_NEAR(boxOf(GetVyModelerExtension()->getSolidBody(copy)).low.x, 100, 1e-12);
  EXPECT_NEAR(boxOf(GetVyModelerExtension()->getSolidBody(solid)).low.x, 0, 1e-12);
  // A stretch would bend arcs into ellipses: refused, the solid as it was.
  OdGeMatrix3d stretch;
  stretch.entry[0][0] = 2;
  EXPECT_NE(solid->transformBy(stretch), eOk);
  EXPECT_NEAR(boxOf(GetVyModelerExtension()->getSolidBody(solid)).high.x, 10, 1e-12);

  struct Refused
  {
    const char* what;
    OdDbEntityPtr profile;
    double height, taper;
    OdResult res;
  };
  OdDbPolylinePtr roundEnd = closedPolyline({{0, 0}, {10, 0}, {10, 20}, {0, 20}}, {0, 1});
  // The round end runs on smoothly from both sides: tapered, its section at z is the profile inset
  // by d = z tan(taper), (2 + pi / 2) (10 - d)^2.
  OdDb3dSolidPtr slot = OdDb3dSolid::createObject();
  ASSERT_EQ(slot->createExtrudedSolid(roundEnd, 30, OdGeVector3d::kZAxis, 0.1), eOk);
  api_body_mass_props(GetVyModelerExtension()->getSolidBody(slot), volume, centroid);
  const double t = std::tan(0.1);
  EXPECT_NEAR(volume, (2 + M_PI / 2) * (1000 - std::pow(10 - 30 * t, 3)) / (3 * t), 1e-9);
  // Untapered, the kernel's prism: the rectangle and the half circle of radius 10 times 30.
  OdDb3dSolidPtr prism = OdDb3dSolid::createObject();
  ASSERT_EQ(prism->createExtrudedSolid(roundEnd, 30, OdGeVector3d::kZAxis, 0), eOk);
  api_body_mass_props(GetVyModelerExtension()->getSolidBody(prism), volume, centroid);
  EXPECT_NEAR(volume, 30 * (200 + 50 * M_PI), 1e-6);
  // A flatter bulge meets its sides at corners: tapered on the kernel, less than its prism.
  OdDbPolylinePtr bulged = closedPolyline({{0, 0}, {10, 0}, {10, 20}, {0, 20}}, {0, 0.5});
  OdDb3dSolidPtr leaning = OdDb3dSolid::createObject();
  ASSERT_EQ(leaning->createExtrudedSolid(bulged, 30, OdGeVector3d::kZAxis, 0.1), eOk);
  api_body_mass_props(GetVyModelerExtension()->getSolidBody(leaning), volume, centroid);
  EXPECT_GT(volume, 0);
  EXPECT_LT(volume, 30 * 300);
  const Refused refused[] = {
    {"zero height", rect, 0, 0, eInvalidInput},
    {"taper whose sides meet below the top", rect, 30, 0.2, eInvalidInput},
    {"open line", line({0, 0, 0}, {1, 0, 0}), 30, 0, eInvalidInput},
  };
  for (const Refused& r : refused) {
    OdDb3dSolidPtr s = OdDb3dSolid::createObject();
    EXPECT_EQ(s->createExtrudedSolid(r.profile, r.height, OdGeVector3d::kZAxis, r.taper), r.res) << r.what;
    EXPECT_TRUE(s->isNull()) << r.what;
  }
}

// The faces a shaded view fills: triangles that cover the body's surface, each wound outwards
// (their flux gives the volume), with a unit normal per vertex; nothing for what holds no body.
TEST_F(ModelerCreator, SolidsGiveTrianglesCoveringTheirSurfaceWoundOutwards)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(5, 5, 0));
  circle->setRadius(2);
  struct Case
  {
    const char* what;
    OdDbEntityPtr profile;
    double height, area, volume, tolerance;
  } cases[] = {
    {"box", closedPolyline({{0, 0}, {10, 0}, {10, 20}, {0, 20}}), 30, 2 * (200 + 300 + 600), 6000, 1e-9},
    // Chords inside the circle: a little less of both.
    {"cylinder", circle, 3, 2 * M_PI * 4 + 2 * M_PI * 2 * 3, M_PI * 4 * 3, 0.01},
  };
  OdModelerGeometryCreatorPtr creator = odrxGetModelerGeometryCreatorService();
  ASSERT_FALSE(creator.isNull());
  for (const Case& c : cases) {
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    ASSERT_EQ(solid->createExtrudedSolid(c.profile, c.height, OdGeVector3d::kZAxis, 0), eOk) << c.what;
    OdArray<OdGePoint3d> vertices;
    OdArray<OdInt32> faces;
    OdArray<OdGeVector3d> normals;
    ASSERT_EQ(creator->facets(solid->body().get(), vertices, faces, normals), eOk) << c.what;
    ASSERT_EQ(normals.size(), vertices.size()) << c.what;
    ASSERT_EQ(faces.size() % 4, 0u) << c.what;
    double area = 0, flux = 0;
    for (unsigned i = 0; i < faces.size(); i += 4) {
      ASSERT_EQ(faces[i], 3) << c.what;
      const OdGePoint3d& a = vertices[unsigned(faces[i + 1])];
      const OdGePoint3d& b = vertices[unsigned(faces[i + 2])];
      const OdGePoint3d& d = vertices[unsigned(faces[i + 3])];
      const OdGeVector3d n = (b - a).crossProduct(d - a);
      area += n.length() / 2;
      flux += (a.asVector() + b.asVector() + d.asVector()).dotProduct(n) / 18;
    }
    EXPECT_NEAR(area, c.area, c.area * c.tolerance) << c.what;
    EXPECT_NEAR(flux, c.volume, c.volume * c.tolerance) << c.what;
    for (const OdGeVector3d& n : normals)
      EXPECT_NEAR(n.length(), 1.0, 1e-9) << c.what;
  }
  OdArray<OdGePoint3d> vertices;
  OdArray<OdInt32> faces;
  OdArray<OdGeVector3d> normals;
  EXPECT_EQ(creator->facets(nullptr, vertices, faces, normals), eInvalidInput);
  EXPECT_TRUE(faces.isEmpty());
}
