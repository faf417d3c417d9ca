// The "ThreadPool" module: the thread pool service. Each entry point of a queue runs on a thread of
// its own and the caller waits for all of them.
#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "RxThreadPoolService.h"

namespace
{
class ThreadQueue : public OdApcQueue
{
public:
  ~ThreadQueue() override { joinAll(); }

  void addEntryPoint(OdApcAtom* atom, OdApcParamType parameter) override
  {
    if (!atom)
      throw OdError(eNullPtr);
    OdSmartPtr<OdApcAtom> held(atom);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_threads.emplace_back([this, held, parameter]() {
      try {
        held->apcEntryPoint(parameter);
      } catch (...) {
        std::lock_guard<std::mutex> errorLock(m_errorMutex);
        if (!m_error)
          m_error = std::current_exception();
      }
    });
  }

  void wait() override
  {
    joinAll();
    std::exception_ptr error;
    {
      std::lock_guard<std::mutex> lock(m_errorMutex);
      std::swap(error, m_error);
    }
    if (error)
      std::rethrow_exception(error);
  }

private:
  void joinAll()
  {
    // Entry points may add further entry points meanwhile, so take the threads in rounds.
    for (;;) {
      std::vector<std::thread> threads;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        threads.swap(m_threads);
      }
      if (threads.empty())
        return;
      for (std::thread& t : threads)
        t.join();
    }
  }

  std::mutex m_mutex;
  std::vector<std::thread> m_threads;
  std::mutex m_errorMutex;
  std::exception_ptr m_error;
};

class ThreadPoolModule : public OdRxThreadPoolService
{
public:
  void initApp() override {}
  void uninitApp() override {}

  int ready() override { return numCPUs(); }
  int numCPUs() const override { return std::max(1u, std::thread::hardware_concurrency()); }
  OdApcQueuePtr newMTQueue(unsigned int, int, unsigned int) override
  {
    return OdRxObjectImpl<ThreadQueue, OdApcQueue>::createObject();
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(ThreadPoolModule)
