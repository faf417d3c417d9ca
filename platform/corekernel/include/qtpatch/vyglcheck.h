#pragma once

#include <stdexcept>
#include <string>

#include "corekernel_export.h"

// OpenGL error checks of the renderers. They only report: a check never changes what the
// caller does next.

// Logs every pending error of the current context (glGetError) with where it was found, but
// only while checks are switched on; answers whether an error was pending.
COREKERNEL_EXPORT bool fnCheckGlError(const char* file, int line, const char* function);
// Switches the checks on or off for the process (off at start: glGetError stalls the driver).
COREKERNEL_EXPORT void SetDbgGlCheck(bool on);
COREKERNEL_EXPORT bool IsDbgGlCheck();

// The kind of error a GL failure is described by; the renderers never throw it.
class COREKERNEL_EXPORT opengl_error : public std::runtime_error
{
public:
  explicit opengl_error(const std::string& what) : std::runtime_error(what) {}
};

#define VY_CHECK_GL_ERROR() fnCheckGlError(__FILE__, __LINE__, __func__)
