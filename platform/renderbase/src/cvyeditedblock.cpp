#include "cvyeditedblock.h"

#include "DbDatabase.h"
#include "DbDatabaseReactor.h"
#include "DbEntity.h"
#include "OdError.h"
#include "StaticRxObject.h"

#include <map>

namespace
{
std::map<const OdDbDatabase*, OdDbObjectId>& editedBlocks()
{
  static std::map<const OdDbDatabase*, OdDbObjectId> map;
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
void Set(OdDbDatabase* db, const OdDbObjectId& block)
{
  if (!db)
    return;
  const bool known = editedBlocks().count(db) != 0;
  if (block.isNull()) {
    editedBlocks().erase(db);
    if (known)
      db->removeReactor(&farewell());
    return;
  }
  editedBlocks()[db] = block;
  if (!known)
    db->addReactor(&farewell());
}

OdDbObjectId Of(const OdDbDatabase* db)
{
  auto it = db ? editedBlocks().find(db) : editedBlocks().end();
  return it == editedBlocks().end() ? OdDbObjectId() : it->second;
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
