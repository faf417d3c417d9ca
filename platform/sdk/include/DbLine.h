#pragma once

#include "DbCurve.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class ODSDK_EXPORT OdDbLine : public OdDbCurve
{
  ODRX_DECLARE_MEMBERS(OdDbLine);

public:
  OdDbLine();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  OdGePoint3d startPoint() const;
  void setStartPoint(const OdGePoint3d& point);
  OdGePoint3d endPoint() const;
  void setEndPoint(const OdGePoint3d& point);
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
  OdGePoint3d m_start;
  OdGePoint3d m_end;
  OdGeVector3d m_normal;
  double m_thickness = 0.0;
};

using OdDbLinePtr = OdSmartPtr<OdDbLine>;
