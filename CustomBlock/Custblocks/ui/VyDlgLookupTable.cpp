/*
 * Shows a lookup parameter of a custom block as a grid and writes each edit straight into that
 * parameter, which is held open for write while the dialog is up. Grid row r is state r and grid
 * column c is property c, with one more column for the state names and a last row for the
 * unmatched state. Dragging, the move commands and sorting change the visual order of the header
 * sections alone, so these indexes stay valid until OK carries the shown order over to the
 * parameter. Typed text goes through OnCellChanged, which converts, stores and redisplays it, then
 * queues a check that an empty spare row stands above the last row. Cancel takes the edits back by
 * the drawing's undo or from a snapshot taken at opening.
 */
#include "VyDlgLookupTable.h"
#include "VyCustBlockDialogSupport.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "VyDlgLookupTableAddParameter.h"
#include "VyParameterValueDelegate.h"

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyutils.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <cmath>

// Size and position are static, so the next dialog opens where the last one was left; resizeEvent
// writes them and the constructor reads them.
QSize CVyDlgLookupTable::s_DialogSize;
QPoint CVyDlgLookupTable::s_DialogPosition;
// Set while OnCellChanged works, so that the texts it writes back into the cell do not start it
// again. It is one flag for all dialogs of this class.
bool CVyDlgLookupTable::bLocked = false;

