/*
 * Holds the process-wide slot for the associative-array service together with its neutral base
 * answers, and resolves dynamic blocks to their definitions. Constructing a CAssocpatternUtils
 * publishes it, Get() hands it out, and destroying the published instance empties the slot. The
 * overloads taking an object id open the object and forward to the pointer overloads. The
 * dynamic-block functions at the end share no state with the service: they read xdata on block
 * records to get from a reference or an anonymous block to the definition.
 */
#include "cassocpatternutils.h"

#include <atomic>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "ResBuf.h"
#include "cvyutils.h"

namespace
{
// Non-owning: whoever constructs the instance keeps it alive. The slot is null until the first
// construction.
std::atomic<CAssocpatternUtils*> g_patterns{nullptr};
} // namespace

// Null before an instance exists and after the published one is destroyed, so the result needs a
// check.
CAssocpatternUtils* CAssocpatternUtils::Get() { return g_patterns.load(); }

// The latest instance replaces the earlier one. Construct A, then B: the slot holds B, destroying
// A changes nothing, and destroying B leaves null rather than going back to A.
CAssocpatternUtils::CAssocpatternUtils() { g_patterns.store(this); }

CAssocpatternUtils::~CAssocpatternUtils()
{
  // Only the published instance withdraws itself.
  CAssocpatternUtils* self = this;
  // The exchange needs a modifiable lvalue for the expected value, which is why a local copy of
  // this is passed; on a mismatch the copy is overwritten and the slot stays as it is.
  g_patterns.compare_exchange_strong(self, nullptr);
}

// Without a module's implementation nothing is an array: every answer is the neutral one.
int CAssocpatternUtils::createRectangularArrayAssoc(const OdDbObjectIdArray&, int, double, double, int,
                                                    double, const OdGePoint3d&, const OdGeVector3d&, int,
                                                    double, double, OdDbObjectId&)
{
  // All three create functions answer with this same code and leave the result id untouched.
  return -5001;
}

int CAssocpatternUtils::createPolarArrayAssoc(const OdDbObjectIdArray&, int, double, double, int, double,
                                              const OdGePoint3d&, const OdGePoint3d&, const OdGeVector3d&,
                                              int, double, double, double, bool, int, OdDbObjectId&)
{
  return -5001;
}

int CAssocpatternUtils::createPathArrayAssoc(const OdDbObjectId&, const OdDbObjectIdArray&, int, double,
                                             double, int, double, const OdGePoint3d&, const OdGeVector3d&,
                                             int, double, int, bool, double, double, OdDbObjectId&)
{
  return -5001;
}

CVyString CAssocpatternUtils::GetAssocClassName(const OdDbObject*) { return CVyString(); }
bool CAssocpatternUtils::IsAssocArrayBlock(const OdDbObject*) { return false; }
bool CAssocpatternUtils::IsRectangularAssocArrayBlock(const OdDbObject*) { return false; }
bool CAssocpatternUtils::IsPolarAssocArrayBlock(const OdDbObject*) { return false; }
bool CAssocpatternUtils::IsPathAssocArrayBlock(const OdDbObject*) { return false; }
void CAssocpatternUtils::GetGripPointArray(const OdDbObject*, const OdGeVector3d&, GripPointMap&) {}
// The reference parameters are not written here or in the get...Values functions below, so a
// caller has to initialise them before the call.
void CAssocpatternUtils::GetRotationValues(const OdDbObject*, double&, OdGeVector3d&) {}
bool CAssocpatternUtils::ResetAssocArray(const OdDbObjectId&) { return false; }
void CAssocpatternUtils::updateRectAssocArray(const OdDbObjectId&, int, double, int, double, double,
                                              const OdGePoint3d&)
{}
void CAssocpatternUtils::updateCommonAssocArray(const OdDbObjectId&, int, double, int, double, double) {}
void CAssocpatternUtils::getRectParamValues(const OdDbObjectId&, int&, double&, int&, double&, double&,
                                            OdGePoint3d&)
{}
void CAssocpatternUtils::getCommonParamValues(const OdDbObjectId&, int&, double&, int&, double&, double&) {}
void CAssocpatternUtils::getPolarParamValues(const OdDbObjectId&, bool&, double&, double&, int&, OdGePoint3d&,
                                             OdGePoint3d&)
{}
void CAssocpatternUtils::getPolarParamValues(const OdDbObjectId&, bool&) {}
void CAssocpatternUtils::updatePolarAssocArray(const OdDbObjectId&, bool, double, double, int,
                                               const OdGePoint3d&, const OdGePoint3d&, bool)
{}
void CAssocpatternUtils::updatePolarAssocArray(const OdDbObjectId&, bool) {}
void CAssocpatternUtils::getPathParamValues(const OdDbObjectId&, int&, int&, double&, OdGePoint3d&, int&,
                                            double&, bool&, double&)
{}
void CAssocpatternUtils::updatePathParamValues(const OdDbObjectId&, int, int, double, const OdGePoint3d&, int,
                                               double, bool)
{}
// The id array stays as the caller passed it; the result code is the only sign that nothing was
// exploded.
OdResult CAssocpatternUtils::explodeArray(OdDbObject*, OdDbObjectIdArray&) { return eNotApplicable; }
bool CAssocpatternUtils::replaceElement(const OdDbObjectId&, OdDbDatabase*, const OdDbObjectIdArray&,
                                        const OdDbObjectIdArray&, const OdGePoint3d&)
{
  return false;
}
void CAssocpatternUtils::setSourceBasePoint(const OdDbObjectId&, const OdGePoint3d&) {}
bool CAssocpatternUtils::getPolarCentrePoint(const OdDbObjectId&, OdGePoint3d&, OdGePoint3d&)
{
  return false;
}
OdDbObjectIdArray CAssocpatternUtils::getSourceEntities(const OdDbObjectId&) { return OdDbObjectIdArray(); }
void CAssocpatternUtils::CopyEntities(OdDbDatabase*, OdDbBlockTableRecord*, const OdDbObjectIdArray&,
                                      const OdGeVector3d&, bool)
{}
void CAssocpatternUtils::transformAssocArray(const OdDbObjectId&, const OdGeMatrix3d&, const OdGePoint3d&,
                                             double)
{}
bool CAssocpatternUtils::FilterOutAssocArray(OdArray<OdRxClass*>&) { return false; }
double CAssocpatternUtils::distanceOfLevelOffset(const OdGePoint3d&, const OdGeMatrix3d&, const OdGeVector3d&)
{
  return 0.0;
}
void CAssocpatternUtils::GetObjectTransFormationMatrix(const OdDbObjectId&, const OdDbObjectId&,
                                                       OdGeMatrix3d&)
{}

