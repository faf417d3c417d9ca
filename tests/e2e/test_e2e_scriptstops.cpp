// Batch runs that must stop: a signal ends a long script at once, before its save, also one that
// loads itself again and again; a script line with no drawing to run in is a failure, not a line
// dropped without a word.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace noru::test
{
namespace
{
class ScriptStopsTest : public ProgramRunTest
{
protected:
  // Starts the script, signals the run half a second after its echo starts to flow, and gives what
  // came of it; stopMs is how long the run took to end after the signal. Early, so that a fast
  // machine is still drawing when the signal comes, not already saving.
  RunResult signalled(const QString& script, int signal, qint64& stopMs)
  {
    RunOptions options;
    options.workingDirectory = folder();
    options.platform = QStringLiteral("offscreen");
    QProcess process;
    start(process, {QStringLiteral("-nologo"), QStringLiteral("-b"), script}, options);
    EXPECT_TRUE(process.waitForStarted(10000));
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer flowing;
    while (clock.elapsed() < 20000 && process.state() != QProcess::NotRunning &&
           !(flowing.isValid() && flowing.elapsed() >= 500)) {
      process.waitForReadyRead(50);
      seen += process.readAllStandardOutput().right(4096);
      if (!flowing.isValid() && seen.contains("Command: "))
        flowing.start();
    }
    EXPECT_NE(process.state(), QProcess::NotRunning) << "the script ended before the signal";
    EXPECT_TRUE(seen.contains("Command: ")) << seen.left(2000).constData();
    QElapsedTimer stop;
    stop.start();
    ::kill(static_cast<pid_t>(process.processId()), signal);
    RunResult result = finish(process, 20000);
    stopMs = stop.elapsed();
    return result;
  }
};

TEST_F(ScriptStopsTest, ASignalEndsALongScriptAtOnceBeforeItsSave)
{
  // A million lines drawn, then a save: many seconds of work.
  QByteArray script;
  script.reserve(16 << 20);
  for (int i = 0; i < 1000000; ++i)
    script += "LINE\n0,0\n1,1\n\n";
  script += "_SAVEAS\nDXF\n2018\nout.dxf\n";
  write(QStringLiteral("long.scr"), script);
  for (const auto& [signal, name] :
       {std::pair<int, const char*>{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}}) {
    SCOPED_TRACE(name);
    QFile::remove(file(QStringLiteral("out.dxf")));
    qint64 stopMs = 0;
    const RunResult result = signalled(file(QStringLiteral("long.scr")), signal, stopMs);
    EXPECT_FALSE(result.timedOut);
    EXPECT_LT(stopMs, 1000) << "the run went on after the signal";
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(
      result.err.contains(QStringLiteral("noru: The run was ended by %1.").arg(QLatin1String(name))))
      << result.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << "the save after the signal ran";
  }
}

TEST_F(ScriptStopsTest, AScriptThatLoadsItselfEndsOnOneSignal)
{
  // In the user's own data folder, which is trusted: the script loads itself for ever.
  const QString self = file(QStringLiteral("appdata/self.scr"));
  write(QStringLiteral("appdata/self.scr"), "LINE\n0,0\n1,1\n\n_LOADSCRIPT\n" + self.toUtf8() + "\n");
  qint64 stopMs = 0;
  const RunResult result = signalled(self, SIGINT, stopMs);
  EXPECT_FALSE(result.timedOut) << "one signal did not end the run";
  EXPECT_LT(stopMs, 1000);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.err.contains(QStringLiteral("noru: The run was ended by SIGINT.")))
    << result.err.toStdString();
}

TEST_F(ScriptStopsTest, ALineWithNoDrawingToRunInFailsTheRun)
{
  struct Case
  {
    const char* what;
    QByteArray script;
    QString error;
  };
  const Case cases[] = {
    {"a command after the last drawing closed", "_CLOSE\n_LINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\nout.dxf\n",
     QStringLiteral("noru: No drawing is open.")},
    {"an unknown name after the last drawing closed",
     "_CLOSE\nNOSUCHCOMMAND\n_NEW\n\n_SAVEAS\nDXF\n2018\nout.dxf\n",
     QStringLiteral("noru: Unrecognized command NOSUCHCOMMAND. No drawing is open.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(QStringLiteral("nodrawing.scr"), c.script);
    RunOptions options;
    options.platform = QStringLiteral("offscreen");
    options.timeoutMs = 30000;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("nodrawing.scr"))}, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(lines(result.err).contains(c.error)) << result.err.toStdString();
    // The message has a line of its own in the echo, after the command it refuses.
    EXPECT_TRUE(inOrder(lines(result.out), {QStringLiteral("No drawing is open.")}) ||
                result.out.contains(QStringLiteral("\nUnrecognized command")))
      << result.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << "the script ran on";
  }
}
} // namespace
} // namespace noru::test
