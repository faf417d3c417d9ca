// Curve queries, object snaps and intersections of the curve entities, answered on their
// geometry: each curve is split into Ge pieces (one for a line, arc or circle, one per
// segment of a polyline) that map the entity's parameters onto the pieces' own.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurveCurveInt3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeLinearEnt3d.h"
#include "OdError.h"
#include "OdaDefs.h"

namespace
{
// Each piece owns its Ge curve, so a Pieces vector can be moved but not copied, and pointers or
// references into a piece end with the vector.
struct Piece
{
  std::unique_ptr<OdGeCurve3d> curve;
  double db0 = 0.0, db1 = 0.0; // entity parameters at the piece's ends
  double ge0 = 0.0, ge1 = 0.0; // the Ge curve's parameters there

  // Linear map between the two ranges: with db 2 to 3 and ge 0 to 10, parameter 2.25 gives 2.5. A
  // collapsed range answers its start instead of dividing by zero. Nothing is clamped, so a
  // parameter slightly outside the range maps slightly outside too.
  double toGe(double t) const { return db1 == db0 ? ge0 : ge0 + (t - db0) * (ge1 - ge0) / (db1 - db0); }
  double toDb(double g) const { return ge1 == ge0 ? db0 : db0 + (g - ge0) * (db1 - db0) / (ge1 - ge0); }
  // d(ge)/d(db): derivatives by the entity's parameter are the Ge ones times this.
  double rate() const { return db1 == db0 ? 0.0 : (ge1 - ge0) / (db1 - db0); }
  bool isArc() const { return curve->type() == OdGe::kCircArc3d; }
  // Unchecked cast: call it only after isArc() has answered true.
  const OdGeCircArc3d& arc() const { return static_cast<const OdGeCircArc3d&>(*curve); }
  double length() const { return curve->length(ge0, ge1); }
};
using Pieces = std::vector<Piece>;

// The x axis that follows from the normal alone. Arc and circle entities count their angles from
// it, so Ge arcs built from them, or measured to set them, need this same axis.
OdGeVector3d ecsXAxis(const OdGeVector3d& normal) { return OdGeMatrix3d::planeToWorld(normal).getCsXAxis(); }

// Takes ownership of curve at once, so it is released even if reading the interval or growing the
// vector throws.
void addPiece(Pieces& pieces, OdGeCurve3d* curve, double db0, double db1)
{
  Piece p;
  p.curve.reset(curve);
  OdGeInterval i;
  curve->getInterval(i);
  p.db0 = db0;
  p.db1 = db1;
  p.ge0 = i.lowerBound();
  p.ge1 = i.upperBound();
  pieces.push_back(std::move(p));
}

// The pieces of the stand-in's curve entities; false for a curve this code does not know.
bool curvePieces(const OdDbCurve* curve, Pieces& pieces)
{
  pieces.clear();
  if (curve->isKindOf(OdDbLine::desc())) {
    const OdDbLine* line = static_cast<const OdDbLine*>(curve);
    const OdGePoint3d s = line->startPoint(), e = line->endPoint();
    // A line's parameter is the distance from its start: from (0,0,0) to (3,4,0) it runs from 0 to
    // 5, whatever interval the Ge segment uses.
    addPiece(pieces, new OdGeLineSeg3d(s, e), 0.0, s.distanceTo(e));
    return true;
  }
  if (curve->isKindOf(OdDbArc::desc())) {
    const OdDbArc* a = static_cast<const OdDbArc*>(curve);
    // Written as a negated comparison so that a NaN radius is caught along with zero and negative
    // ones.
    if (!(a->radius() > 0.0) || !std::isfinite(a->radius()))
      return true; // no pieces: a degenerate curve
    OdGeCircArc3d* arc = new OdGeCircArc3d(a->center(), a->normal(), ecsXAxis(a->normal()), a->radius(),
                                           a->startAngle(), a->endAngle());
    // The range is read back from the Ge arc rather than the entity, so both sides of the map
    // agree on the angles the arc holds.
    addPiece(pieces, arc, arc->startAng(), arc->endAng());
    return true;
  }
  if (curve->isKindOf(OdDbCircle::desc())) {
    const OdDbCircle* c = static_cast<const OdDbCircle*>(curve);
    if (!(c->radius() > 0.0) || !std::isfinite(c->radius()))
      return true;
    addPiece(pieces,
             new OdGeCircArc3d(c->center(), c->normal(), ecsXAxis(c->normal()), c->radius(), 0.0, Oda2PI),
             0.0, Oda2PI);
    return true;
  }
  if (curve->isKindOf(OdDbPolyline::desc())) {
    const OdDbPolyline* pl = static_cast<const OdDbPolyline*>(curve);
    const unsigned int n = pl->numVerts();
    // A closed polyline has one more segment, from the last vertex back to the first: four
    // vertices give 3 segments open and 4 closed. Fewer than two give none, which piecesOf reports
    // as degenerate.
    const unsigned int segments = n < 2 ? 0 : (pl->isClosed() ? n : n - 1);
    for (unsigned int i = 0; i < segments; ++i) {
      // Segment i covers parameters i to i + 1, so whole parameters are vertices. What is not an
      // arc becomes a line piece, even with coincident ends; leaving one out would break the run
      // of parameters that pieceAt relies on.
      if (pl->segType(i) == OdDbPolyline::kArc) {
        OdGeCircArc3d* arc = new OdGeCircArc3d;
        pl->getArcSegAt(i, *arc);
        addPiece(pieces, arc, i, i + 1.0);
      } else {
        OdGePoint3d a, b;
        pl->getPointAt(i, a);
        // The modulo matters for the closing segment only, where i + 1 equals n and must wrap to
        // vertex 0.
        pl->getPointAt((i + 1) % n, b);
        addPiece(pieces, new OdGeLineSeg3d(a, b), i, i + 1.0);
      }
    }
    return true;
  }
  return false;
}

OdResult piecesOf(const OdDbCurve* curve, Pieces& pieces)
{
  // eOk promises at least one piece, which is why callers use front() and back() unchecked. An
  // unknown kind of curve gives eNotImplementedYet, a known one without usable geometry
  // eDegenerateGeometry.
  try {
    if (!curvePieces(curve, pieces))
      return eNotImplementedYet;
  } catch (const OdError&) {
    // Geometry a file gave that no curve can be made of: a status, not a failed command.
    pieces.clear();
    return eDegenerateGeometry;
  }
  return pieces.empty() ? eDegenerateGeometry : eOk;
}

// The piece holding an entity parameter (the earlier one at a shared end).
const Piece* pieceAt(const Pieces& pieces, double param)
{
  // The slack grows with the parameter, about 1e-8 at 100, to absorb rounding. The first match
  // wins, so parameter 1.0 of a polyline is the end of segment 0 and a derivative there is that of
  // the incoming segment. A NaN parameter matches nothing.
  const double slack = 1e-10 * (1.0 + std::fabs(param));
  for (const Piece& p : pieces)
    if (param >= p.db0 - slack && param <= p.db1 + slack)
      return &p;
  return nullptr;
}

// The piece nearest to point and the Ge parameter of the nearest point on it.
const Piece* nearestPiece(const Pieces& pieces, const OdGePoint3d& point, double& geParam, double& distance)
{
  // The strict comparison below keeps the earlier piece on a tie, as pieceAt does at a shared end.
  // geParam is written only when a piece is chosen.
  const Piece* best = nullptr;
  distance = 1e300;
  for (const Piece& p : pieces) {
    const double g = p.curve->paramOf(point);
    const double d = p.curve->evalPoint(g).distanceTo(point);
    if (d < distance) {
      distance = d;
      best = &p;
      geParam = g;
    }
  }
  return best;
}

double pointTolerance(const Pieces& pieces)
{
  // The tolerance scales with the curve: an extents diagonal of 1e6 gives 1e-3, since coordinates
  // of that size carry larger rounding errors. The global point tolerance is the lower limit for
  // small curves.
  OdGeExtents3d box;
  for (const Piece& p : pieces)
    box.addExt(p.curve->geomExtents());
  const double size = box.isValidExtents() ? box.diagonal().length() : 0.0;
  return std::max(OdGeContext::gTol.equalPoint(), 1e-9 * size);
}

// A piece with its ends let go: a line runs on both ways, an arc becomes its circle.
OdGeCurve3d* extended(const OdGeCurve3d& curve)
{
  if (curve.type() == OdGe::kLineSeg3d) {
    const OdGeLineSeg3d& seg = static_cast<const OdGeLineSeg3d&>(curve);
    // A zero-length segment has no direction to run along, so it falls through to the plain copy
    // at the end. The caller owns whichever curve is returned.
    if (!seg.direction().isZeroLength())
      return new OdGeLine3d(seg.startPoint(), seg.direction());
  }
  if (curve.type() == OdGe::kCircArc3d) {
    OdGeCircArc3d* full = static_cast<OdGeCircArc3d*>(curve.copy());
    // Only the angle range is widened; centre, radius and axes stay those of the arc.
    full->setAngles(0.0, Oda2PI);
    return full;
  }
  return curve.copyCurve();
}

void appendUnique(OdGePoint3dArray& points, const OdGePoint3d& point, double tol)
{
  // Compares with the whole array, including points the caller had in it beforehand, so a later
  // call with the same array adds no near-duplicates either.
  for (const OdGePoint3d& p : points)
    if (p.distanceTo(point) <= tol)
      return;
  points.append(point);
}

OdGeMatrix3d projectionOnto(const OdGePlane& plane)
{
  // Builds p - n(n.p) + n(n.o), which drops p onto the plane along its normal; this needs n of
  // unit length. With n = (0,0,1) and o = (0,0,5), the point (1,2,9) goes to (1,2,5).
  const OdGeVector3d n = plane.normal();
  const OdGePoint3d o = plane.pointOnPlane();
  OdGeMatrix3d m;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      m.entry[r][c] = (r == c ? 1.0 : 0.0) - n[r] * n[c];
    m.entry[r][3] = n[r] * n.dotProduct(o.asVector());
  }
  return m;
}