// The smart pointer keeps the object open for the length of the forwarded call. An id that cannot
// be opened arrives in the pointer overload as null, so that overload has to accept null.
bool CAssocpatternUtils::IsAssocArrayBlock(const OdDbObjectId& blockReferenceId)
{
  OdDbObjectPtr object = blockReferenceId.openObject();
  return IsAssocArrayBlock(object.get());
}

bool CAssocpatternUtils::IsRectangularAssocArrayBlock(const OdDbObjectId& blockReferenceId)
{
  OdDbObjectPtr object = blockReferenceId.openObject();
  return IsRectangularAssocArrayBlock(object.get());
}

bool CAssocpatternUtils::IsPolarAssocArrayBlock(const OdDbObjectId& blockReferenceId)
{
  OdDbObjectPtr object = blockReferenceId.openObject();
  return IsPolarAssocArrayBlock(object.get());
}

CVyConstraintUtils::~CVyConstraintUtils() = default;

CVyConstraintBlockParameterHandler::~CVyConstraintBlockParameterHandler() = default;

void CVyConstraintUtils::DrawDimensionalConstraintIcon(OdGiViewportDraw*, const OdDbBlockTableRecord*,
                                                       const OdDbDimension*, bool)
{}

bool CVyConstraintUtils::IsConstrainedDimension(const OdDbDimension*) { return false; }

void CVyConstraintUtils::DrawDynamicConstraint(OdGiViewportDraw*, const OdDbDimension*) {}

void CVyConstraintUtils::ConstraintAuditDatabase(OdDbDatabase*, OdDbAuditInfo*) {}

bool CVyConstraintUtils::IsDynamicDimensionVisibleOnLoading(const OdDbDimension*) { return false; }

// Null means no handler; callers have to test before using it.
CVyConstraintBlockParameterHandler* CVyConstraintUtils::GetBlockParameterHandler() { return nullptr; }

// ---- dynamic blocks ----

OdDbObjectId CVyUtils::GetDynBlockId(const OdDbObjectId& blockReferenceId)
{
  // The cast yields its own counted pointer, so the reference outlives the temporary returned by
  // openObject().
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(blockReferenceId.openObject().get());
  // Covers both an id that does not open and an object that is not a block reference.
  if (reference.isNull())
    return OdDbObjectId();
  // A reference may point at an anonymous representation instead of the definition, so its record
  // still has to be resolved.
  return GetDynBlockDefinition(reference->blockTableRecord());
}

// Three outcomes: a block with the GUID xdata is its own definition, a representation leads to the
// block its handle names, and a plain block gives a null id.
OdDbObjectId CVyUtils::GetDynBlockDefinition(const OdDbObjectId& blockId)
{
  OdDbObjectPtr block = blockId.openObject();
  if (block.isNull())
    return OdDbObjectId();
  if (!block->xData(OdString(L"AcDbDynamicBlockGUID")).isNull())
    return blockId;
  // An anonymous representation names its definition by handle after the application name.
  for (OdResBufPtr rb = block->xData(OdString(L"AcDbBlockRepBTag")); !rb.isNull(); rb = rb->next()) {
    // Only 1005 items carry a handle; the application name at the head of the chain and other
    // items are passed over.
    if (rb->restype() != 1005)
      continue;
    OdDbDatabase* database = blockId.database();
    // Handles are unique only within one drawing, so the lookup uses the database that owns the
    // block.
    const OdDbObjectId definition = database ? database->getOdDbObjectId(rb->getHandle()) : OdDbObjectId();
    OdDbObjectPtr object = definition.openObject();
    // A handle may lead to nothing or to something other than a block record; the loop then tries
    // the next handle instead of giving up.
    if (!object.isNull() && !OdDbBlockTableRecord::cast(object.get()).isNull())
      return definition;
  }
  return OdDbObjectId();
}

// True only for a block that carries the GUID xdata itself. A representation with just the tag
// answers false, although GetDynBlockDefinition() finds its definition.
bool CVyUtils::IsDynBlock(const OdDbObjectId& blockId)
{
  OdDbObjectPtr block = blockId.openObject();
  return !block.isNull() && !OdDbBlockTableRecord::cast(block.get()).isNull() &&
         !block->xData(OdString(L"AcDbDynamicBlockGUID")).isNull();
}

// Gives the name of exactly the block passed in. For the definition's name of a representation,
// resolve the id with GetDynBlockDefinition() first. Anything that is not a block record gives an
// empty string.
CVyString CVyUtils::GetDynBlockName(const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  return block.isNull() ? CVyString() : CVyString(block->getName());
}
