// The modeller's work on whole solids: facets, ray tests, the faces and body handed out, slices
// by a plane, and the body's colour moved down to its faces and edges.
#include <cmath>
#include <memory>

#include "AcisModeler.h"
#include "CVySpatialModeler.h"
#include "ModelerExtension.h"
#include "OdError.h"
#include "Vy3DAuxiliaryFunctions.h"
#include "vygeometryhelpers.h"

using namespace DD_SpatialAux;

namespace
{
position ge2spaPoint(const OdGePoint3d& p) { return position(p.x, p.y, p.z); }
OdGeVector3d spa2geVector(const SPAvector& v) { return OdGeVector3d(v.x, v.y, v.z); }
OdGePoint3d spa2gePoint(const position& p) { return OdGePoint3d(p.x, p.y, p.z); }

// The subentity of one of the body's faces, edges or vertices (1-based, in the body's order).
OdDbSubentId subEnt(BODY* body, ENTITY* entity)
{
  ENTITY_LIST list;
  OdDbFullSubentPath::SubentType kind;
  if (is_FACE(entity)) {
    kind = OdDbFullSubentPath::kFaceSubentType;
    DD_SpatialAPIRun::run_api(api_get_faces(body, list));
  } else if (is_EDGE(entity)) {
    kind = OdDbFullSubentPath::kEdgeSubentType;
    DD_SpatialAPIRun::run_api(api_get_edges(body, list));
  } else if (is_VERTEX(entity)) {
    kind = OdDbFullSubentPath::kVertexSubentType;
    DD_SpatialAPIRun::run_api(api_get_vertices(body, list));
  } else
    return OdDbSubentId(OdDbFullSubentPath::kNullSubentType, 0);
  // lookup counts from 0, so the body's third face, found at 2, becomes marker 3. An entity
  // missing from the list gives -1 and so marker 0, which faceAt turns down.
  return OdDbSubentId(kind, list.lookup(entity) + 1);
}

// Lists faces in the body's own order, the order subEnt numbers them in, so a face marker made
// there resolves against this list.
ENTITY_LIST facesOf(BODY* body)
{
  ENTITY_LIST faces;
  DD_SpatialAPIRun::run_api_no_message(api_get_faces(body, faces));
  return faces;
}

// The reverse of subEnt for faces: marker 1 is faces[0], and 0 or a marker past the count gives
// null. Only the index is read, not the kind, so callers must pass a face id.
FACE* faceAt(const ENTITY_LIST& faces, const OdDbSubentId& id)
{
  const OdGsMarker i = id.index();
  return i >= 1 && i <= faces.count() ? static_cast<FACE*>(faces[int(i - 1)]) : nullptr;
}
} // namespace

void CVySpatialModeler::facetFaceOfSolid(const OdSmartPtr<OdDb3dSolid>&, const OdDbSubentId& id, FACE* face,
                                         VySolids::CFaceTriangles& mesh)
{
  mesh.id = id;
  mesh.face = face;
  mesh.points.clear();
  mesh.normals.clear();
  mesh.triangles.clear();
  // This only reads facets already attached to the face. Without them the mesh keeps its id and
  // face but has no points, so facetAllFacesOfSolid has to facet the body first.
  const INDEXED_MESH* m = af_query(face);
  if (!m)
    return;
  mesh.points.reserve(m->vertices.size());
  mesh.normals.reserve(m->vertices.size());
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    mesh.points.push_back(spa2gePoint(m->vertices[i]));
    // A mesh may carry fewer normals than vertices. Zero vectors fill the gap, so points and
    // normals keep equal length and one index serves both.
    mesh.normals.push_back(i < m->normals.size() ? spa2geVector(m->normals[i]) : OdGeVector3d());
  }
  // The mesh stores its corners flat, three to a triangle: triangle 2 reads entries 6, 7 and 8.
  // Each entry is used both as point index and as normal index.
  for (int t = 0; t < m->triangle_count(); ++t) {
    VySolids::CTriangle triangle;
    for (int k = 0; k < 3; ++k)
      triangle.vertices[k] = triangle.normals[k] = m->triangles[size_t(3 * t + k)];
    mesh.triangles.push_back(triangle);
  }
}

