// The program's drawing window on an X server paints every update as a pass of the render
// framework's renderer: with the diagnostic switch NORU_RENDER_TRACE each pass is written to
// standard error, with the entities it drew and the device hooks that ended it. Runs under
// xvfb-run (label gl).
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// One trace line in numbers. passesIn fills it by position, so the fields must stay in the order
// of the pattern's captures.
struct Pass
{
  int number;
  int width;
  int height;
  int entities;
  // A running total rather than a count for this pass: the test expects pass 3 to report 3.
  int hooks;
};

// Scans the whole text anew at each call and keeps no state. A line still cut off before "draw
// hooks" does not match yet and is found once the rest has been appended.
std::vector<Pass> passesIn(const QString& err)
{
  static const QRegularExpression line(
    QStringLiteral("noru: render pass (\\d+): (\\d+)x(\\d+), (\\d+) entities, (\\d+) draw hooks"));
  std::vector<Pass> passes;
  for (auto it = line.globalMatch(err); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    passes.push_back(Pass{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                          m.captured(4).toInt(), m.captured(5).toInt()});
  }
  return passes;
}

class RenderFrameTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
      GTEST_SKIP() << "no display: run under xvfb-run";
  }
  // With trace false the switch is left out of the extra variables altogether, not set to 0.
  RunOptions onScreen(bool trace) const
  {
    RunOptions options;
    options.keepDisplay = true;
    options.platform = QStringLiteral("xcb");
    if (trace)
      options.extra.insert(QStringLiteral("NORU_RENDER_TRACE"), QStringLiteral("1"));
    return options;
  }
};

TEST_F(RenderFrameTest, TheDrawingWindowUpdatesThroughPassesOfTheRenderer)
{
  // No _EXIT at the end, so the program is expected to stay open; the empty line after each end
  // point finishes that LINE.
  write(QStringLiteral("run.scr"), "LINE\n0,0\n10,0\n\nLINE\n0,5\n10,5\n\n_SAVEAS\nDXF\n2018\nout.dxf\n");
  QProcess process;
  start(process, {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")},
        onScreen(true));
  QString err;
  QElapsedTimer clock;
  clock.start();
  // The window stays after the script; it shows both lines once a pass has drawn two entities.
  bool saved = false;
  bool both = false;
  // Ends at the first of three: both lines drawn, the program gone, or 30 seconds passed.
  while (clock.elapsed() < 30000 && process.state() != QProcess::NotRunning && !both) {
    // The short wait lets the loop look at the file and the clock even when no output comes.
    process.waitForReadyRead(100);
    err += QString::fromLocal8Bit(process.readAllStandardError());
    saved = saved || QFileInfo::exists(file(QStringLiteral("out.dxf")));
    // Passes count only once the file exists, but err holds everything since the start, so a
    // two-entity pass traced before the save is still found.
    if (saved)
      for (const Pass& p : passesIn(err))
        both = both || p.entities == 2;
  }
  // Must be read before kill(), which ends the process in any case.
  const bool running = process.state() == QProcess::Running;
  process.kill();
  process.waitForFinished(5000);
  err += QString::fromLocal8Bit(process.readAllStandardError());

  EXPECT_TRUE(running) << "the window stays after the script:\n" << err.toStdString();
  ASSERT_TRUE(saved) << err.toStdString();
  EXPECT_TRUE(both) << "no pass drew the two lines:\n" << err.toStdString();
  const std::vector<Pass> passes = passesIn(err);
  // Without this the loop below would check nothing and still succeed.
  ASSERT_FALSE(passes.empty());
  for (size_t i = 0; i < passes.size(); ++i) {
    EXPECT_EQ(passes[i].number, static_cast<int>(i) + 1) << "passes count up one by one";
    EXPECT_EQ(passes[i].hooks, passes[i].number) << "every pass ends in the device's hook";
    EXPECT_GT(passes[i].width, 0);
    EXPECT_GT(passes[i].height, 0);
    // The script draws just two lines; earlier passes may show fewer.
    EXPECT_LE(passes[i].entities, 2);
  }
  if (haveEzdxf()) {
    const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
    EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,0 10,0"))) << facts.join('\n').toStdString();
    EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,5 10,5"))) << facts.join('\n').toStdString();
  }
}

TEST_F(RenderFrameTest, WithoutTheSwitchNoPassIsWritten)
{
  // Here _EXIT ends the program, so run() can return an exit code and the complete standard error.
  write(QStringLiteral("run.scr"), "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  RunOptions options = onScreen(false);
  options.timeoutMs = 30000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
  EXPECT_FALSE(result.err.contains(QStringLiteral("render pass"))) << result.err.toStdString();
}
} // namespace
