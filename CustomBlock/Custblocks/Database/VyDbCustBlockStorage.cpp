#include "VyDbCustBlockStorage.h"

#include "VyCustBlockElementImpl.h"

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "RxEvent.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

#include <QCoreApplication>
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbDxfFiler.h"
#include "DbXrecord.h"
#include "OdAssert.h"
#include "OdError.h"

#include <map>
#include <vector>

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

OdDbObjectIdArray CVyDbCustBlockStorage::GetOwnedObjectIds(const OdDbObjectId& blockId) const
{
  assertReadEnabled();
  OdDbObjectIdArray owned;
  if (const CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId)) {
    if (entry->IsMaster() && !entry->graphId.isNull())
      owned.append(entry->graphId);
    if (!entry->customDataId.isNull())
      owned.append(entry->customDataId);
  }
  return owned;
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
  OdDbObjectId graphId = graph->objectId();
  if (graphId.isNull()) {
    if (OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get()).isNull())
      return false;
    graphId = db->addOdDbObject(graph);
  } else if (graph->database() != db) {
    return false;
  }
  return AppendMasterBlock(blockId, graphId);
}

bool CVyDbCustBlockStorage::AppendMasterBlock(const OdDbObjectId& blockId, const OdDbObjectId& graphIdIn)
{
  OdDbDatabase* db = blockId.database();
  if (!db || (database() && database() != db))
    return false;
  const CVyDbCustBlockStorageImpl::Block* old = m_pImpl->Find(blockId);
  const bool wasMaster = old && old->IsMaster();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
  if (block.isNull())
    return false;
  OdDbObjectId graphId = graphIdIn;
  CVyDbCustBlockGraphPtr graph;
  if (graphId.isNull()) {
    graph = CVyDbCustBlockGraph::createObject();
    graphId = db->addOdDbObject(graph.get());
  } else {
    if (graphId.database() != db)
      return false;
    graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite).get());
    if (graph.isNull())
      return false;
  }
  assertWriteEnabled();
  if (CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId)) {
    if (entry->IsMaster() && entry->graphId != graphId) {
      OdDbObjectPtr oldGraph = entry->graphId.openObject(OdDb::kForWrite);
      if (!oldGraph.isNull())
        oldGraph->erase();
    }
    CVyDbCustBlockStorageImpl::EraseCustomData(*entry);
  }
  CVyDbCustBlockStorageImpl::Block entry;
  entry.blockId = blockId;
  entry.name = block->getName();
  entry.graphId = graphId;
  entry.masterId = blockId;
  m_pImpl->m_entries[blockId] = entry;
  graph->setOwnerId(objectId());
  graph->SetBlockDefinitionId(blockId);
  if (wasMaster)
    for (auto& e : m_pImpl->m_entries)
      if (e.second.masterId == blockId)
        e.second.graphId = graphId;
  CleanUp();
  return true;
}

bool CVyDbCustBlockStorage::RemoveBlock(const OdDbObjectId& blockId, bool repoint)
{
  const CVyDbCustBlockStorageImpl::Block* entry = m_pImpl->Find(blockId);
  if (!entry)
    return false;
  assertWriteEnabled();
  if (entry->IsMaster()) {
    OdDbObjectIdArray instances;
    GetAllBlockInstancesForMasterBlock(blockId, instances);
    for (const OdDbObjectId& id : instances)
      RemoveBlock(id, true);
  } else if (repoint && !entry->masterId.isNull() && !entry->masterId.isErased()) {
    const OdDbObjectId masterId = entry->masterId;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
    if (!block.isNull()) {
      OdDbObjectIdArray references;
      block->getBlockReferenceIds(references, true, false);
      block.release();
      for (const OdDbObjectId& id : references) {
        OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite).get());
        if (!ref.isNull())
          ref->setBlockTableRecord(masterId);
      }
    }
  }
  CVyDbCustBlockGraphPtr copy;
  if (!blockId.isErased() && GetUpdatedGraph(blockId, copy) && !copy.isNull())
    copy->Reset(blockId, true);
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

