#pragma once

#include "VyCustBlockParameter.h"

// An axis-aligned rectangle from its base point (0) to its end point (1); points 2 (x1, y0) and
// 3 (x0, y1) are the other corners, derived from the first two. Its values are the X and the Y
// distance; a corner drag keeps the opposite corner in place and never turns the rectangle over.
class CUSTBLOCKS_EXPORT CVyCustBlockXYParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockXYParameter);

public:
  CVyCustBlockXYParameter();
  static unsigned GetRequiredDefinitionPointCount() { return 2; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResBufPtr GetValue(unsigned index) const override;
  bool SetValue(unsigned index, const OdResBufPtr& value) override;
  bool IsGripVisible(unsigned index, bool checkOwnVisibility) const override;
  void SetDefinedPosition(unsigned index, const OdGePoint3d& point) override;
  void SetCurrentPosition(unsigned index, const OdGePoint3d& point) override;
  void SetUpdatedPosition(unsigned index, const OdGePoint3d& point) override;

protected:
  explicit CVyCustBlockXYParameter(CVyCustBlockParameterImpl* impl);
};

using CVyCustBlockXYParameterPtr = OdSmartPtr<CVyCustBlockXYParameter>;
