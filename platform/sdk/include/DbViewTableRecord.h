#pragma once

#include <map>
#include <string>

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
  // Whether the view carries a UCS of its own (ucsOrigin and the axes, and ucsName when named).
  bool isUcsAssociatedToView() const;
  void setUcsAssociatedToView(bool associated);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  bool m_paperspace = false;
  OdString m_category;
  OdDbObjectId m_layoutId;
  bool m_ucsAssociated = false;
  // The optional groups the record was read with from a file, with their values as read: the
  // file's own groups go back unchanged (in the file's order) while the value stays the same.
  std::map<int, std::string> m_dxfGroups;
  std::map<int, std::string> optionalGroupTexts() const;
};

using OdDbViewTableRecordPtr = OdSmartPtr<OdDbViewTableRecord>;
