/*
 * Draws symbols, small figures, dotted curves and polylines by two separate routes: world geometry
 * sent to an OdGiViewportDraw, and screen lines painted with a QPainter. On the first route
 * GetPixelSize turns a count of pixels into a world length, asking the draw's viewport first and
 * the active view second; then the traits are set and the geometry follows. On the second, world
 * points pass through the view's WorldToScreen, are cut to the view's rectangle and painted. The
 * painter gets its state back afterwards, while traits set on a viewport draw stay as the last
 * step left them.
 */
#include "VyGiCustBlock.h"

#include "Ge/GeCircArc3d.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GePoint2d.h"
#include "Gi/GiBaseVectorizer.h"
#include "Gi/GiWorldDraw.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyview.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <vector>

namespace VyGiCustBlock
{
namespace
{
// Null without an active document, so callers have to test the result before use.
const CVyView* activeView()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetActiveVyView() : nullptr;
}

// Traits persist on the draw from one geometry call to the next, so a marker sets the whole group
// up front rather than inherit what was drawn before it. Alpha 255 is fully opaque, and the null
// material id clears any material.
void setTraits(OdGiViewportDraw* draw, const OdCmColor& color, OdGiFillType fill)
{
  OdGiSubEntityTraits& traits = draw->subEntityTraits();
  traits.setTrueColor(color.entityColor());
  traits.setFillType(fill);
  traits.setTransparency(OdCmTransparency(static_cast<OdUInt8>(255)));
  traits.setLineWeight(OdDb::kLnWt000);
  traits.setMaterial(OdDbObjectId());
}

void setColor(OdGiViewportDraw* draw, const OdCmEntityColor& color) { draw->subEntityTraits().setTrueColor(color); }

// A local 2D system for symbol outlines: u and v span the plane, s is the world length of one
// outline unit. With s = 0.5, at(2, -1) lies one world unit along u and half a unit against v from
// the anchor.
struct Frame
{
  OdGePoint3d anchor;
  OdGeVector3d u, v;
  double s = 0.0;
  OdGePoint3d at(double a, double b) const { return anchor + (u * a + v * b) * s; }
};

// The shift ahead is added to the first coordinate, so it slides a whole outline along u without
// changing its form.
std::vector<OdGePoint3d> pointsOf(const Frame& f, std::initializer_list<std::pair<double, double>> ab,
                                  double ahead = 0.0)
{
  std::vector<OdGePoint3d> out;
  for (const auto& p : ab)
    out.push_back(f.at(p.first + ahead, p.second));
  return out;
}

void polygon(OdGiViewportDraw* draw, const std::vector<OdGePoint3d>& pts)
{
  draw->geometry().polygon(static_cast<OdInt32>(pts.size()), pts.data());
}

// Stays open: an outline that should close has to repeat its first point.
void polyline(OdGiViewportDraw* draw, const std::vector<OdGePoint3d>& pts)
{
  draw->geometry().polyline(static_cast<OdInt32>(pts.size()), pts.data());
}

void line(OdGiViewportDraw* draw, const OdGePoint3d& a, const OdGePoint3d& b)
{
  const OdGePoint3d pts[2] = {a, b};
  draw->geometry().polyline(2, pts);
}

// The screen rectangle of a view, for cutting segments to what it shows.
bool clipToRect(QLineF& segment, const QRectF& rect)
{
  // The visible part of the segment is kept as a parameter range, t0 to t1, which each of the four
  // edges can only narrow. For (-10, 5) to (30, 5) in a rectangle 20 wide and 10 high, the left
  // edge gives t0 = 10/40 = 0.25 and the right edge t1 = 30/40 = 0.75, which leaves (0, 5) to (20,
  // 5).
  double t0 = 0.0, t1 = 1.0;
  const double dx = segment.dx(), dy = segment.dy();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {segment.x1() - rect.left(), rect.right() - segment.x1(), segment.y1() - rect.top(),
                       rect.bottom() - segment.y1()};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge never crosses it: it is either wholly outside, or the edge
    // sets no limit. Leaving here also avoids the division by zero below.
    if (p[i] == 0.0) {
      if (q[i] < 0.0)
        return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the segment runs inward across this edge, so the crossing is an entry and
    // raises t0; otherwise it is an exit and lowers t1.
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1)
      return false;
  }
  // Both ends are computed before the segment is overwritten, since pointAt reads the original
  // ends.
  const QPointF a = segment.pointAt(t0), b = segment.pointAt(t1);
  segment = QLineF(a, b);
  return true;
}
} // namespace

