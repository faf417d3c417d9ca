// How the entity classes kept group by group draw themselves: ellipses, splines, hatches,
// paragraph text, old-form polylines, solids, faces and dimensions.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbDimension.h"
#include "../db/DbDimensionPicture.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbHatch.h"
#include "DbLeader.h"
#include "DbMPolygon.h"
#include "DbMText.h"
#include "DbMline.h"
#include "DbShape.h"
#include "DbPolylines.h"
#include "DbRawDxfObject.h"
#include "DbSolid.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "DbSpline.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeNurbCurve2d.h"
#include "Ge/GeNurbCurve3d.h"
#include "Gi/GiContext.h"
#include "Gi/GiShapeFile.h"
#include "Gi/GiTextStyle.h"
#include "Gi/GiVertexData.h"
#include "Gi/GiWorldDraw.h"
#include "OdaDefs.h"

namespace
{
bool finite(const OdGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A count or flag as a whole number: a damaged file may give any real, which no int holds.
int whole(double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -2147483647.0, 2147483647.0)) : 0; }

// The vector made a unit long; one of no length or not finite gives the fallback.
OdGeVector3d unit(const OdGeVector3d& v, const OdGeVector3d& fallback)
{
  const double length = v.length();
  return std::isfinite(length) && length > 1e-12 ? v / length : fallback;
}

// What a multiline style gives its lines: per element its colour index (256 by layer, 0 by block)
// and linetype (null: the line's own), the fill and its colour, and the caps at the start (0) and
// the end (1). Its groups: flags (70: 1 fill, 16/256 square caps, 64/1024 round caps), fill
// colour (62 before the element count 71), then per element offset (49), colour (62) and
// linetype name (6).
struct MlineLook
{
  struct Element
  {
    int color = 256;
    OdDbObjectId linetype;
  };
  std::vector<Element> elements;
  bool fill = false;
  int fillColor = 256;
  bool squareCap[2] = {false, false};
  bool roundCap[2] = {false, false};
};

MlineLook mlineLook(const OdDbObjectId& styleId, OdDbDatabase* db)
{
  MlineLook look;
  OdDbObjectPtr style = styleId.openObject();
  if (style.isNull())
    return look;
  // The style is kept group by group, or raw as the file gave it.
  std::vector<std::pair<int, std::string>> kept;
  if (const OdDbKeptGroupStore* groups = oddbKeptGroupsOf(style.get()))
    for (const OdDbKeptGroupView g : *groups)
      kept.emplace_back(g.code, std::string(g.value));
  else if (OdDbRawDxfObjectPtr raw = OdDbRawDxfObject::cast(style))
    kept = raw->groups();
  else
    return look;
  OdDbSymbolTablePtr linetypes =
    db ? OdDbSymbolTable::cast(db->getLinetypeTableId().openObject()) : OdDbSymbolTablePtr();
  bool counted = false;
  for (const auto& [code, value] : kept) {
    const long v = std::strtol(value.c_str(), nullptr, 10);
    switch (code) {
    case 70:
      if (!counted) {
        look.fill = (v & 1) != 0;
        look.squareCap[0] = (v & 16) != 0;
        look.roundCap[0] = (v & 64) != 0;
        look.squareCap[1] = (v & 256) != 0;
        look.roundCap[1] = (v & 1024) != 0;
      }
      break;
    case 71: counted = true; break;
    case 49:
      if (counted)
        look.elements.emplace_back();
      break;
    case 62:
      if (!counted)
        look.fillColor = static_cast<int>(v);
      else if (!look.elements.empty())
        look.elements.back().color = static_cast<int>(v);
      break;
    case 6:
      if (counted && !look.elements.empty() && !linetypes.isNull()) {
        const OdString name = OdString(value);
        if (name.iCompare(L"BYLAYER") != 0 && name.iCompare(L"BYBLOCK") != 0)
          look.elements.back().linetype = linetypes->getAt(name);
      }
      break;
    default: break;
    }
  }
  return look;
}

// Draws an area filled, whatever fill the traits had.
void filledPolygon(OdGiWorldDraw* draw, const std::vector<OdGePoint3d>& points)
{
  if (points.size() < 3)
    return;
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  const OdGiFillType fill = traits.fillType();
  traits.setFillType(kOdGiFillAlways);
  draw->geometry().polygon(static_cast<OdInt32>(points.size()), points.data());
  traits.setFillType(fill);
}

// A gradient over one loop: a shell of the loop's points, each coloured by where it lies along
// the gradient's run, so that the face blends from the first colour to the second. Every name
// blends along the run; the inverted ones ("INV...") from the second colour to the first.
bool drawGradient(const OdDbHatch& hatch, OdGiWorldDraw* draw, const std::vector<OdGePoint2d>& loop,
                  const OdGeMatrix3d& plane)
{
  const int colorCount = hatch.numGradientColors();
  if (colorCount < 1)
    return false;
  std::vector<OdGePoint2d> ring;
  for (const OdGePoint2d& p : loop)
    if (std::isfinite(p.x) && std::isfinite(p.y) && (ring.empty() || !(ring.back() == p)))
      ring.push_back(p);
  if (ring.size() > 1 && ring.front() == ring.back())
    ring.pop_back();
  if (ring.size() < 3)
    return false;
  const OdCmEntityColor first = hatch.gradientColorAt(0);
  double from[3] = {double(first.red()), double(first.green()), double(first.blue())};
  double to[3];
  if (colorCount >= 2) {
    const OdCmEntityColor second = hatch.gradientColorAt(1);
    to[0] = second.red();
    to[1] = second.green();
    to[2] = second.blue();
  } else {
    // One colour runs to its shade: black at tint 0, white at tint 1.
    const double tint = std::clamp(hatch.shadeTintValue(), 0.0, 1.0);
    for (int c = 0; c < 3; ++c)
      to[c] = tint < 0.5 ? from[c] * 2.0 * tint : from[c] + (255.0 - from[c]) * (2.0 * tint - 1.0);
  }
  if (hatch.gradientName().left(3).makeUpper() == OdString(L"INV"))
    for (int c = 0; c < 3; ++c)
      std::swap(from[c], to[c]);
  const double angle = std::isfinite(hatch.gradientAngle()) ? hatch.gradientAngle() : 0.0;
  const OdGeVector2d run(std::cos(angle), std::sin(angle));
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (const OdGePoint2d& p : ring) {
    const double t = p.asVector().dotProduct(run);
    lo = std::min(lo, t);
    hi = std::max(hi, t);
  }
  std::vector<OdGePoint3d> points;
  std::vector<OdCmEntityColor> colors;
  std::vector<OdInt32> faces{static_cast<OdInt32>(ring.size())};
  for (const OdGePoint2d& p : ring) {
    const double t = hi > lo ? (p.asVector().dotProduct(run) - lo) / (hi - lo) : 0.0;
    auto mix = [t](double a, double b) {
      return static_cast<OdUInt8>(std::lround(std::clamp(a + (b - a) * t, 0.0, 255.0)));
    };
    faces.push_back(static_cast<OdInt32>(points.size()));
    points.push_back(plane * OdGePoint3d(p.x, p.y, 0.0));
    colors.emplace_back(mix(from[0], to[0]), mix(from[1], to[1]), mix(from[2], to[2]));
  }
  OdGiVertexData data;
  data.setTrueColors(colors.data());
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  const OdGiFillType fill = traits.fillType();
  const OdUInt32 flags = traits.drawFlags();
  traits.setFillType(kOdGiFillAlways);
  traits.setDrawFlags(flags | OdGiSubEntityTraits::kDrawGradientFill);
  draw->geometry().shell(static_cast<OdInt32>(points.size()), points.data(),
                         static_cast<OdInt32>(faces.size()), faces.data(), nullptr, nullptr, &data);
  traits.setDrawFlags(flags);
  traits.setFillType(fill);
  return true;
}

