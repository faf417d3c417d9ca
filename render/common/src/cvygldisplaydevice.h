#pragma once

#include <QPointer>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "Gi/GiRasterImage.h"
#include "Gi/GiWorldDraw.h"
#include "cvydisplaydevice.h"
#include "cvygldisplaycontext.h"
#include "vyglobject.h"
#include "cvyoverallqopenglwidget.h"
#include "cvygscache.h"
#include "cvygsgroupeddata.h"
#include "glcommon_export.h"

class CVyGLBufferCommon;
class QElapsedTimer;
class CVyGLImplCommon;
class CVyGLPlatformContextCommon;
class CVyGLRenderer;
class CVyViewDrawInfo;
class CVyGsMetafileContext;
class CVyInputPointManagerImpl;
class OdGiDrawable;

// The display context of a document window drawn with OpenGL: the drawing window widget that it
// puts into the document window and takes away with itself.
class GLCOMMON_EXPORT CVyGLWindowDisplayContext : public CVyGLDisplayContext
{
public:
  CVyGLWindowDisplayContext(QWidget* documentWindow, CVyDocument* document);
  ~CVyGLWindowDisplayContext() override;

  CVyOverallQOpenGLWidget* GetGLWidget() const { return m_widget.data(); }
  QWidget* GetWidget() const override;
  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }
  void Resize(int width, int height) override;
  // The window draws straight to the screen: the picture is a token pixel that only says the
  // context has a surface to show.
  QImage& GetPicture() override { return m_token; }
  // The window as it paints now, without the trackers and the cross-hair, at the asked size;
  // null without a window or for a bad size.
  QImage GetScreenPicture(int width, int height) override;
  void SetDevice(CVyDisplayDevice* device) override;
  void RequestRepaint() override;
  void OnDocumentDestroyed() override;

  CVyGLPlatformContextCommon* GetGLPlatformContext() const override;
  int GetGLWidth() const override;
  int GetGLHeight() const override;
  bool makeCurrent() override;

private:
  QPointer<CVyOverallQOpenGLWidget> m_widget;
  int m_width = 0;
  int m_height = 0;
  QImage m_token{1, 1, QImage::Format_ARGB32_Premultiplied};
};

// The display device of a document whose window draws with OpenGL. The framework decides what
// is drawn; the device puts the screen together: background, the paper of a paper layout, the
// drawing of each view through a renderer of the window's platform context, and the trackers.
// The drawing's geometry is kept in vertex buffers between frames, so that a redraw after a
// zoom or pan only draws.
class GLCOMMON_EXPORT CVyGLDisplayDevice : public CVyDisplayDevice
{
public:
  // A picture placed in the drawing, drawn through the renderer's textures with its settings.
  struct PlacedImage
  {
    OdGePoint3d origin;
    OdGeVector3d u, v;
    OdGiRasterImagePtr image;
    double brightness = 50.0, contrast = 50.0, fade = 0.0;
    bool transparent = false;
    // The entity's colour, the ink of a one-bit picture.
    OdUInt32 color = 0xFFFFFFFFu;
    // The image entity; a highlighted one is not drawn with the drawing.
    OdDbObjectId entity;
    // A clipped image's boundary in the picture's pixels (y down from its top left); empty when
    // it is not clipped.
    std::vector<OdGePoint2d> clip;
  };

  // Draw-context kinds: the scene of a view, the trackers.
  static constexpr int kSceneContext = 2;
  static constexpr int kTrackerContext = 4;
  static constexpr int kOutsideContext = 10;

  CVyGLDisplayDevice(CVyDocument* document, CVyDisplayContext* context);
  ~CVyGLDisplayDevice() override;

  // A new draw context of the kind (owned by the caller): 2 and 4 a display renderer for the
  // given display context (the device's own when null); any other kind none.
  CVyGsMetafileContext* CreateDrawContext(int type, CVyDisplayContext* display = nullptr, int = 0);
  int GetCurrentRenderEngine() const { return 2; }

  // Tracker flags of a composition: bit 0 the trackers are drawn (the window draws them with
  // its painter over the picture), bit 1 the device draws them with a painter itself.
  static constexpr int kTrackersGL = 1;
  static constexpr int kTrackersPainter = 2;
  // Puts the screen together in the bound target buffer (the context current).
  void ComposeGLScreenPicture(bool viewPictures, CVyGLBufferCommon* target, int trackerFlags);

