#pragma once

#include "startup/cvyeventfilterhost.h"

// The application event filter's host of the program: the interruptible-command mark comes from
// the document's stack of running-command marks. The input point manager, the active view's
// pick test and the note editor keep the defaults until the input engine answers them.
class CVyProgramEventFilterHost : public CVyEventFilterHost
{
public:
  bool IsInterruptibleCommandRunning(CVyDocument* document) override;
};
