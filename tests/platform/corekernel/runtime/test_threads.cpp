// Main-thread calls, tasks and their aborts, inline tasks, and the SDK's main-thread hook.
#include <atomic>
#include <future>
#include <thread>

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include "DbExtension.h"
#include "OdError.h"
#include "vythreadutils.h"

using VyThreadUtils::Task;

namespace
{
QThread* mainThread() { return QCoreApplication::instance()->thread(); }

// A task whose Process is a given function; records which end notification came, and where.
class FnTask : public Task
{
public:
  explicit FnTask(std::function<void(FnTask*)> fn) : m_fn(std::move(fn)) {}
  ~FnTask() override { Abort(true); }
  void Process() override { m_fn(this); }
  void OnFinished() override
  {
    finished = true;
    endThread = QThread::currentThread();
  }
  void OnAborted() override
  {
    aborted = true;
    endThread = QThread::currentThread();
  }
  std::atomic<bool> finished{false};
  std::atomic<bool> aborted{false};
  std::atomic<QThread*> endThread{nullptr};

private:
  std::function<void(FnTask*)> m_fn;
};

void waitUntil(const std::function<bool()>& done) { VyThreadUtils::WaitServingMainThreadCalls(done); }
} // namespace

TEST(MainThreadCall, FromWorkerRunsOnMainThreadAndReturnsAfterItRan)
{
  std::atomic<QThread*> ranOn{nullptr};
  std::atomic<bool> returned{false};
  bool ranBeforeReturn = false;
  bool answer = false;
  std::thread worker([&] {
    answer = Task::StaticExecuteInMainThread([&] { ranOn = QThread::currentThread(); }, true, false);
    ranBeforeReturn = ranOn.load() != nullptr;
    returned = true;
    VyThreadUtils::NotifyWaiters();
  });
  // The main thread serves the call while it waits, as any waiting main-thread code does.
  waitUntil([&] { return returned.load(); });
  worker.join();
  EXPECT_TRUE(answer);
  EXPECT_TRUE(ranBeforeReturn);
  EXPECT_EQ(ranOn.load(), mainThread());
}

TEST(MainThreadCall, FromWorkerIsServedByTheEventLoop)
{
  std::atomic<QThread*> ranOn{nullptr};
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    Task::StaticExecuteInMainThread([&] { ranOn = QThread::currentThread(); }, true, false);
    returned = true;
  });
  while (!returned)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_EQ(ranOn.load(), mainThread());
}

TEST(MainThreadCall, OnMainThreadRunsInline)
{
  int depth = 0;
  bool ran = Task::StaticExecuteInMainThread(
    [&] {
      ++depth;
      // Nested calls are inline too, so a main-thread call may make further ones.
      Task::StaticExecuteInMainThread([&] { ++depth; }, true, false);
    },
    true, false);
  EXPECT_TRUE(ran);
  EXPECT_EQ(depth, 2);
  EXPECT_FALSE(Task::StaticExecuteInMainThread(std::function<void()>(), true, false));
}

TEST(MainThreadCall, ErrorOfAWaitedCallReachesTheCaller)
{
  std::atomic<bool> returned{false};
  OdResult caught = eOk;
  std::thread worker([&] {
    try {
      Task::StaticExecuteInMainThread([] { throw OdError(eInvalidInput); }, true, false);
    } catch (const OdError& e) {
      caught = e.code();
    }
    returned = true;
    VyThreadUtils::NotifyWaiters();
  });
  waitUntil([&] { return returned.load(); });
  worker.join();
  EXPECT_EQ(caught, eInvalidInput);
}

TEST(MainThreadCall, WithoutWaitIsQueuedAndRunsLater)
{
  std::atomic<bool> ran{false};
  bool answer = true;
  std::thread worker([&] { answer = Task::StaticExecuteInMainThread([&] { ran = true; }, false, false); });
  worker.join();
  EXPECT_FALSE(answer);
  waitUntil([&] { return ran.load(); });
  EXPECT_TRUE(ran);
}

