#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <mutex>

#include "RxThreadPoolService.h"
#include "StaticRxObject.h"

// Spreads a list of independent items over the SDK's thread pool (the "ThreadPool" module):
// every worker takes the next item from a shared position until the list is exhausted or its
// per-item function asks it to stop, so uneven items balance themselves. Without the module the
// whole list runs on the calling thread as worker 0.
namespace Drawcompare
{
// The processors the pool reports; 1 when it reports none or there is no pool.
DRAWCOMPARECORE_EXPORT int GetMaxThreadCount();

// A piece of work whose EntryPoint runs on up to maxWorkers workers at once.
class DRAWCOMPARECORE_EXPORT Apc
{
public:
  virtual ~Apc() = default;
  virtual void EntryPoint(int worker) = 0;
  // Returns when every worker has returned. An exception a worker lets through is raised here
  // (the first one) once all have ended, whatever the pool does with it.
  void Run(int maxWorkers);
  // Keeps the first failure of a worker for Run.
  void Failed(std::exception_ptr failure);

private:
  std::mutex m_failureLock;
  std::exception_ptr m_failure;
};

// What the pool runs for one worker: the work's EntryPoint with the worker's number.
class ApcNumberedWrapper : public OdStaticRxObject<OdApcAtom>
{
public:
  void Set(int worker, Apc* work)
  {
    m_worker = worker;
    m_work = work;
  }
  void apcEntryPoint(OdApcParamType) override
  {
    if (!m_work)
      return;
    // Nothing leaves a pool thread: the failure goes back to the caller of Run.
    try {
      m_work->EntryPoint(m_worker);
    } catch (...) {
      m_work->Failed(std::current_exception());
    }
  }

private:
  Apc* m_work = nullptr;
  int m_worker = 0;
};

// Feeds the items of a borrowed list (unchanged while Run works) to perItem(item, worker,
// percent done); perItem answers whether that worker goes on.
template <class T>
class ContainerMTProcess : public Apc
{
public:
  ContainerMTProcess(std::list<T>& list, std::function<bool(T, int, int)> perItem)
    : m_next(list.begin()), m_end(list.end()), m_total(list.size()), m_perItem(std::move(perItem))
  {}

  void EntryPoint(int worker) override
  {
    for (;;) {
      T item;
      std::uint64_t handedOut = 0;
      {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        if (m_next == m_end)
          return;
        item = *m_next;
        ++m_next;
        handedOut = ++m_handedOut;
      }
      const int percent = static_cast<int>(handedOut * 100 / m_total);
      if (!m_perItem(item, worker, percent))
        return;
    }
  }

private:
  typename std::list<T>::iterator m_next;
  typename std::list<T>::iterator m_end;
  std::uint64_t m_handedOut = 0;
  std::uint64_t m_total = 0;
  std::function<bool(T, int, int)> m_perItem;
  std::recursive_mutex m_lock;
};
} // namespace Drawcompare
