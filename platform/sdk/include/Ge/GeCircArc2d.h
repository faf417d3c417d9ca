#pragma once

#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurve2d.h"

class OdGeLineSeg2d;

// A circular arc in the plane from startAng to endAng measured from the reference vector,
// counter-clockwise unless isClockWise.
class ODSDK_EXPORT OdGeCircArc2d : public OdGeCurve2d
{
public:
  using OdGeCurve2d::length;
  OdGeCircArc2d();
  OdGeCircArc2d(const OdGePoint2d& center, double radius);
  OdGeCircArc2d(const OdGePoint2d& center, double radius, double startAng, double endAng,
                const OdGeVector2d& refVec = OdGeVector2d::kXAxis, bool isClockWise = false);
  // Through three points; collinear points raise OdError(eInvalidInput).
  OdGeCircArc2d(const OdGePoint2d& start, const OdGePoint2d& point, const OdGePoint2d& end);
  // From a start, an end and the bulge of the pair (tan of a quarter of the sweep, negative
  // clockwise); a zero bulge raises OdError(eInvalidInput).
  OdGeCircArc2d(const OdGePoint2d& start, const OdGePoint2d& end, double bulge, bool bulgeFlag);

  OdGeCircArc2d& set(const OdGePoint2d& center, double radius, double startAng, double endAng,
                     const OdGeVector2d& refVec = OdGeVector2d::kXAxis, bool isClockWise = false);
  OdGeCircArc2d& set(const OdGePoint2d& start, const OdGePoint2d& end, double bulge, bool bulgeFlag);

  OdGePoint2d center() const;
  double radius() const { return m_arc.radius(); }
  double startAng() const { return m_arc.startAng(); }
  double endAng() const { return m_arc.endAng(); }
  OdGeVector2d refVec() const { return m_arc.refVec().convert2d(); }
  bool isClockWise() const { return m_arc.normal().z < 0.0; }
  OdGePoint2d startPoint() const;
  OdGePoint2d endPoint() const;
  bool isFullCircle() const { return m_arc.isFullCircle(); }
  // The same arc in the XY plane of space.
  const OdGeCircArc3d& arc3d() const { return m_arc; }

  bool intersectWith(const OdGeLineSeg2d& line, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool intersectWith(const OdGeCircArc2d& arc, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;

  OdGe::EntityId type() const override { return OdGe::kCircArc2d; }
  bool isKindOf(OdGe::EntityId entType) const override;
  OdGeEntity2d* copy() const override { return new OdGeCircArc2d(*this); }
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
  OdGeCircArc3d m_arc;
};
