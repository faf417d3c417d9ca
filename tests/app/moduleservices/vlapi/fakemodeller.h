/*
 * Answers modelling requests with FakeBody objects that hold just a box and a kind word, so a test
 * can check results by their corners. Apart from transform(), a request first goes through
 * failed(), which records its name and may end it before any output is written. After that
 * extentsOf() turns the input entities into boxes and body() wraps the result. A modeller entity
 * is measured by the FakeBody it holds, so the result of one request can be the input of the next.
 */
#pragma once

// A modeller for tests: every body is an axis-aligned box. Extrusions, sweeps, lofts and
// revolutions make the box of their profile grown along the direction; slices by a plane of
// constant x, y or z cut the box in two. Each call is recorded, and a call can be made to fail.
#include <string>
#include <vector>

#include "DbModelerGeometry.h"
#include "Ge/GeExtents3d.h"
#include "ModelerGeometryCreator.h"
#include "RxObjectImpl.h"

namespace noru::test
{
class FakeBody : public OdRxObject
{
public:
  // Stays in its empty, invalid state when no input had extents.
  OdGeExtents3d box;
  std::string kind; // "solid", "surface", "region"
};

class FakeModeller : public OdModelerGeometryCreator
{
public:
  // Names in call order, such as "extrude solid" or "slice by surface". The size doubles as the
  // counter for failAt, so clearing the list restarts the numbering.
  std::vector<std::string> calls;
  // The 1-based number of the call that fails (0: none).
  size_t failAt = 0;
  // Fails every call of this name.
  std::string failing;

  static OdSmartPtr<FakeBody> body(const OdGeExtents3d& box, const char* kind)
  {
    OdSmartPtr<FakeBody> b = OdRxObjectImpl<FakeBody>::createObject();
    b->box = box;
    b->kind = kind;
    return b;
  }
  // The cast is unchecked, so the entity's body has to come from this modeller. The returned
  // pointer does not own the body.
  static const FakeBody* of(const OdDbModelerGeometry* entity)
  {
    return entity ? static_cast<const FakeBody*>(entity->body().get()) : nullptr;
  }

