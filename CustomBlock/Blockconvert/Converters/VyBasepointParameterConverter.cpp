#include "VyBasepointParameterConverter.h"

#include <map>
#include <vector>

#include "DbEntity.h"
#include "DbGripPoints.h"
#include "DbLine.h"
#include "Ge/GeMatrix3d.h"
#include "VyConverterSupport.h"
#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockBasePointParameter.h"
#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

namespace VyCustBlockConverter
{
VY_DEFINE_CONVERTER(BasepointParameterConverter, ParameterConverter)

using support::nodeIdOf;
using support::take;

namespace
{
// The stretch points of an entity as its grip protocol gives them (a line's ends without one).
OdGePoint3dArray stretchPointsOf(const OdDbEntity* entity)
{
  // Point numbers matter to the callers: the order here is the one in which action indices and
  // before/after positions are matched, so the same entity must be read the same way each time.
  OdGePoint3dArray points;
  if (!entity)
    return points;
  if (OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity))
    if (pe->getStretchPoints(entity, points) == eOk)
      return points;
  // A failed call may have left some points behind; they would shift the numbering of the line's
  // two ends.
  points.clear();
  if (const OdDbLine* line = dynamic_cast<const OdDbLine*>(entity)) {
    points.append(line->startPoint());
    points.append(line->endPoint());
  }
  return points;
}

// Null when the id cannot be opened or the object is not an entity; callers test for it.
OdDbEntityPtr entityOf(const OdDbObjectId& id) { return OdDbEntity::cast(id.openObject().get()); }

// Per entity of the new block (ascending id): which stretch points an action moves, and the
// entity of the dynamic block it came from.
struct StretchRecord
{
  // One flag per stretch point, in the order of stretchPointsOf.
  std::vector<bool> touched;
  OdDbObjectId source;
};

// How far the representation has shifted the block by a stretch point no action moves; false
// when no such point answers.
bool shiftByUntouchedPoint(Context* context, OdGeVector3d& shift)
{
  // The map is ordered by id, so the same block gives the same answering point each time. A line
  // of which an action moves only end 1 has flags {false, true}, and end 0 can answer.
  std::map<OdDbObjectId, StretchRecord> records;
  for (const OdDbObjectId& id : context->GetAllOriginalEntities()) {
    const OdDbObjectId mapped = context->GetDestObjectId(id);
    OdDbEntityPtr entity = entityOf(mapped);
    if (entity.isNull())
      continue;
    // emplace keeps the first record if two originals map to the same entity.
    records.emplace(mapped, StretchRecord{std::vector<bool>(stretchPointsOf(entity).size(), false), id});
  }
  CVyDbCustBlockGraph* graph = context->GetDestGraph();
  for (int nodeId : graph->GetAllNodeIds()) {
    OdSmartPtr<CVyCustBlockAction> action = CVyCustBlockAction::cast(graph->GetNode(nodeId).get());
    if (action.isNull())
      continue;
    const unsigned sets = action->GetRequiredSelectionSetCount();
    for (unsigned set = 0; set < sets; ++set) {
      OdArray<CVyIntArray> indices;
      const OdDbObjectIdArray entities = action->GetEntities(set, &indices);
      for (unsigned j = 0; j < entities.size(); ++j) {
        auto record = records.find(entities[j]);
        // Actions can also select entities that have no record here, such as ones without an
        // original.
        if (record == records.end())
          continue;
        std::vector<bool>& touched = record->second.touched;
        // Only a single-set action with point indices moves part of an entity. Without indices, or
        // with several sets, the whole entity counts as moved, which can lose a usable point but
        // never picks a moving one.
        if (sets == 1 && j < indices.size() && !indices[j].isEmpty()) {
          for (int index : indices[j])
            if (index >= 0 && static_cast<std::size_t>(index) < touched.size())
              touched[static_cast<std::size_t>(index)] = true;
        } else {
          touched.assign(touched.size(), true);
        }
      }
    }
  }
  // Used without a null test: the caller gets here only when a representation with a graph exists.
  OdDbBlockRepresentationContext* representation = context->GetRepresentationContext();
  for (const auto& entry : records) {
    const StretchRecord& record = entry.second;
    for (std::size_t k = 0; k < record.touched.size(); ++k) {
      if (record.touched[k])
        continue;
      OdDbEntityPtr source = entityOf(record.source);
      if (source.isNull())
        continue;
      OdArray<OdDbObjectId> path;
      path.push_back(record.source);
      const OdArray<OdDbObjectId> shown = representation->originalPathToRepresentationPath(path);
      OdDbEntityPtr represented = shown.isEmpty() ? OdDbEntityPtr() : entityOf(shown[0]);
      if (represented.isNull())
        continue;
      const OdGePoint3dArray before = stretchPointsOf(source);
      const OdGePoint3dArray after = stretchPointsOf(represented);
      // With different point counts, number k need not mean the same point in both, so this entity
      // cannot answer.
      if (before.size() != after.size() || before.size() <= k)
        continue;
      // Original minus represented: a point drawn at (2,0,0) and shown at (-3,0,0) gives (5,0,0).
      // The first usable point ends the search.
      shift = before[static_cast<unsigned>(k)] - after[static_cast<unsigned>(k)];
      return true;
    }
  }
  return false;
}

// Where a point parameter in the base point's place ends when a scratch copy of the new graph is
// evaluated against the block definition.
OdGePoint3d evaluatedBasePoint(Context* context, int basePointId)
{
  CVyDbCustBlockGraph* graph = context->GetDestGraph();
  FakePointParameter fake;
  // The origin is also the result when the copy cannot be made or the fake cannot be added; the
  // caller's base point then stays as it was.
  OdGePoint3d result = OdGePoint3d::kOrigin;
  {
    using Mode = CVyDbCustBlockGraphInstanceContext;
    CVyDbCustBlockGraphInstanceContext instance(graph->GetBlockDefinitionId().database(),
                                                Mode::kNoObjectIds | Mode::kForEvaluate | Mode::kComposing);
    // The clone is given the graph's present instance state, so evaluation starts from this
    // reference's values while the real graph stays unchanged.
    const OdResBufPtr state = graph->SaveInstance(&instance);
    CVyDbCustBlockGraphPtr copy = CVyDbCustBlockGraph::cast(graph->clone().get());
    if (copy.isNull())
      return result;
    copy->LoadInstance(state, &instance);
    if (!copy->AppendNode(&fake))
      return result;
    // Every action that selects the base point gets the fake as well, so the fake moves as the
    // base point would. This has to be done before the base point is removed, as its id is what
    // identifies those sets.
    for (int nodeId : copy->GetAllNodeIds()) {
      OdSmartPtr<CVyCustBlockAction> action = CVyCustBlockAction::cast(copy->GetNode(nodeId).get());
      if (action.isNull())
        continue;
      for (unsigned set = 0; set < action->GetRequiredSelectionSetCount(); ++set) {
        const bool withIndices = action->IsAreaRequired(set);
        OdArray<CVyIntArray> indices;
        CVyIntArray elements = action->GetElements(set, withIndices ? &indices : nullptr);
        if (!elements.contains(basePointId))
          continue;
        elements.push_back(fake.GetElementId());
        // Index lists run parallel to the elements, so the added element needs an entry, even an
        // empty one.
        if (withIndices)
          indices.push_back(CVyIntArray());
        action->SetElements(set, elements, withIndices ? &indices : nullptr);
      }
    }
    copy->RemoveNode(basePointId);
    copy->EvaluateFromBlockDefinition(graph->GetBlockDefinitionId(), true);
    // Read inside the block, after evaluation; the value is copied out before the copy is
    // destroyed.
    result = fake.GetUpdatedPosition(0);
  } // the copy goes before the fake parameter it holds

  return result;
}
} // namespace