  void DrawingChanged() override;
  // While the window first shows, the model space's geometry is made on another thread as the
  // window's OpenGL context and programs are made, when the drawing's model space holds plain
  // curves only; its first picture takes it when nothing it was made from changed since.
  void BeginFirstShow() override;
  void EndFirstShow() override;
  // The window has its size, its context is not made yet: that build starts.
  void PrepareGeometry(int width, int height);
  // Geometry builds that a picture took from the window's first show.
  int GetPreparedBuilds() const { return m_preparedBuilds; }
  // The window's platform context goes: the device lets its buffers go while the context is
  // still current (alive), or forgets them when they went with an earlier context.
  void ReleaseGLData(bool alive);
  // The highlighted entities (the pick-first set) over the composed picture, dashed, as the
  // painter device shows them; the OpenGL geometry leaves them out.
  void DrawHighlighted(QPainter& painter);
  const std::vector<OdDbObjectId>& GetHighlighted() const { return m_highlighted; }
  // The same over the picture in the bound buffer with a renderer of the window's platform
  // context, through a tracker draw context: the highlighted entities dashed and, given a
  // manager, its trackers, each drawable through the renderer's geometry conveyor. False when
  // no OpenGL renderer can draw them (the painter forms above then do).
  bool DrawOverlayGL(CVyInputPointManagerImpl* manager);
  // One drawable of the overlay through the renderer of a running tracker pass; highlighted
  // draws it dashed. The colour, layer and linetype are the drawable's own, else the ink.
  static void DrawOverlayDrawable(CVyGLRenderer& renderer, const OdGiDrawable* drawable,
                                  const OdGeMatrix3d& xform, bool highlighted, const ODCOLORREF* palette);
  int GetOverlayPasses() const { return m_overlayPasses; }

  // The glow of highlighted trackers (behaviour 0 the selected entities, 1 the dynamic ones),
  // made when the function object's highlight type is 2. computePostProcessedImage draws the
  // trackers into filter buffer 0 and runs the filters; false when nothing could be drawn.
  // blitPostProcessedImage lays the finished glow into the bound buffer.
  bool computePostProcessedImage(CVyGLBufferCommon* target, int behaviour);
  void blitPostProcessedImage(CVyGLBufferCommon* target, int behaviour);
  // The filter passes over what filter buffer 0 holds: widened and coloured into 1, blurred
  // across into 2 and along into 3 (behaviour 0) or 4 (1), then the sharp trackers laid over at
  // a part of the opacity unless sharpOverlay is false. The buffers must have the size w x h.
  // False when a filter program of the profile cannot start.
  static bool RunGlowFilters(CVyGLImplCommon& gl, int w, int h, int behaviour, uint32_t color, double opacity,
                             bool sharpOverlay);
  // The glow of the behaviour blended into the bound buffer at the opacity.
  static void BlitGlow(CVyGLImplCommon& gl, int w, int h, int behaviour, double opacity);
  // Compositions that made a glow and that laid one under the trackers.
  int GetGlowComputations() const { return m_glowComputations; }
  int GetGlowBlits() const { return m_glowBlits; }

  // The palette layer: at most count colours (never more than 256) are taken, the rest comes
  // from the standard palette of the background the first colour names.
  void setLogicalPalette(const ODCOLORREF* colors, int count);
  const ODCOLORREF* getLogicalPalette(int& count) const;

