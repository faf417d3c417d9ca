// The rows of grip entities: where the grip entity sits, its offset from the place its grip
// element defines, and whether the grip takes part in insertion-point cycling.
#include "VyPropertyEntityPEs.h"

#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

// Fills the palette with the rows of grip entities and carries reads and writes between the
// palette, the entity and its grip element in the graph. GetPropertyNames lets the base class
// build the container, then adds the class's static list and the dynamic rows, whose function
// pointers lead to the free functions below. Those functions look the element up again at every
// call through the entity's associated node id, so a row holds no pointer to a grip. Base X and Y
// need just the entity, while offset and cycling also need the element. The macro at the end
// derives a class per grip kind.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyPropertyGripEntityPE, CVyPropertyBlockEditorEntityPE)
CVyPropertyBlockEditorEntityPE::DescriptionList CVyPropertyGripEntityPE::s_Names;

namespace
{
using PE = CVyPropertyBlockEditorEntityPE;
using Row = CVyPropertyDescription;

// Gives null for a null object or one of another class. The descriptor is tested as well, because
// desc() is null until the entity class is registered and isKindOf needs a real class. The
// static_cast relies on the isKindOf test before it.
CVyDbCustBlockGripEntity* gripEntity(OdRxObject* object)
{
  return object && CVyDbCustBlockGripEntity::desc() && object->isKindOf(CVyDbCustBlockGripEntity::desc())
           ? static_cast<CVyDbCustBlockGripEntity*>(object)
           : nullptr;
}

// Hands the graph back through the reference so that the caller's smart pointer keeps it open
// while the grip is in use. With a local pointer here the graph would be released before a setter
// had changed the grip.
CVyCustBlockGripPtr gripOf(OdRxObject* object, OdDb::OpenMode mode, CVyDbCustBlockGraphPtr& graph)
{
  graph = PE::GetGraph(object, mode);
  return CVyPropertyGripEntityPE::GetGrip(graph.get(), object);
}

// c picks the coordinate: 0 is X, any other value is Y. Z has no row.
CVyVariant baseGet(OdRxObject* object, int c)
{
  CVyDbCustBlockGripEntity* entity = gripEntity(object);
  if (!entity)
    return CVyVariant();
  const OdGePoint3d p = entity->GetPosition();
  return PE::Real(c == 0 ? p.x : p.y);
}

int baseSet(OdRxObject* object, const CVyVariant& value, int c)
{
  CVyDbCustBlockGripEntity* entity = gripEntity(object);
  if (!entity || value.GetType() != CVyVariant::kDouble)
    return kVyPropertySetRefused;
  // The whole point is read and one coordinate replaced, so the other two survive. With the entity
  // at (10, 20, 0), entering 15 for Base X moves it to (15, 20, 0).
  OdGePoint3d p = entity->GetPosition();
  (c == 0 ? p.x : p.y) = value.GetDouble();
  entity->SetPosition(p);
  return kVyPropertySetTaken;
}

CVyVariant offsetGet(OdRxObject* object, int c)
{
  CVyDbCustBlockGripEntity* entity = gripEntity(object);
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockGripPtr grip = gripOf(object, OdDb::kForRead, graph);
  if (!entity || grip.isNull())
    return CVyVariant();
  // The offset is measured from where the entity sits now, not taken from the grip's stored
  // offset. An entity at (15, 20) whose element defines (10, 20) shows Offset X 5 and Offset Y 0.
  const OdGeVector3d d = entity->GetPosition() - grip->GetDefindedPosition();
  return PE::Real(c == 0 ? d.x : d.y);
}

int offsetSet(OdRxObject* object, const CVyVariant& value, int c)
{
  // The kind of value is tested first, so that a value of the wrong kind is refused before the
  // graph is opened for write.
  if (value.GetType() != CVyVariant::kDouble)
    return kVyPropertySetRefused;
  CVyDbCustBlockGripEntity* entity = gripEntity(object);
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockGripPtr grip = gripOf(object, OdDb::kForWrite, graph);
  if (!entity || grip.isNull())
    return kVyPropertySetRefused;
  // Starts from the stored offset so that the other coordinate is kept. With a defined position of
  // (10, 20) and a stored offset of (5, 0), entering 3 for Offset Y puts the entity at (15, 23).
  OdGeVector3d offset = grip->GetOffset();
  (c == 0 ? offset.x : offset.y) = value.GetDouble();
  entity->SetPosition(grip->GetDefindedPosition() + offset);
  return kVyPropertySetTaken;
}

// The get and set method types have no argument for a coordinate, so each row needs a function of
// its own that passes 0 for X or 1 for Y.
CVyVariant getBaseX(OdRxObject* o, const Row*, const CVyVariant&) { return baseGet(o, 0); }
CVyVariant getBaseY(OdRxObject* o, const Row*, const CVyVariant&) { return baseGet(o, 1); }
int setBaseX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return baseSet(o, v, 0); }
int setBaseY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return baseSet(o, v, 1); }
CVyVariant getOffsetX(OdRxObject* o, const Row*, const CVyVariant&) { return offsetGet(o, 0); }
CVyVariant getOffsetY(OdRxObject* o, const Row*, const CVyVariant&) { return offsetGet(o, 1); }
int setOffsetX(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return offsetSet(o, v, 0); }
int setOffsetY(OdRxObject* o, const Row*, const CVyVariant& v, const CVyVariant&) { return offsetSet(o, v, 1); }

