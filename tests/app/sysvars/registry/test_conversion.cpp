/*
 * Checks the converters from text to variable values, most of it through one table. Each row pairs
 * a text with a small adapter that calls one converter and widens the result to double, so a
 * single row type and a single test body serve all the numeric and switch types. Text that does
 * not convert is expected to give 0 or false, not an error. Conversion to OdString has no numeric
 * result and is tested separately.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

#include "sysvars/cvyvariablesconversion.h"

namespace
{
using Conv = CVyVariablesConversion;

struct ConversionCase
{
  // Only labels a failure; the function below decides which converter runs.
  const char* converter;
  std::function<double(const CVyString&)> convert;
  const wchar_t* text;
  // A double holds every 32-bit integer exactly, signed or unsigned, so the integer rows lose
  // nothing by it.
  double expected;
};

double b1(const CVyString& t) { return Conv::ConvertToODTBOOL(t) ? 1 : 0; }
double b2(const CVyString& t) { return Conv::ConvertTobool(t) ? 1 : 0; }
double i8(const CVyString& t) { return Conv::ConvertToOdInt8(t); }
double u8(const CVyString& t) { return Conv::ConvertToOdUInt8(t); }
double i16(const CVyString& t) { return Conv::ConvertToOdInt16(t); }
double u16(const CVyString& t) { return Conv::ConvertToOdUInt16(t); }
double i32(const CVyString& t) { return Conv::ConvertToOdInt32(t); }
double u32(const CVyString& t) { return Conv::ConvertToOdUInt32(t); }
double lw(const CVyString& t) { return Conv::ConvertToODTDB_LINEWEIGHT(t); }
double px(const CVyString& t) { return Conv::ConvertToODTDB_PROXYIMAGE(t); }
double r1(const CVyString& t) { return Conv::ConvertToODTUNITLESS4(t); }
double r2(const CVyString& t) { return Conv::ConvertToODTDIST(t); }
double r3(const CVyString& t) { return Conv::ConvertTodouble(t); }

// Signed and unsigned types treat overflow differently. For OdInt8, 200 becomes 200 - 256 = -56
// and 300 becomes 300 - 256 = 44, and 32768 wraps to -32768 for OdInt16; but 2147483648 no longer
// fits 32 bits and gives 0. An unsigned type never wraps: 65536 for OdUInt16 and 256 for OdUInt8
// give 0.
const ConversionCase kCases[] = {
  // Switch words, whole text, any case; everything else is false.
  {"ODTBOOL", b1, L"ON", 1},
  {"ODTBOOL", b1, L"on", 1},
  {"ODTBOOL", b1, L"On", 1},
  {"ODTBOOL", b1, L"1", 1},
  {"ODTBOOL", b1, L"TRUE", 1},
  {"ODTBOOL", b1, L"true", 1},
  {"ODTBOOL", b1, L"OFF", 0},
  {"ODTBOOL", b1, L"0", 0},
  {"ODTBOOL", b1, L"false", 0},
  {"ODTBOOL", b1, L"", 0},
  {"ODTBOOL", b1, L"2", 0},
  {"ODTBOOL", b1, L"-1", 0},
  {"ODTBOOL", b1, L"01", 0},
  {"ODTBOOL", b1, L"yes", 0},
  {"ODTBOOL", b1, L" 1", 0},
  {"ODTBOOL", b1, L"1 ", 0},
  {"bool", b2, L"oN", 1},
  {"bool", b2, L"True", 1},
  {"bool", b2, L"no", 0},
  // Signed integers: decimal, blanks around allowed, narrowed to the low bits.
  {"OdInt16", i16, L" 12 ", 12},
  {"OdInt16", i16, L"+7", 7},
  {"OdInt16", i16, L"-7", -7},
  {"OdInt16", i16, L"12ab", 0},
  {"OdInt16", i16, L"1.5", 0},
  {"OdInt16", i16, L"0x10", 0},
  {"OdInt16", i16, L"1e2", 0},
  {"OdInt16", i16, L"", 0},
  {"OdInt16", i16, L"32768", -32768},
  {"OdInt8", i8, L"200", -56},
  {"OdInt8", i8, L"300", 44},
  {"OdInt8", i8, L"-1", -1},
  {"OdInt32", i32, L"2147483647", 2147483647},
  {"OdInt32", i32, L"2147483648", 0},
  {"OdInt32", i32, L"-2147483648", -2147483648.0},
  // Unsigned integers: the whole range of the type, nothing outside it.
  {"OdUInt32", u32, L"4294967295", 4294967295.0},
  {"OdUInt32", u32, L"4294967296", 0},
  {"OdUInt32", u32, L"-1", 0},
  {"OdUInt32", u32, L" 7 ", 7},
  {"OdUInt32", u32, L"abc", 0},
  {"OdUInt16", u16, L"65535", 65535},
  {"OdUInt16", u16, L"65536", 0},
  {"OdUInt16", u16, L"-1", 0},
  {"OdUInt8", u8, L"255", 255},
  {"OdUInt8", u8, L"256", 0},
  // Enumerations take the number unchecked; the setter judges it.
  {"ODTDB_LINEWEIGHT", lw, L"7", 7},
  {"ODTDB_LINEWEIGHT", lw, L"-3", -3},
  {"ODTDB_PROXYIMAGE", px, L"2", 2},
  {"ODTDB_PROXYIMAGE", px, L"x", 0},
  // Reals: "." whatever the locale, exponent allowed, no group separators.
  {"ODTUNITLESS4", r1, L"0.55", 0.55},
  {"ODTUNITLESS4", r1, L"1,5", 0},
  {"ODTUNITLESS4", r1, L"", 0},
  {"ODTDIST", r2, L"1e3", 1000},
  {"ODTDIST", r2, L" 2.5 ", 2.5},
  {"ODTDIST", r2, L"1,000.5", 0},
  {"double", r3, L"-0.125", -0.125},
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase>
{};

TEST_P(ConversionTest, ConvertsOrFallsBack)
{
  const ConversionCase& c = GetParam();
  // The comparison is exact, without a tolerance. The message quotes the text so that blanks
  // around it can be seen.
  EXPECT_EQ(c.convert(CVyString(c.text)), c.expected)
    << c.converter << " \"" << CVyString(c.text).ansi_str() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Table, ConversionTest, ::testing::ValuesIn(kCases));

TEST(ConversionText, TextPassesUnchanged)
{
  // Empty text, outer blanks, mixed case and characters outside ASCII must all survive; unlike the
  // numbers, text is not trimmed.
  for (const wchar_t* text : {L"", L"  Mixed Case.shx  ", L"/home/j\u00fcrgen/Zeichnungen/\u56fe\u7eb8",
                              L"C:\\Pl\u00e4ne\\\U0001F4D0"}) {
    const OdString converted = CVyVariablesConversion::ConvertToOdString(CVyString(text));
    EXPECT_EQ(converted, OdString(text)) << CVyString(text).ansi_str();
    // Both sides count wchar_t units, so the last character of the final text counts as one or two
    // depending on the platform's wchar_t.
    EXPECT_EQ(converted.getLength(), static_cast<int>(std::wcslen(text)));
  }
}
} // namespace
