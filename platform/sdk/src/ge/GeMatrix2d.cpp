/*
 * Implements 3 by 3 matrices for 2D transforms that act on column vectors: the first two columns
 * hold the axes and the third the translation. The setTo methods overwrite the matrix with a basic
 * transform, and the static functions wrap them to return a new one. Inversion first runs a
 * scale-independent singularity test and then divides the adjugate by the determinant. Matrices
 * whose bottom row is exactly 0, 0, 1 count as affine and are judged by their upper left 2 by 2
 * part.
 */
#include <algorithm>
#include <cmath>

#include "Ge/GeMatrix2d.h"
#include "OdError.h"

namespace
{
bool isAffine(const OdGeMatrix2d& m)
{
  // The comparison is exact on purpose of the callers: a bottom row that is off by rounding takes
  // the general 3 by 3 path.
  return m.entry[2][0] == 0.0 && m.entry[2][1] == 0.0 && m.entry[2][2] == 1.0;
}

double det2(double a, double b, double c, double d) { return a * d - b * c; }

double columnLength(const OdGeMatrix2d& m, int c, int rows)
{
  double sum = 0.0;
  for (int i = 0; i < rows; ++i)
    sum += m.entry[i][c] * m.entry[i][c];
  return std::sqrt(sum);
}

// |det| over the product of the column lengths, so the overall scale does not matter; affine
// matrices are judged by their linear part alone.
bool singular(const OdGeMatrix2d& m, double tol)
{
  const bool affine = isAffine(m);
  // Leaving out the translation column matters: a large translation would lengthen it and make a
  // sound matrix look singular.
  const int n = affine ? 2 : 3;
  double product = 1.0;
  for (int c = 0; c < n; ++c) {
    const double len = columnLength(m, c, n);
    // Catches a zero column before it is used as a divisor, and a NaN as well, since the
    // comparison is then false.
    if (!(len > 0.0))
      return true;
    product *= len;
  }
  const double d = affine ? det2(m.entry[0][0], m.entry[0][1], m.entry[1][0], m.entry[1][1]) : m.det();
  // A uniform scale of 0.001 gives 1e-6 / 1e-6 = 1 and is not singular, although its determinant
  // is tiny. The negated form makes a NaN count as singular.
  return !(std::fabs(d) / product > tol);
}

// Divides by the determinant without a check, so callers must have ruled out a singular matrix
// first.
OdGeMatrix2d inverted(const OdGeMatrix2d& m)
{
  const double(&a)[3][3] = m.entry;
  OdGeMatrix2d r;
  const double d = m.det();
  // Adjugate over the determinant.
  r.entry[0][0] = det2(a[1][1], a[1][2], a[2][1], a[2][2]) / d;
  r.entry[0][1] = -det2(a[0][1], a[0][2], a[2][1], a[2][2]) / d;
  r.entry[0][2] = det2(a[0][1], a[0][2], a[1][1], a[1][2]) / d;
  r.entry[1][0] = -det2(a[1][0], a[1][2], a[2][0], a[2][2]) / d;
  r.entry[1][1] = det2(a[0][0], a[0][2], a[2][0], a[2][2]) / d;
  r.entry[1][2] = -det2(a[0][0], a[0][2], a[1][0], a[1][2]) / d;
  r.entry[2][0] = det2(a[1][0], a[1][1], a[2][0], a[2][1]) / d;
  r.entry[2][1] = -det2(a[0][0], a[0][1], a[2][0], a[2][1]) / d;
  r.entry[2][2] = det2(a[0][0], a[0][1], a[1][0], a[1][1]) / d;
  if (isAffine(m)) {
    // Keep the bottom row exact so the result is recognised as affine.
    r.entry[2][0] = 0.0;
    r.entry[2][1] = 0.0;
    r.entry[2][2] = 1.0;
  }
  return r;
}
} // namespace

OdGeMatrix2d::OdGeMatrix2d() { setToIdentity(); }

OdGeMatrix2d& OdGeMatrix2d::setToIdentity()
{
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      entry[i][j] = (i == j) ? 1.0 : 0.0;
  }
  return *this;
}

bool OdGeMatrix2d::isEqualTo(const OdGeMatrix2d& m, const OdGeTol& tol) const
{
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The two translation entries are positions and use the point tolerance; the rest are
      // directions and use the vector tolerance. A NaN entry fails the negated comparison below.
      const double t = (j == 2 && i < 2) ? tol.equalPoint() : tol.equalVector();
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= t))
        return false;
    }
  }
  return true;
}

