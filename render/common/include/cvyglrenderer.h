#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "cvyglaggregators.h"
#include "cvyglprogramstate.h"
#include "cvygsmetafilecontext.h"
#include "glcommon_export.h"

class CVyGLCacheCommon;
class CVyGLImplCommon;
class CVyGLLineTypeCache;
class CVyGLMaterialRenderer;
class CVyGLPlatformContextCommon;
class CVyGLVBODataStorage;
class CVyGsGroupedDataManager;
class OdGePoint2d;
class OdGiRasterImage;
class CVyGLRendererConveyor;
class OdGiVertexData;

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
  // Sets the lit material of the traits' material on the function object.
  CVyGLMaterialRenderer* GetMaterialRenderer() const { return m_materialRenderer.get(); }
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

  // ---- aggregated primitives ----
  // Draws what the aggregators collected (lines, points, circles, boxes, frames) with an
  // identity model-view; before anything that changes the state they rely on.
  virtual void FlushAggregators();
  // Lets each aggregator flush that has reached its limit.
  void FlushAggregatorsIfNeed();
  void FlushEnabled(bool on);
  CVyLinesAggregator* GetLinesAggregator() const { return m_aggLines.get(); }
  CVyPointsAggregator* GetPointsAggregator() const { return m_aggPoints.get(); }
  CVyCirclesAggregator* GetCirclesAggregator() const { return m_aggCircles.get(); }
  CVyBoxesAggregator* GetBoxesAggregator() const { return m_aggBoxes.get(); }
  CVyBoxesAggregator* GetFramesAggregator() const { return m_aggFrames.get(); }
  // The colour the traits set last (red low, alpha high), which the primitives draw with.
  uint32_t GetCurrentColor() const { return m_currentColor; }
  // Whether data of the kind is drawn once more in the highlight style.
  bool DrawSecondTimeForHighlight(int kind) const;
  // Faces of the hidden-line mode in the background colour; text unlit in shaded modes.
  void BeginFaces();
  void EndFaces();

  // The space the GL projection takes ("output"): eye coordinates of the pass. Model to output,
  // output to window pixels, and the view's up and view axes in output coordinates.
  OdGeMatrix3d GetModelToGLOutput();
  OdGeMatrix3d GetPixelMatrix() const;
  OdGeVector3d GetOutputUpAxis() const { return OdGeVector3d::kYAxis; }
  OdGeVector3d GetOutputViewAxis() const { return OdGeVector3d::kZAxis; }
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
  // The faces of the text being drawn also get their edges.
  bool m_textEdges = false;
  bool m_depthSplit = false;
  OdGeMatrix3d m_depthMatrix;
  float m_highlightThickness = 0.0f;
  short m_previewEffect = 2;
  uint32_t m_lastAlpha = 255;
  // The linetype the collected lines were given: they are drawn before another one takes the state.
  int m_aggregatedLinetype = 0;
  bool m_drawOrderCorrections = false;
  OdGeMatrix3d m_viewportMatrix;
  void createAggregators();
  std::unique_ptr<CVyLinesAggregator> m_aggLines;
  std::unique_ptr<CVyPointsAggregator> m_aggPoints;
  std::unique_ptr<CVyCirclesAggregator> m_aggCircles;
  std::unique_ptr<CVyBoxesAggregator> m_aggBoxes;
  std::unique_ptr<CVyBoxesAggregator> m_aggFrames;
  bool m_lightingWasOn = false;
  bool m_smoothWasOn = true;
  uint32_t m_faceColor = 0xFF000000u;
  uint32_t m_currentColor = 0xFF000000u;
  std::unique_ptr<CVyGLMaterialRenderer> m_materialRenderer;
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

  // ---- cached circles and arcs, conveyor primitives, points and boxes (own block) ----
  // Shared unit circles in the circle's plane: point k of D at (sin 2pik/D, cos 2pik/D, 0),
  // segment k from point k to point k + 1 (the last to point 0); the cache id is the first
  // vertex of the circle in the platform context's static circle buffer.
  struct CachedCircle
  {
    std::vector<OdGePoint3d> points;
    std::vector<uint32_t> indices;
    int cacheId = 0;
  };
  static const CachedCircle& GetCachedCircle(int points);
  // Point count and cache id of the cached circle for a circle s pixels across.
  void GetCachedNumPoints(int s, int& count, int& cacheId) const;
  // The framework's forms take s from the circle's size on screen.
  void DrawCachedCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void DrawCachedArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                     const OdGeVector3d& startVector, double sweep) override;
  // outputSpace: the geometry is in output coordinates already.
  virtual void DrawCachedCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal, int s,
                                OdGsMarker marker, bool outputSpace);
  virtual void DrawCachedArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                             const OdGeVector3d& startVector, double sweep, int s, OdGsMarker marker,
                             bool outputSpace);
  // Draws m indices of the n unit points placed by the matrix; setMatrix: the model-view is
  // set first (else the last one set stays).
  void DrawCachedCircle(const OdGePoint3d* points, int n, int m, const uint32_t* indices,
                        const OdGeMatrix3d& matrix, int cacheId, bool outputSpace, bool setMatrix);
  // The whole cached segments between the parameters from and to (0 .. 2pi) are drawn; the
  // end pieces go to endPoints and endIndices. False: too short for a whole segment, one
  // straight piece appended instead.
  bool PushCachedArc(double from, double to, std::vector<OdGePoint3d>& endPoints,
                     std::vector<int32_t>& endIndices, int pointCount, int cacheId,
                     const OdGePoint3d* cachedPoints, const uint32_t* cachedIndices,
                     const OdGeMatrix3d& matrix, bool outputSpace, bool setMatrix);
  // Cached circle draws (one per circle or per part of an arc) since the renderer was made.
  int GetCachedCircleDraws() const { return m_cachedCircleDraws; }
  // Of those, the ones drawn straight from the context's static circle buffer.
  int GetBufferCircleDraws() const { return m_bufferCircleDraws; }

  // The end of the geometry conveyor (cvyglrenderer_conveyor.cpp): geometry in the model
  // coordinates of the pass, placed by the renderer as its other paths place theirs.
  CVyGLRendererConveyor& GetConveyor();
  // A drawable's geometry through the conveyor.
  bool DrawObjectExt(OdGiDrawable* drawable) override;
  // What the conveyor's simplifier hands out.
  void conveyorPolylineOut(OdInt32 count, const OdGePoint3d* points);
  void conveyorPolygonOut(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal);
  // A planar polygon split into convex pieces, each drawn filled in one call; false (nothing
  // drawn) when it has no plane or cannot be split.
  bool fastDrawPolygon(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal);
  int GetConvexPiecesDrawn() const { return m_convexPieces; }
  // The vertex arrays of a conveyor shell, mesh or polygon piece (cvyglrenderer_arrays.cpp):
  // its points and the data per vertex (normals in Gouraud modes, true colours), set until
  // DestroyArrays.
  void CreateArrays(OdInt32 count, const OdGePoint3d* points, const OdGiVertexData* vertexData);
  void CreateVertexData(const OdGiVertexData* vertexData, OdInt32 count);
  void DestroyArrays();
  // CreateArrays calls since the renderer was made.
  int GetArraysCreated() const { return m_arraysCreated; }
  // Triangles (indices into the points of the arrays) drawn with the arrays' data per vertex.
  void DrawShellTriangles(const OdGePoint3d* points, OdInt32 count, const std::vector<uint32_t>& indices);
  const OdGiVertexData* GetShellVertexData() const { return m_shellData; }
  // Circles and circular arcs inside shapes may take the shared unit circles.
  void SetCachedCurvesAllowed(bool on) { m_cachedCurves = on; }
  bool AreCachedCurvesAllowed() const { return m_cachedCurves; }
  bool IsShapeDrawing() const { return m_shapeDrawing; }
  void SetShapeDrawing(bool on) { m_shapeDrawing = on; }

  // ---- points and boxes (cvyglrenderer_images.cpp) ----
  // Colours red in the low byte; outputSpace: the geometry is in output coordinates.
  void DrawPoint(const OdGePoint3d& point, uint32_t color, bool outputSpace);
  // The framework's points (in its output coordinates) as points of the pass.
  void pointOut(const OdGePoint3d& point) override;
  using CVyGsMetafileContext::DrawBox;
  void DrawBox(const OdGeExtents3d& extents, uint32_t color, bool outputSpace);
  // A raster image over the parallelogram of origin, u (a pixel's step along a row) and v
  // (along a column), in model coordinates: textured (from the tiles of the splitter's level
  // that suits the zoom) with its frame, or its frame alone while images are not shown. Two
  // boundary points or more clip it: in image pixels (x right, y down from the picture's top
  // left), two the opposite corners of a rectangle; the clip description, when given, brings
  // its own boundary in those pixels instead (and whether it keeps the outside).
  void DrawImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                 const OdGiRasterImage* image, const OdGePoint2d* boundary, unsigned boundaryCount,
                 bool transparency, double brightness, double contrast, double fade, const CVyClipInfo* clip);
  int GetTexturedImagesDrawn() const { return m_texturedImages; }
  // The width and the tile count of the level the last textured image was drawn from.
  int GetLastImageLevelWidth() const { return m_lastImageLevel; }
  int GetLastImageTiles() const { return m_lastImageTiles; }
  // Whether the last textured image was drawn by the programs (else on the fixed pipeline).
  bool LastImageUsedShaders() const { return m_lastImageShaders; }
  // Primitives drawn since the renderer was made: polylines (of two points or more) and single
  // points on the polyline path, points and boxes of DrawPoint, lines of text.
  int GetPolylineDraws() const { return m_polylineDraws; }
  int GetPointDraws() const { return m_pointDraws; }
  int GetTextDraws() const { return m_textDraws; }
  // Whether a line stipple in force (a highlight) is cut into dashes on the processor, because
  // the function object's programs lay none.
  bool StipplesOnProcessor() const;

