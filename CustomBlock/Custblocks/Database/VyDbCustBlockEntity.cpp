#include "VyDbCustBlockEntity.h"

#include "VyCustBlockElementImpl.h"

#include "DbBlockTableRecord.h"
#include "DbFiler.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyDbCustBlockEntity, OdDbEntity)
ODRX_DEFINE_MEMBERS(CVyDbCustBlockParameterEntity, CVyDbCustBlockEntity)
ODRX_DEFINE_MEMBERS(CVyDbCustBlockActionEntity, CVyDbCustBlockEntity)

int CVyDbCustBlockEntity::GetAssociatedElement() const
{
  assertReadEnabled();
  return m_element;
}

void CVyDbCustBlockEntity::SetAssociatedElement(int elementId)
{
  assertWriteEnabled();
  m_element = elementId;
}

OdDbObjectId CVyDbCustBlockEntity::GetAssociatedGraph() const
{
  assertReadEnabled();
  return m_graph;
}

void CVyDbCustBlockEntity::SetAssociatedGraph(const OdDbObjectId& graphId)
{
  assertWriteEnabled();
  m_graph = graphId;
}

OdResult CVyDbCustBlockEntity::dwgInFields(OdDbDwgFiler* filer)
{
  const OdResult res = OdDbEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  m_element = filer->rdInt32();
  m_graph = filer->rdSoftPointerId();
  return eOk;
}

void CVyDbCustBlockEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  OdDbEntity::dwgOutFields(filer);
  filer->wrInt32(m_element);
  filer->wrSoftPointerId(m_graph);
}

OdArray<OdGePoint3d> CVyDbCustBlockParameterEntity::GetDefinitionPoints() const
{
  assertReadEnabled();
  return m_points;
}

void CVyDbCustBlockParameterEntity::SetDefinitionPoints(const OdArray<OdGePoint3d>& points)
{
  assertWriteEnabled();
  m_points = points;
}

OdGePoint3d CVyDbCustBlockParameterEntity::GetCurrentActivityPosition() const
{
  assertReadEnabled();
  return m_currentActivity;
}

void CVyDbCustBlockParameterEntity::SetCurrentActivityPosition(const OdGePoint3d& point)
{
  assertWriteEnabled();
  m_currentActivity = point;
}

OdGePoint3d CVyDbCustBlockParameterEntity::GetDefinedActivityPosition() const
{
  assertReadEnabled();
  return m_definedActivity;
}

void CVyDbCustBlockParameterEntity::SetDefinedActivityPosition(const OdGePoint3d& point)
{
  assertWriteEnabled();
  m_definedActivity = point;
}

OdResult CVyDbCustBlockParameterEntity::dwgInFields(OdDbDwgFiler* filer)
{
  const OdResult res = CVyDbCustBlockEntity::dwgInFields(filer);
  if (res != eOk)
    return res;
  const OdInt32 n = filer->rdInt32();
  // Each point takes three doubles: a count beyond the bytes left is damage.
  if (n < 0 || static_cast<OdUInt64>(n) * 24u > vyBytesLeft(filer))
    return eDwgObjectImproperlyRead;
  m_points.clear();
  for (OdInt32 i = 0; i < n; ++i)
    m_points.append(filer->rdPoint3d());
  return eOk;
}

void CVyDbCustBlockParameterEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
  CVyDbCustBlockEntity::dwgOutFields(filer);
  filer->wrInt32(static_cast<OdInt32>(m_points.size()));
  for (const OdGePoint3d& p : m_points)
    filer->wrPoint3d(p);
}

OdDbObjectId CVyCustBlockElementUtilsPE::SearchForEntity(const OdDbObjectId& blockId, int elementId)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
  if (block.isNull())
    return OdDbObjectId();
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(it->objectId().openObject(OdDb::kForRead).get());
    if (!entity.isNull() && entity->GetAssociatedElement() == elementId)
      return it->objectId();
  }
  return OdDbObjectId();
}
