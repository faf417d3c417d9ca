/*
 * Keeps axis-aligned boxes in 2D and 3D as a minimum and a maximum corner, grows them from points,
 * moves them by matrices and compares them. A default box is inverted, with its minimum above its
 * maximum, and that state stands for empty: points can be added to it without a special case,
 * while the containment and overlap tests check isValidExtents first. set sorts its corners, so
 * the raw corners of an empty box must not be passed through it. Both dimensions classify an
 * intersection through one shared template and then work out a partial overlap themselves.
 */
#include <algorithm>
#include <cmath>

#include "Ge/GeExtents2d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"

namespace
{
// The empty limits are inverted so that the first point added replaces both: min(1e20, 7) and
// max(-1e20, 7) both give 7. This holds for coordinates within these limits.
constexpr double kEmptyMin = 1e20;
constexpr double kEmptyMax = -1e20;

// Statuses are numbered alike in 2D and 3D; the dimension only decides the containment tests.
template <class Ext, class Status>
Status intersect(const Ext& a, const Ext& b, Ext* result)
{
  // Validity has to be tested before isDisjoint, which also answers true for an empty box; the
  // other order would report kIntersectNot instead of kIntersectUnknown.
  if (!a.isValidExtents() || !b.isValidExtents())
    return Status::kIntersectUnknown;
  // Zero tolerance keeps the classification in step with the exact min/max overlap computed by the
  // callers. With a looser one, boxes a hair apart would count as overlapping, and set would sort
  // their crossed limits into a box that covers the gap.
  const OdGeTol exact(0.0, 0.0);
  if (a.isDisjoint(b, exact))
    return Status::kIntersectNot;
  // Equal boxes contain each other, so this first test decides them and they give kIntersectOpIn.
  if (a.contains(b, exact)) {
    if (result)
      *result = b;
    return Status::kIntersectOpIn;
  }
  if (b.contains(a, exact)) {
    if (result)
      *result = a;
    return Status::kIntersectOpOut;
  }
  // The result is not written here for a partial overlap; intersectWith fills it in, since the
  // corners depend on the dimension.
  return Status::kIntersectOk;
}
} // namespace

// ---- OdGeExtents2d

OdGeExtents2d::OdGeExtents2d() : m_min(kEmptyMin, kEmptyMin), m_max(kEmptyMax, kEmptyMax) {}

OdGeExtents2d::OdGeExtents2d(const OdGePoint2d& p1, const OdGePoint2d& p2) { set(p1, p2); }

OdGeExtents2d& OdGeExtents2d::set(const OdGePoint2d& p1, const OdGePoint2d& p2)
{
  return set(p1.x, p1.y, p2.x, p2.y);
}

OdGeExtents2d& OdGeExtents2d::set(double x1, double y1, double x2, double y2)
{
  // Comparisons written so that a NaN corner leaves the box invalid.
  m_min.set(x2 < x1 ? x2 : x1, y2 < y1 ? y2 : y1);
  m_max.set(x2 < x1 ? x1 : x2, y2 < y1 ? y1 : y2);
  return *this;
}

OdGeExtents2d& OdGeExtents2d::addPoint(const OdGePoint2d& p)
{
  // A point with a NaN coordinate is skipped whole, so its other coordinate does not grow the box
  // either.
  if (std::isnan(p.x) || std::isnan(p.y))
    return *this;
  m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y));
  m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y));
  return *this;
}

OdGeExtents2d& OdGeExtents2d::addExt(const OdGeExtents2d& ext)
{
  // The corners of an empty box are its inverted limits; adding them as points would blow this box
  // up to the full range.
  if (ext.isValidExtents()) {
    addPoint(ext.m_min);
    addPoint(ext.m_max);
  }
  return *this;
}

// Grows the box to cover both itself and its copy moved by v, so the sign of each component picks
// the side that moves. The x range 0 to 10 becomes 0 to 13 for v.x = 3 and -3 to 10 for v.x = -3.
OdGeExtents2d& OdGeExtents2d::expandBy(const OdGeVector2d& v)
{
  if (isValidExtents()) {
    // Both moved corners are taken before the first addPoint, which may change m_min and m_max.
    const OdGePoint2d lo = m_min + v;
    const OdGePoint2d hi = m_max + v;
    addPoint(lo);
    addPoint(hi);
  }
  return *this;
}

