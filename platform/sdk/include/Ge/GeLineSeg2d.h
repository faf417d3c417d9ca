#pragma once

#include "Ge/GeCurve2d.h"

// A segment in the plane, parameter 0 at the start and 1 at the end.
class ODSDK_EXPORT OdGeLineSeg2d : public OdGeCurve2d
{
public:
  using OdGeCurve2d::length;
  OdGeLineSeg2d() = default;
  OdGeLineSeg2d(const OdGePoint2d& start, const OdGePoint2d& end) : m_start(start), m_end(end) {}
  OdGeLineSeg2d& set(const OdGePoint2d& start, const OdGePoint2d& end);

  OdGePoint2d startPoint() const { return m_start; }
  OdGePoint2d endPoint() const { return m_end; }
  OdGePoint2d midPoint() const { return m_start + (m_end - m_start) * 0.5; }
  OdGeVector2d direction() const { return m_end - m_start; }
  // The single common point of two segments; false when parallel or apart.
  bool intersectWith(const OdGeLineSeg2d& other, OdGePoint2d& point,
                     const OdGeTol& tol = OdGeContext::gTol) const;

  OdGe::EntityId type() const override { return OdGe::kLineSeg2d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity2d* copy() const override { return new OdGeLineSeg2d(*this); }
  // A segment reversed over the same points is equal.
  bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override;
  void getInterval(OdGeInterval& interval) const override;
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  bool hasStartPoint(OdGePoint2d& point) const override;
  bool hasEndPoint(OdGePoint2d& point) const override;
  OdGeCurve2d& reverseParam() override;
  void getGeomExtents(OdGeExtents2d& extents) const override;

private:
  OdGePoint2d m_start;
  OdGePoint2d m_end{1.0, 0.0};
};
