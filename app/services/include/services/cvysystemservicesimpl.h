#pragma once

// The hub and its host for the program, which builds them around the application object.
#include "../../cvysystemservicesimpl.h"
