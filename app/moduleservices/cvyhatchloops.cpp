// The automation helper's hatch loops: which loops can bound a hatch (open curves chained into
// loops), the order they are appended in (outer loops first, islands after them) and the
// appending of one loop by its kind.
#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbHatch.h"
#include "DbHostAppServices.h"
#include "DbMText.h"
#include "DbModelerGeometry.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbText.h"
#include "Ge/GeLineSeg2d.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "moduleservices/cvyvlapihelperimpl.h"
#include "vygeometryhelpers.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace
{
// Closedness is judged more loosely than joining: a curve whose ends are 1e-7 apart counts as
// closed, while two open curves with that gap between them are not chained.
const OdGeTol kClosedTol(1e-6, 1e-6);
const OdGeTol kChainTol(1e-10, 1e-10);

bool holds(const OdGeExtents3d& a, const OdGeExtents3d& b)
{
  const double t = OdGeContext::gTol.equalPoint();
  for (int i = 0; i < 3; ++i)
    if (!(a.minPoint()[i] <= b.minPoint()[i] + t && a.maxPoint()[i] >= b.maxPoint()[i] - t))
      return false;
  return true;
}

VLAPI_HatchLoop objectLoop(const OdDbObjectId& id)
{
  VLAPI_HatchLoop loop;
  loop.objectIds.push_back(id);
  return loop;
}

bool isText(const OdDbObject* object)
{
  if (!object)
    return false;
  if (OdDbText::cast(object).get() || OdDbMText::cast(object).get())
    return true;
  // Feature control frames (tolerances) have no class of their own in this library.
  for (OdRxClass* c = object->isA(); c; c = c->myParent())
    if (c->name() == OdString(L"AcDbFcf"))
      return true;
  return false;
}

// Brings the vertices into the coordinates of the hatch plane, the ones createPolylines gave the
// seed point. Bulges need no change. An entity that isn't a polyline throws, and AppendLoop then
// gives up that loop.
void polylineOf(const OdDbEntity* entity, std::vector<OdGePoint2d>& points, std::vector<double>& bulges,
                const OdGeVector3d& normal)
{
  points.clear();
  bulges.clear();
  const OdDbPolyline* outline = OdDbPolyline::cast(entity).get();
  if (!outline)
    throw OdError(eInvalidInput);
  const OdGeMatrix3d toHatch = OdGeMatrix3d::planeToWorld(normal).invert();
  for (unsigned i = 0; i < outline->numVerts(); ++i) {
    OdGePoint3d world;
    outline->getPointAt(i, world);
    const OdGePoint3d p = toHatch * world;
    points.push_back(OdGePoint2d(p.x, p.y));
    bulges.push_back(outline->getBulgeAt(i));
  }
}

// A fill or a body among the selected objects bounds nothing itself: its own boundary objects do,
// and its outline taken again would double theirs (a doubled loop is a hole).
bool fillsArea(const OdDbEntity* entity)
{
  return entity && (entity->isKindOf(OdDbHatch::desc()) || entity->isKindOf(OdDbRegion::desc()) ||
                    entity->isKindOf(OdDbSolid::desc()) || entity->isKindOf(OdDb3dSolid::desc()));
}

// A loop of database curves seen as points along it, to compare with another loop.
struct CurveLoop
{
  // The curves answer closest-point queries, the probes are the points asked about, and the box
  // rejects unlike pairs cheaply.
  std::vector<OdDbCurvePtr> curves;
  std::vector<OdGePoint3d> probes;
  OdGeExtents3d box;
};

const double kSameLoopTol = 1e-6;
// Probes along one curve: enough to tell loops apart, bounded whatever the curve holds.
const unsigned kProbesPerCurve = 1000;

// False means the loop can't be compared and is kept as it is: derived loops, loops with edges and
// those with an object that isn't a measurable curve. out may then be half filled and must not be
// used.
bool curveLoopOf(const VLAPI_HatchLoop& loop, CurveLoop& out)
{
  if ((loop.loopType & 4) || !loop.edges.empty() || loop.objectIds.empty())
    return false;
  for (const OdDbObjectId& id : loop.objectIds) {
    OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
    double start = 0.0, end = 0.0;
    OdGeExtents3d box;
    if (curve.isNull() || curve->getStartParam(start) != eOk || curve->getEndParam(end) != eOk ||
        curve->getGeomExtents(box) != eOk || !(end > start))
      return false;
    out.box.addExt(box);
    unsigned steps = 64;
    // A polyline's parameters are its vertices: each one probed when they are few.
    if (const OdDbPolyline* outline = OdDbPolyline::cast(curve).get())
      steps = std::max(steps, std::min(kProbesPerCurve, 4 * outline->numVerts()));
    for (unsigned i = 0; i <= steps; ++i) {
      OdGePoint3d p;
      if (curve->getPointAtParam(start + (end - start) * i / steps, p) == eOk)
        out.probes.push_back(p);
    }
    out.curves.push_back(curve);
  }
  // Without probes liesOn would be true of anything.
  return !out.probes.empty();
}

// Every probe must come within 1e-6 of one of the curves; which curve doesn't matter, so a square
// drawn as a polyline matches the same square drawn as four lines.
bool liesOn(const std::vector<OdGePoint3d>& probes, const CurveLoop& loop)
{
  for (const OdGePoint3d& p : probes) {
    bool on = false;
    for (const OdDbCurvePtr& curve : loop.curves) {
      OdGePoint3d q;
      if (curve->getClosestPointTo(p, q) == eOk && q.distanceTo(p) <= kSameLoopTol) {
        on = true;
        break;
      }
    }
    if (!on)
      return false;
  }
  return true;
}

// Both directions are needed: a loop running along part of another has its probes on it, while the
// other's probes stray. The boxes go first because they cost least.
bool sameLoop(const CurveLoop& a, const CurveLoop& b)
{
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a.box.minPoint()[i] - b.box.minPoint()[i]) > kSameLoopTol ||
        std::fabs(a.box.maxPoint()[i] - b.box.maxPoint()[i]) > kSameLoopTol)
      return false;
  return liesOn(a.probes, b) && liesOn(b.probes, a);
}

