#pragma once

// The compare module's library keeps its symbols hidden but for these (its tests reach them).
#define DRAWCOMPARE_EXPORT __attribute__((visibility("default")))
