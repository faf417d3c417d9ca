#include "VyCustBlockArrayAction.h"

#include "VyCustBlockActionImpl.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockXYParameter.h"

#include "DbAttributeDefinition.h"
#include "DbDatabase.h"
#include "DbIdMapping.h"

#include <QCoreApplication>

#include <cmath>

ODRX_DEFINE_MEMBERS(CVyCustBlockArrayAction, CVyCustBlockAction)

namespace
{
const double kMinSpacing = 1e-10;

bool acceptableSpacing(double d) { return std::isfinite(d) && d > kMinSpacing; }

class CVyCustBlockArrayActionImpl : public CVyCustBlockActionImpl
{
public:
  CVyCustBlockArrayActionImpl() : CVyCustBlockActionImpl(1, CVyCustBlockAction::kNoModifier) {}

  void RemoveCopiedEntities()
  {
    for (const OdDbObjectId& id : m_copies) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
      if (!entity.isNull())
        entity->erase();
    }
    m_copies.clear();
  }

  double m_columnDistance = 1.0;
  double m_rowDistance = 1.0;
  OdDbObjectIdArray m_copies;
  bool m_evaluated = false;
};

CVyCustBlockArrayActionImpl& arrayImpl(const CVyCustBlockAction* a)
{
  return *static_cast<CVyCustBlockArrayActionImpl*>(
    const_cast<CVyCustBlockElementImpl*>(CVyCustBlockElementImpl::GetImplBase(a)));
}
} // namespace

CVyCustBlockArrayAction::CVyCustBlockArrayAction() : CVyCustBlockAction(new CVyCustBlockArrayActionImpl) {}

OdString CVyCustBlockArrayAction::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Pattern").toStdWString());
}

bool CVyCustBlockArrayAction::BeginEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::BeginEvaluate(context))
    return false;
  arrayImpl(this).RemoveCopiedEntities();
  return true;
}

bool CVyCustBlockArrayAction::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::Evaluate(context))
    return false;
  arrayImpl(this).m_evaluated = true;
  return true;
}

bool CVyCustBlockArrayAction::Reset(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::Reset(context))
    return false;
  arrayImpl(this).RemoveCopiedEntities();
  return true;
}

bool CVyCustBlockArrayAction::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  CVyCustBlockArrayActionImpl& d = arrayImpl(this);
  if (!CVyCustBlockAction::EndEvaluate(context) || !d.m_evaluated)
    return false;
  d.m_evaluated = false;
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(d.GetNode(d.m_parameter.Get()).get());
  if (parameter.isNull())
    return false;
  OdGeVector3d columns;
  OdGeVector3d rows;
  if (parameter->isKindOf(CVyCustBlock2PointParameter::desc())) {
    columns = parameter->GetUpdatedPosition(1) - parameter->GetUpdatedPosition(0);
  } else if (parameter->isKindOf(CVyCustBlockXYParameter::desc())) {
    columns = parameter->GetUpdatedPosition(2) - parameter->GetUpdatedPosition(0);
    rows = parameter->GetUpdatedPosition(3) - parameter->GetUpdatedPosition(0);
  } else {
    return false;
  }
  const OdGeVector3d follow = parameter->GetUpdatedPosition(0) - parameter->GetCurrentPosition(0);
  if (!follow.isZeroLength() && !TransformSelection(context, 0, OdGeMatrix3d::translation(follow)))
    return false;
  if (context && context->IgnoreBlockEntities())
    return true;
  const double tol = OdGeContext::gTol.equalPoint();
  const struct
  {
    OdGeVector3d vector;
    double spacing;
  } passes[] = {{columns, d.m_columnDistance}, {rows, d.m_rowDistance}};
  for (const auto& pass : passes) {
    if (!acceptableSpacing(pass.spacing) || pass.vector.isZeroLength())
      continue;
    const double whole = std::floor(pass.vector.length() / pass.spacing + tol);
    if (!(whole >= 2))
      continue;
    const int n = whole > kMaxCopies ? kMaxCopies : static_cast<int>(whole);
    const OdGeVector3d dir = pass.vector.normal();
    OdDbObjectIdArray sources = d.m_sets[0].currentEntities;
    sources.append(d.m_copies);
    OdDbObjectIdArray kept;
    OdDbObjectId owner;
    OdDbDatabase* db = nullptr;
    for (const OdDbObjectId& id : sources) {
      OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead).get());
      if (entity.isNull() || entity->isKindOf(OdDbAttributeDefinition::desc()))
        continue;
      if (kept.isEmpty()) {
        owner = entity->ownerId();
        db = entity->database();
      }
      kept.append(id);
    }
    if (kept.isEmpty() || !db)
      continue;
    for (int k = 1; k < n; ++k) {
      if (d.m_copies.size() + kept.size() > kMaxCopiedEntities)
        break;
      OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
      db->deepCloneObjects(kept, owner, *mapping, false);
      const OdGeMatrix3d t = OdGeMatrix3d::translation(dir * (k * pass.spacing));
      for (const OdDbObjectId& id : kept) {
        OdDbIdPair pair(id, OdDbObjectId(), false);
        if (!mapping->compute(pair) || !pair.isCloned())
          continue;
        OdDbEntityPtr copy = OdDbEntity::cast(pair.value().openObject(OdDb::kForWrite).get());
        if (copy.isNull())
          continue;
        copy->transformBy(t);
        d.m_copies.append(pair.value());
      }
    }
  }
  return true;
}

