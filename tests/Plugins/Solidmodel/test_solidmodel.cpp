// The solid modeller through the SDK's loader: null entities and entities without a body get
// the answers of the kernel's table without reaching the modeller; a 10 x 20 x 30 box answers
// its box, edges, faces and vertices; a modeller failure is warned about as "SPAAUX" with the
// modelling message and raised as OdError 144.
#include <gtest/gtest.h>

#include <cmath>

#include <QString>
#include <QStringList>

#include "AcisModeler.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "ModelerExtension.h"
#include "ModelerGeometryCreator.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvyimbramodelerextension.h"
#include "vygeometryhelpers.h"

namespace
{
class WarningServices : public OdRxSystemServices
{
public:
  void warning(const char* group, const OdString& message) override
  {
    groups.push_back(group);
    messages.push_back(QString::fromWCharArray(message.c_str()));
  }
  OdString formatMsg(unsigned int id, ...) override
  {
    // The program's table: 852 is the modelling error.
    va_list args;
    va_start(args, id);
    const wchar_t* text = va_arg(args, const wchar_t*);
    va_end(args);
    return id == 852 ? OdString(L"Modeling operation error:\n") + text : OdString(L"?");
  }
  std::vector<std::string> groups;
  QStringList messages;
};

class SolidmodelTest : public ::testing::Test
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
    BODY* body = nullptr;
    ASSERT_TRUE(api_make_cuboid(10, 20, 30, body).ok());
    box = OdDb3dSolid::createObject();
    box->setBody(OdModelerBody::wrap(body));
  }
  void TearDown() override
  {
    acis_clear_scripted_failures();
    box.release();
    odrxSetModuleSearchPath({});
    odUninitialize();
  }
  OdStaticRxObject<WarningServices> m_services;
  CVyImbraModelerExtension* ext = nullptr;
  OdDb3dSolidPtr box;
};

OdDbSubentId faceId(int i) { return OdDbSubentId(OdDbFullSubentPath::kFaceSubentType, i); }
OdDbSubentId edgeId(int i) { return OdDbSubentId(OdDbFullSubentPath::kEdgeSubentType, i); }
} // namespace

TEST_F(SolidmodelTest, NullAndBodilessEntitiesGetTheTablesAnswers)
{
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  // A failure scripted for every modeller call shows whether one was made.
  acis_script_failure("*", 0, "the modeller was asked");
  for (const OdDbEntityPtr& entity : {OdDbEntityPtr(), OdDbEntityPtr(line)}) {
    SCOPED_TRACE(entity.isNull() ? "null" : "line");
    const OdGeExtents3d marked(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6));
    OdGeExtents3d extents = marked;
    OdDbSubentId face = faceId(1), edge = edgeId(1);
    ext->getBBoxFace(entity, face, extents);
    ext->getBBoxEdge(entity, edge, extents);
    EXPECT_EQ(extents.maxPoint(), marked.maxPoint());
    std::vector<OdDbCurvePtr> edges{OdDbLine::createObject()};
    EXPECT_EQ(ext->getEdgesFromEntity(entity, edges), eNotApplicable);
    EXPECT_TRUE(edges.empty());
    edges.push_back(OdDbLine::createObject());
    EXPECT_EQ(ext->getEdgesFromFace(entity, face, edges, nullptr), eNotApplicable);
    EXPECT_TRUE(edges.empty());
    VyRegion region;
    EXPECT_EQ(ext->getVyRegionFromFlatFace(entity, face, region), eNotApplicable);
    EXPECT_EQ(ext->getFaceType(entity, face), CVyImbraModelerExtension::kNoFace);
    CVyImbraModelerExtension::FaceType type = CVyImbraModelerExtension::kSpline;
    OdGePoint3d point(7, 7, 7);
    OdGeVector3d normal(0, 1, 0);
    EXPECT_FALSE(ext->getNormalNPointOfFlatFace(entity, face, type, point, normal));
    EXPECT_EQ(type, CVyImbraModelerExtension::kSpline);
    EXPECT_EQ(point, OdGePoint3d(7, 7, 7));
    OdGe::PointContainment where = OdGe::kOnBoundary;
    EXPECT_FALSE(ext->pointContainment(entity, face, point, where));
    EXPECT_EQ(where, OdGe::kOnBoundary);
    OdArray<OdDbFullSubentPath> paths;
    EXPECT_FALSE(ext->GetNeighborFacesToEdge(entity, edge, paths));
    std::vector<OdGePoint3d> points(2);
    ext->getVertices(entity, points);
    EXPECT_TRUE(points.empty());
  }
  EXPECT_EQ(ext->getVolume(OdDb3dSolidPtr()), 0.0);
  bool found = true;
  EXPECT_EQ(ext->getCentroid(OdDb3dSolidPtr(), found), OdGePoint3d::kOrigin);
  EXPECT_FALSE(found);
  EXPECT_EQ(ext->numLumbs(OdDb3dSolidPtr()), 0);
  EXPECT_FALSE(ext->isPlanar(OdDb3dSolidPtr(), *std::make_unique<OdDbSubentId>(faceId(1))));
  EXPECT_FALSE(
    ext->intersectCurves(OdDbCurvePtr(), OdDbCurvePtr(), *std::make_unique<std::vector<OdGePoint3d>>(),
                         *std::make_unique<std::vector<CVyImbraModelerExtension::IntersectionData>>()));
  // Nothing reached the modeller: the scripted failure is still waiting.
  EDGE* edge = nullptr;
  EXPECT_EQ(api_curve_line(position(0, 0, 0), position(1, 0, 0), edge).error_text(),
            "the modeller was asked");
  EXPECT_TRUE(m_services.groups.empty());
}

