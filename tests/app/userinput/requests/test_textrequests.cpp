/*
 * Checks keyword and string requests, the echo of answers, and the data Initget keeps for a
 * request. Typed text is matched against the local keywords, and the global name, here the local
 * one with an underscore in front, is what comes back. Answers come from typed-ahead text or a
 * scripted wait, and the text written on the way is collected in inputHub.prompts. The last test
 * opens and closes a request by hand, since InitgetCurrent works on a running request.
 */
#include <gtest/gtest.h>

#include "support/userinput/inputtestsupport.h"

using namespace noru::test::userinput;

namespace
{
class TextRequestTest : public InputTest
{
protected:
  void keywords(int flags, const std::vector<CVyString>& local)
  {
    std::vector<CVyString> global;
    for (const CVyString& k : local)
      global.push_back(CVyString(L"_") + k);
    document->io.Initget(flags, global, local);
  }
};

TEST_F(TextRequestTest, AmbiguousKeywordAsksWhichOneWasMeant)
{
  typeAhead(L"s s su ");
  keywords(0, {L"SIngle", L"SUbobject"});
  CVyString result;
  EXPECT_EQ(5100, document->io.GetKeyword(L"Mode", CVyString(), result));
  EXPECT_EQ(CVyString(L"_SUbobject"), result);
  // Both typed s answers fit the two keywords and are asked about again; su fits SUbobject alone.
  EXPECT_EQ(2, inputHub.prompts.count(QStringLiteral("\nAmbiguous response, please clarify...")));
  EXPECT_TRUE(inputHub.prompts.contains(QStringLiteral("\nSIngle or SUbobject? ")));
}

TEST_F(TextRequestTest, AmbiguousAnswerThatMatchesNothingIsAnError)
{
  typeAhead(L"s x ");
  keywords(0, {L"SIngle", L"SUbobject"});
  CVyString result;
  // x fits neither candidate. At the clarifying question this ends the request with -5001, whereas
  // an unknown word at the first prompt, such as zz in the table below, is asked again.
  EXPECT_EQ(-5001, document->io.GetKeyword(L"Mode", CVyString(), result));
}

struct KeywordCase
{
  const wchar_t* typed;
  int flags;
  const wchar_t* def;
  int code;
  const wchar_t* result;
  bool invalidShown;
};

class KeywordRequestTest : public TextRequestTest, public ::testing::WithParamInterface<KeywordCase>
{};

TEST_P(KeywordRequestTest, Answers)
{
  const KeywordCase& c = GetParam();
  typeAhead(c.typed);
  keywords(c.flags, {L"Line", L"Arc"});
  CVyString result;
  EXPECT_EQ(c.code, document->io.GetKeyword(L"Type", c.def, result));
  EXPECT_EQ(CVyString(c.result), result);
  // Compared both ways, so a row with false also fails if the message appears.
  EXPECT_EQ(c.invalidShown, inputHub.prompts.contains(QStringLiteral("\nInvalid option keyword.")));
  EXPECT_EQ(1, document->io.GetInputContextCount());
}

// A default comes back in upper case and is not mapped to its global name: line gives LINE, not
// _Line. Flag 1 refuses an empty answer, and 0x80 turns the unknown zz into the result.
INSTANTIATE_TEST_SUITE_P(Table, KeywordRequestTest,
                         ::testing::Values(KeywordCase{L"a ", 0, L"", 5100, L"_Arc", false},
                                           KeywordCase{L"\n", 0, L"line", 5100, L"LINE", false},
                                           KeywordCase{L"\n", 0, L"", -5005, L"", false},
                                           KeywordCase{L"\n a ", 1, L"", 5100, L"_Arc", true},
                                           KeywordCase{L"zz l ", 0, L"", 5100, L"_Line", true},
                                           KeywordCase{L"zz ", 0x80, L"", 5100, L"zz", false}));

TEST_F(TextRequestTest, StringRequest)
{
  struct Case
  {
    const wchar_t* typed;
    bool spaces;
    const wchar_t* def;
    int code;
    const wchar_t* result;
  };
  // With spaces allowed, Enter ends the text and trailing blanks are kept. A pair of enclosing
  // quotes is removed, but a lone quote is an ordinary character.
  for (const Case& c : {Case{L"abc  \n", true, L"", 5100, L"abc  "}, Case{L"\"q u\"\n", true, L"", 5100, L"q u"},
                        Case{L"\"\n", true, L"", 5100, L"\""}, Case{L"\n", false, L"dflt", 5100, L"dflt"},
                        Case{L"\n", false, L"", -5005, L""}}) {
    typeAhead(c.typed);
    CVyString result;
    EXPECT_EQ(c.code, document->io.GetString(c.spaces, L"Name", c.def, result)) << CVyString(c.typed).ansi_str();
    EXPECT_EQ(CVyString(c.result), result) << CVyString(c.typed).ansi_str();
  }
}

TEST_F(TextRequestTest, KeywordAtAStringRequestIsTheKeywordResult)
{
  typeAhead(L"li ");
  keywords(0, {L"Line", L"Arc"});
  CVyString result;
  // A keyword match gives -5005 here but 5100 in GetKeyword, so the caller can tell it from an
  // ordinary string.
  EXPECT_EQ(-5005, document->io.GetString(false, L"Name", CVyString(), result));
  EXPECT_EQ(CVyString(L"_Line"), result);
}

// An answer's echo is its text as the command line shows it (escaped), on its prompt's line.
TEST_F(TextRequestTest, AnswerEchoes)
{
  struct Case
  {
    int type;
    const wchar_t* text;
    // Null: nothing is echoed.
    const wchar_t* echoed;
  };
  // Keyword answers, type -5005, lose a leading underscore. A line feed inside the text becomes a
  // break and a carriage return vanishes; the emoji rows cover a character that takes two UTF-16
  // units.
  for (const Case& c :
       {Case{5005, L"0,10", L"0,10\n"}, Case{1000, L"LINE", L"LINE\n"}, Case{5005, L"a & b", L"a &amp; b\n"},
        Case{1000, L"<x>", L"&lt;x&gt;\n"}, Case{5005, L"it's \"q\"", L"it&#39;s &quot;q&quot;\n"},
        Case{5005, L"two\nlines\r", L"two<br>lines\n"}, Case{5005, L"\u00e9 \u00df", L"\u00e9 \u00df\n"},
        Case{5005, L"\U0001F600 &", L"\U0001F600 &amp;\n"}, Case{5005, L"\U0001F600", L"\U0001F600\n"},
        Case{5005, L"", nullptr}, Case{5005, nullptr, nullptr}, Case{-5005, L"_Undo", L"Undo\n"},
        Case{-5005, L"Close", L"Close\n"}}) {
    // Emptied for each case because the comparison is with the whole list, which must hold exactly
    // one entry.
    inputHub.prompts.clear();
    OdResBufPtr answer = OdResBuf::newRb(c.type);
    if (c.text)
      answer->setString(OdString(c.text));
    document->io.PrintParameter(answer);
    const QString what = QString::fromWCharArray(c.text ? c.text : L"(no value)");
    if (c.echoed)
      EXPECT_EQ(QStringList{QString::fromWCharArray(c.echoed)}, inputHub.prompts) << what.toStdString();
    else
      EXPECT_TRUE(inputHub.prompts.isEmpty()) << what.toStdString();
  }
  inputHub.prompts.clear();
  OdResBufPtr real = OdResBuf::newRb(5001);
  real->setDouble(2.5);
  document->io.PrintParameter(real);
  EXPECT_EQ(QStringList{QStringLiteral("2.5\n")}, inputHub.prompts);
}

TEST_F(TextRequestTest, CancelIsEchoedAndEndsTheRequest)
{
  testHost.scriptedWaits.push_back([](CVyUserIOImpl*) { return typeAnswer(-5002); });
  CVyString result;
  EXPECT_EQ(-5002, document->io.GetKeyword(L"Type", CVyString(), result));
  EXPECT_TRUE(inputHub.prompts.contains(QStringLiteral("*Cancel*")));
}
} // namespace

