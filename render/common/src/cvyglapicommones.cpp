/*
 * Paints through vertex array objects, streamed buffers and shader programs. BeginPainting binds
 * the painting object and picks a program from render mode and lighting; the array setters then
 * upload client data or attach existing buffers, and DrawArray applies pending state just before
 * the GL call. Traits, lights and matrices are kept as members, and many setters pass them on to
 * the current program at once, so a program should be running first. BeginSimplePaint can
 * interrupt a paint or nest in itself, and each call needs its EndSimplePaint.
 */
#include "cvyglapicommones.h"

#include <cmath>
#include <cstring>

#include "cvyglplatformcontextcommon.h"
#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "cvyviewdrawinfo.h"
#include "vyglcall.h"

using VyGLCommonStuff::AttribData;
using VyGLCommonStuff::BufferInfo;

namespace
{

constexpr CVyGLApiCommonES::Mat4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Converts in the given element order, without transposing. Null means identity, which is how the
// matrix setters below are reset.
CVyGLApiCommonES::Mat4 toFloats(const double* m)
{
  if (!m)
    return kIdentity;
  CVyGLApiCommonES::Mat4 out;
  for (size_t i = 0; i < 16; ++i)
    out[i] = static_cast<float>(m[i]);
  return out;
}

AttribData format(int32_t index, int32_t size, GLenum type, bool normalized = false, int32_t stride = 0,
                  uint64_t offset = 0)
{
  AttribData f;
  f.index = index;
  f.size = size;
  f.type = type;
  f.normalized = normalized;
  f.stride = stride;
  // With a buffer bound, GL reads the pointer argument as a byte offset, hence the cast.
  f.offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
  return f;
}

} // namespace

CVyGLApiCommonES::CVyGLApiCommonES(CVyGLPlatformContextCommon* context,
                                   std::unique_ptr<CVyGLShaderManagerCommon> manager)
  : CVyGLImplCommon(context), m_stateCache(this), m_manager(std::move(manager)), m_projection(kIdentity),
    m_modelView(kIdentity)
{
  // Without a creator the three objects stay null. SetVertexArrayObject ignores null, and the
  // upload methods return when there is no current object.
  if (VyGLCommonStuff::VAOCreator* creator = context ? context->GetVaoCreator() : nullptr) {
    m_paintingVAO = creator->CreateVertexArrayObject(this, 48, 8, false);
    m_simplePaintVAO = creator->CreateVertexArrayObject(this, 6, 2, false);
    m_defaultVAO = creator->CreateVertexArrayObject(this, 0, 0, true);
  }
  if (m_manager)
    m_manager->Initialize();
}

CVyGLApiCommonES::~CVyGLApiCommonES() = default;

CVyGLShaderManager* CVyGLApiCommonES::GetShaderManager() { return m_manager.get(); }

void CVyGLApiCommonES::ClearCachedData()
{
  if (m_manager)
    m_manager->ClearCachedData();
}

void CVyGLApiCommonES::SetVertexArrayObject(VyGLCommonStuff::VertexArrayObject* object)
{
  // Null leaves the present object bound, and rebinding the same one is skipped, so the manager
  // hears of real changes only.
  if (!object || object == m_currentVAO)
    return;
  m_currentVAO = object;
  m_currentVAO->Bind();
  if (m_manager)
    m_manager->VAOChanged(object);
}

void CVyGLApiCommonES::BindPaintingObjects(VyGLPaintingMode mode)
{
  SetVertexArrayObject(mode == eSimple3D ? m_paintingVAO.get() : m_simplePaintVAO.get());
}

void CVyGLApiCommonES::UnbindPaintingObjects(VyGLPaintingMode) { SetVertexArrayObject(m_defaultVAO.get()); }

void CVyGLApiCommonES::BeginPainting(const CVyViewDrawInfo* info)
{
  m_stateCache.ClearEnumStates();
  SetVertexArrayObject(m_paintingVAO.get());
  CVyGLImplCommon::BeginPainting(info);
  SetRightShader(info);
}

