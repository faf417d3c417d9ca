// The modeller's planar work: regions from curves and contours, the contours and area of a
// region, containment, offsets of regions and curves, and where two curves meet.
#include <cmath>
#include <list>
#include <memory>

#include "AcisModeler.h"
#include "CVySpatialModeler.h"
#include "DbLine.h"
#include "DbArc.h"
#include "DbPolyline.h"
#include "ModelerExtension.h"
#include "OdError.h"
#include "Vy3DAuxiliaryFunctions.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GePlane.h"

using namespace DD_SpatialAux;

namespace
{
position ge2spaPoint(const OdGePoint3d& p) { return position(p.x, p.y, p.z); }
OdGePoint3d spa2gePoint(const position& p) { return OdGePoint3d(p.x, p.y, p.z); }

// Owns a body made only for the call.
struct OwnedBody
{
  // Set this back to null to hand the body over, as offsetRegion does once the region holds it.
  // Otherwise the destructor deletes it on every way out, early returns included.
  BODY* body = nullptr;
  ~OwnedBody()
  {
    if (body)
      api_del_entity(body);
  }
};

double curveLength(const OdDbCurve* curve)
{
  double end = 0.0, length = 0.0;
  if (curve->getEndParam(end) != eOk || curve->getDistAtParam(end, length) != eOk)
    return 0.0;
  return length;
}

// The Ge curves of a loop's edges, in loop order, each moved by xfm when given.
std::vector<OdGeCurve3d*> loopCurves(const LOOP* loop, const OdGeMatrix3d* xfm)
{
  // These are bare pointers to new curves; the caller must pass them to destroy once database
  // curves have been made from them.
  std::vector<OdGeCurve3d*> out;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  const COEDGE* first = loop->start();
  // The coedges of a closed loop form a ring, so the walk ends on coming back to first; a null
  // next ends it too. An edge that does not convert is left out, so the result can be shorter than
  // the loop.
  for (const COEDGE* c = first; c;) {
    OdGeCurve3d* curve = nullptr;
    if (c->edge() && bridge->convertEdgeToCurve(c->edge(), curve) == 0 && curve) {
      if (xfm)
        curve->transformBy(*xfm);
      out.push_back(curve);
    }
    c = c->next();
    if (c == first)
      break;
  }
  return out;
}

void destroy(std::vector<OdGeCurve3d*>& curves)
{
  for (OdGeCurve3d* c : curves)
    delete c;
  curves.clear();
}

// Leaves the Ge curves to the caller. Normal, extents and flag are reset, not worked out, so a
// contour made here carries its curves alone; getVyRegionFromFlatFace later sets extents on the
// region, not on its contours.
void createContourFromElements(std::vector<OdGeCurve3d*>& curves, VyContour& contour)
{
  contour.curves.clear();
  for (OdGeCurve3d* ge : curves)
    if (OdDbCurvePtr made = dbCurveOf(*ge))
      contour.curves.push_back(made);
  contour.normal = OdGeVector3d();
  contour.extents = OdGeExtents3d();
  contour.flag = false;
}

// The outer loop and the holes of a set of loops as a region; 5 when none is external.
OdResult regionOfLoops(const std::vector<const LOOP*>& loops, const OdGeMatrix3d* xfm, VyRegion& region)
{
  // The outer loop has to be known before any contour is stored, hence two passes. With three
  // loops of which the second is external, outer is 1 and loops 0 and 2 become holes.
  int outer = -1;
  for (size_t i = 0; i < loops.size(); ++i) {
    bool external = false;
    DD_SpatialAPIRun::run_api_no_message(api_loop_external(loops[i], external));
    if (external)
      outer = int(i);
  }
  if (outer < 0)
    return eInvalidInput;
  // Holes are appended, so the region must come in empty: getAllContoursFromRegion uses a fresh
  // one, and getVyRegionFromFlatFace clears its own first.
  for (size_t i = 0; i < loops.size(); ++i) {
    std::vector<OdGeCurve3d*> curves = loopCurves(loops[i], xfm);
    VyContour contour;
    createContourFromElements(curves, contour);
    destroy(curves);
    if (int(i) == outer)
      region.outer = contour;
    else
      region.holes.push_back(contour);
  }
  return eOk;
}

// The first face's normal stands for the whole body, which holds because a region is flat. A body
// without faces gives +Z.
unit_vector regionNormal(BODY* body)
{
  ENTITY_LIST faces;
  api_get_faces(body, faces);
  return faces.count() > 0 ? static_cast<FACE*>(faces[0])->normal() : unit_vector(0, 0, 1);
}

// Values other than 1 and 2, negative ones included, become 0, so the modeller gets no gap type
// beyond these three.
int gapOf(int gapType) { return gapType == 2 ? 2 : gapType == 1 ? 1 : 0; }

// The edges of a wire body in travel order, with whether each runs against its own direction.
std::vector<std::pair<EDGE*, bool>> wireEdges(const WIRE* wire)
{
  std::vector<std::pair<EDGE*, bool>> out;
  const COEDGE* first = wire->coedge();
  for (const COEDGE* c = first; c;) {
    out.emplace_back(c->edge(), c->sense() == REVERSED);
    c = c->next();
    if (c == first)
      break;
  }
  return out;
}

ENTITY_LIST edgesOf(BODY* body)
{
  ENTITY_LIST edges;
  api_get_edges(body, edges);
  return edges;
}

// Whether any edge of a meets any of b.
bool edgesIntersect(const ENTITY_LIST& a, const ENTITY_LIST& b)
{
  if (a.count() == 0 || b.count() == 0)
    return false;
  for (int i = 0; i < a.count(); ++i)
    for (int k = 0; k < b.count(); ++k) {
      std::vector<position> meet;
      if (api_intersect_curves(static_cast<EDGE*>(a[i]), static_cast<EDGE*>(b[k]), meet).ok() &&
          !meet.empty())
        return true;
    }
  return false;
}

// Whether p lies inside the closed wire's area.
bool insideWire(BODY* wire, const position& p)
{
  // A wire has no area to test against, so a temporary sheet is laid over it and deleted on
  // return. A point on the outline answers boundary, not inside, and so gives false.
  OwnedBody sheet;
  if (!api_cover_planar_wires({wire}, sheet.body).ok())
    return false;
  point_containment where = point_outside;
  api_point_in_body(p, sheet.body, where);
  return where == point_inside;
}
} // namespace

