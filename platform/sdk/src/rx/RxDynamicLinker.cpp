/*
 * Finds, loads, initializes and unloads modules that come either from a registered factory or from
 * a shared library on disk. A name is first reduced to a key, which the loaded list, the factories
 * and most reactor calls use. load() tries the loaded list, then a factory, then a file, runs
 * initApp and lists the module once that succeeds; unload() runs uninitApp, takes the module off
 * the list and frees it if nobody else holds it. The linker's recursive mutex covers modules,
 * reactors and loads in progress, while a separate mutex covers the search path and the factories.
 */
#include "RxDynamicLinkerImpl.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cwctype>
#include <string>

#include "RxModuleUnloads.h"
#include "RxSystemServices.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxModule, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDLinkerReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxDynamicLinker, OdRxObject)

namespace
{
// Guards g_searchPath and g_factories, not g_linker. The helpers hold it just long enough to copy
// what they need, so no factory or file check runs under it.
std::mutex g_configMutex;
std::vector<OdString> g_searchPath;
std::map<OdString, OdRxModuleFactory> g_factories;

OdRxDynamicLinkerImpl* g_linker = nullptr;

const wchar_t* const kSdkExtensions[] = {L".tx", L".txv", L".drx", L".dylib"};

bool endsWithNoCase(const std::wstring& text, const std::wstring& tail)
{
  // Without this check the iterator arithmetic below would start before the beginning of a shorter
  // text.
  if (text.size() < tail.size())
    return false;
  return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](wchar_t a, wchar_t b) { return std::towlower(a) == std::towlower(b); });
}

// The name without an SDK extension, and whether it had one.
std::wstring dropSdkExtension(const std::wstring& name, bool* dropped = nullptr)
{
  // One extension at most is taken off, and a name that is nothing but an extension stays whole:
  // "Foo.TX" gives "Foo", "a.tx.drx" gives "a.tx", and ".tx" stays ".tx".
  for (const wchar_t* ext : kSdkExtensions) {
    if (endsWithNoCase(name, ext) && name.size() > std::wcslen(ext)) {
      if (dropped)
        *dropped = true;
      return name.substr(0, name.size() - std::wcslen(ext));
    }
  }
  if (dropped)
    *dropped = false;
  return name;
}

