#include "cvysetvarbase.h"

#include <cmath>
#include <limits>

#include <QStringList>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbSymbolTable.h"
#include "DbSysVarDict.h"
#include "DxfCode.h"
#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvystring.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "cvyuserio.h"

namespace
{
QString text(const OdString& value) { return QString::fromStdWString(value.str()); }

void say(OdEdUserIO* io, const QString& line)
{
  if (io)
    io->putString(CVyString(line).toOdString());
}

// A refused answer goes to the document's input engine, which also tells whoever drives the
// input (a script nobody else can correct ends there).
void refuse(OdEdCommandContext* context, OdEdUserIO* io, const QString& line)
{
  OdDbDatabase* db = context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* document = documents && db ? documents->GetVyDocument(db) : nullptr;
  if (CVyUserIO* engine = document ? document->GetVyUserIO() : nullptr) {
    engine->Refuse(CVyString(line));
    return;
  }
  say(io, line);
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

// The variables that hold an angle in radians: read and shown in the drawing's angle units, as
// the angle prompts read them.
bool isAngle(const QString& name)
{
  static const QStringList kAngles = {QStringLiteral("ANGBASE"),  QStringLiteral("CHAMFERD"),
                                      QStringLiteral("LOFTANG1"), QStringLiteral("LOFTANG2"),
                                      QStringLiteral("SNAPANG"),  QStringLiteral("VIEWTWIST"),
                                      QStringLiteral("NORTHDIRECTION")};
  return kAngles.contains(name);
}

QString shownAngle(const OdResBuf* value, OdDbDatabase* db)
{
  if (!value || value->IsNull())
    return QString();
  try {
    // A variable's angle has no sense of turning: ANGDIR does not change it.
    const CVyUnitsFormatter units(db);
    const double radians = value->getDouble();
    const bool turned = units.GetANGDIR() && units.GetAUNITS() != CVyUnitsFormatter::kSurveyor;
    return units.AngleToString(turned ? -radians : radians).toQString();
  } catch (const OdError&) {
    return QString();
  }
}

OdResBufPtr parsedAngle(const QString& answer, OdDbDatabase* db)
{
  const CVyUnitsFormatter units(db);
  double radians = 0.0;
  if (units.StringToAngle(radians, CVyString(answer)) != CVyUnitsFormatter::kNormal)
    return OdResBufPtr();
  if (units.GetANGDIR())
    radians = -radians;
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble);
  value->setDouble(radians);
  return value;
}

// What a refusal adds for a variable with a range: the range, said as the user may type it.
QString rangeOf(const OdString& name)
{
  double lo = 0.0, hi = 0.0;
  bool open = false;
  if (odDbSysVarRealRange(name, lo, hi, open))
    return QStringLiteral(" (%1 %2 and at most %3)")
      .arg(open ? QStringLiteral("greater than") : QStringLiteral("at least"), QString::number(lo, 'g', 15),
           QString::number(hi, 'g', 15));
  int first = 0, last = 0;
  if (odDbSysVarIntRange(name, first, last))
    return QStringLiteral(" (%1 to %2)").arg(first).arg(last);
  return QString();
}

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
    return -5001;
  }
  const bool angle = isAngle(name);
  const auto show = [&] { return angle ? shownAngle(current.get(), db) : shown(current.get(), db); };
  if (!info->m_setFn) {
    say(io, QStringLiteral("%1 = %2 (read only)").arg(name, show()));
    return 5100;
  }
  for (;;) {
    const QString prompt =
      QStringLiteral("Enter new value for %1 <%2>: ").arg(name, show());
    // Spaces may belong to the value (a layer's name).
    const QString answer = text(io->getString(CVyString(prompt).toOdString(), 1)).trimmed();
    if (answer.isEmpty())
      return 5100;
    OdResBufPtr value = current.isNull() ? OdResBufPtr()
                        : angle          ? parsedAngle(answer, db)
                                         : parsed(current.get(), answer);
    if (!value.isNull()) {
      try {
        db->setSysVar(odName, value.get());
        return 5100;
      } catch (const OdEdCancel&) {
        throw;
      } catch (const OdError_InvalidSysvarValue&) {
        // refused as the variable's value: said below
      } catch (const OdError& error) {
        refuse(context, io, QStringLiteral("%1: %2").arg(name, text(error.description())));
        continue;
      }
    }
    refuse(context, io, QStringLiteral("Invalid value for %1: %2").arg(name, answer) + rangeOf(odName));
  }
}
} // namespace

int CVySetVarBase::SetVariable(const OdString& variable, OdEdCommandContext* context, OdEdUserIO* io)
{
  OdDbDatabase* db = context ? OdDbDatabase::cast(context->baseDatabase()).get() : nullptr;
  if (!io || !db)
    return -5001;
  OdString upperName = variable;
  upperName.makeUpper();
  OdSysVarInfoPtr info = OdSysVarInfo::cast(odDbSysVarDictionary()->getAt(upperName));
  if (info.isNull()) {
    say(io, QStringLiteral("Unknown variable name: %1").arg(text(upperName)));
    return -5001;
  }
  return setNamedVariable(context, io, db, text(upperName), info) == 5100 ? 5100 : -5001;
}