// Drops each loop of curves that runs where a loop kept before it runs, and says so when that
// leaves one of its objects without a loop of its own.
std::vector<VLAPI_HatchLoop> withoutDoubledLoops(const std::vector<VLAPI_HatchLoop>& loops)
{
  std::vector<CurveLoop> shapes(loops.size());
  std::vector<bool> comparable(loops.size()), dropped(loops.size(), false);
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < loops.size(); ++i)
    if ((comparable[i] = curveLoopOf(loops[i], shapes[i])))
      order.push_back(i);
  // By the left edge of the box: only loops whose left edges meet are compared.
  std::sort(order.begin(), order.end(), [&shapes](std::size_t a, std::size_t b) {
    return shapes[a].box.minPoint().x < shapes[b].box.minPoint().x ||
           (shapes[a].box.minPoint().x == shapes[b].box.minPoint().x && a < b);
  });
  for (std::size_t at = 0; at < order.size(); ++at) {
    const std::size_t i = order[at];
    // Tests before it counts down, so from 3 it visits 2, 1 and 0 without an unsigned wrap. Left
    // edges grow along order, so the first one too far left ends the search.
    for (std::size_t before = at; before-- > 0;) {
      const std::size_t j = order[before];
      if (shapes[i].box.minPoint().x - shapes[j].box.minPoint().x > kSameLoopTol)
        break;
      if (!dropped[j] && sameLoop(shapes[i], shapes[j])) {
        // The earlier loop in the list stays.
        dropped[std::max(i, j)] = true;
        // If the other loop is the one dropped, this one lives on and is compared further; if this
        // one is dropped, the search is over. For positions 2 and 5 in the list, 5 goes in either
        // case.
        if (std::max(i, j) == j)
          continue;
        break;
      }
    }
  }
  std::vector<VLAPI_HatchLoop> kept;
  bool orphaned = false;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (!dropped[i]) {
      kept.push_back(loops[i]);
      continue;
    }
    // An object picked twice is dropped silently, as its id still stands in the kept loop. Two
    // circles lying on each other have different ids, so the one left out is reported.
    for (const OdDbObjectId& id : loops[i].objectIds) {
      bool elsewhere = false;
      for (std::size_t k = 0; k < loops.size() && !elsewhere; ++k)
        elsewhere = !dropped[k] && loops[k].objectIds.contains(id);
      orphaned = orphaned || !elsewhere;
    }
  }
  if (orphaned)
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QCoreApplication::translate(
        "CVyCommandHatch", "A boundary that duplicates another boundary was left out\n")));
  return kept;
}
} // namespace

