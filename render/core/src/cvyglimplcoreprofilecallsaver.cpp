/*
 * Turns drawing calls into commands and buffers of a cache instead of pixels. Setters for
 * matrices, lights, restart index and material push to the cache, while attribute setters only
 * prepare state for the next draw. A draw checks m_attributesInBuffers: when it is false,
 * UploadClientArrays first moves the client arrays into cache buffers, and Record then writes the
 * buffer set followed by the draw command. Arrays, indices and restart index must therefore be set
 * before the draw that uses them. A draw whose data is inconsistent goes through Refuse, which
 * counts it and logs the reason.
 */
#include "cvyglimplcoreprofilecallsaver.h"

#include <QtGlobal>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cvyglcache.h"
#include "cvyglshadermanagernull.h"
#include "cvyindexedvertexdata.h"

namespace
{

// The GL mode itself still goes to the cache in Record; this is the kind for the uploaded data. A
// mode not listed, GL_POINTS among them, becomes kPoints.
CVyIndexedVertexData::Kind kindOf(GLenum mode)
{
  switch (mode) {
  case GL_LINES:
    return CVyIndexedVertexData::kLines;
  case GL_LINE_STRIP:
    return CVyIndexedVertexData::kLineStrip;
  case GL_TRIANGLES:
    return CVyIndexedVertexData::kTriangles;
  case GL_TRIANGLE_STRIP:
    return CVyIndexedVertexData::kTriangleStrip;
  default:
    return CVyIndexedVertexData::kPoints;
  }
}

// The copy lets the uploaded data outlive the caller's array. data must hold at least count
// elements, so callers check the pointer first.
template <typename T>
CVyIndexedVertexData::Array<T> copyOf(const T* data, size_t count)
{
  return std::make_shared<const std::vector<T>>(data, data + count);
}

} // namespace

CVyGLImplCoreProfileCallSaver::CVyGLImplCoreProfileCallSaver(CVyGLPlatformContextCommon* context,
                                                             CVyGLCacheCommon* cache)
  : CVyGLApiCommonES(context, nullptr), m_cache(cache)
{
  // Made here, not in the base's arguments: the manager keeps this object as a function layer,
  // which it is only once the base is built.
  m_manager = std::make_unique<CVyGLShaderManagerNull>(this);
  m_manager->Initialize();
}

CVyGLImplCoreProfileCallSaver::~CVyGLImplCoreProfileCallSaver() = default;

void CVyGLImplCoreProfileCallSaver::BeginPainting(const CVyViewDrawInfo* info)
{
  m_stateCache.ClearEnumStates();
  BindPaintingObjects(eSimple3D);
  CVyGLImplCommon::BeginPainting(info);
  SetRightShader(info);
  if (m_manager)
    m_manager->Initialize();
}

void CVyGLImplCoreProfileCallSaver::EnableValueAsArray(VY_ARRAY_TYPE array, GLenum, const void* value)
{
  // Record stores an empty buffer for a disabled normal array and passes m_constantNormal beside
  // it. Three floats are read from value; constants for other arrays are dropped.
  DisableArray(array);
  if (array == VY_NORMAL_ARRAY && value)
    std::memcpy(m_constantNormal, value, sizeof m_constantNormal);
}

void CVyGLImplCoreProfileCallSaver::SetModelViewMatrix(const double* matrix)
{
  // Null stands for the identity: i % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal. The
  // comparison is made in float, so a change too small for a float records nothing.
  Mat4 m;
  for (size_t i = 0; i < 16; ++i)
    m[i] = matrix ? static_cast<float>(matrix[i]) : (i % 5 == 0 ? 1.0f : 0.0f);
  if (m == m_modelView)
    return;
  // Saving comes before pushing, because the push reads GetModelViewMatrix() and not the argument.
  SaveCurrentModelMatrix(matrix);
  if (m_cache)
    m_cache->PushModelTransform(GetModelViewMatrix());
}

void CVyGLImplCoreProfileCallSaver::SetVBOAndAttribPointer(const VyGLCommonStuff::AttribData& format,
                                                           GLuint buffer, size_t count)
{
  // One flag covers the whole attribute set: whichever of this method and SetVBOAndWriteData ran
  // last decides whether the next draw uploads m_arrays or records the bound buffers as they are.
  m_attributesInBuffers = true;
  CVyGLApiCommonES::SetVBOAndAttribPointer(format, buffer, count);
}

void CVyGLImplCoreProfileCallSaver::SetVBOAndWriteData(const VyGLCommonStuff::AttribData&, const void*,
                                                       size_t, GLenum)
{
  m_attributesInBuffers = false;
}