// Applies the matrix to the current position only; the defined position and the flag play no part.
bool FakePointParameter::Transform(const OdGeMatrix3d& matrix, bool)
{
  OdGePoint3d point = GetCurrentPosition(0);
  SetCurrentPosition(0, point.transformBy(matrix));
  return true;
}

OdRxClass* BasepointParameterConverter::GetSrcClass() const { return OdDbBlockBasepointParameter::desc(); }
OdRxClass* BasepointParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockBasePointParameter::desc();
}

CVyCustBlockElementPtr BasepointParameterConverter::CreateDestElement(Context* context,
                                                                      OdDbEvalExprPtr source) const
{
  return ParameterConverter::CreateDestElement(context, source);
}

bool BasepointParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockBasepointParameter> src;
  OdSmartPtr<CVyCustBlockBasePointParameter> dest;
  if (!take(context, source, src, dest) || !ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  // Comes after the parent's step, so the source's definition point is what remains as the defined
  // position.
  dest->SetDefinedPosition(0, src->definitionPoint());
  return true;
}

bool BasepointParameterConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockBasepointParameter> src;
  OdSmartPtr<CVyCustBlockBasePointParameter> dest;
  if (!take(context, source, src, dest) || !ParameterConverter::UpdateCustomData(context, source))
    return false;
  // The current position stays at the origin; the displacement of the reference is kept in the
  // translation that OnCustomDataCreated sets.
  dest->SetCurrentPosition(0, OdGePoint3d::kOrigin);
  return true;
}