TEST(TaskRun, ProcessOffMainThreadThenOnFinishedOnMainThread)
{
  std::atomic<QThread*> processThread{nullptr};
  FnTask task([&](FnTask*) { processThread = QThread::currentThread(); });
  ASSERT_TRUE(task.Run(true, true));
  EXPECT_NE(processThread.load(), mainThread());
  EXPECT_TRUE(task.finished);
  EXPECT_FALSE(task.aborted);
  EXPECT_EQ(task.endThread.load(), mainThread());
  EXPECT_FALSE(task.IsActive());
}

TEST(TaskRun, ProgressorOfTheRunningTaskOnly)
{
  std::atomic<VyProgressorUtils::Progressor*> seen{nullptr};
  FnTask task([&](FnTask*) {
    seen = Task::GetStaticProgressor();
    seen.load()->SetInterval(0, 20);
    seen.load()->BeginNestedObject(4);
    seen.load()->Meter();
    seen.load()->Meter();
  });
  EXPECT_EQ(Task::GetStaticProgressor(), nullptr);
  ASSERT_TRUE(task.Run(true, true));
  EXPECT_EQ(seen.load(), task.GetProgressor());
  EXPECT_DOUBLE_EQ(task.GetProgressor()->GetPosition(), 10.0);
}

TEST(TaskRun, SecondRunWhileActiveIsRefused)
{
  std::atomic<bool> release{false};
  FnTask task([&](FnTask* self) {
    while (!release && !self->IsAborted())
      std::this_thread::yield();
  });
  ASSERT_TRUE(task.Run(true, false));
  EXPECT_TRUE(task.IsActive());
  EXPECT_FALSE(task.Run(true, false));
  release = true;
  waitUntil([&] { return !task.IsActive(); });
  EXPECT_TRUE(task.finished);
}

TEST(TaskAbort, WaitsForProcessAndEndsWithOnAborted)
{
  std::atomic<bool> started{false};
  FnTask task([&](FnTask* self) {
    started = true;
    VyThreadUtils::NotifyWaiters();
    while (!self->IsAborted())
      std::this_thread::yield();
  });
  ASSERT_TRUE(task.Run(true, false));
  waitUntil([&] { return started.load(); });
  task.Abort(true);
  EXPECT_TRUE(task.IsAborted());
  waitUntil([&] { return !task.IsActive(); });
  EXPECT_TRUE(task.aborted);
  EXPECT_FALSE(task.finished);
}

TEST(TaskAbort, NoDeadlockWhileTheTaskWaitsOnAMainThreadCall)
{
  std::atomic<bool> inCall{false};
  std::atomic<bool> callRan{false};
  FnTask task([&](FnTask* self) {
    inCall = true;
    self->ExecuteInMainThread([&] { callRan = true; }, true);
  });
  ASSERT_TRUE(task.Run(true, false));
  // The task is now blocked on its queued main-thread call; the main thread aborts with wait.
  while (!inCall)
    std::this_thread::yield();
  task.Abort(true);
  EXPECT_TRUE(callRan);
  waitUntil([&] { return !task.IsActive(); });
  EXPECT_TRUE(task.aborted);
}

TEST(TaskAbort, FromInsideTheMainThreadCallTheTaskWaitsOnReturnsAtOnce)
{
  std::atomic<bool> abortReturned{false};
  FnTask task([&](FnTask* self) {
    // The abort runs inside this very call: waiting for Process would wait on ourselves.
    self->ExecuteInMainThread(
      [&] {
        self->Abort(true);
        abortReturned = true;
      },
      true);
  });
  ASSERT_TRUE(task.Run(true, false));
  waitUntil([&] { return !task.IsActive(); });
  EXPECT_TRUE(abortReturned);
  EXPECT_TRUE(task.aborted);
}