// The strokes of a hatch pattern's lines over the loops (even-odd: inner loops leave holes), in
// the loops' plane. False, with nothing drawn, when the lines are so dense that they would not
// be seen apart or would take too long: the caller draws the boundary instead.
bool drawPatternLines(OdGiWorldDraw* draw, const std::vector<std::vector<OdGePoint2d>>& loops,
                      const std::vector<OdHatchPatternLine>& lines, const OdGeMatrix3d& plane)
{
  constexpr size_t kMostStrokes = 200000;
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  for (const auto& loop : loops)
    for (const OdGePoint2d& p : loop) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
      minX = std::min(minX, p.x), minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
  if (!(minX <= maxX && minY <= maxY))
    return false;
  struct Stroke
  {
    OdGePoint2d a, b;
  };
  std::vector<Stroke> strokes;
  for (const OdHatchPatternLine& line : lines) {
    const OdGeVector2d d(std::cos(line.m_dLineAngle), std::sin(line.m_dLineAngle));
    const OdGeVector2d n(-d.y, d.x);
    const double spacing = line.m_patternOffset.x * n.x + line.m_patternOffset.y * n.y;
    const double shift = line.m_patternOffset.x * d.x + line.m_patternOffset.y * d.y;
    if (!std::isfinite(spacing) || std::fabs(spacing) < 1e-9 || !std::isfinite(shift))
      return false;
    // The family's lines that cross the loops' box.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const OdGePoint2d& c : {OdGePoint2d(minX, minY), OdGePoint2d(maxX, minY), OdGePoint2d(minX, maxY),
                                 OdGePoint2d(maxX, maxY)}) {
      const double t = ((c.x - line.m_basePoint.x) * n.x + (c.y - line.m_basePoint.y) * n.y) / spacing;
      lo = std::min(lo, t), hi = std::max(hi, t);
    }
    if (hi - lo > static_cast<double>(kMostStrokes))
      return false;
    double period = 0.0;
    for (double dash : line.m_dashes)
      period += std::fabs(dash);
    for (long k = static_cast<long>(std::ceil(lo)); k <= static_cast<long>(std::floor(hi)); ++k) {
      const OdGePoint2d origin = line.m_basePoint + line.m_patternOffset * static_cast<double>(k);
      // Where the line crosses the loops' edges, along d from the origin.
      std::vector<double> cuts;
      for (const auto& loop : loops)
        for (size_t i = 0; i < loop.size(); ++i) {
          const OdGePoint2d& a = loop[i];
          const OdGePoint2d& b = loop[(i + 1) % loop.size()];
          const double sa = (a.x - origin.x) * n.x + (a.y - origin.y) * n.y;
          const double sb = (b.x - origin.x) * n.x + (b.y - origin.y) * n.y;
          if ((sa > 0.0) == (sb > 0.0))
            continue;
          const double f = sa / (sa - sb);
          const OdGePoint2d q(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
          cuts.push_back((q.x - origin.x) * d.x + (q.y - origin.y) * d.y);
        }
      std::sort(cuts.begin(), cuts.end());
      for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
        const double from = cuts[i], to = cuts[i + 1];
        auto at = [&](double t) { return OdGePoint2d(origin.x + d.x * t, origin.y + d.y * t); };
        if (line.m_dashes.empty() || period <= 1e-12) {
          strokes.push_back({at(from), at(to)});
        } else {
          if ((to - from) / period > static_cast<double>(kMostStrokes))
            return false;
          // The dashes run from the line's origin, moved along by the family's shift.
          double t = std::floor((from - shift * k) / period) * period + shift * k;
          while (t < to) {
            for (double dash : line.m_dashes) {
              const double end = t + std::fabs(dash);
              const double a = std::max(t, from), b = std::min(end, to);
              if (dash >= 0.0 && b >= a)
                strokes.push_back({at(a), at(dash == 0.0 ? a : b)});
              t = end;
              if (t >= to)
                break;
            }
          }
        }
        if (strokes.size() > kMostStrokes)
          return false;
      }
    }
  }
  for (const Stroke& stroke : strokes) {
    const OdGePoint3d points[2] = {plane * OdGePoint3d(stroke.a.x, stroke.a.y, 0.0),
                                   plane * OdGePoint3d(stroke.b.x, stroke.b.y, 0.0)};
    draw->geometry().polyline(2, points);
  }
  return true;
}

// The points of an arc in a plane from a to b that turns by the bulge (four times its arctangent).
void appendBulge(std::vector<OdGePoint2d>& out, const OdGePoint2d& a, const OdGePoint2d& b, double bulge)
{
  if (!std::isfinite(bulge) || std::fabs(bulge) < 1e-12 || a == b) {
    out.push_back(b);
    return;
  }
  const double angle = 4.0 * std::atan(bulge);
  const OdGeVector2d chord = b - a;
  const double half = chord.length() / 2.0;
  const double r = half / std::sin(std::fabs(angle) / 2.0);
  const OdGeVector2d left(-chord.y / (2 * half), chord.x / (2 * half));
  const double toCenter = r * std::cos(std::fabs(angle) / 2.0) * (std::fabs(angle) > OdaPI ? -1.0 : 1.0);
  const OdGePoint2d c = a + chord / 2.0 + left * (bulge > 0 ? toCenter : -toCenter);
  const double start = std::atan2(a.y - c.y, a.x - c.x);
  const int steps = std::clamp(static_cast<int>(std::fabs(angle) * 16.0), 4, 128);
  for (int i = 1; i < steps; ++i) {
    const double t = start + angle * i / steps;
    out.push_back(c + OdGeVector2d(std::cos(t), std::sin(t)) * r);
  }
  out.push_back(b);
}

// The plane of an entity's own coordinates, lifted by its elevation.
OdGeMatrix3d ecsPlane(OdGeVector3d normal, double elevation)
{
  if (normal.isZeroLength())
    normal = OdGeVector3d::kZAxis;
  normal.normalize();
  return OdGeMatrix3d::translation(normal * (std::isfinite(elevation) ? elevation : 0.0)) *
         OdGeMatrix3d::planeToWorld(normal);
}

// Draws each entity of a block in place, as a reference at the origin would.
void drawBlockContents(OdGiWorldDraw* draw, const OdDbBlockTableRecordPtr& block)
{
  if (block.isNull())
    return;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    if (draw->regenAbort())
      break;
    OdDbEntityPtr entity = it->entity();
    if (!entity.isNull())
      draw->geometry().draw(entity.get());
  }
}

// Paragraph text without its formatting codes, cut into its lines: one buffer and where each line
// lies in it, so that a text of many lines costs its length once.
struct MTextLines
{
  std::wstring text;
  std::vector<std::pair<size_t, size_t>> spans{{0, 0}}; // start, length

