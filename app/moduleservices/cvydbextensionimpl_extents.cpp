// The exact geometric extents the drawing library asks for: true boxes of arcs, ellipses and
// splines, polylines piece by piece, thickness, a finite box for endless lines when asked, and a
// cache of the boxes of unchanged entities.
#include "moduleservices/cvydbextensionimpl.h"

#include <cmath>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbSpline.h"
#include "DbXline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Gi/GiContext.h"
#include "Gi/GiFastExtCalc.h"
#include "Gs/GsModel.h"
#include "OdError.h"
#include "StaticRxObject.h"
#include "cvyobjectmanager.h"
#include "vycurveshelper.h"

namespace
{
void setInvalid(OdGeExtents3d& box) { box = OdGeExtents3d(); }

bool isValid(const OdGeExtents3d& box) { return box.isValidExtents(); }

// The box and the box moved along the normal by the thickness; a thickness within the tolerance
// of the geometry's size is none.
void applyThickness(OdGeExtents3d& box, double thickness, const OdGeVector3d& normal)
{
  if (thickness == 0.0)
    return;
  const double tol = VyCurvesHelper::NormalizeGeometricTolerance(OdGeContext::gTol, box).equalPoint();
  if (-tol <= thickness && thickness <= tol)
    return;
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  box.addPoint(lo + normal * thickness);
  box.addPoint(hi + normal * thickness);
}

void toSix(const OdGeExtents3d& box, double* six)
{
  const OdGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  six[0] = lo.x, six[1] = lo.y, six[2] = lo.z, six[3] = hi.x, six[4] = hi.y, six[5] = hi.z;
}

// The box as it was stored: one whose minimum exceeds its maximum stays invalid.
OdGeExtents3d fromSix(const double* six)
{
  OdGeExtents3d box;
  if (six[0] <= six[3] && six[1] <= six[4] && six[2] <= six[5]) {
    box.addPoint(OdGePoint3d(six[0], six[1], six[2]));
    box.addPoint(OdGePoint3d(six[3], six[4], six[5]));
  }
  return box;
}

bool modified(const OdDbObject* object) { return object->isModified() || object->isModifiedGraphics(); }

// One cached extents call: the lookup before the work, the store after it.
template <class Ctx> class ExtentsCache
{
public:
  using Transactor = typename TTypeDeclare<CVyObjectManager>::template TLocalTransactor<Ctx>;

  ExtentsCache(const OdDbEntity* entity, bool exact, bool use)
    : m_transactor(use ? CVyObjectManager::GetObjectManager() : nullptr), m_exact(exact), m_use(use)
  {
    if (!use)
      return;
    if (CVyObjectManager* manager = CVyObjectManager::GetObjectManager()) {
      bool created = false;
      const OdDbObjectId id = entity->objectId();
      if (CVyObjectManager::ItemPtr item = manager->InsertObj(entity, id, nullptr, created))
        m_transactor.Attach(entity, id, item, created);
    }
  }

  // A valid box the item holds for this question.
  bool lookup(OdGeExtents3d& box) const
  {
    CVyObjectManager::Item* item = m_transactor.GetItem();
    if (!m_use || !item || !(item->GetFlags() & 1))
      return false;
    const Ctx* ctx = m_transactor.GetContext();
    OdGeExtents3d held;
    if (m_exact && (ctx->flags & 2))
      held = fromSix(ctx->boxB);
    else if (!m_exact && (ctx->flags & 1))
      held = fromSix(ctx->boxA);
    else
      return false;
    if (!isValid(held))
      return false;
    box = held;
    return true;
  }

  void store(const OdGeExtents3d& box)
  {
    CVyObjectManager::Item* item = m_transactor.GetItem();
    if (!m_use || !item)
      return;
    Ctx* ctx = m_transactor.GetContext();
    if (m_exact) {
      toSix(box, ctx->boxB);
      ctx->flags |= 2;
    } else {
      toSix(box, ctx->boxA);
      ctx->flags |= 1;
    }
    item->SetFlags(item->GetFlags() | 1);
    m_transactor.SetResetOnExit(false);
  }

private:
  Transactor m_transactor;
  bool m_exact;
  bool m_use;
};

// The cached operations' common steps: the cached box, else the graphics system's, else the work.
template <class Ctx, class Compute>
OdResult cached(CVyDbExtensionImpl* self, const OdDbEntity* entity, OdGeExtents3d& box, bool exact, bool cache,
                Compute compute)
{
  ExtentsCache<Ctx> store(entity, exact, cache);
  if (cache) {
    if (store.lookup(box))
      return eOk;
    const OdResult simplified = self->GetSimplifiedExtents(entity, box);
    if (simplified == eOk || simplified == eNullExtents)
      return simplified;
    setInvalid(box);
  }
  const OdResult r = compute();
  if (r == eOk)
    store.store(box);
  return r;
}

// The box of what drawing the object gives.
template <class Calc> bool _getObjectExtentsByDraw(const OdDbObject* object, OdGeExtents3d& box)
{
  object->assertReadEnabled();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  context.setDatabase(object->database());
  Calc calc; // a vectorizer, not reference counted
  calc.setContext(&context);
  calc.addDrawable(object);
  box = calc.extents();
  return isValid(box);
}

template <class Segments> OdResult unionOfSegments(const Segments& segments, OdGeExtents3d& box)
{
  for (const VyCurvesHelper::GeSegment& segment : segments) {
    OdGeExtents3d part;
    setInvalid(part);
    bool ok = true;
    if (segment.kind == 0)
      ok = VyCurvesHelper::GetGeObjectExtents(static_cast<const OdGeCircArc3d&>(*segment.curve), part, false);
    else if (segment.kind == 1)
      ok = VyCurvesHelper::GetGeObjectExtents(static_cast<const OdGeLinearEnt3d&>(*segment.curve), part, false);
    else
      continue;
    if (!ok)
      return eNotApplicable;
    if (!isValid(part))
      continue;
    if (!isValid(box))
      box = part;
    else
      box.addExt(part);
  }
  return isValid(box) ? eOk : eInvalidExtents;
}
} // namespace

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbLine* line, OdGeExtents3d& box)
{
  setInvalid(box);
  box = OdGeExtents3d();
  box.addPoint(line->startPoint());
  box.addPoint(line->endPoint());
  applyThickness(box, line->thickness(), line->normal());
  return eOk;
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbXline* xline, OdGeExtents3d& box, bool exact)
{
  setInvalid(box);
  if (!exact)
    return eInvalidExtents;
  box = OdGeExtents3d();
  box.addPoint(xline->basePoint());
  box.addPoint(xline->basePoint() + xline->unitDir());
  return eOk;
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbRay* ray, OdGeExtents3d& box, bool exact)
{
  setInvalid(box);
  if (!exact)
    return eInvalidExtents;
  box = OdGeExtents3d();
  box.addPoint(ray->basePoint());
  box.addPoint(ray->basePoint() + ray->unitDir());
  return eOk;
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbArc* arc, OdGeExtents3d& box, bool exact, bool cache)
{
  setInvalid(box);
  if (std::fabs(arc->radius()) <= 1e-10) {
    box = OdGeExtents3d();
    box.addPoint(arc->center());
    return eOk;
  }
  return cached<CVyArcCtx>(this, arc, box, exact, cache, [&]() -> OdResult {
    OdGeCircArc3d geArc;
    try {
      geArc = OdGeCircArc3d(arc->center(), arc->normal(), OdGeMatrix3d::planeToWorld(arc->normal()).getCsXAxis(),
                            arc->radius(), arc->startAngle(), arc->endAngle());
    } catch (const OdError&) {
      return eNotApplicable;
    }
    if (!VyCurvesHelper::GetGeObjectExtents(geArc, box, exact))
      return eNotApplicable;
    if (!isValid(box))
      return eInvalidExtents;
    applyThickness(box, arc->thickness(), arc->normal());
    return eOk;
  });
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbCircle* circle, OdGeExtents3d& box, bool cache)
{
  setInvalid(box);
  if (std::fabs(circle->radius()) <= 1e-10) {
    box = OdGeExtents3d();
    box.addPoint(circle->center());
    return eOk;
  }
  return cached<CVyCircleCtx>(this, circle, box, false, cache, [&]() -> OdResult {
    OdGeCircArc3d geArc;
    try {
      geArc = OdGeCircArc3d(circle->center(), circle->normal(), circle->radius());
    } catch (const OdError&) {
      return eNotApplicable;
    }
    if (!VyCurvesHelper::GetGeObjectExtents(geArc, box, false))
      return eNotApplicable;
    if (!isValid(box))
      return eInvalidExtents;
    applyThickness(box, circle->thickness(), circle->normal());
    return eOk;
  });
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbEllipse* ellipse, OdGeExtents3d& box, bool exact, bool cache)
{
  setInvalid(box);
  if (modified(ellipse))
    cache = false;
  return cached<CVyEllipseCtx>(this, ellipse, box, exact, cache, [&]() -> OdResult {
    OdGeEllipArc3d geArc;
    try {
      const OdGeVector3d major = ellipse->majorAxis();
      const OdGeVector3d minor = ellipse->normal().crossProduct(major);
      const double a = major.length();
      geArc = OdGeEllipArc3d(ellipse->center(), major, minor, a, a * ellipse->radiusRatio(), ellipse->startParam(),
                             ellipse->endParam());
    } catch (const OdError&) {
      return eNotApplicable;
    }
    if (!VyCurvesHelper::GetGeObjectExtents(geArc, box, exact))
      return eNotApplicable;
    return isValid(box) ? eOk : eInvalidExtents;
  });
}

