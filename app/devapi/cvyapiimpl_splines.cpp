// The cardinal (Catmull-Rom) spline sampling of polyline conversions, fitted 2D polylines turned
// back into simple ones, and the bulk removal of the current space's entities and of the undo
// history.
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// The entity the name stands for: the name's own answer when it is no entity name, QPX_ERROR for
// the null name.
int objectOf(const qpx_name name, OdDbObjectId& id)
{
  const int resolved = CVyAPI::GetObjectId(name, id);
  if (resolved != QPX_OK)
    return resolved;
  return id.isNull() ? QPX_ERROR : QPX_OK;
}
} // namespace

// Turns the caller's step index into the parameter step between two samples. Indexes 0 to 6 pick
// from the table; any other index gives 0.05, the same as index 3. Index 6 gives 0.5, which
// samples a segment at t = 0 and t = 0.5.
double CVyAPIImpl::CatmullRomStep(int index)
{
  static const double steps[] = {0.01, 0.02, 0.04, 0.05, 0.1, 0.2, 0.5};
  return index >= 0 && index < 7 ? steps[index] : 0.05;
}

// Slides a window of four points along the input and samples the curve between the middle two. The
// outer two only shape the tangents, so the first and last input points are not drawn and callers
// have to pad the ends. Five points give two drawn segments.
std::vector<OdGePoint2d> CVyAPIImpl::CatmullRomFitPoints(const std::vector<OdGePoint2d>& points, double step,
                                                         double tension)
{
  std::vector<OdGePoint2d> fit;
  // The negated comparison also refuses NaN. A step of zero would keep the sampling loop below
  // from ending.
  if (points.size() < 4 || !(step > 0.0))
    return fit;
  for (size_t i = 0; i + 3 < points.size(); ++i) {
    const OdGePoint2d& p0 = points[i];
    const OdGePoint2d& p1 = points[i + 1];
    const OdGePoint2d& p2 = points[i + 2];
    const OdGePoint2d& p3 = points[i + 3];
    const double along = p1.distanceTo(p2);
    const double before = p0.distanceTo(p1);
    // A short segment after a long one is drawn tighter, so that it does not overshoot.
    double k = tension;
    // The ratio compares the previous segment with this one: lengths 30 and then 10 give 3, so k
    // is half the tension. The tests run from the largest limit down, so the first match is the
    // strongest reduction that applies.
    if (along > 0.0) {
      const double ratio = before / along;
      if (ratio > 10.0)
        k = 0.1 * tension;
      else if (ratio > 5.0)
        k = 0.25 * tension;
      else if (ratio > 2.0)
        k = 0.5 * tension;
    } else if (before > 0.0) {
      // A segment of no length cannot be divided by, so it is treated like the most extreme ratio.
      k = 0.1 * tension;
    }
    // The end t = 1 is left out because the next window yields that same point at its own t = 0.
    for (double t = 0.0; t < 1.0; t += step) {
      const double t2 = t * t, t3 = t2 * t;
      // The four weights add up to 1 for any t and k. At t = 0 they are 0, 1, 0, 0, so the curve
      // passes through p1. With k = 0.5 and t = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
      const double b0 = -k * t + 2.0 * k * t2 - k * t3;
      const double b1 = 1.0 + (k - 3.0) * t2 + (2.0 - k) * t3;
      const double b2 = k * t + (3.0 - 2.0 * k) * t2 + (k - 2.0) * t3;
      const double b3 = -k * t2 + k * t3;
      fit.emplace_back(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y);
    }
  }
  // No window follows the last one, so its end point p2 is added by hand.
  fit.push_back(points[points.size() - 2]);
  return fit;
}

// Erases the entities of the active layout's block and then clears the undo history. The first
// entity that refuses to be erased ends the call with QPX_ERROR; those before it stay erased and
// the history is kept.
int CVyAPIImpl::qpx_removeall()
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  try {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
    if (space.isNull())
      return QPX_ERROR;
    // The ids are gathered first, so that the iterator does not walk a block that is being
    // changed.
    std::vector<OdDbObjectId> ids;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      ids.push_back(it->objectId());
    for (const OdDbObjectId& id : ids) {
      OdDbEntityPtr entity;
      try {
        entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      } catch (const OdError&) {
        // An entity that cannot be opened for writing stays in the drawing without failing the
        // call.
        continue;
      }
      if (entity.isNull() || entity->isErased())
        continue;
      if (entity->erase(true) != eOk)
        return QPX_ERROR;
    }
    db->clearUndo();
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_remdelall()
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  db->clearUndo();
  return QPX_OK;
}

