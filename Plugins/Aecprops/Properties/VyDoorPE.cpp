/*
 * Reads and writes the palette rows of a door and prints its report. The values live in three
 * places: the door, its style, and the anchor that holds it on a curve. Getters return an empty
 * variant when the door cannot be read; setters check access and value before they write and
 * answer taken or refused. Shape and type limit each other through two tables, which feed both the
 * choice lists and the checks of the setters. The listing takes its static rows from one table and
 * then adds the "Rise" row per object.
 */
#include "Aecprops/Properties/VyDoorPE.h"

#include <algorithm>
#include <cmath>

#include "AECDbOpening.h"
#include "OdError.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyDoorPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

// Null stands both for an object that is not a door and for a door not open for read, so callers
// need a single test.
AECDbDoor* readable(OdRxObject* object)
{
  AECDbDoor* door = AECDbDoor::cast(object).get();
  return door && door->isReadEnabled() ? door : nullptr;
}

// Setters do not open the door themselves: the caller must already hold it open for write, or the
// change is refused.
AECDbDoor* writable(OdRxObject* object)
{
  AECDbDoor* door = AECDbDoor::cast(object).get();
  return door && door->isWriteEnabled() ? door : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }

// One number the user may type over.
CVyVariant single(double value)
{
  // The value becomes the only element of a list and the current one, with typing allowed. The
  // palette may therefore send back either a list element or a bare number, so the setter of such
  // a row must read it with ListReal; PlainReal belongs to the rows built with real().
  CVyVariantCollection list;
  list.SetUserMayType(true);
  list.Add(CVyVariantCollectionElement(CVyVariant(value), 0));
  list.SetCurrentIndex(0);
  return CVyVariant(list);
}

AECDbDoorStylePtr styleOf(const AECDbDoor* door, OdDb::OpenMode mode)
{
  // A door without a style, or one whose style does not open, gives a null pointer that callers
  // must test. The style stays open in the given mode for as long as a returned smart pointer
  // refers to it.
  const OdDbObjectId id = door->GetStyle();
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
  if (object.isNull())
    return AECDbDoorStylePtr();
  AECDbDoorStylePtr style = AECDbDoorStyle::cast(object);
  // An object of another class under the style id is an error and not a missing style: the
  // exception is not caught in this code and passes through the getter or setter to its caller.
  if (style.isNull())
    throw OdError(eNotThatKindOfClass);
  return style;
}

CVyVariant choices(const std::vector<std::pair<int, const char*>>& rows, int current)
{
  // Each element carries the tag, while the current entry is set by position, and the two differ
  // wherever tags have gaps. With the tags 0, 2, 5, 7, 10 and a current tag of 5, the index set is
  // 2. If no row has the current tag, no index is set.
  CVyVariantCollection list;
  int index = 0;
  for (const auto& row : rows) {
    list.Add(CVyVariantCollectionElement(CVyVariant(CVyAecEntityPE::Translate("property_values", row.second)),
                                         row.first));
    if (row.first == current)
      list.SetCurrentIndex(index);
    ++index;
  }
  return CVyVariant(list);
}

// Checks a tag against the same rows that fill the choice list, so a setter accepts just what the
// list can show.
bool offers(const std::vector<std::pair<int, const char*>>& rows, int tag)
{
  return std::any_of(rows.begin(), rows.end(), [tag](const auto& row) { return row.first == tag; });
}

// A style value: the value is tested first and the style opened for write only to write it.
template <typename Write>
int writeStyle(OdRxObject* object, bool valueOk, Write write)
{
  // The door must be open for write even though only its style is changed. The callback's result
  // decides the answer, so a style that rejects the value is reported as refused.
  AECDbDoor* door = writable(object);
  if (!door || !valueOk)
    return kVyPropertyRefused;
  AECDbDoorStylePtr style = styleOf(door, OdDb::kForWrite);
  if (style.isNull())
    return kVyPropertyRefused;
  return write(*style) ? kVyPropertyTaken : kVyPropertyRefused;
}

// Type tags that TypesFor names "Uneven", "Uneven Dhung" and "Uneven Opposing"; the leaf can be
// edited for these only. Keep them in step with that table.
constexpr int kUnevenTypes[] = {6, 7, 8};
// Shape tags that ShapesFor names "Arch", "Gothic" and "Peak Pentagon"; the rise can be edited for
// these only.
constexpr int kArchedShapes[] = {5, 7, 10};
} // namespace

