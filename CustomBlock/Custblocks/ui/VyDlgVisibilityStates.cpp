/*
 * Lets the user manage the visibility states of the block being edited, with a second, smaller
 * dialog that asks for the name and starting visibility of a new state. Row i of the list stands
 * for state i of the parameter, and every operation has to keep the two in step. Each operation
 * opens the parameter through GetParameter, writes at once, reports to m_undo and releases the
 * objects before the buttons are worked out again, as OnSelectionChanged opens them itself. reject
 * reverts through m_undo. While m_updating is set, OnRename ignores row changes made by the code.
 */
#include "VyDlgVisibilityStates.h"

#include "VyCustBlockDialogSupport.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "VyListWidgetAdvancedDelegate.h"

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqttitlelabel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace
{
// Both the icon size of the rows and the border in OnDoubleClick between activating and renaming,
// so the two change together.
const int kIconWidth = 32;

// The form classes are no QObjects and have no tr of their own, so each dialog's translation
// context is named explicitly.
QString trStates(const char* text) { return QCoreApplication::translate("CVyDlgVisibilityStates", text); }
QString trNew(const char* text) { return QCoreApplication::translate("CVyDlgVisibilityStateNew", text); }
QString qText(const OdString& text) { return QString::fromWCharArray(text.c_str()); }
OdString odText(const QString& text) { return OdString(text.toStdWString().c_str()); }

// Title for the warnings: the host application's program name when the document has a database
// with services, else Qt's application name.
QString programName(CVyDocument* document)
{
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (db && db->appServices())
    return qText(db->appServices()->program());
  return QCoreApplication::applicationName();
}

const Qt::WindowFlags kDialogFlags =
  Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
} // namespace

// One remembered place per dialog class, shared by its instances for the length of the session.
QSize CVyDlgVisibilityStates::s_DialogSize;
QPoint CVyDlgVisibilityStates::s_DialogPosition;
QSize CVyDlgVisibilityStateNew::s_DialogSize;
QPoint CVyDlgVisibilityStateNew::s_DialogPosition;

// ---------------------------------------------------------------------------------------------
// Forms

void Ui_CVyDlgVisibilityStates::setupUi(CVyDialog* dialog)
{
  VyCustBlockListFormHead(dialog, "CVyDlgVisibilityStates", verticalLayout, label);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  listWidget = new QListWidget(dialog);
  listWidget->setObjectName(QStringLiteral("listWidget"));
  horizontalLayout->addWidget(listWidget);
  verticalLayout_3 = new QVBoxLayout();
  verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
  pbActivate = VyCustBlockIconButton(dialog, "pbActivate", ":/images/shared/activate.png");
  pbNew = VyCustBlockIconButton(dialog, "pbNew", ":/images/shared/plus.png");
  pbRename = VyCustBlockIconButton(dialog, "pbRename", ":/images/shared/rename.png");
  pbDelete = VyCustBlockIconButton(dialog, "pbDelete", ":/images/shared/delete.png");
  pbMoveUp = VyCustBlockIconButton(dialog, "pbMoveUp", ":/images/shared/moveup.png");
  pbMoveDown = VyCustBlockIconButton(dialog, "pbMoveDown", ":/images/shared/movedown.png");
  // The order in this list is the order of the buttons on screen.
  for (QPushButton* pb : {pbActivate, pbNew, pbRename, pbDelete, pbMoveUp, pbMoveDown})
    verticalLayout_3->addWidget(pb);
  VyCustBlockListFormFoot(dialog, verticalLayout, horizontalLayout, verticalLayout_3, verticalSpacer, buttonBox);
  retranslateUi(dialog);
}

