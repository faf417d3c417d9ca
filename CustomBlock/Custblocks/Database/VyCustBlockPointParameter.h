/*
 * Declares a parameter built on a single point, which takes part in evaluation, filing and value
 * access by overriding the base class methods.
 */
#pragma once

#include "VyCustBlockParameter.h"

// One position of the block; its values are the position and its X and Y.
class CUSTBLOCKS_EXPORT CVyCustBlockPointParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockPointParameter);

public:
  CVyCustBlockPointParameter();
  static unsigned GetRequiredDefinitionPointCount() { return 1; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResBufPtr GetValue(unsigned index) const override;
  bool SetValue(unsigned index, const OdResBufPtr& value) override;

protected:
  // For derived classes that bring their own implementation object; it must hold at least one
  // point, since SetValue writes to point 0 without a check.
  explicit CVyCustBlockPointParameter(CVyCustBlockParameterImpl* impl);
};

using CVyCustBlockPointParameterPtr = OdSmartPtr<CVyCustBlockPointParameter>;
