/*
 * Drives point requests whose answers carry modifiers such as .XY, from, mtp and tk, and checks
 * the point, the return code and the prompts. Typed-ahead text is consumed first; when it runs
 * out, the functions in scriptedWaits answer in the order they were pushed. Some tests go through
 * GetPoint, others call CVyGetPointModifier directly to see a modifier's own code and result.
 * Modifier state sits on a stack outside the modifier object, so BeginModifier and EndModifier
 * have to pair up, and teardown checks that nothing is left.
 */
#include <gtest/gtest.h>

#include "support/userinput/inputtestsupport.h"
#include "userinput/cvygetpointmodifier.h"

using namespace noru::test::userinput;

namespace
{
// A pick at p: the cursor stands there and the wait answers with it.
std::function<OdResBufPtr(CVyUserIOImpl*)> pick(const OdGePoint3d& p)
{
  // The point is captured by value because the wait runs after the temporary passed as p is gone.
  return [p](CVyUserIOImpl* engine) {
    engine->GetCursor().SetRawPoint(p);
    engine->SetPrimaryPoint(p, true);
    return pointAnswer(p);
  };
}

std::function<OdResBufPtr(CVyUserIOImpl*)> typed(const wchar_t* text)
{
  const CVyString t(text);
  return [t](CVyUserIOImpl*) {
    OdResBufPtr rb = OdResBuf::newRb(5005);
    rb->setString(t.toOdString());
    return rb;
  };
}

class PointModifierTest : public InputTest
{
protected:
  void TearDown() override
  {
    EXPECT_EQ(nullptr, CVyGetPointModifier::GetType()) << "every modifier took its state off the stack";
    InputTest::TearDown();
  }
  // Matches a whole prompt entry, not a part of one, so the text has to include its newline and
  // trailing space.
  bool shown(const char* text) const { return inputHub.prompts.contains(QString::fromUtf8(text)); }
  int point(OdGePoint3d& result) { return document->io.GetPoint(L"Point", nullptr, nullptr, result); }
};

TEST_F(PointModifierTest, AnXYFilterThenAPickAndANumberGiveZInTheUcs)
{
  // With the UCS origin at Z 10, the typed 5 is a height in the UCS: X 1 and Y 2 come from the
  // pick and Z is 10 + 5 = 15.
  drawing->setUCSORG(OdGePoint3d(0, 0, 10));
  typeAhead(L".XY ");
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(1, 2, 0)));
  testHost.scriptedWaits.push_back(typed(L"5"));
  OdGePoint3d result;
  ASSERT_EQ(5100, point(result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(1, 2, 15))) << result.x << "," << result.y << "," << result.z;
  EXPECT_TRUE(shown("\nof "));
  EXPECT_TRUE(shown("(need Z) "));
}

TEST_F(PointModifierTest, AllThreeAxesComeFromOnePick)
{
  typeAhead(L".XYZ ");
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(1, 2, 3)));
  OdGePoint3d result;
  ASSERT_EQ(5100, point(result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(1, 2, 3)));
  EXPECT_EQ(1, testHost.waits);
}

TEST_F(PointModifierTest, AFilterTypedInsideAFilterSwitchesItsAxes)
{
  // The .Y typed at the filter's own prompt replaces .X. The first pick then gives Y 4 and the
  // second X 7 and Z 9, which makes 7,4,9.
  typeAhead(L".X .Y ");
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(3, 4, 0)));
  testHost.scriptedWaits.push_back(pick(OdGePoint3d(7, 8, 9)));
  OdGePoint3d result;
  ASSERT_EQ(5100, point(result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(7, 4, 9))) << result.x << "," << result.y << "," << result.z;
  EXPECT_TRUE(shown("(need XZ) "));
}

TEST_F(PointModifierTest, FromSetsLastPointToItsBase)
{
  typeAhead(L"10,10 @5,0 ");
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  OdGePoint3d result;
  ASSERT_EQ(5100, modifier.DoFrom(result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(15, 10, 0)));
  // Called directly, DoFrom leaves LASTPOINT at the base 10,10; when from runs inside GetPoint,
  // LASTPOINT ends at the final point instead, as the next test shows.
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(OdGePoint3d(10, 10, 0)));
  EXPECT_TRUE(shown("\nBase point"));
  EXPECT_TRUE(shown("(Offset)"));
}

TEST_F(PointModifierTest, FromTypedAtAPointPrompt)
{
  typeAhead(L"from 10,10 @0,-4 ");
  OdGePoint3d result;
  ASSERT_EQ(5100, point(result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(10, 6, 0)));
  EXPECT_TRUE(drawing->getLASTPOINT().isEqualTo(result));
}

