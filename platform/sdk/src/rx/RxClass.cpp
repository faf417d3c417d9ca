/*
 * Implements runtime classes: their protocol extensions, overrules and pseudo-constructors, and
 * the dictionary they are registered and looked up in. An extension is searched for in the class
 * and then up its parents. Each class remembers protocols it failed to find, and one global
 * generation number, raised whenever extensions or registered classes change, makes all those
 * lists stale at once. Changes are made under the class's mutex, while atomic flags let the common
 * case of a class without extensions or overrules go without it.
 */
#include "RxClassImpl.h"

#include <algorithm>

#include "RxSysRegistry.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxClass, OdRxObject)

namespace
{
// Changes with every extension added or removed on any class; starts above the lists' initial 0.
std::atomic<std::uint64_t> g_extensionsGeneration{1};
} // namespace

std::uint64_t odrxExtensionsGeneration() { return g_extensionsGeneration.load(std::memory_order_acquire); }

OdRxClassImpl::OdRxClassImpl(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstr,
                             int dwgVer, int maintVer, int proxyFlags, const OdString& dxfName,
                             const OdString& appName, int customFlags, AppNameChangeFuncPtr appNameChangeFunc)
  : m_name(name), m_parent(parent), m_dwgVer(static_cast<OdDb::DwgVersion>(dwgVer)), m_maintVer(maintVer),
    m_proxyFlags(static_cast<OdUInt32>(proxyFlags)), m_dxfName(dxfName), m_appName(appName),
    m_customFlags(static_cast<OdUInt32>(customFlags)), m_appNameChange(appNameChangeFunc),
    m_constructor(pseudoConstr)
{}

// Adds or replaces the extension for a protocol and returns the one it displaces, or null. A null
// protocolObject removes the entry.
OdRxObjectPtr OdRxClassImpl::addX(OdRxClass* protocolClass, OdRxObject* protocolObject)
{
  if (!protocolClass)
    throw OdError(eNullPtr);
  std::lock_guard<std::mutex> lock(m_mutex);
  OdRxObjectPtr previous;
  auto it = m_extensions.find(protocolClass);
  if (it != m_extensions.end()) {
    previous = it->second.object;
    if (protocolObject)
      it->second.object = protocolObject;
    else
      m_extensions.erase(it);
  } else if (protocolObject) {
    m_extensions[protocolClass] = Extension{OdRxClassPtr(protocolClass), OdRxObjectPtr(protocolObject)};
  }
  m_hasExtensions.store(!m_extensions.empty(), std::memory_order_release);
  // Classes derived from this one may have remembered the protocol as absent, and they cannot be
  // reached from here; the new number voids their lists.
  g_extensionsGeneration.fetch_add(1, std::memory_order_acq_rel);
  return previous;
}

// The class's own extension wins over an inherited one. A failed search up the whole chain is
// remembered, so that the next one can answer without a lock.
OdRxObjectPtr OdRxClassImpl::getX(const OdRxClass* protocolClass)
{
  if (!protocolClass)
    return OdRxObjectPtr();
  // A class that extends nothing itself answers what its parent answers, without a lock: casts
  // of reactors and entities ask for protocols several times in every command.
  if (!m_hasExtensions.load(std::memory_order_acquire))
    return m_parent.isNull() ? OdRxObjectPtr() : m_parent->getX(protocolClass);
  // Must be read before the search. If it reads 7 and an addX raises it to 8 meanwhile, the
  // failure is recorded under 7, and the next call, asking with 8, searches again instead of
  // missing the new extension.
  const std::uint64_t generation = g_extensionsGeneration.load(std::memory_order_acquire);
  if (knownAbsent(protocolClass, generation))
    return OdRxObjectPtr();
  {
    // Held for this class's lookup only and released before the parent is asked, so the search
    // never holds the mutexes of two classes.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_hasExtensions.load(std::memory_order_acquire)) {
      auto it = m_extensions.find(protocolClass);
      if (it != m_extensions.end())
        return it->second.object;
    }
  }
  OdRxObjectPtr found = m_parent.isNull() ? OdRxObjectPtr() : m_parent->getX(protocolClass);
  if (found.isNull()) {
    std::lock_guard<std::mutex> lock(m_mutex);
    rememberAbsent(protocolClass, generation);
  }
  return found;
}

