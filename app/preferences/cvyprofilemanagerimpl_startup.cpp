// The profile manager's start-up (user version, migration offer, default profiles, the fixed and
// the named profiles, the first current profile) and its shut-down (every profile saved and freed).
#include "preferences/cvyprofilemanagerimpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "DbHostAppServices.h"
#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvymessagebox.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "preferences/cvymigrationsettings.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvystartupswitches.h"
#include "services/cvysystemfilesimpl.h"
#include "services/cvyuserdatafolder.h"

namespace
{
const CVyString kVariablesGroup(L"variables");
const CVyString kCurrentProfileKey(L"CPROFILE");
const CVyString kProfileGroup(L"profile");
const CVyString kNameKey(L"name");

void logLine(const QString& line)
{
  VyLogging::CVyLogging::instance()->WriteToLog(line, QString::fromLatin1(VyLogging::kSystemLogChannel));
}

QString tr(const char* text) { return QCoreApplication::translate("CVyProfileManagerImpl", text); }

QString messageTitle()
{
  CVySystemServices* services = GetVySystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  if (host)
    return CVyString(host->program()).toQString();
  const CVyResources* resources = GetVyResources();
  return resources ? resources->GetDisplayName().toQString() : QCoreApplication::applicationName();
}

// The profile folders in the order the file system gives them; hidden entries and links are no
// profiles.
QStringList profileFolders(const QString& profiles)
{
  if (profiles.isEmpty())
    return QStringList();
  QStringList folders;
  const QFileInfoList entries =
    QDir(profiles).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
  for (const QFileInfo& entry : entries)
    folders << entry.fileName();
  return folders;
}
} // namespace

bool CVyProfileManagerImpl::throwAwayUserData()
{
  const QString root = UserDataRoot();
  const QString versioned = VersionedUserDataFolder();
  // Only the absolute versioned folder strictly below the user-data root ever goes.
  if (root.isEmpty() || versioned.isEmpty() || !QFileInfo(versioned).isAbsolute() ||
      !versioned.startsWith(root + QLatin1Char('/')) || versioned.size() <= root.size() + 1) {
    logLine(QStringLiteral("Profiles: the user data of this version was kept: its folder is unknown."));
    return false;
  }
  const QFileInfo info(versioned);
  if (info.isSymLink())
    return QFile::remove(versioned);
  if (!info.exists())
    return true;
  const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
  if (canonicalRoot.isEmpty() || !info.canonicalFilePath().startsWith(canonicalRoot + QLatin1Char('/')))
    return false;
  logLine(QStringLiteral("Profiles: the user data of this version is reset: %1").arg(versioned));
  return QDir(versioned).removeRecursively();
}

