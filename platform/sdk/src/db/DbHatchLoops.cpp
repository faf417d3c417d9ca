// A hatch's loops made from objects and edges, its seed points and associated objects, the
// settings of a user-defined pattern and the measure of a pattern's density.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbCurve.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeEllipArc2d.h"
#include "Ge/GeExtents2d.h"
#include "Ge/GeLineSeg2d.h"
#include "Ge/GeMatrix3d.h"
#include "Gi/GiFastExtCalc.h"
#include "OdError.h"

namespace
{
const char* const kPart = "AcDbHatch";
// Curves the loop does not know are followed by this many straight pieces.
const int kPieces = 64;
// Edge angles are stored in degrees, while the geometry classes give radians.
const double kDegree = 180.0 / M_PI;

std::string real(double v) { return oddbFormatReal(v); }

OdDbKeptGroup group(int code, const std::string& value) { return OdDbKeptGroup{code, value, {}}; }
OdDbKeptGroup intGroup(int code, OdInt64 value) { return group(code, std::to_string(value)); }

// A line edge: type 1 in group 72, the start in 10 and 20, the end in 11 and 21. boundaryCorners
// and numHatchLines read it by these codes.
void addLine(OdDbKeptGroups& g, const OdGePoint2d& a, const OdGePoint2d& b)
{
  g.push_back(intGroup(72, 1));
  g.push_back(group(10, real(a.x)));
  g.push_back(group(20, real(a.y)));
  g.push_back(group(11, real(b.x)));
  g.push_back(group(21, real(b.y)));
}

// Takes radians and writes degrees. Group 73 holds the direction, 1 for counterclockwise.
void addArc(OdDbKeptGroups& g, const OdGePoint2d& center, double radius, double start, double end, bool ccw)
{
  g.push_back(intGroup(72, 2));
  g.push_back(group(10, real(center.x)));
  g.push_back(group(20, real(center.y)));
  g.push_back(group(40, real(radius)));
  g.push_back(group(50, real(start * kDegree)));
  g.push_back(group(51, real(end * kDegree)));
  g.push_back(intGroup(73, ccw ? 1 : 0));
}

// The edges of one 2D curve, appended to g; the count of edges written.
int addCurve(OdDbKeptGroups& g, const OdGeCurve2d& curve)
{
  // The returned number goes into the loop's edge count (93), so each case must return exactly as
  // many edges as it wrote.
  switch (curve.type()) {
  case OdGe::kLineSeg2d: {
    OdGePoint2d a, b;
    curve.hasStartPoint(a);
    curve.hasEndPoint(b);
    addLine(g, a, b);
    return 1;
  }
  case OdGe::kCircArc2d: {
    const auto& arc = static_cast<const OdGeCircArc2d&>(curve);
    // Angles of an edge count from the X axis, clockwise arcs with their angles mirrored.
    const double ref = std::atan2(arc.refVec().y, arc.refVec().x);
    const bool ccw = !arc.isClockWise();
    // startAng and endAng count from the reference vector, hence the added ref. A clockwise
    // quarter from 90 degrees down to 0, with its reference vector at 90, is written as -90 to 0.
    double start = ccw ? ref + arc.startAng() : -(ref - arc.startAng());
    double end = ccw ? ref + arc.endAng() : -(ref - arc.endAng());
    // A full turn is written as 0 to 360 wherever its reference vector points; the small tolerance
    // allows for rounding.
    if (std::fabs(arc.endAng() - arc.startAng()) >= 2 * M_PI - 1e-12) {
      start = 0.0;
      end = 2 * M_PI;
    }
    addArc(g, arc.center(), arc.radius(), start, end, ccw);
    return 1;
  }
  case OdGe::kEllipArc2d: {
    const auto& arc = static_cast<const OdGeEllipArc2d&>(curve);
    // The edge stores the major axis as a vector from the center, with the major radius as its
    // length. The minor radius follows as a ratio to it.
    const OdGeVector2d major = arc.majorAxis().normal() * arc.majorRadius();
    g.push_back(intGroup(72, 3));
    g.push_back(group(10, real(arc.center().x)));
    g.push_back(group(20, real(arc.center().y)));
    g.push_back(group(11, real(major.x)));
    g.push_back(group(21, real(major.y)));
    // A zero major radius would divide by zero, so the ratio becomes 1.
    g.push_back(group(40, real(arc.majorRadius() > 0 ? arc.minorRadius() / arc.majorRadius() : 1.0)));
    g.push_back(group(50, real(arc.startAng() * kDegree)));
    g.push_back(group(51, real(arc.endAng() * kDegree)));
    g.push_back(intGroup(73, arc.isClockWise() ? 0 : 1));
    return 1;
  }
  default: {
    OdGeInterval range;
    curve.getInterval(range);
    // An endless curve cannot be cut into a fixed number of pieces.
    if (!range.isBounded())
      throw OdError(eInvalidInput);
    OdGePoint2d last = curve.evalPoint(range.lowerBound());
    // Each piece starts at the very point where the one before it ended, so the chain has no gaps.
    for (int i = 1; i <= kPieces; ++i) {
      const OdGePoint2d next =
        curve.evalPoint(range.lowerBound() + (range.upperBound() - range.lowerBound()) * i / kPieces);
      addLine(g, last, next);
      last = next;
    }
    return kPieces;
  }
  }
}

OdDbKeptGroups sourceGroups(const OdDbObjectIdArray& ids)
{
  OdDbKeptGroups g;
  g.push_back(intGroup(97, static_cast<OdInt64>(ids.size())));
  // A null id still gets its group, with handle 0, to keep the count in 97 true.
  for (const OdDbObjectId& id : ids)
    g.push_back(OdDbKeptGroup{330, id.isNull() ? "0" : id.getHandle().ascii().toUtf8(), id});
  return g;
}

// Drops the height above the plane, so a point off the plane lands straight below or above itself
// along the normal.
OdGePoint2d flat(const OdGeMatrix3d& toPlane, const OdGePoint3d& p)
{
  const OdGePoint3d q = toPlane * p;
  return OdGePoint2d(q.x, q.y);
}

// A curve of the drawing as edges in the hatch's plane; false for what is not a curve.
bool curveEdges(const OdDbCurve* curve, const OdGeMatrix3d& toPlane, const OdGeVector3d& normal,
                OdDbKeptGroups& g, int& count)
{
  if (const OdDbLine* line = OdDbLine::cast(curve).get()) {
    addLine(g, flat(toPlane, line->startPoint()), flat(toPlane, line->endPoint()));
    ++count;
    return true;
  }
  // Arcs and circles stay true arcs when their plane is parallel to the hatch's, facing either
  // way. Tilted ones would project to ellipses and go on to the straight pieces at the end.
  const bool inPlane = [&] {
    if (const OdDbArc* arc = OdDbArc::cast(curve).get())
      return arc->normal().isParallelTo(normal);
    if (const OdDbCircle* circle = OdDbCircle::cast(curve).get())
      return circle->normal().isParallelTo(normal);
    return false;
  }();
  if (inPlane) {
    // A circle or arc facing away from the hatch runs the other way round.
    const bool same = [&] {
      if (const OdDbArc* arc = OdDbArc::cast(curve).get())
        return arc->normal().dotProduct(normal) > 0;
      return OdDbCircle::cast(curve)->normal().dotProduct(normal) > 0;
    }();
    if (const OdDbArc* arc = OdDbArc::cast(curve).get()) {
      double start = arc->startAngle(), end = arc->endAngle();
      if (!same) {
        // Seen from the other side the X axis points the opposite way, so angle t becomes pi - t.
        // Start and end swap to keep the arc counterclockwise: 0 to 90 degrees turns into 90 to
        // 180.
        start = M_PI - arc->endAngle();
        end = M_PI - arc->startAngle();
      }
      addArc(g, flat(toPlane, arc->center()), arc->radius(), start, end, true);
    } else {
      const OdDbCircle* circle = OdDbCircle::cast(curve).get();
      addArc(g, flat(toPlane, circle->center()), circle->radius(), 0.0, 2 * M_PI, true);
    }
    ++count;
    return true;
  }
  if (const OdDbPolyline* pl = OdDbPolyline::cast(curve).get()) {
    const unsigned n = pl->numVerts();
    // A closed polyline has one segment more, from the last vertex back to the first; the modulo
    // below wraps the index for it.
    const unsigned segments = pl->isClosed() ? n : (n ? n - 1 : 0);
    // Polyline vertices are 2D in the polyline's own plane, so they are raised to its elevation
    // and then turned into world space before they are projected.
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(pl->normal()) *
                                 OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, pl->elevation()));
    for (unsigned i = 0; i < segments; ++i) {
      OdGePoint2d a, b;
      pl->getPointAt(i, a);
      pl->getPointAt((i + 1) % n, b);
      const OdGePoint2d pa = flat(toPlane, toWorld * OdGePoint3d(a.x, a.y, 0));
      const OdGePoint2d pb = flat(toPlane, toWorld * OdGePoint3d(b.x, b.y, 0));
      const double bulge = pl->getBulgeAt(i);
      if (std::fabs(bulge) < 1e-12 || !pl->normal().isParallelTo(normal)) {
        addLine(g, pa, pb);
      } else {
        // The bulge changes sign for a polyline facing away, since its arcs curve to the other
        // side when seen from the hatch. addCurve has counted the edge already, hence the
        // continue.
        count +=
          addCurve(g, OdGeCircArc2d(pa, pb, pl->normal().dotProduct(normal) > 0 ? bulge : -bulge, false));
        continue;
      }
      ++count;
    }
    // A polyline without segments is refused, as it would add nothing to the loop.
    return segments > 0;
  }
  double from = 0, to = 0;
  // The negated comparison refuses an empty or reversed range and also NaN.
  if (curve->getStartParam(from) != eOk || curve->getEndParam(to) != eOk || !(to > from))
    return false;
  OdGePoint3d last;
  if (curve->getPointAtParam(from, last) != eOk)
    return false;
  for (int i = 1; i <= kPieces; ++i) {
    OdGePoint3d next;
    // Edges written before a failure stay in g; the caller throws and discards the whole list.
    if (curve->getPointAtParam(from + (to - from) * i / kPieces, next) != eOk)
      return false;
    addLine(g, flat(toPlane, last), flat(toPlane, next));
    last = next;
    ++count;
  }
  return true;
}

