#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// Runs fn(0) ... fn(count - 1) on the caller's thread and up to threads - 1 more, each index once.
// Threads that cannot be started leave their share to the others.
void onThreads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& fn);

// fn(0) ... fn(n - 1) begun on the kept threads, each index on a thread of its own, while the
// caller goes on; a thread busy elsewhere takes its index once free. The destructor waits for the
// indices begun; those no thread has begun by then are not run.
class OdThreadsAhead
{
public:
  OdThreadsAhead(unsigned n, std::function<void(std::size_t)> fn);
  ~OdThreadsAhead();
  OdThreadsAhead(const OdThreadsAhead&) = delete;
  OdThreadsAhead& operator=(const OdThreadsAhead&) = delete;
  // The threads that may take an index: fewer than n when no more could be started.
  unsigned threads() const;

private:
  struct Work;
  std::unique_ptr<Work> m_work;
};
