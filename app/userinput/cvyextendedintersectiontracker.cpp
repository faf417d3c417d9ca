/*
 * Finds where two picked curves would cross if they ran on past their ends, and offers that
 * crossing as an object snap while a point is asked for. Update drives the work on cursor moves,
 * and UpdateInternal can also be called directly once a point is given. In the first stage
 * UpdateInternal takes a ready snap or remembers one curve with its pick; SetSecondStage(true)
 * keeps these, and later calls look for the second curve and hand both to Intersections. That
 * works on extended copies, in space for mode 6 and flattened along the view for mode 12. The
 * outcome stays in m_found and m_point.
 */
#include "userinput/cvyextendedintersectiontracker.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "DbCurve.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "OdaDefs.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyuserio.h"
#include "cvyview.h"

namespace
{
// The curve a picked entity takes part with: a polyline its segment at the pick point.
std::unique_ptr<OdGeCurve3d> curveAt(const OdDbEntity* entity, const OdGePoint3d& pick)
{
  const OdDbCurve* curve = dynamic_cast<const OdDbCurve*>(entity);
  if (!curve)
    return nullptr;
  if (const auto* pline = dynamic_cast<const OdDbPolyline*>(entity)) {
    OdGePoint3d on;
    double param = 0.0;
    if (pline->numVerts() < 2 || pline->getClosestPointTo(pick, on) != eOk ||
        pline->getParamAtPoint(on, param) != eOk)
      return nullptr;
    // A closed polyline has as many segments as vertices, an open one has one fewer. The clamp
    // matters at the far end: with 4 vertices and an open shape, a pick on the last vertex gives
    // parameter 3.0, while the last segment is 2.
    const unsigned last = pline->isClosed() ? pline->numVerts() - 1 : pline->numVerts() - 2;
    const unsigned index = std::min(last, static_cast<unsigned>(std::max(0.0, std::floor(param))));
    if (pline->segType(index) == OdDbPolyline::kLine) {
      auto line = std::make_unique<OdGeLineSeg3d>();
      pline->getLineSegAt(index, *line);
      return line;
    }
    if (pline->segType(index) == OdDbPolyline::kArc) {
      auto arc = std::make_unique<OdGeCircArc3d>();
      pline->getArcSegAt(index, *arc);
      return arc;
    }
    // Segments that are neither straight nor an arc, such as those of zero length, have no curve
    // to extend.
    return nullptr;
  }
  OdGeCurve3d* raw = nullptr;
  if (curve->getOdGeCurve(raw) != eOk || !raw)
    return nullptr;
  // The curve handed out by getOdGeCurve belongs to the caller, so it is wrapped at once.
  return std::unique_ptr<OdGeCurve3d>(raw);
}

// The curve with its ends let go: a straight piece runs on both ways, a circular or elliptical
// arc becomes its whole loop; other curves stay as they are.
std::unique_ptr<OdGeCurve3d> extended(std::unique_ptr<OdGeCurve3d> curve)
{
  if (curve->isKindOf(OdGe::kLinearEnt3d)) {
    const auto& line = static_cast<const OdGeLinearEnt3d&>(*curve);
    // A piece of zero length has no direction to run on in; the caller then reports no crossing.
    if (!line.direction().isZeroLength())
      return std::make_unique<OdGeLine3d>(line.pointOnLine(), line.direction());
    return nullptr;
  }
  // The angles are changed in place, which is why Intersections passes copies and not the curves
  // it was given.
  if (curve->type() == OdGe::kCircArc3d)
    static_cast<OdGeCircArc3d&>(*curve).setAngles(0.0, Oda2PI);
  else if (curve->type() == OdGe::kEllipArc3d)
    static_cast<OdGeEllipArc3d&>(*curve).setAngles(0.0, Oda2PI);
  return curve;
}

// The curve as seen along n, flattened onto the plane through the origin, with the same
// parameters; null when it collapses there (a circle seen edge-on).
std::unique_ptr<OdGeCurve3d> projected(const OdGeCurve3d& curve, const OdGeVector3d& n)
{
  // The matrix takes from a point its component along n, which must have length 1. With n = (0, 0,
  // 1) the point (3, 4, 5) becomes (3, 4, 0); an n of length 2 would turn z into -15 instead.
  OdGeMatrix3d flatten;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      flatten.entry[r][c] = (r == c ? 1.0 : 0.0) - n[r] * n[c];
  try {
    std::unique_ptr<OdGeCurve3d> seen;
    // A circle's shadow is an ellipse.
    if (curve.type() == OdGe::kCircArc3d)
      seen = std::make_unique<OdGeEllipArc3d>(static_cast<const OdGeCircArc3d&>(curve));
    else
      seen.reset(curve.copyCurve());
    seen->transformBy(flatten);
    // A line that runs along the view direction shrinks to a point and has no crossing to offer.
    if (seen->isKindOf(OdGe::kLinearEnt3d) &&
        static_cast<const OdGeLinearEnt3d&>(*seen).direction().isZeroLength())
      return nullptr;
    return seen;
  } catch (const OdError&) {
    return nullptr;
  }
}
} // namespace

