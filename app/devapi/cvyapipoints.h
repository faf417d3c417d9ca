#pragma once

#include "Ge/GePoint3d.h"
#include "cvyunitsformatter.h"
#include "qpxresbuf.h"

// A request's base point, given in the user's system, in world coordinates: held in from and
// answered as &from; null when no base point is given.
inline const OdGePoint3d* VyWorldBasePoint(const qpx_point base, const CVyUnitsFormatter* units, OdGePoint3d& from)
{
  if (!base)
    return nullptr;
  from = OdGePoint3d(base[0], base[1], base[2]);
  if (units)
    from = units->PointFromUCS(from);
  return &from;
}
