// The bridge between the drawing's solids, regions, surfaces and curves and the modeller's bodies.
#include "ModelerExtension.h"

#include <algorithm>
#include <cmath>

#include "AcisModeler.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbCurve.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSpline.h"
#include "Ge/GeMatrix3d.h"
#include "ModelerGeometryCreator.h"
#include "OdError.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeNurbCurve3d.h"
#include "RxInit.h"
#include "RxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdModelerBody, OdRxObject)
ODRX_REGISTER_BUILTIN_CLASS(OdModelerBody, 1);

OdModelerBody::OdModelerBody() = default;

// The holder owns its body and deletes it here. A raw BODY pointer read from a holder is therefore
// good only while some reference keeps that holder alive.
OdModelerBody::~OdModelerBody()
{
  if (m_body)
    api_del_entity(m_body);
}

// Ownership of the body passes to the new holder, so the caller must not delete it afterwards, and
// the same body must not be wrapped twice or it would be deleted twice.
OdSmartPtr<OdModelerBody> OdModelerBody::wrap(BODY* body)
{
  OdSmartPtr<OdModelerBody> holder = OdRxObjectImpl<OdModelerBody>::createObject();
  holder->m_body = body;
  return holder;
}

namespace
{
// Error codes of the bridge; the modeller's own numbers pass through unchanged.
constexpr int kNotACurve = 1;

position pos(const OdGePoint3d& p) { return {p.x, p.y, p.z}; }
unit_vector uv(const OdGeVector3d& v) { return unit_vector(v.x, v.y, v.z); }
OdGePoint3d odPoint(const position& p) { return {p.x, p.y, p.z}; }
OdGeVector3d odVector(const SPAvector& v) { return {v.x, v.y, v.z}; }

// The arc's zero-angle direction, as the drawing measures its angles.
OdGeVector3d referenceOf(const OdGePoint3d& centre, const OdGeVector3d& normal, double radius)
{
  return OdGeCircArc3d(centre, normal, radius).refVec();
}

// Makes one edge from one simple curve by trying each known type in turn. Polylines are not
// handled here but in edgesOf. The edge is set to null first, so a curve of another type leaves
// null along with ACIS_BAD_ARGUMENT.
outcome edgeOf(const OdRxObject* curve, EDGE*& edge)
{
  edge = nullptr;
  if (const OdDbLine* line = OdDbLine::cast(curve).get()) {
    OdGePoint3d s, e;
    line->getStartPoint(s), line->getEndPoint(e);
    return api_curve_line(pos(s), pos(e), edge);
  }
  if (const OdDbArc* arc = OdDbArc::cast(curve).get()) {
    // The arc's angles mean nothing without the direction they are measured from, so the reference
    // vector goes along with the normal.
    const OdGeVector3d ref = referenceOf(arc->center(), arc->normal(), arc->radius());
    return api_curve_arc(pos(arc->center()), arc->radius(), arc->startAngle(), arc->endAngle(), edge,
                         uv(arc->normal()), uv(ref));
  }
  if (const OdDbCircle* circle = OdDbCircle::cast(curve).get()) {
    const OdGeVector3d ref = referenceOf(circle->center(), circle->normal(), circle->radius());
    return api_curve_arc(pos(circle->center()), circle->radius(), 0, 2 * M_PI, edge, uv(circle->normal()),
                         uv(ref));
  }
  if (const OdDbEllipse* ellipse = OdDbEllipse::cast(curve).get()) {
    const OdGeVector3d major = ellipse->majorAxis();
    double end = ellipse->endParam();
    // A closed ellipse is given exactly one full turn from its start, whatever end parameter it
    // stores: a start of 0 gives an end of about 6.283.
    if (ellipse->isClosed())
      end = ellipse->startParam() + 2 * M_PI;
    return api_curve_ellipse(pos(ellipse->center()), SPAvector(major.x, major.y, major.z),
                             uv(ellipse->normal()), ellipse->radiusRatio(), ellipse->startParam(), end, edge);
  }
  if (const OdDbSpline* spline = OdDbSpline::cast(curve).get()) {
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    OdGePoint3dArray points;
    OdGeDoubleArray knots, weights;
    double tol = 0;
    spline->getNurbsData(degree, rational, closed, periodic, points, knots, weights, tol);
    if (points.isEmpty())
      return outcome(ACIS_BAD_ARGUMENT, "a spline of fit points only has no control points to follow");
    std::vector<position> control;
    for (const OdGePoint3d& p : points)
      control.push_back(pos(p));
    // The weight list stays empty for a non-rational spline, so weights are passed on only when
    // the spline says it has them.
    std::vector<double> k(knots.begin(), knots.end()), w;
    if (rational)
      w.assign(weights.begin(), weights.end());
    return api_curve_nurbs(degree, k, control, w, edge);
  }
  return outcome(ACIS_BAD_ARGUMENT, "not a line, arc, circle, ellipse or spline");
}

// The edges of any drawing curve, in order along it: a polyline gives one a segment (lines and
// bulged arcs; coincident vertices make none).
outcome edgesOf(const OdRxObject* curve, std::vector<EDGE*>& edges)
{
  const OdDbPolyline* pline = OdDbPolyline::cast(curve).get();
  if (!pline) {
    EDGE* e = nullptr;
    const outcome o = edgeOf(curve, e);
    if (o.ok())
      edges.push_back(e);
    return o;
  }
  const unsigned int n = pline->numVerts();
  // A closed polyline has one more segment, from the last vertex back to the first: 4 vertices
  // give 4 segments closed and 3 open. The test for zero matters because n is unsigned and 0 - 1
  // would wrap to a huge count.
  const unsigned int segments = pline->isClosed() ? n : (n > 0 ? n - 1 : 0);
  for (unsigned int i = 0; i < segments; ++i) {
    EDGE* e = nullptr;
    outcome o;
    if (pline->segType(i) == OdDbPolyline::kArc) {
      OdGeCircArc3d arc;
      pline->getArcSegAt(i, arc);
      o = api_curve_arc(pos(arc.center()), arc.radius(), arc.startAng(), arc.endAng(), e, uv(arc.normal()),
                        uv(arc.refVec()));
    } else if (pline->segType(i) == OdDbPolyline::kLine) {
      OdGeLineSeg3d seg;
      pline->getLineSegAt(i, seg);
      o = api_curve_line(pos(seg.startPoint()), pos(seg.endPoint()), e);
    } else {
      continue;
    }
    // Edges made before the failure stay in the list, so the caller has to take charge of them
    // even when the outcome is bad.
    if (!o.ok())
      return o;
    edges.push_back(e);
  }
  return edges.empty() ? outcome(ACIS_BAD_ARGUMENT, "the polyline has no segments") : outcome();
}

// Returns null for an entity that is not modeller geometry, and for one whose stored body is
// missing or is not an OdModelerBody. The pointer is borrowed: the entity's holder still owns the
// body, so callers must not delete it.
BODY* bodyOf(const OdRxObject* entity)
{
  const OdDbModelerGeometry* geometry = OdDbModelerGeometry::cast(entity).get();
  if (!geometry)
    return nullptr;
  const OdModelerBody* holder = OdModelerBody::cast(geometry->body().get()).get();
  return holder ? holder->body() : nullptr;
}

// A wire body through the loop's edges, in loop order.
BODY* wireOfLoop(LOOP* loop)
{
  std::vector<EDGE*> edges;
  COEDGE* c = loop->start();
  // The coedges normally form a ring, so the walk ends on coming back to the start, or at a null
  // link in an open chain. The test comes last because c equals the start on the first pass. The
  // loop must have a start coedge.
  do {
    edges.push_back(c->edge());
    c = c->next();
  } while (c && c != loop->start());
  BODY* wire = nullptr;
  api_make_ewire(int(edges.size()), edges.data(), wire);
  return wire;
}
} // namespace

