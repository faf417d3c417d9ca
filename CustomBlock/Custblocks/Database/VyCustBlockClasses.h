#pragma once

#include "custblocks_export.h"

// The library's element, graph, storage and grip classes registered with the class system,
// parents before their kinds, and let go in the reverse order. Counted: every call of the first
// is matched by one of the second, and only the outermost pair registers and lets go, so the
// module and anyone else using the classes may both call them.
CUSTBLOCKS_EXPORT void vyCustBlocksInitClasses();
CUSTBLOCKS_EXPORT void vyCustBlocksUninitClasses();
