/*
 * Edits the rows of the column list, choosing the editor by a kind number stored in the cell, not
 * by the column. createEditor, setEditorData and setModelData switch on that number and must
 * agree: what the first creates the others cast back, and a failed cast does nothing. The dialog
 * stores kind and type code in addNewRowInTable; choosing a data type here changes both cells of
 * the row. onKeyPressEvent moves Tab between the cells and calls the dialog's TabKeyPressed at the
 * ends.
 */
#include "Sheetgroups/Sheetlist/CVyCellEditDelegate.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "Sheetgroups/Sheetlist/CVyDlgSheetListTable.h"

namespace
{
// Kind 0 is edited in a line edit and kind 3 in a combo box. The dialog sets these roles as
// Qt::UserRole and Qt::UserRole + 1, so both places must change together.
constexpr int kKindRole = Qt::UserRole;
constexpr int kTypeRole = Qt::UserRole + 1;
} // namespace

CVyCellEditDelegate::CVyCellEditDelegate(QWidget* parent, const QList<int>& columns,
                                         CVyDlgSheetListTable* dialog)
  : CVyEditDelegate(parent, columns, dialog), m_dialog(dialog), m_view(qobject_cast<QTableWidget*>(parent)),
    m_columns(columns)
{}

CVyCellEditDelegate::~CVyCellEditDelegate() = default;

bool CVyCellEditDelegate::editable(const QModelIndex& index) const
{
  return index.isValid() && m_columns.contains(index.column());
}

QWidget* CVyCellEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
  if (!editable(index))
    return nullptr;
  switch (index.data(kKindRole).toInt()) {
  case 0: {
    auto* box = new QLineEdit(parent);
    box->installEventFilter(const_cast<CVyCellEditDelegate*>(this));
    return box;
  }
  case 3: {
    auto* list = new QComboBox(parent);
    if (m_dialog)
      for (const auto& entry : m_dialog->getColumnDataType())
        list->addItem(entry.first, entry.second);
    list->installEventFilter(const_cast<CVyCellEditDelegate*>(this));
    return list;
  }
  default:
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
}

void CVyCellEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  if (!editable(index))
    return;
  switch (index.data(kKindRole).toInt()) {
  case 0:
    if (auto* box = qobject_cast<QLineEdit*>(editor))
      box->setText(index.data(Qt::DisplayRole).toString());
    break;
  case 3:
    // Matched by text, because several custom properties can share one type code.
    if (auto* list = qobject_cast<QComboBox*>(editor))
      list->setCurrentText(index.data(Qt::DisplayRole).toString());
    break;
  default:
    QStyledItemDelegate::setEditorData(editor, index);
    break;
  }
}

void CVyCellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const
{
  if (!editable(index) || !model)
    return;
  switch (index.data(kKindRole).toInt()) {
  case 0:
    if (auto* box = qobject_cast<QLineEdit*>(editor))
      model->setData(index, box->text(), Qt::EditRole);
    break;
  case 3:
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, list->currentText(), Qt::EditRole);
      // The code is stored beside the text because OnOk saves the code and not the label.
      model->setData(index, list->currentData(Qt::UserRole).toInt(), kTypeRole);
      // Choosing a data type names the column after it.
      model->setData(index.sibling(index.row(), 1), list->currentText(), Qt::EditRole);
    }
    break;
  default:
    QStyledItemDelegate::setModelData(editor, model, index);
    break;
  }
}

// With three rows, Tab goes from row 0 column 0 to row 0 column 1, then to row 1 column 0;
// Shift+Tab goes back the same way. True means that the move was made here.
bool CVyCellEditDelegate::onKeyPressEvent(QKeyEvent* event)
{
  if (!event || !m_view || (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab))
    return false;
  const bool forward = event->key() == Qt::Key_Tab;
  const QModelIndex current = m_view->currentIndex();
  const int r = current.row(), k = current.column(), n = m_view->rowCount();
  if (forward && k == 1 && r == n - 1) {
    if (m_dialog)
      m_dialog->TabKeyPressed(true);
    return false;
  }
  if (!forward && r == 0 && k == 0) {
    if (m_dialog)
      m_dialog->TabKeyPressed(false);
    return false;
  }
  const int first = m_columns.value(0, 0), second = m_columns.value(1, 1);
  int row = r, column = first;
  if (k != 0) {
    row = forward ? r + 1 : r;
    column = first;
  } else {
    row = forward ? r : r - 1;
    column = second;
  }
  // Without a current cell r and k are -1: Tab then goes to row 0, while Shift+Tab gives row -1
  // and stops here, as does Tab in an empty list.
  if (row < 0 || row >= n)
    return false;
  const QModelIndex target = m_view->model()->index(row, column);
  m_view->setCurrentIndex(target);
  m_view->edit(target);
  return true;
}
