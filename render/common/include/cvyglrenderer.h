#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "cvyglprogramstate.h"
#include "cvygsmetafilecontext.h"
#include "glcommon_export.h"

class CVyGLCacheCommon;
class CVyGLImplCommon;
class CVyGLPlatformContextCommon;
class CVyGLVBODataStorage;
class CVyGsGroupedDataManager;

// The base of every OpenGL renderer: it turns the effective traits into the function object's
// state, keeps the projection of a pass with its depth-precision safeguard, and answers what
// the shader programs read of the renderer while it is bound to the function object.
class GLCOMMON_EXPORT CVyGLCommonRenderer : public CVyGsMetafileContext, public CVyGLProgramStateSource
{
public:
  // Draw-mode bit of a selection preview pass (the stand-in keeps 0x08 for transparency).
  static constexpr int kDrawSelectionPreview = 0x10;
  static constexpr uint16_t kDebugSoftwareDepthOff = 0x8000;

  // The traits a pass turns into GL state: colour (red low, alpha high), pen width in pixels,
  // line style (1..30 the table, -1 and -2 the highlight dashes) and fill style (64..73, -1
  // the selection pattern).
  struct PenTraits
  {
    uint32_t color = 0xFF000000u;
    double width = 1.0;
    int lineStyle = 0;
    int fillStyle = 64;
  };

  CVyGLCommonRenderer(CVyGLPlatformContextCommon* context, bool forTrackers);
  ~CVyGLCommonRenderer() override;

  CVyGLImplCommon* GetGL() const { return m_gl.get(); }
  CVyGLPlatformContextCommon* GetPlatformContext() const { return m_context; }

  // ---- the traits ----
  void OnTraitsModified() override;
  // The steps of OnTraitsModified after the traits were read.
  void ApplyTraits(PenTraits traits);
  void SetLinetype(int lineStyle);
  void SetLineweight(float width);
  void SetFillStyle(int fillStyle);
  short GetPreviewEffect() const { return m_previewEffect; }
  float GetHighlightThickness() const { return m_highlightThickness; }
  static const uint8_t* GetSelectionPattern();
  bool HasPenWidth() const;

  // ---- the projection ----
  OdGeMatrix3d GetGlProjectionMatrix(const CVyViewDrawInfo& info, bool drawOrderRange) const;
  OdGeMatrix3d GetGlViewportMatrix(const CVyViewDrawInfo& info) const;
  // Takes the depth terms out of a badly conditioned projection of a shaded mode; they are
  // then applied to vertices on the processor (GetDepthMatrix).
  void CheckGLProjectionMatrix(const CVyViewDrawInfo& info, OdGeMatrix3d& projection, bool enabled);
  bool IsDepthSplit() const { return m_depthSplit; }
  const OdGeMatrix3d& GetDepthMatrix() const { return m_depthMatrix; }
  void DisableHardwareTransformations();
  // The lights of shaded modes and the material they light.
  void UpdateLights();
  bool UsesHardwareTransformations() const { return m_hardware; }

  // ---- aggregated primitives (none are batched yet: the flush is the seam) ----
  virtual void FlushAggregators() {}
  virtual void CorrectDrawOrder(unsigned count, const OdGePoint3d*& points, const float*& orders) = 0;
  void CorrectDrawOrderInPlace(unsigned count, OdGePoint3d* points, const float* orders) const;

  // ---- CVyGLProgramStateSource ----
  CVyGLRendererParams GetRendererParams() const override;
  const std::map<int, DirectionLight>& GetProgramLights() const override;
  std::array<float, 4> GetViewportBlock() const override;
  void ChangePolygonOffset(bool off) override;
  bool IsPolygonOffsetOn() const override;

protected:
  static uint16_t debugMode2();

  CVyGLPlatformContextCommon* m_context;
  std::shared_ptr<CVyGLImplCommon> m_gl;
  bool m_hardware = false;
  bool m_textFlag = false;
  bool m_depthSplit = false;
  OdGeMatrix3d m_depthMatrix;
  float m_highlightThickness = 0.0f;
  short m_previewEffect = 2;
  uint32_t m_lastAlpha = 255;
  bool m_drawOrderCorrections = false;
  OdGeMatrix3d m_viewportMatrix;
};

// The drawing renderer both profiles build on: the pass (BeginUpdate, EndUpdate, Pan) and the
// decision whether vertices are transformed on the GPU or on the processor, by a float-precision
// test of the model and projection matrices against the extents drawn.
class GLCOMMON_EXPORT CVyGLRenderer : public CVyGLCommonRenderer
{
public:
  CVyGLRenderer(CVyGLPlatformContextCommon* context, bool forTrackers);
  // Given a cache, the renderer records into it instead of drawing: its function object is the
  // context's recording one (none, and nothing drawn, where the context cannot record).
  CVyGLRenderer(CVyGLPlatformContextCommon* context, bool forTrackers, CVyGLCacheCommon* cache);
  ~CVyGLRenderer() override;

