#include "cvyengines.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbExtension.h"
#include "DbMInsertBlock.h"
#include "DbArc.h"
#include "DbAttributeDefinition.h"
#include "DbSpline.h"
#include "Ge/GeKnotVector.h"
#include "Gi/GiFastExtCalc.h"
#include "Ge/GeNurbCurve3d.h"
#include "EdExceptions.h"
#include "OdError.h"
#include "vybreakrequest.h"
#include "Ge/GeInterval.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GePoint3dArray.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbText.h"
#include "Ge/GeExtents2d.h"
#include "Ge/GeExtents3d.h"
#include "DbDatabase.h"
#include "DbPolyline.h"
#include "Ge/GeTol.h"
#include "cvydatabase.h"
#include "cvydocument.h"

namespace
{
std::vector<CVyEngineCall>& calls()
{
  static std::vector<CVyEngineCall> list;
  return list;
}
int g_result = 5100;

template <class Array>
auto asVector(const Array& array)
{
  return std::vector<typename Array::value_type>(array.begin(), array.end());
}

// A closed outline in the XY plane of the trace, as a polygon (arcs of bulges and circles are
// cut in short chords, enough to tell inside from outside).
struct Outline
{
  OdDbObjectId id;
  OdArray<OdGePoint2d> vertices;
  OdArray<double> bulges;
  std::vector<OdGePoint2d> polygon;
  double area = 0.0;
};

void addArc(std::vector<OdGePoint2d>& polygon, const OdGePoint2d& from, const OdGePoint2d& to, double bulge)
{
  polygon.push_back(from);
  if (std::fabs(bulge) < 1e-12)
    return;
  const double angle = 4.0 * std::atan(bulge);
  const OdGeVector2d chord = to - from;
  const double length = chord.length();
  if (length < 1e-12)
    return;
  const double radius = length / (2.0 * std::sin(std::fabs(angle) / 2.0));
  const OdGePoint2d middle = from + chord * 0.5;
  OdGeVector2d normal(-chord.y / length, chord.x / length);
  const double sagittaToCentre = radius * std::cos(angle / 2.0);
  const OdGePoint2d centre = middle + normal * (bulge > 0 ? sagittaToCentre : -sagittaToCentre);
  const double start = std::atan2(from.y - centre.y, from.x - centre.x);
  for (int i = 1; i < 16; ++i) {
    const double a = start + angle * i / 16.0;
    polygon.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
  }
}

double signedArea(const std::vector<OdGePoint2d>& polygon)
{
  double sum = 0.0;
  for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
    const OdGePoint2d& a = polygon[i];
    const OdGePoint2d& b = polygon[(i + 1) % n];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2.0;
}

bool inside(const std::vector<OdGePoint2d>& polygon, const OdGePoint2d& p)
{
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const OdGePoint2d& a = polygon[i];
    const OdGePoint2d& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      in = !in;
  }
  return in;
}

bool outlineOf(const OdDbEntity* entity, const OdGeMatrix3d& toPlane, Outline& outline)
{
  if (const OdDbCircle* circle = OdDbCircle::cast(entity).get()) {
    const OdGePoint3d c = toPlane * circle->center();
    // Measured through the transform: a block may show the circle scaled.
    const double r =
      (toPlane * (circle->center() + circle->normal().perpVector().normal() * circle->radius()))
        .distanceTo(c);
    if (r <= 0.0)
      return false;
    // Two half circles: a closed polyline of bulge 1.
    outline.vertices = {OdGePoint2d(c.x - r, c.y), OdGePoint2d(c.x + r, c.y)};
    outline.bulges = {1.0, 1.0};
  } else if (const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
    if (!polyline->isClosed() || polyline->numVerts() < 2)
      return false;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      OdGePoint3d p;
      polyline->getPointAt(i, p);
      p = toPlane * p;
      outline.vertices.push_back(OdGePoint2d(p.x, p.y));
      outline.bulges.push_back(polyline->getBulgeAt(i));
    }
  } else {
    return false;
  }
  const unsigned n = outline.vertices.size();
  for (unsigned i = 0; i < n; ++i)
    addArc(outline.polygon, outline.vertices[i], outline.vertices[(i + 1) % n], outline.bulges[i]);
  outline.area = std::fabs(signedArea(outline.polygon));
  outline.id = entity->objectId();
  return outline.polygon.size() >= 3 && outline.area > 0.0;
}

// An open curve in the plane of the trace: its vertices and the bulge of each span between them.
struct Piece
{
  OdDbObjectId id;
  OdArray<OdGePoint2d> vertices;
  OdArray<double> bulges; // one fewer than the vertices
};

OdGePoint2d flat(const OdGeMatrix3d& toPlane, const OdGePoint3d& p)
{
  const OdGePoint3d q = toPlane * p;
  return OdGePoint2d(q.x, q.y);
}

// The bulge of the arc from a through m to b: its sweep's quarter tangent, positive when it
// turns counter-clockwise in the plane.
double bulgeThrough(const OdGePoint2d& a, const OdGePoint2d& m, const OdGePoint2d& b, double sweep)
{
  const OdGeVector2d chord = b - a;
  const OdGeVector2d toMiddle = m - a;
  const double turn = chord.x * toMiddle.y - chord.y * toMiddle.x;
  const double size = std::tan(std::fabs(sweep) / 4.0);
  return turn < 0 ? size : -size;
}

// The point of the arc at the angle past its start.
OdGePoint3d arcPoint(const OdDbArc* arc, double past)
{
  OdGePoint3d p;
  arc->getPointAtParam(arc->startAngle() + past, p);
  return p;
}