namespace
{
// The one result of ConvertToString that ValueText reports as success.
constexpr int kNormal = 5100;
// Marks the cells of the unmatched row that cannot be edited.
const QColor kPinnedBackground(0xe0, 0xe0, 0xe0);

QString qtText(const OdString& text) { return QString::fromStdWString(text.c_str()); }
OdString odText(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text) { return QCoreApplication::translate("CVyDlgLookupTable", text); }

// Wraps a state's name in a string value, so that ValueText can format it like any other value.
OdResBufPtr stateName(const OdString& name)
{
  OdResBufPtr rb = OdResBuf::newRb(5005);
  rb->setString(name);
  return rb;
}

// Tells the parameters whose value is a state index in storage but a state name on screen.
bool isStateKind(const CVyCustBlockParameter* parameter)
{
  return CVyCustBlockLookupParameter::cast(parameter).get() ||
         CVyCustBlockVisibilityParameter::cast(parameter).get() ||
         CVyCustBlockFlipParameter::cast(parameter).get();
}

// The index of the state named exactly so; -1 when none is.
int stateIndex(const CVyCustBlockParameter* parameter, const OdString& name)
{
  // A flip has two states: 0 is not flipped, 1 is flipped. The flipped name is tested first, so it
  // wins if both names are equal.
  if (CVyCustBlockFlipParameterPtr flip = CVyCustBlockFlipParameter::cast(parameter)) {
    if (name == flip->GetFlippedStateName())
      return 1;
    return name == flip->GetNotFlippedStateName() ? 0 : -1;
  }
  if (CVyCustBlockVisibilityParameterPtr visibility = CVyCustBlockVisibilityParameter::cast(parameter)) {
    // With duplicate names the first state is taken.
    for (unsigned i = 0; i < visibility->GetStateCount(); ++i)
      if (visibility->GetStateName(i) == name)
        return int(i);
    return -1;
  }
  if (CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::cast(parameter)) {
    for (unsigned i = 0; i < lookup->GetStateCount(); ++i)
      if (lookup->GetStateName(i) == name)
        return int(i);
  }
  // Reached by a lookup without a matching state and by a parameter that is none of the three
  // kinds.
  return -1;
}

// The grid whose sorting descends, as Less reads it.
bool descending(const QTableWidgetItem* item)
{
  // An item that is in no table counts as ascending, and so does one whose grid hides the sort
  // indicator.
  const QTableWidget* grid = item->tableWidget();
  return grid && grid->horizontalHeader()->isSortIndicatorShown() &&
         grid->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Cells

CVyQtTableWidgetItem::CVyQtTableWidgetItem(const QString& text)
  : QTableWidgetItem(text, QTableWidgetItem::UserType)
{}

// The table makes cells of its own by cloning the prototype set in the constructor. Without this
// override they would be plain items, which the cast in OnSortIndicatorChanged passes over.
QTableWidgetItem* CVyQtTableWidgetItem::clone() const { return new CVyQtTableWidgetItem(*this); }

// Gives the toolkit's own comparison no order at all; the dialog sorts with Less instead.
bool CVyQtTableWidgetItem::operator<(const QTableWidgetItem&) const { return false; }

// Compares two cells for OnSortIndicatorChanged, which negates the result when the order descends.
// Where a cell has to come last in both directions, the answer therefore depends on the direction:
// false when ascending, true when descending, which the negation turns into false again.
bool CVyQtTableWidgetItem::Less(const QTableWidgetItem& other) const
{
  const bool down = descending(this);
  bool mine = false;
  bool theirs = false;
  const double a = text().toDouble(&mine);
  const double b = other.text().toDouble(&theirs);
  // Two numbers compare by value, so 9 comes before 10, where a comparison of texts would put 10
  // first.
  if (mine && theirs)
    return a < b;
  const QTableWidget* grid = tableWidget();
  const int last = grid ? grid->rowCount() - 1 : -1;
  if (grid) {
    // The unmatched row is held at the bottom whichever way the column is sorted, and the spare
    // row just above it by the same pair of tests on last - 1.
    if (row() == last)
      return down;
    if (other.row() == last)
      return !down;
    if (row() == last - 1)
      return down;
    if (other.row() == last - 1)
      return !down;
  }
  // Two filled or two empty cells are left to the toolkit's comparison of their data.
  if (text().isEmpty() == other.text().isEmpty())
    return QTableWidgetItem::operator<(other);
  // Exactly one of the two is empty here, and the empty one goes below the filled one in both
  // directions.
  return text().isEmpty() ? down : !down;
}

// ---------------------------------------------------------------------------------------------
// Form

void Ui_CVyDlgLookupTable::setupUi(QDialog* dialog)
{
  dialog->setObjectName(QStringLiteral("CVyDlgLookupTable"));
  dialog->resize(400, 314);
  dialog->setMinimumSize(400, 300);
  verticalLayout = new QVBoxLayout(dialog);
  horizontalLayout_2 = new QHBoxLayout();
  horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  lineEdit = new QLineEdit(dialog);
  lineEdit->setObjectName(QStringLiteral("lineEdit"));
  // The mnemonic in the label's text moves the focus to its buddy, the name field.
  label->setBuddy(lineEdit);
  pbCheck = new QPushButton(dialog);
  pbCheck->setObjectName(QStringLiteral("pbCheck"));
  pbCheck->setIcon(QIcon(QStringLiteral(":/images/shared/checkmark.png")));
  horizontalLayout_2->addWidget(label);
  horizontalLayout_2->addWidget(lineEdit);
  horizontalLayout_2->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  horizontalLayout_2->addWidget(pbCheck);
  verticalLayout->addLayout(horizontalLayout_2);
  tableWidget = new QTableWidget(dialog);
  tableWidget->setObjectName(QStringLiteral("tableWidget"));
  verticalLayout->addWidget(tableWidget);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  checkBox = new QCheckBox(dialog);
  checkBox->setObjectName(QStringLiteral("checkBox"));
  pbAdd = new QPushButton(dialog);
  pbAdd->setObjectName(QStringLiteral("pbAdd"));
  pbAdd->setIcon(QIcon(QStringLiteral(":/images/shared/plus.png")));
  pbDelete = new QPushButton(dialog);
  pbDelete->setObjectName(QStringLiteral("pbDelete"));
  pbDelete->setIcon(QIcon(QStringLiteral(":/images/shared/delete.png")));
  horizontalLayout->addWidget(checkBox);
  horizontalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  horizontalLayout->addWidget(pbAdd);
  horizontalLayout->addWidget(pbDelete);
  horizontalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttonBox = VyCustBlockButtonBox(dialog);
  horizontalLayout->addWidget(buttonBox);
  verticalLayout->addLayout(horizontalLayout);
  // Push buttons in a dialog are auto-default, so Enter could press one of these while the user is
  // typing. OK is made the default button instead.
  for (QPushButton* button : {pbCheck, pbAdd, pbDelete}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok)) {
    ok->setAutoDefault(true);
    ok->setDefault(true);
  }
  // The texts have to be set before the minimum size is taken below, because the layout derives
  // the buttons' widths from them.
  retranslateUi(dialog);
  // Never smaller than the buttons' texts need.
  dialog->setMinimumSize(dialog->minimumSize().expandedTo(verticalLayout->minimumSize()));
  // A translation with long texts can raise the minimum above the 400 by 314 set at the start, so
  // the size is raised along with it.
  dialog->resize(dialog->size().expandedTo(dialog->minimumSize()));
}

void Ui_CVyDlgLookupTable::retranslateUi(QDialog* dialog)
{
  dialog->setWindowTitle(tr("Property Value Table"));
  label->setText(tr("Activity &name:"));
  pbCheck->setText(tr("&Check"));
  pbCheck->setToolTip(tr("Checks table values for errors"));
  checkBox->setText(tr("&Read only"));
  pbAdd->setText(tr("&Add Properties..."));
  pbAdd->setToolTip(tr("Displays the Add Element Properties dialog"));
  pbDelete->setText(tr("&Delete"));
  pbDelete->setToolTip(tr("Removes value states or property values from the value table"));
}

// ---------------------------------------------------------------------------------------------
// Values and their texts

OdResBufPtr GetVisibleValueFromEffectiveValue(const CVyCustBlockParameter* parameter,
                                              const OdResBufPtr& value)
{
  // Only a state index of a lookup, visibility or flip parameter is turned into a name. Everything
  // else comes back as the same value, a null one included.
  if (!parameter || value.isNull() || value->restype() != 5010 || !isStateKind(parameter))
    return value;
  // The index is checked against the state count before it is used: with three states, 0 to 2 give
  // names, while 3 and -1 give empty text.
  const int index = value->getInt32();
  // A name that matched no state (-1) shows as empty text, for the flip as for the others.
  if (CVyCustBlockFlipParameterPtr flip = CVyCustBlockFlipParameter::cast(parameter))
    return stateName(index < 0    ? OdString()
                     : index == 0 ? flip->GetNotFlippedStateName()
                                  : flip->GetFlippedStateName());
  if (CVyCustBlockVisibilityParameterPtr visibility = CVyCustBlockVisibilityParameter::cast(parameter))
    return stateName(index >= 0 && unsigned(index) < visibility->GetStateCount()
                       ? visibility->GetStateName(unsigned(index))
                       : OdString());
  // The cast cannot fail: isStateKind let three kinds through, and the other two have returned
  // above.
  CVyCustBlockLookupParameterPtr lookup = CVyCustBlockLookupParameter::cast(parameter);
  return stateName(index >= 0 && unsigned(index) < lookup->GetStateCount()
                     ? lookup->GetStateName(unsigned(index))
                     : OdString());
}

// Turns a stored value into the text of its cell. It returns false for a null value or a failed
// conversion, and callers then fall back to another text or leave the cell empty.
bool CVyDlgLookupTable::ValueText(const CVyCustBlockParameter* parameter, const OdResBuf* value,
                                  QString& text) const
{
  if (!value)
    return false;
  OdResBufPtr visible = GetVisibleValueFromEffectiveValue(parameter, OdResBufPtr(value));
  // Angles are shown in degrees, the form a typed angle is read in, so that a cell keeps its
  // value when it is edited and written back unchanged.
  if (visible->restype() == 5004) {
    // A stored angle of 1.5707963 is shown as 90. The result is a plain number, so it no longer
    // passes for an angle in radians.
    OdResBufPtr degrees = OdResBuf::newRb(5001);
    degrees->setDouble(visible->getDouble() * 180.0 / M_PI);
    visible = degrees;
  }
  // The formatter stays null without a document or database, and the conversion is then called
  // without one.
  CVyUnitsFormatter* formatter = nullptr;
  if (m_document && m_document->GetVyDatabase())
    formatter = m_document->GetVyDatabase()->GetUnitsFormatter();
  return CVyUtils::ConvertToString(text, visible.get(), formatter, 0) == kNormal;
}

// Formats a bare number from a value set the same way as a cell. No parameter is passed on, so the
// number is never taken for a state index; an angle is tagged as such and comes out in degrees.
bool CVyDlgLookupTable::ListValueText(const CVyCustBlockParameterValueInfo* info, double value,
                                      QString& text) const
{
  const bool angle = info && info->GetValueType() == CVyCustBlockParameterValueInfo::kAngle;
  OdResBufPtr rb = OdResBuf::newRb(angle ? 5004 : 5001);
  rb->setDouble(value);
  return ValueText(nullptr, rb.get(), text);
}

// ---------------------------------------------------------------------------------------------
// Opening

CVyDlgLookupTable::CVyDlgLookupTable(CVyDocument* document, const OdDbObjectId& graphId,
                                     const OdDbObjectIdArray& entities, OdUInt32 lookupId, QWidget* parent,
                                     bool undoOnCancel)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_document(document), m_graphId(graphId), m_lookupId(lookupId), m_entities(entities),
    m_undoOnCancel(undoOnCancel)
{
  m_ui.setupUi(this);
  // Done before the test below, so the place is restored even when there is no parameter to edit.
  VyCustBlockRestorePlace(this, s_DialogSize, s_DialogPosition);
  // Without a parameter nothing is filled or connected, and exec refuses to open the dialog.
  if (GetParameter().isNull())
    return;
  QTableWidget* grid = m_ui.tableWidget;
  // Cancel takes the edits back through the drawing's undo, or from this copy where the drawing
  // records none.
  takeSnapshot();
  if (OdDbDatabase* db = m_graph->database()) {
    // reject decides between undo and snapshot by this flag, so it records how the drawing stood
    // at opening. The record started here marks the point a later undo goes back to.
    m_undoRecorded = !db->isUndoRecordingDisabled();
    if (m_undoRecorded)
      db->startUndoRecord();
  }
  grid->setItemDelegate(new CVyParameterValueDelegate(this));
  // Cells the table creates itself, such as on editing a place without an item, are then of the
  // class that sorting needs.
  grid->setItemPrototype(new CVyQtTableWidgetItem());
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->horizontalHeader()->setSectionsMovable(true);
  grid->horizontalHeader()->setVisible(true);
  grid->verticalHeader()->setSectionsMovable(true);
  grid->verticalHeader()->setMinimumWidth(16);
  // Filled before cellChanged is connected below, so loading the stored values does not write them
  // back.
  fillGrid();

  grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
          &CVyDlgLookupTable::OnHorizontalHeaderContextMenu);
  connect(grid->verticalHeader(), &QWidget::customContextMenuRequested, this,
          &CVyDlgLookupTable::OnVerticalHeaderContextMenu);
  // The grid and the row header share one slot, which tells them apart by the sender because their
  // positions are in different coordinates.
  connect(grid, &QWidget::customContextMenuRequested, this, &CVyDlgLookupTable::OnVerticalHeaderContextMenu);
  connect(grid, &QTableWidget::itemClicked, this, &CVyDlgLookupTable::OnItemClicked);

  // The activity's name, from the first connected action.
  bool named = false;
  // All connected actions carry the activity's name, and the first node that is an action supplies
  // the text. A connected node of another kind is passed over.
  for (int id : m_parameter->GetConnectedActions()) {
    CVyCustBlockActionPtr action = CVyCustBlockAction::cast(m_graph->GetNode(id).get());
    if (action.isNull())
      continue;
    m_ui.lineEdit->setText(qtText(action->GetName()));
    named = true;
    break;
  }
  // With no action there is nothing to rename, so the field is hidden.
  m_ui.lineEdit->setVisible(named);
  m_ui.checkBox->setChecked(m_parameter->IsReadOnly());