TEST_F(SolidmodelTest, ABoxAnswersItsBoxEdgesFacesAndVertices)
{
  OdGeExtents3d extents;
  ext->getBBox(box, extents);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(-5, -10, -15));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(5, 10, 15));
  std::vector<OdDbCurvePtr> edges;
  ASSERT_EQ(ext->getEdgesFromEntity(box, edges), eOk);
  EXPECT_EQ(edges.size(), 12u);
  double length = 0;
  for (const OdDbCurvePtr& c : edges) {
    double end = 0, l = 0;
    c->getEndParam(end);
    c->getDistAtParam(end, l);
    length += l;
  }
  EXPECT_NEAR(length, 4 * (10 + 20 + 30), 1e-9);

  // Each edge has two faces beside it, named by their 1-based place; no edge 0 or 13.
  for (int i = 1; i <= 12; ++i) {
    OdDbSubentId edge = edgeId(i);
    OdArray<OdDbFullSubentPath> faces;
    ASSERT_TRUE(ext->GetNeighborFacesToEdge(box, edge, faces)) << i;
    ASSERT_EQ(faces.size(), 2u) << i;
    EXPECT_EQ(faces[0].subentType(), OdDbFullSubentPath::kFaceSubentType);
    EXPECT_NE(faces[0].subentIndex(), faces[1].subentIndex());
  }
  for (int i : {0, 13}) {
    OdDbSubentId edge = edgeId(i);
    OdArray<OdDbFullSubentPath> faces;
    EXPECT_FALSE(ext->GetNeighborFacesToEdge(box, edge, faces)) << i;
  }
  OdDbSubentId wrongKind = faceId(1);
  OdArray<OdDbFullSubentPath> faces;
  EXPECT_FALSE(ext->GetNeighborFacesToEdge(box, wrongKind, faces));

  int alongZ = 0;
  for (int i = 1; i <= 6; ++i) {
    OdDbSubentId face = faceId(i);
    EXPECT_EQ(ext->getFaceType(box, face), CVyImbraModelerExtension::kPlanar);
    EXPECT_TRUE(ext->isPlanar(box, face));
    EXPECT_FALSE(ext->isCylindersurface(box, face));
    CVyImbraModelerExtension::FaceType type;
    OdGePoint3d root;
    OdGeVector3d normal;
    ASSERT_TRUE(ext->getNormalNPointOfFlatFace(box, face, type, root, normal));
    alongZ += normal.isParallelTo(OdGeVector3d::kZAxis);
  }
  EXPECT_EQ(alongZ, 2);
  OdDbSubentId beyond = faceId(7);
  EXPECT_EQ(ext->getFaceType(box, beyond), CVyImbraModelerExtension::kNoFace);
  std::vector<OdGePoint3d> points;
  ext->getVertices(box, points);
  EXPECT_EQ(points.size(), 8u);
  EXPECT_NEAR(ext->getVolume(box), 6000, 1e-9);
  EXPECT_EQ(ext->numLumbs(box), 1);
  EXPECT_EQ(ext->numShells(box), 1);
}