EDGE* CVySpatialModeler::substituteCurvesBySpline(OdArray<OdRxObjectPtr>& curves)
{
  // Each curve gives its start point and the length run so far; the last end point finishes the
  // list. Three curves of length 3, 4 and 5 give four points at 0, 3, 7 and 12. The curves must
  // already be a chain in order, as an end is not compared with the next start.
  std::vector<position> points;
  std::vector<double> params;
  double s = 0.0;
  OdGePoint3d last;
  for (const OdRxObjectPtr& object : curves) {
    const OdDbCurve* curve = OdDbCurve::cast(object.get()).get();
    if (!curve)
      return nullptr;
    OdGePoint3d start;
    curve->getStartPoint(start);
    curve->getEndPoint(last);
    points.push_back(ge2spaPoint(start));
    params.push_back(s);
    s += curveLength(curve);
  }
  if (points.empty())
    return nullptr;
  points.push_back(ge2spaPoint(last));
  params.push_back(s);
  EDGE* edge = nullptr;
  if (!api_curve_spline2_periodic(int(points.size()), points.data(), params.data(), edge).ok())
    return nullptr;
  return edge;
}

EDGE* CVySpatialModeler::substituteCurvesBySpline(ENTITY_LIST& edges)
{
  // Same scheme as for curves, with ends and length read from the edge itself. An entity that is
  // not an EDGE ends the call with null before anything has been made.
  std::vector<position> points;
  std::vector<double> params;
  double s = 0.0;
  position last;
  for (int i = 0; i < edges.count(); ++i) {
    if (!is_EDGE(edges[i]))
      return nullptr;
    const EDGE* e = static_cast<EDGE*>(edges[i]);
    points.push_back(e->start_pos());
    params.push_back(s);
    s += e->length();
    last = e->end_pos();
  }
  if (points.empty())
    return nullptr;
  points.push_back(last);
  params.push_back(s);
  EDGE* edge = nullptr;
  if (!api_curve_spline2_periodic(int(points.size()), points.data(), params.data(), edge).ok())
    return nullptr;
  return edge;
}

