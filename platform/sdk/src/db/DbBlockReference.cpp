// Block references and their attributes, and attribute definitions.

#include "DbExtension.h"
#include "DbBlockReference.h"

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbAuditInfo.h"
#include "DbIdListIterator.h"
#include "DbImpl.h"
#include "DbMemoryFiler.h"
#include "DbPolylines.h"
#include "RxInit.h"

// Places copies of blocks in a drawing, with the attributes that belong to each copy.
// blockTransform turns position, rotation, scale and normal into a matrix for measuring and
// exploding; subTransformBy goes back from a matrix to those fields and refuses what they cannot
// hold. Measuring shares per-thread state: a depth, a budget of entities, and caches that live as
// long as the outermost ExtentsWalk. oddbBlockReaches finds blocks that contain themselves, when a
// block is set and again in the audit. An attribute is filled by replaying its definition's text
// fields, then moved through a matrix.
ODRX_DXF_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "INSERT", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbAttributeDefinition, OdDbText, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "ATTDEF",
                        "")
ODRX_DXF_DEFINE_MEMBERS(OdDbAttribute, OdDbText, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "ATTRIB", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbBlockReference, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbAttributeDefinition, 4);
ODRX_REGISTER_BUILTIN_CLASS(OdDbAttribute, 4);

namespace
{
const OdGeVector3d kZ(0.0, 0.0, 1.0);

// Bits combined in m_flags, which the filer methods store as one number, so the values may not be
// renumbered.
enum AttributeFlags : OdInt16
{
  kInvisible = 1,
  kConstant = 2,
  kVerifiable = 4,
  kPreset = 8
};

// The tag setters call this before they touch the object, so a refused tag leaves the old one in
// place.
void checkTag(const OdString& tag)
{
  if (tag.isEmpty() || tag.find(L' ') >= 0)
    throw OdError(eInvalidInput);
}

// Nested references of a block that holds itself would never end.
thread_local int t_extentsDepth = 0;
// A reference met at this depth returns eInvalidExtents.
constexpr int kMaxNesting = 64;
// The entities one outermost reference measures through its nested blocks: a block nested in
// itself a few times over would be billions. Past the bound the extents are those measured.
thread_local long long t_extentsLeft = 0;
// Set for the outermost reference and counted down at all levels together, so nested blocks draw
// on the same amount.
constexpr long long kMaxMeasured = 1000000;

// The extents of blocks measured during one walk, in their own coordinates, by block.
thread_local int t_walks = 0;
thread_local std::map<OdDbObjectId, OdGeExtents3d>* t_measured = nullptr;
// And their origins, by block: a walk takes the transform of every copy it meets.
thread_local std::map<OdDbObjectId, OdGePoint3d>* t_origins = nullptr;
} // namespace

// Walks nest by count: the first on a thread makes the caches and inner ones share them. A block
// edited while a walk is open keeps the box and origin found first. A walk must end on the thread
// that began it, as the count and the maps are thread-local.
OdDbBlockReference::ExtentsWalk::ExtentsWalk()
{
  if (t_walks++ == 0) {
    t_measured = new std::map<OdDbObjectId, OdGeExtents3d>();
    t_origins = new std::map<OdDbObjectId, OdGePoint3d>();
  }
}

OdDbBlockReference::ExtentsWalk::~ExtentsWalk()
{
  if (--t_walks == 0) {
    delete t_measured;
    // Null is how the measuring methods tell that no walk is open.
    t_measured = nullptr;
    delete t_origins;
    t_origins = nullptr;
  }
}

// ---------------------------------------------------------------------------------------------
OdDbBlockReference::OdDbBlockReference() : m_normal(kZ) {}

OdDbObjectId OdDbBlockReference::blockTableRecord() const
{
  assertReadEnabled();
  return m_blockId;
}