namespace
{
// A file holds no entry of an erased block (the block editor's copy while the drawing is written
// during a session); undo and copies keep every entry. DXF goes only to files.
bool toFile(const OdDbFiler* filer)
{
  return filer->filerType() == OdDbFiler::kFileFiler || dynamic_cast<const OdDbDxfFiler*>(filer) != nullptr;
}

bool isFiled(const CVyDbCustBlockStorageImpl::Block& entry, const OdDbFiler* filer)
{
  return !toFile(filer) || entry.blockId.isNull() || !entry.blockId.isErased();
}

OdInt32 filedEntryCount(const CVyDbCustBlockStorageImpl& d, const OdDbFiler* filer)
{
  OdInt32 n = 0;
  for (const auto& e : d.m_entries)
    n += isFiled(e.second, filer) ? 1 : 0;
  return n;
}
} // namespace

void CVyDbCustBlockStorage::dwgOutFields(OdDbDwgFiler* filer) const
{
  OdDbObject::dwgOutFields(filer);
  const CVyDbCustBlockStorageImpl& d = *m_pImpl;
  filer->wrInt32(d.m_reserved1);
  filer->wrInt32(d.m_reserved2);
  filer->wrInt32(filedEntryCount(d, filer));
  for (const auto& e : d.m_entries) {
    const CVyDbCustBlockStorageImpl::Block& entry = e.second;
    if (!isFiled(entry, filer))
      continue;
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
  filer->wrInt32(90, filedEntryCount(d, filer));
  for (const auto& e : d.m_entries) {
    const CVyDbCustBlockStorageImpl::Block& entry = e.second;
    if (!isFiled(entry, filer))
      continue;
    filer->wrObjectId(330, entry.blockId);
    filer->wrObjectId(330, entry.masterId);
    filer->wrString(100, entry.name);
    filer->wrObjectId(entry.IsMaster() ? 360 : 330, entry.graphId);
    filer->wrObjectId(360, entry.customDataId);
  }
}

namespace
{
const OdChar kPurgePreventor[] = L"VyPurgePreventor";

OdDbDatabase* databaseOf(const OdDbObjectId& id) { return id.isNull() ? nullptr : id.database(); }

// Renames the copy "*U" before references are translated, so the table gives it a fresh
// anonymous name instead of a clash with its source.
class BlockTableRecordCloner : public OdRxEventReactor
{
public:
  explicit BlockTableRecordCloner(const OdDbObjectId& blockId) : m_blockId(blockId)
  {
    if (OdRxEventPtr events = odrxEvent())
      events->addReactor(this);
  }
  ~BlockTableRecordCloner() override
  {
    if (OdRxEventPtr events = odrxEvent())
      events->removeReactor(this);
  }
  BlockTableRecordCloner(const BlockTableRecordCloner&) = delete;
  BlockTableRecordCloner& operator=(const BlockTableRecordCloner&) = delete;

  // Lives on the stack: the event object must not delete it.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  void beginDeepCloneXlation(OdDbIdMapping& mapping) override
  {
    OdDbIdPair pair(m_blockId);
    if (!mapping.compute(pair) || pair.value().isNull())
      return;
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(pair.value().openObject(OdDb::kForWrite).get());
    if (!copy.isNull())
      copy->setName(OdString(L"*U"));
  }

private:
  OdDbObjectId m_blockId;
};

void pointReferencesAt(const OdDbObjectIdArray& references, const OdDbObjectId& blockId)
{
  for (const OdDbObjectId& id : references) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite).get());
    if (!ref.isNull())
      ref->setBlockTableRecord(blockId);
  }
}

void eraseObject(const OdDbObjectId& id)
{
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
  if (!object.isNull())
    object->erase();
}
} // namespace

