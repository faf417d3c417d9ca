#include "cvyworkerthread.h"

#include <QDebug>

#include <exception>

void CVyWorkerTelemetry::enter(State state)
{
  // An abort sticks: a task aborted while it ran is not reported finished.
  State current = m_state.load();
  while (current != kAborted && !m_state.compare_exchange_weak(current, state)) {
  }
  if (current != kAborted && state == kBusy)
    ++m_busyCount;
}

IVyWorkerThreads::~IVyWorkerThreads() = default;

CVyWorkerThread::CVyWorkerThread(QObject* parent) : QThread(parent) {}

CVyWorkerThread::~CVyWorkerThread() = default;

void CVyWorkerThread::run()
{
  try {
    runPrologue();
    runBody();
  } catch (const std::exception& error) {
    qWarning() << "CVyWorkerThread::run: exception caught:" << error.what();
  } catch (...) {
    qWarning() << "CVyWorkerThread::run: exception caught";
  }
  try {
    runEpilogue();
  } catch (...) {
    qWarning() << "CVyWorkerThread::run: exception caught in the epilogue";
  }
  m_telemetry.enterFinishedState();
}

void CVyWorkerThread::waitCondition(IVyWorkerThreads*, QWaitCondition& condition, QReadWriteLock& lock,
                                    const std::function<bool()>& done)
{
  while (!done())
    condition.wait(&lock, 50);
}

bool CVyWorkerThread::acquireSemaphore(IVyWorkerThreads* pool, QSemaphore& semaphore, int count)
{
  while (!semaphore.tryAcquire(count, 50))
    if (pool && !pool->isRunning())
      return false;
  return true;
}
