// The bridge between drawing entities and modeller bodies: a box solid's body and faces, lines
// drawn as a closed chain covered into a region, arcs through edges and back, ray hits, colour
// attributes and modeller failures reaching the caller.
#include <gtest/gtest.h>

#include <cmath>

#include "AcisModeler.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "ModelerExtension.h"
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
