#pragma once

#include "DbEntity.h"
#include "Ge/GeTol.h"

class OdGeCurve3d;

// An entity along a curve with a start and an end. Parameters: a line runs from 0 to its
// length, an arc over its angles (the end above the start), a circle over [0, 2π], a polyline
// from 0 at its first vertex by one per segment (along an arc segment in proportion to the
// angle). Queries off the curve's range answer eInvalidInput; a point off the curve
// ePointNotOnEntity.
class ODSDK_EXPORT OdDbCurve : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbCurve);

public:
  // A curve class without drawing of its own draws the curve its geometry queries give.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  virtual bool isClosed() const;
  virtual bool isPeriodic() const;
  virtual OdResult getStartParam(double& param) const;
  virtual OdResult getEndParam(double& param) const;
  virtual OdResult getStartPoint(OdGePoint3d& point) const = 0;
  virtual OdResult getEndPoint(OdGePoint3d& point) const = 0;
  virtual OdResult getPointAtParam(double param, OdGePoint3d& point) const;
  virtual OdResult getParamAtPoint(const OdGePoint3d& point, double& param) const;
  virtual OdResult getDistAtParam(double param, double& dist) const;
  virtual OdResult getParamAtDist(double dist, double& param) const;
  virtual OdResult getDistAtPoint(const OdGePoint3d& point, double& dist) const;
  virtual OdResult getPointAtDist(double dist, OdGePoint3d& point) const;
  virtual OdResult getFirstDeriv(double param, OdGeVector3d& firstDeriv) const;
  virtual OdResult getFirstDeriv(const OdGePoint3d& point, OdGeVector3d& firstDeriv) const;
  virtual OdResult getSecondDeriv(double param, OdGeVector3d& secondDeriv) const;
  virtual OdResult getSecondDeriv(const OdGePoint3d& point, OdGeVector3d& secondDeriv) const;
  // With extend, a line runs on both ways and an arc becomes its full circle.
  virtual OdResult getClosestPointTo(const OdGePoint3d& givenPoint, OdGePoint3d& pointOnCurve,
                                     bool extend = false) const;
  // The point nearest to the line through givenPoint along normal (as seen along normal).
  virtual OdResult getClosestPointTo(const OdGePoint3d& givenPoint, const OdGeVector3d& normal,
                                     OdGePoint3d& pointOnCurve, bool extend = false) const;
  // The area enclosed in the curve's plane; an open curve is closed by the chord from its end
  // back to its start.
  virtual OdResult getArea(double& area) const;
  // Runs the curve the other way over the same points.
  virtual OdResult reverseCurve();

  // A new geometric curve with this entity's shape (the caller deletes it); a polyline of more
  // than one segment answers eNotImplementedYet.
  virtual OdResult getOdGeCurve(OdGeCurve3d*& pGeCurve, const OdGeTol& tol = OdGeContext::gTol) const;
  // A new, database-less entity for a segment (line), a full circle (circle) or a circular arc
  // (arc); unbounded lines answer eNotApplicable and other kinds eNotImplementedYet.
  static OdResult createFromOdGeCurve(const OdGeCurve3d& geCurve, OdDbCurve*& pDbCurve,
                                      const OdGeVector3d* normal = nullptr,
                                      const OdGeTol& tol = OdGeContext::gTol);

  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                             const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                             const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const override;
};

using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;
