/*
 * Holds, per drawing, the id of a block under edit with an original id beside it, and answers from
 * them which objects and spaces the edit covers. Set makes, replaces or ends an entry, and the
 * queries read it from one map shared by the whole program. While an entry exists a reactor is
 * attached to its drawing, so the entry goes when the drawing does. Without an entry nothing is
 * restricted: Reaches is true, SpaceFor returns its input and WouldHoldItself is false.
 */
#include "cvyeditedblock.h"

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDatabaseReactor.h"
#include "DbEntity.h"
#include "OdError.h"
#include "StaticRxObject.h"

#include <map>
#include <set>
#include <vector>

namespace
{
struct Edited
{
  OdDbObjectId block;
  OdDbObjectId original;
};
std::map<const OdDbDatabase*, Edited>& editedBlocks()
{
  static std::map<const OdDbDatabase*, Edited> map;
  return map;
}

// A drawing that goes while its session is open (the program ends in it) takes its entry along:
// a drawing made later at the same address is no session's.
class Farewell : public OdStaticRxObject<OdDbDatabaseReactor>
{
public:
  void goodbye(const OdDbDatabase* db) override { editedBlocks().erase(db); }
};
Farewell& farewell()
{
  static Farewell reactor;
  return reactor;
}
} // namespace

namespace VyEditedBlock
{
void Set(OdDbDatabase* db, const OdDbObjectId& block, const OdDbObjectId& original)
{
  if (!db)
    return;
  // Read before the map changes: replacing an entry must not attach the reactor a second time, and
  // ending one detaches it only if it was attached.
  const bool known = editedBlocks().count(db) != 0;
  if (block.isNull()) {
    editedBlocks().erase(db);
    if (known)
      db->removeReactor(&farewell());
    return;
  }
  editedBlocks()[db] = Edited{block, original};
  if (!known)
    db->addReactor(&farewell());
}

OdDbObjectId Of(const OdDbDatabase* db)
{
  auto it = db ? editedBlocks().find(db) : editedBlocks().end();
  return it == editedBlocks().end() ? OdDbObjectId() : it->second.block;
}

bool Reaches(const OdDbObjectId& id)
{
  if (id.isNull() || editedBlocks().empty())
    return true;
  const OdDbObjectId block = Of(id.database());
  if (block.isNull())
    return true;
  try {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead, true).get());
    if (entity.isNull())
      return true;
    // The direct owner is tried first, then one level up, which is as deep as this looks.
    const OdDbObjectId owner = entity->ownerId();
    if (owner == block)
      return true;
    // An attribute or an old-form vertex goes with the entity that owns it.
    OdDbEntityPtr container = OdDbEntity::cast(owner.openObject(OdDb::kForRead, true).get());
    return !container.isNull() && container->ownerId() == block;
  } catch (const OdError&) {
    return false;
  }
}

OdDbObjectId SpaceFor(const OdDbDatabase* db, const OdDbObjectId& space)
{
  const OdDbObjectId block = Of(db);
  if (block.isNull() || space.isNull() || space == block)
    return space;
  try {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(space.openObject().get());
    // Only a layout's space is swapped for the edited block; an ordinary block definition stays
    // the target.
    return !record.isNull() && record->isLayout() ? block : space;
  } catch (const OdError&) {
    return space;
  }
}

bool Holds(const OdDbObjectId& block, const OdDbObjectId& other)
{
  if (block.isNull() || other.isNull())
    return false;
  // Each block is walked once: a drawing whose blocks already hold each other ends too.
  std::set<OdDbObjectId> seen{block};
  std::vector<OdDbObjectId> queue{block};
  try {
    while (!queue.empty()) {
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(queue.back().openObject().get());
      queue.pop_back();
      for (OdDbObjectIteratorPtr it = record.isNull() ? OdDbObjectIteratorPtr() : record->newIterator();
           !it.isNull() && !it->done(); it->step()) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->objectId().openObject().get());
        const OdDbObjectId inner = reference.isNull() ? OdDbObjectId() : reference->blockTableRecord();
        if (inner == other)
          return true;
        if (!inner.isNull() && seen.insert(inner).second)
          queue.push_back(inner);
      }
    }
  } catch (const OdError&) {
  }
  return false;
}

bool WouldHoldItself(const OdDbObjectId& block)
{
  // True when a reference to this block, placed in the edited one, would close a loop. If A is
  // edited and B already contains A, then B gives true through Holds, and A itself gives true by
  // equality.
  auto it = block.isNull() ? editedBlocks().end() : editedBlocks().find(block.database());
  if (it == editedBlocks().end())
    return false;
  for (const OdDbObjectId& edited : {it->second.block, it->second.original})
    if (!edited.isNull() && (block == edited || Holds(block, edited)))
      return true;
  return false;
}
} // namespace VyEditedBlock
