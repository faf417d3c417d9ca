#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "cvyaccessors.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "cvyresources.h"
#include "preferences/cvysettingsimpl.h"
#include "cvysysvarsignedxml.h"
#include "services/cvysystemfilesimpl.h"
#include "support/hostservices/expectedvariables.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;

namespace
{
std::string upper(const CVyString& text) { return text.toQString().toUpper().toStdString(); }

// The host services over a machine-wide store redirected into a private folder.
class LoadSaveTest : public HostVarsTest
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_machine.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machine.path());
    HostVarsTest::SetUp();
  }

  void TearDown() override
  {
    HostVarsTest::TearDown();
    SetVyResources(nullptr);
  }

  QString machineFolder() const { return m_machine.path(); }

  void renew()
  {
    host = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
    hub.host = host.get();
  }

private:
  QTemporaryDir m_machine;
};

// A profile file written by the program's own store from texts, as a hand-edited file holds them.
class ProfileFile
{
public:
  ProfileFile()
  {
    UserAppDataOverride::Refresh();
    CVySystemFilesImpl::UpdateSystemPaths();
    CVySettingsImpl::OnCreate();
    m_file = CVyString(m_dir.filePath(QStringLiteral("Profile.xml")));
  }

  void write(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& values)
  {
    CVySettingsImpl store(QSettings::UserScope, m_file, false);
    ASSERT_TRUE(store.BeginLoad());
    store.BeginSave();
    for (const auto& value : values)
      store.Write<QString>(L"variables", value.first, CVyString(value.second).toQString());
    ASSERT_TRUE(store.EndSave());
  }

  std::unique_ptr<CVySettingsImpl> open()
  {
    auto store = std::make_unique<CVySettingsImpl>(QSettings::UserScope, m_file, false);
    EXPECT_TRUE(store->BeginLoad());
    return store;
  }

private:
  QTemporaryDir m_dir;
  CVyString m_file;
};
} // namespace

// Values that are out of range, or no numbers at all, load as the defaults (a text that is no
// number reads as 0, which some rows accept).
TEST_F(LoadSaveTest, OutOfRangeAndNonNumericValuesLoadAsDefaults)
{
  ProfileFile profile;
  profile.write({{L"3DMVELOCITY", L"abc"},
                 {L"AUDITCTL", L"abc"},
                 {L"SSMPOLLTIME", L"10"},
                 {L"ACISOUTVER", L"19"},
                 {L"GFCLRLUM", L"2.0"},
                 {L"DTTOOLAREA", L"1"},
                 {L"RASTERDPI", L"70000"},
                 {L"CDEFAULTCOLOR", L"-1"},
                 {L"COMPAREPROPS", L"-1"},
                 {L"POLARANG", L"360.5"},
                 {L"ZINSCALE", L"-0.5"},
                 {L"COMPARECOLOR1", L"no colour"},
                 {L"PANSCALE", L"x"},
                 {L"HIGHLIGHTCOLOR", L"255"},
                 {L"DYNMODE", L"-4"},
                 {L"ZOOMFACTOR", L"60.5"},
                 {L"EXPERT", L"9"},
                 {L"AUTONEWNAME", L"Plan_"}});
  std::unique_ptr<CVySettingsImpl> store = profile.open();
  host->LoadVariables(store.get());
  EXPECT_EQ(host->get3DMVELOCITY(), 60);
  EXPECT_EQ(host->getAUDITCTL(), 0);
  EXPECT_EQ(host->getSSMPOLLTIME(), 60);
  EXPECT_EQ(host->getACISOUTVER(), 70);
  EXPECT_EQ(host->getGFCLRLUM(), 1.0);
  EXPECT_EQ(host->getDTTOOLAREA(), 0);
  EXPECT_EQ(host->getRASTERDPI(), 300);
  EXPECT_EQ(host->getCDEFAULTCOLOR(), 16291880);
  EXPECT_EQ(host->getCOMPAREPROPS(), 0);
  EXPECT_EQ(host->getPOLARANG(), 90.0);
  EXPECT_EQ(host->getZINSCALE(), 0.5);
  EXPECT_EQ(host->getCOMPARECOLOR1(), OdString(L"82"));
  EXPECT_EQ(host->getPANSCALE(), 0.0); // no number: 0, which "0 or more" accepts
  EXPECT_EQ(host->getHIGHLIGHTCOLOR(), 0);
  EXPECT_EQ(host->getDYNMODE(), 3);
  EXPECT_EQ(host->getEXPERT(), 0);
  EXPECT_EQ(host->getAUTONEWNAME(), OdString(L"Plan_"));

  // The next save writes the defaults back.
  MemorySettings saved;
  host->SaveVariables(&saved);
  renew();
  host->LoadVariables(&saved);
  EXPECT_EQ(host->getSSMPOLLTIME(), 60);
  EXPECT_EQ(host->getACISOUTVER(), 70);
}

