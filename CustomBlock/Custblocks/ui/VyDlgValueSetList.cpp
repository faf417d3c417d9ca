/*
 * Shows and edits the permitted values behind one value set, each row carrying its stored double
 * beside the formatted text. Typed text goes through ParseValues, the resulting list through
 * WriteList, and UpdateList then rebuilds the rows from what the parameter returns; an edit made
 * in a row takes the same path but puts off the rebuild through RefillAfterEdit. WriteList sets
 * m_changed, which reject reads to decide whether there is anything to take back. The constructor
 * starts a transaction that the destructor ends, so reject has to leave one running.
 */
#include "VyDlgValueSetList.h"
#include "VyCustBlockDialogSupport.h"

#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "VyListWidgetAdvancedDelegate.h"

#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyutils.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// Absolute, and used for distances and angles (radians) alike: 2 and 2.00000000001 count as one
// value, 2 and 2.000001 do not.
const double kTolerance = 1e-10;
// Holds the unformatted double of a row. Comparisons use it instead of the text, which depends on
// the units format and may end in "(current)".
const int kValueRole = Qt::UserRole;

// Serves the form class, which is no QObject. Inside the dialog's own methods the inherited tr
// hides this one, and both look up the same context.
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgValueSetList", text); }

bool sameValue(double a, double b) { return std::fabs(a - b) <= kTolerance; }
} // namespace

// Shared by all instances, so a dialog opens where the last one was left during this session.
QSize CVyDlgValueSetList::s_DialogSize;
QPoint CVyDlgValueSetList::s_DialogPosition;

void Ui_CVyDlgValueSetList::setupUi(CVyDialog* dialog)
{
  VyCustBlockListFormHead(dialog, "CVyDlgValueSetList", verticalLayout, label);

  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  lineEdit = new QLineEdit(dialog);
  lineEdit->setObjectName(QStringLiteral("lineEdit"));
  horizontalLayout_2->addWidget(lineEdit);
  verticalLayout_2 = new QVBoxLayout();
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  pbAdd = VyCustBlockIconButton(dialog, "pbAdd", ":/images/shared/plus.png");
  pbAdd->setMinimumWidth(100);
  verticalLayout_2->addWidget(pbAdd);
  horizontalLayout_2->addLayout(verticalLayout_2);
  verticalLayout->addLayout(horizontalLayout_2);

  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  listWidget = new QListWidget(dialog);
  listWidget->setObjectName(QStringLiteral("listWidget"));
  horizontalLayout->addWidget(listWidget);
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  pbDelete = VyCustBlockIconButton(dialog, "pbDelete", ":/images/shared/delete.png");
  pbDelete->setMinimumWidth(100);
  verticalLayout_3->addWidget(pbDelete);
  VyCustBlockListFormFoot(dialog, verticalLayout, horizontalLayout, verticalLayout_3, verticalSpacer, buttonBox);
  retranslateUi(dialog);
}

void Ui_CVyDlgValueSetList::retranslateUi(CVyDialog* dialog)
{
  dialog->setWindowTitle(tr("Value Set List"));
  label->setText(tr("Value type: %1"));
  pbAdd->setText(tr("&Add"));
  pbAdd->setToolTip(tr("Adds the specified values to the list"));
  pbDelete->setText(tr("D&elete"));
  pbDelete->setToolTip(tr("Deletes selected values"));
}

