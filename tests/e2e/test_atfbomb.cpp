// The automated-test watchdog of an "-atfbomb" run: a run whose test support disarms it through
// the hub lives on past its 60 seconds, one that never does is aborted. Both runs go side by
// side, so the pair takes about a minute. Runs of the test framework show their window: they run
// on the test's X server (xvfb-run).
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

TEST_F(ProgramRunTest, TheWatchdogSparesARunThatStopsItAndAbortsOneThatNever)
{
  if (qEnvironmentVariableIsEmpty("DISPLAY"))
    GTEST_SKIP() << "needs an X server (xvfb-run)";
  RunOptions onScreen;
  onScreen.platform = QStringLiteral("xcb");
  onScreen.keepDisplay = true;
  QElapsedTimer clock;
  clock.start();
  QProcess stopped;
  QProcess forgotten;
  // The test support is an SDK extension module named on the command line.
  start(stopped, {QStringLiteral("-nologo"), QStringLiteral("-atfbomb"), QStringLiteral("-ld"),
                  QStringLiteral("NoruTestAtfStop.tx")},
        onScreen);
  start(forgotten, {QStringLiteral("-nologo"), QStringLiteral("-atfbomb")}, onScreen);
  ASSERT_EQ(stopped.state(), QProcess::Running);
  ASSERT_EQ(forgotten.state(), QProcess::Running);

  // The watchdog's time is 60 s from the SDK start.
  const bool ended = forgotten.waitForFinished(90000);
  const qint64 endedAfter = clock.elapsed();
  if (!ended)
    forgotten.kill();
  EXPECT_TRUE(ended);
  EXPECT_EQ(forgotten.exitStatus(), QProcess::CrashExit);
  EXPECT_GE(endedAfter, 59000);

  if (clock.elapsed() < 61000)
    QThread::msleep(static_cast<unsigned long>(61000 - clock.elapsed()));
  EXPECT_EQ(stopped.state(), QProcess::Running) << stopped.readAllStandardError().toStdString();
  stopped.terminate();
  if (!stopped.waitForFinished(10000)) {
    stopped.kill();
    stopped.waitForFinished(5000);
  }
}
} // namespace
