/*
 * Edits a list of custom properties in a three-column table and adds new ones through a second,
 * smaller dialog. The list given to the constructor is copied into table items, and from then on
 * the table is the only store: adding reads it back into a list, lets the second dialog append to
 * that list and refills the table from it. Each name item carries its place in the list, so that
 * reading back does not depend on how the rows are sorted. The second dialog writes straight into
 * the list it was given, and only once its input has passed the checks.
 */
#include "Sheetgroups/Dialogs/CVyDlgEditCustomProperty.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Sheetgroups/Dialogs/CVyCustomHeaderView.h"
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqttitlelabel.h"

namespace
{
// Column 0's role holding the row's place in the list it came from.
constexpr int kOrderRole = Qt::UserRole;

// The owner kind is kept in the table only as this text or the one below; collectProperties
// compares the cell with sheetOwnerText() to get the number back, so the cell and the comparison
// must use the same function.
QString sheetSetOwnerText()
{
  return QCoreApplication::translate("CVyDlgEditCustomProperty", "Drawing Sheet Set");
}
QString sheetOwnerText() { return QCoreApplication::translate("CVyDlgEditCustomProperty", "Drawing Sheet "); }
} // namespace

// ---- value editor ----------------------------------------------------------------------------------

CVyPropertyValEditDelegate::CVyPropertyValEditDelegate(QWidget* parent, int editableColumn)
  : QStyledItemDelegate(parent), m_editableColumn(editableColumn)
{}

CVyPropertyValEditDelegate::~CVyPropertyValEditDelegate() = default;

QWidget* CVyPropertyValEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                  const QModelIndex& index) const
{
  // Without an editor the view does not start editing, which keeps the other columns read-only
  // even where a cell has no item and so no flags of its own.
  return index.column() == m_editableColumn ? new QLineEdit(parent) : nullptr;
}

void CVyPropertyValEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  if (auto* field = qobject_cast<QLineEdit*>(editor); field && index.column() == m_editableColumn)
    field->setText(index.data(Qt::DisplayRole).toString());
}

void CVyPropertyValEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                              const QModelIndex& index) const
{
  if (auto* field = qobject_cast<QLineEdit*>(editor); field && index.column() == m_editableColumn)
    model->setData(index, field->text(), Qt::EditRole);
}

// ---- "Custom Properties" -------------------------------------------------------------------------

CVyDlgEditCustomProperty::CVyDlgEditCustomProperty(QWidget* parent, const CVyCustomPropertyList& properties)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
  setObjectName(QStringLiteral("SSM_CVyDlgEditCustomProperty"));
  setWindowTitle(tr("Custom Properties"));
  setMinimumSize(570, 260);
  // The table must exist before fillTable puts rows into it.
  createUi();
  fillTable(properties);
}

CVyDlgEditCustomProperty::~CVyDlgEditCustomProperty() = default;

// A kind other than 1 or 2 gives an empty text.
QString CVyDlgEditCustomProperty::ownerText(int owner)
{
  return owner == 1 ? sheetSetOwnerText() : owner == 2 ? sheetOwnerText() : QString();
}

void CVyDlgEditCustomProperty::createUi()
{
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  m_table = new QTableWidget(this);
  m_table->setObjectName(QStringLiteral("customPropertyTable"));
  m_table->setColumnCount(3);
  m_table->setHorizontalHeaderLabels({tr("Name"), tr("Default value"), tr("Owner")});
  // Two fractions for three columns: the owner column takes what the first two leave.
  auto* header = new CVyCustomHeaderView(Qt::Horizontal, m_table, {0.33, 0.33});
  m_table->setHorizontalHeader(header);
  m_table->setHorizontalHeaderLabels({tr("Name"), tr("Default value"), tr("Owner")});
  // The header's constructor fixes all its sections; the first two are opened for dragging again,
  // while the last stays fixed because its width is worked out from the others.
  header->setSectionResizeMode(0, QHeaderView::Interactive);
  header->setSectionResizeMode(1, QHeaderView::Interactive);
  header->setSectionResizeMode(2, QHeaderView::Fixed);
  // A header made by hand does not react to clicks by default, and sorting by a click on a column
  // needs it to.
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  auto* vertical = new CVyCustomHeaderView(Qt::Vertical, m_table);
  m_table->setVerticalHeader(vertical);
  vertical->hide();
  vertical->setMinimumSectionSize(20);
  vertical->setDefaultSectionSize(20);
  m_table->setAutoScroll(false);
  // A double click, or a click on a row already selected, opens the value editor.
  m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
  m_table->setDragDropMode(QAbstractItemView::NoDragDrop);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSortingEnabled(true);
  // The sort column and order set here stay with the header, and fillTable's rows are sorted by
  // them when it turns sorting on again: at first by name, from Z to A.
  m_table->sortByColumn(0, Qt::DescendingOrder);
  // The view does not take ownership of a delegate, so the table is made its parent to have it
  // deleted with the table.
  m_table->setItemDelegate(new CVyPropertyValEditDelegate(m_table, 1));
  row->addWidget(m_table, 1);

  auto* buttons = new QVBoxLayout();
  auto* add = new QPushButton(tr("Add"), this);
  add->setObjectName(QStringLiteral("addButton"));
  m_delete = new QPushButton(tr("Delete"), this);
  m_delete->setObjectName(QStringLiteral("deleteButton"));
  // Nothing is selected at first; OnSelectedRowChanged enables the button once a row becomes
  // current.
  m_delete->setEnabled(false);
  buttons->addWidget(add);
  buttons->addWidget(m_delete);
  buttons->addStretch();
  row->addLayout(buttons);
  layout->addLayout(row, 1);

  auto* box =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(box);
  connect(box->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CVyDlgEditCustomProperty::OnOk);
  connect(box->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &CVyDlgEditCustomProperty::OnCancel);
  connect(box->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CVyDialog::Help);
  connect(add, &QPushButton::clicked, this, &CVyDlgEditCustomProperty::OnAddBtnClick);
  connect(m_delete, &QPushButton::clicked, this, &CVyDlgEditCustomProperty::OnDeleteBtnClick);
  connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &CVyDlgEditCustomProperty::OnSelectedRowChanged);
}

