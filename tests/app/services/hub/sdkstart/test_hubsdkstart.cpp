// SDK start and shutdown of the services hub against a folder of stub modules: the load and
// unload orders, the essential modules, the editor swap, the count of starts and the steps that
// must survive a failing neighbour.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "EdExceptions.h"
#include "OdAssert.h"
#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "UnderlayModule.h"
#include "codasystemservices.h"
#include "cvyaccessors.h"
#include "cvyeditor.h"
#include "cvylogging.h"
#include "cvyresources.h"
#include "cvyscriptedanswers.h"
#include "cvysecurityimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "cvysystemservicesimpl.h"
#include "cvytestutils.h"
#include "support/paths.h"

#include "support/services/hubtestsupport.h"

namespace
{
using Names = std::vector<std::string>;

// The text of the box without the "MessageBox: " prefix under which the scripted answers list it;
// the default answer is OK.
const char* const kModulesFailure =
  "\"Failed to load modules. The application will close.\nPlease reinstall the application.\" -> OK";

// The hub's host in these tests: the program's SDK services object and trust test.
class Host : public noru::test::services::RecordingHost
{
public:
  OdRxSystemServicesPtr CreateSystemServices() override
  {
    return OdRxObjectImpl<CODASystemServices>::createObject();
  }
  CVySecurity* CreateSecurity() override { return new CVySecurityImpl; }
};

// Records the editor events it hears.
class EditorReactor : public OdEditorReactor
{
public:
  void sysVarWillChange(OdDbDatabase* db, const OdString& name) override
  {
    // The mark is for a missing drawing, so an event with a database is listed by its name alone.
    heard.push_back("will " + OdString(name).toUtf8() + (db ? "" : " (no drawing)"));
  }
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override
  {
    heard.push_back("changed " + OdString(name).toUtf8() + (db ? "" : " (no drawing)"));
  }
  Names heard;
};

// Reads the system log's recent lines, keeps those that begin with the prefix and returns the rest
// of each, in log order. Whatever clears or fills that log therefore changes the result.
Names linesAfter(const QString& prefix)
{
  Names names;
  for (const QString& line :
       VyLogging::CVyLogging::instance()->recentLines(QString::fromLatin1(VyLogging::kSystemLogChannel))) {
    if (line.startsWith(prefix))
      names.push_back(line.mid(prefix.size()).toStdString());
  }
  return names;
}

// The line is logged for the attempt, before the outcome is known, so a module that fails to load
// is listed too. "Unloading X" does not match, as the prefix must stand at the start of the line.
Names loaded() { return linesAfter(QStringLiteral("Loading ")); }
Names unloaded() { return linesAfter(QStringLiteral("Unloading ")); }

bool contains(const Names& names, const std::string& name)
{
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The list is taken by value, so the shared constants stay as they are, and the names that remain
// keep their order.
Names without(Names names, const Names& removed)
{
  names.erase(
    std::remove_if(names.begin(), names.end(), [&](const std::string& n) { return contains(removed, n); }),
    names.end());
  return names;
}

// The loads of a start with every module present, in order.
const Names kNormalLoads = {"ExtCommands",
                            "VYGripPoints",
                            "VYProperties",
                            "VYCurves",
                            "TD_DynBlocks",
                            "VYEvalWatcher",
                            "VyCIP",
                            "Custblocks",
                            "Blockconvert",
                            "Drawcompare",
                            "DbConstraints",
                            "Assocpattern",
                            "TD_Sm",
                            "Sheetgroups",
                            "VyAssocNetwork",
                            "VyConstraints",
                            "VYCommands",
                            "TD_3DSolidHistory",
                            "VYDimCommands",
                            "DGNImport",
                            "ArcText",
                            "ComUnix",
                            "XtraTools",
                            "LispExtension",
                            "VyStandards",
                            "Dataextract",
                            "VyDesignResources",
                            "VyCenterline",
                            "AcDbPointCloudObj",
                            "VyPointCloudHost",
                            "VyVersionManager",
                            "RxRasterServices",
                            "OdOleSsItemHandler",
                            "VyBIMCommands",
                            "VyCadExchange",
                            "PDFiumModule",
                            "TD_DgnUnderlay"};

// The ten modules a hidden start leaves out. The same list is taken from the loads and from the
// unloads, so 27 of the 37 names remain in each.
const Names kHiddenSkips = {"VYGripPoints", "Custblocks",     "Blockconvert",  "Drawcompare",
                            "Assocpattern", "VyAssocNetwork", "VyConstraints", "VyDesignResources",
                            "VyCenterline", "VyBIMCommands"};

// The unloads after such a start: by name in the shutdown's order, then the modules nobody
// unloads by name, latest loaded first.
const Names kNormalUnloads = {"TD_DgnUnderlay",
                              "PDFiumModule",
                              "VyCadExchange",
                              "VyBIMCommands",
                              "Sheetgroups",
                              "TD_Sm",
                              "OdOleSsItemHandler",
                              "DGNImport",
                              "ArcText",
                              "XtraTools",
                              "LispExtension",
                              "ComUnix",
                              "VyStandards",
                              "Dataextract",
                              "VyDesignResources",
                              "DbConstraints",
                              "Assocpattern",
                              "VyConstraints",
                              "Blockconvert",
                              "Custblocks",
                              "Drawcompare",
                              "VyCenterline",
                              "VyVersionManager",
                              "VYGripPoints",
                              "VYProperties",
                              "VYCurves",
                              "TD_DynBlocks",
                              "VyCIP",
                              "VYEvalWatcher",
                              "VYCommands",
                              "VYDimCommands",
                              "TD_3DSolidHistory",
                              "ExtCommands",
                              "RxRasterServices",
                              "VyPointCloudHost",
                              "AcDbPointCloudObj",
                              "VyAssocNetwork"};

class HubSdkStart : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Saved before any hub exists, so that TearDown can restore the handler whatever a start has
    // installed.
    m_previousAssert = odGetAssertFunc();
    // With the GUI off, a message box gets its default answer and is listed among the defaulted
    // questions, which the tests read to see which boxes came up.
    CVyTestUtils::SetGUIEnabled(false);
    CVyScriptedAnswers::Clear();
    CVyScriptedAnswers::ClearDefaultedQuestions();
    // The log is shared by the process; lines left by an earlier test would show up in loaded()
    // and unloaded().
    VyLogging::CVyLogging::instance()->clearRecentLines();
    // Every test begins with the full set of stubs; one that needs another set calls useModules
    // again before start().
    useModules({});
  }