void CVySpatialModeler::facetAllFacesOfSolid(const OdSmartPtr<OdDb3dSolid>& solid,
                                             std::vector<VySolids::CFaceTriangles>& meshes)
{
  meshes.clear();
  BODY* body = entityBody(solid.get());
  if (!body)
    return;
  facet_options options;
  options.normalTolerance = 15;
  ENTITY_LIST faces;
  DD_SpatialAPIRun::run_api(api_get_faces(body, faces));
  // A single face without a mesh is enough to facet the whole body again. A body with no faces
  // leaves this true and skips the call.
  bool meshed = true;
  for (int i = 0; i < faces.count(); ++i)
    meshed = meshed && af_query(static_cast<FACE*>(faces[i]));
  // Faces keep their meshes: a second call facets nothing.
  if (!meshed)
    DD_SpatialAPIRun::run_api(api_facet_faces(body, options));
  const ENTITY_LIST listed = facesOf(body);
  // The ids come from the solid and the faces from its body; the marker joins them. An id that
  // matches no face is skipped, so meshes can be shorter than the id list and must be matched by
  // mesh.id, not by position.
  for (const OdDbSubentId& id : VySolids::getFaces(solid.get()))
    if (FACE* face = faceAt(listed, id)) {
      VySolids::CFaceTriangles mesh;
      // The solid argument is not used by facetFaceOfSolid, so an empty pointer is enough here.
      facetFaceOfSolid(OdDb3dSolidPtr(), id, face, mesh);
      meshes.push_back(mesh);
    }
}

void CVySpatialModeler::getSpaFaces(const OdSmartPtr<OdDb3dSolid>& solid, std::vector<OdDbSubentId>& ids,
                                    std::vector<FACE*>& faces)
{
  ids.clear();
  faces.clear();
  BODY* body = entityBody(solid.get());
  if (!body)
    return;
  ids = VySolids::getFaces(solid.get());
  const ENTITY_LIST listed = facesOf(body);
  // Starting from nulls keeps the two lists in step: faces[k] belongs to ids[k], and an id that
  // resolves to no face leaves a null there for the caller to check.
  faces.assign(size_t(listed.count()), nullptr);
  for (size_t k = 0; k < ids.size(); ++k)
    if (FACE* face = faceAt(listed, ids[k]); face && k < faces.size())
      faces[k] = face;
}

bool CVySpatialModeler::shootRay(const OdSmartPtr<OdDb3dSolid>& solid, OdGePoint3d& origin,
                                 OdGeVector3d& direction, double radius, OdDbSubentId& hit,
                                 OdGePoint3d& hitPoint)
{
  BODY* body = entityBody(solid.get());
  if (!body || direction.isZeroLength())
    return false;
  // The ray parameter is a distance only along a unit vector. With origin (0,0,0), direction
  // (0,0,5) and parameter 3 the hit is (0,0,3); the raw direction would put it at (0,0,15).
  const OdGeVector3d unit = direction.normal();
  ENTITY_LIST targets, hits;
  targets.add(body);
  std::vector<double> params;
  // The 1 is the number of hits wanted, so hits[0] and params[0] are all that is read afterwards.
  if (!api_raytest_ents(ge2spaPoint(origin), unit_vector(unit.x, unit.y, unit.z), radius, 1, targets, hits,
                        params)
         .ok()) {
    // The failure is reported by the return value alone; clearing the modeller's error keeps it
    // from showing up in a later, unrelated call.
    api_clear_global_error();
    return false;
  }
  // The outputs are written only on a hit. A ray that misses still returns true and leaves hit and
  // hitPoint as the caller set them.
  if (hits.count() > 0) {
    hit = subEnt(body, hits[0]);
    hitPoint = origin + unit * params[0];
  }
  return true;
}

