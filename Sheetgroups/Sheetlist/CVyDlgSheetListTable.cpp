// The sheet list table dialog: its controls, what it reads of an existing table, its lists and
// handlers and the settings it keeps for the next new table.
#include "Sheetgroups/Sheetlist/CVyDlgSheetListTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "DbDictionary.h"
#include "OdError.h"
#include "ResBuf.h"
#include "Sheetgroups/Dialogs/CVyCustomHeaderView.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Sheetlist/CVyCellEditDelegate.h"
#include "Sheetgroups/Widgets/CVyFilesTreeView.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvypreviewwidget.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqttitlelabel.h"
#include "cvysettings.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

using namespace dst;

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

const wchar_t* const kGroup = L"PaperSetManagerSettings";
const char* const kDefaultTitle = QT_TRANSLATE_NOOP("CVyDlgSheetListTable", "Drawing Sheet List Table");

// Null when a link from the services to the profile is missing. The readers then give an empty
// text or 0 and the writers do nothing, so the dialog works with its defaults without a profile.
CVySettings* settings()
{
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

QString readText(const wchar_t* key)
{
  CVySettings* store = settings();
  if (!store)
    return QString();
  try {
    const OdResBufPtr value = store->Read(CVyString(kGroup), CVyString(key), CVySettings::kText);
    return value.isNull() ? QString() : qs(value->getString());
  } catch (const OdError&) {
    return QString();
  }
}

int readInt(const wchar_t* key)
{
  CVySettings* store = settings();
  if (!store)
    return 0;
  try {
    const OdResBufPtr value = store->Read(CVyString(kGroup), CVyString(key), CVySettings::kInt32);
    return value.isNull() ? 0 : value->getInt32();
  } catch (const OdError&) {
    return 0;
  }
}

void writeText(const wchar_t* key, const QString& text)
{
  if (CVySettings* store = settings()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
    value->setString(od(text));
    store->Write(CVyString(kGroup), CVyString(key), value);
  }
}

void writeInt(const wchar_t* key, int number)
{
  if (CVySettings* store = settings()) {
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt32);
    value->setInt32(number);
    store->Write(CVyString(kGroup), CVyString(key), value);
  }
}

QString tr(const char* text) { return QCoreApplication::translate("CVyDlgSheetListTable", text); }
} // namespace

// Sets up only the tree and the default title. createUi isn't run, so the combo boxes, the title
// box and the column list aren't created for a dialog made this way.
CVyDlgSheetListTable::CVyDlgSheetListTable() : CVyDialog(nullptr, true)
{
  m_tree = new CVyFilesTreeView();
  m_tree->initTreeView();
  m_title = CVyString(tr(kDefaultTitle));
}

