/*
 * Holds the process-wide registration of an application's extension object and gives the library's
 * answers for hooks that the extension leaves alone. The installed extension, the main-thread
 * runner and two option flags are file-level atomics, so whatever instances exist share them and
 * other threads can read them. Many of the hook defaults do nothing or report that nothing was
 * found, while the data link, layout and extents ones pass the call on to the object they are
 * given. A block's extents are gathered entity by entity, through the installed extension when
 * there is one and straight from the entity otherwise.
 */
#include "DbExtension.h"

#include "DbDataLink.h"

#include <atomic>

#include "DbLayoutManager.h"

namespace
{
std::atomic<CVyDbExtension*> g_extension{nullptr};
std::atomic<CVyDbExtension::MainThreadRunner> g_runner{nullptr};
std::atomic<bool> g_permanentUndo{false};
std::atomic<bool> g_drawAttDefs{false};
} // namespace

CVyDbExtension::~CVyDbExtension()
{
  // A destroyed extension must not stay installed.
  CVyDbExtension* self = this;
  // Clears the slot only if it still holds this object, in one atomic step, so an extension
  // installed in the meantime stays. The exchange writes the current value into its first argument
  // on failure, which is why a local copy of this is passed.
  g_extension.compare_exchange_strong(self, nullptr);
}

void CVyDbExtension::StaticExecuteInMainThread(std::function<void()> fn)
{
  // Calling an empty std::function throws std::bad_function_call, so an empty one is dropped
  // before any route is chosen.
  if (!fn)
    return;
  // An installed extension takes precedence over a runner. The pointer is loaded once, so the test
  // and the call see the same value even if another thread changes the slot in between.
  if (CVyDbExtension* extension = g_extension.load()) {
    extension->ExecuteInMainThread(std::move(fn));
    return;
  }
  if (MainThreadRunner runner = g_runner.load()) {
    runner(fn);
    return;
  }
  // With neither an extension nor a runner, the function runs at once on the calling thread,
  // whichever that is.
  fn();
}

// Passing null removes the runner, and StaticExecuteInMainThread then falls back to a direct call.
void CVyDbExtension::SetMainThreadRunner(MainThreadRunner runner) { g_runner = runner; }

CVyDbExtension::MainThreadRunner CVyDbExtension::GetMainThreadRunner() { return g_runner.load(); }

// The slot does not own the extension: replacing it or passing null deletes nothing, and the
// destructor clears the slot only for the object being destroyed.
void SetVyDbExtension(CVyDbExtension* extension) { g_extension = extension; }

CVyDbExtension* GetVyDbExtension() { return g_extension.load(); }

// The flag belongs to the process, not to the instance, so setting it through one extension
// changes what IsPermanentUndoEnabled answers on another.
void CVyDbExtension::EnablePermanentUndo(bool enable) { g_permanentUndo = enable; }

bool CVyDbExtension::IsPermanentUndoEnabled() const { return g_permanentUndo.load(); }

void CVyDbExtension::EnableDrawAttDefs(bool enable) { g_drawAttDefs = enable; }

bool CVyDbExtension::IsDrawAttDefsEnabled() const { return g_drawAttDefs.load(); }

// The library's own answers, for an extension that does not override them.
void CVyDbExtension::SetDataLinkTargetIds(OdDbDataLink* link, const OdDbObjectIdArray& targetIds)
{
  if (link)
    link->setTargets(targetIds);
}
void CVyDbExtension::SetDataLinkDirection(OdDbDataLink* link, int direction)
{
  if (link)
    link->setUpdateDirection(direction);
}
void CVyDbExtension::SetDataLinkOption(OdDbDataLink* link, int option)
{
  if (link)
    link->setOption(option);
}
void CVyDbExtension::SetDataLinkPathOption(OdDbDataLink* link, int option)
{
  if (link)
    link->setPathOption(option);
}

// False comes back with the string untouched, so the caller has to test the result before it reads
// the name.
bool CVyDbExtension::getFilename(const OdDbDatabase*, OdString&) const { return false; }

OdResult CVyDbExtension::purge(const OdDbDatabase*, OdDbObjectIdArray&) const { return eOk; }

// Success is reported without writing to the count buffer, so the values the caller put there
// beforehand are what it reads afterwards.
OdResult CVyDbExtension::countHardReferences(const OdDbDatabase*, const OdDbObjectIdArray&, unsigned int*) const
{
  return eOk;
}

