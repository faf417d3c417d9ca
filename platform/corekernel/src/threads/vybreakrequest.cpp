#include "vybreakrequest.h"

#include <atomic>

#include "vythreadutils.h"

namespace
{
std::atomic<bool> g_requested{false};
std::atomic<bool> g_forGood{false};
std::atomic<int> g_signal{0};
std::atomic<VyBreakRequest::Poll> g_poll{nullptr};
} // namespace

namespace VyBreakRequest
{
void Request() { g_requested.store(true); }

int EndingSignal() { return g_signal.load(); }

void RequestForGood(int signal)
{
  g_signal.store(signal);
  g_forGood.store(true);
  g_requested.store(true);
}

void SetPoll(Poll poll) { g_poll.store(poll); }

bool Take()
{
  if (g_forGood.load())
    return true;
  if (Poll poll = g_poll.load())
    if (VyThreadUtils::IsMainThread() && poll())
      return true;
  return g_requested.exchange(false);
}
} // namespace VyBreakRequest