CVyDlgValueSetList::CVyDlgValueSetList(CVyDocument* document, const CVyCustBlockParameterPtr& parameter,
                                       unsigned valueSetIndex, QWidget* parent, bool undoOnCancel)
  : CVyDialog(parent, false,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_document(document), m_parameter(parameter), m_valueSetIndex(valueSetIndex), m_undoOnCancel(undoOnCancel)
{
  setupUi(this);
  // Started before the list check, so an inert dialog holds a transaction as well. Without a
  // database m_transactionDatabase stays null, and both the destructor and reject test for that.
  if (CVyDatabase* db = m_document ? m_document->GetVyDatabase() : nullptr) {
    db->startTransaction();
    m_transactionDatabase = db;
  }
  VyCustBlockRestorePlace(this, s_DialogSize, s_DialogPosition);
  // OK, Cancel and Help close the dialog also when it is inert, so that it never traps the user.
  connect(buttonBox, &QDialogButtonBox::accepted, this, &CVyDlgValueSetList::accept);
  connect(buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgValueSetList::reject);
  connect(buttonBox, &QDialogButtonBox::helpRequested, this, &CVyDialog::Help);
  if (!IsListValueSet())
    return;
  // Taken before any edit can run; reject writes it back when there is no transaction to abort.
  ValueSet()->GetList(m_original);
  listWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
  label->setText(tr("Value type: %1").arg(IsAngle() ? tr("Angle") : tr("Distance")));
  CVyDbCustBlockGraphPtr graph = m_parameter->GetBlockGraph(OdDb::kForRead);
  if (!graph.isNull() && graph->database())
    graph->database()->startUndoRecord();
  listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
  listWidget->setItemDelegate(new CVyListWidgetAdvancedDelegate(listWidget));
  // The first fill comes before itemChanged is connected, and the button state is set by hand
  // because the selection signal is not connected yet either.
  UpdateList();
  OnSelectionChanged();

  connect(listWidget, &QListWidget::itemSelectionChanged, this, &CVyDlgValueSetList::OnSelectionChanged);
  connect(pbAdd, &QPushButton::clicked, this, &CVyDlgValueSetList::OnAdd);
  connect(pbDelete, &QPushButton::clicked, this, &CVyDlgValueSetList::OnDelete);
  // Enter in the input line acts as a click on Add. keyPressEvent keeps the same key press from
  // closing the dialog.
  connect(lineEdit, &QLineEdit::returnPressed, pbAdd, &QPushButton::click);
  connect(listWidget, &QListWidget::itemChanged, this, &CVyDlgValueSetList::OnItemChanged);
  connect(listWidget, &QWidget::customContextMenuRequested, this, &CVyDlgValueSetList::OnContextMenu);
  QShortcut* remove = new QShortcut(QKeySequence(Qt::Key_Delete), listWidget);
  remove->setContext(Qt::WidgetWithChildrenShortcut);
  connect(remove, &QShortcut::activated, this, &CVyDlgValueSetList::OnDelete);
  // Plain Enter is taken by Add, so Ctrl+Return is the way to confirm the dialog from the input
  // line.
  QShortcut* done = new QShortcut(QKeySequence(Qt::CTRL + Qt::Key_Return), lineEdit);
  done->setContext(Qt::WidgetShortcut);
  connect(done, &QShortcut::activated, this, &CVyDlgValueSetList::accept);
  if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
    ok->setAutoDefault(true);
  lineEdit->setFocus();
}

// Ends the transaction from the constructor, or the one reject started after an abort. Ending it
// keeps the changes, which is how OK, and Cancel without undo, leave them in the drawing.
CVyDlgValueSetList::~CVyDlgValueSetList()
{
  if (m_transactionDatabase && m_transactionDatabase->numActiveTransactions() > 0)
    m_transactionDatabase->endTransaction();
}

// Looks the value set up on every call instead of keeping a pointer. Null means no parameter or an
// index past the last value set; IsListValueSet turns that into false, so callers that have passed
// that test may use the result directly.
CVyCustBlockParameterValueInfo* CVyDlgValueSetList::ValueSet() const
{
  if (m_parameter.isNull() || m_valueSetIndex >= m_parameter->GetValueInfoCount())
    return nullptr;
  return m_parameter->GetValueInfo(m_valueSetIndex);
}

bool CVyDlgValueSetList::IsListValueSet() const
{
  const CVyCustBlockParameterValueInfo* info = ValueSet();
  return info && info->GetLimitType() == CVyCustBlockParameterValueInfo::kLimitList;
}

bool CVyDlgValueSetList::IsAngle() const
{
  const CVyCustBlockParameterValueInfo* info = ValueSet();
  return info && info->GetValueType() == CVyCustBlockParameterValueInfo::kAngle;
}

void CVyDlgValueSetList::UpdateList()
{
  // The rows are about to be destroyed, so only the number of the first selected row is carried
  // over.
  int remembered = -1;
  const QList<QListWidgetItem*> selected = listWidget->selectedItems();
  if (!selected.isEmpty())
    remembered = listWidget->row(selected.first());
  listWidget->clear();

  OdArray<double> values;
  const CVyCustBlockParameterValueInfo* info = ValueSet();
  if (!info || !info->GetList(values))
    return;
  // The list is already cleared here: without a readable current value of the distance or angle
  // type it stays empty, since no row could be marked as current.
  OdResBufPtr current = m_parameter->GetValue(m_valueSetIndex);
  if (current.isNull() || (current->restype() != 5001 && current->restype() != 5004))
    return;
  const double currentValue = current->getDouble();
  CVyDatabase* db = m_document ? m_document->GetVyDatabase() : nullptr;
  CVyUnitsFormatter* formatter = db ? db->GetUnitsFormatter() : nullptr;
  const int type = IsAngle() ? 5004 : 5001;
  for (double v : values) {
    OdResBufPtr rb = OdResBuf::newRb(type);
    rb->setDouble(v);
    QString text;
    // A value that has no text form gets no row, but it stays in the stored list, because OnAdd,
    // OnDelete and OnItemChanged start from GetList and not from the rows.
    if (CVyUtils::ConvertToString(text, rb.get(), formatter, 0) != 5100)
      continue;
    // Data, text and flags are set before the item joins the list. Changing them afterwards would
    // emit itemChanged and send the row through OnItemChanged as if the user had typed it.
    QListWidgetItem* item = new QListWidgetItem();
    item->setData(kValueRole, v);
    if (!sameValue(v, currentValue)) {
      item->setText(text);
      item->setFlags(item->flags() | Qt::ItemIsEditable);
    } else {
      // The suffix never reaches ParseValues, because this row cannot be edited.
      item->setText(text + QLatin1Char(' ') + tr("(current)"));
      item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));
    }
    listWidget->addItem(item);
  }
  if (remembered >= 0 && listWidget->count() > 0) {
    // After a delete at the end the old number may be too high: with five rows and row 4 deleted,
    // four remain and min(4, 3) selects row 3.
    remembered = std::min(remembered, listWidget->count() - 1);
    QListWidgetItem* item = listWidget->item(remembered);
    item->setSelected(true);
    listWidget->setFocus();
    listWidget->setCurrentRow(remembered);
  }
}