// The piece as seen along the plane's normal, parameterised as the piece itself; null when it
// collapses (an arc seen edge-on).
OdGeCurve3d* projected(const OdGeCurve3d& curve, const OdGePlane& plane)
{
  const OdGeMatrix3d proj = projectionOnto(plane);
  if (curve.isKindOf(OdGe::kLinearEnt3d)) {
    OdGeCurve3d* copy = curve.copyCurve();
    copy->transformBy(proj);
    // A line running along the plane's normal shrinks to a point; its zero direction is the sign
    // of that, and the copy is deleted.
    return static_cast<OdGeLinearEnt3d*>(copy)->direction().isZeroLength() ? (delete copy, nullptr) : copy;
  }
  if (curve.type() == OdGe::kCircArc3d) {
    const OdGeCircArc3d& arc = static_cast<const OdGeCircArc3d&>(curve);
    // An arc parallel to the plane keeps its shape, so moving it by its centre's shift is enough
    // and it stays a circular arc with the same angles.
    if (arc.normal().isParallelTo(plane.normal())) {
      OdGeCurve3d* copy = curve.copyCurve();
      copy->transformBy(OdGeMatrix3d::translation(proj * arc.center() - arc.center()));
      return copy;
    }
    try {
      // A tilted arc is foreshortened into an ellipse: radius 2 tilted by 60 degrees is seen with
      // radii 2 and 1.
      OdGeEllipArc3d* ell = new OdGeEllipArc3d(arc);
      ell->transformBy(proj);
      return ell;
    } catch (const OdError&) {
      return nullptr;
    }
  }
  return nullptr;
}
} // namespace

