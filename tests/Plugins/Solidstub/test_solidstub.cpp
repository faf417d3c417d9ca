// The empty modeller through the SDK's loader: the module answers the extension it published,
// and every operation gives its fixed empty answer for a real solid and for null alike, leaving
// what it is handed as it was.
#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <dlfcn.h>

#include "AcisModeler.h"
#include "DbCircle.h"
#include "Ge/GeExtents3d.h"
#include "ModelerExtension.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"
#include "cvyimbramodelerextension.h"

namespace
{
// Gives the test two things to work with: ext, the extension interface the loaded module returned,
// and box, a real 10 x 20 x 30 solid. SetUp starts the services, sets the search path, loads the
// module, asks it for the extension and then builds the solid; TearDown drops the solid before
// shutting down. The test runs its calls twice, first with box and then with null handles. Many
// outputs are seeded with a recognisable value beforehand, so that an untouched output can be told
// from one overwritten with a default.
class SolidstubTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The services are passed by address, so they have to outlive the odUninitialize call in
    // TearDown; as a fixture member they do, since members are destroyed after TearDown has run.
    odInitialize(&m_services);
    // Must come before loadModule, which is given only the bare name "solidstub".
    odrxSetModuleSearchPath({OdString(QStringLiteral(NORU_TEST_MODULE_DIR).toStdWString())});
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(L"solidstub", false);
    // A failed ASSERT leaves SetUp at once; googletest then skips the test body but still runs
    // TearDown, where box may be null.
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
    // Emptied here and not left to the member's destructor, which would run only after
    // odUninitialize, with the SDK already shut down.
    box.release();
    odrxSetModuleSearchPath({});
    odUninitialize();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
  CVyImbraModelerExtension* ext = nullptr;
  OdDb3dSolidPtr box;
};
} // namespace

