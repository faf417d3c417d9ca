#include "vydrawingcommands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>

#include "DbAssocArrays.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbSelectionSet.h"
#include "DbSymbolTable.h"
#include "DbSysVarDict.h"
#include "DxfCode.h"
#include "EdExceptions.h"
#include "ResBuf.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydatabase.h"
#include "cvypointrequests.h"
#include "cvystring.h"
#include "cvysetvarbase.h"
#include "vycommandsupport.h"
#include "cvycachedcast.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

OdDbObjectId addLine(OdDbDatabase* db, const OdGePoint3d& from, const OdGePoint3d& to)
{
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(currentSpace(db).openObject(OdDb::kForWrite));
  if (space.isNull())
    throw OdError(eNotApplicable);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setDatabaseDefaults(db);
  line->setStartPoint(from);
  line->setEndPoint(to);
  return space->appendOdDbEntity(line.get());
}

// Makes the command one step of undo. The program's drawings get their step, with the command's
// name, from the command processor before the command runs; a second group here would split it.
void eraseObject(const OdDbObjectId& id)
{
  if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite); !object.isNull())
    object->erase();
}

// The variable's name when SETVAR runs for a name typed at the command prompt; empty when SETVAR
// itself was typed.
QString typedVariableName(OdEdCommandContext* context)
{
  auto* commands = dynamic_cast<CVyCommandContext*>(context);
  const CVyCommandToken* token = commands ? commands->GetActiveCommandToken() : nullptr;
  if (!token || !token->IsSetVarCommand())
    return QString();
  QString name = token->GetToken().toQString().trimmed();
  while (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('.')) ||
         name.startsWith(QLatin1Char('\'')))
    name.remove(0, 1);
  name = name.toUpper();
  return name == QLatin1String("SETVAR") ? QString() : name;
}

// How many steps the last U or UNDO of each drawing took: REDO brings back that whole group.
QHash<const OdDbDatabase*, int>& lastUndoSteps()
{
  static QHash<const OdDbDatabase*, int> steps;
  return steps;
}

} // namespace

int Line(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  openUndoStep(db);
  auto* requests = VyCachedCast<CVyPointRequests>(io);
  static const OdString firstPrompt(L"Specify first point: ");
  static const OdString nextPrompt(L"Specify next point or [Undo]: ");
  static const OdString closePrompt(L"Specify next point or [Close/Undo]: ");
  static const OdString nextKeywords(L"Undo");
  static const OdString closeKeywords(L"Close Undo");

  // Room for a few segments on the stack: most runs of LINE draw one or two.
  QVarLengthArray<OdGePoint3d, 4> points;
  QVarLengthArray<OdDbObjectId, 4> segments;
  for (;;) {
    try {
      OdGePoint3d point;
      if (points.empty()) {
        if (!pointOrEmpty(io, requests, firstPrompt, nullptr, OdString::kEmpty, point))
          return RTNORM;
        points.push_back(point);
        io->setLASTPOINT(points.back());
        continue;
      }
      // Close is offered from the third point on.
      const bool canClose = points.size() >= 2;
      if (!pointOrEmpty(io, requests, canClose ? closePrompt : nextPrompt, &points.back(),
                        canClose ? closeKeywords : nextKeywords, point))
        return RTNORM;
      // A first point snapped perpendicular or tangent is found from the second.
      if (requests && segments.empty())
        requests->takeDeferredBase(points.back());
      segments.push_back(addLine(db, points.back(), point));
      points.push_back(point);
      io->setLASTPOINT(point);
    } catch (const OdEdKeyword& keyword) {
      if (keyword.keyword().iCompare(L"Close") == 0) {
        // A single segment would close onto itself.
        if (segments.size() < 2) {
          say(io, QStringLiteral("Closing needs at least two segments."));
          continue;
        }
        segments.push_back(addLine(db, points.back(), points.front()));
        io->setLASTPOINT(points.front());
        return RTNORM;
      }
      if (keyword.keyword().iCompare(L"Undo") == 0) {
        if (segments.empty()) {
          say(io, QStringLiteral("All segments already undone."));
          points.clear();
          continue;
        }
        eraseObject(segments.back());
        segments.pop_back();
        points.pop_back();
        io->setLASTPOINT(points.back());
      }
    }
  }
}

int U(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!db)
    return RTERROR;
  if (!db->hasUndo()) {
    say(io, QStringLiteral("Everything has been undone"));
    return RTNORM;
  }
  db->undo();
  lastUndoSteps().insert(db, 1);
  return RTNORM;
}

int Undo(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  int count = 0;
  for (;;) {
    count = io->getInt(L"Enter the number of operations to undo <1>: ", 0, 1);
    if (count > 0)
      break;
    say(io, QStringLiteral("Requires a positive integer."));
  }
  int done = 0;
  for (; done < count; ++done) {
    if (!db->hasUndo()) {
      say(io, QStringLiteral("Everything has been undone"));
      break;
    }
    db->undo();
  }
  if (done > 0)
    lastUndoSteps().insert(db, done);
  return RTNORM;
}

