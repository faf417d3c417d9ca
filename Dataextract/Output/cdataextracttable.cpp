// The extraction table: laid out from the extracted rows, rewritten when its data link is updated,
// and placed at a picked point with its outline following the cursor.
#include <QCoreApplication>

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbTable.h"
#include "DbTableStyle.h"
#include "DbText.h"
#include "EdCommandContext.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"

#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Output/cdataextracttabletracker.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvytableutils.h"
#include "cvyuserio.h"

namespace
{
OdString od(const CVyString& text) { return OdString(text.toQString().toStdWString().c_str()); }
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
QString tr(const char* text) { return QCoreApplication::translate("CDataextractHelper", text); }

// Cell style names as cellStyle returns them; rows are recognised as title or header by comparing
// with these.
const OdString kTitle(L"_TITLE");
const OdString kHeader(L"_HEADER");

// The one set of callbacks shared by all table operations, created on first use. Each member may
// be empty, so callers test it before calling.
CDataextractHelper::TableQuestions& questions()
{
  static CDataextractHelper::TableQuestions q;
  return q;
}

// A backslash starts a formatting code in a cell's text.
OdString escapedText(const CVyString& text)
{
  QString value = text.toQString();
  value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return OdString(value.toStdWString().c_str());
}

// Maps the settings' cell style number to a row type: 1 is the title, 2 the header, and any other
// number is treated as data.
OdDb::RowType rowTypeOf(int cellStyle)
{
  switch (cellStyle) {
  case 1:
    return OdDb::kTitleRow;
  case 2:
    return OdDb::kHeaderRow;
  default:
    return OdDb::kDataRow;
  }
}

OdString cellStyleName(int cellStyle) { return OdDbTableStyle::cellStyleName(rowTypeOf(cellStyle)); }

double rowHeightOf(const OdDbTableStyle* style, int cellStyle)
{
  if (!style)
    return 0.0;
  // Room for one line of text, a third more than its height, plus the margin above and below. A
  // text height of 3 with a margin of 1 gives 3 * 4 / 3 + 2 = 6.
  return style->textHeight(rowTypeOf(cellStyle)) * 4.0 / 3.0 + 2.0 * style->vertCellMargin();
}

OdDbDatabase* activeDrawing()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// The style's cell styles and row heights on the rows; title rows merged across.
void applyRows(OdDbTable* table, const OdDbTableStyle* style, int titleCell, int headerCell, int dataCell,
               bool headersShown)
{
  const OdUInt32 rows = table->numRows(), columns = table->numColumns();
  // The style follows from the row's place. Without headers row 1 is already a data row.
  const auto styleOfRow = [&](OdUInt32 r) {
    if (r == 0)
      return titleCell;
    if (headersShown && r == 1)
      return headerCell;
    return dataCell;
  };
  for (OdUInt32 r = 0; r < rows; ++r)
    for (OdUInt32 c = 0; c < columns; ++c)
      table->setCellStyle(r, c, cellStyleName(styleOfRow(r)));
  if (style) {
    // Sets one height for the whole table first; the loop then gives each row the height of its
    // own style.
    table->setRowHeight(rowHeightOf(style, dataCell));
    for (OdUInt32 r = 0; r < rows; ++r)
      table->setRowHeight(r, rowHeightOf(style, styleOfRow(r)));
  }
  // The test looks at the cell style and not at the place, so a header or data row given the title
  // style is merged too. Rows already merged are left alone, as are tables of one column.
  for (OdUInt32 r = 0; r < rows; ++r)
    if (table->cellStyle(r, 0) == kTitle && columns > 1 && !table->isMergedCell(r, 0))
      table->mergeCells(r, r, 0, columns - 1);
}

void applyFlow(OdDbTable* table, const OdDbTableStyle* style)
{
  if (!style)
    return;
  table->setFlowDirection(style->flowDirection());
  for (OdDb::RowType type : {OdDb::kTitleRow, OdDb::kHeaderRow, OdDb::kDataRow})
    table->setAlignment(style->alignment(type), type);
}

// The first row can be merged although the user chose another cell style for it; the merge is then
// undone across the full width.
void unmergeTitleUnlessTitled(OdDbTable* table)
{
  if (table->numRows() > 0 && table->numColumns() > 1 && table->cellStyle(0, 0) != kTitle &&
      table->isMergedCell(0, 0))
    table->unmergeCells(OdCellRange(0, 0, 0, static_cast<OdInt32>(table->numColumns()) - 1));
}

// Writes a data text into a locked cell: unlocked for the write, locked again after it.
void writeLocked(OdDbTable* table, OdUInt32 row, OdUInt32 column, const CVyString& text)
{
  // State 0 clears the other flags of the cell as well, including a link or an edit mark, so links
  // have to be set after the texts are written.
  table->setCellState(row, column, 0);
  table->setTextString(row, column, escapedText(text));
  table->setCellState(row, column, OdDb::kCellStateContentLocked);
}
} // namespace

