// Filling a sheet list table: rows and columns to the components and column settings, cell
// styles and heights, the header, one row per sheet or subheader, the title, alignment and the
// column widths; hyperlink fields for sheet numbers and titles.
#include <algorithm>
#include <map>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "DbDictionary.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbText.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "ResBuf.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/Sheetlist/CVyDlgSheetListTable.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "SummInfo.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvytableutils.h"

using namespace dst;

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
// Goes through std::wstring, the counterpart of qs, so text passes between Qt and the drawing
// library as wide characters.
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// Null when no document is active; updateTable uses it as the last choice for its drawing.
OdDbDatabase* activeDrawing()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// An empty path stands for "no drawing": a null sheet or one without a layout reference gives it,
// and DrawingCache::get then tries no load.
QString drawingPathOf(const OdSmSheet* sheet)
{
  const OdSmDbLayoutReferencePtr layout = sheet ? sheet->getLayout() : OdSmDbLayoutReferencePtr();
  return layout.isNull() ? QString() : qs(layout->resolveFileName());
}

// The text height is enlarged by a third for the line, and the vertical margin counts twice, above
// and below. Text of 0.18 with a margin of 0.06 gives 0.24 + 0.12 = 0.36.
double cellStyleHeight(const OdDbTableStyle* style, OdDb::RowType type)
{
  return style->textHeight(type) * 4.0 / 3.0 + 2.0 * style->vertCellMargin();
}

// Each sheet's drawing read once per fill; a drawing that fails stays absent.
class DrawingCache
{
public:
  // The cache keeps ownership, so the returned pointer is good as long as the cache lives. Null
  // means an empty path, no such file or a failed load.
  OdDbDatabase* get(const QString& path)
  {
    auto found = m_drawings.find(path);
    if (found != m_drawings.end())
      return found->second.get();
    OdDbDatabasePtr db;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
      try {
        db = CVySheetSetPublishList::loadDrawing(CVyString(path));
      } catch (const OdError&) {
        db.release();
      }
    }
    // A null result is stored as well, so a missing or unreadable drawing is tried once per fill
    // and not again for each of its cells.
    return m_drawings.emplace(path, db).first->second.get();
  }

private:
  std::map<QString, OdDbDatabasePtr> m_drawings;
};

// Needs a non-null drawing; updateTable writes its error text before coming here without one.
// Types without a summary field end in the default case as an empty string.
QString summaryText(OdDbDatabase* drawing, int type)
{
  OdDbDatabaseSummaryInfoPtr info = oddbGetSummaryInfo(drawing);
  if (info.isNull())
    return QString();
  switch (type) {
  case kCellDrawingTitle:
    return qs(info->getTitle());
  case kCellDrawingSubject:
    return qs(info->getSubject());
  case kCellDrawingAuthor:
    return qs(info->getAuthor());
  case kCellDrawingKeywords:
    return qs(info->getKeywords());
  case kCellDrawingComments:
    return qs(info->getComments());
  case kCellDrawingHyperlinkBase:
    return qs(info->getHyperlinkBase());
  case kCellDrawingLastSavedBy:
    return qs(info->getLastSavedBy());
  case kCellDrawingRevisionNumber:
    return qs(info->getRevisionNumber());
  default:
    return QString();
  }
}

// Takes the times from the file itself, not from the drawing's contents.
QString fileTime(const QString& path, bool created)
{
  const QFileInfo info(path);
  QDateTime time = created ? info.birthTime() : info.lastModified();
  if (!time.isValid())
    time = info.lastModified(); // file systems that keep no birth time
  // The C locale keeps month names and AM/PM in English whatever the user's locale. The
  // single-letter fields have no leading zeros: 14:07:09 becomes "2.7.9 PM".
  return QLocale::c().toString(time, QStringLiteral("dd MMMM yyyy h.m.s AP"));
}

QString editingTime(OdDbDatabase* drawing) { return qs(drawing->getTDINDWG().strftime(L"%M")); }

