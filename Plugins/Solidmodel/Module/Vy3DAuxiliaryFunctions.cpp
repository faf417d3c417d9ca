// Drawing curves to modeller edges, edges to wires and closed wires to regions.
#include "Vy3DAuxiliaryFunctions.h"

#include <memory>

#include <QString>

#include "AcisModeler.h"
#include "CVySpatialModeler.h"
#include "DbPolyline.h"
#include "DbSpline.h"
#include "ModelerExtension.h"
#include "OdError.h"
#include "cvylogging.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"

namespace
{
constexpr const char* kSource = "Plugins/Solidmodel/Vy3DAuxiliaryFunctions";
// What the region's body slot is told it holds: a planar sheet.
constexpr int kRegionBodyKind = 33555132;

// The format must hold one %s and then one %d, for the source name and the line.
void trace(const char* format, int line) { vyLog(QString::asprintf(format, kSource, line)); }
// These are macros so that __LINE__ gives the line where they are used, not a line in trace.
#define VY_TRACE_CATCH_ODERROR() trace("Catch OdError : %s %d", __LINE__)
#define VY_TRACE_CATCH_ANY() trace("Catch ... : %s %d", __LINE__)
#define VY_TRACE_THROW() trace("Throw OdError : %s %d", __LINE__)

position pos(const OdGePoint3d& p) { return {p.x, p.y, p.z}; }
unit_vector uv(const OdGeVector3d& v) { return unit_vector(v.x, v.y, v.z); }

// One edge per segment of a lightweight polyline, in vertex order.
bool polylineEdges(const OdDbPolyline* pline, ENTITY_LIST& edges)
{
  const unsigned int n = pline->numVerts();
  // Four vertices make four segments when closed and three when open. The test for zero keeps the
  // unsigned n - 1 from wrapping round to a huge count.
  const unsigned int segs = pline->isClosed() ? n : (n > 0 ? n - 1 : 0);
  for (unsigned int i = 0; i < segs; ++i) {
    EDGE* edge = nullptr;
    const OdDbPolyline::SegType type = pline->segType(i);
    if (type == OdDbPolyline::kLine) {
      OdGeLineSeg3d seg;
      pline->getLineSegAt(i, seg);
      api_curve_line(pos(seg.startPoint()), pos(seg.endPoint()), edge);
    } else if (type == OdDbPolyline::kArc) {
      OdGeCircArc3d arc;
      pline->getArcSegAt(i, arc);
      // The arc's angles are measured from its reference vector about its normal, so both go along
      // with them; without the reference vector the arc could start at another place on the
      // circle.
      api_curve_arc(pos(arc.center()), arc.radius(), arc.startAng(), arc.endAng(), edge, uv(arc.normal()),
                    uv(arc.refVec()));
    } else
      continue; // a zero-length segment adds nothing
    // One segment without an edge fails the whole polyline. The edges made so far are deleted and
    // the list is emptied, so the caller gets either a complete set or nothing.
    if (!edge) {
      ENTITY_LIST made = edges;
      DD_SpatialAux::deleteEntityList(made);
      edges.clear();
      return false;
    }
    edges.add(edge);
  }
  // A polyline with no usable segment, such as one with a single vertex, counts as a failure too.
  return edges.count() > 0;
}

// The region made around the sheet, or 5 when the slot refuses it (the sheet is deleted then).
OdResult regionOfSheet(BODY* sheet, OdSmartPtr<OdDbRegion>& region)
{
  region = OdDbRegion::createObject();
  ENTITY_LIST bodies;
  bodies.add(sheet);
  // The sheet passes out of the caller's hands here: it goes into the region or is deleted on
  // refusal, so callers must not delete it after either result.
  if (GetVyModelerExtension()->setRegionBody(bodies, kRegionBodyKind, region) != 0) {
    api_del_entity(sheet);
    region.release();
    return eInvalidInput;
  }
  return eOk;
}
} // namespace

