/*
 * Keeps the list of profiles and the current one, and moves the program between them by saving the
 * old, loading the new and announcing the steps. SaveProfile and LoadProfile bracket a profile's
 * store with begin and end calls, and FireEvent runs in between so that the host's variables pass
 * through the open store. The rest turns profile names into folders and files under the user data
 * folder. The settings stores reach that part through a rule function, which the constructor
 * installs and which finds the manager through Instance.
 */
#include "preferences/cvyprofilemanagerimpl.h"

#include <algorithm>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "OdError.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvyuserdatafolder.h"

const CVyProfileManagerImpl::Paths CVyProfileManagerImpl::s_Paths;
const CVyString CVyProfileManagerImpl::s_FixedName(L"fixed");

namespace
{
// The live managers, latest last.
std::vector<CVyProfileManagerImpl*> g_live;

CVyHostAppServices* hostServices()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
}

// A plain function with no object bound to it, so it looks up the manager on each call. Without a
// manager the name is empty.
CVyString storeFileName(QSettings::Scope scope, const CVyString& key, bool copy)
{
  CVyProfileManagerImpl* manager = CVyProfileManagerImpl::Instance();
  return manager ? manager->GetFileName(scope, key, copy) : CVyString();
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// A folder the installers' files may come from: root's, and writable by no one else.
bool isRootOwnedFolder(const QString& path)
{
  const QFileInfo info(path);
  return info.isDir() && info.ownerId() == 0 &&
         !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// One name of a path: not empty, no separator, not "." or "..".
bool isPlainFolderName(const QString& name)
{
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}
} // namespace

// ---- The default migration ----

bool CVyProfileManagerImpl::Migration::GetCurrentUserVersions(CVyString& userVersion,
                                                              std::vector<CVyString>& versions)
{
  versions.clear();
  userVersion = CVyString();
  QFile file(QDir(DefaultFilesFolder()).filePath(QStringLiteral("version.xml")));
  if (!file.open(QIODevice::ReadOnly))
    return false;
  QSettings::SettingsMap map;
  if (CVySettingsImpl::ReadXmlFile(file, map)) {
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
      if (it.key().compare(QLatin1String("Product/version"), Qt::CaseInsensitive) == 0)
        userVersion = CVyString(it.value().toString());
    }
  }
  return false;
}

bool CVyProfileManagerImpl::Migration::Offer(const std::vector<CVyString>&, bool, bool& dropCurrent)
{
  dropCurrent = false;
  return false;
}

bool CVyProfileManagerImpl::Migration::Port(const CVyString&, QString& error)
{
  error = QCoreApplication::translate("CVyProfileManagerImpl", "No settings migration is available.");
  return false;
}

// ---- Construction ----

CVyProfileManagerImpl::CVyProfileManagerImpl()
{
  // Listed before the rule is installed, so that the rule can find this manager even while the
  // system services do not yet hand it out.
  g_live.push_back(this);
  CVySettingsImpl::SetFileNameRule(&storeFileName);
}

CVyProfileManagerImpl::~CVyProfileManagerImpl()
{
  // The current pointer goes first because the profile behind it may be destroyed next. The
  // manager leaves g_live last, so a store that asks for a file name during the teardown can still
  // find it.
  m_current = nullptr;
  m_profiles.clear();
  m_fixed.reset();
  g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
}

CVyProfileManagerImpl* CVyProfileManagerImpl::Instance()
{
  // The manager named by the system services has precedence; the latest live one stands in when
  // they are absent or hold none of this class.
  if (CVySystemServices* services = GetVySystemServices()) {
    if (auto* manager = dynamic_cast<CVyProfileManagerImpl*>(services->GetVyProfileManager()))
      return manager;
  }
  return g_live.empty() ? nullptr : g_live.back();
}

void CVyProfileManagerImpl::SetMigration(Migration* migration)
{
  // The pointer may equally be the manager's own m_defaultMigration, so a passed migration is not
  // owned and must stay alive until it is replaced. Null goes back to the default.
  m_migration = migration ? migration : &m_defaultMigration;
}