bool pieceOf(const OdDbEntity* entity, const OdGeMatrix3d& toPlane, Piece& piece)
{
  piece.id = entity->objectId();
  if (const OdDbLine* line = OdDbLine::cast(entity).get()) {
    piece.vertices = {flat(toPlane, line->startPoint()), flat(toPlane, line->endPoint())};
    piece.bulges = {0.0};
  } else if (const OdDbArc* arc = OdDbArc::cast(entity).get()) {
    double sweep = arc->endAngle() - arc->startAngle();
    while (sweep <= 0.0)
      sweep += 2.0 * M_PI;
    OdGePoint3d a, b;
    arc->getStartPoint(a);
    arc->getEndPoint(b);
    const OdGePoint3d m = arcPoint(arc, sweep / 2.0);
    const OdGePoint2d a2 = flat(toPlane, a), m2 = flat(toPlane, m), b2 = flat(toPlane, b);
    // Two spans, so that a sweep near a full turn keeps a bulge of finite size.
    piece.vertices = {a2, m2, b2};
    piece.bulges = {bulgeThrough(a2, flat(toPlane, arcPoint(arc, sweep / 4.0)), m2, sweep / 2.0),
                    bulgeThrough(m2, flat(toPlane, arcPoint(arc, 3.0 * sweep / 4.0)), b2, sweep / 2.0)};
  } else if (const OdDbEllipse* ellipse = OdDbEllipse::cast(entity).get()) {
    // Chords fine enough for a boundary; the elliptical arc has no bulge form.
    const OdGeVector3d major = ellipse->majorAxis();
    const OdGeVector3d minor = ellipse->normal().normal().crossProduct(major) * ellipse->radiusRatio();
    double from = ellipse->startParam(), to = ellipse->endParam();
    while (to <= from)
      to += 2.0 * M_PI;
    const int spans = std::max(8, int(std::ceil((to - from) / (2.0 * M_PI) * 64)));
    for (int i = 0; i <= spans; ++i) {
      const double t = from + (to - from) * i / spans;
      piece.vertices.push_back(flat(toPlane, ellipse->center() + major * std::cos(t) + minor * std::sin(t)));
      if (i < spans)
        piece.bulges.push_back(0.0);
    }
  } else if (const OdDbPolyline* polyline = OdDbPolyline::cast(entity).get()) {
    if (polyline->isClosed() || polyline->numVerts() < 2)
      return false;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      OdGePoint3d p;
      polyline->getPointAt(i, p);
      piece.vertices.push_back(flat(toPlane, p));
      if (i + 1 < polyline->numVerts())
        piece.bulges.push_back(polyline->getBulgeAt(i));
    }
  } else {
    return false;
  }
  return piece.vertices.size() >= 2;
}

// Cells of a grid over the plane, by their column and row.
struct CellHash
{
  std::size_t operator()(const std::pair<long long, long long>& c) const
  {
    return std::hash<long long>()(c.first * 0x9E3779B97F4A7C15LL ^ c.second);
  }
};

// A span of a piece as a circle's arc: its centre, radius, start angle and signed sweep; none for
// a straight span.
struct ArcSpan
{
  bool isArc = false;
  OdGePoint2d centre;
  double radius = 0.0, start = 0.0, sweep = 0.0;
};

ArcSpan arcOf(const OdGePoint2d& from, const OdGePoint2d& to, double bulge)
{
  ArcSpan arc;
  const double length = from.distanceTo(to);
  if (std::fabs(bulge) < 1e-12 || length < 1e-12)
    return arc;
  arc.isArc = true;
  arc.sweep = 4.0 * std::atan(bulge);
  arc.radius = length / (2.0 * std::sin(std::fabs(arc.sweep) / 2.0));
  const OdGeVector2d chord = to - from;
  const OdGeVector2d normal(-chord.y / length, chord.x / length);
  const double toCentre = arc.radius * std::cos(arc.sweep / 2.0);
  arc.centre = from + chord * 0.5 + normal * (bulge > 0 ? toCentre : -toCentre);
  arc.start = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
  return arc;
}

// Where along the arc (0 at its start, 1 at its end) the point at that angle lies; outside [0, 1]
// when it is off the arc.
double alongArc(const ArcSpan& arc, const OdGePoint2d& p)
{
  double turn = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x) - arc.start;
  if (arc.sweep > 0)
    while (turn < 0.0)
      turn += 2.0 * M_PI;
  else
    while (turn > 0.0)
      turn -= 2.0 * M_PI;
  return turn / arc.sweep;
}

// Cuts the spans of the pieces where another span crosses them or another piece ends on them, so
// that lines meeting in a T, crossing at a corner or crossing a circle bound areas too.
struct TooManyCrossings
{};
constexpr std::size_t kMostCrossings = 2000000;

// What a long trace asks now and then: the search's stop (it throws to end the trace).
thread_local const std::function<void()>* t_tick = nullptr;
void tick()
{
  if (t_tick)
    (*t_tick)();
}