// Modes 3 and 5 give the flat program and 4 and 6 the Gouraud one when lit; unlit, all four give
// the simple 3D program. Other modes, and null info read as mode 0, give the 2D program whatever
// the lighting. EnableLighting and DisableLighting repeat this table, so the three must change
// together.
void CVyGLApiCommonES::SetRightShader(const CVyViewDrawInfo* info)
{
  if (!m_manager)
    return;
  const int mode = info ? info->m_renderMode : 0;
  const bool lit = m_traits.m_lightingOn;
  if (mode == 3 || mode == 5)
    lit ? m_manager->StartFlatModeProgram(this) : m_manager->Start3DSimpleProgram(this);
  else if (mode == 4 || mode == 6)
    lit ? m_manager->StartGouraudModeProgram(this) : m_manager->Start3DSimpleProgram(this);
  else
    m_manager->Start2DOptimizedProgram(this);
  // Makes this the program that a later return to the default goes back to, such as DropToDefault
  // in the aggregators' Flush.
  m_manager->SetCurrentShaderAsDefault();
}

void CVyGLApiCommonES::EndPainting()
{
  if (m_context && m_manager)
    m_manager->StopShaders();
  CVyGLImplCommon::EndPainting();
  Disable(GL_DEPTH_TEST);
  Disable(GL_BLEND);
  m_stateCache.Apply();
  if (m_currentVAO) {
    // Done before the switch below: after it m_currentVAO is the default object, and these calls
    // would miss the one used in this paint.
    m_currentVAO->ClearBufferContainers();
    m_currentVAO->FlushArrayState();
  }
  SetVertexArrayObject(m_defaultVAO.get());
}

void CVyGLApiCommonES::BeginSimplePaint(VyGLPaintingMode mode)
{
  // A nested call just saves the running program. Null is pushed when there is no manager, so the
  // stack still has one entry per nested Begin for EndSimplePaint to pop.
  if (m_inSimplePaint) {
    m_programStack.push_back(m_manager ? m_manager->GetCurrentProgram() : nullptr);
  } else {
    m_stateCache.ClearEnumStates();
    // The saved program also tells EndSimplePaint that a paint was under way: non-null means go
    // back to it, null means shut down.
    if (m_paintingActive && m_manager)
      m_simplePaintProgram = m_manager->GetCurrentProgram();
    m_paintingActive = true;
    m_inSimplePaint = true;
    SetVertexArrayObject(m_simplePaintVAO.get());
    DisableArraysAndClearStates();
    EnableArray(VY_VERTEX_ARRAY);
    CVyGLImplCommon::BeginSimplePaint(mode);
    ChangePolygonOffset(true);
  }
  if (!m_manager)
    return;
  switch (mode) {
  case ePhong:
    m_manager->StartPhongShaderProgram(this);
    SetDefaultLightParams();
    Enable(GL_DEPTH_TEST);
    SetColorMaterial(true);
    break;
  case eSimple3D:
    m_manager->Start3DSimpleProgram(this);
    break;
  case eBufferCopy:
    m_manager->StartBufferCopyProgram(this);
    break;
  }
}

void CVyGLApiCommonES::EndSimplePaint(VyGLPaintingMode mode)
{
  // Entries belong to nested calls and are undone last in, first out. For Begin, Begin, End, End
  // the first End restores the outer program and returns with m_inSimplePaint still true; the
  // second finds the stack empty and ends the simple paint.
  if (!m_programStack.empty()) {
    if (m_manager)
      m_manager->StartProgram(this, m_programStack.back());
    m_stateCache.Apply();
    if (m_currentVAO)
      m_currentVAO->FlushArrayState();
    m_programStack.pop_back();
    return;
  }
  CVyGLImplCommon::EndSimplePaint(mode);
  if (m_simplePaintProgram) {
    // Flushed before the object is swapped, since it has to act on the one used for the simple
    // paint.
    if (m_currentVAO)
      m_currentVAO->FlushArrayState();
    if (m_manager)
      m_manager->StartProgram(this, m_simplePaintProgram);
    SetVertexArrayObject(m_paintingVAO.get());
    ChangePolygonOffset(false);
    Enable(GL_DEPTH_TEST);
    // Weights the source by the constant alpha that SetColorsToDevice sets with glBlendColor: at
    // 0.25 the result is a quarter source and three quarters target. The target's alpha is
    // replaced by the source's. The factors are set outright, not saved at Begin.
    VY_GL(glBlendFuncSeparate(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, GL_ONE, GL_ZERO));
    m_simplePaintProgram = nullptr;
  } else {
    if (m_manager)
      m_manager->StopShaders();
    m_paintingActive = false;
    if (m_currentVAO)
      m_currentVAO->FlushArrayState();
    SetVertexArrayObject(m_defaultVAO.get());
    if (mode == ePhong)
      Disable(GL_DEPTH_TEST);
  }
  m_stateCache.Apply();
  m_inSimplePaint = false;
}

