/*
 * Carries drawing primitives down a chain of stages, either as they are (OdGiConveyorPass) or
 * moved by a matrix (OdGiXform). A stage hands its result to m_next and drops the primitive when
 * there is none. setTransform sorts the matrix once into identity, conformal or general, and the
 * drawing calls branch on that: identity forwards the arguments untouched, conformal keeps circles
 * as circles, general turns circles and arcs into ellipses. OdGiConveyorGeometry supplies defaults
 * that reduce the three-point and extended forms to the basic ones.
 */
#include "Gi/GiXform.h"

#include <algorithm>
#include <cmath>

#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Gi/GiVertexData.h"
#include "OdaDefs.h"

OdGiConveyorGeometry::~OdGiConveyorGeometry() = default;

namespace
{
// The circle through three points, false for points on one line.
bool CircleThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c, OdGeCircArc3d& circle)
{
  const OdGeVector3d ab = b - a, ac = c - a;
  const OdGeVector3d normal = ab.crossProduct(ac);
  // The cross product grows with both side lengths, so the limit is scaled by them; below a
  // product of 1 it stays at 1e-12. Coincident points give a zero cross product and are refused
  // here too, before the arc is built from them.
  if (normal.length() <= 1e-12 * std::max(1.0, ab.length() * ac.length()))
    return false;
  circle = OdGeCircArc3d(a, b, c);
  return circle.radius() > 0.0;
}
} // namespace

// Default for the three-point form: it finds centre, radius and normal and goes on through the
// centre form. Points on one line draw nothing, and the extrusion is not used.
void OdGiConveyorGeometry::circleProc(const OdGePoint3d& first, const OdGePoint3d& second,
                                      const OdGePoint3d& third, const OdGeVector3d*)
{
  OdGeCircArc3d circle;
  if (CircleThrough(first, second, third, circle))
    circleProc(circle.center(), circle.radius(), circle.normal());
}

void OdGiConveyorGeometry::circularArcProc(const OdGePoint3d& start, const OdGePoint3d& point,
                                           const OdGePoint3d& end, OdGiArcType arcType, const OdGeVector3d*)
{
  OdGeCircArc3d arc;
  if (!CircleThrough(start, point, end, arc))
    return;
  // The centre form wants a start vector and a sweep instead of two angles, so the start point is
  // taken relative to the centre and the sweep is the difference of the fitted arc's angles.
  circularArcProc(arc.center(), arc.radius(), arc.normal(), start - arc.center(),
                  arc.endAng() - arc.startAng(), arcType);
}

// Default that drops the width, draws the arc as a simple one and reports it as handled.
bool OdGiConveyorGeometry::ellipArcProc(const OdGeEllipArc3d& arc, double)
{
  ellipArcProc(arc, kOdGiArcSimple);
  return true;
}

void OdGiConveyorPass::polylineProc(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d* normal, OdGsMarker m)
{
  if (m_next)
    m_next->polylineProc(n, p, normal, m);
}
void OdGiConveyorPass::polygonProc(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d* normal)
{
  if (m_next)
    m_next->polygonProc(n, p, normal);
}
void OdGiConveyorPass::circleProc(const OdGePoint3d& c, double r, const OdGeVector3d& normal)
{
  if (m_next)
    m_next->circleProc(c, r, normal);
}
void OdGiConveyorPass::circularArcProc(const OdGePoint3d& c, double r, const OdGeVector3d& normal,
                                       const OdGeVector3d& start, double sweep, OdGiArcType type)
{
  if (m_next)
    m_next->circularArcProc(c, r, normal, start, sweep, type);
}
void OdGiConveyorPass::ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType type)
{
  if (m_next)
    m_next->ellipArcProc(arc, type);
}
void OdGiConveyorPass::nurbsProc(const OdGeNurbCurve3d& curve)
{
  if (m_next)
    m_next->nurbsProc(curve);
}
void OdGiConveyorPass::textProc(const OdGePoint3d& pos, const OdGeVector3d& dir, const OdGeVector3d& up,
                                const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style)
{
  if (m_next)
    m_next->textProc(pos, dir, up, msg, len, raw, style);
}
void OdGiConveyorPass::shellProc(OdInt32 nv, const OdGePoint3d* v, OdInt32 fs, const OdInt32* f)
{
  if (m_next)
    m_next->shellProc(nv, v, fs, f);
}
void OdGiConveyorPass::shellProc(OdInt32 nv, const OdGePoint3d* v, OdInt32 fs, const OdInt32* f,
                                 const OdGiVertexData* data)
{
  if (m_next)
    m_next->shellProc(nv, v, fs, f, data);
}
// Default for a stage that has no use for vertex data: the data is dropped and the plain shell
// drawn.
void OdGiConveyorGeometry::shellProc(OdInt32 nv, const OdGePoint3d* v, OdInt32 fs, const OdInt32* f,
                                     const OdGiVertexData*)
{
  shellProc(nv, v, fs, f);
}
void OdGiConveyorPass::meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* v)
{
  if (m_next)
    m_next->meshProc(rows, columns, v);
}
void OdGiConveyorPass::xlineProc(const OdGePoint3d& a, const OdGePoint3d& b)
{
  if (m_next)
    m_next->xlineProc(a, b);
}
void OdGiConveyorPass::rayProc(const OdGePoint3d& a, const OdGePoint3d& b)
{
  if (m_next)
    m_next->rayProc(a, b);
}
void OdGiConveyorPass::rasterImageProc(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                                       const OdGiRasterImage* image)
{
  if (m_next)
    m_next->rasterImageProc(o, u, v, image);
}

