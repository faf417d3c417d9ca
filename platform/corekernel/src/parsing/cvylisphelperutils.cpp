/*
 * Keeps the most recently constructed helper reachable through one global pointer.
 */
#include "cvylisphelperutils.h"

namespace
{
CVyLispHelperUtils* g_utils = nullptr;
}

CVyLispHelperUtils::CVyLispHelperUtils() { g_utils = this; }

CVyLispHelperUtils::~CVyLispHelperUtils()
{
  // A later instance may have taken over; its registration must stay.
  if (g_utils == this)
    g_utils = nullptr;
}

CVyLispHelperUtils* GetVyLispHelperUtils() { return g_utils; }