void CVyGLApiCommonES::ResetTraits()
{
  m_traits.m_lineStippleFactor = 1;
  m_traits.m_lineStipplePattern = 0x00FF;
  static const uint8_t kZeroMask[CVyGLTraits::kPolygonStippleBytes] = {};
  m_traits.setPolygonStippleMask(kZeroMask);
  DisablePolygonStipple();
  DisableLineStipple();
  m_traits.m_imageFlag = false;
  SetLineWidth(1.0f);
  SetPointSize(1.0f);
  DisableLighting();
  m_traits.m_lightingOn = false;
}

void CVyGLApiCommonES::HandToProgram()
{
  // With no current program nothing is sent, and the value waits in the members.
  if (CVyGLShaderProgramCommon* program = m_manager ? m_manager->GetCurrentProgram() : nullptr)
    program->SetParams(this);
}

void CVyGLApiCommonES::SetLineWidth(float width)
{
  VY_GL(glLineWidth(width));
  m_traits.m_lineWidth = width;
  HandToProgram();
}

void CVyGLApiCommonES::SetPointSize(float size)
{
  // No GL call here: in OpenGL ES 2 and later a shader writes the point size, so the program has
  // to be told.
  m_traits.m_pointSize = size;
  HandToProgram();
}

void CVyGLApiCommonES::SetFlatShadeMode()
{
  CVyGL::SetFlatShadeMode();
  HandToProgram();
}

void CVyGLApiCommonES::SetSmoothShadeMode()
{
  CVyGL::SetSmoothShadeMode();
  HandToProgram();
}

void CVyGLApiCommonES::EnableLighting()
{
  if (!m_traits.m_lightingOn) {
    // Set before a program is started, because the start calls receive this object and can read
    // the flag.
    m_traits.m_lightingOn = true;
    // Outside a paint there is no draw info: just the flag changes, and SetRightShader reads it at
    // the next BeginPainting.
    if (m_drawInfo && m_manager) {
      const int mode = m_drawInfo->m_renderMode;
      if (mode == 3 || mode == 5)
        m_manager->StartFlatModeProgram(this);
      else if (mode == 4 || mode == 6)
        m_manager->StartGouraudModeProgram(this);
      else
        m_manager->Start2DOptimizedProgram(this);
      m_manager->SetCurrentShaderAsDefault();
    }
  }
  HandToProgram();
}

void CVyGLApiCommonES::DisableLighting()
{
  if (m_traits.m_lightingOn) {
    m_traits.m_lightingOn = false;
    if (m_drawInfo && m_manager) {
      const int mode = m_drawInfo->m_renderMode;
      if (mode >= 3 && mode <= 6)
        m_manager->Start3DSimpleProgram(this);
      else
        m_manager->Start2DOptimizedProgram(this);
      m_manager->SetCurrentShaderAsDefault();
    }
  }
  HandToProgram();
}

void CVyGLApiCommonES::SetLight(int index, const float* position, const float* diffuse, const float* ambient,
                                const float* specular, const float*, float)
{
  // A light is taken once per index: a later call with the same index keeps the stored one until
  // DisableLight removes it. The direction is turned by the model view matrix held now, so that
  // matrix must be in place first.
  if (m_lights.count(index) == 0 && position) {
    const Mat4& m = m_modelView;
    double d[3];
    // Column-major: column c, row r is m[c * 4 + r]. The translation column is weighted by
    // position[3], so 0 there gives a pure direction. Under identity (0, 0, 2, 0) has length 2 and
    // is stored as (0, 0, 1).
    for (int r = 0; r < 3; ++r)
      d[r] = m[0 * 4 + r] * position[0] + m[1 * 4 + r] * position[1] + m[2 * 4 + r] * position[2] +
             m[3 * 4 + r] * position[3];
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    DirectionLight light;
    for (int i = 0; i < 3; ++i)
      light.direction[i] = static_cast<float>(length > 1e-10 ? d[i] / length : d[i]);
    light.direction[3] = 1.0f;
    // A null colour leaves the value that DirectionLight was made with.
    auto copy4 = [](float* to, const float* from) {
      if (from)
        std::memcpy(to, from, 4 * sizeof(float));
    };
    copy4(light.ambient, ambient);
    copy4(light.diffuse, diffuse);
    copy4(light.specular, specular);
    light.index = index;
    m_lights.emplace(index, light);
  }
  HandToProgram();
}

