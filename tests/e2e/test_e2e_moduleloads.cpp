// Module loads say what failed, through the program as installed: an install copy without an
// essential module names it and the loader's reason on standard error and in the log, and ends
// the run; without DbConstraints, Assocpattern is refused by name with that dependency, once on
// the command line, and the run goes on.
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class ModuleLoadsTest : public ProgramRunTest
{
protected:
  RunResult batch(const QString& program, const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.program = program;
    options.timeoutMs = 60000;
    RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("run.scr"))}, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    return result;
  }
  // Every session log of the runs so far.
  QString logs()
  {
    QString all;
    QDirIterator it(folder(), {QStringLiteral("log.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      all += read(it.next());
    return all;
  }
};

TEST_F(ModuleLoadsTest, AMissingEssentialModuleIsNamedWithTheReasonAndEndsTheRun)
{
  struct Case
  {
    const char* module;
  };
  for (const Case& c : {Case{"VYCurves"}, Case{"VYDimCommands"}}) {
    SCOPED_TRACE(c.module);
    const QString name = QString::fromLatin1(c.module);
    const QString copy = installCopy(QStringLiteral("install-") + name, {name});
    const RunResult result = batch(copy, "_LINE\n0,0\n10,0\n\n_QUIT\nN\n");
    EXPECT_EQ(result.exitCode, 1);
    const QString said =
      QStringLiteral("noru: The essential module %1 could not be loaded: Module %1 not found").arg(name);
    EXPECT_TRUE(result.err.contains(said)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("The program's modules could not be loaded")))
      << result.err.toStdString();
    EXPECT_TRUE(logs().contains(QStringLiteral("The essential module %1 could not be loaded").arg(name)));
  }
}

TEST_F(ModuleLoadsTest, AModuleWhoseDependencyIsMissingIsRefusedByNameOnceAndTheRunGoesOn)
{
  const QString copy = installCopy(QStringLiteral("install"), {QStringLiteral("DbConstraints")});
  const RunResult result = batch(copy, "_LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nline.dxf\n_QUIT\n");
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QString refused = QStringLiteral(
    "The module Assocpattern could not be loaded: it needs DbConstraints, which is not loaded");
  EXPECT_TRUE(result.err.contains(QStringLiteral("noru: ") + refused)) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("The module DbConstraints could not be loaded: Module "
                                                 "DbConstraints not found")))
    << result.err.toStdString();
  // The command line (a batch run's echo) says it once.
  EXPECT_EQ(result.out.count(refused), 1) << result.out.toStdString();
  EXPECT_TRUE(logs().contains(refused));
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("line.dxf"))));
}

TEST_F(ModuleLoadsTest, AFullInstallSaysNothingOfModules)
{
  const RunResult result = batch(QString(), "_LINE\n0,0\n10,0\n\n_QUIT\nN\n");
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("could not be loaded"))) << result.err.toStdString();
}
} // namespace
