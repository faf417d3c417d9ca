#pragma once

#include "Ge/GeCircArc3d.h"

// An elliptical arc: point(t) = center + majorRadius * cos t * majorAxis
//                               + minorRadius * sin t * minorAxis, t from startAng to endAng.
class ODSDK_EXPORT OdGeEllipArc3d : public OdGeCurve3d
{
public:
  using OdGeCurve3d::isLinear;
  using OdGeCurve3d::isPlanar;
  using OdGeCurve3d::length;
  OdGeEllipArc3d();
  // Axes are normalised; parallel or zero axes and radii that are not positive raise
  // OdError(eInvalidInput).
  OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAng = 0.0, double endAng = Oda2PI);
  explicit OdGeEllipArc3d(const OdGeCircArc3d& arc);

  OdGeEllipArc3d& set(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAng, double endAng);
  OdGeEllipArc3d& set(const OdGeCircArc3d& arc);

  OdGePoint3d center() const { return m_center; }
  OdGeVector3d majorAxis() const { return m_major; }
  OdGeVector3d minorAxis() const { return m_minor; }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_end; }
  OdGeVector3d normal() const;
  OdGePoint3d startPoint() const { return evalPoint(m_start); }
  OdGePoint3d endPoint() const { return evalPoint(m_end); }
  bool isCircular(const OdGeTol& tol = OdGeContext::gTol) const;

  OdGeEllipArc3d& setCenter(const OdGePoint3d& center);
  OdGeEllipArc3d& setAxes(const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis);
  OdGeEllipArc3d& setMajorRadius(double radius);
  OdGeEllipArc3d& setMinorRadius(double radius);
  OdGeEllipArc3d& setAngles(double startAng, double endAng);
  // Makes the axes perpendicular (as a shear leaves them) without changing the point set;
  // the angles are moved to the new axes.
  OdGeEllipArc3d& orthogonolizeAxes();

  OdGe::EntityId type() const override { return OdGe::kEllipArc3d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity3d* copy() const override { return new OdGeEllipArc3d(*this); }
  // Same centre, axes (either sign) and radii and the same point set, whichever way it runs.
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  void getInterval(OdGeInterval& interval) const override;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  bool hasStartPoint(OdGePoint3d& point) const override;
  bool hasEndPoint(OdGePoint3d& point) const override;
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;
  bool isPeriodic(double& period) const override;
  bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeCurve3d& reverseParam() override;
  void getGeomExtents(OdGeExtents3d& extents) const override;

private:
  OdGePoint3d m_center;
  OdGeVector3d m_major{1.0, 0.0, 0.0};
  OdGeVector3d m_minor{0.0, 1.0, 0.0};
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_start = 0.0;
  double m_end = Oda2PI;
};
