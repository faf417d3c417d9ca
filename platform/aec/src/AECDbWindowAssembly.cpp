#include "AECDbWindowAssembly.h"

#include <algorithm>

ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridEdgeDef, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridDivision, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridDivisionManual, AECGeNestedGridDivision, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridDef, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeGridAssemblyDef, OdRxObject, RXIMPL_CONSTR)
ODRX_DXF_DEFINE_MEMBERS(AECDbWindowAssembly, AECDbGridAssembly, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "AEC_WINDOW_ASSEMBLY", "AecArchBase")

void AECGeNestedGridDivision::SetOffsets(double start, double end)
{
  m_startOffset = start;
  m_endOffset = end;
}

std::vector<double> AECGeNestedGridDivision::GetCellSizes(double length) const
{
  const double room = length - m_startOffset - m_endOffset;
  if (!(room > 0.0))
    return {};
  return {room};
}

void AECGeNestedGridDivisionManual::AddEdge(double offset, const AECGeNestedGridEdgeDefPtr& def)
{
  auto at = std::upper_bound(m_edges.begin(), m_edges.end(), offset,
                             [](double value, const Edge& edge) { return value < edge.offset; });
  m_edges.insert(at, Edge{offset, def});
}

std::vector<double> AECGeNestedGridDivisionManual::GetCellSizes(double length) const
{
  const double room = length - GetStartOffset() - GetEndOffset();
  if (!(room > 0.0))
    return {};
  std::vector<double> cells;
  double last = 0.0;
  for (const Edge& edge : m_edges) {
    if (!(edge.offset > last) || !(edge.offset < room))
      continue;
    cells.push_back(edge.offset - last);
    last = edge.offset;
  }
  cells.push_back(room - last);
  return cells;
}

void AECGeNestedGridDef::AddNestedGrid(const AECGeNestedGridDefPtr& grid)
{
  if (!grid.isNull())
    m_nested.push_back(grid);
}

AECDbWindowAssembly::AECDbWindowAssembly() : m_def(AECGeGridAssemblyDef::createObject()) {}

std::vector<double> AECDbWindowAssembly::GetPrimaryCellSizes() const
{
  assertReadEnabled();
  const AECGeNestedGridDefPtr grid = m_def->GetPrimaryGrid();
  if (grid.isNull() || grid->GetDivision().isNull())
    return {};
  const AECGeNestedGridDivisionPtr division = grid->GetDivision();
  return division->GetCellSizes(
    division->GetOrientation() == AECGeNestedGridDivision::kVertical ? GetHeight() : GetWidth());
}
