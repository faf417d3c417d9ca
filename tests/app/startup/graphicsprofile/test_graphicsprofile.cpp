// Graphics profile selection against a fake driver: the OpenGL probe's mode, the gate that the
// switch "glprofile", DISPLAYOPTIONS, the blacklist and the driver ask for, the core formats by
// driver version, the host variables that steer rendering, the driver warning and its
// preference, and the copy of the graphics information file into the session folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSurfaceFormat>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "cvymessagebox.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "cvyscriptedanswers.h"
#include "cvytestutils.h"
#include "preferences/cvypreferencessystemimpl.h"
#include "services/cvystartupswitches.h"
#include "startup/vygraphicssettings.h"

#include "support/fakesystemservices.h"
#include "support/services/hubtestsupport.h"

namespace
{
using noru::test::services::HostServices;

// A gate that says which profile made it and when it is deleted.
class FakeGate : public CVyRenderBaseGateImpl
{
public:
  // The counter is a reference into the driver, so it can still be read after the gate is gone. In
  // return the driver must outlive its gates.
  FakeGate(const char* profile, bool glow, int& deleted) : profile(profile), m_glow(glow), m_deleted(deleted) {}
  ~FakeGate() override { ++m_deleted; }
  // Glow is the one highlight a test can take away; the others are always reported as supported.
  bool IsHighlightSupported(HighlightType type) const override { return type != kHighlightGlow || m_glow; }
  std::string profile;

private:
  bool m_glow;
  int& m_deleted;
};

class FakeDriver : public CVyGraphicsDriver
{
public:
  bool CheckOpenGL() override { return openGL; }
  bool IsCoreProfileAvailable() override { return coreAvailable; }
  void GetCoreProfileVersion(int& major, int& minor) override
  {
    major = coreMajor;
    minor = coreMinor;
  }
  bool IsCompatibilityProfileAvailable() override { return compatibilityAvailable; }
  QString GetCompatibilityProfileVersion() override { return compatibilityVersion; }
  bool CanMakeContext(bool core) override
  {
    // The order of the attempts is kept, since the tests check which profile is tried first and
    // that there is no third try.
    tried.push_back(core ? "core" : "compatibility");
    return core ? coreContext : compatibilityContext;
  }
  void BuildBlacklist(const QString& folder) override { blacklistFolder = folder; }
  bool IsDesktopGLDisabled() override { return desktopGLDisabled; }
  unsigned int GetFeatures() override { return features; }
  int DisplayOptions() override { return displayOptions; }
  QString GetBlackListedDriverInfo() override { return driverInfo; }
  void WriteGLInfoFile(const QString& target, FinishedCallback* callback) override
  {
    ++writes;
    writeTarget = target;
    // The callback runs at once, inside the call, and only if a test has named a written file.
    // That lets a test look at the copy right after setGraphicsSettings.
    if (callback && callback->function && !writtenFile.isEmpty())
      callback->function(callback->folder, writtenFile);
  }
  // The new gate belongs to the caller. The core gate always has the glow; for the compatibility
  // gate a test decides.
  CVyRenderBaseGateImpl* CreateCoreProfileGate() override { return new FakeGate("core", true, deleted); }
  CVyRenderBaseGateImpl* CreateCompatibilityProfileGate() override
  {
    return new FakeGate("compatibility", compatibilityGlow, deleted);
  }
  CVyPreferencesSystem* GetSystemPreferences() override { return &preferences; }

  // The starting values describe a driver without faults that offers both profiles; a test changes
  // just the answer it is about.
  bool openGL = true;
  bool coreAvailable = true;
  bool compatibilityAvailable = true;
  bool coreContext = true;
  bool compatibilityContext = true;
  std::vector<std::string> tried;
  QString compatibilityVersion;
  int coreMajor = 4;
  int coreMinor = 6;
  bool desktopGLDisabled = false;
  unsigned int features = 0;
  int displayOptions = -1;
  QString driverInfo;
  bool compatibilityGlow = true;
  QString writtenFile;
  CVyPreferencesSystemImpl preferences;