  // Scale magnitude: the largest entry of the upper-left 2 x 2; translation magnitude: the
  // largest of the translation and perspective entries (both at least DBL_MIN).
  static std::pair<double, double> Magnitudes(const OdGeMatrix3d& m);
  static double ExtentsSum(const OdGeExtents3d& e);
  void TakeModelMagnitudes(const OdGeMatrix3d& modelToOutput);
  void TakeProjectionMagnitudes(const OdGeMatrix3d& transposedProjection);
  std::pair<double, double> GetModelMagnitudes() const { return {m_modelScale, m_modelTranslation}; }
  std::pair<double, double> GetProjectionMagnitudes() const { return {m_projScale, m_projTranslation}; }

  bool IsBadProjectionMatrix(const OdGeExtents3d* extents, double modelScale, double modelTranslation) const;
  bool HasBadProjectionMatrix(const OdGeExtents3d* extents, bool ignoreModel) const;
  void UpdateUseHardwareTransformations(const OdGeExtents3d* extents, bool ignoreModel);

  // ---- the pass ----
  // The grouped data the storage of the pass packs at BeginUpdate (the view's model).
  void SetGroupedDataManager(CVyGsGroupedDataManager* manager) { m_dataManager = manager; }
  void BeginUpdate(const CVyViewDrawInfo& info) override;
  void EndUpdate() override;
  virtual void SetRenderMode(int mode);
  void EnableDepth(bool on);
  bool UseDrawOrderCorrector() const { return m_drawOrderCorrections; }
  void EnableDrawOrderCorrections(bool on);
  void CorrectDrawOrder(unsigned count, const OdGePoint3d*& points, const float*& orders) override;
  void OnModelTransformPushed(const OdGeMatrix3d& transform) override;
  void OnModelTransformPoped() override;
  void OnViewDrawInfoUpdated() override;
  const OdGeMatrix3d& GetProjection() const { return m_projection; }
  CVyGLVBODataStorage* GetVBOStorage() const { return m_storage; }
  bool IsBlending() const { return m_blending; }

  // The strips of a pan: the view's rectangle now (cur) and where its last picture lies now
  // (old), both in pixels; shift moves the picture, kept is the part of the view it still
  // covers (view pixels), strips are what must be drawn again (at most two).
  struct PanLayout
  {
    std::array<long, 2> shift{};
    std::array<long, 4> kept{};
    std::array<long, 4> full{};
    std::vector<std::array<long, 4>> strips;
  };
  static PanLayout LayOutPan(const std::array<double, 4>& cur, const std::array<double, 4>& old);
  static bool IsRectValid(const std::array<long, 4>& r) { return r[0] < r[2] && r[1] < r[3]; }

  // Draws the elements of one kind: lines first as points, so that segments of no length show.
  void DrawElements(int kind, int count, const uint32_t* indices, int first, bool noPoints);

protected:
  bool m_cachedDecision = true;
  double m_modelScale = 1.0;
  double m_modelTranslation = 1.0;
  std::vector<std::pair<double, double>> m_modelStack;
  double m_projScale = 1.0;
  double m_projTranslation = 1.0;
  OdGeMatrix3d m_projection;
  bool m_blending = true;
  CVyGLVBODataStorage* m_storage = nullptr;
  CVyGsGroupedDataManager* m_dataManager = nullptr;
  std::vector<OdGePoint3d> m_transformedPoints;
  std::vector<uint32_t> m_filteredIndices;
};

// The renderer of the shader-based profiles: grouped data held in the vertex buffer storage is
// drawn straight from its buffers; what the storage does not hold goes to the base path.
class GLCOMMON_EXPORT CVyGLRendererWithVBO : public CVyGLRenderer
{
public:
  using CVyGLRenderer::CVyGLRenderer;

  void DrawGroupedData(const CVyGsGroupedData& data, const CVyGsOffset& offset, bool secondIndices,
                       const OdGeExtents3d* extents, CVyModifierTransformations* modifiers) override;
  virtual bool DrawFromVBOProtected(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                    bool secondIndices, const OdGeExtents3d* extents);
  bool DrawFromVBOPrivateTriangles(const CVyGsGroupedData& data, const CVyGsOffset& offset,
                                   bool secondIndices, const OdGeExtents3d* extents);
  void DrawLinesVBO(const CVyGsGroupedData& data, const CVyGsOffset& offset, bool secondIndices);
  // Boundaries of triangles in the non-shaded modes.
  virtual void DrawTriangleBoundaries(unsigned mode, size_t count, const uint32_t* indices, size_t first,
                                      size_t baseVertex);

  // Nodes drawn from the buffers and nodes refused for inconsistent arrays, for the pass.
  int GetBufferDraws() const { return m_bufferDraws; }
  int GetRefusedDraws() const { return m_refusedDraws; }

protected:
  bool BuffersUsable(const CVyGsGroupedData& data);
  // The index range to draw: from the marker filter, the second indices or the buffers. False
  // (with an error) when the arrays disagree with their counts.
  struct IndexRange
  {
    const uint32_t* indices = nullptr;
    size_t count = 0;
    bool fromClient = false;
  };
  bool checkFilteredIndexes(const CVyGsGroupedData& data, const CVyGsOffset& offset, bool secondIndices,
                            IndexRange& range);

  int m_bufferDraws = 0;
  int m_refusedDraws = 0;
};

// The renderer of the running pass; null outside a pass.
extern GLCOMMON_EXPORT CVyGLRenderer* gl_DrawContext;
