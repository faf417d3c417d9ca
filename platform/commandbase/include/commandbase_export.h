#pragma once

// One export macro for the command base stand-in; everything else stays hidden.
#define COMMANDBASE_EXPORT __attribute__((visibility("default")))
