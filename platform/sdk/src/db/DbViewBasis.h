#pragma once

// The axes of a view: z toward the viewer along the direction, y up (the world's z seen from the
// side, the world's y seen from above), turned by the twist; x completes them.
#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"

namespace oddbview
{
inline void axes(const OdGeVector3d& direction, double twist, OdGeVector3d& x, OdGeVector3d& y,
                 OdGeVector3d& z)
{
  z = direction.length() > 1e-12 ? direction.normal() : OdGeVector3d(0, 0, 1);
  OdGeVector3d up = OdGeVector3d(0, 0, 1) - z * z.z;
  if (up.length() < 1e-9)
    up = OdGeVector3d(0, 1, 0) - z * z.y;
  up = up.normal();
  // Twist turns the view's up about the direction, clockwise as the viewer sees it.
  const double c = std::cos(-twist), s = std::sin(-twist);
  const OdGeVector3d right = up.crossProduct(z).normal();
  y = (up * c + right * s).normal();
  x = y.crossProduct(z).normal();
}

// Eye coordinates (origin at the target) to world.
inline OdGeMatrix3d eyeToWorld(const OdGePoint3d& target, const OdGeVector3d& direction, double twist)
{
  OdGeVector3d x, y, z;
  axes(direction, twist, x, y, z);
  OdGeMatrix3d m;
  m.setCoordSystem(target, x, y, z);
  return m;
}
} // namespace oddbview
