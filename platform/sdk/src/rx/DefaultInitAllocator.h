#pragma once

#include <memory>
#include <new>
#include <utility>

// An allocator whose elements made without a value are left unset: for storage its maker writes
// in full right after sizing it, where zeroing it first would be a pass of its own over it. Self
// is the allocator that derives from this one, so that a rebound allocator is still that one.
template <class T, template <class> class Self>
struct OdDefaultInitAllocator : std::allocator<T>
{
  template <class U>
  struct rebind
  {
    using other = Self<U>;
  };
  template <class U>
  void construct(U* p) noexcept
  {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args)
  {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
