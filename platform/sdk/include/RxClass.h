#pragma once

#include <cstdint>
#include <vector>

#include "DbEnums.h"
#include "OdString.h"
#include "RxObject.h"

class OdRxOverrule;

// A registered class: name, parent, constructor, filing data and its protocol-extension table.
// Classes are made by newOdRxClass (normally through a class's rxInit) and live in the class
// dictionary under their name.
class ODSDK_EXPORT OdRxClass : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxClass);

public:
  // Protocol extensions: addX answers the extension it replaces, delX the one it removes.
  virtual OdRxObjectPtr addX(OdRxClass* protocolClass, OdRxObject* protocolObject) = 0;
  // The extension for protocolClass on this class, else on the nearest parent that has one.
  virtual OdRxObjectPtr getX(const OdRxClass* protocolClass) = 0;
  virtual OdRxObjectPtr delX(OdRxClass* protocolClass) = 0;

  // A new object through the pseudo-constructor; null for abstract classes.
  virtual OdRxObjectPtr create() const = 0;
  virtual OdString appName() const = 0;
  virtual AppNameChangeFuncPtr appNameCallbackPtr() const = 0;
  // Empty for classes that are not filed (for example a mixed selection's common base).
  virtual OdString dxfName() const = 0;
  virtual OdString name() const = 0;
  virtual OdDb::DwgVersion getClassVersion(int* maintReleaseVer = nullptr) const = 0;
  virtual OdUInt32 proxyFlags() const = 0;
  virtual OdUInt32 customFlags() const = 0;
  virtual bool isDerivedFrom(const OdRxClass* other) const = 0;
  virtual OdRxClass* myParent() const = 0;
  virtual OdPseudoConstructorType constructor() const = 0;
  // Replaces the pseudo-constructor, so that the SDK creates a derived implementation of the class.
  virtual void setConstructor(OdPseudoConstructorType pseudoConstr) = 0;
  // Overrules registered on this class, first applied first (see OdRxOverrule).
  virtual std::vector<OdRxOverrule*> overrules() const = 0;
};

using OdRxClassPtr = OdSmartPtr<OdRxClass>;

// Registers a class in the class dictionary and answers it. A name that is already registered
// raises OdError 313 (with the name in its text) and registers nothing.
ODSDK_EXPORT OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent,
                                     OdPseudoConstructorType pseudoConstr = nullptr, int dwgVer = 0,
                                     int maintVer = 0, int proxyFlags = 0,
                                     const OdString& dxfName = OdString::kEmpty,
                                     const OdString& appName = OdString::kEmpty, int customFlags = 0,
                                     AppNameChangeFuncPtr appNameChangeFunc = nullptr);
// Removes a class from the class dictionary. Objects and subclasses that still use it keep it alive.
ODSDK_EXPORT void deleteOdRxClass(OdRxClass* cls);

// Changes whenever a protocol extension is added to or removed from any class, or a class is made
// or removed: an answer of queryX worked out before may differ after.
ODSDK_EXPORT std::uint64_t odrxExtensionsGeneration();

// A new object of the class registered under the name; null when there is none or it is abstract.
ODSDK_EXPORT OdRxObjectPtr odrxCreateObject(const OdString& className);
// The first registered class, in collated order, filed under this DXF name (case-insensitive).
ODSDK_EXPORT OdRxClassPtr odrxClassByDxfName(const OdString& dxfName);
