#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QModelIndex>
#include <QStringList>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/sheetgroups_export.h"

class QAbstractItemModel;
class QLabel;
class QListWidget;
class QPoint;
class QMenu;
class QObject;
class QTimer;
class QTreeView;
class QWidget;
class CVyUISheetGroupTreeModel;
class CVyUISheetGroupTreeItem;
class CVyUISheetViewsTabItem;
class CVyUIModelViewTabItem;
class CVyPaletteViewTabs;
namespace VyUIKit
{
class CVyUIBaseView;
class CVyUIComboBox;
class CVyUIDockWidget;
class CVyUIHorizontalLayout;
class CVyUILabel;
class CVyUITabWidget;
class CVyUIToolButton;
class CVyUITreeView;
class CVyUIVerticalLayout;
} // namespace VyUIKit

// The sheet set palette the program shows: its view docks in the main window as the panel
// "Sheet Set Manager" (right, left or right allowed, at least 410 x 300, hidden until asked for
// when the saved layout has no record of it; the main window keeps its place under that name).
// A row of tool buttons, the chooser of the open sheet sets, the tabs "Drawing Sheet List",
// "Sheet Views" and "Model Views", and the details and preview panes below them. Several sheet
// sets are open at once, each watched while open; the current one is shown. Without a main frame
// (no window yet) the palette exists without a panel and the panel calls do nothing.
class SHEETGROUPS_EXPORT CVySheetGroupPalettePanel : public CVyPaletteSheetGroup
{
public:
  // The palette's dialogs, previewing tracker and sheet views refresh put in for the model (see
  // CVyPaletteViewTabs::InstallSeams) and taken out; the module's registry calls them.
  static void InstallSeams();
  static void RemoveSeams();

  // One open sheet set: its database and its three tabs' models (made when it first becomes
  // current, owned by the palette until it is closed).
  struct OpenedSheetSet
  {
    dst::OdSmDatabasePtr db;
    CVyUISheetGroupTreeModel* sheetList = nullptr;
    QAbstractItemModel* modelViews = nullptr;
    QAbstractItemModel* sheetViews = nullptr;
  };
  // The models of the "Model Views" (0) and "Sheet Views" (1) tabs; empty ones until a maker is
  // put in.
  using TabModelMaker = std::function<QAbstractItemModel*(dst::OdSmDatabase* db, int tab)>;
  static void SetTabModelMaker(const TabModelMaker& maker);

  CVySheetGroupPalettePanel();
  ~CVySheetGroupPalettePanel() override;

  // The icon of the panel for the theme: the dark one above theme 1.
  static QString PanelIconPath(int theme);

  // The panel's frame, with the palette's still empty view, put in the main window before the
  // palette is built: the dock lists, the "Sheet Set Manager" menu entry and the saved layout
  // find it as they always did. The first showing of the frame (the saved layout, a dock list,
  // the menu entry) calls shown, which is to build the palette; the palette then takes the frame
  // and its view over. Nothing without a main frame or when a frame is reserved already.
  static void ReserveDock(const std::function<void()>& shown);
  // The reserved frame taken out of the main window when no palette took it.
  static void ReleaseDock();

