#include "vyblockeditorcommands.h"

#include "DbBlockTable.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "ResBuf.h"
#include "StaticRxObject.h"
#include "cvycustblockutils.h"
#include "cvydocument.h"
#include "vycommandsupport.h"

#include <map>

namespace vycommands
{
namespace
{
// The copy each document's session shows, with the drawing it belongs to: a document closed
// during a session leaves an entry that a later document at the same address must not take.
struct Session
{
  OdDbDatabase* database;
  OdDbObjectId current;
  // The reference through which the view shows what is edited.
  OdDbObjectId shown;
};
std::map<CVyDocument*, Session>& sessions()
{
  static std::map<CVyDocument*, Session> map;
  return map;
}

// The document's session, stale entries dropped; null when there is none.
const Session* sessionOf(CVyDocument* document, OdDbDatabase* db)
{
  auto it = sessions().find(document);
  if (it == sessions().end())
    return nullptr;
  if (it->second.database != db || it->second.current.database() != db) {
    sessions().erase(it);
    return nullptr;
  }
  return &it->second;
}

// The customizable-block service's authoring entities in the block (by their class family).
int authoringEntities(const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  if (block.isNull())
    return 0;
  int count = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->objectId().openObject();
    for (OdRxClass* cls = entity.isNull() ? nullptr : entity->isA(); cls; cls = cls->myParent())
      if (cls->name() == L"VyDbCustBlockEntity") {
        ++count;
        break;
      }
  }
  return count;
}
} // namespace

int BEdit(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  OdDbDatabase* db = databaseOf(context);
  if (!io || !document || !db)
    return RTERROR;
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (sessionOf(document, db) || (service && service->IsBEDITActive(document))) {
    say(io, QStringLiteral("The block editor is open already."));
    return RTERROR;
  }
  const OdString name = io->getString(L"Block to edit: ", 1);
  OdDbObjectId original;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    original = name.isEmpty() ? OdDbObjectId() : table->getAt(name);
  }
  OdDbBlockTableRecordPtr check = OdDbBlockTableRecord::cast(original.openObject().get());
  if (check.isNull() || check->isLayout() || check->objectId() == db->getModelSpaceId()) {
    say(io, QStringLiteral("No block named \"%1\".").arg(QString::fromStdWString(name.c_str())));
    return RTERROR;
  }
  check.release();
  // The editor shows a copy; the customizable-block clone reactor gives the copy its graph.
  OdStaticRxObject<OdDbIdMapping> mapping;
  OdDbObjectIdArray ids;
  ids.append(original);
  OdDbIdPair pair(original);
  try {
    db->deepCloneObjects(ids, db->getBlockTableId(), mapping);
  } catch (const OdError&) {
    pair.setValue(OdDbObjectId());
  }
  if (!mapping.compute(pair) || pair.value().isNull()) {
    say(io, QStringLiteral("The block could not be opened for editing."));
    return RTERROR;
  }
  const OdDbObjectId current = pair.value();
  {
    // An anonymous name of its own: the copy is the session's, no block of the user's.
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    OdString anonymous;
    for (int n = 1; anonymous.isEmpty() || table->has(anonymous); ++n)
      anonymous = OdString(QStringLiteral("*U%1").arg(n).toStdWString().c_str());
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(current.openObject(OdDb::kForWrite).get());
    if (!copy.isNull())
      copy->setName(anonymous);
  }
  if (service)
    service->AfterBEDITStarted(document, current, original, false);
  // The block's contents are shown where they stand, as the editor's space would show them.
  OdDbObjectId shown;
  {
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
    if (!model.isNull()) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
      reference->setDatabaseDefaults(db);
      reference->setBlockTableRecord(current);
      shown = model->appendOdDbEntity(reference);
    }
  }
  sessions()[document] = Session{db, current, shown};
  say(io, QStringLiteral("Editing block %1: %2 authoring entities.")
            .arg(QString::fromStdWString(name.c_str()))
            .arg(authoringEntities(current)));
  return RTNORM;
}

int BClose(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  OdDbDatabase* db = databaseOf(context);
  const Session* session = io && document ? sessionOf(document, db) : nullptr;
  if (!session) {
    if (io)
      say(io, QStringLiteral("The block editor is not open."));
    return RTERROR;
  }
  const OdDbObjectId current = session->current;
  const OdDbObjectId shown = session->shown;
  sessions().erase(document);
  if (OdDbObjectPtr reference = shown.isNull() ? OdDbObjectPtr() : shown.openObject(OdDb::kForWrite))
    reference->erase();
  if (CVyCustBlockUtils* service = CVyCustBlockUtils::Get())
    service->BeforeBEDITEnded(document, true);
  const int left = authoringEntities(current);
  // The copy goes with the session: nothing was saved back.
  if (OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(current.openObject(OdDb::kForWrite).get())) {
    OdDbObjectIdArray entities;
    for (OdDbObjectIteratorPtr e = copy->newIterator(); !e->done(); e->step())
      entities.append(e->objectId());
    for (const OdDbObjectId& id : entities)
      if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite))
        entity->erase();
    copy->erase();
  }
  say(io, QStringLiteral("Block editor closed: %1 authoring entities left.").arg(left));
  return RTNORM;
}
} // namespace vycommands
