/*
 * Keeps parameter entities in a block's drawing in step with the parameter elements in the block's
 * graph, and creates, names and edits them. New points come from SpecifyParameterPoint, asked one
 * at a time; they build an entity, whose child grips are then made and connected slot by slot.
 * Conversions run both ways and go on to the connected grips, so links and definition points have
 * to be in place before a grip's own extension is called. Questions about a kind as a whole are
 * answered from a temporary element, while edits open the graph for write. A small saver at the
 * end keeps label distances across a change of the entity.
 */
#include "VyCustBlockParameterUtils.h"

#include <cmath>

#include <QCoreApplication>

#include "DbBlockTableRecord.h"
#include "DbSortentsTable.h"
#include "OdaDefs.h"
#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/Database/VyDbCustBlockStorage.h"
#include "Custblocks/graphics/VyGiCustBlock.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyuserio.h"

#include "RxObjectImpl.h"

// Registered without a pseudo-constructor, so neither class can be created through its class
// descriptor; they serve as bases for concrete kinds.
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockParameterUtilsPE, CVyCustBlockElementUtilsPE)
ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlock2PointParameterUtilsPE, CVyCustBlockParameterUtilsPE)

namespace
{
CVyString tr(const char* text) { return QCoreApplication::translate("CVyCustBlockParameterUtilsPE", text); }

using ParameterEntity = CVyDbCustBlockParameterEntity;

// An object of another class comes back as null, so callers test the result before using it.
CVyDbCustBlockGraphPtr openGraph(const OdDbObjectId& id, OdDb::OpenMode mode)
{
  return CVyDbCustBlockGraph::cast(id.openObject(mode).get());
}

// The parameter an entity stands for, with its graph open for write (kept by the caller so that
// it closes when the operation ends).
CVyCustBlockParameterPtr elementOf(const CVyDbCustBlockEntity* entity, CVyDbCustBlockGraphPtr& graph)
{
  if (!entity)
    return CVyCustBlockParameterPtr();
  graph = openGraph(entity->GetAssociatedGraph(), OdDb::kForWrite);
  if (graph.isNull())
    return CVyCustBlockParameterPtr();
  // A node that is no parameter casts to null, which callers treat like a missing one.
  return CVyCustBlockParameter::cast(graph->GetNode(entity->GetAssociatedElement()).get());
}

// Sets ANGBASE for one question and gives the saved value back however the question ends.
class AngbaseScope
{
public:
  // With clear false the database pointer stays null, which makes the whole scope, destructor
  // included, do nothing.
  AngbaseScope(OdDbDatabase* db, bool clear) : m_db(clear ? db : nullptr)
  {
    if (m_db) {
      m_saved = m_db->getANGBASE();
      m_db->setANGBASE(0.0);
    }
  }
  ~AngbaseScope()
  {
    // Written back only when the value differs, so an unchanged variable is not set again.
    if (m_db && m_db->getANGBASE() != m_saved)
      m_db->setANGBASE(m_saved);
  }
  // A copy would restore the saved value a second time, possibly over a newer one.
  AngbaseScope(const AngbaseScope&) = delete;
  AngbaseScope& operator=(const AngbaseScope&) = delete;

private:
  OdDbDatabase* m_db;
  double m_saved = 0.0;
};

// Clears the tracker's input state when a question ends, also by an exception.
class TrackerScope
{
public:
  // A null tracker is allowed and makes the scope empty. For an angle the address of the base
  // point goes to the tracker, so that point must outlive the scope.
  TrackerScope(CVyCustBlockParameterPreviewInputTracker* tracker, OdGePoint3d* angleBase, bool angle)
    : m_tracker(tracker)
  {
    if (!m_tracker)
      return;
    if (angle)
      m_tracker->BeginAngle(angleBase);
    else
      m_tracker->BeginInput();
  }
  ~TrackerScope()
  {
    if (m_tracker)
      m_tracker->EndInput();
  }
  TrackerScope(const TrackerScope&) = delete;
  TrackerScope& operator=(const TrackerScope&) = delete;

private:
  CVyCustBlockParameterPreviewInputTracker* m_tracker;
};

// Brings the graph node of one grip up to date with its entity. It does nothing when the entity,
// its graph, its node or its extension cannot be found.
void updateGripElement(const OdDbObjectId& gripId)
{
  CVyDbCustBlockEntityPtr grip = CVyDbCustBlockEntity::cast(gripId.openObject(OdDb::kForRead).get());
  if (grip.isNull())
    return;
  CVyDbCustBlockGraphPtr graph = openGraph(grip->GetAssociatedGraph(), OdDb::kForWrite);
  CVyCustBlockElementPtr node =
    graph.isNull() ? CVyCustBlockElementPtr() : graph->GetNode(grip->GetAssociatedElement());
  if (CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(grip.get()))
    if (!node.isNull())
      utils->UpdateElementFromEntity(grip, node);
}

// For (0,0) and (10,4) this gives (5,2).
OdGePoint3d midpoint(const OdGePoint3d& p0, const OdGePoint3d& p1) { return p0 + (p1 - p0) * 0.5; }
} // namespace

// ---------------------------------------------------------------------------------------------
// Preview input tracker base.
CVyCustBlockParameterPreviewInputTracker::CVyCustBlockParameterPreviewInputTracker(CVyDocument* document,
                                                                                   OdEdInputTracker* tracker)
  : CVyEdInputTracker(document, tracker)
{}

void CVyCustBlockParameterPreviewInputTracker::BeginInput()
{
  // The plain state: no angle being asked and no base point.
  m_angleInput = false;
  m_basePoint = nullptr;
}

void CVyCustBlockParameterPreviewInputTracker::BeginAngle(OdGePoint3d* basePoint)
{
  // The pointer is stored, not the point, so the caller's point must stay alive until EndInput
  // clears it.
  m_angleInput = true;
  m_basePoint = basePoint;
}

// Going back to the plain state also drops the base pointer, which may refer to a local of the
// function that asked.
void CVyCustBlockParameterPreviewInputTracker::EndInput() { BeginInput(); }