// Saturating sum and product for the density measure.
OdUInt64 add(OdUInt64 a, OdUInt64 b)
{
  return a > std::numeric_limits<OdUInt64>::max() - b ? std::numeric_limits<OdUInt64>::max() : a + b;
}
OdUInt64 count(double v)
{
  // The limit lies just below 2 to the power 64, about 1.845e19, beyond which the cast would be
  // undefined.
  if (!std::isfinite(v) || v >= 1.8e19)
    return std::numeric_limits<OdUInt64>::max();
  return v <= 0 ? 0 : static_cast<OdUInt64>(v);
}
} // namespace

// Gives the loop's groups as a half-open range, from its 92 up to the next loop's or the style
// group, and {-1, -1} for a bad index. In a new hatch with two square polyline loops of 13 groups
// each, the ranges are {11, 24} and {24, 37}. Positions go stale as soon as groups are inserted or
// erased.
std::pair<int, int> OdDbHatch::loopRange(int index) const
{
  const std::vector<int> starts = findGroups(92, kPart);
  const int end = afterLoops();
  std::vector<int> inside;
  for (int s : starts)
    if (s < end)
      inside.push_back(s);
  if (index < 0 || index >= static_cast<int>(inside.size()))
    return {-1, -1};
  const int next =
    index + 1 < static_cast<int>(inside.size()) ? inside[static_cast<std::size_t>(index) + 1] : end;
  return {inside[static_cast<std::size_t>(index)], next};
}

