/*
 * Turns window events into the final input point and hands them to the trackers. An event enters
 * through DeliverWindowEvent; UpdateTrackers then converts the cursor to world coordinates, has
 * ComputeFinalPoint apply grips, snaps and the drawing aids, updates the trackers and, for an
 * action, asks them to handle it. A perpendicular or tangent snap picked before there is a base
 * point waits as a deferred snap, opened by DeferSnap, worked out by SettleDeferred and collected
 * by TakeDeferredBase. Trackers, reactors and the view are held as raw pointers and not deleted
 * here.
 */
#include "cvyinputpointmanagerimpl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbViewport.h"
#include "DbText.h"
#include "OdaDefs.h"
#include "ResBuf.h"
#include "cvycommandcontext.h"
#include "cvycachedcast.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvyentitygeometry.h"
#include "cvyinputcontextreactor.h"
#include "cvyselectionsetimplprivate.h"
#include "cvytracker.h"
#include "cvyuserio.h"
#include "cvyunitsformatter.h"
#include "cvyview.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "cvysystemservices.h"

CVyInputPointManagerImpl::CVyInputPointManagerImpl(CVyDocument* document)
  : m_document(document), m_ownContext(document), m_hit(document),
    m_apertureSet(std::make_unique<CVySelectionSetImplPrivate>(document, false, false)), m_polarAngle(OdaPI2),
    m_continuousTimer(std::make_unique<QTimer>())
{
  // The timer is a member, so its end cuts the connection and the captured this can't be used
  // after the manager is gone.
  QObject::connect(m_continuousTimer.get(), &QTimer::timeout, [this] { onContinuousTimer(); });
}

CVyInputPointManagerImpl::~CVyInputPointManagerImpl() = default;

OdDbDatabase* CVyInputPointManagerImpl::GetDatabase() const
{
  return m_document ? m_document->GetVyDatabase() : nullptr;
}

CVyInputContext* CVyInputPointManagerImpl::GetCurrentInputContext() { return &m_ownContext; }

int CVyInputPointManagerImpl::GetInputContextCount() const { return 1; }

bool CVyInputPointManagerImpl::IsPending()
{
  CVyInputContext* context = GetCurrentInputContext();
  return context && context->GetPendingCount() > 0;
}

void CVyInputPointManagerImpl::FinalRelease()
{
  // Stopped first, so no tick can reach the trackers dropped below. They are forgotten, not
  // deleted.
  m_continuousTimer->stop();
  m_heldButtons = 0;
  m_trackers.clear();
  m_defaultTracker = nullptr;
  m_reactors.clear();
  m_vectors.clear();
  m_apertureSet->Clear();
}

void CVyInputPointManagerImpl::OnIdle() {}

CVyExpressionParser* CVyInputPointManagerImpl::GetParameterParser() { return nullptr; }

void CVyInputPointManagerImpl::SetPrimaryPoint(const OdGePoint3d& point, bool clicked)
{
  m_primary = point;
  m_hasPrimary = true;
  m_primaryClicked = clicked;
}

bool CVyInputPointManagerImpl::GetPrimaryPoint(OdGePoint3d& point) const
{
  if (m_hasPrimary)
    point = m_primary;
  return m_hasPrimary;
}

void CVyInputPointManagerImpl::SetBasePoint(const OdGePoint3d* point)
{
  m_hasBase = point != nullptr;
  if (point)
    m_base = *point;
  // The ortho point was measured from the old base and no longer means anything.
  m_hasOrtho = false;
}

void CVyInputPointManagerImpl::SetRubberLinePoint(const OdGePoint3d* point)
{
  m_hasRubber = point != nullptr;
  if (point)
    m_rubber = *point;
}

// Falls back from the rubber point to the base, then to the primary point and last to the origin,
// so there is a start point in any state.
OdGePoint3d CVyInputPointManagerImpl::GetRubberLinePoint() const
{
  if (m_hasRubber)
    return m_rubber;
  if (m_hasBase)
    return m_base;
  return m_hasPrimary ? m_primary : OdGePoint3d::kOrigin;
}

bool CVyInputPointManagerImpl::GetOrthoPoint(OdGePoint3d& point) const
{
  if (m_hasOrtho)
    point = m_ortho;
  return m_hasOrtho;
}

bool CVyInputPointManagerImpl::GetOsnapPoint(OdGePoint3d& point, int* mode,
                                             std::vector<OdDbObjectId>* paths) const
{
  // Without a snap none of the outputs is touched; mode and paths may be null when the caller
  // doesn't want them.
  if (!m_osnap)
    return false;
  point = m_osnap->point;
  if (mode)
    *mode = m_osnap->mode;
  if (paths)
    *paths = m_osnap->paths;
  return true;
}

void CVyInputPointManagerImpl::SetOsnapPoint(int mode, const OdGePoint3d& point,
                                             const std::vector<OdDbObjectId>& paths)
{
  // The deferred mark isn't passed here: findOsnap sets it afterwards, once the winning mode is
  // known.
  m_osnap = std::make_unique<OsnapResult>(OsnapResult{mode, point, paths});
}

bool CVyInputPointManagerImpl::GetOtrackPointAndCurves(OdGePoint3d& point,
                                                       std::vector<OdGePoint3d>* bases) const
{
  // Copied even when no tracking result holds, so the return value speaks for the point alone.
  if (bases)
    *bases = m_otrackBases;
  if (m_hasOtrack)
    point = m_otrack;
  return m_hasOtrack;
}

void CVyInputPointManagerImpl::AddOtrackBasePoint(const OdGePoint3d& point, bool)
{
  // A point already held is not added again, so hovering over it twice doesn't push out another.
  // An eighth point drops the oldest.
  for (const OdGePoint3d& held : m_otrackBases)
    if (held.isEqualTo(point))
      return;
  // Tracking keeps the last few acquired points, as a user can follow only so many.
  if (m_otrackBases.size() == 7)
    m_otrackBases.erase(m_otrackBases.begin());
  m_otrackBases.push_back(point);
}

bool CVyInputPointManagerImpl::GetGripPoint(OdGePoint3d& point) const
{
  if (m_hasGrip)
    point = m_grip;
  return m_hasGrip;
}

void CVyInputPointManagerImpl::SetGripPoint(const OdGePoint3d* point)
{
  m_hasGrip = point != nullptr;
  if (point)
    m_grip = *point;
  m_gripOwner = OdDbObjectId();
}

void CVyInputPointManagerImpl::SetGripPoint(const OdGePoint3d* point, const OdDbObjectId& owner)
{
  // Goes first because it clears the owner; setting the owner before it would lose it.
  SetGripPoint(point);
  if (point)
    m_gripOwner = owner;
}

bool CVyInputPointManagerImpl::EnableOrthoCalculation(bool enable)
{
  CVyInputContext* context = GetCurrentInputContext();
  return context ? context->EnableOrthoCalculation(enable) : false;
}

bool CVyInputPointManagerImpl::EnableOsnapCalculation(bool enable)
{
  CVyInputContext* context = GetCurrentInputContext();
  return context ? context->EnableOsnapCalculation(enable) : false;
}

