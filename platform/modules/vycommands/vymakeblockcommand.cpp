/*
 * Makes a block from selected objects, or redefines an existing one, behind two commands that
 * differ in whether the fate of the originals is asked. makeBlock() collects the name, base point,
 * objects and that choice first, and opens the undo step after the last question, so giving up at
 * a question leaves the drawing unchanged. Then the definition is created or emptied, the objects
 * are cloned into it, and the originals are kept, deleted, or replaced by a reference. Objects
 * that would make the redefined block contain itself are sorted out during the selection.
 */
#include "vymakeblockcommand.h"

#include <map>
#include <set>
#include <vector>

#include <QStringList>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbIdMapping.h"
#include "DbSelectionSet.h"
#include "OdError.h"
#include "StaticRxObject.h"
#include "cvypointrequests.h"
#include "cvystring.h"
#include "vyblockcommands.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

constexpr int kMaxNameLength = 255;
// How many names "?" lists before it says how many more there are.
constexpr int kListed = 200;

// Why the name cannot name a block; empty when it can.
QString nameFault(const QString& name)
{
  // The tests run from the most specific message to the general one: the leading "*" comes before
  // the forbidden characters, which include it, so such a name gets its own explanation.
  if (name.isEmpty())
    return QStringLiteral("A block name cannot be empty.");
  if (name.size() > kMaxNameLength)
    return QStringLiteral("A block name has at most %1 characters.").arg(kMaxNameLength);
  if (name.startsWith(QLatin1Char('*')))
    return QStringLiteral("\"%1\" is not a valid block name: names starting with * are the drawing's own.").arg(name);
  static const QString kForbidden = QStringLiteral("<>/\\\":;?*|,=`");
  // Control characters, with codes below 32, are refused with the same message as the listed ones.
  for (const QChar c : name)
    if (kForbidden.contains(c) || c.unicode() < 32)
      return QStringLiteral("\"%1\" is not a valid block name: it may not hold any of < > / \\ \" : ; ? * | , = `.")
        .arg(name);
  if (name != name.trimmed())
    return QStringLiteral("\"%1\" is not a valid block name: it may not begin or end with a blank.").arg(name);
  return QString();
}

void listBlocks(OdEdUserIO* io, OdDbDatabase* db)
{
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  QStringList names;
  int more = 0;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->getRecordId().openObject());
    if (record.isNull() || record->isLayout() || record->isAnonymous())
      continue;
    // Counting goes on past the limit: with 250 blocks, 200 are listed and the second line says 50
    // more. The names keep the order of the table.
    if (names.size() < kListed)
      names << text(record->getName());
    else
      ++more;
  }
  say(io, names.isEmpty() ? QStringLiteral("The drawing has no blocks.")
                          : QStringLiteral("Defined blocks: %1").arg(names.join(QStringLiteral(", "))));
  if (more)
    say(io, QStringLiteral("... and %1 more.").arg(more));
}

// The name of the new block, and the block of that name the drawing holds already (null when
// none). False when the user gave none, or would not redefine the one there is.
bool askName(OdEdCommandContext* context, OdEdUserIO* io, OdDbDatabase* db, QString& name, OdDbObjectId& existing)
{
  for (;;) {
    name = unquoted(text(io->getString(L"Enter block name or [?]: ", 1)));
    if (name.isEmpty())
      return false;
    // Must come before nameFault(), which would refuse "?" as a forbidden character.
    if (name == QLatin1String("?")) {
      listBlocks(io, db);
      continue;
    }
    const QString fault = nameFault(name);
    if (!fault.isEmpty()) {
      refuse(context, io, fault);
      continue;
    }
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    // Assigned anew on each round, so the id of a name refused earlier does not linger when the
    // next name is free.
    existing = table->getAt(CVyString(name).toOdString());
    if (existing.isNull())
      return true;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(existing.openObject());
    if (record.isNull() || record->isLayout() || record->isFromExternalReference()) {
      refuse(context, io, QStringLiteral("\"%1\" names a layout or an external reference; it cannot be redefined.").arg(name));
      continue;
    }
    // From here on the messages use the stored spelling, not the typed one.
    name = text(record->getName());
    const OdString question =
      CVyString(QStringLiteral("Block \"%1\" already exists. Redefine it? [Yes/No] <No>: ").arg(name)).toOdString();
    // Yes is index 0 in the keyword list, and any other index counts as No. The id in existing
    // stays set after No, so the caller must go by the return value.
    return io->getKeyword(question, L"Yes No", 1) == 0;
  }
}

// Whether the block holds a reference to target at any depth of its references (each block
// looked into once, so a drawing whose blocks already hold each other ends too).
bool holdsBlock(const OdDbObjectId& block, const OdDbObjectId& target)
{
  // Walks the references with a stack instead of recursion. If A holds B and B holds the target, A
  // is taken off, B is pushed, and the target is found inside B. A block equal to the target is
  // not reported for that alone; askObjects() tests that case itself.
  std::vector<OdDbObjectId> pending{block};
  std::set<OdDbObjectId> seen{block};
  while (!pending.empty()) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(pending.back().openObject());
    pending.pop_back();
    if (record.isNull())
      continue;
    for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->objectId().openObject());
      if (reference.isNull())
        continue;
      const OdDbObjectId inner = reference->blockTableRecord();
      if (inner == target)
        return true;
      // insert() reports whether the id is new, so a block used by many references is queued once,
      // and a loop of blocks cannot keep the walk going.
      if (!inner.isNull() && seen.insert(inner).second)
        pending.push_back(inner);
    }
  }
  return false;
}

