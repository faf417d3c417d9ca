/*
 * Builds, multiplies and inverts 4×4 matrices that keep translation in the last column, so in a
 * product a * b it is b that acts first. The setTo… methods replace the matrix and return it, and
 * the static factories run them on a fresh identity. Determinant, singularity test and inverse
 * share a shorter 3×3 path for matrices whose bottom row is 0, 0, 0, 1. Inversion runs the
 * singularity test before it divides by the determinant, and bad input ends in eInvalidInput or,
 * in the bool overload of inverse, in false.
 */
#include <algorithm>
#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "OdError.h"

namespace
{
// The comparison is exact, with no tolerance: a bottom row of 0, 0, 0, 2 or one with a tiny
// rounding residue takes the full 4×4 path instead.
bool isAffine(const OdGeMatrix3d& m)
{
  return m.entry[3][0] == 0.0 && m.entry[3][1] == 0.0 && m.entry[3][2] == 0.0 && m.entry[3][3] == 1.0;
}

// Takes the entries row by row and expands along the first row.
double det3(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Determinant of the 3×3 matrix left when row r and column c are struck out.
double minor4(const OdGeMatrix3d& m, int r, int c)
{
  // The nine surviving entries are packed in row order, which is the order det3 expects.
  double v[9];
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == r)
      continue;
    for (int j = 0; j < 4; ++j) {
      if (j != c)
        v[k++] = m.entry[i][j];
    }
  }
  return det3(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

// With rows = 3 the bottom row is left out, as the affine case needs; projective matrices pass 4.
double columnLength(const OdGeMatrix3d& m, int c, int rows)
{
  double sum = 0.0;
  for (int i = 0; i < rows; ++i)
    sum += m.entry[i][c] * m.entry[i][c];
  return std::sqrt(sum);
}

// |det| over the product of the column lengths: 1 for perpendicular axes, 0 for dependent ones,
// whatever the overall scale. Affine matrices are judged by their linear part alone, so a far
// translation does not make a well-formed matrix look singular.
bool singular(const OdGeMatrix3d& m, double tol)
{
  const bool affine = isAffine(m);
  const int n = affine ? 3 : 4;
  double product = 1.0;
  for (int c = 0; c < n; ++c) {
    const double len = columnLength(m, c, n);
    // Written as a negated comparison so that a NaN length counts as singular too, and a zero
    // length never reaches the division below.
    if (!(len > 0.0))
      return true;
    product *= len;
  }
  const double d = affine ? det3(m.entry[0][0], m.entry[0][1], m.entry[0][2], m.entry[1][0], m.entry[1][1],
                                 m.entry[1][2], m.entry[2][0], m.entry[2][1], m.entry[2][2])
                          : m.det();
  // Scale cancels out: for a diagonal of 0.001, 0.001, 0.001 the determinant is 1e-9 and so is the
  // product, giving a ratio of 1. A NaN ratio fails the comparison and is reported as singular.
  return !(std::fabs(d) / product > tol);
}

// Divides by the determinant without looking at it, so callers must have ruled out a singular
// matrix first. The result is built in a separate matrix, which lets callers assign it back over
// the source.
OdGeMatrix3d inverted(const OdGeMatrix3d& m)
{
  OdGeMatrix3d r;
  if (isAffine(m)) {
    const double(&a)[4][4] = m.entry;
    const double d = det3(a[0][0], a[0][1], a[0][2], a[1][0], a[1][1], a[1][2], a[2][0], a[2][1], a[2][2]);
    // The adjugate over the determinant, written out: each entry is the cofactor of the mirrored
    // position, with its sign folded into the order of the subtraction.
    r.entry[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / d;
    r.entry[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / d;
    r.entry[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / d;
    r.entry[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / d;
    r.entry[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / d;
    r.entry[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / d;
    r.entry[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / d;
    r.entry[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / d;
    r.entry[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / d;
    // The inverse translation is minus the inverted linear part times the old translation, so the
    // 3×3 block must be finished first. Scaling by 2 and then moving by 6 along X inverts to a
    // scale of 0.5 and a shift of -3: 1 goes to 8, and 8 * 0.5 - 3 is 1 again.
    for (int i = 0; i < 3; ++i)
      r.entry[i][3] = -(r.entry[i][0] * a[0][3] + r.entry[i][1] * a[1][3] + r.entry[i][2] * a[2][3]);
    // The bottom row was never written; it is still 0, 0, 0, 1 from the default constructor.
    return r;
  }
  const double d = m.det();
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
      // The indices are swapped on the left because the adjugate is the transpose of the cofactor
      // matrix.
      r.entry[j][i] = sign * minor4(m, i, j) / d;
    }
  }
  return r;
}

// Callers run this before they touch their own entries, so a throw leaves their matrix as it was.
OdGeVector3d unitOrThrow(const OdGeVector3d& v)
{
  if (v.isZeroLength())
    throw OdError(eInvalidInput);
  return v / v.length();
}

// The DXF arbitrary-axis rule: X of an object coordinate system from its unit normal.
OdGeVector3d arbitraryXAxis(const OdGeVector3d& n)
{
  // Expects a unit normal, since the 1/64 limit is compared with its raw components. Close to the
  // Z axis, Z × n would nearly vanish, so Y is crossed instead. The normal (0, 0, 1) gives X = (1,
  // 0, 0), while (0, 0, -1) gives (-1, 0, 0).
  const OdGeVector3d& world = (std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0)
                                ? OdGeVector3d::kYAxis
                                : OdGeVector3d::kZAxis;
  OdGeVector3d x = world.crossProduct(n);
  return x / x.length();
}

// World to a rigid frame: the transposed rotation and the origin taken back.
OdGeMatrix3d& setToFrameInverse(OdGeMatrix3d& m, const OdGePoint3d& o, const OdGeVector3d& x,
                                const OdGeVector3d& y, const OdGeVector3d& z)
{
  // Transposing inverts a rotation only when the axes are of unit length and mutually
  // perpendicular, so the callers must pass such a frame.
  m.setToIdentity();
  const OdGeVector3d axes[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    m.entry[i][0] = axes[i].x;
    m.entry[i][1] = axes[i].y;
    m.entry[i][2] = axes[i].z;
    // The origin is measured along each axis and negated: with world axes and origin (5, 0, 0) the
    // X shift is -5, and the origin itself lands on zero.
    m.entry[i][3] = -axes[i].dotProduct(o.asVector());
  }
  return m;
}
} // namespace

OdGeMatrix3d::OdGeMatrix3d() { setToIdentity(); }

OdGeMatrix3d& OdGeMatrix3d::setToIdentity()
{
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j)
      entry[i][j] = (i == j) ? 1.0 : 0.0;
  }
  return *this;
}

bool OdGeMatrix3d::isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol) const
{
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The three translation entries are positions and get the point tolerance; the linear part
      // and the bottom row get the vector tolerance.
      const double t = (j == 3 && i < 3) ? tol.equalPoint() : tol.equalVector();
      // A NaN in either matrix fails this test, so the two compare as unequal.
      if (!(std::fabs(entry[i][j] - m.entry[i][j]) <= t))
        return false;
    }
  }
  return true;
}

OdGeMatrix3d OdGeMatrix3d::operator*(const OdGeMatrix3d& m) const
{
  OdGeMatrix3d r;
  return r.setToProduct(*this, m);
}

// The left matrix acts after the present transformation; postMultBy makes its argument act before
// it.
OdGeMatrix3d& OdGeMatrix3d::preMultBy(const OdGeMatrix3d& left)
{
  return setToProduct(left, OdGeMatrix3d(*this));
}

OdGeMatrix3d& OdGeMatrix3d::postMultBy(const OdGeMatrix3d& right)
{
  return setToProduct(OdGeMatrix3d(*this), right);
}

OdGeMatrix3d& OdGeMatrix3d::setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b)
{
  // a or b may be this matrix.
  double r[4][4];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r[i][j] = a.entry[i][0] * b.entry[0][j] + a.entry[i][1] * b.entry[1][j] +
                a.entry[i][2] * b.entry[2][j] + a.entry[i][3] * b.entry[3][j];
    }
  }
  // Copied only once all sixteen sums are done; writing into entry earlier would feed new values
  // into later sums when an operand is this matrix.
  std::copy(&r[0][0], &r[0][0] + 16, &entry[0][0]);
  return *this;
}

