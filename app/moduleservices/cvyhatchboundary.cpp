// The automation helper's boundary detection: the command base's engine traces the boundary
// around an internal point; each loop it reports becomes a closed polyline and a derived loop.
#include <QCoreApplication>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeNurbCurve2d.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"
#include "cvysystemservices.h"
#include "moduleservices/cvyvlapihelperimpl.h"

namespace
{
void sayHatch(const char* text)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(QCoreApplication::translate("CVyCommandHatch", text)));
}

// Falls back to zero without a document, a database or the program's own host services.
double gapTolerance(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  OdDbDatabase* db = database;
  auto* program = db ? dynamic_cast<CVyHostAppServices*>(db->appServices()) : nullptr;
  return program ? program->getHPGAPTOL() : 0.0;
}
} // namespace

// Returns true when the point gave a new boundary. Nothing found and a boundary found before both
// give false, with a message and with boundaries and loops untouched.
bool CVyVLAPIHelperImpl::calculateBoundaries(CVyDocument* document, const OdGePoint3d& point,
                                             const OdArray<OdDbObjectId>& boundarySet,
                                             const OdGeMatrix3d& planeToWorld, bool detectIslands,
                                             std::map<int, CVyBoundaryData>& boundaries,
                                             std::vector<VLAPI_HatchLoop>& loops)
{
  sayHatch("Analyzing boundaries...\n");
  CVyBoundaryData data;
  if (!CVyHatchEngine::CalculateBoundaryData(document, point, boundarySet, planeToWorld, detectIslands,
                                             gapTolerance(document), data, std::function<bool()>(), 0,
                                             true)) {
    sayHatch("No valid boundary was found\n");
    return false;
  }
  // Two points picked in the same area can give equal data; taking both would append the same
  // loops twice.
  for (const auto& known : boundaries)
    if (known.second == data) {
      if (CVySystemServices* hub = GetVySystemServices())
        hub->WriteLine(CVyString(
          QCoreApplication::translate("CVyCommandHatch", "Boundary duplicates an existing boundary") +
          QLatin1Char('\n')));
      return false;
    }
  // The seed point lies in the arbitrary-axis plane of the working plane's normal.
  const OdGeVector3d normal = planeToWorld.getCsZAxis();
  // That plane passes through the world origin, so the normal alone matters and not the working
  // plane's origin. With the normal along Z the matrix is the identity and (5, 3, 0) gives the
  // seed (5, 3).
  const OdGePoint3d inPlane = OdGeMatrix3d::planeToWorld(normal).invert() * point;
  createPolylines(document, OdGePoint2d(inPlane.x, inPlane.y), data, boundaries, loops);
  return true;
}

