/*
 * Keeps a table of the places where the program plugs its own implementations into other parts,
 * and reports which of them are filled. Each row names the place, the implementation expected
 * there, who installs it, the phase in which it is checked, and a test. A report runs the tests of
 * one phase in table order, logs a line for each row and returns the names of the rows that
 * failed. The tests inspect live objects and recorded steps at that moment, so the result depends
 * on when the report is made.
 */
#include "program/cvyprogramseams.h"

#include "cvyplpreviewengine.h"

#include "cvyaccessors.h"
#include "cvycustomimagetransformhelper.h"
#include "cvydocumentwindow.h"
#include "cvygltiledtexture.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"
#include "cvysecurity.h"
#include "documents/cvycustomimagetransformhelperimpl.h"
#include "documents/cvygsdataserializerimpl.h"
#include "hostservices/cvyfontquestion.h"
#include "hostservices/cvyioimpl.h"
#include "hostservices/cvyundocontrollers.h"
#include "hostservices/cvyvariableshost.h"
#include "mainwindow/cvycommandline.h"
#include "mainwindow/cvycommandwindowoutput.h"
#include "mainwindow/cvyoptiontoolbar.h"
#include "preferences/cvypreferenceshost.h"
#include "preferences/cvysettingsimpl.h"
#include "program/cvyprogramcommandshost.h"
#include "program/cvyprogrameventfilterhost.h"
#include "program/cvyprogramfontquestion.h"
#include "program/cvyprogramgatehost.h"
#include "program/cvyprogramgraphicsdriver.h"
#include "program/cvyprogrammaintrackerhost.h"
#include "program/cvyprogrampreferenceshost.h"
#include "program/cvyprogramprofiles.h"
#include "program/cvyprogramsystemserviceshost.h"
#include "program/cvyprogramuserinput.h"
#include "program/cvyprogramvariableshost.h"
#include "services/cvycommandwindowsink.h"
#include "services/cvynetworkcookiestore.h"
#include "services/cvypathshost.h"
#include "services/cvyprofilemanagerhost.h"
#include "services/cvyscriptengineimpl.h"
#include "services/cvysettingsxmlreader.h"
#include "services/cvysystemservicesimpl.h"
#include "services/cvyurldownloader.h"
#include "sharedui/cvynanetwork.h"
#include "sharedui/cvyuidialog.h"
#include "startup/cvycookiejar.h"
#include "startup/cvyeventfilterhost.h"
#include "startup/cvyhttpurldownloader.h"
#include "userinput/cvymaintracker.h"
#include "userinput/cvyuseriohost.h"
#include "cvyresources.h"

