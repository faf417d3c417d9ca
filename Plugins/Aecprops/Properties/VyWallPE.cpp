/*
 * Supplies the palette rows of a wall and prints its main figures as object info. The kRows table
 * ties a label to a getter, a setter and a read-only test; GetPropertyNames adds those rows first
 * and then the radius rows of the ends that have an override. Setters check that the wall is open
 * for write and that the value can be used before they change anything, and answer
 * kVyPropertyRefused otherwise. The roof line functions work on the raw contour of the wall's top
 * cut line: they copy its vertices out, change the copy and write the whole contour back.
 */
#include "Aecprops/Properties/VyWallPE.h"

#include <algorithm>

#include "AECDbWall.h"
#include "Aecprops/Properties/VyWallsUtils.h"
#include "FacetModeler/FMContour2D.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"
#include "RxObjectImpl.h"

// Defines the run-time class data of CVyWallPE with CVyAecEntityPE as its parent; GetPropertyNames
// passes the resulting desc() on to AddStaticRows.
ODRX_DEFINE_MEMBERS(CVyWallPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

// The wall open for read; null otherwise.
AECDbWall* readable(OdRxObject* object)
{
  // An object of another class casts to null, so one null test in the callers covers both a wrong
  // type and a wall that is not open.
  AECDbWall* wall = AECDbWall::cast(object).get();
  return wall && wall->isReadEnabled() ? wall : nullptr;
}

// The wall open for write; null otherwise.
AECDbWall* writable(OdRxObject* object)
{
  // The open mode is not raised here: a wall the caller opened for read gives null, and the setter
  // then refuses the value.
  AECDbWall* wall = AECDbWall::cast(object).get();
  return wall && wall->isWriteEnabled() ? wall : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }

// A finite value within the architectural bound.
bool realOf(const CVyVariant& value, double& out) { return CVyAecEntityPE::PlainReal(value, out); }

// Makes a getter around expr, which must refer to the wall as "wall". The expression is evaluated
// only once the wall is known to be non-null, so it may dereference it freely; otherwise the row
// gets an empty variant.
#define WALL_GET(Name, expr)                                                 \
  CVyVariant Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                          \
    const AECDbWall* wall = readable(object);                                \
    return wall ? CVyVariant(expr) : CVyVariant();                           \
  }

// The tags in the choices below must agree with what the setters do with a chosen tag. The cleanup
// and roof line setters test tag != 0, so Yes and Enabled carry 1, while Bound Spaces lists Yes as
// 0 and No as 1 and its setter passes the tag on unchanged. The override radius getters give 0 for
// an end without an override.
WALL_GET(GetLength, real(wall->GetLength()))
WALL_GET(GetThickness, real(wall->GetWidth()))
WALL_GET(GetAbsoluteElevation, real(wall->GetECS().origin.z))
WALL_GET(GetBaseHeight, real(wall->GetHeight()))
WALL_GET(GetCleanupRadius, real(wall->GetCleanupRadius()))
WALL_GET(GetCleanupAutomatically, vyAecChoice({{"No", 0}, {"Yes", 1}}, wall->UseAutomaticCleanups() ? 1 : 0))
WALL_GET(GetOverrideStartCleanup,
         vyAecChoice({{"No", 0}, {"Yes", 1}}, VyWallsUtils::IsEnabledWallCleanupOverride(wall, 0) ? 1 : 0))
WALL_GET(GetOverrideEndCleanup,
         vyAecChoice({{"No", 0}, {"Yes", 1}}, VyWallsUtils::IsEnabledWallCleanupOverride(wall, 1) ? 1 : 0))
WALL_GET(GetBoundSpaces,
         vyAecChoice({{"Yes", 0}, {"No", 1}, {"ByStyle", 2}}, AECSpacePE::GetBoundSpaces(wall)))