bool CVySpatialModeler::regionFromCurves(OdArray<OdRxObjectPtr>& curves, OdSmartPtr<OdDbRegion>& region)
{
  region.release();
  try {
    if (curves.size() > 1000) {
      // A chain of many tiny lines is a smooth outline drawn finely: one spline stands for it.
      bool lines = true;
      double longest = 0.0;
      OdGeExtents3d box;
      for (const OdRxObjectPtr& object : curves) {
        const OdDbLine* line = OdDbLine::cast(object.get()).get();
        if (!line) {
          lines = false;
          break;
        }
        OdGePoint3d s, e;
        line->getStartPoint(s), line->getEndPoint(e);
        longest = std::max(longest, s.distanceTo(e));
        box.addPoint(s);
      }
      // The longest line must stay under a hundredth of the diagonal of the box round the start
      // points. A circle of diameter 100 drawn with 2000 lines has segments of about 0.16 against
      // a limit of about 1.41 and qualifies; one line of length 2 in it would send the whole chain
      // down the ordinary path.
      if (lines && longest < 0.01 * box.minPoint().distanceTo(box.maxPoint())) {
        EDGE* spline = substituteCurvesBySpline(curves);
        if (!spline)
          return false;
        ENTITY_LIST one;
        one.add(spline);
        const bool made = createRegionFromEdges2(region, one) == eOk;
        OdDbCurvePtr curve;
        // The caller's curves are replaced only when the region was made and the spline converts
        // back; otherwise they stay as given. The conversion reads the edge, so it must come
        // before the delete.
        if (made && edgeToCurve(spline, curve)) {
          curves.clear();
          curves.push_back(OdRxObjectPtr(curve.get()));
        }
        deleteEntityList(one);
        return made;
      }
    }
    ENTITY_LIST edges;
    OdRxObjectPtr out;
    const int rc = GetVyModelerExtension()->convertCurvesToEdges(curves, edges, out);
    if (rc != 0) {
      deleteEntityList(edges);
      return false;
    }
    const bool made = createRegionFromEdges2(region, edges) == eOk;
    deleteEntityList(edges);
    return made;
  } catch (const OdError&) {
    region.release();
    return false;
  }
}

bool CVySpatialModeler::regionFromVyRegion(VyRegion& source, OdSmartPtr<OdDbRegion>& region)
{
  region.release();
  const std::vector<OdDbCurvePtr> outerCurves = source.outer.curves;
  // The spline shortcut lives in regionFromCurves, so a long outline goes there; the limit of 1000
  // is the same in both places and has to change in both. A region with holes cannot take this
  // way, because that call has one list of curves and no place for separate loops. The array is
  // local, so the source keeps its own curves even if the shortcut replaces them.
  if (outerCurves.size() > 1000 && source.holes.empty()) {
    OdArray<OdRxObjectPtr> curves;
    for (const OdDbCurvePtr& c : outerCurves)
      curves.push_back(OdRxObjectPtr(c.get()));
    return regionFromCurves(curves, region);
  }
  ENTITY_LIST outer;
  std::list<ENTITY_LIST> holes;
  auto cleanUp = [&] {
    deleteEntityList(outer);
    for (ENTITY_LIST& h : holes)
      deleteEntityList(h);
  };
  // Any contour that cannot be converted fails the whole region.
  if (makeEDGES(outerCurves, outer) != eOk) {
    cleanUp();
    return false;
  }
  for (const VyContour& hole : source.holes) {
    ENTITY_LIST edges;
    const OdResult rc = makeEDGES(hole.curves, edges);
    // Stored before the result is checked, so that edges from a hole that failed part-way are
    // within reach of cleanUp. A hole that gives no edges but reports eOk adds no loop.
    if (edges.count() > 0)
      holes.push_back(edges);
    if (rc != eOk) {
      cleanUp();
      return false;
    }
  }
  const bool made = createRegionFromLoops(region, outer, holes) == eOk;
  cleanUp();
  return made;
}

