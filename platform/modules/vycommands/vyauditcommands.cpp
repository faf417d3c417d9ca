#include "vyauditcommands.h"

#include <vector>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbExtension.h"
#include "DbMText.h"
#include "DbSymbolTable.h"
#include "OdError.h"
#include "ResBuf.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
void addRecords(OdDbDatabase* db, const OdDbObjectId& tableId, const std::vector<OdDbObjectId>& fixed,
                OdDbObjectIdArray& candidates)
{
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  if (table.isNull())
    return;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    const OdDbObjectId id = it->getRecordId();
    bool isFixed = false;
    for (const OdDbObjectId& f : fixed)
      isFixed = isFixed || f == id;
    if (isFixed)
      continue;
    // Layout blocks and references to other drawings are not purged.
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject()))
      if (block->isLayout() || block->isFromExternalReference() || block->objectId() == db->getModelSpaceId() ||
          block->objectId() == db->getPaperSpaceId())
        continue;
    candidates.append(id);
  }
}

// What a purge may consider: the records of the tables, but the drawing's own fixed ones, and the
// entries of the named object dictionary.
OdDbObjectIdArray purgeCandidates(OdDbDatabase* db)
{
  const std::vector<OdDbObjectId> fixed = {
    db->getLayerZeroId(),        db->getLinetypeByLayerId(),  db->getLinetypeByBlockId(),
    db->getLinetypeContinuousId(), db->getTextStyleStandardId(), db->getDimStyleStandardId(),
    db->getRegAppAcadId()};
  OdDbObjectIdArray candidates;
  for (const OdDbObjectId& table : {db->getBlockTableId(), db->getLayerTableId(), db->getLinetypeTableId(),
                                    db->getTextStyleTableId(), db->getDimStyleTableId(), db->getRegAppTableId()})
    addRecords(db, table, fixed, candidates);
  // Without the program's extension nothing would keep the drawing's own dictionaries.
  if (!GetVyDbExtension())
    return candidates;
  if (OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject()))
    for (OdDbDictionaryIteratorPtr it = named->newIterator(); !it->done(); it->next())
      candidates.append(it->objectId());
  return candidates;
}
} // namespace

int Purge(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  openUndoStep(db);
  int total = 0;
  // Records that go can free others (a block's layer, a layer's linetype): again until nothing
  // more goes. Every pass but the last erases at least one of the first pass's candidates, so
  // there are never more passes than those.
  unsigned int passesLeft = 0;
  for (bool first = true;; first = false) {
    OdDbObjectIdArray ids = purgeCandidates(db);
    if (first)
      passesLeft = ids.size() + 1;
    if (passesLeft-- == 0)
      break;
    db->purge(ids);
    std::vector<unsigned int> counts(ids.size(), 0u);
    if (CVyDbExtension* extension = GetVyDbExtension())
      if (!ids.isEmpty())
        extension->countHardReferences(db, ids, counts.data());
    int erased = 0;
    for (unsigned int i = 0; i < ids.size(); ++i) {
      if (counts[i] != 0)
        continue;
      try {
        OdDbObjectPtr object = ids[i].openObject(OdDb::kForWrite);
        if (object && object->erase() == eOk)
          ++erased;
      } catch (const OdError&) {
        // Kept: what the drawing does not let go stays.
      }
    }
    total += erased;
    if (erased == 0)
      break;
  }
  say(io, total == 1 ? QStringLiteral("1 object purged.") : QStringLiteral("%1 objects purged.").arg(total));
  return RTNORM;
}

int Audit(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  const bool fix = io->getKeyword(L"Fix any errors detected? [Yes/No] <N>: ", L"Yes No", 1) == 0;
  CVyDbExtension* extension = GetVyDbExtension();
  int found = 0;
  if (fix)
    openUndoStep(db);
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject());
  if (blocks && extension)
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
      if (block.isNull() || block->isFromExternalReference())
        continue;
      for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step()) {
        OdDbMTextPtr text = OdDbMText::cast(e->entity());
        if (text.isNull())
          continue;
        OdString contents = text->contents();
        if (!extension->AuditMTextContents(contents))
          continue;
        ++found;
        if (fix) {
          OdDbMTextPtr writable = OdDbMText::cast(e->objectId().openObject(OdDb::kForWrite));
          if (writable)
            writable->setContents(contents);
        }
      }
    }
  say(io, QStringLiteral("%1 MText contents %2.").arg(found).arg(fix ? QStringLiteral("fixed")
                                                                      : QStringLiteral("to fix")));
  return RTNORM;
}
} // namespace vycommands
