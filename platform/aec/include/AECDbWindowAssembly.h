#pragma once

// Window assemblies: a grid assembly definition whose primary grid is a nested grid, divided
// along its length into cells. A manual division places its edges at offsets of its own.
#include <vector>

#include "AECDbGridAssembly.h"

class AEC_EXPORT AECGeNestedGridEdgeDef : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridEdgeDef);

public:
  double GetWidth() const { return m_width; }
  void SetWidth(double width) { m_width = width; }
  double GetDepth() const { return m_depth; }
  void SetDepth(double depth) { m_depth = depth; }
  double GetYOffset() const { return m_yOffset; }
  void SetYOffset(double offset) { m_yOffset = offset; }

private:
  double m_width = 0.0;
  double m_depth = 0.0;
  double m_yOffset = 0.0;
};
typedef OdSmartPtr<AECGeNestedGridEdgeDef> AECGeNestedGridEdgeDefPtr;

class AEC_EXPORT AECGeNestedGridDivision : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridDivision);

public:
  enum Orientation
  {
    kHorizontal = 0,
    kVertical = 1
  };
  int GetOrientation() const { return m_orientation; }
  void SetOrientation(int orientation) { m_orientation = orientation; }
  double GetStartOffset() const { return m_startOffset; }
  double GetEndOffset() const { return m_endOffset; }
  void SetOffsets(double start, double end);
  // The sizes of the cells over a length, from the start offset to the length less the end
  // offset; none when nothing is left.
  virtual std::vector<double> GetCellSizes(double length) const;

private:
  int m_orientation = kHorizontal;
  double m_startOffset = 0.0;
  double m_endOffset = 0.0;
};
typedef OdSmartPtr<AECGeNestedGridDivision> AECGeNestedGridDivisionPtr;

class AEC_EXPORT AECGeNestedGridDivisionManual : public AECGeNestedGridDivision
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridDivisionManual);

public:
  struct Edge
  {
    double offset;                 // from the start offset
    AECGeNestedGridEdgeDefPtr def; // may be null: the grid's default edge
  };
  const std::vector<Edge>& GetEdges() const { return m_edges; }
  // Kept in order of offset.
  void AddEdge(double offset, const AECGeNestedGridEdgeDefPtr& def = AECGeNestedGridEdgeDefPtr());
  void ClearEdges() { m_edges.clear(); }
  // Edges outside the room left are passed over.
  std::vector<double> GetCellSizes(double length) const override;

private:
  std::vector<Edge> m_edges;
};
typedef OdSmartPtr<AECGeNestedGridDivisionManual> AECGeNestedGridDivisionManualPtr;

class AEC_EXPORT AECGeNestedGridDef : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridDef);

public:
  OdString GetName() const { return m_name; }
  void SetName(const OdString& name) { m_name = name; }
  AECGeNestedGridDivisionPtr GetDivision() const { return m_division; }
  void SetDivision(const AECGeNestedGridDivisionPtr& division) { m_division = division; }
  const std::vector<OdSmartPtr<AECGeNestedGridDef>>& GetNestedGrids() const { return m_nested; }
  void AddNestedGrid(const OdSmartPtr<AECGeNestedGridDef>& grid);

private:
  OdString m_name;
  AECGeNestedGridDivisionPtr m_division;
  std::vector<OdSmartPtr<AECGeNestedGridDef>> m_nested;
};
typedef OdSmartPtr<AECGeNestedGridDef> AECGeNestedGridDefPtr;

class AEC_EXPORT AECGeGridAssemblyDef : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECGeGridAssemblyDef);

public:
  AECGeNestedGridDefPtr GetPrimaryGrid() const { return m_primary; }
  void SetPrimaryGrid(const AECGeNestedGridDefPtr& grid) { m_primary = grid; }

private:
  AECGeNestedGridDefPtr m_primary;
};
typedef OdSmartPtr<AECGeGridAssemblyDef> AECGeGridAssemblyDefPtr;

class AEC_EXPORT AECDbWindowAssembly : public AECDbGridAssembly
{
  ODRX_DECLARE_MEMBERS(AECDbWindowAssembly);

public:
  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;
  OdResult dxfInFields(OdDbDxfFiler* filer) override;
  void dxfOutFields(OdDbDxfFiler* filer) const override;

  AECDbWindowAssembly();
  // Never null.
  AECGeGridAssemblyDefPtr GetGridAssemblyDef() const { return m_def; }
  // The cells of the primary grid over the assembly's width or height as its division runs.
  std::vector<double> GetPrimaryCellSizes() const;

private:
  AECGeGridAssemblyDefPtr m_def;
};
typedef OdSmartPtr<AECDbWindowAssembly> AECDbWindowAssemblyPtr;
