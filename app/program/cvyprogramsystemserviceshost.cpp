#include "program/cvyprogramsystemserviceshost.h"

#include "program/cvybatchrun.h"
#include "program/cvydlgplotpreview.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <QFileInfo>
#include <QStatusBar>
#include <QTabBar>
#include <QWidget>
#include <QTimer>

#include "EdCommand.h"
#include "EdCommandStack.h"
#include "RxDictionary.h"
#include "cvyautocompletehandler.h"
#include "cvyfilebuf.h"
#include "documents/cvyeditorreactorimpl.h"
#include "documents/cvygsdataserializerimpl.h"
#include "hostservices/cvyioimpl.h"
#include "services/cvynohostinstalled.h"
#include "services/cvycommandwindowsink.h"
#include "documents/cvygripupdatereactorimpl.h"
#include "docking/cvydockwidgetimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "services/cvyprofilemanagerhost.h"
#include "cvyaccessors.h"
#include "cvygltiledtexture.h"
#include "cvyhostappservices.h"
#include "cvysecurity.h"
#include "cvyappinfo.h"
#include "cvyautomationapimanager.h"
#include "cvyexecutioncontext.h"
#include "cvyexpressionparser.h"
#include "cvyutils.h"
#include "services/cvystartupswitches.h"

#include "RxObjectImpl.h"
#include "actionrecorder/cvyactionmacromanagerimpl.h"
#include "commands/cvybedituireactor.h"
#include "devapi/cvyapiimpl.h"
#include "devapi/cvymousehookcommand.h"
#include "commands/cvycommandcontextimpl.h"
#include "customisation/cvyuiimpl.h"
#include "documents/cvydocumentmanagerfactory.h"
#include "mainwindow/cvymfcuiimpl.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "preferences/cvysettingsimpl.h"
#include "cvydocumentmanager.h"
#include "cvywebview.h"
#include "commands/cvyexecutioncontextimpl.h"
#include "commands/cvylispmodule.h"
#include "commands/cvymacroparser.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "hostservices/cvyundocontrollers.h"
#include "documents/cvyxrefsymbolsreactor.h"
#include "moduleservices/cvyapplicationsimpl.h"
#include "moduleservices/cvyddextensionimpl.h"
#include "moduleservices/cvyvlapihelperimpl.h"
#include "moduleservices/cvyentityoverrules.h"
#include "moduleservices/cvyimbraqtgateimpl.h"
#include "services/cvynetworkaccessmanagerimpl.h"
#include "services/cvysystemservicesimpl.h"
#include "startup/cvyapplication.h"
#include "startup/cvycookiejar.h"
#include "startup/cvyextendedapimodule.h"
#include "startup/vysdkservices.h"

// The command line completes the names of the registered commands: the list follows the command
// stack as modules add and remove theirs.
class CVyCommandNamesReactor : public OdEdCommandStackReactor
{
public:
  void addRef() override {}
  void release() override {}
  void commandAdded(OdEdCommand*) override { Refresh(nullptr); }
  void commandWillBeRemoved(OdEdCommand* command) override { Refresh(command); }

  // Every global name but the internal ones (a leading dot), without the one about to go.
  static void Refresh(OdEdCommand* leaving)
  {
    CVyAutocompleteHandler* handler = CVyAutocompleteHandler::getInstance();
    OdEdCommandStackPtr stack = odedRegCmds();
    if (!handler || stack.isNull())
      return;
    QStringList names;
    for (OdRxIteratorPtr it = stack->newIterator(); !it.isNull() && !it->done(); it->next()) {
      OdEdCommandPtr command = OdEdCommand::cast(it->object());
      if (command.isNull() || command.get() == leaving)
        continue;
      const QString name = CVyString(command->globalName()).toQString();
      if (!name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !names.contains(name, Qt::CaseInsensitive))
        names << name;
    }
    names.sort(Qt::CaseInsensitive);
    handler->setCandidates(names);
  }
};

