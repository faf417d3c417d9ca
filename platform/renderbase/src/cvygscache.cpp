/*
 * Compiles the defaulted destructor here, once, rather than inline in each includer.
 */
#include "cvygscache.h"

CVyGsCache::~CVyGsCache() = default;
