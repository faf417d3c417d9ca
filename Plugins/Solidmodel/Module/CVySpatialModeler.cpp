// The modeller's operations: the bodies of the drawing's solids, regions and surfaces read
// through the SDK's modeller bridge and asked about their faces, edges and vertices.
#include "CVySpatialModeler.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QString>

#include "AcisModeler.h"
#include "DbCurve.h"
#include "ModelerExtension.h"
#include "OdError.h"
#include "RxSystemServices.h"
#include "cvylogging.h"
#include "vygeometryhelpers.h"
#include "Ge/GeCurve3d.h"

namespace
{
// Plain copies of the three coordinates between SDK and modeller types; no transform or unit
// change takes place.
OdGePoint3d spa2gePoint(const position& p) { return OdGePoint3d(p.x, p.y, p.z); }
OdGeVector3d spa2geVector(const SPAvector& v) { return OdGeVector3d(v.x, v.y, v.z); }
position ge2spaPoint(const OdGePoint3d& p) { return position(p.x, p.y, p.z); }

// The entity's body: asked of the bridge, then by the entity's kind.
BODY* bodyOf(const OdDbEntityPtr& entity)
{
  if (entity.isNull())
    return nullptr;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  BODY* body = nullptr;
  // An OdError from the general lookup counts as no answer, so the lookups by kind below still get
  // their turn.
  try {
    body = bridge->getEntityBody(entity);
  } catch (const OdError&) {
    body = nullptr;
  }
  if (body)
    return body;
  // The raw pointer stays valid because entity holds the object. These calls stand outside the
  // try, so an OdError from them reaches the caller.
  if (OdDb3dSolid* solid = OdDb3dSolid::cast(entity.get()).get())
    return bridge->getSolidBody(OdDb3dSolidPtr(solid));
  if (OdDbSurface* surface = OdDbSurface::cast(entity.get()).get())
    return bridge->getSurfaceBody(OdDbSurfacePtr(surface));
  if (OdDbRegion* region = OdDbRegion::cast(entity.get()).get())
    return bridge->getRegionBody(OdDbRegionPtr(region));
  return nullptr;
}

// The default box is the answer for nothing measured; getBBoxCurve tells it from a real one with
// isValidExtents().
OdGeExtents3d failureExtents() { return OdGeExtents3d(); }

OdGeExtents3d boxOf(ENTITY* e)
{
  // The box call works on a list, so the single entity is wrapped in one. The list does not own
  // the entity, and it survives the list.
  ENTITY_LIST list;
  list.add(e);
  SPAbox box;
  api_get_entity_box(list, box);
  if (box.empty())
    return failureExtents();
  return OdGeExtents3d(spa2gePoint(box.low), spa2gePoint(box.high));
}

// The indexed entity (1-based) of the body's list, or null.
template <class T>
T* nth(const ENTITY_LIST& list, const OdDbSubentId& id)
{
  // Subentity ids count from 1 and the list from 0. With six faces, index 1 gives list[0], index 6
  // gives list[5], and 0 or 7 gives null. The cast is unchecked, so the list must hold entities of
  // type T.
  const OdGsMarker i = id.index();
  return i >= 1 && i <= list.count() ? static_cast<T*>(list[int(i - 1)]) : nullptr;
}

// message decides whether a failure is logged; in both cases it ends as an OdError with
// eGeneralModelingFailure, so callers receive a list just from a successful call.
ENTITY_LIST facesOf(BODY* body, bool message)
{
  ENTITY_LIST faces;
  const outcome o = api_get_faces(body, faces);
  if (message)
    DD_SpatialAPIRun::run_api(o);
  else
    DD_SpatialAPIRun::run_api_no_message(o);
  return faces;
}

// The order of the tests matters: the general analytic test comes last, so that a face of a named
// kind is reported by that kind.
CVySpatialModeler::FaceType kindOf(const FACE* face)
{
  if (!face)
    return CVyImbraModelerExtension::kNoFace;
  if (is_planar_face(face))
    return CVyImbraModelerExtension::kPlanar;
  if (is_cylindrical_face(face))
    return CVyImbraModelerExtension::kCylindrical;
  if (is_conical_face(face))
    return CVyImbraModelerExtension::kConical;
  if (is_spherical_face(face))
    return CVyImbraModelerExtension::kSpherical;
  if (is_toroidal_face(face))
    return CVyImbraModelerExtension::kToroidal;
  if (is_spline_face(face))
    return CVyImbraModelerExtension::kSpline;
  if (is_analytic_face(face))
    return CVyImbraModelerExtension::kAnalytic;
  return CVyImbraModelerExtension::kNoFace;
}

} // namespace