  int openSheetGroupFromFile(const QString& path) override;
  // A file chooser ("Open Drawing Sheet Set", "Drawing Sheet Set (*.dst)"); nothing in a batch run.
  void openSheetGroup() override;
  bool reloadSmDb(const QString& path) override;
  void closeSheetGroup(dst::OdSmDatabase* db) override;
  void startPollTimer() override;
  void refreshSheetList(bool force) override;
  QString getCurrentSheetSetPath() const override;
  void updateOpenedSheetSetLockIcon(bool locked) override;
  std::vector<dst::OdSmDatabasePtr> getOpenedSheetSetDbs() const override;
  bool isForcePaletteShow() const override { return m_forceShow; }
  void setForcePaletteShow(bool show) override { m_forceShow = show; }
  void connectOdSmDbListUpdated(const ListListener& listener) override { m_listeners.push_back(listener); }
  void setLocation(const QString& folder) override;
  bool isPanelVisible() const override;
  void showPanel() override;
  void hidePanel() override;
  void setPanelEnabled(bool enabled) override;
  bool askYesNo(const QString& text) override;
  int askLostAssociation(const QString& text) override;
  // The layout imported as a sheet of the current sheet set (titled "<drawing> - <layout>") at
  // the end of the sheet set's list; a layout that already is a sheet is left alone.
  void addSheet(const CVyString& drawing, const CVyString& layout, const CVyString& handle) override;
  void removeSheet(const CVyString& drawing, const CVyString& layout, const CVyString& handle,
                   bool ask) override;
  void renameSheet(const CVyString& drawing, const CVyString& oldLayout, const CVyString& handle,
                   const CVyString& oldName, const CVyString& newLayout) override;
  // Texts with characters a sheet view's name may not hold are refused (nothing changes).
  void renameRenumberSV(const OdString& viewHandle, const OdString* number, const OdString* title,
                        bool flag) override;
  // The view's "Rename & Renumber View" dialog, opened by the "Sheet Views" tab.
  void renameRenumberSV(const OdString& viewHandle) override;
  // After the clicked sheet, or appended to the clicked subset (the sheet set when none); the
  // clicked item walks along the new sheets and is cleared at the end.
  void importLayoutToCurrentSheetSet(const QList<QStringList>& layouts, bool prefixWithFileName) override;
  // Only a drawing some sheet of the current sheet set already refers to: its sheets follow the
  // layouts by handle, then by name; a layout that went takes its sheet with it; its new layouts
  // become sheets.
  void updateForDatabase(OdSmartPtr<CVyDatabase> db) override;
  void selectTreeItems() override;
  bool takeDraggedModelView(qint64 value) override;
  bool isOwnModelViewDrag(const QMimeData* data) const override;
  // ---- the publish menus (CVySheetGroupPalettePublish.cpp) ----
  // The "Publish" menu for the selected items (m_selected) by their kind (mode: 1 the sheet set,
  // 2 a subset, 4 a sheet, 8 several); disabled and empty without an active document. The caller
  // owns it (a parent that goes first takes it along).
  std::shared_ptr<QMenu> createPublishSubmenues(bool noDocument, short mode, QWidget* parent) override;
  // The entries' operations; those of the menus read their triggering kit action as the sender of
  // the palette's view. The publishing ones do nothing while a publish runs and otherwise hand the
  // selected items on and let them go.
  void subrmbPublishToPrinter();
  void subrmbPublishUsingPageLayoutOverride();
  void subrmbBatchPrint();
  void submenuPublishReverseOrderClicked();
  void submenuAddPrintStampClicked();
  // Asks first; Yes sends "_PRINTSTAMP".
  void submenuPrintStampOptionsClicked();
  void subrmbManagePageLayouts();
  // "Publish Drawing Sheets" under the sheet set's write lock; OK saves and refreshes the list.
  void publishRmbEditSheetSubsetSettings();
  // The choice (action data 1: not published) for every selected item of the current item's kind,
  // saved.
  void submenuIncludeSheetsSubsetForPublishClicked();
  QMenu* submenuPublishUsingPageLayoutOverride(QWidget* parent);
  QMenu* submenuPublishDrawingSheetsInSubset(QWidget* parent);
  QMenu* submenuIncludeForPrinting(QWidget* parent);
  // The page setups of the override file, as the last menu built read them.
  const QStringList& pageLayouts() const { return m_pageLayouts; }
  // ---- end of the publish menus ----

  // ---- pack-and-go (CVySheetGroupPalettePackAndGo.cpp) ----
  // What pack-and-go packs, for the pack-and-go command, which owns the record: mode 1 the sheet
  // list's held selection, mode 0 the active drawing's sheets; null for other modes and when
  // there is nothing to pack. The record holds the sheet set's write lock while it lives.
  CVyPackAndGoSSMInfo* getSSMInfoForPnG(int mode) override;
  // ---- end of pack-and-go ----