TEST_F(SolidmodelTest, AModellerFailureIsWarnedAndRaisedAs144)
{
  acis_script_failure("api_get_faces", 0, "faces are out of reach");
  OdDbSubentId face = faceId(1);
  try {
    ext->getFaceType(box, face);
    FAIL() << "no OdError raised";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eGeneralModelingFailure);
    EXPECT_EQ(int(e.code()), 144);
  }
  ASSERT_EQ(m_services.groups.size(), 1u);
  EXPECT_EQ(m_services.groups[0], "SPAAUX");
  EXPECT_EQ(m_services.messages[0], QStringLiteral("Modeling operation error:\nfaces are out of reach"));

  // Listings through the quiet form raise without a message.
  acis_script_failure("api_get_faces", 0, "again");
  OdGeExtents3d extents;
  EXPECT_THROW(ext->getBBoxFace(box, face, extents), OdError);
  EXPECT_EQ(m_services.groups.size(), 1u);
}

TEST_F(SolidmodelTest, AFaceAnswersItsEdgesPlaneClosestPointAndCurvature)
{
  // The box is centred on the origin: its faces square to Z lie at -15 and 15.
  std::vector<OdDbSubentId> ids;
  std::vector<double> heights;
  ASSERT_EQ(ext->findPlaneFacesWithNormalZ(box, ids, heights, OdGeVector3d::kZAxis, 1e-6), 2);
  ASSERT_EQ(heights.size(), 2u);
  EXPECT_NEAR(std::min(heights[0], heights[1]), -15, 1e-9);
  EXPECT_NEAR(std::max(heights[0], heights[1]), 15, 1e-9);
  ASSERT_EQ(ext->findPlaneFacesWithNormalZ(box, ids, heights, OdGeVector3d(1, 1, 0).normal(), 1e-6), 0);
  EXPECT_TRUE(ids.empty());

  ASSERT_EQ(ext->findPlaneFacesWithNormalZ(box, ids, heights, OdGeVector3d::kZAxis, 1e-6), 2);
  OdDbSubentId top = heights[0] > 0 ? ids[0] : ids[1];
  std::vector<OdDbCurvePtr> edges;
  ASSERT_EQ(ext->getEdgesFromFace(box, top, edges, nullptr), eOk);
  ASSERT_EQ(edges.size(), 4u);
  for (const OdDbCurvePtr& c : edges) {
    OdGePoint3d start;
    c->getStartPoint(start);
    EXPECT_NEAR(start.z, 15, 1e-9);
  }
  // Wrong kind and an index beyond the faces: no body part to answer.
  for (const OdDbSubentId& bad : {edgeId(1), faceId(7)})
    EXPECT_EQ(ext->getEdgesFromFace(box, bad, edges, nullptr), eInvalidInput);

  // The nearest point of the top face's plane, and two directions in it.
  OdGePoint3d closest;
  OdGeVector3d u, v;
  ASSERT_TRUE(ext->GetClosestPointInFace(box, OdGePoint3d(1, 2, 40), top, closest, u, v));
  EXPECT_TRUE(closest.isEqualTo(OdGePoint3d(1, 2, 15))) << closest.x << " " << closest.y << " " << closest.z;
  EXPECT_NEAR(u.dotProduct(OdGeVector3d::kZAxis), 0, 1e-12);
  EXPECT_NEAR(v.dotProduct(OdGeVector3d::kZAxis), 0, 1e-12);
  EXPECT_FALSE(ext->GetClosestPointInFace(box, OdGePoint3d(), edgeId(1), closest, u, v));

  // Every corner of a box has three faces and three edges.
  for (int i = 1; i <= 8; ++i) {
    OdArray<OdDbFullSubentPath> faces, around;
    const OdDbSubentId vertex(OdDbFullSubentPath::kVertexSubentType, i);
    ASSERT_TRUE(ext->GetNeighborFacesToVertex(box, vertex, faces)) << i;
    ASSERT_TRUE(ext->GetNeighborEdgesToVertex(box, vertex, around)) << i;
    EXPECT_EQ(faces.size(), 3u) << i;
    EXPECT_EQ(around.size(), 3u) << i;
    if (around.size() == 3u) {
      EXPECT_EQ(around[0].subentType(), OdDbFullSubentPath::kEdgeSubentType);
    }
  }
  OdArray<OdDbFullSubentPath> none;
  EXPECT_FALSE(
    ext->GetNeighborFacesToVertex(box, OdDbSubentId(OdDbFullSubentPath::kVertexSubentType, 9), none));
  EXPECT_FALSE(ext->GetNeighborEdgesToVertex(box, edgeId(1), none));

  // An edge's ends come end first; a full list is emptied before it is filled.
  BODY* body = GetVyModelerExtension()->getSolidBody(box);
  ENTITY_LIST bodyEdges;
  api_get_edges(body, bodyEdges);
  OdGePoint3d first, second;
  ASSERT_TRUE(ext->GetEndpointsOfEdge(box, edgeId(1), first, second));
  const position end = static_cast<EDGE*>(bodyEdges[0])->end_pos();
  const position start = static_cast<EDGE*>(bodyEdges[0])->start_pos();
  EXPECT_EQ(first, OdGePoint3d(end.x, end.y, end.z));
  EXPECT_EQ(second, OdGePoint3d(start.x, start.y, start.z));
  OdArray<OdDbFullSubentPath> beside{OdDbFullSubentPath(), OdDbFullSubentPath(), OdDbFullSubentPath()};
  OdDbSubentId firstEdge = edgeId(1);
  ASSERT_TRUE(ext->GetNeighborFacesToEdge(box, firstEdge, beside));
  EXPECT_EQ(beside.size(), 2u);

  // A flat face does not bend.
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  double product = 9, sum = 9;
  EXPECT_EQ(ext->getCurvatures(static_cast<FACE*>(faces[0]), OdGePoint3d(), product, sum), 0);
  EXPECT_EQ(product, 0.0);
  EXPECT_EQ(sum, 0.0);
}