  size_t size() const { return spans.size(); }
  void add(wchar_t c)
  {
    text += c;
    ++spans.back().second;
  }
  void add(const std::wstring& part)
  {
    text += part;
    spans.back().second += part.size();
  }
  void newLine() { spans.emplace_back(text.size(), 0); }
};

MTextLines mtextLines(std::wstring_view raw)
{
  MTextLines lines;
  lines.text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    const wchar_t c = raw[i];
    if (c == L'{' || c == L'}')
      continue;
    if (c == L'\n') {
      lines.newLine();
      continue;
    }
    if (c != L'\\' || i + 1 >= raw.size()) {
      lines.add(c);
      continue;
    }
    const wchar_t code = raw[++i];
    switch (code) {
    case L'P':
    case L'X':
      lines.newLine();
      break;
    case L'~':
      lines.add(L' ');
      break;
    case L'\\':
    case L'{':
    case L'}':
      lines.add(code);
      break;
    case L'L':
    case L'l':
    case L'O':
    case L'o':
    case L'K':
    case L'k':
      break;
    case L'S': {
      // A stack: its two parts shown side by side.
      const size_t end = raw.find(L';', i);
      std::wstring part(raw.substr(i + 1, end == std::wstring::npos ? std::wstring::npos : end - i - 1));
      std::replace(part.begin(), part.end(), L'^', L'/');
      std::replace(part.begin(), part.end(), L'#', L'/');
      lines.add(part);
      i = end == std::wstring::npos ? raw.size() : end;
      break;
    }
    default: {
      // Codes with a value up to a semicolon: font, height, colour, tracking, ...
      const size_t end = raw.find(L';', i);
      i = end == std::wstring::npos ? raw.size() : end;
      break;
    }
    }
  }
  return lines;
}
} // namespace

bool OdDbEllipse::subWorldDraw(OdGiWorldDraw* draw) const
{
  const OdGeVector3d major = majorAxis();
  const double ratio = radiusRatio();
  const OdGePoint3d c = center();
  double from = startParam(), to = endParam();
  if (major.isZeroLength() || !(ratio > 0.0) || !std::isfinite(ratio) || !finite(c) || !std::isfinite(from) ||
      !std::isfinite(to))
    return true;
  // The end runs after the start, by at most a whole turn (a loop of turns would never end on
  // parameters a file made huge).
  double sweep = std::fmod(to - from, Oda2PI);
  if (!std::isfinite(sweep))
    return true;
  if (sweep <= 1e-12)
    sweep += Oda2PI;
  to = from + sweep;
  const OdGeVector3d minor = normal().crossProduct(major);
  if (minor.isZeroLength())
    return true;
  const double a = major.length();
  try {
    const OdGeEllipArc3d arc(c, major, minor, a, a * std::min(ratio, 1.0), from, to);
    draw->geometry().ellipArc(arc);
  } catch (const OdError&) {
    // Axes a damaged file left with no ellipse to make: nothing to draw.
  }
  return true;
}

bool OdDbSpline::subWorldDraw(OdGiWorldDraw* draw) const
{
  // Each array read once: a spline may have hundreds of thousands of points.
  const std::vector<OdGePoint3d> control = controlPoints();
  const std::vector<double> knotValues = knots();
  const int count = static_cast<int>(control.size());
  const int deg = degree();
  // In 64 bits: a damaged file's counts may be near the integer limit.
  if (count >= 2 && deg >= 1 &&
      static_cast<long long>(knotValues.size()) == static_cast<long long>(count) + deg + 1) {
    OdGePoint3dArray points;
    points.reserve(static_cast<unsigned>(count));
    for (const OdGePoint3d& p : control)
      points.append(p);
    OdGeDoubleArray knotArray;
    knotArray.reserve(static_cast<unsigned>(knotValues.size()));
    for (double k : knotValues)
      knotArray.append(k);
    OdGeDoubleArray weightArray;
    for (double w : weights())
      weightArray.append(w);
    if (static_cast<int>(weightArray.size()) != count)
      weightArray.clear();
    try {
      const OdGeNurbCurve3d curve(deg, OdGeKnotVector(knotArray), points, weightArray);
      draw->geometry().nurbs(curve);
      return true;
    } catch (const OdError&) {
      // Control data a file damaged: the fit points or the control polygon stand for it.
    }
  }
  std::vector<OdGePoint3d> fit = fitPoints();
  if (fit.size() < 2) {
    fit = control;
    if (fit.size() >= 2)
      draw->geometry().polyline(static_cast<OdInt32>(fit.size()), fit.data());
    return true;
  }
  // The cubic through the fit points; points a damaged file left with no curve show as drawn.
  OdGeNurbCurve3d curve;
  if (getFitCurve(curve))
    draw->geometry().nurbs(curve);
  else
    draw->geometry().polyline(static_cast<OdInt32>(fit.size()), fit.data());
  return true;
}

namespace
{
// The region between an arc's chord and the arc, for a sweep in radians of a circle of radius a
// (or of an ellipse of radii a, b, the sweep in its parameter).
double capArea(double a, double b, double sweep) { return a * b * (sweep - std::sin(sweep)) / 2.0; }

// The area of a bulged segment's cap, signed as the bulge (to the left of the segment when
// positive).
double bulgeCap(const OdGePoint2d& p, const OdGePoint2d& q, double bulge)
{
  if (!std::isfinite(bulge) || std::fabs(bulge) < 1e-12 || p == q)
    return 0.0;
  const double sweep = 4.0 * std::atan(std::fabs(bulge));
  const double r = p.distanceTo(q) / (2.0 * std::sin(sweep / 2.0));
  return bulge > 0 ? capArea(r, r, sweep) : -capArea(r, r, sweep);
}

// A spline edge's points: the curve of its degree, knots, control points and weights flattened;
// a spline whose knots do not fit its points shows by its control points.
std::vector<OdGePoint2d> splinePoints(int degree, const std::vector<double>& knots,
                                      const std::vector<OdGePoint2d>& controls, const std::vector<double>& weights)
{
  const size_t n = controls.size();
  bool sound = degree >= 1 && degree <= 25 && n > static_cast<size_t>(degree) &&
               knots.size() == n + static_cast<size_t>(degree) + 1;
  for (size_t i = 0; sound && i < knots.size(); ++i)
    sound = std::isfinite(knots[i]) && (i == 0 || knots[i] >= knots[i - 1]);
  for (size_t i = 0; sound && i < n; ++i)
    sound = std::isfinite(controls[i].x) && std::isfinite(controls[i].y) &&
            (weights.size() != n || (std::isfinite(weights[i]) && weights[i] > 0.0));
  if (!sound || !(knots[n] > knots[static_cast<size_t>(degree)]))
    return controls;
  OdGePoint2dArray points;
  for (const OdGePoint2d& p : controls)
    points.push_back(p);
  OdGeDoubleArray w;
  if (weights.size() == n)
    for (double v : weights)
      w.push_back(v);
  const OdGeNurbCurve2d curve(degree, OdGeKnotVector(static_cast<int>(knots.size()), knots.data()), points, w);
  OdGeInterval range;
  curve.getInterval(range);
  const int steps = static_cast<int>(std::clamp<size_t>(n * 16, 64, 1024));
  std::vector<OdGePoint2d> out;
  for (int s = 0; s <= steps; ++s)
    out.push_back(curve.evalPoint(range.lowerBound() + (range.upperBound() - range.lowerBound()) * s / steps));
  return out;
}
} // namespace