bool CVyInputPointManagerImpl::EnableOtrackCalculation(bool enable)
{
  CVyInputContext* context = GetCurrentInputContext();
  return context ? context->EnableOtrackCalculation(enable) : false;
}

void CVyInputPointManagerImpl::SetPolarAngle(double radians)
{
  // ComputeFinalPoint divides by this angle, so zero, negative and non-finite values are ignored
  // and the last good one stays.
  if (radians > 0.0 && std::isfinite(radians))
    m_polarAngle = radians;
}

void CVyInputPointManagerImpl::SetAperture(int pixels) { m_aperture = std::max(pixels, 1); }

void CVyInputPointManagerImpl::SetWorkingPlane(const OdGePlane& plane)
{
  m_plane = plane;
  m_planeSet = true;
  if (CVyInputContext* context = GetCurrentInputContext())
    context->SetWorkingPlaneValid(true);
}

// Without a plane set by SetWorkingPlane the result is worked out from the drawing's UCS at each
// call, so it follows a UCS change.
OdGePlane CVyInputPointManagerImpl::GetWorkingPlane() const
{
  if (m_planeSet)
    return m_plane;
  const OdGeMatrix3d ucs = CVyUnitsFormatter(GetDatabase()).UcsToWorld();
  return OdGePlane(ucs.getCsOrigin(), ucs.getCsXAxis(), ucs.getCsYAxis());
}

OdGeMatrix3d CVyInputPointManagerImpl::WorldToWorkingPlaneMatrix() const
{
  return OdGeMatrix3d::worldToPlane(GetWorkingPlane());
}

void CVyInputPointManagerImpl::InvalidateWorkingPlane()
{
  m_planeSet = false;
  if (CVyInputContext* context = GetCurrentInputContext())
    context->SetWorkingPlaneValid(false);
}

void CVyInputPointManagerImpl::AddTracker(CVyTracker* tracker, bool)
{
  if (!tracker || std::find(m_trackers.begin(), m_trackers.end(), tracker) != m_trackers.end())
    return;
  m_trackers.push_back(tracker);
  // Goes up with each real change of the list; a call that changes nothing leaves it alone.
  ++m_trackersStatus;
}

bool CVyInputPointManagerImpl::RemoveTracker(CVyTracker* tracker)
{
  const auto it = std::find(m_trackers.begin(), m_trackers.end(), tracker);
  if (it == m_trackers.end())
    return false;
  m_trackers.erase(it);
  ++m_trackersStatus;
  return true;
}

void CVyInputPointManagerImpl::CleanUpTrackers()
{
  if (m_trackers.empty())
    return;
  m_trackers.clear();
  ++m_trackersStatus;
}

void CVyInputPointManagerImpl::DrawTrackers(CVyTrackerContext* context)
{
  if (!context)
    return;
  // Each tracker's drawables over the view (DrawDDTracker) come first, its own feedback on them.
  if (m_trackers.empty()) {
    // Alone, the default tracker draws both of its layers; beside other trackers it gives just its
    // DrawTracker part.
    if (m_defaultTracker) {
      m_defaultTracker->DrawDDTracker(context);
      m_defaultTracker->DrawTracker(context);
    }
    drawGraphicVectors(context);
    drawOsnapMarker(context);
    drawOverlays(context);
    return;
  }
  // The default tracker's own feedback (the selection's grips) lies under the trackers' while no
  // command runs, so that a tracker a session keeps (an action bar) leaves the grips shown.
  if (m_defaultTracker)
    m_defaultTracker->DrawTracker(context);
  // A tracker may remove itself while drawing; work on a copy.
  const std::vector<CVyTracker*> trackers = m_trackers;
  for (CVyTracker* tracker : trackers) {
    // The copy may still name a tracker that an earlier one has removed, and such a pointer must
    // not be followed.
    if (std::find(m_trackers.begin(), m_trackers.end(), tracker) == m_trackers.end())
      continue;
    tracker->DrawDDTracker(context);
    tracker->DrawTracker(context);
  }
  drawGraphicVectors(context);
  drawOsnapMarker(context);
  drawOverlays(context);
}

void CVyInputPointManagerImpl::AddOverlay(const void* key, const std::function<void(CVyTrackerContext*)>& draw)
{
  // The key stands for the overlay: a second add under the same key is ignored and the first
  // callback stays.
  if (!key || !draw || HasOverlay(key))
    return;
  m_overlays.emplace_back(key, draw);
}

void CVyInputPointManagerImpl::RemoveOverlay(const void* key)
{
  m_overlays.erase(std::remove_if(m_overlays.begin(), m_overlays.end(),
                                  [key](const auto& overlay) { return overlay.first == key; }),
                   m_overlays.end());
}

bool CVyInputPointManagerImpl::HasOverlay(const void* key) const
{
  return std::any_of(m_overlays.begin(), m_overlays.end(), [key](const auto& overlay) { return overlay.first == key; });
}

void CVyInputPointManagerImpl::drawOverlays(CVyTrackerContext* context) const
{
  // An overlay may go while another draws: work on a copy.
  const auto overlays = m_overlays;
  for (const auto& overlay : overlays)
    overlay.second(context);
}

namespace
{
using Stroke = std::vector<OdGePoint2d>;

// The marker of each snap mode in units of its half size, as strokes of joined points.
std::vector<Stroke> markerStrokes(int mode)
{
  // Closed shapes repeat their first point, because drawOsnapMarker joins neighbours and doesn't
  // close a stroke itself.
  const Stroke square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  Stroke ring;
  // Seventeen points in steps of 22.5 degrees: the last falls on the first and closes the ring.
  for (int i = 0; i <= 16; ++i)
    ring.push_back({std::cos(i * OdaPI / 8), std::sin(i * OdaPI / 8)});
  const std::vector<Stroke> cross = {{{-1, -1}, {1, 1}}, {{-1, 1}, {1, -1}}};
  switch (mode) {
  case CVyOsnapPoint::kEnd:
  case CVyOsnapPoint::kStart:
    return {square};
  case CVyOsnapPoint::kMid:
  case CVyOsnapPoint::kMidBetween:
    return {{{-1, -1}, {1, -1}, {0, 1}, {-1, -1}}};
  case CVyOsnapPoint::kCenter:
    return {ring};
  case CVyOsnapPoint::kNode:
    return {ring, cross[0], cross[1]};
  case CVyOsnapPoint::kQuadrant:
    return {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
  case CVyOsnapPoint::kIntersection:
    return cross;
  case CVyOsnapPoint::kApparentIntersection:
    return {square, cross[0], cross[1]};
  case CVyOsnapPoint::kInsertion:
    return {{{-1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, -1}, {-1, -1}, {-1, 1}}};
  case CVyOsnapPoint::kPerpendicular:
    return {{{-1, 1}, {-1, -1}, {1, -1}}, {{-1, 0}, {0, 0}, {0, -1}}};
  case CVyOsnapPoint::kTangent:
    return {ring, {{-1, 1}, {1, 1}}};
  case CVyOsnapPoint::kNear:
    return {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {-1, -1}}};
  case CVyOsnapPoint::kGeometricCenter:
    return {ring, {{-1, 0}, {1, 0}}, {{0, -1}, {0, 1}}};
  case CVyOsnapPoint::kExtension:
    return {{{-1, 0}, {-0.6, 0}}, {{-0.2, 0}, {0.2, 0}}, {{0.6, 0}, {1, 0}}};
  case CVyOsnapPoint::kParallel:
    return {{{-1, -0.6}, {0.2, 1}}, {{-0.2, -1}, {1, 0.6}}};
  default:
    return {};
  }
}
} // namespace

