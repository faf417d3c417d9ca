#pragma once

// One export macro for the render framework stand-in; everything else stays hidden.
#define RENDERBASE_EXPORT __attribute__((visibility("default")))