bool CVyCustBlockArrayAction::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context)
{
  if (!CVyCustBlockAction::LoadInstance(cursor, context))
    return false;
  if (!context || !context->IsObjectIdRequired())
    return true;
  CVyCustBlockArrayActionImpl& d = arrayImpl(this);
  if (cursor.isNull() || cursor->restype() != 5010)
    return false;
  const OdInt32 count = cursor->getInt32();
  if (count < 0 || static_cast<OdUInt32>(count) > kMaxCopiedEntities) {
    d.m_copies.clear();
    return false;
  }
  cursor = cursor->next();
  d.m_copies.resize(static_cast<unsigned>(count));
  for (OdInt32 k = 0; k < count; ++k) {
    if (cursor.isNull() || cursor->restype() != 330) {
      d.m_copies.clear();
      return false;
    }
    d.m_copies[static_cast<unsigned>(k)] = cursor->getObjectId(context->GetDatabase());
    cursor = cursor->next();
  }
  return true;
}

OdResBufPtr CVyCustBlockArrayAction::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockAction::SaveInstance(context);
  if (!context || !context->IsObjectIdRequired())
    return chain;
  const CVyCustBlockArrayActionImpl& d = arrayImpl(this);
  OdResBufPtr count = OdResBuf::newRb(5010);
  count->setInt32(static_cast<OdInt32>(d.m_copies.size()));
  if (chain.isNull())
    chain = count;
  else
    chain->last()->setNext(count);
  for (const OdDbObjectId& id : d.m_copies) {
    OdResBufPtr rb = OdResBuf::newRb(330);
    rb->setObjectId(id);
    chain->last()->setNext(rb);
  }
  return chain;
}

bool CVyCustBlockArrayAction::NeedEvaluate() const { return true; }
int CVyCustBlockArrayAction::GetPriority() const { return 3; }

OdResult CVyCustBlockArrayAction::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  OdResult res = CVyCustBlockAction::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  CVyCustBlockArrayActionImpl& d = arrayImpl(this);
  d.m_columnDistance = filer->rdDouble();
  d.m_rowDistance = filer->rdDouble();
  return eOk;
}

void CVyCustBlockArrayAction::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockAction::dwgOutFields(filer, graph);
  const CVyCustBlockArrayActionImpl& d = arrayImpl(this);
  filer->wrDouble(d.m_columnDistance);
  filer->wrDouble(d.m_rowDistance);
}

OdResult CVyCustBlockArrayAction::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockAction::dxfInFields(filer, graph);
}

void CVyCustBlockArrayAction::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockAction::dxfOutFields(filer, graph);
}

bool CVyCustBlockArrayAction::HasParameterPointIndex() const { return false; }
bool CVyCustBlockArrayAction::IsAreaRequired(unsigned) const { return false; }

OdArray<OdRxClass*> CVyCustBlockArrayAction::GetAcceptableParameters() const
{
  OdArray<OdRxClass*> classes;
  classes.append(CVyCustBlockLinearParameter::desc());
  classes.append(CVyCustBlockPolarParameter::desc());
  classes.append(CVyCustBlockXYParameter::desc());
  return classes;
}

double CVyCustBlockArrayAction::GetSpan(bool rows) const
{
  AssertReadEnabled();
  CVyCustBlockArrayActionImpl& d = arrayImpl(this);
  CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(d.GetNode(d.m_parameter.Get()).get());
  if (parameter.isNull())
    return 0.0;
  if (parameter->isKindOf(CVyCustBlock2PointParameter::desc()))
    return rows ? 0.0 : parameter->GetCurrentPosition(0).distanceTo(parameter->GetCurrentPosition(1));
  if (parameter->isKindOf(CVyCustBlockXYParameter::desc()))
    return parameter->GetCurrentPosition(0).distanceTo(parameter->GetCurrentPosition(rows ? 3 : 2));
  return 0.0;
}

double CVyCustBlockArrayAction::GetColumnDistance() const
{
  AssertReadEnabled();
  return arrayImpl(this).m_columnDistance;
}

bool CVyCustBlockArrayAction::SetColumnDistance(double distance)
{
  if (!acceptableSpacing(distance))
    return false;
  CVyCustBlockArrayActionImpl& d = arrayImpl(this);
  if (std::fabs(distance - d.m_columnDistance) > kMinSpacing) {
    AssertWriteEnabled();
    d.m_columnDistance = distance;
  }
  return true;
}

double CVyCustBlockArrayAction::GetRowDistance() const
{
  AssertReadEnabled();
  return arrayImpl(this).m_rowDistance;
}

bool CVyCustBlockArrayAction::SetRowDistance(double distance)
{
  if (!acceptableSpacing(distance))
    return false;
  CVyCustBlockArrayActionImpl& d = arrayImpl(this);
  if (std::fabs(distance - d.m_rowDistance) > kMinSpacing) {
    AssertWriteEnabled();
    d.m_rowDistance = distance;
  }
  return true;
}

const OdDbObjectIdArray& CVyCustBlockArrayAction::GetCopiedEntities() const
{
  return arrayImpl(this).m_copies;
}
