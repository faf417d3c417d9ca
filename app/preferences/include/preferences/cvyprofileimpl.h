#pragma once

#include <memory>

#include "preferences/cvypreferencesimpl.h"
#include "cvyprofile.h"
#include "cvystring.h"
#include "services/cvysystemfilesimpl.h"

class CVyProfileAliases;

class CVySettingsImpl;

// One named set of the user's options: its settings store on the profile's file, its support
// paths and its preferences. The fixed profile holds what all profiles share. Main thread only.
class CVyProfileImpl : public CVyProfile
{
public:
  // The file name is a folder key or the full path of a settings file; without one the profile
  // has no settings store.
  CVyProfileImpl(const CVyString& fileName, bool fixed);
  ~CVyProfileImpl() override;
  CVyProfileImpl(const CVyProfileImpl&) = delete;
  CVyProfileImpl& operator=(const CVyProfileImpl&) = delete;

  CVyString GetName() const override { return m_name; }
  CVyString GetDescription() const { return m_description; }
  void SetDescription(const CVyString& description) { m_description = description; }
  // The display name only.
  void SetImportedProfileName(const CVyString& name) { m_name = name; }
  bool IsFixed() const { return m_fixed; }

  // Null when the profile was built without a file name.
  CVySettings* GetSettings() override;
  CVySettingsImpl* GetSettingsImpl() { return m_settings.get(); }
  CVySystemFilesImpl* GetSystemFiles() override { return &m_systemFiles; }
  CVySystemFilesImpl* GetSystemFilesImpl() { return &m_systemFiles; }
  // The alias table, from every alias file of the profile's alias folder; the manager reloads it
  // each time the profile becomes current.
  void LoadAliases() override;
  CVyString ResolveAlias(const CVyString& name) override;
  const CVyProfileAliases& GetAliases() const { return *m_aliases; }
  CVyPreferencesImpl* GetPreferences() { return &m_preferences; }
  CVyPreferencesImpl* GetPreferencesImpl() { return &m_preferences; }

  // Reads the store from its file and fills the profile from it; answers the store (null
  // without one). EndLoad ends the load.
  CVySettingsImpl* BeginLoad(int mode);
  void EndLoad();
  // Fills the profile from a store that has been read already.
  void Load(CVySettingsImpl* source, int mode);
  // Writes the profile into its store and answers the store; EndSave writes the store to its
  // file and answers whether it was written.
  CVySettingsImpl* BeginSave();
  bool EndSave();

private:
  CVyString m_name;
  CVyString m_description;
  std::unique_ptr<CVySettingsImpl> m_settings;
  CVySystemFilesImpl m_systemFiles;
  std::unique_ptr<CVyProfileAliases> m_aliases;
  CVyPreferencesImpl m_preferences;
  bool m_fixed;
};
