#pragma once

#include <cstdint>

#include "EdCommandStack.h"
#include "OdArray.h"
#include "OdExport.h"
#include "OdString.h"

class OdError;

using OdEdCommandStackReactorArray = OdArray<OdEdCommandStackReactorPtr>;

// The application's extension of the runtime library: command vetoes of the application's
// reactors, and the reports of errors the library caught and of calls of its interface. The
// library keeps a pointer to the installed object and never owns it.
class ODSDK_EXPORT CVyRootExtension
{
public:
  virtual ~CVyRootExtension();

  // Around a notification the reactors may veto: allow, then ask whether one vetoed.
  virtual bool IsVeto(const OdEdCommandStackReactorArray& reactors);
  virtual bool AllowVeto(const OdEdCommandStackReactorArray& reactors);
  virtual void ExceptionCallback(const OdError* error, const OdString* file, const OdString* line);
  virtual void LogAPIInfo(const char* interfaceName, const char* logFileName, const OdString* moreInfo);
  virtual void WriteDebugMessage(const OdString& message);
  virtual std::uint64_t GetTickCount64();
  virtual void ExceptionCallback(const OdString* message, const OdString* file, const OdString* line);
};

ODSDK_EXPORT void SetVyRootExtension(CVyRootExtension* extension);
ODSDK_EXPORT CVyRootExtension* GetVyRootExtension();
