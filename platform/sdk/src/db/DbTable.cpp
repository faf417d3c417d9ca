// Tables: cells in rows and columns, merges, cell styles, fields, data links and the block that
// draws them.
#include "DbTable.h"

#include <algorithm>
#include <cmath>

#include "DbAuditInfo.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDataLink.h"
#include "DbDxfFiler.h"
#include "DbDxfHelpers.h"
#include "DbField.h"
#include "DbFiler.h"
#include "DbLine.h"
#include "DbText.h"
#include "OdError.h"
#include "RxInit.h"

// A table is a block reference whose block holds the drawn grid and texts, and it appears in DXF
// as ACAD_TABLE.
ODRX_DXF_DEFINE_MEMBERS(OdDbTable, OdDbBlockReference, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "ACAD_TABLE",
                        "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbTable, 4);

namespace
{
// Bounds a file or a caller may ask for; beyond them a table is not one a drawing can show.
constexpr OdUInt32 kMaxRows = 32000; // a file gives cell ranges in 16-bit groups
constexpr OdUInt32 kMaxColumns = 1000;
// Limits the product, which the two limits above do not: a table of 32000 rows can have 31 columns
// (992000 cells) but not 32 (1024000).
constexpr OdUInt32 kMaxCells = 1000000;
constexpr double kDefaultRowHeight = 0.5;
constexpr double kDefaultColumnWidth = 2.5;

// An undefined value fails the first comparison and infinity the second, so one call covers both
// along with zero and negative sizes.
bool validSize(double v) { return v > 0.0 && std::isfinite(v); }
// Takes an int because a cell may hold a number outside the nine alignments, which means that it
// has none of its own.
bool validAlignment(int a) { return a >= OdDb::kTopLeft && a <= OdDb::kBottomRight; }

// Counts line feeds and the two-character break of a backslash and a P. The extra ++i steps over
// the letter. Empty text counts as one line, so an empty cell still asks for the height of a line.
int lineCount(const OdString& text)
{
  int lines = 1;
  for (int i = 0; i < text.getLength(); ++i) {
    if (text[i] == L'\n')
      ++lines;
    else if (text[i] == L'\\' && i + 1 < text.getLength() && (text[i + 1] == L'P' || text[i + 1] == L'p'))
      ++lines, ++i;
  }
  return lines;
}
} // namespace

OdDbTable::OdDbTable() : m_direction(1.0, 0.0, 0.0)
{
  // Slot 1 is the title row, see slot(). The setSize call then finds no rows or columns yet, so
  // the single cell gets the default height and width.
  m_rowCells[1].textHeight = 0.25;
  setSize(1, 1);
}

// ---------------------------------------------------------------------------------------------
// Checks and cells.
void OdDbTable::checkRow(OdUInt32 row, bool end) const
{
  // With end set, the index one past the last row is allowed too, as insertRows needs for
  // appending: in a table of three rows, 3 passes only then.
  if (row > m_rowHeights.size() || (!end && row == m_rowHeights.size()))
    throw OdError(eInvalidIndex);
}
void OdDbTable::checkColumn(OdUInt32 column, bool end) const
{
  if (column > m_columnWidths.size() || (!end && column == m_columnWidths.size()))
    throw OdError(eInvalidIndex);
}
// Cells lie row by row in one vector, so with four columns cell (2, 1) is at 2 * 4 + 1 = 9. The
// reference dies when the vector is replaced or resized, so it must not be kept across a change of
// rows or columns.
OdDbTable::Cell& OdDbTable::cell(OdUInt32 row, OdUInt32 column)
{
  checkRow(row);
  checkColumn(column);
  return m_cells[row * m_columnWidths.size() + column];
}
const OdDbTable::Cell& OdDbTable::cell(OdUInt32 row, OdUInt32 column) const
{
  checkRow(row);
  checkColumn(column);
  return m_cells[row * m_columnWidths.size() + column];
}
// Fixes the order of m_rowCells. Any other value throws, kUnknownRow included, which is why
// callers replace that one by kDataRow first.
int OdDbTable::slot(OdDb::RowType rowType)
{
  switch (rowType) {
  case OdDb::kDataRow:
    return 0;
  case OdDb::kTitleRow:
    return 1;
  case OdDb::kHeaderRow:
    return 2;
  default:
    throw OdError(eInvalidInput);
  }
}

// Merges and links that no longer fit the table go.
void OdDbTable::dropOutside()
{
  // Ranges hold signed numbers and may have been moved to -1, so the sizes are made signed before
  // they are compared.
  const OdInt32 rows = static_cast<OdInt32>(m_rowHeights.size());
  const OdInt32 cols = static_cast<OdInt32>(m_columnWidths.size());
  // A range whose end lies before its start counts as outside too. That is how deleteRows and
  // deleteColumns leave a range they removed completely. Ranges that stick out are dropped whole,
  // not clipped.
  auto outside = [&](const OdCellRange& r) {
    return r.m_topRow < 0 || r.m_leftColumn < 0 || r.m_bottomRow >= rows || r.m_rightColumn >= cols ||
           r.m_topRow > r.m_bottomRow || r.m_leftColumn > r.m_rightColumn;
  };
  m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(), outside), m_merges.end());
  m_links.erase(
    std::remove_if(m_links.begin(), m_links.end(), [&](const Link& l) { return outside(l.range); }),
    m_links.end());
}

// ---------------------------------------------------------------------------------------------
OdDbObjectId OdDbTable::tableStyle() const
{
  assertReadEnabled();
  return m_style;
}