// The name must match exactly, case included, and the first match wins. An empty string comes back
// when the sheet has no property bag or no fitting entry.
QString customPropertyText(const OdSmSheet* sheet, const QString& name)
{
  const OdSmCustomPropertyBagPtr bag = sheet->getCustomPropertyBag();
  if (bag.isNull())
    return QString();
  for (const OdSmCustomPropertyBag::Entry& entry : bag->properties()) {
    if (entry.value.isNull() || !CSheetgroupsHelper::isValidCustomProperty(entry.value->getValue()))
      continue;
    // The flags are compared for equality, not tested as a bit, so a value with a further flag set
    // is passed over.
    if (entry.value->getFlags() == OdSmCustomPropertyValue::kSheetProperty && qs(entry.name) == name)
      return CSheetgroupsHelper::getCustomProperty(entry.value->getValue()).toQString();
  }
  return QString();
}

// Does nothing for an unmerged cell. Otherwise it first splits the whole merged area the cell
// belongs to, which may reach beyond this row, and then the row between the two columns.
void unmergeRowAt(OdDbTable* table, OdUInt32 row, OdUInt32 column, OdInt32 left, OdInt32 right)
{
  OdCellRange merged;
  if (table->isMergedCell(row, column, &merged)) {
    table->unmergeCells(merged);
    table->unmergeCells(OdCellRange(static_cast<OdInt32>(row), left, static_cast<OdInt32>(row), right));
  }
}

void mergeRow(OdDbTable* table, OdUInt32 row, OdInt32 left, OdInt32 right)
{
  // A range one column wide has nothing to merge; the cell stays as it is.
  if (right <= left)
    return;
  // Old merges in the row are undone first, so that the new one starts from single cells even if
  // the range has changed its width since the last fill.
  table->unmergeCells(OdCellRange(static_cast<OdInt32>(row), left, static_cast<OdInt32>(row), right));
  table->mergeCells(row, row, static_cast<OdUInt32>(left), static_cast<OdUInt32>(right));
}

// Writes a cell the program fills: unlocked for the write, content-locked after.
void writeCell(OdDbTable* table, OdUInt32 row, OdUInt32 column, const QString& text,
               const OdDbObjectId& field = OdDbObjectId())
{
  table->setCellState(row, column, OdDb::kCellStateNone);
  table->setTextString(row, column, od(text));
  // Set after the text, so a cell with a field ends up showing the field. With a null id the plain
  // text stays.
  if (!field.isNull())
    table->setFieldId(row, column, field);
  // This replaces the whole state, so a cell just written carries no mark of a change by hand and
  // the next fill may write it again.
  table->setCellState(row, column, OdDb::kCellStateContentLocked);
}

// Measures through a temporary text entity that is not added to the drawing. Empty text and text
// without valid extents count as 0, which leaves the column to the minimum in sizeColumns.
double measuredWidth(OdDbDatabase* db, const QString& text, const OdDbObjectId& style, double height)
{
  if (text.isEmpty())
    return 0.0;
  OdDbTextPtr probe = OdDbText::createObject();
  // The defaults go in first because the style and height set below must override them.
  if (db)
    probe->setDatabaseDefaults(db);
  if (!style.isNull())
    probe->setTextStyle(style);
  if (height > 0.0)
    probe->setHeight(height);
  probe->setTextString(od(text));
  OdGeExtents3d extents;
  if (probe->getGeomExtents(extents) != eOk || !extents.isValidExtents())
    return 0.0;
  return extents.maxPoint().x - extents.minPoint().x;
}