// ---------------------------------------------------------------------------------------------
// Conversions.
bool CVyCustBlockParameterUtilsPE::UpdateElementFromEntity(const EntityPtr& entity,
                                                           const ElementPtr& element) const
{
  // Called for its side effect: it adjusts the grip slots first, so the child list below is built
  // from current ones. The count itself is not needed.
  GetEffectiveGripCount(entity);
  ParameterEntity* source = ParameterEntity::cast(entity.get()).get();
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(element.get());
  if (!source || parameter.isNull())
    return false;
  CVyDbCustBlockGraphPtr graph = openGraph(parameter->GetBlockGraphId(), OdDb::kForWrite);
  if (graph.isNull())
    return false;

  // First pass: the grips follow their parameter entity. Each child is opened for write inside the
  // loop body and let go at its end, which leaves it free to be opened for read in the second
  // pass.
  OdDbObjectIdArray children;
  GetChildEntities(entity, children);
  for (const OdDbObjectId& id : children) {
    CVyDbCustBlockEntityPtr child = CVyDbCustBlockEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (CVyCustBlockElementUtilsPEPtr utils = Of(child.get()))
      utils->UpdateEntityFromParentEntity(child);
  }

  // Entity and element may disagree on how many labels there are, so the smaller count bounds both
  // accesses: 2 labels against 1 value info copies 1.
  const unsigned labels = std::min(source->GetLabelCount(), parameter->GetValueInfoCount());
  for (unsigned i = 0; i < labels; ++i) {
    CVyCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(i);
    if (!info)
      continue;
    const OdGePoint3d position = source->GetLabelPosition(i);
    // An equal position, within the default tolerance, leaves the value info untouched.
    if (!info->GetPosition().isEqualTo(position))
      info->SetPosition(position);
    const OdString text = source->GetLabelText(i);
    if (info->GetName() != text)
      info->SetName(text, parameter);
  }

  // The definition points go into the element before the grips are converted, so the grips'
  // extensions find the new points in the graph.
  const OdArray<OdGePoint3d>& points = source->GetDefinitionPoints();
  const unsigned count = std::min(points.size(), parameter->GetPointCount());
  for (unsigned k = 0; k < count; ++k)
    parameter->SetDefinedPosition(k, points[k]);

  // Second pass: each grip's node takes over the state the grip got in the first pass. A child
  // without a node is skipped and does not fail the whole conversion.
  for (const OdDbObjectId& id : children) {
    CVyDbCustBlockEntityPtr child = CVyDbCustBlockEntity::cast(id.openObject(OdDb::kForRead).get());
    if (child.isNull())
      continue;
    CVyCustBlockElementPtr node = graph->GetNode(child->GetAssociatedElement());
    if (node.isNull())
      continue;
    if (CVyCustBlockElementUtilsPEPtr utils = Of(child.get()))
      utils->UpdateElementFromEntity(child, node);
  }
  return true;
}

bool CVyCustBlockParameterUtilsPE::UpdateEntityFromElement(const ElementPtr& element,
                                                           const EntityPtr& entity) const
{
  // The general part runs first, and when it fails nothing specific to parameters is changed.
  if (!CVyCustBlockElementUtilsPE::UpdateEntityFromElement(element, entity))
    return false;
  ParameterEntity* target = ParameterEntity::cast(entity.get()).get();
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(element.get());
  if (!target || parameter.isNull())
    return false;
  CVyDbCustBlockGraphPtr graph = openGraph(parameter->GetBlockGraphId(), OdDb::kForWrite);
  if (graph.isNull())
    return false;

  const unsigned labels = std::min(target->GetLabelCount(), parameter->GetValueInfoCount());
  for (unsigned i = 0; i < labels; ++i) {
    const CVyCustBlockParameterValueInfo* info = parameter->GetValueInfo(i);
    if (!info)
      continue;
    // Position and text are both taken from the value info, the counterpart of what the opposite
    // conversion stores there.
    target->SetLabelPosition(i, info->GetPosition());
    target->SetLabelText(i, info->GetName());
  }

  OdArray<OdGePoint3d> points;
  // Bounded by the number of points the entity has now, so this conversion cannot give it more of
  // them.
  const unsigned count = std::min(target->GetDefinitionPoints().size(), parameter->GetPointCount());
  for (unsigned k = 0; k < count; ++k)
    points.append(parameter->GetDefinedPosition(k));
  target->SetDefinitionPoints(points);

  const OdDbObjectId blockId = target->ownerId();
  // Slot k belongs to point k. If the element names a grip, that grip is found and linked; if it
  // names none but the slot holds an entity, the entity is erased; if both are empty nothing
  // happens.
  const unsigned grips = std::min(target->GetGripCount(), parameter->GetPointCount());
  for (unsigned k = 0; k < grips; ++k) {
    const int g = parameter->GetGrip(k);
    const OdDbObjectId e = target->GetGripEntityId(k);
    if (!CVyCustBlockElement::IsNullId(g)) {
      const OdDbObjectId found = SearchForEntity(blockId, g);
      CVyDbCustBlockGripEntityPtr grip =
        CVyDbCustBlockGripEntity::cast(found.openObject(OdDb::kForWrite).get());
      // A grip node whose entity is not found in the block is passed over, leaving the slot as it
      // was.
      if (grip.isNull())
        continue;
      // The link is made in both directions before the grip's own conversion, which may have to
      // reach the parameter entity through it.
      grip->SetConnectedParameterEntity(target->objectId());
      target->SetGripEntityId(k, found);
      CVyCustBlockElementPtr gripElement = graph->GetNode(g);
      if (CVyCustBlockElementUtilsPEPtr utils = Of(gripElement.get()))
        utils->UpdateEntityFromElement(gripElement, grip);
    } else if (!e.isNull()) {
      // The point lost its grip: its entity goes; AdjustGripCount clears the stale slot.
      if (OdDbObjectPtr stale = e.openObject(OdDb::kForWrite))
        stale->erase();
    }
  }

  CVyIntArray outgoing;
  parameter->GetConnections(outgoing, false, true);
  for (int id : outgoing) {
    // Connected nodes can be of several kinds; those that are not actions are left alone here.
    if (CVyCustBlockAction::cast(graph->GetNode(id).get()).isNull())
      continue;
    bool known = false;
    // Looks for the action by its node id among those already linked. Without this, a second
    // conversion would add the same action entity again.
    for (unsigned a = 0; a < target->GetActionEntityCount() && !known; ++a) {
      CVyDbCustBlockEntityPtr present =
        CVyDbCustBlockEntity::cast(target->GetActionEntityId(a).openObject(OdDb::kForRead).get());
      known = !present.isNull() && present->GetAssociatedElement() == id;
    }
    if (known)
      continue;
    const OdDbObjectId found = SearchForEntity(blockId, id);
    CVyDbCustBlockActionEntityPtr action =
      CVyDbCustBlockActionEntity::cast(found.openObject(OdDb::kForWrite).get());
    if (action.isNull())
      continue;
    // As with grips, both sides learn of each other.
    target->AddActionEntityId(found);
    action->SetConnectedParameterEntity(target->objectId());
  }

  // Kinds that place labels by their points place them anew.
  for (unsigned i = 0; i < target->GetLabelCount(); ++i)
    target->SetLabelPosition(i, target->GetLabelPosition(i));
  return true;
}

