#include <gtest/gtest.h>

#include "cvytracker.h"
#include "support/userinput/inputtestsupport.h"

using namespace noru::test::userinput;

namespace
{
class CornerRequestTest : public InputTest
{
protected:
  void limits()
  {
    drawing->setLIMCHECK(true);
    drawing->setLIMMIN(OdGePoint2d(0, 0));
    drawing->setLIMMAX(OdGePoint2d(10, 10));
  }
  bool shown(const char* text) const { return inputHub.prompts.contains(QString::fromUtf8(text)); }
  const OdGePoint3d first{1, 1, 0};
};

struct LimitsCase
{
  int flags;
  const wchar_t* typed;
  OdGePoint3d expected;
  bool refused;
};

class CornerLimitsTest : public CornerRequestTest, public ::testing::WithParamInterface<LimitsCase>
{};

TEST_P(CornerLimitsTest, LimitCheckRefusesOutsidePoints)
{
  const LimitsCase& c = GetParam();
  limits();
  typeAhead(c.typed);
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  if (c.flags)
    document->io.Initget(c.flags);
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetCorner(L"Other corner", nullptr, &first, &result));
  EXPECT_TRUE(result.isEqualTo(c.expected)) << result.x << "," << result.y;
  EXPECT_EQ(c.refused, shown("\nOutside drawing boundaries\n"));
}

INSTANTIATE_TEST_SUITE_P(Table, CornerLimitsTest,
                         ::testing::Values(LimitsCase{0, L"20,20 5,5 ", OdGePoint3d(5, 5, 0), true},
                                           LimitsCase{0, L"-1,5 10,10 ", OdGePoint3d(10, 10, 0), true},
                                           LimitsCase{0, L"10,0 ", OdGePoint3d(10, 0, 0), false},
                                           // Z is not tested.
                                           LimitsCase{0, L"5,5,99 ", OdGePoint3d(5, 5, 99), false},
                                           LimitsCase{8, L"20,20 ", OdGePoint3d(20, 20, 0), false}));

TEST_F(CornerRequestTest, CheckLimitsIsOffWithoutLimcheck)
{
  drawing->setLIMMIN(OdGePoint2d(0, 0));
  drawing->setLIMMAX(OdGePoint2d(10, 10));
  EXPECT_TRUE(document->io.CheckLimits(OdGePoint3d(50, 50, 0)));
  drawing->setLIMCHECK(true);
  EXPECT_FALSE(document->io.CheckLimits(OdGePoint3d(50, 50, 0)));
  EXPECT_TRUE(document->io.CheckLimits(OdGePoint3d(0, 10, -3)));
}

TEST_F(CornerRequestTest, ARelativePointIsReadFromTheFirstCorner)
{
  typeAhead(L"@3,4 ");
  drawing->setLASTPOINTImpl(OdGePoint3d(9, 9, 0));
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetCorner(L"Other corner", nullptr, &first, &result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(4, 5, 0)));
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(first)) << "on success LASTPOINT stays the first corner";
}

struct DistanceCase
{
  OdGePoint3d cursor;
  int flags;
  int code;
  OdGePoint3d expected;
};

class CornerDistanceTest : public CornerRequestTest, public ::testing::WithParamInterface<DistanceCase>
{};

TEST_P(CornerDistanceTest, ATypedNumberGoesTowardsTheCursor)
{
  const DistanceCase& c = GetParam();
  typeAhead(L"10 ");
  document->io.SetRubberLinePoint(&c.cursor);
  if (c.flags)
    document->io.Initget(c.flags);
  OdGePoint3d result(-1, -1, -1);
  EXPECT_EQ(c.code, document->io.GetCorner(L"Other corner", nullptr, &first, &result));
  if (c.code == 5100) {
    EXPECT_TRUE(result.isEqualTo(c.expected)) << result.x << "," << result.y;
  } else {
    EXPECT_EQ(CVyString(L"10"), document->io.GetUserInput());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CornerDistanceTest,
                         ::testing::Values(DistanceCase{OdGePoint3d(30, 1, 0), 0, 5100,
                                                        OdGePoint3d(11, 1, 0)},
                                           DistanceCase{OdGePoint3d(1, 1, 0), 0, 5100, OdGePoint3d(1, 1, 0)},
                                           DistanceCase{OdGePoint3d(30, 1, 0), 0x80, -5005, OdGePoint3d()}));

TEST_F(CornerRequestTest, AnEmptyAnswerTakesTheDefaultWithoutTheLimitsTest)
{
  limits();
  typeAhead(L"\n");
  const OdGePoint3d def(50, 50, 0);
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetCorner(L"Other corner", &def, &first, &result));
  EXPECT_TRUE(result.isEqualTo(def));
}

TEST_F(CornerRequestTest, AnEmptyAnswerRefusedByBitOne)
{
  document->io.Initget(1);
  typeAhead(L"\n 2,2 ");
  OdGePoint3d result;
  ASSERT_EQ(5100, document->io.GetCorner(L"Other corner", nullptr, &first, &result));
  EXPECT_TRUE(shown("\nInvalid point."));
}

TEST_F(CornerRequestTest, ACancelRestoresLastPointAndTheTrackerList)
{
  drawing->setLASTPOINTImpl(OdGePoint3d(9, 9, 0));
  CVyTracker mine;
  std::vector<CVyTracker*> trackers{&mine};
  size_t during = 0;
  testHost.scriptedWaits.push_back([&](CVyUserIOImpl*) {
    during = trackers.size();
    return typeAnswer(-5002);
  });
  OdGePoint3d result;
  EXPECT_EQ(-5002,
            document->io.GetCorner(L"Other corner", nullptr, &first, &result, nullptr, nullptr, &trackers));
  EXPECT_EQ(2u, during) << "the frame follows the cursor while the request waits";
  ASSERT_EQ(1u, trackers.size());
  EXPECT_EQ(&mine, trackers.front());
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(OdGePoint3d(9, 9, 0)));
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

TEST_F(CornerRequestTest, NoFirstCornerIsAnError)
{
  OdGePoint3d result;
  EXPECT_EQ(-5001, document->io.GetCorner(L"Other corner", nullptr, nullptr, &result));
  EXPECT_EQ(1, document->io.GetInputContextCount());
}
} // namespace
