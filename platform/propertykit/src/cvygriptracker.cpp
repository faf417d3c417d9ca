/*
 * Runs an interactive grip drag: it shows the entities as they would become, then makes the change
 * for real. Each cursor position becomes an offset from the picked grip, which is applied to
 * preview copies and at the end, through Apply, to the entities themselves. Both paths share
 * moveOne, so the preview and the result follow the same rules. A second tracker listens for Ctrl
 * and steps the first hot grip through its modes. The two meet in the grip set registered for the
 * document, which has to be in place for the modes to turn.
 */
#include "cvygriptracker.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

#include "DbGripPoints.h"
#include "Gi/GiWorldDraw.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvydocument.h"
#include "cvyhittestinfo.h"
#include "cvyselectiongrips.h"
#include "cvyuserio.h"
#include "cvyview.h"

namespace
{
// The line from the picked grip to the cursor.
class RubberLine : public OdGiDrawable
{
public:
  OdGePoint3d points[2];

  bool worldDraw(OdGiWorldDraw* draw) const override
  {
    draw->geometry().polyline(2, points);
    return true;
  }
  OdResult getGeomExtents(OdGeExtents3d& extents) const override
  {
    // Built from one point and then extended, because the two ends may come in any order and the
    // box needs its minimum and maximum sorted.
    extents.set(points[0], points[0]);
    extents.addPoint(points[1]);
    return eOk;
  }
};

// Keeps each entity once, in the order first met. An entity with two hot grips must be moved by
// one call carrying both, not by two calls.
std::vector<OdDbObjectId> entitiesOf(const std::vector<CVyGripPointEx>& grips)
{
  std::vector<OdDbObjectId> ids;
  for (const CVyGripPointEx& grip : grips)
    if (std::find(ids.begin(), ids.end(), grip.entityId()) == ids.end())
      ids.push_back(grip.entityId());
  return ids;
}
} // namespace

CVyGripTracker::CVyGripTracker(CVyDocument* document, const std::vector<CVyGripPointEx>& grips,
                               const OdGePoint3d& gripPoint, int editMode, bool highlighted,
                               const std::vector<OdGeVector3d>* directions, bool noRubberLine)
  : CVyTracker(CVyString(QStringLiteral("CVyGripTracker"))), m_document(document), m_grips(grips),
    m_ids(entitiesOf(grips)), m_gripPoint(gripPoint), m_current(gripPoint), m_editMode(editMode),
    m_noRubberLine(noRubberLine)
{
  // Directions are stored with length 1, which offsetTo needs for its dot products to be
  // distances. Zero vectors have no direction and are dropped; if none remain, the drag is free.
  if (directions)
    for (const OdGeVector3d& direction : *directions)
      if (!direction.isZeroLength())
        m_directions.push_back(direction.normal());
  m_preview = CVyEntityDraggingPreview::Create(m_ids, document, editMode == kMove ? 1 : 0, highlighted,
                                               editMode == kMove ? CVyDraggingPreview::kTransform
                                                                 : CVyDraggingPreview::kGripEdit);
  auto line = OdRxObjectImpl<RubberLine>::createObject();
  line->points[0] = line->points[1] = gripPoint;
  m_rubberLine = line;
  if (!m_preview.isNull())
    m_preview->Prepare();
}

CVyGripTracker::~CVyGripTracker() = default;

// With directions given, the offset is projected on the one it follows most closely. For offset
// (-4, 1, 0) and the X and Y axes the dot products are -4 and 1, so X is chosen and the result is
// (-4, 0, 0). Absolute values let a direction work both ways, and a tie keeps the earlier one.
OdGeVector3d CVyGripTracker::offsetTo(const OdGePoint3d& point) const
{
  const OdGeVector3d offset = point - m_gripPoint;
  if (m_directions.empty())
    return offset;
  // Held to the given direction that the cursor lies nearest.
  const OdGeVector3d* best = &m_directions.front();
  for (const OdGeVector3d& direction : m_directions)
    if (std::fabs(offset.dotProduct(direction)) > std::fabs(offset.dotProduct(*best)))
      best = &direction;
  return *best * offset.dotProduct(*best);
}