  void TearDown() override
  {
    if (m_hub) {
      // Each start needs its own stop, so a test may end with one, two or no starts outstanding.
      // The loop relies on each stop lowering the count by one.
      while (m_hub->GetInitCount() > 0)
        m_hub->UninitializeDWGDirect();
      m_hub.reset();
    }
    // The global pointer is cleared before the object it points to is destroyed.
    SetVyResources(nullptr);
    m_resources.reset();
    CVyResourcesImpl::setResourcesFileOverride(QString());
    // The temporary module folder goes away with the fixture, so the search path must not keep
    // naming it.
    odrxSetModuleSearchPath({});
    odSetAssertFunc(m_previousAssert);
    CVyTestUtils::SetGUIEnabled(true);
  }

  // A module folder with every stub module but those left out, inside the program's trusted
  // folder tree.
  void useModules(const QStringList& leftOut, bool withThreadPool = false)
  {
    // The X's are replaced to give a unique folder. Assigning removes the folder of an earlier
    // call with its files, which is why tests choose their modules before start().
    m_modules =
      std::make_unique<QTemporaryDir>(QCoreApplication::applicationDirPath() + QStringLiteral("/run-XXXXXX"));
    ASSERT_TRUE(m_modules->isValid());
    const QDir stubs(QStringLiteral(HUB_STUB_DIR));
    for (const QString& file : stubs.entryList({QStringLiteral("*.so")}, QDir::Files)) {
      // Names are given without the extension: "VYCommands.so" has the complete base name
      // "VYCommands", so listing that leaves the file out.
      if (!leftOut.contains(QFileInfo(file).completeBaseName())) {
        ASSERT_TRUE(QFile::copy(stubs.filePath(file), QDir(m_modules->path()).filePath(file)));
      }
    }
    if (withThreadPool) {
      // The thread pool is taken from the module directory and not from the stubs, so the other
      // tests run without it in their folder.
      const QString pool = QDir(noru::test::moduleDir()).filePath(QStringLiteral("ThreadPool.so"));
      ASSERT_TRUE(QFile::copy(pool, QDir(m_modules->path()).filePath(QStringLiteral("ThreadPool.so"))));
    }
    // The path is replaced by this single folder, so a module left out of it is not picked up from
    // an earlier one.
    odrxSetModuleSearchPath({OdString(m_modules->path().toStdWString())});
  }

