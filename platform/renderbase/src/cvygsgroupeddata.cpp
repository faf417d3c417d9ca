/*
 * Turns stored geometry arrays into drawable vertex data and tracks which blocks were added,
 * modified or removed. A CVyGsNode gathers CVyGsGroupedData blocks under one modifier; its matrix
 * is applied to the node's extents here, while vertex data stays untransformed until it is drawn.
 * The manager sorts blocks into numbered sets and keeps separate pending lists, which have to
 * follow the sets when a block leaves.
 */
#include "cvygsgroupeddata.h"

#include <algorithm>

#include "cvygsnodemodifier.h"

std::atomic<int> CVyGsOffset::s_iOffsetCount{0};

CVyIndexedVertexData CVyGsGroupedData::GetVertexData(const CVyGsOffset& offset, bool secondIndices) const
{
  CVyIndexedVertexData data(m_kind);
  data.SetPoints(m_points);
  data.SetColors(m_colors);
  data.SetNormals(m_normals);
  data.SetDrawOrders(m_orders);
  // The markers run beside the indices; the second indices have none.
  if (secondIndices) {
    data.SetIndices(m_secondIndices);
  } else {
    data.SetIndices(m_indices);
    data.SetSelectionMarkers(m_markers);
  }
  // The range counts positions in whichever index list was chosen above, so an offset made for one
  // list does not fit the other.
  data.SetIndexRange(offset.first, offset.count);
  return data;
}

OdGeExtents3d CVyGsGroupedData::GetExtents() const
{
  // All stored points count, whether or not an index uses them; without points the extents stay
  // invalid, which CVyGsNode::GetExtents tests for.
  OdGeExtents3d extents;
  if (m_points)
    for (const OdGePoint3d& p : *m_points)
      extents.addPoint(p);
  return extents;
}

bool CVyGsGroupedData::HasZeroLengthSegments() const
{
  // The answer is kept per m_version, so a change to points or indices must also change m_version,
  // or the old answer comes back.
  if (m_zeroLengthVersion == m_version)
    return m_zeroLength;
  bool found = false;
  if (m_points && m_indices) {
    const std::vector<OdGePoint3d>& points = *m_points;
    const std::vector<OdUInt32>& indices = *m_indices;
    // An index beyond the points is drawn by no one; it proves nothing here.
    const auto same = [&](OdUInt32 a, OdUInt32 b) {
      return a < points.size() && b < points.size() && points[a] == points[b];
    };
    if (m_kind == CVyIndexedVertexData::kLines) {
      // Each pair is one segment: {1, 2, 3, 3} is found at the second pair, and an odd last index
      // is ignored.
      for (size_t i = 0; !found && i + 1 < indices.size(); i += 2)
        found = same(indices[i], indices[i + 1]);
    } else if (m_kind == CVyIndexedVertexData::kLineStrip) {
      // Index 0 separates strips; a strip of one vertex is a dot as well.
      size_t run = 0;
      // One step past the end closes the last strip like the others. With {1, 2, 0, 3}, the 0
      // closes a run of two, then the end closes a run of one, which is found.
      for (size_t i = 0; !found && i <= indices.size(); ++i) {
        if (i == indices.size() || indices[i] == 0) {
          found = run == 1;
          run = 0;
        } else {
          found = run > 0 && same(indices[i - 1], indices[i]);
          ++run;
        }
      }
    }
  }
  m_zeroLength = found;
  m_zeroLengthVersion = m_version;
  return found;
}

void CVyGsGroupedDataManager::AddNode(int set, const CVyGsGroupedDataPtr& data)
{
  if (!data)
    return;
  NodeSet& nodes = m_sets[set];
  // A block may sit in several sets but is queued in m_new once.
  if (std::find(nodes.begin(), nodes.end(), data) == nodes.end()) {
    nodes.push_back(data);
    if (std::find(m_new.begin(), m_new.end(), data) == m_new.end())
      m_new.push_back(data);
  }
}

