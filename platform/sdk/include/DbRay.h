#pragma once

#include "DbCurve.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

// A half-infinite line from its base point along its direction. Made in code; files read it
// as the raw entity they keep.
class ODSDK_EXPORT OdDbRay : public OdDbCurve
{
  ODRX_DECLARE_MEMBERS(OdDbRay);

public:
  OdDbRay();
  OdGePoint3d basePoint() const { return m_base; }
  void setBasePoint(const OdGePoint3d& point);
  OdGeVector3d unitDir() const { return m_dir; }
  // A zero direction raises eInvalidInput.
  void setUnitDir(const OdGeVector3d& dir);

  bool isPlanar() const override { return true; }
  OdResult getPlane(OdGePlane& plane, OdDb::Planarity& planarity) const override;
  OdResult getStartPoint(OdGePoint3d& point) const override;
  // No end: eNotApplicable.
  OdResult getEndPoint(OdGePoint3d& point) const override;
  OdResult subTransformBy(const OdGeMatrix3d& xfm) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

protected:
  virtual const wchar_t* marker() const { return L"AcDbRay"; }
  OdGePoint3d m_base;
  OdGeVector3d m_dir;
};

// A line infinite both ways.
class ODSDK_EXPORT OdDbXline : public OdDbRay
{
  ODRX_DECLARE_MEMBERS(OdDbXline);

public:
  OdDbXline();
  OdResult getStartPoint(OdGePoint3d& point) const override;

protected:
  const wchar_t* marker() const override { return L"AcDbXline"; }
};

using OdDbRayPtr = OdSmartPtr<OdDbRay>;
using OdDbXlinePtr = OdSmartPtr<OdDbXline>;