// Saving writes exactly the saved and the host variables, under their names, into the program's
// settings file.
TEST_F(LoadSaveTest, SaveWritesExactlyTheSavedAndHostKeys)
{
  std::set<std::string> expected;
  int saved = 0, hostRows = 0;
  for (const ExpectedVariable& e : kExpectedVariables) {
    const std::string stored = e.stored;
    if (stored == "saved" || stored == "host") {
      // RE_INIT is known by name as "RE-INIT", but stored under its own name.
      expected.insert(upper(CVyString::from_ansi_str(e.name)));
      saved += stored == "saved";
      hostRows += stored == "host";
    }
  }
  EXPECT_EQ(saved, 289);
  EXPECT_EQ(hostRows, 85);

  MemorySettings memory;
  host->SaveVariables(&memory);
  EXPECT_EQ(memory.writes, 289 + 85);
  std::set<std::string> written;
  for (const CVyString& key : memory.GetKeys(L"variables"))
    written.insert(upper(key));
  EXPECT_EQ(written, expected);

  ProfileFile profile;
  profile.write({});
  {
    std::unique_ptr<CVySettingsImpl> store = profile.open();
    store->BeginSave();
    host->SaveVariables(store.get());
    ASSERT_TRUE(store->EndSave());
  }
  std::unique_ptr<CVySettingsImpl> store = profile.open();
  std::set<std::string> inFile;
  for (const CVyString& key : store->GetKeys(L"variables"))
    inFile.insert(upper(key));
  EXPECT_EQ(inFile, expected);
}

// A stored host value that its setter refuses ends the load with that variable's error: the rows
// before it are loaded, those after it keep their values and the first-run steps do not run.
TEST_F(LoadSaveTest, RefusedHostValueStopsTheLoad)
{
  struct Case
  {
    const wchar_t* key;
    const wchar_t* text;
  };
  const Case cases[] = {{L"OSMODE", L"-1"},
                        {L"MtMode", L"9"},
                        {L"LWDISPSCALE", L"0.05"},
                        {L"LWDEFAULT", L"24"},
                        {L"POINTCLOUDPOINTMAXLEGACY", L"1499999"},
                        {L"OLEHIDE", L"-1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CVyString(c.key).ansi_str());
    renew();
    MemorySettings settings;
    settings.put(L"AUTONEWNAME", L"first_");
    settings.put(L"GRIPSIZE", L"7"); // a host row before MtMode, after OSMODE
    settings.put(L"firstrun", L"1");
    settings.put(c.key, c.text);
    EXPECT_EQ(refusedName([&] { host->LoadVariables(&settings); }), CVyString(c.key).ansi_str());
    EXPECT_EQ(host->getAUTONEWNAME(), OdString(L"first_"));
    EXPECT_TRUE(settings.HasKey(L"variables", L"firstrun"));
    EXPECT_EQ(host->getFCTEMPLATE(), OdString(L"standard.dwt"));
    const bool gripSizeFirst = CVyString(c.key).compare(CVyString(L"OSMODE")) != 0 &&
                               CVyString(c.key).compare(CVyString(L"LWDISPSCALE")) != 0 &&
                               CVyString(c.key).compare(CVyString(L"LWDEFAULT")) != 0;
    EXPECT_EQ(host->getGRIPSIZE(), gripSizeFirst ? 7 : 5);
  }
}

// The first-run marker is consumed by the first load; the template is chosen once, through the
// setter, so the change is announced and saved.
TEST_F(LoadSaveTest, FirstRunMarkerIsConsumedOnce)
{
  SysVarRecorder& events = recorder();
  MemorySettings settings;
  settings.put(L"firstrun", L"");
  settings.put(L"metrictemplate", L"metric.dwt", L"preferences_opensave");
  settings.put(L"imperialtemplate", L"imperial.dwt", L"preferences_opensave");
  host->LoadVariables(&settings);
  EXPECT_FALSE(settings.HasKey(L"variables", L"firstrun"));
  const OdString chosen = host->getFCTEMPLATE();
  EXPECT_TRUE(chosen == OdString(L"metric.dwt") || chosen == OdString(L"imperial.dwt"));
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[1].compare(CVyString(L"changed:FCTEMPLATE")), 0);

  // The next load reads what was saved and chooses nothing.
  settings.put(L"FCTEMPLATE", L"own.dwt");
  host->LoadVariables(&settings);
  EXPECT_EQ(host->getFCTEMPLATE(), OdString(L"own.dwt"));
  // The template keys are only read.
  EXPECT_TRUE(settings.HasKey(L"preferences_opensave", L"metrictemplate"));
}