// The flags and the scale are derived from the matrix here, so m_xform must not change without
// them. A scale of 2 on all axes is conformal with m_scale 2; scales of 2, 2 and 1 are not, as the
// lengths differ by 1 against a tolerance of 2e-9. A mirror such as -1, 1, 1 is conformal with
// m_scale 1.
void OdGiXform::setTransform(const OdGeMatrix3d& xform)
{
  m_xform = xform;
  m_identity = xform == OdGeMatrix3d::kIdentity;
  // Shape-keeping: the images of the axes are perpendicular and of one length.
  const OdGeVector3d x = xform * OdGeVector3d::kXAxis, y = xform * OdGeVector3d::kYAxis,
                     z = xform * OdGeVector3d::kZAxis;
  const double lx = x.length(), ly = y.length(), lz = z.length();
  // Relative to the longest axis, so very small and very large drawings are judged alike; the
  // 1e-300 keeps the tolerance above zero when all three images vanish.
  const double tol = 1e-9 * std::max({lx, ly, lz, 1e-300});
  m_conformal = std::fabs(lx - ly) <= tol && std::fabs(ly - lz) <= tol &&
                std::fabs(x.dotProduct(y)) <= tol * lx && std::fabs(y.dotProduct(z)) <= tol * ly &&
                std::fabs(x.dotProduct(z)) <= tol * lx;
  // This is a uniform factor only when m_conformal holds; otherwise it is just the stretch along
  // x.
  m_scale = lx;
}

void OdGiXform::setIdentity()
{
  m_xform.setToIdentity();
  m_identity = true;
  m_conformal = true;
  m_scale = 1.0;
}

// Fills the member buffer m_points, which the next call overwrites. The callers copy the result
// into a vector of their own before passing it on, so a nested call cannot change points that are
// still in use.
std::vector<OdGePoint3d>& OdGiXform::transformed(OdInt32 count, const OdGePoint3d* points)
{
  // A negative count gives an empty buffer, and the loop below does not run.
  m_points.resize(count > 0 ? static_cast<size_t>(count) : 0);
  for (OdInt32 i = 0; i < count; ++i)
    m_points[i] = m_xform * points[i];
  return m_points;
}

namespace
{
OdGeVector3d transformedNormal(const OdGeMatrix3d& m, const OdGeVector3d& normal)
{
  // Normals follow the inverse transpose; a cross product of two transformed in-plane vectors
  // gives the same direction and copes with mirrors.
  OdGeVector3d a = normal.perpVector(), b = normal.crossProduct(a);
  // With a and b in the plane and a x b along the normal, the product turns over under a mirror:
  // for normal z, a = x and b = y, mirroring x gives -x and y, whose product is -z.
  OdGeVector3d n = (m * a).crossProduct(m * b);
  // A plane flattened to a line or a point has no normal of its own, so the old one is kept;
  // otherwise the result has unit length whatever the scale.
  return n.isZeroLength() ? normal : n.normalize();
}
} // namespace