int Redo(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!db)
    return RTERROR;
  if (!db->hasRedo()) {
    lastUndoSteps().remove(db);
    say(io, QStringLiteral("Nothing to redo."));
    return RTNORM;
  }
  // The group the last UNDO took comes back whole; a later REDO takes one step.
  const int steps = std::max(1, lastUndoSteps().take(db));
  for (int i = 0; i < steps && db->hasRedo(); ++i)
    db->redo();
  return RTNORM;
}


int SetVar(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  OdRxDictionaryPtr variables = odDbSysVarDictionary();
  QString name = typedVariableName(context);
  // A name that is no variable is SETVAR's own under an alias: it asks as SETVAR does.
  if (!name.isEmpty() && variables->getAt(CVyString(name).toOdString()).isNull())
    name.clear();
  OdSysVarInfoPtr info;
  for (;; name.clear()) {
    // A variable typed by its name at the command prompt needs no asking.
    if (name.isEmpty())
      name = text(io->getString(L"Enter variable name or [?]: ")).trimmed().toUpper();
    if (name.isEmpty())
      return RTNONE;
    if (name == QLatin1String("?")) {
      QStringList names;
      for (OdRxDictionaryIteratorPtr it = variables->newIterator(); !it->done(); it->next())
        names << text(it->getKey());
      names.sort();
      for (const QString& each : names)
        say(io, each);
      continue;
    }
    info = OdSysVarInfo::cast(variables->getAt(CVyString(name).toOdString()));
    if (!info.isNull())
      break;
    refuse(context, io, QStringLiteral("Unknown variable name: %1").arg(name));
  }
  return CVySetVarBase::SetVariable(CVyString(name).toOdString(), context, io);
}

int AnnotativeInternal(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  // Only the annotation settings of the status bar's menu: not a second SETVAR.
  static const QStringList kAllowed = {QStringLiteral("CANNOSCALE"), QStringLiteral("SELECTIONANNODISPLAY"),
                                       QStringLiteral("ANNOALLVISIBLE"), QStringLiteral("ANNOAUTOSCALE")};
  const QString name = text(io->getString(L"Enter variable name: ")).trimmed().toUpper();
  if (name.isEmpty())
    return RTNONE;
  OdSysVarInfoPtr info = OdSysVarInfo::cast(odDbSysVarDictionary()->getAt(CVyString(name).toOdString()));
  if (!kAllowed.contains(name) || info.isNull()) {
    say(io, QStringLiteral("Unknown annotation setting: %1").arg(name));
    return RTERROR;
  }
  return CVySetVarBase::SetVariable(CVyString(name).toOdString(), context, io);
}

int Erase(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  OdDbSelectionSetPtr selection = io->select(L"Select objects: ");
  if (selection.isNull() || selection->numEntities() == 0)
    return RTNORM;
  openUndoStep(db);
  int kept = 0;
  for (const OdDbObjectId& id : selection->objectIdArray()) {
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      if (object.isNull() || object->erase() != eOk)
        ++kept;
    } catch (const OdError&) {
      ++kept; // on a locked layer, or gone meanwhile
    }
  }
  if (kept > 0)
    say(io, QStringLiteral("%1 could not be erased.").arg(kept));
  return RTNORM;
}

int Explode(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  OdDbSelectionSetPtr selection = io->select(L"Select objects: ");
  if (selection.isNull() || selection->numEntities() == 0)
    return RTNORM;
  openUndoStep(db);
  int kept = 0;
  for (const OdDbObjectId& id : selection->objectIdArray()) {
    try {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
      // An array leaves its items, and takes its network entries with it.
      if (OdDbAssocArrayActionBody::isAssociativeArray(entity)) {
        OdDbObjectIdArray items;
        if (OdDbAssocArrayActionBody::explode(entity, items) != eOk)
          ++kept;
        continue;
      }
      OdRxObjectPtrArray parts;
      if (entity.isNull() || entity->explode(parts) != eOk || parts.empty()) {
        ++kept;
        continue;
      }
      // The parts go in first: an entity is erased only once what replaces it is in place.
      OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(entity->ownerId().openObject(OdDb::kForWrite));
      if (owner.isNull()) {
        ++kept;
        continue;
      }
      for (const OdRxObjectPtr& part : parts)
        if (OdDbEntityPtr piece = OdDbEntity::cast(part)) {
          // A copy out of a block keeps its own layer and colours; a new entity takes the
          // drawing's current ones.
          if (piece->database() == nullptr && piece->layerId().isNull())
            piece->setDatabaseDefaults(db);
          owner->appendOdDbEntity(piece);
        }
      entity->erase();
    } catch (const OdError&) {
      ++kept; // on a locked layer, or gone meanwhile
    }
  }
  if (kept > 0)
    say(io, kept == 1 ? QStringLiteral("1 was not able to be exploded.")
                      : QStringLiteral("%1 were not able to be exploded.").arg(kept));
  return RTNORM;
}
} // namespace vycommands
