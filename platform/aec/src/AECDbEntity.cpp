/*
 * Registers the architectural classes with the runtime, parents first, and hangs one shared
 * property extension on their common base class; calls to aecInit and aecUninit are counted, so
 * the set goes away with the last matching call. The rest is the behaviour the entities share.
 * AECDbEntity holds the style, the description and the display properties by representation key,
 * where an object's own override wins over what its style gives. AECDbGeo adds a place in the
 * drawing, storing an origin and two unit axes and working out the third on demand.
 * AECDisplayManager builds the representation keys and finds from them which class of record an
 * override needs.
 */
#include "AECDbEntity.h"

#include "AECDbGridAssembly.h"
#include "AECDbGridAssemblyStyle.h"
#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbRailing.h"
#include "AECDbRoof.h"
#include "AECDbSpace.h"
#include "AECDbTextNote.h"
#include "AECDisplayManager.h"
#include "Ge/GeExtents3d.h"
#include "Gi/GiWorldDraw.h"
#include "AECFields.h"
#include "DbDictionary.h"
#include "AECDbSlab.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"
#include "AECPropertyExtensionBase.h"
#include "Ge/GeMatrix3d.h"
#include "OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(AECDbEntity, OdDbEntity)
ODRX_NO_CONS_DEFINE_MEMBERS(AECDbGeo, AECDbEntity)

namespace
{
// Calls to aecInit not yet matched by aecUninit. Each loaded family module adds one, so with two
// of them loaded the classes outlive the unloading of either.
int g_initCount = 0;
// The automatic properties of every architectural object, on the common base class.
OdRxObjectPtr g_properties;

// Parents before children; taken down in the opposite order.
struct ClassEntry
{
  void (*init)();
  void (*uninit)();
};
// The lambda calls rxInit without arguments and, as it captures nothing, converts to the plain
// function pointer that ClassEntry holds.
#define AEC_CLASS(ClassName)                          \
  {                                                   \
    [] { ClassName::rxInit(); }, &ClassName::rxUninit \
  }
// A new class must stand below its base: AECDbOpenFiller, for one, comes after AECDbOpeningBase.
// AECPropertyExtensionBase has to be listed too, since aecInit creates an object of it once the
// table is done.
const ClassEntry kClasses[] = {
  AEC_CLASS(AECDbEntity),
  AEC_CLASS(AECDbGeo),
  AEC_CLASS(AECWallCutLine),
  AEC_CLASS(AECDbWall),
  AEC_CLASS(AECStairCalculatorData),
  AEC_CLASS(AECStairCreator),
  AEC_CLASS(AECStairCreatorUShaped),
  AEC_CLASS(AECDbStair),
  AEC_CLASS(AECGeSlabFace),
  AEC_CLASS(AECDbSlabBase),
  AEC_CLASS(AECDbSlab),
  AEC_CLASS(AECDbRoofSlab),
  AEC_CLASS(AECDbAnchorEntToCurve),
  AEC_CLASS(AECAnchorToCurve),
  AEC_CLASS(AECAnchorToCurveX),
  AEC_CLASS(AECAnchorToCurveY),
  AEC_CLASS(AECAnchorToCurveZ),
  AEC_CLASS(AECDbOpeningBase),
  AEC_CLASS(AECDbOpenFiller),
  AEC_CLASS(AECDbDoor),
  AEC_CLASS(AECDbWindow),
  AEC_CLASS(AECDbGridAssembly),
  AEC_CLASS(AECImpObj),
  AEC_CLASS(AECGeNestedGridEdgeDef),
  AEC_CLASS(AECGeNestedGridDivisionManualEdgeDef),
  AEC_CLASS(AECGeNestedGridDivision),
  AEC_CLASS(AECGeNestedGridDivisionManual),
  AEC_CLASS(AECGeNestedGridDivisionRepeat),
  AEC_CLASS(AECIndexSpecifier),
  AEC_CLASS(AECIndexSpecifierExplicit),
  AEC_CLASS(AECGeNgEdgeAssignment),
  AEC_CLASS(AECGeNestedGridInfillDef),
  AEC_CLASS(AECGeNestedGridInfillArch),
  AEC_CLASS(AECGeGridAssemblyDef),
  AEC_CLASS(AECGeNestedGridDef),
  AEC_CLASS(AECGeNgCellAssignment),
  AEC_CLASS(AECGaComponentSet),
  AEC_CLASS(AECDbGridAssemblyStyle),
  AEC_CLASS(AECDbWindowAssemblyStyle),
  AEC_CLASS(AECDbWindowAssembly),
  AEC_CLASS(AECWallStyleOverride),
  AEC_CLASS(AECWallCleanupRadiusOverride),
  AEC_CLASS(AECDbStairStyle),
  AEC_CLASS(AECDbDispRepStairPlan),
  AEC_CLASS(AECDbDispPropsStairPlan),
  AEC_CLASS(AECDbTextNote),
  AEC_CLASS(AECDbCurtainWallUnit),
  AEC_CLASS(AECDbCurtainWallLayout),
  AEC_CLASS(AECDbLayoutGrid3d),
  AEC_CLASS(AECDbCeilingGrid),
  AEC_CLASS(AECDbColumnGrid),
  AEC_CLASS(AECDbDisplayTheme),
  AEC_CLASS(AECDb2dSection),
  AEC_CLASS(AECDbBdgElevLine),
  AEC_CLASS(AECDbBdgSectionLine),
  AEC_CLASS(AECDbDimensionGroup),
  AEC_CLASS(AECGeSegment2d),
  AEC_CLASS(AECGeRoofSegment),
  AEC_CLASS(AECGeCompCurve2d),
  AEC_CLASS(AECGeProfile),
  AEC_CLASS(AECDbRoof),
  AEC_CLASS(AECRailing),
  AEC_CLASS(AECRailingVerticalComponent),
  AEC_CLASS(AECDrawRailing),
  AEC_CLASS(AECDbRailing),
  AEC_CLASS(AECDbSpace),
  AEC_CLASS(AECSpaceOverrideCalculationModifier),
  AEC_CLASS(AECDbCalculationModifierStyle),
  AEC_CLASS(AECDbAnchorToRef),
  AEC_CLASS(AECDbZone),
  AEC_CLASS(AECSDbMember),
  AEC_CLASS(AECDbMassElem),
  AEC_CLASS(AECDbMvBlockRef),
  AEC_CLASS(AECDbOpening),
  AEC_CLASS(AECDbSlabEdgeStyle),
  AEC_CLASS(AECDbSlabStyle),
  AEC_CLASS(AECDbVarsSetup),
  AEC_CLASS(AECDbDoorStyle),
  AEC_CLASS(AECDbWindowStyle),
  AEC_CLASS(AECPropertyExtensionBase),
};
#undef AEC_CLASS
} // namespace

