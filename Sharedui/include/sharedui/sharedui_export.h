#pragma once

// One export macro for the shared UI kit; everything else in the library stays hidden.
#define SHAREDUI_EXPORT __attribute__((visibility("default")))