void Ui_CVyDlgVisibilityStates::retranslateUi(CVyDialog* dialog)
{
  dialog->setWindowTitle(trStates("Visibility States"));
  label->setText(trStates("Visibility States:"));
  pbActivate->setText(trStates("&Activate"));
  pbActivate->setToolTip(trStates("Makes the selected state active to display in customizable block editor"));
  pbNew->setText(trStates("&New..."));
  // "Visiblity" as the translations know it.
  pbNew->setToolTip(trStates("Displays New Visiblity State dialog"));
  pbRename->setText(trStates("&Rename"));
  pbRename->setToolTip(trStates("Renames the selected visibility state"));
  pbDelete->setText(trStates("D&elete"));
  pbDelete->setToolTip(trStates("Deletes the selected visibility state"));
  pbMoveUp->setText(trStates("Move &Up"));
  pbMoveUp->setToolTip(trStates("Moves the selected visibility state up in the list"));
  pbMoveDown->setText(trStates("Move &Down"));
  pbMoveDown->setToolTip(trStates("Moves the selected visibility state down in the list"));
}

void Ui_CVyDlgVisibilityStateNew::setupUi(CVyDialog* dialog)
{
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CVyDlgVisibilityStateNew"));
  dialog->resize(350, 191);
  dialog->setMinimumSize(QSize(350, 180));
  gridLayout = new QGridLayout(dialog);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  horizontalLayout->addWidget(label);
  lineEdit = new QLineEdit(dialog);
  lineEdit->setObjectName(QStringLiteral("lineEdit"));
  horizontalLayout->addWidget(lineEdit);
  // With the buddy set, the "&Name:" mnemonic moves the focus to the input line.
  label->setBuddy(lineEdit);
  gridLayout->addLayout(horizontalLayout, 0, 0);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setContentsMargins(0, 10, 0, 0);
  label_2 = new CVyQtTitleLabel(dialog);
  label_2->setObjectName(QStringLiteral("label_2"));
  verticalLayout->addWidget(label_2);
  line = new QFrame(dialog);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  verticalLayout->addWidget(line);
  gridLayout->addLayout(verticalLayout, 1, 0);
  radioButtonHide = new QRadioButton(dialog);
  radioButtonHide->setObjectName(QStringLiteral("radioButtonHide"));
  gridLayout->addWidget(radioButtonHide, 2, 0);
  radioButtonShow = new QRadioButton(dialog);
  radioButtonShow->setObjectName(QStringLiteral("radioButtonShow"));
  gridLayout->addWidget(radioButtonShow, 3, 0);
  radioButtonActive = new QRadioButton(dialog);
  radioButtonActive->setObjectName(QStringLiteral("radioButtonActive"));
  // Radio buttons with the same parent exclude each other, so one of the three is checked from the
  // start and GetOption always has an answer.
  radioButtonActive->setChecked(true);
  gridLayout->addWidget(radioButtonActive, 4, 0);
  verticalSpacer = new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding);
  gridLayout->addItem(verticalSpacer, 5, 0);
  buttonBox = VyCustBlockButtonBox(dialog);
  buttonBox->setCenterButtons(true);
  gridLayout->addWidget(buttonBox, 6, 0);
  retranslateUi(dialog);
}

void Ui_CVyDlgVisibilityStateNew::retranslateUi(CVyDialog* dialog)
{
  dialog->setWindowTitle(trNew("New Visibility State"));
  label->setText(trNew("&Name:"));
  label_2->setText(trNew("Properties"));
  radioButtonHide->setText(trNew("&Hide all existing entities in new state"));
  radioButtonShow->setText(trNew("&Show all existing entities in new state"));
  radioButtonActive->setText(trNew("&Use visibility of existing entities from the active state"));
}

// ---------------------------------------------------------------------------------------------
// Visibility States

