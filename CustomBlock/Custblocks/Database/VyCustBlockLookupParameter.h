#pragma once

#include "VyCustBlockParameter.h"

#include <utility>

class CVyCustBlockLookupParameterImpl;

// A table of named states: its columns are values of other parameters of the graph, its rows
// the states, each cell the value its column's parameter has in that state. Its value is the
// first row that matches the present values; a picked state waits for the lookup action.
class CUSTBLOCKS_EXPORT CVyCustBlockLookupParameter : public CVyCustBlockParameter
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockLookupParameter);

public:
  CVyCustBlockLookupParameter();
  static unsigned GetRequiredDefinitionPointCount() { return 0; }

  OdString GetBaseName() const override;
  bool Evaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool Reset(CVyDbCustBlockGraphEvaluationContext* context) override;
  bool NeedEvaluate() const override;
  bool IsValid() const override;
  OdResult dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph) override;
  void dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const override;
  OdResBufPtr GetValue(unsigned index) const override;
  bool SetValue(unsigned index, const OdResBufPtr& value) override;
  bool IsGripVisible(unsigned index, bool checkOwnVisibility) const override;

  // Columns: the element id of a parameter and the index of its value (-1: any).
  unsigned GetParameterCount() const;
  std::pair<int, int> GetParameterId(unsigned column) const;
  bool HasParameterId(int id, int valueIndex) const;
  bool AddParameterId(int id, int valueIndex);
  void RemoveParameterId(int id, int valueIndex);
  void RemoveParameter(unsigned column);
  void MoveParameterId(unsigned from, unsigned to);

  // Rows.
  unsigned GetStateCount() const;
  OdString GetStateName(unsigned index) const;
  void SetStateName(unsigned index, const OdString& name);
  OdString GetUnmatchedStateName() const;
  void SetUnmatchedStateName(const OdString& name);
  void AddState();
  void RemoveState(unsigned index);
  void MoveState(unsigned from, unsigned to);
  OdString GenerateStateName() const;
  static OdString GetBaseStateName();

  // Cells: a copy of the stored value, null for an empty cell.
  OdResBufPtr GetParameterValue(unsigned column, unsigned state) const;
  bool SetParameterValue(unsigned column, unsigned state, const OdResBufPtr& value);

  int GetCurrentState() const;
  int GetUpdatedState() const;
  void SetUpdatedState(unsigned state);
  bool IsReadOnly() const;
  void SetReadOnly(bool readOnly);

protected:
  explicit CVyCustBlockLookupParameter(CVyCustBlockParameterImpl* impl);

private:
  CVyCustBlockLookupParameterImpl* LookupImpl() const;
};

using CVyCustBlockLookupParameterPtr = OdSmartPtr<CVyCustBlockLookupParameter>;
