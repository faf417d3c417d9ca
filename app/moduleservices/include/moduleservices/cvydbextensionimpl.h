/*
 * Answers callbacks made through the CVyDbExtension interface and keeps a little state between
 * them. Some calls set a flag, a name, a count or a boundary that other calls read back later.
 * This state sits in plain members and is not split by drawing, so what is set while working on
 * one drawing is also seen by a query about another. The two searches for reference cycles have
 * private helpers that carry a set of the items already met.
 */
#pragma once

#include <set>

#include "DbExtension.h"

// Used below only through pointers and smart pointers, so a declaration is enough here; code that
// follows the pointers needs the full type.
class OdDbPolyline;
class OdDbXrefGraphNode;

// The program's answers to the drawing library's questions about databases and entities: file
// names, purge and references, external-reference cycles, MText and hatch pattern checks, the
// storage and range of system variables. One object for the process, shared by every drawing.
class CVyDbExtensionImpl : public CVyDbExtension
{
public:
  CVyDbExtensionImpl();
  ~CVyDbExtensionImpl() override;

  // The function is taken by value, so it can be kept after the caller's own copy is gone;
  // whatever it captures by reference has to live until it has run.
  void ExecuteInMainThread(std::function<void()> fn) override;

  bool getFilename(const OdDbDatabase* db, OdString& name) const override;
  // The array is input and output in one, so a caller that still needs its original list has to
  // keep a copy.
  OdResult purge(const OdDbDatabase* db, OdDbObjectIdArray& ids) const override;
  // The counts pointer carries no length; the caller provides room for one number per id.
  OdResult countHardReferences(const OdDbDatabase* db, const OdDbObjectIdArray& ids,
                               unsigned int* counts) const override;
  bool XrefHasCircularReference(OdDbDatabase* db, OdDbBlockTableRecord* xrefBlock) override;
  bool BlockHasSelfReferences(OdDbObjectId block, const OdString& name) override;
  // Hands out the member itself: callers read and write the flag through the reference, and a
  // caller that sets it also has to clear it.
  bool& SuppressWriteFileEvents() override { return m_suppressWriteFileEvents; }
  // Also a reference to the member, so a name written here stays until somebody overwrites it.
  OdString& ActualWriteFileName() override { return m_actualWriteFileName; }
  // A plain flag and not a counter: with nested reloads, the first inner call with false ends the
  // state for the outer one too.
  void SetIsInsideXrefReload(bool inside) override { m_insideXrefReload = inside; }
  bool IsInsideXrefReload() override { return m_insideXrefReload; }
  // Counts up from the last InitOle2FrameCount, whichever drawing the frame belongs to: a reset
  // and then three creations give 3. Reset before the work that is to be measured.
  void OnOle2FrameCreate() override { ++m_ole2FrameCount; }
  void InitOle2FrameCount() override { m_ole2FrameCount = 0; }
  int Ole2FrameCount() override { return m_ole2FrameCount; }
  OdString GetPDFFontsPath() override;
  bool IsPDFUnderlayEnabled() override { return true; }
  // Nothing is done at the start of a group; only the end has work to do.
  void OnUndoGroupBegin(OdDbDatabase* db) override {}
  void OnUndoGroupEnd(OdDbDatabase* db) override;
  void SetBoundaryInverted(unsigned int count, const OdGePoint2d* points) override;
  // Refers to the member and not to a copy, so a caller that needs the points beyond the next
  // change of the boundary has to copy them.
  const OdGePoint2dArray& GetBoundaryInverted() const override { return m_invertedBoundary; }
  // The text is passed by non-const reference, so the caller's string itself can come back
  // changed.
  bool AuditMTextContents(OdString& contents) override;
  void EnableDrawAttDefs(bool enable) override { m_drawAttDefs = enable; }
  bool IsDrawAttDefsEnabled() const override { return m_drawAttDefs; }
  int CheckPattern(const OdHatchPattern* lines, double limit) override;
  // Zero at first; the value belongs to the whole object, so all hatches asked about during one
  // DrawSolidHatchFor call see the same flags.
  int DrawSolidHatchFlags() override { return m_solidHatchFlags; }
  // The results come back through the three references, as there is no return value to report a
  // failure.
  void GetHatchPatternSize(const OdDbHatch* hatch, double& patternSize, double& longestDash,
                           bool& canBeSolid) override;
  int GetSysVarStorageType(const OdString& name) override;
  bool GetSystemVariableRange(OdResBufPtr& minimum, OdResBufPtr& maximum, const OdString& name) override;

