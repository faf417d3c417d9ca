/*
 * Gives the root class its default behaviour: class queries, protocol lookup, cloning and
 * comparison. Most of it goes through isA, whose descriptor for this class exists only between
 * rxInit and rxUninit. queryX returns a counted raw pointer, and x wraps it or throws when there
 * is none.
 */
#include "RxObject.h"

OdRxClass* OdRxObject::g_pDesc = nullptr;

OdRxObject::~OdRxObject() = default;

long OdRxObject::numRefs() const { return 1; }

OdRxObject* OdRxObject::queryX(const OdRxClass* protocolClass) const
{
  // Tested before the comparison below, because g_pDesc is null until rxInit and a null argument
  // would then match it.
  if (!protocolClass) {
    odAssert("pClass!=0", __FILE__, __LINE__);
    return nullptr;
  }
  if (protocolClass == g_pDesc) {
    OdRxObject* self = const_cast<OdRxObject*>(this);
    // The caller owns the returned reference; the class extension below is handed over the same
    // way by detach.
    self->addRef();
    return self;
  }
  // Objects of classes without their own members still find the extensions of their class.
  if (OdRxClass* cls = isA())
    return cls->getX(protocolClass).detach();
  return nullptr;
}

OdRxObjectPtr OdRxObject::x(const OdRxClass* protocolClass) const
{
  OdRxObjectPtr result;
  // attach takes over the reference from queryX without adding another, which would leak the
  // object.
  result.attach(queryX(protocolClass));
  if (result.isNull())
    throw OdError_NotThatKindOfClass();
  return result;
}

OdRxClass* OdRxObject::isA() const { return g_pDesc; }

OdRxClass* OdRxObject::desc() { return g_pDesc; }

// Yields null when the object has no class or its class creates nothing. Otherwise the new object
// fills itself through copyFrom.
OdRxObjectPtr OdRxObject::clone() const
{
  OdRxClass* cls = isA();
  if (!cls)
    return OdRxObjectPtr();
  OdRxObjectPtr copy = cls->create();
  if (!copy.isNull())
    copy->copyFrom(this);
  return copy;
}

// Only checks that the source is of this object's class or derived from it; no data is copied at
// this level.
void OdRxObject::copyFrom(const OdRxObject* source)
{
  if (!source)
    throw OdError(eNullPtr);
  if (!source->isKindOf(isA()))
    throw OdError_NotThatKindOfClass();
}

int OdRxObject::comparedTo(const OdRxObject*) const { return OdRx::kNotOrderable; }

bool OdRxObject::isEqualTo(const OdRxObject* other) const { return other == this; }

bool OdRxObject::isKindOf(const OdRxClass* cls) const
{
  const OdRxClass* own = isA();
  return own && cls && own->isDerivedFrom(cls);
}

OdRxObjectPtr OdRxObject::cast(const OdRxObject* obj) { return OdRxObjectPtr(obj); }

void OdRxObject::rxInit()
{
  if (g_pDesc) {
    odAssert("Class [OdRxObject] is already initialized.", __FILE__, __LINE__);
    throw OdError(eExtendedError);
  }
  g_pDesc = newOdRxClass(OdString("OdRxObject"), nullptr);
}

void OdRxObject::rxUninit()
{
  if (!g_pDesc) {
    odAssert("Class [OdRxObject] is not initialized yet.", __FILE__, __LINE__);
    throw OdError(eNotInitializedYet);
  }
  deleteOdRxClass(g_pDesc);
  g_pDesc = nullptr;
}
