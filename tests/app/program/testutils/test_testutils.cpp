// The test service as a test framework drives it: the stack of contexts with the command it
// registers, the default context, the pixel comparisons and the line-by-line file comparison.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "EdCommandStack.h"
#include "OdaCommon.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvyutils.h"
#include "fakesystemservices.h"
#include "recordingsecurity.h"
#include "program/cvytestutilsimpl.h"

namespace
{
using noru::test::FakeSystemServices;
using noru::test::SystemServicesScope;

// One ReportStatus call, kept as plain Qt strings so that a test can check it after the call has
// returned.
struct Report
{
  bool success;
  QString message;
  QString source;
};

// Keeps the statuses it is given, in call order, instead of showing them. It has no document and
// answers fixed folder names, so it suits only calls that need no real document or folder.
class RecordingContext : public IVyTestContext
{
public:
  CVyDocument* GetVyDocument() const override { return nullptr; }
  // The unnamed last argument is dropped, so no test can check it.
  void ReportStatus(bool success, const CVyString& message, const CVyString& source, unsigned long) override
  {
    reports.push_back({success, message.toQString(), source.toQString()});
  }
  CVyString GetSourceFolder() const override { return CVyString(QStringLiteral("src")); }
  CVyString GetReferenceFolder() const override { return CVyString(QStringLiteral("ref")); }
  CVyString GetDestinationFolder() const override { return CVyString(QStringLiteral("dst")); }
  std::vector<Report> reports;
};

class TestUtilsTest : public ::testing::Test
{
protected:
  // The drawing library starts first, because the command stack that commandInStack reads belongs
  // to it. A failed ASSERT here keeps the test body from running, which is why the tests use utils
  // without checking it.
  void SetUp() override
  {
    odInitialize(&m_services);
    VyTestUtilsInitialize();
    utils = GetVyTestUtils();
    ASSERT_NE(utils, nullptr);
  }
  // Stops in the reverse order of SetUp, so the test service ends while the library still runs.
  void TearDown() override
  {
    VyTestUtilsUninitialize();
    odUninitialize();
  }
  // Answers false both when there is no command stack and when the stack lacks the command. The
  // local smart pointer lets go of the stack on return, so nothing is held when TearDown stops the
  // library.
  static bool commandInStack()
  {
    OdEdCommandStackPtr stack = odedRegCmds();
    return stack && !stack->lookupCmd(OdString(L"_VYATF_TR")).isNull();
  }
  OdStaticRxObject<OdRxSystemServices> m_services;
  FakeSystemServices hub;
  // Takes the address of hub, so hub must stay declared above it. Members are destroyed in reverse
  // order, which ends this scope while hub still exists.
  SystemServicesScope hubScope{&hub};
  CVyTestUtils* utils = nullptr;
};

TEST_F(TestUtilsTest, TheStackKeepsEachContextOnceAndTheCommandUntilTheLastGoes)
{
  RecordingContext a, b;
  EXPECT_EQ(utils->Context(), nullptr);
  EXPECT_FALSE(commandInStack());
  // A null context is ignored: it neither becomes the top nor brings in the command.
  utils->InstallTestContext(nullptr);
  EXPECT_EQ(utils->Context(), nullptr);
  EXPECT_FALSE(commandInStack());

  utils->InstallTestContext(&a);
  EXPECT_EQ(utils->Context(), &a);
  EXPECT_TRUE(commandInStack());
  utils->InstallTestContext(&b);
  EXPECT_EQ(utils->Context(), &b);
  // Installed again, a goes to the top without a second entry: one removal takes it off.
  utils->InstallTestContext(&a);
  // The order was a, b and is now b, a, so removing a uncovers b.
  EXPECT_EQ(utils->Context(), &a);
  utils->RemoveTestContext(&a);
  EXPECT_EQ(utils->Context(), &b);
  EXPECT_TRUE(commandInStack());
  // Removing one that is not installed changes nothing.
  utils->RemoveTestContext(&a);
  EXPECT_EQ(utils->Context(), &b);
  EXPECT_TRUE(commandInStack());
  // b is the last entry; with it the command leaves the command stack as well.
  utils->RemoveTestContext(&b);
  EXPECT_EQ(utils->Context(), nullptr);
  EXPECT_FALSE(commandInStack());
  // The answer while no context is installed. The next test gets 5100 from the same call once the
  // default context is there.
  EXPECT_EQ(VyTestQPX::GetCommandOutput(), -5001);
}

TEST_F(TestUtilsTest, TheDefaultContextOutlivesAPlainRemovalAndWritesHtmlStatusLines)
{
  utils->InstallDefaultContext();
  IVyTestContext* context = utils->Context();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(VyTestQPX::GetCommandOutput(), 5100);
  EXPECT_EQ(context->GetSourceFolder().toQString(), QStringLiteral("."));
  EXPECT_EQ(context->GetReferenceFolder().toQString(), QStringLiteral("."));
  EXPECT_EQ(context->GetDestinationFolder().toQString(), QDir::tempPath());
  // The per cent sign shows that the message is written as it is. Used as a printf format, "% d"
  // would be read as a conversion and the text would change.
  context->ReportStatus(true, CVyString(QStringLiteral("100% drawn")), CVyString(), 0);
  context->ReportStatus(false, CVyString(QStringLiteral("lost")), CVyString(), 0);
  // Stops the test if a line is missing, because the two lines below index the list.
  ASSERT_EQ(hub.writtenLines.size(), 2);
  EXPECT_EQ(hub.writtenLines[0], QStringLiteral("<p style=\"color:#009900\">SUCCESS: 100% drawn</p>"));
  EXPECT_EQ(hub.writtenLines[1], QStringLiteral("<p style=\"color:#990000;font-weight:bold\">FAILURE: lost</p>"));

  // Takes the default context off the stack without ending its use: the next InstallDefaultContext
  // must put the same pointer back.
  utils->RemoveTestContext(context);
  EXPECT_EQ(utils->Context(), nullptr);
  utils->InstallDefaultContext();
  EXPECT_EQ(utils->Context(), context) << "the same default context is used again";
  utils->RemoveDefaultContext();
  EXPECT_EQ(utils->Context(), nullptr);
  EXPECT_FALSE(commandInStack());
}

// The format keeps the alpha byte, which the alpha-only case below needs. The fill is required
// because a new QImage holds undefined pixels.
QImage filled(int w, int h, QRgb colour)
{
  QImage picture(w, h, QImage::Format_ARGB32);
  picture.fill(colour);
  return picture;
}

// Changes only the centre pixel of a 3 by 3 picture, so each count is 0 or 1 and the corner shows
// how an equal pixel is painted.
TEST_F(TestUtilsTest, CompareImagesCountsRealDifferencesAndPaintsThem)
{
  struct Case
  {
    const char* name;
    QRgb second;
    int tolerance;
    int different;
    int near;
    // Expected colour of the centre in the difference picture: white for identical, green for
    // near-equal, red for different.
    QRgb painted;
  };
  const QRgb base = qRgba(100, 100, 100, 255);
  // The channel differences are added up: 102 against 100 in three channels gives 2+2+2 = 6, still
  // near-equal, while 103, 102, 102 gives 3+2+2 = 7 and is different. Alpha does not enter the
  // sum, yet a pixel that differs only there is not identical either.
  const Case cases[] = {
    {"identical", base, 0, 0, 0, 0xFFFFFFFF},
    {"sum 6 is near-equal", qRgba(102, 102, 102, 255), 0, 0, 1, 0xFF00C800},
    {"sum 7 is different", qRgba(103, 102, 102, 255), 0, 1, 0, 0xFFC80000},
    {"alpha only is near-equal, not identical", qRgba(100, 100, 100, 10), 0, 0, 1, 0xFF00C800},
  };
  for (const Case& c : cases) {
    QImage first = filled(3, 3, base);
    QImage second = first;
    second.setPixel(1, 1, c.second);
    // Starts with the wrong size and format, so the checks below pass only if the call replaces
    // the picture.
    QImage difference(1, 1, QImage::Format_Mono);
    // Starts at -1, so a counter the call leaves untouched cannot pass for an expected 0.
    int different = -1, near = -1;
    utils->CompareImages(first, second, difference, c.tolerance, different, near);
    EXPECT_EQ(different, c.different) << c.name;
    EXPECT_EQ(near, c.near) << c.name;
    ASSERT_EQ(difference.size(), first.size()) << c.name;
    EXPECT_EQ(difference.format(), QImage::Format_RGB32) << c.name;
    EXPECT_EQ(difference.pixel(1, 1), c.painted) << c.name;
    EXPECT_EQ(difference.pixel(0, 0), 0xFFFFFFFFu) << c.name;
  }
}

TEST_F(TestUtilsTest, AShiftedLineIsToleratedOnlyWithinTheRadius)
{
  // A black column stands at x = 3 in the first picture and at x = 4 in the second. Both columns
  // differ in all 8 rows, which makes 2 * 8 = 16 pixels. With radius 1 each of them finds its
  // colour one step to the side in the other picture, so all 16 move from different to near.
  QImage first = filled(8, 8, qRgb(255, 255, 255));
  QImage second = first;
  for (int y = 0; y < 8; ++y) {
    first.setPixel(3, y, qRgb(0, 0, 0));
    second.setPixel(4, y, qRgb(0, 0, 0));
  }
  QImage difference;
  int different = 0, near = 0;
  utils->CompareImages(first, second, difference, 0, different, near);
  EXPECT_EQ(different, 16);
  EXPECT_EQ(near, 0);
  EXPECT_EQ(difference.pixel(3, 0), 0xFFC80000u);
  utils->CompareImages(first, second, difference, 1, different, near);
  EXPECT_EQ(different, 0);
  EXPECT_EQ(near, 16);
  EXPECT_EQ(difference.pixel(4, 7), 0xFF00C800u);
  // The tolerant form never searches a radius below 1.
  int tolerated = 0, background = 0;
  // The fourth argument is the radius and the fifth switches the background rule. Even with 0 for
  // the radius the result is that of radius 1: 16 tolerated pixels.
  utils->CompareImagesWithTolerance(first, second, difference, 0, 0, different, tolerated, background);
  EXPECT_EQ(different, 0);
  EXPECT_EQ(tolerated, 16);
  EXPECT_EQ(background, 0);
}

TEST_F(TestUtilsTest, PicturesOfOtherSizesCountEveryPixelOfTheFirst)
{
  QImage difference;
  int different = 0, near = 7;
  // Both pictures hold 6 pixels of the same black, so only their shapes, 2 by 3 against 3 by 2,
  // can cause the result. The counters start at nonzero values here to show that the call resets
  // them.
  utils->CompareImages(filled(2, 3, 0xFF000000), filled(3, 2, 0xFF000000), difference, 1, different, near);
  EXPECT_EQ(different, 6);
  EXPECT_EQ(near, 0);
  EXPECT_EQ(difference.size(), QSize(2, 3));
  EXPECT_EQ(difference.pixel(1, 2), 0xFFC80000u);
  int tolerated = 5, background = 5;
  utils->CompareImagesWithTolerance(filled(2, 3, 0xFF000000), filled(3, 2, 0xFF000000), difference, 1, 1, different,
                                    tolerated, background);
  EXPECT_EQ(different, 6);
  EXPECT_EQ(tolerated, 0);
  EXPECT_EQ(background, 0);
}

TEST_F(TestUtilsTest, TheBackgroundRuleToleratesColourChangesInsideAnObjectOnly)
{
  // All four corners stay white, so white is the background. The two changed pixels lie four steps
  // apart, out of reach of each other at radius 1.
  QImage first = filled(9, 9, qRgb(255, 255, 255));
  QImage second = first;
  // Far apart from anything alike: blue against green inside the object, white against black on
  // the background.
  first.setPixel(2, 2, qRgb(0, 0, 255));
  second.setPixel(2, 2, qRgb(0, 255, 0));
  second.setPixel(6, 6, qRgb(0, 0, 0));
  QImage difference;
  int different = 0, tolerated = 0, background = 0;
  utils->CompareImagesWithTolerance(first, second, difference, 1, 1, different, tolerated, background);
  // Blue against green touches no background colour, so the pixel is painted blue and counted
  // under both tolerated and background. At (6, 6) one side is the white background, so that
  // change remains a difference.
  EXPECT_EQ(difference.pixel(2, 2), 0xFF0000C8u);
  EXPECT_EQ(difference.pixel(6, 6), 0xFFC80000u);
  EXPECT_EQ(different, 1);
  EXPECT_EQ(tolerated, 1);
  EXPECT_EQ(background, 1);
  // Without the rule the object's change is a difference too.
  utils->CompareImagesWithTolerance(first, second, difference, 1, 0, different, tolerated, background);
  EXPECT_EQ(different, 2);
  EXPECT_EQ(background, 0);
}

TEST_F(TestUtilsTest, TheMostFrequentCornerIsTheBackgroundAndTheFirstCornerBreaksTies)
{
  // Three black corners and one white: black is the background, so a change on white counts.
  QImage first = filled(9, 9, qRgb(0, 0, 0));
  first.setPixel(8, 8, qRgb(255, 255, 255));
  first.setPixel(4, 4, qRgb(255, 255, 255));
  QImage second = first;
  // Were white taken as the background, this change would touch it and count as a difference,
  // leaving background at 0.
  second.setPixel(4, 4, qRgb(0, 0, 255));
  QImage difference;
  int different = 0, tolerated = 0, background = 0;
  utils->CompareImagesWithTolerance(first, second, difference, 1, 1, different, tolerated, background);
  EXPECT_EQ(background, 1) << "white against blue, neither is the black background";
  // Two of each: the colour of (0, 0) wins.
  QImage tie = filled(9, 9, qRgb(255, 255, 255));
  // The corners are now white at (0, 0) and (0, 8), black at (8, 0) and (8, 8). With black as the
  // background, black against red at the centre would not be tolerated.
  tie.setPixel(8, 0, qRgb(0, 0, 0));
  tie.setPixel(8, 8, qRgb(0, 0, 0));
  tie.setPixel(4, 4, qRgb(0, 0, 0));
  QImage tieChanged = tie;
  tieChanged.setPixel(4, 4, qRgb(255, 0, 0));
  utils->CompareImagesWithTolerance(tie, tieChanged, difference, 1, 1, different, tolerated, background);
  EXPECT_EQ(background, 1) << "black against red on a white background";
}

class CompareXmlTest : public TestUtilsTest
{
protected:
  // Opening for writing empties an existing file, so a name can be used again for the next case.
  // The bytes are written without text translation, which keeps \r\n as given, and the file is
  // closed when the function returns.
  QString write(const QString& name, const QByteArray& bytes)
  {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  bool compare(const QString& reference, const QString& output)
  {
    return utils->CompareXML(CVyString(reference), CVyString(output), CVyString());
  }
  QTemporaryDir dir;
  // A fixture member, so it is still alive when TearDown stops the test service, even if an ASSERT
  // leaves the test before the context is removed.
  RecordingContext context;
};

TEST_F(CompareXmlTest, LinesAreComparedTrimmedAcrossIndentationAndLineEnds)
{
  struct Case
  {
    const char* name;
    QByteArray reference;
    QByteArray output;
    bool same;
  };
  // A missing line end after the last line makes no difference, as the first row shows, but
  // "<a/>\n\n" has one line more than "<a/>\n" and is different.
  const Case cases[] = {
    {"indentation and trailing blanks", "<a>\n  <b x=\"1\"/>\n</a>\n", "<a>\n\t\t<b x=\"1\"/>   \n</a>", true},
    {"windows and unix line ends", "<a>\r\n<b/>\r\n</a>\r\n", "<a>\n<b/>\n</a>\n", true},
    {"two empty files", "", "", true},
    {"one more empty line", "<a/>\n", "<a/>\n\n", false},
    {"case counts", "<a/>\n", "<A/>\n", false},
    {"a changed value", "<a v=\"1\"/>\n", "<a v=\"2\"/>\n", false},
  };
  utils->InstallTestContext(&context);
  for (const Case& c : cases) {
    // All cases share one context, so the reports of the case before must go first.
    context.reports.clear();
    const QString reference = write(QStringLiteral("ref.xml"), c.reference);
    const QString output = write(QStringLiteral("out.xml"), c.output);
    EXPECT_EQ(compare(reference, output), c.same) << c.name;
    // Equal files leave no report at all; only a difference is reported.
    if (c.same) {
      EXPECT_TRUE(context.reports.empty()) << c.name;
    } else {
      ASSERT_EQ(context.reports.size(), 1u) << c.name;
      EXPECT_FALSE(context.reports[0].success);
      EXPECT_EQ(context.reports[0].message, QStringLiteral("The files are different.")) << c.name;
      EXPECT_EQ(context.reports[0].source, QStringLiteral("CVyTestUtils::CompareXML"));
    }
  }
  utils->RemoveTestContext(&context);
}

TEST_F(CompareXmlTest, AMissingFileIsReportedOnceReferenceFirstAndSilentlyWithoutAContext)
{
  const QString missingReference = dir.filePath(QStringLiteral("none-ref.xml"));
  const QString missingOutput = dir.filePath(QStringLiteral("none-out.xml"));
  const QString present = write(QStringLiteral("present.xml"), "<a/>\n");
  // With no context installed the result is only the false return value.
  EXPECT_FALSE(compare(missingReference, missingOutput));
  utils->InstallTestContext(&context);
  // Both files are missing, but only the reference is reported. The next call has its reference
  // and so gets as far as the output, which makes two reports in all.
  EXPECT_FALSE(compare(missingReference, missingOutput));
  EXPECT_FALSE(compare(present, missingOutput));
  ASSERT_EQ(context.reports.size(), 2u);
  EXPECT_EQ(context.reports[0].message, QStringLiteral("Can't load reference: ") + missingReference);
  EXPECT_EQ(context.reports[1].message, QStringLiteral("Can't load output: ") + missingOutput);
  utils->RemoveTestContext(&context);
}
TEST_F(TestUtilsTest, TheFrameworksLispFileIsTakenOnlyFromTheProgramsFolderWhenItIsTrusted)
{
  QTemporaryDir install;
  // The program folder is a setting of the whole process, so the old value is kept and put back at
  // the end.
  const QString before = CVyUtils::applicationDirPath();
  CVyUtils::setApplicationDirPath(install.path());
  noru::test::RecordingSecurity security;
  // The service is handed the address of a local object, so it must be reset to null before the
  // test returns.
  SetVySecurity(&security);
  EXPECT_TRUE(CVyTestUtilsImpl::TrustedFunctionsFile().isEmpty()) << "no file there";
  QFile lisp(QDir(install.path()).filePath(QStringLiteral("ATF_funcs.lsp")));
  ASSERT_TRUE(lisp.open(QIODevice::WriteOnly));
  lisp.write("(princ)\n");
  lisp.close();
  // The result is the resolved path, which can differ from the one written to when the temporary
  // folder is reached through a link. The security object must be asked about that same resolved
  // path.
  EXPECT_EQ(CVyTestUtilsImpl::TrustedFunctionsFile(), QFileInfo(lisp.fileName()).canonicalFilePath());
  ASSERT_FALSE(security.asked.isEmpty());
  EXPECT_EQ(security.asked.last(), QFileInfo(lisp.fileName()).canonicalFilePath());
  // The file is still in place, so the empty result below comes from the refusal alone.
  security.answer = false;
  EXPECT_TRUE(CVyTestUtilsImpl::TrustedFunctionsFile().isEmpty()) << "an untrusted folder";
  SetVySecurity(nullptr);
  CVyUtils::setApplicationDirPath(before);
}
} // namespace
