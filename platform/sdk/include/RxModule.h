#pragma once

#include <atomic>

#include "OdString.h"
#include "RxObject.h"

// A run-time module (plug-in). The dynamic linker calls initApp after loading it and uninitApp
// before unloading it; the module registers its classes, commands, extensions and reactors in the
// one and removes them in the other. Its reference count is its lock count: while anyone but the
// linker holds a reference, the module stays loaded.
class ODSDK_EXPORT OdRxModule : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxModule);

public:
  virtual void initApp() = 0;
  virtual void uninitApp() = 0;
  // The name the module was loaded under (a full path when it was loaded by path).
  virtual OdString moduleName() const = 0;
  // The loader's handle of the module's file (null for modules linked into the program).
  virtual void* sysData() = 0;
  // Ends the module object; only the linker calls it, after uninitApp.
  virtual void deleteModule() = 0;
};

using OdRxModulePtr = OdSmartPtr<OdRxModule>;

// The one module wrapper: a single instance per module file, an atomic lock count from 0 that never
// deletes (release at 0 asserts "m_nLockCount"), and deleteModule, which clears the instance and
// then deletes it.
template <class T, class TInterface = T>
class OdRxModuleImpl : public T
{
public:
  static TInterface* createModule(void* sysData, const OdString& name)
  {
    if (!s_instance)
      s_instance = new OdRxModuleImpl(sysData, name);
    return s_instance;
  }
  static TInterface* instance() { return s_instance; }

  void addRef() override { ++m_nLockCount; }
  void release() override
  {
    ODA_ASSERT(m_nLockCount);
    long count = m_nLockCount.load();
    while (count > 0 && !m_nLockCount.compare_exchange_weak(count, count - 1)) {
    }
  }
  long numRefs() const override { return m_nLockCount.load(); }

  OdString moduleName() const override { return m_name; }
  void* sysData() override { return m_sysData; }
  void deleteModule() override
  {
    s_instance = nullptr;
    delete this;
  }

private:
  OdRxModuleImpl(void* sysData, const OdString& name) : m_sysData(sysData), m_name(name) {}

  std::atomic<long> m_nLockCount{0};
  void* m_sysData;
  OdString m_name;
  static OdRxModuleImpl* s_instance;
};

template <class T, class TInterface>
OdRxModuleImpl<T, TInterface>* OdRxModuleImpl<T, TInterface>::s_instance = nullptr;

template <class T, class TInterface = T>
using OdRxMacModule = OdRxModuleImpl<T, TInterface>;

// Entry points every module file exports (C linkage, default visibility); the linker finds them
// with dlsym. Define them with ODRX_DEFINE_DYNAMIC_MODULE in exactly one source of the module.
#define ODRX_MODULE_API_VERSION_MAJOR 4
#define ODRX_MODULE_API_VERSION_MINOR 3
#define ODRX_MODULE_API_VERSION_BUILD 2
#define ODRX_MODULE_API_VERSION_PATCH 0

using OdRxCreateModuleObjectFn = OdRxModule* (*)(void* sysData, const OdChar* moduleName);
using OdRxGetAPIVersionFn = void (*)(int* major, int* minor, int* build, int* patch);
using OdRxDeleteModuleObjectFn = void (*)();

#define ODRX_DEFINE_DYNAMIC_MODULE(ModuleClass)                                                            \
  OD_MODULE_EXPORT OdRxModule* odrxCreateModuleObject(void* sysData, const OdChar* moduleName)             \
  {                                                                                                        \
    return OdRxModuleImpl<ModuleClass, OdRxModule>::createModule(sysData,                                  \
                                                                 OdString(moduleName ? moduleName : L"")); \
  }                                                                                                        \
  OD_MODULE_EXPORT void odrxGetAPIVersion(int* major, int* minor, int* build, int* patch)                  \
  {                                                                                                        \
    if (major)                                                                                             \
      *major = ODRX_MODULE_API_VERSION_MAJOR;                                                              \
    if (minor)                                                                                             \
      *minor = ODRX_MODULE_API_VERSION_MINOR;                                                              \
    if (build)                                                                                             \
      *build = ODRX_MODULE_API_VERSION_BUILD;                                                              \
    if (patch)                                                                                             \
      *patch = ODRX_MODULE_API_VERSION_PATCH;                                                              \
  }                                                                                                        \
  OD_MODULE_EXPORT void deleteModuleObject()                                                               \
  {                                                                                                        \
    if (OdRxModule* module = OdRxModuleImpl<ModuleClass, OdRxModule>::instance())                          \
      module->deleteModule();                                                                              \
  }

// Modules linked into the program or a test register a factory under their name; the linker
// finds such a name before it looks for a file. Registering a name again replaces the factory;
// unregistering does not unload a module that is loaded.
using OdRxModuleFactory = OdRxModule* (*)(void* sysData, const OdString& moduleName);
ODSDK_EXPORT void odrxRegisterModuleFactory(const OdString& moduleName, OdRxModuleFactory factory);
ODSDK_EXPORT void odrxUnregisterModuleFactory(const OdString& moduleName);

// A factory for a module class built into the calling binary (for odrxRegisterModuleFactory).
template <class ModuleClass>
OdRxModule* odrxStaticModuleFactory(void* sysData, const OdString& moduleName)
{
  return OdRxModuleImpl<ModuleClass, OdRxModule>::createModule(sysData, moduleName);
}