CVyString CVyProfileManagerImpl::UnnamedProfileName()
{
  return CVyString(QCoreApplication::translate("CVyProfileManagerImpl", "<<unnamed profile>>"));
}

// ---- Finding and listing ----

std::vector<std::unique_ptr<CVyProfileImpl>>::iterator
CVyProfileManagerImpl::findListed(const CVyString& name)
{
  // Searches the list alone, while GetProfile also answers for the fixed profile. RemoveProfile
  // relies on this, since it erases what is found here from the list.
  return std::find_if(m_profiles.begin(), m_profiles.end(), [&](const std::unique_ptr<CVyProfileImpl>& p) {
    return p->GetName().equalNoCase(name);
  });
}

CVyProfileImpl* CVyProfileManagerImpl::GetProfile(const CVyString& name) const
{
  for (const auto& profile : m_profiles) {
    if (profile->GetName().equalNoCase(name))
      return profile.get();
  }
  if (m_fixed && m_fixed->GetName().equalNoCase(name))
    return m_fixed.get();
  return nullptr;
}

void CVyProfileManagerImpl::ProfileRegistryKey(CVyString&, const CVyString&) {}

int CVyProfileManagerImpl::ProfileListNames(std::vector<CVyString>& names) const
{
  names.clear();
  for (const auto& profile : m_profiles)
    names.push_back(profile->GetName());
  return static_cast<int>(names.size());
}

// ---- Announcements ----

int CVyProfileManagerImpl::FireEvent(int kind, const CVyString& name, CVySettings* settings)
{
  // Variables move before the reactors are told: on a save the store already holds the host's
  // values when a reactor is called, and on a load the host has already been given the store.
  // Events for other profiles move none, and neither does a call without a store or host.
  if (settings && (kind == kCurrentProfileWillBeSaved || kind == kCurrentProfileWillBeLoaded)) {
    if (CVyHostAppServices* host = hostServices()) {
      if (kind == kCurrentProfileWillBeSaved)
        host->SaveVariables(settings);
      else
        host->LoadVariables(settings);
    }
  }
  // Taken once: reactors are not added or removed from inside a notification.
  const std::vector<CVyProfileManagerReactor*> reactors = m_reactors;
  for (CVyProfileManagerReactor* reactor : reactors) {
    switch (kind) {
    case kCurrentProfileChanged:
      reactor->currentProfileChanged(name);
      break;
    case kCurrentProfileReset:
      reactor->currentProfileReset(name);
      break;
    case kCurrentProfileSaved:
      reactor->currentProfileSaved(name);
      break;
    case kCurrentProfileLoaded:
      reactor->currentProfileLoaded(name);
      break;
    case kCurrentProfileWillBeReset:
      reactor->currentProfileWillBeReset(name);
      break;
    case kCurrentProfileWillBeSaved:
      reactor->currentProfileWillBeSaved(name, settings);
      break;
    case kCurrentProfileWillBeLoaded:
      reactor->currentProfileWillBeLoaded(name, settings);
      break;
    case kCurrentProfileWillChange:
      reactor->currentProfileWillChange(name);
      break;
    case kProfileReset:
      reactor->profileReset(name);
      break;
    case kProfileSaved:
      reactor->profileSaved(name);
      break;
    case kProfileLoaded:
      reactor->profileLoaded(name);
      break;
    case kProfileWillBeSaved:
      reactor->profileWillBeSaved(name);
      break;
    case kProfileWillBeLoaded:
      reactor->profileWillBeLoaded(name, settings);
      break;
    case kProfileWillReset:
      reactor->profileWillReset(name);
      break;
    default:
      return kNotApplicable;
    }
  }
  // Runs after the reactors. A reset of another profile rebuilds the current profile's paths too,
  // but aliases are loaded again only when the current profile changes.
  if (m_current) {
    if (kind == kCurrentProfileChanged) {
      m_current->GetSystemFilesImpl()->BuildPaths();
      m_current->LoadAliases();
    } else if (kind == kCurrentProfileReset || kind == kProfileReset) {
      m_current->GetSystemFilesImpl()->BuildPaths();
    }
  }
  return kOk;
}

