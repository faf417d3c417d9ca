/*
 * Keeps block references in a drawing as associative arrays: a set of parameters yields a
 * transform for each item, and the array's block is filled with copies of a source block placed at
 * those transforms. An array has an action in a dictionary of the drawing, and that action owns a
 * body with the parameters, the two blocks and the locators left out. Replacing items adds a
 * further action, whose body holds a substitute block. Creating, resetting and replacing all end
 * in evaluateOverride() of the array's body, which empties the array's block and builds it again.
 * Parameters, actions and bodies are filed both as DXF groups and as a bare run of values, and a
 * reader has to follow its writer's order exactly. odAssocArraysInit() must have run before
 * objects of these classes are made or read.
 */
#include "DbAssocArrays.h"

#include <cmath>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCurve.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbDxfFiler.h"
#include "DbFiler.h"
#include "DbEntity.h"
#include "DbIdMapping.h"
#include "Ge/GeCurve3d.h"
#include "OdError.h"
#include "StaticRxObject.h"

namespace
{
// Key of the network in the named objects dictionary. Drawings already saved hold their arrays
// under it, so a changed key would leave those arrays without their actions.
const OdChar kNetworkKey[] = L"NORU_ASSOCARRAYS";
const char kAppName[] = "NoruAssocArrays";
// The subclass markers are written by dxfOutFields() and demanded by dxfInFields(); a record whose
// marker differs is refused with eBadDxfSequence.
const OdChar kActionMarker[] = L"NoruAssocAction";
const OdChar kBodyMarker[] = L"NoruAssocArrayActionBody";
const OdChar kModifyMarker[] = L"NoruAssocArrayModifyActionBody";
// Bounds on what a drawing may ask for: an array beyond this is refused, not built.
const OdInt32 kMaxItems = kOdDbAssocArrayMaxItems;
const double kPi = 3.14159265358979323846;
// Counts nested odAssocArraysInit() calls, so that the classes are registered on the first and
// unregistered on the last matching odAssocArraysUninit().
int g_initCount = 0;

// The tolerance lets a computed sine count as zero: sin(pi) in doubles is about 1.2e-16, not 0,
// and is still caught.
bool isZero(double v) { return std::fabs(v) <= 1e-10; }

// The next group must carry the code; anything else is a damaged record.
bool expect(OdDbDxfFiler* filer, int code)
{
  // The end tests come first so that a short record does not run on into what follows it.
  // nextItem() moves the filer on even if the code is the wrong one, so a caller cannot try
  // another code after false and has to give up the record.
  if (filer->atEOF() || filer->atEndOfObject())
    return false;
  return filer->nextItem() == code;
}

bool readInt(OdDbDxfFiler* f, int code, int& v)
{
  if (!expect(f, code))
    return false;
  v = f->rdInt32();
  return true;
}
bool readDouble(OdDbDxfFiler* f, int code, double& v)
{
  if (!expect(f, code))
    return false;
  v = f->rdDouble();
  // NaN and infinity count as damage. By then v is already overwritten, so the result must be
  // tested before v is used.
  return std::isfinite(v);
}
bool readPoint(OdDbDxfFiler* f, int code, OdGePoint3d& p)
{
  if (!expect(f, code))
    return false;
  f->rdPoint3d(p);
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
bool readVector(OdDbDxfFiler* f, int code, OdGeVector3d& v)
{
  if (!expect(f, code))
    return false;
  f->rdVector3d(v);
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool readId(OdDbDxfFiler* f, int code, OdDbObjectId& id)
{
  if (!expect(f, code))
    return false;
  id = f->rdObjectId();
  return true;
}
// Reads a count and then that many triples of item, row and level index, the form writeLocators()
// leaves. The count is checked before the loop, so a damaged one cannot ask for an endless list.
// After a failure inside the loop, out holds the triples read so far.
bool readLocators(OdDbDxfFiler* f, OdArray<OdDbItemLocator>& out)
{
  int n = 0;
  if (!readInt(f, 90, n) || n < 0 || n > kMaxItems)
    return false;
  out.clear();
  for (int i = 0; i < n; ++i) {
    int a = 0, b = 0, c = 0;
    if (!readInt(f, 91, a) || !readInt(f, 92, b) || !readInt(f, 93, c))
      return false;
    out.append(OdDbItemLocator(a, b, c));
  }
  return true;
}
void writeLocators(OdDbDxfFiler* f, const OdArray<OdDbItemLocator>& locators)
{
  f->wrInt32(90, static_cast<OdInt32>(locators.size()));
  for (const OdDbItemLocator& l : locators) {
    f->wrInt32(91, l[OdDbItemLocator::kItemIndex]);
    f->wrInt32(92, l[OdDbItemLocator::kRowIndex]);
    f->wrInt32(93, l[OdDbItemLocator::kLevelIndex]);
  }
}

// The name *U asks for an anonymous block: the table completes it with a number, so repeated calls
// do not clash. The table is opened with safeOpenObject(), which throws instead of giving null.
OdDbObjectId newBlock(OdDbDatabase* db)
{
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(L"*U");
  return table->add(block);
}

// Erases what the block holds but keeps the block itself, so references to it stay valid while its
// contents are rebuilt.
void clearBlock(const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
  if (block.isNull())
    return;
  // The ids are gathered first so that nothing is erased while the iterator still walks the block.
  OdDbObjectIdArray ids;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    ids.append(it->objectId());
  for (const OdDbObjectId& id : ids)
    if (OdDbObjectPtr obj = id.openObject(OdDb::kForWrite))
      obj->erase();
}

// Gives an empty list, not an error, when the id does not open as a block; callers treat that like
// a block with nothing in it.
OdDbObjectIdArray blockEntities(const OdDbObjectId& blockId)
{
  OdDbObjectIdArray ids;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
  if (block.isNull())
    return ids;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    ids.append(it->objectId());
  return ids;
}

// Copies the entities of a block into another, each copy transformed.
void placeCopies(OdDbDatabase* db, const OdDbObjectId& from, const OdDbObjectId& to, const OdGeMatrix3d& xform)
{
  const OdDbObjectIdArray ids = blockEntities(from);
  if (ids.isEmpty())
    return;
  // The mapping links each source id to its clone. It is the only way from ids to the new
  // entities, and an id without a clone is passed over.
  OdStaticRxObject<OdDbIdMapping> mapping;
  db->deepCloneObjects(ids, to, mapping);
  for (const OdDbObjectId& id : ids) {
    OdDbIdPair pair(id);
    if (!mapping.compute(pair) || pair.value().isNull())
      continue;
    OdDbEntityPtr copy = OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite));
    if (!copy.isNull())
      copy->transformBy(xform);
  }
}

// Moves entities of one space into a new block, shifted so that the base point is its origin.
OdDbObjectId moveIntoBlock(OdDbDatabase* db, const OdDbObjectIdArray& ids, const OdGePoint3d& base)
{
  // The move is a deep clone into the new block followed by erasing the sources, so the entities
  // in the block have new ids and the ids passed in name erased objects afterwards. With base
  // (10,5,0), a point at (12,5,0) is stored as (2,0,0); evaluateOverride() adds the base again
  // when it places copies.
  const OdDbObjectId blockId = newBlock(db);
  OdStaticRxObject<OdDbIdMapping> mapping;
  db->deepCloneObjects(ids, blockId, mapping);
  const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGePoint3d::kOrigin - base);
  for (const OdDbObjectId& id : ids) {
    OdDbIdPair pair(id);
    if (mapping.compute(pair) && !pair.value().isNull())
      if (OdDbEntityPtr copy = OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite)))
        copy->transformBy(shift);
    // The source is erased only after the clone was made above, and also when the clone could not
    // be shifted.
    if (OdDbObjectPtr source = id.openObject(OdDb::kForWrite))
      source->erase();
  }
  return blockId;
}

// Finds the dictionary that holds the actions. With create false nothing is written and the result
// is null for a drawing that has no arrays, so callers must test it; with create true both
// dictionaries are opened for write and the missing one is added.
OdDbDictionaryPtr network(OdDbDatabase* db, bool create)
{
  OdDbDictionaryPtr nod = db->getNamedObjectsDictionaryId().safeOpenObject(create ? OdDb::kForWrite : OdDb::kForRead);
  OdDbDictionaryPtr dict = OdDbDictionary::cast(nod->getAt(kNetworkKey).openObject(create ? OdDb::kForWrite : OdDb::kForRead));
  if (dict.isNull() && create) {
    dict = OdDbDictionary::createObject();
    nod->setAt(kNetworkKey, dict);
  }
  return dict;
}

