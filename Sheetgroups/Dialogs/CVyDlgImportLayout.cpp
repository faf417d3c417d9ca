/*
 * Lists the sheets of chosen drawings in a table and returns the ticked ones. For each drawing
 * setDrawingFileListToTable reads the layouts and gives each a status, which decides whether its
 * row can be ticked and whether it starts ticked. A tick box is a cell widget that the table
 * cannot sort by, so a hidden key column mirrors its state and must be updated with each change.
 * After a change updateButtonState sets the OK button from the boxes, and OnOk collects a path,
 * sheet name and handle for each ticked row.
 */
#include "Sheetgroups/Dialogs/CVyDlgImportLayout.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DbDictionary.h"
#include "DbLayout.h"
#include "Sheetgroups/Dialogs/CVyCustomHeaderView.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymessagebox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvysystemservices.h"

// Shared by all dialogs of this class while the program runs: the constructor sets the prefix box
// from it and the destructor stores the box's state, also after Cancel.
bool CVyDlgImportLayout::s_bCheckStatus = true;

namespace
{
QString qs(const OdString& s) { return QString::fromStdWString(std::wstring(s.c_str())); }
} // namespace

CVyDlgImportLayout::CVyDlgImportLayout(QWidget* parent, const std::vector<dst::OdSmDatabasePtr>& sheetSets,
                                       bool multipleSelection)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_multiple(multipleSelection), m_sheetSets(sheetSets)
{
  setObjectName(QStringLiteral("SSM_CVyDlgImportLayout"));
  setWindowTitle(tr("Import Sheet as Drawing Sheet "));
  setMinimumSize(540, 470);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  top->addWidget(new QLabel(tr("Select drawing files containing sheets:"), this));
  m_browse = new QPushButton(tr("&Browse..."), this);
  m_browse->setObjectName(QStringLiteral("browseButton"));
  top->addWidget(m_browse);
  top->addStretch(1);
  layout->addLayout(top);
  auto* note =
    new QLabel(tr("A sheet can belong to only one Drawing Sheet Set. If a sheet already belongs to a "
                  "Drawing Sheet Set, you must create a copy of the sheet to import it."),
               this);
  note->setWordWrap(true);
  layout->addWidget(note);
  m_table = new QTableWidget(0, 6, this);
  m_table->setObjectName(QStringLiteral("layoutsTable"));
  // Five fractions for six columns, the first of them 0 wide. At a table width of 1000 the
  // sections are 0, 50, 240, 250 and 180, and the last gets 1000 - 720 - 5 = 275.
  auto* header = new CVyCustomHeaderView(Qt::Horizontal, m_table, {0, 0.05, 0.24, 0.25, 0.18});
  m_table->setHorizontalHeader(header);
  header->setSectionResizeMode(QHeaderView::Interactive);
  // Must follow the call above, which sets the mode of all sections at once.
  header->setSectionResizeMode(kCheckColumn, QHeaderView::Fixed);
  header->setMinimumSectionSize(25);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(true);
  auto* rows = new CVyCustomHeaderView(Qt::Vertical, m_table);
  m_table->setVerticalHeader(rows);
  rows->hide();
  rows->setMinimumSectionSize(20);
  rows->setDefaultSectionSize(20);
  m_table->setHorizontalHeaderLabels(
    {QString(), QString(), tr("Drawing name"), tr("Sheet name"), tr("Status"), tr("Information")});
  m_table->setColumnHidden(kKeyColumn, true);
  m_table->setWordWrap(false);
  m_table->setAutoScroll(false);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setDropIndicatorShown(false);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(m_multiple ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
  layout->addWidget(m_table, 1);
  m_prefix = new QCheckBox(tr("&Prefix drawing sheet titles with file name"), this);
  m_prefix->setObjectName(QStringLiteral("prefixBox"));
  m_prefix->setChecked(s_bCheckStatus);
  layout->addWidget(m_prefix);
  auto* buttons =
    new CVyQtDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowseFile(); });
  connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(buttons->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [this] { Help(); });
  connect(header, &QHeaderView::sectionClicked, this, [this](int section) { OnTableHeaderClicked(section); });
  // With no rows yet this disables OK and puts the focus on the browse button; it needs both
  // buttons and the table to exist.
  updateButtonState();
}

// The prefix box can still be read here, because child widgets are deleted later, by the base
// class destructor.
CVyDlgImportLayout::~CVyDlgImportLayout() { s_bCheckStatus = m_prefix->isChecked(); }

bool CVyDlgImportLayout::isCheckBoxChecked() const { return m_prefix->isChecked(); }

