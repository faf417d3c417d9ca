/*
 * Forwards the modeller extension's calls to the functions of the same names in CVySpatialModeler,
 * with a thin layer of entry checks. Many methods up to pointInsideRegion turn away null pointers,
 * and several that take a face or edge id also ask gated() whether the entity carries modeller
 * geometry. From getAreaRegion on, arguments go straight through and the modeller's own checks
 * decide. A call refused here returns before the modeller runs, so output arguments keep the
 * caller's values unless the method clears them first.
 */
#include "cvyimbramodelerextensionimpl.h"

#include "CVySpatialModeler.h"
#include "ModelerExtension.h"

namespace
{
// Only entities that carry modeller geometry reach the modeller.
bool gated(const OdDbEntityPtr& entity) { return GetVyModelerExtension()->hasModelerGeometry(entity); }
} // namespace

bool CVyImbraModelerExtensionImpl::regionFromCurves(OdArray<OdRxObjectPtr>& curves,
                                                    OdSmartPtr<OdDbRegion>& region)
{
  return CVySpatialModeler::regionFromCurves(curves, region);
}

// A null entity leaves extents as the caller passed it. Otherwise the modeller first resets
// extents to a default box, which stays when no body is found. The geometry gate is not asked
// here.
void CVyImbraModelerExtensionImpl::getBBox(OdSmartPtr<OdDbEntity> entity, OdGeExtents3d& extents)
{
  if (entity.isNull())
    return;
  CVySpatialModeler::getBBox(entity, extents);
}

// There are two ways to get no box: a refusal here keeps the caller's extents, while an id that is
// no face or is out of range leaves the default box set by the modeller. Callers that reuse one
// extents variable should reset it themselves.
void CVyImbraModelerExtensionImpl::getBBoxFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                               OdGeExtents3d& extents)
{
  if (entity.isNull() || !gated(entity))
    return;
  CVySpatialModeler::getBBoxFace(entity, id, extents);
}

// The same rules as for getBBoxFace, with an edge id in place of a face id.
void CVyImbraModelerExtensionImpl::getBBoxEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                               OdGeExtents3d& extents)
{
  if (entity.isNull() || !gated(entity))
    return;
  CVySpatialModeler::getBBoxEdge(entity, id, extents);
}

// No gate, because a plain curve has no body of its own; the modeller builds temporary edges from
// it and measures those.
void CVyImbraModelerExtensionImpl::getBBoxCurve(OdSmartPtr<OdDbCurve> curve, OdGeExtents3d& extents)
{
  if (curve.isNull())
    return;
  CVySpatialModeler::getBBoxCurve(curve, extents);
}

OdResult CVyImbraModelerExtensionImpl::getEdgesFromEntity(OdSmartPtr<OdDbEntity> entity,
                                                          std::vector<OdSmartPtr<OdDbCurve>>& edges)
{
  // Cleared before the checks, so a refused entity does not hand back the curves of an earlier
  // call.
  edges.clear();
  // eNotApplicable stands for a null entity or one without modeller geometry. An entity that
  // passes the gate but yields no body comes back from the modeller as eInvalidInput.
  if (entity.isNull() || !gated(entity))
    return eNotApplicable;
  return CVySpatialModeler::getEdgesFromEntity(entity, edges);
}

// normal may be null; it is handed down as a pointer to the step that builds the drawing curves.
// Past the gate, an id that is not a face or is out of range gives eInvalidInput.
OdResult CVyImbraModelerExtensionImpl::getEdgesFromFace(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                                        std::vector<OdSmartPtr<OdDbCurve>>& edges,
                                                        OdGeVector3d* normal)
{
  edges.clear();
  if (entity.isNull() || !gated(entity))
    return eNotApplicable;
  return CVySpatialModeler::getEdgesFromFace(entity, id, edges, normal);
}

// Both curves are needed; with either one null the answer is false, and points and records are
// left untouched.
bool CVyImbraModelerExtensionImpl::intersectCurves(OdSmartPtr<OdDbCurve> first, OdSmartPtr<OdDbCurve> second,
                                                   std::vector<OdGePoint3d>& points,
                                                   std::vector<IntersectionData>& records)
{
  if (first.isNull() || second.isNull())
    return false;
  return CVySpatialModeler::intersectCurves(first, second, points, records);
}