void CVyDlgEditCustomProperty::fillTable(const CVyCustomPropertyList& properties)
{
  // Rows are inserted unsorted, so that each triple's cells stay in one row, then sorted once.
  const bool sorting = m_table->isSortingEnabled();
  m_table->setSortingEnabled(false);
  // Going through zero rows drops the old items, so a refill leaves no cell of the earlier list
  // behind.
  m_table->setRowCount(0);
  m_table->setRowCount(properties.size());
  for (int i = 0; i < properties.size(); ++i) {
    const auto& [name, value, owner] = properties.at(i);
    auto* nameItem = new QTableWidgetItem(name);
    nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
    // The place in this list travels with the name item when the table is sorted. A refill after
    // an addition numbers all rows afresh.
    nameItem->setData(kOrderRole, i);
    m_table->setItem(i, 0, nameItem);
    m_table->setItem(i, 1, new QTableWidgetItem(value));
    // With another owner kind the cell is left without an item, and collectProperties reads such a
    // row back as kind 1.
    if (owner == 1 || owner == 2) {
      auto* ownerItem = new QTableWidgetItem(ownerText(owner));
      ownerItem->setFlags(ownerItem->flags() & ~Qt::ItemIsEditable);
      m_table->setItem(i, 2, ownerItem);
    }
  }
  m_table->setSortingEnabled(sorting);
}

