// "performance.log": the four folders of the running program, written into the program's own
// configuration folder each time the object is made.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cvyperformancelogfile.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "services/cvysystemfilesimpl.h"
#include "cvyutils.h"
#include "support/fakesystemservices.h"

namespace
{
class OneProfile : public CVyProfile
{
public:
  CVyString GetName() const override { return CVyString(L"Default"); }
  CVySettings* GetSettings() override { return nullptr; }
  CVySystemFiles* GetSystemFiles() override { return &files; }

  CVySystemFilesImpl files;
};

class Profiles : public CVyProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return current; }
  CVyProfile* ProfileGetFixed() override { return nullptr; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(); }

  CVyProfile* current = nullptr;
};

class HubWithProfiles : public noru::test::FakeSystemServices
{
public:
  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
  Profiles profiles;
};

class PerformanceLogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    UserAppDataOverride::Refresh();
    hub.profiles.current = &profile;
    profile.files.SetTempPath(CVyString(m_temp.path()));
    CVyUtils::setApplicationDirPath(m_install.path() + QStringLiteral("/bin"));
    QFile::remove(logFile());
  }
  void TearDown() override
  {
    CVyUtils::setApplicationDirPath(QString());
    QFile::remove(logFile());
  }

  static QString configFolder()
  {
    return QStandardPaths::standardLocations(QStandardPaths::ConfigLocation).first();
  }
  // The test main names the organisation and the application "noru-tests".
  static QString logFile() { return configFolder() + QStringLiteral("/noru-tests/performance.log"); }

  static std::string logText()
  {
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly))
      return "<no file>";
    return QString::fromLocal8Bit(file.readAll()).toStdString();
  }

  // Four lines, each ended by a line feed.
  std::string expectedText(const QString& userData, const QString& temp) const
  {
    const QStringList lines{userData, temp,
                            configFolder() + QStringLiteral("/noru-tests/noru-tests/addinConfigs"),
                            m_install.path() + QStringLiteral("/Default Files"), QString()};
    return lines.join(QLatin1Char('\n')).toStdString();
  }

  QString temp() const { return m_temp.path() + QLatin1Char('/'); }

  OneProfile profile;
  HubWithProfiles hub;
  noru::test::SystemServicesScope scope{&hub};

private:
  QTemporaryDir m_temp;
  QTemporaryDir m_install;
};

TEST_F(PerformanceLogTest, FoldersOfTheCurrentProfileAndOfTheProgram)
{
  {
    CVyPerformanceLogFile log;
  }
  EXPECT_EQ(CVyPerformanceLogFile::FileName(), logFile());
  // Lines 1 and 2 from the profile's system files, the ".." of the default files resolved.
  EXPECT_EQ(logText(), expectedText(profile.files.GetUserDataPath(), temp()));
  EXPECT_FALSE(profile.files.GetUserDataPath().isEmpty());
  // Not straight into the shared configuration folder.
  EXPECT_FALSE(QFile::exists(configFolder() + QStringLiteral("/performance.log")));
}

TEST_F(PerformanceLogTest, ASecondCreationReplacesTheFirst)
{
  {
    CVyPerformanceLogFile first;
  }
  QTemporaryDir other;
  profile.files.SetTempPath(CVyString(other.path()));
  {
    CVyPerformanceLogFile second;
  }
  EXPECT_EQ(logText(), expectedText(profile.files.GetUserDataPath(), other.path() + QLatin1Char('/')));
}

TEST_F(PerformanceLogTest, WithoutACurrentProfileItsFoldersStayEmpty)
{
  hub.profiles.current = nullptr;
  {
    CVyPerformanceLogFile log;
  }
  EXPECT_EQ(logText(), expectedText(QString(), QString()));

  SetVySystemServices(nullptr);
  {
    CVyPerformanceLogFile log;
  }
  EXPECT_EQ(logText(), expectedText(QString(), QString()));
}

TEST_F(PerformanceLogTest, NothingIsWrittenWithoutAWritableFolderOfItsOwn)
{
  // A plain file where the program's configuration folder belongs: refused even for root.
  const QString folder = configFolder() + QStringLiteral("/noru-tests");
  ASSERT_FALSE(QFileInfo::exists(folder) && !QDir(folder).removeRecursively());
  QDir().mkpath(configFolder());
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  {
    CVyPerformanceLogFile log;
  }
  EXPECT_TRUE(QFileInfo(folder).isFile());
  QFile::remove(folder);

  // Without an organisation name there is no folder of the program's own.
  QCoreApplication::setOrganizationName(QString());
  EXPECT_TRUE(CVyPerformanceLogFile::FileName().isEmpty());
  {
    CVyPerformanceLogFile log;
  }
  QCoreApplication::setOrganizationName(QStringLiteral("noru-tests"));
  EXPECT_FALSE(QFile::exists(logFile()));
  EXPECT_FALSE(QFile::exists(configFolder() + QStringLiteral("/performance.log")));
}
} // namespace