WALL_GET(GetRoofLine, vyAecChoice({{"Enabled", 1}, {"Disabled", 0}}, wall->GetTopCutLine().isNull() ? 0 : 1))
WALL_GET(GetDynamicPropertyStartCleanupRadius, real(VyWallsUtils::GetWallCleanupRadiusOverride(wall, 0)))
WALL_GET(GetDynamicPropertyEndCleanupRadius, real(VyWallsUtils::GetWallCleanupRadiusOverride(wall, 1)))

int SetLength(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  // SetLength returns a status, unlike the width and height calls below, so a length the wall
  // itself turns down is reported as refused. The conditions run from left to right, so v holds a
  // checked number by the time the wall sees it.
  AECDbWall* wall = writable(object);
  double v = 0;
  if (!wall || !realOf(value, v) || wall->SetLength(v) != eOk)
    return kVyPropertyRefused;
  return kVyPropertyTaken;
}

int SetThickness(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbWall* wall = writable(object);
  double v = 0;
  // Zero and negative widths are refused: 0 fails v > 0, 0.1 passes. The test comes after realOf
  // because v is still 0 until that call has filled it.
  if (!wall || !realOf(value, v) || !(v > 0))
    return kVyPropertyRefused;
  wall->SetWidth(v);
  return kVyPropertyTaken;
}

int SetAbsoluteElevation(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbWall* wall = writable(object);
  double v = 0;
  if (!wall || !realOf(value, v))
    return kVyPropertyRefused;
  // The elevation is reached by moving the wall by the difference: a wall whose origin is at z = 3
  // and is asked for 5 moves by 2 along z, and its x and y stay. The whole entity is transformed,
  // and a failed transform is reported as refused.
  const double dz = v - wall->GetECS().origin.z;
  if (wall->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, dz))) != eOk)
    return kVyPropertyRefused;
  return kVyPropertyTaken;
}

int SetBaseHeight(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbWall* wall = writable(object);
  double v = 0;
  if (!wall || !realOf(value, v))
    return kVyPropertyRefused;
  wall->SetHeight(v);
  return kVyPropertyTaken;
}

int SetCleanupRadius(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbWall* wall = writable(object);
  double v = 0;
  if (!wall || !realOf(value, v))
    return kVyPropertyRefused;
  wall->SetCleanupRadius(v);
  return kVyPropertyTaken;
}

// Changing the wall needs it open for write (switching cleanups changes what the drawing keeps).
int SetCleanupAutomatically(OdRxObject* object, const Description*, const CVyVariant& value,
                            const CVyVariant&)
{
  AECDbWall* wall = writable(object);
  int tag = 0;
  if (!wall || !vyAecChosenTag(value, tag))
    return kVyPropertyRefused;
  // The same flag decides whether the Cleanup Radius row can be edited, so switching it here also
  // locks or unlocks that row through IsCleanupRadiusReadOnly.
  wall->SetAutomaticCleanups(tag != 0);
  return kVyPropertyTaken;
}

// Shared by the two ends, with end 0 for the start and 1 for the end. The tag is decoded before
// EnableWallCleanupOverride runs, so an unusable value neither adds nor removes an override. The
// matching radius row comes or goes when the property list is next built.
int setOverride(OdRxObject* object, int end, const CVyVariant& value)
{
  AECDbWall* wall = writable(object);
  int tag = 0;
  if (!wall || !vyAecChosenTag(value, tag) || !VyWallsUtils::EnableWallCleanupOverride(wall, end, tag != 0))
    return kVyPropertyRefused;
  return kVyPropertyTaken;
}

int SetOverrideStartCleanup(OdRxObject* o, const Description*, const CVyVariant& v, const CVyVariant&)
{
  return setOverride(o, 0, v);
}

int SetOverrideEndCleanup(OdRxObject* o, const Description*, const CVyVariant& v, const CVyVariant&)
{
  return setOverride(o, 1, v);
}

// Writes the radius of an override that must already exist. The radius rows are listed only for
// ends that have one, and the refusal from SetWallCleanupRadiusOverride covers a row still on show
// after its override was removed.
int setOverrideRadius(OdRxObject* object, int end, const CVyVariant& value)
{
  AECDbWall* wall = writable(object);
  double v = 0;
  if (!wall || !realOf(value, v) || !VyWallsUtils::SetWallCleanupRadiusOverride(wall, end, v))
    return kVyPropertyRefused;
  return kVyPropertyTaken;
}

