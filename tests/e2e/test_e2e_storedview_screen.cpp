// A drawing saved from its window keeps the view the window shows: opened in a view 1000 high,
// the window shows all of it, and that is what the save writes into the *Active viewport, in
// the window's shape. Runs on an X server (xvfb-run, label gl); read back with ezdxf.
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "m = d.modelspace()\n"
                     "m.add_line((0, 0), (20, 0))\n"
                     "m.add_line((20, 0), (20, 20))\n"
                     "m.add_circle((10, 10), 5)\n"
                     "v = d.viewports.get('*Active')[0]\n"
                     "v.dxf.center = (500, 500)\n"
                     "v.dxf.height = 1000\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {drawing}),
            QStringList{QStringLiteral("made")});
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

  QFile checker(QStringLiteral(NORU_EXACTEXTENTS_CHECKER));
  ASSERT_TRUE(checker.open(QIODevice::ReadOnly));
  const QStringList facts = runEzdxf(checker.readAll().constData(), {drawing, QStringLiteral("view")});
  const QString active = facts.filter(QRegularExpression(QStringLiteral("^active "))).value(0);
  const QStringList parts = active.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts);
  ASSERT_EQ(parts.size(), 5) << facts.join('\n').toStdString();
  const double cx = parts[1].toDouble(), cy = parts[2].toDouble();
  const double height = parts[3].toDouble(), width = parts[4].toDouble();
  // All of the drawing in sight, with the window's margin, centred...
  EXPECT_NEAR(cx, 10.0, 1e-6) << facts.join('\n').toStdString();
  EXPECT_NEAR(cy, 10.0, 1e-6);
  EXPECT_GE(std::min(width, height), 22.0 - 1e-6);
  EXPECT_LT(std::min(std::fabs(width - 22.0), std::fabs(height - 22.0)), 1e-6);
  // ... in the window's shape, which the preview (the window's picture, scaled to 256 wide)
  // keeps too.
  const QStringList bitmap = facts.filter(QRegularExpression(QStringLiteral("^bmp "))).value(0).split(' ');
  ASSERT_EQ(bitmap.size(), 4) << facts.join('\n').toStdString();
  const double pictureW = bitmap[1].toDouble(), pictureH = bitmap[2].toDouble();
  ASSERT_GT(pictureH, 0.0);
  EXPECT_NEAR(width / height, pictureW / pictureH, 0.01) << facts.join('\n').toStdString();
}
} // namespace
