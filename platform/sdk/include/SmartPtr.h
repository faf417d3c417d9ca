#pragma once

#include <utility>

#include "OdError.h"
#include "RxObject.h"

enum OdRxObjMod { kOdRxObjAttach };

// Intrusive counted pointer. Built from another class it goes through queryX: the throwing form
// raises OdError_NotThatKindOfClass, the cast form (OdSmartPtr<T>::cast) yields null.
template <class T>
class OdSmartPtr
{
public:
  OdSmartPtr() = default;
  OdSmartPtr(std::nullptr_t) {}
  OdSmartPtr(const T* obj) : m_obj(const_cast<T*>(obj)) { if (m_obj) m_obj->addRef(); }
  OdSmartPtr(const T* obj, OdRxObjMod) : m_obj(const_cast<T*>(obj)) {}
  OdSmartPtr(const OdSmartPtr& other) : m_obj(other.m_obj) { if (m_obj) m_obj->addRef(); }
  OdSmartPtr(OdSmartPtr&& other) noexcept : m_obj(other.m_obj) { other.m_obj = nullptr; }
  template <class U, typename = std::enable_if_t<std::is_convertible<U*, T*>::value>>
  OdSmartPtr(const OdSmartPtr<U>& other) : m_obj(other.get()) { if (m_obj) m_obj->addRef(); }
  // From an unrelated class: through queryX, throwing when the object is not of T's kind.
  OdSmartPtr(const OdRxObject* obj, int /*throwing*/) { assignQuery(obj, true); }
  ~OdSmartPtr() { release(); }

  OdSmartPtr& operator=(const OdSmartPtr& other)
  {
    if (other.m_obj) other.m_obj->addRef();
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
    if (obj) const_cast<T*>(obj)->addRef();
    release();
    m_obj = const_cast<T*>(obj);
    return *this;
  }
  OdSmartPtr& operator=(std::nullptr_t) { release(); return *this; }

  void attach(const T* obj) { release(); m_obj = const_cast<T*>(obj); }
  T* detach() { T* p = m_obj; m_obj = nullptr; return p; }
  void release() { if (m_obj) { T* p = m_obj; m_obj = nullptr; p->release(); } }

  T* get() const { return m_obj; }
  T* operator->() const { if (!m_obj) throw OdError(eNullPtr); return m_obj; }
  T& operator*() const { if (!m_obj) throw OdError(eNullPtr); return *m_obj; }
  operator T*() const { return m_obj; }
  bool isNull() const { return m_obj == nullptr; }
  explicit operator bool() const { return m_obj != nullptr; }

  // Type-safe cast through queryX: null when the object is not of T's kind.
  static OdSmartPtr cast(const OdRxObject* obj) { OdSmartPtr p; p.assignQuery(obj, false); return p; }
  // Hard cast: OdError_NotThatKindOfClass when the object is not of T's kind.
  static OdSmartPtr castThrow(const OdRxObject* obj) { OdSmartPtr p; p.assignQuery(obj, true); return p; }

private:
  void assignQuery(const OdRxObject* obj, bool throwing)
  {
    release();
    if (!obj) return;
    OdRxObject* found = obj->queryX(T::desc());
    if (!found) {
      if (throwing) throw OdError_NotThatKindOfClass();
      return;
    }
    m_obj = static_cast<T*>(found); // queryX already added the reference
  }

  T* m_obj = nullptr;
};

template <class T, class U> bool operator==(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b) { return a.get() == b.get(); }
template <class T, class U> bool operator!=(const OdSmartPtr<T>& a, const OdSmartPtr<U>& b) { return a.get() != b.get(); }
