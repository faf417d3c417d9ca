/*
 * Runs queued tasks on a set of threads that can be started, paused, stopped and resized.
 * enqueue() counts a task as pending, appends it and releases one semaphore permit; a worker takes
 * the permit, removes the task, runs it and lowers the count, and the last one wakes those waiting
 * in awaitIdle(). Stopping and pausing use the same semaphore: a stop flag is set first, then many
 * permits are released, so that woken workers see the flag and leave their loop. The control
 * methods hold a recursive state lock, as they call one another. An abort refuses new tasks and
 * marks the current ones, but does not interrupt them.
 */
#pragma once

// A pool of worker threads that take shared tasks from a blocking queue. A task is a QObject
// with a CVyWorkerTelemetry (telemetry()) and a virtual run(Locals&); the pool moves the task's
// telemetry through await, busy and finished or aborted.
#include <QDebug>
#include <QList>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QSharedPointer>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>

#include "OdError.h"
#include "cvyworkerthread.h"

// A first-in, first-out list behind a lock. Taking from an empty list returns a null pointer and
// does not block.
template <class Task, class Ptr = QSharedPointer<Task>>
class TVySharedQueue
{
public:
  void enqueue(const Ptr& task)
  {
    QWriteLocker lock(&m_lock);
    m_items.append(task);
  }
  Ptr dequeue()
  {
    QWriteLocker lock(&m_lock);
    return m_items.isEmpty() ? Ptr() : m_items.takeFirst();
  }
  // The number of tasks removed.
  int clear()
  {
    // The tasks are swapped out under the lock and released after it, so no task's destructor runs
    // while the lock is held.
    QList<Ptr> old;
    {
      QWriteLocker lock(&m_lock);
      old.swap(m_items);
    }
    return old.size();
  }
  int count() const
  {
    QReadLocker lock(&m_lock);
    return m_items.size();
  }

protected:
  mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
  QList<Ptr> m_items;
};

// Adds a semaphore that counts the queued tasks. dequeue() itself still does not block: the taker
// first acquires a permit from m_available and then dequeues.
template <class Task, class Ptr = QSharedPointer<Task>>
class TVySharedBlockingQueue : public TVySharedQueue<Task, Ptr>
{
public:
  // Enough permits to wake every thread that waits; a fixed amount, as adding INT_MAX to a
  // semaphore that still holds permits would overflow its count.
  static constexpr int kWakeAll = 1 << 24;

  ~TVySharedBlockingQueue()
  {
    this->clear();
    m_stopped = 1;
    m_available.release(kWakeAll);
  }
  void enqueue(const Ptr& task)
  {
    // The task goes in before its permit, so a thread woken by the permit finds it.
    TVySharedQueue<Task, Ptr>::enqueue(task);
    m_available.release();
  }
  // One permit per queued task again, after a stop or a clear left permits without tasks.
  void resetPermits()
  {
    QWriteLocker lock(&this->m_lock);
    // Drains whatever the wake-up left over and counts anew: after a pause with 3 tasks still
    // queued, 3 permits remain.
    m_available.tryAcquire(m_available.available());
    m_available.release(this->m_items.size());
  }

  QSemaphore m_available{0};
  std::atomic<int> m_stopped{0};
};

// Declared ahead because the worker names its pool and the pool holds its workers; the worker's
// longer methods are defined once both types are complete.
template <class Task, class Thread, class Locals>
class TVyWorkers;

template <class Task, class Base, class Locals>
class TVyWorkerThread : public Base
{
public:
  using Pool = TVyWorkers<Task, TVyWorkerThread, Locals>;
  friend Pool;

  explicit TVyWorkerThread(Pool* pool) : Base(nullptr), m_pool(pool) {}
  ~TVyWorkerThread() override = default;

  // The copy keeps the task alive for the caller even after the worker has moved on. It is null
  // between tasks.
  QSharedPointer<Task> currentTask() const
  {
    QReadLocker lock(&m_taskLock);
    return m_task;
  }
  bool isStarted() const { return m_started; }

  // Only marks the telemetry and does not interrupt run(). runBody() then leaves the aborted state
  // in place instead of setting finished.
  virtual void abortCurrentTask()
  {
    QReadLocker lock(&m_taskLock);
    if (m_task)
      m_task->telemetry().enterAbortedState();
  }
  // While this is set, the worker still takes tasks from the queue but marks them as aborted
  // without running them.
  virtual void beginAbort() { m_aborting = 1; }
  virtual void endAbort() { m_aborting = 0; }

protected:
  void runBody() override;

private:
  void setCurrentTask(const QSharedPointer<Task>& task)
  {
    QWriteLocker lock(&m_taskLock);
    m_task = task;
  }
  void notifyStarted();
  void messageDone();