void CVyGLImplCoreProfileCallSaver::Refuse(const char* why)
{
  // Only counts and warns; the caller still has to return false so that nothing is recorded.
  ++m_refusedDraws;
  qWarning("draw not recorded: %s", why);
}

// An index array in the arrays state wins over indices passed to the draw. first is passed by
// reference because it must match the list that results. A count of zero without any indices
// succeeds with an empty list. With an indexOffset of 100, an index 3 from the arrays state
// becomes 103, while indices passed to the draw are not shifted.
bool CVyGLImplCoreProfileCallSaver::ClientIndexList(size_t count, const uint32_t* indices, size_t& first,
                                                    std::vector<uint32_t>& list)
{
  const ArraysInfoState& a = m_arrays;
  if (a.indices) {
    // Testing first on its own keeps the unsigned subtraction from wrapping. With 10 indices,
    // first 8 and count 3 are refused because only 2 remain.
    if (first > a.indexCount || count > a.indexCount - first) {
      Refuse("the draw reaches past its indices");
      return false;
    }
    // The whole array is copied, so first keeps its meaning.
    list.assign(a.indices, a.indices + a.indexCount);
  } else if (indices) {
    // Indices handed to the draw alone: only the drawn range is kept.
    list.assign(indices + first, indices + first + count);
    // The list now begins at the drawn range: a draw of 6 indices from first 12 becomes 6 indices
    // from 0, and Record sees the new value.
    first = 0;
  } else if (count != 0) {
    Refuse("an indexed draw without indices");
    return false;
  }
  // The offset is the base vertex of the draw; a restart index stays what it is, as it does
  // when OpenGL adds a base vertex.
  if (a.indices && a.indexOffset > 0)
    for (uint32_t& v : list)
      if (!m_restart || v != *m_restart)
        v += static_cast<uint32_t>(a.indexOffset);
  return true;
}

bool CVyGLImplCoreProfileCallSaver::UploadClientArrays(GLenum mode, size_t count, const uint32_t* indices,
                                                       size_t& first, bool indexed)
{
  // Without a writing cache the draw is dropped quietly and not counted as refused.
  if (!m_cache || !m_cache->IsWriting())
    return false;
  const ArraysInfoState& a = m_arrays;
  const double order = a.drawOrderValue;
  // Vertices in stored buffers with indices from client memory (a selection-marker filter):
  // only the indices go into the cache.
  if (a.description.names[VY_BUFFER_VERTEX] != 0 && !a.vertices) {
    std::vector<uint32_t> list;
    if (!indexed) {
      Refuse("the vertices are not in client memory");
      return false;
    }
    if (!ClientIndexList(count, indices, first, list))
      return false;
    // The stored vertex count goes along because the new indices refer to vertices that are not
    // uploaded here.
    const std::optional<VBOInfoWeak> uploaded =
      m_cache->AddAdditionalIndexData(std::move(list), a.description.vertexCount, m_restart);
    if (!uploaded) {
      Refuse("an index beyond the stored vertices");
      return false;
    }
    // The vertex buffers of the stored description stay, and only its index entries are replaced.
    // Stride and offset are zeroed because the old values described another index buffer.
    VBOInfoWeak combined = a.description;
    combined.names[VY_BUFFER_INDEX] = uploaded->names[VY_BUFFER_INDEX];
    combined.strides[VY_BUFFER_INDEX] = 0;
    combined.offsets[VY_BUFFER_INDEX] = 0;
    combined.indexType = uploaded->indexType;
    combined.indexCount = uploaded->indexCount;
    SetVBOInfo(combined, order, false);
    return true;
  }
  // Sizes are checked before any array is read.
  if (a.vertexCount != 0 && !a.vertices) {
    Refuse("the vertices are not in client memory");
    return false;
  }
  CVyIndexedVertexData data(kindOf(mode));
  if (a.vertexCount != 0) {
    data.SetPoints(copyOf(a.vertices, a.vertexCount));
    if (a.colors)
      data.SetColors(copyOf(a.colors, a.vertexCount));
    // With oneNormal set only the first normal is read; copying vertexCount of them could run past
    // the array.
    if (a.normals && a.oneNormal)
      data.SetOneNormal(*a.normals);
    else if (a.normals)
      data.SetNormals(copyOf(a.normals, a.vertexCount));
  }
  if (indexed) {
    std::vector<uint32_t> list;
    if (!ClientIndexList(count, indices, first, list))
      return false;
    if (m_restart)
      data.SetRestartIndex(*m_restart);
    data.SetIndices(std::make_shared<const std::vector<uint32_t>>(std::move(list)));
  } else if (first > a.vertexCount || count > a.vertexCount - first) {
    // The check above is ordered like the one for indices: with 4 vertices, first 2 and count 3
    // are refused because only 2 remain.
    Refuse("the draw reaches past its vertices");
    return false;
  }
  const std::optional<VBOInfoWeak> uploaded = m_cache->AddAdditionalVertexData(std::move(data));
  if (!uploaded) {
    // A cache that is no longer writing is no error in the arrays, so the draw then goes
    // uncounted.
    if (m_cache->IsWriting())
      Refuse("the vertex data disagrees with its counts");
    return false;
  }
  SetVBOInfo(*uploaded, order, false);
  return true;
}

