#include "vydrawingcommands.h"

#include <cmath>
#include <limits>
#include <vector>

#include <QStringList>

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

// The name of the table record or dictionary entry an id names; empty for none.
QString entryName(const OdDbObjectId& id) { return text(oddbEntryName(id)); }

QString number(double value) { return QString::number(value, 'g', 12); }

// The variable's value as the prompt shows it: numbers, texts, points, and a table's entry by
// its name.
QString shown(const OdResBuf* value, OdDbDatabase* db)
{
  if (!value || value->IsNull())
    return QString();
  try {
    switch (value->restype()) {
    case OdResBuf::kRtPoint: {
      const OdGePoint2d p = value->getPoint2d();
      return QStringLiteral("%1,%2").arg(number(p.x), number(p.y));
    }
    case OdResBuf::kRt3dPoint: {
      const OdGePoint3d p = value->getPoint3d();
      return QStringLiteral("%1,%2,%3").arg(number(p.x), number(p.y), number(p.z));
    }
    default:
      break;
    }
    switch (OdDxfCode::_getType(value->restype())) {
    case OdDxfCode::Bool:
    case OdDxfCode::Integer8:
    case OdDxfCode::Integer16:
    case OdDxfCode::Integer32:
    case OdDxfCode::Integer64:
      return QString::number(value->getInt64());
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
      return number(value->getDouble());
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
      return entryName(value->getObjectId(db));
    default:
      return text(value->getString());
    }
  } catch (const OdError&) {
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
      if (!ok || !std::isfinite(out[i]))
        return false;
    }
  }
  return true;
}

OdResBufPtr integerValue(const QString& answer, qint64 lowest, qint64 highest)
{
  bool ok = false;
  const qint64 n = answer.toLongLong(&ok);
  if (!ok || n < lowest || n > highest)
    return OdResBufPtr();
  OdResBufPtr value = OdResBuf::newRb(highest > 32767 ? OdResBuf::kRtInt32 : OdResBuf::kRtInt16);
  if (highest > 32767)
    value->setInt32(static_cast<OdInt32>(n));
  else
    value->setInt16(static_cast<OdInt16>(n));
  return value;
}

// The typed answer as a value of the current value's kind; null when it is not one (a number out
// of the kind's range, a real or coordinate that is not finite). A table's entry is given by its
// name, which the variable's setter looks up; the setter also judges the variable's own range.
OdResBufPtr parsed(const OdResBuf* current, const QString& answer)
{
  switch (current->restype()) {
  case OdResBuf::kRtPoint:
  case OdResBuf::kRt3dPoint: {
    const bool flat = current->restype() == OdResBuf::kRtPoint;
    double c[3];
    if (!parseCoordinates(answer, flat ? 2 : 3, c))
      return OdResBufPtr();
    OdResBufPtr value = OdResBuf::newRb(current->restype());
    if (flat)
      value->setPoint2d(OdGePoint2d(c[0], c[1]));
    else
      value->setPoint3d(OdGePoint3d(c[0], c[1], c[2]));
    return value;
  }
  default:
    break;
  }
  switch (OdDxfCode::_getType(current->restype())) {
  case OdDxfCode::Bool:
    return integerValue(answer, 0, 1);
  case OdDxfCode::Integer8:
    return integerValue(answer, -128, 127);
  case OdDxfCode::Integer16:
    return integerValue(answer, -32768, 32767);
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64:
    return integerValue(answer, std::numeric_limits<OdInt32>::min(), std::numeric_limits<OdInt32>::max());
  case OdDxfCode::Double:
  case OdDxfCode::Angle: {
    bool ok = false;
    const double d = answer.toDouble(&ok);
    if (!ok || !std::isfinite(d))
      return OdResBufPtr();
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble);
    value->setDouble(d);
    return value;
  }
  case OdDxfCode::Unknown:
  case OdDxfCode::BinaryChunk:
  case OdDxfCode::Handle:
    return OdResBufPtr();
  default: {
    // Texts, and the entries of tables and dictionaries by name.
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
    value->setString(CVyString(answer).toOdString());
    return value;
  }
  }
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

  // Room for a few segments up front: most runs of LINE draw one or two.
  std::vector<OdGePoint3d> points;
  points.reserve(4);
  std::vector<OdDbObjectId> segments;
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

namespace
{
// Asks for the new value of a known variable until it is taken or the answer is empty.
int setNamedVariable(OdEdCommandContext* context, OdEdUserIO* io, OdDbDatabase* db, const QString& name,
                     const OdSysVarInfoPtr& info)
{
  const OdString odName = CVyString(name).toOdString();
  OdResBufPtr current;
  try {
    current = db->getSysVar(odName);
  } catch (const OdError& error) {
    say(io, QStringLiteral("%1 cannot be read: %2").arg(name, text(error.description())));
    return RTERROR;
  }
  if (!info->m_setFn) {
    say(io, QStringLiteral("%1 = %2 (read only)").arg(name, shown(current.get(), db)));
    return RTNORM;
  }
  for (;;) {
    const QString prompt =
      QStringLiteral("Enter new value for %1 <%2>: ").arg(name, shown(current.get(), db));
    // Spaces may belong to the value (a layer's name).
    const QString answer = text(io->getString(CVyString(prompt).toOdString(), 1)).trimmed();
    if (answer.isEmpty())
      return RTNORM;
    OdResBufPtr value = current.isNull() ? OdResBufPtr() : parsed(current.get(), answer);
    if (!value.isNull()) {
      try {
        db->setSysVar(odName, value.get());
        return RTNORM;
      } catch (const OdEdCancel&) {
        throw;
      } catch (const OdError_InvalidSysvarValue&) {
        // refused as the variable's value: said below
      } catch (const OdError& error) {
        refuse(context, io, QStringLiteral("%1: %2").arg(name, text(error.description())));
        continue;
      }
    }
    refuse(context, io, QStringLiteral("Invalid value for %1: %2").arg(name, answer));
  }
}
} // namespace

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
  return setNamedVariable(context, io, db, name, info);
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
  return setNamedVariable(context, io, db, name, info);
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
