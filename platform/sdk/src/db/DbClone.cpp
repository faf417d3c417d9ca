// Deep and wblock cloning of objects, and the drawing-level copies built on them: wblock, insert
// and purge. A clone is made in two passes: every object is copied with its source's ids and
// recorded in the id mapping, then each copy's ids are translated through the mapping.

#include <set>
#include <vector>

#include "DbBlockNames.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbExtension.h"
#include "DbIdMapping.h"
#include "DbImpl.h"
#include "DbMemoryFiler.h"
#include "DbObjectReactor.h"
#include "DbRawDxfObject.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbSymbolTable.h"
#include "Ge/GeMatrix3d.h"
#include "RxEvent.h"

namespace
{
// Files an object as the copy filer does and notes the ids it owns and those it points to hard.
class CollectingFiler : public OdDbMemoryFiler
{
public:
  std::vector<OdDbObjectId> owned;
  std::vector<OdDbObjectId> hard;

  void wrSoftOwnershipId(const OdDbObjectId& id) override
  {
    note(owned, id);
    OdDbMemoryFiler::wrSoftOwnershipId(id);
  }
  void wrHardOwnershipId(const OdDbObjectId& id) override
  {
    note(owned, id);
    OdDbMemoryFiler::wrHardOwnershipId(id);
  }
  void wrHardPointerId(const OdDbObjectId& id) override
  {
    note(hard, id);
    OdDbMemoryFiler::wrHardPointerId(id);
  }

private:
  static void note(std::vector<OdDbObjectId>& list, const OdDbObjectId& id)
  {
    if (!id.isNull())
      list.push_back(id);
  }
};

// Writes an object with its ids translated through the mapping.
class TranslatingFiler : public OdDbMemoryFiler
{
public:
  const OdDbIdMapping* map = nullptr;
  OdDbDatabase* dest = nullptr;

