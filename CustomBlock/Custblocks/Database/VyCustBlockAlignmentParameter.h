#pragma once

#include "VyCustBlockParameter.h"

// A line through its base point that gives the alignment grip the direction a reference aligns
// along or across.
class CUSTBLOCKS_EXPORT CVyCustBlockAlignmentParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockAlignmentParameter);

public:
  enum AlignmentType : OdInt32
  {
    kTangent = 0,
    kPerpendicular = 1
  };

  CVyCustBlockAlignmentParameter();
  static unsigned GetRequiredDefinitionPointCount() { return 1; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  void ComposeInstanceForLoad() override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  bool NeedEvaluate() const override;
  bool IsValid() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  unsigned GetMaxPointCount() const override;
  bool IsGripVisible(unsigned index, bool checkOwnVisibility) const override;

  AlignmentType GetAlignmentType() const;
  void SetAlignmentType(AlignmentType type);
};

using CVyCustBlockAlignmentParameterPtr = OdSmartPtr<CVyCustBlockAlignmentParameter>;
