/*
 * Models a position in the plane as two public doubles and keeps it distinct from a displacement:
 * subtracting two points gives an OdGeVector2d, and the sum operators accept a vector, not a
 * second point. The compound operators and setToSum write through set, which returns the point
 * itself so that calls can be chained.
 */
#pragma once

#include "Ge/GeVector2d.h"

class OdGeMatrix2d;

// A 2D position.
class ODSDK_EXPORT OdGePoint2d
{
public:
  constexpr OdGePoint2d() : x(0.0), y(0.0) {}
  constexpr OdGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const OdGePoint2d kOrigin;

  // The values arrive by copy, so p.set(p.y, p.x) on (1, 2) gives (2, 1).
  OdGePoint2d& set(double xx, double yy)
  {
    x = xx;
    y = yy;
    return *this;
  }
  // Index 0 is x; every other index gives y, with no range error.
  double operator[](unsigned int i) const { return i == 0 ? x : y; }
  double& operator[](unsigned int i) { return i == 0 ? x : y; }

  OdGePoint2d operator+(const OdGeVector2d& v) const { return OdGePoint2d(x + v.x, y + v.y); }
  OdGePoint2d operator-(const OdGeVector2d& v) const { return OdGePoint2d(x - v.x, y - v.y); }
  OdGeVector2d operator-(const OdGePoint2d& p) const { return OdGeVector2d(x - p.x, y - p.y); }
  OdGePoint2d operator*(double s) const { return OdGePoint2d(x * s, y * s); }
  OdGePoint2d operator/(double s) const { return OdGePoint2d(x / s, y / s); }
  OdGePoint2d& operator+=(const OdGeVector2d& v) { return set(x + v.x, y + v.y); }
  OdGePoint2d& operator-=(const OdGeVector2d& v) { return set(x - v.x, y - v.y); }
  OdGePoint2d& operator*=(double s) { return set(x * s, y * s); }
  OdGePoint2d& operator/=(double s) { return set(x / s, y / s); }
  OdGePoint2d& setToSum(const OdGePoint2d& p, const OdGeVector2d& v) { return set(p.x + v.x, p.y + v.y); }
  OdGePoint2d& setToProduct(const OdGeMatrix2d& m, const OdGePoint2d& p);

  OdGePoint2d& transformBy(const OdGeMatrix2d& m);
  OdGePoint2d& rotateBy(double angle, const OdGePoint2d& basePoint = kOrigin);
  OdGePoint2d& scaleBy(double factor, const OdGePoint2d& basePoint = kOrigin);

  OdGeVector2d asVector() const { return OdGeVector2d(x, y); }
  // From (1, 1) to (4, 5) the difference is (-3, -4), whose length is 5.
  double distanceTo(const OdGePoint2d& p) const { return (*this - p).length(); }

  bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  // Uses OdGeContext::gTol as it stands at the time of the call, so changing that setting can
  // change the outcome.
  bool operator==(const OdGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint2d& p) const { return !isEqualTo(p); }

  double x;
  double y;
};

inline OdGePoint2d operator*(double s, const OdGePoint2d& p) { return p * s; }
ODSDK_EXPORT OdGePoint2d operator*(const OdGeMatrix2d& m, const OdGePoint2d& p);
