#pragma once

#include <cstdint>

// Counts every change to any dictionary (an entry put, replaced or removed, a dictionary
// destroyed). A pointer found in a dictionary stays valid while the count is unchanged, so hot
// look-ups may keep it instead of asking again.
std::uint64_t odrxDictionaryChanges();
