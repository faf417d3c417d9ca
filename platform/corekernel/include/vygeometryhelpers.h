#pragma once

#include <vector>

#include "DbCurve.h"
#include "DbFace.h"
#include "DbModelerGeometry.h"
#include "DbPolyline.h"
#include "DbSubentPath.h"
#include "OdRxObjectPtrArray.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GeTol.h"
#include "corekernel_export.h"

// Geometry helpers of the kernel for the commands and outside modules. They answer an empty
// result or a failure status instead of throwing. Solids, regions and surfaces come from the
// installed modeller (ModelerGeometryCreator.h); without one those makers answer null with
// status eNotApplicable.

namespace VyCurvesHelper
{
// Moves entity into its normalised position: a planar entity's plane onto the XY plane through
// the origin. applied receives the transformation made (identity when nothing moved); false
// when the entity could not be moved.
COREKERNEL_EXPORT bool GetNormalizedEntity(OdDbObject* entity, OdGeMatrix3d& applied);
// A tolerance that suits the entity's size.
COREKERNEL_EXPORT OdGeTol GetNormalizedTolerance(const OdDbEntity* entity);
// The coarser of two tolerances.
COREKERNEL_EXPORT OdGeTol GetEffectiveTolerance(const OdGeTol& first, const OdGeTol& second);
// Flagged closed, or its ends meet within tol.
COREKERNEL_EXPORT bool IsDbCurveClosed(const OdDbCurve* curve, const OdGeTol& tol);
// Whether the curve crosses or touches itself away from neighbouring pieces (a closed curve's
// meeting ends do not count).
COREKERNEL_EXPORT bool IsSelfIntersectingCurve(const OdDbCurve* curve, const OdGeTol& tol);
// A new lightweight polyline with the curve's shape (a line, an arc, a lightweight polyline, or
// a 2D or planar 3D polyline); false and no result otherwise. keepWidths carries the widths of a
// 2D polyline over.
COREKERNEL_EXPORT bool ConvertToDbPolyline(const OdDbCurve* curve, OdDbPolylinePtr& result, bool keepWidths);
// The curve as points along it (arcs in steps of at most segmentAngle radians); empty when the
// curve gives none.
COREKERNEL_EXPORT std::vector<OdGePoint3d> SampleCurve(const OdDbCurve* curve, double segmentAngle = 0.1);
} // namespace VyCurvesHelper

namespace VyCurves
{
// The normal and a point of the object's plane, turned to the side of the working plane's
// normal when alignToPlane is set; a non-planar or linear object gets the working plane's
// normal, and planar answers false. False when the object gives no geometry.
COREKERNEL_EXPORT bool GetNormalAndOrigin(const OdDbObject* object, const OdGePlane& workingPlane,
                                          OdGeVector3d& normal, OdGePoint3d& origin, bool& planar,
                                          bool alignToPlane, double tol);
// Whether every entity lies in one plane (plane receives it; left as given when false).
COREKERNEL_EXPORT bool AreAllEntitiesInSamePlane(const OdArray<OdDbEntityPtr>& entities,
                                                 const OdGePlane& workingPlane, OdGePlane& plane, double tol);
// Whether the entities' planes are parallel (plane receives the first one's).
COREKERNEL_EXPORT bool AreAllEntitiesInParallelPlanes(const OdArray<OdDbEntityPtr>& entities,
                                                      const OdGePlane& workingPlane, OdGePlane& plane,
                                                      const OdGeTol& tol);
// Regions of the object: a region itself, or the regions the modeller makes of a closed curve.
COREKERNEL_EXPORT bool ConvertToRegions(const OdDbObject* object, std::vector<OdDbRegionPtr>& regions,
                                        const OdGeVector3d& normal);
// Whether the entity lies in the plane (parallelOnly: in a plane parallel to it).
COREKERNEL_EXPORT bool IsEntityInPlane(const OdGePlane& plane, const OdDbEntity* entity, bool parallelOnly,
                                       double tol);
// Whether the polyline turns without corners at every inner vertex (and at the closing vertex
// of a closed one). False for null.
COREKERNEL_EXPORT bool isSmooth(const OdDbPolyline* polyline);
// New curves at distance from the curve, appended to out: a line moved to its left (side > 0) or
// right, a circle or arc grown (side > 0) or shrunk. False for other curves, a distance that is
// not positive, or a circle or arc that would shrink to nothing.
COREKERNEL_EXPORT bool offsetCurve(const OdDbCurve* curve, double distance, int side, OdRxObjectPtrArray& out,
                                   bool keepProperties);
} // namespace VyCurves

