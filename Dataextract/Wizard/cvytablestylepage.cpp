/*
 * Lets the user pick a table style, a title and the cell styles of the rows, and shows a sample
 * table drawn with that choice. The page's settings record is loaded into the widgets by initPage
 * and written back by commitPage, and the functions that fill the lists also correct it to what
 * the lists really offer. For the picture, updatePreview finds the style by name, CVyTablePreview
 * builds a scratch database with a small table in a copy of that style, and a preview widget
 * renders it for the label. The style list must be filled before the cell style lists, which stay
 * untouched while no style is selected. Signals are blocked during filling so that half-filled
 * lists start no preview.
 */
#include "Dataextract/Wizard/cvytablestylepage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbTable.h"
#include "DbTableStyle.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvypreviewwidget.h"
#include "cvysystemservices.h"
#include "cvytablestyledialog.h"
#include "cvyutils.h"
#include "sharedui/cvyuicheckbox.h"
#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuievents.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuiverticallayout.h"

#include "Dataextract/Wizard/cvydlgdataextraction.h"

using namespace VyUIKit;

namespace
{
QString tr(const char* text) { return QCoreApplication::translate("CVyTableStylePage", text); }

// Null when no document is open; the callers test for that and then leave the lists or the picture
// as they are.
OdDbDatabase* activeDatabase()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// The style of that name in the drawing's table style dictionary, case ignored.
OdDbTableStylePtr findStyle(OdDbDatabase* db, const QString& name)
{
  // An empty name or a missing drawing gives a null pointer, the same result as a name that is not
  // found.
  if (!db || name.isEmpty())
    return OdDbTableStylePtr();
  OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject());
  if (styles.isNull())
    return OdDbTableStylePtr();
  // The entries are walked one by one because the comparison ignores case; the first match in
  // dictionary order wins.
  for (OdDbDictionaryIteratorPtr it = styles->newIterator(); !it->done(); it->next())
    if (CVyString(it->name()).toQString().compare(name, Qt::CaseInsensitive) == 0)
      return OdDbTableStyle::cast(it->objectId().openObject());
  return OdDbTableStylePtr();
}

// The cell styles of a table style in its own order, with their identifiers: data, title, header.
const int kCellStyles[] = {3, 1, 2};

// Any identifier other than 1 and 2 counts as data, so 3 and an unknown number such as 7 give the
// same row type.
OdDb::RowType rowTypeOf(int id)
{
  switch (id) {
  case 1:
    return OdDb::kTitleRow;
  case 2:
    return OdDb::kHeaderRow;
  default:
    return OdDb::kDataRow;
  }
}

// Holds one opener for the whole process, empty until setTableStyleDialog stores one. It is
// returned by reference so that the setter can assign to it.
std::function<void()>& styleDialog()
{
  static std::function<void()> open;
  return open;
}

// An identifier that the list lacks leaves the selection alone, which lets callers set a default
// first and then try the wanted one.
void selectById(CVyUIComboBox* box, int id)
{
  const int at = box->findData(id);
  if (at >= 0)
    box->setCurrentIndex(at);
}
} // namespace

// These are the translated names for lists and sample cells, not the names the library knows the
// styles by. An identifier outside 1 to 3 gets the library's name for the data row, since
// rowTypeOf maps it there.
QString CVyTablePreview::GetCellStyleName(int id)
{
  switch (id) {
  case 1:
    return QCoreApplication::translate("CVyTablePreview", "Title");
  case 2:
    return QCoreApplication::translate("CVyTablePreview", "Header");
  case 3:
    return QCoreApplication::translate("CVyTablePreview", "Data");
  default:
    return CVyString(OdDbTableStyle::cellStyleName(rowTypeOf(id))).toQString();
  }
}

// Takes the library's own cell style name, not the translated one from GetCellStyleName; with
// "Title" it would return false.
bool CVyTablePreview::IsMergeEnabled(const QString& name) { return name == QLatin1String("_TITLE"); }

