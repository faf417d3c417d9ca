/*
 * Tells whether a point lies in a polygon, counting a point within tolerance of an edge as inside.
 */
#include "Ge/GeClipUtils.h"

#include <cmath>

namespace
{
bool onSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b, double tol)
{
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // Clamping t makes this the distance to the nearer end when the point lies beyond the segment; a
  // zero-length edge is treated as a point.
  double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  const double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
  return std::sqrt(qx * qx + qy * qy) <= tol;
}
} // namespace

bool OdGeClipUtils::isPointBelongPoly(const OdGePoint2d& point, const OdGePoint2d* vertices, unsigned int count,
                                      const OdGeTol& tol)
{
  if (!vertices || count == 0)
    return false;
  const double eps = tol.equalPoint();
  for (unsigned int i = 0; i < count; ++i)
    if (onSegment(point, vertices[i], vertices[(i + 1) % count], eps))
      return true;
  if (count < 3)
    return false;
  bool inside = false;
  for (unsigned int i = 0, j = count - 1; i < count; j = i++) {
    const OdGePoint2d& a = vertices[i];
    const OdGePoint2d& b = vertices[j];
    // Flips for each edge crossed by a ray towards +x. Using > at both ends counts a vertex the
    // boundary passes through once and skips horizontal edges, which would divide by zero.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}
