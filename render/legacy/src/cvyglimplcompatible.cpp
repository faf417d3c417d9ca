/*
 * Drives OpenGL's fixed pipeline: matrices, client arrays, lights, materials, stipples,
 * highlighting and the draw calls. BeginPainting saves the OpenGL state and sets a known one, and
 * EndPainting puts the saved state back. In between, many setters also note what they send in
 * m_traits, m_arrays or m_enabledArrays, and later calls read those notes to skip repeated calls
 * or restore a value. DrawElements and DrawArray issue the draws and bring back the shader program
 * that was current before.
 */
#include "cvyglimplcompatible.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanagerimpl.h"
#include "cvyviewdrawinfo.h"
#include "qtpatch/vyglcheck.h"
#include "vyglcommonstuff.h"
#include "vyglcompatconstants.h"
#include "vyglcall.h"

namespace
{
// Bit of the draw flags while highlighted data is drawn.
constexpr int kDrawHighlighted = 4;
// The points of the unit circles that draw-order corrections move on the processor.
constexpr uint32_t kCachedCirclePoints = 496;
} // namespace

CVyGLImplCommonCompatible::CVyGLImplCommonCompatible(CVyGLPlatformContextCommon* context)
  : CVyGLImplCommon(context)
{
  // A context without the fixed pipeline would crash at the first call through these tables.
  if (!m_gl14.initializeOpenGLFunctions() || !m_gl20.initializeOpenGLFunctions())
    throw opengl_error("the OpenGL context offers no compatibility-profile functions");
  m_manager = std::make_shared<gllegacy::CVyGLShaderManagerImpl>(this);
  m_manager->Initialize();
}

CVyGLImplCommonCompatible::~CVyGLImplCommonCompatible() = default;

CVyGLShaderManager* CVyGLImplCommonCompatible::GetShaderManager() { return m_manager.get(); }

void CVyGLImplCommonCompatible::BeginPainting(const CVyViewDrawInfo* info)
{
  // Both attribute stacks are pushed before anything is changed and popped last in EndPainting.
  // They do not hold the matrices, so the two matrix stacks are pushed separately below.
  VY_GL(m_gl14.glPushAttrib(GL_ALL_ATTRIB_BITS));
  VY_GL(m_gl14.glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS));
  CVyGLImplCommon::BeginPainting(info);
  m_activeClipPlanes.clear();
  PushProjectionMatrix();
  PushModelViewMatrix();
  CVyGL::Disable(GL_VERTEX_PROGRAM_POINT_SIZE);
  CVyGL::Disable(GL_COLOR_LOGIC_OP);
  // glColorMaterial further down picks which material values follow the colour. Tracking is off by
  // then, since otherwise that call would at once copy the current colour into the material.
  SetColorMaterial(false);
  for (GLenum cap : {GLenum(GL_DITHER), GLenum(GL_FOG), GLenum(GL_INDEX_LOGIC_OP), GLenum(GL_LINE_SMOOTH),
                     GLenum(GL_LINE_STIPPLE), GLenum(GL_NORMALIZE), GLenum(GL_POINT_SMOOTH),
                     GLenum(GL_POLYGON_OFFSET_LINE), GLenum(GL_POLYGON_OFFSET_POINT),
                     GLenum(GL_POLYGON_SMOOTH), GLenum(GL_POLYGON_STIPPLE), GLenum(GL_SCISSOR_TEST),
                     GLenum(GL_STENCIL_TEST), GLenum(GL_TEXTURE_2D), GLenum(GL_MULTISAMPLE)})
    CVyGL::Disable(cap);
  VY_GL(m_gl14.glLogicOp(GL_COPY));
  VY_GL(m_gl14.glPolygonMode(GL_FRONT, GL_FILL));
  VY_GL(m_gl14.glPolygonMode(GL_BACK, GL_FILL));
  VY_GL(m_gl14.glColor4ub(0, 0, 0, 0));
  VY_GL(m_gl14.glDisableClientState(GL_EDGE_FLAG_ARRAY));
  VY_GL(m_gl14.glDisableClientState(GL_INDEX_ARRAY));
  m_maxLights = 6;
  VY_GL(m_gl14.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE));
  CVyGL::Enable(GL_POINT_SPRITE);
}

