// The driver blacklist: each entry key matched against the running system's facts, the bits of
// all matching entries added up, a broken entry skipped alone, and the file read beside the
// program with its version or its parse error (with the line) in the status text. The file is
// outside input, so a few thousand seeded mutations of real-looking files are read too.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gldriverblacklist.h"

namespace noru::test::render
{
namespace
{
using GLDriver::Blacklist;
using GLDriver::DriverInfo;

// The system that every case is judged against: OS 10.13.6, driver 1.2.4.0. The expected results
// below are worked out from these values, so changing one here can turn many table rows around.
DriverInfo nvidiaOnLinux()
{
  DriverInfo info;
  info.osType = DriverInfo::kLinux;
  info.osMajor = 10;
  info.osMinor = 13;
  info.osMicro = 6;
  // The table spells this same id three ways: 0x10de, 4318 and octal 010336 (4096 + 192 + 24 + 6).
  info.vendorId = 4318; // 0x10de
  info.deviceId = 0x5678;
  info.driverVersion[0] = 1;
  info.driverVersion[1] = 2;
  info.driverVersion[2] = 4;
  info.driverVersion[3] = 0;
  info.glVendor = QStringLiteral("NVIDIA Corporation");
  info.glRenderer = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
  info.glVersion = QStringLiteral("4.5 (Compatibility Profile) Mesa 22.3.6");
  return info;
}

// A parse error is reported but does not stop the caller, which then gets an empty array. Valid
// JSON whose top level is not an array gives an empty array too, without a report.
QJsonArray entries(const char* json)
{
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
  return document.array();
}

// One row: the entries to match, the expected verdict and bits, and optional changes to the
// system. Rows are filled by position, so a new field belongs at the end, and a row that changes
// only the driver has to write -1 for the three OS parts first.
struct MatchCase
{
  const char* what;
  const char* entries; // a JSON array of entries
  bool blacklisted;
  int64_t features;
  int32_t options;
  // Facts changed from nvidiaOnLinux() for the case; negative: unchanged.
  int osMajor = -1, osMinor = -1, osMicro = -1;
  // The first part of each group switches the whole group on. A row that sets driver0 must set the
  // other three as well, since a -1 left there would be stored as 65535.
  int driver0 = -1, driver1 = -1, driver2 = -1, driver3 = -1;
};

const MatchCase kMatchCases[] = {
  {"features alone match every system", R"([{"features":["disable_core_profile"]}])", true, 0x1, 0},
  {"hexadecimal vendor id", R"([{"vendor_id":"0x10de","features":["disable_d3d9"]}])", true, 0x8, 0},
  {"decimal vendor id", R"([{"vendor_id":"4318","features":["disable_d3d9"]}])", true, 0x8, 0},
  {"octal vendor id", R"([{"vendor_id":"010336","features":["disable_d3d9"]}])", true, 0x8, 0},
  {"other vendor id", R"([{"vendor_id":"0x1002","features":["disable_d3d9"]}])", false, 0, 0},
  {"a vendor id that is a number is ignored", R"([{"vendor_id":4000,"features":["disable_d3d9"]}])", true,
   0x8, 0},
  {"vendor string prefix", R"([{"gl_vendor":"NVIDIA","features":["disable_d3d9"]}])", true, 0x8, 0},
  {"vendor string elsewhere", R"([{"gl_vendor":"Corporation NVIDIA","features":["disable_d3d9"]}])", false, 0,
   0},
  {"vendor string is case-sensitive", R"([{"gl_vendor":"nvidia","features":["disable_d3d9"]}])", false, 0, 0},
  {"empty vendor string matches", R"([{"gl_vendor":"","features":["disable_d3d9"]}])", true, 0x8, 0},
  {"the vendor id wins over the vendor string",
   R"([{"vendor_id":"0x10de","gl_vendor":"AMD","features":["disable_d3d9"]}])", true, 0x8, 0},
  {"device among the list", R"([{"device_id":["0x1234","0x5678"],"features":["disable_d3d9"]}])", true, 0x8,
   0},
  {"device not in the list", R"([{"device_id":["0x1234"],"features":["disable_d3d9"]}])", false, 0, 0},
  {"empty device list matches no device", R"([{"device_id":[],"features":["disable_d3d9"]}])", false, 0, 0},
  {"same OS type", R"([{"os":{"type":"linux"},"features":["disable_d3d9"]}])", true, 0x8, 0},
  {"other OS type", R"([{"os":{"type":"mac"},"features":["disable_d3d9"]}])", false, 0, 0},
  {"unknown OS type skips the entry", R"([{"os":{"type":"beos"},"features":["disable_d3d9"]}])", false, 0, 0},
  {"OS object without a type is ignored",
   R"([{"os":{"version":{"op":"<","value":"1"}},"features":["disable_d3d9"]}])", true, 0x8, 0},
  {"OS below",
   R"([{"os":{"type":"linux","version":{"op":"<","value":"10.14"}},"features":["disable_d3d9"]}])", true, 0x8,
   0},
  {"OS not below",
   R"([{"os":{"type":"linux","version":{"op":"<","value":"10.14"}},"features":["disable_d3d9"]}])", false, 0,
   0, 10, 14, 0},
  {"OS between, upper end included",
   R"([{"os":{"type":"linux","version":{"op":"between","value":"10.13","value2":"10.15"}},"features":["disable_d3d9"]}])",
   true, 0x8, 0, 10, 15, 0},
  {"OS above the range",
   R"([{"os":{"type":"linux","version":{"op":"between","value":"10.13","value2":"10.15"}},"features":["disable_d3d9"]}])",
   false, 0, 0, 10, 15, 1},
  {"no op means equal",
   R"([{"os":{"type":"linux","version":{"value":"10.13.6"}},"features":["disable_d3d9"]}])", true, 0x8, 0},
  {"an unknown op means equal",
   R"([{"os":{"type":"linux","version":{"op":"~","value":"10.13.6"}},"features":["disable_d3d9"]}])", true,
   0x8, 0},
  {"an unknown op is no other test",
   R"([{"os":{"type":"linux","version":{"op":"~","value":"10.13"}},"features":["disable_d3d9"]}])", false, 0,
   0},
  {"renderer pattern found", R"([{"gl_renderer":"llvm(pipe)?","features":["disable_d3d9"]}])", true, 0x8, 0},
  {"renderer pattern is case-sensitive", R"([{"gl_renderer":"LLVMPIPE","features":["disable_d3d9"]}])", false,
   0, 0},
  {"a broken pattern skips the entry", R"([{"gl_renderer":"(llvm","features":["disable_d3d9"]}])", false, 0,
   0},
  {"driver at least", R"([{"driver_version":{"op":">=","value":"1.2.3.4"},"features":["disable_d3d9"]}])",
   true, 0x8, 0},
  {"driver not below", R"([{"driver_version":{"op":"<","value":"1.2.3.4"},"features":["disable_d3d9"]}])",
   false, 0, 0},
  {"driver parts beyond 16 bits wrap",
   R"([{"driver_version":{"op":"=","value":"1.2.65540"},"features":["disable_d3d9"]}])", true, 0x8, 0},
  {"an unknown driver version skips the check",
   R"([{"driver_version":{"op":"<","value":"1.2.3.4"},"features":["disable_d3d9"]}])", true, 0x8, 0, -1, -1,
   -1, 0, 0, 0, 7},
  {"display options and an empty name", R"([{"display_options":["use_fbo",""]}])", true, 0, 0x2},
  {"all display options", R"([{"display_options":["use_pbuffers","use_fbo","smooth_zoom","use_single_buffer",
     "use_texture_copy_wo_qglwidget","use_gdi_painter","use_copytexsubimagefix","disable_primitive_restart",
     "use_intel_cursor_fix"]}])",
   true, 0, 0x61101F},
  {"an unknown display option skips the entry", R"([{"display_options":["use_fbo","use_magic"]}])", false, 0,
   0},
  {"desktop GL and ANGLE", R"([{"features":["disable_desktopgl","disable_angle"]}])", true, 0x1F, 0},
  {"rotation sets no bit", R"([{"features":["disable_rotation"]}])", true, 0, 0},
  {"two matching entries add up",
   R"([{"features":["disable_core_profile"]},{"gl_renderer":"llvmpipe","display_options":["smooth_zoom"]}])",
   true, 0x1, 0x4},
  {"an unknown feature skips only its entry",
   R"([{"features":["disable_everything"]},{"features":["disable_compatibility_profile"]}])", true, 0x2, 0},
  {"a matching and a failing entry",
   R"([{"features":["disable_d3d11"]},{"vendor_id":"0x8086","features":["disable_d3d9"]}])", true, 0x4, 0},
  {"an entry that is not an object has no conditions", R"([42])", true, 0, 0},
};