std::vector<OdDbHatch::LoopOutline> OdDbHatch::loopOutlines() const
{
  // The loops, read from the boundary groups in their order.
  const OdDbKeptGroupStore& g = keptGroups();
  std::vector<LoopOutline> loops;
  int k = findGroup(91, "AcDbHatch");
  const int end = k < 0 ? -1 : afterLoops();
  auto num = [&](size_t at) { return std::atof(g.c_str(at)); };
  auto next = [&](size_t& at, int code) -> double {
    while (at < static_cast<size_t>(end) && g.code(at) != code)
      ++at;
    return at < static_cast<size_t>(end) ? num(at++) : 0.0;
  };
  size_t at = static_cast<size_t>(std::max(k, 0)) + 1;
  const int loopCount = k < 0 ? 0 : whole(num(static_cast<size_t>(k)));
  for (int l = 0; l < loopCount && at < static_cast<size_t>(end); ++l) {
    while (at < static_cast<size_t>(end) && g.code(at) != 92)
      ++at;
    if (at >= static_cast<size_t>(end))
      break;
    const int type = whole(num(at++));
    std::vector<OdGePoint2d> loop;
    // The area is the shoelace sum over the straight pieces' corners with each arc's cap added
    // exactly, so that a circle measures pi r squared and not its flattened polygon.
    std::vector<OdGePoint2d> corners;
    double caps = 0.0;
    if (type & 2) {
      const bool bulged = next(at, 72) != 0.0;
      next(at, 73);
      const int n = whole(next(at, 93));
      std::vector<OdGePoint2d> points;
      std::vector<double> bulges;
      for (int v = 0; v < n && at < static_cast<size_t>(end); ++v) {
        const double x = next(at, 10), y = next(at, 20);
        points.emplace_back(x, y);
        bulges.push_back(bulged ? next(at, 42) : 0.0);
      }
      if (!points.empty())
        loop.push_back(points.front());
      for (size_t v = 0; v < points.size(); ++v) {
        const OdGePoint2d& to = points[(v + 1) % points.size()];
        appendBulge(loop, points[v], to, bulges[v]);
        caps += bulgeCap(points[v], to, bulges[v]);
      }
      corners = points;
    } else {
      const int edges = whole(next(at, 93));
      for (int e = 0; e < edges && at < static_cast<size_t>(end); ++e) {
        const int kind = whole(next(at, 72));
        if (kind == 1) {
          const double x0 = next(at, 10), y0 = next(at, 20), x1 = next(at, 11), y1 = next(at, 21);
          loop.emplace_back(x0, y0);
          loop.emplace_back(x1, y1);
          corners.emplace_back(x0, y0);
          corners.emplace_back(x1, y1);
        } else if (kind == 2 || kind == 3) {
          const double cx = next(at, 10), cy = next(at, 20);
          double mx = 0.0, my = 0.0;
          if (kind == 3) {
            mx = next(at, 11);
            my = next(at, 21);
          }
          const double r = next(at, 40);
          double a0 = next(at, 50) * OdaPI / 180.0, a1 = next(at, 51) * OdaPI / 180.0;
          const bool ccw = next(at, 73) != 0.0;
          const double major = kind == 2 ? r : std::hypot(mx, my);
          const double minor = kind == 2 ? r : major * r;
          const double turn = kind == 2 ? 0.0 : std::atan2(my, mx);
          if (!ccw) {
            a0 = -a0;
            a1 = -a1;
          }
          // Reduced in one step: a damaged file's angle may be any real, and no count of turns
          // may depend on it.
          double sweep = std::isfinite(a1 - a0) ? std::fmod(a1 - a0, Oda2PI) : 0.0;
          if (sweep < 0.0)
            sweep += Oda2PI;
          if (sweep == 0.0)
            sweep = Oda2PI;
          const int steps = std::clamp(static_cast<int>(sweep * 16.0), 4, 128);
          const size_t first = loop.size();
          for (int s = 0; s <= steps && std::isfinite(sweep); ++s) {
            const double t = a0 + sweep * s / steps;
            const double px = major * std::cos(t), py = minor * std::sin(t) * (ccw ? 1.0 : -1.0);
            loop.emplace_back(cx + px * std::cos(turn) - py * std::sin(turn),
                              cy + px * std::sin(turn) + py * std::cos(turn));
          }
          if (loop.size() > first) {
            corners.push_back(loop[first]);
            corners.push_back(loop.back());
            caps += (ccw ? 1.0 : -1.0) * capArea(major, minor, sweep);
          }
        } else if (kind == 4) {
          const int degree = whole(next(at, 94));
          // The rational and periodic flags are read only where they stand, not searched for.
          bool rational = false;
          if (at < static_cast<size_t>(end) && g.code(at) == 73)
            rational = num(at++) != 0.0;
          const int knotCount = whole(next(at, 95));
          const int controlCount = whole(next(at, 96));
          std::vector<double> knots;
          for (int c = 0; c < knotCount && at < static_cast<size_t>(end); ++c)
            knots.push_back(next(at, 40));
          std::vector<OdGePoint2d> controls;
          std::vector<double> weights;
          for (int c = 0; c < controlCount && at < static_cast<size_t>(end); ++c) {
            const double x = next(at, 10), y = next(at, 20);
            controls.emplace_back(x, y);
            if (rational && at < static_cast<size_t>(end) && g.code(at) == 42)
              weights.push_back(num(at++));
          }
          const std::vector<OdGePoint2d> points = splinePoints(degree, knots, controls, weights);
          loop.insert(loop.end(), points.begin(), points.end());
          corners.insert(corners.end(), points.begin(), points.end());
        } else {
          break;
        }
      }
    }
    double twice = 0.0;
    for (size_t v = 0; v < corners.size(); ++v) {
      const OdGePoint2d& a = corners[v];
      const OdGePoint2d& b = corners[(v + 1) % corners.size()];
      twice += a.x * b.y - b.x * a.y;
    }
    if (loop.size() >= 2)
      loops.push_back(LoopOutline{type, std::move(loop), twice / 2.0 + caps});
  }
  return loops;
}