void CVyGLImplCommonCompatible::EndPainting()
{
  CVyGLImplCommon::EndPainting();
  // glPopClientAttrib is about to change the client arrays behind the record, so the record is
  // emptied; the next EnableArray then calls OpenGL again.
  m_enabledArrays.clear();
  PopModelViewMatrix();
  PopProjectionMatrix();
  // The current shader program is not part of the attribute stacks, so it has to be stopped
  // separately.
  if (m_manager)
    m_manager->StopShaders();
  VY_GL(m_gl14.glPopClientAttrib());
  VY_GL(m_gl14.glPopAttrib());
}

void CVyGLImplCommonCompatible::BeginSimplePaint(VyGLPaintingMode mode)
{
  // Paints can be nested, and only the outermost one changes state. Two begins and two ends take
  // the depth through 1, 2, 1, 0, with one push and one pop; the mode of the inner begin is not
  // used.
  if (m_simplePaintDepth == 0) {
    m_simplePaint = true;
    VY_GL(m_gl14.glPushAttrib(GL_ALL_ATTRIB_BITS));
    CVyGLImplCommon::BeginSimplePaint(mode);
    for (GLenum cap :
         {GLenum(GL_VERTEX_PROGRAM_POINT_SIZE), GLenum(GL_POLYGON_STIPPLE), GLenum(GL_LINE_STIPPLE),
          GLenum(GL_CULL_FACE), GLenum(GL_LIGHTING), GLenum(GL_TEXTURE_1D)})
      CVyGL::Disable(cap);
    // glPushAttrib saves no client arrays, so they are put into a known state here: all off, then
    // only the vertex array on.
    DisableArraysAndClearStates();
    EnableArray(VY_VERTEX_ARRAY);
    VY_GL(m_gl14.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE));
    CVyGL::Enable(GL_POINT_SPRITE);
  }
  ++m_simplePaintDepth;
}

void CVyGLImplCommonCompatible::EndSimplePaint(VyGLPaintingMode mode)
{
  if (m_simplePaintDepth == 0)
    return; // an end without its begin pops nothing
  if (--m_simplePaintDepth == 0) {
    CVyGLImplCommon::EndSimplePaint(mode);
    VY_GL(m_gl14.glPopAttrib());
    m_simplePaint = false;
  }
}

void CVyGLImplCommonCompatible::ResetTraits()
{
  m_traits.m_lineStippleFactor = 0;
  m_traits.m_lineStipplePattern = 0;
  const uint8_t zeros[CVyGLTraits::kPolygonStippleBytes] = {};
  m_traits.setPolygonStippleMask(zeros);
  // OpenGL raises a factor of 0 to 1, so this is a solid line. The record holds factor 0 and
  // pattern 0 instead, so a later EnableLineStipple(1, 0xFFFF) differs from it and is sent.
  VY_GL(m_gl14.glLineStipple(0, 0xFFFF));
  m_traits.m_polygonStippleOn = false;
  m_traits.m_lineStippleOn = false;
  CVyGL::Disable(GL_POLYGON_STIPPLE);
  CVyGL::Disable(GL_LINE_STIPPLE);
  SetLineWidth(1.0f);
  SetPointSize(1.0f);
  DisableLighting();
}

// ---------------------------------------------------------------- matrices

void CVyGLImplCommonCompatible::SetProjectionMatrix(const double* m)
{
  // A null matrix stands for the identity: i % 5 == 0 holds for 0, 5, 10 and 15, the diagonal.
  std::array<float, 16> f{};
  for (int i = 0; i < 16; ++i)
    f[i] = m ? static_cast<float>(m[i]) : (i % 5 == 0 ? 1.0f : 0.0f);
  // Exact comparison: a NaN never equals, so it counts as a change.
  bool changed = !m_lastProjection;
  for (int i = 0; !changed && i < 16; ++i)
    changed = !((*m_lastProjection)[i] == f[i]);
  if (changed) {
    ++m_projectionChanges;
    // Primitives still waiting in the renderer belong to the old projection, so they are flushed
    // before the new matrix is loaded.
    if (m_boundRenderer)
      m_boundRenderer->FlushAggregators();
  }
  m_lastProjection = f;
  // Loaded even when unchanged: PopProjectionMatrix alters OpenGL's matrix without touching
  // m_lastProjection, so an equal record does not prove that the matrix is in place.
  VY_GL(m_gl14.glMatrixMode(GL_PROJECTION));
  if (m)
    VY_GL(m_gl14.glLoadMatrixd(m));
  else
    VY_GL(m_gl14.glLoadIdentity());
}

