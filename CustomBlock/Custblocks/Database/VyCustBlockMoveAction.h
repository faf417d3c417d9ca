#pragma once

#include "VyCustBlockAction.h"

// Follows one point of its parameter: the offset between its current and updated position,
// shaped by the distance type, angle offset and multiplier, moves the selection.
class CUSTBLOCKS_EXPORT CVyCustBlockMoveAction : public CVyCustBlockAction
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockMoveAction);

public:
  CVyCustBlockMoveAction();
  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  OdArray<OdRxClass*> GetAcceptableParameters() const override;

protected:
  explicit CVyCustBlockMoveAction(CVyCustBlockActionImpl* impl);
};

// A move whose entities crossing the frame only have the stretch points inside it moved.
class CUSTBLOCKS_EXPORT CVyCustBlockStretchAction : public CVyCustBlockMoveAction
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockStretchAction);

public:
  CVyCustBlockStretchAction();
  OdString GetBaseName() const override;
  bool IsAreaRequired(unsigned set) const override;
};

// On a polar parameter: turns both sets about the other point, then stretches set 0 along the
// new direction by the change of distance.
class CUSTBLOCKS_EXPORT CVyCustBlockPolarStretchAction : public CVyCustBlockAction
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockPolarStretchAction);

public:
  CVyCustBlockPolarStretchAction();
  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool IsAreaRequired(unsigned set) const override;
  OdArray<OdRxClass*> GetAcceptableParameters() const override;
};

using CVyCustBlockMoveActionPtr = OdSmartPtr<CVyCustBlockMoveAction>;
using CVyCustBlockStretchActionPtr = OdSmartPtr<CVyCustBlockStretchAction>;
using CVyCustBlockPolarStretchActionPtr = OdSmartPtr<CVyCustBlockPolarStretchAction>;
