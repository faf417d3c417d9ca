/*
 * Finds entities by their bounding boxes, using an R*-tree for the search and a hash map that owns
 * the stored items. insert reads an entity's extents once and files them in both; query and
 * queryNearest collect candidates from the tree under a shared lock, release it and then call the
 * visitor. The tree's values point into the map, so the two must change together. Shapes test the
 * exact boxes, while the tree holds slightly padded ones.
 */
#include "Si/SiSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

// Boost.Geometry trips GCC's flow warnings inside its own headers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#pragma GCC diagnostic pop

#include "RxObjectImpl.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

OdSiEntity::~OdSiEntity() = default;
OdSiShape::~OdSiShape() = default;
OdSiVisitor::~OdSiVisitor() = default;

// Returning false means that the shape has no box to narrow the search, so query offers it all
// items.
bool OdSiShape::bounds(OdGeExtents3d&) const { return false; }

namespace
{
// Boxes up to t apart still count as overlapping: with t = 0.1, one ending at x = 1 meets one
// starting at 1.05 but not one starting at 1.2. Planar tests skip z, and an invalid box overlaps
// nothing.
bool overlaps(const OdGeExtents3d& a, const OdGeExtents3d& b, bool planar, double t)
{
  if (!a.isValidExtents() || !b.isValidExtents())
    return false;
  const OdGePoint3d &amin = a.minPoint(), &amax = a.maxPoint(), &bmin = b.minPoint(), &bmax = b.maxPoint();
  if (bmin.x > amax.x + t || bmax.x < amin.x - t || bmin.y > amax.y + t || bmax.y < amin.y - t)
    return false;
  return planar || !(bmin.z > amax.z + t || bmax.z < amin.z - t);
}

// The inner box may stick out by up to t on each side. Invalid extents are never held.
bool holds(const OdGeExtents3d& outer, const OdGeExtents3d& inner, bool planar, double t)
{
  if (!outer.isValidExtents() || !inner.isValidExtents())
    return false;
  const OdGePoint3d &omin = outer.minPoint(), &omax = outer.maxPoint(), &imin = inner.minPoint(),
                    &imax = inner.maxPoint();
  if (imin.x < omin.x - t || imax.x > omax.x + t || imin.y < omin.y - t || imax.y > omax.y + t)
    return false;
  return planar || !(imin.z < omin.z - t || imax.z > omax.z + t);
}
} // namespace

bool OdSiBoundingBox3d::contains(const OdGeExtents3d& extents, bool planar, const OdGeTol& tol) const
{
  return holds(m_box, extents, planar, tol.equalPoint());
}

bool OdSiBoundingBox3d::intersects(const OdGeExtents3d& extents, bool planar, const OdGeTol& tol) const
{
  return overlaps(m_box, extents, planar, tol.equalPoint());
}

bool OdSiBoundingBox3d::bounds(OdGeExtents3d& extents) const
{
  extents = m_box;
  return m_box.isValidExtents();
}

namespace
{
// One tree per dimension: a planar index keeps 2D boxes. Flat or point-like boxes are padded by
// a hair in the tree (zero-volume boxes would leave the R*-tree's split measures all zero and
// the tree degenerate); the exact box is kept beside the padded one and is what shapes test.
template <int Dim>
class SpatialIndex : public OdSiSpatialIndex
{
  using Point = bg::model::point<double, Dim, bg::cs::cartesian>;
  using Box = bg::model::box<Point>;
  // The map's record of an entity: ext is the exact box read at insertion, box its padded form as
  // filed in the tree.
  struct Item
  {
    OdSiEntity* entity;
    OdGeExtents3d ext;
    Box box;
  };
  using Value = std::pair<Box, const Item*>;
  using Tree = bgi::rtree<Value, bgi::rstar<16>>;

public:
  // A negative tolerance, or NaN, becomes 0.
  explicit SpatialIndex(double tol) : m_tol(tol > 0.0 ? tol : 0.0) {}

