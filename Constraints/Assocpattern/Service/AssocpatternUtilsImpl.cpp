/*
 * Reads, creates, edits, copies and transforms associative arrays, and lays out the points their
 * grips stand on. An array is a block reference controlled by an action body; most methods go from
 * the reference to that body, cast its parameters to the rectangular, polar or path kind and read
 * or set values there. Changes take effect through evaluateOverride on the body, or through an
 * evaluation of the drawing's top-level network after the action is marked as changed. A body must
 * be closed before another method opens it for write, which is why several methods use an inner
 * block or release a pointer early.
 */
#include "AssocpatternUtilsImpl.h"

#include <cmath>

#include <QCoreApplication>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"
#include "DbEntity.h"
#include "Ge/GeCurve3d.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeInterval.h"
#include "Ge/GePlane.h"
#include "Ge/GeTol.h"
#include "RxClass.h"
#include "RxDictionary.h"
#include "RxObjectImpl.h"
#include "RxSysRegistry.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyproperties.h"
#include "cvysystemservices.h"
#include "cvyview.h"

namespace
{
// The closest double to a full circle: a fill angle equal to it (no tolerance) is one.
const double kTwoPi = 6.283185307179586;

// Common way from an entity to its array body. A null result covers a null entity, one that no
// array controls and a body of another class, so callers need a single test.
OdDbAssocArrayActionBodyPtr bodyOf(const OdDbEntity* entity, OdDb::OpenMode mode)
{
  if (!entity)
    return OdDbAssocArrayActionBodyPtr();
  const OdDbObjectId bodyId = OdDbAssocArrayActionBody::getControllingActionBody(entity);
  if (bodyId.isNull())
    return OdDbAssocArrayActionBodyPtr();
  return OdDbAssocArrayActionBody::cast(bodyId.openObject(mode));
}

// Compares the vectors themselves, not their lines: (0,0,-1) is not along Z, so an array seen from
// below still counts as not seen along Z and keeps its level grips.
bool isAlong(const OdGeVector3d& direction, const OdGeVector3d& axis)
{
  return direction.isEqualTo(axis, OdGeContext::gTol);
}

// A locator without a position adds no entry, so a key found in the map has a real point behind
// it.
void put(CAssocpatternUtils::GripPointMap& grips, int key, const OdDbAssocArrayCommonParameters* params,
         const OdDbItemLocator& locator)
{
  OdGePoint3d position;
  OdGeMatrix3d transform;
  if (params->getItemPosition(locator, position, transform) == eOk)
    grips[key] = position;
}

OdGePoint3d positionOf(const OdDbAssocArrayCommonParameters* params, const OdDbItemLocator& locator)
{
  OdGePoint3d position;
  OdGeMatrix3d transform;
  params->getItemPosition(locator, position, transform);
  return position;
}

// The first item is taken from the list rather than built as index 0, 0, 0. An array without items
// gives a default locator.
OdDbItemLocator firstItem(const OdDbAssocArrayCommonParameters* params)
{
  OdDbAssocArrayItemArray items;
  params->getItems(items);
  return items.isEmpty() ? OdDbItemLocator() : items.first().locator();
}
} // namespace

CAssocpatternUtilsImpl::CAssocpatternUtilsImpl() = default;

CAssocpatternUtilsImpl::~CAssocpatternUtilsImpl() = default;

// Opens the body for read, so the result serves for looking up values; code that changes
// parameters goes through a body opened for write.
OdDbAssocArrayCommonParametersPtr CAssocpatternUtilsImpl::parametersOf(const OdDbObject* object)
{
  OdDbAssocArrayActionBodyPtr body = bodyOf(OdDbEntity::cast(object).get(), OdDb::kForRead);
  return body.isNull() ? OdDbAssocArrayCommonParametersPtr() : body->parameters();
}

OdDbAssocArrayCommonParametersPtr CAssocpatternUtilsImpl::parametersOf(const OdDbObjectId& arrayId)
{
  OdDbObjectPtr object = arrayId.openObject();
  // Other objects are turned away here, although the overload for objects would accept any entity.
  if (OdDbBlockReference::cast(object).isNull())
    return OdDbAssocArrayCommonParametersPtr();
  return parametersOf(object.get());
}

OdDbAssocArrayActionBodyPtr CAssocpatternUtilsImpl::getActionBody(const OdDbObjectId& arrayId,
                                                                  OdDb::OpenMode mode) const
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(arrayId.openObject());
  return bodyOf(reference.get(), mode);
}

bool CAssocpatternUtilsImpl::getBaseNormal(const OdDbObjectId& arrayId, OdGeVector3d& normal) const
{
  OdDbAssocArrayCommonParametersPtr params = parametersOf(arrayId);
  OdDbVertexRef origin;
  OdGeVector3d found;
  if (params.isNull() || params->getBasePlane(origin, found) != eOk)
    return false;
  // Written only on success, so a caller's default survives a failure: CopyEntities starts from
  // the Z axis for this reason.
  normal = found;
  return true;
}

// ---- creating and changing ----

namespace
{
// The two results of the create methods.
constexpr int kNormal = 5100;
constexpr int kError = -5001;
const double kRightAngle = 1.5707963267948966;

// An axes angle of zero is no angle between the axes: the default right angle is meant.
double axesAngleOf(double angle) { return std::fabs(angle) <= 1e-10 ? kRightAngle : angle; }

// Counts whose items together pass the bound of an array; counts below one are the setters' to
// refuse.
bool tooMany(double perRow, double rows, double levels)
{
  // The product is taken in double because three int counts can overflow: 100000 columns by 100000
  // rows is 10000000000, too large for a 32-bit int but exact here. A product equal to the bound
  // is still allowed.
  return perRow * rows * levels > kOdDbAssocArrayMaxItems;
}

OdDbAssocArrayActionBodyPtr writableBody(const OdDbObjectId& bodyId)
{
  return bodyId.isNull() ? OdDbAssocArrayActionBodyPtr()
                         : OdDbAssocArrayActionBody::cast(bodyId.openObject(OdDb::kForWrite));
}
} // namespace

// Sets what the three kinds of array have in common. The create methods call it right after the
// body is made; it does not evaluate, which finishCreate does once the kind's own values are in as
// well.
bool CAssocpatternUtilsImpl::setCommonParamProperties(const OdDbObjectId& bodyId, int rowCount,
                                                      double rowSpacing, double rowElevation, int levelCount,
                                                      double levelSpacing, const OdDbVertexRef& base,
                                                      const OdGeVector3d& normal) const
{
  OdDbAssocArrayActionBodyPtr body = writableBody(bodyId);
  OdDbAssocArrayCommonParametersPtr params =
    body.isNull() ? OdDbAssocArrayCommonParametersPtr() : body->parameters();
  if (params.isNull())
    return false;
  bool ok = params->setRowCount(rowCount) == eOk;
  // The setter stands to the left of the && so that it runs even after an earlier one was refused.
  // A refused row count makes the result false, yet the spacing and the levels are still set.
  ok = params->setRowSpacing(rowSpacing) == eOk && ok;
  ok = params->setLevelCount(levelCount) == eOk && ok;
  ok = params->setLevelSpacing(levelSpacing) == eOk && ok;
  ok = params->setRowElevation(rowElevation) == eOk && ok;
  ok = params->setBasePlane(base, normal) == eOk && ok;
  return ok;
}