  // Runs draw with the solid hatch flags marking a plot while it runs.
  void DrawSolidHatchFor(bool forPlot, const std::function<void()>& draw);

  // The path a drawing's name is found at, as the hub's file finding (drawing files) finds it.
  static OdString FindDrawing(const OdString& name, OdDbDatabase* db);

  // Layout reactors, plot validators, object events, graphics and constraints.
  void fire_layoutToBeActivated(OdDbLayoutManagerReactor* reactor, const OdString& name,
                                const OdDbObjectId& id) const override;
  void fire_layoutToBeDeactivated(OdDbLayoutManagerReactor* reactor, const OdString& name,
                                  const OdDbObjectId& id) const override;
  OdResult setPlotViewId(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                         const OdDbObjectId& viewId) override;
  OdResult setPlotPaperSize(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings, double width,
                            double height) override;
  OdResult setMargins(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings, double left,
                      double bottom, double right, double top) override;
  OdResult setStyleSheet(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                         const OdString& styleSheet) override;
  void OnObjectAboutToDestroy(OdDbDatabase* db, const OdDbObject* object) override;
  void OnObjectModified(OdDbDatabase* db, const OdDbObject* object) override;
  void FlushGraphics(OdDbDatabase* db, const OdDbObject* object) override;
  void HighlightEntity(const OdDbObject* object, bool highlight, const OdDbFullSubentPath* path) override;
  void DrawDimensionalConstraintIcon(OdGiViewportDraw* draw, const OdDbBlockTableRecord* blockRecord,
                                     const OdDbDimension* dimension, bool flag) override;
  bool IsConstrainedDimension(const OdDbDimension* dimension) override;
  void DrawDynamicConstraint(OdGiViewportDraw* draw, const OdDbDimension* dimension) override;
  void ConstraintAuditDatabase(OdDbDatabase* db, OdDbAuditInfo* auditInfo) override;
  bool IsConstraintsEnabled() override;
  OdResBufPtr GetConstraintBlockParameter(const OdString& blockName, const OdString& parameterName,
                                          const OdGeMatrix3d& matrix) override;
  bool SetConstraintBlockParameter(const OdString& blockName, const OdString& parameterName,
                                   const OdResBuf* value, const OdGeMatrix3d& matrix) override;
  bool EvaluateConstraintBlockParameterFromGripPoint(const OdString& parameterName, OdDbBlockGrip* grip) override;
  bool IsDynamicDimensionVisibleOnLoading(const OdDbDimension* dimension) override;

