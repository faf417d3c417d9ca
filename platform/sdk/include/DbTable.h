#pragma once

#include <vector>

#include "DbBlockReference.h"
#include "DbTableStyle.h"

namespace OdDb
{
enum CellType : int
{
  kUnknownCell = 0,
  kTextCell = 1,
  kBlockCell = 2
};

// Bits of a cell's state.
enum CellState : int
{
  kCellStateNone = 0,
  kCellStateContentLocked = 1,
  kCellStateLinked = 4,
  kCellStateContentModifiedAfterUpdate = 8
};
} // namespace OdDb

// A block of cells: rows top to bottom, columns left to right, both inclusive.
struct ODSDK_EXPORT OdCellRange
{
  OdCellRange() = default;
  OdCellRange(OdInt32 topRow, OdInt32 leftColumn, OdInt32 bottomRow, OdInt32 rightColumn)
    : m_topRow(topRow), m_leftColumn(leftColumn), m_bottomRow(bottomRow), m_rightColumn(rightColumn)
  {}
  bool contains(OdInt32 row, OdInt32 column) const
  {
    return row >= m_topRow && row <= m_bottomRow && column >= m_leftColumn && column <= m_rightColumn;
  }
  bool intersects(const OdCellRange& other) const
  {
    return m_topRow <= other.m_bottomRow && other.m_topRow <= m_bottomRow &&
           m_leftColumn <= other.m_rightColumn && other.m_leftColumn <= m_rightColumn;
  }
  bool operator==(const OdCellRange& other) const
  {
    return m_topRow == other.m_topRow && m_leftColumn == other.m_leftColumn &&
           m_bottomRow == other.m_bottomRow && m_rightColumn == other.m_rightColumn;
  }
  OdInt32 m_topRow = -1;
  OdInt32 m_leftColumn = -1;
  OdInt32 m_bottomRow = -1;
  OdInt32 m_rightColumn = -1;
};

// A table: a block reference whose block (an anonymous "*T" block that generateLayout builds)
// draws the grid and the cells' contents. Cells hold text, a field or a block; rows take the cell
// styles "_TITLE", "_HEADER" and "_DATA"; ranges of cells may merge or show a data link. Out-of-range
// rows and columns raise eInvalidIndex.
class ODSDK_EXPORT OdDbTable : public OdDbBlockReference
{
  ODRX_DECLARE_MEMBERS(OdDbTable);

public:
  OdDbTable();

  OdDbObjectId tableStyle() const;
  // Takes the style's margins, suppression, flow and row-type values.
  void setTableStyle(const OdDbObjectId& styleId);
  OdGeVector3d direction() const;
  void setDirection(const OdGeVector3d& horizontal);

  OdUInt32 numRows() const;
  OdUInt32 numColumns() const;
  // Rows and columns, keeping the cells that stay; at least one of each.
  void setSize(OdUInt32 rows, OdUInt32 columns);
  void setNumRows(OdUInt32 rows);
  void setNumColumns(OdUInt32 columns);
  void insertRows(OdUInt32 row, double height, OdUInt32 count = 1);
  void insertColumns(OdUInt32 column, double width, OdUInt32 count = 1);
  void deleteRows(OdUInt32 row, OdUInt32 count = 1);
  void deleteColumns(OdUInt32 column, OdUInt32 count = 1);
  double rowHeight(OdUInt32 row) const;
  void setRowHeight(OdUInt32 row, double height);
  void setRowHeight(double height);
  double columnWidth(OdUInt32 column) const;
  void setColumnWidth(OdUInt32 column, double width);
  void setColumnWidth(double width);
  double width() const;
  double height() const;

  // A range of more than one cell within the table and overlapping no merge.
  void mergeCells(const OdCellRange& range);
  void mergeCells(OdUInt32 topRow, OdUInt32 bottomRow, OdUInt32 leftColumn, OdUInt32 rightColumn);
  void unmergeCells(const OdCellRange& range);
  // Whether the cell lies in a merge, and that merge's range.
  bool isMergedCell(OdUInt32 row, OdUInt32 column, OdCellRange* pRange = nullptr) const;