void OdDbHatch::insertLoop(OdDbKeptGroups loop)
{
  OdDbKeptGroups g = keptGroups().list();
  const std::size_t at = std::min(static_cast<std::size_t>(afterLoops()), g.size());
  // Goes in ahead of the style group, behind the loops already there.
  g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), loop.begin(), loop.end());
  setKeptGroups(std::move(g));
  // Must follow setKeptGroups: set earlier, the new count would be overwritten by the copy g.
  setGroupInt(91, numLoops() + 1, kPart);
}

// Makes one loop from drawing objects. A single closed polyline or a single non-curve becomes a
// polyline loop, and everything else becomes an edge loop. The ids are not stored as sources;
// setAssocObjIdsAt does that.
void OdDbHatch::appendLoop(int loopType, const OdDbObjectIdArray& ids)
{
  if (ids.empty())
    throw OdError(eInvalidInput);
  const OdGeMatrix3d toPlane = OdGeMatrix3d::planeToWorld(normal()).invert();
  // A closed polyline alone is the polyline loop it already is.
  if (ids.size() == 1) {
    OdDbPolylinePtr pl = OdDbPolyline::cast(ids[0].openObject());
    // The polyline must face the same way as the hatch, because its bulges are copied unchanged.
    // One facing away is left to curveEdges, which turns their signs.
    if (!pl.isNull() && pl->isClosed() && pl->numVerts() >= 2 && pl->normal().isParallelTo(normal()) &&
        pl->normal().dotProduct(normal()) > 0) {
      const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(pl->normal()) *
                                   OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, pl->elevation()));
      std::vector<OdGePoint2d> points;
      std::vector<double> bulges;
      for (unsigned i = 0; i < pl->numVerts(); ++i) {
        OdGePoint2d p;
        pl->getPointAt(i, p);
        points.push_back(flat(toPlane, toWorld * OdGePoint3d(p.x, p.y, 0)));
        bulges.push_back(pl->getBulgeAt(i));
      }
      appendLoop(loopType | 2, points, pl->hasBulges() ? bulges : std::vector<double>());
      return;
    }
    // Anything else alone that is no curve (a text, say) is bounded by its box.
    OdDbEntityPtr entity = OdDbEntity::cast(ids[0].openObject());
    OdGeExtents3d box;
    if (!entity.isNull() && OdDbCurve::cast(entity).isNull() && OdGiFastExtCalc::entityExtents(entity, box)) {
      const OdGePoint2d lo = flat(toPlane, box.minPoint()), hi = flat(toPlane, box.maxPoint());
      appendLoop(loopType | 2, {lo, OdGePoint2d(hi.x, lo.y), hi, OdGePoint2d(lo.x, hi.y)});
      return;
    }
  }
  OdDbKeptGroups edges;
  int count = 0;
  for (const OdDbObjectId& id : ids) {
    OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
    // All edges are gathered before the hatch is touched, so one unsuitable object throws and
    // leaves the hatch as it was.
    if (curve.isNull() || !curveEdges(curve.get(), toPlane, normal(), edges, count))
      throw OdError(eInvalidInput);
  }
  OdDbKeptGroups loop;
  // Clears the polyline bit: with it set, readers would take the edge groups for a vertex list.
  loop.push_back(intGroup(92, loopType & ~2));
  loop.push_back(intGroup(93, count));
  loop.insert(loop.end(), edges.begin(), edges.end());
  loop.push_back(intGroup(97, 0));
  insertLoop(std::move(loop));
}

