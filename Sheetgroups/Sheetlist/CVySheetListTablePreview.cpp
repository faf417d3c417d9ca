// The table style chosen in the sheet list table dialog and the preview of a sample table in it,
// drawn in a scratch drawing so that the user's drawing stays as it was.
#include <QComboBox>
#include <QCoreApplication>
#include <QTableWidget>

#include "AbstractViewPE.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbText.h"
#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "Sheetgroups/Sheetlist/CVyDlgSheetListTable.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

namespace
{
// Looks up the table style chosen in the dialog and builds a sample table in a new drawing to show
// it. The style is cloned into that drawing first, and the later changes to heights and alignment
// touch only the clone. The table is filled with sample texts, measured, laid out again and added
// to model space before the view is zoomed to it. The finished drawing is returned, or null when
// no host, size or style allows one.
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// The extents of a sample text as a cell style of the style writes it.
OdGeExtents3d sampleExtents(OdDbDatabase* db, const OdDbTableStyle* style, OdDb::RowType type,
                            const QString& text)
{
  // Stays invalid when the text is empty, which callers must test before using it as a width.
  OdGeExtents3d extents;
  if (text.isEmpty())
    return extents;
  // The probe serves for measuring only and is not added to the drawing.
  OdDbTextPtr probe = OdDbText::createObject();
  probe->setDatabaseDefaults(db);
  if (!style->textStyle(type).isNull())
    probe->setTextStyle(style->textStyle(type));
  probe->setHeight(style->textHeight(type));
  probe->setTextString(od(text));
  probe->getGeomExtents(extents);
  return extents;
}
} // namespace

// Looks the style up by its displayed name in the active drawing on each call. The result is null
// without a selection, without a drawing, or when the name no longer leads to a table style.
OdDbTableStylePtr CVyDlgSheetListTable::getCurrentTableStylePtr() const
{
  if (!m_styles || m_styles->currentIndex() < 0)
    return OdDbTableStylePtr();
  const QString name = m_styles->currentText();
  OdDbDatabase* db = activeDrawing();
  if (!db)
    return OdDbTableStylePtr();
  OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject());
  if (styles.isNull())
    return OdDbTableStylePtr();
  return OdDbTableStyle::cast(styles->getAt(od(name), OdDb::kForRead));
}

// Returns the id of the clone in the target, or null on failure. The id in the source drawing is
// of no use there, so it is translated through the mapping that the cloning fills. A style of the
// same name in the target is replaced, so a new drawing's own "Standard" gives way to the chosen
// one.
OdDbObjectId CVyDlgSheetListTable::copyTableStyle(OdDbTableStyle* style, OdDbDatabase* target)
{
  if (!style || !target || !style->database())
    return OdDbObjectId();
  const OdDbObjectId dictionary = target->getTableStyleDictionaryId(true);
  OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
  mapping->setDestDb(target);
  OdDbObjectIdArray ids;
  ids.append(style->objectId());
  try {
    target->wblockCloneObjects(ids, dictionary, *mapping, OdDb::kDrcReplace, false);
  } catch (const OdError&) {
    return OdDbObjectId();
  }
  OdDbIdPair pair(style->objectId());
  return mapping->compute(pair) ? pair.value() : OdDbObjectId();
}

// The column matters for headings alone: column 2 of the preview takes its text from row 2 of the
// column list. A column beyond the list gets an empty text.
CVyString CVyDlgSheetListTable::getCellNameForPreview(int kind, int column) const
{
  switch (kind) {
  case kHeaderCell: {
    QTableWidgetItem* item = m_columns ? m_columns->item(column, 1) : nullptr;
    return CVyString(item ? item->text() : QString());
  }
  case kSubheaderCell:
    return CVyString(QCoreApplication::translate("CVyDlgSheetListTable", "Subheader"));
  case kDataCell:
    return CVyString(QCoreApplication::translate("CVyDlgSheetListTable", "Data"));
  default:
    return CVyString();
  }
}

