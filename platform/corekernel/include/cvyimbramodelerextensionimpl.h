#pragma once

#include "cvyimbramodelerextension.h"

// The extension a modeller module makes: solidmodel answers with its modeller (null and
// body-less entities answered before it is asked), solidstub with the fixed empty results.
// Each module defines the members and exports the one object as g_VyACISModelerExtensionImpl.
class CVyImbraModelerExtensionImpl : public CVyImbraModelerExtension
{
public:
  bool regionFromCurves(OdArray<OdRxObjectPtr>& curves, OdSmartPtr<OdDbRegion>& region) override;
  void getBBox(OdSmartPtr<OdDbEntity> entity, OdGeExtents3d& extents) override;
  void getBBoxFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, OdGeExtents3d& extents) override;
  void getBBoxEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, OdGeExtents3d& extents) override;
  void getBBoxCurve(OdSmartPtr<OdDbCurve> curve, OdGeExtents3d& extents) override;
  OdResult getEdgesFromEntity(OdSmartPtr<OdDbEntity> entity,
                              std::vector<OdSmartPtr<OdDbCurve>>& edges) override;
  OdResult getEdgesFromFace(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                            std::vector<OdSmartPtr<OdDbCurve>>& edges, OdGeVector3d* normal) override;
  bool intersectCurves(OdSmartPtr<OdDbCurve> first, OdSmartPtr<OdDbCurve> second,
                       std::vector<OdGePoint3d>& points, std::vector<IntersectionData>& records) override;
  bool offsetRegion(OdSmartPtr<OdDbRegion> region, double distance, int gapType, bool withHoles,
                    OdSmartPtr<OdDbRegion>& result) override;
  bool offsetCurve(OdSmartPtr<OdDbCurve> curve, double distance, int gapType,
                   std::vector<OdSmartPtr<OdDbCurve>>& result) override;
  bool regionFromVyRegion(VyRegion& source, OdSmartPtr<OdDbRegion>& region) override;
  bool vycontourFromCurves(const OdArray<OdRxObjectPtr>& curves, VyContour& contour) override;
  OdResult getAllContoursFromRegion(OdSmartPtr<OdDbRegion> region, std::vector<VyRegion>& regions) override;
  OdResult getVyRegionFromFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                   VyRegion& region) override;
  bool isPlanar(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) override;
  bool isCylindersurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) override;
  bool isConesurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) override;
  bool isSplinesurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) override;
  bool isTorussurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) override;
  bool isSpheresurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) override;
  bool isAnalyticsurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) override;
  bool isPlanar(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) override;
  bool isCylindersurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) override;
  bool isConesurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) override;
  bool isSplinesurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) override;
  bool isTorussurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) override;
  bool isSpheresurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) override;
  bool isAnalyticsurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) override;
  bool faceHasHoles(OdSmartPtr<OdDbEntity> entity, OdDbSubentId id) override;
  FaceType getFaceType(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id) override;
  FaceType getFaceType(OdSmartPtr<OdDbEntity> entity, FACE* face) override;
  bool getNormalNPointOfFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, FaceType& type,
                                 OdGePoint3d& point, OdGeVector3d& normal) override;
  bool pointContainment(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id, const OdGePoint3d& point,
                        OdGe::PointContainment& answer) override;
  bool pointContainment(OdSmartPtr<OdDbEntity> entity, FACE* face, const OdGePoint3d& point,
                        OdGe::PointContainment& answer) override;
  bool pointInsideRegion(OdSmartPtr<OdDbRegion> region, const OdGePoint3d& point, CONTAINMENTDATA& data,
                         double tolerance) override;
  double getAreaRegion(OdSmartPtr<OdDbRegion> region, OdResult& status) override;
  OdResult rayTest2(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& origin, const OdGeVector3d& direction,
                    double radius, OdArray<OdDbSubentId>& hits, OdArray<double>& params) override;
  bool isSphereOrTorus(const OdSmartPtr<OdDbEntity>& entity, const OdDbSubentId& id) override;
  void facetFaceOfSolid(const OdSmartPtr<OdDb3dSolid>& solid, const OdDbSubentId& id, FACE* face,
                        VySolids::CFaceTriangles& mesh) override;
  void facetAllFacesOfSolid(const OdSmartPtr<OdDb3dSolid>& solid,
                            std::vector<VySolids::CFaceTriangles>& meshes) override;
  double getVolume(const OdSmartPtr<OdDb3dSolid>& solid) override;
  OdGePoint3d getCentroid(const OdSmartPtr<OdDb3dSolid>& solid, bool& found) override;
  bool shootRay(const OdSmartPtr<OdDb3dSolid>& solid, OdGePoint3d& origin, OdGeVector3d& direction,
                double radius, OdDbSubentId& hit, OdGePoint3d& hitPoint) override;
  int shootRay(const std::vector<OdSmartPtr<OdDb3dSolid>>& solids, OdGePoint3d& origin,
               OdGeVector3d& direction, double radius, OdDbSubentId& hit, OdGePoint3d& hitPoint) override;
  void getSpaFaces(const OdSmartPtr<OdDb3dSolid>& solid, std::vector<OdDbSubentId>& ids,
                   std::vector<FACE*>& faces) override;
  void getSpaBody(const OdSmartPtr<OdDb3dSolid>& solid, BODY*& body) override;
  bool GetNeighborFacesToEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                              OdArray<OdDbFullSubentPath>& faces) override;
  bool GetNeighborFacesToVertex(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                OdArray<OdDbFullSubentPath>& faces) override;
  bool GetNeighborEdgesToVertex(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                OdArray<OdDbFullSubentPath>& edges) override;
  bool GetEndpointsOfEdge(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id, OdGePoint3d& start,
                          OdGePoint3d& end) override;
  bool GetVertexposition(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                         OdGePoint3d& position) override;
  void getVertices(OdSmartPtr<OdDbEntity> entity, std::vector<OdGePoint3d>& points) override;
  bool GetClosestPointInFace(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& point, const OdDbSubentId& id,
                             OdGePoint3d& closest, OdGeVector3d& normal, OdGeVector3d& direction) override;
  int numLumbs(const OdSmartPtr<OdDb3dSolid>& solid) override;
  int numShells(const OdSmartPtr<OdDb3dSolid>& solid) override;
  int getCurvatures(FACE* face, const OdGePoint3d& point, double& first, double& second) override;
  void removeBadCurves(OdSmartPtr<OdDbEntity>& entity) override;
  bool getSliceFromPlane(OdSmartPtr<OdDb3dSolid>& solid, bool keepOtherSide, const OdGePlane& plane,
                         OdSmartPtr<OdDb3dSolid>& otherSide) override;
  OdResult ReSetDefaultColors(OdSmartPtr<OdDbEntity> entity) override;
  int findPlaneFacesWithNormalZ(OdSmartPtr<OdDb3dSolid> solid, std::vector<OdDbSubentId>& ids,
                                std::vector<double>& heights, const OdGeVector3d& normal,
                                double tolerance) override;
};
