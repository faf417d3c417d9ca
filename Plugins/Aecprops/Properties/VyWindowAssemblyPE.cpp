/*
 * Supplies the palette rows of a window assembly. Width, height and rise are kept on the assembly,
 * sill height and distances on its anchor, and shape, frame, mullion, panel and repeated cell size
 * in its style, so an edit of the last group reaches other assemblies that share the style. Style
 * setters run through writeStyle, and those that change a depth, the panel thickness or the
 * alignment call alignPanel to place the parts again. The cell rows depend on how the grids are
 * divided and on the picked cells, which are static and shared by all assemblies.
 */
#include "Aecprops/Properties/VyWindowAssemblyPE.h"

#include <QString>

#include "AECDbGridAssemblyStyle.h"
#include "AECDbOpening.h"
#include "AECDbWindowAssembly.h"
#include "Aecprops/Properties/VyDoorPE.h"
#include "Aecprops/Properties/VyOpeningPE.h"
#include "Aecprops/Properties/VyWindowAssemblyProcessor.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyWindowAssemblyPE, CVyAecEntityPE)

OdUInt32 CVyWindowAssemblyPE::m_SelectedCellX = 1;
// Both picks count cells from 1. They outlive a change of selection, so a number picked on one
// assembly can be too large for the next; numbers and GetPropertyNamesDynamic bring it back into
// range, down to 0 when the grid has no cells to pick.
OdUInt32 CVyWindowAssemblyPE::m_SelectedCellZ = 1;

