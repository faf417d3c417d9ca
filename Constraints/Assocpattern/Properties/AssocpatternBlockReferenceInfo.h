#pragma once

#include "Assocpattern/Service/assocpattern_export.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "cvyprintobjectinfo.h"

// The LIST report of block references that are associative arrays: the kind and the values of
// the array after the object's generic lines. Put on OdDbBlockReference in place of the report it
// carried, which it keeps and asks for every block reference that is no array (and for arrays
// while a reference or block is edited in place).
class ASSOCPATTERN_EXPORT CAssocpatternBlockReferenceInfo : public CVyPrintObjectInfoPE
{
public:
  CAssocpatternBlockReferenceInfo();
  ~CAssocpatternBlockReferenceInfo() override;

  void Init();
  void Uninit();
  void SetOriginal(CVyPrintObjectInfoPE* original);
  OdSmartPtr<CVyPrintObjectInfoPE> GetOriginal() const;

  CVyString GetClassName(OdRxObject* object) override;
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;

private:
  bool reportsAsArray(OdRxObject* object) const;

  OdSmartPtr<CVyPrintObjectInfoPE> m_original;
  // What the class carried itself (not inherited), put back by Uninit.
  OdRxObjectPtr m_replaced;
  bool m_attached = false;
};