  // The signals of the fields are connected after their first values are set, so the text and the
  // check mark put in above do not count as edits by the user.
  connect(grid, &QTableWidget::cellChanged, this, &CVyDlgLookupTable::OnCellChanged);
  connect(grid, &QTableWidget::itemSelectionChanged, this, &CVyDlgLookupTable::OnSelectionChanged);
  connect(m_ui.pbAdd, &QPushButton::clicked, this, &CVyDlgLookupTable::OnAddParameter);
  connect(m_ui.pbDelete, &QPushButton::clicked, this, &CVyDlgLookupTable::OnDelete);
  connect(m_ui.pbCheck, &QPushButton::clicked, this, &CVyDlgLookupTable::OnCheck);
  connect(m_ui.lineEdit, &QLineEdit::textChanged, this, &CVyDlgLookupTable::OnActionNameChanged);
  connect(m_ui.checkBox, &QCheckBox::stateChanged, this, &CVyDlgLookupTable::OnReadOnlyCheckboxChanged);
  connect(m_ui.buttonBox, &QDialogButtonBox::accepted, this, &CVyDlgLookupTable::accept);
  connect(m_ui.buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgLookupTable::reject);
  connect(m_ui.buttonBox, &QDialogButtonBox::helpRequested, this, &CVyDlgLookupTable::Help);
  auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), grid);
  // Limits the shortcut to the grid and its children, so the Delete key keeps its usual meaning in
  // the name field.
  deleteKey->setContext(Qt::WidgetWithChildrenShortcut);
  connect(deleteKey, &QShortcut::activated, this, &CVyDlgLookupTable::OnDeleteKey);
  connect(grid->verticalHeader(), &QHeaderView::sectionMoved, this, &CVyDlgLookupTable::OnRowPositionChanged);
  connect(grid->horizontalHeader(), &QHeaderView::sectionMoved, this,
          &CVyDlgLookupTable::OnColumnPositionChanged);
  connect(grid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          &CVyDlgLookupTable::OnSortIndicatorChanged);

  // Nothing has been typed yet; the call is made for its last step, which queues the check that
  // adds the spare row. The first cell passes through the ordinary path on the way.
  OnCellChanged(0, 0);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->horizontalHeader()->setSelectionMode(QAbstractItemView::NoSelection);
  // A header click sorts by that column with the dialog's own order; the toolkit's sorting is
  // never switched on, since it would move rows of the table while cells are edited.
  grid->horizontalHeader()->setSectionsClickable(true);
  grid->horizontalHeader()->setSortIndicatorShown(false);
  // Makes the first cell current without selecting it, so the keyboard has a starting point and no
  // selection is made.
  if (grid->rowCount() > 0 && grid->columnCount() > 0)
    grid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
  // The table is what the dialog is for: typing starts there.
  grid->setFocus();
  // Brings the Delete button in line with the selection before the first signal arrives.
  OnSelectionChanged();
}

CVyDlgLookupTable::~CVyDlgLookupTable()
{
  // The grid goes after this part of the dialog: what it still signals must not reach it.
  QTableWidget* grid = m_ui.tableWidget;
  disconnect(grid, nullptr, this, nullptr);
  disconnect(grid->horizontalHeader(), nullptr, this, nullptr);
  disconnect(grid->verticalHeader(), nullptr, this, nullptr);
  // The parameter was reached through the graph, so it is let go first and the graph after it.
  m_parameter.release();
  m_graph.release();
}

// Lays out the grid from the parameter. Two properties and three states give three columns and
// four rows: the last column holds the state names, the last row the name used when no state
// matches. The spare row is added later by AddEmptyRow.
void CVyDlgLookupTable::fillGrid()
{
  QTableWidget* grid = m_ui.tableWidget;
  const QSignalBlocker blocker(grid);
  const unsigned columns = m_parameter->GetParameterCount();
  const unsigned states = m_parameter->GetStateCount();
  grid->setColumnCount(int(columns) + 1);
  grid->setRowCount(int(states) + 1);
  for (unsigned c = 0; c < columns; ++c) {
    const CVyCustBlockParameterValueInfo* info = nullptr;
    // Called for the value info alone, which gives the header its text; it stays null, and the
    // header empty, when the property's node is not found.
    ColumnParameter(int(c), &info);
    grid->setHorizontalHeaderItem(int(c), new QTableWidgetItem(info ? qtText(info->GetName()) : QString()));
  }
  const CVyCustBlockParameterValueInfo* own = m_parameter->GetValueInfo(0);
  auto* statesHeader = new QTableWidgetItem(tr("%1 states").arg(own ? qtText(own->GetName()) : QString()));
  // An item that is enabled but not selectable, unlike the headers of the property columns.
  statesHeader->setFlags(Qt::ItemIsEnabled);
  grid->setHorizontalHeaderItem(int(columns), statesHeader);
  for (unsigned r = 0; r <= states; ++r) {
    auto* header = new QTableWidgetItem(QString());
    if (r == states)
      header->setFlags(Qt::ItemIsEnabled);
    grid->setVerticalHeaderItem(int(r), header);
  }
  for (unsigned r = 0; r < states; ++r) {
    for (unsigned c = 0; c < columns; ++c) {
      QString text;
      const CVyCustBlockParameterValueInfo* info = nullptr;
      CVyCustBlockParameterPtr parameter = ColumnParameter(int(c), &info);
      OdResBufPtr value = m_parameter->GetParameterValue(c, r);
      // A cell without a stored value stays empty, which is also how the user clears one.
      if (!value.isNull())
        ValueText(parameter.get(), value.get(), text);
      grid->setItem(int(r), int(c), newCell(text, false));
    }
    grid->setItem(int(r), int(columns), newCell(qtText(m_parameter->GetStateName(r)), false));
  }
  // The unmatched row has no property values, so these cells are grey and locked; the name at its
  // end can be edited.
  for (unsigned c = 0; c < columns; ++c)
    grid->setItem(int(states), int(c), newCell(QString(), true));
  grid->setItem(int(states), int(columns), newCell(qtText(m_parameter->GetUnmatchedStateName()), false));
}

CVyQtTableWidgetItem* CVyDlgLookupTable::newCell(const QString& text, bool pinned) const
{
  auto* cell = new CVyQtTableWidgetItem(text);
  if (pinned) {
    // The missing flag is what the delete and clear commands test before they touch a cell, so the
    // flag protects the cell as well as locking it.
    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
    cell->setBackground(kPinnedBackground);
  }
  return cell;
}

void CVyDlgLookupTable::setCellText(int row, int column, const QString& text)
{
  // An existing cell is changed in place, which keeps its flags and background.
  if (QTableWidgetItem* cell = m_ui.tableWidget->item(row, column))
    cell->setText(text);
  else
    m_ui.tableWidget->setItem(row, column, newCell(text, false));
}

// Returns 0, the same as a cancelled dialog, when there is no parameter to edit.
int CVyDlgLookupTable::exec()
{
  if (GetParameter().isNull())
    return 0;
  return CVyDialog::exec();
}

int CVyDlgLookupTable::GetHelpId() const { return 1365; }

void CVyDlgLookupTable::Help() { CVyDialog::Help(); }

// Opens the graph and finds the parameter on the first call, then hands out the same pointer. A
// failure is remembered too, so it is not tried again.
CVyCustBlockLookupParameterPtr CVyDlgLookupTable::GetParameter()
{
  if (!m_searched) {
    m_searched = true;
    try {
      m_graph = CVyDbCustBlockGraph::cast(m_graphId.openObject(OdDb::kForWrite).get());
      if (!m_graph.isNull())
        m_parameter = CVyCustBlockLookupParameter::cast(m_graph->GetNode(int(m_lookupId)).get());
    } catch (const OdError&) {
      m_parameter.release();
    }
    // Either both pointers are set or neither is. The other methods rely on this: they test
    // m_parameter alone and then use m_graph.
    if (m_parameter.isNull())
      m_graph.release();
  }
  return m_parameter;
}

CVyDocument* CVyDlgLookupTable::GetDocument() const { return m_document; }

QTableWidget* CVyDlgLookupTable::Table() const { return m_ui.tableWidget; }

