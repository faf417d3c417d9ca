/*
 * Stamps out one class per action kind from a single macro, so the kinds share one list of
 * overrides and differ only in name, parent and the answers they give. The classes declare no
 * data, so an answer depends on the kind and the arguments passed. Nothing is included here: both
 * parent classes, the export macro and the types in the signatures must already be declared where
 * this header is pulled in. The macro is undefined at the end and does not reach the including
 * file.
 */
#pragma once

// The activity kinds: each names its entity and element classes and answers its kind facts.
#define VY_CUSTBLOCK_ACTION_UTILS(Name, Parent)                                          \
  class CUSTBLOCKS_EXPORT Name : public Parent                                           \
  {                                                                                      \
  public:                                                                                \
    ODRX_DECLARE_MEMBERS(Name);                                                          \
    OdRxClass* GetEntityClass() const override;                                          \
    OdRxClass* GetElementClass() const override;                                         \
    CVyString GetElementName() const override;                                           \
    OdUInt32 GetRequiredSelectionSetCount() const override;                              \
    bool IsAreaRequired(unsigned set) const override;                                    \
    bool IsParameterPointRequired() const override;                                      \
    OdArray<OdRxClass*> GetRequiredParameterTypes() const override;                      \
    CVyString GetPromptForSelectionSet(unsigned set) const override;                     \
    CVyString GetPromptForSelectionSetArea(unsigned set, unsigned point, bool polygon) const override; \
    int GetActionType() const override;                                                  \
    OdUInt32 GetEntityFilter() const override;                                           \
  };

// Scale and Rotate take the base-override parent, the others the plain action parent. A kind added
// here must define all eleven overrides, and its parent must have matching virtuals or the class
// will not compile.
VY_CUSTBLOCK_ACTION_UTILS(CVyCustBlockMoveActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_ACTION_UTILS(CVyCustBlockStretchActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_ACTION_UTILS(CVyCustBlockScaleActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE)
VY_CUSTBLOCK_ACTION_UTILS(CVyCustBlockRotateActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE)
VY_CUSTBLOCK_ACTION_UTILS(CVyCustBlockPolarStretchActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_ACTION_UTILS(CVyCustBlockArrayActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_ACTION_UTILS(CVyCustBlockFlipActionUtilsPE, CVyCustBlockActionUtilsPE)
VY_CUSTBLOCK_ACTION_UTILS(CVyCustBlockLookupActionUtilsPE, CVyCustBlockActionUtilsPE)
#undef VY_CUSTBLOCK_ACTION_UTILS
