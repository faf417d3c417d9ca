#pragma once

#include <functional>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GePoint2dArray.h"
#include "Ge/GePoint3dArray.h"
#include "HatchPatternManager.h"
#include "OdExport.h"
#include "OdResult.h"
#include "OdString.h"
#include "ResBuf.h"

class OdDbAuditInfo;
class OdDbBlockGrip;
class OdDbBlockTableRecord;
class OdDbDatabase;
class OdDbDataLink;
class OdDbDimension;
class OdDbFullSubentPath;
class OdDbHatch;
class OdDbLayoutManagerReactor;
class OdDbMPolygon;
class OdDbObject;
class OdDbPlotSettings;
class OdDbPlotSettingsValidator;
class OdGeMatrix3d;
class OdGePoint3d;
class OdGiViewportDraw;
class OdDbLine;
class OdDbXline;
class OdDbRay;
class OdDbArc;
class OdDbCircle;
class OdDbEllipse;
class OdDbPolyline;
class OdDb2dPolyline;
class OdDb3dPolyline;
class OdDbSpline;
class OdDbBlockReference;
class OdDbEntity;
class OdGeCurve3d;
class OdGeTol;
class OdGiRasterImage;
class OdGsView;
class CVyDbModificationFilter;
class OdGiCommonDraw;
class OdDbUndoController;
class OdDbPlotSettings;
template <class T> class OdSmartPtr;

// The application's extension of the drawing library. The library keeps a pointer to the
// installed object and never owns it. Every operation but ExecuteInMainThread has the library's
// own answer, which the application overrides where it knows better.
class ODSDK_EXPORT CVyDbExtension
{
public:
  virtual ~CVyDbExtension();

  // Runs fn on the main thread and returns after it ran.
  virtual void ExecuteInMainThread(std::function<void()> fn) = 0;

  // Served by the installed extension, else by the runner the kernel registers, else inline
  // (without a kernel there is no other thread to hand work to).
  static void StaticExecuteInMainThread(std::function<void()> fn);

  // The library does not link the kernel; the kernel registers its runner here when it loads.
  using MainThreadRunner = void (*)(const std::function<void()>& fn);
  static void SetMainThreadRunner(MainThreadRunner runner);
  static MainThreadRunner GetMainThreadRunner();

  // The permanent-undo switch of the whole library (off until switched on).
  virtual void EnablePermanentUndo(bool enable);
  virtual bool IsPermanentUndoEnabled() const;
  // Whether attribute definitions take part when entities are drawn or measured (off until
  // switched on); callers switch it on around an extents computation and back afterwards.
  virtual void EnableDrawAttDefs(bool enable);
  virtual bool IsDrawAttDefsEnabled() const;
  // Whether raster image frames are drawn (off until switched on).
  virtual void EnableDrawImageFrame(bool enable) { m_drawImageFrame = enable; }
  virtual bool IsDrawImageFrameEnabled() const { return m_drawImageFrame; }

  // Data link settings the library has no setter of its own for: the objects that show the link
  // (the list as given, nulls kept out), its update direction, its option and its path option.
  virtual void SetDataLinkTargetIds(OdDbDataLink* link, const OdDbObjectIdArray& targetIds);
  virtual void SetDataLinkDirection(OdDbDataLink* link, int direction);
  virtual void SetDataLinkOption(OdDbDataLink* link, int option);
  virtual void SetDataLinkPathOption(OdDbDataLink* link, int option);

