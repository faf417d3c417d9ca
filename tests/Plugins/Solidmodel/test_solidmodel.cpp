// The solid modeller through the SDK's loader: null entities and entities without a body get
// the answers of the kernel's table without reaching the modeller; a 10 x 20 x 30 box answers
// its box, edges, faces and vertices; a modeller failure is warned about as "SPAAUX" with the
// modelling message and raised as OdError 144.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "AcisModeler.h"
#include "DbLine.h"
#include "ModelerExtension.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvyimbramodelerextension.h"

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
