#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "RxClass.h"
#include "RxOverrule.h"

// The one implementation of OdRxClass, made by newOdRxClass.
class OdRxClassImpl : public OdRxClass
{
public:
  OdRxClassImpl(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstr, int dwgVer,
                int maintVer, int proxyFlags, const OdString& dxfName, const OdString& appName,
                int customFlags, AppNameChangeFuncPtr appNameChangeFunc);

  OdRxObjectPtr addX(OdRxClass* protocolClass, OdRxObject* protocolObject) override;
  OdRxObjectPtr getX(const OdRxClass* protocolClass) override;
  OdRxObjectPtr delX(OdRxClass* protocolClass) override;
  OdRxObjectPtr create() const override;
  OdString appName() const override { return m_appName; }
  AppNameChangeFuncPtr appNameCallbackPtr() const override { return m_appNameChange; }
  OdString dxfName() const override { return m_dxfName; }
  OdString name() const override { return m_name; }
  // The name where the class keeps it, for callers that only read it.
  const OdString& keptName() const { return m_name; }
  OdDb::DwgVersion getClassVersion(int* maintReleaseVer) const override;
  OdUInt32 proxyFlags() const override { return m_proxyFlags; }
  OdUInt32 customFlags() const override { return m_customFlags; }
  bool isDerivedFrom(const OdRxClass* other) const override;
  OdRxClass* myParent() const override { return m_parent.get(); }
  OdPseudoConstructorType constructor() const override;
  void setConstructor(OdPseudoConstructorType pseudoConstr) override;
  std::vector<OdRxOverrule*> overrules() const override;

  bool addOverrule(OdRxOverrule* overrule, bool addAtLast);
  bool removeOverrule(OdRxOverrule* overrule);

private:
  struct Extension
  {
    OdRxClassPtr protocol; // kept alive so that its address is never reused for another class
    OdRxObjectPtr object;
  };

  const OdString m_name;
  const OdRxClassPtr m_parent; // a subclass keeps its parent alive
  const OdDb::DwgVersion m_dwgVer;
  const int m_maintVer;
  const OdUInt32 m_proxyFlags;
  const OdString m_dxfName;
  const OdString m_appName;
  const OdUInt32 m_customFlags;
  const AppNameChangeFuncPtr m_appNameChange;

  mutable std::mutex m_mutex;
  // Read without the lock: objects of a class are made on many threads at once.
  std::atomic<OdPseudoConstructorType> m_constructor;
  std::map<const OdRxClass*, Extension> m_extensions;
  // Whether m_extensions has any entry, read without the lock: most classes have none, and
  // every queryX asks each class of the chain.
  std::atomic<bool> m_hasExtensions{false};
  // Protocols that no class up the chain extends, as of m_absentGeneration (a count of the
  // changes to any class's extensions): queryX asks every level of an object's chain, and each
  // would walk the rest of the chain again. Read without the lock, a large drawing's every
  // entity being cast on its way to the display; written under it, the sequence odd meanwhile,
  // so that a reader that raced a writer looks again under the lock.
  static constexpr std::size_t kAbsentKept = 32;
  bool knownAbsent(const OdRxClass* protocolClass, std::uint64_t generation) const;
  void rememberAbsent(const OdRxClass* protocolClass, std::uint64_t generation);
  std::array<std::atomic<const OdRxClass*>, kAbsentKept> m_absent{};
  std::atomic<std::size_t> m_absentCount{0};
  std::atomic<std::uint64_t> m_absentGeneration{0};
  std::atomic<std::uint64_t> m_absentSequence{0};
  std::vector<OdRxOverrulePtr> m_overrules;
  // Whether m_overrules has any entry, read without the lock: a drawing's every entity asks each
  // class of its chain for overrules as it is drawn, and most classes have none.
  std::atomic<bool> m_hasOverrules{false};
};