  // MPolygon measurement.
  double GetMPolygonPerimeter(const OdDbMPolygon* polygon) override;
  int GetMPolygonClosestLoopTo(const OdDbMPolygon* polygon, const OdGePoint3d& point) override;
  // ---- Exact extents, previews and views, spline intersections.
  OdResult getGeomExtents(const OdDbLine* line, OdGeExtents3d& box) override;
  // The third argument changes its meaning between these overloads: it is exact for an xline or a
  // ray, but cache for a circle or a polyline. Both are bool, so the compiler does not notice a
  // mix-up.
  OdResult getGeomExtents(const OdDbXline* xline, OdGeExtents3d& box, bool exact) override;
  OdResult getGeomExtents(const OdDbRay* ray, OdGeExtents3d& box, bool exact) override;
  OdResult getGeomExtents(const OdDbArc* arc, OdGeExtents3d& box, bool exact, bool cache) override;
  OdResult getGeomExtents(const OdDbCircle* circle, OdGeExtents3d& box, bool cache) override;
  OdResult getGeomExtents(const OdDbEllipse* ellipse, OdGeExtents3d& box, bool exact, bool cache) override;
  OdResult getGeomExtents(const OdDbPolyline* polyline, OdGeExtents3d& box, bool cache) override;
  OdResult getGeomExtents(const OdDb2dPolyline* polyline, OdGeExtents3d& box, bool cache) override;
  OdResult getGeomExtents(const OdDb3dPolyline* polyline, OdGeExtents3d& box, bool cache) override;
  OdResult getGeomExtents(const OdDbSpline* spline, OdGeExtents3d& box, bool exact, bool cache) override;
  OdResult getGeomExtents(const OdDbBlockReference* reference, OdGeExtents3d& box, bool exact,
                          bool cache) override;
  // Overloads are chosen by the static type of the pointer, so a circle held as an OdDbEntity
  // pointer comes here. So does a circle or a line passed with both flags, since their own
  // overloads do not take two.
  OdResult getGeomExtents(const OdDbEntity* entity, OdGeExtents3d& box, bool exact, bool cache) override;
  OdResult GetSimplifiedExtents(const OdDbEntity* entity, OdGeExtents3d& box) override;
  OdSmartPtr<OdGiRasterImage> GetThumbnailImage(OdDbDatabase* db, int width, int height) override;
  OdSmartPtr<OdGiRasterImage> GetThumbnailImage2(OdDbDatabase* db, int width, int height) override;
  OdSmartPtr<OdGsView> GetGsView(OdDbDatabase* db, bool modelSpace) override;
  bool intersectWith(const OdDbSpline* spline, const OdGeCurve3d* curve, int& count, OdGePoint3dArray& points,
                     const OdGeTol& tol) override;

  // ---- Further hooks.
  void AddModificationFilter(CVyDbModificationFilter* filter) override;
  void RemoveModificationFilter(CVyDbModificationFilter* filter) override;
  // The given list stays as it is and the result is a new array, so callers have to go on with the
  // returned one.
  OdDbObjectIdArray ApplyModificationFilters(const OdDbObjectIdArray& ids) override;
  bool OnCOMObjectUpdate(const OdDbObject* object) override;
  bool AutoloadApp(const OdString& name) override;
  void OnSetPlotDevice(const OdString& deviceName) override;
  bool IsHighlighted(OdGiCommonDraw* draw) override;
  unsigned int GetRecordCount(OdDbUndoController* controller) override;
  // The index goes with GetRecordCount for the same controller. The bytes come back as a vector of
  // their own, which the caller can keep.
  std::vector<OdUInt8> GetRecordData(OdDbUndoController* controller, unsigned int index) override;
  OdResult GetPaperProperties(const OdDbPlotSettings* settings, OdGePoint3dArray& paper,
                              OdGePoint3dArray& printable) override;

private:
  // One set serves the whole search and is passed down by reference. A node noted in it need not
  // be entered again, which lets a walk over a graph with cycles come to an end.
  bool circularRefFound(OdDbXrefGraphNode* node, const OdString& target, OdDbDatabase* db,
                        std::set<OdDbXrefGraphNode*>& entered) const;
  // Differs from the public function in the case of its first letter and in the set, which has to
  // be a fresh one for each new search.
  bool blockHasSelfReferences(OdDbObjectId block, const OdString& name, std::set<OdDbObjectId>& walking);

  bool m_boundaryInverted = false;
  OdGePoint2dArray m_invertedBoundary;
  // Off until EnableDrawAttDefs turns it on, and then on for every drawing.
  bool m_drawAttDefs = false;
  bool m_suppressWriteFileEvents = false;
  bool m_insideXrefReload = false;
  OdString m_actualWriteFileName;
  int m_ole2FrameCount = 0;
  int m_solidHatchFlags = 0;

  // One loop of the polygon as a closed lightweight polyline in the polygon's plane, outside any
  // drawing.
  static OdSmartPtr<OdDbPolyline> getPolygonAt(const OdDbMPolygon* polygon, int loopIndex);
};