// Clones a style into another database and returns the identifier of the clone there. A missing
// argument, a style that belongs to no database or a failed clone gives a null identifier, which
// tablePreview answers with a fallback style.
OdDbObjectId CVyTablePreview::copyTableStyle(OdDbTableStyle* style, OdDbDatabase* database)
{
  if (!style || !database || !style->database())
    return OdDbObjectId();
  OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
  mapping->setDestDb(database);
  OdDbObjectIdArray ids;
  ids.append(style->objectId());
  try {
    // Replacing on a name clash matters because a new database has styles of its own: the clone of
    // a style called Standard must win over the one already there.
    database->wblockCloneObjects(ids, database->getTableStyleDictionaryId(true), *mapping, OdDb::kDrcReplace,
                                 false);
  } catch (const OdError&) {
    return OdDbObjectId();
  }
  // The pair is keyed by the source identifier, and compute fills in the matching one in the
  // destination.
  OdDbIdPair pair(style->objectId());
  return mapping->compute(pair) ? pair.value() : OdDbObjectId();
}

// Builds a new database with one sample table in its model space and returns it, or null when it
// cannot. Row 0 uses titleId, row 1 headerId and the rest dataId, hence the minimum of three rows.
// The style may be null, as the scratch database then supplies one.
OdDbDatabasePtr CVyTablePreview::tablePreview(OdDbTableStyle* style, int columns, int rows, int titleId,
                                              int headerId, int dataId)
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  if (!host || columns < 1 || rows < 3)
    return OdDbDatabasePtr();
  OdDbDatabasePtr db = host->createDatabase(true, OdDb::kEnglish);
  if (db.isNull())
    return db;
  // A style the drawing holds in a form that cannot be read is shown as the scratch drawing's own.
  OdDbObjectId copy = copyTableStyle(style, db);
  // The style is settled in steps: the clone, else the scratch database's current style, else a
  // newly made Standard. If even that cannot be opened, there is no preview.
  if (copy.isNull())
    copy = db->getCTABLESTYLE();
  if (!OdDbTableStyle::cast(copy.openObject()))
    if (OdDbDictionaryPtr styles =
          OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite))) {
      OdDbTableStylePtr standard = OdDbTableStyle::createObject();
      standard->setDatabaseDefaults(db);
      copy = styles->setAt(OdString(L"Standard"), standard);
    }
  OdDbTableStylePtr shown = OdDbTableStyle::cast(copy.openObject());
  if (shown.isNull())
    return OdDbDatabasePtr();
  // From here on style means the one in the scratch database, kept alive by shown. The argument
  // may have been null or unreadable, and the measurements below must come from the style really
  // drawn.
  style = shown.get();
  db->setCTABLESTYLE(copy);

  OdDbTablePtr table = OdDbTable::createObject();
  table->setDatabaseDefaults(db);
  table->setPosition(OdGePoint3d(0, 9, 0));
  table->setTableStyle(copy);
  table->setSize(rows, columns);
  // Provisional sizes for the first layout; both are replaced once the text has been measured.
  table->setColumnWidth(4.0);
  table->setRowHeight(1.0);
  table->generateLayout();

  // Only a row in the title style is merged across, so choosing that style for another row merges
  // that row too. With two columns the merge covers columns 0 to 1; with a single column there is
  // nothing to merge.
  const auto fillRow = [&](OdUInt32 row, int id) {
    const OdString cellStyle = OdDbTableStyle::cellStyleName(rowTypeOf(id));
    if (IsMergeEnabled(CVyString(cellStyle).toQString()) && columns > 1)
      table->mergeCells(row, row, 0, columns - 1);
    for (int c = 0; c < columns; ++c) {
      table->setCellStyle(row, c, cellStyle);
      table->setTextString(row, c, CVyString(GetCellStyleName(id)).c_str());
    }
  };
  fillRow(0, titleId);
  fillRow(1, headerId);
  for (int r = 2; r < rows; ++r)
    fillRow(r, dataId);
  table->setFlowDirection(style->flowDirection());

  // The column width is estimated from the widest style name. With text heights of 0.25 for the
  // title and 0.18 for the others, Title gives 0.25 * 5 * 0.8 = 1.0 and Header 0.18 * 6 * 0.8 =
  // 0.864, so 1.0 is kept. With a margin of 0.06 the column becomes 1.0 * 1.3 + 0.12 = 1.42.
  double width = 0.0, margin = 0.0;
  for (int id : {dataId, titleId, headerId}) {
    const double height = style->textHeight(rowTypeOf(id));
    width = qMax(width, height * GetCellStyleName(id).size() * 0.8);
    margin = qMax(margin, style->horzCellMargin());
  }
  table->setColumnWidth(width * 1.3 + 2 * margin);
  for (int r = 0; r < rows; ++r) {
    const int id = r == 0 ? titleId : r == 1 ? headerId : dataId;
    // A text height of 0.18 with a vertical margin of 0.06 gives 0.234 + 0.12 = 0.354.
    table->setRowHeight(r, style->textHeight(rowTypeOf(id)) * 1.3 + 2 * style->vertCellMargin());
  }
  // The layout is generated again because the column and row sizes have changed since the first
  // time.
  table->generateLayout();
  OdDbBlockTableRecordPtr space =
    OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  if (space.isNull())
    return OdDbDatabasePtr();
  // The table joins the database before its block is recomputed, as the block with the drawn lines
  // and texts is stored in that database.
  space->appendOdDbEntity(table);
  table->recomputeTableBlock(true);
  db->setLWDISPLAY(false);
  return db;
}

