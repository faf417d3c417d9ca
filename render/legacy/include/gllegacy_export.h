#pragma once

// One export macro for the compatibility-profile device library; everything else stays hidden.
#define GLLEGACY_EXPORT __attribute__((visibility("default")))
