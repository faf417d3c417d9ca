#pragma once

#include "DbBlockReference.h"

class OdGiDrawWindow;
class OdDbBlockTableRecord;

// An insert repeated in rows and columns.
class ODSDK_EXPORT OdDbMInsertBlock : public OdDbBlockReference
{
  ODRX_DECLARE_MEMBERS(OdDbMInsertBlock);

public:
  OdDbMInsertBlock();
  OdUInt16 columns() const;
  OdUInt16 rows() const;
  double columnSpacing() const;
  double rowSpacing() const;
  // Counts below 1 raise OdError(eInvalidInput).
  void setColumns(OdUInt16 columns);
  void setRows(OdUInt16 rows);
  void setColumnSpacing(double spacing);
  void setRowSpacing(double spacing);
  // How far the cell of the row and column lies from the first, in the insert's turned plane,
  // and the insert's transform moved there.
  OdGeVector3d cellOffset(int row, int column) const;
  OdGeMatrix3d cellTransform(int row, int column) const;
  // The whole grid: the first cell's extents spread to the far row and column.
  OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
  // Its copies are not taken apart: eNotApplicable.
  OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
  // For a picture (a draw window): the cells that show in it, a copy smaller than a pixel as a
  // mark, within what the picture may draw. Without one (extents, explode): the cells of the
  // grid, as many as keep the entities drawn within kMaxDrawnParts; a grid beyond that shows a
  // corner of its cells and its frame, and says so once. The same bound holds for all that one
  // insert draws through nested blocks and grids.
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  static constexpr long long kMaxDrawnParts = 250000;

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  // False when the picture's bound ended the cells.
  bool drawInView(OdGiWorldDraw* draw, const OdGiDrawWindow& window, const OdDbBlockTableRecord* block) const;
  void noteBoundedGrid(long long cells, long long shown) const;
  OdUInt16 m_columns = 1;
  OdUInt16 m_rows = 1;
  double m_columnSpacing = 0.0;
  double m_rowSpacing = 0.0;
};

using OdDbMInsertBlockPtr = OdSmartPtr<OdDbMInsertBlock>;
