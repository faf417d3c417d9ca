#pragma once

#include <map>
#include <mutex>

#include "RxSystemServices.h"
#include "cvystring.h"

// The program's answer to the drawing SDK's questions about the operating system: files, file
// times, the code page, warnings, result-code texts, and every module load by name, which passes
// a cache, the trusted-path test, a status text and the log before the SDK's own loader.
// Exactly one exists, owned by the services hub, which hands it to the SDK at start-up.
class CODASystemServices : public OdRxSystemServices
{
public:
  CODASystemServices();
  ~CODASystemServices() override;

  OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                            Oda::FileShareMode shareMode,
                            Oda::FileCreationDisposition creationDisposition) override;
  bool accessFile(const OdString& fileName, int accessMode) override;
  OdInt64 getFileCTime(const OdString& fileName) override;
  OdInt64 getFileMTime(const OdString& fileName) override;
  OdInt64 getFileSize(const OdString& fileName) override;
  // The program's message table (codasystemservicesmessages.def), translated; filled from
  // argList when one is given.
  OdString formatMessage(unsigned int formatId, va_list* argList = nullptr) override;
  OdCodePageId systemCodePage() const override;
  OdRxModule* loadModule(const OdString& moduleName, bool silent = true) override;
  void unloadModule(OdRxModule* module) override;
  // The SDK's own search, except while a load of that name is under way on this thread: then
  // the file the trust test approved, so that the loader opens exactly that file.
  OdString findModule(const OdString& moduleName) override;
  using OdRxSystemServices::warning;
  void warning(const char* warnVisGroup, const OdString& message) override;
  using OdRxSystemServices::initModelerLibrary;
  using OdRxSystemServices::uninitModelerLibrary;
  OdResult initModelerLibrary() override;
  OdResult uninitModelerLibrary() override;

  // The one place where a requested name becomes a module name.
  CVyString createModuleName(const CVyString& name) const;

private:
  // Loads nest on one thread and may come from several, so the cache is locked, though never
  // across the SDK's loader.
  mutable std::mutex m_cacheMutex;
  std::map<OdString, OdRxModule*> m_loadedModules; // not owned: the SDK frees its modules
};
