#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "RxModuleUnloads.h"

// dynamic_cast<To*>(from), with the answer kept for the last most-derived class it was asked of.
// Every object of a class holds its bases at the same offsets, so a path that asks the same cast
// of the same kind of object on every command (the hub's services, a document's parts) pays for
// the full cast once per class instead of each time. Only for a From that is no repeated base of
// the object's class (the interfaces here never are). Per thread, as the casts may come from any.
// The memo is dropped once a module file has been let go of: the class it names may have been
// that file's, and its type information gone with it.
template <class To, class From>
To* VyCachedCast(From* from)
{
  static_assert(std::is_polymorphic<From>::value, "a cast of a polymorphic class");
  if (!from)
    return nullptr;
  struct Memo
  {
    const std::type_info* type = nullptr;
    unsigned long unloads = 0;
    std::ptrdiff_t offset = 0;
    bool found = false;
  };
  static thread_local Memo memo;
  using Byte = typename std::conditional<std::is_const<From>::value, const char, char>::type;
  const std::type_info& type = typeid(*from);
  const unsigned long unloads = odrxModuleUnloadCount();
  if (memo.type && memo.unloads == unloads && *memo.type == type)
    return memo.found ? reinterpret_cast<To*>(reinterpret_cast<Byte*>(from) + memo.offset) : nullptr;
  To* to = dynamic_cast<To*>(from);
  memo.type = &type;
  memo.unloads = unloads;
  memo.found = to != nullptr;
  memo.offset = to ? reinterpret_cast<Byte*>(to) - reinterpret_cast<Byte*>(from) : 0;
  return to;
}