OdDbObjectId addToNetwork(OdDbDatabase* db, OdDbAssocAction* action)
{
  OdDbDictionaryPtr dict = network(db, true);
  OdString name;
  // The count gives only a first guess at a free number, since entries may have been erased. With
  // ACTION1, ACTION2 and ACTION4 present the count is 3, ACTION4 is tried and found taken, and
  // ACTION5 is used.
  for (OdUInt32 n = dict->numEntries() + 1;; ++n) {
    name.format(L"ACTION%u", n);
    if (dict->getAt(name).isNull())
      break;
  }
  return dict->setAt(name, action);
}

// Follows a network entry to its body and casts it to the wanted class. The network mixes array
// actions with replacement actions, so null simply means that the entry is of the other kind, and
// loops skip it.
template <class Body>
OdSmartPtr<Body> bodyOfAction(const OdDbObjectId& actionId, OdDb::OpenMode mode)
{
  OdDbAssocActionPtr action = OdDbAssocAction::cast(actionId.openObject());
  if (action.isNull())
    return OdSmartPtr<Body>();
  return OdSmartPtr<Body>(Body::cast(action->actionBody().openObject(mode)));
}

// Makes an action owning the body in the drawing's network.
OdDbObjectId addAction(OdDbDatabase* db, OdDbAssocActionBody* body)
{
  // The action enters the drawing before the body, because the body is added with the action's id
  // as its owner. createInstance() and explode() later reach the action through the body's
  // ownerId(). The id returned is the body's, not the action's.
  OdDbAssocActionPtr action = OdDbAssocAction::createObject();
  const OdDbObjectId actionId = addToNetwork(db, action);
  const OdDbObjectId bodyId = db->addOdDbObject(body, actionId);
  action->setActionBody(bodyId);
  return bodyId;
}
} // namespace

// ---------------------------------------------------------------------------------------------

void OdDbCompoundObjectId::set(const OdDbObjectId& id, const OdDbObjectIdArray& path)
{
  // The entity's own id is kept as the last element behind its containers. The parameter readers
  // depend on this: they split the last id off a filed path and hand it back here, which restores
  // the same list.
  m_path = path;
  m_path.append(id);
}

// The reference owns a copy of the curve it is given, so the caller keeps its own; a null curve is
// allowed and stays null.
OdDbEdgeRef::OdDbEdgeRef(const OdDbCompoundObjectId& entity, const OdGeCurve3d* curve)
    : m_entity(entity), m_curve(curve ? static_cast<OdGeCurve3d*>(curve->copy()) : nullptr)
{
}
OdDbEdgeRef::OdDbEdgeRef(const OdDbEdgeRef& other) : OdDbEdgeRef(other.m_entity, other.m_curve) {}
OdDbEdgeRef& OdDbEdgeRef::operator=(const OdDbEdgeRef& other)
{
  // The old curve is deleted before the other one is copied, so assigning an object to itself has
  // to be kept out.
  if (this != &other) {
    delete m_curve;
    m_entity = other.m_entity;
    m_curve = other.m_curve ? static_cast<OdGeCurve3d*>(other.m_curve->copy()) : nullptr;
  }
  return *this;
}
OdDbEdgeRef::~OdDbEdgeRef() { delete m_curve; }

OdResult OdDbAssocArrayItem::getTransform(OdGeMatrix3d& transform, bool) const
{
  transform = m_transform;
  return eOk;
}

// ---------------------------------------------------------------------------------------------
// Parameters

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAssocArrayCommonParameters, OdRxObject)
ODRX_DEFINE_MEMBERS(OdDbAssocArrayRectangularParameters, OdDbAssocArrayCommonParameters)
ODRX_DEFINE_MEMBERS(OdDbAssocArrayPolarParameters, OdDbAssocArrayCommonParameters)
ODRX_DEFINE_MEMBERS(OdDbAssocArrayPathParameters, OdDbAssocArrayCommonParameters)

#define CHECKED_SET(member, value, ok) \
  do {                                 \
    if (!(ok))                         \
      return eInvalidInput;            \
    member = (value);                  \
    return eOk;                        \
  } while (0)

OdResult OdDbAssocArrayCommonParameters::setRowCount(int n, const OdString&, const OdString&)
{
  // The macro returns from the method on both branches. A value that fails the test leaves the
  // member as it was and gives eInvalidInput.
  CHECKED_SET(m_rowCount, n, n >= 1 && n <= kMaxItems);
}
OdResult OdDbAssocArrayCommonParameters::setRowSpacing(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_rowSpacing, v, std::isfinite(v));
}
OdResult OdDbAssocArrayCommonParameters::setRowElevation(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_rowElevation, v, std::isfinite(v));
}
OdResult OdDbAssocArrayCommonParameters::setLevelCount(int n, const OdString&, const OdString&)
{
  CHECKED_SET(m_levelCount, n, n >= 1 && n <= kMaxItems);
}
OdResult OdDbAssocArrayCommonParameters::setLevelSpacing(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_levelSpacing, v, std::isfinite(v));
}
OdResult OdDbAssocArrayCommonParameters::getBasePlane(OdDbVertexRef& origin, OdGeVector3d& normal) const
{
  origin = OdDbVertexRef(m_origin);
  normal = m_normal;
  return eOk;
}
OdResult OdDbAssocArrayCommonParameters::setBasePlane(const OdDbVertexRef& origin, const OdGeVector3d& normal)
{
  // A zero vector has no direction to normalise. The stored normal has to be of unit length, since
  // rowLevelOffset() multiplies it by plain distances.
  if (normal.isZeroLength())
    return eInvalidInput;
  // Item positions are counted from m_base, the source's base point; this origin is only kept and
  // filed.
  m_origin = origin.point();
  m_normal = normal.normal();
  return eOk;
}

// Lists the items with the item index running fastest, then the row, then the level: 2 items, 2
// rows and 1 level give (0,0,0), (1,0,0), (0,1,0), (1,1,0). Positions come from the virtual
// getItemPosition(), so the kind of array decides the layout.
OdResult OdDbAssocArrayCommonParameters::getItems(OdDbAssocArrayItemArray& items) const
{
  items.clear();
  // Each count is bounded by its setter, but their product can still be far too large, so the
  // total is tested before anything is built.
  if (!odDbAssocArrayItemsFit(itemsPerRow(), m_rowCount, m_levelCount))
    return eInvalidInput;
  for (int level = 0; level < m_levelCount; ++level)
    for (int row = 0; row < m_rowCount; ++row)
      for (int item = 0; item < itemsPerRow(); ++item) {
        const OdDbItemLocator locator(item, row, level);
        OdGePoint3d position;
        OdGeMatrix3d transform;
        // One item that cannot be placed fails the whole call. The list then holds the items
        // before it and must not be used.
        if (getItemPosition(locator, position, transform) != eOk)
          return eInvalidInput;
        items.append(OdDbAssocArrayItem(locator, transform));
      }
  return eOk;
}

OdResult OdDbAssocArrayCommonParameters::getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                                                         OdGeMatrix3d& transform) const
{
  // The base layout knows only rows along Y and levels along the normal; the item index plays no
  // part until a derived class overrides this.
  const OdGeVector3d offset = rowLevelOffset(locator[OdDbItemLocator::kRowIndex],
                                             locator[OdDbItemLocator::kLevelIndex], OdGeVector3d::kYAxis);
  transform = OdGeMatrix3d::translation(offset);
  position = m_base + offset;
  return eOk;
}

OdGeVector3d OdDbAssocArrayCommonParameters::rowLevelOffset(int row, int level, const OdGeVector3d& rowDirection) const
{
  // A row moves along the given direction and also climbs by the row elevation, while a level
  // moves along the normal alone. With row spacing 10, elevation 1, level spacing 5, row 2 and
  // level 3, the result is 20 along the row direction and 2 + 15 = 17 along the normal.
  return rowDirection * (row * m_rowSpacing) + m_normal * (row * m_rowElevation + level * m_levelSpacing);
}

void OdDbAssocArrayCommonParameters::copyCommon(const OdDbAssocArrayCommonParameters& from)
{
  // Used by each copyParams() for the shared members. A new shared member has to be added here, or
  // copies made by setParameters() and createInstance() lose it.
  m_rowCount = from.m_rowCount;
  m_rowSpacing = from.m_rowSpacing;
  m_rowElevation = from.m_rowElevation;
  m_levelCount = from.m_levelCount;
  m_levelSpacing = from.m_levelSpacing;
  m_origin = from.m_origin;
  m_normal = from.m_normal;
  m_base = from.m_base;
}

void OdDbAssocArrayCommonParameters::dxfOutParams(OdDbDxfFiler* f) const
{
  // Groups 90 and 40 occur more than once, so a value is known only by its place; the order must
  // match dxfInParams(). m_base is not written here, because the body files its base point and
  // sets it again after reading.
  f->wrInt32(90, m_rowCount);
  f->wrDouble(40, m_rowSpacing);
  f->wrDouble(40, m_rowElevation);
  f->wrInt32(90, m_levelCount);
  f->wrDouble(40, m_levelSpacing);
  f->wrPoint3d(10, m_origin);
  f->wrVector3d(11, m_normal);
}