void CVyGLApiCommonES::DisableLight(int index)
{
  m_lights.erase(index);
  HandToProgram();
}

void CVyGLApiCommonES::OnMaterialTraitsUpdated() { HandToProgram(); }

void CVyGLApiCommonES::EnableLineStipple(int factor, uint16_t pattern)
{
  // Stipple is just recorded in the traits: this neither calls GL nor updates the program.
  m_traits.m_lineStippleOn = true;
  m_traits.m_lineStippleFactor = factor;
  m_traits.m_lineStipplePattern = pattern;
}

void CVyGLApiCommonES::DisableLineStipple() { m_traits.m_lineStippleOn = false; }

void CVyGLApiCommonES::EnablePolygonStipple(const uint8_t* mask)
{
  m_traits.m_polygonStippleOn = true;
  m_traits.setPolygonStippleMask(mask);
}

void CVyGLApiCommonES::DisablePolygonStipple() { m_traits.m_polygonStippleOn = false; }

void CVyGLApiCommonES::SetClipPlane(size_t index, const double* equation)
{
  if (index >= 6 || !equation)
    return;
  for (int i = 0; i < 4; ++i)
    m_clipPlanes[index][i] = static_cast<float>(equation[i]);
}

void CVyGLApiCommonES::DisableClipPlane(size_t index)
{
  // A zero equation yields 0 for every point, so none falls on the negative side: that is how a
  // plane is off. The limit of 6 matches the loops in CVyGL's BeginPainting and EndPainting.
  if (index < 6)
    std::fill(std::begin(m_clipPlanes[index]), std::end(m_clipPlanes[index]), 0.0f);
}

void CVyGLApiCommonES::SetColorsToDevice(uint32_t color, uint32_t colorWithAlpha)
{
  m_colorWithAlpha = colorWithAlpha;
  // Alpha travels as the blend constant, while the vertex colour is forced opaque below. An alpha
  // byte of 0x80 gives 128 / 255, about 0.5.
  const float a = static_cast<float>(colorWithAlpha >> 24) / 255.0f;
  VY_GL(glBlendColor(a, a, a, a));
  m_deviceColor = color | 0xFF000000u;
  // The colour is held in a member because DisableArrays sends it again when it drops a colour
  // array.
  EnableValueAsArray(VY_COLOR_ARRAY, GL_UNSIGNED_BYTE, &m_deviceColor);
}

void CVyGLApiCommonES::SaveCurrentProjMatrix(const double* matrix)
{
  // A bound renderer would flush its aggregators here; none is bound at this level.
  m_projection = toFloats(matrix);
  // Raised here and in PopProjectionMatrix, where m_projection is replaced, so a reader that
  // remembers the number can tell that the matrix changed.
  ++m_projectionSerial;
}

void CVyGLApiCommonES::SetProjectionMatrix(const double* matrix)
{
  CVyGLShaderProgramCommon* program = m_manager ? m_manager->GetCurrentProgram() : nullptr;
  // Without a running program the matrix isn't even stored, so the program must be started first.
  if (!program)
    return;
  SaveCurrentProjMatrix(matrix);
  program->SetMatrix(CVyGLShaderProgramCommon::Projection, m_projection.data());
}

void CVyGLApiCommonES::PushProjectionMatrix() { m_projectionStack.push_back(m_projection); }

void CVyGLApiCommonES::PopProjectionMatrix()
{
  if (m_projectionStack.empty())
    return;
  m_projection = m_projectionStack.back();
  m_projectionStack.pop_back();
  ++m_projectionSerial;
  if (CVyGLShaderProgramCommon* program = m_manager ? m_manager->GetCurrentProgram() : nullptr)
    program->SetMatrix(CVyGLShaderProgramCommon::Projection, m_projection.data());
}