bool CVyCustBlockParameterUtilsPE::UpdateElementDefinedActivityPositionFromEntity(
  const EntityPtr& entity, const ElementPtr& element) const
{
  ParameterEntity* source = ParameterEntity::cast(entity.get()).get();
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(element.get());
  if (!source || parameter.isNull())
    return false;
  // The icon's present place becomes the defined one, on the element as well as on the entity.
  const OdGePoint3d position = source->GetCurrentActivityIconPosition();
  parameter->SetActivityIconPosition(position);
  // The caller may have opened the entity for read; the write access is taken here, just before
  // the change.
  if (!source->isWriteEnabled())
    source->upgradeOpen();
  source->SetDefinedActivityIconPosition(true, position);
  return true;
}

bool CVyCustBlockParameterUtilsPE::UpdateEntityDefinedActivityPositionFromElement(
  const ElementPtr& element, const EntityPtr& entity) const
{
  ParameterEntity* target = ParameterEntity::cast(entity.get()).get();
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(element.get());
  if (!target || parameter.isNull())
    return false;
  // Without connected actions the entity is left as it is, and the call still counts as a success.
  if (!parameter->GetConnectedActions().isEmpty())
    target->SetDefinedActivityIconPosition(true, parameter->GetActivityIconPosition());
  return true;
}

// ---------------------------------------------------------------------------------------------
// Child grip entities.
unsigned CVyCustBlockParameterUtilsPE::GripSlotAt(unsigned i, unsigned n)
{
  // Maps a step of the creation loop to a grip slot. With 2 slots the order is 1, 0; with 3 it is
  // 1, 0, 2; with 4 it is 1, 0, 3, 2. As the first count steps are the ones that get a grip, a
  // single grip on a two-point parameter lands in slot 1, not slot 0.
  if (n <= 1)
    return 0;
  if (n <= 3) {
    static const unsigned order[] = {1, 0, 2};
    return i < 3 ? order[i] : i;
  }
  static const unsigned order[] = {1, 0, 3, 2};
  return i < 4 ? order[i] : i;
}

bool CVyCustBlockParameterUtilsPE::GetChildEntities(const EntityPtr& entity, OdDbObjectIdArray& ids) const
{
  // Cleared before the type test, so a failed call leaves an empty list and not an old one.
  ids.clear();
  const ParameterEntity* source = ParameterEntity::cast(entity.get()).get();
  if (!source)
    return false;
  for (unsigned k = 0; k < source->GetGripCount(); ++k) {
    const OdDbObjectId id = source->GetGripEntityId(k);
    // Empty slots are skipped, so a position in ids is not a slot number: with slots 0 and 2
    // filled, ids[1] is slot 2.
    if (!CVyDbCustBlockEntity::cast(id.openObject(OdDb::kForRead).get()).isNull())
      ids.append(id);
  }
  return true;
}

bool CVyCustBlockParameterUtilsPE::CreateChildEntities(const EntityPtr& entity, const OdDbObjectId& ownerId,
                                                       OdUInt32 count, OdDbObjectIdArray& ids) const
{
  ParameterEntity* target = ParameterEntity::cast(entity.get()).get();
  if (!target)
    return false;
  OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(ownerId.openObject(OdDb::kForWrite).get());
  if (owner.isNull())
    return false;
  // Brings the grips to the wanted number, reusing those that fit. When the kind gives no grip
  // class, nothing can be kept or created, and grips already present are erased.
  OdRxClass* gripClass = GetGripEntityClass();
  const unsigned n = target->GetGripCount();
  for (unsigned i = 0; i < n; ++i) {
    // Step i decides whether a grip is wanted, slot k decides where it goes. For count 1 and 2
    // slots, step 0 fills slot 1 and step 1 empties slot 0.
    const unsigned k = GripSlotAt(i, n);
    if (k >= n)
      continue;
    bool kept = false;
    const OdDbObjectId present = target->GetGripEntityId(k);
    if (OdDbObjectPtr object = present.openObject(OdDb::kForRead)) {
      // An existing grip stays when it has the right class and its step is within count; otherwise
      // it is erased, and a wanted one is made anew below.
      if (gripClass && object->isKindOf(gripClass) && i < count) {
        kept = true;
      } else {
        // Opened for read so far; erasing needs write access.
        object->upgradeOpen();
        object->erase();
      }
    }
    if (i < count && !kept && gripClass) {
      CVyDbCustBlockGripEntityPtr grip = CVyDbCustBlockGripEntity::cast(gripClass->create().get());
      if (!grip.isNull()) {
        // Connected and positioned before it is appended, because appending already makes the
        // grip's element.
        grip->SetConnectedParameterEntity(target->objectId());
        const OdArray<OdGePoint3d>& points = target->GetDefinitionPoints();
        if (k < points.size())
          grip->SetPosition(points[k]);
        // The defaults come from the owner's database, as the new grip does not belong to one yet.
        grip->setDatabaseDefaults(owner->database());
        const OdDbObjectId gripId = owner->appendOdDbEntity(grip);
        // Lets go of the new grip so that it is closed before updateGripElement opens it by id.
        grip.release();
        target->SetGripEntityId(k, gripId);
        // Its element was made as it was appended, before the slot told which point it drives.
        updateGripElement(gripId);
        kept = true;
      }
    }
    // Collected in creation order, not slot order; this is also the order handed to
    // ApplyDrawOrder.
    if (kept)
      ids.append(target->GetGripEntityId(k));
  }
  ApplyDrawOrder(target->objectId(), ids);
  return true;
}

