#pragma once

#include <functional>
#include <vector>

#include <QAbstractItemModel>
#include <QPoint>
#include <QPointer>
#include <QString>

#include "DbObjectId.h"
#include "OdString.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Palette/CVyModelViewTabModel.h"
#include "Sheetgroups/Palette/CVySheetViewsTabModel.h"
#include "SmSheetSet.h"

class CVySheetGroupPalettePanel;
class CVyDocument;
class QMenu;
class QObject;
class QTreeView;
class QWidget;

// The palette's "Sheet Views" and "Model Views" tabs: their models, the wiring of their trees
// (lazy expansion, drags, drops taken only from the tree itself), the model view menu and its
// operations, and the sheet views kept in step with the drawings.
class SHEETGROUPS_EXPORT CVyPaletteViewTabs
{
public:
  // What a menu row of the model view tree is, for one row kind.
  struct MenuRow
  {
    QString label; // empty for a separator
    bool enabled = true;
  };
  // The operations of the model view menu, in the table's order.
  enum Operation
  {
    kNone,
    kExpand,
    kCollapse,
    kAddLocation,
    kRemoveLocation,
    kOpen,
    kOpenReadOnly,
    kPlaceOnSheet,
    kPackAndGo,
  };
  // What the enabling rules read.
  struct MenuState
  {
    bool document = false;     // a document is active
    bool locked = false;       // the sheet set is locked for writing by another
    bool readOnly = false;     // the active drawing is read-only
    bool expanded = false;     // the row is expanded in the tree
    bool packAndGoOff = false; // a listener turned pack-and-go off
  };
  static std::vector<MenuRow> menuRows(const CVyUIModelViewTabItem* item, const MenuState& state,
                                       std::vector<Operation>* operations = nullptr);

  // Chooses a folder (the start folder given); empty when none was chosen. A batch run chooses none.
  using FolderChooser = std::function<QString(const QString& start)>;
  static void SetFolderChooser(const FolderChooser& chooser);
  static QString chooseLocationFolder(const QString& start);
  // The folder last added as a location from the palette ("LastModelViewLoc").
  static QString lastModelViewLocation();

  // The sheet views menu: one row of the table, for an item kind.
  enum SVOperation
  {
    kSVNone,
    kSVViewClass, // "New View Class...", "Rename...", "Properties..."
    kSVRemoveClass,
    kSVDisplay,
    kSVRenameRenumber,
    kSVSetClassMenu,
    kSVCalloutMenu,
    kSVAddCalloutBlocks,
    kSVPlaceViewLabel,
    kSVOpenReadOnly,
  };
  struct SVMenuRow
  {
    QString label; // empty for a separator; the submenu's title for a submenu
    bool enabled = true;
    SVOperation operation = kSVNone;
  };
  struct SVMenuState
  {
    bool document = false;    // a document is active
    bool locked = false;      // the sheet set is locked for writing by another
    bool hasCallouts = false; // the sheet set's callout block list holds a block
    bool fileExists = false;  // a sheet's layout reference resolves to a file
    bool classEmpty = false;  // a class item holds no views
  };
  static std::vector<SVMenuRow> svMenuRows(int kind, const SVMenuState& state);

  CVyPaletteViewTabs(CVySheetGroupPalettePanel* palette, QTreeView* sheetViews, QTreeView* modelViews);
  ~CVyPaletteViewTabs();

  // The models of a sheet set (tab 0 model views, 1 sheet views), as the palette makes them.
  QAbstractItemModel* makeModel(dst::OdSmDatabase* db, int tab);
  // The trees got the current sheet set's models: their rows open as their items remember.
  void modelsShown();
  // The arrangement of the sheet views tab.
  void setFilter(int filter);

  CVyModelViewTabModel* currentModelViews() const;
  CVySheetViewsTabModel* currentSheetViews() const;
  CVyUIModelViewTabItem* currentModelViewItem() const { return m_pCurrentModelViewItem; }
  void setCurrentModelViewItem(CVyUIModelViewTabItem* item) { m_pCurrentModelViewItem = item; }
  QModelIndex getSelectedModelViewItemIndex() const;