OdDbObjectId CVyDbCustBlockStorage::CopyBlockTableRecord(const OdDbObjectId& blockId,
                                                         OdSmartPtr<OdDbIdMapping>& mapping)
{
  if (blockId.isNull())
    return OdDbObjectId();
  mapping = OdDbIdMapping::createObject();
  OdDbObjectPtr block = blockId.openObject(OdDb::kForRead);
  OdDbDatabase* db = blockId.database();
  if (block.isNull() || !db)
    return OdDbObjectId();
  const OdDbObjectId ownerId = block->ownerId();
  block.release();
  OdDbObjectIdArray ids;
  ids.append(blockId);
  {
    BlockTableRecordCloner cloner(blockId);
    db->deepCloneObjects(ids, ownerId, *mapping, false);
  }
  OdDbIdPair pair(blockId);
  if (!mapping->compute(pair) || pair.value().isNull())
    return OdDbObjectId();
  RemoveBlockCustomization(pair.value(), true, true);
  return pair.value();
}

bool CVyDbCustBlockStorage::CreateBlockInstance(const OdDbObjectId& sourceId, OdDbObjectId& newBlockId)
{
  OdResBufPtr data;
  OdDbDatabase* db = database();
  if (!db || !GetCustomData(sourceId, data))
    return false;
  OdDbObjectId masterId;
  OdDbObjectId graphId;
  if (!GetMasterBlockId(sourceId, masterId) || !GetMasterBlockGraphId(sourceId, graphId) || graphId.isNull())
    return false;
  assertWriteEnabled();
  OdDbObjectPtr table = db->getBlockTableId().openObject(OdDb::kForWrite);
  OdSmartPtr<OdDbIdMapping> mapping;
  const OdDbObjectId copyId = CopyBlockTableRecord(sourceId, mapping);
  OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(copyId.openObject(OdDb::kForWrite).get());
  if (copy.isNull())
    return false;
  if (copy->extensionDictionary().isNull())
    copy->createExtensionDictionary();
  OdDbDictionaryPtr xdict = OdDbDictionary::cast(copy->extensionDictionary().openObject(OdDb::kForWrite).get());
  if (!xdict.isNull()) {
    OdDbXrecordPtr preventor = OdDbXrecord::createObject();
    preventor->setMergeStyle(OdDb::kDrcIgnore);
    preventor->setXlateReferences(true);
    OdResBufPtr rb = OdResBuf::newRb(340);
    rb->setObjectId(masterId);
    preventor->setFromRbChain(rb.get());
    xdict->setAt(kPurgePreventor, preventor.get());
  }
  xdict.release();
  copy.release();
  if (!CopyBlockInstance(sourceId, masterId, copyId, *mapping)) {
    eraseObject(copyId);
    return false;
  }
  newBlockId = copyId;
  return true;
}

bool CVyDbCustBlockStorage::CopyBlockInstance(const OdDbObjectId& sourceId, const OdDbObjectId& masterId,
                                              const OdDbObjectId& destinationId, OdDbIdMapping& mapping)
{
  CVyDbCustBlockStoragePtr source = GetStorage(databaseOf(sourceId), OdDb::kForRead, false);
  if (source.isNull() || !source->IsBlockCustomizable(sourceId))
    return true;
  OdDbObjectId graphId;
  CVyDbCustBlockGraphPtr copy;
  if (!source->GetMasterBlockGraphId(sourceId, graphId) || graphId.isNull() ||
      !source->GetUpdatedGraph(sourceId, copy) || copy.isNull())
    return false;
  // The destination may be this same storage: let go of the read before opening for write.
  source.release();
  CVyDbCustBlockStoragePtr destination = GetStorage(databaseOf(masterId), OdDb::kForWrite, false);
  if (destination.isNull() || !destination->IsBlockMaster(masterId))
    return false;
  OdDbObjectId masterGraph;
  if (!destination->GetMasterBlockGraphId(masterId, masterGraph) || masterGraph.isNull())
    return false;
  CVyDbCustBlockGraphInstanceContext context(graphId.database(), 0);
  OdResBufPtr state = copy->SaveInstance(&context);
  ApplyMappingToCustomData(state.get(), mapping);
  return destination->SetCustomData(masterId, destinationId, state.get());
}

