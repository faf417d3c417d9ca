#include "VyDbCustBlockStorage.h"

#include "VyCustBlockElementImpl.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbDxfFiler.h"
#include "DbXrecord.h"
#include "OdAssert.h"
#include "OdError.h"

#include <map>

ODRX_DEFINE_RTTI_MEMBERS(CVyDbCustBlockStorage, OdDbObject)
OdRxObjectPtr CVyDbCustBlockStorage::pseudoConstructor()
{
  return OdRxObjectPtr(NEWOBJ_CONSTR(CVyDbCustBlockStorage));
}
ODRX_DEFINE_INIT_MEMBERS(CVyDbCustBlockStorage, OdDbObject, "VyDbCustBlockStorage",
                         &CVyDbCustBlockStorage::pseudoConstructor, 25, 55, 1153, "VY_BLOCK_STORAGE",
                         "VYDBCB Classes", 128)

const OdChar* const CVyDbCustBlockStorage::kDictionaryKey = L"VY_CUST_BLOCK_DATA";

namespace
{
const OdChar kSubclass[] = L"VyDbCustBlockStorage";
} // namespace

class CVyDbCustBlockStorageImpl
{
public:
  struct Block
  {
    OdDbObjectId blockId;
    OdString name;
    OdDbObjectId graphId;
    OdDbObjectId masterId;
    OdDbObjectId customDataId;
    bool IsMaster() const { return blockId == masterId; }
  };

  const Block* Find(const OdDbObjectId& id) const
  {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
  }
  Block* Find(const OdDbObjectId& id)
  {
    auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
  }

  static void EraseCustomData(Block& entry)
  {
    OdDbObjectPtr data = entry.customDataId.openObject(OdDb::kForWrite);
    if (!data.isNull())
      data->erase();
    entry.customDataId = OdDbObjectId();
  }

  void RemoveBlockData(const OdDbObjectId& id)
  {
    Block* entry = Find(id);
    if (!entry)
      return;
    if (entry->IsMaster()) {
      OdDbObjectPtr graph = entry->graphId.openObject(OdDb::kForWrite);
      if (!graph.isNull())
        graph->erase();
    }
    EraseCustomData(*entry);
    m_entries.erase(id);
  }

  OdInt32 m_reserved1 = 0;
  OdInt32 m_reserved2 = 0;
  std::map<OdDbObjectId, Block> m_entries;
};

CVyDbCustBlockStorage::CVyDbCustBlockStorage() : m_pImpl(new CVyDbCustBlockStorageImpl) {}
CVyDbCustBlockStorage::~CVyDbCustBlockStorage() = default;

CVyDbCustBlockStoragePtr CVyDbCustBlockStorage::GetStorage(OdDbDatabase* database, OdDb::OpenMode mode,
                                                           bool create)
{
  if (!database)
    return CVyDbCustBlockStoragePtr();
  OdDbDictionaryPtr names =
    OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject(OdDb::kForRead).get());
  if (names.isNull())
    return CVyDbCustBlockStoragePtr();
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::cast(names->getAt(kDictionaryKey, mode).get());
  if (storage.isNull() && create) {
    names->upgradeOpen();
    storage = CVyDbCustBlockStorage::createObject();
    names->setAt(kDictionaryKey, storage.get());
    if (mode != OdDb::kForWrite)
      storage->downgradeOpen();
  }
  return storage;
}

bool CVyDbCustBlockStorage::IsBlockCustomizable(const OdDbObjectId& blockId) const
{
  assertReadEnabled();
  return m_pImpl->Find(blockId) != nullptr;
}

bool CVyDbCustBlockStorage::IsBlockMaster(const OdDbObjectId& blockId) const
{
  assertReadEnabled();
  const CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId);
  return entry && entry->IsMaster();
}

bool CVyDbCustBlockStorage::GetMasterBlockId(const OdDbObjectId& blockId, OdDbObjectId& masterId) const
{
  assertReadEnabled();
  const CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId);
  if (!entry)
    return false;
  masterId = entry->IsMaster() ? blockId : entry->masterId;
  return true;
}