CVyModelerExtension::~CVyModelerExtension() = default;

// Stops at the first curve that fails and returns the modeller's error number, with 0 for success.
// The object passed as out is released and left null in either case.
int CVyModelerExtension::convertCurvesToEdges(const OdArray<OdRxObjectPtr>& curves, ENTITY_LIST& edges,
                                              OdRxObjectPtr& out)
{
  out.release();
  for (const OdRxObjectPtr& curve : curves) {
    std::vector<EDGE*> made;
    const outcome o = edgesOf(curve.get(), made);
    // The edges are handed over before the outcome is tested, so those of a partly converted
    // polyline also reach the caller's list.
    for (EDGE* e : made)
      edges.add(e);
    if (!o.ok())
      return o.error_number();
  }
  return 0;
}

// Gives a single edge, so it goes through edgeOf and a polyline is refused with ACIS_BAD_ARGUMENT.
// Use convertCurveToWire or convertCurvesToEdges for one.
int CVyModelerExtension::convertCurveToEntity(const OdRxObjectPtr& curve, ENTITY*& out, int)
{
  EDGE* edge = nullptr;
  const outcome o = edgeOf(curve.get(), edge);
  out = edge;
  return o.error_number();
}

int CVyModelerExtension::convertCurveToWire(const OdRxObjectPtr& curve, BODY*& out)
{
  out = nullptr;
  EDGE* edge = nullptr;
  (void)edge;
  std::vector<EDGE*> made;
  outcome o = edgesOf(curve.get(), made);
  if (o.ok())
    o = api_make_ewire(int(made.size()), made.data(), out);
  // The separate edges are only input to the wire, so they are removed whether or not the wire was
  // made. Deletion goes through the owning body of each edge.
  for (EDGE* e : made)
    api_del_entity(e->owner_body());
  return o.error_number();
}

// The matrix is set to identity even though the answer is false, so a caller that ignores the
// result still applies no change.
bool CVyModelerExtension::getBodyTransform(BODY*, OdGeMatrix3d& xfm)
{
  xfm.setToIdentity();
  return false;
}

