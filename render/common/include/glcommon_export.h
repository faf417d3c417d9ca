#pragma once

// One export macro for the common OpenGL device library; everything else stays hidden.
#define GLCOMMON_EXPORT __attribute__((visibility("default")))
