#include "OdThreads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void onThreads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& fn)
{
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t k; (k = next++) < count;)
      fn(k);
  };
  std::vector<std::thread> helpers;
  const std::size_t n = std::min<std::size_t>(threads, count);
  for (std::size_t t = 1; t < n; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break; // no more threads to be had: the caller does the rest
    }
  }
  work();
  for (std::thread& h : helpers)
    h.join();
}