// Run in a child process with a given locale: one first-run load, and the chosen template in a
// file. Does nothing in a normal run.
TEST_F(LoadSaveTest, FirstRunChild)
{
  const QString out = qEnvironmentVariable("NORU_TEST_FIRSTRUN_OUT");
  if (out.isEmpty())
    GTEST_SKIP() << "run by FcTemplateFollowsTheLocale";
  std::unique_ptr<CVyResourcesImpl> resources;
  if (qEnvironmentVariableIsSet("NORU_RESOURCES_FILE")) {
    resources = std::make_unique<CVyResourcesImpl>(QCoreApplication::applicationDirPath());
    SetVyResources(resources.get());
  }
  MemorySettings settings;
  settings.put(L"firstrun", L"1");
  if (qEnvironmentVariableIsSet("NORU_TEST_METRIC"))
    settings.put(L"metrictemplate", CVyString(qEnvironmentVariable("NORU_TEST_METRIC")),
                 L"preferences_opensave");
  if (qEnvironmentVariableIsSet("NORU_TEST_IMPERIAL"))
    settings.put(L"imperialtemplate", CVyString(qEnvironmentVariable("NORU_TEST_IMPERIAL")),
                 L"preferences_opensave");
  host->LoadVariables(&settings);
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(CVyString(host->getFCTEMPLATE()).toQString().toUtf8());
  SetVyResources(nullptr);
}

TEST_F(LoadSaveTest, FcTemplateFollowsTheLocale)
{
  struct Case
  {
    const char* locale;
    const char* metric;   // stored "metrictemplate", or null for none
    const char* imperial; // stored "imperialtemplate", or null for none
    bool mechanical;
    const char* expected;
  };
  const Case cases[] = {
    {"en_US.UTF-8", nullptr, nullptr, false, "standard.dwt"},
    {"en_GB.UTF-8", nullptr, nullptr, false, "standardiso.dwt"},
    {"de_DE.UTF-8", nullptr, nullptr, false, "standardiso.dwt"},
    {"en_US.UTF-8", nullptr, nullptr, true, "amstandard.dwt"},
    {"de_DE.UTF-8", nullptr, nullptr, true, "amstandardiso.dwt"},
    {"en_GB.UTF-8", "office.dwt", nullptr, false, "office.dwt"},
    {"de_DE.UTF-8", "office.dwt", "us.dwt", false, "office.dwt"},
    {"en_US.UTF-8", "office.dwt", nullptr, false, "standard.dwt"},
    {"en_US.UTF-8", nullptr, "", false, ""},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString resourcesFile = dir.filePath(QStringLiteral("resources.json"));
  {
    QFile file(resourcesFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"mechanical\": true}");
  }
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + (c.mechanical ? " mechanical" : "") + " -> " + c.expected);
    const QString out = dir.filePath(QStringLiteral("out%1.txt").arg(n++));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"LANG", "LANGUAGE", "LC_MEASUREMENT", "LC_MESSAGES", "LC_NUMERIC", "NORU_RESOURCES_FILE"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
    env.insert(QStringLiteral("NORU_TEST_FIRSTRUN_OUT"), out);
    if (c.metric)
      env.insert(QStringLiteral("NORU_TEST_METRIC"), QString::fromLatin1(c.metric));
    if (c.imperial)
      env.insert(QStringLiteral("NORU_TEST_IMPERIAL"), QString::fromLatin1(c.imperial));
    if (c.mechanical)
      env.insert(QStringLiteral("NORU_RESOURCES_FILE"), resourcesFile);
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LoadSaveTest.FirstRunChild")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(), c.expected);
  }
}

