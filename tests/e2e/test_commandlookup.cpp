// Commands found by name in a running batch: a command defined again between two lines runs as it
// is now, and a name typed in another case or with its prefixes reaches the same command each
// time, however often the same name came before.
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class CommandLookupRun : public ProgramRunTest
{};

TEST_F(CommandLookupRun, RedefinedAndRepeatedNamesReachTheCommandAsItIsNow)
{
  QByteArray script = "(defun c:box () (command \"LINE\" \"0,0\" \"5,0\" \"\") (princ))\n"
                      "BOX\n"
                      "(defun c:box () (command \"LINE\" \"0,0\" \"0,7\" \"\") (princ))\n"
                      "BOX\n";
  // The same command under each of its spellings, twice over.
  const char* spellings[] = {"LINE", "line", "_LINE", "_.line", "LINE", "_line"};
  int y = 10;
  for (const char* name : spellings) {
    script += QByteArray(name) + "\n0," + QByteArray::number(y) + "\n1," + QByteArray::number(y) + "\n\n";
    ++y;
  }
  script += "_SAVEAS\nDXF\n2018\nout.dxf\n";
  write(QStringLiteral("run.scr"), script);
  for (const char* platform : {"", "offscreen"}) {
    SCOPED_TRACE(platform);
    QFile::remove(file(QStringLiteral("out.dxf")));
    RunOptions options;
    options.platform = QString::fromLatin1(platform);
    options.timeoutMs = 20000;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
    ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    // Only a run without a display echoes the command line.
    if (options.platform.isEmpty())
      EXPECT_EQ(result.out.count(QStringLiteral("Specify first point:")), 8) << result.out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
    if (!haveEzdxf())
      continue;
    const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
    const std::string all = facts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,0 5,0"))) << all;
    EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,0 0,7"))) << all;
    for (int i = 10; i < y; ++i)
      EXPECT_TRUE(facts.contains(QStringLiteral("LINE 0,%1 1,%1").arg(i))) << all;
    EXPECT_EQ(facts.filter(QStringLiteral("LINE ")).size(), 8) << all;
  }
}

// The global form every script writes reaches the erase command, whose own global name is
// another word: _ERASE and _.ERASE erase the last entity as _DELETE does.
TEST_F(CommandLookupRun, TheScriptsGlobalEraseReachesTheEraseCommand)
{
  QByteArray script;
  for (int y = 0; y < 4; ++y)
    script += "_LINE\n0," + QByteArray::number(y) + "\n1," + QByteArray::number(y) + "\n\n";
  script += "_ERASE\nL\n\n_.ERASE\nL\n\n_DELETE\nL\n\n_SAVEAS\nDXF\n2018\nout.dxf\n";
  write(QStringLiteral("erase.scr"), script);
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("erase.scr")}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command"))) << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  if (!haveEzdxf())
    return;
  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  EXPECT_EQ(facts.filter(QStringLiteral("LINE ")), QStringList{QStringLiteral("LINE 0,0 1,0")})
    << facts.join(QLatin1Char('\n')).toStdString();
}
} // namespace
