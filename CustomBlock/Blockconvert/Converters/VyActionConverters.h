#pragma once

// The action kinds: each is attached to a point of its parameter and takes its own data on top
// of the steps all actions share. The lookup action rebuilds its table in the lookup parameter,
// cell by cell.
#include "VyElementConverter.h"

class CVyCustBlockAction;

namespace VyCustBlockConverter
{
// Sets the destination action's parameter and the point it follows, or leaves both unset.
BLOCKCONVERT_EXPORT void AttachActionToParameter(Context* context, const OdSmartPtr<OdDbBlockAction>& source,
                                                 const OdSmartPtr<CVyCustBlockAction>& dest);

#define VY_DECLARE_ACTION_CONVERTER(Class, Parent)                                      \
  class BLOCKCONVERT_EXPORT Class : public Parent                                       \
  {                                                                                     \
    ODRX_DECLARE_MEMBERS(Class);                                                        \
                                                                                        \
  public:                                                                               \
    bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override; \
    OdRxClass* GetSrcClass() const override;                                            \
    OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;                     \
  };

VY_DECLARE_ACTION_CONVERTER(MoveActionConverter, ActionConverter)
VY_DECLARE_ACTION_CONVERTER(StretchActionConverter, ActionConverter)
VY_DECLARE_ACTION_CONVERTER(PolarStretchActionConverter, ActionConverter)
VY_DECLARE_ACTION_CONVERTER(ScaleActionConverter, BaseOverrideActionConverter)
VY_DECLARE_ACTION_CONVERTER(RotateActionConverter, BaseOverrideActionConverter)
VY_DECLARE_ACTION_CONVERTER(ArrayActionConverter, ActionConverter)
VY_DECLARE_ACTION_CONVERTER(FlipActionConverter, ActionConverter)
#undef VY_DECLARE_ACTION_CONVERTER

// After every other action: the lookup parameter and the parameters its columns set exist then.
class BLOCKCONVERT_EXPORT LookupActionConverter : public ActionConverter
{
  ODRX_DECLARE_MEMBERS(LookupActionConverter);

public:
  bool UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const override;
  OdRxClass* GetSrcClass() const override;
  OdRxClass* GetDestClass(OdDbEvalExprPtr source) const override;
  unsigned int GetPriority() const override { return 4; }
};
} // namespace VyCustBlockConverter
