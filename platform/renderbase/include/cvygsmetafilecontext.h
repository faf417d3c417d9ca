#pragma once

#include <string>
#include <vector>

#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "Gi/GiPalette.h"
#include "cvygsgroupeddata.h"
#include "cvygsmatrixcalculator.h"
#include "cvygstraitscalculator.h"
#include "cvygsviewgate.h"
#include "cvyindexedvertexdata.h"
#include "cvyviewdrawcontextimpl.h"
#include "cvyviewdrawinfo.h"
#include "renderbase_export.h"

class CVyClipInfo;
class CVyDisplayDeviceBase;
class CVyModifierTransformations;
class CVyViewImpl;
class OdGiDrawable;
class OdGiTextStyle;
class QPainterPath;
struct CVyLtShapeInfo;

// The base of every renderer. A pass over a view runs
//   AdjustBeforeUpdate (device, info, view) - BeginUpdate (info) -
//   DrawGsNode / DrawObjectExt / DrawGroupedData ... - EndUpdate
// and the context keeps what every renderer needs meanwhile: the draw information, the matrix
// and traits calculators, the view gate and the highlight state of what is drawn. Its drawing
// operations are the fallbacks: they break data down into the output primitives (polylineOut,
// triangleOut, pointOut, in output coordinates), which a renderer overrides; a renderer that
// draws some data better overrides the drawing operation itself.
//
// Calls out of order (a pass begun twice, drawing or ending outside a pass, transforms or clip
// boundaries popped that were not pushed) are refused: nothing is drawn, the pass stays as it
// was, and GetProtocolFaults counts them with the last one in GetLastProtocolFault.
class RENDERBASE_EXPORT CVyGsMetafileContext : public CVyViewDrawContextImpl
{
public:
  enum RenderMode
  {
    k2DOptimized = 0,
    kWireframe = 1,
    kHiddenLine = 2,
    kFlatShaded = 3,
    kGouraudShaded = 4,
    kFlatShadedWithWireframe = 5,
    kGouraudShadedWithWireframe = 6,
  };

  // forTrackers: the context draws dynamic feedback, not the scene.
  explicit CVyGsMetafileContext(bool forTrackers = false);
  virtual ~CVyGsMetafileContext();
  CVyGsMetafileContext(const CVyGsMetafileContext&) = delete;
  CVyGsMetafileContext& operator=(const CVyGsMetafileContext&) = delete;

  // The pass protocol.
  virtual void AdjustBeforeUpdate(CVyDisplayDeviceBase* device, const CVyViewDrawInfo& info,
                                  CVyViewImpl* view);
  virtual void BeginUpdate(const CVyViewDrawInfo& info);
  // Draws the node's data placed by its modifier; false outside a pass. A hidden node draws
  // nothing and answers true; data whose extents lie out of view is skipped.
  virtual bool DrawGsNode(CVyGsNode* node, bool flag);
  // A drawable's geometry through the fallbacks; false outside a pass or for a null drawable.
  virtual bool DrawObjectExt(OdGiDrawable* drawable);
  virtual void EndUpdate();
  bool IsUpdating() const { return m_updating; }
  bool IsForTrackers() const { return m_forTrackers; }

  // Notifications of a renderer's own state changes.
  virtual void OnViewDrawInfoUpdated() {}
  virtual void OnModelTransformPushed(const OdGeMatrix3d& transform);
  virtual void OnModelTransformPoped();
  virtual void OnDrawModeChanged() {}
  virtual void OnTraitsModified() {}
  virtual void PushClipBoundary(const CVyClipInfo& clip);
  virtual void PopClipBoundary();
  virtual void SetClipPath(const QPainterPath& path);
  virtual void ClearBackground(ODCOLORREF color);

  // Model transforms through the matrix calculator, told to the renderer (OnModelTransformPoped
  // comes while the transform is still on the stack); a pop without a push is refused (false).
  void PushModelTransform(const OdGeMatrix3d& transform);
  bool PopModelTransform();
  bool IsLastTransformTranslation() const { return m_matrices.IsLastTransformTranslation(); }