// Builds the dialog for a new table or, when a table already in a drawing is passed, from what
// that table stores. The steps depend on each other: the title is set before createUi puts it in
// its box, the sheet set is settled before the data types are listed, and the data types are
// listed before rows are added. The signals of the filled controls are connected last, so filling
// them runs none of the handlers.
CVyDlgSheetListTable::CVyDlgSheetListTable(QWidget* parent, const OdSmDatabasePtr& db,
                                           CVyUISheetGroupTreeItem* item, const OdDbTablePtr& table,
                                           CheckedMap& checked)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_db(db)
{
  m_title = CVyString(tr(kDefaultTitle));
  createUi();
  fillTableStyleCB();
  // A table without a database or an object id counts as new, even if it isn't null.
  const bool existing = !table.isNull() && table->database() && !table->objectId().isNull();
  OdSmComponent* node = m_db.isNull() ? nullptr : m_db->getSheetSet().get();
  Q_UNUSED(item);
  CVySheetListSelection selection;
  if (existing) {
    CVySheetListTableData::readSelection(table, selection);
    // The caller's map is replaced by the sheets the table stores; for a new table it goes to the
    // tree as it came.
    checked = selection.checked;
    if (!selection.title.isEmpty())
      m_title = CVyString(selection.title);
    CVyUISheetGroupTreeItem* found = nullptr;
    // The table's own sheet set takes the place of the one passed in. If the lookup gives none,
    // m_db is null: the type list has no custom properties, the selection list holds only its last
    // entry and the tree isn't filled.
    m_db = findOpenSheetSet(selection.sheetSetId, found);
    node = m_db.isNull() ? nullptr : m_db->getSheetSet().get();
    m_subheader->setChecked(selection.showSubheader);
    // The disabled box also tells OnOk that this is an existing table, so its settings don't
    // replace those kept for new tables.
    m_titleEdit->clear();
    m_titleEdit->setEnabled(false);
  }
  fillTableColDataTypeList();
  if (existing) {
    OdDbTableStylePtr own = OdDbTableStyle::cast(table->tableStyle().openObject());
    if (!own.isNull()) {
      const int at = m_styles->findText(qs(own->getName()));
      if (at >= 0)
        m_styles->setCurrentIndex(at);
    }
    QList<CVySheetListColumn> columns;
    CVySheetListTableData::readColumns(table, columns);
    m_columns->setRowCount(columns.size());
    installDelegate();
    for (int i = 0; i < columns.size(); ++i) {
      addNewRowInTable(i, {columns[i].heading, columns[i].type});
      // Custom properties share one type code, so addNewRowInTable finds the label of the first
      // one. With properties A and B listed in that order, a column for B would read A until its
      // stored label is set here.
      if (columns[i].type == kCellCustomProperty)
        if (QTableWidgetItem* cell = m_columns->item(i, 0))
          cell->setText(columns[i].label);
    }
  } else {
    fillTableDataSettings();
  }
  if (m_columns->rowCount() > 0)
    m_columns->selectRow(0);
  // Called directly because itemSelectionChanged isn't connected yet; otherwise the buttons would
  // keep the state they were created with.
  OnTableItemSelectionChanged();
  fillSheetsSelectionCB();
  if (node)
    m_tree->showTreeForSheetListTable(node, checked, !existing);
  updatePreview();
  createSignalSlotConnection();
  // Draws the preview once more from the event loop, about 50 ms later. As the dialog is the
  // context object, the call is dropped if the dialog is destroyed first.
  QTimer::singleShot(50, this, &CVyDlgSheetListTable::updatePreview);
}

CVyDlgSheetListTable::~CVyDlgSheetListTable()
{
  // The tree object was created without a parent, so Qt doesn't delete it with the dialog's
  // children.
  delete m_tree;
  m_db.release();
}

