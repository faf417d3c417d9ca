/*
 * Prepares crash reporting at startup: it picks the folder for crash data, starts the session
 * there, launches the outside handler program and installs the callback for emergency copies. The
 * handler gets its details as a map of UTF-8 texts, gathered from the program's resources and the
 * session. The resources may be absent, and each use here allows for that.
 */
#include "startup/cvycrashreportsetup.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "cvylanguagemanager.h"
#include "cvylogging.h"
#include "cvyaccessors.h"
#include "cvyresources.h"
#include "startup/cvyapplication.h"
#include "startup/cvysessionimpl.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "vyprogramversion.h"
#include "services/cvyuserdatafolder.h"

namespace
{
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

std::string utf8(const CVyString& text) { return text.ansi_str(); }

// Crash data may hold drawing content: outside the user-data folder it goes to the user's
// private runtime folder rather than the shared temporary folder.
QString privateTemporaryFolder()
{
  // The shared temporary folder remains as the last resort when the system names no runtime
  // folder.
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
}
} // namespace

QString vyCrashHandlerProgram(const QString& programFolder)
{
  return QDir::toNativeSeparators(QStringLiteral("%1/VyCrashHandler").arg(programFolder));
}

QString vyCrashFolder()
{
  const CVyResources* resources = GetVyResources();
  const QString maker = resources ? resources->GetCompanyName().toQString() : QString();
  // Machine-wide settings: read-only for the program.
  const QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, maker,
                          QStringLiteral("CrashHandling"));
  QString folder = machine.value(QStringLiteral("OutputOverride")).toString();
  if (folder.isEmpty())
    folder = CVyUserDataFolder::Unversioned();

  // The folder must already exist to be used: an override of /srv/dumps gives /srv/dumps/crashes
  // if that folder is there. An override that does not exist leads straight to the runtime folder,
  // without trying the user-data folder.
  if (!folder.isEmpty() && QFileInfo(folder).isDir())
    folder += QStringLiteral("/%1").arg(QStringLiteral("crashes"));
  else
    folder =
      QStringLiteral("%1/%2_crash_database")
        .arg(privateTemporaryFolder(), resources ? resources->GetCrashDatabaseName().toQString() : QString());
  return QDir::toNativeSeparators(folder);
}

CVyString GenerateCrashReportMail(const CVyString& recipients, int languageId)
{
  const std::vector<CVyString> parts = recipients.SplitW(L";");
  CVyString result;
  // The recipients are listed by language id: with "a;b;c", id 1 picks b. An id outside the list,
  // such as -1 or 5, or an empty entry falls back to the first, a; an empty list gives an empty
  // result.
  if (languageId >= 0 && languageId < static_cast<int>(parts.size()))
    result = parts[static_cast<size_t>(languageId)];
  if (result.isEmpty() && !parts.empty())
    result = parts.front();
  return result;
}

CVyString GenerateCrashReportMail(const CVyString& recipients)
{
  const CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  // Without a language manager, -1 matches no entry and so selects the first recipient.
  return GenerateCrashReportMail(recipients, languages ? languages->GetSystemLangId() : -1);
}

CrashHandlerParameters vyCrashHandlerParameters(const CVySessionImpl& session, const QString& imageName)
{
  const CVyResources* resources = GetVyResources();
  CrashHandlerParameters parameters;
  // Without resources these keys are left out of the map altogether, not set to empty texts; the
  // keys further down are set in either case.
  if (resources) {
    parameters["appNameUTF8"] = utf8(resources->GetApplicationName());
    parameters["programNameUTF8"] = utf8(resources->GetApplicationName());
    parameters["manufacturerUTF8"] = utf8(resources->GetCompanyName());
    parameters["mailToUTF8"] = utf8(GenerateCrashReportMail(resources->GetCrashMailAddresses()));
    parameters["mailSubjectUTF8"] = utf8(resources->GetCrashMailSubject());
    parameters["urlUTF8"] = utf8(resources->GetCrashReportUrl());
  }
  parameters["appVersionUTF8"] = utf8(vyProgramVersionText());
  parameters["imageNameUTF8"] = utf8(imageName);
  parameters["rootFolderUTF8"] = utf8(session.GetRootFolder());
  parameters["userNameUTF8"] = utf8(session.GetUserName());
  parameters["sessionFolderUTF8"] = utf8(session.GetSessionFolderPath());
  parameters["historyFileNameUTF8"] = utf8(session.GetHistoryPath());
  return parameters;
}

void SetupCrashReport(CVySessionImpl& session, const QString& programFolder, const QString& imageName)
{
  // Silent mode leaves before session.Start, so in that case neither the session is started here
  // nor the crash callback installed.
  if (CVyTestUtils::IsCrashReportSilentMode())
    return;

  const QString handler = vyCrashHandlerProgram(programFolder);
  const QString crashFolder = vyCrashFolder();
  // The session starts before vyCrashHandlerParameters reads its folders and history path for the
  // handler.
  session.Start(crashFolder);

  const bool started = StartCrashHandler(handler.toStdWString(), crashFolder.toStdWString(),
                                         vyCrashHandlerParameters(session, imageName));
  // Open drawings get their emergency copies even when the handler program did not start.
  SetCrashCallback(&CVyApplication::CrashCallback);
  VyLogging::CVyLogging::instance()->WriteToLog(
    QStringLiteral("Crash handler: %1")
      .arg(started ? QStringLiteral("started") : QStringLiteral("not started")),
    QString::fromLatin1(VyLogging::kSystemLogChannel));

  // The program's name and version go to the log whether or not the handler started.
  const CVyResources* resources = GetVyResources();
  vyLog(resources ? resources->GetApplicationName().toQString() : QString());
  vyLog(vyProgramVersionText());
}
