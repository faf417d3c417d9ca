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

// One edge of a manual division: its offset, measured from the division's start (origin 0) or
// its end (origin 2), and the frame component it draws (an index into the style's components).
class AEC_EXPORT AECGeNestedGridDivisionManualEdgeDef : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridDivisionManualEdgeDef);

public:
  enum Origin
  {
    kFromStart = 0,
    kFromEnd = 2
  };
  double GetOffset() const { return m_offset; }
  void SetOffset(double offset) { m_offset = offset; }
  int GetOffsetOrigin() const { return m_origin; }
  // Only the two origins are kept; anything else answers eInvalidInput.
  OdResult SetOffsetOrigin(int origin);
  OdUInt16 GetEdgeDefinitionIndex() const { return m_edgeIndex; }
  void SetEdgeDefinition(OdUInt16 index) { m_edgeIndex = index; }
  // The frame profile of this edge when it has one of its own (null: the grid's default).
  AECGeNestedGridEdgeDefPtr GetEdgeDef() const { return m_def; }
  void SetEdgeDef(const AECGeNestedGridEdgeDefPtr& def) { m_def = def; }
  void copyFrom(const OdRxObject* other) override;

private:
  double m_offset = 0.0;
  int m_origin = kFromStart;
  OdUInt16 m_edgeIndex = 0;
  AECGeNestedGridEdgeDefPtr m_def;
};
typedef OdSmartPtr<AECGeNestedGridDivisionManualEdgeDef> AECGeNestedGridDivisionManualEdgeDefPtr;

class AEC_EXPORT AECGeNestedGridDivision : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridDivision);

public:
  OdString GetName() const { return m_name; }
  void SetName(const OdString& name) { m_name = name; }
  // The division's internal index in the component set that holds it (0: not in one).
  OdUInt16 GetIndex() const { return m_index; }
  void SetIndex(OdUInt16 index) { m_index = index; }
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
  OdString m_name;
  OdUInt16 m_index = 0;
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
  // The edges as offsets from the start, in the order of their definitions.
  std::vector<Edge> GetEdges() const;
  // An edge measured from the start, kept in order of offset among those.
  void AddEdge(double offset, const AECGeNestedGridEdgeDefPtr& def = AECGeNestedGridEdgeDefPtr());
  void ClearEdges() { m_defs.Clear(); }
  // The edge definitions themselves, in order; edited in place.
  AECImpArray<AECGeNestedGridDivisionManualEdgeDef>& GetManualEdgeDefinitions() { return m_defs; }
  int GetManualEdgeDefinitionCount() const { return m_defs.GetSize(); }
  AECGeNestedGridDivisionManualEdgeDefPtr GetManualEdgeDefinitionIndex(int index) const
  {
    return m_defs.GetAt(index);
  }
  // Edges outside the room left are passed over; an edge measured from the end counts from the
  // length less the end offset.
  std::vector<double> GetCellSizes(double length) const override;

private:
  AECImpArray<AECGeNestedGridDivisionManualEdgeDef> m_defs;
};

// Cells of one size repeated along the division; the cells left over at the ends or in the
// middle take up the rest as the adjustments say.
class AEC_EXPORT AECGeNestedGridDivisionRepeat : public AECGeNestedGridDivision
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridDivisionRepeat);

public:
  double GetCellDimension() const { return m_cell; }
  void SetCellDimension(double cell) { m_cell = cell; }
  bool AutoAdjustCells() const { return m_autoAdjust; }
  void SetAutoAdjustCells(bool on) { m_autoAdjust = on; }
  int GetAdjustmentType() const { return m_adjustment; }
  void SetAdjustmentType(int type) { m_adjustment = type; }
  bool AdjustStartCells() const { return m_start; }
  void SetAdjustStartCells(bool on) { m_start = on; }
  bool AdjustMiddleCells() const { return m_middle; }
  void SetAdjustMiddleCells(bool on) { m_middle = on; }
  bool AdjustEndCells() const { return m_end; }
  void SetAdjustEndCells(bool on) { m_end = on; }
  // Whole cells of the dimension, the remainder a last cell of its own (or, auto-adjusted,
  // shared out over the cells); none for a dimension that is not positive.
  std::vector<double> GetCellSizes(double length) const override;