// Applies to every page of this class, as the opener is shared. Passing an empty function brings
// the built-in dialog back.
void CVyTableStylePage::setTableStyleDialog(std::function<void()> open) { styleDialog() = std::move(open); }

// The signals are connected after createUI, so the first filling sets off no handler. The title
// has no connection because the sample shows the names of the cell styles and not the title.
CVyTableStylePage::CVyTableStylePage(CVyDlgDataExtraction* dialog)
  : CVyTemplatePages(dialog), m_settings(new CVyTableStyleSettings)
{
  createUI();
  m_pStyle->currentIndexChanged().connect([this](int) { onStyleChanged(); });
  for (CVyUIComboBox* box : {m_pFirst, m_pSecond, m_pOther})
    box->currentIndexChanged().connect([this](int) { updatePreview(); });
  m_pHeader->stateChanged().connect([this](int) { updatePreview(); });
  m_pStyles->clicked().connect([this](bool) { tableStyleClicked(); });
}

CVyTableStylePage::~CVyTableStylePage() = default;

void CVyTableStylePage::createUI()
{
  auto* outer = new CVyUIVerticalLayout;
  outer->setContentsMargins(10, 10, 10, 10);
  addView(outer, 1);
  auto* band = new CVyUIHorizontalLayout;
  band->setSpacing(5);
  outer->addView(band, 1);
  auto* left = new CVyUIVerticalLayout;
  left->setSpacing(5);
  band->addView(left);
  m_pPreview = new CVyUILabel;
  m_pPreview->setObjectName(QStringLiteral("tablePreview"));
  // The picture fills the room left by the column; it does not widen the page.
  if (auto* label = qobject_cast<QLabel*>(m_pPreview->getHandle()))
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  band->addView(m_pPreview, 1);

  const auto heading = [](const QString& text) {
    auto* label = new CVyUILabel;
    label->setText(text);
    label->setBoldText(true);
    label->setBorderWidth(0, 0, 0, 1);
    return label;
  };
  const auto label = [](const QString& text) {
    auto* view = new CVyUILabel;
    view->setText(text);
    return view;
  };
  left->addView(heading(tr("Table style")));
  auto* styleRow = new CVyUIHorizontalLayout;
  styleRow->setContentsMargins(0, 0, 25, 0);
  styleRow->addView(label(tr("Specify table style:")));
  m_pStyle = new CVyUIComboBox;
  m_pStyle->setObjectName(QStringLiteral("tableStyle"));
  styleRow->addView(m_pStyle, 1);
  m_pStyles = new CVyUIPushButton;
  m_pStyles->setIcon(CVyUtils::GetIcon(43, 16, true));
  m_pStyles->setToolTip(tr("View table styles"));
  m_pStyles->setMinimumSize(QSize(35, 30));
  m_pStyles->setMaximumSize(QSize(35, 30));
  styleRow->addView(m_pStyles);
  left->addView(styleRow);

  auto* cellHeading = new CVyUIVerticalLayout;
  cellHeading->setContentsMargins(0, 0, 25, 0);
  cellHeading->addView(heading(tr("Cell style")));
  left->addView(cellHeading);
  left->addView(label(tr("Specify table title:")));
  auto* titleRow = new CVyUIVerticalLayout;
  titleRow->setContentsMargins(0, 0, 25, 0);
  m_pTitle = new CVyUITextEdit(CVyUIBaseView::kWidthMedium);
  m_pTitle->setObjectName(QStringLiteral("tableTitle"));
  titleRow->addView(m_pTitle);
  left->addView(titleRow);
  // Builds one labelled row and hands back its combo box, which is still empty;
  // populateCellStyleComboBox fills all three together.
  const auto cellRow = [&](const QString& text, const char* name) {
    auto* row = new CVyUIHorizontalLayout;
    row->setContentsMargins(0, 0, 25, 0);
    row->addView(label(text));
    row->addView(new CVyUILabel);
    auto* box = new CVyUIComboBox;
    box->setObjectName(QLatin1String(name));
    box->setMaximumWidth(150);
    row->addView(box, 1);
    left->addView(row);
    return box;
  };
  m_pFirst = cellRow(tr("First row:"), "firstRowCellStyle");
  m_pSecond = cellRow(tr("Second row:"), "secondRowCellStyle");
  m_pOther = cellRow(tr("All other rows:"), "otherRowsCellStyle");
  m_pHeader = new CVyUICheckBox;
  m_pHeader->setText(tr("Use &property names as additional column headers"));
  m_pHeader->setChecked(true);
  left->addView(m_pHeader);
  // The stretched empty label takes the height left over and keeps the controls at the top.
  left->addView(new CVyUILabel, 1);

  // The order counts: the cell styles are filled only once a table style is selected, and updateUI
  // can select only entries that exist.
  populateStyleComboBox();
  populateCellStyleComboBox();
  updateUI();
}

