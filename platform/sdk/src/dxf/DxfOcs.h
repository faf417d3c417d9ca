#pragma once

// Points that drawing files give in an entity's own plane (its object coordinates, by the
// arbitrary-axis rule of its normal) and that the entities hold in the world.

#include <cmath>

#include "../db/DbImpl.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

namespace oddxf
{
// The world's own plane, or a normal too short to give one: points are the same in both.
inline bool isWorldPlane(const OdGeVector3d& n)
{
  if (n.x == 0.0 && n.y == 0.0 && n.z > 0.0)
    return true;
  const double len = n.length();
  return !(len > 1e-12) || !std::isfinite(len);
}

inline OdGePoint3d planeToWorld(const OdGeVector3d& n, const OdGePoint3d& p)
{
  return isWorldPlane(n) ? p : OdGeMatrix3d::planeToWorld(n) * p;
}

inline OdGePoint3d worldToPlane(const OdGeVector3d& n, const OdGePoint3d& p)
{
  return isWorldPlane(n) ? p : OdGeMatrix3d::worldToPlane(n) * p;
}

// The world point of a point a filer gave in the plane of the normal. Where taking it back would
// not give the filer's own digits, they are kept with the entity for the writer.
inline OdGePoint3d planePointIn(OdDbObject* obj, int code, const OdGeVector3d& n, const OdGePoint3d& p)
{
  if (isWorldPlane(n))
    return p;
  const OdGePoint3d world = planeToWorld(n, p);
  const OdGePoint3d back = worldToPlane(n, world);
  if (back.x != p.x || back.y != p.y || back.z != p.z) {
    OdDbObjectImpl::FileKept& kept = OdDbObjectImpl::of(obj)->fileKept();
    kept.planePoints.push_back({code, {p.x, p.y, p.z}, {world.x, world.y, world.z}, {n.x, n.y, n.z}});
  }
  return world;
}

// The point in the plane of the normal that a filer is given for a world point: the digits read
// with it while the entity is where they put it.
inline OdGePoint3d planePointOut(const OdDbObject* obj, int code, const OdGeVector3d& n,
                                 const OdGePoint3d& world)
{
  if (isWorldPlane(n))
    return world;
  if (const OdDbObjectImpl::FileKept* kept = OdDbObjectImpl::of(obj)->fileKeptIfAny())
    for (const auto& k : kept->planePoints)
      if (k.code == code && k.world[0] == world.x && k.world[1] == world.y && k.world[2] == world.z &&
          k.normal[0] == n.x && k.normal[1] == n.y && k.normal[2] == n.z)
        return OdGePoint3d(k.file[0], k.file[1], k.file[2]);
  return worldToPlane(n, world);
}
} // namespace oddxf
