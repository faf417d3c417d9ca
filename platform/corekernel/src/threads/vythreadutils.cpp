#include "vythreadutils.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QThreadPool>

#include "DbExtension.h"
#include "OdError.h"
#include "cvylogging.h"
#include "cvytestutils.h"

namespace VyThreadUtils
{
// Everything shared between threads here is guarded by one mutex; one condition wakes every
// waiter (workers waiting for their main-thread call, main-thread waiters, task waiters).
namespace
{
std::mutex& gate()
{
  static std::mutex m;
  return m;
}

std::condition_variable& wakeup()
{
  static std::condition_variable cv;
  return cv;
}

struct MainThreadCall
{
  std::function<void()> fn;
  std::shared_ptr<TaskState> task;
  bool wait = false;
  bool done = false;
  bool ran = false;
  std::exception_ptr error;
};

std::deque<std::shared_ptr<MainThreadCall>>& pending()
{
  static std::deque<std::shared_ptr<MainThreadCall>> calls;
  return calls;
}

// Before a QCoreApplication exists the main thread is the one that loaded the kernel.
const std::thread::id g_loadThread = std::this_thread::get_id();

thread_local Task* t_currentTask = nullptr;

// Bumped with every state change, so a waiter never sleeps through one.
unsigned long long g_wakeSeq = 0;

void signalWaiters()
{
  {
    std::lock_guard<std::mutex> lock(gate());
    ++g_wakeSeq;
  }
  wakeup().notify_all();
}

QThreadPool& taskPool()
{
  // Own pool: long tasks must not take the threads of QThreadPool::globalInstance(), and tasks
  // blocked on main-thread calls must not keep an inline load from starting. Never destroyed:
  // workers may still be ending while the process exits.
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(std::max(16, QThread::idealThreadCount() * 2));
    p->setExpiryTimeout(30000);
    return p;
  }();
  return *pool;
}

void postDrain()
{
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
      app, [] { drainMainThreadCalls(); }, Qt::QueuedConnection);
}
} // namespace

struct TaskState
{
  Task* owner = nullptr;
  bool processRunning = false;
  bool endPending = false;
  bool endAborted = false;
  unsigned long long generation = 0;
  int mainCallsRunning = 0;
  std::thread::id worker;
  std::atomic<bool> aborted{false};
  std::atomic<bool> userInteractions{true};
};

namespace
{
thread_local std::shared_ptr<TaskState> t_currentState;

bool executeInMainThread(const std::function<void()>& fn, bool wait, const std::shared_ptr<TaskState>& task)
{
  if (!fn)
    return false;
  if (IsMainThread()) {
    fn();
    return true;
  }
  auto call = std::make_shared<MainThreadCall>();
  call->fn = fn;
  call->task = task;
  call->wait = wait;
  {
    std::lock_guard<std::mutex> lock(gate());
    pending().push_back(call);
  }
  signalWaiters();
  postDrain();
  if (!wait)
    return false;
  std::unique_lock<std::mutex> lock(gate());
  wakeup().wait(lock, [&] { return call->done; });
  if (call->error)
    std::rethrow_exception(call->error);
  return call->ran;
}
} // namespace

bool IsMainThread()
{
  if (QCoreApplication* app = QCoreApplication::instance())
    return QThread::currentThread() == app->thread();
  return std::this_thread::get_id() == g_loadThread;
}

void drainMainThreadCalls()
{
  if (!IsMainThread())
    return;
  for (;;) {
    std::shared_ptr<MainThreadCall> call;
    {
      std::lock_guard<std::mutex> lock(gate());
      if (pending().empty())
        break;
      call = pending().front();
      pending().pop_front();
      if (call->task)
        ++call->task->mainCallsRunning;
    }
    std::exception_ptr error;
    bool ran = false;
    try {
      call->fn();
      ran = true;
    } catch (...) {
      error = std::current_exception();
    }
    if (error && !call->wait) {
      // Nobody waits to receive it: say what went wrong and go on.
      try {
        std::rethrow_exception(error);
      } catch (const OdError& e) {
        vyLog(QStringLiteral("Main-thread call failed: %1").arg(vyErrorText(e)));
      } catch (const std::exception& e) {
        vyLog(QStringLiteral("Main-thread call failed: %1").arg(QString::fromUtf8(e.what())));
      } catch (...) {
        vyLog(QStringLiteral("Main-thread call failed"));
      }
      error = nullptr;
    }
    {
      std::lock_guard<std::mutex> lock(gate());
      call->ran = ran;
      call->error = error;
      call->done = true;
      if (call->task)
        --call->task->mainCallsRunning;
    }
    signalWaiters();
  }
}

