#pragma once

#include "cvystring.h"

// One earlier version as the migration offers it: the text shown (may be empty) and the name of
// its user-data folder.
class CVyMigrationVersion
{
public:
  CVyMigrationVersion() = default;
  CVyMigrationVersion(const CVyString& name, const CVyString& number) : m_name(name), m_number(number) {}

  CVyString GetVersionName() const { return m_name; }
  CVyString GetVersionNumber() const { return m_number; }
  void SetVersionName(const CVyString& name) { m_name = name; }
  void SetVersionNumber(const CVyString& number) { m_number = number; }

private:
  CVyString m_name;
  CVyString m_number;
};

// What a migration carries over from an earlier version, and from which one. The profile patch
// reads the categories to choose the settings keys it takes; the migration run reads the rest.
class CVyMigrationSettings
{
public:
  CVyMigrationVersion GetMigrationVersion() const { return m_version; }
  void SetMigrationVersion(const CVyMigrationVersion& version) { m_version = version; }
  bool GetAllProfiles() const { return m_allProfiles; }
  void SetAllProfiles(bool on) { m_allProfiles = on; }
  bool GetUserInterface() const { return m_userInterface; }
  void SetUserInterface(bool on) { m_userInterface = on; }
  bool GetAliasFileLocation() const { return m_aliasFileLocation; }
  void SetAliasFileLocation(bool on) { m_aliasFileLocation = on; }
  bool GetDrawingSupportFolders() const { return m_drawingSupportFolders; }
  void SetDrawingSupportFolders(bool on) { m_drawingSupportFolders = on; }
  bool GetSystemFolders() const { return m_systemFolders; }
  void SetSystemFolders(bool on) { m_systemFolders = on; }
  bool GetPrintStyles() const { return m_printStyles; }
  void SetPrintStyles(bool on) { m_printStyles = on; }
  bool GetPrintSettings() const { return m_printSettings; }
  void SetPrintSettings(bool on) { m_printSettings = on; }
  bool GetPreferencesAndSystemVariables() const { return m_preferencesAndSystemVariables; }
  void SetPreferencesAndSystemVariables(bool on) { m_preferencesAndSystemVariables = on; }
  bool GetKeepCurrentSettingsForUnselectedCategories() const { return m_keepCurrent; }
  void SetKeepCurrentSettingsForUnselectedCategories(bool on) { m_keepCurrent = on; }

private:
  CVyMigrationVersion m_version;
  bool m_allProfiles = false;
  bool m_userInterface = true;
  bool m_aliasFileLocation = true;
  bool m_drawingSupportFolders = true;
  bool m_systemFolders = true;
  bool m_printStyles = true;
  bool m_printSettings = true;
  bool m_preferencesAndSystemVariables = true;
  bool m_keepCurrent = true;
};

// Version numbers of user-data folders: three or four numbers joined by dots.
namespace VyVersion
{
// Major, minor and the last number (a fourth part skips the third); false, with the outputs
// unchanged, unless there are 3 or 4 parts; false too when a part is no number (it gives 0).
bool Split(const CVyString& version, int& major, int& minor, int& build);
// One comparable value, in 64 bits so that large numbers keep their order.
long long AbsoluteValue(int major, int minor, int build);
} // namespace VyVersion