bool isRegularFile(const std::string& path)
{
  struct stat st;
  // stat follows symbolic links, so a link to a regular file counts, while a folder or a missing
  // path does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string executableDir()
{
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0)
    return std::string();
  // readlink writes no terminating zero, so the string is built from the returned length.
  std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The order is the search priority, as odrxFindModuleFile takes the first match: configured
// folders, then the environment variable, then the folders around the executable.
std::vector<std::string> moduleFolders()
{
  std::vector<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(g_configMutex);
    for (const OdString& f : g_searchPath)
      folders.push_back(f.toUtf8());
  }
  if (const char* env = std::getenv("NORU_MODULE_PATH")) {
    std::string list(env);
    std::size_t start = 0;
    while (start <= list.size()) {
      // When no colon is left, find gives npos and min turns it into the list's end, which also
      // ends the loop. Empty parts are skipped: "a::b" yields "a" and "b".
      const std::size_t end = std::min(list.find(':', start), list.size());
      if (end > start)
        folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  const std::string exeDir = executableDir();
  if (!exeDir.empty()) {
    folders.push_back(exeDir + "/../" NORU_MODULE_SUBDIR);
    folders.push_back(exeDir);
  }
  return folders;
}

OdRxModuleFactory factoryFor(const OdString& key)
{
  // The function pointer is copied out and the lock released before load() calls it, so a factory
  // may itself register or unregister factories.
  std::lock_guard<std::mutex> lock(g_configMutex);
  auto it = g_factories.find(key);
  return it == g_factories.end() ? nullptr : it->second;
}

OdString describe(const wchar_t* fmt, const OdString& key, const char* detail = nullptr)
{
  OdString text;
  text.format(fmt, key.c_str());
  // The detail is appended rather than formatted, so a percent sign in a loader message or
  // exception text is not taken for a format directive.
  if (detail && *detail)
    text += OdString(L": ") + OdString(detail);
  return text;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Names and search
// ---------------------------------------------------------------------------------------------

void odrxSetModuleSearchPath(const std::vector<OdString>& folders)
{
  std::lock_guard<std::mutex> lock(g_configMutex);
  g_searchPath = folders;
}

std::vector<OdString> odrxModuleSearchPath()
{
  std::lock_guard<std::mutex> lock(g_configMutex);
  return g_searchPath;
}

OdString odrxModuleKey(const OdString& moduleName)
{
  // A name with a slash is its own key, extension included. Otherwise "Foo.tx" and "Foo.drx" share
  // the key "Foo", while "Foo.so" stays as it is because ".so" is not an SDK extension. The
  // comparison of keys remains case-sensitive.
  const std::wstring name(moduleName.c_str());
  if (name.find(L'/') != std::wstring::npos)
    return moduleName;
  return OdString(dropSdkExtension(name));
}

namespace
{
// Moved after a module file is closed. Code that keeps an address inside a module can compare two
// readings to learn whether a file was closed in between.
std::atomic<unsigned long> g_moduleUnloads{0};
}

unsigned long odrxModuleUnloadCount() { return g_moduleUnloads.load(std::memory_order_acquire); }
void odrxNoteModuleUnloaded() { g_moduleUnloads.fetch_add(1, std::memory_order_acq_rel); }

OdString odrxFindModuleFile(const OdString& moduleName)
{
  const std::wstring name(moduleName.c_str());
  if (name.empty())
    return OdString();
  if (name.find(L'/') != std::wstring::npos) {
    // A path is used as given; a path with an SDK extension may stand for the ".so" beside it.
    const std::string given = moduleName.toUtf8();
    if (isRegularFile(given))
      return moduleName;
    // For "/m/Foo.tx" with no such file, "/m/Foo.so" is tried. A path without an SDK extension
    // gets no second try, and no path is looked up in the module folders.
    bool dropped = false;
    const std::wstring base = dropSdkExtension(name, &dropped);
    if (dropped) {
      const OdString so(base + L".so");
      if (isRegularFile(so.toUtf8()))
        return so;
    }
    return OdString();
  }
  // "Foo", "Foo.tx" and "Foo.so" all lead to the file name "Foo.so" here.
  std::wstring file = dropSdkExtension(name);
  if (!endsWithNoCase(file, L".so"))
    file += L".so";
  const std::string fileUtf8 = OdString(file).toUtf8();
  for (const std::string& folder : moduleFolders()) {
    const std::string candidate = folder + "/" + fileUtf8;
    if (isRegularFile(candidate))
      return OdString(candidate);
  }
  return OdString();
}

void odrxRegisterModuleFactory(const OdString& moduleName, OdRxModuleFactory factory)
{
  std::lock_guard<std::mutex> lock(g_configMutex);
  // A null factory removes the registration, so a null pointer never enters the map and factoryFor
  // can use null for "none".
  if (factory)
    g_factories[odrxModuleKey(moduleName)] = factory;
  else
    g_factories.erase(odrxModuleKey(moduleName));
}

void odrxUnregisterModuleFactory(const OdString& moduleName)
{
  std::lock_guard<std::mutex> lock(g_configMutex);
  g_factories.erase(odrxModuleKey(moduleName));
}

// ---------------------------------------------------------------------------------------------
// The linker
// ---------------------------------------------------------------------------------------------

OdRxDynamicLinker* odrxDynamicLinker() { return g_linker; }
OdRxDynamicLinkerImpl* odrxLinkerImpl() { return g_linker; }
void odrxSetLinkerImpl(OdRxDynamicLinkerImpl* linker) { g_linker = linker; }

void OdRxDynamicLinkerImpl::addReactor(OdRxDLinkerReactor* reactor)
{
  if (!reactor)
    return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Reactors are compared by address, so adding the same one twice keeps a single entry and it is
  // called once per event.
  if (std::find_if(m_reactors.begin(), m_reactors.end(),
                   [&](const auto& held) { return held.get() == reactor; }) == m_reactors.end())
    m_reactors.emplace_back(reactor);
}

void OdRxDynamicLinkerImpl::removeReactor(OdRxDLinkerReactor* reactor)
{
  // Outlives the lock, so if this is the last reference the reactor is destroyed after the mutex
  // is released.
  OdRxDLinkerReactorPtr dropped;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = std::find_if(m_reactors.begin(), m_reactors.end(),
                         [&](const auto& held) { return held.get() == reactor; });
  if (it != m_reactors.end()) {
    dropped = *it;
    m_reactors.erase(it);
  }
}

// Returns a copy so that a callback may add or remove reactors without disturbing the caller's
// loop over the list. The pointers add no reference: a reactor has to stay alive until the loop
// that calls it is over.
std::vector<OdRxDLinkerReactor*> OdRxDynamicLinkerImpl::reactors() const
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<OdRxDLinkerReactor*> list;
  for (const OdRxDLinkerReactorPtr& r : m_reactors)
    list.push_back(r.get());
  return list;
}

// Call with m_mutex held. The result points into m_modules, so look it up again after anything
// that may load or unload a module.
OdRxDynamicLinkerImpl::Entry* OdRxDynamicLinkerImpl::find(const OdString& key)
{
  for (Entry& e : m_modules)
    if (e.key == key)
      return &e;
  return nullptr;
}

const OdRxDynamicLinkerImpl::Entry* OdRxDynamicLinkerImpl::find(const OdString& key) const
{
  for (const Entry& e : m_modules)
    if (e.key == key)
      return &e;
  return nullptr;
}

OdRxModulePtr OdRxDynamicLinkerImpl::loadModule(const OdString& moduleName, bool silent)
{
  {
    // The lock covers the look-up alone and is released before the system services are called. A
    // module that is already listed is returned even when there are no services.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (const Entry* e = find(odrxModuleKey(moduleName)))
      return e->module;
  }
  OdRxSystemServices* services = odSystemServices();
  if (!services) {
    if (silent)
      return OdRxModulePtr();
    throw OdError(eNotInitializedYet);
  }
  return OdRxModulePtr(services->loadModule(moduleName, silent));
}

OdRxModulePtr OdRxDynamicLinkerImpl::loadApp(const OdString& appName, bool silent)
{
  // Classes report "Module|description"; the module is the part before the bar.
  std::wstring name(appName.c_str());
  // Without a bar, find gives npos and substr keeps the whole name. " Foo |Some text" becomes "
  // Foo " here and "Foo" after both ends are trimmed.
  name = name.substr(0, name.find(L'|'));
  const auto notBlank = [](wchar_t c) { return !std::iswspace(c); };
  name.erase(name.begin(), std::find_if(name.begin(), name.end(), notBlank));
  name.erase(std::find_if(name.rbegin(), name.rend(), notBlank).base(), name.end());
  if (name.empty()) {
    if (silent)
      return OdRxModulePtr();
    throw OdError(eInvalidInput);
  }
  return loadModule(OdString(name), silent);
}

// Looks among the loaded modules and never loads one; an unknown name gives a null pointer.
OdRxModulePtr OdRxDynamicLinkerImpl::getModule(const OdString& moduleName) const
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  const Entry* e = find(odrxModuleKey(moduleName));
  return e ? e->module : OdRxModulePtr();
}

std::vector<OdString> OdRxDynamicLinkerImpl::loadedModuleNames() const
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::vector<OdString> names;
  for (const Entry& e : m_modules)
    names.push_back(e.key);
  return names;
}