bool OdDbHatch::subWorldDraw(OdGiWorldDraw* draw) const
{
  std::vector<std::vector<OdGePoint2d>> loops;
  for (LoopOutline& outline : loopOutlines())
    loops.push_back(std::move(outline.points));
  if (loops.empty())
    return true;
  const OdGeMatrix3d plane = ecsPlane(normal(), elevation());
  auto world = [&plane](const OdGePoint2d& p) { return plane * OdGePoint3d(p.x, p.y, 0.0); };
  if (isSolidFill() && hatchObjectType() == kGradientObject) {
    // Islands join the outer loop at its first point, as for a solid fill: the device fills the
    // one face even-odd.
    std::vector<OdGePoint2d> area;
    for (const std::vector<OdGePoint2d>& loop : loops) {
      area.insert(area.end(), loop.begin(), loop.end());
      if (!loop.empty())
        area.push_back(loop.front());
      if (&loop != &loops.back())
        area.push_back(loops.front().front());
    }
    if (drawGradient(*this, draw, loops.size() == 1 ? loops.front() : area, plane))
      return true;
  }
  if (isSolidFill()) {
    // One area of all the loops, joined at the first point, so that inner loops cut holes under an
    // even-odd fill.
    std::vector<OdGePoint3d> area;
    for (const std::vector<OdGePoint2d>& loop : loops) {
      for (const OdGePoint2d& p : loop)
        if (std::isfinite(p.x) && std::isfinite(p.y))
          area.push_back(world(p));
      if (!area.empty() && !loop.empty())
        area.push_back(world(loop.front()));
      if (&loop != &loops.back())
        area.push_back(world(loops.front().front()));
    }
    filledPolygon(draw, area);
    return true;
  }
  // A pattern draws the lines the hatch itself holds; without them (or too dense to draw) it
  // shows as its boundary.
  std::vector<OdHatchPatternLine> lines;
  for (int i = 0; i < numPatternDefinitions(); ++i)
    lines.push_back(patternDefinitionAt(i));
  if (!lines.empty() && drawPatternLines(draw, loops, lines, plane))
    return true;
  for (const std::vector<OdGePoint2d>& loop : loops) {
    std::vector<OdGePoint3d> points;
    for (const OdGePoint2d& p : loop)
      if (std::isfinite(p.x) && std::isfinite(p.y))
        points.push_back(world(p));
    if (points.size() >= 2)
      draw->geometry().polyline(static_cast<OdInt32>(points.size()), points.data());
  }
  return true;
}

bool OdDbMText::subWorldDraw(OdGiWorldDraw* draw) const
{
  const double height = textHeight();
  if (!(height > 0.0) || !std::isfinite(height))
    return true;
  // The raw text goes once its lines are made.
  const MTextLines lines = [this] {
    const OdString raw = contents();
    return mtextLines(std::wstring_view(raw.c_str(), static_cast<size_t>(raw.getLength())));
  }();
  OdGiTextStyle style;
  giFromDbTextStyle(OdDbObjectId(), style);
  style.setTextSize(height);
  OdGeVector3d up = normal();
  OdGeVector3d dir = groupVector(11, OdGeVector3d::kXAxis, "AcDbMText");
  if (findGroup(11, "AcDbMText") < 0 || dir.isZeroLength() || dir.isParallelTo(up)) {
    const double angle = groupDouble(50, 0.0, "AcDbMText");
    dir = OdGeMatrix3d::planeToWorld(up) * OdGeVector3d(std::cos(std::isfinite(angle) ? angle : 0.0),
                                                        std::sin(std::isfinite(angle) ? angle : 0.0), 0);
  }
  // The direction lies in the text's plane.
  dir = dir - up * dir.dotProduct(up);
  if (dir.isZeroLength())
    return true;
  dir.normalize();
  const OdGeVector3d down = -up.crossProduct(dir).normalize();
  const double spacing = height * 5.0 / 3.0;
  const int attach = std::clamp(attachment(), 1, 9);
  const int column = (attach - 1) % 3, row = (attach - 1) / 3;
  // The first line's baseline from the attachment point, down by the text's rows.
  const double block = height + spacing * (lines.size() - 1);
  const double top = row == 0 ? 0.0 : row == 1 ? block / 2.0 : block;
  const OdGePoint3d origin = location();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines.spans[i].second == 0)
      continue;
    const OdChar* text = reinterpret_cast<const OdChar*>(lines.text.data() + lines.spans[i].first);
    const int length = static_cast<int>(lines.spans[i].second);
    OdGePoint3d min, max;
    odgiTextExtents(style, text, length, min, max);
    const double w = max.x - min.x;
    const double shift = column == 0 ? 0.0 : column == 1 ? -w / 2.0 : -w;
    const OdGePoint3d at = origin + dir * shift + down * (height - top + spacing * i);
    draw->geometry().text(at, up, dir, text, length, false, &style);
  }
  return true;
}

namespace
{
// The vertices of an old-form polyline: the entities after it in its block that it owns.
std::vector<OdDbVertexPtr> verticesOf(const OdDbEntity* polyline)
{
  std::vector<OdDbVertexPtr> out;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(polyline->ownerId().openObject());
  if (block.isNull())
    return out;
  const OdDbObjectId self = polyline->objectId();
  bool inside = false;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    const OdDbObjectId id = it->objectId();
    if (!inside) {
      inside = id == self;
      continue;
    }
    OdDbVertexPtr vertex = OdDbVertex::cast(id.openObject());
    if (vertex.isNull() || vertex->ownerId() != self)
      break;
    out.push_back(vertex);
  }
  return out;
}
} // namespace

bool OdDbOldPolylineBase::subWorldDraw(OdGiWorldDraw* draw) const
{
  std::vector<OdDbVertexPtr> vertices = verticesOf(this);
  OdGiGeometry& geometry = draw->geometry();
  if (isKindOf(OdDbPolyFaceMesh::desc())) {
    // The faces' edges; a negative index hides its edge.
    std::vector<OdGePoint3d> points;
    for (const OdDbVertexPtr& v : vertices)
      if (!v->isKindOf(OdDbFaceRecord::desc()))
        points.push_back(v->position());
    for (const OdDbVertexPtr& v : vertices) {
      if (!v->isKindOf(OdDbFaceRecord::desc()))
        continue;
      const OdDbFaceRecord* face = static_cast<const OdDbFaceRecord*>(v.get());
      int index[4];
      int n = 0;
      for (int i = 0; i < 4; ++i) {
        index[i] = face->getVertexAt(i);
        if (index[i] != 0)
          n = i + 1;
      }
      for (int i = 0; i < n; ++i) {
        const int a = index[i], b = index[(i + 1) % n];
        const size_t ia = static_cast<size_t>(std::abs(a)) - 1, ib = static_cast<size_t>(std::abs(b)) - 1;
        if (a <= 0 || b == 0 || ia >= points.size() || ib >= points.size())
          continue;
        const OdGePoint3d edge[2] = {points[ia], points[ib]};
        geometry.polyline(2, edge);
      }
    }
    return true;
  }
  if (isKindOf(OdDbPolygonMesh::desc())) {
    const OdDbPolygonMesh* mesh = static_cast<const OdDbPolygonMesh*>(this);
    const int m = mesh->mSize(), n = mesh->nSize();
    if (m < 1 || n < 1 || static_cast<size_t>(m) * static_cast<size_t>(n) > vertices.size())
      return true;
    auto at = [&](int i, int j) { return vertices[static_cast<size_t>(i * n + j)]->position(); };
    for (int i = 0; i < m; ++i) {
      std::vector<OdGePoint3d> row;
      for (int j = 0; j < n; ++j)
        row.push_back(at(i, j));
      geometry.polyline(static_cast<OdInt32>(row.size()), row.data(), mesh->isNClosed());
    }
    for (int j = 0; j < n; ++j) {
      std::vector<OdGePoint3d> col;
      for (int i = 0; i < m; ++i)
        col.push_back(at(i, j));
      geometry.polyline(static_cast<OdInt32>(col.size()), col.data(), mesh->isMClosed());
    }
    return true;
  }
  // Vertices a curve fit or spline fit only steers (flag 16) are not on the line.
  std::vector<OdDbVertexPtr> on;
  for (const OdDbVertexPtr& v : vertices)
    if (!(v->vertexFlags() & 16))
      on.push_back(v);
  if (on.empty())
    return true;
  std::vector<OdGePoint3d> points;
  if (isKindOf(OdDb2dPolyline::desc())) {
    // Points in the polyline's plane, with arcs for bulges.
    const OdGeMatrix3d plane = ecsPlane(normal(), static_cast<const OdDb2dPolyline*>(this)->elevation());
    std::vector<OdGePoint2d> flat;
    const size_t n = on.size();
    const size_t segments = isClosed() ? n : n - 1;
    flat.emplace_back(on[0]->position().x, on[0]->position().y);
    for (size_t i = 0; i < segments; ++i) {
      const OdGePoint3d a = on[i]->position(), b = on[(i + 1) % n]->position();
      const OdDb2dVertex* v = OdDb2dVertex::cast(on[i].get()).get();
      appendBulge(flat, OdGePoint2d(a.x, a.y), OdGePoint2d(b.x, b.y), v ? v->bulge() : 0.0);
    }
    for (const OdGePoint2d& p : flat)
      points.push_back(plane * OdGePoint3d(p.x, p.y, 0.0));
  } else {
    for (const OdDbVertexPtr& v : on)
      points.push_back(v->position());
    if (isClosed() && points.size() > 2)
      points.push_back(points.front());
  }
  points.erase(std::remove_if(points.begin(), points.end(), [](const OdGePoint3d& p) { return !finite(p); }),
               points.end());
  if (!points.empty())
    geometry.polyline(static_cast<OdInt32>(points.size()), points.data());
  return true;
}