// Both texts are cleared first, so a status without a case leaves them empty.
void CVyDlgImportLayout::getStatusMessages(int status, QString& statusText, QString& information)
{
  statusText.clear();
  information.clear();
  switch (status) {
  case kAvailable:
    statusText = tr("Available for import");
    break;
  case kInSheetSet:
    statusText = tr("Not available for import");
    information = tr("This sheet is already part of any drawing drawing sheet set.");
    break;
  case kMayBelongElsewhere:
    statusText = tr("Warning");
    information = tr("This sheet may belong to another drawing sheet set.");
    break;
  default:
    break;
  }
}

// The box sits inside a container widget that centres it, so it has to be looked up among the
// container's children. Null when the row has no such widget.
QCheckBox* CVyDlgImportLayout::checkBoxAt(int row) const
{
  QWidget* cell = m_table->cellWidget(row, kCheckColumn);
  return cell ? cell->findChild<QCheckBox*>() : nullptr;
}

// Replaces the table's rows with the sheets of the given drawings. An empty names list means no
// choice by name; otherwise only sheets named in it can start ticked. A drawing that cannot be
// loaded is skipped without a message.
void CVyDlgImportLayout::setDrawingFileListToTable(const QStringList& paths, const QStringList& names)
{
  // In a sorted table a row could move as soon as one of its cells is set, and the later cells
  // would land in another row. Sorting stays off until a header is clicked.
  m_table->setSortingEnabled(false);
  m_table->setRowCount(0);
  QString withoutLayouts;
  for (const QString& path : paths) {
    OdDbDatabasePtr db = CVySheetSetPublishList::loadDrawing(CVyString(path));
    if (db.isNull())
      continue;
    struct Row
    {
      QString name, handle;
      int status;
      bool preTick;
    };
    // Rows are gathered here and shown only after the try block, so a drawing that fails halfway
    // leaves no partial list in the table.
    std::vector<Row> found;
    int named = 0;
    bool initialised = false;
    try {
      OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(true).openObject().get());
      if (layouts.isNull())
        continue;
      // The drawing's own sheet set, opened once for all its layouts.
      OdDbDictionaryPtr data =
        OdDbDictionary::cast(CSheetgroupsHelper::getSheetSetDataDictionary(db).openObject().get());
      // Stays null when the drawing's data names no sheet set file, or when opening the file gives
      // nothing; its sheets then count as possibly belonging elsewhere.
      dst::OdSmDatabasePtr own;
      if (!data.isNull()) {
        const CVyString file =
          CSheetgroupsHelper::getFromSheetSetDataDict(data.get(), CVyString(L"ShSetFileName"));
        if (!file.isEmpty())
          own = CSheetgroupsHelper::openOdSmDatabase(file);
      }
      for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
        OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject(OdDb::kForRead).get());
        // The model space layout is not a sheet, and layouts not yet initialised cannot be
        // imported. Neither counts towards the initialised flag.
        if (layout.isNull() || layout->getBlockTableRecordId() == db->getModelSpaceId() ||
            !CSheetgroupsHelper::isLayoutInitialized(layout->objectId()))
          continue;
        int status = kNoSheetSet;
        bool preTick = false;
        dst::OdSmDbLayoutReferencePtr reference;
        // A drawing with sheet set data is judged by its own set alone: a sheet found there is
        // blocked, any other gets the warning status but can still be imported. The sets given to
        // the constructor are consulted only for drawings without such data.
        if (!data.isNull()) {
          if (!own.isNull()) {
            const bool taken = CSheetgroupsHelper::IsSheetUnavailableForImport(
              own->getSheetSet().get(), layout.get(), CVyString(path), reference);
            status = taken ? kInSheetSet : kMayBelongElsewhere;
            preTick = !taken;
          } else {
            status = kMayBelongElsewhere;
            preTick = true;
          }
        } else {
          // The first set that already holds the sheet settles it. The sheet is available only
          // after a usable set was checked and none held it; with no usable set the status stays
          // kNoSheetSet and the row cannot be ticked.
          for (const dst::OdSmDatabasePtr& set : m_sheetSets) {
            if (set.isNull() || set->getSheetSet().isNull())
              continue;
            if (CSheetgroupsHelper::IsSheetUnavailableForImport(set->getSheetSet().get(), layout.get(),
                                                                CVyString(path), reference)) {
              status = kInSheetSet;
              preTick = false;
              break;
            }
            status = kAvailable;
            preTick = true;
          }
        }
        const QString name = qs(layout->getLayoutName());
        // With names A1 and A2 and a drawing whose initialised sheets are A1 and A3, A1 keeps its
        // tick if it can be imported, A3 loses its own, and named ends at 1. As 1 is not 2, the
        // warning about saving the drawing follows below.
        if (!names.isEmpty()) {
          if (names.contains(name)) {
            ++named;
            preTick = status == kAvailable || status == kMayBelongElsewhere;
          } else {
            preTick = false;
          }
        }
        // In single selection no row starts ticked, since several ticks could otherwise be set at
        // once.
        found.push_back({name, qs(layout->objectId().getHandle().ascii()), status, m_multiple && preTick});
        initialised = true;
      }
    } catch (const OdError&) {
      continue; // a damaged drawing contributes nothing
    }
    for (const Row& row : found)
      fillTableWidget(row.name, row.handle, path, row.status, row.preTick);
    if (!names.isEmpty() && named != names.size())
      CVyMessageBox::warning(
        this, QString(),
        tr("Please save the drawing before adding the sheet to the Sheet Set.\n\nFollowing "
           "Drawing is not saved:\n%1")
          .arg(path),
        QMessageBox::Ok);
    // Drawings that failed to load or threw have already been skipped, so this list names only
    // those that were read and had no usable sheet.
    if (!initialised)
      withoutLayouts += path + QLatin1Char('\n');
  }
  if (!withoutLayouts.isEmpty())
    CVyMessageBox::warning(
      this, QString(),
      tr("Only initialised sheets can be imported.\n\nFollowing Drawing does not have one or "
         "more sheets initialised:\n%1")
        .arg(withoutLayouts),
      QMessageBox::Ok);
  // The rows may have brought ticks with them, and clicks on the header are allowed only once
  // there are rows.
  updateButtonState();
}