// Common exit for a load that did not succeed. Pass told as true once rxAppWillBeLoaded has gone
// out, so that reactors get the matching rxAppLoadAborted; they get it before the throw, and in
// silent mode too.
OdRxModule* OdRxDynamicLinkerImpl::fail(const OdString& key, OdResult code, const OdString& cause,
                                        bool silent, bool told)
{
  if (told)
    for (OdRxDLinkerReactor* r : reactors())
      r->rxAppLoadAborted(key);
  if (silent)
    return nullptr;
  throw OdError(cause, code);
}

OdRxModule* OdRxDynamicLinkerImpl::load(const OdString& moduleName, bool silent)
{
  const OdString key = odrxModuleKey(moduleName);
  if (key.isEmpty())
    return fail(key, eInvalidInput, OdString(L"No module name"), silent, false);

  // Held across initApp: loads nest on this thread, other threads wait for the outer load.
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // A listed module is returned as it is, so initApp does not run a second time.
  if (Entry* e = find(key))
    return e->module.get();
  // The mutex is recursive, so it does not stop a cycle on one thread. If A's initApp loads B and
  // B's initApp asks for A, that inner request for A ends here instead of recursing.
  if (m_loading.count(key))
    return fail(key, eExtendedError, describe(L"Module %ls is being loaded already", key), silent, false);

  OdRxModule* module = nullptr;
  void* handle = nullptr;
  // A factory wins over a file of the same key. Such a module has a null handle, which later tells
  // unload() that there is no file to close.
  if (OdRxModuleFactory factory = factoryFor(key)) {
    for (OdRxDLinkerReactor* r : reactors())
      r->rxAppWillBeLoaded(key);
    module = factory(nullptr, key);
    if (!module)
      return fail(key, eNotThatKindOfClass, describe(L"Module %ls: the factory made no module", key), silent,
                  true);
  } else {
    OdRxSystemServices* services = odSystemServices();
    // The search gets the name as the caller gave it, and without system services the built-in
    // search is used.
    const OdString path = services ? services->findModule(moduleName) : odrxFindModuleFile(moduleName);
    if (path.isEmpty())
      return fail(key, eFileNotFound, describe(L"Module %ls not found", key), silent, false);
    const std::string file = path.toUtf8();

    // The same file under another name is the module that is loaded already.
    if (void* present = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
      // RTLD_NOLOAD opens nothing new, but on success it adds a reference to the library, so
      // present is closed on both ways out. dlopen gives the same handle for the same library,
      // which makes the handles comparable; this catches "Foo" and "Foo.so", whose keys differ.
      for (Entry& e : m_modules) {
        if (e.handle == present) {
          ::dlclose(present);
          return e.module.get();
        }
      }
      ::dlclose(present);
    }

    for (OdRxDLinkerReactor* r : reactors())
      r->rxAppWillBeLoaded(key);
    // RTLD_NOW resolves the symbols here, so a missing one fails the load instead of a later call.
    // RTLD_LOCAL keeps the module's symbols from resolving references in libraries loaded
    // afterwards.
    handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
      return fail(key, eCantOpenFile, describe(L"Module %ls cannot be loaded", key, ::dlerror()), silent,
                  true);

    auto create = reinterpret_cast<OdRxCreateModuleObjectFn>(::dlsym(handle, "odrxCreateModuleObject"));
    auto version = reinterpret_cast<OdRxGetAPIVersionFn>(::dlsym(handle, "odrxGetAPIVersion"));
    int major = 0, minor = 0, build = 0, patch = 0;
    // The version function runs before any module object is made. Major and minor must match
    // exactly, while build and patch are fetched but not compared.
    if (version)
      version(&major, &minor, &build, &patch);
    if (!create || !version || major != ODRX_MODULE_API_VERSION_MAJOR ||
        minor != ODRX_MODULE_API_VERSION_MINOR) {
      ::dlclose(handle);
      odrxNoteModuleUnloaded();
      return fail(key, eNotThatKindOfClass, describe(L"%ls is not a module", key), silent, true);
    }
    module = create(handle, key.c_str());
    if (!module) {
      ::dlclose(handle);
      odrxNoteModuleUnloaded();
      return fail(key, eNotThatKindOfClass, describe(L"Module %ls made no module object", key), silent, true);
    }
  }

  // The key is marked just while initApp runs. The handlers below catch every C++ exception, so
  // the erase after them is reached and a failed module can be tried again.
  m_loading.insert(key);
  OdResult code = eOk;
  OdString cause;
  try {
    module->initApp();
  } catch (const OdError& e) {
    // An OdError may itself carry eOk, which the test below would read as success, so it is turned
    // into a real error code.
    code = e.code() == eOk ? eExtendedError : e.code();
    cause = e.description();
  } catch (const std::exception& e) {
    code = eExtendedError;
    cause = OdString(e.what());
  } catch (...) {
    code = eExtendedError;
    cause = OdString(L"unknown exception");
  }
  m_loading.erase(key);
  if (code != eOk) {
    // Whatever initApp registered before it failed may point into the module, so neither the
    // module object nor its file is let go; the linker just does not know the module.
    return fail(key, code, describe(L"Module %ls failed to initialize", key, cause.toUtf8().c_str()), silent,
                true);
  }

  // Listed after initApp, so getModule never finds a module that is not initialized yet. It also
  // orders the list: if A's initApp loads B, B is added first and A second, and unloading from the
  // back takes A before the B it depends on.
  m_modules.push_back(Entry{key, OdRxModulePtr(module), handle});
  for (OdRxDLinkerReactor* r : reactors())
    r->rxAppLoaded(module);
  return module;
}

