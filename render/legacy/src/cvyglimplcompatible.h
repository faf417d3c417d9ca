#pragma once

#include <QOpenGLFunctions_1_4>
#include <QOpenGLFunctions_2_0>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "cvyglimplcommon.h"
#include "gllegacy_export.h"

namespace gllegacy
{
class CVyGLShaderManagerImpl;
}

// The function object of the compatibility profile without client arrays: real matrix stacks,
// fixed-function lights and materials, stipples, user clip planes, and the attribute stacks
// around every painting pass. Programs (GLSL 1.20) are used only for special effects.
class GLLEGACY_EXPORT CVyGLImplCommonCompatible : public CVyGLImplCommon
{
public:
  // The context must be current and offer the OpenGL 1.4 and 2.0 compatibility functions; an
  // opengl_error is raised when it does not (a core context has no fixed pipeline).
  explicit CVyGLImplCommonCompatible(CVyGLPlatformContextCommon* context);
  ~CVyGLImplCommonCompatible() override;

  // ---- painting passes ----
  void BeginPainting(const CVyViewDrawInfo* info) override;
  void EndPainting() override;
  void BeginSimplePaint(VyGLPaintingMode mode) override;
  void EndSimplePaint(VyGLPaintingMode mode) override;
  void ResetTraits() override;

  // ---- matrices ----
  void SetProjectionMatrix(const double* matrix) override;
  void SetModelViewMatrix(const double* matrix) override;
  void PushProjectionMatrix() override;
  void PopProjectionMatrix() override;
  void PushModelViewMatrix() override;
  void PopModelViewMatrix() override;

  // ---- client arrays ----
  void EnableArray(VY_ARRAY_TYPE array) override;
  void DisableArray(VY_ARRAY_TYPE array) override;
  bool IsArrayEnabled(VY_ARRAY_TYPE array) const override;
  void DisableArrays() override;
  void DisableArraysAndClearStates() override;
  void EnableValueAsArray(VY_ARRAY_TYPE array, GLenum type, const void* value) override;
  static GLenum VYArrayToGLenum(VY_ARRAY_TYPE array);

  // ---- state ----
  void AlphaFunc(GLenum func, float ref) override;
  bool HasFixedPipeline() const override { return true; }
  void SetColorsToDevice(uint32_t color, uint32_t transparency) override;
  void SetClipPlane(size_t index, const double* equation) override;
  void DisableClipPlane(size_t index) override;
  void SetFlatShadeMode() override;
  void SetSmoothShadeMode() override;
  void SetPointSize(float size) override;
  void SetLineWidth(float width) override;

  // ---- lights and materials ----
  void EnableLighting() override;
  void DisableLighting() override;
  void SetLight(int index, const float* position, const float* diffuse, const float* ambient,
                const float* specular, const float* spotDirection, float spotCutoff) override;
  void DisableLight(int index) override;
  void SetDefaultLightParams() override;
  void SetLightAttenuation(int light, GLenum parameter, float value);
  void OnMaterialTraitsUpdated() override;

  // ---- stipples ----
  void EnableLineStipple(int factor, uint16_t pattern) override;
  void DisableLineStipple() override;
  void EnablePolygonStipple(const uint8_t* mask) override;
  void DisablePolygonStipple() override;

  // ---- highlighting ----
  void startHighlighting(VyDrawPrimitive primitive) override;
  void stopHighlighting(VyDrawPrimitive primitive) override;

  // ---- drawing ----
  // Unit circle points by index: from the static circle buffer when there is one, else the
  // given points as lines.
  void DrawCachedCircle(const OdGePoint3d* points, uint32_t pointCount, uint32_t indexCount,
                        const uint32_t* indices, int first);
  // The triangles filled, then as outlines without polygon offset.
  void DrawFix58747(size_t count, const uint32_t* indices, size_t offset);
  bool SetPrimitiveRestart(std::optional<uint32_t> index) override { return !index.has_value(); }