// Reads the rows in their shown order, each with its stored place, then sorts by that place. With
// A, B, C stored as 0, 1, 2, shown as C, B, A and B deleted, the rows read are 2 and 0 and the
// result is A, C; gaps left by deleted rows do no harm.
CVyCustomPropertyList CVyDlgEditCustomProperty::collectProperties() const
{
  std::vector<std::pair<int, CVyCustomProperty>> rows;
  for (int row = 0; row < m_table->rowCount(); ++row) {
    const QTableWidgetItem* name = m_table->item(row, 0);
    const QTableWidgetItem* value = m_table->item(row, 1);
    const QTableWidgetItem* owner = m_table->item(row, 2);
    // A row without a name item has no stored place and uses its row number; the stable sort keeps
    // rows with equal places in their shown order.
    const int order = name ? name->data(kOrderRole).toInt() : row;
    rows.emplace_back(order,
                      CVyCustomProperty(name ? name->text() : QString(), value ? value->text() : QString(),
                                        owner && owner->text() == sheetOwnerText() ? 2 : 1));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  CVyCustomPropertyList list;
  for (const auto& row : rows)
    list.append(row.second);
  return list;
}

CVyCustomPropertyList CVyDlgEditCustomProperty::getProperties() const { return collectProperties(); }

void CVyDlgEditCustomProperty::OnOk() { accept(); }

void CVyDlgEditCustomProperty::OnCancel() { reject(); }

void CVyDlgEditCustomProperty::OnAddBtnClick()
{
  // Read from the table and not from the constructor's list, so that values edited and rows
  // deleted so far survive the refill below.
  CVyCustomPropertyList properties = collectProperties();
  int result = QDialog::Rejected;
  {
    // The block ends the add dialog and then the cursor object before the table is filled again.
    SheetGroupDlg::ArrowCursorOnDocument arrow;
    CVyDlgAddCustomProperty add(this, properties);
    result = add.exec();
  }
  // On Cancel the table is left alone, which also keeps its selection.
  if (result == QDialog::Accepted)
    fillTable(properties);
}

void CVyDlgEditCustomProperty::OnDeleteBtnClick()
{
  const QModelIndexList rows = m_table->selectionModel()->selectedRows();
  if (rows.isEmpty())
    return;
  // The selection is limited to a single row, so the first index is the only one. The stored place
  // goes with the row, and the other rows keep theirs.
  m_table->removeRow(rows.first().row());
}

void CVyDlgEditCustomProperty::OnSelectedRowChanged(const QModelIndex& current, const QModelIndex&)
{
  // The current index turns invalid when the table is emptied, and the button is disabled again.
  m_delete->setEnabled(current.isValid());
}

// ---- "Add Custom Property" ------------------------------------------------------------------------

CVyDlgAddCustomProperty::CVyDlgAddCustomProperty(QWidget* parent, CVyCustomPropertyList& properties)
  : CVyDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_properties(properties)
{
  setObjectName(QStringLiteral("SSM_CVyDlgAddCustomProperty"));
  setWindowTitle(tr("Add Custom Property"));
  setMinimumSize(460, 230);
  createUi();
}

CVyDlgAddCustomProperty::~CVyDlgAddCustomProperty() = default;

QString CVyDlgAddCustomProperty::proposedName(const CVyCustomPropertyList& properties)
{
  // The loop ends because the list is finite: with "NONAME (0)" and "NONAME (2)" taken, the second
  // try gives "NONAME (1)".
  for (int n = 0;; ++n) {
    const QString name = tr("NONAME (%1)").arg(n);
    const bool taken = std::any_of(properties.begin(), properties.end(),
                                   [&](const CVyCustomProperty& p) { return std::get<0>(p) == name; });
    if (!taken)
      return name;
  }
}

void CVyDlgAddCustomProperty::createUi()
{
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Name:"), this));
  m_name = new QLineEdit(proposedName(m_properties), this);
  m_name->setObjectName(QStringLiteral("nameField"));
  layout->addWidget(m_name);
  layout->addWidget(new QLabel(tr("Default value:"), this));
  m_value = new QLineEdit(tr("Value"), this);
  m_value->setObjectName(QStringLiteral("valueField"));
  layout->addWidget(m_value);

  auto* owner = new QVBoxLayout();
  owner->setContentsMargins(0, 0, 0, 5);
  auto* title = new QVBoxLayout();
  title->setSpacing(2);
  title->setContentsMargins(0, 9, 0, 0);
  title->addWidget(new CVyQtTitleLabel(tr("Owner"), this));
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  title->addWidget(line);
  owner->addLayout(title);
  auto* choices = new QHBoxLayout();
  m_sheetSet = new QRadioButton(tr("Drawing Sheet Set"), this);
  m_sheetSet->setObjectName(QStringLiteral("sheetSetOwner"));
  m_sheet = new QRadioButton(tr("Drawing Sheet"), this);
  m_sheet->setObjectName(QStringLiteral("sheetOwner"));
  // The group lets only one of the two be checked, and one is checked from the start, so OnOk can
  // tell the owner from the first button alone.
  auto* group = new QButtonGroup(this);
  group->addButton(m_sheetSet);
  group->addButton(m_sheet);
  m_sheetSet->setChecked(true);
  choices->addWidget(m_sheetSet);
  choices->addWidget(m_sheet);
  choices->addStretch();
  owner->addLayout(choices);
  layout->addLayout(owner);
  layout->addStretch();

  auto* box =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(box);
  connect(box->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &CVyDlgAddCustomProperty::OnOk);
  connect(box->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
          &CVyDlgAddCustomProperty::OnCancel);
  connect(box->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CVyDialog::Help);
}

// A failed check shows its message and returns without closing the dialog, so the user can correct
// the name; the list is not touched until both checks have passed.
void CVyDlgAddCustomProperty::OnOk()
{
  const QString name = m_name->text();
  // Trimming serves this test only. The name is compared and stored as typed, spaces and letter
  // case included.
  if (name.trimmed().isEmpty()) {
    CVyMessageBox::critical(this, QString(), tr("The name must be at least one character long."));
    return;
  }
  const bool taken = std::any_of(m_properties.begin(), m_properties.end(),
                                 [&](const CVyCustomProperty& p) { return std::get<0>(p) == name; });
  if (taken) {
    CVyMessageBox::critical(this, QString(),
                            tr("The name is already in use.\nPlease enter a different name."));
    return;
  }
  // This is the caller's own list, held by reference, so it must outlive the dialog; the caller
  // sees the new entry as soon as exec() returns.
  m_properties.append(CVyCustomProperty(name, m_value->text(), m_sheetSet->isChecked() ? 1 : 2));
  accept();
}

void CVyDlgAddCustomProperty::OnCancel() { reject(); }