int SetDynamicPropertyStartCleanupRadius(OdRxObject* o, const Description*, const CVyVariant& v,
                                         const CVyVariant&)
{
  return setOverrideRadius(o, 0, v);
}

int SetDynamicPropertyEndCleanupRadius(OdRxObject* o, const Description*, const CVyVariant& v,
                                       const CVyVariant&)
{
  return setOverrideRadius(o, 1, v);
}

int SetBoundSpaces(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbWall* wall = writable(object);
  int tag = 0;
  // The tag goes to AECSpacePE as it is, so the numbers listed in GetBoundSpaces are the ones that
  // call must understand. A status other than eOk becomes a refusal.
  if (!wall || !vyAecChosenTag(value, tag) || AECSpacePE::SetBoundSpaces(wall, tag) != eOk)
    return kVyPropertyRefused;
  return kVyPropertyTaken;
}

int SetRoofLine(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbWall* wall = writable(object);
  int tag = 0;
  if (!wall || !vyAecChosenTag(value, tag))
    return kVyPropertyRefused;
  const bool enable = tag != 0;
  // Both sides say whether there is a roof line, wanted and present. Asking for the state the wall
  // already has ends here; without this, choosing Enabled again would go on to write a flat
  // contour over vertices the user has moved.
  if (enable == !wall->GetTopCutLine().isNull())
    return kVyPropertyTaken;
  if (!enable) {
    wall->RemoveTopCutLine();
    return kVyPropertyTaken;
  }
  // The new roof line starts as the flat top of the wall, so the wall looks the same until a
  // vertex is moved. A wall 4 long and 3 high gets the vertices (0, 3) and (4, 3).
  FacetModeler::Contour2D contour;
  contour.appendVertex(OdGePoint2d(0, wall->GetHeight()));
  contour.appendVertex(OdGePoint2d(wall->GetLength(), wall->GetHeight()));
  AECWallCutLinePtr line = wall->CreateTopCutLine();
  line->SetRawCutLine(contour, 0, 0);
  return kVyPropertyTaken;
}

// The roof line's vertices; empty without a top cut line.
bool vertices(const AECDbWall* wall, OdGePoint2dArray& points)
{
  // Vertices are appended to points, so callers hand in an empty array. False means there is no
  // cut line; a cut line with an empty contour still gives true, which is why getCoordinate tests
  // for empty points too.
  AECWallCutLinePtr line = wall ? wall->GetTopCutLine() : AECWallCutLinePtr();
  if (line.isNull())
    return false;
  const FacetModeler::Contour2D contour = line->GetRawCutLine(0, 0);
  for (unsigned int i = 0; i < contour.numVerts(); ++i) {
    OdGePoint2d p;
    contour.getPointAt(i, p);
    points.append(p);
  }
  return true;
}

// The extra value is used directly as a zero-based index, so 0 is the vertex the list shows as 1.
// A value that is not a 32-bit integer falls back to the first vertex.
int vertexIndex(const CVyVariant& extra)
{
  return extra.GetType() == CVyVariant::kInt32 ? extra.GetInt32() : 0;
}

// Lists the vertices under numbers from 1, with the same number as tag: three vertices give 1, 2
// and 3. Without a roof line the list gets one placeholder entry tagged 0, so that the current
// index of 0 set below still has an entry to point to.
CVyVariant GetVertex(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbWall* wall = AECDbWall::cast(object).get();
  if (!wall)
    return CVyVariant();
  CVyVariantCollection list;
  OdGePoint2dArray points;
  if (vertices(wall, points)) {
    for (int i = 0; i < int(points.size()); ++i)
      list.Add(CVyVariantCollectionElement(CVyVariant(i + 1), i + 1));
  } else {
    list.Add(CVyVariantCollectionElement(CVyVariant(CVyString()), 0));
  }
  list.SetCurrentIndex(0);
  return CVyVariant(list);
}