namespace
{
using Description = CVyPropertyDescription;
using PE = CVyWindowAssemblyPE;
// The anchor axes as vyAecAnchorOffset and vyAecSetAnchorOffset take them: Z carries the sill
// height, X and Y the two distances.
constexpr int kZ = AECDbAnchorEntToCurve::kAECAnchorToCurveZ;
constexpr int kX = AECDbAnchorEntToCurve::kAECAnchorToCurveX;
constexpr int kY = AECDbAnchorEntToCurve::kAECAnchorToCurveY;

// Gives null for an object of another class as well as for an assembly not open for read, so the
// getters need a single test.
AECDbWindowAssembly* readable(OdRxObject* object)
{
  AECDbWindowAssembly* assembly = AECDbWindowAssembly::cast(object).get();
  return assembly && assembly->isReadEnabled() ? assembly : nullptr;
}

// The caller must have opened the assembly for write; the mode is not raised here, and null leads
// to a refusal.
AECDbWindowAssembly* writable(OdRxObject* object)
{
  AECDbWindowAssembly* assembly = AECDbWindowAssembly::cast(object).get();
  return assembly && assembly->isWriteEnabled() ? assembly : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }

// Opens the style of a non-null assembly in the given mode. Null means the assembly names no style
// or the style could not be opened, while an object of another class throws eNotThatKindOfClass.
// The style stays open as long as the returned pointer is held.
AECDbWindowAssemblyStylePtr styleOf(const AECDbWindowAssembly* assembly, OdDb::OpenMode mode)
{
  const OdDbObjectId id = assembly->GetStyle();
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
  if (object.isNull())
    return AECDbWindowAssemblyStylePtr();
  AECDbWindowAssemblyStylePtr style = AECDbWindowAssemblyStyle::cast(object);
  if (style.isNull())
    throw OdError(eNotThatKindOfClass);
  // The setters go on to change components that hang below the style, not the style object itself,
  // so the style is marked as modified here, before the first of those writes.
  if (mode == OdDb::kForWrite)
    style->assertWriteEnabled();
  return style;
}

// The components of the style's main grid; null where the style has none.
AECGeNestedGridEdgeDefPtr frameOf(const AECDbWindowAssemblyStyle& style)
{
  // The grid only holds an index for its boundary edges; the component set turns that index into
  // the frame definition. Both are needed, so a style lacking either has no frame. Setters write
  // through the returned pointer.
  AECGeNestedGridDefPtr grid = style.GetGridDefinition();
  AECGaComponentSetPtr set = style.GetComponentSet();
  if (grid.isNull() || set.isNull())
    return AECGeNestedGridEdgeDefPtr();
  return set->GetFrameComponentByInternalIndex(
    grid->GetDefaultBoundaryEdgeAssignment()->GetEdgeDefinitionIndex());
}

// Follows the same path as frameOf, but from the edges between the cells instead of those around
// the grid.
AECGeNestedGridEdgeDefPtr mullionOf(const AECDbWindowAssemblyStyle& style)
{
  AECGeNestedGridDefPtr grid = style.GetGridDefinition();
  AECGaComponentSetPtr set = style.GetComponentSet();
  if (grid.isNull() || set.isNull())
    return AECGeNestedGridEdgeDefPtr();
  return set->GetMullionComponentByInternalIndex(
    grid->GetDefaultInternalEdgeAssignment()->GetEdgeDefinitionIndex());
}

// Takes the infill of the default cell of the main grid; cells with an assignment of their own are
// not looked at.
AECGeNestedGridInfillDefPtr infillOf(const AECDbWindowAssemblyStyle& style)
{
  AECGeNestedGridDefPtr grid = style.GetGridDefinition();
  AECGaComponentSetPtr set = style.GetComponentSet();
  if (grid.isNull() || set.isNull())
    return AECGeNestedGridInfillDefPtr();
  return set->GetInfillComponentByInternalIndex(grid->GetDefaultCellAssignment()->GetInfillIndex());
}

// Only an AECGeNestedGridInfillArch has a panel thickness. For any other infill, or none, the
// result is null, which leaves the thickness row empty and makes its setter refuse.
AECGeNestedGridInfillArch* panelOf(const AECGeNestedGridInfillDefPtr& infill)
{
  return infill.isNull() ? nullptr : AECGeNestedGridInfillArch::cast(infill.get()).get();
}

// The division a grid of the style names; null without one.
AECGeNestedGridDivisionPtr divisionOf(const AECDbWindowAssemblyStyle& style,
                                      const AECGeNestedGridDefPtr& grid)
{
  AECGaComponentSetPtr set = style.GetComponentSet();
  return grid.isNull() || set.isNull() ? AECGeNestedGridDivisionPtr()
                                       : set->GetDivisionByInternalIndex(grid->GetDivisionIndex());
}

// The grid nested in the main grid's default cell.
AECGeNestedGridDefPtr defaultNestedGrid(const AECDbWindowAssemblyStyle& style)
{
  // Null stands for a style without a main grid as well as for a default cell that holds no nested
  // grid; divisionOf accepts null and passes it on.
  AECGeNestedGridDefPtr grid = style.GetGridDefinition();
  return grid.isNull() ? AECGeNestedGridDefPtr() : grid->GetDefaultCellAssignment()->GetGridDefinition();
}

// The infill sits to the front or the back of the frame, the mullions with it; centred, both
// sit in the middle.
void alignPanel(const AECDbWindowAssemblyStyle& style, int alignment, bool infillOffset, bool mullionOffset)
{
  AECGeNestedGridEdgeDefPtr frame = frameOf(style), mullion = mullionOf(style);
  AECGeNestedGridInfillDefPtr infill = infillOf(style);
  const AECGeNestedGridInfillArch* panel = panelOf(infill);
  // A missing part counts as having no thickness, so the remaining parts can still be placed.
  const double f = frame.isNull() ? 0.0 : frame->GetDepth();
  const double m = mullion.isNull() ? 0.0 : mullion->GetDepth();
  const double p = panel ? panel->GetPanelThickness() : 0.0;
  const double side = alignment == AECGeNestedGridInfillDef::kFront  ? 1.0
                      : alignment == AECGeNestedGridInfillDef::kBack ? -1.0
                                                                     : 0.0;
  // With a frame 0.2 deep and a panel 0.05 thick, Front gives 0.2 * 0.5 - 0.05 = 0.05 and Back
  // gives -0.05. The two flags let a caller move just the part that its change affects.
  if (infillOffset && !infill.isNull())
    infill->SetOffset(side == 0.0 ? 0.0 : side * (f * 0.5 - p));
  // With the same frame and a mullion 0.1 deep, Front gives (0.2 - 0.1) * 0.5 = 0.05 and Back
  // -0.05. A mullion as deep as the frame stays at 0 for any alignment.
  if (mullionOffset && !mullion.isNull())
    mullion->SetYOffset(side * (f - m) * 0.5);
}

// A style without an infill counts as centred, so alignPanel then puts the mullions at offset 0.
int currentAlignment(const AECDbWindowAssemblyStyle& style)
{
  AECGeNestedGridInfillDefPtr infill = infillOf(style);
  return infill.isNull() ? AECGeNestedGridInfillDef::kCenter : infill->GetAlignment();
}

// A frame of a new thickness keeps the assembly centred across its depth on the curve.
void centreOnAnchor(const AECDbWindowAssembly& assembly, double thickness)
{
  const OdDbObjectId id = assembly.GetAnchor();
  // Opened for write because the Y offset is set at the end. An assembly without an anchor, or
  // with one that does not hold it on a curve, keeps its place.
  OdDbObjectPtr anchor = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForWrite);
  AECDbAnchorEntToCurve* curve = anchor.isNull() ? nullptr : AECDbAnchorEntToCurve::cast(anchor).get();
  if (!curve)
    return;
  OdGeExtents3d box;
  // Without valid extents there is no depth to work with, so the offset is left as it was.
  if (assembly.getGeomExtents(box) != eOk || !box.isValidExtents())
    return;
  // The extents come in world axes, where y has no fixed relation to the depth of a turned
  // assembly. The matrix built from the assembly's own axes leads from its space to the world;
  // inverted, it brings the box into that space, where the y size is the depth.
  const AECECS ecs = assembly.GetECS();
  OdGeMatrix3d toOwn;
  toOwn.setCoordSystem(ecs.origin, ecs.xAxis, ecs.yAxis, ecs.zAxis);
  toOwn.invert();
  box.transformBy(toOwn);
  const double depth = box.maxPoint().y - box.minPoint().y;
  AECAnchorToCurveYPtr y = curve->GetYParams();
  // Half of what the thickness leaves of the depth: a depth of 0.3 and a thickness of 0.1 give
  // 0.1. The sign turns when the offset is measured to the far side of the curve, so the shift
  // becomes -0.1.
  const double offset = (depth - thickness) * 0.5;
  y->SetOffset(y->GetTo() == AECDbAnchorEntToCurve::kYToFarSide ? -offset : offset);
}

