#pragma once

#include <QStringList>

#include <QList>
#include <QString>

#include "cvystring.h"
#include "preferences/cvymigrationsettings.h"

class CVyProfileManagerImpl;

// One run of carrying the user's settings over from an earlier version's user-data folder into
// this version's: the versions that may be ported, then profiles, customisation groups,
// workspaces, aliases and the proxy settings, each ported as the user's changes against the
// earlier version's pristine copies. Main thread only.
class CVyMigration
{
public:
  explicit CVyMigration(CVyProfileManagerImpl* manager);

  // Major, minor and last number of a version text of 3 or 4 numbers; see VyVersion::Split.
  static bool splitVersion(const CVyString& version, int& major, int& minor, int& build);
  static long long versionAbsoluteValue(int major, int minor, int build);

  // Appends the earlier versions that may be ported, oldest first by value, and gives the
  // running version's number; true when one was appended and this version has no portable
  // data of its own yet.
  bool GetCurrentUserVersions(QList<CVyMigrationVersion>& versions, CVyString& currentVersion);
  // Whether the version kept the pristine copy of its fixed profile, against which its changes
  // are measured.
  bool IsPortingSupported(const CVyString& version) const;
  // The text offered for an earlier version.
  static CVyString DisplayName(int major, int minor, int build);

  static void SetMigrationSettings(const CVyMigrationSettings& settings) { s_vyMigSettings = settings; }
  static CVyMigrationSettings GetMigrationSettings() { return s_vyMigSettings; }
  CVyString GetMigrationError() const { return m_error; }
  // The earlier version's profiles that the last run could not carry over (a damaged file), by
  // their folder names.
  const QStringList& GetProfilesLeft() const { return m_profilesLeft; }
  CVyString GetPreviousVersion() const { return m_previousVersion; }

  // The whole port into the running version; true also when nothing was chosen.
  bool PortUserChanges(const CVyString& currentVersion);
  bool PortFixedProfileChanges(CVyString& previousActive, CVyString& currentActive);
  void PortProfileChanges(const CVyString& previousActive, const CVyString& currentActive);
  bool PortUIChanges(const CVyString& earlierFolder, const CVyString& runningFolder);
  bool PortWorkspaceChanges(const CVyString& earlierFolder, const CVyString& runningFolder);
  bool PortAliasChanges(const CVyString& earlierFolder, const CVyString& runningFolder);
  void PortProxyServerConfigChanges();
  bool PortUIGroup(const QString& base, const QString& earlier, const QString& running, const QString& patch);
  bool PortUIWorkspace(const QString& base, const QString& earlier, const QString& running, const QString& patch);
  bool PatchAliasFile(const QString& running, const QString& earlier, const QString& base);

  static CVyMigrationSettings s_vyMigSettings;

private:
  // This version's user-data folder as its support paths use it.
  QString runningUserData() const;

  CVyProfileManagerImpl* m_manager;
  CVyString m_previousVersion;
  CVyString m_currentVersion;
  CVyString m_error;
  QStringList m_profilesLeft;
};