void CVyDlgValueSetList::OnSelectionChanged()
{
  pbDelete->setEnabled(!listWidget->selectedItems().isEmpty());
}

// Works on all parts or fails as a whole: "1, 2.5" gives 1 and 2.5, while "1,,2" fails on its
// empty middle part. The comma always separates, so "1,5" means two values. On failure the array
// may already hold the earlier parts, so callers must drop it.
bool CVyDlgValueSetList::ParseValues(const QString& text, OdArray<double>& values) const
{
  const int type = IsAngle() ? 5004 : 5001;
  for (const QString& part : text.split(QLatin1Char(','), Qt::KeepEmptyParts)) {
    const QString trimmed = part.trimmed();
    if (trimmed.isEmpty())
      return false;
    OdResBufPtr rb =
      CVyCustBlockUtilsImpl::ConvertStringToResbuf(OdString(trimmed.toStdWString().c_str()), type);
    // Infinity and NaN are turned away here; NaN would never match in sameValue, so such a row
    // could not be found again.
    if (rb.isNull() || !std::isfinite(rb->getDouble()))
      return false;
    values.append(rb->getDouble());
  }
  return !values.isEmpty();
}

// The one way edits reach the parameter. Setting m_changed here is what lets reject know that
// there is something to undo, so a new kind of edit should go through this method too.
void CVyDlgValueSetList::WriteList(const OdArray<double>& values)
{
  CVyCustBlockParameterValueInfo* info = m_parameter->GetValueInfoForModify(m_valueSetIndex);
  if (!info)
    return;
  info->SetList(values, m_parameter);
  m_changed = true;
}