bool CVyDbCustBlockStorage::ApplyMappingToCustomData(OdResBuf* data, OdDbIdMapping& mapping)
{
  for (OdResBuf* rb = data; rb; rb = rb->next().get()) {
    if (rb->restype() != 330)
      continue;
    OdDbIdPair pair(rb->getObjectId(mapping.origDb()));
    if (mapping.compute(pair) && !pair.value().isNull())
      rb->setObjectId(pair.value());
  }
  return true;
}

namespace
{
struct BlockInstanceInfo
{
  OdDbObjectId oldBlockId;
  OdDbObjectId newBlockId;
  OdDbObjectIdArray references;
  OdResBufPtr savedState;
};
} // namespace

bool CVyDbCustBlockStorage::UpdateBlockInstances(const OdDbObjectId& masterId, const OdDbObjectIdArray* list,
                                                 bool exclude)
{
  OdDbDatabase* db = databaseOf(masterId);
  CVyDbCustBlockStoragePtr storage = GetStorage(db, OdDb::kForWrite, false);
  if (storage.isNull() || !storage->IsBlockMaster(masterId))
    return false;
  OdDbObjectIdArray all;
  storage->GetAllBlockInstancesForMasterBlock(masterId, all);
  std::vector<BlockInstanceInfo> records;
  for (const OdDbObjectId& id : all) {
    if (list && list->contains(id) == exclude)
      continue;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForRead).get());
    if (block.isNull())
      continue;
    OdDbObjectIdArray references;
    block->getBlockReferenceIds(references, true, false);
    if (references.isEmpty()) {
      block->upgradeOpen();
      block->erase();
      continue;
    }
    block.release();
    CVyDbCustBlockGraphPtr copy;
    if (!storage->GetUpdatedGraph(id, copy) || copy.isNull())
      continue;
    CVyDbCustBlockGraphInstanceContext context(db, CVyDbCustBlockGraphInstanceContext::kNoObjectIds |
                                                     CVyDbCustBlockGraphInstanceContext::kComposing);
    BlockInstanceInfo info;
    info.oldBlockId = id;
    info.references = references;
    info.savedState = copy->SaveInstance(&context);
    records.push_back(info);
  }
  int resets = 0;
  for (BlockInstanceInfo& info : records) {
    // The new block exists before the old entry goes, so a failure keeps the old block and its
    // values as they were.
    if (!storage->CreateBlockInstance(masterId, info.newBlockId))
      continue;
    storage->RemoveBlock(info.oldBlockId, true);
    CVyDbCustBlockGraphPtr copy;
    if (storage->GetUpdatedGraph(info.newBlockId, copy) && !copy.isNull())
      copy->Reset(info.newBlockId, false);
    pointReferencesAt(info.references, info.newBlockId);
    if (copy.isNull())
      continue;
    CVyDbCustBlockGraphInstanceContext load(db, CVyDbCustBlockGraphInstanceContext::kNoObjectIds |
                                                  CVyDbCustBlockGraphInstanceContext::kForEvaluate |
                                                  CVyDbCustBlockGraphInstanceContext::kComposing);
    if (!copy->LoadInstance(info.savedState, &load)) {
      copy.release();
      storage->GetUpdatedGraph(info.newBlockId, copy);
      ++resets;
    } else {
      copy->EvaluateFromBlockDefinition(info.newBlockId, false);
      for (const OdDbObjectId& ref : info.references)
        CVyDbCustBlockGraph::UpdateAttributes(ref, nullptr);
    }
    if (!copy.isNull()) {
      CVyDbCustBlockGraphInstanceContext save(db, 0);
      OdResBufPtr state = copy->SaveInstance(&save);
      storage->SetCustomData(info.newBlockId, state.get());
    }
    eraseObject(info.oldBlockId);
  }
  if (resets > 0)
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QCoreApplication::translate("customizable_blocks",
                                                           "Number of reset blocks due to incompatible changes: %1.")
                                 .arg(resets)
                                 .toStdWString()));
  return true;
}