bool CVyProfileManagerImpl::SaveProfile(CVyProfileImpl* profile)
{
  if (!profile)
    return false;
  // The will-be-saved event must fall before EndSave: for the current profile it puts the host's
  // variables into the store, and later they would miss the write.
  CVySettingsImpl* store = profile->BeginSave();
  FireEvent(profile == m_current ? kCurrentProfileWillBeSaved : kProfileWillBeSaved, profile->GetName(),
            store);
  // Written before the saved announcement, so that no reactor hears of a save that failed.
  const bool written = profile->EndSave();
  FireEvent(profile == m_current ? kCurrentProfileSaved : kProfileSaved, profile->GetName(), nullptr);
  if (!written && store)
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Profile \"%1\" could not be saved to %2.")
        .arg(profile->GetName().toQString(), store->GetFileName()));
  return written;
}

void CVyProfileManagerImpl::LoadProfile(CVyProfileImpl* profile, int mode)
{
  if (!profile)
    return;
  // The store stays open until EndLoad, so the host and the reactors can read from it during the
  // first event; the second event carries no store.
  CVySettingsImpl* store = profile->BeginLoad(mode);
  FireEvent(profile == m_current ? kCurrentProfileWillBeLoaded : kProfileWillBeLoaded, profile->GetName(),
            store);
  profile->EndLoad();
  FireEvent(profile == m_current ? kCurrentProfileLoaded : kProfileLoaded, profile->GetName(), nullptr);
}

// ---- Changing profiles ----

int CVyProfileManagerImpl::ProfileSetCurrent(const CVyString& name)
{
  CVyProfileImpl* profile = GetProfile(name);
  if (!profile)
    return kNotApplicable;
  return ProfileSetCurrent(profile);
}

int CVyProfileManagerImpl::ProfileSetCurrent(CVyProfileImpl* profile)
{
  CVyProfileImpl* old = m_current;
  // The old profile is saved while m_current still points to it. Otherwise SaveProfile would send
  // the events for other profiles, and the host's variables would not be stored in it.
  if (old) {
    SaveProfile(old);
    FireEvent(kCurrentProfileWillChange, old->GetName(), nullptr);
  }
  m_current = profile;
  if (profile) {
    // The first profile of a run also takes the installers' override files.
    LoadProfile(profile, old ? 0 : CVyProfileImpl::kLoadOverrides);
    FireEvent(kCurrentProfileChanged, profile->GetName(), nullptr);
    if (old)
      profile->GetPreferences()->Apply();
  }
  return kOk;
}

int CVyProfileManagerImpl::ProfileDelete(const CVyString& name)
{
  CVyProfileImpl* profile = GetProfile(name);
  if (!profile)
    return kNoSuchProfile;
  if (CVySettingsImpl* store = profile->GetSettingsImpl())
    store->EndSave();
  if (profile == m_current)
    return kIsCurrentProfile;
  // GetProfile may have returned the fixed profile, which is not in the list and is refused here.
  const auto it = std::find_if(m_profiles.begin(), m_profiles.end(),
                               [&](const std::unique_ptr<CVyProfileImpl>& p) { return p.get() == profile; });
  if (it == m_profiles.end())
    return kNotApplicable;
  // A profile whose files stay stays listed, so that the user still sees it.
  if (!profile->Delete())
    return kProfileStepFailed;
  RemoveProfile(profile->GetName());
  return kOk;
}