void OdDbTable::setTableStyle(const OdDbObjectId& styleId)
{
  // The style is opened and checked first, so a wrong id leaves the table unchanged.
  OdDbTableStylePtr style = OdDbTableStyle::cast(styleId.openObject());
  if (style.isNull())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_style = styleId;
  // The style's values are copied into the table, replacing what was set for the row types before.
  // Later edits of the style do not reach the table until this is called again. Heights and
  // alignments set on single cells stay.
  m_flow = style->flowDirection();
  m_titleSuppressed = style->isTitleSuppressed();
  m_headerSuppressed = style->isHeaderSuppressed();
  m_horzMargin = style->horzCellMargin();
  m_vertMargin = style->vertCellMargin();
  for (OdDb::RowType t : {OdDb::kDataRow, OdDb::kTitleRow, OdDb::kHeaderRow}) {
    OdDbTableStyle::Cells& c = m_rowCells[slot(t)];
    c.textStyle = style->textStyle(t);
    c.textHeight = style->textHeight(t);
    c.alignment = style->alignment(t);
  }
}

OdGeVector3d OdDbTable::direction() const
{
  assertReadEnabled();
  return m_direction;
}
void OdDbTable::setDirection(const OdGeVector3d& horizontal)
{
  // Written as a negated comparison so that a vector with an undefined length is refused too,
  // along with one too short to give a direction.
  if (!(horizontal.length() > 1e-12))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  // Only the direction is kept, not the length: (3, 4, 0) is stored as (0.6, 0.8, 0).
  m_direction = horizontal.normal();
}

OdUInt32 OdDbTable::numRows() const
{
  assertReadEnabled();
  return static_cast<OdUInt32>(m_rowHeights.size());
}
OdUInt32 OdDbTable::numColumns() const
{
  assertReadEnabled();
  return static_cast<OdUInt32>(m_columnWidths.size());
}

void OdDbTable::setSize(OdUInt32 rows, OdUInt32 columns)
{
  // All limits are checked before anything changes, so a refused size leaves the table as it was.
  // Zero is refused because a table has at least one cell.
  if (rows == 0 || columns == 0 || rows > kMaxRows || columns > kMaxColumns ||
      static_cast<OdUInt64>(rows) * columns > kMaxCells)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  const OdUInt32 oldCols = static_cast<OdUInt32>(m_columnWidths.size());
  const OdUInt32 oldRows = static_cast<OdUInt32>(m_rowHeights.size());
  // A change in the number of columns moves cells within the vector, so the part common to both
  // sizes is copied by row and column: growing from two to three columns moves cell (1, 0) from
  // index 2 to 3.
  std::vector<Cell> cells(static_cast<std::size_t>(rows) * columns);
  for (OdUInt32 r = 0; r < std::min(rows, oldRows); ++r)
    for (OdUInt32 c = 0; c < std::min(columns, oldCols); ++c)
      cells[r * columns + c] = m_cells[r * oldCols + c];
  m_cells.swap(cells);
  // New rows take the height of the last row and new columns the width of the last column. The
  // defaults serve only when there was none to copy from.
  m_rowHeights.resize(rows, m_rowHeights.empty() ? kDefaultRowHeight : m_rowHeights.back());
  m_columnWidths.resize(columns, m_columnWidths.empty() ? kDefaultColumnWidth : m_columnWidths.back());
  // Comes after the sizes are set, because it compares the ranges with them.
  dropOutside();
}
void OdDbTable::setNumRows(OdUInt32 rows) { setSize(rows, numColumns()); }
void OdDbTable::setNumColumns(OdUInt32 columns) { setSize(numRows(), columns); }

void OdDbTable::insertRows(OdUInt32 row, double height, OdUInt32 count)
{
  // Inserting at the row count is allowed and appends.
  checkRow(row, true);
  if (!validSize(height) || count == 0 || m_rowHeights.size() + count > kMaxRows ||
      (m_rowHeights.size() + count) * m_columnWidths.size() > kMaxCells)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  const std::size_t cols = m_columnWidths.size();
  // Because cells lie row by row, the new rows form one block and the cells after it just move
  // along.
  m_cells.insert(m_cells.begin() + row * cols, count * cols, Cell());
  m_rowHeights.insert(m_rowHeights.begin() + row, count, height);
  // A range that starts at or after the insertion point moves, and one that contains the point
  // grows. Rows 2 to 4 with two rows inserted at 3 become 2 to 6; inserted at 2 they become 4 to
  // 6; inserted at 5 they stay.
  auto shift = [&](OdCellRange& r) {
    if (r.m_topRow >= static_cast<OdInt32>(row)) {
      r.m_topRow += count;
      r.m_bottomRow += count;
    } else if (r.m_bottomRow >= static_cast<OdInt32>(row)) {
      r.m_bottomRow += count;
    }
  };
  for (OdCellRange& r : m_merges)
    shift(r);
  for (Link& l : m_links)
    shift(l.range);
}

void OdDbTable::insertColumns(OdUInt32 column, double width, OdUInt32 count)
{
  checkColumn(column, true);
  if (!validSize(width) || count == 0 || m_columnWidths.size() + count > kMaxColumns ||
      (m_columnWidths.size() + count) * m_rowHeights.size() > kMaxCells)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  const std::size_t oldCols = m_columnWidths.size();
  const std::size_t cols = oldCols + count;
  // Every row gets wider, so the cells cannot be inserted as one block and are copied into a new
  // vector. With three columns and two inserted at 1, column 0 stays and columns 1 and 2 go to 3
  // and 4; the gap holds default cells.
  std::vector<Cell> cells(m_rowHeights.size() * cols);
  for (std::size_t r = 0; r < m_rowHeights.size(); ++r)
    for (std::size_t c = 0; c < oldCols; ++c)
      cells[r * cols + (c < column ? c : c + count)] = m_cells[r * oldCols + c];
  m_cells.swap(cells);
  m_columnWidths.insert(m_columnWidths.begin() + column, count, width);
  // Same rule as for rows: move when the range starts at or after the new columns, grow when it
  // contains them.
  auto shift = [&](OdCellRange& r) {
    if (r.m_leftColumn >= static_cast<OdInt32>(column)) {
      r.m_leftColumn += count;
      r.m_rightColumn += count;
    } else if (r.m_rightColumn >= static_cast<OdInt32>(column)) {
      r.m_rightColumn += count;
    }
  };
  for (OdCellRange& r : m_merges)
    shift(r);
  for (Link& l : m_links)
    shift(l.range);
}

