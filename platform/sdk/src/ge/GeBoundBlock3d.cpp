/*
 * Keeps a block as a base point and three side vectors, either an axis-aligned box or a free
 * parallelepiped, and measures, grows, moves and tests it. m_isBox records which kind it is:
 * setting from two points turns it on, setting from sides turns it off. Extents, transforms of a
 * box and the disjointness test work from the eight corners. Extending ends in a box, while a
 * transform keeps the kind the block had.
 */
#include <algorithm>
#include <cmath>

#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeMatrix3d.h"

OdGeBoundBlock3d::OdGeBoundBlock3d() { set(OdGePoint3d::kOrigin, OdGePoint3d::kOrigin); }

OdGeBoundBlock3d::OdGeBoundBlock3d(const OdGePoint3d& p1, const OdGePoint3d& p2) { set(p1, p2); }

OdGeBoundBlock3d::OdGeBoundBlock3d(const OdGePoint3d& base, const OdGeVector3d& side1,
                                   const OdGeVector3d& side2, const OdGeVector3d& side3)
{
  set(base, side1, side2, side3);
}

// The bits of i choose the sides added to the base: i = 5 is binary 101, so corner 5 is the base
// plus sides 0 and 2.
void OdGeBoundBlock3d::corners(OdGePoint3d out[8]) const
{
  for (int i = 0; i < 8; ++i) {
    out[i] = m_base;
    for (int k = 0; k < 3; ++k) {
      if (i & (1 << k))
        out[i] += m_side[k];
    }
  }
}

void OdGeBoundBlock3d::getMinMaxPoints(OdGePoint3d& minPoint, OdGePoint3d& maxPoint) const
{
  OdGePoint3d c[8];
  corners(c);
  minPoint = maxPoint = c[0];
  for (int i = 1; i < 8; ++i) {
    for (unsigned k = 0; k < 3; ++k) {
      minPoint[k] = std::min(minPoint[k], c[i][k]);
      maxPoint[k] = std::max(maxPoint[k], c[i][k]);
    }
  }
}

OdGePoint3d OdGeBoundBlock3d::minPoint() const
{
  OdGePoint3d lo, hi;
  getMinMaxPoints(lo, hi);
  return lo;
}

OdGePoint3d OdGeBoundBlock3d::maxPoint() const
{
  OdGePoint3d lo, hi;
  getMinMaxPoints(lo, hi);
  return hi;
}

void OdGeBoundBlock3d::get(OdGePoint3d& base, OdGeVector3d& side1, OdGeVector3d& side2,
                           OdGeVector3d& side3) const
{
  base = m_base;
  side1 = m_side[0];
  side2 = m_side[1];
  side3 = m_side[2];
}

