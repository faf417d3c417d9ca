#include "Si/SiSpatialIndex.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "RxObjectImpl.h"

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

OdSiEntity::~OdSiEntity() = default;
OdSiShape::~OdSiShape() = default;
OdSiVisitor::~OdSiVisitor() = default;

bool OdSiShape::bounds(OdGeExtents3d&) const { return false; }

namespace
{
bool overlaps(const OdGeExtents3d& a, const OdGeExtents3d& b, bool planar, double t)
{
  if (!a.isValidExtents() || !b.isValidExtents())
    return false;
  const OdGePoint3d &amin = a.minPoint(), &amax = a.maxPoint(), &bmin = b.minPoint(), &bmax = b.maxPoint();
  if (bmin.x > amax.x + t || bmax.x < amin.x - t || bmin.y > amax.y + t || bmax.y < amin.y - t)
    return false;
  return planar || !(bmin.z > amax.z + t || bmax.z < amin.z - t);
}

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
using Point = bg::model::point<double, 3, bg::cs::cartesian>;
using Box = bg::model::box<Point>;
using Value = std::pair<Box, OdSiEntity*>;
using Tree = bgi::rtree<Value, bgi::rstar<16>>;

class SpatialIndex : public OdSiSpatialIndex
{
public:
  SpatialIndex(bool planar, double tol) : m_planar(planar), m_tol(tol > 0.0 ? tol : 0.0) {}

  bool insert(OdSiEntity* entity) override
  {
    OdGeExtents3d ext;
    if (!entity || !entity->extents(ext) || !ext.isValidExtents())
      return false;
    const Box box = toBox(ext);
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    if (!m_boxes.emplace(entity, box).second)
      return false;
    m_tree.insert(Value(box, entity));
    return true;
  }

  bool remove(OdSiEntity* entity) override
  {
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    const auto it = m_boxes.find(entity);
    if (it == m_boxes.end())
      return false;
    m_tree.remove(Value(it->second, entity));
    m_boxes.erase(it);
    return true;
  }

  void clear() override
  {
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_tree.clear();
    m_boxes.clear();
  }

  unsigned int size() const override
  {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    return static_cast<unsigned int>(m_tree.size());
  }

  bool isPlanar() const override { return m_planar; }

  bool extents(OdGeExtents3d& extents) const override
  {
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    if (m_tree.empty())
      return false;
    const Box b = m_tree.bounds();
    extents.set(OdGePoint3d(b.min_corner().get<0>(), b.min_corner().get<1>(), b.min_corner().get<2>()),
                OdGePoint3d(b.max_corner().get<0>(), b.max_corner().get<1>(), b.max_corner().get<2>()));
    return true;
  }

  void query(const OdSiShape& shape, OdSiVisitor& visitor) const override
  {
    std::vector<Value> found;
    OdGeExtents3d bounds;
    {
      std::shared_lock<std::shared_mutex> lock(m_mutex);
      if (shape.bounds(bounds)) {
        if (!bounds.isValidExtents())
          return;
        // Widened by the tolerance so boxes that only touch are still found.
        const OdGeVector3d t(m_tol, m_tol, m_tol);
        Box q = toBox(OdGeExtents3d(bounds.minPoint() - t, bounds.maxPoint() + t));
        m_tree.query(bgi::intersects(q), std::back_inserter(found));
      } else {
        found.assign(m_tree.begin(), m_tree.end());
      }
    }
    const OdGeTol tol(m_tol);
    for (const Value& v : found) {
      const OdGeExtents3d ext = toExtents(v.first);
      if (!shape.intersects(ext, m_planar, tol))
        continue;
      const bool inside = shape.contains(ext, m_planar, tol);
      if (OdSiVisitorEx* ex = dynamic_cast<OdSiVisitorEx*>(&visitor)) {
        if (ex->visitEx(v.second, inside))
          return;
      } else {
        visitor.visit(v.second, inside);
      }
    }
  }

  void queryNearest(const OdGePoint3d& point, unsigned int count, OdSiVisitor& visitor) const override
  {
    if (count == 0)
      return;
    std::vector<Value> found;
    const Point p(point.x, point.y, m_planar ? 0.0 : point.z);
    {
      std::shared_lock<std::shared_mutex> lock(m_mutex);
      m_tree.query(bgi::nearest(p, count), std::back_inserter(found));
    }
    // The tree gives the k nearest in no set order.
    std::vector<std::pair<double, const Value*>> order;
    for (const Value& v : found)
      order.emplace_back(bg::comparable_distance(p, v.first), &v);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& o : order) {
      const bool inside = o.first == 0.0;
      if (OdSiVisitorEx* ex = dynamic_cast<OdSiVisitorEx*>(&visitor)) {
        if (ex->visitEx(o.second->second, inside))
          return;
      } else {
        visitor.visit(o.second->second, inside);
      }
    }
  }

private:
  Box toBox(const OdGeExtents3d& e) const
  {
    const double z0 = m_planar ? 0.0 : e.minPoint().z, z1 = m_planar ? 0.0 : e.maxPoint().z;
    return Box(Point(e.minPoint().x, e.minPoint().y, z0), Point(e.maxPoint().x, e.maxPoint().y, z1));
  }
  static OdGeExtents3d toExtents(const Box& b)
  {
    return OdGeExtents3d(
      OdGePoint3d(b.min_corner().get<0>(), b.min_corner().get<1>(), b.min_corner().get<2>()),
      OdGePoint3d(b.max_corner().get<0>(), b.max_corner().get<1>(), b.max_corner().get<2>()));
  }

  const bool m_planar;
  const double m_tol;
  mutable std::shared_mutex m_mutex;
  Tree m_tree;
  std::unordered_map<OdSiEntity*, Box> m_boxes;
};
} // namespace

OdSiSpatialIndexPtr OdSiSpatialIndex::createObject(bool planar, int, int, int, double tol)
{
  return OdRxObjectImpl<SpatialIndex, OdSiSpatialIndex>::createObject(planar, tol);
}