OdGeMatrix2d OdGeMatrix2d::operator*(const OdGeMatrix2d& m) const
{
  OdGeMatrix2d r;
  return r.setToProduct(*this, m);
}

// The left factor acts after the existing transform, whereas postMultBy makes its argument act
// first.
OdGeMatrix2d& OdGeMatrix2d::preMultBy(const OdGeMatrix2d& left)
{
  return setToProduct(left, OdGeMatrix2d(*this));
}

OdGeMatrix2d& OdGeMatrix2d::postMultBy(const OdGeMatrix2d& right)
{
  return setToProduct(OdGeMatrix2d(*this), right);
}

OdGeMatrix2d& OdGeMatrix2d::setToProduct(const OdGeMatrix2d& a, const OdGeMatrix2d& b)
{
  // The product is collected in a local array, so a or b may be this matrix.
  double r[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      r[i][j] = a.entry[i][0] * b.entry[0][j] + a.entry[i][1] * b.entry[1][j] + a.entry[i][2] * b.entry[2][j];
  }
  std::copy(&r[0][0], &r[0][0] + 9, &entry[0][0]);
  return *this;
}

OdGeMatrix2d& OdGeMatrix2d::invert()
{
  // A singular matrix throws before anything is changed. The overload of inverse that takes a
  // tolerance returns false instead and leaves its output untouched.
  if (singular(*this, OdGeContext::gTol.equalVector()))
    throw OdError(eInvalidInput);
  return *this = inverted(*this);
}

OdGeMatrix2d OdGeMatrix2d::inverse() const
{
  OdGeMatrix2d r(*this);
  return r.invert();
}

bool OdGeMatrix2d::inverse(OdGeMatrix2d& inverseMatrix, double tol) const
{
  if (singular(*this, tol))
    return false;
  inverseMatrix = inverted(*this);
  return true;
}

bool OdGeMatrix2d::isSingular(const OdGeTol& tol) const { return singular(*this, tol.equalVector()); }

OdGeMatrix2d& OdGeMatrix2d::transposeIt()
{
  for (int i = 0; i < 3; ++i) {
    // Starting above the diagonal swaps each pair once; a full loop would swap every pair back.
    for (int j = i + 1; j < 3; ++j)
      std::swap(entry[i][j], entry[j][i]);
  }
  return *this;
}

OdGeMatrix2d OdGeMatrix2d::transpose() const
{
  OdGeMatrix2d r(*this);
  return r.transposeIt();
}

double OdGeMatrix2d::det() const
{
  const double(&a)[3][3] = entry;
  return a[0][0] * det2(a[1][1], a[1][2], a[2][1], a[2][2]) -
         a[0][1] * det2(a[1][0], a[1][2], a[2][0], a[2][2]) +
         a[0][2] * det2(a[1][0], a[1][1], a[2][0], a[2][1]);
}

bool OdGeMatrix2d::isUniScaledOrtho(const OdGeTol& tol) const
{
  if (!isAffine(*this))
    return false;
  const OdGeVector2d x(entry[0][0], entry[1][0]);
  const OdGeVector2d y(entry[0][1], entry[1][1]);
  const double len = x.length();
  if (!(len > tol.equalVector()))
    return false;
  // Both limits are relative to the length of the x axis, so a scale of 1000 is judged like a
  // scale of 1. The sign of the determinant is not tested, so mirrored matrices pass too.
  return std::fabs(y.length() - len) <= tol.equalVector() * len &&
         std::fabs(x.dotProduct(y)) <= tol.equalVector() * len * len;
}

// Returns the larger axis length: factors 2 and 3 give 3, and a mirroring gives 1 rather than -1.
double OdGeMatrix2d::scale() const
{
  return std::max(OdGeVector2d(entry[0][0], entry[1][0]).length(),
                  OdGeVector2d(entry[0][1], entry[1][1]).length());
}

OdGeMatrix2d& OdGeMatrix2d::setTranslation(const OdGeVector2d& v)
{
  entry[0][2] = v.x;
  entry[1][2] = v.y;
  return *this;
}

OdGeMatrix2d& OdGeMatrix2d::setCoordSystem(const OdGePoint2d& origin, const OdGeVector2d& xAxis,
                                           const OdGeVector2d& yAxis)
{
  entry[0][0] = xAxis.x;
  entry[1][0] = xAxis.y;
  entry[0][1] = yAxis.x;
  entry[1][1] = yAxis.y;
  entry[0][2] = origin.x;
  entry[1][2] = origin.y;
  // The bottom row is reset as well, so the result is affine whatever the matrix held before.
  entry[2][0] = 0.0;
  entry[2][1] = 0.0;
  entry[2][2] = 1.0;
  return *this;
}

