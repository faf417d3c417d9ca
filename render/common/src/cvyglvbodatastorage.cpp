/*
 * Packs the points, indices, normals, colours and order values of many grouped data nodes into
 * shared GL buffer sets. BeginUpdate chooses between a full refill, an in-place rewrite of
 * modified nodes and packing of new ones. A node goes to the container its storage mode selects,
 * gathers there in CPU arrays, and reaches the GPU when that container is flushed. Its place (key,
 * record, first index, base vertex) is written back into the node itself, so a node can be stored
 * by one context at a time. Contains has to be called on a node before GetVBOInfo.
 */
#include "cvyglvbodatastorage.h"

#include <algorithm>
#include <cmath>

#include "cvygl.h"
#include "cvyglplatformcontextcommon.h"
#include "cvygsgroupeddata.h"
#include "vyglcall.h"
#include "vyglcommonstuff.h"

namespace
{

constexpr GLenum kIntRev = 0x8D9F; // GL_INT_2_10_10_10_REV, absent from the ES 2 headers

// An all-ones last index marks an empty point array; nodes like that are kept out of the
// containers.
bool hasVertices(const CVyGsGroupedData& node)
{
  return node.m_points && node.GetLastVertexIndex() != ~OdUInt64(0);
}

uint64_t vertexCount(const CVyGsGroupedData& node)
{
  // For the all-ones last index the sum wraps round to 0, so an empty point array counts as zero
  // vertices.
  return node.m_points ? node.GetLastVertexIndex() + 1 : 0;
}

uint32_t packComponent(double v)
{
  // The clamp holds the scaled value within -511..511, which fits ten signed bits, and the mask
  // drops the sign extension that would otherwise spill into the neighbouring fields. For example
  // 0.5 gives 256, and -1.0 gives -511, stored as 0x201.
  const double clamped = std::min(1.0, std::max(-1.0, v));
  const auto scaled = static_cast<int32_t>(std::round(clamped * 511.0));
  return static_cast<uint32_t>(scaled) & 0x3FFu;
}

// x, y and z as signed 10-bit values, w = 1.
uint32_t packNormal(const OdGeVector3d& n)
{
  // The normal (0, 0, 1) packs to 0x5FF00000: 511 in bits 20 to 29 and w = 1 in the top two bits.
  return packComponent(n.x) | (packComponent(n.y) << 10) | (packComponent(n.z) << 20) | (1u << 30);
}

uint32_t rebase(const CVyGsGroupedData& node, uint32_t v, uint64_t base)
{
  // Index 0 separates the strips of a line strip node and is never rebased.
  if (node.m_kind == CVyIndexedVertexData::kLineStrip && v == 0)
    return 0;
  return static_cast<uint32_t>(v + base);
}

// Room for more values, grown by at least half: nodes come one after another into the same arrays.
template <class T>
void growFor(std::vector<T>& values, size_t more)
{
  // With 100 values in a capacity of 100, asking for 10 more reserves 150, not 110, so a run of
  // small nodes does not reallocate each time.
  const size_t needed = values.size() + more;
  if (needed > values.capacity())
    values.reserve(std::max(needed, values.capacity() + values.capacity() / 2));
}

// Whether every index names one of the node's own vertices: a set is shared, so a wild index
// would draw another node's vertices.
bool indicesInRange(const CVyGsGroupedData& node)
{
  if (!node.m_indices)
    return true;
  // With zero vertices the presence of a single index already fails the test.
  const uint64_t n = vertexCount(node);
  return std::all_of(node.m_indices->begin(), node.m_indices->end(), [n](uint32_t v) { return v < n; });
}

// Uploads the data into the slot's new buffer, which the set owns even when the upload failed.
template <typename T>
bool upload(CVyGLPlatformContextCommon* context, const std::vector<T>& data, VBOInfo& set,
            VY_BUFFER_POSITION slot, GLenum target)
{
  // An empty array counts as success and leaves the slot without a buffer, as for a set whose
  // nodes have no indices.
  if (data.empty())
    return true;
  VyGLObject buffer;
  const bool ok =
    context->CopyPtrToDevice(data.data(), &buffer, data.size() * sizeof(T), target, GL_STATIC_DRAW);
  set.Own(slot, std::move(buffer));
  return ok;
}

} // namespace

