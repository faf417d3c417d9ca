/*
 * Compares composed prompts with their exact markup and reads the keywords back out of them.
 * Initget sets the keywords first; the GetPrompt family then builds one string with the default in
 * front, the options after it and the question last. CVyKeywordsResolver goes the other way and
 * extracts the list from such a string, or from a bracketed option list. A changed tag or
 * separator in the composers can therefore affect both directions.
 */
#include <gtest/gtest.h>

#include "cvytestutils.h"
#include "support/userinput/inputtestsupport.h"

using namespace noru::test::userinput;

namespace
{
class PromptTest : public InputTest
{};

// Both fragments leave their tags open; the expected strings add the text and the closing tags.
const CVyString kOption(L"<font color=\"#1f7ad1\">");
const CVyString kDefault(L"Default: <font color=\"#d9822b\"><b>");

TEST_F(PromptTest, DistancePromptWithDefaultAndOptions)
{
  document->io.Initget(0, std::vector<CVyString>{L"_Undo", L"_Close"}, std::vector<CVyString>{L"Undo", L"Close"});
  document->io.SetPromptExplanation(L"or pick");
  const double def = 2.5;
  // The value is written with four decimals, the labels are the local names with their capital
  // underlined, and the explanation follows the keywords as one more option.
  EXPECT_EQ(CVyString(L"\n") + kDefault + L"2.5000</b></font><br> Options: " + kOption + L"<u>U</u>ndo</font>, " +
              kOption + L"<u>C</u>lose</font>, " + kOption + L"<i>or pick</i></font> or<br><b>Specify distance&raquo;</b> ",
            document->io.GetPromptDist(L"Specify distance", &def));
  EXPECT_EQ(document->io.GetPrompt(L"Specify distance"), document->io.GetPromptDist(L"Specify distance", nullptr));
}

TEST_F(PromptTest, PromptWithoutKeywordsIsTheQuestionAlone)
{
  EXPECT_EQ(CVyString(L"\n<b>Height&raquo;</b> "), document->io.GetPrompt(L"Height"));
  EXPECT_EQ(CVyString(L"\n<b>Height (mm)&raquo;</b> "), document->io.GetPrompt(L"Height", L"mm"));
  const CVyString empty;
  // An empty default string counts as no default, just as a null pointer does for the integer
  // prompt.
  EXPECT_EQ(document->io.GetPrompt(L"Name"), document->io.GetPromptString(L"Name", &empty));
  EXPECT_EQ(document->io.GetPrompt(L"Count"), document->io.GetPromptInt(L"Count", nullptr));
}

TEST_F(PromptTest, KeywordComposers)
{
  EXPECT_EQ(CVyString(L"\nOptions: <br><b>Specify option&raquo;</b> "), document->io.GetPromptKeyword(nullptr, nullptr));
  document->io.Initget(0, std::vector<CVyString>{L"_Yes", L"_No"}, std::vector<CVyString>{L"Yes", L"No"});
  const CVyString def(L"Yes");
  const CVyString list = kOption + L"<u>Y</u>es</font> or " + kOption + L"<u>N</u>o</font>";
  // With a default the text is closed by a full stop unless it already ends in a question mark;
  // without a default it stays as given.
  EXPECT_EQ(CVyString(L"\n") + kDefault + L"Yes</b></font><br> Confirm: <b>Delete it.</b><br><b>Specify " + list +
              L"&raquo;</b> ",
            document->io.GetPromptKeyword(L"Delete it", &def));
  EXPECT_EQ(CVyString(L"\n") + kDefault + L"Yes</b></font><br> Confirm: <b>Delete it?</b><br><b>Specify " + list +
              L"&raquo;</b> ",
            document->io.GetPromptKeyword(L"Delete it?", &def));
  EXPECT_EQ(CVyString(L"\nConfirm: <b>Delete it</b><br><b>Specify ") + list + L"&raquo;</b> ",
            document->io.GetPromptKeyword(L"Delete it", nullptr));
}

TEST_F(PromptTest, InitgetWithFlagsOnlyKeepsTheCurrentPrompt)
{
  document->io.SetCurrentPrompt(L"current");
  // Flags alone leave the current prompt in place; setting keywords empties it.
  document->io.Initget(1);
  EXPECT_EQ(CVyString(L"current"), document->io.GetCurrentPrompt());
  document->io.Initget(1, std::vector<CVyString>{L"_A"}, std::vector<CVyString>{L"A"});
  EXPECT_TRUE(document->io.GetCurrentPrompt().isEmpty());
}

TEST_F(PromptTest, NothingWithTheInterfaceOff)
{
  CVyTestUtils::SetGUIEnabled(false);
  const double def = 1;
  // EXPECT and not ASSERT: an ASSERT would leave the test on failure and skip the line that
  // switches the interface back on.
  EXPECT_TRUE(document->io.GetPrompt(L"Height").isEmpty());
  EXPECT_TRUE(document->io.GetPromptDist(L"Height", &def).isEmpty());
  EXPECT_TRUE(document->io.GetPromptKeyword(nullptr, nullptr).isEmpty());
  CVyTestUtils::SetGUIEnabled(true);
}
} // namespace