  OdDbObjectId translate(const OdDbObjectId& id) const
  {
    if (id.isNull())
      return id;
    OdDbIdPair pair(id);
    if (map->compute(pair) && !pair.value().isNull())
      return pair.value();
    // Within one drawing a reference to an object that was not copied stays; across drawings
    // it has nothing to point to.
    return id.database() == dest ? id : OdDbObjectId();
  }
  OdDbHandle idToHandle(const OdDbObjectId& id) const override { return translate(id).getHandle(); }
};

template <class T>
OdSmartPtr<T> newFiler(OdDbDatabase* pDb)
{
  OdSmartPtr<T> filer = OdRxObjectImpl<T>::createObject();
  filer->setFilerType(OdDbFiler::kCopyFiler);
  filer->setDatabase(pDb);
  return filer;
}

bool isProxy(const OdDbObject* obj)
{
  return obj->isKindOf(OdDbRawDxfObject::desc()) || obj->isKindOf(OdDbRawDxfEntity::desc());
}

struct CloneEvents
{
  static void beginDeepClone(OdDbDatabase* db, OdDbIdMapping& map)
  {
    if (OdRxEventPtr ev = odrxEvent())
      ev->fire_beginDeepClone(db, map);
  }
  static void xlation(OdDbIdMapping& map)
  {
    if (OdRxEventPtr ev = odrxEvent())
      ev->fire_beginDeepCloneXlation(map);
  }
  static void end(OdDbIdMapping& map)
  {
    if (OdRxEventPtr ev = odrxEvent())
      ev->fire_endDeepClone(map);
  }
  static void abort(OdDbIdMapping& map)
  {
    if (OdRxEventPtr ev = odrxEvent())
      ev->fire_abortDeepClone(map);
  }
};

OdDbObjectPtr cloneObject(const OdDbObject* src, OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary,
                          bool wblock);

// The key of src in its owner dictionary, when the owner is one.
OdString keyInOwner(const OdDbObject* src)
{
  OdDbDictionaryPtr owner = OdDbDictionary::cast(src->ownerId().openObject());
  return owner ? owner->nameAt(src->objectId()) : OdString();
}

// A record or dictionary entry whose name the destination already has: kept (ignore) or
// overwritten with the source's fields (replace). True when the mapping now holds the source.
bool mergeDuplicate(const OdDbObject* src, OdDbObject* pOwner, OdDbIdMapping& idMap)
{
  OdDbObjectId existing;
  if (const OdDbSymbolTableRecord* rec = dynamic_cast<const OdDbSymbolTableRecord*>(src)) {
    OdDbSymbolTable* table = dynamic_cast<OdDbSymbolTable*>(pOwner);
    if (!table)
      return false;
    const OdDbBlockTableRecord* btr = dynamic_cast<const OdDbBlockTableRecord*>(src);
    // Anonymous blocks are never merged: their names mean nothing outside their drawing.
    if (btr && btr->isAnonymous())
      return false;
    existing = table->getAt(rec->getName());
  } else if (OdDbDictionary* dict = dynamic_cast<OdDbDictionary*>(pOwner)) {
    const OdString key = keyInOwner(src);
    if (key.isEmpty())
      return false;
    existing = dict->getAt(key);
  }
  if (existing.isNull() || existing == src->objectId())
    return false;
  // Within one drawing a copy needs a name of its own (appendToOwner gives it one or refuses).
  if (src->database() == pOwner->database())
    return false;
  // Blocks are merged by name only: replacing one would take its entities from its references.
  if (idMap.duplicateRecordCloning() != OdDb::kDrcReplace || src->isKindOf(OdDbBlockTableRecord::desc())) {
    idMap.assign(OdDbIdPair(src->objectId(), existing, false, false, true));
    return true;
  }
  OdDbObjectPtr target = existing.openObject(OdDb::kForWrite);
  if (!target || target->isA() != src->isA()) {
    idMap.assign(OdDbIdPair(src->objectId(), existing, false, false, true));
    return true;
  }
  // The fields come with the source's ids; they are translated with the clones.
  OdDbObjectImpl* ti = OdDbObjectImpl::of(target);
  const OdDbObjectId owner = ti->m_ownerId;
  const OdDbObjectId extDict = ti->extDict();
  target->assertWriteEnabled();
  OdSmartPtr<CollectingFiler> filer = newFiler<CollectingFiler>(src->database());
  src->dwgOutFields(filer);
  filer->seek(0, OdDb::kSeekFromStart);
  target->dwgInFields(filer);
  ti->m_ownerId = owner;
  ti->setExtDict(extDict);
  idMap.assign(OdDbIdPair(src->objectId(), existing, true, false, true));
  for (const OdDbObjectId& id : filer->hard) {
    OdDbIdPair pair(id);
    if (!idMap.compute(pair))
      if (OdDbObjectPtr obj = id.openObject())
        cloneObject(obj, nullptr, idMap, false, true);
  }
  return true;
}

// Puts a primary clone into its owner's list; others just enter the drawing under their owner.
OdDbObjectId appendToOwner(OdDbObject* clone, const OdDbObject* src, OdDbObject* pOwner, bool isPrimary)
{
  OdDbDatabase* dest = pOwner->database();
  if (isPrimary) {
    if (OdDbBlockTableRecord* btr = dynamic_cast<OdDbBlockTableRecord*>(pOwner)) {
      if (OdDbEntity* ent = dynamic_cast<OdDbEntity*>(clone))
        return btr->appendOdDbEntity(ent);
    }
    if (OdDbSymbolTable* table = dynamic_cast<OdDbSymbolTable*>(pOwner)) {
      if (OdDbSymbolTableRecord* rec = dynamic_cast<OdDbSymbolTableRecord*>(clone)) {
        const OdString name = rec->getName();
        const OdDbBlockTableRecord* btr = dynamic_cast<const OdDbBlockTableRecord*>(src);
        // A copy cannot share its name: anonymous blocks and copies within a table get a fresh
        // anonymous name.
        if (table->has(name) || (btr && btr->isAnonymous())) {
          if (!btr)
            throw OdError(eDuplicateRecordName);
          rec->setName(OdString(L"*U"));
        }
        return table->add(rec);
      }
    }
    if (OdDbDictionary* dict = dynamic_cast<OdDbDictionary*>(pOwner)) {
      OdString key = keyInOwner(src);
      if (key.isEmpty() || (dict->has(key) && src->database() == dest)) {
        // A fresh key: the entry's own name is taken.
        for (int n = 1; key.isEmpty() || dict->has(key); ++n)
          key.format(L"*A%d", n);
      }
      return dict->setAt(key, clone);
    }
  }
  return dest->addOdDbObject(clone, pOwner->objectId());
}

// The destination table of a record's table: the mapping holds it for wblock clones.
OdDbSymbolTablePtr destinationTable(const OdDbSymbolTableRecord* rec, OdDbIdMapping& idMap)
{
  OdDbIdPair pair(rec->ownerId());
  if (!idMap.compute(pair) || pair.value().isNull())
    return OdDbSymbolTablePtr();
  return OdDbSymbolTable::cast(pair.value().openObject(OdDb::kForWrite));
}

OdDbObjectPtr cloneObject(const OdDbObject* src, OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary,
                          bool wblock)
{
  const OdDbObjectId srcId = src->objectId();
  if (srcId.isNull())
    throw OdError(eNotInDatabase);
  OdDbIdPair done(srcId);
  if (idMap.compute(done))
    return done.isCloned() ? done.value().openObject() : OdDbObjectPtr();

  // A record reached through a hard pointer goes into its own table in the destination.
  bool intoOwner = isPrimary;
  OdDbSymbolTablePtr ownTable;
  if (!pOwner) {
    const OdDbSymbolTableRecord* rec = dynamic_cast<const OdDbSymbolTableRecord*>(src);
    if (!rec || !(ownTable = destinationTable(rec, idMap)))
      return OdDbObjectPtr(); // an object not of a table: its references become null
    pOwner = ownTable.get();
    intoOwner = true;
  } else if (dynamic_cast<const OdDbSymbolTableRecord*>(src) && dynamic_cast<OdDbSymbolTable*>(pOwner)) {
    // A record cloned into a table belongs to it also when it only came along: a record outside
    // its table would be lost from the drawing.
    intoOwner = true;
  }
  OdDbDatabase* dest = pOwner->database();
  if (!dest)
    throw OdError(eNoDatabase);
  if (isProxy(src) && wblock && dest != src->database())
    throw OdError(eNotAllowedForThisProxy);
  if (intoOwner && mergeDuplicate(src, pOwner, idMap))
    return OdDbObjectPtr();

  OdDbObjectPtr clone = OdDbObject::cast(src->isA()->create());
  if (!clone)
    return OdDbObjectPtr();
  OdSmartPtr<CollectingFiler> filer = newFiler<CollectingFiler>(src->database());
  src->dwgOut(filer);
  filer->seek(0, OdDb::kSeekFromStart);
  clone->dwgIn(filer);
  OdDbObjectImpl* ci = OdDbObjectImpl::of(clone);
  ci->m_ownerId = OdDbObjectId();
  ci->m_erased = false;

  const OdDbObjectId newId = appendToOwner(clone, src, pOwner, intoOwner);
  idMap.assign(OdDbIdPair(srcId, newId, true, isPrimary, intoOwner));
  for (OdDbObjectReactor* r : std::vector<OdDbObjectReactor*>(OdDbObjectImpl::of(src)->reactors()))
    r->copied(src, clone);

  // What the source owns comes along, owned by the copy.
  for (const OdDbObjectId& id : filer->owned) {
    if (id.database() != src->database() || id.isErased())
      continue;
    if (OdDbObjectPtr child = id.openObject())
      wblock ? child->wblockClone(clone, idMap, false) : child->deepClone(clone, idMap, false);
  }
  // Across drawings the records it points to come along too.
  if (wblock && dest != src->database()) {
    for (const OdDbObjectId& id : filer->hard) {
      OdDbIdPair pair(id);
      if (idMap.compute(pair) || id.database() != src->database())
        continue;
      if (OdDbObjectPtr target = id.openObject())
        cloneObject(target, nullptr, idMap, false, true);
    }
  }
  return clone;
}

// Applications of copied extended data must be registered in the destination.
void registerApps(OdDbObject* obj, OdDbDatabase* dest)
{
  OdDbObjectImpl* impl = OdDbObjectImpl::of(obj);
  if (impl->xdata().empty())
    return;
  OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(dest->getRegAppTableId().openObject(OdDb::kForWrite));
  if (!apps)
    return;
  for (const OdDbObjectImpl::XDataApp& app : impl->xdata()) {
    if (apps->has(app.app))
      continue;
    OdDbRegAppTableRecordPtr rec = OdDbRegAppTableRecord::createObject();
    rec->setName(app.app);
    apps->add(rec);
  }
}

// The second pass: every copy's references through the mapping.
void translate(OdDbIdMapping& idMap)
{
  OdDbDatabase* dest = idMap.destDb();
  const bool acrossDrawings = idMap.origDb() && idMap.origDb() != dest;
  OdSmartPtr<TranslatingFiler> out = newFiler<TranslatingFiler>(dest);
  out->map = &idMap;
  out->dest = dest;
  OdDbMemoryFilerPtr in = OdDbMemoryFiler::createNew(OdDbFiler::kCopyFiler, dest);
  for (OdDbIdMappingIterPtr it = idMap.newIterator(); !it->done(); it->next()) {
    OdDbIdPair pair;
    it->getMap(pair);
    if (!pair.isCloned() || pair.value().isNull())
      continue;
    OdDbObjectPtr obj = pair.value().openObject(OdDb::kForWrite);
    if (!obj)
      continue;
    OdDbObjectImpl* impl = OdDbObjectImpl::of(obj);
    const OdDbObjectId owner = impl->m_ownerId;
    out->reset();
    obj->dwgOut(out);
    in->setStream(out->stream());
    in->seek(0, OdDb::kSeekFromStart);
    impl->m_restoring = true;
    try {
      obj->dwgIn(in);
    } catch (...) {
      impl->m_restoring = false;
      throw;
    }
    impl->m_restoring = false;
    impl->m_ownerId = owner.isNull() ? impl->m_ownerId : owner;
    if (OdDbObjectImpl::Rare* rare = impl->m_rare.load(std::memory_order_acquire))
      rare->persistent.remove(OdDbObjectId());
    if (acrossDrawings)
      registerApps(obj, dest);
  }
}

// The tables and the named objects dictionary of one drawing stand for those of the other.
void mapContainers(OdDbDatabase* src, OdDbDatabase* dest, OdDbIdMapping& idMap)
{
  const OdDbObjectId from[] = {src->getBlockTableId(),     src->getLayerTableId(),    src->getLinetypeTableId(),
                               src->getTextStyleTableId(), src->getDimStyleTableId(), src->getViewTableId(),
                               src->getViewportTableId(),  src->getUCSTableId(),      src->getRegAppTableId(),
                               src->getNamedObjectsDictionaryId()};
  const OdDbObjectId to[] = {dest->getBlockTableId(),     dest->getLayerTableId(),    dest->getLinetypeTableId(),
                             dest->getTextStyleTableId(), dest->getDimStyleTableId(), dest->getViewTableId(),
                             dest->getViewportTableId(),  dest->getUCSTableId(),      dest->getRegAppTableId(),
                             dest->getNamedObjectsDictionaryId()};
  for (std::size_t i = 0; i < sizeof(from) / sizeof(from[0]); ++i) {
    if (from[i].isNull() || to[i].isNull())
      continue;
    OdDbIdPair pair(from[i]);
    if (!idMap.compute(pair))
      idMap.assign(OdDbIdPair(from[i], to[i], false, false, true));
  }
}

void checkIds(const OdDbObjectIdArray& ids, OdDbDatabase* expected)
{
  for (const OdDbObjectId& id : ids)
    if (id.isNull() || id.database() != expected)
      throw OdError(id.isNull() ? eNullObjectId : eWrongDatabase);
}

OdDbDatabasePtr newDrawingLike(const OdDbDatabase* src)
{
  return src->appServices()->createDatabase(true, src->getMEASUREMENT());
}

OdDbObjectIdArray entitiesOf(const OdDbObjectId& blockId)
{
  OdDbObjectIdArray ids;
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(blockId.openObject());
  if (!btr)
    throw OdError(eWrongObjectType);
  for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step())
    ids.append(it->objectId());
  return ids;
}

