/*
 * Carries out the transforms, angle measurements, normalising and tolerance tests of 2D and 3D
 * vectors and points. The transformBy methods and the matrix operators all end in setToProduct,
 * where vectors ignore the matrix's translation and points apply it, along with the projective
 * divide. Rotation in the plane is computed directly, while rotation in space first builds a
 * matrix. Vector tests measure against equalVector and point tests against equalPoint, so the two
 * tolerances can be tuned apart.
 */
#include <cmath>

#include "Ge/GeMatrix2d.h"
#include "Ge/GeMatrix3d.h"
#include "OdaDefs.h"

namespace
{
// Unsigned angle from |a×b| and a·b; atan2 keeps full precision near 0 and π, unlike acos.
double unsignedAngle(double crossLength, double dot) { return std::atan2(crossLength, dot); }
} // namespace

// ---- OdGeVector2d

OdGeVector2d& OdGeVector2d::setToProduct(const OdGeMatrix2d& m, const OdGeVector2d& v)
{
  // The translation column is left out because a direction does not move with the origin. Both
  // components are computed before set is called.
  return set(m.entry[0][0] * v.x + m.entry[0][1] * v.y, m.entry[1][0] * v.x + m.entry[1][1] * v.y);
}

OdGeVector2d& OdGeVector2d::transformBy(const OdGeMatrix2d& m)
{
  return setToProduct(m, OdGeVector2d(*this));
}

OdGeVector2d& OdGeVector2d::rotateBy(double angle)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // A positive angle turns counter-clockwise: (1, 0) turned by π/2 becomes (0, 1), up to rounding.
  // Both arguments are worked out from the old x and y.
  return set(c * x - s * y, s * x + c * y);
}

OdGeVector2d& OdGeVector2d::mirror(const OdGeVector2d& line)
{
  const double len2 = line.lengthSqrd();
  // A zero line has no direction to reflect across, and going on would divide by zero, so the
  // vector stays as it is.
  if (len2 == 0.0)
    return *this;
  // Reflection across the line: 2·proj(v) − v.
  const double k = 2.0 * dotProduct(line) / len2;
  // For (1, 2) across (2, 0), len2 is 4 and k is 1, which gives (1, -2). The line need not be of
  // unit length.
  return set(k * line.x - x, k * line.y - y);
}

double OdGeVector2d::length() const { return std::sqrt(lengthSqrd()); }

double OdGeVector2d::angle() const
{
  double a = std::atan2(y, x);
  // atan2 answers between -π and π, so the lower half plane is moved up a turn: (0, -1) gives -π/2
  // and then 3π/2.
  if (a < 0.0)
    a += Oda2PI;
  // A tiny negative angle plus 2π can round to 2π itself; returning 0 keeps the result below a
  // full turn.
  return a >= Oda2PI ? 0.0 : a;
}

double OdGeVector2d::angleTo(const OdGeVector2d& v) const
{
  // Dropping the sign of the cross product loses the side of the turn, so the result lies between
  // 0 and π and is the same in either order.
  return unsignedAngle(std::fabs(crossProduct(v)), dotProduct(v));
}

OdGeVector2d OdGeVector2d::normal(const OdGeTol& tol) const
{
  OdGeVector2d v(*this);
  // When the length is within the tolerance, this returns the vector unscaled, so the result is
  // not certain to be of unit length.
  return v.normalize(tol);
}

OdGeVector2d& OdGeVector2d::normalize(const OdGeTol& tol)
{
  OdGe::ErrorCondition status;
  return normalize(tol, status);
}

OdGeVector2d& OdGeVector2d::normalize(const OdGeTol& tol, OdGe::ErrorCondition& status)
{
  const double len = length();
  // Written as a negation so that a length that is not a number also counts as degenerate; a plain
  // len <= tolerance would let it through to the division.
  if (!(len > tol.equalVector())) {
    status = OdGe::kDegenerateGeometry;
    return *this;
  }
  status = OdGe::kOk;
  return *this /= len;
}