// A polyline's vertices and the end of its sequence draw with the polyline.
bool OdDbVertex::subWorldDraw(OdGiWorldDraw*) const { return true; }
bool OdDbSequenceEnd::subWorldDraw(OdGiWorldDraw*) const { return true; }

bool OdDbSolid::subWorldDraw(OdGiWorldDraw* draw) const
{
  // The corners in the file's order go 1, 2, 4, 3 around; a triangle repeats its third.
  const OdGePoint3d c[4] = {getPointAt(0), getPointAt(1), getPointAt(2), getPointAt(3)};
  std::vector<OdGePoint3d> area{c[0], c[1], c[3], c[2]};
  if (c[3] == c[2])
    area.pop_back();
  for (const OdGePoint3d& p : area)
    if (!finite(p))
      return true;
  filledPolygon(draw, area);
  return true;
}

bool OdDbFace::subWorldDraw(OdGiWorldDraw* draw) const
{
  const int hidden = invisibleEdges();
  for (int i = 0; i < 4; ++i) {
    if (hidden & (1 << i))
      continue;
    const OdGePoint3d edge[2] = {getVertexAt(i), getVertexAt((i + 1) % 4)};
    if (edge[0] != edge[1] && finite(edge[0]) && finite(edge[1]))
      draw->geometry().polyline(2, edge);
  }
  return true;
}

bool OdDbLeader::subWorldDraw(OdGiWorldDraw* draw) const
{
  std::vector<OdGePoint3d> path;
  for (int i = 0; i < numVertices(); ++i) {
    const OdGePoint3d p = vertexAt(i);
    if (!finite(p))
      return true;
    if (path.empty() || p != path.back())
      path.push_back(p);
  }
  if (path.size() < 2)
    return true;
  draw->geometry().polyline(static_cast<OdInt32>(path.size()), path.data());
  OdDbDatabase* db = database();
  if (!hasArrowHead() || !db)
    return true;
  double size = db->getDIMASZ(), scale = db->getDIMSCALE();
  if (OdDbDimStyleTablePtr styles = OdDbDimStyleTable::cast(db->getDimStyleTableId().openObject())) {
    const OdString name = dimensionStyleName();
    if (OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(
          styles->getAt(name.isEmpty() ? OdString(L"Standard") : name).openObject())) {
      size = style->dimasz();
      scale = style->dimscale();
    }
  }
  size *= scale > 0.0 ? scale : 1.0;
  const OdGeVector3d back = path[1] - path[0];
  if (!(size > 0.0) || !std::isfinite(size) || back.length() < size)
    return true;
  const OdGeVector3d along = back.normal();
  const OdGeVector3d side = normal().crossProduct(along).normal() * (size / 6.0);
  const OdGePoint3d base = path[0] + along * size;
  filledPolygon(draw, {path[0], base + side, base - side});
  return true;
}

bool OdDbDimension::subWorldDraw(OdGiWorldDraw* draw) const
{
  const OdString name = dimBlockName();
  OdDbDatabase* db = database();
  // A copy outside the drawing (one being dragged) has no block of its own to show.
  if (!db && oddbDrawLinearDimension(this, draw))
    return true;
  OdDbBlockTablePtr table =
    name.isEmpty() || !db ? OdDbBlockTablePtr() : OdDbBlockTable::cast(db->getBlockTableId().openObject());
  OdDbBlockTableRecordPtr block =
    table.isNull() ? OdDbBlockTableRecordPtr() : OdDbBlockTableRecord::cast(table->getAt(name).openObject());
  if (block.isNull()) {
    // A file that gave no picture (some writers leave it to the reader): the points measured
    // apart are drawn.
    OdDbLinearDimensionFrame frame;
    return oddbLinearDimensionFrame(this, frame) && !frame.xLine1.isEqualTo(frame.xLine2) &&
           oddbDrawLinearDimension(this, draw);
  }
  drawBlockContents(draw, block);
  return true;
}

