#pragma once

#include "corekernel_export.h"

// A request to stop the evaluation that holds the main thread (a LISP loop): Escape in the window
// or a signal that ends a batch run. Long work asks VyTakeBreakRequest every few thousand steps.
namespace VyBreakRequest
{
// Safe in a signal handler.
COREKERNEL_EXPORT void Request();
// The window's look for an Escape typed while the main thread is busy; null: none.
using Poll = bool (*)();
COREKERNEL_EXPORT void SetPoll(Poll poll);
// True, once, when a stop was asked since the last call (the poll is asked first, on the main
// thread only). A request that stays set (a signal that ends the run) answers true every time.
COREKERNEL_EXPORT bool Take();
// Every later Take answers true: the run is ending on the signal (safe in a signal handler).
COREKERNEL_EXPORT void RequestForGood(int signal);
// The signal that ends the run; 0: none.
COREKERNEL_EXPORT int EndingSignal();
} // namespace VyBreakRequest
