#pragma once

#include <cstdarg>
#include <vector>

#include "DbEnums.h"
#include "DbObjectId.h"
#include "OdArray.h"
#include "OdCodePage.h"
#include "ResBuf.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "corekernel_export.h"
#include "cvyfilenametypes.h"
#include "cvystring.h"
#include "cvyuistyle.h"

class OdDbAuditInfo;
class OdGiDrawable;
class QMimeData;
class OdDbDatabase;
class OdDbHostAppServices;
class OdRxSystemServices;
class QWidget;
class CVyAPI;
class CVyActionMacroManager;
class CVyApplications;
class CVyApplicationsImpl;
class CVyDatabase;
class CVyExtendedApi;
class CVyGeomUtils;
class CVyIO;
class CVyLISPModule;
class CVyMFCUIImpl;
class CVyObjectManager;
class CVyVectorizeDevice;
class CVyViewDrawInfo;
struct qpx_resbufW;
class CVyDocument;
class CVyDocumentManager;
class CVyMainFrame;
class CVyNetworkAccessManager;
class CVyOutputDevice;
class CVyProfileManager;
class CVyRasterImage;
class CVyUI;

// A geometry clipper and a bag filer as the hub makes them for outside modules. Their makers are
// not part of this build; the hub answers null for them.
class COREKERNEL_EXPORT CVyGeometryClipper : public OdRxObject
{
public:
  ~CVyGeometryClipper() override;
};
class COREKERNEL_EXPORT CVyBagFiler : public OdRxObject
{
public:
  ~CVyBagFiler() override;
};

// The one object through which the kernel, the plug-ins and outside modules reach the program's
// services. The services hub implements it, in this slot order, which outside modules rely on:
// add no operation in between and move none. The operations with a body answer as if their owner
// were not there (null, false, nothing done); the hub overrides those whose owners exist.
class COREKERNEL_EXPORT CVySystemServices
{
public:
  // How a command text is parsed and run; copied whole.
  struct COREKERNEL_EXPORT CVyExpressionParserData
  {
    CVyExpressionParserData();

    bool suppressSystemOutput;
    bool suppressCommandOutput;
    bool suppressCommandNames;
    bool ignoreLISP;
    // Set: a plain command parser; clear: a menu macro, in which "^C" cancels a running command.
    bool ignoreMacroSymbols;
    bool disableHistory;
    bool prohibitSelectionSetModifications;
    bool ignoreDoubleQuotes;
    bool hiddenCommandAllowed;
    bool ucs;
    bool lispResultWanted;
    bool ignoreWhiteSpace;
  };

  // Kinds of file dialog, for their starting folder.
  enum InitialDir
  {
    kOpenDrawing = 0,
    kAttach = 1,
    kInsertBlock = 2,
    kShapeFile = 3,
    kScriptFile = 4,
    kLispFile = 5,
    kSaveDrawing = 6
  };

  virtual ~CVySystemServices();

  virtual bool GetPassword(const CVyString& name, bool flag, OdString& password) const = 0;
  virtual void AuditPrintReport(OdDbAuditInfo* info, const CVyString& text) const = 0;
  // The full path of the file found, empty when the name is empty or nothing is found. hint is
  // the SDK's find-file hint (0 default).
  virtual CVyString FindFile(const CVyString& name, bool flag = false, OdDbDatabase* database = nullptr,
                             int hint = 0) = 0;
  virtual bool IsValidFileName(const CVyString& name) = 0;

  // Command output; with no document, the command window's. Main thread only.
  virtual void Write(const CVyString& text, CVyDocument* document = nullptr) = 0;
  virtual void WriteLine(const CVyString& text, CVyDocument* document = nullptr, bool flag = false) = 0;

  // Null until the main window exists.
  virtual CVyMainFrame* GetMainFrame() = 0;
  // Style bits 0-3 the buttons, 4-7 the icon; the caption "Alert" when empty; answers the button
  // (1 for OK). Off the main thread nothing is shown and the answer is 1.
  virtual int MessageBox(const CVyString& text, const CVyString& caption, unsigned int flags) = 0;
  virtual CVyDocumentManager* GetVyDocumentManager() = 0;
  virtual OdDbHostAppServices* GetHostAppServices() = 0;
  virtual OdRxSystemServices* GetSystemServices() = 0;