namespace DD_SpatialAPIRun
{
// Does nothing for a successful outcome, so run_api can call it without asking first.
void log_api_error(const outcome& result)
{
  if (result.ok())
    return;
  const QString message = QString::fromStdString(result.error_text());
  // The trace of the modeller's messages is the kernel's log.
  vyLog(message);
  const OdString text(message.toStdWString().c_str());
  // The system services may be absent; the message then goes to the kernel's log alone.
  if (OdRxSystemServices* services = odrxSystemServices())
    services->warning("SPAAUX", services->formatMsg(852, text.c_str()));
}

void run_api(const outcome& result)
{
  // Logged before the throw, because the exception carries just a general code and the modeller's
  // text would be lost.
  log_api_error(result);
  if (!result.ok())
    throw OdError(eGeneralModelingFailure);
}

// For lookups whose failure should reach the caller without a warning on the way.
void run_api_no_message(const outcome& result)
{
  if (!result.ok())
    throw OdError(eGeneralModelingFailure);
}
} // namespace DD_SpatialAPIRun

// A null entity needs no test of its own, as bodyOf answers null for it and the default box stays.
void CVySpatialModeler::getBBox(OdSmartPtr<OdDbEntity> entity, OdGeExtents3d& extents)
{
  extents = failureExtents();
  if (BODY* body = bodyOf(entity))
    extents = boxOf(body);
}

void CVySpatialModeler::getBBoxFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, OdGeExtents3d& extents)
{
  extents = failureExtents();
  BODY* body = bodyOf(entity);
  // The type is checked as well as the index: edge and vertex ids also count from 1, and edge 3
  // would otherwise be measured as face 3.
  if (!body || id.type() != OdDbFullSubentPath::kFaceSubentType)
    return;
  // The list is a temporary, but the face belongs to the body and remains valid after it.
  if (FACE* face = nth<FACE>(facesOf(body, false), id))
    extents = boxOf(face);
}

void CVySpatialModeler::getBBoxEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id, OdGeExtents3d& extents)
{
  extents = failureExtents();
  BODY* body = bodyOf(entity);
  if (!body || id.type() != OdDbFullSubentPath::kEdgeSubentType)
    return;
  ENTITY_LIST edges;
  // A failed edge listing throws without a log entry, as facesOf(body, false) does for faces.
  DD_SpatialAPIRun::run_api_no_message(api_get_edges(body, edges));
  if (EDGE* edge = nth<EDGE>(edges, id))
    extents = boxOf(edge);
}

// Answers eNotApplicable for a null entity, eInvalidInput without a body, and eOk otherwise, even
// when some edges gave no curve.
OdResult CVySpatialModeler::getEdgesFromEntity(OdSmartPtr<OdDbEntity> entity,
                                               std::vector<OdSmartPtr<OdDbCurve>>& edges)
{
  edges.clear();
  if (entity.isNull())
    return eNotApplicable;
  BODY* body = bodyOf(entity);
  if (!body)
    return eInvalidInput;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  OdGeMatrix3d xfm;
  // The edges are converted in the body's own space; moved says whether xfm must be applied to
  // bring the curves to their place in the drawing.
  const bool moved = bridge->getBodyTransform(body, xfm);
  ENTITY_LIST list;
  api_get_edges(body, list);
  for (int i = 0; i < list.count(); ++i) {
    OdGeCurve3d* curve = nullptr;
    // Zero means success here. A skipped edge leaves no gap in the result, so positions in edges
    // need not match edge indices.
    if (bridge->convertEdgeToCurve(static_cast<EDGE*>(list[i]), curve) != 0 || !curve)
      continue;
    if (moved)
      curve->transformBy(xfm);
    OdDbCurve* made = nullptr;
    if (OdDbCurve::createFromOdGeCurve(*curve, made) == eOk && made)
      edges.push_back(OdDbCurvePtr(made, kOdRxObjAttach)); // it comes with its reference
    // The drawing curve has been made by now; the geometry curve was just its source and is
    // released on this path, whether or not that step succeeded.
    delete curve;
  }
  return eOk;
}

