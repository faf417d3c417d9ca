// The SDK's progress meter: status bar updates, the first second, limits, threads and tasks.
#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "services/cvyprogressor.h"
#include "support/fakesystemservices.h"
#include "vyprogressorutils.h"
#include "vythreadutils.h"

namespace
{
using noru::test::FakeMainFrame;
using noru::test::FakeStatusBar;
using noru::test::FakeSystemServices;

// Adds the busy interface to the fake, so busy and idle calls land in the same ordered list as the
// start, meter and stop events. A plain FakeStatusBar lacks that interface, which a later test
// relies on.
class BusyStatusBar : public FakeStatusBar, public CVyBusyProgressIndicator
{
public:
  void SetProgressorBusy(bool busy) override
  {
    events << (busy ? QStringLiteral("busy") : QStringLiteral("idle"));
  }
};

class ProgressorTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Time moves only when a test increments m_now, so whether a step falls in the first second
    // doesn't depend on machine speed. The lambda captures this, hence the reset in TearDown.
    CVyProgressorImpl::SetClock([this] { return m_now.load(); });
    m_hub.mainFrame = &m_frame;
    SetVySystemServices(&m_hub);
  }
  void TearDown() override
  {
    // The services pointer and the clock both refer to members of this fixture, so they are
    // cleared before it is destroyed.
    SetVySystemServices(nullptr);
    CVyProgressorImpl::SetClock({});
  }

  // The percentages the status bar was given, in order.
  QList<double> meters() const
  {
    QList<double> values;
    // "meter " is six characters, so mid(6) leaves just the number; start, stop and busy events
    // are skipped.
    for (const QString& e : m_statusBar.events)
      if (e.startsWith(QLatin1String("meter ")))
        values << e.mid(6).toDouble();
    return values;
  }

  void steps(int count)
  {
    for (int i = 0; i < count; ++i)
      m_meter.meterProgress();
  }

  CVyProgressorImpl::Context mainContext()
  {
    // The context is returned by value, so callers can examine it after the lock is released.
    std::lock_guard<std::recursive_mutex> lock(m_meter.GetImpl()->m_mutex);
    return m_meter.GetImpl()->GetContext();
  }

  // Atomic because the meter also runs on other threads while the clock reads this value.
  std::atomic<qint64> m_now{1000};
  BusyStatusBar m_statusBar;
  FakeMainFrame m_frame{&m_statusBar};
  FakeSystemServices m_hub;
  CVyProgressor m_meter;
};

TEST_F(ProgressorTest, TheStatusBarHearsOfEveryChangeOfTheWholePercentage)
{
  struct Case
  {
    int limit;
    int steps;
    int updates;
    double step;
  };
  // Limit 200: every second step; limit 50: every step, by 2.
  const Case cases[] = {{200, 200, 100, 1.0}, {50, 50, 50, 2.0}, {100, 100, 100, 1.0}};
  for (const Case& c : cases) {
    m_statusBar.events.clear();
    m_meter.start(OdString(L"Regenerating"));
    m_meter.setLimit(c.limit);
    ++m_now; // past the first second
    steps(c.steps);
    m_meter.stop();
    const QList<double> values = meters();
    ASSERT_EQ(values.size(), c.updates) << "limit " << c.limit;
    // At limit 200 the first step is 0.5 percent, still a whole 0, so the first update comes with
    // step two as 1. At limit 50 the values run 2, 4, up to 100.
    for (int i = 0; i < values.size(); ++i)
      EXPECT_DOUBLE_EQ(values[i], c.step * (i + 1));
    EXPECT_EQ(m_statusBar.events.first(), QStringLiteral("start Regenerating"));
    EXPECT_EQ(m_statusBar.events.last(), QStringLiteral("stop"));
  }
}

TEST_F(ProgressorTest, StepsOfTheFirstSecondCountButAreNotShown)
{
  m_meter.start(OdString(L"Saving"));
  m_meter.setLimit(200);
  steps(100); // the same second as start
  EXPECT_TRUE(meters().isEmpty());
  EXPECT_EQ(mainContext().iCurrent, 100);
  ++m_now;
  steps(1);
  // Step 101 of 200 is 50.5 percent, reported as the whole 50. The skipped percentages are not
  // replayed.
  EXPECT_EQ(meters(), QList<double>{50.0}); // caught up at once
}

TEST_F(ProgressorTest, MoreStepsThanTheLimitStopAtAHundred)
{
  m_meter.start(OdString(L"Loading"));
  m_meter.setLimit(10);
  ++m_now;
  steps(30);
  const QList<double> values = meters();
  ASSERT_FALSE(values.isEmpty());
  EXPECT_DOUBLE_EQ(values.last(), 100.0);
  // Each of the first ten steps adds 10 percent; the other twenty change nothing and send no
  // update.
  EXPECT_EQ(values.size(), 10);
  for (double v : values)
    EXPECT_LE(v, 100.0);
}

