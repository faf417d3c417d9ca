#pragma once

#include "Ge/GePoint2d.h"
#include "Ge/GeScale2d.h"
#include "Ge/GeVector2d.h"

// A 3×3 transformation of the plane, row-major; entry[0][2] and entry[1][2] hold the translation.
class ODSDK_EXPORT OdGeMatrix2d
{
public:
  OdGeMatrix2d();

  static const OdGeMatrix2d kIdentity;

  OdGeMatrix2d& setToIdentity();
  bool isEqualTo(const OdGeMatrix2d& m, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeMatrix2d& m) const { return isEqualTo(m); }
  bool operator!=(const OdGeMatrix2d& m) const { return !isEqualTo(m); }

  OdGeMatrix2d operator*(const OdGeMatrix2d& m) const;
  OdGeMatrix2d& operator*=(const OdGeMatrix2d& m) { return postMultBy(m); }
  OdGeMatrix2d& preMultBy(const OdGeMatrix2d& left);
  OdGeMatrix2d& postMultBy(const OdGeMatrix2d& right);
  OdGeMatrix2d& setToProduct(const OdGeMatrix2d& a, const OdGeMatrix2d& b);

  // A singular matrix raises OdError(eInvalidInput) and stays as it is.
  OdGeMatrix2d& invert();
  OdGeMatrix2d inverse() const;
  // Non-throwing form: false and inverseMatrix untouched when singular.
  bool inverse(OdGeMatrix2d& inverseMatrix, double tol = 1e-10) const;
  bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeMatrix2d& transposeIt();
  OdGeMatrix2d transpose() const;
  double det() const;

  bool isUniScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
  double scale() const;

  OdGeMatrix2d& setTranslation(const OdGeVector2d& v);
  OdGeVector2d translation() const { return OdGeVector2d(entry[0][2], entry[1][2]); }
  OdGeMatrix2d& setCoordSystem(const OdGePoint2d& origin, const OdGeVector2d& xAxis,
                               const OdGeVector2d& yAxis);
  void getCoordSystem(OdGePoint2d& origin, OdGeVector2d& xAxis, OdGeVector2d& yAxis) const;

  OdGeMatrix2d& setToTranslation(const OdGeVector2d& v);
  OdGeMatrix2d& setToRotation(double angle, const OdGePoint2d& center = OdGePoint2d::kOrigin);
  OdGeMatrix2d& setToScaling(double factor, const OdGePoint2d& center = OdGePoint2d::kOrigin);
  OdGeMatrix2d& setToScaling(const OdGeScale2d& factors, const OdGePoint2d& center = OdGePoint2d::kOrigin);
  // Point reflection (a half turn about the point).
  OdGeMatrix2d& setToMirroring(const OdGePoint2d& point);
  // Reflection in the line through point along direction; a zero direction raises OdError(eInvalidInput).
  OdGeMatrix2d& setToMirroring(const OdGePoint2d& point, const OdGeVector2d& direction);

  static OdGeMatrix2d translation(const OdGeVector2d& v);
  static OdGeMatrix2d rotation(double angle, const OdGePoint2d& center = OdGePoint2d::kOrigin);
  static OdGeMatrix2d scaling(double factor, const OdGePoint2d& center = OdGePoint2d::kOrigin);
  static OdGeMatrix2d scaling(const OdGeScale2d& factors, const OdGePoint2d& center = OdGePoint2d::kOrigin);
  static OdGeMatrix2d mirroring(const OdGePoint2d& point);
  static OdGeMatrix2d mirroring(const OdGePoint2d& point, const OdGeVector2d& direction);

  const double* operator[](int row) const { return entry[row]; }
  double* operator[](int row) { return entry[row]; }
  double operator()(int row, int column) const { return entry[row][column]; }
  double& operator()(int row, int column) { return entry[row][column]; }

  double entry[3][3];
};