std::vector<OdGePoint3d> CVyUserIOExtendedIntersectionTracker::Intersections(const OdGeCurve3d& first,
                                                                             const OdGeCurve3d& second,
                                                                             bool apparent,
                                                                             const OdGeVector3d& viewDir)
{
  std::vector<OdGePoint3d> points;
  std::unique_ptr<OdGeCurve3d> a = extended(std::unique_ptr<OdGeCurve3d>(first.copyCurve()));
  std::unique_ptr<OdGeCurve3d> b = extended(std::unique_ptr<OdGeCurve3d>(second.copyCurve()));
  if (!a || !b)
    return points;
  // Points meet within a tolerance that grows with the curves' size.
  OdGeExtents3d box = first.geomExtents();
  box.addExt(second.geomExtents());
  // The size is measured on the curves as given, because an endless line has no finite extents. A
  // diagonal of 1000 gives a tolerance of 1e-6; small curves fall back to the library's own point
  // tolerance.
  const double size = box.isValidExtents() ? box.diagonal().length() : 0.0;
  const OdGeTol tol(std::max(OdGeContext::gTol.equalPoint(), 1e-9 * size));
  if (!apparent) {
    const OdGeCurveCurveInt3d meet(*a, *b, tol);
    for (int i = 0; i < meet.numIntPoints(); ++i)
      points.push_back(meet.intPoint(i));
    return points;
  }
  // projected needs a unit vector, so the direction is normalised here, with the Z axis standing
  // in for a zero one.
  OdGeVector3d n = viewDir.isZeroLength() ? OdGeVector3d::kZAxis : viewDir;
  n.normalize();
  std::unique_ptr<OdGeCurve3d> seenA = projected(*a, n), seenB = projected(*b, n);
  if (!seenA || !seenB)
    return points;
  const OdGeCurveCurveInt3d meet(*seenA, *seenB, tol);
  // The point is on the first curve where the view sees the crossing.
  for (int i = 0; i < meet.numIntPoints(); ++i) {
    // The parameter found on the flattened first curve is evaluated on the unflattened one, which
    // brings the depth back. In a top view, a line at z = 0 and one at z = 5 that cross at (2, 3)
    // give (2, 3, 0); with the curves swapped the answer would be (2, 3, 5).
    double s = 0.0, t = 0.0;
    meet.getIntParams(i, s, t);
    points.push_back(a->evalPoint(s));
  }
  return points;
}

namespace
{
CVyInputPointManagerImpl* managerOf(CVyTrackerContext* context)
{
  CVyDocument* document = context ? context->GetVyDocument() : nullptr;
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  // A cast of null gives null, so a gap anywhere in the chain ends as a null manager, on which
  // UpdateInternal returns at once.
  return dynamic_cast<CVyInputPointManagerImpl*>(io);
}
} // namespace

// wrapped may be null: Update and the draw methods test it before passing the call on. Modes other
// than 6 and 12 leave UpdateInternal without effect.
CVyUserIOExtendedIntersectionTracker::CVyUserIOExtendedIntersectionTracker(CVyTracker* wrapped, int mode)
  : CVyTracker(CVyString(L"CVyUserIOExtendedIntersectionTracker")), m_mode(mode), m_wrapped(wrapped)
{}

CVyUserIOExtendedIntersectionTracker::~CVyUserIOExtendedIntersectionTracker() { hideTip(); }

void CVyUserIOExtendedIntersectionTracker::hideTip() { m_tip = CVyString(); }

void CVyUserIOExtendedIntersectionTracker::SetSecondStage(bool second)
{
  // The first curve and its pick are left alone here, since the second stage needs them.
  m_secondStage = second;
  hideTip();
}

bool CVyUserIOExtendedIntersectionTracker::_IsSelectionAvailable(const OdDbEntity* entity)
{
  return dynamic_cast<const OdDbCurve*>(entity) != nullptr;
}

OdDbEntityPtr CVyUserIOExtendedIntersectionTracker::GetObject(const Path& path)
{
  if (path.empty())
    return OdDbEntityPtr();
  // The last id of the path is the entity itself.
  return OdDbEntity::cast(path.back().openObject());
}

