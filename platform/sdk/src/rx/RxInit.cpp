/*
 * Starts and stops the SDK's runtime. Static OdRxBuiltinClass objects first collect pairs of init
 * and uninit functions; odInitialize runs the inits in rank order, then puts the event object and
 * the dynamic linker into the system registry. odUninitialize takes this down in the opposite
 * direction: modules, registry entries, classes and at last the services object. Both work under
 * one mutex and share g_initialized and g_services. The graphics counter and the MText switch are
 * independent of that state.
 */
#include "RxInit.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "ModelerGeometryCreator.h"
#include "RxDynamicLinkerImpl.h"
#include "RxEventImpl.h"
#include "RxOverrule.h"
#include "RxSysRegistry.h"
#include "RxSystemServices.h"
#include "RxThreadPoolService.h"

namespace
{
struct Builtin
{
  void (*init)();
  void (*uninit)();
  int rank;
};

// Filled during static initialisation of the SDK library, before any odInitialize.
std::vector<Builtin>& builtins()
{
  // A local static is built on first use, so a registration from another source file works even if
  // it runs before this file's own globals are set up.
  static std::vector<Builtin> list;
  return list;
}

// Recursive, so that an init or uninit function running under it can call odIsInitialized on the
// same thread.
std::recursive_mutex g_initMutex;
bool g_initialized = false;
// A plain pointer whose reference is counted by hand: odInitialize adds it, and odUninitialize or
// a failed start releases it.
OdRxSystemServices* g_services = nullptr;
std::atomic<int> g_gsCount{0};
std::atomic<bool> g_mergeMText{true};

std::vector<Builtin> inRankOrder()
{
  std::vector<Builtin> list = builtins();
  // Lower ranks come first and equal ranks keep their registration order. OdRxDictionaryIterator,
  // with rank 2, is therefore initialised after OdApcQueue with rank 1, although it is registered
  // earlier.
  std::stable_sort(list.begin(), list.end(),
                   [](const Builtin& a, const Builtin& b) { return a.rank < b.rank; });
  return list;
}

// Lets a teardown go on past a class that throws OdError; other exception types still pass
// through.
void uninitQuietly(void (*uninit)())
{
  try {
    uninit();
  } catch (const OdError&) {
    // Already unregistered by its owner; nothing left to undo.
  }
}
} // namespace

OdRxBuiltinClass::OdRxBuiltinClass(void (*init)(), void (*uninit)(), int rank)
{
  builtins().push_back(Builtin{init, uninit, rank});
}

ODRX_REGISTER_BUILTIN_CLASS(OdRxClass, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxIterator, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxDictionaryIterator, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdRxDictionary, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxModule, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxDLinkerReactor, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxDynamicLinker, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxSystemServices, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxEventReactor, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxEvent, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxOverrule, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdModelerGeometryCreator, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdApcAtom, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdApcQueue, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRxThreadPoolService, 2);

void odInitialize(OdRxSystemServices* services)
{
  std::lock_guard<std::recursive_mutex> lock(g_initMutex);
  if (g_initialized) {
    odAssert("The SDK is already initialized.", __FILE__, __LINE__);
    throw OdError(eExtendedError);
  }
  if (!services)
    throw OdError(eNullPtr);

  // The reference is taken and the pointer published before any init function runs, so those
  // functions can already reach the services.
  services->addRef();
  g_services = services;
  std::vector<Builtin> done;
  try {
    OdRxObject::rxInit();
    for (const Builtin& b : inRankOrder()) {
      b.init();
      done.push_back(b);
    }
  } catch (...) {
    // Undoes only the classes whose init returned, latest first. The root class has no entry in
    // done, so its descriptor tells whether it needs undoing.
    for (auto it = done.rbegin(); it != done.rend(); ++it)
      uninitQuietly(it->uninit);
    if (OdRxObject::desc())
      uninitQuietly(&OdRxObject::rxUninit);
    g_services = nullptr;
    services->release();
    throw;
  }

  OdRxDictionaryPtr registry = odrxSysRegistry();
  registry->putAt(ODRX_EVENT_OBJECT, odrxCreateEventObject().get());
  OdSmartPtr<OdRxDynamicLinkerImpl> linker = OdRxObjectImpl<OdRxDynamicLinkerImpl>::createObject();
  registry->putAt(ODRX_DYNAMIC_LINKER, linker.get());
  odrxSetLinkerImpl(linker.get());
  g_initialized = true;
}

namespace
{
std::atomic<bool> g_processEnding{false};

// The sanitizers' leak check would report what is left to the process's end.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreesAll = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreesAll = true;
#else
constexpr bool kFreesAll = false;
#endif
#else
constexpr bool kFreesAll = false;
#endif
} // namespace

void odrxSetProcessEnding(bool ending) { g_processEnding.store(ending, std::memory_order_relaxed); }

// With the address sanitizer this stays false whatever was stored, so that code asking it still
// frees everything.
bool odrxProcessEnding() { return !kFreesAll && g_processEnding.load(std::memory_order_relaxed); }

void odUninitialize()
{
  std::lock_guard<std::recursive_mutex> lock(g_initMutex);
  if (!g_initialized)
    return;

  // Modules go first, while the registry, the classes and the services they may use are still in
  // place.
  if (OdRxDynamicLinkerImpl* linker = odrxLinkerImpl())
    linker->unloadAll();
  odrxSetLinkerImpl(nullptr);

  // Everything but the class dictionary goes; classes still registered stay valid.
  OdRxDictionaryPtr registry = odrxSysRegistry();
  // The keys are gathered before anything is removed, so the registry does not change under its
  // own iterator.
  std::vector<OdString> keys;
  for (OdRxDictionaryIteratorPtr it = registry->newIterator(); !it->done(); it->next())
    if (it->getKey() != OdString(ODRX_CLASS_DICTIONARY))
      keys.push_back(it->getKey());
  for (const OdString& key : keys)
    registry->remove(key);

  std::vector<Builtin> list = inRankOrder();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    uninitQuietly(it->uninit);
  uninitQuietly(&OdRxObject::rxUninit);

  // The globals are cleared before the release, so if that destroys the object, its destructor
  // finds no pointer to itself here.
  OdRxSystemServices* services = g_services;
  g_services = nullptr;
  g_initialized = false;
  services->release();
}

bool odIsInitialized()
{
  std::lock_guard<std::recursive_mutex> lock(g_initMutex);
  return g_initialized;
}

// Null outside an initialised SDK. No reference is added for the caller.
OdRxSystemServices* odSystemServices() { return g_services; }
OdRxSystemServices* odrxSystemServices() { return g_services; }

void odgsInitialize() { ++g_gsCount; }

void odgsUninitialize()
{
  // Lowers the count but stops at zero: two initialisations followed by three uninitialisations
  // leave 0, not -1. When another thread changes the counter first, the failed exchange reloads
  // count and the test for zero is made again.
  int count = g_gsCount.load();
  while (count > 0 && !g_gsCount.compare_exchange_weak(count, count - 1)) {
  }
}

bool odgsIsInitialized() { return g_gsCount.load() > 0; }

void oddbSetEnableMergeMTextFragments(bool enable) { g_mergeMText = enable; }
bool oddbGetEnableMergeMTextFragments() { return g_mergeMText; }
