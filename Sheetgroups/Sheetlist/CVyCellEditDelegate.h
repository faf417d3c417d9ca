#pragma once

#include <QList>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Dialogs/CVyEditDelegate.h"

class CVyDlgSheetListTable;
class QTableWidget;

// The editors of the sheet list table dialog's column list: a list of the dialog's data types for
// a column's data type (choosing one renames the heading too), a text box for its heading; Tab
// and Shift+Tab walk the cells and leave the list at its ends for the controls around it.
class SHEETGROUPS_EXPORT CVyCellEditDelegate : public CVyEditDelegate
{
  Q_OBJECT
public:
  CVyCellEditDelegate(QWidget* parent, const QList<int>& columns, CVyDlgSheetListTable* dialog);
  ~CVyCellEditDelegate() override;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  bool onKeyPressEvent(QKeyEvent* event) override;

private:
  bool editable(const QModelIndex& index) const;

  CVyDlgSheetListTable* m_dialog;
  QTableWidget* m_view;
  QList<int> m_columns;
};