CVyUserIOExtendedIntersectionTracker::Path
CVyUserIOExtendedIntersectionTracker::GetEntityFromSSet(CVySelectionSetImplPrivate* set) const
{
  Path result;
  if (!set)
    return result;
  // A line and a text under the aperture give the line; a line, a text and a circle give an empty
  // path.
  for (const OdDbObjectId& id : set->GetIds()) {
    OdDbEntityPtr entity = GetObject({id});
    if (entity.isNull() || !_IsSelectionAvailable(entity.get()))
      continue;
    // Two curves under the aperture are ambiguous: none is taken.
    if (!result.empty())
      return Path();
    result = {id};
  }
  return result;
}

void CVyUserIOExtendedIntersectionTracker::UpdateInternal(CVyInputPointManagerImpl* manager, CVyView* view)
{
  if ((m_mode != 6 && m_mode != 12) || !manager)
    return;
  OdGePoint3d primary;
  manager->GetPrimaryPoint(primary);
  if (!m_secondStage) {
    // The first stage starts afresh on each call, so what counts is the curve at the latest
    // position, not one passed on the way.
    m_first.clear();
    m_found = false;
    OdGePoint3d snapped;
    // A snap the manager already holds is the answer; m_first stays empty and no second curve is
    // needed.
    if (manager->GetOsnapPoint(snapped)) {
      m_point = snapped;
      m_found = true;
      return;
    }
    m_first = GetEntityFromSSet(manager->GetSelectionSet(1));
    m_firstPick = primary;
    return;
  }
  // The crossing for this position is already known and is kept.
  if (m_found && primary.isEqualTo(m_secondPick))
    return;
  m_second = GetEntityFromSSet(manager->GetSelectionSet(1));
  m_secondPick = primary;
  if (m_second.empty())
    return;
  OdDbEntityPtr a = GetObject(m_first), b = GetObject(m_second);
  if (a.isNull() || b.isNull())
    return;
  // Each curve is taken at its own pick, so that a polyline contributes the segment that was
  // pointed at.
  const std::unique_ptr<OdGeCurve3d> ca = curveAt(a.get(), m_firstPick), cb = curveAt(b.get(), m_secondPick);
  if (!ca || !cb)
    return;
  const std::vector<OdGePoint3d> points =
    Intersections(*ca, *cb, m_mode == 12, view ? view->viewDir() : OdGeVector3d::kZAxis);
  if (points.empty())
    return;
  m_found = true;
  // The point nearest the cursor on screen wins, in whole pixels; without a view the nearest in
  // the drawing. The first of equals wins.
  double best = std::numeric_limits<int>::max();
  OdGePoint3d chosen = points.front();
  for (const OdGePoint3d& p : points) {
    double d = 0.0;
    if (view) {
      const QPointF a2 = view->WorldToScreen(p), b2 = view->WorldToScreen(primary);
      // Distances of 3.7 and 3.2 pixels both count as 3, so the point listed first is kept.
      d = std::floor(std::fabs(a2.x() - b2.x()) + std::fabs(a2.y() - b2.y()));
    } else {
      d = std::fabs(p.x - primary.x) + std::fabs(p.y - primary.y) + std::fabs(p.z - primary.z);
    }
    if (d < best) {
      best = d;
      chosen = p;
    }
  }
  m_point = chosen;
  // The snap names both curves, the first one in front.
  Path both = m_first;
  both.insert(both.end(), m_second.begin(), m_second.end());
  manager->SetOsnapPoint(m_mode, m_point, both);
}

int CVyUserIOExtendedIntersectionTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  CVyView* view = context ? context->GetVyView() : nullptr;
  if (!view)
    return 0;
  // The wrapped tracker runs first and its result is what the caller gets; the search below does
  // not change it.
  int result = m_wrapped ? m_wrapped->Update(context, hit) : 0;
  UpdateInternal(managerOf(context), view);
  if (m_secondStage)
    return result;
  // The tip shows while a first curve is held. A ready snap leaves m_first empty and so hides it.
  OdDbEntityPtr first = GetObject(m_first);
  if (first.isNull())
    hideTip();
  else
    m_tip = CVyString(m_mode == 6 ? L"Extended Intersection" : L"Extended Apparent Intersection");
  return result;
}

void CVyUserIOExtendedIntersectionTracker::DrawTracker(CVyTrackerContext* context)
{
  // Nothing is drawn by this class itself.
  if (m_wrapped)
    m_wrapped->DrawTracker(context);
}

void CVyUserIOExtendedIntersectionTracker::DrawDDTracker(CVyTrackerContext* context)
{
  if (m_wrapped)
    m_wrapped->DrawDDTracker(context);
}
