// The preview a save makes costs what its pixels cost: a drawing whose one TEXT holds 50 MB saves
// with its preview within the run's bound and a few hundred MB (the peak GNU time measures).
#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class BoundedPreviewTest : public ProgramRunTest
{
};

TEST_F(BoundedPreviewTest, AHugeTextSavesWithItsPreviewInBoundedMemory)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  if (!QFileInfo(QStringLiteral("/usr/bin/time")).isExecutable())
    GTEST_SKIP() << "GNU time is not installed";
  const QString drawing = file(QStringLiteral("bigtext.dxf"));
  constexpr int kCharacters = 50 * 1024 * 1024;
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "d.modelspace().add_text('QQBIGQQ', dxfattribs={'height': 2.5})\n"
                                    "d.modelspace().add_line((0, 0), (10, 10))\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "t = open(sys.argv[1]).read().replace('QQBIGQQ', 'A' * int(sys.argv[2]))\n"
                                    "open(sys.argv[1], 'w').write(t)\n"
                                    "print('ok')\n",
                                    {drawing, QString::number(kCharacters)});
  ASSERT_EQ(made, QStringList{QStringLiteral("ok")});
  write(QStringLiteral("run.scr"), "LINE\n1,1\n2,2\n\n_QSAVE\n_EXIT\n");
  const QString measured = file(QStringLiteral("peak.txt"));
  RunOptions options;
  options.program = QStringLiteral("/usr/bin/time");
  options.timeoutMs = 60000;
  const RunResult result = run({QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), measured,
                                noru::test::binDir() + QStringLiteral("/noru"), QStringLiteral("-nologo"), QStringLiteral("-b"),
                                QStringLiteral("run.scr"), drawing},
                               options);
  ASSERT_FALSE(result.timedOut) << "the save took longer than the run's bound";
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  QFile peak(measured);
  ASSERT_TRUE(peak.open(QIODevice::ReadOnly));
  const qint64 kilobytes = peak.readAll().trimmed().split('\n').last().toLongLong();
  // The text itself takes about 300 MB in the program (its file text and its characters).
  EXPECT_GT(kilobytes, 0);
  EXPECT_LT(kilobytes, 1024 * 1024) << "peak of " << kilobytes / 1024 << " MB";
  // The save holds the text and a preview.
  QFile saved(drawing);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_GT(saved.size(), kCharacters);
  const QByteArray text = saved.readAll();
  EXPECT_TRUE(text.contains("\nTHUMBNAILIMAGE\n")) << "no preview";
  // The text whole: its value is the run of characters, up to its line's end.
  const int at = text.indexOf("\n  1\nAAAA");
  ASSERT_GE(at, 0) << "the TEXT's value is gone";
  const char* value = text.constData() + at + 5;
  EXPECT_EQ(text.size() - (at + 5) > kCharacters ? value[kCharacters] : 0, '\n');
  EXPECT_TRUE(std::all_of(value, value + std::min<qint64>(kCharacters, text.size() - (at + 5)),
                          [](char c) { return c == 'A'; }));
}
} // namespace
