#pragma once

// One export macro for the file picker stand-in; everything else stays hidden.
#define FILEPICKER_EXPORT __attribute__((visibility("default")))