// Reads the list without a lock. False means only that absence is not certain, and the caller then
// does the full search.
bool OdRxClassImpl::knownAbsent(const OdRxClass* protocolClass, std::uint64_t generation) const
{
  const std::uint64_t before = m_absentSequence.load(std::memory_order_acquire);
  // An odd sequence means that rememberAbsent is in the middle of a change.
  if (before & 1u)
    return false;
  bool found = false;
  if (m_absentGeneration.load(std::memory_order_relaxed) == generation) {
    const std::size_t count = std::min(m_absentCount.load(std::memory_order_relaxed), kAbsentKept);
    for (std::size_t i = 0; i < count && !found; ++i)
      found = m_absent[i].load(std::memory_order_relaxed) == protocolClass;
  }
  std::atomic_thread_fence(std::memory_order_acquire);
  // The fence keeps the reads above ahead of this one. If the sequence moved, say from 4 to 6, the
  // entries may mix two states, and a match among them does not count.
  return found && m_absentSequence.load(std::memory_order_relaxed) == before;
}

// Under m_mutex.
void OdRxClassImpl::rememberAbsent(const OdRxClass* protocolClass, std::uint64_t generation)
{
  const std::uint64_t sequence = m_absentSequence.load(std::memory_order_relaxed);
  // Odd while the list changes: 4 becomes 5 here and 6 at the end. The fence after it makes sure
  // that a reader who sees a new entry also sees that the sequence has moved.
  m_absentSequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  std::size_t count = m_absentCount.load(std::memory_order_relaxed);
  // Entries of another generation prove nothing for this one, and a full list has no room, so both
  // start over from the first slot.
  if (m_absentGeneration.load(std::memory_order_relaxed) != generation || count >= kAbsentKept) {
    count = 0;
    m_absentGeneration.store(generation, std::memory_order_relaxed);
  }
  m_absent[count].store(protocolClass, std::memory_order_relaxed);
  m_absentCount.store(count + 1, std::memory_order_relaxed);
  m_absentSequence.store(sequence + 2, std::memory_order_release);
}

// Removes an extension of this class itself, not an inherited one, and returns it, or null if
// there was none.
OdRxObjectPtr OdRxClassImpl::delX(OdRxClass* protocolClass)
{
  OdRxObjectPtr removed;
  // Declared outside the locked block, so the entry's references are released only after the mutex
  // is free.
  Extension dropped;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_extensions.find(protocolClass);
    if (it == m_extensions.end())
      return removed;
    dropped = std::move(it->second);
    m_extensions.erase(it);
    m_hasExtensions.store(!m_extensions.empty(), std::memory_order_release);
    g_extensionsGeneration.fetch_add(1, std::memory_order_acq_rel);
  }
  removed = dropped.object;
  return removed;
}

// Null for a class without a pseudo-constructor.
OdRxObjectPtr OdRxClassImpl::create() const
{
  OdPseudoConstructorType ctor = constructor();
  return ctor ? ctor() : OdRxObjectPtr();
}

OdDb::DwgVersion OdRxClassImpl::getClassVersion(int* maintReleaseVer) const
{
  if (maintReleaseVer)
    *maintReleaseVer = m_maintVer;
  return m_dwgVer;
}

// A class counts as derived from itself; null gives false.
bool OdRxClassImpl::isDerivedFrom(const OdRxClass* other) const
{
  if (!other)
    return false;
  for (const OdRxClass* cls = this; cls; cls = cls->myParent())
    if (cls == other)
      return true;
  return false;
}

OdPseudoConstructorType OdRxClassImpl::constructor() const
{
  return m_constructor.load(std::memory_order_acquire);
}

void OdRxClassImpl::setConstructor(OdPseudoConstructorType pseudoConstr)
{
  m_constructor.store(pseudoConstr, std::memory_order_release);
}

// Returns a copy, so the caller can walk it without the lock while others add or remove. The
// pointers are plain ones and do not keep the overrules alive.
std::vector<OdRxOverrule*> OdRxClassImpl::overrules() const
{
  if (!m_hasOverrules.load(std::memory_order_acquire))
    return {};
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<OdRxOverrule*> list;
  list.reserve(m_overrules.size());
  for (const OdRxOverrulePtr& ov : m_overrules)
    list.push_back(ov.get());
  return list;
}

