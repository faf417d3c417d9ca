/*
 * Works out distances for curves: the size of an offset for the kinds that take one, and a point's
 * distance from a curve, signed by side, as seen along a view direction.
 */
#include <cmath>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "OdError.h"
#include "vygeometryhelpers.h"

namespace
{
bool offsettable(const OdDbObject* object)
{
  for (OdRxClass* kind : {OdDbLine::desc(), OdDbArc::desc(), OdDbCircle::desc(), OdDbEllipse::desc(),
                          OdDbPolyline::desc(), OdDb2dPolyline::desc(), OdDb3dPolyline::desc(), OdDbSpline::desc(),
                          OdDbRay::desc(), OdDbXline::desc()})
    if (object->isKindOf(kind))
      return true;
  return false;
}
} // namespace

// The sign is dropped: -2.5 gives 2.5 for a line. Zero answers an unsupported kind or a distance
// that is not finite.
double VyCurvesHelper::GetOffsetDistanceByObjectType(const OdDbObject* object, double distance)
{
  if (!object || !std::isfinite(distance) || !offsettable(object))
    return 0.0;
  return std::fabs(distance);
}

// Returns a result code; distance is written only with eOk.
int VyCurvesHelper::GetSignedDistance(const OdGePoint3d& point, const OdDbCurve* curve, const OdGeVector3d& direction,
                                      double& distance)
{
  if (!curve || direction.isZeroLength())
    return eInvalidInput;
  const OdGeVector3d view = direction.normal();
  try {
    OdGePoint3d nearest;
    if (const OdResult status = curve->getClosestPointTo(point, view, nearest, false); status != eOk)
      return status;
    double param = 0.0;
    OdGeVector3d tangent;
    if (curve->getParamAtPoint(nearest, param) != eOk || curve->getFirstDeriv(param, tangent) != eOk)
      return eInvalidInput;
    // Both measured in the plane the viewer sees.
    OdGeVector3d across = point - nearest;
    across -= view * across.dotProduct(view);
    tangent -= view * tangent.dotProduct(view);
    if (tangent.isZeroLength())
      return eInvalidInput;
    const double size = across.length();
    // Looking at XY with view +Z and a tangent along +X, a point 2 above gives 2 and one 2 below
    // gives -2. A zero cross product counts as positive.
    distance = tangent.crossProduct(across).dotProduct(view) < 0.0 ? -size : size;
    return eOk;
  } catch (const OdError& e) {
    return e.code();
  }
}
