#pragma once

#include <QEvent>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "corekernel_export.h"
#include "DbObjectId.h"
#include "OdString.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "cvydocument.h"
#include "cvystring.h"

class CVyDatabase;
class CVyFieldSheetSetTreeItem;
class CVyPackAndGoSSMInfo;
class QDir;
class QMenu;
class OdDbDatabase;
class OdDbField;
class OdFdFieldResult;
class OdVariant;
class QMimeData;
class QObject;
namespace dst
{
class OdSmDatabase;
}

// What the sheet group service tells other modules, in this slot order.
// Every callback does nothing by default; an observer overrides those it wants.
class COREKERNEL_EXPORT CVySheetGroupInterfaceReactor
{
public:
  virtual ~CVySheetGroupInterfaceReactor();
  // A model view was placed on a sheet: the sheet's drawing, the model view's and the new sheet
  // view's names, the external reference, the viewport and the label block.
  virtual void OnMVPlaceOnSheet(const OdSmartPtr<CVyDatabase>& sheet, const CVyString& modelView,
                                const CVyString& sheetView, OdDbObjectId& xref, OdDbObjectId& viewport,
                                OdDbObjectId& labelBlock)
  {}
  // While a model view is placed, before its label block goes in.
  virtual void OnLabelBlockSettings(OdDbDatabase* db) {}
  // A callout block was inserted.
  virtual void OnCalloutAdded(OdDbHandle& first, OdDbHandle& second, const OdDbObjectId& callout) {}
  // The list of open sheet sets or their sheets changed: 0 opened, 1 closed, 2 sheets added,
  // 3 removed, 4 renamed or renumbered, 5 all saved again, 6 the sheet list was refreshed.
  virtual void OnSheetListChanged(int status) {}
  // Set the flag to have the palette disable the context menu actions that ask.
  virtual void OnRMBAboutToPopup(bool& disable) {}
  // Sheet views renamed or renumbered: named view handle text -> (number, title).
  virtual void OnViewNameChanged(std::map<OdString, std::pair<OdString, OdString>>& names) {}
  // A label block was placed with a model view.
  virtual void OnLabelBlockAdded(const OdSmartPtr<CVyDatabase>& sheet,
                                 const OdSmartPtr<dst::OdSmDatabase>& sheetSet, int& number,
                                 const CVyString& name, const OdString& handle)
  {}
  // A custom field's value is wanted: fill it in.
  virtual void OnFieldEvaluted(const OdSmartPtr<OdDbField>& field, OdString& value) {
  } // sic: the interface's name
};

// The sheet group service, implemented by the sheetgroups module. The base publishes the one
// instance while it lives, so GetVySheetSetInterface() answers null whenever the module is not
// loaded.
class COREKERNEL_EXPORT CVySheetGroupInterface
{
public:
  // The sheet set, among those open in the sheet group palette, that holds the drawing at the
  // path; empty when none does.
  virtual CVyString GetCurrentDwgSheetSet(const CVyString& drawingPath) = 0;
  // The sheet set files open in the sheet group palette (none unless the module says).
  virtual QStringList GetOpenedSheetSetFileList() { return QStringList(); }
  // Asks which sheet set the named sheets of the drawing at the path go into and imports them;
  // false when nothing was imported (the default: no dialog).
  virtual bool ExecuteImportLayoutDialog(bool, const CVyString&, const QStringList&) { return false; }
  // While the module prints a sheet set, and whether that print carries a stamp.
  virtual bool getInsideSSMPrint() { return false; }
  virtual bool getSSMPrintStampEnabled() { return false; }
  // The drawing template for new sheets and the folder of sheet set templates (native separators).
  virtual CVyString GetDwgSheetCreationTemplateFile() { return CVyString(); }
  virtual CVyString GetSheetSetTemplateFileLocation() { return CVyString(); }
  // Opens a sheet set file in the palette (showing it when asked): 2 opened now, 1 already open
  // and made current, 0 not opened.
  virtual int OpenSheetSetFile(const CVyString& path, bool showPalette) { return 0; }
  // Creates an empty sheet set file and opens it; the second text names the model view folder.
  virtual void CreateSheetSetFile(const CVyString& path, const CVyString& modelViewFolder) {}
  // Reloads the open sheet set of the file, or opens the file.
  virtual void Refresh(const CVyString& path) {}
  virtual void AddReactor(CVySheetGroupInterfaceReactor* reactor) {}
  virtual void RemoveReactor(CVySheetGroupInterfaceReactor* reactor) {}
  virtual void CloseSheetSetFile(const CVyString& path) {}
  // The sheet set open in the palette whose file (native separators) is the path; null when none.
  // The palette holds it: it stays valid while that sheet set is open; take a reference to keep it.
  virtual dst::OdSmDatabase* GetSmDatabase(const CVyString& path) { return nullptr; }
  // A sheet set field's value: the object type ("Sheet", "Subset", "SheetSet" found through the
  // drawing and the field's layout; "Component", "TmpCSheetSet" through the field's data
  // "SheetSetFile", "SheetSetId", "SheetSetCompId") and the property name, both exact. 0: the value
  // is handed back (the field's own text when nothing was found); 4: status 1 (not yet
  // evaluated) set on the result; 5: status 64 (other error) set. The default hands nothing back.
  virtual int evaluate(OdDbField* field, int context, OdDbDatabase* db, OdFdFieldResult* result,
                       const OdString& objectType, const OdString& property, OdVariant& value)
  {
    return -1;
  }

