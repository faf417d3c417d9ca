// A second start hands a relative drawing name to the running instance of the same user, which
// opens the file of the second start's folder, never one of its own folder. The running instance
// listens only where it can show its window: it runs on the test's X server (xvfb-run), the
// second start with the platform left to it and with the caller's offscreen platform.
#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

const char* const kSiteScript = "import sys, ezdxf\n"
                                "d = ezdxf.new('R2018')\n"
                                "m = d.modelspace()\n"
                                "m.add_circle((5, 5), 2)\n"
                                "d.saveas(sys.argv[1])\n";

const QStringList kSiteFacts = {QStringLiteral("AC1032"), QStringLiteral("CIRCLE"),
                                QStringLiteral("unknown 0")};

// What the second start writes to standard error that is not the platform's own notes.
QStringList errorLines(const QString& err)
{
  QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const QString& line) {
                               return line.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
                                      line.contains(QLatin1String("propagateSizeHints"));
                             }),
              lines.end());
  return lines;
}

// Whether a process holds the lock the program keeps on a drawing it has open.
bool heldOpen(const QString& drawing)
{
  const QByteArray lock = QFile::encodeName(drawing + QStringLiteral(".dwl"));
  const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return busy;
}

class HandOffTest : public ProgramRunTest, public ::testing::WithParamInterface<const char*>
{};

// A second start in another folder hands a relative drawing name to the running instance, which
// opens the file of the second start's folder, never one of its own folder.
TEST_P(HandOffTest, ARelativeNameOpensInTheRunningInstance)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  if (qEnvironmentVariableIsEmpty("DISPLAY"))
    GTEST_SKIP() << "needs an X server (xvfb-run)";
  QDir().mkpath(file(QStringLiteral("other")));
  for (const char* name : {"other/site.dxf", "site.dxf", "firstonly.dxf"}) {
    const QStringList made = runEzdxf(kSiteScript, {file(QString::fromLatin1(name))});
    ASSERT_TRUE(made.isEmpty()) << made.join(QLatin1Char('|')).toStdString();
  }

  RunOptions firstOptions;
  firstOptions.platform = QStringLiteral("xcb");
  firstOptions.keepDisplay = true;
  QProcess first;
  start(first, {QStringLiteral("-nologo")}, firstOptions);
  ASSERT_EQ(first.state(), QProcess::Running);
  struct Stop
  {
    QProcess& process;
    ~Stop()
    {
      if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
      }
    }
  } stop{first};

  // The first instance listens once its window and drawing are up.
  QElapsedTimer clock;
  clock.start();
  bool up = false;
  while (!up && clock.elapsed() < 15000) {
    QThread::msleep(200);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    QDirIterator logs(sessions(), {QStringLiteral("log.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (!up && logs.hasNext())
      up = read(logs.next()).contains(QRegularExpression(QStringLiteral("\\] Execute Application(\r\n|$)")));
  }
  ASSERT_TRUE(up) << "the first instance did not come up";
  QThread::msleep(500);
  RunOptions secondOptions;
  secondOptions.platform = QString::fromLatin1(GetParam());
  secondOptions.workingDirectory = file(QStringLiteral("other"));
  secondOptions.timeoutMs = 15000;
  const RunResult second = run({QStringLiteral("-nologo"), QStringLiteral("site.dxf")}, secondOptions);
  ASSERT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_TRUE(errorLines(second.err).isEmpty()) << second.err.toStdString();

  bool opened = false;
  clock.restart();
  while (!opened && clock.elapsed() < 10000) {
    opened = heldOpen(file(QStringLiteral("other/site.dxf")));
    if (!opened)
      QThread::msleep(200);
  }
  EXPECT_TRUE(opened) << "the running instance did not open other/site.dxf";
  // Nothing was written to the drawing.
  EXPECT_EQ(ezdxfFacts(file(QStringLiteral("other/site.dxf"))), kSiteFacts);
  // The first instance's own drawing of the same name stays closed.
  EXPECT_FALSE(heldOpen(file(QStringLiteral("site.dxf"))));

  // A name that is no file of the second start's folder is not looked for in the first
  // instance's folder, where a drawing of that name is.
  const RunResult missing = run({QStringLiteral("-nologo"), QStringLiteral("firstonly.dxf")}, secondOptions);
  ASSERT_FALSE(missing.timedOut);
  EXPECT_EQ(missing.exitCode, 0) << missing.err.toStdString();
  QThread::msleep(2000);
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_FALSE(heldOpen(file(QStringLiteral("firstonly.dxf"))));
}

INSTANTIATE_TEST_SUITE_P(SecondStart, HandOffTest, ::testing::Values("", "offscreen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? "CallerOffscreen" : "ProgramChooses");
                         });
} // namespace