// Depth-first search through the references inside blocks. A block reaches itself, so equal ids
// give true; a null id on either side gives false. If A holds a reference to B and B one to C, A
// reaches C but C does not reach A.
bool oddbBlockReaches(const OdDbObjectId& from, const OdDbObjectId& target)
{
  if (from.isNull() || target.isNull())
    return false;
  std::vector<OdDbObjectId> todo{from};
  std::set<OdDbObjectId> seen{from};
  while (!todo.empty()) {
    const OdDbObjectId block = todo.back();
    todo.pop_back();
    if (block == target)
      return true;
    OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(block.openObject());
    if (btr.isNull())
      continue;
    for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done(); it->step()) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::cast(it->objectId().openObject());
      // Marked when queued, not when taken, so a block referenced many times is searched once and
      // a loop among blocks ends.
      if (ref && seen.insert(ref->blockTableRecord()).second)
        todo.push_back(ref->blockTableRecord());
    }
  }
  return false;
}

void OdDbBlockReference::setBlockTableRecord(OdDbObjectId blockId)
{
  // A block may not hold a reference to itself, at any depth: drawing it would never end.
  const OdDbObjectId owner = ownerId();
  // A reference without an owner lies in no block yet, so there is nothing to search for. The test
  // precedes the assignment: a refusal keeps the old block.
  if (!owner.isNull() && oddbBlockReaches(blockId, owner))
    throw OdError(eEntityReferencesItself);
  assertWriteEnabled();
  m_blockId = blockId;
}

OdGePoint3d OdDbBlockReference::position() const
{
  assertReadEnabled();
  return m_position;
}

void OdDbBlockReference::setPosition(const OdGePoint3d& position)
{
  assertWriteEnabled();
  m_position = position;
}

double OdDbBlockReference::rotation() const
{
  assertReadEnabled();
  return m_rotation;
}

void OdDbBlockReference::setRotation(double angle)
{
  assertWriteEnabled();
  m_rotation = angle;
}

OdGeScale3d OdDbBlockReference::scaleFactors() const
{
  assertReadEnabled();
  return m_scale;
}

void OdDbBlockReference::setScaleFactors(const OdGeScale3d& scale)
{
  // A zero factor would flatten the block and leave an axis without the direction subTransformBy
  // needs. Negative factors are accepted and mirror it.
  if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0 || !std::isfinite(scale.sx) ||
      !std::isfinite(scale.sy) || !std::isfinite(scale.sz))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_scale = scale;
}

OdGeVector3d OdDbBlockReference::normal() const
{
  assertReadEnabled();
  return m_normal;
}

void OdDbBlockReference::setNormal(const OdGeVector3d& normal)
{
  if (normal.length() < 1e-12)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  // Kept at unit length: (0, 0, 5) becomes (0, 0, 1), which then meets the exact comparison in
  // blockTransform.
  m_normal = normal.normal();
}

// Moves the block's origin to zero, scales, turns, tilts to the normal, then moves to the
// position. With origin (1, 0, 0), scale 2, a quarter turn and position (10, 0, 0), the point (3,
// 0, 0) goes to (2, 0, 0), (4, 0, 0), (0, 4, 0) and ends at (10, 4, 0).
OdGeMatrix3d OdDbBlockReference::blockTransform() const
{
  assertReadEnabled();
  OdGePoint3d origin;
  // Without a walk the iterator is a mere placeholder that may not be compared, so t_origins is
  // tested again before it is used.
  const auto known = t_origins ? t_origins->find(m_blockId) : std::map<OdDbObjectId, OdGePoint3d>::iterator();
  if (t_origins && known != t_origins->end())
    origin = known->second;
  else {
    if (OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(m_blockId.openObject()))
      origin = btr->origin();
    // Kept even when the block could not be opened, so it is not tried again for the rest of the
    // walk.
    if (t_origins)
      t_origins->emplace(m_blockId, origin);
  }
  if (m_normal.x == 0.0 && m_normal.y == 0.0 && m_normal.z == 1.0) {
    // In the world's own plane (most references): the same product, written out, since a
    // picture takes it for every copy it meets.
    const double c = std::cos(m_rotation), s = std::sin(m_rotation);
    OdGeMatrix3d m;
    m[0][0] = c * m_scale.sx;
    m[0][1] = -s * m_scale.sy;
    m[1][0] = s * m_scale.sx;
    m[1][1] = c * m_scale.sy;
    // The term z*z*(1-c)+c of a turn about the unit Z axis. Rounding can leave it a hair off 1, so
    // shortening it to the bare scale could change the last bits.
    m[2][2] = ((1.0 - c) + c) * m_scale.sz;
    const double p[3] = {m_position.x, m_position.y, m_position.z};
    // The last column takes the negated origin through turn and scale, then adds the position. In
    // the example above y gets 2 * -1 + 0 = -2, and the point's y is 2 * 3 - 2 = 4.
    for (int i = 0; i < 3; ++i)
      m[i][3] = m[i][0] * -origin.x + m[i][1] * -origin.y + m[i][2] * -origin.z + p[i];
    return m;
  }
  // Applied from right to left: scaling must come before the rotation to act along the block's own
  // axes.
  return OdGeMatrix3d::translation(m_position.asVector()) * OdGeMatrix3d::planeToWorld(m_normal) *
         OdGeMatrix3d::rotation(m_rotation, kZ) * OdGeMatrix3d::scaling(m_scale) *
         OdGeMatrix3d::translation(-origin.asVector());
}