// Uses the global tolerance. On a singular matrix it throws before the assignment, so the entries
// keep their old values.
OdGeMatrix3d& OdGeMatrix3d::invert()
{
  if (singular(*this, OdGeContext::gTol.equalVector()))
    throw OdError(eInvalidInput);
  return *this = inverted(*this);
}

OdGeMatrix3d OdGeMatrix3d::inverse() const { return inverse(OdGeContext::gTol); }

OdGeMatrix3d OdGeMatrix3d::inverse(const OdGeTol& tol) const
{
  OdGeMatrix3d r;
  if (!inverse(r, tol.equalVector()))
    throw OdError(eInvalidInput);
  return r;
}

// The variant that does not throw for a singular matrix: it returns false and leaves inverseMatrix
// untouched. Passing the matrix itself as the output works, because the result is complete before
// it is assigned.
bool OdGeMatrix3d::inverse(OdGeMatrix3d& inverseMatrix, double tol) const
{
  if (singular(*this, tol))
    return false;
  inverseMatrix = inverted(*this);
  return true;
}

bool OdGeMatrix3d::isSingular(const OdGeTol& tol) const { return singular(*this, tol.equalVector()); }

OdGeMatrix3d& OdGeMatrix3d::transposeIt()
{
  for (int i = 0; i < 4; ++i) {
    // Starting above the diagonal swaps each pair once; a full loop would swap every pair back.
    for (int j = i + 1; j < 4; ++j)
      std::swap(entry[i][j], entry[j][i]);
  }
  return *this;
}

