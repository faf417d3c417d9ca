#include "preferences/cvyprofileimpl.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"
#include "cvyprofilealiases.h"
#include "cvyprofilestorageimpl.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "preferences/cvysettingsimpl.h"

namespace
{
const CVyString kProfileGroup(L"profile");
const CVyString kNameKey(L"name");
const CVyString kDescriptionKey(L"description");
const CVyString kWorkspaceGroup(L"Current Workspace");
const CVyString kWorkspaceKey(L"Workspace Name");
const CVyString kNamesGroup(L"profile_names");
const CVyString kPrevVersionGroup(L"prev_user_version");
const CVyString kVersionKey(L"version");
const CVyString kVariablesGroup(L"variables");
const CVyString kCurrentProfileKey(L"CPROFILE");
const CVyString kCipGroup(L"cip");
const CVyString kMacUiGroup(L"mac_ui");
const CVyString kTopModeNext(L"top_mode_next");
const CVyString kTopMode(L"top_mode");
const CVyString kFilesGroup(L"files");

bool isWorker() { return CVyTestUtils::IsATFMPWorker(); }

CVyHostAppServices* hostServices()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
}

void logLine(const QString& line) { VyLogging::CVyLogging::instance()->WriteToLog(line); }

// The profile's variables become those of the source: the source's values, and no entry for
// those it lacks, which a load then takes at their defaults. The first-run marker of a profile
// never made current stays, so that its first load still makes its first-run choices.
void takeVariables(CVySettingsImpl& source, CVySettingsImpl& target)
{
  const CVyString firstRun(L"firstrun");
  const bool marked = target.HasKey(kVariablesGroup, firstRun);
  target.RemoveGroup(kVariablesGroup);
  for (const CVyString& key : source.GetKeys(kVariablesGroup))
    target.Write<QVariant>(kVariablesGroup, key, source.Read<QVariant>(kVariablesGroup, key));
  if (marked && !target.HasKey(kVariablesGroup, firstRun))
    target.Write<int>(kVariablesGroup, firstRun, 1);
}

// The backup copy beside a settings file given by its full path: "<base>_copy<extension>".
QString copyPathOf(const QString& path)
{
  const QFileInfo info(path);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  return info.dir().filePath(info.completeBaseName() + CVyProfileManagerImpl::s_Paths.copySuffix + suffix);
}
} // namespace

CVyProfileImpl::CVyProfileImpl(const CVyString& fileName, bool fixed) : m_fixed(fixed)
{
  m_aliases = std::make_unique<CVyProfileAliases>();
  if (fixed || !fileName.isEmpty())
    makeStores(fileName);
}

CVyProfileImpl::~CVyProfileImpl() = default;

void CVyProfileImpl::makeStores(const CVyString& fileName)
{
  m_settings = std::make_unique<CVySettingsImpl>(QSettings::UserScope, fileName, false);
  // A full path names the file itself; its copy lies beside it rather than on the same file.
  const QString name = fileName.toQString();
  if (!name.isEmpty() && QFileInfo(name).isAbsolute())
    m_copy = std::make_unique<CVySettingsImpl>(QSettings::UserScope, CVyString(copyPathOf(name)), true);
  else
    m_copy = std::make_unique<CVySettingsImpl>(QSettings::UserScope, fileName, true);
}

CVyString CVyProfileImpl::folderKey() const
{
  return m_settings ? m_settings->GetProfileFileName() : CVyString();
}

// ---- Names ----

void CVyProfileImpl::SetName(const CVyString& name)
{
  const CVyString key = CVyProfileManagerImpl::GetFileName(name);
  m_settings.reset();
  m_copy.reset();
  m_storage.reset();
  makeStores(m_fixed ? CVyString() : key);
  m_name = name;
  if (!m_fixed) {
    CVyProfileManagerImpl* manager = CVyProfileManagerImpl::Instance();
    if (CVyProfileImpl* fixedProfile = manager ? manager->ProfileGetFixed() : nullptr)
      fixedProfile->SetName(key, name);
  }
}