OdDbObjectId OdDbBlockReference::appendAttribute(OdDbAttribute* pAttr)
{
  return oddbAppendOwnedObject(this, OdDbBlockReference::desc(), m_attributes, pAttr);
}

void OdDbBlockReference::applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass)
{
  // Records of another class are passed on with the filer unread.
  if (pClass != OdDbBlockReference::desc()) {
    OdDbEntity::applyPartialUndo(pFiler, pClass);
    return;
  }
  oddbApplyIdEntry(this, pClass, m_attributes, pFiler);
}


OdDbSequenceEndPtr OdDbBlockReference::openSequenceEnd(OdDb::OpenMode mode) const
{
  assertReadEnabled();
  if (m_seqEnd.isNull() || m_seqEnd.isErased())
    return OdDbSequenceEndPtr();
  return OdDbSequenceEnd::cast(m_seqEnd.openObject(mode));
}

OdDbObjectId OdDbBlockReference::setSequenceEnd(OdDbSequenceEnd* pSeqEnd)
{
  if (!pSeqEnd)
    throw OdError(eNullObjectPointer);
  if (pSeqEnd->isDBRO())
    throw OdError(eAlreadyInDb);
  OdDbDatabase* db = database();
  if (!db || !isDBRO())
    throw OdError(eNoDatabase);
  assertWriteEnabled();
  const OdDbObjectId old = m_seqEnd;
  // The old end is erased only after the new one is in, so a throw while adding leaves the old one
  // in place.
  m_seqEnd = db->addOdDbObject(pSeqEnd, objectId());
  if (!old.isNull() && old != m_seqEnd)
    if (OdDbObjectPtr gone = old.openObject(OdDb::kForWrite))
      gone->erase(true);
  return m_seqEnd;
}

OdDbObjectIteratorPtr OdDbBlockReference::attributeIterator() const
{
  assertReadEnabled();
  OdSmartPtr<OdRxObjectImpl<OdDbIdListIterator>> it = OdRxObjectImpl<OdDbIdListIterator>::createObject();
  it->m_ids = m_attributes;
  it->start(true, true);
  return OdDbObjectIteratorPtr(it.get());
}

