/*
 * Ties openings such as doors and windows to a curve, works out their plan outline, and keeps the
 * door and window styles. AnchorToCurve stores one anchor object in the opening's extension
 * dictionary; that anchor holds the curve id plus an offset and a side code for each of three
 * axes. The X, Y and Z parameter objects are views that read and write that same anchor.
 * GetPlanOutline goes from opening to anchor to curve and lays the opening on the wall it finds
 * there, or at its own location. The fields methods set what is filed for the anchor and the
 * styles.
 */
#include "AECDbOpening.h"

#include <algorithm>

#include "AECDbWall.h"
#include "AECFields.h"
#include "DbDictionary.h"

ODRX_DXF_DEFINE_MEMBERS(AECDbAnchorEntToCurve, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "AEC_ANCHOR_ENT_TO_CURVE", "AecBase")
ODRX_DEFINE_MEMBERS(AECAnchorToCurve, OdRxObject)
ODRX_DEFINE_MEMBERS(AECAnchorToCurveX, AECAnchorToCurve)
ODRX_DEFINE_MEMBERS(AECAnchorToCurveY, AECAnchorToCurve)
ODRX_DEFINE_MEMBERS(AECAnchorToCurveZ, AECAnchorToCurve)
ODRX_NO_CONS_DEFINE_MEMBERS(AECDbOpeningBase, AECDbGeo)
ODRX_NO_CONS_DEFINE_MEMBERS(AECDbOpenFiller, AECDbOpeningBase)
ODRX_DXF_DEFINE_MEMBERS(AECDbDoor, AECDbOpenFiller, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_DOOR",
                        "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbWindow, AECDbOpenFiller, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_WINDOW",
                        "AecArchBase")

namespace
{
// The per-axis arrays are indexed 0 to 2, so an axis from a caller has to pass this check before
// it is used as an index.
bool validAxis(int axis) { return axis >= 0 && axis < 3; }
} // namespace

// A bad axis reads as 0.0, which a caller cannot tell from a stored offset of zero.
double AECDbAnchorEntToCurve::GetOffset(int axis) const { return validAxis(axis) ? m_offsets[axis] : 0.0; }

int AECDbAnchorEntToCurve::GetTo(int axis) const { return validAxis(axis) ? m_to[axis] : 0; }

void AECDbAnchorEntToCurve::SetCurve(const OdDbObjectId& curve)
{
  // Comes before the assignment because it throws when the object is not open for write and
  // records the old state for undo.
  assertWriteEnabled();
  m_curve = curve;
}

// Offset and side code are written together, so a caller that changes one must pass the current
// value of the other, as the axis views do. A bad axis is refused before anything is touched.
OdResult AECDbAnchorEntToCurve::SetOffset(int axis, double offset, int to)
{
  if (!validAxis(axis))
    return eInvalidInput;
  assertWriteEnabled();
  m_offsets[axis] = offset;
  m_to[axis] = to;
  return eOk;
}

double AECDbAnchorEntToCurve::GetSignedOffset(int axis) const
{
  const double offset = GetOffset(axis);
  // Only the Y axis changes sign, and only when measured to the far side: 50 becomes -50 there,
  // while 50 on X stays 50. The stored offset keeps its own sign.
  return axis == kAECAnchorToCurveY && m_to[axis] == kYToFarSide ? -offset : offset;
}

void AECDbOpeningBase::SetWidth(double width)
{
  assertWriteEnabled();
  m_width = width;
}

void AECDbOpeningBase::SetHeight(double height)
{
  assertWriteEnabled();
  m_height = height;
}

void AECDbOpeningBase::SetRise(double rise)
{
  assertWriteEnabled();
  m_rise = rise;
}

// The anchor comes back open for read. To change it, open it for write, as AnchorToCurve does.
AECDbAnchorEntToCurvePtr AECDbOpeningBase::GetAnchorToCurve() const
{
  const OdDbObjectId anchor = GetAnchor();
  if (anchor.isNull())
    return AECDbAnchorEntToCurvePtr();
  return AECDbAnchorEntToCurve::cast(anchor.openObject().get());
}

AECDbAnchorEntToCurvePtr AECDbOpeningBase::AnchorToCurve(const OdDbObjectId& curve)
{
  assertWriteEnabled();
  // An extension dictionary needs an object that already lives in a database, so an opening that
  // has not been added yet gets a null pointer.
  if (!database() || objectId().isNull())
    return AECDbAnchorEntToCurvePtr();
  // An existing anchor is reused, so its offsets survive when the opening is moved to another
  // curve.
  AECDbAnchorEntToCurvePtr anchor =
    AECDbAnchorEntToCurve::cast(GetAnchor().openObject(OdDb::kForWrite).get());
  if (anchor.isNull()) {
    createExtensionDictionary();
    OdDbDictionaryPtr dictionary = extensionDictionary().safeOpenObject(OdDb::kForWrite);
    // setAt makes the new anchor database-resident and returns its id, which the open for write
    // below depends on.
    const OdDbObjectId id =
      dictionary->setAt(OdString(AECDbAnchorEntToCurve::key()), AECDbAnchorEntToCurve::createObject());
    SetAnchor(id);
    anchor = AECDbAnchorEntToCurve::cast(id.openObject(OdDb::kForWrite).get());
  }
  if (!anchor.isNull())
    anchor->SetCurve(curve);
  return anchor;
}