// The password that outside modules get comes from the machine-wide setting, whose default is
// the built-in GUID; a value that is no GUID in braces leaves the default.
TEST_F(LoadSaveTest, SignedFilePasswordComesFromTheSetting)
{
  const QString key = QString::fromLatin1(VySysVarSignedXML::kPasswordKey);
  EXPECT_STREQ(VySysVarSignedXML::password, VySysVarSignedXML::kDefaultPassword);
  EXPECT_EQ(std::strlen(VySysVarSignedXML::password), 38u);

  QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QCoreApplication::organizationName(),
                    QCoreApplication::applicationName());
  machine.setValue(key, QString::fromLatin1(VySysVarSignedXML::kDefaultPassword));
  machine.sync();
  renew();
  EXPECT_STREQ(VySysVarSignedXML::password, VySysVarSignedXML::kDefaultPassword);

  const char* before = VySysVarSignedXML::password;
  machine.setValue(key, QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}"));
  machine.sync();
  renew();
  EXPECT_STREQ(VySysVarSignedXML::password, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  EXPECT_STREQ(before, VySysVarSignedXML::kDefaultPassword); // a pointer a module kept stays valid

  for (const char* bad :
       {"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F}", "secret"}) {
    machine.setValue(key, QString::fromLatin1(bad));
    machine.sync();
    renew();
    EXPECT_STREQ(VySysVarSignedXML::password, VySysVarSignedXML::kDefaultPassword) << bad;
  }
  machine.remove(key);
  machine.sync();
  renew();
  EXPECT_STREQ(VySysVarSignedXML::password, VySysVarSignedXML::kDefaultPassword);
}

// The certificate: a DER sequence of its full length, signed with SHA-1 and RSA.
TEST(SignedVariableFiles, CertificateIsADerSha1RsaCertificate)
{
  const unsigned char* cert = VySysVarSignedXML::pubKey;
  ASSERT_EQ(sizeof(VySysVarSignedXML::pubKey), 526u);
  EXPECT_EQ(cert[0], 0x30);
  EXPECT_EQ(cert[1], 0x82);
  EXPECT_EQ((cert[2] << 8) | cert[3], 526 - 4);
  const unsigned char sha1WithRsa[] = {0x06, 0x09, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01, 0x05};
  const std::string bytes(reinterpret_cast<const char*>(cert), 526);
  const std::string oid(reinterpret_cast<const char*>(sha1WithRsa), sizeof(sha1WithRsa));
  const size_t first = bytes.find(oid);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(bytes.find(oid, first + 1), std::string::npos); // in the body and on the signature
}

TEST(SignedVariableFiles, LoadFileReadsWholeFilesOrNothing)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(VySysVarSignedXML::vyLoadFile(CVyString(dir.filePath(QStringLiteral("missing.xml")))), nullptr);
  EXPECT_EQ(VySysVarSignedXML::vyLoadFile(CVyString(dir.path())), nullptr);

  const QString empty = dir.filePath(QStringLiteral("empty.xml"));
  QFile(empty).open(QIODevice::WriteOnly);
  std::unique_ptr<QByteArray> none(VySysVarSignedXML::vyLoadFile(CVyString(empty)));
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->isEmpty());

  QByteArray content;
  for (int i = 0; i < 2049; ++i)
    content.append(static_cast<char>(i * 7 % 256)); // zero bytes included
  const QString full = dir.filePath(QStringLiteral("vars.xml"));
  {
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  std::unique_ptr<QByteArray> read(VySysVarSignedXML::vyLoadFile(CVyString(full)));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(*read, content);
}