// The selected entities, without one that refers to the block at any depth (a block cannot
// hold itself): those left out are said, each by the block that would hold it, before anything
// changes.
OdDbObjectIdArray askObjects(OdEdUserIO* io, const OdDbObjectId& block, const QString& name,
                             int& selfReferences)
{
  OdDbObjectIdArray ids;
  selfReferences = 0;
  OdDbSelectionSetPtr selection = io->select(L"Select objects: ");
  if (selection.isNull())
    return ids;
  // Counted per holder so that many references to one block give a single message.
  std::map<QString, int> nested; // by the block that holds this one
  for (const OdDbObjectId& id : selection->objectIdArray()) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    if (entity.isNull())
      continue;
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity.get());
    // A block that is being made has no id yet, so nothing can refer to it and the test is needed
    // for a redefinition alone.
    if (!block.isNull() && !reference.isNull()) {
      const OdDbObjectId inner = reference->blockTableRecord();
      // Direct references are just counted here and reported by the caller; indirect ones are
      // reported below with the name of their holder.
      if (inner == block) {
        ++selfReferences;
        continue;
      }
      if (holdsBlock(inner, block)) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(inner.openObject());
        ++nested[record.isNull() ? QString() : text(record->getName())];
        continue;
      }
    }
    ids.append(id);
  }
  for (const auto& [holder, count] : nested)
    say(io,
        QStringLiteral("%1 reference(s) to block %2 left out: %2 holds block %3, which would hold itself.")
          .arg(count)
          .arg(holder, name));
  return ids;
}

// What happens to the selected objects after they were copied into the block: they stay, they give
// way to a reference to the block, or they are erased.
enum class Keep
{
  kRetain,
  kConvert,
  kDelete
};

// Ends normally when no name is given, a redefinition is declined or nothing usable is selected;
// these are choices of the user, not errors.
int makeBlock(OdEdCommandContext* context, bool askKeep)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db) {
    say(io, QStringLiteral("There is no drawing to make a block in."));
    return RTERROR;
  }
  QString name;
  OdDbObjectId existing;
  if (!askName(context, io, db, name, existing))
    return RTNORM;
  CVyPointRequests* requests = dynamic_cast<CVyPointRequests*>(io);
  OdGePoint3d base;
  if (!pointOrEmpty(io, requests, L"Specify insertion base point: ", nullptr, OdString::kEmpty, base))
    return RTNONE;
  int selfReferences = 0;
  const OdDbObjectIdArray ids = askObjects(io, existing, name, selfReferences);
  if (selfReferences)
    say(io, QStringLiteral("%1 reference(s) to block %2 left out: a block cannot hold itself.").arg(selfReferences).arg(name));
  if (ids.isEmpty()) {
    say(io, QStringLiteral("Nothing selected; block %1 not %2.").arg(name, existing.isNull() ? "made" : "redefined"));
    return RTNORM;
  }
  // Stands when the question is not asked, so MakeBlockCommandLine erases the originals and puts
  // no reference in their place.
  Keep keep = Keep::kDelete;
  if (askKeep) {
    const int answer = io->getKeyword(L"Objects [Retain/Convert to block/Delete] <Convert to block>: ",
                                      L"Retain Convert Delete", 1);
    // The answers follow the keyword order, 0, 1 and 2; anything but Retain and Delete falls to
    // Convert, the default the prompt shows.
    keep = answer == 0 ? Keep::kRetain : answer == 2 ? Keep::kDelete : Keep::kConvert;
  }
  openUndoStep(db);
  try {
    OdDbObjectId blockId = existing;
    if (blockId.isNull()) {
      OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
      record->setName(CVyString(name).toOdString());
      record->setOrigin(base);
      blockId = table->add(record);
    } else {
      // The old contents go; the references to the block show the new ones.
      OdDbBlockTableRecordPtr record = blockId.safeOpenObject(OdDb::kForWrite);
      // The ids are gathered before anything is erased, so the iterator does not walk contents
      // that change under it.
      std::vector<OdDbObjectId> old;
      for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
        old.push_back(it->objectId());
      for (const OdDbObjectId& id : old)
        if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite))
          object->erase();
      record->setOrigin(base);
    }
    OdStaticRxObject<OdDbIdMapping> mapping;
    // The copies must exist before the originals are erased below.
    db->deepCloneObjects(ids, blockId, mapping);
    if (keep != Keep::kRetain) {
      if (const int kept = EraseObjects(ids))
        say(io, QStringLiteral("%1 could not be deleted.").arg(kept));
    }
    // The reference is placed at the same point that became the block's origin, unscaled and
    // unturned, so the geometry appears exactly where the originals were.
    if (keep == Keep::kConvert) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
      reference->setDatabaseDefaults(db);
      reference->setBlockTableRecord(blockId);
      reference->setPosition(base);
      OdDbBlockTableRecordPtr space = currentSpace(db).safeOpenObject(OdDb::kForWrite);
      space->appendOdDbEntity(reference);
    }
  } catch (const OdError& error) {
    say(io, QStringLiteral("Block %1 could not be made: %2").arg(name, text(error.description())));
    return RTERROR;
  }
  // Counts the objects passed to the cloning, so references left out earlier are not included.
  say(io, QStringLiteral("Block %1 %2 of %3 object(s).")
            .arg(name, existing.isNull() ? QStringLiteral("made") : QStringLiteral("redefined"))
            .arg(ids.size()));
  return RTNORM;
}
} // namespace

int MakeBlock(OdEdCommandContext* context) { return makeBlock(context, true); }
int MakeBlockCommandLine(OdEdCommandContext* context) { return makeBlock(context, false); }
} // namespace vycommands