OdGeMatrix3d OdGeMatrix3d::transpose() const
{
  OdGeMatrix3d r(*this);
  return r.transposeIt();
}

double OdGeMatrix3d::det() const
{
  if (isAffine(*this))
    return det3(entry[0][0], entry[0][1], entry[0][2], entry[1][0], entry[1][1], entry[1][2], entry[2][0],
                entry[2][1], entry[2][2]);
  double d = 0.0;
  for (int j = 0; j < 4; ++j) {
    const double sign = (j % 2 == 0) ? 1.0 : -1.0;
    // Cofactor expansion along the top row, with signs alternating from plus.
    d += sign * entry[0][j] * minor4(*this, 0, j);
  }
  return d;
}

// Accepts a rotation times one common scale. Handedness is not tested, so a mirroring passes as
// well.
bool OdGeMatrix3d::isUniScaledOrtho(const OdGeTol& tol) const
{
  if (!isAffine(*this))
    return false;
  const OdGeVector3d axes[3] = {getCsXAxis(), getCsYAxis(), getCsZAxis()};
  const double len = axes[0].length();
  if (!(len > tol.equalVector()))
    return false;
  for (int i = 1; i < 3; ++i) {
    // Limits are relative to the X axis length, and to its square for the dot products below, so
    // the verdict does not depend on the scale itself.
    if (!(std::fabs(axes[i].length() - len) <= tol.equalVector() * len))
      return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j) {
      if (!(std::fabs(axes[i].dotProduct(axes[j])) <= tol.equalVector() * len * len))
        return false;
    }
  }
  return true;
}

// With unequal axis scales the largest one is returned.
double OdGeMatrix3d::scale() const
{
  return std::max({getCsXAxis().length(), getCsYAxis().length(), getCsZAxis().length()});
}

// Changes the last column alone and keeps the linear part, which is why the setters below fill in
// their 3×3 block and then finish here.
OdGeMatrix3d& OdGeMatrix3d::setTranslation(const OdGeVector3d& v)
{
  entry[0][3] = v.x;
  entry[1][3] = v.y;
  entry[2][3] = v.z;
  return *this;
}

