#pragma once

#include <vector>

#include "OdString.h"
#include "RxModule.h"

// Told about every module load and unload, on the thread that does it.
class ODSDK_EXPORT OdRxDLinkerReactor : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxDLinkerReactor);

public:
  virtual void rxAppWillBeLoaded(const OdString& moduleName) {}
  virtual void rxAppLoaded(OdRxModule* module) {}
  virtual void rxAppLoadAborted(const OdString& moduleName) {}
  virtual void rxAppWillBeUnloaded(OdRxModule* module) {}
  virtual void rxAppUnloaded(const OdString& moduleName) {}
  virtual void rxAppUnloadAborted(OdRxModule* module) {}
};

using OdRxDLinkerReactorPtr = OdSmartPtr<OdRxDLinkerReactor>;

// Loads modules by name and keeps them until they are unloaded (see odrxDynamicLinker).
//
// Names: a module name ("TD_DynBlocks") stands for <module folder>/<name>.so; an SDK extension
// (".tx", ".txv", ".drx", ".dylib") is dropped first; a name with a folder part is a full path used
// as given. The module folders, in order: the folders set with odrxSetModuleSearchPath, the folders
// of the environment variable NORU_MODULE_PATH (':'-separated), <folder of the executable>/../
// lib/noru/modules, the folder of the executable. A factory registered with
// odrxRegisterModuleFactory under the name is found before any file.
//
// Failures never leave a half-loaded module: a missing file (OdError 46), a file that cannot be
// loaded (48), a file that is not a module — no entry points or another API version (63) — and
// a module whose initApp throws (its OdError code, else 313) leave the linker as it was. A file
// that is not a module is closed again; one whose initApp failed stays mapped (whatever it had
// registered must not dangle) but is not known as loaded, and a later load tries again. With
// silent true the load answers null; with silent false it raises the OdError (its text names the
// module and the cause). Reactors hear rxAppWillBeLoaded/rxAppLoadAborted once a file was found.
class ODSDK_EXPORT OdRxDynamicLinker : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxDynamicLinker);

public:
  virtual void addReactor(OdRxDLinkerReactor* reactor) = 0;
  virtual void removeReactor(OdRxDLinkerReactor* reactor) = 0;

  // The module loaded under the name, loading it through the system services' loadModule when it
  // is not loaded yet. Loads nest: a module's initApp may load further modules on the same thread.
  virtual OdRxModulePtr loadModule(const OdString& moduleName, bool silent = true) = 0;
  // Loads the module of an application name as a class reports it ("Name|description" allowed).
  virtual OdRxModulePtr loadApp(const OdString& appName, bool silent = true) = 0;
  // The module when it is loaded (with a new reference), else null. Never loads.
  virtual OdRxModulePtr getModule(const OdString& moduleName) const = 0;
  // Unloads the module unless someone besides the linker holds it (then rxAppUnloadAborted and
  // false). True when it was unloaded; false also when it was not loaded.
  virtual bool unloadModule(const OdString& moduleName) = 0;
  // Unloads every module nobody else holds, latest loaded first; true when any was unloaded.
  virtual bool unloadUnreferenced() = 0;
  // Names of the loaded modules, in load order.
  virtual std::vector<OdString> loadedModuleNames() const = 0;
};

using OdRxDynamicLinkerPtr = OdSmartPtr<OdRxDynamicLinker>;

// The linker; null before odInitialize and after odUninitialize.
ODSDK_EXPORT OdRxDynamicLinker* odrxDynamicLinker();

// Extra module folders searched before the built-in ones (for tests and the program's own
// layout); replaces the previous list.
ODSDK_EXPORT void odrxSetModuleSearchPath(const std::vector<OdString>& folders);
ODSDK_EXPORT std::vector<OdString> odrxModuleSearchPath();
// The file a module name stands for under the rules above, or empty when there is none.
// Does not look at registered factories.
ODSDK_EXPORT OdString odrxFindModuleFile(const OdString& moduleName);
// The name a module is known by: SDK extension dropped, paths kept as given.
ODSDK_EXPORT OdString odrxModuleKey(const OdString& moduleName);
