/*
 * Holds the base of the GL painter: the trait set that mirrors GL state, the start and end of a
 * paint, clearing, saved blending and the choice of highlight type. BeginPainting keeps the draw
 * info pointer and the host's option bits for later calls to read, and EndPainting drops the
 * pointer again, so work that depends on the view belongs between the two. The guard at the end
 * switches lighting off for a scope and puts it back.
 */
#include "cvygl.h"

#include <cstring>

#include "cvyglplatformcontextcommon.h"
#include "cvyhostappservices.h"
#include "cvyresources.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "vyglcall.h"

namespace
{

CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

float channel(uint32_t color, int shift) { return static_cast<float>((color >> shift) & 0xFFu) / 255.0f; }

} // namespace

CVyGLTraits::CVyGLTraits() : m_polygonStippleMask(new uint8_t[kPolygonStippleBytes]()) {}

CVyGLTraits::~CVyGLTraits() { delete[] m_polygonStippleMask; }

// Delegates first so that the new object has its own mask buffer before operator= copies into it.
CVyGLTraits::CVyGLTraits(const CVyGLTraits& other) : CVyGLTraits() { *this = other; }

CVyGLTraits& CVyGLTraits::operator=(const CVyGLTraits& other)
{
  if (this == &other)
    return *this;
  // The mask pointer is kept and its bytes are copied, so two trait sets never share a buffer that
  // both destructors would delete.
  uint8_t* mask = m_polygonStippleMask;
  m_reserved = other.m_reserved;
  m_imageFlag = other.m_imageFlag;
  m_rendererFlag = other.m_rendererFlag;
  m_reservedValue = other.m_reservedValue;
  m_lineWidth = other.m_lineWidth;
  m_pointSize = other.m_pointSize;
  m_lineStippleOn = other.m_lineStippleOn;
  m_lineStippleFactor = other.m_lineStippleFactor;
  m_lineStipplePattern = other.m_lineStipplePattern;
  m_polygonStippleOn = other.m_polygonStippleOn;
  m_polygonOffsetOn = other.m_polygonOffsetOn;
  m_polygonOffsetFactor = other.m_polygonOffsetFactor;
  m_polygonOffsetUnits = other.m_polygonOffsetUnits;
  m_depthFunction = other.m_depthFunction;
  m_lightingOn = other.m_lightingOn;
  m_rendererUpdateFlag = other.m_rendererUpdateFlag;
  m_rendererFaceFlag = other.m_rendererFaceFlag;
  m_imageBrightness = other.m_imageBrightness;
  m_imageContrast = other.m_imageContrast;
  m_imageFade = other.m_imageFade;
  m_transparencyOn = other.m_transparencyOn;
  m_objectAlpha = other.m_objectAlpha;
  m_alphaGate = other.m_alphaGate;
  m_shininess = other.m_shininess;
  std::memcpy(m_lightModelAmbient, other.m_lightModelAmbient, sizeof m_lightModelAmbient);
  std::memcpy(m_materialAmbient, other.m_materialAmbient, sizeof m_materialAmbient);
  std::memcpy(m_materialDiffuse, other.m_materialDiffuse, sizeof m_materialDiffuse);
  std::memcpy(m_materialSpecular, other.m_materialSpecular, sizeof m_materialSpecular);
  std::memcpy(m_materialEmission, other.m_materialEmission, sizeof m_materialEmission);
  m_polygonStippleMask = mask;
  std::memcpy(m_polygonStippleMask, other.m_polygonStippleMask, kPolygonStippleBytes);
  return *this;
}

void CVyGLTraits::setPolygonStippleMask(const uint8_t* mask)
{
  // Null keeps the old mask; a caller that wants it blank passes a buffer of zeros, as ResetTraits
  // does.
  if (mask)
    std::memcpy(m_polygonStippleMask, mask, kPolygonStippleBytes);
}

// The index is left out, so equal vectors under indices 0 and 3 compare equal. The comparison is
// by bytes: 0.0f and -0.0f differ.
bool DirectionLight::operator==(const DirectionLight& other) const
{
  return std::memcmp(direction, other.direction, sizeof direction) == 0 &&
         std::memcmp(ambient, other.ambient, sizeof ambient) == 0 &&
         std::memcmp(diffuse, other.diffuse, sizeof diffuse) == 0 &&
         std::memcmp(specular, other.specular, sizeof specular) == 0;
}

// initializeOpenGLFunctions resolves the entry points of the current context, so one must be
// current here.
CVyGL::CVyGL(CVyGLPlatformContextCommon* context) : m_context(context) { initializeOpenGLFunctions(); }

CVyGL::~CVyGL() = default;

