#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "OdVariant.h"
#include "SmSheetSet.h"
#include "cvystring.h"

class CVyDocument;
class CVyView;
class OdDbDictionary;
class OdDbLayout;

class QWidget;

// The sheet group module's shared functions over sheet set files, the sheet set record in
// drawings and the open documents. GUI thread only. Paths compare exactly (case-sensitive); a file
// reference stands for its resolved file, its stored name when nothing resolves. Handle texts of
// layouts compare without case in the import test only.

class CSheetgroupsHelper
{
public:
  // How opening and saving a sheet set retries a failure: attempts in all, and the pause after
  // each failed one. Tests put in a pause that does not sleep.
  struct RetryPolicy
  {
    int attempts = 10;
    int pauseMs = 500;
    std::function<void(int ms)> pause; // empty: the thread sleeps
  };
  // Module-wide state: set by the palette just before it opens a sheet's drawing (the next
  // automatic opening takes and clears it); a lost-association message waiting for its drawing
  // to become current (empty: none).
  static bool isSSMOpenDwgSheet;
  // Set with the pending item by whoever sends SSMPLACEONSHEET, SSMCALLOUT or VIEWLABLE on the
  // user's behalf; the command that acts clears it (typed, they find it clear and do nothing).
  static bool isCommandMode;
  static QString s_ShowDwgAssociatedSSMsg;

  // Sends a command line of result buffers on the user's behalf, hidden commands allowed: code
  // 5005 carries its text, 5010 its text read as a whole number, any other code goes bare.
  static void sendCommand(std::initializer_list<std::pair<int, QString>> items);
  static void setRetryPolicy(const RetryPolicy& policy);
  static RetryPolicy retryPolicy();

  // ---- sheet set files -------------------------------------------------------------------------
  static dst::OdSmSheetSetMgrPtr getSheetSetMgr();
  // The database of an existing sheet set file, or null (retried while opening throws).
  static dst::OdSmDatabasePtr openOdSmDatabase(const CVyString& path);
  // Why the last openOdSmDatabase that found a file could not open it; empty after one that did.
  static QString lastOpenError();
  // False after every attempt failed.
  static bool saveSmDb(dst::OdSmDatabase* db);
  // The first database of the list holding a sheet of that drawing's layout.
  static dst::OdSmDatabasePtr getOdSmDatabase(const CVyString& drawingPath, const CVyString& layoutName,
                                              const std::vector<dst::OdSmDatabasePtr>& databases);
  static CVyString getDefaultSheetGroupLocation();
  // A new sheet takes the sheet set's per-sheet custom properties.
  static dst::OdSmSheetPtr addSheetToOdSmDatabase(dst::OdSmDatabase* db, dst::OdSmSubset* subset,
                                                  const CVyString& drawingPath, const CVyString& layoutName,
                                                  const CVyString& title, const CVyString& number,
                                                  const CVyString& layoutHandle);
  static void createSmDbLayoutReference(dst::OdSmSubset* subset, const CVyString& layoutName,
                                        const CVyString& templatePath);
  static void createSmFileReference(dst::OdSmSubset* subset, const CVyString& folder);
  static bool isValidCustomProperty(const OdVariant& value);
  static CVyString getCustomProperty(const OdVariant& value);
  static CVyString getSheetTitle(const dst::OdSmComponent* component);
  static CVyString getAltPageSetups(const dst::OdSmDatabase* db);
  // SheetState: 1 normal, 2 drawing locked (not writable here, or another instance holds its edit
  // lock), 8 file or folder missing, 22 excluded from publishing.
  static int getDrawingSheetOrSubsetNodeState(const dst::OdSmComponent* component, bool readFileStatus);

  // ---- the sheet set record in a drawing ("AcSheetSetData") -------------------------------------
  // A dictionary in the named objects dictionary with seven one-value xrecords: "LayoutHandle",
  // "LayoutName", "SheetDwgName", "ShSetFileName", "ShSetVersion", "UpdateCount" (counting full
  // writes) and "UpdateTime".
  static OdDbObjectId getSheetSetDataDictionary(OdDbDatabase* db);
  static OdDbObjectId createSheetSetDataDictionary(OdDbDatabase* db);
  static void addToSheetSetDataDict(OdDbDatabase* db, const CVyString& drawingPath,
                                    const dst::OdSmDbLayoutReference* layout);
  static void updateFilenamesInSheetSetDataDict(OdDbDatabase* db, const CVyString& drawingPath,
                                                const CVyString& sheetSetPath);
  static CVyString getFromSheetSetDataDict(const OdDbDictionary* dictionary, const CVyString& name);
  static bool isDwgAssociatedWithSheetSet(OdDbDatabase* db, const CVyString& drawingPath,
                                          CVyString& sheetSetPath);
  static void setSheetSetDataDictionary(OdDbDatabase* db, const CVyString& drawingPath,
                                        const CVyString& sheetSetPath);
  static bool isLayoutInitialized(const OdDbObjectId& layoutId);
  static OdDbObjectId getAssociatedDwgSheetLayoutObjId(OdDbDatabase* db, dst::OdSmDbLayoutReference* layout);
  static int CheckDwgAvailableInSheetSetDbs(const CVyString& drawingPath,
                                            const std::vector<dst::OdSmDatabasePtr>& databases);
  static void IsDwgFileInSheetSet(const dst::OdSmComponent* component, const CVyString& drawingPath,
                                  bool& found);
  static bool IsSheetUnavailableForImport(const dst::OdSmComponent* component, const OdDbLayout* layout,
                                          const CVyString& drawingPath,
                                          dst::OdSmDbLayoutReferencePtr& reference);
  static bool IsDrawingCanBeImported(const CVyString& drawingPath, OdDbDatabase* db);