// A null region answers false and leaves result as it was, so test the return value before using
// result.
bool CVyImbraModelerExtensionImpl::offsetRegion(OdSmartPtr<OdDbRegion> region, double distance, int gapType,
                                                bool withHoles, OdSmartPtr<OdDbRegion>& result)
{
  if (region.isNull())
    return false;
  return CVySpatialModeler::offsetRegion(region, distance, gapType, withHoles, result);
}

// On a null curve the result vector is not cleared; curves already in it remain.
bool CVyImbraModelerExtensionImpl::offsetCurve(OdSmartPtr<OdDbCurve> curve, double distance, int gapType,
                                               std::vector<OdSmartPtr<OdDbCurve>>& result)
{
  if (curve.isNull())
    return false;
  return CVySpatialModeler::offsetCurve(curve, distance, gapType, result);
}

// source is a plain reference with no null state to test, so the call goes straight on.
bool CVyImbraModelerExtensionImpl::regionFromVyRegion(VyRegion& source, OdSmartPtr<OdDbRegion>& region)
{
  return CVySpatialModeler::regionFromVyRegion(source, region);
}

bool CVyImbraModelerExtensionImpl::vycontourFromCurves(const OdArray<OdRxObjectPtr>& curves,
                                                       VyContour& contour)
{
  return CVySpatialModeler::vycontourFromCurves(curves, contour);
}

// A null region gives eNotApplicable and leaves regions with its earlier content.
OdResult CVyImbraModelerExtensionImpl::getAllContoursFromRegion(OdSmartPtr<OdDbRegion> region,
                                                                std::vector<VyRegion>& regions)
{
  if (region.isNull())
    return eNotApplicable;
  return CVySpatialModeler::getAllContoursFromRegion(region, regions);
}

// The gate comes first because the face is looked up in the entity's body; a refusal leaves region
// unchanged.
OdResult CVyImbraModelerExtensionImpl::getVyRegionFromFlatFace(OdSmartPtr<OdDbEntity> entity,
                                                               OdDbSubentId& id, VyRegion& region)
{
  if (entity.isNull() || !gated(entity))
    return eNotApplicable;
  return CVySpatialModeler::getVyRegionFromFlatFace(entity, id, region);
}

// The surface tests for solids share one pattern: a null solid is false, and otherwise the
// modeller classifies the face through getFaceType and compares the kind. An id that is not a
// face, or whose index is out of range, is false as well.
bool CVyImbraModelerExtensionImpl::isPlanar(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id)
{
  if (solid.isNull())
    return false;
  return CVySpatialModeler::isPlanar(solid, id);
}

bool CVyImbraModelerExtensionImpl::isCylindersurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id)
{
  if (solid.isNull())
    return false;
  return CVySpatialModeler::isCylindersurface(solid, id);
}

bool CVyImbraModelerExtensionImpl::isConesurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id)
{
  if (solid.isNull())
    return false;
  return CVySpatialModeler::isConesurface(solid, id);
}

bool CVyImbraModelerExtensionImpl::isSplinesurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id)
{
  if (solid.isNull())
    return false;
  return CVySpatialModeler::isSplinesurface(solid, id);
}

bool CVyImbraModelerExtensionImpl::isTorussurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id)
{
  if (solid.isNull())
    return false;
  return CVySpatialModeler::isTorussurface(solid, id);
}

bool CVyImbraModelerExtensionImpl::isSpheresurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id)
{
  if (solid.isNull())
    return false;
  return CVySpatialModeler::isSpheresurface(solid, id);
}

// True just for analytic faces that fit none of the named kinds. The classification tries plane,
// cylinder, cone, sphere, torus and spline first, so a planar face answers false here.
bool CVyImbraModelerExtensionImpl::isAnalyticsurface(OdSmartPtr<OdDb3dSolid> solid, OdDbSubentId& id)
{
  if (solid.isNull())
    return false;
  return CVySpatialModeler::isAnalyticsurface(solid, id);
}