// The surface tests all go through getFaceType, so a null entity, an id that is no face and an
// index out of range answer false. A failed face listing is logged and throws.
#define VY_FACE_KIND_TEST(name, Solid, kind)                                               \
  bool CVySpatialModeler::name(OdSmartPtr<Solid> entity, OdDbSubentId& id)                 \
  {                                                                                        \
    return getFaceType(OdDbEntityPtr(entity.get()), id) == CVyImbraModelerExtension::kind; \
  }
VY_FACE_KIND_TEST(isPlanar, OdDb3dSolid, kPlanar)
VY_FACE_KIND_TEST(isCylindersurface, OdDb3dSolid, kCylindrical)
VY_FACE_KIND_TEST(isConesurface, OdDb3dSolid, kConical)
VY_FACE_KIND_TEST(isSplinesurface, OdDb3dSolid, kSpline)
VY_FACE_KIND_TEST(isTorussurface, OdDb3dSolid, kToroidal)
VY_FACE_KIND_TEST(isSpheresurface, OdDb3dSolid, kSpherical)
VY_FACE_KIND_TEST(isPlanar, OdDbSurface, kPlanar)
VY_FACE_KIND_TEST(isCylindersurface, OdDbSurface, kCylindrical)
VY_FACE_KIND_TEST(isConesurface, OdDbSurface, kConical)
VY_FACE_KIND_TEST(isSplinesurface, OdDbSurface, kSpline)
VY_FACE_KIND_TEST(isTorussurface, OdDbSurface, kToroidal)
VY_FACE_KIND_TEST(isSpheresurface, OdDbSurface, kSpherical)
VY_FACE_KIND_TEST(isAnalyticsurface, OdDb3dSolid, kAnalytic)
VY_FACE_KIND_TEST(isAnalyticsurface, OdDbSurface, kAnalytic)
#undef VY_FACE_KIND_TEST

CVySpatialModeler::FaceType CVySpatialModeler::getFaceType(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id)
{
  // Without the type test an edge id would pick the face with the same number.
  if (entity.isNull() || id.type() != OdDbFullSubentPath::kFaceSubentType)
    return CVyImbraModelerExtension::kNoFace;
  BODY* body = bodyOf(entity);
  if (!body)
    return CVyImbraModelerExtension::kNoFace;
  return kindOf(nth<FACE>(facesOf(body, true), id));
}

// The entity is left unnamed because the face alone decides; a null face gives kNoFace.
CVySpatialModeler::FaceType CVySpatialModeler::getFaceType(OdSmartPtr<OdDbEntity>, FACE* face)
{
  return kindOf(face);
}

bool CVySpatialModeler::getNormalNPointOfFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                                  FaceType& type, OdGePoint3d& point, OdGeVector3d& normal)
{
  type = CVyImbraModelerExtension::kNoFace;
  if (entity.isNull() || id.type() != OdDbFullSubentPath::kFaceSubentType)
    return false;
  BODY* body = bodyOf(entity);
  if (!body)
    return false;
  FACE* face = nth<FACE>(facesOf(body, true), id);
  if (!face)
    return false;
  // Set before the planar test, so the caller learns the kind of a curved face even though the
  // answer is false.
  type = kindOf(face);
  if (type != CVyImbraModelerExtension::kPlanar)
    return false;
  normal = spa2geVector(face->normal());
  // The face may run against its surface, and then the normal is turned: (0, 0, 1) becomes (0, 0,
  // -1).
  if (face->sense() == REVERSED)
    normal = -normal;
  point = spa2gePoint(face->root());
  return true;
}

