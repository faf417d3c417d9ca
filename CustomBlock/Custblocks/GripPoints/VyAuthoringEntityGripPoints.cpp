/*
 * Offers and moves the grips and object snaps of the block editor's grip, parameter and action
 * entities. Grips are plain points, so a grip is known just by its place in the list: each
 * moveGripPointsAt that decodes indices must count points in the same order as the getGripPoints
 * beside it. Grip and parameter entities hold their points themselves, while an action's selection
 * frames are read from and written to the action element in the associated graph.
 */
#include "VyAuthoringEntityGripPoints.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Utils/VyCustBlockParameterUtils.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "OdError.h"
#include "RxObjectImpl.h"


ODRX_DEFINE_MEMBERS(CVyGripEntityGripPoints, OdDbGripPointsPE)
ODRX_DEFINE_MEMBERS(CVyParameterEntityGripPoints, OdDbGripPointsPE)
ODRX_DEFINE_MEMBERS(CVyActionEntityGripPoints, OdDbGripPointsPE)

namespace
{
// The label grips a parameter entity offers: a polar entity's last label has none.
unsigned labelGripCount(const CVyDbCustBlockParameterEntity* entity)
{
  // The guard on zero keeps the unsigned count from wrapping: a polar entity with two labels
  // yields 1, one without labels stays at 0.
  unsigned m = entity->GetLabelCount();
  if (entity->isKindOf(CVyDbCustBlockPolarParameterEntity::desc()) && m > 0)
    --m;
  return m;
}

bool hasArea(const CVyCustBlockAction* action, unsigned set)
{
  // A set without either frame has no points to drag, so both action methods skip it and it takes
  // up no grip indices.
  return action->IsRectangleSelection(set) || action->IsPolygonSelection(set);
}

// The independent base of a Scale or Rotate action entity, or null.
const CVyDbCustBlockBaseOverrideActionEntity* independentBase(const OdDbEntity* entity)
{
  const CVyDbCustBlockBaseOverrideActionEntity* base = CVyDbCustBlockBaseOverrideActionEntity::cast(entity).get();
  return base && !base->IsBaseDependent() ? base : nullptr;
}

// The action element the entity stands for, from its graph opened in mode; null when either
// cannot be reached.
CVyCustBlockActionPtr actionOf(const CVyDbCustBlockActionEntity* entity, OdDb::OpenMode mode,
                               OdSmartPtr<CVyDbCustBlockGraph>& graph)
{
  // The graph is handed back so that the caller's pointer keeps it open while the action is used.
  // A failed open is turned into null, which makes the result null as well.
  try {
    graph = CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject(mode).get());
  } catch (const OdError&) {
    graph = OdSmartPtr<CVyDbCustBlockGraph>();
  }
  if (graph.isNull())
    return CVyCustBlockActionPtr();
  return CVyCustBlockAction::cast(graph->GetNode(entity->GetAssociatedElement()).get());
}

// An entity outside the database, such as a temporary copy, may have no graph within reach, and
// that counts as success without grips. For a database-resident entity it is an error.
OdResult unreachable(const OdDbEntity* entity) { return entity->isDBRO() ? eNullObjectPointer : eOk; }
} // namespace

// eNotImplementedYet from the grip-data forms tells the caller to fall back on the forms that work
// with points and indices.
#define VY_NO_GRIP_DATA(Name)                                                                                \
  OdResult Name::getGripPoints(const OdDbEntity*, OdDbGripDataPtrArray&, double, int, const OdGeVector3d&,   \
                               int) const                                                                    \
  {                                                                                                          \
    return eNotImplementedYet;                                                                               \
  }                                                                                                          \
  OdResult Name::moveGripPointsAt(OdDbEntity*, const OdDbVoidPtrArray&, const OdGeVector3d&, int)            \
  {                                                                                                          \
    return eNotImplementedYet;                                                                               \
  }
