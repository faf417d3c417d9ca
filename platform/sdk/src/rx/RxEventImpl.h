#pragma once

#include "RxEvent.h"

// A new event object; odInitialize puts it into the registry.
OdRxEventPtr odrxCreateEventObject();