// A style value: the value is tested first and the style opened for write only to write it.
template <typename Write>
int writeStyle(OdRxObject* object, bool valueOk, Write write)
{
  // The callable gets the assembly and its style, both writable, and returns false when the part
  // it needs is missing. Nothing is rolled back on false, so it must look for its parts before it
  // changes one.
  AECDbWindowAssembly* assembly = writable(object);
  if (!assembly || !valueOk)
    return kVyPropertyRefused;
  AECDbWindowAssemblyStylePtr style = styleOf(assembly, OdDb::kForWrite);
  if (style.isNull())
    return kVyPropertyRefused;
  return write(*assembly, *style) ? kVyPropertyTaken : kVyPropertyRefused;
}

CVyVariant numbers(OdUInt32 count, OdUInt32& selected, bool noneWhenZero)
{
  // The pick is passed by reference, so the shared static itself is lowered: a pick of 5 on a grid
  // of 3 cells becomes 3. With no cells it becomes 0 and stays 0 until a cell is chosen or another
  // value is stored.
  if (selected > count)
    selected = count;
  CVyVariantCollection list;
  for (OdUInt32 i = 1; i <= count; ++i)
    list.Add(CVyVariantCollectionElement(CVyVariant(int(i)), int(i)));
  // The list index is zero-based, so pick 3 selects index 2. A pick of 0 selects the first entry
  // for the main grid and, with noneWhenZero, nothing (-1) for the nested one.
  list.SetCurrentIndex(selected == 0 ? (noneWhenZero ? -1 : 0) : int(selected) - 1);
  return CVyVariant(list);
}

// The number a cell list handed back, when the grid has that cell.
bool chosenCell(const CVyVariant& value, OdUInt32 count, OdUInt32& cell)
{
  // Plain numbers and strings are refused; only an element of a list such as numbers builds is
  // accepted.
  if (value.GetType() != CVyVariant::kCollectionElement || !value.GetCollectionElement())
    return false;
  // The list's own element holds the number; the palette hands back the text it showed.
  const CVyVariantCollectionElement* element = value.GetCollectionElement();
  // An integer is taken as it is. A text counts only when it spells the element's tag, so "3" with
  // tag 3 gives 3, while any other text leaves number at 0 and is refused below.
  const CVyVariant& shown = element->GetValue();
  int number = 0;
  if (shown.GetType() == CVyVariant::kInt32)
    number = shown.GetInt32();
  else if (shown.GetType() == CVyVariant::kString &&
           shown.GetString().toQString() == QString::number(element->GetTag()))
    number = element->GetTag();
  // The lower bound is tested before the cast, since a negative number would turn into a huge
  // unsigned one. A grid that is not divided manually has a count of 0, so nothing can be chosen
  // there. The output is written only on success.
  if (number < 1 || OdUInt32(number) > count)
    return false;
  cell = OdUInt32(number);
  return true;
}

// The cell count of a manually divided grid; 0 for any other.
OdUInt32 manualCount(const AECDbWindowAssemblyStyle& style, const AECGeNestedGridDefPtr& grid)
{
  // The cast gives null both for a missing division and for another kind, such as a repeating one,
  // so either yields 0 and an empty cell list.
  const AECGeNestedGridDivisionManual* manual =
    AECGeNestedGridDivisionManual::cast(divisionOf(style, grid).get()).get();
  return manual ? OdUInt32(manual->GetManualEdgeDefinitionCount()) : 0;
}

// The grid inside the main grid cell picked in X, so the list of nested cells changes with
// m_SelectedCellX. The processor takes a pointer to a non-const assembly, hence the const_cast; it
// is used here just to look up the cell.
AECGeNestedGridDefPtr selectedNestedGrid(const AECDbWindowAssembly* assembly,
                                         const AECDbWindowAssemblyStyle& style)
{
  VyWindowAssemblyProcessor processor(AECDbWindowAssemblyPtr(const_cast<AECDbWindowAssembly*>(assembly)));
  OdUInt32 unused = 0;
  AECGeNgCellAssignmentPtr cell =
    processor.getCellAssignmentByIndex(style.GetGridDefinition(), PE::m_SelectedCellX, unused);
  return cell.isNull() ? AECGeNestedGridDefPtr() : cell->GetGridDefinition();
}
} // namespace

// Makes a getter that returns before expr when the assembly cannot be read, so expr may
// dereference it.
#define WA_GET(Name, expr)                                                       \
  CVyVariant PE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                              \
    const AECDbWindowAssembly* assembly = readable(object);                      \
    if (!assembly)                                                               \
      return CVyVariant();                                                       \
    return expr;                                                                 \
  }