  // For diagnostics and tests: compositions made, passes that drew trackers, and the segments
  // of the geometry the vertex buffers hold.
  int GetCompositions() const { return m_compositions; }
  int GetTrackerPasses() const { return m_trackerPasses; }
  size_t GetCachedSegments() const { return m_segments; }
  // Nodes of the last pass drawn whole through a linetype program, and nodes drawn in dashes
  // cut on the processor because the renderer could not lay their pattern.
  int GetLinetypedDraws() const { return m_linetypedDraws; }
  // The grid lines the last pass drew.
  int GetGridLines() const { return m_gridLines; }
  int GetProcessorDashedDraws() const { return m_processorDashedDraws; }
  bool DrewLineweights() const { return m_weightsDrawn; }
  // Times of the last geometry build and the last composition, in milliseconds.
  double GetLastBuildMs() const { return m_lastBuildMs; }
  // The entities drawn one by one before a drawing counts as large, and those of each part a
  // large drawing is built in (4096 and 2048); tests make them small.
  static void SetLargeDrawingParts(int drawnAlone, int partEntities);
  // The paper layout the last composition showed (null for model space) and the viewports of
  // it that showed model space.
  const OdDbObjectId& GetPaperLayoutShown() const { return m_shownLayout; }
  int GetViewportsDrawn() const { return m_viewportsDrawn; }
  // Passes that drew the view's picture anew, and compositions that put it on the screen.
  int GetPictureRenders() const { return m_pictureRenders; }
  // Pans that moved the last picture and drew only the strips it no longer covered.
  int GetPictureShifts() const { return m_pictureShifts; }
  int GetPictureBlits() const { return m_pictureBlits; }

protected:
  // The framework's update: nothing is painted here, the next composition draws.
  QImage RenderPicture(const CVyViewDrawInfo& info, CVyViewImpl* view,
                       const std::vector<OdDbObjectId>* highlighted) override;

private:
  CVyGLDisplayContext* glContext() const;
  // The overlay pass; glowSource draws only the highlighted entities whole, for the glow.
  bool drawOverlayPass(CVyInputPointManagerImpl* manager, bool glowSource);
  // Turns the drawing's model space into line nodes, fine enough for the pixel size (world units).
  void buildGeometry(double pixelSize);
  // What a pass over the view builds its geometry for: the pixel size (world units), TEXTFILL
  // and the view's single colour (-1 for none).
  struct PassSettings
  {
    double pixelSize = 1.0;
    bool textFill = true;
    long long singleColor = -1;
  };
  static PassSettings passSettings(CVyViewImpl* view);
  // The picture of the view at that size that repeated geometry is built for, with a margin.
  static std::optional<OdGiDrawWindow> viewWindow(CVyViewImpl* view, int width, int height);
  // The build in steps: what it reads, the collection of the entities (on any thread; false
  // when plainOnly met an entity that only the main thread may draw), the old geometry let go,
  // and the collection stored.
  struct GeometryInputs;
  struct ModelSpaceBuild;
  GeometryInputs geometryInputs(double pixelSize, bool textFill, long long singleColor) const;
  // Whether a view that draws the model space is shaded (the solids' faces are made).
  bool facesWanted() const;
  static bool collectModelSpace(ModelSpaceBuild& build, bool plainOnly);
  void beginGeometry(double pixelSize);
  void installGeometry(ModelSpaceBuild& build, const QElapsedTimer& clock, double elsewhereMs);
  // The build of the first show, when it was made from what the pass would build from.
  bool takePreparedGeometry(double pixelSize);
  void dropPreparedGeometry();
  std::unique_ptr<ModelSpaceBuild> m_prepared;
  bool m_firstShow = false;
  int m_preparedBuilds = 0;
  // The highlighted entities leave the nodes and the others come back, by rewriting the indices
  // of the nodes that hold them (fresh: nodes not stored yet); the geometry is not made again.
  void applyHighlight(bool fresh);
  bool isHidden(const OdDbObjectId& id) const;
  void releaseGeometry();
  void drawView(CVyViewImpl* view, int width, int height);
  // Starts a pass of the scene over the stored geometry into `pass`: the renderer that draws it,
  // or null (and nothing started) without one. endScenePass ends it.
  CVyGLRenderer* beginScenePass(CVyGLDisplayContext* context, CVyViewDrawInfo& info, CVyViewImpl* view,
                                std::unique_ptr<CVyGsMetafileContext>& pass);
  void endScenePass(CVyGsMetafileContext* pass);
  // The colours the geometry is made with: a paper layout's sheet is white whatever the
  // window's background.
  const ODCOLORREF* geometryPalette() const;
  // The paper's colour on a sheet.
  ODCOLORREF sheetColour() const;

  // The view drawn into its own picture, drawn anew only when the view, the window, the drawing
  // or the colours changed, and copied into the bound target; false when the view is to be
  // drawn straight into the target: while it changes from frame to frame, or when the context
  // cannot copy between framebuffers.
  bool composeViewPicture(CVyViewImpl* view, int width, int height);
  void releaseViewPicture(bool alive);

