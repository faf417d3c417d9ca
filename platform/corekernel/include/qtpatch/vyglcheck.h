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

// Thrown where a context lacks the functions a device needs (a core context asked for the fixed
// pipeline, a context without 3.3 core functions); the device's set-up logs its text and passes
// it on. Drawing calls never throw it.
class COREKERNEL_EXPORT opengl_error : public std::runtime_error
{
public:
  explicit opengl_error(const std::string& what) : std::runtime_error(what) {}
};

#define VY_CHECK_GL_ERROR() fnCheckGlError(__FILE__, __LINE__, __func__)
