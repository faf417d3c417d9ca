// The trusted-path security service, alone and in front of module loading.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvyscriptedanswers.h"
#include "cvysecurityimpl.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "sdkservicesfixture.h"
#include "services/cvyuserdatafolder.h"
#include "support/fakesystemservices.h"

namespace noru::test::startup
{
namespace
{
class TestVariables : public CVySecurityVariables
{
public:
  short getSECURELOAD() const override { return secureLoad; }
  CVyString getTRUSTEDPATHS() const override { return CVyString(trustedPaths); }
  short secureLoad = 1;
  QString trustedPaths;
};

// A security service with settable variables, a hub with host services, and questions answered
// from the script (or defaulted to No) instead of being shown.
class SecurityTest : public SdkServicesTest
{
protected:
  void SetUp() override
  {
    SdkServicesTest::SetUp();
    m_security.SetVariables(&m_variables);
    SetVySystemServices(&m_hub);
    CVyTestUtils::SetGUIEnabled(false);
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    // The user's data folder is the override's folder.
    ASSERT_TRUE(m_appData.isValid());
    m_previousOverride = qgetenv("VY_VELKRANE_APPDATA_DIR");
    qputenv("VY_VELKRANE_APPDATA_DIR", QFile::encodeName(m_appData.path()));
    UserAppDataOverride::Refresh();
    // A folder outside every trusted tree (the program's build tree and the test's home).
    ASSERT_TRUE(m_outside.isValid());
    m_untrusted = QDir(m_outside.path()).filePath("x.tx");
    QFile(m_untrusted).open(QIODevice::WriteOnly);
  }
  void TearDown() override
  {
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    CVyTestUtils::SetGUIEnabled(true);
    CVyTestUtils::SetATFMode(false);
    SetVySecurity(nullptr);
    SetVySystemServices(nullptr);
    if (m_previousOverride.isNull())
      qunsetenv("VY_VELKRANE_APPDATA_DIR");
    else
      qputenv("VY_VELKRANE_APPDATA_DIR", m_previousOverride);
    UserAppDataOverride::Refresh();
    SdkServicesTest::TearDown();
  }

  bool trusted(const QString& path) { return m_security.IsPathTrusted(CVyString(path)); }
  static int questions() { return CVyScriptedAnswers::DefaultedQuestions().size(); }
  static void answer(QMessageBox::StandardButton button)
  {
    CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, button);
  }

  QString programTree(const QString& relative) const
  {
    return QDir::cleanPath(CVyUtils::applicationDirPath() + QStringLiteral("/../") + relative);
  }

  CVySecurityImpl m_security;
  TestVariables m_variables;
  noru::test::FakeSystemServices m_hub;
  QTemporaryDir m_appData{QDir::tempPath() + QStringLiteral("/sdksvc-appdata-XXXXXX")};
  QByteArray m_previousOverride;
  QTemporaryDir m_outside{QDir::tempPath() + QStringLiteral("/sdksvc-outside-XXXXXX")};
  QString m_untrusted;
};

TEST_F(SecurityTest, SecureLoadZeroTrustsEverythingWithoutAsking)
{
  m_variables.secureLoad = 0;
  EXPECT_TRUE(trusted(m_untrusted));
  EXPECT_TRUE(trusted(QStringLiteral("/tmp/x.tx")));
  EXPECT_EQ(questions(), 0);
}

TEST_F(SecurityTest, SecureLoadTwoRefusesUntrustedFilesWithoutAQuestion)
{
  m_variables.secureLoad = 2;
  EXPECT_FALSE(trusted(QStringLiteral("/tmp/x.tx")));
  EXPECT_FALSE(trusted(m_untrusted));
  // Bare names lie in the program folder, which lies in the trusted program tree.
  EXPECT_TRUE(trusted(QStringLiteral("Aecprops")));
  EXPECT_TRUE(trusted(QStringLiteral("./Aecprops.tx")));
  EXPECT_TRUE(trusted(programTree(QStringLiteral("lib/noru/modules/ExtCommands.so"))));
  EXPECT_TRUE(trusted(m_appData.path() + QStringLiteral("/addins/deep/a.tx")));
  EXPECT_EQ(questions(), 0);
}

TEST_F(SecurityTest, SecureLoadOneAsksOncePerFileAndRemembersRefusalAndConsent)
{
  EXPECT_FALSE(trusted(m_untrusted)); // no answer queued: the default, No
  EXPECT_FALSE(trusted(m_untrusted));
  ASSERT_EQ(questions(), 1);
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().first().contains(
    QStringLiteral(
      "The executable file %1 is not located in trusted folders. Load the executable file anyway?")
      .arg(QFileInfo(m_untrusted).canonicalFilePath())));

