// The test service as an automated-test framework reaches it: a run started with "-atf" and the
// framework module loaded with "-ld" has the vyatf_ LISP functions, which compare picture files,
// print argument errors verbatim and answer nil, report status to the framework's context and
// answer nil without a word while the context on top has no drawing. Without "-atf" there is no
// service and no function.
#include <QImage>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Fixture for runs of the program that call the vyatf_ functions from a script. SetUp leaves two
// pictures, a.png and b.png, with a known number of differing pixels; runScript starts the program
// on a script with the switches a test chooses, and said gives all its text for searching. The
// scripts name the pictures without a folder, so the tests rely on the program resolving such
// names against the test's folder.
class TestServiceRunTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    ProgramRunTest::SetUp();
    QImage a(20, 20, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the white must be set before the line is drawn.
    a.fill(qRgb(255, 255, 255));
    // x runs from 2 to 17, so the line is 16 black pixels long; the limits 16 and 17 in the
    // comparison test depend on this count.
    for (int x = 2; x < 18; ++x)
      a.setPixel(x, 10, qRgb(0, 0, 0));
    // A picture that can't be saved fails the setup, and the test body is then not run, so no test
    // compares files that don't exist.
    ASSERT_TRUE(a.save(file(QStringLiteral("a.png"))));
    // Drawing into b detaches it from a, so b.png has both lines and a.png only the one on row 10.
    QImage b = a;
    for (int x = 2; x < 18; ++x)
      b.setPixel(x, 11, qRgb(0, 0, 0));
    ASSERT_TRUE(b.save(file(QStringLiteral("b.png"))));
  }
  // Writes the script as run.scr, replacing the one from an earlier call in the same test, and
  // passes the switches ahead of "-b". Files written before the call are there for the script to
  // use.
  RunResult runScript(const QByteArray& script, const QStringList& switches)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run(QStringList{QStringLiteral("-nologo")} + switches + QStringList{QStringLiteral("-b"), QStringLiteral("run.scr")},
               options);
  }
  // The full set of switches for a run with the service. The test without the service passes the
  // same "-ld" pair but leaves out "-atf".
  static QStringList framework()
  {
    return {QStringLiteral("-atf"), QStringLiteral("-ld"), QStringLiteral("NoruTestFramework.tx")};
  }
  // Joins both streams so that a check needn't know which one a text went to. All of standard
  // output comes before standard error, so order between the streams is lost, and a message with
  // the answer after it matches only where the two are adjacent in the joined text.
  static QString said(const RunResult& result) { return result.out + result.err; }
};

