#pragma once

#include "OdAssert.h"
#include "OdPlatform.h"

class OdRxClass;
class OdRxObject;
class OdString;
template <class T>
class OdSmartPtr;
using OdRxObjectPtr = OdSmartPtr<OdRxObject>;

// Makes a class's pseudo-constructor; the SDK creates objects of a registered class through it.
using OdPseudoConstructorType = OdRxObjectPtr (*)();
// Lets a class report another application name when it is saved to an older version.
using AppNameChangeFuncPtr = void (*)(const OdRxClass* classObj, OdString& newAppName, int saveVer);

namespace OdRx
{
// Result of OdRxObject::comparedTo.
enum Ordering
{
  kLessThan = -1,
  kEqual = 0,
  kGreaterThan = 1,
  kNotOrderable = 2
};
} // namespace OdRx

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
  // Own class (or a parent) -> this object with a reference; else the protocol extension of its
  // class or of a parent class (also with a reference); else null. A null class asserts.
  virtual OdRxObject* queryX(const OdRxClass* protocolClass) const;
  // As queryX, but raises OdError_NotThatKindOfClass instead of answering null.
  virtual OdRxObjectPtr x(const OdRxClass* protocolClass) const;
  virtual OdRxClass* isA() const;
  static OdRxClass* desc();
  // A new object of the same class with this one's contents (null for classes without constructor).
  virtual OdRxObjectPtr clone() const;
  virtual void copyFrom(const OdRxObject* source);
  // An OdRx::Ordering value; objects without an order answer kNotOrderable.
  virtual int comparedTo(const OdRxObject* other) const;
  virtual bool isEqualTo(const OdRxObject* other) const;

  bool isKindOf(const OdRxClass* cls) const;

  static OdRxObjectPtr cast(const OdRxObject* obj);
  static void rxInit();
  static void rxUninit();

private:
  static OdRxClass* g_pDesc;
};

// ---------------------------------------------------------------------------------------------
// Per-class runtime members. In the class body:
//   ODRX_DECLARE_MEMBERS(OdFoo);
// and in one source file one of the ODRX_..._DEFINE_MEMBERS forms below. rxInit registers the
// class under its name with the parent's class; a second rxInit asserts "already initialized" and
// raises OdError 313; rxUninit and createObject of a class that is not registered raise 255.
// ---------------------------------------------------------------------------------------------
#define ODRX_DECLARE_MEMBERS(ClassName)                                                                   \
private:                                                                                                  \
  static OdRxClass* g_pDesc;                                                                              \
                                                                                                          \
public:                                                                                                   \
  static OdSmartPtr<ClassName> cast(const OdRxObject* pObj) { return OdSmartPtr<ClassName>::cast(pObj); } \
  static OdRxClass* desc();                                                                               \
  OdRxClass* isA() const override;                                                                        \
  OdRxObject* queryX(const OdRxClass* protocolClass) const override;                                      \
  static OdRxObjectPtr pseudoConstructor();                                                               \
  static OdSmartPtr<ClassName> createObject();                                                            \
  static void rxInit();                                                                                   \
  static void rxInit(AppNameChangeFuncPtr appNameChangeFunc);                                             \
  static void rxUninit()

// Constructor expressions for the DOCREATE argument of the define forms.
#define RXIMPL_CONSTR(ClassName) OdRxObjectImpl<ClassName>::createObject()
#define NEWOBJ_CONSTR(ClassName) OdSmartPtr<ClassName>(new ClassName, kOdRxObjAttach)

// desc, isA and queryX.
#define ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)              \
  OdRxClass* ClassName::g_pDesc = nullptr;                            \
  OdRxClass* ClassName::desc() { return g_pDesc; }                    \
  OdRxClass* ClassName::isA() const { return g_pDesc; }               \
  OdRxObject* ClassName::queryX(const OdRxClass* protocolClass) const \
  {                                                                   \
    if (!protocolClass) {                                             \
      odAssert("pClass!=0", __FILE__, __LINE__);                      \
      return nullptr;                                                 \
    }                                                                 \
    if (protocolClass == g_pDesc) {                                   \
      ClassName* self = const_cast<ClassName*>(this);                 \
      self->addRef();                                                 \
      return self;                                                    \
    }                                                                 \
    if (g_pDesc) {                                                    \
      if (OdRxObject* ext = g_pDesc->getX(protocolClass).detach())    \
        return ext;                                                   \
    }                                                                 \
    return ParentClass::queryX(protocolClass);                        \
  }