void CVyInputPointManagerImpl::drawOsnapMarker(CVyTrackerContext* context) const
{
  // The snap the cursor stands on shows its mode's marker there, the same size whatever the zoom.
  const double ppu = m_view ? m_view->PixelsPerUnit() : 0.0;
  // Without a positive scale a size in pixels can't be turned into drawing units.
  if (!m_osnap || m_osnap->mode <= 0 || ppu <= 0.0)
    return;
  constexpr double kHalfSizePixels = 5.0;
  constexpr OdUInt16 kMarkerColour = 2;
  // At 20 pixels per unit this is 0.25, so the marker is 0.5 units or 10 pixels wide. At twice the
  // zoom it is half as many units and looks the same.
  const double half = kHalfSizePixels / ppu;
  const OdGePoint3d& at = m_osnap->point;
  // Each line needs the point before it, so a stroke of n points gives n - 1 lines and the inner
  // loop starts at 1.
  for (const Stroke& stroke : markerStrokes(m_osnap->mode))
    for (std::size_t i = 1; i < stroke.size(); ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(at + OdGeVector3d(stroke[i - 1].x, stroke[i - 1].y, 0.0) * half);
      line->setEndPoint(at + OdGeVector3d(stroke[i].x, stroke[i].y, 0.0) * half);
      line->setColorIndex(kMarkerColour);
      context->DrawDrawable(line.get(), OdGeMatrix3d::kIdentity, CVyTrackerContext::kPlain);
    }
  // The tip names the snap beside its marker.
  const char* name = !m_osnap->deferred                               ? CVyOsnapPoint::ModeName(m_osnap->mode)
                     : m_osnap->mode == CVyOsnapPoint::kPerpendicular ? "Deferred Perpendicular"
                                                                      : "Deferred Tangent";
  // A mode without a name keeps its marker but gets no tip.
  if (!*name)
    return;
  OdDbTextPtr tip = OdDbText::createObject();
  // Offset and height are multiples of the half size, so the tip stays 10 pixels high and at the
  // same distance from the marker at any zoom.
  tip->setPosition(at + OdGeVector3d(2.0 * half, -3.5 * half, 0.0));
  tip->setHeight(2.0 * half);
  tip->setTextString(OdString(name));
  tip->setColorIndex(kMarkerColour);
  context->DrawDrawable(tip.get(), OdGeMatrix3d::kIdentity, CVyTrackerContext::kPlain);
}

void CVyInputPointManagerImpl::drawGraphicVectors(CVyTrackerContext* context) const
{
  // A developer's vectors lie over the drawing in their colour; highlighted ones are dashed.
  for (const GraphicVector& vector : m_vectors) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(vector.from);
    line->setEndPoint(vector.to);
    // Values outside 0 to 256 become 7 before the cast, which would turn a negative one into a
    // large index.
    line->setColorIndex(static_cast<OdUInt16>(vector.color >= 0 && vector.color <= 256 ? vector.color : 7));
    context->DrawDrawable(line.get(), OdGeMatrix3d::kIdentity,
                          vector.highlight ? CVyTrackerContext::kHighlighted : CVyTrackerContext::kPlain);
  }
}

void CVyInputPointManagerImpl::InitializeHitTestInfo(CVyView* view, QEvent* event)
{
  if (view)
    m_view = view;
  // Passes on the remembered view, so a call with a null view still works on the last one.
  m_hit.Initialize(m_view, event);
}

OdGePoint3d CVyInputPointManagerImpl::pointerToWorld(const QPoint& device) const
{
  // Without a view device pixels count as drawing units.
  if (!m_view)
    return OdGePoint3d(device.x(), device.y(), 0.0);
  OdGePoint3d onPlane;
  // When the view finds no point on the working plane, its plain screen conversion stands in, so
  // the caller gets a point in either case.
  if (m_view->DevicePointOnPlane(QPointF(device), GetWorkingPlane(), onPlane))
    return onPlane;
  return m_view->ScreenToWorld(QPointF(device));
}

// An aperture of 10 pixels at 4 pixels per unit is 2.5 units. Without a scale, pixels count as
// units, which matches pointerToWorld without a view.
double CVyInputPointManagerImpl::ApertureInWorld() const
{
  const double ppu = m_view ? m_view->PixelsPerUnit() : 0.0;
  return ppu > 0.0 ? m_aperture / ppu : m_aperture;
}

