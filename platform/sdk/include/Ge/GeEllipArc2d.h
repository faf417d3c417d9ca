/*
 * Presents an elliptical arc as a 2D curve by wrapping a 3D one, which is the only state. Getters
 * read that arc and drop the third coordinate of its points and vectors, while radii and angles
 * pass through unchanged.
 */
#pragma once

#include "Ge/GeCircArc2d.h"
#include "Ge/GeEllipArc3d.h"

// An elliptical arc in the plane.
class ODSDK_EXPORT OdGeEllipArc2d : public OdGeCurve2d
{
public:
  using OdGeCurve2d::length;
  OdGeEllipArc2d() = default;
  // The axes carry the direction, as there is no clockwise argument: with major axis (1, 0), minor
  // axis (0, 1) runs counter-clockwise and (0, -1) clockwise. Leaving out the angles gives the
  // full turn from 0 to 2π.
  OdGeEllipArc2d(const OdGePoint2d& center, const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis,
                 double majorRadius, double minorRadius, double startAng = 0.0, double endAng = Oda2PI);
  explicit OdGeEllipArc2d(const OdGeCircArc2d& arc);
  // Unlike in the constructor, both angles must be given.
  OdGeEllipArc2d& set(const OdGePoint2d& center, const OdGeVector2d& majorAxis, const OdGeVector2d& minorAxis,
                      double majorRadius, double minorRadius, double startAng, double endAng);

  OdGePoint2d center() const { return m_arc.center().convert2d(); }
  OdGeVector2d majorAxis() const { return m_arc.majorAxis().convert2d(); }
  OdGeVector2d minorAxis() const { return m_arc.minorAxis().convert2d(); }
  double majorRadius() const { return m_arc.majorRadius(); }
  double minorRadius() const { return m_arc.minorRadius(); }
  double startAng() const { return m_arc.startAng(); }
  double endAng() const { return m_arc.endAng(); }
  bool isCircular(const OdGeTol& tol = OdGeContext::gTol) const { return m_arc.isCircular(tol); }
  // Counter-clockwise when the minor axis is a quarter turn left of the major axis.
  bool isClockWise() const;
  OdGeEllipArc2d& orthogonolizeAxes();
  // Refers to the member itself, so it must not be used after this object is gone.
  const OdGeEllipArc3d& arc3d() const { return m_arc; }

  OdGe::EntityId type() const override { return OdGe::kEllipArc2d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  // Allocated with new, so the caller has to delete it.
  OdGeEntity2d* copy() const override { return new OdGeEllipArc2d(*this); }
  bool isEqualTo(const OdGeEntity2d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override;
  void getInterval(OdGeInterval& interval) const override;
  OdGePoint2d evalPoint(double param) const override;
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  OdGeCurve2d& reverseParam() override;
  void getGeomExtents(OdGeExtents2d& extents) const override;

private:
  // Has to stay in the XY plane, or the 2D getters would return a flattened shape.
  OdGeEllipArc3d m_arc;
};
