// Progress positions through intervals and nested objects.
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "vyprogressorutils.h"

using VyProgressorUtils::Progressor;

// A nested object takes up the step its parent is in: 20 to 60 in four gives steps of 10, and 30
// to 40 in two gives steps of 5.
TEST(Progressor, NestedObjectsSplitTheCurrentStep)
{
  Progressor p;
  p.SetInterval(20, 60);
  p.BeginNestedObject(4); // steps of 10
  p.Meter();
  EXPECT_DOUBLE_EQ(p.GetPosition(), 30.0);
  p.BeginNestedObject(2); // the second step, 30..40, in two
  p.Meter();
  EXPECT_DOUBLE_EQ(p.GetPosition(), 35.0);
  EXPECT_EQ(p.GetNestingDepth(), 2);
  p.EndNestedObject(); // completes the second step
  EXPECT_DOUBLE_EQ(p.GetPosition(), 40.0);
  // Ending a level moves to its end even if steps are missing: only two of the four were done, yet
  // the position goes from 40 to 60.
  p.EndNestedObject(); // the whole interval
  EXPECT_DOUBLE_EQ(p.GetPosition(), 60.0);
  EXPECT_EQ(p.GetNestingDepth(), 0);
}

TEST(Progressor, NeverRunsPastItsLevelOrBackwards)
{
  // Without SetInterval the range is 0 to 100, so two steps of 50 reach the end and the other
  // three calls must change nothing.
  Progressor p;
  p.BeginNestedObject(2);
  for (int i = 0; i < 5; ++i)
    p.Meter();
  EXPECT_DOUBLE_EQ(p.GetPosition(), 100.0);
  p.EndNestedObject();
  p.EndNestedObject(); // unmatched: the root stays
  EXPECT_EQ(p.GetNestingDepth(), 0);
  // A new interval puts the position at its start, here back from 100 to 0.
  p.SetInterval(0, 10);
  EXPECT_DOUBLE_EQ(p.GetPosition(), 0.0);
  p.Meter(); // no steps at this level: nothing to advance
  EXPECT_DOUBLE_EQ(p.GetPosition(), 0.0);
}

TEST(Progressor, LabelFallsBackToTheDefault)
{
  Progressor p;
  p.SetDefaultProgressLabel(CVyString(L"Comparing..."));
  EXPECT_EQ(p.GetLabel(), CVyString(L"Comparing..."));
  p.SetLabel(CVyString(L"Reading"));
  EXPECT_EQ(p.GetLabel(), CVyString(L"Reading"));
  p.Start();
  EXPECT_TRUE(p.IsStarted());
  p.Stop();
  EXPECT_FALSE(p.IsStarted());
}

TEST(Progressor, PoolThreadsMeterTogether)
{
  Progressor p;
  // Four threads with 100 calls each make exactly 400 steps of 0.25. A single lost step would
  // leave the position below 100.
  p.BeginNestedObject(400);
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < 100; ++i)
        p.Meter();
    });
  for (auto& w : workers)
    w.join();
  // Read only after all threads are joined, so no step is still under way.
  EXPECT_DOUBLE_EQ(p.GetPosition(), 100.0);
}
