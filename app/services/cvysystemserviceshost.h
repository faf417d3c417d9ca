#pragma once

#include <cstdarg>
#include <deque>
#include <vector>

#include <QString>

#include "ResBuf.h"
#include "RxDynamicLinker.h"
#include "RxSystemServices.h"
#include "cvyaddinregistrations.h"
#include "cvysystemservices.h"

class CVyPlPreviewEngine;
struct CVyPreviewParameters;
class CVyAPI;
class CVyApplications;
class CVyDatabase;
class CVyDocumentManager;
class CVyExpressionParser;
class CVyHostAppServices;
class CVyIO;
class CVyMainFrame;
class CVyNetworkAccessManager;
class CVyProfileManager;
class CVySecurity;
class CVyStartupSwitches;
class CVyUI;
class QWidget;

// The steps of SDK start and shutdown that belong to other areas of the program (their classes,
// reactors, protocol extensions and services); the hub runs them in its fixed order through the
// host (see cvysystemservicesimpl.def).
enum class CVyHubStep
{
#define VY_START_AREA(step, action) action,
#define VY_STOP_AREA(step, action) action,
#include "cvysystemservicesimpl.def"
  // The command base and the render base, around the SDK's graphics system.
  InitCommandsBase,
  InitializeVyRenderBase,
  UninitializeVyRenderBase,
  UninitCommandsBase,
  // Run by the hub's own steps when their conditions hold.
  ProfileManagerInitialized,
  AttachGsDataSerializeReactor,
  StopNetworking,
  ProfileManagerUninitialized,
  // The main window's hooks of the hub, in their order. Created: the profile manager's part, the
  // document windows' settings, the UI manager's menu and toolbars on the main window, the two
  // main-window layouts from the current workspace, the UI manager's settings and toolbar layout
  // of the current profile, layout 1 applied to the main window, the UI layout switch.
  ProfileManagerMainFrameCreated,
  LoadDocumentWindowSettings,
  CreateMenuAndToolBars,
  MainWindowLayoutsFromWorkspace,
  LoadUISettings,
  LoadToolBarLayout,
  ApplyMainWindowLayout,
  SwitchUILayout,
  // About to be destroyed: the document windows' settings, every open document closed, the
  // profile manager's part, the UI manager's file written and its interface cleared.
  SaveDocumentWindowSettings,
  DestroyDocuments,
  ProfileManagerMainFrameAboutToDestroy,
  SaveUIInterface,
  // The add-in registry started and stopped.
  InitializeApplications,
  UninitializeApplications
};

// The step's name as written in the table ("RegisterVariables").
const char* CVyHubStepName(CVyHubStep step);

// What the services hub needs of the application object and of the areas around it: the
// start-up switches, the main window and its command window, the posted-expression queue, the
// command processor, the service objects of the other areas and their steps of SDK start and
// shutdown. The defaults answer as a program without those areas would (no main window, no
// command processor, no profiles); the program gives the hub a host that forwards to the real
// services when it builds the hub. Main thread only.
class CVySystemServicesHost
{
public:
  // One entry of the posted-expression queue: a copy of the parser data and the chain.
  struct PostedExpr
  {
    CVySystemServices::CVyExpressionParserData data;
    OdResBufPtr chain;
  };

  CVySystemServicesHost();
  virtual ~CVySystemServicesHost();

  // ---- Objects the hub holds from its construction ----
  // The SDK services object handed to the SDK at start (count 1, held by the hub for its life).
  // The default is the SDK's own.
  virtual OdRxSystemServicesPtr CreateSystemServices();
  // The trusted-path service; the hub owns it and makes it the kernel's. Default: none.
  virtual CVySecurity* CreateSecurity();
  // The dynamic-linker reactor that loads the architectural property providers (not owned).
  virtual OdRxDLinkerReactor* GetAutoModuleLoader();

  // ---- The application object ----
  // Null: no switch was given.
  virtual const CVyStartupSwitches* GetStartupSwitches() const;
  virtual bool IsActiveX() const;
  // Null before the main window exists and after it is gone.
  virtual CVyMainFrame* GetMainFrame();
  // The main window's command window: whether there is one, the document it shows, and a text
  // to show for a document (ignored without a document).
  virtual bool HasCommandWindow();
  virtual CVyDocument* GetCommandWindowDocument();
  virtual void AddPrompt(const CVyString& text, CVyDocument* document);
  // False where AddPrompt would show nothing at all: every write asks, and skips the prompt then.
  virtual bool ShowsPrompts() { return HasCommandWindow(); }
  // The application's posted-expression queue (first in, first out). The default keeps it here.
  virtual void AddPostedExpr(const CVySystemServices::CVyExpressionParserData& data,
                             const OdResBufPtr& chain);
  // Removes and answers the front entry; false when the queue is empty.
  virtual bool GetPostedExpr(PostedExpr& entry);
  virtual int GetPostedExprCount() const;
  // Replaces the installed translators by none (shutdown).
  virtual void ClearTranslators();

