#include "cvyeditedblock.h"

#include "DbEntity.h"
#include "OdError.h"

#include <map>

namespace
{
std::map<const OdDbDatabase*, OdDbObjectId>& editedBlocks()
{
  static std::map<const OdDbDatabase*, OdDbObjectId> map;
  return map;
}
} // namespace

namespace VyEditedBlock
{
void Set(OdDbDatabase* db, const OdDbObjectId& block)
{
  if (!db)
    return;
  if (block.isNull())
    editedBlocks().erase(db);
  else
    editedBlocks()[db] = block;
}

OdDbObjectId Of(const OdDbDatabase* db)
{
  auto it = db ? editedBlocks().find(db) : editedBlocks().end();
  if (it == editedBlocks().end())
    return OdDbObjectId();
  // A drawing gone and another made at its address is no session's.
  if (it->second.database() != db) {
    editedBlocks().erase(it);
    return OdDbObjectId();
  }
  return it->second;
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
} // namespace VyEditedBlock