// Takes curves already given in the hatch's plane, so no projection is done. They are read here
// and not kept; a null entry throws before anything is stored.
void OdDbHatch::appendLoop(int loopType, const EdgeArray& curves)
{
  if (curves.empty())
    throw OdError(eInvalidInput);
  OdDbKeptGroups edges;
  int count = 0;
  for (const OdGeCurve2d* curve : curves) {
    if (!curve)
      throw OdError(eInvalidInput);
    count += addCurve(edges, *curve);
  }
  OdDbKeptGroups loop;
  loop.push_back(intGroup(92, loopType & ~2));
  loop.push_back(intGroup(93, count));
  loop.insert(loop.end(), edges.begin(), edges.end());
  loop.push_back(intGroup(97, 0));
  insertLoop(std::move(loop));
}

// Replaces the sources of one loop. The references alone change; neither the loop's shape nor the
// associative flag is touched.
void OdDbHatch::setAssocObjIdsAt(int loopIndex, const OdDbObjectIdArray& ids)
{
  const std::pair<int, int> range = loopRange(loopIndex);
  if (range.first < 0)
    throw OdError_InvalidIndex();
  OdDbKeptGroups g = keptGroups().list();
  // The loop's sources are its last groups: 97 and the references after it.
  int at = range.second;
  while (at > range.first && g[static_cast<std::size_t>(at) - 1].code == 330)
    --at;
  // For a loop ending in 97, 330, 330 the walk above steps back two places and this one more, so
  // all three are replaced. If no 97 stands there, nothing is erased and the new list is added at
  // the loop's end.
  if (at > range.first && g[static_cast<std::size_t>(at) - 1].code == 97)
    --at;
  else
    at = range.second;
  g.erase(g.begin() + at, g.begin() + range.second);
  const OdDbKeptGroups sources = sourceGroups(ids);
  g.insert(g.begin() + at, sources.begin(), sources.end());
  setKeptGroups(std::move(g));
}

