#pragma once

#include <vector>

#include "Ge/GePoint2d.h"
#include "OdPlatform.h"
#include "aec_export.h"

namespace AECGe
{
// Splitting of planar polygons into convex pieces, for renderers that fill a convex polygon in
// one call.
class AEC_EXPORT Triangulator
{
public:
  // contours: the number of points of a contour followed by their numbers in points. One
  // contour is taken (holes are not); a contour of fewer than three distinct points, a number
  // outside points, a contour without area or one that crosses itself answers false with
  // pieces empty. On success pieces holds, for each convex piece, its point count followed by
  // its point numbers, counter-clockwise.
  static bool ConvexDecompose(const std::vector<OdGePoint2d>& points, const std::vector<OdInt32>& contours,
                              std::vector<OdInt32>& pieces);
};
} // namespace AECGe
