/*
 * Keeps an atomic count, moved by a signed delta, and tells whether it is positive.
 */
#include "cvydeveloperaddins.h"

#include <atomic>

namespace
{
std::atomic<int> g_loaded{0};
} // namespace

void VyNoteDeveloperAddInsLoaded(int delta) { g_loaded.fetch_add(delta, std::memory_order_relaxed); }

bool VyAnyDeveloperAddInLoaded() { return g_loaded.load(std::memory_order_relaxed) > 0; }
