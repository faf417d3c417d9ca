#include "vyselectioncommands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "DbGripPoints.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "EdExceptions.h"
#include "ResBuf.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvygriptracker.h"
#include "cvypickaperture.h"
#include "cvyselectiongrips.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvyview.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
CVySelectionSetImplPrivate* mainSelectionOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
}

// Drawing units per screen pixel of the document's view; 1 without a view.
double unitsPerPixel(CVyDocument* document)
{
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  const double ppu = view ? view->PixelsPerUnit() : 0.0;
  return ppu > 0.0 && std::isfinite(ppu) ? 1.0 / ppu : 1.0;
}

// The pick box's half size in drawing units (PICKBOX pixels, at least one).
double pickAperture(CVyDocument* document)
{
  return VyPickAperture(document ? document->GetActiveVyView() : nullptr);
}
// What a click callback at the grip left to do.
enum class Clicked
{
  kNone,   // no grip there has one
  kDone,   // the callback did all
  kDragOn  // the grip drags on (one that aligns its entity to what it is dropped on)
};

// A grip that the entity's class answers with a click callback at the point: the callback runs
// (once, for the first such grip) in place of a stretch, unless the grip drags on after it.
Clicked runGripCallback(const std::vector<OdDbObjectId>& ids, const OdGePoint3d& at, double tolerance, double unit)
{
  if (!OdDbGripPointsPE::desc())
    return Clicked::kNone;
  for (const OdDbObjectId& id : ids) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get());
    if (pe.isNull())
      continue;
    OdDbGripDataPtrArray grips;
    pe->getGripPoints(entity, grips, unit, 5, OdGeVector3d::kZAxis, 0);
    // The grips are ours to delete, whatever the extension answered.
    std::vector<std::unique_ptr<OdDbGripData>> owned;
    for (unsigned i = 0; i < grips.size(); ++i)
      owned.emplace_back(grips[i]);
    entity.release();
    for (const std::unique_ptr<OdDbGripData>& data : owned) {
      if (data && data->hotGripFunc() && data->gripPoint().distanceTo(at) <= tolerance) {
        const OdResult result = data->hotGripFunc()(data.get(), id, 0);
        const CVyCustomGrip* custom = CVyCustomGrip::Of(data.get());
        return result == eOk && custom && custom->DragsAfterClick() ? Clicked::kDragOn : Clicked::kDone;
      }
    }
  }
  return Clicked::kNone;
}

// The grips that the selection's grip extensions answer at the point become hot and follow the
// cursor (Ctrl turns a multi-mode grip to its next mode) until a point moves them. False when
// no extension has a grip there.
bool dragExtensionGrips(OdEdCommandContext* context, CVyDocument* document,
                        const CVySelectionSetImplPrivate& selection, const OdGePoint3d& at, double tolerance,
                        double unit)
{
  OdEdUserIO* io = context->userIO();
  CVyGripPointSetEx grips;
  for (const OdDbObjectId& id : selection.GetIds())
    grips.Add(OdDbEntity::cast(id.openObject()).get(), unit);
  if (grips.SetHotAt(at, tolerance) == 0)
    return false;
  const std::vector<CVyGripPointEx> hot = grips.GetActiveGrips();
  // A grip with an alternate base point (a rotation grip's centre, a polar grip's other end)
  // has its drag measured from there; its extension makes the offset good.
  const OdDbGripData* first = hot.front().data();
  const OdGePoint3d base =
    first && first->alternateBasePoint() ? *first->alternateBasePoint() : hot.front().point();
  // The trackers find the edit's grips through the document while the request runs.
  struct Registration
  {
    CVyDocument* document;
    ~Registration() { CVyGripPointSetEx::SetInstance(document, nullptr); }
  } registration{document};
  CVyGripPointSetEx::SetInstance(document, &grips);
  CVyGripTracker drag(document, hot, base, CVyGripTracker::kStretch);
  CVyMultiModesGripTracker modes(document, {}, {}, CVyGripTracker::kStretch);
  const TrackerScope dragScope(document, &drag);
  const TrackerScope modesScope(document, &modes);
  std::vector<CVyString> keywords;
  CVyString prompt;
  CVyString status;
  CVyMultiModesGripTracker::GetCurrentPrompt(hot, keywords, prompt, status);
  say(io, status.toQString());
  // Each hot grip hears how its operation ended: dropped, or given up (a cancelled point).
  struct StatusReport
  {
    const std::vector<CVyGripPointEx>& hot;
    OdDbGripOperations::GripStatus status = OdDbGripOperations::kGripAbort;
    ~StatusReport()
    {
      for (const CVyGripPointEx& grip : hot)
        if (OdDbGripData* data = grip.data())
          if (GripOpStatusPtr callback = data->gripOpStatFunc())
            callback(data, grip.entityId(), status);
    }
  } report{hot};
  const OdGePoint3d to = io->getPoint(prompt.toOdString(), 0, &base);
  openUndoStep(databaseOf(context));
  const OdResult applied = drag.Apply(to);
  report.status = applied == eOk ? OdDbGripOperations::kGripEnd : OdDbGripOperations::kGripAbort;
  if (applied != eOk)
    say(io, QStringLiteral("Not every selected object took the grip edit."));
  return true;
}
} // namespace