bool OdGeVector2d::isUnitLength(const OdGeTol& tol) const
{
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool OdGeVector2d::isZeroLength(const OdGeTol& tol) const { return length() <= tol.equalVector(); }

bool OdGeVector2d::isParallelTo(const OdGeVector2d& v, const OdGeTol& tol) const
{
  // Without this test a near-zero vector would stay unscaled in normal, and its tiny cross product
  // would make it parallel to everything.
  if (isZeroLength(tol) || v.isZeroLength(tol))
    return false;
  // The cross product of two unit vectors is the sine of their angle, so opposite vectors count as
  // parallel too.
  return std::fabs(normal(tol).crossProduct(v.normal(tol))) <= tol.equalVector();
}

bool OdGeVector2d::isCodirectionalTo(const OdGeVector2d& v, const OdGeTol& tol) const
{
  if (isZeroLength(tol) || v.isZeroLength(tol))
    return false;
  // Unit vectors pointing the same way differ by almost nothing, while opposite ones differ by a
  // length of 2 and fail.
  return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool OdGeVector2d::isPerpendicularTo(const OdGeVector2d& v, const OdGeTol& tol) const
{
  if (isZeroLength(tol) || v.isZeroLength(tol))
    return false;
  return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool OdGeVector2d::isEqualTo(const OdGeVector2d& v, const OdGeTol& tol) const
{
  return (*this - v).length() <= tol.equalVector();
}

OdGeVector2d operator*(const OdGeMatrix2d& m, const OdGeVector2d& v)
{
  OdGeVector2d r;
  return r.setToProduct(m, v);
}

// ---- OdGePoint2d

OdGePoint2d& OdGePoint2d::setToProduct(const OdGeMatrix2d& m, const OdGePoint2d& p)
{
  // The results are held in locals because w still needs the unchanged p after they are computed.
  double rx = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2];
  double ry = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2];
  const double w = m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2];
  // Projective matrices divide through; a point sent to infinity keeps its homogeneous x, y.
  if (w != 1.0 && w != 0.0) {
    rx /= w;
    ry /= w;
  }
  return set(rx, ry);
}

OdGePoint2d& OdGePoint2d::transformBy(const OdGeMatrix2d& m) { return setToProduct(m, OdGePoint2d(*this)); }

OdGePoint2d& OdGePoint2d::rotateBy(double angle, const OdGePoint2d& basePoint)
{
  // Only the offset from the base point is turned, so the base point itself stays fixed.
  OdGeVector2d v = *this - basePoint;
  v.rotateBy(angle);
  return *this = basePoint + v;
}

OdGePoint2d& OdGePoint2d::scaleBy(double factor, const OdGePoint2d& basePoint)
{
  // A factor of 0 brings the point onto the base point, and a negative one carries it to the other
  // side.
  return *this = basePoint + (*this - basePoint) * factor;
}

bool OdGePoint2d::isEqualTo(const OdGePoint2d& p, const OdGeTol& tol) const
{
  return distanceTo(p) <= tol.equalPoint();
}

OdGePoint2d operator*(const OdGeMatrix2d& m, const OdGePoint2d& p)
{
  OdGePoint2d r;
  return r.setToProduct(m, p);
}

// ---- OdGeVector3d

OdGeVector3d& OdGeVector3d::setToProduct(const OdGeMatrix3d& m, const OdGeVector3d& v)
{
  return set(m.entry[0][0] * v.x + m.entry[0][1] * v.y + m.entry[0][2] * v.z,
             m.entry[1][0] * v.x + m.entry[1][1] * v.y + m.entry[1][2] * v.z,
             m.entry[2][0] * v.x + m.entry[2][1] * v.y + m.entry[2][2] * v.z);
}

OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m)
{
  return setToProduct(m, OdGeVector3d(*this));
}

OdGeVector3d& OdGeVector3d::rotateBy(double angle, const OdGeVector3d& axis)
{
  return transformBy(OdGeMatrix3d::rotation(angle, axis));
}

OdGeVector3d& OdGeVector3d::mirror(const OdGeVector3d& normalToPlane)
{
  const double len2 = normalToPlane.lengthSqrd();
  if (len2 == 0.0)
    return *this;
  // The argument is the plane's normal, not a line within it as in 2D, so twice the part along it
  // is removed: (1, 2, 3) with normal (0, 0, 2) becomes (1, 2, -3).
  return *this -= normalToPlane * (2.0 * dotProduct(normalToPlane) / len2);
}

double OdGeVector3d::length() const { return std::sqrt(lengthSqrd()); }

double OdGeVector3d::angleTo(const OdGeVector3d& v) const
{
  return unsignedAngle(crossProduct(v).length(), dotProduct(v));
}

