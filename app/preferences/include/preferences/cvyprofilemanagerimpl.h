#pragma once

#include <memory>
#include <vector>

#include <QSettings>
#include <QString>
#include <QStringList>

#include "preferences/cvyprofileimpl.h"
#include "cvyprofilemanager.h"
#include "cvystring.h"

class CVySettings;
class CVyStartupSwitches;

// The profiles of the user: the named profiles in the order they were added, the fixed profile
// that holds what they share, the current one, and the reactors told of every load, save, reset
// and switch. Listed profiles and the fixed profile belong to the manager; a profile made current
// by pointer without being listed stays its caller's. Main thread only.
class CVyProfileManagerImpl : public CVyProfileManager
{
public:
  // Results of the profile operations: the SDK's codes and the manager's own refusals.
  enum Result
  {
    kOk = 0,
    kNotApplicable = 4,
    kInvalidInput = 5,
    kCantOpenFile = 48,
    kNoFileName = 51,
    kNoSuchProfile = 359,
    kIsCurrentProfile = 363,
    kProfileStepFailed = 366
  };

  // The announcements of FireEvent; the numbers are shared with the profile's own save.
  enum _ReactorEvent
  {
    kCurrentProfileChanged = 0,
    kCurrentProfileReset = 1,
    kCurrentProfileSaved = 2,
    kCurrentProfileLoaded = 3,
    kCurrentProfileWillBeReset = 4,
    kCurrentProfileWillBeSaved = 5,
    kCurrentProfileWillBeLoaded = 6,
    kCurrentProfileWillChange = 7,
    kProfileReset = 8,
    kProfileSaved = 9,
    kProfileLoaded = 10,
    kProfileWillBeSaved = 11,
    kProfileWillBeLoaded = 12,
    kProfileWillReset = 13
  };

  // The texts every profile path is built from.
  struct Paths
  {
    QString extension = QStringLiteral(".xml");
    QString fixedBase = QStringLiteral("profile_fixed");
    QString profileBase = QStringLiteral("profile");
    QString profilesFolder = QStringLiteral("Profiles");
    QString copySuffix = QStringLiteral("_copy");
    QString overridesBase = QStringLiteral("profile_overrides");
  };
  static const Paths s_Paths;

  // What start-up asks of the settings migration of earlier versions; the default finds this
  // version in the installed version file and no earlier version, and migrates nothing.
  class Migration
  {
  public:
    virtual ~Migration() = default;
    // The user version (empty when the version file is missing) and whether earlier versions
    // were found at a first start of this one; versions receives their folder names.
    virtual bool GetCurrentUserVersions(CVyString& userVersion, std::vector<CVyString>& versions);
    // Shows the offer; true when the user accepted. requested: the user asked for it, so this
    // version may have data of its own already. dropCurrent tells whether an accepted migration
    // starts from this version's defaults. The default has no one to ask.
    virtual bool Offer(const std::vector<CVyString>& versions, bool requested, bool& dropCurrent);
    // Carries the chosen settings over; false with a text on failure.
    virtual bool Port(const CVyString& userVersion, QString& error);
    // The version migrated from, after Port.
    virtual CVyString MigratedFrom() const { return CVyString(); }
    // The profiles Port could not carry over, after a run that did the rest.
    virtual QStringList ProfilesLeft() const { return QStringList(); }
  };

  CVyProfileManagerImpl();
  ~CVyProfileManagerImpl() override;
  CVyProfileManagerImpl(const CVyProfileManagerImpl&) = delete;
  CVyProfileManagerImpl& operator=(const CVyProfileManagerImpl&) = delete;