// Pushes the scaled axes through the matrix and reads normal, rotation and scale back from them.
// Mirroring X of an unturned unit reference gives x = (-1, 0, 0) with y and z unchanged: the
// triple product is negative, so the direction is flipped back to (1, 0, 0), the rotation stays 0
// and the scale becomes (-1, 1, 1).
OdResult OdDbBlockReference::subTransformBy(const OdGeMatrix3d& xfm)
{
  // The block's axes in the world, scaled, then through the matrix.
  const OdGeMatrix3d axes = OdGeMatrix3d::planeToWorld(m_normal) * OdGeMatrix3d::rotation(m_rotation, kZ);
  OdGeVector3d x = xfm * (axes.getCsXAxis() * m_scale.sx);
  OdGeVector3d y = xfm * (axes.getCsYAxis() * m_scale.sy);
  OdGeVector3d z = xfm * (axes.getCsZAxis() * m_scale.sz);
  const double lx = x.length(), ly = y.length(), lz = z.length();
  if (lx < 1e-12 || ly < 1e-12 || lz < 1e-12)
    return eNotApplicable;
  // Compared with the product of the lengths, so the limit is on the angle, not on size. Doubling
  // world X for a reference turned 45 degrees gives axes (1.41, 0.71) and (-1.41, 0.71); their
  // product is -1.5, so it is refused.
  if (std::fabs(x.dotProduct(y)) > 1e-9 * lx * ly || std::fabs(x.dotProduct(z)) > 1e-9 * lx * lz ||
      std::fabs(y.dotProduct(z)) > 1e-9 * ly * lz)
    return eNotApplicable; // a skew the reference cannot hold
  const bool mirrored = x.crossProduct(y).dotProduct(z) < 0.0;
  const OdGeVector3d normal = z / lz;
  const OdGeVector3d dirX = (mirrored ? -x : x) / lx;
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
  const OdGeVector3d inPlane = toPlane * dirX;
  const OdDbObjectIdArray attributes = m_attributes;
  // Attributes first: a refusal leaves the reference as it was.
  if (isDBRO()) {
    for (const OdDbObjectId& id : attributes)
      if (OdDbEntityPtr attr = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
        attr->transformBy(xfm);
  }
  assertWriteEnabled();
  m_position.transformBy(xfm);
  m_normal = normal;
  m_rotation = std::atan2(inPlane.y, inPlane.x);
  // Lengths are positive, so a mirror ends up in the X factor, whichever axis was negative before.
  m_scale = OdGeScale3d(mirrored ? -lx : lx, ly, lz);
  return eOk;
}

OdResult OdDbBlockReference::subExplode(OdRxObjectPtrArray& entitySet) const
{
  assertReadEnabled();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_blockId.openObject());
  if (block.isNull() || block->isLayout() || block->isFromExternalReference())
    return eNotApplicable;
  const OdGeMatrix3d xform = blockTransform();
  // Gathered aside: one entity that cannot be copied or transformed refuses the whole, and
  // entitySet is then untouched. The reference's attributes are not among the results.
  OdRxObjectPtrArray parts;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr ent = it->entity();
    if (ent.isNull())
      continue;
    OdDbEntityPtr copy = OdDbEntity::cast(ent->clone());
    if (copy.isNull() || copy->transformBy(xform) != eOk)
      return eNotApplicable;
    parts.push_back(OdRxObjectPtr(copy.get()));
  }
  for (const OdRxObjectPtr& part : parts)
    entitySet.push_back(part);
  return eOk;
}

// The outermost reference adds each entity's box through the matrix. A nested one uses the block's
// whole box, measured once per walk, which saves time but is looser when turned: a unit square
// turned 45 degrees spans 1.41.
OdResult OdDbBlockReference::subGetGeomExtents(OdGeExtents3d& extents) const
{
  assertReadEnabled();
  extents = OdGeExtents3d();
  if (t_extentsDepth >= kMaxNesting)
    return eInvalidExtents;
  const ExtentsWalk walk;
  // Deeper calls go on with what is left of the budget. The early return above comes before the
  // increment, so it needs no decrement.
  if (t_extentsDepth++ == 0)
    t_extentsLeft = kMaxMeasured;
  const OdGeMatrix3d xform = blockTransform();
  // A nested block measured before in this walk: its box, through this reference.
  const bool nested = t_extentsDepth > 1 && t_measured;
  const auto known = nested ? t_measured->find(m_blockId) : std::map<OdDbObjectId, OdGeExtents3d>::iterator();
  if (nested && known != t_measured->end()) {
    if (known->second.isValidExtents()) {
      // transformBy changes the box in place, so a copy is used and the cached one stays in block
      // coordinates.
      OdGeExtents3d box = known->second;
      extents.addExt(box.transformBy(xform));
    }
  } else if (OdDbBlockTableRecordPtr btr = OdDbBlockTableRecord::cast(m_blockId.openObject())) {
    OdGeExtents3d own;
    for (OdDbObjectIteratorPtr it = btr->newIterator(); !it->done() && t_extentsLeft-- > 0; it->step()) {
      OdDbEntityPtr ent = it->entity();
      OdGeExtents3d part;
      // Through the application where it measures what the entities cannot (ellipses, splines).
      if (!ent || ent->isKindOf(OdDbAttributeDefinition::desc()) ||
          oddbEntityExtentsThroughExtension(ent.get(), part) != eOk || !part.isValidExtents())
        continue;
      // Must come before the transform below, which changes part in place.
      if (nested)
        own.addExt(part);
      extents.addExt(part.transformBy(xform));
    }
    if (nested) {
      // An invalid box is stored too, so an empty block is not walked again.
      t_measured->emplace(m_blockId, own);
      if (own.isValidExtents()) {
        // Replaces the sum built in the loop, so the first copy of a block is measured the same
        // way as later ones.
        extents = own;
        extents.transformBy(xform);
      }
    }
  }
  --t_extentsDepth;
  // Attributes stand in the same coordinates as the reference itself, so the matrix is not applied
  // to them.
  for (const OdDbObjectId& id : m_attributes) {
    OdDbEntityPtr attr = OdDbEntity::cast(id.openObject());
    OdGeExtents3d part;
    if (attr && attr->getGeomExtents(part) == eOk && part.isValidExtents())
      extents.addExt(part);
  }
  return extents.isValidExtents() ? eOk : eInvalidExtents;
}

