// The graph's evaluation passes, its topological order, the attribute update after an
// evaluation, the per-block instance state chain and the insertion-point cycling.
#include "VyDbCustBlockGraph.h"

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "VyCustBlockGrip.h"
#include "VyCustBlockParameter.h"
#include "VyCustBlockSettingsElement.h"
#include "VyDbCustBlockGraphImpl.h"

#include <algorithm>
#include <map>
#include <set>

CVyDbCustBlockGraphEvaluationContext::~CVyDbCustBlockGraphEvaluationContext() = default;
CVyDbCustBlockGraphInstanceContext::~CVyDbCustBlockGraphInstanceContext() = default;

namespace
{
// The nodes that need evaluation in ascending ids, then what depends on them, breadth first.
CVyIntArray evaluationList(const CVyDbCustBlockGraph* graph)
{
  CVyIntArray list;
  std::set<int> seen;
  for (const auto& node : graph->GetImpl()->m_nodes)
    if (!node.second.isNull() && node.second->NeedEvaluate()) {
      list.append(node.first);
      seen.insert(node.first);
    }
  for (unsigned i = 0; i < list.size(); ++i) {
    CVyCustBlockElementPtr node = graph->GetNode(list[i]);
    if (node.isNull())
      continue;
    CVyIntArray out;
    node->GetConnections(out, false, true);
    for (int id : out)
      if (!seen.count(id) && graph->HasNode(id)) {
        list.append(id);
        seen.insert(id);
      }
  }
  return list;
}

void runPasses(const CVyDbCustBlockGraph* graph, const CVyIntArray& ids,
               CVyDbCustBlockGraphEvaluationContext& context, bool skipParameterEvaluate)
{
  std::vector<CVyCustBlockElementPtr> nodes;
  for (int id : ids)
    nodes.push_back(graph->GetNode(id));
  for (auto& node : nodes)
    if (!node.isNull())
      node->BeginEvaluate(&context);
  for (auto& node : nodes)
    if (!node.isNull() && !(skipParameterEvaluate && node->isKindOf(CVyCustBlockParameter::desc())))
      node->Evaluate(&context);
  for (auto& node : nodes)
    if (!node.isNull())
      node->EndEvaluate(&context);
}

OdResBufPtr appendTo(OdResBufPtr& last, OdResBuf* rb)
{
  last = last->setNext(rb);
  return last;
}
} // namespace

void CVyDbCustBlockGraph::Evaluate(const OdDbObjectId& blockId, bool modifyBlockReferences)
{
  assertReadEnabled();
  const CVyIntArray list = evaluationList(this);
  if (list.isEmpty())
    return;
  CVyDbCustBlockGraphEvaluationContext context(
    blockId, modifyBlockReferences ? CVyDbCustBlockGraphEvaluationContext::kModifyBlockReferences : 0);
  runPasses(this, list, context, false);
}

void CVyDbCustBlockGraph::EvaluateFromBlockDefinition(const OdDbObjectId& blockId, bool ignoreBlockEntities)
{
  assertReadEnabled();
  const OdInt32 ignore = ignoreBlockEntities ? CVyDbCustBlockGraphEvaluationContext::kIgnoreBlockEntities : 0;
  const CVyIntArray first = TopologicalSort(evaluationList(this));
  CVyDbCustBlockGraphEvaluationContext redefine(blockId,
                                                CVyDbCustBlockGraphEvaluationContext::kAfterBlockRedefine | ignore);
  runPasses(this, first, redefine, true);
  const CVyIntArray all = TopologicalSort(GetAllNodeIds());
  CVyDbCustBlockGraphEvaluationContext whole(blockId, ignore);
  runPasses(this, all, whole, false);
}

