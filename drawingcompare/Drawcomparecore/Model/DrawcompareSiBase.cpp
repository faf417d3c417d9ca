/*
 * Answers a spatial index's questions from one cached box: extents, contains and intersects each
 * call CalculateExtents first, so a derived class can fill m_extents on demand, and each returns
 * false while that box is invalid.
 */
#include "DrawcompareSiBase.h"

namespace Drawcompare
{
SiBase::SiBase() : m_extents(Empty()) {}

SiBase::~SiBase() = default;

// The SDK's default box is the empty one (min 1e20, max -1e20).
OdGeExtents3d SiBase::Empty() { return OdGeExtents3d(); }

bool SiBase::IsValid(const OdGeExtents3d& e)
{
  const OdGePoint3d& lo = e.minPoint();
  const OdGePoint3d& hi = e.maxPoint();
  // Equal corners pass, so flat and single-point boxes are valid: a horizontal line with lo.y =
  // hi.y = 5 still counts.
  return hi.x >= lo.x && hi.y >= lo.y && hi.z >= lo.z;
}

void SiBase::Merge(OdGeExtents3d& target, const OdGeExtents3d& box)
{
  if (!IsValid(box))
    return;
  if (!IsValid(target)) {
    target = box;
    return;
  }
  target.addExt(box);
}

bool SiBase::extents(OdGeExtents3d& extents) const
{
  CalculateExtents();
  if (!IsValid(m_extents))
    return false;
  extents = m_extents;
  return true;
}

void SiBase::CalculateExtents() const { m_extentsCalculated = true; }

bool SiBase::contains(const OdGeExtents3d& e, bool, const OdGeTol& tol) const
{
  CalculateExtents();
  if (!IsValid(m_extents))
    return false;
  const double t = tol.equalPoint();
  const OdGePoint3d& lo = m_extents.minPoint();
  const OdGePoint3d& hi = m_extents.maxPoint();
  const OdGePoint3d& elo = e.minPoint();
  const OdGePoint3d& ehi = e.maxPoint();
  // With t = 0.001, a box ending at x = 10 still holds one ending at 10.0005, since 10 >= 9.9995.
  return lo.x <= elo.x + t && lo.y <= elo.y + t && lo.z <= elo.z + t && hi.x >= ehi.x - t &&
         hi.y >= ehi.y - t && hi.z >= ehi.z - t;
}

bool SiBase::intersects(const OdGeExtents3d& e, bool, const OdGeTol&) const
{
  CalculateExtents();
  if (!IsValid(m_extents))
    return false;
  return m_extents.intersectWith(e) > OdGeExtents3d::kIntersectNot;
}
} // namespace Drawcompare