// Raising the depth makes the inner call take this reference for a nested one and use the box
// cache. The depth is then not 0 there, so the budget has to be set here. For a thousand copies of
// a simple block, its entities are walked once.
OdResult OdDbBlockReference::walkExtents(OdGeExtents3d& extents) const
{
  assertReadEnabled();
  if (!t_measured || t_extentsDepth > 0)
    return subGetGeomExtents(extents);
  // Measured as a nested reference is: the block's box kept for the walk.
  ++t_extentsDepth;
  t_extentsLeft = kMaxMeasured;
  const OdResult res = subGetGeomExtents(extents);
  --t_extentsDepth;
  return res;
}

OdResult OdDbBlockReference::subErase(bool erasing)
{
  if (isDBRO()) {
    // Opened even if erased, since the same loop brings them back when erasing is false.
    for (const OdDbObjectId& id : m_attributes)
      if (OdDbObjectPtr attr = id.openObject(OdDb::kForWrite, true))
        attr->erase(erasing);
    if (OdDbObjectPtr end = m_seqEnd.openObject(OdDb::kForWrite, true))
      end->erase(erasing);
  }
  return OdDbEntity::subErase(erasing);
}

void OdDbBlockReference::audit(OdDbAuditInfo* pAuditInfo)
{
  OdDbEntity::audit(pAuditInfo);
  if (!pAuditInfo)
    return;
  OdDbObjectPtr block = m_blockId.openObject();
  if (block && block->isKindOf(OdDbBlockTableRecord::desc())) {
    // An existing block is still an error when it is, or leads to, the block that holds this
    // reference.
    if (!oddbBlockReaches(m_blockId, ownerId()))
      return;
    pAuditInfo->errorsFound(1);
    pAuditInfo->printError(OdString(L"AcDbBlockReference(") + handle().ascii() + L")",
                           m_blockId.getHandle().ascii(), L"Block references itself", L"Erased");
    if (pAuditInfo->fixErrors() && isDBRO()) {
      OdDbObjectPtr self = objectId().openObject(OdDb::kForWrite);
      // The error is counted in any case, the fix only once the erase has succeeded.
      if (self && self->erase() == eOk)
        pAuditInfo->errorsFixed(1);
    }
    return;
  }
  pAuditInfo->errorsFound(1);
  pAuditInfo->printError(OdString(L"AcDbBlockReference(") + handle().ascii() + L")",
                         m_blockId.isNull() ? OdString(L"Null") : m_blockId.getHandle().ascii(),
                         L"Invalid block", L"Erased");
  if (pAuditInfo->fixErrors() && isDBRO()) {
    OdDbObjectPtr self = objectId().openObject(OdDb::kForWrite);
    if (self && self->erase() == eOk)
      pAuditInfo->errorsFixed(1);
  }
}

