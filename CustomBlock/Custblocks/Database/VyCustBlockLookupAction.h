#pragma once

#include "VyCustBlockAction.h"

// Writes the picked row of its lookup parameter's table into the parameters its columns name;
// those parameters then drive their own actions in the same evaluation.
class CUSTBLOCKS_EXPORT CVyCustBlockLookupAction : public CVyCustBlockAction
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockLookupAction);

public:
  CVyCustBlockLookupAction();
  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool IsValid() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  bool IsParameterPointIndexReadOnly() const override;
  OdArray<OdRxClass*> GetAcceptableParameters() const override;
  bool IsOneActionPerParameter() const override;
};

using CVyCustBlockLookupActionPtr = OdSmartPtr<CVyCustBlockLookupAction>;
