// LISP in a batch run, as a script gives it: what princ piles up on one echo line has a bound,
// and going past it fails the run with a message instead of growing the process without end;
// (menucmd "M=...") answers the text of its DIESEL expression.
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class LispBoundsTest : public ProgramRunTest
{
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
