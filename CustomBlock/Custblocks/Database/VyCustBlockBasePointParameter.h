/*
 * Declares the parameter that ties a block's contents to its base point, with its state kept in an
 * Impl class that only the source file defines. The evaluation calls belong together as
 * BeginEvaluate, Evaluate, EndEvaluate, with Reset to undo the shift they made.
 * ComposeInstanceForLoad, LoadInstance, DecomposeInstanceForSave and SaveInstance carry that shift
 * through loading and saving.
 */
#pragma once

#include "VyCustBlockParameter.h"

// Incomplete here, so code that includes only this header can hold a pointer to it but not reach
// its fields.
class CVyCustBlockBasePointParameterImpl;

// Keeps its point at the block's origin: an evaluation that leaves it elsewhere moves the block's
// contents, the other parameters and, when asked, the references' insertion points back.
class CUSTBLOCKS_EXPORT CVyCustBlockBasePointParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockBasePointParameter);

public:
  CVyCustBlockBasePointParameter();
  static unsigned GetRequiredDefinitionPointCount() { return 0; }

  OdString GetBaseName() const override;
  bool BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  // The implementation ignores keepUpdated and moves the updated position in either case.
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  void ComposeInstanceForLoad() override;
  void DecomposeInstanceForSave() override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  bool NeedEvaluate() const override;
  bool IsValid() const override;
  bool IsUnique() const override;
  bool IsAlwaysVisible() const override;
  int GetPriority() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  unsigned GetMaxPointCount() const override;
  bool IsChain() const override;
  void SetChain(bool chain) override;

  OdGeVector3d GetCurrentTranslate() const;
  // Replaces the recorded shift without moving anything; the next Reset moves the entities back by
  // the value given here.
  void SetCurrentTranslate(const OdGeVector3d& translate);

protected:
  explicit CVyCustBlockBasePointParameter(CVyCustBlockBasePointParameterImpl* impl);

private:
  CVyCustBlockBasePointParameterImpl* BaseImpl() const;
};

using CVyCustBlockBasePointParameterPtr = OdSmartPtr<CVyCustBlockBasePointParameter>;
