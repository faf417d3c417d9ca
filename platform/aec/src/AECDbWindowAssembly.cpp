/*
 * Splits a window assembly's width or height into cells and files the grid style that describes
 * such assemblies. GetPrimaryCellSizes takes the primary grid's division and gives it a length;
 * the division returns one cell, cells between manual edges, or repeated cells. In a style, the
 * component set holds divisions, frames, infills and mullions, while grids and cell assignments
 * refer to components by index. Filing runs through the grid recursively and then the component
 * set, using the same calls for reading and writing, so their order is part of the stored format.
 */
#include "AECDbWindowAssembly.h"

#include <algorithm>
#include <cmath>

#include "AECDbGridAssemblyStyle.h"
#include "AECFields.h"
#include "OdError.h"

ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridEdgeDef, OdRxObject, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridDivisionManualEdgeDef, AECImpObj, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridDivision, AECImpObj, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridDivisionManual, AECGeNestedGridDivision, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridDivisionRepeat, AECGeNestedGridDivision, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECIndexSpecifier, AECImpObj, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECIndexSpecifierExplicit, AECIndexSpecifier, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNgEdgeAssignment, AECImpObj, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridInfillDef, AECImpObj, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridInfillArch, AECGeNestedGridInfillDef, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeGridAssemblyDef, AECImpObj, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNestedGridDef, AECGeGridAssemblyDef, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGeNgCellAssignment, AECImpObj, RXIMPL_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(AECGaComponentSet, AECImpObj, RXIMPL_CONSTR)
ODRX_DXF_DEFINE_MEMBERS(AECDbGridAssemblyStyle, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "AEC_GRID_ASSEMBLY_STYLE", "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbWindowAssemblyStyle, AECDbGridAssemblyStyle, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT,
                        0, 0, "AEC_WINDOW_ASSEMBLY_STYLE", "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbWindowAssembly, AECDbGridAssembly, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "AEC_WINDOW_ASSEMBLY", "AecArchBase")

void AECGeNestedGridDivision::SetOffsets(double start, double end)
{
  m_startOffset = start;
  m_endOffset = end;
}

std::vector<double> AECGeNestedGridDivision::GetCellSizes(double length) const
{
  // Both end offsets come off first: a length of 3000 with 50 at each end leaves one cell of 2900.
  // An empty result means nothing was left to divide.
  const double room = length - m_startOffset - m_endOffset;
  if (!(room > 0.0))
    return {};
  return {room};
}

std::vector<AECGeNestedGridDivisionManual::Edge> AECGeNestedGridDivisionManual::GetEdges() const
{
  // Offsets are reported as stored; unlike GetCellSizes, this does not convert edges measured from
  // the end.
  std::vector<Edge> edges;
  for (int i = 0; i < m_defs.GetSize(); ++i) {
    const AECGeNestedGridDivisionManualEdgeDefPtr def = m_defs.GetAt(i);
    edges.push_back(Edge{def->GetOffset(), def->GetEdgeDef()});
  }
  return edges;
}

void AECGeNestedGridDivisionManual::AddEdge(double offset, const AECGeNestedGridEdgeDefPtr& def)
{
  // Finds the place after all edges with a smaller or equal offset, so equal offsets keep the
  // order they were added in. Adding 500 to 200, 500, 900 puts it at position 2.
  int at = 0;
  while (at < m_defs.GetSize() && !(offset < m_defs.GetAt(at)->GetOffset()))
    ++at;
  AECGeNestedGridDivisionManualEdgeDefPtr edge = AECGeNestedGridDivisionManualEdgeDef::createObject();
  edge->SetOffset(offset);
  edge->SetEdgeDef(def);
  edge->SetOwner(this);
  m_defs.Insert(edge, at);
}

std::vector<double> AECGeNestedGridDivisionManual::GetCellSizes(double length) const
{
  const double room = length - GetStartOffset() - GetEndOffset();
  if (!(room > 0.0))
    return {};
  std::vector<double> offsets;
  for (int i = 0; i < m_defs.GetSize(); ++i) {
    const AECGeNestedGridDivisionManualEdgeDefPtr def = m_defs.GetAt(i);
    // Edges measured from the end are turned into distances from the start. In a room of 3000,
    // edges at 1000 from the start and 500 from the end become 1000 and 2500, giving cells of
    // 1000, 1500 and 500.
    offsets.push_back(def->GetOffsetOrigin() == AECGeNestedGridDivisionManualEdgeDef::kFromEnd
                        ? room - def->GetOffset()
                        : def->GetOffset());
  }
  // Sorting has to follow the conversion, because stored order says nothing about edges measured
  // from opposite ends.
  std::sort(offsets.begin(), offsets.end());
  std::vector<double> cells;
  double last = 0.0;
  for (double offset : offsets) {
    // Drops repeated edges and those on or outside the room's limits, so no cell is zero or
    // negative.
    if (!(offset > last) || !(offset < room))
      continue;
    cells.push_back(offset - last);
    last = offset;
  }
  // The closing cell always has size, since last stays below room; without usable edges it is the
  // whole room.
  cells.push_back(room - last);
  return cells;
}

OdResult AECGeNestedGridDivisionManualEdgeDef::SetOffsetOrigin(int origin)
{
  if (origin != kFromStart && origin != kFromEnd)
    return eInvalidInput;
  m_origin = origin;
  return eOk;
}

void AECGeNestedGridDivisionManualEdgeDef::copyFrom(const OdRxObject* other)
{
  const AECGeNestedGridDivisionManualEdgeDef* source =
    other ? AECGeNestedGridDivisionManualEdgeDef::cast(other).get() : nullptr;
  // Null and objects of another class both throw before any member is changed. The owner is not
  // among the values copied below, so the caller has to see to it.
  if (!source)
    throw OdError(eNotThatKindOfClass);
  m_offset = source->m_offset;
  m_origin = source->m_origin;
  m_edgeIndex = source->m_edgeIndex;
  m_def = source->m_def;
}

std::vector<double> AECGeNestedGridDivisionRepeat::GetCellSizes(double length) const
{
  const double room = length - GetStartOffset() - GetEndOffset();
  if (!(room > 0.0) || !(m_cell > 0.0))
    return {};
  // The small allowance keeps rounding from losing a cell: a quotient of 2.9999999999 counts as 3.
  const double whole = std::floor(room / m_cell + 1e-9);
  std::vector<double> cells;
  if (m_autoAdjust) {
    // As many cells as fit (at least one), each stretched to share the room.
    const int n = std::max(1, int(whole));
    // With a room of 1000, an m_cell of 300 gives three cells of about 333.33, and an m_cell of
    // 1500 gives a single cell of 1000.
    cells.assign(std::size_t(n), room / n);
    return cells;
  }
  // The cap bounds the list when m_cell is tiny compared with the room.
  for (int i = 0; i < int(whole) && cells.size() < 100000; ++i)
    cells.push_back(m_cell);
  // With a room of 1000 and cells of 300 the rest is 100. Anything up to 1e-9 is taken as rounding
  // and gets no cell.
  const double rest = room - whole * m_cell;
  if (rest > 1e-9) {
    // The rest goes first only when m_start is set and m_end is not, giving 100, 300, 300, 300.
    // With both or neither set it goes last.
    if (m_start && !m_end)
      cells.insert(cells.begin(), rest);
    else
      cells.push_back(rest);
  }
  return cells;
}

OdUInt16 AECIndexSpecifierExplicit::GetIndexByIndex(int at) const
{
  // Reading outside the list gives 0. cellAssignment relies on this on loading, when it asks for
  // an entry that it is about to append.
  return at >= 0 && at < GetIndexCount() ? m_indices[std::size_t(at)] : 0;
}

OdResult AECIndexSpecifierExplicit::SetIndexByIndex(int at, OdUInt16 index)
{
  // A position equal to the count appends, so a list must be filled in ascending order; position 5
  // in a list of three is refused.
  if (at < 0 || at > GetIndexCount())
    return eInvalidInput;
  if (at == GetIndexCount())
    m_indices.push_back(index);
  else
    m_indices[std::size_t(at)] = index;
  return eOk;
}

OdResult AECGeNestedGridInfillDef::SetAlignment(int alignment)
{
  // Relies on kCenter and kBack being the lowest and highest alignment values.
  if (alignment < kCenter || alignment > kBack)
    return eInvalidInput;
  m_alignment = Alignment(alignment);
  return eOk;
}

// The two edge assignments are created here because styleGrid uses them without a null test.
AECGeGridAssemblyDef::AECGeGridAssemblyDef()
  : m_cells(std::make_shared<AECImpArray<AECGeNgCellAssignment>>()),
    m_boundary(AECGeNgEdgeAssignment::createObject()), m_internal(AECGeNgEdgeAssignment::createObject())
{}

AECGeNestedGridDefPtr AECGeGridAssemblyDef::GetPrimaryGrid() const
{
  return AECGeNestedGridDef::cast(m_primary.get());
}
void AECGeGridAssemblyDef::SetPrimaryGrid(const AECGeNestedGridDefPtr& grid) { m_primary = grid; }
int AECGeGridAssemblyDef::GetCellAssignmentCount() const { return m_cells->GetSize(); }
AECGeNgCellAssignmentPtr AECGeGridAssemblyDef::GetCellAssignmentByIndex(int index) const
{
  return m_cells->GetAt(index);
}
// Hands out the live array, so changes made through it change this definition.
AECImpArray<AECGeNgCellAssignment>& AECGeGridAssemblyDef::GetCellAssignments() { return *m_cells; }

AECGeNgCellAssignmentPtr AECGeGridAssemblyDef::GetDefaultCellAssignment() const
{
  // Made on first use: a cell assignment holds grid definitions, which hold this one's kind.
  if (m_default.isNull()) {
    AECGeNgCellAssignmentPtr made = AECGeNgCellAssignment::createObject();
    made->SetOwner(this);
    // The cast is needed because a const getter fills the member. Later calls return this same
    // object, so edits made through it last.
    const_cast<AECGeGridAssemblyDef*>(this)->m_default = made;
  }
  return AECGeNgCellAssignment::cast(m_default.get());
}

AECIndexSpecifierPtr AECGeNgCellAssignment::CreateIndexSpecifier(int type)
{
  // Only the explicit kind can be created; another type returns null and leaves the current
  // specifier in place.
  if (type != AECIndexSpecifier::kExplicit)
    return AECIndexSpecifierPtr();
  AECIndexSpecifierExplicitPtr specifier = AECIndexSpecifierExplicit::createObject();
  specifier->SetOwner(this);
  m_specifier = specifier;
  return m_specifier;
}

AECGeNestedGridDefPtr AECGeNgCellAssignment::CreateGridDefinition()
{
  // A new grid takes the place of any earlier one, so callers that want the existing grid should
  // ask for GetGridDefinition instead.
  m_grid = AECGeNestedGridDef::createObject();
  m_grid->SetOwner(this);
  return m_grid;
}

void AECGaDivisionArray::Insert(const AECGeNestedGridDivisionPtr& division, int at)
{
  if (division.isNull())
    return;
  // Index 0 means not yet numbered. A division with index 0, or with one already in the array,
  // gets the highest index plus one: among 1, 2 and 5, a new 2 becomes 6, while a new 3 keeps its
  // number.
  OdUInt16 top = 0;
  bool taken = division->GetIndex() == 0;
  for (int i = 0; i < GetSize(); ++i) {
    top = std::max(top, GetAt(i)->GetIndex());
    taken = taken || GetAt(i)->GetIndex() == division->GetIndex();
  }
  if (taken)
    division->SetIndex(OdUInt16(top + 1));
  // Inserted last, so the loop above compares the division with the others and not with itself.
  AECImpArray<AECGeNestedGridDivision>::Insert(division, at);
}

AECGeNestedGridDivisionPtr AECGaDivisionArray::FindByIndex(OdUInt16 index) const
{
  // Index 0 is never looked up, since it marks a division without a number.
  for (int i = 0; index != 0 && i < GetSize(); ++i)
    if (GetAt(i)->GetIndex() == index)
      return GetAt(i);
  return AECGeNestedGridDivisionPtr();
}

AECDbGridAssemblyStyle::AECDbGridAssemblyStyle()
  : m_grid(AECGeNestedGridDef::createObject()), m_components(AECGaComponentSet::createObject())
{}

OdResult AECDbWindowAssemblyStyle::SetShapeType(int shape)
{
  if (shape < 0 || shape > 12)
    return eInvalidInput;
  assertWriteEnabled();
  m_shape = shape;
  return eOk;
}

namespace
{
// Bounds the recursion between styleGrid and cellAssignment, so deeply nested data read from a
// drawing cannot exhaust the stack.
constexpr int kMaxStyleDepth = 32;

void u16(AECFields& f, int code, OdUInt16& value)
{
  int v = value;
  f.integer(code, v);
  // The field is a plain int, so it is limited before narrowing: 70000 becomes 65535 instead of
  // wrapping round to 4464.
  value = static_cast<OdUInt16>(std::clamp(v, 0, 0xffff));
}

// Declared ahead because grids and cell assignments file each other.
void styleGrid(AECFields& f, AECGeNestedGridDef* grid, int depth);

void cellAssignment(AECFields& f, AECGeNgCellAssignment* cell, int depth)
{
  // The pattern used throughout: take the current value, pass it through the field call, set it
  // back. On reading this stores the new value; on writing it puts the same one back.
  OdString name = cell->GetName();
  f.text(3, name);
  cell->SetName(name);
  OdUInt16 infill = cell->GetInfillIndex();
  u16(f, 92, infill);
  cell->SetInfill(infill);
  const AECIndexSpecifierExplicitPtr given = AECIndexSpecifierExplicit::cast(cell->GetIndexSpecifier().get());
  bool explicitIndices = !given.isNull();
  f.flag(290, explicitIndices);
  if (explicitIndices) {
    // Reading starts from a new, empty specifier, so the indices below are appended from position
    // 0 and none of the old ones remain.
    AECIndexSpecifierExplicitPtr specifier =
      f.reading()
        ? AECIndexSpecifierExplicit::cast(cell->CreateIndexSpecifier(AECIndexSpecifier::kExplicit).get())
        : given;
    int n = specifier->GetIndexCount();
    if (!f.count(93, n))
      return;
    for (int i = 0; i < n; ++i) {
      OdUInt16 index = specifier->GetIndexByIndex(i);
      u16(f, 94, index);
      specifier->SetIndexByIndex(i, index);
    }
  }
  bool nested = !cell->GetGridDefinition().isNull();
  f.flag(291, nested);
  // Depth grows only here, where a cell holds a grid of its own; cells side by side in one grid
  // share their depth.
  if (nested)
    styleGrid(f, (f.reading() ? cell->CreateGridDefinition() : cell->GetGridDefinition()).get(), depth + 1);
}

void styleGrid(AECFields& f, AECGeNestedGridDef* grid, int depth)
{
  if (depth > kMaxStyleDepth) {
    // The flag ends the cell loops of the enclosing grids and keeps the component set from being
    // filed afterwards.
    f.failed = true;
    return;
  }
  OdString name = grid->GetName();
  f.text(2, name);
  grid->SetName(name);
  OdUInt16 division = grid->GetDivisionIndex();
  u16(f, 90, division);
  grid->SetDivision(division);
  OdUInt16 boundary = grid->GetDefaultBoundaryEdgeAssignment()->GetEdgeDefinitionIndex();
  OdUInt16 internal = grid->GetDefaultInternalEdgeAssignment()->GetEdgeDefinitionIndex();
  u16(f, 95, boundary);
  u16(f, 96, internal);
  grid->GetDefaultBoundaryEdgeAssignment()->SetEdgeDefinition(boundary);
  grid->GetDefaultInternalEdgeAssignment()->SetEdgeDefinition(internal);
  // The default assignment is made on demand by its getter, so there is one to file even for a new
  // grid. It comes before the counted assignments and is not part of their count.
  cellAssignment(f, grid->GetDefaultCellAssignment().get(), depth);
  int n = grid->GetCellAssignmentCount();
  if (!f.count(91, n))
    return;
  // Clearing makes reading replace the assignments instead of adding to them.
  if (f.reading())
    grid->GetCellAssignments().Clear();
  for (int i = 0; i < n && !f.failed; ++i) {
    AECGeNgCellAssignmentPtr cell =
      f.reading() ? AECGeNgCellAssignment::createObject() : grid->GetCellAssignmentByIndex(i);
    cellAssignment(f, cell.get(), depth);
    if (f.reading()) {
      cell->SetOwner(grid);
      grid->GetCellAssignments().Insert(cell);
    }
  }
}

void components(AECFields& f, AECGaComponentSet* set)
{
  int n = set->GetDivisions().GetSize();
  if (!f.count(97, n))
    return;
  // Divisions are gathered here first, so leaving early while reading them keeps the set's own
  // list as it was.
  std::vector<AECGeNestedGridDivisionPtr> divisions;
  for (int i = 0; i < n; ++i) {
    AECGeNestedGridDivisionPtr division =
      f.reading() ? AECGeNestedGridDivisionPtr() : set->GetDivisions().GetAt(i);
    // Works out the kind when writing: 1 for manual, 2 for repeat, 0 for a plain division. When
    // reading, the division is still null, so this gives 0 until the field call supplies the
    // stored kind.
    int kind = AECGeNestedGridDivisionManual::cast(division.get()).isNull()
                 ? (AECGeNestedGridDivisionRepeat::cast(division.get()).isNull() ? 0 : 2)
                 : 1;
    f.integer(98, kind);
    // The kind must be known before any other value, as it decides which class receives them. An
    // unknown number gives a plain division.
    if (f.reading())
      division = kind == 1   ? AECGeNestedGridDivisionPtr(AECGeNestedGridDivisionManual::createObject())
                 : kind == 2 ? AECGeNestedGridDivisionPtr(AECGeNestedGridDivisionRepeat::createObject())
                             : AECGeNestedGridDivision::createObject();
    OdUInt16 index = division->GetIndex();
    u16(f, 450, index);
    division->SetIndex(index);
    OdString name = division->GetName();
    f.text(4, name);
    division->SetName(name);
    int orientation = division->GetOrientation();
    f.integer(451, orientation);
    division->SetOrientation(orientation);
    double start = division->GetStartOffset(), end = division->GetEndOffset();
    f.real(40, start);
    f.real(41, end);
    division->SetOffsets(start, end);
    if (AECGeNestedGridDivisionManual* manual = AECGeNestedGridDivisionManual::cast(division.get()).get()) {
      int edges = manual->GetManualEdgeDefinitionCount();
      if (!f.count(452, edges))
        return;
      for (int e = 0; e < edges; ++e) {
        AECGeNestedGridDivisionManualEdgeDefPtr edge =
          f.reading() ? AECGeNestedGridDivisionManualEdgeDef::createObject()
                      : manual->GetManualEdgeDefinitionIndex(e);
        double offset = edge->GetOffset();
        int origin = edge->GetOffsetOrigin();
        OdUInt16 frame = edge->GetEdgeDefinitionIndex();
        f.real(42, offset);
        f.integer(453, origin);
        u16(f, 454, frame);
        edge->SetOffset(offset);
        // An origin other than the two known ones is refused, so the edge keeps the origin it was
        // created with.
        edge->SetOffsetOrigin(origin);
        edge->SetEdgeDefinition(frame);
        if (f.reading()) {
          edge->SetOwner(manual);
          // AddEdge would not do here: it builds a new edge from an offset and a definition,
          // losing the origin and the frame index just read.
          manual->GetManualEdgeDefinitions().Insert(edge);
        }
      }
    } else if (AECGeNestedGridDivisionRepeat* repeat =
                 AECGeNestedGridDivisionRepeat::cast(division.get()).get()) {
      double cell = repeat->GetCellDimension();
      // a, b and c carry the adjust flags for the start, middle and end cells, in that order.
      bool autoAdjust = repeat->AutoAdjustCells(), a = repeat->AdjustStartCells(),
           b = repeat->AdjustMiddleCells(), c = repeat->AdjustEndCells();
      int type = repeat->GetAdjustmentType();
      f.real(43, cell);
      f.flag(292, autoAdjust);
      f.integer(455, type);
      f.flag(293, a);
      f.flag(294, b);
      f.flag(295, c);
      repeat->SetCellDimension(cell);
      repeat->SetAutoAdjustCells(autoAdjust);
      repeat->SetAdjustmentType(type);
      repeat->SetAdjustStartCells(a);
      repeat->SetAdjustMiddleCells(b);
      repeat->SetAdjustEndCells(c);
    }
    divisions.push_back(division);
  }
  if (f.reading()) {
    set->GetDivisions().Clear();
    for (const AECGeNestedGridDivisionPtr& division : divisions) {
      division->SetOwner(set);
      set->GetDivisions().Insert(division);
    }
  }
  int frames = set->GetFrameComponents().GetSize();
  if (!f.count(456, frames))
    return;
  if (f.reading())
    set->GetFrameComponents().Clear();
  for (int i = 0; i < frames; ++i) {
    AECGeNestedGridEdgeDefPtr frame =
      f.reading() ? AECGeNestedGridEdgeDef::createObject() : set->GetFrameComponents().GetAt(i);
    double width = frame->GetWidth(), depth = frame->GetDepth(), y = frame->GetYOffset();
    f.real(44, width);
    f.real(45, depth);
    f.real(46, y);
    frame->SetWidth(width);
    frame->SetDepth(depth);
    frame->SetYOffset(y);
    if (f.reading())
      set->GetFrameComponents().Insert(frame);
  }
  int infills = set->GetInfills().GetSize();
  if (!f.count(457, infills))
    return;
  if (f.reading())
    set->GetInfills().Clear();
  for (int i = 0; i < infills; ++i) {
    AECGeNestedGridInfillDefPtr infill =
      f.reading() ? AECGeNestedGridInfillDefPtr() : set->GetInfills().GetAt(i);
    bool panel = !AECGeNestedGridInfillArch::cast(infill.get()).isNull();
    // Filed ahead of the other values because it selects the class to create when reading.
    f.flag(296, panel);
    if (f.reading())
      infill = panel ? AECGeNestedGridInfillDefPtr(AECGeNestedGridInfillArch::createObject())
                     : AECGeNestedGridInfillDef::createObject();
    OdString name = infill->GetName();
    int alignment = infill->GetAlignment();
    double offset = infill->GetOffset();
    f.text(5, name);
    f.integer(458, alignment);
    f.real(47, offset);
    infill->SetName(name);
    infill->SetAlignment(alignment);
    infill->SetOffset(offset);
    // Only this class has a panel thickness, so code 48 appears for panels alone and both
    // directions must make the same test.
    if (AECGeNestedGridInfillArch* arch = AECGeNestedGridInfillArch::cast(infill.get()).get()) {
      double thickness = arch->GetPanelThickness();
      f.real(48, thickness);
      arch->SetPanelThickness(thickness);
    }
    if (f.reading())
      set->GetInfills().Insert(infill);
  }
  // Drawings saved before mullions were kept have none; DXF leaves an empty list out.
  int mullions = set->GetMullionComponents().GetSize();
  // A binary stream is read by position, so there the count is written even when it is zero.
  if (!f.reading() && !f.binary() && mullions == 0)
    return;
  if (!f.count(459, mullions))
    return;
  if (f.reading())
    set->GetMullionComponents().Clear();
  for (int i = 0; i < mullions; ++i) {
    AECGeNestedGridEdgeDefPtr mullion =
      f.reading() ? AECGeNestedGridEdgeDef::createObject() : set->GetMullionComponents().GetAt(i);
    double width = mullion->GetWidth(), depth = mullion->GetDepth(), y = mullion->GetYOffset();
    // Frames use the same three codes, so order and the separate counts are what tell mullions
    // from frames.
    f.real(44, width);
    f.real(45, depth);
    f.real(46, y);
    mullion->SetWidth(width);
    mullion->SetDepth(depth);
    mullion->SetYOffset(y);
    if (f.reading())
      set->GetMullionComponents().Insert(mullion);
  }
}
} // namespace

void AECDbGridAssemblyStyle::fields(AECFields& f)
{
  // Reading fills new objects, so nothing from the style's earlier contents can mix with what is
  // loaded.
  if (f.reading()) {
    m_grid = AECGeNestedGridDef::createObject();
    m_components = AECGaComponentSet::createObject();
  }
  styleGrid(f, m_grid.get(), 0);
  // Once the grid has failed, the reading position can no longer be relied on, so the components
  // are skipped.
  if (!f.failed)
    components(f, m_components.get());
}
AEC_FILED_BY_FIELDS(AECDbGridAssemblyStyle, OdDbObject, L"AecDbGridAssemblyStyle")

void AECDbWindowAssemblyStyle::fields(AECFields& f)
{
  int shape = m_shape;
  f.integer(90, shape);
  // Same limits as SetShapeType; a number outside them leaves the current shape in place.
  if (shape >= 0 && shape <= 12)
    m_shape = shape;
}
AEC_FILED_BY_FIELDS(AECDbWindowAssemblyStyle, AECDbGridAssemblyStyle, L"AecDbWindowAssemblyStyle")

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
  // A vertical division splits the height, and every other orientation splits the width.
  return division->GetCellSizes(
    division->GetOrientation() == AECGeNestedGridDivision::kVertical ? GetHeight() : GetWidth());
}

std::vector<OdGePoint3d> AECDbWindowAssembly::GetPlanOutline() const
{
  if (!(GetWidth() > 0))
    return {};
  const OdGePoint3d o = GetLocation();
  const OdGeVector3d x = GetXDirection().normal() * GetWidth();
  // The plan depth is a nominal tenth of the width: an assembly 3000 wide is drawn 300 deep.
  const OdGeVector3d y = GetNormal().crossProduct(GetXDirection()).normal() * (GetWidth() * 0.1);
  return {o, o + x, o + x + y, o + y};
}