// The security variables live in the machine-wide store, named after the resources' company and
// product: the same for every profile, untouched by loading, saving and defaults.
TEST_F(LoadSaveTest, SecurityVariablesRoundTripThroughTheMachineWideStore)
{
  CVyResourcesImpl resources(QCoreApplication::applicationDirPath());
  SetVyResources(&resources);
  SysVarRecorder& events = recorder();

  MemorySettings profile;
  profile.put(L"SECURELOAD", L"2");
  profile.put(L"TRUSTEDPATHS", L"/profile/path");
  profile.put(L"LEGACYCODESEARCH", L"1");
  profile.put(L"ACADLSPASDOC", L"0");
  profile.put(L"SECUREREMOTEACCESS", L"0");
  host->LoadVariables(&profile);
  EXPECT_EQ(host->getSECURELOAD(), 1);
  EXPECT_EQ(host->getTRUSTEDPATHS(), OdString());
  EXPECT_FALSE(host->getLEGACYCODESEARCH());
  EXPECT_TRUE(host->getACADLSPASDOC());
  EXPECT_TRUE(host->getSECUREREMOTEACCESS());

  const OdString paths(L"/opt/trusted;/home/j\u00fcrgen/lisp;");
  host->setSECURELOAD(2);
  host->setTRUSTEDPATHS(paths);
  host->setLEGACYCODESEARCH(true);
  host->setACADLSPASDOC(false);
  host->setSECUREREMOTEACCESS(false);
  EXPECT_TRUE(events.events.empty());

  // Another object (another profile) reads the same values; defaults do not touch them.
  renew();
  host->SetVariablesDefault();
  EXPECT_EQ(host->getSECURELOAD(), 2);
  EXPECT_EQ(host->getTRUSTEDPATHS(), paths);
  EXPECT_TRUE(host->getLEGACYCODESEARCH());
  EXPECT_FALSE(host->getACADLSPASDOC());
  EXPECT_FALSE(host->getSECUREREMOTEACCESS());

  // Out of range is refused and leaves the stored value.
  EXPECT_EQ(refusedName([&] { host->setSECURELOAD(3); }), "SECURELOAD");
  EXPECT_EQ(refusedName([&] { host->setSECURELOAD(-1); }), "SECURELOAD");
  EXPECT_EQ(host->getSECURELOAD(), 2);
  host->setSECURELOAD(0);

  // The file under the company's folder holds the keys as written.
  const QString file = QDir(machineFolder())
                         .filePath(resources.GetCompanyName().toQString() + QLatin1Char('/') +
                                   resources.GetProductName().toQString() + QStringLiteral(".conf"));
  ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
  QSettings store(file, QSettings::IniFormat);
  EXPECT_EQ(store.value(QStringLiteral("security/secureload")).toInt(), 0);
  EXPECT_EQ(CVyString(store.value(QStringLiteral("security/trustedpaths")).toString()).toOdString(), paths);
  EXPECT_TRUE(store.value(QStringLiteral("security/legacycodesearch")).toBool());
  EXPECT_FALSE(store.value(QStringLiteral("security/lspasdoc")).toBool());
  EXPECT_FALSE(store.value(QStringLiteral("security/remoteaccess")).toBool());

  // A change made outside the program shows at the next read.
  store.setValue(QStringLiteral("security/secureload"), 1);
  store.sync();
  EXPECT_EQ(host->getSECURELOAD(), 1);

  // Saving still writes the value objects, which the accessors never show.
  MemorySettings saved;
  host->SaveVariables(&saved);
  EXPECT_FALSE(saved.stored(L"SECURELOAD").isNull());
}