// Choosing a vertex is accepted without storing anything, because it changes nothing in the wall.
// The X and Y functions learn which vertex is meant from their own extra argument.
int SetVertex(OdRxObject*, const Description*, const CVyVariant&, const CVyVariant&)
{
  return kVyPropertyTaken;
}

CVyVariant getCoordinate(OdRxObject* object, const CVyVariant& extra, bool x)
{
  OdGePoint2dArray points;
  if (!vertices(AECDbWall::cast(object).get(), points) || points.empty())
    return CVyVariant();
  const int i = vertexIndex(extra);
  // An index past the end reads as 0 instead of as an empty value: with three vertices, index 3
  // gives 0.0. This can happen when the index was picked on a contour with more vertices.
  if (i < 0 || i >= int(points.size()))
    return real(0.0);
  return real(x ? points[i].x : points[i].y);
}

CVyVariant GetVertexX(OdRxObject* o, const Description*, const CVyVariant& e)
{
  return getCoordinate(o, e, true);
}
CVyVariant GetVertexY(OdRxObject* o, const Description*, const CVyVariant& e)
{
  return getCoordinate(o, e, false);
}

// x stays on the wall (0 to its length), y above its base.
int setCoordinate(OdRxObject* object, const CVyVariant& value, const CVyVariant& extra, bool x)
{
  AECDbWall* wall = writable(object);
  double v = 0;
  if (!wall || !realOf(value, v))
    return kVyPropertyRefused;
  OdGePoint2dArray points;
  // From here on a missing roof line or an index outside the contour leaves the wall as it is and
  // still counts as taken; a refusal is kept for a wall that cannot be written or a value that is
  // not a usable number.
  if (!vertices(wall, points))
    return kVyPropertyTaken;
  const int i = vertexIndex(extra);
  if (i < 0 || i >= int(points.size()))
    return kVyPropertyTaken;
  // On a wall 5 long, an x of 7 is stored as 5 and an x of -1 as 0. A y of -1 becomes 0, but y has
  // no upper limit, so a vertex may rise above the wall's height. Neighbouring vertices are not
  // consulted.
  if (x)
    points[i].x = std::min(std::max(v, 0.0), wall->GetLength());
  else
    points[i].y = std::max(v, 0.0);
  // The points are a copy, so the changed vertex takes effect only when the whole contour is set
  // again on the cut line.
  wall->GetTopCutLine()->SetRawCutLine(FacetModeler::Contour2D(points, false), 0, 0);
  // The edit went through the cut line object and not through the wall, so the wall is marked as
  // modified explicitly.
  wall->assertWriteEnabled(true, true);
  return kVyPropertyTaken;
}

int SetVertexX(OdRxObject* o, const Description*, const CVyVariant& v, const CVyVariant& e)
{
  return setCoordinate(o, v, e, true);
}
int SetVertexY(OdRxObject* o, const Description*, const CVyVariant& v, const CVyVariant& e)
{
  return setCoordinate(o, v, e, false);
}

// Locks the length of walls of type 1. A wall that cannot be read counts as read-only, a rule the
// two tests below follow as well.
bool IsLengthReadOnly(OdRxObject* object, const Description*)
{
  const AECDbWall* wall = readable(object);
  return !wall || wall->GetType() == 1;
}

// The radius can be edited only while automatic cleanups are on.
bool IsCleanupRadiusReadOnly(OdRxObject* object, const Description*)
{
  const AECDbWall* wall = readable(object);
  return !wall || !wall->UseAutomaticCleanups();
}

// Serves the vertex list and both coordinate rows: without a top cut line setCoordinate would have
// no vertex to change.
bool IsVertexReadOnly(OdRxObject* object, const Description*)
{
  const AECDbWall* wall = readable(object);
  return !wall || wall->GetTopCutLine().isNull();
}