// The id names the entity in the grip list and may differ from that of the object passed in, which
// can be a preview copy. Grips are matched by index, so owned has to be empty on entry. The caller
// must keep it alive while using the result, because a custom grip's data is the address of the
// grip itself.
OdDbVoidPtrArray CVyGripTracker::hotDataOf(const OdDbEntity* entity, const OdDbObjectId& id,
                                           std::vector<std::unique_ptr<OdDbGripData>>& owned) const
{
  OdDbVoidPtrArray data;
  OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity);
  if (pe.isNull())
    return data;
  OdDbGripDataPtrArray grips;
  const OdResult result = VyGetGripData(pe.get(), entity, grips, 1.0, 5, OdGeVector3d::kZAxis, 0);
  for (unsigned i = 0; i < grips.size(); ++i)
    owned.emplace_back(grips[i]);
  if (result != eOk)
    return data;
  for (const CVyGripPointEx& grip : m_grips)
    if (grip.entityId() == id && grip.index() >= 0 && static_cast<size_t>(grip.index()) < owned.size() &&
        owned[static_cast<size_t>(grip.index())])
      data.push_back(owned[static_cast<size_t>(grip.index())]->appData());
  return data;
}

OdResult CVyGripTracker::moveOne(OdDbEntity* entity, const OdDbObjectId& id, const OdGeVector3d& offset) const
{
  if (m_editMode == kMove)
    return entity->transformBy(OdGeMatrix3d::translation(offset));
  OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity);
  if (pe.isNull())
    return eNotApplicable;
  // The data is asked of the entity at hand: a copy's grips are its own.
  std::vector<std::unique_ptr<OdDbGripData>> owned;
  // The grips in owned stay alive until the move below has returned. Were they destroyed sooner, a
  // custom grip's address would have left the live registry and would be taken for an index.
  const OdDbVoidPtrArray data = hotDataOf(entity, id, owned);
  if (data.size() == 0)
    return eOk;
  return VyMoveGripData(pe.get(), entity, data, offset, 0);
}

void CVyGripTracker::SetPoint(const OdGePoint3d& point)
{
  // Asked anew even for the same point: a mode may have changed what the grips do.
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
    return;
  m_current = point;
  const OdGeVector3d offset = offsetTo(point);
  static_cast<RubberLine*>(m_rubberLine.get())->points[1] = m_gripPoint + offset;
  if (m_preview.isNull())
    return;
  // The offset is measured from the picked grip, so it has to be applied to an unchanged copy.
  // Without the revert, moving the cursor to 3 and then to 5 would shift the copy by 8 instead of
  // 5.
  m_preview->Revert();
  m_preview->Modify([this, &offset](const OdDbObjectId& id, OdDbEntity* clone) { moveOne(clone, id, offset); });
  // Measured after the copies have moved, so that the dimensions show the new geometry.
  measureCopy();
}

void CVyGripTracker::measureCopy()
{
  // Cleared before the early returns below, so that no dimensions of an earlier position stay on
  // screen.
  m_dimensions.clear();
  if (m_grips.empty() || m_preview.isNull())
    return;
  // The first dragged grip alone supplies dimensions, and just if it has a drag dimension
  // callback. Its counterpart is then fetched from the copy, since the original grip still
  // describes the entity before the drag.
  const CVyGripPointEx& focal = m_grips.front();
  OdDbGripData* original = focal.data();
  if (!original || !original->hotGripDimensionFunc())
    return;
  OdDbEntity* copy = m_preview->GetClone(focal.entityId());
  OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(copy);
  if (pe.isNull())
    return;
  CVyView* view = m_document ? m_document->GetActiveVyView() : nullptr;
  const double ppu = view ? view->PixelsPerUnit() : 0.0;
  // The size of one pixel in drawing units: at 4 pixels per unit it is 0.25. Without a view, or
  // with a scale that is zero or not finite, 1.0 avoids a bad division.
  const double unit = ppu > 0.0 && std::isfinite(ppu) ? 1.0 / ppu : 1.0;
  OdDbGripDataPtrArray grips;
  std::vector<std::unique_ptr<OdDbGripData>> owned;
  OdResult result = eOk;
  try {
    result = VyGetGripData(pe.get(), copy, grips, unit, 5, OdGeVector3d::kZAxis, 0);
  } catch (const OdError&) {
    result = eInvalidInput;
  }
  // Ownership is taken before the result is looked at, so the grips are freed on failure too. They
  // must outlive the VyGripDimensions call, which works on one of them.
  for (unsigned i = 0; i < grips.size(); ++i)
    owned.emplace_back(grips[i]);
  const size_t index = static_cast<size_t>(focal.index());
  if (result != eOk || focal.index() < 0 || index >= owned.size() || !owned[index])
    return;
  // A copy in a drawing of the preview's own is measured there; a loose copy as its original.
  const OdDbObjectId measured = copy->objectId().isNull() ? focal.entityId() : copy->objectId();
  m_dimensions = VyGripDimensions(owned[index].get(), measured, unit, false);
}

