#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "cvyutils.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvyuserdatafolder.h"
#include "support/files.h"

namespace noru::test::preferences
{
// The bytes of a settings file holding the flat keys.
inline QByteArray settingsFile(const QSettings::SettingsMap& map)
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  CVySettingsImpl::WriteXmlFile(buffer, map);
  return bytes;
}

inline QSettings::SettingsMap settingsOf(const QString& path)
{
  QByteArray bytes = noru::test::readFile(path);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QSettings::SettingsMap map;
  CVySettingsImpl::ReadXmlFile(buffer, map);
  return map;
}

// An installation in a temporary folder: the program folder "bin" beside "Default Files" with
// the version file and the default profiles; the program's folder points there for the test.
class ProfileStartupTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_install.isValid());
    m_previousDir = CVyUtils::applicationDirPath();
    QDir().mkpath(m_install.filePath("bin"));
    CVyUtils::setApplicationDirPath(m_install.filePath("bin"));
    root = CVyUserDataFolder::Unversioned();
    installVersion("21.1");
    installDefaultProfile("Default", {{"profile/name", "Default"}, {"profile/description", "As installed"}});
  }
  void TearDown() override { CVyUtils::setApplicationDirPath(m_previousDir); }

  void installVersion(const QString& version)
  {
    noru::test::writeFile(m_install.filePath("Default Files/version.xml"),
                          settingsFile({{"Product/version", version}}));
  }
  void installDefaultProfile(const QString& folder, const QSettings::SettingsMap& map)
  {
    noru::test::writeFile(m_install.filePath("Default Files/Profiles/" + folder + "/profile.xml"),
                          settingsFile(map));
  }
  // A profile already in this version's user data.
  void userProfile(const QString& folder, const QSettings::SettingsMap& map)
  {
    noru::test::writeFile(profilesFolder() + "/" + folder + "/profile.xml", settingsFile(map));
  }
  void fixedProfile(const QSettings::SettingsMap& map)
  {
    noru::test::writeFile(profilesFolder() + "/profile_fixed.xml", settingsFile(map));
  }
  QString profilesFolder() const { return root + "/21.1/Profiles"; }

  QString root;
  QTemporaryDir m_install;
  QString m_previousDir;
};
} // namespace noru::test::preferences