private:
  double m_cell = 0.0;
  bool m_autoAdjust = false;
  int m_adjustment = 0;
  bool m_start = false;
  bool m_middle = false;
  bool m_end = true;
};
typedef OdSmartPtr<AECGeNestedGridDivisionRepeat> AECGeNestedGridDivisionRepeatPtr;
typedef OdSmartPtr<AECGeNestedGridDivisionManual> AECGeNestedGridDivisionManualPtr;

class AECGeNestedGridDef;
class AECGeNgCellAssignment;

// Which cells an assignment names: the explicit kind lists their 0-based indices.
class AEC_EXPORT AECIndexSpecifier : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECIndexSpecifier);

public:
  enum Type
  {
    kExplicit = 1
  };
  virtual int GetType() const { return 0; }
};
typedef OdSmartPtr<AECIndexSpecifier> AECIndexSpecifierPtr;

class AEC_EXPORT AECIndexSpecifierExplicit : public AECIndexSpecifier
{
  ODRX_DECLARE_MEMBERS(AECIndexSpecifierExplicit);

public:
  int GetType() const override { return kExplicit; }
  int GetIndexCount() const { return int(m_indices.size()); }
  // 0 for a position outside the list.
  OdUInt16 GetIndexByIndex(int at) const;
  // A position at the end appends; beyond it, eInvalidInput.
  OdResult SetIndexByIndex(int at, OdUInt16 index);
  void Clear() { m_indices.clear(); }

private:
  std::vector<OdUInt16> m_indices;
};
typedef OdSmartPtr<AECIndexSpecifierExplicit> AECIndexSpecifierExplicitPtr;

// The frame component an edge of a grid uses, by its index in the style's components.
class AEC_EXPORT AECGeNgEdgeAssignment : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECGeNgEdgeAssignment);

public:
  OdUInt16 GetEdgeDefinitionIndex() const { return m_index; }
  void SetEdgeDefinition(OdUInt16 index) { m_index = index; }

private:
  OdUInt16 m_index = 0;
};
typedef OdSmartPtr<AECGeNgEdgeAssignment> AECGeNgEdgeAssignmentPtr;

// What fills a cell: how it is aligned in the frame (0 centre, 1 front, 2 back) and offset.
class AEC_EXPORT AECGeNestedGridInfillDef : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridInfillDef);

public:
  enum Alignment
  {
    kCenter = 0,
    kFront = 1,
    kBack = 2
  };
  OdString GetName() const { return m_name; }
  void SetName(const OdString& name) { m_name = name; }
  Alignment GetAlignment() const { return m_alignment; }
  // Only the three alignments are kept; anything else answers eInvalidInput.
  OdResult SetAlignment(int alignment);
  double GetOffset() const { return m_offset; }
  void SetOffset(double offset) { m_offset = offset; }

private:
  OdString m_name;
  Alignment m_alignment = kCenter;
  double m_offset = 0.0;
};
typedef OdSmartPtr<AECGeNestedGridInfillDef> AECGeNestedGridInfillDefPtr;

// A panel infill of a thickness.
class AEC_EXPORT AECGeNestedGridInfillArch : public AECGeNestedGridInfillDef
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridInfillArch);

public:
  double GetPanelThickness() const { return m_thickness; }
  void SetPanelThickness(double thickness) { m_thickness = thickness; }

private:
  double m_thickness = 0.0;
};
typedef OdSmartPtr<AECGeNestedGridInfillArch> AECGeNestedGridInfillArchPtr;

// A grid of cells: its name, the assignments that give cells their infill (and maybe a grid
// nested in them), the assignment of the cells no listed one names, and the edges' frames.
class AEC_EXPORT AECGeGridAssemblyDef : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECGeGridAssemblyDef);