OdGeMatrix3d& OdGeMatrix3d::setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                           const OdGeVector3d& yAxis, const OdGeVector3d& zAxis)
{
  // The axes become columns exactly as given, neither normalised nor checked, so their lengths act
  // as scale factors.
  const OdGeVector3d axes[3] = {xAxis, yAxis, zAxis};
  for (int j = 0; j < 3; ++j) {
    entry[0][j] = axes[j].x;
    entry[1][j] = axes[j].y;
    entry[2][j] = axes[j].z;
    entry[3][j] = 0.0;
  }
  entry[0][3] = origin.x;
  entry[1][3] = origin.y;
  entry[2][3] = origin.z;
  entry[3][3] = 1.0;
  return *this;
}

void OdGeMatrix3d::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                                  OdGeVector3d& zAxis) const
{
  origin = getCsOrigin();
  xAxis = getCsXAxis();
  yAxis = getCsYAxis();
  zAxis = getCsZAxis();
}

OdGeMatrix3d& OdGeMatrix3d::setToTranslation(const OdGeVector3d& v)
{
  setToIdentity();
  return setTranslation(v);
}

OdGeMatrix3d& OdGeMatrix3d::setToRotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
  const OdGeVector3d u = unitOrThrow(axis);
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double t = 1.0 - c;
  // Clears the translation and bottom row left from earlier use, so the centre is turned below by
  // the rotation alone.
  setToIdentity();
  // Rodrigues' formula for a unit axis, counter-clockwise about it. A quarter turn about Z has c =
  // 0, s = 1, t = 1, so column 0 becomes (0, 1, 0) and X goes to Y. With centre (1, 0, 0) the
  // translation is then (1, -1, 0).
  entry[0][0] = t * u.x * u.x + c;
  entry[0][1] = t * u.x * u.y - s * u.z;
  entry[0][2] = t * u.x * u.z + s * u.y;
  entry[1][0] = t * u.x * u.y + s * u.z;
  entry[1][1] = t * u.y * u.y + c;
  entry[1][2] = t * u.y * u.z - s * u.x;
  entry[2][0] = t * u.x * u.z - s * u.y;
  entry[2][1] = t * u.y * u.z + s * u.x;
  entry[2][2] = t * u.z * u.z + c;
  // The centre stays where it is: t = c − R·c.
  const OdGeVector3d rc = OdGeVector3d(center.x, center.y, center.z).transformBy(*this);
  return setTranslation(center.asVector() - rc);
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(double factor, const OdGePoint3d& center)
{
  return setToScaling(OdGeScale3d(factor), center);
}

OdGeMatrix3d& OdGeMatrix3d::setToScaling(const OdGeScale3d& factors, const OdGePoint3d& center)
{
  setToIdentity();
  entry[0][0] = factors.sx;
  entry[1][1] = factors.sy;
  entry[2][2] = factors.sz;
  // Keeps the centre fixed: with factor 2 and centre x = 3 the shift is -3, and 2 * 3 - 3 is 3.
  return setTranslation(OdGeVector3d(center.x * (1.0 - factors.sx), center.y * (1.0 - factors.sy),
                                     center.z * (1.0 - factors.sz)));
}

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePlane& plane)
{
  const OdGeVector3d n = plane.normal();
  const double d = n.dotProduct(plane.pointOnPlane().asVector());
  setToIdentity();
  // Subtracts 2·n·nᵀ from the identity, which flips the part along the unit normal. For the plane
  // z = 5 this gives -1 on the Z diagonal and a shift of 10, so z = 7 maps to 3.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      entry[i][j] -= 2.0 * n[i] * n[j];
  }
  return setTranslation(n * (2.0 * d));
}

// A scale of -1 about the point sends p to 2 * point - p.
OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePoint3d& point) { return setToScaling(-1.0, point); }

