#include "cassocpatternutils.h"

#include <atomic>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "ResBuf.h"
#include "cvyutils.h"

namespace
{
std::atomic<CAssocpatternUtils*> g_patterns{nullptr};
} // namespace

CAssocpatternUtils* CAssocpatternUtils::Get() { return g_patterns.load(); }

CAssocpatternUtils::CAssocpatternUtils() { g_patterns.store(this); }

CAssocpatternUtils::~CAssocpatternUtils()
{
  // Only the published instance withdraws itself.
  CAssocpatternUtils* self = this;
  g_patterns.compare_exchange_strong(self, nullptr);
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

CVyConstraintBlockParameterHandler* CVyConstraintUtils::GetBlockParameterHandler() { return nullptr; }

// ---- dynamic blocks ----


OdDbObjectId CVyUtils::GetDynBlockId(const OdDbObjectId& blockReferenceId)
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(blockReferenceId.openObject().get());
  if (reference.isNull())
    return OdDbObjectId();
  const OdDbObjectId blockId = reference->blockTableRecord();
  OdDbObjectPtr block = blockId.openObject();
  if (block.isNull())
    return OdDbObjectId();
  if (!block->xData(OdString(L"AcDbDynamicBlockGUID")).isNull())
    return blockId;
  // An anonymous representation names its definition by handle after the application name.
  for (OdResBufPtr rb = block->xData(OdString(L"AcDbBlockRepBTag")); !rb.isNull(); rb = rb->next()) {
    if (rb->restype() != 1005)
      continue;
    OdDbDatabase* database = blockId.database();
    const OdDbObjectId definition = database ? database->getOdDbObjectId(rb->getHandle()) : OdDbObjectId();
    OdDbObjectPtr object = definition.openObject();
    if (!object.isNull() && !OdDbBlockTableRecord::cast(object.get()).isNull())
      return definition;
  }
  return OdDbObjectId();
}