// Tests all the solids in one call and answers the position of the hit one in the caller's vector,
// or -1 for a miss, a failed test or no usable body.
int CVySpatialModeler::shootRay(const std::vector<OdSmartPtr<OdDb3dSolid>>& solids, OdGePoint3d& origin,
                                OdGeVector3d& direction, double radius, OdDbSubentId& hit,
                                OdGePoint3d& hitPoint)
{
  if (solids.empty() || direction.isZeroLength())
    return -1;
  ENTITY_LIST targets;
  // Solids without a body are left out of the targets, so the original position is stored beside
  // each body: if solids[0] has none, a hit on solids[1] still answers 1.
  std::vector<std::pair<BODY*, int>> owners;
  for (size_t i = 0; i < solids.size(); ++i)
    if (BODY* body = entityBody(solids[i].get())) {
      targets.add(body);
      owners.emplace_back(body, int(i));
    }
  if (targets.count() == 0)
    return -1;
  const OdGeVector3d unit = direction.normal();
  ENTITY_LIST hits;
  std::vector<double> params;
  if (!api_raytest_ents(ge2spaPoint(origin), unit_vector(unit.x, unit.y, unit.z), radius, 1, targets, hits,
                        params)
         .ok() ||
      hits.count() == 0) {
    api_clear_global_error();
    return -1;
  }
  // The hit is a face, edge or vertex; its owning body is needed both to number it and to find the
  // solid it came from.
  BODY* body = hits[0]->owner_body();
  hit = subEnt(body, hits[0]);
  hitPoint = origin + unit * params[0];
  for (const auto& owner : owners)
    if (owner.first == body)
      return owner.second;
  return -1;
}

OdResult CVySpatialModeler::rayTest2(OdSmartPtr<OdDbEntity> entity, const OdGePoint3d& origin,
                                     const OdGeVector3d& direction, double radius,
                                     OdArray<OdDbSubentId>& hits, OdArray<double>& params)
{
  if (entity.isNull())
    return eNotApplicable;
  const int rc = GetVyModelerExtension()->rayTest(entity, origin, direction, hits, params, radius);
  if (rc == 0)
    return eOk;
  // The bridge answers the modeller's numbers: no body, or a failed test.
  return rc == ACIS_NULL_ENTITY ? eInvalidInput : eGeneralModelingFailure;
}

void CVySpatialModeler::removeBadCurves(OdSmartPtr<OdDbEntity>& entity)
{
  // This modeller keeps no parameter-space curves on its faces: there is nothing to rebuild.
  if (BODY* body = entityBody(entity.get())) {
    ENTITY_LIST faces;
    api_get_faces(body, faces);
  }
}

// Slices by subtraction: a large cylinder standing on one side of the plane is taken away, which
// leaves the other side. The solid is changed only after every cut has succeeded.
bool CVySpatialModeler::getSliceFromPlane(OdSmartPtr<OdDb3dSolid>& solid, bool keepOtherSide,
                                          const OdGePlane& plane, OdSmartPtr<OdDb3dSolid>& otherSide)
{
  if (solid.isNull())
    return false;
  const OdGeVector3d n = plane.normal();
  const OdGePoint3d o = plane.pointOnPlane();
  OdGePoint3d low, high;
  if (!VyBBox::minmaxBox(solid.get(), low, high))
    return false;
  // The cutter's size follows the solid: a bounding box with a diagonal of 10 gives 1000 for both
  // cylinder measures, far more than the solid's own extent.
  const double size = 100.0 * low.distanceTo(high);
  // Written as a negation so that a NaN size is refused along with zero.
  if (!(size > 0))
    return false;
  OdResult status = eOk;
  OdDb3dSolidPtr below;
  // The side below is cut first, while the solid still has its whole body; after the main cut
  // there would be nothing left of it to take.
  if (keepOtherSide) {
    OdDb3dSolidPtr cutter = VySolids::MakeCylinder(o, n, size, size, status);
    if (cutter.isNull() || status != eOk)
      return false;
    cutter->setPropertiesFrom(solid.get(), true);
    below = VySolids::subtractSolids(solid.get(), cutter.get(), status);
    if (status != eOk)
      return false; // the modeller could not cut: nothing changes
    if (!below.isNull())
      below->setPropertiesFrom(solid.get(), true);
  }
  // Starting one full height behind the plane makes this cylinder end exactly on it, so it removes
  // what lies below and the solid keeps the side the normal points to.
  OdDb3dSolidPtr cutter = VySolids::MakeCylinder(o - n * size, n, size, size, status);
  if (cutter.isNull() || status != eOk)
    return false;
  cutter->setPropertiesFrom(solid.get(), true);
  OdDb3dSolidPtr part = VySolids::subtractSolids(solid.get(), cutter.get(), status);
  // Nothing above the plane, or a cut the modeller could not make: the solid stays as it was.
  if (status != eOk || part.isNull())
    return false;
  part->setPropertiesFrom(solid.get(), true);
  if (solid->isDBRO()) {
    // The drawing's solid keeps its place (id, extended data, dictionary) and takes the part's body.
    try {
      solid->setBody(part->body());
    } catch (const OdError&) {
      return false;
    }
  } else
    solid = part;
  // Set only once the solid has its new body, so a false return leaves otherSide alone. It becomes
  // null when nothing lies below the plane.
  if (keepOtherSide)
    otherSide = below;
  return true;
}