// On success the caller owns the new curve and has to delete it. A null edge gives
// ACIS_NULL_ENTITY and leaves out null.
int CVyModelerExtension::convertEdgeToCurve(EDGE* edge, OdGeCurve3d*& out)
{
  out = nullptr;
  if (!edge)
    return ACIS_NULL_ENTITY;
  const edge_curve& g = edge->geometry();
  if (g.kind == edge_curve::kLine)
    out = new OdGeLineSeg3d(odPoint(edge->start_pos()), odPoint(edge->end_pos()));
  else if (g.kind == edge_curve::kSpline) {
    // The Bezier chain as the cubic B-spline it is, knots and control points as the modeller has them.
    const std::vector<double> knots = g.spline_knots();
    // The degree is fixed at 3, so the knots must number four more than the control points: a
    // single Bezier piece has 4 points and 8 knots.
    OdGePoint3dArray points;
    points.reserve(g.control.size());
    for (const position& p : g.control)
      points.push_back(odPoint(p));
    out = new OdGeNurbCurve3d(3, OdGeKnotVector(int(knots.size()), knots.data()), points);
  } else
    out = new OdGeCircArc3d(odPoint(g.centre), odVector(g.normal), odVector(g.major), g.radius, g.startAngle,
                            g.endAngle);
  return 0;
}

void CVyModelerExtension::prepareConversion() {}

bool CVyModelerExtension::hasModelerGeometry(const OdDbEntityPtr& entity)
{
  return bodyOf(entity.get()) != nullptr;
}

// The body is lent, not given: the entity keeps ownership. The same holds for getRegionBody,
// getSurfaceBody and getSolidBody.
BODY* CVyModelerExtension::getEntityBody(const OdDbEntityPtr& entity) { return bodyOf(entity.get()); }

// Adds one entry to outer and one to inner for each face, so the same index in both lists means
// the same face. Neither list is cleared first. The wires are new bodies that the caller takes
// over.
int CVyModelerExtension::getRegionWires(const OdDbRegionPtr& region, std::vector<BODY*>& outer,
                                        std::vector<std::vector<BODY*>>& inner)
{
  BODY* body = bodyOf(region.get());
  if (!body)
    return ACIS_NULL_ENTITY;
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  for (int i = 0; i < faces.count(); ++i) {
    auto* face = static_cast<FACE*>(faces[i]);
    // The first loop of a face is taken as its outer boundary and the loops linked after it as
    // holes. A face with two holes adds one wire to outer and a list of two to inner.
    outer.push_back(wireOfLoop(face->loop()));
    std::vector<BODY*> holes;
    for (LOOP* l = face->loop()->next(); l; l = l->next())
      holes.push_back(wireOfLoop(l));
    // Pushed even when the face has no holes, because leaving out the empty list would shift the
    // later entries against outer.
    inner.push_back(holes);
  }
  return 0;
}

// Accepts exactly one sheet body and otherwise returns ACIS_BAD_ARGUMENT before changing anything,
// so after a failure the list and its body are still the caller's.
int CVyModelerExtension::setRegionBody(ENTITY_LIST& bodies, int, OdDbRegionPtr& region)
{
  if (region.isNull() || bodies.count() != 1 || !is_BODY(bodies[0]))
    return ACIS_BAD_ARGUMENT;
  auto* body = static_cast<BODY*>(bodies[0]);
  if (!is_sheet_body(body))
    return ACIS_BAD_ARGUMENT;
  region->setBody(OdModelerBody::wrap(body));
  // The region's holder owns the body from here on. Emptying the list keeps the caller from
  // deleting it a second time.
  bodies.clear();
  return 0;
}

BODY* CVyModelerExtension::getRegionBody(const OdDbRegionPtr& region) { return bodyOf(region.get()); }
BODY* CVyModelerExtension::getSurfaceBody(const OdDbSurfacePtr& surface) { return bodyOf(surface.get()); }
BODY* CVyModelerExtension::getSolidBody(const OdDb3dSolidPtr& solid) { return bodyOf(solid.get()); }

// Appends to hits and params in step, so when both start empty, params[i] is the distance along
// the ray for hits[i]. On an error nothing is appended.
int CVyModelerExtension::rayTest(const OdDbEntityPtr& entity, const OdGePoint3d& origin,
                                 const OdGeVector3d& direction, OdArray<OdDbSubentId>& hits,
                                 OdArray<double>& params, double radius)
{
  BODY* body = bodyOf(entity.get());
  if (!body)
    return ACIS_NULL_ENTITY;
  ENTITY_LIST targets, found, faces;
  targets.add(body);
  std::vector<double> at;
  const outcome o = api_raytest_ents(pos(origin), uv(direction), radius, 0, targets, found, at);
  if (!o.ok())
    return o.error_number();
  api_get_faces(body, faces);
  for (int i = 0; i < found.count(); ++i) {
    // Subentity indexes count from 1 in the order api_get_faces lists the faces, so the first
    // face, at position 0, is reported as 1. Code that turns an index back into a face must use
    // the same order.
    hits.push_back(OdDbSubentId(OdDbFullSubentPath::kFaceSubentType, faces.lookup(found[i]) + 1));
    params.push_back(at[size_t(i)]);
  }
  return 0;
}

// False means the entity is null or has no colour of its own, and the caller's colour is then left
// as it was.
bool CVyModelerExtension::getEntityColor(ENTITY* entity, OdCmColor& color)
{
  if (!entity || !entity->has_colour())
    return false;
  const entity_colour& c = entity->colour();
  if (c.byIndex)
    color.setColorIndex(OdInt16(c.index));
  else
    color.setRGB(c.r, c.g, c.b);
  return true;
}