void CVyGLImplCommonCompatible::SetModelViewMatrix(const double* m)
{
  if (m_drawInfo && !m_drawInfo->m_hardware)
    return;
  VY_GL(m_gl14.glMatrixMode(GL_MODELVIEW));
  if (m)
    VY_GL(m_gl14.glLoadMatrixd(m));
  else
    VY_GL(m_gl14.glLoadIdentity());
}

// Push and pop work on the stack chosen by the matrix mode, so these four methods select theirs
// first and leave it selected. OpenGL promises only two levels for the projection stack, so a
// second nested push can overflow.
void CVyGLImplCommonCompatible::PushProjectionMatrix()
{
  VY_GL(m_gl14.glMatrixMode(GL_PROJECTION));
  VY_GL(m_gl14.glPushMatrix());
}

void CVyGLImplCommonCompatible::PopProjectionMatrix()
{
  VY_GL(m_gl14.glMatrixMode(GL_PROJECTION));
  VY_GL(m_gl14.glPopMatrix());
}

void CVyGLImplCommonCompatible::PushModelViewMatrix()
{
  VY_GL(m_gl14.glMatrixMode(GL_MODELVIEW));
  VY_GL(m_gl14.glPushMatrix());
}

void CVyGLImplCommonCompatible::PopModelViewMatrix()
{
  VY_GL(m_gl14.glMatrixMode(GL_MODELVIEW));
  VY_GL(m_gl14.glPopMatrix());
}

// ---------------------------------------------------------------- client arrays

GLenum CVyGLImplCommonCompatible::VYArrayToGLenum(VY_ARRAY_TYPE array)
{
  switch (array) {
  case VY_NORMAL_ARRAY:
    return GL_NORMAL_ARRAY;
  case VY_COLOR_ARRAY:
    return GL_COLOR_ARRAY;
  // Draw-order values travel as fog coordinates, a float per vertex that the fixed pipeline
  // already has; BeginPainting turns the fog itself off.
  case VY_ORDER_VALUE_ARRAY:
    return GL_FOG_COORDINATE_ARRAY;
  case VY_TEXCOORD_ARRAY:
    return GL_TEXTURE_COORD_ARRAY;
  default:
    return GL_VERTEX_ARRAY;
  }
}

// Calls OpenGL only when the record says the array is off. Code that changes one of these client
// arrays directly must therefore also write m_enabledArrays, as DisableArraysAndClearStates does.
void CVyGLImplCommonCompatible::EnableArray(VY_ARRAY_TYPE array)
{
  auto it = m_enabledArrays.find(array);
  if (it == m_enabledArrays.end() || !it->second) {
    VY_GL(m_gl14.glEnableClientState(VYArrayToGLenum(array)));
    ++m_clientStateCalls;
  }
  m_enabledArrays[array] = true;
}

void CVyGLImplCommonCompatible::DisableArray(VY_ARRAY_TYPE array)
{
  bool& on = m_enabledArrays[array];
  if (on) {
    VY_GL(m_gl14.glDisableClientState(VYArrayToGLenum(array)));
    ++m_clientStateCalls;
  }
  on = false;
}

bool CVyGLImplCommonCompatible::IsArrayEnabled(VY_ARRAY_TYPE array) const
{
  auto it = m_enabledArrays.find(array);
  return it != m_enabledArrays.end() && it->second;
}

void CVyGLImplCommonCompatible::DisableArrays()
{
  m_arrays.Clear();
  EnableValueAsArray(VY_NORMAL_ARRAY, GL_FLOAT, m_defaultNormal);
  DisableArray(VY_COLOR_ARRAY);
  DisableArray(VY_ORDER_VALUE_ARRAY);
}