VY_NO_GRIP_DATA(CVyGripEntityGripPoints)
VY_NO_GRIP_DATA(CVyParameterEntityGripPoints)
VY_NO_GRIP_DATA(CVyActionEntityGripPoints)
#undef VY_NO_GRIP_DATA

// ---- Grip entities ----

OdResult CVyGripEntityGripPoints::getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const
{
  const CVyDbCustBlockGripEntity* grip = CVyDbCustBlockGripEntity::cast(entity).get();
  if (grip && !grip->IsFixed())
    gripPoints.append(grip->GetPosition());
  return eOk;
}

// The indices are not read: the entity offers at most one grip, so a move can only mean its
// position.
OdResult CVyGripEntityGripPoints::moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray&,
                                                   const OdGeVector3d& offset)
{
  if (CVyDbCustBlockGripEntity* grip = CVyDbCustBlockGripEntity::cast(entity).get())
    grip->SetPosition(grip->GetPosition() + offset);
  return eOk;
}

// Success with no points added means that this extension contributes no snaps for grip entities.
OdResult CVyGripEntityGripPoints::getOsnapPoints(const OdDbEntity*, OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&,
                                                 const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray&) const
{
  return eOk;
}

// ---- Parameter entities ----

OdResult CVyParameterEntityGripPoints::getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const
{
  const CVyDbCustBlockParameterEntity* parameter = CVyDbCustBlockParameterEntity::cast(entity).get();
  if (!parameter)
    return eOk;
  // Definition points come first and labels follow; moveGripPointsAt decodes its indices by this
  // order.
  for (const OdGePoint3d& point : parameter->GetDefinitionPoints())
    gripPoints.append(point);
  const unsigned m = labelGripCount(parameter);
  for (unsigned i = 0; i < m; ++i)
    gripPoints.append(parameter->GetLabelPosition(i));
  return eOk;
}

OdResult CVyParameterEntityGripPoints::moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                                        const OdGeVector3d& offset)
{
  CVyDbCustBlockParameterEntity* parameter = CVyDbCustBlockParameterEntity::cast(entity).get();
  if (!parameter)
    return eOk;
  // The labels keep their offsets from the moved geometry unless a label moved itself.
  CVyCustBlockParameterLabelOffsetSaver saver{CVyDbCustBlockEntityPtr(parameter)};
  // A working copy takes all the point moves, so that the entity receives its new geometry in a
  // single call at the end.
  OdArray<OdGePoint3d> points = parameter->GetDefinitionPoints();
  const int n = static_cast<int>(points.size());
  const int labels = static_cast<int>(parameter->GetLabelCount());
  bool moved = false;
  for (int j : indices) {
    // With 3 definition points and 2 labels, index 1 moves point 1 and index 4 moves label 4 - 3 =
    // 1; index 5 or a negative one falls through and is ignored.
    if (j >= 0 && j < n) {
      points[static_cast<unsigned>(j)] += offset;
      moved = true;
    } else if (j >= n && j < n + labels) {
      const unsigned label = static_cast<unsigned>(j - n);
      parameter->SetLabelPosition(label, parameter->GetLabelPosition(label) + offset);
      saver.Ignore();
    }
  }
  // When only labels were dragged the definition points are not written at all.
  if (moved)
    parameter->SetDefinitionPoints(points);
  return eOk;
}

OdResult CVyParameterEntityGripPoints::getOsnapPoints(const OdDbEntity* entity, OdDb::OsnapMode mode, OdGsMarker,
                                                      const OdGePoint3d&, const OdGePoint3d&, const OdGeMatrix3d&,
                                                      OdGePoint3dArray& snapPoints) const
{
  const CVyDbCustBlockParameterEntity* parameter = CVyDbCustBlockParameterEntity::cast(entity).get();
  if (!parameter)
    return eOk;
  // Definition points answer the endpoint snap and labels the insertion snap; other modes add
  // nothing.
  if (mode == OdDb::kOsModeEnd) {
    for (const OdGePoint3d& point : parameter->GetDefinitionPoints())
      snapPoints.append(point);
  } else if (mode == OdDb::kOsModeIns) {
    for (unsigned i = 0; i < parameter->GetLabelCount(); ++i)
      snapPoints.append(parameter->GetLabelPosition(i));
  }
  return eOk;
}

