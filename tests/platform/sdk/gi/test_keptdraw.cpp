// What the classes kept group by group hand the graphics system when they draw: ellipses,
// splines, hatches, paragraph text, old-form polylines, solids, faces and dimensions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../db2/blockfixture.h"
#include "support/sdk/girecorder.h"
#include "DbDimension.h"
#include "DbEllipse.h"
#include "DbFace.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbHatch.h"
#include "DbLeader.h"
#include "DbMText.h"
#include "DbPolylines.h"
#include "DbSolid.h"
#include "DbSpline.h"
#include "Ge/GeNurbCurve3d.h"
#include "DbTrace.h"
#include "Gi/GiBaseVectorizer.h"
#include "OdaDefs.h"
#include "RxObjectImpl.h"

namespace
{
using noru::test::GiRecorder;
using noru::test::Recorded;

// Compares each axis separately, so a failure shows which coordinate is off. The tolerance is
// absolute, and a mismatch does not stop the test.
void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9)
{
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Kept groups hold their values as text, so numbers pass through the library's own formatter
// before they are put in one.
std::string num(double v) { return oddbFormatReal(v); }

// Draws entities of the test drawing into a recorder instead of onto a device. A test appends an
// entity to model space, calls draw, and then reads the recorded primitives by kind. Records pile
// up from one draw to the next, so a test that draws again clears recorder.items first when it
// counts afresh.
class KeptDrawTest : public blocktest::BlockTest
{
protected:
  void SetUp() override
  {
    // The base set-up runs first because the context below is given the inherited db.
    BlockTest::SetUp();
    context = OdRxObjectImpl<OdGiContextForDbDatabase>::createObject();
    context->setDatabase(db);
    vectorizer.setContext(context.get());
    vectorizer.setOutput(&recorder);
    recorder.vectorizer = &vectorizer;
  }
  // Opens the entity by its id and returns what doDraw reports. The recorder is not cleared here.
  bool draw(const OdDbObjectId& id)
  {
    OdDbEntityPtr entity = id.safeOpenObject();
    return vectorizer.doDraw(entity.get());
  }
  // An old-form polyline in model space with its vertices (x, y, bulge) after it.
  OdDbObjectId addOldPolyline(const std::vector<std::vector<double>>& vertices, int flags)
  {
    // The vertices and the sequence end are appended to model space as entries of their own and
    // then given the polyline as owner, so an iterator over model space still meets them. The
    // flags go unchanged into group 70; a value of 1 closes the polyline.
    OdDb2dPolylinePtr pline = OdDb2dPolyline::createObject();
    pline->setKeptGroups({{100, "AcDb2dPolyline", {}}, {70, std::to_string(flags), {}}});
    const OdDbObjectId id = append(db->getModelSpaceId(), pline);
    // Each inner vector must hold at least three numbers, as x, y and bulge are read without a
    // length check.
    for (const std::vector<double>& v : vertices) {
      OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
      vertex->setKeptGroups({{100, "AcDbVertex", {}},
                             {100, "AcDb2dVertex", {}},
                             {10, num(v[0]), {}},
                             {20, num(v[1]), {}},
                             {30, "0", {}},
                             {42, num(v[2]), {}}});
      append(db->getModelSpaceId(), vertex);
      // Setting the owner after the append leaves the polyline as owner, whatever owner the append
      // gave.
      vertex->setOwnerId(id);
    }
    OdDbSequenceEndPtr end = OdDbSequenceEnd::createObject();
    append(db->getModelSpaceId(), end);
    end->setOwnerId(id);
    return id;
  }

  OdGiContextForDbDatabasePtr context;
  OdGiBaseVectorizer vectorizer;
  GiRecorder recorder;
};

TEST_F(KeptDrawTest, EllipsesDrawWholeOrAsTheirArcAndBadAxesDrawNothing)
{
  struct Case
  {
    double start, end, ratio;
    OdGeVector3d major;
    // Number of ellipse records expected; 0 means that the values are refused and nothing is
    // drawn.
    size_t drawn;
  };
  // In the third case the end, 0.5, comes before the start, pi, so the arc sweeps pi + 0.5, about
  // 3.64 radians, passing through zero.
  const Case cases[] = {
    {0.0, Oda2PI, 0.5, OdGeVector3d(4, 0, 0), 1},  // whole
    {0.0, OdaPI, 0.5, OdGeVector3d(0, 4, 0), 1},   // half, turned
    {OdaPI, 0.5, 0.25, OdGeVector3d(4, 0, 0), 1},  // end before start: runs through zero
    {0.0, Oda2PI, 0.5, OdGeVector3d(0, 0, 0), 0},  // no major axis
    {0.0, Oda2PI, -1.0, OdGeVector3d(4, 0, 0), 0}, // a negative ratio
  };
  for (const Case& c : cases) {
    recorder.items.clear();
    OdDbEllipsePtr e = OdDbEllipse::createObject();
    e->set(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5, 0.0, Oda2PI);
    // A sound ellipse is built first and its groups are then overwritten, so that bad axes and
    // ratios reach the drawing code the way a file would deliver them. Groups 11 and 21 hold the
    // major axis, 40 the ratio, 41 and 42 the start and end.
    OdDbKeptGroups g = e->keptGroups().list();
    for (OdDbKeptGroup& group : g) {
      if (group.code == 11)
        group.value = num(c.major.x);
      if (group.code == 21)
        group.value = num(c.major.y);
      if (group.code == 40)
        group.value = num(c.ratio);
      if (group.code == 41)
        group.value = num(c.start);
      if (group.code == 42)
        group.value = num(c.end);
    }
    e->setKeptGroups(g);
    const OdDbObjectId id = append(db->getModelSpaceId(), e);
    draw(id);
    ASSERT_EQ(recorder.ofKind("ellipse").size(), c.drawn) << c.start << " " << c.end;
    if (c.drawn) {
      const Recorded r = recorder.ofKind("ellipse").front();
      expectNear(r.center, OdGePoint3d(1, 2, 0));
      // Both major axes that draw are 4 long, so the radius is 4 whichever way the ellipse is
      // turned. The minor radius follows from the ratio: 4 x 0.5 = 2, or 4 x 0.25 = 1.
      EXPECT_NEAR(r.radius, 4.0, 1e-9);
      EXPECT_NEAR(r.minor, 4.0 * c.ratio, 1e-9);
    }
  }
}

TEST_F(KeptDrawTest, SplinesDrawTheirNurbsOrACurveThroughTheirFitPoints)
{
  OdDbSplinePtr controlled = OdDbSpline::createObject();
  // Four control points are the fewest that a cubic can have, which gives a single span.
  controlled->setNurbsData(3, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
  draw(append(db->getModelSpaceId(), controlled));
  EXPECT_EQ(recorder.ofKind("nurbs").size(), 1u);

  // Only fit points: a smooth run that passes through each of them.
  recorder.items.clear();
  OdDbSplinePtr fitted = OdDbSpline::createObject();
  // Group 74 counts the fit points, and each run of 11, 21, 31 gives one: (0,0,0), (5,5,0) and
  // (10,0,0). No control points or knots are filed, so the curve has to be worked out from these
  // points.
  fitted->setKeptGroups({{100, "AcDbSpline", {}},
                         {70, "8", {}},
                         {71, "3", {}},
                         {74, "3", {}},
                         {11, "0", {}},
                         {21, "0", {}},
                         {31, "0", {}},
                         {11, "5", {}},
                         {21, "5", {}},
                         {31, "0", {}},
                         {11, "10", {}},
                         {21, "0", {}},
                         {31, "0", {}}});
  draw(append(db->getModelSpaceId(), fitted));
  EXPECT_EQ(recorder.ofKind("nurbs").size(), 1u) << "a curve, not the fit points' polygon";
  EXPECT_TRUE(recorder.ofKind("polyline").empty());
  // The cubic drawn runs through each fit point, at its share of the chords' length.
  OdGeNurbCurve3d curve;
  // The two chords are equally long, about 7.07 each, so the middle fit point falls at parameter
  // 0.5.
  ASSERT_TRUE(fitted->getFitCurve(curve));
  EXPECT_EQ(curve.degree(), 3);
  expectNear(curve.evalPoint(0.0), OdGePoint3d(0, 0, 0));
  expectNear(curve.evalPoint(0.5), OdGePoint3d(5, 5, 0));
  expectNear(curve.evalPoint(1.0), OdGePoint3d(10, 0, 0));

  // Knots that do not fit the control points: the control polygon, no failure.
  recorder.items.clear();
  OdDbSplinePtr broken = OdDbSpline::createObject();
  broken->setNurbsData(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  OdDbKeptGroups g = broken->keptGroups().list();
  // Every knot becomes -5 and one more is added at the end, so the knots neither rise nor match in
  // number what the degree and control points call for.
  for (OdDbKeptGroup& group : g)
    if (group.code == 40)
      group.value = "-5";
  g.push_back({40, "1", {}});
  broken->setKeptGroups(g);
  draw(append(db->getModelSpaceId(), broken));
  EXPECT_EQ(recorder.items.size(), 1u);
}

// An open curve filed by its fit points alone, with chords of unequal lengths: its end tangents
// are one and a half end chords less half the next, as long as the run of chords, and the curve
// is the one ezdxf makes of the same points (its control points, knots and points along it, as
// ezdxf 0.18 computed them).
TEST_F(KeptDrawTest, AnOpenFitPointSplineWithoutTangentsIsTheCurveOtherReadersMake)
{
  struct Case
  {
    std::vector<OdGePoint3d> fit;
    // An open cubic through n fit points has n + 2 control points here: 6 for the four points, 8
    // for the six.
    std::vector<OdGePoint3d> control;
    // Pairs of a curve parameter from 0 to 1 and the point expected there. They check the knots as
    // well as the control points, since wrong knots would shift these points.
    std::vector<std::pair<double, OdGePoint3d>> along;
  };
  const Case cases[] = {
    {{{0, 0, 0}, {1, 3, 0}, {10, 6, 0}, {14, 1, 0}},
     {{0, 0, 0},
      {-0.745355992500, 0.745355992500, 0},
      {2.597611459741, 5.666127018503, 0},
      {9.413103225096, 8.119605247811, 0},
      {13.649110953259, 3.105334280449, 0},
      {14, 1, 0}},
     {{0.25, {2.432486200496, 4.394407911045, 0}},
      {0.5, {7.032587801558, 6.484479452819, 0}},
      {0.8, {12.169085255638, 4.444806784906, 0}}}},
    {{{0, 0, 0}, {2, 1, 0}, {3, 5, 1}, {9, 6, 0}, {10, 2, 2}, {15, 0, 0}},
     {{0, 0, 0},
      {0.717219138187, -0.143443827637, -0.143443827637},
      {3.142864377216, 1.331435765876, -0.123068289003},
      {1.461230690448, 6.263337331105, 2.036209136618},
      {10.588050797013, 7.658735790872, -1.539642032706},
      {8.730417135578, 0.770688652529, 3.467220259278},
      {13.350084177231, 0.235702260396, 0.942809041582},
      {15, 0, 0}},
     {{0.25, {2.727638487485, 4.364556517734, 0.933550621251}},
      {0.5, {8.087302944245, 6.507969922831, -0.071270227331}},
      {0.8, {10.662422064880, 1.250541568704, 2.015549796073}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fit.size() << " fit points");
    OdDbKeptGroups groups = {
      {100, "AcDbSpline", {}}, {70, "8", {}}, {71, "3", {}}, {74, std::to_string(c.fit.size()), {}}};
    // Each point adds its three groups together in the order 11, 21, 31, so the coordinates of one
    // point stay next to each other in the list.
    for (const OdGePoint3d& p : c.fit)
      for (const auto& [code, value] : {std::pair{11, p.x}, std::pair{21, p.y}, std::pair{31, p.z}})
        groups.push_back({code, oddbFormatReal(value), {}});
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setKeptGroups(groups);
    OdGeNurbCurve3d curve;
    ASSERT_TRUE(spline->getFitCurve(curve));
    // Fatal, because the loop below indexes the expected points by the curve's own count.
    ASSERT_EQ(curve.numControlPoints(), static_cast<int>(c.control.size()));
    for (int i = 0; i < curve.numControlPoints(); ++i)
      expectNear(curve.controlPointAt(i), c.control[static_cast<std::size_t>(i)], 1e-9);
    for (const auto& [u, p] : c.along)
      expectNear(curve.evalPoint(u), p, 1e-9);
    // The start derivative, by hand: (1.5 q1 - 0.5 q2) of the length of the chords' run.
    double total = 0.0;
    for (std::size_t k = 1; k < c.fit.size(); ++k)
      total += c.fit[k].distanceTo(c.fit[k - 1]);
    // In the first case the chords are (1,3) and (9,3), so 1.5 x (1,3) - 0.5 x (9,3) = (-3,3).
    // Scaled to the chords' total length of about 19.05, this gives (-13.47, 13.47). The curve
    // therefore sets off to the left, which is why its second control point has a negative x.
    const OdGeVector3d start = ((c.fit[1] - c.fit[0]) * 1.5 - (c.fit[2] - c.fit[1]) * 0.5).normal() * total;
    // A clamped cubic starts with the derivative 3 (P1 - P0) / u, where u is the first knot after
    // the four equal ones at the start, hence knotAt(4). Adding the vector to the origin only
    // turns it into a point that expectNear can compare.
    const OdGePoint3d derivative =
      OdGePoint3d::kOrigin + (c.control[1] - c.control[0]) * (3.0 / curve.knotAt(4));
    expectNear(derivative, OdGePoint3d::kOrigin + start, 1e-9);
  }
}

TEST_F(KeptDrawTest, ASolidHatchFillsItsLoopsAndAPatternDrawsItsLinesWithinThem)
{
  OdDbHatchPtr solid = OdDbHatch::createObject();
  solid->setPattern(OdDbHatch::kPreDefined, L"SOLID");
  solid->appendLoop(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  solid->appendLoop(16, {{4, 4}, {6, 4}, {6, 6}});
  solid->setColorIndex(3);
  draw(append(db->getModelSpaceId(), solid));
  // The island must not come out as a second polygon, as that would be filled too and hide the
  // hole it stands for.
  const std::vector<Recorded> areas = recorder.ofKind("polygon");
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].fill, kOdGiFillAlways);
  EXPECT_EQ(areas[0].color, 3);
  // Both loops are in the one area, the inner one joined to the outer.
  const std::vector<OdGePoint3d>& p = areas[0].points;
  EXPECT_NE(std::find(p.begin(), p.end(), OdGePoint3d(10, 10, 0)), p.end());
  EXPECT_NE(std::find(p.begin(), p.end(), OdGePoint3d(6, 6, 0)), p.end());

  recorder.items.clear();
  OdDbHatchPtr bulged = OdDbHatch::createObject();
  OdHatchPatternLine line;
  // Neighbouring lines lie one unit apart in y; the line's other values keep their defaults.
  line.m_patternOffset = OdGeVector2d(0, 1);
  bulged->setPattern(OdDbHatch::kCustomDefined, L"LINES", OdHatchPattern{line});
  // Two vertices are enough for a closed loop here, because both the segment out and the segment
  // back are bulged.
  bulged->appendLoop(1, {{0, 0}, {10, 0}}, {1.0, 1.0});
  draw(append(db->getModelSpaceId(), bulged));
  const std::vector<Recorded> lines = recorder.ofKind("polyline");
  EXPECT_TRUE(recorder.ofKind("polygon").empty());
  // Two half turns of bulge 1 make a circle of radius 5 about (5, 0); the pattern's level lines
  // one apart cross it from edge to edge, y = -4 to 4.
  ASSERT_GE(lines.size(), 9u);
  // Each stroke must be level, lie at a whole y, and end on the circle: at y = 3 it runs from x =
  // 1 to x = 9. The radius is held only to 0.05, which leaves room for arcs approximated by short
  // chords. The count above is a minimum, so strokes where a line just touches the circle at y = 5
  // or -5 are allowed.
  for (const Recorded& stroke : lines) {
    ASSERT_EQ(stroke.points.size(), 2u);
    EXPECT_NEAR(stroke.points[0].y, stroke.points[1].y, 1e-9);
    EXPECT_NEAR(stroke.points[0].y, std::round(stroke.points[0].y), 1e-9);
    for (const OdGePoint3d& q : stroke.points)
      EXPECT_NEAR(q.distanceTo(OdGePoint3d(5, 0, 0)), 5.0, 0.05);
  }

  // Lines too dense to draw leave the boundary.
  recorder.items.clear();
  OdDbHatchPtr dense = OdDbHatch::createObject();
  OdHatchPatternLine fine;
  // At this spacing a box 10 units high would need about ten million lines.
  fine.m_patternOffset = OdGeVector2d(0, 1e-6);
  dense->setPattern(OdDbHatch::kCustomDefined, L"FINE", OdHatchPattern{fine});
  dense->appendLoop(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  draw(append(db->getModelSpaceId(), dense));
  ASSERT_EQ(recorder.ofKind("polyline").size(), 1u);
  // Four corners at least; a repeated closing point is also accepted.
  EXPECT_GE(recorder.ofKind("polyline")[0].points.size(), 4u);
}

TEST_F(KeptDrawTest, AGradientHatchIsAShellColouredAlongItsRun)
{
  // A 10 x 4 box from red to blue: its corners take the colour of where they lie along the
  // gradient's angle; an inverted name runs the other way, one colour runs to its tint.
  struct Case
  {
    const char* what;
    double angle;
    const char* name;
    bool oneColor;
    // Used only when oneColor is set; 1.0 takes the far end all the way to white.
    double tint;
    // Colour of the corner at (0, 0) and at (10, 0).
    std::array<int, 3> origin, right;
  };
  // In the case along y both tested corners lie at y = 0, the start of the run, so both are red.
  const Case cases[] = {
    {"along x", 0.0, "LINEAR", false, 0.0, {255, 0, 0}, {0, 0, 255}},
    {"inverted", 0.0, "INVLINEAR", false, 0.0, {0, 0, 255}, {255, 0, 0}},
    {"along y", OdaPI / 2, "LINEAR", false, 0.0, {255, 0, 0}, {255, 0, 0}},
    {"one colour to white", 0.0, "LINEAR", true, 1.0, {255, 0, 0}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->setPattern(OdDbHatch::kPreDefined, L"SOLID");
    hatch->appendLoop(1, {{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    // The gradient's groups are added after those the hatch already holds, so its pattern and loop
    // stay as they were built.
    OdDbKeptGroups g = oddbKeptGroupsOf(hatch.get())->list();
    // Group 421 packs a colour with red in the high byte: 16711680 is 0xFF0000, red, and 255 is
    // blue. Each 463 gives the position of the colour that follows it. The blue entry is filed
    // even in the one-colour case, where 452 and 453 both say 1, so the expected white shows that
    // the tint is used and the spare colour ignored.
    const OdDbKeptGroups gradient = {{450, "1", {}},
                                     {451, "0", {}},
                                     {460, num(c.angle), {}},
                                     {461, "0", {}},
                                     {452, c.oneColor ? "1" : "0", {}},
                                     {462, num(c.tint), {}},
                                     {453, c.oneColor ? "1" : "2", {}},
                                     {463, "0", {}},
                                     {63, "1", {}},
                                     {421, "16711680", {}},
                                     {463, "1", {}},
                                     {421, "255", {}},
                                     {470, c.name, {}}};
    g.insert(g.end(), gradient.begin(), gradient.end());
    hatch->setKeptGroups(g);
    // Fatal, since a hatch not recognised as a gradient would make the checks on the shell below
    // meaningless.
    ASSERT_EQ(hatch->hatchObjectType(), OdDbHatch::kGradientObject);
    recorder.items.clear();
    draw(append(db->getModelSpaceId(), hatch));
    const std::vector<Recorded> shells = recorder.ofKind("shell");
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_TRUE(recorder.ofKind("polygon").empty());
    const Recorded& s = shells[0];
    EXPECT_EQ(s.fill, kOdGiFillAlways);
    EXPECT_EQ(s.drawFlags & OdGiSubEntityTraits::kDrawGradientFill, OdGiSubEntityTraits::kDrawGradientFill);
    ASSERT_EQ(s.points.size(), 4u);
    ASSERT_EQ(s.vertexColors.size(), 4u);
    // The face list gives a vertex count followed by that many indices, so this is one four-sided
    // face over all the points.
    EXPECT_EQ(s.faces, (std::vector<OdInt32>{4, 0, 1, 2, 3}));
    const auto rgb = [](const OdCmEntityColor& k) {
      return std::array<int, 3>{k.red(), k.green(), k.blue()};
    };
    // Corners are found by position rather than by index, so the shell may start its outline at
    // any of them.
    for (size_t i = 0; i < 4; ++i) {
      if (s.points[i] == OdGePoint3d(0, 0, 0))
        EXPECT_EQ(rgb(s.vertexColors[i]), c.origin);
      if (s.points[i] == OdGePoint3d(10, 0, 0))
        EXPECT_EQ(rgb(s.vertexColors[i]), c.right);
    }
  }
  // What the hatch set for its fill is gone after it.
  EXPECT_EQ(vectorizer.drawFlags(), 0u);
}

TEST_F(KeptDrawTest, ParagraphTextBreaksIntoLinesWithoutItsFormattingCodes)
{
  OdDbMTextPtr text = OdDbMText::createObject();
  text->setLocation(OdGePoint3d(10, 20, 0));
  text->setTextHeight(2.0);
  // Worked through: the braces and the font code vanish and leave ONE; \P ends a line; \~ becomes
  // a space and the doubled backslash a single one, giving T W\O; two \P in a row make an empty
  // line; the stacked 1^2 becomes 1/2.
  text->setContents(L"{\\fArial|b0;ONE}\\PT\\~W\\\\O\\P\\P\\S1^2;");
  draw(append(db->getModelSpaceId(), text));
  const std::vector<Recorded> lines = recorder.ofKind("text");
  ASSERT_EQ(lines.size(), 3u) << "the empty line draws nothing";
  EXPECT_EQ(lines[0].text, L"ONE");
  EXPECT_EQ(lines[1].text, L"T W\\O");
  EXPECT_EQ(lines[2].text, L"1/2");
  // Attached at the top left: the first baseline a height below, then a line's spacing each.
  expectNear(lines[0].points[0], OdGePoint3d(10, 18, 0));
  // The line pitch is 5/3 of the text height, here 2 x 5/3 = 3.33. The empty line still takes up
  // its pitch although nothing is drawn for it, so the last text lies three pitches, or 10 units,
  // below the first: the baselines are at 18, 14.67 and 8.
  EXPECT_NEAR(lines[1].points[0].y - lines[0].points[0].y, -2.0 * 5.0 / 3.0, 1e-9);
  EXPECT_NEAR(lines[2].points[0].y - lines[0].points[0].y, -3 * 2.0 * 5.0 / 3.0, 1e-9);

  // Attached at the bottom right, the last line ends at the point.
  recorder.items.clear();
  // The text is raised to write access only for these changes and lowered again, so that draw can
  // open it by its id.
  text->upgradeOpen();
  text->setAttachment(9);
  text->setContents(L"AB");
  text->downgradeOpen();
  draw(text->objectId());
  ASSERT_EQ(recorder.ofKind("text").size(), 1u);
  EXPECT_NEAR(recorder.ofKind("text")[0].points[0].y, 20.0, 1e-9);
  // The recorded point is where the text starts, so right-aligned text begins to the left of its
  // insertion point.
  EXPECT_LT(recorder.ofKind("text")[0].points[0].x, 10.0);
}

TEST_F(KeptDrawTest, AnOldFormPolylineDrawsItsVerticesWithBulgesAndTheVerticesDrawNothing)
{
  // A bulge belongs to the segment that leaves its vertex, so the 1.0 bends the side from (10,0)
  // to (10,10). The flag 1 closes the outline back to the first vertex.
  const OdDbObjectId id = addOldPolyline({{0, 0, 0}, {10, 0, 1.0}, {10, 10, 0}}, 1);
  draw(id);
  ASSERT_EQ(recorder.items.size(), 1u);
  const std::vector<OdGePoint3d>& p = recorder.items[0].points;
  expectNear(p.front(), OdGePoint3d(0, 0, 0));
  expectNear(p.back(), OdGePoint3d(0, 0, 0)); // closed
  // The bulged segment is a half circle about (10, 5) bulging to the right.
  bool farRight = false;
  // The arc has radius 5, so its furthest point is (15, 5). The tolerance of 1e-9 requires one of
  // the drawn points to fall exactly at the middle of the arc.
  for (const OdGePoint3d& q : p)
    farRight = farRight || std::fabs(q.x - 15.0) < 1e-9;
  EXPECT_TRUE(farRight);

  // The vertices and the sequence's end are drawn by their polyline only.
  recorder.items.clear();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  // Model space lists the vertices and the sequence end beside the polyline, so each is drawn on
  // its own here, and a vertex that drew itself would appear twice in a real drawing.
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (it->objectId() != id)
      vectorizer.doDraw(it->entity().get());
  EXPECT_TRUE(recorder.items.empty());
}

TEST_F(KeptDrawTest, SolidsAndTracesFillTheirCornersAndFacesDrawTheirVisibleEdges)
{
  OdDbSolidPtr solid = OdDbSolid::createObject();
  // The corners run in a zigzag, two along the bottom and then two along the top from the left
  // again. Joined in this order they would cross over like a bow tie.
  const OdGePoint3d corners[4] = {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {4, 2, 0}};
  for (int i = 0; i < 4; ++i)
    solid->setPointAt(i, corners[i]);
  draw(append(db->getModelSpaceId(), solid));
  OdDbTracePtr trace = OdDbTrace::createObject();
  for (int i = 0; i < 3; ++i)
    trace->setPointAt(i, corners[i]);
  // The fourth corner repeats the third, which is how a four-corner entity states a triangle; the
  // repeated point must not reach the polygon.
  trace->setPointAt(3, corners[2]);
  draw(append(db->getModelSpaceId(), trace));
  const std::vector<Recorded> areas = recorder.ofKind("polygon");
  ASSERT_EQ(areas.size(), 2u);
  // The third and fourth corners swap places round the outline.
  ASSERT_EQ(areas[0].points.size(), 4u);
  expectNear(areas[0].points[2], OdGePoint3d(4, 2, 0));
  expectNear(areas[0].points[3], OdGePoint3d(0, 2, 0));
  EXPECT_EQ(areas[0].fill, kOdGiFillAlways);
  EXPECT_EQ(areas[1].points.size(), 3u) << "a triangle";

  recorder.items.clear();
  OdDbFacePtr face = OdDbFace::createObject();
  for (int i = 0; i < 4; ++i)
    face->setVertexAt(i, corners[i]);
  OdDbKeptGroups g = face->keptGroups().list();
  // Group 70 is a set of bits, one for each edge, and 2 stands for the second. Each visible edge
  // is a polyline of its own, so 4 - 1 = 3 are expected.
  g.push_back({70, "2", {}}); // the second edge hidden
  face->setKeptGroups(g);
  draw(append(db->getModelSpaceId(), face));
  EXPECT_EQ(recorder.ofKind("polyline").size(), 3u);
}

TEST_F(KeptDrawTest, ADimensionDrawsItsBlockAndWithoutOneFallsBack)
{
  // The two lines in this block are the dimension's ready-made picture, found through the block
  // name in group 2.
  const OdDbObjectId block = addBlock(L"*D1");
  addLine(block, 0, 0, 5, 0);
  addLine(block, 0, 0, 0, 5);
  OdDbRotatedDimensionPtr dim = OdDbRotatedDimension::createObject();
  OdDbKeptGroups g{{100, "AcDbDimension", {}}, {2, "*D1", {}}, {70, "0", {}}};
  dim->setKeptGroups(g);
  ASSERT_TRUE(dim->dimBlockName() == L"*D1");
  dim->setColorIndex(4);
  const OdDbObjectId id = append(db->getModelSpaceId(), dim);
  EXPECT_TRUE(draw(id));
  const std::vector<Recorded> lines = recorder.ofKind("polyline");
  ASSERT_EQ(lines.size(), 2u);
  // The end point is the one given to the block's first line, so the picture is drawn without
  // being moved or scaled.
  expectNear(lines[0].points[1], OdGePoint3d(5, 0, 0));

  // A dimension naming a block the drawing lacks draws without failing.
  {
    // Opened for write in a block of its own, so the dimension is closed again before it is drawn.
    OdDbDimensionPtr open = id.safeOpenObject(OdDb::kForWrite);
    OdDbKeptGroups kept = open->keptGroups().list();
    for (OdDbKeptGroup& group : kept)
      if (group.code == 2)
        group.value = "*D9";
    open->setKeptGroups(kept);
  }
  recorder.items.clear();
  EXPECT_NO_THROW(draw(id));
  // What is drawn instead is left open; the count only shows that the two lines of the old block
  // are no longer used.
  EXPECT_NE(recorder.ofKind("polyline").size(), 2u);
}
// A file that gives a linear dimension without its picture: it is drawn from its points.
TEST_F(KeptDrawTest, ALinearDimensionWithoutABlockIsDrawnFromItsPoints)
{
  OdDbRotatedDimensionPtr dim = OdDbRotatedDimension::createObject();
  dim->setXLine1Point(OdGePoint3d(0, 0, 0));
  dim->setXLine2Point(OdGePoint3d(10, 0, 0));
  dim->setDimLinePoint(OdGePoint3d(5, 5, 0));
  // An empty block name is what sends the drawing to the dimension's own points.
  ASSERT_TRUE(dim->dimBlockName().isEmpty());
  const OdDbObjectId id = append(db->getModelSpaceId(), dim);
  EXPECT_TRUE(draw(id));
  // Two extension lines and the line broken round the text, two arrowheads, the text.
  const std::vector<Recorded> lines = recorder.ofKind("polyline");
  // The first two are the extension lines and the other two the halves of the dimension line on
  // either side of the text.
  ASSERT_EQ(lines.size(), 4u);
  // The second extension line starts 0.0625 above its measured point at y = 0 and runs 0.18 past
  // the dimension line at y = 5, so it ends at 5.18.
  expectNear(lines[1].points[0], OdGePoint3d(10, 0.0625, 0));
  expectNear(lines[1].points[1], OdGePoint3d(10, 5.18, 0));
  EXPECT_EQ(recorder.ofKind("polygon").size(), 2u);
  EXPECT_EQ(recorder.ofKind("text").size(), 1u);
}

TEST_F(KeptDrawTest, ALeaderDrawsItsPathAndAnArrowOfItsStylesSize)
{
  OdDbDimStyleTablePtr styles = OdDbDimStyleTable::cast(db->getDimStyleTableId().safeOpenObject());
  OdDbDimStyleTableRecordPtr standard =
    OdDbDimStyleTableRecord::cast(styles->getAt(L"Standard").safeOpenObject(OdDb::kForWrite));
  standard->setDimasz(0.5);
  // Lets go of the write-open style record before any leader that refers to it is drawn.
  standard.release();
  struct Case
  {
    const char* arrowFlag;
    double secondX; // the first segment runs from (0,0) to (secondX,0)
    size_t arrows;
  };
  // In the last case the first segment, 0.25, is shorter than the arrow size of 0.5, so the arrow
  // is left out while the path is still drawn.
  const Case cases[] = {{"1", 4.0, 1}, {"0", 4.0, 0}, {"1", 0.25, 0} /* shorter than the arrow */};
  for (const Case& c : cases) {
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    // Group 71 switches the arrow on or off. The three vertices are (0,0), (secondX,0) and
    // (secondX,3), so only the length of the first segment changes between the cases.
    leader->setKeptGroups({{100, "AcDbLeader", {}},
                           {3, "Standard", {}},
                           {71, c.arrowFlag, {}},
                           {10, "0", {}},
                           {20, "0", {}},
                           {30, "0", {}},
                           {10, num(c.secondX), {}},
                           {20, "0", {}},
                           {30, "0", {}},
                           {10, num(c.secondX), {}},
                           {20, "3", {}},
                           {30, "0", {}}});
    recorder.items.clear();
    EXPECT_TRUE(draw(append(db->getModelSpaceId(), leader)));
    const std::vector<Recorded> path = recorder.ofKind("polyline");
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0].points.size(), 3u);
    const std::vector<Recorded> arrows = recorder.ofKind("polygon");
    ASSERT_EQ(arrows.size(), c.arrows) << c.arrowFlag << " " << c.secondX;
    if (c.arrows) {
      // Tip at the first vertex, base the style's arrow size along the first segment.
      ASSERT_EQ(arrows[0].points.size(), 3u);
      expectNear(arrows[0].points[0], OdGePoint3d(0, 0, 0));
      // Half the arrow's width is a sixth of its length, 0.5 / 6 = 0.083 to each side, which makes
      // the whole arrow a third as wide as it is long.
      expectNear(arrows[0].points[1], OdGePoint3d(0.5, 0.5 / 6.0, 0));
      expectNear(arrows[0].points[2], OdGePoint3d(0.5, -0.5 / 6.0, 0));
      EXPECT_EQ(arrows[0].fill, kOdGiFillAlways);
    }
  }
}

// Groups as a damaged or hostile file gives them: each class still draws, without failing or
// hanging, whatever its values, counts and order.
TEST_F(KeptDrawTest, MutatedGroupsNeverFailOrHangTheDrawing)
{
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->setPattern(OdDbHatch::kPreDefined, L"SOLID");
  // The loop mixes a bulged, a straight and a clockwise half-circle side, so the arc code is
  // reached from the start.
  hatch->appendLoop(1, {{0, 0}, {10, 0}, {10, 10}}, {0.5, 0.0, -1.0});
  OdDbMTextPtr text = OdDbMText::createObject();
  text->setContents(L"{\\H2;A}\\PB\\S1^2;");
  OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
  ellipse->set(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d(3, 0, 0), 0.5, 1.0, 2.0);
  OdDbSplinePtr spline = OdDbSpline::createObject();
  spline->setNurbsData(3, {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
  OdDbSolidPtr solid = OdDbSolid::createObject();
  OdDbFacePtr face = OdDbFace::createObject();
  // A gradient hatch too: its colours follow the count of them.
  OdDbHatchPtr gradient = OdDbHatch::createObject();
  gradient->setPattern(OdDbHatch::kPreDefined, L"SOLID");
  gradient->appendLoop(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  {
    OdDbKeptGroups g = oddbKeptGroupsOf(gradient.get())->list();
    // One colour is given only by its index in group 63 and the other only as a packed value in
    // group 421, so both ways of reading a colour are exercised.
    g.insert(g.end(), {{450, "1", {}},
                       {460, "0.5", {}},
                       {452, "0", {}},
                       {453, "2", {}},
                       {463, "0", {}},
                       {63, "5", {}},
                       {463, "1", {}},
                       {421, "65280", {}},
                       {470, "LINEAR", {}}});
    gradient->setKeptGroups(g);
  }
  OdDbLeaderPtr leader = OdDbLeader::createObject();
  leader->setKeptGroups({{100, "AcDbLeader", {}},
                         {3, "Standard", {}},
                         {71, "1", {}},
                         {10, "0", {}},
                         {20, "0", {}},
                         {30, "0", {}},
                         {10, "5", {}},
                         {20, "5", {}},
                         {30, "0", {}}});
  std::vector<OdDbEntityPtr> entities{hatch, text, ellipse, spline, solid, face, gradient, leader};
  // Runs parallel to entities: the same index picks an entity and the call that sets its groups,
  // so an entity added to one list needs its match at the same place in the other.
  const std::vector<std::function<void(const OdDbKeptGroups&)>> setters{
    [&](const OdDbKeptGroups& g) { hatch->setKeptGroups(g); },
    [&](const OdDbKeptGroups& g) { text->setKeptGroups(g); },
    [&](const OdDbKeptGroups& g) { ellipse->setKeptGroups(g); },
    [&](const OdDbKeptGroups& g) { spline->setKeptGroups(g); },
    [&](const OdDbKeptGroups& g) { solid->setKeptGroups(g); },
    [&](const OdDbKeptGroups& g) { face->setKeptGroups(g); },
    [&](const OdDbKeptGroups& g) { gradient->setKeptGroups(g); },
    [&](const OdDbKeptGroups& g) { leader->setKeptGroups(g); }};
  // The intact groups are saved once and every round starts from a copy, so damage does not build
  // up and a failing round depends on its own changes alone.
  std::vector<OdDbKeptGroups> originals;
  for (const OdDbEntityPtr& e : entities) {
    append(db->getModelSpaceId(), e);
    originals.push_back(oddbKeptGroupsOf(e.get())->list());
  }
  // Holds zeros, negatives, the edges of the number ranges, non-numbers and empty text. The
  // insertion below picks from it with a literal 13, which has to follow the length of this list.
  const char* const values[] = {"0",   "-1",  "1e308", "-1e308", "nan", "inf",   "2147483647",
                                "999", "0.5", "",      "x",      "-0",  "1e-300"};
  const int codes[] = {10, 20, 11, 21, 40,  41,  42,  50,  51,  70,  71, 72,  73, 91,
                       92, 93, 95, 96, 450, 452, 453, 460, 462, 463, 63, 421, 470};
  // The fixed seed gives the same rounds on every run, so a failure can be found again from the
  // round and entity printed with it.
  std::mt19937 random(58);
  for (int round = 0; round < 3000; ++round) {
    const size_t which = random() % entities.size();
    OdDbKeptGroups g = originals[which];
    const int changes = 1 + static_cast<int>(random() % 4);
    // Stops early once erasures have emptied the list, since the remainder by g.size() would
    // otherwise divide by zero.
    for (int c = 0; c < changes && !g.empty(); ++c) {
      const size_t at = random() % g.size();
      // One of four kinds of damage: replace a value, drop a group, insert a group, or swap two.
      // Dropping and inserting make the filed counts disagree with what follows them, and swapping
      // breaks the order.
      switch (random() % 4) {
      case 0:
        g[at].value = values[random() % (sizeof values / sizeof *values)];
        break;
      case 1:
        g.erase(g.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 2:
        g.insert(g.begin() + static_cast<std::ptrdiff_t>(at),
                 {codes[random() % (sizeof codes / sizeof *codes)], values[random() % 13], {}});
        break;
      default:
        // Both positions may turn out the same, which leaves the list unchanged for this step.
        std::swap(g[at], g[random() % g.size()]);
        break;
      }
    }
    OdDbEntity* e = entities[which].get();
    setters[which](g);
    recorder.items.clear();
    EXPECT_NO_THROW(vectorizer.doDraw(e)) << "round " << round << " entity " << which;
    // The extents are asked for as well, since they too must cope with the damaged groups. Whether
    // a box comes back is not checked, only that nothing is thrown.
    OdGeExtents3d box;
    EXPECT_NO_THROW(e->getGeomExtents(box));
  }
}
} // namespace
