#pragma once

#include "Ge/GeDoubleArray.h"
#include "Ge/GeEntity2d.h"
#include "Ge/GeExtents2d.h"
#include "Ge/GeInterval.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GeVector2dArray.h"

// A parametric curve in the plane (arcs 10, elliptical arcs 16, segments 22, NURBS 36).
class ODSDK_EXPORT OdGeCurve2d : public OdGeEntity2d
{
public:
  bool isKindOf(OdGe::EntityId entType) const override;
  bool isOn(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

  virtual void getInterval(OdGeInterval& interval) const = 0;
  virtual OdGePoint2d evalPoint(double param) const = 0;
  virtual OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const = 0;
  virtual double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const = 0;
  virtual OdGePoint2d closestPointTo(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  virtual double length(double fromParam, double toParam, double tol = 1e-10) const = 0;
  double length() const;

  void getSamplePoints(int numSample, OdGePoint2dArray& points) const;
  virtual bool hasStartPoint(OdGePoint2d& point) const;
  virtual bool hasEndPoint(OdGePoint2d& point) const;
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const;
  virtual OdGeCurve2d& reverseParam() = 0;
  // The box of the curve's points.
  virtual void getGeomExtents(OdGeExtents2d& extents) const = 0;
  // The box a caller may use to cull: for NURBS the box of the control points, which holds the
  // curve; for the other curves their extents.
  virtual OdGeExtents2d boundBlock() const;

protected:
  OdGeCurve2d() = default;
};