  const QString other = QDir(m_outside.path()).filePath("y.tx");
  answer(QMessageBox::Yes);
  EXPECT_TRUE(trusted(other));
  EXPECT_TRUE(trusted(other));
  EXPECT_EQ(questions(), 1);
  EXPECT_TRUE(trusted(programTree(QStringLiteral("bin/x.tx")))); // trusted folders are never asked about
}

TEST_F(SecurityTest, TrustedPathEntriesCoverTheirFolderAndWithDotsEverythingBelow)
{
  m_variables.secureLoad = 2;
  const QString base = m_outside.path();
  QDir(base).mkpath(QStringLiteral("a/b/c"));
  QDir(base).mkpath(QStringLiteral("a/bc"));
  QDir(base).mkpath(QStringLiteral("flat/sub"));
  struct Case
  {
    QString trustedPaths;
    QString file;
    bool expected;
  };
  const Case cases[] = {
    {base + "/a/b/...", base + "/a/b/m.tx", true},
    {base + "/a/b/...", base + "/a/b/c/m.tx", true},
    {base + "/a/b\\...", base + "/a/b/c/m.tx", true},
    {base + "/a/b/...", base + "/a/bc/m.tx", false},
    {base + "/a/b/...", base + "/a/m.tx", false},
    {base + "/flat", base + "/flat/m.tx", true},
    {base + "/flat", base + "/flat/sub/m.tx", false},
    {base + "/flat/", base + "/flat/m.tx", true},
    {base.toUpper() + "/FLAT", base + "/flat/m.tx", false}, // case matters on Linux
    {";;" + base + "/flat;;", base + "/flat/m.tx", true},   // empty entries are skipped
    {"/...", base + "/flat/m.tx", false},                   // names no folder
    {QString(), base + "/flat/m.tx", false},
  };
  for (const Case& c : cases) {
    m_variables.trustedPaths = c.trustedPaths;
    EXPECT_EQ(trusted(c.file), c.expected) << c.trustedPaths.toStdString() << " : " << c.file.toStdString();
  }
  EXPECT_EQ(questions(), 0);
}

TEST_F(SecurityTest, TheUserDataFolderIsTrustedAndTheSettingsFolderIsNot)
{
  m_variables.secureLoad = 2;
  EXPECT_EQ(m_security.GetAppDataPath(), m_appData.path());
  const QString addIn = m_appData.path() + QStringLiteral("/Support/addin.tx");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(addIn).path()));
  QFile(addIn).open(QIODevice::WriteOnly);
  EXPECT_TRUE(trusted(addIn));
  // The folder of the user's settings files is no place for code the program trusts.
  const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  ASSERT_FALSE(settings.isEmpty());
  EXPECT_FALSE(trusted(settings + QStringLiteral("/noru/addin.tx")));
  EXPECT_FALSE(trusted(settings + QStringLiteral("/addin.tx")));

  // Without the override: the product's folder in the user's data folder.
  qunsetenv("VY_VELKRANE_APPDATA_DIR");
  UserAppDataOverride::Refresh();
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  ASSERT_FALSE(data.isEmpty());
  const CVyResources* resources = GetVyResources();
  const QString product =
    resources ? resources->GetProductName().toQString() : QCoreApplication::applicationName();
  EXPECT_EQ(m_security.GetAppDataPath(), data + QLatin1Char('/') + product);
  EXPECT_FALSE(trusted(addIn));
}

