// With a display, -b names the start-up script: it runs in the window, which stays open unless
// the script ends with _EXIT; a failure stops the script and cancels the command, and the window
// stays for the user. Runs under xvfb-run (label gl).
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class DisplayRunTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      GTEST_SKIP() << "no display: run under xvfb-run";
  }
  // Starts the run on the display and waits until the file exists (or the bound passes).
  bool startAndWaitFor(QProcess& process, const QString& script, const QString& waitedFile,
                       int boundMs = 20000)
  {
    write(QStringLiteral("run.scr"), script.toUtf8());
    RunOptions options;
    options.keepDisplay = true;
    options.platform = QStringLiteral("xcb");
    start(process, {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < boundMs && process.state() != QProcess::NotRunning) {
      if (QFileInfo::exists(file(waitedFile)))
        return true;
      process.waitForFinished(100);
    }
    return QFileInfo::exists(file(waitedFile));
  }
};

TEST_F(DisplayRunTest, TheWindowStaysOpenAfterAScriptWithoutExit)
{
  QProcess process;
  ASSERT_TRUE(startAndWaitFor(process, QStringLiteral("LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nout.dxf\n"),
                              QStringLiteral("out.dxf")));
  // The script has ended; the window is still there for the user.
  EXPECT_FALSE(process.waitForFinished(2000));
  EXPECT_EQ(process.state(), QProcess::Running);
  if (haveEzdxf())
    EXPECT_TRUE(ezdxfFacts(file(QStringLiteral("out.dxf"))).contains(QStringLiteral("LINE 0,0 10,0")));
  process.kill();
  process.waitForFinished(5000);
}

TEST_F(DisplayRunTest, AScriptThatEndsWithExitClosesTheWindow)
{
  QProcess process;
  ASSERT_TRUE(startAndWaitFor(process,
                              QStringLiteral("LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n"),
                              QStringLiteral("out.dxf")));
  // It may have ended already while the saved drawing was awaited.
  EXPECT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(20000));
  const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
  EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
  // Start-up sets Qt's attributes while they still count: Qt says nothing of a late one.
  EXPECT_FALSE(errors.contains(QStringLiteral("must be set before QCoreApplication"))) << errors.toStdString();
}

// A refused answer stops the script: the lines after it do not run (nothing is saved), and the
// window stays open with the command cancelled.
TEST_F(DisplayRunTest, AFailureStopsTheScriptAndTheWindowStays)
{
  QProcess process;
  EXPECT_FALSE(startAndWaitFor(process,
                               QStringLiteral("LINE\nabc\n1,1\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n"),
                               QStringLiteral("out.dxf"), 6000));
  EXPECT_EQ(process.state(), QProcess::Running);
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
  process.kill();
  process.waitForFinished(5000);
}
} // namespace