// A face with its own colour keeps it, any other face takes the body's, and edges follow their
// face. With a red body and one blue face, that face stays blue, the rest turn red and the body's
// own colour is gone.
OdResult CVySpatialModeler::ReSetDefaultColors(OdSmartPtr<OdDbEntity> entity)
{
  OdDb3dSolidPtr solid = OdDb3dSolid::cast(entity.get());
  if (solid.isNull())
    return eNotApplicable;
  BODY* held = entityBody(solid.get());
  if (!held)
    return eInvalidInput;
  // Bodies are values: the colours go onto a copy that then replaces the solid's body.
  BODY* body = nullptr;
  if (!api_copy_body(held, body).ok() || !body)
    return eGeneralModelingFailure;
  // Holds the copy so that the exits before wrap takes it over, exceptions included, free it.
  std::unique_ptr<BODY> owned(body);
  CVyModelerExtension* bridge = GetVyModelerExtension();
  OdCmColor bodyColor;
  const bool coloured = bridge->getEntityColor(body, bodyColor);
  if (coloured)
    bridge->removeEntityColor(body);
  const ENTITY_LIST faces = facesOf(body);
  // The ids are read from the solid's present body but looked up in the copy, which relies on the
  // copy listing its faces in the same order.
  for (const OdDbSubentId& id : VySolids::getFaces(solid.get())) {
    FACE* face = faceAt(faces, id);
    if (!face)
      continue;
    OdCmColor color;
    bool has = bridge->getEntityColor(face, color);
    if (has) {
      bridge->removeEntityColor(face);
      bridge->setEntityColor(face, color);
    } else if (coloured) {
      bridge->removeEntityColor(face);
      bridge->setEntityColor(face, bodyColor);
      // The edge loop below reads color and has, so both must now describe the inherited colour as
      // if it were the face's own.
      color = bodyColor;
      has = true;
    }
    for (LOOP* loop = face->loop(); loop; loop = loop->next()) {
      COEDGE* first = loop->start();
      // Coedges of a closed loop form a ring, so the walk ends on returning to the first one; in
      // an open chain it ends on null.
      for (COEDGE* c = first; c;) {
        // An edge shared by two faces is reached from both, so the face visited last decides its
        // colour. If that face has none, the edge ends up without one.
        bridge->removeEntityColor(c->edge());
        if (has)
          bridge->setEntityColor(c->edge(), color);
        c = c->next();
        if (c == first)
          break;
      }
    }
  }
  const OdSmartPtr<OdModelerBody> holder = OdModelerBody::wrap(owned.release());
  try {
    solid->setBody(holder);
  } catch (const OdError& e) {
    return e.code(); // not open for write: the solid keeps its colours
  }
  return eOk;
}
