#pragma once

#include "VyCustBlockAction.h"

// Fills its parameter's length with copies of the selection: one row along a linear or polar
// parameter, columns and rows along an XY parameter's axes. The copies are entities of the block
// being changed, made anew at the end of every evaluation.
//
// Spacings of 1e-10 or less are refused: they would ask for unbounded copies. The copies of one
// pass are capped at kMaxCopies and all copies of one evaluation at kMaxCopiedEntities.
class CUSTBLOCKS_EXPORT CVyCustBlockArrayAction : public CVyCustBlockAction
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockArrayAction);

public:
  static constexpr int kMaxCopies = 1000;
  static constexpr unsigned kMaxCopiedEntities = 100000;

  CVyCustBlockArrayAction();
  OdString GetBaseName() const override;
  bool BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  bool NeedEvaluate() const override;
  int GetPriority() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  bool HasParameterPointIndex() const override;
  bool IsAreaRequired(unsigned set) const override;
  OdArray<OdRxClass*> GetAcceptableParameters() const override;

  double GetColumnDistance() const;
  // False, with nothing changed, for a spacing of 1e-10 or less (or not a number).
  bool SetColumnDistance(double distance);
  double GetRowDistance() const;
  bool SetRowDistance(double distance);
  // How far the element runs along the columns (or the rows): what a spacing divides into copies.
  double GetSpan(bool rows) const;
  const OdDbObjectIdArray& GetCopiedEntities() const;
};

using CVyCustBlockArrayActionPtr = OdSmartPtr<CVyCustBlockArrayAction>;