CVyCustBlockParameterPtr CVyDlgLookupTable::ColumnParameter(int column,
                                                            const CVyCustBlockParameterValueInfo** info,
                                                            unsigned* valueIndex)
{
  // Cleared before any early return, so the caller can test it. The value index is written only
  // once the column has been resolved, so callers give it a starting value.
  if (info)
    *info = nullptr;
  CVyCustBlockLookupParameterPtr lookup = GetParameter();
  // The column of state names fails here, since its index equals the number of properties.
  if (lookup.isNull() || column < 0 || unsigned(column) >= lookup->GetParameterCount())
    return CVyCustBlockParameterPtr();
  // The pair holds the id of the property's node in the graph and the index of the value within
  // that node.
  const std::pair<int, int> id = lookup->GetParameterId(unsigned(column));
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(m_graph->GetNode(id.first).get());
  if (!parameter.isNull() && info && id.second >= 0)
    *info = parameter->GetValueInfo(unsigned(id.second));
  // A negative value index is passed on as 0, so the caller can use it to read a value.
  if (valueIndex)
    *valueIndex = unsigned(std::max(id.second, 0));
  return parameter;
}

// True for the cells that have a property value in the parameter. The spare row counts, because
// AddEmptyRow gives it a state as well; the name column and the unmatched row do not.
bool CVyDlgLookupTable::IsStoredCell(int row, int column)
{
  CVyCustBlockLookupParameterPtr lookup = GetParameter();
  return !lookup.isNull() && row >= 0 && column >= 0 && unsigned(row) < lookup->GetStateCount() &&
         unsigned(column) < lookup->GetParameterCount();
}

// ---------------------------------------------------------------------------------------------
// Editing

void CVyDlgLookupTable::OnCellChanged(int row, int column)
{
  // Returns at once when called by a text that this method itself puts into the cell.
  if (bLocked || m_parameter.isNull())
    return;
  bLocked = true;
  QTableWidget* grid = m_ui.tableWidget;
  const unsigned columns = m_parameter->GetParameterCount();
  const unsigned states = m_parameter->GetStateCount();
  QTableWidgetItem* cell = grid->item(row, column);
  // The counts come from the parameter, not the grid. With two properties and four states, spare
  // row included, rows 0 to 3 and columns 0 to 1 hold values, column 2 the names, and row 4 with
  // column 2 the unmatched name.
  if (cell && row >= 0 && column >= 0 && unsigned(row) < states && unsigned(column) < columns) {
    const QString text = cell->text();
    const CVyCustBlockParameterValueInfo* info = nullptr;
    unsigned valueIndex = 0;
    CVyCustBlockParameterPtr parameter = ColumnParameter(column, &info, &valueIndex);
    // The property's present value serves as the pattern: its type decides how the typed text is
    // read.
    OdResBufPtr current = parameter.isNull() ? OdResBufPtr() : parameter->GetValue(valueIndex);
    if (text.isEmpty()) {
      // Emptying a cell removes the stored value; accept relies on that when it looks for states
      // without any content.
      m_parameter->SetParameterValue(unsigned(column), unsigned(row), OdResBufPtr());
    } else if (!current.isNull()) {
      // For a state parameter the visible form is a name, so the typed text is read as a string
      // and not as an index.
      const OdResBufPtr shown = GetVisibleValueFromEffectiveValue(parameter.get(), current);
      OdResBufPtr value = CVyCustBlockUtilsImpl::ConvertStringToResbuf(odText(text), shown->restype());
      if (!value.isNull() && value->restype() == 5005 && isStateKind(parameter)) {
        OdResBufPtr index = OdResBuf::newRb(5010);
        // The name is stored as its index. A name that matches no state gives -1, which ValueText
        // shows as empty text when it is read back.
        index->setInt32(stateIndex(parameter.get(), value->getString()));
        value = index;
      }
      // Text that cannot be converted is not stored. The cell goes back to the stored value, or to
      // the property's present value where nothing is stored.
      if (value.isNull()) {
        warn(tr("Invalid value."));
        QString back;
        OdResBufPtr stored = m_parameter->GetParameterValue(unsigned(column), unsigned(row));
        if (ValueText(parameter.get(), stored.get(), back) || ValueText(parameter.get(), current.get(), back))
          cell->setText(back);
      } else {
        // A property limited to a value set does not keep a number as typed: the nearest one its
        // info offers replaces it. State indexes have another type and pass by.
        if (info && info->UseValueSet() && (value->restype() == 5001 || value->restype() == 5004)) {
          const bool angle = info->GetValueType() == CVyCustBlockParameterValueInfo::kAngle;
          OdResBufPtr snapped = OdResBuf::newRb(angle ? 5004 : 5001);
          snapped->setDouble(info->GetClosestValue(value->getDouble(), parameter));
          value = snapped;
        }
        // The value is read back after storing, so the cell shows what the parameter really holds
        // and in the common format. An angle typed as 90 is read as degrees, kept in radians and
        // shown as 90 again.
        m_parameter->SetParameterValue(unsigned(column), unsigned(row), value);
        QString back;
        OdResBufPtr stored = m_parameter->GetParameterValue(unsigned(column), unsigned(row));
        if (ValueText(parameter.get(), stored.get(), back))
          cell->setText(back);
        else if (stored.isNull())
          cell->setText(QString());
      }
    }
  } else if (cell && unsigned(column) == columns && row >= 0 && unsigned(row) < states) {
    // Names are stored without spaces at the ends, and the cell is set to the same text, so that
    // Check compares what is stored.
    const QString name = cell->text().trimmed();
    m_parameter->SetStateName(unsigned(row), odText(name));
    cell->setText(name);
  } else if (cell && unsigned(column) == columns && unsigned(row) == states) {
    // The unmatched row has no state of its own; its name is kept on the parameter.
    const QString name = cell->text().trimmed();
    m_parameter->SetUnmatchedStateName(odText(name));
    cell->setText(name);
  }
  // Queued, so the grid gets its new row after this signal has been handled and not in the middle
  // of it. The method is found by its name at run time, so renaming it means changing this string
  // too.
  QMetaObject::invokeMethod(this, "OnAddEmptyRow", Qt::QueuedConnection);
  bLocked = false;
}

// A row counts as empty when each cell, the state name included, exists and has no text. A missing
// item makes the answer false.
bool CVyDlgLookupTable::IsRowEmpty(int row) const
{
  const QTableWidget* grid = m_ui.tableWidget;
  if (row < 0 || row >= grid->rowCount())
    return false;
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QTableWidgetItem* cell = grid->item(row, c);
    if (!cell || !cell->text().isEmpty())
      return false;
  }
  return true;
}

// Looks at the place just above the unmatched row, where the spare row is kept; a grid of one row
// has no such place.
bool CVyDlgLookupTable::HasEmptyRow() const
{
  const int rows = m_ui.tableWidget->rowCount();
  return rows >= 2 && IsRowEmpty(rows - 2);
}

void CVyDlgLookupTable::OnAddEmptyRow() { AddEmptyRow(false); }

// Adds an empty row to the grid and a matching state to the parameter, and returns the row's
// index, or -1 when nothing was added. Force adds one even though an empty spare row is there,
// which OnInsertRow needs.
int CVyDlgLookupTable::AddEmptyRow(bool force)
{
  if (m_parameter.isNull())
    return -1;
  QTableWidget* grid = m_ui.tableWidget;
  if (grid->rowCount() > 1 && IsRowEmpty(grid->rowCount() - 2) && !force)
    return -1;
  // The new row goes directly above the unmatched one. With three states and four rows it becomes
  // row 3, and AddState below makes the fourth state, index 3, so row and state still agree.
  const int row = grid->rowCount() - 1;
  {
    // The empty cells must not arrive at OnCellChanged, because the state they belong to is added
    // only after this block.
    const QSignalBlocker blocker(grid);
    grid->insertRow(row);
    for (int c = 0; c < grid->columnCount(); ++c)
      grid->setItem(row, c, newCell(QString(), false));
    grid->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
  }
  m_parameter->AddState();
  m_parameter->SetStateName(m_parameter->GetStateCount() - 1, OdString());
  return row;
}

