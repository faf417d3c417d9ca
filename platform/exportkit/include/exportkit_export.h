#pragma once

// One export macro for the export kit stand-in; everything else stays hidden.
#define EXPORTKIT_EXPORT __attribute__((visibility("default")))
