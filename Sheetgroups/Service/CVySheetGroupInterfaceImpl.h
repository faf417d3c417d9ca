#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QObject>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "DbBlockReference.h"
#include "SmSheetSet.h"
#include "cvysheetgroupinterface.h"

// The target of the events other parts post to the service; 1307 carries a counted document
// reference and asks for the sheet views of the open sheet sets to be refreshed from it; a
// document closed meanwhile is left alone.
class SHEETGROUPS_EXPORT CVySSMEventHandler : public QObject
{
public:
  bool event(QEvent* event) override;
  // How many document events were taken (a closed document's is dropped).
  int handledDocuments() const { return m_handled; }

private:
  int m_handled = 0;
};

// The module's sheet set service, published from the main window's creation to its end.
class SHEETGROUPS_EXPORT CVySheetGroupInterfaceImpl : public CVySheetGroupInterface
{
public:
  CVySheetGroupInterfaceImpl();
  ~CVySheetGroupInterfaceImpl() override;

  CVyString GetCurrentDwgSheetSet(const CVyString& drawingPath) override;
  // The profile's "files" / "dwg_sheet_creation_template_file"; when empty, the first ".dwt" of
  // the sheet set template folder, stored there; empty when there is none.
  CVyString GetDwgSheetCreationTemplateFile() override;
  // The profile's "files" / "sheet_set_template_path"; when empty, the drawing template folder
  // followed by "DrawingSheetSets" and a separator, stored and made.
  CVyString GetSheetSetTemplateFileLocation() override;
  dst::OdSmDatabase* GetSmDatabase(const CVyString& path) override;
  QIcon getIcon(int icon, bool mode) override;
  // The sheet of the current layout is the one whose layout reference names this drawing's file
  // and the layout's handle (a copy of the same template elsewhere does not count).
  std::vector<std::pair<CVyString, CVyString>> GetCustomPropertyList(OdDbDatabase* db,
                                                                     bool sheetSet) override;
  // Only a model view the palette itself hands out is taken: the dragged value is looked up in the
  // palette's live model (never used as an address); a read-only drawing takes none.
  std::pair<CVyFieldSheetSetTreeItem*, CVyFieldSheetSetTreeItem*>
  GenerateSheetNavigationTree(const CVyString& sheetSetPath, const CVyString& unused,
                              OdDbDatabase* db) override;
  bool HasModelViewSheetSetData(const QMimeData* data, bool act) override;
  void OpenViewInDocument(CVyDocument* document, const CVyString& viewName) override;
  CVyPackAndGoSSMInfo* getSSMInfoForPnG(int mode) override;
  // The profile's pack-and-go file path option 2 copies the sheet set alone, references unchanged.
  PnGTriples resolveSheetSetForPnG(const QString& sheetSetPath, const QStringList& files,
                                   const QDir& root) override;
  // The first named view of the drawing bearing the name, letter case aside; null when none does.
  static OdDbObjectId NamedViewByName(OdDbDatabase* db, const CVyString& viewName);
  bool getInsideSSMPrint() override { return m_insideSSMPrint; }
  bool getSSMPrintStampEnabled() override { return m_printStampEnabled; }
  void setInsideSSMPrint(bool inside) override { m_insideSSMPrint = inside; }
  void setSSMPrintStampEnabled(bool enabled) override { m_printStampEnabled = enabled; }
  CVyString GetSSMPrintStampSettingName() override { return CVyString(L"SSM_PrintStamp"); }
  int evaluate(OdDbField* field, int context, OdDbDatabase* db, OdFdFieldResult* result,
               const OdString& objectType, const OdString& property, OdVariant& value) override;
  // The sheet set of a drawing layout: a sheet set open in the palette holding its sheet, else the
  // one the drawing's record names (remembered, a failure too, until the palette's list changes).
  static dst::OdSmDatabasePtr SheetSetOfLayout(OdDbDatabase* db, const OdString& layoutName);
  QStringList GetOpenedSheetSetFileList() override;
  int OpenSheetSetFile(const CVyString& path, bool showPalette) override;
  void CreateSheetSetFile(const CVyString& path, const CVyString& modelViewFolder) override;
  void Refresh(const CVyString& path) override;
  void AddReactor(CVySheetGroupInterfaceReactor* reactor) override;
  void RemoveReactor(CVySheetGroupInterfaceReactor* reactor) override;
  void CloseSheetSetFile(const CVyString& path) override;
  QObject* eventHandler() override;

  // The automatic opening of the drawing's sheet set: the one its record names (or the file of
  // that name beside the drawing) when it holds the drawing, else the first open one that does;
  // the drawing's record follows. A record whose sheet set is nowhere leaves the lost-association
  // message for when the drawing becomes current.
  void AutoOpenSheetSetSysVarImpl(CVyDatabase* db);
  // Evaluates the sheet set fields queued while that drawing was read, and forgets them.
  void evaluate(OdDbDatabase* db);
  // The queue the field reader fills, one list of field handles per drawing.
  static std::map<const OdDbDatabase*, std::vector<OdDbHandle>>& QueuedFields();

  // The event target lives for the run of the module; its unloading ends it.
  static void DestroyEventHandler();