// Refills the style list from the active drawing and selects the recorded style, else the
// drawing's current one, else the first. Without a drawing the list ends up empty and the record
// is not touched.
void CVyTableStylePage::populateStyleComboBox()
{
  // While this is set, onStyleChanged returns at once; each way out of the function has to reset
  // it.
  m_filling = true;
  if (m_pStyle->count() > 0) {
    m_pStyle->blockSignals(true);
    m_pStyle->clear();
    m_pStyle->blockSignals(false);
  }
  OdDbDatabase* db = activeDatabase();
  if (!db) {
    m_filling = false;
    return;
  }
  OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject());
  const OdDbObjectId current = db->getCTABLESTYLE();
  OdDbTableStylePtr currentStyle = OdDbTableStyle::cast(current.openObject());
  const QString currentName =
    currentStyle.isNull() ? QString() : CVyString(currentStyle->getName()).toQString();
  // The record's style when it names one of the drawing, else the drawing's current one.
  const QString wanted =
    !m_settings->tableStyle.isEmpty() && !findStyle(db, m_settings->tableStyle.toQString()).isNull()
      ? m_settings->tableStyle.toQString()
      : currentName;
  int select = -1;
  m_pStyle->blockSignals(true);
  // With no dictionary the iterator is null and the loop does not run.
  for (OdDbDictionaryIteratorPtr it = styles.isNull() ? OdDbDictionaryIteratorPtr() : styles->newIterator();
       !it.isNull() && !it->done(); it->next()) {
    const QString name = CVyString(it->name()).toQString();
    const bool annotative = name.compare(QLatin1String("Annotative"), Qt::CaseInsensitive) == 0;
    m_pStyle->addItem(CVyUtils::GetIcon(annotative ? 78 : 79, 16, false), name);
    // An exact match replaces an earlier one that differs only in case. If standard is wanted and
    // the list holds Standard and then standard, select goes from 0 to 1.
    if (name == wanted || (select < 0 && name.compare(wanted, Qt::CaseInsensitive) == 0))
      select = m_pStyle->count() - 1;
  }
  // A drawing without a current table style starts with its first one.
  if (select < 0 && m_pStyle->count() > 0)
    select = 0;
  if (select >= 0)
    m_pStyle->setCurrentIndex(select);
  m_pStyle->blockSignals(false);
  // The record takes the name really selected, so a recorded style that this drawing lacks is
  // replaced here.
  if (m_pStyle->count() > 0)
    m_settings->tableStyle = CVyString(m_pStyle->currentText());
  m_filling = false;
}