namespace
{
bool containment(FACE* face, const OdGePoint3d& point, OdGe::PointContainment& answer)
{
  // Starts as unknown, and unknown counts as outside below, so a call that decides nothing does
  // not report a hit.
  point_face_containment where = point_unknown_face;
  api_point_in_face(ge2spaPoint(point), face, where);
  answer = where == point_inside_face     ? OdGe::kInside
           : where == point_boundary_face ? OdGe::kOnBoundary
                                          : OdGe::kOutside;
  // A point on the boundary counts as contained; answer tells it from one inside.
  return answer != OdGe::kOutside;
}
} // namespace

bool CVySpatialModeler::pointContainment(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                         const OdGePoint3d& point, OdGe::PointContainment& answer)
{
  // Returning here or below without a face leaves answer unwritten.
  if (entity.isNull() || id.type() != OdDbFullSubentPath::kFaceSubentType)
    return false;
  BODY* body = bodyOf(entity);
  if (!body)
    return false;
  FACE* face = nth<FACE>(facesOf(body, true), id);
  return face && containment(face, point, answer);
}

bool CVySpatialModeler::pointContainment(OdSmartPtr<OdDbEntity> entity, FACE* face, const OdGePoint3d& point,
                                         OdGe::PointContainment& answer)
{
  // The order of the tests keeps a null face from reaching the modeller.
  return !entity.isNull() && face && containment(face, point, answer);
}

bool CVySpatialModeler::isSphereOrTorus(const OdSmartPtr<OdDbEntity>& entity, const OdDbSubentId& id)
{
  BODY* body = bodyOf(entity);
  if (!body)
    return false;
  // Just the index of id is read, so the caller must pass a face id.
  FACE* face = nth<FACE>(facesOf(body, false), id);
  return face && (is_spherical_face(face) || is_toroidal_face(face));
}

// A result of 0.0 can mean no body or a failed evaluation; getCentroid runs the same evaluation
// and reports success separately.
double CVySpatialModeler::getVolume(const OdSmartPtr<OdDb3dSolid>& solid)
{
  BODY* body = bodyOf(OdDbEntityPtr(solid.get()));
  double volume = 0.0;
  position centroid;
  // A failed evaluation answers nothing rather than what was left half-made.
  if (!body || !api_body_mass_props(body, volume, centroid).ok())
    return 0.0;
  return volume;
}

OdGePoint3d CVySpatialModeler::getCentroid(const OdSmartPtr<OdDb3dSolid>& solid, bool& found)
{
  // Cleared first, so each early return already carries the right flag.
  found = false;
  BODY* body = bodyOf(OdDbEntityPtr(solid.get()));
  double volume = 0.0;
  position centroid;
  if (!body || !api_body_mass_props(body, volume, centroid).ok())
    return OdGePoint3d::kOrigin;
  found = true;
  return spa2gePoint(centroid);
}

void CVySpatialModeler::getSpaBody(const OdSmartPtr<OdDb3dSolid>& solid, BODY*& body)
{
  body = bodyOf(OdDbEntityPtr(solid.get()));
}

bool CVySpatialModeler::GetNeighborFacesToEdge(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                               OdArray<OdDbFullSubentPath>& faces)
{
  faces.clear();
  BODY* body = bodyOf(entity);
  if (!body || id.type() != OdDbFullSubentPath::kEdgeSubentType)
    return false;
  ENTITY_LIST edges;
  api_get_edges(body, edges);
  EDGE* edge = nth<EDGE>(edges, id);
  if (!edge)
    return false;
  ENTITY_LIST touching;
  // An edge used by no face has no coedge; the answer is then true with an empty list.
  if (COEDGE* first = edge->coedge()) {
    COEDGE* c = first;
    do {
      if (c->loop())
        touching.add(c->loop()->face());
      // The partners form a ring with one coedge for each use of the edge by a face. A boundary
      // edge has a null partner and ends the walk at once; a shared edge ends it on return to
      // first.
      c = c->partner();
    } while (c && c != first);
  }
  // The second pass over the body's faces supplies the 1-based indices and keeps a face from
  // appearing twice. If faces all[0] and all[4] touch the edge, the paths carry 1 and 5.
  ENTITY_LIST all;
  api_get_faces(body, all);
  OdDbObjectIdArray path;
  path.push_back(entity->objectId());
  for (int i = 0; i < all.count(); ++i)
    if (touching.lookup(all[i]) >= 0)
      faces.push_back(OdDbFullSubentPath(path, OdDbFullSubentPath::kFaceSubentType, i + 1));
  return true;
}

