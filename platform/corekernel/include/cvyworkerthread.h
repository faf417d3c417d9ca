#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QReadWriteLock>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

#include "corekernel_export.h"

// Where a task or a worker thread is: waiting, running, done or aborted. An aborted record stays
// aborted until it is reset. Any thread may read and move it.
class COREKERNEL_EXPORT CVyWorkerTelemetry
{
public:
  enum State
  {
    kNone = 0,
    kAwait,
    kBusy,
    kFinished,
    kAborted,
  };

  State state() const { return m_state; }
  bool isAwaiting() const { return m_state == kAwait; }
  bool isBusy() const { return m_state == kBusy; }
  bool isFinished() const { return m_state == kFinished; }
  bool isAborted() const { return m_state == kAborted; }

  void enterAwaitState() { enter(kAwait); }
  void enterBusyState() { enter(kBusy); }
  void enterFinishedState() { enter(kFinished); }
  void enterAbortedState() { m_state = kAborted; }
  void reset() { m_state = kNone; }

  // How often the record went busy.
  int busyCount() const { return m_busyCount; }

private:
  void enter(State state);

  std::atomic<State> m_state{kNone};
  std::atomic<int> m_busyCount{0};
};

// The pool a worker thread belongs to, as the kernel's worker functions see it.
class COREKERNEL_EXPORT IVyWorkerThreads
{
public:
  enum Ctl
  {
    kWaitForEnd = 1,
    kAbortRunning = 2,
  };

  virtual ~IVyWorkerThreads();
  virtual bool isRunning() const = 0;
  virtual void resizePool(unsigned int count) = 0;
  virtual void clear() = 0;
  virtual void abort() = 0;
  virtual void join() = 0;
  virtual void start() = 0;
  virtual void start(unsigned int count) = 0;
  virtual void stop(Ctl ctl) = 0;
  virtual void pause(Ctl ctl) = 0;
  virtual void resume() = 0;
  virtual void yieldCurrentThread() = 0;
  virtual void waitCondition(QWaitCondition& condition, QReadWriteLock& lock,
                             const std::function<bool()>& done) = 0;
  virtual bool acquireSemaphore(QSemaphore& semaphore, int count) = 0;
};

// Base of the worker threads: run is the prologue, the body and the epilogue; an exception that
// leaves the body is logged and ends the thread cleanly (through QThread it would end the
// process). Owns the telemetry of the thread.
class COREKERNEL_EXPORT CVyWorkerThread : public QThread
{
  Q_OBJECT
public:
  explicit CVyWorkerThread(QObject* parent = nullptr);
  ~CVyWorkerThread() override;

  CVyWorkerTelemetry& telemetry() { return m_telemetry; }
  const CVyWorkerTelemetry& telemetry() const { return m_telemetry; }

  // Waits on the condition with the lock held (read or write) until done answers true; wakes
  // now and then to ask again, so that a wake-up sent before the wait is not lost.
  static void waitCondition(IVyWorkerThreads* pool, QWaitCondition& condition, QReadWriteLock& lock,
                            const std::function<bool()>& done);
  // Takes count units; gives up (false) when the pool stops running meanwhile.
  static bool acquireSemaphore(IVyWorkerThreads* pool, QSemaphore& semaphore, int count);

protected:
  void run() override;
  virtual void runPrologue() {}
  virtual void runBody() {}
  virtual void runEpilogue() {}
  // Around each message (task) the body handles.
  virtual void runMessagePrologue() {}
  virtual void runMessageEpilogue() {}
  virtual void runMessageErrorEpilogue() {}

private:
  CVyWorkerTelemetry m_telemetry;
};