CVyDlgVisibilityStates::CVyDlgVisibilityStates(CVyDocument* document, QWidget* parent)
  : CVyDialog(parent, false, kDialogFlags), m_document(document)
{
  setupUi(this);
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  CVyDatabase* db = m_document ? m_document->GetVyDatabase() : nullptr;
  if (!service || !db)
    return;
  {
    // The block closes the graph again before the undo recording starts and UpdateStates opens it
    // anew.
    CVyDbCustBlockGraphPtr graph = VyCustBlockEditedGraph(m_document, OdDb::kForRead);
    CVyCustBlockVisibilityParameterPtr parameter = service->GetVisibilityParameter(db, graph, OdDb::kForRead);
    if (parameter.isNull() || graph.isNull())
      return;
    // Only the ids are kept. Holding the objects themselves would leave the graph open for as long
    // as the dialog lives; GetParameter reopens them for each operation instead.
    m_graphId = graph->objectId();
    m_nodeId = parameter->GetElementId();
  }
  VyCustBlockRestorePlace(this, s_DialogSize, s_DialogPosition);
  listWidget->setDragDropMode(QAbstractItemView::InternalMove);
  listWidget->setDragEnabled(true);
  listWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listWidget->setItemDelegate(new CVyListWidgetAdvancedDelegate(listWidget));
  // Begins before any signal is connected, so no edit can come before the recording.
  m_undo.Begin(db, m_graphId);

  connect(listWidget, &QListWidget::itemDoubleClicked, this, &CVyDlgVisibilityStates::OnDoubleClick);
  connect(pbActivate, &QPushButton::clicked, this, &CVyDlgVisibilityStates::OnActivate);
  connect(listWidget, &QListWidget::itemSelectionChanged, this, &CVyDlgVisibilityStates::OnSelectionChanged);
  connect(pbDelete, &QPushButton::clicked, this, &CVyDlgVisibilityStates::OnDelete);
  connect(pbNew, &QPushButton::clicked, this, &CVyDlgVisibilityStates::OnNew);
  connect(listWidget, &QListWidget::itemChanged, this, &CVyDlgVisibilityStates::OnRename);
  connect(pbRename, &QPushButton::clicked, this, &CVyDlgVisibilityStates::OnRenameClicked);
  connect(pbMoveUp, &QPushButton::clicked, this, &CVyDlgVisibilityStates::OnMoveUp);
  connect(pbMoveDown, &QPushButton::clicked, this, &CVyDlgVisibilityStates::OnMoveDown);
  // A drop may be reported by the view, by the model or by both. OnMoved compares names with rows,
  // so a second call for the same drop finds every state in place and changes nothing.
  connect(listWidget, &QListView::indexesMoved, this, &CVyDlgVisibilityStates::OnMoved);
  connect(listWidget->model(), &QAbstractItemModel::rowsMoved, this, &CVyDlgVisibilityStates::OnMoved);
  connect(buttonBox, &QDialogButtonBox::accepted, this, &CVyDlgVisibilityStates::accept);
  connect(buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgVisibilityStates::reject);
  connect(buttonBox, &QDialogButtonBox::helpRequested, this, &CVyDialog::Help);
  // The shortcut calls OnDelete directly, past the disabled state of the button, which is why
  // OnDelete tests that state itself.
  QShortcut* remove = new QShortcut(QKeySequence(Qt::Key_Delete), listWidget);
  remove->setContext(Qt::WidgetWithChildrenShortcut);
  connect(remove, &QShortcut::activated, this, &CVyDlgVisibilityStates::OnDelete);
  QShortcut* rename = new QShortcut(QKeySequence(Qt::Key_F2), listWidget);
  rename->setContext(Qt::WidgetWithChildrenShortcut);
  connect(rename, &QShortcut::activated, this, &CVyDlgVisibilityStates::OnRenameClicked);
  if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
    ok->setAutoDefault(true);
  UpdateStates();
}

CVyDlgVisibilityStates::~CVyDlgVisibilityStates() = default;