bool CVySpatialModeler::vycontourFromCurves(const OdArray<OdRxObjectPtr>& curves, VyContour& contour)
{
  contour.curves.clear();
  contour.flag = false;
  if (curves.empty())
    return false;
  OdGeExtents3d box;
  bool planar = false;
  for (const OdRxObjectPtr& object : curves) {
    OdDbCurvePtr curve = OdDbCurve::cast(object.get());
    if (curve.isNull())
      continue;
    if (!planar) {
      OdGeCurve3d* ge = nullptr;
      curve->getOdGeCurve(ge);
      // The Ge curve handed out has to be deleted here, and the unique_ptr does so even if a later
      // call raises. It can be null, which is why it is tested before isPlanar.
      std::unique_ptr<OdGeCurve3d> owned(ge);
      getBBoxCurve(curve, box);
      OdGePlane plane;
      if (ge && ge->isPlanar(plane)) {
        contour.normal = plane.normal();
        planar = true;
      }
    } else {
      OdGeExtents3d one;
      getBBoxCurve(curve, one);
      if (!box.isValidExtents())
        box = one;
      else if (one.isValidExtents())
        box.addExt(one);
    }
    contour.curves.push_back(curve);
  }
  contour.extents = box;
  return true;
}

OdResult CVySpatialModeler::getAllContoursFromRegion(OdSmartPtr<OdDbRegion> region,
                                                     std::vector<VyRegion>& regions)
{
  BODY* body = GetVyModelerExtension()->getRegionBody(region);
  if (!body)
    return eInvalidInput;
  // Each lump is a separate area with its own outer loop. Asking for the loops of the whole body
  // at once would mix several outer loops, and regionOfLoops keeps only one and would store the
  // others as holes.
  for (LUMP* lump = body->lump(); lump; lump = lump->next()) {
    ENTITY_LIST list;
    DD_SpatialAPIRun::run_api_no_message(api_get_loops(lump, list));
    std::vector<const LOOP*> loops;
    for (int i = 0; i < list.count(); ++i)
      loops.push_back(static_cast<LOOP*>(list[i]));
    if (loops.empty())
      return eInvalidInput;
    VyRegion area;
    if (regionOfLoops(loops, nullptr, area) != eOk)
      return eInvalidInput;
    regions.push_back(area);
  }
  return eOk;
}