// False if the overrule is already listed. Without addAtLast it goes to the front: adding B to a
// list of A gives B, A.
bool OdRxClassImpl::addOverrule(OdRxOverrule* overrule, bool addAtLast)
{
  std::lock_guard<std::mutex> lock(m_mutex);
  if (std::find_if(m_overrules.begin(), m_overrules.end(),
                   [&](const auto& held) { return held.get() == overrule; }) != m_overrules.end())
    return false;
  if (addAtLast)
    m_overrules.emplace_back(overrule);
  else
    m_overrules.emplace(m_overrules.begin(), overrule);
  m_hasOverrules.store(true, std::memory_order_release);
  return true;
}

bool OdRxClassImpl::removeOverrule(OdRxOverrule* overrule)
{
  // Has to stand above the lock: locals are destroyed in reverse order, so the mutex is released
  // first.
  OdRxOverrulePtr dropped;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = std::find_if(m_overrules.begin(), m_overrules.end(),
                         [&](const auto& held) { return held.get() == overrule; });
  if (it == m_overrules.end())
    return false;
  dropped = *it; // released after the lock, in case the overrule's destructor calls back
  m_overrules.erase(it);
  m_hasOverrules.store(!m_overrules.empty(), std::memory_order_release);
  return true;
}

// Creates a class and registers it under its name; an empty name or one already taken throws.
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstr,
                        int dwgVer, int maintVer, int proxyFlags, const OdString& dxfName,
                        const OdString& appName, int customFlags, AppNameChangeFuncPtr appNameChangeFunc)
{
  if (name.isEmpty())
    throw OdError(eInvalidInput);
  static std::mutex registering;
  // Makes the check for the name and the entry below one step, so that two threads cannot both
  // register the same name.
  std::lock_guard<std::mutex> lock(registering);
  OdRxDictionaryPtr classes = odrxClassDictionary();
  if (classes->has(name)) {
    OdString text;
    text.format(L"Class \"%ls\" is already registered.", name.c_str());
    throw OdError(text, eExtendedError);
  }
  OdSmartPtr<OdRxClassImpl> cls =
    OdRxObjectImpl<OdRxClassImpl>::createObject(name, parent, pseudoConstr, dwgVer, maintVer, proxyFlags,
                                                dxfName, appName, customFlags, appNameChangeFunc);
  classes->putAt(name, cls.get());
  // A protocol's class may take the address of one removed before.
  g_extensionsGeneration.fetch_add(1, std::memory_order_acq_rel);
  return cls.get();
}

void deleteOdRxClass(OdRxClass* cls)
{
  if (!cls)
    return;
  OdRxClassPtr keep(cls); // released after the dictionary lets go
  OdRxDictionaryPtr classes = odrxClassDictionary();
  const OdString name = cls->name();
  // The name may meanwhile stand for another class, and that entry must stay.
  if (classes->getAt(name).get() == cls)
    classes->remove(name);
  g_extensionsGeneration.fetch_add(1, std::memory_order_acq_rel);
}

// Null if the name is unknown, the entry is not a class, or the class has no pseudo-constructor.
OdRxObjectPtr odrxCreateObject(const OdString& className)
{
  OdRxObjectPtr entry = odrxClassDictionary()->getAt(className);
  OdRxClass* cls = dynamic_cast<OdRxClass*>(entry.get());
  return cls ? cls->create() : OdRxObjectPtr();
}

OdRxClassPtr odrxClassByDxfName(const OdString& dxfName)
{
  // Classes without a DXF name would otherwise match an empty one.
  if (dxfName.isEmpty())
    return OdRxClassPtr();
  // A walk through the whole dictionary, since it is keyed by class name; the first match wins,
  // and case is ignored.
  for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(); !it->done(); it->next()) {
    OdRxObjectPtr entry = it->object();
    OdRxClass* cls = dynamic_cast<OdRxClass*>(entry.get());
    if (cls && cls->dxfName().iCompare(dxfName) == 0)
      return OdRxClassPtr(cls);
  }
  return OdRxClassPtr();
}
