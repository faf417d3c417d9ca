#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include <QStringList>
#include <QTemporaryFile>

#include "DbObjectId.h"
#include "EdEditorImpl.h"
#include "RxDynamicLinker.h"
#include "RxSystemServices.h"
#include "cvyeditor.h"
#include "cvyinitialdirectories.h"
#include "cvymoduleloader.h"
#include "cvymoduleloadplan.h"
#include "cvyoutputdevices.h"
#include "cvyresolvedfiledata.h"
#include "cvysystemservices.h"
#include "cvysystemserviceshost.h"
#include "cvysystemservicesversions.h"

class CVyPreviewDialogImp;
class CVyDatabase;
class CVyExtendedApiModule;
class CVyHostAppServices;
class CVyLISPModule;
class CVyMFCUIImpl;
class CVySecurity;
class CVyFileData;
class QDate;
class QMimeData;
class QString;

// Filled by an outside automation module, null otherwise; called at SDK start and shutdown and by
// GetIApplication.
extern "C" {
__attribute__((visibility("default"))) extern void (*g_pRegisterCOM)();
__attribute__((visibility("default"))) extern void (*g_pUnRegisterCOM)();
__attribute__((visibility("default"))) extern void* (*g_pGetIApplication)();
}

// Debug lines of outside modules; this build keeps none.
void LogDebugMessage(const QString& message);

// The services hub: the one object through which the kernel, the SDK, the plug-ins and the
// outside modules reach the program's services. It starts and stops the SDK, loads the modules
// by name in a fixed order, carries command-line output to the command window and the output
// devices, and hands commands to the command processor. The application object holds exactly
// one; it lives on the main thread.
//
// What the hub needs of the application object and of the other areas it reaches through its
// host (CVySystemServicesHost), given at construction.
class CVySystemServicesImpl : public CVySystemServices, public CVySystemServicesVersions
{
public:
  // host: not owned, outlives the hub; null uses a built-in host without those areas.
  explicit CVySystemServicesImpl(CVySystemServicesHost* host = nullptr);
  ~CVySystemServicesImpl() override;

  CVySystemServicesImpl(const CVySystemServicesImpl&) = delete;
  CVySystemServicesImpl& operator=(const CVySystemServicesImpl&) = delete;

  CVySystemServicesHost* GetHost() const { return m_host; }