  QString blacklistFolder;
  int writes = 0;
  QString writeTarget;
  int deleted = 0;
};

class Hub : public noru::test::FakeSystemServices
{
public:
  // The exit is noted down and the process goes on, so a test can count the requests to quit.
  void ExitApplication(int code) override { exits.push_back(code); }
  std::vector<int> exits;
};

class GraphicsProfile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The order matters: the host variables are put into the hub before the hub is made known to
    // the code under test.
    m_host = OdRxObjectImpl<HostServices>::createObject();
    m_hub.hostServices = m_host.get();
    SetVySystemServices(&m_hub);
    // Answers and recorded questions are shared by the whole process; they are emptied so that an
    // earlier test cannot answer or fail this one.
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    // The default surface format is global too, and setCoreProfileRenderer changes it. It is kept
    // here and put back in TearDown.
    m_previousFormat = QSurfaceFormat::defaultFormat();
  }
  void TearDown() override
  {
    // The gate goes first, while the driver that counts its deletion still exists; the members are
    // destroyed only after TearDown.
    SetVyRenderBaseGate(nullptr);
    SetVySystemServices(nullptr);
    CVyScriptedAnswers::Clear();
    // Some tests turn the user interface off, so it is switched on again for those that follow.
    CVyTestUtils::SetGUIEnabled(true);
    QSurfaceFormat::setDefaultFormat(m_previousFormat);
  }

  // The program name comes first, as on a real command line, and the list carries the texts in
  // place of argv.
  std::unique_ptr<CVyStartupSwitches> switches(const QStringList& extra)
  {
    const QStringList args = QStringList{QStringLiteral("noru")} + extra;
    m_argc = args.size();
    return std::make_unique<CVyStartupSwitches>(m_argc, nullptr, args);
  }
  std::string gate() const
  {
    // The cast gives null both when no gate is set and when the gate did not come from FakeDriver;
    // either reads as "none".
    auto* fake = dynamic_cast<FakeGate*>(GetVyRenderBaseGate());
    return fake ? fake->profile : "none";
  }

  int m_argc = 1;
  FakeDriver m_driver;
  // The scope is built from m_driver, so it has to be declared after it. Members are destroyed in
  // reverse order, which ends the scope before the driver goes away.
  CVyGraphicsDriverScope m_scope{m_driver};
  OdSmartPtr<HostServices> m_host;
  // The hub keeps a plain pointer to the host object and is declared after it, so the pointer
  // stays valid for as long as the hub exists.
  Hub m_hub;
  QSurfaceFormat m_previousFormat;
};

struct GateCase
{
  // This also becomes the name of the test, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* glprofile; // null: no switch
  int displayOptions;
  unsigned int features;
  bool coreAvailable;
  const char* gate;
};

class GateChoice : public GraphicsProfile, public ::testing::WithParamInterface<GateCase>
{
};

TEST_P(GateChoice, InstallsTheGateTheSwitchOrTheDriverAsksFor)
{
  const GateCase& c = GetParam();
  m_host->setDISPLAYOPTIONS(c.displayOptions);
  m_driver.features = c.features;
  m_driver.coreAvailable = c.coreAvailable;
  QStringList extra;
  // Without a switch the choice is left to DISPLAYOPTIONS, the blacklist features and the driver.
  if (c.glprofile)
    extra << QStringLiteral("-glprofile") << QString::fromLatin1(c.glprofile);
  const auto s = switches(extra);
  setGraphicsSettings(s.get(), kVyGraphicsDesktopGL, QString(), nullptr);
  EXPECT_EQ(gate(), c.gate);
  // All of these cases start with desktop OpenGL and end with engine 2; the painter tests below
  // expect 1.
  EXPECT_EQ(m_host->getRENDERENGINE(), 2);
}