namespace
{
// The one waiting loop; tick (may be empty) runs unlocked about every 100 ms.
void waitServing(const std::function<bool()>& done, const std::function<void()>& tick)
{
  const bool mainThread = IsMainThread();
  std::unique_lock<std::mutex> lock(gate());
  for (;;) {
    const unsigned long long seen = g_wakeSeq;
    lock.unlock();
    const bool finished = done();
    lock.lock();
    if (finished)
      return;
    if (mainThread && !pending().empty()) {
      lock.unlock();
      drainMainThreadCalls();
      lock.lock();
      continue;
    }
    if (g_wakeSeq == seen)
      wakeup().wait_for(lock, std::chrono::milliseconds(100));
    if (tick) {
      lock.unlock();
      tick();
      lock.lock();
    }
  }
}
} // namespace

void WaitServingMainThreadCalls(const std::function<bool()>& done)
{
  if (done)
    waitServing(done, {});
}

void NotifyWaiters() { signalWaiters(); }

// ---- Task ----

Task::Task() : m_state(std::make_shared<TaskState>())
{
  setAutoDelete(false);
  m_state->owner = this;
}

Task::~Task()
{
  bool running;
  {
    std::lock_guard<std::mutex> lock(gate());
    m_state->owner = nullptr;
    ++m_state->generation;
    m_state->endPending = false;
    running = m_state->processRunning && m_state->worker != std::this_thread::get_id();
  }
  // Not started yet: take it back from the pool, so no thread runs a destroyed task later; a
  // worker that took it already finds it aborted.
  if (running)
    m_state->aborted = true;
  if (running && taskPool().tryTake(this)) {
    std::lock_guard<std::mutex> lock(gate());
    m_state->processRunning = false;
    running = false;
  }
  if (running) {
    auto state = m_state;
    waitServing(
      [state] {
        std::lock_guard<std::mutex> lock(gate());
        return !state->processRunning;
      },
      {});
  }
}

void Task::OnFinished() {}
void Task::OnAborted() {}

bool Task::Run(bool background, bool wait)
{
  unsigned long long generation;
  {
    std::lock_guard<std::mutex> lock(gate());
    if (m_state->processRunning || m_state->endPending)
      return false;
    m_state->processRunning = true;
    m_state->aborted = false;
    generation = ++m_state->generation;
  }
  GetProgressor()->Reset();
  if (background)
    taskPool().start(this);
  else
    execute();
  if (wait) {
    auto state = m_state;
    waitServing(
      [state, generation] {
        std::lock_guard<std::mutex> lock(gate());
        return state->generation != generation || (!state->processRunning && !state->endPending);
      },
      {});
  }
  return true;
}

void Task::run() { execute(); }

void Task::execute()
{
  auto state = m_state;
  unsigned long long generation;
  {
    std::lock_guard<std::mutex> lock(gate());
    state->worker = std::this_thread::get_id();
    generation = state->generation;
  }
  Task* previousTask = t_currentTask;
  std::shared_ptr<TaskState> previousState = t_currentState;
  t_currentTask = this;
  t_currentState = state;
  std::exception_ptr error;
  try {
    // Aborted before it started: nothing to do.
    if (!state->aborted)
      Process();
  } catch (const OdError& e) {
    error = std::current_exception();
    vyLog(QStringLiteral("Task failed: %1").arg(vyErrorText(e)));
  } catch (const std::exception& e) {
    error = std::current_exception();
    vyLog(QStringLiteral("Task failed: %1").arg(QString::fromUtf8(e.what())));
  } catch (...) {
    error = std::current_exception();
    vyLog(QStringLiteral("Task failed"));
  }
  t_currentTask = previousTask;
  t_currentState = previousState;

  const bool aborted = state->aborted || error;
  bool deliver = false;
  {
    // From here on the task object may be gone as soon as the lock is released.
    std::lock_guard<std::mutex> lock(gate());
    state->processRunning = false;
    state->worker = std::thread::id();
    if (state->generation == generation && state->owner) {
      state->endPending = true;
      state->endAborted = aborted;
      deliver = true;
    }
    ++g_wakeSeq;
  }
  wakeup().notify_all();
  if (deliver) {
    executeInMainThread(
      [state, generation] {
        Task* owner;
        bool aborted;
        {
          std::lock_guard<std::mutex> lock(gate());
          if (!state->owner || state->generation != generation || !state->endPending)
            return;
          owner = state->owner;
          aborted = state->endAborted;
        }
        owner->deliverEnd(aborted);
      },
      false, nullptr);
  }
}

void Task::deliverEnd(bool aborted)
{
  {
    std::lock_guard<std::mutex> lock(gate());
    m_state->endPending = false;
  }
  signalWaiters();
  if (aborted)
    OnAborted();
  else
    OnFinished();
}