namespace
{
// A line's grips: start, middle and end.
class LineGripPoints : public OdDbGripPointsPE
{
public:
  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const override
  {
    const OdDbLine* line = OdDbLine::cast(entity).get();
    if (!line)
      return eNotThatKindOfClass;
    points.push_back(line->startPoint());
    points.push_back(line->startPoint() + (line->endPoint() - line->startPoint()) / 2.0);
    points.push_back(line->endPoint());
    return eOk;
  }
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices, const OdGeVector3d& offset) override
  {
    OdDbLine* line = OdDbLine::cast(entity).get();
    if (!line)
      return eNotThatKindOfClass;
    bool start = false, end = false;
    for (unsigned i = 0; i < indices.size(); ++i) {
      start = start || indices[i] == 0 || indices[i] == 1;
      end = end || indices[i] == 2 || indices[i] == 1;
    }
    if (start)
      line->setStartPoint(line->startPoint() + offset);
    if (end)
      line->setEndPoint(line->endPoint() + offset);
    return eOk;
  }
  // A stretch moves a line's ends only: its stretch points are start and end (0, 1), not the
  // middle grip, which would carry the whole line along.
  OdResult getStretchPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const override
  {
    const OdDbLine* line = OdDbLine::cast(entity).get();
    if (!line)
      return eNotThatKindOfClass;
    points.push_back(line->startPoint());
    points.push_back(line->endPoint());
    return eOk;
  }
  OdResult moveStretchPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                               const OdGeVector3d& offset) override
  {
    OdDbLine* line = OdDbLine::cast(entity).get();
    if (!line)
      return eNotThatKindOfClass;
    bool start = false, end = false;
    for (unsigned i = 0; i < indices.size(); ++i) {
      start = start || indices[i] == 0;
      end = end || indices[i] == 1;
    }
    if (start)
      line->setStartPoint(line->startPoint() + offset);
    if (end)
      line->setEndPoint(line->endPoint() + offset);
    return eOk;
  }
};

OdStaticRxObject<LineGripPoints>& lineGrips()
{
  static OdStaticRxObject<LineGripPoints> grips;
  return grips;
}
bool g_lineGripsRegistered = false;
} // namespace

void RegisterLineGrips()
{
  if (g_lineGripsRegistered || !OdDbGripPointsPE::desc() || !OdDbLine::desc())
    return;
  if (!OdDbGripPointsPE::cast(OdDbLine::desc()->getX(OdDbGripPointsPE::desc()).get()).isNull())
    return;
  OdDbLine::desc()->addX(OdDbGripPointsPE::desc(), &lineGrips());
  g_lineGripsRegistered = true;
}

void UnregisterLineGrips()
{
  if (!g_lineGripsRegistered)
    return;
  if (OdDbLine::desc() && OdDbGripPointsPE::desc() &&
      OdDbLine::desc()->getX(OdDbGripPointsPE::desc()).get() == &lineGrips())
    OdDbLine::desc()->delX(OdDbGripPointsPE::desc());
  g_lineGripsRegistered = false;
}

int MainSelect(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  CVySelectionSetImplPrivate* selection = mainSelectionOf(document);
  if (!io || !selection)
    return RTERROR;
  // The main tracker hands the clicked point along with the command.
  const OdGePoint3d point = io->getPoint(L"");
  if (selection->SelectByPoint(point, pickAperture(document)) > 0 || selection->GetFound() > 0)
    return RTNORM;
  // Nothing under the pick box: the click opens a window (to the right) or a crossing (to the
  // left), as selecting does at any prompt.
  const OdGePoint3d corner = io->getPoint(L"Specify opposite corner: ", 0, &point);
  selection->SelectBox(point, corner);
  return RTNORM;
}

int SnapGrip(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  CVySelectionSetImplPrivate* selection = mainSelectionOf(document);
  if (!io || !selection)
    return RTERROR;
  const OdGePoint3d grip = io->getPoint(L"");
  // Grips that do not show (GRIPS off, more objects than GRIPOBJLIMIT) are not edited.
  if (!CVySelectionGrips::ShownFor(selection->GetIds().size()))
    return RTNORM;
  const double tolerance = pickAperture(document);
  if (runGripCallback(selection->GetIds(), grip, tolerance, unitsPerPixel(document)) == Clicked::kDone)
    return RTNORM;
  if (dragExtensionGrips(context, document, *selection, grip, tolerance, unitsPerPixel(document)))
    return RTNORM;
  // The lines of the selection with a grip there: an end stretches, the middle moves the line.
  struct Hit
  {
    OdDbObjectId id;
    int which; // 0 start, 1 end, 2 middle
  };
  std::vector<Hit> hits;
  for (const OdDbObjectId& id : selection->GetIds()) {
    OdDbLinePtr line = OdDbLine::cast(id.openObject());
    if (line.isNull())
      continue;
    const OdGePoint3d middle = line->startPoint() + (line->endPoint() - line->startPoint()) / 2.0;
    if (line->startPoint().distanceTo(grip) <= tolerance)
      hits.push_back({id, 0});
    else if (line->endPoint().distanceTo(grip) <= tolerance)
      hits.push_back({id, 1});
    else if (middle.distanceTo(grip) <= tolerance)
      hits.push_back({id, 2});
  }
  if (hits.empty())
    return RTNORM;
  const OdGePoint3d to = io->getPoint(L"Specify stretch point: ", 0, &grip);
  const OdGeVector3d offset = to - grip;
  openUndoStep(databaseOf(context));
  for (const Hit& hit : hits) {
    OdDbLinePtr line = OdDbLine::cast(hit.id.openObject(OdDb::kForWrite));
    if (line.isNull())
      continue;
    if (hit.which != 1)
      line->setStartPoint(line->startPoint() + offset);
    if (hit.which != 0)
      line->setEndPoint(line->endPoint() + offset);
  }
  return RTNORM;
}
} // namespace vycommands