std::vector<Piece> cutAtCrossings(const std::vector<Piece>& pieces, double tolerance)
{
  struct Cut
  {
    unsigned span;
    double t;
    OdGePoint2d point;
    bool operator<(const Cut& other) const { return span != other.span ? span < other.span : t < other.t; }
  };
  std::vector<std::vector<Cut>> cuts(pieces.size());
  std::size_t made = 0;
  // A point at a vertex inside the piece cuts it there (a cut at the start of the next span);
  // one at the piece's own ends cuts nothing.
  auto cutInside = [&](std::size_t i, unsigned s, double t, const OdGePoint2d& p) {
    // Curves crossing each other past this many times bound no room a hatch is asked for: the
    // search ends there, its memory bounded.
    if (++made > kMostCrossings)
      throw TooManyCrossings();
    const OdGePoint2d& a = pieces[i].vertices[s];
    const OdGePoint2d& b = pieces[i].vertices[s + 1];
    if (p.distanceTo(a) <= tolerance) {
      if (s > 0)
        cuts[i].push_back({s, 0.0, a});
    } else if (p.distanceTo(b) <= tolerance) {
      if (s + 1 < pieces[i].bulges.size())
        cuts[i].push_back({s + 1, 0.0, b});
    } else if (t > 0.0 && t < 1.0) {
      cuts[i].push_back({s, t, p});
    }
  };
  // The straight spans and the pieces' ends in cells of a grid about the size of a span: each
  // span meets only what shares a cell with its box, not every other.
  struct Span
  {
    std::size_t piece;
    unsigned span;
    double left, right, low, high;
  };
  std::vector<Span> spans;
  double sizes = 0.0;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (unsigned s = 0; s < pieces[i].bulges.size(); ++s) {
      const OdGePoint2d& a = pieces[i].vertices[s];
      const OdGePoint2d& b = pieces[i].vertices[s + 1];
      if (a.distanceTo(b) > 0.0) {
        // An arc of a span reaches at most its sagitta off its chord (a bulge of one, a half
        // circle, at most).
        const double bulge = pieces[i].bulges[s];
        const double reach = std::fabs(bulge) * a.distanceTo(b) / 2.0 + tolerance;
        spans.push_back({i, s, std::min(a.x, b.x) - reach, std::max(a.x, b.x) + reach,
                         std::min(a.y, b.y) - reach, std::max(a.y, b.y) + reach});
        sizes += spans.back().right - spans.back().left + spans.back().high - spans.back().low;
      }
    }
  if (spans.empty())
    return pieces;
  const double cell = std::max(sizes / (2.0 * double(spans.size())), 1e-9);
  auto cellOf = [cell](double v) {
    // Far coordinates share the outermost cells rather than overflow.
    return (long long)std::floor(std::max(-1e15, std::min(1e15, v / cell)));
  };
  using Cells = std::unordered_map<std::pair<long long, long long>, std::vector<std::size_t>, CellHash>;
  Cells spanCells, endCells;
  spanCells.reserve(2 * spans.size());
  // A span reaching over more cells than this (one across the whole drawing) is met by a scan
  // of every span instead.
  const long long kMaxCells = 4096;
  std::vector<std::size_t> wide;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const long long x0 = cellOf(spans[k].left), x1 = cellOf(spans[k].right);
    const long long y0 = cellOf(spans[k].low), y1 = cellOf(spans[k].high);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCells) {
      wide.push_back(k);
      continue;
    }
    for (long long x = x0; x <= x1; ++x)
      for (long long y = y0; y <= y1; ++y)
        spanCells[{x, y}].push_back(k);
  }
  std::vector<std::pair<OdGePoint2d, std::size_t>> ends;
  for (std::size_t j = 0; j < pieces.size(); ++j) {
    ends.emplace_back(pieces[j].vertices.first(), j);
    ends.emplace_back(pieces[j].vertices.last(), j);
  }
  for (std::size_t e = 0; e < ends.size(); ++e)
    endCells[{cellOf(ends[e].first.x), cellOf(ends[e].first.y)}].push_back(e);
  auto overlap = [](const Span& x, const Span& y) {
    return x.left <= y.right && y.left <= x.right && x.low <= y.high && y.low <= x.high;
  };
  std::vector<ArcSpan> arcs(spans.size());
  for (std::size_t k = 0; k < spans.size(); ++k) {
    tick();
    const Piece& piece = pieces[spans[k].piece];
    const unsigned s = spans[k].span;
    arcs[k] = arcOf(piece.vertices[s], piece.vertices[s + 1], piece.bulges[s]);
  }
  // Where the span lies along itself at a point on or near it: 0 to 1 from start to end.
  auto along = [&](std::size_t k, const OdGePoint2d& p) {
    const Piece& piece = pieces[spans[k].piece];
    const OdGePoint2d& a = piece.vertices[spans[k].span];
    if (arcs[k].isArc)
      return alongArc(arcs[k], p);
    const OdGeVector2d ab = piece.vertices[spans[k].span + 1] - a;
    return (p - a).dotProduct(ab) / ab.lengthSqrd();
  };
  // The points a span with an arc shares with the other span: a line through a circle, or two
  // circles, meet in two points at most.
  auto crossArc = [&](std::size_t k, std::size_t m) {
    const ArcSpan& arc = arcs[k].isArc ? arcs[k] : arcs[m];
    const std::size_t other = arcs[k].isArc ? m : k;
    std::vector<OdGePoint2d> points;
    if (!arcs[other].isArc) {
      const Piece& piece = pieces[spans[other].piece];
      const OdGePoint2d& a = piece.vertices[spans[other].span];
      const OdGeVector2d ab = piece.vertices[spans[other].span + 1] - a;
      const OdGeVector2d ca = a - arc.centre;
      const double qa = ab.lengthSqrd(), qb = 2.0 * ca.dotProduct(ab), qc = ca.lengthSqrd() - arc.radius * arc.radius;
      const double disc = qb * qb - 4.0 * qa * qc;
      if (disc < 0.0 || qa <= 0.0)
        return;
      for (double sign : {-1.0, 1.0}) {
        points.push_back(a + ab * ((-qb + sign * std::sqrt(disc)) / (2.0 * qa)));
        if (disc == 0.0)
          break;
      }
    } else {
      const ArcSpan& two = &arc == &arcs[k] ? arcs[m] : arcs[k];
      const OdGeVector2d between = two.centre - arc.centre;
      const double d = between.length();
      if (d <= 0.0 || d > arc.radius + two.radius || d < std::fabs(arc.radius - two.radius))
        return;
      const double x = (d * d + arc.radius * arc.radius - two.radius * two.radius) / (2.0 * d);
      const double h = std::sqrt(std::max(0.0, arc.radius * arc.radius - x * x));
      const OdGeVector2d unit = between / d, across(-unit.y, unit.x);
      points.push_back(arc.centre + unit * x + across * h);
      if (h > 0.0)
        points.push_back(arc.centre + unit * x - across * h);
    }
    // On the span: between its ends, or at one of them.
    auto on = [&](std::size_t n, const OdGePoint2d& p, double t) {
      const Piece& piece = pieces[spans[n].piece];
      return (t >= 0.0 && t <= 1.0) || p.distanceTo(piece.vertices[spans[n].span]) <= tolerance ||
             p.distanceTo(piece.vertices[spans[n].span + 1]) <= tolerance;
    };
    for (const OdGePoint2d& p : points) {
      const double t = along(k, p), u = along(m, p);
      if (!on(k, p, t) || !on(m, p, u))
        continue;
      cutInside(spans[k].piece, spans[k].span, t, p);
      cutInside(spans[m].piece, spans[m].span, u, p);
    }
  };
  auto cross = [&](std::size_t k, std::size_t m) {
    if (arcs[k].isArc || arcs[m].isArc) {
      crossArc(k, m);
      return;
    }
    const std::size_t i = spans[k].piece, j = spans[m].piece;
    const unsigned s = spans[k].span, r = spans[m].span;
    const OdGePoint2d& a = pieces[i].vertices[s];
    const OdGeVector2d ab = pieces[i].vertices[s + 1] - a;
    const OdGePoint2d& c = pieces[j].vertices[r];
    const OdGeVector2d cd = pieces[j].vertices[r + 1] - c;
    const double det = ab.x * cd.y - ab.y * cd.x;
    if (std::fabs(det) < 1e-12 * std::sqrt(ab.lengthSqrd() * cd.lengthSqrd()))
      return;
    const OdGeVector2d ac = c - a;
    const double t = (ac.x * cd.y - ac.y * cd.x) / det;
    const double u = (ac.x * ab.y - ac.y * ab.x) / det;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0)
      return;
    const OdGePoint2d p = a + ab * t;
    cutInside(i, s, t, p);
    cutInside(j, r, u, p);
  };
  std::vector<bool> isWide(spans.size(), false);
  for (std::size_t k : wide)
    isWide[k] = true;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    tick();
    const std::size_t i = spans[k].piece;
    const unsigned s = spans[k].span;
    const OdGePoint2d& a = pieces[i].vertices[s];
    const OdGeVector2d ab = pieces[i].vertices[s + 1] - a;
    const double length2 = ab.lengthSqrd();
    auto onSpan = [&](std::size_t e) {
      const auto& end = ends[e];
      if (end.second == i || end.first.x < spans[k].left || end.first.x > spans[k].right ||
          end.first.y < spans[k].low || end.first.y > spans[k].high)
        return;
      if (arcs[k].isArc) {
        const double t = along(k, end.first);
        if (std::fabs(end.first.distanceTo(arcs[k].centre) - arcs[k].radius) <= tolerance)
          cutInside(i, s, t, end.first);
        return;
      }
      const double t = (end.first - a).dotProduct(ab) / length2;
      if ((a + ab * t).distanceTo(end.first) <= tolerance)
        cutInside(i, s, t, end.first);
    };
    const long long x0 = cellOf(spans[k].left), x1 = cellOf(spans[k].right);
    const long long y0 = cellOf(spans[k].low), y1 = cellOf(spans[k].high);
    if (isWide[k]) {
      // Ends of other pieces lying on it, and every other span once.
      for (std::size_t e = 0; e < ends.size(); ++e)
        onSpan(e);
      for (std::size_t m = 0; m < spans.size(); ++m)
        if (m != k && (!isWide[m] || m > k) && overlap(spans[k], spans[m]))
          cross(k, m);
      continue;
    }
    for (long long x = x0; x <= x1; ++x)
      for (long long y = y0; y <= y1; ++y) {
        auto endsHere = endCells.find({x, y});
        if (endsHere != endCells.end())
          for (std::size_t e : endsHere->second)
            onSpan(e);
        auto spansHere = spanCells.find({x, y});
        if (spansHere == spanCells.end())
          continue;
        for (std::size_t m : spansHere->second) {
          if (m <= k || !overlap(spans[k], spans[m]))
            continue;
          // Each pair once: in the first cell the two boxes share.
          if (std::max(x0, cellOf(spans[m].left)) != x || std::max(y0, cellOf(spans[m].low)) != y)
            continue;
          cross(k, m);
        }
      }
  }
  std::vector<Piece> result;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    tick();
    std::sort(cuts[i].begin(), cuts[i].end());
    const Piece& piece = pieces[i];
    Piece part;
    part.id = piece.id;
    part.vertices.push_back(piece.vertices[0]);
    std::size_t next = 0;
    for (unsigned s = 0; s < piece.bulges.size(); ++s) {
      // An arc cut at a share of its sweep leaves arcs of the shares: each bulge the quarter
      // tangent of its own sweep.
      const double sweep = 4.0 * std::atan(piece.bulges[s]);
      double from = 0.0;
      for (; next < cuts[i].size() && cuts[i][next].span == s; ++next) {
        if (part.vertices.last().distanceTo(cuts[i][next].point) <= tolerance) {
          // A cut at a vertex: the part so far ends there.
          if (part.vertices.size() > 1) {
            result.push_back(part);
            const OdGePoint2d at = part.vertices.last();
            part.vertices = {at};
            part.bulges.clear();
          }
          continue;
        }
        part.vertices.push_back(cuts[i][next].point);
        part.bulges.push_back(std::tan(sweep * (cuts[i][next].t - from) / 4.0));
        from = cuts[i][next].t;
        result.push_back(part);
        part.vertices = {cuts[i][next].point};
        part.bulges.clear();
      }
      part.vertices.push_back(piece.vertices[s + 1]);
      part.bulges.push_back(from > 0.0 ? std::tan(sweep * (1.0 - from) / 4.0) : piece.bulges[s]);
    }
    result.push_back(part);
  }
  return result;
}