bool CAssocpatternUtilsImpl::setRectangularParamProperties(const OdDbObjectId& bodyId, int columnCount,
                                                           double columnSpacing, double axesAngle) const
{
  OdDbAssocArrayActionBodyPtr body = writableBody(bodyId);
  OdDbAssocArrayRectangularParametersPtr rect =
    body.isNull() ? OdDbAssocArrayRectangularParametersPtr()
                  : OdDbAssocArrayRectangularParameters::cast(body->parameters());
  // Null also when the body belongs to a polar or path array, since the cast then fails.
  if (rect.isNull())
    return false;
  bool ok = rect->setColumnCount(columnCount) == eOk;
  ok = rect->setColumnSpacing(columnSpacing) == eOk && ok;
  // An angle of 0 is stored as 1.5707963267948966, while 1.0 is stored as it stands.
  ok = rect->setAxesAngle(axesAngleOf(axesAngle)) == eOk && ok;
  return ok;
}

// Expects the angles in radians, as the comparisons with a full circle elsewhere do. The direction
// is an int in which 0 means clockwise and any other value counter-clockwise.
bool CAssocpatternUtilsImpl::setPolarParamProperties(const OdDbObjectId& bodyId, int itemCount,
                                                     double angleBetweenItems, double fillAngle,
                                                     const OdGePoint3d& centre, bool rotateItems,
                                                     int direction) const
{
  OdDbAssocArrayActionBodyPtr body = writableBody(bodyId);
  OdDbAssocArrayPolarParametersPtr polar = body.isNull()
                                             ? OdDbAssocArrayPolarParametersPtr()
                                             : OdDbAssocArrayPolarParameters::cast(body->parameters());
  if (polar.isNull())
    return false;
  // The centre is kept as the geometry parameter named Origin. The grip layout and
  // getPolarCentrePoint read it under the same name, so the name must not change in one place
  // alone.
  bool ok = polar->setGeomParam(OdString(L"Origin"), OdDbVertexRef(centre)) == eOk;
  ok = polar->setItemCount(itemCount) == eOk && ok;
  ok = polar->setAngleBetweenItems(angleBetweenItems) == eOk && ok;
  ok = polar->setFillAngle(fillAngle) == eOk && ok;
  polar->setRotateItems(rotateItems);
  ok = polar->setDirection(direction == 0 ? OdDbAssocArrayPolarParameters::kClockwise
                                          : OdDbAssocArrayPolarParameters::kCounterClockwise) == eOk &&
       ok;
  return ok;
}

// Null means there was no path id. An object that is not a curve still gives parameters, but with
// no path set in them.
OdDbAssocArrayPathParametersPtr CAssocpatternUtilsImpl::createPathParam(const OdDbObjectId& pathId) const
{
  if (pathId.isNull())
    return OdDbAssocArrayPathParametersPtr();
  OdDbAssocArrayPathParametersPtr path = OdDbAssocArrayPathParameters::createObject();
  OdDbCurvePtr curve = OdDbCurve::cast(pathId.openObject());
  if (curve.isNull())
    return path;
  // getOdGeCurve hands over a curve that must be deleted here, once setPath has been called with
  // it. After a failure the pointer is set back to null: the edge then carries just the id, and
  // deleting null does nothing.
  OdGeCurve3d* geometry = nullptr;
  if (curve->getOdGeCurve(geometry, OdGeContext::gTol) != eOk)
    geometry = nullptr;
  path->setPath(OdDbEdgeRef(OdDbCompoundObjectId(pathId), geometry));
  delete geometry;
  return path;
}

bool CAssocpatternUtilsImpl::setPathParamProperties(const OdDbObjectId& bodyId, int itemCount,
                                                    double itemSpacing, int method, bool alignItems,
                                                    double startOffset, double endOffset) const
{
  OdDbAssocArrayActionBodyPtr body = writableBody(bodyId);
  OdDbAssocArrayPathParametersPtr path = body.isNull()
                                           ? OdDbAssocArrayPathParametersPtr()
                                           : OdDbAssocArrayPathParameters::cast(body->parameters());
  if (path.isNull())
    return false;
  bool ok = path->setItemCount(itemCount) == eOk;
  ok = path->setItemSpacing(itemSpacing) == eOk && ok;
  // Method 1 measures the given spacing along the path; any other value divides the path among the
  // items.
  ok = path->setMethod(method == 1 ? OdDbAssocArrayPathParameters::kMeasure
                                   : OdDbAssocArrayPathParameters::kDivide) == eOk &&
       ok;
  path->setAlignItems(alignItems);
  ok = path->setStartOffset(startOffset) == eOk && ok;
  ok = path->setEndOffset(endOffset) == eOk && ok;
  return ok;
}

// Last step of the create methods. It reports an error when the body was not made or a setter
// refused its value; arrayId has been assigned by then, so it may be set even when kError comes
// back.
int CAssocpatternUtilsImpl::finishCreate(bool made, const OdDbObjectId& arrayId, const OdDbObjectId& bodyId,
                                         const OdGePoint3d& basePoint)
{
  if (!made || bodyId.isNull())
    return kError;
  // The items follow the values just set, also when the base point stays where it was.
  if (OdDbAssocArrayActionBodyPtr body = writableBody(bodyId))
    body->evaluateOverride();
  // The arrays are created with their base at the origin, so a base point there needs no move. The
  // body opened in the if above is closed again by now, and setSourceBasePoint can open it for
  // write.
  if (!basePoint.isEqualTo(OdGePoint3d::kOrigin, OdGeContext::gTol))
    setSourceBasePoint(arrayId, basePoint);
  return kNormal;
}

int CAssocpatternUtilsImpl::createRectangularArrayAssoc(
  const OdDbObjectIdArray& sources, int rowCount, double rowSpacing, double rowElevation, int levelCount,
  double levelSpacing, const OdGePoint3d& basePoint, const OdGeVector3d& normal, int columnCount,
  double columnSpacing, double axesAngle, OdDbObjectId& arrayId)
{
  // Counts past the bound make no array at all, rather than one of a single item.
  if (tooMany(columnCount, rowCount, levelCount))
    return kError;
  // The parameters go in with their defaults, and the caller's values are set through the new body
  // afterwards. createInstance therefore has to come before the two setting calls, which need
  // bodyId.
  OdDbAssocArrayRectangularParametersPtr params = OdDbAssocArrayRectangularParameters::createObject();
  OdDbObjectId newArray, bodyId;
  const bool made = OdDbAssocArrayActionBody::createInstance(sources, OdDbVertexRef(OdGePoint3d::kOrigin),
                                                             params, newArray, bodyId) == eOk;
  arrayId = newArray;
  const bool common = setCommonParamProperties(bodyId, rowCount, rowSpacing, rowElevation, levelCount,
                                               levelSpacing, OdDbVertexRef(OdGePoint3d::kOrigin), normal);
  // Kept in a variable of its own so that it runs even when the common values were refused; joined
  // by && directly it would be skipped.
  const bool own = setRectangularParamProperties(bodyId, columnCount, columnSpacing, axesAngle);
  return finishCreate(made && common && own, arrayId, bodyId, basePoint);
}