bool CVyDbCustBlockStorage::CopyMasterBlock(const OdDbObjectId& sourceId, const OdDbObjectId& destinationId,
                                            OdDbIdMapping& mapping)
{
  if (sourceId == destinationId)
    return true;
  CVyDbCustBlockStoragePtr source = GetStorage(databaseOf(sourceId), OdDb::kForRead, false);
  if (source.isNull())
    return true;
  OdDbObjectId graphId;
  CVyDbCustBlockGraphPtr graph;
  if (source->IsBlockCustomizable(sourceId) && source->GetMasterBlockGraphId(sourceId, graphId))
    graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForRead).get());
  if (graph.isNull()) {
    source->upgradeOpen();
    source->RemoveBlock(destinationId, true);
    return true;
  }
  OdResBufPtr data;
  const bool hasData = source->GetCustomData(sourceId, data);
  const bool sameStorage = databaseOf(sourceId) == databaseOf(destinationId);
  if (sameStorage)
    source.release();
  CVyDbCustBlockStoragePtr destination = GetStorage(databaseOf(destinationId), OdDb::kForWrite, true);
  if (destination.isNull())
    return false;
  OdDbIdPair pair(graphId);
  if (!mapping.compute(pair) || !pair.isCloned() || pair.value().isNull()) {
    if (mapping.origDb() == mapping.destDb())
      graph->deepClone(destination.get(), mapping, false);
    else
      graph->wblockClone(destination.get(), mapping, false);
  }
  graph.release();
  pair = OdDbIdPair(graphId);
  if (!mapping.compute(pair) || pair.value().isNull())
    return false;
  OdDbObjectId clonedGraphId = pair.value();
  // A master copied along with one of its instances would share one graph with it: a graph
  // serves one master only, so the second gets its own copy.
  for (const auto& e : destination->m_pImpl->m_entries)
    if (e.second.IsMaster() && e.first != destinationId && e.second.graphId == clonedGraphId) {
      CVyDbCustBlockGraphPtr cloned = CVyDbCustBlockGraph::cast(clonedGraphId.openObject(OdDb::kForRead).get());
      CVyDbCustBlockGraphPtr own =
        cloned.isNull() ? CVyDbCustBlockGraphPtr() : CVyDbCustBlockGraph::cast(cloned->clone().get());
      if (own.isNull())
        return false;
      clonedGraphId = databaseOf(destinationId)->addOdDbObject(own.get());
      break;
    }
  if (!destination->AppendMasterBlock(destinationId, clonedGraphId))
    return false;
  if (hasData && !data.isNull()) {
    ApplyMappingToCustomData(data.get(), mapping);
    destination->SetCustomData(destinationId, data.get());
  }
  CVyDbCustBlockGraphPtr copy;
  if (destination->GetUpdatedGraph(destinationId, copy) && !copy.isNull()) {
    copy->Reset(destinationId, false);
    copy->Evaluate(destinationId, false);
    CVyDbCustBlockGraphInstanceContext save(databaseOf(destinationId), 0);
    OdResBufPtr state = copy->SaveInstance(&save);
    destination->SetCustomData(destinationId, state.get());
  }
  return destination->IsBlockMaster(destinationId);
}

