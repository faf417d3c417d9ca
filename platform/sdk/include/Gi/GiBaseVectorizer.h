#pragma once

#include <vector>

#include "Gi/GiContext.h"
#include "Gi/GiConveyorGeometry.h"
#include "Gi/GiDrawable.h"
#include "Gi/GiWorldDraw.h"
#include "Gi/GiXform.h"

// A view that is the world seen from above, one pixel per unit (what worldDraw-only drawing
// and queries run with).
class ODSDK_EXPORT OdGiDummyViewport : public OdGiViewport
{
public:
  OdGeMatrix3d getModelToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getEyeToModelTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getWorldToEyeTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGeMatrix3d getEyeToWorldTransform() const override { return OdGeMatrix3d::kIdentity; }
  OdGePoint3d getCameraLocation() const override { return OdGePoint3d(0, 0, 1); }
  OdGePoint3d getCameraTarget() const override { return OdGePoint3d::kOrigin; }
  OdGeVector3d getCameraUpVector() const override { return OdGeVector3d::kYAxis; }
  bool isPerspective() const override { return false; }
  double pixelsPerUnit() const override { return 1.0; }
  OdUInt32 viewportId() const override { return 0; }
};

// The traits the output draws with once by-layer and by-block are resolved: a colour that is
// an index (1 to 255) or true colour, the linetype (null: continuous), the layer the geometry
// belongs to (layer 0 inside a block takes the reference's).
struct OdGiEffectiveTraits
{
  OdCmEntityColor color;
  OdDbObjectId layer;
  OdDbObjectId linetype;
  double linetypeScale = 1.0;
  OdDb::LineWeight lineWeight = OdDb::kLnWtByLwDefault;
  OdGiFillType fillType = kOdGiFillNever;
  OdGsMarker marker = -1;
  OdDbObjectId material;
  // Feedback drawn dashed whatever the linetype.
  bool dashed = false;
  // OdGiSubEntityTraits::DrawFlags of what follows.
  OdUInt32 drawFlags = 0;
  OdCmTransparency transparency;
};