OdResult CVySpatialModeler::getVyRegionFromFlatFace(OdSmartPtr<OdDbEntity> entity, OdDbSubentId& id,
                                                    VyRegion& region)
{
  region.clear();
  if (entity.isNull())
    return eNotApplicable;
  if (id.type() != OdDbFullSubentPath::kFaceSubentType)
    return eInvalidInput;
  BODY* body = entityBody(entity.get());
  if (!body)
    return eInvalidInput;
  // Loop geometry is stored in the body's own space, so when the body carries a transform the
  // curves must be moved by it to lie where the entity does.
  OdGeMatrix3d xfm;
  const bool moved = GetVyModelerExtension()->getBodyTransform(body, xfm);
  ENTITY_LIST faces;
  DD_SpatialAPIRun::run_api_no_message(api_get_faces(body, faces));
  const OdGsMarker index = id.index();
  // Ids count from 1 and the list from 0: index 3 is faces[2], and 0 is refused. The index is only
  // meaningful in the order in which api_get_faces lists this body's faces.
  if (index < 1 || index > faces.count())
    return eInvalidInput;
  FACE* face = static_cast<FACE*>(faces[int(index - 1)]);
  if (getFaceType(entity, face) != CVyImbraModelerExtension::kPlanar)
    return eInvalidInput;
  std::vector<const LOOP*> loops;
  for (LOOP* l = face->loop(); l; l = l->next())
    loops.push_back(l);
  if (regionOfLoops(loops, moved ? &xfm : nullptr, region) != eOk) {
    region.clear();
    return eInvalidInput;
  }
  getBBoxFace(entity, id, region.extents);
  return eOk;
}

bool CVySpatialModeler::faceHasHoles(OdSmartPtr<OdDbEntity> entity, OdDbSubentId id)
{
  if (id.type() != OdDbFullSubentPath::kFaceSubentType || entity.isNull())
    return false;
  VyRegion region;
  // A modeller failure arrives here as a raised OdError and becomes false, as do a curved face and
  // a bad index. False therefore does not prove that a face is without holes.
  try {
    return getVyRegionFromFlatFace(entity, id, region) == eOk && !region.holes.empty();
  } catch (const OdError&) {
    return false;
  }
}

double CVySpatialModeler::getAreaRegion(OdSmartPtr<OdDbRegion> region, OdResult& status)
{
  status = eOk;
  try {
    BODY* body = GetVyModelerExtension()->getRegionBody(region);
    if (!body) {
      status = eInvalidInput;
      return 0.0;
    }
    double area = 0.0, accuracy = 0.0;
    if (!api_ent_area(body, 1e-07, area, accuracy).ok()) {
      status = eGeneralModelingFailure; // no area is not an area of 0
      return 0.0;
    }
    return area;
  } catch (const OdError&) {
    status = eInvalidInput;
    return 0.0;
  }
}

bool CVySpatialModeler::pointInsideRegion(OdSmartPtr<OdDbRegion> region, const OdGePoint3d& point,
                                          CONTAINMENTDATA& data, double tolerance)
{
  data = CONTAINMENTDATA();
  if (region.isNull())
    return false;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  BODY* body = bridge->getRegionBody(region);
  if (!body)
    return false;
  bridge->prepareConversion();
  ENTITY_LIST list;
  list.add(body);
  SPAbox box;
  DD_SpatialAPIRun::run_api_no_message(api_get_entity_box(list, box));
  // Far from the region's box it cannot be inside: no need to ask the modeller.
  const double p[3] = {point.x, point.y, point.z};
  const double low[3] = {box.low.x, box.low.y, box.low.z};
  const double high[3] = {box.high.x, box.high.y, box.high.z};
  // The tolerance widens this box check alone and is not passed to the modeller. With a box from 0
  // to 10 in x and a tolerance of 0.01, x = 10.02 ends here, while 10.005 goes on and the modeller
  // decides.
  for (int i = 0; i < 3; ++i)
    if (p[i] < low[i] - tolerance || p[i] > high[i] + tolerance)
      return false;
  point_containment where = point_outside;
  api_clear_global_error();
  DD_SpatialAPIRun::run_api_no_message(api_point_in_body(ge2spaPoint(point), body, where));
  if (where == point_inside)
    data.inside = true;
  else if (where == point_boundary)
    data.inside = data.onBoundary = true;
  return data.inside;
}