  // ---- The kernel interface ----
  bool GetPassword(const CVyString& name, bool flag, OdString& password) const override;
  void AuditPrintReport(OdDbAuditInfo* info, const CVyString& text) const override;
  CVyString FindFile(const CVyString& name, bool flag = false, OdDbDatabase* database = nullptr,
                     int hint = 0) override;
  bool IsValidFileName(const CVyString& name) override;
  void Write(const CVyString& text, CVyDocument* document = nullptr) override;
  void WriteLine(const CVyString& text, CVyDocument* document = nullptr, bool flag = false) override;
  CVyMainFrame* GetMainFrame() override;
  int MessageBox(const CVyString& text, const CVyString& caption, unsigned int flags) override;
  CVyDocumentManager* GetVyDocumentManager() override;
  OdDbHostAppServices* GetHostAppServices() override;
  OdRxSystemServices* GetSystemServices() override;
  // The host's one action macro manager.
  CVyActionMacroManager* GetVyActionMacroManager() override;
  const CVyActionMacroManager* GetVyActionMacroManager() const override;
  OdResBufPtr SendStringToExecute(const CVyString& text,
                                  const CVyExpressionParserData* data = nullptr) override;
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, int type, ...) override;
  OdResBufPtr SendStringToExecuteV(const CVyExpressionParserData* data, int type, va_list args) override;
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, const OdResBufPtr& chain) override;
  OdResBufPtr SendStringToExecute(CVyDocument* document, const CVyExpressionParserData* data,
                                  const OdResBufPtr& chain) override;
  void QueueExpr(const CVyExpressionParserData* data, const OdResBufPtr& chain) override;
  void QueueExpr(const CVyExpressionParserData* data, int type, ...) override;
  CVyRasterImage* CreateRasterImage() override;
  // The drawables painted into a picture of the size; a null draw info frames their extents.
  CVyRasterImage* CreateDrawablePreview(unsigned int width, unsigned int height, OdDbDatabase* database,
                                        const OdArray<const OdGiDrawable*>& drawables,
                                        const CVyViewDrawInfo* drawInfo) override;
  CVyProfileManager* GetVyProfileManager() override;
  CVyApplications* GetVyApplications() override;
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal* result, CVyString* chosen, int flags,
                 CVyUserIOFileNameTypes::_FileNameType type, const CVyString& title,
                 const CVyString& defaultName, const CVyString& filter, const CVyString& folder,
                 int* filterIndex, CVyString* extension, CVyUserIOFileNameTypes::_FileNameFlags nameFlags,
                 OdCodePageId** codePage) override;
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal* result, std::vector<CVyString>* chosen, int flags,
                 CVyUserIOFileNameTypes::_FileNameType type, const CVyString& title,
                 const CVyString& defaultName, const CVyString& filter, const CVyString& folder,
                 int* filterIndex, CVyString* extension, CVyUserIOFileNameTypes::_FileNameFlags nameFlags,
                 OdCodePageId** codePage) override;
  CVyUI* GetVyUI() override;
  void Help(const CVyString& topic) override;
  void ExitApplication(int code) override;
  bool IsApplicationExiting() const override;
  CVyNetworkAccessManager* GetVyNetworkAccessManager() override;
  // The host's file-format service; null without one.
  CVyIO* GetVyIO() override;
  // Through the host to the application object's watchdog.
  void StopATFBomb() override;
  void GetInitialDirPath(InitialDir kind, CVyString& dir, const CVyFileData* fileData) const override;
  void SetInitialDirPath(InitialDir kind, const CVyString& path) override;
  bool userBreak() override;
  void SetUserBreak(bool requested) override;
  OdCodePageId GetSystemCodepage() const override;
  void SetSystemCodepage(OdCodePageId codePage) override;
  bool GetVersion(int* major, int* minor, int* patch, int* build) const override;
  CVyString GetVersion() const override;
  // Nested: only the outermost disabling call and the enabling call that brings the count back
  // to 0 change the user interface.
  void DisableUI(bool disable, bool withCommandWindow, bool withDrawingTabs, bool withStatusBar) override;
  CVyAPI* GetVyAPI(CVyDocument* document) override;
  CVyUIStyle::UIStyle GetRibbonTheme() const override;
  void SetRibbonTheme(CVyUIStyle::UIStyle style) override;
  void AddOutputDevice(CVyOutputDevice* device) override;
  void RemoveOutputDevice(CVyOutputDevice* device) override;
  void OnIdle() override;

  // ---- Fixed answers of the hub ----
  // Whether the user interface is on (the argument is not looked at).
  bool ActivateRibbon(bool activate) override;
  void* GetIApplication() override;
  // The kernel's per-object cache.
  CVyObjectManager* GetObjectManager() override;
  bool DotNetInstalled() const;
  bool DoVerb(OdDbObjectId id) const override;
  bool AddOleDataToClipboard(QMimeData* data, OdSmartPtr<CVyDatabase> database, int first,
                             int second) const override;
  void* GetVSTA() override { return nullptr; }
  void* GetInferencePointManager() override { return nullptr; }
  CVyMFCUIImpl* GetVyMFCUIImpl() override { return m_pMFCUI; }
  CVyLISPModule* GetVyLISPModule() override { return m_pLISPModule; }

  // ---- Versions, through the kernel interface ----
  using CVySystemServicesVersions::GetOpenDefaultExtension;
  int GetModelerManufacture() override { return CVySystemServicesVersions::GetModelerManufacture(); }
  void SetOEMVersion(const CVyString& version) override { CVySystemServicesVersions::SetOEMVersion(version); }
  CVyString GetOEMVersion() const override { return CVySystemServicesVersions::GetOEMVersion(); }
  CVyString GetAppDataVersion() override { return CVySystemServicesVersions::GetAppDataVersion(); }
  // The extension that OPENFILTERINDEX of the host services names; ".dwg" without them.
  CVyString GetOpenDefaultExtension() override;

  // Shows or hides the properties palette of the main window; nothing without one.
  void ShowPropertiesWindow(bool show) override;
  // The application's editor with a new reference; null before SDK start.
  CVyEditorPtr GetEditor() const { return m_pEditor; }

  // ---- SDK start and shutdown ----
  // Starts the SDK on the first call (the later ones only count) and keeps the three module
  // pointers of every call.
  void InitializeDWGDirect(CVyExtendedApiModule* extendedApi, CVyMFCUIImpl* mfcUI, CVyLISPModule* lisp);
  // Counts a start down; the call that brings the count to 0 stops the SDK.
  void UninitializeDWGDirect();
  unsigned short GetInitCount() const { return m_nInitCount; }

  // ---- Main window hooks and the add-in registry ----
  // Called by the application object once the main window exists, before the editor reactors
  // hear of it; and when it is about to be destroyed.
  void OnMainFrameCreated() override;
  void OnMainFrameAboutToDestroy() override;
  void OnArxDllInitialized() override;
  void OnArxDllUninitialized() override;
  // The process-wide nesting count of DisableUI; the reset is for tests.
  static int DisableUICount();
  static void ResetDisableUICount();

  // ---- Command-line output ----
  // The text unchanged to the command window and the devices (CommandOutput with commandOutput
  // set, else SystemOutput). Nothing at all before the main window exists or off the main thread.
  void ExactWrite(const CVyString& text, CVyDocument* document, bool commandOutput);
  // "\n" + text + "\n" to the devices, then to the command window when there is one.
  void ExactWriteLine(const CVyString& text, CVyDocument* document, bool commandOutput);
  void fire_CommandOutput(const CVyString& text, CVyDocument* document);
  void fire_SystemOutput(const CVyString& text, CVyDocument* document);
  const std::list<CVyOutputDevice*>& GetOutputDevices() const { return m_outputDevices.Devices(); }

  // ---- File search ----
  // One search pass per case mode: 0 found (path in found), -1 not found or a bad request.
  short FCU_file_find(const CVyString& name, CVyString& found, int hint);
  // One pass: 0 found, 1 an absolute name that is not there, -1 otherwise.
  short FCU_file_find(const CVyString& name, CVyString& found, int hint, bool exactCase);
  // Without exactCase, the folder is listed and name becomes the matching file's absolute path.
  bool FileExists(CVyString& name, bool exactCase);
  // Cache keys: the cleaned, upper-cased path and the upper-cased file-name part.
  static CVyString GetCleanPath(const CVyString& name);
  static CVyString GetCleanFileName(const CVyString& name);
  // The name-cache record of the name; null while the cache is off or without one.
  const CVyResolvedFileData* GetFileData(const CVyString& name) const;
  CVyString LookInDatabaseCache(CVyDatabase* database, const CVyString& name) const;
  void AddToDatabaseCache(CVyDatabase* database, const CVyString& name, const CVyString& path) const;
  // Points an already cached name at a substitute; false for a name never searched.
  bool SubstituteFilePathInCache(const CVyString& name, const CVyString& newPath);
  // The local copy of a URL, downloaded once through the installed downloader: 0, or
  // 0x80004005 with localFile = the reference.
  long GetFileByHTTPRef(const CVyString& reference, CVyString& localFile) const;
  // Whether a miss of the name is worth reporting.
  bool ShowErrorMessage(const CVyString& name) const;
  // 0 when the name is an existing file or one can be made under it, else 5.
  int FCUI_Valid_File_Name(const CVyString& name, bool exactCase);
  CVyString GetTempLocation() const;
  bool IsFileNameCacheEnabled() const { return m_bFileNameCacheEnabled; }
  void SetFileNameCacheEnabled(bool enabled) { m_bFileNameCacheEnabled = enabled; }

  // ---- Emergency save and temporary files ----
  // Once per process: offers a copy of every open drawing beside it and saves the accepted ones.
  virtual void SaveEmergency();
  // From the crash handler: every copy is saved without a question and the outcome goes to
  // standard error (no box can be shown from inside a signal handler).
  void SaveEmergencyUnasked();
  // The work of SaveEmergency without its once-only guard; the copies that failed. ask false:
  // no message box, the outcome on standard error.
  QStringList SaveEmergencyCopies(bool ask = true);
  // folder + base + "_recover_" [n "_"] + date + "." + suffix, the first name not taken.
  static QString EmergencyCopyName(const QString& folder, const QString& fileName, const QDate& date);
  // The emergency copies an earlier run saved and no start has named yet, one line each ("COPY
  // holds DRAWING"); each is named once: the list is emptied.
  static QStringList TakeEmergencyCopyNotes();
  // The modules of the start table that did not load, with their reasons, once: for the command
  // line.
  QStringList TakeModuleLoadFailures();
  // Moves the lock file of the temporary folder into folder.
  void LockTempFolder(const CVyString& folder);
  // Removes the downloaded copies and the lock file.
  void RemoveTemporaryFiles();

