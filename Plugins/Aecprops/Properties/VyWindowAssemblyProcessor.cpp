#include "Aecprops/Properties/VyWindowAssemblyProcessor.h"

#include <algorithm>

#include "OdError.h"

namespace
{
constexpr double kTolerance = 1e-10;

OdString named(const wchar_t* prefix, OdUInt32 number)
{
  return OdString(prefix) + OdString(std::to_wstring(number).c_str());
}

double offsetAt(const AECGeNestedGridDivisionManual& division, int index)
{
  AECGeNestedGridDivisionManualEdgeDefPtr edge = division.GetManualEdgeDefinitionIndex(index);
  return edge.isNull() ? 0.0 : edge->GetOffset();
}

void setOffsetAt(const AECGeNestedGridDivisionManual& division, int index, double offset)
{
  AECGeNestedGridDivisionManualEdgeDefPtr edge = division.GetManualEdgeDefinitionIndex(index);
  if (!edge.isNull())
    edge->SetOffset(offset);
}

// A cell measured from the end of its division counts from the other end.
OdUInt32 mapped(const AECGeNestedGridDivisionManual* division, OdUInt32 cell)
{
  if (!division || cell == 0 || cell > OdUInt32(division->GetManualEdgeDefinitionCount()))
    return cell;
  AECGeNestedGridDivisionManualEdgeDefPtr edge = division->GetManualEdgeDefinitionIndex(int(cell) - 1);
  if (edge.isNull() || edge->GetOffsetOrigin() != AECGeNestedGridDivisionManualEdgeDef::kFromEnd)
    return cell;
  return OdUInt32(division->GetManualEdgeDefinitionCount()) + 2 - cell;
}

AECIndexSpecifierExplicit* explicitOf(const AECGeNgCellAssignment* assignment)
{
  AECIndexSpecifierPtr specifier = assignment ? assignment->GetIndexSpecifier() : AECIndexSpecifierPtr();
  if (specifier.isNull())
    return nullptr;
  AECIndexSpecifierExplicit* found = AECIndexSpecifierExplicit::cast(specifier.get()).get();
  if (!found)
    throw OdError(eNotThatKindOfClass);
  return found;
}
} // namespace

VyWindowAssemblyProcessor::VyWindowAssemblyProcessor(const OdSmartPtr<AECDbWindowAssembly>& assembly)
  : m_assembly(assembly)
{}

VyWindowAssemblyProcessor::~VyWindowAssemblyProcessor() = default;

AECDbWindowAssemblyStylePtr VyWindowAssemblyProcessor::style(OdDb::OpenMode mode) const
{
  const OdDbObjectId id = m_assembly.isNull() ? OdDbObjectId() : m_assembly->GetStyle();
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
  if (object.isNull())
    return AECDbWindowAssemblyStylePtr();
  AECDbWindowAssemblyStylePtr found = AECDbWindowAssemblyStyle::cast(object);
  if (found.isNull())
    throw OdError(eNotThatKindOfClass);
  return found;
}

AECDbWindowAssemblyStylePtr VyWindowAssemblyProcessor::changedStyle() const
{
  AECDbWindowAssemblyStylePtr found = style(OdDb::kForWrite);
  if (!found.isNull())
    found->assertWriteEnabled();
  return found;
}

AECGeNestedGridDefPtr VyWindowAssemblyProcessor::mainGrid() const
{
  AECDbWindowAssemblyStylePtr held = style(OdDb::kForRead);
  return held.isNull() ? AECGeNestedGridDefPtr() : held->GetGridDefinition();
}

AECGeNestedGridDivisionPtr VyWindowAssemblyProcessor::divisionOf(const AECGeNestedGridDefPtr& grid) const
{
  AECDbWindowAssemblyStylePtr held = style(OdDb::kForRead);
  AECGaComponentSetPtr set = held.isNull() ? AECGaComponentSetPtr() : held->GetComponentSet();
  if (grid.isNull() || set.isNull())
    return AECGeNestedGridDivisionPtr();
  return set->GetDivisionByInternalIndex(grid->GetDivisionIndex());
}

