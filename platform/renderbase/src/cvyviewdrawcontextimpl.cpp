/*
 * Keeps one process-wide flag saying whether scene updating is locked, set directly or held by a
 * scope object.
 */
#include "cvyviewdrawcontextimpl.h"

#include <atomic>

namespace
{
std::atomic<bool> g_sceneLocked{false};
} // namespace

bool CVyViewDrawContextImpl::IsSceneUpdatingLocked() { return g_sceneLocked.load(); }

void CVyViewDrawContextImpl::LockSceneUpdate(bool lock) { g_sceneLocked.store(lock); }

CVyViewDrawContextImpl::SceneLockScope::SceneLockScope()
{
  bool expected = false;
  m_took = g_sceneLocked.compare_exchange_strong(expected, true);
}

CVyViewDrawContextImpl::SceneLockScope::~SceneLockScope()
{
  // A nested scope that found the flag set leaves it set.
  if (m_took)
    g_sceneLocked.store(false);
}
