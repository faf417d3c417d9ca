// The renderers' GL error checks: reported in the log while switched on, never acted upon.
#include "qtpatch/vyglcheck.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QtGlobal>

#include <atomic>

namespace
{
std::atomic<bool> g_check{false};
} // namespace

void SetDbgGlCheck(bool on) { g_check = on; }
bool IsDbgGlCheck() { return g_check; }

bool fnCheckGlError(const char* file, int line, const char* function)
{
  if (!g_check)
    return false;
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context)
    return false;
  QOpenGLFunctions* gl = context->functions();
  bool found = false;
  // A lost context keeps answering with an error; a bound keeps the loop finite.
  for (int i = 0; i < 32; ++i) {
    const GLenum error = gl->glGetError();
    if (error == GL_NO_ERROR)
      break;
    found = true;
    qWarning("OpenGL error 0x%04x at %s:%d (%s)", error, file ? file : "?", line, function ? function : "?");
  }
  return found;
}