// The button is enabled only when OnDelete would have something to remove, as both ask
// GetSelectedRowOrColumn.
void CVyDlgLookupTable::OnSelectionChanged()
{
  m_ui.pbDelete->setEnabled(GetSelectedRowOrColumn(nullptr, nullptr));
}

void CVyDlgLookupTable::OnActionNameChanged()
{
  if (m_parameter.isNull())
    return;
  const QString typed = m_ui.lineEdit->text();
  bool same = true;
  for (int id : m_parameter->GetConnectedActions()) {
    CVyCustBlockActionPtr action = CVyCustBlockAction::cast(m_graph->GetNode(id).get());
    if (action.isNull())
      continue;
    // The name goes to each connected action and is then checked against the graph, which may
    // change it. The field turns red when an action ends up with a name that differs from the
    // typed one in more than case; the typed text is left standing.
    action->SetName(odText(typed));
    action->ValidateAndUpdateName(m_graph.get());
    same = same && qtText(action->GetName()).compare(typed, Qt::CaseInsensitive) == 0;
  }
  QPalette palette = m_ui.lineEdit->palette();
  palette.setColor(QPalette::All, QPalette::Base, same ? Qt::white : Qt::red);
  m_ui.lineEdit->setPalette(palette);
}

void CVyDlgLookupTable::OnReadOnlyCheckboxChanged()
{
  if (m_parameter.isNull())
    return;
  const bool readOnly = m_ui.checkBox->isChecked();
  // Writes only a real change, so the parameter is not touched for nothing.
  if (m_parameter->IsReadOnly() != readOnly)
    m_parameter->SetReadOnly(readOnly);
}

// Runs the choice of properties as a dialog of its own. On Cancel it returns false and leaves the
// list as it was.
bool CVyDlgLookupTable::PickProperties(std::vector<std::pair<OdUInt32, OdUInt32>>& picked)
{
  CVyDlgLookupTableAddParameter add(m_parameter, this);
  if (add.exec() != QDialog::Accepted)
    return false;
  picked = add.GetSelectedParameters();
  return true;
}

void CVyDlgLookupTable::OnAddParameter()
{
  if (m_parameter.isNull())
    return;
  std::vector<std::pair<OdUInt32, OdUInt32>> picked;
  if (PickProperties(picked)) {
    QTableWidget* grid = m_ui.tableWidget;
    for (const auto& pair : picked) {
      CVyCustBlockParameterPtr parameter =
        CVyCustBlockParameter::cast(m_graph->GetNode(int(pair.first)).get());
      // Passes over a node that is no parameter, a value index out of range and a property without
      // a value, since OnCellChanged needs that value to know the type.
      if (parameter.isNull() || pair.second >= parameter->GetValueInfoCount() ||
          parameter->GetValue(pair.second).isNull())
        continue;
      // A property the parameter refuses gets no column either, which keeps the columns in step
      // with the properties.
      if (!m_parameter->AddParameterId(int(pair.first), int(pair.second)))
        continue;
      const CVyCustBlockParameterValueInfo* info = parameter->GetValueInfo(pair.second);
      const QSignalBlocker blocker(grid);
      // Inserted just before the name column, which stays last. With two properties and the names
      // the new column gets index 2, the next property index.
      const int column = grid->columnCount() - 1;
      grid->insertColumn(column);
      grid->setHorizontalHeaderItem(column, new QTableWidgetItem(info ? qtText(info->GetName()) : QString()));
      const int last = grid->rowCount() - 1;
      // The cell in the unmatched row is locked, as in fillGrid; the others wait for input.
      for (int r = 0; r < grid->rowCount(); ++r)
        grid->setItem(r, column, newCell(QString(), r == last));
    }
  }
  // Leaves the even stretch of the opening, so the user can set the widths by hand while the last
  // column takes the remaining space.
  m_ui.tableWidget->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  m_ui.tableWidget->horizontalHeader()->setStretchLastSection(true);
  // The new columns are to be filled in next.
  m_ui.tableWidget->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Checks, OK and Cancel

QString CVyDlgLookupTable::programName() const
{
  OdDbHostAppServices* services = VyCustBlockHostVars::Services();
  return services ? qtText(services->program()) : QCoreApplication::applicationName();
}

void CVyDlgLookupTable::warn(const QString& text, bool information)
{
  if (information)
    CVyMessageBox::information(this, programName(), text, QMessageBox::Ok);
  else
    CVyMessageBox::warning(this, programName(), text, QMessageBox::Ok);
}

// Stops at the first problem, selects the place and returns false with a message. The tests run in
// a fixed order: empty cells, the unmatched name, duplicate names, duplicate values. Row and
// column numbers in the messages are visual positions counted from 1, so they match what the user
// sees after rows were moved.
bool CVyDlgLookupTable::Check(QString& message)
{
  QTableWidget* grid = m_ui.tableWidget;
  QHeaderView* rowsHeader = grid->verticalHeader();
  QHeaderView* columnsHeader = grid->horizontalHeader();
  // Removes the old selection, so that only the offending cell is marked afterwards.
  grid->clearSelection();
  const int rows = grid->rowCount();
  const int columns = grid->columnCount();
  auto textOf = [grid](int r, int c) {
    const QTableWidgetItem* cell = grid->item(r, c);
    return cell ? cell->text() : QString();
  };
  // The last two rows, the spare one and the unmatched one, are left out: with five rows, rows 0
  // to 2 are tested. A row with no content passes, but one that is partly filled does not.
  for (int r = 0; r < rows - 2; ++r) {
    if (IsRowEmpty(r))
      continue;
    for (int c = 0; c < columns; ++c) {
      QTableWidgetItem* cell = grid->item(r, c);
      if (cell && !cell->text().isEmpty())
        continue;
      message = tr("Row = %1, column = %2: Empty cell found.")
                  .arg(rowsHeader->visualIndex(r) + 1)
                  .arg(columnsHeader->visualIndex(c) + 1);
      if (cell)
        cell->setSelected(true);
      return false;
    }
  }
  // Unlike a state row, the unmatched row may not be left without a name. It is pinned at the end,
  // so the row and column counts are its visual position.
  if (rows > 0 && columns > 0) {
    QTableWidgetItem* unmatched = grid->item(rows - 1, columns - 1);
    if (!unmatched || unmatched->text().isEmpty()) {
      message = tr("Row = %1, column = %2: Empty cell found.").arg(rows).arg(columns);
      if (unmatched)
        unmatched->setSelected(true);
      return false;
    }
  }
  const int names = columns - 1;
  // Empty rows (the spare row, an inserted row left empty) are dropped on OK: their empty names
  // are no duplicates.
  for (int i = 0; i < rows; ++i)
    for (int j = i + 1; j < rows; ++j)
      if (!IsRowEmpty(i) && !IsRowEmpty(j) &&
          textOf(i, names).compare(textOf(j, names), Qt::CaseInsensitive) == 0) {
        // The loops include the unmatched row, so no state may share its name either. The later of
        // the two rows is the one reported.
        message =
          tr("Row = %1, column = %2: Name is duplicated.").arg(rowsHeader->visualIndex(j) + 1).arg(columns);
        if (QTableWidgetItem* cell = grid->item(j, names))
          cell->setSelected(true);
        return false;
      }
  if (columns > 1 && rows > 2) {
    for (int i = 0; i < rows - 2; ++i)
      for (int j = i + 1; j < rows - 2; ++j) {
        // Compares the shown texts of the property cells without regard to case; the name column
        // is left out, since two states with the same values could not be told apart by them.
        bool same = true;
        for (int c = 0; c < names && same; ++c)
          same = textOf(i, c).compare(textOf(j, c), Qt::CaseInsensitive) == 0;
        if (!same)
          continue;
        message = tr("Row = %1: Values are duplicated with row %2.")
                    .arg(rowsHeader->visualIndex(j) + 1)
                    .arg(rowsHeader->visualIndex(i) + 1);
        grid->selectRow(j);
        return false;
      }
  }
  message = tr("No error found.");
  return true;
}

void CVyDlgLookupTable::OnCheck()
{
  QString message;
  const bool good = Check(message);
  // The same text box serves both outcomes: a passed check is shown as information, a failed one
  // as a warning.
  if (!message.isEmpty())
    warn(message, good);
  m_ui.tableWidget->setFocus();
}

void CVyDlgLookupTable::accept()
{
  // With no parameter there is nothing to accept, so the dialog closes as cancelled.
  if (m_parameter.isNull())
    return CVyDialog::reject();
  QString message;
  if (!Check(message)) {
    // A failed check does not forbid closing; No is the default answer and leads back to the
    // table.
    const auto answer =
      CVyMessageBox::question(this, programName(), message + QLatin1Char('\n') + tr("Close dialog anyway?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      m_ui.tableWidget->setFocus();
      return;
    }
  }
  QTableWidget* grid = m_ui.tableWidget;
  const unsigned states = m_parameter->GetStateCount();
  if (states > 0) {
    // The states, then the properties, take the order the grid shows.
    auto reorder = [](QHeaderView* header, unsigned count,
                      const std::function<void(unsigned, unsigned)>& move) {
      // Lists the logical indexes in the order shown. The unmatched row and the name column have
      // an index equal to the count, so they drop out.
      std::vector<unsigned> order;
      for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (logical >= 0 && unsigned(logical) < count)
          order.push_back(unsigned(logical));
      }
      // Each step brings the next item to its place k, then corrects the indexes still waiting,
      // because the items between k and the old place have shifted by one. Shown order 2, 0, 1:
      // moving 2 to 0 turns the waiting 0 and 1 into 1 and 2, which are then already in place.
      for (unsigned k = 0; k < order.size(); ++k) {
        const unsigned from = order[k];
        move(from, k);
        for (unsigned m = k + 1; m < order.size(); ++m)
          if (order[m] >= k && order[m] < from)
            ++order[m];
      }
    };
    // From here on the grid's indexes no longer match the parameter's, so nothing after this may
    // look up a state or property by its grid row or column.
    reorder(grid->verticalHeader(), states,
            [this](unsigned from, unsigned to) { m_parameter->MoveState(from, to); });
    reorder(grid->horizontalHeader(), m_parameter->GetParameterCount(),
            [this](unsigned from, unsigned to) { m_parameter->MoveParameterId(from, to); });
    // Drops states that have neither a name nor any value, such as the spare row. It goes from the
    // end, so a removal does not shift the states still to be tested.
    for (unsigned s = m_parameter->GetStateCount(); s-- > 0;) {
      if (!m_parameter->GetStateName(s).isEmpty())
        continue;
      bool empty = true;
      for (unsigned c = 0; c < m_parameter->GetParameterCount() && empty; ++c)
        empty = m_parameter->GetParameterValue(c, s).isNull();
      if (empty)
        m_parameter->RemoveState(s);
    }
  }
  for (const OdDbObjectId& id : m_entities) {
    try {
      // The entities are not changed here; declaring them modified is what gets them displayed
      // anew with the edited table.
      if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite))
        entity->assertWriteEnabled();
    } catch (const OdError&) {
      // An entity erased meanwhile has no display to refresh.
    }
  }
  CVyDialog::accept();
}

