#include "vyblockcommands.h"

#include <cmath>
#include <vector>

#include <QFileInfo>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbIdMapping.h"
#include "DbLayerTableRecord.h"
#include "DbSelectionSet.h"
#include "EdExceptions.h"
#include "OdError.h"
#include "StaticRxObject.h"
#include "cvyinsertcommands.h"
#include "cvycommandcontext.h"
#include "cvyeditedblock.h"
#include "cvypointrequests.h"
#include "vyblockeditorcommands.h"
#include "vyinsertcommand.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

// The selection's entities that belong to the drawing's space of the command, in their order.
OdDbObjectIdArray selectedEntities(OdEdUserIO* io)
{
  OdDbObjectIdArray ids;
  OdDbSelectionSetPtr selection = io->select(L"Select objects: ");
  if (selection.isNull())
    return ids;
  for (const OdDbObjectId& id : selection->objectIdArray())
    if (!OdDbEntity::cast(id.openObject()).isNull())
      ids.append(id);
  return ids;
}

// The objects of a command that moves or copies them and the base point; false when either is
// not given.
bool selectionAndBase(OdEdUserIO* io, CVyPointRequests* requests, const wchar_t* prompt,
                      OdDbObjectIdArray& ids, OdGePoint3d& base)
{
  ids = selectedEntities(io);
  return !ids.isEmpty() && pointOrEmpty(io, requests, prompt, nullptr, OdString::kEmpty, base);
}

// Copies the entities into their own space and moves the copies by the offset; the number of
// copies made.
int copyBy(OdDbDatabase* db, const OdDbObjectIdArray& ids, const OdGeVector3d& offset)
{
  OdStaticRxObject<OdDbIdMapping> mapping;
  int made = 0;
  // Every entity goes to its own owner: a selection holds entities of one space.
  OdDbEntityPtr first = OdDbEntity::cast(ids.first().openObject());
  const OdDbObjectId owner = first.isNull() ? currentSpace(db) : first->ownerId();
  first.release();
  db->deepCloneObjects(ids, owner, mapping);
  const OdGeMatrix3d move = OdGeMatrix3d::translation(offset);
  for (const OdDbObjectId& id : ids) {
    OdDbIdPair pair(id);
    if (!mapping.compute(pair) || pair.value().isNull())
      continue;
    OdDbEntityPtr copy = OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite));
    if (copy.isNull())
      continue;
    copy->transformBy(move);
    ++made;
  }
  return made;
}

// Writes a drawing made for a file as DXF through a temporary file renamed into place.
bool writeNewDrawing(OdEdUserIO* io, OdDbDatabase* db, const QString& path)
{
  try {
    QString why;
    if (!writeDxfSafely(db, path, OdDb::kDHL_1032, &why)) {
      say(io, QStringLiteral("The drawing could not be written to \"%1\": %2").arg(path, why));
      return false;
    }
  } catch (const OdError& error) {
    say(
      io,
      QStringLiteral("The drawing could not be written to \"%1\": %2").arg(path, text(error.description())));
    return false;
  }
  return true;
}
// Erases the objects as one undo step, once they are safe in the written file.
void eraseAll(OdEdUserIO* io, OdDbDatabase* db, const OdDbObjectIdArray& ids)
{
  openUndoStep(db);
  if (const int kept = EraseObjects(ids))
    say(io, QStringLiteral("%1 could not be deleted.").arg(kept));
}
} // namespace

int EraseObjects(const OdDbObjectIdArray& ids)
{
  int kept = 0;
  for (const OdDbObjectId& id : ids) {
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      if (object.isNull() || object->erase() != eOk)
        ++kept;
    } catch (const OdError&) {
      ++kept; // on a locked layer
    }
  }
  return kept;
}

int Copy(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  OdDbObjectIdArray ids;
  OdGePoint3d base;
  CVyPointRequests* requests = dynamic_cast<CVyPointRequests*>(io);
  if (!selectionAndBase(io, requests, L"Specify base point: ", ids, base))
    return RTNORM;
  openUndoStep(db);
  OdGePoint3d to;
  while (
    pointOrEmpty(io, requests, L"Specify second point or <Enter to end>: ", &base, OdString::kEmpty, to)) {
    try {
      const int made = copyBy(db, ids, to - base);
      if (made < int(ids.size()))
        say(io, QStringLiteral("%1 could not be copied.").arg(int(ids.size()) - made));
    } catch (const OdError& error) {
      say(io, QStringLiteral("The objects could not be copied: %1").arg(text(error.description())));
      return RTERROR;
    }
  }
  return RTNORM;
}