namespace VySolids
{
COREKERNEL_EXPORT OdDb3dSolidPtr MakeSolidExtrude(const OdDbEntity* profile, const OdGePlane& workingPlane,
                                                  double height, const OdGeVector3d& direction,
                                                  double taperAngle, OdResult& status, bool checkProfile);
COREKERNEL_EXPORT OdDb3dSolidPtr MakeSolidRevolve(const OdDbEntity* profile, const OdGePoint3d& axisPoint,
                                                  const OdGeVector3d& axisDir, double angle,
                                                  double startAngle, const OdDbRevolveOptions& options,
                                                  OdResult& status);
// A wall of width and height along the path: a width by height section swept along it, placed
// by justification (0 left, 1 centre, 2 right of the path seen along normal).
COREKERNEL_EXPORT OdDb3dSolidPtr MakeWall(const OdDbCurve* path, const OdGePlane& workingPlane, double width,
                                          const OdGeVector3d& normal, double height, int justification,
                                          OdResult& status, bool checkPath);
// The face subentity ids of the solid, numbered from 1 in the order of its body's faces; empty
// for a null solid or one without a body.
COREKERNEL_EXPORT std::vector<OdDbSubentId> getFaces(const OdDb3dSolid* solid);
// A round solid cylinder: its base circle about base, its axis along direction (made a unit
// vector) for height. Null with eInvalidInput for a zero direction or a size that is not positive.
COREKERNEL_EXPORT OdDb3dSolidPtr MakeCylinder(const OdGePoint3d& base, const OdGeVector3d& direction,
                                              double radius, double height, OdResult& status);
// A new solid of blank minus tool; both stay as they are. Null with eOk when nothing of blank
// remains; null with the modeller's failure (eGeneralModelingFailure where it cannot subtract
// such bodies, eInvalidInput without both bodies) otherwise.
COREKERNEL_EXPORT OdDb3dSolidPtr subtractSolids(const OdDb3dSolid* blank, const OdDb3dSolid* tool,
                                                OdResult& status);
} // namespace VySolids

namespace VyBBox
{
// The entity's extents in world coordinates: a solid's, region's or surface's from its body,
// others from their geometry. False, and both points untouched, when it has none.
COREKERNEL_EXPORT bool minmaxBox(const OdDbEntity* entity, OdGePoint3d& minPoint, OdGePoint3d& maxPoint);
} // namespace VyBBox

namespace VySurfaces
{
COREKERNEL_EXPORT OdDbExtrudedSurfacePtr MakeSurfaceExtrude(const OdDbCurve* profile,
                                                            const OdGePlane& workingPlane, double height,
                                                            const OdGeVector3d& direction, double taperAngle,
                                                            OdResult& status);
COREKERNEL_EXPORT std::vector<OdDbExtrudedSurfacePtr>
MakeSurfaceExtrude(const OdDbRegion* profile, const OdGePlane& workingPlane, double height,
                   const OdGeVector3d& direction, double taperAngle, OdResult& status);
COREKERNEL_EXPORT OdDbSweptSurfacePtr MakeSurfaceSwept(const OdDbCurve* profile, const OdDbCurve* path,
                                                       double draftAngle, OdResult& status);
COREKERNEL_EXPORT std::vector<OdDbSweptSurfacePtr>
MakeSurfaceSwept(const OdDbRegion* profile, const OdDbCurve* path, double draftAngle, OdResult& status);
COREKERNEL_EXPORT OdDbRevolvedSurfacePtr
MakeSurfaceRevolve(const OdDbCurve* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                   double angle, double startAngle, const OdDbRevolveOptions& options, OdResult& status);
COREKERNEL_EXPORT std::vector<OdDbRevolvedSurfacePtr>
MakeSurfaceRevolve(const OdDbRegion* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                   double angle, double startAngle, const OdDbRevolveOptions& options, OdResult& status);
} // namespace VySurfaces

namespace VyFaces
{
// A region of the face's outline; null when the face is degenerate or no modeller makes one.
COREKERNEL_EXPORT OdDbRegionPtr face2region(const OdDbFace* face);
} // namespace VyFaces

// Distances for the offset of curves.
namespace VyCurvesHelper
{
// The distance to offset object by: the distance's size for a curve that can be offset (line,
// arc, circle, ellipse, lightweight, 2D or 3D polyline, spline, ray, construction line), 0 for
// anything else (and for a null object or a distance that is no number).
COREKERNEL_EXPORT double GetOffsetDistanceByObjectType(const OdDbObject* object, double distance);
// The distance of point from curve as seen along direction (the view's, towards the viewer):
// positive on the curve's left, negative on its right. 0 with distance set; eInvalidInput for a
// null curve, a zero direction or a point whose nearest curve point has no tangent, the curve's
// own code when it gives no nearest point. distance is untouched on failure.
COREKERNEL_EXPORT int GetSignedDistance(const OdGePoint3d& point, const OdDbCurve* curve,
                                        const OdGeVector3d& direction, double& distance);
} // namespace VyCurvesHelper
