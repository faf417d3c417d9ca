#include "userinput/cvyextendedintersectiontracker.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "DbCurve.h"
#include "DbPolyline.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyuserio.h"
#include "cvyview.h"

namespace
{
// A curve's whole extension: a line unbounded, an arc its full circle. Null for other curves.
struct Extended
{
  bool linear = false;
  OdGePoint3d point;
  OdGeVector3d direction;
  OdGePoint3d center;
  OdGeVector3d normal;
  double radius = 0.0;
};

// A polyline is narrowed to its segment at the pick point.
bool segmentOf(const OdDbPolyline* pline, const OdGePoint3d& pick, Extended& out)
{
  OdGePoint3d on;
  double param = 0.0;
  if (pline->numVerts() < 2 || pline->getClosestPointTo(pick, on) != eOk ||
      pline->getParamAtPoint(on, param) != eOk)
    return false;
  const unsigned last = pline->isClosed() ? pline->numVerts() - 1 : pline->numVerts() - 2;
  const unsigned index = std::min(last, static_cast<unsigned>(std::max(0.0, std::floor(param))));
  if (pline->segType(index) == OdDbPolyline::kLine) {
    OdGeLineSeg3d line;
    pline->getLineSegAt(index, line);
    out.linear = true;
    out.point = line.pointOnLine();
    out.direction = line.direction();
    return out.direction.length() > 0.0;
  }
  if (pline->segType(index) == OdDbPolyline::kArc) {
    OdGeCircArc3d arc;
    pline->getArcSegAt(index, arc);
    out.center = arc.center();
    out.normal = arc.normal();
    out.radius = arc.radius();
    return out.radius > 0.0;
  }
  return false;
}

bool extendedOf(const OdDbEntity* entity, const OdGePoint3d& pick, Extended& out)
{
  const OdDbCurve* curve = dynamic_cast<const OdDbCurve*>(entity);
  if (!curve)
    return false;
  if (const auto* pline = dynamic_cast<const OdDbPolyline*>(entity))
    return segmentOf(pline, pick, out);
  OdGeCurve3d* raw = nullptr;
  if (curve->getOdGeCurve(raw) != eOk || !raw)
    return false;
  std::unique_ptr<OdGeCurve3d> ge(raw);
  if (ge->isKindOf(OdGe::kLinearEnt3d)) {
    const auto* line = static_cast<const OdGeLinearEnt3d*>(ge.get());
    out.linear = true;
    out.point = line->pointOnLine();
    out.direction = line->direction();
    return out.direction.length() > 0.0;
  }
  if (ge->isKindOf(OdGe::kCircArc3d)) {
    const auto* arc = static_cast<const OdGeCircArc3d*>(ge.get());
    out.center = arc->center();
    out.normal = arc->normal();
    out.radius = arc->radius();
    return out.radius > 0.0;
  }
  return false;
}

OdGePoint3d project(const OdGePoint3d& p, const OdGeVector3d& n)
{
  const OdGeVector3d v = p - OdGePoint3d::kOrigin;
  return p - n * v.dotProduct(n);
}

// Intersections in the plane of the view (normal n): the curves are flattened onto the plane
// through the origin first. Same-plane curves (mode 6) pass their own plane's normal.
std::vector<OdGePoint3d> intersect(Extended a, Extended b, const OdGeVector3d& n, bool flatten)
{
  std::vector<OdGePoint3d> points;
  if (flatten) {
    for (Extended* e : {&a, &b}) {
      if (e->linear) {
        e->point = project(e->point, n);
        e->direction = e->direction - n * e->direction.dotProduct(n);
        if (e->direction.length() <= 1e-12)
          return points;
      } else {
        e->center = project(e->center, n);
        e->normal = n;
      }
    }
  }
  if (!a.linear && b.linear)
    std::swap(a, b);
  if (a.linear && b.linear) {
    // Closest approach of two lines; they meet when it is within tolerance.
    const OdGeVector3d d1 = a.direction.normal(), d2 = b.direction.normal();
    const OdGeVector3d r = a.point - b.point;
    const double c = d1.dotProduct(d2);
    const double denom = 1.0 - c * c;
    if (denom <= 1e-12)
      return points;
    const double t = (c * d2.dotProduct(r) - d1.dotProduct(r)) / denom;
    const double s = (d2.dotProduct(r) - c * d1.dotProduct(r)) / denom;
    const OdGePoint3d p = a.point + d1 * t, q = b.point + d2 * s;
    if (p.distanceTo(q) <= OdGeContext::gTol.equalPoint() * 10)
      points.push_back(p);
    return points;
  }
  if (a.linear) {
    // Line and circle, in the circle's plane.
    const OdGeVector3d d = a.direction.normal();
    const OdGeVector3d f = a.point - b.center;
    if (std::fabs(f.dotProduct(b.normal)) > 1e-9 && std::fabs(d.dotProduct(b.normal)) < 1e-12)
      return points;
    const double bb = 2.0 * f.dotProduct(d);
    const double cc = f.dotProduct(f) - b.radius * b.radius;
    const double disc = bb * bb - 4.0 * cc;
    if (disc < -1e-12)
      return points;
    const double root = std::sqrt(std::max(0.0, disc));
    points.push_back(a.point + d * ((-bb - root) / 2.0));
    if (root > 1e-12)
      points.push_back(a.point + d * ((-bb + root) / 2.0));
    return points;
  }
  // Two circles in one plane.
  const OdGeVector3d between = b.center - a.center;
  const double dist = between.length();
  if (dist <= 1e-12 || dist > a.radius + b.radius + 1e-9 || dist < std::fabs(a.radius - b.radius) - 1e-9)
    return points;
  const double along = (dist * dist + a.radius * a.radius - b.radius * b.radius) / (2.0 * dist);
  const double h = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
  const OdGeVector3d ux = between / dist;
  const OdGeVector3d uy = a.normal.crossProduct(ux).normal();
  const OdGePoint3d mid = a.center + ux * along;
  points.push_back(mid + uy * h);
  if (h > 1e-12)
    points.push_back(mid - uy * h);
  return points;
}

CVyInputPointManagerImpl* managerOf(CVyTrackerContext* context)
{
  CVyDocument* document = context ? context->GetVyDocument() : nullptr;
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  return dynamic_cast<CVyInputPointManagerImpl*>(io);
}
} // namespace