void CVyGLImplCommonCompatible::DisableArraysAndClearStates()
{
  // OpenGL is called whatever the record says, and the record is then set to match. The second
  // loop counts through the enum, so the array kinds must stay consecutive.
  for (GLenum a : {GLenum(GL_VERTEX_ARRAY), GLenum(GL_NORMAL_ARRAY), GLenum(GL_COLOR_ARRAY),
                   GLenum(GL_FOG_COORDINATE_ARRAY), GLenum(GL_TEXTURE_COORD_ARRAY)})
    VY_GL(m_gl14.glDisableClientState(a));
  for (int a = VY_VERTEX_ARRAY; a <= VY_TEXCOORD_ARRAY; ++a)
    m_enabledArrays[static_cast<VY_ARRAY_TYPE>(a)] = false;
}

void CVyGLImplCommonCompatible::EnableValueAsArray(VY_ARRAY_TYPE array, GLenum, const void* value)
{
  // With the array off, OpenGL uses one current value for all vertices, which is what is set here.
  // The type argument is not used: the value is read as floats, three for a normal, one for a draw
  // order, two for a texture coordinate. A null value only switches the array off.
  DisableArray(array);
  if (!value)
    return;
  const auto* v = static_cast<const float*>(value);
  switch (array) {
  case VY_NORMAL_ARRAY:
    VY_GL(m_gl14.glNormal3fv(v));
    break;
  case VY_ORDER_VALUE_ARRAY:
    VY_GL(m_gl14.glFogCoordfv(v));
    break;
  case VY_TEXCOORD_ARRAY:
    VY_GL(m_gl14.glTexCoord2fv(v));
    break;
  default:
    break;
  }
}

// ---------------------------------------------------------------- state

void CVyGLImplCommonCompatible::AlphaFunc(GLenum func, float ref) { VY_GL(m_gl14.glAlphaFunc(func, ref)); }

void CVyGLImplCommonCompatible::SetColorsToDevice(uint32_t color, uint32_t transparency)
{
  // The top byte of the transparency becomes the blend constant: 0x80000000 gives 128 / 255, about
  // 0.5. Colours keep red in the lowest byte, so 0x00FF8040 is sent as red 64, green 128, blue
  // 255.
  const float a = static_cast<float>((transparency >> 24) / 255.0);
  VY_GL(m_gl14.glBlendColor(a, a, a, a));
  VY_GL(m_gl14.glColor4ub(static_cast<GLubyte>(color & 0xFF), static_cast<GLubyte>((color >> 8) & 0xFF),
                    static_cast<GLubyte>((color >> 16) & 0xFF), 255));
}

void CVyGLImplCommonCompatible::SetClipPlane(size_t index, const double* equation)
{
  // OpenGL transforms the plane by the model-view matrix current at this moment, so the right
  // matrix must be loaded before the call.
  VY_GL(m_gl14.glClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + index), equation));
  CVyGL::Enable(static_cast<GLenum>(GL_CLIP_PLANE0 + index));
  m_activeClipPlanes.insert(index);
}

void CVyGLImplCommonCompatible::DisableClipPlane(size_t index)
{
  const double none[4] = {0, 0, 0, 0};
  VY_GL(m_gl14.glClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + index), none));
  CVyGL::Disable(static_cast<GLenum>(GL_CLIP_PLANE0 + index));
  m_activeClipPlanes.erase(index);
}

void CVyGLImplCommonCompatible::SetFlatShadeMode()
{
  VY_GL(m_gl14.glShadeModel(GL_FLAT));
  m_smoothShading = false;
}

void CVyGLImplCommonCompatible::SetSmoothShadeMode()
{
  VY_GL(m_gl14.glShadeModel(GL_SMOOTH));
  m_smoothShading = true;
}

void CVyGLImplCommonCompatible::SetPointSize(float size)
{
  VY_GL(m_gl14.glPointSize(size));
  m_traits.m_pointSize = size;
}

void CVyGLImplCommonCompatible::SetLineWidth(float width)
{
  VY_GL(m_gl14.glLineWidth(width));
  m_traits.m_lineWidth = width;
}

// ---------------------------------------------------------------- lights and materials

void CVyGLImplCommonCompatible::EnableLighting()
{
  CVyGL::Enable(GL_LIGHTING);
  CVyGL::Enable(GL_NORMALIZE);
  m_traits.m_lightingOn = true;
}

