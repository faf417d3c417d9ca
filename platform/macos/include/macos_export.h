#pragma once

// One export macro for the native-call library; everything else stays hidden.
#define MACOS_EXPORT __attribute__((visibility("default")))
