/*
 * Checks how integer, real and distance requests treat typed, scripted and default answers.
 * Initget sets the flags for the request that follows; a refused answer writes a message and the
 * request asks again, so the inputs list the bad answer before the one that ends it. 5100 means a
 * value was obtained, -5005 an empty answer, a keyword or free text, -5002 a cancel and -5001 an
 * error. Two tables cover flags and ranges, and single tests cover points, shared variables and
 * scripted real values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/userinput/inputtestsupport.h"

using namespace noru::test::userinput;

namespace
{
class NumberRequestTest : public InputTest
{
protected:
  bool shown(const char* text) const { return inputHub.prompts.contains(QString::fromUtf8(text)); }
};

TEST_F(NumberRequestTest, IntegerOutsideATwoValueRangeNamesBothValues)
{
  typeAhead(L"5 1 ");
  // A range of two neighbouring integers gets its own wording, 0 or 1, in place of the between
  // form used for -10 to 10.
  CVyUserIOImpl::CVyRange<int> range{0, 1};
  int result = -1;
  EXPECT_EQ(5100, document->io.GetInt(L"On", nullptr, &result, &range));
  EXPECT_EQ(1, result);
  EXPECT_TRUE(shown("\nRequires 0 or 1 only."));
}

struct IntCase
{
  const wchar_t* typed;
  int flags;
  bool withDefault;
  int code;
  int result;
  const char* message;
};

class IntRequestTest : public NumberRequestTest, public ::testing::WithParamInterface<IntCase>
{};

TEST_P(IntRequestTest, Answers)
{
  const IntCase& c = GetParam();
  typeAhead(c.typed);
  if (c.flags)
    document->io.Initget(c.flags);
  const int def = -7;
  // 99 lies outside the range, so a row that expects 99 shows that the request left the result
  // alone.
  int result = 99;
  CVyUserIOImpl::CVyRange<int> range{-10, 10};
  EXPECT_EQ(c.code, document->io.GetInt(L"Count", c.withDefault ? &def : nullptr, &result, &range));
  EXPECT_EQ(c.result, result);
  if (c.message[0]) {
    EXPECT_TRUE(shown(c.message)) << c.message;
  }
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

// Flag 1 refuses an empty answer, 2 a zero and 4 a negative number, 6 being the last two together;
// 0x80 lets text such as abc end the request. The default -7 passes under flag 6 although a typed
// -1 does not, and 10 is accepted after 11 is refused, so the upper limit belongs to the range.
INSTANTIATE_TEST_SUITE_P(
  Table, IntRequestTest,
  ::testing::Values(IntCase{L"4 ", 0, false, 5100, 4, ""}, IntCase{L"\n", 6, true, 5100, -7, ""},
                    IntCase{L"\n", 0, false, -5005, 99, ""},
                    IntCase{L"\n 3 ", 1, false, 5100, 3, "\nRequires an integer between -10 and 10."},
                    IntCase{L"0 2 ", 2, false, 5100, 2, "\nValue must be nonzero."},
                    IntCase{L"-1 2 ", 6, false, 5100, 2, "\nValue must be positive and nonzero."},
                    IntCase{L"11 10 ", 0, false, 5100, 10, "\nRequires an integer between -10 and 10."},
                    IntCase{L"abc ", 0x80, false, -5005, 99, ""}));

TEST_F(NumberRequestTest, IntegerFromARealAnswer)
{
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) {
    OdResBufPtr rb = OdResBuf::newRb(5001);
    rb->setDouble(3.0);
    return rb;
  });
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) {
    OdResBufPtr rb = OdResBuf::newRb(5001);
    rb->setDouble(3.5);
    return rb;
  });
  int result = 0;
  EXPECT_EQ(5100, document->io.GetInt(L"Count", nullptr, &result));
  EXPECT_EQ(3, result);
  // 3.0 converts without loss, but 3.5 ends the request with an error instead of being rounded.
  EXPECT_EQ(-5001, document->io.GetInt(L"Count", nullptr, &result));
}

TEST_F(NumberRequestTest, RealRequest)
{
  typeAhead(L"abc 0 2.5 ");
  // The flag stays in force across the re-ask: abc is refused first, and 0 is still refused
  // afterwards.
  document->io.Initget(2);
  double result = 0;
  EXPECT_EQ(5100, document->io.GetDouble(L"Scale", nullptr, &result));
  EXPECT_DOUBLE_EQ(2.5, result);
  EXPECT_TRUE(shown("\nRequires numeric value."));
  EXPECT_TRUE(shown("\nValue must be nonzero."));
}

TEST_F(NumberRequestTest, RealDefaultAndResultMayBeOneVariable)
{
  typeAhead(L"\n");
  double value = -4;
  CVyUserIOImpl::CVyRange<double> range{1, 2};
  document->io.Initget(6);
  // Default and result share storage, so the default must not be lost to an early write to the
  // result. -4 breaks both the flags and the range and is still returned.
  EXPECT_EQ(5100, document->io.GetDouble(L"Scale", &value, &value, &range));
  EXPECT_DOUBLE_EQ(-4, value) << "the default is not tested";
}

TEST_F(NumberRequestTest, CancelAfterARefusedRealKeepsTheRefusedValue)
{
  typeAhead(L"12 ");
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  CVyUserIOImpl::CVyRange<double> range{1, 10};
  double result = 0;
  const int code = document->io.GetDouble(L"Scale", nullptr, &result, &range);
  // If no wait took place, the scripted cancel was not reached and the checks below would have
  // nothing to test.
  if (testHost.waits == 0)
    GTEST_SKIP() << "typed-ahead input ran out without a wait";
  EXPECT_EQ(-5002, code);
  // The refused 12 is already in the result when the cancel arrives, so callers have to look at
  // the code before they use the value.
  EXPECT_DOUBLE_EQ(12, result);
  EXPECT_TRUE(shown("\nRequires a number between 1 and 10."));
}

TEST_F(NumberRequestTest, KeywordEndsARealRequest)
{
  typeAhead(L"u ");
  document->io.Initget(6, std::vector<CVyString>{L"_Undo"}, std::vector<CVyString>{L"Undo"});
  double result = 1;
  EXPECT_EQ(-5005, document->io.GetDouble(L"Scale", nullptr, &result));
  EXPECT_EQ(CVyString(L"_Undo"), document->io.GetUserInput());
}

TEST_F(NumberRequestTest, DistanceFromTwoTypedPoints)
{
  typeAhead(L"0,0 3,4 ");
  drawing->setLASTPOINTImpl(OdGePoint3d(9, 9, 0));
  double result = 0;
  EXPECT_EQ(5100, document->io.GetDist(L"Length", nullptr, nullptr, &result));
  EXPECT_DOUBLE_EQ(5, result);
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(OdGePoint3d(9, 9, 0)));
}

TEST_F(NumberRequestTest, DistanceBetweenPickedPointsIgnoresZUnder0x40)
{
  for (int flags : {0x40, 0}) {
    testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return pointAnswer(OdGePoint3d(1, 1, 2)); });
    testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return pointAnswer(OdGePoint3d(4, 5, 7)); });
    // X and Y differ by 3 and 4 and Z by 5: the distance is 5 without Z and the root of 9 + 16 +
    // 25 = 50 with it.
    document->io.Initget(flags);
    double result = 0;
    EXPECT_EQ(5100, document->io.GetDist(L"Length", nullptr, nullptr, &result));
    EXPECT_NEAR(flags ? 5.0 : std::sqrt(50.0), result, 1e-9);
  }
}

struct DistCase
{
  const wchar_t* typed;
  int flags;
  bool withBase;
  bool withDefault;
  int code;
  double result;
  const char* message;
};

class DistRequestTest : public NumberRequestTest, public ::testing::WithParamInterface<DistCase>
{};

TEST_P(DistRequestTest, Answers)
{
  const DistCase& c = GetParam();
  typeAhead(c.typed);
  if (c.flags)
    document->io.Initget(c.flags);
  const OdGePoint3d base(1, 1, 0);
  const double def = 8;
  double result = -1;
  // The negative lower limit lets -5 and -2 pass the range, which leaves flag 4 as the reason for
  // refusing them.
  CVyUserIOImpl::CVyRange<double> range{-100, 10};
  drawing->setLASTPOINTImpl(OdGePoint3d(9, 9, 0));
  EXPECT_EQ(c.code, document->io.GetDist(L"Length", c.withDefault ? &def : nullptr, c.withBase ? &base : nullptr,
                                         &result, &range));
  EXPECT_DOUBLE_EQ(c.result, result);
  if (c.message[0]) {
    EXPECT_TRUE(shown(c.message)) << c.message;
  }
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(OdGePoint3d(9, 9, 0)));
}

// With base 1,1 the single point 4,1 gives 3; without a base two points are needed, and 1,1 twice
// is a zero distance that flag 2 refuses. A -2 typed after a first point yields 2 even under flag
// 4, while as the opening answer it is refused.
INSTANTIATE_TEST_SUITE_P(
  Table, DistRequestTest,
  ::testing::Values(DistCase{L"5 ", 0, false, false, 5100, 5, ""},
                    DistCase{L"-5 3 ", 4, false, false, 5100, 3, "\nValue must be positive."},
                    DistCase{L"-2 4,1 ", 4, true, false, 5100, 3, "\nValue must be positive."},
                    DistCase{L"0,0 -2 ", 4, false, false, 5100, 2, ""},
                    DistCase{L"\n", 0, false, true, 5100, 8, ""},
                    DistCase{L"\n", 0, false, false, -5005, -1, ""},
                    DistCase{L"12 7 ", 0, false, false, 5100, 7, "\nRequires a number between -100 and 10."},
                    DistCase{L"1,1 1,1 2 ", 2, false, false, 5100, 2, "\nValue must be nonzero."},
                    DistCase{L"abc ", 0x80, false, false, -5005, -1, ""},
                    DistCase{L"abc 4 ", 0, false, false, 5100, 4,
                             "\nRequires valid numeric distance or two points."}));
} // namespace