TEST_F(PointModifierTest, TheMidpointOfTwoPoints)
{
  typeAhead(L"mtp 0,0 4,2,6 ");
  OdGePoint3d result;
  ASSERT_EQ(5100, point(result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(2, 1, 3)));
}

TEST_F(PointModifierTest, ACancelAtTheSecondPointOfMidGivesTheCancel)
{
  typeAhead(L"0,0 ");
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  // The 9,9,9 start value shows that a cancel does not preserve the caller's point: it comes back
  // as the origin.
  OdGePoint3d result(9, 9, 9);
  EXPECT_EQ(-5002, modifier.DoMTP(result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d::kOrigin));
}

TEST_F(PointModifierTest, TrackingEndsOnAnEmptyAnswerWithTheTrackingPoint)
{
  typeAhead(L"tk 1,1 6,2 \n");
  OdGePoint3d result;
  ASSERT_EQ(5100, point(result));
  // X comes from the second point 6,2 and Y from the first 1,1; the empty answer ends tracking and
  // accepts this point.
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(6, 1, 0))) << result.x << "," << result.y;
}

TEST_F(PointModifierTest, TrackingWithoutFurtherPointsGivesTheFirst)
{
  typeAhead(L"tracking 1,1 \n");
  OdGePoint3d result;
  ASSERT_EQ(5100, point(result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(1, 1, 0)));
}

TEST_F(PointModifierTest, NestingRules)
{
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  OdGePoint3d result;
  // A temporary track point inside another one gives -5003, while an object snap inside an object
  // snap goes through with 5000.
  modifier.BeginModifier(0, CVyGetPointModifier::kTempTrackPoint, 0, -1);
  EXPECT_EQ(-5003, modifier.DoTempTrackPoint(12, result));
  modifier.EndModifier();
  modifier.BeginModifier(0, CVyGetPointModifier::kOsnap, 0, 1);
  EXPECT_EQ(5000, modifier.DoOsnap(L"_END", result));
  modifier.EndModifier();
}

TEST_F(PointModifierTest, AnEndingModifierWithASnappedPointSilencesTheSelectionCounts)
{
  struct Case
  {
    const char* name;
    int snapMode; // -1: no snap point
    bool prints;
  };
  const Case cases[] = {
    {"no snap point", -1, true},
    {"a snap point of mode 0", 0, true},
    {"an endpoint snap", 1, false},
  };
  for (const Case& c : cases) {
    document->io.SetPrintSelectResults(true);
    if (c.snapMode >= 0)
      document->io.SetOsnapPoint(c.snapMode, OdGePoint3d(1, 2, 0));
    else
      document->io.ClearOsnapPoint();
    CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
    modifier.BeginModifier(0, CVyGetPointModifier::kFrom, 0, -1);
    modifier.EndModifier();
    EXPECT_EQ(c.prints, document->io.GetPrintSelectResults()) << c.name;
    OdGePoint3d kept;
    EXPECT_EQ(c.snapMode >= 0, document->io.GetOsnapPoint(kept)) << c.name << ": the snap point stays";
  }
  document->io.SetPrintSelectResults(true);
}

TEST_F(PointModifierTest, ATemporaryTrackPointIsOfferedToTracking)
{
  typeAhead(L"3,4 ");
  CVyGetPointModifier modifier(&document->io, nullptr, nullptr);
  OdGePoint3d result;
  // The code is 5000 and not the 5100 of an answered point, although result holds the typed point.
  EXPECT_EQ(5000, modifier.DoTempTrackPoint(12, result));
  EXPECT_TRUE(result.isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_TRUE(shown("\nSpecify temporary point: "));
}

TEST_F(PointModifierTest, ACancelInsideAModifierEndsThePointRequest)
{
  typeAhead(L"mtp ");
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  OdGePoint3d result;
  EXPECT_EQ(-5002, point(result));
  // One input context is what remains when no request runs; more would mean that the modifier's
  // inner request or GetPoint did not close its own.
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

TEST_F(PointModifierTest, ModifiersAlsoAnswerAngleAndCornerRequests)
{
  // The angle runs from 0,0 to 1,1, the midpoint of 0,0 and 2,2, hence 45 degrees.
  typeAhead(L"0,0 mtp 0,0 2,2 ");
  double angle = 0.0;
  ASSERT_EQ(5100, document->io.GetAngle(L"Angle", nullptr, nullptr, &angle));
  EXPECT_NEAR(3.14159265358979323846 / 4, angle, 1e-9);
}
} // namespace