// Replaces the whole set; passing an empty TableQuestions brings back the behaviour without an
// interface.
void CDataextractHelper::setTableQuestions(const TableQuestions& q) { questions() = q; }

// A table without a database is new and is always built. One that is in a drawing keeps its cells
// and formatting when the row count fits, and is otherwise rebuilt by createTable.
int CDataextractHelper::createTableInternally(OdDbTable* table, std::vector<std::vector<CVyString>>& rows,
                                              std::vector<CVyString>& headers,
                                              const CVyRefinedDataSettings& refined,
                                              const CVyTableStyleSettings& style, OdDbDatabase* db,
                                              bool* declined, bool askLarge)
{
  if (declined)
    *declined = false;
  if (!table)
    return kError;
  const bool inDrawing = table->database() != nullptr;
  // Counts the cells before hidden columns are removed, allowing two rows for title and headers.
  // With 5 columns, 398 rows give 400 * 5 = 2000 and no question, while 399 rows give 2005 and
  // ask.
  if (askLarge && !inDrawing && (rows.size() + 2) * headers.size() > 2000) {
    if (questions().largeTable && !questions().largeTable()) {
      if (declined)
        *declined = true;
      return kError;
    }
  }
  // Must run before the checks below: it can drop columns and change the rows, and both the empty
  // test and the row count rely on the refined data.
  if (questions().refine)
    questions().refine(headers, rows, refined.columnOrder, refined.hiddenColumns, refined.sortColumn,
                       refined.sortOrder);
  if (headers.empty())
    return kError;

  const bool headersShown = style.propertyNamesAsHeaders;
  // A given drawing takes precedence, because a new table has no database of its own in which to
  // look up the style.
  if (!db)
    db = inDrawing ? table->database() : activeDrawing();
  if (!db)
    return kError;
  OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject());
  const OdDbObjectId styleId = styles.isNull() ? OdDbObjectId() : styles->getAt(od(style.tableStyle));
  // The dictionary is let go before the table is built; only the style's id is needed from here
  // on.
  styles.release();
  // A style the drawing holds but this program cannot read lays the table out with the defaults.
  if (styleId.isNull() || styleId.isErased())
    return kError;
  const int titleCell = style.firstRowCellStyle, headerCell = style.secondRowCellStyle,
            dataCell = style.otherRowsCellStyle;
  if (!inDrawing)
    return createTable(db, table, titleCell, headerCell, dataCell, styleId, headersShown, style.title, rows,
                       headers);

  // One title row, the header row if shown, and the data: 3 data rows with headers need 5. Only
  // the row count decides here; a changed number of columns does not cause a rebuild.
  const std::size_t wanted = 1 + (headersShown ? 1 : 0) + rows.size();
  if (wanted != table->numRows())
    return createTable(db, table, titleCell, headerCell, dataCell, styleId, headersShown, style.title, rows,
                       headers);

  int firstRow = -1, firstColumn = -1, lastRow = -1, lastColumn = -1;
  getLinkedCellRange(table, firstRow, firstColumn, lastRow, lastColumn);
  bool overwrite = false;
  // The user is asked only when some cell was really edited, and one answer holds for the whole
  // table. Without an installed question the edits are kept.
  if (IsCellModifiedAfterUpdate(table))
    overwrite = questions().overwriteEdited && questions().overwriteEdited();
  // With no linked cells there is nothing that the extraction may rewrite, and that counts as
  // success.
  if (firstRow < 0)
    return kNormal;
  std::size_t next = 0;
  for (int r = 0; r < static_cast<int>(table->numRows()); ++r) {
    if (r < firstRow)
      continue;
    if (r > lastRow || next >= rows.size())
      break;
    // The first linked row takes the headers when they are shown, and next moves on only for data
    // rows. With rows 1 to 4 linked, row 1 gets the headers and rows 2, 3 and 4 get rows[0],
    // rows[1] and rows[2].
    const std::vector<CVyString>& source = (r == firstRow && headersShown) ? headers : rows[next++];
    for (int c = firstColumn; c <= lastColumn && c < static_cast<int>(table->numColumns()); ++c) {
      const OdUInt32 row = static_cast<OdUInt32>(r), column = static_cast<OdUInt32>(c);
      const int state = table->cellState(row, column);
      // A single edited cell is skipped; its neighbours in the same row are still updated.
      if ((state & OdDb::kCellStateContentModifiedAfterUpdate) && !overwrite)
        continue;
      // The content lock is lifted for the write, while the other flags stay.
      table->setCellState(row, column, state & ~OdDb::kCellStateContentLocked);
      // Source texts are taken by the table's column number, not by the distance from firstColumn.
      // A cell beyond the end of its source row is emptied.
      const CVyString text = static_cast<std::size_t>(c) < source.size() ? source[c] : CVyString();
      table->setTextString(row, column, escapedText(text));
      int after = state;
      if (overwrite)
        after &= ~OdDb::kCellStateContentModifiedAfterUpdate;
      // Puts back the state read before the write, lock included. After an agreed overwrite the
      // edit mark is dropped, so the next update does not ask about this cell again.
      table->setCellState(row, column, after);
    }
  }
  return kNormal;
}