void OdDbHatch::getAssocObjIdsAt(int loopIndex, OdDbObjectIdArray& ids) const
{
  ids.clear();
  const std::pair<int, int> range = loopRange(loopIndex);
  if (range.first < 0)
    throw OdError_InvalidIndex();
  const OdDbKeptGroupStore& g = keptGroups();
  int at = range.second;
  // Walks back over the references that close the loop; without any, the range is empty and so is
  // the result.
  while (at > range.first && g.code(static_cast<std::size_t>(at) - 1) == 330)
    --at;
  for (int k = at; k < range.second; ++k)
    ids.push_back(g.id(static_cast<std::size_t>(k)));
}

int OdDbHatch::numSeedPoints() const
{
  const int k = findGroup(98, kPart, afterLoops());
  return k < 0 ? 0
               : static_cast<int>(
                   std::strtol(keptGroups().c_str(static_cast<std::size_t>(k)), nullptr, 10));
}

OdGePoint2d OdDbHatch::getSeedPointAt(int index) const
{
  const int k = findGroup(98, kPart, afterLoops());
  // A missing seed group and an index outside the stated count end in the same exception.
  if (k < 0 || index < 0 || index >= numSeedPoints())
    throw OdError_InvalidIndex();
  const OdDbKeptGroupStore& g = keptGroups();
  // Seeds follow the count as pairs of groups: with 98 at position 40, the seed with index 2 has
  // its x at 45 and its y at 46.
  const std::size_t x = static_cast<std::size_t>(k) + 1 + 2 * static_cast<std::size_t>(index);
  // The stated count may be larger than the number of groups that follow.
  if (x >= g.size())
    throw OdError_InvalidIndex();
  return OdGePoint2d(std::strtod(g.c_str(x), nullptr),
                     x + 1 < g.size() ? std::strtod(g.c_str(x + 1), nullptr) : 0.0);
}

void OdDbHatch::appendSeedPoint(const OdGePoint2d& point)
{
  OdDbKeptGroups g = keptGroups().list();
  int k = -1;
  for (std::size_t i = static_cast<std::size_t>(afterLoops()); i < g.size(); ++i)
    if (g[i].code == 98) {
      k = static_cast<int>(i);
      break;
    }
  if (k < 0) {
    // With no seed group yet, an empty one is added at the end and then treated like any other.
    g.push_back(intGroup(98, 0));
    k = static_cast<int>(g.size()) - 1;
  }
  const int n = static_cast<int>(std::strtol(g[static_cast<std::size_t>(k)].value.c_str(), nullptr, 10));
  // The new pair goes behind the existing ones: with 98 at 13 and one seed, that is position 16.
  // The limit keeps the insertion inside the list when the count promises more than is there.
  const std::size_t at =
    std::min(g.size(), static_cast<std::size_t>(k) + 1 + 2 * static_cast<std::size_t>(n));
  g[static_cast<std::size_t>(k)].value = std::to_string(n + 1);
  g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), {group(10, real(point.x)), group(20, real(point.y))});
  setKeptGroups(std::move(g));
}

void OdDbHatch::setAssociative(bool associative) { setGroupInt(71, associative ? 1 : 0, kPart); }
void OdDbHatch::setHatchStyle(HatchStyle style) { setGroupInt(75, static_cast<int>(style), kPart); }

void OdDbHatch::setNormal(const OdGeVector3d& n)
{
  if (n.isZeroLength())
    throw OdError(eInvalidInput);
  // Stored with unit length. Loop coordinates are left alone, and as they are relative to the
  // plane, the boundary turns with the normal.
  const OdGeVector3d unit = n.normal();
  setGroupDouble(210, unit.x, kPart);
  setGroupDouble(220, unit.y, kPart);
  setGroupDouble(230, unit.z, kPart);
}

void OdDbHatch::setOriginPoint(const OdGePoint2d& origin)
{
  // The base points already contain the old origin, so they move by the difference: going from
  // (0,0) to (1,2) turns a base of (3,4) into (4,6). Offsets and dashes do not depend on the
  // origin and stay.
  const OdGeVector2d shift = origin - m_origin;
  // Kept for writePattern, which adds it to the base points of patterns set later.
  m_origin = origin;
  OdDbKeptGroups g = keptGroups().list();
  const int start = findGroup(78, kPart, afterLoops());
  for (std::size_t k = start < 0 ? g.size() : static_cast<std::size_t>(start) + 1; k < g.size(); ++k) {
    const int c = g[k].code;
    if (c == 43)
      g[k].value = real(std::strtod(g[k].value.c_str(), nullptr) + shift.x);
    else if (c == 44)
      g[k].value = real(std::strtod(g[k].value.c_str(), nullptr) + shift.y);
    else if (c != 53 && c != 45 && c != 46 && c != 79 && c != 49)
      break;
  }
  setKeptGroups(std::move(g));
}