// A first edge closed in itself settles the matter. Otherwise each edge has to touch the one
// before it, at either end, and a single open edge is refused.
bool CVyVLAPIHelperImpl::validLoopOnItsOwn(const OdArray<OdGeCurve2d*>& edges)
{
  if (edges.empty() || !edges[0])
    return false;
  const OdGeCurve2d* first = edges[0];
  OdGePoint2d s, e;
  if (first->isClosed() || (first->hasStartPoint(s) && first->hasEndPoint(e) && s.isEqualTo(e)))
    return true;
  if (edges.size() == 1)
    return false;
  const OdGeCurve2d* previous = first;
  for (unsigned i = 1; i < edges.size(); ++i) {
    const OdGeCurve2d* edge = edges[i];
    OdGePoint2d cs, ce, ps, pe;
    if (!edge || !edge->hasStartPoint(cs) || !edge->hasEndPoint(ce) || !previous->hasStartPoint(ps) ||
        !previous->hasEndPoint(pe))
      return false;
    if (!cs.isEqualTo(ps) && !cs.isEqualTo(pe) && !ce.isEqualTo(ps) && !ce.isEqualTo(pe))
      return false;
    previous = edge;
  }
  return true;
}

// Sorts the input into kept loops and rejected open curves, chains the rejected ones, then drops
// doubles. Derived loops pass as they are, having come from the boundary engine as outlines. solid
// sets a stricter rule for chains.
std::vector<VLAPI_HatchLoop> CVyVLAPIHelperImpl::createValidLoops(std::vector<VLAPI_HatchLoop> loops,
                                                                  bool solid)
{
  std::vector<VLAPI_HatchLoop> kept;
  OdArray<OdDbObjectId> rejected;
  for (const VLAPI_HatchLoop& loop : loops) {
    if (loop.loopType & 4) {
      kept.push_back(loop);
      continue;
    }
    if (!loop.edges.empty()) {
      if (validLoopOnItsOwn(loop.edges))
        kept.push_back(loop);
      else
        for (const OdDbObjectId& id : loop.objectIds)
          rejected.push_back(id);
      continue;
    }
    for (const OdDbObjectId& id : loop.objectIds) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (fillsArea(entity.get()))
        continue;
      if (OdDbCurvePtr curve = OdDbCurve::cast(entity)) {
        if (VyCurvesHelper::IsDbCurveClosed(curve.get(), kClosedTol))
          kept.push_back(objectLoop(id));
        else
          rejected.push_back(id);
        continue;
      }
      OdArray<OdArray<OdGePoint2d>> outlines;
      if (!entity.isNull())
        CVyHatchEngine::createEdgesArraysForBlkRef(entity.get(), outlines);
      // An entity without outlines goes to the hatch by its id; so does an id that couldn't be
      // opened as an entity.
      if (outlines.empty()) {
        kept.push_back(objectLoop(id));
        continue;
      }
      for (const OdArray<OdGePoint2d>& outline : outlines) {
        VLAPI_HatchLoop piece = objectLoop(id);
        for (unsigned i = 0; outline.size() >= 2 && i < outline.size(); ++i) {
          const OdGePoint2d& from = outline[i];
          // The modulo closes the outline: four points give 0-1, 1-2, 2-3 and 3-0. If the last
          // point repeats the first, the closing segment has no length and is skipped.
          const OdGePoint2d& to = outline[(i + 1) % outline.size()];
          if (from.isEqualTo(to))
            continue;
          // m_hatchEdges owns the segment and the loop just points to it, so the list has to
          // outlive AppendLoops; createHatchFrom empties it at the start of the next call.
          m_hatchEdges.emplace_back(new OdGeLineSeg2d(from, to));
          piece.edges.push_back(m_hatchEdges.back().get());
        }
        kept.push_back(piece);
      }
    }
  }

  // Open curves chained end to end in the hatch plane.
  auto ends = [this](const OdDbCurve* curve, OdGePoint2d& start, OdGePoint2d& end) {
    OdGePoint3d a, b;
    if (curve->getStartPoint(a) != eOk || curve->getEndPoint(b) != eOk)
      return false;
    // Dropping Z in the hatch plane lets curves at different heights join.
    a.transformBy(m_worldToHatchPlane);
    b.transformBy(m_worldToHatchPlane);
    start.set(a.x, a.y);
    end.set(b.x, b.y);
    return true;
  };
  std::vector<VLAPI_HatchLoop> chained;
  while (!rejected.empty()) {
    const OdDbObjectId first = rejected[0];
    rejected.removeAt(0);
    OdDbCurvePtr curve = OdDbCurve::cast(first.openObject());
    if (curve.isNull()) {
      chained.push_back(objectLoop(first));
      continue;
    }
    OdGePoint2d a, b;
    if (!ends(curve.get(), a, b))
      continue;
    OdArray<OdDbObjectId> chain;
    chain.push_back(first);
    for (unsigned i = 0; i < rejected.size();) {
      OdDbCurvePtr candidate = OdDbCurve::cast(rejected[i].openObject());
      if (candidate.isNull()) {
        ++i;
        continue;
      }
      OdGePoint2d s, e;
      if (!ends(candidate.get(), s, e)) {
        rejected.removeAt(i);
        continue;
      }
      bool joined = true;
      // Four ways to join, as the candidate may meet either end of the chain and run either way.
      // Its far end becomes the new free end.
      if (e.isEqualTo(b, kChainTol))
        b = s;
      else if (e.isEqualTo(a, kChainTol))
        a = s;
      else if (s.isEqualTo(a, kChainTol))
        a = e;
      else if (s.isEqualTo(b, kChainTol))
        b = e;
      else
        joined = false;
      if (joined) {
        chain.push_back(rejected[i]);
        rejected.removeAt(i);
        // Starts over, as a curve passed earlier may fit the new end. From (0, 0)-(1, 0) the curve
        // (2, 0)-(3, 0) is passed, (1, 0)-(2, 0) joins, and the restart then finds the first one.
        i = 0;
      } else {
        ++i;
      }
    }
    bool accepted;
    // A solid fill needs a chain of two or more curves that closes. A pattern takes an open chain,
    // and a single open curve too when other loops or curves are there; one that is alone must
    // report an area above zero.
    if (solid) {
      accepted = chain.size() >= 2 && a.isEqualTo(b, kChainTol);
    } else if (chain.size() >= 2) {
      accepted = true;
    } else if (!rejected.empty() || !kept.empty() || !chained.empty()) {
      accepted = true;
    } else {
      double area = 0.0;
      accepted = curve->getArea(area) == eOk && area > 0.0;
    }
    if (accepted) {
      VLAPI_HatchLoop loop;
      loop.objectIds = chain;
      chained.push_back(loop);
    }
  }
  // Closed objects go ahead of chains, and withoutDoubledLoops keeps the earlier of two equal
  // loops, so the closed object wins.
  kept.insert(kept.end(), chained.begin(), chained.end());
  return withoutDoubledLoops(kept);
}