AECGeNestedGridDivisionManualPtr VyWindowAssemblyProcessor::manualOf(const AECGeNestedGridDefPtr& grid) const
{
  return AECGeNestedGridDivisionManual::cast(divisionOf(grid).get());
}

double VyWindowAssemblyProcessor::lengthOf(const AECGeNestedGridDefPtr& grid) const
{
  if (m_assembly.isNull())
    return 0.0;
  return grid.get() == mainGrid().get() ? m_assembly->GetWidth() : m_assembly->GetHeight();
}

OdUInt32 VyWindowAssemblyProcessor::cellCount(const AECGeNestedGridDefPtr& grid) const
{
  AECGeNestedGridDivisionPtr division = divisionOf(grid);
  if (division.isNull())
    return 0;
  if (const AECGeNestedGridDivisionManual* manual = AECGeNestedGridDivisionManual::cast(division.get()).get())
    return OdUInt32(manual->GetManualEdgeDefinitionCount());
  return OdUInt32(division->GetCellSizes(lengthOf(grid)).size());
}

OdUInt32 VyWindowAssemblyProcessor::getCellIndex(const AECGeNestedGridDefPtr& grid, double position,
                                                 double length) const
{
  AECGeNestedGridDivisionPtr division = divisionOf(grid);
  if (division.isNull())
    return 0;
  if (const AECGeNestedGridDivisionManual* manual =
        AECGeNestedGridDivisionManual::cast(division.get()).get()) {
    const int count = manual->GetManualEdgeDefinitionCount();
    if (count == 0)
      return 0;
    if (manual->GetManualEdgeDefinitionIndex(0)->GetOffsetOrigin() ==
        AECGeNestedGridDivisionManualEdgeDef::kFromEnd)
      position = length - position;
    for (int i = 0; i < count; ++i)
      if (offsetAt(*manual, i) > position)
        return OdUInt32(i + 1);
    return OdUInt32(count);
  }
  const std::vector<double> sizes = division->GetCellSizes(length);
  if (sizes.empty())
    return 0;
  double end = division->GetStartOffset();
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    end += sizes[i];
    if (end > position)
      return OdUInt32(i + 1);
  }
  return OdUInt32(sizes.size());
}

bool VyWindowAssemblyProcessor::getIndexesUnderPoint(const OdGePoint3d& point, OdUInt32& column,
                                                     OdUInt32& row) const
{
  if (m_assembly.isNull())
    return false;
  const AECGeNestedGridDefPtr grid = mainGrid();
  column = getCellIndex(grid, point.x, m_assembly->GetWidth());
  OdUInt32 unused = 0;
  AECGeNgCellAssignmentPtr assignment = getCellAssignmentByIndex(grid, column, unused);
  AECGeNestedGridDefPtr nested =
    assignment.isNull() ? AECGeNestedGridDefPtr() : assignment->GetGridDefinition();
  row = nested.isNull() ? 0 : getCellIndex(nested, point.z, m_assembly->GetHeight());
  return true;
}

AECGeNgCellAssignmentPtr
VyWindowAssemblyProcessor::getCellAssignmentByIndex(const AECGeNestedGridDefPtr& grid, OdUInt32 cell,
                                                    OdUInt32& out) const
{
  if (grid.isNull())
    return AECGeNgCellAssignmentPtr();
  const OdUInt32 m = mapped(manualOf(grid).get(), cell);
  out = m;
  if (m != 0)
    for (int i = 0; i < grid->GetCellAssignmentCount(); ++i) {
      AECGeNgCellAssignmentPtr assignment = grid->GetCellAssignmentByIndex(i);
      const AECIndexSpecifierExplicit* entries = explicitOf(assignment.get());
      if (!entries)
        continue;
      for (int k = 0; k < entries->GetIndexCount(); ++k)
        if (OdUInt32(entries->GetIndexByIndex(k)) == m - 1)
          return assignment;
    }
  return grid->GetDefaultCellAssignment();
}