CVyIntArray CVyDbCustBlockGraph::TopologicalSort(const CVyIntArray& ids) const
{
  assertReadEnabled();
  const auto& nodes = m_pGraphImpl->m_nodes;
  std::map<int, int> marks;
  for (const auto& node : nodes)
    marks[node.first] = 0;
  std::vector<int> order;
  // An explicit stack: a long chain of connections must not exhaust the call stack.
  struct Frame
  {
    int id;
    CVyIntArray out;
    unsigned next;
  };
  for (const auto& start : nodes) {
    if (start.second.isNull() || marks[start.first] != 0)
      continue;
    std::vector<Frame> stack;
    auto enter = [&](int id) {
      marks[id] = 1;
      Frame f{id, CVyIntArray(), 0};
      nodes.at(id)->GetConnections(f.out, false, true);
      stack.push_back(f);
    };
    enter(start.first);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.out.size()) {
        const int to = top.out[top.next++];
        const CVyCustBlockElementPtr& self = nodes.at(top.id);
        auto it = nodes.find(to);
        if (self->IsConnectionSuppressed(to) || it == nodes.end() || it->second.isNull() ||
            it->second->isKindOf(CVyCustBlockGrip::desc()) || marks[to] != 0)
          continue;
        enter(to);
        continue;
      }
      order.push_back(top.id);
      marks[top.id] = 2;
      stack.pop_back();
    }
  }
  std::reverse(order.begin(), order.end());
  std::set<int> wanted(ids.begin(), ids.end());
  CVyIntArray result;
  for (int id : order)
    if (wanted.count(id))
      result.append(id);
  auto priority = [&](int id) { return nodes.at(id)->GetPriority(); };
  std::vector<int> sorted(result.begin(), result.end());
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return priority(a) > priority(b); });
  CVyIntArray out;
  for (int id : sorted)
    out.append(id);
  return out;
}

void CVyDbCustBlockGraph::BeginUpdateAttributes(const OdDbObjectId& referenceId,
                                                CVyDbCustBlockAttributeSnapshot*& snapshot)
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForRead).get());
  if (reference.isNull())
    return;
  OdDbBlockTableRecordPtr block =
    OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject(OdDb::kForRead).get());
  if (block.isNull())
    return;
  std::unique_ptr<CVyDbCustBlockAttributeSnapshot> taken(new CVyDbCustBlockAttributeSnapshot);
  for (OdDbObjectIteratorPtr it = block->newIterator(true, true); !it->done(); it->step()) {
    OdDbAttributeDefinitionPtr def = OdDbAttributeDefinition::cast(it->objectId().openObject(OdDb::kForRead).get());
    if (def.isNull())
      continue;
    CVyDbCustBlockAttributeSnapshot::AttributeInfo& info = taken->m_tags[def->tag()];
    info.definitions.append(def);
    info.definitionPositions.append(def->position());
    info.definitionAlignmentPoints.append(def->alignmentPoint());
  }
  for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step()) {
    OdDbAttributePtr attribute = OdDbAttribute::cast(it->objectId().openObject(OdDb::kForWrite).get());
    if (!attribute.isNull())
      taken->m_tags[attribute->tag()].attributes.append(attribute);
  }
  snapshot = taken.release();
}

