// Moving profiles between files and names: save, export, import, copy, rename, the backup copies
// of a profiles folder, and the index of installers' override files.
#include "preferences/cvyprofilemanagerimpl.h"

#include "cvyaccessors.h"
#include "cvysystemservices.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>

#include "cvylogging.h"
#include "cvyresources.h"
#include "cvytestutils.h"
#include "preferences/cvysettingsimpl.h"
#include "vysafefileqt.h"

namespace
{
void logLine(const QString& line) { VyLogging::CVyLogging::instance()->WriteToLog(line); }

// The file of a backup copy becomes the user's to change.
void makeWritable(const QString& path)
{
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

bool readAll(const QString& path, QByteArray& bytes)
{
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
    return false;
  bytes = file.readAll();
  return file.error() == QFileDevice::NoError;
}
} // namespace

int CVyProfileManagerImpl::ProfileSave(const CVyString& name)
{
  CVyProfileImpl* profile = GetProfile(name);
  if (!profile)
    return kNoSuchProfile;
  SaveProfile(profile);
  return kOk;
}

int CVyProfileManagerImpl::ProfileExport(const CVyString& name, const CVyString& target)
{
  CVyProfileImpl* profile = GetProfile(name);
  if (!profile)
    return kInvalidInput;
  SaveProfile(profile);
  if (target.isEmpty())
    return kNoFileName;
  CVySettingsImpl* store = profile->GetSettingsImpl();
  QByteArray bytes;
  if (!store || !readAll(store->GetFileName(), bytes))
    return kCantOpenFile;
  QString why;
  if (!VySafeFile::writeFile(target.toQString(), bytes, &why)) {
    logLine(QStringLiteral("Profile \"%1\" was not exported to %2: %3")
              .arg(name.toQString(), target.toQString(), why));
    return kCantOpenFile;
  }
  return kOk;
}

namespace
{
// The bytes of a profile file to import, or the reason it cannot be one.
int readProfileFile(const CVyString& source, QByteArray& bytes, QString& why)
{
  const QString path = QDir::toNativeSeparators(source.toQString());
  if (!readAll(source.toQString(), bytes)) {
    why = QStringLiteral("The profile file %1 cannot be read.").arg(path);
    return CVyProfileManagerImpl::kCantOpenFile;
  }
  QDomDocument document;
  QString fault;
  int line = 0;
  if (!document.setContent(bytes, &fault, &line)) {
    why = QStringLiteral("The profile file %1 is damaged (line %2: %3).").arg(path).arg(line).arg(fault);
    return CVyProfileManagerImpl::kInvalidInput;
  }
  return CVyProfileManagerImpl::kOk;
}
} // namespace

int CVyProfileManagerImpl::ProfileCheckImport(const CVyString& source, CVyString& why)
{
  QByteArray bytes;
  QString reason;
  const int code = readProfileFile(source, bytes, reason);
  why = CVyString(reason);
  return code;
}

int CVyProfileManagerImpl::ProfileImport(const CVyString& name, const CVyString& source,
                                         const CVyString& description, bool importPathInfo)
{
  QByteArray bytes;
  QString why;
  const int read = readProfileFile(source, bytes, why);
  if (read == kCantOpenFile)
    return read;
  if (read != kOk) {
    // The user is told which file does not read and why, not only that the input was invalid.
    logLine(why);
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(why));
    return read;
  }
  // The name becomes a folder of the profiles folder.
  if (!IsValidProfileName(name))
    return kInvalidInput;
  CVyProfileImpl* profile = GetProfile(name);
  if (profile && profile == m_current)
    return kIsCurrentProfile;
  if (profile && profile->IsFixed())
    return kInvalidInput;
  std::unique_ptr<CVyProfileImpl> made;
  if (!profile) {
    // Another profile's folder is never written over by a name that folds onto it.
    const CVyString key = GetFileName(name);
    for (const auto& listed : m_profiles) {
      if (GetFileName(listed->GetName()).equalNoCase(key))
        return kInvalidInput;
    }
    made = std::make_unique<CVyProfileImpl>(CVyString(), false);
    profile = made.get();
  }
  const CVyString destination = GetFileName(QSettings::UserScope, GetFileName(name), false);
  if (destination.isEmpty() || !VySafeFile::writeFile(destination.toQString(), bytes, &why)) {
    logLine(QStringLiteral("Profile \"%1\" was not imported from %2: %3")
              .arg(name.toQString(), source.toQString(), why));
    return kCantOpenFile;
  }
  profile->SetName(name);
  profile->SetIsImportPathInfo(importPathInfo);
  LoadProfile(profile, 0);
  profile->SetImportedProfileName(name);
  profile->SetDescription(description);
  profile->GetSystemFilesImpl()->BuildPaths();
  profile->SaveToCopy();
  SaveProfile(profile);
  if (made && !AddProfile(std::move(made)))
    return kInvalidInput;
  return kOk;
}

