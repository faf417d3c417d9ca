#pragma once

#include "DbCurve.h"
#include "DbKeptGroups.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"

class OdGeNurbCurve3d;

// A NURBS curve as drawing files hold it: degree, flags, knots, control points (with weights
// where rational) and fit points.
class ODSDK_EXPORT OdDbSpline : public OdDbKeptGroupsT<OdDbCurve>
{
  ODRX_DECLARE_MEMBERS(OdDbSpline);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbSpline();

  int degree() const;
  // Flags of group 70: 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear.
  int flags() const;
  int numControlPoints() const;
  int numFitPoints() const;
  int numKnots() const;
  // Index beyond the points raises OdError_InvalidIndex.
  OdGePoint3d controlPointAt(int index) const;
  OdGePoint3d fitPointAt(int index) const;
  double knotAt(int index) const;
  // The whole arrays, each read in one pass over the curve's groups (the accessors by index read
  // them whole too: a loop over those costs the square of the points).
  std::vector<OdGePoint3d> controlPoints() const;
  std::vector<OdGePoint3d> fitPoints() const;
  std::vector<double> knots() const;
  std::vector<double> weights() const;
  // Replaces the curve's definition by control points (and knots; empty: a uniform clamped
  // vector), written in the order files hold them. A degree below 1 or fewer points than
  // degree + 1 raises OdError(eInvalidInput).
  void setNurbsData(int degree, const std::vector<OdGePoint3d>& controlPoints,
                    const std::vector<double>& knots = std::vector<double>());
  // The same with the flags, one weight per control point where rational (other counts raise
  // OdError(eInvalidInput)) and the control-point tolerance.
  void setNurbsData(int degree, bool rational, bool closed, bool periodic,
                    const std::vector<OdGePoint3d>& controlPoints, const std::vector<double>& knots,
                    const std::vector<double>& weights, double controlPtTol);

  // How the curve was defined: by fit points or by control points (a curve with fit points is
  // one of the first kind).
  enum SplineType
  {
    kFitPoints = 0,
    kControlPoints = 1
  };
  SplineType type() const;
  // The cubic a curve defined by its fit points shows: the one through every fit point, by
  // chord-length parameters, leaving its ends along the filed tangents (estimated where none are
  // filed; a curve ending where it starts runs on smoothly through that point). False for fewer
  // than two distinct fit points or more than a drawing can sensibly hold.
  bool getFitCurve(OdGeNurbCurve3d& curve) const;
  // Moves the fit points (as many as the curve has, else OdError(eInvalidInput)) and fits the
  // curve through them again: control data the curve holds is made anew from the fit.
  void setFitPoints(const std::vector<OdGePoint3d>& points);
  // Whether the control frame (the polygon through the control points) shows with the curve.
  // A display choice of the session, not filed.
  bool cvFrame() const;
  void setCvFrame(bool show);
  void getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                    OdGePoint3dArray& controlPoints, OdGeDoubleArray& knots, OdGeDoubleArray& weights,
                    double& controlPtTol) const;
  // The plane of the control points (the filed normal where there is one); a curve whose points
  // leave every plane answers kNonPlanar, one on a line kLinear.
  bool isPlanar() const override;
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;

  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;
  bool isClosed() const override;

private:
  std::vector<OdGePoint3d> points(int code) const;
  std::vector<double> reals(int code) const;
  bool m_cvFrame = false;
};

using OdDbSplinePtr = OdSmartPtr<OdDbSpline>;