// The overloads for surfaces follow the same path as those for solids, since the modeller takes
// both as plain entities.
bool CVyImbraModelerExtensionImpl::isPlanar(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id)
{
  if (surface.isNull())
    return false;
  return CVySpatialModeler::isPlanar(surface, id);
}

bool CVyImbraModelerExtensionImpl::isCylindersurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id)
{
  if (surface.isNull())
    return false;
  return CVySpatialModeler::isCylindersurface(surface, id);
}

bool CVyImbraModelerExtensionImpl::isConesurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id)
{
  if (surface.isNull())
    return false;
  return CVySpatialModeler::isConesurface(surface, id);
}

bool CVyImbraModelerExtensionImpl::isSplinesurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id)
{
  if (surface.isNull())
    return false;
  return CVySpatialModeler::isSplinesurface(surface, id);
}

bool CVyImbraModelerExtensionImpl::isTorussurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id)
{
  if (surface.isNull())
    return false;
  return CVySpatialModeler::isTorussurface(surface, id);
}

bool CVyImbraModelerExtensionImpl::isSpheresurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id)
{
  if (surface.isNull())
    return false;
  return CVySpatialModeler::isSpheresurface(surface, id);
}

bool CVyImbraModelerExtensionImpl::isAnalyticsurface(OdSmartPtr<OdDbSurface> surface, OdDbSubentId& id)
{
  if (surface.isNull())
    return false;
  return CVySpatialModeler::isAnalyticsurface(surface, id);
}

// id is taken by value, unlike in the neighbouring tests, and the geometry gate is not asked.
bool CVyImbraModelerExtensionImpl::faceHasHoles(OdSmartPtr<OdDbEntity> entity, OdDbSubentId id)
{
  if (entity.isNull())
    return false;
  return CVySpatialModeler::faceHasHoles(entity, id);
}

// kNoFace covers a refused entity, an id that is no face, an index out of range and a face of
// unknown kind; the caller cannot tell these apart.
CVyImbraModelerExtension::FaceType CVyImbraModelerExtensionImpl::getFaceType(OdSmartPtr<OdDbEntity> entity,
                                                                             OdDbSubentId& id)
{
  if (entity.isNull() || !gated(entity))
    return kNoFace;
  return CVySpatialModeler::getFaceType(entity, id);
}

// The face is already in hand, so the gate is not needed. The modeller classifies the face alone
// and ignores the entity, which just has to be non-null here.
CVyImbraModelerExtension::FaceType CVyImbraModelerExtensionImpl::getFaceType(OdSmartPtr<OdDbEntity> entity,
                                                                             FACE* face)
{
  if (entity.isNull())
    return kNoFace;
  return CVySpatialModeler::getFaceType(entity, face);
}

// After the gate, type is set even when the answer is false: for a cylindrical face the call
// returns false with type kCylindrical, and point and normal are not written.
bool CVyImbraModelerExtensionImpl::getNormalNPointOfFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                                             FaceType& type, OdGePoint3d& point,
                                                             OdGeVector3d& normal)
{
  if (entity.isNull() || !gated(entity))
    return false;
  return CVySpatialModeler::getNormalNPointOfFlatFace(entity, id, type, point, normal);
}

// False has two meanings: the point lies outside, with answer set to kOutside, or no test was made
// and answer keeps its old value. Set answer before the call if the difference matters.
bool CVyImbraModelerExtensionImpl::pointContainment(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                                    const OdGePoint3d& point, OdGe::PointContainment& answer)
{
  if (entity.isNull() || !gated(entity))
    return false;
  return CVySpatialModeler::pointContainment(entity, id, point, answer);
}

// Needs a non-null entity as well as the face, although the test itself uses the face alone.
bool CVyImbraModelerExtensionImpl::pointContainment(OdSmartPtr<OdDbEntity> entity, FACE* face,
                                                    const OdGePoint3d& point, OdGe::PointContainment& answer)
{
  if (entity.isNull())
    return false;
  return CVySpatialModeler::pointContainment(entity, face, point, answer);
}

