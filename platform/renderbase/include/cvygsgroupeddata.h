#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "cvyindexedvertexdata.h"
#include "renderbase_export.h"

class CVyGLPlatformContextCommon;
class CVyGsNodeModifier;

// A range of the indices of grouped data: count indices from first.
struct RENDERBASE_EXPORT CVyGsOffset
{
  size_t first = 0;
  size_t count = 0;
  // Offsets in flight: raised while a renderer draws data through a temporary offset.
  static std::atomic<int> s_iOffsetCount;
};

// The vertex arrays of one graphics node, kept by the model so that renderers can store them
// (in vertex buffers) once and draw them every frame. The storage fields belong to the
// renderer that stores the data.
class RENDERBASE_EXPORT CVyGsGroupedData
{
public:
  using Kind = CVyIndexedVertexData::Kind;

  CVyIndexedVertexData::Array<OdGePoint3d> m_points;
  CVyIndexedVertexData::Array<OdUInt32> m_colors;
  CVyIndexedVertexData::Array<OdGeVector3d> m_normals;
  CVyIndexedVertexData::Array<float> m_orders;
  CVyIndexedVertexData::Array<OdUInt32> m_indices;
  // Indices of the same vertices drawn another way (the edges of filled data).
  CVyIndexedVertexData::Array<OdUInt32> m_secondIndices;
  CVyIndexedVertexData::Array<OdGsMarker> m_markers;
  Kind m_kind = CVyIndexedVertexData::kLines;

  // Written by the storage that holds the data: 0 = not stored.
  OdUInt64 m_storageKey = 0;
  OdUInt64 m_firstIndex = 0;
  OdUInt64 m_baseVertex = 0;
  OdUInt64 m_writePosition = 0;
  OdUInt64 m_reservedVertexCount = 0;
  OdUInt64 m_reservedIndexCount = 0;

  size_t GetVertexCount() const { return m_points ? m_points->size() : 0; }
  // The vertex count less one; all ones without vertices.
  OdUInt64 GetLastVertexIndex() const { return GetVertexCount() ? GetVertexCount() - 1 : ~OdUInt64(0); }
  size_t GetIndexCount() const { return m_indices ? m_indices->size() : 0; }
  // An offset over all indices.
  CVyGsOffset GetFullOffset() const { return CVyGsOffset{0, GetIndexCount()}; }
  // The arrays with the offset's range of the indices (or of the second indices); a range
  // beyond the indices is cut to them.
  CVyIndexedVertexData GetVertexData(const CVyGsOffset& offset, bool secondIndices = false) const;
  OdGeExtents3d GetExtents() const;
  // Whether line data holds a segment whose two ends are one point: drawn as a line it leaves
  // no pixel, so a renderer draws such data's vertices as points too. Worked out once for each
  // version of the arrays.
  bool HasZeroLengthSegments() const;

  // Raised by every change of the arrays, so that a storage knows to write them again.
  OdUInt64 GetVersion() const { return m_version; }
  void Touch() { ++m_version; }

private:
  OdUInt64 m_version = 1;
  mutable OdUInt64 m_zeroLengthVersion = 0;
  mutable bool m_zeroLength = false;
};
using CVyGsGroupedDataPtr = std::shared_ptr<CVyGsGroupedData>;

// Hands out the grouped data of a model, in sets (one per view or block), and keeps count of
// the vertices of data removed since a storage last packed them.
class RENDERBASE_EXPORT CVyGsGroupedDataManager
{
public:
  using NodeSet = std::vector<CVyGsGroupedDataPtr>;

  // The data joins the set (made on first use) and the new nodes; null data or data the set
  // holds changes nothing.
  void AddNode(int set, const CVyGsGroupedDataPtr& data);
  // Nodes added, and nodes whose arrays changed, since a storage last took them.
  const NodeSet& GetNewNodes() const { return m_new; }
  void ClearNewNodes() { m_new.clear(); }
  const NodeSet& GetModifiedNodes() const { return m_modified; }
  // Null data or data already marked changes nothing.
  void MarkModified(const CVyGsGroupedDataPtr& data);
  void ClearModifiedNodes() { m_modified.clear(); }
  // False when no set holds it.
  bool RemoveNode(const CVyGsGroupedData* data);
  void RemoveSet(int set);
  const std::map<int, NodeSet>& GetNodeSets() const { return m_sets; }
  size_t GetNodeCount() const;
  // Vertices of removed data; a storage resets it after packing anew.
  size_t GetDeletedSize() const { return m_deleted; }
  void ResetDeletedSize() { m_deleted = 0; }

  // The platform context whose storage holds the data; not owned.
  void SetPlatformContext(CVyGLPlatformContextCommon* context) { m_context = context; }
  CVyGLPlatformContextCommon* GetPlatformContext() const { return m_context; }

private:
  std::map<int, NodeSet> m_sets;
  NodeSet m_new;
  NodeSet m_modified;
  size_t m_deleted = 0;
  CVyGLPlatformContextCommon* m_context = nullptr;
};

// A graphics node as the framework hands it to a renderer: its grouped data, the modifier that
// places it and the state that decides how it shows.
class RENDERBASE_EXPORT CVyGsNode
{
public:
  enum Flags : OdUInt8
  {
    kSkipHardwareCheck = 0x08,
  };
  enum Highlight
  {
    kHighlighted = 0x02,
    kNegativeHighlighted = 0x04,
    kTrackHighlighted = 0x08,
  };

  std::vector<CVyGsGroupedDataPtr> m_data;
  std::shared_ptr<CVyGsNodeModifier> m_modifier;
  OdDbObjectId m_objectId;
  OdUInt8 m_flags = 0;
  int m_highlight = 0;
  bool m_hidden = false;

  // The union of its data's extents, placed by its modifier.
  OdGeExtents3d GetExtents() const;
};