private:
  friend class CVyGLRendererConveyor;
  int m_polylineDraws = 0;
  int m_pointDraws = 0;
  int m_textDraws = 0;
  double outputDrawOrderDepth(double z) const;
  int m_cachedCircleDraws = 0;
  int m_bufferCircleDraws = 0;
  int m_convexPieces = 0;
  int m_arraysCreated = 0;
  // The shell's points and colours (red in the low byte) while its arrays are set.
  std::vector<OdGePoint3d> m_shellPoints;
  std::vector<uint32_t> m_shellColors;
  std::vector<OdGeVector3d> m_shellNormals;
  const OdGiVertexData* m_shellData = nullptr;
  // CreateArrays switched smooth shading on for a gradient fill; DestroyArrays switches it off.
  bool m_shellSmooth = false;
  int m_texturedImages = 0;
  // The part of a picture (pixels, y down from its top left) that the view shows.
  OdGeExtents3d visiblePixels(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v, double w,
                              double h);
  int m_lastImageLevel = 0;
  int m_lastImageTiles = 0;
  bool m_lastImageShaders = true;
  // The clip of an image's boundary: its polygon and the matrix from image pixels to output.
  bool clipFor(CVyClipInfo& out, const OdGePoint3d& topLeft, const OdGeVector3d& u, const OdGeVector3d& v,
               const OdGePoint2d* boundary, unsigned count, const CVyClipInfo* given);
  bool m_cachedCurves = true;
  bool m_shapeDrawing = false;
  std::shared_ptr<CVyGLRendererConveyor> m_conveyor;