TEST(DriverBlacklistTest, EachEntryKeyMatchesAsItSays)
{
  for (const MatchCase& c : kMatchCases) {
    // Built anew for each row, so that one row's changed versions can't leak into the next.
    DriverInfo info = nvidiaOnLinux();
    if (c.osMajor >= 0) {
      info.osMajor = c.osMajor;
      info.osMinor = c.osMinor;
      info.osMicro = c.osMicro;
    }
    if (c.driver0 >= 0) {
      info.driverVersion[0] = static_cast<uint16_t>(c.driver0);
      info.driverVersion[1] = static_cast<uint16_t>(c.driver1);
      info.driverVersion[2] = static_cast<uint16_t>(c.driver2);
      info.driverVersion[3] = static_cast<uint16_t>(c.driver3);
    }
    // Passing the entries to the constructor matches them at once, with no file involved.
    const Blacklist blacklist(info, entries(c.entries));
    // The verdict is checked apart from the bits because an entry can match and set none:
    // "disable_rotation" and the bare 42 both blacklist with features 0.
    EXPECT_EQ(blacklist.IsDriverBlackListed(), c.blacklisted) << c.what;
    EXPECT_EQ(blacklist.GetFeatures(), c.features) << c.what;
    EXPECT_EQ(blacklist.DisplayOptions(), c.options) << c.what;
    // Holds for rows where nothing matches or the only entry is skipped: it tells that there were
    // entries to go through, not that one applied.
    EXPECT_TRUE(blacklist.AreEntriesRead()) << c.what;
    // The text comes from reading a file, so it stays empty here.
    EXPECT_TRUE(blacklist.GetStatusText().isEmpty()) << c.what;
  }
}

