#pragma once

#include "VyCustBlockAction.h"

// Scales the selection by the ratio of the parameter's new distance to its old one, about the
// action's base point.
class CUSTBLOCKS_EXPORT CVyCustBlockScaleAction : public CVyCustBlockAction
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockScaleAction);

public:
  CVyCustBlockScaleAction();
  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool IsParameterPointIndexReadOnly() const override;
  bool HasParameterPointIndex() const override;
  OdArray<OdRxClass*> GetAcceptableParameters() const override;
};

// Rotates the selection by the angle the rotation parameter's angle point turned through.
class CUSTBLOCKS_EXPORT CVyCustBlockRotateAction : public CVyCustBlockAction
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockRotateAction);

public:
  CVyCustBlockRotateAction();
  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  OdArray<OdRxClass*> GetAcceptableParameters() const override;
};

// Mirrors the selection about the flip parameter's line each time its state changes.
class CUSTBLOCKS_EXPORT CVyCustBlockFlipAction : public CVyCustBlockAction
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockFlipAction);

public:
  CVyCustBlockFlipAction();
  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool IsParameterPointIndexReadOnly() const override;
  OdArray<OdRxClass*> GetAcceptableParameters() const override;
};

using CVyCustBlockScaleActionPtr = OdSmartPtr<CVyCustBlockScaleAction>;
using CVyCustBlockRotateActionPtr = OdSmartPtr<CVyCustBlockRotateAction>;
using CVyCustBlockFlipActionPtr = OdSmartPtr<CVyCustBlockFlipAction>;