void Task::Abort(bool wait)
{
  m_state->aborted = true;
  signalWaiters();
  if (!wait)
    return;
  auto state = m_state;
  {
    std::lock_guard<std::mutex> lock(gate());
    if (!state->processRunning || state->worker == std::this_thread::get_id())
      return;
  }
  // Waiting inside a main-thread call of this task would wait on a thread that waits on us.
  waitServing(
    [state] {
      std::lock_guard<std::mutex> lock(gate());
      return !state->processRunning || state->mainCallsRunning > 0;
    },
    {});
}

void Task::Invalidate()
{
  {
    std::lock_guard<std::mutex> lock(gate());
    ++m_state->generation;
    m_state->endPending = false;
    if (!m_state->processRunning)
      m_state->aborted = false;
  }
  signalWaiters();
}

bool Task::IsActive() const
{
  std::lock_guard<std::mutex> lock(gate());
  return m_state->processRunning || m_state->endPending;
}

bool Task::IsAborted() const { return m_state->aborted; }

void Task::SetUserInteractionsAllowed(bool allowed) { m_state->userInteractions = allowed; }

bool Task::AreUserInteractionsAllowed() const { return m_state->userInteractions; }

bool Task::ExecuteInMainThread(const std::function<void()>& fn, bool wait)
{
  return executeInMainThread(fn, wait, m_state);
}

bool Task::StaticExecuteInMainThread(const std::function<void()>& fn, bool wait, bool /*interactive*/)
{
  return executeInMainThread(fn, wait, t_currentState);
}

VyProgressorUtils::Progressor* Task::GetStaticProgressor()
{
  return t_currentTask ? t_currentTask->GetProgressor() : nullptr;
}

Task* Task::GetCurrentTask() { return t_currentTask; }

// ---- Inline tasks ----

namespace
{
class InlineTask : public Task
{
public:
  explicit InlineTask(const std::function<void(Task*)>& fn) : m_fn(fn) {}
  // The caller receives what fn throws, so it is kept here rather than logged as a failed task.
  void Process() override
  {
    try {
      m_fn(this);
    } catch (...) {
      m_error = std::current_exception();
    }
  }
  std::exception_ptr m_error;

private:
  std::function<void(Task*)> m_fn;
};

bool progressDialogAllowed()
{
  return CVyTestUtils::IsGUIEnabled() && qobject_cast<QApplication*>(QCoreApplication::instance());
}
} // namespace

bool RunInlineTask(const std::function<void(Task*)>& fn, const CVyString& title, const CVyString& text,
                   int progressMode, const CVyString& secondText, int secondMode, bool allowUserInteractions,
                   bool cancellable)
{
  if (!fn)
    return false;
  InlineTask task(fn);
  task.SetUserInteractionsAllowed(allowUserInteractions);
  VyProgressorUtils::Progressor* progressor = task.GetProgressor();
  progressor->SetDefaultProgressLabel(text);

  if (!IsMainThread()) {
    // No display to keep alive here: run on the caller's own thread.
    task.Run(false, false);
  } else {
    task.Run(true, false);
    QElapsedTimer shown;
    shown.start();
    QPointer<QProgressDialog> dialog;
    const bool display = progressMode != 0 && progressDialogAllowed();
    auto tick = [&] {
      if (!display)
        return;
      // Short loads show nothing; a dialog for longer ones, kept painted.
      if (!dialog && shown.elapsed() >= 500) {
        dialog = new QProgressDialog(QApplication::activeWindow());
        dialog->setWindowTitle(title);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setRange(0, progressMode == 2 ? 100 : 0);
        dialog->setMinimumDuration(0);
        if (!cancellable)
          dialog->setCancelButton(nullptr);
        dialog->show();
      }
      if (dialog) {
        CVyString label = progressor->GetLabel();
        if (secondMode != 0 && !secondText.isEmpty())
          label += CVyString(L"\n") + secondText;
        dialog->setLabelText(label);
        if (progressMode == 2)
          dialog->setValue(static_cast<int>(progressor->GetPosition()));
        if (dialog->wasCanceled())
          task.Abort(false);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
    };
    waitServing([&task] { return !task.IsActive(); }, tick);
    delete dialog.data();
  }
  // Off the main thread the end notification is queued there and dropped with the task; the
  // caller needs only the result.
  if (task.m_error)
    std::rethrow_exception(task.m_error);
  return !task.IsAborted();
}

// The SDK's main-thread hook is served by the kernel whenever no database extension is installed.
namespace
{
void serveDbExtensionCall(const std::function<void()>& fn)
{
  Task::StaticExecuteInMainThread(fn, true, false);
}

const bool g_registered = [] {
  CVyDbExtension::SetMainThreadRunner(&serveDbExtensionCall);
  return true;
}();
} // namespace
} // namespace VyThreadUtils
