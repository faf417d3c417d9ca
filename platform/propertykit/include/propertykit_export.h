#pragma once

// One export macro for the property kit stand-in; everything else stays hidden.
#define PROPERTYKIT_EXPORT __attribute__((visibility("default")))
