#pragma once

#include "macos_export.h"

// The UI manager's input-event monitor: which kinds of user input arrived since the last reset.
// Kinds: 1 pointer moved or dragged, 2 wheel, 4 mouse button, 8 key (modifier keys alone and
// tablet events count as nothing).
class MACOS_EXPORT CVyUIImplEventHandler
{
public:
  virtual ~CVyUIImplEventHandler();
  virtual bool CheckEvents(bool move, bool wheel, bool button, bool key) = 0;
  virtual void ResetEvents() = 0;
  // Body of a monitor thread; the Linux monitor needs none and returns at once.
  virtual void eventMonitorRunLoop() = 0;
};

// The monitor for the running system; the caller owns it. On Linux it is an application event
// filter, so it sees input as the main thread dispatches it. Create it on the main thread.
MACOS_EXPORT CVyUIImplEventHandler* CreateEventHandler();
