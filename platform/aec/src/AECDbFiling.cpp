// The architectural objects filed: in full through the DWG filers (copies, undo), and into DXF
// files under a subclass marker each, so that a saved drawing keeps what the objects hold.
#include <cmath>
#include <cstdio>

#include "AECDbEntity.h"
#include "AECDbGridAssembly.h"
#include "AECDbOpening.h"
#include "AECDbSlab.h"
#include "AECDbSpace.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"
#include "DbDxfFiler.h"
#include "DbFiler.h"

namespace
{
// Counts read back are judged before anything is made of them.
constexpr OdInt32 kMaxItems = 1 << 20;
// Limits the recursion that data being read can cause. The top grid has depth 0 and depth 32 is
// still accepted, which allows 33 levels.
constexpr int kMaxGridDepth = 32;

// Accepts 0 to 1048576. On false the count still holds the refused value, so the caller must stop
// and not loop over it.
bool readCount(OdDbDwgFiler* filer, OdInt32& count)
{
  count = filer->rdInt32();
  return count >= 0 && count <= kMaxItems;
}

// Writes the number of entries and then name and id in turn, the layout rdIdMap expects.
void wrIdMap(OdDbDwgFiler* filer, const std::map<OdString, OdDbObjectId>& map)
{
  filer->wrInt32(static_cast<OdInt32>(map.size()));
  for (const auto& entry : map) {
    filer->wrString(entry.first);
    filer->wrSoftPointerId(entry.second);
  }
}

// Replaces the map's content, but only after the count has been accepted; a refused count leaves
// the map as it was.
bool rdIdMap(OdDbDwgFiler* filer, std::map<OdString, OdDbObjectId>& map)
{
  OdInt32 count = 0;
  if (!readCount(filer, count))
    return false;
  map.clear();
  for (OdInt32 i = 0; i < count; ++i) {
    // Read in a statement of its own, because in an assignment the right side may be evaluated
    // first and the id would then be read before the name.
    const OdString name = filer->rdString();
    map[name] = filer->rdSoftPointerId();
  }
  return true;
}

// Builds the wall override of the right class for both the DWG and the DXF reader. The value
// matters only for a radius override; a plain one holds just its position.
AECWallStyleOverridePtr wallOverride(bool radius, int position, double value)
{
  AECWallStyleOverridePtr o;
  if (radius) {
    AECWallCleanupRadiusOverridePtr r = AECWallCleanupRadiusOverride::createObject();
    r->SetRadius(value);
    o = r;
  } else {
    o = AECWallStyleOverride::createObject();
  }
  o->SetPosition(position);
  return o;
}

// One wall override while its DXF groups come in. Group 72 tells the class, 73 and 43 bring
// position and radius later, so the object is built only when the wall's part has been read.
struct PendingOverride
{
  bool isRadius;
  int position;
  double radius;
};

void wrPoints(OdDbDwgFiler* filer, const OdGePoint2dArray& points)
{
  filer->wrInt32(static_cast<OdInt32>(points.size()));
  for (const OdGePoint2d& p : points)
    filer->wrPoint2d(p);
}

// Counterpart of wrPoints. A refused count leaves the array untouched.
bool rdPoints(OdDbDwgFiler* filer, OdGePoint2dArray& points)
{
  OdInt32 count = 0;
  if (!readCount(filer, count))
    return false;
  points.clear();
  for (OdInt32 i = 0; i < count; ++i)
    points.append(filer->rdPoint2d());
  return true;
}

// The codes come from the caller because they differ by class: a wall's top cut counts its points
// under 90, a slab's ring under 91. Both readers use the count group as a signal and take the
// points as they come.
void dxfPoints(OdDbDxfFiler* filer, int countCode, int pointCode, const OdGePoint2dArray& points)
{
  filer->wrInt32(countCode, static_cast<OdInt32>(points.size()));
  for (const OdGePoint2d& p : points)
    filer->wrPoint2d(pointCode, p);
}

// These numbers are written into the filed data, so their values must stay as they are. The range
// check in rdGrid also relies on kNoDivision being the lowest and kManualDivision the highest.
enum DivisionKind
{
  kNoDivision = 0,
  kPlainDivision = 1,
  kManualDivision = 2
};

// Writes a grid before its children: name, kind of division, the division's values, the edges if
// it is a manual one, then the number of nested grids and each of them in the same form. rdGrid
// reads in exactly this order, so a change here needs the same change there.
void wrGrid(OdDbDwgFiler* filer, const AECGeNestedGridDef* grid)
{
  filer->wrString(grid->GetName());
  const AECGeNestedGridDivisionPtr division = grid->GetDivision();
  const AECGeNestedGridDivisionManualPtr manual = AECGeNestedGridDivisionManual::cast(division.get());
  filer->wrInt16(division.isNull() ? kNoDivision : manual.isNull() ? kPlainDivision : kManualDivision);
  if (!division.isNull()) {
    filer->wrInt16(static_cast<OdInt16>(division->GetOrientation()));
    filer->wrDouble(division->GetStartOffset());
    filer->wrDouble(division->GetEndOffset());
  }
  if (!manual.isNull()) {
    filer->wrInt32(static_cast<OdInt32>(manual->GetEdges().size()));
    for (const AECGeNestedGridDivisionManual::Edge& edge : manual->GetEdges()) {
      filer->wrDouble(edge.offset);
      // The flag tells the reader whether three more numbers follow; without it an edge that has
      // no definition could not be told from one that has.
      filer->wrBool(!edge.def.isNull());
      if (!edge.def.isNull()) {
        filer->wrDouble(edge.def->GetWidth());
        filer->wrDouble(edge.def->GetDepth());
        filer->wrDouble(edge.def->GetYOffset());
      }
    }
  }
  filer->wrInt32(static_cast<OdInt32>(grid->GetNestedGrids().size()));
  for (const AECGeNestedGridDefPtr& nested : grid->GetNestedGrids())
    wrGrid(filer, nested.get());
}

// Returns null for a tree that is too deep, an unknown kind or a refused count. Null from a child
// makes its parent null as well, so one bad grid anywhere fails the whole read of the window
// assembly.
AECGeNestedGridDefPtr rdGrid(OdDbDwgFiler* filer, int depth)
{
  if (depth > kMaxGridDepth)
    return AECGeNestedGridDefPtr();
  AECGeNestedGridDefPtr grid = AECGeNestedGridDef::createObject();
  grid->SetName(filer->rdString());
  const int kind = filer->rdInt16();
  // An unknown kind has to end the read: how many values follow depends on it, so the position of
  // everything after would be lost.
  if (kind < kNoDivision || kind > kManualDivision)
    return AECGeNestedGridDefPtr();
  if (kind != kNoDivision) {
    AECGeNestedGridDivisionManualPtr manual;
    AECGeNestedGridDivisionPtr division;
    // Both pointers then refer to the same object: division serves the settings both kinds share,
    // manual the edges.
    if (kind == kManualDivision)
      division = manual = AECGeNestedGridDivisionManual::createObject();
    else
      division = AECGeNestedGridDivision::createObject();
    division->SetOrientation(filer->rdInt16());
    // Read beforehand because C++ does not fix the order in which arguments are evaluated; two
    // reads inside the call could swap start and end.
    const double start = filer->rdDouble();
    division->SetOffsets(start, filer->rdDouble());
    if (!manual.isNull()) {
      OdInt32 count = 0;
      if (!readCount(filer, count))
        return AECGeNestedGridDefPtr();
      for (OdInt32 i = 0; i < count; ++i) {
        const double offset = filer->rdDouble();
        AECGeNestedGridEdgeDefPtr def;
        if (filer->rdBool()) {
          def = AECGeNestedGridEdgeDef::createObject();
          def->SetWidth(filer->rdDouble());
          def->SetDepth(filer->rdDouble());
          def->SetYOffset(filer->rdDouble());
        }
        // A null definition is passed on as it is and marks an edge that was written without one.
        manual->AddEdge(offset, def);
      }
    }
    grid->SetDivision(division);
  }
  OdInt32 nested = 0;
  if (!readCount(filer, nested))
    return AECGeNestedGridDefPtr();
  for (OdInt32 i = 0; i < nested; ++i) {
    AECGeNestedGridDefPtr child = rdGrid(filer, depth + 1);
    if (child.isNull())
      return AECGeNestedGridDefPtr();
    grid->AddNestedGrid(child);
  }
  return grid;
}

// Same order as wrGrid, with group codes. GridReader depends on this order, because the codes
// repeat at each level and only the sequence shows which grid a group belongs to.
void dxfGrid(OdDbDxfFiler* filer, const AECGeNestedGridDef* grid)
{
  filer->wrString(300, grid->GetName());
  const AECGeNestedGridDivisionPtr division = grid->GetDivision();
  const AECGeNestedGridDivisionManualPtr manual = AECGeNestedGridDivisionManual::cast(division.get());
  filer->wrInt16(70, division.isNull() ? kNoDivision : manual.isNull() ? kPlainDivision : kManualDivision);
  if (!division.isNull()) {
    filer->wrInt16(71, static_cast<OdInt16>(division->GetOrientation()));
    filer->wrDouble(40, division->GetStartOffset());
    filer->wrDouble(41, division->GetEndOffset());
  }
  if (!manual.isNull()) {
    filer->wrInt32(90, static_cast<OdInt32>(manual->GetEdges().size()));
    for (const AECGeNestedGridDivisionManual::Edge& edge : manual->GetEdges()) {
      filer->wrDouble(42, edge.offset);
      filer->wrBool(290, !edge.def.isNull());
      if (!edge.def.isNull()) {
        filer->wrDouble(43, edge.def->GetWidth());
        filer->wrDouble(44, edge.def->GetDepth());
        filer->wrDouble(45, edge.def->GetYOffset());
      }
    }
  }
  // Written even when there are no nested grids: the reader takes this group as the end of a
  // grid's own values and rejects a grid that lacks it.
  filer->wrInt32(91, static_cast<OdInt32>(grid->GetNestedGrids().size()));
  for (const AECGeNestedGridDefPtr& nested : grid->GetNestedGrids())
    dxfGrid(filer, nested.get());
}
} // namespace