// Works in the steps of the rectangular version, with the centre as an extra point. The unnamed
// double is not used: the angles come from angleBetweenItems and fillAngle.
int CAssocpatternUtilsImpl::createPolarArrayAssoc(const OdDbObjectIdArray& sources, int rowCount,
                                                  double rowSpacing, double rowElevation, int levelCount,
                                                  double levelSpacing, const OdGePoint3d& centre,
                                                  const OdGePoint3d& basePoint, const OdGeVector3d& normal,
                                                  int itemCount, double angleBetweenItems, double fillAngle,
                                                  double, bool rotateItems, int direction,
                                                  OdDbObjectId& arrayId)
{
  // The product covers the whole array: 12 items in 3 rows on 2 levels count as 72.
  if (tooMany(itemCount, rowCount, levelCount))
    return kError;
  OdDbAssocArrayPolarParametersPtr params = OdDbAssocArrayPolarParameters::createObject();
  OdDbObjectId newArray, bodyId;
  const bool made = OdDbAssocArrayActionBody::createInstance(sources, OdDbVertexRef(OdGePoint3d::kOrigin),
                                                             params, newArray, bodyId) == eOk;
  arrayId = newArray;
  const bool common = setCommonParamProperties(bodyId, rowCount, rowSpacing, rowElevation, levelCount,
                                               levelSpacing, OdDbVertexRef(OdGePoint3d::kOrigin), normal);
  const bool own =
    setPolarParamProperties(bodyId, itemCount, angleBetweenItems, fillAngle, centre, rotateItems, direction);
  return finishCreate(made && common && own, arrayId, bodyId, basePoint);
}

int CAssocpatternUtilsImpl::createPathArrayAssoc(const OdDbObjectId& pathId, const OdDbObjectIdArray& sources,
                                                 int rowCount, double rowSpacing, double rowElevation,
                                                 int levelCount, double levelSpacing,
                                                 const OdGePoint3d& basePoint, const OdGeVector3d& normal,
                                                 int itemCount, double itemSpacing, int method,
                                                 bool alignItems, double startOffset, double endOffset,
                                                 OdDbObjectId& arrayId)
{
  if (tooMany(itemCount, rowCount, levelCount))
    return kError;
  // A null path id ends the call here, before any array has been made in the drawing.
  OdDbAssocArrayPathParametersPtr params = createPathParam(pathId);
  if (params.isNull())
    return kError;
  OdDbObjectId newArray, bodyId;
  const bool made = OdDbAssocArrayActionBody::createInstance(sources, OdDbVertexRef(OdGePoint3d::kOrigin),
                                                             params, newArray, bodyId) == eOk;
  arrayId = newArray;
  // The base plane goes through the base point here, while the rectangular and polar versions put
  // it through the origin.
  const bool common = setCommonParamProperties(bodyId, rowCount, rowSpacing, rowElevation, levelCount,
                                               levelSpacing, OdDbVertexRef(basePoint), normal);
  const bool own =
    setPathParamProperties(bodyId, itemCount, itemSpacing, method, alignItems, startOffset, endOffset);
  // Items along a path are placed from the source base point too: it goes where the user put it.
  return finishCreate(made && common && own, arrayId, bodyId, basePoint);
}

void CAssocpatternUtilsImpl::updateRectAssocArray(const OdDbObjectId& arrayId, int rowCount,
                                                  double rowSpacing, int columnCount, double columnSpacing,
                                                  double axesAngle, const OdGePoint3d& basePoint)
{
  {
    // The block around this body closes it before setSourceBasePoint opens it for write again.
    // Without the block the same body would be open for write twice.
    OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForWrite);
    OdDbAssocArrayRectangularParametersPtr rect =
      body.isNull() ? OdDbAssocArrayRectangularParametersPtr()
                    : OdDbAssocArrayRectangularParameters::cast(body->parameters());
    // Counts past the bound of items change nothing.
    if (!rect.isNull() && !tooMany(columnCount, rowCount, rect->levelCount())) {
      // The results of the setters are not looked at here, unlike on creation; the caller gets no
      // word of a refused value.
      rect->setRowCount(rowCount);
      rect->setRowSpacing(rowSpacing);
      rect->setColumnCount(columnCount);
      rect->setColumnSpacing(columnSpacing);
      rect->setAxesAngle(axesAngleOf(axesAngle));
      // The items are rebuilt once, after the last value is set, so no state with new counts and
      // old spacings is evaluated.
      body->evaluateOverride();
    }
  }
  // Runs whether or not the values above were taken, so the base point moves even when the counts
  // passed the bound.
  setSourceBasePoint(arrayId, basePoint);
}

void CAssocpatternUtilsImpl::updateCommonAssocArray(const OdDbObjectId& arrayId, int levelCount,
                                                    double levelSpacing, int rowCount, double rowSpacing,
                                                    double rowElevation)
{
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForWrite);
  OdDbAssocArrayCommonParametersPtr params =
    body.isNull() ? OdDbAssocArrayCommonParametersPtr() : body->parameters();
  // Works for the three kinds of array, since itemsPerRow stands for columns, polar items or path
  // items. With 10 items per row, 5 rows and 2 levels the product is 100.
  if (params.isNull() || tooMany(params->itemsPerRow(), rowCount, levelCount))
    return;
  params->setLevelCount(levelCount);
  params->setLevelSpacing(levelSpacing);
  params->setRowCount(rowCount);
  params->setRowSpacing(rowSpacing);
  // A negative elevation keeps the stored one.
  if (rowElevation >= 0)
    params->setRowElevation(rowElevation);
  body->evaluateOverride();
}

// The unnamed point is not used, so the source base point stays where it is. The centre changes
// only when setCentre is true; otherwise the stored one remains and the centre argument is
// ignored.
void CAssocpatternUtilsImpl::updatePolarAssocArray(const OdDbObjectId& arrayId, bool clockwise,
                                                   double angleBetweenItems, double fillAngle, int itemCount,
                                                   const OdGePoint3d&, const OdGePoint3d& centre,
                                                   bool setCentre)
{
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForWrite);
  OdDbAssocArrayPolarParametersPtr polar = body.isNull()
                                             ? OdDbAssocArrayPolarParametersPtr()
                                             : OdDbAssocArrayPolarParameters::cast(body->parameters());
  // Row and level counts are not arguments here, so the bound is checked with the stored ones.
  if (polar.isNull() || tooMany(itemCount, polar->rowCount(), polar->levelCount()))
    return;
  if (setCentre)
    polar->setGeomParam(OdString(L"Origin"), OdDbVertexRef(centre));
  polar->setItemCount(itemCount);
  polar->setAngleBetweenItems(angleBetweenItems);
  polar->setFillAngle(fillAngle);
  polar->setDirection(clockwise ? OdDbAssocArrayPolarParameters::kClockwise
                                : OdDbAssocArrayPolarParameters::kCounterClockwise);
  body->evaluateOverride();
}

