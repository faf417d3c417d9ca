/*
 * Checks where crash data is put, which texts the crash handler receives and which address a crash
 * mail goes to. The fixture registers a resources object and redirects the machine settings. The
 * folder tests then steer vyCrashFolder through the OutputOverride setting and the
 * VY_VELKRANE_APPDATA_DIR variable. The set-up tests run SetupCrashReport on a local session and
 * read the results back from the crash folder, the recent log lines, the registered session and
 * the crash callback. The mail table needs no fixture, because recipients and language are passed
 * in directly.
 */
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "crashreport.h"
#include "cvyaccessors.h"
#include "startup/cvyapplication.h"
#include "startup/cvycrashreportsetup.h"
#include "cvylogging.h"
#include "cvyresources.h"
#include "startup/cvysessionimpl.h"
#include "cvytestutils.h"
#include "support/paths.h"

namespace
{
QString userData() { return qEnvironmentVariable("VY_VELKRANE_APPDATA_DIR"); }

QString temporaryCrashDatabase()
{
  // When neither an override nor a user-data folder can be used, this is the folder the tests
  // expect.
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) +
         QStringLiteral("/noru_crash_database");
}

// The product's resources, machine settings in a private folder, and no crash handling left
// running after a test.
class CrashSetupFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_resources = std::make_unique<CVyResourcesImpl>(noru::test::sourceDir() + QStringLiteral("/bin"));
    SetVyResources(m_resources.get());
    // Qt applies setPath only to QSettings objects created afterwards, so this must come before a
    // test calls setOutputOverride.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machine.path());
    // Some tests look for a line in the log and one requires that there is none, so lines left by
    // an earlier test would falsify both.
    VyLogging::CVyLogging::instance()->clearRecentLines();
  }
  void TearDown() override
  {
    // The handler stops while the resources are still registered. The pointer is then cleared
    // before the fixture's destructor frees m_resources, so it never dangles.
    StopCrashHandler();
    SetVyResources(nullptr);
  }

  void setOutputOverride(const QString& folder)
  {
    QSettings machine(QSettings::NativeFormat, QSettings::SystemScope,
                      m_resources->GetCompanyName().toQString(), QStringLiteral("CrashHandling"));
    // The local QSettings object writes the value out when it is destroyed at the end of this
    // method, before the test asks for the crash folder.
    machine.setValue(QStringLiteral("OutputOverride"), folder);
  }

  static QStringList systemLines()
  {
    return VyLogging::CVyLogging::instance()->recentLines(QString::fromLatin1(VyLogging::kSystemLogChannel));
  }

private:
  std::unique_ptr<CVyResourcesImpl> m_resources;
  QTemporaryDir m_machine;
};

TEST_F(CrashSetupFixture, CrashFolderIsInTheUserDataFolder)
{
  EXPECT_EQ(vyCrashFolder(), userData() + QStringLiteral("/crashes"));
}

TEST_F(CrashSetupFixture, ExistingOutputOverrideTakesTheCrashes)
{
  QTemporaryDir over;
  setOutputOverride(over.path());
  EXPECT_EQ(vyCrashFolder(), over.path() + QStringLiteral("/crashes"));
}

TEST_F(CrashSetupFixture, MissingFoldersSendCrashesToTheTemporaryDatabaseNotToUserData)
{
  // The user-data folder itself exists here, yet it is not used: an override that is set but
  // missing leads straight to the temporary database.
  setOutputOverride(userData() + QStringLiteral("/does-not-exist"));
  EXPECT_EQ(vyCrashFolder(), temporaryCrashDatabase());

  // An empty override counts as none, so the second half reaches the same fallback through the
  // missing user-data folder.
  setOutputOverride(QString());
  // userData() reads the variable before qputenv changes it, so the new value is the old folder
  // plus "/missing".
  qputenv("VY_VELKRANE_APPDATA_DIR", QFile::encodeName(userData() + QStringLiteral("/missing")));
  EXPECT_EQ(vyCrashFolder(), temporaryCrashDatabase());
}

TEST_F(CrashSetupFixture, HandlerProgramIsInTheProgramFolder)
{
  EXPECT_EQ(vyCrashHandlerProgram(QStringLiteral("/opt/noru/bin")),
            QStringLiteral("/opt/noru/bin/VyCrashHandler"));
}