// Draws drawables into a conveyor: each drawable sets its traits, is skipped when invisible or
// on a layer that is off or frozen (unless the flags say otherwise), and draws its geometry
// through this object, which carries it through the model transform to the output. Nested
// drawables (a block's entities) are drawn in place with the enclosing traits restored after.
class ODSDK_EXPORT OdGiBaseVectorizer : public OdGiWorldDraw,
                                        public OdGiViewportDraw,
                                        public OdGiGeometry,
                                        public OdGiDrawableTraits
{
public:
  enum Flags
  {
    kSuppressViewportDraw = 1 << 0,
    kDrawInvisibleEnts = 1 << 1,
    kDrawLayerOff = 1 << 2,
    kDrawLayerFrozen = 1 << 3
  };

  OdGiBaseVectorizer();
  ~OdGiBaseVectorizer() override;

  void setContext(OdGiContext* context) { m_context = context; }
  OdGiContext* context() const override { return m_context; }
  // Where the geometry goes, in world coordinates; null drops it.
  void setOutput(OdGiConveyorGeometry* output);
  OdGiConveyorGeometry* output() const { return m_output; }
  void setViewport(OdGiViewport* viewport) { m_viewport = viewport; }
  OdUInt32 flags() const { return m_flags; }
  void setFlags(OdUInt32 flags) { m_flags = flags; }
  void setDeviation(double deviation) { m_deviation = deviation; }
  void setRegenType(OdGiRegenType type) { m_regenType = type; }
  // Whether what is drawn now is being dragged.
  void setDragging(bool dragging) { m_dragging = dragging; }
  // The picture the drawing is for (not owned; null: everything is drawn).
  void setDrawWindow(const OdGiDrawWindow* window) { m_window = window; }

  // A run of drawing into one view begins and ends (a compare worker around all its entities).
  // The base keeps nothing from one drawable to the next and has nothing to do.
  virtual void beginViewVectorization() {}
  virtual void endViewVectorization() {}

  // Draws a top-level drawable; false when it was left out (invisible, layer off or frozen) or
  // drew nothing.
  bool doDraw(const OdGiDrawable* drawable);
  // The step every drawable takes, top-level and nested alike (a block's entities, the parts of a
  // dimension): a derived vectorizer overrides it to look at or leave out each drawable, and
  // calls this base form to draw it. drawableFlags are the caller's (0 from this class).
  virtual bool doDraw(OdUInt32 drawableFlags, const OdGiDrawable* drawable);
  // The traits of the geometry drawn now.
  const OdGiEffectiveTraits& effectiveTraits() const;
  // How deep the drawing is nested (1 for a top-level drawable's own geometry).
  int nestingDepth() const { return static_cast<int>(m_stack.size()); }
  const OdGiDrawable* currentDrawable() const { return m_stack.empty() ? nullptr : m_stack.back().drawable; }

  // OdGiCommonDraw
  OdGiGeometry& geometry() override { return *this; }
  OdGiSubEntityTraits& subEntityTraits() override { return *this; }
  OdGiRegenType regenType() const override { return m_regenType; }
  bool isDragging() const override { return m_dragging; }
  const OdGiDrawWindow* drawWindow() const override { return m_window; }
  double deviation(const OdGePoint3d& point) const override { return m_deviation; }
  OdGiViewport& viewport() const override;

  // OdGiGeometry
  void polyline(OdInt32 count, const OdGePoint3d* points, bool closed = false, bool dashed = false) override;
  void polygon(OdInt32 count, const OdGePoint3d* points) override;
  void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void circle(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third) override;
  void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                   const OdGeVector3d& startVector, double sweepAngle,
                   OdGiArcType arcType = kOdGiArcSimple) override;
  void circularArc(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                   OdGiArcType arcType = kOdGiArcSimple) override;
  void ellipArc(const OdGeEllipArc3d& arc, OdGiArcType arcType = kOdGiArcSimple) override;
  void nurbs(const OdGeNurbCurve3d& curve) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
            double height, double width, double oblique, const OdString& message) override;
  void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
            const OdChar* message, OdInt32 length, bool raw, const OdGiTextStyle* style) override;
  void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
             const OdInt32* faceList) override;
  void shell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
             const OdInt32* faceList, const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
             const OdGiVertexData* vertexData) override;
  void mesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList) override;
  void xline(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void ray(const OdGePoint3d& base, const OdGePoint3d& through) override;
  void worldLine(const OdGePoint3d points[2]) override;
  void rasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                     const OdGiRasterImage* image) override;
  void pushModelTransform(const OdGeMatrix3d& xform) override;
  void popModelTransform() override;
  OdGeMatrix3d getModelToWorldTransform() const override;
  void draw(const OdGiDrawable* drawable) override;

  // OdGiSubEntityTraits
  void setColor(OdUInt16 color) override;
  void setTrueColor(const OdCmEntityColor& color) override;
  void setLayer(const OdDbObjectId& layerId) override;
  void setLineType(const OdDbObjectId& linetypeId) override;
  void setLineTypeScale(double scale) override;
  void setLineWeight(OdDb::LineWeight lineWeight) override;
  void setFillType(OdGiFillType fillType) override;
  void setSelectionMarker(OdGsMarker marker) override;
  void setMaterial(OdDbObjectId materialId) override;
  void setDrawFlags(OdUInt32 flags) override;
  void setTransparency(const OdCmTransparency& transparency) override;
  OdCmTransparency transparency() const override { return m_traits.transparency; }
  OdUInt32 drawFlags() const override { return m_traits.drawFlags; }
  OdUInt16 color() const override;
  OdCmEntityColor trueColor() const override { return m_traits.color; }
  OdDbObjectId layer() const override { return m_traits.layer; }
  OdDbObjectId lineType() const override { return m_traits.linetype; }
  double lineTypeScale() const override { return m_traits.linetypeScale; }
  OdDb::LineWeight lineWeight() const override { return m_traits.lineWeight; }
  OdGiFillType fillType() const override { return m_traits.fillType; }
  OdGsMarker selectionMarker() const override { return m_traits.marker; }
  OdDbObjectId material() const override { return m_traits.material; }

protected:
  // The effective traits changed: the output should draw what follows with them.
  virtual void onTraitsModified() {}
  // Whether the drawable is left out; by default invisible ones and those on layers that are
  // off or frozen, as the flags allow.
  virtual bool isSkipped(OdUInt32 attributeFlags) const;
  // The node the geometry enters (the model transform, which hands on to the output).
  OdGiConveyorGeometry& entry();

private:
  struct Level
  {
    const OdGiDrawable* drawable = nullptr;
    OdGiEffectiveTraits traits;    // as the drawable set them
    OdGiEffectiveTraits effective; // resolved
    bool dashed = false;
  };
  bool drawNested(const OdGiDrawable* drawable);
  void resolveTraits() const;
  void traitsChanged();

  OdGiContext* m_context = nullptr;
  OdGiConveyorGeometry* m_output = nullptr;
  OdGiViewport* m_viewport = nullptr;
  OdGiDummyViewport m_dummyViewport;
  OdUInt32 m_flags = 0;
  double m_deviation = 0.0;
  OdGiRegenType m_regenType = kOdGiStandardDisplay;
  bool m_dragging = false;
  const OdGiDrawWindow* m_window = nullptr;
  OdGiXform m_xform;
  std::vector<OdGeMatrix3d> m_transforms;
  std::vector<Level> m_stack;
  OdGiEffectiveTraits m_traits; // the traits being set
  mutable OdGiEffectiveTraits m_effective;
  mutable bool m_effectiveValid = false;
  bool m_dashedOverride = false;
};