bool CVySpatialModeler::isIntersectionCrossing(ENTITY_LIST&, bool, ENTITY_LIST&, bool, const OdGePoint3d&,
                                               IntersectionData& record)
{
  // Only the record is read, so its ends and relations must be filled before the call, as
  // intersectCurves does. Away from the ends, one crossing relation out of the two is not enough.
  if (record.firstEnd != 0 || record.secondEnd != 0)
    return true;
  return record.relationA == cur_cur_cross && record.relationB == cur_cur_cross;
}

bool CVySpatialModeler::intersectCurves(OdSmartPtr<OdDbCurve> first, OdSmartPtr<OdDbCurve> second,
                                        std::vector<OdGePoint3d>& points,
                                        std::vector<IntersectionData>& records)
{
  points.clear();
  records.clear();
  if (first.isNull() || second.isNull())
    return false;
  GetVyModelerExtension()->prepareConversion();
  ENTITY_LIST a, b;
  if (!curveToEdge(first, a))
    return false;
  if (!curveToEdge(second, b)) {
    deleteEntityList(a);
    return false;
  }
  // One curve can become several edges, so only the low end of the first edge is the curve's start
  // (1) and only the high end of the last is its end (2). In a list of three, a hit at the low end
  // of edge 1 is a joint and gives 0. The margin of 1e-6 is in parameter units, not distance.
  auto endKind = [](const ENTITY_LIST& edges, int i, double t) {
    double low, high;
    edge_param_range(static_cast<EDGE*>(edges[i]), low, high);
    if (i == 0 && std::fabs(t - low) <= 1e-6)
      return 1;
    if (i == edges.count() - 1 && std::fabs(t - high) <= 1e-6)
      return 2;
    return 0;
  };
  bool allAnswered = true;
  for (int i = 0; i < a.count(); ++i)
    for (int k = 0; k < b.count(); ++k) {
      std::vector<curve_curve_int> hits;
      if (!api_intersect_curves(static_cast<EDGE*>(a[i]), static_cast<EDGE*>(b[k]), hits).ok()) {
        allAnswered = false; // a pair the modeller cannot intersect: the answer is not complete
        continue;
      }
      // Hits are stored as found, without removing repeats: one at a joint can be reported by both
      // edges that meet there.
      for (const curve_curve_int& hit : hits) {
        points.push_back(spa2gePoint(hit.point));
        IntersectionData record;
        record.firstEdge = i;
        record.secondEdge = k;
        record.firstParam = hit.param1;
        record.secondParam = hit.param2;
        record.firstEnd = endKind(a, i, hit.param1);
        record.secondEnd = endKind(b, k, hit.param2);
        record.relationA = hit.low_rel;
        record.relationB = hit.high_rel;
        record.crossing = isIntersectionCrossing(a, false, b, false, points.back(), record);
        records.push_back(record);
      }
    }
  deleteEntityList(a);
  deleteEntityList(b);
  return allAnswered;
}

