#pragma once

#include "qtpatch/vyglcheck.h"

// Every OpenGL call of the layer is followed by the error-check hook, told where the call stands so
// that a logged error names it; its answer never changes what the caller does next. A call whose
// result is wanted is written as an assignment: VY_GL(name = gl.glCreateProgram()).
#define VY_GL(call)                                \
  do {                                             \
    call;                                          \
    fnCheckGlError(__FILE__, __LINE__, __func__);  \
  } while (0)
