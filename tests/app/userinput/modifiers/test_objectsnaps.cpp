/*
 * Tests object snaps at three levels: the parsing of snap names, whole requests with typed text
 * and scripted picks, and the extended intersection tracker driven by hand. Text given to
 * typeAhead and the callables queued in scriptedWaits play the user, the latter in the order they
 * were pushed. The geometry is small enough to work out on paper, so each expected point follows
 * from the curves drawn in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeEllipArc3d.h"
#include "Ge/GeKnotVector.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeNurbCurve3d.h"
#include "support/userinput/inputtestsupport.h"
#include "userinput/cvyextendedintersectiontracker.h"
#include "userinput/cvygetpointmodifier.h"

using namespace noru::test::userinput;

namespace
{
// Builds one scripted answer to a wait. It moves the cursor and the primary point before it
// returns the point, so that code looking at the engine sees the same position as the answer. The
// point is captured by value because the callable runs later, when the caller's temporary is gone.
std::function<OdResBufPtr(CVyUserIOImpl*)> pick(const OdGePoint3d& p)
{
  return [p](CVyUserIOImpl* engine) {
    engine->GetCursor().SetRawPoint(p);
    engine->SetPrimaryPoint(p, true);
    return pointAnswer(p);
  };
}

class ObjectSnapTest : public InputTest
{
protected:
  // Appends a flat line at z 0 to model space. The space is opened for write here and given back
  // when the smart pointer goes out of scope, so calls can follow one another.
  OdDbObjectId line(double x0, double y0, double x1, double y1)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x0, y0, 0));
    l->setEndPoint(OdGePoint3d(x1, y1, 0));
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(l.get());
  }
  bool shown(const char* text) const { return inputHub.prompts.contains(QString::fromUtf8(text)); }
};

struct NameCase
{
  const wchar_t* name;
  int code;
  int mode;
};

class SnapNameTest : public ObjectSnapTest, public ::testing::WithParamInterface<NameCase>
{};

// The mode is compared only when the name is accepted, so the 0 in the refused rows is a filler.
// IsOsnapMode must agree with GetOsnapMode on each name.
TEST_P(SnapNameTest, TypedNamesGiveTheirModes)
{
  const NameCase& c = GetParam();
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  int mode = -1;
  EXPECT_EQ(c.code, modifier.GetOsnapMode(c.name, mode));
  if (c.code == 5100) {
    EXPECT_EQ(c.mode, mode);
  }
  EXPECT_EQ(c.code == 5100, modifier.IsOsnapMode(c.name));
}

// A name needs its underscore and enough letters: END and _E are refused, _END passes. Case does
// not matter, and a longer form such as _ENDpoint is accepted too. _NON succeeds with mode 0, so a
// zero mode is no sign of failure; the code has to be tested.
INSTANTIATE_TEST_SUITE_P(Table, SnapNameTest,
                         ::testing::Values(NameCase{L"_E", -5001, 0}, NameCase{L"_N", -5001, 0},
                                           NameCase{L"_", -5001, 0}, NameCase{L"END", -5001, 0},
                                           NameCase{L"_END", 5100, 1}, NameCase{L"_end", 5100, 1},
                                           NameCase{L"_ENDpoint", 5100, 1}, NameCase{L"_CEN", 5100, 3},
                                           NameCase{L"_GCEN", 5100, 11}, NameCase{L"_NON", 5100, 0},
                                           NameCase{L"_APP", 5100, 12}, NameCase{L"_PAR", 5100, 14}));

// Mode n maps to bit n - 1, so 6 gives 1 << 5 = 32 and 16 gives 0x8000. Zero and negative modes
// have no bit and give 0.
TEST_F(ObjectSnapTest, SnapBitsAndDisplayNames)
{
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  EXPECT_EQ(0, CVyGetPointModifier::SnapBit(0));
  EXPECT_EQ(0, CVyGetPointModifier::SnapBit(-1));
  EXPECT_EQ(1, CVyGetPointModifier::SnapBit(1));
  EXPECT_EQ(32, CVyGetPointModifier::SnapBit(6));
  EXPECT_EQ(0x8000, CVyGetPointModifier::SnapBit(16));
  EXPECT_EQ(CVyString(L"Virtual intersection"), modifier.ConvertToString(12));
  EXPECT_EQ(CVyString(L"ESnaps"), modifier.ConvertToString(16));
  EXPECT_EQ(CVyString(L"ESnaps"), modifier.ConvertToString(15));
}

// The pick lies about 0.14 units from the end at 4,0 and must come back as exactly that end.
TEST_F(ObjectSnapTest, AnEndpointSnapAtAPointPrompt)
{
  line(0, 0, 4, 0);
  typeAhead(L"end ");
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(3.9, 0.1, 0)));
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Point", nullptr, nullptr, result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(4, 0, 0))) << result.x << "," << result.y;
  EXPECT_EQ(nullptr, CVyGetPointModifier::GetType());
}

TEST_F(ObjectSnapTest, ASnapThatFindsNothingSaysSo)
{
  line(0, 0, 4, 0);
  // DoOsnap is called directly here, without a GetPoint request around it, so the test sets the
  // active view itself.
  document->io.SetActiveView(&document->view);
  typeAhead(L"3,3 ");
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  const OdUInt16 osmode = document->io.GetCurrentOSMODE();
  OdGePoint3d result;
  EXPECT_EQ(5000, modifier.DoOsnap(L"_MID", result));
  EXPECT_TRUE(shown("\nNo Midpoint found for specified point."));
  EXPECT_EQ(osmode, document->io.GetCurrentOSMODE()) << "the snap setting comes back";
}

// The pick is the same one that the endpoint test pulls to 4,0; with _non it must stay at 3.9,0.1.
TEST_F(ObjectSnapTest, TheNoneSnapReturnsThePick)
{
  line(0, 0, 4, 0);
  typeAhead(L"_non 3.9,0.1 ");
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Point", nullptr, nullptr, result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(3.9, 0.1, 0)));
}

TEST_F(ObjectSnapTest, APerpendicularSnapAsksTo)
{
  typeAhead(L"0,0 ");
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  OdGePoint3d result;
  // The returned code is ignored on purpose: the drawing is empty, and only the prompt matters
  // here.
  modifier.DoOsnap(L"_PER", result);
  EXPECT_TRUE(shown("\nto "));
}

// Neither segment reaches the result. The first ends at x 1 and the second starts at y 1, so 3,0
// exists only when both are extended.
TEST_F(ObjectSnapTest, AnIntersectionSnapOfTwoLinesExtendsThem)
{
  line(0, 0, 1, 0);
  line(3, 1, 3, 2);
  typeAhead(L"int ");
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(0.5, 0, 0)));
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(3, 1.5, 0)));
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Point", nullptr, nullptr, result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(3, 0, 0))) << result.x << "," << result.y;
  EXPECT_TRUE(shown("and "));
}

// The pick at 2,0 selects the bottom segment, which extended along y 0 meets x 6 at 6,0. The other
// segment runs along x 4, parallel to the second line, and could give no point at all.
TEST_F(ObjectSnapTest, APolylineTakesPartWithTheSegmentAtItsPick)
{
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  pline->addVertexAt(0, OdGePoint2d(0, 0));
  pline->addVertexAt(1, OdGePoint2d(4, 0));
  pline->addVertexAt(2, OdGePoint2d(4, 4));
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  space->appendOdDbEntity(pline.get());
  // Gives model space back before line() opens it for write again.
  space.release();
  line(6, 1, 6, 2);
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(2, 0, 0)));
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(6, 1.5, 0)));
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  OdGePoint3d result;
  ASSERT_EQ(5100, modifier.DoOsnap(L"_INT", result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(6, 0, 0))) << result.x << "," << result.y;
}

TEST_F(ObjectSnapTest, ParallelLinesHaveNoIntersection)
{
  line(0, 0, 4, 0);
  line(0, 2, 4, 2);
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(1, 0, 0)));
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(1, 2, 0)));
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  OdGePoint3d result;
  EXPECT_EQ(5000, modifier.DoOsnap(L"_INT", result));
  EXPECT_TRUE(shown("\nNo Intersection found for specified point."));
}

// The cursor sits right on the crossing at 2,0, where both lines are equally near. The tracker
// must then keep its first object empty instead of choosing one of them.
TEST_F(ObjectSnapTest, TwoCurvesUnderTheApertureTakeNoFirstObject)
{
  line(0, 0, 4, 0);
  line(2, -2, 2, 2);
  CVyUserIOExtendedIntersectionTracker tracker(nullptr, 6);
  document->io.SetActiveView(&document->view);
  document->io.GetCursor().SetRawPoint(OdGePoint3d(2, 0, 0));
  document->io.SetPrimaryPoint(OdGePoint3d(2, 0, 0), true);
  document->io.ClearOsnapPoint();
  tracker.UpdateInternal(&document->io, &document->view);
  EXPECT_TRUE(tracker.GetFirstObject().empty());
  EXPECT_FALSE(tracker.IsIntersectionFound());
}

// The curves meet where they meet in space, both extended: a line through a circle's plane meets
// it only on its rim, circles in crossing planes meet where both pass, ellipses and splines
// take part like any curve. The apparent form meets as the view sees it, on the first curve.
TEST(ExtendedIntersection, CurvesMeetInSpaceOrAsTheViewSeesThem)
{
  using P = OdGePoint3d;
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  const OdGeCircArc3d circle(P(0, 0, 0), z, 5.0);
  const double k[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  OdGePoint3dArray control;
  for (const P& p : {P(0, 0, 0), P(1, 2, 0), P(2, 2, 0), P(3, 1, 0), P(4, 0, 0)})
    control.append(p);
  // A cubic with five control points needs 5 + 3 + 1 = 9 knots, so a change to the points has to
  // change the knot array as well.
  const OdGeNurbCurve3d spline(3, OdGeKnotVector(9, k), control, OdGeDoubleArray());
  const OdGeEllipArc3d ellipse(P(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4.0, 2.0);
  const OdGeEllipArc3d quarter(P(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 4.0, 2.0, 0.0, OdaPI4);
  const struct
  {
    const char* what;
    // The members are references because the cases hold different curve classes. Temporaries
    // written in the braces below live as long as the array itself, since aggregate initialization
    // extends their lifetime.
    const OdGeCurve3d& first;
    const OdGeCurve3d& second;
    bool apparent;
    std::vector<P> expected;
  } cases[] = {
    {"line through a circle's rim", OdGeLineSeg3d(P(0.5, 0, -4.5), P(6, 0, 1)), circle, false, {P(5, 0, 0)}},
    {"line through a circle's inside", OdGeLineSeg3d(P(0, 0, -5), P(3, 0, 5)), circle, false, {}},
    {"circles in crossing planes",
     OdGeCircArc3d(P(3, 0, 0), OdGeVector3d::kYAxis, 2.0),
     circle,
     false,
     {P(5, 0, 0)}},
    {"lines meeting in space",
     OdGeLineSeg3d(P(0, 0, 0), P(1, 1, 1)),
     OdGeLineSeg3d(P(2, 0, 2), P(2, 1, 2)),
     false,
     {P(2, 2, 2)}},
    {"skew lines", OdGeLineSeg3d(P(0, 0, 0), P(1, 0, 0)), OdGeLineSeg3d(P(3, -1, 5), P(3, 1, 5)), false, {}},
    {"skew lines seen from above",
     OdGeLineSeg3d(P(0, 0, 0), P(1, 0, 0)),
     OdGeLineSeg3d(P(3, -1, 5), P(3, 1, 5)),
     true,
     {P(3, 0, 0)}},
    {"ellipse and line",
     OdGeLineSeg3d(P(0, 1, 0), P(0.5, 1, 0)),
     ellipse,
     false,
     {P(-2 * std::sqrt(3.0), 1, 0), P(2 * std::sqrt(3.0), 1, 0)}},
    {"elliptical arc extended",
     OdGeLineSeg3d(P(-2, 0, 0), P(-2, 0.1, 0)),
     quarter,
     false,
     {P(-2, -std::sqrt(3.0), 0), P(-2, std::sqrt(3.0), 0)}},
    {"spline and line", OdGeLineSeg3d(P(0, 1, 0), P(0.1, 1, 0)), spline, false, {}},
    {"spline and a line beside it", OdGeLineSeg3d(P(2, 0, -1), P(2, 0, 1)), spline, false, {}},
  };
  // Worked values: the rim line climbs as fast as it moves in x, so from 0.5,-4.5 it reaches z 0
  // at x 5, while the inside line crosses that plane at x 1.5 and misses the rim. The ellipse at y
  // 1 gives x² = 16 · (1 - 1/4) = 12, hence ±2√3. The elliptical arc lies at positive x, so its
  // points at x -2 come only from extending it.
  for (const auto& c : cases) {
    std::vector<P> found =
      CVyUserIOExtendedIntersectionTracker::Intersections(c.first, c.second, c.apparent, z);
    // Puts the points in order of x, then y, so the test does not depend on the order in which
    // they are found. Expected lists must be written in that order.
    std::sort(found.begin(), found.end(),
              [](const P& a, const P& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The label picks the check: a case whose name starts with "spline" is judged by its count and
    // its y values, and its expected list is not read. Renaming such a case changes how it is
    // tested.
    if (std::string(c.what).rfind("spline", 0) == 0) {
      // The spline rises to y 1.5 and back: a line at y 1 crosses it twice, one beside it never.
      EXPECT_EQ(found.size(), std::string(c.what) == "spline and line" ? 2u : 0u) << c.what;
      for (const P& p : found)
        EXPECT_NEAR(p.y, 1.0, 1e-7) << c.what;
      continue;
    }
    // Has to stop the test on a mismatch, because the loop below indexes the expected list by the
    // number found.
    ASSERT_EQ(found.size(), c.expected.size()) << c.what;
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_TRUE(found[i].isEqualTo(c.expected[i], OdGeTol(1e-7)))
        << c.what << ": " << found[i].x << "," << found[i].y << "," << found[i].z;
  }
}

// Points typed at the "of" and "and" prompts stand for the picks: the circle is found at the
// first, the 3D line at the second, and they meet on the circle's rim only.
TEST_F(ObjectSnapTest, TypedPointsAtAnIntersectionSnapAreItsPicks)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(0, 0, 0));
  circle->setRadius(5);
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  space->appendOdDbEntity(circle.get());
  OdDbLinePtr slanted = OdDbLine::createObject();
  slanted->setStartPoint(OdGePoint3d(0.5, 0, -4.5));
  slanted->setEndPoint(OdGePoint3d(6, 0, 1));
  space->appendOdDbEntity(slanted.get());
  space.release();
  // The cursor stands far from both: only the typed points can find the curves.
  document->io.SetActiveView(&document->view);
  document->io.GetCursor().SetRawPoint(OdGePoint3d(100, 100, 0));
  // Both typed points lie exactly on their curves: 0,5,0 is on the circle of radius 5, and 1,0,-4
  // is on the slanted line, half a unit past its start in x and z.
  typeAhead(L"int 0,5,0 1,0,-4 ");
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetPoint(L"Point", nullptr, nullptr, result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(5, 0, 0))) << result.x << "," << result.y << "," << result.z;
}

TEST_F(ObjectSnapTest, TheIntersectionNearerTheCursorWins)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(0, 0, 0));
  circle->setRadius(2);
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  space->appendOdDbEntity(circle.get());
  space.release();
  line(-5, 0, -4, 0);
  CVyUserIOExtendedIntersectionTracker tracker(nullptr, 6);
  // Sets the cursor, the primary point and an empty snap point together before each update, as the
  // tracker is run here without a request or a wait.
  auto at = [&](const OdGePoint3d& p) {
    document->io.GetCursor().SetRawPoint(p);
    document->io.SetPrimaryPoint(p, true);
    document->io.ClearOsnapPoint();
  };
  document->io.SetActiveView(&document->view);
  at(OdGePoint3d(-4.5, 0, 0));
  tracker.UpdateInternal(&document->io, &document->view);
  ASSERT_FALSE(tracker.GetFirstObject().empty());
  // The second stage may begin only after a first object is held, which the assertion above makes
  // sure of; the next update then looks for the curve to meet it.
  tracker.SetSecondStage(true);
  at(OdGePoint3d(1.4, 1.4, 0));
  tracker.UpdateInternal(&document->io, &document->view);
  ASSERT_TRUE(tracker.IsIntersectionFound());
  EXPECT_TRUE(tracker.GetIntersectionPoint().isEqualTo(OdGePoint3d(2, 0, 0)))
    << tracker.GetIntersectionPoint().x;
}
// Without a view the nearer point in the drawing wins, however close both are.
TEST_F(ObjectSnapTest, WithoutAViewTheNearerPointInTheDrawingWins)
{
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenter(OdGePoint3d(0, 0, 0));
  circle->setRadius(0.4);
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(drawing->getModelSpaceId().openObject(OdDb::kForWrite));
  space->appendOdDbEntity(circle.get());
  space.release();
  line(-20, 0, -19, 0);
  // The circle is cut at 0.4 and -0.4. From 0.3,0.3 these are about 0.32 and 0.76 units away, and
  // the other pass mirrors this. Running both sides catches a tracker that keeps whichever point
  // it computes first.
  for (double x : {0.3, -0.3}) {
    // A new tracker for each pass, so that neither the first object nor the second stage carries
    // over.
    CVyUserIOExtendedIntersectionTracker tracker(nullptr, 6);
    auto at = [&](const OdGePoint3d& p) {
      document->io.GetCursor().SetRawPoint(p);
      document->io.SetPrimaryPoint(p, true);
      document->io.ClearOsnapPoint();
    };
    at(OdGePoint3d(-19.5, 0, 0));
    tracker.UpdateInternal(&document->io, nullptr);
    ASSERT_FALSE(tracker.GetFirstObject().empty());
    tracker.SetSecondStage(true);
    at(OdGePoint3d(x, 0.3, 0));
    // The null view leaves no pixel scale to measure by, so the distance has to be taken in
    // drawing units.
    tracker.UpdateInternal(&document->io, nullptr);
    ASSERT_TRUE(tracker.IsIntersectionFound());
    EXPECT_NEAR(tracker.GetIntersectionPoint().x, x > 0 ? 0.4 : -0.4, 1e-9) << x;
  }
}
} // namespace