// A null region is false, and data is not written.
bool CVyImbraModelerExtensionImpl::pointInsideRegion(OdSmartPtr<OdDbRegion> region, const OdGePoint3d& point,
                                                     CONTAINMENTDATA& data, double tolerance)
{
  if (region.isNull())
    return false;
  return CVySpatialModeler::pointInsideRegion(region, point, data, tolerance);
}

// The first of the methods that pass everything on unchecked, a null region included; status is
// the modeller's to fill.
double CVyImbraModelerExtensionImpl::getAreaRegion(OdSmartPtr<OdDbRegion> region, OdResult& status)
{
  return CVySpatialModeler::getAreaRegion(region, status);
}

OdResult CVyImbraModelerExtensionImpl::rayTest2(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& origin,
                                                const OdGeVector3d& direction, double radius,
                                                OdArray<OdDbSubentId>& hits, OdArray<double>& params)
{
  return CVySpatialModeler::rayTest2(entity, origin, direction, radius, hits, params);
}

// A null entity is allowed, since the modeller's body lookup answers null for it and the result is
// false.
bool CVyImbraModelerExtensionImpl::isSphereOrTorus(const OdSmartPtr<OdDbEntity>& entity,
                                                   const OdDbSubentId& id)
{
  return CVySpatialModeler::isSphereOrTorus(entity, id);
}

void CVyImbraModelerExtensionImpl::facetFaceOfSolid(const OdSmartPtr<OdDb3dSolid>& solid,
                                                    const OdDbSubentId& id, FACE* face,
                                                    VySolids::CFaceTriangles& mesh)
{
  CVySpatialModeler::facetFaceOfSolid(solid, id, face, mesh);
}

void CVyImbraModelerExtensionImpl::facetAllFacesOfSolid(const OdSmartPtr<OdDb3dSolid>& solid,
                                                        std::vector<VySolids::CFaceTriangles>& meshes)
{
  CVySpatialModeler::facetAllFacesOfSolid(solid, meshes);
}

// A null solid, a missing body and a failed evaluation all give 0.0.
double CVyImbraModelerExtensionImpl::getVolume(const OdSmartPtr<OdDb3dSolid>& solid)
{
  return CVySpatialModeler::getVolume(solid);
}

// Read found before the point: on failure the point is the origin, which can also be a true
// centroid.
OdGePoint3d CVyImbraModelerExtensionImpl::getCentroid(const OdSmartPtr<OdDb3dSolid>& solid, bool& found)
{
  return CVySpatialModeler::getCentroid(solid, found);
}

bool CVyImbraModelerExtensionImpl::shootRay(const OdSmartPtr<OdDb3dSolid>& solid, OdGePoint3d& origin,
                                            OdGeVector3d& direction, double radius, OdDbSubentId& hit,
                                            OdGePoint3d& hitPoint)
{
  return CVySpatialModeler::shootRay(solid, origin, direction, radius, hit, hitPoint);
}

int CVyImbraModelerExtensionImpl::shootRay(const std::vector<OdSmartPtr<OdDb3dSolid>>& solids,
                                           OdGePoint3d& origin, OdGeVector3d& direction, double radius,
                                           OdDbSubentId& hit, OdGePoint3d& hitPoint)
{
  return CVySpatialModeler::shootRay(solids, origin, direction, radius, hit, hitPoint);
}

void CVyImbraModelerExtensionImpl::getSpaFaces(const OdSmartPtr<OdDb3dSolid>& solid,
                                               std::vector<OdDbSubentId>& ids, std::vector<FACE*>& faces)
{
  CVySpatialModeler::getSpaFaces(solid, ids, faces);
}

// body is overwritten in any case and becomes null when the solid has none.
void CVyImbraModelerExtensionImpl::getSpaBody(const OdSmartPtr<OdDb3dSolid>& solid, BODY*& body)
{
  CVySpatialModeler::getSpaBody(solid, body);
}

// faces is cleared by the modeller, and the returned paths carry 1-based face indices that can be
// passed back as ids.
bool CVyImbraModelerExtensionImpl::GetNeighborFacesToEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                                          OdArray<OdDbFullSubentPath>& faces)
{
  return CVySpatialModeler::GetNeighborFacesToEdge(entity, id, faces);
}