  // Tells the listeners, then the sheet set service's observers.
  void emitOdSmDbListUpdated(dst::OdSmDatabase* db, int status);
  dst::OdSmDatabasePtr getCurrentSmDb() const;
  void rmbCloseSheetGroup();
  // The property dialogs over the main window, under the sheet set's write lock, saved after OK
  // (CVySheetGroupPaletteProperties.cpp). The current sheet set's properties; a changed list of
  // sheet properties reaches every sheet.
  void rmbSheetSetProperty();
  // A subset's properties; parent: the subset holding it (the sheet set for a top-level one).
  void rmbSubsetProperty(dst::OdSmSubset* subset, dst::OdSmSubset* parent);

  // ---- the "Drawing Sheet List" tab (CVySheetGroupPaletteSheetList.cpp) ----
  // The context menu at a point of the sheet list's viewport: the clicked item and the selected
  // items captured, the rows of the selection's kind. With run set it is shown and the captured
  // items are let go when it closes (null is returned); otherwise the caller gets it and calls
  // releaseSLMenu when done.
  QMenu* showSLContextMenu(const QPoint& position, bool run = true);
  void releaseSLMenu();
  void rmbExpandAll();
  void rmbCollapseAll();
  void rmbExpand();
  void rmbCollapse();
  // Opens the selected items' sheets; the last one's layout is made current.
  void openSheet(bool readOnly);
  void rmbNewSheet();
  // True when the new sheet dialog made a sheet.
  bool newSheetCreation();
  void rmbNewSubgroup();
  bool newSubgroupCreation();
  void rmbProperties();
  void rmbImportSheet();
  void rmbRemoveSheetSetItem();
  void rmbRemoveSheets();
  void rmbPackAndGo();
  void rmbInsertSheetListTable();

  // ---- rename and renumber (CVySheetGroupPaletteRename.cpp) ----
  void rmbRenameAndRenumber();
  // ---- end of rename and renumber ----

  // ---- resave of all sheets (CVySheetGroupPaletteResave.cpp) ----
  // Every drawing of the current sheet set written again with its sheet's record, once per
  // drawing, under the "Resave Drawing Sheets" progress and the sheet set's write lock; the sheets
  // not resaved are reported (and logged beside the ".dst"), else the success is said. The sheet
  // operations are off meanwhile.
  void rmbResaveAllSheets();
  bool sheetOperationsEnabled() const { return m_sheetOperationsEnabled; }
  // ---- end of resave ----

  // ---- sheet selections (CVySheetGroupPaletteSelections.cpp) ----
  void actSaveDSSelection();
  void actCreateDSSelection();
  void actSetDSSelection();
  void actManageDSSelection();
  // Selects the members of the selection set of that handle, their ancestors expanded and the
  // other expanded states kept; the selection's listeners are not told. Nothing for a handle
  // that names no selection set.
  void applyDSSelection(const QString& handle);
  // ---- end of sheet selections ----

  void mousePressed(const QModelIndex& index, QTreeView* view);
  CVyUISheetGroupTreeItem* pressedSheetListItem() const { return m_pressed; }
  // The selected items' operations act on (as the menu captures them).
  void setSelectedSheetListItems(const std::vector<CVyUISheetGroupTreeItem*>& items,
                                 CVyUISheetGroupTreeItem* pressed);
  void setSheetOperationsEnabled(bool enabled) { m_sheetOperationsEnabled = enabled; }
  QListWidget* detailsList() const;
  QWidget* previewWidget() const;