OdResult OdDbAssocArrayCommonParameters::dxfInParams(OdDbDxfFiler* f)
{
  // The groups are read into locals first, so a broken sequence leaves the object untouched. The
  // setters then apply the same limits as for values set by a caller.
  int rows = 0, levels = 0;
  double rowSpacing = 0, elevation = 0, levelSpacing = 0;
  OdGePoint3d origin;
  OdGeVector3d normal;
  if (!readInt(f, 90, rows) || !readDouble(f, 40, rowSpacing) || !readDouble(f, 40, elevation) ||
      !readInt(f, 90, levels) || !readDouble(f, 40, levelSpacing) || !readPoint(f, 10, origin) ||
      !readVector(f, 11, normal))
    return eBadDxfSequence;
  if (setRowCount(rows) != eOk || setLevelCount(levels) != eOk || setBasePlane(OdDbVertexRef(origin), normal) != eOk)
    return eBadDxfSequence;
  // These can be assigned directly because readDouble() has already refused values that are not
  // finite.
  m_rowSpacing = rowSpacing;
  m_rowElevation = elevation;
  m_levelSpacing = levelSpacing;
  return eOk;
}

OdResult OdDbAssocArrayRectangularParameters::setColumnCount(int n, const OdString&, const OdString&)
{
  CHECKED_SET(m_columnCount, n, n >= 1 && n <= kMaxItems);
}
OdResult OdDbAssocArrayRectangularParameters::setColumnSpacing(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_columnSpacing, v, std::isfinite(v));
}
OdResult OdDbAssocArrayRectangularParameters::setAxesAngle(double v, const OdString&, const OdString&)
{
  // Parallel axes would put rows on the columns.
  CHECKED_SET(m_axesAngle, v, std::isfinite(v) && !isZero(std::sin(v)));
}
OdResult OdDbAssocArrayRectangularParameters::setAxisDirection(const OdGeVector3d& d)
{
  // The macro evaluates the value only after the test, so normal() is not called on a zero vector.
  CHECKED_SET(m_axisDirection, d.normal(), !d.isZeroLength());
}

OdResult OdDbAssocArrayRectangularParameters::getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                                                              OdGeMatrix3d& transform) const
{
  // Columns run along the axis direction and rows along that axis turned by the axes angle about
  // the normal. The axis is copied for the turn because rotateBy() changes the vector it is called
  // on. With axis X, normal Z, an angle of pi/2, column spacing 10 and row spacing 5, the locator
  // (2,1,0) gives the offset (20,5,0).
  const OdGeVector3d xAxis = m_axisDirection;
  const OdGeVector3d yAxis = OdGeVector3d(xAxis).rotateBy(m_axesAngle, m_normal);
  const OdGeVector3d offset = xAxis * (locator[OdDbItemLocator::kItemIndex] * m_columnSpacing) +
                              rowLevelOffset(locator[OdDbItemLocator::kRowIndex],
                                             locator[OdDbItemLocator::kLevelIndex], yAxis);
  transform = OdGeMatrix3d::translation(offset);
  position = m_base + offset;
  return eOk;
}

void OdDbAssocArrayRectangularParameters::dxfOutParams(OdDbDxfFiler* f) const
{
  OdDbAssocArrayCommonParameters::dxfOutParams(f);
  f->wrInt32(90, m_columnCount);
  f->wrDouble(40, m_columnSpacing);
  f->wrDouble(50, m_axesAngle);
  f->wrVector3d(12, m_axisDirection);
}

OdResult OdDbAssocArrayRectangularParameters::dxfInParams(OdDbDxfFiler* f)
{
  if (OdDbAssocArrayCommonParameters::dxfInParams(f) != eOk)
    return eBadDxfSequence;
  int columns = 0;
  double spacing = 0, angle = 0;
  OdGeVector3d axis;
  if (!readInt(f, 90, columns) || !readDouble(f, 40, spacing) || !readDouble(f, 50, angle) || !readVector(f, 12, axis))
    return eBadDxfSequence;
  // The setters refuse what the readers let through, such as a column count of 0, parallel axes or
  // a zero axis.
  if (setColumnCount(columns) != eOk || setColumnSpacing(spacing) != eOk || setAxesAngle(angle) != eOk ||
      setAxisDirection(axis) != eOk)
    return eBadDxfSequence;
  return eOk;
}

OdDbAssocArrayCommonParametersPtr OdDbAssocArrayRectangularParameters::copyParams() const
{
  OdDbAssocArrayRectangularParametersPtr p = createObject();
  p->copyCommon(*this);
  p->m_columnCount = m_columnCount;
  p->m_columnSpacing = m_columnSpacing;
  p->m_axesAngle = m_axesAngle;
  p->m_axisDirection = m_axisDirection;
  return p;
}

OdResult OdDbAssocArrayPolarParameters::setItemCount(int n, const OdString&, const OdString&)
{
  CHECKED_SET(m_itemCount, n, n >= 1 && n <= kMaxItems);
}
OdResult OdDbAssocArrayPolarParameters::setAngleBetweenItems(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_angleBetween, v, std::isfinite(v));
}
OdResult OdDbAssocArrayPolarParameters::setFillAngle(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_fillAngle, v, std::isfinite(v));
}
OdResult OdDbAssocArrayPolarParameters::setRadius(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_radius, v, std::isfinite(v) && v >= 0);
}
OdResult OdDbAssocArrayPolarParameters::setDirection(Direction d)
{
  CHECKED_SET(m_direction, d, d == kClockwise || d == kCounterClockwise);
}
OdResult OdDbAssocArrayPolarParameters::getGeomParam(const OdString& name, OdDbVertexRef& value) const
{
  // The one name known here stands for the centre of the turn, not for the origin of the base
  // plane. Other names are refused and leave value alone.
  if (name != L"Origin")
    return eInvalidInput;
  value = OdDbVertexRef(m_centre);
  return eOk;
}
OdResult OdDbAssocArrayPolarParameters::setGeomParam(const OdString& name, const OdDbVertexRef& value)
{
  if (name != L"Origin")
    return eInvalidInput;
  m_centre = value.point();
  return eOk;
}

OdResult OdDbAssocArrayPolarParameters::getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                                                        OdGeMatrix3d& transform) const
{
  // The angle grows with the item index, and clockwise only flips its sign, so item 0 stays at the
  // base point's own angle in both directions.
  const double sign = m_direction == kClockwise ? -1.0 : 1.0;
  const double angle = sign * locator[OdDbItemLocator::kItemIndex] * m_angleBetween;
  // Rows grow outwards from the centre, along the line from it to the base point.
  OdGeVector3d radial = m_base - m_centre;
  // A base point on the centre gives no direction for the rows, so X is used instead of
  // normalising a zero vector.
  OdGeVector3d outward = radial.isZeroLength() ? OdGeVector3d::kXAxis : radial.normal();
  const OdGeVector3d rowShift = rowLevelOffset(locator[OdDbItemLocator::kRowIndex],
                                               locator[OdDbItemLocator::kLevelIndex], outward);
  // The row and level shift is applied before the turn, which keeps the rows of an item on its own
  // ray. With centre (0,0), base (10,0), row spacing 5 and an angle of pi/2 about Z, row 1 starts
  // at (15,0) and ends at (0,15).
  const OdGePoint3d start = m_base + rowShift;
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(angle, m_normal, m_centre);
  position = turn * start;
  // Both forms bring the base point to the same position. The first also turns the entities; the
  // second only slides them, in the case of row 0 above by (0,10) - (10,0) = (-10,10).
  if (m_rotateItems)
    transform = turn * OdGeMatrix3d::translation(rowShift);
  else
    transform = OdGeMatrix3d::translation(position - m_base);
  return eOk;
}

void OdDbAssocArrayPolarParameters::dxfOutParams(OdDbDxfFiler* f) const
{
  OdDbAssocArrayCommonParameters::dxfOutParams(f);
  f->wrInt32(90, m_itemCount);
  f->wrDouble(50, m_angleBetween);
  f->wrDouble(50, m_fillAngle);
  f->wrDouble(40, m_radius);
  f->wrBool(290, m_rotateItems);
  f->wrInt16(70, static_cast<OdInt16>(m_direction));
  f->wrPoint3d(12, m_centre);
}

