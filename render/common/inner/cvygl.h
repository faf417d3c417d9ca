#pragma once

#include <QOpenGLFunctions>

#include <cstdint>

#include "glcommon_export.h"

class CVyViewDrawInfo;
class CVyGLPlatformContextCommon;
class CVyGLShaderManager;

// Vertex attribute arrays; each value is also the attribute location in every program.
enum VY_ARRAY_TYPE
{
  VY_VERTEX_ARRAY = 0,
  VY_NORMAL_ARRAY = 1,
  VY_COLOR_ARRAY = 2,
  VY_ORDER_VALUE_ARRAY = 3,
  VY_TEXCOORD_ARRAY = 4,
  // The element index buffer; it has no attribute location.
  VY_INDEX_ARRAY = 5,
};

// Kind of primitive, for highlighting.
enum VyDrawPrimitive
{
  eDrawPoints = 0,
  eDrawLines = 1,
  eDrawTriangles = 2,
};

// The state that programs read instead of fixed-function state.
class GLCOMMON_EXPORT CVyGLTraits
{
public:
  CVyGLTraits();
  ~CVyGLTraits();
  CVyGLTraits(const CVyGLTraits& other);
  CVyGLTraits& operator=(const CVyGLTraits& other);

  // Copies the 32 x 32 bit mask (128 bytes); null changes nothing.
  void setPolygonStippleMask(const uint8_t* mask);
  const uint8_t* polygonStippleMask() const { return m_polygonStippleMask; }

  static constexpr size_t kPolygonStippleBytes = 128;

  bool m_reserved = true;
  bool m_imageFlag = false;
  bool m_rendererFlag = false;
  int32_t m_reservedValue = 0;
  float m_lineWidth = 1.0f;
  float m_pointSize = 1.0f;
  bool m_lineStippleOn = false;
  int32_t m_lineStippleFactor = 1;
  uint16_t m_lineStipplePattern = 0xFFFF;
  bool m_polygonStippleOn = false;
  bool m_polygonOffsetOn = false;
  float m_polygonOffsetFactor = 0.0f;
  float m_polygonOffsetUnits = 0.0f;
  GLenum m_depthFunction = GL_ALWAYS;
  bool m_lightingOn = false;
  bool m_rendererUpdateFlag = false;
  bool m_rendererFaceFlag = false;
  float m_imageBrightness = 0.0f;
  float m_imageContrast = 0.0f;
  float m_imageFade = 0.0f;
  bool m_transparencyOn = false;
  float m_objectAlpha = 0.0f;
  float m_alphaGate = 0.0f;
  float m_shininess = 50.0f;
  float m_lightModelAmbient[4] = {0, 0, 0, 0};
  float m_materialAmbient[4] = {0, 0, 0, 0};
  float m_materialDiffuse[4] = {0, 0, 0, 0};
  float m_materialSpecular[4] = {0, 0, 0, 0};
  float m_materialEmission[4] = {0, 0, 0, 0};

private:
  uint8_t* m_polygonStippleMask = nullptr;
};

// One directional light of the shader-based layer.
struct GLCOMMON_EXPORT DirectionLight
{
  float direction[4] = {0, 0, 0, 1};
  float ambient[4] = {0, 0, 0, 0};
  float diffuse[4] = {0, 0, 0, 0};
  float specular[4] = {0, 0, 0, 0};
  int32_t index = 0;

  // Bit-for-bit equality of direction and colours; the index is not compared.
  bool operator==(const DirectionLight& other) const;
  bool operator!=(const DirectionLight& other) const { return !(*this == other); }
};

// The function object of one platform context: every renderer, buffer, cache and program of
// the context makes its OpenGL calls through it. The steps that are the same for every profile
// are done here; the profiles supply the rest.
class GLCOMMON_EXPORT CVyGL : public QOpenGLFunctions
{
public:
  enum VyGLPaintingMode
  {
    eBufferCopy = 0,
    eSimple3D = 1,
    ePhong = 2,
  };

  // The context's OpenGL context must be current.
  explicit CVyGL(CVyGLPlatformContextCommon* context);
  virtual ~CVyGL();

  CVyGL(const CVyGL&) = delete;
  CVyGL& operator=(const CVyGL&) = delete;

