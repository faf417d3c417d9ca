// A drawing saved from its window keeps the view the window shows: opened in a view 1000 high,
// the window shows all of it, and that is what the save writes into the *Active viewport, in
// the window's shape. Runs on an X server (xvfb-run, label gl); read back with ezdxf.
#include <gtest/gtest.h>

#include "storedviewdrawing.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class StoredViewScreenTest : public ProgramRunTest
{
};

TEST_F(StoredViewScreenTest, ASaveFromTheWindowKeepsTheViewItShows)
{
  if (qEnvironmentVariableIsEmpty("DISPLAY"))
    GTEST_SKIP() << "no display: run under xvfb-run";
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString drawing = file(QStringLiteral("square.dxf"));
  ASSERT_TRUE(makeStoredViewDrawing(drawing));
  // No zoom: what is saved is what the window shows.
  write(QStringLiteral("run.scr"), "_QSAVE\n_EXIT\n");
  RunOptions options;
  options.keepDisplay = true;
  options.platform = QStringLiteral("xcb");
  options.timeoutMs = 60000;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), drawing},
                               options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << (result.out + result.err).toStdString();

  const Kept k = readKeptView(drawing);
  // All of the drawing in sight, with the window's margin, centred...
  expectKeptViewShows(k, 10.0, 10.0, 22.0, 22.0);
  // ... in the window's shape, which the preview (the window's picture, scaled to 256 wide)
  // keeps too.
  ASSERT_GT(k.bitmapHeight, 0.0) << k.all.toStdString();
  EXPECT_NEAR(k.width / k.height, k.bitmapWidth / k.bitmapHeight, 0.01) << k.all.toStdString();
}
} // namespace