// Gives each column of the range the width of its widest cell: text width plus one text height
// plus the horizontal margin, but no less than the minimum. In a metric drawing, text 20 wide and
// 2.5 high with a margin of 1.5 asks for 24; text 5 wide asks for 9 and gets 12.5.
void sizeColumns(OdDbTable* table, const OdCellRange& range, OdDbDatabase* db, const OdDbTableStyle* style)
{
  const bool metric = db && db->getMEASUREMENT() == OdDb::kMetric;
  const double minimum = metric ? 12.5 : 1.0;
  for (OdInt32 j = range.m_leftColumn; j <= range.m_rightColumn; ++j) {
    double w = 0.0;
    for (OdInt32 i = range.m_topRow; i <= range.m_bottomRow; ++i) {
      const OdUInt32 row = static_cast<OdUInt32>(i), column = static_cast<OdUInt32>(j);
      // Merged cells are left out, otherwise a long subheader spanning the row would stretch the
      // single column it starts in.
      if (table->isMergedCell(row, column))
        continue;
      QString text = qs(table->textString(row, column));
      if (!text.isEmpty() && CVyTableUtils::IsExcelFormulationFeatureEnabled())
        text = qs(CVyTableUtils::GetTextStringFromValue(table, i, j));
      // The data style is the starting point. Header and title rows replace it when that row kind
      // is not suppressed and has a text style of its own, and the table style's data row is the
      // last resort.
      OdDbObjectId textStyle = table->textStyle(OdDb::kDataRow);
      const OdString cellStyle = table->cellStyle(row, 0);
      if (cellStyle == OdString(L"_HEADER") && !table->isHeaderSuppressed() &&
          !table->textStyle(OdDb::kHeaderRow).isNull())
        textStyle = table->textStyle(OdDb::kHeaderRow);
      else if (cellStyle == OdString(L"_TITLE") && !table->isTitleSuppressed() &&
               !table->textStyle(OdDb::kTitleRow).isNull())
        textStyle = table->textStyle(OdDb::kTitleRow);
      if (textStyle.isNull() && style)
        textStyle = style->textStyle(OdDb::kDataRow);
      const double height = table->textHeight(row, column);
      const double candidate =
        std::max(minimum, measuredWidth(db, text, textStyle, height) + height + table->horzCellMargin());
      w = std::max(w, candidate);
    }
    table->setColumnWidth(static_cast<OdUInt32>(j), w);
  }
}
} // namespace

// Climbs from the subset through its owners and puts each name in front of what is there, stopping
// at the sheet set, whose name is left out. "Walls" inside "Floor 1" inside "Plans" grows from
// "Walls" to "Floor 1: Walls" to "Plans: Floor 1: Walls". Text already in the argument stays at
// the end, so callers pass it empty.
void CVyDlgSheetListTable::getMergeCellText(OdSmSubset* subset, CVyString& text)
{
  for (OdSmSubset* s = subset; s && !OdSmSheetSet::cast(s).get(); s = OdSmSubset::cast(s->getOwner()).get()) {
    const QString name = qs(s->getName());
    const QString before = text.toQString();
    text = CVyString(before.isEmpty() ? name : name + QStringLiteral(": ") + before);
  }
}