  // ---- icons ---------------------------------------------------------------------------------
  // The resource of an icon value (0 to 46) in the dark or light variant; empty above 46 and for
  // value 21 (the kernel's own icon).
  static QString iconResource(int icon, bool dark);
  // The icon in the current theme's variant: dark above theme 1; with mode set, dark only when
  // DEBUGMODE2 also has the bit 0x200000. Empty above 46.
  static QIcon getIcon(int icon, bool mode);

  // The icon of a sheet tree item by its kind (1 sheet set, 2 subset, 4 sheet) and SheetState.
  static QIcon getSSMTreeItemIcon(int kind, int state, bool mode);
  static int treeItemIconValue(int kind, int state); // -1: none

  // ---- opening sheet drawings ------------------------------------------------------------------
  // The document now active for the drawing: one open in that mode is made active; one held by
  // another user ("%1 is actively in use by: ...") is opened read-only when the user agrees. Null
  // when nothing was opened ("The specified drawing file is invalid." when the open failed).
  static CVyDocument* openDrawingFileInMode(const CVyString& path, bool readOnly);
  // Keeps the document's modified state (DBMOD) while it is shown at a sheet's layout or view:
  // what is shown changes, not what the drawing holds, so no save question follows from it.
  class KeepModifiedState
  {
  public:
    explicit KeepModifiedState(CVyDocument* document);
    ~KeepModifiedState();
    KeepModifiedState(const KeepModifiedState&) = delete;
    KeepModifiedState& operator=(const KeepModifiedState&) = delete;

  private:
    CVyDocument* m_document;
    short m_dbmod = 0;
  };
  // How openDrawingFileInMode asks whether a drawing can be written, and opens it (empty: the
  // SDK's system services and the document manager). Tests put in their own, since a process
  // running as root may write every file.
  struct DrawingAccess
  {
    std::function<bool(const CVyString& path)> canWrite;
    std::function<CVyDocument*(const CVyString& path, bool readOnly)> open;
    std::function<CVyDocument*(const CVyString& path, bool readOnly)> findOpen;
  };
  static void setDrawingAccess(const DrawingAccess& access);
  // Shows the named view in the document's active viewport, making its layout current first when
  // switchLayout is set. An id that names no named view changes nothing.
  static void zoomViewInDocument(CVyDocument* document, const OdDbObjectId& viewId, bool switchLayout);
  // The drawing side of it: the named view copied into the view's viewport (the drawing's active
  // one when the view names none) and the view itself. -1 when nothing changed, 1 when the
  // layout was switched, else 0.
  static int showNamedView(OdDbDatabase* db, CVyView* view, const OdDbObjectId& viewId, bool switchLayout);
  // True for an existing regular file; otherwise says "Cannot find the specified file." and false.
  static bool checkFileExists(const QString& path);
  // "Text (suffix)", or "(suffix)" for an empty text.
  static QString addParenthesis(const QString& text, const QString& suffix);

  // ---- open documents and file information -----------------------------------------------------
  static CVyDocument* getOpenedDocumentInMode(const CVyString& path, bool readOnly);
  static CVyDocument* getOpenedDocument(const CVyString& path, bool& readOnly);
  static CVyString fileFormatSize(qint64 bytes);
  static CVyString getDwgFileLastEditedUserName(OdDbDatabase* db, const CVyString& path);
  static CVyString getFileStatusString(const CVyString& path, CVyString& user);
  static void removeLastCommaChar(CVyString& text);
  static bool isTextContainsSpecialSymols(const CVyString& text);

  // ---- page setups of the page setup override file ----------------------------------------------
  // The names of the page setups (plot settings, in name order) of the sheet set's page setup
  // override file; empty when there is none or it cannot be read.
  static QStringList getPageLayouts(const dst::OdSmDatabase* db);

  // The drawing written to the file as the module writes drawings: DXF in the drawing's own
  // version, through a temporary file that replaces the old one whole (mode and owner kept).
  // False with the reason in error when it failed; the old file is then as it was.
  static bool writeDrawing(OdDbDatabase* db, const QString& file, QString* error = nullptr);
  // The file a reference stands for, in native separators: its resolved file, its stored name
  // when nothing resolves (resolved then false); empty without a reference.
  static QString referencedFile(const dst::OdSmFileReference* reference, bool* resolved = nullptr);
  // The program's main window, the parent of the module's messages; null without one.
  static QWidget* mainWindow();
};