AECGeNgCellAssignmentPtr VyWindowAssemblyProcessor::getCellAssignmentByIndexes(OdUInt32 column, OdUInt32 row,
                                                                               bool& isDefault) const
{
  OdUInt32 unused = 0;
  AECGeNgCellAssignmentPtr main = getCellAssignmentByIndex(mainGrid(), column, unused);
  AECGeNestedGridDefPtr nested = main.isNull() ? AECGeNestedGridDefPtr() : main->GetGridDefinition();
  if (nested.isNull())
    return AECGeNgCellAssignmentPtr();
  AECGeNgCellAssignmentPtr found = getCellAssignmentByIndex(nested, row, unused);
  isDefault = found.get() == nested->GetDefaultCellAssignment().get();
  return found;
}

AECGeNgCellAssignmentPtr
VyWindowAssemblyProcessor::newCellAssignmentByIndex(const AECGeNestedGridDefPtr& grid, OdUInt32 cell)
{
  if (grid.isNull() || cell == 0 || cell > cellCount(grid))
    return AECGeNgCellAssignmentPtr();
  OdUInt32 m = 0;
  AECGeNgCellAssignmentPtr found = getCellAssignmentByIndex(grid, cell, m);
  if (found.get() != grid->GetDefaultCellAssignment().get())
    return found;
  AECDbWindowAssemblyStylePtr held = changedStyle();
  if (held.isNull() || m == 0 || m > 0x10000)
    return AECGeNgCellAssignmentPtr();
  AECGeNgCellAssignmentPtr made = AECGeNgCellAssignment::createObject();
  made->SetOwner(grid.get());
  made->SetInfill(found->GetInfillIndex());
  made->SetName(named(L"SmCellAssignment_", m));
  AECGeNestedGridDefPtr source = found->GetGridDefinition();
  if (!source.isNull()) {
    made->RemoveGridDefinition();
    AECGeNestedGridDefPtr copy = made->CreateGridDefinition();
    copy->SetName(named(L"SmExplicitGrid_", m));
    copy->GetDefaultBoundaryEdgeAssignment()->SetEdgeDefinition(
      source->GetDefaultBoundaryEdgeAssignment()->GetEdgeDefinitionIndex());
    copy->GetDefaultInternalEdgeAssignment()->SetEdgeDefinition(
      source->GetDefaultInternalEdgeAssignment()->GetEdgeDefinitionIndex());
    // The column's own copy of the division, so that changing it leaves the other columns alone.
    AECGaComponentSetPtr set = held->GetComponentSet();
    AECGeNestedGridDivisionPtr from = set->GetDivisionByInternalIndex(source->GetDivisionIndex());
    AECGeNestedGridDivisionPtr division;
    if (const AECGeNestedGridDivisionManual* manual = AECGeNestedGridDivisionManual::cast(from.get()).get()) {
      AECGeNestedGridDivisionManualPtr own = AECGeNestedGridDivisionManual::createObject();
      own->SetName(named(L"SmExplicitDivision_", m));
      for (int i = 0; i < manual->GetManualEdgeDefinitionCount(); ++i) {
        AECGeNestedGridDivisionManualEdgeDefPtr edge = AECGeNestedGridDivisionManualEdgeDef::createObject();
        edge->copyFrom(manual->GetManualEdgeDefinitionIndex(i).get());
        edge->SetOwner(own.get());
        own->GetManualEdgeDefinitions().Insert(edge);
      }
      own->SetOrientation(manual->GetOrientation());
      division = own;
    } else if (const AECGeNestedGridDivisionRepeat* repeat =
                 AECGeNestedGridDivisionRepeat::cast(from.get()).get()) {
      AECGeNestedGridDivisionRepeatPtr own = AECGeNestedGridDivisionRepeat::createObject();
      own->SetName(named(L"SmDivision_", m));
      own->SetAutoAdjustCells(repeat->AutoAdjustCells());
      own->SetAdjustmentType(repeat->GetAdjustmentType());
      own->SetAdjustEndCells(repeat->AdjustEndCells());
      own->SetAdjustStartCells(repeat->AdjustStartCells());
      own->SetAdjustMiddleCells(repeat->AdjustMiddleCells());
      own->SetCellDimension(repeat->GetCellDimension());
      division = own;
    }
    if (!division.isNull()) {
      set->GetDivisions().Insert(division);
      copy->SetDivision(OdUInt16(division->GetIndex()));
    }
  }
  AECIndexSpecifierPtr specifier = made->CreateIndexSpecifier(AECIndexSpecifier::kExplicit);
  AECIndexSpecifierExplicit* entries = AECIndexSpecifierExplicit::cast(specifier.get()).get();
  if (!entries)
    throw OdError(eNotThatKindOfClass);
  entries->SetIndexByIndex(0, OdUInt16(m - 1));
  grid->GetCellAssignments().Insert(made);
  return made;
}

