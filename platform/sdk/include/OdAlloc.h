#pragma once

#include <cstddef>
#include <new>

#include "OdExport.h"

// The SDK allocator. Every counted SDK object, and every plug-in's heap, goes through it so that
// memory handed across a module boundary is freed by the same allocator. Null means out of memory;
// callers raise std::bad_alloc.
extern "C" {
ODSDK_EXPORT void* odrxAlloc(std::size_t size);
ODSDK_EXPORT void* odrxRealloc(void* block, std::size_t newSize, std::size_t oldSize);
ODSDK_EXPORT void odrxFree(void* block);
}

// Class-level operators that route an object's heap through the SDK allocator.
#define ODRX_HEAP_OPERATORS()                                           \
  static void* operator new(std::size_t size)                           \
  {                                                                     \
    void* p = ::odrxAlloc(size);                                        \
    if (!p)                                                             \
      throw std::bad_alloc();                                           \
    return p;                                                           \
  }                                                                     \
  static void operator delete(void* p) { ::odrxFree(p); }               \
  static void* operator new[](std::size_t size)                         \
  {                                                                     \
    void* p = ::odrxAlloc(size);                                        \
    if (!p)                                                             \
      throw std::bad_alloc();                                           \
    return p;                                                           \
  }                                                                     \
  static void operator delete[](void* p) { ::odrxFree(p); }             \
  static void* operator new(std::size_t, void* place) { return place; } \
  static void operator delete(void*, void*) {}
