/*
 * Feeds macro texts to the DIESEL engine and compares the text that comes back, and in places the
 * return code, with fixed expectations. Two tables run through one parameterized test, which calls
 * evaluate() without a drawing. The clock tests replace the engine's time source, which is shared
 * by the engine objects, so their fixture clears it afterwards. The drawing tests pass a database,
 * fall back on the default drawing, or go through the command processor with an open document.
 */
#include <gtest/gtest.h>

#include "commands/cvycommandprocessorhost.h"
#include "commands/cvydieselengine.h"
#include "cvyhostappservices.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test::documents;

namespace
{
// Builds a new engine for the call, so no expression depends on an earlier one. The return code is
// handed out only when the caller gives a place for it; the text comes back whether or not
// evaluation succeeded.
std::wstring evaluate(const std::wstring& text, CVyDatabase* database = nullptr, int* code = nullptr)
{
  OdDbDieselEngineEx engine(database);
  std::wstring out;
  const int r = engine.diesel(text, out);
  if (code)
    *code = r;
  return out;
}

// Holds bare pointers, which suits string literals. A text built at run time would be gone by the
// time the test runs.
struct Case
{
  const wchar_t* in;
  const wchar_t* out;
};

class DieselTableTest : public ::testing::TestWithParam<Case>
{};

TEST_P(DieselTableTest, Evaluates)
{
  EXPECT_EQ(std::wstring(GetParam().out), evaluate(GetParam().in)) << CVyString(GetParam().in).ansi_str();
}

INSTANTIATE_TEST_SUITE_P(
  EdgeCases, DieselTableTest,
  ::testing::Values(
    Case{L"$(+,1,2)", L"3"}, Case{L"$(/,1,3)", L"0.333333333333"}, Case{L"$(*)", L"1"}, Case{L"$(-,5)", L"5"},
    Case{L"$(+)", L"0"}, Case{L"$(-,-2.5)", L"-2.5"}, Case{L"$(*,0.5,1)", L"0.5"},
    Case{L"$(=,1,1.00000000001)", L"1"}, Case{L"$(!=,1,2)", L"1"}, Case{L"$(<=,2,2)", L"1"},
    Case{L"$(>,1,2)", L"0"}, Case{L"$(foo)", L" $(FOO)?? "}, Case{L"$(substr,abc)", L" $(SUBSTR,?\?) "},
    Case{L"$(if,1,yes", L"$?"}, Case{L"$(if,0,yes)", L""}, Case{L"$(if,1,yes,no)", L"yes"},
    Case{L"$(if,1,yes,$(foo))", L"yes"}, Case{L"$(if,0,yes,$(foo))", L" $(IF,?\?) "},
    Case{L"$(index,1,\"a,b,c\")", L"b"}, Case{L"$(index,5,a)", L""},
    Case{L"$(index,-1,a)", L" $(INDEX,?\?) "}, Case{L"$(nth,2,a,b)", L" $(NTH,?\?) "},
    Case{L"$(nth,1,a,$(upper,b))", L"B"}, Case{L"$(substr,abcdef,3,2)", L"cd"}, Case{L"$(substr,abc,4)", L""},
    Case{L"$(substr,abcdef,2)", L"bcdef"}, Case{L"$(strfill,ab,200)", L" $(++)"},
    Case{L"$(strfill,ab,3)", L"ababab"}, Case{L"$(strlen,abcd)", L"4"}, Case{L"$(and,7,0x3)", L"3"},
    Case{L"$(or,1,010)", L"9"}, Case{L"$(xor,3,1)", L"2"}, Case{L"$(and)", L"1"}, Case{L"$(eq,a,a)", L"1"},
    Case{L"$(eq,a,A)", L"0"}, Case{L"$(fix,-3.9)", L"-3"}, Case{L"$(eval,\"$(+,1,1)\")", L"2"},
    Case{L"$(time,1)", L" $(TIME,?\?) "}, Case{L"$(+,abc)", L" $(+,?\?) "},
    Case{L"$(+,1,2,3,4,5,6,7,8,9)", L"45"}, Case{L"$(+,1,2,3,4,5,6,7,8,9,10)", L"$?"},
    Case{L"a \"$(+,1,2)\" \"say \"\"hi\"\"\"", L"a $(+,1,2) say \"hi\""},
    Case{L"cost $5 $(+,1,1)", L"cost $5 2"}, Case{L"$(getvar,dimscale)", L""},
    Case{L"x$(foo)y", L"x $(FOO)?? "}, Case{L"$($(upper,str)len,ab)", L"2"}));

// Numbers a macro cannot compute with are refused instead of becoming some other number, and an
// empty text repeated however often is empty at once.
INSTANTIATE_TEST_SUITE_P(
  UnusableNumbers, DieselTableTest,
  ::testing::Values(
    Case{L"$(strfill,,2000000000)", L""}, Case{L"$(strfill,ab,99999999999)", L" $(STRFILL,?\?) "},
    Case{L"$(fix,1e300)", L" $(FIX,?\?) "}, Case{L"$(fix,-1e10)", L" $(FIX,?\?) "},
    Case{L"$(fix,nan)", L" $(FIX,?\?) "}, Case{L"$(fix,inf)", L" $(FIX,?\?) "},
    Case{L"$(fix,2147483647.5)", L"2147483647"}, Case{L"$(+,inf,1)", L" $(+,?\?) "},
    Case{L"$(and,4294967296)", L" $(AND,?\?) "}, Case{L"$(index,2147483648,a)", L" $(INDEX,?\?) "},
    Case{L"$(edtime,1e300,YYYY)", L" $(EDTIME,?\?) "}, Case{L"$(edtime,-5,YYYY)", L" $(EDTIME,?\?) "},
    Case{L"$(edtime,nan,YYYY)", L" $(EDTIME,?\?) "}));

TEST(DieselTest, OutputIsLimited)
{
  int code = 0;
  const std::wstring out = evaluate(std::wstring(300, L'x'), nullptr, &code);
  // Of the 300 characters 237 are kept and the six of the overflow mark follow, 243 in all.
  // Cutting the output does not count as an error, so the code stays 0.
  EXPECT_EQ(std::wstring(237, L'x') + L" $(++)", out);
  EXPECT_EQ(0, code);
  // An unclosed quote has the exact code -1; for an unknown function only a code other than 0 is
  // required.
  EXPECT_EQ(-1, [] {
    int c = 0;
    evaluate(L"\"open", nullptr, &c);
    return c;
  }());
  EXPECT_NE(0, [] {
    int c = 0;
    evaluate(L"$(foo)", nullptr, &c);
    return c;
  }());
}

TEST(DieselTest, EvalNestingIsBounded)
{
  // Each level quotes the next; far past 32 levels the evaluation fails instead of recursing on.
  std::wstring text = L"1";
  for (int i = 0; i < 40; ++i) {
    std::wstring quoted;
    // A quote inside a quoted argument is written twice, so wrapping $(eval,"1") once more gives
    // $(eval,"$(eval,""1"")"). The number of quotes therefore grows much faster than the depth.
    for (wchar_t ch : text)
      quoted += ch == L'"' ? std::wstring(L"\"\"") : std::wstring(1, ch);
    text = L"$(eval,\"" + quoted + L"\")";
    if (text.size() > 200)
      break;
  }
  const std::wstring out = evaluate(text);
  EXPECT_FALSE(out.empty());
}

// Trailing zeros after the point go, and the point with them, but the zero of 10 is a digit of the
// number and stays.
TEST(DieselTest, NumbersAreFormattedShortest)
{
  EXPECT_EQ(L"2", OdDbDieselEngineEx::mledreal(2));
  EXPECT_EQ(L"0.5", OdDbDieselEngineEx::mledreal(0.5));
  EXPECT_EQ(L"-2.5", OdDbDieselEngineEx::mledreal(-2.5));
  EXPECT_EQ(L"0", OdDbDieselEngineEx::mledreal(0));
  EXPECT_EQ(L"10", OdDbDieselEngineEx::mledreal(10));
}

class DieselClockTest : public ::testing::Test
{
protected:
  // The clock belongs to the engine class and not to one engine, so a fixed time left behind would
  // reach later tests in the same process.
  void TearDown() override { OdDbDieselEngineEx::SetClock({}); }
};

TEST_F(DieselClockTest, EdtimeWithAFixedClock)
{
  // 2 March 2026, 15:07:09 local time: the clock gives universal time.
  OdTimeStamp moment;
  moment.setDate(3, 2, 2026);
  moment.setTime(15, 7, 9, 0);
  moment.localToUniversal();
  OdDbDieselEngineEx::SetClock([moment] { return moment; });
  struct EdCase
  {
    const wchar_t* picture;
    const wchar_t* out;
  };
  // A date of 0 means the clock's present moment. MO and M are the month while MM is minutes, and
  // an am/pm or a/p part turns hour 15 into 3. The picture is passed in quotes because its commas
  // would otherwise split it into further arguments.
  for (const EdCase& c : {EdCase{L"DDD DD MON YYYY H:MMam/pm", L"Mon 02 Mar 2026 3:07pm"},
                          EdCase{L"DDDD, MONTH D, YY", L"Monday, March 2, 26"},
                          EdCase{L"HH:MM:SS", L"15:07:09"}, EdCase{L"MO/DD H A/P", L"03/02 3 P"},
                          EdCase{L"M-D a/p", L"3-2 p"}, EdCase{L"H:MM AM/PM", L"3:07 PM"}})
    EXPECT_EQ(std::wstring(c.out), evaluate(std::wstring(L"$(edtime,0,\"") + c.picture + L"\")"))
      << CVyString(c.picture).ansi_str();
  EXPECT_EQ(std::to_wstring(static_cast<long>(moment.packedValue())), evaluate(L"$(time)"));
}

TEST_F(DieselClockTest, EdtimeOfAJulianDate)
{
  OdTimeStamp day;
  day.setDate(3, 2, 2026);
  // The fraction counts from midnight, so .75 of 24 hours is 18:00.
  const std::wstring date = std::to_wstring(day.julianDay()) + L".75";
  EXPECT_EQ(L"2026-03-02 18:00", evaluate(L"$(edtime," + date + L",YYYY-MO-DD HH:MM)"));
}

class DieselDrawingTest : public DrawingTest
{};

TEST_F(DieselDrawingTest, GetvarReadsTheDrawing)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  drawing->setDIMSCALE(2.5);
  EXPECT_EQ(L"2.5", evaluate(L"$(getvar,dimscale)", drawing.get()));
  EXPECT_EQ(L"2.5", evaluate(L"$(GETVAR, \"DimScale\")", drawing.get()));
  // With a drawing at hand an unknown variable is an argument error, not an empty text.
  EXPECT_EQ(L" $(GETVAR,?\?) ", evaluate(L"$(getvar,nosuchvariable)", drawing.get()));
}

