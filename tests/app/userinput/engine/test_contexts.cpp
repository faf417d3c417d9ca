/*
 * Covers the state that goes with an input request: the calculation switches of its context, their
 * cached results and how they nest, and also the reading of zoom scales and several small helpers.
 * The context and helper tests build their object directly, while those on InputTest work with a
 * document and its engine. s_DefaultTrackers, gl_Counter and gl_bTimer are shared by the whole
 * program run, so the tests that use them first bring them to a known state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/userinput/inputtestsupport.h"
#include "userinput/cvyinputselectionhelpers.h"

using namespace noru::test::userinput;

namespace
{
// One row: the input type and Initget flags that go in, and the six switches expected after
// SetDefaultTrackers. The rows are filled by position, so the order of the bools matters.
struct SwitchCase
{
  int type;
  int initget;
  bool grips, snap, ortho, osnap, polar, otrack;
};

class DefaultTrackersTest : public ::testing::TestWithParam<SwitchCase>
{};

TEST_P(DefaultTrackersTest, SetsTheSwitchesOfTheInputType)
{
  const SwitchCase& c = GetParam();
  CVyUserIOContext context(nullptr);
  auto data = std::make_unique<InitgetData>();
  // The flags have to be in the context before SetDefaultTrackers runs, as they change its
  // outcome: the point row with 0x800 differs from the plain one only in osnap being off.
  data->flags = c.initget;
  context.SetInitgetData(std::move(data));
  // Start from everything on so that every switch the row leaves off is seen switched off.
  context.EnableGripsCalculation(true);
  context.EnableSnapCalculation(true);
  context.EnableOrthoCalculation(true);
  context.EnableOsnapCalculation(true);
  context.EnableOtrackCalculation(true);
  context.EnablePolarCalculation(true);
  context.SetDefaultTrackers(c.type);
  EXPECT_EQ(c.grips, context.IsGripsCalculationEnabled());
  EXPECT_EQ(c.snap, context.IsSnapCalculationEnabled());
  EXPECT_EQ(c.ortho, context.IsOrthoCalculationEnabled());
  EXPECT_EQ(c.osnap, context.IsOsnapCalculationEnabled());
  EXPECT_EQ(c.polar, context.IsPolarCalculationEnabled());
  EXPECT_EQ(c.otrack, context.IsOtrackCalculationEnabled());
}

// A corner differs from a point in having no ortho and no polar; type 20 ends with everything off,
// as kInputRaw does.
INSTANTIATE_TEST_SUITE_P(
  Rows, DefaultTrackersTest,
  ::testing::Values(SwitchCase{kInputBase, 0, true, false, false, false, false, false},
                    SwitchCase{kInputPoint, 0, true, true, true, true, true, true},
                    SwitchCase{kInputPoint, 0x800, true, true, true, false, true, true},
                    SwitchCase{kInputCorner, 0, true, true, false, true, false, true},
                    SwitchCase{kInputString, 0, true, true, false, false, false, false},
                    SwitchCase{kInputDistance, 0, true, true, true, true, true, true},
                    SwitchCase{kInputFileName, 0, true, true, false, false, false, false},
                    SwitchCase{kInputRaw, 0, false, false, false, false, false, false},
                    SwitchCase{20, 0, false, false, false, false, false, false}));

TEST(DefaultTrackers, AnUnknownTypeGetsARowOfZero)
{
  // An entry left by an earlier use is removed, so that the call below has to create it.
  s_DefaultTrackers.erase(21);
  CVyUserIOContext context(nullptr);
  context.SetDefaultTrackers(21);
  // Counted before it is read, because operator[] would itself insert a zero and hide a missing
  // entry.
  ASSERT_EQ(1u, s_DefaultTrackers.count(21));
  EXPECT_EQ(0, s_DefaultTrackers[21]);
}

TEST(DefaultTrackers, SettingASwitchToItsValueKeepsTheCachedResult)
{
  CVyUserIOContext context(nullptr);
  context.EnableOrthoCalculation(true);
  context.EnableOsnapCalculation(true);
  context.SetOrthoResultValid(true);
  context.SetOsnapResultValid(true);
  EXPECT_TRUE(context.EnableOrthoCalculation(true));
  // The point row has ortho and osnap on, as they already are, so both cached results stay valid.
  // The string row below turns both off, and that change drops the results.
  context.SetDefaultTrackers(kInputPoint);
  EXPECT_TRUE(context.IsOrthoResultValid());
  EXPECT_TRUE(context.IsOsnapResultValid());
  context.SetDefaultTrackers(kInputString);
  EXPECT_FALSE(context.IsOrthoResultValid());
  EXPECT_FALSE(context.IsOsnapResultValid());
}

TEST_F(InputTest, SwitchesChangedInANestedRequestStayWithIt)
{
  CVyUserIOImpl& io = document->io;
  // This wait belongs to the outer request. It puts another wait at the front of the queue and
  // then starts the inner request, which runs it, so that three contexts exist at that moment: the
  // base, the outer and the inner one.
  testHost.scriptedWaits.push_back([&](CVyUserIOImpl*) {
    EXPECT_TRUE(io.IsOsnapCalculationEnabled());
    testHost.scriptedWaits.insert(testHost.scriptedWaits.begin(), [&](CVyUserIOImpl*) {
      io.EnableOsnapCalculation(false);
      io.EnableGripsCalculation(false);
      // The working planes of the outer request and the base context are marked as well.
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(3, io.GetInputContextCount());
      io.InvalidateWorkingPlane();
      return pointAnswer(OdGePoint3d());
    });
    OdGePoint3d inner;
    io.GetPoint(L"Inner", nullptr, nullptr, inner);
    // The inner request switched both off in its own context, which is gone now, so the outer
    // request's values are seen again.
    EXPECT_TRUE(io.IsOsnapCalculationEnabled());
    EXPECT_TRUE(io.IsGripsCalculationEnabled());
    EXPECT_FALSE(io.GetCurrentInputContext()->IsWorkingPlaneValid());
    return pointAnswer(OdGePoint3d());
  });
  // Made valid before the outer request starts, so that the false found at the end shows that the
  // inner call reached the base context too.
  io.GetCurrentInputContext()->SetWorkingPlaneValid(true);
  OdGePoint3d outer;
  ASSERT_EQ(5100, io.GetPoint(L"Outer", nullptr, nullptr, outer));
  EXPECT_FALSE(io.GetCurrentInputContext()->IsWorkingPlaneValid());
  EXPECT_TRUE(io.IsGripsCalculationEnabled()) << "the base context's row";
  EXPECT_FALSE(io.IsOsnapCalculationEnabled());
}

// One text and its expected code; the scale is looked at only where the code is 5100.
struct ZoomCase
{
  const wchar_t* text;
  int code;
  double scale; // < 0: the limits scale times -scale
};

class ZoomScaleTest : public InputTest, public ::testing::WithParamInterface<ZoomCase>
{};

TEST_P(ZoomScaleTest, ReadsTheScale)
{
  const ZoomCase& c = GetParam();
  drawing->setLIMMIN(OdGePoint2d(0, 0));
  drawing->setLIMMAX(OdGePoint2d(40, 10));
  double scale = 123.0;
  EXPECT_EQ(c.code, document->io.GetZoomScale(&scale, c.text, &document->view));
  if (c.code != 5100) {
    EXPECT_EQ(123.0, scale) << "a refused text leaves the scale alone";
    return;
  }
  if (c.scale >= 0) {
    EXPECT_DOUBLE_EQ(c.scale, scale);
  } else {
    const double n = -c.scale;
    const CVyView& v = document->view;
    // A number without a suffix is relative to the limits, here 40 by 10, and the smaller ratio
    // wins so that both sides fit. In a field 80 wide and 60 high, "2" would give min(80 * 2 / 40,
    // 60 * 2 / 10) = min(4, 12) = 4.
    EXPECT_DOUBLE_EQ(std::min(v.fieldWidth() * n / 40.0, v.fieldHeight() * n / 10.0), scale);
  }
}

// Well-formed numbers are refused too when the value is not finite or not above zero: 1e309
// overflows a double, and 1e-300/1e300 underflows to 0 although both of its parts are valid.
INSTANTIATE_TEST_SUITE_P(
  Texts, ZoomScaleTest,
  ::testing::Values(ZoomCase{L"2", 5100, -2.0}, ZoomCase{L"2X", 5100, 2.0}, ZoomCase{L"1/4x", 5100, 0.25},
                    ZoomCase{L"1/0", -5001, 0}, ZoomCase{L"3Y", -5001, 0}, ZoomCase{L"", -5001, 0},
                    ZoomCase{L"abc", -5001, 0}, ZoomCase{L"1/", -5001, 0}, ZoomCase{L"0.5xp", 5100, 0.5},
                    ZoomCase{L"nan", -5001, 0}, ZoomCase{L"infX", -5001, 0}, ZoomCase{L"-inf", -5001, 0},
                    ZoomCase{L"0", -5001, 0}, ZoomCase{L"0X", -5001, 0}, ZoomCase{L"-2", -5001, 0},
                    ZoomCase{L"-2xp", -5001, 0}, ZoomCase{L"1/-4x", -5001, 0}, ZoomCase{L"1e309x", -5001, 0},
                    ZoomCase{L"1e-300/1e300x", -5001, 0}));

TEST_F(InputTest, ZoomScaleWithoutAScaleIsAnError)
{
  EXPECT_EQ(-5001, document->io.GetZoomScale(nullptr, L"2", &document->view));
}

TEST(ModuleTimers, RestartOnlyAfterTheInterval)
{
  ResetTimer();
  EXPECT_FALSE(IsTimerSet(100000));
  // Moving the stored start back by 500 stands in for time passing, so the test need not sleep: an
  // interval of 100 has then run out.
  gl_Counter -= 500;
  EXPECT_TRUE(IsTimerSet(100));
  EXPECT_FALSE(IsTimerSet(100)) << "a true answer restarts the interval";
  SetTimer(false);
  EXPECT_FALSE(gl_bTimer);
  // Switched on again, because the flag is global and outlives the test.
  SetTimer(true);
}
} // namespace

namespace
{
// Makes the two protected notifications of the working set countable from a test.
class CountingWorkingSet : public CVyWorkingSelectionSet
{
public:
  using CVyWorkingSelectionSet::CVyWorkingSelectionSet;
  int started = 0;
  int ended = 0;

protected:
  void OnSelectionStarted() override { ++started; }
  void OnSelectionEnded() override { ++ended; }
};

TEST(WorkingSelectionSet, FillingAnEmptySetIsOneWholeSelection)
{
  CountingWorkingSet set(nullptr);
  const OdDbObjectId first = OdDbObjectId::fromUInt64(0x10);
  const OdDbObjectId second = OdDbObjectId::fromUInt64(0x20);
  EXPECT_TRUE(set.Append(first, false));
  EXPECT_EQ(1, set.started);
  EXPECT_EQ(1, set.ended);
  EXPECT_TRUE(set.Append(second, true));
  // The same id goes in twice and both calls return true, yet the set ends with two entries, not
  // three.
  EXPECT_TRUE(set.Append(second, true));
  EXPECT_EQ(1, set.started) << "a set that holds entities reports nothing";
  EXPECT_EQ(2, set.Length());
}

TEST(CursorTrackerKeeper, AddsTheAskedCursorsForItsLifetime)
{
  std::vector<CVyTracker*> trackers;
  {
    CVyCursorTrackerKeeper none(false, false, &trackers);
    EXPECT_FALSE(none.HasCursors());
    EXPECT_TRUE(trackers.empty());
  }
  {
    CVyCursorTrackerKeeper both(true, true, &trackers);
    ASSERT_EQ(2u, trackers.size());
    EXPECT_EQ(&both.GetPickbox(), trackers[0]);
    EXPECT_EQ(&both.GetBigCross(), trackers[1]);
  }
  // The list held pointers to the keeper's cursors, so they have to be out of it once the keeper
  // is gone.
  EXPECT_TRUE(trackers.empty());
}

// The hook a request calls before it waits: a std::function without a target is no hook (as the
// std::function it stood for was tested), and every other callable is called with the flag.
TEST(BeforeWait, IsEmptyOnlyForNoCallable)
{
  EXPECT_FALSE(static_cast<bool>(CVyBeforeWait()));
  const std::function<void(bool)> none;
  EXPECT_FALSE(static_cast<bool>(CVyBeforeWait(none)));

  std::vector<bool> told;
  const std::function<void(bool)> held = [&told](bool typed) { told.push_back(typed); };
  CVyBeforeWait fromFunction(held);
  ASSERT_TRUE(static_cast<bool>(fromFunction));
  fromFunction(true);
  // Stores the flag negated, so that told ends as {true, false} and shows which callable ran, not
  // just that one did.
  auto lambda = [&told](bool typed) { told.push_back(!typed); };
  CVyBeforeWait fromLambda(lambda);
  ASSERT_TRUE(static_cast<bool>(fromLambda));
  fromLambda(true);
  // Static, because a lambda without captures could not write to an ordinary local.
  static bool plainTold = false;
  auto plain = [](bool typed) { plainTold = typed; };
  CVyBeforeWait fromPlain(plain);
  ASSERT_TRUE(static_cast<bool>(fromPlain));
  fromPlain(true);
  EXPECT_EQ((std::vector<bool>{true, false}), told);
  EXPECT_TRUE(plainTold);
}
} // namespace
