// The even-odd fill of an area whose outline reaches its holes by bridges, as triangles.
#include "cvyglevenodd.h"

#include <algorithm>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"

namespace VyGLEvenOdd
{
// Whether the ring passes through one point twice: the outline of an area with holes, each
// joined to the first by a bridge there and back, which only an even-odd fill draws right.
bool touchesItself(const std::vector<OdGePoint3d>& ring)
{
  std::vector<OdGePoint3d> sorted(ring);
  std::sort(sorted.begin(), sorted.end(), [](const OdGePoint3d& a, const OdGePoint3d& b) {
    return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
  });
  return std::adjacent_find(sorted.begin(), sorted.end(), [](const OdGePoint3d& a, const OdGePoint3d& b) {
           return a.isEqualTo(b);
         }) != sorted.end();
}

// The even-odd area of the ring as triangles (three points each), cut in bands at the heights
// of its vertices in its own plane: in each band the edges crossing it, in order, bound the
// filled trapezoids in pairs. The bridges to holes, there and back, cancel. Empty when the ring
// has no plane or is too large for bands.
std::vector<OdGePoint3d> triangles(const std::vector<OdGePoint3d>& ring)
{
  std::vector<OdGePoint3d> out;
  const size_t n = ring.size();
  if (n < 3 || n > 20000)
    return out;
  OdGeVector3d normal;
  for (size_t i = 0; i < n; ++i) {
    const OdGePoint3d& a = ring[i];
    const OdGePoint3d& b = ring[(i + 1) % n];
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
  }
  // Holes take area away: a ring of only an outline and its holes still has one.
  if (!(normal.length() > 1e-12))
    normal = OdGeVector3d::kZAxis;
  normal.normalize();
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
  const OdGeMatrix3d toWorld = toPlane.inverse();
  std::vector<OdGePoint3d> flat(n);
  double z = 0.0;
  for (size_t i = 0; i < n; ++i) {
    flat[i] = toPlane * ring[i];
    z += flat[i].z / double(n);
  }
  struct Edge
  {
    OdGePoint2d low, high;
    double xAt(double y) const { return low.x + (high.x - low.x) * (y - low.y) / (high.y - low.y); }
  };
  std::vector<Edge> edges;
  std::vector<double> heights;
  for (size_t i = 0; i < n; ++i) {
    OdGePoint2d a(flat[i].x, flat[i].y), b(flat[(i + 1) % n].x, flat[(i + 1) % n].y);
    heights.push_back(a.y);
    if (a.y == b.y)
      continue;
    if (a.y > b.y)
      std::swap(a, b);
    edges.push_back({a, b});
  }
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.low.y < b.low.y; });
  std::vector<const Edge*> active;
  std::vector<std::pair<double, const Edge*>> crossing;
  size_t next = 0;
  auto world = [&](double x, double y) { return toWorld * OdGePoint3d(x, y, z); };
  for (size_t h = 0; h + 1 < heights.size(); ++h) {
    const double y0 = heights[h], y1 = heights[h + 1], middle = (y0 + y1) / 2.0;
    for (; next < edges.size() && edges[next].low.y <= y0; ++next)
      active.push_back(&edges[next]);
    active.erase(
      std::remove_if(active.begin(), active.end(), [y0](const Edge* e) { return e->high.y <= y0; }),
      active.end());
    crossing.clear();
    for (const Edge* e : active)
      if (e->low.y <= y0 && e->high.y >= y1)
        crossing.emplace_back(e->xAt(middle), e);
    std::sort(crossing.begin(), crossing.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k + 1 < crossing.size(); k += 2) {
      const Edge& left = *crossing[k].second;
      const Edge& right = *crossing[k + 1].second;
      if (crossing[k + 1].first - crossing[k].first <= 0.0)
        continue;
      const double bottom = right.xAt(y0) - left.xAt(y0), top = right.xAt(y1) - left.xAt(y1);
      const OdGePoint3d a = world(left.xAt(y0), y0), b = world(right.xAt(y0), y0),
                        c = world(right.xAt(y1), y1), d = world(left.xAt(y1), y1);
      // A band's end where the pair meets in a point gives one triangle, not a flat second.
      if (bottom > 0.0)
        out.insert(out.end(), {a, b, c});
      if (top > 0.0)
        out.insert(out.end(), {a, c, d});
    }
  }
  return out;
}
} // namespace VyGLEvenOdd
