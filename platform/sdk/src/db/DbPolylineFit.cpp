// The spline fit of old-form 2D polylines and the lightweight polyline's conversion to one.
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "Ge/GeNurbCurve3d.h"
#include "Ge/GePoint3dArray.h"
#include "OdError.h"

namespace
{
std::vector<OdDbObjectId> vertexIds(const OdDbOldPolylineBase* polyline)
{
  std::vector<OdDbObjectId> ids;
  for (OdDbObjectIteratorPtr it = polyline->vertexIterator(); !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}

// Points of a uniform B-spline of that degree over the frame: clamped to the first and last
// frame point when open, periodic when closed (the frame wraps round by degree points).
std::vector<OdGePoint3d> bsplinePoints(const std::vector<OdGePoint3d>& frame, int degree, bool closed,
                                       int perSpan)
{
  OdGePoint3dArray points;
  for (const OdGePoint3d& p : frame)
    points.append(p);
  if (closed)
    for (int i = 0; i < degree; ++i)
      points.append(frame[static_cast<size_t>(i) % frame.size()]);
  const int count = static_cast<int>(points.size());
  OdGeDoubleArray knots;
  for (int i = 0; i < count + degree + 1; ++i) {
    if (closed)
      knots.append(static_cast<double>(i));
    else
      knots.append(i <= degree  ? 0.0
                   : i >= count ? static_cast<double>(count - degree)
                                : static_cast<double>(i - degree));
  }
  const OdGeNurbCurve3d curve(degree, OdGeKnotVector(knots), points);
  const double from = knots[degree], to = knots[count];
  const int spans = count - degree;
  const int samples = spans * perSpan;
  std::vector<OdGePoint3d> result;
  // A closed curve ends where it starts: its last point is left to the closing segment.
  const int last = closed ? samples - 1 : samples;
  for (int i = 0; i <= last; ++i)
    result.push_back(curve.evalPoint(from + (to - from) * i / samples));
  return result;
}
} // namespace

void OdDb2dPolyline::setElevation(double elevation)
{
  OdGePoint3d at = groupPoint(10);
  at.z = elevation;
  setGroupPoint(10, at, "AcDb2dPolyline");
}
void OdDb2dPolyline::setNormal(const OdGeVector3d& normal)
{
  setGroupPoint(210, OdGePoint3d(normal.x, normal.y, normal.z), "AcDb2dPolyline");
}
void OdDb2dPolyline::setThickness(double thickness) { setGroupDouble(39, thickness, "AcDb2dPolyline"); }
void OdDb2dVertex::setBulge(double bulge) { setGroupDouble(42, bulge, "AcDb2dVertex"); }

OdResult OdDb2dPolyline::splineFit(int type, int segments)
{
  if (type != 2 && type != 3)
    return eInvalidInput;
  assertWriteEnabled();
  // A fit of a fitted polyline starts again from its frame.
  std::vector<OdSmartPtr<OdDb2dVertex>> frame;
  for (const OdDbObjectId& id : vertexIds(this)) {
    OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::cast(id.openObject(OdDb::kForRead));
    if (vertex.isNull())
      continue;
    const int kind = vertex->vertexType();
    if (kind == 2 || kind == 3) {
      vertex->upgradeOpen();
      vertex->erase(true);
    } else {
      frame.push_back(vertex);
    }
  }
  if (frame.size() < 2)
    return eInvalidInput;
  std::vector<OdGePoint3d> points;
  for (const OdSmartPtr<OdDb2dVertex>& vertex : frame)
    points.push_back(vertex->position());
  const bool closed = isClosed() && frame.size() > 2;
  // Too few frame points for the degree lower it; two make a straight line.
  const int degree = std::min<int>(type, static_cast<int>(frame.size()) - 1);
  const int perSpan = segments > 0 ? segments : segments < 0 ? -segments : 8;
  const std::vector<OdGePoint3d> fit = bsplinePoints(points, degree, closed, perSpan);
  for (const OdSmartPtr<OdDb2dVertex>& vertex : frame) {
    vertex->upgradeOpen();
    vertex->setVertexType(1);
  }
  for (const OdGePoint3d& at : fit) {
    OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
    vertex->setPropertiesFrom(this);
    vertex->setPosition(at);
    vertex->setVertexType(2);
    appendVertex(vertex.get());
  }
  setPolyType(type);
  return eOk;
}

OdResult OdDbPolyline::convertTo(OdSmartPtr<OdDb2dPolyline>& polyline)
{
  assertWriteEnabled();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(ownerId().openObject(OdDb::kForWrite));
  if (block.isNull())
    return eNoDatabase;
  OdDb2dPolylinePtr made = OdDb2dPolyline::createObject();
  made->setPropertiesFrom(this);
  made->setElevation(elevation());
  made->setNormal(normal());
  made->setThickness(thickness());
  if (m_closed)
    made->makeClosed();
  block->insertOdDbEntity(made.get(), objectId());
  OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
  end->setPropertiesFrom(this);
  block->insertOdDbEntity(end.get(), objectId());
  end->setOwnerId(made->objectId());
  for (const Vertex& v : m_vertices) {
    OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
    vertex->setPropertiesFrom(this);
    vertex->setPosition(OdGePoint3d(v.point.x, v.point.y, m_elevation));
    vertex->setBulge(v.bulge);
    // A constant width stands for the vertices' own where they have none.
    const bool own = v.startWidth != 0.0 || v.endWidth != 0.0;
    vertex->setStartWidth(own ? v.startWidth : m_constantWidth);
    vertex->setEndWidth(own ? v.endWidth : m_constantWidth);
    made->appendVertex(vertex.get());
  }
  const OdResult erased = erase(true);
  if (erased != eOk) {
    made->erase(true);
    return erased;
  }
  polyline = made;
  return eOk;
}
