#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "OdError.h"
#include "RxObject.h"

enum OdRxObjMod
{
  kOdRxObjAttach
};

// Intrusive counted pointer with a null state. Built or assigned from a pointer of another class
// it goes through queryX and raises OdError_NotThatKindOfClass when the object is not of T's kind;
// OdSmartPtr<T>::cast (and T::cast) is the type-safe form that yields null instead.
template <class T>
class OdSmartPtr
{
  template <class U>
  using Upcast = std::enable_if_t<std::is_convertible<U*, T*>::value, int>;
  template <class U>
  using Query =
    std::enable_if_t<!std::is_convertible<U*, T*>::value && std::is_base_of<OdRxObject, U>::value, int>;

public:
  OdSmartPtr() = default;
  OdSmartPtr(const T* obj) : m_obj(const_cast<T*>(obj))
  {
    if (m_obj)
      m_obj->addRef();
  }
  // Takes over the caller's reference.
  OdSmartPtr(const T* obj, OdRxObjMod) : m_obj(const_cast<T*>(obj)) {}
  OdSmartPtr(const OdSmartPtr& other) : m_obj(other.m_obj)
  {
    if (m_obj)
      m_obj->addRef();
  }
  OdSmartPtr(OdSmartPtr&& other) noexcept : m_obj(other.m_obj) { other.m_obj = nullptr; }
  template <class U, Upcast<U> = 0>
  OdSmartPtr(const OdSmartPtr<U>& other) : m_obj(other.get())
  {
    if (m_obj)
      m_obj->addRef();
  }
  template <class U, Upcast<U> = 0>
  OdSmartPtr(OdSmartPtr<U>&& other) noexcept : m_obj(other.detach())
  {}
  // From another class: through queryX, throwing when the object is not of T's kind.
  template <class U, Query<U> = 0>
  OdSmartPtr(const U* obj)
  {
    assignQuery(obj, true);
  }
  template <class U, Query<U> = 0>
  OdSmartPtr(const OdSmartPtr<U>& other)
  {
    assignQuery(other.get(), true);
  }
  ~OdSmartPtr() { release(); }

  OdSmartPtr& operator=(const OdSmartPtr& other)
  {
    if (other.m_obj)
      other.m_obj->addRef();
    release();
    m_obj = other.m_obj;
    return *this;
  }
  OdSmartPtr& operator=(OdSmartPtr&& other) noexcept
  {
    if (this != &other) {
      release();
      m_obj = other.m_obj;
      other.m_obj = nullptr;
    }
    return *this;
  }
  OdSmartPtr& operator=(const T* obj)
  {
    if (obj)
      const_cast<T*>(obj)->addRef();
    release();
    m_obj = const_cast<T*>(obj);
    return *this;
  }
  template <class U, Upcast<U> = 0>
  OdSmartPtr& operator=(const OdSmartPtr<U>& other)
  {
    return *this = static_cast<const T*>(other.get());
  }
  template <class U, Query<U> = 0>
  OdSmartPtr& operator=(const U* obj)
  {
    OdSmartPtr tmp(obj);
    return *this = std::move(tmp);
  }
  template <class U, Query<U> = 0>
  OdSmartPtr& operator=(const OdSmartPtr<U>& other)
  {
    OdSmartPtr tmp(other.get());
    return *this = std::move(tmp);
  }

  // Takes over the caller's reference.
  void attach(const T* obj)
  {
    release();
    m_obj = const_cast<T*>(obj);
  }
  // Hands the reference to the caller.
  T* detach()
  {
    T* p = m_obj;
    m_obj = nullptr;
    return p;
  }
  void release()
  {
    if (m_obj) {
      T* p = m_obj;
      m_obj = nullptr;
      p->release();
    }
  }

  T* get() const { return m_obj; }
  T* operator->() const
  {
    if (!m_obj)
      throw OdError(eNullPtr);
    return m_obj;
  }
  T& operator*() const
  {
    if (!m_obj)
      throw OdError(eNullPtr);
    return *m_obj;
  }
  operator T*() const { return m_obj; }
  bool isNull() const { return m_obj == nullptr; }

  // Type-safe cast through queryX: null when the object is not of T's kind.
  static OdSmartPtr cast(const OdRxObject* obj)
  {
    OdSmartPtr p;
    p.assignQuery(obj, false);
    return p;
  }
  // Hard cast: OdError_NotThatKindOfClass when the object is not of T's kind (null stays null).
  static OdSmartPtr castThrow(const OdRxObject* obj)
  {
    OdSmartPtr p;
    p.assignQuery(obj, true);
    return p;
  }

private:
  void assignQuery(const OdRxObject* obj, bool throwing)
  {
    release();
    if (!obj)
      return;
    OdRxObject* found = obj->queryX(T::desc());
    if (!found) {
      if (throwing)
        throw OdError_NotThatKindOfClass();
      return;
    }
    m_obj = static_cast<T*>(found); // queryX already added the reference
  }

  T* m_obj = nullptr;
};

template <class T, class U>
bool operator==(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b)
{
  return a.get() == b.get();
}
template <class T, class U>
bool operator!=(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b)
{
  return a.get() != b.get();
}
template <class T, class U>
bool operator==(const OdSmartPtr<T>& a, const U* b)
{
  return a.get() == b;
}
template <class T, class U>
bool operator!=(const OdSmartPtr<T>& a, const U* b)
{
  return a.get() != b;
}
template <class T, class U>
bool operator==(const U* a, const OdSmartPtr<T>& b)
{
  return a == b.get();
}
template <class T, class U>
bool operator!=(const U* a, const OdSmartPtr<T>& b)
{
  return a != b.get();
}
template <class T>
bool operator==(const OdSmartPtr<T>& a, std::nullptr_t)
{
  return a.isNull();
}
template <class T>
bool operator!=(const OdSmartPtr<T>& a, std::nullptr_t)
{
  return !a.isNull();
}
template <class T>
bool operator==(std::nullptr_t, const OdSmartPtr<T>& a)
{
  return a.isNull();
}
template <class T>
bool operator!=(std::nullptr_t, const OdSmartPtr<T>& a)
{
  return !a.isNull();
}
