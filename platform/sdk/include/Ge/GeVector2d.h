#pragma once

#include "Ge/Ge.h"
#include "Ge/GeTol.h"

class OdGeMatrix2d;

// A 2D direction and magnitude; translations do not move it.
class ODSDK_EXPORT OdGeVector2d
{
public:
  constexpr OdGeVector2d() : x(0.0), y(0.0) {}
  constexpr OdGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const OdGeVector2d kIdentity; // the zero vector
  static const OdGeVector2d kXAxis;
  static const OdGeVector2d kYAxis;

  OdGeVector2d& set(double xx, double yy)
  {
    x = xx;
    y = yy;
    return *this;
  }
  double operator[](unsigned int i) const { return i == 0 ? x : y; }
  double& operator[](unsigned int i) { return i == 0 ? x : y; }

  OdGeVector2d operator+(const OdGeVector2d& v) const { return OdGeVector2d(x + v.x, y + v.y); }
  OdGeVector2d operator-(const OdGeVector2d& v) const { return OdGeVector2d(x - v.x, y - v.y); }
  OdGeVector2d operator-() const { return OdGeVector2d(-x, -y); }
  OdGeVector2d operator*(double s) const { return OdGeVector2d(x * s, y * s); }
  OdGeVector2d operator/(double s) const { return OdGeVector2d(x / s, y / s); }
  OdGeVector2d& operator+=(const OdGeVector2d& v) { return set(x + v.x, y + v.y); }
  OdGeVector2d& operator-=(const OdGeVector2d& v) { return set(x - v.x, y - v.y); }
  OdGeVector2d& operator*=(double s) { return set(x * s, y * s); }
  OdGeVector2d& operator/=(double s) { return set(x / s, y / s); }
  OdGeVector2d& negate() { return set(-x, -y); }
  OdGeVector2d& setToSum(const OdGeVector2d& a, const OdGeVector2d& b) { return set(a.x + b.x, a.y + b.y); }
  OdGeVector2d& setToProduct(const OdGeVector2d& v, double s) { return set(v.x * s, v.y * s); }
  OdGeVector2d& setToProduct(const OdGeMatrix2d& m, const OdGeVector2d& v);

  OdGeVector2d& transformBy(const OdGeMatrix2d& m);
  OdGeVector2d& rotateBy(double angle);
  // Mirrors about a line through the origin with the given direction.
  OdGeVector2d& mirror(const OdGeVector2d& line);

  double length() const;
  double lengthSqrd() const { return x * x + y * y; }
  double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
  // The z component of the 3D cross product.
  double crossProduct(const OdGeVector2d& v) const { return x * v.y - y * v.x; }
  // Counter-clockwise from the X axis, in [0, 2π).
  double angle() const;
  // Unsigned angle between the two directions, in [0, π].
  double angleTo(const OdGeVector2d& v) const;
  // This vector turned a quarter counter-clockwise.
  OdGeVector2d perpVector() const { return OdGeVector2d(-y, x); }

  OdGeVector2d normal(const OdGeTol& tol = OdGeContext::gTol) const;
  // A vector not longer than tol.equalVector() is left as it is and reports kDegenerateGeometry.
  OdGeVector2d& normalize(const OdGeTol& tol = OdGeContext::gTol);
  OdGeVector2d& normalize(const OdGeTol& tol, OdGe::ErrorCondition& status);

  bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
  // Zero-length vectors are neither parallel, codirectional nor perpendicular to anything.
  bool isParallelTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isCodirectionalTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;

  bool isEqualTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector2d& v) const { return !isEqualTo(v); }

  double x;
  double y;
};

inline OdGeVector2d operator*(double s, const OdGeVector2d& v) { return v * s; }
ODSDK_EXPORT OdGeVector2d operator*(const OdGeMatrix2d& m, const OdGeVector2d& v);