  mutable QReadWriteLock m_taskLock;
  QSharedPointer<Task> m_task;
  Pool* m_pool;
  std::atomic<int> m_aborting{0};
  // Waited on with the pool's m_startedLock, which also guards m_started.
  QWaitCondition m_startedCondition;
  bool m_started = false;
};

// The pool is itself the Locals object handed to each task's run(), so all workers share one
// instance.
template <class Task, class Thread, class Locals>
class TVyWorkers : public IVyWorkerThreads, public Locals, public TVySharedBlockingQueue<Task>
{
  using Queue = TVySharedBlockingQueue<Task>;
  friend Thread;

public:
  // A count of -1, passed as an unsigned value, is replaced by derivedThreadCount() when the pool
  // starts.
  explicit TVyWorkers(unsigned int count) : m_threadCount(static_cast<int>(count)) {}
  ~TVyWorkers() override
  {
    // A paused pool is no longer running, so stop() returns at once; the wait below still lets its
    // last threads end before they are released.
    QWriteLocker lock(&m_stateLock);
    stop(kAbortRunning);
    for (const QSharedPointer<Thread>& thread : m_threads)
      if (thread)
        thread->wait();
    m_threads.resize(0);
  }
  TVyWorkers(const TVyWorkers&) = delete;
  TVyWorkers& operator=(const TVyWorkers&) = delete;

  // 3/4 of the processors, 1 to 4.
  static int derivedThreadCount()
  {
    int n = QThread::idealThreadCount();
    // Truncates toward zero: 2 processors give 1.50002 and so 1, 4 give 3, and 8 give 6, which is
    // capped at 4. A single one gives 0 and is raised to 1.
    n = static_cast<int>(n - 0.24999 * n);
    return std::min(std::max(n, 1), 4);
  }

  bool isRunning() const override
  {
    QReadLocker lock(&m_stateLock);
    return m_running;
  }
  void resizePool(unsigned int count) override
  {
    QWriteLocker lock(&m_stateLock);
    // Shrinking restarts the pool: a running one has its tasks aborted and its queue emptied
    // first, and one that was not running is started as well.
    if (m_threads.size() > static_cast<int>(count)) {
      stop(static_cast<Ctl>(kWaitForEnd | kAbortRunning));
      start(count);
      return;
    }
    m_threadCount = static_cast<int>(count);
    if (m_threadCount == -1)
      m_threadCount = derivedThreadCount();
    // New slots stay null until launch() creates their threads, hence the null checks in the loops
    // over m_threads.
    m_threads.resize(m_threadCount);
  }
  void clear() override
  {
    int removed = 0;
    {
      QWriteLocker lock(&m_stateLock);
      removed = Queue::clear();
    }
    forget(removed);
  }
  // The workers empty the queue themselves: each remaining task is taken, marked as aborted and
  // counted off, until none is pending. Only the call that began the abort ends it.
  void abort() override
  {
    QWriteLocker lock(&m_stateLock);
    const bool began = beginAbort();
    awaitIdle(0);
    if (began)
      endAbort();
  }
  // Waits for the threads to end, not for the tasks. Idle workers block on the semaphore, so
  // stop() or pause() has to come first.
  void join() override
  {
    QWriteLocker lock(&m_stateLock);
    for (const QSharedPointer<Thread>& thread : m_threads)
      if (thread)
        thread->wait();
  }
  void start() override
  {
    QWriteLocker lock(&m_stateLock);
    if (m_threadCount == -1)
      m_threadCount = derivedThreadCount();
    if (m_running)
      return;
    // Threads left ending by a stop or pause without kWaitForEnd must be gone first, as
    // QThread::start() does nothing on a thread that still runs.
    for (const QSharedPointer<Thread>& thread : m_threads)
      if (thread)
        thread->wait();
    launch();
  }
  // On a running pool the count is only stored and takes effect at the next launch.
  void start(unsigned int count) override
  {
    QWriteLocker lock(&m_stateLock);
    m_threadCount = static_cast<int>(count);
    start();
  }
  void resume() override
  {
    QWriteLocker lock(&m_stateLock);
    if (m_running)
      return;
    launch();
  }
  void stop(Ctl ctl) override
  {
    QWriteLocker lock(&m_stateLock);
    if (!m_running)
      return;
    // The removed tasks never run; they stay counted as pending (awaitIdle after a stop does not
    // return), as the pool has always done.
    Queue::clear();
    // The flag must be set before the permits are released; otherwise a woken worker could go on
    // taking tasks.
    this->m_stopped = 1;
    this->m_available.release(Queue::kWakeAll);
    bool began = false;
    if (ctl & kAbortRunning) {
      began = beginAbort();
      if (began)
        for (const QSharedPointer<Thread>& thread : m_threads)
          if (thread)
            thread->abortCurrentTask();
    }
    m_running = false;
    if (ctl & kWaitForEnd)
      join();
    // Ended only if begun here, so that an abort started by another caller is not cut short.
    if ((ctl & kAbortRunning) && began)
      endAbort();
  }
  // Unlike stop(), keeps the queue: running tasks finish, and the queued ones wait for resume() or
  // start().
  void pause(Ctl ctl) override
  {
    QWriteLocker lock(&m_stateLock);
    if (!m_running)
      return;
    this->m_stopped = 1;
    this->m_available.release(Queue::kWakeAll);
    m_running = false;
    if (ctl & kWaitForEnd)
      join();
  }
  void yieldCurrentThread() override { usleep(500); }
  void waitCondition(QWaitCondition& condition, QReadWriteLock& lock, const std::function<bool()>& done) override
  {
    CVyWorkerThread::waitCondition(this, condition, lock, done);
  }
  bool acquireSemaphore(QSemaphore& semaphore, int count) override
  {
    return CVyWorkerThread::acquireSemaphore(this, semaphore, count);
  }

