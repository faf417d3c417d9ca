// The drawing aids of a view: the snap point each object-snap mode finds for a pick on each kind
// of curve, running (OSMODE bits) and one-shot alike, in a view where the aperture is one drawing
// unit, with its marker and tip; the lines of the grid a view shows.
#include <QMouseEvent>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "OdaDefs.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvystring.h"
#include "cvytracker.h"
#include "cvyview.h"
#include "support/sdk/drawingfixture.h"

namespace
{
class SnapManager : public CVyInputPointManagerImpl
{
public:
  OdDbDatabase* database = nullptr;
  CVyInputContext context{nullptr};
  OdDbDatabase* GetDatabase() const override { return database; }
  CVyInputContext* GetCurrentInputContext() override { return &context; }
};

struct SnapCase
{
  const char* what;
  int mode;
  // Draws the case's curves through the fixture's append.
  std::function<void(const std::function<OdDbObjectId(OdDbEntity*)>&)> draw;
  std::optional<OdGePoint3d> base;
  OdGePoint3d pick;
  // None: the pick stays where it is.
  std::optional<OdGePoint3d> expected;
};

OdDbEntityPtr line(double x0, double y0, double z0, double x1, double y1, double z1)
{
  OdDbLinePtr l = OdDbLine::createObject();
  l->setStartPoint(OdGePoint3d(x0, y0, z0));
  l->setEndPoint(OdGePoint3d(x1, y1, z1));
  return l;
}

OdDbEntityPtr line(double x0, double y0, double x1, double y1) { return line(x0, y0, 0, x1, y1, 0); }

OdDbEntityPtr circle(double x, double y, double r)
{
  OdDbCirclePtr c = OdDbCircle::createObject();
  c->setCenter(OdGePoint3d(x, y, 0));
  c->setRadius(r);
  return c;
}

OdDbEntityPtr arc(double x, double y, double r, double start, double end)
{
  OdDbArcPtr a = OdDbArc::createObject();
  a->setCenter(OdGePoint3d(x, y, 0));
  a->setRadius(r);
  a->setStartAngle(start);
  a->setEndAngle(end);
  return a;
}

// A closed polyline through the points, each with its bulge.
OdDbEntityPtr outline(std::initializer_list<std::pair<OdGePoint2d, double>> vertices)
{
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  unsigned i = 0;
  for (const auto& v : vertices)
    p->addVertexAt(i++, v.first, v.second);
  p->setClosed(true);
  return p;
}

using Append = std::function<OdDbObjectId(OdDbEntity*)>;
auto drawing(std::initializer_list<std::function<OdDbEntityPtr()>> makers)
{
  std::vector<std::function<OdDbEntityPtr()>> list(makers);
  return [list](const Append& append) {
    for (const auto& make : list)
      append(make().get());
  };
}

using P = OdGePoint3d;

const SnapCase kCases[] = {
  {"crossing lines, one pick", CVyOsnapPoint::kIntersection,
   drawing({[] { return line(5, 0, 15, 10); }, [] { return line(5, 10, 15, 0); }}), {}, P(10.3, 5.2, 0),
   P(10, 5, 0)},
  {"a line through a circle", CVyOsnapPoint::kIntersection,
   drawing({[] { return circle(10, 5, 3); }, [] { return line(4, 5, 16, 5); }}), {}, P(13.2, 5.3, 0), P(13, 5, 0)},
  {"a polyline's side across a line", CVyOsnapPoint::kIntersection,
   drawing({[] { return outline({{{6, 2}, 0}, {{14, 2}, 0}, {{14, 8}, 0}, {{6, 8}, 0}}); },
            [] { return line(12, 0, 12, 4); }}),
   {}, P(12.4, 2.3, 0), P(12, 2, 0)},
  {"one curve alone crosses nothing", CVyOsnapPoint::kIntersection, drawing({[] { return line(5, 0, 15, 10); }}),
   {}, P(10.1, 5.0, 0), {}},
  {"lines at different heights do not meet", CVyOsnapPoint::kIntersection,
   drawing({[] { return line(5, 0, 0, 15, 10, 0); }, [] { return line(5, 10, 3, 15, 0, 3); }}), {},
   P(10.2, 5.1, 0), {}},
  {"they meet as the view sees them", CVyOsnapPoint::kApparentIntersection,
   drawing({[] { return line(5, 0, 0, 15, 10, 0); }, [] { return line(5, 10, 3, 15, 0, 3); }}), {},
   P(10.2, 5.1, 0), P(10, 5, 0)},
  {"perpendicular to a line from the base", CVyOsnapPoint::kPerpendicular,
   drawing({[] { return line(5, 2, 15, 2); }}), P(10, 9, 0), P(12, 2.3, 0), P(10, 2, 0)},
  {"perpendicular to a circle: the nearer of its two", CVyOsnapPoint::kPerpendicular,
   drawing({[] { return circle(10, 5, 2); }}), P(18, 5, 0), P(11.4, 6.4, 0), P(12, 5, 0)},
  // Without a base the point of the line under the pick stands in while the snap waits.
  {"perpendicular waits for a base point", CVyOsnapPoint::kPerpendicular,
   drawing({[] { return line(5, 2, 15, 2); }}), {}, P(12, 2.3, 0), P(12, 2, 0)},
  {"tangent waits for a base point", CVyOsnapPoint::kTangent, drawing({[] { return circle(10, 5, 2); }}), {},
   P(10, 7.3, 0), P(10, 7, 0)},
  {"nothing under the pick: no waiting snap", CVyOsnapPoint::kTangent, drawing({[] { return circle(10, 5, 2); }}),
   {}, P(14, 5, 0), {}},
  // From 5 below the centre of radius 2 the tangent points lie 4/5 below it.
  {"tangent to a circle from the base", CVyOsnapPoint::kTangent, drawing({[] { return circle(10, 5, 2); }}),
   P(10, 0, 0), P(8.0, 5.5, 0), P(10 - 2 * std::sqrt(1 - 0.16), 4.2, 0)},
  {"tangent to an arc from the base", CVyOsnapPoint::kTangent,
   drawing({[] { return arc(10, 5, 2, OdaPI, 2 * OdaPI); }}), P(10, 0, 0), P(11.9, 4.4, 0),
   P(10 + 2 * std::sqrt(1 - 0.16), 4.2, 0)},
  {"tangent to a line: none", CVyOsnapPoint::kTangent, drawing({[] { return line(5, 2, 15, 2); }}), P(10, 9, 0),
   P(12, 2.3, 0), {}},
  {"a circle's centre by a pick on the circle", CVyOsnapPoint::kCenter,
   drawing({[] { return circle(10, 5, 3); }}), {}, P(13.2, 5, 0), P(10, 5, 0)},
  {"an arc's centre by a pick on the arc", CVyOsnapPoint::kCenter,
   drawing({[] { return arc(10, 5, 3, 0, OdaPI); }}), {}, P(10.2, 8.1, 0), P(10, 5, 0)},
  {"a polyline's arc centre", CVyOsnapPoint::kCenter,
   drawing({[] { return outline({{{6, 4}, 0}, {{14, 4}, 1}}); }}), {}, P(10, 8.3, 0), P(10, 4, 0)},
  {"a rectangle's area centre by a pick on its side", CVyOsnapPoint::kGeometricCenter,
   drawing({[] { return outline({{{6, 2}, 0}, {{14, 2}, 0}, {{14, 8}, 0}, {{6, 8}, 0}}); }}), {},
   P(14.2, 5, 0), P(10, 5, 0)},
  {"a half disc's area centre", CVyOsnapPoint::kGeometricCenter,
   drawing({[] { return outline({{{6, 4}, 0}, {{14, 4}, 1}}); }}), {}, P(10, 4.2, 0), P(10, 4 + 16 / (3 * OdaPI), 0)},
  {"an open polyline has none", CVyOsnapPoint::kGeometricCenter,
   drawing({[] {
     OdDbPolylinePtr p = OdDbPolyline::createObject();
     p->addVertexAt(0, OdGePoint2d(6, 2));
     p->addVertexAt(1, OdGePoint2d(14, 2));
     p->addVertexAt(2, OdGePoint2d(14, 8));
     return OdDbEntityPtr(p);
   }}),
   {}, P(14.2, 5, 0), {}},
  {"a line runs on past its end", CVyOsnapPoint::kExtension, drawing({[] { return line(2, 5, 8, 5); }}), {},
   P(11, 5.3, 0), P(11, 5, 0)},
  {"but not along itself", CVyOsnapPoint::kExtension, drawing({[] { return line(2, 5, 8, 5); }}), {},
   P(6, 5.3, 0), {}},
  {"an arc runs on round its circle", CVyOsnapPoint::kExtension,
   drawing({[] { return arc(10, 5, 3, 0, OdaPI); }}), {}, P(10, 1.8, 0), P(10, 2, 0)},
  {"parallel to a line through the base", CVyOsnapPoint::kParallel, drawing({[] { return line(10, 0, 14, 4); }}),
   P(2, 2, 0), P(7, 7.3, 0), P(7.15, 7.15, 0)},
  {"parallel needs a base point", CVyOsnapPoint::kParallel, drawing({[] { return line(10, 0, 14, 4); }}), {},
   P(7, 7.3, 0), {}},
  {"end of a line", CVyOsnapPoint::kEnd, drawing({[] { return line(2, 5, 8, 5); }}), {}, P(7.6, 5.3, 0),
   P(8, 5, 0)},
  {"quadrant of a circle", CVyOsnapPoint::kQuadrant, drawing({[] { return circle(10, 5, 3); }}), {},
   P(10.3, 8.2, 0), P(10, 8, 0)},
};

// A view where the aperture is one drawing unit, and a manager snapping in the test's drawing.
class SnapViewTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    view.setDeviceSize(200, 100);
    view.setFieldHeight(10);
    view.setView(OdGePoint3d(10, 5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
    manager.database = db();
    manager.SetActiveView(&view);
  }
  // The cursor moved to p: the snap tip drawn there ("" for none).
  std::string tipAt(const OdGePoint3d& p)
  {
    QMouseEvent move(QEvent::MouseMove, view.WorldToScreen(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    manager.UpdateTrackers(&move);
    CVyTrackerContext context(nullptr, &view);
    manager.DrawTrackers(&context);
    std::string tip;
    for (const auto& item : context.DrawnItems())
      if (OdDbTextPtr t = OdDbText::cast(item.drawable); !t.isNull())
        tip = CVyString(t->textString()).ansi_str();
    return tip;
  }
  CVyView view;
  SnapManager manager;
};

class OsnapModeTest : public SnapViewTest, public ::testing::WithParamInterface<std::tuple<SnapCase, bool>>
{};

TEST_P(OsnapModeTest, TheModeFindsItsPoint)
{
  const SnapCase& c = std::get<0>(GetParam());
  const bool oneShot = std::get<1>(GetParam());
  c.draw([this](OdDbEntity* entity) { return append(entity); });
  manager.context.EnableOsnapCalculation(true);
  if (oneShot) {
    manager.context.AddOneShotOsnap(c.mode);
    // As the one-shot request does while there is no base.
    if (!c.base && (c.mode == CVyOsnapPoint::kPerpendicular || c.mode == CVyOsnapPoint::kTangent))
      manager.SetDeferredHover(c.mode);
  } else
    manager.SetCurrentOSMODE(static_cast<OdUInt16>(CVyOsnapPoint::OsmodeBit(c.mode)));
  manager.SetBasePoint(c.base ? &*c.base : nullptr);
  const QPointF at = view.WorldToScreen(c.pick);
  QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  manager.UpdateTrackers(&move);
  const OdGePoint3d raw = manager.GetCursor().GetRawPoint();
  const OdGePoint3d final = manager.GetCursor().GetFinalPoint();
  OdGePoint3d snapped;
  int mode = -1;
  if (!c.expected) {
    EXPECT_FALSE(manager.GetOsnapPoint(snapped)) << c.what;
    EXPECT_NEAR(final.x, raw.x, 1e-9) << c.what;
    EXPECT_NEAR(final.y, raw.y, 1e-9) << c.what;
    return;
  }
  ASSERT_TRUE(manager.GetOsnapPoint(snapped, &mode)) << c.what;
  EXPECT_EQ(c.mode, mode) << c.what;
  EXPECT_NEAR(final.x, c.expected->x, 1e-6) << c.what;
  EXPECT_NEAR(final.y, c.expected->y, 1e-6) << c.what;
  EXPECT_NEAR(final.z, c.expected->z, 1e-6) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, OsnapModeTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()));
} // namespace

namespace
{
// The snap the cursor stands on is drawn over the drawing: its mode's marker around the point, the
// same size in pixels whatever the zoom, and a tip naming the mode; no snap, no marker.
TEST_F(OsnapModeTest, TheSnapShowsItsMarkerAndTip)
{
  append(line(5, 0, 15, 10).get());
  append(line(5, 10, 15, 0).get());
  manager.context.EnableOsnapCalculation(true);
  manager.SetCurrentOSMODE(static_cast<OdUInt16>(CVyOsnapPoint::OsmodeBit(CVyOsnapPoint::kIntersection)));
  const auto drawnAt = [&](const OdGePoint3d& p) {
    QMouseEvent move(QEvent::MouseMove, view.WorldToScreen(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    manager.UpdateTrackers(&move);
    CVyTrackerContext context(nullptr, &view);
    manager.DrawTrackers(&context);
    return context.DrawnItems();
  };
  const auto items = drawnAt(P(10.2, 5.1, 0));
  int strokes = 0;
  std::string tip;
  for (const auto& item : items) {
    if (OdDbLinePtr l = OdDbLine::cast(item.drawable); !l.isNull()) {
      ++strokes;
      // The cross's strokes run through the crossing, half a marker (5 pixels, 0.5 here) each way.
      EXPECT_NEAR((l->startPoint() - OdGePoint3d(10, 5, 0)).length(), 0.5 * std::sqrt(2.0), 1e-9);
      EXPECT_NEAR((l->endPoint() - OdGePoint3d(10, 5, 0)).length(), 0.5 * std::sqrt(2.0), 1e-9);
    } else if (OdDbTextPtr t = OdDbText::cast(item.drawable); !t.isNull()) {
      tip = CVyString(t->textString()).ansi_str();
    }
  }
  EXPECT_EQ(strokes, 2) << "an intersection shows a cross";
  EXPECT_EQ(tip, "Intersection");
  EXPECT_TRUE(drawnAt(P(2, 8, 0)).empty()) << "away from the crossing nothing is drawn";
}
} // namespace

namespace
{
// A perpendicular or tangent snap taken with no base point waits for the line's other end: a
// second tangent snap makes the line tangent to both curves, a plain point the line square to or
// touching the first curve from there.
struct DeferredCase
{
  const char* what;
  int mode;
  std::function<void(const Append&)> draw;
  OdGePoint3d firstPick;
  // A second tangent snap picked there, else a plain point.
  bool secondTangent;
  OdGePoint3d second;
  // None: the first point stays where it was picked.
  std::optional<OdGePoint3d> first;
  std::optional<OdGePoint3d> secondFound;
};

const DeferredCase kDeferredCases[] = {
  {"outer tangent of two circles", CVyOsnapPoint::kTangent,
   drawing({[] { return circle(0, 0, 10); }, [] { return circle(50, 0, 5); }}), P(0, 10, 0), true, P(50, 5, 0),
   P(1, std::sqrt(99.0), 0), P(50.5, std::sqrt(99.0) / 2, 0)},
  {"inner tangent of two circles", CVyOsnapPoint::kTangent,
   drawing({[] { return circle(0, 0, 10); }, [] { return circle(50, 0, 5); }}), P(0, 10, 0), true, P(50, -5, 0),
   P(3, 10 * std::sqrt(0.91), 0), P(48.5, -5 * std::sqrt(0.91), 0)},
  {"tangent to an arc where the arc runs", CVyOsnapPoint::kTangent,
   drawing({[] { return arc(0, 0, 10, OdaPI, 2 * OdaPI); }, [] { return circle(50, 0, 5); }}), P(0, -10, 0), true,
   P(50, 5, 0), P(3, -10 * std::sqrt(0.91), 0), P(48.5, 5 * std::sqrt(0.91), 0)},
  {"concentric circles have no common tangent", CVyOsnapPoint::kTangent,
   drawing({[] { return circle(0, 0, 10); }, [] { return circle(0, 0, 5); }}), P(0, 10, 0), true, P(0, 5, 0), {},
   {}},
  {"tangent from the next point", CVyOsnapPoint::kTangent, drawing({[] { return circle(0, 0, 10); }}),
   P(-6, 8, 0), false, P(-30, 0, 0), P(-10.0 / 3, std::sqrt(100 - 100.0 / 9), 0), {}},
  {"perpendicular from the next point", CVyOsnapPoint::kPerpendicular,
   drawing({[] { return line(0, -50, 100, -50); }}), P(30, -50, 0), false, P(60, -20, 0), P(60, -50, 0), {}},
  {"no tangent to a line: the pick stays", CVyOsnapPoint::kTangent, drawing({[] { return line(0, -50, 100, -50); }}),
   P(30, -50, 0), false, P(60, -20, 0), {}, {}},
};

class DeferredSnapTest : public SnapViewTest, public ::testing::WithParamInterface<DeferredCase>
{};

TEST_P(DeferredSnapTest, TheSnapIsFoundFromTheOtherEnd)
{
  const DeferredCase& c = GetParam();
  SCOPED_TRACE(c.what);
  c.draw([this](OdDbEntity* entity) { return append(entity); });
  manager.SetBasePoint(nullptr);
  OdGePoint3d provisional;
  ASSERT_TRUE(manager.DeferSnap(c.mode, c.firstPick, provisional));
  EXPECT_NEAR((provisional - c.firstPick).length(), 0.0, 1e-9) << "the pick on the curve stands in";
  manager.SettleDeferred(nullptr, provisional);
  // The next request is drawn from the point that stands in.
  manager.SetBasePoint(&provisional);
  OdGePoint3d end = c.second;
  if (c.secondTangent) {
    EXPECT_EQ(manager.TangentFromDeferred(c.second, end), c.secondFound.has_value());
    if (c.secondFound)
      EXPECT_NEAR((end - *c.secondFound).length(), 0.0, 1e-9);
  }
  manager.SettleDeferred(&provisional, end);
  OdGePoint3d first;
  ASSERT_EQ(manager.TakeDeferredBase(first), c.first.has_value());
  if (c.first)
    EXPECT_NEAR((first - *c.first).length(), 0.0, 1e-9);
  EXPECT_FALSE(manager.TakeDeferredBase(first)) << "taken once";
}

INSTANTIATE_TEST_SUITE_P(Table, DeferredSnapTest, ::testing::ValuesIn(kDeferredCases));

// While a one-shot tangent snap with no base is asked for, the cursor stops on the circle under
// it, the tip saying the snap waits; once asked no more, the circle does not hold the cursor.
TEST_F(SnapViewTest, AWaitingSnapShowsOnTheCurveUnderTheCursor)
{
  append(circle(10, 5, 3).get());
  manager.context.EnableOsnapCalculation(true);
  manager.SetCurrentOSMODE(static_cast<OdUInt16>(CVyOsnapPoint::OsmodeBit(CVyOsnapPoint::kTangent)));
  manager.SetDeferredHover(CVyOsnapPoint::kTangent);
  EXPECT_EQ(tipAt(P(10.2, 8.3, 0)), "Deferred Tangent");
  OdGePoint3d snapped;
  ASSERT_TRUE(manager.GetOsnapPoint(snapped));
  EXPECT_NEAR((snapped - OdGePoint3d(10, 5, 0)).length(), 3.0, 1e-9);
  manager.SetDeferredHover(0);
  manager.SetCurrentOSMODE(static_cast<OdUInt16>(CVyOsnapPoint::OsmodeBit(CVyOsnapPoint::kEnd)));
  EXPECT_EQ(tipAt(P(10.2, 8.3, 0)), "");
  EXPECT_FALSE(manager.GetOsnapPoint(snapped));
}

// Running perpendicular and tangent snaps with no base wait as the one-shot does, with its marker
// and tip, unless another running mode finds its point in the aperture.
struct RunningWaitCase
{
  const char* what;
  OdUInt16 osmode;
  OdGePoint3d pick;
  const char* tip;
  std::optional<OdGePoint3d> expected;
};

const RunningWaitCase kRunningWaitCases[] = {
  {"running perpendicular on a line", 128, P(10, 2.2, 0), "Deferred Perpendicular", P(10, 2, 0)},
  {"running tangent on a circle", 256, P(15, 8.7, 0), "Deferred Tangent", P(15, 8.5, 0)},
  {"an endpoint in the aperture keeps its priority", 129, P(5.3, 2.2, 0), "Endpoint", P(5, 2, 0)},
  {"a centre in the aperture keeps its priority", 4 | 256, P(15, 8.6, 0), "Center", P(15, 7, 0)},
  {"perpendicular and tangent: the first in OSMODE order waits", 128 | 256, P(15, 8.7, 0),
   "Deferred Perpendicular", P(15, 8.5, 0)},
  {"no curve under the aperture: nothing", 128 | 256, P(10, 5, 0), "", {}},
};

void PrintTo(const RunningWaitCase& c, std::ostream* os) { *os << c.what; }

class RunningWaitTest : public SnapViewTest, public ::testing::WithParamInterface<RunningWaitCase>
{};

TEST_P(RunningWaitTest, TheRunningSnapWaitsAsTheOneShotDoes)
{
  const RunningWaitCase& c = GetParam();
  SCOPED_TRACE(c.what);
  append(line(5, 2, 15, 2).get());
  append(circle(15, 7, 1.5).get());
  manager.context.EnableOsnapCalculation(true);
  manager.SetCurrentOSMODE(c.osmode);
  manager.SetBasePoint(nullptr);
  EXPECT_EQ(tipAt(c.pick), c.tip);
  OdGePoint3d point = manager.GetCursor().GetFinalPoint();
  if (c.expected)
    EXPECT_NEAR((point - *c.expected).length(), 0.0, 1e-9);
  // Answered with it, the request leaves a waiting snap only where its tip said so.
  manager.FollowRunningSnap(nullptr, point);
  manager.SettleDeferred(nullptr, point);
  const OdGePoint3d provisional = point;
  manager.SettleDeferred(&provisional, P(10, -20, 0));
  OdGePoint3d first;
  EXPECT_EQ(manager.TakeDeferredBase(first), std::string(c.tip).rfind("Deferred", 0) == 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RunningWaitTest, ::testing::ValuesIn(kRunningWaitCases));

// A running tangent picked on one circle, then on another, draws the line touching both.
TEST_F(SnapViewTest, TwoRunningTangentPicksTouchBothCircles)
{
  append(circle(0, 0, 2).get());
  append(circle(20, 0, 2).get());
  manager.context.EnableOsnapCalculation(true);
  manager.SetCurrentOSMODE(256);
  const auto answer = [&](const OdGePoint3d* base, const OdGePoint3d& at) {
    manager.SetBasePoint(base);
    QMouseEvent move(QEvent::MouseMove, view.WorldToScreen(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    manager.UpdateTrackers(&move);
    OdGePoint3d point = manager.GetCursor().GetFinalPoint();
    manager.FollowRunningSnap(base, point);
    manager.SettleDeferred(base, point);
    return point;
  };
  view.setFieldHeight(40);
  const OdGePoint3d provisional = answer(nullptr, P(0.5, 2.1, 0));
  const OdGePoint3d end = answer(&provisional, P(19.5, 2.1, 0));
  EXPECT_NEAR((end - P(20, 2, 0)).length(), 0.0, 1e-6);
  OdGePoint3d first;
  ASSERT_TRUE(manager.TakeDeferredBase(first));
  EXPECT_NEAR((first - P(0, 2, 0)).length(), 0.0, 1e-6);
}

// A request from another base than the deferred point's drops the snap; nothing under the pick
// defers nothing.
TEST_F(SnapViewTest, AnotherBaseOrNothingUnderThePickDefersNothing)
{
  append(circle(0, 0, 10).get());
  OdGePoint3d provisional;
  EXPECT_FALSE(manager.DeferSnap(CVyOsnapPoint::kTangent, P(40, 40, 0), provisional));
  ASSERT_TRUE(manager.DeferSnap(CVyOsnapPoint::kTangent, P(0, 10, 0), provisional));
  manager.SettleDeferred(nullptr, provisional);
  const OdGePoint3d other(5, 5, 0);
  manager.SettleDeferred(&other, P(-30, 0, 0));
  OdGePoint3d first;
  EXPECT_FALSE(manager.TakeDeferredBase(first));
}
} // namespace

#include "cvydisplaydevice.h"
#include "cvyviewdrawinfo.h"

namespace
{
struct GridCase
{
  const char* what;
  std::function<void(OdDbDatabase*)> set;
  // The view's height in drawing units over 100 pixels (the window is 200 x 100).
  double height;
  int minor, major;
};

// A 20 x 10 view centred on (10, 5) unless the case says otherwise: how many lines of each kind
// the grid has.
const GridCase kGridCases[] = {
  {"off", [](OdDbDatabase* db) { db->setGRIDMODE(false); }, 10, 0, 0},
  {"every unit, a major one every 5", [](OdDbDatabase*) {}, 10, 21 + 11 - 5 - 3, 5 + 3},
  {"LIMITS bound it unless it goes beyond",
   [](OdDbDatabase* db) {
     db->setGRIDDISPLAY(0);
     db->setLIMMIN(OdGePoint2d(0, 0));
     db->setLIMMAX(OdGePoint2d(4, 4));
   },
   10, 5 + 5 - 2, 2},
  {"too dense and not adaptive: none", [](OdDbDatabase* db) { db->setGRIDUNIT(OdGePoint2d(0.2, 0.2)); }, 10, 0, 0},
  {"too dense and adaptive: its major lines", [](OdDbDatabase* db) {
     db->setGRIDUNIT(OdGePoint2d(0.2, 0.2));
     db->setGRIDDISPLAY(3);
   },
   10, 21 + 11 - 5 - 3, 5 + 3},
  {"no spacing of its own: the snap's", [](OdDbDatabase* db) {
     db->setGRIDUNIT(OdGePoint2d(0, 0));
     db->setSNAPUNIT(OdGePoint2d(2, 2));
   },
   10, 11 + 6 - 3 - 2, 3 + 2},
};

class GridLinesTest : public DrawingTest, public ::testing::WithParamInterface<GridCase>
{};

TEST_P(GridLinesTest, TheGridHasItsLines)
{
  const GridCase& c = GetParam();
  db()->setGRIDMODE(true);
  db()->setGRIDUNIT(OdGePoint2d(1, 1));
  db()->setGRIDMAJOR(5);
  db()->setGRIDDISPLAY(2);
  c.set(db());
  CVyView view;
  view.setDeviceSize(200, 100);
  view.setFieldHeight(c.height);
  view.setView(OdGePoint3d(10, 5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  CVyViewDrawInfo info;
  info.InitializeFromVyView(&view);
  info.InitializeOutputSize(200, 100);
  const auto lines = CVyDisplayDevice::GridLines(info, db());
  int minor = 0, major = 0;
  bool majorsLast = true;
  for (const auto& line : lines) {
    (line.major ? major : minor)++;
    majorsLast = majorsLast && (line.major || major == 0);
  }
  EXPECT_EQ(minor, c.minor) << c.what;
  EXPECT_EQ(major, c.major) << c.what;
  EXPECT_TRUE(majorsLast) << c.what << ": major lines are drawn over the others";
}

INSTANTIATE_TEST_SUITE_P(Table, GridLinesTest, ::testing::ValuesIn(kGridCases));

// A view tilted out of the plan shows no grid; nor does a view whose spacing is not finite.
TEST_F(DrawingTest, AGridOnlyForAPlanView)
{
  db()->setGRIDMODE(true);
  CVyView view;
  view.setDeviceSize(200, 100);
  view.setFieldHeight(10);
  view.setView(OdGePoint3d(10, 5, 0), OdGeVector3d(1, 1, 1), OdGeVector3d::kZAxis);
  CVyViewDrawInfo info;
  info.InitializeFromVyView(&view);
  info.InitializeOutputSize(200, 100);
  EXPECT_TRUE(CVyDisplayDevice::GridLines(info, db()).empty());
}
} // namespace
