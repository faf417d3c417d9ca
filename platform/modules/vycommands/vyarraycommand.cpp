/*
 * Makes an associative array of chosen entities from answers on the command line. Array gathers
 * the sources, the kind and the base point, and one of three helpers asks the rest and returns a
 * parameters object, or null to end quietly. The item total is checked before the drawing is
 * touched. The parameters then go to the array service or, where there is none, straight to the
 * array's action body.
 */
#include "vyarraycommand.h"

#include <cmath>

#include "DbAssocArrays.h"
#include "DbCurve.h"
#include "DbSelectionSet.h"
#include "Ge/GeCurve3d.h"
#include "EdExceptions.h"
#include "cassocpatternutils.h"
#include "OdError.h"
#include "cvypointrequests.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
const double kPi = 3.14159265358979323846;

// A count of one or more; asked again while the answer is below one.
bool askCount(OdEdCommandContext* context, OdEdUserIO* io, const OdString& prompt, int fallback, int& count)
{
  // Leaves with true once the count is in range; the only other way out is an exception from the
  // prompt or from refuse. That is why callers ignore the result and read count.
  for (;;) {
    count = io->getInt(prompt, 0, fallback);
    if (count >= 1 && count <= 10000)
      return true;
    refuse(context, io, QStringLiteral("The number must be between 1 and 10000."));
  }
}

// Accepts zero and negative values; only infinities and NaN are asked again, so a caller with a
// narrower range must check it itself.
double askReal(OdEdCommandContext* context, OdEdUserIO* io, const OdString& prompt, double fallback)
{
  for (;;) {
    const double value = io->getReal(prompt, 0, fallback);
    if (std::isfinite(value))
      return value;
    refuse(context, io, QStringLiteral("The value must be a number."));
  }
}

// Compares the keyword's index: Yes is 0 and also the default, so Enter alone means yes.
bool yes(OdEdUserIO* io, const OdString& prompt) { return io->getKeyword(prompt, L"Yes No", 0) == 0; }

// Scripts answer these prompts by position, so their order matters. With Enter throughout it makes
// 4 columns by 3 rows by 1 level, 12 items at spacing 1.
OdDbAssocArrayCommonParametersPtr rectangular(OdEdCommandContext* context, OdEdUserIO* io)
{
  OdDbAssocArrayRectangularParametersPtr p = OdDbAssocArrayRectangularParameters::createObject();
  int columns = 0, rows = 0, levels = 0;
  askCount(context, io, L"Enter the number of columns <4>: ", 4, columns);
  askCount(context, io, L"Enter the number of rows <3>: ", 3, rows);
  askCount(context, io, L"Enter the number of levels <1>: ", 1, levels);
  p->setColumnCount(columns);
  p->setRowCount(rows);
  p->setLevelCount(levels);
  p->setColumnSpacing(askReal(context, io, L"Specify the distance between columns <1>: ", 1.0));
  p->setRowSpacing(askReal(context, io, L"Specify the distance between rows <1>: ", 1.0));
  p->setLevelSpacing(askReal(context, io, L"Specify the distance between levels <1>: ", 1.0));
  return p;
}

// Gives null when no centre is given. The base point is needed only for the radius.
OdDbAssocArrayCommonParametersPtr polar(OdEdCommandContext* context, OdEdUserIO* io,
                                        CVyPointRequests* requests, const OdGePoint3d& base)
{
  OdGePoint3d centre;
  if (!pointOrEmpty(io, requests, L"Specify center point of array: ", nullptr, OdString::kEmpty, centre))
    return OdDbAssocArrayCommonParametersPtr();
  OdDbAssocArrayPolarParametersPtr p = OdDbAssocArrayPolarParameters::createObject();
  int count = 0;
  askCount(context, io, L"Enter the number of items <6>: ", 6, count);
  double fill = 0.0;
  for (;;) {
    fill = askReal(context, io, L"Specify the angle to fill (+=ccw, -=cw) <360>: ", 360.0);
    // The lower bound rejects a fill of practically zero, which would put all items on one spot.
    if (std::fabs(fill) > 1e-10 && std::fabs(fill) <= 360.0)
      break;
    refuse(context, io, QStringLiteral("The angle must be between -360 and 360, and not zero."));
  }
  // The sign goes into the direction and the fill keeps only its size: -90 becomes clockwise with
  // a fill of pi/2 radians.
  p->setDirection(fill < 0 ? OdDbAssocArrayPolarParameters::kClockwise
                           : OdDbAssocArrayPolarParameters::kCounterClockwise);
  fill = std::fabs(fill) * kPi / 180.0;
  // Decides the step between items. Six items over 360 degrees stand 60 apart, as a step of 360/5
  // would put the last on the first; over 180 degrees they stand 180/5 = 36 apart. A single item
  // takes the whole fill, which avoids dividing by zero.
  const bool full = std::fabs(fill - 2 * kPi) <= 1e-10;
  p->setItemCount(count);
  p->setFillAngle(fill);
  // A full circle leaves the last step to the first item.
  p->setAngleBetweenItems(full ? fill / count : (count > 1 ? fill / (count - 1) : fill));
  // Stored under the name that makeThroughService reads the centre back by.
  p->setGeomParam(L"Origin", OdDbVertexRef(centre));
  p->setRadius(base.distanceTo(centre));
  p->setRotateItems(yes(io, L"Rotate arrayed items? [Yes/No] <Yes>: "));
  return p;
}