bool CVyDbCustBlockStorage::GetMasterBlockGraphId(const OdDbObjectId& blockId, OdDbObjectId& graphId) const
{
  OdDbObjectId masterId;
  if (!GetMasterBlockId(blockId, masterId))
    return false;
  const CVyDbCustBlockStorageImpl::Block* master = m_pImpl->Find(masterId);
  if (!master || !master->IsMaster())
    return false;
  graphId = master->graphId;
  return true;
}

bool CVyDbCustBlockStorage::GetAllBlockInstancesForMasterBlock(const OdDbObjectId& masterId,
                                                               OdDbObjectIdArray& instances) const
{
  assertReadEnabled();
  instances.clear();
  const CVyDbCustBlockStorageImpl::Block* master = m_pImpl->Find(masterId);
  if (!master || !master->IsMaster())
    return false;
  for (const auto& entry : m_pImpl->m_entries)
    if (entry.second.masterId == masterId && entry.first != masterId)
      instances.append(entry.first);
  return true;
}

bool CVyDbCustBlockStorage::IsNewBlockInstanceRequired(const OdDbObjectId& blockId) const
{
  assertReadEnabled();
  const CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId);
  if (!entry)
    return false;
  if (entry->IsMaster())
    return true;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
  if (block.isNull())
    return false;
  OdDbObjectIdArray references;
  block->getBlockReferenceIds(references, true, false);
  return references.size() > 1;
}

bool CVyDbCustBlockStorage::GetCustomData(const OdDbObjectId& blockId, OdResBufPtr& data) const
{
  assertReadEnabled();
  const CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId);
  if (!entry)
    return false;
  OdDbXrecordPtr record = OdDbXrecord::cast(entry->customDataId.openObject(OdDb::kForRead).get());
  if (!record.isNull()) {
    data = record->rbChain();
    return true;
  }
  OdDbObjectId graphId;
  if (!GetMasterBlockGraphId(blockId, graphId))
    return false;
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
  if (graph.isNull())
    return false;
  CVyDbCustBlockGraphInstanceContext context(graph->database(), 0);
  data = graph->SaveInstance(&context);
  return true;
}

bool CVyDbCustBlockStorage::GetUpdatedGraph(const OdDbObjectId& blockId, CVyDbCustBlockGraphPtr& result) const
{
  OdDbObjectId graphId;
  if (!GetMasterBlockGraphId(blockId, graphId))
    return false;
  CVyDbCustBlockGraphPtr master = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
  if (master.isNull())
    return false;
  OdResBufPtr data;
  if (!GetCustomData(blockId, data))
    return false;
  CVyDbCustBlockGraphPtr copy = CVyDbCustBlockGraph::cast(master->clone().get());
  if (copy.isNull())
    return false;
  CVyDbCustBlockGraphInstanceContext context(master->database(), 0);
  copy->LoadInstance(data, &context);
  result = copy;
  return true;
}

bool CVyDbCustBlockStorage::SetCustomData(const OdDbObjectId& blockId, const OdResBuf* data)
{
  CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId);
  if (!entry)
    return false;
  OdDbXrecordPtr record = OdDbXrecord::cast(entry->customDataId.openObject(OdDb::kForWrite).get());
  if (record.isNull()) {
    OdDbDatabase* db = blockId.database();
    if (!db)
      return false;
    assertWriteEnabled();
    record = OdDbXrecord::createObject();
    record->setFromRbChain(data);
    entry->customDataId = db->addOdDbObject(record.get());
    record->setOwnerId(objectId());
    return true;
  }
  record->setFromRbChain(data);
  return true;
}