void CVyCustBlockParameterUtilsPE::ApplyDrawOrder(const OdDbObjectId& entityId,
                                                  const OdDbObjectIdArray& childIds) const
{
  OdDbObjectPtr entity = entityId.openObject(OdDb::kForRead);
  if (entity.isNull())
    return;
  OdDbBlockTableRecordPtr owner =
    OdDbBlockTableRecord::cast(entity->ownerId().openObject(OdDb::kForWrite).get());
  if (owner.isNull())
    return;
  OdDbObjectIdArray order;
  // Children that do not open, that live in another block or that appear twice are left out, as
  // the table sorts entities of its own block.
  for (const OdDbObjectId& id : childIds) {
    OdDbObjectPtr child = id.openObject(OdDb::kForRead);
    if (child.isNull() || child->ownerId() != owner->objectId() || order.contains(id))
      continue;
    order.append(id);
  }
  // Returning here avoids creating a sort table when there is nothing to arrange.
  if (order.isEmpty())
    return;
  // The parameter entity goes last, after its grips.
  order.append(entityId);
  // The argument true creates the table if the block has none yet.
  if (OdDbSortentsTablePtr sortents = owner->getSortentsTable(true))
    sortents->setRelativeDrawOrder(order);
}

// ---------------------------------------------------------------------------------------------
// Grip counts.
OdUInt32 CVyCustBlockParameterUtilsPE::GetMaxGripCount() const
{
  // The limit belongs to the kind, not to one entity, so a temporary element answers. If none can
  // be made the result is 0.
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  return parameter.isNull() ? 0 : parameter->GetMaxPointCount();
}

OdUInt32 CVyCustBlockParameterUtilsPE::GetEffectiveGripCount(const EntityPtr& entity) const
{
  ParameterEntity* target = ParameterEntity::cast(entity.get()).get();
  if (!target)
    return 0;
  // Slots are adjusted before counting, so a grip that has gone is not counted. This changes the
  // entity, although the name reads like a plain query.
  target->AdjustGripCount();
  return target->GetEffectiveGripCount();
}

OdUInt32 CVyCustBlockParameterUtilsPE::SetEffectiveGripCount(const EntityPtr& entity, OdUInt32 count) const
{
  // The count already in force is returned at once, before the limits below are applied.
  if (GetEffectiveGripCount(entity) == count)
    return count;
  ParameterEntity* target = ParameterEntity::cast(entity.get()).get();
  if (!target)
    return 0;
  // The request is cut to the slots the entity has, then to 4, and 3 becomes 2. With 4 slots, a
  // request for 7 gives 4 and a request for 3 gives 2.
  count = std::min<OdUInt32>(count, target->GetGripCount());
  count = std::min<OdUInt32>(count, 4);
  if (count == 3)
    count = 2;
  OdDbObjectIdArray ids;
  CreateChildEntities(entity, target->ownerId(), count, ids);
  // Counted again after the work, so the caller learns the number reached and not the one asked
  // for.
  return GetEffectiveGripCount(entity);
}

OdUInt32 CVyCustBlockParameterUtilsPE::GetValidGripCount(const EntityPtr& entity) const
{
  const ParameterEntity* source = ParameterEntity::cast(entity.get()).get();
  if (!source)
    return 0;
  CVyDbCustBlockGraphPtr graph = openGraph(source->GetAssociatedGraph(), OdDb::kForRead);
  if (graph.isNull())
    return 0;
  OdUInt32 valid = 0;
  for (unsigned k = 0; k < source->GetGripCount(); ++k) {
    CVyDbCustBlockEntityPtr grip =
      CVyDbCustBlockEntity::cast(source->GetGripEntityId(k).openObject(OdDb::kForRead).get());
    // A grip counts as valid when its entity opens and its element is still in the graph; a filled
    // slot alone is not enough.
    if (!grip.isNull() && !graph->GetNode(grip->GetAssociatedElement()).isNull())
      ++valid;
  }
  return valid;
}

// ---------------------------------------------------------------------------------------------
// Point input.
CVyString CVyCustBlockParameterUtilsPE::GetPromptForLabel() const { return tr("Specify label location"); }
// The answers from here to ShowBaseLineForParameterPoint suit a kind that asks for plain points.
// One that returns true for a distance or an angle also has to supply the matching conversion,
// since the one here refuses every value and the question would be repeated.
bool CVyCustBlockParameterUtilsPE::IsDistanceRequired(unsigned) const { return false; }
bool CVyCustBlockParameterUtilsPE::ConvertDistanceToPoint(unsigned, const OdArray<OdGePoint3d>&, double,
                                                          OdGePoint3d&) const
{
  return false;
}
bool CVyCustBlockParameterUtilsPE::IsAngleRequired(unsigned) const { return false; }
bool CVyCustBlockParameterUtilsPE::ConvertAngleToPoint(unsigned, const OdArray<OdGePoint3d>&, double,
                                                       OdGePoint3d&) const
{
  return false;
}
// False means that an empty answer has no point to fall back on.
bool CVyCustBlockParameterUtilsPE::GetDefaultPoint(const OdArray<OdGePoint3d>&, OdGePoint3d&) const
{
  return false;
}
// -1 stands for no base point; other values are indexes into the points given so far.
int CVyCustBlockParameterUtilsPE::GetBasePointForParameterPoint(unsigned) const { return -1; }
bool CVyCustBlockParameterUtilsPE::ShowBaseLineForParameterPoint(unsigned) const { return false; }

