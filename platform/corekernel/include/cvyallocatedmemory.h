#pragma once

#include "corekernel_export.h"

// The memory that the process with the given id holds in RAM (its resident set), in KiB; 0 when
// the process does not exist or its figures cannot be read.
COREKERNEL_EXPORT long long GetAllocatedMemory(long long pid);
