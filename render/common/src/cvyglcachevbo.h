#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cvyglcache.h"

class CVyGLImplCommon;
#include "glcommon_export.h"

// The cache of the shader-based profiles: recorded vertex data lives in static buffers of the
// cache, the recorded calls in a stream of 32-bit command words (an opcode, then its operands;
// floats by their bit pattern).
class GLCOMMON_EXPORT CVyGLCacheVBO : public CVyGLCacheCommon
{
public:
  enum Opcode : uint32_t
  {
    kModelTransform = 2, // 16 floats
    kMaterialChange = 3, // shininess, ambient, diffuse, specular, emission
    kArrayData = 4,      // six buffer names, index type, normal (3 floats), colour
    kDrawCall = 5,       // index type, mode, count, first
    kLight = 6,          // index, direction, ambient, diffuse, specular
    kLightOff = 7,       // index
    kRestart = 8,        // on (1) or off (0), restart index
  };

  explicit CVyGLCacheVBO(CVyGLPlatformContextCommon* context);
  ~CVyGLCacheVBO() override;
  CVyGLCacheVBO(const CVyGLCacheVBO&) = delete;
  CVyGLCacheVBO& operator=(const CVyGLCacheVBO&) = delete;

  void Destroy() override;
  void StartWriting(CVyGLPlatformContext* context) override;
  void EndWriting() override;
  void Play(int width, int height, const OdGeMatrix3d& projection, const OdGeMatrix3d& model) const override;
  void PlayInPass(CVyGL& gl, const OdGeMatrix3d& model) const override;
  bool IsEmpty() const override { return !m_written; }
  bool IsGLListPainting() const override { return false; }
  void Create() override {}

  void PushModelTransform(const float* matrix) override;
  void PushArrayData(const BufferInfos& buffers, GLenum indexType, const float* normal,
                     uint32_t color) override;
  void PushPrimitiveRestart(std::optional<uint32_t> index) override;
  void PushDrawCall(GLenum indexType, GLenum mode, uint32_t count, uint32_t first) override;
  void AddLight(const DirectionLight& light) override;
  void RemoveLight(int index) override;
  void MaterialChange(const CVyGLTraits& material) override;
  std::optional<VBOInfoWeak> AddAdditionalVertexData(CVyIndexedVertexData data) override;
  std::optional<VBOInfoWeak> AddAdditionalIndexData(std::vector<uint32_t> indices, uint64_t vertexCount,
                                                    std::optional<uint32_t> restart) override;

  const std::vector<uint32_t>& GetStream() const { return m_stream; }
  // How many commands of the opcode the stream holds.
  size_t CountCommands(uint32_t opcode) const;
  size_t GetBufferCount() const { return m_buffers.size(); }
  // Vertex data refused for inconsistent arrays, and why the last one was.
  int GetRefusedUploads() const { return m_refused; }
  const std::string& GetLastRefusal() const { return m_lastRefusal; }

  static uint32_t floatToUInt(float value);
  static float uintToFloat(uint32_t word);

private:
  // The stream through gl, the model matrix applied after what was recorded.
  void Walk(CVyGLImplCommon& gl, const OdGeMatrix3d& model) const;
  void pushGlmVec4(const float* values);
  void readGlmVec4(size_t at, float* values) const;
  // Words of the command at the position, opcode included; 1 for an unknown opcode.
  static size_t CommandLength(uint32_t opcode);
  GLuint Upload(const void* data, size_t bytes);
  // The index buffer of info: 16 bits when the largest index allows.
  void UploadIndices(const uint32_t* indices, size_t count, VBOInfoWeak& info);

  std::vector<VyGLCommonStuff::VertexBufferObject> m_buffers;
  std::vector<uint32_t> m_stream;
  int64_t m_lastTransform = -1;
  int64_t m_lastArrays = -1;
  // The restart state the stream leaves: off at the start of every recording.
  std::optional<uint32_t> m_lastRestart;
  void RefuseUpload(const std::string& why);

  int m_refused = 0;
  std::string m_lastRefusal;
};
