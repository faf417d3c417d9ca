#pragma once

#include <functional>
#include <memory>

#include <QRunnable>

#include "corekernel_export.h"
#include "cvystring.h"
#include "vyprogressorutils.h"

namespace VyThreadUtils
{
struct TaskState;

// Background work with a progress side. Process runs away from the main thread; OnFinished or
// OnAborted follow on the main thread. A derived class that can be destroyed while it runs
// calls Abort(true) in its own destructor, since Process may use its members.
class COREKERNEL_EXPORT Task : public QRunnable, public VyProgressorUtils::Progressible
{
public:
  Task();
  ~Task() override;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  // The work. An exception ends the run as an abort does (logged).
  virtual void Process() = 0;
  // On the main thread after Process returned, unless the run was invalidated meanwhile.
  virtual void OnFinished();
  virtual void OnAborted();

  // background: Process on a pool thread, else on the calling thread. wait: return after the
  // end notification ran; a waiting main thread serves main-thread calls meanwhile.
  // False (nothing started) while the task is active.
  bool Run(bool background = true, bool wait = false);
  // Asks Process to stop (IsAborted turns true). With wait, returns once Process returned,
  // except when that cannot happen first: called from the task's own thread, or from inside a
  // main-thread call the task is blocked on.
  void Abort(bool wait);
  // Forgets the current run: an end notification not yet delivered is dropped, and the task is
  // inactive once Process has returned.
  void Invalidate();
  // From Run until the end notification ran (or the run was invalidated and Process returned).
  bool IsActive() const;
  // Thread-safe; asked by Process and its pool threads.
  bool IsAborted() const;
  void SetUserInteractionsAllowed(bool allowed);
  bool AreUserInteractionsAllowed() const;

  // As StaticExecuteInMainThread, for this task's threads (pool threads included): an Abort with
  // wait on the main thread serves these calls instead of waiting on them.
  bool ExecuteInMainThread(const std::function<void()>& fn, bool wait);

  // Runs fn on the main thread: inline when called there, else queued; with wait the caller
  // blocks until it ran (an exception fn throws reaches the caller). Returns whether fn ran.
  // interactive marks a call that shows UI; it is served like any other.
  static bool StaticExecuteInMainThread(const std::function<void()>& fn, bool wait = true,
                                        bool interactive = false);
  // The progressor of the task whose Process runs on the calling thread, else null.
  static VyProgressorUtils::Progressor* GetStaticProgressor();
  // The task whose Process runs on the calling thread, else null.
  static Task* GetCurrentTask();

private:
  void run() override;
  void execute();
  void deliverEnd(bool aborted);
  friend struct TaskState;

  std::shared_ptr<TaskState> m_state;
};

// Runs fn with progress while the caller waits and returns whether it ran to its end. On the main
// thread fn runs on a pool thread and main-thread calls are served meanwhile; elsewhere it runs
// on the calling thread. fn gets the running task (for its progressor). An exception fn throws
// reaches the caller. Progress modes: 0 none, 1 busy, 2 percent; a dialog shows only with the
// interface on and after a short delay.
COREKERNEL_EXPORT bool RunInlineTask(const std::function<void(Task*)>& fn, const CVyString& title,
                                     const CVyString& text, int progressMode = 2,
                                     const CVyString& secondText = CVyString(), int secondMode = 0,
                                     bool allowUserInteractions = true, bool cancellable = false);

// True on the thread of the Qt application object (before it exists: the thread that loaded the
// kernel).
COREKERNEL_EXPORT bool IsMainThread();
// Runs every queued main-thread call; does nothing off the main thread. Code that blocks the
// main thread on other threads calls it (or WaitServingMainThreadCalls) so that they cannot deadlock.
COREKERNEL_EXPORT void drainMainThreadCalls();
// Blocks until done() answers true. On the main thread, queued main-thread calls are served
// meanwhile. done is asked again whenever a call ran or a task changed state, and at least
// every 100 ms.
COREKERNEL_EXPORT void WaitServingMainThreadCalls(const std::function<bool()>& done);
// Wakes waiters of WaitServingMainThreadCalls to ask their condition again.
COREKERNEL_EXPORT void NotifyWaiters();
} // namespace VyThreadUtils