TEST_F(ProgressorTest, ALimitOfZeroOrLessShowsBusyWithoutDividing)
{
  for (int limit : {0, -5}) {
    m_statusBar.events.clear();
    m_meter.start(OdString(L"Auditing"));
    m_meter.setLimit(limit);
    steps(3); // first second: nothing yet
    ++m_now;
    steps(3);
    EXPECT_TRUE(meters().isEmpty());
    // Three steps follow the first second, yet busy is announced once. The limit is then expected
    // back exactly as set, not clamped.
    EXPECT_EQ(m_statusBar.events.count(QStringLiteral("busy")), 1) << "limit " << limit;
    EXPECT_EQ(mainContext().iLimit, limit);
  }

  // A status bar that cannot show busy work is left alone.
  FakeStatusBar plain;
  FakeMainFrame frame(&plain);
  m_hub.mainFrame = &frame;
  m_meter.start(OdString(L"x"));
  m_meter.setLimit(0);
  ++m_now;
  steps(2);
  // No busy event and no percentage: only the start reaches this bar.
  EXPECT_EQ(plain.events, QStringList{"start x"});
}

TEST_F(ProgressorTest, WithoutAMainWindowNothingIsShownAndNothingBreaks)
{
  m_hub.mainFrame = nullptr;
  m_meter.start(OdString(L"x"));
  m_meter.setLimit(4);
  ++m_now;
  steps(4);
  m_meter.stop();
  // The second half goes further: no services at all, with steps and a stop arriving after the
  // meter was already stopped.
  SetVySystemServices(nullptr);
  steps(2);
  m_meter.stop();
  EXPECT_TRUE(m_statusBar.events.isEmpty());
}

TEST_F(ProgressorTest, StopLeavesTheCountAsItWas)
{
  m_meter.start(OdString(L"x"));
  m_meter.setLimit(40);
  steps(7);
  m_meter.stop();
  const CVyProgressorImpl::Context context = mainContext();
  EXPECT_EQ(context.iLimit, 40);
  EXPECT_EQ(context.iCurrent, 7);
  EXPECT_EQ(context.label, CVyString(L"x"));
}

// Uses the shared meter from inside Process and copies the task progressor's state into fields,
// which the test checks once Run has returned.
class MeteringTask : public VyThreadUtils::Task
{
public:
  explicit MeteringTask(CVyProgressor& meter) : m_meter(meter) {}
  void Process() override
  {
    m_meter.start(OdString(L"Reading"));
    m_meter.setLimit(4);
    m_meter.meterProgress();
    m_meter.meterProgress();
    // These three must be read before stop, as the state between start and stop is what is being
    // checked.
    label = GetProgressor()->GetLabel();
    started = GetProgressor()->IsStarted();
    position = GetProgressor()->GetPosition();
    m_meter.stop();
    stopped = !GetProgressor()->IsStarted();
  }
  CVyString label;
  bool started = false;
  bool stopped = false;
  // Starts negative so that a value never written fails the check for more than zero.
  double position = -1.0;

private:
  CVyProgressor& m_meter;
};

TEST_F(ProgressorTest, WorkInAKernelTaskReportsToTheTaskAndNotToTheStatusBar)
{
  MeteringTask task(m_meter);
  ++m_now;
  ASSERT_TRUE(task.Run(true, true));
  EXPECT_EQ(task.label, CVyString(L"Reading"));
  EXPECT_TRUE(task.started);
  EXPECT_TRUE(task.stopped);
  EXPECT_GT(task.position, 0.0);
  EXPECT_TRUE(m_statusBar.events.isEmpty());
}

TEST_F(ProgressorTest, AMainThreadStopAfterMoreThanAHundredThreadsForgetsTheirContexts)
{
  // Differs from the default of 100, so a kept main-thread context can be told from a new one.
  m_meter.setLimit(7);
  auto meterOnThreads = [this](int count) {
    // All alive at once, so that every thread is a thread of its own.
    std::mutex mutex;
    std::condition_variable allMetered;
    int metered = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
      threads.emplace_back([&] {
        m_meter.meterProgress();
        std::unique_lock<std::mutex> lock(mutex);
        ++metered;
        allMetered.notify_all();
        // Holds each thread until the last has metered. The predicate covers spurious wakeups and
        // lets the last thread pass straight through.
        allMetered.wait(lock, [&] { return metered == count; });
      });
    }
    // The threads use this lambda's locals by reference, so they must be joined before it returns.
    for (std::thread& t : threads)
      t.join();
  };

  meterOnThreads(99);
  const int kept = m_meter.GetImpl()->ContextCount(); // with the main thread's, at most 100
  EXPECT_LE(kept, 100);
  m_meter.stop();
  // 99 threads plus the main one do not exceed a hundred, so this stop discards nothing.
  EXPECT_EQ(m_meter.GetImpl()->ContextCount(), kept);
  EXPECT_EQ(mainContext().iLimit, 7);

  meterOnThreads(101);
  // Holds even if earlier contexts were reused, since 101 threads alive together need 101 of their
  // own.
  EXPECT_GT(m_meter.GetImpl()->ContextCount(), 100);
  m_meter.stop();
  EXPECT_EQ(m_meter.GetImpl()->ContextCount(), 0);
  // The main thread's context went too, so asking again creates one with the defaults instead of
  // the limit of 7.
  const CVyProgressorImpl::Context fresh = mainContext();
  EXPECT_EQ(fresh.iLimit, 100);
  EXPECT_EQ(fresh.iCurrent, 0);
}
} // namespace
