#pragma once

#include "Custblocks/Database/custblocks_export.h"

#include <QComboBox>
#include <QPointer>
#include <QStyledItemDelegate>

class CVyDlgLookupTable;

// The drop-down of a table cell whose value is one of a list: the user picks, never types, and
// the list opens as soon as the editor is shown.
class CUSTBLOCKS_EXPORT CVyParameterValueCombobox : public QComboBox
{
  Q_OBJECT
public:
  explicit CVyParameterValueCombobox(QWidget* parent);

public slots:
  void OnStartEditing();
};

// The cell editors of the property value table: a list for states and list value sets, a line
// edit otherwise. It only moves display text between cell and editor; the dialog parses and
// stores what the cell then says.
class CUSTBLOCKS_EXPORT CVyParameterValueDelegate : public QStyledItemDelegate
{
  Q_OBJECT
public:
  explicit CVyParameterValueDelegate(CVyDlgLookupTable* dialog);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

public slots:
  void OnEditorFinished();

private:
  CVyDlgLookupTable* m_dialog;
  // The open drop-down whose pick is committed at once; cleared when the cell is written, so a
  // second activation finds nothing to commit.
  mutable QPointer<CVyParameterValueCombobox> m_editor;
};