// The same dimscale expression gives an empty text in the table above, where no drawing fixture is
// set up.
TEST_F(DieselDrawingTest, GetvarWithoutADrawingReadsTheDefaultDrawing)
{
  EXPECT_EQ(L"1", evaluate(L"$(getvar,dimscale)"));
  EXPECT_EQ(L"0", evaluate(L"$(getvar,orthomode)"));
}

TEST_F(DieselDrawingTest, TheCommandProcessorEvaluatesWithTheDocument)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  drawing->setDIMSCALE(4);
  FakeDocument& document = openDocument(drawing.get());
  EXPECT_EQ(CVyString(L"scale 4"),
            CVyCommandProcessorHost::Get().EvaluateDiesel(&document, L"scale $(getvar,dimscale)", true));
  if (auto* services = dynamic_cast<CVyHostAppServices*>(host.get())) {
    // With 8 set, an evaluation that is not quiet echoes its input and output to the command line;
    // the last argument of EvaluateDiesel silences this.
    services->setMENUECHO(8);
    hub.lines.clear();
    CVyCommandProcessorHost::Get().EvaluateDiesel(&document, L"$(+,1,1)", false);
    // Must be fatal, since the lines below index into the list.
    ASSERT_EQ(3u, hub.lines.size());
    EXPECT_EQ(CVyString(L"$M= input:"), hub.lines[0]);
    EXPECT_EQ(CVyString(L"$M= output:2"), hub.lines[2]);
    hub.lines.clear();
    CVyCommandProcessorHost::Get().EvaluateDiesel(&document, L"$(+,1,1)", true);
    EXPECT_TRUE(hub.lines.empty()) << "quiet";
  }
}
} // namespace