void OdGeMatrix2d::getCoordSystem(OdGePoint2d& origin, OdGeVector2d& xAxis, OdGeVector2d& yAxis) const
{
  origin.set(entry[0][2], entry[1][2]);
  xAxis.set(entry[0][0], entry[1][0]);
  yAxis.set(entry[0][1], entry[1][1]);
}

OdGeMatrix2d& OdGeMatrix2d::setToTranslation(const OdGeVector2d& v)
{
  setToIdentity();
  return setTranslation(v);
}

OdGeMatrix2d& OdGeMatrix2d::setToRotation(double angle, const OdGePoint2d& center)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  setToIdentity();
  entry[0][0] = c;
  entry[0][1] = -s;
  entry[1][0] = s;
  entry[1][1] = c;
  // The translation is the center minus its rotated image, which keeps the center fixed. A quarter
  // turn about (1,0) sends the center to (0,1), and the translation (1,-1) brings it back.
  return setTranslation(
    OdGeVector2d(center.x - (c * center.x - s * center.y), center.y - (s * center.x + c * center.y)));
}

OdGeMatrix2d& OdGeMatrix2d::setToScaling(double factor, const OdGePoint2d& center)
{
  return setToScaling(OdGeScale2d(factor), center);
}

OdGeMatrix2d& OdGeMatrix2d::setToScaling(const OdGeScale2d& factors, const OdGePoint2d& center)
{
  setToIdentity();
  entry[0][0] = factors.sx;
  entry[1][1] = factors.sy;
  // Keeps the center in place: with factor 3 and center x = 2 the translation is -4, and 2 * 3 - 4
  // = 2.
  return setTranslation(OdGeVector2d(center.x * (1.0 - factors.sx), center.y * (1.0 - factors.sy)));
}

// Mirroring through a point in 2D is the same as a half turn about it, so the orientation is kept.
OdGeMatrix2d& OdGeMatrix2d::setToMirroring(const OdGePoint2d& point) { return setToScaling(-1.0, point); }

OdGeMatrix2d& OdGeMatrix2d::setToMirroring(const OdGePoint2d& point, const OdGeVector2d& direction)
{
  if (direction.isZeroLength())
    throw OdError(eInvalidInput);
  // The reflection formula below holds for a unit vector, so the direction is normalised first.
  const OdGeVector2d u = direction / direction.length();
  setToIdentity();
  entry[0][0] = 2.0 * u.x * u.x - 1.0;
  entry[0][1] = 2.0 * u.x * u.y;
  entry[1][0] = 2.0 * u.x * u.y;
  entry[1][1] = 2.0 * u.y * u.y - 1.0;
  const OdGeVector2d o = point.asVector();
  // Shifts by twice the perpendicular offset of the line from the origin. For the line y = 3 along
  // x the shift is (0,6), so y = 1 goes to -1 + 6 = 5.
  return setTranslation((o - u * u.dotProduct(o)) * 2.0);
}

OdGeMatrix2d OdGeMatrix2d::translation(const OdGeVector2d& v)
{
  OdGeMatrix2d m;
  return m.setToTranslation(v);
}

OdGeMatrix2d OdGeMatrix2d::rotation(double angle, const OdGePoint2d& center)
{
  OdGeMatrix2d m;
  return m.setToRotation(angle, center);
}

OdGeMatrix2d OdGeMatrix2d::scaling(double factor, const OdGePoint2d& center)
{
  OdGeMatrix2d m;
  return m.setToScaling(factor, center);
}

OdGeMatrix2d OdGeMatrix2d::scaling(const OdGeScale2d& factors, const OdGePoint2d& center)
{
  OdGeMatrix2d m;
  return m.setToScaling(factors, center);
}

OdGeMatrix2d OdGeMatrix2d::mirroring(const OdGePoint2d& point)
{
  OdGeMatrix2d m;
  return m.setToMirroring(point);
}

// Throws for a zero direction, as the setToMirroring it calls does.
OdGeMatrix2d OdGeMatrix2d::mirroring(const OdGePoint2d& point, const OdGeVector2d& direction)
{
  OdGeMatrix2d m;
  return m.setToMirroring(point, direction);
}