  void useResources(const QByteArray& json)
  {
    m_resourcesFile = std::make_unique<QTemporaryDir>();
    const QString path = QDir(m_resourcesFile->path()).filePath(QStringLiteral("resources.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
    // Closing flushes the text, so the file is complete before the resources object can read it.
    file.close();
    // The override is set before the resources object is built, so that object finds this file
    // whenever it reads.
    CVyResourcesImpl::setResourcesFileOverride(path);
    m_resources = std::make_unique<CVyResourcesImpl>(QCoreApplication::applicationDirPath());
    SetVyResources(m_resources.get());
  }

  // Makes a new hub with a count of 0 and starts it once. The hub is stored in m_hub before
  // initialisation begins, so step hooks that run during the start can already use m_hub. Tests
  // that call this again stop the earlier hub first.
  CVySystemServicesImpl& start()
  {
    m_hub = std::make_unique<CVySystemServicesImpl>(&m_host);
    m_hub->InitializeDWGDirect(nullptr, nullptr, nullptr);
    return *m_hub;
  }

  // Takes back one start but keeps the hub, so its state after shutdown can still be asked for.
  void stop() { m_hub->UninitializeDWGDirect(); }

  // Declared ahead of the hub, which holds a pointer to it, so the host is destroyed later.
  Host m_host;
  std::unique_ptr<CVySystemServicesImpl> m_hub;
  std::unique_ptr<QTemporaryDir> m_modules;
  std::unique_ptr<QTemporaryDir> m_resourcesFile;
  std::unique_ptr<CVyResourcesImpl> m_resources;
  OdAssertFuncPtr m_previousAssert = nullptr;
};

// ---- Load order ------------------------------------------------------------------------------

struct StartCase
{
  const char* name;
  bool hidden;
  bool automation;
  Names expected;
};

class HubLoadOrder : public HubSdkStart, public ::testing::WithParamInterface<StartCase>
{};

TEST_P(HubLoadOrder, LoadsTheModulesInTheOrderOfTheTable)
{
  // The switches belong to the host and have to be set before start(), which decides what to load.
  if (GetParam().hidden)
    m_host.switches.SetIsHidden();
  if (GetParam().automation)
    m_host.switches.SetIsAutomation();
  CVySystemServicesImpl& hub = start();

  EXPECT_EQ(loaded(), GetParam().expected);
  EXPECT_TRUE(odIsInitialized());
  EXPECT_FALSE(hub.IsApplicationExiting());
  // An empty list means that no message box came up during the start.
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
  // While it runs, the hub is the one returned by the global accessor; after the last stop that
  // accessor returns null.
  EXPECT_EQ(GetVySystemServices(), &hub);
}

// Automation expects the same modules as a normal start; its difference shows in the graphics
// cache test further down.
INSTANTIATE_TEST_SUITE_P(
  Starts, HubLoadOrder,
  ::testing::Values(StartCase{"normal", false, false, kNormalLoads},
                    StartCase{"hidden", true, false, without(kNormalLoads, kHiddenSkips)},
                    StartCase{"automation", false, true, kNormalLoads}),
  [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(HubSdkStart, HiddenStartNeedsNoGripPointsModule)
{
  // VYGripPoints is among the modules a hidden start skips, so its missing file goes unnoticed: no
  // box and no exit.
  useModules({QStringLiteral("VYGripPoints")});
  m_host.switches.SetIsHidden();
  CVySystemServicesImpl& hub = start();
  EXPECT_FALSE(hub.IsApplicationExiting());
  EXPECT_TRUE(CVyScriptedAnswers::DefaultedQuestions().isEmpty());
}

TEST_F(HubSdkStart, MissingEssentialModuleEndsStartUpAfterTheRemainingSteps)
{
  useModules({QStringLiteral("VYCommands")});
  CVySystemServicesImpl& hub = start();

  // Every later load is still tried, VYCommands among them, and fails alone.
  EXPECT_EQ(loaded(), kNormalLoads);
  const QStringList log =
    VyLogging::CVyLogging::instance()->recentLines(QString::fromLatin1(VyLogging::kSystemLogChannel));
  const int at = log.indexOf(QStringLiteral("Loading VYCommands"));
  // Without this check a missing line would give -1, and the test would go on to look at the first
  // line of the log.
  ASSERT_GE(at, 0);
  // value() returns an empty string past the end of the list, so a log that stops at the load line
  // fails the comparison instead of reading out of range.
  EXPECT_EQ(log.value(at + 1), QStringLiteral("  --> failed"));

  // The box says which module failed and why.
  EXPECT_EQ(CVyScriptedAnswers::DefaultedQuestions(),
            QStringList{QStringLiteral("MessageBox: \"Failed to load modules. The application will close.\n"
                                       "Please reinstall the application.\n\nThe essential module VYCommands "
                                       "could not be loaded: Module VYCommands not found\" -> OK")})
    << CVyScriptedAnswers::DefaultedQuestions().join(QLatin1Char('|')).toStdString();
  // start() has returned normally: the failure is reported through this flag and the box, not by
  // an exception.
  EXPECT_TRUE(hub.IsApplicationExiting());
  // The steps after the message ran too.
  EXPECT_TRUE(contains(m_host.steps, "InitOverrideHandlers"));
}

TEST_F(HubSdkStart, MissingExtraModuleFileIsAFailureThoughEverythingElseLoads)
{
  useResources(R"({"extraModule": "Missing.tx"})");
  CVySystemServicesImpl& hub = start();
  // The missing extra module leaves no "Loading" line, so the list equals that of a normal start
  // and the failure shows only in the box and the exit flag.
  EXPECT_EQ(loaded(), kNormalLoads);
  EXPECT_EQ(CVyScriptedAnswers::DefaultedQuestions().size(), 1);
  EXPECT_TRUE(hub.IsApplicationExiting());
}

TEST_F(HubSdkStart, ExtraModuleBesideTheProgramLoadsAndUnloadsUnderOneName)
{
  // Both spellings have to lead to the same file, HubExtra.so beside the program, and the log
  // names it by its full path in each round.
  for (const char* name : {"HubExtra.tx", "HubExtra"}) {
    SCOPED_TRACE(name);
    // Otherwise the second round would find the lines of the first and pass without loading
    // anything.
    VyLogging::CVyLogging::instance()->clearRecentLines();
    // The pieces join to {"extraModule": "HubExtra.tx"} in the first round and {"extraModule":
    // "HubExtra"} in the second.
    useResources(QByteArray(R"({"extraModule": ")") + name + "\"}");
    CVySystemServicesImpl& hub = start();
    const std::string file =
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("HubExtra.so")).toStdString();
    const Names loads = loaded();
    ASSERT_TRUE(contains(loads, file));
    // Right after VYProperties, before VYCurves.
    EXPECT_EQ(*(std::find(loads.begin(), loads.end(), file) - 1), "VYProperties");
    EXPECT_FALSE(hub.IsApplicationExiting());

    stop();
    const Names unloads = unloaded();
    const auto it = std::find(unloads.begin(), unloads.end(), file);
    // Guards the next line, which reads the element after the one found.
    ASSERT_NE(it, unloads.end());
    // At load the extra module came after VYGripPoints and VYProperties; at unload it goes before
    // both.
    EXPECT_EQ(*(it + 1), "VYGripPoints");
    m_hub.reset();
  }
}

// ---- Shutdown --------------------------------------------------------------------------------

TEST_F(HubSdkStart, ShutdownUnloadsInItsOwnOrderWithTheNamesUsedAtLoad)
{
  start();
  stop();
  // The last four names are the ones left to the end: RxRasterServices, VyPointCloudHost,
  // AcDbPointCloudObj and VyAssocNetwork were loaded 32nd, 30th, 29th and 15th, so they go in
  // falling order. ExtCommands, loaded first, goes just before them.
  EXPECT_EQ(unloaded(), kNormalUnloads);
  EXPECT_FALSE(odIsInitialized());
  EXPECT_EQ(GetVySystemServices(), nullptr);
}

TEST_F(HubSdkStart, HiddenShutdownUnloadsWhatAHiddenStartLoaded)
{
  m_host.switches.SetIsHidden();
  start();
  stop();
  const Names unloads = unloaded();
  // What was never loaded is never unloaded; the rest keeps its order.
  EXPECT_EQ(unloads, without(kNormalUnloads, kHiddenSkips));
}

TEST_F(HubSdkStart, TwoStartsStartTheSdkOnceAndTwoStopsStopItOnce)
{
  CVySystemServicesImpl& hub = start();
  // The second start raises the count to 2 and loads nothing more, so loaded() still holds a
  // single set.
  hub.InitializeDWGDirect(nullptr, nullptr, nullptr);
  EXPECT_EQ(hub.GetInitCount(), 2);
  EXPECT_EQ(loaded(), kNormalLoads);

  hub.UninitializeDWGDirect();
  EXPECT_TRUE(odIsInitialized());
  // The first of two stops just lowers the count; the modules and the SDK stay until it reaches 0.
  EXPECT_TRUE(unloaded().empty());
  EXPECT_EQ(hub.GetInitCount(), 1);

  hub.UninitializeDWGDirect();
  EXPECT_FALSE(odIsInitialized());
  EXPECT_EQ(hub.GetInitCount(), 0);
  // A stop too many changes nothing.
  hub.UninitializeDWGDirect();
  EXPECT_EQ(hub.GetInitCount(), 0);
}

TEST_F(HubSdkStart, ApplicationEditorTakesOverAndGivesTheSdkEditorBack)
{
  // Declared outside the hooks because the editors refer to it from the middle of the start until
  // the stop, both of which happen inside this test.
  OdStaticRxObject<EditorReactor> reactor;
  OdEditor* sdkEditor = nullptr;
  bool applicationEditorInstalled = false;
  bool sdkEditorBack = false;
  bool reactorBack = false;
  // At this step the SDK's own editor is still installed, so the reactor is added there and has to
  // be carried over when the application's editor takes its place.
  m_host.onStep[CVyHubStep::DDExtensionInitialized] = [&]() {
    sdkEditor = odedEditor().get();
    sdkEditor->addReactor(&reactor);
  };
  m_host.onStep[CVyHubStep::AttachEditorReactor] = [&]() {
    // cast() gives null for any other class, so a result that is not null proves that the
    // installed editor is the application's.
    applicationEditorInstalled = !CVyEditor::cast(odedEditor().get()).isNull();
  };
  m_host.onStep[CVyHubStep::DetachDocumentManagerReactors] = [&]() {
    // Two conditions: the same object as before the swap, and not an application editor.
    sdkEditorBack = odedEditor().get() == sdkEditor && CVyEditor::cast(odedEditor().get()).isNull();
    // The list of reactors is read through the implementation class, so the editor is cast to it
    // first.
    OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor().get());
    const auto reactors = editor->reactors();
    reactorBack =
      std::find(reactors.begin(), reactors.end(), OdRxEventReactorPtr(&reactor)) != reactors.end();
  };

  CVySystemServicesImpl& hub = start();
  EXPECT_TRUE(applicationEditorInstalled);
  // The reactor was added to the SDK's editor alone, so hearing this pair shows that it was
  // carried over; the events come with a null database.
  EXPECT_FALSE(hub.GetEditor().isNull());
  // The reactors of the SDK's editor came along and heard the language announced.
  EXPECT_EQ(reactor.heard, (Names{"will LANGUAGE (no drawing)", "changed LANGUAGE (no drawing)"}));

  // The two flags checked next are set by a hook that runs during shutdown, so they mean something
  // only after this call.
  stop();
  EXPECT_TRUE(sdkEditorBack);
  EXPECT_TRUE(reactorBack);
  EXPECT_TRUE(hub.GetEditor().isNull());
  // The class itself is unregistered too, so it no longer has a description.
  EXPECT_EQ(CVyEditor::desc(), nullptr);
}

TEST_F(HubSdkStart, HostServicesLiveFromTheirStepUntilShutdown)
{
  m_host.withHostServices = true;
  bool presentForVariables = false;
  m_host.onStep[CVyHubStep::RegisterVariables] = [&]() {
    // Shows that the services exist by the time variables are registered, a step on which other
    // hooks here rely when they set values.
    presentForVariables = m_hub->GetHostAppServices() != nullptr;
  };
  CVySystemServicesImpl& hub = start();
  EXPECT_TRUE(presentForVariables);
  stop();
  EXPECT_EQ(hub.GetHostAppServices(), nullptr);
  // The count shows that the services object was really destroyed, and once, not merely dropped by
  // the hub.
  EXPECT_EQ(m_host.hostServicesDestroyed, 1);
}

TEST_F(HubSdkStart, ThreadPoolLoadsOnlyInMultiThreadedMode)
{
  // The file is present in both halves of the test, so the mode alone decides whether it is
  // loaded.
  useModules({}, true);
  m_host.withHostServices = true;
  // The mode is set while variables are registered, which is early enough for the later decision
  // about the thread pool.
  m_host.onStep[CVyHubStep::RegisterVariables] = [&]() { m_hub->GetHostAppServices()->setMtMode(1); };
  start();
  const Names loads = loaded();
  const auto it = std::find(loads.begin(), loads.end(), "ThreadPool");
  ASSERT_NE(it, loads.end());
  // ThreadPool comes directly before RxRasterServices, the 32nd name of the normal list.
  EXPECT_EQ(*(it + 1), "RxRasterServices");
  stop();

  VyLogging::CVyLogging::instance()->clearRecentLines();
  // With the hook gone the mode keeps its initial value, and the pool must stay out although its
  // file can still be found.
  m_host.onStep.clear();
  start();
  EXPECT_FALSE(contains(loaded(), "ThreadPool"));
}

TEST_F(HubSdkStart, GraphicsCacheSwappingIsLeftOffForAutomationAndDebugMode)
{
  struct Case
  {
    bool automation;
    int debugMode2;
    bool attached;
  };
  // The automation case has to come last: its switch is set on the shared host and not taken back,
  // so it would carry over into any case after it.
  for (const Case& c : {Case{false, 0, true}, Case{false, 0x10000000, false}, Case{true, 0, false}}) {
    // The host outlives each round's hub, so a step recorded in the first round would still be
    // found in the second.
    m_host.steps.clear();
    m_host.withHostServices = true;
    if (c.automation)
      m_host.switches.SetIsAutomation();
    // The hook refers to this round's case, and both start() and stop() run before the round ends.
    m_host.onStep[CVyHubStep::RegisterVariables] = [&]() {
      static_cast<noru::test::services::HostServices*>(m_hub->GetHostAppServices())
        ->setDEBUGMODE2(c.debugMode2);
    };
    start();
    EXPECT_EQ(contains(m_host.steps, "AttachGsDataSerializeReactor"), c.attached)
      << c.automation << " " << c.debugMode2;
    stop();
    m_hub.reset();
  }
}

TEST_F(HubSdkStart, FailingStepsOfTheShutdownDoNotStopTheOthers)
{
  start();
  // Set after start(), so the error strikes during shutdown.
  m_host.onStep[CVyHubStep::UnloadFormats] = []() { throw OdError(eInvalidInput); };
  stop();
  EXPECT_TRUE(contains(m_host.steps, "ProfileManagerUninitialized"));
  // ExtCommands is unloaded late, 33rd of 37, so finding it shows that unloading went on for
  // nearly the whole list.
  EXPECT_TRUE(contains(unloaded(), "ExtCommands"));
  const QStringList log =
    VyLogging::CVyLogging::instance()->recentLines(QString::fromLatin1(VyLogging::kSystemLogChannel));
  EXPECT_TRUE(log.contains(QStringLiteral("Uninitialize Networking")));
  EXPECT_TRUE(log.contains(QStringLiteral("Uninitialize Profile Manager")));
  // The SDK itself is stopped in spite of the error.
  EXPECT_FALSE(odIsInitialized());
}

TEST_F(HubSdkStart, ErrorInTheSdkStartEndsStartUpAndStillShutsDown)
{
  // The error comes from a step in the middle of the start, not from a missing module.
  m_host.onStep[CVyHubStep::RegisterVariables] = []() { throw OdError(eInvalidInput); };
  CVySystemServicesImpl& hub = start();
  EXPECT_TRUE(hub.IsApplicationExiting());
  // The box holds the general text alone; the paragraph naming a module appears when an essential
  // one could not be loaded.
  EXPECT_EQ(CVyScriptedAnswers::DefaultedQuestions(),
            QStringList{QStringLiteral("MessageBox: ") + kModulesFailure});
  // A failed start still counts as one, so it needs a stop like any other.
  EXPECT_EQ(hub.GetInitCount(), 1);
  // The steps after the error did not run; the optional tail did.
  EXPECT_FALSE(contains(loaded(), "ExtCommands"));
  EXPECT_EQ(loaded(), (Names{"PDFiumModule", "TD_DgnUnderlay"}));
  const QStringList log =
    VyLogging::CVyLogging::instance()->recentLines(QString::fromLatin1(VyLogging::kSystemLogChannel));
  // The error is logged once, with eInvalidInput shown by its number.
  EXPECT_TRUE(log.filter(QStringLiteral("SDK start failed: OdError 5")).size() == 1)
    << log.join('\n').toStdString();

  stop();
  EXPECT_FALSE(odIsInitialized());
  EXPECT_EQ(CVyEditor::desc(), nullptr);
}

// ---- Further steps of the start --------------------------------------------------------------

TEST_F(HubSdkStart, DefaultScaleListIsWrittenOnlyWhenMissing)
{
  UserAppDataOverride::Refresh();
  noru::test::services::ProfileManager profiles;
  m_host.profileManager = &profiles;
  start();
  // The path is cleaned and given native separators so that it can be compared as text with the
  // one the host recorded.
  const QString expected = QDir::toNativeSeparators(QDir::cleanPath(
    CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, false, false, false).toQString() +
    QStringLiteral("/R21/Support/scalelist.xml")));
  EXPECT_EQ(m_host.savedScaleLists, QStringList{expected});
  stop();
  m_hub.reset();

  // The folder may not exist yet, as the host records the path it was asked to save to.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(expected).path()));
  QFile existing(expected);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  // The file stays empty: its existence is enough to stop the list from being written.
  existing.close();
  // The host keeps its records from one start to the next, so the first start's entry has to go
  // before the second is checked.
  m_host.savedScaleLists.clear();
  start();
  EXPECT_TRUE(m_host.savedScaleLists.isEmpty());
}

TEST_F(HubSdkStart, AddInRegistrationsOfTheUserReachTheRegistry)
{
  {
    // The settings object lives in a block of its own because its destructor writes pending values
    // to the file; start() then finds them there.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                       QCoreApplication::applicationName());
    // The middle part of the key, "Tools", becomes the application's name in the registration
    // checked below.
    settings.setValue(QStringLiteral("Applications/Tools/LOADER"),
                      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tools.lsp")));
    settings.setValue(QStringLiteral("Applications/Tools/DESCRIPTION"), QStringLiteral("Drawing tools"));
  }
  start();
  const auto& registrations = m_host.addInRegistrations();
  // Stops the test when the count is wrong, as the next lines read element 0.
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0].appName, CVyString(L"Tools"));
  EXPECT_EQ(registrations[0].description, CVyString(L"Drawing tools"));
  // The file belongs to the user scope and would outlast the test, so a later start would register
  // the same add-in again.
  QFile::remove(QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                          QCoreApplication::applicationName())
                  .fileName());
}