  // The custom properties (name, value text) of the drawing's sheet set (flags 1), or of the sheet
  // of its current layout (flags 2); empty when none is found.
  virtual std::vector<std::pair<CVyString, CVyString>> GetCustomPropertyList(OdDbDatabase* db, bool sheetSet)
  {
    return {};
  }
  // The sheet set of the file, else of the drawing's active layout, as two trees for the field
  // dialog: subsets and sheets in the sheet set's order, and view categories and sheet views
  // (sorted). The caller owns both roots; both are null when no sheet set is found.
  virtual std::pair<CVyFieldSheetSetTreeItem*, CVyFieldSheetSetTreeItem*>
  GenerateSheetNavigationTree(const CVyString& sheetSetPath, const CVyString& unused, OdDbDatabase* db)
  {
    return {nullptr, nullptr};
  }
  // The palette's pack-and-go record of its current sheet set (mode 1 the sheet list, 0 the
  // active drawing); the caller owns it. Null when there is nothing to pack.
  virtual CVyPackAndGoSSMInfo* getSSMInfoForPnG(int mode) { return nullptr; }
  // Pack-and-go of a sheet set: a copy of the file in the pack-and-go temporary folder whose
  // references to files of the package's list name their temporary copies. One triple per file
  // (the source as the sheet set names it, or the copy for the sheet set itself; the temporary
  // copy; the name in the package). Empty when the file does not open.
  using PnGTriples = std::set<std::tuple<QString, QString, QString>>;
  virtual PnGTriples resolveSheetSetForPnG(const QString& sheetSetPath, const QStringList& files,
                                           const QDir& root)
  {
    return {};
  }
  // Shows the document's named view of that name (letter case aside), on its own layout.
  virtual void OpenViewInDocument(CVyDocument* document, const CVyString& viewName) {}
  // A drag's data: true when it carries a model view of the palette that a drawing can take
  // ("sheetset/modelview"); with act set the drop places it. The default takes none.
  virtual bool HasModelViewSheetSetData(const QMimeData* data, bool act) { return false; }

  // The sheet set manager's icon of the value (0 to 46) in the current theme; empty by default.
  virtual QIcon getIcon(int icon, bool mode) { return QIcon(); }
  // The print state of a publish started from the sheet set manager.
  virtual void setInsideSSMPrint(bool inside) {}
  virtual void setSSMPrintStampEnabled(bool enabled) {}
  // The settings key of the print stamp choice ("publish_options_group").
  virtual CVyString GetSSMPrintStampSettingName() { return CVyString(); }

  // The object other parts post the service's events to; null when there is none.
  virtual QObject* eventHandler() { return nullptr; }

  // Model views, callout and label blocks placed through the sheet set machinery, and sheet sets
  // kept in step with their drawings (the module's service answers; these defaults do nothing).
  virtual void MVPlaceOnSheet(bool& wholeDrawing, const CVyString& drawingPath, const CVyString& viewName,
                              const CVyString& viewHandle, OdSmartPtr<CVyDatabase> model) {}
  // What SSMPLACEONSHEET places next: a drawing and its named view's handle (empty: the whole
  // drawing); what VIEWLABLE and SSMCALLOUT link their block to: a sheet set file and the handle of
  // a sheet view's named view. Each sets the command mode the command consumes.
  virtual void SetPendingModelView(const CVyString& drawingPath, const CVyString& viewHandle) {}
  virtual void SetPendingSheetView(const CVyString& sheetSetPath, const CVyString& viewHandle) {}
  virtual void SetCalloutBlocks(const CVyString& sheetSetPath, const CVyString& drawingFile,
                                const std::vector<std::pair<OdString, OdString>>& blocks) {}
  virtual void SetLabelBlock(const CVyString& sheetSetPath, const CVyString& drawingFile,
                             const CVyString& blockName, const CVyString& handle) {}
  virtual void PlaceCalloutSymbol(const CVyString& blockName, const CVyString& drawingFile,
                                  const CVyString& sheetSetPath) {}
  // Re-points a copied sheet set file (and the drawing's record) to the drawing and folder under
  // their new names.
  virtual void Rename(OdDbDatabase* db, const CVyString& oldPath, const CVyString& newPath,
                      const CVyString& oldFolder, const CVyString& newFolder) {}
  // Every paper layout of the drawing that is not yet a sheet becomes one of the sheet set.
  virtual void ImportSheets(const CVyString& sheetSetPath, const CVyString& drawingPath) {}
  // Sheet and sheet view changes passed to the palette's current sheet set: a sheet view renamed
  // and renumbered (asking; or with the new number and title, null leaving one as it is), a
  // drawing's sheets brought in line with its layouts, a layout (drawing path, layout name, layout
  // handle text) added as a sheet or its sheet removed without asking, a sheet's layout renamed
  // (drawing path, old layout name, layout handle text, old name, new layout name).
  virtual void RenameSheetView(const OdString& viewHandle) {}
  virtual void RenameSheetView(const OdString& viewHandle, const OdString* number, const OdString* title,
                               bool flag)
  {}
  virtual void UpdateForDatabase(OdSmartPtr<CVyDatabase> db) {}
  virtual void AddSheet(const CVyString& drawingPath, const CVyString& layoutName, const CVyString& layoutHandle)
  {}
  virtual void RemoveSheet(const CVyString& drawingPath, const CVyString& layoutName,
                           const CVyString& layoutHandle)
  {}
  virtual void RenameSheet(const CVyString& drawingPath, const CVyString& oldLayoutName,
                           const CVyString& layoutHandle, const CVyString& oldName, const CVyString& newLayoutName)
  {}
  // The palette's publish menu for its whole current sheet set; empty without a palette.
  virtual std::shared_ptr<QMenu> PublishMenu() { return std::shared_ptr<QMenu>(); }