int CVyCustBlockParameterUtilsPE::SpecifyParameterPoint(CVyDocument* document,
                                                        CVyCustBlockParameterPreviewInputTracker* tracker,
                                                        OdArray<OdGePoint3d>& points) const
{
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (!io)
    return -5001;
  // The number of points collected so far is the index of the one to ask for, so callers repeat
  // the call with the same array. The array grows by one on success and is unchanged otherwise.
  const unsigned i = points.size();
  CVyString prompt = io->GetPrompt(GetPromptForPoint(i));
  // Without the command window's mark-up (a batch run) the question is asked as it reads.
  if (prompt.isEmpty())
    prompt = GetPromptForPoint(i) + CVyString(L": ");
  const int b = GetBasePointForParameterPoint(i);
  OdGePoint3d base;
  const OdGePoint3d* basePoint = nullptr;
  if (b >= 0 && static_cast<unsigned>(b) < points.size()) {
    // A local copy, so that basePoint does not point into an array whose storage can move when a
    // point is appended.
    base = points[static_cast<unsigned>(b)];
    basePoint = &base;
  }
  const bool noBaseLine = !ShowBaseLineForParameterPoint(i);

  // A distance is asked again until it can be used; any result other than 5100 leaves the loop and
  // goes to the caller.
  if (IsDistanceRequired(i)) {
    for (;;) {
      double distance = 0.0;
      int result;
      {
        // The inner block ends the tracker's input state before a message is written or the point
        // is stored.
        TrackerScope scope(tracker, nullptr, false);
        result = io->AskDist(prompt, basePoint, tracker, noBaseLine, distance);
      }
      if (result != 5100)
        return result;
      // The size is tested without its sign, so a negative distance gets past this check and is
      // left to ConvertDistanceToPoint.
      if (std::fabs(distance) <= 1e-10) {
        io->Write(tr("Specify a value greater than zero."));
        continue;
      }
      OdGePoint3d point;
      if (!ConvertDistanceToPoint(i, points, distance, point)) {
        io->Write(tr("Invalid value."));
        continue;
      }
      points.append(point);
      return 5100;
    }
  }

  if (IsAngleRequired(i)) {
    CVyCommandContext* context = document->GetCommandContext();
    CVyHostAppServices* vars = VyCustBlockHostVars::AppServices();
    // True when the user is answering by hand with dynamic input on. Lisp and script runs, a
    // DYNMODE of 0 or less and missing services all give false.
    const bool dynamic =
      !(context && (context->IsLISPActive() || context->IsScriptActive())) && vars && vars->getDYNMODE() > 0;
    CVyDatabase* vyDb = document->GetVyDatabase();
    OdDbDatabase* db = dynamic_cast<OdDbDatabase*>(vyDb);
    for (;;) {
      // Made anew on each pass and still alive at the addition below, which depends on it. On
      // leaving or repeating the loop the saved ANGBASE is put back.
      AngbaseScope angbase(db, dynamic);
      double angle = 0.0;
      int result;
      {
        // The tracker gets the address of the local base, or null when this point has no base.
        TrackerScope scope(tracker, basePoint ? &base : nullptr, true);
        result = io->AskAngle(prompt, basePoint, tracker, noBaseLine, angle);
      }
      if (result != 5100)
        return result;
      // Adds the base angle in force at this moment. With ANGBASE 0.5 and an answer of 1.0 the
      // result is 1.5; under dynamic input the scope has set ANGBASE to 0, so it stays 1.0.
      angle += db ? db->getANGBASE() : 0.0;
      OdGePoint3d point;
      if (!ConvertAngleToPoint(i, points, angle, point)) {
        io->Write(tr("Invalid value."));
        continue;
      }
      points.append(point);
      return 5100;
    }
  }

  OdGePoint3d point;
  int result;
  {
    // No distance or angle is wanted, so a plain point is asked for.
    TrackerScope scope(tracker, nullptr, false);
    result = io->AskPoint(prompt, basePoint, tracker, noBaseLine, point);
  }
  if (result == 5100) {
    points.append(point);
    return 5100;
  }
  // A cancel is returned before the default is tried; otherwise cancelling could still add a
  // point. Other endings, such as an empty answer, may use the default.
  if (result == -5002)
    return result;
  if (GetDefaultPoint(points, point)) {
    points.append(point);
    return 5100;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Entity creation.
CVyCustBlockParameterUtilsPE::ParameterEntityPtr
CVyCustBlockParameterUtilsPE::CreateParameterEntity(const OdArray<OdGePoint3d>& points) const
{
  OdRxClass* cls = GetEntityClass();
  ParameterEntityPtr entity = cls ? ParameterEntity::cast(cls->create().get()) : ParameterEntityPtr();
  // No entity and no points both end in a null pointer, so callers have one case to test. It also
  // makes size() - 1 below valid.
  if (entity.isNull() || points.isEmpty())
    return entity.isNull() ? entity : ParameterEntityPtr();
  // The entity's own number of definition points decides how the input is split: the first d
  // points define it, the rest are places for labels.
  const unsigned d = entity->GetDefinitionPoints().size();
  OdArray<OdGePoint3d> definition;
  for (unsigned k = 0; k < d && k < points.size(); ++k)
    definition.append(points[k]);
  entity->SetDefinitionPoints(definition);
  if (d > 0) {
    // Label i takes point d + i, or the last point when there are too few. With d = 2 and three
    // points, labels 0 and 1 both get points[2]; with two points, label 0 gets points[1].
    for (unsigned i = 0; i < entity->GetLabelCount(); ++i)
      entity->SetLabelPosition(i, points[std::min(d + i, points.size() - 1)]);
  }
  return entity;
}

namespace
{
// The graph of the block the editor shows: the drawing's active block, else the given block (the
// block editor of this program shows the edited block through a reference, so the active block
// can be the model space).
OdDbObjectId editedGraphId(OdDbDatabase* database, const OdDbObjectId& fallbackBlockId)
{
  OdDbObjectId graphId;
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(database, OdDb::kForRead, false);
  if (storage.isNull())
    return graphId;
  // The active block is tried first; a database that is no CVyDatabase has none to offer and goes
  // straight to the fallback.
  if (CVyDatabase* vyDb = dynamic_cast<CVyDatabase*>(database))
    storage->GetMasterBlockGraphId(vyDb->GetActiveBlockId(), graphId);
  // Used when the active block has no graph. The result can still be null, which callers must
  // allow for.
  if (graphId.isNull() && !fallbackBlockId.isNull())
    storage->GetMasterBlockGraphId(fallbackBlockId, graphId);
  return graphId;
}
} // namespace

CVyCustBlockParameterUtilsPE::ParameterEntityPtr
CVyCustBlockParameterUtilsPE::CreateParameterEntity(const OdArray<OdGePoint3d>& points,
                                                    OdDbDatabase* database) const
{
  // No block is given to fall back on, so label names are generated only if the active block has a
  // graph.
  return CreateNamedParameterEntity(points, database, OdDbObjectId());
}

CVyCustBlockParameterUtilsPE::ParameterEntityPtr CVyCustBlockParameterUtilsPE::CreateNamedParameterEntity(
  const OdArray<OdGePoint3d>& points, OdDbDatabase* database, const OdDbObjectId& ownerId) const
{
  ParameterEntityPtr entity = CreateParameterEntity(points);
  // Without a database the bare entity is returned, with neither defaults nor generated label
  // texts.
  if (entity.isNull() || !database)
    return entity;
  entity->setDatabaseDefaults(database);
  CVyCustBlockParameterPtr element = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  const OdDbObjectId graphId = editedGraphId(database, ownerId);
  // Still a usable entity; only its label texts are not generated.
  if (element.isNull() || graphId.isNull())
    return entity;
  // The names come from the value infos of a temporary element, generated against the graph of the
  // edited block. The entity itself is not appended here.
  const unsigned labels = std::min(entity->GetLabelCount(), element->GetValueInfoCount());
  for (unsigned i = 0; i < labels; ++i)
    if (const CVyCustBlockParameterValueInfo* info = element->GetValueInfo(i))
      entity->SetLabelText(i, info->GenerateName(graphId));
  return entity;
}

OdDbObjectId CVyCustBlockParameterUtilsPE::CreateParameterEntity(const OdArray<OdGePoint3d>& points,
                                                                 const OdDbObjectId& ownerId) const
{
  OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(ownerId.openObject(OdDb::kForWrite).get());
  if (owner.isNull())
    return OdDbObjectId();
  // The owner serves twice: it is the fallback block for finding the graph, and the block the
  // entity is appended to. A null id reports failure.
  ParameterEntityPtr entity = CreateNamedParameterEntity(points, owner->database(), ownerId);
  return entity.isNull() ? OdDbObjectId() : owner->appendOdDbEntity(entity);
}

// ---------------------------------------------------------------------------------------------
// Names, labels, value infos and value sets.
CVyString CVyCustBlockParameterUtilsPE::GetDoubleClickCommand(const EntityPtr& entity) const
{
  const ParameterEntity* source = ParameterEntity::cast(entity.get()).get();
  if (!source)
    return CVyCustBlockElementUtilsPE::GetDoubleClickCommand(entity);
  CVyDbCustBlockGraphPtr graph = openGraph(source->GetAssociatedGraph(), OdDb::kForRead);
  CVyCustBlockParameterPtr parameter =
    graph.isNull() ? CVyCustBlockParameterPtr()
                   : CVyCustBlockParameter::cast(graph->GetNode(source->GetAssociatedElement()).get());
  if (parameter.isNull())
    return CVyCustBlockElementUtilsPE::GetDoubleClickCommand(entity);
  // Validity is tested before labels, so a parameter that is not valid leads to the activity
  // command even if it has a label to edit.
  if (!parameter->IsValidParameter())
    return L"_CBACTIVITY";
  if (source->GetLabelCount() > 0)
    return L"_EDITANNOTATION";
  return L"_PROPERTIES";
}

CVyString CVyCustBlockParameterUtilsPE::GetDefaultElementName(const OdDbObjectId& graphId) const
{
  return GenerateName(graphId);
}

bool CVyCustBlockParameterUtilsPE::IsElementNameValid(const CVyString& name,
                                                      const OdDbObjectId& graphId) const
{
  ElementPtr element = CreateTemporaryElement();
  // With no element to judge by, the name is accepted; IsLabelNameValid refuses in the same
  // situation.
  if (element.isNull())
    return true;
  // ValidateName is reached through a non-const pointer, hence the cast in this const method.
  return const_cast<CVyCustBlockParameterUtilsPE*>(this)->ValidateName(name, graphId);
}

CVyString CVyCustBlockParameterUtilsPE::GetDefaultLabelName(unsigned index, const OdDbObjectId& graphId) const
{
  CVyCustBlockParameterPtr element = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  // A missing element, an index out of range and an empty value info all give an empty name.
  if (element.isNull() || index >= element->GetValueInfoCount() || !element->GetValueInfo(index))
    return CVyString();
  return element->GetValueInfo(index)->GenerateName(graphId);
}

bool CVyCustBlockParameterUtilsPE::IsLabelNameValid(const CVyString& name, unsigned index,
                                                    const OdDbObjectId& graphId) const
{
  CVyCustBlockParameterPtr element = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  if (element.isNull() || index >= element->GetValueInfoCount())
    return false;
  // Null is passed because no existing value info is being renamed; SetLabelName passes its own
  // one there.
  return CVyCustBlockParameterValueInfo::ValidateName(name, graphId, nullptr);
}

// Chaining is offered when at least one value info of the kind uses a value set.
bool CVyCustBlockParameterUtilsPE::IsChainUseful() const { return IsValueInfoUseful(); }
// The base choice is off here: no keywords, and SetBase ignores its arguments.
bool CVyCustBlockParameterUtilsPE::IsBaseUseful() const { return false; }
CVyKeywordArray CVyCustBlockParameterUtilsPE::GetKeywordsForBase() const { return CVyKeywordArray(); }
void CVyCustBlockParameterUtilsPE::SetBase(const EntityPtr&, unsigned) const {}

OdUInt32 CVyCustBlockParameterUtilsPE::GetValueInfoCount() const
{
  CVyCustBlockParameterPtr element = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  return element.isNull() ? 0 : element->GetValueInfoCount();
}

OdUInt32 CVyCustBlockParameterUtilsPE::GetEffectiveValueInfoCount() const
{
  CVyCustBlockParameterPtr element = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  if (element.isNull())
    return 0;
  OdUInt32 count = 0;
  // Child value infos are left out: three infos of which one is a child count as 2.
  for (unsigned i = 0; i < element->GetValueInfoCount(); ++i)
    if (const CVyCustBlockParameterValueInfo* info = element->GetValueInfo(i))
      count += info->IsChild() ? 0 : 1;
  return count;
}

bool CVyCustBlockParameterUtilsPE::IsNameUseful() const { return true; }

bool CVyCustBlockParameterUtilsPE::IsValueInfoUseful() const
{
  // One value info with a value set is enough, so the search stops at the first.
  const OdUInt32 count = GetValueInfoCount();
  for (unsigned i = 0; i < count; ++i)
    if (IsValueInfoUseful(i))
      return true;
  return false;
}

bool CVyCustBlockParameterUtilsPE::IsValueInfoUseful(unsigned index) const
{
  CVyCustBlockParameterPtr element = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  // The index is checked before the access; out of range counts as not useful and is no error. The
  // two queries that follow use the same guard.
  const CVyCustBlockParameterValueInfo* info =
    element.isNull() || index >= element->GetValueInfoCount() ? nullptr : element->GetValueInfo(index);
  return info && info->UseValueSet();
}

bool CVyCustBlockParameterUtilsPE::IsValueInfoAngle(unsigned index) const
{
  CVyCustBlockParameterPtr element = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  const CVyCustBlockParameterValueInfo* info =
    element.isNull() || index >= element->GetValueInfoCount() ? nullptr : element->GetValueInfo(index);
  return info && info->GetValueType() == CVyCustBlockParameterValueInfo::kAngle;
}

CVyString CVyCustBlockParameterUtilsPE::GetValueInfoTypeName(unsigned index) const
{
  CVyCustBlockParameterPtr element = CVyCustBlockParameter::cast(CreateTemporaryElement().get());
  const CVyCustBlockParameterValueInfo* info =
    element.isNull() || index >= element->GetValueInfoCount() ? nullptr : element->GetValueInfo(index);
  return info ? CVyString(info->GetValueTypeName()) : CVyString();
}

namespace
{
// The value info i of the entity's element when it carries a value set; null otherwise.
CVyCustBlockParameterValueInfo* valueSetOf(const CVyDbCustBlockEntity* entity, unsigned index,
                                           CVyDbCustBlockGraphPtr& graph, CVyCustBlockParameterPtr& parameter)
{
  // The returned pointer belongs to the parameter, which belongs to the graph. Both are handed out
  // through the arguments so that the caller holds them while it uses the info.
  parameter = elementOf(entity, graph);
  if (parameter.isNull() || index >= parameter->GetValueInfoCount())
    return nullptr;
  CVyCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(index);
  return info && info->UseValueSet() ? info : nullptr;
}
} // namespace

void CVyCustBlockParameterUtilsPE::ApplyValueInfoNone(const EntityPtr& entity, unsigned index, double minimum,
                                                      const double* maximum) const
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter;
  // Without a value set the request is silently ignored. A null maximum is passed on as it is.
  if (CVyCustBlockParameterValueInfo* info = valueSetOf(entity.get(), index, graph, parameter)) {
    info->SetNone(parameter);
    info->SetMinimum(minimum, parameter);
    info->SetMaximum(maximum, parameter);
  }
}

void CVyCustBlockParameterUtilsPE::ApplyValueInfoList(const EntityPtr& entity, unsigned index,
                                                      const OdArray<double>& values) const
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter;
  if (CVyCustBlockParameterValueInfo* info = valueSetOf(entity.get(), index, graph, parameter))
    info->SetList(values, parameter);
}

