/*
 * Carries position and direction between a grip's entity and its element, and puts a grip entity
 * back on its parameter when that has moved. The element stores a definition point plus an offset,
 * whereas the entity stores only the resulting position, so the point has to be read from the
 * connected parameter entity. The grip entity must therefore know its parameter entity and its
 * point index before its element can be updated.
 */
#include "VyCustBlockGripUtils.h"

#include <QCoreApplication>

#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "RxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockGripUtilsPE, CVyCustBlockElementUtilsPE)

namespace
{
// Point k of the grip entity's parameter entity; false when that entity is no parameter entity.
bool parameterPoint(const CVyDbCustBlockGripEntity* grip, OdDbObjectId& parameterId, OdGePoint3d& point)
{
  CVyDbCustBlockParameterEntityPtr parameter =
    CVyDbCustBlockParameterEntity::cast(grip->GetConnectedParameterEntity().openObject(OdDb::kForRead).get());
  if (parameter.isNull())
    return false;
  parameterId = parameter->objectId();
  const unsigned k = grip->GetIndexInConnectedParameter();
  const OdArray<OdGePoint3d>& points = parameter->GetDefinitionPoints();
  point = k < points.size() ? points[k] : grip->GetPosition();
  return k < points.size();
}
} // namespace

bool CVyCustBlockGripUtilsPE::UpdateElementFromEntity(const EntityPtr& entity,
                                                      const ElementPtr& element) const
{
  const CVyDbCustBlockGripEntity* source = CVyDbCustBlockGripEntity::cast(entity.get()).get();
  CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(element.get());
  if (!source || grip.isNull())
    return false;
  CVyDbCustBlockParameterEntityPtr parameterEntity = CVyDbCustBlockParameterEntity::cast(
    source->GetConnectedParameterEntity().openObject(OdDb::kForRead).get());
  if (parameterEntity.isNull())
    return false;
  const unsigned k = source->GetIndexInConnectedParameter();
  const OdArray<OdGePoint3d>& points = parameterEntity->GetDefinitionPoints();
  // An index beyond the parameter's points is refused before anything is written, so the element
  // keeps its earlier state.
  if (k >= points.size())
    return false;
  const OdGePoint3d p = points[k];
  grip->SetDefindedPosition(p);
  grip->SetDefinitionDirection(source->GetDirection());
  // The offset is what separates the grip from its point: with the point at (10, 0, 0) and the
  // entity at (12, 1, 0) it is (2, 1, 0). UpdateEntityFromElement adds the two and gets (12, 1, 0)
  // back.
  grip->SetDefinitionOffset(source->GetPosition() - p);
  // A new element has no graph on its first update; position, direction and offset are taken even
  // so, and only the link from the parameter to the grip waits for the repeated call.
  CVyDbCustBlockGraphPtr graph =
    CVyDbCustBlockGraph::cast(grip->GetBlockGraphId().openObject(OdDb::kForRead).get());
  // A grip entity not yet in its slot (just appended) does not tell which point it drives.
  if (!graph.isNull() && parameterEntity->GetGripEntityId(k) == source->objectId()) {
    CVyCustBlockParameterPtr parameter =
      CVyCustBlockParameter::cast(graph->GetNode(parameterEntity->GetAssociatedElement()).get());
    if (!parameter.isNull())
      parameter->SetGrip(k, grip->GetElementId());
  }
  return true;
}

bool CVyCustBlockGripUtilsPE::UpdateEntityFromElement(const ElementPtr& element,
                                                      const EntityPtr& entity) const
{
  CVyDbCustBlockGripEntity* target = CVyDbCustBlockGripEntity::cast(entity.get()).get();
  CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(element.get());
  if (!target || grip.isNull())
    return false;
  // Graph and node are not touched here; the entity keeps the binding it received when it was
  // created.
  target->SetPosition(grip->GetDefindedPosition() + grip->GetDefinitionOffset());
  target->SetDirection(grip->GetDefinitionDirection());
  return true;
}

bool CVyCustBlockGripUtilsPE::UpdateEntityFromParentEntity(const EntityPtr& entity) const
{
  CVyDbCustBlockGripEntity* target = CVyDbCustBlockGripEntity::cast(entity.get()).get();
  if (!target)
    return false;
  CVyDbCustBlockParameterEntityPtr parameterEntity = CVyDbCustBlockParameterEntity::cast(
    target->GetConnectedParameterEntity().openObject(OdDb::kForRead).get());
  if (parameterEntity.isNull())
    return false;
  CVyDbCustBlockGraphPtr graph =
    CVyDbCustBlockGraph::cast(target->GetAssociatedGraph().openObject(OdDb::kForRead).get());
  if (!graph.isNull()) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(graph->GetNode(target->GetAssociatedElement()).get());
    if (!grip.isNull()) {
      // Starts at the largest unsigned value, so if no index is filled in, the range test below
      // fails and the grip is treated as one that follows its point.
      unsigned index = static_cast<unsigned>(-1);
      CVyCustBlockParameterPtr parameter =
        CVyCustBlockParameter::cast(graph->GetNode(grip->GetParameter(&index)).get());
      // A grip placed away from its point keeps its place.
      if (!parameter.isNull() && index < parameter->GetPointCount() &&
          !grip->GetDisplayPosition().isEqualTo(parameter->GetDefinedPosition(index)))
        return true;
    }
  }
  const unsigned k = target->GetIndexInConnectedParameter();
  const OdArray<OdGePoint3d>& points = parameterEntity->GetDefinitionPoints();
  // The entity moves to the parameter entity's current point, not the element's stored one. An
  // index out of range leaves it in place, and the answer is still true.
  if (k < points.size())
    target->SetPosition(points[k]);
  return true;
}

CVyString CVyCustBlockGripUtilsPE::GetElementName() const { return CVyString(); }

CVyString CVyCustBlockGripUtilsPE::GetGripPosition(const ElementPtr& element) const
{
  CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(element.get());
  // Point 0 is named the base point and any other the endpoint; an element that is no grip keeps
  // the 0 and is named like the first.
  unsigned index = 0;
  if (!grip.isNull())
    grip->GetParameter(&index);
  return QCoreApplication::translate("CVyCustBlockGripUtilsPE", index == 0 ? "Base Point" : "Endpoint");
}