// ---- OdDbCurve: parameters, points and distances

OdResult OdDbCurve::getStartParam(double& param) const
{
  // As in the other queries here that return eOk or an error, param is left untouched when the
  // pieces cannot be made.
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r == eOk)
    param = pieces.front().db0;
  return r;
}

OdResult OdDbCurve::getEndParam(double& param) const
{
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r == eOk)
    param = pieces.back().db1;
  return r;
}

OdResult OdDbCurve::getPointAtParam(double param, OdGePoint3d& point) const
{
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  const Piece* p = pieceAt(pieces, param);
  if (!p)
    return eInvalidInput;
  point = p->curve->evalPoint(p->toGe(param));
  return eOk;
}

OdResult OdDbCurve::getParamAtPoint(const OdGePoint3d& point, double& param) const
{
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  double g, d;
  // The nearest point is found first and then judged: farther off than the curve's tolerance
  // counts as not on the entity, and only then is the Ge parameter mapped back.
  const Piece* p = nearestPiece(pieces, point, g, d);
  if (d > pointTolerance(pieces))
    return ePointNotOnEntity;
  param = p->toDb(g);
  return eOk;
}

OdResult OdDbCurve::getDistAtParam(double param, double& dist) const
{
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  const Piece* at = pieceAt(pieces, param);
  if (!at)
    return eInvalidInput;
  // Adds the full lengths of the pieces before the one holding param, then the part of that piece
  // up to it. Straight segments of lengths 3 and 4 give 3 + 2 = 5 at parameter 1.5.
  double sum = 0.0;
  for (const Piece& p : pieces) {
    // Compared by address, which works because pieceAt returns a pointer into this same vector.
    if (&p == at) {
      sum += p.curve->length(p.ge0, p.toGe(param));
      break;
    }
    sum += p.length();
  }
  dist = sum;
  return eOk;
}

OdResult OdDbCurve::getParamAtDist(double dist, double& param) const
{
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  // The negated test turns away NaN as well as negative distances.
  if (!(dist >= 0.0))
    return eInvalidInput;
  // The inverse of getDistAtParam: for segments of lengths 3 and 4, distance 5 walks past the
  // first and goes 2 into the second, giving parameter 1.5. A distance of exactly 3 stays in the
  // first segment and gives 1.0.
  double walked = 0.0;
  for (const Piece& p : pieces) {
    const double len = p.length();
    if (dist <= walked + len) {
      const double g = p.curve->paramAtLength(p.ge0, dist - walked);
      // Rounding in paramAtLength could step past the piece's end and so into the next segment's
      // parameters; the minimum holds it back.
      param = p.toDb(std::min(g, p.ge1));
      return eOk;
    }
    walked += len;
  }
  // Rounding at the very end still belongs to the curve.
  if (dist <= walked * (1.0 + 1e-12) + 1e-12) {
    param = pieces.back().db1;
    return eOk;
  }
  return eInvalidInput;
}

OdResult OdDbCurve::getDistAtPoint(const OdGePoint3d& point, double& dist) const
{
  double param;
  // The read check is made inside getParamAtPoint, and its status is passed on unchanged when the
  // point is off the curve.
  const OdResult r = getParamAtPoint(point, param);
  return r == eOk ? getDistAtParam(param, dist) : r;
}

OdResult OdDbCurve::getPointAtDist(double dist, OdGePoint3d& point) const
{
  double param;
  const OdResult r = getParamAtDist(dist, param);
  return r == eOk ? getPointAtParam(param, point) : r;
}