void CVyDbCustBlockGraph::UpdateAttributes(const OdDbObjectId& referenceId, CVyDbCustBlockAttributeSnapshot* given)
{
  std::unique_ptr<CVyDbCustBlockAttributeSnapshot> owned(given);
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForRead).get());
  if (reference.isNull())
    return;
  if (reference->blockTableRecord().openObject(OdDb::kForRead).isNull())
    return;
  const bool takenHere = !owned;
  if (takenHere) {
    CVyDbCustBlockAttributeSnapshot* taken = nullptr;
    BeginUpdateAttributes(referenceId, taken);
    if (!taken)
      return;
    owned.reset(taken);
  }
  const OdGeMatrix3d xform = reference->blockTransform();
  for (auto& tag : owned->m_tags) {
    CVyDbCustBlockAttributeSnapshot::AttributeInfo& info = tag.second;
    const unsigned n = std::min(info.definitions.size(), info.attributes.size());
    for (unsigned i = 0; i < n; ++i) {
      const OdDbAttributeDefinitionPtr& def = info.definitions[i];
      const OdDbAttributePtr& attribute = info.attributes[i];
      if (attribute->visibility() != def->visibility())
        attribute->setVisibility(def->visibility(), true);
      if (attribute->lockPositionInBlock() != def->lockPositionInBlock())
        attribute->setTextString(def->textString());
      OdGePoint3d oldPosition = info.definitionPositions[i];
      OdGePoint3d oldAlignment = info.definitionAlignmentPoints[i];
      oldPosition.transformBy(xform);
      oldAlignment.transformBy(xform);
      OdGePoint3d position, alignment;
      if (takenHere) {
        position = attribute->position();
        alignment = attribute->alignmentPoint();
      } else {
        position = def->position();
        alignment = def->alignmentPoint();
        position.transformBy(xform);
        alignment.transformBy(xform);
      }
      if (position.isEqualTo(oldPosition) && alignment.isEqualTo(oldAlignment))
        continue;
      // Re-placing takes the definition's text; the reference keeps its own.
      const OdString text = attribute->textString();
      attribute->setAttributeFromBlock(def.get(), xform);
      attribute->setTextString(text);
      attribute->setTag(def->tag());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Instance state

OdResBufPtr CVyDbCustBlockGraph::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  assertReadEnabled();
  OdResBufPtr head = OdResBuf::newRb(5005);
  head->setString(m_pGraphImpl->m_identifier);
  OdResBufPtr count = OdResBuf::newRb(5010);
  count->setInt32(0);
  OdResBufPtr last = head->setNext(count);
  const auto& nodes = m_pGraphImpl->m_nodes;
  if (context && context->IsComposingRequired())
    for (const auto& node : nodes)
      if (!node.second.isNull())
        node.second->DecomposeInstanceForSave();
  OdInt32 n = 0;
  for (const auto& node : nodes) {
    if (node.second.isNull())
      continue;
    OdResBufPtr chain = node.second->SaveInstance(context);
    if (chain.isNull())
      continue;
    OdInt32 m = 0;
    for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next())
      ++m;
    OdResBufPtr id = OdResBuf::newRb(5010);
    id->setInt32(node.first);
    appendTo(last, id);
    OdResBufPtr entries = OdResBuf::newRb(5010);
    entries->setInt32(m);
    appendTo(last, entries);
    last->setNext(chain);
    last = chain->last();
    ++n;
  }
  count->setInt32(n);
  OdResBufPtr version = OdResBuf::newRb(5005);
  version->setString(L"VERSION");
  appendTo(last, version);
  OdResBufPtr seven = OdResBuf::newRb(5010);
  seven->setInt32(7);
  appendTo(last, seven);
  return head;
}

bool CVyDbCustBlockGraph::LoadInstance(const OdResBufPtr& chain, CVyDbCustBlockGraphInstanceContext* context)
{
  assertReadEnabled();
  OdResBufPtr at = chain;
  if (!at.isNull() && at->restype() == 5005)
    at = at->next();
  if (at.isNull() || at->restype() != 5010)
    return false;
  const OdInt32 n = at->getInt32();
  at = at->next();
  bool result = true;
  for (OdInt32 r = 0; r < n; ++r) {
    if (at.isNull() || at->restype() != 5010)
      return false;
    const int id = at->getInt32();
    OdResBufPtr countRb = at->next();
    if (countRb.isNull() || countRb->restype() != 5010)
      return false;
    const OdInt32 m = countRb->getInt32();
    at = countRb->next();
    // The element reads a copy of its own entries only: a record whose count is too small
    // cannot hand it the next record's values, and the frame moves by exactly the count.
    OdResBufPtr own, ownLast;
    for (OdInt32 k = 0; k < m && !at.isNull(); ++k, at = at->next()) {
      OdResBufPtr copy = OdResBufPtr(OdResBuf::cast(at->clone().get()));
      ownLast = own.isNull() ? (own = copy) : ownLast->setNext(copy);
    }
    CVyCustBlockElementPtr node = GetNode(id);
    if (!node.isNull()) {
      OdResBufPtr cursor = own;
      if (!node->LoadInstance(cursor, context))
        result = false;
    }
  }
  const auto& nodes = m_pGraphImpl->m_nodes;
  if (context && context->IsComposingRequired())
    for (const auto& node : nodes)
      if (!node.second.isNull())
        node.second->ComposeInstanceForLoad();
  if (!context || !context->IsForEvaluate()) {
    CVyDbCustBlockGraphEvaluationContext fresh(OdDbObjectId(), 0);
    for (const auto& node : nodes)
      if (!node.second.isNull())
        node.second->EndEvaluate(&fresh);
  }
  return result;
}

