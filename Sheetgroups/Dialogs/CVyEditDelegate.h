#pragma once

#include <QList>
#include <QMap>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include "Sheetgroups/Core/sheetgroups_export.h"

class QKeyEvent;
class QLineEdit;
class QTableWidget;

// The cell editor of the property tables. The value cell's user role 256 holds its kind: 0 (or
// none) free text, 1 read-only, 2 a disabled text with a "..." button whose click goes to the
// owner's OnDelegateBtnClick() (the button's object name is role 257), 3 a choice of two texts
// (role 257 the choice sub-kind). Tab and Backtab move the editing to the next or previous editable
// row across every property table of the open dialog.
class SHEETGROUPS_EXPORT CVyEditDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  enum CellKind : int
  {
    kTextCell = 0,
    kReadOnlyCell = 1,
    kBrowseCell = 2,
    kChoiceCell = 3
  };
  // Role 257 of a choice cell: which pair of texts it offers (entry 0 stands for true).
  enum ComboBoxValuesEnum : int
  {
    kYesNo = 0,
    kPublish = 1,
    kYesNo2 = 2
  };
  static constexpr int kKindRole = Qt::UserRole;
  static constexpr int kParamRole = Qt::UserRole + 1;

  // A table widget as parent becomes the served table and joins the class-wide list.
  CVyEditDelegate(QWidget* parent, const QList<int>& editableColumns, QWidget* owner);
  ~CVyEditDelegate() override;

  bool eventFilter(QObject* object, QEvent* event) override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  // True when the key was handled (Tab or Backtab moved the editing) and must not reach the editor.
  virtual bool onKeyPressEvent(QKeyEvent* event);

  // The browse editor's text: the cell's text elided on the right to the field's width.
  void setEditorText(QLineEdit* lineEdit, const QModelIndex& index) const;

  // Entry 0 of the sub-kind for true, entry 1 for false; empty for an unknown sub-kind.
  static QString getComboBoxValue(int subKind, bool value);

  // The tables served by the live delegates, in the order they were made (the Tab order).
  static QList<QTableWidget*> sm_lTables;

  QTableWidget* table() const { return m_table; }
  const QList<int>& editableColumns() const { return m_editableColumns; }
  int browseEditorCount() const { return m_browseEditors.size(); }

public slots:
  void onEditorDelete(QObject* object);

private:
  bool isEditableColumn(int column) const { return m_editableColumns.contains(column); }
  static int cellKind(const QModelIndex& index);

  QList<int> m_editableColumns;
  QTableWidget* m_table = nullptr;
  QWidget* m_owner = nullptr;
  // Filled from const createEditor.
  mutable QMap<QObject*, QPersistentModelIndex> m_browseEditors;
};
