#pragma once

#include "corekernel_export.h"

// How many developer add-ins the LISP engines hold loaded, over all documents. The engines count
// every add-in they load and unload; the program asks before it builds a notice for them, which
// with none loaded nobody would hear.
COREKERNEL_EXPORT void VyNoteDeveloperAddInsLoaded(int delta);
COREKERNEL_EXPORT bool VyAnyDeveloperAddInLoaded();