#define ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, RegName, PseudoConstr, DwgVer, MaintVer,   \
                                 ProxyFlags, DxfName, AppName, CustomFlags)                         \
  void ClassName::rxInit() { ClassName::rxInit(nullptr); }                                          \
  void ClassName::rxInit(AppNameChangeFuncPtr appNameChangeFunc)                                    \
  {                                                                                                 \
    if (g_pDesc) {                                                                                  \
      odAssert("Class [" RegName "] is already initialized.", __FILE__, __LINE__);                  \
      throw OdError(eExtendedError);                                                                \
    }                                                                                               \
    OdRxClass* parent = ParentClass::desc();                                                        \
    if (!parent) {                                                                                  \
      odAssert("Parent of class [" RegName "] is not initialized yet.", __FILE__, __LINE__);        \
      throw OdError(eNotInitializedYet);                                                            \
    }                                                                                               \
    g_pDesc = ::newOdRxClass(OdString(RegName), parent, PseudoConstr, DwgVer, MaintVer, ProxyFlags, \
                             OdString(DxfName), OdString(AppName), CustomFlags, appNameChangeFunc); \
  }                                                                                                 \
  void ClassName::rxUninit()                                                                        \
  {                                                                                                 \
    if (!g_pDesc) {                                                                                 \
      odAssert("Class [" RegName "] is not initialized yet.", __FILE__, __LINE__);                  \
      throw OdError(eNotInitializedYet);                                                            \
    }                                                                                               \
    ::deleteOdRxClass(g_pDesc);                                                                     \
    g_pDesc = nullptr;                                                                              \
  }                                                                                                 \
  OdSmartPtr<ClassName> ClassName::createObject()                                                   \
  {                                                                                                 \
    if (!g_pDesc)                                                                                   \
      throw OdError(eNotInitializedYet);                                                            \
    return OdSmartPtr<ClassName>::castThrow(g_pDesc->create().get());                               \
  }

// The general form: every registration value given.
#define ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, DOCREATE, DwgVer, MaintVer, ProxyFlags, DxfName, \
                               AppName, CustomFlags)                                                    \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                                                      \
  OdRxObjectPtr ClassName::pseudoConstructor() { return OdRxObjectPtr(DOCREATE(ClassName)); }           \
  ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, #ClassName, &ClassName::pseudoConstructor, DwgVer,   \
                           MaintVer, ProxyFlags, DxfName, AppName, CustomFlags)

// A class with a constructor, no DXF name.
#define ODRX_CONS_DEFINE_MEMBERS(ClassName, ParentClass, DOCREATE) \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, DOCREATE, OdDb::kDHL_CURRENT, 0, 0, "", "", 0)

// A class with a constructor made by OdRxObjectImpl<ClassName>.
#define ODRX_DEFINE_MEMBERS(ClassName, ParentClass) \
  ODRX_CONS_DEFINE_MEMBERS(ClassName, ParentClass, RXIMPL_CONSTR)

// An abstract class: registered, but create() answers null.
#define ODRX_NO_CONS_DEFINE_MEMBERS_ALTNAME(ClassName, ParentClass, RegName) \
  ODRX_DEFINE_RTTI_MEMBERS(ClassName, ParentClass)                           \
  OdRxObjectPtr ClassName::pseudoConstructor() { return OdRxObjectPtr(); }   \
  ODRX_DEFINE_INIT_MEMBERS(ClassName, ParentClass, RegName, nullptr, OdDb::kDHL_CURRENT, 0, 0, "", "", 0)

#define ODRX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass) \
  ODRX_NO_CONS_DEFINE_MEMBERS_ALTNAME(ClassName, ParentClass, #ClassName)

// A drawing class filed under a DXF name, with its versions, proxy flags and application name.
#define ODRX_DXF_DEFINE_MEMBERS(ClassName, ParentClass, DOCREATE, DwgVer, MaintVer, ProxyFlags, DxfName, \
                                AppName)                                                                 \
  ODRX_DEFINE_MEMBERS_EX(ClassName, ParentClass, DOCREATE, DwgVer, MaintVer, ProxyFlags, DxfName, AppName, 0)

#define ODRX_DXF_CONS_DEFINE_MEMBERS(ClassName, ParentClass, DwgVer, MaintVer, ProxyFlags, DxfName, AppName) \
  ODRX_DXF_DEFINE_MEMBERS(ClassName, ParentClass, RXIMPL_CONSTR, DwgVer, MaintVer, ProxyFlags, DxfName,      \
                          AppName)

// The rest of the runtime the macros above expand to.
#include "SmartPtr.h"
#include "RxClass.h"
#include "RxObjectImpl.h"