AECGeNgCellAssignmentPtr VyWindowAssemblyProcessor::newCellAssignmentByIndexes(OdUInt32 column, OdUInt32 row)
{
  AECDbWindowAssemblyStylePtr held = style(OdDb::kForWrite);
  AECGeNgCellAssignmentPtr main = newCellAssignmentByIndex(mainGrid(), column);
  AECGeNestedGridDefPtr nested = main.isNull() ? AECGeNestedGridDefPtr() : main->GetGridDefinition();
  return nested.isNull() ? AECGeNgCellAssignmentPtr() : newCellAssignmentByIndex(nested, row);
}

bool VyWindowAssemblyProcessor::isMainGridManual() const { return !manualOf(mainGrid()).isNull(); }

bool VyWindowAssemblyProcessor::isNestGridManual(OdUInt32 column) const
{
  OdUInt32 unused = 0;
  AECGeNgCellAssignmentPtr main = getCellAssignmentByIndex(mainGrid(), column, unused);
  AECGeNestedGridDefPtr nested = main.isNull() ? AECGeNestedGridDefPtr() : main->GetGridDefinition();
  return !nested.isNull() && !manualOf(nested).isNull();
}

bool VyWindowAssemblyProcessor::getMainGridCellsNumber(OdUInt32& count) const
{
  AECGeNestedGridDivisionManualPtr manual = manualOf(mainGrid());
  if (manual.isNull())
    return false;
  count = OdUInt32(manual->GetManualEdgeDefinitionCount());
  return true;
}

bool VyWindowAssemblyProcessor::getManualGridCellWidth(const AECGeNestedGridDefPtr& grid, OdUInt32 cell,
                                                       double& width) const
{
  AECGeNestedGridDivisionManualPtr manual = manualOf(grid);
  if (manual.isNull() || cell == 0 || cell > OdUInt32(manual->GetManualEdgeDefinitionCount()))
    return false;
  const int at = int(cell) - 1;
  width = offsetAt(*manual, at) - (at > 0 ? offsetAt(*manual, at - 1) : 0.0);
  return true;
}

bool VyWindowAssemblyProcessor::setManualGridCellWidth(const AECGeNestedGridDefPtr& grid, OdUInt32 cell,
                                                       double width)
{
  AECGeNestedGridDivisionManualPtr manual = manualOf(grid);
  const OdUInt32 count = manual.isNull() ? 0 : OdUInt32(manual->GetManualEdgeDefinitionCount());
  if (cell == 0 || cell > count || m_assembly.isNull())
    return false;
  const int at = int(cell) - 1;
  const double lower = at > 0 ? offsetAt(*manual, at - 1) : 0.0;
  const double upper = cell < count ? offsetAt(*manual, at + 1) : lengthOf(grid);
  const double wanted = lower + std::max(width, 0.0);
  AECDbWindowAssemblyStylePtr held = changedStyle();
  if (held.isNull())
    return false;
  setOffsetAt(*manual, at, wanted > upper ? lower + (upper - lower) : wanted);
  return true;
}

double VyWindowAssemblyProcessor::getMainGridCellWidth(OdUInt32 column) const
{
  double width = 0.0;
  return getManualGridCellWidth(mainGrid(), column, width) ? width : 0.0;
}

void VyWindowAssemblyProcessor::setMainGridCellWidth(OdUInt32 column, double width)
{
  setManualGridCellWidth(mainGrid(), column, width);
}

double VyWindowAssemblyProcessor::getNestedGridCellWidth(OdUInt32 column, OdUInt32 row) const
{
  OdUInt32 unused = 0;
  AECGeNgCellAssignmentPtr main = getCellAssignmentByIndex(mainGrid(), column, unused);
  AECGeNestedGridDefPtr nested = main.isNull() ? AECGeNestedGridDefPtr() : main->GetGridDefinition();
  double height = 0.0;
  return !nested.isNull() && getManualGridCellWidth(nested, row, height) ? height : 0.0;
}

