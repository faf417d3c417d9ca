/*
 * Describes a circle by centre, radius, normal and thickness, and answers the curve queries that
 * follow directly from that shape. Parameter, distance and area queries are not overridden here
 * and come from OdDbCurve.
 */
#pragma once

#include "DbCurve.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class ODSDK_EXPORT OdDbCircle : public OdDbCurve
{
  ODRX_DECLARE_MEMBERS(OdDbCircle);

public:
  OdDbCircle();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  OdGePoint3d center() const;
  void setCenter(const OdGePoint3d& center);
  double radius() const;
  // A radius that is not positive raises eInvalidInput.
  void setRadius(double radius);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);

  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }
  // Required even for a closed curve, as OdDbCurve leaves both pure virtual; one full turn ends
  // where it began.
  OdResult getStartPoint(OdGePoint3d& point) const override;
  OdResult getEndPoint(OdGePoint3d& point) const override;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  // One radius cannot hold an ellipse, which is what scaling by 2 along X and 1 along Y would
  // produce.
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  bool isPlanar() const override { return true; }
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;

protected:
  OdGePoint3d m_center;
  // The initialiser is 0, a value setRadius refuses.
  double m_radius = 0.0;
  OdGeVector3d m_normal;
  double m_thickness = 0.0;
};

using OdDbCirclePtr = OdSmartPtr<OdDbCircle>;
