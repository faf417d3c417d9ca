#pragma once

// One export macro for the Architecture SDK stand-in; everything else stays hidden.
#define AEC_EXPORT __attribute__((visibility("default")))
