#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>

// How many threads besides the caller's look through a block of the given number of entities:
// none for a small block, where starting them costs more than they save.
inline std::size_t oddbBlockHelperThreads(std::size_t entities)
{
  if (entities < 20000)
    return 0;
  return std::min<std::size_t>(7, std::max(1u, std::thread::hardware_concurrency()) - 1);
}
