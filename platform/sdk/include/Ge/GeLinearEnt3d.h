#pragma once

#include "Ge/GeCurve3d.h"

// A straight curve: point = pointOnLine + t * direction. Lines are unbounded, rays bounded
// below at 0, segments run over [0, 1].
class ODSDK_EXPORT OdGeLinearEnt3d : public OdGeCurve3d
{
public:
  using OdGeCurve3d::isLinear;
  using OdGeCurve3d::isPlanar;
  using OdGeCurve3d::length;
  bool isKindOf(OdGe::EntityId entType) const override;

  OdGePoint3d pointOnLine() const { return m_point; }
  // Not normalised: a segment's direction runs from its start to its end.
  OdGeVector3d direction() const { return m_dir; }
  // The unbounded line through this entity.
  void getLine(OdGeLine3d& line) const;

  // The single common point; false when parallel, apart or not within both bounds.
  bool intersectWith(const OdGeLinearEnt3d& other, OdGePoint3d& point,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGeLinearEnt3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeLinearEnt3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isColinearTo(const OdGeLinearEnt3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  // Whether t lies within the entity's bounds (tolerance in model units along the line).
  bool containsParam(double t, const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePoint3d evalPoint(double param) const override { return m_point + m_dir * param; }
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d projClosestPointTo(const OdGePoint3d& point, const OdGeVector3d& direction,
                                 const OdGeTol& tol = OdGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = 1e-10) const override;
  bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const override;
  bool isLinear(OdGeLine3d& line, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;

protected:
  OdGeLinearEnt3d() = default;
  // The unbounded parameter of the foot of the perpendicular from point.
  double footParam(const OdGePoint3d& point) const;

  OdGePoint3d m_point;
  OdGeVector3d m_dir{1.0, 0.0, 0.0};
};

class ODSDK_EXPORT OdGeLine3d : public OdGeLinearEnt3d
{
public:
  OdGeLine3d();
  // A zero direction raises OdError(eInvalidInput).
  OdGeLine3d(const OdGePoint3d& point, const OdGeVector3d& direction);
  OdGeLine3d(const OdGePoint3d& point1, const OdGePoint3d& point2);
  OdGeLine3d& set(const OdGePoint3d& point, const OdGeVector3d& direction);
  OdGeLine3d& set(const OdGePoint3d& point1, const OdGePoint3d& point2);

  static const OdGeLine3d kXAxis;
  static const OdGeLine3d kYAxis;
  static const OdGeLine3d kZAxis;

  OdGe::EntityId type() const override { return OdGe::kLine3d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity3d* copy() const override { return new OdGeLine3d(*this); }
  // The same point set, whichever way each runs.
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  void getInterval(OdGeInterval& interval) const override;
  OdGeCurve3d& reverseParam() override;
};

// A segment from a start to an end point, parameter 0 at the start and 1 at the end.
class ODSDK_EXPORT OdGeLineSeg3d : public OdGeLinearEnt3d
{
public:
  OdGeLineSeg3d();
  OdGeLineSeg3d(const OdGePoint3d& start, const OdGePoint3d& end);
  OdGeLineSeg3d(const OdGePoint3d& point, const OdGeVector3d& direction);
  OdGeLineSeg3d& set(const OdGePoint3d& start, const OdGePoint3d& end);
  OdGeLineSeg3d& set(const OdGePoint3d& point, const OdGeVector3d& direction);

  OdGePoint3d startPoint() const { return m_point; }
  OdGePoint3d endPoint() const { return m_point + m_dir; }
  OdGePoint3d midPoint() const { return m_point + m_dir * 0.5; }

  OdGe::EntityId type() const override { return OdGe::kLineSeg3d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity3d* copy() const override { return new OdGeLineSeg3d(*this); }
  // Equal when both ends match; a segment reversed over the same points is equal.
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  void getInterval(OdGeInterval& interval) const override;
  bool hasStartPoint(OdGePoint3d& point) const override;
  bool hasEndPoint(OdGePoint3d& point) const override;
  OdGeCurve3d& reverseParam() override;
  void getGeomExtents(OdGeExtents3d& extents) const override;
};

// A half line from its base point along the direction.
class ODSDK_EXPORT OdGeRay3d : public OdGeLinearEnt3d
{
public:
  OdGeRay3d();
  OdGeRay3d(const OdGePoint3d& point, const OdGeVector3d& direction);
  OdGeRay3d(const OdGePoint3d& point1, const OdGePoint3d& point2);
  OdGeRay3d& set(const OdGePoint3d& point, const OdGeVector3d& direction);

  OdGe::EntityId type() const override { return OdGe::kRay3d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity3d* copy() const override { return new OdGeRay3d(*this); }
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  void getInterval(OdGeInterval& interval) const override;
  bool hasStartPoint(OdGePoint3d& point) const override;
  OdGeCurve3d& reverseParam() override;
};