namespace
{
TEST_F(TextRequestTest, InitgetCurrentReplacesTheRunningRequestsDataForAWhile)
{
  EXPECT_EQ(nullptr, document->io.InitgetCurrent(4)) << "no request runs";
  EXPECT_EQ(0, document->io.InitgetFlags());
  document->io.Initget(0x80, std::vector<CVyString>{L"_Undo"}, std::vector<CVyString>{L"Undo"});
  // InitgetCurrent gave null above with no request running, so BeginInput has to come before it;
  // Initget comes earlier still, for its data to go to this request.
  document->io.BeginInput();
  {
    // The guard must be held in a variable: the replacement lasts as long as it lives, and flags
    // 0x80 and the Undo keyword return when the block ends.
    auto guard = document->io.InitgetCurrent(4);
    EXPECT_EQ(4, document->io.InitgetFlags());
    EXPECT_TRUE(document->io.GetKeywordsResolver()->GetKeywords().empty());
  }
  EXPECT_EQ(0x80, document->io.InitgetFlags());
  std::vector<CVyString> abbreviations;
  EXPECT_EQ((std::vector<CVyString>{L"_Undo"}), document->io.GetActiveGlobalKeywords(abbreviations));
  EXPECT_EQ((std::vector<CVyString>{L"U"}), abbreviations);
  document->io.EndInput();
}
} // namespace

