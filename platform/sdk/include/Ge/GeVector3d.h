#pragma once

#include "Ge/Ge.h"
#include "Ge/GeTol.h"
#include "Ge/GeVector2d.h"

class OdGeMatrix3d;

// A 3D direction and magnitude; translations do not move it.
class ODSDK_EXPORT OdGeVector3d
{
public:
  constexpr OdGeVector3d() : x(0.0), y(0.0), z(0.0) {}
  constexpr OdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const OdGeVector3d kIdentity; // the zero vector
  static const OdGeVector3d kXAxis;
  static const OdGeVector3d kYAxis;
  static const OdGeVector3d kZAxis;

  OdGeVector3d& set(double xx, double yy, double zz)
  {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }
  double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

  OdGeVector3d operator+(const OdGeVector3d& v) const { return OdGeVector3d(x + v.x, y + v.y, z + v.z); }
  OdGeVector3d operator-(const OdGeVector3d& v) const { return OdGeVector3d(x - v.x, y - v.y, z - v.z); }
  OdGeVector3d operator-() const { return OdGeVector3d(-x, -y, -z); }
  OdGeVector3d operator*(double s) const { return OdGeVector3d(x * s, y * s, z * s); }
  OdGeVector3d operator/(double s) const { return OdGeVector3d(x / s, y / s, z / s); }
  OdGeVector3d& operator+=(const OdGeVector3d& v) { return set(x + v.x, y + v.y, z + v.z); }
  OdGeVector3d& operator-=(const OdGeVector3d& v) { return set(x - v.x, y - v.y, z - v.z); }
  OdGeVector3d& operator*=(double s) { return set(x * s, y * s, z * s); }
  OdGeVector3d& operator/=(double s) { return set(x / s, y / s, z / s); }
  OdGeVector3d& negate() { return set(-x, -y, -z); }
  OdGeVector3d& setToSum(const OdGeVector3d& a, const OdGeVector3d& b)
  {
    return set(a.x + b.x, a.y + b.y, a.z + b.z);
  }
  OdGeVector3d& setToProduct(const OdGeVector3d& v, double s) { return set(v.x * s, v.y * s, v.z * s); }
  OdGeVector3d& setToProduct(const OdGeMatrix3d& m, const OdGeVector3d& v);

  // Only the linear part of the matrix applies to a vector.
  OdGeVector3d& transformBy(const OdGeMatrix3d& m);
  // Counter-clockwise about the axis; a zero-length axis raises OdError(eInvalidInput).
  OdGeVector3d& rotateBy(double angle, const OdGeVector3d& axis);
  // Mirrors in the plane through the origin with the given normal.
  OdGeVector3d& mirror(const OdGeVector3d& normalToPlane);

  double length() const;
  double lengthSqrd() const { return x * x + y * y + z * z; }
  double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  OdGeVector3d crossProduct(const OdGeVector3d& v) const
  {
    return OdGeVector3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }
  // Unsigned angle between the two directions, in [0, π].
  double angleTo(const OdGeVector3d& v) const;
  // Angle from this vector to v, counter-clockwise seen from the tip of reference, in [0, 2π).
  double angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const;
  // A vector of the same length perpendicular to this one; the DXF arbitrary-axis choice.
  OdGeVector3d perpVector() const;

  OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const;
  // A vector not longer than tol.equalVector() is left as it is and reports kDegenerateGeometry.
  OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol);
  OdGeVector3d& normalize(const OdGeTol& tol, OdGe::ErrorCondition& status);

  bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
  // Zero-length vectors are neither parallel, codirectional nor perpendicular to anything.
  bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;

  bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector3d& v) const { return !isEqualTo(v); }

  OdGeVector2d convert2d() const { return OdGeVector2d(x, y); }

  double x;
  double y;
  double z;
};

inline OdGeVector3d operator*(double s, const OdGeVector3d& v) { return v * s; }
ODSDK_EXPORT OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v);