// Serves first and second derivatives, so order must be 1 or 2. It makes no read check itself;
// both callers do so before calling.
static OdResult derivAt(const OdDbCurve* curve, double param, int order, OdGeVector3d& deriv)
{
  Pieces pieces;
  const OdResult r = piecesOf(curve, pieces);
  if (r != eOk)
    return r;
  const Piece* p = pieceAt(pieces, param);
  if (!p)
    return eInvalidInput;
  OdGeVector3dArray d;
  p->curve->evalPoint(p->toGe(param), order, d);
  const double rate = p->rate();
  // Chain rule for a linear map: the first derivative is scaled by the rate, the second by its
  // square. If a 5-unit line has Ge range 0 to 1, the rate is 0.2 and the Ge derivative of length
  // 5 becomes a unit vector.
  deriv = d[order - 1] * (order == 1 ? rate : rate * rate);
  return eOk;
}

OdResult OdDbCurve::getFirstDeriv(double param, OdGeVector3d& firstDeriv) const
{
  assertReadEnabled();
  return derivAt(this, param, 1, firstDeriv);
}

OdResult OdDbCurve::getFirstDeriv(const OdGePoint3d& point, OdGeVector3d& firstDeriv) const
{
  double param;
  const OdResult r = getParamAtPoint(point, param);
  return r == eOk ? getFirstDeriv(param, firstDeriv) : r;
}

OdResult OdDbCurve::getSecondDeriv(double param, OdGeVector3d& secondDeriv) const
{
  assertReadEnabled();
  return derivAt(this, param, 2, secondDeriv);
}

OdResult OdDbCurve::getSecondDeriv(const OdGePoint3d& point, OdGeVector3d& secondDeriv) const
{
  double param;
  const OdResult r = getParamAtPoint(point, param);
  return r == eOk ? getSecondDeriv(param, secondDeriv) : r;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& givenPoint, OdGePoint3d& pointOnCurve,
                                      bool extend) const
{
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  // Extension applies only to a curve made of one piece; with several segments the flag has no
  // effect and the search stays on the pieces themselves.
  if (extend && pieces.size() == 1) {
    std::unique_ptr<OdGeCurve3d> longer(extended(*pieces.front().curve));
    pointOnCurve = longer->closestPointTo(givenPoint);
    return eOk;
  }
  double g, d;
  const Piece* p = nearestPiece(pieces, givenPoint, g, d);
  pointOnCurve = p->curve->evalPoint(g);
  return eOk;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& givenPoint, const OdGeVector3d& normal,
                                      OdGePoint3d& pointOnCurve, bool extend) const
{
  assertReadEnabled();
  if (normal.isZeroLength())
    return eInvalidInput;
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  const OdGeVector3d n = normal.normal();
  // Distance from the line through givenPoint along n, with depth along n taken out. From the
  // origin with n = (0,0,1), the point (3,4,7) is 5 away.
  auto offLine = [&](const OdGePoint3d& p) {
    const OdGeVector3d v = p - givenPoint;
    return (v - n * v.dotProduct(n)).length();
  };
  double best = 1e300;
  for (const Piece& p : pieces) {
    // Without extension a copy is still made, so that the unique_ptr owns the curve in both cases.
    std::unique_ptr<OdGeCurve3d> longer(extend && pieces.size() == 1 ? extended(*p.curve)
                                                                     : p.curve->copyCurve());
    const OdGePoint3d q = longer->projClosestPointTo(givenPoint, n);
    // Pieces compete by their distance as seen along n, not in space; on a tie the earlier one
    // stays.
    if (offLine(q) < best) {
      best = offLine(q);
      pointOnCurve = q;
    }
  }
  return eOk;
}

OdResult OdDbCurve::getArea(double& area) const
{
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  OdGePlane plane;
  OdDb::Planarity planarity;
  // A curve that does not define a single plane has zero area, reported as eOk and not as an
  // error.
  if (getPlane(plane, planarity) != eOk || planarity != OdDb::kPlanar) {
    area = 0.0;
    return eOk;
  }
  // Green's theorem in the plane: area = 1/2 ∮ n . (p x dp).
  const OdGeVector3d n = plane.normal();
  double twice = 0.0;
  for (const Piece& p : pieces) {
    const OdGePoint3d a = p.curve->evalPoint(p.ge0), b = p.curve->evalPoint(p.ge1);
    if (p.isArc()) {
      const OdGeCircArc3d& arc = p.arc();
      const OdGeVector3d c = arc.center().asVector();
      // For an arc about centre c the integral of p x dp splits into c x (b - a) and the arc's
      // normal times radius squared times the sweep. A full circle of radius 2 gives 0 + 8π, hence
      // an area of 4π. An arc turning against the plane's normal subtracts.
      const OdGeVector3d uv = arc.normal() * (arc.radius() * arc.radius() * (p.ge1 - p.ge0));
      twice += n.dotProduct(c.crossProduct(b - a) + uv);
    } else {
      twice += n.dotProduct(a.asVector().crossProduct(b.asVector()));
    }
  }
  OdGePoint3d s, e;
  s = pieces.front().curve->evalPoint(pieces.front().ge0);
  e = pieces.back().curve->evalPoint(pieces.back().ge1);
  // Closes an open curve with the chord from its end to its start, so a half circle of radius 2
  // gives 2π. On a closed curve the two points coincide and the term vanishes.
  twice += n.dotProduct(e.asVector().crossProduct(s.asVector()));
  // The sign only tells the direction of travel. Loops of one curve that run in opposite
  // directions have already cancelled each other in the sum.
  area = std::fabs(twice) / 2.0;
  return eOk;
}