void CVyModelerExtension::setEntityColor(ENTITY* entity, const OdCmColor& color)
{
  if (!entity)
    return;
  entity_colour c;
  // Only a true colour is stored by its red, green and blue parts. Everything else is stored by
  // index, and getEntityColor reads it back the same way.
  c.byIndex = !color.isByColor();
  if (c.byIndex)
    c.index = color.colorIndex();
  else
    c.r = color.red(), c.g = color.green(), c.b = color.blue();
  entity->set_colour(c);
}

void CVyModelerExtension::removeEntityColor(ENTITY* entity)
{
  if (entity)
    entity->remove_colour();
}

// Built on the first call and shared by later ones. The function keeps ownership, so the pointer
// must not be deleted.
CVyModelerExtension* GetVyModelerExtension()
{
  static CVyModelerExtension extension;
  return &extension;
}

namespace
{
// The modeller's failures as the drawing's entities answer them; the modeller keeps the text.
OdResult resultOf(const outcome& o)
{
  if (o.ok())
    return eOk;
  switch (o.error_number()) {
  case ACIS_NULL_ENTITY:
  case ACIS_BAD_ARGUMENT:
  case ACIS_WIRE_NOT_CLOSED:
  case ACIS_EDGES_NOT_CONNECTED:
    return eInvalidInput;
  case ACIS_WIRE_NOT_PLANAR:
    return eNonPlanarEntity;
  // Kept apart from the general failure because transform tests for eNotImplementedYet to
  // recognise a change the modeller cannot make.
  case ACIS_NOT_SUPPORTED:
    return eNotImplementedYet;
  default:
    return eGeneralModelingFailure;
  }
}

// Bodies made on the way that the caller does not keep.
struct Scratch
{
  std::vector<ENTITY*> bodies;
  // Runs when the owning scope ends, on early returns as well. Any face or edge taken from these
  // bodies is dead afterwards, so the Scratch must be declared in the scope that uses them.
  ~Scratch()
  {
    for (ENTITY* b : bodies)
      api_del_entity(b);
  }
  void add(ENTITY* e)
  {
    // Null is accepted, so the result of a failed call can be added without a test. The owning
    // body is stored, not the entity, and there is no check for duplicates: two entities of one
    // body must not both be added.
    if (e)
      bodies.push_back(e->owner_body());
  }
};

// The edges of a closed boundary curve, in order along it.
OdResult boundaryEdges(const OdDbEntity* boundary, std::vector<EDGE*>& edges, Scratch& scratch)
{
  auto add = [&](const outcome& o, EDGE*& e) { // e read after the call has set it
    scratch.add(e);
    if (o.ok())
      edges.push_back(e);
    return resultOf(o);
  };
  if (const OdDbPolyline* pline = OdDbPolyline::cast(boundary).get()) {
    const unsigned int n = pline->numVerts();
    // Two vertices are enough because both segments may be bulged: two half circles close into a
    // full circle.
    if (!pline->isClosed() || n < 2)
      return eInvalidInput;
    for (unsigned int i = 0; i < n; ++i) {
      // Both start values matter for coincident vertices: e stays null and res stays eOk, so the
      // segment adds no edge and the loop goes on.
      EDGE* e = nullptr;
      OdResult res = eOk;
      if (pline->segType(i) == OdDbPolyline::kArc) {
        OdGeCircArc3d arc;
        pline->getArcSegAt(i, arc);
        res = add(api_curve_arc(pos(arc.center()), arc.radius(), arc.startAng(), arc.endAng(), e,
                                uv(arc.normal()), uv(arc.refVec())),
                  e);
      } else if (pline->segType(i) == OdDbPolyline::kLine) {
        OdGeLineSeg3d seg;
        pline->getLineSegAt(i, seg);
        res = add(api_curve_line(pos(seg.startPoint()), pos(seg.endPoint()), e), e);
      }
      // Coincident vertices make no segment and are passed over.
      if (res != eOk)
        return res;
    }
    return edges.empty() ? eInvalidInput : eOk;
  }
  if (const OdDbCurve* curve = OdDbCurve::cast(boundary).get()) {
    OdGePoint3d s, e;
    // A curve that does not call itself closed still passes when its two end points lie within
    // 1e-6 of each other. The points are compared only if both could be read.
    if (!curve->isClosed() &&
        !(curve->getStartPoint(s) == eOk && curve->getEndPoint(e) == eOk && s.distanceTo(e) <= 1e-6))
      return eInvalidInput;
    std::vector<EDGE*> made;
    const outcome o = edgesOf(boundary, made);
    // The edges go to the scratch before the outcome is turned into a result, so a conversion that
    // stops halfway leaves none behind.
    for (EDGE* m : made)
      scratch.add(m), edges.push_back(m);
    return resultOf(o);
  }
  return eInvalidInput;
}

// A sheet of one face covering the closed curve.
OdResult coverCurve(const OdDbEntity* boundary, BODY*& sheet)
{
  // Goes from edges to a wire to a covered sheet. The edges and the wire belong to the local
  // scratch and go when the function returns; the sheet is not added there, so the caller owns it.
  sheet = nullptr;
  Scratch scratch;
  std::vector<EDGE*> edges;
  OdResult res = boundaryEdges(boundary, edges, scratch);
  if (res != eOk)
    return res;
  BODY* wire = nullptr;
  res = resultOf(api_make_ewire(int(edges.size()), edges.data(), wire));
  scratch.add(wire);
  if (res != eOk)
    return res;
  // Joined edges need not come back to their start, so the wire itself is tested before it is
  // covered.
  if (!is_closed_wire(wire))
    return eInvalidInput;
  return resultOf(api_cover_planar_wires({wire}, sheet));
}

// The one face of a profile: its own sheet (a region) or a cover of its closed curve, which
// scratch takes back; eInvalidInput unless the profile gives exactly one face.
OdResult profileFace(const OdDbEntity* profile, Scratch& scratch, FACE*& face)
{
  face = nullptr;
  // A body the profile already holds is borrowed and must stay out of the scratch, or the profile
  // would lose it. Only a sheet made here by coverCurve is added. The face is usable while both
  // the profile and the caller's scratch live.
  BODY* sheet = bodyOf(profile);
  if (!sheet) {
    const OdResult res = coverCurve(profile, sheet);
    scratch.add(sheet);
    if (res != eOk)
      return res;
  }
  ENTITY_LIST faces;
  api_get_faces(sheet, faces);
  // A region of several separate faces is refused rather than having one of them picked.
  if (faces.count() != 1)
    return eInvalidInput;
  face = static_cast<FACE*>(faces[0]);
  return eOk;
}

// The corners of a loop of straight edges, in loop order; false when it has an arc.
bool cornersOf(LOOP* loop, std::vector<position>& corners)
{
  // Each coedge gives its start point only, so a square yields 4 corners and the first is not
  // repeated. When false is returned, corners may hold part of the loop and should not be used.
  COEDGE* c = loop->start();
  do {
    if (c->edge()->geometry().kind != edge_curve::kLine)
      return false;
    corners.push_back(c->start()->geometry());
    c = c->next();
  } while (c && c != loop->start());
  return true;
}

// Makes and reads bodies for the drawing through the modeller's api calls. A new body is wrapped
// in an OdModelerBody, which then owns it, while the pieces made on the way sit in a Scratch that
// removes them. Modeller failures are translated by resultOf, so callers see OdResult values.
class BridgeGeometryCreator : public OdModelerGeometryCreator
{
public:
  OdResult createRegion(const OdDbEntity* boundary, OdRxObjectPtr& body) override
  {
    body.release();
    if (!boundary)
      return eInvalidInput;
    BODY* sheet = nullptr;
    OdResult res;
    // An entity that holds a sheet is copied, so the new region and the old one do not share a
    // body. One that holds a solid is refused. Anything without a body is treated as a boundary
    // curve.
    if (BODY* held = bodyOf(boundary))
      res = is_sheet_body(held) ? resultOf(api_copy_body(held, sheet)) : eInvalidInput;
    else
      res = coverCurve(boundary, sheet);
    if (res == eOk)
      body = OdModelerBody::wrap(sheet);
    return res;
  }

