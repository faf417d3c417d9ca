// The command history of a batch run: every command the script typed is in the session's
// history.txt once the run has ended, however many there were.
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class HistoryFileTest : public ProgramRunTest
{};

TEST_F(HistoryFileTest, EveryCommandOfALongScriptIsInTheHistoryAtTheEnd)
{
  // Enough records to fill the history's buffer more than once.
  constexpr int kCommands = 3000;
  QByteArray script;
  for (int i = 0; i < kCommands; ++i)
    script += QStringLiteral("LINE\n%1,0\n%1,10\n\n").arg(i).toLatin1();
  script += "LINE\n-7,-7\n-8,-8\n\n";
  write(QStringLiteral("lines.scr"), script);
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("lines.scr")},
                               RunOptions{QString(), false, 60000});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

  const QStringList history = read(goodSession() + QStringLiteral("/history.txt")).split(QLatin1Char('\n'));
  EXPECT_EQ(history.filter(QRegularExpression(QStringLiteral("^LINE$"))).size(), kCommands + 1);
  // The script's own start comes first, and nothing but its commands follows.
  const int start = history.indexOf(QStringLiteral("LOADSCRIPT"));
  ASSERT_GE(start, 0) << history.mid(0, 5).join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(history.size() - start - 1, kCommands + 2) << "every LINE, then the empty end";
  EXPECT_EQ(history.last(), QString());
}
} // namespace