  // Paper layouts (their own file). The current paper layout, null for model space.
  OdDbObjectId currentPaperLayout() const;
  // The view follows a change of layout: each layout keeps its own view, a paper layout seen
  // for the first time shows the whole sheet.
  void followLayout(CVyViewImpl* view, const OdDbObjectId& layout);
  // Sheet, viewports' model views and the layout's own entities; false when none is current.
  bool composePaperLayout(CVyViewImpl* view, int width, int height);
  void drawViewports(CVyViewImpl* view, int width, int height);
  void drawPaperSpace(CVyViewImpl* view, int width, int height);
  // The entities of a block other than model space into nodes of their own (viewports left out).
  void buildSpaceGeometry(const OdDbObjectId& spaceId, double pixelSize, CVyGsGroupedDataManager& into,
                          std::vector<CVyGsGroupedDataPtr>& nodes, OdGeExtents3d& extents);
  // The model-space nodes are recorded once into the profile's cache and replayed each frame;
  // the recording follows the geometry and the view's draw and render modes.
  bool recordModelSpace(CVyGLPlatformContextCommon* platform, const CVyViewDrawInfo& info, CVyViewImpl* view);
  void drawModelSpace(CVyGLRenderer& renderer, const CVyViewDrawInfo& info, bool recorded);
  // Without a live context the recording's buffers went with it.
  void dropRecording(bool alive);

  // The model space's pictures, drawn between its filled areas and its strokes.
  void drawImages(CVyGLRenderer& renderer);
  // The gradient fills, blended, after the filled areas.
  void drawGradients(CVyGLRenderer& renderer);
  // The strokes with a line weight as bands of it, when the pass shows line weights.
  // The shaded view's faces of solids, before the rest of the model space.
  void drawShaded(CVyGLRenderer& renderer, CVyViewImpl* view);
  void drawGrid(CVyGLRenderer& renderer, const CVyViewDrawInfo& info);
  void drawWeighted(CVyGLRenderer& renderer, const CVyViewDrawInfo& info);

  std::unique_ptr<CVyGsGroupedDataManager> m_geometry;
  std::vector<CVyGsGroupedDataPtr> m_nodes;
  // The world extents of each of m_nodes, for the passes that draw a part of the window.
  std::vector<OdGeExtents3d> m_nodeExtents;
  // While set, a pass draws only the nodes that reach this window rectangle (OpenGL pixels:
  // left, bottom, right, top) and draws them directly.
  bool m_culling = false;
  std::array<long, 4> m_cullRect{};
  CVyViewImpl* m_cullView = nullptr;
  int m_cullWidth = 0;
  int m_cullHeight = 0;
  bool reachesCullRect(CVyViewImpl* view, const OdGeExtents3d& extents, int width, int height) const;
  // The first m_areaNodes of m_nodes are filled areas; the nodes from m_plainNodes on are the
  // weighted strokes.
  size_t m_areaNodes = 0;
  size_t m_plainNodes = 0;
  std::vector<CVyGsGroupedDataPtr> m_gradientNodes;
  // Solids' faces for the shaded views, lit flat and smooth.
  std::vector<CVyGsGroupedDataPtr> m_flatNodes;
  std::vector<CVyGsGroupedDataPtr> m_smoothNodes;
  int m_shadedDraws = 0;
  // Whether the model space build made the solids' faces, and whether a floating viewport of the
  // sheet shown last wants them: a wireframe view facets nothing.
  bool m_geometryFaces = false;
  bool m_sheetFaces = false;
  // The nodes' indices by entity: all of them as made, and the runs of each entity (its number
  // in m_owners, the position of its first index).
  struct OwnedIndices
  {
    CVyGsGroupedDataPtr node;
    std::shared_ptr<const std::vector<OdUInt32>> all;
    std::vector<std::pair<int, OdUInt32>> runs;
  };
  std::vector<OwnedIndices> m_owned;
  std::vector<OdDbObjectId> m_owners;
  // By entity number: left out of the nodes now.
  std::vector<char> m_hidden;
  bool m_highlightStale = false;
  // Entities whose highlight changed since the view's picture was drawn, by requests that
  // changed nothing else: the picture is drawn anew only where they lie.
  std::vector<OdDbObjectId> m_litPending;
  int m_lastDrawMode = -1;
  int m_lastRenderMode = -1;
  // Draws the picture anew over the pending entities' box; false (nothing drawn) when the box
  // cannot be told.
  bool patchPicture(CVyViewImpl* view, int width, int height);
  // TEXTFILL the geometry was made with.
  bool m_geometryTextFill = true;
  // The single colour the geometry was made in (the view's single-colour mode), -1 for none.
  long long m_geometrySingleColor = -1;
  std::vector<PlacedImage> m_images;
  int m_imageDraws = 0;
  // Strokes of a dashed linetype: drawn whole while the renderer can lay the pattern, else the
  // copy cut into dashes.
  struct LinetypedNodes
  {
    OdDbObjectId linetype;
    double scale = 1.0;
    ODCOLORREF color = 0;
    std::vector<CVyGsGroupedDataPtr> whole;
    std::vector<CVyGsGroupedDataPtr> dashed;
  };
  std::vector<LinetypedNodes> m_linetyped;
  // Strokes of a line weight above the thinnest: among the plain strokes while LWDISPLAY is
  // off, drawn as bands of their weight while it is on.
  struct WeightedNodes
  {
    int weight = 0; // hundredths of a millimetre
    ODCOLORREF color = 0;
    std::vector<CVyGsGroupedDataPtr> nodes;
  };
  std::vector<WeightedNodes> m_weighted;
  // The last pass drew its weighted strokes as bands.
  bool m_weightsDrawn = false;
  int m_linetypedDraws = 0;
  int m_gridLines = 0;
  int m_processorDashedDraws = 0;
  OdGeExtents3d m_geometryExtents;
  bool m_geometryStale = true;
  double m_geometryPixel = 0.0;
  // The view now, and the one the geometry was built for; whether the build left repeated
  // geometry out of it.
  std::optional<OdGiDrawWindow> m_viewWindow;
  std::optional<OdGiDrawWindow> m_geometryWindow;
  bool m_geometryCulled = false;
  OdDbDatabase* m_geometryOf = nullptr;
  CVyGLPlatformContextCommon* m_geometryContext = nullptr;
  size_t m_segments = 0;
  int m_entities = 0;
  int m_passes = 0;
  int m_compositions = 0;
  int m_trackerPasses = 0;
  double m_lastBuildMs = 0.0;
  std::vector<ODCOLORREF> m_logicalPalette;
  std::vector<OdDbObjectId> m_highlighted;
  std::vector<OdDbObjectId> m_offScreen;
  int m_overlayPasses = 0;
  // The last composition made the selected entities' glow.
  bool m_glowReady = false;
  int m_glowComputations = 0;
  int m_glowBlits = 0;