CVyProgramSystemServicesHost::CVyProgramSystemServicesHost(CVyApplication& app)
  : m_app(app), m_cookieStore(&CVyCookieJar::Create), m_downloaderScope(&m_downloader),
    m_applications(std::make_unique<CVyApplicationsImpl>()), m_previousPathsHost(InstalledVyPathsHost()),
    m_lispHelper(std::make_unique<CVyLispHelperUtilsImpl>()),
    m_layouts{std::make_unique<CVyMainWindowLayout>(CVyMainWindowLayout::NoDocumentLayout),
              std::make_unique<CVyMainWindowLayout>(CVyMainWindowLayout::DocumentLayout)}
{
  // The command libraries find the gate by its registration; naming it keeps it in the program.
  CVyIMBRAQTGateImpl::Instance();
  // The paths and initial folders write their variables into the hub's host services, which
  // save them with the others.
  SetVyPathsHost(&m_pathsHost);
  // The main window's frames find their stored records here as they are added.
  VySetMainWindowLayouts(m_layouts[0].get(), m_layouts[1].get());
}

CVyProgramSystemServicesHost::~CVyProgramSystemServicesHost()
{
  if (vyMainWindowLayout(CVyMainWindowLayout::DocumentLayout) == m_layouts[1].get())
    VySetMainWindowLayouts(nullptr, nullptr);
  CloseDocuments();
  m_gsSwap.reset();
  // Normally gone with the add-in registry's stop; a stack that still runs must not keep it.
  if (m_commandNames && odrxSysRegistry()) {
    if (OdEdCommandStackPtr stack = odedRegCmds())
      stack->removeReactor(m_commandNames.get());
  }
  delete m_context;
  if (m_network) {
    m_network->saveSettings();
    delete m_network;
  }
  if (InstalledVyPathsHost() == &m_pathsHost)
    SetVyPathsHost(m_previousPathsHost == &m_pathsHost ? nullptr : m_previousPathsHost);
}

OdRxSystemServicesPtr CVyProgramSystemServicesHost::CreateSystemServices()
{
  return VyCreateSdkSystemServices();
}
namespace
{
// The trusted-path test of the run, which also trusts the one script file the user named on the
// command line to start this run with (and nothing else beside it).
class CVyProgramSecurity : public CVySecurity
{
public:
  CVyProgramSecurity(CVySecurity* inner, QString startupScript)
    : m_inner(inner), m_startupScript(std::move(startupScript))
  {}
  bool IsPathTrusted(const CVyString& path) override
  {
    if (!m_startupScript.isEmpty()) {
      const QString canonical = QFileInfo(path.toQString()).canonicalFilePath();
      if (!canonical.isEmpty() && canonical == m_startupScript)
        return true;
    }
    return m_inner && m_inner->IsPathTrusted(path);
  }
  QString WhyUntrusted(const CVyString& path) override
  {
    return m_inner ? m_inner->WhyUntrusted(path) : CVySecurity::WhyUntrusted(path);
  }

private:
  std::unique_ptr<CVySecurity> m_inner;
  QString m_startupScript;
};

// The script switch as given: a file of the start folder, or a path.
QString startupScriptFile(const CVyStartupSwitches& switches)
{
  const QString raw = switches.GetScriptAsGiven().toQString();
  return raw.isEmpty() ? QString() : QFileInfo(raw).canonicalFilePath();
}
} // namespace

CVySecurity* CVyProgramSystemServicesHost::CreateSecurity()
{
  return new CVyProgramSecurity(VyCreateSecurity(), startupScriptFile(m_app.GetStartupSwitches()));
}
OdRxDLinkerReactor* CVyProgramSystemServicesHost::GetAutoModuleLoader() { return VyGetAutoModuleLoader(); }

const CVyStartupSwitches* CVyProgramSystemServicesHost::GetStartupSwitches() const
{
  return &m_app.GetStartupSwitches();
}

bool CVyProgramSystemServicesHost::IsActiveX() const { return m_app.IsActiveX(); }
CVyMainFrame* CVyProgramSystemServicesHost::GetMainFrame() { return m_mainFrame; }

