#pragma once

#include "OdPlatform.h"

class OdRxClass;
class OdRxObject;
template <class T> class OdSmartPtr;
using OdRxObjectPtr = OdSmartPtr<OdRxObject>;

// Base of every counted SDK object. The slot order is fixed.
class ODSDK_EXPORT OdRxObject
{
public:
  OdRxObject() = default;
  virtual ~OdRxObject();
  OdRxObject(const OdRxObject&) = delete;
  OdRxObject& operator=(const OdRxObject&) = delete;

  virtual void addRef() = 0;
  virtual void release() = 0;
  virtual long numRefs() const;
  // Own class (or a parent) -> this object with a reference; else the protocol extension of its class.
  virtual OdRxObject* queryX(const OdRxClass* protocolClass) const;
  virtual OdRxObject* x(const OdRxClass* protocolClass) const;
  virtual OdRxClass* isA() const;
  virtual OdRxObjectPtr clone() const;
  virtual void copyFrom(const OdRxObject* source);
  virtual int comparedTo(const OdRxObject* other) const;
  virtual bool isEqualTo(const OdRxObject* other) const;

  bool isKindOf(const OdRxClass* cls) const;

  static OdRxClass* desc();
  static OdRxObjectPtr cast(const OdRxObject* obj);
  static void rxInit();
  static void rxUninit();
};