  OdResult extrude(const OdDbEntity* profile, double height, const OdGeVector3d& direction, double taperAngle,
                   bool solid, OdRxObjectPtr& body) override
  {
    body.release();
    // A height near zero would give no thickness. The finite tests are needed separately because a
    // comparison with NaN is false and would let it through.
    if (!profile || !std::isfinite(height) || std::fabs(height) < 1e-10 || !std::isfinite(taperAngle))
      return eInvalidInput;
    Scratch scratch;
    FACE* face = nullptr;
    if (const OdResult res = profileFace(profile, scratch, face); res != eOk)
      return res;
    // A zero direction means along the face's normal. Any other is made unit length, so the height
    // alone sets the distance: direction (0,0,5) with height 3 gives the path (0,0,3), and a
    // negative height turns it round.
    const OdGeVector3d along = direction.isZeroLength() ? odVector(face->normal()) : direction.normal();
    const SPAvector path = height * SPAvector(along.x, along.y, along.z);
    BODY* made = nullptr;
    // Taper is settled first because the cylinder and polygon routes below take no angle.
    if (std::fabs(taperAngle) > 1e-12) {
      const OdResult res = resultOf(api_sweep_face_tapered(face, path, taperAngle, solid, made));
      if (res == eOk)
        body = OdModelerBody::wrap(made);
      return res;
    }
    // A disc swept square to itself: the round cylinder.
    const COEDGE* first = face->loop()->start();
    // Recognises a plain disc: no second loop, a single coedge that is its own successor, and a
    // closed edge that is a circle.
    if (!face->loop()->next() && first->next() == first && first->edge()->closed() &&
        first->edge()->geometry().kind == edge_curve::kArc) {
      const edge_curve& circle = first->edge()->geometry();
      // Slanted, or only its side, the kernel sweeps it (the ends then ellipses).
      const bool square = std::fabs(std::fabs(unit_vector(path) % circle.normal) - 1) <= 1e-9;
      // The product of the unit path and the circle's normal is 1 or -1 when they are parallel, so
      // sweeping either way counts as square. A path tilted by one degree gives about 0.99985,
      // which misses the 1e-9 limit and goes to the general sweep.
      const OdResult res =
        resultOf(solid && square ? api_make_cylinder(circle.centre, path, circle.radius, made)
                                 : api_sweep_face(face, path, solid, made));
      if (res == eOk)
        body = OdModelerBody::wrap(made);
      return res;
    }
    std::vector<std::vector<position>> loops;
    // Collects the corners of the outer loop and of the holes. One curved edge in any loop sends
    // the whole face to api_sweep_face, and the corners gathered so far are dropped.
    for (LOOP* l = face->loop(); l; l = l->next()) {
      loops.emplace_back();
      if (!cornersOf(l, loops.back())) {
        // Arcs, ellipses and splines: the kernel's prism of the face.
        const OdResult res = resultOf(api_sweep_face(face, path, solid, made));
        if (res == eOk)
          body = OdModelerBody::wrap(made);
        return res;
      }
    }
    const OdResult res = resultOf(api_sweep_planar_polygons(loops, path, solid, made));
    if (res == eOk)
      body = OdModelerBody::wrap(made);
    return res;
  }

