/*
 * Carries customizable blocks through clone operations. Before ids are translated, the reactor
 * finds the masters behind the cloned blocks and clones their graphs, plus masters that were not
 * cloned themselves; at the end it registers the clones in the destination storage, and on an
 * abort it erases what it added. A context per source database links these steps. Finished masters
 * are handed to the watcher, which queues them until an evaluation rebuilds their instance blocks.
 */
#include "VyCustBlockDeepClone.h"

#include "cvyobjectannotationcontext.h"

#include "VyDbCustBlockStorage.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"

#include <algorithm>

namespace
{
// The first watcher constructed, not owned here; null while there is none.
CVyCustBlockDeepCloneEvalWatcher* s_watcher = nullptr;

// False means the map has no entry for the id. An entry may also point to an object that was there
// before, which is why the cloned flag is returned apart from the value.
bool lookUp(const OdDbIdMapping& map, const OdDbObjectId& id, OdDbObjectId& value, bool& cloned)
{
  OdDbIdPair pair(id);
  if (!map.compute(pair))
    return false;
  value = pair.value();
  cloned = pair.isCloned();
  return true;
}

bool isCloned(const OdDbIdMapping& map, const OdDbObjectId& id)
{
  OdDbObjectId value;
  bool cloned = false;
  return lookUp(map, id, value, cloned) && cloned && !value.isNull();
}

// Returns the target even if it was not cloned, such as a block the destination already had; null
// when there is no entry.
OdDbObjectId mapped(const OdDbIdMapping& map, const OdDbObjectId& id)
{
  OdDbObjectId value;
  bool cloned = false;
  return lookUp(map, id, value, cloned) ? value : OdDbObjectId();
}

// A deep clone works within one database, a wblock clone across two. Both are told that the object
// is not a primary one, as it only comes along with others.
void cloneInto(OdDbObject* object, OdDbObject* owner, OdDbIdMapping& map)
{
  if (map.origDb() == map.destDb())
    object->deepClone(owner, map, false);
  else
    object->wblockClone(owner, map, false);
}

void eraseClone(const OdDbIdMapping& map, const OdDbObjectId& id)
{
  // Only objects this operation created are erased; an existing object that the map merely points
  // to stays.
  if (!isCloned(map, id))
    return;
  OdDbObjectPtr clone = mapped(map, id).openObject(OdDb::kForWrite);
  if (!clone.isNull())
    clone->erase(true);
}
} // namespace

CVyCustBlockDeepCloneReactor::CVyCustBlockDeepCloneReactor() = default;
CVyCustBlockDeepCloneReactor::~CVyCustBlockDeepCloneReactor() = default;

// Cloning instances A and B of master M gives instances (A,M) and (B,M) and the single master M;
// cloning only M gives M and no instances. False means there is nothing to follow.
bool CVyCustBlockDeepCloneReactor::GetBlocks(OdDbIdMapping& idMap, OdDbObjectIdArray& masters,
                                             std::vector<std::pair<OdDbObjectId, OdDbObjectId>>& instances)
{
  CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(idMap.origDb(), OdDb::kForRead, false);
  if (storage.isNull())
    return false;
  OdDbIdMappingIterPtr it = idMap.newIterator();
  for (it->start(); !it->done(); it->next()) {
    OdDbIdPair pair;
    if (!it->getMap(pair) || !pair.isCloned() || !storage->IsBlockCustomizable(pair.key()))
      continue;
    if (OdDbBlockTableRecord::cast(pair.key().openObject(OdDb::kForRead).get()).isNull())
      continue;
    OdDbObjectId master;
    if (!storage->GetMasterBlockId(pair.key(), master) || master.isNull())
      continue;
    if (master != pair.key())
      instances.emplace_back(pair.key(), master);
    if (!masters.contains(master))
      masters.append(master);
  }
  return !masters.isEmpty();
}