// Opens the graph by id and finds the parameter in it by node id. On return either both pointers
// are set or both are null, so callers test only the parameter. The graph goes back to the caller,
// who holds it open while working and must release both before anything that opens it again.
CVyCustBlockVisibilityParameterPtr CVyDlgVisibilityStates::GetParameter(OdDb::OpenMode mode,
                                                                        CVyDbCustBlockGraphPtr& graph) const
{
  // A caller may pass a graph it still holds, as OnRename could; letting go first keeps that from
  // standing in the way of the new open.
  graph.release();
  if (m_graphId.isNull())
    return CVyCustBlockVisibilityParameterPtr();
  try {
    graph = CVyDbCustBlockGraph::cast(m_graphId.openObject(mode).get());
  } catch (const OdError&) {
    graph.release();
  }
  CVyCustBlockVisibilityParameterPtr parameter;
  if (!graph.isNull())
    parameter = CVyCustBlockVisibilityParameter::cast(graph->GetNode(m_nodeId).get());
  if (parameter.isNull())
    graph.release();
  return parameter;
}

// The rows come in the order of the selection, not of the list; OnDelete sorts them for that
// reason.
QList<int> CVyDlgVisibilityStates::SelectedRows() const
{
  QList<int> rows;
  for (QListWidgetItem* item : listWidget->selectedItems())
    rows << listWidget->row(item);
  return rows;
}

// Rebuilds every row from the parameter, which restores the rule that row i is state i. The
// selection is lost, so OnActivate, OnDelete and MoveRow change their rows in place instead.
void CVyDlgVisibilityStates::UpdateStates()
{
  m_updating = true;
  listWidget->clear();
  const QIcon active = VyCustBlockMarkIcon(QStringLiteral(":/images/shared/activate.png"));
  const QIcon blank = VyCustBlockBlankIcon();
  listWidget->setIconSize(QSize(kIconWidth, kIconWidth));
  CVyDbCustBlockGraphPtr graph;
  if (CVyCustBlockVisibilityParameterPtr parameter = GetParameter(OdDb::kForRead, graph)) {
    const unsigned editorState = parameter->GetBlockEditorState();
    for (unsigned i = 0; i < parameter->GetStateCount(); ++i)
      listWidget->addItem(
        new QListWidgetItem(i == editorState ? active : blank, qText(parameter->GetStateName(i))));
  }
  m_updating = false;
  // Called directly, since refilling an unselected list need not emit a selection signal, yet the
  // buttons must fit the new rows.
  OnSelectionChanged();
}

// Works out all buttons from the selection and the active state. With three states, state 0 active
// and row 2 selected, Activate, Rename, Delete and Move Up are enabled, while Move Down is not, as
// 2 < 2 fails.
void CVyDlgVisibilityStates::OnSelectionChanged()
{
  const QList<int> rows = SelectedRows();
  // -1 matches no row, so without a parameter nothing counts as active.
  int active = -1;
  {
    CVyDbCustBlockGraphPtr graph;
    if (CVyCustBlockVisibilityParameterPtr parameter = GetParameter(OdDb::kForRead, graph))
      active = static_cast<int>(parameter->GetBlockEditorState());
  }
  const bool one = rows.size() == 1;
  const int i = one ? rows.first() : -1;
  pbActivate->setEnabled(one && i != active);
  pbNew->setEnabled(IsValid());
  pbRename->setEnabled(one);
  // One active state in the selection blocks the whole delete, not just that row.
  pbDelete->setEnabled(!rows.isEmpty() && !rows.contains(active));
  pbMoveUp->setEnabled(one && i > 0);
  pbMoveDown->setEnabled(one && i < listWidget->count() - 1);
}

void CVyDlgVisibilityStates::OnDoubleClick(QListWidgetItem*)
{
  if (SelectedRows().size() != 1)
    return;
  // The signal carries no position, so the cursor is read. Up to x = 32, on the icon, the double
  // click activates the state; from 33 on, over the text, it renames it.
  const QPoint at = listWidget->viewport()->mapFromGlobal(QCursor::pos());
  if (at.x() > kIconWidth)
    OnRenameClicked();
  else
    OnActivate();
}

