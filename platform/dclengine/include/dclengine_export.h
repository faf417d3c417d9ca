#pragma once

// One export macro for the DCL engine stand-in; everything else stays hidden.
#define DCLENGINE_EXPORT __attribute__((visibility("default")))