OdGeExtents2d& OdGeExtents2d::transformBy(const OdGeMatrix2d& m)
{
  if (!isValidExtents())
    return *this;
  // All four corners are needed, because after a rotation any of them can become the extreme one.
  // They are copied before the box is reset to empty, and the result is the axis-aligned box
  // around the moved corners, which can be larger than the moved shape.
  const OdGePoint2d corners[4] = {m_min, OdGePoint2d(m_max.x, m_min.y), m_max, OdGePoint2d(m_min.x, m_max.y)};
  *this = OdGeExtents2d();
  for (const OdGePoint2d& c : corners)
    addPoint(m * c);
  return *this;
}

bool OdGeExtents2d::isValidExtents() const
{
  // Written so that any NaN fails.
  return m_max.x >= m_min.x && m_max.y >= m_min.y;
}

bool OdGeExtents2d::contains(const OdGePoint2d& p, const OdGeTol& tol) const
{
  const double t = tol.equalPoint();
  return isValidExtents() && p.x >= m_min.x - t && p.x <= m_max.x + t && p.y >= m_min.y - t &&
         p.y <= m_max.y + t;
}

// Testing two opposite corners is enough because both boxes are aligned to the axes. An empty box
// is contained in nothing.
bool OdGeExtents2d::contains(const OdGeExtents2d& ext, const OdGeTol& tol) const
{
  return ext.isValidExtents() && contains(ext.m_min, tol) && contains(ext.m_max, tol);
}

// Boxes that share just an edge are not disjoint, since the comparisons are strict. A positive
// tolerance also lets boxes with a gap of up to that size count as touching.
bool OdGeExtents2d::isDisjoint(const OdGeExtents2d& ext, const OdGeTol& tol) const
{
  if (!isValidExtents() || !ext.isValidExtents())
    return true;
  const double t = tol.equalPoint();
  return ext.m_min.x > m_max.x + t || ext.m_max.x < m_min.x - t || ext.m_min.y > m_max.y + t ||
         ext.m_max.y < m_min.y - t;
}

OdGeExtents2d::IntersectionStatus OdGeExtents2d::intersectWith(const OdGeExtents2d& ext,
                                                               OdGeExtents2d* result) const
{
  const IntersectionStatus status = intersect<OdGeExtents2d, IntersectionStatus>(*this, ext, result);
  // For x ranges 0 to 4 and 3 to 9 the overlap is 3 to 4. Ranges that merely touch, such as 0 to 2
  // and 2 to 5, give a valid box of zero width. For kIntersectNot and kIntersectUnknown the result
  // keeps its previous value.
  if (status == kIntersectOk && result)
    result->set(std::max(m_min.x, ext.m_min.x), std::max(m_min.y, ext.m_min.y),
                std::min(m_max.x, ext.m_max.x), std::min(m_max.y, ext.m_max.y));
  return status;
}

OdGePoint2d OdGeExtents2d::center() const
{
  return OdGePoint2d((m_min.x + m_max.x) * 0.5, (m_min.y + m_max.y) * 0.5);
}

bool OdGeExtents2d::isEqualTo(const OdGeExtents2d& ext, const OdGeTol& tol) const
{
  return m_min.isEqualTo(ext.m_min, tol) && m_max.isEqualTo(ext.m_max, tol);
}

// ---- OdGeExtents3d

OdGeExtents3d::OdGeExtents3d()
  : m_min(kEmptyMin, kEmptyMin, kEmptyMin), m_max(kEmptyMax, kEmptyMax, kEmptyMax)
{}

OdGeExtents3d::OdGeExtents3d(const OdGePoint3d& p1, const OdGePoint3d& p2) { set(p1, p2); }

OdGeExtents3d& OdGeExtents3d::set(const OdGePoint3d& p1, const OdGePoint3d& p2)
{
  // Comparisons written so that a NaN corner leaves the box invalid.
  m_min.set(p2.x < p1.x ? p2.x : p1.x, p2.y < p1.y ? p2.y : p1.y, p2.z < p1.z ? p2.z : p1.z);
  m_max.set(p2.x < p1.x ? p1.x : p2.x, p2.y < p1.y ? p1.y : p2.y, p2.z < p1.z ? p1.z : p2.z);
  return *this;
}

OdGeExtents3d& OdGeExtents3d::addPoint(const OdGePoint3d& p)
{
  if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z))
    return *this;
  m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
  m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
  return *this;
}

OdGeExtents3d& OdGeExtents3d::addExt(const OdGeExtents3d& ext)
{
  if (ext.isValidExtents()) {
    addPoint(ext.m_min);
    addPoint(ext.m_max);
  }
  return *this;
}