// Makes a getter for a figure that ExtractAutomaticDimension looks up by key. The keys are
// separate from the row labels, "Area - Left Gross" against "Area-LeftGross", so a label can
// change without touching its key. The object is checked with readable first, since the lookup
// takes it untyped.
#define WALL_AREA(Name, key)                                                                            \
  CVyVariant Name(OdRxObject* object, const Description*, const CVyVariant&)                            \
  {                                                                                                     \
    return readable(object) ? CVyAecPrintObjectInfoPE::ExtractAutomaticDimension(object, OdString(key)) \
                            : CVyVariant();                                                             \
  }
WALL_AREA(GetAreaLeftGross, L"Area - Left Gross")
WALL_AREA(GetAreaLeftNet, L"Area - Left Net")
WALL_AREA(GetAreaRightGross, L"Area - Right Gross")
WALL_AREA(GetAreaRightNet, L"Area - Right Net")
WALL_AREA(GetVolumeGross, L"Volume - Gross")
WALL_AREA(GetVolumeNet, L"Volume - Net")

#define ICONS(folder, file) \
  ":/" folder "/svg_icons/dark/" folder "/" file, ":/" folder "/svg_icons/light/" folder "/" file
const CVyPropertyIsReadOnlyMethod kNo = &CVyPropertyPEImpl::IsReadOnlyFalse;
const CVyPropertyIsReadOnlyMethod kYes = &CVyPropertyPEImpl::IsReadOnlyTrue;

// An entry holds the category, label, kind number, type GUID, getter, setter, read-only test and
// the dark and light icon paths. The kind is 0 on the fixed choices, 2 on the numbers and 6 on the
// vertex list. Areas and volumes are derived figures, so they have no setter and are paired with
// kYes; a new row without a setter needs the same pairing.
const CVyAecEntityPE::Row kRows[] = {
  {"Geometry", "Length", 2, CVyPropertyType::kWidthGUID, GetLength, SetLength, IsLengthReadOnly,
   ICONS("Geometry", "Geometry_Length.svg")},
  {"Geometry", "Thickness", 2, CVyPropertyType::kWidthGUID, GetThickness, SetThickness, kNo,
   ICONS("Geometry", "thickness-20.svg")},
  {"Geometry", "Absolute Elevation", 2, CVyPropertyType::kHeightGUID, GetAbsoluteElevation,
   SetAbsoluteElevation, kNo, ICONS("Geometry", "absoluteElevation-20.svg")},
  {"Geometry", "Base Height", 2, CVyPropertyType::kHeightGUID, GetBaseHeight, SetBaseHeight, kNo,
   ICONS("Geometry", "baseHeight-20.svg")},
  {"Cleanups", "Cleanup Automatically", 0, L"", GetCleanupAutomatically, SetCleanupAutomatically, kNo,
   ICONS("Cleanups", "cleanupAutomatically-20.svg")},
  {"Cleanups", "Cleanup Radius", 2, L"", GetCleanupRadius, SetCleanupRadius, IsCleanupRadiusReadOnly,
   ICONS("Cleanups", "cleanupRadius-20.svg")},
  {"Cleanups", "Override Start Cleanup", 0, L"", GetOverrideStartCleanup, SetOverrideStartCleanup, kNo,
   ICONS("Cleanups", "overrideStartCleanup-20.svg")},
  {"Cleanups", "Override End Cleanup", 0, L"", GetOverrideEndCleanup, SetOverrideEndCleanup, kNo,
   ICONS("Cleanups", "overrideEndCleanup-20.svg")},
  {"Advanced", "Bound Spaces", 0, L"", GetBoundSpaces, SetBoundSpaces, kNo,
   ICONS("Advanced", "boundSpaces-20.svg")},
  {"RoofLine", "Roof Line", 0, L"", GetRoofLine, SetRoofLine, kNo, ICONS("RoofLine", "roofLine-20.svg")},
  {"RoofLine", "Vertex", 6, CVyPropertyType::kVertexGUID, GetVertex, SetVertex, IsVertexReadOnly,
   ICONS("RoofLine", "vertex-20.svg")},
  {"RoofLine", "Vertex X", 2, CVyPropertyType::kVertexXGUID, GetVertexX, SetVertexX, IsVertexReadOnly,
   ICONS("RoofLine", "vertexX-20.svg")},
  {"RoofLine", "Vertex Y", 2, CVyPropertyType::kVertexYGUID, GetVertexY, SetVertexY, IsVertexReadOnly,
   ICONS("RoofLine", "vertexY-20.svg")},
  {"Dimensions", "Area-LeftGross", 2, L"", GetAreaLeftGross, nullptr, kYes,
   ICONS("Dimensions", "areaLeftGross-20.svg")},
  {"Dimensions", "Area-LeftNet", 2, L"", GetAreaLeftNet, nullptr, kYes,
   ICONS("Dimensions", "areaLeftNet-20.svg")},
  {"Dimensions", "Area-RightGross", 2, L"", GetAreaRightGross, nullptr, kYes,
   ICONS("Dimensions", "areaRightGross-20.svg")},
  {"Dimensions", "Area-RightNet", 2, L"", GetAreaRightNet, nullptr, kYes,
   ICONS("Dimensions", "areaRightNet-20.svg")},
  {"Dimensions", "Volume-Gross", 2, L"", GetVolumeGross, nullptr, kYes,
   ICONS("Dimensions", "volumeGross-20.svg")},
  {"Dimensions", "Volume-Net", 2, L"", GetVolumeNet, nullptr, kYes, ICONS("Dimensions", "volumeNet-20.svg")},
};

