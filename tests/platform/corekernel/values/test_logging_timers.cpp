/*
 * Checks a process-wide log that sends each line to a memory record, an optional file and any
 * added sinks, and timers that gather durations under a name. Since the log is a singleton, the
 * fixture clears the memory record around each test and ends file logging afterwards. The timers
 * hang on a static manager with a global switch, which has to be on before a scope is measured and
 * which the test leaves off.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

#include "cvylogging.h"
#include "cvytimers.h"

using VyLogging::CVyLogging;

namespace
{
class RecordingSink : public VyLogging::CVyLogSink
{
public:
  void Write(const QString& channel, const QString& line) override
  {
    // Joins channel and text, so one comparison checks both along with the order of arrival.
    lines << channel + QLatin1Char('|') + line;
  }
  QStringList lines;
};

class LoggingTest : public ::testing::Test
{
protected:
  // Clearing here as well as in TearDown drops lines that code outside this fixture may have
  // logged before.
  void SetUp() override { CVyLogging::instance()->clearRecentLines(); }
  void TearDown() override
  {
    // TearDown also runs after a failed ASSERT, so a test that stops early does not leave its file
    // in use.
    CVyLogging::instance()->SetLogFile(QString());
    CVyLogging::instance()->clearRecentLines();
  }
};
} // namespace

TEST_F(LoggingTest, LinesReadBackByChannel)
{
  CVyLogging* log = CVyLogging::instance();
  log->WriteToLog(QStringLiteral("Start application"), QStringLiteral("tq-system-logfile"));
  log->WriteToLog(QStringLiteral("Loading VYCommands")); // the system channel by default
  log->WriteToLog(QStringLiteral("other"), QStringLiteral("elsewhere"));
  vyLog(QStringLiteral("noru"));

  EXPECT_EQ(log->recentLines(QStringLiteral("tq-system-logfile")),
            (QStringList{QStringLiteral("Start application"), QStringLiteral("Loading VYCommands")}));
  EXPECT_EQ(log->recentLines(QString::fromLatin1(VyLogging::kKernelLogChannel)),
            QStringList{QStringLiteral("noru")});
  // Without a channel, the lines of all channels come back: two from the system channel, one from
  // elsewhere and one from vyLog.
  EXPECT_EQ(log->recentLines().size(), 4);
}

TEST_F(LoggingTest, SessionFileAndSinksReceiveEveryLine)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("log.txt"));
  CVyLogging* log = CVyLogging::instance();
  ASSERT_TRUE(log->SetLogFile(path));
  EXPECT_EQ(log->LogFile(), path);
  RecordingSink sink;
  log->AddSink(&sink);
  log->AddSink(&sink); // once only
  log->WriteToLog(QStringLiteral("Crash handler: not started"));
  log->WriteToLog(QString::fromUtf8(u8"Zeichnung \u00e4.dxf"), QStringLiteral("x"));
  // The log keeps the address of a local object, so the sink must be removed before it is
  // destroyed. The line written after this reaches only the file, which is why the sink has two
  // lines and the file three.
  log->RemoveSink(&sink);
  log->WriteToLog(QStringLiteral("after"));
  log->SetLogFile(QString());

  EXPECT_EQ(sink.lines, (QStringList{QStringLiteral("tq-system-logfile|Crash handler: not started"),
                                     QString::fromUtf8(u8"x|Zeichnung \u00e4.dxf")}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Every record begins with its line end and none ends with one.
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("\r\n")));
  EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
  // The first two characters are the line end that opens the first record. Left in place, they
  // would add an empty item and make four.
  const QStringList fileLines = text.mid(2).split(QStringLiteral("\r\n"));
  ASSERT_EQ(fileLines.size(), 3);
  // Only the end of the record is compared, so whatever is written before the channel is left
  // open.
  EXPECT_TRUE(fileLines[0].endsWith(QStringLiteral("[tq-system-logfile] Crash handler: not started")));
  EXPECT_TRUE(fileLines[1].endsWith(QString::fromUtf8(u8"[x] Zeichnung \u00e4.dxf")));
}

TEST_F(LoggingTest, AnUnwritableLogFileIsRefused)
{
  EXPECT_FALSE(CVyLogging::instance()->SetLogFile(QStringLiteral("/nonexistent-folder/log.txt")));
  EXPECT_TRUE(CVyLogging::instance()->LogFile().isEmpty());
  CVyLogging::instance()->WriteToLog(QStringLiteral("still kept"));
  // The memory record works without a file, so a refused file loses no lines.
  EXPECT_EQ(CVyLogging::instance()->recentLines().size(), 1);
}

TEST_F(LoggingTest, ConcurrentWritersLoseNothing)
{
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  // The number t is captured by value, because the loop goes on changing it while the threads
  // already run.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i)
        CVyLogging::instance()->WriteToLog(QStringLiteral("%1:%2").arg(t).arg(i), QStringLiteral("mt"));
    });
  // All writers must be done before the count, and destroying a thread that was not joined would
  // end the program.
  for (std::thread& th : threads)
    th.join();
  // The expected count is 8 * 200 = 1600, which holds only while kRecentLineLimit is at least that
  // large.
  EXPECT_EQ(CVyLogging::instance()->recentLines(QStringLiteral("mt")).size(), kThreads * kLines);
}

TEST_F(LoggingTest, MemoryRecordIsBounded)
{
  for (int i = 0; i < CVyLogging::kRecentLineLimit + 10; ++i)
    CVyLogging::instance()->WriteToLog(QString::number(i), QStringLiteral("b"));
  const QStringList lines = CVyLogging::instance()->recentLines();
  ASSERT_EQ(lines.size(), CVyLogging::kRecentLineLimit);
  // Ten lines more than the limit push out the oldest ten, 0 to 9, so 10 comes first.
  EXPECT_EQ(lines.first(), QStringLiteral("10"));
}

TEST_F(LoggingTest, AutoLoggingIsPerChannel)
{
  CVyLogging* log = CVyLogging::instance();
  log->AutoLogging(true, QStringLiteral("tq-system-logfile"));
  EXPECT_TRUE(log->IsAutoLogging(QStringLiteral("tq-system-logfile")));
  EXPECT_FALSE(log->IsAutoLogging(QStringLiteral("other")));
  // The fixture does not reset this setting, so the test has to switch it off itself.
  log->AutoLogging(false, QStringLiteral("tq-system-logfile"));
  EXPECT_FALSE(log->IsAutoLogging(QStringLiteral("tq-system-logfile")));
}

TEST(IncrementalTimers, MeasureOnlyWhileEnabled)
{
  CVyIncrementalTimerManager::enable(false);
  {
    CVyIncrementalTimerHelper scope("test::disabled", true, true, false);
  }
  // With measuring off, the helper does not even create a timer, and this form of the lookup does
  // not add one either.
  EXPECT_EQ(CVyIncrementalTimerManager::getTimer(QStringLiteral("test::disabled"), false, false), nullptr);

  CVyIncrementalTimerManager::enable(true);
  for (int i = 0; i < 3; ++i) {
    // The helper measures its own lifetime, so each pass through the loop adds one call to the
    // single timer of that name.
    CVyIncrementalTimerHelper scope("test::step", true, true, false);
  }
  CVyIncrementalTimer* timer =
    CVyIncrementalTimerManager::getTimer(QStringLiteral("test::step"), false, false);
  ASSERT_NE(timer, nullptr);
  CVyIncrementalTimerInfo info;
  timer->getInfo(info);
  EXPECT_EQ(info.calls, 3);
  // Real durations vary from run to run, so only relations that must hold on any machine are
  // checked.
  EXPECT_GE(info.maximumNs, info.minimumNs);
  EXPECT_GE(info.totalNs, info.maximumNs);

  // Switched off one by one: the helper still runs, the timer does not count.
  CVyIncrementalTimerManager::enableAll(false);
  {
    CVyIncrementalTimerHelper scope(QStringLiteral("test::step"));
  }
  timer->getInfo(info);
  EXPECT_EQ(info.calls, 3);
  CVyIncrementalTimerManager::enableAll(true);

  CVyIncrementalTimerManager::resetAll();
  // Resetting clears the figures but keeps the timer, so the pointer fetched earlier is still
  // used. The average of no calls is 0 rather than a division by zero.
  timer->getInfo(info);
  EXPECT_EQ(info.calls, 0);
  EXPECT_EQ(info.totalNs, 0);
  EXPECT_DOUBLE_EQ(info.averageMs, 0.0);
  CVyIncrementalTimerManager::enable(false);
}

TEST(IncrementalTimers, ExplicitMeasurementsAddUp)
{
  CVyIncrementalTimer timer(QStringLiteral("t"));
  timer.addMeasurement(2'000'000);
  timer.addMeasurement(4'000'000);
  timer.addMeasurement(-5); // a clock step backwards counts as nothing
  CVyIncrementalTimerInfo info;
  timer.getInfo(info);
  // The negative value still counts as a call, with a length of 0. That makes the minimum 0 and
  // the average 6 ms / 3 = 2 ms.
  EXPECT_EQ(info.calls, 3);
  EXPECT_EQ(info.totalNs, 6'000'000);
  EXPECT_EQ(info.minimumNs, 0);
  EXPECT_EQ(info.maximumNs, 4'000'000);
  EXPECT_DOUBLE_EQ(info.totalMs, 6.0);
  EXPECT_DOUBLE_EQ(info.averageMs, 2.0);
  EXPECT_DOUBLE_EQ(info.maximumMs, 4.0);
  timer.reset();
  timer.getInfo(info);
  EXPECT_EQ(info.calls, 0);
}
