#include "VyDbCustBlockReference.h"

#include "VyCustBlockUtilsImpl.h"
#include "VyDbCustBlockStorage.h"

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"

CVyDbCustBlockReference::CVyDbCustBlockReference(const OdDbBlockReference* reference)
  : m_referenceId(reference ? reference->objectId() : OdDbObjectId())
{}

CVyDbCustBlockReference::~CVyDbCustBlockReference() = default;

OdDbObjectId CVyDbCustBlockReference::blockOf() const
{
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(m_referenceId.openObject(OdDb::kForRead).get());
  return ref.isNull() ? OdDbObjectId() : ref->blockTableRecord();
}

bool CVyDbCustBlockReference::IsCustomBlock(const OdDbObjectId& blockId)
{
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  return utils && !blockId.isNull() && utils->IsCustomBlock(blockId, true);
}

bool CVyDbCustBlockReference::IsCustomBlock() const { return IsCustomBlock(blockOf()); }

OdDbObjectId CVyDbCustBlockReference::GetMasterBlockTableRecord() const
{
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  const OdDbObjectId blockId = blockOf();
  return utils && !blockId.isNull() ? utils->GetMasterBlock(blockId) : OdDbObjectId();
}

OdDbObjectId CVyDbCustBlockReference::GetAnonymousBlockTableRecord() const
{
  const OdDbObjectId master = GetMasterBlockTableRecord();
  const OdDbObjectId blockId = blockOf();
  return master.isNull() || blockId == master ? OdDbObjectId() : blockId;
}

bool CVyDbCustBlockReference::ResetBlock()
{
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  if (!utils)
    return false;
  const OdDbObjectId anonymous = GetAnonymousBlockTableRecord();
  return utils->ResetBlock(anonymous.isNull() ? GetMasterBlockTableRecord() : anonymous, m_referenceId);
}

bool CVyDbCustBlockReference::ConvertToStaticBlock(const OdString& name)
{
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  if (!utils || !utils->RemoveBlockReferenceCustomization(m_referenceId))
    return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockOf().openObject(OdDb::kForWrite).get());
  if (block.isNull())
    return false;
  block->setName(name.isEmpty() ? OdString(L"*U") : name);
  return true;
}

bool CVyDbCustomBlockTableRecord::IsCustomBlock() const
{
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  return utils && !m_blockId.isNull() && utils->IsCustomBlock(m_blockId, false);
}

void CVyDbCustomBlockTableRecord::GetAnonymousBlockIds(OdDbObjectIdArray& ids) const
{
  ids.clear();
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  if (!utils || m_blockId.isNull())
    return;
  CVyDbCustBlockStoragePtr storage = utils->GetStorage(m_blockId.database(), OdDb::kForRead, false);
  OdDbObjectId master;
  if (!storage.isNull() && storage->GetMasterBlockId(m_blockId, master))
    storage->GetAllBlockInstancesForMasterBlock(master, ids);
}

bool CVyDbCustomBlockTableRecord::UpdateAnonymousBlocks() const
{
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  if (!utils || m_blockId.isNull())
    return false;
  OdDbObjectId master;
  {
    CVyDbCustBlockStoragePtr storage = utils->GetStorage(m_blockId.database(), OdDb::kForRead, false);
    if (storage.isNull() || !storage->GetMasterBlockId(m_blockId, master))
      return false;
  }
  return CVyDbCustBlockStorage::UpdateBlockInstances(master, nullptr, false);
}