bool CVyDbCustBlockStorage::SetCustomData(const OdDbObjectId& masterId, const OdDbObjectId& blockId,
                                          const OdResBuf* data)
{
  OdDbDatabase* db = blockId.database();
  if (!db || masterId.database() != db || database() != db)
    return false;
  if (m_pImpl->Find(blockId))
    return SetCustomData(blockId, data);
  OdDbObjectId master;
  OdDbObjectId graphId;
  if (!GetMasterBlockId(masterId, master) || !GetMasterBlockGraphId(masterId, graphId))
    return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
  if (block.isNull())
    return false;
  assertWriteEnabled();
  OdDbXrecordPtr record = OdDbXrecord::createObject();
  record->setFromRbChain(data);
  const OdDbObjectId recordId = db->addOdDbObject(record.get());
  record->setOwnerId(objectId());
  CVyDbCustBlockStorageImpl::Block entry;
  entry.blockId = blockId;
  entry.name = block->getName();
  entry.graphId = graphId;
  entry.masterId = master;
  entry.customDataId = recordId;
  m_pImpl->m_entries[blockId] = entry;
  return true;
}

bool CVyDbCustBlockStorage::EraseMasterCustomData(const OdDbObjectId& blockId)
{
  OdDbObjectId masterId;
  if (!GetMasterBlockId(blockId, masterId))
    return false;
  CVyDbCustBlockStorageImpl::Block* master = m_pImpl->Find(masterId);
  if (!master || !master->IsMaster())
    return false;
  if (!master->customDataId.isNull()) {
    assertWriteEnabled();
    CVyDbCustBlockStorageImpl::EraseCustomData(*master);
  }
  return true;
}

void CVyDbCustBlockStorage::CleanUp()
{
  assertWriteEnabled();
  OdDbObjectIdArray erased;
  for (const auto& entry : m_pImpl->m_entries)
    if (entry.first.isErased())
      erased.append(entry.first);
  for (const OdDbObjectId& id : erased)
    RemoveBlock(id, true);
}

bool CVyDbCustBlockStorage::AppendMasterBlock(const OdDbObjectId& blockId, CVyDbCustBlockGraph* graph)
{
  OdDbDatabase* db = blockId.database();
  if (!graph || !db || m_pImpl->Find(blockId) || (database() && database() != db))
    return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
  if (block.isNull())
    return false;
  assertWriteEnabled();
  OdDbObjectId graphId = graph->objectId();
  if (graphId.isNull())
    graphId = db->addOdDbObject(graph);
  else if (graph->database() != db)
    return false;
  graph->setOwnerId(objectId());
  graph->SetBlockDefinitionId(blockId);
  CVyDbCustBlockStorageImpl::Block entry;
  entry.blockId = blockId;
  entry.name = block->getName();
  entry.graphId = graphId;
  entry.masterId = blockId;
  m_pImpl->m_entries[blockId] = entry;
  return true;
}

bool CVyDbCustBlockStorage::RemoveBlock(const OdDbObjectId& blockId, bool)
{
  CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId);
  if (!entry)
    return false;
  assertWriteEnabled();
  if (entry->IsMaster()) {
    OdDbObjectIdArray instances;
    for (const auto& e : m_pImpl->m_entries)
      if (e.second.masterId == blockId && e.first != blockId)
        instances.append(e.first);
    for (const OdDbObjectId& id : instances)
      m_pImpl->RemoveBlockData(id);
  }
  m_pImpl->RemoveBlockData(blockId);
  return true;
}

OdResult CVyDbCustBlockStorage::dwgInFields(OdDbDwgFiler* filer)
{
  OdResult res = OdDbObject::dwgInFields(filer);
  if (res != eOk)
    return res;
  CVyDbCustBlockStorageImpl& d = *m_pImpl;
  d.m_reserved1 = filer->rdInt32();
  d.m_reserved2 = filer->rdInt32();
  d.m_entries.clear();
  const OdInt32 n = filer->rdInt32();
  if (n <= 0)
    return eOk;
  // Every record holds at least its name's length: a count beyond the bytes left is damage.
  if (static_cast<OdUInt64>(n) > vyBytesLeft(filer))
    return eDwgObjectImproperlyRead;
  for (OdInt32 i = 0; i < n; ++i) {
    CVyDbCustBlockStorageImpl::Block entry;
    entry.blockId = filer->rdSoftPointerId();
    entry.masterId = filer->rdSoftPointerId();
    entry.name = filer->rdString();
    entry.graphId = entry.blockId == entry.masterId ? filer->rdHardOwnershipId() : filer->rdSoftPointerId();
    entry.customDataId = filer->rdHardOwnershipId();
    if (!entry.blockId.isNull())
      d.m_entries[entry.blockId] = entry;
  }
  return eOk;
}