namespace
{
// The hub's host the report is about; after the SDK shutdown the kernel no longer has the hub.
CVyProgramSystemServicesHost* g_reportedHost = nullptr;

// The host found through the hub comes first; g_reportedHost is used only when that lookup fails.
// Since it is set only while VyReportProgramSeams runs, a test called straight from the table once
// the hub is gone finds no host and answers false.
CVyProgramSystemServicesHost* programHost()
{
  auto* hub = dynamic_cast<CVySystemServicesImpl*>(GetVySystemServices());
  auto* host = hub ? dynamic_cast<CVyProgramSystemServicesHost*>(hub->GetHost()) : nullptr;
  return host ? host : g_reportedHost;
}

// Checks the class of the installed object and not merely that there is one, so a default host of
// the base class counts as not filled. It takes a reference and suits accessors that return one;
// rows whose accessor returns a pointer do the cast themselves, where null simply gives false.
template <typename Program, typename Seam>
bool holds(Seam& installed)
{
  return dynamic_cast<Program*>(&installed) != nullptr;
}

// Asks the host's own record of the steps it has run. The answer is about the past, which is why
// it still works for the shutdown steps, when the objects they dealt with are gone.
bool ranStep(CVyHubStep step)
{
  CVyProgramSystemServicesHost* host = programHost();
  return host && host->RanStep(step);
}

bool cookieStore()
{
  const CVyNetworkCookieStore::Factory factory = CVyNetworkCookieStore::factory();
  using Create = CVyNetworkCookieStore* (*)(QObject*);
  // target gives a pointer only if the stored callable has exactly the type asked for. An empty
  // factory, or a lambda that wraps CVyCookieJar::Create, gives nullptr and counts as not filled,
  // so the function has to be installed as a plain function pointer.
  const Create* target = factory.template target<Create>();
  return target && *target == &CVyCookieJar::Create;
}

// The tests are only stored when this table is initialised and run later, during a report, so
// building it needs no hub. The order of the rows is the order of the log lines and of the
// returned names. Only the name and the implementation text reach the log, and both are read as
// Latin-1. A new row needs a phase in which its test can be true: one that looks at a live host
// belongs to Running, one that looks at cleanup to ShutDown.
const std::vector<CVyProgramSeam> kSeams = {
  {"CVySystemServicesHost", "CVyProgramSystemServicesHost", "main: the hub's host",
   CVyProgramSeamPhase::Running,
   [] {
     // Goes to the hub directly and not through programHost, whose fallback would call this row
     // filled even with no hub to hold the host.
     auto* hub = dynamic_cast<CVySystemServicesImpl*>(GetVySystemServices());
     return hub && dynamic_cast<CVyProgramSystemServicesHost*>(hub->GetHost()) != nullptr;
   }},
  {"CVySettingsXmlReader", "CVySettingsImpl::ReadXmlFile", "main: CVySettingsXmlReaderScope",
   CVyProgramSeamPhase::Running,
   [] { return CVySettingsXmlReader::Installed() == &CVySettingsImpl::ReadXmlFile; }},
  {"CVyAppDataProgress", "the application-data manager's progress", "CVyApplication, for its life",
   CVyProgramSeamPhase::Running, [] { return GetVyAppDataProgress() != nullptr; }},
  {"CVyVariablesHost", "CVyProgramVariablesHost", "main: CVyVariablesHostScope", CVyProgramSeamPhase::Running,
   [] { return holds<CVyProgramVariablesHost>(VyVariablesHost()); }},
  {"CVyNetworkCookieStore", "CVyCookieJar::Create", "CVyProgramSystemServicesHost, for its life",
   CVyProgramSeamPhase::Running, &cookieStore},
  {"CVyProfileManagerHost", "CVyProgramProfiles", "main: CVyProfileManagerHostScope",
   CVyProgramSeamPhase::Running,
   [] { return dynamic_cast<CVyProgramProfiles*>(CVyProfileManagerHost::Installed()) != nullptr; }},
  {"CVyCommandProcessorHost", "CVyProgramCommandsHost", "main: CVyCommandProcessorHostScope",
   CVyProgramSeamPhase::Running,
   [] { return holds<CVyProgramCommandsHost>(CVyCommandProcessorHost::Get()); }},
  {"CVyFontQuestion", "CVyProgramFontQuestion", "main: CVyFontQuestionScope", CVyProgramSeamPhase::Running,
   [] { return dynamic_cast<CVyProgramFontQuestion*>(CVyFontQuestion::Get()) != nullptr; }},
  {"CVyGraphicsDriver", "CVyProgramGraphicsDriver", "main: CVyGraphicsDriverScope",
   CVyProgramSeamPhase::Running,
   [] { return dynamic_cast<CVyProgramGraphicsDriver*>(CVyGraphicsDriver::Installed()) != nullptr; }},
  {"CVyIMBRAQTGateHost", "CVyProgramGateHost", "main: CVyIMBRAQTGateHostScope", CVyProgramSeamPhase::Running,
   [] { return holds<CVyProgramGateHost>(CVyIMBRAQTGateHost::Get()); }},
  {"CVyEventFilterHost", "CVyProgramEventFilterHost", "main: CVyEventFilterHostScope",
   CVyProgramSeamPhase::Running, [] { return holds<CVyProgramEventFilterHost>(CVyEventFilterHost::Get()); }},
  {"CVyUrlDownloader", "CVyHttpUrlDownloader", "CVyProgramSystemServicesHost, for its life",
   CVyProgramSeamPhase::Running,
   [] { return dynamic_cast<CVyHttpUrlDownloader*>(CVyUrlDownloader::Get()) != nullptr; }},
  {"CVyDocumentWindow::SetFactory", "CVyDocumentWindowImpl", "main: CVyDocumentWindowImpl::InstallFactory",
   CVyProgramSeamPhase::Running, [] { return CVyDocumentWindow::HasFactory(); }},
  {"CVyUserIOHost", "CVyProgramUserIOHost", "main: CVyUserIOHostScope", CVyProgramSeamPhase::Running,
   [] { return holds<CVyProgramUserIOHost>(CVyUserIOHost::Get()); }},
  {"CVyPreferencesHost", "CVyProgramPreferencesHost", "main: CVyPreferencesHostScope",
   CVyProgramSeamPhase::Running, [] { return holds<CVyProgramPreferencesHost>(CVyPreferencesHost::Get()); }},
  {"CVyOptionToolBar::KeywordSource", "VyPromptKeywordActions", "main: KeywordSourceScope",
   CVyProgramSeamPhase::Running, [] { return CVyOptionToolBar::HasKeywordSource(); }},
  {"CVyCommandLine::HistorySource", "VyBrowseCommandHistory", "main: HistorySourceScope",
   CVyProgramSeamPhase::Running, [] { return CVyCommandLine::HasHistorySource(); }},
  {"CVyUIDialogHost", "the kit dialog host of documents", "main: CVyKitDialogHostInstall",
   CVyProgramSeamPhase::Running, [] { return VyUIKit::CVyUIDialogHost::IsInstalled(); }},
  {"CVyNANetworkHost", "the kit network host of services", "main: CVyKitNetworkHostInstall",
   CVyProgramSeamPhase::Running, [] { return VyUIKit::CVyNANetworkHost::Get() != nullptr; }},
  {"CVyCommandWindowSink", "CVyCommandWindowOutput", "CVyMainWindowImpl, for its life",
   CVyProgramSeamPhase::Running,
   [] { return dynamic_cast<CVyCommandWindowOutput*>(CVyCommandWindowSink::Installed()) != nullptr; }},
  {"CVyMainTrackerHost", "CVyProgramMainTrackerHost", "main: CVyMainTrackerHostScope",
   CVyProgramSeamPhase::Running, [] { return holds<CVyProgramMainTrackerHost>(CVyMainTrackerHost::Get()); }},
  {"CVyPathsHost", "the paths host of CVyProgramSystemServicesHost",
   "CVyProgramSystemServicesHost, for its life", CVyProgramSeamPhase::Running,
   [] {
     // Compares addresses, not classes: the installed paths host must be the very object that the
     // program's host returns, so a second object of the same class would fail.
     CVyProgramSystemServicesHost* host = programHost();
     return host && GetVyPathsHost() == host->GetPathsHost();
   }},
  {"CVyScriptEngine", "CVyScriptEngineImpl", "CVyApplication, for its life", CVyProgramSeamPhase::Running,
   [] { return dynamic_cast<CVyScriptEngineImpl*>(GetVyScriptEngine()) != nullptr; }},
  {"CVyScriptEngineImpl::SetQueueParserFactory", "the command parser of main", "main: ScriptQueueFactory",
   CVyProgramSeamPhase::Running, [] { return CVyScriptEngineImpl::HasQueueParserFactory(); }},
  {"CVyResources", "CVyResourcesImpl", "main: ResourcesRegistration", CVyProgramSeamPhase::Running,
   [] { return dynamic_cast<CVyResourcesImpl*>(GetVyResources()) != nullptr; }},
  {"CVySecurity", "the trusted-path test of CVyProgramSystemServicesHost", "the hub, from its host",
   CVyProgramSeamPhase::Running, [] { return GetVySecurity() != nullptr; }},
  {"CVySystemServices::GetVyIO", "CVyIOImpl", "CVyProgramSystemServicesHost::GetIO",
   CVyProgramSeamPhase::Running,
   [] {
     // The IO object is reached through the hub, so a missing hub, a missing object and an object
     // of another class all give false.
     CVySystemServices* hub = GetVySystemServices();
     return hub && dynamic_cast<CVyIOImpl*>(hub->GetVyIO()) != nullptr;
   }},
  {"CVySystemServices::StopATFBomb", "CVyApplication::StopATFBomb",
   "CVyProgramSystemServicesHost::StopATFBomb", CVyProgramSeamPhase::Running,
   [] { return programHost() != nullptr; }},
  {"CVyPlPreviewEngine::SetPreviewDialog", "CVyPreviewDialogImp (CVyDlgPlotPreview)",
   "the hub; CVyProgramSystemServicesHost::RunPlotPreview", CVyProgramSeamPhase::Running,
   [] { return programHost() != nullptr && CVyPlPreviewEngine::GetPreviewDialog() != nullptr; }},
  {"CVyCustomImageTransformHelper", "CVyCustomImageTransformHelperImpl",
   "main: SetCustomImageTransformHelper", CVyProgramSeamPhase::Running,
   [] {
     // A dynamic_cast of null gives null, so an absent helper and one of another class are
     // reported alike.
     return dynamic_cast<CVyCustomImageTransformHelperImpl*>(GetCustomImageTransformHelper()) != nullptr;
   }},
  {"hub step RegisterDocumentClasses", "document, undo controller and file buffer classes",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::Running,
   [] { return ranStep(CVyHubStep::RegisterDocumentClasses) && VyUndoControllerClassesRegistered(); }},
  {"hub step AttachEditorReactor", "the editor and grip update reactors",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::Running,
   [] { return ranStep(CVyHubStep::AttachEditorReactor); }},
  {"hub step CreateExecutionContext", "CVyExecutionContextImpl", "CVyProgramSystemServicesHost::RunStep",
   CVyProgramSeamPhase::Running, [] { return ranStep(CVyHubStep::CreateExecutionContext); }},
  {"hub step SetTextureSizeLimit", "CVyGLTiledTexture::kTextureSizeLimit from OPENGLTEXTURESIZEMAX",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::Running,
   [] {
     // Checks the effect as well as the step: the limit must still equal the current setting. If
     // the step had stored 4096 and the setting now read 8192, the row would be reported as not
     // filled although the step ran.
     CVySystemServices* hub = GetVySystemServices();
     auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
     return ranStep(CVyHubStep::SetTextureSizeLimit) && host &&
            CVyGLTiledTexture::kTextureSizeLimit == host->getOPENGLTEXTURESIZEMAX();
   }},
  {"hub step AttachGsDataSerializeReactor", "CVyGsDataSerializeReactor",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::Running,
   [] {
     // host may be null here. ranStep looks up the same host and gives false when there is none,
     // so it has to stay first in the condition: it keeps the calls on host from being reached.
     CVyProgramSystemServicesHost* host = programHost();
     return ranStep(CVyHubStep::AttachGsDataSerializeReactor) && host->GetGsDataSerializeReactor() &&
            host->GetGsDataSerializeReactor()->GetSerializer().IsInitialized();
   }},
  {"hub step ProfileManagerMainFrameCreated", "CVyProfileManagerImpl::OnMainFrameCreated",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::Running,
   [] { return ranStep(CVyHubStep::ProfileManagerMainFrameCreated); }},
  {"hub step LoadUISettings", "CVyMainWindowLayout::load of the current profile's store",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::Running,
   [] { return ranStep(CVyHubStep::LoadUISettings); }},
  {"hub step ApplyMainWindowLayout", "CVyMainWindowLayout::applyTo the main window",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::Running,
   [] { return ranStep(CVyHubStep::ApplyMainWindowLayout); }},
  {"hub step InitializeApplications", "CVyApplicationsImpl::Initialize",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::Running,
   [] { return ranStep(CVyHubStep::InitializeApplications); }},
  {"hub step UninitializeApplications", "CVyApplicationsImpl::Uninitialize",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::ShutDown,
   [] { return ranStep(CVyHubStep::UninitializeApplications); }},
  {"hub step DestroyDocuments", "the documents closed", "CVyProgramSystemServicesHost::RunStep",
   CVyProgramSeamPhase::ShutDown, [] { return ranStep(CVyHubStep::DestroyDocuments); }},
  {"hub step DetachEditorReactor", "the editor and grip update reactors",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::ShutDown,
   [] { return ranStep(CVyHubStep::DetachEditorReactor); }},
  {"hub step DestroyExecutionContext", "CVyExecutionContextImpl", "CVyProgramSystemServicesHost::RunStep",
   CVyProgramSeamPhase::ShutDown, [] { return ranStep(CVyHubStep::DestroyExecutionContext); }},
  {"hub step UnregisterDocumentClasses", "document, undo controller and file buffer classes",
   "CVyProgramSystemServicesHost::RunStep", CVyProgramSeamPhase::ShutDown,
   [] { return ranStep(CVyHubStep::UnregisterDocumentClasses) && !VyUndoControllerClassesRegistered(); }},
  {"hub step UnloadWebView", "CVyWebWidgetManager::UnloadModule", "CVyProgramSystemServicesHost::RunStep",
   CVyProgramSeamPhase::ShutDown, [] { return ranStep(CVyHubStep::UnloadWebView); }},
};
} // namespace

