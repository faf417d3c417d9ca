#pragma once

#include "Ge/GeDoubleArray.h"
#include "Ge/GeEntity3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3dArray.h"

class OdGePlane;
class OdGeLine3d;

// A parametric curve in space. The numeric members (closest point, length, sampling, extents)
// work on any curve through evalPoint; the concrete classes answer exactly where they can.
class ODSDK_EXPORT OdGeCurve3d : public OdGeEntity3d
{
public:
  bool isKindOf(OdGe::EntityId entType) const override;
  bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;

  virtual void getInterval(OdGeInterval& interval) const = 0;
  OdGeInterval interval() const
  {
    OdGeInterval i;
    getInterval(i);
    return i;
  }
  virtual OdGePoint3d evalPoint(double param) const = 0;
  // derivatives receives numDeriv vectors: first, second, ... derivative at param.
  virtual OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const = 0;
  // The parameter of the curve's point nearest to point.
  virtual double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  virtual OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;
  // The point of the curve nearest to the line through point along direction.
  virtual OdGePoint3d projClosestPointTo(const OdGePoint3d& point, const OdGeVector3d& direction,
                                         const OdGeTol& tol = OdGeContext::gTol) const;
  // Arc length between two parameters (either order).
  virtual double length(double fromParam, double toParam, double tol = 1e-10) const;
  double length() const;
  // The parameter reached after travelling length from datumParam, forwards or backwards.
  virtual double paramAtLength(double datumParam, double length, bool posParamDir = true,
                               double tol = 1e-10) const;

  // numSample points evenly spread over the parameter interval (ends included).
  void getSamplePoints(int numSample, OdGePoint3dArray& points) const;
  // Points with parameters from fromParam to toParam, dense enough that no chord strays
  // further than approxEps from the curve.
  virtual void getSamplePoints(double fromParam, double toParam, double approxEps, OdGePoint3dArray& points,
                               OdGeDoubleArray& params) const;

  virtual bool hasStartPoint(OdGePoint3d& point) const;
  virtual bool hasEndPoint(OdGePoint3d& point) const;
  virtual bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const;
  virtual bool isPeriodic(double& period) const;
  // The plane holding the curve; false for a curve that is not planar (a line is planar, with
  // some plane through it).
  virtual bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPlanar(const OdGeTol& tol = OdGeContext::gTol) const;
  virtual bool isLinear(OdGeLine3d& line, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isLinear(const OdGeTol& tol = OdGeContext::gTol) const;
  // Runs the curve the other way over the same points.
  virtual OdGeCurve3d& reverseParam() = 0;
  virtual void getGeomExtents(OdGeExtents3d& extents) const;
  OdGeExtents3d geomExtents() const
  {
    OdGeExtents3d e;
    getGeomExtents(e);
    return e;
  }

  OdGeCurve3d* copyCurve() const { return static_cast<OdGeCurve3d*>(copy()); }

protected:
  OdGeCurve3d() = default;
  // Parameter range for the numeric members; unbounded curves clamp to a wide range.
  void numericRange(double& lo, double& hi) const;
};