OdResult OdDbCurve::reverseCurve()
{
  if (isKindOf(OdDbLine::desc())) {
    OdDbLine* line = static_cast<OdDbLine*>(this);
    // Both ends are read before either is set, or the second setter would get the value just
    // written.
    const OdGePoint3d s = line->startPoint(), e = line->endPoint();
    line->setStartPoint(e);
    line->setEndPoint(s);
    return eOk;
  }
  if (isKindOf(OdDbArc::desc()) || isKindOf(OdDbCircle::desc())) {
    // The same points the other way: turn the normal over and re-measure the angles.
    const bool isArc = isKindOf(OdDbArc::desc());
    OdGePoint3d s, e;
    // The end points must be taken while the old normal and angles still stand, as both are
    // overwritten below.
    getStartPoint(s);
    getEndPoint(e);
    if (isArc) {
      OdDbArc* arc = static_cast<OdDbArc*>(this);
      const OdGeVector3d n = -arc->normal();
      arc->setNormal(n);
      // Turning the normal over can also turn the x axis, so swapping the angles would not do; the
      // saved points are measured in the new frame. With normal +Z, 0 to 90 degrees becomes 90 to
      // 180 about -Z, whose x axis is (-1,0,0).
      const OdGeCircArc3d frame(arc->center(), n, ecsXAxis(n), arc->radius(), 0.0, Oda2PI);
      arc->setStartAngle(frame.paramOf(e));
      arc->setEndAngle(frame.paramOf(s));
    } else {
      OdDbCircle* circle = static_cast<OdDbCircle*>(this);
      circle->setNormal(-circle->normal());
    }
    return eOk;
  }
  if (isKindOf(OdDbPolyline::desc())) {
    OdDbPolyline* pl = static_cast<OdDbPolyline*>(this);
    const unsigned int n = pl->numVerts();
    struct V
    {
      OdGePoint2d p;
      double bulge, sw, ew;
    };
    // The vertices are copied out first because the second loop overwrites them in place.
    std::vector<V> v(n);
    for (unsigned int i = 0; i < n; ++i) {
      pl->getPointAt(i, v[i].p);
      v[i].bulge = pl->getBulgeAt(i);
      pl->getWidthsAt(i, v[i].sw, v[i].ew);
    }
    // Vertex i of the reversed polyline is old vertex n-1-i; its segment is the old segment
    // that ended there, run backwards.
    for (unsigned int i = 0; i < n; ++i) {
      const unsigned int src = n - 1 - i;
      // With four vertices, new vertex 0 is old 3 and takes old segment 2. New vertex 3 is old 0:
      // if closed, it takes the closing segment 3; if open, no segment ends there, and it gets
      // zero bulge and widths.
      const unsigned int seg = pl->isClosed() ? (src + n - 1) % n : (src == 0 ? 0 : src - 1);
      pl->setPointAt(i, v[src].p);
      const bool hasSeg = pl->isClosed() || src > 0;
      // Travelled backwards, an arc bends to the other side, so the bulge changes sign, and the
      // start and end widths change places.
      pl->setBulgeAt(i, hasSeg ? -v[seg].bulge : 0.0);
      pl->setWidthsAt(i, hasSeg ? v[seg].ew : 0.0, hasSeg ? v[seg].sw : 0.0);
    }
    return eOk;
  }
  return eNotImplementedYet;
}

OdResult OdDbCurve::getOdGeCurve(OdGeCurve3d*& pGeCurve, const OdGeTol& tol) const
{
  assertReadEnabled();
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  // Several segments cannot be handed back as one Ge curve here; a polyline with a single segment
  // can.
  if (pieces.size() != 1)
    return eNotImplementedYet;
  // Ownership passes to the caller, who must delete the curve.
  pGeCurve = pieces.front().curve.release();
  return eOk;
}