void CVyDlgVisibilityStates::OnActivate()
{
  const QList<int> rows = SelectedRows();
  if (rows.size() != 1)
    return;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockVisibilityParameterPtr parameter = GetParameter(OdDb::kForWrite, graph);
  if (parameter.isNull() || static_cast<unsigned>(rows.first()) >= parameter->GetStateCount())
    return;
  const int old = static_cast<int>(parameter->GetBlockEditorState());
  parameter->SetBlockEditorState(static_cast<unsigned>(rows.first()));
  m_undo.NoteChange();
  // Released before OnSelectionChanged, which opens the same graph for reading.
  parameter.release();
  graph.release();
  // setIcon emits itemChanged, which would otherwise start OnRename.
  m_updating = true;
  // The old mark goes first and the new one is set after it. When the chosen state is already
  // active both steps touch the same row, and the reverse order would leave it without a mark.
  if (QListWidgetItem* was = listWidget->item(old))
    was->setIcon(VyCustBlockBlankIcon());
  listWidget->item(rows.first())
    ->setIcon(VyCustBlockMarkIcon(QStringLiteral(":/images/shared/activate.png")));
  m_updating = false;
  OnSelectionChanged();
}

// Rows are normally not editable, so the view never starts an editor by itself. The flag is set
// only for the call to editItem and taken away again, while the opened editor stays and later
// reports through itemChanged to OnRename.
void CVyDlgVisibilityStates::OnRenameClicked()
{
  const QList<QListWidgetItem*> selected = listWidget->selectedItems();
  if (selected.size() != 1)
    return;
  QListWidgetItem* item = selected.first();
  {
    // Changing the flags emits itemChanged too; blocked here, it cannot be taken for a finished
    // rename.
    QSignalBlocker block(listWidget);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  listWidget->editItem(item);
  {
    QSignalBlocker block(listWidget);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  }
}

// Compares every row with its stored name instead of trusting the item passed in. A row that is
// empty or takes another state's name falls back to the stored text; the others are written if
// they differ.
void CVyDlgVisibilityStates::OnRename(QListWidgetItem*)
{
  if (m_updating)
    return;
  m_updating = true;
  QString error;
  {
    CVyDbCustBlockGraphPtr graph;
    CVyCustBlockVisibilityParameterPtr parameter = GetParameter(OdDb::kForRead, graph);
    if (parameter.isNull()) {
      m_updating = false;
      return;
    }
    QMap<QString, int> names;
    // Keys are in lower case, so names that differ only in case collide. The index tells a state's
    // own name from another's: "door" may become "Door" in the same row, but row 1 may not take
    // the name of row 0.
    for (unsigned i = 0; i < parameter->GetStateCount(); ++i)
      names.insert(qText(parameter->GetStateName(i)).toLower(), static_cast<int>(i));
    // The read access ends before the same graph is opened for writing.
    parameter.release();
    graph.release();
    parameter = GetParameter(OdDb::kForWrite, graph);
    if (parameter.isNull()) {
      m_updating = false;
      return;
    }
    const int count = std::min(listWidget->count(), static_cast<int>(parameter->GetStateCount()));
    for (int i = 0; i < count; ++i) {
      QListWidgetItem* item = listWidget->item(i);
      const QString text = item->text().trimmed();
      const QString current = qText(parameter->GetStateName(static_cast<unsigned>(i)));
      const auto found = names.constFind(text.toLower());
      if (text.isEmpty() || (found != names.constEnd() && found.value() != i)) {
        item->setText(current);
        error = text.isEmpty() ? trStates("Name must not be empty.")
                               : trStates("Name %1 is already used by another state.").arg(text);
        continue;
      }
      if (text != current) {
        parameter->SetStateName(static_cast<unsigned>(i), odText(text));
        m_undo.NoteChange();
      }
      // Shows the trimmed name, so that the row text equals the stored name. OnMoved finds states
      // by that equality.
      if (item->text() != text)
        item->setText(text);
    }
  }
  m_updating = false;
  // The graph is closed by now, so the modal warning does not hold it open.
  if (!error.isEmpty()) {
    Warn(error);
    listWidget->setFocus();
    // Reopens the editor for another try once the present one has finished committing; starting it
    // from within this signal would be too early.
    QTimer::singleShot(0, this, &CVyDlgVisibilityStates::OnRenameClicked);
  }
}

void CVyDlgVisibilityStates::OnNew()
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockVisibilityParameterPtr parameter = GetParameter(OdDb::kForWrite, graph);
  if (parameter.isNull())
    return;
  CVyDlgVisibilityStateNew dialog(parameter, this);
  // Cancel leaves before anything is written or noted.
  if (dialog.exec() != QDialog::Accepted)
    return;
  const OdString name = odText(dialog.GetName());
  // Both lists name what the new state hides: everything for kHideAll, nothing for kShowAll, and
  // what the active state hides otherwise.
  OdDbObjectIdArray entities;
  CVyIntArray elements;
  switch (dialog.GetOption()) {
  case CVyDlgVisibilityStateNew::kHideAll: {
    // Every object of the edited block; authoring entities stand for their elements.
    OdDbObjectId blockId;
    if (CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get())
      blockId = service->GetCurrentBlockId(m_document);
    // The block the service reports as current goes first; the graph's own definition is the
    // fallback.
    if (blockId.isNull())
      blockId = graph->GetBlockDefinitionId();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
    if (!block.isNull()) {
      for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        const OdDbObjectId id = it->objectId();
        OdDbObjectPtr object = id.openObject(OdDb::kForRead);
        // The raw pointer stays valid because object holds the entity for the rest of the loop
        // body.
        CVyDbCustBlockEntity* authoring = CVyDbCustBlockEntity::cast(object.get()).get();
        if (authoring) {
          // An authoring entity without an element (id 0) goes into neither list.
          if (authoring->GetAssociatedElement() != 0)
            elements.append(authoring->GetAssociatedElement());
        } else {
          entities.append(id);
        }
      }
    }
    break;
  }
  case CVyDlgVisibilityStateNew::kShowAll:
    break;
  default: {
    const unsigned active = parameter->GetBlockEditorState();
    // If the active index is out of range both lists stay empty, and the new state hides nothing.
    if (active < parameter->GetStateCount()) {
      entities = parameter->GetDefinedHiddenEntities(active);
      elements = parameter->GetHiddenElementIds(active);
    }
    break;
  }
  }
  parameter->AddState(name, entities, elements);
  // The new state is addressed as the last one: with three states before, the count is now four
  // and index 3 becomes active.
  parameter->SetBlockEditorState(parameter->GetStateCount() - 1);
  m_undo.NoteChange();
  parameter.release();
  graph.release();
  UpdateStates();
}