namespace
{
template <class P>
OdSmartPtr<P> params(const AECDbAnchorEntToCurve* anchor, int axis)
{
  OdSmartPtr<P> p = P::createObject();
  // The const_cast lets a view write back to the anchor it came from; the anchor's SetOffset still
  // demands write access.
  p->bind(const_cast<AECDbAnchorEntToCurve*>(anchor), axis);
  return p;
}
} // namespace

AECAnchorToCurveXPtr AECDbAnchorEntToCurve::GetXParams() const
{
  return params<AECAnchorToCurveX>(this, kAECAnchorToCurveX);
}
AECAnchorToCurveYPtr AECDbAnchorEntToCurve::GetYParams() const
{
  return params<AECAnchorToCurveY>(this, kAECAnchorToCurveY);
}
AECAnchorToCurveZPtr AECDbAnchorEntToCurve::GetZParams() const
{
  return params<AECAnchorToCurveZ>(this, kAECAnchorToCurveZ);
}

// Until this is called a view has no anchor, so it reads zero and ignores writes.
void AECAnchorToCurve::bind(AECDbAnchorEntToCurve* anchor, int axis)
{
  m_anchor = anchor;
  m_axis = axis;
}
double AECAnchorToCurve::GetOffset() const { return m_anchor.isNull() ? 0.0 : m_anchor->GetOffset(m_axis); }
int AECAnchorToCurve::GetTo() const { return m_anchor.isNull() ? 0 : m_anchor->GetTo(m_axis); }
// Passes the current side code back because the anchor stores both values at once. With offset 20
// and code 1, SetOffset(35) writes 35 and 1.
void AECAnchorToCurve::SetOffset(double offset)
{
  if (!m_anchor.isNull())
    m_anchor->SetOffset(m_axis, offset, m_anchor->GetTo(m_axis));
}
void AECAnchorToCurve::SetTo(int to)
{
  if (!m_anchor.isNull())
    m_anchor->SetOffset(m_axis, m_anchor->GetOffset(m_axis), to);
}

void AECDbAnchorEntToCurve::fields(AECFields& f)
{
  f.id(330, m_curve);
  for (int axis = 0; axis < 3; ++axis) {
    // Each axis has its own pair of codes: axis 1 uses 41 for the offset and 91 for the side code.
    // Renumbering them would break drawings already saved.
    f.real(40 + axis, m_offsets[axis]);
    f.integer(90 + axis, m_to[axis]);
  }
}
AEC_FILED_BY_FIELDS(AECDbAnchorEntToCurve, OdDbObject, L"AecDbAnchorEntToCurve")

void AECDbOpenFiller::SetLeaf(double leaf)
{
  assertWriteEnabled();
  m_leaf = leaf;
}

void AECDbOpenFiller::SetOpenPercent(int percent)
{
  assertWriteEnabled();
  // Out-of-range input is pulled to the nearest limit without an error: 140 is stored as 100 and
  // -5 as 0.
  m_openPercent = std::clamp(percent, 0, 100);
}

void AECDbOpenFiller::SetMeasureTo(int measureTo)
{
  assertWriteEnabled();
  m_measureTo = measureTo;
}

ODRX_DXF_DEFINE_MEMBERS(AECDbDoorStyle, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "AEC_DOOR_STYLE",
                        "AecArchBase")
ODRX_DXF_DEFINE_MEMBERS(AECDbWindowStyle, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "AEC_WINDOW_STYLE", "AecArchBase")

OdResult AECDbOpeningBase::SetShapeType(int shape)
{
  if (shape < 0 || shape > 12)
    return eInvalidInput;
  assertWriteEnabled();
  m_shape = shape;
  return eOk;
}

#define AEC_STYLE_SET(ClassName, Name, Type, member) \
  void ClassName::Name(Type value)                   \
  {                                                  \
    assertWriteEnabled();                            \
    member = value;                                  \
  }
AEC_STYLE_SET(AECDbDoorStyle, SetFrameWidth, double, m_frameWidth)
AEC_STYLE_SET(AECDbDoorStyle, SetFrameDepth, double, m_frameDepth)
AEC_STYLE_SET(AECDbDoorStyle, SetStopWidth, double, m_stopWidth)
AEC_STYLE_SET(AECDbDoorStyle, SetStopDepth, double, m_stopDepth)
AEC_STYLE_SET(AECDbDoorStyle, SetDoorThickness, double, m_thickness)
AEC_STYLE_SET(AECDbDoorStyle, SetAutoAdjustToWidthOfWall, bool, m_autoAdjust)
AEC_STYLE_SET(AECDbWindowStyle, SetFrameWidth, double, m_frameWidth)
AEC_STYLE_SET(AECDbWindowStyle, SetFrameDepth, double, m_frameDepth)
AEC_STYLE_SET(AECDbWindowStyle, SetSashWidth, double, m_sashWidth)
AEC_STYLE_SET(AECDbWindowStyle, SetSashDepth, double, m_sashDepth)
AEC_STYLE_SET(AECDbWindowStyle, SetGlassThickness, double, m_glass)
AEC_STYLE_SET(AECDbWindowStyle, SetAutoAdjustToWidthOfWall, bool, m_autoAdjust)
#undef AEC_STYLE_SET

