/*
 * Turns drawing entities into modeller geometry, questions or changes it there, and hands the
 * answer back as entities, ids, points or numbers. The class is a set of static functions with no
 * fields of its own, so calls share nothing through it. A part of an entity is named by an
 * OdDbSubentId, or by a FACE pointer where the caller has already looked it up. Failure reaches
 * the caller as false, a null pointer, an OdResult or a raised OdError, depending on the function,
 * so each call needs its own check.
 */
#pragma once

#include "RxObject.h"
#include "cvyimbramodelerextension.h"

// These modeller types appear below only by pointer or reference, so naming them is enough and no
// modeller header is needed for them here.
class outcome;
class EDGE;
class ENTITY_LIST;

// The modeller's operations behind the kernel's extension, one for each of its questions.
class CVySpatialModeler : public OdRxObject
{
public:
  using FaceType = CVyImbraModelerExtension::FaceType;
  using IntersectionData = CVyImbraModelerExtension::IntersectionData;
  // The curve list is in and out: a long chain of tiny lines can come back as one spline curve in
  // its place. The region is released first, so the old one is gone even when the answer is false.
  static bool regionFromCurves(OdArray<OdRxObjectPtr>& curves, OdSmartPtr<OdDbRegion>& region);
  // One closed spline through the starts of the curves (or edges) at their running lengths;
  // null when none can be made.
  static EDGE* substituteCurvesBySpline(OdArray<OdRxObjectPtr>& curves);
  // The edge returned is new and is not added to the list passed in, so the caller has to delete
  // it.
  static EDGE* substituteCurvesBySpline(ENTITY_LIST& edges);
  // Whether the curves cross at the record's hit: at an end of either, or where both relations
  // say they cross.
  static bool isIntersectionCrossing(ENTITY_LIST& firstEdges, bool, ENTITY_LIST& secondEdges, bool,
                                     const OdGePoint3d& point, IntersectionData& record);
  static void getBBox(OdSmartPtr<OdDbEntity> entity, OdGeExtents3d& extents);
  static void getBBoxFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, OdGeExtents3d& extents);
  static void getBBoxEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, OdGeExtents3d& extents);
  static void getBBoxCurve(OdSmartPtr<OdDbCurve> curve, OdGeExtents3d& extents);
  static OdResult getEdgesFromEntity(OdSmartPtr<OdDbEntity> entity,
                                     std::vector<OdSmartPtr<OdDbCurve>>& edges);
  static OdResult getEdgesFromFace(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                   std::vector<OdSmartPtr<OdDbCurve>>& edges, OdGeVector3d* normal);
  // Both vectors are cleared and then filled in step, so records[i] describes points[i]. False can
  // still come with hits: it is also the answer when one pair of edges could not be intersected
  // while others could.
  static bool intersectCurves(OdSmartPtr<OdDbCurve> first, OdSmartPtr<OdDbCurve> second,
                              std::vector<OdGePoint3d>& points, std::vector<IntersectionData>& records);
  // With withHoles false the holes are left out and the offset area comes back filled. The result
  // is assigned only on success, so after false it still holds what the caller put in.
  static bool offsetRegion(OdSmartPtr<OdDbRegion> region, double distance, int gapType, bool withHoles,
                           OdSmartPtr<OdDbRegion>& result);
  // One curve can give several, since the offset may fall into separate wires. True means that the
  // offset itself worked; a wire whose edges give no usable curves adds nothing to the list.
  static bool offsetCurve(OdSmartPtr<OdDbCurve> curve, double distance, int gapType,
                          std::vector<OdSmartPtr<OdDbCurve>>& result);
  static bool regionFromVyRegion(VyRegion& source, OdSmartPtr<OdDbRegion>& region);
  static bool vycontourFromCurves(const OdArray<OdRxObjectPtr>& curves, VyContour& contour);
  // Areas are appended, one for each lump of the region's body, and the vector is not cleared
  // first. An error part-way leaves the areas added before it.
  static OdResult getAllContoursFromRegion(OdSmartPtr<OdDbRegion> region, std::vector<VyRegion>& regions);
  // The region is cleared on entry. eNotApplicable means there was no entity; eInvalidInput covers
  // a wrong kind of id, an index out of range, a missing body and a face that is not flat.
  static OdResult getVyRegionFromFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, VyRegion& region);
  static bool isPlanar(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id);
  static bool isCylindersurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id);
  static bool isConesurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id);
  static bool isSplinesurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id);
  static bool isTorussurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id);
  static bool isSpheresurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id);
  static bool isAnalyticsurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id);
  static bool isPlanar(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id);
  static bool isCylindersurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id);
  static bool isConesurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id);
  static bool isSplinesurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id);
  static bool isTorussurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id);
  static bool isSpheresurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id);
  static bool isAnalyticsurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id);
  static bool faceHasHoles(OdSmartPtr<OdDbEntity> entity, OdDbSubentId id);
  static FaceType getFaceType(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id);
  static FaceType getFaceType(OdSmartPtr<OdDbEntity> entity, FACE* face);
  static bool getNormalNPointOfFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, FaceType& type,
                                        OdGePoint3d& point, OdGeVector3d& normal);
  static bool pointContainment(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                               const OdGePoint3d& point, OdGe::PointContainment& answer);
  static bool pointContainment(OdSmartPtr<OdDbEntity> entity, FACE* face, const OdGePoint3d& point,
                               OdGe::PointContainment& answer);
  // A point on the boundary also gives true; data.onBoundary tells the two cases apart.
  static bool pointInsideRegion(OdSmartPtr<OdDbRegion> region, const OdGePoint3d& point,
                                CONTAINMENTDATA& data, double tolerance);
  // Read status before the number: 0.0 is also what comes back with an error.
  static double getAreaRegion(OdSmartPtr<OdDbRegion> region, OdResult& status);
  static OdResult rayTest2(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& origin,
                           const OdGeVector3d& direction, double radius, OdArray<OdDbSubentId>& hits,
                           OdArray<double>& params);
  static bool isSphereOrTorus(const OdSmartPtr<OdDbEntity>& entity, const OdDbSubentId& id);
  static void facetFaceOfSolid(const OdSmartPtr<OdDb3dSolid>& solid, const OdDbSubentId& id, FACE* face,
                               VySolids::CFaceTriangles& mesh);
  static void facetAllFacesOfSolid(const OdSmartPtr<OdDb3dSolid>& solid,
                                   std::vector<VySolids::CFaceTriangles>& meshes);
  static double getVolume(const OdSmartPtr<OdDb3dSolid>& solid);
  static OdGePoint3d getCentroid(const OdSmartPtr<OdDb3dSolid>& solid, bool& found);
  static bool shootRay(const OdSmartPtr<OdDb3dSolid>& solid, OdGePoint3d& origin, OdGeVector3d& direction,
                       double radius, OdDbSubentId& hit, OdGePoint3d& hitPoint);
  static int shootRay(const std::vector<OdSmartPtr<OdDb3dSolid>>& solids, OdGePoint3d& origin,
                      OdGeVector3d& direction, double radius, OdDbSubentId& hit, OdGePoint3d& hitPoint);
  static void getSpaFaces(const OdSmartPtr<OdDb3dSolid>& solid, std::vector<OdDbSubentId>& ids,
                          std::vector<FACE*>& faces);
  static void getSpaBody(const OdSmartPtr<OdDb3dSolid>& solid, BODY*& body);
  static bool GetNeighborFacesToEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                     OdArray<OdDbFullSubentPath>& faces);
  static bool GetNeighborFacesToVertex(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                       OdArray<OdDbFullSubentPath>& faces);
  static bool GetNeighborEdgesToVertex(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                       OdArray<OdDbFullSubentPath>& edges);
  static bool GetEndpointsOfEdge(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id, OdGePoint3d& start,
                                 OdGePoint3d& end);
  static bool GetVertexposition(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id, OdGePoint3d& position);
  static void getVertices(OdSmartPtr<OdDbEntity> entity, std::vector<OdGePoint3d>& points);
  static bool GetClosestPointInFace(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& point,
                                    const OdDbSubentId& id, OdGePoint3d& closest, OdGeVector3d& normal,
                                    OdGeVector3d& direction);
  static int numLumbs(const OdSmartPtr<OdDb3dSolid>& solid);
  static int numShells(const OdSmartPtr<OdDb3dSolid>& solid);
  static int getCurvatures(FACE* face, const OdGePoint3d& point, double& first, double& second);
  static void removeBadCurves(OdSmartPtr<OdDbEntity>& entity);
  static bool getSliceFromPlane(OdSmartPtr<OdDb3dSolid>& solid, bool keepOtherSide, const OdGePlane& plane,
                                OdSmartPtr<OdDb3dSolid>& otherSide);
  static OdResult ReSetDefaultColors(OdSmartPtr<OdDbEntity> entity);
  static int findPlaneFacesWithNormalZ(OdSmartPtr<OdDb3dSolid> solid, std::vector<OdDbSubentId>& ids,
                                       std::vector<double>& heights, const OdGeVector3d& normal,
                                       double tolerance);
};

// The modeller's failures: logged (trace, and the "SPAAUX" warning of the system services)
// and raised as OdError 144, or raised without the message.
namespace DD_SpatialAPIRun
{
void log_api_error(const outcome& result);
void run_api(const outcome& result);
// Raises on failure, so it fits calls whose failure must end the work. Where a failed call is an
// ordinary answer, such as an offset that leaves nothing, the region code tests ok() itself
// instead.
void run_api_no_message(const outcome& result);
} // namespace DD_SpatialAPIRun
