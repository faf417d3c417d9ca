#pragma once

// The hub's host for the program, which derives the host of the program's areas from it.
#include "../../cvysystemserviceshost.h"