OdResult OdDbAssocArrayPolarParameters::dxfInParams(OdDbDxfFiler* f)
{
  if (OdDbAssocArrayCommonParameters::dxfInParams(f) != eOk)
    return eBadDxfSequence;
  int count = 0;
  double between = 0, fill = 0, radius = 0;
  OdGePoint3d centre;
  if (!readInt(f, 90, count) || !readDouble(f, 50, between) || !readDouble(f, 50, fill) || !readDouble(f, 40, radius) ||
      !expect(f, 290))
    return eBadDxfSequence;
  const bool rotate = f->rdBool();
  if (!expect(f, 70))
    return eBadDxfSequence;
  const int direction = f->rdInt16();
  if (!readPoint(f, 12, centre))
    return eBadDxfSequence;
  // The direction is tested as a number before it is cast to the enumeration, so no value outside
  // 0 and 1 reaches m_direction.
  if (setItemCount(count) != eOk || setAngleBetweenItems(between) != eOk || setFillAngle(fill) != eOk ||
      setRadius(radius) != eOk || (direction != 0 && direction != 1))
    return eBadDxfSequence;
  m_rotateItems = rotate;
  m_direction = Direction(direction);
  m_centre = centre;
  return eOk;
}

OdDbAssocArrayCommonParametersPtr OdDbAssocArrayPolarParameters::copyParams() const
{
  OdDbAssocArrayPolarParametersPtr p = createObject();
  p->copyCommon(*this);
  p->m_itemCount = m_itemCount;
  p->m_angleBetween = m_angleBetween;
  p->m_fillAngle = m_fillAngle;
  p->m_radius = m_radius;
  p->m_rotateItems = m_rotateItems;
  p->m_direction = m_direction;
  p->m_centre = m_centre;
  return p;
}

OdResult OdDbAssocArrayPathParameters::setItemCount(int n, const OdString&, const OdString&)
{
  CHECKED_SET(m_itemCount, n, n >= 1 && n <= kMaxItems);
}
OdResult OdDbAssocArrayPathParameters::setItemSpacing(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_itemSpacing, v, std::isfinite(v));
}
OdResult OdDbAssocArrayPathParameters::setMethod(Method m) { CHECKED_SET(m_method, m, m == kDivide || m == kMeasure); }
OdResult OdDbAssocArrayPathParameters::setStartOffset(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_startOffset, v, std::isfinite(v));
}
OdResult OdDbAssocArrayPathParameters::setEndOffset(double v, const OdString&, const OdString&)
{
  CHECKED_SET(m_endOffset, v, std::isfinite(v));
}
OdResult OdDbAssocArrayPathParameters::setPath(const OdDbEdgeRef& path)
{
  m_path = path;
  return eOk;
}

OdResult OdDbAssocArrayPathParameters::getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                                                       OdGeMatrix3d& transform) const
{
  // The curve is opened from its id on each call, so a later evaluation follows a path that was
  // edited meanwhile. Without the curve no item can be placed, and getItems() fails as a whole.
  OdDbCurvePtr curve = OdDbCurve::cast(m_path.entity().leafId().openObject());
  if (curve.isNull())
    return eInvalidInput;
  double endParam = 0, length = 0;
  if (curve->getEndParam(endParam) != eOk || curve->getDistAtParam(endParam, length) != eOk)
    return eInvalidInput;
  double step = m_itemSpacing;
  // Dividing spreads the items over the length left between the two offsets. For length 100,
  // offsets of 10 at each end and 5 items the step is 80 / 4 = 20, which puts item 2 at 50. A
  // single item has no gap, and the zero step avoids dividing by 0.
  if (m_method == kDivide)
    step = m_itemCount > 1 ? (length - m_startOffset - m_endOffset) / (m_itemCount - 1) : 0.0;
  double at = m_startOffset + locator[OdDbItemLocator::kItemIndex] * step;
  // Distances are held within the curve, as there is no point beyond its ends. With a start offset
  // of 10 and a measured spacing of 30 on length 100, item 4 would lie at 130 and is put at 100.
  at = std::max(0.0, std::min(length, at));
  OdGePoint3d onPath, first;
  double param = 0;
  // The start offset is clamped in the same way as the distance of item 0, so for that item onPath
  // equals first and the move along the path is zero.
  if (curve->getPointAtDist(at, onPath) != eOk || curve->getParamAtDist(at, param) != eOk ||
      curve->getPointAtDist(m_startOffset < 0 ? 0 : std::min(length, m_startOffset), first) != eOk)
    return eInvalidInput;
  OdGeVector3d tangent, tangentAtStart;
  double startParam = 0;
  curve->getParamAtDist(std::max(0.0, std::min(length, m_startOffset)), startParam);
  curve->getFirstDeriv(param, tangent);
  curve->getFirstDeriv(startParam, tangentAtStart);
  // Rows lie at right angles to the path's direction at its start, in the plane of the normal:
  // normal Z and a tangent along X give rows along Y. One row direction serves the whole array.
  const OdGeVector3d rowShift = rowLevelOffset(locator[OdDbItemLocator::kRowIndex],
                                               locator[OdDbItemLocator::kLevelIndex],
                                               m_normal.crossProduct(tangentAtStart.isZeroLength() ? OdGeVector3d::kXAxis : tangentAtStart).normal());
  // The first item sits on the base point; the others keep its offset from the path.
  OdGeMatrix3d move = OdGeMatrix3d::translation(onPath - first + rowShift);
  // The rightmost matrix acts first: the source is carried to the item's place on the path, turned
  // about that point by the angle between the start tangent and the local one, and then given its
  // row and level shift. A zero tangent has no angle, so such an item keeps the plain translation.
  if (m_alignItems && !tangent.isZeroLength() && !tangentAtStart.isZeroLength())
    move = OdGeMatrix3d::translation(rowShift) *
           OdGeMatrix3d::rotation(tangentAtStart.angleTo(tangent, m_normal), m_normal, onPath) *
           OdGeMatrix3d::translation(onPath - first);
  transform = move;
  position = move * m_base;
  return eOk;
}

void OdDbAssocArrayPathParameters::dxfOutParams(OdDbDxfFiler* f) const
{
  OdDbAssocArrayCommonParameters::dxfOutParams(f);
  f->wrInt32(90, m_itemCount);
  f->wrDouble(40, m_itemSpacing);
  f->wrInt16(70, static_cast<OdInt16>(m_method));
  f->wrBool(290, m_alignItems);
  f->wrDouble(40, m_startOffset);
  f->wrDouble(40, m_endOffset);
  // The full path is written with the curve's own id last; the reader relies on that place to find
  // the leaf.
  const OdDbObjectIdArray& path = m_path.entity().fullPath();
  f->wrInt32(90, static_cast<OdInt32>(path.size()));
  for (const OdDbObjectId& id : path)
    f->wrObjectId(330, id);
}

OdResult OdDbAssocArrayPathParameters::dxfInParams(OdDbDxfFiler* f)
{
  if (OdDbAssocArrayCommonParameters::dxfInParams(f) != eOk)
    return eBadDxfSequence;
  int count = 0, pathLength = 0;
  double spacing = 0, start = 0, end = 0;
  if (!readInt(f, 90, count) || !readDouble(f, 40, spacing) || !expect(f, 70))
    return eBadDxfSequence;
  const int method = f->rdInt16();
  if (!expect(f, 290))
    return eBadDxfSequence;
  const bool align = f->rdBool();
  // The count is bounded before the loop. At least one id is needed, since the last one is taken
  // as the curve.
  if (!readDouble(f, 40, start) || !readDouble(f, 40, end) || !readInt(f, 90, pathLength) || pathLength < 1 ||
      pathLength > 64)
    return eBadDxfSequence;
  OdDbObjectIdArray path;
  for (int i = 0; i < pathLength; ++i) {
    OdDbObjectId id;
    if (!readId(f, 330, id))
      return eBadDxfSequence;
    path.append(id);
  }
  if (setItemCount(count) != eOk || setItemSpacing(spacing) != eOk || (method != 0 && method != 1))
    return eBadDxfSequence;
  m_method = Method(method);
  m_alignItems = align;
  m_startOffset = start;
  m_endOffset = end;
  // The leaf is taken off because set() appends it again; left in the list, it would stand there
  // twice.
  const OdDbObjectId leaf = path.last();
  path.removeLast();
  OdDbCompoundObjectId compound;
  compound.set(leaf, path);
  // The geometry copy is taken again from the curve when it is first needed.
  m_path = OdDbEdgeRef(compound, nullptr);
  return eOk;
}

OdDbAssocArrayCommonParametersPtr OdDbAssocArrayPathParameters::copyParams() const
{
  OdDbAssocArrayPathParametersPtr p = createObject();
  p->copyCommon(*this);
  p->m_itemCount = m_itemCount;
  p->m_itemSpacing = m_itemSpacing;
  p->m_method = m_method;
  p->m_alignItems = m_alignItems;
  p->m_startOffset = m_startOffset;
  p->m_endOffset = m_endOffset;
  p->m_path = m_path;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Actions and bodies

ODRX_DXF_CONS_DEFINE_MEMBERS(OdDbAssocAction, OdDbObject, OdDb::kDHL_CURRENT, 0, 0, "NORUASSOCACTION", kAppName)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAssocActionBody, OdDbObject)
ODRX_DXF_CONS_DEFINE_MEMBERS(OdDbAssocArrayActionBody, OdDbAssocActionBody, OdDb::kDHL_CURRENT, 0, 0,
                             "NORUASSOCARRAYACTIONBODY", kAppName)
