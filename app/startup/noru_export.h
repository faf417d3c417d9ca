#pragma once

// What the program itself offers to the modules it loads (noru is linked with its exports
// visible); everything else stays hidden.
#define NORU_EXPORT __attribute__((visibility("default")))
