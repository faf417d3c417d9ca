#pragma once

#include "Ge/GePoint3d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector3d.h"

class OdGePlane;

// A 4×4 transformation of space, row-major, acting on column vectors: the translation is
// entry[0..2][3] and the coordinate-system axes are the first three columns.
class ODSDK_EXPORT OdGeMatrix3d
{
public:
  OdGeMatrix3d();

  static const OdGeMatrix3d kIdentity;

  OdGeMatrix3d& setToIdentity();
  // Linear entries compare within tol.equalVector(), the translation within tol.equalPoint().
  bool isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const OdGeMatrix3d& m) const { return !isEqualTo(m); }

  // this * m applies m first.
  OdGeMatrix3d operator*(const OdGeMatrix3d& m) const;
  OdGeMatrix3d& operator*=(const OdGeMatrix3d& m) { return postMultBy(m); }
  OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left);
  OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right);
  OdGeMatrix3d& setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b);

  // A singular matrix raises OdError(eInvalidInput) and stays as it is: a silently wrong
  // inverse would damage every entity it is applied to.
  OdGeMatrix3d& invert();
  OdGeMatrix3d inverse() const;
  OdGeMatrix3d inverse(const OdGeTol& tol) const;
  // Non-throwing form: false and inverseMatrix untouched when singular.
  bool inverse(OdGeMatrix3d& inverseMatrix, double tol) const;
  // Singular when the axes are (nearly) linearly dependent, independent of the overall scale.
  bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeMatrix3d& transposeIt();
  OdGeMatrix3d transpose() const;
  double det() const;

  // Affine with mutually perpendicular axes of equal, non-zero length.
  bool isUniScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
  // Length of the longest axis.
  double scale() const;

  OdGeMatrix3d& setTranslation(const OdGeVector3d& v);
  OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                               const OdGeVector3d& yAxis, const OdGeVector3d& zAxis);
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                      OdGeVector3d& zAxis) const;
  OdGePoint3d getCsOrigin() const { return OdGePoint3d(entry[0][3], entry[1][3], entry[2][3]); }
  OdGeVector3d getCsXAxis() const { return OdGeVector3d(entry[0][0], entry[1][0], entry[2][0]); }
  OdGeVector3d getCsYAxis() const { return OdGeVector3d(entry[0][1], entry[1][1], entry[2][1]); }
  OdGeVector3d getCsZAxis() const { return OdGeVector3d(entry[0][2], entry[1][2], entry[2][2]); }

  OdGeMatrix3d& setToTranslation(const OdGeVector3d& v);
  // Counter-clockwise about axis through center; a zero-length axis raises OdError(eInvalidInput).
  OdGeMatrix3d& setToRotation(double angle, const OdGeVector3d& axis,
                              const OdGePoint3d& center = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToScaling(double factor, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToScaling(const OdGeScale3d& factors, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  // Reflection in a plane (determinant -1).
  OdGeMatrix3d& setToMirroring(const OdGePlane& plane);
  // Point reflection through point.
  OdGeMatrix3d& setToMirroring(const OdGePoint3d& point);
  // Reflection in the line through point along direction (a half turn about it); a zero
  // direction raises OdError(eInvalidInput).
  OdGeMatrix3d& setToMirroring(const OdGePoint3d& point, const OdGeVector3d& direction);

  // Plane coordinates to world: X and Y from the arbitrary-axis rule of DXF's object coordinate
  // systems, Z the unit normal. A zero-length normal raises OdError(eInvalidInput).
  OdGeMatrix3d& setToPlaneToWorld(const OdGeVector3d& normal);
  // The plane's origin and its coordinate system (see OdGePlanarEnt::getCoordSystem).
  OdGeMatrix3d& setToPlaneToWorld(const OdGePlane& plane);
  OdGeMatrix3d& setToWorldToPlane(const OdGeVector3d& normal);
  OdGeMatrix3d& setToWorldToPlane(const OdGePlane& plane);

  static OdGeMatrix3d translation(const OdGeVector3d& v);
  static OdGeMatrix3d rotation(double angle, const OdGeVector3d& axis,
                               const OdGePoint3d& center = OdGePoint3d::kOrigin);
  static OdGeMatrix3d scaling(double factor, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  static OdGeMatrix3d scaling(const OdGeScale3d& factors, const OdGePoint3d& center = OdGePoint3d::kOrigin);
  static OdGeMatrix3d mirroring(const OdGePlane& plane);
  static OdGeMatrix3d mirroring(const OdGePoint3d& point);
  static OdGeMatrix3d mirroring(const OdGePoint3d& point, const OdGeVector3d& direction);
  static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal);
  static OdGeMatrix3d planeToWorld(const OdGePlane& plane);
  static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal);
  static OdGeMatrix3d worldToPlane(const OdGePlane& plane);

  const double* operator[](int row) const { return entry[row]; }
  double* operator[](int row) { return entry[row]; }
  double operator()(int row, int column) const { return entry[row][column]; }
  double& operator()(int row, int column) { return entry[row][column]; }

  double entry[4][4];
};
