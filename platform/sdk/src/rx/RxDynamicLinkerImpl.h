#pragma once

#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "RxDynamicLinker.h"

// The linker's bookkeeping. The public loadModule/unloadModule go through the installed system
// services, whose base implementations come back to load()/unload() here.
class OdRxDynamicLinkerImpl : public OdRxDynamicLinker
{
public:
  void addReactor(OdRxDLinkerReactor* reactor) override;
  void removeReactor(OdRxDLinkerReactor* reactor) override;
  OdRxModulePtr loadModule(const OdString& moduleName, bool silent) override;
  OdRxModulePtr loadApp(const OdString& appName, bool silent) override;
  OdRxModulePtr getModule(const OdString& moduleName) const override;
  bool unloadModule(const OdString& moduleName) override;
  bool unloadUnreferenced() override;
  std::vector<OdString> loadedModuleNames() const override;

  // The SDK's own loader and unloader (see OdRxSystemServices).
  OdRxModule* load(const OdString& moduleName, bool silent);
  void unload(OdRxModule* module);
  // At odUninitialize: every module, latest first, whoever still holds it.
  void unloadAll();

private:
  struct Entry
  {
    OdString key;
    OdRxModulePtr module;
    void* handle; // null for modules from a registered factory
  };

  std::vector<OdRxDLinkerReactor*> reactors() const;
  Entry* find(const OdString& key);
  const Entry* find(const OdString& key) const;
  OdRxModule* fail(const OdString& key, OdResult code, const OdString& cause, bool silent, bool told);
  bool unloadEntry(OdString key, bool force);

  mutable std::recursive_mutex m_mutex;
  std::vector<Entry> m_modules; // load order
  std::set<OdString> m_loading; // keys whose initApp is running
  std::vector<OdRxDLinkerReactorPtr> m_reactors;
};

// The linker odInitialize created, or null.
OdRxDynamicLinkerImpl* odrxLinkerImpl();
void odrxSetLinkerImpl(OdRxDynamicLinkerImpl* linker);