void CVyGLApiCommonES::SaveCurrentModelMatrix(const double* matrix) { m_modelView = toFloats(matrix); }

void CVyGLApiCommonES::SetModelViewMatrix(const double* matrix)
{
  if (!m_manager || !m_manager->GetCurrentProgram())
    return;
  // Without hardware transformations the renderer places the points itself.
  if (m_drawInfo && !m_drawInfo->m_hardware)
    return;
  m_modelView = toFloats(matrix);
  // Null has become identity above, so this flag is what still tells a reset from an identity
  // matrix passed in.
  m_modelViewReset = matrix == nullptr;
  m_manager->SetModelMatrix(m_modelView);
}

void CVyGLApiCommonES::PushModelViewMatrix() { m_modelViewStack.push_back(m_modelView); }

void CVyGLApiCommonES::PopModelViewMatrix()
{
  if (m_modelViewStack.empty())
    return;
  m_modelView = m_modelViewStack.back();
  m_modelViewStack.pop_back();
  if (m_manager)
    m_manager->SetModelMatrix(m_modelView);
}

void CVyGLApiCommonES::EnableArray(VY_ARRAY_TYPE array)
{
  if (m_currentVAO)
    m_currentVAO->EnableArray(array);
}

void CVyGLApiCommonES::DisableArray(VY_ARRAY_TYPE array)
{
  if (m_currentVAO)
    m_currentVAO->DisableArray(array);
}

bool CVyGLApiCommonES::IsArrayEnabled(VY_ARRAY_TYPE array) const
{
  return m_currentVAO && m_currentVAO->IsArrayEnabled(array);
}