void CVyDlgVisibilityStates::OnDelete()
{
  // Carries over the button's rule that the active state cannot be deleted, also for the Delete
  // key.
  if (!pbDelete->isEnabled())
    return;
  QList<int> rows = SelectedRows();
  if (rows.isEmpty())
    return;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockVisibilityParameterPtr parameter = GetParameter(OdDb::kForWrite, graph);
  if (parameter.isNull())
    return;
  // Works from the highest row down, so the remaining numbers stay right. With rows 1 and 3
  // selected, removing 1 first would turn state 3 into state 2, and the second removal would hit
  // the wrong one.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  m_updating = true;
  for (int row : rows) {
    if (static_cast<unsigned>(row) >= parameter->GetStateCount())
      continue;
    parameter->RemoveState(static_cast<unsigned>(row));
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete listWidget->takeItem(row);
    m_undo.NoteChange();
  }
  m_updating = false;
  parameter.release();
  graph.release();
  OnSelectionChanged();
}

// Moves the row and the state by the same pair of positions, which keeps them in step. Both have
// to be valid state indexes; the callers rule out negative ones.
void CVyDlgVisibilityStates::MoveRow(int from, int to)
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockVisibilityParameterPtr parameter = GetParameter(OdDb::kForWrite, graph);
  if (parameter.isNull() || static_cast<unsigned>(std::max(from, to)) >= parameter->GetStateCount())
    return;
  m_updating = true;
  // Taking and inserting is reported as a removal and an insertion, not as a move, so OnMoved does
  // not run for it. The list owns the item again after insertItem.
  QListWidgetItem* item = listWidget->takeItem(from);
  listWidget->insertItem(to, item);
  m_updating = false;
  parameter->ChangeStatePosition(static_cast<unsigned>(from), static_cast<unsigned>(to));
  m_undo.NoteChange();
  parameter.release();
  graph.release();
  listWidget->clearSelection();
  // The item lost its selection when it was taken out; selecting it again lets the user press the
  // same button repeatedly.
  item->setSelected(true);
  listWidget->setCurrentItem(item);
  OnSelectionChanged();
}