void CVyGL::BeginPainting(const CVyViewDrawInfo* info)
{
  m_drawInfo = info;
  CVyHostAppServices* host = hostServices();
  m_devOptions = host ? host->getDEVOPTIONS() : 0;
  m_triangleHighlightAllowed = (m_devOptions & 0x800) == 0;
  m_materialColorsInUse = false;
  m_currentColor = 0;
  for (size_t i = 0; i < 6; ++i)
    DisableClipPlane(i);
  Enable(GL_DEPTH_TEST);
  VY_GL(glClearStencil(0));
  VY_GL(glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
  // LEQUAL lets a later fragment at the same depth replace an earlier one; the trait is set to
  // match.
  VY_GL(glDepthFunc(GL_LEQUAL));
  m_traits.m_depthFunction = GL_LEQUAL;
}

void CVyGL::EndPainting()
{
  for (size_t i = 0; i < 6; ++i)
    DisableClipPlane(i);
  m_drawInfo = nullptr;
}

void CVyGL::SetColorMaterial(bool on)
{
  // Stored inverted: the lighting programs read it as "take the material colours".
  m_materialColorsInUse = !on;
}

void CVyGL::Enable(GLenum cap) { VY_GL(glEnable(cap)); }

void CVyGL::Disable(GLenum cap) { VY_GL(glDisable(cap)); }

const uint32_t* CVyGL::GetColor() const { return &m_currentColor; }

void CVyGL::SetDefaultLightParams()
{
  const float ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  std::memcpy(m_traits.m_lightModelAmbient, ambient, sizeof ambient);
}

// The product style wins over the profile: with selection effect 1 it gives type 1, otherwise 0,
// and the profile's flag has no say. Without that style, type 2 needs both the flag and effect 1.
// The product name is asked for just when the option bit is clear.
uint32_t CVyGL::checkHighlightType()
{
  bool productStyle = (m_devOptions & 0x200000) != 0;
  if (!productStyle) {
    if (CVyResources* resources = GetVyResources())
      productStyle = resources->GetProductName().toQString().startsWith(QStringLiteral("Vendraline"));
  }
  CVyHostAppServices* host = hostServices();
  const int selectionEffect = host ? host->getSELECTIONEFFECT() : 0;
  const bool profileEffect = m_context && m_context->GetProfileInfo().bSelectionEffect;
  uint32_t type = 0;
  if (productStyle)
    type = selectionEffect == 1 ? 1 : 0;
  else if (profileEffect && selectionEffect == 1)
    type = 2;
  m_highlightType = type;
  return type;
}

// There is one saved set, not a stack: a second push before the pop overwrites the first.
void CVyGL::PushBlendingParams()
{
  VY_GL(glGetIntegerv(GL_BLEND_SRC_RGB, &m_savedBlend[0]));
  VY_GL(glGetIntegerv(GL_BLEND_DST_RGB, &m_savedBlend[1]));
  VY_GL(glGetIntegerv(GL_BLEND_SRC_ALPHA, &m_savedBlend[2]));
  VY_GL(glGetIntegerv(GL_BLEND_DST_ALPHA, &m_savedBlend[3]));
  GLboolean enabled = GL_FALSE;
  VY_GL(enabled = glIsEnabled(GL_BLEND));
  m_savedBlendEnabled = enabled == GL_TRUE;
}

void CVyGL::PopBlendingParams()
{
  VY_GL(glBlendFuncSeparate(m_savedBlend[0], m_savedBlend[1], m_savedBlend[2], m_savedBlend[3]));
  if (m_savedBlendEnabled)
    Enable(GL_BLEND);
  else
    Disable(GL_BLEND);
}

void CVyGL::ClearBackground(uint32_t color)
{
  // glClear is limited by the scissor box, so the test goes off first to reach the whole target;
  // it isn't turned back on here.
  Disable(GL_SCISSOR_TEST);
  // Red is the lowest byte and alpha the highest: 0xFF000080 clears to red 128/255, about 0.5,
  // with alpha 1.
  VY_GL(glClearColor(channel(color, 0), channel(color, 8), channel(color, 16), channel(color, 24)));
  VY_GL(glClearStencil(0));
  VY_GL(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
}

VyDrawPrimitive CVyGL::getPrimitiveType(GLenum mode)
{
  if (mode == GL_POINTS)
    return eDrawPoints;
  if (mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP)
    return eDrawLines;
  return eDrawTriangles;
}

const float* CVyGL::GetProjectionMatrix() const
{
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return kIdentity;
}

void CVyGL::BindTexture2D(GLuint texture)
{
  VY_GL(glBindTexture(GL_TEXTURE_2D, texture));
  m_currentTexture2D = texture;
}

CVyGLLightingDisabler::CVyGLLightingDisabler(CVyGL* gl, bool enable) : m_gl(gl)
{
  // m_wasLit is set just when this guard did the switching, so one made while lighting is off, or
  // with enable false, doesn't turn it on at the end.
  if (m_gl && enable && m_gl->Traits().m_lightingOn) {
    m_wasLit = true;
    m_gl->DisableLighting();
  }
}

CVyGLLightingDisabler::~CVyGLLightingDisabler()
{
  if (m_wasLit)
    m_gl->EnableLighting();
}