// Makes a getter that works on the style opened for read. The body must return a value itself and
// can rely on both assembly and style being non-null; styleOf is called only with an assembly,
// because it dereferences it. Commas in the body must stand inside parentheses, or the
// preprocessor splits the argument there.
#define WA_STYLE_GET(Name, body)                                                    \
  CVyVariant PE::Name(OdRxObject* object, const Description*, const CVyVariant&)    \
  {                                                                                 \
    const AECDbWindowAssembly* assembly = readable(object);                         \
    AECDbWindowAssemblyStylePtr style =                                             \
      assembly ? styleOf(assembly, OdDb::kForRead) : AECDbWindowAssemblyStylePtr(); \
    if (style.isNull())                                                             \
      return CVyVariant();                                                          \
    body                                                                            \
  }

// A frame, mullion or panel the style does not have reads as an empty value and not as 0, which
// keeps a missing part apart from a real zero. The rise is read from the assembly, although the
// shape that decides whether it applies belongs to the style.
WA_GET(GetWidth, real(assembly->GetWidth()))
WA_GET(GetHeight, real(assembly->GetHeight()))
WA_GET(GetSillHeight, real(vyAecAnchorOffset(assembly, kZ)))
WA_GET(GetOffsetXDistance, real(vyAecAnchorOffset(assembly, kX)))
WA_GET(GetOffsetYDistance, real(vyAecAnchorOffset(assembly, kY)))
WA_GET(GetDynamicPropertyRise, real(assembly->GetRise()))
WA_STYLE_GET(GetShape, return vyAecShapeChoice(style->GetShapeType());)
WA_STYLE_GET(GetFrameWidth, AECGeNestedGridEdgeDefPtr c = frameOf(*style);
             return c.isNull() ? CVyVariant() : real(c->GetWidth());)
WA_STYLE_GET(GetFrameThickness, AECGeNestedGridEdgeDefPtr c = frameOf(*style);
             return c.isNull() ? CVyVariant() : real(c->GetDepth());)
WA_STYLE_GET(GetMullionWidth, AECGeNestedGridEdgeDefPtr c = mullionOf(*style);
             return c.isNull() ? CVyVariant() : real(c->GetWidth());)
WA_STYLE_GET(GetMullionThickness, AECGeNestedGridEdgeDefPtr c = mullionOf(*style);
             return c.isNull() ? CVyVariant() : real(c->GetDepth());)
WA_STYLE_GET(GetPanelAlignment, AECGeNestedGridInfillDefPtr c = infillOf(*style);
             return c.isNull() ? CVyVariant()
                               : vyAecChoice({{"Center", 0}, {"Front", 1}, {"Back", 2}}, c->GetAlignment());)
WA_STYLE_GET(GetPanelThickness, const AECGeNestedGridInfillArch* c = panelOf(infillOf(*style));
             return c ? real(c->GetPanelThickness()) : CVyVariant();)

#define WA_SET(Name, test, write)                                                                  \
  int PE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                \
    AECDbWindowAssembly* assembly = writable(object);                                              \
    double v = 0;                                                                                  \
    if (!assembly || !(test))                                                                      \
      return kVyPropertyRefused;                                                                   \
    write;                                                                                         \
    return kVyPropertyTaken;                                                                       \
  }
WA_SET(SetWidth, CVyAecEntityPE::PlainReal(value, v) && v > 0, assembly->SetWidth(v))
WA_SET(SetHeight, CVyAecEntityPE::PlainReal(value, v) && v > 0, assembly->SetHeight(v))
WA_SET(SetDynamicPropertyRise, CVyAecEntityPE::PlainReal(value, v) && v > 0, assembly->SetRise(v))

// The anchor's values: refused when the assembly is not held on a curve.
#define WA_ANCHOR_SET(Name, test, axis)                                                            \
  int PE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                \
    AECDbWindowAssembly* assembly = writable(object);                                              \
    double v = 0;                                                                                  \
    if (!assembly || !(test))                                                                      \
      return kVyPropertyRefused;                                                                   \
    return vyAecSetAnchorOffset(assembly, axis, v) ? kVyPropertyTaken : kVyPropertyRefused;        \
  }
WA_ANCHOR_SET(SetSillHeight, CVyAecEntityPE::PlainReal(value, v) && v > 0, kZ)
WA_ANCHOR_SET(SetOffsetXDistance, CVyAecEntityPE::PlainReal(value, v), kX)
WA_ANCHOR_SET(SetOffsetYDistance, CVyAecEntityPE::PlainReal(value, v), kY)

int PE::SetShape(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  // The result of the decoding is handed to writeStyle instead of being tested here, so a bad
  // value is refused before the style is opened for write. The new shape also decides, through
  // IsDynamicPropertyRiseReadOnly, whether the rise can be edited.
  int tag = 0;
  const bool ok = vyAecChosenShape(value, tag);
  return writeStyle(object, ok, [tag](AECDbWindowAssembly&, AECDbWindowAssemblyStyle& style) {
    return style.SetShapeType(tag) == eOk;
  });
}