void CVyProfileImpl::SetNameNoInitialize(const CVyString& name)
{
  m_name = name;
  if (!m_fixed) {
    CVyProfileManagerImpl* manager = CVyProfileManagerImpl::Instance();
    if (CVyProfileImpl* fixedProfile = manager ? manager->ProfileGetFixed() : nullptr)
      fixedProfile->SetName(CVyProfileManagerImpl::GetFileName(name), name);
  }
}

// The table's keys are kept in lower case, as the settings store writes them.
CVyString CVyProfileImpl::GetName(const CVyString& key) const
{
  const auto it = m_profileNames.find(CVyString(key.toQString().toLower()));
  return it == m_profileNames.end() ? CVyString() : it->second;
}

void CVyProfileImpl::SetName(const CVyString& key, const CVyString& name)
{
  m_profileNames[CVyString(key.toQString().toLower())] = name;
}

void CVyProfileImpl::RemoveProfileName(const CVyString& key)
{
  m_profileNames.erase(CVyString(key.toQString().toLower()));
}

void CVyProfileImpl::RenewStores()
{
  if (!m_settings)
    return;
  const CVyString fileName = m_settings->GetProfileFileName();
  m_settings.reset();
  m_copy.reset();
  m_storage.reset();
  makeStores(fileName);
}

// ---- Parts ----

CVySettings* CVyProfileImpl::GetSettings() { return m_settings.get(); }

CVyProfileStorageImpl* CVyProfileImpl::GetStorageImpl(bool create)
{
  if (!m_storage && create)
    m_storage = std::make_unique<CVyProfileStorageImpl>();
  return m_storage.get();
}

void CVyProfileImpl::LoadAliases()
{
  m_aliases->SetShippedFolder(QDir(CVyProfileManagerImpl::DefaultFilesFolder()).filePath(QStringLiteral("Alias")));
  m_aliases->LoadAliases(m_systemFiles.GetAliasPath());
}

bool CVyProfileImpl::LoadAliasFile(const CVyString& path, AliasTable& table)
{
  return CVyProfileAliases::LoadAliasFile(path, table);
}

CVyString CVyProfileImpl::ResolveAlias(const CVyString& name) { return m_aliases->ResolveAlias(name); }

// ---- Loading ----

CVySettingsImpl* CVyProfileImpl::BeginLoad(int mode)
{
  if (!m_settings)
    return nullptr;
  m_settings->BeginLoad();
  // The installers' override files come from the manager, which checks who may write them.
  CVyProfileManagerImpl* manager = CVyProfileManagerImpl::Instance();
  if ((mode & kLoadOverrides) && !m_fixed && manager) {
    const QStringList files = CVyProfileManagerImpl::Get3PPatchFiles(
      CVyString(CVyProfileManagerImpl::OverrideIndexPath()), manager->GetUserVersion());
    for (const QString& file : files) {
      if (!Apply3PPatch(CVyString(file)))
        logLine(QStringLiteral("Profile: the override file %1 could not be read.").arg(file));
    }
  }
  Load(m_settings.get(), mode);
  return m_settings.get();
}

void CVyProfileImpl::EndLoad()
{
  if (m_settings)
    m_settings->EndLoad();
}