namespace DD_SpatialAux
{
void deleteEntityList(ENTITY_LIST& list)
{
  if (list.count() > 0)
    DD_SpatialAPIRun::run_api_no_message(api_del_entity_list(list));
}

// Asks the bridge for any entity's body first and only then by kind: solid, surface, region. Null
// means no body was found, and callers test for that.
BODY* entityBody(const OdDbEntity* entity)
{
  if (!entity)
    return nullptr;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  BODY* body = nullptr;
  try {
    // An error here only means the general route failed, so it is dropped and the calls by kind
    // still get their turn. Those stand outside the try, so an OdError from them reaches the
    // caller.
    body = bridge->getEntityBody(OdDbEntityPtr(entity));
  } catch (const OdError&) {
    body = nullptr;
  }
  if (body)
    return body;
  if (OdDb3dSolid* solid = OdDb3dSolid::cast(entity).get())
    return bridge->getSolidBody(OdDb3dSolidPtr(solid));
  if (OdDbSurface* surface = OdDbSurface::cast(entity).get())
    return bridge->getSurfaceBody(OdDbSurfacePtr(surface));
  if (OdDbRegion* region = OdDbRegion::cast(entity).get())
    return bridge->getRegionBody(OdDbRegionPtr(region));
  return nullptr;
}

// Tries three routes in turn: the bridge's list conversion, its single conversion, then the
// polyline's own segments. The first that yields anything wins, and edges is emptied at the start.
bool curveToEdge(OdSmartPtr<OdDbCurve> curve, ENTITY_LIST& edges)
{
  edges.clear();
  if (curve.isNull())
    return false;
  CVyModelerExtension* bridge = GetVyModelerExtension();
  OdArray<OdRxObjectPtr> one;
  one.push_back(OdRxObjectPtr(curve.get()));
  OdRxObjectPtr out;
  bridge->convertCurvesToEdges(one, edges, out);
  out.release();
  if (edges.count() > 0)
    return true;
  ENTITY* entity = nullptr;
  bridge->convertCurveToEntity(OdRxObjectPtr(curve.get()), entity, 0);
  if (entity) {
    edges.add(entity);
    return true;
  }
  // The bridge has no edge for a polyline: its segments have.
  if (const OdDbPolyline* pline = OdDbPolyline::cast(curve.get()).get())
    return polylineEdges(pline, edges);
  return false;
}

OdSmartPtr<OdDbCurve> dbCurveOf(const OdGeCurve3d& ge)
{
  OdDbCurve* made = nullptr;
  if (OdDbCurve::createFromOdGeCurve(ge, made) == eOk && made)
    return OdDbCurvePtr(made, kOdRxObjAttach); // it comes with its reference
  // The static_cast below is valid only for this type, so any other curve the SDK turned down
  // gives a null pointer.
  if (ge.type() != OdGe::kNurbCurve3d)
    return OdDbCurvePtr();
  // The SDK makes no spline of a Ge curve: one from its definition.
  const auto& nurb = static_cast<const OdGeNurbCurve3d&>(ge);
  int degree = 0;
  bool rational = false, periodic = false;
  OdGeKnotVector knots;
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  nurb.getDefinitionData(degree, rational, periodic, knots, points, weights);
  std::vector<OdGePoint3d> control(points.begin(), points.end());
  std::vector<double> knotValues;
  for (int i = 0; i < knots.length(); ++i)
    knotValues.push_back(knots[i]);
  // Closed is worked out from the control points: it holds when the first and last coincide. The
  // empty test comes first because front and back need at least one point.
  const bool closed = !control.empty() && control.front().isEqualTo(control.back());
  OdDbSplinePtr spline = OdDbSpline::createObject();
  try {
    spline->setNurbsData(
      degree, rational, closed, false, control, knotValues,
      rational ? std::vector<double>(weights.begin(), weights.end()) : std::vector<double>(), 0.0);
  } catch (const OdError&) {
    return OdDbCurvePtr();
  }
  // Unlike the attached pointer above, this one takes a reference of its own, so the spline
  // outlives the local pointer.
  return OdDbCurvePtr(spline.get());
}

bool edgeToCurve(EDGE* edge, OdSmartPtr<OdDbCurve>& curve)
{
  OdGeCurve3d* ge = nullptr;
  if (GetVyModelerExtension()->convertEdgeToCurve(edge, ge) != 0 || !ge) {
    // The bridge may report failure and still have set a curve, so it is deleted here; deleting
    // null does nothing.
    delete ge;
    return false;
  }
  // The Ge curve belongs to this function and is freed on return, after dbCurveOf has read it. The
  // caller's curve is replaced only on success.
  std::unique_ptr<OdGeCurve3d> owned(ge);
  OdDbCurvePtr made = dbCurveOf(*ge);
  if (made.isNull())
    return false;
  curve = made;
  return true;
}

// Adds to whatever edges already holds. A curve that yields no edge is passed over and the result
// is still eOk, so callers who need every curve must check for themselves.
OdResult makeEDGES(const std::vector<OdSmartPtr<OdDbCurve>>& curves, ENTITY_LIST& edges)
{
  try {
    for (const OdDbCurvePtr& curve : curves) {
      // A fresh list for each curve is needed because curveToEdge clears the list it is given;
      // passing edges itself would lose the earlier curves.
      ENTITY_LIST one;
      if (curveToEdge(curve, one))
        for (int i = 0; i < one.count(); ++i)
          edges.add(one[i]);
    }
  } catch (const OdError& e) {
    VY_TRACE_CATCH_ODERROR();
    return e.code();
  } catch (...) {
    VY_TRACE_CATCH_ANY();
    return eGeneralModelingFailure;
  }
  return eOk;
}

OdResult makeWire2(ENTITY_LIST& edges, BODY*& wire)
{
  wire = nullptr;
  // No edges is not an error: the result is eOk with a null wire, so callers must test the wire as
  // well as the result.
  if (edges.count() == 0)
    return eOk;
  // Exactly 1000 edges are still chained as they are. Above that one spline is tried in their
  // place, and a null answer keeps the edges.
  if (edges.count() > 1000) {
    if (EDGE* spline = CVySpatialModeler::substituteCurvesBySpline(edges)) {
      deleteEntityList(edges); // the spline stands for them
      edges.add(spline);
    }
  }
  std::vector<EDGE*> chain;
  for (int i = 0; i < edges.count(); ++i)
    if (is_EDGE(edges[i]))
      chain.push_back(static_cast<EDGE*>(edges[i]));
  // Entities other than edges were skipped, so a list holding only those ends here.
  if (chain.empty())
    return eInvalidInput;
  // The plain call is tried first. If it fails, the edges are joined again with a tolerance of
  // 1e-05, which may give several wires.
  if (api_make_ewire(int(chain.size()), chain.data(), wire).ok())
    return eOk;
  wire = nullptr;
  try {
    std::vector<BODY*> wires;
    const outcome o = api_make_ewires(int(chain.size()), chain.data(), wires, 1e-05);
    if (!o.ok())
      throw OdError(eGeneralModelingFailure);
    if (!wires.empty()) {
      wire = wires.front();
      // Only the first wire can be returned, so the others are deleted; three wires give back wire
      // 0 and drop 1 and 2.
      for (size_t i = 1; i < wires.size(); ++i)
        api_del_entity(wires[i]);
    }
  } catch (const OdError&) {
    VY_TRACE_CATCH_ODERROR();
    return eGeneralModelingFailure;
  }
  return eOk;
}

// Unlike makeWire2 this hands back every wire the edges form, for the caller to deal with, and
// gives no tolerance of its own.
OdResult makeWires2(ENTITY_LIST& edges, ENTITY_LIST& wires)
{
  wires.clear();
  if (edges.count() == 0)
    return eOk;
  std::vector<EDGE*> chain;
  for (int i = 0; i < edges.count(); ++i)
    if (is_EDGE(edges[i]))
      chain.push_back(static_cast<EDGE*>(edges[i]));
  try {
    std::vector<BODY*> made;
    const outcome o = api_make_ewires(int(chain.size()), chain.data(), made);
    DD_SpatialAPIRun::log_api_error(o);
    if (!o.ok())
      throw OdError(eGeneralModelingFailure);
    for (BODY* w : made)
      wires.add(w);
  } catch (const OdError&) {
    VY_TRACE_CATCH_ODERROR();
    return eGeneralModelingFailure;
  }
  return eOk;
}

OdResult createRegionFromEdges2(OdSmartPtr<OdDbRegion>& region, ENTITY_LIST& edges)
{
  // The caller's earlier region is let go before any work, so a failure does not leave the old one
  // looking like a result.
  region.release();
  try {
    BODY* wire = nullptr;
    const OdResult made = makeWire2(edges, wire);
    if (made != eOk) {
      VY_TRACE_THROW();
      throw OdError(made);
    }
    std::unique_ptr<BODY> ownedWire(wire); // the sheet takes copies of its edges
    // A null wire is what makeWire2 gives for an empty list, so that case ends here as invalid
    // input together with open wires.
    if (!wire || !is_closed_wire(wire))
      return eInvalidInput;
    BODY* sheet = nullptr;
    if (!api_cover_planar_wires({wire}, sheet).ok() || !sheet)
      return eInvalidInput;
    ENTITY_LIST faces;
    api_get_faces(sheet, faces);
    // Only a sheet with exactly one face is accepted; with none or several it is deleted, since
    // nothing else holds it yet.
    if (faces.count() != 1) {
      api_del_entity(sheet);
      return eInvalidInput;
    }
    return regionOfSheet(sheet, region);
  } catch (const OdError& e) {
    VY_TRACE_CATCH_ODERROR();
    return e.code();
  } catch (...) {
    VY_TRACE_CATCH_ANY();
    return eGeneralModelingFailure;
  }
}

OdResult createRegionFromLoops(OdSmartPtr<OdDbRegion>& region, ENTITY_LIST& outer,
                               std::list<ENTITY_LIST>& holes)
{
  region.release();
  // Without holes this is the single outline case, which makes its own wire and checks the face
  // count.
  if (holes.empty())
    return createRegionFromEdges2(region, outer);
  std::vector<BODY*> wires;
  // Emptying the list makes a second call harmless: if regionOfSheet throws after the wires were
  // dropped, the catch blocks call this again and find nothing to delete.
  auto dropWires = [&] {
    for (BODY* w : wires)
      api_del_entity(w);
    wires.clear();
  };
  try {
    auto addLoop = [&](ENTITY_LIST& edges) -> bool {
      BODY* wire = nullptr;
      const OdResult made = makeWire2(edges, wire);
      // A loop whose wire cannot be made abandons the whole region, whereas an open loop only
      // returns false. For a hole that false is ignored, so the region is made without it.
      if (made != eOk) {
        VY_TRACE_THROW();
        throw OdError(made);
      }
      if (wire && is_closed_wire(wire)) {
        wires.push_back(wire);
        return true;
      }
      if (wire)
        api_del_entity(wire); // an open loop bounds nothing
      return false;
    };
    // Without a closed outline the holes bound nothing either.
    if (!addLoop(outer))
      return eInvalidInput;
    // The outline was added before this, so it is the first wire given to the cover call and the
    // holes follow it.
    for (ENTITY_LIST& hole : holes)
      addLoop(hole);
    BODY* sheet = nullptr;
    const bool covered = api_cover_planar_wires(wires, sheet).ok() && sheet;
    // The wires are finished with whether or not the cover succeeded, so they go before the result
    // is tested.
    dropWires();
    if (!covered)
      return eInvalidInput;
    return regionOfSheet(sheet, region);
  } catch (const OdError& e) {
    VY_TRACE_CATCH_ODERROR();
    dropWires();
    return e.code();
  } catch (...) {
    VY_TRACE_CATCH_ANY();
    dropWires();
    return eGeneralModelingFailure;
  }
}

// Prefers the bridge's direct conversion and otherwise chains the edges from curveToEdge into one
// wire. Null is returned when neither route works.
BODY* curveToWire(const OdSmartPtr<OdDbCurve>& curve)
{
  if (curve.isNull())
    return nullptr;
  BODY* wire = nullptr;
  if (GetVyModelerExtension()->convertCurveToWire(OdRxObjectPtr(curve.get()), wire) == 0 && wire)
    return wire;
  // A failed conversion may have left something in wire, so it is reset before the second route.
  wire = nullptr;
  ENTITY_LIST edges;
  if (!curveToEdge(curve, edges))
    return nullptr;
  std::vector<EDGE*> chain;
  for (int i = 0; i < edges.count(); ++i)
    chain.push_back(static_cast<EDGE*>(edges[i]));
  if (!api_make_ewire(int(chain.size()), chain.data(), wire).ok())
    wire = nullptr;
  deleteEntityList(edges);
  return wire;
}
} // namespace DD_SpatialAux