// The anchor's offset on one axis; 0 without an anchor on a curve.
double vyAecAnchorOffset(const AECDbGeo* object, int axis)
{
  // A null object, an empty anchor id, an anchor that does not open and an anchor of another class
  // all end in the same 0.0. A caller cannot tell these from a real offset of zero.
  const OdDbObjectId id = object ? object->GetAnchor() : OdDbObjectId();
  OdDbObjectPtr anchor = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForRead);
  // The raw pointer relies on the local smart pointer above, which keeps the anchor open until the
  // function returns.
  const AECDbAnchorEntToCurve* curve = anchor.isNull() ? nullptr : AECDbAnchorEntToCurve::cast(anchor).get();
  if (!curve)
    return 0.0;
  switch (axis) {
  case AECDbAnchorEntToCurve::kAECAnchorToCurveX:
    return curve->GetXParams()->GetOffset();
  case AECDbAnchorEntToCurve::kAECAnchorToCurveY:
    return curve->GetYParams()->GetOffset();
  // Any axis value other than X or Y is taken as Z.
  default:
    return curve->GetZParams()->GetOffset();
  }
}

// Writes the anchor's offset on one axis; false without an anchor on a curve.
bool vyAecSetAnchorOffset(const AECDbGeo* object, int axis, double value)
{
  // Follows the same chain as the reader but opens the anchor for write, so no other pointer may
  // hold the anchor open at that moment. The false result lets a setter refuse the change instead
  // of losing it silently.
  const OdDbObjectId id = object ? object->GetAnchor() : OdDbObjectId();
  OdDbObjectPtr anchor = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForWrite);
  AECDbAnchorEntToCurve* curve = anchor.isNull() ? nullptr : AECDbAnchorEntToCurve::cast(anchor).get();
  if (!curve)
    return false;
  switch (axis) {
  case AECDbAnchorEntToCurve::kAECAnchorToCurveX:
    curve->GetXParams()->SetOffset(value);
    break;
  case AECDbAnchorEntToCurve::kAECAnchorToCurveY:
    curve->GetYParams()->SetOffset(value);
    break;
  default:
    curve->GetZParams()->SetOffset(value);
    break;
  }
  return true;
}

// Lists the shapes a door type admits. Types 9, 10, 13 and 14 get "Rectangular" alone; the flag is
// called folding, yet 13 and 14 are the sliding types in the names of TypesFor. Type 16,
// "Revolving", gets all but "Quarter Round", and any other type gets all six.
std::vector<std::pair<int, const char*>> CVyDoorPE::ShapesFor(int type)
{
  const bool folding = type == 9 || type == 10 || type == 13 || type == 14;
  std::vector<std::pair<int, const char*>> rows{{0, "Rectangular"}};
  if (folding)
    return rows;
  rows.push_back({2, "Half Round"});
  if (type != 16)
    rows.push_back({3, "Quarter Round"});
  rows.push_back({5, "Arch"});
  rows.push_back({7, "Gothic"});
  rows.push_back({10, "Peak Pentagon"});
  return rows;
}

// Lists the types a shape admits, as the inverse of ShapesFor: for the shapes and types in these
// tables, a pair allowed by one is allowed by the other. A change to a rule has to be made in
// both, or a list would offer what the other side rules out. Shape 0 admits all 20 types, shape 2
// admits 16, and shape 3 admits 15 because it also loses type 16.
std::vector<std::pair<int, const char*>> CVyDoorPE::TypesFor(int shape)
{
  static const char* const kNames[] = {"Single",          "Double",         "Single Dhung", "Double Dhung",
                                       "Double Opposing", "Uneven",         "Uneven Dhung", "Uneven Opposing",
                                       "Bifold",          "Bifold Double",  "Pocket",       "Double Pocket",
                                       "Sliding Double",  "Sliding Triple", "Overhead",     "Revolving",
                                       "Passthrough",     "Accordion",      "Panel",        "Communicating"};
  std::vector<std::pair<int, const char*>> rows;
  for (int tag = 1; tag <= 20; ++tag) {
    const bool rectangularOnly = tag == 9 || tag == 10 || tag == 13 || tag == 14;
    if (rectangularOnly && shape != 0)
      continue;
    if (tag == 16 && shape == 3)
      continue;
    // Tags start at 1 and the names at index 0, so tag 9 takes kNames[8], "Bifold". A new type
    // needs its name at the matching place and a higher loop bound.
    rows.push_back({tag, kNames[tag - 1]});
  }
  return rows;
}