void CVyDlgSheetListTable::createUi()
{
  setWindowTitle(tr("Drawing Sheet List Table"));
  setMinimumSize(820, 362);
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  outer->addLayout(row);
  auto* leftColumn = new QVBoxLayout();
  auto* rightColumn = new QVBoxLayout();
  row->addLayout(leftColumn);
  row->addLayout(rightColumn, 1);

  auto* heading = new QVBoxLayout();
  heading->setSpacing(2);
  auto* styleTitle = new CVyQtTitleLabel(tr("&Table Style"), this);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  heading->addWidget(styleTitle);
  heading->addWidget(line);
  leftColumn->addLayout(heading);
  auto* styleRow = new QHBoxLayout();
  m_styles = new QComboBox(this);
  styleTitle->setBuddy(m_styles);
  m_styleButton = new QPushButton(this);
  m_styleButton->setIcon(CVyUtils::GetIcon(43, 16));
  m_styleButton->setToolTip(tr("View table styles"));
  m_styleButton->setFixedSize(35, 30);
  styleRow->addWidget(m_styles, 1);
  styleRow->addWidget(m_styleButton);
  leftColumn->addLayout(styleRow);
  m_preview = new CVyPreviewWidget(this);
  m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_preview->setMinimumSize(260, 220);
  leftColumn->addWidget(m_preview, 1);
  m_subheader = new QCheckBox(tr("&Show subheader"), this);
  leftColumn->addWidget(m_subheader);

  auto* tabs = new QTabWidget(this);
  rightColumn->addWidget(tabs);
  auto* dataPage = new QWidget(tabs);
  auto* grid = new QGridLayout(dataPage);
  auto* titleLabel = new QLabel(tr("Title t&ext:"), dataPage);
  m_titleEdit = new QLineEdit(dataPage);
  m_titleEdit->setText(m_title.toQString());
  titleLabel->setBuddy(m_titleEdit);
  auto* columnsLabel = new QLabel(tr("&Column options:"), dataPage);
  m_columns = new QTableWidget(0, 2, dataPage);
  columnsLabel->setBuddy(m_columns);
  grid->addWidget(titleLabel, 0, 0);
  grid->addWidget(m_titleEdit, 1, 0);
  grid->addWidget(columnsLabel, 2, 0);
  grid->addWidget(m_columns, 3, 0);
  auto* buttons = new QVBoxLayout();
  m_add = new QPushButton(tr("&Add"), dataPage);
  m_delete = new QPushButton(tr("&Delete"), dataPage);
  m_up = new QPushButton(tr("Move &Up"), dataPage);
  m_down = new QPushButton(tr("Move &Down"), dataPage);
  buttons->addWidget(m_add);
  buttons->addWidget(m_delete);
  buttons->addWidget(m_up);
  buttons->addWidget(m_down);
  buttons->addStretch();
  grid->addLayout(buttons, 3, 1);
  tabs->addTab(dataPage, tr("Table Data"));

  auto* sheetsPage = new QWidget(tabs);
  auto* sheets = new QVBoxLayout(sheetsPage);
  auto* selectionRow = new QHBoxLayout();
  auto* selectionLabel = new QLabel(tr("Drawing sheets &selection:"), sheetsPage);
  m_selections = new QComboBox(sheetsPage);
  selectionLabel->setBuddy(m_selections);
  selectionRow->addWidget(selectionLabel);
  selectionRow->addWidget(m_selections, 1);
  sheets->addLayout(selectionRow);
  auto* treeLabel = new QLabel(tr("Subsets and &drawing sheets:"), sheetsPage);
  sheets->addWidget(treeLabel);
  m_tree = new CVyFilesTreeView();
  m_tree->initTreeView();
  if (QTreeView* view = m_tree->treeView()) {
    view->setParent(sheetsPage);
    treeLabel->setBuddy(view);
    sheets->addWidget(view, 1);
  }
  tabs->addTab(sheetsPage, tr("Subsets and Drawing Sheets"));
  tabs->setCurrentIndex(0);

  auto* box =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  outer->addWidget(box);
  m_ok = box->button(QDialogButtonBox::Ok);
  m_ok->setFocus();
  connect(m_ok, &QPushButton::clicked, this, &CVyDlgSheetListTable::OnOk);
  connect(box->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &CVyDialog::reject);
  connect(box->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &CVyDialog::Help);

  m_columns->setMinimumWidth(395);
  m_columns->setHorizontalHeaderLabels({tr("Data type"), tr("Header text")});
  // The labels set above belong to the table's header items, not to the header view, so they
  // survive its replacement.
  auto* header = new CVyCustomHeaderView(Qt::Horizontal, m_columns, QList<double>{0.52});
  m_columns->setHorizontalHeader(header);
  header->setSectionsClickable(false);
  header->setHighlightSections(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionResizeMode(1, QHeaderView::Fixed);
  m_columns->verticalHeader()->hide();
  // Qt's own Tab navigation is off, so that Tab is left to the delegate's onKeyPressEvent, which
  // can also send the focus out of the list.
  m_columns->setTabKeyNavigation(false);
  m_columns->setAutoScroll(false);
  m_columns->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
  m_columns->setDropIndicatorShown(false);
  m_columns->setDragDropOverwriteMode(false);
  m_columns->setSelectionMode(QAbstractItemView::SingleSelection);
  m_columns->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void CVyDlgSheetListTable::installDelegate()
{
  m_columns->setItemDelegateForColumn(0, nullptr);
  // A view doesn't own its item delegates; this one lives as long as m_columns, its parent. One
  // instance serves both columns because it picks the editor from the cell's kind.
  auto* delegate = new CVyCellEditDelegate(m_columns, QList<int>{0, 1}, this);
  m_columns->setItemDelegateForColumn(0, delegate);
  m_columns->setItemDelegateForColumn(1, delegate);
}

void CVyDlgSheetListTable::fillTableStyleCB()
{
  // On a refill the chosen position is kept, not the drawing's current style: with 4 styles and
  // index 2 chosen, index 2 is chosen again if the new list still has it. On the first fill this
  // stays -1 and the current style is picked by name.
  int remembered = -1;
  if (m_styles->count() > 0) {
    remembered = m_styles->currentIndex();
    // Clearing would otherwise emit currentTextChanged and run updatePreview with an empty list.
    const bool blocked = m_styles->blockSignals(true);
    m_styles->clear();
    m_styles->blockSignals(blocked);
  }
  OdDbDatabase* db = activeDrawing();
  if (!db)
    return;
  OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject());
  if (styles.isNull())
    return;
  QString current;
  if (OdDbTableStylePtr style = OdDbTableStyle::cast(db->getCTABLESTYLE().openObject()))
    current = qs(style->getName());
  for (OdDbDictionaryIteratorPtr it = styles->newIterator(); !it->done(); it->next()) {
    const QString name = qs(it->name());
    const int icon = name.compare(QLatin1String("Annotative"), Qt::CaseInsensitive) == 0 ? 78 : 79;
    m_styles->addItem(CVyUtils::GetIcon(icon, 16), name);
    if (remembered < 0 && name == current)
      m_styles->setCurrentIndex(m_styles->count() - 1);
  }
  // A drawing without table styles: its new table gets "Standard".
  if (m_styles->count() == 0)
    m_styles->addItem(CVyUtils::GetIcon(79, 16), QStringLiteral("Standard"));
  if (remembered >= 0 && remembered < m_styles->count())
    m_styles->setCurrentIndex(remembered);
}

// The order here is the order in the delegate's combo box, and the first entry is what
// OnAddBtnClick gives a new row. Entries are appended, so a second call would list everything
// twice.
void CVyDlgSheetListTable::fillTableColDataTypeList()
{
  for (int type : {1, 2, 3, 4})
    m_dataTypes.emplace_back(CVySheetListTableData::dataTypeLabel(type), type);
  if (OdSmSheetSetPtr set = m_db.isNull() ? OdSmSheetSetPtr() : m_db->getSheetSet())
    if (OdSmCustomPropertyBagPtr bag = set->getCustomPropertyBag())
      for (const OdSmCustomPropertyBag::Entry& entry : bag->properties())
        if (!entry.value.isNull() && CSheetgroupsHelper::isValidCustomProperty(entry.value->getValue()) &&
            entry.value->getFlags() == OdSmCustomPropertyValue::kSheetProperty)
          m_dataTypes.emplace_back(qs(entry.name), kCellCustomProperty);
  for (int type = kCellDrawingTitle; type <= kCellDrawingEditingTime; ++type)
    m_dataTypes.emplace_back(CVySheetListTableData::dataTypeLabel(type), type);
  m_dataTypes.emplace_back(CVySheetListTableData::dataTypeLabel(kCellNone), kCellNone);
}

void CVyDlgSheetListTable::fillTableDataSettings()
{
  const QString title = readText(L"SheetListTableTitle");
  // An empty saved title counts as none, so the default title set in the constructor stays.
  if (!title.isEmpty()) {
    m_title = CVyString(title);
    m_titleEdit->setText(title);
  }
  const QString saved = readText(L"SheetTableDataTypeIndex");
  if (readInt(L"ShowSubheaderState") != 0)
    m_subheader->setChecked(true);
  QList<int> types;
  if (!saved.isEmpty()) {
    // "1;2;x;" gives the types 1 and 2: the empty part after the last semicolon is skipped and a
    // part that isn't a number is dropped. OnOk writes this format.
    for (const QString& part : saved.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      bool ok = false;
      const int type = part.trimmed().toInt(&ok, 10);
      if (ok)
        types << type;
    }
  } else {
    types << kCellSheetNumber << kCellSheetTitle;
  }
  // The rows must exist before addNewRowInTable runs, because setItem ignores an item for a row
  // outside the table.
  m_columns->setRowCount(types.size());
  installDelegate();
  for (int i = 0; i < types.size(); ++i)
    for (const auto& entry : m_dataTypes)
      if (entry.second == types[i]) {
        addNewRowInTable(i, {entry.first, entry.second});
        break;
      }
}

// Column 0 shows the label found for the type code and column 1 the heading passed in, which may
// differ from it. For a type that isn't in m_dataTypes the label stays empty.
void CVyDlgSheetListTable::addNewRowInTable(int row, const std::pair<QString, int>& column)
{
  QAbstractItemModel* model = m_columns->model();
  // setItem makes the model emit dataChanged, which is connected to updatePreview. With the
  // signals blocked, a half-filled row draws no preview; the callers draw it once afterwards.
  const bool blocked = model->blockSignals(true);
  QString label;
  for (const auto& entry : m_dataTypes)
    if (entry.second == column.second) {
      label = entry.first;
      break;
    }
  auto* type = new QTableWidgetItem(label);
  type->setData(Qt::UserRole, 3);
  type->setData(Qt::UserRole + 1, column.second);
  m_columns->setItem(row, 0, type);
  auto* heading = new QTableWidgetItem(column.first);
  heading->setData(Qt::UserRole, 0);
  m_columns->setItem(row, 1, heading);
  model->blockSignals(blocked);
  m_columns->clearSelection();
}

void CVyDlgSheetListTable::fillSheetsSelectionCB()
{
  if (OdSmSheetSetPtr set = m_db.isNull() ? OdSmSheetSetPtr() : m_db->getSheetSet())
    if (OdSmSheetSelSetsPtr selections = set->getSheetSelSets()) {
      OdSmEnum<OdSmSheetSelSet> it = selections->getEnumerator();
      for (OdSmSheetSelSetPtr s = it.next(); !s.isNull(); s = it.next())
        m_selections->addItem(qs(s->getName()));
    }
  // Must stay the last entry: OnCBSheetSelectionTextChanged knows it by its position, so a sheet
  // selection with the same name still works.
  m_selections->addItem(tr("None Selected"));
  m_selections->setCurrentIndex(m_selections->count() - 1);
}

void CVyDlgSheetListTable::createSignalSlotConnection()
{
  connect(m_styleButton, &QPushButton::clicked, this, &CVyDlgSheetListTable::OnNewTableStyleBtnClick);
  connect(m_up, &QPushButton::clicked, this, &CVyDlgSheetListTable::OnMoveUpBtnClick);
  connect(m_add, &QPushButton::clicked, this, &CVyDlgSheetListTable::OnAddBtnClick);
  connect(m_delete, &QPushButton::clicked, this, &CVyDlgSheetListTable::OnDeleteBtnClick);
  connect(m_down, &QPushButton::clicked, this, &CVyDlgSheetListTable::OnMoveDownBtnClick);
  connect(m_subheader, &QCheckBox::stateChanged, this, &CVyDlgSheetListTable::updatePreview);
  connect(m_styles, &QComboBox::currentTextChanged, this, &CVyDlgSheetListTable::updatePreview);
  connect(m_selections, &QComboBox::currentTextChanged, this,
          &CVyDlgSheetListTable::OnCBSheetSelectionTextChanged);
  // editingFinished comes on Enter or when the focus leaves, so the preview isn't redrawn for each
  // typed character.
  connect(m_titleEdit, &QLineEdit::editingFinished, this, [this] {
    m_title = CVyString(m_titleEdit->text());
    updatePreview();
  });
  connect(m_columns, &QTableWidget::cellClicked, this, &CVyDlgSheetListTable::OnTableCellClicked);
  connect(m_columns, &QTableWidget::itemSelectionChanged, this,
          &CVyDlgSheetListTable::OnTableItemSelectionChanged);
  // Edits made through the delegate arrive here. The handlers that add, delete or swap rows block
  // the model's signals while they change cells and call updatePreview once.
  connect(m_columns->model(), &QAbstractItemModel::dataChanged, this, &CVyDlgSheetListTable::updatePreview);
}

void CVyDlgSheetListTable::TabKeyPressed(bool forward)
{
  if (forward && m_add)
    m_add->setFocus();
  else if (!forward && m_titleEdit)
    m_titleEdit->setFocus();
}

void CVyDlgSheetListTable::updatePreview()
{
  if (!m_preview || !m_columns)
    return;
  OdDbTableStylePtr style = getCurrentTableStylePtr();
  // A missing style ends the preview only when no style name is shown or no drawing is active.
  // With the fallback entry "Standard" a null style can therefore still reach
  // generateTablePreview.
  if (style.isNull() && (m_styles->currentText().isEmpty() || !activeDrawing()))
    return;
  OdDbDatabasePtr preview = generateTablePreview(style, m_columns->rowCount(), 8);
  if (preview.isNull())
    return;
  // The old preview goes only once a new one exists; the early returns above leave the last
  // picture in place.
  m_preview->Destroy();
  m_preview->CreatePreview(preview, true, true, true);
}

void CVyDlgSheetListTable::OnOk()
{
  if (m_titleEdit && m_titleEdit->isEnabled()) {
    writeText(L"SheetListTableTitle", m_titleEdit->text());
    QString types;
    // Rows with types 1 and 2 are saved as "1;2;", in the order shown, which becomes the column
    // order of the next new table.
    for (int row = 0; row < m_columns->rowCount(); ++row)
      if (QTableWidgetItem* type = m_columns->item(row, 0))
        types += QString::number(type->data(Qt::UserRole + 1).toInt()) + QLatin1Char(';');
    writeText(L"SheetTableDataTypeIndex", types);
    writeInt(L"ShowSubheaderState", m_subheader->isChecked() ? 1 : 0);
    // The title as typed, also when the box still has the focus.
    m_title = CVyString(m_titleEdit->text());
  }
  accept();
}

void CVyDlgSheetListTable::OnNewTableStyleBtnClick()
{
  if (!activeDrawing())
    return;
  if (CVySystemServices* services = GetVySystemServices())
    services->SendStringToExecute(CVyString(QStringLiteral("^P'_+DRAFTINGOPTIONS 120 ")));
  fillTableStyleCB();
  updatePreview();
}

void CVyDlgSheetListTable::OnAddBtnClick()
{
  if (m_dataTypes.empty())
    return;
  const int row = m_columns->rowCount();
  m_columns->setRowCount(row + 1);
  addNewRowInTable(row, {m_dataTypes.front().first, m_dataTypes.front().second});
  m_columns->selectRow(row);
  updatePreview();
}

void CVyDlgSheetListTable::OnDeleteBtnClick()
{
  const QModelIndex current = m_columns->currentIndex();
  // The last row is never removed. OnTableItemSelectionChanged disables the button in that case,
  // but the handler keeps the rule by itself.
  if (!current.isValid() || m_columns->rowCount() <= 1)
    return;
  const int row = current.row();
  QAbstractItemModel* model = m_columns->model();
  const bool blocked = model->blockSignals(true);
  // takeItem hands over the item, so it is deleted here. The signals are back on before removeRow,
  // as the view needs them to learn that the row is gone.
  delete m_columns->takeItem(row, 0);
  delete m_columns->takeItem(row, 1);
  model->blockSignals(blocked);
  m_columns->removeRow(row);
  m_columns->clearSelection();
  m_columns->selectRow(0);
  updatePreview();
}

// Moving up from row 0 asks for row -1 and moving down from the last row asks for the row count;
// both are refused here, so the callers don't check the ends.
void CVyDlgSheetListTable::swapRows(int from, int to)
{
  if (from < 0 || to < 0 || from >= m_columns->rowCount() || to >= m_columns->rowCount())
    return;
  QAbstractItemModel* model = m_columns->model();
  const bool blocked = model->blockSignals(true);
  for (int column = 0; column < 2; ++column) {
    // Both items are taken out before either is set, because setItem deletes the item already in
    // the cell.
    QTableWidgetItem* a = m_columns->takeItem(from, column);
    QTableWidgetItem* b = m_columns->takeItem(to, column);
    m_columns->setItem(from, column, b);
    m_columns->setItem(to, column, a);
  }
  model->blockSignals(blocked);
  m_columns->clearSelection();
  // The selection follows the moved row, so pressing the button again moves the same row further.
  m_columns->selectRow(to);
  updatePreview();
}

void CVyDlgSheetListTable::OnMoveUpBtnClick()
{
  const QModelIndex current = m_columns->currentIndex();
  if (current.isValid())
    swapRows(current.row(), current.row() - 1);
}

void CVyDlgSheetListTable::OnMoveDownBtnClick()
{
  const QModelIndex current = m_columns->currentIndex();
  if (current.isValid())
    swapRows(current.row(), current.row() + 1);
}

void CVyDlgSheetListTable::OnTableItemSelectionChanged()
{
  const int n = m_columns->rowCount();
  const int r = m_columns->currentRow();
  m_add->setEnabled(true);
  // With 3 rows, row 0 can't go up, row 1 can go both ways and row 2 can't go down. With one row
  // or none, only Add is enabled.
  if (n <= 1) {
    m_delete->setEnabled(false);
    m_up->setEnabled(false);
    m_down->setEnabled(false);
  } else if (r <= 0) {
    m_delete->setEnabled(true);
    m_up->setEnabled(false);
    m_down->setEnabled(true);
  } else {
    m_delete->setEnabled(true);
    m_up->setEnabled(true);
    m_down->setEnabled(r != n - 1);
  }
}

void CVyDlgSheetListTable::OnTableCellClicked(int row, int column)
{
  // Opens the editor on a single click; the edit triggers alone need a double click or a click on
  // a row already selected.
  if (QTableWidgetItem* item = m_columns->item(row, column))
    m_columns->editItem(item);
}

void CVyDlgSheetListTable::OnCBSheetSelectionTextChanged(const QString& text)
{
  // The last entry is "None Selected"; choosing it leaves the tree as it is.
  if (m_selections->currentIndex() == m_selections->count() - 1)
    return;
  m_tree->populateTreeFromSheetSelections(m_db, CVyString(text));
}