int CVyProfileManagerImpl::ProfileReset(const CVyString& name)
{
  CVyProfileImpl* profile = GetProfile(name);
  if (!profile)
    return kNoSuchProfile;
  const bool current = profile == m_current;
  FireEvent(current ? kCurrentProfileWillBeReset : kProfileWillReset, name, nullptr);
  if (!profile->Reset())
    return kProfileStepFailed;
  if (current) {
    // The current profile's variables live in the running program: they take the backup copy's
    // values, and their defaults where it has none.
    if (CVyHostAppServices* host = hostServices()) {
      // A refused variable is logged and does not end the reset: the event and the fresh stores
      // still follow.
      try {
        host->LoadVariables(profile->GetSettingsCopyImpl());
      } catch (const OdError& error) {
        VyLogging::CVyLogging::instance()->WriteToLog(
          QStringLiteral("Profile \"%1\": a variable of its backup copy was refused (code %2).")
            .arg(name.toQString())
            .arg(static_cast<int>(error.code())));
      }
    }
    FireEvent(kCurrentProfileReset, name, nullptr);
    // Fresh stores on the profile's own files; neither its folder nor its display name changes.
    profile->RenewStores();
  } else {
    FireEvent(kProfileReset, name, nullptr);
  }
  return kOk;
}

bool CVyProfileManagerImpl::RemoveProfile(const CVyString& name)
{
  const auto it = findListed(name);
  const bool found = it != m_profiles.end();
  if (found) {
    // Erasing destroys the profile, so m_current is cleared first and does not point at freed
    // memory.
    if (it->get() == m_current)
      m_current = nullptr;
    m_profiles.erase(it);
  }
  if (m_fixed)
    m_fixed->RemoveProfileName(GetFileName(name));
  return found;
}

bool CVyProfileManagerImpl::AddProfile(std::unique_ptr<CVyProfileImpl> profile)
{
  // The manager takes the profile either way: a refused one is destroyed on return.
  if (!profile || !IsValidProfileName(profile->GetName()))
    return false;
  const CVyString key = GetFileName(profile->GetName());
  // Different names may share one folder: "A:B" and "a?b" become "A_B" and "a_b", which are equal
  // without case. Comparing the names themselves would let both in.
  for (const auto& listed : m_profiles) {
    if (GetFileName(listed->GetName()).equalNoCase(key))
      return false;
  }
  if (m_fixed)
    m_fixed->SetName(key, profile->GetName());
  m_profiles.push_back(std::move(profile));
  return true;
}

// ---- Reactors ----

