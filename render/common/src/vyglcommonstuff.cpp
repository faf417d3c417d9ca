/*
 * Manages the OpenGL buffers, attribute records, capability switches, stock circles and quads,
 * borrowed textures and scoped program changes that drawing code shares. Vertex and index data
 * goes into a ring buffer, which is bound, filled and then described by an attribute format.
 * Attribute requests wait for FlushArrayState and repeated capability switches wait for Apply, so
 * those calls belong before a draw. Calls are skipped by comparing records, which works only while
 * the records match the real OpenGL state.
 */
#include "vyglcommonstuff.h"

#include <QOpenGLContext>

#include <cmath>
#include <utility>

#include "OdError.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "vyglcall.h"

namespace VyGLCommonStuff
{

void ThrowInvalidSpan() { throw OdError(eInvalidInput); }

// m_gl is tested while m_buffer is being initialised, so m_gl has to stay declared ahead of
// m_buffer. A null gl first makes an empty object and then throws, which leaves no buffer name
// behind.
VertexBufferObject::VertexBufferObject(QOpenGLFunctions* gl, GLenum target)
  : m_gl(gl), m_target(target), m_buffer(m_gl ? VyGLObject::Create(VyGLObjectKind::Buffer) : VyGLObject())
{
  if (!m_gl)
    throw OdError(eNotAvailable);
}

VertexBufferObject::VertexBufferObject(VertexBufferObject&& other) noexcept
  : m_gl(other.m_gl), m_target(other.m_target), m_buffer(std::move(other.m_buffer)),
    m_size(std::exchange(other.m_size, 0))
{}

VertexBufferObject& VertexBufferObject::operator=(VertexBufferObject&& other) noexcept
{
  // The buffer this held is deleted (with its own context current) as the other's comes in.
  if (this != &other) {
    m_buffer = std::move(other.m_buffer);
    m_size = std::exchange(other.m_size, 0);
    m_gl = other.m_gl;
    m_target = other.m_target;
  }
  return *this;
}

void VertexBufferObject::Bind() const
{
  if (m_gl)
    VY_GL(m_gl->glBindBuffer(m_target, m_buffer.name()));
}

void VertexBufferObject::UnBind() const
{
  if (m_gl)
    VY_GL(m_gl->glBindBuffer(m_target, 0));
}

// Leaves the target unbound instead of restoring the earlier binding. For an index buffer this
// changes the current vertex array too.
void VertexBufferObject::CreateFromData(const void* data, size_t bytes, GLenum usage)
{
  Bind();
  BufferData(data, bytes, usage);
  UnBind();
}

// Fills whatever buffer is bound to the target, so Bind has to come first. Null data with a size
// only reserves storage; 0 bytes gives it up.
void VertexBufferObject::BufferData(const void* data, size_t bytes, GLenum usage)
{
  if (!m_gl)
    return;
  VY_GL(m_gl->glBufferData(m_target, static_cast<GLsizeiptr>(bytes), data, usage));
  m_size = bytes;
}

// Overwrites the bound buffer from its start. OpenGL refuses a range beyond the storage made by
// BufferData, so that call comes first.
void VertexBufferObject::BufferSubData(const void* data, size_t bytes)
{
  if (!m_gl)
    return;
  CheckedSpan(static_cast<const uint8_t*>(data), bytes);
  VY_GL(m_gl->glBufferSubData(m_target, 0, static_cast<GLsizeiptr>(bytes), data));
}

// With noBuffers the array ring gets default-made entries and the index ring stays empty. An empty
// index ring makes FlushArrayState do nothing and ClearArrayStates reset only the buffer records.
VertexArrayObject::VertexArrayObject(QOpenGLFunctions* gl, size_t arrayBuffers, size_t indexBuffers,
                                     bool noBuffers)
  : m_gl(gl)
{
  if (noBuffers) {
    m_arrayBuffers.resize(arrayBuffers);
  } else {
    m_arrayBuffers.reserve(arrayBuffers);
    for (size_t i = 0; i < arrayBuffers; ++i)
      m_arrayBuffers.emplace_back(gl, GL_ARRAY_BUFFER);
    m_indexBuffers.reserve(indexBuffers);
    for (size_t i = 0; i < indexBuffers; ++i)
      m_indexBuffers.emplace_back(gl, GL_ELEMENT_ARRAY_BUFFER);
  }
}

VertexArrayObject::~VertexArrayObject() = default;

void VertexArrayObject::Request(VY_ARRAY_TYPE array, bool on)
{
  if (array < 0 || array >= kArrayCount)
    return;
  m_requested[array] = on;
  m_dirty = true;
}

bool VertexArrayObject::IsArrayEnabled(VY_ARRAY_TYPE array) const
{
  return array >= 0 && array < kArrayCount && m_requested[array];
}

// Sends just the differences between the requested and the applied arrays. An array that was off
// and is requested on, then off again, sets m_dirty but compares equal here and costs no call.
void VertexArrayObject::FlushArrayState()
{
  if (m_indexBuffers.empty() || !m_dirty)
    return;
  for (GLuint i = 0; i < kArrayCount; ++i) {
    if (m_requested[i] == m_applied[i])
      continue;
    if (m_requested[i])
      VY_GL(m_gl->glEnableVertexAttribArray(i));
    else
      VY_GL(m_gl->glDisableVertexAttribArray(i));
    m_applied[i] = m_requested[i];
  }
  m_dirty = false;
}

void VertexArrayObject::ClearArrayStates()
{
  if (!m_indexBuffers.empty()) {
    // Disables each attribute without consulting m_applied, so the records hold afterwards even if
    // other code switched some.
    for (GLuint i = 0; i < kArrayCount; ++i) {
      m_requested[i] = m_applied[i] = false;
      VY_GL(m_gl->glDisableVertexAttribArray(i));
    }
    m_dirty = false;
    VY_GL(m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    m_indexType = 0;
  }
  for (BufferInfo& active : m_activeBuffers)
    active = BufferInfo();
  m_boundIndexBuffer = BufferInfo();
}

// Skips the bind when the name is already recorded, but stores the whole record, as its other
// fields may differ. ClearArrayStates and ClearBufferContainers reset the record so that this test
// stays right.
void VertexArrayObject::BindIndexBuffer(const BufferInfo& buffer)
{
  if (buffer.name != m_boundIndexBuffer.name)
    VY_GL(m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.name));
  m_boundIndexBuffer = buffer;
}

// OpenGL ties the attribute to the buffer bound to GL_ARRAY_BUFFER at this moment. The buffer
// argument is only recorded, so the caller has to bind it first.
void VertexArrayObject::SetVertexAttrib(const BufferInfo& buffer, const AttribData& format)
{
  if (format.index < 0 || format.index >= kArrayCount)
    return;
  VY_GL(m_gl->glVertexAttribPointer(static_cast<GLuint>(format.index), format.size, format.type,
                                    format.normalized ? GL_TRUE : GL_FALSE, format.stride, format.offset));
  m_activeBuffers[format.index] = buffer;
  m_formats[format.index] = format;
}

void VertexArrayObject::SetIndexAttrib(const BufferInfo& buffer, const AttribData& format)
{
  m_boundIndexBuffer.size = buffer.size;
  m_indexType = buffer.name != 0 ? format.type : 0;
  m_indexFormat = format;
}

VertexBufferObject& VertexArrayObject::GetNextArrayBuffer()
{
  if (m_arrayBuffers.empty())
    throw OdError(eNotAvailable);
  VertexBufferObject& buffer = m_arrayBuffers[m_nextArrayBuffer];
  // The ring wraps: with 3 buffers the calls give 0, 1, 2, 0. A buffer may thus be refilled after
  // size() calls.
  m_nextArrayBuffer = (m_nextArrayBuffer + 1) % m_arrayBuffers.size();
  return buffer;
}

VertexBufferObject& VertexArrayObject::GetNextIndexBuffer()
{
  if (m_indexBuffers.empty())
    throw OdError(eNotAvailable);
  VertexBufferObject& buffer = m_indexBuffers[m_nextIndexBuffer];
  m_nextIndexBuffer = (m_nextIndexBuffer + 1) % m_indexBuffers.size();
  return buffer;
}

// Takes over a buffer that has to be bound already, since the pointer call reads the current
// binding. The attribute keeps that buffer after UnBind, and m_temporary keeps it alive until it
// is replaced or cleared.
void VertexArrayObject::AddTempVertexData(VertexBufferObject&& buffer, const AttribData& format)
{
  const GLuint index = static_cast<GLuint>(format.index);
  VY_GL(m_gl->glVertexAttribPointer(index, format.size, format.type, format.normalized ? GL_TRUE : GL_FALSE,
                                    format.stride, format.offset));
  VY_GL(m_gl->glEnableVertexAttribArray(index));
  buffer.UnBind();
  // Replacing an earlier buffer of the attribute deletes it.
  m_temporary[index] = VertexBufferObject(std::move(buffer));
}

void VertexArrayObject::ClearTempVertexData()
{
  // Attributes are disabled before their buffers go, so none stays enabled without its data.
  for (const auto& entry : m_temporary)
    VY_GL(m_gl->glDisableVertexAttribArray(entry.first));
  m_temporary.clear();
}

void VertexArrayObject::ClearBufferContainers()
{
  for (auto* ring : {&m_arrayBuffers, &m_indexBuffers}) {
    for (VertexBufferObject& buffer : *ring) {
      if (buffer.Name() == 0)
        continue;
      buffer.Bind();
      // Zero bytes frees the storage but keeps the name, so the ring can be filled again.
      buffer.BufferData(nullptr, 0, GL_STREAM_DRAW);
    }
  }
  VY_GL(m_gl->glBindBuffer(GL_ARRAY_BUFFER, 0));
  if (m_boundIndexBuffer.name != 0 || !m_indexBuffers.empty())
    VY_GL(m_gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
  m_boundIndexBuffer = BufferInfo();
}

VAOCreator::~VAOCreator() = default;

std::unique_ptr<VertexArrayObject> VAOCreator::CreateVertexArrayObject(QOpenGLFunctions*, size_t, size_t,
                                                                       bool)
{
  return nullptr;
}

AttribData VAOCreator::GetNormalVBOType() const
{
  AttribData normal;
  normal.index = VY_NORMAL_ARRAY;
  normal.size = 3;
  normal.type = GL_FLOAT;
  normal.normalized = false;
  return normal;
}

// A pending switch counts before the applied one, so callers see what they last asked for. A
// capability never switched through this cache reads as off, whatever OpenGL holds.
bool GLStateCacher::IsEnabled(GLenum cap) const
{
  auto pending = m_pending.find(cap);
  if (pending != m_pending.end())
    return pending->second;
  auto applied = m_applied.find(cap);
  return applied != m_applied.end() && applied->second;
}

void GLStateCacher::Send(GLenum cap, bool on)
{
  if (on)
    VY_GL(m_gl->glEnable(cap));
  else
    VY_GL(m_gl->glDisable(cap));
}

void GLStateCacher::Switch(GLenum cap, bool on)
{
  if (cap == GL_SCISSOR_TEST) {
    // The scissor box is read by clears and blits at once, so it is never deferred.
    Send(cap, on);
    m_applied[cap] = on;
    m_pending.erase(cap);
    return;
  }
  // The first switch goes out at once, as there is no known value to compare with; later ones wait
  // and the last wins. If blending is applied as on, then switched off and on, Apply sends
  // nothing.
  if (m_applied.count(cap) != 0) {
    m_pending[cap] = on;
    return;
  }
  m_applied[cap] = on;
  Send(cap, on);
}

void GLStateCacher::Apply()
{
  for (const auto& [cap, on] : m_pending) {
    bool& applied = m_applied[cap];
    if (applied != on) {
      Send(cap, on);
      applied = on;
    }
  }
  m_pending.clear();
}

void GLStateCacher::ClearEnumStates()
{
  m_applied.clear();
  m_pending.clear();
}

CVyGLStaticVBOBuffers::CVyGLStaticVBOBuffers(CVyGL* gl) : m_gl(gl) {}

CVyGLStaticVBOBuffers::~CVyGLStaticVBOBuffers()
{
  // Only with a current context: a context gone already took its buffers with it.
  if (VyGLCanDeleteObjects())
    Clear();
}

void CVyGLStaticVBOBuffers::Init(bool withQuads)
{
  // Set ahead of the circles and quads, as both read it to decide whether to make a buffer.
  m_hasBuffers = withQuads;
  InitialiseVBOCircles();
  if (withQuads && !m_quadsReady) {
    static const float blit[12] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};
    static const float full[12] = {-1, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0};
    m_blitQuad = MakeQuad(blit);
    m_fullScreenQuad = MakeQuad(full);
    m_quadsReady = true;
  }
}

void CVyGLStaticVBOBuffers::InitialiseVBOCircles()
{
  if (m_circlesReady)
    return;
  m_circleVertices.clear();
  const double twoPi = 2.0 * std::acos(-1.0);
  for (int c = 0; c < kCircleCount; ++c) {
    const int n = CirclePoints(c);
    // Counted in vertices, not floats. A circle of 8 points stores 9 vertices, or 27 floats, so
    // the next starts 9 further on.
    m_circleStart[c] = static_cast<uint32_t>(m_circleVertices.size() / 3);
    // Point i at (sin t, cos t): from (0, 1) turning towards +x; the first point closes the strip.
    for (int i = 0; i <= n; ++i) {
      // i % n takes the last step back to angle 0, so the closing point equals the first exactly,
      // without rounding error.
      const double t = (i % n) * twoPi / n;
      m_circleVertices.push_back(static_cast<float>(std::sin(t)));
      m_circleVertices.push_back(static_cast<float>(std::cos(t)));
      m_circleVertices.push_back(0.0f);
    }
  }
  // One more first point of the smallest circle ends the array.
  m_circleVertices.insert(m_circleVertices.end(), {0.0f, 1.0f, 0.0f});

  if (m_hasBuffers && m_gl) {
    m_circlesBuffer = VyGLObject::Create(VyGLObjectKind::Buffer);
    m_circlesUnbuffered = false;
    VY_GL(m_gl->glBindBuffer(GL_ARRAY_BUFFER, m_circlesBuffer.name()));
    VY_GL(m_gl->glBufferData(GL_ARRAY_BUFFER,
                             static_cast<GLsizeiptr>(m_circleVertices.size() * sizeof(float)),
                             m_circleVertices.data(), GL_STATIC_DRAW));
    VY_GL(m_gl->glBindBuffer(GL_ARRAY_BUFFER, 0));
  } else {
    m_circlesBuffer.reset();
    m_circlesUnbuffered = true;
  }
  m_circlesReady = true;
}

StaticQuad CVyGLStaticVBOBuffers::MakeQuad(const float (&positions)[12])
{
  static const float texCoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
  float data[20];
  std::copy(std::begin(positions), std::end(positions), data);
  std::copy(std::begin(texCoords), std::end(texCoords), data + 12);
  StaticQuad quad;
  // positions is a reference to an array, so sizeof covers all 12 floats: texture coordinates
  // start at byte 48 of 80.
  quad.texCoordOffset = sizeof positions;
  quad.vertexCount = 4;
  if (m_hasBuffers && m_gl) {
    quad.buffer = VyGLObject::Create(VyGLObjectKind::Buffer);
    VY_GL(m_gl->glBindBuffer(GL_ARRAY_BUFFER, quad.buffer.name()));
    VY_GL(m_gl->glBufferData(GL_ARRAY_BUFFER, sizeof data, data, GL_STATIC_DRAW));
    VY_GL(m_gl->glBindBuffer(GL_ARRAY_BUFFER, 0));
  }
  return quad;
}

void CVyGLStaticVBOBuffers::DeleteQuad(StaticQuad& quad) { quad = StaticQuad(); }

void CVyGLStaticVBOBuffers::Clear()
{
  DeleteQuad(m_blitQuad);
  DeleteQuad(m_fullScreenQuad);
  m_quadsReady = false;
  m_circlesReady = false;
  m_circlesBuffer.reset();
  m_circlesUnbuffered = false;
}

CVyGLTextureWrap::CVyGLTextureWrap(CVyGLPlatformContextCommon* context, uint32_t width, uint32_t height,
                                   bool flag)
  : m_flag(flag), m_width(width), m_height(height), m_context(context)
{
  if (m_context)
    m_texture = m_context->GetNewTexture(width, height, flag);
}

CVyGLTextureWrap::~CVyGLTextureWrap()
{
  if (m_context && m_texture)
    m_context->FreeTexture(std::move(m_texture), m_width, m_height, m_flag);
}

// Notes the current program before trying the new one, so the destructor can return to it. A null
// program, or one that does not suit the mode, is not started.
CVyShaderChanger::CVyShaderChanger(CVyGL* gl, CVyGLShaderProgramCommon* program, GLenum mode) : m_gl(gl)
{
  CVyGLShaderManager* manager = m_gl ? m_gl->GetShaderManager() : nullptr;
  if (!manager)
    return;
  m_previous = manager->GetCurrentProgram();
  if (!program || !CVyGLShaderManager::IsShaderCompatibleMode(program, mode))
    return;
  if (program != m_previous)
    m_ok = manager->StartProgram(m_gl, program);
  else
    m_ok = true;
}

// Compares with the program current now, so a change made by other code in between is undone too.
// If no program was current at the start, nothing is restored.
CVyShaderChanger::~CVyShaderChanger()
{
  CVyGLShaderManager* manager = m_gl ? m_gl->GetShaderManager() : nullptr;
  if (manager && m_previous && manager->GetCurrentProgram() != m_previous)
    manager->StartProgram(m_gl, m_previous);
}

} // namespace VyGLCommonStuff
