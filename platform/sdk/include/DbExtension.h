#pragma once

#include <functional>

#include "OdExport.h"

// The application's extension of the drawing library. The library keeps a pointer to the
// installed object and never owns it.
class ODSDK_EXPORT CVyDbExtension
{
public:
  virtual ~CVyDbExtension();

  // Runs fn on the main thread and returns after it ran.
  virtual void ExecuteInMainThread(std::function<void()> fn) = 0;

  // Served by the installed extension, else by the runner the kernel registers, else inline
  // (without a kernel there is no other thread to hand work to).
  static void StaticExecuteInMainThread(std::function<void()> fn);

  // The library does not link the kernel; the kernel registers its runner here when it loads.
  using MainThreadRunner = void (*)(const std::function<void()>& fn);
  static void SetMainThreadRunner(MainThreadRunner runner);
  static MainThreadRunner GetMainThreadRunner();

  // The permanent-undo switch of the whole library (off until switched on).
  virtual void EnablePermanentUndo(bool enable);
  virtual bool IsPermanentUndoEnabled() const;
  // Whether attribute definitions take part when entities are drawn or measured (off until
  // switched on); callers switch it on around an extents computation and back afterwards.
  virtual void EnableDrawAttDefs(bool enable);
  virtual bool IsDrawAttDefsEnabled() const;
};

ODSDK_EXPORT void SetVyDbExtension(CVyDbExtension* extension);
ODSDK_EXPORT CVyDbExtension* GetVyDbExtension();
