#pragma once

#include <cstdint>

#include "EdCommandStack.h"

// A new, empty command stack; odInitialize puts it into the registry.
OdEdCommandStackPtr odedCreateCommandStack();

// Counts every change of any command's undefined state, so that a remembered lookup knows it may
// no longer hold.
std::uint64_t odedUndefineChanges();
