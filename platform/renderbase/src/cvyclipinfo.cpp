/*
 * Turns a clip outline into point polygons, cuts a polygon into convex pieces, and tests points
 * against the stored boundary.
 */
#include "cvyclipinfo.h"

#include <QPainterPath>
#include <QPolygonF>

#include "AECGeTriangulator.h"

std::vector<CVyClipInfo::Polygon> CVyClipInfo::PreparePointsFromBoundary(const QPainterPath& path)
{
  std::vector<Polygon> polygons;
  for (const QPolygonF& sub : path.toSubpathPolygons()) {
    Polygon polygon;
    for (const QPointF& p : sub)
      polygon.emplace_back(p.x(), p.y());
    // A closed subpath ends on its starting point; dropping the repeat leaves a triangle 3 points,
    // not 4.
    if (polygon.size() > 1 && polygon.front().isEqualTo(polygon.back()))
      polygon.pop_back();
    if (polygon.size() >= 3)
      polygons.push_back(std::move(polygon));
  }
  return polygons;
}

std::vector<CVyClipInfo::Polygon> CVyClipInfo::PolygonToConvexPolygons(const Polygon& polygon)
{
  std::vector<Polygon> pieces;
  std::vector<OdInt32> contour;
  // A run is a count, then that many indices: 4, 0, 1, 2, 3 for a square. The result list is read
  // the same way.
  contour.push_back(static_cast<OdInt32>(polygon.size()));
  for (size_t i = 0; i < polygon.size(); ++i)
    contour.push_back(static_cast<OdInt32>(i));
  std::vector<OdInt32> list;
  if (!AECGe::Triangulator::ConvexDecompose(polygon, contour, list))
    return pieces;
  for (size_t i = 0; i < list.size();) {
    const size_t count = static_cast<size_t>(list[i++]);
    Polygon piece;
    for (size_t k = 0; k < count && i < list.size(); ++k)
      piece.push_back(polygon[static_cast<size_t>(list[i++])]);
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

bool CVyClipInfo::Contains(const OdGePoint2d& point) const
{
  bool inside = false;
  const size_t n = m_boundary.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const OdGePoint2d& a = m_boundary[i];
    const OdGePoint2d& b = m_boundary[j];
    // The edge's ends lie on different sides of the point's height, so the divisor is not zero.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  // An empty boundary skips the loop and yields m_inverted.
  return inside != m_inverted;
}
