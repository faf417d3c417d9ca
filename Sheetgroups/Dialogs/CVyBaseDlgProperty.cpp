/*
 * Gives property dialogs their common parts: a scrolling column of boxes, two-column tables with a
 * label and a value per row, and the step that writes the new-sheet location and template cells
 * into a subset. A click in a table starts editing of that row's value through one shared slot.
 * When the dialog is shown, the label columns get their minimum width from their contents.
 */
#include "Sheetgroups/Dialogs/CVyBaseDlgProperty.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Sheetgroups/Dialogs/CVyCustomHeaderView.h"
#include "Sheetgroups/Dialogs/CVyEditDelegate.h"
#include "cvyqtscrollareawidgetcontents.h"
#include "Sheetgroups/Dialogs/CVySheetGroupProjectGroupBox.h"
#include "Sheetgroups/Dialogs/CVyTableResizeHandler.h"
#include "Sheetgroups/include/csheetgroupshelper.h"

// Shared by the dialogs. The QPointer turns null when the button is destroyed, which is what
// focusOkButton tests before it sets the focus.
QPointer<QPushButton> CVyBaseDlgProperty::pGlobalOkButton;

CVyBaseDlgProperty::CVyBaseDlgProperty(QWidget* parent)
  : CVyDialog(parent, false, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
  setMinimumSize(470, 560);
}

CVyBaseDlgProperty::~CVyBaseDlgProperty() = default;

void CVyBaseDlgProperty::showEvent(QShowEvent* event)
{
  CVyDialog::showEvent(event);
  // Found at show time, since tables are created after this base is constructed. Those with
  // another kind of header are passed over.
  for (QTableWidget* table : findChildren<QTableWidget*>())
    if (auto* header = qobject_cast<CVyCustomHeaderView*>(table->horizontalHeader()))
      header->setFirstSectionMinimum(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(0));
}

void CVyBaseDlgProperty::createTable(QTableWidget*& table, CVySheetGroupProjectGroupBox* box,
                                     const QStringList& labels)
{
  table = new QTableWidget(box);
  box->setContentWidget(table);
  // The custom headers go in before the calls below that hide and size them, because replacing a
  // header later would lose those settings.
  table->setHorizontalHeader(new CVyCustomHeaderView(Qt::Horizontal, table, {0.33}));
  table->setVerticalHeader(new CVyCustomHeaderView(Qt::Vertical, table));
  table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  table->setFrameShape(QFrame::NoFrame);
  // Without scroll bars of its own the table grows to its contents, and scrolling is left to the
  // surrounding column.
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  table->setWordWrap(false);
  table->setAutoScroll(false);
  // No user action opens an editor by itself; OnCellClicked does it in code, which this setting
  // does not prevent.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setDropIndicatorShown(false);
  table->setDragDropOverwriteMode(false);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->verticalHeader()->setMinimumSectionSize(20);
  table->verticalHeader()->setDefaultSectionSize(20);
  table->setColumnCount(2);
  table->setItemDelegate(new CVyEditDelegate(table, {1}, this));
  // Rows and columns must exist before the loop, since setItem does not place an item outside the
  // table's size.
  table->setRowCount(labels.size());
  for (int row = 0; row < labels.size(); ++row) {
    table->setItem(row, 0, new QTableWidgetItem(labels.at(row)));
    table->setItem(row, 1, new QTableWidgetItem());
  }
  new CVyTableResizeHandler(table);
  connect(table, &QTableWidget::cellClicked, this, &CVyBaseDlgProperty::OnCellClicked);
}

// Looking at direct children is enough: a subset nested deeper can only be reached through a
// subset that is itself a direct child.
bool CVyBaseDlgProperty::hasSubsetAsDecendent(const dst::OdSmSubsetPtr& subset)
{
  if (subset.isNull())
    return false;
  dst::OdSmEnum<dst::OdSmComponent> components = subset->getSheetEnumerator();
  for (dst::OdSmComponentPtr component = components.next(); !component.isNull();
       component = components.next())
    if (dynamic_cast<dst::OdSmSubset*>(component.get()))
      return true;
  return false;
}