int PE::SetFrameWidth(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  double v = 0;
  // PlainReal must come first, as it fills v; a width of 0 is refused.
  const bool ok = CVyAecEntityPE::PlainReal(value, v) && v > 0;
  return writeStyle(object, ok, [v](AECDbWindowAssembly&, AECDbWindowAssemblyStyle& style) {
    AECGeNestedGridEdgeDefPtr frame = frameOf(style);
    if (frame.isNull())
      return false;
    // No realignment follows, because alignPanel works from depths and the panel thickness and
    // does not use widths.
    frame->SetWidth(v);
    return true;
  });
}

int PE::SetFrameThickness(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  double v = 0;
  const bool ok = CVyAecEntityPE::PlainReal(value, v);
  return writeStyle(object, ok, [v](AECDbWindowAssembly& assembly, AECDbWindowAssemblyStyle& style) {
    AECGeNestedGridEdgeDefPtr frame = frameOf(style);
    if (frame.isNull())
      return false;
    // The depth has to be stored first, since alignPanel reads it back from the frame. With a
    // panel of 0.05 in front, going from 0.2 to 0.3 moves the infill offset from 0.05 to 0.1; the
    // mullions depend on the frame depth too, so both are placed again.
    frame->SetDepth(v);
    centreOnAnchor(assembly, v);
    alignPanel(style, currentAlignment(style), true, true);
    return true;
  });
}

int PE::SetMullionWidth(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  double v = 0;
  const bool ok = CVyAecEntityPE::PlainReal(value, v) && v > 0;
  return writeStyle(object, ok, [v](AECDbWindowAssembly&, AECDbWindowAssemblyStyle& style) {
    AECGeNestedGridEdgeDefPtr mullion = mullionOf(style);
    if (mullion.isNull())
      return false;
    // As with the frame, a width has no part in the alignment, so storing it is enough.
    mullion->SetWidth(v);
    return true;
  });
}

int PE::SetMullionThickness(OdRxObject* object, const Description*, const CVyVariant& value,
                            const CVyVariant&)
{
  double v = 0;
  const bool ok = CVyAecEntityPE::PlainReal(value, v);
  return writeStyle(object, ok, [v](AECDbWindowAssembly&, AECDbWindowAssemblyStyle& style) {
    AECGeNestedGridEdgeDefPtr mullion = mullionOf(style);
    if (mullion.isNull())
      return false;
    mullion->SetDepth(v);
    // Only the mullions move, as the infill offset does not use their depth. In a frame 0.2 deep
    // with Front alignment, a mullion going from 0.1 to 0.16 changes its offset from 0.05 to 0.02.
    alignPanel(style, currentAlignment(style), false, true);
    return true;
  });
}

int PE::SetPanelAlignment(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  int tag = 0;
  // Accepts just the three tags that GetPanelAlignment lists, 0 to 2.
  const bool ok = vyAecChosenTag(value, tag) && tag >= 0 && tag <= 2;
  return writeStyle(object, ok, [tag](AECDbWindowAssembly&, AECDbWindowAssemblyStyle& style) {
    AECGeNestedGridInfillDefPtr infill = infillOf(style);
    // The infill must accept the alignment before any offset is touched, so a refusal leaves the
    // parts where they were.
    if (infill.isNull() || infill->SetAlignment(tag) != eOk)
      return false;
    // The new tag is passed directly, and both the infill and the mullions move because the side
    // enters both offsets.
    alignPanel(style, tag, true, true);
    return true;
  });
}

int PE::SetPanelThickness(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  double v = 0;
  const bool ok = CVyAecEntityPE::PlainReal(value, v);
  return writeStyle(object, ok, [v](AECDbWindowAssembly& assembly, AECDbWindowAssemblyStyle& style) {
    AECGeNestedGridInfillArch* panel = panelOf(infillOf(style));
    if (!panel)
      return false;
    panel->SetPanelThickness(v);
    // The thickness enters the infill offset alone, so the mullions stay. It must be stored before
    // this call, which reads it back from the panel; a centred panel keeps offset 0 whatever its
    // thickness.
    alignPanel(style, currentAlignment(style), true, false);
    // The values changed belong to the style, so the assembly is marked as modified separately.
    assembly.assertWriteEnabled(true, true);
    return true;
  });
}

// This row and those of the next seven functions are offered as editable at all times. Their
// setters decide on each value and refuse it when, for example, the style has no panel or the grid
// has no such cell.
bool PE::IsShapeReadOnly(OdRxObject*, const Description*) { return false; }
bool PE::IsPanelThicknessReadOnly(OdRxObject*, const Description*) { return false; }
bool PE::IsDynamicPropertyMainGridCellReadOnly(OdRxObject*, const Description*) { return false; }
bool PE::IsDynamicPropertyCustomCellWidthReadOnly(OdRxObject*, const Description*) { return false; }
bool PE::IsDynamicPropertyCellWidthReadOnly(OdRxObject*, const Description*) { return false; }
bool PE::IsDynamicPropertyNestedGridCellReadOnly(OdRxObject*, const Description*) { return false; }
bool PE::IsDynamicPropertyCustomCellHeightReadOnly(OdRxObject*, const Description*) { return false; }
bool PE::IsDynamicPropertyCellHeightReadOnly(OdRxObject*, const Description*) { return false; }

