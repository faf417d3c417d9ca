#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"
#include "Ge/GeEllipArc3d.h"
#include "Gi/GiGeometrySimplifier.h"
#include "Drawcomparecore/Model/DrawcompareContext.h"

class OdDbEllipse;
class OdDbEntity;

namespace Drawcompare
{
// The reverse of the vectorizing collector, used while the result is built: each primitive
// re-drawn into it becomes a new entity of the matching kind (circle, arc, ellipse, spline, line,
// point), not in any drawing, held by a result record of the current node with the current
// primitive as its source. Nothing is recorded while no node is current.
class DRAWCOMPARECORE_EXPORT DbCollector : public OdGiGeometrySimplifier, public Contextable
{
public:
  void circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType) override;
  // A degenerate ellipse becomes a line as long as its radius, centred on its centre.
  void ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType arcType) override;
  // A result drawing holds no arcs with a width: not handled here.
  bool ellipArcProc(const OdGeEllipArc3d&, double) override { return false; }
  using OdGiGeometrySimplifier::circleProc;
  using OdGiGeometrySimplifier::circularArcProc;
  void nurbsProc(const OdGeNurbCurve3d& curve) override;
  // One point: a point entity; otherwise a line per pair of points (a point where they coincide).
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;

  // Defines the ellipse entity from the arc (parameters normalised, a closed arc 0 to 2 pi).
  static bool ConvertToDbObject(const OdGeEllipArc3d& arc, OdDbEllipse* ellipse);
  // The angle from the major axis of the point at a curve parameter, on the parameter's turn
  // (0 and 2 pi kept exact), for the minor-to-major radius ratio.
  static double ParamToAngle(double param, double radiusRatio);

private:
  void record(OdDbEntity* entity);
};
} // namespace Drawcompare