// Refills the three lists and selects the same identifiers as before. They come from the record
// when fromRecord is true or the lists are still empty, otherwise from the current selections.
void CVyTableStylePage::populateCellStyleComboBox(bool fromRecord)
{
  // Every table style has the same three cell styles, so the lists do not need the style itself
  // to be readable; only the picture does.
  if (m_pStyle->currentIndex() < 0 || !activeDatabase())
    return;
  // Remember what is chosen, then refill and choose the same identifiers again.
  const bool fromCombos = !fromRecord && m_pFirst->count() > 0;
  // The identifiers must be read before the lists are cleared below, as clearing loses the
  // selection.
  const int first =
    fromCombos ? m_pFirst->itemData(m_pFirst->currentIndex()).toInt() : m_settings->firstRowCellStyle;
  const int second =
    fromCombos ? m_pSecond->itemData(m_pSecond->currentIndex()).toInt() : m_settings->secondRowCellStyle;
  const int other =
    fromCombos ? m_pOther->itemData(m_pOther->currentIndex()).toInt() : m_settings->otherRowsCellStyle;
  for (CVyUIComboBox* box : {m_pFirst, m_pSecond, m_pOther}) {
    // Clearing and adding move the current index, and each move would otherwise start a preview
    // from partly filled lists.
    box->blockSignals(true);
    box->clear();
    for (int id : kCellStyles)
      box->addItem(CVyTablePreview::GetCellStyleName(id), id);
  }
  // The style's own defaults: title, header, data.
  m_pFirst->setCurrentIndex(1);
  m_pSecond->setCurrentIndex(2);
  m_pOther->setCurrentIndex(0);
  // The indexes set above follow kCellStyles {3, 1, 2}: index 1 is title, 2 is header and 0 is
  // data. An identifier not in the list, say 9 for the first row, therefore leaves title selected,
  // and the record then gets 1.
  selectById(m_pFirst, first);
  selectById(m_pSecond, second);
  selectById(m_pOther, other);
  for (CVyUIComboBox* box : {m_pFirst, m_pSecond, m_pOther})
    box->blockSignals(false);
  m_settings->firstRowCellStyle = m_pFirst->itemData(m_pFirst->currentIndex()).toInt();
  m_settings->secondRowCellStyle = m_pSecond->itemData(m_pSecond->currentIndex()).toInt();
  m_settings->otherRowsCellStyle = m_pOther->itemData(m_pOther->currentIndex()).toInt();
}

// The cell style selections survive a change of table style. The new style name itself is not
// recorded here; commitPage does that.
void CVyTableStylePage::onStyleChanged()
{
  if (m_filling)
    return;
  populateCellStyleComboBox();
  updatePreview();
}

// Copies the record to the widgets with the signals of the lists and the check box blocked, so
// that the picture is drawn once at the end and not for every control.
void CVyTableStylePage::updateUI()
{
  m_pTitle->setText(m_settings->title.toQString());
  if (m_settings->title.isEmpty())
    m_pTitle->setPlaceholderText(tr("<Title>"));
  const int style = m_pStyle->findText(m_settings->tableStyle.toQString());
  if (style >= 0 && style != m_pStyle->currentIndex()) {
    m_pStyle->blockSignals(true);
    m_pStyle->setCurrentIndex(style);
    m_pStyle->blockSignals(false);
    // With its signals blocked, the style list did not run onStyleChanged. The cell styles are
    // refilled here from the record, so that the old selections do not overwrite it.
    populateCellStyleComboBox(true);
  }
  for (CVyUIComboBox* box : {m_pFirst, m_pSecond, m_pOther})
    box->blockSignals(true);
  selectById(m_pFirst, m_settings->firstRowCellStyle);
  selectById(m_pSecond, m_settings->secondRowCellStyle);
  selectById(m_pOther, m_settings->otherRowsCellStyle);
  for (CVyUIComboBox* box : {m_pFirst, m_pSecond, m_pOther})
    box->blockSignals(false);
  m_pHeader->blockSignals(true);
  m_pHeader->setChecked(m_settings->propertyNamesAsHeaders);
  m_pHeader->blockSignals(false);
  updatePreview();
}

void CVyTableStylePage::initPage()
{
  // Styles made since the page was built are offered too.
  populateStyleComboBox();
  populateCellStyleComboBox(true);
  updateUI();
  if (m_pDialog)
    m_pDialog->setHelpId(1622);
}