// Takes the same steps as createTableInternally up to the style lookup, but collects plain texts
// and builds no table, so there is no question about size.
int CDataextractHelper::createFileCells(std::vector<std::vector<CVyString>>& rows,
                                        std::vector<CVyString>& headers,
                                        const CVyRefinedDataSettings& refined,
                                        const CVyTableStyleSettings& style, OdDbDatabase* db,
                                        FileCells& cells)
{
  // Cleared first, so that a failure never leaves cells of an earlier call behind.
  cells = FileCells();
  if (questions().refine)
    questions().refine(headers, rows, refined.columnOrder, refined.hiddenColumns, refined.sortColumn,
                       refined.sortOrder);
  if (headers.empty())
    return kError;
  if (!db)
    db = activeDrawing();
  if (!db)
    return kError;
  OdDbDictionaryPtr styles = OdDbDictionary::cast(db->getTableStyleDictionaryId(true).openObject());
  const OdDbObjectId styleId = styles.isNull() ? OdDbObjectId() : styles->getAt(od(style.tableStyle));
  styles.release();
  if (styleId.isNull() || styleId.isErased())
    return kError;
  OdDbTableStylePtr tableStyle = OdDbTableStyle::cast(styleId.openObject());
  // The flow comes from the table style, since there is no table to ask. A style that exists but
  // cannot be read counts as top to bottom.
  cells.bottomUp = !tableStyle.isNull() && tableStyle->flowDirection() == OdDb::kBtoT;
  // The cells a table of these rows holds: the title in the first cell of its row, the headers
  // when shown, then every row, as wide as the headers.
  const std::size_t columns = headers.size();
  // Makes every row as wide as the headers: shorter rows are filled with empty texts and surplus
  // entries are dropped.
  auto rowOf = [columns](const std::vector<CVyString>& source) {
    std::vector<QString> row(columns);
    for (std::size_t c = 0; c < columns && c < source.size(); ++c)
      row[c] = source[c].toQString();
    return row;
  };
  cells.rows.reserve(rows.size() + 2);
  std::vector<QString> title(columns);
  // The first entry exists because an empty header list was turned away above.
  title[0] = style.title.toQString();
  cells.rows.push_back(std::move(title));
  if (style.propertyNamesAsHeaders)
    cells.rows.push_back(rowOf(headers));
  for (const std::vector<CVyString>& row : rows)
    cells.rows.push_back(rowOf(row));
  return kNormal;
}

