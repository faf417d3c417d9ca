#pragma once

#include "VyCustBlockElement.h"

// The family of elements that change the block's geometry when their parameter's points move.
// Here only what parameters ask of their actions: the parameter point an action is bound to.
class CUSTBLOCKS_EXPORT CVyCustBlockAction : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockAction);

public:
  CVyCustBlockAction();

  virtual bool HasParameterPointIndex() const;
  // A kind whose point is fixed by its parameter lets no one choose it.
  virtual bool IsParameterPointIndexReadOnly() const;
  virtual int GetParameterPointIndex() const;
  // A negative index binds the action to no single point.
  void SetParameterPointIndex(int index);

protected:
  explicit CVyCustBlockAction(CVyCustBlockElementImpl* impl);
};

using CVyCustBlockActionPtr = OdSmartPtr<CVyCustBlockAction>;