  // A closed profile swept along a path curve, kept square to it; the path's start need not touch
  // the profile (the profile is swept as it stands).
  OdResult sweep(const OdDbEntity* profile, const OdDbEntity* path, const OdDbSweepOptions&, bool solid,
                 OdRxObjectPtr& body) override
  {
    // The sweep options have no name here and do not affect the result.
    body.release();
    if (!profile || !path)
      return eInvalidInput;
    Scratch scratch;
    FACE* face = nullptr;
    if (const OdResult res = profileFace(profile, scratch, face); res != eOk)
      return res;
    std::vector<EDGE*> edges;
    // Each later step runs only while o is good, so the first failure is the one reported. The
    // edges and the spine are put in the scratch either way.
    outcome o = edgesOf(path, edges);
    for (EDGE* e : edges)
      scratch.add(e);
    BODY* spine = nullptr;
    if (o.ok())
      o = api_make_ewire(int(edges.size()), edges.data(), spine);
    scratch.add(spine);
    BODY* made = nullptr;
    if (o.ok())
      o = api_sweep_face_along(face, spine, solid, made);
    const OdResult res = resultOf(o);
    if (res == eOk)
      body = OdModelerBody::wrap(made);
    return res;
  }

  // Cross sections only, ruled between neighbours; guides and a path are not followed.
  OdResult loft(const OdArray<OdDbEntityPtr>& sections, const OdArray<OdDbEntityPtr>& guides, const OdDbEntity* path,
                const OdDbLoftOptions&, bool solid, OdRxObjectPtr& body) override
  {
    body.release();
    // Answered as not implemented rather than ignored, since a loft without its guides or path
    // would be a different shape from the one asked for.
    if (!guides.isEmpty() || path)
      return eNotImplementedYet;
    Scratch scratch;
    std::vector<BODY*> wires;
    for (const OdDbEntityPtr& section : sections) {
      std::vector<EDGE*> edges;
      // Sections go through the same check as boundaries, so each must be a closed curve. A null
      // section fails the whole loft.
      OdResult res = section.isNull() ? eInvalidInput : boundaryEdges(section.get(), edges, scratch);
      BODY* wire = nullptr;
      if (res == eOk)
        res = resultOf(api_make_ewire(int(edges.size()), edges.data(), wire));
      scratch.add(wire);
      if (res != eOk)
        return res;
      // The wires must last until api_loft_wires has run, which they do because the scratch covers
      // the whole method and not one pass of the loop.
      wires.push_back(wire);
    }
    BODY* made = nullptr;
    const OdResult res = resultOf(api_loft_wires(wires, solid, made));
    if (res == eOk)
      body = OdModelerBody::wrap(made);
    return res;
  }

  // Turns of a straight-edged profile in a plane through the axis: rings, discs, cylinder walls,
  // bores and cones, whole or part of a turn.
  OdResult revolve(const OdDbEntity* profile, const OdGePoint3d& axisPoint, const OdGeVector3d& axisDir,
                   double angle, double, const OdDbRevolveOptions&, bool solid, OdRxObjectPtr& body) override
  {
    body.release();
    // Comparing the axis point with itself looks pointless but catches NaN coordinates, which are
    // not equal to themselves.
    if (!profile || axisDir.isZeroLength() || !std::isfinite(angle) || !axisPoint.isEqualTo(axisPoint))
      return eInvalidInput;
    if (!solid)
      return eNotImplementedYet; // revolved surfaces are not bodies of this modeller
    Scratch scratch;
    FACE* face = nullptr;
    if (const OdResult res = profileFace(profile, scratch, face); res != eOk)
      return res;
    // Filled by cornersOf while the route is being chosen, and read only when that call returned
    // true. A face with a hole skips the call and goes to api_revolve_face, since the polygon
    // route takes a single loop.
    std::vector<position> corners;
    BODY* made = nullptr;
    // A profile of straight edges turns into the modeller's own faces; any other on the kernel.
    const OdResult res = face->loop()->next() || !cornersOf(face->loop(), corners)
                           ? resultOf(api_revolve_face(face, pos(axisPoint), uv(axisDir), angle, solid, made))
                           : resultOf(api_revolve_polygon(corners, pos(axisPoint), uv(axisDir), angle, made));
    if (res == eOk)
      body = OdModelerBody::wrap(made);
    return res;
  }

