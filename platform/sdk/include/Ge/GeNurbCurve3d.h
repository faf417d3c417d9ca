#pragma once

#include "Ge/GeCurve3d.h"
#include "Ge/GeKnotVector.h"

class OdGeEllipArc3d;
class OdGeLineSeg3d;

// A NURBS curve: degree, knots, control points and (when rational) weights. Evaluation is
// de Boor's on homogeneous points over [knots[degree], knots[numControlPoints]].
class ODSDK_EXPORT OdGeNurbCurve3d : public OdGeCurve3d
{
public:
  using OdGeCurve3d::isLinear;
  using OdGeCurve3d::isPlanar;
  using OdGeCurve3d::length;
  OdGeNurbCurve3d();
  // The sizes must agree (knots = points + degree + 1, weights empty or one per point, knots
  // non-decreasing, degree >= 1); otherwise OdError(eInvalidInput).
  OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                  const OdGeDoubleArray& weights = OdGeDoubleArray(), bool isPeriodic = false);
  explicit OdGeNurbCurve3d(const OdGeLineSeg3d& segment);
  // Exact rational form of an elliptical (or circular) arc.
  explicit OdGeNurbCurve3d(const OdGeEllipArc3d& arc);

  OdGeNurbCurve3d& set(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                       const OdGeDoubleArray& weights = OdGeDoubleArray(), bool isPeriodic = false);

  int degree() const { return m_degree; }
  int order() const { return m_degree + 1; }
  bool isRational() const;
  bool isPeriodic(double& period) const override;
  bool isPeriodic() const { return m_periodic; }
  int numControlPoints() const { return static_cast<int>(m_points.size()); }
  OdGePoint3d controlPointAt(int index) const;
  OdGeNurbCurve3d& setControlPointAt(int index, const OdGePoint3d& point);
  double weightAt(int index) const;
  OdGeNurbCurve3d& setWeightAt(int index, double weight);
  int numKnots() const { return m_knots.length(); }
  double knotAt(int index) const;
  const OdGeKnotVector& knots() const { return m_knots; }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
                         OdGePoint3dArray& controlPoints, OdGeDoubleArray& weights) const;

  // Inserts a knot without changing the shape.
  OdGeNurbCurve3d& insertKnot(double param);
  // Cuts the curve to [newStartParam, newEndParam]: the shape over that range is kept exactly,
  // the rest is dropped and the ends are clamped. A range outside the curve or empty raises
  // OdError(eInvalidInput).
  OdGeNurbCurve3d& hardTrimByParams(double newStartParam, double newEndParam);

  OdGe::EntityId type() const override { return OdGe::kNurbCurve3d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity3d* copy() const override { return new OdGeNurbCurve3d(*this); }
  // Same degree, knots, points and weights; a reversed copy over the same points also counts.
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  void getInterval(OdGeInterval& interval) const override;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  bool hasStartPoint(OdGePoint3d& point) const override;
  bool hasEndPoint(OdGePoint3d& point) const override;
  OdGeCurve3d& reverseParam() override;
  void getGeomExtents(OdGeExtents3d& extents) const override;

private:
  void check() const;

  int m_degree = 1;
  OdGeKnotVector m_knots;
  OdGePoint3dArray m_points;
  OdGeDoubleArray m_weights;
  bool m_periodic = false;
};
