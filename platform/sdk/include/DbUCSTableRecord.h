#pragma once

#include "DbSymbolTable.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

class ODSDK_EXPORT OdDbUCSTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbUCSTableRecord);

public:
  OdDbUCSTableRecord();

  OdGePoint3d origin() const;
  void setOrigin(const OdGePoint3d& origin);
  OdGeVector3d xAxis() const;
  void setXAxis(const OdGeVector3d& axis);
  OdGeVector3d yAxis() const;
  void setYAxis(const OdGeVector3d& axis);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis;
  OdGeVector3d m_yAxis;
};

using OdDbUCSTableRecordPtr = OdSmartPtr<OdDbUCSTableRecord>;
