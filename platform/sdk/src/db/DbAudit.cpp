// Audit of objects and drawings: each object checks its own references.

#include <vector>

#include "DbAuditInfo.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbImpl.h"
#include "DbLayerTableRecord.h"

namespace
{
OdString objectName(const OdDbObject* obj)
{
  return OdString(obj->isA()->name()) + L"(" + obj->handle().ascii() + L")";
}
} // namespace

// Reports an owner that cannot be opened, and for entities a bad layer. Objects outside a database
// are skipped.
void OdDbObject::audit(OdDbAuditInfo* pAuditInfo)
{
  if (!pAuditInfo || !isDBRO())
    return;
  const OdDbObjectId owner = ownerId();
  // A null owner is accepted; only an id that leads to no object is an error, which is counted but
  // not repaired.
  if (!owner.isNull() && owner.openObject().isNull()) {
    pAuditInfo->errorsFound(1);
    pAuditInfo->printError(objectName(this), owner.getHandle().ascii(), L"Invalid owner", L"Not repaired");
  }
  OdDbEntity* ent = dynamic_cast<OdDbEntity*>(this);
  if (!ent)
    return;
  const OdDbObjectId layer = ent->layerId();
  // The cast fails alike for a null id, a missing object and an object that is no layer.
  if (!OdDbLayerTableRecord::cast(layer.openObject()).isNull())
    return;
  pAuditInfo->errorsFound(1);
  pAuditInfo->printError(objectName(this), layer.isNull() ? OdString(L"Null") : layer.getHandle().ascii(),
                         L"Invalid layer", L"0");
  if (!pAuditInfo->fixErrors())
    return;
  // The object may be open for read only, so it is opened again for write; the fix is counted only
  // if that works.
  if (OdDbEntityPtr writable = OdDbEntity::cast(objectId().openObject(OdDb::kForWrite))) {
    writable->setLayer(database()->getLayerZeroId());
    pAuditInfo->errorsFixed(1);
  }
}

void OdDbDatabase::auditDatabase(OdDbAuditInfo* pAuditInfo)
{
  if (!pAuditInfo)
    throw OdError(eNullObjectPointer);
  pAuditInfo->setDatabase(this);
  // The ids are gathered under the lock and audited after its release, because an audit opens
  // objects and may change them while the map must not be walked.
  std::vector<OdDbObjectId> ids;
  {
    std::lock_guard<std::recursive_mutex> lock(m_pDbImpl->m_mutex);
    // The database itself and hidden objects are passed over.
    for (const auto& entry : m_pDbImpl->m_objects)
      if (entry.second != this && !OdDbObjectImpl::of(entry.second)->hidden())
        ids.push_back(entry.second->objectId());
  }
  for (const OdDbObjectId& id : ids)
    if (OdDbObjectPtr obj = id.openObject())
      obj->audit(pAuditInfo);
  pAuditInfo->printInfo(OdString().format(L"%d errors found, %d fixed", pAuditInfo->numErrors(),
                                          pAuditInfo->numFixes()));
}