void CVyGLImplCommonCompatible::DisableLighting()
{
  CVyGL::Disable(GL_LIGHTING);
  CVyGL::Disable(GL_NORMALIZE);
  m_traits.m_lightingOn = false;
}

void CVyGLImplCommonCompatible::SetLight(int index, const float* position, const float* diffuse,
                                         const float* ambient, const float* specular,
                                         const float* spotDirection, float spotCutoff)
{
  if (index < 0 || index >= 8 || !position || !diffuse || !ambient || !specular)
    return; // OpenGL has eight lights; a light without its colours cannot be set
  if (m_lights.find(index) == m_lights.end()) {
    DirectionLight light;
    // OpenGL gets the position as given; only the recorded direction is brought to length 1. A
    // position of (0, 3, 4) has length 5 and is recorded as (0, 0.6, 0.8); a zero vector stays as
    // it is.
    const double len = std::sqrt(double(position[0]) * position[0] + double(position[1]) * position[1] +
                                 double(position[2]) * position[2]);
    for (int i = 0; i < 3; ++i)
      light.direction[i] = len > 0 ? static_cast<float>(position[i] / len) : position[i];
    light.direction[3] = 1.0f;
    std::memcpy(light.ambient, ambient, sizeof light.ambient);
    std::memcpy(light.diffuse, diffuse, sizeof light.diffuse);
    std::memcpy(light.specular, specular, sizeof light.specular);
    light.index = index;
    m_lights[index] = light;
  }
  const GLenum name = static_cast<GLenum>(GL_LIGHT0 + index);
  CVyGL::Enable(name);
  // The model-view matrix current now is applied to the position. glLightfv reads four floats for
  // it and for each colour, but three for the spot direction.
  VY_GL(m_gl14.glLightfv(name, GL_POSITION, position));
  VY_GL(m_gl14.glLightfv(name, GL_DIFFUSE, diffuse));
  VY_GL(m_gl14.glLightfv(name, GL_AMBIENT, ambient));
  VY_GL(m_gl14.glLightfv(name, GL_SPECULAR, specular));
  if (spotDirection) {
    VY_GL(m_gl14.glLightfv(name, GL_SPOT_DIRECTION, spotDirection));
    VY_GL(m_gl14.glLightf(name, GL_SPOT_CUTOFF, spotCutoff));
  }
}

void CVyGLImplCommonCompatible::DisableLight(int index)
{
  m_lights.erase(index);
  CVyGL::Disable(static_cast<GLenum>(GL_LIGHT0 + index));
}

void CVyGLImplCommonCompatible::SetDefaultLightParams()
{
  CVyGL::SetDefaultLightParams();
  VY_GL(m_gl14.glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1));
  VY_GL(m_gl14.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, m_traits.m_lightModelAmbient));
}

void CVyGLImplCommonCompatible::SetLightAttenuation(int light, GLenum parameter, float value)
{
  // Here the light is the OpenGL name itself, such as GL_LIGHT0, not the index from 0 that
  // SetLight and DisableLight take.
  VY_GL(m_gl14.glLightf(static_cast<GLenum>(light), parameter, value));
}

void CVyGLImplCommonCompatible::OnMaterialTraitsUpdated()
{
  VY_GL(m_gl14.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_traits.m_shininess));
  VY_GL(m_gl14.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m_traits.m_materialAmbient));
  VY_GL(m_gl14.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m_traits.m_materialDiffuse));
  VY_GL(m_gl14.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m_traits.m_materialSpecular));
  VY_GL(m_gl14.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m_traits.m_materialEmission));
}

// ---------------------------------------------------------------- stipples

void CVyGLImplCommonCompatible::EnableLineStipple(int factor, uint16_t pattern)
{
  if (!m_traits.m_lineStippleOn) {
    CVyGL::Enable(GL_LINE_STIPPLE);
    m_traits.m_lineStippleOn = true;
  }
  // The pattern is sent only when it or the factor differs from the record. DisableLineStipple
  // keeps both, so switching the same stipple on again needs no glLineStipple.
  if (factor != m_traits.m_lineStippleFactor || pattern != m_traits.m_lineStipplePattern) {
    VY_GL(m_gl14.glLineStipple(factor, pattern));
    ++m_lineStippleCalls;
    m_traits.m_lineStippleFactor = factor;
    m_traits.m_lineStipplePattern = pattern;
  }
}