  // False while an abort is under way: the task is not queued.
  bool enqueue(const QSharedPointer<Task>& task)
  {
    if (m_aborting || !task)
      return false;
    // State and count are set before the task is queued, because a worker may take it at once and
    // would otherwise count it off before it was counted.
    task->telemetry().enterAwaitState();
    ++m_pending;
    Queue::enqueue(task);
    return true;
  }
  // Until no task is pending; the argument is not used.
  void awaitIdle(unsigned long)
  {
    awaitStarted();
    if (m_pending == 0) {
      m_idleCondition.wakeAll();
      return;
    }
    QWriteLocker lock(&m_idleLock);
    waitCondition(m_idleCondition, m_idleLock, [this] { return m_pending == 0; });
  }
  void awaitStarted()
  {
    QWriteLocker state(&m_stateLock);
    QWriteLocker started(&m_startedLock);
    if (m_startedCount >= m_threads.size())
      return;
    for (const QSharedPointer<Thread>& thread : m_threads)
      if (thread)
        waitCondition(thread->m_startedCondition, m_startedLock, [&] { return thread->m_started; });
  }
  // Returns true to the caller that has to call endAbort(), false if an abort is already under
  // way. The lock makes the test and the setting one step.
  bool beginAbort()
  {
    {
      QWriteLocker lock(&m_abortLock);
      if (m_aborting)
        return false;
      m_aborting = true;
    }
    for (const QSharedPointer<Thread>& thread : m_threads)
      if (thread) {
        // The flag comes first. A worker stores its task before reading the flag, so it either
        // sees the flag and skips the task, or the next call finds that task and marks it.
        thread->beginAbort();
        thread->abortCurrentTask();
      }
    return true;
  }
  void endAbort()
  {
    if (!m_aborting)
      return;
    // The threads are cleared before the pool's own flag, so enqueue() accepts tasks again only
    // when no worker would skip them.
    for (const QSharedPointer<Thread>& thread : m_threads)
      if (thread)
        thread->endAbort();
    m_aborting = false;
  }

