#include "cvyengines.h"

#include <cmath>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDatabase.h"
#include "DbPolyline.h"
#include "Ge/GeTol.h"
#include "cvydatabase.h"
#include "cvydocument.h"

namespace
{
std::vector<CVyEngineCall>& calls()
{
  static std::vector<CVyEngineCall> list;
  return list;
}
int g_result = 5100;

template <class Array>
auto asVector(const Array& array)
{
  return std::vector<typename Array::value_type>(array.begin(), array.end());
}

// A closed outline in the XY plane of the trace, as a polygon (arcs of bulges and circles are
// cut in short chords, enough to tell inside from outside).
struct Outline
{
  OdDbObjectId id;
  OdArray<OdGePoint2d> vertices;
  OdArray<double> bulges;
  std::vector<OdGePoint2d> polygon;
  double area = 0.0;
};

void addArc(std::vector<OdGePoint2d>& polygon, const OdGePoint2d& from, const OdGePoint2d& to, double bulge)
{
  polygon.push_back(from);
  if (std::fabs(bulge) < 1e-12)
    return;
  const double angle = 4.0 * std::atan(bulge);
  const OdGeVector2d chord = to - from;
  const double length = chord.length();
  if (length < 1e-12)
    return;
  const double radius = length / (2.0 * std::sin(std::fabs(angle) / 2.0));
  const OdGePoint2d middle = from + chord * 0.5;
  OdGeVector2d normal(-chord.y / length, chord.x / length);
  const double sagittaToCentre = radius * std::cos(angle / 2.0);
  const OdGePoint2d centre = middle + normal * (bulge > 0 ? sagittaToCentre : -sagittaToCentre);
  const double start = std::atan2(from.y - centre.y, from.x - centre.x);
  for (int i = 1; i < 16; ++i) {
    const double a = start + angle * i / 16.0;
    polygon.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
  }
}

double signedArea(const std::vector<OdGePoint2d>& polygon)
{
  double sum = 0.0;
  for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
    const OdGePoint2d& a = polygon[i];
    const OdGePoint2d& b = polygon[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2.0;
}

bool inside(const std::vector<OdGePoint2d>& polygon, const OdGePoint2d& p)
{
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const OdGePoint2d& a = polygon[i];
    const OdGePoint2d& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      in = !in;
  }
  return in;
}

bool outlineOf(const OdDbEntity* entity, const OdGeMatrix3d& toPlane, Outline& outline)
{
  if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
    const OdGePoint3d c = toPlane * circle->center();
    const double r = circle->radius();
    if (r <= 0.0)
      return false;
    // Two half circles: a closed polyline of bulge 1.
    outline.vertices = {OdGePoint2d(c.x - r, c.y), OdGePoint2d(c.x + r, c.y)};
    outline.bulges = {1.0, 1.0};
  } else if (const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
    if (!polyline->isClosed() || polyline->numVerts() < 2)
      return false;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      OdGePoint3d p;
      polyline->getPointAt(i, p);
      p = toPlane * p;
      outline.vertices.push_back(OdGePoint2d(p.x, p.y));
      outline.bulges.push_back(polyline->getBulgeAt(i));
    }
  } else {
    return false;
  }
  const unsigned n = outline.vertices.size();
  for (unsigned i = 0; i < n; ++i)
    addArc(outline.polygon, outline.vertices[i], outline.vertices[(i + 1) % n], outline.bulges[i]);
  outline.area = std::fabs(signedArea(outline.polygon));
  outline.id = entity->objectId();
  return outline.polygon.size() >= 3 && outline.area > 0.0;
}
} // namespace

const std::vector<CVyEngineCall>& CVyEngineRecorder::Calls() { return calls(); }
void CVyEngineRecorder::Clear()
{
  calls().clear();
  g_result = 5100;
}
void CVyEngineRecorder::SetResult(int result) { g_result = result; }
int CVyEngineRecorder::Record(CVyEngineCall call)
{
  calls().push_back(std::move(call));
  return g_result;
}

CVyRecordedEngine::CVyRecordedEngine(const OdArray<OdDbObjectId>& ids, const OdArray<OdGePoint3d>& picks)
  : m_ids(asVector(ids)), m_picks(asVector(picks))
{
}
CVyRecordedEngine::CVyRecordedEngine(const OdDbObjectId& id) : m_ids{id} {}
int CVyRecordedEngine::record(const wchar_t* engine, const wchar_t* operation) const
{
  return CVyEngineRecorder::Record({engine, operation, m_ids, m_picks});
}