// Looks through the entities of the snap space, then through the crossings of the curves near the
// cursor, and keeps the candidate nearest to raw. The winner is stored by SetOsnapPoint along the
// way, so m_osnap is filled when this returns true.
bool CVyInputPointManagerImpl::findOsnap(const OdGePoint3d& raw, CVyInputContext* context)
{
  std::vector<int> modes = context->GetOneShotOsnaps();
  // One-shot modes replace the running ones and work even while the running snap is off. Bit
  // 0x4000 of the mask suspends the running modes without losing which are chosen.
  if (modes.empty() && context->IsOsnapCalculationEnabled() && !(m_osmode & 0x4000)) {
    for (int mode = CVyOsnapPoint::kEnd; mode <= CVyOsnapPoint::kMidBetween; ++mode)
      if (CVyOsnapPoint::OsmodeBit(mode) & m_osmode)
        modes.push_back(mode);
  }
  OdDbDatabase* db = GetDatabase();
  if (modes.empty() || !db)
    return false;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(snapSpace().openObject());
  if (space.isNull())
    return false;
  // Remembers the answer for each layer during this search, so a layer is not opened again for
  // each entity on it.
  std::map<OdDbObjectId, bool> layers;
  vyrender::SnapPick pick;
  pick.pick = raw;
  pick.base = m_hasBase ? &m_base : nullptr;
  pick.aperture = ApertureInWorld();
  if (m_view)
    pick.viewDir = m_view->viewDir();
  const bool crossings = std::any_of(modes.begin(), modes.end(), [](int mode) {
    return mode == CVyOsnapPoint::kIntersection || mode == CVyOsnapPoint::kApparentIntersection;
  });
  // The crossings looked for are those of the curves under the aperture; a crowd there is cut
  // short so that a pick stays quick.
  constexpr std::size_t kMaxUnderAperture = 32;
  std::vector<std::pair<OdDbEntityPtr, OdDbObjectId>> under;
  double best = pick.aperture;
  bool found = false;
  // On a tie the mode listed first wins, as in the OSMODE order.
  auto offer = [&](int mode, const vyrender::SnapCandidate& candidate, std::vector<OdDbObjectId> paths) {
    // A later candidate must be strictly nearer, but the first may lie right on the edge. With an
    // aperture of 5, one at 5 is taken, a second at 5 is not and one at 3 then replaces it.
    if (candidate.distance < best || (!found && candidate.distance <= best)) {
      best = candidate.distance;
      SetOsnapPoint(mode, candidate.point, paths);
      found = true;
    }
  };
  // Square or tangent to nothing yet: the point of the curve under the cursor stands in, a
  // one-shot's as a running mode's; the other modes found in the aperture keep their priority.
  int waiting = 0;
  if (!pick.base) {
    // A one-shot waits just for the mode in m_deferredHover, while the running modes take
    // whichever of perpendicular and tangent comes first in the list.
    const bool oneShot = !context->GetOneShotOsnaps().empty();
    for (int mode : modes)
      if (oneShot ? mode == m_deferredHover
                  : mode == CVyOsnapPoint::kPerpendicular || mode == CVyOsnapPoint::kTangent) {
        waiting = mode;
        break;
      }
  }
  // Kept apart from best, since the nearest point of a curve is often closer to the cursor than
  // its endpoint and would beat the real snaps.
  double waitingBest = pick.aperture;
  std::unique_ptr<std::pair<OdGePoint3d, OdDbObjectId>> waitingAt;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull() || !shownForSnap(entity.get(), layers))
      continue;
    for (int mode : modes)
      for (const vyrender::SnapCandidate& candidate : vyrender::snapCandidates(entity.get(), mode, pick))
        offer(mode, candidate, {it->objectId()});
    OdGePoint3d on;
    if (waiting && dynamic_cast<const OdDbCurve*>(entity.get()) && vyrender::nearestPoint(entity.get(), raw, on)) {
      // Takes the cursor's elevation, so the distance is measured in plan and a curve at another
      // height can still be picked.
      on.z = raw.z;
      const double d = std::hypot(on.x - raw.x, on.y - raw.y);
      // Unlike in offer, a tie goes to the later entity of the block.
      if (d <= waitingBest) {
        waitingBest = d;
        waitingAt = std::make_unique<std::pair<OdGePoint3d, OdDbObjectId>>(on, it->objectId());
      }
    }
    // The search for crossings goes through pairs, so its cost grows with the square of the count:
    // 32 entities make 496 pairs at most.
    if (crossings && under.size() < kMaxUnderAperture && vyrender::distanceTo(entity.get(), raw) <= pick.aperture)
      under.emplace_back(entity, it->objectId());
  }
  // Runs after the entity loop because a crossing needs both curves gathered. The candidates still
  // compete with the best found so far, so an endpoint at the same distance keeps its place.
  for (int mode : modes) {
    if (mode != CVyOsnapPoint::kIntersection && mode != CVyOsnapPoint::kApparentIntersection)
      continue;
    for (std::size_t i = 0; i < under.size(); ++i)
      for (std::size_t j = i + 1; j < under.size(); ++j)
        for (const vyrender::SnapCandidate& candidate :
             vyrender::intersectionCandidates(under[i].first.get(), under[j].first.get(),
                                              mode == CVyOsnapPoint::kApparentIntersection, pick))
          offer(mode, candidate, {under[i].second, under[j].second});
  }
  if (!found && waitingAt) {
    SetOsnapPoint(waiting, waitingAt->first, {waitingAt->second});
    found = true;
  }
  // Without a base every perpendicular or tangent point found is one that waits.
  if (found && m_osnap && !pick.base &&
      (m_osnap->mode == CVyOsnapPoint::kPerpendicular || m_osnap->mode == CVyOsnapPoint::kTangent))
    m_osnap->deferred = true;
  return found;
}

// Gives the shown curve nearest to the pick within the aperture, or a null id. Starting best at
// the aperture does both the range check and the comparison; on a tie the later curve wins.
OdDbObjectId CVyInputPointManagerImpl::curveUnder(const OdGePoint3d& pick) const
{
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(snapSpace().openObject());
  if (space.isNull())
    return OdDbObjectId();
  std::map<OdDbObjectId, bool> layers;
  double best = ApertureInWorld();
  OdDbObjectId found;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (entity.isNull() || !dynamic_cast<const OdDbCurve*>(entity.get()) ||
        !shownForSnap(entity.get(), layers))
      continue;
    const double d = vyrender::curveDistance(entity.get(), pick);
    if (d <= best) {
      best = d;
      found = it->objectId();
    }
  }
  return found;
}

namespace
{
// The sheet's viewport the model is worked through: the view's own, else the one of the current
// number (CVPORT) that is on; null on the sheet's paper space or the Model tab.
OdDbViewportPtr workedViewport(OdDbDatabase* db, const CVyView* view)
{
  if (!db || db->getTILEMODE())
    return OdDbViewportPtr();
  if (view && !view->IsPaperSpaceView() && !view->GetViewportId().isNull())
    if (OdDbViewportPtr own = OdDbViewport::cast(view->GetViewportId().openObject()); !own.isNull())
      return own;
  // Number 1 means the sheet itself, so a variable that is missing or of another type ends as no
  // viewport.
  int number = 1;
  try {
    if (OdResBufPtr rb = db->getSysVar(L"CVPORT"); !rb.isNull() && rb->restype() == OdResBuf::kRtInt16)
      number = rb->getInt16();
  } catch (const OdError&) {
    // A drawing that can't give the variable is treated as having no viewport to work through.
    return OdDbViewportPtr();
  }
  if (number <= 1)
    return OdDbViewportPtr();
  OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
  // A sheet that can't be opened leaves the iterator null, which ends the loop before its first
  // step.
  for (OdDbObjectIteratorPtr it = sheet.isNull() ? OdDbObjectIteratorPtr() : sheet->newIterator();
       !it.isNull() && !it->done(); it->step())
    if (OdDbViewportPtr viewport = OdDbViewport::cast(it->entity());
        !viewport.isNull() && viewport->number() == number && viewport->isOn())
      return viewport;
  return OdDbViewportPtr();
}
} // namespace

// Decides which block findOsnap and curveUnder search. The viewport test has to come first,
// because a sheet stays the active layout while the model is worked through one of its viewports.
OdDbObjectId CVyInputPointManagerImpl::snapSpace() const
{
  OdDbDatabase* db = GetDatabase();
  if (!db)
    return OdDbObjectId();
  // Looking into the model through a sheet's viewport: the model; on the sheet itself: its paper
  // space, the block the drawing draws in.
  if (!workedViewport(db, m_view).isNull())
    return db->getModelSpaceId();
  if (CVyDatabase* drawing = VyCachedCast<CVyDatabase>(db)) {
    const OdDbObjectId active = drawing->GetActiveBlockId();
    if (!active.isNull())
      return active;
  }
  return db->getModelSpaceId();
}