// The painter is expected only when both desktop GL and DirectX are out. Turning off just the core
// profile already counts as desktop GL disabled, while "disable_angle" alone leaves desktop GL
// usable and so needs no painter.
TEST(DriverBlacklistTest, FeatureBitsDecideThePainter)
{
  struct Case
  {
    const char* features;
    bool desktopGL;
    bool directX;
    bool painter;
  } cases[] = {
    {R"([{"features":[]}])", false, false, false},
    {R"([{"features":["disable_core_profile"]}])", true, false, false},
    {R"([{"features":["disable_desktopgl"]}])", true, false, false},
    {R"([{"features":["disable_angle"]}])", false, true, false},
    {R"([{"features":["disable_desktopgl","disable_angle"]}])", true, true, true},
  };
  for (const Case& c : cases) {
    const Blacklist blacklist(nvidiaOnLinux(), entries(c.features));
    EXPECT_EQ(blacklist.IsDesktopGLDisabled(), c.desktopGL) << c.features;
    EXPECT_EQ(blacklist.IsDirectxDisabled(), c.directX) << c.features;
    EXPECT_EQ(blacklist.UseQPainterRenderer(), c.painter) << c.features;
  }
}

// The counterpart of the table rows, which hold at least one entry each: with none, the list
// counts as not read.
TEST(DriverBlacklistTest, AnEmptyListIsNotRead)
{
  const Blacklist blacklist(nvidiaOnLinux(), QJsonArray());
  EXPECT_FALSE(blacklist.IsDriverBlackListed());
  EXPECT_FALSE(blacklist.AreEntriesRead());
}

