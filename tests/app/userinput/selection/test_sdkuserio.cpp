#include <gtest/gtest.h>

#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "StaticRxObject.h"
#include "selectiontestsupport.h"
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
  const Case cases[] = {
    {L"Yes No", {{L"_Yes", L"Yes"}, {L"_No", L"No"}}},
    {L"Oui Non _Yes No", {{L"_Yes", L"Oui"}, {L"_No", L"Non"}}},
    {L"A B _X", {}},
    {L"", {}},
  };
  for (const Case& c : cases) {
    const CVyKeywordArray k = CVySdkUserIO::SplitKeywords(OdString(c.text));
    ASSERT_EQ(static_cast<int>(c.pairs.size()), k.size()) << CVyString(c.text).toQString().toStdString();
    for (int i = 0; i < k.size(); ++i) {
      EXPECT_EQ(CVyString(c.pairs[i].first), k.global(i));
      EXPECT_EQ(CVyString(c.pairs[i].second), k.local(i));
    }
  }
}

TEST_F(SdkUserIOTest, PointKeywordAndEmptyAnswer)
{
  typeAhead(L"Non ");
  try {
    sdk->getPoint(OdString(L"Point"), 0, nullptr, OdString(L"Oui Non _Yes No"));
    FAIL() << "no keyword thrown";
  } catch (const OdEdKeyword& keyword) {
    EXPECT_EQ(1, keyword.keywordIndex());
  }

  typeAhead(L"\n");
  EXPECT_EQ(OdGePoint3d(0, 0, 0), sdk->getPoint(OdString(L"Point"), 0, nullptr, OdString(L"A B _X")));
  typeAhead(L"2,3 ");
  EXPECT_EQ(OdGePoint3d(2, 3, 0), sdk->getPoint(OdString(L"Point")));
}

TEST_F(SdkUserIOTest, NumbersKeywordsAndCancel)
{
  typeAhead(L"\n");
  EXPECT_EQ(5, sdk->getInt(OdString(L"Count"), 0, 5));
  EXPECT_THROW(sdk->getDist(OdString(L"Distance")), OdEdCancel) << "the scripted wait cancels";

  typeAhead(L"\n");
  EXPECT_EQ(1, sdk->getKeyword(OdString(L"Sure"), OdString(L"Yes No"), 1));
  typeAhead(L"\n");
  EXPECT_EQ(-1, sdk->getKeyword(OdString(L"Sure"), OdString(L"Yes No")));
  typeAhead(L"y ");
  EXPECT_EQ(0, sdk->getKeyword(OdString(L"Sure"), OdString(L"Yes No"), 7));
}

TEST_F(SdkUserIOTest, SelectionAndStubs)
{
  typeAhead(L"ALL \n");
  OdDbSelectionSetPtr selection = sdk->select(OdString(L"Select"));
  ASSERT_FALSE(selection.isNull());
  EXPECT_EQ(3u, selection->numEntities());
  EXPECT_THROW(sdk->select(OdString(L"Select")), OdEdCancel);

  EXPECT_EQ(OdGePoint3d(0, 0, 0), sdk->getLASTPOINT());
  EXPECT_TRUE(sdk->pickfirst().isNull());
  EXPECT_TRUE(sdk->createRubberBand(OdGePoint3d()).isNull());
  sdk->putString(OdString(L"<b>as is</b>"));
  EXPECT_TRUE(inputHub.prompts.contains(QStringLiteral("<b>as is</b>")));
  EXPECT_EQ(io().GetSdkUserIO(), io().GetSdkUserIO()) << "one interface per engine";
}
} // namespace
