#pragma once

#include "EdCommandStack.h"

// A new, empty command stack; odInitialize puts it into the registry.
OdEdCommandStackPtr odedCreateCommandStack();
