#include "services/cvycommandwindowsink.h"
#include "services/cvynohostinstalled.h"

#include <algorithm>
#include <vector>

namespace
{
// Installed sinks in order; the last one answers. Scopes may end out of order.
std::vector<CVyCommandWindowSink*>& installed()
{
  static std::vector<CVyCommandWindowSink*> sinks;
  return sinks;
}
} // namespace

CVyCommandWindowSink* CVyCommandWindowSink::s_current = nullptr;

CVyCommandWindowSink* CVyCommandWindowSink::noneInstalled()
{
  VyNoHostInstalled("CVyCommandWindowSink");
  return nullptr;
}

CVyCommandWindowSinkScope::CVyCommandWindowSinkScope(CVyCommandWindowSink& sink) : m_installed(&sink)
{
  installed().push_back(&sink);
  CVyCommandWindowSink::s_current = &sink;
}

CVyCommandWindowSinkScope::~CVyCommandWindowSinkScope()
{
  std::vector<CVyCommandWindowSink*>& sinks = installed();
  const auto it = std::find(sinks.rbegin(), sinks.rend(), m_installed);
  if (it != sinks.rend())
    sinks.erase(std::next(it).base());
  CVyCommandWindowSink::s_current = sinks.empty() ? nullptr : sinks.back();
}
