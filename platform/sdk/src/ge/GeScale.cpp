/*
 * Compares scale factors by absolute difference against the vector tolerance; a difference equal
 * to the tolerance still passes.
 */
#include <cmath>

#include "Ge/GeScale2d.h"
#include "Ge/GeScale3d.h"

bool OdGeScale2d::isProportional(const OdGeTol& tol) const { return std::fabs(sx - sy) <= tol.equalVector(); }

bool OdGeScale2d::isEqualTo(const OdGeScale2d& s, const OdGeTol& tol) const
{
  return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector();
}

bool OdGeScale3d::isProportional(const OdGeTol& tol) const
{
  // All three pairs are tested because closeness does not chain: with tolerance 0.1, factors 1,
  // 1.08 and 0.92 each lie near sx, yet sy and sz differ by 0.16.
  return std::fabs(sx - sy) <= tol.equalVector() && std::fabs(sx - sz) <= tol.equalVector() &&
         std::fabs(sy - sz) <= tol.equalVector();
}

bool OdGeScale3d::isEqualTo(const OdGeScale3d& s, const OdGeTol& tol) const
{
  return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
         std::fabs(sz - s.sz) <= tol.equalVector();
}