// Works in two passes by comparing boxes: loops not held by another go in first with type 1, the
// rest wait in pending. With boxes B 2 to 8, A 0 to 10 and C 4 to 6 given in that order, A is
// appended with 1, then C with 0 and B with 16. Returns 5 if there are no loops, otherwise 0.
int CVyVLAPIHelperImpl::AppendLoops(OdSmartPtr<OdDbBlockTableRecord> owner, OdSmartPtr<CVyDocument> document,
                                    OdSmartPtr<OdDbHatch> hatch, std::vector<VLAPI_HatchLoop> loops)
{
  if (loops.empty()) {
    try {
      if (!hatch.isNull() && hatch->database())
        hatch->erase(true);
    } catch (const OdError&) {
    }
    return 5;
  }
  std::vector<VLAPI_HatchLoop> pending;
  while (!loops.empty()) {
    VLAPI_HatchLoop loop = loops.front();
    loops.erase(loops.begin());
    const OdGeExtents3d box = loopExtents(loop, true);
    bool inside = false;
    for (auto it = loops.begin(); it != loops.end();) {
      const OdGeExtents3d other = loopExtents(*it, true);
      if (holds(other, box)) {
        pending.push_back(loop);
        inside = true;
        break;
      }
      if (holds(box, other)) {
        pending.push_back(*it);
        it = loops.erase(it);
        continue;
      }
      ++it;
    }
    if (!inside)
      AppendLoop(owner, document, hatch, loop, 1);
  }
  while (!pending.empty()) {
    VLAPI_HatchLoop loop = pending.front();
    pending.erase(pending.begin());
    const OdGeExtents3d box = loopExtents(loop, true);
    bool appended = false;
    for (auto it = pending.begin(); it != pending.end();) {
      const OdGeExtents3d other = loopExtents(*it, true);
      if (holds(other, box)) {
        AppendLoop(owner, document, hatch, loop, 0);
        appended = true;
        break;
      }
      if (holds(box, other)) {
        AppendLoop(owner, document, hatch, *it, 0);
        it = pending.erase(it);
        continue;
      }
      ++it;
    }
    if (!appended)
      AppendLoop(owner, document, hatch, loop, 16);
  }
  return 0;
}