void OdDbTable::deleteRows(OdUInt32 row, OdUInt32 count)
{
  checkRow(row);
  // The last test refuses to delete all rows, the middle one a count that runs past the end.
  if (count == 0 || row + count > m_rowHeights.size() || count >= m_rowHeights.size())
    throw OdError(eInvalidInput); // a table keeps one row at least
  assertWriteEnabled();
  const std::size_t cols = m_columnWidths.size();
  m_cells.erase(m_cells.begin() + row * cols, m_cells.begin() + (row + count) * cols);
  m_rowHeights.erase(m_rowHeights.begin() + row, m_rowHeights.begin() + row + count);
  const OdInt32 first = static_cast<OdInt32>(row), last = static_cast<OdInt32>(row + count - 1);
  // Ends inside the deleted rows are pulled to its edges: a top goes to the first row after the
  // gap, a bottom to the last row before it. With rows 2 and 3 deleted, rows 3 to 5 become 2 to 3
  // and rows 1 to 3 become 1 to 1. Rows 2 to 3 become 2 to 1, which marks the range as gone.
  auto shrink = [&](OdCellRange& r) {
    auto move = [&](OdInt32& v, bool top) {
      if (v > last)
        v -= count;
      else if (v >= first)
        v = top ? first : first - 1;
    };
    move(r.m_topRow, true);
    move(r.m_bottomRow, false);
  };
  for (OdCellRange& r : m_merges)
    shrink(r);
  for (Link& l : m_links)
    shrink(l.range);
  // Takes out the ranges that shrink() turned upside down, for merges and links alike.
  dropOutside();
  // A merge left with one cell is no merge, and mergeCells would refuse it too. Links are not
  // filtered this way, since a link may cover a single cell.
  m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                [](const OdCellRange& r) {
                                  return r.m_topRow == r.m_bottomRow && r.m_leftColumn == r.m_rightColumn;
                                }),
                 m_merges.end());
}

void OdDbTable::deleteColumns(OdUInt32 column, OdUInt32 count)
{
  checkColumn(column);
  if (count == 0 || column + count > m_columnWidths.size() || count >= m_columnWidths.size())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  const std::size_t oldCols = m_columnWidths.size();
  const std::size_t cols = oldCols - count;
  // Every row gets narrower, so the remaining cells are copied over: with columns 1 and 2 of five
  // deleted, column 3 lands at 1 and column 4 at 2.
  std::vector<Cell> cells(m_rowHeights.size() * cols);
  for (std::size_t r = 0; r < m_rowHeights.size(); ++r)
    for (std::size_t c = 0; c < oldCols; ++c)
      if (c < column || c >= column + count)
        cells[r * cols + (c < column ? c : c - count)] = m_cells[r * oldCols + c];
  m_cells.swap(cells);
  m_columnWidths.erase(m_columnWidths.begin() + column, m_columnWidths.begin() + column + count);
  const OdInt32 first = static_cast<OdInt32>(column), last = static_cast<OdInt32>(column + count - 1);
  // The column version of the rule in deleteRows. With columns 1 and 2 deleted, a merge over
  // columns 0 and 1 ends at column 0, and if it spans a single row it is removed below as a lone
  // cell.
  auto shrink = [&](OdCellRange& r) {
    auto move = [&](OdInt32& v, bool left) {
      if (v > last)
        v -= count;
      else if (v >= first)
        v = left ? first : first - 1;
    };
    move(r.m_leftColumn, true);
    move(r.m_rightColumn, false);
  };
  for (OdCellRange& r : m_merges)
    shrink(r);
  for (Link& l : m_links)
    shrink(l.range);
  dropOutside();
  m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                [](const OdCellRange& r) {
                                  return r.m_topRow == r.m_bottomRow && r.m_leftColumn == r.m_rightColumn;
                                }),
                 m_merges.end());
}

double OdDbTable::rowHeight(OdUInt32 row) const
{
  assertReadEnabled();
  checkRow(row);
  return m_rowHeights[row];
}
void OdDbTable::setRowHeight(OdUInt32 row, double height)
{
  checkRow(row);
  if (!validSize(height))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_rowHeights[row] = height;
}
void OdDbTable::setRowHeight(double height)
{
  if (!validSize(height))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  // Overwrites the heights of all rows, including those set one by one. Rows inserted later bring
  // their own height.
  std::fill(m_rowHeights.begin(), m_rowHeights.end(), height);
}
double OdDbTable::columnWidth(OdUInt32 column) const
{
  assertReadEnabled();
  checkColumn(column);
  return m_columnWidths[column];
}
void OdDbTable::setColumnWidth(OdUInt32 column, double width)
{
  checkColumn(column);
  if (!validSize(width))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_columnWidths[column] = width;
}
void OdDbTable::setColumnWidth(double width)
{
  if (!validSize(width))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  std::fill(m_columnWidths.begin(), m_columnWidths.end(), width);
}
double OdDbTable::width() const
{
  assertReadEnabled();
  // The sum of the columns in the table's own units. The scale and rotation of the block reference
  // are not in it; subGetGeomExtents applies those afterwards.
  double w = 0.0;
  for (double v : m_columnWidths)
    w += v;
  return w;
}
double OdDbTable::height() const
{
  assertReadEnabled();
  double h = 0.0;
  for (double v : m_rowHeights)
    h += v;
  return h;
}