// Gives null when nothing is selected. A selection without a curve is refused and asked again.
OdDbAssocArrayCommonParametersPtr path(OdEdCommandContext* context, OdEdUserIO* io)
{
  OdDbCurvePtr curve;
  for (;;) {
    OdDbSelectionSetPtr selection = io->select(L"Select path curve: ");
    if (selection.isNull() || selection->numEntities() == 0)
      return OdDbAssocArrayCommonParametersPtr();
    // The first curve found is the path; further entities in the selection are ignored.
    for (const OdDbObjectId& id : selection->objectIdArray())
      if ((curve = OdDbCurve::cast(id.openObject())))
        break;
    if (!curve.isNull())
      break;
    refuse(context, io, QStringLiteral("The path must be a line, arc, circle or polyline."));
  }
  OdDbAssocArrayPathParametersPtr p = OdDbAssocArrayPathParameters::createObject();
  // The edge keeps a copy of the curve's geometry where the curve has one.
  OdGeCurve3d* geometry = nullptr;
  // On failure the pointer is set back to null: the edge then rests on the curve's id alone, and
  // the delete below does nothing.
  if (curve->getOdGeCurve(geometry) != eOk)
    geometry = nullptr;
  p->setPath(OdDbEdgeRef(OdDbCompoundObjectId(curve->objectId()), geometry));
  delete geometry;
  const bool measure =
    io->getKeyword(L"Enter path method [Divide/Measure] <Divide>: ", L"Divide Measure", 0) == 1;
  p->setMethod(measure ? OdDbAssocArrayPathParameters::kMeasure : OdDbAssocArrayPathParameters::kDivide);
  int count = 0;
  askCount(context, io, L"Enter the number of items <4>: ", 4, count);
  p->setItemCount(count);
  // Asked for Measure only, so a script that chooses Divide must not supply a spacing.
  if (measure)
    p->setItemSpacing(askReal(context, io, L"Specify the distance between items <1>: ", 1.0));
  p->setAlignItems(yes(io, L"Align items to the path? [Yes/No] <Yes>: "));
  return p;
}
// Through the array service where the array module is loaded: the values the user gave, made
// into an array by the service's create operations; eNotApplicable without the service.
OdResult makeThroughService(const OdDbObjectIdArray& sources, const OdGePoint3d& base,
                            const OdDbAssocArrayCommonParameters* params, OdDbObjectId& arrayId)
{
  CAssocpatternUtils* service = CAssocpatternUtils::Get();
  if (!service)
    return eNotApplicable;
  const OdGeVector3d normal = OdGeVector3d::kZAxis;
  // Starts as a value other than 5100, so parameters of none of the three kinds end as
  // eInvalidInput.
  int status = -5001;
  if (auto* r = OdDbAssocArrayRectangularParameters::cast(params).get()) {
    // An axes angle of 0 stands for the default right angle.
    status = service->createRectangularArrayAssoc(sources, r->rowCount(), r->rowSpacing(), r->rowElevation(),
                                                  r->levelCount(), r->levelSpacing(), base, normal,
                                                  r->columnCount(), r->columnSpacing(), 0.0, arrayId);
  } else if (auto* p = OdDbAssocArrayPolarParameters::cast(params).get()) {
    OdDbVertexRef centre;
    p->getGeomParam(L"Origin", centre);
    status = service->createPolarArrayAssoc(sources, p->rowCount(), p->rowSpacing(), p->rowElevation(),
                                            p->levelCount(), p->levelSpacing(), centre.point(), base, normal,
                                            p->itemCount(), p->angleBetweenItems(), p->fillAngle(),
                                            p->radius(), p->rotateItems(), p->direction(), arrayId);
    // The radius the user gave by the base point stays with the array's values.
    if (status == 5100)
      if (OdDbAssocArrayActionBodyPtr body = OdDbAssocArrayActionBody::cast(
            OdDbAssocArrayActionBody::getControllingActionBody(OdDbEntity::cast(arrayId.openObject()))
              .openObject(OdDb::kForWrite)))
        if (OdDbAssocArrayPolarParametersPtr made = OdDbAssocArrayPolarParameters::cast(body->parameters()))
          made->setRadius(p->radius());
  } else if (auto* h = OdDbAssocArrayPathParameters::cast(params).get()) {
    // The path goes over as the id of the curve entity, taken from the edge that path() stored,
    // not as geometry.
    status = service->createPathArrayAssoc(
      h->path().entity().leafId(), sources, h->rowCount(), h->rowSpacing(), h->rowElevation(),
      h->levelCount(), h->levelSpacing(), base, normal, h->itemCount(), h->itemSpacing(), h->method(),
      h->alignItems(), h->startOffset(), h->endOffset(), arrayId);
  }
  // 5100 is the one status taken as success. No failure becomes eNotApplicable, which the caller
  // reads as "no service".
  return status == 5100 ? eOk : eInvalidInput;
}
} // namespace

