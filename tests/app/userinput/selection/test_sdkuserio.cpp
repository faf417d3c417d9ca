/*
 * Exercises CVySdkUserIO, the library's input interface, on top of the fixture's input engine.
 * Tests queue text with typeAhead and then make a request; when the text runs out, the scripted
 * wait cancels and the request raises OdEdCancel. Keywords arrive as OdEdKeyword exceptions, while
 * Enter gives a default, an empty answer or OdEdEmptyInput, depending on the options. The last
 * tests ask for more prompts and keyword lists than are kept, to show that no request gets
 * another's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "selectiontestsupport.h"
#include "support/sdk/recordingpointtracker.h"
#include "userinput/cvysdkuserio.h"

using namespace noru::test::userinput;

namespace
{
class SdkUserIOTest : public SelectionTest
{
protected:
  void SetUp() override
  {
    SelectionTest::SetUp();
    // The interface works on the fixture's engine, so what typeAhead queues reaches its requests.
    sdk = std::make_unique<OdStaticRxObject<CVySdkUserIO>>(&io());
  }
  std::unique_ptr<OdStaticRxObject<CVySdkUserIO>> sdk;
};

TEST(SdkKeywords, Split)
{
  struct Case
  {
    const wchar_t* text;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> pairs;
  };
  // Without an underscore each word serves as both names. With one, the words before it are local
  // and those from it on are global, paired by position: "Oui Non _Yes No" gives Oui with _Yes and
  // Non with _No, the second global gaining its underscore. "A B _X" has two locals for one global
  // and yields nothing.
  const Case cases[] = {
    {L"Yes No", {{L"_Yes", L"Yes"}, {L"_No", L"No"}}},
    {L"Oui Non _Yes No", {{L"_Yes", L"Oui"}, {L"_No", L"Non"}}},
    {L"A B _X", {}},
    {L"", {}},
  };
  for (const Case& c : cases) {
    const CVyKeywordArray k = CVySdkUserIO::SplitKeywords(OdString(c.text));
    // Must stop the test on a mismatch, because the loop indexes the expected pairs by k.size().
    ASSERT_EQ(static_cast<int>(c.pairs.size()), k.size()) << CVyString(c.text).toQString().toStdString();
    for (int i = 0; i < k.size(); ++i) {
      EXPECT_EQ(CVyString(c.pairs[i].first), k.global(i));
      EXPECT_EQ(CVyString(c.pairs[i].second), k.local(i));
    }
  }
}

TEST_F(SdkUserIOTest, PointKeywordAndEmptyAnswer)
{
  // "Non" is the second local name, hence index 1.
  typeAhead(L"Non ");
  try {
    sdk->getPoint(OdString(L"Point"), 0, nullptr, OdString(L"Oui Non _Yes No"));
    // Reached only if getPoint returns; the keyword has to come as an exception.
    FAIL() << "no keyword thrown";
  } catch (const OdEdKeyword& keyword) {
    EXPECT_EQ(1, keyword.keywordIndex());
  }

  typeAhead(L"\n");
  // "A B _X" splits into no pairs, so the request runs without keywords, and Enter answers with
  // the origin instead of throwing.
  EXPECT_EQ(OdGePoint3d(0, 0, 0), sdk->getPoint(OdString(L"Point"), 0, nullptr, OdString(L"A B _X")));
  typeAhead(L"2,3 ");
  EXPECT_EQ(OdGePoint3d(2, 3, 0), sdk->getPoint(OdString(L"Point")));
}

TEST_F(SdkUserIOTest, NumbersKeywordsAndCancel)
{
  typeAhead(L"\n");
  EXPECT_EQ(5, sdk->getInt(OdString(L"Count"), 0, 5));
  // Nothing is queued any more, so this request meets the cancel.
  EXPECT_THROW(sdk->getDist(OdString(L"Distance")), OdEdCancel) << "the scripted wait cancels";

  typeAhead(L"\n");
  // Enter returns the default index as given: 1 here, and -1 below where none was passed.
  EXPECT_EQ(1, sdk->getKeyword(OdString(L"Sure"), OdString(L"Yes No"), 1));
  typeAhead(L"\n");
  EXPECT_EQ(-1, sdk->getKeyword(OdString(L"Sure"), OdString(L"Yes No")));
  typeAhead(L"y ");
  // "y" is enough for Yes at index 0; the default 7, outside the two-word list, plays no part once
  // something is typed.
  EXPECT_EQ(0, sdk->getKeyword(OdString(L"Sure"), OdString(L"Yes No"), 7));
}

TEST_F(SdkUserIOTest, SelectionAndStubs)
{
  typeAhead(L"ALL \n");
  OdDbSelectionSetPtr selection = sdk->select(OdString(L"Select"));
  ASSERT_FALSE(selection.isNull());
  EXPECT_EQ(3u, selection->numEntities());
  // The queue was used up by the first selection.
  EXPECT_THROW(sdk->select(OdString(L"Select")), OdEdCancel);

  EXPECT_EQ(OdGePoint3d(0, 0, 0), sdk->getLASTPOINT());
  EXPECT_TRUE(sdk->pickfirst().isNull());
  EXPECT_TRUE(sdk->createRubberBand(OdGePoint3d()).isNull());
  // The markup must reach the prompt unescaped and uninterpreted.
  sdk->putString(OdString(L"<b>as is</b>"));
  EXPECT_TRUE(inputHub.prompts.contains(QStringLiteral("<b>as is</b>")));
  EXPECT_EQ(io().GetSdkUserIO(), io().GetSdkUserIO()) << "one interface per engine";
}
TEST_F(SdkUserIOTest, EnterUnderThrowEmptyThrowsEmptyInputOnlyWithoutADefault)
{
  struct Case
  {
    const char* name;
    std::function<void(CVySdkUserIO&, int options)> ask;
  };
  // Each entry asks without a default, so Enter has nothing to fall back on. The string request
  // keeps bit 1 set in both runs, so the two differ by kInpThrowEmpty alone.
  const Case cases[] = {
    {"point",
     [](CVySdkUserIO& io, int o) { io.getPoint(OdString(L"Point"), o, nullptr, OdString(L"Close Undo")); }},
    {"string", [](CVySdkUserIO& io, int o) { io.getString(OdString(L"Name"), o | 1); }},
    {"keyword",
     [](CVySdkUserIO& io, int o) { io.getKeyword(OdString(L"Sure"), OdString(L"Yes No"), -1, o); }},
  };
  for (const Case& c : cases) {
    typeAhead(L"\n");
    EXPECT_THROW(c.ask(*sdk, OdEd::kInpThrowEmpty), OdEdEmptyInput) << c.name;
    typeAhead(L"\n");
    EXPECT_NO_THROW(c.ask(*sdk, 0)) << c.name << " without the option Enter is an answer";
  }
  typeAhead(L"\n");
  // The same option does not throw here: a default turns Enter into a real answer, 5 for the
  // number and "kept" for the string.
  EXPECT_EQ(5, sdk->getInt(OdString(L"Count"), OdEd::kInpThrowEmpty, 5)) << "a default answers Enter";
  typeAhead(L"\n");
  EXPECT_EQ(OdString(L"kept"), sdk->getString(OdString(L"Name"), OdEd::kInpThrowEmpty, OdString(L"kept")));
}

// The request that reports Enter as a result answers as getPoint does otherwise: points, keywords
// of the list (also the same list asked again, which reuses its prepared data) and cancel.
TEST_F(SdkUserIOTest, PointOrEmptyReportsEnterAndRaisesTheRest)
{
  // getPointOrEmpty is called through the CVyPointRequests interface that CVySdkUserIO implements.
  CVyPointRequests& requests = *sdk;
  // A start value none of the answers has, so the (2,3,0) checked later must come from the
  // request.
  OdGePoint3d point(7, 7, 7);
  typeAhead(L"\n");
  EXPECT_FALSE(requests.getPointOrEmpty(point, OdString(L"Point"), nullptr, OdString(L"Close Undo")));
  typeAhead(L"2,3 ");
  ASSERT_TRUE(requests.getPointOrEmpty(point, OdString(L"Point"), nullptr, OdString(L"Close Undo")));
  EXPECT_EQ(OdGePoint3d(2, 3, 0), point);
  // Both spellings find Undo at index 1; the second pass asks with a list that has been used
  // before.
  for (const wchar_t* typed : {L"u ", L"U "}) {
    typeAhead(typed);
    try {
      requests.getPointOrEmpty(point, OdString(L"Point"), nullptr, OdString(L"Close Undo"));
      ADD_FAILURE() << "no keyword thrown";
    } catch (const OdEdKeyword& keyword) {
      EXPECT_EQ(1, keyword.keywordIndex());
      EXPECT_EQ(OdString(L"Undo"), keyword.keyword());
    }
  }
  EXPECT_THROW(requests.getPointOrEmpty(point, OdString(L"Point")), OdEdCancel)
    << "the scripted wait cancels";
  typeAhead(L"4,5 ");
  // The throwing option concerns Enter alone: a typed point is still returned.
  EXPECT_EQ(OdGePoint3d(4, 5, 0), sdk->getPoint(OdString(L"Point"), OdEd::kInpThrowEmpty));
}

TEST_F(SdkUserIOTest, AKeywordComesBackAsTheListNamesIt)
{
  struct Case
  {
    const wchar_t* typed;
    const wchar_t* keywords;
    int index;
    const wchar_t* keyword;
  };
  // "c " shows a shortened word answered with the full one. "Non " shows that the exception
  // carries the global name without its underscore: local Non, global _No, keyword "No".
  const Case cases[] = {
    {L"c ", L"Close Undo", 0, L"Close"},
    {L"Non ", L"Oui Non _Yes No", 1, L"No"},
  };
  for (const Case& c : cases) {
    typeAhead(c.typed);
    try {
      sdk->getPoint(OdString(L"Point"), 0, nullptr, OdString(c.keywords));
      ADD_FAILURE() << "no keyword thrown for " << CVyString(c.typed).toQString().toStdString();
    } catch (const OdEdKeyword& keyword) {
      EXPECT_EQ(c.index, keyword.keywordIndex());
      EXPECT_EQ(OdString(c.keyword), keyword.keyword());
    }
  }
}

TEST_F(SdkUserIOTest, AnglesAreTheEnginesAngleRequest)
{
  // Typed in degrees, returned in radians: 90 becomes pi/2.
  typeAhead(L"90 ");
  EXPECT_NEAR(M_PI / 2, sdk->getAngle(OdString(L"Angle")), 1e-9);
  typeAhead(L"\n");
  EXPECT_NEAR(0.5, sdk->getAngle(OdString(L"Angle"), 0, 0.5), 1e-9) << "Enter takes the default, in radians";
}

// The command's own tracker hears the answered point; a request without one answers the same.
TEST_F(SdkUserIOTest, APointTrackerOfTheCommandIsToldTheAnswer)
{
  CVyPointRequests& requests = *sdk;
  const OdGePoint3d base(1, 1, 0);
  // Four combinations: with and without a base point, each with and without a tracker. The typed
  // 6,7 is absolute, so the base (1,1) must not shift it to (7,8).
  for (const OdGePoint3d* from : {static_cast<const OdGePoint3d*>(nullptr), &base})
    for (bool withTracker : {false, true}) {
      OdSmartPtr<OdEdPointTracker> tracker;
      if (withTracker)
        tracker = OdRxObjectImpl<RecordingPointTracker>::createObject();
      OdGePoint3d point;
      typeAhead(L"6,7 ");
      ASSERT_TRUE(requests.getPointOrEmpty(point, OdString(L"Point"), from, OdString(), tracker.get()));
      EXPECT_EQ(OdGePoint3d(6, 7, 0), point);
      EXPECT_EQ(OdGePoint3d(6, 7, 0), sdk->getLASTPOINT());
      if (withTracker) {
        const auto* told = static_cast<const RecordingPointTracker*>(tracker.get());
        // The number of calls is left open; what counts is that the last point heard is the
        // answer.
        EXPECT_GT(told->calls, 0);
        EXPECT_EQ(OdGePoint3d(6, 7, 0), told->last);
      }
    }
}

TEST_F(SdkUserIOTest, LastPointAndPickfirstAreTheDrawingsAndTheMainSets)
{
  // Set through the interface and read from the drawing, then picked and read back: both must be
  // the same value.
  sdk->setLASTPOINT(OdGePoint3d(1, 2, 3));
  EXPECT_EQ(OdGePoint3d(1, 2, 3), drawing->getLASTPOINT());
  typeAhead(L"4,5 ");
  sdk->getPoint(OdString(L"Point"));
  EXPECT_EQ(OdGePoint3d(4, 5, 0), sdk->getLASTPOINT())
    << "a picked point is the last point for the library too";

  EXPECT_TRUE(sdk->pickfirst().isNull()) << "an engine without a main set has no pickfirst";
  CVySelectionSetImplPrivate main(document.get(), true);
  main.SetDatabase(drawing.get());
  // From here pickfirst has a set to report, and setPickfirst has one to write to.
  io().SetMainSelectionSet(&main);
  main.SetIdArray({shortLine, circle});
  OdDbSelectionSetPtr pickfirst = sdk->pickfirst();
  ASSERT_FALSE(pickfirst.isNull());
  EXPECT_EQ(2u, pickfirst->numEntities());
  OdDbSelectionSetPtr given = OdDbSelectionSet::createObject(drawing.get());
  given->append(longLine);
  // Replaces the main set's content: shortLine and circle go, longLine is left.
  sdk->setPickfirst(given.get());
  EXPECT_EQ(ids({longLine}), main.GetIds());
  // The set is a local of this test, so the engine must let go of it before it is destroyed.
  io().SetMainSelectionSet(nullptr);
}
} // namespace

// Prompts are encoded once and kept for the next request: with more prompts than are kept, each
// request still shows its own, the second time round as the first.
TEST_F(SdkUserIOTest, EveryRequestShowsItsOwnPromptPastThoseKept)
{
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 40; ++i) {
      // The text carries both numbers, for example "Corner 3 of 1", so all 80 requests show
      // different prompts.
      const QString name = QStringLiteral("Corner %1 of %2").arg(i).arg(round);
      // Cleared for each request, so the count below sees this request's output alone.
      inputHub.prompts.clear();
      typeAhead(L"1,2 ");
      EXPECT_EQ(OdGePoint3d(1, 2, 0), sdk->getPoint(OdString(name.toStdWString().c_str())));
      const QString shown = inputHub.prompts.join(QString());
      EXPECT_TRUE(shown.contains(name)) << shown.toStdString();
      // Exactly one "Corner " means neither a kept prompt of an earlier request nor a repeat of
      // its own was shown.
      EXPECT_EQ(shown.count(QStringLiteral("Corner ")), 1) << shown.toStdString();
    }
}

// Keyword lists are prepared once: the first ones are kept to the end, later ones come and go.
// Past the number kept, every list still answers with its own keywords, the second time round
// as the first.
TEST_F(SdkUserIOTest, EveryKeywordListAnswersPastThoseKept)
{
  CVyPointRequests& requests = *sdk;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 80; ++i) {
      // The round is not part of the names, so the second round asks the same 80 lists again, such
      // as "Alpha7 Beta7".
      const std::wstring second = QStringLiteral("Beta%1").arg(i).toStdWString();
      const std::wstring list = QStringLiteral("Alpha%1 ").arg(i).toStdWString() + second;
      typeAhead((second + L" ").c_str());
      OdGePoint3d point;
      try {
        requests.getPointOrEmpty(point, OdString(L"Point"), nullptr, OdString(list.c_str()));
        ADD_FAILURE() << "no keyword thrown for list " << i;
      } catch (const OdEdKeyword& keyword) {
        // Index 1 alone would also fit a wrong list, as every list has its Beta word second; the
        // keyword's number tells them apart.
        EXPECT_EQ(1, keyword.keywordIndex()) << i;
        EXPECT_EQ(OdString(second.c_str()), keyword.keyword()) << i;
      }
    }
}