void CVyProgramSystemServicesHost::AddPostedExpr(const CVySystemServices::CVyExpressionParserData& data,
                                                 const OdResBufPtr& chain)
{
  m_app.AddPostedExpr(data, chain);
}

bool CVyProgramSystemServicesHost::GetPostedExpr(PostedExpr& entry)
{
  CVyPostedExpr posted;
  if (!m_app.GetPostedExpr(posted))
    return false;
  entry.data = posted.data;
  entry.chain = posted.chain;
  return true;
}

int CVyProgramSystemServicesHost::GetPostedExprCount() const { return m_app.GetPostedExprCount(); }
void CVyProgramSystemServicesHost::ClearTranslators() { m_app.SetTranslators({}); }

OdResBufPtr CVyProgramSystemServicesHost::VySendCommand(
  CVyDocument* document, const CVySystemServices::CVyExpressionParserData* data, const OdResBufPtr& chain)
{
  return CVyMacroParser::VySendCommand(document, data, chain);
}

CVyApplications* CVyProgramSystemServicesHost::GetApplications() { return m_applications.get(); }

void CVyProgramSystemServicesHost::AddInRefused(const QString& message)
{
  CVyBatchRun& run = CVyBatchRun::Instance();
  if (run.IsHeadless()) {
    run.Fail(message);
    return;
  }
  // The command window comes later in the start.
  QTimer::singleShot(0, [message]() {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(message), nullptr, false);
  });
}

void CVyProgramSystemServicesHost::AddAppInfo(const CVyAddInRegistration& registration)
{
  CVySystemServicesHost::AddAppInfo(registration);
  if (registration.loader.isEmpty())
    return;
  CVyAppInfo* app = m_applications->CreateAppInfo(registration.loader);
  app->SetAppName(registration.appName);
  app->SetLoadReasons(registration.loadReasons);
  app->SetAppDesc(registration.description);
  app->SetManaged(registration.managed);
  app->SetGroupNames(registration.groupNames);
  app->SetLocalCommandNames(registration.localCommandNames);
  app->SetGlobalCommandNames(registration.globalCommandNames);
}

CVyUI* CVyProgramSystemServicesHost::GetUI()
{
  // Made on first use: the program always has its UI manager, also without a main window.
  if (!m_ui)
    m_ui = std::make_unique<CVyUIImpl>();
  return m_ui.get();
}

CVyDocumentManager* CVyProgramSystemServicesHost::GetDocumentManager()
{
  if (!m_documents) {
    m_documents = VyCreateDocumentManager();
    if (m_documents && m_gsSwap)
      m_documents->AddReactor(m_gsSwap.get());
  }
  return m_documents;
}

CVyDatabase* CVyProgramSystemServicesHost::GetXrefRootDatabase()
{
  return VyEditorReactor().GetXrefRootDatabase();
}

void CVyProgramSystemServicesHost::CloseDocuments()
{
  CVyDocumentManager* documents = m_documents;
  m_documents = nullptr;
  if (CVyProfileManagerImpl* profiles = CVyProfileManagerImpl::Instance())
    if (CVyProfileImpl* fixed = profiles->ProfileGetFixed(); fixed && fixed->GetRecentFiles())
      fixed->GetRecentFiles()->Detach(documents);
  VyDestroyDocumentManager(documents);
}

void CVyProgramSystemServicesHost::SetMainWindow(CVyMainWindowImpl* window)
{
  m_mainWindow = window;
  SetMainFrame(window);
}

CVyDocument* CVyProgramSystemServicesHost::GetCommandWindowDocument()
{
  if (CVyDocument* shown = CVySystemServicesHost::GetCommandWindowDocument())
    return shown;
  return m_documents ? m_documents->GetActiveDocument() : nullptr;
}

// A window that shows nothing (no interface) is asked nothing more.
bool CVyProgramSystemServicesHost::ShowsPrompts()
{
  CVyCommandWindowSink* sink = CVyCommandWindowSink::Installed();
  return sink && sink->ShowsPrompts();
}