void CVyDbExtension::OnObjectAboutToDestroy(OdDbDatabase*, const OdDbObject*) {}

void CVyDbExtension::OnObjectModified(OdDbDatabase*, const OdDbObject*) {}

bool CVyDbExtension::XrefHasCircularReference(OdDbDatabase*, OdDbBlockTableRecord*) { return false; }

bool CVyDbExtension::BlockHasSelfReferences(OdDbObjectId, const OdString&) { return false; }

// One flag for the whole process, handed out by reference so that a caller can both read and
// change it. A value set here lasts until someone writes another.
bool& CVyDbExtension::SuppressWriteFileEvents()
{
  static bool suppress = false;
  return suppress;
}

// The same arrangement as SuppressWriteFileEvents: a shared string that callers write through the
// reference, empty until the first write.
OdString& CVyDbExtension::ActualWriteFileName()
{
  static OdString name;
  return name;
}

// The value is discarded, so IsInsideXrefReload goes on answering false even after a call with
// true. An extension that tracks reloads has to override both.
void CVyDbExtension::SetIsInsideXrefReload(bool) {}

bool CVyDbExtension::IsInsideXrefReload() { return false; }

void CVyDbExtension::OnOle2FrameCreate() {}

void CVyDbExtension::InitOle2FrameCount() {}

int CVyDbExtension::Ole2FrameCount() { return 0; }

OdString CVyDbExtension::GetPDFFontsPath() { return OdString(); }

bool CVyDbExtension::IsPDFUnderlayEnabled() { return false; }

void CVyDbExtension::OnUndoGroupBegin(OdDbDatabase*) {}

void CVyDbExtension::OnUndoGroupEnd(OdDbDatabase*) {}

void CVyDbExtension::SetBoundaryInverted(unsigned int, const OdGePoint2d*) {}

// The return type is a reference, so the empty array must outlive the call and is therefore
// static. SetBoundaryInverted keeps no points, which is why there are none to return.
const OdGePoint2dArray& CVyDbExtension::GetBoundaryInverted() const
{
  static const OdGePoint2dArray none;
  return none;
}

bool CVyDbExtension::AuditMTextContents(OdString&) { return false; }

int CVyDbExtension::CheckPattern(const OdHatchPattern*, double) { return 0; }

int CVyDbExtension::DrawSolidHatchFlags() { return 0; }

// A negative size marks that no size is known. The second double is left as the caller had it.
void CVyDbExtension::GetHatchPatternSize(const OdDbHatch*, double& patternSize, double&, bool& canBeSolid)
{
  patternSize = -1.0;
  canBeSolid = false;
}

int CVyDbExtension::GetSysVarStorageType(const OdString&) { return -1; }

bool CVyDbExtension::GetSystemVariableRange(OdResBufPtr&, OdResBufPtr&, const OdString&) { return false; }

void CVyDbExtension::fire_layoutToBeActivated(OdDbLayoutManagerReactor* reactor, const OdString& name,
                                              const OdDbObjectId& id) const
{
  if (reactor)
    reactor->layoutToBeActivated(name, id);
}

void CVyDbExtension::fire_layoutToBeDeactivated(OdDbLayoutManagerReactor* reactor, const OdString& name,
                                                const OdDbObjectId& id) const
{
  if (reactor)
    reactor->layoutToBeDeactivated(name, id);
}

// This and the three setters after it leave the plot settings unchanged and say so with
// eNotImplementedYet, so a caller can tell a missing application from a change that was made.
OdResult CVyDbExtension::setPlotViewId(OdDbPlotSettingsValidator*, OdDbPlotSettings*, const OdDbObjectId&)
{
  return eNotImplementedYet;
}

OdResult CVyDbExtension::setPlotPaperSize(OdDbPlotSettingsValidator*, OdDbPlotSettings*, double, double)
{
  return eNotImplementedYet;
}

OdResult CVyDbExtension::setMargins(OdDbPlotSettingsValidator*, OdDbPlotSettings*, double, double, double, double)
{
  return eNotImplementedYet;
}

OdResult CVyDbExtension::setStyleSheet(OdDbPlotSettingsValidator*, OdDbPlotSettings*, const OdString&)
{
  return eNotImplementedYet;
}

