/*
 * Presents a space NURBS curve as a plane curve: the only data is one OdGeNurbCurve3d, and the
 * inline queries for degree, knots, weights and control points forward to it. Points come back
 * through convert2d, which drops z, so the wrapped curve has to stay at z = 0 for the two forms to
 * agree. Code that needs the space form reads it through curve3d.
 */
#pragma once

#include "Ge/GeCurve2d.h"
#include "Ge/GeNurbCurve3d.h"

// A NURBS curve in the plane (the space curve with z = 0).
class ODSDK_EXPORT OdGeNurbCurve2d : public OdGeCurve2d
{
public:
  using OdGeCurve2d::length;
  OdGeNurbCurve2d() = default;
  OdGeNurbCurve2d(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
                  const OdGeDoubleArray& weights = OdGeDoubleArray(), bool isPeriodic = false);
  OdGeNurbCurve2d& set(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
                       const OdGeDoubleArray& weights = OdGeDoubleArray(), bool isPeriodic = false);

  int degree() const { return m_curve.degree(); }
  bool isRational() const { return m_curve.isRational(); }
  bool isPeriodic() const { return m_curve.isPeriodic(); }
  int numControlPoints() const { return m_curve.numControlPoints(); }
  OdGePoint2d controlPointAt(int index) const { return m_curve.controlPointAt(index).convert2d(); }
  double weightAt(int index) const { return m_curve.weightAt(index); }
  // Refers to the vector inside m_curve, so the reference must not outlive this object.
  const OdGeKnotVector& knots() const { return m_curve.knots(); }
  OdGeNurbCurve2d& hardTrimByParams(double newStartParam, double newEndParam);
  const OdGeNurbCurve3d& curve3d() const { return m_curve; }

  OdGe::EntityId type() const override { return OdGe::kNurbCurve2d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  // Allocated with new, so the caller has to release the copy.
  OdGeEntity2d* copy() const override { return new OdGeNurbCurve2d(*this); }
  bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override;
  void getInterval(OdGeInterval& interval) const override;
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Declaring this overload would hide the length overloads of OdGeCurve2d; the using declaration
  // at the top of the class keeps them callable.
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  OdGeCurve2d& reverseParam() override;
  void getGeomExtents(OdGeExtents2d& extents) const override;
  // The box of the control points.
  OdGeExtents2d boundBlock() const override;

private:
  OdGeNurbCurve3d m_curve;
};