void CVyDbCustBlockStorage::dwgOutFields(OdDbDwgFiler* filer) const
{
  OdDbObject::dwgOutFields(filer);
  const CVyDbCustBlockStorageImpl& d = *m_pImpl;
  filer->wrInt32(d.m_reserved1);
  filer->wrInt32(d.m_reserved2);
  filer->wrInt32(static_cast<OdInt32>(d.m_entries.size()));
  for (const auto& e : d.m_entries) {
    const CVyDbCustBlockStorageImpl::Block& entry = e.second;
    filer->wrSoftPointerId(entry.blockId);
    filer->wrSoftPointerId(entry.masterId);
    filer->wrString(entry.name);
    if (entry.IsMaster())
      filer->wrHardOwnershipId(entry.graphId);
    else
      filer->wrSoftPointerId(entry.graphId);
    filer->wrHardOwnershipId(entry.customDataId);
  }
}

OdResult CVyDbCustBlockStorage::dxfInFields(OdDbDxfFiler* filer)
{
  OdResult res = OdDbObject::dxfInFields(filer);
  if (res != eOk)
    return res;
  if (!filer->atSubclassData(kSubclass)) {
    ODA_FAIL();
    return eBadDxfSequence;
  }
  CVyDbCustBlockStorageImpl& d = *m_pImpl;
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  d.m_reserved1 = filer->rdInt32();
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  d.m_reserved2 = filer->rdInt32();
  d.m_entries.clear();
  if (!vyDxfExpect(filer, 90))
    return eBadDxfSequence;
  const OdInt32 n = filer->rdInt32();
  for (OdInt32 i = 0; i < n; ++i) {
    CVyDbCustBlockStorageImpl::Block entry;
    if (!vyDxfExpect(filer, 330))
      return eBadDxfSequence;
    entry.blockId = filer->rdObjectId();
    if (!vyDxfExpect(filer, 330))
      return eBadDxfSequence;
    entry.masterId = filer->rdObjectId();
    if (!vyDxfExpect(filer, 100))
      return eBadDxfSequence;
    entry.name = filer->rdString();
    const int code = filer->nextItem();
    if (code != 330 && code != 360) {
      ODA_FAIL();
      return eBadDxfSequence;
    }
    entry.graphId = filer->rdObjectId();
    if (!vyDxfExpect(filer, 360))
      return eBadDxfSequence;
    entry.customDataId = filer->rdObjectId();
    if (!entry.blockId.isNull())
      d.m_entries[entry.blockId] = entry;
  }
  return eOk;
}

void CVyDbCustBlockStorage::dxfOutFields(OdDbDxfFiler* filer) const
{
  OdDbObject::dxfOutFields(filer);
  const CVyDbCustBlockStorageImpl& d = *m_pImpl;
  filer->wrSubclassMarker(kSubclass);
  filer->wrInt32(90, d.m_reserved1);
  filer->wrInt32(90, d.m_reserved2);
  filer->wrInt32(90, static_cast<OdInt32>(d.m_entries.size()));
  for (const auto& e : d.m_entries) {
    const CVyDbCustBlockStorageImpl::Block& entry = e.second;
    filer->wrObjectId(330, entry.blockId);
    filer->wrObjectId(330, entry.masterId);
    filer->wrString(100, entry.name);
    filer->wrObjectId(entry.IsMaster() ? 360 : 330, entry.graphId);
    filer->wrObjectId(360, entry.customDataId);
  }
}