void CVyProfileImpl::Load(CVySettingsImpl* source, int)
{
  if (!source)
    return;
  CVyProfileManagerImpl* manager = CVyProfileManagerImpl::Instance();
  if (source->HasKey(kProfileGroup, kNameKey)) {
    const CVyString name(source->Read<QString>(kProfileGroup, kNameKey));
    // A file's name that could not name a folder, or that another profile already carries, is
    // not taken over.
    CVyProfileImpl* holder = manager && !m_fixed ? manager->GetProfile(name) : nullptr;
    const bool sameFiles =
      holder == this || (holder && holder->GetSettingsImpl() && m_settings &&
                         holder->GetSettingsImpl()->GetFileName() == m_settings->GetFileName());
    if (!name.isEmpty() && (m_fixed || CVyProfileManagerImpl::IsValidProfileName(name)) &&
        (!holder || sameFiles))
      m_name = name;
  }
  if (source->HasKey(kProfileGroup, kDescriptionKey))
    m_description = CVyString(source->Read<QString>(kProfileGroup, kDescriptionKey));
  if (!m_importPathInfo) {
    source->RemoveGroup(kFilesGroup);
    source->RemoveGroup(kWorkspaceGroup);
    m_importPathInfo = true;
  }

  if (m_fixed) {
    if (source->HasGroup(kNamesGroup)) {
      for (const CVyString& key : source->GetKeys(kNamesGroup))
        SetName(key, CVyString(source->Read<QString>(kNamesGroup, key)));
    }
    if (manager)
      manager->SetPreviousUserVersion(CVyString(source->Read<QString>(kPrevVersionGroup, kVersionKey)));
    m_recentFiles.Load(source);
    return;
  }

  if (source->HasKey(kWorkspaceGroup, kWorkspaceKey))
    m_currentWorkspace = CVyString(source->Read<QString>(kWorkspaceGroup, kWorkspaceKey));
  m_preferences.Load(source);
  m_systemFiles.Load(source);
  // The usage-statistics values travel with the profile without being read here.
  if (m_settings && source != m_settings.get()) {
    for (const wchar_t* key : {L"CIPCONTROL", L"CIPCONFIRM"}) {
      if (source->HasKey(kCipGroup, CVyString(key)))
        m_settings->Write<int>(kCipGroup, CVyString(key), source->Read<int>(kCipGroup, CVyString(key)));
    }
    for (const wchar_t* key : {L"CIPBUILDS", L"CIPGUID"}) {
      if (source->HasKey(kCipGroup, CVyString(key)))
        m_settings->Write<QString>(kCipGroup, CVyString(key),
                                   source->Read<QString>(kCipGroup, CVyString(key)));
    }
  }
}

// ---- Saving ----

CVySettingsImpl* CVyProfileImpl::BeginSave()
{
  if (!m_settings)
    return nullptr;
  m_settings->BeginSave();
  if (isWorker())
    return m_settings.get();
  Save(m_settings.get());
  // Every profile keeps a backup copy on disk for a reset to return to: a missing one is made
  // from what the copy store was given, else from this state.
  if (m_copy && !m_copy->GetFileName().isEmpty() && !QFileInfo::exists(m_copy->GetFileName())) {
    if (m_copy->IsEmpty())
      Save(m_copy.get());
    if (!m_copy->EndSave())
      logLine(QStringLiteral("Profile: the backup copy %1 could not be written.").arg(m_copy->GetFileName()));
  }
  return m_settings.get();
}

bool CVyProfileImpl::EndSave() { return m_settings && m_settings->EndSave(); }

void CVyProfileImpl::Save(CVySettingsImpl* target)
{
  if (!target || isWorker())
    return;
  target->Write<QString>(kProfileGroup, kDescriptionKey, m_description.toQString());
  target->Write<QString>(kProfileGroup, kNameKey, m_name.toQString());

  CVyProfileManagerImpl* manager = CVyProfileManagerImpl::Instance();
  if (m_fixed) {
    target->RemoveGroup(kNamesGroup);
    for (const auto& entry : m_profileNames)
      target->Write<QString>(kNamesGroup, entry.first, entry.second.toQString());
    // Without a current profile the stored name stays, so the next start finds it again.
    if (manager && manager->ProfileGetCurrent())
      target->Write<QString>(kVariablesGroup, kCurrentProfileKey,
                             manager->ProfileGetCurrent()->GetName().toQString());
    if (manager)
      target->Write<QString>(kPrevVersionGroup, kVersionKey, manager->GetPreviousUserVersion().toQString());
    // A changed top-level window mode takes effect once the fixed profile has been saved.
    if (target->HasGroup(kMacUiGroup) && target->HasKey(kMacUiGroup, kTopModeNext)) {
      const int next = target->Read<int>(kMacUiGroup, kTopModeNext);
      target->RemoveKey(kMacUiGroup, kTopModeNext);
      target->Write<int>(kMacUiGroup, kTopMode, next != 0 ? 1 : 0);
    }
    m_recentFiles.Save(target);
    return;
  }

  if (!m_currentWorkspace.isEmpty())
    target->Write<QString>(kWorkspaceGroup, kWorkspaceKey, m_currentWorkspace.toQString());
  m_preferences.Save(target);
  m_systemFiles.Save(target);
}