OdGeExtents3d& OdGeExtents3d::expandBy(const OdGeVector3d& v)
{
  if (isValidExtents()) {
    const OdGePoint3d lo = m_min + v;
    const OdGePoint3d hi = m_max + v;
    addPoint(lo);
    addPoint(hi);
  }
  return *this;
}

OdGeExtents3d& OdGeExtents3d::transformBy(const OdGeMatrix3d& m)
{
  if (!isValidExtents())
    return *this;
  const OdGePoint3d lo = m_min;
  const OdGePoint3d hi = m_max;
  *this = OdGeExtents3d();
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the low or high value for x, y and z, so the loop visits all eight
    // corners; i = 5 gives high x, low y, high z.
    const OdGePoint3d corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    addPoint(m * corner);
  }
  return *this;
}

bool OdGeExtents3d::isValidExtents() const
{
  // Written so that any NaN fails.
  return m_max.x >= m_min.x && m_max.y >= m_min.y && m_max.z >= m_min.z;
}

bool OdGeExtents3d::contains(const OdGePoint3d& p, const OdGeTol& tol) const
{
  const double t = tol.equalPoint();
  return isValidExtents() && p.x >= m_min.x - t && p.x <= m_max.x + t && p.y >= m_min.y - t &&
         p.y <= m_max.y + t && p.z >= m_min.z - t && p.z <= m_max.z + t;
}

bool OdGeExtents3d::contains(const OdGeExtents3d& ext, const OdGeTol& tol) const
{
  return ext.isValidExtents() && contains(ext.m_min, tol) && contains(ext.m_max, tol);
}

bool OdGeExtents3d::isDisjoint(const OdGeExtents3d& ext, const OdGeTol& tol) const
{
  if (!isValidExtents() || !ext.isValidExtents())
    return true;
  const double t = tol.equalPoint();
  return ext.m_min.x > m_max.x + t || ext.m_max.x < m_min.x - t || ext.m_min.y > m_max.y + t ||
         ext.m_max.y < m_min.y - t || ext.m_min.z > m_max.z + t || ext.m_max.z < m_min.z - t;
}

OdGeExtents3d::IntersectionStatus OdGeExtents3d::intersectWith(const OdGeExtents3d& ext,
                                                               OdGeExtents3d* result) const
{
  const IntersectionStatus status = intersect<OdGeExtents3d, IntersectionStatus>(*this, ext, result);
  if (status == kIntersectOk && result)
    result->set(OdGePoint3d(std::max(m_min.x, ext.m_min.x), std::max(m_min.y, ext.m_min.y),
                            std::max(m_min.z, ext.m_min.z)),
                OdGePoint3d(std::min(m_max.x, ext.m_max.x), std::min(m_max.y, ext.m_max.y),
                            std::min(m_max.z, ext.m_max.z)));
  return status;
}

OdGePoint3d OdGeExtents3d::center() const
{
  return OdGePoint3d((m_min.x + m_max.x) * 0.5, (m_min.y + m_max.y) * 0.5, (m_min.z + m_max.z) * 0.5);
}

OdGeExtents2d OdGeExtents3d::convert2d() const
{
  // The 2D constructor sorts its corners, which would turn the inverted limits of an empty box
  // into a huge valid one. An empty box is therefore returned directly.
  if (!isValidExtents())
    return OdGeExtents2d();
  return OdGeExtents2d(m_min.convert2d(), m_max.convert2d());
}

OdGeExtents3d& OdGeExtents3d::setFrom2d(const OdGeExtents2d& ext)
{
  // An empty 2D box has to stay empty for the same reason: set would sort its limits. A valid one
  // becomes a flat box at z = 0, which still passes isValidExtents.
  if (!ext.isValidExtents())
    return *this = OdGeExtents3d();
  return set(OdGePoint3d(ext.minPoint().x, ext.minPoint().y, 0.0),
             OdGePoint3d(ext.maxPoint().x, ext.maxPoint().y, 0.0));
}

OdGeExtents3d& OdGeExtents3d::setFrom2d(double x1, double y1, double x2, double y2)
{
  return set(OdGePoint3d(x1, y1, 0.0), OdGePoint3d(x2, y2, 0.0));
}

bool OdGeExtents3d::isEqualTo(const OdGeExtents3d& ext, const OdGeTol& tol) const
{
  return m_min.isEqualTo(ext.m_min, tol) && m_max.isEqualTo(ext.m_max, tol);
}