  // The file the application keeps for a drawing; false when it knows none.
  virtual bool getFilename(const OdDbDatabase* db, OdString& name) const;
  // Takes out of a purge candidate list what the application keeps (the library's answer keeps
  // the list), and counts the application's own references to candidates.
  virtual OdResult purge(const OdDbDatabase* db, OdDbObjectIdArray& ids) const;
  virtual OdResult countHardReferences(const OdDbDatabase* db, const OdDbObjectIdArray& ids,
                                       unsigned int* counts) const;
  // Object events of every drawing.
  virtual void OnObjectAboutToDestroy(OdDbDatabase* db, const OdDbObject* object);
  virtual void OnObjectModified(OdDbDatabase* db, const OdDbObject* object);
  // Asked before a loaded external reference is kept: true when it leads back to itself.
  virtual bool XrefHasCircularReference(OdDbDatabase* db, OdDbBlockTableRecord* xrefBlock);
  virtual bool BlockHasSelfReferences(OdDbObjectId block, const OdString& name);
  virtual bool& SuppressWriteFileEvents();
  virtual OdString& ActualWriteFileName();
  virtual void SetIsInsideXrefReload(bool inside);
  virtual bool IsInsideXrefReload();
  virtual void OnOle2FrameCreate();
  virtual void InitOle2FrameCount();
  virtual int Ole2FrameCount();
  virtual OdString GetPDFFontsPath();
  virtual bool IsPDFUnderlayEnabled();
  virtual void OnUndoGroupBegin(OdDbDatabase* db);
  virtual void OnUndoGroupEnd(OdDbDatabase* db);
  virtual void SetBoundaryInverted(unsigned int count, const OdGePoint2d* points);
  virtual const OdGePoint2dArray& GetBoundaryInverted() const;
  // Repairs MText contents; true when they changed.
  virtual bool AuditMTextContents(OdString& contents);
  // Bit 0: a gap longer than limit; bit 1: a line spacing larger than limit.
  virtual int CheckPattern(const OdHatchPattern* lines, double limit);
  // The flags of the solid hatch being drawn (1: for a plot).
  virtual int DrawSolidHatchFlags();
  // A characteristic size of the hatch's pattern, its longest dash and whether it could be solid.
  virtual void GetHatchPatternSize(const OdDbHatch* hatch, double& patternSize, double& longestDash,
                                   bool& canBeSolid);
  // Which storage a variable of that name lives in (0 the library, 1 the application, 2 the
  // application's per-drawing store, -1 unknown), and its range.
  virtual int GetSysVarStorageType(const OdString& name);
  virtual bool GetSystemVariableRange(OdResBufPtr& minimum, OdResBufPtr& maximum, const OdString& name);

  // Layout reactors are told through the extension (the library's answer tells every reactor).
  virtual void fire_layoutToBeActivated(OdDbLayoutManagerReactor* reactor, const OdString& name,
                                        const OdDbObjectId& id) const;
  virtual void fire_layoutToBeDeactivated(OdDbLayoutManagerReactor* reactor, const OdString& name,
                                          const OdDbObjectId& id) const;
  // Plot settings through a validator of the second interface (eNotImplementedYet without).
  virtual OdResult setPlotViewId(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                                 const OdDbObjectId& viewId);
  virtual OdResult setPlotPaperSize(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                                    double width, double height);
  virtual OdResult setMargins(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings, double left,
                              double bottom, double right, double top);
  virtual OdResult setStyleSheet(OdDbPlotSettingsValidator* validator, OdDbPlotSettings* settings,
                                 const OdString& styleSheet);
  // The graphics of an object are made now; an entity (or a part of it) is shown highlighted.
  virtual void FlushGraphics(OdDbDatabase* db, const OdDbObject* object);
  virtual void HighlightEntity(const OdDbObject* object, bool highlight, const OdDbFullSubentPath* path);
  // Dimensional constraints, answered by the application's constraint utilities.
  virtual void DrawDimensionalConstraintIcon(OdGiViewportDraw* draw, const OdDbBlockTableRecord* blockRecord,
                                             const OdDbDimension* dimension, bool flag);
  virtual bool IsConstrainedDimension(const OdDbDimension* dimension);
  virtual void DrawDynamicConstraint(OdGiViewportDraw* draw, const OdDbDimension* dimension);
  virtual void ConstraintAuditDatabase(OdDbDatabase* db, OdDbAuditInfo* auditInfo);
  virtual bool IsConstraintsEnabled();
  virtual OdResBufPtr GetConstraintBlockParameter(const OdString& blockName, const OdString& parameterName,
                                                  const OdGeMatrix3d& matrix);
  virtual bool SetConstraintBlockParameter(const OdString& blockName, const OdString& parameterName,
                                           const OdResBuf* value, const OdGeMatrix3d& matrix);
  virtual bool EvaluateConstraintBlockParameterFromGripPoint(const OdString& parameterName, OdDbBlockGrip* grip);
  virtual bool IsDynamicDimensionVisibleOnLoading(const OdDbDimension* dimension);