OdResult AECDbDoorStyle::SetShapeAndType(int shape, int type)
{
  // Both values are checked before either is stored, so a bad type cannot leave a new shape paired
  // with the old type.
  if (shape < 0 || shape > 12 || type < 1 || type > 20)
    return eInvalidInput;
  assertWriteEnabled();
  m_shape = shape;
  m_type = type;
  return eOk;
}

OdResult AECDbWindowStyle::SetWindowShape(int shape)
{
  if (shape < 0 || shape > 12)
    return eInvalidInput;
  assertWriteEnabled();
  m_shape = shape;
  return eOk;
}

OdResult AECDbWindowStyle::SetWindowType(int type)
{
  if (type < 1 || type > 15)
    return eInvalidInput;
  assertWriteEnabled();
  m_type = type;
  return eOk;
}

namespace
{
// A shape or type read back outside its range keeps the default.
void ranged(AECFields& f, int code, int& value, int low, int high)
{
  // The field call works on a copy so that a bad number never reaches the member. For the door
  // type, reading 25 leaves m_type alone and reading 7 replaces it.
  int read = value;
  f.integer(code, read);
  if (read >= low && read <= high)
    value = read;
}
} // namespace

void AECDbDoorStyle::fields(AECFields& f)
{
  ranged(f, 90, m_shape, 0, 12);
  ranged(f, 91, m_type, 1, 20);
  f.real(40, m_frameWidth);
  f.real(41, m_frameDepth);
  f.real(42, m_stopWidth);
  f.real(43, m_stopDepth);
  f.real(44, m_thickness);
  f.flag(290, m_autoAdjust);
}
AEC_FILED_BY_FIELDS(AECDbDoorStyle, OdDbObject, L"AecDbDoorStyle")

void AECDbWindowStyle::fields(AECFields& f)
{
  ranged(f, 90, m_shape, 0, 12);
  // These limits must stay in step with SetWindowShape and SetWindowType, or a value accepted by a
  // setter would be dropped on loading.
  ranged(f, 91, m_type, 1, 15);
  f.real(40, m_frameWidth);
  f.real(41, m_frameDepth);
  f.real(42, m_sashWidth);
  f.real(43, m_sashDepth);
  f.real(44, m_glass);
  f.flag(290, m_autoAdjust);
}
AEC_FILED_BY_FIELDS(AECDbWindowStyle, OdDbObject, L"AecDbWindowStyle")

// On a wall: its width along the wall from the anchor's X offset, across the wall's width.
// Elsewhere: its width along its x direction from its location, a tenth of that deep.
std::vector<OdGePoint3d> AECDbOpeningBase::GetPlanOutline() const
{
  if (!(m_width > 0))
    return {};
  AECDbAnchorEntToCurvePtr anchor = GetAnchorToCurve();
  OdDbObjectPtr curve =
    anchor.isNull() || anchor->GetCurve().isNull() ? OdDbObjectPtr() : anchor->GetCurve().openObject();
  // The raw pointer holds no reference of its own; curve keeps the wall open while it is used
  // below.
  const AECDbWall* wall = curve.isNull() ? nullptr : AECDbWall::cast(curve).get();
  if (wall) {
    const OdGeVector3d along = wall->GetEndPoint() - wall->GetStartPoint();
    // A wall without length has no direction to normalize, so the outline is empty here instead of
    // falling back to the opening's location.
    if (along.isZeroLength())
      return {};
    const OdGeVector3d dir = along.normal();
    // Half the wall's width, square to the baseline in plan. For a wall from the origin along X,
    // 200 wide, with X offset 500 and opening width 900, the corners are (500,-100), (1400,-100),
    // (1400,100) and (500,100).
    const OdGeVector3d side = OdGeVector3d::kZAxis.crossProduct(dir) * (wall->GetWidth() * 0.5);
    const OdGePoint3d a =
      wall->GetStartPoint() + dir * anchor->GetOffset(AECDbAnchorEntToCurve::kAECAnchorToCurveX);
    const OdGePoint3d b = a + dir * m_width;
    return {a - side, b - side, b + side, a + side};
  }
  const OdGePoint3d o = GetLocation();
  const OdGeVector3d x = GetXDirection().normal() * m_width;
  const OdGeVector3d y = GetNormal().crossProduct(GetXDirection()).normal() * (m_width * 0.1);
  return {o, o + x, o + x + y, o + y};
}