private:
  CVyHostAppServices* searchHost();
  bool legacyCodeSearch();
  void storeResolved(const CVyString& key, const CVyResolvedFileData& record) const;
  QString emergencyFolder(CVyFileData* data);

  // The application's part of SDK start and shutdown, in the order of the tables; called only
  // from InitializeDWGDirect and UninitializeDWGDirect (private: outside callers would start or
  // stop the SDK's services a second time).
  void OnDWGDirectInitialized() override;
  void OnDWGDirectUninitialized() override;
  bool holds(CVyHubCondition condition) const;
  bool isHidden() const;
  bool isActiveX() const;
  bool isAutomation() const;
  void runHubAction(CVyHubAction action, bool& failed);
  void runStopAction(CVyHubAction action);
  void runAreaStep(CVyHubStep step);
  void runGuarded(const char* what, const std::function<void()>& fn);
  void showModulesFailure();
  // A module of the start table that did not load: its name and the reason go to standard
  // error and the log now, and to the command line once it shows (TakeModuleLoadFailures).
  void moduleLoadFailed(const QString& module, bool essential, const QString& reason);
  void fireEditorVariableEvents(const OdString& name, bool willChange);
  CVyString extraModuleFile() const;
  CVyDocument* documentForWrite(CVyDocument* document);
  bool isOutputSuppressed(CVyDocument* document);
  // ExactWrite on the application thread, where the caller has made sure of it.
  void exactWriteHere(const CVyString& text, CVyDocument* document, bool commandOutput);
  // Lines said before the command window showed prompts (a damaged file read at start): shown
  // in it once it does, before anything else. Bounded.
  void holdLine(const CVyString& line);
  void showHeldLines(CVyDocument* document);
  std::vector<CVyString> m_heldLines;
  bool m_heldShown = false;

  CVySystemServicesHost* m_host;
  unsigned short m_nInitCount = 0;
  OdRxSystemServicesPtr m_systemServices;
  CVyHostAppServices* m_pHostAppServices = nullptr;
  CVyEditorPtr m_pEditor;
  OdEditorImplPtr m_pSdkEditor;
  CVyExtendedApiModule* m_pExtendedApiModule = nullptr;
  CVyMFCUIImpl* m_pMFCUI = nullptr;
  CVyLISPModule* m_pLISPModule = nullptr;
  bool m_bExiting = false;
  CVyInitialDirectories m_initialDirectories;
  bool m_bUserBreak = false;
  OdCodePageId m_systemCodepage;
  mutable int m_nDotNetInstalled = 0;
  CVyUIStyle::UIStyle m_ribbonTheme = static_cast<CVyUIStyle::UIStyle>(0);
  CVyOutputDevices m_outputDevices;
  OdRxDLinkerReactor* m_pAutoModuleLoader = nullptr;
  CVySecurity* m_pSecurity = nullptr;
  std::unique_ptr<CVyPreviewDialogImp> m_previewDialog;
  // Loads and unloads by name; holds the latest module loaded by the start sequence.
  CVyModuleLoader m_modules;
  QStringList m_moduleFailures;
  QStringList m_essentialFailures;
  // The module file named by the resources, as resolved when it was loaded ("" when none).
  OdString m_extraModuleName;
  // Expressions were queued while no main window could receive event 1267.
  bool m_bPostedExprEventMissed = false;
  // The file-name cache by clean key, the downloaded copies by URL.
  mutable std::map<CVyString, CVyResolvedFileData> m_mapResolvedFiles;
  mutable std::map<CVyString, CVyString> m_mapDownloadedFiles;
  bool m_bFileNameCacheEnabled = true;
  std::unique_ptr<QTemporaryFile> m_pTempFolderLock;
};
