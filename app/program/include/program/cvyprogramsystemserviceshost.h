#pragma once

#include <memory>
#include <set>

#include <QString>

#include "cvydocumentmanager.h"

#include "services/cvynetworkcookiestore.h"
#include "services/cvypathshost.h"
#include "services/cvysystemserviceshost.h"
#include "services/cvyurldownloader.h"
#include "startup/cvyhttpurldownloader.h"

class CVyActionMacroManagerImpl;
class CVyApplication;
class CVyMainWindowImpl;
class CVyMainWindowLayout;
class CVyUIImpl;
class CVyCommandNamesReactor;
class CVyApplicationsImpl;
class CVyExecutionContextImpl;
class CVyExtendedApiModule;
class CVyMFCUIImpl;
class CVyAddInLibraryManager;
class CVyGsDataSerializeReactor;
class CVyIOImpl;
class CVyLISPModule;
class CVyProfileManager;
class CVyLispHelperUtilsImpl;
class CVyNetworkAccessManagerImpl;
class CVySystemServicesImpl;

// The hub's host of the program: it gives the hub the start-up area's service objects, forwards
// the application object's parts (switches, main window, posted expressions, translators) and
// runs the steps of SDK start and shutdown that belong to the program's areas. It holds the
// add-in applications' registry and installs the cookie store, the file search's URL downloader
// and the paths host for its life. Main thread only.
class CVyProgramSystemServicesHost : public CVySystemServicesHost
{
public:
  explicit CVyProgramSystemServicesHost(CVyApplication& app);
  ~CVyProgramSystemServicesHost() override;

  OdRxSystemServicesPtr CreateSystemServices() override;
  CVySecurity* CreateSecurity() override;
  OdRxDLinkerReactor* GetAutoModuleLoader() override;

  const CVyStartupSwitches* GetStartupSwitches() const override;
  bool IsActiveX() const override;
  CVyMainFrame* GetMainFrame() override;
  void AddPostedExpr(const CVySystemServices::CVyExpressionParserData& data,
                     const OdResBufPtr& chain) override;
  bool GetPostedExpr(PostedExpr& entry) override;
  int GetPostedExprCount() const override;
  void ClearTranslators() override;

  OdResBufPtr VySendCommand(CVyDocument* document, const CVySystemServices::CVyExpressionParserData* data,
                            const OdResBufPtr& chain) override;
  CVyHostAppServices* CreateHostAppServices() override;
  CVyNetworkAccessManager* GetNetworkAccessManager() override;
  CVyApplications* GetApplications() override;
  // The hub's own developer API object, never bound to a document.
  CVyAPI* GetApplicationAPI() override;
  CVyActionMacroManager* GetActionMacroManager() const override;
  CVyUI* GetUI() override;
  CVyDocumentManager* GetDocumentManager() override;
  CVyDatabase* GetXrefRootDatabase() override;
  CVyDocument* GetCommandWindowDocument() override;
  void AddPrompt(const CVyString& text, CVyDocument* document) override;
  bool ShowsPrompts() override;
  void RunStep(CVyHubStep step) override;
  // An installer's registration becomes a record of the add-in registry.
  void AddAppInfo(const CVyAddInRegistration& registration) override;
  // A batch run without a display fails on it; a window says it on the command line.
  void AddInRefused(const QString& message) override;
  // What DisableUI locks: the main window's docks, its own widget and the drawing tabs.
  bool GetLockableParts(LockableParts& parts) override;
  void SetToolBarsDisabled(bool disable) override;
  QWidget* GetActiveDocumentTabBar() override;
  // The optional formats' service of the run, made when first asked.
  CVyIO* GetIO() override;
  // The application object's watchdog.
  void StopATFBomb() override;
  int RunPlotPreview(CVyPlPreviewEngine* engine, CVyPreviewParameters& params) override;

  // Whether a step of the hub ran through this host's own work (not the default).
  bool RanStep(CVyHubStep step) const { return m_ranSteps.count(static_cast<int>(step)) != 0; }
  // The swapping of inactive documents' graphics caches; null until the hub switches it on.
  CVyGsDataSerializeReactor* GetGsDataSerializeReactor() const { return m_gsSwap.get(); }

  // The main window, as the command window's owner; set with SetMainFrame.
  void SetMainWindow(CVyMainWindowImpl* window);
  // The document manager when there is one (never makes one).
  CVyDocumentManager* ExistingDocumentManager() const { return m_documents; }
  // Closes every open document (before the windows and the SDK go).
  void CloseDocuments();

  // The main window as the kernel sees it; set by the program once it exists, null after.
  void SetMainFrame(CVyMainFrame* frame) { m_mainFrame = frame; }

  // SDK start and shutdown of the application with this host's hub: the LISP module is made and
  // handed to the hub's start, and loaded once the SDK is up.
  void StartSdk(CVySystemServicesImpl& hub);
  void StopSdk(CVySystemServicesImpl& hub);
  CVyLISPModule* GetLISPModule() const { return m_lisp.get(); }
  CVyExecutionContextImpl* GetExecutionContext() const { return m_context; }
  // The paths host this host installs for its life.
  CVyPathsHost* GetPathsHost() { return &m_pathsHost; }
  // The main window layout with a drawing open (1) and with none (0); the first is the one
  // read from the current profile as the main window is made.
  CVyMainWindowLayout* GetMainWindowLayout(int state) const;

private:
  CVyApplication& m_app;
  CVyMainFrame* m_mainFrame = nullptr;
  CVyNetworkCookieStoreScope m_cookieStore;
  CVyHttpUrlDownloader m_downloader;
  CVyUrlDownloaderScope m_downloaderScope;
  std::unique_ptr<CVyApplicationsImpl> m_applications;
  // Where the registry listens: the profile manager it was added to, and the document manager.
  CVyProfileManager* m_applicationsProfiles = nullptr;
  bool m_applicationsHearDocuments = false;
  // Loads the ".so" add-ins while the registry runs.
  std::unique_ptr<CVyAddInLibraryManager> m_addInLibraries;
  std::unique_ptr<CVyAPI> m_applicationApi;
  std::unique_ptr<CVyActionMacroManagerImpl> m_actionMacros;
  CVyPathsHost m_pathsHost;
  CVyPathsHost* m_previousPathsHost;
  std::unique_ptr<CVyLispHelperUtilsImpl> m_lispHelper;
  std::unique_ptr<CVyLISPModule> m_lisp;
  std::unique_ptr<CVyExtendedApiModule> m_extendedApi;
  std::unique_ptr<CVyMFCUIImpl> m_mfcUI;
  CVyNetworkAccessManagerImpl* m_network = nullptr;
  CVyMainWindowImpl* m_mainWindow = nullptr;
  std::unique_ptr<CVyUIImpl> m_ui;
  CVyDocumentManager* m_documents = nullptr;
  // Keeps the command line's completion list in step with the registered commands.
  std::unique_ptr<CVyCommandNamesReactor> m_commandNames;
  CVyExecutionContextImpl* m_context = nullptr;
  std::unique_ptr<CVyIOImpl> m_io;
  std::unique_ptr<CVyGsDataSerializeReactor> m_gsSwap;
  std::set<int> m_ranSteps;
  std::unique_ptr<CVyMainWindowLayout> m_layouts[2];
  // Detaches the unreferenced external references of every drawing attached to a document.
  OdSmartPtr<CVyDocumentManagerReactor> m_xrefSymbols;
  bool m_xrefSymbolsAttached = false;
};
