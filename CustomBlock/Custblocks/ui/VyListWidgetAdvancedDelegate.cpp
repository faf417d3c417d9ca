/*
 * Starts an in-place edit with the old text selected, so that typing replaces it, and widens the
 * line edit to the right edge of its row. Editors that are not a QLineEdit keep what the base
 * class does.
 */
#include "VyListWidgetAdvancedDelegate.h"

#include <QLineEdit>
#include <QListWidget>

CVyListWidgetAdvancedDelegate::CVyListWidgetAdvancedDelegate(QListWidget* parent) : QStyledItemDelegate(parent) {}

void CVyListWidgetAdvancedDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  QStyledItemDelegate::setEditorData(editor, index);
  if (QLineEdit* line = qobject_cast<QLineEdit*>(editor))
    line->selectAll();
}

void CVyListWidgetAdvancedDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                         const QModelIndex& index) const
{
  QStyledItemDelegate::updateEditorGeometry(editor, option, index);
  QListWidget* list = qobject_cast<QListWidget*>(parent());
  QLineEdit* line = qobject_cast<QLineEdit*>(editor);
  if (!list || !line)
    return;
  // The base class put the editor beside the icon; keep that left edge, take the row's full rest.
  QRect row = list->visualRect(index);
  // setLeft moves only the left edge and so changes the width: a row from 0 to 199 with the editor
  // at 20 gives an editor from 20 to 199.
  row.setLeft(editor->geometry().left());
  editor->setGeometry(row);
}