// ---------------------------------------------------------------------------------------------
// Merges.
void OdDbTable::mergeCells(const OdCellRange& range)
{
  // The start is known to be at or before the end after this test, so only the last row and column
  // need checking against the table's size.
  if (range.m_topRow < 0 || range.m_leftColumn < 0 || range.m_topRow > range.m_bottomRow ||
      range.m_leftColumn > range.m_rightColumn)
    throw OdError(eInvalidInput);
  checkRow(static_cast<OdUInt32>(range.m_bottomRow));
  checkColumn(static_cast<OdUInt32>(range.m_rightColumn));
  // A merge needs at least two cells.
  if (range.m_topRow == range.m_bottomRow && range.m_leftColumn == range.m_rightColumn)
    throw OdError(eInvalidInput);
  // Merges may not share a cell, which lets isMergedCell stop at the first match. To enlarge a
  // merge, remove the old one first.
  for (const OdCellRange& m : m_merges)
    if (m.intersects(range))
      throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_merges.push_back(range);
}
void OdDbTable::mergeCells(OdUInt32 topRow, OdUInt32 bottomRow, OdUInt32 leftColumn, OdUInt32 rightColumn)
{
  // The order changes here: this overload takes both rows and then both columns, while OdCellRange
  // takes the top left corner and then the bottom right one.
  mergeCells(OdCellRange(static_cast<OdInt32>(topRow), static_cast<OdInt32>(leftColumn),
                         static_cast<OdInt32>(bottomRow), static_cast<OdInt32>(rightColumn)));
}
void OdDbTable::unmergeCells(const OdCellRange& range)
{
  // A merge that shares even one cell with the range goes as a whole. The covered cells kept their
  // contents while merged, so those can be seen again at the next drawing.
  assertWriteEnabled();
  m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                [&](const OdCellRange& m) { return m.intersects(range); }),
                 m_merges.end());
}
bool OdDbTable::isMergedCell(OdUInt32 row, OdUInt32 column, OdCellRange* pRange) const
{
  assertReadEnabled();
  checkRow(row);
  checkColumn(column);
  for (const OdCellRange& m : m_merges) {
    if (m.contains(static_cast<OdInt32>(row), static_cast<OdInt32>(column))) {
      // The range is written only on a hit. recomputeTableBlock depends on this, since it passes
      // in the cell's own range and uses it when there is no merge.
      if (pRange)
        *pRange = m;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Cell contents.
OdDb::CellType OdDbTable::cellType(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  return cell(row, column).type;
}
void OdDbTable::setCellType(OdUInt32 row, OdUInt32 column, OdDb::CellType type)
{
  // Switches only what is drawn: a text and a block id already in the cell both stay, so switching
  // back restores the earlier content.
  if (type != OdDb::kTextCell && type != OdDb::kBlockCell)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  cell(row, column).type = type;
}
OdString OdDbTable::textString(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  const Cell& c = cell(row, column);
  // For a cell with a field this gives the field's code and not its result, which valueText
  // returns. When the field cannot be opened, the stored text is used.
  if (!c.fieldId.isNull())
    if (OdDbFieldPtr field = OdDbField::cast(c.fieldId.openObject()))
      return field->getFieldCode(OdDbField::kFieldCode);
  return c.text;
}
void OdDbTable::setTextString(OdUInt32 row, OdUInt32 column, const OdString& text)
{
  Cell& c = cell(row, column);
  // Refused before anything is touched. setDataLink locks the cells it covers, so their text
  // cannot be set until the link is removed or the state is changed.
  if (c.state & OdDb::kCellStateContentLocked)
    throw OdError(eIsWriteProtected);
  assertWriteEnabled();
  c.type = OdDb::kTextCell;
  c.text = text;
  // Plain text replaces the field, otherwise the getters would go on answering from it.
  c.fieldId = OdDbObjectId();
  // Marks a linked cell as edited by hand, so that whoever refills it from its source can tell.
  if (c.state & OdDb::kCellStateLinked)
    c.state |= OdDb::kCellStateContentModifiedAfterUpdate;
}
OdString OdDbTable::valueText(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  const Cell& c = cell(row, column);
  // The text as shown: generateLayout measures it and recomputeTableBlock draws it.
  if (!c.fieldId.isNull())
    if (OdDbFieldPtr field = OdDbField::cast(c.fieldId.openObject()))
      return field->getValue();
  return c.text;
}
OdDbObjectId OdDbTable::fieldId(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  return cell(row, column).fieldId;
}
void OdDbTable::setFieldId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& fieldId)
{
  Cell& c = cell(row, column);
  OdDbFieldPtr field = OdDbField::cast(fieldId.openObject());
  // A null id is allowed and takes the field off the cell, leaving the text as it was. An id that
  // is set but does not open as a field is refused.
  if (!fieldId.isNull() && field.isNull())
    throw OdError(eInvalidInput);
  if (c.state & OdDb::kCellStateContentLocked)
    throw OdError(eIsWriteProtected);
  assertWriteEnabled();
  c.type = OdDb::kTextCell;
  c.fieldId = fieldId;
  // The current result is kept as the cell's text too, for when the field can no longer be opened.
  if (field)
    c.text = field->getValue();
}
OdDbObjectId OdDbTable::blockTableRecordId(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  return cell(row, column).blockId;
}
void OdDbTable::setBlockTableRecordId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& blockId)
{
  Cell& c = cell(row, column);
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(blockId.openObject());
  // Blocks of layouts are refused, and so is the table's own block, which would otherwise contain
  // a reference to itself.
  if (btr.isNull() || btr->isLayout() || btr->objectId() == blockTableRecord())
    throw OdError(eInvalidInput);
  if (c.state & OdDb::kCellStateContentLocked)
    throw OdError(eIsWriteProtected);
  assertWriteEnabled();
  c.type = OdDb::kBlockCell;
  c.blockId = blockId;
}
int OdDbTable::cellState(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  return cell(row, column).state;
}
void OdDbTable::setCellState(OdUInt32 row, OdUInt32 column, int state)
{
  // Only these three flags may be given. The new state replaces the old one, so a caller who wants
  // to add a flag must pass the present ones along.
  if (state &
      ~(OdDb::kCellStateContentLocked | OdDb::kCellStateLinked | OdDb::kCellStateContentModifiedAfterUpdate))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  cell(row, column).state = state;
}

OdDb::RowType OdDbTable::rowType(OdUInt32 row) const
{
  assertReadEnabled();
  checkRow(row);
  // Title and header are decided by position. With both shown, row 0 is the title and row 1 the
  // header; with the title suppressed, row 0 is the header. The counter advances only when a title
  // is shown, because && skips its right side otherwise.
  OdUInt32 next = 0;
  if (!m_titleSuppressed && row == next++)
    return OdDb::kTitleRow;
  if (!m_headerSuppressed && row == next)
    return OdDb::kHeaderRow;
  return OdDb::kDataRow;
}
OdString OdDbTable::cellStyle(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  const Cell& c = cell(row, column);
  // Without a style of its own a cell follows its row, so its answer can change when the title or
  // header is suppressed or rows are inserted.
  return c.style.isEmpty() ? OdDbTableStyle::cellStyleName(rowType(row)) : c.style;
}
void OdDbTable::setCellStyle(OdUInt32 row, OdUInt32 column, const OdString& cellStyle)
{
  // An empty name is allowed and takes the cell's own style away. Other names must be ones that
  // stand for a row type, since heights and alignments are looked up through it.
  if (!cellStyle.isEmpty() && OdDbTableStyle::rowTypeOfCellStyle(cellStyle) == OdDb::kUnknownRow)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  cell(row, column).style = cellStyle;
}

// ---------------------------------------------------------------------------------------------
// Table-wide values.
OdDb::FlowDirection OdDbTable::flowDirection() const
{
  assertReadEnabled();
  return m_flow;
}
void OdDbTable::setFlowDirection(OdDb::FlowDirection direction)
{
  if (direction != OdDb::kTtoB && direction != OdDb::kBtoT)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_flow = direction;
}
bool OdDbTable::isTitleSuppressed() const
{
  assertReadEnabled();
  return m_titleSuppressed;
}
void OdDbTable::suppressTitleRow(bool suppress)
{
  assertWriteEnabled();
  m_titleSuppressed = suppress;
}
bool OdDbTable::isHeaderSuppressed() const
{
  assertReadEnabled();
  return m_headerSuppressed;
}
void OdDbTable::suppressHeaderRow(bool suppress)
{
  assertWriteEnabled();
  m_headerSuppressed = suppress;
}
double OdDbTable::horzCellMargin() const
{
  assertReadEnabled();
  return m_horzMargin;
}
void OdDbTable::setHorzCellMargin(double margin)
{
  // Zero is a valid margin, unlike a size. The negated comparison also refuses an undefined value.
  if (!(margin >= 0.0) || !std::isfinite(margin))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_horzMargin = margin;
}
double OdDbTable::vertCellMargin() const
{
  assertReadEnabled();
  return m_vertMargin;
}
void OdDbTable::setVertCellMargin(double margin)
{
  if (!(margin >= 0.0) || !std::isfinite(margin))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_vertMargin = margin;
}
OdDbObjectId OdDbTable::textStyle(OdDb::RowType rowType) const
{
  assertReadEnabled();
  return m_rowCells[slot(rowType)].textStyle;
}
void OdDbTable::setTextStyle(const OdDbObjectId& styleId, int rowTypes)
{
  assertWriteEnabled();
  // rowTypes is a set of bits, so one call can change several row types; bits that stand for none
  // of the three have no effect.
  for (OdDb::RowType t : {OdDb::kDataRow, OdDb::kTitleRow, OdDb::kHeaderRow})
    if (rowTypes & t)
      m_rowCells[slot(t)].textStyle = styleId;
}
double OdDbTable::textHeight(OdDb::RowType rowType) const
{
  assertReadEnabled();
  return m_rowCells[slot(rowType)].textHeight;
}
void OdDbTable::setTextHeight(double height, int rowTypes)
{
  if (!validSize(height))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  for (OdDb::RowType t : {OdDb::kDataRow, OdDb::kTitleRow, OdDb::kHeaderRow})
    if (rowTypes & t)
      m_rowCells[slot(t)].textHeight = height;
}
double OdDbTable::textHeight(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  const Cell& c = cell(row, column);
  // Zero means that the cell has no height of its own, which is why the setter below refuses it.
  if (c.textHeight > 0.0)
    return c.textHeight;
  // The fallback goes by cell style and not by row: a cell in a data row that carries the header
  // style gets the header's height. A style of unknown type counts as data.
  const OdDb::RowType t = OdDbTableStyle::rowTypeOfCellStyle(cellStyle(row, column));
  return m_rowCells[slot(t == OdDb::kUnknownRow ? OdDb::kDataRow : t)].textHeight;
}
void OdDbTable::setTextHeight(OdUInt32 row, OdUInt32 column, double height)
{
  if (!validSize(height))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  cell(row, column).textHeight = height;
}
OdDb::CellAlignment OdDbTable::alignment(OdDb::RowType rowType) const
{
  assertReadEnabled();
  return m_rowCells[slot(rowType)].alignment;
}
void OdDbTable::setAlignment(OdDb::CellAlignment alignment, int rowTypes)
{
  if (!validAlignment(alignment))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  for (OdDb::RowType t : {OdDb::kDataRow, OdDb::kTitleRow, OdDb::kHeaderRow})
    if (rowTypes & t)
      m_rowCells[slot(t)].alignment = alignment;
}
OdDb::CellAlignment OdDbTable::alignment(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  const Cell& c = cell(row, column);
  // A stored number outside the valid alignments means that the cell has none of its own; the
  // lookup then follows the cell style as for the text height.
  if (validAlignment(c.alignment))
    return static_cast<OdDb::CellAlignment>(c.alignment);
  const OdDb::RowType t = OdDbTableStyle::rowTypeOfCellStyle(cellStyle(row, column));
  return m_rowCells[slot(t == OdDb::kUnknownRow ? OdDb::kDataRow : t)].alignment;
}
void OdDbTable::setAlignment(OdUInt32 row, OdUInt32 column, OdDb::CellAlignment alignment)
{
  if (!validAlignment(alignment))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  cell(row, column).alignment = alignment;
}

// ---------------------------------------------------------------------------------------------
// Data links.
void OdDbTable::setDataLink(const OdCellRange& range, const OdDbObjectId& dataLinkId, bool /*update*/)
{
  if (range.m_topRow < 0 || range.m_leftColumn < 0 || range.m_topRow > range.m_bottomRow ||
      range.m_leftColumn > range.m_rightColumn)
    throw OdError(eInvalidInput);
  checkRow(static_cast<OdUInt32>(range.m_bottomRow));
  checkColumn(static_cast<OdUInt32>(range.m_rightColumn));
  // Opened for writing because the table is registered with the link at the end. Doing it first
  // also means that a wrong id changes nothing in the table.
  OdDbDataLinkPtr link = OdDbDataLink::cast(dataLinkId.openObject(OdDb::kForWrite));
  if (link.isNull())
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  // A link that touches the range is removed as a whole, including its cells outside the range, so
  // links set here do not overlap. This must come before the new link is added, or the loop would
  // remove that one again.
  for (OdInt32 r = range.m_topRow; r <= range.m_bottomRow; ++r)
    for (OdInt32 c = range.m_leftColumn; c <= range.m_rightColumn; ++c)
      removeDataLink(static_cast<OdUInt32>(r), static_cast<OdUInt32>(c));
  m_links.push_back(Link{range, dataLinkId});
  // The state is assigned, not added to, so earlier marks of edits by hand are cleared and the
  // cells are locked against direct changes.
  for (OdInt32 r = range.m_topRow; r <= range.m_bottomRow; ++r)
    for (OdInt32 c = range.m_leftColumn; c <= range.m_rightColumn; ++c)
      cell(static_cast<OdUInt32>(r), static_cast<OdUInt32>(c)).state =
        OdDb::kCellStateLinked | OdDb::kCellStateContentLocked;
  // A table that is not in a database yet has no id to register.
  if (!objectId().isNull())
    link->addTarget(objectId());
}
void OdDbTable::setDataLink(OdUInt32 row, OdUInt32 column, const OdDbObjectId& dataLinkId, bool update)
{
  setDataLink(OdCellRange(static_cast<OdInt32>(row), static_cast<OdInt32>(column), static_cast<OdInt32>(row),
                          static_cast<OdInt32>(column)),
              dataLinkId, update);
}
OdDbObjectId OdDbTable::getDataLink(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  checkRow(row);
  checkColumn(column);
  for (const Link& l : m_links)
    if (l.range.contains(static_cast<OdInt32>(row), static_cast<OdInt32>(column)))
      return l.id;
  return OdDbObjectId();
}
OdUInt32 OdDbTable::getDataLink(const OdCellRange& range, OdDbObjectIdArray& dataLinkIds) const
{
  assertReadEnabled();
  // The list is emptied first and then gets each link once, even when the same link serves several
  // ranges. The return value is the number of different links.
  dataLinkIds.clear();
  for (const Link& l : m_links)
    if (l.range.intersects(range) && !dataLinkIds.contains(l.id))
      dataLinkIds.append(l.id);
  return static_cast<OdUInt32>(dataLinkIds.size());
}
OdCellRange OdDbTable::getDataLinkRange(OdUInt32 row, OdUInt32 column) const
{
  assertReadEnabled();
  checkRow(row);
  checkColumn(column);
  for (const Link& l : m_links)
    if (l.range.contains(static_cast<OdInt32>(row), static_cast<OdInt32>(column)))
      return l.range;
  // A default range is the answer for a cell without a link.
  return OdCellRange();
}
void OdDbTable::removeDataLink(OdUInt32 row, OdUInt32 column)
{
  checkRow(row);
  checkColumn(column);
  assertWriteEnabled();
  // Naming one cell removes the whole link that covers it. When no link covers the cell, nothing
  // changes and no error is raised.
  for (std::size_t i = 0; i < m_links.size(); ++i) {
    if (!m_links[i].range.contains(static_cast<OdInt32>(row), static_cast<OdInt32>(column)))
      continue;
    // Copied because erasing the element would leave a reference pointing at another link or past
    // the end.
    const Link gone = m_links[i];
    m_links.erase(m_links.begin() + static_cast<std::ptrdiff_t>(i));
    for (OdInt32 r = gone.range.m_topRow; r <= gone.range.m_bottomRow; ++r)
      for (OdInt32 c = gone.range.m_leftColumn; c <= gone.range.m_rightColumn; ++c)
        // The mark of a hand edit stays until the cell is written again: whoever refills the
        // cells decides whether to spare it.
        cell(static_cast<OdUInt32>(r), static_cast<OdUInt32>(c)).state &=
          ~(OdDb::kCellStateLinked | OdDb::kCellStateContentLocked);
    // The same data link may still feed another range of this table, so the table is taken off the
    // link's targets only when its last use here has gone.
    bool still = false;
    for (const Link& l : m_links)
      still = still || l.id == gone.id;
    if (!still && !objectId().isNull())
      if (OdDbDataLinkPtr link = OdDbDataLink::cast(gone.id.openObject(OdDb::kForWrite)))
        link->removeTarget(objectId());
    return;
  }
}
void OdDbTable::removeDataLink()
{
  assertWriteEnabled();
  // Each pass names a cell of the first link, so that link is the one found and removed and the
  // loop comes to an end. It needs ranges that lie inside the table, which dropOutside sees to.
  while (!m_links.empty())
    removeDataLink(static_cast<OdUInt32>(m_links.front().range.m_topRow),
                   static_cast<OdUInt32>(m_links.front().range.m_leftColumn));
}

// ---------------------------------------------------------------------------------------------
// Layout and the block.
void OdDbTable::generateLayout()
{
  assertWriteEnabled();
  const OdUInt32 rows = numRows(), cols = numColumns();
  for (OdUInt32 r = 0; r < rows; ++r) {
    double need = 0.0;
    for (OdUInt32 c = 0; c < cols; ++c) {
      OdCellRange merge;
      if (isMergedCell(r, c, &merge) &&
          (merge.m_topRow != static_cast<OdInt32>(r) || merge.m_bottomRow != merge.m_topRow))
        continue; // cells merged over several rows or covered by a merge need no row of their own
      const double h = textHeight(r, c);
      // The first line takes one text height and each further one 1.6667 heights, plus the margin
      // above and below. Three lines of 0.25 with a margin of 0.06 need 0.25 * 4.3334 + 0.12,
      // about 1.203. Column widths play no part, so long lines are not counted as wrapped.
      const int lines = lineCount(valueText(r, c));
      need = std::max(need, h * (1.0 + (lines - 1) * 1.6667) + 2.0 * m_vertMargin);
    }
    // Rows only grow here; one that is higher than its text needs keeps its height.
    if (need > m_rowHeights[r])
      m_rowHeights[r] = need;
  }
  // Drawn after the heights are final, because the grid is built from them.
  recomputeTableBlock(true);
}

void OdDbTable::recomputeTableBlock(bool /*forceUpdate*/)
{
  assertWriteEnabled();
  OdDbDatabase* db = database();
  // Without a database there is nowhere to keep a block, so an unattached table changes its values
  // and draws nothing.
  if (!db)
    return;
  OdDbObjectId blockId = blockTableRecord();
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
  if (btr.isNull()) {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdString name;
    // Tries *T1, *T2 and so on until a name is free. The new block gets its name before it is
    // added to the table of blocks, and the reference is then pointed at it.
    for (int n = 1;; ++n) {
      name.format(L"*T%d", n);
      if (!blocks->has(name))
        break;
    }
    btr = OdDbBlockTableRecord::createObject();
    btr->setName(name);
    blockId = blocks->add(btr);
    setBlockTableRecord(blockId);
  }
  // The old drawing of the cells goes.
  for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step())
    if (OdDbEntityPtr ent = it->entity(OdDb::kForWrite))
      ent->erase();
  const OdDbObjectId layer = db->getLayerZeroId();
  // Objects on layer 0 inside a block take on the layer of the reference, so the drawn cells
  // follow the layer of the table.
  auto add = [&](OdDbEntity* ent) {
    ent->setLayer(layer);
    btr->appendOdDbEntity(ent);
  };
  // Rows go downwards from the origin or upwards from it, depending on the flow. Row 0 starts at
  // the origin in both cases.
  const double down = m_flow == OdDb::kTtoB ? -1.0 : 1.0;
  // These hold edges, one more than there are columns or rows: widths of 2 and 3 give 0, 2 and 5.
  std::vector<double> xs(1, 0.0), ys(1, 0.0);
  for (double w : m_columnWidths)
    xs.push_back(xs.back() + w);
  for (double h : m_rowHeights)
    ys.push_back(ys.back() + down * h);
  auto line = [&](double x0, double y0, double x1, double y1) {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x0, y0, 0));
    l->setEndPoint(OdGePoint3d(x1, y1, 0));
    add(l);
  };
  const OdUInt32 rows = numRows(), cols = numColumns();
  for (OdUInt32 r = 0; r < rows; ++r) {
    for (OdUInt32 c = 0; c < cols; ++c) {
      // Starts as the cell alone and is replaced only when the cell belongs to a merge, so the
      // code below treats both alike.
      OdCellRange span(static_cast<OdInt32>(r), static_cast<OdInt32>(c), static_cast<OdInt32>(r),
                       static_cast<OdInt32>(c));
      if (isMergedCell(r, c, &span) &&
          (span.m_topRow != static_cast<OdInt32>(r) || span.m_leftColumn != static_cast<OdInt32>(c)))
        continue; // covered by the merge's first cell
      // The far edge is the one after the last column of the span: a merge of columns 0 and 1 with
      // widths 2 and 3 runs from xs[0] = 0 to xs[2] = 5.
      const double x0 = xs[c], x1 = xs[span.m_rightColumn + 1];
      const double y0 = ys[r], y1 = ys[span.m_bottomRow + 1];
      line(x0, y0, x1, y0);
      line(x0, y1, x1, y1);
      line(x0, y0, x0, y1);
      line(x1, y0, x1, y1);
      const Cell& cl = cell(r, c);
      if (cl.type == OdDb::kBlockCell) {
        // When the block cannot be opened, the cell keeps its frame and stays empty.
        if (OdDbBlockTableRecord::cast(cl.blockId.openObject()).isNull())
          continue;
        OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
        ref->setBlockTableRecord(cl.blockId);
        // The block's insertion point goes to the middle of the cell, and its scale is left as it
        // is.
        ref->setPosition(OdGePoint3d((x0 + x1) / 2.0, (y0 + y1) / 2.0, 0.0));
        add(ref);
        continue;
      }
      const OdString text = valueText(r, c);
      if (text.isEmpty())
        continue;
      // Alignments are numbered from 1, in rows of three from top left to bottom right. Number 5
      // gives a = 4, so hor = 1 and ver = 1, the middle of the cell.
      const int a = alignment(r, c) - 1;
      const int hor = a % 3, ver = a / 3;
      // y1 lies below y0 when rows flow downwards and above it when they flow upwards, so top and
      // bottom are sorted out here and the margins then point inwards either way.
      const double top = std::max(y0, y1), bottom = std::min(y0, y1);
      const double x = hor == 0 ? x0 + m_horzMargin : hor == 1 ? (x0 + x1) / 2.0 : x1 - m_horzMargin;
      const double y = ver == 0   ? top - m_vertMargin
                       : ver == 1 ? (top + bottom) / 2.0
                                  : bottom + m_vertMargin;
      OdDbTextPtr t = OdDbText::createObject();
      t->setTextString(text);
      t->setHeight(textHeight(r, c));
      const OdDb::RowType rt = OdDbTableStyle::rowTypeOfCellStyle(cellStyle(r, c));
      // Same lookup as for height and alignment. The replacement of kUnknownRow is needed because
      // slot() throws on it.
      const OdDbObjectId style = m_rowCells[slot(rt == OdDb::kUnknownRow ? OdDb::kDataRow : rt)].textStyle;
      if (!style.isNull())
        t->setTextStyle(style);
      t->setHorizontalMode(hor == 0 ? OdDb::kTextLeft : hor == 1 ? OdDb::kTextCenter : OdDb::kTextRight);
      t->setVerticalMode(ver == 0 ? OdDb::kTextTop : ver == 1 ? OdDb::kTextVertMid : OdDb::kTextBottom);
      t->setPosition(OdGePoint3d(x, y, 0));
      // Text that is not left aligned on its baseline is placed by the alignment point and not by
      // the position, so both get the same point.
      t->setAlignmentPoint(OdGePoint3d(x, y, 0));
      add(t);
    }
  }
}

