#pragma once

#include "DbSymbolTable.h"

// A registered application name, which extended data must use.
class ODSDK_EXPORT OdDbRegAppTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbRegAppTableRecord);

public:
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;
};

using OdDbRegAppTableRecordPtr = OdSmartPtr<OdDbRegAppTableRecord>;