CVyIntArray CVyDbCustBlockGraph::GetCyclingOrder(bool onlyEnabled) const
{
  assertReadEnabled();
  const CVyDbCustBlockGraphImpl& d = *m_pGraphImpl;
  CVyIntArray order;
  if (!d.m_cyclingOrder.empty())
    for (int id : d.m_cyclingOrder)
      order.append(id);
  else
    for (const auto& node : d.m_nodes)
      if (!node.second.isNull() && node.second->isKindOf(CVyCustBlockGrip::desc()))
        order.append(node.first);
  if (!onlyEnabled)
    return order;
  CVyIntArray enabled;
  for (int id : order) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(GetNode(id).get());
    if (!grip.isNull() && grip->IsInsertionPointCyclingEnabled())
      enabled.append(id);
  }
  return enabled;
}

bool CVyDbCustBlockGraph::MoveCyclingOrder(unsigned from, unsigned to)
{
  CVyIntArray order = GetCyclingOrder(false);
  const unsigned n = order.size();
  // A move from or to a place outside the order is refused before anything changes.
  if (from >= n || to >= n)
    return false;
  if (from == to)
    return true;
  const int id = order[from];
  order.removeAt(from);
  order.insertAt(to, id);
  upgradeOpen();
  bool hasSettings = false;
  for (const auto& node : m_pGraphImpl->m_nodes)
    hasSettings = hasSettings || (!node.second.isNull() && node.second->isKindOf(CVyCustBlockSettingsElement::desc()));
  if (!hasSettings)
    AppendNode(CVyCustBlockSettingsElement::createObject());
  assertWriteEnabled();
  m_pGraphImpl->m_cyclingOrder.assign(order.begin(), order.end());
  return true;
}

OdArray<OdGePoint3d> CVyDbCustBlockGraph::GetCyclingPoints(CVyIntArray* ids) const
{
  struct Slot
  {
    int id;
    OdGePoint3d point;
    bool taken;
  };
  const CVyIntArray order = GetCyclingOrder(true);
  std::vector<Slot> slots;
  for (int id : order) {
    CVyCustBlockAlignmentGripPtr grip = CVyCustBlockAlignmentGrip::cast(GetNode(id).get());
    if (grip.isNull() || !grip->IsInsertionPointCyclingEnabled())
      continue;
    const OdGePoint3d p = grip->GetUpdatedPosition();
    if (std::none_of(slots.begin(), slots.end(), [&](const Slot& s) { return s.point.isEqualTo(p); }))
      slots.push_back({id, p, false});
  }
  std::vector<std::pair<int, OdGePoint3d>> candidates{{0, OdGePoint3d::kOrigin}};
  for (int id : order) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(GetNode(id).get());
    if (!grip.isNull() && grip->IsInsertionPointCyclingEnabled())
      candidates.emplace_back(id, grip->GetUpdatedPosition());
  }
  OdArray<OdGePoint3d> points;
  if (ids)
    ids->clear();
  for (const auto& c : candidates) {
    auto slot = std::find_if(slots.begin(), slots.end(), [&](const Slot& s) { return s.point.isEqualTo(c.second); });
    if (slot == slots.end()) {
      points.append(c.second);
      if (ids)
        ids->append(c.first);
    } else if (!slot->taken) {
      slot->taken = true;
      points.append(slot->point);
      if (ids)
        ids->append(slot->id);
    }
  }
  return points;
}