  // Each tells every observer in the order they came, duplicates included.
  void Fire_OnMVPlaceOnSheet(const OdSmartPtr<CVyDatabase>& sheet, const CVyString& modelView,
                             const CVyString& sheetView, OdDbObjectId& xref, OdDbObjectId& viewport,
                             OdDbObjectId& labelBlock);
  void Fire_OnLabelBlockSettings(OdDbDatabase* db);
  void Fire_OnCalloutAdded(OdDbHandle& first, OdDbHandle& second, const OdDbObjectId& callout);
  void Fire_OnSheetListChanged(int status);
  void Fire_OnRMBAboutToPopup(bool& disable);
  void Fire_OnViewNameChanged(std::map<OdString, std::pair<OdString, OdString>>& names);
  // Nobody is told without a sheet set.
  void Fire_OnLabelBlockAdded(const OdSmartPtr<CVyDatabase>& sheet, const dst::OdSmDatabasePtr& sheetSet,
                              int& number, const CVyString& name, const OdString& handle);
  void Fire_OnFieldEvaluted(const OdSmartPtr<OdDbField>& field, OdString& value);

  // Placing model views, callout and label blocks; renaming and importing sheets
  // (CVySheetGroupInterfaceImplSheets.cpp).
  void MVPlaceOnSheet(bool& wholeDrawing, const CVyString& drawingPath, const CVyString& viewName,
                      const CVyString& viewHandle, OdSmartPtr<CVyDatabase> model) override;
  void SetPendingModelView(const CVyString& drawingPath, const CVyString& viewHandle) override;
  void SetPendingSheetView(const CVyString& sheetSetPath, const CVyString& viewHandle) override;
  void SetCalloutBlocks(const CVyString& sheetSetPath, const CVyString& drawingFile,
                        const std::vector<std::pair<OdString, OdString>>& blocks) override;
  void SetLabelBlock(const CVyString& sheetSetPath, const CVyString& drawingFile, const CVyString& blockName,
                     const CVyString& handle) override;
  void CreateCalloutBlock(OdDbHandle& first, OdDbHandle& second, OdDbObjectId id, OdString& blockName,
                          OdString& drawingFile, const CVyString& sheetSetPath);
  void PlaceCalloutSymbol(const CVyString& blockName, const CVyString& drawingFile,
                          const CVyString& sheetSetPath) override;
  void calculateLabelBlockAttributes(const dst::OdSmDatabasePtr& db, int& number, const CVyString& unused,
                                     const OdString& viewHandle);
  void calculateCalloutBlockAttributes(const OdString& viewHandle, OdSmartPtr<OdDbBlockReference> reference,
                                       const CVyString& sheetSetPath);
  OdString GetCustomFieldValue(const OdSmartPtr<OdDbField>& field);
  void Rename(OdDbDatabase* db, const CVyString& oldPath, const CVyString& newPath,
              const CVyString& oldFolder, const CVyString& newFolder) override;
  void ImportSheets(const CVyString& sheetSetPath, const CVyString& drawingPath) override;
  // The import dialog over the drawing's layouts (the named ones ticked); with import set, the
  // marked ones go into the palette's current sheet set, which is saved.
  bool ExecuteImportLayoutDialog(bool import, const CVyString& drawingPath,
                                 const QStringList& layoutNames) override;
  // As above; the marked (drawing path, layout name, layout handle) triples, empty on cancel.
  QList<QStringList> ImportLayoutDialog(bool import, const CVyString& drawingPath,
                                        const QStringList& layoutNames);
  // The dialog itself, which the module's registry puts in: answers true when accepted, with the marked
  // triples and the state of its prefix box.
  using ImportLayoutRunner = std::function<bool(
    bool import, const QStringList& paths, const QStringList& names,
    const std::vector<dst::OdSmDatabasePtr>& sheetSets, QList<QStringList>& layouts, bool& prefix)>;
  static void SetImportLayoutRunner(const ImportLayoutRunner& runner);
  static bool HasImportLayoutRunner();
  void RenameSheetView(const OdString& viewHandle) override;
  void RenameSheetView(const OdString& viewHandle, const OdString* number, const OdString* title,
                       bool flag) override;
  void UpdateForDatabase(OdSmartPtr<CVyDatabase> db) override;
  void AddSheet(const CVyString& drawingPath, const CVyString& layoutName,
                const CVyString& layoutHandle) override;
  void RemoveSheet(const CVyString& drawingPath, const CVyString& layoutName,
                   const CVyString& layoutHandle) override;
  void RenameSheet(const CVyString& drawingPath, const CVyString& oldLayoutName,
                   const CVyString& layoutHandle, const CVyString& oldName,
                   const CVyString& newLayoutName) override;
  std::shared_ptr<QMenu> PublishMenu() override;
  // Every sheet, depth first, subsets walked in place; an empty function throws at the first sheet.
  static void EnumSheets(dst::OdSmEnum<dst::OdSmComponent> components,
                         const std::function<void(dst::OdSmSheetPtr)>& visit);
  // The sheet set open in the palette with that file, null when none is.
  static dst::OdSmDatabasePtr OpenSheetSet(const CVyString& path);
  // Hands the placements the service's notifications and the palette's sheet sets (while alive).
  void InstallPlacement();
  static void UninstallPlacement();

  // The sheet sets the field evaluation found, by key text: among those open in the palette, and
  // those opened in the background from a drawing's record. A change of the palette's list trims
  // them (closed, removed or renamed: the first; opened or added: the second; all saved: both).
  static std::map<OdString, dst::OdSmDatabasePtr>& VisibleSheetSets();
  static std::map<OdString, dst::OdSmDatabasePtr>& HiddenSheetSets();
  static void OnSheetSetListUpdate(dst::OdSmDatabase* db, int status);
  // Erases every entry without a database or whose database has that file name (exactly).
  static void RemoveMapItems(std::map<OdString, dst::OdSmDatabasePtr>& map, const OdString& fileName);

private:
  bool m_insideSSMPrint = false;
  bool m_printStampEnabled = false;
  std::vector<CVySheetGroupInterfaceReactor*> m_reactors;
};