// The expression is pasted into the body, where it can use the local door, already known to be
// readable.
#define DOOR_GET(Name, expr)                                                            \
  CVyVariant CVyDoorPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                     \
    const AECDbDoor* door = readable(object);                                           \
    if (!door)                                                                          \
      return CVyVariant();                                                              \
    return expr;                                                                        \
  }
// Also puts an open style in reach of the expression. The style is open for read only until the
// getter returns, so a setter called afterwards can open it for write.
#define DOOR_STYLE_GET(Name, expr)                                                      \
  CVyVariant CVyDoorPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                     \
    const AECDbDoor* door = readable(object);                                           \
    if (!door)                                                                          \
      return CVyVariant();                                                              \
    AECDbDoorStylePtr style = styleOf(door, OdDb::kForRead);                            \
    if (style.isNull())                                                                 \
      return CVyVariant();                                                              \
    return expr;                                                                        \
  }

// Height, frame thickness and stop width go out as one-element lists and the other numbers as
// plain values; each setter below reads the matching form. Threshold height and the two distances
// are not stored in the door but are the Z, X and Y offsets of its anchor, hence 0 for a door
// without one.
DOOR_GET(GetWidth, real(door->GetWidth()))
DOOR_GET(GetHeight, single(door->GetHeight()))
DOOR_GET(GetThresholdHeight, real(vyAecAnchorOffset(door, AECDbAnchorEntToCurve::kAECAnchorToCurveZ)))
DOOR_GET(GetLeaf, real(door->GetLeaf()))
DOOR_GET(GetOpenPercent, real(door->GetOpenPercent()))
DOOR_GET(GetOffsetXDistance, real(vyAecAnchorOffset(door, AECDbAnchorEntToCurve::kAECAnchorToCurveX)))
DOOR_GET(GetOffsetYDistance, real(vyAecAnchorOffset(door, AECDbAnchorEntToCurve::kAECAnchorToCurveY)))
DOOR_GET(GetDynamicPropertyRise, real(door->GetRise()))
DOOR_STYLE_GET(GetShape, choices(ShapesFor(style->GetDoorType()), style->GetDoorShape()))
DOOR_STYLE_GET(GetType, choices(TypesFor(style->GetDoorShape()), style->GetDoorType()))
DOOR_STYLE_GET(GetFrameWidth, real(style->GetFrameWidth()))
DOOR_STYLE_GET(GetFrameThickness, single(style->GetFrameDepth()))
DOOR_STYLE_GET(GetAutoAdjustFrame,
               vyAecChoice({{"No", 0}, {"Yes", 1}}, style->GetAutoAdjustToWidthOfWall() ? 1 : 0))
DOOR_STYLE_GET(GetStopWidth, single(style->GetStopWidth()))
DOOR_STYLE_GET(GetStopThickness, real(style->GetStopDepth()))
DOOR_STYLE_GET(GetDoorThickness, real(style->GetDoorThickness()))

CVyVariant CVyDoorPE::GetMeasureTo(OdRxObject* object, const Description*, const CVyVariant&)
{
  // Casts to AECDbOpenFiller and not to AECDbDoor, so it answers for any object of that class and
  // cannot use readable().
  const AECDbOpenFiller* filler = AECDbOpenFiller::cast(object).get();
  if (!filler || !filler->isReadEnabled())
    return CVyVariant();
  return vyAecChoice({{"Inside of frame", 0}, {"Outside of frame", 1}}, filler->GetMeasureTo());
}

// Setters of the door itself.
#define DOOR_SET(Name, test, write)                                                                       \
  int CVyDoorPE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                       \
    AECDbDoor* door = writable(object);                                                                   \
    double v = 0;                                                                                         \
    if (!door || !(test))                                                                                 \
      return kVyPropertyRefused;                                                                          \
    write;                                                                                                \
    return kVyPropertyTaken;                                                                              \
  }