void CVyTableStylePage::commitPage()
{
  m_settings->title = CVyString(m_pTitle->text());
  // Without a drawing no style is offered: the recorded one stays.
  if (m_pStyle->count() > 0)
    m_settings->tableStyle = CVyString(m_pStyle->currentText());
  m_settings->propertyNamesAsHeaders = m_pHeader->isChecked();
  // An empty list has no current item and its data would read as 0, so the recorded identifiers
  // are kept in that case.
  if (m_pFirst->count() > 0) {
    m_settings->firstRowCellStyle = m_pFirst->itemData(m_pFirst->currentIndex()).toInt();
    m_settings->secondRowCellStyle = m_pSecond->itemData(m_pSecond->currentIndex()).toInt();
    m_settings->otherRowsCellStyle = m_pOther->itemData(m_pOther->currentIndex()).toInt();
  }
}

// A zero timer runs once the event loop is reached again, by when the label can have its real
// size; updatePreview gives up on a label smaller than 8 pixels. The label is the timer's context,
// so the call is dropped if the label is destroyed first.
void CVyTableStylePage::onInitialised()
{
  if (QObject* label = m_pPreview->getHandle())
    QTimer::singleShot(0, label, [this]() { updatePreview(); });
}

CVyString CVyTableStylePage::getWindowTitle() { return CVyString(tr("Table Style")); }

// The base class handles the event first, then the picture is made anew for the label's size. Each
// call can build a whole scratch database, so this is costly while a window is being dragged.
void CVyTableStylePage::resizeEvent(CVyUIResizeEvent* event)
{
  CVyTemplatePages::resizeEvent(event);
  updatePreview();
}

void CVyTableStylePage::tableStyleClicked()
{
  if (styleDialog()) {
    styleDialog()();
  } else if (OdDbDatabase* db = activeDatabase()) {
    // The table style dialog, run to its end here: the styles are read again after it.
    CVyTableStyleDialog dialog(db, m_pDialog ? qobject_cast<QWidget*>(m_pDialog->getHandle()) : nullptr);
    dialog.exec();
  }
  // The selection goes into the record first because populateStyleComboBox selects from there. If
  // the dialog removed that style, the drawing's current one is taken instead.
  m_settings->tableStyle = CVyString(m_pStyle->currentText());
  populateStyleComboBox();
  populateCellStyleComboBox();
  updatePreview();
}

// Draws the sample again from what the widgets show, not from the record. Whenever something
// needed is missing it returns early and the last picture stays.
void CVyTableStylePage::updatePreview()
{
  if (m_pStyle->currentIndex() < 0)
    return;
  OdDbDatabase* drawing = activeDatabase();
  if (!drawing || m_pFirst->count() == 0)
    return;
  OdDbTableStylePtr style = findStyle(drawing, m_pStyle->currentText());
  const int first = m_pFirst->itemData(m_pFirst->currentIndex()).toInt();
  int second = m_pSecond->itemData(m_pSecond->currentIndex()).toInt();
  const int other = m_pOther->itemData(m_pOther->currentIndex()).toInt();
  // Without property names as headers the second row is drawn as data: a choice of 1, 2, 3 is
  // drawn as 1, 3, 3. Only the sample changes; the list keeps its selection.
  if (!m_pHeader->isChecked() && second == 2)
    second = 3;
  auto* label = qobject_cast<QLabel*>(m_pPreview->getHandle());
  if (!label || label->width() < 8 || label->height() < 8)
    return;
  // Two columns and four rows give one row each for the first and second choice and two for the
  // others. The database is declared before the widget, so it is destroyed after the widget that
  // draws from it.
  OdDbDatabasePtr db = CVyTablePreview::tablePreview(style, 2, 4, first, second, other);
  if (db.isNull())
    return;
  CVyPreviewWidget widget;
  widget.setObjectName(QStringLiteral("previewWidget"));
  widget.setFixedSize(label->size());
  widget.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  // Scaling by expanding fills the label completely; where the proportions differ, the picture is
  // larger than the label in one direction.
  if (widget.CreatePreview(db, true, true, true))
    label->setPixmap(QPixmap::fromImage(widget.GetPicture())
                       .scaled(label->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
}