// The points may be any two opposite corners: each coordinate is sorted, so the sides never have
// negative components.
OdGeBoundBlock3d& OdGeBoundBlock3d::set(const OdGePoint3d& p1, const OdGePoint3d& p2)
{
  const OdGePoint3d lo(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::min(p1.z, p2.z));
  const OdGePoint3d hi(std::max(p1.x, p2.x), std::max(p1.y, p2.y), std::max(p1.z, p2.z));
  m_base = lo;
  m_side[0].set(hi.x - lo.x, 0.0, 0.0);
  m_side[1].set(0.0, hi.y - lo.y, 0.0);
  m_side[2].set(0.0, 0.0, hi.z - lo.z);
  m_isBox = true;
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::set(const OdGePoint3d& base, const OdGeVector3d& side1,
                                        const OdGeVector3d& side2, const OdGeVector3d& side3)
{
  m_base = base;
  m_side[0] = side1;
  m_side[1] = side2;
  m_side[2] = side3;
  m_isBox = false;
  return *this;
}

// Starts from the present extents, so a slanted block becomes an axis-aligned box. The default
// block is the origin point, hence extending it keeps the origin inside.
OdGeBoundBlock3d& OdGeBoundBlock3d::extend(const OdGePoint3d& point)
{
  OdGePoint3d lo, hi;
  getMinMaxPoints(lo, hi);
  for (unsigned k = 0; k < 3; ++k) {
    lo[k] = std::min(lo[k], point[k]);
    hi[k] = std::max(hi[k], point[k]);
  }
  return set(lo, hi);
}

OdGeBoundBlock3d& OdGeBoundBlock3d::swell(double distance)
{
  for (OdGeVector3d& side : m_side) {
    const double len = side.length();
    if (len > 0.0) {
      // Each side grows by the distance at both ends. A length of 10 swollen by 2 becomes 14 and
      // the base steps back 2 along the side; by -6 it stops at 0, with the base moved to the
      // middle.
      const double grown = std::max(0.0, len + 2.0 * distance);
      m_base -= side * ((grown - len) / (2.0 * len));
      side *= grown / len;
    } else if (m_isBox && distance > 0.0) {
      // A flat box grows along its missing axis too.
      const int axis = static_cast<int>(&side - m_side);
      // A zero side has no direction to scale, so for a box the side's index names its axis.
      OdGeVector3d grownSide;
      grownSide[axis] = 2.0 * distance;
      m_base[axis] -= distance;
      side = grownSide;
    }
  }
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::transformBy(const OdGeMatrix3d& m)
{
  // A rotated box is no longer aligned with the axes, so the box around its transformed corners is
  // stored; it can be larger than the turned block.
  if (m_isBox) {
    OdGePoint3d c[8];
    corners(c);
    OdGePoint3d lo = m * c[0];
    OdGePoint3d hi = lo;
    for (int i = 1; i < 8; ++i) {
      const OdGePoint3d p = m * c[i];
      for (unsigned k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    }
    return set(lo, hi);
  }
  m_base.transformBy(m);
  for (OdGeVector3d& side : m_side)
    side.transformBy(m);
  return *this;
}

OdGeBoundBlock3d& OdGeBoundBlock3d::setToBox(bool toBox)
{
  // Going to a box takes the extents and drops the slant for good; going the other way changes
  // only the flag.
  if (toBox && !m_isBox) {
    OdGePoint3d lo, hi;
    getMinMaxPoints(lo, hi);
    return set(lo, hi);
  }
  if (!toBox)
    m_isBox = false;
  return *this;
}

bool OdGeBoundBlock3d::contains(const OdGePoint3d& point, const OdGeTol& tol) const
{
  // Coordinates of the point along each side, measured as a distance so the tolerance is a length.
  const OdGeVector3d d = point - m_base;
  const OdGeVector3d& a = m_side[0];
  const OdGeVector3d& b = m_side[1];
  const OdGeVector3d& c = m_side[2];
  const double t = tol.equalPoint();
  const double volume = a.dotProduct(b.crossProduct(c));
  const double ref = a.length() * b.length() * c.length();
  // Compares the volume with the product of the side lengths, so the flatness test doesn't depend
  // on the block's size; ref is 0 when a side has no length.
  if (ref > 0.0 && std::fabs(volume) > 1e-12 * ref) {
    const OdGeVector3d faces[3] = {b.crossProduct(c), c.crossProduct(a), a.crossProduct(b)};
    for (int k = 0; k < 3; ++k) {
      // Distance from the base face along the face normal, against the block's height there.
      const double normalLen = faces[k].length();
      // The height is negative when the sides form a left-handed set; flipping dist then makes the
      // valid range run from 0 to the height's size.
      const double height = m_side[k].dotProduct(faces[k]) / normalLen;
      double dist = d.dotProduct(faces[k]) / normalLen;
      if (height < 0.0)
        dist = -dist;
      if (dist < -t || dist > std::fabs(height) + t)
        return false;
    }
    return true;
  }
  // A flat or degenerate block: only its axis-aligned box can be judged.
  OdGePoint3d lo, hi;
  getMinMaxPoints(lo, hi);
  for (unsigned k = 0; k < 3; ++k) {
    if (point[k] < lo[k] - t || point[k] > hi[k] + t)
      return false;
  }
  return true;
}

// Projects both blocks on each axis and reports a gap wider than the tolerance on one of them;
// blocks that touch are not disjoint.
bool OdGeBoundBlock3d::isDisjoint(const OdGeBoundBlock3d& block, const OdGeTol& tol) const
{
  OdGePoint3d ca[8], cb[8];
  corners(ca);
  block.corners(cb);
  // Candidate separating axes: the world axes, the face normals of both and their edge crosses.
  OdGeVector3d axes[3 + 6 + 9];
  int count = 0;
  axes[count++] = OdGeVector3d::kXAxis;
  axes[count++] = OdGeVector3d::kYAxis;
  axes[count++] = OdGeVector3d::kZAxis;
  for (int i = 0; i < 3; ++i) {
    axes[count++] = m_side[i].crossProduct(m_side[(i + 1) % 3]);
    axes[count++] = block.m_side[i].crossProduct(block.m_side[(i + 1) % 3]);
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      axes[count++] = m_side[i].crossProduct(block.m_side[j]);
  }
  const double t = tol.equalPoint();
  for (int n = 0; n < count; ++n) {
    const double len = axes[n].length();
    // Parallel or zero sides give a zero cross product, which is no direction to project on.
    if (!(len > 1e-300))
      continue;
    const OdGeVector3d u = axes[n] / len;
    double aLo = u.dotProduct(ca[0].asVector()), aHi = aLo;
    double bLo = u.dotProduct(cb[0].asVector()), bHi = bLo;
    for (int i = 1; i < 8; ++i) {
      const double pa = u.dotProduct(ca[i].asVector());
      const double pb = u.dotProduct(cb[i].asVector());
      aLo = std::min(aLo, pa);
      aHi = std::max(aHi, pa);
      bLo = std::min(bLo, pb);
      bHi = std::max(bHi, pb);
    }
    if (bLo > aHi + t || bHi < aLo - t)
      return true;
  }
  return false;
}