int Move(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  OdDbObjectIdArray ids;
  OdGePoint3d base;
  CVyPointRequests* requests = dynamic_cast<CVyPointRequests*>(io);
  if (!selectionAndBase(io, requests, L"Specify base point or displacement: ", ids, base))
    return RTNORM;
  // Enter at the second point takes the first as the displacement.
  OdGePoint3d to;
  const OdGeVector3d offset =
    pointOrEmpty(io, requests, L"Specify second point or <use first point as displacement>: ", &base,
                 OdString::kEmpty, to)
      ? to - base
      : base.asVector();
  if (offset.isZeroLength())
    return RTNORM;
  openUndoStep(db);
  const OdGeMatrix3d move = OdGeMatrix3d::translation(offset);
  int kept = 0, locked = 0;
  for (const OdDbObjectId& id : ids) {
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
      if (entity.isNull()) {
        ++kept;
        continue;
      }
      // A window takes entities of locked layers too; they stay where they are.
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(entity->layerId().openObject());
      if (!layer.isNull() && layer->isLocked()) {
        ++locked;
        continue;
      }
      entity->upgradeOpen();
      if (entity->transformBy(move) != eOk)
        ++kept;
    } catch (const OdError&) {
      ++kept;
    }
  }
  if (locked)
    say(io, QStringLiteral("%1 on a locked layer, not moved.").arg(locked));
  if (kept)
    say(io, QStringLiteral("%1 could not be moved.").arg(kept));
  return RTNORM;
}

int WBlock(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  QString name = unquoted(text(io->getString(L"Enter file name: ", 1)));
  if (name.isEmpty())
    return RTNORM;
  const QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix != QLatin1String("dxf")) {
    if (suffix == QLatin1String("dwg")) {
      say(io, QStringLiteral("Writing DWG is not available; the drawing is written as DXF."));
      name.chop(4);
    }
    name += QStringLiteral(".dxf");
  }
  const QString path = absoluteFileName(name);
  if (QFileInfo(path).isDir()) {
    say(io, QStringLiteral("\"%1\" is a folder.").arg(path));
    return RTERROR;
  }
  if (QFileInfo::exists(path) &&
      io->getKeyword(L"A drawing with this name already exists. Replace it? [Yes/No] <No>: ", L"Yes No", 1) !=
        0)
    return RTNORM;
  const QString source =
    text(io->getString(L"Enter name of existing block or [* (whole drawing)] <select objects>: ", 1))
      .trimmed();
  OdDbDatabasePtr written;
  // The selected objects that go from this drawing once the file is written.
  OdDbObjectIdArray deleted;
  try {
    if (source == QLatin1String("*")) {
      // The whole drawing as a save writes it: a block-editor session's copy stays behind.
      BlockEditorSetAside aside(db);
      written = db->wblock();
    } else if (!source.isEmpty()) {
      OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
      const OdDbObjectId blockId = table->getAt(CVyString(source).toOdString());
      if (blockId.isNull()) {
        say(io, QStringLiteral("Block \"%1\" not found.").arg(source));
        return RTERROR;
      }
      table.release();
      written = db->wblock(blockId);
    } else {
      CVyPointRequests* requests = dynamic_cast<CVyPointRequests*>(io);
      OdGePoint3d base;
      if (!pointOrEmpty(io, requests, L"Specify insertion base point <0,0,0>: ", nullptr, OdString::kEmpty,
                        base))
        base = OdGePoint3d::kOrigin;
      const OdDbObjectIdArray ids = selectedEntities(io);
      if (ids.isEmpty()) {
        say(io, QStringLiteral("Nothing selected; no file written."));
        return RTNORM;
      }
      // Enter keeps them, so a script written without the answer loses nothing.
      if (io->getKeyword(L"Objects in this drawing [Retain/Delete] <Retain>: ", L"Retain Delete", 0) == 1)
        deleted = ids;
      written = db->wblock(ids, base);
    }
  } catch (const OdError& error) {
    say(io, QStringLiteral("The drawing could not be made: %1").arg(text(error.description())));
    return RTERROR;
  }
  if (written.isNull() || !writeNewDrawing(io, written, path))
    return RTERROR;
  say(io, QStringLiteral("Written to \"%1\".").arg(path));
  if (!deleted.isEmpty())
    eraseAll(io, db, deleted);
  return RTNORM;
}

int InsertByName(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db) {
    say(io, QStringLiteral("There is no drawing to insert into."));
    return RTERROR;
  }
  OdDbObjectId block;
  QString name;
  while (block.isNull()) {
    name = unquoted(text(io->getString(L"Enter block name: ", 1)));
    if (name.isEmpty())
      return RTNONE;
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    const OdDbObjectId found = table->getAt(CVyString(name).toOdString());
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(found.openObject().get());
    // Layouts and anonymous blocks (instances, copies) are no blocks a user places by name.
    if (record.isNull() || record->isLayout() || record->isAnonymous() || found == db->getModelSpaceId()) {
      refuse(context, io, QStringLiteral("The drawing has no block named \"%1\".").arg(name));
      continue;
    }
    // A block-editing session's block holding the block it edits would hold itself.
    if (VyEditedBlock::WouldHoldItself(found)) {
      refuse(context, io,
             QStringLiteral("Block %1 cannot be placed in the block being edited: it would hold itself.")
               .arg(text(record->getName())));
      continue;
    }
    name = text(record->getName());
    block = found;
  }
  // The questions scripts written for DWG programs answer, scale by axis.
  return PlaceByPrompts(context, block);
}
} // namespace vycommands