CVyVariant getCycling(OdRxObject* object, const Row*, const CVyVariant&)
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockGripPtr grip = gripOf(object, OdDb::kForRead, graph);
  if (!gripEntity(object) || grip.isNull())
    return CVyVariant();
  CVyVariantCollection list;
  // The tags equal the positions in the list: SetCurrentIndex below works by position, while
  // setCycling reads the tag. A reordering has to change both.
  list.Add(CVyVariantCollectionElement(CVyVariant(PE::Tr("property_values", "No")), 0));
  list.Add(CVyVariantCollectionElement(CVyVariant(PE::Tr("property_values", "Yes")), 1));
  list.SetCurrentIndex(grip->IsInsertionPointCyclingEnabled() ? 1 : 0);
  return CVyVariant(list);
}

int setCycling(OdRxObject* object, const Row*, const CVyVariant& value, const CVyVariant&)
{
  // GetCollectionElement is null unless the value carries a chosen list element, so plain text or
  // a number is refused here, before the graph is opened for write.
  const CVyVariantCollectionElement* chosen = value.GetCollectionElement();
  CVyDbCustBlockGripEntity* entity = gripEntity(object);
  if (!chosen || !entity)
    return kVyPropertySetRefused;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockGripPtr grip = gripOf(object, OdDb::kForWrite, graph);
  if (grip.isNull())
    return kVyPropertySetRefused;
  grip->SetInsertionPointCyclingEnabled(chosen->GetTag() != 0);
  // The line above changed the element in the graph and not the entity, so the entity is marked as
  // modified, with undo recording, by hand.
  entity->assertWriteEnabled(true, true);
  return kVyPropertySetTaken;
}

// Allocates a row that the callers pass straight to AddDynamic; nothing here deletes it. A kind of
// kEmpty leaves the row's type unset, as the coordinate rows do.
CVyPropertyDescriptionImpl* dynamicRow(const char* name, const char* group, int kind, const char* dark,
                                       const char* light, CVyPropertyGetMethod get, CVyPropertySetMethod set,
                                       bool readOnly)
{
  auto* row = new CVyPropertyDescriptionImpl;
  row->SetName(PE::Tr("property_types", name));
  row->SetCategory(PE::Tr("property_groups", group));
  if (kind != CVyVariant::kEmpty)
    row->SetType(CVyPropertyTypeImpl(kind));
  row->SetDarkIcon(CVyString(dark));
  row->SetLightIcon(CVyString(light));
  row->SetIsDynamic(true);
  row->PutGetMethod(get);
  row->PutSetMethod(set);
  // The answer is settled when the row is built: a constant function is attached, so a grip that
  // becomes fixed later shows it after the rows are listed again.
  row->PutIsReadOnlyMethod(readOnly ? &CVyPropertyPEImpl::IsReadOnlyTrue : &CVyPropertyPEImpl::IsReadOnlyFalse);
  return row;
}
} // namespace

CVyString CVyPropertyGripEntityPE::GetClassName(OdRxObject* object) { return DerivedClassName(object, "Grip"); }

void CVyPropertyGripEntityPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                               OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  // Whatever pointer the caller passes in is overwritten. The base call must come before OwnTurn,
  // which examines the container the base produced; when OwnTurn fails or the class does not
  // apply, the base's rows stay as they are.
  container = nullptr;
  CVyPropertyBlockEditorEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  bool applies = false;
  if (!OwnTurn(container, desc(), objectClass, extensionClass, CVyDbCustBlockGripEntity::desc(), applies) || !applies)
    return;
  AddStaticList(container, s_Names, nullptr, applies, flag);
  ListGripRows(object, container);
}

void CVyPropertyGripEntityPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  // Adds to the container it is given, without the static list; a null container gets nothing.
  ListGripRows(object, container);
}

