/*
 * Holds the arrays of a batch of indexed primitives together with the range of indices in use, and
 * walks that range one primitive at a time. IsValid checks that the arrays fit each other, and
 * ReadIterator asks it before reading anything. The iterator keeps a reference to the data, so the
 * data must outlive it and stay unchanged during the walk.
 */
#include "cvyindexedvertexdata.h"

#include <algorithm>

void CVyIndexedVertexData::SetIndices(Array<OdUInt32> indices)
{
  m_indices = std::move(indices);
  // New indices reset the range to the whole array, so SetIndexRange has to come after this call.
  m_first = 0;
  m_count = m_indices ? m_indices->size() : 0;
}

void CVyIndexedVertexData::SetIndexRange(size_t first, size_t count)
{
  const size_t size = m_indices ? m_indices->size() : 0;
  // Clamping the start first keeps size - m_first from wrapping. With 10 indices, (8, 5) becomes 8
  // and 2, and (12, 5) becomes 10 and 0.
  m_first = std::min(first, size);
  m_count = std::min(count, size - m_first);
}

void CVyIndexedVertexData::SetAdditionalData(const std::string& name, std::shared_ptr<void> data)
{
  if (data)
    m_additional[name] = std::move(data);
  else
    m_additional.erase(name);
}

std::shared_ptr<void> CVyIndexedVertexData::GetAdditionalData(const std::string& name) const
{
  auto it = m_additional.find(name);
  return it == m_additional.end() ? nullptr : it->second;
}

// Optional arrays may be absent or longer than needed. The first mismatch ends the check and fills
// why if it is given.
bool CVyIndexedVertexData::IsValid(std::string* why) const
{
  auto fail = [why](const char* text) {
    if (why)
      *why = text;
    return false;
  };
  const size_t vertices = GetVertexCount();
  if (m_colors && m_colors->size() < vertices)
    return fail("fewer colours than vertices");
  if (m_normals && m_normals->size() < vertices)
    return fail("fewer normals than vertices");
  if (m_orders && m_orders->size() < vertices)
    return fail("fewer draw orders than vertices");
  // Markers go with the indices, not the vertices, and are counted from the start of the array,
  // hence the offset of the range.
  if (m_markers && m_markers->size() < m_first + GetIndexCount())
    return fail("fewer selection markers than indices");
  const OdUInt32* indices = GetIndices();
  for (size_t i = 0; i < GetIndexCount(); ++i)
    if (indices[i] >= vertices && !(m_hasRestart && indices[i] == m_restart))
      return fail("an index beyond the vertices");
  return true;
}

CVyIndexedVertexData::ReadIterator::ReadIterator(const CVyIndexedVertexData& data) : m_data(data)
{
  // The span is the number of indices in a primitive and the stride the step to the next: five
  // indices of a line strip (2, 1) give four segments, six of a triangle list (3, 3) give two.
  switch (data.GetKind()) {
  case kPoints:
    m_span = 1, m_stride = 1;
    break;
  case kLines:
    m_span = 2, m_stride = 2;
    break;
  case kLineStrip:
    m_span = 2, m_stride = 1;
    break;
  case kTriangles:
    m_span = 3, m_stride = 3;
    break;
  case kTriangleStrip:
    m_span = 3, m_stride = 1;
    break;
  }
  // Invalid data gives an empty walk, so no index is read from it.
  m_end = data.IsValid() ? data.GetIndexCount() : 0;
  if (m_current + m_span > m_end) {
    m_current = m_end;
    return;
  }
  // A strip may begin with restarts.
  if (data.HasRestartIndex())
    while (m_current + m_span <= m_end && containsRestart(m_current))
      m_restartPosition = m_current += m_stride;
  if (m_current + m_span > m_end)
    m_current = m_end;
  else
    load();
}

// The caller makes sure that position + m_span doesn't pass m_end.
bool CVyIndexedVertexData::ReadIterator::containsRestart(size_t position) const
{
  const OdUInt32* indices = m_data.GetIndices();
  for (int i = 0; i < m_span; ++i)
    if (indices[position + i] == m_data.GetRestartIndex())
      return true;
  return false;
}

void CVyIndexedVertexData::ReadIterator::load()
{
  const OdUInt32* indices = m_data.GetIndices();
  const OdGsMarker* markers = m_data.GetSelectionMarkers();
  for (int i = 0; i < m_span; ++i) {
    m_index[i] = indices[m_current + i];
    m_marker[i] = markers ? markers[m_current + i] : 0;
  }
}

// Steps over each window that holds the restart index. In a line strip 0 1 R 2 3 the step from
// position 0 passes 1 and 2 and lands on 3, which becomes m_restartPosition. A remainder too short
// for a primitive ends the walk.
CVyIndexedVertexData::ReadIterator& CVyIndexedVertexData::ReadIterator::operator++()
{
  if (Done())
    return *this;
  m_current += m_stride;
  if (m_data.HasRestartIndex()) {
    bool restarted = false;
    while (m_current + m_span <= m_end && containsRestart(m_current)) {
      m_current += m_stride;
      restarted = true;
    }
    if (restarted)
      m_restartPosition = m_current;
  }
  if (m_current + m_span <= m_end)
    load();
  else
    m_current = m_end;
  return *this;
}