bool CVyInputPointManagerImpl::shownForSnap(const OdDbEntity* entity,
                                            std::map<OdDbObjectId, bool>& layers) const
{
  // Tested before the layer lookup, since it belongs to the single entity and must not enter the
  // answer remembered for the layer.
  if (entity->visibility() == OdDb::kInvisible)
    return false;
  const OdDbObjectId layerId = entity->layerId();
  auto known = layers.find(layerId);
  if (known != layers.end())
    return known->second;
  // A layer that can't be opened counts as shown.
  bool shown = true;
  if (OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(layerId.openObject()); !layer.isNull())
    shown = !layer->isOff() && !layer->isFrozen();
  // Through a sheet's viewport, a layer frozen in that viewport is not shown there.
  if (shown)
    if (OdDbViewportPtr viewport = workedViewport(GetDatabase(), m_view); !viewport.isNull())
      shown = !viewport->isLayerFrozenInViewport(layerId);
  // The answer includes the viewport's own frozen layers, so it holds for the current view and the
  // map should not be kept beyond one search.
  layers.emplace(layerId, shown);
  return shown;
}

bool CVyInputPointManagerImpl::DeferSnap(int mode, const OdGePoint3d& pick, OdGePoint3d& provisional)
{
  // A former deferral is dropped even when this call then finds no curve.
  m_deferred.reset();
  const OdDbObjectId curve = curveUnder(pick);
  OdDbEntityPtr entity = OdDbEntity::cast(curve.openObject());
  if (entity.isNull() || !vyrender::nearestPoint(entity.get(), pick, provisional))
    return false;
  provisional.z = pick.z;
  // The stored and the returned provisional point must be the same, because SettleDeferred and
  // tangentFromDeferred recognise the following request by a base equal to it.
  m_deferred = DeferredSnap{mode, curve, pick, provisional};
  return true;
}

bool CVyInputPointManagerImpl::TangentFromDeferred(const OdGePoint3d& pick, OdGePoint3d& point)
{
  return m_hasBase && tangentFromDeferred(m_base, pick, point);
}

// Lets a point given by the running snap take part in deferring. Without a base the perpendicular
// or tangent point opens a deferred snap; with one, a tangent pick may complete a waiting tangent.
void CVyInputPointManagerImpl::FollowRunningSnap(const OdGePoint3d* base, OdGePoint3d& point)
{
  // Only a point the running snap gave: a typed one or a one-shot's is left as it is.
  if (!m_osnap || !m_osnap->point.isEqualTo(point))
    return;
  // A deferral not yet answered belongs to a request that is still open, and DeferSnap would
  // overwrite it.
  const bool oneShotWaits = m_deferred && !m_deferred->answered;
  if (m_osnap->deferred && !base && !oneShotWaits) {
    OdGePoint3d provisional;
    if (DeferSnap(m_osnap->mode, point, provisional))
      point = provisional;
    return;
  }
  // Tangent from a waiting tangent: the line touches both curves.
  OdGePoint3d touching;
  // The first snap must have been answered and not yet settled. Its mode and its base are checked
  // in tangentFromDeferred, and if that fails the point stays as picked.
  if (base && m_osnap->mode == CVyOsnapPoint::kTangent && !m_osnap->deferred && m_deferred &&
      m_deferred->answered && !m_deferred->settled && tangentFromDeferred(*base, point, touching))
    point = touching;
}

bool CVyInputPointManagerImpl::tangentFromDeferred(const OdGePoint3d& base, const OdGePoint3d& pick,
                                                   OdGePoint3d& point)
{
  // A base other than the provisional point means that the line doesn't start at the waiting
  // tangent.
  if (!m_deferred || m_deferred->mode != CVyOsnapPoint::kTangent || !base.isEqualTo(m_deferred->provisional))
    return false;
  OdDbEntityPtr first = OdDbEntity::cast(m_deferred->curve.openObject());
  OdDbEntityPtr second = OdDbEntity::cast(curveUnder(pick).openObject());
  OdGePoint3d onFirst;
  // Both picks on one curve are refused, as the line sought touches two different ones. The
  // original picks tell commonTangent which of the possible tangents is meant.
  if (first.isNull() || second.isNull() || first.get() == second.get() ||
      !vyrender::commonTangent(first.get(), m_deferred->pick, second.get(), pick, onFirst, point))
    return false;
  // Settled with the touch point on the first curve, so SettleDeferred won't work it out again
  // from the end point alone. The point on the second curve goes out through the argument.
  m_deferred->settled = true;
  m_deferred->point = onFirst;
  return true;
}

// Takes a deferred snap one step further at each call. The first call after DeferSnap just marks
// it answered; the next has the end point and finds where on the curve the line to it is square or
// tangent.
void CVyInputPointManagerImpl::SettleDeferred(const OdGePoint3d* base, const OdGePoint3d& end)
{
  if (!m_deferred)
    return;
  // The request the snap answered ends first.
  if (!m_deferred->answered) {
    m_deferred->answered = true;
    return;
  }
  // Only the request drawn from the deferred point settles it; any other drops it.
  if (!base || !base->isEqualTo(m_deferred->provisional)) {
    m_deferred.reset();
    return;
  }
  // A common tangent has already been found, and a point worked out from the end alone must not
  // replace it.
  if (m_deferred->settled)
    return;
  OdDbEntityPtr curve = OdDbEntity::cast(m_deferred->curve.openObject());
  OdGePoint3d found;
  if (curve.isNull() || !vyrender::deferredSnapPoint(curve.get(), m_deferred->mode, m_deferred->pick, end, found)) {
    // No point of the curve is square or tangent from there: the point on the curve stays.
    m_deferred.reset();
    return;
  }
  m_deferred->settled = true;
  m_deferred->point = found;
}

// Hands out the settled point once. The deferral is dropped in either case, so a second call gives
// false, and base is left alone when nothing was settled.
bool CVyInputPointManagerImpl::TakeDeferredBase(OdGePoint3d& base)
{
  const bool settled = m_deferred && m_deferred->settled;
  if (settled)
    base = m_deferred->point;
  m_deferred.reset();
  return settled;
}