OdResult OdDbCurve::createFromOdGeCurve(const OdGeCurve3d& geCurve, OdDbCurve*& pDbCurve,
                                        const OdGeVector3d* normal, const OdGeTol& tol)
{
  // Cleared first, so the returns that create nothing leave a null pointer behind.
  pDbCurve = nullptr;
  switch (geCurve.type()) {
  case OdGe::kLineSeg3d: {
    const OdGeLineSeg3d& seg = static_cast<const OdGeLineSeg3d&>(geCurve);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(seg.startPoint());
    line->setEndPoint(seg.endPoint());
    // The optional normal is used for lines only, which have none of their own; circles and arcs
    // take the Ge arc's.
    if (normal && !normal->isZeroLength())
      line->setNormal(*normal);
    // The smart pointer drops its reference when it goes out of scope. This extra one keeps the
    // object alive and belongs to the caller.
    line->addRef();
    pDbCurve = line.get();
    return eOk;
  }
  case OdGe::kCircArc3d: {
    const OdGeCircArc3d& arc = static_cast<const OdGeCircArc3d&>(geCurve);
    if (arc.isFullCircle()) {
      OdDbCirclePtr circle = OdDbCircle::createObject();
      circle->setCenter(arc.center());
      circle->setRadius(arc.radius());
      circle->setNormal(arc.normal());
      circle->addRef();
      pDbCurve = circle.get();
      return eOk;
    }
    // Angles are measured from the x axis the normal gives the entity.
    const OdGeCircArc3d frame(arc.center(), arc.normal(), ecsXAxis(arc.normal()), arc.radius(), 0.0, Oda2PI);
    OdDbArcPtr dbArc = OdDbArc::createObject();
    dbArc->setCenter(arc.center());
    dbArc->setRadius(arc.radius());
    dbArc->setNormal(arc.normal());
    // The angles are re-measured from points because a Ge arc may count from another reference
    // vector. About +Z, an arc that starts at angle 0 from a reference along +Y gets the entity
    // start angle of 90 degrees.
    dbArc->setStartAngle(frame.paramOf(arc.startPoint()));
    dbArc->setEndAngle(frame.paramOf(arc.endPoint()));
    dbArc->addRef();
    pDbCurve = dbArc.get();
    return eOk;
  }
  case OdGe::kLine3d:
  case OdGe::kRay3d:
    return eNotApplicable;
  default:
    return eNotImplementedYet;
  }
}

// ---- object snaps

OdResult OdDbEntity::getOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                                    const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                    const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const
{
  // The read check is made here, once, so the subGetOsnapPoints overrides below go without it.
  assertReadEnabled();
  return subGetOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, xWorldToEye, snapPoints);
}

OdResult OdDbEntity::subGetOsnapPoints(OdDb::OsnapMode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                       const OdGeMatrix3d&, OdGePoint3dArray&) const
{
  return eNotImplementedYet;
}

OdResult OdDbCurve::subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker, const OdGePoint3d& pickPoint,
                                      const OdGePoint3d& lastPoint, const OdGeMatrix3d& xWorldToEye,
                                      OdGePoint3dArray& snapPoints) const
{
  Pieces pieces;
  const OdResult r = piecesOf(this, pieces);
  if (r != eOk)
    return r;
  const double tol = pointTolerance(pieces);
  OdGePlane plane;
  OdDb::Planarity planarity;
  const bool planar = getPlane(plane, planarity) == eOk && planarity == OdDb::kPlanar;
  switch (osnapMode) {
  case OdDb::kOsModeEnd:
  case OdDb::kOsModeStart:
    for (const Piece& p : pieces) {
      // A full circle has no ends to snap to, though it has a parameter where it starts and stops.
      if (p.isArc() && p.arc().isFullCircle())
        continue;
      // Start mode takes only the first end of each segment: an open polyline with four vertices
      // gives 3 points, while end mode gives all 4. Shared vertices are merged by appendUnique.
      appendUnique(snapPoints, p.curve->evalPoint(p.ge0), tol);
      if (osnapMode == OdDb::kOsModeEnd)
        appendUnique(snapPoints, p.curve->evalPoint(p.ge1), tol);
    }
    break;
  case OdDb::kOsModeMid:
    for (const Piece& p : pieces) {
      // The middle is found by length along the piece, one per segment; zero-length pieces and
      // full circles have none.
      const double len = p.length();
      if (len > 0.0 && !(p.isArc() && p.arc().isFullCircle()))
        appendUnique(snapPoints, p.curve->evalPoint(p.curve->paramAtLength(p.ge0, len / 2.0)), tol);
    }
    break;
  case OdDb::kOsModeCen:
    for (const Piece& p : pieces)
      if (p.isArc())
        appendUnique(snapPoints, p.arc().center(), tol);
    break;
  case OdDb::kOsModeQuad:
    // The quadrants follow the entity's own x and y axes.
    for (const Piece& p : pieces) {
      if (!p.isArc())
        continue;
      const OdGeCircArc3d& arc = p.arc();
      // The entity's plane is preferred because a clockwise polyline arc carries the opposite
      // normal, which could give it other axes than the polyline's.
      const OdGeVector3d n = planar ? plane.normal() : arc.normal();
      const OdGeVector3d x = ecsXAxis(n), y = n.normal().crossProduct(x);
      for (const OdGeVector3d& dir : {x, y, -x, -y}) {
        const OdGePoint3d q = arc.center() + dir * arc.radius();
        // Keeps only the quadrants the arc sweeps over: about a +Z normal, an arc from 0 to 100
        // degrees has those at 0 and 90.
        if (arc.isOn(q, OdGeTol(tol)))
          appendUnique(snapPoints, q, tol);
      }
    }
    break;
  case OdDb::kOsModeNear: {
    // Nearest as seen in the view: along the eye's Z axis taken back into the world.
    OdGeMatrix3d eyeToWorld;
    OdGeVector3d viewDir(0.0, 0.0, 1.0);
    // If the view matrix cannot be inverted, viewDir stays the world Z axis. The zero-length test
    // below does the same for a vanished direction, which getClosestPointTo would reject.
    if (xWorldToEye.inverse(eyeToWorld, 1e-12))
      viewDir = eyeToWorld * OdGeVector3d(0.0, 0.0, 1.0);
    OdGePoint3d q;
    if (getClosestPointTo(pickPoint, viewDir.isZeroLength() ? OdGeVector3d::kZAxis : viewDir, q) == eOk)
      snapPoints.append(q);
    break;
  }
  case OdDb::kOsModePerp:
    for (const Piece& p : pieces) {
      if (p.curve->isKindOf(OdGe::kLinearEnt3d)) {
        const OdGeLinearEnt3d& line = static_cast<const OdGeLinearEnt3d&>(*p.curve);
        // A zero direction would make the division below divide by zero.
        if (line.direction().isZeroLength())
          continue;
        // Parameter of the perpendicular's foot, in units of the direction vector. With
        // pointOnLine at the origin, direction (10,0,0) and last point (4,3,0), t is 0.4. A foot
        // beyond the segment's ends is then dropped.
        const double t =
          (lastPoint - line.pointOnLine()).dotProduct(line.direction()) / line.direction().lengthSqrd();
        if (line.containsParam(t, OdGeTol(tol)))
          appendUnique(snapPoints, line.evalPoint(t), tol);
      } else if (p.isArc()) {
        // Both points on the line from the centre through the last point.
        const OdGeCircArc3d& arc = p.arc();
        OdGeVector3d v = lastPoint - arc.center();
        // Flattens the direction into the arc's plane. If nothing remains, the last point lies on
        // the arc's axis and no direction stands out, so the arc is skipped.
        v -= arc.normal() * v.dotProduct(arc.normal());
        if (v.isZeroLength())
          continue;
        v.normalize();
        for (const OdGeVector3d& dir : {v, -v}) {
          const OdGePoint3d q = arc.center() + dir * arc.radius();
          if (arc.isOn(q, OdGeTol(tol)))
            appendUnique(snapPoints, q, tol);
        }
      }
    }
    break;
  case OdDb::kOsModeTan:
    for (const Piece& p : pieces) {
      if (!p.isArc())
        continue;
      OdGePoint3dArray touch;
      // When the last point allows no tangent, as from inside the circle, nothing is added for
      // that arc.
      if (p.arc().tangent(lastPoint, touch, OdGeTol(tol)))
        for (const OdGePoint3d& q : touch)
          appendUnique(snapPoints, q, tol);
    }
    break;
  default:
    // Intersections need a second entity; nodes and insertion points belong to other kinds.
    break;
  }
  return eOk;
}