  // The context menu at a point of the tree's viewport; null when no menu is shown. The caller
  // runs it (exec) unless run is set.
  QMenu* showMVContextMenu(const QPoint& position, bool run = true);
  void run(Operation operation);
  void rmbMVExpand(bool expand);
  void clickedMVAddNewLocation();
  void rmbMVRemoveLocation();
  void rmbMVOpenDrawing(bool readOnly);
  void rmbMVPlaceOnSheet();
  void rmbMVPackAndGo();
  void refreshModelViews(bool onlyWhenNotEmpty);

  // The "Sheet Views" tab's menu at a point of the tree's viewport; null when none is shown.
  QMenu* showSVContextMenu(const QPoint& position, bool run = true);
  CVyUISheetViewsTabItem* currentSheetViewItem() const { return m_pCurrentSheetViewItem; }
  void setCurrentSheetViewItem(CVyUISheetViewsTabItem* item) { m_pCurrentSheetViewItem = item; }
  // The operations behind the menu, on the current item; each clears it when it ends.
  void runSV(SVOperation operation, const QString& text = QString(), const QStringList& data = QStringList());
  void rmbSVNewViewClass(const QString& actionText);
  void rmbSVRemoveClass();
  void rmbSVRenameRenumber();
  void rmbSVSetClass(const QString& className);
  void rmbSVPlaceCallout(const QStringList& block);
  void rmbSVAddCalloutBlocks();
  void rmbSVPlaceViewLable();
  void openSheetViewInMode(bool readOnly);
  // The view class dialog over the current item (the sheet set item when none).
  void execNewViewClassDlg();
  // The interactive rename and renumber of the sheet view of that named view.
  void renameRenumberSV(const OdString& viewHandle);
  // The seams through which the model and the dialogs reach the palette's own dialogs, its
  // previewing tracker and the sheet views tab (the newest alive; none: the sheet set alone is
  // refreshed). The module's registry installs them with its commands and removes them with them.
  static void InstallSeams();
  static void RemoveSeams();

  // The drag value made the pending model view of SSMPLACEONSHEET; false for a value of no row.
  bool takeDraggedModelView(qint64 value);
  // The named view of that handle in the document's drawing; null when none.
  static OdDbObjectId getViewObjectId(CVyDocument* document, const OdString& handle);
  // The sheet views of that sheet matched with the named views on its layout in the drawing; false
  // when no model of the palette shows the sheet's sheet set.
  bool updateSheetViews(dst::OdSmSheet* sheet, OdDbDatabase* drawing);
  // A unique title among the sheet views (the view itself left out): title, "title (2)", ...
  OdString uniqueTitle(const OdString& title, const dst::OdSmComponent* view) const;

private:
  // The sheet set properties dialog's block choosers and model view locations, put in.
  static void installSheetSetDialogs();
  MenuState stateOf(const CVyUIModelViewTabItem* item) const;
  SVMenuState svStateOf(const CVyUISheetViewsTabItem* item) const;
  bool svItemLive(const CVyUISheetViewsTabItem* item) const;
  // onViewSheet: the view's sheet is made the active drawing first (a label goes on its view's
  // sheet); nothing is sent when that sheet cannot be shown.
  void sendPlacing(const QString& command, const QString& block, const QString& drawing,
                   bool onViewSheet = false);
  void wireNewViewClassButton();
  void clearMenuOperation();

  CVySheetGroupPalettePanel* m_palette;
  QTreeView* m_sheetViews;
  QTreeView* m_modelViews;
  std::vector<QObject*> m_guards;
  std::vector<QAbstractItemModel*> m_made;
  CVyUIModelViewTabItem* m_pCurrentModelViewItem = nullptr;
  CVyUISheetViewsTabItem* m_pCurrentSheetViewItem = nullptr;
  QPointer<QObject> m_newClassButton;
  int m_filter = 0;
};