  OdDb::CellType cellType(OdUInt32 row, OdUInt32 column) const;
  void setCellType(OdUInt32 row, OdUInt32 column, OdDb::CellType type);
  // The cell's own text (a field's code text for a field cell).
  OdString textString(OdUInt32 row, OdUInt32 column) const;
  // A content-locked cell raises eIsWriteProtected; a linked one records the edit (state 8).
  void setTextString(OdUInt32 row, OdUInt32 column, const OdString& text);
  // What the cell shows: the field's value for a field cell, else its text.
  OdString valueText(OdUInt32 row, OdUInt32 column) const;
  OdDbObjectId fieldId(OdUInt32 row, OdUInt32 column) const;
  void setFieldId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& fieldId);
  OdDbObjectId blockTableRecordId(OdUInt32 row, OdUInt32 column) const;
  void setBlockTableRecordId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& blockId);
  int cellState(OdUInt32 row, OdUInt32 column) const;
  void setCellState(OdUInt32 row, OdUInt32 column, int state);

  // "_TITLE", "_HEADER", "_DATA": the cell's own, else its row's (the first row is the title,
  // the next the header, unless suppressed).
  OdString cellStyle(OdUInt32 row, OdUInt32 column) const;
  void setCellStyle(OdUInt32 row, OdUInt32 column, const OdString& cellStyle);
  OdDb::RowType rowType(OdUInt32 row) const;

  OdDb::FlowDirection flowDirection() const;
  void setFlowDirection(OdDb::FlowDirection direction);
  bool isTitleSuppressed() const;
  void suppressTitleRow(bool suppress);
  bool isHeaderSuppressed() const;
  void suppressHeaderRow(bool suppress);
  double horzCellMargin() const;
  void setHorzCellMargin(double margin);
  double vertCellMargin() const;
  void setVertCellMargin(double margin);

  OdDbObjectId textStyle(OdDb::RowType rowType) const;
  void setTextStyle(const OdDbObjectId& styleId, int rowTypes = OdDb::kAllRowTypes);
  double textHeight(OdDb::RowType rowType) const;
  void setTextHeight(double height, int rowTypes = OdDb::kAllRowTypes);
  // The cell's own height, else its row type's.
  double textHeight(OdUInt32 row, OdUInt32 column) const;
  void setTextHeight(OdUInt32 row, OdUInt32 column, double height);
  OdDb::CellAlignment alignment(OdDb::RowType rowType) const;
  void setAlignment(OdDb::CellAlignment alignment, int rowTypes = OdDb::kAllRowTypes);
  OdDb::CellAlignment alignment(OdUInt32 row, OdUInt32 column) const;
  void setAlignment(OdUInt32 row, OdUInt32 column, OdDb::CellAlignment alignment);

  // Data links: a link shows in a range of cells, which become linked and locked.
  void setDataLink(const OdCellRange& range, const OdDbObjectId& dataLinkId, bool update);
  void setDataLink(OdUInt32 row, OdUInt32 column, const OdDbObjectId& dataLinkId, bool update);
  OdDbObjectId getDataLink(OdUInt32 row, OdUInt32 column) const;
  // The links of cells in the range.
  OdUInt32 getDataLink(const OdCellRange& range, OdDbObjectIdArray& dataLinkIds) const;
  OdCellRange getDataLinkRange(OdUInt32 row, OdUInt32 column) const;
  void removeDataLink(OdUInt32 row, OdUInt32 column);
  void removeDataLink();

  // Row heights grow to hold their text; the block is built again.
  void generateLayout();
  // Builds the table's block from its cells (made on first use; the table must be in a drawing).
  void recomputeTableBlock(bool forceUpdate = true);
  // After its groups were written into it from outside (a list or a file): merges and links that
  // do not fit go, and the block is built again.
  void composeForLoad(OdDb::SaveType format, OdDb::DwgVersion version, OdDbAuditInfo* pAuditInfo = nullptr);

  void subSetDatabaseDefaults(OdDbDatabase* pDb) override;
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  void audit(OdDbAuditInfo* pAuditInfo) override;
  // A table in a drawing always has its block: one is built when it closes without.
  void subClose() override;
  void subOpen(OdDb::OpenMode mode) override;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

  struct Cell
  {
    OdDb::CellType type = OdDb::kTextCell;
    OdString text;
    OdDbObjectId fieldId;
    OdDbObjectId blockId;
    int state = 0;
    OdString style;
    double textHeight = 0.0;
    int alignment = 0;
  };
  struct Link
  {
    OdCellRange range;
    OdDbObjectId id;
  };

private:
  Cell& cell(OdUInt32 row, OdUInt32 column);
  const Cell& cell(OdUInt32 row, OdUInt32 column) const;
  void checkRow(OdUInt32 row, bool end = false) const;
  void checkColumn(OdUInt32 column, bool end = false) const;
  void dropOutside();
  static int slot(OdDb::RowType rowType);

  OdDbObjectId m_style;
  OdGeVector3d m_direction;
  std::vector<double> m_rowHeights;
  std::vector<double> m_columnWidths;
  std::vector<Cell> m_cells; // row by row
  std::vector<OdCellRange> m_merges;
  std::vector<Link> m_links;
  OdDb::FlowDirection m_flow = OdDb::kTtoB;
  bool m_titleSuppressed = false;
  bool m_headerSuppressed = false;
  double m_horzMargin = 0.06;
  double m_vertMargin = 0.06;
  OdDbTableStyle::Cells m_rowCells[3];
  // The file's own groups of what was read, until the object is opened for write.
  std::shared_ptr<oddbdxf::FileGroups> m_fileGroups;
};

using OdDbTablePtr = OdSmartPtr<OdDbTable>;
