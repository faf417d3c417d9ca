// OdString: formatting, UTF-8 both ways, trims.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "OdError.h"
#include "OdString.h"

namespace sdkval
{
namespace
{
// Passes its arguments on to formatV, so that each row of the table can be one expression. The
// ellipsis checks no types: the arguments must match the conversions in number and size, as 1LL <<
// 40 does for %I64d.
OdString fmt(const OdChar* format, ...)
{
  va_list args;
  va_start(args, format);
  OdString s;
  s.formatV(format, args);
  va_end(args);
  return s;
}

TEST(OdStringFormat, ConversionsTable)
{
  // The null needs the type of a wide text pointer, since the ellipsis would pass a bare nullptr
  // as a void pointer.
  const wchar_t* nullText = nullptr;
  // In these rows %s takes wide text and %hs takes UTF-8. A star takes its number from the
  // arguments, so 4, 7, 1, 2.5 means width 4 for 7 and one decimal for 2.5. An unknown conversion
  // is kept as text, and %n stores nothing.
  const struct
  {
    const wchar_t* expected;
    OdString actual;
  } cases[] = {
    {L"42|   42|42   |00042|+42", fmt(L"%d|%5d|%-5d|%05d|%+d", 42, 42, 42, 42, 42)},
    {L"wide and \u00e4", fmt(L"%s and %ls", L"wide", L"\u00e4")},
    {L"upper S", fmt(L"upper %S", L"S")},
    {L"narrow \u00e4\u20ac", fmt(L"narrow %hs", "\xc3\xa4\xe2\x82\xac")},
    {L"x\u00df", fmt(L"%c%lc", L'x', L'\u00df')},
    {L"3.142 0.0001 1.234568e+04", fmt(L"%.3f %g %e", 3.14159, 0.0001, 12345.678)},
    {L"ff FF 0xff 10", fmt(L"%x %X %#x %o", 255, 255, 255, 8)},
    {L"-5 18446744073709551615", fmt(L"%lld %llu", -5LL, 18446744073709551615ULL)},
    {L"1099511627776", fmt(L"%I64d", 1LL << 40)},
    {L"-7 65535", fmt(L"%hd %hu", -7, 65535)},
    {L"   7|2.5", fmt(L"%*d|%.*f", 4, 7, 1, 2.5)},
    {L"100%", fmt(L"100%%")},
    {L"(null)", fmt(L"%s", nullText)},
    {L"ab|   ab|ab   |", fmt(L"%.2s|%5s|%-5s|", L"abcdef", L"ab", L"ab")},
    {L"%y stays", fmt(L"%y stays")},
    {L"nothing written", fmt(L"nothing %nwritten", static_cast<int*>(nullptr))},
    {L"cut %", fmt(L"cut %")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.actual, OdString(c.expected)) << c.expected;
}

TEST(OdStringFormat, GrowsForLongOutput)
{
  const std::wstring big(100000, L'z');
  OdString s;
  s.format(L"<%ls>", big.c_str());
  // The 100000 letters and two brackets; the indexing below relies on this length, so a mismatch
  // ends the test.
  ASSERT_EQ(s.getLength(), 100002);
  EXPECT_EQ(s[0], L'<');
  EXPECT_EQ(s[100001], L'>');
}

TEST(OdStringFormat, NumbersIgnoreTheUserLocale)
{
  // German numbers use a decimal comma, so a formatter that followed the locale would give 1,5
  // here.
  const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (!german)
    GTEST_SKIP() << "no German locale installed";
  OdString s;
  s.format(L"%.1f", 1.5);
  // The locale belongs to the whole process, so it is put back before the check and does not reach
  // later tests.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(s, OdString(L"1.5"));
}

TEST(OdStringUtf8, BothWays)
{
  // The escapes cover UTF-8 sequences of two, three and four bytes in one name.
  const char* utf8 = "zeichnung-\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80.dxf";
  const OdString s(utf8);
  EXPECT_EQ(s, OdString(L"zeichnung-\u00e4\u20ac\U0001F600.dxf"));
  EXPECT_EQ(s.toUtf8(), std::string(utf8));
  // A code page argument changes nothing: narrow text is UTF-8.
  EXPECT_EQ(OdString(utf8, 1252), s);
  // The count is in bytes, not characters: ten for the ASCII part and two for the a-umlaut.
  EXPECT_EQ(OdString::fromUtf8(utf8, 12), OdString(L"zeichnung-\u00e4"));
}

TEST(OdStringUtf8, InvalidInputBecomesReplacementCharacters)
{
  EXPECT_EQ(OdString("a\xc3"), OdString(L"a\uFFFD")); // cut sequence
  // The literal is split because a hex escape takes as many hex digits as follow, and b is one.
  // The two bad bytes together give one replacement character.
  EXPECT_EQ(OdString("\xc0\xaf"
                     "b"),
            OdString(L"\uFFFDb"));                          // overlong form
  EXPECT_EQ(OdString("\xed\xa0\x80"), OdString(L"\uFFFD")); // encoded surrogate
  EXPECT_EQ(OdString("\xff"
                     "c"),
            OdString(L"\uFFFDc"));
  // Written as a number because a surrogate may not be named by a universal character escape. The
  // expected three bytes are U+FFFD in UTF-8.
  const wchar_t lone[] = {0xD800, L'd', 0};
  EXPECT_EQ(OdString(lone).toUtf8(), std::string("\xef\xbf\xbd"
                                                 "d"));
}

TEST(OdString, TrimSetsAndCharacters)
{
  // The argument is a set, not a prefix: x and - are removed in any order until the a stops it,
  // and the right end is untouched.
  EXPECT_EQ(OdString(L"xx--abc--xx").trimLeft(L"x-"), OdString(L"abc--xx"));
  EXPECT_EQ(OdString(L"xx--abc--xx").trimRight(L'x'), OdString(L"xx--abc--"));
  EXPECT_EQ(OdString(L" \t abc \n").trimLeft().trimRight(), OdString(L"abc"));
  EXPECT_EQ(OdString(L"xxx").trimLeft(L"x"), OdString());
  EXPECT_EQ(OdString(L"abc").trimLeft(L""), OdString(L"abc"));
}

TEST(OdString, CompareAndIndex)
{
  // The result is exactly -1, not just some negative number.
  EXPECT_EQ(OdString(L"abc").compare(L"abd"), -1);
  EXPECT_EQ(OdString(L"abc").compare(L"abc"), 0);
  EXPECT_EQ(OdString(L"B").compare(L"a"), -1); // ordinal: upper case first
  EXPECT_EQ(OdString(L"ABC").iCompare(L"abc"), 0);
  EXPECT_TRUE(OdString(L"B") < OdString(L"a"));
  try {
    // Index 2 equals the length, so even the place of the terminator counts as out of range.
    OdString(L"ab").getAt(2);
    FAIL() << "no error for an index past the end";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
}
} // namespace
} // namespace sdkval