  // The start-up switches the program stores before the main window exists: no palette, start
  // hidden, the sheet set file to open.
  struct StartupSwitches
  {
    bool noPalette = false;
    bool hidden = false;
    QString sheetSetFile;
  };
  static void SetSheetGroupStartupSwitches(const StartupSwitches& switches);
  static StartupSwitches GetSheetGroupStartupSwitches();

  // The sheet set fields met while a drawing was read on another thread than the main one, where
  // the service may not be asked: taken, and forgotten, once the drawing is a document.
  static void QueueFieldReadOffMainThread(const OdDbDatabase* db, const OdDbHandle& field);
  static std::vector<OdDbHandle> TakeFieldsReadOffMainThread(const OdDbDatabase* db);

  // Whether a publish the sheet set manager handed to the publish command is still running (that
  // command says so); the palette starts no other one meanwhile.
  static bool IsPublishAlreadyRunning();
  static void SetPublishAlreadyRunning(bool running);
  // The profile settings group of the publish options ("PublishReverseOrder" and the print stamp
  // key, GetSSMPrintStampSettingName), 1 checked and 0 not.
  static const wchar_t* PublishOptionsGroup() { return L"publish_options_group"; }
  // The named print configurations of a page layout file that SSMPAGELAYOUT chose to offer as
  // overrides, kept in the publish options group per file; false when no choice was made (all
  // are offered).
  static bool ReadPageLayoutChoice(const QString& pageLayoutFile, QStringList* names);
  static void WritePageLayoutChoice(const QString& pageLayoutFile, const QStringList& names);

  // A folder of this user's alone (mode 0700, owned by the user): the runtime folder when it is
  // private, else one made in the system's temporary folder. Empty when neither can be had.
  static QString GetPrivateRuntimeFolder();
  // Pack-and-go naming: the temporary folder (in the private runtime folder); the name of a file
  // inside the package (option 0 the bare file name; otherwise relative to the package root, or to
  // the base folder, when the file lies below it, else the file name); the temporary copy of a
  // drawing, named after its name in the package. Names never leave the temporary folder.
  static QString GetTempLocationForPnG();
  static QString GetZipFileNameForPnG(const QString& filePath, unsigned short filePathOption, const QDir& root,
                                      const QString& baseFolder);
  static QString GetTempDrawingFileNameForPnG(const QString& filePath, const QString& zipName,
                                              unsigned short saveFormat);
  // The names a pack-and-go command has given its package's files (folders kept, outside files
  // under a folder per source folder, no two alike): while they are set, GetZipFileNameForPnG
  // answers them for those files whatever the option. Main thread only.
  static void SetPackageNamesForPnG(const std::map<QString, QString>& names);
  static void ClearPackageNamesForPnG();

protected:
  CVySheetGroupInterface();
  virtual ~CVySheetGroupInterface();
  CVySheetGroupInterface(const CVySheetGroupInterface&) = delete;
  CVySheetGroupInterface& operator=(const CVySheetGroupInterface&) = delete;
};

COREKERNEL_EXPORT CVySheetGroupInterface* GetVySheetSetInterface();

// Posted to the service's event handler: refresh the sheet views from the document's drawing.
// It holds a counted reference, so a document closed before the handling is still an object.
class COREKERNEL_EXPORT CVySheetGroupDocumentEvent : public QEvent
{
public:
  enum
  {
    kType = 1307
  };
  explicit CVySheetGroupDocumentEvent(CVyDocument* document);
  ~CVySheetGroupDocumentEvent() override;
  // Declared, so that no implicit copy needs the document's full type here (clang checks it).
  CVySheetGroupDocumentEvent(const CVySheetGroupDocumentEvent&) = delete;
  CVySheetGroupDocumentEvent& operator=(const CVySheetGroupDocumentEvent&) = delete;
  CVyDocument* document() const;

private:
  OdSmartPtr<CVyDocument> m_document;
};