// Reads in the order of dwgOutFields, base class first. DWG data carries no codes here, so a value
// added to one method must be added at the same place in the other.
OdResult AECDbEntity::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = OdDbEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_style = filer->rdSoftPointerId();
  m_description = filer->rdString();
  if (!rdIdMap(filer, m_styleProps) || !rdIdMap(filer, m_overrides))
    return eInvalidInput;
  OdInt32 overrides = 0;
  if (!readCount(filer, overrides))
    return eInvalidInput;
  m_entityOverrides.Clear();
  for (OdInt32 i = 0; i < overrides; ++i) {
    // The flag chooses the class of the override and the count tells how many modifier ids follow.
    // For a plain override dwgOutFields writes false and 0, so its id loop does not run.
    const bool modifiers = filer->rdBool();
    OdInt32 n = 0;
    if (!readCount(filer, n))
      return eInvalidInput;
    OdSmartPtr<AECImpObj> entry;
    AECSpaceOverrideCalculationModifierPtr calc;
    if (modifiers)
      entry = calc = AECSpaceOverrideCalculationModifier::createObject();
    else
      entry = AECImpObj::createObject();
    for (OdInt32 m = 0; m < n; ++m) {
      // The id is read whether or not there is an override to take it, to keep the filer in step
      // with the data.
      const OdDbObjectId id = filer->rdSoftPointerId();
      if (!calc.isNull())
        calc->AddModifier(id);
    }
    entry->SetOwner(this);
    m_entityOverrides.Insert(entry);
  }
  return eOk;
}

void AECDbEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  OdDbEntity::dwgOutFields(filer);
  filer->wrSoftPointerId(m_style);
  filer->wrString(m_description);
  wrIdMap(filer, m_styleProps);
  wrIdMap(filer, m_overrides);
  filer->wrInt32(m_entityOverrides.GetSize());
  for (int i = 0; i < m_entityOverrides.GetSize(); ++i) {
    const AECSpaceOverrideCalculationModifierPtr calc =
      AECSpaceOverrideCalculationModifier::cast(m_entityOverrides.GetAt(i).get());
    filer->wrBool(!calc.isNull());
    // A plain override still gets a count, which gives both sorts the same layout.
    filer->wrInt32(calc.isNull() ? 0 : calc->GetModifierCount());
    for (int m = 0; !calc.isNull() && m < calc->GetModifierCount(); ++m)
      filer->wrSoftPointerId(calc->GetModifierByIndex(m));
  }
}

void AECDbEntity::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbEntity::dxfOutFields(filer);
  filer->wrSubclassMarker(L"AecDbEntity");
  // Null references are left out: a handle of 0 means nothing to a reader.
  if (!m_style.isNull())
    filer->wrObjectId(340, m_style);
  filer->wrString(1, m_description);
  // Each name goes out just before its id. The reader remembers the last name it saw, so the two
  // groups must stay together and in this order.
  for (const auto& entry : m_styleProps) {
    filer->wrString(3, entry.first);
    filer->wrObjectId(341, entry.second);
  }
  for (const auto& entry : m_overrides) {
    filer->wrString(4, entry.first);
    filer->wrObjectId(342, entry.second);
  }
  // The calculation modifiers of the object, by record (other overrides carry nothing to file).
  for (int i = 0; i < m_entityOverrides.GetSize(); ++i) {
    const AECSpaceOverrideCalculationModifierPtr calc =
      AECSpaceOverrideCalculationModifier::cast(m_entityOverrides.GetAt(i).get());
    if (calc.isNull())
      continue;
    // Group 92 opens a new override when read back, and the 343 groups after it belong to that one
    // until the next 92.
    filer->wrInt32(92, calc->GetModifierCount());
    for (int m = 0; m < calc->GetModifierCount(); ++m)
      if (!calc->GetModifierByIndex(m).isNull())
        filer->wrObjectId(343, calc->GetModifierByIndex(m));
  }
}

OdResult AECDbGeo::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = AECDbEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_origin = filer->rdPoint3d();
  // The axes are stored directly, without SetAxes, so a copy or an undo gets exactly the values
  // that were written.
  m_xAxis = filer->rdVector3d();
  m_zAxis = filer->rdVector3d();
  m_anchor = filer->rdSoftPointerId();
  return eOk;
}

void AECDbGeo::dwgOutFields(OdDbDwgFiler* filer) const
{
  AECDbEntity::dwgOutFields(filer);
  filer->wrPoint3d(m_origin);
  filer->wrVector3d(m_xAxis);
  filer->wrVector3d(m_zAxis);
  filer->wrSoftPointerId(m_anchor);
}

void AECDbGeo::dxfOutFields(OdDbDxfFiler* filer) const
{
  AECDbEntity::dxfOutFields(filer);
  // The marker opens this class's own range of codes. That is why 40 can be the width of a wall
  // and the thickness of a slab: each reader stops at the next marker.
  filer->wrSubclassMarker(L"AecDbGeo");
  filer->wrPoint3d(10, m_origin);
  filer->wrVector3d(11, m_xAxis);
  filer->wrVector3d(210, m_zAxis);
  if (!m_anchor.isNull())
    filer->wrObjectId(330, m_anchor);
}

OdResult AECDbWall::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = AECDbGeo::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_start = filer->rdPoint3d();
  m_end = filer->rdPoint3d();
  m_width = filer->rdDouble();
  m_height = filer->rdDouble();
  m_type = filer->rdInt16();
  m_cleanupRadius = filer->rdDouble();
  // Dropped first, so that a wall read without a cut does not keep the one it had.
  m_topCut.release();
  if (filer->rdBool()) {
    OdGePoint2dArray contour;
    if (!rdPoints(filer, contour))
      return eInvalidInput;
    m_topCut = AECWallCutLine::createObject();
    m_topCut->SetRawContour(contour);
  }
  m_autoCleanup = filer->rdBool();
  m_boundSpaces = filer->rdInt16();
  OdInt32 overrides = 0;
  if (!readCount(filer, overrides))
    return eInvalidInput;
  m_overrides.Clear();
  for (OdInt32 i = 0; i < overrides; ++i) {
    // The three values are read one by one in their filed order; as arguments of the call below
    // their order would not be certain.
    const bool radius = filer->rdBool();
    const int position = filer->rdInt16();
    const double value = filer->rdDouble();
    m_overrides.Insert(wallOverride(radius, position, value));
  }
  return eOk;
}

void AECDbWall::dwgOutFields(OdDbDwgFiler* filer) const
{
  AECDbGeo::dwgOutFields(filer);
  filer->wrPoint3d(m_start);
  filer->wrPoint3d(m_end);
  filer->wrDouble(m_width);
  filer->wrDouble(m_height);
  filer->wrInt16(static_cast<OdInt16>(m_type));
  filer->wrDouble(m_cleanupRadius);
  filer->wrBool(!m_topCut.isNull());
  if (!m_topCut.isNull())
    wrPoints(filer, m_topCut->GetRawContour());
  filer->wrBool(m_autoCleanup);
  filer->wrInt16(static_cast<OdInt16>(m_boundSpaces));
  filer->wrInt32(m_overrides.GetSize());
  for (int i = 0; i < m_overrides.GetSize(); ++i) {
    const AECWallStyleOverridePtr o = m_overrides.GetAt(i);
    // The raw pointer outlives the temporary smart pointer that cast returns; the object itself is
    // kept alive by o until the end of the turn.
    const AECWallCleanupRadiusOverride* r = AECWallCleanupRadiusOverride::cast(o.get()).get();
    filer->wrBool(r != nullptr);
    filer->wrInt16(static_cast<OdInt16>(o->GetPosition()));
    // A plain override writes 0 here, so each record has the same three values and the reader
    // needs no branch.
    filer->wrDouble(r ? r->GetRadius() : 0.0);
  }
}