void CVyProgramSystemServicesHost::AddPrompt(const CVyString& text, CVyDocument* document)
{
  CVyCommandWindowSink* sink = CVyCommandWindowSink::Installed();
  if (!sink || !sink->ShowsPrompts())
    return;
  // Input whose command output is suppressed is not shown, nor are the echoes of its answers.
  CVyExecutionContext* running = CVyExecutionContext::GetActiveVyExecutionContext();
  CVyExpressionParser* parser = running ? running->GetVyExpressionParser() : nullptr;
  if (parser && parser->IsCommandOutputSuppressed())
    return;
  sink->AddPrompt(text, document);
}

CVyHostAppServices* CVyProgramSystemServicesHost::CreateHostAppServices()
{
  return OdRxObjectImpl<CVyHostAppServicesImpl>::createObject().detach();
}

CVyNetworkAccessManager* CVyProgramSystemServicesHost::GetNetworkAccessManager() { return m_network; }

CVyIO* CVyProgramSystemServicesHost::GetIO()
{
  if (!m_io)
    m_io = std::make_unique<CVyIOImpl>();
  return m_io.get();
}

void CVyProgramSystemServicesHost::StopATFBomb() { m_app.StopATFBomb(); }

int CVyProgramSystemServicesHost::RunPlotPreview(CVyPlPreviewEngine* engine, CVyPreviewParameters& params)
{
  CVyDlgPlotPreview window(engine, params, nullptr);
  return window.exec() == 1 ? 1 : 2;
}

CVyAPI* CVyProgramSystemServicesHost::GetApplicationAPI()
{
  if (!m_applicationApi)
    m_applicationApi = std::make_unique<CQPXWrapper>();
  return m_applicationApi.get();
}

CVyActionMacroManager* CVyProgramSystemServicesHost::GetActionMacroManager() const
{
  return m_actionMacros.get();
}

namespace
{
// The hub's steps that this program leaves empty on purpose: the areas they set up belong to
// outside libraries whose stand-ins start themselves (render base, plotting, file dialogs, fonts,
// geometry), or to settings the customisation's files bring. They run without a trace; any other
// step without a case here is a forgotten wiring and says so in the log.
constexpr CVyHubStep kStepsWithNothingToDo[] = {
  CVyHubStep::InitializeVyRenderBase,      CVyHubStep::UninitializeVyRenderBase,
  CVyHubStep::RegisterVariables,           CVyHubStep::RegisterEditingClasses,
  CVyHubStep::UnregisterEditingClasses,    CVyHubStep::AttachLayoutPaperPE,
  CVyHubStep::RegisterViewClasses,         CVyHubStep::UnregisterViewClasses,
  CVyHubStep::ReplaceViewProtocolExtensions, CVyHubStep::RestoreViewProtocolExtensions,
  CVyHubStep::RegisterPreviewClasses,      CVyHubStep::UnregisterPreviewClasses,
  CVyHubStep::StartNetworking,             CVyHubStep::InitVLAPILoader,
  CVyHubStep::UninitVLAPILoader,           CVyHubStep::CheckSystemLanguage,
  CVyHubStep::SaveSystemLanguage,          CVyHubStep::CreateUnknownCommandRecorder,
  CVyHubStep::InitVLR,                     CVyHubStep::InitPlot,
  CVyHubStep::UninitPlot,                  CVyHubStep::PlotSettingsShutdown,
  CVyHubStep::CreateFileDialog,            CVyHubStep::DestroyFileDialog,
  CVyHubStep::SetPreviewDialog,            CVyHubStep::CreateObjectManager,
  CVyHubStep::InitGiXForm,                 CVyHubStep::CreateGeomUtils,
  CVyHubStep::DestroyGeometryServices,     CVyHubStep::LoadBigFontCodepages,
  CVyHubStep::AttachGripUpdateReactor,     CVyHubStep::CreateMouseHookCommand,
  CVyHubStep::InitOverrideHandlers,        CVyHubStep::UninitOverrideHandlers,
  CVyHubStep::LoadDocumentWindowSettings,  CVyHubStep::SaveDocumentWindowSettings,
  CVyHubStep::MainWindowLayoutsFromWorkspace, CVyHubStep::LoadToolBarLayout,
  CVyHubStep::UnloadFormats,               CVyHubStep::CloseCloudBrowser,
  CVyHubStep::RasterImageCacheShutdown,
};

bool VyHasNothingToDo(CVyHubStep step)
{
  return std::find(std::begin(kStepsWithNothingToDo), std::end(kStepsWithNothingToDo), step) !=
         std::end(kStepsWithNothingToDo);
}
} // namespace

