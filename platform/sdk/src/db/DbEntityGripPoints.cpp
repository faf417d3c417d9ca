// The grips of the common entities and what dragging them does: a centre or an insertion point
// carries the entity along, a quadrant or an end resizes it, a vertex moves that vertex. Each
// class answers its points in a fixed order (the table of the grip tests); the index of a grip
// is what a move names.
#include <cmath>
#include <set>
#include <vector>

#include "DbArc.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbCircle.h"
#include "DbDimension.h"
#include "DbDimensionPicture.h"
#include "DbEllipse.h"
#include "DbGripPoints.h"
#include "DbHatch.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbPolylines.h"
#include "DbRasterImage.h"
#include "DbSpline.h"
#include "DbText.h"
#include "DbViewport.h"
#include "Ge/GeMatrix3d.h"
#include "RxInit.h"
#include "StaticRxObject.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

std::set<int> indexSet(const OdDbGripIndexArray& indices)
{
  std::set<int> set;
  for (unsigned i = 0; i < indices.size(); ++i)
    set.insert(indices[i]);
  return set;
}

bool finite(const OdGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

OdResult moveWhole(OdDbEntity* entity, const OdGeVector3d& offset)
{
  return entity->transformBy(OdGeMatrix3d::translation(offset));
}

// A grip protocol from two functions of one entity class: its points, and the move of some of
// them by an offset.
template <class Entity> class GripsOf : public OdDbGripPointsPE
{
public:
  using Points = void (*)(const Entity*, OdGePoint3dArray&);
  using Move = OdResult (*)(Entity*, const std::set<int>&, const OdGeVector3d&);
  GripsOf(Points points, Move move) : m_points(points), m_move(move) {}

  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const override
  {
    const Entity* e = Entity::cast(entity).get();
    if (!e)
      return eNotImplementedYet;
    m_points(e, points);
    return eOk;
  }
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                            const OdGeVector3d& offset) override
  {
    Entity* e = Entity::cast(entity).get();
    if (!e)
      return eNotImplementedYet;
    if (!finite(offset))
      return eInvalidInput;
    if (indices.size() == 0 || offset.isZeroLength())
      return eOk;
    return m_move(e, indexSet(indices), offset);
  }

private:
  Points m_points;
  Move m_move;
};

// ---- circle: centre, then the quadrants at 0, 90, 180 and 270 degrees -------------------------
void circlePoints(const OdDbCircle* c, OdGePoint3dArray& p)
{
  const OdGePoint3d o = c->center();
  const double r = c->radius();
  p.push_back(o);
  p.push_back(o + OdGeVector3d(r, 0, 0));
  p.push_back(o + OdGeVector3d(0, r, 0));
  p.push_back(o + OdGeVector3d(-r, 0, 0));
  p.push_back(o + OdGeVector3d(0, -r, 0));
}
OdResult circleMove(OdDbCircle* c, const std::set<int>& which, const OdGeVector3d& offset)
{
  if (which.count(0))
    return moveWhole(c, offset);
  OdGePoint3dArray p;
  circlePoints(c, p);
  const int q = *which.begin();
  if (q < 1 || q > 4)
    return eInvalidIndex;
  const double r = (p[q] + offset).distanceTo(c->center());
  if (!(r > 1e-10) || !std::isfinite(r))
    return eInvalidInput;
  c->setRadius(r);
  return eOk;
}

