/*
 * Represents a range of real numbers in which either side may be unbounded, together with the
 * tolerance used to compare it. The setters keep the lower bound at or below the upper one when
 * both sides are bounded, and the queries consult the bounded flags before they trust a bound
 * value. Comparisons between two intervals use the tolerance of the one the method is called on,
 * so swapping the operands can change the answer.
 */
#include <algorithm>
#include <cmath>

#include "Ge/GeInterval.h"

OdGeInterval::OdGeInterval(double tol) : m_tol(tol) {}

OdGeInterval::OdGeInterval(double lower, double upper, double tol) : m_tol(tol) { set(lower, upper); }

OdGeInterval::OdGeInterval(bool boundedBelow, double bound, double tol) : m_tol(tol)
{
  set(boundedBelow, bound);
}

// An interval with an open side has no finite length and reports -1, which callers must tell apart
// from a real length.
double OdGeInterval::length() const { return isBounded() ? m_upper - m_lower : -1.0; }

// The bounds may come in either order; set(5, 2) gives the range 2 to 5.
OdGeInterval& OdGeInterval::set(double lower, double upper)
{
  m_lower = std::min(lower, upper);
  m_upper = std::max(lower, upper);
  m_boundedBelow = m_boundedAbove = true;
  return *this;
}

OdGeInterval& OdGeInterval::set(bool boundedBelow, double bound)
{
  m_boundedBelow = boundedBelow;
  m_boundedAbove = !boundedBelow;
  // The open side gets the same value as the bound, but its flag marks that value as meaningless.
  m_lower = m_upper = bound;
  return *this;
}

OdGeInterval& OdGeInterval::set()
{
  m_boundedBelow = m_boundedAbove = false;
  m_lower = m_upper = 0.0;
  return *this;
}

OdGeInterval& OdGeInterval::setLower(double lower)
{
  m_lower = lower;
  m_boundedBelow = true;
  // A new lower bound beyond the upper one swaps the two rather than failing: setLower(15) on 0 to
  // 10 gives 10 to 15.
  if (m_boundedAbove && m_upper < m_lower)
    std::swap(m_lower, m_upper);
  return *this;
}

OdGeInterval& OdGeInterval::setUpper(double upper)
{
  m_upper = upper;
  m_boundedAbove = true;
  if (m_boundedBelow && m_upper < m_lower)
    std::swap(m_lower, m_upper);
  return *this;
}

OdGeInterval& OdGeInterval::setTolerance(double tol)
{
  m_tol = tol;
  return *this;
}

bool OdGeInterval::isSingleton() const { return isBounded() && m_upper - m_lower <= m_tol; }

bool OdGeInterval::contains(double value) const
{
  return (!m_boundedBelow || value >= m_lower - m_tol) && (!m_boundedAbove || value <= m_upper + m_tol);
}

bool OdGeInterval::contains(const OdGeInterval& interval) const
{
  // A side bounded here must also be bounded in the other interval, since an open side reaches
  // past any limit.
  if (m_boundedBelow && (!interval.m_boundedBelow || interval.m_lower < m_lower - m_tol))
    return false;
  if (m_boundedAbove && (!interval.m_boundedAbove || interval.m_upper > m_upper + m_tol))
    return false;
  return true;
}

bool OdGeInterval::isDisjoint(const OdGeInterval& interval) const
{
  if (m_boundedAbove && interval.m_boundedBelow && interval.m_lower > m_upper + m_tol)
    return true;
  if (m_boundedBelow && interval.m_boundedAbove && interval.m_upper < m_lower - m_tol)
    return true;
  return false;
}

bool OdGeInterval::intersectWith(const OdGeInterval& interval, OdGeInterval& result) const
{
  if (isDisjoint(interval))
    return false;
  // Built in a local and assigned at the end, so result may be this interval or the argument. When
  // the intervals are disjoint, result is left untouched.
  OdGeInterval common(m_tol);
  if (m_boundedBelow || interval.m_boundedBelow) {
    common.m_boundedBelow = true;
    common.m_lower = !m_boundedBelow            ? interval.m_lower
                     : !interval.m_boundedBelow ? m_lower
                                                : std::max(m_lower, interval.m_lower);
  }
  if (m_boundedAbove || interval.m_boundedAbove) {
    common.m_boundedAbove = true;
    common.m_upper = !m_boundedAbove            ? interval.m_upper
                     : !interval.m_boundedAbove ? m_upper
                                                : std::min(m_upper, interval.m_upper);
  }
  // Bounds that touch within the tolerance may cross by a hair; meet them in the middle.
  if (common.isBounded() && common.m_upper < common.m_lower)
    common.m_lower = common.m_upper = (common.m_lower + common.m_upper) * 0.5;
  // Copies the real bound to the open side, the same layout that set(bool, double) produces.
  if (!common.m_boundedBelow)
    common.m_lower = common.m_upper;
  if (!common.m_boundedAbove)
    common.m_upper = common.m_lower;
  result = common;
  return true;
}

bool OdGeInterval::isEqualAtLower(const OdGeInterval& interval) const
{
  if (m_boundedBelow != interval.m_boundedBelow)
    return false;
  // Two sides that are both open are equal whatever values they hold.
  return !m_boundedBelow || std::fabs(m_lower - interval.m_lower) <= m_tol;
}

bool OdGeInterval::isEqualAtUpper(const OdGeInterval& interval) const
{
  if (m_boundedAbove != interval.m_boundedAbove)
    return false;
  return !m_boundedAbove || std::fabs(m_upper - interval.m_upper) <= m_tol;
}

bool OdGeInterval::operator==(const OdGeInterval& interval) const
{
  return isEqualAtLower(interval) && isEqualAtUpper(interval);
}