// Works for new tables and for rebuilds alike. The steps depend on each other: style, old merges
// and links removed, size, cell styles, texts, flow, and last the column widths, which are
// measured on the finished cells.
int CDataextractHelper::createTable(OdDbDatabase* db, OdDbTable* table, int titleCell, int headerCell,
                                    int dataCell, const OdDbObjectId& styleId, bool headersShown,
                                    const CVyString& title, const std::vector<std::vector<CVyString>>& rows,
                                    const std::vector<CVyString>& headers)
{
  // Defaults are set before the style, so that they cannot replace the style chosen below.
  if (!table->database() && db)
    table->setDatabaseDefaults(db);
  OdDbTableStylePtr style = OdDbTableStyle::cast(styleId.openObject());
  if (!style.isNull())
    table->setTableStyle(styleId);
  else if (db && !OdDbTableStyle::cast(db->getCTABLESTYLE().openObject()).isNull())
    table->setTableStyle(db->getCTABLESTYLE());
  // Read back from the table, because it may now be using the drawing's current style instead of
  // the requested one.
  style = OdDbTableStyle::cast(table->tableStyle().openObject());
  if (style.isNull()) {
    // No readable style: the heights, margins and flow of a default one.
    style = OdDbTableStyle::createObject();
    if (db)
      style->setDatabaseDefaults(db);
  }

  // A rebuild starts from plain cells.
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    for (OdUInt32 c = 0; c < table->numColumns(); ++c)
      if (table->isMergedCell(r, c)) {
        // The call fills in the whole merged range, so unmerging at its first cell clears it and
        // the loop does not meet it again.
        OdCellRange merged;
        table->isMergedCell(r, c, &merged);
        table->unmergeCells(merged);
      }
  // The cells are unlinked from here on, and this method does not link them again; that is left to
  // the caller, as insertTable does.
  table->removeDataLink();
  // At least one column, so that the title has a cell even without headers.
  const OdUInt32 columns = static_cast<OdUInt32>(std::max<std::size_t>(headers.size(), 1));
  const OdUInt32 rowCount = static_cast<OdUInt32>(rows.size() + 1 + (headersShown ? 1 : 0));
  table->setNumColumns(columns);
  table->setNumRows(rowCount);
  for (OdUInt32 r = 0; r < rowCount; ++r)
    for (OdUInt32 c = 0; c < columns; ++c) {
      // Locked cells of an earlier layout have to be unlocked before their texts can be cleared.
      table->setCellState(r, c, 0);
      table->setTextString(r, c, OdString());
    }
  // Only this table goes without a header row; the style is shared by other tables.
  table->suppressTitleRow(false);
  table->suppressHeaderRow(!headersShown);
  applyRows(table, style.get(), titleCell, headerCell, dataCell, headersShown);

  // Rows by their place, not their cell style: the user may give the title row any cell style.
  const OdUInt32 firstData = headersShown ? 2 : 1;
  for (OdUInt32 r = 0; r < rowCount; ++r) {
    if (r == 0) {
      if (!title.isEmpty()) {
        // The title cell is left unlocked, in contrast to the header and data cells below.
        table->setCellState(r, 0, 0);
        table->setTextString(r, 0, escapedText(title));
      }
      continue;
    }
    const std::vector<CVyString>* source = nullptr;
    if (r < firstData)
      source = &headers;
    else if (r - firstData < rows.size())
      source = &rows[r - firstData];
    // Rows shorter than the table get empty cells, which are locked like the others.
    for (OdUInt32 c = 0; c < columns; ++c)
      writeLocked(table, r, c, source && c < source->size() ? (*source)[c] : CVyString());
  }
  applyFlow(table, style.get());
  unmergeTitleUnlessTitled(table);

  for (OdUInt32 c = 0; c < columns; ++c) {
    double width = 0.0;
    // A merged title is left out, as otherwise a long title would stretch a single column. If all
    // cells of a column are left out, the width stays 0 and the column keeps the width it has.
    for (OdUInt32 r = 0; r < rowCount; ++r)
      if (!(table->isMergedCell(r, c) && table->cellStyle(r, 0) == kTitle))
        width = std::max(width, getTextObjectWidth(table, r, c));
    if (width > 0.0)
      table->setColumnWidth(c, width);
  }
  return kNormal;
}