void transformPrimaries(OdDbIdMapping& idMap, const OdGeMatrix3d& xform)
{
  for (OdDbIdMappingIterPtr it = idMap.newIterator(); !it->done(); it->next()) {
    OdDbIdPair pair;
    it->getMap(pair);
    if (!pair.isPrimary() || !pair.isCloned())
      continue;
    if (OdDbEntityPtr ent = OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite)))
      ent->transformBy(xform);
  }
}
} // namespace

// ---------------------------------------------------------------------------------------------
OdDbObjectPtr OdDbObject::deepClone(OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary) const
{
  assertReadEnabled();
  return subDeepClone(pOwner, idMap, isPrimary);
}

OdDbObjectPtr OdDbObject::wblockClone(OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary) const
{
  assertReadEnabled();
  return subWblockClone(pOwner, idMap, isPrimary);
}

OdDbObjectPtr OdDbObject::subDeepClone(OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary) const
{
  if (!pOwner)
    throw OdError(eNullObjectPointer);
  return cloneObject(this, pOwner, idMap, isPrimary, false);
}

OdDbObjectPtr OdDbObject::subWblockClone(OdDbObject* pOwner, OdDbIdMapping& idMap, bool isPrimary) const
{
  if (!pOwner)
    throw OdError(eNullObjectPointer);
  return cloneObject(this, pOwner, idMap, isPrimary, true);
}

