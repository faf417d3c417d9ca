#pragma once

// One export macro for the associative array library; everything else stays hidden.
#define ASSOCPATTERN_EXPORT __attribute__((visibility("default")))