// Must read in the order dwgOutFields writes. The block is pointed to, as many references share
// it, while the attributes and the sequence end are owned.
OdResult OdDbBlockReference::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbEntity::dwgInFields(pFiler);
  m_blockId = pFiler->rdHardPointerId();
  m_position = pFiler->rdPoint3d();
  m_rotation = pFiler->rdDouble();
  m_scale = pFiler->rdScale3d();
  m_normal = pFiler->rdVector3d();
  m_attributes.clear();
  const OdInt32 count = pFiler->rdInt32();
  for (OdInt32 i = 0; i < count; ++i)
    m_attributes.append(pFiler->rdHardOwnershipId());
  m_seqEnd = pFiler->rdHardOwnershipId();
  return eOk;
}

void OdDbBlockReference::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbEntity::dwgOutFields(pFiler);
  pFiler->wrHardPointerId(m_blockId);
  pFiler->wrPoint3d(m_position);
  pFiler->wrDouble(m_rotation);
  pFiler->wrScale3d(m_scale);
  pFiler->wrVector3d(m_normal);
  pFiler->wrInt32(static_cast<OdInt32>(m_attributes.size()));
  for (const OdDbObjectId& id : m_attributes)
    pFiler->wrHardOwnershipId(id);
  pFiler->wrHardOwnershipId(m_seqEnd);
}

// ---------------------------------------------------------------------------------------------
OdDbAttributeDefinition::OdDbAttributeDefinition() = default;

OdString OdDbAttributeDefinition::tag() const
{
  assertReadEnabled();
  return m_tag;
}
void OdDbAttributeDefinition::setTag(const OdString& tag)
{
  checkTag(tag);
  assertWriteEnabled();
  m_tag = tag;
}
OdString OdDbAttributeDefinition::prompt() const
{
  assertReadEnabled();
  return m_prompt;
}
void OdDbAttributeDefinition::setPrompt(const OdString& prompt)
{
  assertWriteEnabled();
  m_prompt = prompt;
}

// Defines a getter and a setter for one bit and leaves the others alone: with flags 5, clearing
// kInvisible gives 5 & ~1 = 4.
#define ODDB_ATTFLAG_(Class, getter, setter, bit)                                \
  bool Class::getter() const                                                     \
  {                                                                              \
    assertReadEnabled();                                                         \
    return (m_flags & (bit)) != 0;                                               \
  }                                                                              \
  void Class::setter(bool on)                                                    \
  {                                                                              \
    assertWriteEnabled();                                                        \
    m_flags = static_cast<OdInt16>(on ? (m_flags | (bit)) : (m_flags & ~(bit))); \
  }
ODDB_ATTFLAG_(OdDbAttributeDefinition, isInvisible, setInvisible, kInvisible)
ODDB_ATTFLAG_(OdDbAttributeDefinition, isConstant, setConstant, kConstant)
ODDB_ATTFLAG_(OdDbAttributeDefinition, isVerifiable, setVerifiable, kVerifiable)
ODDB_ATTFLAG_(OdDbAttributeDefinition, isPreset, setPreset, kPreset)
ODDB_ATTFLAG_(OdDbAttribute, isInvisible, setInvisible, kInvisible)

bool OdDbAttributeDefinition::lockPositionInBlock() const
{
  assertReadEnabled();
  return m_lockPosition;
}
void OdDbAttributeDefinition::setLockPositionInBlock(bool locked)
{
  assertWriteEnabled();
  m_lockPosition = locked;
}

OdResult OdDbAttributeDefinition::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbText::dwgInFields(pFiler);
  m_tag = pFiler->rdString();
  m_prompt = pFiler->rdString();
  m_flags = pFiler->rdInt16();
  m_lockPosition = pFiler->rdBool();
  return eOk;
}

// The text fields go first and the definition's own after them, which lets setAttributeFromBlock
// copy the text part by itself.
void OdDbAttributeDefinition::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbText::dwgOutFields(pFiler);
  pFiler->wrString(m_tag);
  pFiler->wrString(m_prompt);
  pFiler->wrInt16(m_flags);
  pFiler->wrBool(m_lockPosition);
}