// Builds two nested fields: a child holding the hyperlink code and a parent text field that refers
// to it, whose id goes into the cell. The result stays null without a drawing or layout, or when
// the child fails to evaluate; updateTable then writes plain text.
void CVyDlgSheetListTable::getField(OdDbFieldPtr& field, OdSmSheet* sheet, const CVyString& text,
                                    OdDbDatabase* db)
{
  field.release();
  const OdSmDbLayoutReferencePtr layout = sheet ? sheet->getLayout() : OdSmDbLayoutReferencePtr();
  if (!db || layout.isNull())
    return;
  OdDbFieldPtr link = OdDbField::createObject();
  link->setEvaluationOption(63);
  link->setFormat(OdString());
  const QString folder = QFileInfo(qs(db->getFilename())).absolutePath();
  // The link is relative to the folder of the drawing that holds the table, so it still holds when
  // both are moved together.
  const QString relative = QDir(folder).relativeFilePath(qs(layout->resolveFileName()));
  // An empty number or title gets a placeholder, so the link has something to display.
  const QString display = text.toQString().isEmpty() ? QStringLiteral("--") : text.toQString();
  const QString layoutName = qs(layout->getName());
  // For "plans/A1.dwg", layout "Layout1" and text "A-01" this reads \AcVar \href
  // "plans/A1.dwg#,Layout1#A-01#1".
  const QString code = QStringLiteral("\\AcVar \\href \"") + relative + QStringLiteral("#,") + layoutName +
                       QStringLiteral("#") + display + QStringLiteral("#1\"");

  OdResBufPtr head = OdResBuf::newRb(1001);
  head->setString(L"PE_URL");
  // A plain pointer is enough for the tail, since each node is held by the one before it and the
  // first by head.
  OdResBuf* tail = head.get();
  auto add = [&tail](int code, const QString* textValue, int number) {
    OdResBufPtr rb = OdResBuf::newRb(code);
    if (textValue)
      rb->setString(od(*textValue));
    else
      rb->setInt16(static_cast<OdInt16>(number));
    tail->setNext(rb);
    tail = rb.get();
  };
  const QString open = QStringLiteral("{"), close = QStringLiteral("}"),
                withName = QStringLiteral(",") + layoutName;
  // The order is part of the data: path, then in braces the display text, the layout with a
  // leading comma, and an inner braced 1. Every opening 1002 needs its closing one.
  add(1000, &relative, 0);
  add(1002, &open, 0);
  add(1000, &display, 0);
  add(1000, &withName, 0);
  add(1002, &open, 0);
  add(1071, nullptr, 1);
  add(1002, &close, 0);
  add(1002, &close, 0);

  // Extended data refers to its application by name, and that name must be registered in the
  // drawing before setXData uses it.
  OdDbRegAppTablePtr apps = OdDbRegAppTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite));
  if (!apps.isNull() && !apps->has(L"PE_URL")) {
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(L"PE_URL");
    apps->add(app);
  }
  try {
    link->setXData(head.get());
    link->setFieldCode(od(code));
    // Evaluated before it is added to the drawing, so a link that fails leaves no stray field
    // object behind.
    if (link->evaluate(OdDbField::kOnDemand, db) != eOk)
      return;
  } catch (const OdError&) {
    return;
  }
  OdDbFieldPtr text2 = OdDbField::createObject();
  text2->setEvaluationOption(63);
  db->addOdDbObject(text2);
  // The child must be in the drawing before setChildren, because the parent refers to it by object
  // id.
  const OdDbObjectId child = db->addOdDbObject(link);
  OdDbObjectIdArray children;
  children.append(child);
  text2->setChildren(children);
  // Index 0 is the position in the children array set just above.
  text2->setFieldCode(L"%<\\_FldIdx 0>%");
  text2->evaluate(OdDbField::kOnDemand, db);
  field = text2;
}

