#pragma once

#include <atomic>
#include <utility>

#include "OdAlloc.h"
#include "RxObject.h"

// Counted implementation of an SDK class: the count starts at 1 (createObject hands that reference
// to the caller), is atomic, and the object is deleted through the SDK allocator at 0.
template <class T, class TInterface = T>
class OdRxObjectImpl : public T
{
public:
  template <class... Args>
  explicit OdRxObjectImpl(Args&&... args) : T(std::forward<Args>(args)...)
  {}

  void addRef() override { ++m_nRefCounter; }
  void release() override
  {
    if (--m_nRefCounter == 0)
      delete this;
  }
  long numRefs() const override { return m_nRefCounter.load(); }

  // Constructor arguments, if any, go to T.
  template <class... Args>
  static OdSmartPtr<TInterface> createObject(Args&&... args)
  {
    return OdSmartPtr<TInterface>(
      static_cast<TInterface*>(new OdRxObjectImpl<T, TInterface>(std::forward<Args>(args)...)),
      kOdRxObjAttach);
  }

  ODRX_HEAP_OPERATORS()

private:
  std::atomic<long> m_nRefCounter{1};
};

// An object that is not counted: a member, static or stack object (module members, commands,
// reactors, protocol extensions). addRef and release do nothing and it is never deleted by them.
template <class T>
class OdStaticRxObject : public T
{
public:
  template <class... Args>
  explicit OdStaticRxObject(Args&&... args) : T(std::forward<Args>(args)...)
  {}

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};