// The base copy takes over the names and the loop takes over the buffers that own them. The source
// is then reset, so it no longer reports names it does not own.
VBOInfo::VBOInfo(VBOInfo&& other) noexcept : VBOInfoWeak(other)
{
  std::move(std::begin(other.m_buffers), std::end(other.m_buffers), std::begin(m_buffers));
  static_cast<VBOInfoWeak&>(other) = VBOInfoWeak();
}

VBOInfo& VBOInfo::operator=(VBOInfo&& other) noexcept
{
  // Without this test a self-move would end by resetting the set's own names.
  if (this != &other) {
    static_cast<VBOInfoWeak&>(*this) = other;
    std::move(std::begin(other.m_buffers), std::end(other.m_buffers), std::begin(m_buffers));
    static_cast<VBOInfoWeak&>(other) = VBOInfoWeak();
  }
  return *this;
}

void VBOInfo::Own(VY_BUFFER_POSITION slot, VyGLObject buffer)
{
  // The name has to be read first, because the next statement moves the buffer away.
  names[slot] = buffer.name();
  m_buffers[slot] = std::move(buffer);
}

void VBOInfo::Clear(CVyGL*)
{
  for (VyGLObject& buffer : m_buffers)
    buffer.reset();
  std::fill(std::begin(names), std::end(names), 0u);
  std::fill(std::begin(strides), std::end(strides), 0u);
  std::fill(std::begin(offsets), std::end(offsets), 0u);
}

// Offset and size are in bytes. A slot without a buffer is skipped, so callers may offer arrays
// the set does not hold.
void fill_func(const VBOInfo& info, CVyGL* gl, VY_BUFFER_POSITION slot, GLenum target, uint64_t offset,
               uint64_t size, const void* data)
{
  if (!gl || info.names[slot] == 0)
    return;
  // Index data too goes through the array target: the element target belongs to the bound
  // vertex array object.
  const GLenum through = target == GL_ELEMENT_ARRAY_BUFFER ? GL_ARRAY_BUFFER : target;
  VY_GL(gl->glBindBuffer(through, info.names[slot]));
  VY_GL(gl->glBufferSubData(through, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data));
  VY_GL(gl->glBindBuffer(through, 0));
}

// Rewrites a stored node's indices in place, rebased by the same rule as in AddNode. T must match
// the set's index type, since it also scales the offset: first index 6 starts at byte 12 for
// uint16_t and at byte 24 for uint32_t.
template <typename T>
void fill_indexes(const VBOInfo& info, CVyGL* gl, const CVyGsGroupedData& node)
{
  if (!node.m_indices || node.m_indices->empty())
    return;
  std::vector<T> values;
  values.reserve(node.m_indices->size());
  for (uint32_t v : *node.m_indices)
    values.push_back(static_cast<T>(rebase(node, v, node.m_baseVertex)));
  fill_func(info, gl, VY_BUFFER_INDEX, GL_ELEMENT_ARRAY_BUFFER, node.m_firstIndex * sizeof(T),
            values.size() * sizeof(T), values.data());
}
// The template body is visible in this source file alone, so other files can link against these
// two instantiations and no others.
template GLCOMMON_EXPORT void fill_indexes<uint16_t>(const VBOInfo&, CVyGL*, const CVyGsGroupedData&);
template GLCOMMON_EXPORT void fill_indexes<uint32_t>(const VBOInfo&, CVyGL*, const CVyGsGroupedData&);

CVyVBODataContainer::CVyVBODataContainer(uint32_t mode) : m_mode(mode) {}

CVyVBODataContainer::~CVyVBODataContainer() = default;

// The bits tell which optional arrays a node has and whether it needs 32-bit indices. The result
// also serves as the index into the storage's containers, so a node that gains or loses an array
// is looked up in a different container and no longer found in its old one.
uint32_t CVyVBODataContainer::StorageMode(const CVyGsGroupedData& node)
{
  uint32_t mode = 0;
  if (node.m_normals)
    mode |= kNormals;
  if (node.m_colors)
    mode |= kColors;
  if (node.m_orders)
    mode |= kOrderValues;
  if (node.m_points && vertexCount(node) >= kShortIndexLimit)
    mode |= kWideIndices;
  return mode;
}