bool OdDbMline::subWorldDraw(OdGiWorldDraw* draw) const
{
  // Per vertex: its point (11), direction (12) and miter (13), then per element the count of
  // its parameters (74) and the parameters (41), the first of which is the element's distance
  // from the vertex along the miter.
  struct Vertex
  {
    OdGePoint3d point;
    OdGeVector3d miter;
    std::vector<double> offsets;
  };
  std::vector<Vertex> vertices;
  const OdDbKeptGroupStore& g = keptGroups();
  const int start = findGroup(72, "AcDbMline");
  bool firstParameter = false;
  for (size_t k = start < 0 ? g.size() : static_cast<size_t>(start); k < g.size(); ++k) {
    const double v = std::strtod(g.c_str(k), nullptr);
    switch (g.code(k)) {
    case 11: vertices.emplace_back(); vertices.back().point.x = v; break;
    case 21: if (!vertices.empty()) vertices.back().point.y = v; break;
    case 31: if (!vertices.empty()) vertices.back().point.z = v; break;
    case 13: if (!vertices.empty()) vertices.back().miter.x = v; break;
    case 23: if (!vertices.empty()) vertices.back().miter.y = v; break;
    case 33: if (!vertices.empty()) vertices.back().miter.z = v; break;
    case 74: firstParameter = true; break;
    case 41:
      if (firstParameter && !vertices.empty())
        vertices.back().offsets.push_back(v);
      firstParameter = false;
      break;
    default: break;
    }
  }
  size_t elements = 0;
  for (const Vertex& vertex : vertices)
    elements = std::max(elements, vertex.offsets.size());
  const MlineLook look = mlineLook(style(), database());
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  const OdUInt16 ownColor = traits.color();
  const OdCmEntityColor ownTrue = traits.trueColor();
  const OdDbObjectId ownLinetype = traits.lineType();
  struct Restore
  {
    OdGiSubEntityTraits& traits;
    OdUInt16 color;
    OdCmEntityColor trueColor;
    OdDbObjectId linetype;
    ~Restore()
    {
      if (trueColor.isByColor())
        traits.setTrueColor(trueColor);
      else
        traits.setColor(color);
      traits.setLineType(linetype);
    }
  } restore{traits, ownColor, ownTrue, ownLinetype};
  // A style's colour or linetype BYLAYER or BYBLOCK leaves the entity's own.
  auto useColor = [&](int color) {
    if (color >= 1 && color <= 255)
      traits.setColor(static_cast<OdUInt16>(color));
    else if (ownTrue.isByColor())
      traits.setTrueColor(ownTrue);
    else
      traits.setColor(ownColor);
  };
  // Where the vertices' offsets run from: the outermost elements bound the fill and the caps.
  auto pointOf = [&](const Vertex& vertex, size_t e) { return vertex.point + vertex.miter * vertex.offsets[e]; };
  size_t low = 0, high = 0;
  if (!vertices.empty() && !vertices.front().offsets.empty()) {
    const std::vector<double>& o = vertices.front().offsets;
    low = static_cast<size_t>(std::min_element(o.begin(), o.end()) - o.begin());
    high = static_cast<size_t>(std::max_element(o.begin(), o.end()) - o.begin());
  }
  const bool everyVertex = std::all_of(vertices.begin(), vertices.end(), [&](const Vertex& v) {
    return v.offsets.size() > std::max(low, high);
  });
  if (look.fill && everyVertex && vertices.size() >= 2 && low != high) {
    std::vector<OdGePoint3d> area;
    for (const Vertex& vertex : vertices)
      area.push_back(pointOf(vertex, high));
    for (auto it = vertices.rbegin(); it != vertices.rend(); ++it)
      area.push_back(pointOf(*it, low));
    if (std::all_of(area.begin(), area.end(), [](const OdGePoint3d& p) { return finite(p); })) {
      useColor(look.fillColor);
      filledPolygon(draw, area);
    }
  }
  for (size_t e = 0; e < elements; ++e) {
    std::vector<OdGePoint3d> line;
    for (const Vertex& vertex : vertices) {
      if (e >= vertex.offsets.size())
        continue;
      const OdGePoint3d p = pointOf(vertex, e);
      if (finite(p))
        line.push_back(p);
    }
    if (isClosed() && line.size() > 2)
      line.push_back(line.front());
    if (line.size() < 2)
      continue;
    useColor(e < look.elements.size() ? look.elements[e].color : 256);
    traits.setLineType(e < look.elements.size() && !look.elements[e].linetype.isNull() ? look.elements[e].linetype
                                                                                      : ownLinetype);
    draw->geometry().polyline(static_cast<OdInt32>(line.size()), line.data());
  }
  // The caps join the outermost elements at the first and the last vertex (an open line only):
  // square caps straight across, round caps in a half circle outwards.
  if (!isClosed() && everyVertex && vertices.size() >= 2 && low != high) {
    useColor(look.elements.empty() ? 256 : look.elements.front().color);
    traits.setLineType(ownLinetype);
    for (int end = 0; end < 2; ++end) {
      const Vertex& at = end == 0 ? vertices.front() : vertices.back();
      const Vertex& next = end == 0 ? vertices[1] : vertices[vertices.size() - 2];
      const OdGePoint3d a = pointOf(at, low), b = pointOf(at, high);
      if (!finite(a) || !finite(b))
        continue;
      if (look.roundCap[end]) {
        const OdGePoint3d centre = a + (b - a) * 0.5;
        const OdGeVector3d outward = unit(at.point - next.point, OdGeVector3d::kXAxis);
        const OdGeVector3d half = b - centre;
        const double r = half.length();
        std::vector<OdGePoint3d> arc;
        constexpr int kSteps = 24;
        for (int k = 0; k <= kSteps; ++k) {
          const double t = 3.14159265358979323846 * k / kSteps;
          arc.push_back(centre + half * std::cos(t) + outward * (r * std::sin(t)));
        }
        draw->geometry().polyline(static_cast<OdInt32>(arc.size()), arc.data());
      } else if (look.squareCap[end]) {
        const OdGePoint3d across[2] = {a, b};
        draw->geometry().polyline(2, across);
      }
    }
  }
  return true;
}