namespace
{
// A polyline of any kind: the union of the arcs and segments it explodes into, raised by its
// thickness where the kind has one.
template <bool Thick, class Polyline>
OdResult polylineExtents(CVyDbExtensionImpl* self, const Polyline* polyline, OdGeExtents3d& box, bool cache)
{
  setInvalid(box);
  if (modified(polyline))
    cache = false;
  return cached<CVyPolylineCtx>(self, polyline, box, false, cache, [&]() -> OdResult {
    VyCurvesHelper::GeSegments segments;
    if (VyCurvesHelper::ExplodePolylineToGeCurves(polyline, segments, OdGeTol(0.0, 0.0), false, nullptr, 55,
                                                  nullptr, nullptr) != 0)
      return eNotApplicable;
    const OdResult r = unionOfSegments(segments, box);
    if constexpr (Thick)
      if (r == eOk)
        applyThickness(box, polyline->thickness(), polyline->normal());
    return r;
  });
}
} // namespace

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbPolyline* polyline, OdGeExtents3d& box, bool cache)
{
  return polylineExtents<true>(this, polyline, box, cache);
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDb2dPolyline* polyline, OdGeExtents3d& box, bool cache)
{
  return polylineExtents<true>(this, polyline, box, cache);
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDb3dPolyline* polyline, OdGeExtents3d& box, bool cache)
{
  return polylineExtents<false>(this, polyline, box, cache);
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbSpline* spline, OdGeExtents3d& box, bool exact, bool cache)
{
  setInvalid(box);
  if (modified(spline))
    cache = false;
  return cached<CVySplineCtx>(this, spline, box, exact, cache, [&]() -> OdResult {
    CVySislCurveAutoPtr curve;
    if (!VyCurvesHelper::CreateSislObjectFromDbObject(spline, curve, false) ||
        !VyCurvesHelper::GetSislObjectExtents(curve.get(), box, exact))
      return eNotApplicable;
    return isValid(box) ? eOk : eInvalidExtents;
  });
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbBlockReference* reference, OdGeExtents3d& box, bool exact,
                                            bool cache)
{
  setInvalid(box);
  if (cache && !modified(reference)) {
    const OdResult r = GetSimplifiedExtents(reference, box);
    if (r == eInvalidExtents) {
      if (!exact)
        return eInvalidExtents;
      setInvalid(box);
      return reference->getGeomExtents(box);
    }
    if (r != eNotApplicable)
      return r;
  }
  setInvalid(box);
  if (exact)
    return reference->getGeomExtents(box);
  return _getObjectExtentsByDraw<OdGiFastExtCalc>(reference, box) ? eOk : eInvalidExtents;
}