void CVyCustBlockParameterUtilsPE::ApplyValueInfoIncrement(const EntityPtr& entity, unsigned index,
                                                           double minimum, const double* maximum,
                                                           double increment) const
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter;
  if (CVyCustBlockParameterValueInfo* info = valueSetOf(entity.get(), index, graph, parameter)) {
    // The increment is set first, then the two limits, each with the parameter the info belongs
    // to.
    info->SetIncrement(increment, parameter);
    info->SetMinimum(minimum, parameter);
    info->SetMaximum(maximum, parameter);
  }
}

CVyString CVyCustBlockParameterUtilsPE::GetValueInfoIconName(unsigned index, bool dark) const
{
  // The pattern holds %1 where the theme goes: "abc_%1" becomes "abc_dark" or "abc_light". An
  // empty pattern, the answer of this base class, means no icon.
  const QString pattern = GetValueInfoIconNameInternal(index);
  if (pattern.isEmpty())
    return CVyString();
  return QString(pattern).replace(QLatin1String("%1"), dark ? QLatin1String("dark") : QLatin1String("light"));
}

CVyString CVyCustBlockParameterUtilsPE::GetValueInfoIconNameInternal(unsigned) const { return CVyString(); }

void CVyCustBlockParameterUtilsPE::SetChain(const EntityPtr& entity, bool chain) const
{
  // Kinds without a value set have no use for chaining, so the graph is not even opened for write.
  if (!IsChainUseful())
    return;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter = elementOf(entity.get(), graph);
  if (!parameter.isNull())
    parameter->SetChain(chain);
}