void AECDbWall::dxfOutFields(OdDbDxfFiler* filer) const
{
  AECDbGeo::dxfOutFields(filer);
  filer->wrSubclassMarker(L"AecDbWall");
  filer->wrPoint3d(12, m_start);
  filer->wrPoint3d(13, m_end);
  filer->wrDouble(40, m_width);
  filer->wrDouble(41, m_height);
  filer->wrInt16(70, static_cast<OdInt16>(m_type));
  filer->wrDouble(42, m_cleanupRadius);
  // Group 90 stands for the presence of a cut, not just its size: a cut with no points still
  // writes a 0 here and is read back as a cut.
  if (!m_topCut.isNull())
    dxfPoints(filer, 90, 14, m_topCut->GetRawContour());
  filer->wrBool(290, m_autoCleanup);
  filer->wrInt16(71, static_cast<OdInt16>(m_boundSpaces));
  filer->wrInt32(91, m_overrides.GetSize());
  for (int i = 0; i < m_overrides.GetSize(); ++i) {
    const AECWallStyleOverridePtr o = m_overrides.GetAt(i);
    const AECWallCleanupRadiusOverride* r = AECWallCleanupRadiusOverride::cast(o.get()).get();
    // Must come first of the three, since the reader starts a new override at each 72 and applies
    // 73 and 43 to the latest one.
    filer->wrInt16(72, r ? 1 : 0);
    filer->wrInt16(73, static_cast<OdInt16>(o->GetPosition()));
    filer->wrDouble(43, r ? r->GetRadius() : 0.0);
  }
}

OdResult AECDbStair::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = AECDbGeo::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_width = filer->rdDouble();
  m_terminate = filer->rdInt16();
  // The values go into new calculator and creator objects rather than into those the stair already
  // has.
  AECStairCalculatorDataPtr calc = AECStairCalculatorData::createObject();
  calc->SetHeight(filer->rdDouble());
  calc->SetLength(filer->rdDouble());
  calc->SetRiserCount(filer->rdInt32());
  calc->SetNosing(filer->rdDouble());
  calc->SetTreadThickness(filer->rdDouble());
  calc->SetRiserThickness(filer->rdDouble());
  calc->SetCalculatorType(filer->rdInt16());
  calc->SetTread(filer->rdDouble());
  calc->SetLandingThickness(filer->rdDouble());
  m_calculator = calc;
  const int kind = filer->rdInt16();
  const double baseWidth = filer->rdDouble();
  // Only the U-shaped creator has a turn and end points in the data; for another kind nothing more
  // is read and a plain creator is made.
  if (kind == AECStairCreator::kUShaped) {
    AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::createObject();
    if (u->SetTurn(filer->rdInt16()) != eOk)
      return eInvalidInput;
    // Start before end, in a separate statement, because the order of two reads within one call is
    // not fixed.
    const OdGePoint3d start = filer->rdPoint3d();
    u->SetEndPoints(start, filer->rdPoint3d());
    m_creator = u;
  } else {
    m_creator = AECStairCreator::createObject();
  }
  // The base width is filed ahead of the values that depend on the kind, so it waits in a local
  // until the creator exists.
  m_creator->SetBaseWidth(baseWidth);
  return eOk;
}

void AECDbStair::dwgOutFields(OdDbDwgFiler* filer) const
{
  AECDbGeo::dwgOutFields(filer);
  filer->wrDouble(m_width);
  filer->wrInt16(static_cast<OdInt16>(m_terminate));
  filer->wrDouble(m_calculator->GetHeight());
  filer->wrDouble(m_calculator->GetLength());
  filer->wrInt32(m_calculator->GetRiserCount());
  filer->wrDouble(m_calculator->GetNosing());
  filer->wrDouble(m_calculator->GetTreadThickness());
  filer->wrDouble(m_calculator->GetRiserThickness());
  filer->wrInt16(static_cast<OdInt16>(m_calculator->GetCalculatorType()));
  filer->wrDouble(m_calculator->StoredTread());
  filer->wrDouble(m_calculator->GetLandingThickness());
  // The kind is what dwgInFields branches on, while the values below are written by the object's
  // class; a creator that reports kUShaped must therefore be an AECStairCreatorUShaped.
  filer->wrInt16(static_cast<OdInt16>(m_creator->GetKind()));
  filer->wrDouble(m_creator->GetBaseWidth());
  if (const AECStairCreatorUShaped* u = AECStairCreatorUShaped::cast(m_creator.get()).get()) {
    filer->wrInt16(static_cast<OdInt16>(u->GetTurn()));
    filer->wrPoint3d(u->GetStartPoint());
    filer->wrPoint3d(u->GetEndPoint());
  }
}

void AECDbStair::dxfOutFields(OdDbDxfFiler* filer) const
{
  AECDbGeo::dxfOutFields(filer);
  filer->wrSubclassMarker(L"AecDbStair");
  filer->wrDouble(40, m_width);
  filer->wrInt16(70, static_cast<OdInt16>(m_terminate));
  filer->wrDouble(41, m_calculator->GetHeight());
  filer->wrDouble(42, m_calculator->GetLength());
  filer->wrInt32(90, m_calculator->GetRiserCount());
  filer->wrDouble(43, m_calculator->GetNosing());
  filer->wrDouble(44, m_calculator->GetTreadThickness());
  filer->wrDouble(45, m_calculator->GetRiserThickness());
  filer->wrInt16(71, static_cast<OdInt16>(m_calculator->GetCalculatorType()));
  filer->wrInt16(72, static_cast<OdInt16>(m_creator->GetKind()));
  filer->wrDouble(46, m_creator->GetBaseWidth());
  if (const AECStairCreatorUShaped* u = AECStairCreatorUShaped::cast(m_creator.get()).get()) {
    filer->wrInt16(73, static_cast<OdInt16>(u->GetTurn()));
    filer->wrPoint3d(12, u->GetStartPoint());
    filer->wrPoint3d(13, u->GetEndPoint());
  }
  // The last two groups stand apart from the other calculator values. That does no harm on
  // reading, where values are picked by code and not by position.
  filer->wrDouble(47, m_calculator->StoredTread());
  filer->wrDouble(48, m_calculator->GetLandingThickness());
}