// The rise is locked for shapes that have none, and also when the assembly cannot be read or has
// no style to ask for its shape.
bool PE::IsDynamicPropertyRiseReadOnly(OdRxObject* object, const Description*)
{
  const AECDbWindowAssembly* assembly = readable(object);
  AECDbWindowAssemblyStylePtr style =
    assembly ? styleOf(assembly, OdDb::kForRead) : AECDbWindowAssemblyStylePtr();
  return style.isNull() || !vyAecShapeHasRise(style->GetShapeType());
}

// The cell lists: picking a cell is a choice of the palette's, not a change of the drawing.
WA_STYLE_GET(GetDynamicPropertyMainGridCell,
             return numbers(manualCount(*style, style->GetGridDefinition()), m_SelectedCellX, false);)
WA_STYLE_GET(GetDynamicPropertyNestedGridCell,
             return numbers(manualCount(*style, selectedNestedGrid(assembly, *style)), m_SelectedCellZ,
                            true);)

int PE::SetDynamicPropertyMainGridCell(OdRxObject* object, const Description*, const CVyVariant& value,
                                       const CVyVariant&)
{
  // The pick needs an assembly open for write, like the other setters, although the style is
  // opened just for read: it serves only to tell how many cells there are.
  const AECDbWindowAssembly* assembly = writable(object);
  AECDbWindowAssemblyStylePtr style =
    assembly ? styleOf(assembly, OdDb::kForRead) : AECDbWindowAssemblyStylePtr();
  OdUInt32 cell = 0;
  if (style.isNull() || !chosenCell(value, manualCount(*style, style->GetGridDefinition()), cell))
    return kVyPropertyRefused;
  // The nested pick is left alone. It may be too large for the nested grid of the newly picked
  // cell, and numbers lowers it when the nested list is next read.
  m_SelectedCellX = cell;
  return kVyPropertyTaken;
}

int PE::SetDynamicPropertyNestedGridCell(OdRxObject* object, const Description*, const CVyVariant& value,
                                         const CVyVariant&)
{
  const AECDbWindowAssembly* assembly = writable(object);
  AECDbWindowAssemblyStylePtr style =
    assembly ? styleOf(assembly, OdDb::kForRead) : AECDbWindowAssemblyStylePtr();
  OdUInt32 cell = 0;
  // The range comes from the nested grid of the cell picked in X: if that one has 4 cells, 5 is
  // refused, even if a neighbouring cell has more.
  if (style.isNull() || !chosenCell(value, manualCount(*style, selectedNestedGrid(assembly, *style)), cell))
    return kVyPropertyRefused;
  m_SelectedCellZ = cell;
  return kVyPropertyTaken;
}

CVyVariant PE::GetDynamicPropertyCustomCellWidth(OdRxObject* object, const Description*, const CVyVariant&)
{
  AECDbWindowAssembly* assembly = readable(object);
  if (!assembly)
    return CVyVariant();
  // Gives the size of the single cell picked in X. GetPropertyNamesDynamic lowers an oversized
  // pick when it builds the rows, so the number fits the grid by the time this row is shown.
  return real(
    VyWindowAssemblyProcessor(AECDbWindowAssemblyPtr(assembly)).getMainGridCellWidth(m_SelectedCellX));
}

CVyVariant PE::GetDynamicPropertyCustomCellHeight(OdRxObject* object, const Description*, const CVyVariant&)
{
  AECDbWindowAssembly* assembly = readable(object);
  if (!assembly)
    return CVyVariant();
  // The processor calls the size of a nested cell its width; the palette shows it as the cell
  // height. Both picks are needed, the first for the main grid cell and the second for the cell
  // inside it.
  return real(VyWindowAssemblyProcessor(AECDbWindowAssemblyPtr(assembly))
                .getNestedGridCellWidth(m_SelectedCellX, m_SelectedCellZ));
}

// A negative size counts as none; one past the next edge stops there.
int PE::SetDynamicPropertyCustomCellWidth(OdRxObject* object, const Description*, const CVyVariant& value,
                                          const CVyVariant&)
{
  AECDbWindowAssembly* assembly = writable(object);
  double v = 0;
  if (!assembly || !CVyAecEntityPE::PlainReal(value, v))
    return kVyPropertyRefused;
  // Only the picked cell is addressed, in contrast to SetDynamicPropertyCellWidth, which sets one
  // size for a repeating division.
  VyWindowAssemblyProcessor(AECDbWindowAssemblyPtr(assembly)).setMainGridCellWidth(m_SelectedCellX, v);
  // The size was written through the processor, so the assembly is marked as modified here.
  assembly->assertWriteEnabled(true, true);
  return kVyPropertyTaken;
}