// Works on a table open for writing and changes the range in place, so the caller gets back the
// cells the list now occupies. Without overwrite, header and sheet cells marked as changed after
// the last update keep their content; subheader rows and the title are written either way. The
// steps depend on their order: size first, then styles, contents and, last, widths measured from
// the contents.
void CVyDlgSheetListTable::updateTable(OdDbTable* table, OdCellRange& range,
                                       const QList<CVySheetListColumn>& columns,
                                       const std::vector<OdSmComponentPtr>& components, bool overwrite,
                                       const CVyString& title, OdDbDatabase* db)
{
  // The last row and column below are computed as count minus one, so an empty table must stop
  // here.
  if (!table || table->numRows() == 0 || table->numColumns() == 0)
    return;
  // A table not yet added to a drawing has no database of its own; the active drawing stands in.
  if (!db)
    db = table->database() ? table->database() : activeDrawing();
  // A range from an older link may reach past the table: keep it inside.
  const OdInt32 lastRow = static_cast<OdInt32>(table->numRows()) - 1;
  const OdInt32 lastColumn = static_cast<OdInt32>(table->numColumns()) - 1;
  // The top stays at row 1 or lower down when there is more than one row, which keeps row 0 for
  // the title. Each later bound starts from the one already corrected: in a table of 5 rows, a
  // range of rows 0 to 9 becomes 1 to 4.
  range.m_topRow = std::clamp(range.m_topRow, std::min<OdInt32>(1, lastRow), lastRow);
  range.m_bottomRow = std::clamp(range.m_bottomRow, range.m_topRow, lastRow);
  range.m_leftColumn = std::clamp(range.m_leftColumn, 0, lastColumn);
  range.m_rightColumn = std::clamp(range.m_rightColumn, range.m_leftColumn, lastColumn);

  // 1. Columns, added or taken just before the range's last one.
  const int K = columns.size();
  // Surplus columns if positive, lacking ones if negative. Columns 0 to 4 with three settings give
  // d = 2: columns 2 and 3 go, the last one moves to 2. Columns 0 to 2 with five settings give d =
  // -2: two are inserted at 2 and the range ends at 4.
  const int d = (range.m_rightColumn - range.m_leftColumn + 1) - K;
  if (d < 0) {
    table->insertColumns(static_cast<OdUInt32>(range.m_rightColumn), 1.0, static_cast<OdUInt32>(-d));
    range.m_rightColumn += -d;
  } else if (d > 0) {
    // The first column taken is never left of the range, and the table keeps one column.
    const OdInt32 start = std::max(range.m_leftColumn, range.m_rightColumn - d);
    const OdInt32 count = range.m_rightColumn - start;
    if (count > 0) {
      table->deleteColumns(static_cast<OdUInt32>(start), static_cast<OdUInt32>(count));
      range.m_rightColumn -= count;
    }
  }
  // 2. Rows: the header and one per component.
  const int N = static_cast<int>(components.size());
  // The header is not counted, as bottom minus top is the number of rows below it. Rows 1 to 4
  // with five components give 3 - 5 = -2: two rows are inserted at 4 and the range ends at 6,
  // leaving rows 2 to 6 for the components.
  const int e = (range.m_bottomRow - range.m_topRow) - N;
  if (e < 0) {
    table->insertRows(static_cast<OdUInt32>(range.m_bottomRow),
                      table->rowHeight(static_cast<OdUInt32>(range.m_bottomRow)), static_cast<OdUInt32>(-e));
    range.m_bottomRow += -e;
  } else if (e > 0) {
    table->deleteRows(static_cast<OdUInt32>(range.m_bottomRow - e), static_cast<OdUInt32>(e));
    range.m_bottomRow -= e;
  }
  // Taken after the resizing, since the right edge may have moved.
  const OdInt32 left = range.m_leftColumn, right = range.m_rightColumn;
  const OdUInt32 header = static_cast<OdUInt32>(range.m_topRow);

  // 3. and 4. Cell styles and row heights.
  OdDbTableStylePtr style = OdDbTableStyle::cast(table->tableStyle().openObject());
  const OdString titleStyle = OdDbTableStyle::cellStyleName(OdDb::kTitleRow);
  const OdString headerStyle = OdDbTableStyle::cellStyleName(OdDb::kHeaderRow);
  const OdString dataStyle = OdDbTableStyle::cellStyleName(OdDb::kDataRow);
  for (OdUInt32 c = 0; c < table->numColumns(); ++c)
    table->setCellStyle(0, c, titleStyle);
  for (OdInt32 c = left; c <= right; ++c) {
    table->setCellStyle(header, static_cast<OdUInt32>(c), headerStyle);
    for (OdInt32 r = range.m_topRow + 1; r <= range.m_bottomRow; ++r)
      table->setCellStyle(static_cast<OdUInt32>(r), static_cast<OdUInt32>(c), dataStyle);
  }
  if (!style.isNull()) {
    // Sets one height for all rows, so it must come before the heights of single rows below, which
    // it would otherwise undo.
    table->setRowHeight(cellStyleHeight(style, OdDb::kDataRow));
    for (OdInt32 r = range.m_topRow; r <= range.m_bottomRow; ++r) {
      const OdDb::RowType type = OdDbTableStyle::rowTypeOfCellStyle(
        table->cellStyle(static_cast<OdUInt32>(r), static_cast<OdUInt32>(left)));
      table->setRowHeight(static_cast<OdUInt32>(r),
                          cellStyleHeight(style, type == OdDb::kUnknownRow ? OdDb::kDataRow : type));
    }
    table->setRowHeight(0, cellStyleHeight(style, OdDb::kTitleRow));
  }

  // True for a cell that keeps its content because it was changed after the last update and
  // overwriting was not allowed.
  auto spared = [&](OdUInt32 row, OdUInt32 column) {
    return !overwrite && (table->cellState(row, column) & OdDb::kCellStateContentModifiedAfterUpdate);
  };
  // 5. Header row.
  for (int k = 0; k < K && left + k <= right; ++k) {
    const OdUInt32 column = static_cast<OdUInt32>(left + k);
    if (table->isMergedCell(header, column))
      unmergeRowAt(table, header, column, left, right);
    if (!spared(header, column))
      writeCell(table, header, column, columns[k].heading);
  }
  // 6. One row per component, by position.
  DrawingCache drawings;
  for (int i = 0; i < N; ++i) {
    // With the header in row 1, component 0 goes to row 2. Nothing is matched by content, so a
    // reordered selection rewrites the rows in its new order.
    const OdUInt32 row = header + 1 + static_cast<OdUInt32>(i);
    const OdSmComponentPtr& component = components[static_cast<size_t>(i)];
    // A subset becomes a subheader: one cell merged over the range's full width, with the names of
    // the enclosing subsets in front.
    if (OdSmSubsetPtr subset = OdSmSubset::cast(component.get())) {
      CVyString text;
      getMergeCellText(subset, text);
      table->setCellState(row, static_cast<OdUInt32>(left), OdDb::kCellStateNone);
      mergeRow(table, row, left, right);
      writeCell(table, row, static_cast<OdUInt32>(left), text.toQString());
      continue;
    }
    OdSmSheetPtr sheet = OdSmSheet::cast(component.get());
    for (OdInt32 j = left; j <= right; ++j) {
      const OdUInt32 column = static_cast<OdUInt32>(j);
      // Read before the unmerge, so the decision to spare the cell rests on the state it had
      // before that change.
      const int noted = table->cellState(row, column);
      if (table->isMergedCell(row, column))
        unmergeRowAt(table, row, column, left, right);
      if (!overwrite && (noted & OdDb::kCellStateContentModifiedAfterUpdate))
        continue;
      table->setCellState(row, column, OdDb::kCellStateNone);
      const int k = j - left;
      // With no column settings the range still keeps one column; it has no type and is filled
      // with empty text.
      const int type = k < K ? columns[k].type : kCellNone;
      QString text;
      OdDbFieldPtr field;
      if (!sheet.isNull()) {
        const QString path = drawingPathOf(sheet);
        // Null here affects the drawing columns alone, which show an error text; values from the
        // sheet set are filled all the same.
        OdDbDatabase* drawing = drawings.get(path);
        switch (type) {
        case kCellSheetNumber:
          text = qs(sheet->getNumber());
          getField(field, sheet, CVyString(text), db);
          break;
        case kCellSheetTitle:
          text = qs(sheet->getTitle());
          getField(field, sheet, CVyString(text), db);
          break;
        case kCellSheetDescription:
          text = qs(sheet->getDesc());
          break;
        case kCellSheetPlot:
          text = sheet->getDoNotPlot() ? QStringLiteral("N") : QStringLiteral("Y");
          break;
        case kCellCustomProperty:
          // The property is looked up by the column's label, not by its heading, which is just
          // what the header row shows.
          text = customPropertyText(sheet, columns[k].label);
          break;
        default:
          // Relies on the drawing types standing together in the enumeration, from title to
          // editing time. A type added between them must also be handled here or in summaryText,
          // or its cells stay empty.
          if (type >= kCellDrawingTitle && type <= kCellDrawingEditingTime) {
            if (!drawing)
              text = QStringLiteral("#ERROR");
            else if (type == kCellDrawingCreateDate || type == kCellDrawingSaveDate)
              text = fileTime(path, type == kCellDrawingCreateDate);
            else if (type == kCellDrawingEditingTime)
              text = editingTime(drawing);
            else
              text = summaryText(drawing, type);
          }
          break;
        }
      }
      writeCell(table, row, column, text, field.isNull() ? OdDbObjectId() : field->objectId());
    }
  }
  // 7. Title over the whole first row.
  mergeRow(table, 0, 0, static_cast<OdInt32>(table->numColumns()) - 1);
  // Unlike the cells filled through writeCell, the title is not locked afterwards.
  table->setCellState(0, 0, OdDb::kCellStateNone);
  table->setTextString(0, 0, od(title.toQString()));
  // 8. Alignment from the style.
  if (!style.isNull()) {
    table->setAlignment(style->alignment(OdDb::kTitleRow), OdDb::kTitleRow);
    table->setAlignment(style->alignment(OdDb::kHeaderRow), OdDb::kHeaderRow);
    table->setAlignment(style->alignment(OdDb::kDataRow), OdDb::kDataRow);
  }
  // 9. Column widths.
  sizeColumns(table, range, db, style.get());
}