void CVyPropertyGripEntityPE::ListGripRows(OdRxObject* object, CVyPropertiesContainerImpl* container)
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockGripPtr grip = gripOf(object, OdDb::kForRead, graph);
  if (!container || !gripEntity(object) || grip.isNull())
    return;
  // A fixed grip still shows its base position, but read-only, and lists no offset rows at all.
  // Any other grip can be edited through either pair, and both pairs move the same entity.
  const bool fixed = grip->IsFixed();
  container->AddDynamic(dynamicRow("Base X", "Geometry", CVyVariant::kEmpty,
                                   ":/Geometry/svg_icons/dark/Geometry/Geometry_CoordinateX.svg",
                                   ":/Geometry/svg_icons/light/Geometry/Geometry_CoordinateX.svg", getBaseX, setBaseX,
                                   fixed));
  container->AddDynamic(dynamicRow("Base Y", "Geometry", CVyVariant::kEmpty,
                                   ":/Geometry/svg_icons/dark/Geometry/Geometry_CoordinateY.svg",
                                   ":/Geometry/svg_icons/light/Geometry/Geometry_CoordinateY.svg", getBaseY, setBaseY,
                                   fixed));
  if (!fixed) {
    container->AddDynamic(dynamicRow("Offset X", "Geometry", CVyVariant::kEmpty,
                                     ":/Geometry/svg_icons/dark/Geometry/Geometry_DeltaX.svg",
                                     ":/Geometry/svg_icons/light/Geometry/Geometry_DeltaX.svg", getOffsetX, setOffsetX,
                                     false));
    container->AddDynamic(dynamicRow("Offset Y", "Geometry", CVyVariant::kEmpty,
                                     ":/Geometry/svg_icons/dark/Geometry/Geometry_DeltaY.svg",
                                     ":/Geometry/svg_icons/light/Geometry/Geometry_DeltaY.svg", getOffsetY, setOffsetY,
                                     false));
  }
  container->AddDynamic(dynamicRow("Cycling", "Misc", CVyVariant::kCollection,
                                   ":/images/svg_icons/dark/custom_block/properties/cycling.svg",
                                   ":/images/svg_icons/light/custom_block/properties/cycling.svg", getCycling,
                                   setCycling, false));
}

// Null when there is no graph, the object is no grip entity, or the associated node is not a grip,
// so callers need a single isNull test.
CVyCustBlockGripPtr CVyPropertyGripEntityPE::GetGrip(CVyDbCustBlockGraph* graph, OdRxObject* object)
{
  CVyDbCustBlockGripEntity* entity = gripEntity(object);
  if (!graph || !entity)
    return CVyCustBlockGripPtr();
  return CVyCustBlockGrip::cast(graph->GetNode(entity->GetAssociatedElement()).get());
}

// The derived GetPropertyNames runs the grip version first, so the general grip rows are listed
// ahead of the static list of the specific kind. Each class gets its own s_Names, and the
// unqualified desc() names the class being defined.
#define VY_GRIP_MEMBER(Name, Entity, Text)                                                                       \
  ODRX_NO_CONS_DEFINE_MEMBERS(Name, CVyPropertyGripEntityPE)                                                  \
  CVyPropertyBlockEditorEntityPE::DescriptionList Name::s_Names;                                              \
  CVyString Name::GetClassName(OdRxObject* object) { return DerivedClassName(object, Text); }                 \
  void Name::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass, \
                              OdRxClass* extensionClass, bool flag)                                          \
  {                                                                                                          \
    container = nullptr;                                                                                     \
    CVyPropertyGripEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);          \
    bool applies = false;                                                                                    \
    if (!OwnTurn(container, desc(), objectClass, extensionClass, Entity::desc(), applies) || !applies)        \
      return;                                                                                                \
    AddStaticList(container, s_Names, nullptr, applies, flag);                                               \
  }

// The second argument decides which entities the class's static list applies to, and the third is
// the text its class name is derived from.
VY_GRIP_MEMBER(CVyPropertyBaseGripEntityPE, CVyDbCustBlockBaseGripEntity, "Base Grip Point")
VY_GRIP_MEMBER(CVyPropertyPolarGripEntityPE, CVyDbCustBlockPolarGripEntity, "Polar Grip Point")
VY_GRIP_MEMBER(CVyPropertyXYGripEntityPE, CVyDbCustBlockXYGripEntity, "XY Grip Point")
VY_GRIP_MEMBER(CVyPropertyLinearGripEntityPE, CVyDbCustBlockLinearGripEntity, "Linear Grip Point")
VY_GRIP_MEMBER(CVyPropertyRotationGripEntityPE, CVyDbCustBlockRotationGripEntity, "Rotation Grip Point")
VY_GRIP_MEMBER(CVyPropertyFlipGripEntityPE, CVyDbCustBlockFlipGripEntity, "Mirror Grip Point")
VY_GRIP_MEMBER(CVyPropertyVisibilityGripEntityPE, CVyDbCustBlockVisibilityGripEntity, "Visibility Grip Point")
VY_GRIP_MEMBER(CVyPropertyLookupGripEntityPE, CVyDbCustBlockLookupGripEntity, "Table Grip")
VY_GRIP_MEMBER(CVyPropertyAlignmentGripEntityPE, CVyDbCustBlockAlignmentGripEntity, "Alignment Grip")
#undef VY_GRIP_MEMBER