void CVyGLApiCommonES::EnableValueAsArray(VY_ARRAY_TYPE array, GLenum, const void* value)
{
  // With the array off, GL uses the attribute's constant value for each vertex, which is what is
  // set below. Null just switches the array off. The type argument is unused: each array handled
  // here has a fixed format.
  DisableArray(array);
  if (!value)
    return;
  switch (array) {
  case VY_NORMAL_ARRAY:
    VY_GL(glVertexAttrib3fv(VY_NORMAL_ARRAY, static_cast<const float*>(value)));
    break;
  case VY_COLOR_ARRAY: {
    const auto* bytes = static_cast<const uint8_t*>(value);
    // 0 to 255 becomes 0 to 1, the same scaling that the normalised bytes of SetColorArray get.
    const float rgba[4] = {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
    VY_GL(glVertexAttrib4fv(VY_COLOR_ARRAY, rgba));
    break;
  }
  case VY_ORDER_VALUE_ARRAY:
    VY_GL(glVertexAttrib1fv(VY_ORDER_VALUE_ARRAY, static_cast<const float*>(value)));
    break;
  case VY_TEXCOORD_ARRAY:
    VY_GL(glVertexAttrib2fv(VY_TEXCOORD_ARRAY, static_cast<const float*>(value)));
    break;
  default:
    break;
  }
}

// Each upload goes to the next buffer of the current object's ring. The index buffer is bound
// through the object, since GL keeps the element array binding as part of it. GL_ARRAY_BUFFER
// isn't part of it, so the vertex buffer is bound by itself, stays bound while the attribute is
// set, and is unbound after that.
void CVyGLApiCommonES::SetVBOAndWriteData(const AttribData& f, const void* data, size_t bytes, GLenum usage)
{
  if (!m_currentVAO)
    return;
  try {
    if (f.index == VY_INDEX_ARRAY) {
      VyGLCommonStuff::VertexBufferObject& buffer = m_currentVAO->GetNextIndexBuffer();
      const BufferInfo info{buffer.Name(), static_cast<uint32_t>(bytes)};
      m_currentVAO->BindIndexBuffer(info);
      buffer.BufferData(data, bytes, usage);
      m_currentVAO->SetIndexAttrib(info, f);
    } else {
      VyGLCommonStuff::VertexBufferObject& buffer = m_currentVAO->GetNextArrayBuffer();
      buffer.Bind();
      buffer.BufferData(data, bytes, usage);
      m_currentVAO->SetVertexAttrib(BufferInfo{buffer.Name(), static_cast<uint32_t>(bytes)}, f);
      buffer.UnBind();
    }
  } catch (const OdError&) {
    // An object without rings (the default one) streams nothing.
  }
}

size_t CVyGLApiCommonES::BytesOfType(GLenum type)
{
  switch (type) {
  case GL_SHORT:
  case GL_UNSIGNED_SHORT:
  case 0x1407: // GL_2_BYTES
    return 2;
  case 0x1408: // GL_3_BYTES
    return 3;
  case GL_INT:
  case GL_UNSIGNED_INT:
  case GL_FLOAT:
  case 0x1409: // GL_4_BYTES
  case 0x8D9F: // GL_INT_2_10_10_10_REV
    return 4;
  case 0x140A: // GL_DOUBLE
    return 8;
  // GL_BYTE and GL_UNSIGNED_BYTE end here, and a type not listed counts as one byte too.
  default:
    return 1;
  }
}

void CVyGLApiCommonES::SetVBOAndAttribPointer(const AttribData& f, GLuint name, size_t count)
{
  if (!m_currentVAO)
    return;
  // For example, 100 vertices of 3 floats make 100 * 3 * 4 = 1200 bytes. A negative component
  // count becomes 0 before the cast, which would otherwise make it huge.
  const auto bytes =
    static_cast<uint32_t>(count * static_cast<size_t>(std::max(f.size, 0)) * BytesOfType(f.type));
  if (f.index == VY_INDEX_ARRAY) {
    const BufferInfo info{name, bytes};
    m_currentVAO->BindIndexBuffer(info);
    m_currentVAO->SetIndexAttrib(info, f);
    return;
  }
  if (f.index < 0 || f.index >= VyGLCommonStuff::VertexArrayObject::kArrayCount)
    return;
  // An attribute already fed by this name and size is left alone. Name 0 doesn't match: it goes on
  // to clear the GL_ARRAY_BUFFER binding and leaves the attribute as it was.
  const BufferInfo& active = m_currentVAO->ActiveVBOs()[f.index];
  if (name != 0 && active.name == name && active.size == bytes)
    return;
  VY_GL(glBindBuffer(GL_ARRAY_BUFFER, name));
  if (name != 0)
    m_currentVAO->SetVertexAttrib(BufferInfo{name, bytes}, f);
}

void CVyGLApiCommonES::SetVBOCall(const VBOInfoWeak& info, VY_BUFFER_POSITION position, int32_t size,
                                  GLenum type, bool normalized)
{
  // The position doubles as the array index, so the VY_BUFFER_ values must agree with those of the
  // matching arrays.
  const AttribData f = format(position, size, type, normalized, static_cast<int32_t>(info.strides[position]),
                              info.offsets[position]);
  SetVBOAndAttribPointer(f, info.names[position],
                         position == VY_BUFFER_INDEX ? info.indexCount : info.vertexCount);
}

void CVyGLApiCommonES::SetVertexArray(const OdGePoint3d* points, size_t count)
{
  m_arrays.SetVertexArray(points, count);
  if (!points || count == 0)
    return;
  // The double coordinates are narrowed to floats in a tight x, y, z run, 12 bytes a point, to
  // match the format given below.
  std::vector<float> floats;
  floats.reserve(count * 3);
  for (size_t i = 0; i < count; ++i)
    floats.insert(floats.end(), {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                                 static_cast<float>(points[i].z)});
  SetVBOAndWriteData(format(VY_VERTEX_ARRAY, 3, GL_FLOAT), floats.data(), floats.size() * sizeof(float),
                     GL_STREAM_DRAW);
}

void CVyGLApiCommonES::SetNormalArray(const OdGeVector3d* normals, size_t count, bool oneValue)
{
  m_arrays.SetNormalArray(normals, count, oneValue);
  if (!normals)
    return;
  // One normal needs no buffer: it becomes the constant attribute, and just the first vector is
  // read, whatever the count.
  if (oneValue) {
    const float n[3] = {static_cast<float>(normals->x), static_cast<float>(normals->y),
                        static_cast<float>(normals->z)};
    EnableValueAsArray(VY_NORMAL_ARRAY, GL_FLOAT, n);
    return;
  }
  std::vector<float> floats;
  floats.reserve(count * 3);
  for (size_t i = 0; i < count; ++i)
    floats.insert(floats.end(), {static_cast<float>(normals[i].x), static_cast<float>(normals[i].y),
                                 static_cast<float>(normals[i].z)});
  SetVBOAndWriteData(format(VY_NORMAL_ARRAY, 3, GL_FLOAT), floats.data(), floats.size() * sizeof(float),
                     GL_STREAM_DRAW);
  EnableArray(VY_NORMAL_ARRAY);
}

void CVyGLApiCommonES::SetColorArray(const uint32_t* colors, size_t count)
{
  m_arrays.SetColorArray(colors, count);
  // Four bytes a colour, normalised so that 255 reaches the shader as 1.0.
  SetVBOAndWriteData(format(VY_COLOR_ARRAY, 4, GL_UNSIGNED_BYTE, true), colors, count * 4, GL_STREAM_DRAW);
  EnableArray(VY_COLOR_ARRAY);
}

void CVyGLApiCommonES::SetDrawOrderArray(const float* values, size_t count)
{
  m_arrays.SetDrawOrderArray(values, count);
  SetVBOAndWriteData(format(VY_ORDER_VALUE_ARRAY, 1, GL_FLOAT), values, count * 4, GL_STREAM_DRAW);
  EnableArray(VY_ORDER_VALUE_ARRAY);
}

void CVyGLApiCommonES::SetTextureCoordArray(const float* coordinates, size_t count)
{
  SetVBOAndWriteData(format(VY_TEXCOORD_ARRAY, 2, GL_FLOAT), coordinates, count * 8, GL_STREAM_DRAW);
  EnableArray(VY_TEXCOORD_ARRAY);
}

void CVyGLApiCommonES::SetIndexArray(const uint32_t* indices, size_t count, int offset)
{
  m_arrays.SetIndexArray(indices, count, offset);
  // m_arrays got the unshifted indices and the offset, so RestoreArraysState shifts once and not
  // twice. Indices 0, 1, 2 with offset 100 upload as 100, 101, 102; an offset of 0 or less uploads
  // them unchanged.
  if (offset > 0 && indices) {
    std::vector<uint32_t> shifted(indices, indices + count);
    for (uint32_t& v : shifted)
      v += static_cast<uint32_t>(offset);
    SetVBOAndWriteData(format(VY_INDEX_ARRAY, 1, GL_UNSIGNED_INT), shifted.data(), count * 4, GL_STREAM_DRAW);
    return;
  }
  SetVBOAndWriteData(format(VY_INDEX_ARRAY, 1, GL_UNSIGNED_INT), indices, count * 4, GL_STREAM_DRAW);
}

void CVyGLApiCommonES::SetAdditionalVertexData(const AttribData& f, const void* data, size_t count)
{
  if (!m_currentVAO || !data)
    return;
  VyGLCommonStuff::VertexBufferObject buffer(this, GL_ARRAY_BUFFER);
  buffer.Bind();
  // A single float takes 4 bytes an element and any other format is counted as 8, so data must
  // hold count times that.
  const size_t bytes = count * (f.type == GL_FLOAT && f.size == 1 ? 4 : 8);
  buffer.BufferData(data, bytes, GL_STREAM_DRAW);
  // The draw comes after this function returns, so the buffer is moved into the object, which
  // holds it until DisableArrays clears the temporary data.
  m_currentVAO->AddTempVertexData(std::move(buffer), f);
}

void CVyGLApiCommonES::SetVBOInfo(const VBOInfoWeak& info, double orderValue, bool indicesFromClient)
{
  m_arrays.SetVBOInfo(info, orderValue, indicesFromClient);
  SetVBOCall(info, VY_BUFFER_VERTEX, 3, GL_FLOAT, false);
  if (info.names[VY_BUFFER_NORMAL] != 0) {
    // The creator decides the normal format, so the normal buffer must have been filled in that
    // format; without a creator it is read as three floats.
    AttribData normal;
    if (m_context && m_context->GetVaoCreator())
      normal = m_context->GetVaoCreator()->GetNormalVBOType();
    else
      normal = format(VY_NORMAL_ARRAY, 3, GL_FLOAT);
    SetVBOCall(info, VY_BUFFER_NORMAL, normal.size, normal.type, normal.normalized);
    EnableArray(VY_NORMAL_ARRAY);
  }
  if (info.names[VY_BUFFER_COLOR] != 0) {
    SetVBOCall(info, VY_BUFFER_COLOR, 4, GL_UNSIGNED_BYTE, true);
    EnableArray(VY_COLOR_ARRAY);
  }
  // Draw order is corrected only through a bound renderer, which this level has not.
  if (info.names[VY_BUFFER_TEXCOORD] != 0) {
    SetVBOCall(info, VY_BUFFER_TEXCOORD, 2, GL_FLOAT, false);
    EnableArray(VY_TEXCOORD_ARRAY);
  }
  // Name 0 clears the GL_ARRAY_BUFFER binding that the calls above can leave behind.
  SetVBOAndAttribPointer(format(VY_VERTEX_ARRAY, 3, GL_FLOAT), 0, 0);
  // When the indices come from the client the index buffer is detached, so SetIndexArray has to
  // follow this call, as in RestoreArraysState.
  if (!indicesFromClient && info.names[VY_BUFFER_INDEX] != 0)
    SetVBOCall(info, VY_BUFFER_INDEX, 1, info.indexType, false);
  else
    SetVBOAndAttribPointer(format(VY_INDEX_ARRAY, 1, GL_UNSIGNED_INT), 0, 0);
}

// Forgets the recorded arrays, clears both buffer bindings and puts a constant normal and colour
// in place of their arrays, so the next draw can't read a former batch's values. The vertex array
// isn't switched off.
void CVyGLApiCommonES::DisableArrays()
{
  m_arrays.Clear();
  SetVBOAndAttribPointer(format(VY_VERTEX_ARRAY, 3, GL_FLOAT), 0, 0);
  SetVBOAndAttribPointer(format(VY_INDEX_ARRAY, 1, GL_UNSIGNED_INT), 0, 0);
  EnableValueAsArray(VY_NORMAL_ARRAY, GL_FLOAT, m_defaultNormal);
  EnableValueAsArray(VY_COLOR_ARRAY, GL_UNSIGNED_BYTE, &m_deviceColor);
  DisableArray(VY_ORDER_VALUE_ARRAY);
  if (m_currentVAO)
    m_currentVAO->ClearTempVertexData();
}

void CVyGLApiCommonES::DisableArraysAndClearStates()
{
  if (m_currentVAO)
    m_currentVAO->ClearArrayStates();
}

void CVyGLApiCommonES::RestoreArraysState(const ArraysInfoState& state)
{
  if (state.vertexCount == 0) {
    m_arrays.Clear();
    return;
  }
  // A non-zero first name means the geometry lies in buffers. With client indices the code goes on
  // to SetIndexArray, which must come after SetVBOInfo has detached the index buffer.
  if (state.description.names[0] != 0) {
    SetVBOInfo(state.description, state.drawOrderValue, state.indicesFromClient);
    if (!state.indicesFromClient)
      return;
  } else {
    SetVertexArray(state.vertices, state.vertexCount);
    if (state.normals)
      SetNormalArray(state.normals, state.vertexCount, state.oneNormal);
    if (state.colors)
      SetColorArray(state.colors, state.vertexCount);
    if (state.orderValues)
      SetDrawOrderArray(state.orderValues, state.vertexCount);
  }
  if (state.indices)
    SetIndexArray(state.indices, state.indexCount, state.indexOffset);
}

CVyGLShaderProgramCommon* CVyGLApiCommonES::GetCorrectShaderPriorToDraw(GLenum)
{
  return m_manager ? m_manager->ProgramForDraw(m_manager->GetCurrentProgram(), this) : nullptr;
}

void CVyGLApiCommonES::DrawArray(GLenum mode, size_t count, size_t first)
{
  // Lives until the function returns, so it spans BeforeDraw, the draw and AfterDraw. If it isn't
  // ok the draw is dropped along with both hooks.
  VyGLCommonStuff::CVyShaderChanger changer(this, GetCorrectShaderPriorToDraw(mode), mode);
  if (!changer.ok())
    return;
  BeforeDraw(mode);
  // Applied after BeforeDraw, so that any state it changes is included, and before the GL call
  // that depends on it.
  m_stateCache.Apply();
  if (m_currentVAO)
    m_currentVAO->FlushArrayState();
  VY_GL(glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count)));
  AfterDraw(mode);
}