void CVyProfileManagerImpl::addReactor(CVyProfileManagerReactor* reactor)
{
  // Null and a second registration are ignored, so a reactor is called once per event and a single
  // removeReactor takes it out.
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CVyProfileManagerImpl::removeReactor(CVyProfileManagerReactor* reactor)
{
  const auto it = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (it != m_reactors.end())
    m_reactors.erase(it);
}

// ---- Names and paths ----

bool CVyProfileManagerImpl::IsValidProfileName(const CVyString& name)
{
  // A name must work as a single folder name, so separators, a leading dot and control characters
  // are refused. Characters such as ":" pass, because GetFileName replaces them.
  const QString text = name.toQString();
  if (!isPlainFolderName(text) || text.startsWith(QLatin1Char('.')))
    return false;
  return std::none_of(text.cbegin(), text.cend(),
                      [](QChar c) { return c.category() == QChar::Other_Control; });
}

CVyString CVyProfileManagerImpl::GetFileName(const CVyString& name)
{
  // Turns a display name into its key, so "Plan 1:50" becomes "Plan 1_50". The name cannot be got
  // back from the key, and AddProfile therefore hands the fixed profile both.
  QString key = name.toQString();
  for (QChar& c : key) {
    if (QStringLiteral("\\/:*?\"<>|").contains(c))
      c = QLatin1Char('_');
  }
  return CVyString(key);
}

CVyString CVyProfileManagerImpl::GetFileName(QSettings::Scope scope, const CVyString& key, bool copy) const
{
  // Creates missing folders on the way and returns an empty name when a step fails. An empty key
  // means the fixed profile's file, directly in the folder from GetPath; a valid key gets a
  // subfolder of its own. With copy set, copySuffix stands before the extension.
  const QString profiles = GetPath(scope, true).toQString();
  if (profiles.isEmpty())
    return CVyString();
  const QString suffix = (copy ? s_Paths.copySuffix : QString()) + s_Paths.extension;
  if (key.isEmpty())
    return CVyString(native(QDir(profiles).filePath(s_Paths.fixedBase + suffix)));
  if (!IsValidProfileName(key))
    return CVyString();
  const QString folder = QDir(profiles).filePath(key.toQString());
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
    return CVyString();
  return CVyString(native(QDir(folder).filePath(s_Paths.profileBase + suffix)));
}

QString CVyProfileManagerImpl::UserDataRoot()
{
  // A relative root would depend on the working directory, so it counts as no root, and the path
  // methods built on it return empty.
  const QString root = CVyUserDataFolder::Unversioned();
  if (root.isEmpty() || QFileInfo(root).isRelative())
    return QString();
  return QDir::cleanPath(root);
}

QString CVyProfileManagerImpl::VersionedUserDataFolder() const
{
  // The version becomes one folder below the root, so an empty one, or one with a separator or
  // "..", gives no folder.
  const QString root = UserDataRoot();
  const QString version = m_userVersion.toQString();
  if (root.isEmpty() || !isPlainFolderName(version))
    return QString();
  return QDir::cleanPath(root + QLatin1Char('/') + version);
}

CVyString CVyProfileManagerImpl::GetPath(QSettings::Scope scope, bool create) const
{
  const QString versioned = VersionedUserDataFolder();
  if (versioned.isEmpty())
    return CVyString();
  // The result of mkpath is not looked at because the isDir test that follows decides. Without
  // create nothing is made, and a missing folder gives an empty path. The system scope ends at the
  // version's folder; the user scope goes on to the profiles folder below it.
  if (create)
    QDir().mkpath(versioned);
  if (!QFileInfo(versioned).isDir())
    return CVyString();
  if (scope == QSettings::SystemScope)
    return CVyString(native(versioned));
  const QString profiles = QDir(versioned).filePath(s_Paths.profilesFolder);
  if (QFileInfo(profiles).isDir() || (create && QDir().mkpath(profiles)))
    return CVyString(native(profiles));
  return CVyString();
}

CVyString CVyProfileManagerImpl::GetUserDataPath(const CVyString& version, const CVyString& subfolder)
{
  const QString root = UserDataRoot();
  if (root.isEmpty())
    return CVyString();
  // cleanPath drops doubled and trailing slashes, so an empty subfolder gives the version's own
  // folder.
  const QString path = root + QLatin1Char('/') + version.toQString() + QLatin1Char('/') +
                       subfolder.toQString() + QLatin1Char('/');
  return CVyString(native(QDir::cleanPath(path)));
}

CVyString CVyProfileManagerImpl::GetProgramDataFolder(const CVyString& leaf, const CVyString& parent)
{
  const QString leafName = leaf.toQString();
  const QString parentName = parent.toQString();
  if (!isPlainFolderName(leafName) || !isPlainFolderName(parentName))
    return CVyString();
  // The order is the precedence: the system-wide configuration folder comes first, then the share
  // folder next to the program's, which does not use the parent name. A candidate that is missing
  // or refused by isRootOwnedFolder passes the turn to the next.
  const QStringList candidates = {
    QStringLiteral("/etc/xdg/") + parentName + QLatin1Char('/') + leafName,
    QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../share/") + leafName)};
  for (const QString& candidate : candidates) {
    if (QFileInfo(candidate).isAbsolute() && isRootOwnedFolder(candidate))
      return CVyString(native(candidate));
  }
  return CVyString();
}

bool CVyProfileManagerImpl::IsTrustedInstallerFile(const QString& path)
{
  const QFileInfo info(path);
  // A link is refused outright, because the owner and permissions read below would be those of the
  // file it points to.
  if (!info.exists() || info.isSymLink())
    return false;
  // The owner must be root or the effective user of this process; files of other users are refused
  // whatever their permissions.
  if (info.ownerId() != 0 && info.ownerId() != static_cast<uint>(geteuid()))
    return false;
  return !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

QString CVyProfileManagerImpl::DefaultFilesFolder()
{
  // Lies next to the program's folder: a program in "/opt/app/bin" gets "/opt/app/Default Files".
  // The default migration looks there for version.xml.
  return QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../Default Files"));
}