// start and end are written just when the edge is found.
bool CVySpatialModeler::GetEndpointsOfEdge(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                           OdGePoint3d& start, OdGePoint3d& end)
{
  BODY* body = bodyOf(entity);
  if (!body || id.type() != OdDbFullSubentPath::kEdgeSubentType)
    return false;
  ENTITY_LIST edges;
  api_get_edges(body, edges);
  EDGE* edge = nth<EDGE>(edges, id);
  if (!edge)
    return false;
  // The kernel's callers take the edge's end first.
  start = spa2gePoint(edge->end_pos());
  end = spa2gePoint(edge->start_pos());
  return true;
}

// The parameter hides the modeller's type of the same name inside this body, so the conversion
// goes through spa2gePoint.
bool CVySpatialModeler::GetVertexposition(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                          OdGePoint3d& position)
{
  BODY* body = bodyOf(entity);
  if (!body || id.type() != OdDbFullSubentPath::kVertexSubentType)
    return false;
  ENTITY_LIST vertices;
  api_get_vertices(body, vertices);
  VERTEX* vertex = nth<VERTEX>(vertices, id);
  if (!vertex)
    return false;
  position = spa2gePoint(vertex->geometry());
  return true;
}

void CVySpatialModeler::getVertices(OdSmartPtr<OdDbEntity> entity, std::vector<OdGePoint3d>& points)
{
  // Cleared before the body lookup, so an entity without a body gives an empty list rather than
  // old points.
  points.clear();
  BODY* body = bodyOf(entity);
  if (!body)
    return;
  ENTITY_LIST vertices;
  api_get_vertices(body, vertices);
  for (int i = 0; i < vertices.count(); ++i)
    points.push_back(spa2gePoint(static_cast<VERTEX*>(vertices[i])->geometry()));
}

int CVySpatialModeler::numLumbs(const OdSmartPtr<OdDb3dSolid>& solid)
{
  BODY* body = bodyOf(OdDbEntityPtr(solid.get()));
  ENTITY_LIST lumps;
  // Without a body the list stays empty and the count is 0; numShells works the same way.
  if (body)
    api_get_lumps(body, lumps);
  return lumps.count();
}

int CVySpatialModeler::numShells(const OdSmartPtr<OdDb3dSolid>& solid)
{
  BODY* body = bodyOf(OdDbEntityPtr(solid.get()));
  ENTITY_LIST shells;
  if (body)
    api_get_shells(body, shells);
  return shells.count();
}

