#pragma once

#include "VyCustBlockParameter.h"

class CVyCustBlockLinearParameterImpl;

// The distance between its two points. A grip drag moves its point along the line only, never
// onto or past the point (or middle) that stays put; the distance snaps to the value set.
class CUSTBLOCKS_EXPORT CVyCustBlockLinearParameter : public CVyCustBlock2PointParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockLinearParameter);

public:
  enum BasePointPosition : OdInt32
  {
    kStartpoint = 0,
    kMidpoint = 1
  };

  CVyCustBlockLinearParameter();
  static unsigned GetRequiredDefinitionPointCount() { return 2; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResBufPtr GetValue(unsigned index) const override;
  bool SetValue(unsigned index, const OdResBufPtr& value) override;

  BasePointPosition GetBasePosition() const;
  void SetBasePosition(BasePointPosition position);

protected:
  explicit CVyCustBlockLinearParameter(CVyCustBlockParameterImpl* impl);

private:
  CVyCustBlockLinearParameterImpl* LinearImpl() const;
};

using CVyCustBlockLinearParameterPtr = OdSmartPtr<CVyCustBlockLinearParameter>;