// The test fills v and the write then uses it, so in each condition the conversion has to come
// before the comparison with zero. Width, leaf and rise must be above zero. The opening percent is
// stored as a whole number, rounded to the nearest with halves away from zero: 62.4 becomes 62 and
// 62.5 becomes 63.
DOOR_SET(SetWidth, CVyAecEntityPE::PlainReal(value, v) && v > 0, door->SetWidth(v))
DOOR_SET(SetHeight, CVyAecEntityPE::ListReal(value, v), door->SetHeight(v))
DOOR_SET(SetLeaf, CVyAecEntityPE::PlainReal(value, v) && v > 0, door->SetLeaf(v))
DOOR_SET(SetOpenPercent, CVyAecEntityPE::PlainReal(value, v), door->SetOpenPercent(int(std::lround(v))))
DOOR_SET(SetDynamicPropertyRise, CVyAecEntityPE::PlainReal(value, v) && v > 0, door->SetRise(v))

// The anchor's offsets: refused when the door is not held on a curve.
#define DOOR_ANCHOR_SET(Name, test, axis)                                                                 \
  int CVyDoorPE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                       \
    AECDbDoor* door = writable(object);                                                                   \
    double v = 0;                                                                                         \
    if (!door || !(test))                                                                                 \
      return kVyPropertyRefused;                                                                          \
    return vyAecSetAnchorOffset(door, axis, v) ? kVyPropertyTaken : kVyPropertyRefused;                   \
  }
DOOR_ANCHOR_SET(SetThresholdHeight, CVyAecEntityPE::PlainReal(value, v) && v > 0, AECDbAnchorEntToCurve::kAECAnchorToCurveZ)
DOOR_ANCHOR_SET(SetOffsetXDistance, CVyAecEntityPE::PlainReal(value, v), AECDbAnchorEntToCurve::kAECAnchorToCurveX)
DOOR_ANCHOR_SET(SetOffsetYDistance, CVyAecEntityPE::PlainReal(value, v), AECDbAnchorEntToCurve::kAECAnchorToCurveY)

int CVyDoorPE::SetMeasureTo(OdRxObject* object, const Description*, const CVyVariant& value,
                            const CVyVariant&)
{
  AECDbOpenFiller* filler = AECDbOpenFiller::cast(object).get();
  int tag = 0;
  // The order matters: the pointer is tested before it is used, and the tag is compared only after
  // vyAecChosenTag has filled it. That call tells only that the value is a list element, so the
  // range 0 to 1 is checked here.
  if (!filler || !filler->isWriteEnabled() || !vyAecChosenTag(value, tag) || (tag != 0 && tag != 1))
    return kVyPropertyRefused;
  filler->SetMeasureTo(tag);
  return kVyPropertyTaken;
}

// Shape and type: only what the other admits (the lists offer nothing else).
int CVyDoorPE::SetShape(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbDoor* door = writable(object);
  int tag = 0;
  if (!door || !vyAecChosenTag(value, tag))
    return kVyPropertyRefused;
  // The pair is checked on a style open for read, so a refused shape never needs write access. For
  // a style of type 13 the only shape offered is 0, and tag 5 is turned away here.
  AECDbDoorStylePtr read = styleOf(door, OdDb::kForRead);
  if (read.isNull() || !offers(ShapesFor(read->GetDoorType()), tag))
    return kVyPropertyRefused;
  // The read pointer must go before writeStyle opens the same style for write; while it is held,
  // the style is still open for read and the second open would fail.
  read.release();
  // The value has passed its test already, hence the true. Shape and type are set in one call, the
  // new shape with the type the style has now, and any result but eOk is reported as refused.
  return writeStyle(object, true, [tag](AECDbDoorStyle& style) {
    return style.SetShapeAndType(tag, style.GetDoorType()) == eOk;
  });
}

