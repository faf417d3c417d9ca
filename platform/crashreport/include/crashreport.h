#pragma once

#include <map>
#include <string>

#include "crashreport_export.h"

// Crash handling for the running process. Keys and values of the parameter table are UTF-8.
using CrashHandlerParameters = std::map<std::string, std::string>;

// Makes the crash folder (per-user, owner-only), records the parameter table there and starts
// the handler program, which watches this process. False when the folder cannot be made
// private to this user, the record cannot be written, or the handler program cannot be
// started; the record is written before the handler is looked for.
CRASHREPORT_EXPORT bool StartCrashHandler(const std::wstring& handlerPath, const std::wstring& crashFolder,
                                          const CrashHandlerParameters& parameters);

// Stops the handler started by StartCrashHandler; without a start it does nothing.
CRASHREPORT_EXPORT void StopCrashHandler();

// The record's file name inside the crash folder, and a reader for it: the handler program,
// the start-up code and tests read the same table back. Empty when absent or unreadable.
CRASHREPORT_EXPORT std::wstring CrashHandlerParametersFile(const std::wstring& crashFolder);
CRASHREPORT_EXPORT CrashHandlerParameters ReadCrashHandlerParameters(const std::wstring& crashFolder);

// Whether a handler started by this process is running.
CRASHREPORT_EXPORT bool IsCrashHandlerRunning();

// What failed: the fatal signal, and whether the failure was running out of memory (an
// allocation failure nobody caught).
struct CrashFailure
{
  int signal = 0;
  bool outOfMemory = false;
};

// Called once, on the failing thread, when the process meets a fatal signal (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT) or ends through an uncaught exception; the report follows. After it
// the signal's default action is restored and the signal raised again, so the process still
// ends as it would have.
using CrashCallback = void (*)(const CrashFailure& failure);

// Registers the callback and installs the fatal-signal and termination handlers; null removes
// the callback and restores the former handlers.
CRASHREPORT_EXPORT void SetCrashCallback(CrashCallback callback);
CRASHREPORT_EXPORT CrashCallback GetCrashCallback();