// ---- Action entities ----

OdResult CVyActionEntityGripPoints::getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& gripPoints) const
{
  const CVyDbCustBlockActionEntity* actionEntity = CVyDbCustBlockActionEntity::cast(entity).get();
  if (!actionEntity)
    return eOk;
  OdSmartPtr<CVyDbCustBlockGraph> graph;
  CVyCustBlockActionPtr action = actionOf(actionEntity, OdDb::kForRead, graph);
  if (action.isNull())
    return unreachable(entity);
  // Frame points are listed set by set, then the base point. moveGripPointsAt depends on this
  // order and on the same sets being skipped.
  for (unsigned i = 0; i < action->GetRequiredSelectionSetCount(); ++i)
    if (hasArea(action.get(), i))
      for (const OdGePoint3d& point : action->GetSelectionDefinition(i))
        gripPoints.append(point);
  // The base is stored as an offset from the origin, so adding it to the origin gives the grip's
  // position.
  if (const CVyDbCustBlockBaseOverrideActionEntity* base = independentBase(entity))
    gripPoints.append(OdGePoint3d::kOrigin + base->GetBaseOffset());
  return eOk;
}

OdResult CVyActionEntityGripPoints::moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                                                     const OdGeVector3d& offset)
{
  CVyDbCustBlockActionEntity* actionEntity = CVyDbCustBlockActionEntity::cast(entity).get();
  if (!actionEntity)
    return eOk;
  OdSmartPtr<CVyDbCustBlockGraph> graph;
  CVyCustBlockActionPtr action = actionOf(actionEntity, OdDb::kForWrite, graph);
  if (action.isNull())
    return unreachable(entity);
  // Grip index of the current set's first point. If set 0 gives 2 points and set 1 gives 4, they
  // take indices 0 to 1 and 2 to 5, and the base point gets 6.
  int start = 0;
  bool modified = false;
  for (unsigned i = 0; i < action->GetRequiredSelectionSetCount(); ++i) {
    if (!hasArea(action.get(), i))
      continue;
    OdArray<OdGePoint3d> points = action->GetSelectionDefinition(i);
    const int end = start + static_cast<int>(points.size());
    bool moved = false;
    for (int j : indices)
      if (j >= start && j < end) {
        points[static_cast<unsigned>(j - start)] += offset;
        moved = true;
      }
    if (moved) {
      // The set keeps its kind of frame, polygon or rectangle. The new frame has to be stored
      // before the recalculation below, which works from the definition.
      action->SetSelectionDefinition(i, &points, action->IsPolygonSelection(i));
      action->RecalculateSelectionSetByDefinition(i, OdGeVector3d::kIdentity);
      modified = true;
    }
    // Advances even when nothing in this set moved, or the indices of the later sets would be
    // decoded wrongly.
    start = end;
  }
  // After the loop start equals the number of all frame points, which is the index getGripPoints
  // gave to an independent base.
  if (CVyDbCustBlockBaseOverrideActionEntity* base = CVyDbCustBlockBaseOverrideActionEntity::cast(entity).get();
      base && !base->IsBaseDependent()) {
    for (int j : indices)
      if (j == start) {
        base->SetBaseOffset(base->GetBaseOffset() + offset);
        // The base moves once even if its index is listed twice.
        break;
      }
  }
  // The frames were changed in the graph's element, so the entity itself is marked as modified
  // here; otherwise a drag of frames alone would leave no trace on it. A moved base is set on the
  // entity directly.
  if (modified)
    entity->assertWriteEnabled(true, true);
  return eOk;
}

OdResult CVyActionEntityGripPoints::getOsnapPoints(const OdDbEntity*, OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&,
                                                   const OdGePoint3d&, const OdGeMatrix3d&, OdGePoint3dArray&) const
{
  return eOk;
}