ODRX_DXF_CONS_DEFINE_MEMBERS(OdDbAssocArrayModifyActionBody, OdDbAssocActionBody, OdDb::kDHL_CURRENT, 0, 0,
                             "NORUASSOCARRAYMODIFYACTIONBODY", kAppName)

OdResult OdDbAssocAction::setStatus(Status status, bool, bool)
{
  // assertWriteEnabled() comes before the change so that the old state is recorded for undo and
  // the object is marked as modified. The two flags of the signature have no effect: only this
  // action's status changes.
  assertWriteEnabled();
  m_status = status;
  return eOk;
}

void OdDbAssocAction::setActionBody(const OdDbObjectId& id)
{
  assertWriteEnabled();
  m_body = id;
}

OdResult OdDbAssocAction::evaluate()
{
  // An action marked up to date does no work, so a caller that wants a rebuild has to set another
  // status first.
  if (m_status == kIsUpToDate)
    return eOk;
  OdSmartPtr<OdDbAssocActionBody> body = OdDbAssocActionBody::cast(m_body.openObject(OdDb::kForWrite));
  const OdResult result = body.isNull() ? eNullObjectId : body->evaluateOverride();
  assertWriteEnabled();
  m_status = kIsUpToDate;
  return result;
}

void OdDbAssocAction::erased(const OdDbObject* object, bool erasing)
{
  // The notice also comes when an erase is undone, with erasing false; only a real erase removes
  // the action.
  if (!erasing || !object)
    return;
  const OdDbObjectId self = objectId();
  try {
    OdSmartPtr<OdDbAssocArrayActionBody> body = OdDbAssocArrayActionBody::cast(m_body.openObject(OdDb::kForWrite));
    // The action acts only for the array its body names. createInstance() enters it as a
    // persistent reactor of that block reference, which is how this notice gets here.
    if (body.isNull() || body->getArrayEntity() != object->objectId())
      return;
    body->erase();
    // The body is closed before its owner is opened for write and erased.
    body.release();
    if (OdDbObjectPtr action = self.openObject(OdDb::kForWrite))
      action->erase();
  } catch (const OdError&) {
    // Left as it is: an action without its array is found by no one.
  }
}

OdResult OdDbAssocAction::dxfInFields(OdDbDxfFiler* f)
{
  OdResult res = OdDbObject::dxfInFields(f);
  if (res != eOk)
    return res;
  if (!f->atSubclassData(kActionMarker))
    return eBadDxfSequence;
  int status = 0;
  // Group 360 is an owning reference, matching the way addAction() makes the action the owner of
  // the body.
  if (!readInt(f, 90, status) || (status != 0 && status != 1) || !readId(f, 360, m_body))
    return eBadDxfSequence;
  m_status = Status(status);
  return eOk;
}

void OdDbAssocAction::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbObject::dxfOutFields(f);
  f->wrSubclassMarker(kActionMarker);
  f->wrInt32(90, m_status);
  f->wrObjectId(360, m_body);
}

OdGeMatrix3d OdDbAssocArrayActionBody::getArrayTransform() const
{
  // When the array's reference cannot be opened the identity is given, so the result alone does
  // not tell a lost array from one that was never moved.
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(m_array.openObject());
  return ref.isNull() ? OdGeMatrix3d::kIdentity : ref->blockTransform();
}

OdDbAssocArrayCommonParametersPtr OdDbAssocArrayActionBody::parameters() const
{
  // The caller receives the body's own parameter object, not a copy, and may change it without the
  // body noticing. A body open for write is therefore marked as modified beforehand.
  if (isWriteEnabled())
    const_cast<OdDbAssocArrayActionBody*>(this)->assertWriteEnabled();
  return m_params;
}

OdResult OdDbAssocArrayActionBody::setParameters(const OdDbAssocArrayCommonParameters* params)
{
  if (!params)
    return eNullObjectId;
  assertWriteEnabled();
  // The body keeps its own copy, so later changes to the caller's object do not reach it. The
  // copy's base point is replaced by the body's, which keeps the two equal. The array's block is
  // not rebuilt by this call.
  m_params = params->copyParams();
  m_params->setSourceBasePoint(m_basePoint);
  return eOk;
}

OdDbObjectIdArray OdDbAssocArrayActionBody::getSourceEntities() const { return blockEntities(m_sourceBlock); }

OdResult OdDbAssocArrayActionBody::getSourceBasePoint(OdDbVertexRef& point) const
{
  point = OdDbVertexRef(m_basePoint);
  return eOk;
}

OdResult OdDbAssocArrayActionBody::setSourceBasePoint(const OdDbVertexRef& point)
{
  assertWriteEnabled();
  // The base point is a point of the source, not a move of it: the source block keeps the source
  // where it is, around the new point.
  const OdGeVector3d shift = m_basePoint - point.point();
  if (!shift.isZeroLength())
    for (const OdDbObjectId& id : blockEntities(m_sourceBlock))
      if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
        entity->transformBy(OdGeMatrix3d::translation(shift));
  m_basePoint = point.point();
  // The parameters hold a second copy of the base point for their position sums, which must follow
  // the body's.
  if (!m_params.isNull())
    m_params->setSourceBasePoint(m_basePoint);
  return eOk;
}

OdResult OdDbAssocArrayActionBody::getItems(OdDbAssocArrayItemArray& items) const
{
  if (m_params.isNull())
    return eNullObjectId;
  // Items that were skipped stay in the list and are only marked as erased, so the list has the
  // full count of the layout; whoever places items has to test isErased().
  const OdResult res = m_params->getItems(items);
  for (OdDbAssocArrayItem& item : items) {
    item.setEntityProvider(m_array);
    for (const OdDbItemLocator& skipped : m_skipped)
      if (skipped == item.locator())
        item.setErased(true);
  }
  return res;
}

OdResult OdDbAssocArrayActionBody::getItemPosition(const OdDbItemLocator& locator, OdGePoint3d& position,
                                                   OdGeMatrix3d& transform) const
{
  return m_params.isNull() ? eNullObjectId : m_params->getItemPosition(locator, position, transform);
}

OdResult OdDbAssocArrayActionBody::resetItems(const OdArray<OdDbItemLocator>& locators)
{
  assertWriteEnabled();
  OdArray<OdDbItemLocator> kept;
  for (const OdDbItemLocator& s : m_skipped) {
    // An empty list of locators means all items, so nothing is kept as skipped in that case.
    // Locators that were not skipped are ignored.
    bool reset = locators.isEmpty();
    for (const OdDbItemLocator& l : locators)
      reset = reset || l == s;
    if (!reset)
      kept.append(s);
  }
  m_skipped = kept;
  return evaluateOverride();
}

OdResult OdDbAssocArrayActionBody::evaluateOverride()
{
  OdDbDatabase* db = database();
  if (!db || m_params.isNull())
    return eNullObjectId;
  OdDbAssocArrayItemArray items;
  // The items are worked out before the block is emptied, so parameters that fail leave the array
  // as it was drawn.
  if (getItems(items) != eOk)
    return eInvalidInput;
  // The source's place in the array's block: the base point, moved by each item.
  clearBlock(m_arrayBlock);
  for (const OdDbAssocArrayItem& item : items) {
    if (item.isErased())
      continue;
    OdGeMatrix3d transform;
    item.getTransform(transform);
    // The source block has its base at the origin, so the base is added first and the item's
    // transform acts on the result. With base (10,5), a stored point (2,0) becomes (12,5), and an
    // item offset of (20,0) takes it to (32,5).
    placeCopies(db, m_sourceBlock, m_arrayBlock, transform * OdGeMatrix3d::translation(m_basePoint.asVector()));
  }
  // Substitutes stand where their items were left out.
  OdDbDictionaryPtr dict = network(db, false);
  if (!dict.isNull())
    for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
      // The network is searched for replacement bodies that name this array; array bodies fail the
      // cast and are skipped.
      OdSmartPtr<OdDbAssocArrayModifyActionBody> modify = bodyOfAction<OdDbAssocArrayModifyActionBody>(it->objectId(), OdDb::kForRead);
      if (modify.isNull() || modify->arrayId() != m_array)
        continue;
      for (const OdDbItemLocator& l : modify->locators()) {
        OdGePoint3d position;
        OdGeMatrix3d transform;
        // The place is asked from the parameters directly, because the item itself is marked as
        // skipped. The substitute block has its own base at the origin too, so that base lands on
        // the item's position.
        if (m_params->getItemPosition(l, position, transform) == eOk)
          placeCopies(db, modify->substituteBlock(), m_arrayBlock,
                      transform * OdGeMatrix3d::translation(m_basePoint.asVector()));
      }
    }
  if (OdDbEntityPtr ref = OdDbEntity::cast(m_array.openObject(OdDb::kForWrite)))
    ref->assertWriteEnabled(); // redrawn with its new items
  return eOk;
}