void CVyCustBlockParameterUtilsPE::SetPropertiesVisible(const EntityPtr& entity, bool visible) const
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter = elementOf(entity.get(), graph);
  if (!parameter.isNull())
    parameter->SetPropertyVisible(visible);
}

bool CVyCustBlockParameterUtilsPE::SetName(const EntityPtr& entity, const CVyString& name) const
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter = elementOf(entity.get(), graph);
  if (parameter.isNull())
    return false;
  const OdString text = name;
  parameter->SetName(text);
  // This step may alter the name just set, which is why the result is checked by comparing. On
  // false the element does not hold the requested name, but it may have been changed.
  parameter->ValidateAndUpdateName(graph.get());
  return parameter->GetName() == text;
}

bool CVyCustBlockParameterUtilsPE::SetLabelName(const EntityPtr& entity, unsigned index,
                                                const CVyString& name) const
{
  ParameterEntity* target = ParameterEntity::cast(entity.get()).get();
  if (!target)
    return false;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter = elementOf(target, graph);
  if (parameter.isNull() || index >= parameter->GetValueInfoCount())
    return false;
  CVyCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(index);
  const OdString text = name;
  // Checked before anything is written, so a refused name leaves element and entity as they were.
  // The info itself is passed along to the check.
  if (!info || !CVyCustBlockParameterValueInfo::ValidateName(text, graph.get(), info))
    return false;
  info->SetName(text, parameter);
  // The label on the entity repeats the info's name and is changed with it. A value info without a
  // label of its own changes only in the element.
  if (index < target->GetLabelCount())
    target->SetLabelText(index, text);
  return true;
}

void CVyCustBlockParameterUtilsPE::SetLabelDescription(const EntityPtr& entity, unsigned index,
                                                       const CVyString& text) const
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter = elementOf(entity.get(), graph);
  // An unknown parameter or index is ignored without a report.
  if (parameter.isNull() || index >= parameter->GetValueInfoCount())
    return;
  if (CVyCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(index))
    info->SetDescription(text);
}

// Here labels have no offset: the getter gives 0 and the setter refuses. The two-point kinds
// replace both.
double CVyCustBlockParameterUtilsPE::GetLabelOffset(const EntityPtr&, unsigned) const { return 0.0; }
bool CVyCustBlockParameterUtilsPE::SetLabelOffset(const EntityPtr&, unsigned, double) const { return false; }

bool CVyCustBlockParameterUtilsPE::ValidateLabelName(const CVyString& name, const OdDbObjectId& graphId)
{
  return CVyCustBlockParameterValueInfo::ValidateName(name, graphId, nullptr);
}

CVyString CVyCustBlockParameterUtilsPE::GenerateLabelName(unsigned index, const OdDbObjectId& graphId) const
{
  return GetDefaultLabelName(index, graphId);
}

// ---------------------------------------------------------------------------------------------
// Two-point kinds.
OdUInt32 CVyCustBlock2PointParameterUtilsPE::GetRequiredDefinitionPointCount() const { return 2; }

int CVyCustBlock2PointParameterUtilsPE::GetBasePointForParameterPoint(unsigned index) const
{
  // The second point is measured from the first; the first point and the label place have no base.
  return index == 1 ? 0 : -1;
}