  // ---- Finding and listing ----
  // Listed profiles first, then the fixed profile ("fixed"), by name in any letter case.
  CVyProfileImpl* GetProfile(const CVyString& name) const;
  CVyProfileImpl* ProfileGet(const CVyString& name) const { return GetProfile(name); }
  // Nothing on this platform.
  void ProfileRegistryKey(CVyString& key, const CVyString& name);
  int ProfileListNames(std::vector<CVyString>& names) const override;
  // Null before a profile is current.
  CVyProfileImpl* ProfileGetCurrent() override { return m_current; }
  CVyProfileImpl* GetCurrentProfile() const { return m_current; }
  CVyProfileImpl* ProfileGetFixed() override { return m_fixed.get(); }
  const std::vector<std::unique_ptr<CVyProfileImpl>>& Profiles() const { return m_profiles; }

  // ---- Changing profiles ----
  // By name: 4 for an unknown name.
  int ProfileSetCurrent(const CVyString& name) override;
  // Saves the profile being left, announces the switch, loads the new one (may be none; the
  // first profile of a run with the installers' overrides) and announces it; when switching
  // between two profiles the new one's preferences apply.
  virtual int ProfileSetCurrent(CVyProfileImpl* profile);
  // 359 unknown, 363 current, 366 when its files could not be removed (it stays listed).
  int ProfileDelete(const CVyString& name) override;
  // 359 unknown, 366 when the reset failed.
  int ProfileReset(const CVyString& name) override;
  // Takes a listed profile out (same letter-case rule as GetProfile) and drops its name from
  // the fixed profile; whether one was listed.
  bool RemoveProfile(const CVyString& name);
  // Lists a profile made elsewhere (import, copy); refused (false, nothing taken) for a name
  // that is no valid profile name or whose folder another listed profile already uses.
  bool AddProfile(std::unique_ptr<CVyProfileImpl> profile);

  // ---- Moving profiles ----
  // The announced save; 359 for an unknown name.
  int ProfileSave(const CVyString& name);
  // Saves the profile, then copies its settings file byte for byte to the target (written
  // atomically): 5 unknown name, 51 empty target, 48 a file that cannot be read or written.
  int ProfileExport(const CVyString& name, const CVyString& target) override;
  // The source's bytes become the named profile's settings file, which is then loaded and saved
  // again: 48 unreadable source or unwritable destination, 5 no XML or a name that cannot name a
  // folder, 363 the current profile (nothing written). A new name is listed at the end.
  int ProfileImport(const CVyString& name, const CVyString& source, const CVyString& description,
                    bool importPathInfo) override;
  // 48 an unreadable file, 5 one that holds no XML, each with the reason.
  int ProfileCheckImport(const CVyString& source, CVyString& why) override;
  // The target (made and listed when missing) takes the source's settings: 359 unknown source,
  // 363 onto the current profile from another, 366 when the copy failed, 5 an invalid name.
  int ProfileCopy(const CVyString& newName, const CVyString& sourceName, const CVyString& description) override;
  // Copy, switch when the old one was current, then delete the old one unless only the letter
  // case changed; the first failing step's result.
  int ProfileRename(const CVyString& newName, const CVyString& oldName, const CVyString& description) override;
  CVyString ProfileGetDescription(const CVyString& name) override
  {
    const CVyProfileImpl* profile = GetProfile(name);
    return profile ? profile->GetDescription() : CVyString();
  }
  // Refreshes the backup copies of a profiles folder: the fixed profile's copy when missing, and
  // every profile rewritten in the current form and copied afresh. Nothing in a test worker.
  static void CreateProfilesBackup(const CVyString& profilesFolder);
  // The override files that the index lists for the user version, in document order; files that
  // are missing, relative, or may be changed by others are left out, and so is the whole index
  // when others may change it.
  static QStringList Get3PPatchFiles(const CVyString& indexPath, const CVyString& userVersion);
  // The override index of the installers' folder; empty when there is no trusted folder.
  static QString OverrideIndexPath();

  // ---- Reactors ----
  // Each reactor is registered at most once; unknown ones are ignored on removal.
  void addReactor(CVyProfileManagerReactor* reactor) override;
  void removeReactor(CVyProfileManagerReactor* reactor) override;
  // Tells every reactor; 4 for an unknown kind while a reactor is registered.
  int FireEvent(int kind, const CVyString& name, CVySettings* settings);
  // The announced save and load of a profile; the save answers whether the file was written.
  bool SaveProfile(CVyProfileImpl* profile);
  void LoadProfile(CVyProfileImpl* profile, int mode);