int CVyDoorPE::SetType(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&)
{
  AECDbDoor* door = writable(object);
  int tag = 0;
  if (!door || !vyAecChosenTag(value, tag))
    return kVyPropertyRefused;
  // Mirror of SetShape with the roles exchanged. A style of shape 3 refuses tag 16, and any shape
  // but 0 refuses 9, 10, 13 and 14, so the user has to go back to "Rectangular" before choosing
  // one of those.
  AECDbDoorStylePtr read = styleOf(door, OdDb::kForRead);
  if (read.isNull() || !offers(TypesFor(read->GetDoorShape()), tag))
    return kVyPropertyRefused;
  // Released for the same reason as in SetShape: the style cannot be opened for write while this
  // pointer holds it for read.
  read.release();
  return writeStyle(object, true, [tag](AECDbDoorStyle& style) {
    return style.SetShapeAndType(style.GetDoorShape(), tag) == eOk;
  });
}

// The test runs first and fills v, and only then does the lambda copy it; with the two swapped,
// the style would receive 0. The write argument is the bare name of a style method, pasted after
// the dot. The lambda returns true, so a refusal comes from the value, the door or the opening of
// the style.
#define DOOR_STYLE_SET(Name, test, write)                                                                 \
  int CVyDoorPE::Name(OdRxObject* object, const Description*, const CVyVariant& value, const CVyVariant&) \
  {                                                                                                       \
    double v = 0;                                                                                         \
    const bool ok = test;                                                                                 \
    return writeStyle(object, ok, [v](AECDbDoorStyle& style) {                                            \
      style.write(v);                                                                                     \
      return true;                                                                                        \
    });                                                                                                   \
  }
DOOR_STYLE_SET(SetFrameWidth, CVyAecEntityPE::PlainReal(value, v) && v > 0, SetFrameWidth)
DOOR_STYLE_SET(SetFrameThickness, CVyAecEntityPE::ListReal(value, v), SetFrameDepth)
DOOR_STYLE_SET(SetStopWidth, CVyAecEntityPE::ListReal(value, v), SetStopWidth)
DOOR_STYLE_SET(SetStopThickness, CVyAecEntityPE::PlainReal(value, v) && v > 0, SetStopDepth)
DOOR_STYLE_SET(SetDoorThickness, CVyAecEntityPE::PlainReal(value, v) && v > 0, SetDoorThickness)

// A frame that follows the wall's thickness sits in the middle of the wall: the door's offset
// across the wall goes.
int CVyDoorPE::SetAutoAdjustFrame(OdRxObject* object, const Description*, const CVyVariant& value,
                                  const CVyVariant&)
{
  AECDbDoor* door = writable(object);
  int tag = 0;
  if (!door || !vyAecChosenTag(value, tag))
    return kVyPropertyRefused;
  // Opened before the anchor is touched, so a door without a style is refused with its offset
  // unchanged.
  AECDbDoorStylePtr style = styleOf(door, OdDb::kForWrite);
  if (style.isNull())
    return kVyPropertyRefused;
  if (tag != 0) {
    const double y = vyAecAnchorOffset(door, AECDbAnchorEntToCurve::kAECAnchorToCurveY);
    // Offsets within 1e-10 of zero count as zero and leave the anchor unopened: 0.25 is reset,
    // 1e-12 is not. A door without an anchor reads as 0.0 and skips the write too. Switching the
    // adjustment off does not bring an earlier offset back.
    if (y > 1e-10 || y < -1e-10)
      vyAecSetAnchorOffset(door, AECDbAnchorEntToCurve::kAECAnchorToCurveY, 0.0);
  }
  style->SetAutoAdjustToWidthOfWall(tag != 0);
  return kVyPropertyTaken;
}

bool CVyDoorPE::IsShapeReadOnly(OdRxObject*, const Description*) { return false; }

bool CVyDoorPE::IsLeafReadOnly(OdRxObject* object, const Description*)
{
  // Without a readable door or a style the row is locked. Otherwise the answer is true when the
  // type is not in the table: type 6 is found and can be edited, type 1 is not found and is
  // read-only.
  const AECDbDoor* door = readable(object);
  AECDbDoorStylePtr style = door ? styleOf(door, OdDb::kForRead) : AECDbDoorStylePtr();
  if (style.isNull())
    return true;
  const int type = style->GetDoorType();
  return std::find(std::begin(kUnevenTypes), std::end(kUnevenTypes), type) == std::end(kUnevenTypes);
}