double GetViewPixelSize(const CVyView* view)
{
  if (!view)
    view = activeView();
  if (!view)
    return 0.0;
  const double ppu = view->PixelsPerUnit();
  // The reciprocal of the view's scale: 4 pixels per unit make a pixel 0.25 units. A scale of zero
  // or less gives 0, the same answer as having no view.
  return ppu > 0.0 ? 1.0 / ppu : 0.0;
}

double GetPixelSize(OdGiViewportDraw* draw)
{
  // The stand-in view of a conveyor that was given none knows no pixels: ask the active view.
  if (draw && !dynamic_cast<const OdGiDummyViewport*>(&draw->viewport())) {
    OdGePoint2d density;
    draw->viewport().getNumPixelsInUnitSquare(OdGePoint3d::kOrigin, density, true);
    // The axis with fewer pixels per unit decides, which gives the larger pixel size: densities of
    // 20 and 10 yield 1/10, not 1/20. A density that is not positive falls through to the active
    // view.
    const double least = std::min(density.x, density.y);
    if (least > 0.0)
      return 1.0 / least;
  }
  return GetViewPixelSize(nullptr);
}

// Builds a plane for the symbol from normal and direction, then draws filled parts in the given
// color and a grey contour over them. The size is a half-width in pixels: a square of size 5
// reaches from -1 to 1 outline units and so spans 10 pixels. A null or zero direction means the X
// axis.
void DrawShape(OdGiViewportDraw* draw, const OdCmColor& color, const OdGePoint3d& point, const OdGeVector3d& normal,
               double size, Shape shape, const OdGeVector3d* direction)
{
  if (!draw)
    return;
  setTraits(draw, color, kOdGiFillAlways);
  Frame f;
  f.anchor = point;
  f.s = GetPixelSize(draw) * size;
  OdGeVector3d n = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
  const bool given = direction && !direction->isZeroLength();
  OdGeVector3d u = given ? direction->normal() : OdGeVector3d::kXAxis;
  OdGiViewport& vp = draw->viewport();
  // Points from the target to the camera, that is, towards the viewer.
  OdGeVector3d viewDir = vp.getCameraLocation() - vp.getCameraTarget();
  viewDir = viewDir.isZeroLength() ? OdGeVector3d::kZAxis : viewDir.normal();
  // Seen nearly edge-on, or a list symbol: laid into the screen plane.
  if (shape == kDropDown || std::fabs(n.dotProduct(viewDir)) < 0.2) {
    n = viewDir;
    u = OdGeVector3d::kIdentity;
    // The direction is projected into the screen plane by taking off its part along n. Squares and
    // list symbols ignore it and stand upright on the screen.
    if (given && shape != kSquare && shape != kDropDown)
      u = *direction - n * direction->dotProduct(n);
    // Nothing is left when no direction applies or it points straight at the viewer. The camera's
    // up vector crossed with n then gives the screen's right, and a plain perpendicular serves if
    // that vanishes too.
    if (u.isZeroLength())
      u = vp.getCameraUpVector().crossProduct(n);
    if (u.isZeroLength())
      u = n.perpVector();
    u.normalize();
  }
  // With u pointing the same way as n, the cross product below would be zero and the symbol would
  // have no height.
  if (u.isCodirectionalTo(n))
    u = n.perpVector().normal();
  f.u = u;
  // With n towards the viewer and u to the right, v points down the screen. That is why the list
  // symbol's apex at b = 1.5 appears below its bar at -0.75 to -1.5.
  f.v = u.crossProduct(n);

  std::vector<std::vector<OdGePoint3d>> filled;
  std::vector<std::vector<OdGePoint3d>> outline;
  bool outlineIsFill = false;
  // The ahead variants start at or nearer the point instead of ending there: an arrow's barbs move
  // from -1.5 to 0 and its tip from 0 to 1.5.
  const double ahead = (shape == kArrowAhead || shape == kTagAhead) ? 1.5 : 0.0;
  switch (shape) {
    case kSquare:
      filled.push_back(pointsOf(f, {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
      outlineIsFill = true;
      break;
    case kCircle: {
      // The number of corners grows with the size, two for each pixel of radius: size 10 gives 20
      // corners.
      const int count = static_cast<int>(2 * size);
      std::vector<OdGePoint3d> ring;
      for (int i = 0; i < count; ++i) {
        const double t = 2.0 * M_PI * i / count;
        ring.push_back(f.at(std::cos(t), std::sin(t)));
      }
      filled.push_back(ring);
      outlineIsFill = true;
      break;
    }
    case kTriangle:
      filled.push_back(pointsOf(f, {{2, 0}, {-1, -1}, {-1, 1}, {2, 0}}));
      outlineIsFill = true;
      break;
    case kArrow:
    case kArrowAhead:
      filled.push_back(pointsOf(f, {{-1.5, -1.125}, {0, 0}, {-1.5, 1.125}}, ahead));
      filled.push_back(pointsOf(f, {{-1.5, 0.375}, {-2.625, 0.375}, {-2.625, -0.375}, {-1.5, -0.375}}, ahead));
      // Head and shaft are filled as two polygons, so the contour is listed separately. It leaves
      // out their shared edge between b = -0.375 and 0.375, which would otherwise show as a line
      // across the arrow.
      outline.push_back(pointsOf(f,
                                 {{-1.5, -0.375},
                                  {-1.5, -1.125},
                                  {0, 0},
                                  {-1.5, 1.125},
                                  {-1.5, 0.375},
                                  {-2.625, 0.375},
                                  {-2.625, -0.375},
                                  {-1.5, -0.375}},
                                 ahead));
      break;
    case kDropDown:
      filled.push_back(pointsOf(f, {{0, 1.5}, {-0.9375, -0.375}, {0.9375, -0.375}}));
      filled.push_back(pointsOf(f, {{-1.125, -0.75}, {1.125, -0.75}, {1.5, -1.5}, {-1.5, -1.5}}));
      outline.push_back(pointsOf(f, {{0, 1.5}, {-0.9375, -0.375}, {0.9375, -0.375}, {0, 1.5}}));
      outline.push_back(pointsOf(f, {{-1.125, -0.75}, {1.125, -0.75}, {1.5, -1.5}, {-1.5, -1.5}, {-1.125, -0.75}}));
      break;
    case kTag:
    case kTagAhead:
      filled.push_back(pointsOf(f, {{-1.125, -1.125}, {0, 0}, {-1.125, 1.125}, {-2.25, 1.125}, {-2.25, -1.125}}, ahead));
      outline.push_back(pointsOf(
        f, {{-1.125, -1.125}, {0, 0}, {-1.125, 1.125}, {-2.25, 1.125}, {-2.25, -1.125}, {-1.125, -1.125}}, ahead));
      break;
    default:
      return;
  }
  for (const auto& part : filled)
    polygon(draw, part);
  // The contour comes after the fills so that it stays on top of them.
  setColor(draw, OdCmEntityColor(127, 127, 127));
  draw->subEntityTraits().setFillType(kOdGiFillNever);
  if (outlineIsFill)
    for (const auto& part : filled)
      polygon(draw, part);
  for (const auto& part : outline)
    polyline(draw, part);
}

// Here size is the full width in pixels, unlike in DrawShape: a cross reaches 0.5 to either side
// of the point. The figures lie in the world XY plane at the point's height and do not turn
// towards the viewer.
void DrawFigure(OdGiViewportDraw* draw, const OdCmColor& color, const OdGePoint3d& point, double size,
                Figure figure)
{
  if (!draw)
    return;
  setTraits(draw, color, kOdGiFillNever);
  const double s = GetPixelSize(draw) * size;
  const auto at = [&](double x, double y) { return OdGePoint3d(point.x + x * s, point.y + y * s, point.z); };
  const auto cross = [&] {
    line(draw, at(-0.5, -0.5), at(0.5, 0.5));
    line(draw, at(0.5, -0.5), at(-0.5, 0.5));
  };
  switch (figure) {
    case kCross:
      cross();
      break;
    case kCircledCross:
      draw->geometry().circle(point, 0.5 * s, OdGeVector3d::kZAxis);
      cross();
      break;
    case kPlus:
      line(draw, at(0, -0.5), at(0, 0.5));
      line(draw, at(0.5, 0), at(-0.5, 0));
      break;
    case kCircledPlus:
      draw->geometry().circle(point, 0.5 * s, OdGeVector3d::kZAxis);
      line(draw, at(0, -0.7), at(0, 0.7));
      line(draw, at(0.7, 0), at(-0.7, 0));
      break;
    case kAttention: {
      // The badge is centered 1.5 sizes right of and above the point, so it covers 1 to 2 on both
      // axes and leaves the point itself free.
      const double mx = 1.5, my = 1.5;
      const std::vector<OdGePoint3d> badge = {at(mx - 0.5, my - 0.5), at(mx - 0.5, my + 0.5), at(mx + 0.5, my + 0.5),
                                              at(mx + 0.5, my - 0.5)};
      OdCmEntityColor yellow;
      yellow.setColorIndex(2);
      setColor(draw, yellow);
      draw->subEntityTraits().setFillType(kOdGiFillAlways);
      polygon(draw, badge);
      // Back to the caller's color for the frame and the exclamation mark, which must come after
      // the yellow ground to be seen.
      setColor(draw, color.entityColor());
      draw->subEntityTraits().setFillType(kOdGiFillNever);
      std::vector<OdGePoint3d> ring = badge;
      ring.push_back(badge.front());
      polyline(draw, ring);
      const auto bar = [&](double y0, double y1) {
        const std::vector<OdGePoint3d> r = {at(mx - 1.0 / 32, y0), at(mx - 1.0 / 32, y1), at(mx + 1.0 / 32, y1),
                                            at(mx + 1.0 / 32, y0)};
        draw->subEntityTraits().setFillType(kOdGiFillAlways);
        polygon(draw, r);
        draw->subEntityTraits().setFillType(kOdGiFillNever);
        polygon(draw, r);
      };
      // The long stroke first, then the dot beneath it; both are 1/16 of the size wide.
      bar(my - 1.0 / 16, my + 1.0 / 3);
      bar(my - 5.0 / 16, my - 3.0 / 16);
      break;
    }
    default:
      break;
  }
}

void DrawDottedCurve(OdGiViewportDraw* draw, const OdCmColor& color, const OdGeCurve3d& curve, double spacing)
{
  if (!draw)
    return;
  setTraits(draw, color, kOdGiFillAlways);
  draw->subEntityTraits().setFillType(kOdGiFillNever);
  const double pixel = GetPixelSize(draw);
  // Without a pixel size the number of dashes has no bound: nothing is drawn.
  if (!(pixel > 0.0))
    return;
  // At least two pixels a period, which also covers a spacing of zero.
  const double period = std::max(2.0, spacing);
  const double length = curve.length();
  const double ratio = length / (period * pixel);
  // An endless curve or an overflowing quotient ends here, before the value is rounded and turned
  // into an int.
  if (!std::isfinite(ratio))
    return;
  const double rounded = std::round(ratio);
  const double k = std::max(3.0, rounded);
  if (k <= 4096.0) {
    OdGePoint3dArray points;
    // Three samples a dash, joined between the second and third of each group. A length of 100
    // with a pixel of 0.5 and a spacing of 10 gives a ratio of 20, hence 60 points and 20 dashes,
    // the last one ending at the final sample.
    const int n = static_cast<int>(3 * k);
    curve.getSamplePoints(n, points);
    for (int i = 2; i < static_cast<int>(points.size()); i += 3)
      line(draw, points[i - 1], points[i]);
    return;
  }
  // Past 4096 dashes no samples are taken, which bounds the work at high zoom; a line segment is
  // then drawn solid in one piece.
  if (curve.type() == OdGe::kLineSeg3d) {
    const OdGeLineSeg3d& seg = static_cast<const OdGeLineSeg3d&>(curve);
    line(draw, seg.startPoint(), seg.endPoint());
  } else if (curve.type() == OdGe::kCircArc3d) {
    const OdGeCircArc3d& arc = static_cast<const OdGeCircArc3d&>(curve);
    draw->geometry().circle(arc.center(), arc.radius(), arc.normal());
  }
}

// Each pair of neighboring points is projected, cut and painted on its own, so a dash pattern
// begins anew at every segment. A decoration outside the three known ones keeps the line style of
// the painter's pen.
void DrawPolylineQt(const CVyView* view, QPainter* painter, const OdArray<OdGePoint3d>& points, const QColor& color,
                    Decoration decoration)
{
  if (!view || !painter || points.size() < 2)
    return;
  painter->save();
  QPen pen = painter->pen();
  pen.setColor(color);
  if (decoration == kSolid)
    pen.setStyle(Qt::SolidLine);
  else if (decoration == kDashed)
    pen.setStyle(Qt::DashLine);
  else if (decoration == kDotted)
    pen.setStyle(Qt::DotLine);
  painter->setPen(pen);
  const QRectF rect(0, 0, view->deviceWidth(), view->deviceHeight());
  for (unsigned i = 1; i < points.size(); ++i) {
    QLineF segment(view->WorldToScreen(points[i - 1]), view->WorldToScreen(points[i]));
    // Points that fall on the same screen position are skipped before cutting, as there is no line
    // to paint.
    if (segment.p1() == segment.p2() || !clipToRect(segment, rect))
      continue;
    painter->drawLines(&segment, 1);
  }
  painter->restore();
}

void DrawRectQt(const CVyView* view, QPainter* painter, const OdGePoint3d& corner1, const OdGePoint3d& corner2,
                const QColor& color, Decoration decoration)
{
  // The sides run along the world X and Y axes. Each added corner takes its height from the corner
  // listed before it, and the first corner is repeated to close the outline.
  OdArray<OdGePoint3d> points;
  points.append(corner1);
  points.append(OdGePoint3d(corner1.x, corner2.y, corner1.z));
  points.append(corner2);
  points.append(OdGePoint3d(corner2.x, corner1.y, corner2.z));
  points.append(corner1);
  DrawPolylineQt(view, painter, points, color, decoration);
}
} // namespace VyGiCustBlock