  virtual void BeginPainting(const CVyViewDrawInfo* info);
  virtual void OnViewDrawInfoUpdated(const CVyViewDrawInfo* info) = 0;
  virtual void EndPainting();
  virtual void ResetTraits() = 0;
  virtual void BeginSimplePaint(VyGLPaintingMode mode) = 0;
  virtual void EndSimplePaint(VyGLPaintingMode mode) = 0;
  virtual void ClearStencil() = 0;
  virtual void SetColorMaterial(bool on);
  virtual void Enable(GLenum cap);
  virtual void Disable(GLenum cap);
  virtual void EnableArray(VY_ARRAY_TYPE array) = 0;
  virtual void DisableArray(VY_ARRAY_TYPE array) = 0;
  virtual void SetClipPlane(size_t index, const double* equation) = 0;
  virtual void DisableClipPlane(size_t index) = 0;
  virtual void SetColor(uint32_t color) = 0;
  virtual const uint32_t* GetColor() const;
  virtual void SetProjectionMatrix(const double* matrix) = 0;
  virtual void SetModelViewMatrix(const double* matrix) = 0;
  virtual void SetPointSize(float size) = 0;
  virtual void SetLineWidth(float width) = 0;
  virtual void DrawArray(GLenum mode, size_t count, size_t first) = 0;
  // Colours across a face: blended between its vertices (smooth, the start) or all of the last
  // vertex's (flat). Each profile carries the choice to what it draws with.
  virtual void SetFlatShadeMode() { m_smoothShading = false; }
  virtual void SetSmoothShadeMode() { m_smoothShading = true; }
  bool IsSmoothShading() const { return m_smoothShading; }
  virtual bool IsVBOEnabled() const { return false; }
  virtual void EnableLighting() = 0;
  virtual void DisableLighting() = 0;
  virtual void SetDefaultLightParams();
  virtual CVyGLShaderManager* GetShaderManager() = 0;
  virtual bool CouldUseHardwareTransformations() { return true; }
  virtual void drawFullScreenQuad() {}
  virtual uint32_t checkHighlightType();
  virtual void ClearCachedData() = 0;
  // The projection the shader-based programs take (16 floats, column by column) and its
  // serial, raised by every projection change; the layers without programs keep identity.
  virtual const float* GetProjectionMatrix() const;
  virtual uint64_t GetProjMatId() const { return 0; }

  // One saved set of blend functions, not a stack: a second push overwrites the first.
  void PushBlendingParams();
  void PopBlendingParams();
  // Colour with red in the low byte and alpha in the high byte.
  void ClearBackground(uint32_t color);
  static VyDrawPrimitive getPrimitiveType(GLenum mode);
  void BindTexture2D(GLuint texture);
  GLuint GetCurrentTexture2D() const { return m_currentTexture2D; }

  CVyGLTraits& Traits() { return m_traits; }
  const CVyGLTraits& Traits() const { return m_traits; }
  CVyGLPlatformContextCommon* GetPlatformContext() const { return m_context; }
  const CVyViewDrawInfo* GetViewDrawInfo() const { return m_drawInfo; }
  uint32_t GetHighlightType() const { return m_highlightType; }
  // For a pass that draws highlights in another way than checkHighlightType chose.
  void SetHighlightType(uint32_t type) { m_highlightType = type; }
  bool IsTriangleHighlightAllowed() const { return m_triangleHighlightAllowed; }
  int32_t GetDevOptions() const { return m_devOptions; }
  bool IsMaterialColorsInUse() const { return m_materialColorsInUse; }

protected:
  bool m_triangleHighlightAllowed = true;
  bool m_reserved = true;
  uint32_t m_highlightType = 0;
  int32_t m_devOptions = 0;
  uint32_t m_currentColor = 0;
  const CVyViewDrawInfo* m_drawInfo = nullptr;
  CVyGLTraits m_traits;
  float m_clipPlanes[6][4] = {};
  CVyGLPlatformContextCommon* m_context = nullptr;
  GLint m_savedBlend[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
  bool m_savedBlendEnabled = false;
  GLuint m_currentTexture2D = 0;
  bool m_materialColorsInUse = false;
  bool m_smoothShading = true;
};

// Switches lighting off for its lifetime when it was on.
class GLCOMMON_EXPORT CVyGLLightingDisabler
{
public:
  explicit CVyGLLightingDisabler(CVyGL* gl, bool enable = true);
  ~CVyGLLightingDisabler();
  CVyGLLightingDisabler(const CVyGLLightingDisabler&) = delete;
  CVyGLLightingDisabler& operator=(const CVyGLLightingDisabler&) = delete;

private:
  CVyGL* m_gl;
  bool m_wasLit = false;
};