bool CVyProfileImpl::Flush()
{
  if (isWorker())
    return true;
  CVyProfileManagerImpl* manager = CVyProfileManagerImpl::Instance();
  if (!manager)
    return false;
  return manager->SaveProfile(this);
}

// ---- Whole profile ----

bool CVyProfileImpl::Delete()
{
  if (!m_settings)
    return false;
  const QString file = m_settings->GetFileName();
  // A profile that was never saved has no file to lose.
  if (!file.isEmpty() && QFileInfo::exists(file) && !QFile::remove(file))
    return false;
  const QString copy = m_copy ? m_copy->GetFileName() : QString();
  if (!copy.isEmpty() && QFileInfo::exists(copy) && !QFile::remove(copy))
    return false;

  const CVyString key = folderKey();
  if (m_fixed || m_settings->GetScope() != QSettings::UserScope || key.isEmpty() ||
      !CVyProfileManagerImpl::IsValidProfileName(key))
    return true;
  CVyProfileManagerImpl* manager = CVyProfileManagerImpl::Instance();
  const QString profiles = manager ? manager->GetPath(QSettings::UserScope, false).toQString() : QString();
  if (profiles.isEmpty() || !QFileInfo(profiles).isAbsolute())
    return false;
  // Only an empty folder goes: rmdir refuses anything else.
  const QString folder = QDir(profiles).filePath(key.toQString());
  return QFileInfo(folder).isDir() && QDir(profiles).rmdir(key.toQString());
}

bool CVyProfileImpl::CopyFrom(CVyProfileImpl* other, CVySettingsImpl* running)
{
  if (!other || other == this)
    return false;
  m_fixed = other->m_fixed;
  const CVyString ownName = m_name;
  m_storage.reset();
  Load(other->GetSettingsImpl(), 0);
  if (!m_fixed) {
    CVyHostAppServices* host = hostServices();
    if (host && other->GetSettingsImpl() && m_settings) {
      // A copy of another profile than the current one leaves the running values as they were.
      const bool restore = running && running != other->GetSettingsImpl() && running != m_settings.get();
      if (restore)
        host->SaveVariables(running);
      host->LoadVariables(other->GetSettingsImpl());
      host->SaveVariables(m_settings.get());
      if (restore)
        host->LoadVariables(running);
    }
  }
  SetNameNoInitialize(ownName);
  SaveDefaultCopy(other);
  return true;
}

bool CVyProfileImpl::SaveDefaultCopy(CVyProfileImpl* other)
{
  if (isWorker())
    return true;
  if (!m_copy)
    return false;
  if (!other || !other->GetSettingsCopyImpl()) {
    Save(m_copy.get());
    return true;
  }
  CVySettingsImpl* otherCopy = other->GetSettingsCopyImpl();
  QFile file(otherCopy->GetFileName());
  if (!otherCopy->GetFileName().isEmpty() && file.open(QIODevice::ReadOnly)) {
    QSettings::SettingsMap map;
    if (CVySettingsImpl::ReadXmlFile(file, map)) {
      for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const int slash = it.key().lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
          continue;
        m_copy->Write<QVariant>(CVyString(it.key().left(slash)), CVyString(it.key().mid(slash + 1)),
                                it.value());
      }
    }
  }
  m_copy->Write<QString>(kProfileGroup, kDescriptionKey, m_description.toQString());
  m_copy->Write<QString>(kProfileGroup, kNameKey, m_name.toQString());
  return true;
}

bool CVyProfileImpl::Reset()
{
  if (!m_settings || !m_copy)
    return false;
  // A damaged copy would reset the profile to nothing.
  if (!m_copy->BeginLoad())
    return false;
  // Every step of the load that writes into the profile's own store writes into the copy.
  std::swap(m_settings, m_copy);
  Load(m_settings.get(), kLoadWindowLayout);
  std::swap(m_settings, m_copy);
  Save(m_settings.get());
  // The variables kept in the profile go back too; the fixed profile's are not settings.
  if (!m_fixed)
    takeVariables(*m_copy, *m_settings);
  return true;
}

bool CVyProfileImpl::SaveToCopy()
{
  Save(m_copy.get());
  return true;
}