void CVyProgramSystemServicesHost::RunStep(CVyHubStep step)
{
  bool handled = true;
  switch (step) {
  case CVyHubStep::InitActionMacros:
    // The macro files of ACTPATH become commands once the profiles and modules are there.
    if (!m_actionMacros)
      m_actionMacros = std::make_unique<CVyActionMacroManagerImpl>();
    m_actionMacros->Initialize();
    break;
  case CVyHubStep::UninitActionMacros:
    if (m_actionMacros)
      m_actionMacros->Uninitialize();
    break;
  case CVyHubStep::RegisterDocumentClasses:
    VyRegisterUndoControllerClasses();
    VyRegisterDocumentClasses();
    // The SDK services open every drawing file through the kernel's file buffer.
    if (!CVyFileBuf::desc())
      CVyFileBuf::rxInit();
    break;
  case CVyHubStep::UnregisterDocumentClasses:
    CloseDocuments();
    m_gsSwap.reset();
    VyUnregisterDocumentClasses();
    VyUnregisterUndoControllerClasses();
    if (CVyFileBuf::desc())
      CVyFileBuf::rxUninit();
    break;
  case CVyHubStep::SetTextureSizeLimit:
    // The largest side of one texture tile of an image, as the user set it.
    if (CVySystemServices* hub = GetVySystemServices())
      if (auto* host = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()))
        CVyGLTiledTexture::kTextureSizeLimit = host->getOPENGLTEXTURESIZEMAX();
    break;
  case CVyHubStep::AttachGsDataSerializeReactor:
    // Inactive documents' display data goes to swap files in the profile's temporary folder.
    if (!m_gsSwap) {
      m_gsSwap.reset(new OdStaticRxObject<CVyGsDataSerializeReactor>());
      m_gsSwap->init();
      if (m_documents)
        m_documents->AddReactor(m_gsSwap.get());
    }
    break;
  case CVyHubStep::AddRasterImageOverrule:
    VyAddRasterImageOverrule();
    break;
  case CVyHubStep::AddSolidAndSplineOverrules:
    VyAddSplineOverrule();
    break;
  case CVyHubStep::RemoveOverrules:
    VyRemoveEntityOverrules();
    break;
  case CVyHubStep::LoadModeler:
    // Solids, regions and surfaces get their bodies from the program's modeller from here on.
    CVyUtils::LoadModeler();
    break;
  case CVyHubStep::DDExtensionInitialized:
    CVyDDExtensionImpl::OnDWGDirectInitialized();
    // Outside modules reach the automation helper while the drawing libraries run.
    SetVyVLAPIHelper(&VyProgramVLAPIHelper());
    break;
  case CVyHubStep::DDExtensionUninitialized:
    SetVyVLAPIHelper(nullptr);
    CVyDDExtensionImpl::OnDWGDirectUninitialized();
    break;
  case CVyHubStep::AttachDocumentManagerReactors:
    if (CVyDocumentManager* documents = GetDocumentManager(); documents && !m_xrefSymbolsAttached) {
      if (m_xrefSymbols.isNull())
        m_xrefSymbols = OdRxObjectImpl<CVyXrefSymbolsReactor>::createObject();
      documents->AddReactor(m_xrefSymbols.get());
      m_xrefSymbolsAttached = true;
    }
    break;
  case CVyHubStep::DetachDocumentManagerReactors:
    if (CVyDocumentManager* documents = m_documents; documents && m_xrefSymbolsAttached)
      documents->RemoveReactor(m_xrefSymbols.get());
    m_xrefSymbolsAttached = false;
    break;
  case CVyHubStep::AttachEditorReactor:
    VyAttachEditorReactor();
    VyAttachGripUpdateReactor();
    CVyBEditUIReactor::Init();
    break;
  case CVyHubStep::DetachEditorReactor:
    CVyBEditUIReactor::Uninit();
    VyDetachGripUpdateReactor();
    VyDetachEditorReactor();
    break;
  case CVyHubStep::CreateExecutionContext:
    if (!m_context)
      m_context = new CVyExecutionContextImpl(0);
    break;
  case CVyHubStep::DestroyExecutionContext:
    delete m_context;
    m_context = nullptr;
    break;
  case CVyHubStep::UnloadWebView:
    // The web module's factory is cleared as it unloads.
    if (CVyWebWidgetManager* manager = CVyWebWidgetManager::GetManager())
      manager->UnloadModule();
    break;
  case CVyHubStep::StopNetworking:
    if (m_network) {
      m_network->saveSettings();
      delete m_network;
      m_network = nullptr;
    }
    break;
  case CVyHubStep::ProfileManagerMainFrameCreated:
  case CVyHubStep::ProfileManagerMainFrameAboutToDestroy: {
    CVyProfileManagerHost* profiles = CVyProfileManagerHost::Installed();
    auto* manager = profiles ? dynamic_cast<CVyProfileManagerImpl*>(profiles->GetProfileManager()) : nullptr;
    if (manager && step == CVyHubStep::ProfileManagerMainFrameCreated)
      manager->OnMainFrameCreated();
    else if (manager)
      manager->OnMainFrameAboutToDestroy();
    break;
  }
  case CVyHubStep::DestroyDocuments:
    CloseDocuments();
    break;
  case CVyHubStep::LoadUISettings:
    // The drawing layout of the current profile: toolbars, frames and window geometry (the
    // older form is converted by the first read).
    if (CVySettingsImpl* settings = GetSettingsImpl()) {
      CVyMainWindowLayout* layout = GetMainWindowLayout(CVyMainWindowLayout::DocumentLayout);
      layout->load(settings, CVyMainWindowLayout::ToolBars, CVyString());
      layout->load(settings, CVyMainWindowLayout::DockWidgets, CVyString());
      layout->load(settings, CVyMainWindowLayout::Geometry, CVyString());
      if (m_ui)
        m_ui->LoadToolMatrixContent(settings);
    }
    break;
  case CVyHubStep::ApplyMainWindowLayout:
    if (m_mainWindow)
      GetMainWindowLayout(CVyMainWindowLayout::DocumentLayout)
        ->applyTo(m_mainWindow, CVyMainWindowLayout::DockWidgets | CVyMainWindowLayout::Geometry);
    break;
  case CVyHubStep::SaveUIInterface:
    // The groups and workspaces are written back, then let go before the main window goes.
    if (m_ui) {
      // The tool matrix as the drawing interface left it; the no-drawing one kept it already.
      if (m_ui->GetLayoutState() == 1)
        m_ui->SaveToolMatrixContent(GetSettingsImpl());
      m_ui->SaveInterface();
      m_ui->ClearInterface();
    }
    break;
  case CVyHubStep::AddApplicationsToProfileManager: {
    // The registry reads its list from the profile as it loads and writes it back as it saves.
    CVyProfileManagerHost* profiles = CVyProfileManagerHost::Installed();
    CVyProfileManager* manager = profiles ? profiles->GetProfileManager() : nullptr;
    if (manager && !m_applicationsProfiles) {
      manager->addReactor(m_applications.get());
      m_applicationsProfiles = manager;
    }
    break;
  }
  case CVyHubStep::AttachUIAndApplicationsToDocumentManager:
    // A closed document's add-ins are unloaded and its queued LISP loads dropped; the UI manager
    // switches between the interfaces with and without a drawing.
    if (CVyDocumentManager* documents = GetDocumentManager(); documents && !m_applicationsHearDocuments) {
      documents->AddReactor(m_applications.get());
      documents->AddReactor(static_cast<CVyUIImpl*>(GetUI())->DocumentReactor());
      m_applicationsHearDocuments = true;
    }
    // Every opened and every saved drawing heads the recent-file list.
    if (CVyDocumentManager* documents = GetDocumentManager())
      if (CVyProfileManagerImpl* profiles = CVyProfileManagerImpl::Instance())
        if (CVyProfileImpl* fixed = profiles->ProfileGetFixed(); fixed && fixed->GetRecentFiles())
          fixed->GetRecentFiles()->Attach(documents);
    break;
  case CVyHubStep::DetachFromDocumentManager:
    if (CVyDocumentManager* documents = m_documents; documents && m_applicationsHearDocuments) {
      documents->RemoveReactor(m_applications.get());
      if (m_ui)
        documents->RemoveReactor(m_ui->DocumentReactor());
      m_applicationsHearDocuments = false;
    }
    if (CVyProfileManagerImpl* profiles = CVyProfileManagerImpl::Instance())
      if (CVyProfileImpl* fixed = profiles->ProfileGetFixed(); fixed && fixed->GetRecentFiles())
        fixed->GetRecentFiles()->Detach(m_documents);
    break;
  case CVyHubStep::CreateMenuAndToolBars:
    if (m_mainWindow) {
      auto* ui = static_cast<CVyUIImpl*>(GetUI());
      ui->CreateMenu(m_mainWindow->GetMenuBar());
      ui->CreateToolBars();
    }
    break;
  case CVyHubStep::SwitchUILayout:
    static_cast<CVyUIImpl*>(GetUI())->SwitchUILayout(true, false);
    break;
  case CVyHubStep::InitializeApplications:
    if (!m_addInLibraries) {
      m_addInLibraries = std::make_unique<CVyAddInLibraryManager>();
      SetVyAutomationApiManager(m_addInLibraries.get());
    }
    m_applications->Initialize();
    // The modules loaded by now have registered their commands.
    if (!m_commandNames) {
      m_commandNames = std::make_unique<CVyCommandNamesReactor>();
      if (OdEdCommandStackPtr stack = odedRegCmds())
        stack->addReactor(m_commandNames.get());
    }
    CVyCommandNamesReactor::Refresh(nullptr);
    break;
  case CVyHubStep::UninitializeApplications:
    m_applications->Uninitialize();
    if (m_addInLibraries && GetVyAutomationApiManager() == m_addInLibraries.get())
      SetVyAutomationApiManager(nullptr);
    m_addInLibraries.reset();
    if (m_commandNames) {
      if (OdEdCommandStackPtr stack = odedRegCmds())
        stack->removeReactor(m_commandNames.get());
      m_commandNames.reset();
    }
    break;
  case CVyHubStep::ProfileManagerInitialized:
  case CVyHubStep::ProfileManagerUninitialized:
    // The base's, below.
    break;
  case CVyHubStep::InitCommandsBase:
    // The mouse hook of add-ins lives with the SDK; add-ins reach the active document's API.
    CVyMouseHookCommand::Create();
    SetVyAPIProvider([]() -> CVyAPI* {
      CVyDocument* document = ACTIVE_DOCUMENT();
      CVySystemServices* hub = GetVySystemServices();
      return document ? document->GetVyAPI() : hub ? hub->GetVyAPI(nullptr) : nullptr;
    });
    SetVyAddInUnloadHandler([](const CVyString& file) { CVyAPIImpl::PurgeModuleHooks(file); });
    break;
  case CVyHubStep::UninitCommandsBase:
    SetVyAddInUnloadHandler(nullptr);
    SetVyAPIProvider(nullptr);
    CVyMouseHookCommand::Destroy();
    break;
  default:
    handled = false;
    if (!VyHasNothingToDo(step))
      VyNoHostInstalled((std::string("hub step ") + CVyHubStepName(step)).c_str());
    break;
  }
  if (handled)
    m_ranSteps.insert(static_cast<int>(step));
  // The profiles' start and stop are the base's.
  CVySystemServicesHost::RunStep(step);
  // The profile was saved as the manager stopped: the registry has nothing more to hear.
  if (step == CVyHubStep::ProfileManagerUninitialized && m_applicationsProfiles) {
    m_applicationsProfiles->removeReactor(m_applications.get());
    m_applicationsProfiles = nullptr;
  }
  if (step == CVyHubStep::ProfileManagerInitialized && !m_network) {
    // The proxy settings are read from the profiles, so the access manager comes after them.
    m_network = new CVyNetworkAccessManagerImpl();
    m_network->loadSettings();
  }
}

