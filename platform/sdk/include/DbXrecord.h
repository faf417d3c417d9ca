#pragma once

#include "DbObject.h"
#include "ResBuf.h"

// Application data as a chain of DXF groups, kept in a dictionary.
class ODSDK_EXPORT OdDbXrecord : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbXrecord);

public:
  OdDbXrecord();

  // A copy of the stored chain (null when empty).
  OdResBufPtr rbChain() const;
  void setFromRbChain(const OdResBuf* pChain);
  bool isXlateReferences() const;
  void setXlateReferences(bool translate);
  // 1 keep existing, 2 replace ... as OdDb::DuplicateRecordCloning.
  int mergeStyle() const;
  void setMergeStyle(int style);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  OdResBufPtr m_chain;
  bool m_xlate = true;
  int m_mergeStyle = 1;
};

using OdDbXrecordPtr = OdSmartPtr<OdDbXrecord>;
