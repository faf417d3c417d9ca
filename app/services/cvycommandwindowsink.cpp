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

CVyCommandWindowSink* CVyCommandWindowSink::Installed()
{
  const std::vector<CVyCommandWindowSink*>& sinks = installed();
  if (sinks.empty()) {
    VyNoHostInstalled("CVyCommandWindowSink");
    return nullptr;
  }
  return sinks.back();
}

CVyCommandWindowSinkScope::CVyCommandWindowSinkScope(CVyCommandWindowSink& sink) : m_installed(&sink)
{
  installed().push_back(&sink);
}

CVyCommandWindowSinkScope::~CVyCommandWindowSinkScope()
{
  std::vector<CVyCommandWindowSink*>& sinks = installed();
  const auto it = std::find(sinks.rbegin(), sinks.rend(), m_installed);
  if (it != sinks.rend())
    sinks.erase(std::next(it).base());
}