bool CVySpatialModeler::offsetRegion(OdSmartPtr<OdDbRegion> region, double distance, int gapType,
                                     bool withHoles, OdSmartPtr<OdDbRegion>& result)
{
  // Written as a negated "greater than" so that a NaN distance is refused along with sizes of 1e-6
  // or less.
  if (!(std::fabs(distance) > 1e-6) || region.isNull())
    return false;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  BODY* body = bridge->getRegionBody(region);
  if (!body)
    return false;
  std::vector<BODY*> outers;
  std::vector<std::vector<BODY*>> inners;
  bridge->getRegionWires(region, outers, inners);
  std::vector<std::unique_ptr<BODY>> owned; // every wire made here goes at the end
  for (BODY* w : outers)
    owned.emplace_back(w);
  for (auto& holes : inners)
    for (BODY* w : holes)
      owned.emplace_back(w);
  const unit_vector normal = regionNormal(body);
  const unit_vector reversed(-normal.x, -normal.y, -normal.z);
  const int gap = gapOf(gapType);
  bool refused = false;
  OwnedBody all; // the offset areas together
  for (size_t i = 0; i < outers.size() && !refused; ++i) {
    BODY* moved = nullptr;
    if (!outers[i] || !api_offset_planar_wire(outers[i], distance, normal, moved, gap).ok() || !moved)
      continue; // this area gives nothing
    owned.emplace_back(moved);
    const ENTITY_LIST outerEdges = edgesOf(moved);
    std::vector<BODY*> kept;
    std::vector<ENTITY_LIST> keptEdges;
    if (withHoles && i < inners.size())
      for (BODY* hole : inners[i]) {
        BODY* holeMoved = nullptr;
        if (!hole || !api_offset_planar_wire(hole, -distance, reversed, holeMoved, gap).ok() || !holeMoved)
          continue; // the hole closes up
        owned.emplace_back(holeMoved);
        const ENTITY_LIST holeEdges = edgesOf(holeMoved);
        // Crossing edges alone would miss a hole that has passed right round the outline. If the
        // outline ends as a 2 by 2 square inside a hole of 12 by 12, no edges meet, but the
        // outline's start lies inside the hole and shows the clash.
        const position probe = static_cast<EDGE*>(outerEdges[0])->start_pos();
        bool clash = insideWire(holeMoved, probe) || edgesIntersect(outerEdges, holeEdges);
        for (const ENTITY_LIST& other : keptEdges)
          clash = clash || edgesIntersect(holeEdges, other);
        if (clash) {
          refused = true;
          break;
        }
        kept.push_back(holeMoved);
        keptEdges.push_back(holeEdges);
      }
    // The break above leaves only the loop over the holes; this one ends the areas as well. One
    // clash refuses the whole offset, not just its own area.
    if (refused)
      break;
    std::vector<BODY*> loops{moved};
    loops.insert(loops.end(), kept.begin(), kept.end());
    BODY* sheet = nullptr;
    if (!api_cover_planar_wires(loops, sheet).ok() || !sheet)
      continue;
    // The first sheet becomes the total and later ones are united into it. A successful union uses
    // up the tool body, here sheet, so it is deleted by hand only when the union fails.
    if (!all.body)
      all.body = sheet;
    else if (!api_boolean(sheet, all.body, UNION).ok()) {
      // Areas whose offsets run into each other cannot be joined here.
      api_del_entity(sheet);
      refused = true;
    }
  }
  // Also reached when no area survived, so an offset that leaves nothing gives false and not an
  // empty region.
  if (refused || !all.body)
    return false;
  OdDbRegionPtr made = OdDbRegion::createObject();
  ENTITY_LIST bodies;
  bodies.add(all.body);
  // The body still belongs to all during this call, so if the region does not take it, the return
  // below deletes it.
  if (bridge->setRegionBody(bodies, 33555132, made) != 0)
    return false;
  all.body = nullptr; // the region holds it
  result = made;
  return true;
}

