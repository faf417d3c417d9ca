#pragma once

// The kernel's questions to the solid modeller: regions from curves, offsets, intersections,
// face, edge and vertex queries, containment, facets, ray tests, mass properties and slices.
// The modeller module the kernel loads (CVyUtils::LoadModeler) answers them; without one,
// GetVyImbraModelerExtension() is null.

#include <vector>

#include "DbCurve.h"
#include "DbModelerGeometry.h"
#include "DbSubentPath.h"
#include "Ge/Ge.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "RxModule.h"

class BODY;
class FACE;

// A closed chain of drawing curves.
struct VyContour
{
  std::vector<OdSmartPtr<OdDbCurve>> curves;
  OdGeVector3d normal;   // zero when not computed
  OdGeExtents3d extents; // empty when not computed
  bool flag = false;
};

// An area: its outline and its holes.
struct VyRegion
{
  VyContour outer;
  std::vector<VyContour> holes;
  OdGeVector3d normal;
  OdGeExtents3d extents;
  int value = 0;
  // Releases the curves and the holes; normals, extents, flag and value stay.
  void clear()
  {
    outer.curves.clear();
    holes.clear();
  }
};

struct CONTAINMENTDATA
{
  bool inside = false; // inside or on the boundary
  bool onBoundary = false;
  bool undetermined = false;
};

namespace VySolids
{
struct CTriangle
{
  int vertices[3] = {0, 0, 0};
  int normals[3] = {0, 0, 0};
  int reserved = 0;
};

// The mesh of one face of a solid.
struct CFaceTriangles
{
  OdDbSubentId id;
  FACE* face = nullptr;
  std::vector<OdGePoint3d> points;
  std::vector<OdGeVector3d> normals;
  std::vector<CTriangle> triangles;
  int value = 0;
  bool flag = false;
};
} // namespace VySolids

class CVyImbraModelerExtension
{
public:
  enum FaceType
  {
    kNoFace = 0,
    kPlanar = 1,
    kConical = 2,
    kCylindrical = 3,
    kSpline = 4,
    kToroidal = 5,
    kSpherical = 6,
    kAnalytic = 7
  };

  // One meeting point of two curves.
  struct IntersectionData
  {
    int firstEdge = 0;
    int secondEdge = 0;
    double firstParam = 0.0;
    double secondParam = 0.0;
    int firstEnd = 0; // 0 inner, 1 at the curve's start, 2 at its end
    int secondEnd = 0;
    bool crossing = false;
    int relationA = 0;
    int relationB = 0;
  };