void CVyDlgVisibilityStates::OnMoveUp()
{
  const QList<int> rows = SelectedRows();
  if (!rows.isEmpty() && rows.first() > 0)
    MoveRow(rows.first(), rows.first() - 1);
}

void CVyDlgVisibilityStates::OnMoveDown()
{
  const QList<int> rows = SelectedRows();
  if (!rows.isEmpty() && rows.first() < listWidget->count() - 1)
    MoveRow(rows.first(), rows.first() + 1);
}

// Runs after a drag, when the rows already have the new order and the parameter still has the old
// one. Each state's target is the row showing its name, which relies on names being unique and on
// row texts equal to the stored names.
void CVyDlgVisibilityStates::OnMoved()
{
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockVisibilityParameterPtr parameter = GetParameter(OdDb::kForWrite, graph);
  if (parameter.isNull())
    return;
  struct Move
  {
    int from;
    int to;
  };
  std::vector<Move> moves;
  const int count = std::min(listWidget->count(), static_cast<int>(parameter->GetStateCount()));
  for (int i = 0; i < count; ++i) {
    const QString name = qText(parameter->GetStateName(static_cast<unsigned>(i)));
    for (int row = 0; row < count; ++row)
      if (listWidget->item(row)->text() == name)
        moves.push_back({i, row});
  }
  // Filling the targets from the top down means that positions above the current one are settled,
  // and a state still to be placed can only come from further down.
  std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.to < b.to; });
  bool moved = false;
  for (size_t k = 0; k < moves.size(); ++k) {
    // A copy, because the loop below changes the entries of moves.
    const Move m = moves[k];
    if (m.from == m.to)
      continue;
    parameter->ChangeStatePosition(static_cast<unsigned>(m.from), static_cast<unsigned>(m.to));
    moved = true;
    // Follows the shift a move causes: states between the target and the old place slide down by
    // one. With A, B, C, D and D dragged to the top, D goes from 3 to 0, and A, B, C become 1, 2,
    // 3, which are their targets already, so one call is enough.
    for (Move& other : moves)
      if (other.from >= m.to && other.from < m.from)
        ++other.from;
  }
  if (moved)
    m_undo.NoteChange();
  parameter.release();
  graph.release();
  OnSelectionChanged();
}

void CVyDlgVisibilityStates::Warn(const QString& text)
{
  CVyMessageBox::warning(this, programName(m_document), text, QMessageBox::Ok);
}

// Esc and the window's close button end here as well in Qt, so they take the changes back just
// like Cancel.
void CVyDlgVisibilityStates::reject()
{
  m_undo.Revert();
  CVyDialog::reject();
}

