/*
 * Checks the area of a hatch and the outlines of its loops against values worked out by hand. Each
 * test builds a hatch loop by loop from polylines or curve edges, then asks for the area, where
 * nesting and style decide what is added or taken away, or for the outlines, where curves come
 * back as points. The spline test instead rewrites the hatch's kept groups, as if the loop had
 * been read from a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DbHatch.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeEllipArc2d.h"
#include "OdaDefs.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
using Points = std::vector<OdGePoint2d>;

// A square with its lower left corner at (x, y), running counterclockwise unless told otherwise.
Points square(double x, double y, double side, bool clockwise = false)
{
  Points p{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
  // Swapping the second and fourth corners turns the direction round and keeps the first corner:
  // (0, 0), (0, 10), (10, 10), (10, 0) for a side of 10.
  if (clockwise)
    std::swap(p[1], p[3]);
  return p;
}

class HatchAreaTest : public DbTest
{
};

TEST_F(HatchAreaTest, TheAreaIsTheOuterLoopsLessTheirIslands)
{
  struct Case
  {
    const char* what;
    std::function<void(OdDbHatch&)> loops;
    double area;
  };
  const Case cases[] = {
    {"a square", [](OdDbHatch& h) { h.appendLoop(1, square(0, 0, 10)); }, 100},
    {"a square drawn clockwise", [](OdDbHatch& h) { h.appendLoop(1, square(0, 0, 10, true)); }, 100},
    {"a square with a hole",
     [](OdDbHatch& h) {
       h.appendLoop(1, square(0, 0, 10));
       h.appendLoop(16, square(3, 3, 4));
     },
     84},
    {"a hole drawn the same way round as its outer loop, listed first",
     [](OdDbHatch& h) {
       // Flags, order and direction give no hint that this is the hole, since both loops carry 0
       // and run clockwise. Only its place inside the other loop does, and the area is still 100 -
       // 16.
       h.appendLoop(0, square(3, 3, 4, true));
       h.appendLoop(0, square(0, 0, 10, true));
     },
     84},
    {"two outer loops side by side",
     [](OdDbHatch& h) {
       h.appendLoop(1, square(0, 0, 2));
       h.appendLoop(1, square(5, 0, 3));
     },
     13},
    {"a circle edge of radius 2",
     [](OdDbHatch& h) {
       // The edge is a local variable that is gone when the area is computed, so the hatch must
       // have taken its own copy by then.
       OdGeCircArc2d circle(OdGePoint2d(1, 1), 2);
       h.appendLoop(1, OdDbHatch::EdgeArray{&circle});
     },
     4 * M_PI},
    {"a full ellipse edge of radii 3 and 1",
     [](OdDbHatch& h) {
       // The major axis lies along Y, which must not change the area π · 3 · 1.
       OdGeEllipArc2d ellipse(OdGePoint2d(0, 0), OdGeVector2d(0, 1), OdGeVector2d(-1, 0), 3, 1);
       h.appendLoop(1, OdDbHatch::EdgeArray{&ellipse});
     },
     3 * M_PI},
    {"a half-disc of radius 5 bulged out of a square's side",
     [](OdDbHatch& h) { h.appendLoop(1, square(0, 0, 10), {0, 1, 0, 0}); },
     100 + M_PI * 25 / 2},
    {"a half-disc bulged into a square's side",
     [](OdDbHatch& h) { h.appendLoop(1, square(0, 0, 10), {0, -1, 0, 0}); },
     100 - M_PI * 25 / 2},
  };
  // In the last two rows the bulge sits on the second vertex, so the right side, 10 long, becomes
  // a half circle of radius 5. On a counterclockwise square 1 bows outwards and -1 inwards.
  for (const Case& c : cases) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    c.loops(*hatch);
    EXPECT_NEAR(hatch->area(), c.area, 1e-9) << c.what;
  }
}

TEST_F(HatchAreaTest, TheStyleSaysWhichNestedIslandsCount)
{
  // Rings of 10, 6 and 2 about one centre.
  struct Case
  {
    OdDbHatch::HatchStyle style;
    double area;
  };
  // kNormal alternates between filled and empty, 100 - 36 + 4 = 68; kOuter stops at the first
  // island, 64; kIgnore fills the outer square whole, 100.
  for (const Case& c : {Case{OdDbHatch::kNormal, 100 - 36 + 4}, Case{OdDbHatch::kOuter, 100 - 36},
                        Case{OdDbHatch::kIgnore, 100}}) {
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    hatch->appendLoop(1, square(0, 0, 10));
    hatch->appendLoop(16, square(2, 2, 6));
    hatch->appendLoop(0, square(4, 4, 2));
    hatch->setHatchStyle(c.style);
    EXPECT_NEAR(hatch->area(), c.area, 1e-9) << c.style;
  }
}

TEST_F(HatchAreaTest, EveryLoopsOutlineComesBackWithItsFlags)
{
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  EXPECT_TRUE(hatch->loopOutlines().empty());
  EXPECT_EQ(hatch->area(), 0.0);
  hatch->appendLoop(1, square(0, 0, 10), {0, 1, 0, 0});
  OdGeCircArc2d circle(OdGePoint2d(5, 5), 1);
  hatch->appendLoop(16, OdDbHatch::EdgeArray{&circle});
  const std::vector<OdDbHatch::LoopOutline> loops = hatch->loopOutlines();
  ASSERT_EQ(loops.size(), 2u);
  // Only the bit passed to appendLoop is tested, so the type may carry further flags.
  EXPECT_EQ(loops[0].type & 1, 1);
  EXPECT_EQ(loops[1].type & 16, 16);
  // The corners alone would make 4 points, or 5 with the first repeated at the end.
  EXPECT_GT(loops[0].points.size(), 5u) << "the bulge is flattened into points";
  for (const OdGePoint2d& p : loops[1].points)
    EXPECT_NEAR(p.distanceTo(OdGePoint2d(5, 5)), 1, 1e-9);
}

// A spline edge read from a file: a closed quadratic B-spline over the corners of a square.
TEST_F(HatchAreaTest, ASplineEdgeIsFlattenedAlongItsCurve)
{
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->appendLoop(0, square(0, 0, 1));
  OdDbKeptGroups g = oddbKeptGroupsOf(hatch.get())->list();
  // Replace the polyline loop (from its type up to the style group) by an edge loop of one spline.
  const auto isCode = [](int code) { return [code](const OdDbKeptGroup& k) { return k.code == code; }; };
  // Positions are kept as offsets because erase and insert invalidate iterators into the list.
  const auto first = std::find_if(g.begin(), g.end(), isCode(92)) - g.begin();
  const auto last = std::find_if(g.begin() + first, g.end(), isCode(75)) - g.begin();
  // If either code were missing, last would equal the size of the list and the erase below would
  // cut off its whole tail.
  ASSERT_LT(last, static_cast<std::ptrdiff_t>(g.size()));
  auto group = [](int code, const std::string& v) { return OdDbKeptGroup{code, v, {}}; };
  // Groups 95 and 96 announce the 6 knots and 3 control points pushed below, so they must change
  // together with those lists. The numbers also fit each other: 3 points + degree 2 + 1 = 6 knots.
  OdDbKeptGroups edge{group(92, "1"), group(93, "1"), group(72, "4"), group(94, "2"), group(73, "0"),
                      group(74, "0"), group(95, "6"), group(96, "3")};
  for (const char* k : {"0", "0", "0", "1", "1", "1"})
    edge.push_back(group(40, k));
  for (const auto& [x, y] : {std::pair<const char*, const char*>{"0", "0"}, {"4", "0"}, {"0", "4"}}) {
    edge.push_back(group(10, x));
    edge.push_back(group(20, y));
  }
  edge.push_back(group(97, "0"));
  g.erase(g.begin() + first, g.begin() + last);
  g.insert(g.begin() + first, edge.begin(), edge.end());
  hatch->setKeptGroups(g);
  const std::vector<OdDbHatch::LoopOutline> loops = hatch->loopOutlines();
  ASSERT_EQ(loops.size(), 1u);
  // The quadratic Bezier's middle (2, 1) lies on the outline, the middle control point does not.
  bool middle = false;
  for (const OdGePoint2d& p : loops[0].points) {
    // At its middle the curve is (P0 + 2 · P1 + P2) / 4, here ((0 + 8 + 0) / 4, (0 + 0 + 4) / 4) =
    // (2, 1).
    middle = middle || p.distanceTo(OdGePoint2d(2, 1)) < 1e-9;
    EXPECT_GT(p.distanceTo(OdGePoint2d(4, 0)), 0.5);
  }
  EXPECT_TRUE(middle);
  // The loop closes along the Y axis: the region between the curve and its chord, two thirds of
  // the control triangle (the flattened curve's, within a little).
  EXPECT_NEAR(hatch->area(), 16.0 / 3.0, 1e-2);
}
} // namespace