TEST_F(SolidmodelTest, ACurvesBoxComesFromItsEdgesWhichAreThenDeleted)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(5);
  OdGeExtents3d extents;
  ext->getBBoxCurve(circle, extents);
  ASSERT_TRUE(extents.isValidExtents());
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(-5, -5, 0), OdGeTol(1e-6)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(5, 5, 0), OdGeTol(1e-6)));
  // A curve the modeller cannot take keeps the failure extents.
  OdDbCirclePtr flat = OdDbCircle::createObject();
  ext->getBBoxCurve(flat, extents);
  EXPECT_FALSE(extents.isValidExtents());
}

class SolidHelpersTest : public SolidmodelTest
{
protected:
  void SetUp() override
  {
    SolidmodelTest::SetUp();
    odrxSetModelerGeometryCreatorService(GetVyModelerGeometryCreator());
  }
  void TearDown() override
  {
    odrxSetModelerGeometryCreatorService(nullptr);
    SolidmodelTest::TearDown();
  }
};

TEST_F(SolidHelpersTest, TheKernelsCylinderHasASideFaceThatBends)
{
  OdResult status = eOk;
  OdDb3dSolidPtr cylinder =
    VySolids::MakeCylinder(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 0, 2), 2, 10, status);
  ASSERT_EQ(status, eOk);
  ASSERT_FALSE(cylinder.isNull());
  const std::vector<OdDbSubentId> ids = VySolids::getFaces(cylinder.get());
  ASSERT_EQ(ids.size(), 3u);
  int sides = 0, flats = 0;
  for (OdDbSubentId id : ids) {
    // Planes and round cylinders are each their own kind, not the other analytic kind.
    EXPECT_FALSE(ext->isConesurface(cylinder, id));
    EXPECT_FALSE(ext->isAnalyticsurface(cylinder, id));
    sides += ext->getFaceType(cylinder, id) == CVyImbraModelerExtension::kCylindrical;
    flats += ext->getFaceType(cylinder, id) == CVyImbraModelerExtension::kPlanar;
  }
  EXPECT_EQ(sides, 1);
  EXPECT_EQ(flats, 2);
  OdGePoint3d low, high;
  ASSERT_TRUE(VyBBox::minmaxBox(cylinder.get(), low, high));
  EXPECT_TRUE(low.isEqualTo(OdGePoint3d(-1, 0, 3), OdGeTol(1e-6)));
  EXPECT_TRUE(high.isEqualTo(OdGePoint3d(3, 4, 13), OdGeTol(1e-6)));
  // The modeller measures a round body to within its facets.
  EXPECT_NEAR(ext->getVolume(cylinder), M_PI * 4 * 10, 0.01 * M_PI * 4 * 10);

  // The side: the point nearest to one outside it, and the bend of a radius 2 round.
  BODY* body = GetVyModelerExtension()->getSolidBody(cylinder);
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  for (int i = 0; i < faces.count(); ++i) {
    auto* face = static_cast<FACE*>(faces[i]);
    if (!is_cylindrical_face(face))
      continue;
    double product = 9, sum = 9;
    ext->getCurvatures(face, OdGePoint3d(3, 2, 5), product, sum);
    EXPECT_NEAR(product, 0, 1e-12);
    EXPECT_NEAR(sum, 0.5, 1e-12);
    OdGePoint3d closest;
    OdGeVector3d u, v;
    ASSERT_TRUE(ext->GetClosestPointInFace(cylinder, OdGePoint3d(11, 2, 5), ids[size_t(i)], closest, u, v));
    EXPECT_TRUE(closest.isEqualTo(OdGePoint3d(3, 2, 5), OdGeTol(1e-9)));
  }

  for (const auto& bad : {std::make_pair(OdGeVector3d(), 2.0), std::make_pair(OdGeVector3d::kZAxis, 0.0),
                          std::make_pair(OdGeVector3d::kZAxis, -1.0)}) {
    EXPECT_TRUE(VySolids::MakeCylinder(OdGePoint3d(), bad.first, bad.second, 5, status).isNull());
    EXPECT_EQ(status, eInvalidInput);
  }
}