void OdGiXform::polylineProc(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d* normal, OdGsMarker marker)
{
  if (!m_next)
    return;
  if (m_identity) {
    m_next->polylineProc(n, p, normal, marker);
    return;
  }
  // A copy, not a reference to the shared buffer, so it survives whatever the next stage calls.
  std::vector<OdGePoint3d> points = transformed(n, p);
  OdGeVector3d nn;
  if (normal)
    nn = transformedNormal(m_xform, *normal);
  m_next->polylineProc(n, points.data(), normal ? &nn : nullptr, marker);
}

void OdGiXform::polygonProc(OdInt32 n, const OdGePoint3d* p, const OdGeVector3d* normal)
{
  if (!m_next)
    return;
  if (m_identity) {
    m_next->polygonProc(n, p, normal);
    return;
  }
  std::vector<OdGePoint3d> points = transformed(n, p);
  OdGeVector3d nn;
  if (normal)
    nn = transformedNormal(m_xform, *normal);
  m_next->polygonProc(n, points.data(), normal ? &nn : nullptr);
}

// A circle stays one only under a conformal matrix. Otherwise it goes on as a full sweep of 2 pi
// from any direction in its plane, which arcAsEllipse turns into an ellipse.
void OdGiXform::circleProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal)
{
  if (!m_next)
    return;
  if (m_identity)
    m_next->circleProc(center, radius, normal);
  else if (m_conformal)
    m_next->circleProc(m_xform * center, radius * m_scale, transformedNormal(m_xform, normal));
  else
    arcAsEllipse(center, radius, normal, normal.perpVector(), Oda2PI, kOdGiArcSimple);
}

void OdGiXform::circularArcProc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                const OdGeVector3d& startVector, double sweep, OdGiArcType type)
{
  if (!m_next)
    return;
  if (m_identity) {
    m_next->circularArcProc(center, radius, normal, startVector, sweep, type);
    return;
  }
  if (!m_conformal) {
    arcAsEllipse(center, radius, normal, startVector, sweep, type);
    return;
  }
  // A mirror turns the sweep the other way about the old normal; about the transformed one it
  // stays counter-clockwise.
  const OdGeVector3d n = transformedNormal(m_xform, normal);
  // Mirroring x sends a quarter arc from x to y into one from -x to y; the normal turns from z to
  // -z, and about -z that is still a positive quarter turn, so the sweep keeps its sign.
  m_next->circularArcProc(m_xform * center, radius * m_scale, n, m_xform * startVector, sweep, type);
}

// Draws the image of a circular arc under a matrix that does not keep circles. Two perpendicular
// radii are transformed, the image's main axes are found from them, and the arc goes on with its
// parameters shifted to match those axes.
void OdGiXform::arcAsEllipse(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                             const OdGeVector3d& startVector, double sweep, OdGiArcType type)
{
  OdGeVector3d u = startVector;
  // Takes out the part of the start vector along the normal, so that u lies in the arc's plane;
  // the floor on the divisor avoids dividing by zero for a zero normal.
  u -= normal * (u.dotProduct(normal) / std::max(normal.lengthSqrd(), 1e-300));
  if (u.isZeroLength())
    u = normal.perpVector();
  u.normalize();
  const OdGeVector3d v = normal.crossProduct(u).normalize();
  // Conjugate semi-diameters of the image; the principal ones are found at the parameter t0.
  const OdGeVector3d a = m_xform * (u * radius), b = m_xform * (v * radius);
  // A point of the image is a cos t + b sin t. Its distance from the centre is greatest at t0, so
  // p is the longer half axis and q, a quarter turn further on, the shorter and perpendicular one.
  const double t0 = 0.5 * std::atan2(2.0 * a.dotProduct(b), a.lengthSqrd() - b.lengthSqrd());
  OdGeVector3d p = a * std::cos(t0) + b * std::sin(t0);
  OdGeVector3d q = b * std::cos(t0) - a * std::sin(t0);
  const double rp = p.length(), rq = q.length();
  if (rp <= 1e-300 || rq <= 1e-300) {
    // Flattened into a line: the chord of what is left.
    const OdGePoint3d c = m_xform * center;
    const OdGePoint3d ends[2] = {c - a - b, c + a + b};
    m_next->polylineProc(2, ends, nullptr, -1);
    return;
  }
  const OdGePoint3d c = m_xform * center;
  // The arc began at t = 0, which is -t0 counted from p. Take radius 1, x doubled, normal z and a
  // start along y: a = (0,1), b = (-2,0), t0 = pi/2, p = (-2,0) and q = (0,-1); at -pi/2 the
  // ellipse gives -q = (0,1), the start point again.
  double start = -t0;
  try {
    OdGeEllipArc3d arc(c, p, q, rp, rq, start, start + sweep);
    m_next->ellipArcProc(arc, type);
  } catch (...) {
    // Degenerate images draw nothing rather than throw out of the picture.
  }
}

