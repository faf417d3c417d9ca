// The worker pool that scales raster image levels: tasks from a blocking queue run on its
// threads, an abort refuses new tasks, a pause keeps the queue for the resume, and a stop drops
// it.
#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "OdError.h"
#include "tvyworkers.h"
#include "vyscaleworker.h"

namespace noru::test::render
{
namespace
{
// A task that runs the given work on the pool's thread and notes which thread it was.
class Task : public QObject
{
public:
  explicit Task(std::function<void()> work = {}) : m_work(std::move(work)) {}
  virtual void run(CVyEmptyLocals&)
  {
    m_thread = QThread::currentThread();
    if (m_work)
      m_work();
    ++m_runs;
  }
  CVyWorkerTelemetry& telemetry() { return m_telemetry; }
  std::atomic<int> m_runs{0};
  std::atomic<QThread*> m_thread{nullptr};

private:
  std::function<void()> m_work;
  CVyWorkerTelemetry m_telemetry;
};
using Pool = TVyWorkers<Task, TVyWorkerThread<Task, CVyWorkerThread, CVyEmptyLocals>, CVyEmptyLocals>;
using TaskPtr = QSharedPointer<Task>;

// A task that waits until the test lets it go.
struct Gate
{
  QSemaphore entered, release;
  TaskPtr task()
  {
    return TaskPtr(new Task([this] {
      entered.release();
      release.acquire();
    }));
  }
};

bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
  for (int waited = 0; waited < ms; waited += 5) {
    if (done())
      return true;
    QThread::msleep(5);
  }
  return done();
}
} // namespace

TEST(ScalerPool, TwoThreadsRunTwoTasksAtOnceAndEveryTaskEndsFinished)
{
  Pool pool(2);
  pool.start();
  EXPECT_TRUE(pool.isRunning());
  Gate gate;
  const TaskPtr a = gate.task(), b = gate.task();
  ASSERT_TRUE(pool.enqueue(a));
  ASSERT_TRUE(pool.enqueue(b));
  // Both wait inside their run at the same time: two threads.
  ASSERT_TRUE(gate.entered.tryAcquire(2, 5000));
  EXPECT_EQ(pool.pending(), 2);
  EXPECT_TRUE(a->telemetry().isBusy());
  EXPECT_NE(a->m_thread.load(), b->m_thread.load());
  gate.release.release(2);
  pool.awaitIdle(0);
  EXPECT_EQ(pool.pending(), 0);
  EXPECT_TRUE(a->telemetry().isFinished());
  EXPECT_TRUE(b->telemetry().isFinished());
  EXPECT_EQ(pool.liveThreads(), 2) << "the threads wait for the next task";
}

TEST(ScalerPool, AnEnqueueDuringAnAbortIsRefusedAndTheRunningTaskEndsAborted)
{
  Pool pool(1);
  pool.start();
  Gate gate;
  const TaskPtr running = gate.task();
  ASSERT_TRUE(pool.enqueue(running));
  ASSERT_TRUE(gate.entered.tryAcquire(1, 5000));
  std::thread aborter([&] { pool.abort(); });
  ASSERT_TRUE(waitFor([&] { return pool.isAborting(); }));
  const TaskPtr late(new Task);
  EXPECT_FALSE(pool.enqueue(late));
  EXPECT_EQ(pool.pending(), 1) << "the refused task is not counted";
  EXPECT_EQ(late->telemetry().state(), CVyWorkerTelemetry::kNone);
  gate.release.release();
  aborter.join();
  EXPECT_FALSE(pool.isAborting());
  EXPECT_TRUE(running->telemetry().isAborted()) << "aborted while it ran, not finished";
  EXPECT_EQ(late->m_runs, 0);
  // After the abort the pool takes tasks again.
  const TaskPtr after(new Task);
  EXPECT_TRUE(pool.enqueue(after));
  pool.awaitIdle(0);
  EXPECT_EQ(after->m_runs, 1);
  EXPECT_TRUE(after->telemetry().isFinished());
}