TEST_F(SolidstubTest, EveryOperationAnswersEmptyAndLeavesItsArguments)
{
  // The published pointer is the one the module answers.
  void* library = dlopen(NORU_TEST_MODULE_DIR "/solidstub.so", RTLD_NOW | RTLD_NOLOAD);
  // RTLD_NOLOAD loads nothing: dlopen gives a handle only when the library is already resident, so
  // null here means SetUp's loader did not bring in this path.
  ASSERT_NE(library, nullptr);
  void* published = dlsym(library, "g_VyACISModelerExtensionImpl");
  // Gives back only the reference dlopen took. The library stays loaded through the module from
  // SetUp, so published can still be read below.
  dlclose(library);
  ASSERT_NE(published, nullptr);
  // The symbol is itself a pointer variable and dlsym returns its address, hence the one
  // dereference before comparing with ext.
  EXPECT_EQ(*static_cast<CVyImbraModelerExtension**>(published), ext);

  for (const bool null : {false, true}) {
    SCOPED_TRACE(null ? "null" : "box");
    // In the second pass solid and entity are both null, while surface below is null in both
    // passes.
    const OdDb3dSolidPtr solid = null ? OdDb3dSolidPtr() : box;
    const OdDbEntityPtr entity = solid;
    const OdDbSurfacePtr surface;
    OdDbSubentId face(OdDbFullSubentPath::kFaceSubentType, 1);
    OdDbSubentId edge(OdDbFullSubentPath::kEdgeSubentType, 1);

    OdArray<OdRxObjectPtr> curves;
    curves.push_back(OdDbCircle::createObject());
    OdDbRegionPtr region;
    EXPECT_FALSE(ext->regionFromCurves(curves, region));
    EXPECT_EQ(curves.size(), 1u);
    EXPECT_TRUE(region.isNull());

    // A filled box, so both a reset and an enlargement would show. The four calls share it, and
    // one pair of checks after them covers them all.
    const OdGeExtents3d marked(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6));
    OdGeExtents3d extents = marked;
    ext->getBBox(entity, extents);
    ext->getBBoxFace(entity, face, extents);
    ext->getBBoxEdge(entity, edge, extents);
    ext->getBBoxCurve(OdDbCurvePtr(), extents);
    EXPECT_EQ(extents.minPoint(), marked.minPoint());
    EXPECT_EQ(extents.maxPoint(), marked.maxPoint());

    // Starting with one curve catches clearing and appending alike: the size would become 0 or 2.
    std::vector<OdDbCurvePtr> edges{OdDbCircle::createObject()};
    EXPECT_EQ(ext->getEdgesFromEntity(entity, edges), eNotImplementedYet);
    EXPECT_EQ(ext->getEdgesFromFace(entity, face, edges, nullptr), eNotImplementedYet);
    EXPECT_EQ(edges.size(), 1u);

    // The seeded point stays in the vector until getVertices near the end, where its removal
    // proves that the output was cleared and not merely left empty.
    std::vector<OdGePoint3d> points{OdGePoint3d(7, 7, 7)};
    std::vector<CVyImbraModelerExtension::IntersectionData> hits;
    EXPECT_FALSE(ext->intersectCurves(OdDbCurvePtr(), OdDbCurvePtr(), points, hits));
    EXPECT_FALSE(ext->offsetRegion(region, 1, 0, true, region));
    EXPECT_FALSE(ext->offsetCurve(OdDbCurvePtr(), 1, 0, edges));
    VyRegion vyRegion;
    // The 9 has to survive two calls, regionFromVyRegion and getVyRegionFromFlatFace; it is
    // checked after the second.
    vyRegion.value = 9;
    EXPECT_FALSE(ext->regionFromVyRegion(vyRegion, region));
    VyContour contour;
    EXPECT_FALSE(ext->vycontourFromCurves(curves, contour));
    EXPECT_TRUE(contour.curves.empty());
    std::vector<VyRegion> regions(2);
    EXPECT_EQ(ext->getAllContoursFromRegion(region, regions), eNotImplementedYet);
    EXPECT_EQ(regions.size(), 2u);
    EXPECT_EQ(ext->getVyRegionFromFlatFace(entity, face, vyRegion), eNotImplementedYet);
    EXPECT_EQ(vyRegion.value, 9);

    EXPECT_FALSE(ext->isPlanar(solid, face));
    EXPECT_FALSE(ext->isCylindersurface(solid, face));
    EXPECT_FALSE(ext->isConesurface(solid, face));
    EXPECT_FALSE(ext->isSplinesurface(solid, face));
    EXPECT_FALSE(ext->isTorussurface(solid, face));
    EXPECT_FALSE(ext->isSpheresurface(solid, face));
    EXPECT_FALSE(ext->isAnalyticsurface(solid, face));
    EXPECT_FALSE(ext->isPlanar(surface, face));
    EXPECT_FALSE(ext->isCylindersurface(surface, face));
    EXPECT_FALSE(ext->isConesurface(surface, face));
    EXPECT_FALSE(ext->isSplinesurface(surface, face));
    EXPECT_FALSE(ext->isTorussurface(surface, face));
    EXPECT_FALSE(ext->isSpheresurface(surface, face));
    EXPECT_FALSE(ext->isAnalyticsurface(surface, face));
    EXPECT_FALSE(ext->faceHasHoles(entity, face));
    EXPECT_EQ(ext->getFaceType(entity, face), CVyImbraModelerExtension::kNoFace);
    // The cast selects the overload that takes a FACE pointer instead of a subentity id.
    EXPECT_EQ(ext->getFaceType(entity, static_cast<FACE*>(nullptr)), CVyImbraModelerExtension::kNoFace);

    // Seeded with kSpline because kNoFace is this modeller's empty answer and would hide a write.
    CVyImbraModelerExtension::FaceType type = CVyImbraModelerExtension::kSpline;
    OdGePoint3d point(1, 1, 1);
    OdGeVector3d normal(0, 1, 0);
    EXPECT_FALSE(ext->getNormalNPointOfFlatFace(entity, face, type, point, normal));
    EXPECT_EQ(type, CVyImbraModelerExtension::kSpline);
    EXPECT_EQ(point, OdGePoint3d(1, 1, 1));
    EXPECT_EQ(normal, OdGeVector3d(0, 1, 0));
    OdGe::PointContainment where = OdGe::kOnBoundary;
    EXPECT_FALSE(ext->pointContainment(entity, face, point, where));
    EXPECT_FALSE(ext->pointContainment(entity, static_cast<FACE*>(nullptr), point, where));
    EXPECT_EQ(where, OdGe::kOnBoundary);
    // With all three flags set, clearing any one of them fails the combined check below.
    CONTAINMENTDATA data{true, true, true};
    EXPECT_FALSE(ext->pointInsideRegion(region, point, data, 1e-6));
    EXPECT_TRUE(data.inside && data.onBoundary && data.undetermined);
    // Starts as eOk because this output is written: an area of 0.0 alone could also belong to an
    // empty region, and only the status tells the two apart.
    OdResult status = eOk;
    EXPECT_EQ(ext->getAreaRegion(region, status), 0.0);
    EXPECT_EQ(status, eNotImplementedYet);

    OdArray<OdDbSubentId> ids;
    OdArray<double> params;
    EXPECT_EQ(ext->rayTest2(entity, point, normal, 0, ids, params), eNotImplementedYet);
    EXPECT_TRUE(ids.isEmpty() && params.isEmpty());
    EXPECT_FALSE(ext->isSphereOrTorus(entity, face));
    VySolids::CFaceTriangles mesh;
    mesh.value = 4;
    ext->facetFaceOfSolid(solid, face, nullptr, mesh);
    EXPECT_EQ(mesh.value, 4);
    EXPECT_TRUE(mesh.points.empty());
    std::vector<VySolids::CFaceTriangles> meshes;
    ext->facetAllFacesOfSolid(solid, meshes);
    EXPECT_TRUE(meshes.empty());
    EXPECT_EQ(ext->getVolume(solid), 0.0);
    // Starts true so that the check below proves the call set it to false.
    bool found = true;
    EXPECT_EQ(ext->getCentroid(solid, found), OdGePoint3d::kOrigin);
    EXPECT_FALSE(found);

    OdDbSubentId hit(OdDbFullSubentPath::kVertexSubentType, 5);
    OdGePoint3d hitPoint(3, 3, 3);
    EXPECT_FALSE(ext->shootRay(solid, point, normal, 0, hit, hitPoint));
    // Here the miss is -1, not false. In the null pass the vector still has one element, a null
    // solid. Both shootRay overloads share hit and hitPoint, so the checks below cover both.
    EXPECT_EQ(ext->shootRay(std::vector<OdDb3dSolidPtr>{solid}, point, normal, 0, hit, hitPoint), -1);
    EXPECT_EQ(hit.index(), 5);
    EXPECT_EQ(hitPoint, OdGePoint3d(3, 3, 3));
    std::vector<OdDbSubentId> faceIds;
    std::vector<FACE*> faces;
    ext->getSpaFaces(solid, faceIds, faces);
    EXPECT_TRUE(faceIds.empty() && faces.empty());
    // A marker address that is only compared, never dereferenced. A null seed could not show
    // whether the call had reset the pointer.
    BODY* body = reinterpret_cast<BODY*>(0x10);
    ext->getSpaBody(solid, body);
    EXPECT_EQ(body, reinterpret_cast<BODY*>(0x10));

    OdArray<OdDbFullSubentPath> paths;
    EXPECT_FALSE(ext->GetNeighborFacesToEdge(entity, edge, paths));
    EXPECT_FALSE(ext->GetNeighborFacesToVertex(entity, edge, paths));
    EXPECT_FALSE(ext->GetNeighborEdgesToVertex(entity, edge, paths));
    EXPECT_TRUE(paths.isEmpty());
    OdGePoint3d start(8, 8, 8), end(9, 9, 9);
    EXPECT_FALSE(ext->GetEndpointsOfEdge(entity, edge, start, end));
    EXPECT_FALSE(ext->GetVertexposition(entity, edge, start));
    EXPECT_EQ(start, OdGePoint3d(8, 8, 8));
    ext->getVertices(entity, points);
    EXPECT_TRUE(points.empty()); // the one output this modeller clears
    OdGeVector3d u, v;
    EXPECT_FALSE(ext->GetClosestPointInFace(entity, point, face, start, u, v));
    EXPECT_EQ(ext->numLumbs(solid), 0);
    EXPECT_EQ(ext->numShells(solid), 0);
    double k1 = 2, k2 = 3;
    EXPECT_EQ(ext->getCurvatures(nullptr, point, k1, k2), 0);
    EXPECT_EQ(k1, 2.0);
    // A second handle to the same entity, so a handle that was reset or replaced would differ from
    // entity.
    OdDbEntityPtr kept = entity;
    ext->removeBadCurves(kept);
    EXPECT_EQ(kept.get(), entity.get());
    OdDb3dSolidPtr sliced = solid, other;
    EXPECT_FALSE(ext->getSliceFromPlane(sliced, true, OdGePlane(), other));
    EXPECT_EQ(sliced.get(), solid.get());
    EXPECT_TRUE(other.isNull());
    EXPECT_EQ(ext->ReSetDefaultColors(entity), eNotImplementedYet);
    std::vector<double> heights;
    // faceIds is the vector getSpaFaces left empty above, so it needs no reset before this call.
    EXPECT_EQ(ext->findPlaneFacesWithNormalZ(solid, faceIds, heights, OdGeVector3d::kZAxis, 1e-6), -1);
    EXPECT_TRUE(faceIds.empty() && heights.empty());
  }
  // The box is still whole: nothing was taken from it.
  EXPECT_FALSE(box->isNull());
}