uint32_t VyGLPackNormal(double x, double y, double z) { return packNormal(OdGeVector3d(x, y, z)); }

// Appends the node to the pending arrays and records its place in it; nothing is uploaded until
// Flush. The container's mode must be the node's own StorageMode, because the mode bits alone
// decide which array pointers are dereferenced.
void CVyVBODataContainer::AddNode(CVyGsGroupedData& node, CVyGLPlatformContextCommon* context)
{
  const uint64_t n = vertexCount(node);
  // Per-vertex arrays shorter than the points, or wild indices, cannot be packed: such a node
  // stays unstored and is drawn from its own arrays.
  if ((m_mode & kNormals && node.m_normals->size() < n) || (m_mode & kColors && node.m_colors->size() < n) ||
      (m_mode & kOrderValues && node.m_orders->size() < n) || !indicesInRange(node)) {
    node.m_storageKey = 0;
    return;
  }
  // Flushing first keeps rebased indices of a short-index set below the limit. A wide node reaches
  // the limit by itself, so it starts a new set each time.
  if (PendingVertexCount() + n >= kShortIndexLimit)
    Flush(context);
  const uint64_t p = PendingVertexCount();

  const VyGLCommonStuff::AttribData normal =
    context->GetVaoCreator() ? context->GetVaoCreator()->GetNormalVBOType() : VyGLCommonStuff::AttribData();
  // Array by array, each grown once: a large drawing's nodes hold hundreds of thousands of vertices.
  if (m_mode & kNormals) {
    // Bytes stored per normal: a float layout of size 3 takes 12, size 4 takes 16 with w = 1, and
    // the packed layout takes 4. The size is capped at 4 because that is all the values array
    // below holds. With another type no normals are stored.
    const size_t each = normal.type == GL_FLOAT  ? sizeof(float) * std::min(4, std::max(0, normal.size))
                        : normal.type == kIntRev ? sizeof(uint32_t)
                                                 : 0;
    growFor(m_normals, each * n);
    for (uint64_t i = 0; i < n; ++i) {
      const OdGeVector3d& v = (*node.m_normals)[i];
      if (normal.type == GL_FLOAT) {
        const float values[4] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z),
                                 1.0f};
        const auto* bytes = reinterpret_cast<const uint8_t*>(values);
        m_normals.insert(m_normals.end(), bytes, bytes + each);
      } else if (normal.type == kIntRev) {
        const uint32_t packed = packNormal(v);
        const auto* bytes = reinterpret_cast<const uint8_t*>(&packed);
        m_normals.insert(m_normals.end(), bytes, bytes + sizeof packed);
      }
    }
  }
  // Just the first n entries are taken, so that entry i of each array belongs to vertex i even
  // when the node's array is longer.
  if (m_mode & kColors)
    m_colors.insert(m_colors.end(), node.m_colors->begin(), node.m_colors->begin() + n);
  if (m_mode & kOrderValues)
    m_orderValues.insert(m_orderValues.end(), node.m_orders->begin(), node.m_orders->begin() + n);
  {
    const size_t at = m_positions.size();
    m_positions.resize(at + 3 * n);
    float* out = m_positions.data() + at;
    const OdGePoint3d* points = node.m_points->data();
    for (uint64_t i = 0; i < n; ++i) {
      out[3 * i] = static_cast<float>(points[i].x);
      out[3 * i + 1] = static_cast<float>(points[i].y);
      out[3 * i + 2] = static_cast<float>(points[i].z);
    }
  }

  const bool wide = (m_mode & kWideIndices) != 0;
  // Counted in indices, not bytes, and taken before the node's own indices are appended.
  const uint64_t firstIndex = wide ? m_indices32.size() : m_indices16.size();
  if (node.m_indices) {
    if (wide)
      growFor(m_indices32, node.m_indices->size());
    else
      growFor(m_indices16, node.m_indices->size());
    for (uint32_t v : *node.m_indices) {
      // If 100 vertices are already pending, the node's index 5 becomes 105, while a 0 in a line
      // strip stays 0.
      const uint32_t value = rebase(node, v, p);
      if (wide)
        m_indices32.push_back(value);
      else
        m_indices16.push_back(static_cast<uint16_t>(value & 0xFFFFu));
    }
  }

  // The node receives its key before the upload has happened; if Flush fails, DropPending sets it
  // back to 0 through m_pendingNodes.
  const VBOKey key = context->NextNodeKey();
  node.m_storageKey = key;
  node.m_firstIndex = firstIndex;
  node.m_baseVertex = p;
  node.m_writePosition = GetCurrentWritePosition();
  // These counts are the room the node has in its set. BeginUpdate compares them with the current
  // sizes to decide whether a change can be written in place.
  node.m_reservedVertexCount = n;
  node.m_reservedIndexCount = node.m_indices ? node.m_indices->size() : 0;
  m_pendingKeys[key] = firstIndex;
  m_pendingNodes.push_back(&node);
}