void CVyDbCustBlockStorage::SwapBlockIds(const OdDbObjectId& a, const OdDbObjectId& b)
{
  OdDbDatabase* db = database();
  if (a.isNull() || b.isNull() || a == b || a.database() != db || b.database() != db)
    return;
  using Block = CVyDbCustBlockStorageImpl::Block;
  const Block* ea = m_pImpl->Find(a);
  const Block* eb = m_pImpl->Find(b);
  if ((ea && !ea->IsMaster()) || (eb && !eb->IsMaster()) || (!ea && !eb))
    return;
  assertWriteEnabled();
  auto& entries = m_pImpl->m_entries;
  std::unique_ptr<Block> takenA(ea ? new Block(*ea) : nullptr);
  std::unique_ptr<Block> takenB(eb ? new Block(*eb) : nullptr);
  entries.erase(a);
  entries.erase(b);
  if (takenA)
    entries[b] = *takenA;
  if (takenB)
    entries[a] = *takenB;
  auto swapped = [&](const OdDbObjectId& id) { return id == a ? b : id == b ? a : id; };
  OdDbObjectId graphOfA;
  OdDbObjectId graphOfB;
  for (auto& e : entries) {
    if (e.second.blockId == a || e.second.masterId == a)
      graphOfA = e.second.graphId;
    if (e.second.blockId == b || e.second.masterId == b)
      graphOfB = e.second.graphId;
    e.second.blockId = swapped(e.second.blockId);
    e.second.masterId = swapped(e.second.masterId);
  }
  auto setDefinition = [](const OdDbObjectId& graphId, const OdDbObjectId& blockId) {
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite).get());
    if (!graph.isNull())
      graph->SetBlockDefinitionId(blockId);
  };
  setDefinition(graphOfA, b);
  setDefinition(graphOfB, a);
  auto nameOf = [](const OdDbObjectId& id) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForRead).get());
    return block.isNull() ? OdString() : block->getName();
  };
  const OdString nameA = nameOf(a);
  const OdString nameB = nameOf(b);
  for (auto& e : entries) {
    if (e.second.masterId == a || e.second.blockId == a)
      e.second.name = nameA;
    else if (e.second.masterId == b || e.second.blockId == b)
      e.second.name = nameB;
  }
}

void CVyDbCustBlockStorage::RemoveBlockCustomization(const OdDbObjectId& blockId, bool customization,
                                                     bool dynamicBlock)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
  if (block.isNull())
    return;
  if (dynamicBlock) {
    if (!block->extensionDictionary().isNull()) {
      OdDbDictionaryPtr xdict = OdDbDictionary::cast(block->extensionDictionary().openObject(OdDb::kForWrite).get());
      if (!xdict.isNull()) {
        eraseObject(xdict->getAt(L"ACAD_ENHANCEDBLOCK"));
        xdict->remove(L"ACAD_ENHANCEDBLOCK");
        xdict->remove(L"AcDbDynamicBlockRoundTripPurgePreventer");
      }
      xdict.release();
      block->releaseExtensionDictionary();
    }
    static const OdChar* const apps[] = {L"AcDbBlockRepETag", L"ACAD", L"AcDbDynamicBlockGUID",
                                         L"AcDbDynamicBlockTrueName", L"AcDbDynamicBlockTrueName2"};
    for (const OdChar* app : apps) {
      if (block->xData(app).isNull())
        continue;
      OdResBufPtr rb = OdResBuf::newRb(1001);
      rb->setString(app);
      block->setXData(rb.get());
    }
  }
  block.release();
  if (customization) {
    CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(blockId), OdDb::kForWrite, false);
    if (!storage.isNull())
      storage->RemoveBlock(blockId, true);
  }
}

void CVyDbCustBlockStorage::RemoveReferenceCustomization(const OdDbObjectId& referenceId, bool customization,
                                                         bool dynamicBlock)
{
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite).get());
  if (ref.isNull())
    return;
  if (customization) {
    const OdDbObjectId blockId = ref->blockTableRecord();
    ref.release();
    CVyDbCustBlockStoragePtr storage = GetStorage(databaseOf(referenceId), OdDb::kForWrite, false);
    if (!storage.isNull())
      storage->RemoveBlock(blockId, true);
    storage.release();
    ref = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite).get());
    if (ref.isNull())
      return;
  }
  if (dynamicBlock) {
    const OdDbObjectId dynamicId = CVyUtils::GetDynBlockId(referenceId);
    if (dynamicId.isValid())
      ref->setBlockTableRecord(dynamicId);
    if (!ref->extensionDictionary().isNull()) {
      OdDbDictionaryPtr xdict = OdDbDictionary::cast(ref->extensionDictionary().openObject(OdDb::kForWrite).get());
      if (!xdict.isNull())
        xdict->remove(L"AcDbBlockRepresentation");
      xdict.release();
      ref->releaseExtensionDictionary();
    }
  }
}
