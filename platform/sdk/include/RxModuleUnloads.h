#pragma once

#include "OdExport.h"

// How many times the process has let go of a module file (a dlclose). The type information and
// virtual tables of the classes a file defined go with it, so whatever keeps them to know a class
// again (a cast's memo) starts again once the count has moved. Whoever closes a file says so.
ODSDK_EXPORT unsigned long odrxModuleUnloadCount();
ODSDK_EXPORT void odrxNoteModuleUnloaded();