// Runs the aids in order of priority. A grip, an object snap or ortho ends the search with its
// point, while grid snap, polar and object tracking each adjust the point and pass it on.
OdGePoint3d CVyInputPointManagerImpl::ComputeFinalPoint(const OdGePoint3d& raw)
{
  // The results of the former move go first, so the getters don't report a snap or a tracking
  // point that no longer holds.
  m_osnap.reset();
  m_hasOrtho = false;
  m_hasOtrack = false;
  CVyInputContext* context = GetCurrentInputContext();
  if (!context)
    return raw;
  const double aperture = ApertureInWorld();

  // The grip is asked before the object snaps, so it wins over an endpoint at the same place. Its
  // distance is measured in plan.
  if (context->IsGripsCalculationEnabled() && m_hasGrip &&
      std::hypot(m_grip.x - raw.x, m_grip.y - raw.y) <= aperture)
    return m_grip;

  if (findOsnap(raw, context)) {
    context->SetOsnapResultValid(true);
    return m_osnap->point;
  }

  OdGePoint3d point = raw;
  OdDbDatabase* db = GetDatabase();
  // The snap angle turns the grid and the ortho directions together; without a database they
  // follow the world axes.
  const double snapAngle = db ? db->getSNAPANG() : 0.0;
  const OdGeVector3d xAxis(std::cos(snapAngle), std::sin(snapAngle), 0.0);
  const OdGeVector3d yAxis(-xAxis.y, xAxis.x, 0.0);

  if (context->IsSnapCalculationEnabled() && db && db->getSNAPMODE()) {
    const OdGePoint2d base = db->getSNAPBASE();
    const OdGePoint2d unit = db->getSNAPUNIT();
    // The grid's base takes the elevation of the point, so the difference has no z part and the
    // snapped point keeps its height.
    const OdGeVector3d d = point - OdGePoint3d(base.x, base.y, point.z);
    double u = d.dotProduct(xAxis), v = d.dotProduct(yAxis);
    // A spacing of zero would divide by zero, so that direction stays free. With a spacing of 0.5,
    // u = 1.3 gives round(2.6) * 0.5 = 1.5.
    if (unit.x > 0)
      u = std::round(u / unit.x) * unit.x;
    if (unit.y > 0)
      v = std::round(v / unit.y) * unit.y;
    point = OdGePoint3d(base.x, base.y, point.z) + xAxis * u + yAxis * v;
  }

  if (m_hasBase && context->IsOrthoCalculationEnabled() && db && db->getORTHOMODE()) {
    const OdGeVector3d d = point - m_base;
    const double u = d.dotProduct(xAxis), v = d.dotProduct(yAxis);
    // The longer part decides and a tie goes to the x axis: u = 4 and v = -3 give the point 4
    // along xAxis from the base.
    m_ortho = std::fabs(u) >= std::fabs(v) ? m_base + xAxis * u : m_base + yAxis * v;
    m_ortho.z = point.z;
    m_hasOrtho = true;
    context->SetOrthoResultValid(true);
    // Returning here keeps polar and object tracking from pulling the point off the ortho line.
    return m_ortho;
  }

  if (m_hasBase && context->IsPolarCalculationEnabled()) {
    const OdGeVector3d d = point - m_base;
    const double length = std::hypot(d.x, d.y);
    // Nearer than the aperture, the sideways offset would be within it for any angle, and the
    // cursor would stick to the directions around the base.
    if (length > aperture) {
      const double angle = std::atan2(d.y, d.x);
      // Angles count from the world x axis. With a step of 45 degrees, 50 rounds to 45; at length
      // 10 the offset is 10 * sin 5 = 0.87, so an aperture of 1 moves the point on to the ray, 10
      // * cos 5 = 9.96 from the base.
      const double snapped = std::round(angle / m_polarAngle) * m_polarAngle;
      // Within the aperture of the polar direction the cursor follows it.
      if (std::fabs(std::sin(angle - snapped)) * length <= aperture && std::cos(angle - snapped) > 0)
        point = m_base + OdGeVector3d(std::cos(snapped), std::sin(snapped), 0.0) *
                           (length * std::cos(angle - snapped));
    }
  }

  if (context->IsOtrackCalculationEnabled() && !m_otrackBases.empty()) {
    bool alignedX = false, alignedY = false;
    // Each axis aligns once, with the first base near enough, so x and y may come from different
    // points. With bases (10, 0) and (0, 5) and an aperture of 0.5, a cursor at (10.2, 4.9) ends
    // at (10, 5).
    for (const OdGePoint3d& base : m_otrackBases) {
      if (!alignedX && std::fabs(point.x - base.x) <= aperture) {
        point.x = base.x;
        alignedX = true;
      }
      if (!alignedY && std::fabs(point.y - base.y) <= aperture) {
        point.y = base.y;
        alignedY = true;
      }
    }
    if (alignedX || alignedY) {
      m_otrack = point;
      m_hasOtrack = true;
      context->SetOtrackResultValid(true);
    }
  }
  return point;
}

namespace
{
// The status bar's coordinates follow the pointer, measured from the base point when there is one.
void refreshStatusCoordinatesOf(const OdGePoint3d& point, const OdGePoint3d* base)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  if (CVyStatusBar* bar = frame ? frame->GetStatusBar() : nullptr)
    bar->RefreshCoords(point, base != nullptr, base);
}
} // namespace

void CVyInputPointManagerImpl::refreshStatusCoordinates(const OdGePoint3d& point) const
{
  refreshStatusCoordinatesOf(point, GetBasePoint());
}

// Takes one event through the whole chain: hit data, pan, final point, held buttons, tracker
// updates and last the action. Each step reads what the earlier ones have set, so their order
// matters.
void CVyInputPointManagerImpl::UpdateTrackers(QEvent* event)
{
  struct Updating
  {
    // Counts nested updates. The destructor takes the count back on each way out, the early return
    // and exceptions included.
    int& depth;
    explicit Updating(int& d) : depth(d) { ++depth; }
    ~Updating() { --depth; }
  } updating(m_updatingTrackers);
  InitializeHitTestInfo(nullptr, event);
  if (event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel: {
      // A pan already running, such as one begun with the middle button, is not taken over by a
      // left press.
      if (m_dragPan && !m_panning && event->type() == QEvent::MouseButtonPress &&
          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_view && !m_view->IsPanLocked()) {
        m_panning = true;
        m_panButton = Qt::LeftButton;
        m_panFrom = m_hit.GetCursorPosition();
      }
      if (m_panning && event->type() == QEvent::MouseMove) {
        // The drawing follows the pointer; with the button no longer down the pan is over.
        if (!(static_cast<QMouseEvent*>(event)->buttons() & m_panButton))
          m_panning = false;
        else
          panTo(m_hit.GetCursorPosition());
      } else if (m_panning && event->type() == QEvent::MouseButtonRelease &&
                 !(static_cast<QMouseEvent*>(event)->buttons() & m_panButton)) {
        // The release ends the pan where it lets go: the window's delivery keeps that view.
        panTo(m_hit.GetCursorPosition());
        m_panning = false;
      }
      // Follows the pan, because panTo moves the view and with it the world point under the
      // cursor.
      const OdGePoint3d raw = pointerToWorld(m_hit.GetCursorPosition());
      m_hit.GetCursor().SetRawPoint(raw);
      m_hit.GetCursor().SetFinalPoint(ComputeFinalPoint(raw));
      if (event->type() == QEvent::MouseMove)
        refreshStatusCoordinates(m_hit.GetCursor().GetFinalPoint());
      break;
    }
    default:
      break;
    }
    // Left (1) and right (2) held down start the continuous events; the last release ends them.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
      const Qt::MouseButtons buttons = static_cast<QMouseEvent*>(event)->buttons();
      // Taken from buttons(), the state after the event: releasing left while right is still down
      // leaves 2, and the timer goes on.
      m_heldButtons = (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0);
      if (m_heldButtons && !m_continuousTimer->isActive())
        m_continuousTimer->start(m_continuousInterval);
      else if (!m_heldButtons)
        m_continuousTimer->stop();
    }
  }
  // Trackers are updated before the action, so that DoAction works with the point of this event
  // and not the last one.
  updateTrackersWithHit();
  // A drag pan's presses and releases are the pan's, not a point or a pick.
  if (m_dragPan && event && leftButtonEvent(event))
    return;
  if (event && isAction(event->type()))
    dispatchAction(leftButtonEvent(event));
}