void VyWindowAssemblyProcessor::setNestedGridCellWidth(OdUInt32 column, OdUInt32 row, double height)
{
  AECDbWindowAssemblyStylePtr held = style(OdDb::kForWrite);
  OdUInt32 unused = 0;
  AECGeNgCellAssignmentPtr current = getCellAssignmentByIndex(mainGrid(), column, unused);
  AECGeNestedGridDefPtr nested = current.isNull() ? AECGeNestedGridDefPtr() : current->GetGridDefinition();
  // Nothing to size: the column is not there, or has no row of that number.
  if (held.isNull() || nested.isNull() || row == 0 || row > cellCount(nested))
    return;
  AECGeNgCellAssignmentPtr own = newCellAssignmentByIndex(mainGrid(), column);
  AECGeNestedGridDefPtr grid = own.isNull() ? AECGeNestedGridDefPtr() : own->GetGridDefinition();
  if (!grid.isNull())
    setManualGridCellWidth(grid, row, height);
}

void VyWindowAssemblyProcessor::convertToManualCells(const AECGeNestedGridDefPtr& grid)
{
  const AECGeNestedGridDivisionRepeat* repeat =
    AECGeNestedGridDivisionRepeat::cast(divisionOf(grid).get()).get();
  AECDbWindowAssemblyStylePtr held = repeat ? changedStyle() : AECDbWindowAssemblyStylePtr();
  if (!repeat || held.isNull() || m_assembly.isNull())
    return;
  const double length = repeat->GetOrientation() == 1 ? m_assembly->GetWidth() : m_assembly->GetHeight();
  const std::vector<double> sizes = repeat->GetCellSizes(length);
  AECGeNestedGridDivisionManualPtr manual = AECGeNestedGridDivisionManual::createObject();
  manual->SetName(repeat->GetName());
  manual->SetOrientation(repeat->GetOrientation());
  manual->SetOffsets(repeat->GetStartOffset(), repeat->GetEndOffset());
  auto append = [&manual](double offset, int origin) {
    AECGeNestedGridDivisionManualEdgeDefPtr edge = AECGeNestedGridDivisionManualEdgeDef::createObject();
    edge->SetOffsetOrigin(origin);
    edge->SetOffset(offset);
    edge->SetOwner(manual.get());
    manual->GetManualEdgeDefinitions().Insert(edge);
  };
  double sum = 0.0;
  if (repeat->AdjustEndCells())
    for (double size : sizes)
      append(sum += size, AECGeNestedGridDivisionManualEdgeDef::kFromStart);
  else
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
      append(sum += *it, AECGeNestedGridDivisionManualEdgeDef::kFromEnd);
  held->GetComponentSet()->GetDivisions().Insert(manual);
  grid->SetDivision(OdUInt16(manual->GetIndex()));
}

void VyWindowAssemblyProcessor::convertMainGridToManual()
{
  AECDbWindowAssemblyStylePtr held = style(OdDb::kForWrite);
  if (!held.isNull())
    convertToManualCells(held->GetGridDefinition());
}

void VyWindowAssemblyProcessor::convertNestGridToManual(OdUInt32 column)
{
  AECDbWindowAssemblyStylePtr held = style(OdDb::kForWrite);
  if (held.isNull())
    return;
  AECGeNgCellAssignmentPtr own = newCellAssignmentByIndex(held->GetGridDefinition(), column);
  AECGeNestedGridDefPtr nested = own.isNull() ? AECGeNestedGridDefPtr() : own->GetGridDefinition();
  if (!nested.isNull())
    convertToManualCells(nested);
}

