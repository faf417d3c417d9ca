// OdCharMapper: code page numbers, descriptions, conversions.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "OdCharMapper.h"

namespace sdkval
{
namespace
{
TEST(OdCharMapper, AnsiNumbersAndIdsBothWays)
{
  // Each row is checked in both directions, so an id that two numbers map to, or a one-way entry,
  // shows up. The number is printed on failure.
  const struct
  {
    unsigned int ansi;
    OdCodePageId id;
  } table[] = {
    {1252, CP_ANSI_1252}, {1250, CP_ANSI_1250}, {1251, CP_ANSI_1251}, {1253, CP_ANSI_1253},
    {1254, CP_ANSI_1254}, {1255, CP_ANSI_1255}, {1256, CP_ANSI_1256}, {1257, CP_ANSI_1257},
    {874, CP_ANSI_874},   {932, CP_ANSI_932},   {949, CP_ANSI_949},   {950, CP_ANSI_950},
    {1258, CP_ANSI_1258}, {936, CP_ANSI_936},   {1361, CP_ANSI_1361}, {437, CP_DOS437},
  };
  for (const auto& row : table) {
    EXPECT_EQ(OdCharMapper::ansiCpToAcadCp(row.ansi), row.id) << row.ansi;
    EXPECT_EQ(OdCharMapper::acadCpToAnsiCp(row.id), row.ansi) << row.ansi;
  }
  EXPECT_EQ(CP_ANSI_1252, 30);
  EXPECT_EQ(CP_ANSI_1258, 44);
  // No number, or one without an id, gives the default.
  EXPECT_EQ(OdCharMapper::ansiCpToAcadCp(0), OdCharMapper::kDefaultCodePage);
  EXPECT_EQ(OdCharMapper::ansiCpToAcadCp(4242), OdCharMapper::kDefaultCodePage);
  // The way back has no default page: an undefined or unknown id gives 0.
  EXPECT_EQ(OdCharMapper::acadCpToAnsiCp(CP_UNDEFINED), 0u);
  EXPECT_EQ(OdCharMapper::acadCpToAnsiCp(static_cast<OdCodePageId>(99)), 0u);
}

TEST(OdCharMapper, DescriptionsRoundTripForEveryId)
{
  // Walks every id below CP_CNT, so an id added to the enumeration without a description fails
  // here.
  for (int i = CP_UNDEFINED; i < CP_CNT; ++i) {
    OdString desc;
    ASSERT_TRUE(OdCharMapper::codepageIdToDesc(static_cast<OdCodePageId>(i), desc)) << i;
    // CP_CNT is a value the loop never reaches, so a lookup that leaves the output untouched
    // cannot pass by chance.
    OdCodePageId back = CP_CNT;
    ASSERT_TRUE(OdCharMapper::codepageDescToId(desc, back)) << i;
    EXPECT_EQ(back, i);
  }
  OdString desc;
  ASSERT_TRUE(OdCharMapper::codepageIdToDesc(CP_ANSI_1252, desc));
  EXPECT_EQ(desc, OdString(L"ANSI_1252"));
  OdCodePageId id = CP_UNDEFINED;
  // Blanks around the name and the case of its letters do not matter.
  EXPECT_TRUE(OdCharMapper::codepageDescToId(OdString(L" dos437 "), id));
  EXPECT_EQ(id, CP_DOS437);
  // Set to a known value first, to show that a failed lookup leaves the output alone.
  id = CP_ASCII;
  EXPECT_FALSE(OdCharMapper::codepageDescToId(OdString(L"ANSI_9999"), id));
  EXPECT_EQ(id, CP_ASCII);
  // CP_CNT is the end marker and not a page, so it has no description.
  EXPECT_FALSE(OdCharMapper::codepageIdToDesc(CP_CNT, desc));
}

TEST(OdCharMapper, SampleTextsEncodeWithoutLoss)
{
  // Each text holds characters beyond ASCII that its page can represent. Both conversions must
  // return true, meaning nothing was replaced, and the text must come back unchanged. The last row
  // holds a character beyond the basic plane, which takes two units in UTF-16.
  const struct
  {
    OdCodePageId id;
    const wchar_t* text;
  } samples[] = {
    {CP_ANSI_1252, L"Stra\u00dfe \u00e9t\u00e9 \u20ac"},
    {CP_ANSI_1250, L"\u017b\u00f3\u0142w \u010ce\u0161tina"},
    {CP_ANSI_1251, L"\u0427\u0435\u0440\u0442\u0451\u0436"},
    {CP_ANSI_1253, L"\u03a3\u03c7\u03ad\u03b4\u03b9\u03bf"},
    {CP_ANSI_1254, L"\u00c7izim \u011f\u0131\u015f"},
    {CP_ANSI_1255, L"\u05e9\u05e8\u05d8\u05d5\u05d8"},
    {CP_ANSI_1256, L"\u0631\u0633\u0645"},
    {CP_ANSI_1257, L"Br\u0113\u0137is"},
    {CP_ANSI_874, L"\u0e41\u0e1a\u0e1a"},
    {CP_ANSI_932, L"\u56f3\u9762\u30c6\u30b9\u30c8"},
    {CP_ANSI_936, L"\u56fe\u7eb8"},
    {CP_ANSI_949, L"\ub3c4\uba74"},
    {CP_ANSI_950, L"\u5716\u9762"},
    {CP_ANSI_1258, L"B\u1ea3n v\u1ebd"},
    {CP_ANSI_1200, L"any \U0001F600"},
  };
  for (const auto& s : samples) {
    std::string bytes;
    EXPECT_TRUE(OdCharMapper::unicodeToMultiByte(OdString(s.text), s.id, bytes)) << s.id;
    OdString back;
    EXPECT_TRUE(OdCharMapper::multiByteToUnicode(bytes, s.id, back)) << s.id;
    EXPECT_EQ(back, OdString(s.text)) << s.id;
  }
}

TEST(OdCharMapper, LossIsReported)
{
  std::string bytes;
  EXPECT_FALSE(OdCharMapper::unicodeToMultiByte(OdString(L"a\u4e2db"), CP_ANSI_1252, bytes));
  EXPECT_EQ(bytes, "a?b");
  OdString text;
  EXPECT_FALSE(
    OdCharMapper::multiByteToUnicode(std::string("x\x81y"), CP_ANSI_1252, text)); // 0x81 is unassigned
  // In this direction the replacement is U+FFFD, again with the neighbouring characters kept.
  EXPECT_EQ(text, OdString(L"x\uFFFDy"));
  // Empty input counts as success and also clears what the earlier call left in bytes.
  EXPECT_TRUE(OdCharMapper::unicodeToMultiByte(OdString(), CP_ANSI_1252, bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(OdCharMapper, InitializeAcceptsAMissingFile)
{
  // The directory is new and empty, so the path below it cannot exist.
  QTemporaryDir dir;
  EXPECT_EQ(OdCharMapper::initialize(OdString((dir.path() + "/Fonts/charmap.bin").toUtf8().constData())),
            eOk);
  // An empty path is accepted in the same way.
  EXPECT_EQ(OdCharMapper::initialize(OdString()), eOk);
}
} // namespace
} // namespace sdkval
