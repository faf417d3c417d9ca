/*
 * Runs an Apc's EntryPoint on the pool's threads and waits for them. Without a pool or a queue,
 * EntryPoint runs once as worker 0 on the calling thread, where its exception reaches the caller
 * directly and not through Failed.
 */
#include "DrawcompareMTProcess.h"

#include <algorithm>
#include <vector>

#include "RxDynamicLinker.h"

namespace Drawcompare
{
namespace
{
OdRxThreadPoolServicePtr threadPool()
{
  try {
    return OdRxThreadPoolService::cast(odrxDynamicLinker()->loadModule(OdString(L"ThreadPool"), true));
  } catch (const OdError&) {
    return OdRxThreadPoolServicePtr();
  }
}
} // namespace

int GetMaxThreadCount()
{
  OdRxThreadPoolServicePtr pool = threadPool();
  if (pool.isNull())
    return 1;
  const int count = pool->numCPUs();
  return count > 0 ? count : 1;
}

void Apc::Failed(std::exception_ptr failure)
{
  std::lock_guard<std::mutex> guard(m_failureLock);
  if (!m_failure)
    m_failure = failure;
}

void Apc::Run(int maxWorkers)
{
  OdRxThreadPoolServicePtr pool = threadPool();
  if (pool.isNull()) {
    EntryPoint(0);
    return;
  }
  const int count = pool->numCPUs();
  // Asking for 8 workers on 4 processors gives 4; asking for 0 still gives 1.
  const int workers = std::max(1, std::min(maxWorkers, count));
  // Made before the queue, so that the queue (which joins its threads) goes first.
  std::vector<ApcNumberedWrapper> wrappers(static_cast<size_t>(workers));
  OdApcQueuePtr queue = pool->newMTQueue(26, 0, 3);
  if (queue.isNull()) {
    EntryPoint(0);
    return;
  }
  for (int i = 0; i < workers; ++i) {
    wrappers[static_cast<size_t>(i)].Set(i, this);
    queue->addEntryPoint(&wrappers[static_cast<size_t>(i)], 0);
  }
  queue->wait();
  std::exception_ptr failure;
  {
    std::lock_guard<std::mutex> guard(m_failureLock);
    // Swapping leaves m_failure empty, so another Run of the same object does not raise an old
    // failure again.
    std::swap(failure, m_failure);
  }
  if (failure)
    std::rethrow_exception(failure);
}
} // namespace Drawcompare