  struct KeptView
  {
    OdGePoint3d target;
    OdGeVector3d direction;
    OdGeVector3d up;
    double height = 0.0;
  };
  // The views of the layouts left, by layout (null: model space).
  std::map<OdDbObjectId, KeptView> m_layoutViews;
  OdDbObjectId m_shownLayout;
  bool m_layoutFollowed = false;
  int m_viewportsDrawn = 0;
  std::vector<CVyGsGroupedDataPtr> m_paperNodes;
  OdGeExtents3d m_paperExtents;
  OdDbObjectId m_paperGeometryOf;
  CVyGLPlatformContextCommon* m_paperContext = nullptr;
  double m_paperPixel = 0.0;

  struct PictureKey;
  // A view moved in its plane by whole pixels: the last picture shifted and the uncovered
  // strips drawn; false (nothing done) otherwise.
  bool panPicture(CVyViewImpl* view, const PictureKey& key, int width, int height);
  struct PictureKey
  {
    OdGePoint3d target;
    OdGeVector3d direction;
    OdGeVector3d up;
    double height = 0.0;
    int width = 0;
    int heightPixels = 0;
    ODCOLORREF background = 0;
    OdDbDatabase* database = nullptr;
    int requests = -1;
    // The view's single colour (a comparison's result over it); negative: the entities' own.
    long long singleColor = -1;
    bool operator==(const PictureKey& other) const;
  };
  // The picture's framebuffer and its colour and depth-stencil render buffers.
  VyGLObject m_pictureFramebuffer;
  VyGLObject m_pictureBuffers[2];
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;
  CVyGLPlatformContextCommon* m_pictureContext = nullptr;
  PictureKey m_pictureKey;
  // The view last drawn straight into the window.
  PictureKey m_directKey;
  // Updates the framework asked for: each makes the picture anew.
  int m_renderRequests = 0;
  int m_pictureRenders = 0;
  int m_pictureBlits = 0;
  int m_pictureShifts = 0;
  bool m_paperStale = true;
  std::unique_ptr<CVyGsCache> m_recording;
  int m_recordedKey = -1;
  bool m_recordedNow = false;
  int m_recordings = 0;
  // How the last pass drew model space: "recorded", "replayed" or "drawn".
  const char* m_modelSpacePass = "drawn";
};