// ---------------------------------------------------------------------------------------------
void OdDbDatabase::deepCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                                    OdDbIdMapping& idMap, bool deferXlation)
{
  if (ownerId.isNull())
    throw OdError(eNullObjectId);
  if (ownerId.database() != this) {
    // Another drawing's owner: what the objects need must come along.
    ownerId.database()->wblockCloneObjects(objectIds, ownerId, idMap, OdDb::kDrcIgnore, deferXlation);
    return;
  }
  checkIds(objectIds, this);
  OdDbObjectPtr owner = ownerId.safeOpenObject(OdDb::kForWrite);
  if (!idMap.destDb())
    idMap.setDestDb(this);
  if (!idMap.origDb())
    idMap.setOrigDb(this);
  CloneEvents::beginDeepClone(this, idMap);
  try {
    for (const OdDbObjectId& id : objectIds)
      if (OdDbObjectPtr obj = id.openObject())
        obj->deepClone(owner, idMap, true);
    owner.release();
    if (!deferXlation) {
      CloneEvents::xlation(idMap);
      translate(idMap);
    }
  } catch (...) {
    CloneEvents::abort(idMap);
    throw;
  }
  if (!deferXlation)
    CloneEvents::end(idMap);
}

void OdDbDatabase::wblockCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                                      OdDbIdMapping& idMap, int duplicateRecordCloning, bool deferXlation)
{
  if (ownerId.isNull())
    throw OdError(eNullObjectId);
  if (ownerId.database() != this)
    throw OdError(eWrongDatabase);
  if (duplicateRecordCloning != OdDb::kDrcIgnore && duplicateRecordCloning != OdDb::kDrcReplace)
    throw OdError(eInvalidInput);
  OdDbDatabase* source = objectIds.isEmpty() ? this : objectIds[0].database();
  checkIds(objectIds, source);
  if (idMap.origDb() && idMap.origDb() != source)
    throw OdError(eWrongDatabase);
  idMap.setDestDb(this);
  idMap.setOrigDb(source);
  idMap.setDuplicateRecordCloning(static_cast<OdDb::DuplicateRecordCloning>(duplicateRecordCloning));
  if (idMap.deepCloneContext() == OdDb::kDcCopy)
    idMap.setDeepCloneContext(OdDb::kDcWblkObjects);
  OdDbObjectPtr owner = ownerId.safeOpenObject(OdDb::kForWrite);
  if (source != this)
    mapContainers(source, this, idMap);
  CloneEvents::beginDeepClone(this, idMap);
  try {
    for (const OdDbObjectId& id : objectIds)
      if (OdDbObjectPtr obj = id.openObject())
        obj->wblockClone(owner, idMap, true);
    owner.release();
    if (!deferXlation) {
      CloneEvents::xlation(idMap);
      translate(idMap);
    }
  } catch (...) {
    CloneEvents::abort(idMap);
    throw;
  }
  if (!deferXlation)
    CloneEvents::end(idMap);
}

