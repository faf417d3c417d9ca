/*
 * Asks for a pattern and a boundary and has the automation helper make the hatch in the current
 * space. The boundary comes from picked points, from an outline drawn on the spot or from selected
 * objects, and each way ends in one helper call that reports through created. When no hatch comes
 * of it, the command works out the likeliest reason by comparing HPNAME with the pattern asked
 * for, so HPNAME has to be read again after the helper has run.
 */
#include "vyhatchcommand.h"

#include <QList>

#include "DbBlockTableRecord.h"
#include "DbHatch.h"
#include "DbPolyline.h"
#include "Ge/GePoint3dArray.h"
#include "DbSelectionSet.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvypointrequests.h"
#include "cvyvlapihelper.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
QString text(const OdString& value) { return QString::fromWCharArray(value.c_str()); }
OdString odText(const QString& value) { return OdString(value.toStdWString()); }

// The type is checked as well as the presence, so a variable that holds something other than a
// real gives the fallback.
double realVariable(OdDbDatabase* db, const wchar_t* name, double fallback)
{
  OdResBufPtr rb = sysVar(db, name);
  return rb.isNull() || rb->restype() != OdResBuf::kRtDouble ? fallback : rb->getDouble();
}
} // namespace

int Hatch(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  CVyDocument* document = documentOf(context);
  CVyVLAPIHelper* helper = GetVyVLAPIHelper();
  if (!io || !db || !document || !helper)
    return RTERROR;

  OdResBufPtr current = sysVar(db, L"HPNAME");
  const QString proposed = current.isNull() || current->restype() != OdResBuf::kRtString
                             ? QStringLiteral("ANSI31")
                             : text(current->getString());
  QString pattern =
    unquoted(text(io->getString(odText(QStringLiteral("Enter a pattern name <%1>: ").arg(proposed)), 0,
                                odText(proposed))))
      .trimmed();
  if (pattern.isEmpty())
    pattern = proposed;

  // The answer is the keyword's index: 1 and 2 have branches of their own, and 0, the default,
  // falls to the selection at the end.
  const int by =
    io->getKeyword(L"Boundary by [Objects/Internal point/Draw] <Objects>: ", L"Objects Internal Draw", 0);
  OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(currentSpace(db).openObject(OdDb::kForWrite));
  if (owner.isNull())
    return RTERROR;
  const double angle = realVariable(db, L"HPANG", 0.0);
  const double scale = realVariable(db, L"HPSCALE", 1.0);
  const bool dontAppend = false;
  bool created = false;
  OdDbHatchPtr hatch;
  // Opened before the outline is appended, so that the outline, its removal and the hatch belong
  // to one step.
  openUndoStep(db);
  if (by == 1) {
    auto* requests = dynamic_cast<CVyPointRequests*>(io);
    QList<OdGePoint3d> points;
    OdGePoint3d point;
    while (pointOrEmpty(io, requests, L"Pick an internal point: ", nullptr, OdString::kEmpty, point))
      points.push_back(point);
    if (points.isEmpty())
      return RTNORM;
    hatch = helper->CreateHatchByInternalPoints(document, owner, points, dontAppend, pattern, angle, scale, &created);
  } else if (by == 2) {
    // The outline drawn here bounds the hatch and goes again once the hatch has it.
    auto* requests = dynamic_cast<CVyPointRequests*>(io);
    OdGePoint3dArray corners;
    OdGePoint3d point;
    // The previous corner is passed by its address inside the array. It holds for that one call
    // only, since push_back may move the storage.
    while (pointOrEmpty(io, requests,
                        corners.isEmpty() ? L"Specify start point: " : L"Specify next point or <close>: ",
                        corners.isEmpty() ? nullptr : &corners.last(), OdString::kEmpty, point))
      corners.push_back(point);
    // No corner at all is a quiet end; one or two are an error, as they enclose nothing.
    if (corners.size() < 3) {
      if (!corners.isEmpty()) {
        say(io, QStringLiteral("The hatch was not made: a boundary needs three points or more."));
        return RTERROR;
      }
      return RTNORM;
    }
    OdDbPolylinePtr outline = OdDbPolyline::createObject();
    outline->setDatabaseDefaults(db);
    // Vertices are flat, so the first corner's z serves for the whole outline: corners at z 5, 5
    // and 7 give a polyline at elevation 5.
    for (unsigned i = 0; i < corners.size(); ++i)
      outline->addVertexAt(i, OdGePoint2d(corners[i].x, corners[i].y));
    outline->setElevation(corners[0].z);
    outline->setClosed(true);
    const OdDbObjectId drawn = owner->appendOdDbEntity(outline);
    // The write handle is given up before the helper gets the id, since an object still open for
    // writing cannot be opened again.
    outline.release();
    hatch =
      helper->CreateHatchByBoundary(document, owner, {drawn}, dontAppend, pattern, angle, scale, &created);
    // A hatch not made leaves no stray outline behind.
    OdDbEntityPtr left = OdDbEntity::cast(drawn.openObject(OdDb::kForWrite));
    if (!created && !left.isNull())
      left->erase();
  } else {
    OdDbSelectionSetPtr selection = io->select(L"Select objects: ");
    if (selection.isNull() || selection->numEntities() == 0)
      return RTNORM;
    hatch = helper->CreateHatchByEntities(document, owner, selection->objectIdArray(), dontAppend, pattern, angle,
                                          scale, &created);
  }
  if (created)
    return RTNORM;
  // A hatch that went into the drawing had its boundary: it failed on something else (too
  // dense), which the helper said.
  if (!hatch.isNull() && !hatch->objectId().isNull())
    return RTERROR;
  // Otherwise the helper's last word would be the prompt: the command says what it could not
  // find. A pattern that resolved is the drawing's current one now.
  OdResBufPtr resolved = sysVar(db, L"HPNAME");
  // Stays empty when HPNAME cannot be read as a string, which then counts as a pattern that did
  // not resolve.
  const QString now = resolved.isNull() || resolved->restype() != OdResBuf::kRtString
                        ? QString()
                        : text(resolved->getString());
  // The prefixed form counts as resolved too: ISO02W100 typed and ACAD_ISO02W100 in HPNAME are the
  // same pattern. Only when the name did resolve is the boundary blamed, in words that fit the way
  // it was given.
  if (now.compare(pattern, Qt::CaseInsensitive) != 0 &&
      now.compare(QStringLiteral("ACAD_") + pattern, Qt::CaseInsensitive) != 0)
    say(io, QStringLiteral("The hatch was not made: the pattern \"%1\" does not resolve.").arg(pattern));
  else if (by == 1)
    say(io, QStringLiteral("The hatch was not made: no closed boundary around the point."));
  else if (by == 2)
    say(io, QStringLiteral("The hatch was not made: the drawn boundary encloses no area."));
  else
    say(io, QStringLiteral("The hatch was not made: the selected objects make no closed boundary."));
  return RTERROR;
}
} // namespace vycommands