OdResult AECDbSlabBase::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = AECDbGeo::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_thickness = filer->rdDouble();
  OdInt32 count = 0;
  if (!readCount(filer, count))
    return eInvalidInput;
  // The rings are collected first and the face is replaced only after the last one is read, so a
  // refused count leaves the old face in place.
  AECGeSlabFace::Profile2D rings;
  for (OdInt32 i = 0; i < count; ++i) {
    OdGePoint2dArray ring;
    if (!rdPoints(filer, ring))
      return eInvalidInput;
    rings.push_back(ring);
  }
  m_face = AECGeSlabFace::createObject();
  m_face->SetRawProfile(rings);
  return eOk;
}

void AECDbSlabBase::dwgOutFields(OdDbDwgFiler* filer) const
{
  AECDbGeo::dwgOutFields(filer);
  filer->wrDouble(m_thickness);
  // The face must exist here, as it is used without a test; both read methods leave a new one
  // behind, even for a slab with no rings.
  const AECGeSlabFace::Profile2D& rings = m_face->GetRawProfile();
  filer->wrInt32(static_cast<OdInt32>(rings.size()));
  for (const OdGePoint2dArray& ring : rings)
    wrPoints(filer, ring);
}

void AECDbSlabBase::dxfOutFields(OdDbDxfFiler* filer) const
{
  AECDbGeo::dxfOutFields(filer);
  filer->wrSubclassMarker(L"AecDbSlabBase");
  filer->wrDouble(40, m_thickness);
  const AECGeSlabFace::Profile2D& rings = m_face->GetRawProfile();
  // The number of rings is written for other readers of the file; dxfInFields finds the rings by
  // their 91 groups instead.
  filer->wrInt32(90, static_cast<OdInt32>(rings.size()));
  for (const OdGePoint2dArray& ring : rings)
    dxfPoints(filer, 91, 14, ring);
}

// The anchor is an object of its own (in the opening's extension dictionary) and files itself.
OdResult AECDbOpeningBase::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = AECDbGeo::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_width = filer->rdDouble();
  m_height = filer->rdDouble();
  m_rise = filer->rdDouble();
  const int shape = filer->rdInt16();
  // Keeps the shape within 0 to 12: a filed 13 becomes 0. The DXF reader treats such a value
  // differently and keeps the shape there was.
  m_shape = shape >= 0 && shape <= 12 ? shape : 0;
  return eOk;
}

void AECDbOpeningBase::dwgOutFields(OdDbDwgFiler* filer) const
{
  AECDbGeo::dwgOutFields(filer);
  filer->wrDouble(m_width);
  filer->wrDouble(m_height);
  filer->wrDouble(m_rise);
  filer->wrInt16(static_cast<OdInt16>(m_shape));
}

void AECDbOpeningBase::dxfOutFields(OdDbDxfFiler* filer) const
{
  AECDbGeo::dxfOutFields(filer);
  filer->wrSubclassMarker(L"AecDbOpeningBase");
  filer->wrDouble(40, m_width);
  filer->wrDouble(41, m_height);
  filer->wrDouble(42, m_rise);
  filer->wrInt16(70, static_cast<OdInt16>(m_shape));
}

OdResult AECDbOpenFiller::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = AECDbOpeningBase::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_leaf = filer->rdDouble();
  const int percent = filer->rdInt16();
  // Held to 0 to 100: -5 becomes 0 and 120 becomes 100.
  m_openPercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  m_measureTo = filer->rdInt16();
  return eOk;
}

void AECDbOpenFiller::dwgOutFields(OdDbDwgFiler* filer) const
{
  AECDbOpeningBase::dwgOutFields(filer);
  filer->wrDouble(m_leaf);
  filer->wrInt16(static_cast<OdInt16>(m_openPercent));
  filer->wrInt16(static_cast<OdInt16>(m_measureTo));
}

void AECDbOpenFiller::dxfOutFields(OdDbDxfFiler* filer) const
{
  AECDbOpeningBase::dxfOutFields(filer);
  filer->wrSubclassMarker(L"AecDbOpenFiller");
  filer->wrDouble(40, m_leaf);
  filer->wrInt16(70, static_cast<OdInt16>(m_openPercent));
  filer->wrInt16(71, static_cast<OdInt16>(m_measureTo));
}

OdResult AECDbWindowAssembly::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = AECDbGridAssembly::dwgInFields(filer);
  if (res != eOk)
    return res;
  // A definition is made even when no grid follows, because both write methods use m_def without
  // testing it. It replaces the old one only after the grid has been read in full.
  AECGeGridAssemblyDefPtr def = AECGeGridAssemblyDef::createObject();
  if (filer->rdBool()) {
    AECGeNestedGridDefPtr primary = rdGrid(filer, 0);
    if (primary.isNull())
      return eInvalidInput;
    def->SetPrimaryGrid(primary);
  }
  m_def = def;
  return eOk;
}

void AECDbWindowAssembly::dwgOutFields(OdDbDwgFiler* filer) const
{
  AECDbGridAssembly::dwgOutFields(filer);
  const AECGeNestedGridDefPtr primary = m_def->GetPrimaryGrid();
  // An assembly without a primary grid writes just this false, and the reader then leaves its new
  // definition empty.
  filer->wrBool(!primary.isNull());
  if (!primary.isNull())
    wrGrid(filer, primary.get());
}

void AECDbWindowAssembly::dxfOutFields(OdDbDxfFiler* filer) const
{
  AECDbGridAssembly::dxfOutFields(filer);
  filer->wrSubclassMarker(L"AecDbWindowAssembly");
  if (!m_def->GetPrimaryGrid().isNull())
    dxfGrid(filer, m_def->GetPrimaryGrid().get());
}