void CVyDlgVisibilityStates::resizeEvent(QResizeEvent* event)
{
  CVyDialog::resizeEvent(event);
  s_DialogSize = size();
  s_DialogPosition = pos();
}

// A move cannot change the size, so only the position is kept.
void CVyDlgVisibilityStates::moveEvent(QMoveEvent* event)
{
  CVyDialog::moveEvent(event);
  s_DialogPosition = pos();
}

// ---------------------------------------------------------------------------------------------
// New Visibility State

CVyDlgVisibilityStateNew::CVyDlgVisibilityStateNew(const CVyCustBlockVisibilityParameterPtr& parameter,
                                                   QWidget* parent)
  : CVyDialog(parent, false, kDialogFlags), m_parameter(parameter)
{
  setupUi(this);
  VyCustBlockRestorePlace(this, s_DialogSize, s_DialogPosition);
  // Proposes a name from the parameter. It is selected further down, so typing replaces it at
  // once.
  if (!m_parameter.isNull())
    lineEdit->setText(qText(m_parameter->GenerateStateName()));
  connect(buttonBox, &QDialogButtonBox::accepted, this, &CVyDlgVisibilityStateNew::accept);
  connect(buttonBox, &QDialogButtonBox::rejected, this, &CVyDlgVisibilityStateNew::reject);
  connect(buttonBox, &QDialogButtonBox::helpRequested, this, &CVyDialog::Help);
  if (QPushButton* ok = buttonBox->button(QDialogButtonBox::Ok))
    ok->setAutoDefault(true);
  // Read after the texts are set, so the hint fits the translated labels; from here on the window
  // cannot be resized by hand.
  setFixedSize(sizeHint());
  lineEdit->selectAll();
}

CVyDlgVisibilityStateNew::~CVyDlgVisibilityStateNew() = default;

// Trimmed here so that accept checks exactly the name that OnNew stores.
QString CVyDlgVisibilityStateNew::GetName() const { return lineEdit->text().trimmed(); }

// Anything but the first two buttons means copying from the active state, which is also the choice
// on opening.
int CVyDlgVisibilityStateNew::GetOption() const
{
  if (radioButtonHide->isChecked())
    return kHideAll;
  if (radioButtonShow->isChecked())
    return kShowAll;
  return kUseActive;
}

// Closes only with a usable name; after a warning it returns early and the dialog stays open with
// the input intact. Names are compared without regard to case, as in OnRename, so "door" is
// refused next to "Door".
void CVyDlgVisibilityStateNew::accept()
{
  const QString name = GetName();
  QString title = QCoreApplication::applicationName();
  if (!m_parameter.isNull()) {
    if (CVyDbCustBlockGraphPtr graph = m_parameter->GetBlockGraph(OdDb::kForRead))
      if (graph->database() && graph->database()->appServices())
        title = qText(graph->database()->appServices()->program());
  }
  if (name.isEmpty()) {
    CVyMessageBox::warning(this, title, trNew("Name must not be empty."), QMessageBox::Ok);
    return;
  }
  // Without a parameter there are no names to compare with, and only the empty name is refused.
  if (!m_parameter.isNull())
    for (unsigned i = 0; i < m_parameter->GetStateCount(); ++i)
      if (odText(name).iCompare(m_parameter->GetStateName(i)) == 0) {
        CVyMessageBox::warning(this, title, trNew("State %1 already exists.").arg(name), QMessageBox::Ok);
        return;
      }
  CVyDialog::accept();
}

void CVyDlgVisibilityStateNew::reject() { CVyDialog::reject(); }

void CVyDlgVisibilityStateNew::resizeEvent(QResizeEvent* event)
{
  CVyDialog::resizeEvent(event);
  s_DialogSize = size();
  s_DialogPosition = pos();
}

void CVyDlgVisibilityStateNew::moveEvent(QMoveEvent* event)
{
  CVyDialog::moveEvent(event);
  s_DialogPosition = pos();
}
