#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "cvygl.h"
#include "cvygslinetypecache.h"
#include "cvyglvbodatastorage.h"
#include "glcommon_export.h"

class CVyGLLineTypeCache;

class CVyClipInfo;
class CVyGLCommonRenderer;
class CVyGLProgramStateSource;
class CVyGLFrameBufferImpl;
class CVyGLShaderProgramCommon;

// What the current vertex arrays are: client arrays or a set of stored buffers.
struct GLCOMMON_EXPORT ArraysInfoState
{
  const OdGePoint3d* vertices = nullptr;
  size_t vertexCount = 0; // 0: no arrays are set
  const OdGeVector3d* normals = nullptr;
  bool oneNormal = false;
  const uint32_t* colors = nullptr;
  const float* orderValues = nullptr;
  const uint32_t* indices = nullptr;
  size_t indexCount = 0;
  bool indicesFromClient = false;
  VBOInfoWeak description; // first name 0: client arrays
  int32_t indexOffset = 0;
  double drawOrderValue = 0.0;

  void SetVertexArray(const OdGePoint3d* points, size_t count);
  void SetNormalArray(const OdGeVector3d* values, size_t count, bool one);
  void SetColorArray(const uint32_t* values, size_t count);
  void SetDrawOrderArray(const float* values, size_t count);
  void SetIndexArray(const uint32_t* values, size_t count, int32_t offset);
  void SetVBOInfo(const VBOInfoWeak& info, double orderValue, bool fromClient);
  // Everything but the description's index type.
  void Clear();
};

// What the shader-based and the fixed-function layers share: the set-up of a painting pass,
// clipping by the stencil buffer (each region raises the reference all drawing tests against),
// the highlight stencil of hidden-line views, colour caching, the lights of the pass and the
// record of the current vertex arrays. The array, matrix and draw operations are the profiles'.
class GLCOMMON_EXPORT CVyGLImplCommon : public CVyGL
{
public:
  enum STENCIL_USE
  {
    STENCIL_CLIP = 1,
    STENCIL_HIGHLIGHT = 2,
  };

  explicit CVyGLImplCommon(CVyGLPlatformContextCommon* context);
  ~CVyGLImplCommon() override;

  // ---- CVyGL ----
  void BeginPainting(const CVyViewDrawInfo* info) override;
  void OnViewDrawInfoUpdated(const CVyViewDrawInfo* info) override;
  void EndPainting() override;
  void BeginSimplePaint(VyGLPaintingMode mode) override;
  void EndSimplePaint(VyGLPaintingMode mode) override;
  void ClearStencil() override;
  void SetColor(uint32_t color) override;
  void drawFullScreenQuad() override;

  // ---- The operations every OpenGL profile supplies ----
  virtual void SetColorStrict(uint32_t color);
  virtual void EnableValueAsArray(VY_ARRAY_TYPE array, GLenum type, const void* value) = 0;
  virtual void PushProjectionMatrix() = 0;
  virtual void PopProjectionMatrix() = 0;
  virtual void PushModelViewMatrix() = 0;
  virtual void PopModelViewMatrix() = 0;
  virtual void SetVertexArray(const OdGePoint3d* points, size_t count) = 0;
  virtual void SetNormalArray(const OdGeVector3d* normals, size_t count, bool oneValue) = 0;
  virtual void SetColorArray(const uint32_t* colors, size_t count) = 0;
  virtual void SetDrawOrderArray(const float* values, size_t count) = 0;
  virtual void SetIndexArray(const uint32_t* indices, size_t count, int offset) = 0;
  virtual void SetTextureCoordArray(const float* coordinates, size_t count) = 0;
  virtual void DisableArrays() = 0;
  // Indexed draw of count indices from offset (in indices).
  virtual bool DrawElements(GLenum mode, size_t count, const uint32_t* indices, size_t offset) = 0;
  virtual void SetVBOInfo(const VBOInfoWeak& info, double orderValue, bool indicesFromClient) = 0;
  virtual void SetLight(int index, const float* position, const float* diffuse, const float* ambient,
                        const float* specular, const float* spotDirection, float spotCutoff) = 0;
  virtual void DisableLight(int index) = 0;
  virtual void OnMaterialTraitsUpdated() = 0;
  virtual GLenum GetMonochromeImageFormat() const = 0;
  // The fixed-function alpha test: only a profile with a fixed pipeline has one (its programs
  // test alpha themselves elsewhere).
  virtual void AlphaFunc(GLenum /*func*/, float /*ref*/) {}
  virtual bool HasFixedPipeline() const { return false; }
  virtual void FrontFaceByDeterminant(double determinant);
  // Clip regions: each push raises the stencil reference by one, each pop lowers it.
  virtual void PushClipInfo(const CVyClipInfo& clip);
  virtual void PopClipInfo(const CVyClipInfo& clip);
  // A region in window coordinates that stays in the stencil until ClearStencil.
  virtual void SetClipPath(const std::vector<OdGePoint2d>& path);
  virtual const std::map<int, DirectionLight>& GetLights() const { return m_lights; }
  virtual int GetMaxLights() const { return m_maxLights; }