OdGePoint2d OdDbHatch::originPoint() const { return m_origin; }

void OdDbHatch::setPatternSpace(double space)
{
  if (!(space > 0.0) || !std::isfinite(space))
    throw OdError(eInvalidInput);
  // Remembered for any type of pattern, but the lines are rebuilt just for a user-defined one; for
  // the others it waits until the type changes.
  m_space = space;
  if (patternType() == kUserDefined)
    writeUserLines();
}

double OdDbHatch::patternSpace() const { return m_space; }

void OdDbHatch::setPatternDouble(bool isDouble)
{
  // The group is updated before the lines are rebuilt, because patternDouble prefers it to
  // m_double.
  const int k = findGroup(77, kPart, afterLoops());
  if (k >= 0)
    setGroupValueAt(k, isDouble ? "1" : "0");
  m_double = isDouble;
  if (patternType() == kUserDefined)
    writeUserLines();
}

// The stored group decides when there is one; m_double covers hatches without it, such as solid
// fills.
bool OdDbHatch::patternDouble() const
{
  const int k = findGroup(77, kPart, afterLoops());
  return k >= 0 ? std::strtol(keptGroups().c_str(static_cast<std::size_t>(k)), nullptr, 10) != 0
                : m_double;
}

void OdDbHatch::writeUserLines()
{
  // The lines are given unturned; the pattern's angle turns them as it is written.
  const bool doubled = patternDouble();
  OdHatchPattern lines(1);
  // An offset straight across the line, so the spacing is the distance between neighbouring lines.
  lines[0].m_patternOffset = OdGeVector2d(0.0, m_space);
  if (doubled) {
    OdHatchPatternLine across;
    across.m_dLineAngle = M_PI / 2;
    across.m_patternOffset = OdGeVector2d(0.0, m_space);
    lines.push_back(across);
  }
  // writePattern multiplies by the stored scale, so that is set to 1 while it runs and put back
  // afterwards. With a spacing of 3 and a scale of 2 the lines stay 3 apart, and patternScale
  // still returns 2.
  const double scale = patternScale();
  // A user-defined pattern is drawn at its spacing, not scaled.
  setGroupDouble(41, 1.0, kPart);
  writePattern(kUserDefined, patternName(), lines);
  setGroupDouble(41, scale, kPart);
  const int k = findGroup(77, kPart, afterLoops());
  if (k >= 0)
    setGroupValueAt(k, doubled ? "1" : "0");
}