OdDbDatabasePtr OdDbDatabase::wblock()
{
  {
    std::lock_guard<std::recursive_mutex> lock(m_pDbImpl->m_mutex);
    // The copy keeps every handle, so a raw object's groups stay right in it: the drawing's
    // table and multileader styles, which every drawing holds, are raw objects here. Raw
    // entities stand for proxy entities, which are not written out.
    for (const auto& entry : m_pDbImpl->m_objects)
      if (!OdDbObjectImpl::of(entry.second)->hidden() && entry.second->isKindOf(OdDbRawDxfEntity::desc()))
        throw OdError(eNotAllowedForThisProxy);
  }
  OdDbDatabasePtr copy = appServices()->createDatabase(false);
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kWblockCloneFiler, this);
  dwgOutFields(filer);
  filer->setDatabase(copy);
  filer->seek(0, OdDb::kSeekFromStart);
  copy->dwgInFields(filer);
  copy->setModified(false);
  return copy;
}

OdDbDatabasePtr OdDbDatabase::wblock(const OdDbObjectId& blockId)
{
  if (blockId.isNull() || blockId.database() != this)
    throw OdError(blockId.isNull() ? eNullObjectId : eWrongDatabase);
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(blockId.openObject());
  if (!btr)
    throw OdError(eWrongObjectType);
  const OdGePoint3d origin = btr->origin();
  const OdDbObjectIdArray ids = entitiesOf(blockId);
  btr.release();
  OdDbDatabasePtr copy = newDrawingLike(this);
  OdStaticRxObject<OdDbIdMapping> idMap;
  idMap.setDeepCloneContext(OdDb::kDcWblock);
  // The block becomes the new drawing's model space: clone reactors see it mapped there.
  idMap.assign(OdDbIdPair(blockId, copy->getModelSpaceId(), true, false, true));
  copy->wblockCloneObjects(ids, copy->getModelSpaceId(), idMap, OdDb::kDrcIgnore);
  copy->setINSBASE(origin);
  return copy;
}

