// The work distribution over the SDK's thread pool: how many workers it takes (the pool's
// processors, 1 without a pool or when it reports none), that every item is handed out exactly
// once, that without the "ThreadPool" module everything runs on the calling thread as worker 0,
// the percentages a worker sees, and that a worker that stops leaves the others going.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "RxThreadPoolService.h"
#include "support/sdk/dbtestsupport.h"
#include "Drawcomparecore/Threading/DrawcompareMTProcess.h"

namespace noru::test::drawcompare
{
namespace
{
// A pool that reports a set number of processors and runs each entry point on a thread.
int g_reportedCpus = 0;
class CountingQueue : public OdApcQueue
{
public:
  void addEntryPoint(OdApcAtom* atom, OdApcParamType parameter) override
  {
    m_threads.emplace_back([atom, parameter] { atom->apcEntryPoint(parameter); });
  }
  void wait() override
  {
    for (std::thread& t : m_threads)
      t.join();
    m_threads.clear();
  }

private:
  std::vector<std::thread> m_threads;
};
class FakePool : public OdRxThreadPoolService
{
public:
  void initApp() override {}
  void uninitApp() override {}
  int ready() override { return g_reportedCpus; }
  int numCPUs() const override { return g_reportedCpus; }
  OdApcQueuePtr newMTQueue(unsigned int, int, unsigned int) override
  {
    return OdRxObjectImpl<CountingQueue, OdApcQueue>::createObject();
  }
};
// A module under the pool's name that is no pool.
class NotAPool : public OdRxModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
};

class Distribution : public DbTest
{
protected:
  void TearDown() override { usePool(nullptr); }
  // null: the real "ThreadPool" module file.
  static void usePool(OdRxModuleFactory factory)
  {
    odrxDynamicLinker()->unloadModule(OdString(L"ThreadPool"));
    if (factory)
      odrxRegisterModuleFactory(OdString(L"ThreadPool"), factory);
    else
      odrxUnregisterModuleFactory(OdString(L"ThreadPool"));
  }

  struct Seen
  {
    std::mutex lock;
    std::multiset<int> items;
    std::set<int> workers;
    std::vector<int> percents;
    std::set<std::thread::id> threads;
  };
  static void run(std::list<int>& items, Seen& seen, int workers, std::function<bool(int, int)> answer = {})
  {
    Drawcompare::ContainerMTProcess<int> work(items, [&](int item, int worker, int percent) {
      std::lock_guard<std::mutex> guard(seen.lock);
      seen.items.insert(item);
      seen.workers.insert(worker);
      seen.percents.push_back(percent);
      seen.threads.insert(std::this_thread::get_id());
      return answer ? answer(item, worker) : true;
    });
    work.Run(workers);
  }
};

TEST_F(Distribution, TheWorkerCountIsThePoolsProcessorCountAndNeverBelowOne)
{
  usePool(&odrxStaticModuleFactory<FakePool>);
  for (const auto& row : {std::pair<int, int>{6, 6}, {1, 1}, {0, 1}, {-3, 1}}) {
    SCOPED_TRACE(row.first);
    g_reportedCpus = row.first;
    EXPECT_EQ(Drawcompare::GetMaxThreadCount(), row.second);
  }
  usePool(&odrxStaticModuleFactory<NotAPool>);
  EXPECT_EQ(Drawcompare::GetMaxThreadCount(), 1);
  usePool(nullptr);
  EXPECT_EQ(Drawcompare::GetMaxThreadCount(),
            static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

TEST_F(Distribution, EveryItemIsHandedOutOnceOverTheWorkers)
{
  usePool(nullptr);
  std::list<int> items;
  for (int i = 0; i < 500; ++i)
    items.push_back(i);
  Seen seen;
  run(items, seen, 8);
  ASSERT_EQ(seen.items.size(), 500u);
  EXPECT_EQ(std::set<int>(seen.items.begin(), seen.items.end()).size(), 500u);
  EXPECT_LE(seen.workers.size(), 8u);
  EXPECT_GE(*seen.workers.begin(), 0);
  EXPECT_LT(*seen.workers.rbegin(), 8);
  EXPECT_EQ(*std::max_element(seen.percents.begin(), seen.percents.end()), 100);
}

TEST_F(Distribution, AnEmptyListCallsNothing)
{
  usePool(nullptr);
  std::list<int> items;
  Seen seen;
  run(items, seen, 4);
  EXPECT_TRUE(seen.items.empty());
}

TEST_F(Distribution, WithoutThePoolEverythingRunsOnTheCallingThreadAsWorkerZero)
{
  usePool(&odrxStaticModuleFactory<NotAPool>);
  std::list<int> items{1, 2, 3};
  Seen seen;
  run(items, seen, 8);
  EXPECT_EQ(seen.items.size(), 3u);
  EXPECT_EQ(seen.workers, std::set<int>{0});
  EXPECT_EQ(seen.threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(seen.percents, (std::vector<int>{33, 66, 100}));
}

TEST_F(Distribution, AWorkerThatStopsTakesNoFurtherItem)
{
  // One worker: the rest of the list is left.
  usePool(&odrxStaticModuleFactory<FakePool>);
  g_reportedCpus = 1;
  std::list<int> items{1, 2, 3, 4};
  Seen alone;
  run(items, alone, 1, [](int, int) { return false; });
  EXPECT_EQ(alone.items.size(), 1u);
  // Several: only the worker that said stop stops.
  usePool(nullptr);
  std::list<int> many;
  for (int i = 0; i < 200; ++i)
    many.push_back(i);
  Seen seen;
  std::atomic<int> stopped{-1};
  run(many, seen, 4, [&](int item, int worker) {
    if (item == 0) {
      stopped = worker;
      return false;
    }
    return true;
  });
  EXPECT_EQ(seen.items.size(), 200u) << "the others finish the list";
}
TEST_F(Distribution, AFailureOnAWorkerReachesTheCallerOnceAllHaveEnded)
{
  usePool(nullptr);
  std::list<int> items;
  for (int i = 0; i < 100; ++i)
    items.push_back(i);
  std::atomic<int> seen{0};
  Drawcompare::ContainerMTProcess<int> work(items, [&seen](int item, int, int) {
    ++seen;
    if (item == 3)
      throw std::runtime_error("item 3");
    return true;
  });
  EXPECT_THROW(work.Run(4), std::runtime_error);
  EXPECT_EQ(seen.load(), 100) << "the other workers finish the list";
}
} // namespace
} // namespace noru::test::drawcompare