CVyUserIOExtendedIntersectionTracker::CVyUserIOExtendedIntersectionTracker(CVyTracker* wrapped, int mode)
  : CVyTracker(CVyString(L"CVyUserIOExtendedIntersectionTracker")), m_mode(mode), m_wrapped(wrapped)
{}

CVyUserIOExtendedIntersectionTracker::~CVyUserIOExtendedIntersectionTracker() { hideTip(); }

void CVyUserIOExtendedIntersectionTracker::hideTip() { m_tip = CVyString(); }

void CVyUserIOExtendedIntersectionTracker::SetSecondStage(bool second)
{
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
  return OdDbEntity::cast(path.back().openObject());
}

CVyUserIOExtendedIntersectionTracker::Path
CVyUserIOExtendedIntersectionTracker::GetEntityFromSSet(CVySelectionSetImplPrivate* set) const
{
  Path result;
  if (!set)
    return result;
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
    m_first.clear();
    m_found = false;
    OdGePoint3d snapped;
    if (manager->GetOsnapPoint(snapped)) {
      m_point = snapped;
      m_found = true;
      return;
    }
    m_first = GetEntityFromSSet(manager->GetSelectionSet(1));
    m_firstPick = primary;
    return;
  }
  if (m_found && primary.isEqualTo(m_secondPick))
    return;
  m_second = GetEntityFromSSet(manager->GetSelectionSet(1));
  m_secondPick = primary;
  if (m_second.empty())
    return;
  OdDbEntityPtr a = GetObject(m_first), b = GetObject(m_second);
  Extended ea, eb;
  if (a.isNull() || b.isNull() || !extendedOf(a.get(), m_firstPick, ea) ||
      !extendedOf(b.get(), m_secondPick, eb))
    return;
  const bool apparent = m_mode == 12;
  OdGeVector3d n = view ? view->viewDir() : OdGeVector3d::kZAxis;
  if (n.length() <= 1e-12)
    n = OdGeVector3d::kZAxis;
  n = n.normal();
  const std::vector<OdGePoint3d> points = intersect(ea, eb, n, apparent);
  if (points.empty())
    return;
  m_found = true;
  // The point nearest the cursor on screen wins; the first of equals.
  long long best = std::numeric_limits<int>::max();
  OdGePoint3d chosen = points.front();
  for (const OdGePoint3d& p : points) {
    long long d = 0;
    if (view) {
      const QPointF a2 = view->WorldToScreen(p), b2 = view->WorldToScreen(primary);
      d = static_cast<long long>(std::fabs(a2.x() - b2.x()) + std::fabs(a2.y() - b2.y()));
    } else {
      d = static_cast<long long>(std::fabs(p.x - primary.x) + std::fabs(p.y - primary.y));
    }
    if (d < best) {
      best = d;
      chosen = p;
    }
  }
  m_point = chosen;
  Path both = m_first;
  both.insert(both.end(), m_second.begin(), m_second.end());
  manager->SetOsnapPoint(m_mode, m_point, both);
}

int CVyUserIOExtendedIntersectionTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  CVyView* view = context ? context->GetVyView() : nullptr;
  if (!view)
    return 0;
  int result = m_wrapped ? m_wrapped->Update(context, hit) : 0;
  UpdateInternal(managerOf(context), view);
  if (m_secondStage)
    return result;
  OdDbEntityPtr first = GetObject(m_first);
  if (first.isNull())
    hideTip();
  else
    m_tip = CVyString(m_mode == 6 ? L"Extended Intersection" : L"Extended Apparent Intersection");
  return result;
}

void CVyUserIOExtendedIntersectionTracker::DrawTracker(CVyTrackerContext* context)
{
  if (m_wrapped)
    m_wrapped->DrawTracker(context);
}

void CVyUserIOExtendedIntersectionTracker::DrawDDTracker(CVyTrackerContext* context)
{
  if (m_wrapped)
    m_wrapped->DrawDDTracker(context);
}