// Walks parallel lists, one entry a loop, with the vertices setting the pace. Sources and bulges
// must reach as far as the vertices, otherwise it throws; the polyline, edge and text box lists
// may be shorter and then count as unset.
void CVyVLAPIHelperImpl::createPolylines(CVyDocument* document, const OdGePoint2d& seed,
                                         const CVyBoundaryData& data,
                                         std::map<int, CVyBoundaryData>& boundaries,
                                         std::vector<VLAPI_HatchLoop>& loops)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  OdDbDatabase* db = database;
  OdGeMatrix3d planeToWorld;
  if (auto* input = document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr) {
    planeToWorld = input->WorldToWorkingPlaneMatrix();
    // A singular matrix has no inverse, so the vertices are then taken as world coordinates.
    if (!planeToWorld.isSingular())
      planeToWorld.invert();
    else
      planeToWorld = OdGeMatrix3d::kIdentity;
  }
  int key = 0;
  auto vertices = data.vertices.begin();
  auto bulges = data.bulges.begin();
  auto sources = data.sourceIds.begin();
  auto polyline = data.isPolyline.begin();
  auto edges = data.edges.begin();
  auto textBox = data.isTextBox.begin();
  for (; vertices != data.vertices.end(); ++vertices) {
    if (sources == data.sourceIds.end() || sources->empty() || bulges == data.bulges.end())
      throw OdError_InvalidIndex();
    VLAPI_HatchLoop loop;
    OdDbPolylinePtr outline = OdDbPolyline::createObject();
    loop.seedPoint = seed;
    const bool isText = textBox != data.isTextBox.end() && *textBox;
    // 4 marks a derived loop and 12 adds 8 for a text box. A polyline adds 2 further down, giving
    // 6 or 14; AppendLoop tests these bits.
    loop.loopType = isText ? 12 : 4;
    if (OdDbEntityPtr first = OdDbEntity::cast((*sources)[0].openObject()))
      outline->setPropertiesFrom(first.get(), true);
    // Has to follow setPropertiesFrom, which would put the source's layer back.
    if (db)
      outline->setLayer(db->getCLAYER());
    for (unsigned i = 0; i < vertices->size(); ++i) {
      if (i >= bulges->size())
        throw OdError_InvalidIndex();
      outline->addVertexAt(i, (*vertices)[i], (*bulges)[i], -1.0, -1.0);
    }
    outline->setClosed(true);
    outline->transformBy(planeToWorld);
    loop.entity = outline;
    const bool isPolyline = polyline != data.isPolyline.end() && *polyline;
    if (isPolyline)
      loop.loopType += 2;
    else if (edges != data.edges.end())
      loop.edges = *edges;
    loop.objectIds = *sources;
    // Takes the next free key: with 0 and 1 in use the loop gets 2. The complete detection result
    // is stored under the key of each loop, so a later point can be compared with it.
    while (boundaries.count(key))
      ++key;
    boundaries[key] = data;
    loop.boundaryKey = key;
    loops.push_back(loop);

    ++bulges;
    ++sources;
    // The optional lists stop at their end instead of stepping past it.
    if (polyline != data.isPolyline.end())
      ++polyline;
    if (edges != data.edges.end())
      ++edges;
    if (textBox != data.isTextBox.end())
      ++textBox;
  }
}

// Unites the boxes of the curves. Null curves and kinds not listed are passed over, so the result
// can stay empty.
OdGeExtents2d CVyVLAPIHelperImpl::calculateExtents(const OdArray<OdGeCurve2d*>& curves)
{
  OdGeExtents2d result; // empty: (1e20, 1e20) to (-1e20, -1e20)
  for (const OdGeCurve2d* curve : curves) {
    if (!curve)
      continue;
    OdGeExtents2d box;
    switch (curve->type()) {
    case OdGe::kCircArc2d:
    case OdGe::kEllipArc2d:
      curve->getGeomExtents(box);
      break;
    case OdGe::kLineSeg2d: {
      const auto* line = static_cast<const OdGeLineSeg2d*>(curve);
      box.addPoint(line->startPoint());
      box.addPoint(line->endPoint());
      break;
    }
    case OdGe::kNurbCurve2d: {
      const auto* nurbs = static_cast<const OdGeNurbCurve2d*>(curve);
      // The control points enclose a curve with positive weights, so this box may be larger than
      // the curve but doesn't cut it.
      for (int i = 0; i < nurbs->numControlPoints(); ++i)
        box.addPoint(nurbs->controlPointAt(i));
      break;
    }
    default:
      continue;
    }
    // A box still empty has its corners at 1e20 and -1e20; adding them would stretch the result
    // over everything.
    if (!box.isValidExtents() || box.minPoint().x > box.maxPoint().x || box.minPoint().y > box.maxPoint().y)
      continue;
    result.addPoint(box.minPoint());
    result.addPoint(box.maxPoint());
  }
  return result;
}

OdGeExtents2d CVyVLAPIHelperImpl::calculateExtents(const OdArray<OdGePoint2d>& points,
                                                   const OdArray<double>& bulges)
{
  // A polyline outside the database measures the arcs too: (0, 0) and (2, 0) with bulges of 1 make
  // a full circle, whose box runs from (0, -1) to (2, 1). Missing bulges count as straight
  // segments.
  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  for (unsigned i = 0; i < points.size(); ++i)
    outline->addVertexAt(i, points[i], i < bulges.size() ? bulges[i] : 0.0, -1.0, -1.0);
  outline->setClosed(true);
  OdGeExtents3d box;
  if (outline->getGeomExtents(box) != eOk)
    return OdGeExtents2d();
  return OdGeExtents2d(OdGePoint2d(box.minPoint().x, box.minPoint().y),
                       OdGePoint2d(box.maxPoint().x, box.maxPoint().y));
}
