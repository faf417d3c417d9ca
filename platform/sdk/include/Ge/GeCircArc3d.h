#pragma once

#include "Ge/GeCurve3d.h"
#include "OdaDefs.h"

class OdGeLinearEnt3d;

// A circular arc: point(t) = center + radius * (cos t * refVec + sin t * (normal x refVec)),
// counter-clockwise about the normal, t from startAng to endAng (endAng > startAng, at most
// 2π apart). The default is the unit circle in the XY plane.
class ODSDK_EXPORT OdGeCircArc3d : public OdGeCurve3d
{
public:
  using OdGeCurve3d::isLinear;
  using OdGeCurve3d::isPlanar;
  using OdGeCurve3d::length;
  OdGeCircArc3d();
  // Full circle; the reference vector follows the arbitrary-axis rule of the normal.
  OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
  OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                double radius, double startAng = 0.0, double endAng = Oda2PI);
  // Through three points (start, a point on the arc, end); collinear points raise
  // OdError(eInvalidInput).
  OdGeCircArc3d(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end);

  // Zero normal, zero or negative radius raise OdError(eInvalidInput).
  OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
  OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                     double radius, double startAng, double endAng);
  OdGeCircArc3d& set(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end);

  OdGePoint3d center() const { return m_center; }
  OdGeVector3d normal() const { return m_normal; }
  OdGeVector3d refVec() const { return m_ref; }
  double radius() const { return m_radius; }
  double startAng() const { return m_start; }
  double endAng() const { return m_end; }
  OdGePoint3d startPoint() const { return evalPoint(m_start); }
  OdGePoint3d endPoint() const { return evalPoint(m_end); }
  bool isFullCircle() const;

  OdGeCircArc3d& setCenter(const OdGePoint3d& center);
  OdGeCircArc3d& setRadius(double radius);
  OdGeCircArc3d& setAxes(const OdGeVector3d& normal, const OdGeVector3d& refVec);
  // An end angle not above the start is moved up by whole turns; a sweep above 2π is cut to 2π.
  OdGeCircArc3d& setAngles(double startAng, double endAng);

  // Common points with a straight entity (within its bounds and the arc's).
  bool intersectWith(const OdGeLinearEnt3d& line, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool intersectWith(const OdGeCircArc3d& arc, int& numInt, OdGePoint3d& p1, OdGePoint3d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  // Points of the arc where the line from point touches it; false when point is inside.
  bool tangent(const OdGePoint3d& point, OdGePoint3dArray& tangentPoints,
               const OdGeTol& tol = OdGeContext::gTol) const;
  // Whether angle t (any turn) lies within the arc.
  bool containsAngle(double t, const OdGeTol& tol = OdGeContext::gTol) const;

  OdGe::EntityId type() const override { return OdGe::kCircArc3d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity3d* copy() const override { return new OdGeCircArc3d(*this); }
  // Same centre, radius, plane and point set: an arc reversed over the same points is equal.
  bool isEqualTo(const OdGeEntity3d& other, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  void getInterval(OdGeInterval& interval) const override;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d projClosestPointTo(const OdGePoint3d& point, const OdGeVector3d& direction,
                                 const OdGeTol& tol = OdGeContext::gTol) const override;
  double length(double fromParam, double toParam, double tol = 1e-10) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = 1e-10) const override;
  bool hasStartPoint(OdGePoint3d& point) const override;
  bool hasEndPoint(OdGePoint3d& point) const override;
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;
  bool isPeriodic(double& period) const override;
  bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const override;
  bool isLinear(OdGeLine3d& line, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeCurve3d& reverseParam() override;
  void getGeomExtents(OdGeExtents3d& extents) const override;

private:
  // Angle of point about the centre in the arc's frame, in [0, 2π).
  double angleOf(const OdGePoint3d& point) const;
  // The same angle moved into [startAng, startAng + 2π).
  double toArcParam(double angle) const;
  OdGeVector3d yAxis() const { return m_normal.crossProduct(m_ref); }

  OdGePoint3d m_center;
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
  OdGeVector3d m_ref{1.0, 0.0, 0.0};
  double m_radius = 1.0;
  double m_start = 0.0;
  double m_end = Oda2PI;
};
