#pragma once

// One export macro for the customizable-block library; everything else stays hidden.
#define CUSTBLOCKS_EXPORT __attribute__((visibility("default")))
