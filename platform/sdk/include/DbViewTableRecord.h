#pragma once

#include "DbAbstractViewTableRecord.h"

// A named view.
class ODSDK_EXPORT OdDbViewTableRecord : public OdDbAbstractViewTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbViewTableRecord);

public:
  bool isPaperspaceView() const;
  void setIsPaperspaceView(bool paperspace);
  OdString getCategoryName() const;
  void setCategoryName(const OdString& category);
  OdDbObjectId getLayout() const;
  void setLayout(OdDbObjectId layoutId);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  bool m_paperspace = false;
  OdString m_category;
  OdDbObjectId m_layoutId;
};

using OdDbViewTableRecordPtr = OdSmartPtr<OdDbViewTableRecord>;
