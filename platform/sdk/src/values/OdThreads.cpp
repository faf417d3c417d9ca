#include "OdThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
// Threads kept for onThreads once started: a large read runs a dozen such steps, and starting a
// thread costs as much as a good share of a step on a busy machine. They wait for work between
// steps and are never stopped: the process's end takes them.
class Pool
{
public:
  struct Job
  {
    const std::function<void(std::size_t)>* fn = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    unsigned wanted = 0; // helpers the caller asked for
    unsigned joined = 0; // helpers that took it (under the lock)
    unsigned active = 0; // helpers still on it (under the lock)

    void work()
    {
      for (std::size_t k; (k = next++) < count;)
        (*fn)(k);
    }
  };

  static Pool& instance()
  {
    static Pool* pool = new Pool; // never destroyed: its threads live to the process's end
    return *pool;
  }

  // Runs the job's indices on the caller's thread and up to helpers more.
  void run(Job& job, unsigned helpers)
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      grow(helpers);
      job.wanted = std::min<unsigned>(helpers, static_cast<unsigned>(m_threads.size()));
      if (job.wanted)
        m_jobs.push_back(&job);
    }
    if (job.wanted)
      m_wake.notify_all();
    // The helpers are waited for even when fn throws here: they hold the job.
    struct Wait
    {
      Pool& pool;
      Job& job;
      ~Wait()
      {
        std::unique_lock<std::mutex> lock(pool.m_mutex);
        auto it = std::find(pool.m_jobs.begin(), pool.m_jobs.end(), &job);
        if (it != pool.m_jobs.end())
          pool.m_jobs.erase(it); // no helper takes it from here on
        pool.m_done.wait(lock, [&] { return job.active == 0; });
      }
    } wait{*this, job};
    job.work();
  }

private:
  // Threads up to n (under the lock); those that cannot be started leave their share to others.
  void grow(unsigned n)
  {
    while (m_threads.size() < n) {
      try {
        m_threads.emplace_back([this] { serve(); });
      } catch (const std::system_error&) {
        return;
      }
    }
  }

  void serve()
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [&] { return !m_jobs.empty(); });
      Job* job = m_jobs.front();
      if (++job->joined >= job->wanted)
        m_jobs.pop_front();
      ++job->active;
      lock.unlock();
      job->work();
      lock.lock();
      if (--job->active == 0)
        m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  std::deque<Job*> m_jobs;
  std::vector<std::thread> m_threads;
};
} // namespace

void onThreads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& fn)
{
  const std::size_t n = std::min<std::size_t>(threads, count);
  if (n <= 1) {
    for (std::size_t k = 0; k < count; ++k)
      fn(k);
    return;
  }
  Pool::Job job;
  job.fn = &fn;
  job.count = count;
  Pool::instance().run(job, static_cast<unsigned>(n - 1));
}