public:
  // ---- end of own block ----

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
  bool DrawOrderCorrections() const { return m_drawOrderCorrections; }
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

  // ---- vertices transformed on the processor ----
  // The matrix of modifier entry i: outer x entry x inner.
  static OdGeMatrix3d GetEntryMatrix(const CVyModifierTransformations& modifiers, size_t i);
  // Model (under the entry, when given) to output, with the split depth terms; projected: also
  // through the projection, for data drawn with an identity projection.
  OdGeMatrix3d GetSoftwareTransform(const CVyModifierTransformations* modifiers, size_t i, bool projected);
  // Model to output (matrix null: the calculator's), with the split depth terms; normalMatrix
  // receives the inverse transpose taken before them.
  OdGeMatrix3d GetModelToOutputTransform(const OdGeMatrix3d* matrix, OdGeMatrix3d* normalMatrix);
  // Points (and normals) transformed into the renderer's scratch arrays, which the pointers
  // then name; left alone when the matrix is the identity.
  void TransformGeometry(const OdGePoint3d*& points, size_t count, const OdGeVector3d*& normals,
                         size_t normalCount, const OdGeMatrix3d* matrix);
  // The GPU takes the model-view of the data; without it the data is transformed here.
  void ApplyModelToOutputTransform(const OdGePoint3d*& points, size_t count, const OdGeVector3d*& normals,
                                   size_t normalCount, const CVyModifierTransformations* modifiers, size_t i);
  // Line data rebuilt as separate segments in output coordinates (projected ones when
  // projected); the arrays are the renderer's until the next call.
  CVyIndexedVertexData PrepareVertexDataSoftware(const CVyIndexedVertexData& data, bool projected,
                                                 const CVyModifierTransformations* modifiers, size_t i);
  // Whether the data under the entry (or none) is smaller than a pixel.
  using CVyGsMetafileContext::CheckSmallObjects;
  bool CheckSmallObjects(const OdGeExtents3d* extents, const OdGeMatrix3d* matrix);

  // ---- indexed lines ----
  void DrawLinesIndexed(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                        CVyModifierTransformations* modifiers) override;
  // Thin lines of one instance.
  void DrawLinesIndexedOld(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                           CVyModifierTransformations* modifiers, size_t entry);
  // Wide lines as triangles with round joints, in pixels of the current line width. False,
  // before anything is drawn, when they cannot be drawn so: the caller draws them otherwise.
  bool drawLineStripeIndexedLW(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                               CVyModifierTransformations* modifiers);
  // A wide polyline in output coordinates, built like wide indexed lines.
  virtual void DrawPolylineLW(int count, const OdGePoint3d* points);
  // Whether triangles can be drawn with the current program.
  bool CanDrawTriangles();
  // Whether thin lines of the current traits' linetype are drawn whole with its linetype
  // program now (the profile has a linetype cache, the pattern is one it can lay, no stipple or
  // wide line is in the way); otherwise lines keep the stipple path and draw as they come.
  bool CanDrawLinetyped(const OdGeExtents3d* extents);
  // Sets up the line-typed draw of the current traits for the lines about to be drawn; the
  // cache while it is started, null when the lines draw without it.
  CVyGLLineTypeCache* StartLinetypedLines();
  // Indexed lines and triangles refused (not drawn) because their arrays disagree with their counts.
  int GetRefusedLineDraws() const { return m_refusedLineDraws; }

  // ---- polylines and polygons ----
  void DrawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                    const OdGeExtents3d* extents, OdGsMarker marker) override;
  void DrawPline(OdInt32 count, const OdGePoint3d* points, const double* bulges, bool closed) override;
  void DrawShell(OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize,
                 const OdInt32* faces) override;
  void DrawPolylinePrivate(int count, const OdGePoint3d* points, const OdGeVector3d* normal, bool aggregate);
  // A closed frame of four corners.
  void DrawFrame(unsigned count, const OdGePoint3d* points);
  // A closed outline and, filled, a triangle strip (exact for convex polygons); null points:
  // the current vertex array.
  void DrawPolygon(unsigned count, const OdGePoint3d* points, const OdGeVector3d* normals) override;
  // Text in one-pixel strokes; TrueType text takes a quality from its height on screen.
  void DrawText(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                const wchar_t* text, int length, bool raw, const OdGiTextStyle* style) override;
  // The quality of the last TrueType text: its height in pixels within 1 .. 100 (0: none yet).
  int GetTextQuality() const { return m_textQuality; }

  // ---- indexed triangles ----
  void DrawTrianglesIndexed(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                            CVyModifierTransformations* modifiers) override;
  void DrawTrianglesIndexedOld(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                               CVyModifierTransformations* modifiers, size_t entry);
  bool IsPlayTrianglesByOne(const uint32_t* colors, const OdGeVector3d* normals) const;
  // Colours per vertex of a gradient fill are blended: smooth shading on, true when this
  // switched it on and the caller switches it off again after its draw.
  bool RestoreTrianglesShadeMode(const uint32_t* colors);
  // Vertices, normals, colours (opaque: alpha is the traits'), draw orders and indices.
  void SetAttributesForTriangles(const CVyIndexedVertexData& data, const OdGePoint3d* points,
                                 const OdGeVector3d* normals);
  bool IsThinTriangleFixRequired() const;
  bool IsDegeneratedTriangleFixRequired() const;
  void DrawTriangleFixes(const OdGeExtents3d* extents, unsigned mode, size_t count, const uint32_t* indices,
                         size_t first, size_t baseVertex);
  void HighLightTriangles(size_t count, const uint32_t* indices, size_t first);
  // Boundaries that keep thin triangles visible; the renderers that can draw them say how.
  virtual void DrawTriangleBoundaries(unsigned mode, size_t count, const uint32_t* indices, size_t first,
                                      size_t baseVertex);

  // The scratch arrays of the last primitive built (wide lines: its triangles; a filled
  // polygon: its strip).
  const std::vector<OdGePoint3d>& GetSegmentPoints() const { return m_segmentPoints; }
  bool IsImageDrawing() const { return m_imageDrawing; }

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
  void drawTrianglesByOne(size_t count, const uint32_t* indices, const OdGePoint3d* points);
  // Data whose arrays disagree with its counts is refused with an error before any span.
  bool checkData(const CVyIndexedVertexData& data);
  // The draw orders (or the default one) with the modifiers' shifts added; null without
  // modifiers and without orders.
  const float* shiftedOrders(const float* orders, size_t count, const CVyModifierTransformations* modifiers);
  std::vector<float> m_shiftedOrders;
  std::vector<OdGeVector3d> m_transformedNormals;
  std::vector<uint32_t> m_lineIndices;
  std::vector<OdGePoint3d> m_wideLinePoints;
  std::vector<OdGePoint3d> m_segmentPoints;
  std::vector<OdGeVector3d> m_segmentNormals;
  std::vector<OdUInt32> m_segmentColors;
  std::vector<uint32_t> m_vertexColors;
  std::vector<uint32_t> m_softwareIndices;
  std::vector<OdGePoint3d> m_joints;
  std::vector<OdGePoint3d> m_ringPoints;
  std::vector<OdGeVector3d> m_ringNormals;
  int m_refusedLineDraws = 0;
  int m_textQuality = 0;
  bool m_imageDrawing = false;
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