// ---------------------------------------------------------------------------------------------
OdDbAttribute::OdDbAttribute() = default;

OdString OdDbAttribute::tag() const
{
  assertReadEnabled();
  return m_tag;
}
void OdDbAttribute::setTag(const OdString& tag)
{
  checkTag(tag);
  assertWriteEnabled();
  m_tag = tag;
}
bool OdDbAttribute::isConstant() const
{
  assertReadEnabled();
  return (m_flags & kConstant) != 0;
}
bool OdDbAttribute::isVerifiable() const
{
  assertReadEnabled();
  return (m_flags & kVerifiable) != 0;
}
bool OdDbAttribute::isPreset() const
{
  assertReadEnabled();
  return (m_flags & kPreset) != 0;
}
bool OdDbAttribute::lockPositionInBlock() const
{
  assertReadEnabled();
  return m_lockPosition;
}
void OdDbAttribute::setLockPositionInBlock(bool locked)
{
  assertWriteEnabled();
  m_lockPosition = locked;
}

// Takes over the definition's text, tag, flags and lock, then places the result. The definition is
// read through its getters, so it must be open for read.
void OdDbAttribute::setAttributeFromBlock(const OdDbAttributeDefinition* pAttDef, const OdGeMatrix3d& xform)
{
  if (!pAttDef)
    throw OdError(eNullObjectPointer);
  assertWriteEnabled();
  // The text part of the definition, entity properties included; the attribute keeps its owner.
  OdDbObjectImpl* impl = OdDbObjectImpl::of(this);
  const OdDbObjectId owner = impl->m_ownerId;
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbFiler::kCopyFiler, pAttDef->database());
  // The qualified call writes the text fields without the definition's tag and prompt, so that
  // OdDbText::dwgInFields reads back exactly what was written.
  pAttDef->OdDbText::dwgOutFields(filer);
  // Writing left the filer at its end.
  filer->seek(0, OdDb::kSeekFromStart);
  OdDbText::dwgInFields(filer);
  impl->m_ownerId = owner;
  m_tag = pAttDef->tag();
  m_flags = static_cast<OdInt16>(pAttDef->isInvisible() ? kInvisible : 0) |
            static_cast<OdInt16>(pAttDef->isConstant() ? kConstant : 0) |
            static_cast<OdInt16>(pAttDef->isVerifiable() ? kVerifiable : 0) |
            static_cast<OdInt16>(pAttDef->isPreset() ? kPreset : 0);
  m_lockPosition = pAttDef->lockPositionInBlock();
  // Last, because the copied text still stands in block coordinates.
  setAttributeFromBlock(xform);
}

// Transforms the geometry as it is now, so a second call with the same matrix moves the text
// again.
void OdDbAttribute::setAttributeFromBlock(const OdGeMatrix3d& xform)
{
  assertWriteEnabled();
  if (OdDbText::subTransformBy(xform) == eOk)
    return;
  // A reference scaled unevenly: the text keeps its shape and only moves.
  OdGePoint3d position = this->position();
  // Both points are read before either is set, so one setter cannot disturb the other's input.
  OdGePoint3d alignment = alignmentPoint();
  setPosition(position.transformBy(xform));
  setAlignmentPoint(alignment.transformBy(xform));
}

OdResult OdDbAttribute::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbText::dwgInFields(pFiler);
  m_tag = pFiler->rdString();
  m_flags = pFiler->rdInt16();
  m_lockPosition = pFiler->rdBool();
  return eOk;
}

// Unlike a definition, an attribute stores no prompt, so the two layouts are not interchangeable.
void OdDbAttribute::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbText::dwgOutFields(pFiler);
  pFiler->wrString(m_tag);
  pFiler->wrInt16(m_flags);
  pFiler->wrBool(m_lockPosition);
}

#include "DbMInsertBlock.h"

// The inherited method would give a single set of the block's entities, so exploding is refused
// here.
OdResult OdDbMInsertBlock::subExplode(OdRxObjectPtrArray&) const { return eNotApplicable; }
