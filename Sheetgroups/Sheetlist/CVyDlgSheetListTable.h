#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <QList>
#include <QString>

#include "DbDatabase.h"
#include "DbField.h"
#include "DbTable.h"
#include "DbTableStyle.h"
#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Publish/CVySheetListTableData.h"
#include "cvydialog.h"
#include "cvystring.h"

class CVyFilesTreeView;
class CVyTablePlacementTracker;
class CVyPreviewWidget;
class CVyUISheetGroupTreeItem;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The dialog "Drawing Sheet List Table": table style, title, columns (data type and heading),
// subheaders and the subsets and sheets a sheet list table lists, with a preview of a sample
// table. It also carries the table operations: creating or rebuilding a table from its settings,
// refreshing a table from its record without being shown, the table's data link and its filling.
class SHEETGROUPS_EXPORT CVyDlgSheetListTable : public CVyDialog
{
  Q_OBJECT

public:
  enum
  {
    kNormal = 5100,
    kError = -5001,
    kCancel = -5002
  };
  // The answer to the overwritten-cells question.
  enum UserAction : int
  {
    kCancelled = 0,
    kUpdateContent = 1,
    kRetainContent = 2
  };
  // The kinds of preview cells.
  enum TableCellType : int
  {
    kHeaderCell = 1,
    kSubheaderCell = 2,
    kDataCell = 3
  };
  using DataTypeList = std::vector<std::pair<QString, int>>;
  using CheckedMap = std::map<QString, bool>;

  // For a table in a drawing the map takes the table's own selection.
  CVyDlgSheetListTable(QWidget* parent, const dst::OdSmDatabasePtr& db, CVyUISheetGroupTreeItem* item,
                       const OdDbTablePtr& table, CheckedMap& checked);
  // No controls: carries the table operations of a refresh.
  CVyDlgSheetListTable();
  ~CVyDlgSheetListTable() override;

  int GetHelpId() const override { return 3325; }
  const DataTypeList& getColumnDataType() const { return m_dataTypes; }
  void TabKeyPressed(bool forward);

  // ---- the table operations --------------------------------------------------------------------
  // A new table (null in, handed back) placed at the point the user gives, or the existing one
  // rebuilt from the dialog's settings.
  int CreateAndInsertTable(OdDbTablePtr& table, int row, int column);
  // The existing table refreshed from its record and the open sheet set.
  int UpdateSheetListTable(OdDbTable* table, int row, int column);
  // True when the fill may overwrite cells changed by hand; action 0 when the user cancelled.
  bool ShowCellDataOverWrittenMsg(OdDbTable* table, const OdCellRange& range, int& action);
  // The sheet set, or null after telling the user it is not open.
  dst::OdSmDatabasePtr CheckSheetSetIsOpened();

  // ---- table style and preview ----------------------------------------------------------------
  OdDbTableStylePtr getCurrentTableStylePtr() const;
  static OdDbObjectId copyTableStyle(OdDbTableStyle* style, OdDbDatabase* target);
  OdDbDatabasePtr generateTablePreview(OdDbTableStyle* style, int columns, int rows);
  CVyString getCellNameForPreview(int kind, int column) const;

  // ---- data link and filling --------------------------------------------------------------------
  // The table's link in the drawing's data links (found through its targets, else a new one
  // named after the sheet set), tied to the range.
  static void updateDataLinkDict(OdDbTable* table, OdDbDatabase* db, dst::OdSmDatabase* sheetSet,
                                 const OdCellRange& range);
  // The name a new link of the sheet set takes: the name, else "name (1)", "name (2)", ...
  static QString uniqueDataLinkName(OdDbDictionary* links, const QString& name);
  // The table brought in line with the components (one row each) and the columns.
  static void updateTable(OdDbTable* table, OdCellRange& range, const QList<CVySheetListColumn>& columns,
                          const std::vector<dst::OdSmComponentPtr>& components, bool overwrite,
                          const CVyString& title, OdDbDatabase* db = nullptr);
  // The hyperlink field of a sheet number or title cell, made in the drawing; null when none.
  static void getField(OdDbFieldPtr& field, dst::OdSmSheet* sheet, const CVyString& text, OdDbDatabase* db);
  // "A: B" for a subset B inside a subset A.
  static void getMergeCellText(dst::OdSmSubset* subset, CVyString& text);

  // ---- what the table operations read ----------------------------------------------------------
  QList<CVySheetListColumn> columnSettings() const;
  bool showSubheader() const;
  const CVyString& title() const { return m_title; }
  dst::OdSmDatabase* sheetSet() const { return m_db.get(); }
  CVyFilesTreeView* selectionTree() const { return m_tree; }

  // The controls, for tests and the cell delegate.
  QTableWidget* columnList() const { return m_columns; }
  QComboBox* tableStyleList() const { return m_styles; }
  QPushButton* tableStyleButton() const { return m_styleButton; }
  QLineEdit* titleEdit() const { return m_titleEdit; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* deleteButton() const { return m_delete; }
  QPushButton* moveUpButton() const { return m_up; }
  QPushButton* moveDownButton() const { return m_down; }
  QComboBox* sheetSelectionList() const { return m_selections; }
  QPushButton* okButton() const { return m_ok; }
  QCheckBox* subheaderBox() const { return m_subheader; }
  CVyPreviewWidget* preview() const { return m_preview; }

  // The open sheet set of that identifier among the palette's, with its tree root; null when
  // none is open (tests put in their own finder).
  using SheetSetFinder =
    std::function<dst::OdSmDatabasePtr(const QString& id, CVyUISheetGroupTreeItem*& item)>;
  static void setSheetSetFinder(const SheetSetFinder& finder);
  static dst::OdSmDatabasePtr findOpenSheetSet(const QString& id, CVyUISheetGroupTreeItem*& item);
  // The drawing the dialog works in (the active document's; tests put in theirs) and how the
  // insertion point of a new table is asked (the active document's input; 5100 with the point).
  using DrawingProvider = std::function<OdDbDatabase*()>;
  static void setDrawingProvider(const DrawingProvider& provider);
  static OdDbDatabase* activeDrawing();
  using PointAsker =
    std::function<int(const QString& prompt, CVyTablePlacementTracker& tracker, OdGePoint3d& point)>;
  static void setPointAsker(const PointAsker& asker);

public slots:
  void updatePreview();
  void OnOk();
  void OnNewTableStyleBtnClick();
  void OnAddBtnClick();
  void OnDeleteBtnClick();
  void OnMoveUpBtnClick();
  void OnMoveDownBtnClick();
  void OnTableItemSelectionChanged();
  void OnTableCellClicked(int row, int column);
  void OnCBSheetSelectionTextChanged(const QString& text);

private:
  void createUi();
  void fillTableStyleCB();
  void fillTableColDataTypeList();
  void fillTableDataSettings();
  void addNewRowInTable(int row, const std::pair<QString, int>& column);
  void fillSheetsSelectionCB();
  void createSignalSlotConnection();
  void installDelegate();
  void swapRows(int from, int to);

  CVyFilesTreeView* m_tree = nullptr;
  QTableWidget* m_columns = nullptr;
  QComboBox* m_styles = nullptr;
  QPushButton* m_styleButton = nullptr;
  QLineEdit* m_titleEdit = nullptr;
  QPushButton* m_up = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_down = nullptr;
  QComboBox* m_selections = nullptr;
  QPushButton* m_ok = nullptr;
  QCheckBox* m_subheader = nullptr;
  CVyPreviewWidget* m_preview = nullptr;
  DataTypeList m_dataTypes;
  dst::OdSmDatabasePtr m_db;
  CVyString m_title;
};