  // Fails for null, for an entity without valid extents and for one already present. The entity is
  // not owned, so it must be removed before it is destroyed. Its box is read only here; after it
  // moves, it has to be removed and inserted again.
  bool insert(OdSiEntity* entity) override
  {
    // The extents are fetched before the lock is taken, so the entity's own code does not run
    // under the mutex.
    OdGeExtents3d ext;
    if (!entity || !entity->extents(ext) || !ext.isValidExtents())
      return false;
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    const auto added = m_items.emplace(entity, Item{entity, ext, padded(ext)});
    if (!added.second)
      return false;
    const Item& item = added.first->second;
    m_tree.insert(Value(item.box, &item));
    return true;
  }

  bool remove(OdSiEntity* entity) override
  {
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    const auto it = m_items.find(entity);
    if (it == m_items.end())
      return false;
    // The tree finds its value by comparing box and pointer, so the stored box is used and not the
    // entity's present extents. The map entry goes second, because the value points to it.
    m_tree.remove(Value(it->second.box, &it->second));
    m_items.erase(it);
    return true;
  }

  void clear() override
  {
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    // The tree is emptied first, as its values point into the map.
    m_tree.clear();
    m_items.clear();
  }

  unsigned int size() const override
  {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return static_cast<unsigned int>(m_tree.size());
  }

  bool isPlanar() const override { return Dim == 2; }

  // Joins the exact boxes of all items, so the padding does not show. An empty index returns false
  // and leaves the argument unchanged.
  bool extents(OdGeExtents3d& extents) const override
  {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    if (m_items.empty())
      return false;
    OdGeExtents3d all;
    for (const auto& it : m_items)
      all.addExt(it.second.ext);
    extents = all;
    return true;
  }

  void query(const OdSiShape& shape, OdSiVisitor& visitor) const override
  {
    // Copied out under the lock: the visitor may change the index (remove what it is given).
    std::vector<std::pair<OdSiEntity*, OdGeExtents3d>> found;
    OdGeExtents3d bounds;
    {
      std::shared_lock<std::shared_mutex> lock(m_mutex);
      std::vector<Value> hits;
      if (shape.bounds(bounds)) {
        if (!bounds.isValidExtents())
          return;
        // Widened by the tolerance so boxes that only touch are still found.
        const OdGeVector3d t(m_tol, m_tol, m_tol);
        m_tree.query(bgi::intersects(toBox(OdGeExtents3d(bounds.minPoint() - t, bounds.maxPoint() + t))),
                     std::back_inserter(hits));
      } else {
        // With no box to search by, the shape's own test below has to sort through the whole
        // index.
        hits.assign(m_tree.begin(), m_tree.end());
      }
      found.reserve(hits.size());
      for (const Value& v : hits)
        found.emplace_back(v.second->entity, v.second->ext);
    }
    const OdGeTol tol(m_tol);
    OdSiVisitorEx* ex = dynamic_cast<OdSiVisitorEx*>(&visitor);
    for (const auto& f : found) {
      // The tree answers for padded boxes and a widened search box, so the shape decides again on
      // the exact one. The member holds then skips entities the visitor has removed since the copy
      // was made.
      if (!shape.intersects(f.second, Dim == 2, tol) || !holds(f.first))
        continue;
      const bool inside = shape.contains(f.second, Dim == 2, tol);
      if (ex) {
        // Only an OdSiVisitorEx can end the search early, by returning true; a plain visitor is
        // given all the matches.
        if (ex->visitEx(f.first, inside))
          return;
      } else {
        visitor.visit(f.first, inside);
      }
    }
  }

