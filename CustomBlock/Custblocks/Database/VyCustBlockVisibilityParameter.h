#pragma once

#include "VyCustBlockParameter.h"

#include "DbObjectId.h"

class CVyCustBlockVisibilityParameterImpl;

// Named visibility states, each hiding a set of the block's entities and of the graph's
// elements. A reference shows one state at a time; state 0 is the default and also fixes the
// elements' own visibility flags. Out-of-range state indexes raise OdError(eInvalidIndex).
class CUSTBLOCKS_EXPORT CVyCustBlockVisibilityParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockVisibilityParameter);

public:
  CVyCustBlockVisibilityParameter();
  static unsigned GetRequiredDefinitionPointCount() { return 0; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context) override;
  OdResBufPtr SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const override;
  bool NeedEvaluate() const override;
  bool IsValid() const override;
  bool IsUnique() const override;
  bool IsAlwaysVisible() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  void Audit(OdDbAuditInfo* auditInfo) override;
  void Cleanup() override;
  void OnRemoved() override;
  OdResBufPtr GetValue(unsigned index) const override;
  bool SetValue(unsigned index, const OdResBufPtr& value) override;
  bool IsGripVisible(unsigned index, bool checkOwnVisibility) const override;
  bool IsPropertyEnabled() const override;

  unsigned GetStateCount() const;
  OdString GetStateName(unsigned index) const;
  void SetStateName(unsigned index, const OdString& name);
  // Names are found ignoring letter case; -1 when there is none.
  int GetStateIndex(const OdString& name) const;
  bool HasState(const OdString& name) const;
  void AddState(const OdString& name, const OdDbObjectIdArray& hiddenEntities,
                const CVyIntArray& hiddenElementIds);
  void RemoveState(unsigned index);
  void ChangeStatePosition(unsigned from, unsigned to);
  unsigned GetDefaultState() const;
  OdString GenerateStateName() const;
  static OdString GetBaseStateName();

  OdDbObjectIdArray GetDefinedHiddenEntities(unsigned index) const;
  OdDbObjectIdArray GetCurrentHiddenEntities(unsigned index) const;
  CVyIntArray GetHiddenElementIds(unsigned index) const;
  void SetDefinedHiddenEntities(unsigned index, const OdDbObjectIdArray& ids);
  void SetHiddenElementIds(unsigned index, const CVyIntArray& ids);

  unsigned GetBlockEditorState() const;
  void SetBlockEditorState(unsigned index);
  unsigned GetCurrentState() const;
  unsigned GetUpdatedState() const;
  void SetUpdatedState(unsigned index);
  void SetCurrentState(unsigned index);

  void ForceShowAllEntities() const;
  void ForceHideEntities(unsigned index) const;
  void ForceHideEntitiesForDefaultState() const;
  void ForceHideEntitiesForBlockEditorState() const;

protected:
  explicit CVyCustBlockVisibilityParameter(CVyCustBlockParameterImpl* impl);

private:
  CVyCustBlockVisibilityParameterImpl* VisibilityImpl() const;
};

using CVyCustBlockVisibilityParameterPtr = OdSmartPtr<CVyCustBlockVisibilityParameter>;