  virtual void EnableLineStipple(int factor, uint16_t pattern) = 0;
  virtual void DisableLineStipple() = 0;
  virtual void EnablePolygonStipple(const uint8_t* mask) = 0;
  virtual void DisablePolygonStipple() = 0;
  // No index: restart off. This level cannot restart and refuses an index.
  virtual bool SetPrimitiveRestart(std::optional<uint32_t> index);
  virtual void RestoreArraysState(const ArraysInfoState& state) = 0;
  virtual void startHighlighting(VyDrawPrimitive primitive) = 0;
  virtual void stopHighlighting(VyDrawPrimitive primitive) = 0;
  virtual bool IsArrayEnabled(VY_ARRAY_TYPE array) const = 0;
  virtual void DisableArraysAndClearStates() = 0;
  virtual void SetColorsToDevice(uint32_t color, uint32_t colorWithAlpha) = 0;

  void ChangePolygonOffset(bool off);
  bool IsAnyHighlightModeApplied() const;
  void StartStencilWriting(STENCIL_USE use, GLenum op);
  void StopStencilWriting(STENCIL_USE use);
  void BeforeDraw(GLenum mode);
  void AfterDraw(GLenum mode);

  // Five off-screen buffers for post-processing, made again at a new size.
  void resizeFilteringFBOs(int width, int height);
  void destroyFilteringFBOs();
  CVyGLFrameBufferImpl* GetFilterFBO(size_t i) const;

  // The renderer of the running pass, which also answers what the programs read of it.
  void BoundRenderContext(CVyGLCommonRenderer* renderer, CVyGLProgramStateSource* state)
  {
    m_boundRenderer = renderer;
    m_boundState = state;
  }
  // Only the renderer that is bound unbinds.
  void UnBoundRenderContext(CVyGLCommonRenderer* renderer)
  {
    if (m_boundRenderer == renderer) {
      m_boundRenderer = nullptr;
      m_boundState = nullptr;
    }
  }
  CVyGLCommonRenderer* GetBoundRenderer() const { return m_boundRenderer; }

  // The line-typed draw state that the linetype programs read; off with default parameters.
  void SetDrawModeLineTyped(bool on, const CVyLineTypeParams& params)
  {
    m_lineTypedParams = on ? params : CVyLineTypeParams();
    m_lineTypedParams.m_lineTyped = on;
  }
  void GetDrawModeLineTyped(CVyLineTypeParams& params) const { params = m_lineTypedParams; }
  // The linetype cache of the profile; none by default.
  virtual CVyGLLineTypeCache* GetLineTypeCache() const { return nullptr; }
  CVyGLProgramStateSource* GetBoundState() const { return m_boundState; }

  uint32_t GetClipLevel() const { return m_clipLevel; }
  uint32_t GetStencilUses() const { return m_stencilUses; }
  bool IsWritingClipStencil() const { return m_writingClipStencil; }
  bool IsPaintingActive() const { return m_paintingActive; }
  const ArraysInfoState& GetArraysState() const { return m_arrays; }
  bool IsFrontFaceCCW() const { return m_frontFaceCCW; }

  // Restores, at its end, the vertex arrays that were current when it was made.
  class GLCOMMON_EXPORT ArraysInfoStateRestorer
  {
  public:
    explicit ArraysInfoStateRestorer(CVyGLImplCommon* gl) : m_state(gl->m_arrays), m_gl(gl) {}
    ~ArraysInfoStateRestorer() { m_gl->RestoreArraysState(m_state); }
    ArraysInfoStateRestorer(const ArraysInfoStateRestorer&) = delete;
    ArraysInfoStateRestorer& operator=(const ArraysInfoStateRestorer&) = delete;

  private:
    ArraysInfoState m_state;
    CVyGLImplCommon* m_gl;
  };

  // Draws in the highlight style for its lifetime, and switches the colour array back on.
  class GLCOMMON_EXPORT CVyGLHighlighter
  {
  public:
    CVyGLHighlighter(CVyGLImplCommon* gl, VyDrawPrimitive primitive);
    ~CVyGLHighlighter();
    CVyGLHighlighter(const CVyGLHighlighter&) = delete;
    CVyGLHighlighter& operator=(const CVyGLHighlighter&) = delete;

  private:
    CVyGLImplCommon* m_gl;
    VyDrawPrimitive m_primitive;
    bool m_colorArray;
  };

protected:
  using Polygon = std::vector<OdGePoint2d>;
  // The triangles of the convex polygons in one draw, points placed by the matrix when given.
  void simpleDrawPolygons(const std::vector<Polygon>& polygons, const double* matrix);
  void DrawClipBoundary(const CVyClipInfo& clip, const double* matrix);
  void DrawClipRegion(const CVyClipInfo& clip, const double* matrix);

  int32_t m_filterWidth = 0;
  int32_t m_filterHeight = 0;
  uint32_t m_stencilUses = 0;
  bool m_writingClipStencil = false;
  uint32_t m_clipLevel = 0;
  bool m_clipPathDrawn = false;
  bool m_highlightingInProgress = false;
  std::map<int, DirectionLight> m_lights;
  int32_t m_maxLights = 0;
  bool m_frontFaceCCW = true;
  bool m_paintingActive = false;
  CVyGLShaderProgramCommon* m_simplePaintProgram = nullptr;
  float m_defaultNormal[3] = {0, 0, 1};
  ArraysInfoState m_arrays;
  std::array<std::unique_ptr<CVyGLFrameBufferImpl>, 5> m_filterFBOs;
  CVyGLCommonRenderer* m_boundRenderer = nullptr;
  CVyGLProgramStateSource* m_boundState = nullptr;
  CVyLineTypeParams m_lineTypedParams;
};