bool OdRxDynamicLinkerImpl::unloadModule(const OdString& moduleName)
{
  return unloadEntry(odrxModuleKey(moduleName), false);
}

// The key is taken by value because unloadAll passes the key stored in the list entry, which is
// gone before the last look-up here.
bool OdRxDynamicLinkerImpl::unloadEntry(OdString key, bool force)
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  Entry* e = find(key);
  if (!e)
    return false;
  OdRxModule* module = e->module.get();
  // The list holds one reference, so a count above 1 means somebody else still uses the module.
  // With force the count is not asked, and unload() decides whether the object can be freed.
  if (!force && module->numRefs() > 1) {
    for (OdRxDLinkerReactor* r : reactors())
      r->rxAppUnloadAborted(module);
    return false;
  }
  OdRxSystemServices* services = odSystemServices();
  try {
    if (services)
      services->unloadModule(module);
    else
      unload(module);
  } catch (const OdError&) {
    // An unforced unload reports the failure as false and leaves the error unthrown; a forced one
    // goes on to drop the entry below.
    if (!force)
      return false;
  }
  if (force && find(key)) {
    // The module refused to go; at shutdown it is dropped anyway, but not freed.
    auto it = std::find_if(m_modules.begin(), m_modules.end(), [&](const Entry& x) { return x.key == key; });
    // detach() gives up the reference without releasing it, so erasing the entry does not touch
    // the module object.
    it->module.detach();
    m_modules.erase(it);
  }
  // Success is judged by whether the key is still listed, not by the call having returned.
  return find(key) == nullptr;
}

