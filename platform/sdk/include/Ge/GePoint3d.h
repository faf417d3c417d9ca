/*
 * Models a position in space with the same split as the 2D point: differences of points are
 * vectors, and vectors move points. Arithmetic is done per coordinate, the in-place forms write
 * through set, and convert2d leads to the plane types. Equality goes through isEqualTo with a
 * tolerance, so two points with slightly different coordinates can compare equal.
 */
#pragma once

#include "Ge/GePoint2d.h"
#include "Ge/GeVector3d.h"

// The matrix and the plane appear here only as reference parameters, so forward declarations are
// enough and their headers need not be included.
class OdGeMatrix3d;
class OdGePlane;

// A 3D position.
class ODSDK_EXPORT OdGePoint3d
{
public:
  constexpr OdGePoint3d() : x(0.0), y(0.0), z(0.0) {}
  constexpr OdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const OdGePoint3d kOrigin;

  OdGePoint3d& set(double xx, double yy, double zz)
  {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }
  // Index 0 is x, 1 is y, and anything else falls through to z.
  double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

  OdGePoint3d operator+(const OdGeVector3d& v) const { return OdGePoint3d(x + v.x, y + v.y, z + v.z); }
  OdGePoint3d operator-(const OdGeVector3d& v) const { return OdGePoint3d(x - v.x, y - v.y, z - v.z); }
  OdGeVector3d operator-(const OdGePoint3d& p) const { return OdGeVector3d(x - p.x, y - p.y, z - p.z); }
  // Scales about the world origin; scaleBy is the form that takes another base point.
  OdGePoint3d operator*(double s) const { return OdGePoint3d(x * s, y * s, z * s); }
  OdGePoint3d operator/(double s) const { return OdGePoint3d(x / s, y / s, z / s); }
  OdGePoint3d& operator+=(const OdGeVector3d& v) { return set(x + v.x, y + v.y, z + v.z); }
  OdGePoint3d& operator-=(const OdGeVector3d& v) { return set(x - v.x, y - v.y, z - v.z); }
  OdGePoint3d& operator*=(double s) { return set(x * s, y * s, z * s); }
  OdGePoint3d& operator/=(double s) { return set(x / s, y / s, z / s); }
  OdGePoint3d& setToSum(const OdGePoint3d& p, const OdGeVector3d& v)
  {
    // All three sums are computed before set writes, so p may be this same point.
    return set(p.x + v.x, p.y + v.y, p.z + v.z);
  }
  OdGePoint3d& setToProduct(const OdGeMatrix3d& m, const OdGePoint3d& p);

  OdGePoint3d& transformBy(const OdGeMatrix3d& m);
  // Counter-clockwise about the axis through basePoint; a zero-length axis raises OdError(eInvalidInput).
  OdGePoint3d& rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& basePoint = kOrigin);
  OdGePoint3d& mirror(const OdGePlane& plane);
  OdGePoint3d& scaleBy(double factor, const OdGePoint3d& basePoint = kOrigin);

  OdGeVector3d asVector() const { return OdGeVector3d(x, y, z); }
  double distanceTo(const OdGePoint3d& p) const { return (*this - p).length(); }

  bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint3d& p) const { return !isEqualTo(p); }

  // Drops z without checking it: (1, 2, 3) becomes (1, 2), as does (1, 2, 0).
  OdGePoint2d convert2d() const { return OdGePoint2d(x, y); }

  double x;
  double y;
  double z;
};

inline OdGePoint3d operator*(double s, const OdGePoint3d& p) { return p * s; }
ODSDK_EXPORT OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p);