namespace
{
// A drawing curve of the edge, moved by the body's transform when it has one; null when the edge
// gives no curve.
OdDbCurvePtr curveOfEdge(CVyModelerExtension* bridge, EDGE* edge, bool moved, const OdGeMatrix3d& xfm,
                         const OdGeVector3d* normal)
{
  OdGeCurve3d* curve = nullptr;
  if (!edge || bridge->convertEdgeToCurve(edge, curve) != 0 || !curve)
    return OdDbCurvePtr();
  // Takes ownership at once, so the geometry curve is freed on both the failing and the successful
  // return.
  std::unique_ptr<OdGeCurve3d> owned(curve);
  if (moved)
    curve->transformBy(xfm);
  OdDbCurve* made = nullptr;
  // normal may be null and is passed on as it is; getEdgesFromFace hands its own optional argument
  // through here.
  const OdResult res = OdDbCurve::createFromOdGeCurve(*curve, made, normal);
  // Attaching takes over the reference the new curve comes with; adding another would keep it
  // alive for ever.
  return res == eOk && made ? OdDbCurvePtr(made, kOdRxObjAttach) : OdDbCurvePtr();
}

// index counts from 1, matching nth(), so a returned path can be used as an id again. The path
// holds the entity alone.
OdDbFullSubentPath pathOf(const OdDbEntityPtr& entity, OdDbFullSubentPath::SubentType type, int index)
{
  OdDbObjectIdArray ids;
  ids.push_back(entity->objectId());
  return OdDbFullSubentPath(ids, type, index);
}

// The faces of the edges' loops as face paths, in the body's face order, each once.
void facePathsOf(const OdDbEntityPtr& entity, BODY* body, const ENTITY_LIST& touching,
                 OdArray<OdDbFullSubentPath>& faces)
{
  ENTITY_LIST all;
  api_get_faces(body, all);
  for (int i = 0; i < all.count(); ++i)
    if (touching.lookup(all[i]) >= 0)
      faces.push_back(pathOf(entity, OdDbFullSubentPath::kFaceSubentType, i + 1));
}

VERTEX* vertexOf(BODY* body, const OdDbSubentId& id)
{
  // Accepts a null body, so callers can pass the result of bodyOf without testing it.
  if (!body || id.type() != OdDbFullSubentPath::kVertexSubentType)
    return nullptr;
  ENTITY_LIST vertices;
  api_get_vertices(body, vertices);
  return nth<VERTEX>(vertices, id);
}

// The surface of the face at the point nearest to p: its position and first derivatives. A
// plane is parametrised along two axes square to its normal; a cylinder by the angle about its
// axis from the face's own reference, and the height along the axis; a cone likewise, the second
// along its side.
void surfaceNear(const FACE* face, const OdGePoint3d& p, OdGePoint3d& at, OdGeVector3d& du, OdGeVector3d& dv)
{
  const OdGePoint3d root = spa2gePoint(face->root());
  const OdGeVector3d n = spa2geVector(face->normal());
  // u and v span the plane square to n. For cylinders and cones n is the axis, and u serves as a
  // stand-by direction for points on it.
  const OdGeVector3d u = n.perpVector().normal();
  const OdGeVector3d v = n.crossProduct(u);
  const OdGeVector3d d = p - root;
  if (face->is_cylindrical()) {
    const double r = face->cylinder_radius();
    // Removes the part along the axis. With the root at the origin, axis z, radius 2 and p = (5,
    // 0, 3), the height is 3, radial becomes (1, 0, 0), the nearest point is (2, 0, 3) and du is
    // (0, 2, 0).
    OdGeVector3d radial = d - n * d.dotProduct(n);
    if (radial.isZeroLength())
      radial = u; // on the axis every point of the side is as near
    radial.normalize();
    at = root + n * d.dotProduct(n) + radial * r;
    du = n.crossProduct(radial) * r;
    dv = n;
    return;
  }
  if (face->is_conical()) {
    // The nearest point of the side line in p's half plane through the axis.
    const double s = face->cone_slope(), along = d.dotProduct(n);
    OdGeVector3d radial = d - n * along;
    const double off = radial.length();
    radial = radial.isZeroLength() ? u : radial / off;
    // Perpendicular foot on the side line, whose radius at height t is R + s * t. With R = 1, s =
    // 1, along = 0 and off = 3, t is (0 + 1 * 2) / 2 = 1 and the radius there is 2.
    const double t = (along + s * (off - face->cylinder_radius())) / (1 + s * s);
    // Beyond the apex the formula turns negative; the clamp keeps the point from jumping to the
    // other side of the axis.
    const double r = std::max(0.0, face->cylinder_radius() + s * t);
    at = root + n * t + radial * r;
    du = n.crossProduct(radial) * r;
    dv = n + radial * s;
    return;
  }
  // Drops the part of d along the normal. For the plane z = 0 with its root at the origin, p = (1,
  // 2, 7) gives (1, 2, 0), whichever axes u and v turned out to be.
  at = root + u * d.dotProduct(u) + v * d.dotProduct(v);
  du = u;
  dv = v;
}
} // namespace