void CVyVLAPIHelperImpl::AppendLoop(OdSmartPtr<OdDbBlockTableRecord> owner, OdSmartPtr<CVyDocument> document,
                                    OdSmartPtr<OdDbHatch> hatch, VLAPI_HatchLoop& loop, int extraType)
{
  if (hatch.isNull())
    return;
  // numLoops() - 1 is the loop just appended, so this must run before another one is added.
  auto associate = [&hatch](const OdArray<OdDbObjectId>& ids) {
    if (hatch->associative())
      hatch->setAssocObjIdsAt(hatch->numLoops() - 1, ids);
  };
  try {
    // Loops that aren't derived: the outline entity, the edges or the object ids give the
    // geometry, tried in that order.
    if (!(loop.loopType & 4)) {
      const int type = extraType | loop.loopType;
      if (loop.loopType & 2) {
        std::vector<OdGePoint2d> points;
        std::vector<double> bulges;
        polylineOf(loop.entity.get(), points, bulges, hatch->normal());
        hatch->appendLoop(type, points, bulges);
        hatch->appendSeedPoint(loop.seedPoint);
      } else if (!loop.edges.empty()) {
        hatch->appendLoop(type, loop.edges);
      } else {
        hatch->appendLoop(type, loop.objectIds);
      }
      // Erasing waits until appendLoop has read the object. Taking the id off the list keeps a
      // second loop of the same object from erasing it again.
      if (!loop.objectIds.empty() && !m_hatchSettings.keepBoundaryObjects) {
        const OdDbObjectId first = loop.objectIds[0];
        for (unsigned i = 0; i < m_temporaryBoundaryIds.size(); ++i)
          if (m_temporaryBoundaryIds[i] == first) {
            // A boundary that goes away cannot be followed.
            hatch->setAssociative(false);
            m_temporaryBoundaryIds.removeAt(i);
            if (OdDbObjectPtr boundary = first.openObject(OdDb::kForWrite))
              boundary->erase(true);
            break;
          }
      }
      associate(loop.objectIds);
      return;
    }
    if (loop.loopType & 2) {
      std::vector<OdGePoint2d> points;
      std::vector<double> bulges;
      polylineOf(loop.entity.get(), points, bulges, hatch->normal());
      bool texts = false;
      for (const OdDbObjectId& id : loop.objectIds) {
        OdDbObjectPtr object = id.openObject();
        if (!isText(object.get()))
          continue;
        texts = true;
        // Each text gives its own loop from its id, typed extraType + 8, and the traced outline is
        // then left out.
        hatch->appendLoop(extraType + 8, OdArray<OdDbObjectId>{id});
        if (!hatch->associative())
          continue;
        // The text box follows what lies at the text's middle, a hatch aside.
        OdGeExtents3d box;
        if (OdDbEntity::cast(object)->getGeomExtents(box) != eOk || owner.isNull())
          continue;
        const OdGePoint3d middle = box.minPoint() + (box.maxPoint() - box.minPoint()) / 2.0;
        OdDbDatabase* db = hatch->database();
        OdDbHostAppServices* host = db ? db->appServices() : nullptr;
        const double reach = host ? host->getPICKBOX() : 3.0;
        for (OdDbObjectIteratorPtr it = owner->newIterator(); !it->done(); it->step()) {
          OdDbEntityPtr near = OdDbEntity::cast(it->objectId().openObject());
          OdGeExtents3d extents;
          if (near.isNull() || !OdDbHatch::cast(near).isNull() || near->getGeomExtents(extents) != eOk)
            continue;
          const OdGeVector3d grow(reach, reach, reach);
          // Grown by a reach of 3, a box from (0, 0, 0) to (10, 10, 0) extends to (13, 13, 3), so
          // a middle at (12, 5, 0) still counts. The first fit in block order is taken.
          if (holds(OdGeExtents3d(extents.minPoint() - grow, extents.maxPoint() + grow),
                    OdGeExtents3d(middle, middle))) {
            hatch->setAssocObjIdsAt(hatch->numLoops() - 1, OdArray<OdDbObjectId>{it->objectId()});
            break;
          }
        }
      }
      if (texts)
        return;
      // 6 is derived plus polyline. With extraType 1 a plain outline gets 7, and a text box
      // without texts among its sources gets 15.
      hatch->appendLoop(extraType + (loop.loopType & 8) + 6, points, bulges);
      hatch->appendSeedPoint(loop.seedPoint);
      associate(loop.objectIds);
      return;
    }
    hatch->appendLoop(extraType + 4, loop.edges);
    hatch->appendSeedPoint(loop.seedPoint);
    associate(loop.objectIds);
  } catch (const OdError&) {
    // One loop the library refuses leaves the others to be appended.
  }
}