void OdRxDynamicLinkerImpl::unload(OdRxModule* module)
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto it = std::find_if(m_modules.begin(), m_modules.end(),
                         [&](const Entry& e) { return e.module.get() == module; });
  if (it == m_modules.end())
    throw OdError(eNotApplicable);

  for (OdRxDLinkerReactor* r : reactors())
    r->rxAppWillBeUnloaded(module);
  try {
    module->uninitApp();
  } catch (...) {
    // The entry is still in the list here, so after a failed uninitApp the module counts as
    // loaded.
    for (OdRxDLinkerReactor* r : reactors())
      r->rxAppUnloadAborted(module);
    throw OdError(describe(L"Module %ls failed to uninitialize", it->key), eExtendedError);
  }

  // Moved out before the erase, because the handle and the key are still needed below.
  Entry entry = std::move(*it);
  m_modules.erase(it);
  // Drops the linker's own reference, so numRefs() now counts the other holders alone. The object
  // still exists at 0, since deleteModule() is what frees it.
  entry.module.release();
  // Someone still holding the module would be left with a dangling pointer: keep it and its file.
  if (module->numRefs() == 0) {
    // The object has to go before the file is closed, as the code that destroys it may live in
    // that file.
    module->deleteModule();
    if (entry.handle) {
      ::dlclose(entry.handle);
      odrxNoteModuleUnloaded();
    }
  }
  // Reactors get the key this time, not the module pointer, which may already be deleted.
  for (OdRxDLinkerReactor* r : reactors())
    r->rxAppUnloaded(entry.key);
}

bool OdRxDynamicLinkerImpl::unloadUnreferenced()
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  bool any = false;
  bool progress = true;
  // Unloading one module can free another it held, so go round until nothing changes.
  while (progress) {
    progress = false;
    for (std::size_t i = m_modules.size(); i-- > 0;) {
      // One unload can remove further entries, so the index is checked against the current size
      // again. A count of 1 is the list's own reference. If A holds B and the list is A, B, this
      // pass skips B and unloads A, and the next pass takes B.
      if (i < m_modules.size() && m_modules[i].module->numRefs() == 1) {
        const OdString key = m_modules[i].key;
        if (unloadEntry(key, false)) {
          any = true;
          progress = true;
        }
      }
    }
  }
  return any;
}

void OdRxDynamicLinkerImpl::unloadAll()
{
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Goes from the latest entry to the earliest. A forced unload takes the entry off the list even
  // when the module refuses, which is what lets this loop end.
  while (!m_modules.empty())
    unloadEntry(m_modules.back().key, true);
  // Cleared last, so reactors still hear about the unloads above.
  m_reactors.clear();
}
