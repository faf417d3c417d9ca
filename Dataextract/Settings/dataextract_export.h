#pragma once

// One export macro for the data extraction engine; everything else stays hidden.
#define DATAEXTRACT_EXPORT __attribute__((visibility("default")))