int CVyGripTracker::Update(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  if (hit)
    SetPoint(hit->GetCursor().GetFinalPoint());
  return 0;
}

void CVyGripTracker::DrawTracker(CVyTrackerContext* context)
{
  if (!context)
    return;
  if (!m_preview.isNull())
    m_preview->Draw(context);
  // The edit's grips stay where they were, the dragged ones hot; a grip that draws itself shows
  // its drag image (with what it marks while dragged).
  if (CVyGripPointSetEx* set = CVyGripPointSetEx::GetInstance(m_document)) {
    std::vector<CVyGripToDraw> grips;
    for (int i = 0; i < set->GetCount(); ++i) {
      OdDbGripData* data = set->GetAt(i);
      const OdDbGripOperations::DrawType type =
        !set->IsHot(i)         ? OdDbGripOperations::kWarmGrip
        : data && data->worldDrawFunc() ? OdDbGripOperations::kDragImageGrip
                                        : OdDbGripOperations::kHotGrip;
      grips.push_back({data, set->GetEntityId(i), type});
    }
    VyDrawGrips(context, grips, CVyGripLook::Current());
  }
  // Until the cursor leaves the picked point the line would have no length, so it is left out.
  if (!m_noRubberLine && !m_current.isEqualTo(m_gripPoint))
    context->DrawDrawable(m_rubberLine.get(), OdGeMatrix3d::kIdentity, CVyTrackerContext::kHighlighted);
  VyDrawGripDimensions(context, m_dimensions);
}

// Opens each entity for writing and moves it by the full offset, independent of the preview
// copies. A failure does not stop the others: if the second of three fails, the first and third
// are still moved and the second's error is returned.
OdResult CVyGripTracker::Apply(const OdGePoint3d& point)
{
  const OdGeVector3d offset = offsetTo(point);
  OdResult all = eOk;
  for (const OdDbObjectId& id : m_ids) {
    OdResult result = eOk;
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      if (entity.isNull()) {
        result = eWasErased;
      } else {
        // The extension is told of the start before the geometry changes, and then of the end or
        // the abort according to the result.
        if (OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get()))
          pe->gripStatus(entity, OdDbGripOperations::kGripStart);
        result = moveOne(entity, id, offset);
        if (OdDbGripPointsPEPtr pe = OdDbGripPointsPE::cast(entity.get()))
          pe->gripStatus(entity, result == eOk ? OdDbGripOperations::kGripEnd : OdDbGripOperations::kGripAbort);
      }
    } catch (const OdError& error) {
      result = error.code();
    }
    // Just the first error is kept; later ones do not replace it.
    if (result != eOk && all == eOk)
      all = result;
  }
  return all;
}

// ---------------------------------------------------------------------------------------------

namespace
{
// The hot grip whose modes the tracker turns: the first of the document's grip edit.
bool firstHotGrip(const std::vector<CVyGripPointEx>& grips, OdDbEntityPtr& entity, OdDbGripData*& data)
{
  // The outputs are meant for use when the result is true. The grip pointer is borrowed from the
  // list, so the set that owns the grip must not be cleared while it is in use.
  if (grips.empty() || !grips.front().data())
    return false;
  entity = OdDbEntity::cast(grips.front().entityId().openObject());
  data = grips.front().data();
  return !entity.isNull();
}

OdSmartPtr<CVyMultiModesGripPE> modesOf(OdDbEntity* entity)
{
  if (!entity || !CVyMultiModesGripPE::desc())
    return OdSmartPtr<CVyMultiModesGripPE>();
  return CVyMultiModesGripPE::cast(entity);
}

CVyString statusOf(const CVyGripMode& mode)
{
  // A mode's own status text comes first. Otherwise one is made from its display name: Lengthen
  // becomes ** LENGTHEN **.
  if (!mode.CLIStatusString.isEmpty())
    return mode.CLIStatusString;
  return CVyString(QStringLiteral("** %1 **").arg(mode.DisplayString.toQString().toUpper()));
}
} // namespace