// Turns the pending arrays into one recorded buffer set. The first failed upload stops the rest,
// and the whole set is dropped. In both cases the pending arrays end up empty.
bool CVyVBODataContainer::Flush(CVyGLPlatformContextCommon* context)
{
  const bool wide = (m_mode & kWideIndices) != 0;
  m_pending.indexType = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
  // No record is added for an empty batch, so flushing an idle container costs nothing.
  if (m_positions.empty())
    return true;
  m_pending.vertexCount = static_cast<uint32_t>(PendingVertexCount());
  m_pending.indexCount = static_cast<uint32_t>(wide ? m_indices32.size() : m_indices16.size());

  bool ok = upload(context, m_positions, m_pending, VY_BUFFER_VERTEX, GL_ARRAY_BUFFER);
  ok = ok && (wide ? upload(context, m_indices32, m_pending, VY_BUFFER_INDEX, GL_ELEMENT_ARRAY_BUFFER)
                   : upload(context, m_indices16, m_pending, VY_BUFFER_INDEX, GL_ELEMENT_ARRAY_BUFFER));
  if (ok && (m_mode & kOrderValues))
    ok = upload(context, m_orderValues, m_pending, VY_BUFFER_ORDER_VALUE, GL_ARRAY_BUFFER);
  if (ok && (m_mode & kNormals))
    ok = upload(context, m_normals, m_pending, VY_BUFFER_NORMAL, GL_ARRAY_BUFFER);
  if (ok && (m_mode & kColors))
    ok = upload(context, m_colors, m_pending, VY_BUFFER_COLOR, GL_ARRAY_BUFFER);

  if (ok)
    PushData();
  else
    DropPending(context->IsInitialised() ? &context->GetGLAPI() : nullptr);
  ClearTmpData();
  return ok;
}

void CVyVBODataContainer::DropPending(CVyGL* gl)
{
  // A set whose upload failed is not recorded: its nodes would draw from missing buffers.
  m_pending.Clear(gl);
  for (CVyGsGroupedData* node : m_pendingNodes)
    node->m_storageKey = 0;
}

// The set lives on the heap, so a reference handed out by GetVBOInfo stays valid when m_records
// grows. The keys are copied, and ClearTmpData empties the pending ones afterwards.
void CVyVBODataContainer::PushData()
{
  VBOData record;
  record.info = std::make_unique<VBOInfo>(std::move(m_pending));
  record.keys = m_pendingKeys;
  m_records.push_back(std::move(record));
}

void CVyVBODataContainer::Clear(CVyGL* gl)
{
  for (VBOData& record : m_records)
    if (record.info)
      record.info->Clear(gl);
  m_records.clear();
  ClearTmpData();
}

void CVyVBODataContainer::ClearTmpData()
{
  m_positions.clear();
  m_normals.clear();
  m_colors.clear();
  m_indices16.clear();
  m_indices32.clear();
  m_orderValues.clear();
  m_pendingKeys.clear();
  m_pendingNodes.clear();
  m_pending = VBOInfo();
}

// Both the record and the key must match: after a Clear or refill, a record with the same position
// may exist but hold other keys.
bool CVyVBODataContainer::CheckNode(const CVyGsGroupedData& node) const
{
  if (node.m_writePosition >= m_records.size())
    return false;
  const VBOData& record = m_records[node.m_writePosition];
  return record.keys.count(node.m_storageKey) != 0;
}

// Expects a node that passed CheckNode; a position beyond the records makes at() throw.
const VBOInfo& CVyVBODataContainer::GetVBOInfo(const CVyGsGroupedData& node) const
{
  return *m_records.at(node.m_writePosition).info;
}

