#include "services/cvycommandwindowsink.h"

namespace
{
CVyCommandWindowSink* s_sink = nullptr;
}

CVyCommandWindowSink* CVyCommandWindowSink::Installed() { return s_sink; }

CVyCommandWindowSinkScope::CVyCommandWindowSinkScope(CVyCommandWindowSink& sink)
    : m_previous(s_sink), m_installed(&sink)
{
  s_sink = &sink;
}

CVyCommandWindowSinkScope::~CVyCommandWindowSinkScope()
{
  // Scopes may end out of order: only the one still installed puts its predecessor back.
  if (s_sink == m_installed)
    s_sink = m_previous;
}