int PE::SetDynamicPropertyCustomCellHeight(OdRxObject* object, const Description*, const CVyVariant& value,
                                           const CVyVariant&)
{
  AECDbWindowAssembly* assembly = writable(object);
  double v = 0;
  if (!assembly || !CVyAecEntityPE::PlainReal(value, v))
    return kVyPropertyRefused;
  // The X pick selects the main grid cell whose nested grid is changed, so the same Z number can
  // mean another cell after a new pick in X.
  VyWindowAssemblyProcessor(AECDbWindowAssemblyPtr(assembly))
    .setNestedGridCellWidth(m_SelectedCellX, m_SelectedCellZ, v);
  assembly->assertWriteEnabled(true, true);
  return kVyPropertyTaken;
}

WA_STYLE_GET(
  GetDynamicPropertyCellWidth,
  const AECGeNestedGridDivisionRepeat* repeat =
    AECGeNestedGridDivisionRepeat::cast(divisionOf(*style, style->GetGridDefinition()).get()).get();
  return repeat ? real(repeat->GetCellDimension()) : CVyVariant();)
WA_STYLE_GET(GetDynamicPropertyCellHeight,
             const AECGeNestedGridDivisionRepeat* repeat =
               AECGeNestedGridDivisionRepeat::cast(divisionOf(*style, defaultNestedGrid(*style)).get()).get();
             return repeat ? real(repeat->GetCellDimension()) : CVyVariant();)

int PE::SetDynamicPropertyCellWidth(OdRxObject* object, const Description*, const CVyVariant& value,
                                    const CVyVariant&)
{
  double v = 0;
  // A repeating division needs a size above zero, so 0 is refused here, while the setters for
  // single cells let it pass.
  const bool ok = CVyAecEntityPE::PlainReal(value, v) && v > 0;
  return writeStyle(object, ok, [v](AECDbWindowAssembly& assembly, AECDbWindowAssemblyStyle& style) {
    AECGeNestedGridDivisionRepeat* repeat =
      AECGeNestedGridDivisionRepeat::cast(divisionOf(style, style.GetGridDefinition()).get()).get();
    // A grid divided in another way has no common cell size, so the value is refused and the
    // style's division keeps its values.
    if (!repeat)
      return false;
    repeat->SetCellDimension(v);
    assembly.assertWriteEnabled(true, true);
    return true;
  });
}

int PE::SetDynamicPropertyCellHeight(OdRxObject* object, const Description*, const CVyVariant& value,
                                     const CVyVariant&)
{
  double v = 0;
  const bool ok = CVyAecEntityPE::PlainReal(value, v) && v > 0;
  // Works on the grid nested in the default cell, the same one the getter reads. The picked cells
  // play no part, unlike in the setter for a custom height.
  return writeStyle(object, ok, [v](AECDbWindowAssembly& assembly, AECDbWindowAssemblyStyle& style) {
    AECGeNestedGridDivisionRepeat* repeat =
      AECGeNestedGridDivisionRepeat::cast(divisionOf(style, defaultNestedGrid(style)).get()).get();
    if (!repeat)
      return false;
    repeat->SetCellDimension(v);
    assembly.assertWriteEnabled(true, true);
    return true;
  });
}

