#pragma once

#include <QtGlobal>

// The drawing code's diagnostic switch: with NORU_RENDER_TRACE set, passes, caches, pictures and
// prints say on standard error how they were drawn, and message boxes what they show (the screen
// tests read it).
inline bool VyRenderTraceOn()
{
  static const bool on = !qEnvironmentVariableIsEmpty("NORU_RENDER_TRACE");
  return on;
}