// Reading DXF: each class takes the groups of its own subclass, up to the next marker; values
// out of their range are left at what they were.
namespace
{
// Runs through one subclass part and hands each group code to take, which reads the value if it
// knows the code. Fails with eBadDxfSequence, without calling take, if the filer does not stand at
// the given marker. The dxfInFields methods call it after their base class, so the parts are
// expected from the base downwards.
template <class Fn>
OdResult readPart(OdDbDxfFiler* filer, const OdChar* marker, Fn take)
{
  if (!filer->atSubclassData(marker))
    return eBadDxfSequence;
  while (!filer->atEOF() && !filer->atExtendedData() && !filer->atEndOfObject()) {
    const int code = filer->nextItem();
    // Group 100 is the marker of the next subclass. It is pushed back because the derived class's
    // own readPart call has to find it.
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    take(code);
  }
  return eOk;
}

// The groups of a window assembly's grids, as read, for the descent over their tree.
struct Group
{
  int code;
  // Holds integers and flags too: a double represents each 32-bit integer exactly, so counts come
  // back unchanged. The text is filled for group 300 alone.
  double number;
  OdString text;
};

// Turns the flat list back into a tree by recursive descent. All levels share the one position, so
// a child starts where its parent stopped and the parent goes on where the child ended. The list
// is held by reference and must outlive the reader.
class GridReader
{
public:
  explicit GridReader(const std::vector<Group>& groups) : m_groups(groups) {}

  // Reads one grid and its descendants from the current position, or returns null if the groups do
  // not form one. For the codes 300, 70, 91 (value 1), 300, 70, 91 (value 0) the outer call uses
  // the first three, the inner call the other three, and the list is used up.
  AECGeNestedGridDefPtr grid(int depth)
  {
    if (depth > kMaxGridDepth || !at(300))
      return AECGeNestedGridDefPtr();
    AECGeNestedGridDefPtr grid = AECGeNestedGridDef::createObject();
    grid->SetName(m_groups[m_pos++].text);
    // A missing kind counts as no division. So does an unknown one; if division values follow it,
    // the test for 91 further down then fails and the grid is rejected.
    const int kind = at(70) ? static_cast<int>(m_groups[m_pos++].number) : kNoDivision;
    if (kind == kPlainDivision || kind == kManualDivision) {
      AECGeNestedGridDivisionManualPtr manual;
      AECGeNestedGridDivisionPtr division;
      if (kind == kManualDivision)
        division = manual = AECGeNestedGridDivisionManual::createObject();
      else
        division = AECGeNestedGridDivision::createObject();
      if (at(71))
        division->SetOrientation(static_cast<int>(m_groups[m_pos++].number));
      // Offsets that are absent count as 0. The start is taken in a separate statement since both
      // reads move the shared position.
      const double start = at(40) ? m_groups[m_pos++].number : 0.0;
      division->SetOffsets(start, at(41) ? m_groups[m_pos++].number : 0.0);
      if (!manual.isNull() && at(90)) {
        // The filed number of edges is passed over: each 42 begins an edge, and the loop ends at
        // the first group that is not one.
        ++m_pos;
        while (at(42)) {
          const double offset = m_groups[m_pos++].number;
          AECGeNestedGridEdgeDefPtr def;
          // The position moves only if the group really is a 290. A 290 with value 0 is used up
          // and leaves the definition null, which is how an edge without one was written.
          if (at(290) && m_groups[m_pos++].number != 0.0) {
            def = AECGeNestedGridEdgeDef::createObject();
            if (at(43))
              def->SetWidth(m_groups[m_pos++].number);
            if (at(44))
              def->SetDepth(m_groups[m_pos++].number);
            if (at(45))
              def->SetYOffset(m_groups[m_pos++].number);
          }
          manual->AddEdge(offset, def);
        }
      }
      grid->SetDivision(division);
    }
    if (!at(91))
      return AECGeNestedGridDefPtr();
    const double nested = m_groups[m_pos++].number;
    // Each turn needs a child that begins with a 300, so a count larger than the list can supply
    // ends with null at the first child that is missing and does not keep looping.
    for (double i = 0; i < nested; ++i) {
      AECGeNestedGridDefPtr child = this->grid(depth + 1);
      if (child.isNull())
        return AECGeNestedGridDefPtr();
      grid->AddNestedGrid(child);
    }
    return grid;
  }

private:
  // Also false at the end of the list, which lets the callers read m_groups[m_pos] after a true
  // answer without a bounds check of their own.
  bool at(int code) const { return m_pos < m_groups.size() && m_groups[m_pos].code == code; }

  const std::vector<Group>& m_groups;
  std::size_t m_pos = 0;
};
} // namespace

OdResult AECDbEntity::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = OdDbEntity::dxfInFields(filer);
  if (res != eOk)
    return res;
  // Emptied before reading because the groups below only add entries; what the object held before
  // would otherwise mix with what the file gives.
  m_styleProps.clear();
  m_overrides.clear();
  m_entityOverrides.Clear();
  // The two locals carry state from one group to the next: the name that the following id belongs
  // to, and the override that the following modifiers join.
  OdString representation;
  AECSpaceOverrideCalculationModifierPtr calc;
  return readPart(filer, L"AecDbEntity", [&](int code) {
    switch (code) {
    case 340:
      m_style = filer->rdObjectId();
      break;
    case 1:
      m_description = filer->rdString();
      break;
    // One variable serves both maps, as the code of the id that follows, 341 or 342, decides which
    // map gets the entry.
    case 3:
    case 4:
      representation = filer->rdString();
      break;
    case 341:
      m_styleProps[representation] = filer->rdObjectId();
      break;
    case 342:
      m_overrides[representation] = filer->rdObjectId();
      break;
    case 92:
      calc = AECSpaceOverrideCalculationModifier::createObject();
      calc->SetOwner(this);
      // Inserted while still empty; calc goes on referring to the same object, so modifiers read
      // later end up in the stored override.
      m_entityOverrides.Insert(calc);
      break;
    case 343: {
      const OdDbObjectId id = filer->rdObjectId();
      // Ids that come before the first 92 have no override to join and are dropped.
      if (!calc.isNull())
        calc->AddModifier(id);
      break;
    }
    default:
      break;
    }
  });
}