  // The main window's frame of the panel; null without a main frame.
  QWidget* panelFrame() const;
  // The palette's own widget (the parent of its menus).
  QWidget* widget() const;
  QTreeView* sheetListView() const;
  CVyUISheetGroupTreeModel* currentSheetListModel() const;
  const std::vector<OpenedSheetSet>& openedSheetSets() const { return m_opened; }
  const QStringList& recentItems() const { return m_recentItems; }
  // The poll's interval in milliseconds; -1 while no poll runs.
  int pollInterval() const;
  bool isSheetStatusOn() const { return m_sheetStatusOn; }
  const std::vector<CVyUISheetGroupTreeItem*>& selectedSheetListItems() const { return m_selected; }
  // The "Sheet Views" and "Model Views" tabs.
  CVyPaletteViewTabs* viewTabs() const { return m_viewTabs.get(); }
  QTreeView* sheetViewsView() const;
  QTreeView* modelViewsView() const;

private:
  void setupUi();
  void setupWidgetItems(const QString& path);
  void makeCurrent(size_t index);
  void changeModels(const OpenedSheetSet& from, const OpenedSheetSet& to);
  void connectTabSelections();
  void closeEntry(size_t index);
  void setToolButtonsState();
  void setSVFilterState();
  void onTabWidgetCurrentTabChanged(int index);
  void clickedOpenedSGMItems(int index);
  void clickedDetailsToggleBtn();
  void clickedPreview();
  void clickedHelp();
  void clickedRefresh();
  void showRecentMenu(QMenu* menu);
  void showPublishMenu(QMenu* menu);
  void showFilterMenu(QMenu* menu);
  void showSelectionsMenu(QMenu* menu);
  void sheetGroupItemDoubleClicked(const QModelIndex& index);
  void updateDetailsAndPreview(int tab);
  void updateSheetListPreviewDetails(int mode, CVyUISheetGroupTreeItem* item);
  void updateSheetViewPreviewDetails(int mode, CVyUISheetViewsTabItem* item);
  void updateModelViewPreviewDetails(int mode, CVyUIModelViewTabItem* item);
  // save: the caller's lock is the outermost one and it saves.
  void removeSheetItems(const std::vector<CVyUISheetGroupTreeItem*>& items, bool save = true);
  int ruleState(int rule) const;
  // The sheet item of that layout of that drawing: the same path (case counts) and the layout's
  // handle, or its name where either side has no handle.
  CVyUISheetGroupTreeItem* findSheetItem(const QString& drawing, const QString& layout,
                                         const QString& handle) const;
  void sheetPropertiesOf(CVyUISheetGroupTreeItem* item);
  void showPreviewNotAvailable();
  void ensureEmptyModels();
  int indexOf(const QString& path) const;
  int currentIndex() const;

  std::unique_ptr<VyUIKit::CVyUIVerticalLayout> m_view;
  std::unique_ptr<VyUIKit::CVyUIDockWidget> m_dock;
  struct Ui;
  std::unique_ptr<Ui> m_ui;
  std::vector<OpenedSheetSet> m_opened;
  dst::OdSmDatabase* m_current = nullptr; // the current entry's database, or none
  std::vector<ListListener> m_listeners;
  std::vector<CVyUISheetGroupTreeItem*> m_selected;
  CVyUISheetGroupTreeItem* m_pressed = nullptr;
  bool m_currentSetLocked = false;
  bool m_sheetOperationsEnabled = true;
  std::vector<std::shared_ptr<QMenu>> m_menuKeep;     // submenus of the open sheet list menu
  QStringList m_recentItems;
  QTimer* m_pollTimer = nullptr;
  QObject* m_dropGuard = nullptr;
  CVyUISheetGroupTreeModel* m_emptySheetList = nullptr;
  QAbstractItemModel* m_emptyModelViews = nullptr;
  QAbstractItemModel* m_emptySheetViews = nullptr;
  int m_svFilter = 0;
  bool m_sheetStatusOn = false;
  bool m_handleComboChange = true;
  bool m_forceShow = true;
  bool m_lockShown = false;
  std::unique_ptr<CVyPaletteViewTabs> m_viewTabs;
  bool m_ownsTabMaker = false;

  // ---- rename and renumber: private members ----
  // ---- end of rename and renumber ----

  // ---- resave: private members ----
  // ---- end of resave ----

  // ---- publish: private members ----
  void fillPublishMenu(QMenu* menu, bool noDocument, short mask);
  void publishSelected(const QString& pageSetupFile, const QString& pageSetup, int mode, bool send);
  QStringList m_pageLayouts;
  // ---- end of publish ----

  // ---- sheet selections: private members ----
  // The kit actions of the open selections menu and the kit object that sees them as sender.
  struct SelectionsMenu;
  std::shared_ptr<SelectionsMenu> m_selectionsMenu;
  // ---- end of sheet selections ----

  // ---- pack-and-go: private members ----
  // mode 1: the held sheet list selection (cleared once read); mode 0: the active drawing.
  CVyPackAndGoSSMInfo* packAndGoFromSheetList();
  CVyPackAndGoSSMInfo* packAndGoForActiveDrawing();
  // ---- end of pack-and-go ----
};