// Changes just whether the items turn with the array; count, angles and centre keep their values,
// so no bound has to be checked.
void CAssocpatternUtilsImpl::updatePolarAssocArray(const OdDbObjectId& arrayId, bool rotateItems)
{
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForWrite);
  OdDbAssocArrayPolarParametersPtr polar = body.isNull()
                                             ? OdDbAssocArrayPolarParametersPtr()
                                             : OdDbAssocArrayPolarParameters::cast(body->parameters());
  if (polar.isNull())
    return;
  polar->setRotateItems(rotateItems);
  body->evaluateOverride();
}

void CAssocpatternUtilsImpl::updatePathParamValues(const OdDbObjectId& arrayId, int method, int itemCount,
                                                   double itemSpacing, const OdGePoint3d&, int rowCount,
                                                   double rowSpacing, bool alignItems)
{
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForWrite);
  OdDbAssocArrayPathParametersPtr path = body.isNull()
                                           ? OdDbAssocArrayPathParametersPtr()
                                           : OdDbAssocArrayPathParameters::cast(body->parameters());
  // The level count comes from the array itself because this call does not change it. Passing the
  // bound leaves the whole array as it was.
  if (path.isNull() || tooMany(itemCount, rowCount, path->levelCount()))
    return;
  // The same coding as in setPathParamProperties: 1 measures, any other value divides.
  path->setMethod(method == 1 ? OdDbAssocArrayPathParameters::kMeasure
                              : OdDbAssocArrayPathParameters::kDivide);
  path->setItemCount(itemCount);
  path->setItemSpacing(itemSpacing);
  path->setRowCount(rowCount);
  path->setRowSpacing(rowSpacing);
  path->setAlignItems(alignItems);
}

// Moves the base point in two stages: the new point is stored and the action marked as changed,
// then the network is evaluated. The update and create methods rely on it for the evaluation that
// follows a moved base point.
void CAssocpatternUtilsImpl::setSourceBasePoint(const OdDbObjectId& arrayId, const OdGePoint3d& point)
{
  OdDbDatabase* database = nullptr;
  {
    OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForWrite);
    // An array whose source block cannot be opened is left alone, before anything has been
    // changed.
    if (body.isNull() || body->getArraySourceBTR().openObject().isNull())
      return;
    body->setSourceBasePoint(OdDbVertexRef(point));
    // Taken while the body is open, because the evaluation below needs the drawing after the body
    // has been closed.
    database = body->database();
    OdDbAssocActionPtr action = OdDbAssocAction::cast(body->parentAction().openObject(OdDb::kForWrite));
    if (action.isNull())
      return;
    // The mark is what makes the evaluation take up this action. Body and action are both closed
    // at the end of this block, leaving the evaluation free to open them.
    action->setStatus(OdDbAssocAction::kChangedDirectly, true, false);
  }
  // The array's own drawing, which need not be the active one.
  OdDbAssocManager::evaluateTopLevelNetwork(database, nullptr, 0);
}

bool CAssocpatternUtilsImpl::ResetAssocArray(const OdDbObjectId& arrayId)
{
  // No item is named: the empty list goes with the flag for resetting the whole array. If this
  // fails, no evaluation is started.
  if (OdDbAssocArrayActionBody::resetArrayItems(arrayId, OdArray<OdDbItemLocator>(), true) != eOk)
    return false;
  // The body's own evaluation puts the items back; it needs the body for write.
  if (OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForWrite))
    body->evaluateOverride();
  return true;
}

// ---- copying, replacing, exploding and transforming ----

bool CAssocpatternUtilsImpl::copySourceEntities(OdDbDatabase* database, const OdGeMatrix3d& matrix,
                                                const OdDbObjectId& arrayId, OdDbObjectIdArray& ids) const
{
  // Clones the array's sources into the block that holds the array and places them where its first
  // item stands. The new ids are added to the caller's list, whose existing entries stay.
  OdDbEntityPtr entity = OdDbEntity::cast(arrayId.openObject());
  OdDbAssocArrayActionBodyPtr body = bodyOf(entity.get(), OdDb::kForRead);
  if (body.isNull() || !database)
    return false;
  const OdGeMatrix3d place = body->getArrayTransform();
  OdDbEntityPtr array = OdDbEntity::cast(body->getArrayEntity().openObject());
  if (array.isNull())
    return false;
  const OdDbObjectId owner = array->ownerId();
  // Remains the identity when the array has no items, so the clones then follow the array's
  // placement alone.
  OdGeMatrix3d first;
  OdDbAssocArrayItemArray items;
  if (OdDbAssocArrayCommonParametersPtr params = body->parameters())
    params->getItems(items);
  if (!items.isEmpty())
    items.first().getTransform(first, true);
  const OdDbObjectIdArray sources = body->getSourceEntities();
  // Without sources there is nothing to clone, and false lets CopyEntities skip this array.
  if (sources.isEmpty())
    return false;
  OdStaticRxObject<OdDbIdMapping> mapping;
  mapping.setDestDb(database);
  database->deepCloneObjects(sources, owner, mapping, false);
  // The clones stand where the first item does, moved by the matrix.
  const OdGeMatrix3d move = matrix * place * first;
  // In the product above the rightmost matrix acts first. With the first item moved by (2,0,0),
  // the array placed at (10,0,0) and a matrix moving by (0,5,0), a source at the origin ends at
  // (12,5,0).
  for (const OdDbObjectId& source : sources) {
    OdDbIdPair pair(source);
    // A source for which the mapping has no clone is passed over; the rest are still placed.
    if (!mapping.compute(pair) || pair.value().isNull())
      continue;
    if (OdDbEntityPtr clone = OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite))) {
      clone->transformBy(move);
      ids.append(pair.value());
    }
  }
  return true;
}