  // ---- objects ----
  CVyGLShaderManager* GetShaderManager() override;
  gllegacy::CVyGLShaderManagerImpl* GetShaderManagerImpl() const { return m_manager.get(); }
  void ClearCachedData() override {}
  QOpenGLFunctions_1_4* GetQOpenGLFunctions1_4() { return &m_gl14; }
  QOpenGLFunctions_2_0* GetQOpenGLFunctions2_0() { return &m_gl20; }
  const std::set<size_t>& GetActiveClipPlanes() const { return m_activeClipPlanes; }
  bool IsInSimplePaint() const { return m_simplePaint; }
  size_t GetSimplePaintDepth() const { return m_simplePaintDepth; }
  bool IsLightingOn() const { return m_traits.m_lightingOn; }

  // The number of real client-state switches issued, for tests of the cache.
  size_t GetClientStateCalls() const { return m_clientStateCalls; }
  size_t GetLineStippleCalls() const { return m_lineStippleCalls; }
  size_t GetProjectionChanges() const { return m_projectionChanges; }

protected:
  std::map<VY_ARRAY_TYPE, bool> m_enabledArrays;
  std::set<size_t> m_activeClipPlanes;
  std::shared_ptr<gllegacy::CVyGLShaderManagerImpl> m_manager;
  QOpenGLFunctions_1_4 m_gl14;
  QOpenGLFunctions_2_0 m_gl20;

  uint32_t m_savedColor = 0;
  uint8_t m_savedStippleMask[CVyGLTraits::kPolygonStippleBytes] = {};
  int m_savedStippleFactor = 1;
  uint16_t m_savedStipplePattern = 0xFFFF;
  bool m_savedPolygonStippleOn = false;
  bool m_savedLineStippleOn = false;
  float m_savedLineWidth = 1.0f;

  bool m_simplePaint = false;
  size_t m_simplePaintDepth = 0;
  std::optional<std::array<float, 16>> m_lastProjection;

  size_t m_clientStateCalls = 0;
  size_t m_lineStippleCalls = 0;
  size_t m_projectionChanges = 0;
};

// The compatibility function object with client vertex arrays and the draw calls.
class GLLEGACY_EXPORT CVyGLImpl : public CVyGLImplCommonCompatible
{
public:
  explicit CVyGLImpl(CVyGLPlatformContextCommon* context);
  ~CVyGLImpl() override;

  void SetVertexArray(const OdGePoint3d* points, size_t count) override;
  void SetNormalArray(const OdGeVector3d* normals, size_t count, bool oneValue) override;
  void SetColorArray(const uint32_t* colors, size_t count) override;
  void SetDrawOrderArray(const float* values, size_t count) override;
  void SetIndexArray(const uint32_t* indices, size_t count, int offset) override;
  void SetTextureCoordArray(const float* coordinates, size_t count) override;
  void RestoreArraysState(const ArraysInfoState& state) override;
  void SetVBOInfo(const VBOInfoWeak&, double, bool) override {}
  bool IsVBOEnabled() const override { return false; }
  GLenum GetMonochromeImageFormat() const override { return GL_ALPHA; }
  void SetColorMaterial(bool on) override;

  bool DrawElements(GLenum mode, size_t count, const uint32_t* indices, size_t offset) override;
  // Always drawn on the fixed pipeline, also when no program can be made current.
  void DrawArray(GLenum mode, size_t count, size_t first) override;
};

// The function object for drivers without a shading language in the compatibility profile: no
// hardware transformations, draw-order corrections on the processor.
class GLLEGACY_EXPORT CVyOldGLImpl : public CVyGLImpl
{
public:
  explicit CVyOldGLImpl(CVyGLPlatformContextCommon* context);
  bool CouldUseHardwareTransformations() override { return false; }
  // Turns the draw-order array off, then the caller corrects the points on the processor.
  void PrepareCorrectDrawOrder();
};