OdDbObjectId OdDbAssocArrayActionBody::getControllingActionBody(const OdDbEntity* entity, const OdDbItemLocator*)
{
  // Only a block reference that is already in a drawing can be an array; a null or unsaved entity
  // gives a null id without a search. The second argument is not used.
  if (!entity || !OdDbBlockReference::cast(entity) || !entity->database())
    return OdDbObjectId();
  OdDbDictionaryPtr dict = network(entity->database(), false);
  if (dict.isNull())
    return OdDbObjectId();
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
    OdDbAssocActionPtr action = OdDbAssocAction::cast(it->objectId().openObject());
    if (action.isNull())
      continue;
    OdDbAssocArrayActionBodyPtr body = OdDbAssocArrayActionBody::cast(action->actionBody().openObject());
    // The link runs from body to reference, so the network is searched one entry after another.
    // Replacement bodies name the array as well, but they are of another class and must not be
    // returned as its controlling body.
    if (!body.isNull() && !OdDbAssocArrayModifyActionBody::cast(body.get()) && body->getArrayEntity() == entity->objectId())
      return body->objectId();
  }
  return OdDbObjectId();
}

bool OdDbAssocArrayActionBody::isAssociativeArray(const OdDbEntity* entity)
{
  return !getControllingActionBody(entity).isNull();
}

OdResult OdDbAssocArrayActionBody::createInstance(const OdDbObjectIdArray& sources, const OdDbVertexRef& basePoint,
                                                  const OdDbAssocArrayCommonParameters* parameters,
                                                  OdDbObjectId& arrayId, OdDbObjectId& actionBodyId)
{
  // Nothing is changed in the drawing until the sources, the database and the parameters have
  // passed their tests. The first source decides the database and the space that will hold the
  // array.
  if (sources.isEmpty() || !parameters)
    return eInvalidInput;
  OdDbEntityPtr first = OdDbEntity::cast(sources.first().openObject());
  OdDbDatabase* db = first.isNull() ? nullptr : first->database();
  if (!db)
    return eInvalidInput;
  const OdDbObjectId space = first->ownerId();
  // The first source is closed here because moveIntoBlock() opens each source for write to erase
  // it.
  first.release();
  OdDbAssocArrayItemArray check;
  OdDbAssocArrayCommonParametersPtr params = parameters->copyParams();
  params->setSourceBasePoint(basePoint.point());
  // A trial run on the copy: parameters that cannot be laid out are refused while the sources
  // still stand in their space.
  if (params->getItems(check) != eOk)
    return eInvalidInput;

  OdDbAssocArrayActionBodyPtr body = createObject();
  body->m_basePoint = basePoint.point();
  body->m_params = params;
  // From here on the sources exist only as clones in the source block. The array's block starts
  // empty and is filled by the evaluation at the end.
  body->m_sourceBlock = moveIntoBlock(db, sources, basePoint.point());
  body->m_arrayBlock = newBlock(db);
  OdDbBlockTableRecordPtr spaceBlock = space.safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setDatabaseDefaults(db);
  ref->setBlockTableRecord(body->m_arrayBlock);
  // The reference must be in the space before the body can hold its id. No position is set on it,
  // since the copies are placed in the coordinates of the space.
  arrayId = spaceBlock->appendOdDbEntity(ref);
  body->m_array = arrayId;
  actionBodyId = addAction(db, body);
  // The body's owner is its action, so this works only after addAction(). It makes the action hear
  // of the array's erasure and remove itself and the body.
  ref->addPersistentReactor(body->ownerId());
  return body->evaluateOverride();
}

OdResult OdDbAssocArrayActionBody::resetArrayItems(const OdDbObjectId& arrayId, const OdArray<OdDbItemLocator>& locators,
                                                   bool resetAll)
{
  OdDbEntityPtr ref = OdDbEntity::cast(arrayId.openObject());
  // An entity that is no array gives a null id, which opens to nothing and ends in eInvalidInput
  // below.
  OdDbAssocArrayActionBodyPtr body = OdDbAssocArrayActionBody::cast(getControllingActionBody(ref).openObject(OdDb::kForWrite));
  if (body.isNull())
    return eInvalidInput;
  // Replaced items come back too: their substitutes go.
  if (resetAll)
    if (OdDbDictionaryPtr dict = network(ref->database(), false))
      for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next()) {
        OdSmartPtr<OdDbAssocArrayModifyActionBody> modify = bodyOfAction<OdDbAssocArrayModifyActionBody>(it->objectId(), OdDb::kForRead);
        if (modify.isNull() || modify->arrayId() != arrayId)
          continue;
        // An empty list matches all replacements. Otherwise one shared locator is enough, and the
        // replacement goes as a whole.
        bool hit = locators.isEmpty();
        for (const OdDbItemLocator& l : locators)
          for (const OdDbItemLocator& m : modify->locators())
            hit = hit || l == m;
        if (hit)
          if (OdDbObjectPtr action = it->objectId().openObject(OdDb::kForWrite)) {
            // The body was open for read through this pointer and is closed before it is opened
            // again for write.
            modify.release();
            if (OdDbObjectPtr b = OdDbAssocAction::cast(action)->actionBody().openObject(OdDb::kForWrite))
              b->erase();
            action->erase();
          }
      }
  return body->resetItems(locators);
}

OdResult OdDbAssocArrayActionBody::explode(OdDbEntity* entity, OdDbObjectIdArray& newIds)
{
  // The list is emptied even if the call fails later, so it never shows ids from an earlier call.
  newIds.clear();
  OdDbAssocArrayActionBodyPtr body = OdDbAssocArrayActionBody::cast(getControllingActionBody(entity).openObject(OdDb::kForWrite));
  OdDbBlockReferencePtr ref = OdDbBlockReference::cast(entity);
  if (body.isNull() || ref.isNull())
    return eInvalidInput;
  OdDbDatabase* db = entity->database();
  // The finished contents are cloned, so substitutes come out in place of the items they replaced,
  // and skipped items do not appear.
  const OdDbObjectIdArray items = blockEntities(body->m_arrayBlock);
  OdStaticRxObject<OdDbIdMapping> mapping;
  if (!items.isEmpty())
    db->deepCloneObjects(items, entity->ownerId(), mapping);
  // The copies are in the coordinates of the block, so the reference's transform is needed to
  // leave them where the array was seen, even after it was moved or scaled.
  const OdGeMatrix3d place = ref->blockTransform();
  for (const OdDbObjectId& id : items) {
    OdDbIdPair pair(id);
    if (!mapping.compute(pair) || pair.value().isNull())
      continue;
    if (OdDbEntityPtr copy = OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite))) {
      copy->transformBy(place);
      newIds.append(pair.value());
    }
  }
  // The array goes with its network entries; its blocks stay until purged.
  const OdDbObjectId actionId = body->ownerId();
  body->erase();
  body.release();
  if (OdDbObjectPtr action = actionId.openObject(OdDb::kForWrite))
    action->erase();
  // The caller may pass the entity open for read, but erasing needs it open for write.
  if (!entity->isWriteEnabled())
    entity->upgradeOpen();
  entity->erase();
  return eOk;
}

namespace
{
// Empty parameters of the kind a record names (0 rectangular, 1 polar, 2 path); null for another.
OdDbAssocArrayCommonParametersPtr parametersOfKind(int kind)
{
  // These numbers are stored in both filed forms. They must keep their meaning, and a new kind
  // needs its number in the two writers as well.
  switch (kind) {
  case 0:
    return OdDbAssocArrayRectangularParameters::createObject();
  case 1:
    return OdDbAssocArrayPolarParameters::createObject();
  case 2:
    return OdDbAssocArrayPathParameters::createObject();
  default:
    return OdDbAssocArrayCommonParametersPtr();
  }
}
} // namespace