void CVyGLImplCoreProfileCallSaver::Record(GLenum indexType, GLenum mode, size_t count, size_t first)
{
  // Comes before the early return, so pending state is applied even when no draw is recorded.
  m_stateCache.Apply();
  if (!m_currentVAO || !m_cache)
    return;
  m_currentVAO->FlushArrayState();
  CVyGLCache::BufferInfos buffers;
  const VyGLCommonStuff::BufferInfo* active = m_currentVAO->ActiveVBOs();
  for (int i = 0; i < VyGLCommonStuff::VertexArrayObject::kArrayCount; ++i) {
    // A buffer left from an earlier draw whose array is off now must not come back at replay.
    const bool on = i == VY_VERTEX_ARRAY || m_currentVAO->IsArrayEnabled(static_cast<VY_ARRAY_TYPE>(i));
    buffers[i] = on ? active[i] : VyGLCommonStuff::BufferInfo();
  }
  // Type 0 marks a draw without indices; the empty entry keeps an index buffer bound for an
  // earlier draw out of the command.
  buffers[VY_BUFFER_INDEX] =
    indexType != 0 ? m_currentVAO->BoundIndexBuffer() : VyGLCommonStuff::BufferInfo();
  m_cache->PushArrayData(buffers, indexType, m_constantNormal, m_deviceColor);
  // The draw command carries only type, mode and range, so the arrays it uses have to be pushed
  // before it.
  m_cache->PushDrawCall(indexType, mode, static_cast<uint32_t>(count), static_cast<uint32_t>(first));
}

bool CVyGLImplCoreProfileCallSaver::DrawElements(GLenum mode, size_t count, const uint32_t* indices,
                                                 size_t first)
{
  if (!m_attributesInBuffers && !UploadClientArrays(mode, count, indices, first, true))
    return false;
  const GLenum type = m_currentVAO ? m_currentVAO->IndexType() : 0;
  // Record would take type 0 for an array draw, so an indexed draw without a known index type is
  // not recorded; state and arrays are still brought up to date.
  if (type == 0) {
    m_stateCache.Apply();
    if (m_currentVAO)
      m_currentVAO->FlushArrayState();
    return false;
  }
  Record(type, mode, count, first);
  return true;
}

void CVyGLImplCoreProfileCallSaver::DrawArray(GLenum mode, size_t count, size_t first)
{
  if (!m_attributesInBuffers && !UploadClientArrays(mode, count, nullptr, first, false))
    return;
  Record(0, mode, count, first);
}

void CVyGLImplCoreProfileCallSaver::SetLight(int index, const float* position, const float* diffuse,
                                             const float* ambient, const float* specular, const float*, float)
{
  if (!m_cache)
    return;
  DirectionLight light;
  if (position) {
    // The direction is normalized in double: (0, 0, -2) becomes (0, 0, -1). A length of 1e-10 or
    // less keeps its values, which avoids a division by zero.
    const double x = position[0], y = position[1], z = position[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    const double scale = length > 1e-10 ? 1.0 / length : 1.0;
    light.direction[0] = static_cast<float>(x * scale);
    light.direction[1] = static_cast<float>(y * scale);
    light.direction[2] = static_cast<float>(z * scale);
  }
  light.direction[3] = 1.0f;
  // A null colour leaves the value DirectionLight was created with.
  auto copy4 = [](float* to, const float* from) {
    if (from)
      std::memcpy(to, from, 4 * sizeof(float));
  };
  copy4(light.ambient, ambient);
  copy4(light.diffuse, diffuse);
  copy4(light.specular, specular);
  light.index = index;
  m_cache->AddLight(light);
}

bool CVyGLImplCoreProfileCallSaver::SetPrimitiveRestart(std::optional<uint32_t> index)
{
  // Kept as well as pushed, because later uploads need it to leave restart indices unshifted and
  // to mark the uploaded data.
  m_restart = index;
  if (m_cache)
    m_cache->PushPrimitiveRestart(index);
  return true;
}

void CVyGLImplCoreProfileCallSaver::DisableLight(int index)
{
  if (m_cache)
    m_cache->RemoveLight(index);
}

void CVyGLImplCoreProfileCallSaver::OnMaterialTraitsUpdated()
{
  if (m_cache)
    m_cache->MaterialChange(m_traits);
}
