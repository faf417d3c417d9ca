/*
 * Copies one row of a lookup table into the parameters that the table's columns name. Evaluate
 * asks the connected lookup parameter for its updated state, which is the pending pick or else the
 * row matching the present values, and passes each cell of that row to SetValue of its column's
 * parameter. The action keeps no data of its own, so filing is left to the base class.
 */
#include "VyCustBlockLookupAction.h"

#include "VyCustBlockActionImpl.h"
#include "VyCustBlockLookupParameter.h"

#include <QCoreApplication>

ODRX_DEFINE_MEMBERS(CVyCustBlockLookupAction, CVyCustBlockAction)

CVyCustBlockLookupAction::CVyCustBlockLookupAction()
  : CVyCustBlockAction(new CVyCustBlockActionImpl(0, kNoModifier))
{}

OdString CVyCustBlockLookupAction::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Table").toStdWString());
}

bool CVyCustBlockLookupAction::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::Evaluate(context))
    return false;
  // After a redefinition the parameters keep their values, and the evaluation still counts as
  // successful.
  if (context && context->IsAfterBlockRedefine())
    return true;
  const CVyCustBlockActionImpl& d = *ActionImpl();
  CVyCustBlockLookupParameterPtr lookup =
    CVyCustBlockLookupParameter::cast(d.GetNode(d.m_parameter.Get()).get());
  if (lookup.isNull())
    return false;
  // Read once, before the loop: with no pick pending the state is worked out from the parameters'
  // present values, which the loop changes.
  const int state = lookup->GetUpdatedState();
  // The state is -1 when nothing is picked and no row matches.
  if (state < 0 || static_cast<unsigned>(state) >= lookup->GetStateCount())
    return false;
  for (unsigned j = 0; j < lookup->GetParameterCount(); ++j) {
    const std::pair<int, int> column = lookup->GetParameterId(j);
    CVyCustBlockParameterPtr target = CVyCustBlockParameter::cast(d.GetNode(column.first).get());
    if (target.isNull() || column.second < 0)
      return false;
    // GetParameterValue returns a clone, so the target never shares a buffer with the table.
    target->SetValue(static_cast<unsigned>(column.second),
                     lookup->GetParameterValue(j, static_cast<unsigned>(state)));
  }
  return true;
}

bool CVyCustBlockLookupAction::IsValid() const
{
  const CVyCustBlockActionImpl& d = *ActionImpl();
  CVyCustBlockLookupParameterPtr lookup =
    CVyCustBlockLookupParameter::cast(d.GetNode(d.m_parameter.Get()).get());
  return !lookup.isNull() && lookup->GetStateCount() > 0 && lookup->GetParameterCount() > 0;
}

OdResult CVyCustBlockLookupAction::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockAction::dwgInFields(filer, graph);
}

void CVyCustBlockLookupAction::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockAction::dwgOutFields(filer, graph);
}

OdResult CVyCustBlockLookupAction::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockAction::dxfInFields(filer, graph);
}

void CVyCustBlockLookupAction::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockAction::dxfOutFields(filer, graph);
}

bool CVyCustBlockLookupAction::IsParameterPointIndexReadOnly() const { return true; }

OdArray<OdRxClass*> CVyCustBlockLookupAction::GetAcceptableParameters() const
{
  OdArray<OdRxClass*> classes;
  classes.append(CVyCustBlockLookupParameter::desc());
  return classes;
}

// Goes with the parameter's OnConnectionRemoved, which empties the whole table when a connected
// action is lost.
bool CVyCustBlockLookupAction::IsOneActionPerParameter() const { return true; }
