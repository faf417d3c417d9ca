#pragma once

#include <cstddef>
#include <functional>

// Runs fn(0) ... fn(count - 1) on the caller's thread and up to threads - 1 more, each index once.
// Threads that cannot be started leave their share to the others.
void onThreads(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& fn);
