/*
 * Clears the shared scripted answers around each test, checking for leftovers before the second
 * clear would drop them.
 */
#include "scriptedanswerstest.h"

#include "cvyscriptedanswers.h"
#include "cvytestutils.h"

namespace noru::test
{
void ScriptedAnswersTest::SetUp()
{
  CVyScriptedAnswers::Clear();
  CVyScriptedAnswers::ClearDefaultedQuestions();
}

void ScriptedAnswersTest::TearDown()
{
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
  CVyScriptedAnswers::Clear();
  CVyTestUtils::SetGUIEnabled(true);
}
} // namespace noru::test
