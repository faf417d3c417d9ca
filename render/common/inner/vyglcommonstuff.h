#pragma once

#include <QOpenGLFunctions>

#include <gsl/span>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "cvygl.h"
#include "glcommon_export.h"
#include "vyglobject.h"

class CVyGLPlatformContextCommon;
class CVyGLShaderProgramCommon;

namespace VyGLCommonStuff
{

// A span over caller memory, checked first: a null pointer with a non-zero count raises
// OdError(eInvalidInput) instead of the span library's termination.
template <typename T>
gsl::span<T> CheckedSpan(T* data, size_t count);
GLCOMMON_EXPORT void ThrowInvalidSpan();

template <typename T>
gsl::span<T> CheckedSpan(T* data, size_t count)
{
  if (!data && count != 0)
    ThrowInvalidSpan();
  return gsl::span<T>(data, count);
}

// One vertex attribute as handed to glVertexAttribPointer.
struct AttribData
{
  int32_t index = 0;
  int32_t size = 0;
  GLenum type = GL_FLOAT;
  bool normalized = false;
  int32_t stride = 0;
  const void* offset = nullptr;
};

// A buffer and the byte size of the data last attached from it.
struct BufferInfo
{
  uint32_t name = 0;
  uint32_t size = 0;
  bool operator==(const BufferInfo& o) const { return name == o.name && size == o.size; }
  bool operator!=(const BufferInfo& o) const { return !(*this == o); }
};

// One buffer of a target, its name owned as a VyGLObject: made in the current context, deleted
// only with that context (or a sharing one) current.
class GLCOMMON_EXPORT VertexBufferObject
{
public:
  VertexBufferObject() = default;
  // A null table raises OdError(eNotAvailable).
  explicit VertexBufferObject(QOpenGLFunctions* gl, GLenum target = GL_ARRAY_BUFFER);
  ~VertexBufferObject() = default;
  VertexBufferObject(VertexBufferObject&& other) noexcept;
  VertexBufferObject& operator=(VertexBufferObject&& other) noexcept;
  VertexBufferObject(const VertexBufferObject&) = delete;
  VertexBufferObject& operator=(const VertexBufferObject&) = delete;

  void Bind() const;
  void UnBind() const;
  void CreateFromData(const void* data, size_t bytes, GLenum usage);
  // The buffer must be bound.
  void BufferData(const void* data, size_t bytes, GLenum usage);
  void PushData(const void* data, size_t bytes, GLenum usage) { BufferData(data, bytes, usage); }
  void BufferSubData(const void* data, size_t bytes);

  GLuint Name() const { return m_buffer.name(); }
  GLenum Target() const { return m_target; }
  size_t Size() const { return m_size; }

private:
  QOpenGLFunctions* m_gl = nullptr;
  GLenum m_target = GL_ARRAY_BUFFER;
  VyGLObject m_buffer;
  size_t m_size = 0;
};

// An emulated vertex array object: the attribute enables and buffers last sent, and rings of
// streaming buffers so that an upload never waits on a buffer still in use. The profile with
// real vertex array objects binds one in Bind.
class GLCOMMON_EXPORT VertexArrayObject
{
public:
  static constexpr int kArrayCount = 5;

  // Without buffers (noBuffers true) the rings hold no names and the index ring is empty.
  VertexArrayObject(QOpenGLFunctions* gl, size_t arrayBuffers, size_t indexBuffers, bool noBuffers);
  virtual ~VertexArrayObject();
  VertexArrayObject(const VertexArrayObject&) = delete;
  VertexArrayObject& operator=(const VertexArrayObject&) = delete;

  virtual void Bind() = 0;

  void EnableArray(VY_ARRAY_TYPE array) { Request(array, true); }
  void DisableArray(VY_ARRAY_TYPE array) { Request(array, false); }
  bool IsArrayEnabled(VY_ARRAY_TYPE array) const;
  // Sends the enables that differ from what OpenGL holds.
  void FlushArrayState();
  void ClearArrayStates();
  const BufferInfo* ActiveVBOs() const { return m_activeBuffers; }
  const BufferInfo& BoundIndexBuffer() const { return m_boundIndexBuffer; }
  void BindIndexBuffer(const BufferInfo& buffer);
  // With the buffer already bound.
  void SetVertexAttrib(const BufferInfo& buffer, const AttribData& format);
  void SetIndexAttrib(const BufferInfo& buffer, const AttribData& format);
  GLenum IndexType() const { return m_indexType; }
  VertexBufferObject& GetNextArrayBuffer();
  VertexBufferObject& GetNextIndexBuffer();
  // With the buffer bound and filled: points the attribute at it and keeps it until cleared.
  void AddTempVertexData(VertexBufferObject&& buffer, const AttribData& format);
  void ClearTempVertexData();
  void ClearBufferContainers();
  bool HasIndexRing() const { return !m_indexBuffers.empty(); }
  size_t ArrayRingSize() const { return m_arrayBuffers.size(); }

protected:
  void Request(VY_ARRAY_TYPE array, bool on);