void VyWindowAssemblyProcessor::adjustCell(const AECGeNestedGridDefPtr& grid, double length, OdUInt32& cell,
                                           double from, double to)
{
  if (grid.isNull() || cell == 0)
    return;
  AECGeNestedGridDivisionManualPtr manual = manualOf(grid);
  if (manual.isNull()) {
    convertToManualCells(grid);
    manual = manualOf(grid);
  }
  if (manual.isNull() || manual->GetManualEdgeDefinitionCount() == 0)
    return;
  AECDbWindowAssemblyStylePtr held = changedStyle();
  if (held.isNull())
    return;
  if (manual->GetManualEdgeDefinitionIndex(0)->GetOffsetOrigin() !=
      AECGeNestedGridDivisionManualEdgeDef::kFromStart) {
    from = length - from;
    to = length - to;
  }
  const double low = std::min(from, to), high = std::max(from, to);
  const double centre = (low + high) * 0.5;
  const double start = low < -kTolerance ? 0.0 : low;
  const double end = high > length + kTolerance ? length : high;
  const int startCount = manual->GetManualEdgeDefinitionCount();
  // -1: no edge lies below the new start.
  int lastBelow = -1, firstAbove = startCount - 1;
  int lowerHits = 0, upperHits = 0, lowerRemoved = 0, upperRemoved = 0;
  AECImpArray<AECGeNestedGridDivisionManualEdgeDef>& edges = manual->GetManualEdgeDefinitions();
  for (int i = 0; i < manual->GetManualEdgeDefinitionCount(); ++i) {
    const double offset = offsetAt(*manual, i);
    if (offset < start - kTolerance)
      lastBelow = i;
    if (offset > start + kTolerance && offset < centre - kTolerance) {
      if (start > kTolerance && lowerHits == 0)
        setOffsetAt(*manual, i, start);
      else {
        edges.RemoveAt(i--);
        ++lowerRemoved;
        if (cell > 1)
          --cell;
      }
      ++lowerHits;
    } else if (offset > centre + kTolerance && offset < end - kTolerance) {
      if (upperHits == 0)
        setOffsetAt(*manual, i, end);
      else {
        edges.RemoveAt(i--);
        ++upperRemoved;
      }
      ++upperHits;
    } else if (offset > end + kTolerance)
      firstAbove = std::min(firstAbove, i);
  }
  // The edge that ends the cell before comes up to the new start, edge 0 included.
  if (lowerHits == 0 && lastBelow >= 0)
    setOffsetAt(*manual, lastBelow, start);
  // The division's own end never moves.
  if (upperHits == 0 && firstAbove < manual->GetManualEdgeDefinitionCount() - 1)
    setOffsetAt(*manual, firstAbove, end);
  const OdUInt32 removed = OdUInt32(lowerRemoved + upperRemoved);
  if (removed == 0 || startCount == 0)
    return;
  const AECGeNgCellAssignmentPtr fallback = grid->GetDefaultCellAssignment();
  for (OdUInt32 n = 1; n <= OdUInt32(startCount); ++n) {
    OdUInt32 unused = 0;
    AECGeNgCellAssignmentPtr assignment = getCellAssignmentByIndex(grid, n, unused);
    AECIndexSpecifierExplicit* entries =
      assignment.get() == fallback.get() ? nullptr : explicitOf(assignment.get());
    if (!entries || n <= cell + removed)
      continue;
    for (int k = 0; k < entries->GetIndexCount(); ++k) {
      const OdUInt16 entry = entries->GetIndexByIndex(k);
      entries->SetIndexByIndex(k, OdUInt16(entry >= removed ? entry - removed : 0));
    }
  }
}

void VyWindowAssemblyProcessor::setCellDimensions(OdUInt32& column, OdUInt32& row, const OdGePoint3d& centre,
                                                  double width, double height)
{
  AECDbWindowAssemblyStylePtr held = changedStyle();
  if (held.isNull() || m_assembly.isNull())
    return;
  const AECGeNestedGridDefPtr grid = held->GetGridDefinition();
  convertMainGridToManual();
  adjustCell(grid, m_assembly->GetWidth(), column, centre.x - width * 0.5, centre.x + width * 0.5);
  convertNestGridToManual(column);
  AECGeNgCellAssignmentPtr own = newCellAssignmentByIndex(grid, column);
  AECGeNestedGridDefPtr nested = own.isNull() ? AECGeNestedGridDefPtr() : own->GetGridDefinition();
  if (!nested.isNull())
    adjustCell(nested, m_assembly->GetHeight(), row, centre.z - height * 0.5, centre.z + height * 0.5);
}