  virtual bool regionFromCurves(OdArray<OdRxObjectPtr>& curves, OdSmartPtr<OdDbRegion>& region) = 0;
  virtual void getBBox(OdSmartPtr<OdDbEntity> entity, OdGeExtents3d& extents) = 0;
  virtual void getBBoxFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, OdGeExtents3d& extents) = 0;
  virtual void getBBoxEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, OdGeExtents3d& extents) = 0;
  virtual void getBBoxCurve(OdSmartPtr<OdDbCurve> curve, OdGeExtents3d& extents) = 0;
  virtual OdResult getEdgesFromEntity(OdSmartPtr<OdDbEntity> entity,
                                      std::vector<OdSmartPtr<OdDbCurve>>& edges) = 0;
  virtual OdResult getEdgesFromFace(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                    std::vector<OdSmartPtr<OdDbCurve>>& edges, OdGeVector3d* normal) = 0;
  virtual bool intersectCurves(OdSmartPtr<OdDbCurve> first, OdSmartPtr<OdDbCurve> second,
                               std::vector<OdGePoint3d>& points, std::vector<IntersectionData>& records) = 0;
  virtual bool offsetRegion(OdSmartPtr<OdDbRegion> region, double distance, int gapType, bool withHoles,
                            OdSmartPtr<OdDbRegion>& result) = 0;
  virtual bool offsetCurve(OdSmartPtr<OdDbCurve> curve, double distance, int gapType,
                           std::vector<OdSmartPtr<OdDbCurve>>& result) = 0;
  virtual bool regionFromVyRegion(VyRegion& source, OdSmartPtr<OdDbRegion>& region) = 0;
  virtual bool vycontourFromCurves(const OdArray<OdRxObjectPtr>& curves, VyContour& contour) = 0;
  virtual OdResult getAllContoursFromRegion(OdSmartPtr<OdDbRegion> region,
                                            std::vector<VyRegion>& regions) = 0;
  virtual OdResult getVyRegionFromFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                           VyRegion& region) = 0;
  virtual bool isPlanar(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) = 0;
  virtual bool isCylindersurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) = 0;
  virtual bool isConesurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) = 0;
  virtual bool isSplinesurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) = 0;
  virtual bool isTorussurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) = 0;
  virtual bool isSpheresurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) = 0;
  virtual bool isAnalyticsurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id) = 0;
  virtual bool isPlanar(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) = 0;
  virtual bool isCylindersurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) = 0;
  virtual bool isConesurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) = 0;
  virtual bool isSplinesurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) = 0;
  virtual bool isTorussurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) = 0;
  virtual bool isSpheresurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) = 0;
  virtual bool isAnalyticsurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id) = 0;
  virtual bool faceHasHoles(OdSmartPtr<OdDbEntity> entity, OdDbSubentId id) = 0;
  virtual FaceType getFaceType(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id) = 0;
  virtual FaceType getFaceType(OdSmartPtr<OdDbEntity> entity, FACE* face) = 0;
  virtual bool getNormalNPointOfFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, FaceType& type,
                                         OdGePoint3d& point, OdGeVector3d& normal) = 0;
  virtual bool pointContainment(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                const OdGePoint3d& point, OdGe::PointContainment& answer) = 0;
  virtual bool pointContainment(OdSmartPtr<OdDbEntity> entity, FACE* face, const OdGePoint3d& point,
                                OdGe::PointContainment& answer) = 0;
  virtual bool pointInsideRegion(OdSmartPtr<OdDbRegion> region, const OdGePoint3d& point,
                                 CONTAINMENTDATA& data, double tolerance) = 0;
  virtual double getAreaRegion(OdSmartPtr<OdDbRegion> region, OdResult& status) = 0;
  virtual OdResult rayTest2(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& origin,
                            const OdGeVector3d& direction, double radius, OdArray<OdDbSubentId>& hits,
                            OdArray<double>& params) = 0;
  virtual bool isSphereOrTorus(const OdSmartPtr<OdDbEntity>& entity, const OdDbSubentId& id) = 0;
  virtual void facetFaceOfSolid(const OdSmartPtr<OdDb3dSolid>& solid, const OdDbSubentId& id, FACE* face,
                                VySolids::CFaceTriangles& mesh) = 0;
  virtual void facetAllFacesOfSolid(const OdSmartPtr<OdDb3dSolid>& solid,
                                    std::vector<VySolids::CFaceTriangles>& meshes) = 0;
  virtual double getVolume(const OdSmartPtr<OdDb3dSolid>& solid) = 0;
  virtual OdGePoint3d getCentroid(const OdSmartPtr<OdDb3dSolid>& solid, bool& found) = 0;
  virtual bool shootRay(const OdSmartPtr<OdDb3dSolid>& solid, OdGePoint3d& origin, OdGeVector3d& direction,
                        double radius, OdDbSubentId& hit, OdGePoint3d& hitPoint) = 0;
  virtual int shootRay(const std::vector<OdSmartPtr<OdDb3dSolid>>& solids, OdGePoint3d& origin,
                       OdGeVector3d& direction, double radius, OdDbSubentId& hit, OdGePoint3d& hitPoint) = 0;
  virtual void getSpaFaces(const OdSmartPtr<OdDb3dSolid>& solid, std::vector<OdDbSubentId>& ids,
                           std::vector<FACE*>& faces) = 0;
  virtual void getSpaBody(const OdSmartPtr<OdDb3dSolid>& solid, BODY*& body) = 0;
  virtual bool GetNeighborFacesToEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                      OdArray<OdDbFullSubentPath>& faces) = 0;
  virtual bool GetNeighborFacesToVertex(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                        OdArray<OdDbFullSubentPath>& faces) = 0;
  virtual bool GetNeighborEdgesToVertex(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                        OdArray<OdDbFullSubentPath>& edges) = 0;
  // first receives the edge's end and second its start.
  virtual bool GetEndpointsOfEdge(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id, OdGePoint3d& first,
                                  OdGePoint3d& second) = 0;
  virtual bool GetVertexposition(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                 OdGePoint3d& position) = 0;
  virtual void getVertices(OdSmartPtr<OdDbEntity> entity, std::vector<OdGePoint3d>& points) = 0;
  virtual bool GetClosestPointInFace(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& point,
                                     const OdDbSubentId& id, OdGePoint3d& closest, OdGeVector3d& normal,
                                     OdGeVector3d& direction) = 0;
  virtual int numLumbs(const OdSmartPtr<OdDb3dSolid>& solid) = 0;
  virtual int numShells(const OdSmartPtr<OdDb3dSolid>& solid) = 0;
  virtual int getCurvatures(FACE* face, const OdGePoint3d& point, double& first, double& second) = 0;
  virtual void removeBadCurves(OdSmartPtr<OdDbEntity>& entity) = 0;
  virtual bool getSliceFromPlane(OdSmartPtr<OdDb3dSolid>& solid, bool keepOtherSide, const OdGePlane& plane,
                                 OdSmartPtr<OdDb3dSolid>& otherSide) = 0;
  virtual OdResult ReSetDefaultColors(OdSmartPtr<OdDbEntity> entity) = 0;
  virtual int findPlaneFacesWithNormalZ(OdSmartPtr<OdDb3dSolid> solid, std::vector<OdDbSubentId>& ids,
                                        std::vector<double>& heights, const OdGeVector3d& normal,
                                        double tolerance) = 0;
  virtual ~CVyImbraModelerExtension() = default;
};

// What the kernel asks of a modeller module it loads: the module's extension.
class CVyModelerModule : public OdRxModule
{
public:
  virtual CVyImbraModelerExtension* GetVyImbraModelerExtension() = 0;
};