OdResult OdDbAssocArrayActionBody::dxfInFields(OdDbDxfFiler* f)
{
  OdResult res = OdDbObject::dxfInFields(f);
  if (res != eOk)
    return res;
  if (!f->atSubclassData(kBodyMarker))
    return eBadDxfSequence;
  // Only version 1 is read, and kind starts at -1 so that it names no kind until it is read.
  int version = 0, kind = -1;
  if (!readInt(f, 90, version) || version != 1 || !readId(f, 330, m_array))
    return eBadDxfSequence;
  // Past the array's id, damaged values name the array: the reader keeps the record as it stands,
  // and the array's block reference stays a plain block.
  const auto damaged = [this](const OdString& why) {
    return OdError(OdString(L"the array ") + m_array.getHandle().ascii() +
                     L" is kept as a plain block: its array values do not read" +
                     (why.isEmpty() ? OdString() : OdString(L" (") + why + L")"),
                   eBadDxfSequence);
  };
  OdDbAssocArrayCommonParametersPtr params;
  // Failures before this point return a plain code, since the array's id is not known yet; from
  // here on they are thrown with a text that carries the array's handle.
  try {
    if (!readId(f, 340, m_sourceBlock) || !readId(f, 340, m_arrayBlock) || !readPoint(f, 10, m_basePoint) ||
        !readInt(f, 90, kind))
      throw damaged(OdString());
    params = parametersOfKind(kind);
    if (params.isNull())
      throw damaged(OdString(L"no kind of array"));
    if (params->dxfInParams(f) != eOk || !readLocators(f, m_skipped))
      throw damaged(OdString());
  } catch (const OdError& error) {
    // Errors made by damaged() carry eBadDxfSequence and pass on unchanged, so their text is not
    // wrapped twice. Errors with another code are turned into that form, with their description in
    // brackets.
    if (error.code() == eBadDxfSequence)
      throw;
    throw damaged(error.description());
  }
  // The base point is filed once, by the body, and has to be handed to the parameters before they
  // can give positions. m_params is set last, so a failed read does not leave half-read parameters
  // in it.
  params->setSourceBasePoint(m_basePoint);
  m_params = params;
  return eOk;
}

void OdDbAssocArrayActionBody::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbObject::dxfOutFields(f);
  f->wrSubclassMarker(kBodyMarker);
  f->wrInt32(90, 1);
  // Group 330 is a soft pointer and 340 a hard one: the body does not hold on to the array's
  // reference, but it keeps the two blocks from being purged.
  f->wrObjectId(330, m_array);
  f->wrObjectId(340, m_sourceBlock);
  f->wrObjectId(340, m_arrayBlock);
  f->wrPoint3d(10, m_basePoint);
  // Whatever is neither rectangular nor polar is written as kind 2. The parameters must be set
  // before the body is filed.
  const int kind = OdDbAssocArrayRectangularParameters::cast(m_params.get()) ? 0
                   : OdDbAssocArrayPolarParameters::cast(m_params.get()) ? 1
                                                                           : 2;
  f->wrInt32(90, kind);
  m_params->dxfOutParams(f);
  writeLocators(f, m_skipped);
}

OdResult OdDbAssocArrayModifyActionBody::createInstance(const OdDbObjectId& arrayId,
                                                        const OdArray<OdDbItemLocator>& locators,
                                                        const OdDbObjectIdArray& substitutes,
                                                        const OdDbVertexRef& basePoint, OdDbObjectId& actionBodyId)
{
  OdDbEntityPtr ref = OdDbEntity::cast(arrayId.openObject());
  // The array's body is opened for write because its list of skipped items grows below.
  OdDbAssocArrayActionBodyPtr array =
      OdDbAssocArrayActionBody::cast(OdDbAssocArrayActionBody::getControllingActionBody(ref).openObject(OdDb::kForWrite));
  if (array.isNull() || locators.isEmpty() || substitutes.isEmpty())
    return eInvalidInput;
  OdDbDatabase* db = ref->database();
  ref.release();
  OdSmartPtr<OdDbAssocArrayModifyActionBody> body = createObject();
  body->m_array = arrayId;
  body->m_locators = locators;
  body->m_basePoint = basePoint.point();
  body->m_substitute = moveIntoBlock(db, substitutes, basePoint.point());
  actionBodyId = addAction(db, body);
  // The new body is closed before the evaluation, which finds it again through the network and
  // opens it for read.
  body.release();
  // The replaced items join the skipped ones, so the evaluation leaves the source out there and
  // sets the substitute in its place. Repeated locators do no harm to the skipping, which only
  // asks whether an item is listed.
  for (const OdDbItemLocator& l : locators)
    array->m_skipped.append(l);
  return array->evaluateOverride();
}

OdResult OdDbAssocArrayModifyActionBody::dxfInFields(OdDbDxfFiler* f)
{
  OdResult res = OdDbObject::dxfInFields(f);
  if (res != eOk)
    return res;
  if (!f->atSubclassData(kModifyMarker))
    return eBadDxfSequence;
  // The members are filled while reading, so after a failure the object is only partly read.
  if (!readId(f, 330, m_array) || !readId(f, 340, m_substitute) || !readPoint(f, 10, m_basePoint) ||
      !readLocators(f, m_locators))
    return eBadDxfSequence;
  return eOk;
}

void OdDbAssocArrayModifyActionBody::dxfOutFields(OdDbDxfFiler* f) const
{
  OdDbObject::dxfOutFields(f);
  f->wrSubclassMarker(kModifyMarker);
  f->wrObjectId(330, m_array);
  f->wrObjectId(340, m_substitute);
  f->wrPoint3d(10, m_basePoint);
  writeLocators(f, m_locators);
}

// ---------------------------------------------------------------------------------------------
// Filing in memory: the same values in the same order as the DXF form.

namespace
{
void dwgOutLocators(OdDbDwgFiler* f, const OdArray<OdDbItemLocator>& locators)
{
  // This form has no group codes. A value is known only by its place, so one value too many or too
  // few shifts all that follow.
  f->wrInt32(static_cast<OdInt32>(locators.size()));
  for (const OdDbItemLocator& l : locators) {
    f->wrInt32(l[OdDbItemLocator::kItemIndex]);
    f->wrInt32(l[OdDbItemLocator::kRowIndex]);
    f->wrInt32(l[OdDbItemLocator::kLevelIndex]);
  }
}
bool dwgInLocators(OdDbDwgFiler* f, OdArray<OdDbItemLocator>& out)
{
  const OdInt32 n = f->rdInt32();
  // The count is held to the same bounds as in the DXF form before it drives the loop.
  if (n < 0 || n > kMaxItems)
    return false;
  out.clear();
  for (OdInt32 i = 0; i < n; ++i) {
    // Declarators in one declaration are evaluated from left to right, so the three reads keep the
    // order in which they were written. As arguments of one call their order would not be fixed.
    // The parameter readers below rely on the same rule.
    const int a = f->rdInt32(), b = f->rdInt32(), c = f->rdInt32();
    out.append(OdDbItemLocator(a, b, c));
  }
  return true;
}
} // namespace

void OdDbAssocArrayCommonParameters::dwgOutParams(OdDbDwgFiler* f) const
{
  f->wrInt32(m_rowCount);
  f->wrDouble(m_rowSpacing);
  f->wrDouble(m_rowElevation);
  f->wrInt32(m_levelCount);
  f->wrDouble(m_levelSpacing);
  f->wrPoint3d(m_origin);
  f->wrVector3d(m_normal);
}

OdResult OdDbAssocArrayCommonParameters::dwgInParams(OdDbDwgFiler* f)
{
  const int rows = f->rdInt32();
  const double rowSpacing = f->rdDouble(), elevation = f->rdDouble();
  const int levels = f->rdInt32();
  const double levelSpacing = f->rdDouble();
  const OdGePoint3d origin = f->rdPoint3d();
  const OdGeVector3d normal = f->rdVector3d();
  // The setters check the counts and the normal and store the normal at unit length; the spacings
  // are taken over as read.
  if (setRowCount(rows) != eOk || setLevelCount(levels) != eOk || setBasePlane(OdDbVertexRef(origin), normal) != eOk)
    return eInvalidInput;
  m_rowSpacing = rowSpacing;
  m_rowElevation = elevation;
  m_levelSpacing = levelSpacing;
  return eOk;
}

void OdDbAssocArrayRectangularParameters::dwgOutParams(OdDbDwgFiler* f) const
{
  OdDbAssocArrayCommonParameters::dwgOutParams(f);
  f->wrInt32(m_columnCount);
  f->wrDouble(m_columnSpacing);
  f->wrDouble(m_axesAngle);
  f->wrVector3d(m_axisDirection);
}

OdResult OdDbAssocArrayRectangularParameters::dwgInParams(OdDbDwgFiler* f)
{
  if (OdDbAssocArrayCommonParameters::dwgInParams(f) != eOk)
    return eInvalidInput;
  const int columns = f->rdInt32();
  const double spacing = f->rdDouble(), angle = f->rdDouble();
  const OdGeVector3d axis = f->rdVector3d();
  if (setColumnCount(columns) != eOk || setColumnSpacing(spacing) != eOk || setAxesAngle(angle) != eOk ||
      setAxisDirection(axis) != eOk)
    return eInvalidInput;
  return eOk;
}