CVyViewportCreator::CVyViewportCreator(bool interactive) : m_interactive(interactive) {}
OdDbObjectId CVyViewportCreator::CreateViewportByEntity(OdDbDatabase*, const OdDbObjectId& entity)
{
  CVyEngineRecorder::Record({L"Viewport", L"CreateViewportByEntity", {entity}, {}});
  return OdDbObjectId();
}
OdDbObjectId CVyViewportCreator::CreateRectangularViewport(CVyDocument*, int, bool, const OdGePoint3d& first,
                                                           const OdGePoint3d& second)
{
  CVyEngineRecorder::Record({L"Viewport", L"CreateRectangularViewport", {}, {first, second}});
  return OdDbObjectId();
}

void CVyBoundaryData::clear()
{
  vertices.clear();
  bulges.clear();
  sourceIds.clear();
  auxiliaryIds.clear();
  isPolyline.clear();
  edges.clear();
  isTextBox.clear();
  auxiliaryFlag = false;
}

bool CVyBoundaryData::operator==(const CVyBoundaryData& other) const
{
  if (vertices.size() != other.vertices.size() || sourceIds != other.sourceIds || bulges.size() != other.bulges.size())
    return false;
  const double tolerance = OdGeContext::gTol.equalPoint();
  for (auto a = vertices.begin(), b = other.vertices.begin(); a != vertices.end(); ++a, ++b) {
    if (a->size() != b->size())
      return false;
    for (unsigned i = 0; i < a->size(); ++i)
      if ((*a)[i].distanceTo((*b)[i]) > tolerance)
        return false;
  }
  for (auto a = bulges.begin(), b = other.bulges.begin(); a != bulges.end(); ++a, ++b) {
    if (a->size() != b->size())
      return false;
    for (unsigned i = 0; i < a->size(); ++i)
      if (std::fabs((*a)[i] - (*b)[i]) > tolerance)
        return false;
  }
  return true;
}

bool CVyHatchEngine::CalculateBoundaryData(CVyDocument* document, const OdGePoint3d& point,
                                           const OdArray<OdDbObjectId>& boundarySet, const OdGeMatrix3d& planeMatrix,
                                           bool detectIslands, double, CVyBoundaryData& data,
                                           const std::function<bool()>& abort, int, bool)
{
  data.clear();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db)
    return false;
  OdGeMatrix3d toPlane = planeMatrix;
  if (!toPlane.isSingular())
    toPlane.invert();
  std::vector<OdDbObjectId> candidates(boundarySet.begin(), boundarySet.end());
  if (candidates.empty()) {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->GetActiveBlockId().openObject());
    for (OdDbObjectIteratorPtr it = space.isNull() ? OdDbObjectIteratorPtr() : space->newIterator();
         !it.isNull() && !it->done(); it->step())
      candidates.push_back(it->objectId());
  }
  std::vector<Outline> outlines;
  for (const OdDbObjectId& id : candidates) {
    if (abort && abort())
      return false;
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    Outline outline;
    if (!entity.isNull() && outlineOf(entity.get(), toPlane, outline))
      outlines.push_back(std::move(outline));
  }
  const OdGePoint3d seed3 = toPlane * point;
  const OdGePoint2d seed(seed3.x, seed3.y);
  const Outline* outer = nullptr;
  for (const Outline& outline : outlines)
    if (inside(outline.polygon, seed) && (!outer || outline.area < outer->area))
      outer = &outline;
  if (!outer)
    return false;
  auto add = [&data](const Outline& outline) {
    data.vertices.push_back(outline.vertices);
    data.bulges.push_back(outline.bulges);
    data.sourceIds.push_back(OdArray<OdDbObjectId>{outline.id});
    data.auxiliaryIds.emplace_back();
    data.isPolyline.push_back(true);
    data.edges.emplace_back();
    data.isTextBox.push_back(false);
  };
  add(*outer);
  // Islands: closed outlines inside the outer one that do not hold the seed.
  if (detectIslands)
    for (const Outline& outline : outlines)
      if (&outline != outer && outline.area < outer->area && inside(outer->polygon, outline.polygon.front()) &&
          !inside(outline.polygon, seed))
        add(outline);
  return true;
}

void CVyHatchEngine::createEdgesArraysForBlkRef(const OdDbEntity* entity, OdArray<OdArray<OdGePoint2d>>& outlines)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get();
  if (!reference)
    return;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
  if (block.isNull())
    return;
  const OdGeMatrix3d xform = reference->blockTransform();
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr part = OdDbEntity::cast(it->objectId().openObject());
    Outline outline;
    if (part.isNull() || !outlineOf(part.get(), OdGeMatrix3d::kIdentity, outline))
      continue;
    OdArray<OdGePoint2d> points;
    for (const OdGePoint2d& p : outline.polygon) {
      const OdGePoint3d world = xform * OdGePoint3d(p.x, p.y, 0.0);
      points.push_back(OdGePoint2d(world.x, world.y));
    }
    outlines.push_back(points);
  }
}