namespace
{
// Holds the rows that suit any window assembly and is shared by all of them. Rows that depend on
// the grids of one assembly go straight into its container.
CVyAecEntityPE::RowList s_Names;

// Appends to the list without clearing it. The rows array lives only for this call; what remains
// is what MakeRow returns for each entry.
void buildNames(CVyAecEntityPE::RowList& list)
{
// Expands to two strings, the dark path and then the light one, so a single ICON fills the last
// two members of a row.
#define ICON(folder, file) \
  ":/" folder "/svg_icons/dark/" folder "/" file, ":/" folder "/svg_icons/light/" folder "/" file
  const wchar_t* w = CVyPropertyType::kWidthGUID;
  const wchar_t* h = CVyPropertyType::kHeightGUID;
  const CVyPropertyIsReadOnlyMethod no = &CVyPropertyPEImpl::IsReadOnlyFalse;
  // The kind number is 0 for the shape, 6 for the panel alignment and 2 for the plain numbers.
  // Getter and setter stand side by side and must treat the same value, as nothing checks the
  // pairing.
  const CVyAecEntityPE::Row rows[] = {
    {"Geometry", "Width", 2, w, PE::GetWidth, PE::SetWidth, no, ICON("Geometry", "Geometry_Width.svg")},
    {"Geometry", "Height", 2, h, PE::GetHeight, PE::SetHeight, no, ICON("Geometry", "Geometry_Height.svg")},
    {"Geometry", "Sill Height", 2, h, PE::GetSillHeight, PE::SetSillHeight, no,
     ICON("Geometry", "sillHeight-20.svg")},
    {"Style", "Shape", 0, L"", PE::GetShape, PE::SetShape, PE::IsShapeReadOnly,
     ICON("Style", "shape-20.svg")},
    {"Frame", "Frame Width", 2, w, PE::GetFrameWidth, PE::SetFrameWidth, no,
     ICON("Frame", "frameWidth-20.svg")},
    {"Frame", "Frame Thickness", 2, w, PE::GetFrameThickness, PE::SetFrameThickness, no,
     ICON("Frame", "frameThickness-20.svg")},
    {"Mullion", "Mullion Width", 2, w, PE::GetMullionWidth, PE::SetMullionWidth, no,
     ICON("Mullion", "mullionWidth-20.svg")},
    {"Mullion", "Mullion Thickness", 2, w, PE::GetMullionThickness, PE::SetMullionThickness, no,
     ICON("Mullion", "mullionThickness-20.svg")},
    {"Panel", "Panel alignment", 6, w, PE::GetPanelAlignment, PE::SetPanelAlignment, no,
     ICON("Panel", "panelAligment-20.svg")},
    {"Panel", "Panel Thickness", 2, w, PE::GetPanelThickness, PE::SetPanelThickness,
     PE::IsPanelThicknessReadOnly, ICON("Panel", "panelThickness-20.svg")},
    {"Location", "Distance X", 2, w, PE::GetOffsetXDistance, PE::SetOffsetXDistance, no,
     ICON("Location", "offsetXDistance-20.svg")},
    {"Location", "Distance Y", 2, w, PE::GetOffsetYDistance, PE::SetOffsetYDistance, no,
     ICON("Location", "offsetYDistance-20.svg")},
  };
#undef ICON
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

CVyString PE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Window Assembly"); }

void PE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                          OdRxClass* extensionClass, bool flag)
{
  // Reset so that the base class starts without a container; the rows below are added to the one
  // it leaves.
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  // The fixed rows come before the dynamic ones, which are left out when AddStaticRows returns
  // false.
  if (AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbWindowAssembly::desc(),
                    s_Names, &buildNames))
    GetPropertyNamesDynamic(object, container);
}

void PE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  AECDbWindowAssembly* assembly = readable(object);
  if (!assembly || !container)
    return;
  const wchar_t* h = CVyPropertyType::kHeightGUID;
  VyWindowAssemblyProcessor processor{AECDbWindowAssemblyPtr(assembly)};
  // A manual division lets each cell have its own size, so a cell list and the size of the picked
  // cell are shown. Otherwise a single width serves the grid; if the division is not a repeating
  // one either, that row stays and reads as empty.
  if (processor.isMainGridManual()) {
    AddDynamicRow(container, "Geometry", "X Cell number", 6, h, GetDynamicPropertyMainGridCell,
                  SetDynamicPropertyMainGridCell, IsDynamicPropertyMainGridCellReadOnly);
    AddDynamicRow(container, "Geometry", "Cell width", 2, h, GetDynamicPropertyCustomCellWidth,
                  SetDynamicPropertyCustomCellWidth, IsDynamicPropertyCustomCellWidthReadOnly);
  } else
    AddDynamicRow(container, "Geometry", "Cell width", 2, h, GetDynamicPropertyCellWidth,
                  SetDynamicPropertyCellWidth, IsDynamicPropertyCellWidthReadOnly);
  OdUInt32 count = 0;
  // The pick may stem from an assembly with more cells: 6 on a grid of 4 becomes 4. This must
  // happen before isNestGridManual below, which takes the pick as its cell number. The count is
  // used only when the processor could supply it.
  if (processor.getMainGridCellsNumber(count) && m_SelectedCellX > count)
    m_SelectedCellX = count;
  if (processor.isNestGridManual(m_SelectedCellX)) {
    AddDynamicRow(container, "Geometry", "Z Cell number", 6, h, GetDynamicPropertyNestedGridCell,
                  SetDynamicPropertyNestedGridCell, IsDynamicPropertyNestedGridCellReadOnly);
    AddDynamicRow(container, "Geometry", "Cell height", 2, h, GetDynamicPropertyCustomCellHeight,
                  SetDynamicPropertyCustomCellHeight, IsDynamicPropertyCustomCellHeightReadOnly);
  } else {
    // Without a manual nested grid, the common height is offered only if the default cell holds a
    // nested grid at all. A style that cannot be opened adds no height row.
    AECDbWindowAssemblyStylePtr style = styleOf(assembly, OdDb::kForRead);
    if (!style.isNull() && !defaultNestedGrid(*style).isNull())
      AddDynamicRow(container, "Geometry", "Cell height", 2, h, GetDynamicPropertyCellHeight,
                    SetDynamicPropertyCellHeight, IsDynamicPropertyCellHeightReadOnly);
  }
  // Listed for any shape; for one without a rise the row stays visible and
  // IsDynamicPropertyRiseReadOnly locks it.
  AddDynamicRow(container, "Style", "Rise", 2, h, GetDynamicPropertyRise, SetDynamicPropertyRise,
                IsDynamicPropertyRiseReadOnly);
}