  bool m_dirty = false;
  bool m_applied[kArrayCount] = {};
  bool m_requested[kArrayCount] = {};
  GLenum m_indexType = 0;
  BufferInfo m_activeBuffers[kArrayCount];
  BufferInfo m_boundIndexBuffer;
  std::map<uint32_t, VertexBufferObject> m_temporary;
  size_t m_nextIndexBuffer = 0;
  size_t m_nextArrayBuffer = 0;
  std::vector<VertexBufferObject> m_indexBuffers;
  std::vector<VertexBufferObject> m_arrayBuffers;
  AttribData m_formats[kArrayCount];
  AttribData m_indexFormat;
  QOpenGLFunctions* m_gl;
};

// How a platform context makes vertex array objects; the common one makes none.
class GLCOMMON_EXPORT VAOCreator
{
public:
  virtual ~VAOCreator();
  virtual std::unique_ptr<VertexArrayObject>
  CreateVertexArrayObject(QOpenGLFunctions* gl, size_t arrayBuffers, size_t indexBuffers, bool noBuffers);
  // The format of normals: 3 floats, not normalised.
  virtual AttribData GetNormalVBOType() const;
};

// Capability switches sent only when they change what OpenGL holds. A capability not yet known
// is switched at once; a known one is kept pending until Apply.
class GLCOMMON_EXPORT GLStateCacher
{
public:
  explicit GLStateCacher(QOpenGLFunctions* gl) : m_gl(gl) {}

  void Enable(GLenum cap) { Switch(cap, true); }
  void Disable(GLenum cap) { Switch(cap, false); }
  bool IsEnabled(GLenum cap) const;
  void Apply();
  void ClearEnumStates();

private:
  void Switch(GLenum cap, bool on);
  void Send(GLenum cap, bool on);

  QOpenGLFunctions* m_gl;
  std::map<GLenum, bool> m_applied;
  std::map<GLenum, bool> m_pending;
};

// A static quad: four positions (x, y, z) then four texture coordinates (s, t) in one buffer.
struct StaticQuad
{
  VyGLObject buffer;
  uint32_t texCoordOffset = 0;
  uint32_t vertexCount = 0;
};

// The static buffers of a platform context: the cached unit circles of 16, 32, 64, 128 and 256
// points (each a closed strip) and the blit and full-screen quads.
class GLCOMMON_EXPORT CVyGLStaticVBOBuffers
{
public:
  static constexpr int kCircleCount = 5;
  static constexpr GLuint kNoBuffer = 0xFFFFFFFFu;

  explicit CVyGLStaticVBOBuffers(CVyGL* gl);
  ~CVyGLStaticVBOBuffers();
  CVyGLStaticVBOBuffers(const CVyGLStaticVBOBuffers&) = delete;
  CVyGLStaticVBOBuffers& operator=(const CVyGLStaticVBOBuffers&) = delete;

  void Init(bool withQuads);
  void Clear();

  // Points of the cached circle i (16 << i points) and its first vertex in the buffer.
  static int CirclePoints(int i) { return 16 << i; }
  uint32_t CircleStart(int i) const { return m_circleStart[i]; }
  // The float array the circle buffer was made of (x, y, z per vertex).
  const std::vector<float>& CircleVertices() const { return m_circleVertices; }
  size_t CircleVertexCount() const { return m_circleVertices.size() / 3; }

  // kNoBuffer when the circles were made without buffers.
  GLuint CirclesBuffer() const { return m_circlesUnbuffered ? kNoBuffer : m_circlesBuffer.name(); }
  bool AreCirclesReady() const { return m_circlesReady; }
  bool AreQuadsReady() const { return m_quadsReady; }
  const StaticQuad& BlitQuad() const { return m_blitQuad; }
  const StaticQuad& FullScreenQuad() const { return m_fullScreenQuad; }

private:
  void InitialiseVBOCircles();
  StaticQuad MakeQuad(const float (&positions)[12]);
  void DeleteQuad(StaticQuad& quad);

  VyGLObject m_circlesBuffer;
  bool m_circlesUnbuffered = false;
  bool m_circlesReady = false;
  bool m_quadsReady = false;
  StaticQuad m_blitQuad;
  StaticQuad m_fullScreenQuad;
  CVyGL* m_gl;
  bool m_hasBuffers = true;
  uint32_t m_circleStart[kCircleCount] = {};
  std::vector<float> m_circleVertices;
};

// A texture of the platform context's pool for the guard's lifetime.
class GLCOMMON_EXPORT CVyGLTextureWrap
{
public:
  CVyGLTextureWrap(CVyGLPlatformContextCommon* context, uint32_t width, uint32_t height, bool flag);
  ~CVyGLTextureWrap();
  CVyGLTextureWrap(const CVyGLTextureWrap&) = delete;
  CVyGLTextureWrap& operator=(const CVyGLTextureWrap&) = delete;
  GLuint GetTextureId() const { return m_texture.name(); }

private:
  bool m_flag;
  VyGLObject m_texture;
  uint32_t m_width;
  uint32_t m_height;
  CVyGLPlatformContextCommon* m_context;
};

// Starts a program for one draw and starts the previous one again afterwards.
class GLCOMMON_EXPORT CVyShaderChanger
{
public:
  CVyShaderChanger(CVyGL* gl, CVyGLShaderProgramCommon* program, GLenum mode);
  ~CVyShaderChanger();
  CVyShaderChanger(const CVyShaderChanger&) = delete;
  CVyShaderChanger& operator=(const CVyShaderChanger&) = delete;
  // False: the caller must not draw.
  bool ok() const { return m_ok; }

private:
  CVyGLShaderProgramCommon* m_previous = nullptr;
  CVyGL* m_gl;
  bool m_ok = false;
};

} // namespace VyGLCommonStuff