TEST_F(SolidHelpersTest, ATaperedCirclesConeSideBendsByItsRadiusAndLeansAlongItsSide)
{
  // Radius 3 at z = 0 narrowing to 2 at z = 4: a slope of -1/4.
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setRadius(3);
  OdDb3dSolidPtr frustum = OdDb3dSolid::createObject();
  ASSERT_EQ(frustum->createExtrudedSolid(circle, 4, OdGeVector3d::kZAxis, std::atan(0.25)), eOk);
  std::vector<OdDbSubentId> ids = VySolids::getFaces(frustum.get());
  BODY* body = GetVyModelerExtension()->getSolidBody(frustum);
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  ASSERT_EQ(size_t(faces.count()), ids.size());
  int cones = 0;
  for (int i = 0; i < faces.count(); ++i) {
    auto* face = static_cast<FACE*>(faces[i]);
    if (!is_conical_face(face))
      continue;
    ++cones;
    EXPECT_EQ(ext->getFaceType(frustum, ids[size_t(i)]), CVyImbraModelerExtension::kConical);
    double product = 9, sum = 9;
    ext->getCurvatures(face, OdGePoint3d(2.5, 0, 2), product, sum);
    EXPECT_NEAR(product, 0, 1e-12);
    EXPECT_NEAR(sum, 1 / (2.5 * std::sqrt(1 + 1.0 / 16)), 1e-12);
    // The nearest point of the side line from (3, 0) to (2, 4) to one well outside it.
    OdGePoint3d closest;
    OdGeVector3d u, v;
    ASSERT_TRUE(ext->GetClosestPointInFace(frustum, OdGePoint3d(10, 0, 2), ids[size_t(i)], closest, u, v));
    EXPECT_TRUE(closest.isEqualTo(OdGePoint3d(3 - 1.0 / 17, 0, 4.0 / 17), OdGeTol(1e-9)));
    EXPECT_NEAR(u.normal().crossProduct(v.normal()).dotProduct(OdGeVector3d(-1, 0, 4).normal()), 0, 1e-9);
  }
  EXPECT_EQ(cones, 1);
}

