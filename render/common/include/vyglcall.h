#pragma once

#include "qtpatch/vyglcheck.h"

// Every OpenGL call of the layer is followed by the error-check hook; its answer never changes
// what the caller does next.
#define VY_GL(call)                      \
  do {                                   \
    call;                                \
    fnCheckGlError(nullptr, 0, nullptr); \
  } while (0)