// Estimates how many strokes the pattern would draw over the box around the loops, before any
// clipping to the boundary. Solid fills and hatches without usable loop points give 0; the largest
// OdUInt64 stands for a pattern too dense to count.
OdUInt64 OdDbHatch::numHatchLines() const
{
  if (isSolidFill())
    return 0;
  // The box of the loops: vertices, line ends, and arcs and ellipses by their full circle.
  OdGeExtents2d box;
  const OdDbKeptGroupStore& g = keptGroups();
  const int first = findGroup(91, kPart);
  const int end = afterLoops();
  // The kind of geometry being read: 0 is a polyline loop, -1 an edge loop before its first edge,
  // and otherwise the edge type from group 72. In a polyline loop 72 is the bulge flag, so it is
  // ignored there.
  int edgeType = 0;
  OdGePoint2d center;
  for (int k = first < 0 ? end : first + 1; k + 1 < end; ++k) {
    const OdDbKeptGroupView c{g.code(static_cast<std::size_t>(k)), g.value(static_cast<std::size_t>(k)), {}};
    const double v = std::strtod(g.c_str(static_cast<std::size_t>(k)), nullptr);
    const double next = std::strtod(g.c_str(static_cast<std::size_t>(k) + 1), nullptr);
    if (c.code == 92)
      edgeType = (std::strtol(g.c_str(static_cast<std::size_t>(k)), nullptr, 10) & 2) ? 0 : -1;
    else if (c.code == 72 && edgeType != 0)
      edgeType = static_cast<int>(v);
    else if (c.code == 10 && g.code(static_cast<std::size_t>(k) + 1) == 20) {
      center = OdGePoint2d(v, next);
      if (edgeType == 0 || edgeType == 1)
        box.addPoint(center);
    } else if (c.code == 11 && g.code(static_cast<std::size_t>(k) + 1) == 21) {
      if (edgeType == 1)
        box.addPoint(OdGePoint2d(v, next));
      else if (edgeType == 3) {
        // The major axis vector's length is used in all directions: (3,4) gives a box reaching 5
        // each way from the center.
        const double r = std::hypot(v, next);
        box.addPoint(center + OdGeVector2d(r, r));
        box.addPoint(center - OdGeVector2d(r, r));
      }
    } else if (c.code == 40 && edgeType == 2) {
      box.addPoint(center + OdGeVector2d(v, v));
      box.addPoint(center - OdGeVector2d(v, v));
    }
  }
  if (!box.isValidExtents())
    return 0;
  const OdGePoint2d corners[4] = {box.minPoint(), box.maxPoint(),
                                  OdGePoint2d(box.minPoint().x, box.maxPoint().y),
                                  OdGePoint2d(box.maxPoint().x, box.minPoint().y)};
  OdUInt64 total = 0;
  const int n = numPatternDefinitions();
  for (int i = 0; i < n; ++i) {
    const OdHatchPatternLine line = patternDefinitionAt(i);
    const OdGeVector2d along(std::cos(line.m_dLineAngle), std::sin(line.m_dLineAngle));
    const OdGeVector2d across(-along.y, along.x);
    // Only the part of the offset across the line separates the rows; the part along it merely
    // shifts the dashes.
    const double spacing = std::fabs(line.m_patternOffset.dotProduct(across));
    // Rows that lie on each other would make the division below endless.
    if (!(spacing > 1e-12))
      return std::numeric_limits<OdUInt64>::max();
    double lo = 1e300, hi = -1e300, lo2 = 1e300, hi2 = -1e300;
    for (const OdGePoint2d& p : corners) {
      const OdGeVector2d v = p.asVector();
      lo = std::min(lo, v.dotProduct(across));
      hi = std::max(hi, v.dotProduct(across));
      lo2 = std::min(lo2, v.dotProduct(along));
      hi2 = std::max(hi2, v.dotProduct(along));
    }
    const OdUInt64 rows = count(std::floor((hi - lo) / spacing) + 1);
    OdUInt64 pieces = 1;
    if (!line.m_dashes.empty()) {
      double period = 0;
      int drawn = 0;
      for (double d : line.m_dashes) {
        period += std::fabs(d);
        // A dash of length zero is a dot and counts as drawn; a negative one is a gap.
        drawn += d >= 0 ? 1 : 0;
      }
      if (!(period > 1e-12))
        return std::numeric_limits<OdUInt64>::max();
      // Dashes of 0.125 and -0.125 have a period of 0.25 with one drawn piece, so a row of length
      // 10 holds 40 of them and 81 rows make 3240.
      pieces = count(std::ceil((hi2 - lo2) / period) * std::max(drawn, 1));
      pieces = std::max<OdUInt64>(pieces, 1);
    }
    // Multiplied as doubles because the integer product could wrap round to a small number; count
    // then caps it.
    const double product = static_cast<double>(rows) * static_cast<double>(pieces);
    total = add(total, count(product));
  }
  return total;
}

namespace
{
// Whether p lies inside the closed outline (crossings of a ray to the right, even-odd).
bool inside(const std::vector<OdGePoint2d>& outline, const OdGePoint2d& p)
{
  bool in = false;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const OdGePoint2d& a = outline[i];
    const OdGePoint2d& b = outline[j];
    // An edge counts when its ends lie on different sides of the ray's height. This also rules out
    // horizontal edges, so the division never has a zero below it, and a vertex exactly at that
    // height is not counted twice.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      in = !in;
  }
  return in;
}
} // namespace

// Adds and subtracts whole loops by how deeply they are nested, without intersecting them. Three
// nested squares with sides 10, 6 and 2 give 100 - 36 + 4 = 68 in the normal style, 64 in the
// outer style and 100 when inner loops are ignored.
double OdDbHatch::area() const
{
  const std::vector<LoopOutline> loops = loopOutlines();
  std::vector<OdGeExtents2d> boxes;
  for (const LoopOutline& loop : loops) {
    OdGeExtents2d box;
    for (const OdGePoint2d& p : loop.points)
      box.addPoint(p);
    boxes.push_back(box);
  }
  const HatchStyle style = hatchStyle();
  double total = 0.0;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    // The depth of a loop: how many larger loops hold it.
    const OdGePoint2d& probe = loops[i].points.front();
    const double size = std::fabs(loops[i].area);
    int depth = 0;
    // Loops of equal area do not hold each other, so a pair of identical loops is not nested. The
    // box test comes first to spare the walk round the outline.
    for (std::size_t j = 0; j < loops.size(); ++j)
      if (j != i && std::fabs(loops[j].area) > size && boxes[j].contains(probe) &&
          inside(loops[j].points, probe))
        ++depth;
    if ((style == kIgnore && depth > 0) || (style == kOuter && depth > 1))
      continue;
    // An even depth is filled and an odd one is a hole.
    total += depth % 2 == 0 ? size : -size;
  }
  return std::isfinite(total) ? std::max(total, 0.0) : 0.0;
}