void CVyBaseDlgProperty::OnCellClicked(int row, int)
{
  // The table comes from the signal's sender, so one slot serves every table made by createTable.
  // Called directly there is no sender and nothing happens.
  auto* table = qobject_cast<QTableWidget*>(sender());
  if (!table)
    return;
  // Column 1 whatever was clicked, so a click on the label also edits the value beside it.
  const QModelIndex index = table->model()->index(row, 1);
  table->setCurrentIndex(index);
  table->edit(index);
}

void CVyBaseDlgProperty::focusOkButton()
{
  if (pGlobalOkButton)
    pGlobalOkButton->setFocus(Qt::OtherFocusReason);
}

// Works by comparing three texts: the stored one, the one shown at the start and the one now in
// the cell. The returned flags tell which of the two settings really changed.
CVyBaseDlgProperty::CreationChanges CVyBaseDlgProperty::applyCreationCells(dst::OdSmSubset* subset,
                                                                         const CreationCells& cells)
{
  const auto qs = [](const OdString& text) { return QString::fromStdWString(text.str()); };
  const auto od = [](const QString& text) { return OdString(text.toStdWString()); };
  CreationChanges changes;
  dst::OdSmFileReferencePtr location = subset->getNewSheetLocation();
  dst::OdSmDbLayoutReferencePtr sheetTemplate = subset->getDefDwtLayout();
  // A cell still equal to what was shown leaves the reference alone, even if the stored text
  // differs. With "sheets" stored and "D:/job/sheets" shown, an untouched cell keeps "sheets" and
  // reports no change.
  const bool locationUntouched = !location.isNull() && cells.location == cells.shownLocation;
  const bool templateUntouched = !sheetTemplate.isNull() && cells.templateName == cells.shownTemplateName &&
                                 cells.templateFile == cells.shownTemplateFile;
  // Worked out before anything is written, because the comparison needs the old stored text.
  // Typing "sheets" over the shown full path is written but reports no change, as it equals what
  // was stored.
  changes.location = location.isNull() ? !cells.location.isEmpty()
                                       : !locationUntouched && qs(location->getFileName()) != cells.location;
  // Without a template reference, only a layout name counts; a file name alone neither creates one
  // nor reports a change.
  changes.sheetTemplate =
    sheetTemplate.isNull() ? !cells.templateName.isEmpty()
                           : !templateUntouched && (qs(sheetTemplate->getName()) != cells.templateName ||
                                                    qs(sheetTemplate->getFileName()) != cells.templateFile);
  if (!location.isNull()) {
    if (!locationUntouched)
      location->setFileName(od(cells.location));
  } else if (!cells.location.isEmpty()) {
    CSheetgroupsHelper::createSmFileReference(subset, CVyString(cells.location));
  }
  if (!sheetTemplate.isNull()) {
    // Name and file are written as a pair even if one cell was edited. Emptied cells store empty
    // texts; the reference itself stays.
    if (!templateUntouched) {
      sheetTemplate->setName(od(cells.templateName));
      sheetTemplate->setFileName(od(cells.templateFile));
    }
  } else if (!cells.templateName.isEmpty()) {
    CSheetgroupsHelper::createSmDbLayoutReference(subset, CVyString(cells.templateName),
                                                  CVyString(cells.templateFile));
  }
  return changes;
}

QVBoxLayout* CVyBaseDlgProperty::createScrollColumn(QVBoxLayout* dialogLayout, QWidget*& contents)
{
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Handed back through the parameter, so the caller can use it as parent for the boxes it adds to
  // the returned layout.
  contents = new CVyQtScrollAreaWidgetContents(scroll);
  auto* boxes = new QVBoxLayout(contents);
  boxes->setContentsMargins(6, 0, 6, 0);
  // Set after the layout exists, as QScrollArea needs in order to size the widget; from here the
  // scroll area owns it.
  scroll->setWidget(contents);
  dialogLayout->addWidget(scroll, 1);
  return boxes;
}

QString CVyBaseDlgProperty::cellText(const QTableWidget* table, int row)
{
  // A null table and a cell without an item both read as empty text.
  const QTableWidgetItem* item = table ? table->item(row, 1) : nullptr;
  return item ? item->text() : QString();
}