int CVyProfileManagerImpl::ProfileCopy(const CVyString& newName, const CVyString& sourceName,
                                       const CVyString& description)
{
  CVyProfileImpl* source = GetProfile(sourceName);
  if (!source)
    return kNoSuchProfile;
  if (!IsValidProfileName(newName))
    return kInvalidInput;
  CVyProfileImpl* target = GetProfile(newName);
  if (target && target->IsFixed())
    return kInvalidInput;
  if (target == m_current && target) {
    if (!newName.equalNoCase(sourceName))
      return kIsCurrentProfile;
    target->SetDescription(description);
  }
  if (target && target != source) {
    target->SetName(newName);
  } else if (!target) {
    auto made = std::make_unique<CVyProfileImpl>(CVyString(), false);
    made->SetName(newName);
    target = made.get();
    if (!AddProfile(std::move(made)))
      return kInvalidInput;
  } else {
    // The same profile in other letter case takes the new form of its name.
    target->SetNameNoInitialize(newName);
  }
  SaveProfile(source);
  if (target != source && !target->CopyFrom(source, m_current ? m_current->GetSettingsImpl() : nullptr))
    return kProfileStepFailed;
  target->SetDescription(description);
  SaveProfile(target);
  return kOk;
}

int CVyProfileManagerImpl::ProfileRename(const CVyString& newName, const CVyString& oldName,
                                         const CVyString& description)
{
  CVyProfileImpl* current = m_current;
  CVyProfileImpl* old = ProfileGet(oldName);
  const int copied = ProfileCopy(newName, oldName, description);
  if (copied != kOk)
    return copied;
  if (old && old == current)
    ProfileSetCurrent(newName);
  if (newName.equalNoCase(oldName))
    return kOk;
  return ProfileDelete(oldName);
}

void CVyProfileManagerImpl::CreateProfilesBackup(const CVyString& profilesFolder)
{
  if (CVyTestUtils::IsATFMPWorker())
    return;
  const QString folder = profilesFolder.toQString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    return;
  const QDir dir(folder);
  const QString fixed = dir.filePath(s_Paths.fixedBase + s_Paths.extension);
  const QString fixedCopy = dir.filePath(s_Paths.fixedBase + s_Paths.copySuffix + s_Paths.extension);
  if (QFileInfo::exists(fixed) && !QFileInfo::exists(fixedCopy)) {
    if (QFile::copy(fixed, fixedCopy))
      makeWritable(fixedCopy);
  }
  const QFileInfoList entries =
    dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    const CVyString key(entry.fileName());
    if (!IsValidProfileName(key))
      continue;
    const QString file = QDir(entry.filePath()).filePath(s_Paths.profileBase + s_Paths.extension);
    const QString copy = QDir(entry.filePath()).filePath(s_Paths.profileBase + s_Paths.copySuffix + s_Paths.extension);
    {
      CVyProfileImpl profile(CVyString(QDir::toNativeSeparators(file)), false);
      profile.SetNameNoInitialize(key);
      CVySettingsImpl* store = profile.BeginLoad(0);
      // A damaged profile is not rewritten, nor is its copy taken from it.
      if (!store || store->HasLoadFailed())
        continue;
      profile.GetSystemFilesImpl()->BuildPaths();
      profile.EndLoad();
      profile.BeginSave();
      profile.EndSave();
    }
    if (!QFileInfo::exists(file))
      continue;
    QByteArray bytes;
    QString why;
    if (!readAll(file, bytes) || !VySafeFile::writeFile(copy, bytes, &why)) {
      logLine(QStringLiteral("Profiles: the backup copy %1 was not made: %2").arg(copy, why));
      continue;
    }
    makeWritable(copy);
  }
}

QStringList CVyProfileManagerImpl::Get3PPatchFiles(const CVyString& indexPath, const CVyString& userVersion)
{
  QStringList files;
  const QString path = indexPath.toQString();
  if (path.isEmpty() || !QFileInfo::exists(path))
    return files;
  // Files that change every profile come only from places no other user can write.
  if (!IsTrustedInstallerFile(path)) {
    logLine(QStringLiteral("Profiles: the override index %1 may be changed by others and is not read.").arg(path));
    return files;
  }
  QDomDocument document;
  {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || !document.setContent(&file))
      return files;
  }
  const QDomNodeList indexes = document.elementsByTagName(QStringLiteral("profileoverrides"));
  if (indexes.isEmpty())
    return files;
  const QDomNodeList versions = indexes.at(0).toElement().elementsByTagName(QStringLiteral("version"));
  for (int i = 0; i < versions.size(); ++i) {
    const QDomElement version = versions.at(i).toElement();
    const QString build = version.attribute(QStringLiteral("build"));
    if (build != QLatin1String("*") && build.compare(userVersion.toQString(), Qt::CaseInsensitive) != 0)
      continue;
    for (QDomElement setting = version.firstChildElement(); !setting.isNull();
         setting = setting.nextSiblingElement()) {
      if (setting.tagName().compare(QLatin1String("setting"), Qt::CaseInsensitive) != 0 ||
          setting.attribute(QStringLiteral("type")).compare(QLatin1String("QString"), Qt::CaseInsensitive) != 0)
        continue;
      const QString value = QDir::toNativeSeparators(setting.attribute(QStringLiteral("value")));
      if (value.isEmpty() || !QFileInfo(value).isFile())
        continue;
      if (!QFileInfo(value).isAbsolute() || !IsTrustedInstallerFile(value)) {
        logLine(QStringLiteral("Profiles: the override file %1 may be changed by others and is skipped.").arg(value));
        continue;
      }
      files << value;
    }
  }
  return files;
}

QString CVyProfileManagerImpl::OverrideIndexPath()
{
  const CVyResources* resources = GetVyResources();
  if (!resources)
    return QString();
  const QString folder =
    GetProgramDataFolder(resources->GetProgramDataFolderName(), resources->GetCompanyName()).toQString();
  if (folder.isEmpty())
    return QString();
  return QDir::toNativeSeparators(QDir(folder).filePath(s_Paths.overridesBase + s_Paths.extension));
}