bool CVyDoorPE::IsFrameThicknessReadOnly(OdRxObject* object, const Description*)
{
  const AECDbDoor* door = readable(object);
  AECDbDoorStylePtr style = door ? styleOf(door, OdDb::kForRead) : AECDbDoorStylePtr();
  // While the style adjusts the frame to the wall, the thickness is not the user's to set. The
  // null test has to come first, since the second half uses the style.
  return style.isNull() || style->GetAutoAdjustToWidthOfWall();
}

// The door's own shape, not its style's.
bool CVyDoorPE::IsDynamicPropertyRiseReadOnly(OdRxObject* object, const Description*)
{
  const AECDbDoor* door = readable(object);
  if (!door)
    return true;
  // Shape 5 is in the table and leaves the rise open to editing; shape 2 is not and locks it.
  const int shape = door->GetShapeType();
  return std::find(std::begin(kArchedShapes), std::end(kArchedShapes), shape) == std::end(kArchedShapes);
}

namespace
{
// One list serves all doors, so its rows must not depend on a particular object; what does depend
// on one belongs in GetPropertyNamesDynamic.
CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list)
{
// Expands to two literals, the dark and the light icon path, with the folder used twice in each:
// "Geometry" and "Geometry_Width.svg" give ":/Geometry/svg_icons/dark/Geometry/Geometry_Width.svg"
// and its light twin. Both arguments must be string literals, because they are joined by the
// compiler.
#define ICON(folder, file) \
  ":/" folder "/svg_icons/dark/" folder "/" file, ":/" folder "/svg_icons/light/" folder "/" file
  const wchar_t* w = CVyPropertyType::kWidthGUID;
  const wchar_t* h = CVyPropertyType::kHeightGUID;
  const CVyPropertyIsReadOnlyMethod no = &CVyPropertyPEImpl::IsReadOnlyFalse;
  // Entries are matched to the fields of Row by position: group, name, kind, guid, getter, setter,
  // read-only test, then both icons. Getter and setter have different signatures, so swapping
  // those two does not compile, but swapped texts would go unnoticed.
  const CVyAecEntityPE::Row rows[] = {
    {"Geometry", "Width", 2, w, CVyDoorPE::GetWidth, CVyDoorPE::SetWidth, no,
     ICON("Geometry", "Geometry_Width.svg")},
    {"Geometry", "Height", 2, h, CVyDoorPE::GetHeight, CVyDoorPE::SetHeight, no,
     ICON("Geometry", "Geometry_Height.svg")},
    {"Geometry", "Threshold Height", 2, h, CVyDoorPE::GetThresholdHeight, CVyDoorPE::SetThresholdHeight, no,
     ICON("Geometry", "thresholdHeight-20.svg")},
    {"Style", "Shape", 0, L"", CVyDoorPE::GetShape, CVyDoorPE::SetShape, CVyDoorPE::IsShapeReadOnly,
     ICON("Style", "shape-20.svg")},
    {"Style", "Type", 0, L"", CVyDoorPE::GetType, CVyDoorPE::SetType, no, ICON("Style", "type-20.svg")},
    {"Style", "Leaf", 2, h, CVyDoorPE::GetLeaf, CVyDoorPE::SetLeaf, CVyDoorPE::IsLeafReadOnly,
     ICON("Style", "leaf-20.svg")},
    {"Style", "Opening Percent", 2, L"", CVyDoorPE::GetOpenPercent, CVyDoorPE::SetOpenPercent, no,
     ICON("Style", "openPercent-20.svg")},
    {"Frame", "Frame Width", 2, w, CVyDoorPE::GetFrameWidth, CVyDoorPE::SetFrameWidth, no,
     ICON("Frame", "frameWidth 2-20.svg")},
    {"Frame", "Frame Thickness", 2, w, CVyDoorPE::GetFrameThickness, CVyDoorPE::SetFrameThickness,
     CVyDoorPE::IsFrameThicknessReadOnly, ICON("Frame", "frameThickness-20.svg")},
    {"Frame", "Adjust To Wall Thickness", 0, L"", CVyDoorPE::GetAutoAdjustFrame,
     CVyDoorPE::SetAutoAdjustFrame, no, ICON("Frame", "autoAdjustFrame-20.svg")},
    {"Stop", "Stop Width", 2, w, CVyDoorPE::GetStopWidth, CVyDoorPE::SetStopWidth, no,
     ICON("Stop", "stopThickness-20.svg")},
    {"Stop", "Stop Thickness", 2, w, CVyDoorPE::GetStopThickness, CVyDoorPE::SetStopThickness, no,
     ICON("Stop", "stopWidth-20.svg")},
    {"Panel", "Door Thickness", 2, w, CVyDoorPE::GetDoorThickness, CVyDoorPE::SetDoorThickness, no,
     ICON("Panel", "doorThickness-20.svg")},
    {"Location", "Distance X", 2, w, CVyDoorPE::GetOffsetXDistance, CVyDoorPE::SetOffsetXDistance, no,
     ICON("Location", "offsetXDistance-20.svg")},
    {"Location", "Distance Y", 2, w, CVyDoorPE::GetOffsetYDistance, CVyDoorPE::SetOffsetYDistance, no,
     ICON("Location", "offsetYDistance-20.svg")},
    {"Misc", "Measure To", 0, L"", CVyDoorPE::GetMeasureTo, CVyDoorPE::SetMeasureTo, no,
     ICON("Misc", "measureTo-20.svg")},
  };
#undef ICON
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

CVyString CVyDoorPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Door"); }

void CVyDoorPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                 OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  // Cleared first, so that a pointer left over in the caller's variable does not reach the
  // parent's listing.
  container = nullptr;
  // Goes through CVyAecEntityPE, unlike the curtain wall providers, so a door also gets the
  // "Comment" row, ahead of its own rows.
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  // The result tells whether the object passed the class test; the "Rise" row is added only then.
  if (AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbDoor::desc(), s_Names,
                    &buildNames))
    GetPropertyNamesDynamic(object, container);
}

