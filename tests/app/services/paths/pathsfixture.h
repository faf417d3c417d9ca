/*
 * Gives the path tests an in-memory settings store, a scripted host and a fixture that ties both
 * to the code under test. SetUp points process-wide state (the application paths, the resources,
 * TMPDIR and the paths host) at the fixture folder and at members of the test, and then has the
 * system paths worked out anew from them. The tested code calls back into the host, whose public
 * fields a test fills in beforehand and reads afterwards for progress and locked folders. TearDown
 * detaches the host and the resources before the members behind them are destroyed.
 */
#pragma once

#include <map>
#include <memory>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ResBuf.h"
#include "cvyaccessors.h"
#include "services/cvypathshost.h"
#include "cvyresources.h"
#include "cvysettings.h"
#include "services/cvysystemfilesimpl.h"
#include "cvyutils.h"
#include "support/paths.h"

namespace noru::test::services
{
// A settings store in memory: groups and keys without regard to case, values as resbufs.
class MemorySettings : public CVySettings
{
public:
  bool HasGroup(const CVyString& group) override { return m_values.count(norm(group)) != 0; }
  bool HasKey(const CVyString& group, const CVyString& key) override
  {
    auto found = m_values.find(norm(group));
    return found != m_values.end() && found->second.count(norm(key)) != 0;
  }
  // Reports no groups whatever is stored, so code that lists groups sees an empty store here;
  // lookups by name still work.
  std::vector<CVyString> GetGroups(const CVyString&) override { return {}; }
  std::vector<CVyString> GetKeys(const CVyString& group) override
  {
    std::vector<CVyString> keys;
    // An unknown group gives an empty list, and [] enters it in the map on the way. The names come
    // back in lower case and sorted.
    for (const auto& entry : m_values[norm(group)])
      keys.emplace_back(entry.first);
    return keys;
  }
  ValueType GetType(const CVyString& group, const CVyString& key) override
  {
    // Nothing but text and "not there" is told apart, since no type is kept beside the resbuf.
    return HasKey(group, key) ? kText : kNone;
  }
  OdSmartPtr<OdResBuf> Read(const CVyString& group, const CVyString& key, ValueType) override
  {
    auto found = m_values.find(norm(group));
    if (found == m_values.end())
      return OdSmartPtr<OdResBuf>();
    auto value = found->second.find(norm(key));
    // The requested type is ignored; a missing group or key gives a null pointer.
    return value == found->second.end() ? OdSmartPtr<OdResBuf>() : value->second;
  }
  bool Write(const CVyString& group, const CVyString& key, OdSmartPtr<OdResBuf> value) override
  {
    m_values[norm(group)][norm(key)] = value;
    return true;
  }
  bool RemoveKey(const CVyString& group, const CVyString& key) override
  {
    return m_values[norm(group)].erase(norm(key)) != 0;
  }
  bool RemoveGroup(const CVyString& group) override { return m_values.erase(norm(group)) != 0; }
  bool IsEmpty() override { return m_values.empty(); }
  bool HasGroup(CVyString group, CVyString subgroup) override
  {
    // A subgroup is an ordinary group with a joined name: "Files" and "Recent" look up
    // "files/recent".
    return HasGroup(group.toQString() + QLatin1Char('/') + subgroup.toQString());
  }

  // The raw stored text of a key.
  QString text(const QString& group, const QString& key)
  {
    // A missing key and a stored empty text both count as empty here, so a test that must tell
    // them apart asks HasKey as well.
    const OdSmartPtr<OdResBuf> value = Read(group, key, kText);
    return value.isNull() ? QString() : CVyString(value->getString()).toQString();
  }
  void setText(const QString& group, const QString& key, const QString& text)
  {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
    value->setString(CVyString(text));
    Write(group, key, value);
  }

private:
  // Lookups and writes both pass their names through here, which is what makes "Files" and "FILES"
  // one group.
  static QString norm(const CVyString& name) { return name.toQString().toLower(); }
  std::map<QString, std::map<QString, OdSmartPtr<OdResBuf>>> m_values;
};

// The rest of the program as the paths see it, set by each test; records progress and locks.
class TestHost : public CVyPathsHost
{
public:
  CVySystemFilesImpl* current = nullptr;
  bool hasProfile = false;
  CVySettings* fixedSettings = nullptr;
  QString userVersion;
  QString previousVersion;
  QString helpFileName;
  int useDefaultFileLocation = 1;
  MigrationSettings migration;
  std::map<QString, QString> files;
  // Stays -1 until ProgressStart is called, so a run that never reported its steps differs from
  // one that reported 0.
  int progressSteps = -1;
  int progressTicks = 0;
  int progressFinished = 0;
  QStringList lockedFolders;

