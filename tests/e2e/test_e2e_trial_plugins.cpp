// The plug-in modules' typed commands in batch runs, as a user meets them: each case a script
// run, its exit status and the lines the user must be shown. A sheet set file that is not there
// or holds no sheet set opens nothing and says which file, and the script goes on; the settings
// file question of -EXTRACTDATA is shown before each answer.
#include <ostream>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

struct Case
{
  const char* name;
  QByteArray script; // "%1" stands for the test's folder
  int exitCode;
  QStringList said; // on standard output or standard error, "%1" the folder
  QStringList notSaid = {};
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TrialPluginsRun : public ProgramRunTest, public ::testing::WithParamInterface<Case>
{};

TEST_P(TrialPluginsRun, SaysWhatHappened)
{
  const Case& c = GetParam();
  // A file with no sheet set in it, and an empty one.
  write(QStringLiteral("noise.dst"), QByteArray("not a sheet set\n\x01\x02\x03", 20));
  write(QStringLiteral("empty.dst"), QByteArray());
  write(QStringLiteral("run.scr"), QString::fromUtf8(c.script).arg(folder()).toUtf8() + "_LINE\n0,0\n1,1\n\n");
  RunOptions options;
  options.timeoutMs = 40000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSheetSet.tx"),
         QStringLiteral("-b"), QStringLiteral("run.scr")},
        options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
  EXPECT_EQ(result.exitCode, c.exitCode) << result.out.toStdString() << result.err.toStdString();
  for (const QString& line : c.said)
    EXPECT_TRUE((result.out + result.err).contains(line.arg(folder())))
      << line.arg(folder()).toStdString() << "\n--\n"
      << result.out.toStdString() << result.err.toStdString();
  for (const QString& line : c.notSaid)
    EXPECT_FALSE((result.out + result.err).contains(line)) << line.toStdString() << "\n--\n"
                                                           << result.out.toStdString();
  // A run that ends well went on to the line after the case's commands.
  if (c.exitCode == 0)
    EXPECT_TRUE(result.out.contains(QStringLiteral("Specify first point"))) << result.out.toStdString();
}

const Case kCases[] = {
  {"OpenSheetSetMissingFile",
   "OPENSHEETSET\n%1/nothere.dst\n",
   0,
   {QStringLiteral("Cannot find the sheet set file \"%1/nothere.dst\".")}},
  {"OpenSheetSetOfAGoodFile",
   "NORUTESTSHEETSETMAKE\n%1/Tower.dst\nOPENSHEETSET\n%1/Tower.dst\n",
   0,
   {QStringLiteral("sheet set saved: %1/Tower.dst")},
   {QStringLiteral("Cannot find the sheet set file"), QStringLiteral("could not be opened")}},
  {"OpenSheetSetNoSheetSetInside",
   "OPENSHEETSET\n%1/noise.dst\n",
   0,
   {QStringLiteral("The sheet set file \"%1/noise.dst\" could not be opened.")}},
  {"OpenSheetSetEmptyFile",
   "OPENSHEETSET\n%1/empty.dst\n",
   0,
   {QStringLiteral("The sheet set file \"%1/empty.dst\" could not be opened.")}},
  {"ExtractDataAsksForTheSettingsFileAgain",
   "-EXTRACTDATA\n%1/nothere.dxe\n",
   1,
   {QStringLiteral("-EXTRACTDATA\nEnter the template file path for the extraction: %1/nothere.dxe\n"
                   "Invalid template path.\nEnter the template file path for the extraction:")}},
};

INSTANTIATE_TEST_SUITE_P(Commands, TrialPluginsRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
} // namespace