TEST_F(SolidHelpersTest, SubtractionMakesANewSolidAndLeavesBothAsTheyWere)
{
  BODY* far = nullptr;
  ASSERT_TRUE(api_make_cuboid(2, 2, 2, far).ok());
  SPAtransf move;
  move.m[0][3] = 100;
  ASSERT_TRUE(api_apply_transf(far, move).ok());
  OdDb3dSolidPtr tool = OdDb3dSolid::createObject();
  tool->setBody(OdModelerBody::wrap(far));

  OdResult status = eInvalidInput;
  OdDb3dSolidPtr rest = VySolids::subtractSolids(box.get(), tool.get(), status);
  ASSERT_EQ(status, eOk);
  ASSERT_FALSE(rest.isNull());
  EXPECT_NEAR(ext->getVolume(rest), 6000, 1e-9);
  EXPECT_NE(GetVyModelerExtension()->getSolidBody(rest), GetVyModelerExtension()->getSolidBody(box));
  EXPECT_NEAR(ext->getVolume(tool), 8, 1e-9);

  // Bodies that meet subtract on the kernel: a cavity, both sources as they were.
  OdDb3dSolidPtr inside = OdDb3dSolid::createObject();
  BODY* small = nullptr;
  ASSERT_TRUE(api_make_cuboid(2, 2, 2, small).ok());
  inside->setBody(OdModelerBody::wrap(small));
  OdDb3dSolidPtr hollow = VySolids::subtractSolids(box.get(), inside.get(), status);
  ASSERT_EQ(status, eOk);
  ASSERT_FALSE(hollow.isNull());
  EXPECT_NEAR(ext->getVolume(hollow), 6000 - 8, 1e-9);
  EXPECT_NEAR(ext->getVolume(box), 6000, 1e-9);
  EXPECT_NEAR(ext->getVolume(inside), 8, 1e-9);
  // A modeller failure: nothing made, nothing changed.
  acis_script_failure("api_boolean", ACIS_NOT_SUPPORTED, "not today");
  EXPECT_TRUE(VySolids::subtractSolids(box.get(), inside.get(), status).isNull());
  EXPECT_EQ(status, eGeneralModelingFailure);
  EXPECT_NEAR(ext->getVolume(box), 6000, 1e-9);
  EXPECT_TRUE(VySolids::subtractSolids(box.get(), OdDb3dSolid::createObject().get(), status).isNull());
  EXPECT_EQ(status, eInvalidInput);

  // Extents: a solid's from its body, a line's from itself, nothing for an empty solid.
  OdGePoint3d low(7, 7, 7), high(7, 7, 7);
  EXPECT_FALSE(VyBBox::minmaxBox(OdDb3dSolid::createObject().get(), low, high));
  EXPECT_FALSE(VyBBox::minmaxBox(nullptr, low, high));
  EXPECT_EQ(low, OdGePoint3d(7, 7, 7));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(4, -1, 0));
  line->setEndPoint(OdGePoint3d(1, 2, 3));
  ASSERT_TRUE(VyBBox::minmaxBox(line.get(), low, high));
  EXPECT_EQ(low, OdGePoint3d(1, -1, 0));
  EXPECT_EQ(high, OdGePoint3d(4, 2, 3));
  EXPECT_TRUE(VySolids::getFaces(nullptr).empty());
  EXPECT_EQ(VySolids::getFaces(box.get()).size(), 6u);
}