  OdResult slice(OdRxObjectPtr& body, const OdGePlane& plane, bool getNegative, OdRxObjectPtr& negative) override
  {
    negative.release();
    const OdModelerBody* holder = OdModelerBody::cast(body.get()).get();
    // A body without a lump has no material to cut, and a sheet has no inside, so both are
    // refused.
    if (!holder || !holder->body() || !holder->body()->lump() || is_sheet_body(holder->body()))
      return eInvalidInput;
    ENTITY_LIST all;
    all.add(holder->body());
    SPAbox box;
    api_get_entity_box(all, box);
    if (box.empty())
      return eInvalidInput;
    // The cut is described by a point of the plane near the body instead of the plane's own
    // origin, which may lie far away. For a box from (0,0,0) to (10,10,10) and the plane z = 4,
    // the middle (5,5,5) lies 1 above it and gives (5,5,4).
    const position mid = box.low + 0.5 * (box.high - box.low);
    const OdGeVector3d n = plane.normal().normal();
    const OdGePoint3d onPlane = odPoint(mid) - n * plane.signedDistanceTo(odPoint(mid));
    // The modeller slices flat solids itself and hands curved ones to the kernel.
    return sliceBody(holder->body(), onPlane, n, getNegative, body, negative);
  }

  // The halves a slice made, taken when it worked; a half with nothing in it is no solid, and
  // nothing on the positive side is a failure.
  static OdResult halves(OdResult res, BODY* positive, BODY* below, OdRxObjectPtr& body, OdRxObjectPtr& negative)
  {
    // The second cut can fail after the first has worked, so a positive half may already exist and
    // has to be deleted. The caller's body is not touched.
    if (res != eOk) {
      if (positive)
        api_del_entity(positive);
      return res;
    }
    // With the whole solid on the positive side the other half has no lump. It is deleted and
    // negative stays null, which is still a success.
    if (below && !below->lump()) {
      api_del_entity(below);
      below = nullptr;
    }
    if (!positive->lump()) {
      api_del_entity(positive);
      if (below)
        api_del_entity(below);
      return eGeneralModelingFailure;
    }
    // Assigning here drops the reference to the old holder and may delete the source body with it,
    // so both cuts have to be finished before this point.
    body = OdModelerBody::wrap(positive);
    if (below)
      negative = OdModelerBody::wrap(below);
    return eOk;
  }

  // A solid cut by the plane: the half the normal points to, and the other half.
  static OdResult sliceBody(BODY* source, const OdGePoint3d& onPlane, const OdGeVector3d& n, bool getNegative,
                            OdRxObjectPtr& body, OdRxObjectPtr& negative)
  {
    BODY *positive = nullptr, *below = nullptr;
    OdResult res = resultOf(api_slice_body(source, pos(onPlane), uv(n), positive));
    // The other half comes from cutting the same source again with the normal reversed, and only
    // when the caller asked for it.
    if (res == eOk && getNegative)
      res = resultOf(api_slice_body(source, pos(onPlane), uv(-n), below));
    return halves(res, positive, below, body, negative);
  }

  OdResult wireframe(const OdRxObject* body, OdArray<OdArray<OdGePoint3d>>& polylines) override
  {
    polylines.clear();
    const OdModelerBody* holder = OdModelerBody::cast(body).get();
    if (!holder || !holder->body())
      return eInvalidInput;
    ENTITY_LIST edges;
    api_get_edges(holder->body(), edges);
    for (int i = 0; i < edges.count(); ++i) {
      const EDGE* e = static_cast<const EDGE*>(edges[i]);
      double low, high;
      edge_param_range(e, low, high);
      OdArray<OdGePoint3d> points;
      const edge_curve& g = e->geometry();
      if (g.kind == edge_curve::kLine) {
        // A straight edge needs just this point and the end point added after the branch.
        points.push_back(odPoint(e->start_pos()));
      } else {
        // Arcs are cut into steps of at most a thirty-second of pi, with no fewer than 8: a full
        // circle gets 64, a quarter 16, and an arc of 0.1 radians gets 8. Other curves get 64
        // whatever their length.
        const int steps = g.kind == edge_curve::kArc ? std::max(8, int(std::ceil((high - low) / (M_PI / 32)))) : 64;
        // Stops one step short of the end, because the last point is taken from the edge's own end
        // position and so meets the neighbouring edge without rounding.
        for (int k = 0; k < steps; ++k) {
          const double t = low + (high - low) * k / steps;
          points.push_back(odPoint(g.kind == edge_curve::kArc ? g.eval_arc(t) : g.eval_spline(t)));
        }
      }
      points.push_back(odPoint(e->end_pos()));
      polylines.push_back(points);
    }
    return eOk;
  }

  OdResult facets(const OdRxObject* body, OdArray<OdGePoint3d>& vertices, OdArray<OdInt32>& faceList,
                  OdArray<OdGeVector3d>& normals) override
  {
    // A deviation of zero stands for having no view, which selects the coarsest tolerance.
    return facets(body, 0.0, vertices, faceList, normals);
  }

