#include "VyCustBlockElementUtils.h"

#include "VyCustBlockAction.h"
#include "VyCustBlockAlignmentParameter.h"
#include "VyCustBlockArrayAction.h"
#include "VyCustBlockBasePointParameter.h"
#include "VyCustBlockElement.h"
#include "VyCustBlockFlipParameter.h"
#include "VyCustBlockGrip.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockLookupAction.h"
#include "VyCustBlockLookupParameter.h"
#include "VyCustBlockMoveAction.h"
#include "VyCustBlockParameter.h"
#include "VyCustBlockPointParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockRotationParameter.h"
#include "VyCustBlockScaleAction.h"
#include "VyCustBlockVisibilityParameter.h"
#include "VyCustBlockXYParameter.h"
#include "VyDbCustBlockEntities.h"
#include "VyDbCustBlockGraph.h"

#include "RxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockElementUtilsPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockParameterUtilsPE, CVyCustBlockElementUtilsPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlock2PointParameterUtilsPE, CVyCustBlockParameterUtilsPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockActionUtilsPE, CVyCustBlockElementUtilsPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockBaseOverrideActionUtilsPE, CVyCustBlockActionUtilsPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockGripUtilsPE, CVyCustBlockElementUtilsPE)

#define VY_UTILS_KIND(Name, Parent, Entity, Element, Type, Dimension)              \
  ODRX_DEFINE_MEMBERS(Name, Parent)                                                \
  OdRxClass* Name::GetEntityClass() const { return Entity::desc(); }              \
  OdRxClass* Name::GetElementClass() const { return Element::desc(); }            \
  int Name::GetType() const { return (Type) < 0 ? Parent::GetType() : (Type); }   \
  int Name::GetDimensionType() const { return (Dimension) < 0 ? Parent::GetDimensionType() : (Dimension); }

VY_UTILS_KIND(CVyCustBlockMoveActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockMoveActionEntity,
              CVyCustBlockMoveAction, -1, -1)
VY_UTILS_KIND(CVyCustBlockStretchActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockStretchActionEntity,
              CVyCustBlockStretchAction, -1, -1)
VY_UTILS_KIND(CVyCustBlockScaleActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE,
              CVyDbCustBlockScaleActionEntity, CVyCustBlockScaleAction, -1, -1)
VY_UTILS_KIND(CVyCustBlockRotateActionUtilsPE, CVyCustBlockBaseOverrideActionUtilsPE,
              CVyDbCustBlockRotateActionEntity, CVyCustBlockRotateAction, -1, -1)
VY_UTILS_KIND(CVyCustBlockPolarStretchActionUtilsPE, CVyCustBlockActionUtilsPE,
              CVyDbCustBlockPolarStretchActionEntity, CVyCustBlockPolarStretchAction, -1, -1)
VY_UTILS_KIND(CVyCustBlockArrayActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockArrayActionEntity,
              CVyCustBlockArrayAction, -1, -1)
VY_UTILS_KIND(CVyCustBlockFlipActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockFlipActionEntity,
              CVyCustBlockFlipAction, -1, -1)
VY_UTILS_KIND(CVyCustBlockLookupActionUtilsPE, CVyCustBlockActionUtilsPE, CVyDbCustBlockLookupActionEntity,
              CVyCustBlockLookupAction, -1, -1)
VY_UTILS_KIND(CVyCustBlockBaseGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockBaseGripEntity,
              CVyCustBlockBaseGrip, -1, -1)
VY_UTILS_KIND(CVyCustBlockPolarGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockPolarGripEntity,
              CVyCustBlockPolarGrip, -1, -1)
VY_UTILS_KIND(CVyCustBlockXYGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockXYGripEntity, CVyCustBlockXYGrip,
              -1, -1)
VY_UTILS_KIND(CVyCustBlockLinearGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockLinearGripEntity,
              CVyCustBlockLinearGrip, -1, -1)
VY_UTILS_KIND(CVyCustBlockRotationGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockRotationGripEntity,
              CVyCustBlockRotationGrip, -1, -1)
VY_UTILS_KIND(CVyCustBlockFlipGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockFlipGripEntity,
              CVyCustBlockFlipGrip, -1, -1)
VY_UTILS_KIND(CVyCustBlockVisibilityGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockVisibilityGripEntity,
              CVyCustBlockVisibilityGrip, -1, -1)
VY_UTILS_KIND(CVyCustBlockLookupGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockLookupGripEntity,
              CVyCustBlockLookupGrip, -1, -1)
VY_UTILS_KIND(CVyCustBlockAlignmentGripUtilsPE, CVyCustBlockGripUtilsPE, CVyDbCustBlockAlignmentGripEntity,
              CVyCustBlockAlignmentGrip, -1, -1)
#undef VY_UTILS_KIND

