#pragma once

#include <memory>
#include <mutex>
#include <vector>

// What held owns stays to the end of the program; the pointer given back has no owner, so that
// its copies count no references (an atomic step each time). One without an owner already (kept
// before, or never owned) comes back as it is.
template <class T>
std::shared_ptr<const T> VyKeptForever(std::shared_ptr<const T> held)
{
  if (held.use_count() == 0)
    return held;
  static std::mutex lock;
  // Never destroyed: what is kept is reachable to the end.
  static auto* owners = new std::vector<std::shared_ptr<const T>>();
  const T* kept = held.get();
  {
    const std::lock_guard<std::mutex> guard(lock);
    owners->push_back(std::move(held));
  }
  return std::shared_ptr<const T>(std::shared_ptr<const T>(), kept);
}