// A closed loop the trace may report.
struct Loop
{
  OdArray<OdGePoint2d> vertices;
  OdArray<double> bulges;
  OdArray<OdDbObjectId> ids;
  std::vector<OdGePoint2d> polygon;
  double area = 0.0; // signed: positive counter-clockwise
  int component = -1; // the group of joined curves it is a face of; -1 for a closed curve alone
  bool textBox = false; // the box round a text: an island only, never a boundary
};

std::vector<OdGePoint2d> polygonOf(const OdArray<OdGePoint2d>& vertices, const OdArray<double>& bulges)
{
  std::vector<OdGePoint2d> polygon;
  const unsigned n = vertices.size();
  for (unsigned i = 0; i < n; ++i)
    addArc(polygon, vertices[i], vertices[(i + 1) % n], i < bulges.size() ? bulges[i] : 0.0);
  return polygon;
}

// Joins the curves end to end (ends nearer than the gap tolerance meet) and walks the faces of
// what they make, always turning the sharpest left: each bounded face once, counter-clockwise,
// and the outline of each group of joined curves once, clockwise. A closed curve is a piece
// from its first point round to it, so that curves meeting or crossing it split it into rooms.
std::vector<Loop> traceLoops(const std::vector<Piece>& open, const std::vector<Outline>& closed, double gap)
{
  std::vector<Loop> loops;
  std::vector<Piece> drawn = open;
  for (const Outline& outline : closed) {
    // Without spans of no length (a file's outline often repeats its first point last): each
    // span leaves its node in a direction.
    Piece round;
    round.id = outline.id;
    round.vertices = {outline.vertices.first()};
    const unsigned n = outline.vertices.size();
    for (unsigned i = 0; i < n; ++i) {
      const OdGePoint2d& next = outline.vertices[(i + 1) % n];
      if (next.distanceTo(round.vertices.last()) <= 0.0)
        continue;
      round.vertices.push_back(next);
      round.bulges.push_back(i < outline.bulges.size() ? outline.bulges[i] : 0.0);
    }
    if (round.vertices.size() >= 3)
      drawn.push_back(std::move(round));
  }
  const double tolerance = std::max(gap, OdGeContext::gTol.equalPoint());
  const std::vector<Piece> pieces = cutAtCrossings(drawn, tolerance);
  // Nodes: ends that meet. Two ends of one piece may be one node (a curve closing on itself).
  std::vector<OdGePoint2d> nodes;
  std::vector<int> parent;
  auto find = [&parent](int i) {
    while (parent[i] != i)
      i = parent[i] = parent[parent[i]];
    return i;
  };
  // Nodes by cells no smaller than the tolerance: a meeting end is in the cell or a neighbour.
  const double cell = std::max(tolerance, 1e-6);
  std::unordered_map<std::pair<long long, long long>, std::vector<int>, CellHash> cells;
  cells.reserve(2 * pieces.size());
  auto nodeAt = [&](const OdGePoint2d& p) {
    const long long cx = (long long)std::floor(p.x / cell), cy = (long long)std::floor(p.y / cell);
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy) {
        auto found = cells.find({cx + dx, cy + dy});
        if (found != cells.end())
          for (int i : found->second)
            if (nodes[i].distanceTo(p) <= tolerance)
              return i;
      }
    nodes.push_back(p);
    parent.push_back(int(parent.size()));
    cells[{cx, cy}].push_back(int(nodes.size() - 1));
    return int(nodes.size() - 1);
  };
  const std::size_t count = pieces.size();
  std::vector<int> from(count), to(count);
  for (std::size_t e = 0; e < count; ++e) {
    tick();
    from[e] = nodeAt(pieces[e].vertices.first());
    to[e] = nodeAt(pieces[e].vertices.last());
  }
  // Curves with a loose end bound nothing: drop them until every end meets another.
  std::vector<bool> alive(count, true);
  std::vector<int> degree(nodes.size(), 0);
  for (std::size_t e = 0; e < count; ++e)
    ++degree[from[e]], ++degree[to[e]];
  const std::vector<int> ownNodes = parent;
  // A curve the walk of one face goes along and back (a line bridging a room's wall to an
  // island) bounds nothing either: once found, it is left out and the faces walked again, so
  // that the room and the island are loops of their own.
  for (int pass = 0; pass < 2; ++pass) {
    parent = ownNodes;
    for (bool dropped = true; dropped;) {
      dropped = false;
      for (std::size_t e = 0; e < count; ++e)
        if (alive[e] && (degree[from[e]] < 2 || degree[to[e]] < 2)) {
          alive[e] = false;
          --degree[from[e]], --degree[to[e]];
          dropped = true;
        }
    }
    for (std::size_t e = 0; e < count; ++e)
      if (alive[e])
        parent[find(from[e])] = find(to[e]);
    // Half edges: 2e runs along piece e, 2e + 1 against it. Each leaves its node in the direction
    // of its first short chord.
    auto spanOf = [&](int half) {
      const Piece& piece = pieces[half / 2];
      Piece span;
      span.id = piece.id;
      if (half % 2 == 0) {
        span.vertices = piece.vertices;
        span.bulges = piece.bulges;
      } else {
        for (int i = int(piece.vertices.size()) - 1; i >= 0; --i)
          span.vertices.push_back(piece.vertices[i]);
        for (int i = int(piece.bulges.size()) - 1; i >= 0; --i)
          span.bulges.push_back(-piece.bulges[i]);
      }
      return span;
    };
    auto leaving = [&](int half) {
      const Piece span = spanOf(half);
      std::vector<OdGePoint2d> polygon;
      addArc(polygon, span.vertices[0], span.vertices[1], span.bulges[0]);
      const OdGePoint2d next = polygon.size() > 1 ? polygon[1] : span.vertices[1];
      return std::atan2(next.y - span.vertices[0].y, next.x - span.vertices[0].x);
    };
    auto startOf = [&](int half) { return half % 2 == 0 ? from[half / 2] : to[half / 2]; };
    auto endOf = [&](int half) { return half % 2 == 0 ? to[half / 2] : from[half / 2]; };
    std::vector<std::vector<std::pair<double, int>>> out(nodes.size());
    for (std::size_t e = 0; e < count; ++e)
      if (tick(), alive[e])
        for (int half : {int(2 * e), int(2 * e + 1)})
          out[startOf(half)].emplace_back(leaving(half), half);
    for (auto& leaves : out)
      std::sort(leaves.begin(), leaves.end());
    std::vector<bool> walked(2 * count, false);
    std::vector<int> faceOf(2 * count, -1);
    std::vector<std::size_t> bridges;
    loops.clear();
    for (std::size_t first = 0; first < 2 * count; ++first) {
      tick();
      if (!alive[first / 2] || walked[first])
        continue;
      Loop loop;
      int half = int(first);
      for (std::size_t steps = 0; steps <= 2 * count && !walked[half]; ++steps) {
        walked[half] = true;
        faceOf[half] = int(first);
        if (faceOf[half ^ 1] == int(first))
          bridges.push_back(std::size_t(half / 2));
        const Piece span = spanOf(half);
        for (unsigned i = 0; i + 1 < span.vertices.size(); ++i) {
          loop.vertices.push_back(span.vertices[i]);
          loop.bulges.push_back(span.bulges[i]);
        }
        if (!loop.ids.contains(span.id))
          loop.ids.push_back(span.id);
        const int twin = half ^ 1;
        const auto& leaves = out[endOf(half)];
        std::size_t at = 0;
        while (at < leaves.size() && leaves[at].second != twin)
          ++at;
        half = leaves[(at + leaves.size() - 1) % leaves.size()].second;
      }
      if (half != int(first) || loop.vertices.size() < 2)
        continue;
      loop.polygon = polygonOf(loop.vertices, loop.bulges);
      loop.area = signedArea(loop.polygon);
      loop.component = find(from[first / 2]);
      if (loop.polygon.size() >= 3 && std::fabs(loop.area) > 0.0)
        loops.push_back(std::move(loop));
    }
    if (bridges.empty() || pass == 1)
      break;
    for (std::size_t e : bridges)
      if (alive[e]) {
        alive[e] = false;
        --degree[from[e]], --degree[to[e]];
      }
  }
  return loops;
}