TEST_F(TestServiceRunTest, AScriptComparesPicturesAndReportsToTheFramework)
{
  // Each label is printed before the function runs and the answer after it, so a message from the
  // function would fall between them. The closing (princ) keeps the value of the progn from being
  // echoed as a second answer. The last argument is an exclusive limit on differing pixels: 0 is
  // below 1 and 16 is below 17, but 16 is not below 16.
  const RunResult result = runScript("(progn (princ \"\\nSAME \") (princ (vyatf_comparepictures \"a.png\" \"a.png\" \"d.png\" 1)) (princ))\n"
                                     "(progn (princ \"\\nDIFF \") (princ (vyatf_comparepictures \"b.png\" \"a.png\" \"\" 16)) (princ))\n"
                                     "(progn (princ \"\\nNEAR \") (princ (vyatf_comparepictures \"b.png\" \"a.png\" \"\" 17)) (princ))\n"
                                     "(progn (princ \"\\nSRC \") (princ (vyatf_getsourcefolder)) (princ))\n"
                                     "(vyatf_reportteststatus \"report\" \"SUCCESS\" \"pictures compared\")\n"
                                     "_EXIT\n",
                                     framework());
  const QString out = said(result);
  EXPECT_EQ(result.exitCode, 0) << out.toStdString();
  EXPECT_FALSE(result.timedOut);
  EXPECT_FALSE(out.contains(QStringLiteral("FRAMEWORK no test service"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("SAME T"))) << out.toStdString();
  // The second line adds 16 pixels the reference does not have.
  EXPECT_TRUE(out.contains(QStringLiteral("DIFF nil"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("NEAR T"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("SRC ") + folder())) << out.toStdString();
  // The status is accepted in capitals here, while the command word is case-sensitive: the next
  // test has "Report" refused.
  EXPECT_TRUE(out.contains(QStringLiteral("FRAMEWORK passed [pictures compared] from ''"))) << out.toStdString();
  // The difference picture of identical pictures is all white.
  const QImage difference(file(QStringLiteral("d.png")));
  // A file that is absent or unreadable gives a null image, which has no pixels to look at, so the
  // test stops here.
  ASSERT_FALSE(difference.isNull());
  EXPECT_EQ(difference.size(), QSize(20, 20));
  // The point (5, 10) lies on the black line of the compared picture, so white here shows that the
  // file holds the differences and not a copy of the picture.
  EXPECT_EQ(difference.pixel(5, 10), 0xFFFFFFFFu);
}

TEST_F(TestServiceRunTest, WrongArgumentsPrintTheirTextVerbatimAndAnswerNil)
{
  // All ten wrong calls share one run, so each must leave the script able to go on to the next.
  // Case D passes a name with %s and %d in it, which must come out unchanged and not be taken as a
  // format.
  const RunResult result = runScript("(progn (princ \"\\nA \") (princ (vyatf_comparepictures \"a.png\" 5 \"\" 1)) (princ))\n"
                                     "(progn (princ \"\\nB \") (princ (vyatf_comparepictures \"a.png\" \"a.png\" \"\" \"x\")) (princ))\n"
                                     "(progn (princ \"\\nC \") (princ (vyatf_comparepictures \"none.png\" \"a.png\" \"\" 1)) (princ))\n"
                                     "(progn (princ \"\\nD \") (princ (vyatf_statistics \"COUNTERS\" \"getTimer\" \"no%s%d\")) (princ))\n"
                                     "(progn (princ \"\\nE \") (princ (vyatf_reportteststatus \"Report\" \"success\" \"x\")) (princ))\n"
                                     "(progn (princ \"\\nF \") (princ (vyatf_statistics \"gs\" \"zoom\")) (princ))\n"
                                     "(progn (princ \"\\nG \") (princ (vyatf_statistics)) (princ))\n"
                                     "(progn (princ \"\\nH \") (princ (vyatf_comparepictures \"a.png\" \"a.png\" \"no/d.png\" 1)) (princ))\n"
                                     "(progn (princ \"\\nI \") (princ (vyatf_statistics \"gs\" \"trackers\" \"0,0\" \"t.png\")) (princ))\n"
                                     "(progn (princ \"\\nJ \") (princ (vyatf_statistics \"gs\" \"capture\")) (princ))\n"
                                     "(princ \"\\nEND\")\n"
                                     "_EXIT\n",
                                     framework());
  const QString out = said(result);
  EXPECT_EQ(result.exitCode, 0) << out.toStdString();
  // Each answer follows its message, printed as it stands: nil.
  for (const char* expected :
       {"A *Error*: Second parameter should be string!\nnil", "B *Error*: Fourth parameter should be int!\nnil",
        "C *Error*: Can't read source image!\nnil", "\n*Error*: No such Timer: no%s%dnil",
        "E *Error*: No such type of command: Report\nnil", "F *Error*: unknown option: zoom\nnil",
        "G *Error*: No string parameter passed!\nnil", "H *Error*: Can't save image: no/d.png\nnil",
        "I *Error*: cursor point should be passed!\nnil", "J *Error*: filename string should be passed!\nnil", "END"})
    EXPECT_TRUE(out.contains(QString::fromLatin1(expected))) << expected << " in\n" << out.toStdString();
}

TEST_F(TestServiceRunTest, AContextWithoutADrawingMakesEveryFunctionAnswerNilSilently)
{
  // Q1 and Q3 repeat calls that print an error in the test above. Here they must print none, which
  // shows that the drawing is checked before the arguments. _NORUATFBACK has to come before Q5,
  // which expects a real answer again.
  const RunResult result = runScript("_NORUATFNODOC\n"
                                     "(progn (princ \"\\nQ1 \") (princ (vyatf_comparepictures \"a.png\" 5 \"\" 1)) (princ))\n"
                                     "(progn (princ \"\\nQ2 \") (princ (vyatf_getsourcefolder)) (princ))\n"
                                     "(progn (princ \"\\nQ3 \") (princ (vyatf_statistics)) (princ))\n"
                                     "(progn (princ \"\\nQ4 \") (princ (vyatf_reportteststatus \"report\" \"success\" \"x\")) (princ))\n"
                                     "_NORUATFBACK\n"
                                     "(progn (princ \"\\nQ5 \") (princ (vyatf_getdestinationfolder)) (princ))\n"
                                     "_EXIT\n",
                                     framework());
  const QString out = said(result);
  EXPECT_EQ(result.exitCode, 0) << out.toStdString();
  for (const char* answer : {"Q1 nil", "Q2 nil", "Q3 nil", "Q4 nil"})
    EXPECT_TRUE(out.contains(QString::fromLatin1(answer))) << answer << " in\n" << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("*Error*"))) << out.toStdString();
  // Q4 is the only report in this script, so a passed line could come only from a call that should
  // have been ignored.
  EXPECT_FALSE(out.contains(QStringLiteral("FRAMEWORK passed"))) << out.toStdString();
  // The framework's own context is on top again.
  EXPECT_TRUE(out.contains(QStringLiteral("Q5 ") + folder() + QStringLiteral("/out"))) << out.toStdString();
}

TEST_F(TestServiceRunTest, WithoutTheSwitchThereIsNoServiceAndNoFunction)
{
  const RunResult result = runScript("(progn (princ \"\\nSAME \") (princ (vyatf_comparepictures \"a.png\" \"a.png\" \"\" 1)) (princ))\n"
                                     "_EXIT\n",
                                     {QStringLiteral("-ld"), QStringLiteral("NoruTestFramework.tx")});
  const QString out = said(result);
  EXPECT_FALSE(result.timedOut);
  // The module still loads without "-atf" and says itself that it found no service, so this line
  // also proves that the load took place.
  EXPECT_TRUE(out.contains(QStringLiteral("FRAMEWORK no test service"))) << out.toStdString();
  // Comparing a.png with itself under the limit 1 answers T in the first test, so the missing T
  // comes from the missing switch.
  EXPECT_FALSE(out.contains(QStringLiteral("SAME T"))) << out.toStdString();
}
TEST_F(TestServiceRunTest, TheFrameworkComparesFilesAndPicturesThroughTheService)
{
  write(QStringLiteral("ref.xml"), "<plan>\n  <wall n=\"1\"/>\n</plan>\n");
  // Differs from ref.xml only in its line ends, its tab indent and its trailing blanks, none of
  // which may count as a difference.
  write(QStringLiteral("out.xml"), "<plan>\r\n\t<wall n=\"1\"/>   \r\n</plan>\r\n");
  RunResult result = runScript("_NORUATFXML\n_NORUATFLOOK\n_EXIT\n", framework());
  QString out = said(result);
  EXPECT_EQ(result.exitCode, 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("FRAMEWORK xml same"))) << out.toStdString();
  // Pictures of 20 pixels are too small for one step of the perceptual comparison: the run says so
  // (status 6) with neutral figures, instead of figures divided by zero.
  EXPECT_TRUE(out.contains(QStringLiteral("FRAMEWORK look ran status 6 similarity 1"))) << out.toStdString();

  // Now the layout equals that of ref.xml and only the value of n differs, 2 against 1, so the
  // changed result is due to content alone.
  write(QStringLiteral("out.xml"), "<plan>\n  <wall n=\"2\"/>\n</plan>\n");
  result = runScript("_NORUATFXML\n_EXIT\n", framework());
  out = said(result);
  // The comparison reports the failure to the framework itself, with its own name as the source,
  // besides the result that the command prints.
  EXPECT_TRUE(out.contains(QStringLiteral("FRAMEWORK failed [The files are different.] from 'CVyTestUtils::CompareXML'")))
    << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("FRAMEWORK xml different"))) << out.toStdString();
}
} // namespace