void CVyGLImplCommonCompatible::DisableLineStipple()
{
  if (m_traits.m_lineStippleOn) {
    CVyGL::Disable(GL_LINE_STIPPLE);
    m_traits.m_lineStippleOn = false;
  }
}

void CVyGLImplCommonCompatible::EnablePolygonStipple(const uint8_t* mask)
{
  if (!mask)
    return;
  if (!m_traits.m_polygonStippleOn) {
    CVyGL::Enable(GL_POLYGON_STIPPLE);
    m_traits.m_polygonStippleOn = true;
  }
  VY_GL(m_gl14.glPolygonStipple(mask));
  m_traits.setPolygonStippleMask(mask);
}

void CVyGLImplCommonCompatible::DisablePolygonStipple()
{
  if (m_traits.m_polygonStippleOn) {
    CVyGL::Disable(GL_POLYGON_STIPPLE);
    m_traits.m_polygonStippleOn = false;
  }
}

// ---------------------------------------------------------------- highlighting

void CVyGLImplCommonCompatible::startHighlighting(VyDrawPrimitive)
{
  // The colour is saved before the type is checked because stopHighlighting restores it for every
  // type. There is one set of saved members, so a second start before the stop would overwrite
  // them.
  m_savedColor = *GetColor();
  if (m_highlightType != 0)
    return;
  // The negative of the background stands out on it.
  const uint32_t background = m_drawInfo ? static_cast<uint32_t>(m_drawInfo->m_background) : 0u;
  // A background of 0x00FF0000 gives 0xFF00FFFF. Without draw info the background counts as 0 and
  // the highlight is white.
  SetColor((~background & 0x00FFFFFFu) | 0xFF000000u);
  m_savedPolygonStippleOn = m_traits.m_polygonStippleOn;
  m_savedLineStippleOn = m_traits.m_lineStippleOn;
  if (const uint8_t* mask = m_traits.polygonStippleMask())
    std::memcpy(m_savedStippleMask, mask, sizeof m_savedStippleMask);
  EnablePolygonStipple(CVyGLCommonRenderer::GetSelectionPattern());
  // Disabled directly so that m_lightingOn keeps its value, which stopHighlighting reads to decide
  // whether lighting comes back.
  CVyGL::Disable(GL_LIGHTING);
  CVyGL::Disable(GL_BLEND);
  DisableArray(VY_COLOR_ARRAY);
  ChangePolygonOffset(true);
  // These must be read before EnableLineStipple overwrites them in the traits. Factor 3 with
  // 0xAAAA repeats each bit three times: three pixels off, three on.
  m_savedStippleFactor = m_traits.m_lineStippleFactor;
  m_savedStipplePattern = m_traits.m_lineStipplePattern;
  EnableLineStipple(3, 0xAAAA);
  m_savedLineWidth = m_traits.m_lineWidth;
  SetLineWidth(1.0f);
}

void CVyGLImplCommonCompatible::stopHighlighting(VyDrawPrimitive)
{
  SetColor(m_savedColor);
  // m_highlightType must be the same as at the start; otherwise saved values are skipped here, or
  // restored without having been saved.
  if (m_highlightType != 0)
    return;
  if (m_drawInfo && m_drawInfo->m_transparency)
    CVyGL::Enable(GL_BLEND);
  SetLineWidth(m_savedLineWidth);
  if (m_savedLineStippleOn)
    EnableLineStipple(m_savedStippleFactor, m_savedStipplePattern);
  else
    DisableLineStipple();
  ChangePolygonOffset(false);
  if (m_savedPolygonStippleOn)
    EnablePolygonStipple(m_savedStippleMask);
  else
    DisablePolygonStipple();
  if (m_traits.m_lightingOn)
    CVyGL::Enable(GL_LIGHTING);
  SetColor(m_savedColor);
}

// ---------------------------------------------------------------- drawing