CVyGLVBODataStorage::CVyGLVBODataStorage(CVyGLPlatformContextCommon* context) : m_context(context)
{
  // Containers are looked up by StorageMode, so the one at position i must be built with mode i.
  m_containers.reserve(kContainerCount);
  for (uint32_t mode = 0; mode < kContainerCount; ++mode)
    m_containers.emplace_back(mode);
}

CVyGLVBODataStorage::~CVyGLVBODataStorage()
{
  // Each buffer is deleted only with its own context current and deletion allowed: a context
  // being torn down keeps its names (they go with it).
  for (CVyVBODataContainer& container : m_containers)
    container.Clear(nullptr);
  // The manager may outlive this storage. Taking the context out of it keeps a later BeginUpdate
  // elsewhere from reaching through a pointer to a context that is gone.
  if (m_manager) {
    m_manager->ResetDeletedSize();
    if (m_manager->GetPlatformContext() == m_context)
      m_manager->SetPlatformContext(nullptr);
  }
}

// Brings the buffers in line with the manager's nodes. A foreign context, a requested refill or an
// earlier Clear leads to a full refill; otherwise modified nodes are rewritten in place where they
// fit, and new nodes are appended.
void CVyGLVBODataStorage::BeginUpdate(CVyGsGroupedDataManager* manager)
{
  m_manager = manager;
  if (!manager) {
    m_cleared = false;
    return;
  }
  if (!manager->GetPlatformContext()) {
    manager->SetPlatformContext(m_context);
    m_refillRequested = true;
  }
  if (manager->GetDeletedSize() > kDeletedLimit)
    m_refillRequested = true;
  if (!m_context->HasVBOSupport()) {
    m_cleared = false;
    return;
  }

  auto packNew = [this, manager] {
    for (const CVyGsGroupedDataPtr& node : manager->GetNewNodes())
      if (node && hasVertices(*node))
        AddNode(*node);
    // The upload comes before the list is cleared, because the containers hold plain pointers to
    // the nodes until they are flushed.
    Flush();
    manager->ClearNewNodes();
  };

  // The nodes' keys and positions describe the other context's buffers, so that cache is dropped
  // and everything is packed again here.
  if (manager->GetPlatformContext() != m_context) {
    if (CVyGLVBODataStorage* other = manager->GetPlatformContext()->GetVBOStorage())
      other->DropCache();
    manager->SetPlatformContext(m_context);
    ReFill();
  } else if (m_refillRequested || m_cleared) {
    ReFill();
  } else if (!manager->GetModifiedNodes().empty()) {
    size_t contained = 0;
    bool grown = false;
    for (const CVyGsGroupedDataPtr& node : manager->GetModifiedNodes()) {
      if (!node || !Contains(*node))
        continue;
      ++contained;
      // A node that shrank still fits its old place; one that grew would overwrite the data of the
      // node stored after it.
      if (vertexCount(*node) > node->m_reservedVertexCount ||
          (node->m_indices && node->m_indices->size() > node->m_reservedIndexCount))
        grown = true;
    }
    // One node that is null or not stored is enough for a refill: with 3 modified nodes and 2
    // contained, all nodes are packed again. The loop below can therefore dereference without a
    // null test.
    if (grown || contained != manager->GetModifiedNodes().size()) {
      ReFill();
    } else {
      // Contains is repeated because it sets m_lastKey, without which GetVBOInfo would return the
      // empty set.
      for (const CVyGsGroupedDataPtr& node : manager->GetModifiedNodes())
        if (Contains(*node))
          UpdateSubData(GetVBOInfo(*node), *node);
      manager->ClearModifiedNodes();
      packNew();
    }
  } else if (!manager->GetNewNodes().empty()) {
    packNew();
  }
  // ReFill clears first and so leaves this flag set; without the reset the next call would refill
  // again.
  m_cleared = false;
}

bool CVyGLVBODataStorage::Contains(const CVyGsGroupedData& node)
{
  if (m_manager && m_manager->GetPlatformContext() != m_context)
    return false;
  if (node.m_storageKey == 0)
    return false;
  // Remembered for GetVBOInfo, which answers for this key alone.
  m_lastKey = node.m_storageKey;
  return m_containers[CVyVBODataContainer::StorageMode(node)].CheckNode(node);
}