void CVyDlgLookupTable::reject()
{
  // Read now, because the graph is released before the undo below needs the database.
  OdDbDatabase* db = m_graph.isNull() ? nullptr : m_graph->database();
  // The drawing's undo takes the edits back where it recorded them; otherwise the copy taken at
  // opening is put back.
  const bool undo = m_undoOnCancel && m_undoRecorded && db && db->hasUndo();
  // The copy is written back while the objects are still open for write. Without m_undoOnCancel
  // neither way is taken and the edits stay in the graph.
  if (m_undoOnCancel && !undo && !m_parameter.isNull())
    restoreSnapshot();
  // Parameter and graph are let go before the undo, which itself changes these objects.
  m_parameter.release();
  if (m_undoOnCancel && !m_graph.isNull())
    m_graph->downgradeOpen();
  m_graph.release();
  if (undo)
    db->undo();
  CVyDialog::reject();
}

// Copies what the dialog can change: properties, state names, values, the unmatched name, the
// read-only mark and the names of the connected actions.
void CVyDlgLookupTable::takeSnapshot()
{
  Snapshot& s = m_snapshot;
  s = Snapshot();
  s.taken = true;
  for (unsigned c = 0; c < m_parameter->GetParameterCount(); ++c)
    s.columns.push_back(m_parameter->GetParameterId(c));
  for (unsigned r = 0; r < m_parameter->GetStateCount(); ++r)
    s.states.push_back(m_parameter->GetStateName(r));
  // The values are kept column by column, so cells[c][r] belongs to property c and state r.
  for (unsigned c = 0; c < m_parameter->GetParameterCount(); ++c) {
    s.cells.emplace_back();
    for (unsigned r = 0; r < m_parameter->GetStateCount(); ++r)
      s.cells.back().push_back(m_parameter->GetParameterValue(c, r));
  }
  s.unmatched = m_parameter->GetUnmatchedStateName();
  s.readOnly = m_parameter->IsReadOnly();
  for (int id : m_parameter->GetConnectedActions())
    if (CVyCustBlockActionPtr action = CVyCustBlockAction::cast(m_graph->GetNode(id).get()))
      s.actionNames.emplace_back(id, action->GetName());
}

// Rebuilds the parameter from the copy instead of reversing single edits, since rows and columns
// may have been added and removed. It does nothing if no copy was taken.
void CVyDlgLookupTable::restoreSnapshot()
{
  const Snapshot& s = m_snapshot;
  if (!s.taken)
    return;
  // Emptied from the end, so no removal shifts what is left.
  while (m_parameter->GetParameterCount() > 0)
    m_parameter->RemoveParameter(m_parameter->GetParameterCount() - 1);
  while (m_parameter->GetStateCount() > 0)
    m_parameter->RemoveState(m_parameter->GetStateCount() - 1);
  // Properties and states have to exist again before the values can be set at their indexes, hence
  // the order columns, states, cells.
  for (const auto& column : s.columns)
    m_parameter->AddParameterId(column.first, column.second);
  for (unsigned r = 0; r < s.states.size(); ++r) {
    m_parameter->AddState();
    m_parameter->SetStateName(r, s.states[r]);
  }
  for (unsigned c = 0; c < s.cells.size() && c < m_parameter->GetParameterCount(); ++c)
    for (unsigned r = 0; r < s.cells[c].size(); ++r)
      m_parameter->SetParameterValue(c, r, s.cells[c][r]);
  m_parameter->SetUnmatchedStateName(s.unmatched);
  m_parameter->SetReadOnly(s.readOnly);
  // Actions are found by node id, and one whose name is unchanged is not written to.
  for (const auto& named : s.actionNames)
    if (CVyCustBlockActionPtr action = CVyCustBlockAction::cast(m_graph->GetNode(named.first).get()))
      if (action->GetName() != named.second)
        action->SetName(named.second);
}

void CVyDlgLookupTable::resizeEvent(QResizeEvent* event)
{
  // Position and size are remembered at each resize, ready for the next dialog.
  CVyDialog::resizeEvent(event);
  s_DialogPosition = pos();
  s_DialogSize = size();
}

// ---------------------------------------------------------------------------------------------
// Row and column tools

