#pragma once

// The engine's exported interface: the facade, the host interface, the options, the resolver and
// the cache the host shares. The library is built with hidden visibility; only these are seen.
#define DRAWCOMPARECORE_EXPORT __attribute__((visibility("default")))
