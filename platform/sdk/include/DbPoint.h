#pragma once

#include "DbEntity.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class ODSDK_EXPORT OdDbPoint : public OdDbEntity
{
  ODRX_DECLARE_MEMBERS(OdDbPoint);

public:
  OdDbPoint();
  // Its geometry through the graphics system.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;

  OdGePoint3d position() const;
  void setPosition(const OdGePoint3d& position);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  double thickness() const;
  void setThickness(double thickness);
  double ecsRotation() const;
  void setEcsRotation(double angle);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  OdResult subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                             const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                             const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const override;

private:
  OdGePoint3d m_position;
  OdGeVector3d m_normal;
  double m_thickness = 0.0;
  double m_ecsRotation = 0.0;
};

using OdDbPointPtr = OdSmartPtr<OdDbPoint>;