// Measures the cell's text by building a temporary text entity in the matching text style and
// height and taking its extents. The entity is never added to a drawing.
double CDataextractHelper::getTextObjectWidth(const OdDbTable* table, OdUInt32 row, OdUInt32 column)
{
  OdDbDatabase* db = table->database() ? table->database() : activeDrawing();
  QString text = qs(table->textString(row, column));
  if (!text.isEmpty() && CVyTableUtils::IsExcelFormulationFeatureEnabled())
    text = qs(CVyTableUtils::GetTextStringFromValue(table, static_cast<int>(row), static_cast<int>(column)));
  OdDbObjectId textStyle = table->textStyle(OdDb::kDataRow);
  const OdString cellStyle = table->cellStyle(row, 0);
  // The first cell of the row stands for the whole row's style. A suppressed header or title, or
  // one without a text style, falls back to the data style.
  if (cellStyle == kHeader && !table->isHeaderSuppressed() && !table->textStyle(OdDb::kHeaderRow).isNull())
    textStyle = table->textStyle(OdDb::kHeaderRow);
  else if (cellStyle == kTitle && !table->isTitleSuppressed() && !table->textStyle(OdDb::kTitleRow).isNull())
    textStyle = table->textStyle(OdDb::kTitleRow);
  if (textStyle.isNull())
    if (OdDbTableStylePtr style = OdDbTableStyle::cast(table->tableStyle().openObject()))
      textStyle = style->textStyle(OdDb::kDataRow);
  const double height = table->textHeight(row, column);
  double actual = 0.0;
  if (!text.isEmpty()) {
    OdDbTextPtr probe = OdDbText::createObject();
    if (db)
      probe->setDatabaseDefaults(db);
    if (!textStyle.isNull())
      probe->setTextStyle(textStyle);
    if (height > 0.0)
      probe->setHeight(height);
    probe->setTextString(OdString(text.toStdWString().c_str()));
    OdGeExtents3d extents;
    if (probe->getGeomExtents(extents) == eOk && extents.isValidExtents())
      actual = extents.maxPoint().x - extents.minPoint().x;
  }
  const double minimum = db && db->getMEASUREMENT() == OdDb::kMetric ? 12.5 : 1.0;
  // The text's width plus its height and the horizontal margin, with a lower bound. In a metric
  // drawing a text 20 wide and 2.5 high with margin 1.5 gives 24; an empty cell would give 4 and
  // is raised to 12.5.
  return std::max(minimum, actual + height + table->horzCellMargin());
}