void CVyDlgValueSetList::OnAdd()
{
  OdArray<double> values;
  const CVyCustBlockParameterValueInfo* info = ValueSet();
  // IsListValueSet is tested first and is false for a null value set, which makes the use of info
  // in the second half valid.
  if (!IsListValueSet() || !info->GetList(values))
    return;
  OdArray<double> added;
  // Text that does not parse stays in the input line for correction, and nothing is written, not
  // even the parts that were good.
  if (!ParseValues(lineEdit->text(), added))
    return;
  values.append(added);
  WriteList(values);
  UpdateList();
  lineEdit->clear();
  lineEdit->setFocus();
}

// Replaces a value by removing the old one and appending the new one: with 1, 2, 3 and the 2
// edited to 5, kept becomes 1, 3, 5. The row's final place depends on the order in which GetList
// returns the values.
void CVyDlgValueSetList::OnItemChanged(QListWidgetItem* item)
{
  if (!item || !IsListValueSet())
    return;
  OdArray<double> typed;
  // One value: a list typed into a row is not a value.
  if (!ParseValues(item->text(), typed) || typed.size() != 1) {
    // Nothing has been written, so the refill simply puts the stored text back into the row.
    RefillAfterEdit(false, 0);
    return;
  }
  const double n = typed[0];
  // The old value comes from the row's data, because the text already holds the new input.
  const double old = item->data(kValueRole).toDouble();
  OdArray<double> values, kept;
  ValueSet()->GetList(values);
  for (double v : values)
    if (!sameValue(v, old))
      kept.append(v);
  kept.append(n);
  WriteList(kept);
  RefillAfterEdit(true, n);
}

void CVyDlgValueSetList::RefillAfterEdit(bool select, double value)
{
  // The row's editor is still committing when the item changes; refilling the list then would
  // delete the editor under the view. The refill waits until the view has closed it.
  QPointer<CVyDlgValueSetList> self(this);
  QTimer::singleShot(0, this, [self, select, value] {
    if (!self)
      return;
    // An open editor shows up as the index widget of its row. While one is found the call queues
    // itself again and ends, so the rows are rebuilt only after the last editor has gone.
    for (int row = 0; row < self->listWidget->count(); ++row)
      if (self->listWidget->indexWidget(self->listWidget->model()->index(row, 0))) {
        self->RefillAfterEdit(select, value);
        return;
      }
    self->UpdateList();
    if (select)
      self->SelectValue(value);
  });
}

void CVyDlgValueSetList::SelectValue(double value)
{
  // The stored value may be normalised; the row is found by the value as stored.
  double wanted = value;
  bool exact = false;
  OdArray<double> stored;
  if (const CVyCustBlockParameterValueInfo* info = ValueSet())
    info->GetList(stored);
  for (double v : stored)
    exact = exact || v == value;
  // Folds the angle into the range from 0 up to a full turn and looks for that instead. For -90
  // degrees, -1.5708 stays -1.5708 after the inner fmod, plus 6.2832 gives 4.7124, which is 270
  // degrees. An exact match goes first, so a value stored unfolded is still found.
  if (!exact && IsAngle()) {
    const double turn = 2 * M_PI;
    const double normal = std::fmod(std::fmod(value, turn) + turn, turn);
    for (double v : stored)
      if (sameValue(v, normal)) {
        wanted = v;
        break;
      }
  }
  // UpdateList may have selected the row at the old position, which need not be the edited value
  // any more.
  listWidget->clearSelection();
  for (int row = 0; row < listWidget->count(); ++row) {
    QListWidgetItem* candidate = listWidget->item(row);
    // Exact comparison works because the rows were filled from the same stored list that wanted
    // was taken from. Without a match no row ends up selected.
    if (candidate->data(kValueRole).toDouble() == wanted) {
      candidate->setSelected(true);
      listWidget->setFocus();
      listWidget->setCurrentRow(row);
      break;
    }
  }
}

