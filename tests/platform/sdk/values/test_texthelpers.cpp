// Od_strupr, Od_vswscanfV, odDToStr, OdRoundToLong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "OdError.h"
#include "OdTextHelpers.h"

namespace sdkval
{
namespace
{
// Lets a test pass the targets directly to the va_list function; the result is the number of
// fields stored, or -1 when the input ends before the first one.
int scan(const OdChar* buffer, const OdChar* format, ...)
{
  va_list args;
  va_start(args, format);
  const int n = Od_vswscanfV(buffer, format, args);
  va_end(args);
  return n;
}

TEST(OdTextHelpers, StruprInPlace)
{
  OdChar wide[] = L"line \u00e4\u00df";
  // The returned pointer is the argument itself, so the text is changed where it stands.
  EXPECT_EQ(Od_strupr(wide), wide);
  EXPECT_EQ(OdString(wide), OdString(L"LINE \u00c4\u00df")); // sharp s has no one-letter capital
  char narrow[] = "abc\xc3\xa4";
  // Narrow text has only its ASCII letters raised; the two bytes of the a-umlaut stay as they are.
  Od_strupr(narrow);
  EXPECT_STREQ(narrow, "ABC\xc3\xa4");
  // The cast chooses between the wide and narrow overloads, which a bare nullptr could not do.
  EXPECT_EQ(Od_strupr(static_cast<OdChar*>(nullptr)), nullptr);
}

TEST(OdTextHelpers, ScanIntegersByCRules)
{
  // A count of 0 means the text did not match, -1 that it ended first; blanks alone count as
  // ended. The prefix sets the base, so 010 is 8 and 0x1A is 26.
  const struct
  {
    const wchar_t* input;
    int count;
    int value;
  } cases[] = {
    {L"42", 1, 42},  {L"   -17", 1, -17}, {L"0x1A", 1, 26},  {L"0X1f", 1, 31},
    {L"010", 1, 8},  {L"12abc", 1, 12},   {L"\t 7 8", 1, 7}, {L"+5", 1, 5},
    {L"abc", 0, -1}, {L"", -1, -1},       {L"   ", -1, -1},  {L"09", 1, 0}, // 0 then a non-octal digit
  };
  for (const auto& c : cases) {
    // No row scans to -1, so finding it afterwards shows that nothing was stored.
    int value = -1;
    EXPECT_EQ(scan(c.input, L"%i", &value), c.count) << c.input;
    EXPECT_EQ(value, c.value) << c.input;
  }
}

TEST(OdTextHelpers, ScanRealsAndTexts)
{
  double d = 0;
  // The exponent is part of the number and reading stops at x: 2.5e3 gives 2500.
  EXPECT_EQ(scan(L"  2.5e3xyz", L"%lf", &d), 1);
  EXPECT_DOUBLE_EQ(d, 2500.0);
  EXPECT_EQ(scan(L"-.5", L"%lf", &d), 1);
  EXPECT_DOUBLE_EQ(d, -0.5);
  EXPECT_EQ(scan(L"x1", L"%lf", &d), 0);

  // %s stores wide text, %hs narrow.
  wchar_t word[16] = {};
  char narrow[16] = {};
  int n = 0;
  EXPECT_EQ(scan(L"LINE \u00e4bc 12", L"%15s %15s %d", word, word + 8, &n), 3);
  EXPECT_EQ(OdString(word), OdString(L"LINE"));
  EXPECT_EQ(OdString(word + 8), OdString(L"\u00e4bc"));
  EXPECT_EQ(scan(L"abc 12", L"%15hs %d", narrow, &n), 2);
  EXPECT_STREQ(narrow, "abc");
  EXPECT_EQ(n, 12);
  // The set takes characters up to the equals sign, the literal sign in the format consumes it,
  // and the rest goes to the second text.
  EXPECT_EQ(scan(L"key=val", L"%15[^=]=%15s", word, word + 8), 2);
  EXPECT_EQ(OdString(word), OdString(L"key"));
  EXPECT_EQ(OdString(word + 8), OdString(L"val"));
  // Null input is treated like empty input.
  EXPECT_EQ(scan(nullptr, L"%d", &n), -1);
}

// Two rows are easy to break: -0.0001 to two places loses its sign and gives 0.00, and -1.25,
// which a double holds exactly, rounds its half to the even digit and gives -1.2.
TEST(OdTextHelpers, DToStrFixed)
{
  const struct
  {
    double value;
    char format;
    int precision;
    const wchar_t* expected;
  } cases[] = {
    {6.283185307179586, 'f', 4, L"6.2832"},
    {6.283185307179586, 'f', 0, L"6"},
    {2.5, 'f', 3, L"2.500"},
    {-0.0001, 'f', 2, L"0.00"},
    {-1.25, 'f', 1, L"-1.2"},
    {1234.5, 'e', 2, L"1.23e+03"},
    {0.5, 'g', 6, L"0.5"},
    {3.0, 'x', 2, L"3.00"}, // unknown format letters give 'f'
  };
  for (const auto& c : cases)
    EXPECT_EQ(odDToStr(c.value, c.format, c.precision, 0), OdString(c.expected)) << c.expected;
  EXPECT_EQ(odDToStr(std::numeric_limits<double>::infinity(), 'f', 2), OdString(L"inf"));
}

// The value 0.49999999999999994 is the largest double below one half. Adding 0.5 and cutting off
// the fraction would wrongly give 1, because the sum itself rounds up to 1.
TEST(OdTextHelpers, RoundToLongHalvesAwayFromZero)
{
  const struct
  {
    double value;
    OdInt64 expected;
  } cases[] = {
    {2.5, 3},
    {2.4999, 2},
    {-2.5, -3},
    {-2.4999, -2},
    {0.49999999999999994, 0},
    {0.0, 0},
    {-0.0, 0},
    {1e15 + 0.5, 1000000000000001LL},
    {-9223372036854775808.0, INT64_MIN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OdRoundToLong(c.value), c.expected) << c.value;

  // The first value is 2 to the power 63, one more than the largest 64-bit integer, while its
  // negative still fits and is in the table above. NaN has to be caught too, though it compares
  // false with both limits.
  for (double beyond :
       {9223372036854775808.0, -9.3e18, std::nan(""), std::numeric_limits<double>::infinity()}) {
    try {
      OdRoundToLong(beyond);
      ADD_FAILURE() << "no error for " << beyond;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eOutOfRange);
    }
  }
}
} // namespace
} // namespace sdkval