void CVyCustBlockDeepCloneReactor::beginDeepCloneXlation(OdDbIdMapping& idMap)
{
  OdDbObjectIdArray masters;
  std::vector<std::pair<OdDbObjectId, OdDbObjectId>> instances;
  if (!GetBlocks(idMap, masters, instances))
    return;
  OdDbDatabase* source = idMap.origDb();
  // Drops a context left by an earlier operation on this database, so that the new one starts
  // empty.
  m_contexts.erase(source);
  CVyDbCustBlockStoragePtr sourceStorage = CVyDbCustBlockStorage::GetStorage(source, OdDb::kForRead, false);
  if (sourceStorage.isNull())
    return;
  std::unique_ptr<Context> context(new Context);
  for (const OdDbObjectId& master : masters) {
    // Stays null for a master without a graph; opening it below then fails and the graph step is
    // skipped.
    OdDbObjectId graph;
    sourceStorage->GetMasterBlockGraphId(master, graph);
    context->masters.emplace_back(master, graph);
  }
  context->instances = instances;
  for (const auto& instance : instances) {
    const OdDbObjectId& master = instance.second;
    // Several instances may share a master, and it may be cloned already; either way it is cloned
    // at most once.
    if (isCloned(idMap, master) || context->clonedMasters.contains(master))
      continue;
    OdDbObjectPtr block = master.openObject(OdDb::kForRead);
    if (block.isNull())
      continue;
    // The clone needs the destination's block table as its owner, found through the map; with no
    // such entry the master stays behind.
    OdDbObjectPtr table = mapped(idMap, block->ownerId()).openObject(OdDb::kForWrite);
    if (table.isNull())
      continue;
    cloneInto(block.get(), table.get(), idMap);
    context->clonedMasters.append(master);
  }
  const OdDbObjectId sourceStorageId = sourceStorage->objectId();
  CVyDbCustBlockStoragePtr destination = CVyDbCustBlockStorage::GetStorage(idMap.destDb(), OdDb::kForWrite, true);
  if (!destination.isNull()) {
    OdDbIdPair storagePair(sourceStorageId);
    // Lets references to the source storage translate to the destination's storage. Within one
    // database both ids are equal and no pair is needed.
    if (destination->objectId() != sourceStorageId && !idMap.compute(storagePair))
      idMap.assign(OdDbIdPair(sourceStorageId, destination->objectId(), true, true));
    for (const auto& master : context->masters) {
      OdDbObjectPtr graph = master.second.openObject(OdDb::kForRead);
      if (graph.isNull())
        continue;
      cloneInto(graph.get(), destination.get(), idMap);
      // The pair is a copy of the map's entry, so the changed flag has to be assigned back to take
      // effect.
      OdDbIdPair pair(master.second);
      if (idMap.compute(pair)) {
        pair.setIsPrimary(true);
        idMap.assign(pair);
      }
    }
  }
  m_contexts[source] = std::move(context);
}

void CVyCustBlockDeepCloneReactor::endDeepClone(OdDbIdMapping& idMap)
{
  auto found = m_contexts.find(idMap.origDb());
  if (found == m_contexts.end())
    return;
  CVyDbCustBlockStoragePtr destination = CVyDbCustBlockStorage::GetStorage(idMap.destDb(), OdDb::kForWrite, true);
  if (destination.isNull())
    return;
  // Taken out of the map before the work starts, so one context serves one end of a clone.
  std::unique_ptr<Context> context = std::move(found->second);
  m_contexts.erase(found);
  // Each master of the destination with the blocks that came with it, and whether their master
  // came along too.
  std::map<OdDbObjectId, std::vector<std::pair<bool, OdDbObjectId>>> noted;
  // Let go here because the instance loop opens the same storage again for read.
  destination.release();
  for (const auto& master : context->masters) {
    if (!isCloned(idMap, master.first)) {
      // Without a cloned master its graph would have no block to belong to, so the graph's clone
      // goes too.
      eraseClone(idMap, master.second);
      continue;
    }
    const OdDbObjectId clone = mapped(idMap, master.first);
    CVyDbCustBlockStorage::CopyMasterBlock(master.first, clone, idMap);
    // Makes an entry even when no instance came along, so the watcher still hears of this master.
    noted[clone];
  }
  for (const auto& instance : context->instances) {
    if (!isCloned(idMap, instance.first))
      continue;
    const OdDbObjectId block = mapped(idMap, instance.first);
    {
      // The inner scope closes the storage before CopyBlockInstance runs. A block that is already
      // customizable there is passed over.
      CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(idMap.destDb(), OdDb::kForRead, false);
      if (storage.isNull() || storage->IsBlockCustomizable(block))
        continue;
    }
    const OdDbObjectId master = mapped(idMap, instance.second);
    if (master.isNull())
      continue;
    CVyDbCustBlockStorage::CopyBlockInstance(instance.first, master, block, idMap);
    noted[master].emplace_back(isCloned(idMap, instance.second), block);
  }
  // An annotative block is set so again in its new drawing, so that the drawing knows it.
  for (const auto& entry : noted)
    for (const auto& b : entry.second) {
      bool annotative = false;
      if (CVyObjectAnnotationContext::IsAnnotative(b.second, &annotative) && annotative)
        CVyObjectAnnotationContext::SetAnnotative(b.second, true, false);
    }
  if (CVyCustBlockDeepCloneEvalWatcher* watcher = CVyCustBlockDeepCloneEvalWatcher::Get())
    for (const auto& entry : noted) {
      CVyCustBlockDeepCloneEvalWatcher::Data data;
      data.database = idMap.destDb();
      data.master = entry.first;
      // True for an empty list as well. With (true,B1) and (false,B2) it is false and only B2 is
      // passed on; with both true, B1 and B2 are.
      const bool allCloned = std::all_of(entry.second.begin(), entry.second.end(),
                                         [](const std::pair<bool, OdDbObjectId>& b) { return b.first; });
      data.masterWasCloned = allCloned;
      for (const auto& b : entry.second)
        if (allCloned || !b.first)
          data.blocks.append(b.second);
      watcher->EvaluateBlockInstances(data);
    }
}

