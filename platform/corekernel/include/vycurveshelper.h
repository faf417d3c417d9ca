#pragma once

#include <memory>
#include <vector>

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeTol.h"
#include "corekernel_export.h"

class OdDbCurve;
class OdDbEntity;
class OdDbLine;
class OdDbPolyline;
class OdDb2dPolyline;
class OdDb3dPolyline;
class OdGeCircArc3d;
class OdGeEllipArc2d;
class OdGeEllipArc3d;
class OdGeLineSeg3d;
class OdGeLinearEnt3d;
class OdGePlane;

// A free-form curve as the kernel evaluates it.
class COREKERNEL_EXPORT CVySislCurve
{
public:
  explicit CVySislCurve(const OdGeNurbCurve3d& curve) : m_curve(curve) {}
  const OdGeNurbCurve3d& curve() const { return m_curve; }

private:
  OdGeNurbCurve3d m_curve;
};
using CVySislCurveAutoPtr = std::unique_ptr<CVySislCurve>;

namespace VyCurvesHelper
{
// One piece of an exploded polyline: kind 0 a circular arc, 1 a line segment.
struct COREKERNEL_EXPORT GeSegment
{
  int kind = 1;
  std::shared_ptr<OdGeCurve3d> curve;
};
using GeSegments = std::vector<GeSegment>;

// Boxes of Ge curves. "exact" asks for the curve's own box; otherwise any box that holds it
// (the control polygon's for a free-form curve). False when the curve has no finite box.
COREKERNEL_EXPORT bool GetGeObjectExtents(const OdGeCircArc3d& arc, OdGeExtents3d& box, bool exact);
COREKERNEL_EXPORT bool GetGeObjectExtents(const OdGeEllipArc3d& arc, OdGeExtents3d& box, bool exact);
COREKERNEL_EXPORT bool GetGeObjectExtents(const OdGeLinearEnt3d& line, OdGeExtents3d& box, bool exact);
COREKERNEL_EXPORT bool GetSislObjectExtents(const CVySislCurve* curve, OdGeExtents3d& box, bool exact);
// The free-form curve of a spline entity; false for another entity or a spline without control
// points.
COREKERNEL_EXPORT bool CreateSislObjectFromDbObject(const OdDbEntity* entity, CVySislCurveAutoPtr& curve,
                                                    bool reparametrize);
// The arcs and line segments of a polyline, in order, in world coordinates; 0 on success.
COREKERNEL_EXPORT int ExplodePolylineToGeCurves(const OdDbPolyline* polyline, GeSegments& segments,
                                                const OdGeTol& tol, bool join, void* context, int options,
                                                const OdGePlane* plane, OdDb::Planarity* planarity);
COREKERNEL_EXPORT int ExplodePolylineToGeCurves(const OdDb2dPolyline* polyline, GeSegments& segments,
                                                const OdGeTol& tol, bool join, void* context, int options,
                                                const OdGePlane* plane, OdDb::Planarity* planarity);
COREKERNEL_EXPORT int ExplodePolylineToGeCurves(const OdDb3dPolyline* polyline, GeSegments& segments,
                                                const OdGeTol& tol, bool join, void* context, int options,
                                                const OdGePlane* plane, OdDb::Planarity* planarity);
// The tolerance scaled to the size of the geometry in the box (never below the given one).
COREKERNEL_EXPORT OdGeTol NormalizeGeometricTolerance(const OdGeTol& tol, const OdGeExtents3d& box);
// The kind of an entity: 2 line, 3 xline, 4 ray, 5 arc, 6 circle, 7 ellipse, 8 lightweight
// polyline, 9 2D polyline, 10 3D polyline, 11 spline, 28 block reference, 0 any other.
COREKERNEL_EXPORT int GetDbObjectType(const OdDbEntity* entity, int group, void* reserved, bool strict);
// The point of the arc closest to point (mode 0: on the arc itself); false when there is none.
COREKERNEL_EXPORT bool GetClosestPointTo(const OdGeEllipArc3d& arc, int mode, const OdGePoint3d& point,
                                         OdGePoint3d& result, const OdGeTol& tol, void* reserved);
COREKERNEL_EXPORT bool GetClosestPointTo(const OdGeEllipArc2d& arc, int mode, const OdGePoint2d& point,
                                         OdGePoint2d& result, const OdGeTol& tol, void* reserved);
// Sets the line entity to the segment.
COREKERNEL_EXPORT bool ConvertToDbObject(const OdGeLineSeg3d& segment, OdDbLine* line);
} // namespace VyCurvesHelper

class OdDbPlotSettings;
// The paper's corners (lower left, lower right, upper right, upper left) and the printable
// area's inside its margins, in millimetres, the sheet turned as the settings plot it;
// eInvalidInput without settings.
COREKERNEL_EXPORT OdResult GetPaperProperties(const OdDbPlotSettings* settings, OdGePoint3dArray& paper,
                                              OdGePoint3dArray& printable);

namespace VyIntersect
{
// The points where two curve entities meet (modes 0: the curves as they are), added to points;
// answers their number.
COREKERNEL_EXPORT int intersectCurveCurve(const OdDbEntity* first, const OdDbEntity* second, int firstMode,
                                          int secondMode, int* count, OdGePoint3dArray& points,
                                          std::vector<double>* firstParams, std::vector<double>* secondParams,
                                          const OdGeExtents3d* within, const OdGeTol& tol, bool, bool, bool);
} // namespace VyIntersect