void OdDbAssocArrayPolarParameters::dwgOutParams(OdDbDwgFiler* f) const
{
  OdDbAssocArrayCommonParameters::dwgOutParams(f);
  f->wrInt32(m_itemCount);
  f->wrDouble(m_angleBetween);
  f->wrDouble(m_fillAngle);
  f->wrDouble(m_radius);
  f->wrBool(m_rotateItems);
  f->wrInt16(static_cast<OdInt16>(m_direction));
  f->wrPoint3d(m_centre);
}

OdResult OdDbAssocArrayPolarParameters::dwgInParams(OdDbDwgFiler* f)
{
  if (OdDbAssocArrayCommonParameters::dwgInParams(f) != eOk)
    return eInvalidInput;
  const int count = f->rdInt32();
  const double between = f->rdDouble(), fill = f->rdDouble(), radius = f->rdDouble();
  const bool rotate = f->rdBool();
  const int direction = f->rdInt16();
  const OdGePoint3d centre = f->rdPoint3d();
  // All values are read before this test, so a refusal does not stop in the middle of the polar
  // values.
  if (setItemCount(count) != eOk || setAngleBetweenItems(between) != eOk || setFillAngle(fill) != eOk ||
      setRadius(radius) != eOk || (direction != 0 && direction != 1))
    return eInvalidInput;
  m_rotateItems = rotate;
  m_direction = Direction(direction);
  m_centre = centre;
  return eOk;
}

void OdDbAssocArrayPathParameters::dwgOutParams(OdDbDwgFiler* f) const
{
  OdDbAssocArrayCommonParameters::dwgOutParams(f);
  f->wrInt32(m_itemCount);
  f->wrDouble(m_itemSpacing);
  f->wrInt16(static_cast<OdInt16>(m_method));
  f->wrBool(m_alignItems);
  f->wrDouble(m_startOffset);
  f->wrDouble(m_endOffset);
  const OdDbObjectIdArray& path = m_path.entity().fullPath();
  f->wrInt32(static_cast<OdInt32>(path.size()));
  // Path ids are filed as soft pointers: the array refers to its path but neither owns the curve
  // nor keeps it from being purged.
  for (const OdDbObjectId& id : path)
    f->wrSoftPointerId(id);
}

OdResult OdDbAssocArrayPathParameters::dwgInParams(OdDbDwgFiler* f)
{
  if (OdDbAssocArrayCommonParameters::dwgInParams(f) != eOk)
    return eInvalidInput;
  const int count = f->rdInt32();
  const double spacing = f->rdDouble();
  const int method = f->rdInt16();
  const bool align = f->rdBool();
  const double start = f->rdDouble(), end = f->rdDouble();
  const OdInt32 n = f->rdInt32();
  // At least one id is needed because path.last() is taken as the curve below.
  if (n < 1 || n > 64)
    return eInvalidInput;
  OdDbObjectIdArray path;
  for (OdInt32 i = 0; i < n; ++i)
    path.append(f->rdSoftPointerId());
  if (setItemCount(count) != eOk || setItemSpacing(spacing) != eOk || (method != 0 && method != 1))
    return eInvalidInput;
  m_method = Method(method);
  m_alignItems = align;
  m_startOffset = start;
  m_endOffset = end;
  const OdDbObjectId leaf = path.last();
  path.removeLast();
  OdDbCompoundObjectId compound;
  compound.set(leaf, path);
  m_path = OdDbEdgeRef(compound, nullptr);
  return eOk;
}

OdResult OdDbAssocAction::dwgInFields(OdDbDwgFiler* f)
{
  OdResult res = OdDbObject::dwgInFields(f);
  if (res != eOk)
    return res;
  const int status = f->rdInt32();
  if (status != 0 && status != 1)
    return eInvalidInput;
  m_status = Status(status);
  // The kind of reference read must be the kind written by dwgOutFields(); hard ownership keeps
  // the body tied to its action.
  m_body = f->rdHardOwnershipId();
  return eOk;
}

void OdDbAssocAction::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrInt32(m_status);
  f->wrHardOwnershipId(m_body);
}

OdResult OdDbAssocArrayActionBody::dwgInFields(OdDbDwgFiler* f)
{
  OdResult res = OdDbObject::dwgInFields(f);
  if (res != eOk)
    return res;
  // Unlike the DXF form, no version number comes before the array's id, and damage is reported by
  // a plain code instead of a thrown text.
  m_array = f->rdSoftPointerId();
  m_sourceBlock = f->rdHardPointerId();
  m_arrayBlock = f->rdHardPointerId();
  m_basePoint = f->rdPoint3d();
  const int kind = f->rdInt32();
  OdDbAssocArrayCommonParametersPtr params = parametersOfKind(kind);
  if (params.isNull())
    return eInvalidInput;
  // The parameters come before the skipped locators; if either fails, m_params keeps its former
  // value.
  if (params->dwgInParams(f) != eOk || !dwgInLocators(f, m_skipped))
    return eInvalidInput;
  params->setSourceBasePoint(m_basePoint);
  m_params = params;
  return eOk;
}

void OdDbAssocArrayActionBody::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrSoftPointerId(m_array);
  f->wrHardPointerId(m_sourceBlock);
  f->wrHardPointerId(m_arrayBlock);
  f->wrPoint3d(m_basePoint);
  const int kind = OdDbAssocArrayRectangularParameters::cast(m_params.get()) ? 0
                   : OdDbAssocArrayPolarParameters::cast(m_params.get()) ? 1
                                                                           : 2;
  f->wrInt32(kind);
  m_params->dwgOutParams(f);
  dwgOutLocators(f, m_skipped);
}

OdResult OdDbAssocArrayModifyActionBody::dwgInFields(OdDbDwgFiler* f)
{
  OdResult res = OdDbObject::dwgInFields(f);
  if (res != eOk)
    return res;
  m_array = f->rdSoftPointerId();
  m_substitute = f->rdHardPointerId();
  m_basePoint = f->rdPoint3d();
  // An empty list of locators reads as valid, since a count of 0 is within bounds.
  return dwgInLocators(f, m_locators) ? eOk : eInvalidInput;
}

void OdDbAssocArrayModifyActionBody::dwgOutFields(OdDbDwgFiler* f) const
{
  OdDbObject::dwgOutFields(f);
  f->wrSoftPointerId(m_array);
  f->wrHardPointerId(m_substitute);
  f->wrPoint3d(m_basePoint);
  dwgOutLocators(f, m_locators);
}

bool OdDbAssocManager::evaluateTopLevelNetwork(OdDbDatabase* db, void*, int)
{
  if (!db)
    return false;
  // A drawing without a network has nothing to evaluate and counts as a success; the dictionary is
  // not created just to look.
  OdDbDictionaryPtr dict = network(db, false);
  if (dict.isNull())
    return true;
  // The ids are collected first, so the evaluations do not run while this iterator is open on the
  // network.
  OdDbObjectIdArray actions;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
    actions.append(it->objectId());
  bool ok = true;
  for (const OdDbObjectId& id : actions)
    if (OdDbAssocActionPtr action = OdDbAssocAction::cast(id.openObject()))
      if (action->status() != OdDbAssocAction::kIsUpToDate) {
        // evaluate() changes the status and needs the action open for write; actions that are up
        // to date stay open for read only.
        action->upgradeOpen();
        // evaluate() stands on the left of the && so that it still runs after an earlier action
        // has failed; with the operands swapped, the first failure would stop all later ones.
        ok = action->evaluate() == eOk && ok;
      }
  return ok;
}

void odAssocArraysInit()
{
  // Only the first call registers; later ones just raise the count and need their own
  // odAssocArraysUninit().
  if (g_initCount++ > 0)
    return;
  // Base classes are registered before the classes derived from them, since a derived class refers
  // to its parent's description.
  OdDbAssocArrayCommonParameters::rxInit();
  OdDbAssocArrayRectangularParameters::rxInit();
  OdDbAssocArrayPolarParameters::rxInit();
  OdDbAssocArrayPathParameters::rxInit();
  OdDbAssocAction::rxInit();
  OdDbAssocActionBody::rxInit();
  OdDbAssocArrayActionBody::rxInit();
  OdDbAssocArrayModifyActionBody::rxInit();
}

void odAssocArraysUninit()
{
  // A call without a matching init does nothing and does not take the count below 0. With two
  // inits, the first uninit only lowers the count from 2 to 1.
  if (g_initCount == 0 || --g_initCount > 0)
    return;
  // The order is the reverse of the registration, so no class goes while one derived from it is
  // still registered.
  OdDbAssocArrayModifyActionBody::rxUninit();
  OdDbAssocArrayActionBody::rxUninit();
  OdDbAssocActionBody::rxUninit();
  OdDbAssocAction::rxUninit();
  OdDbAssocArrayPathParameters::rxUninit();
  OdDbAssocArrayPolarParameters::rxUninit();
  OdDbAssocArrayRectangularParameters::rxUninit();
  OdDbAssocArrayCommonParameters::rxUninit();
}
