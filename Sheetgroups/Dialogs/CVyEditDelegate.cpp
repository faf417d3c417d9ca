/*
 * Opens, fills and stores the editors of the property table cells, choosing the widget by the kind
 * kept in each cell's user role. Free text and choices are written to the model when editing ends,
 * while a browse cell is changed by the owner after its button is clicked. Each delegate with a
 * table joins a shared list on construction and leaves it on destruction, and the key handling
 * walks that list to carry Tab from one table to the next. An event filter on the editors catches
 * those keys and also refits the browse text when its field is resized.
 */
#include "Sheetgroups/Dialogs/CVyEditDelegate.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

QList<QTableWidget*> CVyEditDelegate::sm_lTables;

CVyEditDelegate::CVyEditDelegate(QWidget* parent, const QList<int>& editableColumns, QWidget* owner)
  : QStyledItemDelegate(parent), m_editableColumns(editableColumns), m_owner(owner)
{
  m_table = qobject_cast<QTableWidget*>(parent);
  if (m_table)
    sm_lTables.append(m_table);
}

CVyEditDelegate::~CVyEditDelegate()
{
  // Only the pointer's value is used to find the entry, so the table itself is not accessed here.
  if (m_table)
    sm_lTables.removeOne(m_table);
}

int CVyEditDelegate::cellKind(const QModelIndex& index)
{
  // A cell without the role counts as free text, so plain rows need no setup.
  const QVariant kind = index.data(kKindRole);
  return kind.isValid() ? kind.toInt() : kTextCell;
}

QString CVyEditDelegate::getComboBoxValue(int subKind, bool value)
{
  switch (subKind) {
  case kYesNo:
  case kYesNo2:
    return value ? QCoreApplication::translate("CVyEditDelegate", "Yes")
                 : QCoreApplication::translate("CVyEditDelegate", "No");
  case kPublish:
    return value ? QCoreApplication::translate("CVyEditDelegate", "Do Not Publish Drawing Sheets")
                 : QCoreApplication::translate("CVyEditDelegate",
                                               "Publish By Drawing Sheet \"Include For Publish\" Setting");
  default:
    return QString();
  }
}

QWidget* CVyEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
  if (!isEditableColumn(index.column()))
    return nullptr;
  // The method is const, but connecting to this object and installing it as an event filter need a
  // non-const pointer.
  auto* self = const_cast<CVyEditDelegate*>(this);
  QWidget* editor = nullptr;
  switch (cellKind(index)) {
  case kTextCell:
    editor = new QLineEdit(parent);
    break;
  case kReadOnlyCell:
    return nullptr;
  case kBrowseCell: {
    editor = new QWidget(parent);
    editor->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* lineEdit = new QLineEdit(editor);
    lineEdit->setObjectName(QStringLiteral("childLineEdit"));
    lineEdit->setEnabled(false);
    auto* button = new QToolButton(editor);
    button->setText(QStringLiteral("..."));
    button->setObjectName(index.data(kParamRole).toString());
    const int side = m_table ? m_table->verticalHeader()->defaultSectionSize() : 20;
    button->setFixedSize(side, side);
    layout->addWidget(lineEdit);
    layout->addWidget(button);
    // Ties the field to its cell so that a later resize can find the full text again. The
    // persistent index follows the cell when rows move and turns invalid when the row is removed.
    m_browseEditors.insert(lineEdit, QPersistentModelIndex(index));
    // By the time destroyed is emitted the line edit part is gone, so the slot uses the pointer
    // only as a map key. Without this the map would keep entries for deleted fields.
    connect(lineEdit, &QObject::destroyed, self, &CVyEditDelegate::onEditorDelete);
    // The owner tells the properties apart by the sender's object name.
    if (m_owner && m_owner->metaObject()->indexOfSlot("OnDelegateBtnClick()") >= 0)
      connect(button, SIGNAL(clicked()), m_owner, SLOT(OnDelegateBtnClick()));
    // The focus can sit on a child of the composite editor, so the children need the filter as
    // well as the editor itself for Tab to be caught.
    lineEdit->installEventFilter(self);
    button->installEventFilter(self);
    break;
  }
  case kChoiceCell: {
    auto* combo = new QComboBox(parent);
    const int subKind = index.data(kParamRole).toInt();
    // Entry 0 must be the text for true, because setEditorData selects by that position.
    combo->addItem(getComboBoxValue(subKind, true));
    combo->addItem(getComboBoxValue(subKind, false));
    editor = combo;
    break;
  }
  default:
    editor = QStyledItemDelegate::createEditor(parent, option, index);
    break;
  }
  if (editor)
    editor->installEventFilter(self);
  return editor;
}

void CVyEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  if (!isEditableColumn(index.column()))
    return;
  switch (cellKind(index)) {
  case kTextCell:
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
      lineEdit->setText(index.data(Qt::DisplayRole).toString());
      return;
    }
    break;
  case kBrowseCell:
    if (auto* lineEdit = editor->findChild<QLineEdit*>(QStringLiteral("childLineEdit")))
      setEditorText(lineEdit, index);
    return;
  case kChoiceCell:
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      const QString yes = getComboBoxValue(index.data(kParamRole).toInt(), true);
      // Any text other than the one for true, an empty cell included, selects entry 1.
      combo->setCurrentIndex(index.data(Qt::DisplayRole).toString() == yes ? 0 : 1);
      return;
    }
    break;
  default:
    break;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void CVyEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
  if (!isEditableColumn(index.column()))
    return;
  switch (cellKind(index)) {
  case kTextCell:
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
      model->setData(index, lineEdit->text(), Qt::EditRole);
      return;
    }
    break;
  case kReadOnlyCell:
  // The field may hold a shortened text, and storing that would replace the full path in the cell.
  case kBrowseCell:
    // The owner writes a browse cell itself.
    return;
  case kChoiceCell:
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, combo->currentText(), Qt::EditRole);
      return;
    }
    break;
  default:
    break;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

void CVyEditDelegate::setEditorText(QLineEdit* lineEdit, const QModelIndex& index) const
{
  if (!lineEdit)
    return;
  const QString text = index.data(Qt::DisplayRole).toString();
  // The 4 pixels are left free within the field's width. Only the editor's text is cut; the cell
  // keeps the whole one.
  lineEdit->setText(lineEdit->fontMetrics().elidedText(text, Qt::ElideRight, lineEdit->width() - 4));
}

void CVyEditDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
  if (!(option.state & QStyle::State_HasFocus)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem opt(option);
  // Drops the focus mark from cells that can't be edited, so it appears only where typing or
  // choosing is possible.
  if (!isEditableColumn(index.column()) || cellKind(index) == kReadOnlyCell)
    opt.state &= ~QStyle::State_HasFocus;
  QStyledItemDelegate::paint(painter, opt, index);
}

bool CVyEditDelegate::eventFilter(QObject* object, QEvent* event)
{
  if (event->type() == QEvent::KeyPress) {
    if (onKeyPressEvent(static_cast<QKeyEvent*>(event)))
      return true;
  } else if (event->type() == QEvent::Resize) {
    // The map holds only browse fields, so resizing any other watched widget finds nothing here.
    // The text is cut anew from the cell, which lets a widened field show more.
    auto found = m_browseEditors.constFind(object);
    if (found != m_browseEditors.constEnd() && found.value().isValid())
      setEditorText(qobject_cast<QLineEdit*>(object), found.value());
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

bool CVyEditDelegate::onKeyPressEvent(QKeyEvent* event)
{
  if (!event || (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab))
    return false;
  const int first = sm_lTables.indexOf(m_table);
  if (!m_table || first < 0 || m_editableColumns.isEmpty())
    return false;
  const int count = sm_lTables.size();
  // The first editable column of this delegate is used for the other tables too, so the tables are
  // expected to share their value column.
  const int column = m_editableColumns.first();
  const int step = event->key() == Qt::Key_Tab ? 1 : -1;
  const int r0 = m_table->currentIndex().row();

  // Bounded by every row of every table (and each table's wrap) even when the current row is
  // outside the table, so the search always ends.
  int bound = 2 * count + 2;
  // Two tables of 5 and 3 rows give 2 * 2 + 2 + 8 = 14 tries.
  for (QTableWidget* table : sm_lTables)
    bound += table->rowCount();

  int t = first;
  int r = r0 + step;
  for (int tries = 0; tries < bound; ++tries) {
    QTableWidget* table = sm_lTables.at(t);
    // Past the end, the search moves to the next table and rechecks there, which also steps over
    // empty tables. In a single table of 5 rows, Tab on row 4 gives row 5, which wraps to row 0.
    // Adding count keeps the index from going negative: Backtab from table 0 of 2 gives (0 - 1 +
    // 2) % 2 = 1.
    if ((step > 0 && r >= table->rowCount()) || (step < 0 && r < 0)) {
      t = (t + step + count) % count;
      table = sm_lTables.at(t);
      r = step > 0 ? 0 : table->rowCount() - 1;
      // Back at the starting row with nothing else to edit: the key is left to the base class.
      if (t == first && r == r0)
        return false;
      continue;
    }
    const QTableWidgetItem* item = table->item(r, column);
    const QVariant kind = item ? item->data(kKindRole) : QVariant();
    if (kind.isValid() && kind.toInt() == kReadOnlyCell) {
      // The row just before the start is the last one of a full round. With rows 0 and 1
      // read-only, Tab from row 2 of 3 wraps, skips row 0 and gives up at row 1.
      if (r == r0 - step && t == first)
        return false;
      r += step;
      continue;
    }
    if (table != m_table)
      table->setFocus(Qt::OtherFocusReason);
    const QModelIndex target = table->model()->index(r, column);
    // Set before editing starts, because the next Tab takes its starting row from the table's
    // current index.
    table->setCurrentIndex(target);
    table->edit(target);
    return true;
  }
  return false;
}

void CVyEditDelegate::onEditorDelete(QObject* object) { m_browseEditors.remove(object); }
