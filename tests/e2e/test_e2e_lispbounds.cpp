// LISP in a batch run, as a script gives it: what princ piles up on one echo line has a bound,
// and going past it fails the run with a message instead of growing the process without end;
// (menucmd "M=...") answers the text of its DIESEL expression.
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class LispBoundsTest : public ProgramRunTest
{
public:
  QString here() const { return folder(); }
  using ProgramRunTest::environment;

protected:
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 60000;
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  }
};

TEST_F(LispBoundsTest, AnEchoLinePastTheCapFailsTheRun)
{
  // A string of 32 M characters printed again and again without a line feed.
  const RunResult result = runScript("_LINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\nbefore.dxf\n"
                                     "(setq s \"abcdefgh\")\n"
                                     "(repeat 22 (setq s (strcat s s)))\n"
                                     "(repeat 100 (princ s))\n"
                                     "_SAVEAS\nDXF\n2018\nafter.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << "the run did not end";
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("LISP memory cap reached: the echo line would hold more than 256 MB")))
    << result.err.toStdString();
  // What the run did before is kept; the script stopped at the failure.
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("before.dxf"))));
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("after.dxf"))));
}

// A run's peak memory in kilobytes as GNU time measures it; 0 where it cannot.
int peakOf(LispBoundsTest& test, const QString& script, const QProcessEnvironment& environment)
{
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(test.here());
  process.start(QStringLiteral("/usr/bin/time"),
                {QStringLiteral("-v"), binDir() + QStringLiteral("/noru"), QStringLiteral("-nologo"), QStringLiteral("-b"), script});
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished(5000);
    return 0;
  }
  const QString err = QString::fromLocal8Bit(process.readAllStandardError());
  return QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)")).match(err).captured(1).toInt();
}

// 64 M characters princ'd on one line, up to the echo's cap, take the process little past the
// same run that prints only the length: the command line gets the start of the line only.
TEST_F(LispBoundsTest, AnEchoLineUpToTheCapKeepsTheProcessNearIt)
{
  if (!QFileInfo::exists(QStringLiteral("/usr/bin/time")))
    GTEST_SKIP() << "needs GNU time (package time)";
  const QByteArray make = "(setq s \"abcdefgh\")\n(repeat 21 (setq s (strcat s s)))\n";
  write(QStringLiteral("echo.scr"), make + "(repeat 4 (princ s))\n(terpri)\n_EXIT\n");
  write(QStringLiteral("length.scr"), make + "(repeat 4 (princ (strlen s)))\n(terpri)\n_EXIT\n");
  const QProcessEnvironment environment = this->environment();
  const int echoed = peakOf(*this, file(QStringLiteral("echo.scr")), environment);
  const int counted = peakOf(*this, file(QStringLiteral("length.scr")), environment);
  ASSERT_GT(echoed, 0);
  ASSERT_GT(counted, 0);
  // 64 M characters are 256 MB as the values hold them; the echo adds far less than that.
  EXPECT_LT(echoed - counted, 128 * 1024) << "echo " << echoed << " kB, length only " << counted << " kB";
}

// The bound is of one line: the same text ended by a line feed each time prints on.
TEST_F(LispBoundsTest, LinesEndedByTerpriStayWithinTheBound)
{
  const RunResult result = runScript("(setq s \"abcdefgh\")\n"
                                     "(repeat 22 (setq s (strcat s s)))\n"
                                     "(repeat 4 (princ s) (terpri))\n"
                                     "_LINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\nafter.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << "the run did not end";
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("after.dxf"))));
}

TEST_F(LispBoundsTest, MenucmdAnswersItsDieselText)
{
  struct Case
  {
    const char* expression;
    const char* answer;
  };
  const Case cases[] = {
    {"M=$(getvar,clayer)", "\"0\""},
    {"M=$(+,1,2)", "\"3\""},
    {"M=$(upper,$(getvar,clayer)x)", "\"0X\""},
    // No expression: nothing to answer.
    {"M=", "nil"},
  };
  QByteArray script;
  for (const Case& c : cases)
    script += QByteArray("(list \"case\" (menucmd \"") + c.expression + "\"))\n";
  script += "_EXIT\n";
  const RunResult result = runScript(script);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  for (const Case& c : cases)
    EXPECT_TRUE(result.out.contains(QStringLiteral("(\"case\" %1)").arg(QString::fromLatin1(c.answer))))
      << c.expression << "\n" << result.out.toStdString();
}
} // namespace
