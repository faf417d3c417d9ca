#pragma once

#include <QString>

#include "RootExtension.h"

// The program's answers to the runtime library: the editor reactors' command vetoes, and the
// exception and API logs, written only while DEBUGMODE has bit 0x40, into the run's private
// folder.
class CVyRootExtensionImpl : public CVyRootExtension
{
public:
  bool IsVeto(const OdEdCommandStackReactorArray& reactors) override;
  bool AllowVeto(const OdEdCommandStackReactorArray& reactors) override;
  void ExceptionCallback(const OdError* error, const OdString* file, const OdString* line) override;
  void LogAPIInfo(const char* interfaceName, const char* logFileName, const OdString* moreInfo) override;
  void ExceptionCallback(const OdString* message, const OdString* file, const OdString* line) override;

  // The folder the logs go to: the session's folder, else a folder of the user's own data; empty
  // when none is private to the user.
  static QString LogFolder();
  static const char* ExceptionLogName() { return "noru_exceptions.log"; }
};