OdResult OdDbPoint::subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker, const OdGePoint3d&,
                                      const OdGePoint3d&, const OdGeMatrix3d&,
                                      OdGePoint3dArray& snapPoints) const
{
  // Other modes return eOk with no points added, so the caller has to look at the array and not
  // only at the status.
  if (osnapMode == OdDb::kOsModeNode)
    snapPoints.append(position());
  return eOk;
}

OdResult OdDbText::subGetOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker, const OdGePoint3d&,
                                     const OdGePoint3d&, const OdGeMatrix3d&,
                                     OdGePoint3dArray& snapPoints) const
{
  if (osnapMode == OdDb::kOsModeIns)
    snapPoints.append(isDefaultAlignment() ? position() : alignmentPoint());
  return eOk;
}

// ---- intersections

OdResult OdDbEntity::intersectWith(const OdDbEntity* pEnt, OdDb::Intersect intType, OdGePoint3dArray& points,
                                   OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const
{
  // The null check here is what lets the subIntersectWith versions use pEnt without testing it.
  assertReadEnabled();
  if (!pEnt)
    return eInvalidInput;
  return subIntersectWith(pEnt, intType, points, thisGsMarker, otherGsMarker);
}

OdResult OdDbEntity::intersectWith(const OdDbEntity* pEnt, OdDb::Intersect intType,
                                   const OdGePlane& projPlane, OdGePoint3dArray& points,
                                   OdGsMarker thisGsMarker, OdGsMarker otherGsMarker) const
{
  assertReadEnabled();
  if (!pEnt)
    return eInvalidInput;
  return subIntersectWith(pEnt, intType, projPlane, points, thisGsMarker, otherGsMarker);
}

namespace
{
OdResult intersectCurves(const OdDbEntity* a, const OdDbEntity* b, OdDb::Intersect intType,
                         const OdGePlane* plane, OdGePoint3dArray& points)
{
  // Must come before the casts to OdDbCurve below, which are unchecked.
  if (!a->isKindOf(OdDbCurve::desc()) || !b->isKindOf(OdDbCurve::desc()))
    return eNotApplicable;
  Pieces pa, pb;
  OdResult r = piecesOf(static_cast<const OdDbCurve*>(a), pa);
  if (r == eOk)
    r = piecesOf(static_cast<const OdDbCurve*>(b), pb);
  if (r != eOk)
    return r;
  // As in getClosestPointTo, only a curve of one piece is extended; longer polylines are
  // intersected as they are.
  const bool extendA = (intType == OdDb::kExtendThis || intType == OdDb::kExtendBoth) && pa.size() == 1;
  const bool extendB = (intType == OdDb::kExtendArg || intType == OdDb::kExtendBoth) && pb.size() == 1;
  // One tolerance serves both curves, the larger of the two, so the result does not depend on
  // which is the finer one.
  const double tol = std::max(pointTolerance(pa), pointTolerance(pb));
  const OdGeTol geTol(tol);
  for (const Piece& p : pa) {
    std::unique_ptr<OdGeCurve3d> ca(extendA ? extended(*p.curve) : p.curve->copyCurve());
    // Extension comes before projection, so ca and seenA describe the same range and a parameter
    // found on one can be used on the other.
    std::unique_ptr<OdGeCurve3d> seenA(plane ? projected(*ca, *plane) : nullptr);
    if (plane && !seenA)
      continue;
    for (const Piece& q : pb) {
      std::unique_ptr<OdGeCurve3d> cb(extendB ? extended(*q.curve) : q.curve->copyCurve());
      std::unique_ptr<OdGeCurve3d> seenB(plane ? projected(*cb, *plane) : nullptr);
      if (plane && !seenB)
        continue;
      // Without a plane the curves must really meet; with one, crossings as seen along its normal
      // count. In the XY plane, an X-direction line at z = 0 and a Y-direction line at z = 5
      // cross, and the point reported lies on this entity, at z = 0.
      const OdGeCurveCurveInt3d inter(plane ? *seenA : *ca, plane ? *seenB : *cb, geTol);
      for (int i = 0; i < inter.numIntPoints(); ++i) {
        double s, t;
        inter.getIntParams(i, s, t);
        // Projected pieces keep their parameters: the point on this entity is at the same one.
        appendUnique(points, plane ? ca->evalPoint(s) : inter.intPoint(i), tol);
      }
    }
  }
  return eOk;
}
} // namespace

OdResult OdDbEntity::subIntersectWith(const OdDbEntity* pEnt, OdDb::Intersect intType,
                                      OdGePoint3dArray& points, OdGsMarker, OdGsMarker) const
{
  // The null plane asks for real intersections in space. The markers are ignored, so whole
  // entities are intersected.
  return intersectCurves(this, pEnt, intType, nullptr, points);
}

OdResult OdDbEntity::subIntersectWith(const OdDbEntity* pEnt, OdDb::Intersect intType,
                                      const OdGePlane& projPlane, OdGePoint3dArray& points, OdGsMarker,
                                      OdGsMarker) const
{
  return intersectCurves(this, pEnt, intType, &projPlane, points);
}

// ---- polyline segments

void OdDbPolyline::getLineSegAt(unsigned int index, OdGeLineSeg2d& line) const
{
  assertReadEnabled();
  // Failures are thrown, not returned: an index without a real segment, or one with coincident
  // ends, gives the invalid-index error, and an arc segment gives eNotApplicable.
  const SegType type = segType(index);
  if (type == kEmpty || type == kPoint)
    throw OdError_InvalidIndex();
  if (type == kArc)
    throw OdError(eNotApplicable);
  OdGePoint2d a, b;
  getPointAt(index, a);
  getPointAt((index + 1) % numVerts(), b);
  line.set(a, b);
}

void OdDbPolyline::getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const
{
  OdGeLineSeg2d flat;
  // Called for its checks alone: it throws for an unsuitable segment, and its flat result is not
  // used, since the end points are read again in 3D.
  getLineSegAt(index, flat);
  OdGePoint3d a, b;
  getPointAt(index, a);
  getPointAt((index + 1) % numVerts(), b);
  line.set(a, b);
}

void OdDbPolyline::getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const
{
  assertReadEnabled();
  const SegType type = segType(index);
  if (type == kEmpty || type == kPoint)
    throw OdError_InvalidIndex();
  if (type != kArc)
    throw OdError(eNotApplicable);
  OdGePoint2d a, b;
  getPointAt(index, a);
  getPointAt((index + 1) % numVerts(), b);
  // The bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle, and its sign
  // gives the turning direction.
  arc.set(a, b, getBulgeAt(index), false);
}

void OdDbPolyline::getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const
{
  OdGeCircArc2d flat;
  getArcSegAt(index, flat);
  // From the polyline's plane into the world: its x and y axes, lifted by the elevation.
  const OdGeVector3d n = normal();
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(n);
  const OdGeVector3d x = toWorld.getCsXAxis(), y = toWorld.getCsYAxis();
  const OdGePoint2d c = flat.center();
  const OdGeVector2d ref = flat.refVec();
  const OdGePoint3d center = OdGePoint3d::kOrigin + x * c.x + y * c.y + n * elevation();
  // A clockwise arc gets the opposite normal, so its angles still increase from the segment's
  // start vertex to its end. The reference vector is lifted with the same axes as the centre,
  // which lets the flat start and end angles be used unchanged.
  arc.set(center, flat.isClockWise() ? -n : n, x * ref.x + y * ref.y, flat.radius(), flat.startAng(),
          flat.endAng());
}
