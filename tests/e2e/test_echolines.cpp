// The echo of a batch run line by line: each command and each LISP expression the script types
// ends its line, so that what it prints or runs starts on the next one.
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class EchoLinesTest : public ProgramRunTest
{};

TEST_F(EchoLinesTest, EachTypedLineEndsBeforeWhatItRuns)
{
  struct Row
  {
    const char* name;
    const char* script;
    // Lines of standard output that must follow one another, in this order.
    QStringList lines;
    // The lines the script draws.
    int drawn;
  };
  const Row rows[] = {
    {"a command typed at the prompt keeps its prompts on their own lines",
     "LINE\n1,1\n2,2\n\n",
     {QStringLiteral("Command: LINE"), QStringLiteral("Specify first point: 1,1"),
      QStringLiteral("Specify next point or [Undo]: 2,2")},
     1},
    {"an expression's value follows its echo",
     "(setq a (+ 2 3))\n",
     {QStringLiteral("Command: (setq a (+ 2 3))"), QStringLiteral("5")},
     0},
    {"a defun shows the name it defined below the expression",
     "(defun c:box () (command \"LINE\" \"0,0\" \"5,0\" \"\") (princ))\nBOX\n",
     {QStringLiteral("Command: (defun c:box () (command \"LINE\" \"0,0\" \"5,0\" \"\") (princ))"),
      QStringLiteral("C:BOX"), QStringLiteral("Command: BOX"), QStringLiteral("LINE"),
      QStringLiteral("Specify first point: 0,0")},
     1},
    {"a command run by (command ...) starts a line of its own",
     "(command \"LINE\" \"0,0\" \"3,4\" \"\")\n",
     {QStringLiteral("Command: (command \"LINE\" \"0,0\" \"3,4\" \"\")"), QStringLiteral("LINE"),
      QStringLiteral("Specify first point: 0,0"), QStringLiteral("Specify next point or [Undo]: 3,4")},
     1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(file(QStringLiteral("out.dxf")));
    write(QStringLiteral("run.scr"), QByteArray(row.script) + "_SAVEAS\nDXF\n2018\nout.dxf\n");
    RunOptions options;
    options.timeoutMs = 20000;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
    ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList out = result.out.split(QLatin1Char('\n'));
    const int first = out.indexOf(row.lines.front());
    ASSERT_GE(first, 0) << result.out.toStdString();
    for (int i = 1; i < row.lines.size(); ++i)
      EXPECT_EQ(out.value(first + i).toStdString(), row.lines.at(i).toStdString())
        << result.out.toStdString();
    // The line a command runs from never carries the next output.
    EXPECT_FALSE(result.out.contains(QStringLiteral(")LINE")) ||
                 result.out.contains(QStringLiteral("BOXLINE")))
      << result.out.toStdString();
    // What the lines drew is in the saved drawing.
    if (haveEzdxf()) {
      const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
      EXPECT_EQ(facts.filter(QStringLiteral("LINE ")).size(), row.drawn)
        << facts.join(QLatin1Char('\n')).toStdString();
    }
  }
}
} // namespace

namespace
{
// LINE's keywords and its Enter, as a script types them: Close draws the closing segment, Undo
// takes back the last one, Enter ends the command.
TEST_F(EchoLinesTest, LineTakesItsKeywordsAndEndsOnEnter)
{
  QFile::remove(file(QStringLiteral("out.dxf")));
  write(QStringLiteral("run.scr"), "LINE\n0,0\n10,0\n10,10\nC\n"
                                   "LINE\n20,0\n23,0\nU\n24,0\n\n"
                                   "_SAVEAS\nDXF\n2018\nout.dxf\n");
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Specify next point or [Close/Undo]: Close\n")))
    << result.out.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  const QStringList lines = facts.filter(QStringLiteral("LINE "));
  EXPECT_EQ(lines.size(), 4) << facts.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(lines.filter(QStringLiteral("23,0")).size(), 0) << "the undone segment is gone";
  EXPECT_EQ(lines.filter(QStringLiteral("24,0")).size(), 1) << facts.join(QLatin1Char('\n')).toStdString();
}
} // namespace