// Copies arrays by cloning their sources and building a new array from the same values.
// Rectangular and polar arrays are handled; for other block references nothing is made. The block
// table record is not used: the clones go to the owner of the copied array.
void CAssocpatternUtilsImpl::CopyEntities(OdDbDatabase* database, OdDbBlockTableRecord*,
                                          const OdDbObjectIdArray& ids, const OdGeVector3d& offset,
                                          bool useCurrentLayer)
{
  if (!database)
    return;
  const OdDbObjectId layer = database->getCLAYER();
  const OdGeMatrix3d move = OdGeMatrix3d::translation(offset);
  for (const OdDbObjectId& id : ids) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject());
    if (reference.isNull())
      continue;
    // Stays null when no array is made, which the layer step at the end of the loop tests.
    OdDbObjectId made;
    OdDbObjectIdArray clones;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    int levels = 1, rows = 1;
    double levelSpacing = 1, rowSpacing = 1, elevation = 0;
    if (IsRectangularAssocArrayBlock(reference.get())) {
      if (!copySourceEntities(database, move, id, clones))
        continue;
      int columns = 1;
      double columnSpacing = 1, angle = 0;
      // The base point is read because the call requires it. The clones already stand at their
      // place in the drawing, so the new array is created with its base at the origin.
      OdGePoint3d unused;
      getRectParamValues(id, rows, rowSpacing, columns, columnSpacing, angle, unused);
      getCommonParamValues(id, levels, levelSpacing, rows, rowSpacing, elevation);
      getBaseNormal(id, normal);
      // The source array is closed before the new one is made, since its values have been read by
      // now.
      reference.release();
      createRectangularArrayAssoc(clones, rows, rowSpacing, elevation, levels, levelSpacing,
                                  OdGePoint3d::kOrigin, normal, columns, columnSpacing, angle, made);
    } else if (IsPolarAssocArrayBlock(reference.get())) {
      if (!copySourceEntities(database, move, id, clones))
        continue;
      bool clockwise = false, rotate = true;
      double between = 0, fill = 0;
      int items = 1;
      OdGePoint3d base, centre;
      getCommonParamValues(id, levels, levelSpacing, rows, rowSpacing, elevation);
      getPolarParamValues(id, clockwise, between, fill, items, base, centre);
      getPolarParamValues(id, rotate);
      getBaseNormal(id, normal);
      // Replaces the centre and base point read above, which are in the array's own coordinates,
      // with the same points in the drawing. This has to come after getPolarParamValues, or that
      // call would overwrite them again.
      getPolarCentrePoint(id, centre, base);
      reference.release();
      // Both points move by the offset, so the radius is kept: a centre at (0,0,0) and a base at
      // (5,0,0) moved by (10,0,0) are still 5 apart. The int repeats the coding of
      // setPolarParamProperties, 0 for clockwise.
      createPolarArrayAssoc(clones, rows, rowSpacing, elevation, levels, levelSpacing, centre + offset,
                            base + offset, normal, items, between, fill, 0, rotate, clockwise ? 0 : 1, made);
    }
    if (useCurrentLayer && !made.isNull())
      if (OdDbBlockReferencePtr copy = OdDbBlockReference::cast(made.openObject(OdDb::kForWrite)))
        copy->setLayer(layer, true, false);
  }
}

// Replaces the named items by making a modify action on the array. It neither opens a transaction
// nor evaluates; replaceElement adds both around it.
bool CAssocpatternUtilsImpl::ArrayEdit_Replace(const OdDbObjectId& arrayId,
                                               const OdDbObjectIdArray& substitutes,
                                               const OdDbObjectIdArray& itemEntities,
                                               const OdGePoint3d& basePoint) const
{
  OdArray<OdDbItemLocator> locators;
  // Items are addressed by locator, so each entity id is looked up first. The list keeps the order
  // and the length of itemEntities.
  for (const OdDbObjectId& entity : itemEntities)
    locators.append(GetItemLocator(arrayId, entity));
  OdDbObjectId modifyId;
  return OdDbAssocArrayModifyActionBody::createInstance(arrayId, locators, substitutes,
                                                        OdDbVertexRef(basePoint), modifyId) == eOk;
}

bool CAssocpatternUtilsImpl::replaceElement(const OdDbObjectId& arrayId, OdDbDatabase* database,
                                            const OdDbObjectIdArray& substitutes,
                                            const OdDbObjectIdArray& itemEntities,
                                            const OdGePoint3d& basePoint)
{
  // The action's id is fetched in a block of its own, so the body is closed before the replacement
  // works on the array.
  OdDbObjectId actionId;
  {
    OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForRead);
    if (body.isNull() || !database)
      return false;
    actionId = body->parentAction();
  }
  // From here on there are two ways out, and both must finish the transaction: a failed
  // replacement aborts it and undoes what was begun, a successful one ends it.
  database->startTransaction();
  if (!ArrayEdit_Replace(arrayId, substitutes, itemEntities, basePoint)) {
    database->abortTransaction();
    return false;
  }
  if (OdDbAssocActionPtr action = OdDbAssocAction::cast(actionId.openObject(OdDb::kForWrite)))
    action->setStatus(OdDbAssocAction::kChangedDirectly, true, false);
  // Evaluated inside the transaction, so the rebuilt items belong to the same step as the
  // replacement.
  OdDbAssocManager::evaluateTopLevelNetwork(database, nullptr, 0);
  database->endTransaction();
  return true;
}

OdResult CAssocpatternUtilsImpl::explodeArray(OdDbObject* object, OdDbObjectIdArray& ids)
{
  return OdDbAssocArrayActionBody::explode(OdDbEntity::cast(object).get(), ids);
}

// Scales an array's spacings and then transforms its source entities. The point is used for polar
// arrays only; other kinds ignore it. A path array keeps its parameters, but its sources are still
// transformed below.
void CAssocpatternUtilsImpl::transformAssocArray(const OdDbObjectId& arrayId, const OdGeMatrix3d& matrix,
                                                 const OdGePoint3d& point, double scale)
{
  OdDbObjectId sourceBlock;
  {
    OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForWrite);
    if (body.isNull() || body->getArraySourceBTR().openObject().isNull())
      return;
    sourceBlock = body->getArraySourceBTR();
    OdDbAssocArrayCommonParametersPtr params = body->parameters();
    if (OdDbAssocArrayRectangularParametersPtr rect = OdDbAssocArrayRectangularParameters::cast(params)) {
      // Scaling the three spacings alike keeps the proportions: 10, 20 and 5 with a scale of 2
      // become 20, 40 and 10. The counts stay.
      rect->setColumnSpacing(rect->columnSpacing() * scale);
      rect->setRowSpacing(rect->rowSpacing() * scale);
      rect->setLevelSpacing(rect->levelSpacing() * scale);
      body->evaluateOverride();
    } else if (OdDbAssocArrayPolarParametersPtr polar = OdDbAssocArrayPolarParameters::cast(params)) {
      OdDbVertexRef baseRef, originRef;
      body->getSourceBasePoint(baseRef);
      polar->getGeomParam(OdString(L"Origin"), originRef);
      OdGePoint3d base = baseRef.point();
      OdGePoint3d centre = originRef.point();
      // The centre moves away from the base point by the scale, so the radius grows with the
      // spacings. A base at (1,0,0) and a centre at (5,0,0) with a scale of 2 give a centre at
      // (9,0,0).
      centre = base + (centre - base) * scale;
      // Both points are then taken relative to the new position of the reference. With the point
      // at (1,0,0), the base becomes (0,0,0) and the centre from the example above (8,0,0).
      base -= point.asVector();
      centre -= point.asVector();
      polar->setRowSpacing(polar->rowSpacing() * scale);
      polar->setLevelSpacing(polar->levelSpacing() * scale);
      body->evaluateOverride();
      // Action id and database are read now because the body is released before they are used in
      // the evaluation.
      const OdDbObjectId actionId = body->parentAction();
      OdDbDatabase* database = body->database();
      if (OdDbBlockReferencePtr reference =
            OdDbBlockReference::cast(body->getArrayEntity().openObject(OdDb::kForWrite)))
        reference->setPosition(point);
      polar->setGeomParam(OdString(L"Origin"), OdDbVertexRef(centre));
      body->setSourceBasePoint(OdDbVertexRef(base));
      if (OdDbAssocActionPtr action = OdDbAssocAction::cast(actionId.openObject(OdDb::kForWrite)))
        action->setStatus(OdDbAssocAction::kChangedDirectly, true, false);
      // The evaluation has to open the body itself, so the write access held here must end first.
      body.release();
      OdDbAssocManager::evaluateTopLevelNetwork(database, nullptr, 0);
    }
  }
  // Every source is transformed, then all of them move by one vector: the centre of their
  // extents together, so they keep their places to each other.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(sourceBlock.openObject());
  if (block.isNull())
    return;
  // The ids are gathered first and the block is closed, so that its entities are not opened for
  // write while an iterator is still running over them.
  OdDbObjectIdArray sources;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    sources.append(it->objectId());
  block.release();
  OdGeExtents3d all;
  for (const OdDbObjectId& id : sources)
    if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite))) {
      entity->transformBy(matrix);
      OdGeExtents3d extents;
      // An entity that cannot tell its extents is still transformed; it just does not count
      // towards the common centre.
      if (entity->getGeomExtents(extents) == eOk)
        all.addExt(extents);
    }
  // No entity gave extents, so there is no centre to move back from. The sources keep the
  // transform they have received.
  if (!all.isValidExtents())
    return;
  // Two sources reaching from 0 to 2 and from 4 to 6 along X have their common centre at 3. Both
  // move by -3, to -3 to -1 and 1 to 3, and the gap of 2 between them remains.
  const OdGeMatrix3d back = OdGeMatrix3d::translation(OdGePoint3d::kOrigin - all.center());
  for (const OdDbObjectId& id : sources)
    if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
      entity->transformBy(back);
}