void BasepointParameterConverter::OnDefinitionDataCreated(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockBasepointParameter> src;
  OdSmartPtr<CVyCustBlockBasePointParameter> dest;
  if (!take(context, source, src, dest))
    return;
  const OdGeMatrix3d shift = OdGeMatrix3d().setToTranslation(src->definitionPoint() - OdGePoint3d::kOrigin);
  CVyDbCustBlockGraph* graph = context->GetDestGraph();
  OdDbEvalGraph* sourceGraph = context->GetSrcGraph();
  OdArray<OdUInt64> nodeIds;
  sourceGraph->getAllNodes(nodeIds);
  for (OdUInt64 nodeId : nodeIds) {
    CVyCustBlockElementPtr element = context->GetDestNode(static_cast<unsigned long>(nodeId));
    if (element.isNull())
      continue;
    if (OdSmartPtr<CVyCustBlockParameter> parameter = CVyCustBlockParameter::cast(element.get())) {
      const unsigned count = parameter->GetPointCount();
      std::vector<OdGePoint3d> moved;
      // All points are read before any is written, so a point that follows another when it is set
      // is not shifted twice.
      for (unsigned i = 0; i < count; ++i)
        moved.push_back(OdGePoint3d(parameter->GetDefinedPosition(i)).transformBy(shift));
      for (unsigned i = 0; i < count; ++i) {
        // The grip keeps its offset from the point it sits on.
        OdSmartPtr<CVyCustBlockGrip> grip =
          CVyCustBlockGrip::cast(graph->GetNode(parameter->GetGrip(i)).get());
        // Saved before the point moves and put back after, in case setting the position changes
        // the grip's offset.
        const OdGeVector3d offset = grip.isNull() ? OdGeVector3d() : grip->GetDefinitionOffset();
        parameter->SetDefinedPosition(i, moved[i]);
        if (!grip.isNull())
          grip->SetDefinitionOffset(offset);
      }
      // The label is placed last, since it has to suit the shifted points.
      ElementConverterPtr converter = ElementConverter::GetConverter(element->isA());
      if (ParameterConverter* parameterConverter = ParameterConverter::cast(converter.get()).get())
        parameterConverter->UpdateLabelPosition(context, sourceGraph->getNode(nodeId));
    } else if (OdSmartPtr<CVyCustBlockAction> action = CVyCustBlockAction::cast(element.get())) {
      OdGeVector3d offset;
      bool dependent = true;
      // Only an independent base is an absolute position that needs the shift: (3,0) with a base
      // point at (10,5) becomes (13,5). A dependent one is relative to its parameter, which has
      // already moved.
      if (action->HasBaseOffset(&offset, &dependent) && !dependent)
        action->SetBaseOffset(
          OdGePoint3d(OdGePoint3d::kOrigin + offset).transformBy(shift) - OdGePoint3d::kOrigin, false);
      for (unsigned set = 0; set < action->GetRequiredSelectionSetCount(); ++set) {
        OdArray<OdGePoint3d> points = action->GetSelectionDefinition(set);
        for (OdGePoint3d& point : points)
          point.transformBy(shift);
        action->SetSelectionDefinition(set, &points, points.size() > 2);
      }
    }
  }
}

void BasepointParameterConverter::OnCustomDataCreated(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockBasepointParameter> src;
  OdSmartPtr<CVyCustBlockBasePointParameter> dest;
  if (!take(context, source, src, dest))
    return;
  OdDbBlockRepresentationContext* representation = context->GetRepresentationContext();
  bool driven = false;
  if (representation && !representation->graph().isNull()) {
    OdArray<OdDbEvalEdgeInfo> edges;
    // The edges come from the representation's graph, queried with the source's node id. Without a
    // representation the base point counts as not driven and keeps its definition position.
    representation->graph()->getIncomingEdges(source->nodeId(), edges);
    driven = !edges.isEmpty();
  }
  OdGePoint3d base = src->definitionPoint();
  if (driven) {
    OdGeVector3d shift;
    // Measuring is tried first; the graph is evaluated only when no unmoved point is found.
    if (shiftByUntouchedPoint(context, shift))
      base += shift;
    else
      base -= evaluatedBasePoint(context, dest->GetElementId()) - OdGePoint3d::kOrigin;
  }
  // The sign is reversed because the contents move opposite to the base point: an undriven base at
  // (10,5,0) gives a translation of (-10,-5,0).
  dest->SetCurrentTranslate(-(base - OdGePoint3d::kOrigin));
}
} // namespace VyCustBlockConverter
