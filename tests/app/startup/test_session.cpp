#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "cvyaccessors.h"
#include "cvylogging.h"
#include "startup/cvysessionimpl.h"

namespace
{
QString readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class SessionFixture : public ::testing::Test
{
protected:
  QString crashFolder() const { return m_crash.path(); }
  // The test main points HOME at its private folder; its last part names the user.
  static QString userName() { return QFileInfo(QDir::homePath()).fileName(); }
  QString sessionsFolder() const
  {
    return crashFolder() + QStringLiteral("/") + userName() + QStringLiteral("/sessions");
  }

private:
  QTemporaryDir m_crash;
};

TEST_F(SessionFixture, StartMakesTheFolderUnderBadWithItsLogAndRegisters)
{
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  CVySessionImpl session;
  EXPECT_EQ(session.Start(crashFolder()), 5100);

  EXPECT_EQ(session.GetRootFolder(), crashFolder());
  EXPECT_EQ(session.GetUserName(), userName());
  const QFileInfo folder(session.GetSessionFolderPath());
  EXPECT_TRUE(folder.isDir());
  EXPECT_EQ(folder.absolutePath(), sessionsFolder() + QStringLiteral("/bad"));
  EXPECT_EQ(session.GetSessionFolder().toQString(), session.GetSessionFolderPath());

  const QRegularExpressionMatch name =
    QRegularExpression(QStringLiteral("^session_(\\d{14})_([0-9a-f]{16})$")).match(folder.fileName());
  ASSERT_TRUE(name.hasMatch()) << folder.fileName().toStdString();
  const QDateTime started = QDateTime::fromString(name.captured(1), QStringLiteral("yyyyMMddhhmmss"));
  EXPECT_GE(started, before);
  EXPECT_LE(started, QDateTime::currentDateTime());
  EXPECT_EQ(name.captured(2).toULongLong(nullptr, 16), reinterpret_cast<quintptr>(&session));

  EXPECT_EQ(session.GetLogPath(), folder.filePath() + QStringLiteral("/log.txt"));
  EXPECT_TRUE(readAll(session.GetLogPath()).startsWith(QStringLiteral("started at ")));
  EXPECT_EQ(session.GetCmdHistoryFileName().toQString(), folder.filePath() + QStringLiteral("/history.txt"));
  EXPECT_EQ(vySession(), &session);
  session.End();
}

TEST_F(SessionFixture, HistoryIsOnDiskOnceAskedForOnTheTimerAndAtTheEnd)
{
  CVySessionImpl session;
  session.Start(crashFolder());
  // The path without a flush, as a reader outside the program sees the file.
  const QString history = session.GetHistoryPath();

  // Records wait for one write; whoever asks for the file finds them all in it.
  session.CmdHistory(CVyString(L"LINE\n"));
  session.CmdHistory(CVyString(L"ERASE "));
  EXPECT_EQ(readAll(history), QString());
  EXPECT_EQ(session.GetCmdHistoryFileName().toQString(), history);
  EXPECT_EQ(readAll(history), QStringLiteral("LINE\nERASE "));

  // Without anyone asking, the event loop's next turns write them after a moment.
  // Text beyond ASCII is written as UTF-8, whatever the locale.
  session.CmdHistory(CVyString(L"-LAYER \u00c4u\u00dferes \U0001F600\n"));
  const QString all = QStringLiteral("LINE\nERASE -LAYER \u00c4u\u00dferes \U0001F600\n");
  QElapsedTimer waited;
  waited.start();
  while (readAll(history) != all && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(readAll(history), all);

  // The end writes what still waits.
  session.CmdHistory(CVyString(L"CIRCLE\n"));
  session.End();
  EXPECT_EQ(readAll(session.GetSessionFolderPath() + QStringLiteral("/history.txt")),
            all + QStringLiteral("CIRCLE\n"));
}

// Only the thread that made the timer leaves records to it: another thread's record has no timer
// to wait for and is written at once, with those waiting; the next record of the timer's thread
// waits again.
TEST_F(SessionFixture, ARecordFromAnotherThreadIsWrittenAtOnce)
{
  CVySessionImpl session;
  session.Start(crashFolder());
  const QString history = session.GetHistoryPath();

  session.CmdHistory(CVyString(L"LINE\n"));
  session.CmdHistory(CVyString(L"CIRCLE\n"));
  EXPECT_EQ(readAll(history), QString());

  std::thread other([&session] { session.CmdHistory(CVyString(L"ERASE\n")); });
  other.join();
  EXPECT_EQ(readAll(history), QStringLiteral("LINE\nCIRCLE\nERASE\n"));

  session.CmdHistory(CVyString(L"MOVE\n"));
  EXPECT_EQ(readAll(history), QStringLiteral("LINE\nCIRCLE\nERASE\n"));
  session.End();
  EXPECT_EQ(readAll(session.GetSessionFolderPath() + QStringLiteral("/history.txt")),
            QStringLiteral("LINE\nCIRCLE\nERASE\nMOVE\n"));
}

// Many records at once go out in pieces of bounded size, none lost, in their order.
TEST_F(SessionFixture, ALongRunOfRecordsIsWrittenWhole)
{
  CVySessionImpl session;
  session.Start(crashFolder());
  QString expected;
  for (int i = 0; i < 20000; ++i) {
    const QString record = QStringLiteral("LINE %1,0 %1,10\n").arg(i);
    session.CmdHistory(CVyString(record));
    expected += record;
  }
  EXPECT_GT(readAll(session.GetHistoryPath()).size(), 0) << "a full buffer is written at once";
  session.End();
  EXPECT_EQ(readAll(session.GetSessionFolderPath() + QStringLiteral("/history.txt")), expected);
}

TEST_F(SessionFixture, CleanEndMovesTheFolderToGoodAndClosesTheLog)
{
  QString bad;
  {
    CVySessionImpl session;
    session.Start(crashFolder());
    bad = session.GetSessionFolderPath();
    session.CmdHistory(CVyString(L"LINE\n"));
    session.VyLog() << "\r\nwritten by a module";
    VyLogging::CVyLogging::instance()->WriteToLog(QStringLiteral("a kernel line"));
    EXPECT_EQ(session.End(), 5100);
    EXPECT_EQ(vySession(), nullptr);
    // A second end moves nothing.
    EXPECT_EQ(session.End(), 5100);
  }
  const QString good = sessionsFolder() + QStringLiteral("/good/") + QFileInfo(bad).fileName();
  EXPECT_FALSE(QFileInfo::exists(bad));
  ASSERT_TRUE(QFileInfo(good).isDir());
  EXPECT_EQ(readAll(good + QStringLiteral("/history.txt")), QStringLiteral("LINE\n"));

  const QString log = readAll(good + QStringLiteral("/log.txt"));
  EXPECT_TRUE(log.startsWith(QStringLiteral("started at ")));
  EXPECT_TRUE(log.contains(QStringLiteral("written by a module")));
  EXPECT_TRUE(log.contains(QStringLiteral("a kernel line")));
  const QRegularExpression end(QStringLiteral("\r\nended at \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
  EXPECT_TRUE(end.match(log).hasMatch()) << log.toStdString();

  // The kernel no longer writes into the closed session's log.
  VyLogging::CVyLogging::instance()->WriteToLog(QStringLiteral("after the end"));
  EXPECT_FALSE(readAll(good + QStringLiteral("/log.txt")).contains(QStringLiteral("after the end")));
}

TEST_F(SessionFixture, EveryRecordOfTheLogIsALineOfItsOwn)
{
  CVySessionImpl session;
  session.Start(crashFolder());
  VyLogging::CVyLogging* logging = VyLogging::CVyLogging::instance();
  logging->WriteToLog(QStringLiteral("Start application"));
  // A writer's record reaches the file, in its turn, once the writer flushes it.
  session.VyLog() << "\r\nwritten by a module" << Qt::flush;
  vyLog(QStringLiteral("a kernel line"));
  session.End();

  // The folder has moved to "good".
  const QString log = readAll(session.GetSessionFolderPath() + QStringLiteral("/log.txt"));
  const QStringList records = log.split(QStringLiteral("\r\n"));
  const char* const patterns[] = {
    "^started at \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$",
    "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} \\[tq-system-logfile\\] Start application$",
    "^written by a module$",
    "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3} \\[vy-kernel\\] a kernel line$",
    "^ended at \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$",
  };
  ASSERT_EQ(records.size(), static_cast<int>(std::size(patterns))) << log.toStdString();
  for (int i = 0; i < records.size(); ++i)
    EXPECT_TRUE(QRegularExpression(QLatin1String(patterns[i])).match(records[i]).hasMatch())
      << i << ": " << records[i].toStdString();
  // No line feed of its own anywhere: each one belongs to a record's "\r\n".
  EXPECT_EQ(log.count(QLatin1Char('\n')), log.count(QStringLiteral("\r\n")));
}

TEST_F(SessionFixture, SessionThatIsNotEndedStaysUnderBad)
{
  QString bad;
  {
    CVySessionImpl session;
    session.Start(crashFolder());
    bad = session.GetSessionFolderPath();
    session.CmdHistory(CVyString(L"LINE\n"));
  }
  EXPECT_EQ(vySession(), nullptr);
  EXPECT_TRUE(QFileInfo(bad).isDir());
  EXPECT_EQ(readAll(bad + QStringLiteral("/history.txt")), QStringLiteral("LINE\n"));
  EXPECT_FALSE(QFileInfo::exists(sessionsFolder() + QStringLiteral("/good")));
}

TEST_F(SessionFixture, EndWithoutStartOnlyUnregisters)
{
  CVySessionImpl session;
  EXPECT_EQ(session.End(), 5100);
  EXPECT_EQ(vySession(), nullptr);
  EXPECT_TRUE(QDir(crashFolder()).isEmpty());
}
} // namespace