TEST(ScalerPool, APauseKeepsTheQueuedTasksForTheResumeAndAStopDropsThem)
{
  Pool pool(2);
  pool.start();
  pool.pause(IVyWorkerThreads::kWaitForEnd);
  EXPECT_FALSE(pool.isRunning());
  EXPECT_EQ(pool.liveThreads(), 0);
  std::vector<TaskPtr> tasks;
  for (int i = 0; i < 5; ++i) {
    tasks.emplace_back(new Task);
    ASSERT_TRUE(pool.enqueue(tasks.back()));
  }
  QThread::msleep(50);
  for (const TaskPtr& t : tasks)
    EXPECT_EQ(t->m_runs, 0) << "nothing runs while paused";
  pool.resume();
  pool.awaitIdle(0);
  for (const TaskPtr& t : tasks)
    EXPECT_EQ(t->m_runs, 1);
  // The threads still wait for work after the queued tasks ran.
  const TaskPtr more(new Task);
  ASSERT_TRUE(pool.enqueue(more));
  pool.awaitIdle(0);
  EXPECT_EQ(more->m_runs, 1);

  // A stop while a task runs: the queued ones never run and every thread ends.
  Gate gate;
  const TaskPtr busy = gate.task(), busy2 = gate.task();
  ASSERT_TRUE(pool.enqueue(busy));
  ASSERT_TRUE(pool.enqueue(busy2));
  ASSERT_TRUE(gate.entered.tryAcquire(2, 5000));
  const TaskPtr queued(new Task);
  ASSERT_TRUE(pool.enqueue(queued));
  std::thread stopper([&] { pool.stop(IVyWorkerThreads::kWaitForEnd); });
  QThread::msleep(20);
  gate.release.release(2);
  stopper.join();
  EXPECT_EQ(pool.liveThreads(), 0);
  EXPECT_EQ(queued->m_runs, 0);
  EXPECT_EQ(pool.pending(), 1) << "the dropped task still counts";
}

TEST(ScalerPool, ATaskThatThrowsAnOdErrorIsLoggedAndTheThreadGoesOn)
{
  Pool pool(1);
  pool.start();
  const TaskPtr failing(new Task([] { throw OdError(OdString(L"scaling failed")); }));
  const TaskPtr next(new Task);
  ASSERT_TRUE(pool.enqueue(failing));
  ASSERT_TRUE(pool.enqueue(next));
  pool.awaitIdle(0);
  EXPECT_TRUE(failing->telemetry().isFinished());
  EXPECT_EQ(next->m_runs, 1) << "the same thread ran the next task";
  EXPECT_EQ(pool.liveThreads(), 1);
}

TEST(ScalerPool, AwaitIdleWithNothingPendingReturnsAtOnceAndTheDerivedCountStaysWithinOneToFour)
{
  Pool pool(2);
  pool.start();
  pool.awaitIdle(0);
  EXPECT_EQ(pool.pending(), 0);
  const int derived = Pool::derivedThreadCount();
  EXPECT_GE(derived, 1);
  EXPECT_LE(derived, 4);
  const int n = QThread::idealThreadCount();
  EXPECT_EQ(derived, std::min(std::max(static_cast<int>(n - 0.24999 * n), 1), 4));
  // A smaller pool while running: its threads are joined and the new number started.
  pool.resizePool(1);
  EXPECT_TRUE(waitFor([&] { return pool.liveThreads() == 1; }));
  const TaskPtr t(new Task);
  ASSERT_TRUE(pool.enqueue(t));
  pool.awaitIdle(0);
  EXPECT_EQ(t->m_runs, 1);
}

// The scaler's own task in the pool: the scaled picture, then its signal.
TEST(ScalerPool, TheScalerTaskScalesInThePoolAndSignalsWhenDone)
{
  using ScalerPool = TVyWorkers<VyScaleWorker::ScalerTask,
                                TVyWorkerThread<VyScaleWorker::ScalerTask, VyScaleWorker::ScalerThread, CVyEmptyLocals>,
                                CVyEmptyLocals>;
  ScalerPool pool(2);
  pool.start();
  QImage picture(64, 32, QImage::Format_ARGB32);
  picture.fill(qRgb(200, 10, 10));
  QSharedPointer<VyScaleWorker::ScalerTask> task(new VyScaleWorker::ScalerTask(picture, 16, 8, false, false));
  std::atomic<int> signalled{0};
  QObject::connect(task.data(), &VyScaleWorker::ScalerTask::finished, [&] { ++signalled; });
  EXPECT_TRUE(task->GetImage().isNull());
  ASSERT_TRUE(pool.enqueue(task));
  pool.awaitIdle(0);
  const QImage scaled = task->GetImage();
  ASSERT_EQ(scaled.size(), QSize(16, 8));
  EXPECT_EQ(qRed(scaled.pixel(8, 4)), 200);
  EXPECT_EQ(signalled, 1);
  EXPECT_TRUE(task->telemetry().isFinished());
}
} // namespace noru::test::render
