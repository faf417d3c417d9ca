#include "OdAssert.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<int> g_defaultCount{0};

// Non-fatal: a failed assertion is a bug report, not a reason to stop a user's session.
void defaultAssert(const char* condition, const char* file, int line)
{
  ++g_defaultCount;
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition ? condition : "",
               file ? file : "", line);
}

std::atomic<OdAssertFuncPtr> g_handler{&defaultAssert};
} // namespace

OdAssertFuncPtr odSetAssertFunc(OdAssertFuncPtr handler)
{
  return g_handler.exchange(handler ? handler : &defaultAssert);
}

OdAssertFuncPtr odGetAssertFunc() { return g_handler.load(); }

void odAssert(const char* condition, const char* file, int line) { g_handler.load()(condition, file, line); }

int odAssertCount() { return g_defaultCount.load(); }