// Moves and key releases are not in the list: they update the trackers but ask none of them to
// act.
bool CVyInputPointManagerImpl::isAction(int type)
{
  switch (type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::NativeGesture:
  case QEvent::Gesture:
    return true;
  default:
    return false;
  }
}

bool CVyInputPointManagerImpl::leftButtonEvent(QEvent* event)
{
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
    return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  default:
    return false;
  }
}

// Offers the action to the trackers from the last added to the first and stops at the one that
// handles it. The default tracker comes last.
bool CVyInputPointManagerImpl::dispatchAction(bool leftButton)
{
  CVyTrackerContext context(m_document, m_view);
  context.SetDrawing(false);
  // The innermost request's trackers are asked first.
  const std::vector<CVyTracker*> trackers = m_trackers;
  for (auto it = trackers.rbegin(); it != trackers.rend(); ++it) {
    // An earlier DoAction may have removed this tracker, so the live list is asked before the
    // pointer is used.
    if (std::find(m_trackers.begin(), m_trackers.end(), *it) == m_trackers.end())
      continue;
    if ((*it)->DoAction(&context, &m_hit))
      return true;
  }
  // While a request waits its left button gives the request's point: the idle tracker must
  // not select or start grips with it. Views, the other buttons and keys stay its own.
  if (!m_defaultTracker || (leftButton && GetInputContextCount() > 1))
    return false;
  return m_defaultTracker->DoAction(&context, &m_hit);
}

void CVyInputPointManagerImpl::StopContinuousEventTimer() { m_continuousTimer->stop(); }

void CVyInputPointManagerImpl::SetContinuousInterval(int milliseconds)
{
  // Held at 10 milliseconds or more, so the ticks can't crowd out other events. Restarting a
  // running timer makes the new interval count at once.
  m_continuousInterval = std::max(milliseconds, 10);
  if (m_continuousTimer->isActive())
    m_continuousTimer->start(m_continuousInterval);
}

bool CVyInputPointManagerImpl::IsContinuousTimerActive() const { return m_continuousTimer->isActive(); }

void CVyInputPointManagerImpl::onContinuousTimer()
{
  // The buttons may have been cleared since the timer was started; the tick then ends the timer
  // and tells no tracker.
  if (!m_heldButtons) {
    m_continuousTimer->stop();
    return;
  }
  // The cursor stays where the last pointer event left it.
  m_hit.Initialize(nullptr, nullptr);
  // Must follow Initialize, whose clearing would wipe the continuous state.
  m_hit.SetContinuousEvent(true, m_heldButtons);
  updateTrackersWithHit();
  dispatchAction((m_heldButtons & 1) != 0);
  // Taken back at once, so the hit data read between two ticks doesn't pass for a continuous
  // event.
  m_hit.SetContinuousEvent(false, 0);
}

void CVyInputPointManagerImpl::updateTrackersWithHit()
{
  CVyTrackerContext context(m_document, m_view);
  context.SetDrawing(false);
  if (m_trackers.empty()) {
    if (m_defaultTracker)
      m_defaultTracker->Update(&context, &m_hit);
    return;
  }
  // Sorted in a copy, because the order of m_trackers decides who is asked first in
  // dispatchAction. The stable partition puts eager trackers in front and keeps the order of
  // adding within both groups.
  std::vector<CVyTracker*> ordered = m_trackers;
  std::stable_partition(ordered.begin(), ordered.end(), [](CVyTracker* t) { return t->IsEager(); });
  for (CVyTracker* tracker : ordered) {
    // A tracker removed by one updated before it is not updated any more.
    if (std::find(m_trackers.begin(), m_trackers.end(), tracker) != m_trackers.end())
      tracker->Update(&context, &m_hit);
  }
}

// Takes the manager's own event types and returns true for them; any other type is left to the
// caller.
bool CVyInputPointManagerImpl::HandleCustomEvent(QEvent* event)
{
  if (!event)
    return false;
  CVyInputContext* context = GetCurrentInputContext();
  switch (static_cast<int>(event->type())) {
  case kOrthoChanged:
    if (context)
      context->SetOrthoResultValid(false);
    m_hasOrtho = false;
    return true;
  case kWaitStarted:
    if (context)
      context->IncrementPending();
    return true;
  case kWaitEnded:
    if (context) {
      context->DecrementPending();
      // One-shot snaps serve one point only.
      context->ClearOneShotOsnaps();
    }
    return true;
  case kCommandCancelled:
    // A cancel sets these and then does all that a normal end does.
    m_skip = false;
    m_dragMode = -1;
    [[fallthrough]];
  case kCommandEnded:
    // Base, deferral, tracking points and snap belong to the command that ended; the next one
    // would otherwise measure ortho and polar from an old point.
    SetBasePoint(nullptr);
    m_deferred.reset();
    m_otrackBases.clear();
    m_osnap.reset();
    if (!m_vectors.empty()) {
      // A developer's vectors last until the end of the next command: the window shows that.
      m_vectors.clear();
      if (auto* device = m_document ? dynamic_cast<CVyDisplayDevice*>(m_document->GetVyDisplayDevice()) : nullptr)
        device->invalidate();
    }
    // A cancel has come through here with m_dragMode at -1, which must stay, so just a normal end
    // sets it to 0.
    if (static_cast<int>(event->type()) == kCommandEnded)
      m_dragMode = 0;
    return true;
  default:
    return false;
  }
}

void CVyInputPointManagerImpl::SetIsAbortAllowed(bool allowed)
{
  m_abortAllowed = allowed;
  m_apertureSet->SetIsAbortAllowed(allowed);
}

// Mode 1 selects anew and any other mode returns the set as it was last filled. The set belongs to
// the manager and is reused, so a caller that needs the result later must copy it.
CVySelectionSetImplPrivate* CVyInputPointManagerImpl::GetSelectionSet(int mode)
{
  if (mode == 1) {
    m_apertureSet->Clear();
    m_apertureSet->SetDatabase(GetDatabase());
    // Uses the raw point, since the final one may have been snapped away from what lies under the
    // cursor.
    m_apertureSet->SelectAllByPoint(m_hit.GetCursor().GetRawPoint(), ApertureInWorld());
  }
  return m_apertureSet.get();
}

void CVyInputPointManagerImpl::UpdateOnMainSelectionChanged()
{
  // Copied, so that a callback which adds or removes a tracker can't upset the loop.
  const std::vector<CVyTracker*> trackers = m_trackers;
  for (CVyTracker* tracker : trackers)
    tracker->OnMainSelectionSetChanged();
  if (m_defaultTracker)
    m_defaultTracker->OnMainSelectionSetChanged();
}