OdResult AECDbGeo::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = AECDbEntity::dxfInFields(filer);
  if (res != eOk)
    return res;
  // The axes are read into copies, because they can only be judged as a pair. If the file gives
  // just one, it is paired with the other that the object already has.
  OdGeVector3d xAxis = m_xAxis, zAxis = m_zAxis;
  res = readPart(filer, L"AecDbGeo", [&](int code) {
    switch (code) {
    case 10:
      filer->rdPoint3d(m_origin);
      break;
    case 11:
      filer->rdVector3d(xAxis);
      break;
    case 210:
      filer->rdVector3d(zAxis);
      break;
    case 330:
      m_anchor = filer->rdObjectId();
      break;
    default:
      break;
    }
  });
  // SetAxes also brings the file's vectors to unit length, so (2,0,0) is stored as (1,0,0).
  if (res == eOk)
    SetAxes(xAxis, zAxis); // a pair without a plane keeps the axes there were
  return res;
}

OdResult AECDbWall::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = AECDbGeo::dxfInFields(filer);
  if (res != eOk)
    return res;
  // Cut and overrides are gathered here and built after the loop, since their groups arrive one at
  // a time.
  OdGePoint2dArray contour;
  bool cut = false;
  std::vector<PendingOverride> pending;
  res = readPart(filer, L"AecDbWall", [&](int code) {
    switch (code) {
    case 12:
      filer->rdPoint3d(m_start);
      break;
    case 13:
      filer->rdPoint3d(m_end);
      break;
    case 40:
      m_width = filer->rdDouble();
      break;
    case 41:
      m_height = filer->rdDouble();
      break;
    case 70:
      m_type = filer->rdInt16();
      break;
    case 42:
      m_cleanupRadius = filer->rdDouble();
      break;
    case 90:
      // The count itself is not needed; seeing the group is what tells a cut without points from
      // no cut at all.
      cut = true;
      break;
    case 14: {
      OdGePoint2d p;
      filer->rdPoint2d(p);
      contour.append(p);
      break;
    }
    case 290:
      m_autoCleanup = filer->rdBool();
      break;
    case 71:
      m_boundSpaces = filer->rdInt16();
      break;
    case 91:
      m_overrides.Clear();
      break;
    case 72:
      // Starts an override with position 0 and radius 0, which stand if its 73 or 43 is missing.
      // Those groups are ignored as long as no 72 has been seen.
      pending.push_back({filer->rdInt16() != 0, 0, 0.0});
      break;
    case 73:
      if (!pending.empty())
        pending.back().position = filer->rdInt16();
      break;
    case 43:
      if (!pending.empty())
        pending.back().radius = filer->rdDouble();
      break;
    default:
      break;
    }
  });
  for (const PendingOverride& o : pending)
    m_overrides.Insert(wallOverride(o.isRadius, o.position, o.radius));
  // The file decides alone whether there is a cut: without a group 90 the wall ends up with none,
  // even if it had one before.
  m_topCut.release();
  if (cut) {
    m_topCut = AECWallCutLine::createObject();
    m_topCut->SetRawContour(contour);
  }
  // Comes last, when all the numbers of the wall are in place, and reports to the same filer.
  mendReadValues(filer);
  return res;
}

// Checks the numbers the DXF reader has just stored. Each test states what is allowed and negates
// it, so NaN and infinity fall on the side that is mended. Each note is composed before the value
// is overwritten, because it quotes the old one.
void AECDbWall::mendReadValues(OdDbDxfFiler* filer)
{
  // Values another writer gave that no wall can have: mended, and each named among the read's
  // repairs.
  constexpr double kBound = 1e10;
  // Six significant digits with sign and exponent fit well within the 32 characters.
  auto shown = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return OdString(text);
  };
  if (!(std::isfinite(m_width) && m_width > 0.0 && m_width <= kBound)) {
    // A negative width within the bound keeps its size: -200 becomes 200. Zero, a non-finite value
    // or one beyond the bound in either direction becomes 1.
    const double mended = std::isfinite(m_width) && m_width < 0.0 && -m_width <= kBound ? -m_width : 1.0;
    filer->noteRepair(L"the wall's thickness " + shown(m_width) +
                      L" is not above zero and within 1e+10; it is made " + shown(mended));
    m_width = mended;
  }
  // A negative height is allowed and stays; only its size is limited.
  if (!(std::isfinite(m_height) && std::fabs(m_height) <= kBound)) {
    filer->noteRepair(L"the wall's height " + shown(m_height) +
                      L" is not a finite value within 1e+10; it is made 0");
    m_height = 0.0;
  }
  // Unlike the width, 0 is an accepted value here, and a negative radius becomes 0 rather than
  // changing its sign.
  if (!(std::isfinite(m_cleanupRadius) && m_cleanupRadius >= 0.0 && m_cleanupRadius <= kBound)) {
    filer->noteRepair(L"the wall's cleanup radius " + shown(m_cleanupRadius) +
                      L" is not a finite value from 0 to 1e+10; it is made 0");
    m_cleanupRadius = 0.0;
  }
  // Mends single coordinates and leaves the good ones: (5, NaN, 7) becomes (5, 0, 7). However many
  // are replaced, a point gets one note.
  for (OdGePoint3d* point : {&m_start, &m_end}) {
    bool mended = false;
    for (int k = 0; k < 3; ++k)
      if (!(std::isfinite((*point)[k]) && std::fabs((*point)[k]) <= kBound)) {
        (*point)[k] = 0.0;
        mended = true;
      }
    if (mended)
      filer->noteRepair(OdString(point == &m_start ? L"the wall's start point" : L"the wall's end point") +
                        L" is not made of finite values within 1e+10; those are made 0");
  }
}