OdGeMatrix3d& OdGeMatrix3d::setToMirroring(const OdGePoint3d& point, const OdGeVector3d& direction)
{
  const OdGeVector3d u = unitOrThrow(direction);
  setToIdentity();
  // A half turn about the line. For a line along X through (0, 1, 0) the diagonal is 1, -1, -1 and
  // the shift (0, 2, 0), so y = 3 goes to -1.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j)
      entry[i][j] = 2.0 * u[i] * u[j] - (i == j ? 1.0 : 0.0);
  }
  // p' = 2·(foot of p on the line) − p; the line's point maps to itself.
  const OdGeVector3d o = point.asVector();
  return setTranslation((o - u * u.dotProduct(o)) * 2.0);
}

OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGeVector3d& normal)
{
  const OdGeVector3d z = unitOrThrow(normal);
  const OdGeVector3d x = arbitraryXAxis(z);
  // Z × X as the Y axis makes the frame right-handed.
  return setCoordSystem(OdGePoint3d::kOrigin, x, z.crossProduct(x), z);
}

OdGeMatrix3d& OdGeMatrix3d::setToPlaneToWorld(const OdGePlane& plane)
{
  OdGePoint3d origin;
  OdGeVector3d x, y;
  // Takes the plane's perpendicular unit axes, not the raw ones it may have been built with, so
  // the matrix carries no scale or skew.
  plane.getCoordSystem(origin, x, y);
  return setCoordSystem(origin, x, y, plane.normal());
}

OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGeVector3d& normal)
{
  const OdGeVector3d z = unitOrThrow(normal);
  const OdGeVector3d x = arbitraryXAxis(z);
  return setToFrameInverse(*this, OdGePoint3d::kOrigin, x, z.crossProduct(x), z);
}

OdGeMatrix3d& OdGeMatrix3d::setToWorldToPlane(const OdGePlane& plane)
{
  OdGePoint3d origin;
  OdGeVector3d x, y;
  plane.getCoordSystem(origin, x, y);
  // Inverts setToPlaneToWorld for the same plane, because both read the same frame.
  return setToFrameInverse(*this, origin, x, y, plane.normal());
}

OdGeMatrix3d OdGeMatrix3d::translation(const OdGeVector3d& v)
{
  OdGeMatrix3d m;
  return m.setToTranslation(v);
}

// A zero-length axis throws eInvalidInput from the setter.
OdGeMatrix3d OdGeMatrix3d::rotation(double angle, const OdGeVector3d& axis, const OdGePoint3d& center)
{
  OdGeMatrix3d m;
  return m.setToRotation(angle, axis, center);
}

OdGeMatrix3d OdGeMatrix3d::scaling(double factor, const OdGePoint3d& center)
{
  OdGeMatrix3d m;
  return m.setToScaling(factor, center);
}

OdGeMatrix3d OdGeMatrix3d::scaling(const OdGeScale3d& factors, const OdGePoint3d& center)
{
  OdGeMatrix3d m;
  return m.setToScaling(factors, center);
}

OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePlane& plane)
{
  OdGeMatrix3d m;
  return m.setToMirroring(plane);
}

OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePoint3d& point)
{
  OdGeMatrix3d m;
  return m.setToMirroring(point);
}

OdGeMatrix3d OdGeMatrix3d::mirroring(const OdGePoint3d& point, const OdGeVector3d& direction)
{
  OdGeMatrix3d m;
  return m.setToMirroring(point, direction);
}

OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGeVector3d& normal)
{
  OdGeMatrix3d m;
  return m.setToPlaneToWorld(normal);
}

OdGeMatrix3d OdGeMatrix3d::planeToWorld(const OdGePlane& plane)
{
  OdGeMatrix3d m;
  return m.setToPlaneToWorld(plane);
}

OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGeVector3d& normal)
{
  OdGeMatrix3d m;
  return m.setToWorldToPlane(normal);
}

OdGeMatrix3d OdGeMatrix3d::worldToPlane(const OdGePlane& plane)
{
  OdGeMatrix3d m;
  return m.setToWorldToPlane(plane);
}
