// The sheet group module in the running program: loaded from the start table in a batch run, its
// commands answer when typed; a sheet set path that does not exist changes nothing and the run
// goes on to the end.
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class SheetgroupsRun : public ProgramRunTest
{};

TEST_F(SheetgroupsRun, TypedCommandsAnswerAndTheRunGoesOn)
{
  // An unknown command would end the script before the line and the save.
  write(QStringLiteral("run.scr"), "HIDESHEETSET\n"
                                   "SHEETSET\n"
                                   "_SSMATTACHDST\n/no/such/folder/Project.dst\n"
                                   "SSMPLACEONSHEET\n"
                                   "SSMCALLOUT\n"
                                   "LINE\n0,0\n4,3\n\n"
                                   "_SAVEAS\nDXF\n2018\nout.dxf\n");
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command"))) << result.out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("Unrecognized command"))) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Command: HIDESHEETSET"))) << result.out.toStdString();
  // Nothing was made beside the missing sheet set.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/no/such/folder")));
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  if (!haveEzdxf())
    return;
  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  EXPECT_EQ(facts.filter(QStringLiteral("LINE ")), QStringList{QStringLiteral("LINE 0,0 4,3")})
    << facts.join(QLatin1Char('\n')).toStdString();
}
} // namespace