TEST_F(HubSdkStart, FontConfigurationFailureOnlyWarns)
{
  m_host.fontConfigLoads = false;
  CVySystemServicesImpl& hub = start();
  // One box that warns and leaves the application running, unlike a missing module, which also
  // sets the exit flag.
  EXPECT_EQ(
    CVyScriptedAnswers::DefaultedQuestions(),
    QStringList{QStringLiteral("MessageBox: \"Failed to load the \"fontconfig\" module.\nThe consequence is "
                               "that some fonts are not available.\n\" -> OK")});
  EXPECT_FALSE(hub.IsApplicationExiting());
}

TEST_F(HubSdkStart, PrintConfigurationImportEndsTheRunAfterAllModules)
{
  m_host.switches.SetIsPrintConfigImport();
  // Both the switch and a host that runs the import are needed; the second half takes away just
  // the host's part and leaves the switch set.
  m_host.printConfigImportRuns = true;
  CVySystemServicesImpl& hub = start();
  // The import does not cut the start short: the full list is loaded before the application is
  // told to exit.
  EXPECT_EQ(loaded(), kNormalLoads);
  EXPECT_TRUE(hub.IsApplicationExiting());
  stop();
  m_hub.reset();

  // Without an import engine to run it, the switch changes nothing.
  m_host.printConfigImportRuns = false;
  EXPECT_FALSE(start().IsApplicationExiting());
}

