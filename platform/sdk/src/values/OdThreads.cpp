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
    bool once = false;   // each helper takes one index

    void work()
    {
      if (once) {
        const std::size_t k = next++;
        if (k < count)
          (*fn)(k);
        return;
      }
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
    // Threads held by work begun ahead are not counted on: the step gets threads of its own.
    post(job, helpers, true);
    // The helpers are waited for even when fn throws here: they hold the job.
    struct Wait
    {
      Pool& pool;
      Job& job;
      ~Wait() { pool.finish(job); }
    } wait{*this, job};
    job.work();
  }

  // Offers the job to helpers threads, started up to that many (beyond those busy: beyondBusy).
  void post(Job& job, unsigned helpers, bool beyondBusy)
  {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      grow(static_cast<unsigned>((beyondBusy ? m_busy : 0) + helpers));
      job.wanted = std::min<unsigned>(helpers, static_cast<unsigned>(m_threads.size()));
      if (job.wanted)
        m_jobs.push_back(&job);
    }
    if (job.wanted)
      m_wake.notify_all();
  }

  // No helper takes the job from here on; those on it are waited for.
  void finish(Job& job)
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    auto it = std::find(m_jobs.begin(), m_jobs.end(), &job);
    if (it != m_jobs.end())
      m_jobs.erase(it);
    m_done.wait(lock, [&] { return job.active == 0; });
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
      ++m_busy;
      lock.unlock();
      job->work();
      lock.lock();
      --m_busy;
      if (--job->active == 0)
        m_done.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  std::deque<Job*> m_jobs;
  std::vector<std::thread> m_threads;
  std::size_t m_busy = 0; // threads on a job (under the lock)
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

struct OdThreadsAhead::Work
{
  std::function<void(std::size_t)> fn;
  Pool::Job job;
};

OdThreadsAhead::OdThreadsAhead(unsigned n, std::function<void(std::size_t)> fn) : m_work(new Work)
{
  m_work->fn = std::move(fn);
  m_work->job.fn = &m_work->fn;
  m_work->job.count = n;
  m_work->job.once = true;
  // Threads busy with other work are waited for rather than more started: work begun ahead
  // follows work of the same kind that is ending.
  if (n)
    Pool::instance().post(m_work->job, n, false);
}

OdThreadsAhead::~OdThreadsAhead()
{
  if (m_work->job.wanted)
    Pool::instance().finish(m_work->job);
}

unsigned OdThreadsAhead::threads() const { return m_work->job.wanted; }