OdDbDatabasePtr CVyDlgSheetListTable::generateTablePreview(OdDbTableStyle* chosen, int columns, int rows)
{
  if (columns <= 0 || rows <= 0)
    return OdDbDatabasePtr();
  OdDbHostAppServices* host = nullptr;
  // The program's host services are preferred; without them those of the source drawing are
  // borrowed. A new drawing cannot be made without either.
  if (CVySystemServices* services = GetVySystemServices())
    host = services->GetHostAppServices();
  OdDbDatabase* source = chosen ? chosen->database() : activeDrawing();
  if (!host && source)
    host = source->appServices();
  if (!host)
    return OdDbDatabasePtr();
  OdDbDatabasePtr db = host->createDatabase(true, OdDb::kEnglish);
  OdDbObjectId copyId;
  if (chosen) {
    copyId = copyTableStyle(chosen, db);
  } else {
    // No style in the drawing yet: the "Standard" its new table gets.
    OdDbDictionaryPtr styles =
      OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject(OdDb::kForWrite));
    OdDbTableStylePtr standard = OdDbTableStyle::createObject();
    standard->setDatabaseDefaults(db);
    copyId = styles->setAt(L"Standard", standard);
  }
  // A failed copy leaves a null id, which ends here as a null style and so as no preview.
  OdDbTableStylePtr style = OdDbTableStyle::cast(copyId.openObject(OdDb::kForWrite));
  if (style.isNull())
    return OdDbDatabasePtr();
  // Fixed heights keep the sample at one scale, whatever heights the chosen style has.
  style->setTextHeight(2.0, OdDb::kDataRow);
  style->setTextHeight(2.0, OdDb::kHeaderRow);
  style->setTextHeight(2.1, OdDb::kTitleRow);
  style->setAlignment(OdDb::kMiddleCenter, OdDb::kAllRowTypes);

  OdDbBlockTableRecordPtr model =
    OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  db->setCTABLESTYLE(copyId);
  OdDbTablePtr table = OdDbTable::createObject();
  table->setDatabaseDefaults(db);
  table->setPosition(OdGePoint3d(0.0, 9.0, 0.0));
  table->setTableStyle(copyId);
  table->setSize(static_cast<OdUInt32>(rows), static_cast<OdUInt32>(columns));
  table->setColumnWidth(4.0);
  table->setRowHeight(1.0);
  table->generateLayout();
  const OdUInt32 lastColumn = static_cast<OdUInt32>(columns - 1);
  // Merging makes sense only from two columns on; a single title cell already spans the table.
  if (lastColumn > 0)
    table->mergeCells(0, 0, 0, lastColumn);
  const OdString title = OdDbTableStyle::cellStyleName(OdDb::kTitleRow);
  const OdString header = OdDbTableStyle::cellStyleName(OdDb::kHeaderRow);
  const OdString data = OdDbTableStyle::cellStyleName(OdDb::kDataRow);
  table->setCellStyle(0, 0, title);
  table->setTextString(0, 0, od(m_title.toQString()));
  if (rows > 1)
    for (int i = 0; i < columns; ++i) {
      table->setCellStyle(1, static_cast<OdUInt32>(i), header);
      table->setTextString(1, static_cast<OdUInt32>(i),
                           od(getCellNameForPreview(kHeaderCell, i).toQString()));
    }
  const bool subheaders = showSubheader();
  for (int r = 2; r < rows; ++r) {
    const OdUInt32 row = static_cast<OdUInt32>(r);
    // Two groups are suggested by fixed rows: with 8 rows and subheaders on, rows 2 and 5 are
    // subheaders and rows 3, 4, 6 and 7 hold data.
    const bool sub = subheaders && (r == 2 || r == 5);
    if (sub && lastColumn > 0)
      table->mergeCells(row, row, 0, lastColumn);
    for (int i = 0; i < columns; ++i) {
      table->setCellStyle(row, static_cast<OdUInt32>(i), sub ? header : data);
      table->setTextString(row, static_cast<OdUInt32>(i),
                           od(getCellNameForPreview(sub ? kSubheaderCell : kDataCell, i).toQString()));
    }
  }
  table->setFlowDirection(style->flowDirection());
  // Every column as wide as the sample data and the first heading together.
  OdGeExtents3d joined =
    sampleExtents(db, style, OdDb::kDataRow, getCellNameForPreview(kDataCell, 0).toQString());
  const OdGeExtents3d heading =
    sampleExtents(db, style, OdDb::kHeaderRow, getCellNameForPreview(kHeaderCell, 0).toQString());
  // Both probes sit at the same default position, so joining them gives roughly the wider one, not
  // the sum: widths of 6 and 10 give 10. An empty heading has no valid extents and is left out.
  if (heading.isValidExtents())
    joined.addExt(heading);
  if (joined.isValidExtents())
    table->setColumnWidth(joined.maxPoint().x - joined.minPoint().x);
  for (int r = 0; r < rows; ++r) {
    const OdUInt32 row = static_cast<OdUInt32>(r);
    OdDb::RowType type = OdDbTableStyle::rowTypeOfCellStyle(table->cellStyle(row, 0));
    // A cell style that matches no known row type is measured as data, so textHeight is asked for
    // a definite row type.
    if (type == OdDb::kUnknownRow)
      type = OdDb::kDataRow;
    // Rows are twice as high as their text: 4.2 for the title, 4.0 for headings and data.
    table->setRowHeight(row, 2.0 * style->textHeight(type));
  }
  // Widths and heights have changed since the first layout, so it has to be worked out again
  // before the table is drawn.
  table->generateLayout();
  model->appendOdDbEntity(table);
  table->recomputeTableBlock(true);

  // Zooming comes after the table is in model space and its graphics are built, as the extents are
  // taken from what is there.
  if (OdDbObjectPtr viewport = db->activeViewportId().openObject(OdDb::kForWrite)) {
    OdAbstractViewPEPtr view = OdAbstractViewPE::of(viewport);
    if (!view.isNull())
      view->zoomExtents(viewport, nullptr, 1.02);
  }
  db->setLWDISPLAY(false);
  return db;
}
