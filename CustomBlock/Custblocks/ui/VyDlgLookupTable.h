#pragma once

#include "Custblocks/Database/custblocks_export.h"
#include "cvydialog.h"

#include "DbObjectId.h"
#include "OdArray.h"
#include "OdString.h"
#include "ResBuf.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QTableWidgetItem>

#include <utility>
#include <vector>

class CVyDocument;
class CVyCustBlockParameterValueInfo;
class QCheckBox;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// A cell of the property value table. The toolkit's own ordering always answers false so that
// its sorting never moves a row; the dialog sorts with Less, which keeps the spare and unmatched
// rows at the bottom and empty cells after filled ones.
class CUSTBLOCKS_EXPORT CVyQtTableWidgetItem : public QTableWidgetItem
{
public:
  explicit CVyQtTableWidgetItem(const QString& text = QString());
  QTableWidgetItem* clone() const override;
  bool operator<(const QTableWidgetItem& other) const override;
  virtual bool Less(const QTableWidgetItem& other) const;
};

// The form of the dialog, built in code.
class CUSTBLOCKS_EXPORT Ui_CVyDlgLookupTable
{
public:
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* horizontalLayout_2 = nullptr;
  QLabel* label = nullptr;
  QLineEdit* lineEdit = nullptr;
  QPushButton* pbCheck = nullptr;
  QTableWidget* tableWidget = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QCheckBox* checkBox = nullptr;
  QPushButton* pbAdd = nullptr;
  QPushButton* pbDelete = nullptr;
  QDialogButtonBox* buttonBox = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

// The shown form of a stored cell value: the state's name (type 5005) for a state index (5010)
// of a lookup, visibility or flip parameter, else the value itself.
CUSTBLOCKS_EXPORT OdResBufPtr GetVisibleValueFromEffectiveValue(const CVyCustBlockParameter* parameter,
                                                                const OdResBufPtr& value);

// "Property Value Table": the table of a lookup parameter in a grid, one column per property
// and the state names at the right, one row per state, then the spare row and the unmatched row.
// Every edit goes into the parameter at once; OK stores the arranged order and drops empty
// states, Cancel takes the edits back through the drawing's undo, or from a copy taken at opening
// where the drawing records none. Angles are shown and typed in degrees.
class CUSTBLOCKS_EXPORT CVyDlgLookupTable : public CVyDialog
{
  Q_OBJECT
public:
  CVyDlgLookupTable(CVyDocument* document, const OdDbObjectId& graphId, const OdDbObjectIdArray& entities,
                    OdUInt32 lookupId, QWidget* parent = nullptr, bool undoOnCancel = true);
  ~CVyDlgLookupTable() override;

  int exec() override;
  int GetHelpId() const override;

  CVyCustBlockLookupParameterPtr GetParameter();
  CVyDocument* GetDocument() const;
  bool Check(QString& message);
  bool IsRowEmpty(int row) const;
  bool HasEmptyRow() const;
  int AddEmptyRow(bool force);
  bool GetSelectedRowOrColumn(QList<int>* rows, QList<int>* columns) const;

  // The column's parameter and value set (null when missing), for the cell editors.
  CVyCustBlockParameterPtr ColumnParameter(int column, const CVyCustBlockParameterValueInfo** info = nullptr,
                                           unsigned* valueIndex = nullptr);
  // Whether the cell holds a stored value of a state (not the unmatched or state-name cells).
  bool IsStoredCell(int row, int column);
  // Display text in the drawing's units: false when the value has no text form.
  bool ValueText(const CVyCustBlockParameter* parameter, const OdResBuf* value, QString& text) const;
  bool ListValueText(const CVyCustBlockParameterValueInfo* info, double value, QString& text) const;

  QTableWidget* Table() const;
  const Ui_CVyDlgLookupTable& Form() const { return m_ui; }
  int ContextRow() const { return m_contextRow; }

public slots:
  void accept() override;
  void reject() override;
  void Help() override;

  void OnCellChanged(int row, int column);
  void OnSelectionChanged();
  void OnAddParameter();
  void OnCheck();
  void OnActionNameChanged();
  void OnReadOnlyCheckboxChanged();
  void OnAddEmptyRow();

  // Row and column tools.
  void OnDelete();
  void OnDeleteKey();
  void OnDeleteRow();
  void OnDeleteColumn();
  void OnClearColumnData();
  void OnItemClicked(QTableWidgetItem* item);
  void OnHorizontalHeaderContextMenu(const QPoint& position);
  void OnVerticalHeaderContextMenu(const QPoint& position);
  void OnInsertRow();
  void OnMoveRowUp();
  void OnMoveRowDown();
  void OnRowPositionChanged(int logicalIndex, int oldVisualIndex, int newVisualIndex);
  void OnColumnPositionChanged(int logicalIndex, int oldVisualIndex, int newVisualIndex);
  void OnSortIndicatorChanged(int column, Qt::SortOrder order);
  void OnResizeCellsToFit();
  void OnResizeColumnsEqually();
  void AfterResizeColumnsEqually();

protected:
  void resizeEvent(QResizeEvent* event) override;
  // Shows a shortcut menu at the global position; tests answer it themselves.
  virtual void ShowMenu(QMenu& menu, const QPoint& globalPosition);
  // Runs the "Add Element Properties" dialog: true with the picked (element id, value set index)
  // pairs when accepted.
  virtual bool PickProperties(std::vector<std::pair<OdUInt32, OdUInt32>>& picked);

private:
  // What Cancel puts back when the drawing keeps no undo record of the edits.
  struct Snapshot
  {
    bool taken = false;
    std::vector<std::pair<int, int>> columns;
    std::vector<OdString> states;
    std::vector<std::vector<OdResBufPtr>> cells;
    OdString unmatched;
    bool readOnly = false;
    std::vector<std::pair<int, OdString>> actionNames;
  };

  void fillGrid();
  CVyQtTableWidgetItem* newCell(const QString& text, bool pinned) const;
  void setCellText(int row, int column, const QString& text);
  void takeSnapshot();
  void restoreSnapshot();
  void deleteSelection(const QList<int>& rows, const QList<int>& columns);
  QList<int> wholeRows() const;
  void warn(const QString& text, bool information = false);
  QString programName() const;

  Ui_CVyDlgLookupTable m_ui;
  CVyDocument* m_document;
  OdDbObjectId m_graphId;
  OdUInt32 m_lookupId;
  OdDbObjectIdArray m_entities;
  int m_contextRow = -1;
  bool m_undoOnCancel;
  bool m_rowGuard = true;
  CVyDbCustBlockGraphPtr m_graph;
  CVyCustBlockLookupParameterPtr m_parameter;
  bool m_searched = false;
  bool m_undoRecorded = false;
  Snapshot m_snapshot;
  bool m_sorting = false;

  static QSize s_DialogSize;
  static QPoint s_DialogPosition;
  static bool bLocked;
};