// ---- recognition ----

bool CAssocpatternUtilsImpl::IsAssocArrayBlock(const OdDbObject* object)
{
  const OdDbEntity* entity = OdDbEntity::cast(object).get();
  // An entity outside a database is not taken for an array, which also covers temporary copies not
  // yet added to a drawing.
  if (!entity || !entity->database())
    return false;
  return OdDbAssocArrayActionBody::isAssociativeArray(entity);
}

// The kind of an array is known by the class of its parameters, so this and the two tests after it
// differ only in the cast. A given array answers true to at most one of them.
bool CAssocpatternUtilsImpl::IsRectangularAssocArrayBlock(const OdDbObject* object)
{
  return !OdDbAssocArrayRectangularParameters::cast(parametersOf(object)).isNull();
}

bool CAssocpatternUtilsImpl::IsPolarAssocArrayBlock(const OdDbObject* object)
{
  return !OdDbAssocArrayPolarParameters::cast(parametersOf(object)).isNull();
}

bool CAssocpatternUtilsImpl::IsPathAssocArrayBlock(const OdDbObject* object)
{
  return !OdDbAssocArrayPathParameters::cast(parametersOf(object)).isNull();
}

CVyString CAssocpatternUtilsImpl::GetAssocClassName(const OdDbObject* object)
{
  // The parameters are fetched once for the three casts instead of through the Is methods, which
  // would open the body anew for each. An object that is no array gets an empty string.
  OdDbAssocArrayCommonParametersPtr params = parametersOf(object);
  if (!OdDbAssocArrayRectangularParameters::cast(params).isNull())
    return CVyString(QCoreApplication::translate("CAssocpatternUtilsImpl", "Pattern (Linear)"));
  if (!OdDbAssocArrayPolarParameters::cast(params).isNull())
    return CVyString(QCoreApplication::translate("CAssocpatternUtilsImpl", "Pattern (Circular)"));
  if (!OdDbAssocArrayPathParameters::cast(params).isNull())
    return CVyString(QCoreApplication::translate("CAssocpatternUtilsImpl", "Pattern (Path)"));
  return CVyString();
}

// ---- grip point layout ----

void CAssocpatternUtilsImpl::GetGripPointArray(const OdDbObject* object, const OdGeVector3d& viewDirection,
                                               GripPointMap& grips)
{
  // Keys are single bits shared with the grip shapes and the mode menus, and the points are in the
  // array's own coordinates; ArrayGrips transforms them. An object that is no array leaves the map
  // as it was.
  OdDbAssocArrayCommonParametersPtr params = parametersOf(object);
  if (params.isNull())
    return;
  // Items lined up with the line of sight fall on one another: columns when looking along X,
  // levels when looking along Z. Their grips are left out in such a view.
  const bool alongX = isAlong(viewDirection, OdGeVector3d::kXAxis);
  const bool alongZ = isAlong(viewDirection, OdGeVector3d::kZAxis);
  const int rows = params->rowCount();
  const int levels = params->levelCount();
  if (OdDbAssocArrayRectangularParametersPtr rect = OdDbAssocArrayRectangularParameters::cast(params)) {
    const int columns = rect->columnCount();
    // With 4 columns, 3 rows and 1 level seen along Z this gives key 1 on the first item, 2 on row
    // index 2, 4 on row index 1, 16 on column index 3, 32 on column index 1 and 128 on the far
    // corner.
    put(grips, 1, rect, firstItem(rect));
    if (rows >= 2)
      put(grips, 2, rect, OdDbItemLocator(0, rows - 1, 0));
    // From three rows on the second row differs from the last and gets a grip of its own. With
    // two, both keys would land on the same item.
    if (rows >= 3)
      put(grips, 4, rect, OdDbItemLocator(0, 1, 0));
    if (!alongX) {
      if (columns >= 2)
        put(grips, 16, rect, OdDbItemLocator(columns - 1, 0, 0));
      if (columns >= 3)
        put(grips, 32, rect, OdDbItemLocator(1, 0, 0));
      // The corner grip needs two rows and two columns; with one of either it would cover grip 2
      // or 16.
      if (rows >= 2 && columns >= 2)
        put(grips, 128, rect, OdDbItemLocator(columns - 1, rows - 1, 0));
    }
    if (!alongZ) {
      if (levels >= 2)
        put(grips, 2048, rect, OdDbItemLocator(0, 0, levels - 1));
      if (levels >= 3)
        put(grips, 4096, rect, OdDbItemLocator(0, 0, 1));
    }
    return;
  }
  if (OdDbAssocArrayPolarParametersPtr polar = OdDbAssocArrayPolarParameters::cast(params)) {
    const int items = polar->itemCount();
    OdDbVertexRef origin;
    // The centre is not an item, so its point comes straight from the parameter and not through
    // put.
    if (polar->getGeomParam(OdString(L"Origin"), origin) == eOk)
      grips[1] = origin.point();
    put(grips, 2, polar, firstItem(polar));
    // A single item leaves just the centre and the first item, whatever the row and level counts
    // are.
    if (items == 1)
      return;
    if (rows >= 2)
      put(grips, 4, polar, OdDbItemLocator(0, rows - 1, 0));
    if (rows >= 3)
      put(grips, 8, polar, OdDbItemLocator(0, 1, 0));
    const OdDbItemLocator last(items - 1, 0, 0), second(1, 0, 0);
    // Four items over half a circle get 256 on item index 3 and 512 on index 1. Six items round a
    // full circle get 512 on index 1 and no 256; two items round a full circle get 256 on index 1.
    if (polar->fillAngle() != kTwoPi) {
      put(grips, 256, polar, last);
      // With two items over part of a circle the second item is the last: one grip for both.
      if (!positionOf(polar, second).isEqualTo(positionOf(polar, last), OdGeContext::gTol))
        put(grips, 512, polar, second);
    } else {
      put(grips, items < 3 ? 256 : 512, polar, second);
    }
    if (!alongZ) {
      if (levels >= 2)
        put(grips, 32, polar, OdDbItemLocator(0, 0, levels - 1));
      if (levels >= 3)
        put(grips, 64, polar, OdDbItemLocator(0, 0, 1));
    }
    return;
  }
  // The locators come from the item list here, and an empty list gives no grips. The second item
  // gets a grip only under kMeasure, where the spacing is a value of its own.
  if (OdDbAssocArrayPathParametersPtr path = OdDbAssocArrayPathParameters::cast(params)) {
    OdDbAssocArrayItemArray items;
    path->getItems(items);
    if (items.isEmpty())
      return;
    put(grips, 1, path, items.first().locator());
    if (path->method() == OdDbAssocArrayPathParameters::kMeasure && items.size() > 1)
      put(grips, 256, path, items[1].locator());
  }
}