void aecInit()
{
  // The test sees the count before it is raised, so only the call that finds 0 registers anything.
  if (g_initCount++ > 0)
    return;
  for (const ClassEntry& entry : kClasses)
    entry.init();
  // Must follow the loop: both creating the object and hanging it on AECDbEntity use class
  // descriptors that the loop sets up.
  g_properties = AECPropertyExtensionBase::createObject();
  AECDbEntity::desc()->addX(AECPropertyExtensionBase::desc(), g_properties.get());
}

void aecUninit()
{
  // A call without a matching aecInit returns before the decrement, so the count never falls below
  // 0. From 2 it goes to 1 and the classes stay.
  if (g_initCount == 0 || --g_initCount > 0)
    return;
  // The extension comes off and is let go while its class and AECDbEntity are still registered;
  // after the loop their descriptors can no longer be used.
  AECDbEntity::desc()->delX(AECPropertyExtensionBase::desc());
  g_properties.release();
  for (auto it = std::rbegin(kClasses); it != std::rend(kClasses); ++it)
    it->uninit();
}

OdDbObjectId AECDbEntity::GetStyle() const
{
  assertReadEnabled();
  return m_style;
}

void AECDbEntity::SetStyle(const OdDbObjectId& style)
{
  assertWriteEnabled();
  m_style = style;
}

OdString AECDbEntity::GetDescription() const
{
  assertReadEnabled();
  return m_description;
}

void AECDbEntity::SetDescription(const OdString& description)
{
  assertWriteEnabled();
  m_description = description;
}

// Looks for the object's own override first, then for what the style gives, and returns a null id
// if neither has the key. An override entry decides even when its id is null.
OdDbObjectId AECDbEntity::GetCurrentDispProps(const OdString& representation) const
{
  assertReadEnabled();
  auto own = m_overrides.find(representation);
  if (own != m_overrides.end())
    return own->second;
  auto style = m_styleProps.find(representation);
  return style != m_styleProps.end() ? style->second : OdDbObjectId();
}