  CVySystemFilesImpl* GetCurrentSystemFiles() const override { return current; }
  bool HasCurrentProfile() const override { return hasProfile; }
  CVySettings* GetFixedProfileSettings() const override { return fixedSettings; }
  CVyString GetUserVersion() const override { return userVersion; }
  CVyString GetPreviousUserVersion() const override { return previousVersion; }
  CVyString GetHelpFileName() const override { return helpFileName; }
  int GetUseDefaultFileLocationSetting() const override { return useDefaultFileLocation; }
  MigrationSettings GetMigrationSettings() const override { return migration; }
  // The system language is English whatever the machine says.
  CVyString GetLanguageFolder(const int* id) const override
  {
    // A null id means the LANGUAGE variable, and 0 from either source becomes 2. An unset LANGUAGE
    // converts to 0 and so ends up as 2 as well.
    int language = id ? *id : GetVariable(QStringLiteral("LANGUAGE")).toInt();
    if (language == 0)
      language = 2;
    return CVyPathsHost::GetLanguageFolder(&language);
  }
  CVyString FindFile(const CVyString& name, int) const override
  {
    auto found = files.find(name.toQString());
    return found == files.end() ? CVyString() : CVyString(found->second);
  }
  void LockTempFolder(const CVyString& folder) override
  {
    // Noted in call order and then passed on, so the base class still does its own locking and
    // lockFile() can be checked.
    lockedFolders.append(folder.toQString());
    CVyPathsHost::LockTempFolder(folder);
  }
  void ProgressStart(int steps) override { progressSteps = steps; }
  void ProgressStep() override { ++progressTicks; }
  void ProgressFinish() override { ++progressFinished; }
};

// A test with its own user-data folder (the per-test VY_VELKRANE_APPDATA_DIR), the program
// folder of the "Default Files" fixture, a private temporary location and the test host.
class PathsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    UserAppDataOverride::Refresh();
    ASSERT_NE(UserAppDataOverride::pPath, nullptr);
    appData = UserAppDataOverride::pPath->toQString();
    fixture = noru::test::dataDir() + QStringLiteral("/paths");
    CVyUtils::setApplicationDirPath(fixture + QStringLiteral("/bin"));
    CVyUtils::setApplicationFilePath(fixture + QStringLiteral("/bin/noru"));
    resources = std::make_unique<CVyResourcesImpl>(fixture + QStringLiteral("/bin"));
    SetVyResources(resources.get());
    ASSERT_TRUE(temp.isValid());
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; TearDown relies on that difference to restore either state.
    savedTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    SetVyPathsHost(&host);
    // Has to come last: the placeholder values are taken from the application path, the user-data
    // folder and TMPDIR set above.
    CVySystemFilesImpl::UpdateSystemPaths();
  }

  void TearDown() override
  {
    SetVyPathsHost(nullptr);
    if (savedTmpDir.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", savedTmpDir);
    SetVyResources(nullptr);
    CVyUtils::setApplicationDirPath(QString());
    CVyUtils::setApplicationFilePath(QString());
    UserAppDataOverride::Refresh();
  }

  QString installed(const QString& relative) const
  {
    // Resolves the dots, so "../Fonts" gives the "/Fonts" folder of the fixture, without a
    // trailing slash.
    return QDir::cleanPath(fixture + QStringLiteral("/bin/") + relative);
  }

  TestHost host;
  QString appData;
  QString fixture;
  QTemporaryDir temp;
  QByteArray savedTmpDir;
  std::unique_ptr<CVyResourcesImpl> resources;
};

inline QStringList toStrings(const CVySystemFilesImpl::PathList& paths)
{
  QStringList list;
  for (const CVyString& path : paths)
    list.append(path.toQString());
  return list;
}
} // namespace noru::test::services
