#pragma once

#include "renderbase_export.h"

// The draw context of the render framework. What it offers now is the process-wide scene lock:
// while it is set, no drawing window repaints and no picture is made, so that widgets can change
// around the views without every change causing a redraw.
class RENDERBASE_EXPORT CVyViewDrawContextImpl
{
public:
  static bool IsSceneUpdatingLocked();
  // A plain switch, not a count: callers that find it set leave it alone (see SceneLockScope).
  static void LockSceneUpdate(bool lock);

  // Takes the lock for its lifetime when it is free, and then frees it again (also when the
  // scope is left by an exception); a lock already held by an outer scope stays untouched.
  class RENDERBASE_EXPORT SceneLockScope
  {
  public:
    SceneLockScope();
    ~SceneLockScope();
    SceneLockScope(const SceneLockScope&) = delete;
    SceneLockScope& operator=(const SceneLockScope&) = delete;
    bool tookLock() const { return m_took; }

  private:
    bool m_took;
  };
};