double OdGeVector3d::angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const
{
  const OdGeVector3d cross = crossProduct(v);
  const double a = unsignedAngle(cross.length(), dotProduct(v));
  // The reference only decides the side of the turn. From X to Y with reference -Z, the cross
  // product is +Z, the dot product is -1, and π/2 becomes 3π/2. A zero dot product, as for
  // parallel vectors, keeps the unsigned angle.
  if (reference.dotProduct(cross) >= 0.0)
    return a;
  const double ccw = Oda2PI - a;
  // A hair below a full turn rounds to 2π; the range is half-open.
  return ccw >= Oda2PI ? 0.0 : ccw;
}

OdGeVector3d OdGeVector3d::perpVector() const
{
  const double len = length();
  if (len == 0.0)
    return OdGeVector3d();
  const OdGeVector3d n = *this / len;
  // Near the Z axis the product with Z would almost vanish, so Y takes over there: for n = (0, 0,
  // 1), Y × n gives (1, 0, 0).
  const OdGeVector3d& world = (std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0) ? kYAxis : kZAxis;
  const OdGeVector3d perp = world.crossProduct(n);
  // The cross product is shorter than 1 unless the two are perpendicular, so it is rescaled to
  // give the result this vector's own length.
  return perp * (len / perp.length());
}

OdGeVector3d OdGeVector3d::normal(const OdGeTol& tol) const
{
  OdGeVector3d v(*this);
  return v.normalize(tol);
}

OdGeVector3d& OdGeVector3d::normalize(const OdGeTol& tol)
{
  OdGe::ErrorCondition status;
  return normalize(tol, status);
}

OdGeVector3d& OdGeVector3d::normalize(const OdGeTol& tol, OdGe::ErrorCondition& status)
{
  const double len = length();
  // As in 2D, a length that is not a number is reported as degenerate and the vector is left
  // unchanged.
  if (!(len > tol.equalVector())) {
    status = OdGe::kDegenerateGeometry;
    return *this;
  }
  status = OdGe::kOk;
  return *this /= len;
}

bool OdGeVector3d::isUnitLength(const OdGeTol& tol) const
{
  return std::fabs(length() - 1.0) <= tol.equalVector();
}

bool OdGeVector3d::isZeroLength(const OdGeTol& tol) const { return length() <= tol.equalVector(); }

bool OdGeVector3d::isParallelTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
  if (isZeroLength(tol) || v.isZeroLength(tol))
    return false;
  return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

bool OdGeVector3d::isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
  if (isZeroLength(tol) || v.isZeroLength(tol))
    return false;
  return (normal(tol) - v.normal(tol)).length() <= tol.equalVector();
}

bool OdGeVector3d::isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
  if (isZeroLength(tol) || v.isZeroLength(tol))
    return false;
  return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool OdGeVector3d::isEqualTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
  return (*this - v).length() <= tol.equalVector();
}

OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v)
{
  OdGeVector3d r;
  return r.setToProduct(m, v);
}

// ---- OdGePoint3d

OdGePoint3d& OdGePoint3d::setToProduct(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
  double rx = m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3];
  double ry = m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3];
  double rz = m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2] * p.z + m.entry[2][3];
  // For an affine matrix, whose last row is 0, 0, 0, 1, w is 1 and the divide is skipped.
  const double w = m.entry[3][0] * p.x + m.entry[3][1] * p.y + m.entry[3][2] * p.z + m.entry[3][3];
  // Projective matrices divide through; a point sent to infinity keeps its homogeneous x, y, z.
  if (w != 1.0 && w != 0.0) {
    rx /= w;
    ry /= w;
    rz /= w;
  }
  return set(rx, ry, rz);
}

OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m) { return setToProduct(m, OdGePoint3d(*this)); }

OdGePoint3d& OdGePoint3d::rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& basePoint)
{
  // The base point goes into the matrix as a translation, which takes effect because points,
  // unlike vectors, use that column.
  return transformBy(OdGeMatrix3d::rotation(angle, axis, basePoint));
}

OdGePoint3d& OdGePoint3d::mirror(const OdGePlane& plane)
{
  return transformBy(OdGeMatrix3d::mirroring(plane));
}

OdGePoint3d& OdGePoint3d::scaleBy(double factor, const OdGePoint3d& basePoint)
{
  return *this = basePoint + (*this - basePoint) * factor;
}

bool OdGePoint3d::isEqualTo(const OdGePoint3d& p, const OdGeTol& tol) const
{
  return distanceTo(p) <= tol.equalPoint();
}

OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p)
{
  OdGePoint3d r;
  return r.setToProduct(m, p);
}