  OdResult facets(const OdRxObject* body, double deviation, OdArray<OdGePoint3d>& vertices,
                  OdArray<OdInt32>& faceList, OdArray<OdGeVector3d>& normals) override
  {
    vertices.clear(), faceList.clear(), normals.clear();
    const OdModelerBody* holder = OdModelerBody::cast(body).get();
    if (!holder || !holder->body())
      return eInvalidInput;
    ENTITY_LIST faces;
    api_get_faces(holder->body(), faces);
    SPAbox box;
    api_get_entity_box(faces, box);
    // Chords within the view's resolution of the faces, kept between a hundred-thousandth and a
    // thousandth of the body's size (a thousandth without a view), so that the count of triangles
    // stays bounded however far the view is zoomed in.
    facet_options options;
    if (!box.empty()) {
      const double size = (box.high - box.low).len();
      // For a body of size 1000 the limits are 0.01 and 1: a deviation of 0.001 is raised to 0.01,
      // one of 0.5 is kept, and zero or a non-finite one gives 1. A body without a usable size
      // keeps the default options.
      if (size > 0.0 && std::isfinite(size))
        options.surfaceTolerance = deviation > 0.0 && std::isfinite(deviation)
                                     ? std::clamp(deviation, size * 1e-5, size * 1e-3)
                                     : size * 1e-3;
    }
    for (int i = 0; i < faces.count(); ++i) {
      INDEXED_MESH mesh;
      // A face that cannot be meshed is left out and the others are still returned, so eOk does
      // not promise that every face is present.
      if (!api_facet_entity(faces[i], options, mesh).ok())
        continue;
      // Mesh indexes start at 0 for each face, so they are shifted by the vertices already stored:
      // after a face with 4 vertices, vertex 0 of the next becomes 4. Faces do not share vertices,
      // which keeps the normals of neighbouring faces apart and the edges between them sharp.
      const OdInt32 base = OdInt32(vertices.size());
      std::vector<SPAvector> sum(mesh.vertices.size());
      for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        // The product of two side vectors is their cross product, with a length of twice the
        // triangle's area. It is summed unscaled, so large triangles weigh more in a vertex's
        // normal than small ones.
        const SPAvector n = (mesh.vertices[size_t(b)] - mesh.vertices[size_t(a)]) *
                            (mesh.vertices[size_t(c)] - mesh.vertices[size_t(a)]);
        for (int v : {a, b, c})
          sum[size_t(v)] = sum[size_t(v)] + n;
        // Each triangle takes four entries, the corner count and then three vertex indexes, for
        // example 3, 4, 5, 6.
        faceList.push_back(3);
        for (int v : {a, b, c})
          faceList.push_back(base + v);
      }
      for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        vertices.push_back(odPoint(mesh.vertices[v]));
        OdGeVector3d n(sum[v].x, sum[v].y, sum[v].z);
        // A vertex with no triangle, or whose triangles cancel out, has a zero sum that cannot be
        // scaled to unit length. The zero vector is still stored, because normals must match
        // vertices one for one.
        normals.push_back(n.isZeroLength() ? n : n.normal());
      }
    }
    return eOk;
  }

  OdResult saveText(const OdRxObject* body, OdArray<OdString>& lines) override
  {
    lines.clear();
    const OdModelerBody* holder = OdModelerBody::cast(body).get();
    if (!holder || !holder->body())
      return eInvalidInput;
    std::vector<std::string> text;
    const OdResult res = resultOf(api_save_body_text(holder->body(), text));
    // Copied whatever the result was, so a caller should go by the returned code and not by
    // whether there are lines.
    for (const std::string& line : text)
      lines.push_back(OdString(line));
    return res;
  }

  OdResult restoreText(const OdArray<OdString>& lines, OdRxObjectPtr& body) override
  {
    OdString why;
    return restoreText(lines, body, why);
  }

  OdResult restoreText(const OdArray<OdString>& lines, OdRxObjectPtr& body, OdString& why) override
  {
    // Both outputs are reset first. Afterwards either body is set and why is empty, or body is
    // null and why carries the modeller's text.
    body.release();
    why = OdString();
    std::vector<std::string> text;
    for (const OdString& line : lines)
      text.push_back(line.toUtf8());
    BODY* made = nullptr;
    const outcome o = api_restore_body_text(text, made);
    const OdResult res = resultOf(o);
    if (res == eOk)
      body = OdModelerBody::wrap(made);
    else
      why = OdString(o.error_text());
    return res;
  }

  // Works on a copy, because other references may share the holder, and puts the copy in place
  // only once the matrix has been applied. On any failure body still refers to the old one.
  OdResult transform(OdRxObjectPtr& body, const OdGeMatrix3d& xfm) override
  {
    const OdModelerBody* holder = OdModelerBody::cast(body.get()).get();
    if (!holder || !holder->body())
      return eInvalidInput;
    // Takes the upper three rows of the matrix, with the translation in the fourth column. The
    // bottom row is not passed on.
    SPAtransf t;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c)
        t.m[r][c] = xfm.entry[r][c];
    BODY* moved = nullptr;
    OdResult res = resultOf(api_copy_body(holder->body(), moved));
    if (res != eOk)
      return res;
    res = resultOf(api_apply_transf(moved, t));
    if (res != eOk) {
      // The copy is not wrapped yet, so nothing else would delete it.
      api_del_entity(moved);
      // A body that cannot follow the matrix stays as it was.
      return res == eNotImplementedYet ? eNotApplicable : res;
    }
    body = OdModelerBody::wrap(moved);
    return eOk;
  }
};
} // namespace

// Every call returns the same creator, made on the first one. Callers must not delete it.
OdModelerGeometryCreator* GetVyModelerGeometryCreator()
{
  // Never destroyed: the service slot may still hold it when statics go at exit.
  static auto* creator = new OdStaticRxObject<BridgeGeometryCreator>();
  return creator;
}