void CVyProfileManagerImpl::OnDWGDirectInitialized()
{
  // A second start would list every profile twice.
  if (m_fixed)
    return;
  CVySettingsImpl::OnCreate();
  const bool worker = CVyTestUtils::IsATFMPWorker();
  const bool testMode = CVyTestUtils::IsATFMode();
  const bool reset = m_switches && m_switches->IsResetProfile();
  m_migrated = false;

  std::vector<CVyString> versions;
  CVyString userVersion;
  const bool firstStartWithEarlier = m_migration->GetCurrentUserVersions(userVersion, versions);
  m_userVersion = userVersion;

  // No automatic offer once a version as new as this one has been listed; a listed name that is
  // no version number counts as one.
  bool offer = !worker && !reset;
  if (offer) {
    int major = 0;
    int minor = 0;
    int build = 0;
    const bool running = VyVersion::Split(m_userVersion, major, minor, build);
    const long long value = VyVersion::AbsoluteValue(major, minor, build);
    for (const CVyString& version : versions) {
      int a = 0;
      int b = 0;
      int c = 0;
      if (!running || !VyVersion::Split(version, a, b, c) || VyVersion::AbsoluteValue(a, b, c) >= value) {
        offer = false;
        break;
      }
    }
  }

  const QString root = UserDataRoot();
  const QString marker = root.isEmpty() ? QString() : QDir(root).filePath(QStringLiteral(".migration"));
  const bool markerPresent = !testMode && !reset && !marker.isEmpty() && QFileInfo::exists(marker);

  const CVyResources* resources = GetVyResources();
  const bool interactive = !testMode && (!resources || resources->OffersMigration()) &&
                           !(m_switches && (m_switches->IsHidden() || m_switches->IsAutomation()));
  bool migrationDue = false;
  bool throwAway = markerPresent;
  if (interactive && ((firstStartWithEarlier && offer) || markerPresent)) {
    if (markerPresent)
      QFile::remove(marker);
    if (!versions.empty()) {
      bool dropCurrent = false;
      migrationDue = m_migration->Offer(versions, markerPresent, dropCurrent);
      throwAway = markerPresent || (migrationDue && dropCurrent);
    }
  }
  if (throwAway)
    throwAwayUserData();

  const QString profiles = GetPath(QSettings::UserScope, true).toQString();
  if (!worker && !profiles.isEmpty() && profileFolders(profiles).isEmpty()) {
    const QString defaults = QDir(DefaultFilesFolder()).filePath(s_Paths.profilesFolder);
    if (QFileInfo(defaults).isDir())
      CVySystemFilesImpl::CopyFiles(defaults, profiles);
    CreateProfilesBackup(CVyString(profiles));
  }

  CVyString migratedFrom;
  if (migrationDue && !testMode) {
    QString error;
    if (m_migration->Port(m_userVersion, error)) {
      const QStringList left = m_migration->ProfilesLeft();
      if (left.isEmpty()) {
        CVyMessageBox::information(nullptr, messageTitle(), tr("Migration process completed."),
                                   QMessageBox::Ok);
      } else {
        // A profile that stayed behind is said, not passed over as carried.
        const QString text = tr("Migration process completed, but these profiles could not be carried over:") +
                             QStringLiteral("\n\n") + left.join(QLatin1Char('\n'));
        VyLogging::CVyLogging::instance()->WriteToLog(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        CVyMessageBox::warning(nullptr, messageTitle(), text, QMessageBox::Ok);
      }
    } else {
      CVyMessageBox::warning(nullptr, messageTitle(),
                             tr("Migration process failed.") + QStringLiteral("\n\n") + error,
                             QMessageBox::Ok);
    }
    migratedFrom = m_migration->MigratedFrom();
    m_migrated = true;
  }

  m_fixed = std::make_unique<CVyProfileImpl>(CVyString(), true);
  m_fixed->SetName(s_FixedName);
  CVySettingsImpl* fixedStore = m_fixed->BeginLoad(0);
  CVyString currentName(fixedStore->Read<QString>(kVariablesGroup, kCurrentProfileKey));

  if (m_previousUserVersion.isEmpty())
    m_previousUserVersion = offer && m_migrated && !migratedFrom.isEmpty() ? migratedFrom : m_userVersion;

  loadNamedProfiles(CVyString(profiles), currentName);
  m_fixed->EndLoad();

  if (m_switches && !m_switches->GetProfile().isEmpty() && GetProfile(m_switches->GetProfile()))
    currentName = m_switches->GetProfile();

  if (CVyProfileImpl* current = GetProfile(currentName))
    ProfileSetCurrent(current);
  else if (!m_profiles.empty())
    ProfileSetCurrent(m_profiles.front().get());

  if (m_current)
    m_current->GetSystemFilesImpl()->PostBuildPaths();
  // A profile without a backup copy takes it from its state as loaded, not from what this session
  // changes before the first save: a reset returns to what the profile was made with.
  if (m_current && !worker) {
    CVySettingsImpl* copy = m_current->GetSettingsCopyImpl();
    if (copy && !copy->GetFileName().isEmpty() && !QFileInfo::exists(copy->GetFileName()) && copy->IsEmpty())
      m_current->SaveToCopy();
  }
  for (const auto& profile : m_profiles) {
    if (profile.get() != m_current)
      LoadProfile(profile.get(), 0);
  }
}

void CVyProfileManagerImpl::loadNamedProfiles(const CVyString& profilesFolder, CVyString& currentName)
{
  const bool worker = CVyTestUtils::IsATFMPWorker();
  const QStringList folders = profileFolders(profilesFolder.toQString());
  for (const QString& folder : folders) {
    const CVyString key(folder);
    if (!IsValidProfileName(key)) {
      logLine(
        QStringLiteral("Profiles: the folder \"%1\" is no profile name and is left alone.").arg(folder));
      continue;
    }
    // Read before naming the profile: naming it writes the folder's own name into the table.
    CVyString name = m_fixed->GetName(CVyString(folder.toLower()));
    auto profile = std::make_unique<CVyProfileImpl>(CVyString(), false);
    // The stores stay on this folder whatever display name the profile takes.
    profile->SetName(key);
    if (name.isEmpty()) {
      if (CVySettingsImpl* store = profile->BeginLoad(0)) {
        if (store->HasKey(kProfileGroup, kNameKey))
          name = CVyString(store->Read<QString>(kProfileGroup, kNameKey));
      }
      profile->EndLoad();
    }
    // A stored name that could not name a folder, or that another profile already has, gives
    // way to the folder's own.
    if (name.isEmpty() || !IsValidProfileName(name) || GetProfile(name))
      name = key;
    if (GetProfile(name)) {
      logLine(QStringLiteral("Profiles: the folder \"%1\" repeats the name of another profile.").arg(folder));
      continue;
    }
    profile->SetImportedProfileName(name);
    m_fixed->SetName(key, name);
    m_profiles.push_back(std::move(profile));
  }

  CVySettingsImpl* fixedStore = m_fixed->GetSettingsImpl();
  if (!m_profiles.empty()) {
    if (!worker && currentName.isEmpty()) {
      currentName = m_profiles.front()->GetName();
      fixedStore->Write<QString>(kVariablesGroup, kCurrentProfileKey, currentName.toQString());
    }
  } else if (folders.isEmpty() && !worker) {
    auto profile = std::make_unique<CVyProfileImpl>(CVyString(), false);
    profile->SetName(UnnamedProfileName());
    currentName = profile->GetName();
    m_profiles.push_back(std::move(profile));
    fixedStore->Write<QString>(kVariablesGroup, kCurrentProfileKey, currentName.toQString());
  }
}

void CVyProfileManagerImpl::OnDWGDirectUninitialized()
{
  if (m_fixed) {
    if (!m_fixed->Flush())
      logLine(QStringLiteral("Profiles: the shared profile could not be saved."));
    ProfileSetCurrent(static_cast<CVyProfileImpl*>(nullptr));
    m_fixed.reset();
  }
  for (const auto& profile : m_profiles) {
    if (!profile->Flush())
      logLine(QStringLiteral("Profiles: \"%1\" could not be saved.").arg(profile->GetName().toQString()));
  }
  m_profiles.clear();
  m_current = nullptr;
  CVySettingsImpl::OnDestroy();
}
