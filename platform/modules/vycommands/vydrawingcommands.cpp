#include "vydrawingcommands.h"

#include <vector>

#include <QStringList>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSelectionSet.h"
#include "DbSysVarDict.h"
#include "EdExceptions.h"
#include "ResBuf.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydatabase.h"
#include "cvystring.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

OdDbObjectId currentSpace(OdDbDatabase* db)
{
  if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(db)) {
    const OdDbObjectId active = drawing->GetActiveBlockId();
    if (!active.isNull())
      return active;
  }
  return db->getModelSpaceId();
}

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
  while (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('\'')))
    name.remove(0, 1);
  name = name.toUpper();
  return name == QLatin1String("SETVAR") ? QString() : name;
}

// The variable's value as the prompt shows it.
QString shown(const OdResBuf* value)
{
  if (!value)
    return QString();
  switch (value->restype()) {
  case OdResBuf::kRtInt16:
    return QString::number(value->getInt16());
  case OdResBuf::kRtInt32:
    return QString::number(value->getInt32());
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
  case OdResBuf::kRtOrient:
    return QString::number(value->getDouble(), 'g', 12);
  case OdResBuf::kRtString:
    return text(value->getString());
  case OdResBuf::kDxfBool:
    return value->getBool() ? QStringLiteral("1") : QStringLiteral("0");
  case OdResBuf::kRtPoint: {
    const OdGePoint2d p = value->getPoint2d();
    return QStringLiteral("%1,%2").arg(p.x, 0, 'g', 12).arg(p.y, 0, 'g', 12);
  }
  case OdResBuf::kRt3dPoint: {
    const OdGePoint3d p = value->getPoint3d();
    return QStringLiteral("%1,%2,%3").arg(p.x, 0, 'g', 12).arg(p.y, 0, 'g', 12).arg(p.z, 0, 'g', 12);
  }
  default:
    return QString();
  }
}

bool parseCoordinates(const QString& answer, int count, double* out)
{
  const QStringList parts = answer.split(QLatin1Char(','));
  if (parts.size() < 2 || parts.size() > count)
    return false;
  for (int i = 0; i < count; ++i) {
    out[i] = 0.0;
    if (i < parts.size()) {
      bool ok = false;
      out[i] = parts[i].trimmed().toDouble(&ok);
      if (!ok)
        return false;
    }
  }
  return true;
}

// The typed answer as a value of the current value's type; null when it is not one.
OdResBufPtr parsed(const OdResBuf* current, const QString& answer)
{
  OdResBufPtr value = OdResBuf::newRb(current->restype());
  bool ok = true;
  switch (current->restype()) {
  case OdResBuf::kRtInt16: {
    const int n = answer.toInt(&ok);
    ok = ok && n >= -32768 && n <= 32767;
    if (ok)
      value->setInt16(static_cast<OdInt16>(n));
    break;
  }
  case OdResBuf::kRtInt32: {
    const int n = answer.toInt(&ok);
    if (ok)
      value->setInt32(n);
    break;
  }
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
  case OdResBuf::kRtOrient: {
    const double d = answer.toDouble(&ok);
    if (ok)
      value->setDouble(d);
    break;
  }
  case OdResBuf::kRtString:
    value->setString(CVyString(answer).toOdString());
    break;
  case OdResBuf::kDxfBool:
    // A switch: 1 or 0.
    ok = answer == QLatin1String("1") || answer == QLatin1String("0");
    if (ok)
      value->setBool(answer == QLatin1String("1"));
    break;
  case OdResBuf::kRtEntName:
    // A table entry is given by its name; the variable's hook maps it.
    value = OdResBuf::newRb(OdResBuf::kRtString);
    value->setString(CVyString(answer).toOdString());
    break;
  case OdResBuf::kRtPoint: {
    double c[2];
    ok = parseCoordinates(answer, 2, c);
    if (ok)
      value->setPoint2d(OdGePoint2d(c[0], c[1]));
    break;
  }
  case OdResBuf::kRt3dPoint: {
    double c[3];
    ok = parseCoordinates(answer, 3, c);
    if (ok)
      value->setPoint3d(OdGePoint3d(c[0], c[1], c[2]));
    break;
  }
  default:
    ok = false;
  }
  return ok ? value : OdResBufPtr();
}
} // namespace

int Line(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  openUndoStep(db);

  std::vector<OdGePoint3d> points;
  std::vector<OdDbObjectId> segments;
  for (;;) {
    try {
      if (points.empty()) {
        points.push_back(io->getPoint(L"Specify first point: ", OdEd::kInpThrowEmpty));
        io->setLASTPOINT(points.back());
        continue;
      }
      // Close is offered from the third point on.
      const bool canClose = points.size() >= 2;
      const OdGePoint3d point =
        io->getPoint(canClose ? L"Specify next point or [Close/Undo]: " : L"Specify next point or [Undo]: ",
                     OdEd::kInpThrowEmpty, &points.back(), canClose ? L"Close Undo" : L"Undo");
      segments.push_back(addLine(db, points.back(), point));
      points.push_back(point);
      io->setLASTPOINT(point);
    } catch (const OdEdEmptyInput&) {
      return RTNORM;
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
  for (int i = 0; i < count; ++i) {
    if (!db->hasUndo()) {
      say(io, QStringLiteral("Everything has been undone"));
      break;
    }
    db->undo();
  }
  return RTNORM;
}

int Redo(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!db)
    return RTERROR;
  if (!db->hasRedo()) {
    say(io, QStringLiteral("Nothing to redo."));
    return RTNORM;
  }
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
    say(io, QStringLiteral("Unknown variable name: %1").arg(name));
  }
  const OdString odName = CVyString(name).toOdString();
  OdResBufPtr current = db->getSysVar(odName);
  if (!info->m_setFn) {
    say(io, QStringLiteral("%1 = %2 (read only)").arg(name, shown(current.get())));
    return RTNORM;
  }
  for (;;) {
    const QString prompt = QStringLiteral("Enter new value for %1 <%2>: ").arg(name, shown(current.get()));
    const QString answer = text(io->getString(CVyString(prompt).toOdString())).trimmed();
    if (answer.isEmpty())
      return RTNORM;
    OdResBufPtr value = current.isNull() ? OdResBufPtr() : parsed(current.get(), answer);
    if (value.isNull()) {
      say(io, QStringLiteral("Invalid value for %1: %2").arg(name, answer));
      continue;
    }
    try {
      db->setSysVar(odName, value.get());
      return RTNORM;
    } catch (const OdEdCancel&) {
      throw;
    } catch (const OdError& error) {
      say(io, text(error.description()));
    }
  }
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
} // namespace vycommands