namespace
{
TEST_F(PromptTest, KeywordsComeBackFromAComposedPrompt)
{
  document->io.Initget(0, std::vector<CVyString>{L"_Undo", L"_Close", L"_eXit,X"},
                       std::vector<CVyString>{L"Undo", L"Close", L"eXit,X"});
  document->io.SetPromptExplanation(L"or pick");
  const double def = 2;
  const CVyString prompt = document->io.GetPromptDist(L"Specify distance", &def);
  std::vector<CVyString> list;
  // The explanation is not returned, although it is drawn in the option colour. A true last
  // argument adds the abbreviation: U is taken from the capital in Undo, while eXit,X carries its
  // own.
  ASSERT_TRUE(CVyKeywordsResolver::GetKeywordsFromPrompt(prompt, list, false)) << prompt.ansi_str();
  EXPECT_EQ((std::vector<CVyString>{L"Undo", L"Close", L"eXit"}), list);
  ASSERT_TRUE(CVyKeywordsResolver::GetKeywordsFromPrompt(prompt, list, true));
  EXPECT_EQ((std::vector<CVyString>{L"Undo,U", L"Close,C", L"eXit,X"}), list);

  // A second prompt after the same Initget still has the keywords: composing does not use them up.
  const CVyString keywordPrompt = document->io.GetPromptKeyword(nullptr, nullptr);
  ASSERT_TRUE(CVyKeywordsResolver::GetKeywordsFromPrompt(keywordPrompt, list, false)) << keywordPrompt.ansi_str();
  EXPECT_EQ((std::vector<CVyString>{L"Undo", L"Close", L"eXit"}), list);
}

TEST_F(PromptTest, KeywordsFromBracketsAndPlainText)
{
  // The stale entry shows that old contents are dropped on success; the list is also emptied when
  // no keywords are found.
  std::vector<CVyString> list{L"stale"};
  ASSERT_TRUE(CVyKeywordsResolver::GetKeywordsFromPrompt(L"\nEnter an option [Undo/Close]: ", list, false));
  EXPECT_EQ((std::vector<CVyString>{L"Undo", L"Close"}), list);
  EXPECT_FALSE(CVyKeywordsResolver::GetKeywordsFromPrompt(L"Plain text", list, false));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(CVyKeywordsResolver::GetKeywordsFromPrompt(L"\nof ", list, false));
}
} // namespace

namespace
{
TEST_F(PromptTest, FullCircleDefaultFollowsTheAngleUnits)
{
  drawing->setAUNITS(2);
  // A full turn is 400 grads and must not be folded back to 0.
  const double full = 6.283185307179586;
  EXPECT_EQ(CVyString(L"\n") + kDefault + L"400g</b></font><br> <b>Rotation&raquo;</b> ",
            document->io.GetPromptAngle(L"Rotation", &full, false));
  EXPECT_EQ(document->io.GetPrompt(L"Rotation"), document->io.GetPromptAngle(L"Rotation", nullptr, false));
  EXPECT_EQ(document->io.GetPrompt(L"Count"), document->io.GetPromptInt(L"Count", nullptr, L"note"))
    << "no note without a default";
}

TEST_F(PromptTest, PointDefault)
{
  const OdGePoint3d def(1, 2, 0);
  const CVyString prompt = document->io.GetPromptPoint(L"Start", &def);
  EXPECT_EQ(0, prompt.find(CVyString(L"\n") + kDefault)) << prompt.ansi_str();
  EXPECT_GT(prompt.find(L"<b>Start&raquo;</b> "), 0);
}
} // namespace