// The smallest bounded loop around the seed, then (when asked) every loop inside it that does
// not hold the seed, each group of joined curves by its outline.
bool fillBoundary(const std::vector<Loop>& loops, const OdGePoint2d& seed, bool detectIslands, CVyBoundaryData& data)
{
  const Loop* outer = nullptr;
  for (const Loop& loop : loops)
    if (!loop.textBox && (loop.component < 0 || loop.area > 0.0) && inside(loop.polygon, seed) &&
        (!outer || std::fabs(loop.area) < std::fabs(outer->area)))
      outer = &loop;
  if (!outer)
    return false;
  auto add = [&data](const Loop& loop) {
    data.vertices.push_back(loop.vertices);
    data.bulges.push_back(loop.bulges);
    data.sourceIds.push_back(loop.ids);
    data.auxiliaryIds.emplace_back();
    data.isPolyline.push_back(true);
    data.edges.emplace_back();
    data.isTextBox.push_back(loop.textBox);
  };
  add(*outer);
  if (!detectIslands)
    return true;
  for (const Loop& loop : loops) {
    if (&loop == outer || std::fabs(loop.area) >= std::fabs(outer->area) || inside(loop.polygon, seed))
      continue;
    if (loop.component >= 0 && (loop.area > 0.0 || loop.component == outer->component))
      continue;
    if (inside(outer->polygon, loop.polygon.front()))
      add(loop);
  }
  return true;
}