  // Runs the text in the active document at once, unless it waits for input, which it wakes.
  // Null data: the defaults with ignoreMacroSymbols cleared. The caller releases the answer.
  virtual OdResBufPtr SendStringToExecute(const CVyString& text,
                                          const CVyExpressionParserData* data = nullptr) = 0;
  // (type, value) pairs ended by type 5000; -5002 has no value, 5005 takes a wchar_t* text.
  virtual OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, int type, ...) = 0;
  virtual OdResBufPtr SendStringToExecuteV(const CVyExpressionParserData* data, int type, va_list args) = 0;
  virtual OdResBufPtr SendStringToExecute(const CVyExpressionParserData* data, const OdResBufPtr& chain) = 0;
  virtual OdResBufPtr SendStringToExecute(CVyDocument* document, const CVyExpressionParserData* data,
                                          const OdResBufPtr& chain) = 0;
  // Queued for the event loop.
  virtual void QueueExpr(const CVyExpressionParserData* data, const OdResBufPtr& chain) = 0;
  virtual void QueueExpr(const CVyExpressionParserData* data, int type, ...) = 0;

  // A new bitmap device; the caller owns it. Null while no device maker is there.
  virtual CVyVectorizeDevice* GetVyGDIDevice();
  // A new, empty kernel raster image, handed over with its one reference (the caller attaches
  // it); null where the hub makes none.
  virtual CVyRasterImage* CreateRasterImage() = 0;
  // The names of the fonts of a type (1 shape files, 2 TrueType families); empty when unknown.
  virtual OdArray<CVyString> GetAvailableFonts(int fontType);
  virtual CVyProfileManager* GetVyProfileManager() = 0;
  // The optional format input and output; null without one.
  virtual CVyIO* GetVyIO();
  virtual CVyApplications* GetVyApplications() = 0;
  virtual void* GetVSTA();
  // Whether the ribbon can be shown (the argument is not looked at).
  virtual bool ActivateRibbon(bool activate);
  // The automation application object of an outside module; null without one.
  virtual void* GetIApplication();

  // The file picker's status code; -5001 when the result pointer is null.
  virtual int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal* result, CVyString* chosen, int flags,
                         CVyUserIOFileNameTypes::_FileNameType type, const CVyString& title,
                         const CVyString& defaultName, const CVyString& filter, const CVyString& folder,
                         int* filterIndex, CVyString* extension,
                         CVyUserIOFileNameTypes::_FileNameFlags nameFlags, OdCodePageId** codePage) = 0;
  virtual int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal* result, std::vector<CVyString>* chosen,
                         int flags, CVyUserIOFileNameTypes::_FileNameType type, const CVyString& title,
                         const CVyString& defaultName, const CVyString& filter, const CVyString& folder,
                         int* filterIndex, CVyString* extension,
                         CVyUserIOFileNameTypes::_FileNameFlags nameFlags, OdCodePageId** codePage) = 0;
  // Null before the customisation manager exists.
  virtual CVyUI* GetVyUI() = 0;
  virtual void Help(const CVyString& topic) = 0;
  virtual void ExitApplication(int code) = 0;
  virtual bool IsApplicationExiting() const = 0;
  virtual CVyNetworkAccessManager* GetVyNetworkAccessManager() = 0;
  virtual OdSmartPtr<CVyGeometryClipper> CreateGeometryClipper();
  virtual void GetInitialDirPath(InitialDir kind, CVyString& dir,
                                 const class CVyFileData* fileData) const = 0;
  virtual void SetInitialDirPath(InitialDir kind, const CVyString& path) = 0;
  virtual CVyObjectManager* GetObjectManager();
  virtual OdSmartPtr<CVyBagFiler> CreateBagFiler(OdDbDatabase* database, OdDb::DwgVersion version,
                                                 qpx_resbufW* values, bool includeDefaults);
  // The user asked to break a long operation (answered once).
  virtual bool userBreak() = 0;
  virtual void SetUserBreak(bool requested) = 0;
  virtual void* GetInferencePointManager();
  virtual OdCodePageId GetSystemCodepage() const = 0;
  virtual void SetSystemCodepage(OdCodePageId codePage) = 0;
  // The object's default verb; false when nothing was done.
  virtual bool DoVerb(OdDbObjectId id) const;
  virtual bool AddOleDataToClipboard(QMimeData* data, OdSmartPtr<CVyDatabase> database, int first,
                                     int second) const;
  virtual CVyGeomUtils* GetGeomUtils() const;
  // 0 no solid modeller, 1 the SDK's own, 2 the Spatial one, 3 another one.
  virtual int GetModelerManufacture();
  virtual bool GetVersion(int* major, int* minor, int* patch, int* build) const = 0;
  virtual CVyString GetVersion() const = 0;
  virtual void SetOEMVersion(const CVyString& version);
  virtual CVyString GetOEMVersion() const;
  // The version of the installed default files; empty when unknown.
  virtual CVyString GetAppDataVersion();
  // The open dialog's first extension, with its dot.
  virtual CVyString GetOpenDefaultExtension();
  // Disabling calls nest; each is matched by an enabling one.
  virtual void DisableUI(bool disable, bool menus, bool toolbars, bool commandLine) = 0;
  virtual CVyActionMacroManager* GetVyActionMacroManager();
  virtual const CVyActionMacroManager* GetVyActionMacroManager() const;
  // A picture of the drawables; the caller owns it. Null while no preview maker is there.
  virtual CVyRasterImage* CreateDrawablePreview(unsigned int width, unsigned int height,
                                                OdDbDatabase* database,
                                                const OdArray<const OdGiDrawable*>& drawables,
                                                const CVyViewDrawInfo* drawInfo);
  virtual CVyAPI* GetVyAPI(CVyDocument* document) = 0;
  // Disarms the automated-test watchdog.
  virtual void StopATFBomb();
  // Below 2 light, 2 and above dark.
  virtual CVyUIStyle::UIStyle GetRibbonTheme() const = 0;
  virtual void SetRibbonTheme(CVyUIStyle::UIStyle style) = 0;
  virtual void AddOutputDevice(CVyOutputDevice* device) = 0;
  virtual void RemoveOutputDevice(CVyOutputDevice* device) = 0;
  virtual void ShowPropertiesWindow(bool show);
  virtual CVyExtendedApi* GetVyExtendedApi();
  virtual CVyMFCUIImpl* GetVyMFCUIImpl();
  virtual CVyLISPModule* GetVyLISPModule();
  virtual CVyApplicationsImpl* GetVyApplicationsImpl();
  virtual void OnIdle() = 0;
  // The application's part of SDK start and shutdown; only the hub's own start and stop run them.
  virtual void OnDWGDirectInitialized();
  virtual void OnDWGDirectUninitialized();
  virtual void OnMainFrameCreated();
  virtual void OnMainFrameAboutToDestroy();
  virtual void OnArxDllInitialized();
  virtual void OnArxDllUninitialized();
};