TEST_F(HubSdkStart, QuitVetoedByAReactorKeepsTheApplicationRunning)
{
  class Veto : public OdEditorReactor
  {
  public:
    // Throwing OdEdCancel from beginQuit is how a reactor refuses the quit; quitAborted then tells
    // the reactors that it was called off.
    void beginQuit() override { throw OdEdCancel(); }
    void quitAborted() override { ++aborted; }
    int aborted = 0;
  };
  OdStaticRxObject<Veto> veto;
  CVySystemServicesImpl& hub = start();
  // Added after start(), so it sits on the editor that is installed when ExitApplication asks.
  odedEditor()->addReactor(&veto);
  hub.ExitApplication(3);
  EXPECT_FALSE(hub.IsApplicationExiting());
  EXPECT_EQ(veto.aborted, 1);
  // With the veto gone the same call goes through. The reactor is local to the test and must not
  // stay registered after it.
  odedEditor()->removeReactor(&veto);
  hub.ExitApplication(3);
  EXPECT_TRUE(hub.IsApplicationExiting());
}
} // namespace

// ---- Host services for the underlay module and the open dialog --------------------------------

namespace
{
// What the underlay module was handed, in order ("services" or "null").
std::vector<std::string> g_underlayHandovers;
// Kept at file scope because a factory creates the module object, so the test has no object of its
// own to ask.
OdDbBaseHostAppServices* g_underlayServices = nullptr;

class UnderlayModule : public OdUnderlayModule
{
public:
  void initApp() override {}
  void uninitApp() override {}
  // Records each hand-over, including null, so the test can check both the number of calls and
  // their order.
  void setHostAppServices(OdDbBaseHostAppServices* services) override
  {
    g_underlayServices = services;
    g_underlayHandovers.push_back(services ? "services" : "null");
  }
  OdDbBaseHostAppServices* hostAppServices() const override { return g_underlayServices; }
};
} // namespace