OdRxClass* CVyCustBlockElementUtilsPE::GetEntityClass() const { return nullptr; }
OdRxClass* CVyCustBlockElementUtilsPE::GetElementClass() const { return nullptr; }
int CVyCustBlockElementUtilsPE::GetType() const { return 0; }
int CVyCustBlockElementUtilsPE::GetDimensionType() const { return 0; }

CVyCustBlockElementUtilsPEPtr CVyCustBlockElementUtilsPE::Of(const OdRxObject* object)
{
  if (!object || !desc())
    return CVyCustBlockElementUtilsPEPtr();
  OdRxObjectPtr x = object->isA()->getX(desc());
  return CVyCustBlockElementUtilsPE::cast(x.get());
}

bool CVyCustBlockElementUtilsPE::CreateEntityFromElement(const CVyCustBlockElement* element,
                                                         CVyDbCustBlockEntityPtr& entity)
{
  CVyCustBlockElementUtilsPEPtr utils = Of(element);
  OdRxClass* cls = utils.isNull() ? nullptr : utils->GetEntityClass();
  if (!cls)
    return false;
  entity = CVyDbCustBlockEntity::cast(cls->create().get());
  if (entity.isNull())
    return false;
  return utils->UpdateEntityFromElement(element, entity);
}

bool CVyCustBlockElementUtilsPE::CreateElementFromEntity(const CVyDbCustBlockEntity* entity,
                                                         CVyCustBlockElementPtr& element)
{
  CVyCustBlockElementUtilsPEPtr utils = Of(entity);
  OdRxClass* cls = utils.isNull() ? nullptr : utils->GetElementClass();
  if (!cls)
    return false;
  element = CVyCustBlockElement::cast(cls->create().get());
  if (element.isNull())
    return false;
  return utils->UpdateElementFromEntity(entity, element);
}

bool CVyCustBlockElementUtilsPE::UpdateEntityFromElement(const CVyCustBlockElement* element,
                                                         CVyDbCustBlockEntity* entity)
{
  if (!element || !entity)
    return false;
  entity->SetAssociatedGraph(element->GetBlockGraphId());
  entity->SetAssociatedElement(element->GetElementId());
  return true;
}

bool CVyCustBlockElementUtilsPE::UpdateElementFromEntity(const CVyDbCustBlockEntity*, CVyCustBlockElement*)
{
  return true;
}

bool CVyCustBlockParameterUtilsPE::UpdateEntityFromElement(const CVyCustBlockElement* element,
                                                           CVyDbCustBlockEntity* entity)
{
  if (!CVyCustBlockElementUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  const CVyCustBlockParameter* parameter = CVyCustBlockParameter::cast(element).get();
  CVyDbCustBlockParameterEntity* target = CVyDbCustBlockParameterEntity::cast(entity).get();
  if (!parameter || !target)
    return false;
  OdArray<OdGePoint3d> points;
  for (unsigned i = 0; i < parameter->GetPointCount(); ++i)
    points.append(parameter->GetDefinedPosition(i));
  target->SetDefinitionPoints(points);
  target->SetDefinedActivityIconPosition(true, parameter->GetActivityIconPosition());
  return true;
}

bool CVyCustBlockParameterUtilsPE::UpdateElementFromEntity(const CVyDbCustBlockEntity* entity,
                                                           CVyCustBlockElement* element)
{
  const CVyDbCustBlockParameterEntity* source = CVyDbCustBlockParameterEntity::cast(entity).get();
  CVyCustBlockParameter* parameter = CVyCustBlockParameter::cast(element).get();
  if (!source || !parameter)
    return false;
  const OdArray<OdGePoint3d> points = source->GetDefinitionPoints();
  // A parameter keeps no more points than its kind takes.
  const unsigned most = parameter->GetMaxPointCount();
  for (unsigned i = 0; i < points.size() && i < most; ++i) {
    if (!parameter->GetDefinedPosition(i).isEqualTo(points[i]))
      parameter->SetDefinedPosition(i, points[i]);
  }
  return true;
}

bool CVyCustBlockParameterUtilsPE::UpdateElementDefinedActivityPositionFromEntity(
  CVyDbCustBlockParameterEntity* entity, CVyCustBlockParameter* parameter)
{
  if (!entity || !parameter)
    return false;
  const OdGePoint3d position = entity->GetCurrentActivityIconPosition();
  parameter->SetActivityIconPosition(position);
  if (!entity->isWriteEnabled())
    entity->upgradeOpen();
  entity->SetDefinedActivityIconPosition(true, position);
  return true;
}

bool CVyCustBlockParameterUtilsPE::UpdateEntityDefinedActivityPositionFromElement(
  const CVyCustBlockParameter* parameter, CVyDbCustBlockParameterEntity* entity)
{
  if (!entity || !parameter)
    return false;
  if (!parameter->GetConnectedActions().isEmpty())
    entity->SetDefinedActivityIconPosition(true, parameter->GetActivityIconPosition());
  return true;
}