int Array(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  OdDbDatabase* db = databaseOf(context);
  if (!io || !db)
    return RTERROR;
  OdDbSelectionSetPtr selection = io->select(L"Select objects: ");
  if (selection.isNull() || selection->numEntities() == 0)
    return RTNORM;
  OdDbObjectIdArray sources;
  // Skips what is no entity and what is already an associative array, so a mixed selection goes on
  // with the rest.
  for (const OdDbObjectId& id : selection->objectIdArray())
    if (!OdDbEntity::cast(id.openObject()).isNull() &&
        !OdDbAssocArrayActionBody::isAssociativeArray(OdDbEntity::cast(id.openObject())))
      sources.append(id);
  if (sources.isEmpty()) {
    say(io, QStringLiteral("No objects to array."));
    return RTNORM;
  }
  // The answer is the keyword's index, and the choice of helper below relies on this order: 1 is
  // path, 2 is polar, and the rest is rectangular.
  const int kind = io->getKeyword(L"Enter array type [Rectangular/PAth/POlar] <Rectangular>: ",
                                  L"Rectangular PAth POlar", 0);
  // Null when the io does not offer this interface; the point prompts are handed the null as it
  // is.
  auto* requests = dynamic_cast<CVyPointRequests*>(io);
  OdGePoint3d base;
  if (!pointOrEmpty(io, requests, L"Specify base point: ", nullptr, OdString::kEmpty, base))
    return RTNORM;
  OdDbAssocArrayCommonParametersPtr params = kind == 2   ? polar(context, io, requests, base)
                                             : kind == 1 ? path(context, io)
                                                         : rectangular(context, io);
  if (params.isNull())
    return RTNORM;
  // Every answer is taken first, so that a script goes on in step; counts past the bound of an
  // array's items then make no array.
  if (!odDbAssocArrayItemsFit(params->itemsPerRow(), params->rowCount(), params->levelCount())) {
    const bool columns = !OdDbAssocArrayRectangularParameters::cast(params.get()).isNull();
    // The product is taken in double because it can exceed 32 bits: 10000 columns by 10000 rows by
    // 10000 levels make 1000000000000 items.
    say(io, QStringLiteral("%1 %2 x %3 rows x %4 levels would make %5 items; an array has at most %6 items: "
                           "no array is made.")
              .arg(params->itemsPerRow())
              .arg(columns ? QStringLiteral("columns") : QStringLiteral("items"))
              .arg(params->rowCount())
              .arg(params->levelCount())
              .arg(double(params->itemsPerRow()) * params->rowCount() * params->levelCount(), 0, 'f', 0)
              .arg(kOdDbAssocArrayMaxItems));
    return RTNORM;
  }
  // Opened after the last question and the size check, so a command ended before this point opens
  // no undo step.
  openUndoStep(db);
  OdDbObjectId arrayId, bodyId;
  OdResult result = eInvalidInput;
  try {
    // Only eNotApplicable leads to the direct way below; an array the service refused is not tried
    // a second time.
    result = makeThroughService(sources, base, params, arrayId);
    if (result == eNotApplicable)
      result =
        OdDbAssocArrayActionBody::createInstance(sources, OdDbVertexRef(base), params, arrayId, bodyId);
  } catch (const OdError& error) {
    say(io, QStringLiteral("The array could not be made: %1")
              .arg(QString::fromStdWString(error.description().str())));
    return RTERROR;
  }
  if (result != eOk) {
    say(io, QStringLiteral("The array could not be made from these values."));
    return RTERROR;
  }
  return RTNORM;
}
} // namespace vycommands