OdResult CVyDbExtensionImpl::getGeomExtents(const OdDbEntity* entity, OdGeExtents3d& box, bool exact, bool cache)
{
  setInvalid(box);
  if (modified(entity))
    cache = false;
  // Through the virtual table, so that an override of one class's operation is honoured.
  switch (VyCurvesHelper::GetDbObjectType(entity, 2, nullptr, false)) {
  case 2:
    return getGeomExtents(static_cast<const OdDbLine*>(entity), box);
  case 3:
    return getGeomExtents(static_cast<const OdDbXline*>(entity), box, exact);
  case 4:
    return getGeomExtents(static_cast<const OdDbRay*>(entity), box, exact);
  case 5:
    return getGeomExtents(static_cast<const OdDbArc*>(entity), box, exact, cache);
  case 6:
    return getGeomExtents(static_cast<const OdDbCircle*>(entity), box, cache);
  case 7:
    return getGeomExtents(static_cast<const OdDbEllipse*>(entity), box, exact, cache);
  case 8:
    return getGeomExtents(static_cast<const OdDbPolyline*>(entity), box, cache);
  case 9:
    return getGeomExtents(static_cast<const OdDb2dPolyline*>(entity), box, cache);
  case 10:
    return getGeomExtents(static_cast<const OdDb3dPolyline*>(entity), box, cache);
  case 11:
    return getGeomExtents(static_cast<const OdDbSpline*>(entity), box, exact, cache);
  case 28:
    return getGeomExtents(static_cast<const OdDbBlockReference*>(entity), box, exact, cache);
  default:
    break;
  }
  if (cache) {
    const OdResult r = GetSimplifiedExtents(entity, box);
    if (r != eNotApplicable)
      return r;
  }
  setInvalid(box);
  return _getObjectExtentsByDraw<OdGiFastExtCalc>(entity, box) ? eOk : eInvalidExtents;
}

