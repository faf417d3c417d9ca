// The program's host of the services hub: posted expressions queued through the real hub run in
// order with one event 1267 on its way, and the host's own steps of SDK start and shutdown make
// and drop the network access manager and the execution context and keep the profiles' steps.
#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include "cvydocumentmanager.h"
#include "cvyui.h"

#include "cvyaccessors.h"
#include "cvyappinfo.h"
#include "cvyapplications.h"
#include "cvyautomationapimanager.h"
#include "cvyprofilemanager.h"
#include "cvycustomevent.h"
#include "cvyexecutioncontext.h"
#include "program/cvyprogramsystemserviceshost.h"
#include "services/cvycommandwindowsink.h"
#include "services/cvypathshost.h"
#include "services/cvyprofilemanagerhost.h"
#include "services/cvysystemservicesimpl.h"
#include "services/cvyurldownloader.h"
#include "startup/cvyapplication.h"
#include "startup/vycustomevents.h"
#include "support/fakesystemservices.h"

namespace noru::test::program
{
namespace
{
// Dereferences GetApp() without a check, so the application object must exist before a fixture is
// built: the fixture's host already binds to it in a member initializer.
CVyApplication& app() { return *GetApp(); }

// Records what the command processor was handed instead of running it.
class Host : public CVyProgramSystemServicesHost
{
public:
  using CVyProgramSystemServicesHost::CVyProgramSystemServicesHost;
  // One entry per call, in call order, so comparing the whole vector checks order and number of
  // runs together.
  std::vector<std::string> sent;
  // Reads only the first buffer of the chain. The prefix keeps the flag visible in the record:
  // "(one)" with hiddenCommandAllowed set becomes "hidden:(one)", while null data or a cleared
  // flag leaves "(one)".
  OdResBufPtr VySendCommand(CVyDocument*, const CVySystemServices::CVyExpressionParserData* data,
                            const OdResBufPtr& chain) override
  {
    sent.push_back(std::string(data && data->hiddenCommandAllowed ? "hidden:" : "") +
                   QString::fromWCharArray(chain->getString().c_str()).toStdString());
    // The caller gets a real result buffer, not a null pointer, although nothing was run.
    return OdResBuf::newRb(RTNONE);
  }
};

// Installed on the application object, the filter sees events for other objects too, so it counts
// an event only when both its receiver and its type match. The target must be set to the main
// frame's widget, which is where the run events arrive.
class RunCounter : public QObject
{
public:
  QObject* target = nullptr;
  int arrivals = 0;
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    arrivals +=
      watched == target && event->type() == VyCustomEvents::qtType(VyCustomEvents::RunPostedExpression);
    // Returning false lets the event go on to its receiver. Returning true would swallow it, and
    // the queued expression would not run.
    return false;
  }
};

class ProgramHostTest : public ::testing::Test
{
protected:
  // The hub is installed before InitializeDWGDirect and withdrawn only after
  // UninitializeDWGDirect, so both calls find it in place.
  void SetUp() override
  {
    host.SetMainFrame(&frame);
    SetVySystemServices(&hub);
    app().InitializeDWGDirect({});
  }
  void TearDown() override
  {
    app().UninitializeDWGDirect({});
    SetVySystemServices(nullptr);
  }

