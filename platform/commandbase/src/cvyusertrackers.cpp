/*
 * Trackers that follow the pointer during a request and draw lines, selection frames and cursors.
 * Update takes what it needs from the hit test and DrawTracker draws from that stored state, so a
 * picture shows the last Update that had a hit. CVyUserIOTracker wraps a caller's tracker and
 * forwards to it, and CVyUserIOLineTracker adds a line from a base point. The drawn shapes are
 * CVyPolylineDrawable objects, kept and updated or made anew for each drawing.
 */
#include "cvyusertrackers.h"

#include "cvyhittestinfo.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyview.h"

namespace
{
// World units per device pixel of the context's view (1 without a view).
double worldPerPixel(const CVyTrackerContext* context)
{
  const CVyView* view = context ? context->GetVyView() : nullptr;
  const double ppu = view ? view->PixelsPerUnit() : 0.0;
  // At 4 pixels per unit a pixel is 0.25 units. A scale of zero or less also gives 1, which avoids
  // dividing by zero.
  return ppu > 0.0 ? 1.0 / ppu : 1.0;
}

// Sides run along world X and Y: (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3). The two derived
// corners take the z of a.
std::vector<OdGePoint3d> rectangle(const OdGePoint3d& a, const OdGePoint3d& b)
{
  return {a, OdGePoint3d(b.x, a.y, a.z), b, OdGePoint3d(a.x, b.y, a.z)};
}
} // namespace

OdSmartPtr<CVyPolylineDrawable> CVyPolylineDrawable::create(const std::vector<OdGePoint3d>& points,
                                                            bool dashed, bool closed)
{
  OdSmartPtr<CVyPolylineDrawable> drawable = OdRxObjectImpl<CVyPolylineDrawable>::createObject();
  drawable->m_points = points;
  drawable->m_dashed = dashed;
  drawable->m_closed = closed;
  return drawable;
}

// Without points the caller's extents stay untouched. Otherwise they are replaced and not
// enlarged, because the points are gathered in a local box first.
OdResult CVyPolylineDrawable::getGeomExtents(OdGeExtents3d& extents) const
{
  if (m_points.empty())
    return eInvalidExtents;
  OdGeExtents3d ext;
  for (const OdGePoint3d& p : m_points)
    ext.addPoint(p);
  extents = ext;
  return eOk;
}

bool CVyPolylineDrawable::worldDraw(OdGiWorldDraw* draw) const
{
  if (!draw || m_points.size() < 2)
    return false;
  draw->geometry().polyline(static_cast<OdInt32>(m_points.size()), m_points.data(), m_closed, m_dashed);
  return true;
}

// Leaves point alone when there is no hit, so callers can pass a member directly and keep its last
// value.
bool VyCursorPoint(const CVyHitTestInfo* hit, OdGePoint3d& point)
{
  if (!hit)
    return false;
  point = hit->GetCursor().GetFinalPoint();
  return true;
}

namespace
{
// Made once: every point request makes a tracker of this kind. Never destroyed, as trackers may
// still be named while the program's statics go.
const CVyString& userIOTrackerName()
{
  static const CVyString& name = *new CVyString(L"CVyUserIOTracker");
  return name;
}
} // namespace

// The caller may be null, so each forwarding method tests it and falls back to 0, false or doing
// nothing.
CVyUserIOTracker::CVyUserIOTracker(CVyTracker* caller) : m_caller(caller) {}

// Made for every point request: the fixed name is handed out when asked instead of copied into
// each tracker.
CVyString CVyUserIOTracker::GetName() const { return userIOTrackerName(); }

int CVyUserIOTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  return m_caller ? m_caller->Update(context, hit) : 0;
}

void CVyUserIOTracker::DrawTracker(CVyTrackerContext* context)
{
  if (m_caller)
    m_caller->DrawTracker(context);
  // Runs after the caller's drawing, and also when there is no caller.
  DrawTrackIcon(context);
}

bool CVyUserIOTracker::DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  return m_caller && m_caller->DoAction(context, hit);
}

bool CVyUserIOTracker::CheckRegenAbort() { return m_caller && m_caller->CheckRegenAbort(); }

void CVyUserIOTracker::OnMainSelectionSetChanged()
{
  if (m_caller)
    m_caller->OnMainSelectionSetChanged();
}

void CVyUserIOTracker::DrawTrackIcon(CVyTrackerContext*) {}