// Returns the table itself and not a copy; the reference stays valid until static objects are
// destroyed.
const std::vector<CVyProgramSeam>& VyProgramSeams() { return kSeams; }

// The two phases need separate calls, because some rows exclude each other:
// RegisterDocumentClasses wants the undo controller classes registered, while
// UnregisterDocumentClasses wants them gone. The caller picks the moment; nothing here checks that
// the program has really reached the phase it passes.
QStringList VyReportProgramSeams(CVyProgramSeamPhase phase, CVyProgramSystemServicesHost& host)
{
  // Must be set before the first test runs, since programHost falls back on it, and the host has
  // to stay alive until the loop is done.
  g_reportedHost = &host;
  QStringList empty;
  for (const CVyProgramSeam& seam : kSeams) {
    // Rows of the other phase are passed over before their test is called, so they appear neither
    // in the log nor in the result.
    if (seam.phase != phase)
      continue;
    // A row without a test counts as not filled; checking seam.filled first keeps a missing test
    // from being called.
    const bool filled = seam.filled && seam.filled();
    const QString name = QString::fromLatin1(seam.name);
    // Only failures are collected, so an empty list means that each row of this phase passed.
    if (!filled)
      empty << name;
    // A filled row logs, for example, "Seam CVyFontQuestion: CVyProgramFontQuestion"; one that is
    // not filled ends in "no host installed", also when it stands for a hub step. The
    // implementation text comes from the table and not from the object found, so for tests that
    // check only presence, such as HasFactory, it tells what is expected there. Both values go
    // into one arg call, so a percent sign in the first could not be taken for a placeholder of
    // the second.
    VyLogging::CVyLogging::instance()->WriteToLog(
      QStringLiteral("Seam %1: %2")
        .arg(name, filled ? QString::fromLatin1(seam.implementation) : QStringLiteral("no host installed")),
      QString::fromLatin1(VyLogging::kSystemLogChannel));
  }
  // Cleared once the loop is done, so that no pointer to the caller's host is left behind for a
  // later call of programHost.
  g_reportedHost = nullptr;
  return empty;
}