void CVyDbExtension::FlushGraphics(OdDbDatabase*, const OdDbObject*) {}

void CVyDbExtension::HighlightEntity(const OdDbObject*, bool, const OdDbFullSubentPath*) {}

void CVyDbExtension::DrawDimensionalConstraintIcon(OdGiViewportDraw*, const OdDbBlockTableRecord*,
                                                   const OdDbDimension*, bool)
{}

bool CVyDbExtension::IsConstrainedDimension(const OdDbDimension*) { return false; }

void CVyDbExtension::DrawDynamicConstraint(OdGiViewportDraw*, const OdDbDimension*) {}

void CVyDbExtension::ConstraintAuditDatabase(OdDbDatabase*, OdDbAuditInfo*) {}

bool CVyDbExtension::IsConstraintsEnabled() { return false; }

OdResBufPtr CVyDbExtension::GetConstraintBlockParameter(const OdString&, const OdString&, const OdGeMatrix3d&)
{
  return OdResBufPtr();
}

bool CVyDbExtension::SetConstraintBlockParameter(const OdString&, const OdString&, const OdResBuf*,
                                                 const OdGeMatrix3d&)
{
  return false;
}

// ---- Extents, previews and views: the library's own answers are the entities' own boxes.
#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "Gi/GiRasterImage.h"
#include "Gs/Gs.h"
#include "OdError.h"
#include "../db/DbImpl.h"
#include "../dxf/DxfAccess.h"

namespace
{
// Every getGeomExtents overload below ends here, and the extra bool arguments some of them take
// have no effect on the result. The box is reset first, so a failed call does not leave an earlier
// box behind.
OdResult ownExtents(const OdDbEntity* entity, OdGeExtents3d& box)
{
  box = OdGeExtents3d();
  if (!entity)
    return eInvalidInput;
  const OdResult r = entity->getGeomExtents(box);
  // An entity may report success and still leave an empty box. That case becomes eInvalidExtents,
  // while any other result passes through as it came.
  return r == eOk && !box.isValidExtents() ? eInvalidExtents : r;
}
} // namespace

OdResult CVyDbExtension::getGeomExtents(const OdDbLine* line, OdGeExtents3d& box) { return ownExtents(line, box); }
OdResult CVyDbExtension::getGeomExtents(const OdDbXline* xline, OdGeExtents3d& box, bool)
{
  return ownExtents(xline, box);
}
OdResult CVyDbExtension::getGeomExtents(const OdDbRay* ray, OdGeExtents3d& box, bool) { return ownExtents(ray, box); }
OdResult CVyDbExtension::getGeomExtents(const OdDbArc* arc, OdGeExtents3d& box, bool, bool)
{
  return ownExtents(arc, box);
}
OdResult CVyDbExtension::getGeomExtents(const OdDbCircle* circle, OdGeExtents3d& box, bool)
{
  return ownExtents(circle, box);
}
OdResult CVyDbExtension::getGeomExtents(const OdDbEllipse* ellipse, OdGeExtents3d& box, bool, bool)
{
  return ownExtents(ellipse, box);
}
OdResult CVyDbExtension::getGeomExtents(const OdDbPolyline* polyline, OdGeExtents3d& box, bool)
{
  return ownExtents(polyline, box);
}
OdResult CVyDbExtension::getGeomExtents(const OdDb2dPolyline* polyline, OdGeExtents3d& box, bool)
{
  return ownExtents(polyline, box);
}
OdResult CVyDbExtension::getGeomExtents(const OdDb3dPolyline* polyline, OdGeExtents3d& box, bool)
{
  return ownExtents(polyline, box);
}
OdResult CVyDbExtension::getGeomExtents(const OdDbSpline* spline, OdGeExtents3d& box, bool, bool)
{
  return ownExtents(spline, box);
}
OdResult CVyDbExtension::getGeomExtents(const OdDbBlockReference* reference, OdGeExtents3d& box, bool, bool)
{
  return ownExtents(reference, box);
}
// Overloads are picked by the static type of the pointer, so a line held as an OdDbEntity arrives
// here and not at the OdDbLine overload.
OdResult CVyDbExtension::getGeomExtents(const OdDbEntity* entity, OdGeExtents3d& box, bool, bool)
{
  return ownExtents(entity, box);
}
// Fails with a cleared box, so a caller must take the extents from elsewhere.
OdResult CVyDbExtension::GetSimplifiedExtents(const OdDbEntity*, OdGeExtents3d& box)
{
  box = OdGeExtents3d();
  return eNotApplicable;
}
OdGiRasterImagePtr CVyDbExtension::GetThumbnailImage(OdDbDatabase*, int, int) { return OdGiRasterImagePtr(); }
OdGiRasterImagePtr CVyDbExtension::GetThumbnailImage2(OdDbDatabase*, int, int) { return OdGiRasterImagePtr(); }
OdGsViewPtr CVyDbExtension::GetGsView(OdDbDatabase*, bool) { return OdGsViewPtr(); }
bool CVyDbExtension::intersectWith(const OdDbSpline*, const OdGeCurve3d*, int&, OdGePoint3dArray&, const OdGeTol&)
{
  return false;
}