OdDbDatabasePtr OdDbDatabase::wblock(const OdDbObjectIdArray& outObjIds, const OdGePoint3d& basePoint)
{
  checkIds(outObjIds, this);
  OdDbDatabasePtr copy = newDrawingLike(this);
  OdStaticRxObject<OdDbIdMapping> idMap;
  idMap.setDeepCloneContext(OdDb::kDcWblock);
  copy->wblockCloneObjects(outObjIds, copy->getModelSpaceId(), idMap, OdDb::kDrcIgnore);
  copy->setINSBASE(basePoint);
  return copy;
}

OdDbObjectId OdDbDatabase::insert(const OdString& blockName, OdDbDatabase* pSource, bool)
{
  if (!pSource)
    throw OdError(eNullObjectPointer);
  if (pSource == this)
    throw OdError(eInvalidInput);
  if (blockName.isEmpty())
    throw OdError(eInvalidInput);
  OdDbSymbolTablePtr blocks = getBlockTableId().safeOpenObject(OdDb::kForWrite);
  if (!oddbIsAnonymousPattern(blockName) && blocks->has(blockName))
    throw OdError(eDuplicateRecordName);
  OdRxEventPtr events = odrxEvent();
  if (events)
    events->fire_beginInsert(this, blockName, pSource);
  OdDbObjectId blockId;
  try {
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::createObject();
    btr->setName(blockName);
    btr->setOrigin(pSource->getINSBASE());
    blockId = blocks->add(btr);
    btr.release();
    blocks.release();
    OdStaticRxObject<OdDbIdMapping> idMap;
    idMap.setDeepCloneContext(OdDb::kDcInsert);
    // The source's model space becomes the new block: clone reactors see it mapped there.
    idMap.assign(OdDbIdPair(pSource->getModelSpaceId(), blockId, true, false, true));
    wblockCloneObjects(entitiesOf(pSource->getModelSpaceId()), blockId, idMap, OdDb::kDrcIgnore);
    if (events)
      events->fire_otherInsert(this, idMap, pSource);
  } catch (...) {
    if (OdDbObjectPtr btr = blockId.openObject(OdDb::kForWrite))
      btr->erase();
    if (events)
      events->fire_abortInsert(this);
    throw;
  }
  if (events)
    events->fire_endInsert(this);
  return blockId;
}