void AECDbEntity::SetStyleDispProps(const OdString& representation, const OdDbObjectId& props)
{
  assertWriteEnabled();
  m_styleProps[representation] = props;
}

// Switching off drops the map entry and returns a null id. Switching on uses the given record if
// there is one, else keeps a non-null override already set, else creates a record of the class
// that belongs to the representation. A null id then means that no record could be made.
OdDbObjectId AECDbEntity::OverrideDispProps(const OdString& representation, bool on,
                                            const OdDbObjectId& props)
{
  assertWriteEnabled();
  if (!on) {
    m_overrides.erase(representation);
    return OdDbObjectId();
  }
  if (!props.isNull())
    return m_overrides[representation] = props;
  auto own = m_overrides.find(representation);
  if (own != m_overrides.end() && !own->second.isNull())
    return own->second;
  OdRxClass* propsClass = AECDisplayManager::PropsClassOf(representation);
  OdDbDatabase* db = database();
  if (!propsClass || !db)
    return OdDbObjectId();
  // The new record is to live in the object's extension dictionary, so the object must already
  // have an id in a database.
  OdDbObjectPtr made = OdDbObject::cast(propsClass->create());
  if (made.isNull() || objectId().isNull())
    return OdDbObjectId();
  // Kept in the object's extension dictionary, so that the drawing files them with it.
  createExtensionDictionary();
  OdDbDictionaryPtr dictionary =
    OdDbDictionary::cast(extensionDictionary().openObject(OdDb::kForWrite).get());
  if (dictionary.isNull())
    return OdDbObjectId();
  // The whole representation key goes into the entry's name, so two named representations of one
  // class get separate records.
  const OdDbObjectId id = dictionary->setAt(OdString(L"AEC_DISPPROPS_") + representation, made);
  m_overrides[representation] = id;
  return id;
}

bool AECDbEntity::IsDispPropsOverridden(const OdString& representation) const
{
  assertReadEnabled();
  return m_overrides.count(representation) != 0;
}

void AECDbGeo::SetLocation(const OdGePoint3d& origin)
{
  assertWriteEnabled();
  m_origin = origin;
}

// Checks before it changes anything: a zero or parallel pair defines no plane and leaves the old
// axes. The axes are made unit length but not perpendicular to each other.
OdResult AECDbGeo::SetAxes(const OdGeVector3d& xAxis, const OdGeVector3d& normal)
{
  if (xAxis.isZeroLength() || normal.isZeroLength() || xAxis.isParallelTo(normal))
    return eInvalidInput;
  assertWriteEnabled();
  m_xAxis = xAxis;
  m_xAxis.normalize();
  m_zAxis = normal;
  m_zAxis.normalize();
  return eOk;
}

AECECS AECDbGeo::GetECS() const
{
  assertReadEnabled();
  AECECS ecs;
  ecs.origin = m_origin;
  ecs.xAxis = m_xAxis;
  ecs.zAxis = m_zAxis;
  // Normalised because the stored axes need not be perpendicular, and then their cross product is
  // shorter than 1. With x (1,0,0) and z (0,0,1) this gives y (0,1,0).
  ecs.yAxis = m_zAxis.crossProduct(m_xAxis).normal();
  return ecs;
}

// The y axis passed in is not used, as GetECS derives it. The origin is taken only if the axes are
// accepted.
OdResult AECDbGeo::SetECS(const AECECS& ecs)
{
  const OdResult status = SetAxes(ecs.xAxis, ecs.zAxis);
  if (status == eOk)
    m_origin = ecs.origin;
  return status;
}

// Reads the system as twelve numbers: 0 to 2 the origin, then three each for x, y and z. Index 7
// gives (7-3)/3 = 1 and (7-3)%3 = 1, the second component of the y axis. Other indexes give 0.
double AECECS::operator[](int i) const
{
  const OdGeVector3d* axes[] = {&xAxis, &yAxis, &zAxis};
  if (i >= 0 && i < 3)
    return origin[i];
  if (i >= 3 && i < 12)
    return (*axes[(i - 3) / 3])[(i - 3) % 3];
  return 0.0;
}