OdResult CVyDbExtensionImpl::GetSimplifiedExtents(const OdDbEntity* entity, OdGeExtents3d& box)
{
  setInvalid(box);
  const OdGsCache* node = entity->gsNode();
  if (!node)
    return eNotApplicable;
  OdGeExtents3d held;
  if (!node->extents(nullptr, held)) {
    if (node->isEmpty())
      return eNullExtents;
    return eNotApplicable;
  }
  if (node->isEmpty())
    return eNullExtents;
  box = held;
  return isValid(box) ? eOk : eInvalidExtents;
}

bool CVyDbExtensionImpl::intersectWith(const OdDbSpline* spline, const OdGeCurve3d* curve, int&,
                                       OdGePoint3dArray& points, const OdGeTol&)
{
  if (!spline || !spline->isKindOf(OdDbCurve::desc()) || !curve)
    return false;
  if (curve->type() != OdGe::kLineSeg3d)
    return false;
  OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
  if (!VyCurvesHelper::ConvertToDbObject(static_cast<const OdGeLineSeg3d&>(*curve), line.get()))
    return false;
  const int n = VyIntersect::intersectCurveCurve(spline, line.get(), 0, 0, nullptr, points, nullptr, nullptr, nullptr,
                                                 OdGeContext::gTol, true, true, true);
  return n > 0;
}