// Tells whether a grip would be a double: either its key is taken or a grip already stands at that
// point within tolerance, whatever its key.
bool CAssocpatternUtilsImpl::IsInsertedInMap(const GripPointMap& grips, const OdGePoint3d& point,
                                             int gripMode) const
{
  if (grips.count(gripMode))
    return true;
  for (const auto& entry : grips)
    if (entry.second.isEqualTo(point, OdGeContext::gTol))
      return true;
  return false;
}

// ---- reading ----

void CAssocpatternUtilsImpl::GetRotationValues(const OdDbObject* object, double& axesAngle,
                                               OdGeVector3d& normal)
{
  OdDbAssocArrayRectangularParametersPtr rect =
    OdDbAssocArrayRectangularParameters::cast(parametersOf(object));
  // Both outputs keep the caller's values when the object is not a rectangular array.
  if (rect.isNull())
    return;
  OdDbVertexRef origin;
  OdGeVector3d found;
  axesAngle = rect->axesAngle();
  if (rect->getBasePlane(origin, found) == eOk)
    normal = found;
}

// Leaves its outputs untouched when the id is not a rectangular array. There is no return value to
// tell, so callers set defaults first, as getGripModes does with counts of 1.
void CAssocpatternUtilsImpl::getRectParamValues(const OdDbObjectId& arrayId, int& rowCount,
                                                double& rowSpacing, int& columnCount, double& columnSpacing,
                                                double& axesAngle, OdGePoint3d& basePoint)
{
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForRead);
  if (body.isNull())
    return;
  OdDbAssocArrayRectangularParametersPtr rect = OdDbAssocArrayRectangularParameters::cast(body->parameters());
  if (rect.isNull())
    return;
  rowCount = rect->rowCount();
  rowSpacing = rect->rowSpacing();
  columnCount = rect->columnCount();
  columnSpacing = rect->columnSpacing();
  axesAngle = rect->axesAngle();
  OdDbVertexRef base;
  // The base point belongs to the body and not to the parameters, which is why the body is held
  // here instead of calling parametersOf.
  if (body->getSourceBasePoint(base) == eOk)
    basePoint = base.point();
}

void CAssocpatternUtilsImpl::getCommonParamValues(const OdDbObjectId& arrayId, int& levelCount,
                                                  double& levelSpacing, int& rowCount, double& rowSpacing,
                                                  double& rowElevation)
{
  // Reads any of the three kinds, since the values lie in the common part of the parameters. It
  // fills the level values that getRectParamValues and the first getPolarParamValues do not give.
  OdDbAssocArrayCommonParametersPtr params = parametersOf(arrayId);
  if (params.isNull())
    return;
  levelCount = params->levelCount();
  levelSpacing = params->levelSpacing();
  rowCount = params->rowCount();
  rowSpacing = params->rowSpacing();
  rowElevation = params->rowElevation();
}

// Base point and centre come back as stored, in the array's own coordinates. For the same points
// in the drawing use getPolarCentrePoint.
void CAssocpatternUtilsImpl::getPolarParamValues(const OdDbObjectId& arrayId, bool& clockwise,
                                                 double& angleBetweenItems, double& fillAngle, int& itemCount,
                                                 OdGePoint3d& basePoint, OdGePoint3d& centre)
{
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForRead);
  if (body.isNull())
    return;
  OdDbAssocArrayPolarParametersPtr polar = OdDbAssocArrayPolarParameters::cast(body->parameters());
  if (polar.isNull())
    return;
  clockwise = polar->direction() == OdDbAssocArrayPolarParameters::kClockwise;
  angleBetweenItems = polar->angleBetweenItems();
  fillAngle = polar->fillAngle();
  itemCount = polar->itemCount();
  OdDbVertexRef base;
  if (body->getSourceBasePoint(base) == eOk)
    basePoint = base.point();
  OdDbVertexRef origin;
  if (polar->getGeomParam(OdString(L"Origin"), origin) == eOk)
    centre = origin.point();
}

void CAssocpatternUtilsImpl::getPolarParamValues(const OdDbObjectId& arrayId, bool& rotateItems)
{
  // An id that is no polar array leaves rotateItems as it was, so the caller's default decides.
  OdDbAssocArrayPolarParametersPtr polar = OdDbAssocArrayPolarParameters::cast(parametersOf(arrayId));
  if (!polar.isNull())
    rotateItems = polar->rotateItems();
}

void CAssocpatternUtilsImpl::getPathParamValues(const OdDbObjectId& arrayId, int& method, int& itemCount,
                                                double& itemSpacing, OdGePoint3d& basePoint, int& rowCount,
                                                double& rowSpacing, bool& alignItems, double& pathLength)
{
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForRead);
  if (body.isNull())
    return;
  OdDbAssocArrayPathParametersPtr path = OdDbAssocArrayPathParameters::cast(body->parameters());
  if (path.isNull())
    return;
  method = path->method();
  itemCount = path->itemCount();
  itemSpacing = path->itemSpacing();
  OdDbVertexRef base;
  if (body->getSourceBasePoint(base) == eOk)
    basePoint = base.point();
  rowCount = path->rowCount();
  rowSpacing = path->rowSpacing();
  alignItems = path->alignItems();
  const OdDbEdgeRef edge = path->path();
  // The length is written only when the edge carries a curve; otherwise pathLength keeps the
  // caller's value. It is measured over the curve's whole parameter interval, so it covers the
  // full path and not just the part with items.
  if (const OdGeCurve3d* curve = edge.curve()) {
    const OdGeInterval range = curve->interval();
    pathLength = curve->length(range.lowerBound(), range.upperBound(), OdGeContext::gTol.equalPoint());
  }
}