TEST_F(HubSdkStart, TheUnderlayModuleGetsTheHostServicesAndGivesThemBackBeforeTheyGo)
{
  // Built-in modules are found before files.
  odrxRegisterModuleFactory(OdString(L"TD_DgnUnderlay"), &odrxStaticModuleFactory<UnderlayModule>);
  // The list is global and would still hold the entries of an earlier run.
  g_underlayHandovers.clear();
  m_host.withHostServices = true;
  CVySystemServicesImpl& hub = start();
  // Without this check the next line would pass with null on both sides.
  ASSERT_NE(hub.GetHostAppServices(), nullptr);
  EXPECT_EQ(g_underlayServices, hub.GetHostAppServices());
  stop();
  // Taken out again so that later tests in the process get the stub file under this name.
  odrxUnregisterModuleFactory(OdString(L"TD_DgnUnderlay"));
  // Exactly two calls: the services during the start and null during the stop, so the module is
  // not left with a pointer to an object that is gone.
  EXPECT_EQ(g_underlayHandovers, (std::vector<std::string>{"services", "null"}));
  EXPECT_EQ(g_underlayServices, nullptr);
}

TEST_F(HubSdkStart, TheOpenDialogsExtensionFollowsOpenFilterIndex)
{
  m_host.withHostServices = true;
  CVySystemServices& services = start();
  // The setter used below belongs to the tests' own services class, the type this host supplies.
  auto* host = static_cast<noru::test::services::HostServices*>(services.GetHostAppServices());
  ASSERT_NE(host, nullptr);
  // Index 0 gives .dwg, 1 gives .dxf and 2 gives .dwf; 9 has no entry and falls back to .dwg. The
  // index is changed between calls on one hub, so it has to be read anew each time.
  const std::pair<int, const wchar_t*> cases[] = {{0, L".dwg"}, {2, L".dwf"}, {1, L".dxf"}, {9, L".dwg"}};
  for (const auto& c : cases) {
    host->setOPENFILTERINDEX(c.first);
    EXPECT_EQ(services.GetOpenDefaultExtension(), CVyString(c.second)) << c.first;
  }
  // This ends the SDK and the host services but not the hub, so the reference can still be used.
  stop();
  // The services are gone: the first extension.
  EXPECT_EQ(services.GetOpenDefaultExtension(), CVyString(L".dwg"));
}
