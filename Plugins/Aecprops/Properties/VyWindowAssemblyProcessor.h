#pragma once
// Reads and changes the cell layout of a window assembly's grids, which live in its style (so a
// change shows in every window assembly of the style): the cell under a point, the assignment
// that governs a cell, the widths of the main grid's columns and the heights of a column's rows,
// the conversion of repeated cells into manual ones and the fitting of one cell to a size.
// Cells are numbered from 1; 0 is no cell. Getters open the style for read, changes for write.
#include "AECDbGridAssemblyStyle.h"
#include "AECDbWindowAssembly.h"
#include "Aecprops/Properties/aecprops_export.h"
#include "Ge/GePoint3d.h"
#include "OdaCommon.h"

class AECPROPS_EXPORT VyWindowAssemblyProcessor
{
public:
  explicit VyWindowAssemblyProcessor(const OdSmartPtr<AECDbWindowAssembly>& assembly);
  ~VyWindowAssemblyProcessor();

  // The cell of the grid's division that holds the position along it; 0 when it has none.
  OdUInt32 getCellIndex(const AECGeNestedGridDefPtr& grid, double position, double length) const;
  // Column and row under a point of the assembly's own coordinates (x along the width, z up).
  bool getIndexesUnderPoint(const OdGePoint3d& point, OdUInt32& column, OdUInt32& row) const;
  // The assignment that governs a cell (the grid's default when none names it); mapped is the
  // cell counted from the start of the division.
  AECGeNgCellAssignmentPtr getCellAssignmentByIndex(const AECGeNestedGridDefPtr& grid, OdUInt32 cell,
                                                    OdUInt32& mapped) const;
  AECGeNgCellAssignmentPtr getCellAssignmentByIndexes(OdUInt32 column, OdUInt32 row, bool& isDefault) const;
  // Gives the cell an assignment of its own (with its own copy of a nested grid); null for a cell
  // the grid does not have.
  AECGeNgCellAssignmentPtr newCellAssignmentByIndex(const AECGeNestedGridDefPtr& grid, OdUInt32 cell);
  AECGeNgCellAssignmentPtr newCellAssignmentByIndexes(OdUInt32 column, OdUInt32 row);

  bool isMainGridManual() const;
  bool isNestGridManual(OdUInt32 column) const;
  // False (count untouched) for a main grid that is not divided manually.
  bool getMainGridCellsNumber(OdUInt32& count) const;

  bool getManualGridCellWidth(const AECGeNestedGridDefPtr& grid, OdUInt32 cell, double& width) const;
  // Moves the end of the cell, at the cost of the cell after it; the last cell is bound by the
  // assembly's width in the main grid and by its height in a nested one.
  bool setManualGridCellWidth(const AECGeNestedGridDefPtr& grid, OdUInt32 cell, double width);
  double getMainGridCellWidth(OdUInt32 column) const;
  void setMainGridCellWidth(OdUInt32 column, double width);
  double getNestedGridCellWidth(OdUInt32 column, OdUInt32 row) const;
  void setNestedGridCellWidth(OdUInt32 column, OdUInt32 row, double height);

  // Replaces a repeat division by a manual one with the same cells.
  void convertToManualCells(const AECGeNestedGridDefPtr& grid);
  void convertMainGridToManual();
  void convertNestGridToManual(OdUInt32 column);
  // Makes one cell span from the lower to the higher position; the cell number comes back
  // lowered by the edges removed below it.
  void adjustCell(const AECGeNestedGridDefPtr& grid, double length, OdUInt32& cell, double from, double to);
  void setCellDimensions(OdUInt32& column, OdUInt32& row, const OdGePoint3d& centre, double width,
                         double height);

private:
  AECDbWindowAssemblyStylePtr style(OdDb::OpenMode mode) const;
  // The style open for write and marked changed; null without one.
  AECDbWindowAssemblyStylePtr changedStyle() const;
  AECGeNestedGridDivisionPtr divisionOf(const AECGeNestedGridDefPtr& grid) const;
  AECGeNestedGridDivisionManualPtr manualOf(const AECGeNestedGridDefPtr& grid) const;
  AECGeNestedGridDefPtr mainGrid() const;
  OdUInt32 cellCount(const AECGeNestedGridDefPtr& grid) const;
  double lengthOf(const AECGeNestedGridDefPtr& grid) const;

  OdSmartPtr<AECDbWindowAssembly> m_assembly;
};