void OdDbDatabase::insert(const OdGeMatrix3d& xform, OdDbDatabase* pSource, bool)
{
  if (!pSource)
    throw OdError(eNullObjectPointer);
  if (pSource == this)
    throw OdError(eInvalidInput);
  OdRxEventPtr events = odrxEvent();
  if (events)
    events->fire_beginInsert(this, OdString(L"*Model_Space"), pSource);
  try {
    OdStaticRxObject<OdDbIdMapping> idMap;
    idMap.setDeepCloneContext(OdDb::kDcInsert);
    wblockCloneObjects(entitiesOf(pSource->getModelSpaceId()), getModelSpaceId(), idMap, OdDb::kDrcIgnore);
    transformPrimaries(idMap, xform);
    if (events)
      events->fire_otherInsert(this, idMap, pSource);
  } catch (...) {
    if (events)
      events->fire_abortInsert(this);
    throw;
  }
  if (events)
    events->fire_endInsert(this);
}

void OdDbDatabase::purge(OdDbObjectIdArray& objectIds) const
{
  std::set<OdDbObjectId> asked(objectIds.begin(), objectIds.end());
  std::set<OdDbObjectId> referenced;
  std::vector<OdDbObjectId> live;
  {
    std::lock_guard<std::recursive_mutex> lock(m_pDbImpl->m_mutex);
    for (const auto& entry : m_pDbImpl->m_objects)
      if (!OdDbObjectImpl::of(entry.second)->hidden() && entry.second != this)
        live.push_back(entry.second->objectId());
  }
  // The current layer, linetype and styles are in use; so is what objects point to hard (layers,
  // linetypes, styles, blocks). Owners do not keep what they own.
  for (const OdDbObjectId& id : {getCLAYER(), getCELTYPE(), getTEXTSTYLE(), getDIMSTYLE()})
    referenced.insert(id);
  // What an erased owner holds goes with it (the entities of a purged block): it keeps nothing.
  // Owners nest a few deep (an attribute in an insert in a block); the walk stops at a bound.
  const auto ownerErased = [](const OdDbObject* obj) {
    OdDbObjectId owner = obj->ownerId();
    for (int depth = 0; depth < 32 && !owner.isNull(); ++depth) {
      OdDbObjectPtr up = owner.openObject(OdDb::kForRead, true);
      if (!up)
        return false;
      if (up->isErased())
        return true;
      owner = up->ownerId();
    }
    return false;
  };
  for (const OdDbObjectId& id : live) {
    OdDbObjectPtr obj = id.openObject();
    if (!obj || ownerErased(obj.get()))
      continue;
    OdSmartPtr<CollectingFiler> filer = newFiler<CollectingFiler>(const_cast<OdDbDatabase*>(this));
    obj->dwgOutFields(filer);
    for (const OdDbObjectId& ref : filer->hard)
      if (ref != id)
        referenced.insert(ref);
  }
  OdDbObjectIdArray result;
  for (const OdDbObjectId& id : objectIds) {
    if (referenced.count(id))
      continue;
    OdDbObjectPtr obj = id.openObject();
    if (!obj)
      continue;
    // The drawing's own records and the layout blocks cannot go.
    if (OdDbBlockTableRecord* btr = dynamic_cast<OdDbBlockTableRecord*>(obj.get())) {
      if (btr->isLayout())
        continue;
    }
    if (obj->isKindOf(OdDbSymbolTableRecord::desc()) && obj->subErase(true) != eOk)
      continue;
    result.append(id);
  }
  objectIds = result;
  // What the application keeps is taken out as well.
  if (const CVyDbExtension* extension = GetVyDbExtension())
    extension->purge(this, objectIds);
}