// In the first case the switch wins although the driver has a blacklist feature and no core
// profile; its version still reads 4.6. Upper and lower case do not matter, and an unknown name
// such as "legacy" counts as no switch. The value 0x80 in DISPLAYOPTIONS is enough to choose
// compatibility even where core is available.
INSTANTIATE_TEST_SUITE_P(
  Profiles, GateChoice,
  ::testing::Values(GateCase{"CoreSwitchOverridesTheBlacklist", "Core", 0, 1u, false, "core"},
                    GateCase{"CompSwitch", "comp", 0, 0, true, "compatibility"},
                    GateCase{"CompatibilitySwitch", "Compatibility", 0, 0, true, "compatibility"},
                    GateCase{"OtherNameFollowsTheDriver", "legacy", 0, 0, true, "core"},
                    GateCase{"DisplayOptionPrefersCompatibility", nullptr, 0x80, 0, true, "compatibility"},
                    GateCase{"BlacklistFeatureAvoidsCore", nullptr, 0, 1u, true, "compatibility"},
                    GateCase{"NoCoreProfileInTheDriver", nullptr, 0, 0, false, "compatibility"},
                    GateCase{"EverythingFine", nullptr, 0, 0, true, "core"}),
  [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_F(GraphicsProfile, ACoreSwitchTheDriverCannotStartFallsBackToTheCompatibilityProfile)
{
  // The driver offers OpenGL, but no 3.3 core profile: the switch cannot be followed.
  m_driver.coreAvailable = false;
  // The version makes the difference here. With the core profile unavailable but 4.6 reported, the
  // switch is still followed, as the first GateCase shows; with 0.0 it is not.
  m_driver.coreMajor = 0;
  m_driver.coreMinor = 0;
  m_driver.compatibilityVersion = QStringLiteral("3.0 Mesa 23.2.1");
  const auto s = switches({QStringLiteral("-glprofile"), QStringLiteral("core")});
  setGraphicsSettings(s.get(), kVyGraphicsDesktopGL, QString(), nullptr);
  EXPECT_EQ(gate(), "compatibility");
  // Where it has the core profile, the switch holds.
  m_driver.coreAvailable = true;
  // The version is still 0.0, so the profile being available is enough on its own for the switch
  // to hold.
  setGraphicsSettings(s.get(), kVyGraphicsDesktopGL, QString(), nullptr);
  EXPECT_EQ(gate(), "core");
}

// The probe's answers for both profiles and the gate a "-glprofile comp" start ends with: the
// core profile only where the compatibility one is refused and the core one can start.
TEST_F(GraphicsProfile, ACompatibilitySwitchTheDriverRefusesFallsBackToTheCoreProfile)
{
  // Only the second row changes the gate. Where both profiles are refused there is nothing better
  // to change to, and the one the switch named stays.
  const struct
  {
    bool compatibility, core;
    const char* gate;
  } cases[] = {{true, true, "compatibility"},
               {false, true, "core"},
               {true, false, "compatibility"},
               {false, false, "compatibility"}};
  const auto s = switches({QStringLiteral("-glprofile"), QStringLiteral("comp")});
  for (const auto& c : cases) {
    m_driver.compatibilityAvailable = c.compatibility;
    m_driver.coreAvailable = c.core;
    m_driver.coreMajor = 3;
    m_driver.coreMinor = 3;
    setGraphicsSettings(s.get(), kVyGraphicsDesktopGL, QString(), nullptr);
    EXPECT_EQ(gate(), c.gate) << c.compatibility << " " << c.core;
  }
}

// The probe passed, and then the context of the chosen profile is refused: the other profile is
// tried once and named on the command line; where neither is made, the painter draws.
TEST_F(GraphicsProfile, AContextTheDriverRefusesAfterTheProbeFallsBackOnce)
{
  struct Case
  {
    const char* name;
    const char* glprofile;
    bool coreContext, compatibilityContext;
    const char* gate;
    std::vector<std::string> tried;
    const char* said; // empty: nothing said
  };
  // The switch decides which profile is tried first. "CompatibilityRefused" tries compatibility,
  // then core, and ends with the core gate. If neither context is made, the gate of the first
  // choice stays in place.
  const Case cases[] = {
    {"BothMade", "core", true, true, "core", {"core"}, ""},
    {"CoreRefused", "core", false, true, "compatibility", {"core", "compatibility"},
     "An OpenGL context of the core profile (the driver offers OpenGL 4.6) could not be made. The "
     "compatibility profile (OpenGL 4.6 Mesa) is used instead."},
    {"CompatibilityRefused", "comp", true, false, "core", {"compatibility", "core"},
     "An OpenGL context of the compatibility profile (the driver offers OpenGL 4.6 Mesa) could not be "
     "made. The core profile (OpenGL 4.6) is used instead."},
    {"NeitherMade", "core", false, false, "core", {"core", "compatibility"},
     "No OpenGL context of the core or the compatibility profile could be made."},
  };
  // This text appears unchanged in the notes, while the core version is put together from 4 and 6
  // as "4.6".
  m_driver.compatibilityVersion = QStringLiteral("4.6 Mesa");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_driver.coreContext = c.coreContext;
    m_driver.compatibilityContext = c.compatibilityContext;
    m_driver.tried.clear();
    // Notes wait until they are said. This call empties the queue, and the lines it writes are
    // cleared just after it; in the other order they would count for this case.
    sayGraphicsNotes(); // what earlier cases left
    m_hub.writtenLines.clear();
    const auto s = switches({QStringLiteral("-glprofile"), QString::fromLatin1(c.glprofile)});
    setGraphicsSettings(s.get(), kVyGraphicsDesktopGL, QString(), nullptr);
    // setGraphicsSettings only collects its notes; this call brings them to the command line,
    // where the hub records them.
    sayGraphicsNotes();
    EXPECT_EQ(gate(), c.gate);
    EXPECT_EQ(m_driver.tried, c.tried);
    // The lines are joined without a separator, so the whole message can be searched for at once.
    const QString said = m_hub.writtenLines.join(QString());
    if (*c.said)
      EXPECT_TRUE(said.contains(QString::fromLatin1(c.said))) << said.toStdString();
    else
      EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    // The compatibility profile does not keep the core profile's format.
    if (std::string(c.gate) == "compatibility")
      EXPECT_NE(QSurfaceFormat::defaultFormat().profile(), QSurfaceFormat::CoreProfile);
  }
  // Without desktop OpenGL nothing is tried.
  m_driver.tried.clear();
  // A start without desktop OpenGL can ask about the driver, so the switch keeps that question out
  // of this check.
  const auto s = switches({QStringLiteral("-skipdriverwarnings")});
  setGraphicsSettings(s.get(), kVyGraphicsNoDesktopGL, QString(), nullptr);
  EXPECT_TRUE(m_driver.tried.empty());
}

TEST_F(GraphicsProfile, CoreFormatFollowsTheDriversVersion)
{
  struct Case
  {
    int major, minor, devOptions;
    int wantMajor, wantMinor;
    bool debug;
  };
  // Version 4.1 is below 4.4 and gets a 3.3 format, while 4.6 gets 4.4 and no more. The option
  // 0x200 adds a debug context to the 4.4 format, but not to the 3.3 one given for a 3.3 driver.
  const Case cases[] = {{4, 1, 0, 3, 3, false}, {4, 6, 0, 4, 4, false}, {4, 4, 0x200, 4, 4, true},
                        {5, 0, 0x200, 3, 3, false}, {3, 3, 0x200, 3, 3, false}};
  for (const Case& c : cases) {
    m_driver.coreMajor = c.major;
    m_driver.coreMinor = c.minor;
    m_host->setDEVOPTIONS(c.devOptions);
    setCoreProfileRenderer();
    const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    EXPECT_EQ(format.profile(), QSurfaceFormat::CoreProfile);
    EXPECT_EQ(format.majorVersion(), c.wantMajor) << c.major << "." << c.minor;
    EXPECT_EQ(format.minorVersion(), c.wantMinor) << c.major << "." << c.minor;
    EXPECT_EQ(format.testOption(QSurfaceFormat::DebugContext), c.debug) << c.major << "." << c.minor;
  }
}

TEST_F(GraphicsProfile, AnotherGateReplacesAndDeletesTheOneBefore)
{
  setCoreProfileRenderer();
  setCompatibilityProfileRenderer();
  // The first call finds no gate to delete. The second deletes the core gate, for a count of 1,
  // and the third the compatibility gate, for 2.
  EXPECT_EQ(m_driver.deleted, 1);
  EXPECT_EQ(gate(), "compatibility");
  setCoreProfileRenderer();
  EXPECT_EQ(m_driver.deleted, 2);
}

TEST_F(GraphicsProfile, CompatibilityGateWithoutGlowTurnsTheSelectionEffectsOff)
{
  m_host->setSELECTIONEFFECT(1);
  m_host->setPRESELECTIONEFFECT(1);
  m_driver.compatibilityGlow = true;
  setCompatibilityProfileRenderer();
  EXPECT_EQ(m_host->getSELECTIONEFFECT(), 1);
  // The effects survived a gate with glow. The second gate has none, so both variables must drop
  // from 1 to 0.
  m_driver.compatibilityGlow = false;
  setCompatibilityProfileRenderer();
  EXPECT_EQ(m_host->getSELECTIONEFFECT(), 0);
  EXPECT_EQ(m_host->getPRESELECTIONEFFECT(), 0);
}

TEST_F(GraphicsProfile, ProbeReportsNoDesktopGLWhenTheTestFailsOrTheBlacklistSaysSo)
{
  // The mode is 0 only if the OpenGL test passes and the blacklist does not object; either reason
  // alone gives 3.
  const struct
  {
    bool openGL, disabled;
    int mode;
  } cases[] = {{true, false, 0}, {false, false, 3}, {true, true, 3}, {false, true, 3}};
  for (const auto& c : cases) {
    m_driver.openGL = c.openGL;
    m_driver.desktopGLDisabled = c.disabled;
    EXPECT_EQ(SelectQtGLAttribute(0, nullptr, QStringLiteral("/opt/noru")), c.mode);
    // The folder reaches the blacklist in each case, also when the OpenGL test fails.
    EXPECT_EQ(m_driver.blacklistFolder, QStringLiteral("/opt/noru"));
  }
  EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_UseDesktopOpenGL));
}

