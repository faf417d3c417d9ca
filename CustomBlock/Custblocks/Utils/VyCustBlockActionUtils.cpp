#include "VyCustBlockActionUtils.h"

#include <QCoreApplication>

#include "DbAttributeDefinition.h"
#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

#include "RxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockActionUtilsPE, CVyCustBlockElementUtilsPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockBaseOverrideActionUtilsPE, CVyCustBlockActionUtilsPE)

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyCustBlockActionUtilsPE", text); }

void writeLine(const QString& text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(text), nullptr, false);
}
} // namespace

bool CVyCustBlockActionUtilsPE::UpdateElementFromEntity(const EntityPtr& entity, const ElementPtr&) const
{
  return !CVyDbCustBlockActionEntity::cast(entity.get()).isNull();
}

bool CVyCustBlockActionUtilsPE::UpdateEntityFromElement(const ElementPtr& element,
                                                        const EntityPtr& entity) const
{
  if (!CVyCustBlockElementUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  CVyDbCustBlockActionEntity* target = CVyDbCustBlockActionEntity::cast(entity.get()).get();
  CVyCustBlockActionPtr action = CVyCustBlockAction::cast(element.get());
  if (!target || action.isNull())
    return false;
  const int parameterId = action->GetParameter();
  if (CVyCustBlockElement::IsNullId(parameterId))
    return true;
  CVyDbCustBlockParameterEntityPtr connected = CVyDbCustBlockParameterEntity::cast(
    target->GetConnectedParameterEntity().openObject(OdDb::kForRead).get());
  if (connected.isNull() || connected->GetAssociatedElement() != parameterId) {
    const OdDbObjectId found = SearchForEntity(target->ownerId(), parameterId);
    target->SetConnectedParameterEntity(found);
    CVyDbCustBlockParameterEntityPtr parameter =
      CVyDbCustBlockParameterEntity::cast(found.openObject(OdDb::kForWrite).get());
    if (!parameter.isNull())
      parameter->AddActionEntityId(target->objectId());
  }
  return true;
}

bool CVyCustBlockActionUtilsPE::ValidateParameter(const OdDbObjectId& parameterEntityId,
                                                  CVyString* error) const
{
  if (error)
    *error = CVyString();
  CVyDbCustBlockEntityPtr entity =
    CVyDbCustBlockEntity::cast(parameterEntityId.openObject(OdDb::kForRead).get());
  CVyCustBlockElementUtilsPEPtr parameterUtils = Of(entity.get());
  if (entity.isNull() || parameterUtils.isNull())
    return false;
  CVyCustBlockActionPtr action = CVyCustBlockAction::cast(CreateTemporaryElement().get());
  if (action.isNull())
    return false;
  CVyCustBlockAction::ValidationErrorReason reason = CVyCustBlockAction::kNoError;
  const bool valid =
    action->ValidateParameter(entity->GetAssociatedGraph(), entity->GetAssociatedElement(), reason);
  if (!valid && error) {
    const QString activity = GetElementName();
    const QString element = parameterUtils->GetElementName();
    if (reason == CVyCustBlockAction::kNotAcceptable)
      *error = tr("%1 activity cannot be associated with %2 element").arg(activity, element);
    else if (reason == CVyCustBlockAction::kAlreadyAssociated)
      *error = tr("%1 activity is already associated with %2 element").arg(activity, element);
  }
  return valid;
}

CVyCustBlockActionUtilsPE::ActionPtr
CVyCustBlockActionUtilsPE::CreateAction(const ActionInputData* input) const
{
  if (!input || !ValidateParameter(input->parameterEntityId, nullptr))
    return ActionPtr();
  CVyDbCustBlockEntityPtr entity =
    CVyDbCustBlockEntity::cast(input->parameterEntityId.openObject(OdDb::kForRead).get());
  if (entity.isNull())
    return ActionPtr();
  CVyDbCustBlockGraphPtr graph =
    CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject(OdDb::kForWrite).get());
  CVyCustBlockParameterPtr parameter =
    graph.isNull() ? CVyCustBlockParameterPtr()
                   : CVyCustBlockParameter::cast(graph->GetNode(entity->GetAssociatedElement()).get());
  if (parameter.isNull() || input->parameterPointIndex >= parameter->GetPointCount())
    return ActionPtr();
  ActionPtr action = CVyCustBlockAction::cast(CreateTemporaryElement().get());
  if (action.isNull() || !graph->AppendNode(action))
    return ActionPtr();
  action->SetParameterPointIndex(static_cast<int>(input->parameterPointIndex));
  if (!action->SetParameter(parameter->GetElementId()) ||
      !UpdateActionSelection(action, input->selectionSets)) {
    graph->RemoveNode(action->GetElementId());
    return ActionPtr();
  }
  return action;
}