void CVyInputPointManagerImpl::AddInputContextReactor(CVyInputContextReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

bool CVyInputPointManagerImpl::RemoveInputContextReactor(CVyInputContextReactor* reactor)
{
  const auto it = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (it == m_reactors.end())
    return false;
  m_reactors.erase(it);
  return true;
}

void CVyInputPointManagerImpl::SetVyDocument(CVyDocument* document)
{
  m_document = document;
  m_hit.SetVyDocument(document);
}

bool CVyInputPointManagerImpl::IsOrthoCalculationEnabled()
{
  CVyInputContext* context = GetCurrentInputContext();
  return context && context->IsOrthoCalculationEnabled();
}

bool CVyInputPointManagerImpl::IsOsnapCalculationEnabled()
{
  CVyInputContext* context = GetCurrentInputContext();
  return context && context->IsOsnapCalculationEnabled();
}

bool CVyInputPointManagerImpl::IsOtrackCalculationEnabled()
{
  CVyInputContext* context = GetCurrentInputContext();
  return context && context->IsOtrackCalculationEnabled();
}

void CVyInputPointManagerImpl::EnableGripsCalculation(bool enable)
{
  if (CVyInputContext* context = GetCurrentInputContext())
    context->EnableGripsCalculation(enable);
}

bool CVyInputPointManagerImpl::IsGripsCalculationEnabled()
{
  CVyInputContext* context = GetCurrentInputContext();
  return context && context->IsGripsCalculationEnabled();
}

void CVyInputPointManagerImpl::EnableSnapCalculation(bool enable)
{
  if (CVyInputContext* context = GetCurrentInputContext())
    context->EnableSnapCalculation(enable);
}

bool CVyInputPointManagerImpl::IsSnapCalculationEnabled()
{
  CVyInputContext* context = GetCurrentInputContext();
  return context && context->IsSnapCalculationEnabled();
}

void CVyInputPointManagerImpl::EnableOtrackPolarCalculation(bool enable)
{
  if (CVyInputContext* context = GetCurrentInputContext())
    context->EnablePolarCalculation(enable);
}

bool CVyInputPointManagerImpl::IsOtrackPolarCalculationEnabled()
{
  CVyInputContext* context = GetCurrentInputContext();
  return context && context->IsPolarCalculationEnabled();
}

void CVyInputPointManagerImpl::BeginPan()
{
  m_panning = m_view != nullptr;
  m_panButton = Qt::MiddleButton;
  // The starting point for panTo, which measures its first step from here.
  m_panFrom = m_hit.GetCursorPosition();
}

void CVyInputPointManagerImpl::SetDragPan(bool on)
{
  m_dragPan = on;
  // A pan begun with another button doesn't depend on this mode and goes on.
  if (!on && m_panning && m_panButton == Qt::LeftButton)
    EnsurePanFinished();
}

void CVyInputPointManagerImpl::EnsurePanFinished()
{
  if (!m_panning)
    return;
  m_panning = false;
  // Ended from outside an event's delivery: the view it ended at is kept here.
  CVyDatabase* db = m_document ? m_document->GetVyDatabase() : nullptr;
  if (m_view && db) {
    // Storing the view writes to the drawing, so the modified state is read before and put back
    // after; a mere pan must not ask for saving.
    const short modified = db->getDBMOD();
    if (CVyDisplayDevice::StoreView(*m_view, db))
      db->setDBMOD(modified);
  }
}

void CVyInputPointManagerImpl::panTo(const QPoint& point)
{
  const double pixels = m_view ? m_view->PixelsPerUnit() : 0.0;
  if (!m_view || pixels <= 0.0 || m_view->IsPanLocked())
    return;
  // A step from the last event, not from the start of the pan, since the anchor moves along. At 20
  // pixels per unit, (40, 10) pixels give a dolly of (-2, 0.5): the view goes against the pointer,
  // so the drawing goes with it.
  const QPoint delta = point - m_panFrom;
  m_panFrom = point;
  if (delta.isNull())
    return;
  // Device y points down, eye y up.
  m_view->Dolly(OdGeVector3d(-delta.x() / pixels, delta.y() / pixels, 0.0));
}

// Entry point for a window: runs the event through the document's manager, repaints if the
// selection or the view changed and keeps the new view in the drawing. False means that the
// document has no manager of this type and the event was not used.
bool CVyInputPointManagerImpl::DeliverWindowEvent(CVyDocument* document, QEvent* event,
                                                  const std::function<bool()>& alive,
                                                  const std::function<void()>& invalidate)
{
  auto* manager = document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
  if (!manager)
    return false;
  // The pick-first set shows highlighted and the view frames the picture: a change of either
  // (Escape empties the set, the wheel zooms) paints anew.
  auto* selection = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());
  // Ids and view matrix are copied before the event, as the comparison afterwards is the way a
  // change is noticed.
  const std::vector<OdDbObjectId> before = selection ? selection->GetIds() : std::vector<OdDbObjectId>();
  CVyView* view = document->GetActiveVyView();
  const OdGeMatrix3d framing = view ? view->worldToDevice() : OdGeMatrix3d();
  // Read before the event, so that a pan ending within it can be told from no pan at all.
  const bool panning = manager->IsPanning();
  manager->InitializeHitTestInfo(view, event);
  manager->UpdateTrackers(event);
  // The event may have closed the drawing and taken the window's device.
  if (!alive())
    return true;
  // Fetched again, because the event may have changed the document's selection set or active view
  // and the earlier pointers may no longer hold.
  selection = dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet());
  CVyView* now = document->GetActiveVyView();
  const bool reframed = now && (now != view || !(now->worldToDevice() == framing));
  if ((selection && selection->GetIds() != before) || reframed)
    invalidate();
  // What is shown is the drawing's view (VIEWCTR, VIEWSIZE): a wheel zoom keeps it at once, a
  // pan when it ends, not at every step of the pointer.
  // Looking elsewhere changes nothing that needs saving: DBMOD stays as it was.
  CVyDatabase* db = document->GetVyDatabase();
  // During a pan IsPanning is still true and nothing is stored. The release makes it false while
  // panning remembers the state before, so the final view is stored even if that last event didn't
  // move it.
  if (now && db && !manager->IsPanning() && (reframed || panning)) {
    const short modified = db->getDBMOD();
    CVyDisplayDevice::StoreView(*now, db);
    db->setDBMOD(modified);
  }
  return true;
}

bool CVyInputPointManagerImpl::KeyBelongsToTrackers(CVyDocument* document, const QKeyEvent* event)
{
  if (!event || !document)
    return false;
  // Control goes to the trackers in any state, while Escape depends on what else could want it.
  if (event->key() == Qt::Key_Control)
    return true;
  return event->key() == Qt::Key_Escape && EscapeBelongsToTrackers(document);
}

// Escape goes to the trackers when no command is running and nothing is typed on the command line.
// Typed text or a running command has the first claim; without a main frame, nothing counts as
// typed.
bool CVyInputPointManagerImpl::EscapeBelongsToTrackers(CVyDocument* document)
{
  CVyCommandContext* commands = document ? document->GetCommandContext() : nullptr;
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  const bool typed = frame && !frame->GetInput().isEmpty();
  return commands && commands->IsQuiescent() && !typed;
}