TEST_F(GraphicsProfile, ForcedPainterRendersWithThePainterWithoutWarning)
{
  CVyTestUtils::SetGUIEnabled(true);
  // The value 0x2000 forces the painter, so the engine is 1 even though the start mode says
  // desktop OpenGL.
  m_host->setDISPLAYOPTIONS(0x2000);
  m_driver.displayOptions = 0x4;
  const auto s = switches({});
  setGraphicsSettings(s.get(), kVyGraphicsDesktopGL, QString(), nullptr);
  EXPECT_EQ(m_host->getRENDERENGINE(), 1);
  // The driver's own options are added to those already set: 0x2000 with 0x4 gives 0x2004.
  EXPECT_EQ(m_host->getDISPLAYOPTIONS(), 0x2004);
  // No answer is queued, so a warning would have been recorded as a defaulted question. The
  // preference also stays on, which leaves the check in force for later starts.
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
  EXPECT_TRUE(m_driver.preferences.GetCheckBackBufferIssues());
  EXPECT_NE(gate(), "none") << "a gate is installed on the painter path too";
}

TEST_F(GraphicsProfile, DriverWarningAnswers)
{
  struct Case
  {
    const char* name;
    bool gui;
    QStringList extra;
    int answer; // 0: none queued
    bool preferenceAfter;
    size_t exits;
  };
  // Ignore turns the check off and goes on. Abort leaves it on, so the next start asks again, and
  // requests one exit. The switch counts as an answer and turns the check off without asking.
  // Without a user interface nothing is asked, and the check is kept for a later start.
  const Case cases[] = {
    {"Ignore", true, {}, CVyMessageBox::Ignore, false, 0},
    {"Abort", true, {}, CVyMessageBox::Abort, true, 1},
    {"SkipSwitch", true, {QStringLiteral("-skipdriverwarnings")}, 0, false, 0},
    {"NoGuiWaitsForAnInteractiveStart", false, {}, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_hub.exits.clear();
    // The cases share one set of objects. Each run adds 0x10000 to the options and may turn the
    // preference off, so both are put back first.
    m_host->setDISPLAYOPTIONS(0);
    m_driver.preferences.SetCheckBackBufferIssues(true);
    CVyScriptedAnswers::ClearDefaultedQuestions();
    CVyTestUtils::SetGUIEnabled(c.gui);
    if (c.answer)
      CVyScriptedAnswers::PushResult(CVyScriptedAnswers::kMessageBox, c.answer);
    const auto s = switches(c.extra);
    setGraphicsSettings(s.get(), kVyGraphicsNoDesktopGL, QString(), nullptr);
    EXPECT_EQ(m_driver.preferences.GetCheckBackBufferIssues(), c.preferenceAfter);
    EXPECT_EQ(m_hub.exits.size(), c.exits);
    // An empty queue proves that the question was asked and took its answer; the next check proves
    // that no further question came up.
    EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
    EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
    // The mask looks at this one bit, so other options the start may add do not matter.
    EXPECT_EQ(m_host->getDISPLAYOPTIONS() & 0x10000, 0x10000);
    EXPECT_EQ(m_host->getRENDERENGINE(), 1);
  }
}

TEST_F(GraphicsProfile, AnsweredWarningIsNotAskedAgain)
{
  CVyTestUtils::SetGUIEnabled(true);
  // This is the state an Ignore leaves behind. A question would show up as defaulted, since no
  // answer is queued.
  m_driver.preferences.SetCheckBackBufferIssues(false);
  const auto s = switches({});
  setGraphicsSettings(s.get(), kVyGraphicsNoDesktopGL, QString(), nullptr);
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
  EXPECT_TRUE(m_hub.exits.empty());
}

TEST_F(GraphicsProfile, InformationFileIsCopiedIntoTheSessionFolder)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString written = dir.filePath(QStringLiteral("written.txt"));
  QFile file(written);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("profiles");
  file.close();
  const QString session = dir.filePath(QStringLiteral("session"));
  ASSERT_TRUE(QDir().mkpath(session));
  // An older copy is in the way on purpose: QFile::copy does not overwrite an existing file, so
  // the old one has to be removed for the new text to arrive.
  QFile old(session + QStringLiteral("/gl_info.txt"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();

  m_driver.writtenFile = written;
  // The callback is handed over unfilled. setGraphicsSettings has to enter the session folder and
  // the function, or the fake driver would have nothing to call.
  CVyGraphicsDriver::FinishedCallback callback;
  const auto s = switches({});
  setGraphicsSettings(s.get(), kVyGraphicsDesktopGL, session, &callback);
  EXPECT_EQ(callback.folder, session);
  EXPECT_EQ(m_driver.writes, 1);
  // The driver is given no target of its own and reports where it wrote; the copy is made from
  // that path.
  EXPECT_TRUE(m_driver.writeTarget.isEmpty());
  QFile copy(session + QStringLiteral("/gl_info.txt"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray("profiles"));

  // No session folder (silent crash mode) or no written file: no copy.
  writeGLInfoFile(dir.filePath(QStringLiteral("missing")), written);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/gl_info.txt"))));
  // With no source file the earlier copy must survive, so it may not be deleted before the source
  // is known to exist.
  writeGLInfoFile(session, dir.filePath(QStringLiteral("nothing.txt")));
  EXPECT_TRUE(QFile::exists(session + QStringLiteral("/gl_info.txt")));
}

TEST(GraphicsProfileBuiltIn, WithoutAnOpenGLDeviceTheStartTakesThePainterPath)
{
  // No CVyGraphicsDriverScope is set up here, so the answer comes from the driver that is built
  // in.
  EXPECT_EQ(SelectQtGLAttribute(0, nullptr, QString()), kVyGraphicsNoDesktopGL);
}
} // namespace

// The build's own driver has no OpenGL information: the painter path is taken without calling
// any driver out-dated, also on an interactive start.
TEST(GraphicsProfileBuiltIn, NoDriverInformationShowsNoWarning)
{
  // The rest of the test rests on this: with driver information at hand, a warning could be right.
  ASSERT_FALSE(CVyGraphicsDriver::Installed()->HasDriverInformation());
  // The GraphicsProfile class would put its FakeDriver in place, so this test sets up the host,
  // the hub and the answers by hand.
  OdSmartPtr<HostServices> host = OdRxObjectImpl<HostServices>::createObject();
  Hub hub;
  hub.hostServices = host.get();
  SetVySystemServices(&hub);
  CVyScriptedAnswers::Clear();
  CVyScriptedAnswers::ClearDefaultedQuestions();
  CVyTestUtils::SetGUIEnabled(true);
  const QSurfaceFormat previous = QSurfaceFormat::defaultFormat();
  QTemporaryDir session;
  ASSERT_TRUE(session.isValid());

  host->setDISPLAYOPTIONS(0);
  // No switches are passed at all, so "-skipdriverwarnings" cannot be the reason why nothing is
  // asked.
  setGraphicsSettings(static_cast<const CVyStartupSwitches*>(nullptr), kVyGraphicsNoDesktopGL, session.path(), nullptr);
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
  EXPECT_TRUE(hub.exits.empty());
  // Apart from the missing question the outcome is that of the other starts without desktop
  // OpenGL: the bit 0x10000 is set and the painter draws.
  EXPECT_EQ(host->getDISPLAYOPTIONS() & 0x10000, 0x10000);
  EXPECT_EQ(host->getRENDERENGINE(), 1);

  // The hub is a local object, so its registration is withdrawn before it goes out of scope; the
  // saved format is put back for later tests.
  SetVyRenderBaseGate(nullptr);
  SetVySystemServices(nullptr);
  QSurfaceFormat::setDefaultFormat(previous);
}