  // The length of all loops of an MPolygon (0 in the library's answer) and the index of the
  // loop closest to a point (-1).
  virtual double GetMPolygonPerimeter(const OdDbMPolygon* polygon);
  virtual int GetMPolygonClosestLoopTo(const OdDbMPolygon* polygon, const OdGePoint3d& point);
  // ---- Geometric extents, previews, views and spline intersections.
  // Each extents call starts from the invalid box and answers eOk, eNotApplicable,
  // eInvalidExtents or eNullExtents. "exact" asks for the curve's own box (else a quick box that
  // holds it, none for endless lines); "cache" lets the answer come from and go to a cache of
  // unchanged entities. The library's own answers are the entities' own extents.
  virtual OdResult getGeomExtents(const OdDbLine* line, OdGeExtents3d& box);
  virtual OdResult getGeomExtents(const OdDbXline* xline, OdGeExtents3d& box, bool exact);
  virtual OdResult getGeomExtents(const OdDbRay* ray, OdGeExtents3d& box, bool exact);
  virtual OdResult getGeomExtents(const OdDbArc* arc, OdGeExtents3d& box, bool exact, bool cache);
  virtual OdResult getGeomExtents(const OdDbCircle* circle, OdGeExtents3d& box, bool cache);
  virtual OdResult getGeomExtents(const OdDbEllipse* ellipse, OdGeExtents3d& box, bool exact, bool cache);
  virtual OdResult getGeomExtents(const OdDbPolyline* polyline, OdGeExtents3d& box, bool cache);
  virtual OdResult getGeomExtents(const OdDb2dPolyline* polyline, OdGeExtents3d& box, bool cache);
  virtual OdResult getGeomExtents(const OdDb3dPolyline* polyline, OdGeExtents3d& box, bool cache);
  virtual OdResult getGeomExtents(const OdDbSpline* spline, OdGeExtents3d& box, bool exact, bool cache);
  virtual OdResult getGeomExtents(const OdDbBlockReference* reference, OdGeExtents3d& box, bool exact,
                                  bool cache);
  virtual OdResult getGeomExtents(const OdDbEntity* entity, OdGeExtents3d& box, bool exact, bool cache);
  // The box the graphics system already holds for the entity.
  virtual OdResult GetSimplifiedExtents(const OdDbEntity* entity, OdGeExtents3d& box);
  // The preview stored with a drawing, and the picture it is made of; null when there is none.
  virtual OdSmartPtr<OdGiRasterImage> GetThumbnailImage(OdDbDatabase* db, int width, int height);
  virtual OdSmartPtr<OdGiRasterImage> GetThumbnailImage2(OdDbDatabase* db, int width, int height);
  // The graphics view of the active model or paper viewport; null when none shows it.
  virtual OdSmartPtr<OdGsView> GetGsView(OdDbDatabase* db, bool modelSpace);
  // The points where a spline meets a curve; false when there are none or the pair is not handled.
  virtual bool intersectWith(const OdDbSpline* spline, const OdGeCurve3d* curve, int& count,
                             OdGePoint3dArray& points, const OdGeTol& tol);

  // ---- Further hooks: modification filters, objects changed through automation, add-ins
  // loaded on demand, the plot device.
  virtual void AddModificationFilter(CVyDbModificationFilter* filter);
  virtual void RemoveModificationFilter(CVyDbModificationFilter* filter);
  // The ids the registered filters let through (all of them without filters).
  virtual OdDbObjectIdArray ApplyModificationFilters(const OdDbObjectIdArray& ids);
  // An object was changed through the automation interface; false when the hook is off.
  virtual bool OnCOMObjectUpdate(const OdDbObject* object);
  // Loads the registered add-in application of that name if it is not loaded; true when it is.
  virtual bool AutoloadApp(const OdString& name);
  // The plot configuration follows the plot device chosen.
  virtual void OnSetPlotDevice(const OdString& deviceName);
  // Whether the pass that draws through draw draws highlighted geometry.
  virtual bool IsHighlighted(OdGiCommonDraw* draw);
  // The records of the application's undo controller, the newest first: their number, and the
  // bytes of one (empty beyond the last, or for a controller the application did not make).
  virtual unsigned int GetRecordCount(OdDbUndoController* controller);
  virtual std::vector<OdUInt8> GetRecordData(OdDbUndoController* controller, unsigned int index);
  // The sheet of the plot settings: the paper's corners and the printable area's, in
  // millimetres on the sheet as it plots (rotated); eInvalidInput without settings.
  virtual OdResult GetPaperProperties(const OdDbPlotSettings* settings, OdGePoint3dArray& paper,
                                      OdGePoint3dArray& printable);

private:
  bool m_drawImageFrame = false;
};

// The drawing's model extents for its header: each entity measured through the installed
// extension (exact, cached), or by its own extents without one. Invalid for an empty drawing.
ODSDK_EXPORT OdGeExtents3d oddbExtentsThroughExtension(const OdDbBlockTableRecord* block);
// One entity's box as above.
ODSDK_EXPORT OdResult oddbEntityExtentsThroughExtension(const OdDbEntity* entity, OdGeExtents3d& box);

ODSDK_EXPORT void SetVyDbExtension(CVyDbExtension* extension);
ODSDK_EXPORT CVyDbExtension* GetVyDbExtension();
