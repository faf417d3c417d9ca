/*
 * Collects four folder paths and writes them as plain text, one to a line, so a reader tells them
 * apart by position alone. The constructor does all the work, asking the current profile for two
 * paths and the helpers for the others. The application and organisation names must be set
 * beforehand, since the file's place and the add-in folder are built from them.
 */
#include "cvyperformancelogfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvystring.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

namespace
{
// Null as soon as one link is missing: services, profile manager or current profile.
CVySystemFiles* currentSystemFiles()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSystemFiles() : nullptr;
}

QString addinConfigFolder()
{
  const QString application = QCoreApplication::applicationName();
  // Used only to learn where the settings file would be; no setting is read or written. A file
  // /cfg/Org/App.conf leads to /cfg/Org/App/addinConfigs.
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QCoreApplication::organizationName(), application);
  const QString folder = QFileInfo(settings.fileName()).absolutePath();
  return QDir::toNativeSeparators(folder + QDir::separator() + application + QDir::separator() +
                                  QStringLiteral("addinConfigs"));
}

QString defaultFilesFolder()
{
  // cleanPath resolves the ".." and drops the last slash: /opt/app/bin gives /opt/app/Default
  // Files. Whether the folder exists is not checked.
  return QDir::cleanPath(CVyUtils::applicationDirPath() + QDir::separator() +
                         QStringLiteral("../Default Files/"));
}
} // namespace

QString CVyPerformanceLogFile::FileName()
{
  const QStringList configFolders = QStandardPaths::standardLocations(QStandardPaths::ConfigLocation);
  const QString organisation = QCoreApplication::organizationName();
  // Without a folder of the program's own the file would land among other programs' settings.
  if (configFolders.isEmpty() || configFolders.first().isEmpty() || organisation.isEmpty())
    return QString();
  return QDir(configFolders.first()).filePath(organisation + QStringLiteral("/performance.log"));
}

CVyPerformanceLogFile::CVyPerformanceLogFile()
{
  const QString fileName = FileName();
  if (fileName.isEmpty())
    return;
  // An unwritable folder leaves the file unwritten; nobody is told.
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  QFile file(fileName);
  // Truncate makes each construction replace the text of the one before.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return;

  // Without a current profile its two folders are left empty rather than guessed.
  QString userData;
  QString temp;
  if (CVySystemFiles* files = currentSystemFiles()) {
    userData = files->GetUserDataPath();
    temp = files->GetTempPath();
  }

  QTextStream out(&file);
  // An empty path still gets its line, so without a profile the file starts with two empty lines
  // and the add-in folder stays third.
  out << userData << '\n' << temp << '\n' << addinConfigFolder() << '\n' << defaultFilesFolder() << '\n';
  // Hands the stream's buffered text to the file while it is still open.
  out.flush();
  file.close();
}

CVyPerformanceLogFile::~CVyPerformanceLogFile() = default;