bool CVyDlgLookupTable::GetSelectedRowOrColumn(QList<int>* rows, QList<int>* columns) const
{
  // Succeeds when the selected cells make up whole rows or whole columns. Rows are tried first, so
  // at most one of the lists is filled, and a null pointer asks for the answer alone.
  const QTableWidget* grid = m_ui.tableWidget;
  const QModelIndexList selected =
    grid->selectionModel() ? grid->selectionModel()->selectedIndexes() : QModelIndexList();
  // A row or column is whole when each of its cells exists and is selected.
  auto whole = [grid](bool byRow, int index) {
    const int count = byRow ? grid->columnCount() : grid->rowCount();
    for (int i = 0; i < count; ++i) {
      const QTableWidgetItem* cell = byRow ? grid->item(index, i) : grid->item(i, index);
      if (!cell || !cell->isSelected())
        return false;
    }
    return true;
  };
  auto collect = [&](bool byRow) {
    QList<int> list;
    for (const QModelIndex& index : selected) {
      const int n = byRow ? index.row() : index.column();
      if (list.contains(n))
        continue;
      // One selected cell outside a whole row spoils the list, so a mixed selection is never half
      // deleted.
      if (!whole(byRow, n))
        return QList<int>();
      list.append(n);
    }
    // Sorted from the highest index down, because deleteSelection removes in this order: taking
    // out row 5 before row 2 leaves row 2 where it was.
    std::sort(list.begin(), list.end(), std::greater<int>());
    return list;
  };
  const QList<int> wholeRows = collect(true);
  if (!wholeRows.isEmpty()) {
    const int last = grid->rowCount() - 1;
    // The unmatched row and the spare row above it cannot be removed, and a selection that
    // contains one is refused as a whole. This covers the selection of the entire grid.
    if (wholeRows.contains(last) || wholeRows.contains(last - 1))
      return false;
    if (rows)
      *rows = wholeRows;
    return true;
  }
  const QList<int> wholeColumns = collect(false);
  // The name column belongs to the table itself and cannot be removed.
  if (wholeColumns.isEmpty() || wholeColumns.contains(grid->columnCount() - 1))
    return false;
  if (columns)
    *columns = wholeColumns;
  return true;
}

QList<int> CVyDlgLookupTable::wholeRows() const
{
  QList<int> rows;
  if (!GetSelectedRowOrColumn(&rows, nullptr))
    rows.clear();
  return rows;
}

// Needs the indexes in descending order, as GetSelectedRowOrColumn delivers them. Grid and
// parameter lose the same index in each step, so the rows still match the states.
void CVyDlgLookupTable::deleteSelection(const QList<int>& rows, const QList<int>& columns)
{
  QTableWidget* grid = m_ui.tableWidget;
  {
    const QSignalBlocker blocker(grid);
    for (int row : rows) {
      grid->removeRow(row);
      m_parameter->RemoveState(unsigned(row));
    }
    for (int column : columns) {
      grid->removeColumn(column);
      m_parameter->RemoveParameter(unsigned(column));
    }
  }
  OnSelectionChanged();
  // Queued, so the column widths are settled after the grid has taken in the removal.
  QMetaObject::invokeMethod(this, "AfterResizeColumnsEqually", Qt::QueuedConnection);
}

void CVyDlgLookupTable::OnDelete()
{
  if (m_parameter.isNull())
    return;
  QList<int> rows;
  QList<int> columns;
  if (GetSelectedRowOrColumn(&rows, &columns))
    deleteSelection(rows, columns);
  else
    QMetaObject::invokeMethod(this, "AfterResizeColumnsEqually", Qt::QueuedConnection);
}

// Removes whole rows or columns like the Delete button; any other selection only has its cells
// emptied.
void CVyDlgLookupTable::OnDeleteKey()
{
  if (m_parameter.isNull())
    return;
  QList<int> rows;
  QList<int> columns;
  if (GetSelectedRowOrColumn(&rows, &columns)) {
    deleteSelection(rows, columns);
    return;
  }
  // Each setText raises cellChanged, so OnCellChanged clears the stored value or name too. Locked
  // cells are passed over.
  for (QTableWidgetItem* cell : m_ui.tableWidget->selectedItems())
    if (cell->flags() & Qt::ItemIsEditable)
      cell->setText(QString());
}

// Both menu commands act on the selection, and the menus select the row or column under the mouse
// before they open.
void CVyDlgLookupTable::OnDeleteRow() { OnDelete(); }
void CVyDlgLookupTable::OnDeleteColumn() { OnDelete(); }

// Empties the whole selected columns but keeps them. The values in the parameter are cleared by
// OnCellChanged, as each text is set.
void CVyDlgLookupTable::OnClearColumnData()
{
  QList<int> columns;
  QList<int> rows;
  if (!GetSelectedRowOrColumn(&rows, &columns) || columns.isEmpty())
    return;
  QTableWidget* grid = m_ui.tableWidget;
  for (int column : columns)
    for (int r = 0; r < grid->rowCount(); ++r)
      if (QTableWidgetItem* cell = grid->item(r, column))
        if (cell->flags() & Qt::ItemIsEditable)
          cell->setText(QString());
}

void CVyDlgLookupTable::OnItemClicked(QTableWidgetItem* item)
{
  const QList<QTableWidgetItem*> selected = m_ui.tableWidget->selectedItems();
  // A plain click on a single cell opens its editor at once; with Shift, Ctrl or more cells
  // selected the click is left to the selection.
  if (item && selected.size() == 1 && selected.first() == item &&
      QGuiApplication::keyboardModifiers() == Qt::NoModifier)
    m_ui.tableWidget->editItem(item);
}

void CVyDlgLookupTable::ShowMenu(QMenu& menu, const QPoint& globalPosition) { menu.exec(globalPosition); }

void CVyDlgLookupTable::OnVerticalHeaderContextMenu(const QPoint& position)
{
  QTableWidget* grid = m_ui.tableWidget;
  // The slot serves both the row header and the grid. Called directly, without a sender, it takes
  // the position as one in the header.
  QWidget* source = qobject_cast<QWidget*>(sender());
  if (!source)
    source = grid->verticalHeader();
  int under = -1;
  if (source == grid->verticalHeader())
    under = grid->verticalHeader()->logicalIndexAt(position);
  else
    under = grid->rowAt(position.y());
  // An existing selection of whole rows is kept; otherwise the row under the mouse is selected, so
  // the commands have something to act on.
  QList<int> rows = wholeRows();
  if (under < 0 && rows.isEmpty())
    return;
  if (rows.isEmpty()) {
    grid->clearSelection();
    grid->selectRow(under);
    rows = {under};
  }
  const int last = grid->rowCount() - 1;
  // The spare and unmatched rows can get here through the row under the mouse, and for them all
  // commands are switched off.
  const bool pinned = rows.contains(last) || rows.contains(last - 1);
  QMenu menu(this);
  QAction* insert = menu.addAction(tr("Insert row"), this, &CVyDlgLookupTable::OnInsertRow);
  QAction* remove = menu.addAction(tr("Delete row"), this, &CVyDlgLookupTable::OnDeleteRow);
  menu.addSeparator();
  QAction* up = menu.addAction(tr("Move up"), this, &CVyDlgLookupTable::OnMoveRowUp);
  QAction* down = menu.addAction(tr("Move down"), this, &CVyDlgLookupTable::OnMoveRowDown);
  if (pinned) {
    for (QAction* action : {insert, remove, up, down})
      action->setEnabled(false);
  } else {
    bool someEmpty = false;
    for (int r = 0; r < last && !someEmpty; ++r)
      someEmpty = !rows.contains(r) && IsRowEmpty(r);
    remove->setEnabled(someEmpty);
    bool top = false;
    bool bottom = true;
    // Up needs every selected row to be below the top, Down needs each to have a state row beneath
    // it. With five rows the states are at 0 to 2, so a row at 2 is not less than 5 - 3 and cannot
    // go down.
    for (int r : rows) {
      const int visual = grid->verticalHeader()->visualIndex(r);
      top = top || visual == 0;
      bottom = bottom && visual < grid->rowCount() - 3;
    }
    up->setEnabled(!top);
    down->setEnabled(bottom);
  }
  // OnInsertRow reads the clicked row from this member while the menu runs. The earlier value is
  // put back afterwards, so the row does not outlast the menu.
  const int before = m_contextRow;
  m_contextRow = under;
  // The grid tells positions in its viewport's coordinates.
  QWidget* origin = source == grid ? grid->viewport() : source;
  ShowMenu(menu, origin->mapToGlobal(position));
  m_contextRow = before;
}

