#include <gtest/gtest.h>

#include <cmath>

#include "support/userinput/inputtestsupport.h"

using namespace noru::test::userinput;

namespace
{
const double kPi = 3.14159265358979323846;
double deg(double d) { return d * kPi / 180.0; }

class AngleRequestTest : public InputTest
{
protected:
  bool shown(const char* text) const { return inputHub.prompts.contains(QString::fromUtf8(text)); }
  void conventions(double angbase, bool angdir)
  {
    drawing->setANGBASE(angbase);
    drawing->setANGDIR(angdir);
  }
};

struct TwoPointCase
{
  double angbase;
  bool angdir;
  bool orient;
  const wchar_t* typed;
  double expected; // degrees
};

class TwoPointAngleTest : public AngleRequestTest, public ::testing::WithParamInterface<TwoPointCase>
{};

TEST_P(TwoPointAngleTest, FollowsTheDrawingConventions)
{
  const TwoPointCase& c = GetParam();
  conventions(deg(c.angbase), c.angdir);
  typeAhead(c.typed);
  drawing->setLASTPOINTImpl(OdGePoint3d(9, 9, 0));
  double result = -1.0;
  const int code = c.orient ? document->io.GetOrient(L"Angle", nullptr, nullptr, &result)
                            : document->io.GetAngle(L"Angle", nullptr, nullptr, &result);
  ASSERT_EQ(5100, code);
  EXPECT_NEAR(deg(c.expected), result, 1e-9);
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(OdGePoint3d(9, 9, 0)))
    << "without a base LASTPOINT comes back";
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

INSTANTIATE_TEST_SUITE_P(Table, TwoPointAngleTest,
                         ::testing::Values(TwoPointCase{0, false, false, L"0,0 0,1 ", 90},
                                           TwoPointCase{90, false, false, L"0,0 0,1 ", 0},
                                           TwoPointCase{90, false, false, L"0,0 1,0 ", 270},
                                           TwoPointCase{0, true, false, L"0,0 0,1 ", 270},
                                           TwoPointCase{30, true, false, L"0,0 1,0 ", 30},
                                           // An orientation is the measured angle whatever the conventions.
                                           TwoPointCase{90, true, true, L"0,0 0,1 ", 90},
                                           // A typed angle ends the request at once.
                                           TwoPointCase{0, false, false, L"30 ", 30},
                                           TwoPointCase{90, false, false, L"30 ", 30},
                                           TwoPointCase{0, true, false, L"30 ", 30},
                                           TwoPointCase{90, false, true, L"30 ", 120}));

TEST_F(AngleRequestTest, WithABasePointTheCallersPromptAsksForTheSecondPoint)
{
  typeAhead(L"2,2 ");
  drawing->setLASTPOINTImpl(OdGePoint3d(9, 9, 0));
  const OdGePoint3d base(1, 1, 0);
  double result = 0.0;
  ASSERT_EQ(5100, document->io.GetAngle(L"Rotation", nullptr, &base, &result));
  EXPECT_NEAR(deg(45), result, 1e-9);
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(base)) << "a base point that ends well stays the last point";
  EXPECT_FALSE(inputHub.prompts.contains(QStringLiteral("<b>Specify second point</b>&raquo;")));
}

TEST_F(AngleRequestTest, ACancelAtTheSecondPointKeepsLastPointAndTheResult)
{
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  drawing->setLASTPOINTImpl(OdGePoint3d(9, 9, 0));
  const OdGePoint3d base(1, 1, 0);
  double result = 7.0;
  EXPECT_EQ(-5002, document->io.GetAngle(L"Rotation", nullptr, &base, &result));
  EXPECT_EQ(7.0, result);
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(OdGePoint3d(9, 9, 0)));
  EXPECT_EQ(nullptr, document->io.GetBasePoint());
}

TEST_F(AngleRequestTest, AFirstPointLeadsToTheSecondPrompt)
{
  typeAhead(L"0,0 ");
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return pointAnswer(OdGePoint3d(-1, 0, 0)); });
  double result = 0.0;
  ASSERT_EQ(5100, document->io.GetAngle(L"Angle", nullptr, nullptr, &result));
  EXPECT_NEAR(kPi, result, 1e-9);
  EXPECT_TRUE(inputHub.prompts.contains(QStringLiteral("<b>Specify second point</b>&raquo;")));
}

TEST_F(AngleRequestTest, ANumberAtTheSecondPromptIsADistanceAlongTheRubberBand)
{
  typeAhead(L"1,1 5 ");
  const OdGePoint3d cursor(1, 4, 0);
  document->io.SetRubberLinePoint(&cursor);
  double result = 0.0;
  ASSERT_EQ(5100, document->io.GetAngle(L"Angle", nullptr, nullptr, &result));
  EXPECT_NEAR(deg(90), result, 1e-9);
}