// ---- Corners a drafter drags
std::vector<OdDbHatch::BoundaryCorner> OdDbHatch::boundaryCorners() const
{
  std::vector<BoundaryCorner> corners;
  const OdDbKeptGroupStore& g = keptGroups();
  for (int l = 0, n = numLoops(); l < n; ++l) {
    const std::pair<int, int> range = loopRange(l);
    // The stored loop count can be larger than the number of loops present.
    if (range.first < 0)
      break;
    const bool polyline = (static_cast<int>(realAt(range.first, 0.0)) & 2) != 0;
    const std::size_t first = corners.size();
    std::vector<int> ends;
    int edge = 0;
    for (int k = range.first + 1; k < range.second; ++k) {
      const int code = g.code(static_cast<std::size_t>(k));
      // A point is a pair of groups whose codes differ by ten, such as 10 and 20 or 11 and 21.
      const bool point = k + 1 < range.second && g.code(static_cast<std::size_t>(k) + 1) == code + 10;
      if (polyline) {
        if (code == 97)
          break; // the objects it follows, then the next loop
        if (code == 10 && point)
          corners.push_back({k, {}});
        continue;
      }
      if (code == 72)
        edge = static_cast<int>(realAt(k, 0.0));
      else if (edge == 1 && code == 10 && point)
        corners.push_back({k, {}});
      else if (edge == 1 && code == 11 && point)
        ends.push_back(k);
    }
    // A line edge's end lies on the corner where the next edge starts.
    for (int e : ends)
      for (std::size_t c = first; c < corners.size(); ++c)
        if (pointAt(e) == pointAt(corners[c].group)) {
          // The match is exact and stays within the same loop. An end with no line edge starting
          // at it, such as one that runs into an arc, is tied to no corner and does not move with
          // one.
          corners[c].ends.push_back(e);
          break;
        }
  }
  return corners;
}

// The order is that of boundaryCorners, so a position in this list is the index
// moveBoundaryVertices expects.
std::vector<OdGePoint3d> OdDbHatch::boundaryVertices() const
{
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal());
  std::vector<OdGePoint3d> out;
  for (const BoundaryCorner& c : boundaryCorners()) {
    const OdGePoint3d p = pointAt(c.group);
    out.push_back(toWorld * OdGePoint3d(p.x, p.y, elevation()));
  }
  return out;
}

void OdDbHatch::moveBoundaryVertices(const std::vector<int>& indices, const OdGeVector3d& offset)
{
  const std::vector<BoundaryCorner> corners = boundaryCorners();
  // All indices are checked before the first change, so a bad one leaves the boundary untouched.
  for (int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= corners.size())
      throw OdError_InvalidIndex();
  assertWriteEnabled();
  const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal());
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal());
  for (int i : indices) {
    const BoundaryCorner& c = corners[static_cast<std::size_t>(i)];
    const OdGePoint3d p = pointAt(c.group);
    // The offset is in world space, so the corner goes out to the world, moves, and comes back to
    // the plane. Just x and y are stored, which drops any movement along the normal.
    const OdGePoint3d moved = toPlane * (toWorld * OdGePoint3d(p.x, p.y, elevation()) + offset);
    // The ends of line edges that meet at the corner are written along with it, or the outline
    // would come apart there.
    std::vector<int> groups = c.ends;
    groups.push_back(c.group);
    for (int k : groups) {
      setGroupValueAt(k, oddbFormatReal(moved.x));
      setGroupValueAt(k + 1, oddbFormatReal(moved.y));
    }
  }
  // Once moved by hand, the boundary no longer follows its source objects, so the link is switched
  // off; an empty index list leaves it on.
  if (!indices.empty() && associative())
    setAssociative(false);
}