OdResult AECDbStair::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = AECDbGeo::dxfInFields(filer);
  if (res != eOk)
    return res;
  // A new calculator takes the values, so those missing from the file have a new object's defaults
  // and not what the stair had before.
  AECStairCalculatorDataPtr calc = AECStairCalculatorData::createObject();
  // Kept in locals until the part is read, because the kind decides which creator to build and its
  // group need not come before the others. Without these groups the stair is a straight one.
  int kind = AECStairCreator::kStraight, turn = AECStairCreatorUShaped::kHalfLanding;
  double baseWidth = 0.0;
  OdGePoint3d start, end;
  res = readPart(filer, L"AecDbStair", [&](int code) {
    switch (code) {
    case 40:
      m_width = filer->rdDouble();
      break;
    case 70:
      m_terminate = filer->rdInt16();
      break;
    case 41:
      calc->SetHeight(filer->rdDouble());
      break;
    case 42:
      calc->SetLength(filer->rdDouble());
      break;
    case 90: {
      const OdInt32 risers = filer->rdInt32();
      // A negative riser count is read and dropped, leaving the new calculator's own.
      if (risers >= 0)
        calc->SetRiserCount(risers);
      break;
    }
    case 43:
      calc->SetNosing(filer->rdDouble());
      break;
    case 44:
      calc->SetTreadThickness(filer->rdDouble());
      break;
    case 45:
      calc->SetRiserThickness(filer->rdDouble());
      break;
    case 71:
      calc->SetCalculatorType(filer->rdInt16());
      break;
    case 47:
      calc->SetTread(filer->rdDouble());
      break;
    case 48:
      calc->SetLandingThickness(filer->rdDouble());
      break;
    case 72:
      kind = filer->rdInt16();
      break;
    case 46:
      baseWidth = filer->rdDouble();
      break;
    case 73:
      turn = filer->rdInt16();
      break;
    case 12:
      filer->rdPoint3d(start);
      break;
    case 13:
      filer->rdPoint3d(end);
      break;
    default:
      break;
    }
  });
  m_calculator = calc;
  if (kind == AECStairCreator::kUShaped) {
    AECStairCreatorUShapedPtr u = AECStairCreatorUShaped::createObject();
    // The status is not looked at here, so a turn that SetTurn refuses does not fail the read,
    // whereas dwgInFields stops on it.
    u->SetTurn(turn);
    u->SetEndPoints(start, end);
    m_creator = u;
  } else {
    m_creator = AECStairCreator::createObject();
  }
  m_creator->SetBaseWidth(baseWidth);
  return res;
}

OdResult AECDbSlabBase::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = AECDbGeo::dxfInFields(filer);
  if (res != eOk)
    return res;
  AECGeSlabFace::Profile2D rings;
  res = readPart(filer, L"AecDbSlabBase", [&](int code) {
    switch (code) {
    case 40:
      m_thickness = filer->rdDouble();
      break;
    case 91:
      // Each 91 opens a ring and the points after it go to the latest one, so 91, four points, 91,
      // three points give rings of four and three. The count in the group is not compared with the
      // points.
      rings.emplace_back();
      break;
    case 14: {
      OdGePoint2d p;
      filer->rdPoint2d(p);
      // The point is read in either case, but with no ring open there is nowhere to put it and it
      // is dropped.
      if (!rings.empty())
        rings.back().append(p);
      break;
    }
    default:
      break;
    }
  });
  // Set even if no ring was read; the slab then has an empty face, not a null one.
  m_face = AECGeSlabFace::createObject();
  m_face->SetRawProfile(rings);
  return res;
}

OdResult AECDbOpeningBase::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = AECDbGeo::dxfInFields(filer);
  if (res != eOk)
    return res;
  return readPart(filer, L"AecDbOpeningBase", [&](int code) {
    switch (code) {
    case 40:
      m_width = filer->rdDouble();
      break;
    case 41:
      m_height = filer->rdDouble();
      break;
    case 42:
      m_rise = filer->rdDouble();
      break;
    case 70: {
      const int shape = filer->rdInt16();
      // A value outside 0 to 12 is ignored and the shape stays as it was.
      if (shape >= 0 && shape <= 12)
        m_shape = shape;
      break;
    }
    default:
      break;
    }
  });
}

OdResult AECDbOpenFiller::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = AECDbOpeningBase::dxfInFields(filer);
  if (res != eOk)
    return res;
  // Codes 40 and 70 have other meanings here than in the opening part just read, where they are
  // width and shape. The base call has used up that part, so the two do not meet.
  return readPart(filer, L"AecDbOpenFiller", [&](int code) {
    switch (code) {
    case 40:
      m_leaf = filer->rdDouble();
      break;
    case 70: {
      const int percent = filer->rdInt16();
      // Same limits as in the DWG reader: 130 is stored as 100.
      m_openPercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
      break;
    }
    case 71:
      m_measureTo = filer->rdInt16();
      break;
    default:
      break;
    }
  });
}

OdResult AECDbWindowAssembly::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = AECDbGridAssembly::dxfInFields(filer);
  if (res != eOk)
    return res;
  // The grids are nested and reuse their codes at each level, so a switch over codes cannot place
  // them. The groups are first listed in file order and the tree is built from the list
  // afterwards.
  std::vector<Group> grid;
  res = readPart(filer, L"AecDbWindowAssembly", [&](int code) {
    // A grid begins with its name, so the list starts at the first 300 and earlier groups are
    // skipped. Each code is read with the type it was written with; codes outside these sets are
    // left out, so they cannot disturb the sequence GridReader expects.
    if (code == 300)
      grid.push_back(Group{code, 0.0, filer->rdString()});
    else if (!grid.empty() && (code == 70 || code == 71))
      grid.push_back(Group{code, double(filer->rdInt16()), OdString()});
    else if (!grid.empty() && code == 290)
      grid.push_back(Group{code, filer->rdBool() ? 1.0 : 0.0, OdString()});
    else if (!grid.empty() && (code == 90 || code == 91))
      grid.push_back(Group{code, double(filer->rdInt32()), OdString()});
    else if (!grid.empty() && code >= 40 && code <= 45)
      grid.push_back(Group{code, filer->rdDouble(), OdString()});
  });
  // Made before the test, so that m_def is never null after a read. If the groups do not form a
  // complete tree, the primary grid is set to null and the status from readPart is returned
  // unchanged, where dwgInFields would give eInvalidInput.
  m_def = AECGeGridAssemblyDef::createObject();
  if (!grid.empty())
    m_def->SetPrimaryGrid(GridReader(grid).grid(0));
  return res;
}