// ---- arc: centre, start, middle, end -----------------------------------------------------------
OdGePoint3d arcPointAt(const OdDbArc* a, double angle)
{
  return a->center() + OdGeVector3d(std::cos(angle), std::sin(angle), 0) * a->radius();
}
double sweepOf(const OdDbArc* a)
{
  double sweep = a->endAngle() - a->startAngle();
  while (sweep <= 0)
    sweep += 2 * kPi;
  return sweep;
}
void arcPoints(const OdDbArc* a, OdGePoint3dArray& p)
{
  p.push_back(a->center());
  p.push_back(arcPointAt(a, a->startAngle()));
  p.push_back(arcPointAt(a, a->startAngle() + sweepOf(a) / 2));
  p.push_back(arcPointAt(a, a->endAngle()));
}
// The arc through three points (start, a point on it, end), as centre, radius and angles; false
// when they lie on a line.
bool arcThrough(const OdGePoint3d& s, const OdGePoint3d& m, const OdGePoint3d& e, OdGePoint3d& centre,
                double& radius, double& from, double& to)
{
  const double ax = s.x, ay = s.y, bx = m.x, by = m.y, cx = e.x, cy = e.y;
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double span = std::max({s.distanceTo(m), m.distanceTo(e), s.distanceTo(e)});
  if (!(std::fabs(d) > 1e-12 * span * span))
    return false;
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  centre = OdGePoint3d((a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                       (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d, s.z);
  radius = centre.distanceTo(s);
  from = std::atan2(s.y - centre.y, s.x - centre.x);
  to = std::atan2(e.y - centre.y, e.x - centre.x);
  // Counter-clockwise from start to end must pass the middle; otherwise the arc runs the other way.
  if (d < 0)
    std::swap(from, to);
  return std::isfinite(radius) && radius > 1e-10;
}
OdResult arcMove(OdDbArc* a, const std::set<int>& which, const OdGeVector3d& offset)
{
  if (which.count(0) || (which.count(1) && which.count(3)))
    return moveWhole(a, offset);
  OdGePoint3dArray p;
  arcPoints(a, p);
  for (int i : which)
    if (i >= 1 && i <= 3)
      p[i] += offset;
  OdGePoint3d centre;
  double radius = 0, from = 0, to = 0;
  if (!arcThrough(p[1], p[2], p[3], centre, radius, from, to))
    return eInvalidInput;
  a->setCenter(centre);
  a->setRadius(radius);
  a->setStartAngle(from);
  a->setEndAngle(to);
  return eOk;
}

// ---- ellipse: centre, the major axis' ends, the minor axis' ends ------------------------------
void ellipsePoints(const OdDbEllipse* e, OdGePoint3dArray& p)
{
  const OdGePoint3d o = e->center();
  const OdGeVector3d major = e->majorAxis();
  const OdGeVector3d minor = e->normal().crossProduct(major).normal() * (major.length() * e->radiusRatio());
  p.push_back(o);
  p.push_back(o + major);
  p.push_back(o - major);
  p.push_back(o + minor);
  p.push_back(o - minor);
}
OdResult ellipseMove(OdDbEllipse* e, const std::set<int>& which, const OdGeVector3d& offset)
{
  if (which.count(0))
    return moveWhole(e, offset);
  OdGePoint3dArray p;
  ellipsePoints(e, p);
  const int i = *which.begin();
  if (i < 1 || i > 4)
    return eInvalidIndex;
  const OdGePoint3d o = e->center();
  OdGeVector3d major = e->majorAxis();
  double minorLength = major.length() * e->radiusRatio();
  if (i <= 2)
    major = major.normal() * std::fabs((p[i] + offset - o).dotProduct(major.normal()));
  else
    minorLength = (p[i] + offset).distanceTo(o);
  const double majorLength = major.length();
  if (!(majorLength > 1e-10) || !(minorLength > 1e-10))
    return eInvalidInput;
  // The longer axis is the major one.
  if (minorLength > majorLength) {
    const OdGeVector3d minorDir = e->normal().crossProduct(major).normal();
    e->set(o, e->normal(), minorDir * minorLength, majorLength / minorLength, e->startParam(), e->endParam());
  } else {
    e->set(o, e->normal(), major, minorLength / majorLength, e->startParam(), e->endParam());
  }
  return eOk;
}

// ---- lightweight polyline: the vertices, then the middle of each segment ----------------------
unsigned segmentsOf(const OdDbPolyline* pl)
{
  const unsigned n = pl->numVerts();
  return n < 2 ? 0 : (pl->isClosed() ? n : n - 1);
}
OdGePoint3d segmentMiddle(const OdDbPolyline* pl, unsigned i)
{
  OdGePoint3d a, b;
  pl->getPointAt(i, a);
  pl->getPointAt((i + 1) % pl->numVerts(), b);
  const double bulge = pl->getBulgeAt(i);
  const OdGePoint3d mid = a + (b - a) / 2.0;
  if (std::fabs(bulge) < 1e-12)
    return mid;
  // The sagitta stands off the chord's middle by bulge times half the chord, to the right of
  // the travel for a counter-clockwise (positive) bulge.
  const OdGeVector3d chord = b - a;
  const OdGeVector3d right(chord.y, -chord.x, 0);
  return mid + right * (bulge / 2.0);
}
void polylinePoints(const OdDbPolyline* pl, OdGePoint3dArray& p)
{
  for (unsigned i = 0; i < pl->numVerts(); ++i) {
    OdGePoint3d v;
    pl->getPointAt(i, v);
    p.push_back(v);
  }
  for (unsigned i = 0; i < segmentsOf(pl); ++i)
    p.push_back(segmentMiddle(pl, i));
}
void moveVertex(OdDbPolyline* pl, unsigned i, const OdGeVector3d& offset)
{
  OdGePoint2d v;
  pl->getPointAt(i, v);
  pl->setPointAt(i, OdGePoint2d(v.x + offset.x, v.y + offset.y));
}
OdResult polylineMove(OdDbPolyline* pl, const std::set<int>& which, const OdGeVector3d& offset)
{
  const unsigned n = pl->numVerts();
  const unsigned segments = segmentsOf(pl);
  std::set<unsigned> vertices;
  for (int i : which) {
    if (i < 0 || static_cast<unsigned>(i) >= n + segments)
      return eInvalidIndex;
    if (static_cast<unsigned>(i) < n)
      vertices.insert(static_cast<unsigned>(i));
  }
  for (int i : which) {
    if (static_cast<unsigned>(i) < n)
      continue;
    const unsigned s = static_cast<unsigned>(i) - n;
    const unsigned next = (s + 1) % n;
    if (std::fabs(pl->getBulgeAt(s)) < 1e-12 || vertices.count(s) || vertices.count(next)) {
      // A straight segment's middle carries the segment along.
      vertices.insert(s);
      vertices.insert(next);
      continue;
    }
    // An arc segment's middle bends it through the new point.
    OdGePoint3d a, b;
    pl->getPointAt(s, a);
    pl->getPointAt(next, b);
    const OdGePoint3d m = segmentMiddle(pl, s) + offset;
    const OdGeVector3d chord = b - a;
    const double cross = chord.x * (m.y - a.y) - chord.y * (m.x - a.x);
    const OdGeVector3d ma = a - m, mb = b - m;
    const double inscribed = std::acos(std::max(-1.0, std::min(1.0, ma.normal().dotProduct(mb.normal()))));
    if (!(ma.length() > 1e-10) || !(mb.length() > 1e-10) || std::fabs(cross) < 1e-12) {
      pl->setBulgeAt(s, 0.0);
      continue;
    }
    const double included = 2 * kPi - 2 * inscribed;
    const double bulge = std::tan(included / 4);
    if (!std::isfinite(bulge))
      return eInvalidInput;
    pl->setBulgeAt(s, cross < 0 ? bulge : -bulge);
  }
  for (unsigned v : vertices)
    moveVertex(pl, v, offset);
  return eOk;
}

// ---- 2D and 3D polylines of vertex objects: the vertices ---------------------------------------
std::vector<OdDbObjectId> vertexIds(const OdDbOldPolylineBase* pl)
{
  std::vector<OdDbObjectId> ids;
  for (OdDbObjectIteratorPtr it = pl->vertexIterator(); !it.isNull() && !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}
void oldPolylinePoints(const OdDbOldPolylineBase* pl, OdGePoint3dArray& p)
{
  for (const OdDbObjectId& id : vertexIds(pl))
    if (OdDbVertexPtr v = OdDbVertex::cast(id.openObject()))
      p.push_back(v->position());
}
OdResult oldPolylineMove(OdDbOldPolylineBase* pl, const std::set<int>& which, const OdGeVector3d& offset)
{
  const std::vector<OdDbObjectId> ids = vertexIds(pl);
  for (int i : which)
    if (i < 0 || static_cast<size_t>(i) >= ids.size())
      return eInvalidIndex;
  for (int i : which) {
    OdDbVertexPtr v = OdDbVertex::cast(ids[static_cast<size_t>(i)].openObject(OdDb::kForWrite));
    if (v.isNull())
      return eWasOpenForWrite;
    v->setPosition(v->position() + offset);
  }
  pl->assertWriteEnabled();
  return eOk;
}

// ---- spline: the fit points of one given by them (a drag fits it again), else the control points
void splinePoints(const OdDbSpline* s, OdGePoint3dArray& p)
{
  for (const OdGePoint3d& c : s->type() == OdDbSpline::kFitPoints ? s->fitPoints() : s->controlPoints())
    p.push_back(c);
}
OdResult splineMove(OdDbSpline* s, const std::set<int>& which, const OdGeVector3d& offset)
{
  if (s->type() == OdDbSpline::kFitPoints) {
    std::vector<OdGePoint3d> fit = s->fitPoints();
    for (int i : which)
      if (i < 0 || static_cast<std::size_t>(i) >= fit.size())
        return eInvalidIndex;
    for (int i : which)
      fit[static_cast<std::size_t>(i)] += offset;
    try {
      s->setFitPoints(fit);
    } catch (const OdError&) {
      return eInvalidInput;
    }
    return eOk;
  }
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  OdGePoint3dArray points;
  OdGeDoubleArray knots, weights;
  double tolerance = 0;
  s->getNurbsData(degree, rational, closed, periodic, points, knots, weights, tolerance);
  for (int i : which)
    if (i < 0 || static_cast<unsigned>(i) >= points.size())
      return eInvalidIndex;
  for (int i : which)
    points[static_cast<unsigned>(i)] += offset;
  std::vector<OdGePoint3d> p(points.begin(), points.end());
  std::vector<double> k(knots.begin(), knots.end()), w(weights.begin(), weights.end());
  try {
    s->setNurbsData(degree, rational, closed, periodic, p, k, w, tolerance);
  } catch (const OdError&) {
    return eInvalidInput;
  }
  return eOk;
}

// ---- text and attribute definition: insertion, and the alignment point where it has one ------
void textPoints(const OdDbText* t, OdGePoint3dArray& p)
{
  p.push_back(t->position());
  if (!t->isDefaultAlignment())
    p.push_back(t->alignmentPoint());
}
OdResult textMove(OdDbText* t, const std::set<int>& which, const OdGeVector3d& offset)
{
  const bool aligned = !t->isDefaultAlignment();
  // Fit and aligned text stretch between their two points; the others move as a whole.
  const bool twoPoints = aligned && (t->horizontalMode() == OdDb::kTextAlign || t->horizontalMode() == OdDb::kTextFit);
  if (!twoPoints || (which.count(0) && which.count(1)))
    return moveWhole(t, offset);
  if (which.count(0))
    t->setPosition(t->position() + offset);
  else
    t->setAlignmentPoint(t->alignmentPoint() + offset);
  return eOk;
}

// ---- mtext: insertion, and the width handle at the right of the first line ---------------------
// The stand-in's mtext runs along its plane's x axis.
OdGeVector3d mtextDirection(const OdDbMText*) { return OdGeVector3d::kXAxis; }
void mtextPoints(const OdDbMText* m, OdGePoint3dArray& p)
{
  p.push_back(m->location());
  if (m->width() > 0)
    p.push_back(m->location() + mtextDirection(m) * m->width());
}
OdResult mtextMove(OdDbMText* m, const std::set<int>& which, const OdGeVector3d& offset)
{
  if (which.count(0) || m->width() <= 0)
    return moveWhole(m, offset);
  const OdGePoint3d handle = m->location() + mtextDirection(m) * m->width() + offset;
  const double width = (handle - m->location()).dotProduct(mtextDirection(m));
  if (!(width > 1e-10) || !std::isfinite(width))
    return eInvalidInput;
  m->setWidth(width);
  return eOk;
}

// ---- point, hatch: one grip that moves the whole ----------------------------------------------
void pointPoints(const OdDbPoint* pt, OdGePoint3dArray& p) { p.push_back(pt->position()); }
template <class Entity> OdResult wholeMove(Entity* e, const std::set<int>&, const OdGeVector3d& offset)
{
  return moveWhole(e, offset);
}
// ---- hatch: the corners of its boundary; each drag moves the corners held -------------------
void hatchPoints(const OdDbHatch* h, OdGePoint3dArray& p)
{
  for (const OdGePoint3d& v : h->boundaryVertices())
    p.push_back(v);
}
OdResult hatchMove(OdDbHatch* h, const std::set<int>& which, const OdGeVector3d& offset)
{
  try {
    h->moveBoundaryVertices(std::vector<int>(which.begin(), which.end()), offset);
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

// ---- dimension: the definition points it has, then the text ------------------------------------
void dimensionPoints(const OdDbDimension* d, OdGePoint3dArray& p)
{
  OdDbLinearDimensionFrame frame;
  if (oddbLinearDimensionFrame(d, frame)) {
    p.push_back(frame.xLine1);
    p.push_back(frame.xLine2);
    p.push_back(frame.linePoint);
  } else if (const OdDb3PointAngularDimension* g = OdDb3PointAngularDimension::cast(d).get()) {
    p.push_back(g->centerPoint());
    p.push_back(g->xLine1Point());
    p.push_back(g->xLine2Point());
    p.push_back(g->arcPoint());
  } else {
    p.push_back(d->dimLinePoint());
  }
  p.push_back(d->textPosition());
}

// A rotated or aligned dimension: the extension lines' origins (0, 1), the dimension line (2)
// and the text (3). An aligned dimension's line keeps its distance from the points measured; a
// moved text stays where it is put and, unless the style lets it go alone, takes the line along.
template <class Linear>
OdResult linearMove(Linear* d, const std::set<int>& which, const OdGeVector3d& offset)
{
  OdDbLinearDimensionFrame before;
  if (!oddbLinearDimensionFrame(d, before))
    return eInvalidInput;
  for (int i : which)
    if (i < 0 || i > 3)
      return eInvalidIndex;
  const bool aligned = OdDbAlignedDimension::cast(d).get() != nullptr;
  const OdGePoint3d p1 = before.xLine1 + (which.count(0) ? offset : OdGeVector3d());
  const OdGePoint3d p2 = before.xLine2 + (which.count(1) ? offset : OdGeVector3d());
  OdGePoint3d line = before.linePoint;
  const OdGeVector3d across = before.side * offset.dotProduct(before.side);
  if (which.count(2))
    line += offset;
  else if (which.count(3) && d->dimtmove() == 0)
    line += across;
  if (aligned && !which.count(2) && (which.count(0) || which.count(1))) {
    const double distance = (before.linePoint - before.xLine1).dotProduct(before.side);
    OdGeVector3d along = p2 - p1;
    along -= before.normal * along.dotProduct(before.normal);
    if (along.length() > 1e-12) {
      const OdGeVector3d side = before.normal.crossProduct(along.normal()).normal();
      line = p2 + side * distance;
    }
  }
  const bool placedText = !d->isUsingDefaultTextPosition();
  const OdGePoint3d text = d->textPosition();
  d->setXLine1Point(p1);
  d->setXLine2Point(p2);
  d->setDimLinePoint(line);
  if (which.count(3))
    d->setTextPosition(text + offset);
  else if (placedText && which.count(2))
    d->setTextPosition(text + across);
  const OdResult rebuilt = d->recomputeDimBlock();
  return rebuilt == eNotApplicable ? eOk : rebuilt;
}

OdResult dimensionMove(OdDbDimension* d, const std::set<int>& which, const OdGeVector3d& offset)
{
  if (OdDbAlignedDimension* a = OdDbAlignedDimension::cast(d).get())
    return linearMove(a, which, offset);
  if (OdDbRotatedDimension* r = OdDbRotatedDimension::cast(d).get())
    return linearMove(r, which, offset);
  if (OdDb3PointAngularDimension* g = OdDb3PointAngularDimension::cast(d).get()) {
    if (which.count(0))
      g->setCenterPoint(g->centerPoint() + offset);
    if (which.count(1))
      g->setXLine1Point(g->xLine1Point() + offset);
    if (which.count(2))
      g->setXLine2Point(g->xLine2Point() + offset);
    if (which.count(3))
      g->setArcPoint(g->arcPoint() + offset);
    return eOk;
  }
  return moveWhole(d, offset);
}

// ---- raster image: its four corners; a corner scales the image about the opposite one ------
void imageCorners(const OdDbRasterImage* im, OdGePoint3dArray& p)
{
  const OdGeVector2d size = im->imageSize();
  const OdGeVector3d u = im->uVector() * size.x, v = im->vVector() * size.y;
  const OdGePoint3d o = im->position();
  p.push_back(o);
  p.push_back(o + u);
  p.push_back(o + u + v);
  p.push_back(o + v);
}
OdResult imageMove(OdDbRasterImage* im, const std::set<int>& which, const OdGeVector3d& offset)
{
  if (which.size() != 1)
    return moveWhole(im, offset);
  OdGePoint3dArray p;
  imageCorners(im, p);
  const int i = *which.begin();
  if (i < 0 || i > 3)
    return eInvalidIndex;
  const OdGePoint3d fixed = p[(i + 2) % 4];
  const OdGeVector3d diagonal = p[i] - fixed;
  const double length2 = diagonal.lengthSqrd();
  if (!(length2 > 1e-20))
    return eInvalidInput;
  // The dragged corner's run along the diagonal is the scale; the picture keeps its shape.
  const double scale = (p[i] + offset - fixed).dotProduct(diagonal) / length2;
  if (!(scale > 1e-6) || !std::isfinite(scale))
    return eInvalidInput;
  return im->transformBy(OdGeMatrix3d::scaling(scale, fixed));
}

// ---- viewport: its four corners; a corner resizes it about the opposite one ------------------
void viewportCorners(const OdDbViewport* vp, OdGePoint3dArray& p)
{
  const OdGePoint3d c = vp->centerPoint();
  const double w = vp->width() / 2, h = vp->height() / 2;
  p.push_back(c + OdGeVector3d(-w, -h, 0));
  p.push_back(c + OdGeVector3d(w, -h, 0));
  p.push_back(c + OdGeVector3d(w, h, 0));
  p.push_back(c + OdGeVector3d(-w, h, 0));
}
OdResult viewportMove(OdDbViewport* vp, const std::set<int>& which, const OdGeVector3d& offset)
{
  if (which.size() != 1) {
    vp->setCenterPoint(vp->centerPoint() + offset);
    return eOk;
  }
  OdGePoint3dArray p;
  viewportCorners(vp, p);
  const int i = *which.begin();
  if (i < 0 || i > 3)
    return eInvalidIndex;
  const OdGePoint3d fixed = p[(i + 2) % 4];
  const OdGePoint3d moved = p[i] + offset;
  const double w = std::fabs(moved.x - fixed.x), h = std::fabs(moved.y - fixed.y);
  if (!(w > 1e-10) || !(h > 1e-10))
    return eInvalidInput;
  vp->setCenterPoint(OdGePoint3d((moved.x + fixed.x) / 2, (moved.y + fixed.y) / 2, fixed.z));
  vp->setWidth(w);
  vp->setHeight(h);
  return eOk;
}

// ---- block reference: the insertion point, then each shown attribute's place ---------------
// An attribute's place is where its text is anchored: the insertion point of left-aligned text,
// the alignment point otherwise.
std::vector<OdDbObjectId> shownAttributes(const OdDbBlockReference* r)
{
  std::vector<OdDbObjectId> ids;
  for (OdDbObjectIteratorPtr it = r->attributeIterator(); !it.isNull() && !it->done(); it->step())
    if (OdDbAttributePtr a = OdDbAttribute::cast(it->objectId().openObject()))
      if (!a->isInvisible() && !a->isErased())
        ids.push_back(it->objectId());
  return ids;
}
OdGePoint3d attributePlace(const OdDbAttribute* a)
{
  return a->isDefaultAlignment() ? a->position() : a->alignmentPoint();
}
void referencePoints(const OdDbBlockReference* r, OdGePoint3dArray& p)
{
  p.push_back(r->position());
  for (const OdDbObjectId& id : shownAttributes(r))
    if (OdDbAttributePtr a = OdDbAttribute::cast(id.openObject()))
      p.push_back(attributePlace(a.get()));
}
OdResult referenceMove(OdDbBlockReference* r, const std::set<int>& which, const OdGeVector3d& offset)
{
  // The insertion point carries the attributes along.
  if (which.count(0))
    return moveWhole(r, offset);
  const std::vector<OdDbObjectId> ids = shownAttributes(r);
  for (int i : which)
    if (i < 1 || static_cast<size_t>(i) > ids.size())
      return eInvalidIndex;
  for (int i : which) {
    OdDbAttributePtr a = OdDbAttribute::cast(ids[static_cast<size_t>(i - 1)].openObject(OdDb::kForWrite));
    if (a.isNull())
      return eWasOpenForWrite;
    const OdResult result = moveWhole(a.get(), offset);
    if (result != eOk)
      return result;
  }
  r->assertWriteEnabled();
  return eOk;
}

template <class Entity>
OdDbGripPointsPE& gripsOf(typename GripsOf<Entity>::Points points, typename GripsOf<Entity>::Move move)
{
  static OdStaticRxObject<GripsOf<Entity>> grips(points, move);
  return grips;
}

struct Binding
{
  OdRxClass* (*cls)();
  OdDbGripPointsPE* pe;
};

std::vector<Binding>& bindings()
{
  static std::vector<Binding> list;
  return list;
}

template <class Entity>
void bind(typename GripsOf<Entity>::Points points, typename GripsOf<Entity>::Move move)
{
  bindings().push_back({&Entity::desc, &gripsOf<Entity>(points, move)});
}

struct EntityGripsRegistration
{
  static void rxInit()
  {
    if (bindings().empty()) {
      bind<OdDbCircle>(circlePoints, circleMove);
      bind<OdDbArc>(arcPoints, arcMove);
      bind<OdDbEllipse>(ellipsePoints, ellipseMove);
      bind<OdDbPolyline>(polylinePoints, polylineMove);
      bind<OdDbOldPolylineBase>(oldPolylinePoints, oldPolylineMove);
      bind<OdDbSpline>(splinePoints, splineMove);
      bind<OdDbText>(textPoints, textMove);
      bind<OdDbMText>(mtextPoints, mtextMove);
      bind<OdDbPoint>(pointPoints, wholeMove<OdDbPoint>);
      bind<OdDbHatch>(hatchPoints, hatchMove);
      bind<OdDbDimension>(dimensionPoints, dimensionMove);
      bind<OdDbRasterImage>(imageCorners, imageMove);
      bind<OdDbViewport>(viewportCorners, viewportMove);
      bind<OdDbBlockReference>(referencePoints, referenceMove);
    }
    // A class that carries grips of its own already keeps them.
    for (const Binding& b : bindings())
      if (OdRxClass* cls = b.cls())
        if (cls->getX(OdDbGripPointsPE::desc()).isNull())
          cls->addX(OdDbGripPointsPE::desc(), b.pe);
  }
  static void rxUninit()
  {
    for (const Binding& b : bindings())
      if (OdRxClass* cls = b.cls())
        if (cls->getX(OdDbGripPointsPE::desc()).get() == b.pe)
          cls->delX(OdDbGripPointsPE::desc());
  }
};
ODRX_REGISTER_BUILTIN_CLASS(EntityGripsRegistration, 6);
} // namespace
