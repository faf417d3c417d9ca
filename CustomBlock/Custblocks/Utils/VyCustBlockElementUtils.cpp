/*
 * Finds the extension attached to a class and uses it to make elements from entities and entities
 * from elements. An entity and its element are tied by two values stored on the entity, the graph
 * id and the node id, and lookups in either direction rest on them. Creating an entity writes only
 * this binding, so the kind's own update has to follow once the other entities exist. The virtual
 * defaults here are what a kind gets when it overrides nothing.
 */
#include "VyCustBlockElementUtils.h"

#include "DbBlockTableRecord.h"
#include "Custblocks/Database/VyCustBlockElement.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "RxObjectImpl.h"

// The class has pure virtual methods, so it is registered without a way to create instances; only
// the concrete kinds can be made.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockElementUtilsPE, OdRxObject)

CVyCustBlockElementUtilsPEPtr CVyCustBlockElementUtilsPE::GetUtils(OdRxClass* cls)
{
  // The class's own descriptor is null until it has been registered, so a lookup before that
  // answers null.
  if (!cls || !desc())
    return CVyCustBlockElementUtilsPEPtr();
  OdRxObjectPtr x = cls->getX(desc());
  return CVyCustBlockElementUtilsPE::cast(x.get());
}

CVyCustBlockElementUtilsPEPtr CVyCustBlockElementUtilsPE::Of(const OdRxObject* object)
{
  return object ? GetUtils(object->isA()) : CVyCustBlockElementUtilsPEPtr();
}

bool CVyCustBlockElementUtilsPE::CreateElementFromEntity(const EntityPtr& entity, ElementPtr& element)
{
  CVyCustBlockElementUtilsPEPtr utils = Of(entity.get());
  OdRxClass* cls = utils.isNull() ? nullptr : utils->GetElementClass();
  if (!cls)
    return false;
  ElementPtr made = CVyCustBlockElement::cast(cls->create().get());
  if (made.isNull())
    return false;
  // Assigned only once the new object exists, so a failure leaves the caller's pointer as it was.
  element = made;
  // The element is in no graph yet: updates needing one answer false; the caller repeats the
  // update once the element is in its graph.
  utils->UpdateElementFromEntity(entity, element);
  return true;
}

bool CVyCustBlockElementUtilsPE::CreateEntityFromElement(const ElementPtr& element, EntityPtr& entity)
{
  CVyCustBlockElementUtilsPEPtr utils = Of(element.get());
  OdRxClass* cls = utils.isNull() ? nullptr : utils->GetEntityClass();
  if (!cls)
    return false;
  EntityPtr made = CVyDbCustBlockEntity::cast(cls->create().get());
  if (made.isNull())
    return false;
  entity = made;
  // Only the binding now: the kind's update needs the other nodes' entities, made meanwhile.
  return Associate(element, entity);
}

// Walks the block from its start on each call and compares the element id only, not the graph, so
// the block should hold authoring entities of one graph.
OdDbObjectId CVyCustBlockElementUtilsPE::SearchForEntity(const OdDbObjectId& blockId, int elementId)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
  if (block.isNull())
    return OdDbObjectId();
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    CVyDbCustBlockEntityPtr entity =
      CVyDbCustBlockEntity::cast(it->objectId().openObject(OdDb::kForRead).get());
    if (!entity.isNull() && !entity->isErased() && entity->GetAssociatedElement() == elementId)
      return it->objectId();
  }
  return OdDbObjectId();
}

bool CVyCustBlockElementUtilsPE::Associate(const ElementPtr& element, const EntityPtr& entity)
{
  // A missing element, entity or graph is no error: the answer is true and the entity keeps its
  // old binding. True therefore does not tell that a binding was written.
  if (element.isNull() || entity.isNull())
    return true;
  CVyDbCustBlockGraphPtr graph =
    CVyDbCustBlockGraph::cast(element->GetBlockGraphId().openObject(OdDb::kForRead).get());
  if (graph.isNull())
    return true;
  entity->SetAssociatedGraph(graph->objectId());
  entity->SetAssociatedElement(element->GetElementId());
  return true;
}

bool CVyCustBlockElementUtilsPE::UpdateElementFromEntity(const EntityPtr&, const ElementPtr&) const
{
  return true;
}

bool CVyCustBlockElementUtilsPE::UpdateEntityFromElement(const ElementPtr& element,
                                                         const EntityPtr& entity) const
{
  return Associate(element, entity);
}

bool CVyCustBlockElementUtilsPE::UpdateEntityFromParentEntity(const EntityPtr&) const { return true; }

bool CVyCustBlockElementUtilsPE::GetChildEntities(const EntityPtr&, OdDbObjectIdArray&) const
{
  return false;
}

bool CVyCustBlockElementUtilsPE::CreateChildEntities(const EntityPtr&, const OdDbObjectId&, OdUInt32,
                                                     OdDbObjectIdArray&) const
{
  return false;
}

bool CVyCustBlockElementUtilsPE::ValidateName(const CVyString& name, const OdDbObjectId& graphId)
{
  const OdString text = name;
  if (text.isEmpty())
    return false;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
  if (graph.isNull())
    return true;
  for (int id : graph->GetAllNodeIds()) {
    CVyCustBlockElementPtr node = graph->GetNode(id);
    // The comparison is exact: with a node named Distance1, the name Distance1 is refused and
    // distance1 accepted. The node being renamed is not left out, so its own current name is
    // refused too.
    if (!node.isNull() && node->GetName() == text)
      return false;
  }
  return true;
}

CVyCustBlockElementUtilsPE::ElementPtr CVyCustBlockElementUtilsPE::CreateTemporaryElement() const
{
  OdRxClass* cls = GetElementClass();
  return cls ? CVyCustBlockElement::cast(cls->create().get()) : ElementPtr();
}

CVyString CVyCustBlockElementUtilsPE::GenerateName(const OdDbObjectId& graphId) const
{
  // The temporary element lends its kind's naming rule; it joins no graph and goes when the
  // pointer does.
  ElementPtr element = CreateTemporaryElement();
  return element.isNull() ? CVyString() : CVyString(element->GenerateName(graphId));
}

bool CVyCustBlockElementUtilsPE::IsValid(const EntityPtr& entity) const
{
  if (entity.isNull())
    return false;
  CVyDbCustBlockGraphPtr graph =
    CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject(OdDb::kForRead).get());
  CVyCustBlockElementPtr node =
    graph.isNull() ? CVyCustBlockElementPtr() : graph->GetNode(entity->GetAssociatedElement());
  // False covers a graph that does not open, a node that is gone and a node that reports itself
  // invalid; callers cannot tell these apart.
  return !node.isNull() && node->IsValid();
}

CVyString CVyCustBlockElementUtilsPE::GetDoubleClickCommand(const EntityPtr&) const { return L"_PROPERTIES"; }