void CVyDlgLookupTable::OnInsertRow()
{
  if (m_contextRow < 0 || m_parameter.isNull())
    return;
  QTableWidget* grid = m_ui.tableWidget;
  QHeaderView* header = grid->verticalHeader();
  // The new row is the last but one in the grid, and OnRowPositionChanged would push it back to
  // its place. The guard is lowered for the move and raised again at the end.
  m_rowGuard = false;
  // Forced, because an empty spare row is normally there and would stop the insertion.
  const int row = AddEmptyRow(true);
  if (row >= 0) {
    // Only the header section moves to the clicked place. The row keeps its index, and with it the
    // link to the state just added.
    header->moveSection(header->visualIndex(row), header->visualIndex(m_contextRow));
    grid->clearSelection();
    grid->selectRow(row);
  }
  m_rowGuard = true;
}

void CVyDlgLookupTable::OnMoveRowUp()
{
  QTableWidget* grid = m_ui.tableWidget;
  QHeaderView* header = grid->verticalHeader();
  QList<int> rows = wholeRows();
  // The topmost row goes first. Rows at 2 and 3 then become 1 and 2; the other way round they
  // would change places with each other.
  std::sort(rows.begin(), rows.end(),
            [header](int a, int b) { return header->visualIndex(a) < header->visualIndex(b); });
  for (int row : rows) {
    const int visual = header->visualIndex(row);
    if (visual > 0)
      header->moveSection(visual, visual - 1);
  }
}

void CVyDlgLookupTable::OnMoveRowDown()
{
  QTableWidget* grid = m_ui.tableWidget;
  QHeaderView* header = grid->verticalHeader();
  QList<int> rows = wholeRows();
  // The mirror of moving up: the lowest row goes first, so a block of rows keeps its inner order.
  std::sort(rows.begin(), rows.end(),
            [header](int a, int b) { return header->visualIndex(a) > header->visualIndex(b); });
  for (int row : rows) {
    const int visual = header->visualIndex(row);
    if (visual + 1 < header->count())
      header->moveSection(visual, visual + 1);
  }
}

// Keeps the unmatched row last, and the spare row just above it while the guard is up, by taking
// back a move that breaks this.
void CVyDlgLookupTable::OnRowPositionChanged(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
  static bool bLock = false;
  // While sorting, the moves pass through other orders on the way to the final one, and Less
  // already keeps the two rows at the bottom.
  if (m_sorting)
    return;
  QHeaderView* header = m_ui.tableWidget->verticalHeader();
  if (!bLock) {
    const int last = header->count() - 1;
    // True when the last row leaves the end or another row lands there. With five rows, row 1
    // dropped at 4 gives false against true and is sent back.
    bool back = (logicalIndex == last) != (newVisualIndex == last);
    if (m_rowGuard)
      back = back || ((logicalIndex == last - 1) != (newVisualIndex == last - 1));
    if (back) {
      // The move back raises this signal again, and the lock keeps it from being judged as another
      // move.
      bLock = true;
      header->moveSection(newVisualIndex, oldVisualIndex);
      bLock = false;
    }
  }
  // After a move by hand the rows no longer follow the sorted column, so its arrow is hidden.
  m_ui.tableWidget->horizontalHeader()->setSortIndicatorShown(false);
}

void CVyDlgLookupTable::OnColumnPositionChanged(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
  static bool bLock = false;
  if (bLock)
    return;
  QHeaderView* header = m_ui.tableWidget->horizontalHeader();
  const int last = header->count() - 1;
  // Nothing to do unless the name column was moved away from the end or another column was dropped
  // behind it.
  if ((logicalIndex == last) == (newVisualIndex == last))
    return;
  bLock = true;
  // The name column returns to its old place. Another column is not sent all the way back but only
  // one step left: with four columns, one dropped at 3 ends at 2 and the names are last again.
  if (logicalIndex == last)
    header->moveSection(newVisualIndex, oldVisualIndex);
  else
    header->moveSection(newVisualIndex, newVisualIndex - 1);
  bLock = false;
}

void CVyDlgLookupTable::OnSortIndicatorChanged(int column, Qt::SortOrder order)
{
  QTableWidget* grid = m_ui.tableWidget;
  QHeaderView* rows = grid->verticalHeader();
  QHeaderView* columns = grid->horizontalHeader();
  // The order Less reads is the one asked for.
  {
    // Setting the indicator would raise the signal this slot answers. It has to be set and shown
    // before the sort, because Less reads the direction from the header.
    const QSignalBlocker blocker(columns);
    columns->setSortIndicator(column, order);
    columns->setSortIndicatorShown(true);
  }
  std::vector<CVyQtTableWidgetItem*> cells;
  // The cells are gathered by row index, not by the order shown, so an earlier sort has no
  // influence on this one.
  for (int r = 0; r < grid->rowCount(); ++r)
    if (auto* cell = dynamic_cast<CVyQtTableWidgetItem*>(grid->item(r, column)))
      cells.push_back(cell);
  std::stable_sort(cells.begin(), cells.end(), [order](CVyQtTableWidgetItem* a, CVyQtTableWidgetItem* b) {
    return order == Qt::AscendingOrder ? a->Less(*b) : !a->Less(*b);
  });
  // Moves made by the sort are no user moves: they neither snap back nor hide the indicator.
  m_sorting = true;
  // Places are filled from the top, and each section comes from its place at or below i, so those
  // already placed do not move. Only sections move: the rows keep their indexes, and accept
  // carries the order to the states.
  for (std::size_t i = 0; i < cells.size(); ++i)
    rows->moveSection(rows->visualIndex(cells[i]->row()), int(i));
  m_sorting = false;
  columns->setSortIndicatorShown(true);
}

void CVyDlgLookupTable::OnHorizontalHeaderContextMenu(const QPoint& position)
{
  QTableWidget* grid = m_ui.tableWidget;
  QHeaderView* header = grid->horizontalHeader();
  QList<int> columns;
  QList<int> rows;
  const bool whole = GetSelectedRowOrColumn(&rows, &columns) && !columns.isEmpty();
  const int under = header->logicalIndexAt(position);
  if (under < 0 && !whole)
    return;
  // Selects the clicked column unless whole columns are selected already, since the delete and
  // clear commands work on the selection.
  if (under >= 0 && !whole) {
    grid->clearSelection();
    grid->selectColumn(under);
  }
  QMenu menu(this);
  menu.addAction(tr("Resize data cells to fit"), this, &CVyDlgLookupTable::OnResizeCellsToFit);
  menu.addAction(tr("Resize column equally"), this, &CVyDlgLookupTable::OnResizeColumnsEqually);
  menu.addSeparator();
  QAction* remove = menu.addAction(tr("Delete Column"), this, &CVyDlgLookupTable::OnDeleteColumn);
  // The name column cannot be deleted, so the command is off when the click was on it.
  remove->setEnabled(under != grid->columnCount() - 1);
  menu.addAction(tr("Clear column data"), this, &CVyDlgLookupTable::OnClearColumnData);
  ShowMenu(menu, header->mapToGlobal(position));
}

void CVyDlgLookupTable::OnResizeCellsToFit()
{
  QHeaderView* header = m_ui.tableWidget->horizontalHeader();
  m_ui.tableWidget->resizeColumnsToContents();
  header->setStretchLastSection(true);
  // Queued, so the change of mode comes after the new widths have been laid out.
  QMetaObject::invokeMethod(this, "AfterResizeColumnsEqually", Qt::QueuedConnection);
}

void CVyDlgLookupTable::OnResizeColumnsEqually()
{
  QHeaderView* header = m_ui.tableWidget->horizontalHeader();
  // Stretch gives all columns the same width but does not let the user drag them. The queued call
  // below then switches the mode back.
  header->setSectionResizeMode(QHeaderView::Stretch);
  header->setStretchLastSection(true);
  QMetaObject::invokeMethod(this, "AfterResizeColumnsEqually", Qt::QueuedConnection);
}

// Makes the columns adjustable by hand again, with the last one filling the remaining width. It is
// called by name through the event queue, so those strings have to follow a change of its name.
void CVyDlgLookupTable::AfterResizeColumnsEqually()
{
  QHeaderView* header = m_ui.tableWidget->horizontalHeader();
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setStretchLastSection(true);
}