void CVyGsGroupedDataManager::MarkModified(const CVyGsGroupedDataPtr& data)
{
  if (data && std::find(m_modified.begin(), m_modified.end(), data) == m_modified.end())
    m_modified.push_back(data);
}

bool CVyGsGroupedDataManager::RemoveNode(const CVyGsGroupedData* data)
{
  for (auto& entry : m_sets) {
    NodeSet& nodes = entry.second;
    auto it = std::find_if(nodes.begin(), nodes.end(),
                           [data](const CVyGsGroupedDataPtr& p) { return p.get() == data; });
    if (it != nodes.end()) {
      m_deleted += (*it)->GetVertexCount();
      // The pending lists are cleaned before the set entry goes, because *it is the value compared
      // against and erase invalidates it.
      for (NodeSet* pending : {&m_new, &m_modified})
        pending->erase(std::remove(pending->begin(), pending->end(), *it), pending->end());
      nodes.erase(it);
      return true;
    }
  }
  return false;
}

void CVyGsGroupedDataManager::RemoveSet(int set)
{
  auto it = m_sets.find(set);
  if (it == m_sets.end())
    return;
  for (const CVyGsGroupedDataPtr& data : it->second) {
    m_deleted += data->GetVertexCount();
    for (NodeSet* pending : {&m_new, &m_modified})
      pending->erase(std::remove(pending->begin(), pending->end(), data), pending->end());
  }
  m_sets.erase(it);
}

size_t CVyGsGroupedDataManager::GetNodeCount() const
{
  size_t count = 0;
  for (const auto& entry : m_sets)
    count += entry.second.size();
  return count;
}

OdGeExtents3d CVyGsNode::GetExtents() const
{
  OdGeExtents3d extents;
  for (const CVyGsGroupedDataPtr& data : m_data) {
    if (!data)
      continue;
    const OdGeExtents3d part = data->GetExtents();
    if (part.isValidExtents())
      extents.addExt(part);
  }
  // Applied once, to the united box; callers must not apply the modifier to the result again.
  if (extents.isValidExtents() && m_modifier && m_modifier->IsTransforming())
    extents.transformBy(m_modifier->GetTransform());
  return extents;
}

CVyGsNodeModifier::CVyGsNodeModifier(const OdGeMatrix3d& transform, float drawOrderShift)
  : m_transform(transform), m_transforming(!transform.isEqualTo(OdGeMatrix3d::kIdentity)),
    m_drawOrderShift(drawOrderShift)
{}

OdGeMatrix3d CVyModifierTransformations::GetEntryMatrix() const
{
  // A point meets the rightmost matrix first: m_inner, then the modifiers from last to first, then
  // m_outer.
  OdGeMatrix3d m = m_outer;
  for (const CVyGsNodeModifier* modifier : m_modifiers)
    if (modifier && modifier->IsTransforming())
      m = m * modifier->GetTransform();
  return m * m_inner;
}

bool CVyModifierTransformations::IsTransforming() const
{
  return std::any_of(m_modifiers.begin(), m_modifiers.end(),
                     [](const CVyGsNodeModifier* m) { return m && m->IsTransforming(); });
}

CVyModifiersDrawOrderApplier::CVyModifiersDrawOrderApplier(const CVyModifierTransformations* modifiers)
{
  if (modifiers)
    for (const CVyGsNodeModifier* modifier : modifiers->m_modifiers)
      if (modifier)
        m_shift += modifier->GetDrawOrderShift();
}

std::vector<float> CVyModifiersDrawOrderApplier::Apply(const float* orders, size_t count) const
{
  // Null orders give an empty result. With {1, 2} and a total shift of 0.5 it is {1.5, 2.5}.
  std::vector<float> shifted(orders ? count : 0);
  for (size_t i = 0; i < shifted.size(); ++i)
    shifted[i] = orders[i] + m_shift;
  return shifted;
}