CVyMultiModesGripTracker::CVyMultiModesGripTracker(CVyDocument* document, const std::vector<CVyString>& keywords,
                                                   const std::vector<CVyString>& globalKeywords, int editMode)
  : CVyTracker(CVyString(QStringLiteral("CVyMultiModesGripTracker"))), m_document(document), m_keywords(keywords),
    m_globalKeywords(globalKeywords), m_editMode(editMode)
{
}

CVyMultiModesGripTracker::~CVyMultiModesGripTracker() = default;

bool CVyMultiModesGripTracker::DoAction(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  QEvent* event = hit ? hit->GetPointerEvent() : nullptr;
  // Reacts to the press and not the release, so one stroke of Ctrl turns one mode. The key is
  // consumed even when there was no mode to turn to.
  if (!event || event->type() != QEvent::KeyPress || hit->GetKey() != Qt::Key_Control)
    return false;
  NextMode();
  // Ctrl alone is never for the command line.
  return true;
}

bool CVyMultiModesGripTracker::NextMode()
{
  CVyGripPointSetEx* set = CVyGripPointSetEx::GetInstance(m_document);
  if (!set)
    return false;
  OdDbEntityPtr entity;
  OdDbGripData* grip = nullptr;
  if (!firstHotGrip(set->GetActiveGrips(), entity, grip))
    return false;
  OdSmartPtr<CVyMultiModesGripPE> pe = modesOf(entity);
  std::vector<CVyGripMode> modes;
  unsigned current = 0;
  if (pe.isNull() || !pe->getGripModes(entity, grip, modes, current) || modes.size() < 2)
    return false;
  // Finds the current mode and steps to the next, wrapping at the end: with three modes and the
  // last one current, (2 + 1) % 3 gives the first. If the current value is not in the list, the
  // first mode is taken.
  size_t at = 0;
  while (at < modes.size() && modes[at].Mode != current)
    ++at;
  const CVyGripMode& next = modes[at >= modes.size() ? 0 : (at + 1) % modes.size()];
  try {
    // The status line is written after this succeeds, so a refusal or an exception leaves the
    // command line without a mode that is not in force.
    if (!pe->setMode(entity, grip, next.Mode))
      return false;
  } catch (const OdError&) {
    return false;
  }
  if (CVyUserIO* io = m_document ? m_document->GetVyUserIO() : nullptr)
    io->Write(statusOf(next));
  return true;
}

bool CVyMultiModesGripTracker::GetCurrentPrompt(const std::vector<CVyGripPointEx>& grips,
                                                std::vector<CVyString>& keywords, CVyString& prompt,
                                                CVyString& status)
{
  // The defaults are set before anything can fail, so on false the caller still has a usable
  // stretch prompt and an empty keyword list.
  keywords.clear();
  prompt = CVyString(L"Specify stretch point: ");
  status = CVyString(L"** STRETCH **");
  OdDbEntityPtr entity;
  OdDbGripData* grip = nullptr;
  if (!firstHotGrip(grips, entity, grip))
    return false;
  OdSmartPtr<CVyMultiModesGripPE> pe = modesOf(entity);
  std::vector<CVyGripMode> modes;
  unsigned current = 0;
  if (pe.isNull() || !pe->getGripModes(entity, grip, modes, current) || modes.empty())
    return false;
  for (const CVyGripMode& mode : modes)
    keywords.push_back(mode.DisplayString);
  // Each mode adds a keyword, but just the current one sets the prompt and status. An empty prompt
  // text keeps the default prompt. If the current value matches no mode, both defaults stay and
  // the result is still true.
  for (const CVyGripMode& mode : modes) {
    if (mode.Mode != current)
      continue;
    if (!mode.CLIPromptString.isEmpty())
      prompt = mode.CLIPromptString;
    status = statusOf(mode);
    break;
  }
  return true;
}
