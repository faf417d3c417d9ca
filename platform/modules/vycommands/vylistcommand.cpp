/*
 * Writes a report on the command line for each selected object. An object is opened, its class is
 * asked for a report of its own through CVyPrintObjectInfoPE, and failing that the generic header
 * and entity lines are gathered, followed by the geometry from listGeometry(). All of them add
 * lines to one CVyPrintInfoContext per object, which is printed once it is full, so the order of
 * the calls is the order of the output.
 */
#include "vylistcommand.h"

#include <cmath>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbEntity.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbSelectionSet.h"
#include "DbText.h"
#include "RxObjectImpl.h"
#include "cvyprintobjectinfo.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
// The geometry a user reads off LIST for the plain drawing entities; classes with a report of
// their own say it themselves.
void listGeometry(OdDbObject* object, CVyPrintInfoContext& report)
{
  // The first class that matches decides the lines, and an object of no listed class adds none.
  // The raw pointer outlives the temporary smart pointer of the cast because the caller still
  // holds the object; that must stay so while this runs.
  if (auto* line = OdDbLine::cast(object).get()) {
    const OdGePoint3d from = line->startPoint(), to = line->endPoint();
    report.PrintPoint(L"From point", from);
    report.PrintPoint(L"To point", to);
    report.PrintDist(L"Length", from.distanceTo(to));
    // atan2 answers between -pi and pi, so negative angles are lifted by a full turn: a line going
    // straight down gives -pi/2 and is reported as 3pi/2. The length above includes Z, while this
    // angle does not.
    double angle = std::atan2(to.y - from.y, to.x - from.x);
    if (angle < 0)
      angle += 2 * M_PI;
    report.PrintAngle(L"Angle in XY plane", angle);
  } else if (auto* arc = OdDbArc::cast(object).get()) {
    report.PrintPoint(L"Center point", arc->center());
    report.PrintDist(L"Radius", arc->radius());
    report.PrintAngle(L"Start angle", arc->startAngle());
    report.PrintAngle(L"End angle", arc->endAngle());
    // An arc that crosses angle zero has an end smaller than its start. From 350 to 10 degrees the
    // difference is -340, which becomes a sweep of 20; with radius 9 the length is about 3.14.
    double sweep = arc->endAngle() - arc->startAngle();
    if (sweep < 0)
      sweep += 2 * M_PI;
    report.PrintDist(L"Length", arc->radius() * sweep);
  } else if (auto* circle = OdDbCircle::cast(object).get()) {
    report.PrintPoint(L"Center point", circle->center());
    report.PrintDist(L"Radius", circle->radius());
    report.PrintDist(L"Circumference", 2 * M_PI * circle->radius());
    report.PrintDist(L"Area", M_PI * circle->radius() * circle->radius());
  } else if (auto* point = OdDbPoint::cast(object).get()) {
    report.PrintPoint(L"Point", point->position());
  } else if (auto* text = OdDbText::cast(object).get()) {
    report.PrintString(L"Text", CVyString(text->textString()));
    report.PrintPoint(L"Position", text->position());
    report.PrintDist(L"Height", text->height());
  } else if (auto* mtext = OdDbMText::cast(object).get()) {
    report.PrintString(L"Contents", CVyString(mtext->contents()));
    report.PrintPoint(L"Location", mtext->location());
  } else if (auto* polyline = OdDbPolyline::cast(object).get()) {
    report.PrintBool(L"Closed", polyline->isClosed());
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
      OdGePoint3d vertex;
      polyline->getPointAt(i, vertex);
      report.PrintPoint(L"At point", vertex);
    }
    double end = 0.0, length = 0.0, area = 0.0;
    // The second call needs the end parameter from the first, so the order matters. The length
    // line is left out if either fails.
    if (polyline->getEndParam(end) == eOk && polyline->getDistAtParam(end, length) == eOk)
      report.PrintDist(L"Length", length);
    if (polyline->isClosed() && polyline->getArea(area) == eOk)
      report.PrintDist(L"Area", area);
  } else if (auto* insert = OdDbBlockReference::cast(object).get()) {
    OdDbBlockTableRecordPtr block = insert->blockTableRecord().openObject();
    // An insert whose block cannot be opened loses just the name line; its position, scale and
    // rotation are still reported.
    if (!block.isNull())
      report.PrintString(L"Block name", CVyString(block->getName()));
    report.PrintPoint(L"At point", insert->position());
    const OdGeScale3d scale = insert->scaleFactors();
    report.PrintString(L"Scale factors",
                       QStringLiteral("X=%1  Y=%2  Z=%3")
                         .arg(QString::number(scale.sx, 'f', 4), QString::number(scale.sy, 'f', 4),
                              QString::number(scale.sz, 'f', 4)));
    report.PrintAngle(L"Rotation", insert->rotation());
  }
}
} // namespace

int List(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  if (!io || !databaseOf(context))
    return RTERROR;
  OdDbSelectionSetPtr selection = io->select(L"Select objects: ");
  // An empty selection is a normal end, not an error.
  if (selection.isNull() || selection->numEntities() == 0)
    return RTNORM;
  for (const OdDbObjectId& id : selection->objectIdArray()) {
    OdDbObjectPtr object = id.openObject();
    if (object.isNull())
      continue;
    CVyPrintInfoContext report;
    if (!CVyPrintObjectInfoPE::Report(object.get(), report)) {
      // A class without a report of its own gets the lines every entity has.
      OdStaticRxObject<CVyPrintObjectInfoPE> generic;
      generic.PrintObjectHeader(object.get(), report);
      generic.PrintObjectInfo(object.get(), report);
      listGeometry(object.get(), report);
    }
    for (const CVyPrintInfoContext::Line& line : report.GetLines())
      say(io, QStringLiteral("%1: %2").arg(line.first.toQString(), line.second.toQString()));
    // An empty line sets each object's report apart from the next.
    say(io, QString());
  }
  return RTNORM;
}
} // namespace vycommands