// The end starts on the base, so no line shows until the cursor leaves it, unless flag is set.
CVyUserIOLineTracker::CVyUserIOLineTracker(CVyTracker* caller, const OdGePoint3d& base, bool dashed,
                                           bool flag)
  : CVyUserIOTracker(caller), m_base(base), m_end(base), m_dashed(dashed), m_flag(flag)
{}

// Made on first use from the current end point, after which Update moves it. m_line keeps the
// object alive, so the returned pointer is only borrowed.
CVyPolylineDrawable* CVyUserIOLineTracker::GetLine() const
{
  if (m_line.isNull())
    m_line = CVyPolylineDrawable::create({m_base, m_end}, m_dashed);
  return m_line.get();
}

int CVyUserIOLineTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  // The cursor test must stay first: it stores m_end even while no line exists, and GetLine later
  // builds from that value.
  if (VyCursorPoint(hit, m_end) && !m_line.isNull())
    m_line->setPoints({m_base, m_end});
  return CVyUserIOTracker::Update(context, hit);
}

void CVyUserIOLineTracker::DrawTracker(CVyTrackerContext* context)
{
  // m_flag asks for the line even when both ends coincide.
  if (context && (m_flag || !m_end.isEqualTo(m_base))) {
    CVyPolylineDrawable* line = GetLine();
    context->DrawDrawable(line, OdGeMatrix3d::kIdentity,
                          line->isDashed() ? CVyTrackerContext::kHighlighted : CVyTrackerContext::kPlain);
  }
  CVyUserIOTracker::DrawTracker(context);
}

CVyFrameTracker::CVyFrameTracker(const OdGePoint3d& corner) : CVyFrameTracker(corner, true) {}

// windowOnly wins if both limits are given, as crossingOnly is then stored as false. The frame
// starts with all four points on the corner.
CVyFrameTracker::CVyFrameTracker(const OdGePoint3d& corner, bool forSelection, bool windowOnly,
                                 bool crossingOnly)
  : CVyTracker(CVyString("CVyFrameTracker")), m_corner(corner), m_other(corner), m_forSelection(forSelection),
    m_windowOnly(windowOnly), m_crossingOnly(crossingOnly && !windowOnly),
    m_frame(CVyPolylineDrawable::create(rectangle(corner, corner), false, true))
{}

bool CVyFrameTracker::IsCrossing() const
{
  if (!m_forSelection || m_windowOnly)
    return false;
  // Dragging left means crossing: from x = 10 to x = 4 is crossing, to x = 12 is a window. An
  // equal x counts as a window.
  return m_crossingOnly || m_other.x < m_corner.x;
}

int CVyFrameTracker::Update(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  if (VyCursorPoint(hit, m_other)) {
    m_frame->setPoints(rectangle(m_corner, m_other));
    // Must follow the new m_other, since IsCrossing reads it to tell the drag's direction.
    m_frame->setDashed(IsCrossing());
  }
  return 0;
}

void CVyFrameTracker::DrawTracker(CVyTrackerContext* context)
{
  if (context)
    context->DrawDrawable(m_frame.get(), OdGeMatrix3d::kIdentity,
                          IsCrossing() ? CVyTrackerContext::kHighlighted : CVyTrackerContext::kPlain);
}

int CVyFrameTracker::DoCustomSelection(CVySelectionSetImplPrivate* set) const
{
  if (!set)
    return 0;
  // Uses the same test as the drawing, so what gets selected agrees with the frame last shown. The
  // result is the selection set's own.
  return IsCrossing() ? set->SelectCrossing(m_corner, m_other) : set->SelectWindow(m_corner, m_other);
}

CVyShiftTracker::CVyShiftTracker() : CVyTracker(CVyString("CVyShiftTracker")) {}

int CVyShiftTracker::Update(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  // Without a hit the last known state of the key stays.
  if (hit)
    m_shift = hit->IsShiftPressed();
  return 0;
}

CVyEscapeTracker::CVyEscapeTracker(bool endRequest)
  : CVyTracker(CVyString("CVyEscapeTracker")), m_endRequest(endRequest)
{
}

int CVyEscapeTracker::Update(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  if (!hit || !hit->IsEscapePressed())
    return 0;
  // Set before the hook runs, so code in OnEscapePressed already sees the press.
  m_pressed = true;
  OnEscapePressed();
  // Only a tracker made with endRequest returns the nonzero code; otherwise the press is just
  // noted.
  return m_endRequest ? -5002 : 0;
}