bool CVyCustBlock2PointParameterUtilsPE::GetDefaultPoint(const OdArray<OdGePoint3d>& points,
                                                         OdGePoint3d& point) const
{
  // Applies once both definition points are known and the label is the next point asked for, so an
  // empty answer there places the label.
  if (points.size() != 2)
    return false;
  OdGeVector3d d = points[1] - points[0];
  // Coinciding points have no direction, so Y is used, which the turn below makes into -X.
  if (d.isZeroLength())
    d = OdGeVector3d::kYAxis;
  else
    d.normalize();
  d.rotateBy(OdaPI2, OdGeVector3d::kZAxis);
  // The distance is 48 times the pixel size, so it follows the zoom. For points (0,0) and (10,0)
  // and a pixel size of 0.5 the label goes to (5,24): midpoint (5,0) plus 24 along (0,1).
  point = midpoint(points[0], points[1]) + d * (48.0 * VyGiCustBlock::GetPixelSize(nullptr));
  return true;
}

double CVyCustBlock2PointParameterUtilsPE::GetLabelOffset(const EntityPtr& entity, unsigned index) const
{
  const CVyDbCustBlock2PointParameterEntity* source =
    CVyDbCustBlock2PointParameterEntity::cast(entity.get()).get();
  // Label 0 is the one with an offset; for another index, or when label or points are missing, the
  // answer is 0.
  if (!source || index != 0 || source->GetLabelCount() == 0 || source->GetDefinitionPoints().size() < 2)
    return 0.0;
  const OdArray<OdGePoint3d>& p = source->GetDefinitionPoints();
  // A distance, so it has no sign: a label at (5,3) or (5,-3) over points (0,0) and (10,0) gives 3
  // both times.
  return source->GetLabelPosition(0).distanceTo(midpoint(p[0], p[1]));
}

bool CVyCustBlock2PointParameterUtilsPE::SetLabelOffset(const EntityPtr& entity, unsigned index,
                                                        double offset) const
{
  CVyDbCustBlock2PointParameterEntity* target = CVyDbCustBlock2PointParameterEntity::cast(entity.get()).get();
  if (!target || index != 0 || target->GetLabelCount() == 0 || target->GetDefinitionPoints().size() < 2)
    return false;
  const OdArray<OdGePoint3d>& p = target->GetDefinitionPoints();
  const OdGePoint3d m = midpoint(p[0], p[1]);
  // The label keeps its side and its distance from the midpoint is replaced: at (5,3) over (0,0)
  // and (10,0), an offset of 7 moves it to (5,7).
  OdGeVector3d v = target->GetLabelPosition(0) - m;
  // A label right on the midpoint gives no direction; the zero vector must not be normalized, and
  // the label stays there.
  if (!v.isZeroLength())
    v.normalize();
  target->SetLabelPosition(0, m + v * offset);
  return true;
}

CVyCustBlockParameterUtilsPE::ParameterEntityPtr
CVyCustBlock2PointParameterUtilsPE::CreateParameterEntity(const OdArray<OdGePoint3d>& points) const
{
  ParameterEntityPtr entity = CVyCustBlockParameterUtilsPE::CreateParameterEntity(points);
  CVyDbCustBlock2PointParameterEntity* twoPoint =
    CVyDbCustBlock2PointParameterEntity::cast(entity.get()).get();
  // With just two points the general version put the label on the second one, so it is moved to
  // the midpoint. A third point is the label's chosen place and is kept.
  if (twoPoint && points.size() == 2 && twoPoint->GetLabelCount() > 0)
    twoPoint->SetLabelPosition(0, midpoint(points[0], points[1]));
  return entity;
}

// ---------------------------------------------------------------------------------------------
// Label offset saver.
namespace
{
CVyCustBlockParameterUtilsPEPtr parameterUtilsOf(const CVyDbCustBlockParameterEntity* entity)
{
  // Throws when the entity's extension is not one for parameters, so callers may use the result
  // without a null test.
  CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(entity);
  CVyCustBlockParameterUtilsPEPtr parameter = CVyCustBlockParameterUtilsPE::cast(utils.get());
  if (parameter.isNull())
    throw OdError(eNotThatKindOfClass);
  return parameter;
}
} // namespace

CVyCustBlockParameterLabelOffsetSaverImpl::CVyCustBlockParameterLabelOffsetSaverImpl(
  const OdSmartPtr<CVyDbCustBlockParameterEntity>& entity)
  : m_entity(entity)
{
  if (m_entity.isNull())
    return;
  // The offsets are read at construction, so the saver has to be made before the entity is
  // changed.
  CVyCustBlockParameterUtilsPEPtr utils = parameterUtilsOf(m_entity.get());
  for (unsigned i = 0; i < m_entity->GetLabelCount(); ++i)
    m_offsets.append(utils->GetLabelOffset(m_entity.get(), i));
}

// Restores nothing by itself; that happens through RevertOffset, which the owning saver calls.
CVyCustBlockParameterLabelOffsetSaverImpl::~CVyCustBlockParameterLabelOffsetSaverImpl() = default;

void CVyCustBlockParameterLabelOffsetSaverImpl::RevertOffset()
{
  if (m_entity.isNull())
    return;
  CVyCustBlockParameterUtilsPEPtr utils = parameterUtilsOf(m_entity.get());
  // The offsets are applied to the definition points as they are now, so a label goes back to its
  // old distance from the new midpoint. Kinds without offsets refuse the call, and their labels
  // stay put.
  for (unsigned i = 0; i < m_offsets.size(); ++i)
    utils->SetLabelOffset(m_entity.get(), i, m_offsets[i]);
}

CVyCustBlockParameterLabelOffsetSaver::CVyCustBlockParameterLabelOffsetSaver(
  const OdSmartPtr<CVyDbCustBlockEntity>& entity)
{
  // An entity that is no parameter leaves the saver empty, and its destructor then does nothing.
  CVyDbCustBlockParameterEntityPtr parameter = CVyDbCustBlockParameterEntity::cast(entity.get());
  if (!parameter.isNull())
    m_impl = std::make_unique<CVyCustBlockParameterLabelOffsetSaverImpl>(parameter);
}

CVyCustBlockParameterLabelOffsetSaver::~CVyCustBlockParameterLabelOffsetSaver()
{
  // Empty after Ignore, or when there was no parameter entity to watch.
  if (!m_impl)
    return;
  // A destructor must not throw: a kind without a parameter extension restores nothing here.
  try {
    m_impl->RevertOffset();
  } catch (const OdError&) {
  }
}

// Drops the saved offsets, so the labels stay where the change has put them.
void CVyCustBlockParameterLabelOffsetSaver::Ignore() { m_impl.reset(); }
