/*
 * Checks how getArgumentsByEnv turns one string into an argument vector shaped like main's:
 * program path, arguments, closing null pointer. A table holds one splitting rule per row, and a
 * separate test makes two calls to check that the vectors do not share storage.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "startup/vyenvironmentargs.h"

namespace
{
struct SplitCase
{
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string value;
  std::vector<std::string> args;
};

class EnvironmentArgsSplit : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(EnvironmentArgsSplit, GivesTheProgramPathAndTheArguments)
{
  int argc = -1;
  char** argv = nullptr;
  VyEnvironmentArgs::getArgumentsByEnv(GetParam().value, "/opt/noru/bin/noru", argc, argv);

  // An assertion, because the lines below index argv by the expected size.
  ASSERT_EQ(argc, static_cast<int>(GetParam().args.size()) + 1);
  EXPECT_STREQ(argv[0], "/opt/noru/bin/noru");
  for (size_t i = 0; i < GetParam().args.size(); ++i)
    EXPECT_EQ(std::string(argv[i + 1]), GetParam().args[i]) << "argument " << i + 1;
  EXPECT_EQ(argv[argc], nullptr);
}

// An opening quote continues the current word but a closing one ends it, so ab"c d"ef gives "abc
// d" and "ef". A backslash keeps the next character literally. The C++ literals double each
// backslash once more.
const SplitCase kCases[] = {
  {"EmptyValueGivesNoArguments", "", {}},
  {"OneWord", "-nologo", {"-nologo"}},
  {"TrailingBlanksMakeNoEmptyArguments", "-nologo   ", {"-nologo"}},
  {"QuotedPathWithBlanks", "\"/home/ann/my plans/a.dxf\" -nologo", {"/home/ann/my plans/a.dxf", "-nologo"}},
  {"EmptyQuotesGiveAnEmptyArgument", "\"\" word", {"", "word"}},
  {"ClosingQuoteEndsTheArgument", "ab\"c d\"ef", {"abc d", "ef"}},
  {"EscapedBlankJoinsWords", "a\\ b", {"a b"}},
  {"EscapedQuoteInsideQuotes", "\"say \\\"hi\\\"\"", {"say \"hi\""}},
  {"TwoBackslashesGiveOne", "c:\\\\dir", {"c:\\dir"}},
  {"UnclosedQuoteTakesTheRest", "-t \"a b  c", {"-t", "a b  c"}},
  {"TabIsAnOrdinaryCharacter", "a\tb c", {"a\tb", "c"}},
};

INSTANTIATE_TEST_SUITE_P(Table, EnvironmentArgsSplit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(EnvironmentArgs, EveryVectorStaysValidAfterLaterCalls)
{
  int firstCount = 0;
  char** first = nullptr;
  VyEnvironmentArgs::getArgumentsByEnv("one two", "noru", firstCount, first);
  int secondCount = 0;
  char** second = nullptr;
  VyEnvironmentArgs::getArgumentsByEnv("three", "noru", secondCount, second);

  // The first vector is read only after the second call, when the temporary strings passed in are
  // gone too.
  ASSERT_EQ(firstCount, 3);
  EXPECT_STREQ(first[1], "one");
  EXPECT_STREQ(first[2], "two");
  EXPECT_STREQ(second[1], "three");
}
} // namespace