TEST_F(CrashSetupFixture, HandlerReceivesTheTwelveTextsOfTheProgramAndSession)
{
  CVySessionImpl session;
  SetupCrashReport(session, noru::test::binDir(), QStringLiteral("/opt/noru/bin/noru"));
  const QString crashFolder = userData() + QStringLiteral("/crashes");
  EXPECT_EQ(session.GetRootFolder(), crashFolder);
  EXPECT_EQ(vySession(), &session);

  const CrashHandlerParameters expected{
    {"appNameUTF8", "noru"},
    {"programNameUTF8", "noru"},
    {"appVersionUTF8", "21.2.1.3523"},
    {"manufacturerUTF8", "Velkrane"},
    {"mailToUTF8", GenerateCrashReportMail(GetVyResources()->GetCrashMailAddresses()).ansi_str()},
    {"mailSubjectUTF8", GetVyResources()->GetCrashMailSubject().ansi_str()},
    {"urlUTF8", GetVyResources()->GetCrashReportUrl().ansi_str()},
    {"imageNameUTF8", "/opt/noru/bin/noru"},
    {"rootFolderUTF8", crashFolder.toStdString()},
    {"userNameUTF8", session.GetUserName().toStdString()},
    {"sessionFolderUTF8", session.GetSessionFolderPath().toStdString()},
    {"historyFileNameUTF8", (session.GetSessionFolderPath() + QStringLiteral("/history.txt")).toStdString()},
  };
  // Both sides are compared whole, so a missing, additional or changed entry fails the test.
  EXPECT_EQ(ReadCrashHandlerParameters(crashFolder.toStdWString()), expected);

  // The test tree has no handler program; the start-up goes on.
  EXPECT_TRUE(systemLines().contains(QStringLiteral("Crash handler: not started")));
  const QStringList kernel =
    VyLogging::CVyLogging::instance()->recentLines(QString::fromLatin1(VyLogging::kKernelLogChannel));
  // Only the last two kernel lines are compared, name first and version second, so earlier lines
  // in that channel do not matter.
  EXPECT_EQ(kernel.mid(kernel.size() - 2),
            (QStringList{QStringLiteral("noru"), QStringLiteral("21.2.1.3523")}));
  // A fatal failure offers the emergency save first, even without the handler program.
  EXPECT_EQ(GetCrashCallback(), &CVyApplication::CrashCallback);
  // SilentCrashModeMakesNoSessionAndStartsNothing expects no callback, so this one must not
  // outlive the test.
  SetCrashCallback(nullptr);
  session.End();
}

TEST_F(CrashSetupFixture, SilentCrashModeMakesNoSessionAndStartsNothing)
{
  CVyTestUtils::SetCrashReportSilentMode(true);
  CVySessionImpl session;
  SetupCrashReport(session, noru::test::binDir(), QStringLiteral("noru"));
  // The silent mode is switched off before the checks, so it covers only the SetupCrashReport
  // call.
  CVyTestUtils::SetCrashReportSilentMode(false);

  EXPECT_TRUE(session.GetSessionFolderPath().isEmpty());
  EXPECT_EQ(vySession(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(userData() + QStringLiteral("/crashes")));
  EXPECT_TRUE(systemLines().filter(QStringLiteral("Crash handler")).isEmpty());
  EXPECT_EQ(GetCrashCallback(), nullptr);
}

struct MailCase
{
  const wchar_t* recipients;
  // Zero-based position in the semicolon-separated recipients; the table also holds values outside
  // the list.
  int language;
  const wchar_t* expected;
};

TEST(CrashReportMail, RecipientOfTheSystemLanguageOrTheFirst)
{
  // Language 1 in "en@x;de@x;ru@x" picks de@x. Position 7, position -1 and the empty second entry
  // of "en@x;;ru@x" all fall back to the first entry. That first entry is taken as it is: ";de@x"
  // gives an empty text, not de@x.
  const MailCase cases[] = {
    {L"en@x;de@x;ru@x", 1, L"de@x"},
    {L"en@x;de@x;ru@x", 0, L"en@x"},
    {L"en@x;de@x;ru@x", 7, L"en@x"},
    {L"en@x;;ru@x", 1, L"en@x"},
    {L"en@x;de@x", -1, L"en@x"},
    {L";de@x", 0, L""},
    {L"", 0, L""},
  };
  for (const MailCase& c : cases)
    EXPECT_EQ(GenerateCrashReportMail(CVyString(c.recipients), c.language), CVyString(c.expected))
      << QString::fromWCharArray(c.recipients).toStdString() << " / " << c.language;
}
} // namespace
