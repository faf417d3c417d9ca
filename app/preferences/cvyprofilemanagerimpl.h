#pragma once

// The manager's header moved among the area's public headers; this name stays for the tests that
// include it.
#include "preferences/cvyprofilemanagerimpl.h"