  qint64 pending() const { return m_pending; }
  int threadCount() const
  {
    QReadLocker lock(&m_stateLock);
    return m_threadCount;
  }
  // Counts threads, not tasks; threads still ending after a pause are included.
  int liveThreads() const
  {
    QReadLocker lock(&m_stateLock);
    return static_cast<int>(std::count_if(m_threads.begin(), m_threads.end(), [](const QSharedPointer<Thread>& t) {
      return t && t->isRunning();
    }));
  }
  bool isAborting() const { return m_aborting; }

private:
  void launch()
  {
    // The flag and the permits are reset before any thread starts; a worker that found the old
    // flag would leave at once.
    this->m_stopped = 0;
    this->resetPermits();
    m_threads.resize(std::max(m_threadCount, 0));
    for (QSharedPointer<Thread>& thread : m_threads)
      if (!thread)
        thread = QSharedPointer<Thread>(new Thread(this));
    {
      QWriteLocker lock(&m_startedLock);
      m_startedCount = 0;
      for (const QSharedPointer<Thread>& thread : m_threads)
        thread->m_started = false;
    }
    for (const QSharedPointer<Thread>& thread : m_threads) {
      thread->m_aborting = 0;
      thread->start(QThread::NormalPriority);
    }
    m_running = true;
  }
  // Removed tasks never reach messageDone(), so they are counted off here: with 5 pending and 3
  // removed, the 2 being run remain.
  void forget(int removed)
  {
    if (removed > 0 && (m_pending -= removed) <= 0) {
      m_pending = 0;
      m_idleCondition.wakeAll();
    }
  }

  mutable QReadWriteLock m_stateLock{QReadWriteLock::Recursive};
  QReadWriteLock m_idleLock;
  QReadWriteLock m_abortLock;
  QReadWriteLock m_startedLock;
  QVector<QSharedPointer<Thread>> m_threads;
  int m_threadCount;
  int m_startedCount = 0;
  bool m_running = false;
  std::atomic<qint64> m_pending{0};
  QWaitCondition m_idleCondition;
  // Holds about one permit for each worker waiting for a task: released before the wait and taken
  // back after it.
  QSemaphore m_idleThreads{0};
  std::atomic<bool> m_aborting{false};
};

template <class Task, class Base, class Locals>
void TVyWorkerThread<Task, Base, Locals>::notifyStarted()
{
  QWriteLocker lock(&m_pool->m_startedLock);
  m_started = true;
  ++m_pool->m_startedCount;
  m_startedCondition.wakeAll();
}

template <class Task, class Base, class Locals>
void TVyWorkerThread<Task, Base, Locals>::messageDone()
{
  // fetch_sub returns the value before the subtraction, so 1 means that this was the last pending
  // task.
  if (m_pool->m_pending.fetch_sub(1) == 1)
    m_pool->m_idleCondition.wakeAll();
  setCurrentTask(QSharedPointer<Task>());
}

// The worker's loop, left when no task is handed out or an exception is passed on. Each task taken
// ends in exactly one messageDone(), whether it ran, was skipped or threw, as awaitIdle() relies
// on the count.
template <class Task, class Base, class Locals>
void TVyWorkerThread<Task, Base, Locals>::runBody()
{
  setCurrentTask(QSharedPointer<Task>());
  if (m_pool->m_pending == 0)
    m_pool->m_idleCondition.wakeAll();
  notifyStarted();
  for (;;) {
    this->telemetry().enterAwaitState();
    m_pool->m_idleThreads.release();
    m_pool->m_available.acquire();
    // After a stop or pause the queue is not touched, so tasks left in it by a pause stay there.
    const QSharedPointer<Task> task =
      m_pool->m_stopped ? QSharedPointer<Task>() : m_pool->TVyWorkers<Task, TVyWorkerThread, Locals>::Queue::dequeue();
    setCurrentTask(task);
    m_pool->m_idleThreads.tryAcquire();
    if (!task)
      break;
    if (m_aborting) {
      task->telemetry().enterAbortedState();
    } else {
      try {
        this->runMessagePrologue();
        this->telemetry().enterBusyState();
        task->telemetry().enterBusyState();
        task->run(static_cast<Locals&>(*m_pool));
        this->runMessageEpilogue();
      } catch (const OdError& error) {
        // This kind of error is logged and the worker carries on; the task counts as finished
        // unless it was aborted.
        qDebug().noquote() << QStringLiteral("_WorkerBaseTy::runBody: exception caught: OdError '") +
                                QString::fromStdString(error.description().toUtf8()) + QStringLiteral("'.");
        this->runMessageErrorEpilogue();
      } catch (...) {
        // Any other exception ends this thread. The task is closed and counted off before the
        // rethrow, so that waiters are not left with a count that never drops.
        this->runMessageErrorEpilogue();
        if (!task->telemetry().isAborted())
          task->telemetry().enterFinishedState();
        this->telemetry().enterAwaitState();
        messageDone();
        {
          QWriteLocker lock(&m_pool->m_startedLock);
          --m_pool->m_startedCount;
        }
        throw;
      }
      if (!task->telemetry().isAborted())
        task->telemetry().enterFinishedState();
    }
    messageDone();
  }
}