void CVyDoorPE::GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container)
{
  // This method is public and can be called without the listing above, so it checks both the door
  // and the container again.
  if (!readable(object) || !container)
    return;
  // The read-only test goes in as a function, so the row is listed for any readable door and
  // locked for shapes that have no editable rise.
  AddDynamicRow(container, "Style", "Rise", 2, CVyPropertyType::kHeightGUID, GetDynamicPropertyRise,
                SetDynamicPropertyRise, IsDynamicPropertyRiseReadOnly);
}

void CVyDoorInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  // The base report comes first and is printed even when the door cannot be read; the lines below
  // follow it.
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  const AECDbDoor* door = readable(object);
  if (!door)
    return;
  // Opened once and held for read to the end of the report. A null style drops only the frame and
  // stop lines.
  AECDbDoorStylePtr style = styleOf(door, OdDb::kForRead);
  auto label = [](const char* text) { return CVyAecEntityPE::Translate("info_items", text); };
  context.PrintDist(label("Width"), door->GetWidth());
  context.PrintDist(label("Height"), door->GetHeight());
  // The report calls the anchor's Z offset "Sill Height" where the palette says "Threshold
  // Height"; both read the same number.
  context.PrintDist(label("Sill Height"), vyAecAnchorOffset(door, AECDbAnchorEntToCurve::kAECAnchorToCurveZ));
  context.PrintDist(label("Rise"), door->GetRise());
  context.PrintDist(label("Leaf"), door->GetLeaf());
  context.PrintDist(label("Opening Percent"), door->GetOpenPercent());
  if (!style.isNull()) {
    context.PrintDist(label("Frame Width"), style->GetFrameWidth());
    context.PrintDist(label("Frame Thickness"), style->GetFrameDepth());
    context.PrintBool(label("Auto-Adjust to Wall Thickness"), style->GetAutoAdjustToWidthOfWall());
    context.PrintDist(label("Stop Width"), style->GetStopWidth());
    context.PrintDist(label("Stop Thickness"), style->GetStopDepth());
  }
  // This is the Y offset, the palette's "Distance Y". The X offset is not part of the report.
  context.PrintDist(label("Door Distance"),
                    vyAecAnchorOffset(door, AECDbAnchorEntToCurve::kAECAnchorToCurveY));
  // Any value other than 0 prints as "Outside of frame", whereas the palette's list knows just 0
  // and 1. Values are translated in "info_values", labels in "info_items".
  context.PrintString(label("Measure To"), CVyAecEntityPE::Translate("info_values", door->GetMeasureTo() != 0
                                                                                      ? "Outside of frame"
                                                                                      : "Inside of frame"));
}