namespace
{
// Shape files read so far, by path; one changed on disk since is read again.
struct ReadShapeFile
{
  std::time_t modified = 0;
  long modifiedNs = 0;
  off_t size = -1;
  std::shared_ptr<const OdGiShapeFile> file; // null: the file is not a shape file
};

std::shared_ptr<const OdGiShapeFile> readShapeFile(const std::string& path)
{
  static std::mutex guard;
  static std::map<std::string, ReadShapeFile> cache;
  struct stat info = {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return nullptr;
  std::lock_guard<std::mutex> lock(guard);
  ReadShapeFile& kept = cache[path];
  if (kept.size == info.st_size && kept.modified == info.st_mtim.tv_sec && kept.modifiedNs == info.st_mtim.tv_nsec)
    return kept.file;
  kept = ReadShapeFile{info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size, nullptr};
  // A shape file is small; anything far larger is not one.
  constexpr off_t kMaxShapeFile = 8 << 20;
  if (info.st_size > kMaxShapeFile)
    return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto file = std::make_shared<OdGiShapeFile>();
  if (in.bad() || !file->read(data))
    return nullptr;
  kept.file = file;
  return kept.file;
}

// The file a shape-file style names, found as the host finds shape files (support paths, the
// drawing's folder): the compiled file of that name, else the text file of the same stem.
std::shared_ptr<const OdGiShapeFile> styleShapeFile(OdDbDatabase* db, const OdString& fileName)
{
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  if (!host || fileName.isEmpty())
    return nullptr;
  std::string name = fileName.toUtf8();
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  const bool bare = dot == std::string::npos || (slash != std::string::npos && dot < slash);
  const std::string stem = bare ? name : name.substr(0, dot);
  std::vector<std::string> candidates{bare ? stem + ".shx" : name};
  std::string extension = bare ? std::string(".shx") : name.substr(dot);
  for (char& ch : extension)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  candidates.push_back(stem + (extension == ".shp" ? ".shx" : ".shp"));
  for (const std::string& candidate : candidates) {
    const OdString found =
      host->findFile(OdString::fromUtf8(candidate.c_str(), static_cast<int>(candidate.size())), db, kCompiledShapeFile);
    if (found.isEmpty())
      continue;
    if (std::shared_ptr<const OdGiShapeFile> file = readShapeFile(found.toUtf8()))
      return file;
  }
  return nullptr;
}
} // namespace

std::shared_ptr<const OdGiShapeFile> odgiShapeFileOfStyle(OdDbDatabase* db, const OdString& fileName)
{
  return styleShapeFile(db, fileName);
}

bool OdDbShape::subWorldDraw(OdGiWorldDraw* draw) const
{
  const OdGePoint3d at = position();
  const double s = size();
  if (!finite(at) || !std::isfinite(s) || s == 0.0 || !std::isfinite(rotation()))
    return true;
  const OdGeMatrix3d place = OdGeMatrix3d::translation(at.asVector()) * OdGeMatrix3d::planeToWorld(normal()) *
                             OdGeMatrix3d::rotation(rotation(), OdGeVector3d::kZAxis) *
                             OdGeMatrix3d::scaling(s);
  // The shape of that name in the shape files the drawing's shape styles name, in table order.
  std::shared_ptr<const OdGiShapeFile> file;
  const OdGiShapeFile::Shape* shape = nullptr;
  const std::string wanted = name().toUtf8();
  OdDbDatabase* db = database();
  OdDbSymbolTablePtr styles = db ? OdDbSymbolTable::cast(db->getTextStyleTableId().openObject()) : OdDbSymbolTablePtr();
  for (OdDbSymbolTableIteratorPtr it = styles.isNull() ? OdDbSymbolTableIteratorPtr() : styles->newIterator();
       !wanted.empty() && !it.isNull() && !it->done() && !shape; it->step()) {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(it->getRecord().get());
    if (style.isNull() || !style->isShapeFile())
      continue;
    file = styleShapeFile(db, style->fileName());
    shape = file ? file->find(wanted) : nullptr;
  }
  if (shape) {
    // Width factor (41) and oblique angle (51) as a text style's; a font's shapes are scaled by
    // the height of its capitals.
    const double width = groupDouble(41, 1.0, "AcDbShape");
    const double oblique = groupDouble(51, 0.0, "AcDbShape") * M_PI / 180.0;
    const double unitScale = file->above() > 0.0 ? 1.0 / file->above() : 1.0;
    const double slant = std::isfinite(std::tan(oblique)) && std::fabs(oblique) < 1.5 ? std::tan(oblique) : 0.0;
    const double widthScale = std::isfinite(width) && width != 0.0 ? width : 1.0;
    std::vector<OdGePoint3d> points;
    for (const OdGiShapeFile::Stroke& stroke : file->strokes(*shape)) {
      points.clear();
      for (const OdGePoint2d& p : stroke) {
        const double x = (p.x + p.y * slant) * widthScale * unitScale, y = p.y * unitScale;
        points.push_back(place * OdGePoint3d(x, y, 0));
      }
      if (points.size() >= 2 && std::all_of(points.begin(), points.end(), [](const OdGePoint3d& q) { return finite(q); }))
        draw->geometry().polyline(static_cast<OdInt32>(points.size()), points.data());
    }
    return true;
  }
  // No shape file holds it: a square of the shape's size with its diagonals marks where it lies.
  const OdGePoint3d box[5] = {place * OdGePoint3d(0, 0, 0), place * OdGePoint3d(1, 0, 0),
                              place * OdGePoint3d(1, 1, 0), place * OdGePoint3d(0, 1, 0),
                              place * OdGePoint3d(0, 0, 0)};
  draw->geometry().polyline(5, box);
  const OdGePoint3d first[2] = {box[0], box[2]}, second[2] = {box[1], box[3]};
  draw->geometry().polyline(2, first);
  draw->geometry().polyline(2, second);
  return true;
}

bool OdDbMPolygon::subWorldDraw(OdGiWorldDraw* draw) const
{
  // Its loops are polyline loops as a hatch's: type (92), bulge flag (72), closed flag (73),
  // count (93), then the points (10, 20) with their bulges (42).
  const OdDbKeptGroupStore& g = keptGroups();
  const int first = findGroup(91, "AcDbMPolygon");
  if (first < 0)
    return true;
  std::vector<std::vector<OdGePoint2d>> loops;
  std::vector<OdHatchPatternLine> lines;
  const size_t n = g.size();
  size_t at = static_cast<size_t>(first) + 1;
  auto value = [&](size_t k) { return std::strtod(g.c_str(k), nullptr); };
  const int loopCount = whole(value(static_cast<size_t>(first)));
  for (int l = 0; l < loopCount && at < n; ++l) {
    while (at < n && g.code(at) != 92)
      ++at;
    if (at >= n)
      break;
    ++at;
    bool bulged = false;
    int count = 0;
    while (at < n && g.code(at) != 10) {
      if (g.code(at) == 72)
        bulged = value(at) != 0.0;
      else if (g.code(at) == 93)
        count = whole(value(at));
      ++at;
    }
    std::vector<OdGePoint2d> points;
    std::vector<double> bulges;
    while (at < n && static_cast<int>(points.size()) < count && g.code(at) == 10) {
      const double x = value(at++);
      const double y = at < n && g.code(at) == 20 ? value(at++) : 0.0;
      double bulge = 0.0;
      if (bulged && at < n && g.code(at) == 42)
        bulge = value(at++);
      points.emplace_back(x, y);
      bulges.push_back(bulge);
    }
    std::vector<OdGePoint2d> loop;
    if (!points.empty())
      loop.push_back(points.front());
    for (size_t v = 0; v < points.size(); ++v)
      appendBulge(loop, points[v], points[(v + 1) % points.size()], bulges[v]);
    if (loop.size() >= 2)
      loops.push_back(std::move(loop));
  }
  // The pattern's lines after the loops: angle (53), base (43, 44), offset (45, 46), dashes (49).
  for (; at < n; ++at) {
    const int code = g.code(at);
    const double v = value(at);
    if (code == 53) {
      lines.emplace_back();
      lines.back().m_dLineAngle = v * OdaPI / 180.0;
    } else if (lines.empty()) {
      continue;
    } else if (code == 43) {
      lines.back().m_basePoint.x = v;
    } else if (code == 44) {
      lines.back().m_basePoint.y = v;
    } else if (code == 45) {
      lines.back().m_patternOffset.x = v;
    } else if (code == 46) {
      lines.back().m_patternOffset.y = v;
    } else if (code == 49) {
      lines.back().m_dashes.push_back(v);
    } else if (code != 79) {
      break;
    }
  }
  if (loops.empty())
    return true;
  const OdGeMatrix3d plane = ecsPlane(unit(groupVector(210, OdGeVector3d::kZAxis, "AcDbMPolygon"),
                                           OdGeVector3d::kZAxis),
                                      groupPoint(10, "AcDbMPolygon").z);
  auto world = [&plane](const OdGePoint2d& p) { return plane * OdGePoint3d(p.x, p.y, 0.0); };
  if (isSolidFill()) {
    std::vector<OdGePoint3d> area;
    for (const std::vector<OdGePoint2d>& loop : loops) {
      for (const OdGePoint2d& p : loop)
        if (std::isfinite(p.x) && std::isfinite(p.y))
          area.push_back(world(p));
      if (!area.empty() && !loop.empty())
        area.push_back(world(loop.front()));
      if (&loop != &loops.back())
        area.push_back(world(loops.front().front()));
    }
    filledPolygon(draw, area);
    return true;
  }
  if (!lines.empty() && drawPatternLines(draw, loops, lines, plane))
    return true;
  for (const std::vector<OdGePoint2d>& loop : loops) {
    std::vector<OdGePoint3d> points;
    for (const OdGePoint2d& p : loop)
      if (std::isfinite(p.x) && std::isfinite(p.y))
        points.push_back(world(p));
    if (points.size() >= 2) {
      points.push_back(points.front());
      draw->geometry().polyline(static_cast<OdInt32>(points.size()), points.data());
    }
  }
  return true;
}