  OdResult createRegion(const OdDbEntity* boundary, OdRxObjectPtr& out) override
  {
    if (failed("region"))
      return eGeneralModelingFailure;
    out = body(extentsOf(boundary), "region");
    return eOk;
  }
  OdResult extrude(const OdDbEntity* profile, double height, const OdGeVector3d& direction, double, bool solid,
                   OdRxObjectPtr& out) override
  {
    if (failed(solid ? "extrude solid" : "extrude surface"))
      return eGeneralModelingFailure;
    OdGeExtents3d box = extentsOf(profile);
    // The direction is normalised, so height alone sets the length: a flat unit square at z = 0
    // with direction (0, 0, 5) and height 3 gives a box from z = 0 to 3. An empty box has no
    // corner to start from and stays empty.
    if (box.isValidExtents())
      box.addPoint(box.minPoint() + direction.normal() * height);
    out = body(box, solid ? "solid" : "surface");
    return eOk;
  }
  OdResult sweep(const OdDbEntity* profile, const OdDbEntity* path, const OdDbSweepOptions&, bool solid,
                 OdRxObjectPtr& out) override
  {
    if (failed(solid ? "sweep solid" : "sweep surface"))
      return eGeneralModelingFailure;
    OdGeExtents3d box = extentsOf(profile);
    // The path's box is joined where it lies; it is not moved to the profile.
    box.addExt(extentsOf(path));
    out = body(box, solid ? "solid" : "surface");
    return eOk;
  }
  OdResult loft(const OdArray<OdDbEntityPtr>& sections, const OdArray<OdDbEntityPtr>&, const OdDbEntity*,
                const OdDbLoftOptions&, bool solid, OdRxObjectPtr& out) override
  {
    if (failed(solid ? "loft solid" : "loft surface"))
      return eGeneralModelingFailure;
    // Starts empty, so the first section sets the box. Guides and path do not enter it.
    OdGeExtents3d box;
    for (const OdDbEntityPtr& s : sections)
      box.addExt(extentsOf(s.get()));
    out = body(box, solid ? "solid" : "surface");
    return eOk;
  }
  OdResult revolve(const OdDbEntity* profile, const OdGePoint3d& axisPoint, const OdGeVector3d&, double, double,
                   const OdDbRevolveOptions&, bool solid, OdRxObjectPtr& out) override
  {
    if (failed(solid ? "revolve solid" : "revolve surface"))
      return eGeneralModelingFailure;
    OdGeExtents3d box = extentsOf(profile);
    // The axis point is the one trace the revolution leaves in the box; axis direction and angles
    // are ignored.
    box.addPoint(axisPoint);
    out = body(box, solid ? "solid" : "surface");
    return eOk;
  }
  OdResult slice(OdRxObjectPtr& in, const OdGePlane& plane, bool getNegative, OdRxObjectPtr& negative) override
  {
    if (failed("slice"))
      return eGeneralModelingFailure;
    const FakeBody* b = static_cast<const FakeBody*>(in.get());
    const OdGeVector3d n = plane.normal();
    // Picks the coordinate the plane cuts. The normal (0, -1, 0) gives axis 1, with up false.
    const int axis = std::fabs(n.x) > 0.5 ? 0 : (std::fabs(n.y) > 0.5 ? 1 : 2);
    const double at = plane.pointOnPlane()[axis];
    const bool up = n[axis] > 0;
    // Copied out before in is replaced below, which may release the body b points to.
    OdGePoint3d lo = b->box.minPoint(), hi = b->box.maxPoint();
    // The side the normal points to stays in in. A box with x from 0 to 10 cut at x = 4 with
    // normal +x leaves 4 to 10 in in and 0 to 4 in negative; with normal -x the two halves change
    // places.
    OdGePoint3d posLo = lo, posHi = hi, negLo = lo, negHi = hi;
    (up ? posLo : posHi)[axis] = at;
    (up ? negHi : negLo)[axis] = at;
    in = body(OdGeExtents3d(posLo, posHi), "solid");
    if (getNegative)
      negative = body(OdGeExtents3d(negLo, negHi), "solid");
    return eOk;
  }
  OdResult slice(OdRxObjectPtr& in, const OdRxObject*, bool getNegative, OdRxObjectPtr& negative) override
  {
    if (failed("slice by surface"))
      return eGeneralModelingFailure;
    // No cut is computed: in keeps its body and the negative side gets a box equal to it.
    if (getNegative)
      negative = body(static_cast<const FakeBody*>(in.get())->box, "solid");
    return eOk;
  }
  OdResult section(const OdRxObject* in, const OdGePlane&, OdRxObjectPtr& region) override
  {
    if (failed("section"))
      return eGeneralModelingFailure;
    region = body(static_cast<const FakeBody*>(in)->box, "region");
    return eOk;
  }
  // Does not go through failed(), so a move is neither recorded nor counted towards failAt.
  OdResult transform(OdRxObjectPtr& in, const OdGeMatrix3d& xfm) override
  {
    OdGeExtents3d box = static_cast<const FakeBody*>(in.get())->box;
    if (box.isValidExtents())
      box.transformBy(xfm);
    in = body(box, static_cast<const FakeBody*>(in.get())->kind.c_str());
    return eOk;
  }

private:
  bool failed(const std::string& call)
  {
    // Recorded before the test below, so the size is already this call's 1-based number: with
    // failAt = 2 the second recorded call fails, and it still appears in the list.
    calls.push_back(call);
    return (failAt != 0 && calls.size() == failAt) || call == failing;
  }
  // A null entity, or a modeller entity without a body, gives an empty box.
  static OdGeExtents3d extentsOf(const OdDbEntity* entity)
  {
    OdGeExtents3d box;
    if (const OdDbModelerGeometry* g = OdDbModelerGeometry::cast(entity).get()) {
      if (const FakeBody* b = of(g))
        return b->box;
      return box;
    }
    if (entity)
      entity->getGeomExtents(box);
    return box;
  }
};
} // namespace noru::test