public:
  AECGeGridAssemblyDef();
  OdString GetName() const { return m_name; }
  void SetName(const OdString& name) { m_name = name; }
  // The window assembly's own grid.
  OdSmartPtr<AECGeNestedGridDef> GetPrimaryGrid() const;
  void SetPrimaryGrid(const OdSmartPtr<AECGeNestedGridDef>& grid);

  int GetCellAssignmentCount() const;
  OdSmartPtr<AECGeNgCellAssignment> GetCellAssignmentByIndex(int index) const;
  AECImpArray<AECGeNgCellAssignment>& GetCellAssignments();
  // Never null.
  OdSmartPtr<AECGeNgCellAssignment> GetDefaultCellAssignment() const;
  AECGeNgEdgeAssignmentPtr GetDefaultBoundaryEdgeAssignment() const { return m_boundary; }
  AECGeNgEdgeAssignmentPtr GetDefaultInternalEdgeAssignment() const { return m_internal; }

private:
  OdString m_name;
  OdRxObjectPtr m_primary;
  std::shared_ptr<AECImpArray<AECGeNgCellAssignment>> m_cells;
  OdRxObjectPtr m_default;
  AECGeNgEdgeAssignmentPtr m_boundary;
  AECGeNgEdgeAssignmentPtr m_internal;
};
typedef OdSmartPtr<AECGeGridAssemblyDef> AECGeGridAssemblyDefPtr;

class AEC_EXPORT AECGeNestedGridDef : public AECGeGridAssemblyDef
{
  ODRX_DECLARE_MEMBERS(AECGeNestedGridDef);

public:
  // The division the grid holds itself (the window assembly's grids).
  AECGeNestedGridDivisionPtr GetDivision() const { return m_division; }
  void SetDivision(const AECGeNestedGridDivisionPtr& division) { m_division = division; }
  // The division the grid names in its style's component set (the style's grids).
  OdUInt16 GetDivisionIndex() const { return m_divisionIndex; }
  void SetDivision(OdUInt16 index) { m_divisionIndex = index; }
  const std::vector<OdSmartPtr<AECGeNestedGridDef>>& GetNestedGrids() const { return m_nested; }
  void AddNestedGrid(const OdSmartPtr<AECGeNestedGridDef>& grid);

private:
  AECGeNestedGridDivisionPtr m_division;
  OdUInt16 m_divisionIndex = 0;
  std::vector<OdSmartPtr<AECGeNestedGridDef>> m_nested;
};
typedef OdSmartPtr<AECGeNestedGridDef> AECGeNestedGridDefPtr;

// What a cell assignment gives the cells it names: an infill and maybe a grid of its own.
class AEC_EXPORT AECGeNgCellAssignment : public AECImpObj
{
  ODRX_DECLARE_MEMBERS(AECGeNgCellAssignment);

public:
  OdString GetName() const { return m_name; }
  void SetName(const OdString& name) { m_name = name; }
  AECIndexSpecifierPtr GetIndexSpecifier() const { return m_specifier; }
  // Of the explicit kind (type 1); null for another type.
  AECIndexSpecifierPtr CreateIndexSpecifier(int type);
  OdUInt16 GetInfillIndex() const { return m_infill; }
  void SetInfill(OdUInt16 index) { m_infill = index; }
  AECGeNestedGridDefPtr GetGridDefinition() const { return m_grid; }
  AECGeNestedGridDefPtr CreateGridDefinition();
  void RemoveGridDefinition() { m_grid.release(); }

private:
  OdString m_name;
  AECIndexSpecifierPtr m_specifier;
  OdUInt16 m_infill = 0;
  AECGeNestedGridDefPtr m_grid;
};
typedef OdSmartPtr<AECGeNgCellAssignment> AECGeNgCellAssignmentPtr;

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
  // Its width along its x direction from its location, a tenth of that deep.
  std::vector<OdGePoint3d> GetPlanOutline() const override;

private:
  AECGeGridAssemblyDefPtr m_def;
};
typedef OdSmartPtr<AECDbWindowAssembly> AECDbWindowAssemblyPtr;