// What the trace takes from the drawing: closed outlines, open pieces and the boxes of text.
struct Gathered
{
  std::vector<Outline> closed;
  std::vector<Piece> pieces;
  std::vector<Loop> textBoxes;
  // Entities of blocks still to be looked at: blocks nested in blocks may repeat a few into
  // billions. The boundary set's own entities are all looked at.
  long long left = 50000;
  // The point the boundary is looked for round, in the plane (a grid of copies is walked there).
  bool hasSeed = false;
  OdGePoint2d seed;
};

// Where a reference draws its block: once, or each copy of a grid (MINSERT). Of a grid only the
// copies about the seed are taken: those within two cells of the one the point falls in.
std::vector<OdGeMatrix3d> placementsOf(const OdDbBlockReference* reference, const OdDbBlockTableRecord* block,
                                       const OdGeMatrix3d& toPlane, const Gathered& into)
{
  const OdDbMInsertBlock* grid = OdDbMInsertBlock::cast(reference).get();
  if (!grid || (grid->rows() <= 1 && grid->columns() <= 1))
    return {reference->blockTransform()};
  const int rows = grid->rows(), columns = grid->columns();
  int r0 = 0, r1 = rows - 1, c0 = 0, c1 = columns - 1;
  if (into.hasSeed) {
    // The seed in the grid's own axes, from the middle of the first copy.
    const OdGeExtents3d box = oddbExtentsThroughExtension(block);
    const OdGePoint3d middle =
      grid->blockTransform() * (box.isValidExtents()
                                  ? box.minPoint() + (box.maxPoint() - box.minPoint()) / 2.0
                                  : OdGePoint3d::kOrigin);
    OdGeMatrix3d fromPlane = toPlane;
    if (!fromPlane.isSingular())
      fromPlane.invert();
    const OdGePoint3d firstInPlane = toPlane * middle;
    const OdGePoint3d seedWorld = fromPlane * OdGePoint3d(into.seed.x, into.seed.y, firstInPlane.z);
    const OdGeVector3d inGrid = OdGeMatrix3d::rotation(-grid->rotation(), OdGeVector3d::kZAxis) *
                                OdGeMatrix3d::worldToPlane(grid->normal()) * (seedWorld - middle);
    auto near = [](double along, double spacing, int count, int& lo, int& hi) {
      if (spacing == 0.0 || !std::isfinite(along / spacing)) {
        lo = hi = 0;
        return;
      }
      const double at = std::round(along / spacing);
      lo = static_cast<int>(std::clamp(at - 2.0, 0.0, count - 1.0));
      hi = static_cast<int>(std::clamp(at + 2.0, 0.0, count - 1.0));
    };
    near(inGrid.y, grid->rowSpacing(), rows, r0, r1);
    near(inGrid.x, grid->columnSpacing(), columns, c0, c1);
  }
  std::vector<OdGeMatrix3d> out;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1 && static_cast<long long>(out.size()) < std::max(into.left, 1LL); ++c)
      out.push_back(grid->cellTransform(r, c));
  return out;
}

// A curve as chords that stray from it by no more than a thousandth of its size, as a display
// draws it.
void sampleCurve(const OdGeNurbCurve3d& curve, OdGePoint3dArray& points)
{
  OdGeExtents3d box;
  for (int i = 0; i < curve.numControlPoints(); ++i)
    box.addPoint(curve.controlPointAt(i));
  const double size = box.minPoint().distanceTo(box.maxPoint());
  OdGeInterval interval;
  curve.getInterval(interval);
  OdGeDoubleArray params;
  if (size > 0.0)
    curve.getSamplePoints(interval.lowerBound(), interval.upperBound(), size * 1e-3, points, params);
}

// A spline traced as the display draws it: by its control data, else the cubic through its fit
// points, else (a file damaged both) the polygon of its points.
bool splinePiece(const OdDbSpline* spline, const OdGeMatrix3d& toPlane, Piece& piece)
{
  const std::vector<OdGePoint3d> control = spline->controlPoints();
  const std::vector<double> knots = spline->knots();
  std::vector<double> weights = spline->weights();
  const int degree = spline->degree();
  OdGePoint3dArray points;
  if (control.size() >= 2 && degree >= 1 && knots.size() == control.size() + degree + 1) {
    OdGePoint3dArray controlArray;
    for (const OdGePoint3d& p : control)
      controlArray.append(p);
    OdGeDoubleArray knotArray, weightArray;
    for (double k : knots)
      knotArray.append(k);
    if (weights.size() == control.size())
      for (double w : weights)
        weightArray.append(w);
    try {
      sampleCurve(OdGeNurbCurve3d(degree, OdGeKnotVector(knotArray), controlArray, weightArray), points);
    } catch (const OdError&) {
      points.clear();
    }
  }
  if (points.size() < 2) {
    points.clear();
    OdGeNurbCurve3d fitted;
    try {
      if (spline->getFitCurve(fitted))
        sampleCurve(fitted, points);
    } catch (const OdError&) {
      points.clear();
    }
  }
  if (points.size() < 2) {
    points.clear();
    std::vector<OdGePoint3d> fit = spline->fitPoints();
    if (fit.size() < 2)
      fit = control;
    for (const OdGePoint3d& p : fit)
      points.append(p);
  }
  // A bound on the chords: a damaged curve must not make millions.
  if (points.size() < 2 || points.size() > 100000)
    return false;
  for (const OdGePoint3d& p : points) {
    const OdGePoint2d q = flat(toPlane, p);
    if (!piece.vertices.isEmpty() && piece.vertices.last().distanceTo(q) <= 0.0)
      continue;
    piece.vertices.push_back(q);
  }
  piece.bulges.resize(piece.vertices.size() > 0 ? piece.vertices.size() - 1 : 0, 0.0);
  return piece.vertices.size() >= 2;
}

