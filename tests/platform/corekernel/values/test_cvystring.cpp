/*
 * Checks CVyString against fixed texts and, for formatting, against the C library's narrow printf
 * given the same arguments. Most tests walk a table of rows with EXPECT checks, so one bad row
 * does not hide the rest, and a label or the row's text tells which one failed. Non-ASCII
 * characters appear throughout because the class holds wide text and converts to and from UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "cvystring.h"
#include "printers.h"

namespace
{
// The attribute lets the compiler check the arguments against the format, so a wrong row in the
// table shows up at build time. It sits on a declaration of its own because GCC does not take it
// in this place on a definition.
std::string narrow(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string narrow(const char* fmt, ...)
{
  va_list args;
  va_start(args, fmt);
  // Reading a va_list uses it up, so the measuring pass works on a copy and args stays fresh for
  // the second pass.
  va_list copy;
  va_copy(copy, args);
  // With no buffer, vsnprintf only returns the length without the terminator. The row
  // "%5d|%-5d|%05d" gives 5 + 1 + 5 + 1 + 5 = 17, so 18 characters are reserved and then cut back
  // to 17.
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(&out[0], out.size(), fmt, args);
  va_end(args);
  out.resize(static_cast<size_t>(n));
  return out;
}

struct FormatRow
{
  const char* label;
  std::string expected;
  CVyString actual;
};

// Both sides get the same format text and arguments; the wide side must match glibc's narrow one.
#define FORMAT_ROW(fmt, ...) \
  FormatRow { fmt, narrow(fmt, __VA_ARGS__), CVyString::formatted(L"" fmt, __VA_ARGS__) }
} // namespace

TEST(CVyStringFormat, MatchesGlibcNarrowPrintf)
{
  const std::wstring longText(5000, L'x');
  // The wide arguments here are plain ASCII because narrow %ls converts through the current locale
  // and can fail on other characters. The smallest int is written as -2147483647 - 1 since
  // 2147483648 does not fit an int and its negation would not match %d.
  const FormatRow rows[] = {
    FORMAT_ROW("%ls", L"plain"),
    FORMAT_ROW("[%ls] and [%ls]", L"", L"two"),
    FORMAT_ROW("%d", 0),
    FORMAT_ROW("%d|%d", -2147483647 - 1, 2147483647),
    FORMAT_ROW("%5d|%-5d|%05d", 42, 42, -42),
    FORMAT_ROW("%g", 0.1),
    FORMAT_ROW("%g %g %g", 1e-5, 123456789.0, 100000.0),
    FORMAT_ROW("%g", -0.0),
    FORMAT_ROW("%f", 3.14159265358979),
    FORMAT_ROW("%.3f|%10.2f|%-10.1f|", 2.0005, -1.005, 7.25),
    FORMAT_ROW("%#x", 0u),
    FORMAT_ROW("%#x", 255u),
    FORMAT_ROW("%08X", 0xBEEFu),
    FORMAT_ROW("%08X", 0xFFFFFFFFu),
    FORMAT_ROW("%X", 0xabcdefu),
    FORMAT_ROW("%ls=%d (%#x) %g%%", L"OSMODE", 4133, 4133u, 0.5),
    // Longer than the first buffer: the buffer has to grow.
    FORMAT_ROW("%ls|%d", longText.c_str(), 7),
    FORMAT_ROW("%300d", 1),
  };
  for (const FormatRow& row : rows)
    EXPECT_EQ(row.actual.ansi_str(), row.expected) << row.label;
}

TEST(CVyStringFormat, NonAsciiTextSurvives)
{
  const CVyString s = CVyString::formatted(L"%ls-%d", L"Zeichnung \u00e4\u00f6\u00fc \u4e2d", 3);
  EXPECT_EQ(s.ansi_str(), std::string(u8"Zeichnung \u00e4\u00f6\u00fc \u4e2d-3"));
  EXPECT_EQ(CVyString::from_ansi_str(s.ansi_str()), s);
  EXPECT_EQ(QString(s), QString::fromUtf8(u8"Zeichnung \u00e4\u00f6\u00fc \u4e2d-3"));
}

TEST(CVyString, FromUtf8)
{
  const struct
  {
    const char* utf8;
    std::wstring expected;
  } rows[] = {
    {"", L""},
    {"CVyUserIOTracker", L"CVyUserIOTracker"},
    {"Line 10,0\t~", L"Line 10,0\t~"},
    // ASCII first, then a character of two bytes and one of three.
    {u8"Gr\u00fc\u00dfe \u4e2d", L"Gr\u00fc\u00dfe \u4e2d"},
    {u8"\u00e4", L"\u00e4"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(CVyString(row.utf8).str(), row.expected) << row.utf8;
  // The cast picks the narrow constructor, as a bare nullptr would fit the wide one too. A null
  // pointer gives an empty string.
  EXPECT_TRUE(CVyString(static_cast<const char*>(nullptr)).isEmpty());
}

TEST(CVyString, ConversionsKeepTheText)
{
  const CVyString fromWide(L"\u00c4bc");
  EXPECT_EQ(CVyString(QString::fromWCharArray(L"\u00c4bc")), fromWide);
  EXPECT_EQ(CVyString(OdString(L"\u00c4bc")), fromWide);
  EXPECT_EQ(OdString(fromWide), OdString(L"\u00c4bc"));
  EXPECT_EQ(fromWide.toQString(), QString::fromWCharArray(L"\u00c4bc"));
  EXPECT_STREQ(fromWide.c_str(), L"\u00c4bc");
  EXPECT_TRUE(CVyString(static_cast<const wchar_t*>(nullptr)).isEmpty());
  EXPECT_EQ(CVyString(L"ab") + L"c" + CVyString(L"d"), CVyString(L"abcd"));
}

TEST(CVyString, CompareAndSearch)
{
  EXPECT_EQ(CVyString(L"abc").compare(L"abc"), 0);
  // The order is that of the character codes: A is 65 and a is 97.
  EXPECT_LT(CVyString(L"ABC").compare(L"abc"), 0);
  EXPECT_GT(CVyString(L"b").compare(L"abc"), 0);
  EXPECT_NE(CVyString(L"abc").compare(L"ab"), 0);
  EXPECT_EQ(CVyString(L"Stra\u00dfe").compareNoCase(L"STRA\u00dfE"), 0);
  EXPECT_TRUE(CVyString(L"LineWeight").equalNoCase(L"LINEWEIGHT"));
  EXPECT_FALSE(CVyString(L"on").equalNoCase(L"one"));
  EXPECT_EQ(CVyString(L"\u00e4").iCompare(L"\u00c4"), 0);

  // Without case, the order is that of the folded texts, ASCII or not, and a text folds to the
  // one its characters fold to (the Kelvin sign is a k).
  struct Row
  {
    const wchar_t* first;
    const wchar_t* second;
    // Only the sign of the result is fixed, not its size.
    int sign;
  };
  // The row with [ shows which way case is folded. Its code 91 lies between Z (90) and a (97), so
  // it sorts before a only if letters fold to lower case; folded to upper case, a would become 65
  // and come first.
  for (const Row& row : {Row{L"LINE", L"line", 0}, Row{L"_Line", L"_LINE", 0}, Row{L"a", L"B", -1},
                         Row{L"Z", L"a", 1}, Row{L"[", L"a", -1}, Row{L"@", L"a", -1},
                         Row{L"\u212a", L"K", 0}, Row{L"\u00c4B", L"\u00e4b", 0}, Row{L"LINE", L"LINES", -1},
                         Row{L"LINES", L"line", 1}, Row{L"", L"", 0}, Row{L"x\u00c4", L"x\u00e5", -1}}) {
    const int got = CVyString::compareNoCase(row.first, row.second);
    // Reduces any result to -1, 0 or 1: a got of -32 gives 0 - 1 = -1.
    EXPECT_EQ((got > 0) - (got < 0), row.sign) << CVyString(row.first).toQString().toStdString();
    EXPECT_EQ(CVyString::equalNoCase(row.first, row.second), row.sign == 0);
    EXPECT_EQ(CVyString(row.first).equalNoCase(CVyString(row.second)), row.sign == 0);
  }

  // Map order is the ordinal order.
  std::map<CVyString, int> m{{L"b", 2}, {L"B", 1}, {L"a", 3}};
  EXPECT_EQ(m.begin()->first, CVyString(L"B"));

  const CVyString hay(L"one;two;one");
  EXPECT_EQ(hay.find(L"one"), 0);
  // The first match at 0 lies before the start position, so the search goes on to the second one
  // at 8.
  EXPECT_EQ(hay.find(L"one", 1), 8);
  EXPECT_EQ(hay.find(L"three"), -1);
  EXPECT_EQ(hay.find(L';', 4), 7);
  // A start beyond the end of the text counts as not found and is no error.
  EXPECT_EQ(hay.find(L"x", 99), -1);
  EXPECT_TRUE(CVyString().isEmpty());
}

TEST(CVyString, TrimsRunsOfTheGivenCharacters)
{
  struct Row
  {
    const wchar_t* text;
    // Null stands for a call without an argument, which trims blanks. An empty set is a different
    // case and trims nothing.
    const wchar_t* chars;
    const wchar_t* left;
    const wchar_t* right;
  } rows[] = {
    {L"  a b  ", nullptr, L"a b  ", L"  a b"},
    {L"0.2500", L"0", L".2500", L"0.25"},
    {L"--==x==--", L"-=", L"x==--", L"--==x"},
    {L"xxxx", L"x", L"", L""},
    {L"", L"x", L"", L""},
    {L"abc", L"", L"abc", L"abc"},
  };
  for (const Row& row : rows) {
    // Trimming changes the string in place, so each variant needs a copy of its own.
    CVyString l(row.text), r(row.text), w(row.text);
    if (row.chars) {
      // The characters form a set and not a sequence: with "-=" the whole run "--==" goes from the
      // front of "--==x==--".
      l.trimLeft(row.chars);
      r.trimRight(row.chars);
      w.trimRightW(row.chars);
    } else {
      l.trimLeft();
      r.trimRight();
      w.trimRight();
    }
    EXPECT_EQ(l, CVyString(row.left)) << QString::fromWCharArray(row.text).toStdString();
    EXPECT_EQ(r, CVyString(row.right)) << QString::fromWCharArray(row.text).toStdString();
    EXPECT_EQ(w, CVyString(row.right));
  }
}

TEST(CVyString, SplitKeepsEmptyItems)
{
  auto split = [](const wchar_t* text, const wchar_t* sep) {
    std::vector<std::wstring> out;
    for (const CVyString& s : CVyString(text).SplitW(sep))
      out.push_back(s.str());
    return out;
  };
  EXPECT_EQ(split(L"a;b;c", L";"), (std::vector<std::wstring>{L"a", L"b", L"c"}));
  // Four separators make five items, the empty ones at both ends included.
  EXPECT_EQ(split(L";a;;b;", L";"), (std::vector<std::wstring>{L"", L"a", L"", L"b", L""}));
  // An empty text still gives one empty item, so the result has at least one element here.
  EXPECT_EQ(split(L"", L";"), (std::vector<std::wstring>{L""}));
  EXPECT_EQ(split(L"a::b", L"::"), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_EQ(split(L"abc", L""), (std::vector<std::wstring>{L"abc"}));
}

TEST(CVyString, EncodeHTMLEscapesMarkup)
{
  // The ampersand must be escaped only once: < becomes &lt; and not &amp;lt;. A line feed turns
  // into a <br> tag.
  EXPECT_EQ(CVyString(L"<b>\"R&D\"</b> it's\n").EncodeHTML(),
            CVyString(L"&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt; it&#39;s<br>"));
  EXPECT_EQ(CVyString(L"plain").EncodeHTML(), CVyString(L"plain"));
}