// Brings values read from a file back to what the other methods rely on: one cell for each row and
// column, ranges inside the table and merges that do not overlap. The order matters, since the
// ranges are checked against the repaired size and the block is drawn last.
void OdDbTable::composeForLoad(OdDb::SaveType, OdDb::DwgVersion, OdDbAuditInfo*)
{
  assertWriteEnabled();
  const std::size_t cells = m_rowHeights.size() * m_columnWidths.size();
  // A table that lacks rows or columns gets at least one of each, with setSize filling in the
  // default sizes. Otherwise only the cell vector is fitted to the sizes.
  if (m_rowHeights.empty() || m_columnWidths.empty())
    setSize(std::max<OdUInt32>(1, numRows()), std::max<OdUInt32>(1, numColumns()));
  else if (m_cells.size() != cells)
    m_cells.resize(cells);
  dropOutside();
  // Merges that overlap an earlier one go.
  std::vector<OdCellRange> kept;
  // The merge that comes first in the list wins; a later one is compared with those already kept,
  // not with those dropped.
  for (const OdCellRange& m : m_merges)
    if (std::none_of(kept.begin(), kept.end(), [&](const OdCellRange& k) { return k.intersects(m); }))
      kept.push_back(m);
  m_merges.swap(kept);
  recomputeTableBlock(true);
}

