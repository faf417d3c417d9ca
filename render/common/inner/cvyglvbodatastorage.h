#pragma once

#include <QOpenGLFunctions>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "glcommon_export.h"
#include "vyglobject.h"

class CVyGL;
class CVyGLPlatformContextCommon;
class CVyGsGroupedData;
class CVyGsGroupedDataManager;

// The six buffer slots of a set; 0 to 4 are also the attribute locations of the programs.
enum VY_BUFFER_POSITION
{
  VY_BUFFER_VERTEX = 0,
  VY_BUFFER_NORMAL = 1,
  VY_BUFFER_COLOR = 2,
  VY_BUFFER_ORDER_VALUE = 3,
  VY_BUFFER_TEXCOORD = 4,
  VY_BUFFER_INDEX = 5,
};

// One set of GPU buffers, described without owning them. Two slots may name one buffer.
class GLCOMMON_EXPORT VBOInfoWeak
{
public:
  static constexpr int kSlots = 6;

  virtual ~VBOInfoWeak() = default;
  virtual void Clear(CVyGL*) {}

  GLuint names[kSlots] = {};
  uint32_t strides[kSlots] = {};
  uint64_t offsets[kSlots] = {};
  uint64_t vertexCount = 0;
  uint64_t indexCount = 0;
  GLenum indexType = 0;
};

// A set that owns its buffers, each a VyGLObject: deleted with the context that made it (or a
// sharing one) current, when the set is cleared or goes. Move-only; a moved-from set is empty.
class GLCOMMON_EXPORT VBOInfo : public VBOInfoWeak
{
public:
  VBOInfo() = default;
  VBOInfo(VBOInfo&& other) noexcept;
  VBOInfo& operator=(VBOInfo&& other) noexcept;
  VBOInfo(const VBOInfo&) = delete;
  VBOInfo& operator=(const VBOInfo&) = delete;
  ~VBOInfo() override = default;

  // Takes the buffer over as the slot's, naming it there; a buffer the slot held goes.
  void Own(VY_BUFFER_POSITION slot, VyGLObject buffer);
  // Deletes the buffers it owns (the function object is not needed: each buffer knows its context)
  // and zeroes names, strides and offsets.
  void Clear(CVyGL* gl) override;

private:
  VyGLObject m_buffers[kSlots];
};

using VBOKey = uint64_t;

// One uploaded set: the first index of each node packed into it.
struct GLCOMMON_EXPORT VBOData
{
  std::map<VBOKey, uint64_t> keys;
  std::unique_ptr<VBOInfo> info;
};

// The nodes of one storage mode (normals 1, colours 2, order values 4, 32-bit indices 8),
// packed into shared sets of at most 65534 vertices while they use 16-bit indices.
class GLCOMMON_EXPORT CVyVBODataContainer
{
public:
  static constexpr uint32_t kNormals = 1;
  static constexpr uint32_t kColors = 2;
  static constexpr uint32_t kOrderValues = 4;
  static constexpr uint32_t kWideIndices = 8;
  // A set with 16-bit indices holds fewer vertices than this.
  static constexpr uint64_t kShortIndexLimit = 65535;

  explicit CVyVBODataContainer(uint32_t mode);
  CVyVBODataContainer(CVyVBODataContainer&&) = default;
  CVyVBODataContainer& operator=(CVyVBODataContainer&&) = default;
  ~CVyVBODataContainer();

  static uint32_t StorageMode(const CVyGsGroupedData& node);
  void AddNode(CVyGsGroupedData& node, CVyGLPlatformContextCommon* context);
  // Uploads the pending data as one set. A set whose upload failed is dropped, its buffers
  // deleted, and its nodes are marked unstored so that they are drawn without buffers.
  bool Flush(CVyGLPlatformContextCommon* context);
  // Deletes the sets' buffers where their context is current (see VBOInfo) and forgets the sets.
  void Clear(CVyGL* gl);
  void ClearTmpData();
  bool CheckNode(const CVyGsGroupedData& node) const;
  const VBOInfo& GetVBOInfo(const CVyGsGroupedData& node) const;
  uint64_t GetCurrentWritePosition() const { return m_records.size(); }
  uint32_t Mode() const { return m_mode; }
  size_t PendingVertexCount() const { return m_positions.size() / 3; }
  const std::vector<VBOData>& Records() const { return m_records; }

private:
  void PushData();
  void DropPending(CVyGL* gl);

  uint32_t m_mode;
  std::vector<VBOData> m_records;
  // The set being uploaded, owning what went up so far.
  VBOInfo m_pending;
  std::vector<float> m_positions;
  std::vector<uint8_t> m_normals;
  std::vector<uint32_t> m_colors;
  std::vector<uint16_t> m_indices16;
  std::vector<uint32_t> m_indices32;
  std::vector<float> m_orderValues;
  std::map<VBOKey, uint64_t> m_pendingKeys;
  // The nodes of the pending set, to mark them unstored when its upload fails.
  std::vector<CVyGsGroupedData*> m_pendingNodes;
};

// The grouped vertex data of a model kept in static buffers of one platform context.
class GLCOMMON_EXPORT CVyGLVBODataStorage
{
public:
  static constexpr size_t kContainerCount = 16;
  // More deleted vertices than this make the next update rebuild everything.
  static constexpr size_t kDeletedLimit = 2048;

  explicit CVyGLVBODataStorage(CVyGLPlatformContextCommon* context);
  ~CVyGLVBODataStorage();
  CVyGLVBODataStorage(const CVyGLVBODataStorage&) = delete;
  CVyGLVBODataStorage& operator=(const CVyGLVBODataStorage&) = delete;

  // Synchronises with the model's data once per update cycle.
  void BeginUpdate(CVyGsGroupedDataManager* manager);
  void EndUpdate() {}
  // Remembers the node's key for GetVBOInfo.
  bool Contains(const CVyGsGroupedData& node);
  const VBOInfo& GetVBOInfo(const CVyGsGroupedData& node) const;
  void UpdateSubData(const VBOInfo& info, const CVyGsGroupedData& node);
  void AddNode(CVyGsGroupedData& node);
  bool Flush();
  void ReFill();
  void Clear(bool resetKeys);
  void DropCache() { m_refillRequested = true; }
  void DataManagerDestroyed() { m_manager = nullptr; }
  void ClearTmpData();

  const CVyVBODataContainer& Container(uint32_t mode) const { return m_containers[mode]; }
  bool IsRefillRequested() const { return m_refillRequested; }

private:
  bool m_refillRequested = false;
  bool m_cleared = false;
  CVyGLPlatformContextCommon* m_context;
  VBOInfo m_empty;
  std::vector<CVyVBODataContainer> m_containers;
  VBOKey m_lastKey = 0;
  CVyGsGroupedDataManager* m_manager = nullptr;
};

// A normal as the core profile's vertex buffers hold it: x, y and z as signed 10-bit values
// (clamped to -1..1), w = 1, in GL_INT_2_10_10_10_REV order.
GLCOMMON_EXPORT uint32_t VyGLPackNormal(double x, double y, double z);

// Writes bytes at the offset of the slot's buffer when the slot has one.
GLCOMMON_EXPORT void fill_func(const VBOInfo& info, CVyGL* gl, VY_BUFFER_POSITION slot, GLenum target,
                               uint64_t offset, uint64_t size, const void* data);
// The node's indices, rebased on its base vertex as when it was packed, into its set.
template <typename T>
void fill_indexes(const VBOInfo& info, CVyGL* gl, const CVyGsGroupedData& node);
