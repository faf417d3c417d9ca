/*
 * Forwards to malloc, realloc and free, asking for one byte when the size is zero, since the C
 * library may answer a zero size with null.
 */
#include "OdAlloc.h"

#include <cstdlib>

extern "C" {
void* odrxAlloc(std::size_t size) { return std::malloc(size ? size : 1); }

void* odrxRealloc(void* block, std::size_t newSize, std::size_t /*oldSize*/)
{
  return std::realloc(block, newSize ? newSize : 1);
}

void odrxFree(void* block) { std::free(block); }
}