// One list for all walls, so it may hold only rows that suit any wall. Rows that depend on the
// state of one wall are added in GetPropertyNamesDynamic.
CVyAecEntityPE::RowList s_Names;

// Appends in table order and does not clear the list first, so a second call on the same list
// would double the rows.
void buildNames(CVyAecEntityPE::RowList& list)
{
  for (const CVyAecEntityPE::Row& row : kRows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

CVyString CVyWallPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Wall"); }

void CVyWallPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                 OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  // The base class starts from a null container, so whatever the caller's pointer held before is
  // neither reused nor released here.
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  // The rows of the base class are in place before this point. The dynamic rows follow only when
  // AddStaticRows returns true.
  if (AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbWall::desc(), s_Names,
                    &buildNames))
    GetPropertyNamesDynamic(object, container);
}

void CVyWallPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  const AECDbWall* wall = readable(object);
  if (!wall || !container)
    return;
  // The ends are tested one by one, so a wall with an override at its start alone gets just the
  // start radius row.
  if (VyWallsUtils::IsEnabledWallCleanupOverride(wall, 0))
    AddDynamicRow(container, "Cleanups", "Start Cleanup Radius", 2, CVyPropertyType::kHeightGUID,
                  GetDynamicPropertyStartCleanupRadius, SetDynamicPropertyStartCleanupRadius, kNo);
  if (VyWallsUtils::IsEnabledWallCleanupOverride(wall, 1))
    AddDynamicRow(container, "Cleanups", "End Cleanup Radius", 2, CVyPropertyType::kHeightGUID,
                  GetDynamicPropertyEndCleanupRadius, SetDynamicPropertyEndCleanupRadius, kNo);
}

// The general lines of the base class come first. An object that is not a wall keeps those and
// gets nothing more.
void CVyWallInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  const AECDbWall* wall = AECDbWall::cast(object).get();
  if (!wall)
    return;
  context.PrintDist(CVyAecEntityPE::Translate("info_items", "Length"), wall->GetLength());
  context.PrintDist(CVyAecEntityPE::Translate("info_items", "Thickness"), wall->GetWidth());
  context.PrintDist(CVyAecEntityPE::Translate("info_items", "Base Height"), wall->GetHeight());
  context.PrintBool(CVyAecEntityPE::Translate("info_items", "Cleanup Automatically"),
                    wall->UseAutomaticCleanups());
  context.PrintDist(CVyAecEntityPE::Translate("info_items", "Cleanup radius"), wall->GetCleanupRadius());
}