bool CVyDbExtension::EvaluateConstraintBlockParameterFromGripPoint(const OdString&, OdDbBlockGrip*) { return false; }

bool CVyDbExtension::IsDynamicDimensionVisibleOnLoading(const OdDbDimension*) { return false; }

double CVyDbExtension::GetMPolygonPerimeter(const OdDbMPolygon*) { return 0.0; }

int CVyDbExtension::GetMPolygonClosestLoopTo(const OdDbMPolygon*, const OdGePoint3d&) { return -1; }
// The entity must not be null, because both routes dereference it. With no extension installed,
// the entity answers directly and the endless-line test is not made.
OdResult oddbEntityExtentsThroughExtension(const OdDbEntity* entity, OdGeExtents3d& box)
{
  box = OdGeExtents3d();
  if (CVyDbExtension* extension = GetVyDbExtension()) {
    // Endless lines have no place in a drawing's extents: asked for a quick box they give none.
    const bool endless = entity->isKindOf(OdDbXline::desc()) || entity->isKindOf(OdDbRay::desc());
    return extension->getGeomExtents(entity, box, !endless, true);
  }
  return entity->getGeomExtents(box);
}

// Returns the default, invalid box for a null block, for a block outside a database and for a
// block whose entities give no extents, so the caller should test isValidExtents.
OdGeExtents3d oddbExtentsThroughExtension(const OdDbBlockTableRecord* block)
{
  OdGeExtents3d ext;
  if (!block || !block->database())
    return ext;
  for (const OdDbObjectId& id : OdDbDxfLoader::entities(block)) {
    // An id that does not open as an entity gives a null pointer here and is passed over.
    OdDbEntityPtr ent = OdDbEntity::cast(id.openObject());
    if (ent.isNull())
      continue;
    OdGeExtents3d e;
    // The try block sits inside the loop so that one throwing entity loses only its own box and
    // the boxes already added are kept.
    try {
      if (oddbEntityExtentsThroughExtension(ent.get(), e) == eOk && e.isValidExtents())
        ext.addExt(e);
    } catch (const OdError&) {
      // an entity without extents adds none
    }
  }
  return ext;
}

// ---- Further hooks: without the application nothing filters, loads or follows.
void CVyDbExtension::AddModificationFilter(CVyDbModificationFilter*) {}
void CVyDbExtension::RemoveModificationFilter(CVyDbModificationFilter*) {}
// The ids come back unchanged, since added filters are not kept.
OdDbObjectIdArray CVyDbExtension::ApplyModificationFilters(const OdDbObjectIdArray& ids) { return ids; }
bool CVyDbExtension::OnCOMObjectUpdate(const OdDbObject*) { return false; }
bool CVyDbExtension::AutoloadApp(const OdString&) { return false; }
void CVyDbExtension::OnSetPlotDevice(const OdString&) {}
bool CVyDbExtension::IsHighlighted(OdGiCommonDraw*) { return false; }
unsigned int CVyDbExtension::GetRecordCount(OdDbUndoController*) { return 0; }
std::vector<OdUInt8> CVyDbExtension::GetRecordData(OdDbUndoController*, unsigned int) { return {}; }
OdResult CVyDbExtension::GetPaperProperties(const OdDbPlotSettings*, OdGePoint3dArray&, OdGePoint3dArray&)
{
  return eNotImplementedYet;
}
