// HELP in a batch run: a script never waits on a window, so the commands loaded now go to the
// command line by group, each with the help text the shipped menus give it.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class HelpListTest : public ProgramRunTest
{};

TEST_F(HelpListTest, HelpListsTheLoadedCommandsWithTheMenusHelpTexts)
{
  write(QStringLiteral("run.scr"), "HELP\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 30000;
  const RunResult r = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList out = lines(r.out);
  for (const char* line : {"  LINE - Creates straight line segments", "  HATCH - Fills an enclosed area with a hatch pattern",
                           "  MASSPROP - Lists the mass properties of solids and regions", "  SETVAR"})
    EXPECT_TRUE(out.contains(QString::fromLatin1(line))) << line << "\n" << r.out.toStdString();
  // Each command under its group's line.
  EXPECT_TRUE(inOrder(out, {QStringLiteral("VYCOMMANDS:"), QStringLiteral("  LINE - Creates straight line segments")}))
    << r.out.toStdString();
}
} // namespace
