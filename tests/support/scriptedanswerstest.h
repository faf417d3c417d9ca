#pragma once

#include <gtest/gtest.h>

namespace noru::test
{
// For tests of the kernel's dialogs: every test starts with no scripted answers and no defaulted
// questions, must use up every answer it scripts, and leaves the dialogs free to show again.
class ScriptedAnswersTest : public ::testing::Test
{
protected:
  void SetUp() override;
  void TearDown() override;
};
} // namespace noru::test
