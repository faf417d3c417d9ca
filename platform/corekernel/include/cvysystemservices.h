#pragma once

#include <cstdarg>
#include <vector>

#include "OdCodePage.h"
#include "ResBuf.h"
#include "corekernel_export.h"
#include "cvyfilenametypes.h"
#include "cvystring.h"
#include "cvyuistyle.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbHostAppServices;
class OdRxSystemServices;
class QWidget;
class CVyAPI;
class CVyApplications;
class CVyDocument;
class CVyDocumentManager;
class CVyMainFrame;
class CVyNetworkAccessManager;
class CVyOutputDevice;
class CVyProfileManager;
class CVyRasterImage;
class CVyUI;

// The one object through which the kernel, the plug-ins and outside modules reach the program's
// services. The services hub implements it, in this slot order; GetVySystemServices() answers it.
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

  virtual CVyRasterImage* CreateRasterImage() = 0;
  virtual CVyProfileManager* GetVyProfileManager() = 0;
  virtual CVyApplications* GetVyApplications() = 0;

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
  virtual void GetInitialDirPath(InitialDir kind, CVyString& dir,
                                 const class CVyFileData* fileData) const = 0;
  virtual void SetInitialDirPath(InitialDir kind, const CVyString& path) = 0;
  // The user asked to break a long operation (answered once).
  virtual bool userBreak() = 0;
  virtual void SetUserBreak(bool requested) = 0;
  virtual OdCodePageId GetSystemCodepage() const = 0;
  virtual void SetSystemCodepage(OdCodePageId codePage) = 0;
  virtual bool GetVersion(int* major, int* minor, int* patch, int* build) const = 0;
  virtual CVyString GetVersion() const = 0;
  // Disabling calls nest; each is matched by an enabling one.
  virtual void DisableUI(bool disable, bool menus, bool toolbars, bool commandLine) = 0;
  virtual CVyAPI* GetVyAPI(CVyDocument* document) = 0;
  // Below 2 light, 2 and above dark.
  virtual CVyUIStyle::UIStyle GetRibbonTheme() const = 0;
  virtual void SetRibbonTheme(CVyUIStyle::UIStyle style) = 0;
  virtual void AddOutputDevice(CVyOutputDevice* device) = 0;
  virtual void RemoveOutputDevice(CVyOutputDevice* device) = 0;
  virtual void OnIdle() = 0;
};
