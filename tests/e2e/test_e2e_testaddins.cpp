// The program's module folder holds what ships; the add-ins built for the tests lie apart and are
// found only by a run told where they are.
#include <gtest/gtest.h>

#include <QDir>

#include "program/programrun.h"
#include "support/paths.h"

using namespace noru::test;

namespace
{
class TestAddInsTest : public ProgramRunTest
{
protected:
  RunResult runWithAddIn(const RunOptions& options)
  {
    write(QStringLiteral("s.scr"), "NORUTESTCOMMANDS\n_QUIT\n");
    return run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCommandList.tx"),
                QStringLiteral("-b"), file(QStringLiteral("s.scr"))},
               options);
  }
};
} // namespace

TEST_F(TestAddInsTest, TheModuleFolderListsNoTestAddIn)
{
  const QStringList shipped = QDir(moduleDir()).entryList({QStringLiteral("*.so")}, QDir::Files);
  ASSERT_FALSE(shipped.isEmpty());
  for (const QString& module : shipped)
    EXPECT_FALSE(module.startsWith(QLatin1String("NoruTest"))) << module.toStdString();
  EXPECT_TRUE(QDir(testAddInDir()).exists(QStringLiteral("NoruTestCommandList.so")));
}

TEST_F(TestAddInsTest, ATestAddInLoadsOnlyWhereTheRunIsToldToLook)
{
  const RunResult told = runWithAddIn({});
  EXPECT_EQ(told.exitStatus, QProcess::NormalExit);
  EXPECT_FALSE(told.out.contains(QLatin1String("could not be loaded"))) << told.out.toStdString();
  EXPECT_FALSE(told.out.contains(QLatin1String("Unrecognized command NORUTESTCOMMANDS")));

  RunOptions plain;
  plain.extra.insert(QStringLiteral("NORU_MODULE_PATH"), QString());
  const RunResult untold = runWithAddIn(plain);
  EXPECT_TRUE(untold.out.contains(QLatin1String("The application NoruTestCommandList.tx could not be loaded.")))
    << untold.out.toStdString();
  // A batch run whose start-up load failed ends there, with a failure.
  EXPECT_NE(untold.exitCode, 0);
}
