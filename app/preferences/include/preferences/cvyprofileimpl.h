#pragma once

#include <map>
#include <memory>

#include <QSet>
#include <QString>

#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvyrecentfilesimpl.h"
#include "cvyprofile.h"
#include "cvystring.h"
#include "services/cvysystemfilesimpl.h"

class CVyMigrationSettings;
class CVyProfileAliases;
class CVyProfileStorageImpl;
class CVySettingsImpl;

// One named set of the user's options: its settings store on the profile's file and a second
// store on the profile's backup copy (what a reset returns to), its support paths, preferences
// and current workspace. The fixed profile holds what all profiles share: the display names of
// the profiles, the current profile's name, the previous user version and the recent drawings. Main thread only.
class CVyProfileImpl : public CVyProfile
{
public:
  // Load modes: take the main window's layout from the workspace; apply installers' overrides.
  enum LoadMode
  {
    kLoadWindowLayout = 1,
    kLoadOverrides = 2
  };

  // The file name is a folder key or the full path of a settings file. A named profile without
  // one has no stores until SetName; the fixed profile always has them.
  CVyProfileImpl(const CVyString& fileName, bool fixed);
  ~CVyProfileImpl() override;
  CVyProfileImpl(const CVyProfileImpl&) = delete;
  CVyProfileImpl& operator=(const CVyProfileImpl&) = delete;

  // ---- Names ----
  CVyString GetName() const override { return m_name; }
  CVyString GetDescription() const { return m_description; }
  void SetDescription(const CVyString& description) { m_description = description; }
  // A new name with new, unread stores on the name's files; no file is moved.
  void SetName(const CVyString& name);
  // The display name only, also recorded in the fixed profile's name table.
  void SetNameNoInitialize(const CVyString& name);
  // The display name only.
  void SetImportedProfileName(const CVyString& name) { m_name = name; }
  // New, unread stores on the same files.
  void RenewStores();
  bool IsFixed() const { return m_fixed; }
  // The fixed profile's table from folder key to display name.
  CVyString GetName(const CVyString& key) const;
  void SetName(const CVyString& key, const CVyString& name);
  void RemoveProfileName(const CVyString& key);
  const std::map<CVyString, CVyString>& ProfileNames() const { return m_profileNames; }

  // ---- Parts ----
  // Null when the profile has no stores.
  CVySettings* GetSettings() override;
  CVySettingsImpl* GetSettingsImpl() { return m_settings.get(); }
  CVySettingsImpl* GetSettingsCopyImpl() { return m_copy.get(); }
  // Made on first request when create is set.
  CVyProfileStorageImpl* GetStorage(bool create) { return GetStorageImpl(create); }
  CVyProfileStorageImpl* GetStorageImpl(bool create);
  CVySystemFilesImpl* GetSystemFiles() override { return &m_systemFiles; }
  CVySystemFilesImpl* GetSystemFilesImpl() { return &m_systemFiles; }
  // The alias table, from every alias file of the profile's alias folder; the manager reloads it
  // each time the profile becomes current.
  void LoadAliases() override;
  CVyString ResolveAlias(const CVyString& name) override;
  const CVyProfileAliases& GetAliases() const { return *m_aliases; }
  // The records of one alias file, alias to command in upper case; false when it does not parse.
  using AliasTable = std::map<CVyString, CVyString>;
  static bool LoadAliasFile(const CVyString& path, AliasTable& table);
  CVyPreferencesImpl* GetPreferences() { return &m_preferences; }
  // The program's recent drawings; only the fixed profile keeps them.
  CVyRecentFilesImpl* GetRecentFiles() { return m_fixed ? &m_recentFiles : nullptr; }
  CVyPreferencesImpl* GetPreferencesImpl() { return &m_preferences; }
  void GetCurrentWorkspace(CVyString& name) const { name = m_currentWorkspace; }
  void SetCurrentWorkspace(const CVyString& name) { m_currentWorkspace = name; }
  // False: the next Load drops the path groups of the store it reads (one-shot).
  bool IsImportPathInfo() const { return m_importPathInfo; }
  void SetIsImportPathInfo(bool import) { m_importPathInfo = import; }

  // ---- Loading and saving ----
  // Reads the store from its file and fills the profile from it; answers the store (null
  // without one). EndLoad ends the load.
  CVySettingsImpl* BeginLoad(int mode);
  void EndLoad();
  // Fills the profile from a store that has been read already; writes no file.
  void Load(CVySettingsImpl* source, int mode);
  // Writes the profile into its store and answers the store; a profile without a backup copy on
  // disk gets one written from this state. EndSave writes the store to its file and answers
  // whether it was written.
  CVySettingsImpl* BeginSave();
  bool EndSave();
  // Writes the profile into a store; no file.
  void Save(CVySettingsImpl* target);
  // The whole save with the manager's announcements; whether the file was written.
  bool Flush();

  // ---- Whole profile ----
  // Removes the settings file, the backup copy and the (then empty) profile folder.
  bool Delete();
  // This profile becomes a copy of the other under its own name.
  // running: the store of the profile whose system variables are in force; the variables pass
  // through the running values, which it then gets back.
  bool CopyFrom(CVyProfileImpl* other, CVySettingsImpl* running = nullptr);
  // The backup-copy store from the other's backup copy, or from this profile (null).
  bool SaveDefaultCopy(CVyProfileImpl* other);
  // Back to the state of the backup copy; written with the next save.
  bool Reset();
  bool SaveToCopy();

  // ---- Patches ----
  // Merges an installer's override file into the store (in memory; saved with the profile): its
  // two-part keys replace the profile's values, and its folder lists go before the profile's own.
  // False when the file cannot be read.
  bool Apply3PPatch(const CVyString& path);
  // Writes the settings of this profile's file, measured against the base file, as a patch of
  // "changed/", "added/" and "removed/" keys; with migration settings only their categories.
  // Reads the files, not the store. False, with no patch written, when either file exists but
  // cannot be read, or when the patch cannot be written.
  bool CreatePatch(const CVyString& basePath, const CVyString& patchPath, const CVyMigrationSettings* migration);
  // Merges a patch into this profile's file and rewrites it atomically; false, with the file
  // untouched, when the patch or the profile's file cannot be read or the file cannot be written.
  bool ApplyPatch(const CVyString& patchPath);
  // Whether the key belongs to the set; tool matrix toolbar keys count by their toolbar, and
  // their visibilities always, while drawings do not open as top-level windows.
  bool FindKey(const CVyString& key, const QSet<QString>& keys);

private:
  void makeStores(const CVyString& fileName);
  CVyString folderKey() const;

  CVyString m_name;
  CVyString m_description;
  bool m_importPathInfo = true;
  CVyString m_currentWorkspace;
  std::unique_ptr<CVySettingsImpl> m_settings;
  std::unique_ptr<CVySettingsImpl> m_copy;
  std::unique_ptr<CVyProfileStorageImpl> m_storage;
  CVySystemFilesImpl m_systemFiles;
  std::unique_ptr<CVyProfileAliases> m_aliases;
  CVyPreferencesImpl m_preferences;
  bool m_fixed;
  CVyRecentFilesImpl m_recentFiles;
  std::map<CVyString, CVyString> m_profileNames;
};