void CVyGLImplCommonCompatible::DrawCachedCircle(const OdGePoint3d* points, uint32_t pointCount,
                                                 uint32_t indexCount, const uint32_t* indices, int first)
{
  auto* statics = m_context ? m_context->GetStaticVBOs() : nullptr;
  const GLuint name = statics ? statics->CirclesBuffer() : 0;
  auto* renderer = dynamic_cast<CVyGLRenderer*>(m_boundRenderer);
  const bool correct = renderer && renderer->UseDrawOrderCorrector();
  const bool highlighted = m_drawInfo && (m_drawInfo->m_drawMode & kDrawHighlighted);
  // Without the shared circle buffer the circle is drawn as separate line segments from the
  // caller's points. With it, further down, the points already lie in the buffer and the caller's
  // points and indices are not read.
  if (name == 0 || name == VyGLCommonStuff::CVyGLStaticVBOBuffers::kNoBuffer) {
    if (!points || !indices || indexCount == 0)
      return;
    // Draw-order corrections move the circle's points on a copy, never past the given points.
    std::vector<OdGePoint3d> corrected;
    const OdGePoint3d* drawn = points;
    if (correct) {
      corrected.assign(points, points + pointCount);
      renderer->CorrectDrawOrderInPlace(std::min(pointCount, kCachedCirclePoints), corrected.data(), nullptr);
      drawn = corrected.data();
    }
    SetVertexArray(drawn, pointCount);
    SetIndexArray(indices, indexCount, 0);
    DrawElements(GL_LINES, indexCount, indices, 0);
    if (highlighted) {
      CVyGLHighlighter highlighter(this, eDrawLines);
      DrawElements(GL_LINES, indexCount, indices, 0);
    }
    DisableArrays();
    return;
  }
  // Points in the buffer are not moved on the processor, so a shader is started for the order. One
  // value serves the whole circle; glFogCoordfv reads it at once, so a local variable is enough.
  if (correct) {
    if (m_manager)
      m_manager->StartMultipleDrawOrderShader(renderer);
    const float value = static_cast<float>(renderer->m_defaultDrawOrder);
    EnableValueAsArray(VY_ORDER_VALUE_ARRAY, GL_FLOAT, &value);
  }
  VY_GL(glBindBuffer(GL_ARRAY_BUFFER, name));
  VY_GL(m_gl14.glVertexPointer(3, GL_FLOAT, 0, nullptr));
  // indexCount counts two indices per segment, while a strip needs one vertex more than it has
  // segments: 64 indices are 32 segments and 33 vertices.
  DrawArray(GL_LINE_STRIP, indexCount / 2 + 1, static_cast<size_t>(std::max(first, 0)));
  if (highlighted) {
    CVyGLHighlighter highlighter(this, eDrawLines);
    DrawArray(GL_LINE_STRIP, indexCount / 2 + 1, static_cast<size_t>(std::max(first, 0)));
  }
  // While a buffer is bound, array pointers count as offsets into it, so leaving it bound would
  // break the next SetVertexArray with client memory.
  VY_GL(glBindBuffer(GL_ARRAY_BUFFER, 0));
}

void CVyGLImplCommonCompatible::DrawFix58747(size_t count, const uint32_t* indices, size_t offset)
{
  // The edges are drawn as lines over the filled triangles, so that a triangle too thin to cover a
  // pixel centre still shows. Afterwards filled mode and the fill offset are on, whatever they
  // were before.
  CVyGL::Disable(GL_POLYGON_OFFSET_FILL);
  DrawElements(GL_TRIANGLES, count, indices, offset);
  VY_GL(m_gl14.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE));
  DrawElements(GL_TRIANGLES, count, indices, offset);
  VY_GL(m_gl14.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL));
  CVyGL::Enable(GL_POLYGON_OFFSET_FILL);
}

// ---------------------------------------------------------------- CVyGLImpl

CVyGLImpl::CVyGLImpl(CVyGLPlatformContextCommon* context) : CVyGLImplCommonCompatible(context) {}

CVyGLImpl::~CVyGLImpl() = default;

void CVyGLImpl::SetVertexArray(const OdGePoint3d* points, size_t count)
{
  // glVertexPointer only stores the address, so the points must stay alive until the draw. Unlike
  // the colour setter, this one does not enable its array, which has to be on already.
  m_arrays.SetVertexArray(points, count);
  VY_GL(m_gl14.glVertexPointer(3, GL_DOUBLE, 0, points));
}

