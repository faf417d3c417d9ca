#pragma once

// Include in exactly one source of a plug-in: its global new and delete (plain, array, nothrow,
// sized) go to the SDK allocator, so memory crossing the module boundary has one owner.
// The module's own calls reach these definitions only when it binds its symbols locally
// (-Wl,-Bsymbolic-functions); otherwise the program's operators serve it, which share the
// same heap, so either way memory may be freed on either side.
#include <new>

#include "OdAlloc.h"

void* operator new(std::size_t size)
{
  if (void* p = odrxAlloc(size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
  if (void* p = odrxAlloc(size))
    return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return odrxAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return odrxAlloc(size); }
void operator delete(void* p) noexcept { odrxFree(p); }
void operator delete[](void* p) noexcept { odrxFree(p); }
void operator delete(void* p, std::size_t) noexcept { odrxFree(p); }
void operator delete[](void* p, std::size_t) noexcept { odrxFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { odrxFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { odrxFree(p); }