TEST_F(SecurityTest, FilesAreJudgedWhereTheyReallyAre)
{
  m_variables.secureLoad = 2;
  const QString trustedFolder = m_appData.path() + QStringLiteral("/links");
  ASSERT_TRUE(QDir().mkpath(trustedFolder));
  // A link in a trusted folder that leads out of it is not trusted...
  const QString leadingOut = trustedFolder + QStringLiteral("/out.tx");
  ASSERT_TRUE(QFile::link(m_untrusted, leadingOut));
  EXPECT_FALSE(trusted(leadingOut));
  // ...nor is a path that climbs out with "..".
  EXPECT_FALSE(trusted(trustedFolder + QStringLiteral("/../../../../") + QFileInfo(m_untrusted).fileName()));
  // A link from outside into a trusted folder is.
  const QString inside = trustedFolder + QStringLiteral("/in.tx");
  QFile(inside).open(QIODevice::WriteOnly);
  const QString leadingIn = QDir(m_outside.path()).filePath("in.tx");
  ASSERT_TRUE(QFile::link(inside, leadingIn));
  EXPECT_TRUE(trusted(leadingIn));
}

// A bare name that is a file of the current folder is judged there, not in the program's folder;
// and code that others can change is not trusted even in a trusted folder.
TEST_F(SecurityTest, BareNamesOfTheCurrentFolderAndFilesOthersCanWriteAreNotTrusted)
{
  m_variables.secureLoad = 2;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(m_outside.path()));
  EXPECT_FALSE(trusted(QStringLiteral("x.tx")));
  EXPECT_FALSE(trusted(QStringLiteral("./x.tx")));
  // A module name that is no file here is still the program folder's.
  EXPECT_TRUE(trusted(QStringLiteral("Aecprops")));
  QDir::setCurrent(before);

  const QString shared = m_appData.path() + QStringLiteral("/shared");
  ASSERT_TRUE(QDir().mkpath(shared));
  const QString addIn = shared + QStringLiteral("/a.lsp");
  QFile(addIn).open(QIODevice::WriteOnly);
  const QFileDevice::Permissions owner =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  struct Case
  {
    QFileDevice::Permissions folder;
    QFileDevice::Permissions file;
    bool trusted;
  };
  const Case cases[] = {
    {owner, QFileDevice::ReadOwner | QFileDevice::WriteOwner, true},
    {owner | QFileDevice::WriteGroup | QFileDevice::ExeGroup,
     QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
    {owner | QFileDevice::WriteOther | QFileDevice::ExeOther,
     QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
    {owner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteOther, false},
    {owner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteGroup, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.folder));
    ASSERT_TRUE(QFile::setPermissions(shared, c.folder));
    ASSERT_TRUE(QFile::setPermissions(addIn, c.file));
    EXPECT_EQ(trusted(addIn), c.trusted) << static_cast<int>(c.file);
  }
  QFile::setPermissions(shared, owner);
}

