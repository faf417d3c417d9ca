#pragma once

#include <cstdarg>

#include "OdCodePage.h"
#include "OdFileModes.h"
#include "OdGUID.h"
#include "OdResult.h"
#include "OdStreamBuf.h"
#include "OdString.h"
#include "RxObject.h"

class OdRxModule;
class OdRxDictionary;

// The SDK's view of the operating system. The program installs one object with odInitialize; every
// file creation, access test and module load of the SDK goes through it. The base implementations
// work on their own (files over the file system, the SDK's module loader), so a derived class
// overrides only what it changes and calls the base for the rest. Slot order is fixed.
class ODSDK_EXPORT OdRxSystemServices : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxSystemServices);

public:
  // Opens a file as a stream: access Oda::kFileRead/kFileWrite, share Oda::FileShareMode,
  // disposition Oda::FileCreationDisposition. Raises OdError 51 for an empty name and 48 when the
  // file cannot be opened.
  virtual OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                                    Oda::FileShareMode shareMode,
                                    Oda::FileCreationDisposition creationDisposition);
  // Whether the file exists and allows the access bits (0 = exists).
  virtual bool accessFile(const OdString& fileName, int accessMode);
  // Seconds since 1970 UTC (status-change time for the "creation" time), or -1 for a missing file.
  virtual OdInt64 getFileCTime(const OdString& fileName);
  virtual OdInt64 getFileMTime(const OdString& fileName);
  // Bytes, or -1 for a missing file.
  virtual OdInt64 getFileSize(const OdString& fileName);

  // The text of a result code; the base answers "Error %d" (the program has the message table).
  virtual OdString formatMessage(unsigned int formatId, va_list* argList = nullptr);
  // formatMessage with its arguments inline.
  virtual OdString formatMsg(unsigned int formatId, ...);
  virtual OdCodePageId systemCodePage() const;
  // A new random identifier as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
  virtual OdString createGuid();
  virtual OdGUID createOdGUID();

  // The SDK's own loader: loads and initialises the module a name stands for (the rules and
  // failure codes are those of OdRxDynamicLinker) and hands it to the linker. Answers the module
  // (the linker holds it) or null when silent and the load failed; raises OdError otherwise.
  virtual OdRxModule* loadModule(const OdString& moduleName, bool silent = true);
  // The SDK's own unloader: uninitApp, then the module and its file are let go. The linker calls
  // it; the module must be loaded and held by nobody but the linker.
  virtual void unloadModule(OdRxModule* module);
  // The file a module name stands for, or empty.
  virtual OdString findModule(const OdString& moduleName);

  // Warnings of the SDK; the base forwards the plain form to the grouped one, which writes stderr.
  virtual void warning(const OdString& message);
  virtual void warning(const char* warnVisGroup, const OdString& message);

  // The modeller is not set up through these hooks; the bases answer eNotImplementedYet.
  virtual OdResult initModelerLibrary(OdRxDictionary* parameters);
  virtual OdResult uninitModelerLibrary(OdRxDictionary* parameters);
  virtual OdResult initModelerLibrary();
  virtual OdResult uninitModelerLibrary();
};

using OdRxSystemServicesPtr = OdSmartPtr<OdRxSystemServices>;

// The installed services object; null before odInitialize and after odUninitialize.
ODSDK_EXPORT OdRxSystemServices* odSystemServices();
ODSDK_EXPORT OdRxSystemServices* odrxSystemServices();