void OdDbTable::subSetDatabaseDefaults(OdDbDatabase* pDb)
{
  OdDbBlockReference::subSetDatabaseDefaults(pDb);
  if (!pDb)
    return;
  // The current table style is taken only when the table has none and the id really opens as a
  // table style. It goes before the loop below because it overwrites the text styles, and the loop
  // then fills those still empty.
  if (m_style.isNull() && OdDbTableStyle::cast(pDb->getCTABLESTYLE().openObject()))
    setTableStyle(pDb->getCTABLESTYLE());
  for (OdDbTableStyle::Cells& c : m_rowCells)
    if (c.textStyle.isNull())
      c.textStyle = pDb->getTEXTSTYLE();
}

OdResult OdDbTable::subGetGeomExtents(OdGeExtents3d& extents) const
{
  assertReadEnabled();
  // The grid's corners, placed as the block is.
  extents = OdGeExtents3d();
  // Must follow the same sign rule as recomputeTableBlock, or the extents would lie on the other
  // side of the origin from the drawn rows.
  const double down = m_flow == OdDb::kTtoB ? -1.0 : 1.0;
  const OdGeMatrix3d xfm = blockTransform();
  extents.addPoint(OdGePoint3d(0, 0, 0).transformBy(xfm));
  extents.addPoint(OdGePoint3d(width(), down * height(), 0).transformBy(xfm));
  return eOk;
}

void OdDbTable::audit(OdDbAuditInfo* pAuditInfo) { OdDbEntity::audit(pAuditInfo); }