  // ---- The command processor ----
  // Builds a chain from (type, value) pairs ended by RTNONE or 0: 1000 and 5005 a wide text
  // (const wchar_t*), 5001 a double, 5003 a 16-bit integer passed as int, 5006 a pointer to an
  // object id, 5007 a selection set (OdRxObject*), 5009 a pointer to a 3D point, 5010 a 32-bit
  // integer; RTERROR and RTCAN without a value. Another type ends the list (logged).
  virtual OdResBufPtr CreateRbCommandChain(int type, va_list args);
  // Runs the chain in the document (null: the active execution context). The default has no
  // command processor: nothing runs and the answer is a record of type RTNONE.
  virtual OdResBufPtr VySendCommand(CVyDocument* document,
                                    const CVySystemServices::CVyExpressionParserData* data,
                                    const OdResBufPtr& chain);
  // The expression parser the document's input runs in, or null.
  virtual CVyExpressionParser* GetCurrentExpressionParser(CVyDocument* document);

  // ---- Services of the other areas ----
  // The host application services, made at SDK start (count 1; the hub releases them at shutdown).
  virtual CVyHostAppServices* CreateHostAppServices();
  virtual CVyProfileManager* GetProfileManager();
  virtual CVyApplications* GetApplications();
  virtual CVyUI* GetUI();
  virtual CVyDocumentManager* GetDocumentManager();
  // The drawing that receives the external reference being loaded, or null; file searches for
  // references are kept for it as well. The default loads no references.
  virtual CVyDatabase* GetXrefRootDatabase();
  virtual CVyNetworkAccessManager* GetNetworkAccessManager();
  // The application-level developer API object.
  virtual CVyAPI* GetApplicationAPI();
  // The one action macro manager, made with the host; the default has none.
  virtual CVyActionMacroManager* GetActionMacroManager() const;
  // One add-in registration read from the user's settings; the default keeps them here.
  virtual void AddAppInfo(const CVyAddInRegistration& registration);
  // A registration refused for its loader file (the message says which and why); the default
  // leaves it to the log.
  virtual void AddInRefused(const QString& message);
  // The optional file-format service (DWF, COLLADA, SHP and the own format) that the hub's
  // GetVyIO hands out; the default has none.
  virtual CVyIO* GetIO();
  // Disarms the application object's automated-test watchdog; the default has no application.
  virtual void StopATFBomb();
  // Writes the default scale list to the file; the default writes nothing.
  virtual void SaveScaleList(const CVyString& path);
  // The system font configuration; false when it could not be loaded.
  virtual bool LoadFontConfig();
  // The print configuration import run of the start-up switch; false when it cannot run.
  virtual bool RunPrintConfigImport();
  // Shows the print preview window for the engine's parameters: 1 when the user chose to print,
  // 2 otherwise; the default has no window and answers 2.
  virtual int RunPlotPreview(CVyPlPreviewEngine* engine, CVyPreviewParameters& params);
  // A step of another area; the default runs only the installed profile manager's start and stop
  // (services/cvyprofilemanagerhost.h).
  virtual void RunStep(CVyHubStep step);

  // ---- What DisableUI locks ----
  // One dock frame of the main window: its object name, its frame widget, whether it holds the
  // main window's command window and that window's second command line (null when none).
  struct LockableDock
  {
    QString objectName;
    QWidget* frame = nullptr;
    bool holdsCommandWindow = false;
    QWidget* secondCommandLine = nullptr;
  };
  // The main window's parts: its dock frames, its own widget, its status bar and the drawing tab
  // control of its workspace (null when there is none).
  struct LockableParts
  {
    std::vector<LockableDock> docks;
    QWidget* window = nullptr;
    QWidget* statusBar = nullptr;
    QWidget* drawingTabs = nullptr;
  };
  // False without a main window (the default).
  virtual bool GetLockableParts(LockableParts& parts);
  // Every toolbar of the customisation groups that the toolbar registry reports visible, except
  // those of the matrix toolbar, set disabled or enabled. The default has no toolbars.
  virtual void SetToolBarsDisabled(bool disable);
  // The tab bar of the active document's window; null without one (the default).
  virtual QWidget* GetActiveDocumentTabBar();

  // What the defaults kept.
  const std::vector<CVyAddInRegistration>& addInRegistrations() const;

private:
  std::deque<PostedExpr> m_posted;
  std::vector<CVyAddInRegistration> m_registrations;
};