CVyMainWindowLayout* CVyProgramSystemServicesHost::GetMainWindowLayout(int state) const
{
  return m_layouts[state == CVyMainWindowLayout::NoDocumentLayout ? 0 : 1].get();
}

void CVyProgramSystemServicesHost::StartSdk(CVySystemServicesImpl& hub)
{
  if (!m_lisp)
    m_lisp = std::make_unique<CVyLISPModule>();
  if (!m_extendedApi)
    m_extendedApi = std::make_unique<CVyExtendedApiModule>();
  if (!m_mfcUI) {
    m_mfcUI = std::make_unique<CVyMFCUIImpl>();
    m_mfcUI->Load();
    m_mfcUI->Initialize();
  }
  m_app.InitializeDWGDirect(
    [&] { hub.InitializeDWGDirect(m_extendedApi.get(), m_mfcUI.get(), m_lisp.get()); });
  m_lisp->Load();
}

void CVyProgramSystemServicesHost::StopSdk(CVySystemServicesImpl& hub)
{
  m_app.UninitializeDWGDirect([&] { hub.UninitializeDWGDirect(); });
  if (m_mfcUI) {
    m_mfcUI->Uninitialize();
    m_mfcUI->Unload();
  }
}

bool CVyProgramSystemServicesHost::GetLockableParts(LockableParts& parts)
{
  if (!m_mainWindow)
    return false;
  CVyCommandWindow* commandWindow = m_mainWindow->GetCommandWindow();
  for (CVyDockWidgetImpl* dock : m_mainWindow->GetDockWidgetList()) {
    if (!dock)
      continue;
    LockableDock entry;
    entry.objectName = dock->GetVyWidget()->objectName();
    entry.frame = dock->GetVyWidget();
    entry.holdsCommandWindow = commandWindow && dock->GetInternalWidget() == commandWindow;
    if (entry.holdsCommandWindow && commandWindow->GetSecondCommandWindow())
      entry.secondCommandLine = commandWindow->GetSecondCommandWindow()->GetCommandLine();
    parts.docks.push_back(entry);
  }
  parts.window = m_mainWindow;
  parts.statusBar = m_mainWindow->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
  // The drawing tab strip of the workspace is not built yet.
  parts.drawingTabs = nullptr;
  return true;
}

// Every toolbar the main window's registry shows.
void CVyProgramSystemServicesHost::SetToolBarsDisabled(bool disabled)
{
  if (CVyToolBarsImpl* toolBars = m_mainWindow ? m_mainWindow->GetToolBarsImpl() : nullptr)
    for (CVyToolBarImpl* toolBar : toolBars->ToolBars())
      toolBar->SetDisabled(disabled);
}

QWidget* CVyProgramSystemServicesHost::GetActiveDocumentTabBar()
{
  CVyDocument* active = m_documents ? m_documents->GetActiveDocument() : nullptr;
  QWidget* window = active ? active->GetVyDocumentWindow() : nullptr;
  return window ? window->findChild<QTabBar*>() : nullptr;
}