bool CVyImbraModelerExtensionImpl::GetNeighborFacesToVertex(OdSmartPtr<OdDbEntity> entity,
                                                            const OdDbSubentId& id,
                                                            OdArray<OdDbFullSubentPath>& faces)
{
  return CVySpatialModeler::GetNeighborFacesToVertex(entity, id, faces);
}

bool CVyImbraModelerExtensionImpl::GetNeighborEdgesToVertex(OdSmartPtr<OdDbEntity> entity,
                                                            const OdDbSubentId& id,
                                                            OdArray<OdDbFullSubentPath>& edges)
{
  return CVySpatialModeler::GetNeighborEdgesToVertex(entity, id, edges);
}

// start receives the edge's end position and end its start position, so the pair runs against the
// edge.
bool CVyImbraModelerExtensionImpl::GetEndpointsOfEdge(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                                      OdGePoint3d& start, OdGePoint3d& end)
{
  return CVySpatialModeler::GetEndpointsOfEdge(entity, id, start, end);
}

// position is written just when the answer is true.
bool CVyImbraModelerExtensionImpl::GetVertexposition(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                                     OdGePoint3d& position)
{
  return CVySpatialModeler::GetVertexposition(entity, id, position);
}

void CVyImbraModelerExtensionImpl::getVertices(OdSmartPtr<OdDbEntity> entity,
                                               std::vector<OdGePoint3d>& points)
{
  CVySpatialModeler::getVertices(entity, points);
}

// The last two outputs receive the two tangent vectors of the surface at the closest point, in an
// order that depends on the face's kind and sense. Take their cross product for a normal.
bool CVyImbraModelerExtensionImpl::GetClosestPointInFace(OdSmartPtr<OdDbEntity> entity,
                                                         const OdGePoint3d& point, const OdDbSubentId& id,
                                                         OdGePoint3d& closest, OdGeVector3d& normal,
                                                         OdGeVector3d& direction)
{
  return CVySpatialModeler::GetClosestPointInFace(entity, point, id, closest, normal, direction);
}

// A null solid counts 0 lumps, and numShells treats it the same way.
int CVyImbraModelerExtensionImpl::numLumbs(const OdSmartPtr<OdDb3dSolid>& solid)
{
  return CVySpatialModeler::numLumbs(solid);
}

int CVyImbraModelerExtensionImpl::numShells(const OdSmartPtr<OdDb3dSolid>& solid)
{
  return CVySpatialModeler::numShells(solid);
}

// first receives the product of the two principal curvatures and second their sum, not the
// curvatures themselves. The return value is 0 for a null face too, and the outputs are then
// untouched.
int CVyImbraModelerExtensionImpl::getCurvatures(FACE* face, const OdGePoint3d& point, double& first,
                                                double& second)
{
  return CVySpatialModeler::getCurvatures(face, point, first, second);
}

void CVyImbraModelerExtensionImpl::removeBadCurves(OdSmartPtr<OdDbEntity>& entity)
{
  CVySpatialModeler::removeBadCurves(entity);
}

// solid and otherSide are both references, so the modeller may change either pointer.
bool CVyImbraModelerExtensionImpl::getSliceFromPlane(OdSmartPtr<OdDb3dSolid>& solid, bool keepOtherSide,
                                                     const OdGePlane& plane,
                                                     OdSmartPtr<OdDb3dSolid>& otherSide)
{
  return CVySpatialModeler::getSliceFromPlane(solid, keepOtherSide, plane, otherSide);
}

OdResult CVyImbraModelerExtensionImpl::ReSetDefaultColors(OdSmartPtr<OdDbEntity> entity)
{
  return CVySpatialModeler::ReSetDefaultColors(entity);
}

// heights runs parallel to ids, and the return value is their common length. Faces looking along
// normal or against it both count.
int CVyImbraModelerExtensionImpl::findPlaneFacesWithNormalZ(OdSmartPtr<OdDb3dSolid> solid,
                                                            std::vector<OdDbSubentId>& ids,
                                                            std::vector<double>& heights,
                                                            const OdGeVector3d& normal, double tolerance)
{
  return CVySpatialModeler::findPlaneFacesWithNormalZ(solid, ids, heights, normal, tolerance);
}
