#pragma once

// One export macro for the core-profile device library; everything else stays hidden.
#define GLDEVICE_EXPORT __attribute__((visibility("default")))