void CVyGLImpl::SetNormalArray(const OdGeVector3d* normals, size_t count, bool oneValue)
{
  m_arrays.SetNormalArray(normals, count, oneValue);
  if (oneValue) {
    if (normals)
      VY_GL(m_gl14.glNormal3d(normals->x, normals->y, normals->z));
    return;
  }
  // The records hold doubles, which the array takes as they are.
  VY_GL(m_gl14.glNormalPointer(GL_DOUBLE, 0, normals));
  EnableArray(VY_NORMAL_ARRAY);
}

void CVyGLImpl::SetColorArray(const uint32_t* colors, size_t count)
{
  m_arrays.SetColorArray(colors, count);
  VY_GL(m_gl14.glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors));
  EnableArray(VY_COLOR_ARRAY);
}

void CVyGLImpl::SetDrawOrderArray(const float* values, size_t count)
{
  m_arrays.SetDrawOrderArray(values, count);
  VY_GL(m_gl14.glFogCoordPointer(GL_FLOAT, 0, values));
  EnableArray(VY_ORDER_VALUE_ARRAY);
}

void CVyGLImpl::SetIndexArray(const uint32_t* indices, size_t count, int offset)
{
  m_arrays.SetIndexArray(indices, count, offset);
}

void CVyGLImpl::SetTextureCoordArray(const float* coordinates, size_t)
{
  // Texture coordinates are not noted in m_arrays, and RestoreArraysState does not put them back.
  VY_GL(m_gl14.glTexCoordPointer(2, GL_FLOAT, 0, coordinates));
  EnableArray(VY_TEXCOORD_ARRAY);
}

void CVyGLImpl::RestoreArraysState(const ArraysInfoState& state)
{
  if (!state.vertices) {
    m_arrays.Clear();
    return;
  }
  // The vertex count also serves for normals, colours and order values, so these need one entry
  // per vertex, except a single normal.
  SetVertexArray(state.vertices, state.vertexCount);
  if (state.normals)
    SetNormalArray(state.normals, state.vertexCount, state.oneNormal);
  if (state.colors)
    SetColorArray(state.colors, state.vertexCount);
  if (state.orderValues)
    SetDrawOrderArray(state.orderValues, state.vertexCount);
  if (state.indices)
    SetIndexArray(state.indices, state.indexCount, state.indexOffset);
}

void CVyGLImpl::SetColorMaterial(bool on)
{
  CVyGL::SetColorMaterial(on);
  if (on)
    CVyGL::Enable(GL_COLOR_MATERIAL);
  else
    CVyGL::Disable(GL_COLOR_MATERIAL);
}

bool CVyGLImpl::DrawElements(GLenum mode, size_t count, const uint32_t* indices, size_t offset)
{
  if (!indices || count == 0)
    return true;
  // Remembered because another program may be current after the draw; this one is then started
  // again. That needs a bound renderer and a program that was current before.
  CVyGLShaderProgramCommon* program = m_manager ? m_manager->GetCurrentProgram() : nullptr;
  BeforeDraw(mode);
  // The offset counts indices, not bytes: 6 skips 24 bytes. The indices are a client address, so
  // no element buffer may be bound.
  VY_GL(glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices + offset));
  AfterDraw(mode);
  if (m_boundRenderer && m_manager && program && m_manager->GetCurrentProgram() != program)
    m_manager->StartProgram(this, program);
  return true;
}

void CVyGLImpl::DrawArray(GLenum mode, size_t count, size_t first)
{
  if (count == 0)
    return;
  CVyGLShaderProgramCommon* program = m_manager ? m_manager->GetCurrentProgram() : nullptr;
  BeforeDraw(mode);
  VY_GL(glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count)));
  AfterDraw(mode);
  if (m_boundRenderer && m_manager && program && m_manager->GetCurrentProgram() != program)
    m_manager->StartProgram(this, program);
}

// ---------------------------------------------------------------- CVyOldGLImpl

CVyOldGLImpl::CVyOldGLImpl(CVyGLPlatformContextCommon* context) : CVyGLImpl(context) {}

// With the array off, order values left from an earlier draw are not read for the next one.
void CVyOldGLImpl::PrepareCorrectDrawOrder() { DisableArray(VY_ORDER_VALUE_ARRAY); }
