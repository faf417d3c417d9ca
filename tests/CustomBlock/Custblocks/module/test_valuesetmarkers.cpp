// Value-set ticks: the allowed values of a parameter on the part of its line or arc that the
// view shows, on the grid of the current value, never more than can be told apart.
#include "Custblocks/graphics/VyCustBlockMarkers.h"

#include "cvyview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace VyCustBlockMarkers;

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A top view of the rectangle from (0,-25) to (100,25) on a device of 200 by 100 pixels.
struct View
{
  View()
  {
    view.setDeviceSize(200, 100);
    view.setView(OdGePoint3d(50, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
    view.setFieldHeight(50);
  }
  CVyView view;
};

std::shared_ptr<RawMarkersLinear> along(double value, double increment, double minimum, double maximum,
                                        OdArray<double> list = OdArray<double>())
{
  auto marker = std::make_shared<RawMarkersLinear>();
  marker->direction = OdGeVector3d::kXAxis;
  marker->value = value;
  marker->increment = increment;
  marker->minimum = minimum;
  marker->maximum = maximum;
  marker->list = list;
  return marker;
}

std::vector<double> xs(const TickList& ticks)
{
  std::vector<double> values;
  for (const Tick& tick : ticks)
    values.push_back(std::round(tick.first.x * 1000) / 1000);
  return values;
}

TickList ticksOf(std::shared_ptr<RawMarkers> marker, const CVyView* view,
                 const OdGeMatrix3d& xform = OdGeMatrix3d::kIdentity)
{
  RawMarkerList markers{marker};
  TrimMarkersByView(view, xform, markers);
  TickList ticks;
  SimplifyMarkers(xform, markers, ticks);
  return ticks;
}

TEST(ValueSetMarkersTest, LinearTicksFollowTheVisiblePartOfTheLineOnTheValuesGrid)
{
  View v;
  const struct
  {
    const char* what;
    std::shared_ptr<RawMarkersLinear> marker;
    std::vector<double> expected;
  } rows[] = {
    {"increment 10 from 20, no maximum, value 35", along(35, 10, 20, 0), {25, 35, 45, 55, 65, 75, 85, 95}},
    {"the maximum cuts the line", along(35, 10, 20, 60), {25, 35, 45, 55}},
    {"a list shows only its visible values", along(50, 0, 0, 0, OdArray<double>{-10, 5, 50, 150}), {5, 50}},
    {"a step below 0.7 pixels shows nothing", along(0, 0.2, 0, 0), {}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(xs(ticksOf(row.marker, &v.view)), row.expected) << row.what;
  EXPECT_TRUE(ticksOf(along(35, 10, 20, 0), nullptr).empty()) << "no view, no ticks";
}

TEST(ValueSetMarkersTest, AnOpenIntervalIsClippedToTheViewAndTooManyTicksAreNotDrawn)
{
  // A line that leaves the view far to the right: the ticks stop at its edge.
  View v;
  auto open = along(0, 10, 0, 0);
  RawMarkerList markers{open};
  TrimMarkersByView(&v.view, OdGeMatrix3d::kIdentity, markers);
  ASSERT_EQ(open->intervals.size(), 1u);
  EXPECT_NEAR(open->intervals[0].upper, 100, 1e-9) << "not the largest double";

  // Ten thousand steps of 2 pixels each on a device that shows them all: beyond the cap.
  CVyView wide;
  wide.setDeviceSize(20000, 100);
  wide.setView(OdGePoint3d(5000, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis);
  wide.setFieldHeight(50);
  EXPECT_TRUE(ticksOf(along(0, 1, 0, 0), &wide).empty());
  // A line out of the view shows nothing.
  auto away = along(0, 10, 0, 0);
  away->origin = OdGePoint3d(0, 1000, 0);
  EXPECT_TRUE(ticksOf(away, &v.view).empty());
}

TEST(ValueSetMarkersTest, AngularTicksGoRoundTheWholeCircleOnTheCurrentAngle)
{
  View v;
  auto arc = std::make_shared<RawMarkersAngular>();
  arc->origin = OdGePoint3d(50, 0, 0);
  arc->direction = OdGeVector3d::kXAxis;
  arc->radius = 10;
  arc->value = kPi / 8;
  arc->increment = kPi / 4;
  const TickList ticks = ticksOf(arc, &v.view);
  ASSERT_EQ(ticks.size(), 8u);
  for (const Tick& tick : ticks) {
    EXPECT_NEAR(tick.first.distanceTo(arc->origin), 10, 1e-9);
    const double angle = std::atan2(tick.second.y, tick.second.x);
    const double steps = (angle - kPi / 8) / (kPi / 4);
    EXPECT_NEAR(steps, std::round(steps), 1e-9) << "on the grid of the current angle";
  }
  // A list shows every angle, within its limits or not.
  auto listed = std::make_shared<RawMarkersAngular>(*arc);
  listed->increment = 0;
  listed->minimum = 0;
  listed->maximum = kPi / 2;
  listed->list = OdArray<double>{0.1, 3.0};
  EXPECT_EQ(ticksOf(listed, &v.view).size(), 2u);
}

TEST(ValueSetMarkersTest, AReferenceScaledByTwoDrawsItsTicksTwiceAsLong)
{
  View v;
  const OdGeMatrix3d twice = OdGeMatrix3d::scaling(2.0);
  const TickList ticks = ticksOf(along(10, 10, 0, 40), &v.view, twice);
  ASSERT_FALSE(ticks.empty());
  EXPECT_NEAR(ticks.front().second.length(), 2.0, 1e-12);
  EXPECT_NEAR(ticks.front().first.x, 0.0, 1e-9);
  EXPECT_NEAR(ticks.back().first.x, 80.0, 1e-9) << "values in block units, placed through the transform";
}
} // namespace