void CDataextractHelper::getLinkedCellRange(const OdDbTable* table, int& firstRow, int& firstColumn,
                                            int& lastRow, int& lastColumn)
{
  firstRow = firstColumn = lastRow = lastColumn = -1;
  if (!table)
    return;
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    for (OdUInt32 c = 0; c < table->numColumns(); ++c) {
      if (!(table->cellState(r, c) & OdDb::kCellStateLinked))
        continue;
      // Cells are visited row by row, so the first linked cell fixes the first row and column, and
      // later ones can only extend the last row and column. Links in rows 1 to 4 and columns 0 to
      // 2 give 1, 0, 4, 2.
      if (firstRow < 0) {
        firstRow = lastRow = static_cast<int>(r);
        firstColumn = lastColumn = static_cast<int>(c);
      }
      lastRow = std::max(lastRow, static_cast<int>(r));
      lastColumn = std::max(lastColumn, static_cast<int>(c));
    }
}

// Stops at the first edited cell. Unlinked cells are checked too, not just those in the linked
// range.
bool CDataextractHelper::IsCellModifiedAfterUpdate(const OdDbTable* table)
{
  if (!table)
    return false;
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    for (OdUInt32 c = 0; c < table->numColumns(); ++c)
      if (table->cellState(r, c) & OdDb::kCellStateContentModifiedAfterUpdate)
        return true;
  return false;
}

// The table must already be laid out and is not yet in the drawing; it is added only after a point
// was picked, so giving up leaves the drawing as it was.
int CDataextractHelper::insertTable(OdEdCommandContext* context, OdDbTable* table,
                                    const CVyString& templatePath)
{
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : ACTIVE_DOCUMENT();
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!io || !db || !table)
    return kError;
  io->InitgetKeywords(0, CVyKeywordArray());
  CVyString prompt = io->GetPrompt(CVyString(tr("Specify insertion point")));
  // A batch run formats no prompt; the question still shows.
  if (prompt.isEmpty())
    prompt = CVyString(tr("Specify insertion point") + QStringLiteral(": "));
  // The layout is generated first because the extents used for the outline are taken from it.
  table->generateLayout();
  OdGeExtents3d extents;
  table->getGeomExtents(extents);
  CDataextractTableTracker tracker(document);
  tracker.SetWorkingPlane(OdGePlane(db->getUCSORG(), db->getUCSXDIR(), db->getUCSYDIR()));
  // Without valid extents the question is still asked, just with no outline at the cursor.
  if (extents.isValidExtents())
    tracker.setPolyline(extents.minPoint(), extents.maxPoint());
  OdGePoint3d point;
  for (;;) {
    const int result = io->AskPoint(prompt, nullptr, &tracker, true, point);
    if (result == kCancel) {
      // Answering no to the cancel question returns to the point prompt. With no question
      // installed, the first cancel ends the insertion.
      if (!questions().cancelInsertion || questions().cancelInsertion())
        return kCancel;
      continue;
    }
    if (result != kNormal)
      return result;
    break;
  }
  table->setPosition(point);
  auto* vy = dynamic_cast<CVyDatabase*>(db);
  // The program's own database type names the block being worked in; any other database falls back
  // to the block of its active layout.
  const OdDbObjectId space = vy ? vy->GetActiveBlockId() : db->getActiveLayoutBTRId();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject(OdDb::kForWrite));
  if (block.isNull())
    return kError;
  // Appending comes before tagging, since the link functions work in the drawing the table belongs
  // to.
  block->appendOdDbEntity(table);
  attachTableXData(table, templatePath);
  // The link is found through the table's tag, so this has to follow attachTableXData.
  linkTableCells(table, getDatalinkFromTable(table));
  // Rebuilds the table's graphics after the cells were linked, so that what is shown matches the
  // final state.
  table->recomputeTableBlock(true);
  return kNormal;
}