// Works as arcAsEllipse does, with the arc's own half axes as the two radii to transform. Both end
// parameters move back by t0, since they are now counted from the new major axis.
void OdGiXform::ellipArcProc(const OdGeEllipArc3d& arc, OdGiArcType type)
{
  if (!m_next)
    return;
  if (m_identity) {
    m_next->ellipArcProc(arc, type);
    return;
  }
  const OdGeVector3d a = m_xform * (arc.majorAxis() * arc.majorRadius());
  const OdGeVector3d b = m_xform * (arc.minorAxis() * arc.minorRadius());
  const double t0 = 0.5 * std::atan2(2.0 * a.dotProduct(b), a.lengthSqrd() - b.lengthSqrd());
  const OdGeVector3d p = a * std::cos(t0) + b * std::sin(t0);
  const OdGeVector3d q = b * std::cos(t0) - a * std::sin(t0);
  const double rp = p.length(), rq = q.length();
  // An ellipse needs two half axes with length, so an image lacking one is not passed on.
  if (rp <= 1e-300 || rq <= 1e-300)
    return;
  try {
    OdGeEllipArc3d out(m_xform * arc.center(), p, q, rp, rq, arc.startAng() - t0, arc.endAng() - t0);
    m_next->ellipArcProc(out, type);
  } catch (...) {
  }
}

void OdGiXform::nurbsProc(const OdGeNurbCurve3d& curve)
{
  if (!m_next)
    return;
  if (m_identity) {
    m_next->nurbsProc(curve);
    return;
  }
  // The caller's curve is const, so a copy is moved.
  OdGeNurbCurve3d moved(curve);
  moved.transformBy(m_xform);
  m_next->nurbsProc(moved);
}

// The style goes on unchanged. Scaling, slant and mirroring reach the next stage through the
// lengths of dir and up and the angle between them, so neither is normalized here.
void OdGiXform::textProc(const OdGePoint3d& pos, const OdGeVector3d& dir, const OdGeVector3d& up,
                         const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style)
{
  if (!m_next)
    return;
  if (m_identity)
    m_next->textProc(pos, dir, up, msg, len, raw, style);
  else
    m_next->textProc(m_xform * pos, m_xform * dir, m_xform * up, msg, len, raw, style);
}

// Only the vertices move; the face list goes on as it came, because the vertices keep their order.
void OdGiXform::shellProc(OdInt32 nv, const OdGePoint3d* v, OdInt32 fs, const OdInt32* f)
{
  if (!m_next)
    return;
  if (m_identity) {
    m_next->shellProc(nv, v, fs, f);
    return;
  }
  std::vector<OdGePoint3d> points = transformed(nv, v);
  m_next->shellProc(nv, points.data(), fs, f);
}

// As the plain shell, but vertex normals must turn with the faces. The data must hold one normal
// for each of the nv vertices.
void OdGiXform::shellProc(OdInt32 nv, const OdGePoint3d* v, OdInt32 fs, const OdInt32* f,
                          const OdGiVertexData* data)
{
  if (!m_next)
    return;
  if (m_identity) {
    m_next->shellProc(nv, v, fs, f, data);
    return;
  }
  std::vector<OdGePoint3d> points = transformed(nv, v);
  // Without normals the data needs no change and is passed on as it is, even when null.
  if (!data || !data->normals() || nv <= 0) {
    m_next->shellProc(nv, points.data(), fs, f, data);
    return;
  }
  // Normals go by the inverse transpose, so that they stay square to a face that is scaled.
  OdGeMatrix3d normalMatrix = m_xform;
  normalMatrix.setTranslation(OdGeVector3d::kIdentity);
  OdGeMatrix3d inverse;
  // With x doubled, the normal (1,1,0) becomes (0.5,1,0), still square to the edge (1,-1,0) that
  // turned into (2,-1,0); the matrix itself would give (2,1,0), which is not. A matrix without an
  // inverse is used as it is.
  if (normalMatrix.inverse(inverse, 1e-300))
    normalMatrix = inverse.transpose();
  std::vector<OdGeVector3d> normals(data->normals(), data->normals() + nv);
  for (OdGeVector3d& n : normals) {
    n.transformBy(normalMatrix);
    if (!n.isZeroLength())
      n.normalize();
  }
  // The caller's data stays as it was: a copy points to the new normals, and the local vector
  // holding them lives until the call below returns.
  OdGiVertexData turned = *data;
  turned.setNormals(normals.data());
  m_next->shellProc(nv, points.data(), fs, f, &turned);
}