bool CVySpatialModeler::offsetCurve(OdSmartPtr<OdDbCurve> curve, double distance, int gapType,
                                    std::vector<OdSmartPtr<OdDbCurve>>& result)
{
  result.clear();
  if (curve.isNull())
    return false;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  bridge->prepareConversion();
  OwnedBody wire;
  wire.body = curveToWire(curve);
  if (!wire.body)
    return false;
  const bool closed = curve->isClosed();
  OwnedBody moved;
  // The offset normal is fixed to +Z and the polyline corners keep only x and y, so this fits
  // curves in the XY plane.
  if (!api_offset_planar_wire(wire.body, distance, unit_vector(0, 0, 1), moved.body, gapOf(gapType)).ok() ||
      !moved.body)
    return false;
  ENTITY_LIST wires;
  api_get_wires(moved.body, wires);
  if (wires.count() == 0)
    return false;
  // Each wire is turned into curves by itself. The Ge curves are bare pointers, so each way out of
  // a pass that has any must go through destroy.
  for (int w = 0; w < wires.count(); ++w) {
    std::vector<OdGeCurve3d*> curves;
    std::vector<bool> against;
    std::vector<std::pair<position, position>> ends;
    for (const auto& edge : wireEdges(static_cast<WIRE*>(wires[w]))) {
      OdGeCurve3d* ge = nullptr;
      if (bridge->convertEdgeToCurve(edge.first, ge) == 0 && ge) {
        // The three lists grow together, and only when the edge converts, so index k means the
        // same edge in each. The ends are kept in travel order, swapped for a reversed edge.
        curves.push_back(ge);
        against.push_back(edge.second);
        ends.emplace_back(edge.second ? edge.first->end_pos() : edge.first->start_pos(),
                          edge.second ? edge.first->start_pos() : edge.first->end_pos());
      }
    }
    if (curves.size() == 1) {
      if (OdDbCurvePtr made = dbCurveOf(*curves[0]))
        result.push_back(made);
      destroy(curves);
      continue;
    }
    if (curves.empty())
      continue;
    OdGePoint3d s, e;
    // A first curve without a start or an end gives no corner to begin from, so the whole wire is
    // dropped.
    if (!curves[0]->hasStartPoint(s) || !curves[0]->hasEndPoint(e)) {
      destroy(curves);
      continue;
    }
    bool linesAndArcs = true;
    for (OdGeCurve3d* c : curves)
      linesAndArcs = linesAndArcs && (c->isLinear() || c->type() == OdGe::kCircArc3d);
    // A polyline segment is either straight or a circular arc, so a single curve of another kind,
    // such as a spline, sends the whole wire out as separate curves.
    if (!linesAndArcs) {
      for (OdGeCurve3d* c : curves)
        if (OdDbCurvePtr made = dbCurveOf(*c))
          result.push_back(made);
      destroy(curves);
      continue;
    }
    // Lines and arcs: one polyline with the arcs as bulges.
    OdDbPolylinePtr pline = OdDbPolyline::createObject();
    auto addVertex = [&](const position& p) {
      pline->addVertexAt(pline->numVerts(), OdGePoint2d(p.x, p.y), 0.0, -1.0, -1.0);
    };
    addVertex(ends[0].first);
    for (size_t k = 0; k < curves.size(); ++k) {
      // For a closed square of four edges the corners are the first start plus three ends; the
      // fourth end equals the first start and is not added, which leaves four vertices. If the
      // last end does not come back to the start, its corner is kept.
      const bool closes = closed && k + 1 == curves.size() &&
                          OdGePoint2d(ends[k].second.x, ends[k].second.y)
                            .isEqualTo(OdGePoint2d(ends[0].first.x, ends[0].first.y));
      // A closed polyline closes by itself: its last corner is its first.
      if (!closes)
        addVertex(ends[k].second);
      // The bulge is the tangent of a quarter of the arc's angle, positive when counter-clockwise;
      // 0 is a straight segment. A 90 degree arc gives tan(22.5 degrees), about 0.414. With a
      // normal of -Z it runs clockwise seen from above, so the angles are subtracted the other way
      // round, giving -0.414. Travel against the edge's direction flips the sign once more.
      double bulge = 0.0;
      if (curves[k]->type() == OdGe::kCircArc3d) {
        const auto* arc = static_cast<const OdGeCircArc3d*>(curves[k]);
        bulge = std::fabs(arc->normal().z + 1.0) <= 1e-10 ? std::tan((arc->startAng() - arc->endAng()) / 4)
                                                          : std::tan((arc->endAng() - arc->startAng()) / 4);
        if (against[k])
          bulge = -bulge;
      }
      // The bulge sits on the vertex that starts the segment. Vertex k exists by now even for the
      // closing segment, which adds no vertex of its own.
      pline->setBulgeAt(unsigned(k), bulge);
    }
    pline->setClosed(closed);
    result.push_back(OdDbCurvePtr(pline.get()));
    destroy(curves);
  }
  return true;
}
