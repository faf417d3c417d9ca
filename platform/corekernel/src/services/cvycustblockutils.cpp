#include "cvycustblockutils.h"

#include <atomic>

namespace
{
std::atomic<CVyCustBlockUtils*> g_instance{nullptr};
}

CVyCustBlockUtils* CVyCustBlockUtils::Get() { return g_instance.load(); }

CVyCustBlockUtils::CVyCustBlockUtils() { g_instance.store(this); }

CVyCustBlockUtils::~CVyCustBlockUtils()
{
  // Only the published instance withdraws itself.
  CVyCustBlockUtils* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}