  // The part of the view (eye coordinates) that a partial redraw covers; CheckExtents tests
  // against it while it is set. Invalid extents clear it.
  void SetActiveArea(const OdGeExtents3d& eyeArea) { m_activeArea = eyeArea; }
  const OdGeExtents3d& GetActiveArea() const { return m_activeArea; }

  // The drawing of data and its fallbacks.
  virtual void DrawGroupedData(const CVyGsGroupedData& data, const CVyGsOffset& offset, bool secondIndices,
                               const OdGeExtents3d* extents, CVyModifierTransformations* modifiers);
  virtual void DrawLinesIndexed(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                                CVyModifierTransformations* modifiers);
  virtual void DrawMultiplePoints(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                                  CVyModifierTransformations* modifiers);
  virtual void DrawTrianglesIndexed(CVyIndexedVertexData data, const OdGeExtents3d* extents,
                                    CVyModifierTransformations* modifiers);
  virtual void DrawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                            const OdGeExtents3d* extents, OdGsMarker marker);
  // A polyline with bulges (tangents of a quarter of the included angle) between its points.
  virtual void DrawPline(OdInt32 count, const OdGePoint3d* points, const double* bulges, bool closed);
  // faces: for each face its point count followed by the point numbers; a negative count is a
  // hole of the face before and is left out of the outline.
  virtual void DrawShell(OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize,
                         const OdInt32* faces);
  virtual void DrawBox(const OdGeExtents3d& box);
  // A closed area: its outline here (a renderer fills it when the fill type says so).
  virtual void DrawPolygon(unsigned count, const OdGePoint3d* points, const OdGeVector3d* normals);
  // A line of text with the style's size, width factor and obliquing, its baseline along the
  // direction in the plane of the normal; length -1 for the whole text. Here: the strokes of
  // the vector font as polylines.
  virtual void DrawText(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                        const wchar_t* text, int length, bool raw, const OdGiTextStyle* style);
  // corners: the image's four corners in order.
  virtual void DrawImageFrame(const OdGePoint3d* corners);
  // The shapes of a line type as small crosses where they stand (text and shape glyphs are the
  // vectorizer's).
  virtual void DrawShapes(const std::vector<CVyLtShapeInfo>& shapes,
                          const std::vector<OdGePoint3d>& positions);
  virtual void DrawCachedCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal);
  virtual void DrawCachedArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                             const OdGeVector3d& startVector, double sweep);

  // Output primitives, in output coordinates; the base draws nothing.
  virtual void polylineOut(OdInt32 count, const OdGePoint3d* points);
  virtual void triangleOut(const OdGePoint3d* points);
  virtual void pointOut(const OdGePoint3d& point);
  // The colour of the primitive going out: its vertex colour when the data has colours, else the
  // effective colour of the traits (0x00BBGGRR).
  ODCOLORREF GetOutputColor() const;

  const CVyViewDrawInfo& GetViewDrawInfo() const { return m_info; }
  CVyViewDrawInfo& GetViewDrawInfo() { return m_info; }
  CVyGsMatrixCalculator& GetVyGsMatrixCalculator() { return m_matrices; }
  const CVyGsMatrixCalculator& GetVyGsMatrixCalculator() const { return m_matrices; }
  CVyGsTraitsCalculator& GetVyGsTraitsCalculator() { return m_traits; }
  const CVyGsTraitsCalculator& GetVyGsTraitsCalculator() const { return m_traits; }
  CVyGsViewGate& GetVyViewGate() { return m_gate; }
  const CVyGsViewGate& GetVyViewGate() const { return m_gate; }
  CVyViewImpl* GetVyViewImpl() const { return m_view; }
  CVyDisplayDeviceBase* GetVyDevice() const { return m_device; }

  // The last point drawn in view (world), for tools that need a visible point of the pass.
  void SaveVisiblePoint(const OdGePoint3d& point);
  bool HasVisiblePoint() const { return m_hasVisiblePoint; }
  const OdGePoint3d& GetVisiblePoint() const { return m_visiblePoint; }
  // True: the extents (model) are smaller than a pixel and may be skipped.
  bool CheckSmallObjects(const OdGeExtents3d& extents) const;
  // False: the extents (model) lie wholly outside the output.
  bool CheckExtents(const OdGeExtents3d& extents) const;
  // Whether the pass removes hidden lines (the draw mode's hidden bit or the hidden-line mode).
  bool IsHidden() const
  {
    return (m_info.m_drawMode & CVyViewDrawInfo::kDrawHidden) != 0 || m_renderMode == kHiddenLine;
  }
  // The highlight state of the node being drawn.
  bool IsHighlighted() const { return (m_gate.GetHighlightState() & CVyGsNode::kHighlighted) != 0; }
  bool IsNegativeHighlighted() const
  {
    return (m_gate.GetHighlightState() & CVyGsNode::kNegativeHighlighted) != 0;
  }
  bool IsTrackHighlighted() const { return (m_gate.GetHighlightState() & CVyGsNode::kTrackHighlighted) != 0; }

  int GetPassCount() const { return m_passes; }
  int GetNodesDrawn() const { return m_nodesDrawn; }
  int GetProtocolFaults() const { return m_faults; }
  const std::string& GetLastProtocolFault() const { return m_lastFault; }

  // Depth of a draw order: base + order / divisor.
  double DrawOrderDepth(double order) const { return m_drawOrderBase + order / m_drawOrderDivisor; }

  double m_drawOrderBase = 0.0;
  double m_defaultDrawOrder = 0.0;
  double m_drawOrderDivisor = 1.0;
  // Eye units per pixel of the pass.
  double m_pixelSize = 1.0;
  // When not empty, only primitives with these selection markers are drawn.
  std::vector<OdGsMarker> m_markerFilter;
  bool m_noHighlightThickening = false;
  // Triangles less than a pixel across also get their boundaries drawn.
  bool m_degeneratedTrianglesFix = false;
  RenderMode m_renderMode = k2DOptimized;
  // The highlight kind the renderer draws with (CVyRenderBaseGateImpl::HighlightType).
  int m_highlightType = 0;

  // Unit circles (centre at the origin, in the xy plane), n points without repeating the first.
  static const std::vector<OdGePoint3d> m_cachedCircle16;
  static const std::vector<OdGePoint3d> m_cachedCircle32;
  static const std::vector<OdGePoint3d> m_cachedCircle64;
  static const std::vector<OdGePoint3d> m_cachedCircle128;
  static const std::vector<OdGePoint3d> m_cachedCircle256;
  // The one of them for a circle of that many pixels across.
  static const std::vector<OdGePoint3d>& CachedCircleFor(double pixelDiameter);

protected:
  void fault(const char* what);
  // The matrix from model to output for data under the modifiers.
  OdGeMatrix3d dataToOutput(const CVyModifierTransformations* modifiers);
  bool passesFilter(OdGsMarker marker) const;
  // Takes the colour of the vertex; true when it differs from the last one.
  bool setVertexColor(const CVyIndexedVertexData& data, OdUInt32 index);

private:
  bool m_forTrackers;
  bool m_updating = false;
  CVyViewDrawInfo m_info;
  CVyGsMatrixCalculator m_matrices;
  CVyGsTraitsCalculator m_traits;
  CVyGsViewGate m_gate;
  CVyDisplayDeviceBase* m_device = nullptr;
  CVyViewImpl* m_view = nullptr;
  bool m_hasVisiblePoint = false;
  OdGePoint3d m_visiblePoint;
  int m_passes = 0;
  int m_nodesDrawn = 0;
  int m_faults = 0;
  std::string m_lastFault;
  int m_transformsAtBegin = 0;
  bool m_hasVertexColor = false;
  ODCOLORREF m_vertexColor = 0;
  OdGeExtents3d m_activeArea;
};