  // The order of these members matters: hub points to host and host to frame, and destruction in
  // reverse order removes each user before what it points to.
  FakeMainFrame frame;
  Host host{app()};
  CVySystemServicesImpl hub{&host};
};

TEST_F(ProgramHostTest, ThreeQueuedExpressionsRunInOrderWithOneEventOnItsWay)
{
  RunCounter counter;
  counter.target = &frame.widget;
  app().installEventFilter(&counter);
  CVySystemServices& services = hub;
  for (const wchar_t* expr : {L"(one)", L"(two)", L"(three)"})
    services.QueueExpr(nullptr, OdResBuf::kRtString, expr, RTNONE);
  // The queue belongs to the application, which outlives the fixture. An expression left behind by
  // another test would make this count too high.
  EXPECT_EQ(app().GetPostedExprCount(), 3);
  // Six rounds for three expected events, so that a surplus event would also be delivered and
  // counted.
  for (int i = 0; i < 6; ++i)
    QCoreApplication::sendPostedEvents();
  app().removeEventFilter(&counter);
  EXPECT_EQ(host.sent, (std::vector<std::string>{"hidden:(one)", "hidden:(two)", "hidden:(three)"}));
  EXPECT_EQ(counter.arrivals, 3);
  EXPECT_EQ(app().GetPostedExprCount(), 0);
}

// "(first)" is delivered before the others are queued, and "(last)" is queued while "(later)"
// still waits. The three arrivals are one for "(first)" and two for the other two; an additional
// event for "(last)" would make four.
TEST_F(ProgramHostTest, ExpressionQueuedWhileOthersWaitPostsNoSecondEvent)
{
  RunCounter counter;
  counter.target = &frame.widget;
  app().installEventFilter(&counter);
  CVySystemServices& services = hub;
  services.QueueExpr(nullptr, OdResBuf::kRtString, L"(first)", RTNONE);
  QCoreApplication::sendPostedEvents();
  services.QueueExpr(nullptr, OdResBuf::kRtString, L"(later)", RTNONE);
  services.QueueExpr(nullptr, OdResBuf::kRtString, L"(last)", RTNONE);
  for (int i = 0; i < 4; ++i)
    QCoreApplication::sendPostedEvents();
  app().removeEventFilter(&counter);
  EXPECT_EQ(host.sent, (std::vector<std::string>{"hidden:(first)", "hidden:(later)", "hidden:(last)"}));
  EXPECT_EQ(counter.arrivals, 3);
}

TEST_F(ProgramHostTest, NetworkAccessManagerLivesFromTheProfilesStartToStopNetworking)
{
  // The start done in SetUp has not made a manager, so the one found below comes from the step run
  // here.
  EXPECT_EQ(host.GetNetworkAccessManager(), nullptr);
  host.RunStep(CVyHubStep::ProfileManagerInitialized);
  CVyNetworkAccessManager* network = host.GetNetworkAccessManager();
  ASSERT_NE(network, nullptr);
  // A second start of the profiles keeps the one manager.
  host.RunStep(CVyHubStep::ProfileManagerInitialized);
  EXPECT_EQ(host.GetNetworkAccessManager(), network);
  host.RunStep(CVyHubStep::StopNetworking);
  EXPECT_EQ(host.GetNetworkAccessManager(), nullptr);
}

// The assertion after the first step matters: without it, the final null check would also pass if
// no context had ever been made.
TEST_F(ProgramHostTest, ExecutionContextIsMadeAndDroppedByItsSteps)
{
  host.RunStep(CVyHubStep::CreateExecutionContext);
  ASSERT_NE(host.GetExecutionContext(), nullptr);
  host.RunStep(CVyHubStep::DestroyExecutionContext);
  EXPECT_EQ(host.GetExecutionContext(), nullptr);
}

TEST_F(ProgramHostTest, ProfileStepsStillReachTheInstalledProfiles)
{
  class Profiles : public CVyProfileManagerHost
  {
  public:
    int started = 0;
    int stopped = 0;
    CVyProfileManager* GetProfileManager() override { return nullptr; }
    void OnDWGDirectInitialized() override { ++started; }
    void OnDWGDirectUninitialized() override { ++stopped; }
  } profiles;
  // Declared after profiles, the scope ends before them. Both end before TearDown, so the counts
  // come from the two steps below alone.
  const CVyProfileManagerHostScope scope(profiles);
  host.RunStep(CVyHubStep::ProfileManagerInitialized);
  host.RunStep(CVyHubStep::ProfileManagerUninitialized);
  EXPECT_EQ(profiles.started, 1);
  EXPECT_EQ(profiles.stopped, 1);
  // Drops the network access manager that the ProfileManagerInitialized step made.
  host.RunStep(CVyHubStep::StopNetworking);
}

TEST_F(ProgramHostTest, HostForwardsTheApplicationsPartsAndInstallsThePathsHost)
{
  // Compares addresses: the host must hand out the application's own switches, not a copy.
  EXPECT_EQ(host.GetStartupSwitches(), &app().GetStartupSwitches());
  EXPECT_EQ(host.GetMainFrame(), &frame);
  // QPointer becomes null when its object is deleted, so the check below shows that
  // ClearTranslators deletes the translator and does not merely forget it.
  QPointer<QTranslator> translator = new QTranslator;
  app().SetTranslators({translator.data()});
  host.ClearTranslators();
  EXPECT_TRUE(translator.isNull());
  EXPECT_NE(GetVyPathsHost(), nullptr);
}

TEST_F(ProgramHostTest, HubHandsOutTheHostsOneApplicationsRegistry)
{
  CVyApplications* applications = hub.GetVyApplications();
  ASSERT_NE(applications, nullptr);
  EXPECT_EQ(hub.GetVyApplications(), applications);
  EXPECT_EQ(applications->GetAppCount(), 0);
}

// The registry hears the profile manager from before the profile loads until it stopped, takes
// the installers' registrations as records, and has the ".so" loader while it runs.
TEST_F(ProgramHostTest, TheRegistryHearsTheProfilesAndTakesTheRegistrations)
{
  class Manager : public CVyProfileManager
  {
  public:
    std::vector<CVyProfileManagerReactor*> reactors;
    CVyProfile* ProfileGetCurrent() override { return nullptr; }
    CVyProfile* ProfileGetFixed() override { return nullptr; }
    void addReactor(CVyProfileManagerReactor* reactor) override { reactors.push_back(reactor); }
    // Erases every entry equal to the reactor and ignores one that was not added, so the empty
    // list checked at the end means that the registry really withdrew itself.
    void removeReactor(CVyProfileManagerReactor* reactor) override
    {
      reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
    }
    CVyString GetUserVersion() override { return L"1"; }
  } manager;
  class Profiles : public CVyProfileManagerHost
  {
  public:
    CVyProfileManager* manager = nullptr;
    CVyProfileManager* GetProfileManager() override { return manager; }
    void OnDWGDirectInitialized() override {}
    void OnDWGDirectUninitialized() override {}
  } profiles;
  profiles.manager = &manager;
  const CVyProfileManagerHostScope scope(profiles);

  host.RunStep(CVyHubStep::AddApplicationsToProfileManager);
  ASSERT_EQ(manager.reactors.size(), 1u);
  // The list holds reactor pointers, so the cast leads back to the whole registry object before
  // the comparison. A reactor of another type would give null and fail.
  EXPECT_EQ(dynamic_cast<CVyApplications*>(manager.reactors[0]), hub.GetVyApplications());

  CVyAddInRegistration registration;
  registration.appName = L"Suite";
  registration.loader = L"/opt/tools/suite.lsp";
  registration.loadReasons = 2;
  host.AddAppInfo(registration);
  // An empty registration adds no record, which is why the count below is 1 after two calls.
  host.AddAppInfo(CVyAddInRegistration());
  ASSERT_EQ(hub.GetVyApplications()->GetAppCount(), 1);
  CVyAppInfo* app = hub.GetVyApplications()->GetAppInfo(0);
  EXPECT_EQ(app->GetAppName(), CVyString(L"Suite"));
  EXPECT_EQ(app->GetLoadReasons(), 2);

  host.RunStep(CVyHubStep::InitializeApplications);
  EXPECT_NE(GetVyAutomationApiManager(), nullptr);
  host.RunStep(CVyHubStep::UninitializeApplications);
  EXPECT_EQ(GetVyAutomationApiManager(), nullptr);

  // Must run while manager is alive: the registry is registered with a local object that is gone
  // before TearDown.
  host.RunStep(CVyHubStep::ProfileManagerUninitialized);
  EXPECT_TRUE(manager.reactors.empty());
  host.RunStep(CVyHubStep::StopNetworking);
}

// The program always has a UI manager and a document manager, each made once.
TEST_F(ProgramHostTest, HubHandsOutOneUIManagerAndOneDocumentManager)
{
  CVyUI* ui = hub.GetVyUI();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(hub.GetVyUI(), ui);
  CVyDocumentManager* documents = hub.GetVyDocumentManager();
  ASSERT_NE(documents, nullptr);
  EXPECT_EQ(hub.GetVyDocumentManager(), documents);
  EXPECT_EQ(documents->GetDocumentCount(), 0);
  host.CloseDocuments();
}

// A command-line write reaches the installed command window exactly when it shows prompts, as the
// host tells the hub before the write.
TEST_F(ProgramHostTest, WritesReachTheCommandWindowOnlyWhereItShowsThem)
{
  class Sink : public CVyCommandWindowSink
  {
  public:
    bool shows = false;
    QStringList got;
    CVyDocument* GetDocument() override { return nullptr; }
    void AddPrompt(const CVyString& text, CVyDocument*) override { got << text.toQString(); }
    bool ShowsPrompts() const override { return shows; }
  };
  EXPECT_FALSE(host.ShowsPrompts()) << "no command window";
  hub.Write(L"a", nullptr);
  for (const bool shows : {false, true}) {
    // A new sink for each round starts with an empty list, and the scope declared after it ends
    // first, so the installed pointer does not outlive the sink.
    Sink sink;
    sink.shows = shows;
    CVyCommandWindowSinkScope scope(sink);
    EXPECT_EQ(shows, host.ShowsPrompts());
    hub.Write(L"a", nullptr);
    hub.ExactWriteLine(L"b", nullptr, true);
    hub.ExactWrite(L"c", nullptr, false);
    // With prompts shown, "b" from ExactWriteLine arrives with a line feed on both sides, while
    // "a" and "c" arrive unchanged. With prompts hidden, all three writes must leave the list
    // empty.
    EXPECT_EQ(shows ? QStringList({QStringLiteral("a"), QStringLiteral("\nb\n"), QStringLiteral("c")})
                    : QStringList(),
              sink.got)
      << shows;
  }
}

// Uses no fixture, so no other host of this test is installed. The earlier pointers are saved
// because the host must put back what was there, be it null or not.
TEST(ProgramHostLife, PathsHostAndDownloaderAreWithdrawnWithTheHost)
{
  CVyPathsHost* before = GetVyPathsHost();
  CVyUrlDownloader* downloaderBefore = CVyUrlDownloader::Get();
  {
    CVyProgramSystemServicesHost host(app());
    EXPECT_NE(GetVyPathsHost(), before);
    // Needed beside the next check: if a downloader was installed before, a null pointer would
    // differ from it and pass.
    EXPECT_NE(CVyUrlDownloader::Get(), nullptr);
    EXPECT_NE(CVyUrlDownloader::Get(), downloaderBefore);
  }
  EXPECT_EQ(GetVyPathsHost(), before);
  EXPECT_EQ(CVyUrlDownloader::Get(), downloaderBefore);
}
} // namespace
} // namespace noru::test::program
