// Block table records, part two: anonymous names, the references of a block, attribute
// definitions and the draw order (sort entities table).

#include <algorithm>
#include <cwctype>
#include <set>

#include "DbAttributeDefinition.h"
#include "DbBlockNames.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbImpl.h"
#include "DbSortentsTable.h"
#include "RxInit.h"

// Numbers anonymous blocks, finds the references that lead to a block, and keeps the order in
// which a block's entities are drawn. The draw order is a plain id list that may be stale or
// partial: getFullDrawOrder checks it against the block on reading, and the editing methods start
// from that complete list and store a complete one. It lives in the block's extension dictionary
// and is made on demand.
ODRX_DXF_DEFINE_MEMBERS(OdDbSortentsTable, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "SORTENTSTABLE",
                        "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbSortentsTable, 2);

namespace
{
const OdChar kAnonymousLetters[] = L"UDXATE";
const OdChar kSortentsKey[] = L"ACAD_SORTENTS";
} // namespace

// Exactly two characters: "*u" is a pattern, while "*U12" is a finished name.
bool oddbIsAnonymousPattern(const OdString& name)
{
  return name.getLength() == 2 && name[0] == L'*' &&
         wcschr(kAnonymousLetters, static_cast<OdChar>(std::towupper(name[1]))) != nullptr;
}

// Reads pattern[1], so the pattern must have passed oddbIsAnonymousPattern. Each letter has its
// own numbering: with "*U3", "*u7" and "*D9" in the table, "*U" gives "*U8" and "*X" gives "*X1".
OdString oddbNextAnonymousName(const OdDbSymbolTable* pTable, const OdString& pattern)
{
  const OdChar letter = static_cast<OdChar>(std::towupper(pattern[1]));
  OdUInt64 highest = 0;
  // Erased records keep their names (they may come back), so they count too.
  for (OdDbSymbolTableIteratorPtr it = pTable->newIterator(true, false); !it->done(); it->step(true, false)) {
    OdDbSymbolTableRecordPtr rec = it->getRecord(OdDb::kForRead, true);
    if (!rec)
      continue;
    const OdString name = rec->getName();
    if (name.getLength() < 3 || name[0] != L'*' || static_cast<OdChar>(std::towupper(name[1])) != letter)
      continue;
    OdUInt64 n = 0;
    bool digits = true;
    for (int i = 2; i < name.getLength() && digits; ++i) {
      // The bound is tested before the multiplication: below 2^59, ten times n plus a digit still
      // fits 64 bits. A larger number or a stray character, as in "*U1A", drops the name from the
      // count.
      digits = name[i] >= L'0' && name[i] <= L'9' && n < (1ull << 59);
      n = n * 10 + static_cast<OdUInt64>(name[i] - L'0');
    }
    if (digits)
      highest = std::max(highest, n);
  }
  OdString result;
  result.format(L"*%lc%llu", static_cast<wchar_t>(letter), static_cast<unsigned long long>(highest + 1));
  return result;
}

void OdDbBlockTableRecord::setName(const OdString& name)
{
  // Outside a database there is no table to count in, so the pattern itself is stored as the name.
  if (oddbIsAnonymousPattern(name) && isDBRO()) {
    if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast(ownerId().openObject())) {
      OdDbSymbolTableRecord::setName(oddbNextAnonymousName(table, name));
      return;
    }
  }
  OdDbSymbolTableRecord::setName(name);
}

// Works outward from this block. If block A is referenced in B by r1, and B in a layout by r2,
// directOnly gives r1 alone, otherwise r1 and r2. A record outside a database gives an empty list.
void OdDbBlockTableRecord::getBlockReferenceIds(OdDbObjectIdArray& ids, bool directOnly, bool) const
{
  assertReadEnabled();
  ids.clear();
  OdDbDatabase* db = database();
  if (!db || !isDBRO())
    return;
  OdDbDatabaseImpl* d = OdDbDatabaseImpl::of(db);
  std::vector<OdDbObjectId> candidates;
  {
    // Only ids are collected under the lock; the objects are opened after it is released.
    std::lock_guard<std::recursive_mutex> lock(d->m_mutex);
    for (const auto& entry : d->m_objects)
      if (!OdDbObjectImpl::of(entry.second)->hidden() && entry.second->isKindOf(OdDbBlockReference::desc()))
        candidates.push_back(entry.second->objectId());
  }
  // Each reference with its block and the block that holds it.
  struct Ref
  {
    OdDbObjectId id, block, owner;
  };
  std::vector<Ref> refs;
  for (const OdDbObjectId& id : candidates)
    if (OdDbBlockReferencePtr br = OdDbBlockReference::cast(id.openObject()))
      refs.push_back(Ref{id, br->blockTableRecord(), br->ownerId()});
  // Blocks whose references count: this one, then (indirect) those holding a reference to one.
  std::set<OdDbObjectId> blocks{objectId()};
  std::vector<OdDbObjectId> pending{objectId()};
  std::set<OdDbObjectId> seen;
  while (!pending.empty()) {
    const OdDbObjectId block = pending.back();
    pending.pop_back();
    for (const Ref& ref : refs) {
      // The block is compared first: a reference marked as seen before its block comes up would be
      // lost.
      if (ref.block != block || !seen.insert(ref.id).second)
        continue;
      ids.append(ref.id);
      // A holder is queued once, so the loop ends even for blocks that hold each other.
      if (!directOnly && blocks.insert(ref.owner).second)
        pending.push_back(ref.owner);
    }
  }
}

