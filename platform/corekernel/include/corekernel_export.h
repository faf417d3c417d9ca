#pragma once

// One export macro for the core kernel stand-in; everything else stays hidden.
#define COREKERNEL_EXPORT __attribute__((visibility("default")))
