/*
 * Checks how command keywords are parsed, matched against typed text and shown in a prompt. A
 * keyword text is split into a name, an abbreviation and an alternative. SetKeywords takes a
 * global and a local list in parallel, FindKeyword matches input against both sides and answers
 * with the global keyword, and the prompt is built from the local names. Resolvers share their
 * parsed lists when copied, so several tests look at lifetime and independence rather than at
 * matching.
 */
#include <gtest/gtest.h>

#include "userinput/cvykeywordsresolver.h"

namespace
{
// One keyword text and the three parts expected from it; an empty string means that the part is
// absent.
struct ParseCase
{
  const wchar_t* text;
  const wchar_t* name;
  const wchar_t* abbreviation;
  const wchar_t* alternative;
};

class ParseAbbreviationTest : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(ParseAbbreviationTest, SplitsNameAbbreviationAndAlternative)
{
  const ParseCase& c = GetParam();
  CVyString name, abbreviation, alternative;
  CVyKeywordsResolver::ParseAbbreviation(c.text, name, abbreviation, alternative);
  EXPECT_EQ(CVyString(c.name), name);
  EXPECT_EQ(CVyString(c.abbreviation), abbreviation);
  EXPECT_EQ(CVyString(c.alternative), alternative);
}

// Without a comma the abbreviation is the first run of capitals: END from _ENDpoint, and S from
// "Save As", where the later A no longer counts. With no capital or digit, as in width, the whole
// word is the abbreviation. After a comma it is given outright, and a third part is the
// alternative.
INSTANTIATE_TEST_SUITE_P(Forms, ParseAbbreviationTest,
                         ::testing::Values(ParseCase{L"_ENDpoint", L"_ENDpoint", L"END", L""},
                                           ParseCase{L"_M2P,M2P", L"_M2P", L"M2P", L""},
                                           ParseCase{L"_.XY,.XY", L"_.XY", L".XY", L""},
                                           ParseCase{L"TRAcking", L"TRAcking", L"TRA", L""},
                                           ParseCase{L"width", L"width", L"width", L""},
                                           ParseCase{L"x1y2", L"x1y2", L"1y2", L""},
                                           ParseCase{L"eXit,X,Quit", L"eXit", L"X", L"Quit"},
                                           ParseCase{L"Exit,X", L"", L"X", L""},
                                           ParseCase{L"Save As", L"Save As", L"S", L""}));

// The keyword list serves as both the global and the local side; positions are the expected
// indexes into it, in order.
struct MatchCase
{
  std::vector<CVyString> keywords;
  const wchar_t* typed;
  std::vector<int> positions;
};

class WorkedExampleTest : public ::testing::TestWithParam<MatchCase>
{};

TEST_P(WorkedExampleTest, MatchesOneSide)
{
  const MatchCase& c = GetParam();
  CVyKeywordsResolver resolver;
  resolver.SetKeywords(c.keywords, c.keywords);
  CVyString resolved;
  OdArray<int> found;
  resolver.FindKeyword(c.typed, resolved, found);
  std::vector<int> got(found.begin(), found.end());
  EXPECT_EQ(c.positions, got) << CVyString(c.typed).ansi_str();
  // One match resolves to the global keyword. With none or several, the typed text is handed back
  // unchanged, so a caller must look at the number of matches and not just at the resolved string.
  if (got.size() == 1)
    EXPECT_EQ(resolver.GetKeywords()[static_cast<std::size_t>(got[0])], resolved);
  else
    EXPECT_EQ(CVyString(c.typed), resolved);
}

const std::vector<CVyString> kStep{L"STep", L"Start"};
const std::vector<CVyString> kLine{L"Line", L"Length"};
const std::vector<CVyString> kArc{L"ARc", L"ANgle"};
const std::vector<CVyString> kExit{L"eXit,X,Quit"};

// An exact abbreviation wins: "s" is Start and not STep, whose abbreviation is ST, and "st" is
// STep although Start begins with it too. Between equal abbreviations the first keyword wins, so
// "l" is Line. Input shorter than the abbreviations, such as "a" for ARc and ANgle, returns both.
// Matching may begin at the abbreviation inside a word ("xit" for eXit), but "tep" finds nothing,
// and an alternative must be typed in full.
INSTANTIATE_TEST_SUITE_P(
  Table, WorkedExampleTest,
  ::testing::Values(MatchCase{kStep, L"s", {1}}, MatchCase{kStep, L"st", {0}}, MatchCase{kStep, L"sta", {1}},
                    MatchCase{kStep, L"tep", {}}, MatchCase{kLine, L"l", {0}}, MatchCase{kLine, L"le", {1}},
                    MatchCase{kArc, L"a", {0, 1}}, MatchCase{kExit, L"xit", {0}},
                    MatchCase{kExit, L"quit", {0}}, MatchCase{kExit, L"qu", {}}, MatchCase{kStep, L"", {}},
                    MatchCase{std::vector<CVyString>{L"Window", L"WPolygon"}, L"w", {0}}));

TEST(KeywordsResolverTest, GlobalAndLocalSides)
{
  CVyKeywordsResolver resolver;
  resolver.SetKeywords({L"_Width"}, {L"Breite"});
  // Two inputs for each side, in mixed case: whichever side matches, the result is the global
  // name.
  for (const wchar_t* typed : {L"b", L"_w", L"_width", L"BREITE"}) {
    CVyString resolved;
    OdArray<int> found;
    resolver.FindKeyword(typed, resolved, found);
    ASSERT_EQ(1u, found.size()) << CVyString(typed).ansi_str();
    EXPECT_EQ(CVyString(L"_Width"), resolved);
  }
  // An unknown keyword returns false but still fills the output with the text that was passed in.
  CVyString local;
  EXPECT_TRUE(resolver.GetLocalKeyword(L"_WIDTH", local));
  EXPECT_EQ(CVyString(L"Breite"), local);
  EXPECT_FALSE(resolver.GetLocalKeyword(L"_Other", local));
  EXPECT_EQ(CVyString(L"_Other"), local);
}

// Copies share their parsed lists: new keywords for one must leave the other as it was, and a
// resolver moved from must still answer.
TEST(KeywordsResolverTest, CopiesKeepTheirOwnKeywords)
{
  CVyKeywordsResolver first;
  first.SetKeywords({L"_Width", L"_Close"}, {L"Width", L"Close"});
  CVyKeywordsResolver copy = first;
  // Must give first new lists instead of writing into the shared ones, or copy would lose _Close
  // here.
  first.SetKeywords({L"_Undo"}, {L"Undo"});
  ASSERT_EQ(2u, copy.GetKeywords().size());
  EXPECT_EQ(CVyString(L"_Close"), copy.GetKeywords()[1]);
  ASSERT_EQ(1u, first.GetKeywords().size());
  EXPECT_EQ(CVyString(L"_Undo"), first.GetKeywords()[0]);

  // The source of the move still has both keywords and a prompt afterwards, so a move leaves it as
  // a copy would.
  CVyKeywordsResolver moved = std::move(copy);
  EXPECT_EQ(2u, moved.GetKeywords().size());
  CVyString resolved;
  OdArray<int> found;
  copy.FindKeyword(L"w", resolved, found); // NOLINT(bugprone-use-after-move): a valid state
  EXPECT_EQ(2u, copy.GetKeywordsLocal().size());
  EXPECT_FALSE(copy.GetKeywordsPrompt().isEmpty());

  CVyKeywordsResolver none;
  EXPECT_TRUE(none.GetKeywords().empty());
  EXPECT_TRUE(none.GetKeywordsPrompt().isEmpty());
}

// A kept resolver (and every copy of it) holds its lists without an owner: they must outlive
// every resolver that owned them, the recent parses SetKeywords remembers among them.
TEST(KeywordsResolverTest, KeptListsOutliveTheirOwners)
{
  CVyKeywordsResolver kept;
  {
    CVyKeywordsResolver owner;
    owner.SetKeywords({L"_Kept", L"_Other"}, {L"Behalten", L"Andere"});
    kept = owner;
    kept.KeepForever();
    // A second call on the same resolver must do no harm.
    kept.KeepForever();
  }
  // Parses that push the one above out of SetKeywords' memory.
  for (const wchar_t* name : {L"_A1", L"_A2", L"_A3", L"_A4", L"_A5"}) {
    CVyKeywordsResolver other;
    other.SetKeywords({name}, {name});
  }
  const CVyKeywordsResolver copy = kept;
  // A new parse of the same texts is the reference for what the kept lists should still contain.
  CVyKeywordsResolver fresh;
  fresh.SetKeywords({L"_Kept", L"_Other"}, {L"Behalten", L"Andere"});
  // The cast gives both pointers one type, which the braced list needs: kept is not const and copy
  // is.
  for (const CVyKeywordsResolver* resolver : {static_cast<const CVyKeywordsResolver*>(&kept), &copy}) {
    EXPECT_EQ(fresh.GetKeywords(), resolver->GetKeywords());
    EXPECT_EQ(fresh.GetKeywordsLocal(), resolver->GetKeywordsLocal());
    EXPECT_EQ(fresh.GetAbbreviations(), resolver->GetAbbreviations());
    EXPECT_EQ(fresh.GetKeywordsPrompt(), resolver->GetKeywordsPrompt());
    CVyString resolved;
    OdArray<int> found;
    // Matches through the local name Behalten, so the kept local side is used as well as the
    // global one.
    resolver->FindKeyword(L"b", resolved, found);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(CVyString(L"_Kept"), resolved);
  }
  CVyKeywordsResolver none;
  none.KeepForever();
  EXPECT_TRUE(none.GetKeywords().empty());
}

TEST(KeywordsResolverTest, ListsOfDifferentLengthLeaveTheMissingSideEmpty)
{
  CVyKeywordsResolver resolver;
  // The second keyword has no local partner. It gets an empty local name, keeps its position and
  // can still be found by its global name.
  resolver.SetKeywords({L"_Alpha", L"_Beta"}, {L"Alpha"});
  ASSERT_EQ(2u, resolver.GetKeywordsLocal().size());
  EXPECT_TRUE(resolver.GetKeywordsLocal()[1].isEmpty());
  CVyString resolved;
  OdArray<int> found;
  resolver.FindKeyword(L"_b", resolved, found);
  EXPECT_EQ(CVyString(L"_Beta"), resolved);
}

TEST(KeywordsResolverTest, PromptUnderlinesAbbreviations)
{
  CVyKeywordsResolver resolver;
  const CVyString color(L"<font color=\"#1f7ad1\">");
  EXPECT_TRUE(resolver.GetKeywordsPrompt().isEmpty());
  const CVyString note(L"note");
  // Without keywords the note stands alone, with no separator before it.
  EXPECT_EQ(CVyString(L"<font color=\"#1f7ad1\"><i>note</i></font>"), resolver.GetKeywordsPrompt(&note));

  resolver.SetKeywords({L"_Undo", L"_Exit,X", L"_Close"}, {L"Undo", L"Exit,X", L"Close"});
  EXPECT_EQ(color + L"<u>U</u>ndo</font>, " + color + L"<u>E</u>xit</font>, " + color +
              L"<u>C</u>lose</font>",
            resolver.GetKeywordsPrompt());
  // The "or" goes before the last entry. In the next check the note is that last entry, so Close
  // gets a comma before it and "or" moves in front of the note.
  EXPECT_EQ(color + L"<u>U</u>ndo</font>, " + color + L"<u>E</u>xit</font> or " + color +
              L"<u>C</u>lose</font>",
            resolver.GetKeywordsPromptInclOr());
  EXPECT_EQ(color + L"<u>U</u>ndo</font>, " + color + L"<u>E</u>xit</font>, " + color +
              L"<u>C</u>lose</font> or <font color=\"#1f7ad1\"><i>note</i></font>",
            resolver.GetKeywordsPromptInclOr(&note));
}
} // namespace