// Erases the graph clones and the masters that beginDeepCloneXlation cloned on its own; masters
// cloned by the operation itself are not touched.
void CVyCustBlockDeepCloneReactor::abortDeepClone(OdDbIdMapping& idMap)
{
  auto found = m_contexts.find(idMap.origDb());
  if (found == m_contexts.end())
    return;
  if (CVyDbCustBlockStorage::GetStorage(idMap.destDb(), OdDb::kForWrite, false).isNull())
    return;
  for (const auto& master : found->second->masters)
    eraseClone(idMap, master.second);
  for (const OdDbObjectId& master : found->second->clonedMasters)
    eraseClone(idMap, master);
  m_contexts.erase(found);
}

void CVyCustBlockDeepCloneReactor::endInsert(OdDbDatabase* toDb)
{
  CVyDocument* active = ACTIVE_DOCUMENT();
  CVyCustBlockDeepCloneEvalWatcher* watcher = CVyCustBlockDeepCloneEvalWatcher::Get();
  // Evaluates at once only if the insert went into the active document's database.
  if (watcher && active && toDb && static_cast<OdDbDatabase*>(active->GetVyDatabase()) == toDb)
    watcher->Evaluate(toDb);
}

CVyCustBlockDeepCloneEvalWatcher::CVyCustBlockDeepCloneEvalWatcher()
{
  // A later watcher does not replace the first, and the destructor clears the pointer only for the
  // one registered.
  if (!s_watcher)
    s_watcher = this;
}

CVyCustBlockDeepCloneEvalWatcher::~CVyCustBlockDeepCloneEvalWatcher()
{
  if (s_watcher == this)
    s_watcher = nullptr;
}

CVyCustBlockDeepCloneEvalWatcher* CVyCustBlockDeepCloneEvalWatcher::Get() { return s_watcher; }

void CVyCustBlockDeepCloneEvalWatcher::OperationEvaluate(CVyDocument* document)
{
  if (!document)
    return;
  if (OdDbDatabase* db = document->GetVyDatabase())
    Evaluate(db);
}

void CVyCustBlockDeepCloneEvalWatcher::DatabaseToBeDestroyed(OdDbDatabase* database)
{
  // The entries hold plain database pointers, which would dangle once the database is gone.
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                 [database](const Data& d) { return d.database == database; }),
                  m_pending.end());
}

// Only queues: the blocks are rebuilt when Evaluate runs for their database.
void CVyCustBlockDeepCloneEvalWatcher::EvaluateBlockInstances(const Data& data) { m_pending.push_back(data); }

void CVyCustBlockDeepCloneEvalWatcher::Evaluate(OdDbDatabase* database)
{
  std::vector<Data> taken;
  // The loop below runs over a list of its own, so an update that queues new entries cannot
  // invalidate its iteration.
  taken.swap(m_pending);
  if (CVyDbCustBlockStorage::GetStorage(database, OdDb::kForWrite, false).isNull())
    return;
  for (const Data& data : taken)
    if (data.database == database)
      CVyDbCustBlockStorage::UpdateBlockInstances(data.master, &data.blocks, data.masterWasCloned);
}
