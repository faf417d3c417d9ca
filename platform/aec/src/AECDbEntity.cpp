#include "AECDbEntity.h"

#include "AECDbOpening.h"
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
int g_initCount = 0;
// The automatic properties of every architectural object, on the common base class.
OdRxObjectPtr g_properties;

// Parents before children; taken down in the opposite order.
struct ClassEntry
{
  void (*init)();
  void (*uninit)();
};
#define AEC_CLASS(ClassName) {[] { ClassName::rxInit(); }, &ClassName::rxUninit}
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
  AEC_CLASS(AECDbOpeningBase),
  AEC_CLASS(AECDbOpenFiller),
  AEC_CLASS(AECDbDoor),
  AEC_CLASS(AECDbWindow),
  AEC_CLASS(AECGeNestedGridEdgeDef),
  AEC_CLASS(AECGeNestedGridDivision),
  AEC_CLASS(AECGeNestedGridDivisionManual),
  AEC_CLASS(AECGeNestedGridDef),
  AEC_CLASS(AECGeGridAssemblyDef),
  AEC_CLASS(AECDbWindowAssembly),
  AEC_CLASS(AECPropertyExtensionBase),
};
#undef AEC_CLASS
} // namespace

void aecInit()
{
  if (g_initCount++ > 0)
    return;
  for (const ClassEntry& entry : kClasses)
    entry.init();
  g_properties = AECPropertyExtensionBase::createObject();
  AECDbEntity::desc()->addX(AECPropertyExtensionBase::desc(), g_properties.get());
}

void aecUninit()
{
  if (g_initCount == 0 || --g_initCount > 0)
    return;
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

void AECDbEntity::OverrideDispProps(const OdString& representation, bool on, const OdDbObjectId& props)
{
  assertWriteEnabled();
  if (on)
    m_overrides[representation] = props;
  else
    m_overrides.erase(representation);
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

void AECDbGeo::SetAnchor(const OdDbObjectId& anchor)
{
  assertWriteEnabled();
  m_anchor = anchor;
}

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
