// A module that holds hook functions, to see its hooks go when it unloads.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int vyTestEntityHook(const std::uint64_t*) { return 5100; }

extern "C" __attribute__((visibility("default"))) int vyTestMouseHook(int, const double*, const double*)
{
  return 5100;
}
