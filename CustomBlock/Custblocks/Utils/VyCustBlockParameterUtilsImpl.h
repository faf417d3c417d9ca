/*
 * Declares one helper class for each parameter kind by expanding a macro that gives them all the
 * same overrides. Linear and polar derive from the two-point base, the others straight from the
 * common parameter base. There are no includes here, so the base classes, KeywordPair and the ODRX
 * macros must be known at the point of inclusion.
 */
#pragma once

// The parameter kinds as far as the conversions need them: their entity, element and grip
// classes, type codes, point prompts and keywords and value-info icons.
#define VY_CUSTBLOCK_PARAMETER_UTILS(Name, Parent)                        \
  class CUSTBLOCKS_EXPORT Name : public Parent                            \
  {                                                                       \
  public:                                                                 \
    ODRX_DECLARE_MEMBERS(Name);                                           \
    OdRxClass* GetEntityClass() const override;                           \
    OdRxClass* GetElementClass() const override;                          \
    CVyString GetElementName() const override;                            \
    OdRxClass* GetGripEntityClass() const override;                       \
    OdUInt32 GetRequiredDefinitionPointCount() const override;            \
    OdArray<OdRxClass*> GetRequiredActionTypes() const override;          \
    CVyString GetPromptForPoint(unsigned index) const override;           \
    KeywordPair GetKeywordForPoint(unsigned index) const override;        \
    int GetType() const override;                                         \
    int GetDimensionType() const override;                                \
    CVyString GetValueInfoIconNameInternal(unsigned index) const override; \
  };

// With override, the compiler refuses a kind whose signature has drifted from its base. A kind
// added here also needs definitions, either a VY_PARAMETER_KIND row or methods written out as for
// rotation. The macro is undefined after the last kind, which keeps its name out of the including
// code.
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockPointParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockLinearParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockRotationParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockPolarParameterUtilsPE, CVyCustBlock2PointParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockXYParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockFlipParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockVisibilityParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockLookupParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockBasePointParameterUtilsPE, CVyCustBlockParameterUtilsPE)
VY_CUSTBLOCK_PARAMETER_UTILS(CVyCustBlockAlignmentParameterUtilsPE, CVyCustBlockParameterUtilsPE)
#undef VY_CUSTBLOCK_PARAMETER_UTILS
