#pragma once

#include "DbCurve.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// Counter-clockwise about its normal from the start angle to the end angle, measured in the
// entity's own coordinate system.
class ODSDK_EXPORT OdDbArc : public OdDbCurve
{
  ODRX_DECLARE_MEMBERS(OdDbArc);

public:
  OdDbArc();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  OdGePoint3d center() const;
  void setCenter(const OdGePoint3d& center);
  double radius() const;
  // A radius that is not positive raises eInvalidInput.
  void setRadius(double radius);
  double startAngle() const;
  void setStartAngle(double angle);
  double endAngle() const;
  void setEndAngle(double angle);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);

  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  bool isPlanar() const override { return true; }
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;

private:
  OdGePoint3d pointAt(double angle) const;

  OdGePoint3d m_center;
  double m_radius = 0.0;
  double m_startAngle = 0.0;
  double m_endAngle = 0.0;
  OdGeVector3d m_normal;
  double m_thickness = 0.0;
};

using OdDbArcPtr = OdSmartPtr<OdDbArc>;