void CVyDlgImportLayout::fillTableWidget(const QString& layout, const QString& handle, const QString& path,
                                         int status, bool preTick)
{
  const int row = m_table->rowCount();
  m_table->insertRow(row);
  auto* cell = new QWidget(m_table);
  auto* cellLayout = new QHBoxLayout(cell);
  cellLayout->setContentsMargins(0, 0, 0, 0);
  cellLayout->setSpacing(0);
  cellLayout->setAlignment(Qt::AlignCenter);
  auto* box = new QCheckBox(cell);
  box->setFocusPolicy(Qt::NoFocus);
  cellLayout->addWidget(box);
  m_table->setCellWidget(row, kCheckColumn, cell);
  auto* drawing = new QTableWidgetItem(QFileInfo(path).fileName());
  // The cell shows just the file name; the full path, and the layout's handle in the sheet cell,
  // are kept under the user role for OnOk.
  drawing->setData(Qt::UserRole, path);
  m_table->setItem(row, kDrawingColumn, drawing);
  auto* sheet = new QTableWidgetItem(layout);
  sheet->setData(Qt::UserRole, handle);
  m_table->setItem(row, kSheetColumn, sheet);
  QString statusText, information;
  getStatusMessages(status, statusText, information);
  m_table->setItem(row, kStatusColumn, new QTableWidgetItem(statusText));
  m_table->setItem(row, kInformationColumn, new QTableWidgetItem(information));
  // For the other statuses the box is disabled and unticked, whatever preTick says.
  const bool importable = status == kAvailable || status == kMayBelongElsewhere;
  box->setEnabled(importable);
  box->setChecked(importable && preTick);
  // The key is "1" for a ticked row, "2" for one that can be ticked and "3" for one that cannot.
  // setHiddenColumnValue uses the same values, and the two must stay in step.
  m_table->setItem(row, kKeyColumn,
                   new QTableWidgetItem(importable
                                          ? (box->isChecked() ? QStringLiteral("1") : QStringLiteral("2"))
                                          : QStringLiteral("3")));
  // Connected after the first setChecked, so that filling the table does not run the click
  // handling for each row.
  connect(box, &QCheckBox::toggled, this, [this, box](bool checked) { OnCheckBoxClicked(box, checked); });
}

void CVyDlgImportLayout::setHiddenColumnValue(QCheckBox* box, int row)
{
  // A null box is accepted, as OnCheckBoxClicked may pass one for a selected row without a box.
  if (row < 0 || !box)
    return;
  const QString key =
    box->isChecked() ? QStringLiteral("1") : (!box->isEnabled() ? QStringLiteral("3") : QStringLiteral("2"));
  if (QTableWidgetItem* item = m_table->item(row, kKeyColumn))
    item->setText(key);
  else
    m_table->setItem(row, kKeyColumn, new QTableWidgetItem(key));
}