bool OdDbBlockTableRecord::hasAttributeDefinitions() const
{
  for (OdDbObjectIteratorPtr it = newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr obj = it->objectId().openObject();
    if (obj && obj->isKindOf(OdDbAttributeDefinition::desc()))
      return true;
  }
  return false;
}

OdDbSortentsTablePtr OdDbBlockTableRecord::getSortentsTable(bool createIfNotFound)
{
  assertReadEnabled();
  if (OdDbDictionaryPtr dict = OdDbDictionary::cast(extensionDictionary().openObject())) {
    if (OdDbSortentsTablePtr table = OdDbSortentsTable::cast(dict->getAt(kSortentsKey, OdDb::kForWrite)))
      return table;
  }
  if (!createIfNotFound)
    return OdDbSortentsTablePtr();
  // Both checks come before anything is created, so a refused call leaves no empty dictionary
  // behind.
  if (!isDBRO())
    throw OdError(eNoDatabase);
  if (!isWriteEnabled())
    throw OdError(eNotOpenForWrite);
  createExtensionDictionary();
  OdDbDictionaryPtr dict = extensionDictionary().safeOpenObject(OdDb::kForWrite);
  OdDbSortentsTablePtr table = OdDbSortentsTable::createObject();
  // Without the block id getFullDrawOrder finds no entities; the still empty list stands for the
  // block's own order.
  table->setBlockId(objectId());
  dict->setAt(kSortentsKey, table);
  return table;
}

// ---------------------------------------------------------------------------------------------
OdDbSortentsTable::OdDbSortentsTable() = default;

OdDbObjectId OdDbSortentsTable::blockId() const
{
  assertReadEnabled();
  return m_blockId;
}

void OdDbSortentsTable::setBlockId(const OdDbObjectId& blockId)
{
  assertWriteEnabled();
  m_blockId = blockId;
}

// Stored ids come first, without strangers and repeats, then the entities the list lacks, in block
// order. For a block a, b, c, d and a stored c, x, a, c the result is c, a, b, d.
void OdDbSortentsTable::getFullDrawOrder(OdDbObjectIdArray& ids) const
{
  assertReadEnabled();
  ids.clear();
  OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(m_blockId.openObject());
  if (!btr)
    return;
  std::vector<OdDbObjectId> entities;
  for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step())
    entities.push_back(it->objectId());
  const std::set<OdDbObjectId> inBlock(entities.begin(), entities.end());
  std::set<OdDbObjectId> placed;
  for (const OdDbObjectId& id : m_order)
    if (inBlock.count(id) && placed.insert(id).second)
      ids.append(id);
  for (const OdDbObjectId& id : entities)
    if (!placed.count(id))
      ids.append(id);
}

void OdDbSortentsTable::setFullOrder(const OdDbObjectIdArray& order)
{
  assertWriteEnabled();
  m_order = order;
}

// The given entities trade the places they already hold; the rest stay put. In a, b, c, d, e the
// ids e, b hold places 4 and 1; sorted to 1 and 4, these give a, e, c, d, b. An unknown or
// repeated id throws before anything is stored.
void OdDbSortentsTable::setRelativeDrawOrder(const OdDbObjectIdArray& ids)
{
  OdDbObjectIdArray order;
  getFullDrawOrder(order);
  std::vector<unsigned int> slots;
  std::set<OdDbObjectId> given;
  for (const OdDbObjectId& id : ids) {
    const auto at = std::find(order.begin(), order.end(), id);
    if (at == order.end() || !given.insert(id).second)
      throw OdError(eInvalidInput);
    slots.push_back(static_cast<unsigned int>(at - order.begin()));
  }
  std::sort(slots.begin(), slots.end());
  for (std::size_t i = 0; i < slots.size(); ++i)
    order[slots[i]] = ids[static_cast<unsigned int>(i)];
  setFullOrder(order);
}

// The front of the list is the bottom. Moved entities keep the order they had, not that of ids: in
// a, b, c, d the ids d, b give b, d, a, c. Ids foreign to the block are ignored.
void OdDbSortentsTable::moveToBottom(const OdDbObjectIdArray& ids)
{
  OdDbObjectIdArray order;
  getFullDrawOrder(order);
  OdDbObjectIdArray result;
  const std::set<OdDbObjectId> moved(ids.begin(), ids.end());
  for (const OdDbObjectId& id : order)
    if (moved.count(id))
      result.append(id);
  for (const OdDbObjectId& id : order)
    if (!moved.count(id))
      result.append(id);
  setFullOrder(result);
}

// The same split with the moved ones last: a, c, b, d for that example.
void OdDbSortentsTable::moveToTop(const OdDbObjectIdArray& ids)
{
  OdDbObjectIdArray order;
  getFullDrawOrder(order);
  OdDbObjectIdArray result;
  const std::set<OdDbObjectId> moved(ids.begin(), ids.end());
  for (const OdDbObjectId& id : order)
    if (!moved.count(id))
      result.append(id);
  for (const OdDbObjectId& id : order)
    if (moved.count(id))
      result.append(id);
  setFullOrder(result);
}

OdResult OdDbSortentsTable::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_blockId = pFiler->rdSoftPointerId();
  m_order.clear();
  const OdInt32 count = pFiler->rdInt32();
  for (OdInt32 i = 0; i < count; ++i)
    m_order.append(pFiler->rdSoftPointerId());
  return eOk;
}

// The count goes before the ids, as dwgInFields needs it to know how many to read.
void OdDbSortentsTable::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrSoftPointerId(m_blockId);
  pFiler->wrInt32(static_cast<OdInt32>(m_order.size()));
  for (const OdDbObjectId& id : m_order)
    pFiler->wrSoftPointerId(id);
}