// Each test gets its own instance and so its own empty directory, which is removed afterwards. A
// test that writes no file therefore really runs without one.
class DriverBlacklistFileTest : public ::testing::Test
{
protected:
  // Truncating lets a test write a second, shorter file without remains of the first. The file is
  // closed when this returns, so the bytes are on disk before they are read. A failed open ends
  // only this helper, not the calling test.
  void writeFile(const QByteArray& bytes)
  {
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("driver_black_list.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  Blacklist read()
  {
    // Starts from an empty list, so whatever the result shows was brought in by the file.
    Blacklist blacklist(nvidiaOnLinux(), QJsonArray());
    blacklist.CheckDriverIssues(nvidiaOnLinux(), m_dir.path());
    return blacklist;
  }
  QTemporaryDir m_dir;
};

TEST_F(DriverBlacklistFileTest, NoFileBlacklistsNothing)
{
  const Blacklist blacklist = read();
  EXPECT_FALSE(blacklist.IsDriverBlackListed());
  EXPECT_FALSE(blacklist.UseQPainterRenderer());
  EXPECT_FALSE(blacklist.IsDesktopGLDisabled());
  EXPECT_FALSE(blacklist.IsDirectxDisabled());
  EXPECT_EQ(blacklist.GetFeatures(), 0);
  EXPECT_EQ(blacklist.DisplayOptions(), 0);
  // A missing file leaves no status, unlike a file that is there but can't be parsed.
  EXPECT_TRUE(blacklist.GetStatusText().isEmpty());
}

TEST_F(DriverBlacklistFileTest, TheFileGivesItsVersionAndEntries)
{
  writeFile(
    R"({"version":"7.1","entries":[{"id":1,"gl_renderer":"llvmpipe","features":["disable_core_profile"]}]})");
  const Blacklist blacklist = read();
  EXPECT_TRUE(blacklist.IsDriverBlackListed());
  EXPECT_EQ(blacklist.GetFeatures(), 1);
  EXPECT_EQ(blacklist.GetStatusText(), QStringLiteral("JSON issue checker version 7.1"));

  // A version that is a number rather than a string is reported as unknown. The new object made by
  // read() carries nothing over from the first file.
  writeFile(R"({"version":3,"entries":[]})");
  const Blacklist unknown = read();
  EXPECT_FALSE(unknown.IsDriverBlackListed());
  EXPECT_FALSE(unknown.AreEntriesRead());
  EXPECT_EQ(unknown.GetStatusText(), QStringLiteral("JSON issue checker version unknown"));
}

TEST_F(DriverBlacklistFileTest, AParseErrorNamesItsLine)
{
  // The entry's brace is never closed, so the parser stops at the "]" on the third line. Its
  // feature has no conditions and would match every system, which makes the zero bits below proof
  // that nothing is taken from a half-parsed file.
  writeFile("{\n  \"version\": \"1\",\n  \"entries\": [ { \"features\": [\"disable_core_profile\"] ]\n}\n");
  const Blacklist blacklist = read();
  EXPECT_FALSE(blacklist.IsDriverBlackListed());
  EXPECT_EQ(blacklist.GetFeatures(), 0);
  const QString status = blacklist.GetStatusText();
  // Only the text around the parser's own message and offset is compared, as their wording and
  // value belong to Qt.
  EXPECT_TRUE(status.startsWith(QStringLiteral("JSON failed to parse data: \""))) << status.toStdString();
  EXPECT_TRUE(status.contains(QStringLiteral("\" at line 3 (offset: "))) << status.toStdString();
  EXPECT_TRUE(status.endsWith(QStringLiteral(")."))) << status.toStdString();
}

// Real-looking files, each mutated by a seeded run of byte changes: reading never crashes, a
// parse error never blacklists, and every read file leaves a status.
TEST_F(DriverBlacklistFileTest, MutatedFilesAreReadSafely)
{
  // The first file uses nearly every key, with nested objects, lists and an escaped pattern. The
  // second puts the version last and has a repeating pattern and a driver part, 99999, beyond 16
  // bits.
  const QByteArray fixtures[] = {
    R"({"version":"2.3","entries":[
  {"id":1,"vendor_id":"0x10de","device_id":["0x1234","0x5678"],"os":{"type":"linux","version":{"op":"between","value":"4.0","value2":"11.9.9"}},
   "driver_version":{"op":"<","value":"1.2.3.4"},"features":["disable_core_profile"],"display_options":["use_fbo","smooth_zoom"]},
  {"id":2,"gl_vendor":"NVIDIA","gl_renderer":"^llvm.*bits\\)$","gl_version":"4.5","features":["disable_desktopgl","disable_angle"]},
  {"id":3,"os":{"type":"win"},"display_options":["use_intel_cursor_fix","disable_primitive_restart",""]}
]})",
    R"({"entries":[{"gl_renderer":"(a|b)*c{2,}","driver_version":{"op":"between","value":"0.0.1","value2":"99999.1"}}],"version":"x"})",
  };
  const DriverInfo info = nvidiaOnLinux();
  // Odd seeds start from the second file and even ones from the first, 1500 runs each. The
  // generator's sequence is fixed by the C++ standard and used without a distribution, so a seed
  // printed by a failure gives the same bytes again.
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    std::mt19937 random(seed);
    QByteArray bytes = fixtures[seed % 2];
    const int changes = 1 + static_cast<int>(random() % 8);
    // Removing or truncating can leave nothing, and the modulo by the size below would then divide
    // by zero.
    for (int i = 0; i < changes && !bytes.isEmpty(); ++i) {
      const int at = static_cast<int>(random() % static_cast<unsigned>(bytes.size()));
      switch (random() % 5) {
      case 0:
        bytes[at] = static_cast<char>(random() % 256);
        break;
      case 1:
        bytes.remove(at, 1 + static_cast<int>(random() % 8));
        break;
      case 2:
        // The nine characters are JSON's brackets, quote, comma, colon and backslash, and a zero
        // digit; index 8 is that digit, not the string's terminator.
        bytes.insert(at, "{[\"]},:\\0"[random() % 9]);
        break;
      case 3:
        bytes.truncate(at);
        break;
      default:
        // Copies up to 16 bytes from elsewhere in the file, which can repeat keys or unbalance
        // brackets while the pieces still look like JSON.
        bytes.insert(at, bytes.mid(static_cast<int>(random() % static_cast<unsigned>(bytes.size())), 16));
        break;
      }
    }
    writeFile(bytes);
    Blacklist blacklist(info, QJsonArray());
    blacklist.CheckDriverIssues(info, m_dir.path());
    const QString status = blacklist.GetStatusText();
    // Even a file emptied by the changes must leave a status, because it exists. The assertion
    // ends the test at the first failing seed.
    ASSERT_FALSE(status.isEmpty()) << "seed " << seed;
    // A mutated file that still parses may or may not blacklist, so the verdict is checked just
    // for failed parses.
    if (status.startsWith(QStringLiteral("JSON failed")))
      ASSERT_FALSE(blacklist.IsDriverBlackListed()) << "seed " << seed;
    // Only the names of the tables can set bits.
    ASSERT_EQ(blacklist.GetFeatures() & ~int64_t(0x1F), 0) << "seed " << seed;
    // The masks are the largest values in the match table: 0x1F from "disable_desktopgl" with
    // "disable_angle", and 0x61101F from all nine display options. A new name with a new bit needs
    // its mask widened here.
    ASSERT_EQ(blacklist.DisplayOptions() & ~int32_t(0x61101F), 0) << "seed " << seed;
  }
}
} // namespace
} // namespace noru::test::render