TEST_F(AngleRequestTest, ADistanceWithTheCursorOnTheFirstPointGivesTheFirstPoint)
{
  typeAhead(L"1,1 5 ");
  const OdGePoint3d cursor(1, 1, 0);
  document->io.SetRubberLinePoint(&cursor);
  double result = -1.0;
  ASSERT_EQ(5100, document->io.GetAngle(L"Angle", nullptr, nullptr, &result));
  EXPECT_NEAR(0.0, result, 1e-9);
}

TEST_F(AngleRequestTest, ANumberAfterABasePointIsAnAngle)
{
  typeAhead(L"45 ");
  const OdGePoint3d base(1, 1, 0);
  double result = 0.0;
  ASSERT_EQ(5100, document->io.GetAngle(L"Angle", nullptr, &base, &result));
  EXPECT_NEAR(deg(45), result, 1e-9);
}

TEST_F(AngleRequestTest, AnEmptyAnswerGivesTheDefaultUnconverted)
{
  conventions(deg(90), true);
  typeAhead(L"\n");
  const double def = 1.0;
  double result = 0.0;
  ASSERT_EQ(5100, document->io.GetAngle(L"Angle", &def, nullptr, &result));
  EXPECT_EQ(1.0, result);
  typeAhead(L"\n");
  result = 0.0;
  ASSERT_EQ(5100, document->io.GetOrient(L"Angle", &def, nullptr, &result));
  EXPECT_EQ(1.0, result);
}

struct RefusalCase
{
  bool orient;
  int flags;
  const wchar_t* typed;
  int code;
  const char* message;
};

class AngleRefusalTest : public AngleRequestTest, public ::testing::WithParamInterface<RefusalCase>
{};

TEST_P(AngleRefusalTest, RefusesWithTheStagesText)
{
  const RefusalCase& c = GetParam();
  typeAhead(c.typed);
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  if (c.flags)
    document->io.Initget(c.flags);
  double result = 0.0;
  EXPECT_EQ(c.code, c.orient ? document->io.GetOrient(L"Angle", nullptr, nullptr, &result)
                             : document->io.GetAngle(L"Angle", nullptr, nullptr, &result));
  if (c.message[0]) {
    EXPECT_TRUE(shown(c.message)) << c.message;
  }
}

INSTANTIATE_TEST_SUITE_P(
  Table, AngleRefusalTest,
  ::testing::Values(RefusalCase{false, 0, L"abc 30 ", 5100, "\nRequires valid numeric angle or two points."},
                    RefusalCase{true, 0, L"abc 30 ", 5100, "\nRequires a valid numeric angle or two points."},
                    RefusalCase{false, 0x80, L"abc ", -5005, ""},
                    // Arbitrary text is refused at the second prompt even with bit 128.
                    RefusalCase{false, 0x80, L"0,0 abc 1,1 ", 5100,
                                "\nRequires a valid numeric angle or a second point."},
                    RefusalCase{false, 1, L"\n 30 ", 5100, "\nRequires valid numeric angle or two points."},
                    RefusalCase{false, 0, L"\n", -5005, ""}));

TEST_F(AngleRequestTest, KeywordsChangeTheRefusalAndEndTheRequest)
{
  document->io.Initget(0, std::vector<CVyInitgetKeyword>{{L"Reference", L"Reference"}});
  typeAhead(L"abc r ");
  double result = 0.0;
  EXPECT_EQ(-5005, document->io.GetAngle(L"Angle", nullptr, nullptr, &result));
  EXPECT_EQ(CVyString(L"Reference"), document->io.GetUserInput());
  EXPECT_TRUE(shown("\nRequires valid numeric angle or two points, or option keyword."));
}

TEST_F(AngleRequestTest, AnotherAnswerTypeIsRefusedAtTheFirstPrompt)
{
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) {
    OdResBufPtr rb = OdResBuf::newRb(1);
    rb->setString(OdString(L"text"));
    return rb;
  });
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  double result = 0.0;
  EXPECT_EQ(-5002, document->io.GetAngle(L"Angle", nullptr, nullptr, &result));
  EXPECT_TRUE(shown("\nRequires valid numeric angle or two points."));
}

TEST_F(AngleRequestTest, AnIntegerFromAnEvaluationIsAnAngleInTheDrawingUnits)
{
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) {
    OdResBufPtr rb = OdResBuf::newRb(5003);
    rb->setInt16(90);
    return rb;
  });
  double result = 0.0;
  ASSERT_EQ(5100, document->io.GetAngle(L"Angle", nullptr, nullptr, &result));
  EXPECT_NEAR(deg(90), result, 1e-9);
}

TEST_F(AngleRequestTest, DirectionIsMeasuredInTheWorkingPlane)
{
  typeAhead(L"0,0 0,1 ");
  double result = -1.0;
  ASSERT_EQ(5100, document->io.GetDirection(L"Direction", nullptr, nullptr, &result));
  EXPECT_NEAR(deg(90), result, 1e-9);
  EXPECT_GE(result, 0.0);
  EXPECT_LT(result, 2 * kPi);
}
} // namespace