CVyClickTracker::CVyClickTracker() : CVyTracker(CVyString("CVyClickTracker")) {}

int CVyClickTracker::Update(CVyTrackerContext*, CVyHitTestInfo* hit)
{
  if (hit && hit->IsLeftButtonPressed()) {
    ++m_clicks;
    // Stored together with the count, so m_last holds a real point whenever m_clicks is above
    // zero.
    m_last = hit->GetCursor().GetFinalPoint();
  }
  return 0;
}

// With no click counted it returns false and leaves point as it was.
bool CVyClickTracker::GetLastClick(OdGePoint3d& point) const
{
  if (m_clicks > 0)
    point = m_last;
  return m_clicks > 0;
}

// Clearing the count is enough, as GetLastClick does not hand out m_last while it is zero.
void CVyClickTracker::Reset() { m_clicks = 0; }

// Sizes below 1 are raised to 1, so the box cannot vanish or turn inside out. It has no points
// until the first Update.
CVyPickboxCursor::CVyPickboxCursor(int pixels)
  : CVyTracker(CVyString("CVyPickboxCursor")), m_pixels(pixels < 1 ? 1 : pixels),
    m_box(CVyPolylineDrawable::create())
{
  m_box->setClosed(true);
}

int CVyPickboxCursor::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  if (!hit)
    return 0;
  // The box sits on the pointer, not on the snapped point.
  m_at = hit->GetCursor().GetRawPoint();
  // This is half the side: 5 pixels at 4 pixels per unit give 1.25 units each way, a box 2.5 wide.
  // Taking it anew on each hit keeps the size on screen steady when the zoom changes.
  m_worldSize = m_pixels * worldPerPixel(context);
  const OdGeVector3d half(m_worldSize, m_worldSize, 0.0);
  m_box->setPoints(rectangle(m_at - half, m_at + half));
  return 0;
}

void CVyPickboxCursor::DrawTracker(CVyTrackerContext* context)
{
  // Before the first hit the box is empty and there is nothing to draw.
  if (context && !m_box->points().empty())
    context->DrawDrawable(m_box.get());
}

CVyBigCrossCursor::CVyBigCrossCursor() : CVyTracker(CVyString("CVyBigCrossCursor")) {}

int CVyBigCrossCursor::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  if (!hit)
    return 0;
  m_at = hit->GetCursor().GetFinalPoint();
  const CVyView* view = context ? context->GetVyView() : nullptr;
  // Each arm is as long as the view's larger side: a field of 40 by 30 gives arms of 40, enough to
  // cross it even with the cursor at an edge. Without a view the length is 0 and DrawTracker skips
  // the cross.
  m_half = view ? std::max(view->fieldWidth(), view->fieldHeight()) : 0.0;
  return 0;
}

void CVyBigCrossCursor::DrawTracker(CVyTrackerContext* context)
{
  if (!context || m_half <= 0.0)
    return;
  // The temporary smart pointer keeps the line alive until the call ends.
  context->DrawDrawable(
    CVyPolylineDrawable::create({m_at - OdGeVector3d(m_half, 0, 0), m_at + OdGeVector3d(m_half, 0, 0)})
      .get());
  context->DrawDrawable(
    CVyPolylineDrawable::create({m_at - OdGeVector3d(0, m_half, 0), m_at + OdGeVector3d(0, m_half, 0)})
      .get());
}

CVyLastPointTracker::CVyLastPointTracker() : CVyTracker(CVyString("CVyLastPointTracker")) {}

void CVyLastPointTracker::DrawTracker(CVyTrackerContext* context)
{
  // m_point may be unset, and it is read below only after this test.
  if (!context || !m_point)
    return;
  // A small cross of 5 pixels on the browsed point.
  const double s = 5 * worldPerPixel(context);
  const OdGePoint3d& p = *m_point;
  context->DrawDrawable(
    CVyPolylineDrawable::create({p - OdGeVector3d(s, s, 0), p + OdGeVector3d(s, s, 0)}).get());
  context->DrawDrawable(
    CVyPolylineDrawable::create({p - OdGeVector3d(s, -s, 0), p + OdGeVector3d(s, -s, 0)}).get());
}
