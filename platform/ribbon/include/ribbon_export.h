#pragma once

// One export macro for the ribbon kit stand-in; everything else stays hidden.
#define RIBBON_EXPORT __attribute__((visibility("default")))