// Works on old-form polylines that carry a fit; one whose type is already 0 answers QPX_ERROR.
int CVyAPIImpl::qpx_bspline2poly(const qpx_name name)
{
  ResetVCERRNO();
  if (!GetVyDatabase())
    return QPX_ERROR;
  OdDbObjectId id;
  if (const int resolved = objectOf(name, id); resolved != QPX_OK)
    return resolved;
  StartUndo();
  try {
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite));
    if (polyline.isNull() || polyline->polyType() == 0)
      return QPX_ERROR;
    // The generated vertices go; the control vertices stay as plain ones.
    std::vector<OdDbObjectId> vertices;
    for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step())
      vertices.push_back(it->objectId());
    for (const OdDbObjectId& vertexId : vertices) {
      OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::cast(vertexId.openObject(OdDb::kForWrite));
      if (vertex.isNull())
        continue;
      const int type = vertex->vertexType();
      if (type == 2 || type == 3)
        vertex->erase(true);
      else
        vertex->setVertexType(0);
    }
    polyline->setPolyType(0);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

// Narrows the answer to two codes, where qpx_bspline2poly may pass on the code of a name that did
// not resolve.
int CVyAPIImpl::qpx_catrom2poly_2d(const qpx_name name)
{
  return qpx_bspline2poly(name) == QPX_OK ? QPX_OK : QPX_ERROR;
}

// Keeps the polyline's own vertices as control vertices (type 1) and appends the sampled curve
// behind them as generated vertices (type 2). Generated vertices of an earlier fit are erased on
// the way, so a polyline can be fitted again with another step or tension.
int CVyAPIImpl::qpx_poly2catrom_2d(const qpx_name name, int step, double tension)
{
  ResetVCERRNO();
  if (!(tension >= 0.0 && tension <= 1.0))
    return QPX_ERROR;
  if (!GetVyDatabase())
    return QPX_ERROR;
  OdDbObjectId id;
  if (const int resolved = objectOf(name, id); resolved != QPX_OK)
    return resolved;
  StartUndo();
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(object);
    if (OdDbPolylinePtr light = OdDbPolyline::cast(object)) {
      // The curve needs vertex entities: the lightweight polyline makes way for an old-form one.
      if (light->numVerts() < 2 || light->convertTo(polyline) != eOk)
        return QPX_ERROR;
    }
    if (polyline.isNull())
      return QPX_ERROR;
    const bool closed = polyline->isClosed();
    std::vector<OdGePoint2d> points;
    // Two places are held free at the front; they can be filled only once the last vertices are
    // known.
    if (closed)
      points.assign(2, OdGePoint2d());
    std::vector<OdDbObjectId> vertices;
    for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step())
      vertices.push_back(it->objectId());
    std::vector<OdSmartPtr<OdDb2dVertex>> kept;
    for (const OdDbObjectId& vertexId : vertices) {
      OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::cast(vertexId.openObject(OdDb::kForWrite));
      if (vertex.isNull())
        continue;
      const int type = vertex->vertexType();
      if (type == 2 || type == 3) {
        vertex->erase(true);
        continue;
      }
      const OdGePoint3d at = vertex->position();
      points.emplace_back(at.x, at.y);
      if (!closed && points.size() == 1)
        points.emplace_back(at.x, at.y);
      kept.push_back(vertex);
    }
    // The curve needs two vertices to run between.
    if (kept.size() < 2)
      return QPX_ERROR;
    // Pads the ends for CatmullRomFitPoints. Open A, B, C becomes A, A, B, C, C, so both end
    // segments are drawn. Closed A, B, C becomes B, C, A, B, C, A, B, so the curve starts at C and
    // runs round through A and B.
    if (!closed) {
      points.push_back(points.back());
    } else {
      const size_t n = points.size();
      points[0] = points[n - 2];
      points[1] = points[n - 1];
      points.push_back(points[2]);
      points.push_back(points[3]);
    }
    polyline->setPolyType(0);
    for (const OdSmartPtr<OdDb2dVertex>& vertex : kept) {
      vertex->setVertexType(1);
      vertex->setStartWidth(0.0);
      vertex->setEndWidth(0.0);
    }
    const std::vector<OdGePoint2d> fit = CatmullRomFitPoints(points, CatmullRomStep(step), tension);
    auto add = [&](const OdGePoint2d& at) {
      OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
      vertex->setPropertiesFrom(polyline.get());
      vertex->setPosition(OdGePoint3d(at.x, at.y, 0.0));
      vertex->setVertexType(2);
      polyline->appendVertex(vertex.get());
      polyline->setPolyType(1);
    };
    if (!closed)
      add(points.front());
    for (size_t i = 0; i < fit.size(); ++i) {
      // A closed curve stops where it comes round to its start again.
      if (i > 0 && fit[i].isEqualTo(fit[0]))
        break;
      add(fit[i]);
    }
    if (!closed)
      add(points.back());
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

// Leaves the fitting to splineFit, with the segment count taken from the drawing's SPLINESEGS; the
// second argument is not used. A lightweight polyline is not converted here, unlike in
// qpx_poly2catrom_2d, and answers QPX_ERROR.
int CVyAPIImpl::qpx_poly2bspline(const qpx_name name, int)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  OdDbObjectId id;
  if (const int resolved = objectOf(name, id); resolved != QPX_OK)
    return resolved;
  try {
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite));
    if (polyline.isNull())
      return QPX_ERROR;
    return polyline->splineFit(3, db->getSPLINESEGS()) == eOk ? QPX_OK : QPX_ERROR;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}
