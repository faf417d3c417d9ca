#pragma once

#include "OdExport.h"

// A parameter range, bounded or open on either side. Bounds compare within the tolerance.
class ODSDK_EXPORT OdGeInterval
{
public:
  // Unbounded on both sides.
  explicit OdGeInterval(double tol = 1e-12);
  // Bounds in either order.
  OdGeInterval(double lower, double upper, double tol = 1e-12);
  // Bounded on one side only: below by bound when boundedBelow, else above.
  OdGeInterval(bool boundedBelow, double bound, double tol = 1e-12);

  double lowerBound() const { return m_lower; }
  double upperBound() const { return m_upper; }
  void getBounds(double& lower, double& upper) const
  {
    lower = m_lower;
    upper = m_upper;
  }
  double tolerance() const { return m_tol; }
  // Upper minus lower; -1.0 when unbounded.
  double length() const;

  OdGeInterval& set(double lower, double upper);
  OdGeInterval& set(bool boundedBelow, double bound);
  OdGeInterval& set();
  OdGeInterval& setLower(double lower);
  OdGeInterval& setUpper(double upper);
  OdGeInterval& setTolerance(double tol);

  bool isBounded() const { return m_boundedBelow && m_boundedAbove; }
  bool isBoundedBelow() const { return m_boundedBelow; }
  bool isBoundedAbove() const { return m_boundedAbove; }
  bool isUnBounded() const { return !m_boundedBelow && !m_boundedAbove; }
  // Bounded with both bounds equal within the tolerance.
  bool isSingleton() const;

  bool contains(double value) const;
  bool contains(const OdGeInterval& interval) const;
  bool isDisjoint(const OdGeInterval& interval) const;
  // false when disjoint (result untouched); else result is the common part with this tolerance.
  bool intersectWith(const OdGeInterval& interval, OdGeInterval& result) const;

  bool isEqualAtLower(const OdGeInterval& interval) const;
  bool isEqualAtUpper(const OdGeInterval& interval) const;
  bool operator==(const OdGeInterval& interval) const;
  bool operator!=(const OdGeInterval& interval) const { return !(*this == interval); }

private:
  double m_lower = 0.0;
  double m_upper = 0.0;
  double m_tol = 1e-12;
  bool m_boundedBelow = false;
  bool m_boundedAbove = false;
};