  // ---- Names and paths ----
  // A profile name that may name a folder: not empty, not "." or "..", no leading dot, no
  // control characters, no "/" or "\".
  static bool IsValidProfileName(const CVyString& name);
  // The folder key of a name: \ / : * ? " < > | become "_".
  static CVyString GetFileName(const CVyString& name);
  // The settings file of a profile (empty key: the fixed profile) or its copy; makes the
  // profile's folder. Empty when the folder cannot be had or the key is no valid folder name.
  CVyString GetFileName(QSettings::Scope scope, const CVyString& key, bool copy) const;
  // The profiles folder (user scope) or the versioned user-data folder (system scope).
  CVyString GetPath(QSettings::Scope scope, bool create) const;
  // The user-data folder without version; empty when unknown or not absolute.
  static QString UserDataRoot();
  // The versioned user-data folder; empty when unknown.
  QString VersionedUserDataFolder() const;
  static CVyString GetUserDataPath(const CVyString& version, const CVyString& subfolder);
  // The system-wide folder of installers' files: /etc/xdg/<parent>/<leaf>, else the install's
  // share/<leaf>, only when it exists and is owned by root and writable by no one else; empty
  // otherwise (never the working folder).
  static CVyString GetProgramDataFolder(const CVyString& leaf, const CVyString& parent);
  // Whether a file or folder of that folder may be trusted: owned by root or by this user and
  // writable by neither group nor others.
  static bool IsTrustedInstallerFile(const QString& path);

  // ---- Versions ----
  CVyString GetUserVersion() override { return m_userVersion; }
  void SetUserVersion(const CVyString& version) { m_userVersion = version; }
  CVyString GetPreviousUserVersion() const { return m_previousUserVersion; }
  void SetPreviousUserVersion(const CVyString& version) { m_previousUserVersion = version; }

  // ---- Start-up and shut-down ----
  // The start-up switches (-p, -resetprofile, -h, automation); none: no switch given.
  void SetStartupSwitches(const CVyStartupSwitches* switches) { m_switches = switches; }
  // The migration of earlier versions; null puts back the default. Not owned.
  void SetMigration(Migration* migration);
  // The folder the default profiles and version file are installed in ("../Default Files").
  static QString DefaultFilesFolder();
  void OnDWGDirectInitialized();
  void OnDWGDirectUninitialized();
  void OnMainFrameCreated() {}
  void OnMainFrameAboutToDestroy() {}
  // Whether the last start-up migrated settings.
  bool IsMigrated() const { return m_migrated; }

  // The profile made when there is none.
  static CVyString UnnamedProfileName();
  static const CVyString s_FixedName;

  // The manager the profiles and stores of this run answer to: the services hub's when it is one
  // of these, else the latest one made that still lives; null without any.
  static CVyProfileManagerImpl* Instance();

private:
  std::vector<std::unique_ptr<CVyProfileImpl>>::iterator findListed(const CVyString& name);
  // Removes this version's user data; refused for anything but a folder strictly below the
  // user-data root.
  bool throwAwayUserData();
  void loadNamedProfiles(const CVyString& profilesFolder, CVyString& currentName);

  std::unique_ptr<CVyProfileImpl> m_fixed;
  std::vector<std::unique_ptr<CVyProfileImpl>> m_profiles;
  CVyProfileImpl* m_current = nullptr;
  std::vector<CVyProfileManagerReactor*> m_reactors;
  CVyString m_userVersion;
  CVyString m_previousUserVersion;
  const CVyStartupSwitches* m_switches = nullptr;
  Migration m_defaultMigration;
  Migration* m_migration = &m_defaultMigration;
  bool m_migrated = false;
};