void CVySpatialModeler::getBBoxCurve(OdSmartPtr<OdDbCurve> curve, OdGeExtents3d& extents)
{
  extents = failureExtents();
  if (curve.isNull())
    return;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  // Runs before the first conversion of this call.
  bridge->prepareConversion();
  OdArray<OdRxObjectPtr> curves;
  curves.push_back(OdRxObjectPtr(curve.get()));
  // Declared outside the try so that the handler can delete edges made before the exception.
  ENTITY_LIST edges;
  OdRxObjectPtr unused;
  try {
    bridge->convertCurvesToEdges(curves, edges, unused);
    // When the edge conversion yields nothing, the curve is tried once more as a single entity.
    if (edges.count() == 0) {
      ENTITY* made = nullptr;
      bridge->convertCurveToEntity(OdRxObjectPtr(curve.get()), made, 0);
      if (made)
        edges.add(made);
    }
  } catch (const OdError&) {
    // A curve the bridge cannot read (a circle without radius) has no box.
    api_del_entity_list(edges);
    return;
  }
  for (int i = 0; i < edges.count(); ++i) {
    const OdGeExtents3d box = boxOf(edges[i]);
    // The first box, or the first valid one after invalid ones, is taken over whole; later valid
    // boxes widen it. An empty box is not merged in.
    if (i == 0 || !extents.isValidExtents())
      extents = box;
    else if (box.isValidExtents())
      extents.addExt(box);
  }
  // The edges were made only to be measured.
  api_del_entity_list(edges);
}

OdResult CVySpatialModeler::getEdgesFromFace(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                             std::vector<OdSmartPtr<OdDbCurve>>& edges, OdGeVector3d* normal)
{
  edges.clear();
  if (entity.isNull())
    return eNotApplicable;
  // The entity is usable but the id is not, hence eInvalidInput rather than eNotApplicable.
  if (id.type() != OdDbFullSubentPath::kFaceSubentType)
    return eInvalidInput;
  BODY* body = bodyOf(entity);
  if (!body)
    return eInvalidInput;
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  FACE* face = nth<FACE>(faces, id);
  if (!face)
    return eInvalidInput;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  OdGeMatrix3d xfm;
  const bool moved = bridge->getBodyTransform(body, xfm);
  // Visits the loops one after another, so the curves of the outer boundary and of holes land in
  // one list with no mark between them.
  for (LOOP* loop = face->loop(); loop; loop = loop->next()) {
    COEDGE* first = loop->start();
    COEDGE* c = first;
    // A closed loop stops on return to its first coedge, an open one at null. An edge that the
    // loop passes twice, such as a seam, gives two curves.
    while (c) {
      if (OdDbCurvePtr made = curveOfEdge(bridge, c->edge(), moved, xfm, normal))
        edges.push_back(made);
      c = c->next();
      if (c == first)
        break;
    }
  }
  return eOk;
}

bool CVySpatialModeler::GetNeighborFacesToVertex(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                                 OdArray<OdDbFullSubentPath>& faces)
{
  faces.clear();
  BODY* body = bodyOf(entity);
  VERTEX* vertex = vertexOf(body, id);
  if (!vertex)
    return false;
  // Faces are gathered first and turned into paths by facePathsOf, which sets their order and
  // indices.
  ENTITY_LIST touching;
  for (int i = 0; i < vertex->count_edges(); ++i) {
    // Every coedge of the edge, so both faces of a manifold edge count.
    if (COEDGE* first = vertex->edge(i)->coedge()) {
      COEDGE* c = first;
      do {
        if (c->loop())
          touching.add(c->loop()->face());
        c = c->partner();
      } while (c && c != first);
    }
  }
  facePathsOf(entity, body, touching, faces);
  return true;
}

bool CVySpatialModeler::GetNeighborEdgesToVertex(OdSmartPtr<OdDbEntity> entity, const OdDbSubentId& id,
                                                 OdArray<OdDbFullSubentPath>& edges)
{
  edges.clear();
  BODY* body = bodyOf(entity);
  VERTEX* vertex = vertexOf(body, id);
  if (!vertex)
    return false;
  ENTITY_LIST touching;
  for (int i = 0; i < vertex->count_edges(); ++i)
    touching.add(vertex->edge(i));
  // Matches against the body's edge list to find the 1-based index; the order at the vertex is not
  // kept.
  ENTITY_LIST all;
  api_get_edges(body, all);
  for (int i = 0; i < all.count(); ++i)
    if (touching.lookup(all[i]) >= 0)
      edges.push_back(pathOf(entity, OdDbFullSubentPath::kEdgeSubentType, i + 1));
  return true;
}