bool CVyCustBlockActionUtilsPE::UpdateActionSelection(const ActionPtr& action,
                                                      const SelectionSetList& list) const
{
  // One record per set: a shorter list would be read past its end.
  if (action.isNull() || list.size() != action->GetRequiredSelectionSetCount() ||
      list.size() > GetRequiredSelectionSetCount())
    return false;
  const OdUInt32 filter = GetEntityFilter();
  unsigned filtered = 0;
  unsigned unlocked = 0;
  for (unsigned s = 0; s < action->GetRequiredSelectionSetCount(); ++s) {
    const SelectionSetRecord& record = list[s];
    const bool hasArea =
      IsAreaRequired(s) && record.second.first != kNoArea && record.second.second.size() >= 2;
    const bool polygon = hasArea && record.second.first == kPolygon;

    OdDbObjectIdArray entities;
    CVyIntArray elements;
    for (const OdDbObjectId& id : record.first) {
      OdDbEntityPtr object = OdDbEntity::cast(id.openObject(OdDb::kForRead).get());
      if (object.isNull())
        continue;
      if (CVyDbCustBlockEntity* authoring = CVyDbCustBlockEntity::cast(object.get()).get()) {
        const int node = authoring->GetAssociatedElement();
        if (!CVyCustBlockElement::IsNullId(node))
          elements.append(node);
      } else if (OdDbAttributeDefinition* attribute = OdDbAttributeDefinition::cast(object.get()).get()) {
        if ((filter & 3) == 3) {
          ++filtered;
        } else if (filter & 1) {
          if (attribute->lockPositionInBlock())
            entities.append(id);
          else
            ++unlocked;
        } else {
          entities.append(id);
        }
      } else {
        entities.append(id);
      }
    }
    // A set keeps nothing an earlier set already holds.
    for (unsigned k = 0; k < s; ++k) {
      const OdDbObjectIdArray earlierEntities = action->GetEntities(k);
      const CVyIntArray earlierElements = action->GetElements(k);
      OdDbObjectIdArray keptEntities;
      for (const OdDbObjectId& id : entities)
        if (!earlierEntities.contains(id))
          keptEntities.append(id);
      entities = keptEntities;
      CVyIntArray keptElements;
      for (int id : elements)
        if (!earlierElements.contains(id))
          keptElements.append(id);
      elements = keptElements;
    }
    action->SetEntities(s, entities);
    action->SetElements(s, elements);
    action->SetSelectionDefinition(s, hasArea ? &record.second.second : nullptr, polygon);
    action->RecalculateSelectionSetByDefinition(s, OdGeVector3d::kIdentity);
  }
  if (filtered)
    writeLine(filtered == 1 ? tr("1 BlockAttribute definition filtered from selection.")
                            : tr("%1 BlockAttribute definitions filtered from selection.").arg(filtered));
  if (unlocked)
    writeLine(unlocked == 1
                ? tr("1 Unlocked BlockAttribute definition filtered from selection.")
                : tr("%1 Unlocked BlockAttribute definitions filtered from selection.").arg(unlocked));
  return true;
}

bool CVyCustBlockActionUtilsPE::GetActionSelection(const ActionPtr& action, SelectionSetList& list) const
{
  if (action.isNull())
    return false;
  list.clear();
  const unsigned sets = action->GetRequiredSelectionSetCount();
  list.resize(sets);
  CVyDbCustBlockGraphPtr graph = action->GetBlockGraph(OdDb::kForRead);
  const OdDbObjectId blockId = graph.isNull() ? OdDbObjectId() : graph->GetBlockDefinitionId();
  for (unsigned s = 0; s < sets; ++s) {
    SelectionSetRecord& record = list[s];
    record.first = action->GetEntities(s);
    record.second.first = action->IsRegularSelection(s)     ? kNoArea
                          : action->IsRectangleSelection(s) ? kRectangle
                                                            : kPolygon;
    record.second.second = action->GetSelectionDefinition(s);
    for (int node : action->GetElements(s)) {
      const OdDbObjectId found = SearchForEntity(blockId, node);
      if (!found.isNull())
        record.first.append(found);
    }
  }
  return true;
}

CVyString CVyCustBlockActionUtilsPE::GetPromptForSelectionSet(unsigned) const
{
  return tr("Specify selection set for activity");
}

CVyString CVyCustBlockActionUtilsPE::GetPromptForSelectionSetArea(unsigned, unsigned point,
                                                                  bool polygon) const
{
  if (polygon)
    return point == 0 ? tr("Specify first polygon point") : tr("Specify endpoint of line");
  return point == 0 ? tr("Specify first corner of frame") : tr("Specify second corner of frame");
}

CVyString CVyCustBlockActionUtilsPE::GetPromptForParameter() const { return tr("Specify element"); }

CVyString CVyCustBlockActionUtilsPE::GetPromptForParameterPoint() const
{
  return tr("Specify element point to associate with activity");
}

OdUInt32 CVyCustBlockActionUtilsPE::GetEntityFilter() const { return 1; }

// ---------------------------------------------------------------------------------------------
bool CVyCustBlockBaseOverrideActionUtilsPE::UpdateElementFromEntity(const EntityPtr& entity,
                                                                    const ElementPtr& element) const
{
  if (!CVyCustBlockActionUtilsPE::UpdateElementFromEntity(entity, element))
    return false;
  const CVyDbCustBlockBaseOverrideActionEntity* source =
    CVyDbCustBlockBaseOverrideActionEntity::cast(entity.get()).get();
  CVyCustBlockActionPtr action = CVyCustBlockAction::cast(element.get());
  if (!source || action.isNull() || !action->HasBaseOffset())
    return false;
  action->SetBaseOffset(source->GetBaseOffset(), source->IsBaseDependent());
  return true;
}

bool CVyCustBlockBaseOverrideActionUtilsPE::UpdateEntityFromElement(const ElementPtr& element,
                                                                    const EntityPtr& entity) const
{
  if (!CVyCustBlockActionUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  CVyDbCustBlockBaseOverrideActionEntity* target =
    CVyDbCustBlockBaseOverrideActionEntity::cast(entity.get()).get();
  CVyCustBlockActionPtr action = CVyCustBlockAction::cast(element.get());
  if (!target || action.isNull())
    return false;
  OdGeVector3d offset;
  bool dependent = true;
  if (!action->HasBaseOffset(&offset, &dependent))
    return false;
  target->SetBaseOffset(offset);
  target->SetBaseDependent(dependent);
  return true;
}
