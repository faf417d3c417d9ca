/*
 * Records drawing as static GL buffers plus a flat stream of 32-bit words, and replays that stream
 * later. Between StartWriting and EndWriting the AddAdditional methods upload geometry and hand
 * back buffer names, and the Push, light and material methods append commands that refer to those
 * names. Outside that span these recording calls do nothing. Play and PlayInPass both end in Walk,
 * which steps through the stream by command length and turns each command back into calls on the
 * GL layer. The buffers stay with the cache until Destroy, because the stream holds only their
 * names.
 */
#include "cvyglcachevbo.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cvyglapicommones.h"
#include "cvyglimplcommon.h"
#include "cvyglplatformcontextcommon.h"
#include "vyglcall.h"

using VyGLCommonStuff::VertexBufferObject;

namespace
{

constexpr GLenum kIntRev = 0x8D9F; // GL_INT_2_10_10_10_REV
// Below this every index fits 16 bits without meeting 0xFFFF, the usual restart value.
constexpr uint32_t kShortIndexLimit = 0xFFFF;

using Mat4 = std::array<float, 16>;

// a x b, both column by column.
Mat4 multiply(const Mat4& a, const Mat4& b)
{
  // Element (row, c) sits at c * 4 + row, so a translation along x is at index 12. The order
  // matters: the result applies b first, then a.
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k)
        s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

double determinant3(const Mat4& m)
{
  // Only the upper left 3x3 part counts, since translation cannot mirror anything. Doubles keep
  // the differences of products from losing the sign to float rounding.
  auto at = [&m](int row, int col) { return static_cast<double>(m[col * 4 + row]); };
  return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
         at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
         at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

// The matrix as the function layer takes it: 16 values column by column.
Mat4 columnMajor(const OdGeMatrix3d& m)
{
  // m[row][col] moves to col * 4 + row, so m[0][3] lands at index 12; each value narrows from
  // double to float.
  Mat4 r{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      r[col * 4 + row] = static_cast<float>(m[row][col]);
  return r;
}

} // namespace

CVyGLCacheVBO::CVyGLCacheVBO(CVyGLPlatformContextCommon* context) : CVyGLCacheCommon(context) {}

CVyGLCacheVBO::~CVyGLCacheVBO() { Destroy(); }

uint32_t CVyGLCacheVBO::floatToUInt(float value)
{
  // Copying the bytes keeps the exact bit pattern, where a cast would convert the number: 1.0f
  // becomes 0x3F800000, not 1.
  uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

float CVyGLCacheVBO::uintToFloat(uint32_t word)
{
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

void CVyGLCacheVBO::pushGlmVec4(const float* values)
{
  for (int i = 0; i < 4; ++i)
    m_stream.push_back(floatToUInt(values[i]));
}

// Needs four words from at onwards and does not check for them; Walk makes sure beforehand that
// the whole command lies within the stream.
void CVyGLCacheVBO::readGlmVec4(size_t at, float* values) const
{
  for (size_t i = 0; i < 4; ++i)
    values[i] = uintToFloat(m_stream[at + i]);
}

size_t CVyGLCacheVBO::CommandLength(uint32_t opcode)
{
  // These lengths must match what the recording methods append, or every later command is read
  // from the wrong word. A light, for example, is opcode + index + 4 vectors of 4 floats = 18.
  switch (opcode) {
  case kModelTransform:
    return 17;
  case kMaterialChange:
    return 18;
  case kArrayData:
    return 12;
  case kDrawCall:
    return 5;
  case kLight:
    return 18;
  case kLightOff:
    return 2;
  case kRestart:
    return 3;
  // The length must not be 0: the loops over the stream advance by it and would never end.
  default:
    return 1;
  }
}

size_t CVyGLCacheVBO::CountCommands(uint32_t opcode) const
{
  size_t n = 0;
  // Stepping by whole commands looks at opcodes alone, so an operand that happens to equal the
  // opcode, such as a count of 5, is not counted.
  for (size_t p = 0; p < m_stream.size(); p += CommandLength(m_stream[p]))
    n += m_stream[p] == opcode ? 1 : 0;
  return n;
}

void CVyGLCacheVBO::Destroy()
{
  m_written = false;
  m_stream.clear();
  // Each buffer deletes its name while its own context (or a sharing one) is current.
  m_buffers.clear();
  // These are offsets into the stream just cleared; left as they were, the next comparison with
  // the last command would read past its end.
  m_lastTransform = -1;
  m_lastArrays = -1;
}

// The stream is not cleared, so recording again without Destroy appends to it. Forgetting the last
// transform and arrays makes the first of each be written again, even when equal to the previous
// one.
void CVyGLCacheVBO::StartWriting(CVyGLPlatformContext*)
{
  m_writing = true;
  m_lastTransform = -1;
  m_lastArrays = -1;
  m_lastRestart.reset();
}

void CVyGLCacheVBO::EndWriting()
{
  // Set even when nothing was pushed, so an empty recording still makes IsEmpty return false.
  m_written = true;
  m_writing = false;
}

void CVyGLCacheVBO::PushModelTransform(const float* matrix)
{
  if (!m_writing || !matrix)
    return;
  uint32_t words[16];
  for (int i = 0; i < 16; ++i)
    words[i] = floatToUInt(matrix[i]);
  // The offset points at the opcode, hence the + 1 to reach the operands. Bits are compared, not
  // values, so 0.0 and -0.0 count as different and the command is written again.
  if (m_lastTransform >= 0 && std::equal(words, words + 16, m_stream.begin() + m_lastTransform + 1))
    return;
  // Taken before the opcode is appended, so that it is the position of the opcode.
  m_lastTransform = static_cast<int64_t>(m_stream.size());
  m_stream.push_back(kModelTransform);
  m_stream.insert(m_stream.end(), words, words + 16);
}

void CVyGLCacheVBO::PushArrayData(const BufferInfos& buffers, GLenum indexType, const float* normal,
                                  uint32_t color)
{
  if (!m_writing)
    return;
  // Operand order is shared with Walk: names in words 0 to 5, index type in 6, normal in 7 to 9,
  // colour in 10. With the opcode in front, Walk finds each one word later.
  uint32_t words[11];
  for (int i = 0; i < VBOInfoWeak::kSlots; ++i)
    words[i] = buffers[i].name;
  words[6] = indexType;
  // Without a normal, zeros are stored, so that all 11 words are defined for the comparison below.
  for (int i = 0; i < 3; ++i)
    words[7 + i] = floatToUInt(normal ? normal[i] : 0.0f);
  words[10] = color;
  if (m_lastArrays >= 0 && std::equal(words, words + 11, m_stream.begin() + m_lastArrays + 1))
    return;
  m_lastArrays = static_cast<int64_t>(m_stream.size());
  m_stream.push_back(kArrayData);
  m_stream.insert(m_stream.end(), words, words + 11);
}

void CVyGLCacheVBO::PushDrawCall(GLenum indexType, GLenum mode, uint32_t count, uint32_t first)
{
  if (!m_writing)
    return;
  // Draw calls are never merged or dropped: two equal ones in a row may be meant to draw twice.
  m_stream.insert(m_stream.end(), {kDrawCall, indexType, mode, count, first});
}

void CVyGLCacheVBO::PushPrimitiveRestart(std::optional<uint32_t> index)
{
  if (!m_writing || index == m_lastRestart)
    return;
  // The separate flag tells "off" from a restart index of 0, as both store 0 in the last word.
  m_stream.insert(m_stream.end(), {kRestart, index ? 1u : 0u, index.value_or(0)});
  m_lastRestart = index;
}

void CVyGLCacheVBO::AddLight(const DirectionLight& light)
{
  if (!m_writing)
    return;
  m_stream.push_back(kLight);
  m_stream.push_back(static_cast<uint32_t>(light.index));
  pushGlmVec4(light.direction);
  pushGlmVec4(light.ambient);
  pushGlmVec4(light.diffuse);
  pushGlmVec4(light.specular);
}

void CVyGLCacheVBO::RemoveLight(int index)
{
  if (!m_writing)
    return;
  m_stream.insert(m_stream.end(), {kLightOff, static_cast<uint32_t>(index)});
}

void CVyGLCacheVBO::MaterialChange(const CVyGLTraits& material)
{
  // Shininess and the four colours make 17 operands; Walk reads them back in this same order.
  if (!m_writing)
    return;
  m_stream.push_back(kMaterialChange);
  m_stream.push_back(floatToUInt(material.m_shininess));
  pushGlmVec4(material.m_materialAmbient);
  pushGlmVec4(material.m_materialDiffuse);
  pushGlmVec4(material.m_materialSpecular);
  pushGlmVec4(material.m_materialEmission);
}

GLuint CVyGLCacheVBO::Upload(const void* data, size_t bytes)
{
  // Index data too goes through the array binding: binding it as element array would change
  // the element buffer of whichever vertex array object is bound now.
  VertexBufferObject buffer(&m_context->GetGLAPI());
  buffer.CreateFromData(data, bytes, GL_STATIC_DRAW);
  // The name is read before the move, after which the buffer object in the vector owns it. Callers
  // have already checked that m_context is not null.
  const GLuint name = buffer.Name();
  m_buffers.push_back(std::move(buffer));
  return name;
}

void CVyGLCacheVBO::RefuseUpload(const std::string& why)
{
  // The count and the last message survive Destroy, so they cover the whole life of the cache.
  ++m_refused;
  m_lastRefusal = "vertex data not recorded: " + why;
  qWarning("%s", m_lastRefusal.c_str());
}

void CVyGLCacheVBO::UploadIndices(const uint32_t* indices, size_t count, VBOInfoWeak& info)
{
  // Needs count > 0, as the largest element of an empty range cannot be read; both callers check.
  // A restart index takes part too: 65534 as the largest still gives 16 bits, while 65535 or
  // 0xFFFFFFFF gives 32.
  const uint32_t largest = *std::max_element(indices, indices + count);
  if (largest < kShortIndexLimit) {
    std::vector<uint16_t> shorts(indices, indices + count);
    info.names[VY_BUFFER_INDEX] = Upload(shorts.data(), shorts.size() * sizeof(uint16_t));
    info.indexType = GL_UNSIGNED_SHORT;
  } else {
    info.names[VY_BUFFER_INDEX] = Upload(indices, count * sizeof(uint32_t));
    info.indexType = GL_UNSIGNED_INT;
  }
  info.indexCount = count;
}

std::optional<VBOInfoWeak> CVyGLCacheVBO::AddAdditionalIndexData(std::vector<uint32_t> indices,
                                                                 uint64_t vertexCount,
                                                                 std::optional<uint32_t> restart)
{
  if (!m_writing || !m_context)
    return std::nullopt;
  // The whole list is checked before anything is uploaded. With 4 vertices, index 3 passes and 4
  // is refused, unless 4 is the restart index.
  for (uint32_t v : indices)
    if (v >= vertexCount && !(restart && v == *restart)) {
      RefuseUpload("an index beyond the vertices");
      return std::nullopt;
    }
  VBOInfoWeak info;
  info.vertexCount = vertexCount;
  // An empty list is not an error: the caller gets an info with the vertex count but no index
  // buffer.
  if (!indices.empty())
    UploadIndices(indices.data(), indices.size(), info);
  return info;
}

std::optional<VBOInfoWeak> CVyGLCacheVBO::AddAdditionalVertexData(CVyIndexedVertexData data)
{
  if (!m_writing || !m_context)
    return std::nullopt;
  // Sizes first: indices past the vertices or short per-vertex arrays are never uploaded.
  std::string why;
  if (!data.IsValid(&why)) {
    RefuseUpload(why);
    return std::nullopt;
  }
  VBOInfoWeak info;
  if (data.GetIndexCount() != 0)
    UploadIndices(data.GetIndices(), data.GetIndexCount(), info);
  const size_t n = data.GetVertexCount();
  info.vertexCount = n;
  // Without vertices the result carries at most the index buffer, and no empty vertex buffers are
  // made.
  if (n == 0)
    return info;
  std::vector<float> positions;
  // Three packed floats per vertex, narrowed from the doubles of the points.
  positions.reserve(n * 3);
  for (size_t i = 0; i < n; ++i) {
    const OdGePoint3d& p = data.GetPoints()[i];
    positions.insert(positions.end(),
                     {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
  }
  info.names[VY_BUFFER_VERTEX] = Upload(positions.data(), positions.size() * sizeof(float));
  if (const float* orders = data.GetDrawOrders())
    info.names[VY_BUFFER_ORDER_VALUE] = Upload(orders, n * sizeof(float));
  // A single normal for all vertices is repeated n times below, so the buffer has one entry per
  // vertex either way.
  const OdGeVector3d* normals = data.HasOneNormal() ? &data.GetOneNormal() : data.GetNormals();
  if (normals) {
    const VyGLCommonStuff::VAOCreator* creator = m_context->GetVaoCreator();
    // The normals are laid out in the format the vertex array creator expects; without a creator
    // that is three floats.
    const VyGLCommonStuff::AttribData format =
      creator ? creator->GetNormalVBOType() : VyGLCommonStuff::AttribData{VY_NORMAL_ARRAY, 3, GL_FLOAT};
    // The upper bound of 4 keeps the copy below within the four values. Three components give 12
    // bytes per normal, and the 1.0 is then left out.
    const size_t components = static_cast<size_t>(std::clamp(format.size, 0, 4));
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < n; ++i) {
      const OdGeVector3d& v = data.HasOneNormal() ? *normals : normals[i];
      if (format.type == GL_FLOAT) {
        const float values[4] = {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z),
                                 1.0f};
        const auto* b = reinterpret_cast<const uint8_t*>(values);
        bytes.insert(bytes.end(), b, b + components * sizeof(float));
      } else if (format.type == kIntRev) {
        // All components share one 32-bit word here, so the entry is 4 bytes whatever the
        // component count.
        const uint32_t packed = VyGLPackNormal(v.x, v.y, v.z);
        const auto* b = reinterpret_cast<const uint8_t*>(&packed);
        bytes.insert(bytes.end(), b, b + sizeof packed);
      } else {
        bytes.insert(bytes.end(), components * CVyGLApiCommonES::BytesOfType(format.type), 0);
      }
    }
    info.names[VY_BUFFER_NORMAL] = Upload(bytes.data(), bytes.size());
  }
  if (const OdUInt32* colors = data.GetColors())
    info.names[VY_BUFFER_COLOR] = Upload(colors, n * sizeof(uint32_t));
  return info;
}

void CVyGLCacheVBO::Play(int width, int height, const OdGeMatrix3d& projection,
                         const OdGeMatrix3d& model) const
{
  if (!m_context)
    return;
  auto* gl = dynamic_cast<CVyGLImplCommon*>(&m_context->GetGLAPI());
  if (!gl)
    return;
  VY_GL(gl->glViewport(0, 0, width, height));
  gl->BeginSimplePaint(CVyGL::ePhong);
  // OdGeMatrix3d stores row after row; transposed, its memory reads column after column, the order
  // the matrix setters are given.
  const OdGeMatrix3d projectionT = projection.transpose();
  gl->SetProjectionMatrix(&projectionT[0][0]);
  Walk(*gl, model);
  gl->EndSimplePaint(CVyGL::ePhong);
}

void CVyGLCacheVBO::PlayInPass(CVyGL& pass, const OdGeMatrix3d& model) const
{
  // The caller's pass supplies the viewport, the projection and the begin and end of painting;
  // only the recorded commands are added.
  if (auto* gl = dynamic_cast<CVyGLImplCommon*>(&pass))
    Walk(*gl, model);
}

void CVyGLCacheVBO::Walk(CVyGLImplCommon& glRef, const OdGeMatrix3d& model) const
{
  CVyGLImplCommon* gl = &glRef;
  const OdGeMatrix3d modelT = model.transpose();
  // Set up front, so that draws recorded before any transform still use the model matrix.
  gl->SetModelViewMatrix(&modelT[0][0]);
  // The transposed matrix read as rows is the matrix column by column.
  const Mat4 base = columnMajor(model);
  bool restarting = false;
  // What is sent goes to the driver every so many indices: a software rasterizer then draws it
  // while the rest is sent, and bins the next part in the memory the last one used.
  constexpr uint64_t kFlushEvery = 32768;
  uint64_t unflushed = 0;

  for (size_t p = 0; p < m_stream.size(); p += CommandLength(m_stream[p])) {
    const uint32_t opcode = m_stream[p];
    // A command cut off at the end of the stream stops the replay before its operands are read out
    // of range.
    if (p + CommandLength(opcode) > m_stream.size())
      break;
    switch (opcode) {
    case kModelTransform: {
      Mat4 recorded;
      for (size_t i = 0; i < 16; ++i)
        recorded[i] = uintToFloat(m_stream[p + 1 + i]);
      // Each recorded matrix is combined with the base anew, so transforms replace one another and
      // do not accumulate.
      const Mat4 m = multiply(base, recorded);
      double values[16];
      std::copy(m.begin(), m.end(), values);
      gl->SetModelViewMatrix(values);
      // A mirroring matrix reverses the winding of triangles: a scale of (-1, 1, 1) has
      // determinant -1, and the front face has to follow its sign.
      gl->FrontFaceByDeterminant(determinant3(m));
      break;
    }
    case kMaterialChange: {
      CVyGLTraits& t = gl->Traits();
      t.m_shininess = uintToFloat(m_stream[p + 1]);
      readGlmVec4(p + 2, t.m_materialAmbient);
      readGlmVec4(p + 6, t.m_materialDiffuse);
      readGlmVec4(p + 10, t.m_materialSpecular);
      readGlmVec4(p + 14, t.m_materialEmission);
      gl->OnMaterialTraitsUpdated();
      break;
    }
    case kArrayData: {
      // Arrays left enabled by the previous command would otherwise stay in use where this one has
      // no buffer.
      gl->DisableArrays();
      VBOInfoWeak info;
      for (size_t i = 0; i < VBOInfoWeak::kSlots; ++i)
        info.names[i] = m_stream[p + 1 + i];
      info.indexType = m_stream[p + 7];
      gl->SetVBOInfo(info, 0.0, false);
      // Name 0 means no normal buffer, so the recorded normal stands for all vertices; the colour
      // below works the same way.
      if (info.names[VY_BUFFER_NORMAL] == 0) {
        const float normal[3] = {uintToFloat(m_stream[p + 8]), uintToFloat(m_stream[p + 9]),
                                 uintToFloat(m_stream[p + 10])};
        gl->EnableValueAsArray(VY_NORMAL_ARRAY, GL_FLOAT, normal);
      }
      if (info.names[VY_BUFFER_COLOR] == 0) {
        const uint32_t color = m_stream[p + 11];
        gl->EnableValueAsArray(VY_COLOR_ARRAY, GL_UNSIGNED_BYTE, &color);
      }
      break;
    }
    case kDrawCall:
      // An index type of 0 marks a draw without indices.
      if (m_stream[p + 1] != 0)
        gl->DrawElements(m_stream[p + 2], m_stream[p + 3], nullptr, m_stream[p + 4]);
      else
        gl->DrawArray(m_stream[p + 2], m_stream[p + 3], m_stream[p + 4]);
      // Draws of 12000 indices each flush after the third, at 36000, and counting starts again
      // from 0.
      unflushed += m_stream[p + 3];
      if (unflushed >= kFlushEvery) {
        VY_GL(gl->glFlush());
        unflushed = 0;
      }
      break;
    case kLight: {
      float direction[4], ambient[4], diffuse[4], specular[4];
      readGlmVec4(p + 2, direction);
      readGlmVec4(p + 6, ambient);
      readGlmVec4(p + 10, diffuse);
      readGlmVec4(p + 14, specular);
      // The stream holds ambient before diffuse, but SetLight takes diffuse first.
      gl->SetLight(static_cast<int>(m_stream[p + 1]), direction, diffuse, ambient, specular, nullptr, 0.0f);
      break;
    }
    case kLightOff:
      gl->DisableLight(static_cast<int>(m_stream[p + 1]));
      break;
    case kRestart:
      restarting = m_stream[p + 1] != 0;
      gl->SetPrimitiveRestart(restarting ? std::optional<uint32_t>(m_stream[p + 2]) : std::nullopt);
      break;
    default:
      break;
    }
  }
  // A stream that ends with restart on must not leave it on for whatever is drawn next in the same
  // context.
  if (restarting)
    gl->SetPrimitiveRestart(std::nullopt);
}