OdGeMatrix3d AECECS::GetMatrix() const
{
  OdGeMatrix3d m;
  m.setCoordSystem(origin, xAxis, yAxis, zAxis);
  return m;
}

void AECDbEntity::AddOverride(const OdSmartPtr<AECImpObj>& entry)
{
  if (entry.isNull())
    return;
  assertWriteEnabled();
  entry->SetOwner(this);
  m_entityOverrides.Insert(entry);
}

bool AECDbEntity::RemoveOverrideAt(int index)
{
  assertWriteEnabled();
  return m_entityOverrides.RemoveAt(index);
}

void AECDbGeo::SetAnchor(const OdDbObjectId& anchor)
{
  assertWriteEnabled();
  m_anchor = anchor;
}

// The axes come back to unit length, so a scale shows only in the origin: scaling by 2 about zero
// moves (5,0,0) to (10,0,0). A transform that flattens an axis to nothing is refused.
OdResult AECDbGeo::subTransformBy(const OdGeMatrix3d& xfm)
{
  assertWriteEnabled();
  m_origin.transformBy(xfm);
  m_xAxis.transformBy(xfm);
  m_zAxis.transformBy(xfm);
  if (m_xAxis.isZeroLength() || m_zAxis.isZeroLength())
    return eInvalidInput;
  m_xAxis.normalize();
  m_zAxis.normalize();
  return eOk;
}

ODRX_DEFINE_MEMBERS(AECDbDispRepStairPlan, OdRxObject)
ODRX_DXF_DEFINE_MEMBERS(AECDbDispPropsStairPlan, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0,
                        "AEC_DISPPROPS_STAIR_PLAN", "AecArchBase")

void AECDbDispPropsStairPlan::SetIsOverrideCutPlane(bool on)
{
  assertWriteEnabled();
  m_overrideCutPlane = on;
}

void AECDbDispPropsStairPlan::SetCutplaneElevation(double elevation)
{
  assertWriteEnabled();
  m_cutPlaneElevation = elevation;
}

void AECDbDispPropsStairPlan::fields(AECFields& f)
{
  f.flag(290, m_overrideCutPlane);
  f.real(40, m_cutPlaneElevation);
}
AEC_FILED_BY_FIELDS(AECDbDispPropsStairPlan, OdDbObject, L"AecDbDispPropsStairPlan")

OdString AECDisplayManager::GetDisplayRepresentation(const OdRxClass* repClass, const OdString& name) const
{
  if (!repClass)
    return OdString();
  // The key is the class name alone, or class name, colon and representation name; PropsClassOf
  // takes it apart again at the first colon.
  OdString key = repClass->name();
  if (!name.isEmpty())
    key += OdString(L":") + name;
  return key;
}

OdString AECDisplayManager::UpdateDisplayRepresentation(const OdRxClass* repClass, const OdString& name)
{
  // The drawing's display set holds every representation of the registered classes already.
  return GetDisplayRepresentation(repClass, name);
}

OdRxClass* AECDisplayManager::PropsClassOf(const OdString& representation)
{
  OdString kind = representation;
  const int colon = kind.find(L':');
  if (colon >= 0)
    kind = kind.left(colon);
  // The descriptor is null while the classes are not registered, so it is tested before its name
  // is asked for.
  if (AECDbDispRepStairPlan::desc() && kind == AECDbDispRepStairPlan::desc()->name())
    return AECDbDispPropsStairPlan::desc();
  return nullptr;
}

OdResult AECDbEntity::subGetGeomExtents(OdGeExtents3d& extents) const
{
  const std::vector<OdGePoint3d> outline = GetPlanOutline();
  if (outline.empty())
    return eInvalidExtents;
  // Starts from an empty box, so that whatever the caller passed in does not widen the result.
  extents = OdGeExtents3d();
  for (const OdGePoint3d& p : outline)
    extents.addPoint(p);
  return eOk;
}

bool AECDbEntity::subWorldDraw(OdGiWorldDraw* draw) const
{
  const std::vector<OdGePoint3d> outline = GetPlanOutline();
  // A single point makes no line and is not drawn. Returning true tells the drawing framework that
  // no separate drawing per viewport is needed.
  if (outline.size() > 1)
    draw->geometry().polyline(static_cast<OdInt32>(outline.size()), outline.data(), true);
  return true;
}