// A folder anyone may write to, anywhere between the file and the trusted folder, lets anyone swap
// what lies below it: the file is refused and the message names that folder.
TEST_F(SecurityTest, EveryFolderUpToTheTrustedFolderCounts)
{
  m_variables.secureLoad = 2;
  const QFileDevice::Permissions closed = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther; // 0755
  const QFileDevice::Permissions open = closed | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  const QString outer = m_appData.path() + QStringLiteral("/outer");
  const QString middle = outer + QStringLiteral("/middle");
  const QString inner = middle + QStringLiteral("/inner");
  ASSERT_TRUE(QDir().mkpath(inner));
  const QString code = inner + QStringLiteral("/deep.lsp");
  QFile(code).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::setPermissions(code, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ReadOther));
  struct Case
  {
    const char* what;
    QFileDevice::Permissions outer, middle, inner;
    bool trusted;
    QString openFolder;
  };
  const Case cases[] = {
    {"all closed", closed, closed, closed, true, QString()},
    {"the top folder open", open, closed, closed, false, outer},
    {"a folder between open", closed, open, closed, false, middle},
    {"the file's own folder open", closed, closed, open, false, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QFile::setPermissions(outer, c.outer));
    ASSERT_TRUE(QFile::setPermissions(middle, c.middle));
    ASSERT_TRUE(QFile::setPermissions(inner, c.inner));
    EXPECT_EQ(trusted(code), c.trusted);
    const QString why = m_security.WhyUntrusted(CVyString(code));
    if (!c.openFolder.isEmpty())
      EXPECT_TRUE(why.contains(QStringLiteral("others can write to the folder %1 above it")
                                 .arg(QFileInfo(c.openFolder).canonicalFilePath())))
        << why.toStdString();
  }
  // The way up ends at the trusted folder, which counts itself.
  ASSERT_TRUE(QFile::setPermissions(outer, open));
  ASSERT_TRUE(QFile::setPermissions(inner, closed));
  m_variables.trustedPaths = middle + QStringLiteral("/...");
  EXPECT_TRUE(trusted(code));
  ASSERT_TRUE(QFile::setPermissions(middle, open));
  EXPECT_FALSE(trusted(code));
  QFile::setPermissions(middle, closed);
  QFile::setPermissions(outer, closed);
}

TEST_F(SecurityTest, WhereNoQuestionCanBeAskedOnlyTrustedFoldersLoad)
{
  CVyTestUtils::SetATFMode(true);
  EXPECT_FALSE(trusted(m_untrusted));
  EXPECT_TRUE(trusted(QStringLiteral("Fake")));
  m_variables.secureLoad = 0;
  EXPECT_TRUE(trusted(m_untrusted)); // loading everything stays the user's choice
  CVyTestUtils::SetATFMode(false);

  // Without host services the variables cannot be read, whatever they would say.
  m_hub.hostServices = nullptr;
  EXPECT_FALSE(trusted(m_untrusted));
  SetVySystemServices(nullptr);
  EXPECT_FALSE(trusted(m_untrusted));
  EXPECT_TRUE(trusted(QStringLiteral("Fake")));
  EXPECT_EQ(questions(), 0);
}

TEST_F(SecurityTest, ModuleLoadsPassTheTest)
{
  SetVySecurity(&m_security);
  const QString module = QDir(m_outside.path()).filePath("Outside.so");
  ASSERT_TRUE(QFile::copy(QStringLiteral(SDKSVC_TEST_MODULE_DIR "/Fake.so"), module));
  const OdString path(module.toStdWString());

  // Two refused loads of the same file ask once, and log nothing.
  EXPECT_TRUE(odrxDynamicLinker()->loadModule(path).isNull());
  EXPECT_TRUE(odrxDynamicLinker()->loadModule(path).isNull());
  EXPECT_EQ(questions(), 1);
  EXPECT_TRUE(systemLog().isEmpty());

  // The program's own modules load without a question.
  EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString(L"Fake")).isNull());
  EXPECT_EQ(questions(), 1);

  m_variables.secureLoad = 2;
  EXPECT_TRUE(odrxDynamicLinker()->loadModule(OdString(L"/tmp/x.tx")).isNull());
  EXPECT_EQ(questions(), 1);
}

TEST_F(SecurityTest, ConsentLetsTheModuleLoad)
{
  SetVySecurity(&m_security);
  const QString module = QDir(m_outside.path()).filePath("Outside.so");
  ASSERT_TRUE(QFile::copy(QStringLiteral(SDKSVC_TEST_MODULE_DIR "/Fake.so"), module));
  answer(QMessageBox::Yes);
  EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString(module.toStdWString())).isNull());
  EXPECT_EQ(questions(), 0);
}
} // namespace
} // namespace noru::test::startup
