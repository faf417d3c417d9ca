#pragma once

#include "CmColor.h"
#include "DbEnums.h"
#include "DbSymbolTable.h"

class ODSDK_EXPORT OdDbLayerTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbLayerTableRecord);

public:
  OdDbLayerTableRecord();

  bool isFrozen() const;
  void setIsFrozen(bool frozen);
  bool isOff() const;
  void setIsOff(bool off);
  bool isLocked() const;
  void setIsLocked(bool locked);
  bool isPlottable() const;
  void setIsPlottable(bool plottable);
  bool isHidden() const;
  void setIsHidden(bool hidden);
  OdCmColor color() const;
  void setColor(const OdCmColor& color);
  OdDbObjectId linetypeObjectId() const;
  void setLinetypeObjectId(OdDbObjectId linetypeId);
  OdDb::LineWeight lineWeight() const;
  void setLineWeight(OdDb::LineWeight lineWeight);
  OdString description() const;
  void setDescription(const OdString& description);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  bool m_frozen = false;
  bool m_off = false;
  bool m_locked = false;
  bool m_plottable = true;
  bool m_hidden = false;
  OdCmColor m_color;
  OdDbObjectId m_linetypeId;
  OdDb::LineWeight m_lineWeight = OdDb::kLnWtByLwDefault;
  OdString m_description;
};

using OdDbLayerTableRecordPtr = OdSmartPtr<OdDbLayerTableRecord>;