bool CAssocpatternUtilsImpl::getPolarCentrePoint(const OdDbObjectId& arrayId, OdGePoint3d& centre,
                                                 OdGePoint3d& basePoint)
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(arrayId.openObject());
  OdDbAssocArrayActionBodyPtr body = bodyOf(reference.get(), OdDb::kForRead);
  if (body.isNull())
    return false;
  OdDbAssocArrayPolarParametersPtr polar = OdDbAssocArrayPolarParameters::cast(body->parameters());
  if (polar.isNull())
    return false;
  OdDbVertexRef origin, base;
  // Both points are read before either output is written, so on false the caller's points are
  // unchanged.
  if (polar->getGeomParam(OdString(L"Origin"), origin) != eOk || body->getSourceBasePoint(base) != eOk)
    return false;
  // The reference's transform takes the stored points into the drawing: with a reference moved by
  // (10,0,0), a centre stored as (1,2,0) comes back as (11,2,0).
  const OdGeMatrix3d place = reference->blockTransform();
  centre = origin.point();
  basePoint = base.point();
  centre.transformBy(place);
  basePoint.transformBy(place);
  return true;
}

OdDbObjectIdArray CAssocpatternUtilsImpl::getSourceEntities(const OdDbObjectId& arrayId)
{
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForRead);
  // The ids of the entities the items are made from; an id that is no array gives an empty list.
  return body.isNull() ? OdDbObjectIdArray() : body->getSourceEntities();
}

// ---- items and transforms ----

OdDbItemLocator CAssocpatternUtilsImpl::GetItemLocator(const OdDbObjectId& arrayId,
                                                       const OdDbObjectId& entityId) const
{
  // Read only: finding an item changes nothing.
  OdDbAssocArrayActionBodyPtr body = getActionBody(arrayId, OdDb::kForRead);
  if (body.isNull())
    return OdDbItemLocator();
  OdDbAssocArrayItemArray items;
  body->getItems(items);
  // An item is found by the entity that shows it. The first match is returned, and without one the
  // result is a default locator, with no separate sign of failure.
  for (const OdDbAssocArrayItem& item : items)
    if (item.entityProvider() == entityId)
      return item.locator();
  return OdDbItemLocator();
}

// Gives the matrix from the source to one item in the drawing. When the id is no array the matrix
// is not touched; when no item has the wanted locator it is the array's transform alone.
void CAssocpatternUtilsImpl::GetObjectTransFormationMatrix(const OdDbObjectId& arrayId,
                                                           const OdDbObjectId& itemEntityId,
                                                           OdGeMatrix3d& matrix)
{
  OdDbEntityPtr entity = OdDbEntity::cast(arrayId.openObject());
  OdDbAssocArrayActionBodyPtr body = bodyOf(entity.get(), OdDb::kForRead);
  if (body.isNull())
    return;
  matrix = body->getArrayTransform();
  const OdDbItemLocator wanted = GetItemLocator(arrayId, itemEntityId);
  OdDbAssocArrayItemArray items;
  body->getItems(items);
  for (const OdDbAssocArrayItem& item : items) {
    if (!(item.locator() == wanted))
      continue;
    OdGeMatrix3d transform;
    // The item's transform stands on the right, so it acts first, inside the array, and the
    // array's own placement follows.
    if (item.getTransform(transform, true) == eOk)
      matrix = matrix * transform;
    return;
  }
}

// Turns a drag into a signed distance along the array's Z axis, the direction in which levels are
// stacked. A drag against the axis gives a negative value; zero also stands for a drag that cannot
// be measured.
double CAssocpatternUtilsImpl::distanceOfLevelOffset(const OdGePoint3d& point,
                                                     const OdGeMatrix3d& arrayMatrix,
                                                     const OdGeVector3d& offset)
{
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis, zAxis;
  arrayMatrix.getCoordSystem(origin, xAxis, yAxis, zAxis);
  if (zAxis.isZeroLength())
    return 0.0;
  // Normalised so that the dot products below give drawing units, even when the array's matrix is
  // scaled.
  const OdGeVector3d levelAxis = zAxis.normal();
  CVySystemServices* services = GetVySystemServices();
  CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
  CVyDocument* document = documents ? documents->GetActiveDocument() : nullptr;
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  // Without an active view there is no line of sight to work with, and the drag counts as no
  // movement.
  if (!view)
    return 0.0;
  const OdGeVector3d direction = view->viewDir();
  // Looking straight along the level axis, from either side, a picked point says nothing about
  // height. The offset itself is used then: (3,4,5) against the Z axis gives 5.
  if (direction.isParallelTo(levelAxis, OdGeContext::gTol))
    return offset.dotProduct(levelAxis);
  // The moved point as the view shows it, taken back along the line of sight onto the plane
  // through the point that holds the level axis and faces the viewer.
  const OdGeVector3d across = direction.crossProduct(levelAxis);
  // The two directions are not parallel, since that case has returned above, so they span a plane.
  // Looking along Y with levels along Z, it is the XZ plane through the point; an offset of
  // (3,4,5) meets it at (3,0,5) in a parallel view and gives 5.
  const OdGePlane plane(point, across, levelAxis);
  OdGePoint3d onPlane;
  if (!view->DevicePointOnPlane(view->WorldToScreen(point + offset), plane, onPlane))
    return 0.0;
  return (onPlane - point).dotProduct(levelAxis);
}

// ---- filtering ----

bool CAssocpatternUtilsImpl::FilterOutAssocArray(OdArray<OdRxClass*>& classes)
{
  // The class is looked up by name in the class dictionary, so it need not be known here at
  // compile time. If it is not registered, the list cannot hold it and is left alone.
  OdRxClass* arrayClass =
    OdRxClass::cast(odrxClassDictionary()->getAt(OdString(L"CAssocpatternBlockReferencePE"))).get();
  if (!arrayClass)
    return false;
  OdArray<OdRxClass*> kept;
  bool found = false;
  // A null entry is not an array class and stays in the list, in its place.
  for (OdRxClass* cls : classes) {
    if (cls && cls->isDerivedFrom(arrayClass))
      found = true;
    else
      kept.append(cls);
  }
  if (!found)
    return false;
  // The entity's own palette extension answers for the array in its place.
  OdRxObjectPtr entityExtension = OdDbEntity::desc()->getX(CVyPropertyBase::desc());
  // The class list A, array class, B becomes A, B, entity class. Without an entity extension the
  // array class is still taken out and nothing is put in.
  if (!entityExtension.isNull()) {
    OdRxClass* entityClass = entityExtension->isA();
    // The entity's class may be in the list already, on behalf of other selected objects, and must
    // not appear twice.
    bool present = false;
    for (OdRxClass* cls : kept)
      present = present || cls == entityClass;
    if (!present)
      kept.append(entityClass);
  }
  // The caller's list is replaced only at the very end, so on a false return it is the same as
  // before.
  classes = kept;
  return true;
}