  // Visits up to count entities from near to far. A count above the index size gives all of them,
  // and zero or an empty index gives no visit.
  void queryNearest(const OdGePoint3d& point, unsigned int count, OdSiVisitor& visitor) const override
  {
    if (count == 0)
      return;
    std::vector<std::pair<double, OdSiEntity*>> order;
    {
      std::shared_lock<std::shared_mutex> lock(m_mutex);
      // No more than the index holds: the tree makes room for as many as asked.
      const std::size_t wanted = std::min<std::size_t>(count, m_tree.size());
      if (wanted == 0)
        return;
      std::vector<Value> found;
      m_tree.query(bgi::nearest(toPoint(point), static_cast<unsigned int>(wanted)),
                   std::back_inserter(found));
      for (const Value& v : found)
        order.emplace_back(distance2(point, v.second->ext), v.second->entity);
    }
    // The tree gives the k nearest in no set order; order them by the exact boxes.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    OdSiVisitorEx* ex = dynamic_cast<OdSiVisitorEx*>(&visitor);
    for (const auto& o : order) {
      if (!holds(o.second))
        continue; // removed by the visitor meanwhile
      // The distance is exactly zero when the point lies in or on the exact box, so no tolerance
      // is needed here.
      const bool inside = o.first == 0.0;
      if (ex) {
        if (ex->visitEx(o.second, inside))
          return;
      } else {
        visitor.visit(o.second, inside);
      }
    }
  }

private:
  // Takes the shared lock itself, so it must be called with the mutex free. The pointer is only
  // compared and never followed.
  bool holds(OdSiEntity* entity) const
  {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return m_items.count(entity) != 0;
  }
  // A planar index drops z here, for stored boxes and search points alike.
  static Point toPoint(const OdGePoint3d& p)
  {
    Point q;
    bg::set<0>(q, p.x);
    bg::set<1>(q, p.y);
    if constexpr (Dim == 3)
      bg::set<2>(q, p.z);
    return q;
  }
  static Box toBox(const OdGeExtents3d& e) { return Box(toPoint(e.minPoint()), toPoint(e.maxPoint())); }
  static Box padded(const OdGeExtents3d& e)
  {
    const double big =
      std::max({std::fabs(e.minPoint().x), std::fabs(e.minPoint().y), std::fabs(e.minPoint().z),
                std::fabs(e.maxPoint().x), std::fabs(e.maxPoint().y), std::fabs(e.maxPoint().z)});
    // Grows with the largest coordinate: 999 gives a pad of about 1e-6. A fixed 1e-9 would be lost
    // to rounding at coordinates around 1e8, where neighbouring doubles lie about 1.5e-8 apart.
    const double pad = 1e-9 * (1.0 + big);
    const OdGeVector3d t(pad, pad, pad);
    return toBox(OdGeExtents3d(e.minPoint() - t, e.maxPoint() + t));
  }
  // Squared distance to the box, which sorts like the distance itself and saves the root. For a
  // box from (0,0) to (3,1) and the point (5,2) it is 2*2 + 1*1 = 5.
  static double distance2(const OdGePoint3d& p, const OdGeExtents3d& e)
  {
    double d = 0.0;
    for (int i = 0; i < Dim; ++i) {
      const double lo = e.minPoint()[i], hi = e.maxPoint()[i];
      const double v = p[i] < lo ? lo - p[i] : (p[i] > hi ? p[i] - hi : 0.0);
      d += v * v;
    }
    return d;
  }

  const double m_tol;
  // Queries share it, and changes take it alone. It is not held during visitor calls, which is
  // what lets a visitor remove entities.
  mutable std::shared_mutex m_mutex;
  Tree m_tree;
  // Has to be a container whose elements stay put as it grows, because the tree keeps pointers to
  // them; unordered_map does so even when it rehashes.
  std::unordered_map<OdSiEntity*, Item> m_items;
};
} // namespace

// The three unnamed integers have no effect. The choice of planar is fixed for the life of the
// index, since it selects the tree's type.
OdSiSpatialIndexPtr OdSiSpatialIndex::createObject(bool planar, int, int, int, double tol)
{
  if (planar)
    return OdRxObjectImpl<SpatialIndex<2>, OdSiSpatialIndex>::createObject(tol);
  return OdRxObjectImpl<SpatialIndex<3>, OdSiSpatialIndex>::createObject(tol);
}
