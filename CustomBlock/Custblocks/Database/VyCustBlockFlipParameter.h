/*
 * Declares the block parameter that holds a mirror axis and its mirrored or unmirrored state.
 * Values set from outside go to the updated state, and an Evaluate and EndEvaluate pass makes them
 * current.
 */
#pragma once

#include "VyCustBlockParameter.h"

class CVyCustBlockFlipParameterImpl;

// A mirror axis from point 0 to point 1 and a two-state value, mirrored or not; a click on its
// flip grip toggles the state.
class CUSTBLOCKS_EXPORT CVyCustBlockFlipParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockFlipParameter);

public:
  CVyCustBlockFlipParameter();
  // Both ends of the axis are needed, though only the grip of point 0 is used to toggle the state.
  static unsigned GetRequiredDefinitionPointCount() { return 2; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Transform(const OdGeMatrix3d& matrix, bool keepUpdated) override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  // True while the updated and current states differ; a click still waiting on the grip does not
  // show here.
  bool NeedEvaluate() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResBufPtr GetValue(unsigned index) const override;
  bool SetValue(unsigned index, const OdResBufPtr& value) override;
  unsigned GetMaxPointCount() const override;
  bool IsGripVisible(unsigned index, bool checkOwnVisibility) const override;

  bool IsCurrentFlipped() const;
  // Writes the committed flag directly and leaves the updated one alone, so the two may then
  // differ and call for an evaluation.
  void SetCurrentFlipped(bool flipped);
  bool IsUpdatedFlipped() const;
  void SetUpdatedFlipped(bool flipped);
  OdString GetFlippedStateName() const;
  void SetFlippedStateName(const OdString& name);
  OdString GetNotFlippedStateName() const;
  void SetNotFlippedStateName(const OdString& name);

protected:
  // The implementation passed in must derive from CVyCustBlockFlipParameterImpl, because FlipImpl
  // casts to it unchecked.
  explicit CVyCustBlockFlipParameter(CVyCustBlockParameterImpl* impl);

private:
  CVyCustBlockFlipParameterImpl* FlipImpl() const;
};

using CVyCustBlockFlipParameterPtr = OdSmartPtr<CVyCustBlockFlipParameter>;