bool CVySpatialModeler::GetClosestPointInFace(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& point,
                                              const OdDbSubentId& id, OdGePoint3d& closest,
                                              OdGeVector3d& first, OdGeVector3d& second)
{
  BODY* body = bodyOf(entity);
  if (!body || id.type() != OdDbFullSubentPath::kFaceSubentType)
    return false;
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  FACE* face = nth<FACE>(faces, id);
  if (!face)
    return false;
  OdGeVector3d du, dv;
  // Works on the face's underlying surface and does not consult its loops, so closest can lie
  // beyond the face's boundary.
  surfaceNear(face, point, closest, du, dv);
  const FaceType kind = kindOf(face);
  const bool curvedKind =
    kind == CVyImbraModelerExtension::kConical || kind == CVyImbraModelerExtension::kCylindrical ||
    kind == CVyImbraModelerExtension::kToroidal || kind == CVyImbraModelerExtension::kSpherical ||
    kind == CVyImbraModelerExtension::kAnalytic;
  // Swapping the tangents turns the direction of first x second. Planar and spline faces swap when
  // reversed; the curved kinds listed above swap when not reversed. A forward cylinder therefore
  // gives dv, du and a reversed one du, dv.
  const bool swap = (face->sense() == REVERSED) != curvedKind;
  first = swap ? dv : du;
  second = swap ? du : dv;
  return true;
}

// Returns the product and the sum of the two principal curvatures: a cylinder of radius 4 gives 0
// and 0.25. The return value is 0 with or without a face, and a null face leaves both outputs
// untouched.
int CVySpatialModeler::getCurvatures(FACE* face, const OdGePoint3d& p, double& product, double& sum)
{
  if (!face)
    return 0;
  // A plane bends nowhere; a round cylinder by 1 / r across its axis and not along it, a cone by
  // 1 / (r sqrt(1 + slope^2)) across where its radius is r.
  double k1 =
    face->is_cylindrical() && face->cylinder_radius() > 0 ? 1.0 / face->cylinder_radius() : 0.0;
  if (face->is_conical()) {
    const double s = face->cone_slope();
    // The radius at the height of p along the axis. With 2 at the root, slope 1 and p one unit up,
    // r is 3 and k1 is 1 / (3 * sqrt(2)), about 0.236.
    const double r = face->cylinder_radius() + s * (p - spa2gePoint(face->root())).dotProduct(spa2geVector(face->normal()));
    // At or past the apex the radius is zero or negative; 0 is answered instead of dividing by it.
    k1 = r > 1e-12 ? 1.0 / (r * std::sqrt(1 + s * s)) : 0.0;
  }
  // The surfaces treated here are straight in one direction, so the product is 0 and the sum
  // equals k1.
  const double k2 = 0.0;
  product = k1 * k2;
  sum = k1 + k2;
  return 0;
}

int CVySpatialModeler::findPlaneFacesWithNormalZ(OdSmartPtr<OdDb3dSolid> solid,
                                                 std::vector<OdDbSubentId>& ids, std::vector<double>& heights,
                                                 const OdGeVector3d& direction, double tolerance)
{
  ids.clear();
  heights.clear();
  BODY* body = bodyOf(OdDbEntityPtr(solid.get()));
  if (!body)
    return 0;
  // The ids come from VySolids and the faces from the body; nth joins them by index, so both must
  // number the faces alike.
  const std::vector<OdDbSubentId> faceIds = VySolids::getFaces(solid.get());
  const ENTITY_LIST faces = facesOf(body, false);
  OdGeTol tol(tolerance, tolerance);
  for (const OdDbSubentId& id : faceIds) {
    FACE* face = nth<FACE>(faces, id);
    if (!face || !is_planar_face(face))
      continue;
    const OdGeVector3d normal = spa2geVector(face->normal());
    // Compares whole vectors, so direction must have the same length as the face normals: (0, 0,
    // 2) does not match (0, 0, 1). Faces looking either way are taken.
    if (normal.isEqualTo(direction, tol) || normal.isEqualTo(-direction, tol)) {
      ids.push_back(id);
      // Measured along direction even for a face that looks the other way: a root at (1, 2, 5)
      // with direction (0, 0, 1) gives 5. Pushed together with the id, so equal positions in the
      // two lists belong together.
      heights.push_back(OdGeVector3d(spa2gePoint(face->root()).asVector()).dotProduct(direction));
    }
  }
  return int(ids.size());
}