void addTextBox(const OdDbEntity* entity, const OdDbObjectId& source, const OdGeMatrix3d& toPlane,
                Gathered& into)
{
  OdGeExtents3d box;
  if (!OdGiFastExtCalc::entityExtents(entity, box))
    return;
  // The box in the plane: round its corners, counter-clockwise.
  OdGeExtents2d flatBox;
  for (int corner = 0; corner < 8; ++corner)
    flatBox.addPoint(flat(toPlane, OdGePoint3d(corner & 1 ? box.maxPoint().x : box.minPoint().x,
                                               corner & 2 ? box.maxPoint().y : box.minPoint().y,
                                               corner & 4 ? box.maxPoint().z : box.minPoint().z)));
  const OdGePoint2d lo = flatBox.minPoint(), hi = flatBox.maxPoint();
  Loop loop;
  loop.vertices = {lo, OdGePoint2d(hi.x, lo.y), hi, OdGePoint2d(lo.x, hi.y)};
  loop.bulges = {0.0, 0.0, 0.0, 0.0};
  loop.ids = {source};
  loop.polygon.assign(loop.vertices.begin(), loop.vertices.end());
  loop.area = signedArea(loop.polygon);
  loop.textBox = true;
  if (loop.area > 0.0)
    into.textBoxes.push_back(std::move(loop));
}

// One entity of the boundary set, seen through toPlane. A block reference gives what its block
// holds, moved as the reference shows it, each piece known by the reference; its attributes are
// text boxes.
void gather(const OdDbEntity* entity, const OdDbObjectId& source, const OdGeMatrix3d& toPlane, int depth,
            Gathered& into)
{
  if (depth > 0 && --into.left < 0)
    return;
  if (const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
    // Nested deeper than any real drawing: a block that holds itself is drawn no further either.
    if (depth >= 16)
      return;
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it.isNull() && !it->done(); it->step()) {
      OdDbEntityPtr attribute = OdDbEntity::cast(it->objectId().openObject());
      if (!attribute.isNull() && attribute->visibility() != OdDb::kInvisible)
        addTextBox(attribute.get(), depth == 0 ? it->objectId() : source, toPlane, into);
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    if (block.isNull())
      return;
    for (const OdGeMatrix3d& placement : placementsOf(reference, block.get(), toPlane, into)) {
      const OdGeMatrix3d inner = toPlane * placement;
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr part = OdDbEntity::cast(it->objectId().openObject());
        // Attribute definitions show only in the block's own drawing.
        if (part.isNull() || part->isKindOf(OdDbAttributeDefinition::desc()))
          continue;
        gather(part.get(), source, inner, depth + 1, into);
      }
    }
    return;
  }
  // Curves of a block drawn scaled unevenly are taken as the reference shows them.
  OdDbEntityPtr moved;
  if (depth > 0 && !toPlane.isUniScaledOrtho() && !entity->isKindOf(OdDbLine::desc()) &&
      !entity->isKindOf(OdDbPolyline::desc()) && entity->isKindOf(OdDbCurve::desc())) {
    if (entity->getTransformedCopy(toPlane, moved) != eOk || moved.isNull())
      return;
    gather(moved.get(), source, OdGeMatrix3d::kIdentity, depth, into);
    return;
  }
  Outline outline;
  if (outlineOf(entity, toPlane, outline)) {
    outline.id = source;
    into.closed.push_back(std::move(outline));
    return;
  }
  Piece piece;
  if (pieceOf(entity, toPlane, piece)) {
    piece.id = source;
    into.pieces.push_back(std::move(piece));
    return;
  }
  if (entity->isKindOf(OdDbSpline::desc())) {
    Piece sampled;
    if (splinePiece(static_cast<const OdDbSpline*>(entity), toPlane, sampled)) {
      sampled.id = source;
      into.pieces.push_back(std::move(sampled));
    }
    return;
  }
  if (entity->isKindOf(OdDbText::desc()) || entity->isKindOf(OdDbMText::desc())) {
    if (depth == 0) {
      addTextBox(entity, source, toPlane, into);
      return;
    }
    OdDbEntityPtr copy;
    if (entity->getTransformedCopy(toPlane, copy) == eOk && !copy.isNull())
      addTextBox(copy.get(), source, OdGeMatrix3d::kIdentity, into);
  }
}
} // namespace

const std::vector<CVyEngineCall>& CVyEngineRecorder::Calls() { return calls(); }
void CVyEngineRecorder::Clear()
{
  calls().clear();
  g_result = 5100;
}
void CVyEngineRecorder::SetResult(int result) { g_result = result; }
int CVyEngineRecorder::Record(CVyEngineCall call)
{
  calls().push_back(std::move(call));
  return g_result;
}

CVyRecordedEngine::CVyRecordedEngine(const OdArray<OdDbObjectId>& ids, const OdArray<OdGePoint3d>& picks)
  : m_ids(asVector(ids)), m_picks(asVector(picks))
{
}
CVyRecordedEngine::CVyRecordedEngine(const OdDbObjectId& id) : m_ids{id} {}
int CVyRecordedEngine::record(const wchar_t* engine, const wchar_t* operation) const
{
  return CVyEngineRecorder::Record({engine, operation, m_ids, m_picks});
}

CVyViewportCreator::CVyViewportCreator(bool interactive) : m_interactive(interactive) {}
OdDbObjectId CVyViewportCreator::CreateViewportByEntity(OdDbDatabase*, const OdDbObjectId& entity)
{
  CVyEngineRecorder::Record({L"Viewport", L"CreateViewportByEntity", {entity}, {}});
  return OdDbObjectId();
}
OdDbObjectId CVyViewportCreator::CreateRectangularViewport(CVyDocument*, int, bool, const OdGePoint3d& first,
                                                           const OdGePoint3d& second)
{
  CVyEngineRecorder::Record({L"Viewport", L"CreateRectangularViewport", {}, {first, second}});
  return OdDbObjectId();
}

void CVyBoundaryData::clear()
{
  vertices.clear();
  bulges.clear();
  sourceIds.clear();
  auxiliaryIds.clear();
  isPolyline.clear();
  edges.clear();
  isTextBox.clear();
  auxiliaryFlag = false;
}

bool CVyBoundaryData::operator==(const CVyBoundaryData& other) const
{
  if (vertices.size() != other.vertices.size() || sourceIds != other.sourceIds || bulges.size() != other.bulges.size())
    return false;
  const double tolerance = OdGeContext::gTol.equalPoint();
  for (auto a = vertices.begin(), b = other.vertices.begin(); a != vertices.end(); ++a, ++b) {
    if (a->size() != b->size())
      return false;
    for (unsigned i = 0; i < a->size(); ++i)
      if ((*a)[i].distanceTo((*b)[i]) > tolerance)
        return false;
  }
  for (auto a = bulges.begin(), b = other.bulges.begin(); a != bulges.end(); ++a, ++b) {
    if (a->size() != b->size())
      return false;
    for (unsigned i = 0; i < a->size(); ++i)
      if (std::fabs((*a)[i] - (*b)[i]) > tolerance)
        return false;
  }
  return true;
}

