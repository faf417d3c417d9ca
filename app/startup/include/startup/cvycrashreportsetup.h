#pragma once

#include <QString>

#include "crashreport.h"
#include "cvystring.h"

class CVySessionImpl;

// Crash handling for the run: the crash folder, the session in it, and the crash handler with
// the texts that describe the program and the session. Does nothing in the kernel's silent crash
// mode. The kernel's resources must be registered.
void SetupCrashReport(CVySessionImpl& session, const QString& programFolder, const QString& imageName);

// The handler program in the install's program folder.
QString vyCrashHandlerProgram(const QString& programFolder);
// The machine's "OutputOverride" or the user-data folder, with "crashes" appended when that
// folder exists; else a folder named after the crash database in the private temporary folder.
QString vyCrashFolder();
// The twelve texts handed to the crash handler, from a started session.
CrashHandlerParameters vyCrashHandlerParameters(const CVySessionImpl& session, const QString& imageName);

// The recipient for the system language from a ";"-separated list; the first one when the
// language has none.
CVyString GenerateCrashReportMail(const CVyString& recipients);
CVyString GenerateCrashReportMail(const CVyString& recipients, int languageId);
