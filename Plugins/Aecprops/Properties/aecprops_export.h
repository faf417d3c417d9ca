#pragma once

// One export macro for the property library (its tests link it); everything else stays hidden.
#define AECPROPS_EXPORT __attribute__((visibility("default")))