bool CVyHatchEngine::CalculateBoundaryData(CVyDocument* document, const OdGePoint3d& point,
                                           const OdArray<OdDbObjectId>& boundarySet, const OdGeMatrix3d& planeMatrix,
                                           bool detectIslands, double gapTolerance, CVyBoundaryData& data,
                                           const std::function<bool()>& abort, int, bool)
{
  data.clear();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db)
    return false;
  std::vector<OdDbObjectId> candidates(boundarySet.begin(), boundarySet.end());
  if (candidates.empty()) {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->GetActiveBlockId().openObject());
    for (OdDbObjectIteratorPtr it = space.isNull() ? OdDbObjectIteratorPtr() : space->newIterator();
         !it.isNull() && !it->done(); it->step())
      candidates.push_back(it->objectId());
  }
  return TraceBoundary(candidates, point, planeMatrix, detectIslands, gapTolerance, data, abort);
}

bool CVyHatchEngine::TraceBoundary(const std::vector<OdDbObjectId>& candidates, const OdGePoint3d& point,
                                   const OdGeMatrix3d& planeMatrix, bool detectIslands, double gapTolerance,
                                   CVyBoundaryData& data, const std::function<bool()>& abort)
{
  data.clear();
  OdGeMatrix3d toPlane = planeMatrix;
  if (!toPlane.isSingular())
    toPlane.invert();
  const OdGePoint3d seed3 = toPlane * point;
  const OdGePoint2d seed(seed3.x, seed3.y);
  // Escape in the window or a signal that ends a batch run stops the search, no boundary made.
  std::size_t steps = 0;
  const std::function<void()> stop = [&] {
    if (++steps % 256 != 0)
      return;
    if (VyBreakRequest::Take())
      throw OdEdCancel();
  };
  struct Ticking
  {
    explicit Ticking(const std::function<void()>& f) { t_tick = &f; }
    ~Ticking() { t_tick = nullptr; }
  } ticking(stop);
  // The candidates' boxes in the plane. The search takes the curves whose boxes reach into a
  // square about the point, and widens it until the loop found round the point lies inside it:
  // a curve outside the square can neither cut into that loop nor lie within it. So a room of a
  // large drawing is traced from the curves about it, not from the whole drawing.
  struct Boxed
  {
    OdGeExtents2d box; // invalid: no box of its own (taken at once)
    OdDbObjectId id;
    bool taken = false;
  };
  std::vector<Boxed> boxes;
  boxes.reserve(candidates.size());
  OdGeExtents2d all;
  for (const OdDbObjectId& id : candidates) {
    if (abort && abort())
      return false;
    stop();
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull())
      continue;
    Boxed boxed;
    boxed.id = id;
    OdGeExtents3d extents;
    if (entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
      extents.transformBy(toPlane);
      boxed.box.set(OdGePoint2d(extents.minPoint().x, extents.minPoint().y),
                    OdGePoint2d(extents.maxPoint().x, extents.maxPoint().y));
      all.addPoint(boxed.box.minPoint());
      all.addPoint(boxed.box.maxPoint());
    }
    boxes.push_back(boxed);
  }
  if (!all.isValidExtents())
    all.set(seed, seed);
  all.addPoint(seed);
  const double reach = std::max({all.maxPoint().x - seed.x, seed.x - all.minPoint().x,
                                 all.maxPoint().y - seed.y, seed.y - all.minPoint().y});
  Gathered gathered;
  gathered.hasSeed = true;
  gathered.seed = seed;
  // Past this many curves about the point the search ends without a boundary: time and memory
  // stay bounded whatever the drawing holds.
  constexpr std::size_t kMostCurves = 200000;
  bool found = false;
  for (double half = std::max(reach / 1024.0, 1e-6);; half *= 2.0) {
    const OdGeExtents2d square(OdGePoint2d(seed.x - half, seed.y - half),
                               OdGePoint2d(seed.x + half, seed.y + half));
    const bool whole = half >= reach;
    std::size_t added = 0;
    for (Boxed& boxed : boxes) {
      if (boxed.taken)
        continue;
      const OdGeExtents2d& b = boxed.box;
      if (!whole && b.isValidExtents() &&
          (b.maxPoint().x < square.minPoint().x || b.minPoint().x > square.maxPoint().x ||
           b.maxPoint().y < square.minPoint().y || b.minPoint().y > square.maxPoint().y))
        continue;
      if (abort && abort())
        return false;
      stop();
      boxed.taken = true;
      OdDbEntityPtr entity = OdDbEntity::cast(boxed.id.openObject());
      if (!entity.isNull())
        gather(entity.get(), boxed.id, toPlane, 0, gathered);
      ++added;
      if (gathered.pieces.size() + gathered.closed.size() > kMostCurves)
        return false;
    }
    if (added > 0 || whole) {
      if (VyBreakRequest::Take())
        throw OdEdCancel();
      std::vector<Loop> loops;
      try {
        loops = traceLoops(gathered.pieces, gathered.closed, gapTolerance);
      } catch (const TooManyCrossings&) {
        data.clear();
        return false;
      }
      loops.insert(loops.end(), gathered.textBoxes.begin(), gathered.textBoxes.end());
      data.clear();
      found = fillBoundary(loops, seed, detectIslands, data);
      if (found && !whole) {
        OdGeExtents2d outer;
        for (const OdGePoint2d& p : polygonOf(data.vertices.front(), data.bulges.front()))
          outer.addPoint(p);
        if (outer.isValidExtents() && outer.minPoint().x > square.minPoint().x &&
            outer.minPoint().y > square.minPoint().y && outer.maxPoint().x < square.maxPoint().x &&
            outer.maxPoint().y < square.maxPoint().y)
          return true;
      }
    }
    if (whole)
      break;
  }
  if (!found)
    data.clear();
  return found;
}

void CVyHatchEngine::createEdgesArraysForBlkRef(const OdDbEntity* entity, OdArray<OdArray<OdGePoint2d>>& outlines)
{
  const OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get();
  if (!reference)
    return;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
  if (block.isNull())
    return;
  const OdGeMatrix3d xform = reference->blockTransform();
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr part = OdDbEntity::cast(it->objectId().openObject());
    Outline outline;
    if (part.isNull() || !outlineOf(part.get(), OdGeMatrix3d::kIdentity, outline))
      continue;
    OdArray<OdGePoint2d> points;
    for (const OdGePoint2d& p : outline.polygon) {
      const OdGePoint3d world = xform * OdGePoint3d(p.x, p.y, 0.0);
      points.push_back(OdGePoint2d(world.x, world.y));
    }
    outlines.push_back(points);
  }
}