const VBOInfo& CVyGLVBODataStorage::GetVBOInfo(const CVyGsGroupedData& node) const
{
  if (node.m_storageKey != m_lastKey || node.m_storageKey == 0)
    return m_empty;
  const CVyVBODataContainer& container = m_containers[CVyVBODataContainer::StorageMode(node)];
  if (!container.CheckNode(node))
    return m_empty;
  return container.GetVBOInfo(node);
}

void CVyGLVBODataStorage::UpdateSubData(const VBOInfo& info, const CVyGsGroupedData& node)
{
  CVyGL* gl = &m_context->GetGLAPI();
  const uint64_t n = vertexCount(node);
  // Offsets are the base vertex times the element size: base 100 puts positions (three floats) at
  // byte 1200 and colours at byte 400.
  const uint64_t b = node.m_baseVertex;
  if (node.m_points) {
    std::vector<float> positions;
    positions.reserve(n * 3);
    for (uint64_t i = 0; i < n; ++i) {
      const OdGePoint3d& p = (*node.m_points)[i];
      positions.insert(positions.end(),
                       {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
    }
    fill_func(info, gl, VY_BUFFER_VERTEX, GL_ARRAY_BUFFER, 12 * b, 12 * n, positions.data());
  }
  if (node.m_orders && node.m_orders->size() >= n)
    fill_func(info, gl, VY_BUFFER_ORDER_VALUE, GL_ARRAY_BUFFER, 4 * b, 4 * n, node.m_orders->data());
  if (node.m_normals && node.m_normals->size() >= n) {
    std::vector<uint32_t> normals;
    normals.reserve(n);
    for (uint64_t i = 0; i < n; ++i)
      normals.push_back(packNormal((*node.m_normals)[i]));
    fill_func(info, gl, VY_BUFFER_NORMAL, GL_ARRAY_BUFFER, 4 * b, 4 * n, normals.data());
  }
  if (node.m_colors && node.m_colors->size() >= n)
    fill_func(info, gl, VY_BUFFER_COLOR, GL_ARRAY_BUFFER, 4 * b, 4 * n, node.m_colors->data());
  if (info.indexType == GL_UNSIGNED_SHORT)
    fill_indexes<uint16_t>(info, gl, node);
  else
    fill_indexes<uint32_t>(info, gl, node);
}

void CVyGLVBODataStorage::AddNode(CVyGsGroupedData& node)
{
  if (!hasVertices(node))
    return;
  m_containers[CVyVBODataContainer::StorageMode(node)].AddNode(node, m_context);
}

bool CVyGLVBODataStorage::Flush()
{
  bool ok = true;
  // The call stands left of && so that the remaining containers are still flushed after one has
  // failed.
  for (CVyVBODataContainer& container : m_containers)
    ok = container.Flush(m_context) && ok;
  return ok;
}

// Rebuilds the cache from the manager's node sets. Keys are reset first, so a node that AddNode
// passes over reads as unstored. The modified and new lists are emptied because the sets cover
// them.
void CVyGLVBODataStorage::ReFill()
{
  Clear(true);
  if (m_manager) {
    for (const auto& entry : m_manager->GetNodeSets())
      for (const CVyGsGroupedDataPtr& node : entry.second)
        if (node)
          AddNode(*node);
  }
  Flush();
  if (m_manager) {
    m_manager->ClearModifiedNodes();
    m_manager->ClearNewNodes();
  }
}

void CVyGLVBODataStorage::Clear(bool resetKeys)
{
  CVyGL* gl = m_context->IsInitialised() ? &m_context->GetGLAPI() : nullptr;
  for (CVyVBODataContainer& container : m_containers)
    container.Clear(gl);
  if (m_manager) {
    if (resetKeys)
      for (const auto& entry : m_manager->GetNodeSets())
        for (const CVyGsGroupedDataPtr& node : entry.second)
          if (node)
            node->m_storageKey = 0;
    m_manager->ResetDeletedSize();
  }
  m_refillRequested = false;
  // Makes the next BeginUpdate refill even if no node has changed, unless ReFill itself made this
  // call.
  m_cleared = true;
}

void CVyGLVBODataStorage::ClearTmpData()
{
  for (CVyVBODataContainer& container : m_containers)
    container.ClearTmpData();
}
