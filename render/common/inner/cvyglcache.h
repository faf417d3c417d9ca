#pragma once

#include <QOpenGLFunctions>

#include <cstdint>
#include <optional>
#include <vector>

#include "cvygl.h"
#include "cvygscache.h"
#include "cvyglvbodatastorage.h"
#include "cvyindexedvertexdata.h"
#include "glcommon_export.h"
#include "vyglcommonstuff.h"

class CVyGLPlatformContextCommon;

// A recording of drawing of one platform context: a renderer built with the cache turns its
// calls into these operations while the cache is writing, and Play replays them through the
// context's own function object. Recording operations are ignored while not writing.
class GLCOMMON_EXPORT CVyGLCache : public CVyGsCache
{
public:
  using BufferInfos = VyGLCommonStuff::BufferInfo[VBOInfoWeak::kSlots];

  // Replays into the running pass of gl (a function object of the cache's context): the pass's
  // programs, projection and state draw it; the model matrix applies after what was recorded.
  virtual void PlayInPass(CVyGL& gl, const OdGeMatrix3d& model) const = 0;
  // Whether the recording is an OpenGL display list.
  virtual bool IsGLListPainting() const = 0;
  virtual void Create() = 0;
  // The model-view matrix, 16 floats column by column.
  virtual void PushModelTransform(const float* matrix) = 0;
  // The buffers of the next draws (one per VY_BUFFER_POSITION), their index type (0: none) and
  // the constant normal and colour used where a slot has no buffer.
  virtual void PushArrayData(const BufferInfos& buffers, GLenum indexType, const float* normal,
                             uint32_t color) = 0;
  // Primitive restart for the next draws: on at the index, or off.
  virtual void PushPrimitiveRestart(std::optional<uint32_t> index) = 0;
  // Index type 0 draws count vertices from first; else count indices from first.
  virtual void PushDrawCall(GLenum indexType, GLenum mode, uint32_t count, uint32_t first) = 0;
  virtual void AddLight(const DirectionLight& light) = 0;
  virtual void RemoveLight(int index) = 0;
  // The shininess and the ambient, diffuse, specular and emission colours of the traits.
  virtual void MaterialChange(const CVyGLTraits& material) = 0;
  // Uploads client vertex data into buffers owned by the cache; none while not writing or when
  // the arrays disagree with their counts.
  virtual std::optional<VBOInfoWeak> AddAdditionalVertexData(CVyIndexedVertexData data) = 0;
  // Uploads indices alone, for vertices already in buffers (vertexCount of them); none while not
  // writing or when an index other than the restart index names no vertex.
  virtual std::optional<VBOInfoWeak> AddAdditionalIndexData(std::vector<uint32_t> indices,
                                                            uint64_t vertexCount,
                                                            std::optional<uint32_t> restart) = 0;
};

// What the caches of both profiles share: their platform context and the two state flags.
class GLCOMMON_EXPORT CVyGLCacheCommon : public CVyGLCache
{
public:
  explicit CVyGLCacheCommon(CVyGLPlatformContextCommon* context) : m_context(context) {}

  bool IsWriting() const override { return m_writing; }
  bool IsWritten() const override { return m_written; }
  bool IsGLListPainting() const override { return true; }
  // A display list keeps the restart state with the calls themselves.
  void PushPrimitiveRestart(std::optional<uint32_t>) override {}
  std::optional<VBOInfoWeak> AddAdditionalIndexData(std::vector<uint32_t>, uint64_t,
                                                    std::optional<uint32_t>) override
  {
    return std::nullopt;
  }
  CVyGLPlatformContextCommon* GetPlatformContext() const { return m_context; }

protected:
  CVyGLPlatformContextCommon* m_context;
  bool m_written = false;
  bool m_writing = false;
};
