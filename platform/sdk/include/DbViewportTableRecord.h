#pragma once

#include "DbAbstractViewTableRecord.h"

// A model-space viewport of the tiled configuration; the current one is named "*ACTIVE".
class ODSDK_EXPORT OdDbViewportTableRecord : public OdDbAbstractViewTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbViewportTableRecord);

public:
  OdDbViewportTableRecord();

  OdGePoint2d lowerLeftCorner() const;
  void setLowerLeftCorner(const OdGePoint2d& point);
  OdGePoint2d upperRightCorner() const;
  void setUpperRightCorner(const OdGePoint2d& point);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdGePoint2d m_lowerLeft;
  OdGePoint2d m_upperRight;
};

using OdDbViewportTableRecordPtr = OdSmartPtr<OdDbViewportTableRecord>;