// Spreads a click over the other rows and brings the hidden keys up to date. In multiple selection
// a click on a box within a selection of two or more rows sets all enabled boxes of that
// selection; in single selection the other boxes are cleared.
void CVyDlgImportLayout::OnCheckBoxClicked(QCheckBox* sender, bool checked)
{
  if (!sender)
    return;
  QList<int> selected;
  for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
    selected << index.row();
  for (int row = 0; row < m_table->rowCount(); ++row) {
    QCheckBox* box = checkBoxAt(row);
    if (!box)
      continue;
    if (box == sender) {
      // With rows 1, 3 and 4 selected, ticking the box in row 3 ticks 1 and 4 as well. Ticking row
      // 2, which is outside the selection, changes row 2 alone.
      if (m_multiple && selected.contains(row) && selected.size() >= 2) {
        for (int other : selected) {
          QCheckBox* each = checkBoxAt(other);
          if (each && each->isEnabled()) {
            // Without the block each changed box would call this slot again and start another pass
            // over the table.
            const bool blocked = each->blockSignals(true);
            each->setChecked(checked);
            each->blockSignals(blocked);
          }
          setHiddenColumnValue(each, other);
        }
        break;
      }
      setHiddenColumnValue(box, row);
      continue;
    }
    // Keeps at most one box ticked in single selection. The signals are blocked for the same
    // reason as above.
    if (!m_multiple && box->isEnabled()) {
      const bool blocked = box->blockSignals(true);
      box->setChecked(false);
      box->blockSignals(blocked);
    }
    setHiddenColumnValue(box, row);
  }
  updateButtonState();
  // Must come last: updateButtonState has just moved the focus to the OK or browse button, and
  // after a click on a box it belongs in the table.
  m_table->setFocus();
}

// One ticked row is enough to enable OK, so the search stops at the first. The focus goes to the
// button that is the next step: OK with a tick, browse without one.
void CVyDlgImportLayout::updateButtonState()
{
  bool ticked = false;
  for (int row = 0; row < m_table->rowCount() && !ticked; ++row)
    if (QCheckBox* box = checkBoxAt(row))
      ticked = box->isChecked();
  m_ok->setEnabled(ticked);
  m_table->horizontalHeader()->setSectionsClickable(m_table->rowCount() > 0);
  if (ticked)
    m_ok->setFocus();
  else
    m_browse->setFocus();
}

void CVyDlgImportLayout::OnTableHeaderClicked(int section)
{
  QHeaderView* header = m_table->horizontalHeader();
  if (section == -1) {
    header->setSortIndicatorShown(false);
    return;
  }
  header->setSortIndicatorShown(true);
  m_table->setSortingEnabled(true);
  // The tick column has no text to sort by, so its clicks sort the hidden key instead: in
  // ascending order the ticked rows come first, then those that can be ticked, then the blocked
  // ones.
  m_table->sortItems(section == kCheckColumn ? kKeyColumn : section, header->sortIndicatorOrder());
}

void CVyDlgImportLayout::OnBrowseFile()
{
  CVySystemServices* services = GetVySystemServices();
  if (!services)
    return;
  CVyUserIOFileNameTypes::_FileNameRetVal kind = CVyUserIOFileNameTypes::kFileNameNone;
  std::vector<CVyString> chosen;
  int filterIndex = -1;
  CVyString extension;
  // Drawings are read and written as DXF here too.
  const QString filter = tr("Drawing (*.dwg)") + QStringLiteral("&*.dwg&&") +
                         tr("Drawing Interchange (*.dxf)") + QStringLiteral("&*.dxf&&");
  const int code =
    services->FileDialog(&kind, &chosen, 0, CVyUserIOFileNameTypes::kFileNameOpen,
                         CVyString(tr("Select Drawing")), CVyString(), CVyString(filter), CVyString(),
                         &filterIndex, &extension, CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
  // Any other code, or an empty choice, leaves the table as it was.
  if (code != 5100 || chosen.empty())
    return;
  QStringList paths;
  for (const CVyString& path : chosen)
    paths << path.toQString();
  // The chosen drawings replace the rows shown before and are not added to them. Without names,
  // each sheet's status alone decides its first tick.
  setDrawingFileListToTable(paths, QStringList());
}

// Builds the result from the boxes themselves, in the order the rows are shown. Each entry is a
// list of three strings: full drawing path, sheet name and layout handle.
void CVyDlgImportLayout::OnOk()
{
  // The result holds only the rows ticked now, whatever it held before.
  m_result.clear();
  for (int row = 0; row < m_table->rowCount(); ++row) {
    QCheckBox* box = checkBoxAt(row);
    if (!box || !box->isChecked())
      continue;
    const QTableWidgetItem* drawing = m_table->item(row, kDrawingColumn);
    const QTableWidgetItem* sheet = m_table->item(row, kSheetColumn);
    if (drawing && sheet)
      m_result << QStringList{drawing->data(Qt::UserRole).toString(), sheet->text(),
                              sheet->data(Qt::UserRole).toString()};
  }
  accept();
}

void CVyDlgImportLayout::OnCancel() { reject(); }
