#pragma once

// One export macro for the sheet group library; everything else stays hidden.
#define SHEETGROUPS_EXPORT __attribute__((visibility("default")))
