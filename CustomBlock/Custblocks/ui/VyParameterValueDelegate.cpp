/*
 * Edits the cells of the lookup table dialog, with a drop-down where the value comes from a list
 * and a line edit elsewhere. The view calls createEditor, then setEditorData to fill the editor
 * from the stored value, and setModelData to write the chosen text to the model. All three ask the
 * dialog afresh for the column's parameter and value info, so their tests for the kind of cell
 * must stay in step. A pick in the drop-down goes through OnEditorFinished, which commits and
 * closes at once.
 */
#include "VyParameterValueDelegate.h"

#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "VyDlgLookupTable.h"

#include <QLineEdit>
#include <QMetaObject>

#include <cmath>

namespace
{
// The kinds whose value is one of a set of named states. A kind added here also needs its names
// filled in by setEditorData, which tests the kinds one by one.
bool isStateKind(const CVyCustBlockParameter* parameter)
{
  return CVyCustBlockLookupParameter::cast(parameter).get() ||
         CVyCustBlockVisibilityParameter::cast(parameter).get() ||
         CVyCustBlockFlipParameter::cast(parameter).get();
}

bool isListSet(const CVyCustBlockParameterValueInfo* info)
{
  // A column without value info counts as having no list, so callers can pass on the null they
  // started with.
  return info && info->GetLimitType() == CVyCustBlockParameterValueInfo::kLimitList;
}

QString qtText(const OdString& text) { return QString::fromStdWString(text.c_str()); }
} // namespace

CVyParameterValueCombobox::CVyParameterValueCombobox(QWidget* parent) : QComboBox(parent)
{
  setEditable(false);
}

void CVyParameterValueCombobox::OnStartEditing() { showPopup(); }

CVyParameterValueDelegate::CVyParameterValueDelegate(CVyDlgLookupTable* dialog)
  : QStyledItemDelegate(dialog), m_dialog(dialog)
{}

QWidget* CVyParameterValueDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
  // A cell the dialog does not store gets the standard editor; the other two methods make the same
  // test and fall back to the base class too.
  if (!m_dialog->IsStoredCell(index.row(), index.column()))
    return QStyledItemDelegate::createEditor(parent, option, index);
  const CVyCustBlockParameterValueInfo* info = nullptr;
  CVyCustBlockParameterPtr parameter = m_dialog->ColumnParameter(index.column(), &info);
  if (parameter.isNull())
    return nullptr;
  bool list = false;
  if (CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::cast(parameter.get())) {
    // Returning null gives the cell no editor: a lookup without states has nothing to pick.
    if (lookup->GetStateCount() == 0)
      return nullptr;
    list = true;
  } else if (isStateKind(parameter)) {
    list = true;
  }
  list = list || isListSet(info);
  if (!list)
    return new QLineEdit(parent);
  auto* combo = new CVyParameterValueCombobox(parent);
  // The list drops down once the view has placed and shown the editor.
  QMetaObject::invokeMethod(combo, "OnStartEditing", Qt::QueuedConnection);
  return combo;
}

void CVyParameterValueDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  const CVyCustBlockParameterValueInfo* info = nullptr;
  CVyCustBlockParameterPtr parameter;
  if (m_dialog->IsStoredCell(index.row(), index.column()))
    parameter = m_dialog->ColumnParameter(index.column(), &info);
  auto* combo = qobject_cast<CVyParameterValueCombobox*>(editor);
  if (parameter.isNull())
    return QStyledItemDelegate::setEditorData(editor, index);

  CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::cast(m_dialog->GetParameter().get());
  OdResBufPtr stored;
  // The stored values are addressed column first, then row, the reverse of the order IsStoredCell
  // takes.
  if (!lookup.isNull())
    stored = lookup->GetParameterValue(unsigned(index.column()), unsigned(index.row()));
  QStringList entries;
  int current = -1;
  bool states = false;
  if (CVyCustBlockLookupParameterPtr other = CVyCustBlockLookupParameter::cast(parameter.get())) {
    if (other->GetStateCount() == 0)
      return QStyledItemDelegate::setEditorData(editor, index);
    for (unsigned i = 0; i < other->GetStateCount(); ++i)
      entries << qtText(other->GetStateName(i));
    states = true;
  } else if (CVyCustBlockVisibilityParameterPtr visibility =
               CVyCustBlockVisibilityParameter::cast(parameter.get())) {
    if (visibility->GetStateCount() == 0)
      return QStyledItemDelegate::setEditorData(editor, index);
    for (unsigned i = 0; i < visibility->GetStateCount(); ++i)
      entries << qtText(visibility->GetStateName(i));
    states = true;
  } else if (CVyCustBlockFlipParameterPtr flip = CVyCustBlockFlipParameter::cast(parameter.get())) {
    // The order gives the state numbers: entry 0 is the not flipped state, entry 1 the flipped
    // one.
    entries << qtText(flip->GetNotFlippedStateName()) << qtText(flip->GetFlippedStateName());
    states = true;
  }
  // A stored state is a position in entries, so 1 selects the second name; a missing value or one
  // of another type leaves current at -1.
  if (states && !stored.isNull() && stored->restype() == 5010)
    current = stored->getInt32();
  if (isListSet(info)) {
    if (!combo)
      return QStyledItemDelegate::setEditorData(editor, index);
    OdArray<double> values;
    info->GetList(values);
    const bool number = !stored.isNull() && (stored->restype() == 5001 || stored->restype() == 5004);
    // Each value adds one entry, whatever ListValueText returns, because setModelData looks the
    // pick up by its position in this list. With the values 1, 2.5 and 4 and 2.5 stored, current
    // becomes 1.
    for (unsigned i = 0; i < values.size(); ++i) {
      QString text;
      m_dialog->ListValueText(info, values[i], text);
      entries << text;
      if (number && std::fabs(values[i] - stored->getDouble()) <= 1e-10)
        current = entries.size() - 1;
    }
  }
  if (entries.isEmpty() || !combo)
    return QStyledItemDelegate::setEditorData(editor, index);
  combo->clear();
  combo->addItems(entries);
  // Without a match current stays -1 and the combo shows its first entry, which addItems makes
  // current in an empty box that is not editable.
  if (current >= 0 && current < entries.size())
    combo->setCurrentIndex(current);
  // The view may fill the same editor again; UniqueConnection then refuses a second connection and
  // m_editor is left as it is, so one pick runs the slot once.
  if (connect(combo, QOverload<int>::of(&QComboBox::activated), this,
              &CVyParameterValueDelegate::OnEditorFinished, Qt::UniqueConnection))
    m_editor = combo;
}

void CVyParameterValueDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                             const QModelIndex& index) const
{
  m_editor = nullptr;
  const CVyCustBlockParameterValueInfo* info = nullptr;
  CVyCustBlockParameterPtr parameter;
  if (m_dialog->IsStoredCell(index.row(), index.column()))
    parameter = m_dialog->ColumnParameter(index.column(), &info);
  auto* combo = qobject_cast<CVyParameterValueCombobox*>(editor);
  if (parameter.isNull() || !combo)
    return QStyledItemDelegate::setModelData(editor, model, index);
  if (isStateKind(parameter)) {
    model->setData(index, combo->currentText(), Qt::EditRole);
    return;
  }
  if (isListSet(info)) {
    OdArray<double> values;
    info->GetList(values);
    const int picked = combo->currentIndex();
    QString text;
    // The text is made again from the value at the picked position; without a pick or a text, the
    // base class writes the editor's content instead.
    if (picked >= 0 && picked < int(values.size()) &&
        m_dialog->ListValueText(info, values[unsigned(picked)], text)) {
      model->setData(index, text, Qt::EditRole);
      return;
    }
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

void CVyParameterValueDelegate::OnEditorFinished()
{
  // The local copy is needed because commitData leads to setModelData, which clears m_editor,
  // while closeEditor still needs the widget. The commit comes first, as closing lets the view
  // dispose of the editor.
  CVyParameterValueCombobox* editor = m_editor;
  if (!editor)
    return;
  emit commitData(editor);
  emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}