// Also reached by the Delete key, which does not look at the button's state, hence the test for an
// empty selection. Stored values within the tolerance of a selected one go together with it.
void CVyDlgValueSetList::OnDelete()
{
  const QList<QListWidgetItem*> selected = listWidget->selectedItems();
  if (selected.isEmpty() || !IsListValueSet())
    return;
  OdArray<double> values, kept;
  ValueSet()->GetList(values);
  OdArray<double> gone;
  for (QListWidgetItem* item : selected) {
    const QVariant data = item->data(kValueRole);
    if (data.type() == QVariant::Double)
      gone.append(data.toDouble());
  }
  for (double v : values) {
    bool remove = false;
    for (double g : gone)
      remove = remove || sameValue(v, g);
    if (!remove)
      kept.append(v);
  }
  WriteList(kept);
  UpdateList();
}

void CVyDlgValueSetList::OnEdit()
{
  const QList<QListWidgetItem*> selected = listWidget->selectedItems();
  if (!selected.isEmpty())
    listWidget->editItem(selected.first());
}

void CVyDlgValueSetList::OnContextMenu(const QPoint& point)
{
  // A right click on a row selects it only when nothing was selected before; an existing selection
  // is kept, so the menu acts on all of it.
  if (listWidget->selectedItems().isEmpty())
    if (QListWidgetItem* item = listWidget->itemAt(point))
      item->setSelected(true);
  // Counted after the click may have added a row. Editing needs exactly one row, deleting at least
  // one.
  const int count = listWidget->selectedItems().size();
  QMenu menu(this);
  QAction* edit = menu.addAction(tr("Edit"), this, &CVyDlgValueSetList::OnEdit);
  edit->setEnabled(count == 1);
  QAction* remove = menu.addAction(tr("Delete"), this, &CVyDlgValueSetList::OnDelete);
  remove->setEnabled(count >= 1);
  menu.exec(listWidget->viewport()->mapToGlobal(point));
}

// QLineEdit emits returnPressed and then lets the key travel on to the dialog, where it would
// press the default button. Stopping it here means Enter in the input line adds a value and leaves
// the dialog open.
void CVyDlgValueSetList::keyPressEvent(QKeyEvent* event)
{
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier && focusWidget() == lineEdit) {
    event->accept();
    return;
  }
  CVyDialog::keyPressEvent(event);
}

void CVyDlgValueSetList::accept() { CVyDialog::accept(); }

void CVyDlgValueSetList::reject()
{
  if (m_undoOnCancel && m_changed) {
    if (m_transactionDatabase && m_transactionDatabase->numActiveTransactions() > 0) {
      // The open transaction holds exactly this dialog's changes, also when undo is not recorded.
      m_transactionDatabase->abortTransaction();
      // The abort used up the constructor's transaction; a fresh one keeps the count right for the
      // destructor.
      m_transactionDatabase->startTransaction();
    } else if (CVyCustBlockParameterValueInfo* info = m_parameter->GetValueInfoForModify(m_valueSetIndex)) {
      info->SetList(m_original, m_parameter);
    }
    // A second reject then finds nothing to take back.
    m_changed = false;
  }
  CVyDialog::reject();
}

void CVyDlgValueSetList::KeepGeometry()
{
  s_DialogSize = size();
  s_DialogPosition = pos();
}

void CVyDlgValueSetList::resizeEvent(QResizeEvent* event)
{
  CVyDialog::resizeEvent(event);
  KeepGeometry();
}

void CVyDlgValueSetList::moveEvent(QMoveEvent* event)
{
  CVyDialog::moveEvent(event);
  KeepGeometry();
}