void OdGiXform::meshProc(OdInt32 rows, OdInt32 columns, const OdGePoint3d* v)
{
  if (!m_next)
    return;
  // An empty mesh has no points to move, so the call goes on unchanged and the next stage decides
  // what to do with it.
  if (m_identity || rows <= 0 || columns <= 0) {
    m_next->meshProc(rows, columns, v);
    return;
  }
  std::vector<OdGePoint3d> points = transformed(rows * columns, v);
  m_next->meshProc(rows, columns, points.data());
}

void OdGiXform::xlineProc(const OdGePoint3d& a, const OdGePoint3d& b)
{
  if (m_next)
    m_next->xlineProc(m_xform * a, m_xform * b);
}

void OdGiXform::rayProc(const OdGePoint3d& a, const OdGePoint3d& b)
{
  if (m_next)
    m_next->rayProc(m_xform * a, m_xform * b);
}

// The origin is moved as a point; u and v are moved as vectors, so the translation does not enter
// them.
void OdGiXform::rasterImageProc(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                                const OdGiRasterImage* image)
{
  if (m_next)
    m_next->rasterImageProc(m_xform * o, m_xform * u, m_xform * v, image);
}

// Forwards the three-point form itself instead of letting the default reduce it, so the next stage
// can still use the given points and the extrusion.
void OdGiConveyorPass::circleProc(const OdGePoint3d& first, const OdGePoint3d& second,
                                  const OdGePoint3d& third, const OdGeVector3d* extrusion)
{
  if (m_next)
    m_next->circleProc(first, second, third, extrusion);
}

void OdGiConveyorPass::circularArcProc(const OdGePoint3d& start, const OdGePoint3d& point,
                                       const OdGePoint3d& end, OdGiArcType arcType,
                                       const OdGeVector3d* extrusion)
{
  if (m_next)
    m_next->circularArcProc(start, point, end, arcType, extrusion);
}

// False tells the caller that nobody took the arc.
bool OdGiConveyorPass::ellipArcProc(const OdGeEllipArc3d& arc, double width)
{
  return m_next ? m_next->ellipArcProc(arc, width) : false;
}

// Three points of a circle still lie on a circle after a conformal matrix, so moving them is
// enough. The extrusion belongs to the untransformed space and is left out then.
void OdGiXform::circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                           const OdGeVector3d* extrusion)
{
  if (!m_next)
    return;
  if (m_identity)
    m_next->circleProc(first, second, third, extrusion);
  else if (m_conformal)
    m_next->circleProc(m_xform * first, m_xform * second, m_xform * third, nullptr);
  else
    OdGiConveyorGeometry::circleProc(first, second, third, extrusion);
}

// Under a general matrix the moved points would define a different circle, so the default first
// fits the arc to the original points and then comes back through the centre form, which draws an
// ellipse. The qualified name is needed: an unqualified call would enter this method again without
// end.
void OdGiXform::circularArcProc(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                                OdGiArcType arcType, const OdGeVector3d* extrusion)
{
  if (!m_next)
    return;
  if (m_identity)
    m_next->circularArcProc(start, point, end, arcType, extrusion);
  else if (m_conformal)
    m_next->circularArcProc(m_xform * start, m_xform * point, m_xform * end, arcType, nullptr);
  else
    OdGiConveyorGeometry::circularArcProc(start, point, end, arcType, extrusion);
}

bool OdGiXform::ellipArcProc(const OdGeEllipArc3d& arc, double width)
{
  if (!m_next)
    return false;
  if (m_identity)
    return m_next->ellipArcProc(arc, width);
  OdGeEllipArc3d moved(arc);
  moved.transformBy(m_xform);
  // The width is a length and grows with the scale: 0.5 under a uniform scale of 2 arrives as 1.0.
  // The answer is the next stage's.
  return m_next->ellipArcProc(moved, width * m_scale);
}
