/*
 * Checks the general helpers of the kernel: environment and path lookups, conversions of colours,
 * angles, units and text, byte order marks, service pointers, assertion handling and the quoting
 * of outside text. Most tests run a table of inputs through one function and, where an inverse
 * exists, feed the result back to see that nothing is lost. Paths, switches, service pointers and
 * the assertion handler are static state, so the tests that change them put them back at the end;
 * a test that stops early could disturb those after it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTextCodec>

#include <cmath>

#include "OdAssert.h"
#include "asserts.h"
#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "printers.h"
#include "vyquotedtext.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;
}

TEST(UtilsBase, GetenvTellsSetFromEmpty)
{
  // An empty value and an unset variable both give empty text, so the flag is the one way to tell
  // them apart.
  struct Row
  {
    const char* value; // null: unset
    bool exists;
  } rows[] = {{nullptr, false}, {"", true}, {"C:\\x y", true}, {u8"\u00e4\u00f6", true}};
  for (const Row& row : rows) {
    if (row.value)
      ::setenv("NORU_TEST_VAR", row.value, 1);
    else
      ::unsetenv("NORU_TEST_VAR");
    // The flag starts as the opposite of what is expected, so a call that forgets to write it
    // fails the check. It is set again before each of the three variants.
    bool exists = !row.exists;
    EXPECT_EQ(CVyUtilsBase::getenv(QStringLiteral("NORU_TEST_VAR"), &exists),
              QString::fromUtf8(row.value ? row.value : ""));
    EXPECT_EQ(exists, row.exists);
    exists = !row.exists;
    EXPECT_EQ(CVyUtilsBase::getenvW(CVyString(L"NORU_TEST_VAR"), &exists),
              CVyString::from_ansi_str(row.value ? row.value : ""));
    EXPECT_EQ(exists, row.exists);
    exists = !row.exists;
    EXPECT_EQ(CVyUtilsBase::getenvA("NORU_TEST_VAR", &exists), std::string(row.value ? row.value : ""));
    EXPECT_EQ(exists, row.exists);
  }
  ::unsetenv("NORU_TEST_VAR");
  // An empty name is treated as a variable that is not set: empty text, and the flag turned to
  // false.
  bool exists = true;
  EXPECT_TRUE(CVyUtilsBase::getenvA("", &exists).empty());
  EXPECT_FALSE(exists);
  EXPECT_FALSE(CVyUtilsBase::getUserName().isEmpty());
}

TEST(Utils, PathsFollowTheirSetters)
{
  EXPECT_FALSE(CVyUtils::applicationDirPath().isEmpty());
  CVyUtils::setApplicationDirPath(QStringLiteral("/opt/noru/bin"));
  CVyUtils::setApplicationFilePath(QStringLiteral("/opt/noru/bin/noru"));
  CVyUtils::setWorkingDirPath(QStringLiteral("/work"));
  EXPECT_EQ(CVyUtils::applicationDirPath(), QStringLiteral("/opt/noru/bin"));
  EXPECT_EQ(CVyUtils::applicationFilePath(), QStringLiteral("/opt/noru/bin/noru"));
  EXPECT_EQ(CVyUtils::workingDirPath(), QStringLiteral("/work"));
  // With no provider installed, the active documents directory is the working directory; a
  // provider takes precedence until it is removed with nullptr.
  EXPECT_EQ(CVyUtils::activeDocumentsDirectory(), QStringLiteral("/work"));
  CVyUtils::setActiveDocumentsDirectoryProvider([] { return QStringLiteral("/drawings"); });
  EXPECT_EQ(CVyUtils::activeDocumentsDirectory(), QStringLiteral("/drawings"));
  CVyUtils::setActiveDocumentsDirectoryProvider(nullptr);
  // Clearing the paths brings back the fallback to Qt's own application folder, which the last
  // check confirms and later tests may need.
  CVyUtils::setApplicationDirPath(QString());
  CVyUtils::setApplicationFilePath(QString());
  CVyUtils::setWorkingDirPath(QString());
  EXPECT_EQ(CVyUtils::applicationDirPath(), QCoreApplication::applicationDirPath());
}

namespace
{
// Colours as drawings store them: the method byte above the index or 0xRRGGBB.
OdCmColor packed(OdCmEntityColor::ColorMethod method, OdUInt32 data)
{
  OdCmColor c;
  // The cast to unsigned comes before the shift, because a method value of 128 or more shifted by
  // 24 as a signed int would run into the sign bit.
  c.setColor((OdUInt32(method) << 24) | data);
  return c;
}

OdCmColor byMethod(OdCmEntityColor::ColorMethod method) { return packed(method, 0); }

// The index must not be negative: widening -1 to 32 bits gives 0xFFFFFFFF, which would overwrite
// the method byte.
OdCmColor byACI(OdInt16 index) { return packed(OdCmEntityColor::kByACI, OdUInt32(index)); }

OdCmColor byRGB(OdUInt8 r, OdUInt8 g, OdUInt8 b)
{
  // For 10, 20, 30 the lower three bytes become 0x0A141E. The casts keep the shifts in unsigned
  // arithmetic.
  return packed(OdCmEntityColor::kByColor, (OdUInt32(r) << 16) | (OdUInt32(g) << 8) | b);
}
} // namespace

TEST(Utils, ColorTextTable)
{
  // Blue appears in no valid row, so a result of RGB:0,0,255 shows that the text was refused and
  // the fallback returned.
  const OdCmColor fallback = byRGB(0, 0, 255);
  const OdCmColor none = byMethod(OdCmEntityColor::kNone);
  const OdCmColor byLayer = byMethod(OdCmEntityColor::kByLayer);
  const OdCmColor byBlock = byMethod(OdCmEntityColor::kByBlock);
  // Keywords are matched without regard to case, and spaces around numbers are ignored. 1 to 255
  // are colour indexes, while 0 and 256 stand for ByBlock and ByLayer; 257 and -1 lie outside and
  // give the fallback. A triple needs three parts of at most 255, with or without the RGB prefix,
  // and is written back with it.
  struct Row
  {
    const char* text;
    OdCmColor expected;
    const char* back; // ConvertColorToString of the result
  } rows[] = {
    {"none", none, "none"},
    {"NONE", none, "none"},
    {"BYLAYER", byLayer, "BYLAYER"},
    {"ByBlock", byBlock, "BYBLOCK"},
    {"256", byLayer, "BYLAYER"},
    {"0", byBlock, "BYBLOCK"},
    {"1", byACI(1), "1"},
    {" 82 ", byACI(82), "82"},
    {"255", byACI(255), "255"},
    {"257", fallback, "RGB:0,0,255"},
    {"-1", fallback, "RGB:0,0,255"},
    {"255,0,1", byRGB(255, 0, 1), "RGB:255,0,1"},
    {"RGB:10, 20, 30", byRGB(10, 20, 30), "RGB:10,20,30"},
    {"rgb:0,0,0", byRGB(0, 0, 0), "RGB:0,0,0"},
    {"256,0,0", fallback, "RGB:0,0,255"},
    {"1,2", fallback, "RGB:0,0,255"},
    {"red", fallback, "RGB:0,0,255"},
    {"", fallback, "RGB:0,0,255"},
  };
  for (const Row& row : rows) {
    const OdCmColor c = CVyUtils::ConvertStringToColor(QString::fromUtf8(row.text), fallback);
    EXPECT_EQ(c.color(), row.expected.color()) << row.text;
    EXPECT_EQ(CVyUtils::ConvertColorToString(c), QString::fromUtf8(row.back)) << row.text;
    // What is written reads back as the same colour.
    EXPECT_EQ(CVyUtils::ConvertStringToColor(CVyUtils::ConvertColorToString(c), byACI(3)).color(), c.color())
      << row.text;
  }
  // A validator's test: a fallback of "none" tells texts that are no colour.
  EXPECT_EQ(CVyUtils::ConvertStringToColor(QStringLiteral("blue-ish"), none).colorMethod(), 200);
  // A valid index keeps its own method, so it differs from the 200 that the kNone fallback gave
  // for the unreadable text above.
  EXPECT_NE(CVyUtils::ConvertStringToColor(QStringLiteral("3"), none).colorMethod(), 200);
}

TEST(Utils, AnglesInDrawingConventions)
{
  // The unit code decides how the value is read: 0, 1 and 4 take degrees, 2 takes gradians (100 is
  // a quarter turn) and 3 takes radians as they are. An unknown code such as 5, or a value that is
  // not a number, returns -5001 instead of 5100.
  struct Row
  {
    double value;
    int aunits;
    int result;
    double radians;
  } rows[] = {
    {90.0, 0, 5100, kPi / 2}, {90.0, 1, 5100, kPi / 2}, {100.0, 2, 5100, kPi / 2}, {1.5, 3, 5100, 1.5},
    {45.0, 4, 5100, kPi / 4}, {-180.0, 0, 5100, -kPi},  {1.0, 5, -5001, 0.0},      {NAN, 0, -5001, 0.0},
  };
  for (const Row& row : rows) {
    double angle = 0.0;
    EXPECT_EQ(CVyUtils::ConvertAngle(angle, row.value, row.aunits), row.result)
      << row.value << " " << row.aunits;
    // The angle is compared on success alone; nothing is demanded of the output when the
    // conversion is refused.
    if (row.result == 5100) {
      EXPECT_NEAR(angle, row.radians, 1e-12);
    }
  }

  // Measured 30° with the base at 90°: counter-clockwise that is -60° (300°), clockwise 60°.
  const double a30 = kPi / 6, base = kPi / 2;
  EXPECT_NEAR(CVyUtils::getRemAngleOf(a30, 0, base), 5 * kPi / 3, 1e-12);
  EXPECT_NEAR(CVyUtils::getRemAngleOf(a30, 1, base), kPi / 3, 1e-12);
  // With direction 0 and a base of zero the two conventions agree, so the angle comes back
  // unchanged.
  EXPECT_NEAR(CVyUtils::getRemAngleOf(a30, 0, 0.0), a30, 1e-12);
  for (short dir : {0, 1})
    for (double b : {0.0, base, 5.0})
      for (double a : {0.0, 1.0, 3.0, 6.0}) {
        // getOrientationOf must undo getRemAngleOf for the same direction and base. A base of 5.0
        // with an angle of 6.0 exercises sums and differences that pass a full turn.
        const double back = CVyUtils::getOrientationOf(CVyUtils::getRemAngleOf(a, dir, b), dir, b);
        // The remainder compares angles modulo a full turn. Rounding may bring 0 back as a value
        // just below 2π, and a plain difference would call that an error.
        EXPECT_NEAR(std::remainder(back - a, 2 * kPi), 0.0, 1e-9) << dir << " " << b << " " << a;
        // The result is normalised to the half-open range from 0 up to, but not including, 2π.
        EXPECT_GE(back, 0.0);
        EXPECT_LT(back, 2 * kPi);
      }
}

TEST(Utils, UnitsAndLineWeights)
{
  // The factor is the length of one unit in metres, so dividing two factors converts between
  // units: feet over inches gives 12.
  EXPECT_DOUBLE_EQ(CVyUtils::GetUnitScalingFactor(OdDb::kUnitsInches), 0.0254);
  EXPECT_DOUBLE_EQ(CVyUtils::GetUnitScalingFactor(OdDb::kUnitsMillimeters), 0.001);
  EXPECT_NEAR(CVyUtils::GetUnitScalingFactor(OdDb::kUnitsFeet) /
                CVyUtils::GetUnitScalingFactor(OdDb::kUnitsInches),
              12.0, 1e-12);
  // Undefined units and values outside the enumeration give 1.0, so scaling by the factor leaves a
  // length as it is.
  EXPECT_DOUBLE_EQ(CVyUtils::GetUnitScalingFactor(OdDb::kUnitsUndefined), 1.0);
  EXPECT_DOUBLE_EQ(CVyUtils::GetUnitScalingFactor(static_cast<OdDb::UnitsValue>(99)), 1.0);
  // The loop takes in kUnitsMax itself, so a unit added to the enumeration needs both a factor and
  // a short name. It starts at inches because undefined units have an empty name, as checked
  // below.
  for (int u = OdDb::kUnitsInches; u <= OdDb::kUnitsMax; ++u) {
    EXPECT_GT(CVyUtils::GetUnitScalingFactor(static_cast<OdDb::UnitsValue>(u)), 0.0) << u;
    EXPECT_FALSE(CVyUtils::GetStringForUnitScalingFactorShort(static_cast<OdDb::UnitsValue>(u)).isEmpty())
      << u;
  }
  EXPECT_EQ(CVyUtils::GetStringForUnitScalingFactorShort(OdDb::kUnitsMillimeters), QStringLiteral("mm"));
  EXPECT_EQ(CVyUtils::GetStringForUnitScalingFactorShort(OdDb::kUnitsUndefined), QString());

  // The three special weights are shown by name, not as a width. The others count hundredths of a
  // millimetre and keep two decimals, so 5 becomes 0.05 mm and 211 becomes 2.11 mm.
  EXPECT_EQ(CVyUtils::LineWeightToDisplayString(OdDb::kLnWtByLayer), QStringLiteral("ByLayer"));
  EXPECT_EQ(CVyUtils::LineWeightToDisplayString(OdDb::kLnWtByBlock), QStringLiteral("ByBlock"));
  EXPECT_EQ(CVyUtils::LineWeightToDisplayString(OdDb::kLnWtByLwDefault), QStringLiteral("Default"));
  EXPECT_EQ(CVyUtils::LineWeightToDisplayString(OdDb::kLnWt000), QStringLiteral("0.00 mm"));
  EXPECT_EQ(CVyUtils::LineWeightToDisplayString(OdDb::kLnWt005), QStringLiteral("0.05 mm"));
  EXPECT_EQ(CVyUtils::LineWeightToDisplayString(OdDb::kLnWt211), QStringLiteral("2.11 mm"));
}

TEST(Utils, ByteOrderMarksNameTheEncoding)
{
  struct Row
  {
    // The literals are split after the mark because a hex escape takes in every hex digit that
    // follows, and "abc" would be swallowed. Lengths are given where the text contains zero bytes,
    // since the constructor would otherwise stop at the first one. The UTF-32LE mark begins with
    // the two bytes of the UTF-16LE mark, so the longer one has to be recognised first; an
    // incomplete mark gives no codec.
    QByteArray bytes;
    const char* codec; // null: none
  } rows[] = {
    {QByteArray("\xEF\xBB\xBF"
                "abc"),
     "UTF-8"},
    {QByteArray("\xFF\xFE"
                "a\0",
                4),
     "UTF-16LE"},
    {QByteArray("\xFE\xFF"
                "\0a",
                4),
     "UTF-16BE"},
    {QByteArray("\xFF\xFE\0\0"
                "a\0\0\0",
                8),
     "UTF-32LE"},
    {QByteArray("plain text"), nullptr},
    {QByteArray("\xEF\xBB"), nullptr},
    {QByteArray(), nullptr},
  };
  for (const Row& row : rows) {
    // QBuffer works on the array it is pointed to and needs a mutable one, so the constant row is
    // copied into a local that outlives the buffer.
    QByteArray data = row.bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextCodec* codec = CVyUtils::DetermineCharFormat(buffer);
    if (row.codec) {
      // This must stop the test when it fails, because the next line dereferences the codec.
      ASSERT_NE(codec, nullptr) << row.codec;
      EXPECT_EQ(codec->name(), QByteArray(row.codec));
    } else {
      EXPECT_EQ(codec, nullptr);
    }
    EXPECT_EQ(buffer.pos(), 0); // nothing read away
  }
  // The overload that takes a path answers null for a file that cannot be opened, the same as for
  // one without a mark.
  EXPECT_EQ(CVyUtils::DetermineCharFormat(QStringLiteral("/nonexistent/file.txt")), nullptr);
}

TEST(Utils, SmallTextHelpers)
{
  // Empty entries keep their place: three entries always give two separators, so the middle one
  // shows as ";;".
  EXPECT_EQ(CVyUtils::ConvertFromArray({QStringLiteral("/a"), QStringLiteral(""), QStringLiteral("/b")},
                                       QStringLiteral(";")),
            QStringLiteral("/a;;/b"));
  EXPECT_EQ(CVyUtils::ConvertFromArray({}, QStringLiteral(";")), QString());
  // The flag selects the mark around the text: asterisks when true, double quotes when false.
  EXPECT_EQ(CVyUtils::quoteString(QStringLiteral("Cancel"), true), QStringLiteral("*Cancel*"));
  EXPECT_EQ(CVyUtils::quoteString(QStringLiteral("LINE"), false), QStringLiteral("\"LINE\""));

  // The length is explicit because the data starts with a zero byte, which would otherwise end it
  // at once. 0xFF checks that high bytes survive and read as 255, not as -1.
  const QByteArray bytes("\x00\x01\xFFzz", 5);
  const OdBinaryData data = CVyUtils::ConvertToBinaryData(bytes);
  ASSERT_EQ(data.size(), 5u);
  EXPECT_EQ(data[2], 0xFF);
  EXPECT_EQ(CVyUtils::ConvertToByteArray(data), bytes);
  EXPECT_TRUE(CVyUtils::ConvertToByteArray(CVyUtils::ConvertToBinaryData(QByteArray())).isEmpty());
}

TEST(TestUtils, SwitchesAreSettable)
{
  // These two checks expect the starting values, so they depend on every earlier user of the
  // switches having restored them, as the end of this test does.
  EXPECT_TRUE(CVyTestUtils::IsGUIEnabled());
  EXPECT_FALSE(CVyTestUtils::IsATFMode());
  CVyTestUtils::SetGUIEnabled(false);
  CVyTestUtils::SetATFMode(true);
  CVyTestUtils::SetATFMPWorker(true);
  CVyTestUtils::SetCrashReportSilentMode(true);
  CVyTestUtils::SetApplicationName(QStringLiteral("noru"));
  CVyTestUtils::SetApplicationFilePath(QStringLiteral("/opt/noru/bin/noru"));
  EXPECT_FALSE(CVyTestUtils::IsGUIEnabled());
  EXPECT_TRUE(CVyTestUtils::IsATFMode());
  EXPECT_TRUE(CVyTestUtils::IsATFMPWorker());
  EXPECT_TRUE(CVyTestUtils::IsCrashReportSilentMode());
  EXPECT_EQ(CVyTestUtils::GetApplicationName(), QStringLiteral("noru"));
  EXPECT_EQ(CVyTestUtils::GetApplicationFilePath(), QStringLiteral("/opt/noru/bin/noru"));
  CVyTestUtils::SetGUIEnabled(true);
  CVyTestUtils::SetATFMode(false);
  CVyTestUtils::SetATFMPWorker(false);
  CVyTestUtils::SetCrashReportSilentMode(false);
  CVyTestUtils::SetApplicationName(QString());
  CVyTestUtils::SetApplicationFilePath(QString());
}

namespace
{
// An address to compare with; nothing may dereference it.
CVyDocument* fakeDocument() { return reinterpret_cast<CVyDocument*>(0x1000); }
} // namespace

TEST(Accessors, NullUntilSetAndClearedAgain)
{
  // The kernel keeps pointers only; any address stands in for a service here.
  int token = 0;
  auto* services = reinterpret_cast<CVySystemServices*>(&token);
  EXPECT_EQ(GetVySystemServices(), nullptr);
  SetVySystemServices(services);
  EXPECT_EQ(GetVySystemServices(), services);
  SetVySystemServices(nullptr);
  EXPECT_EQ(GetVySystemServices(), nullptr);

// Every entry in the .def goes through the same cycle: null at first, set, read back, cleared. An
// accessor added there is covered without further code, but it must start out null and accept
// null.
#define CVY_ACCESSOR(Type, Setter, Getter)              \
  EXPECT_EQ(Getter(), nullptr) << #Getter;              \
  Setter(reinterpret_cast<Type*>(&token));              \
  EXPECT_EQ(Getter(), reinterpret_cast<Type*>(&token)); \
  Setter(nullptr);                                      \
  EXPECT_EQ(Getter(), nullptr) << #Getter;
#include "cvyaccessors.def"
#undef CVY_ACCESSOR

  EXPECT_EQ(ACTIVE_DOCUMENT(), nullptr);
  SetActiveDocumentProvider(&fakeDocument);
  EXPECT_EQ(ACTIVE_DOCUMENT(), fakeDocument());
  // A provider may itself answer null, for instance when no document is open, and that answer is
  // passed on.
  SetActiveDocumentProvider([]() -> CVyDocument* { return nullptr; });
  EXPECT_EQ(ACTIVE_DOCUMENT(), nullptr);
  // Without a provider the document accessors must still answer null instead of calling through an
  // empty pointer.
  SetActiveDocumentProvider(nullptr);
  EXPECT_EQ(ACTIVE_DOCUMENTIMPL(), nullptr);
  EXPECT_EQ(VYAPI(), nullptr);
}

TEST(Utils, CustomAssertReportsToTheLogAndStepsAside)
{
  VyLogging::CVyLogging* log = VyLogging::CVyLogging::instance();
  log->clearRecentLines();
  // The recorder counts over the whole run, so the test compares with this starting value and not
  // with zero.
  const int recorded = noru::test::AssertRecorder::count();

  CVyUtils::UseCustomAssert(true);
  ODA_ASSERT(1 + 1 == 3);
  // While this is set, a failing assertion leaves no line in the log; that is why three failures
  // yield two lines below.
  CVyUtils::SetIgnoreAll(true);
  ODA_ASSERT(false && "ignored");
  CVyUtils::SetIgnoreAll(false);
  // Called directly with a fixed file and line, so that the complete message can be compared. The
  // message from ODA_ASSERT carries this file's own location, so just its beginning is checked.
  CVyUtils::ImbraAssertFuncA("file.cpp", 12, "x != 0", nullptr, false);
  CVyUtils::UseCustomAssert(false);

  const QStringList lines = log->recentLines(QStringLiteral("tq-system-logfile"));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Assertion failed: 1 + 1 == 3 (")))
    << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("Assertion failed: x != 0 (file.cpp:12)"));
  // The recorder's count has not moved: the custom handler replaced it and did not pass failures
  // on.
  EXPECT_EQ(noru::test::AssertRecorder::count(), recorded);

  // The handler before it is back.
  ODA_ASSERT(false && "recorded");
  EXPECT_EQ(noru::test::AssertRecorder::count(), recorded + 1);
  log->clearRecentLines();
}

// Outside text in a message: control characters and stand-ins for bad bytes escaped, long text cut.
TEST(QuotedTextTest, EscapesWhatATerminalWouldTakeAndShortensLongText)
{
  struct Case
  {
    QString text;
    int longest;
    QString shown;
  };
  const Case cases[] = {
    {QStringLiteral("plain text \u00e9"), 200, QStringLiteral("plain text \u00e9")},
    {QStringLiteral("\x1b[2Jwiped\r\n"), 200, QStringLiteral("\\x1b[2Jwiped\\x0d\\x0a")},
    {QString::fromUtf8("bad \xff byte"), 200, QStringLiteral("bad \\u{fffd} byte")},
    {QStringLiteral("a\tb\x7f"), 200, QStringLiteral("a\tb\\x7f")},
    {QString(300, QLatin1Char('x')), 10, QStringLiteral("xxxxxxxxxx... (300 characters)")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VyQuotedText(c.text, c.longest), c.shown) << c.text.toStdString();
}
