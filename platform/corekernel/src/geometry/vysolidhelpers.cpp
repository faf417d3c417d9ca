// Solid helpers of the kernel over the installed modeller's bodies: face ids, cylinders,
// subtraction and extents.
#include <cmath>

#include "AcisModeler.h"
#include "DbCircle.h"
#include "ModelerExtension.h"
#include "OdError.h"
#include "vygeometryhelpers.h"

namespace
{
// Reads the modeller body behind a database entity to number its faces, subtract it from another
// or measure it, and builds cylinders from an extruded circle. bodyOf gives a pointer the entity
// still owns, or null when the entity is no modeller geometry or holds no body. The two functions
// that make solids report through status and return a null pointer when there is no solid to give.
BODY* bodyOf(const OdDbEntity* entity)
{
  const OdDbModelerGeometry* held = OdDbModelerGeometry::cast(entity).get();
  if (!held || held->isNull())
    return nullptr;
  const OdModelerBody* body = OdModelerBody::cast(held->body()).get();
  return body ? body->body() : nullptr;
}

// Deletes a body made for a call unless it was handed on.
struct OwnedBody
{
  BODY* body = nullptr;
  ~OwnedBody()
  {
    if (body)
      api_del_entity(body);
  }
  // Clearing the member hands ownership to the caller, as the destructor then finds nothing to
  // delete.
  BODY* release()
  {
    BODY* b = body;
    body = nullptr;
    return b;
  }
};
} // namespace

std::vector<OdDbSubentId> VySolids::getFaces(const OdDb3dSolid* solid)
{
  std::vector<OdDbSubentId> ids;
  BODY* body = bodyOf(solid);
  if (!body)
    return ids;
  ENTITY_LIST faces;
  if (!api_get_faces(body, faces).ok())
    return ids;
  // Ids count from 1 by position in the modeller's list, so a body with six faces gives 1 to 6.
  for (int i = 1; i <= faces.count(); ++i)
    ids.emplace_back(OdDbFullSubentPath::kFaceSubentType, i);
  return ids;
}

OdDb3dSolidPtr VySolids::MakeCylinder(const OdGePoint3d& base, const OdGeVector3d& direction, double radius,
                                      double height, OdResult& status)
{
  status = eInvalidInput;
  // Infinity would pass the comparisons with zero, hence the separate finite checks.
  if (direction.isZeroLength() || !std::isfinite(radius) || !std::isfinite(height) || !(radius > 0.0) ||
      !(height > 0.0))
    return OdDb3dSolidPtr();
  // Only the direction counts, not its length: (0,0,5) and (0,0,1) give the same cylinder.
  const OdGeVector3d axis = direction.normal();
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(base);
  circle->setNormal(axis);
  circle->setRadius(radius);
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  try {
    status = solid->createExtrudedSolid(circle.get(), height, axis, 0.0);
  } catch (const OdError& e) {
    status = e.code();
  }
  return status == eOk ? solid : OdDb3dSolidPtr();
}

OdDb3dSolidPtr VySolids::subtractSolids(const OdDb3dSolid* blank, const OdDb3dSolid* tool, OdResult& status)
{
  status = eInvalidInput;
  BODY* blankBody = bodyOf(blank);
  BODY* toolBody = bodyOf(tool);
  if (!blankBody || !toolBody)
    return OdDb3dSolidPtr();
  // Bodies are values the entities share: the operation works on copies.
  OwnedBody result, cutter;
  if (!api_copy_body(blankBody, result.body).ok() || !api_copy_body(toolBody, cutter.body).ok()) {
    status = eGeneralModelingFailure;
    return OdDb3dSolidPtr();
  }
  // The tool goes first and the blank second, and the result is left in the second body. On
  // failure both copies are deleted on return.
  if (!api_boolean(cutter.body, result.body, SUBTRACTION).ok()) {
    status = eGeneralModelingFailure;
    return OdDb3dSolidPtr();
  }
  cutter.release(); // used up by the subtraction
  status = eOk;
  // A tool that swallows the whole blank leaves no lump. That is a success without a solid, so
  // callers must read status to tell it from a failure.
  if (!result.body->lump())
    return OdDb3dSolidPtr();
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  solid->setBody(OdModelerBody::wrap(result.release()));
  return solid;
}

bool VyBBox::minmaxBox(const OdDbEntity* entity, OdGePoint3d& minPoint, OdGePoint3d& maxPoint)
{
  if (!entity)
    return false;
  OdGeExtents3d extents;
  // Modeller geometry without a body fails here, while entities of other kinds fall back on their
  // own extents. The output points are written only on success.
  if (BODY* body = bodyOf(entity)) {
    ENTITY_LIST list;
    list.add(body);
    SPAbox box;
    if (!api_get_entity_box(list, box).ok() || box.empty())
      return false;
    extents = OdGeExtents3d(OdGePoint3d(box.low.x, box.low.y, box.low.z),
                            OdGePoint3d(box.high.x, box.high.y, box.high.z));
  } else if (entity->isKindOf(OdDbModelerGeometry::desc()) || entity->getGeomExtents(extents) != eOk ||
             !extents.isValidExtents()) {
    return false;
  }
  minPoint = extents.minPoint();
  maxPoint = extents.maxPoint();
  return true;
}