TEST(TaskInvalidate, DropsTheEndNotification)
{
  std::atomic<bool> done{false};
  FnTask task([&](FnTask*) { done = true; });
  ASSERT_TRUE(task.Run(true, false));
  while (!done)
    std::this_thread::yield();
  task.Invalidate();
  waitUntil([&] { return !task.IsActive(); });
  QCoreApplication::processEvents();
  VyThreadUtils::drainMainThreadCalls();
  EXPECT_FALSE(task.finished);
  EXPECT_FALSE(task.aborted);
  // Invalidated, the task can run again.
  EXPECT_TRUE(task.Run(true, true));
  EXPECT_TRUE(task.finished);
}

TEST(TaskProcessError, EndsAsAnAbort)
{
  FnTask task([](FnTask*) { throw OdError(eInvalidInput); });
  ASSERT_TRUE(task.Run(true, true));
  EXPECT_TRUE(task.aborted);
  EXPECT_FALSE(task.finished);
}

TEST(InlineTask, RunsAwayFromTheMainThreadWhileServingItsCalls)
{
  std::atomic<QThread*> bodyThread{nullptr};
  std::atomic<QThread*> callThread{nullptr};
  VyThreadUtils::Task* given = nullptr;
  const bool ok = VyThreadUtils::RunInlineTask(
    [&](Task* task) {
      given = task;
      bodyThread = QThread::currentThread();
      task->GetProgressor()->SetInterval(0, 20);
      Task::StaticExecuteInMainThread([&] { callThread = QThread::currentThread(); }, true, true);
    },
    CVyString(L"Opening: a.dwg"), CVyString(L"Loading..."), 2, CVyString(), 0, true, false);
  EXPECT_TRUE(ok);
  EXPECT_NE(given, nullptr);
  EXPECT_NE(bodyThread.load(), mainThread());
  EXPECT_EQ(callThread.load(), mainThread());
}

TEST(InlineTask, ErrorReachesTheCaller)
{
  EXPECT_THROW(VyThreadUtils::RunInlineTask([](Task*) { throw OdError(eFileNotFound); }, CVyString(L"t"),
                                            CVyString(L"x")),
               OdError);
}

TEST(InlineTask, OffTheMainThreadRunsOnTheCallingThread)
{
  std::promise<std::pair<std::thread::id, std::thread::id>> where;
  std::thread worker([&] {
    std::thread::id body;
    VyThreadUtils::RunInlineTask([&](Task*) { body = std::this_thread::get_id(); }, CVyString(L"t"),
                                 CVyString(L"x"));
    where.set_value({std::this_thread::get_id(), body});
  });
  worker.join();
  const auto ids = where.get_future().get();
  EXPECT_EQ(ids.first, ids.second);
}

namespace
{
class RecordingExtension : public CVyDbExtension
{
public:
  void ExecuteInMainThread(std::function<void()> fn) override
  {
    ++calls;
    fn();
  }
  int calls = 0;
};
} // namespace

TEST(DbExtensionHook, ServedByTheInstalledExtensionElseByTheKernel)
{
  {
    RecordingExtension extension;
    SetVyDbExtension(&extension);
    bool ran = false;
    CVyDbExtension::StaticExecuteInMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(extension.calls, 1);
  }
  // Destroying the installed extension uninstalls it.
  EXPECT_EQ(GetVyDbExtension(), nullptr);
  ASSERT_NE(CVyDbExtension::GetMainThreadRunner(), nullptr);

  std::atomic<QThread*> ranOn{nullptr};
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    CVyDbExtension::StaticExecuteInMainThread([&] { ranOn = QThread::currentThread(); });
    returned = ranOn.load() != nullptr;
    VyThreadUtils::NotifyWaiters();
  });
  waitUntil([&] { return returned.load(); });
  worker.join();
  EXPECT_EQ(ranOn.load(), mainThread());
}
