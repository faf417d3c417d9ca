/*
 * Keeps a length between two points by moving the points: the length itself is not stored but
 * derived from them. Evaluate turns grip drags into moves along the line and then snaps the
 * length, and EndEvaluate turns the grips to face outward. The base position decides what stays
 * put, one end or the middle, and both Evaluate and SetValue follow it.
 */
#include "VyCustBlockLinearParameter.h"

#include "VyCustBlockGrip.h"
#include "VyCustBlockParameterImpl.h"

#include "OdError.h"

#include <QCoreApplication>

#include <cmath>

ODRX_DEFINE_MEMBERS(CVyCustBlockLinearParameter, CVyCustBlock2PointParameter)

class CVyCustBlockLinearParameterImpl : public CVyCustBlock2PointParameterImpl
{
public:
  CVyCustBlockLinearParameterImpl()
  {
    // Owned by this object and deleted in its destructor; GetValueInfoArray only lends the
    // pointer.
    m_distance = CreateValueInfo(CVyCustBlockParameterValueInfo::kDistance, nullptr);
  }
  ~CVyCustBlockLinearParameterImpl() override { delete m_distance; }
  void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const override
  {
    infos.append(m_distance);
  }

  CVyCustBlockParameterValueInfo* m_distance = nullptr;
  // Evaluate and SetValue test for kStartpoint only, so any other value acts as the midpoint.
  OdInt32 m_basePosition = CVyCustBlockLinearParameter::kStartpoint;
};

namespace
{
OdResBufPtr realValue(double v)
{
  OdResBufPtr rb = OdResBuf::newRb(5001);
  rb->setDouble(v);
  return rb;
}
} // namespace

CVyCustBlockLinearParameter::CVyCustBlockLinearParameter()
  : CVyCustBlock2PointParameter(new CVyCustBlockLinearParameterImpl)
{}
CVyCustBlockLinearParameter::CVyCustBlockLinearParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlock2PointParameter(impl)
{}

CVyCustBlockLinearParameterImpl* CVyCustBlockLinearParameter::LinearImpl() const
{
  // The cast relies on the impl type: a class using the protected constructor must pass an impl
  // derived from CVyCustBlockLinearParameterImpl.
  return static_cast<CVyCustBlockLinearParameterImpl*>(ParameterImpl());
}

OdString CVyCustBlockLinearParameter::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Linear").toStdWString());
}

bool CVyCustBlockLinearParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  CVyCustBlockLinearParameterImpl& d = *LinearImpl();
  const bool start = d.m_basePosition == kStartpoint;
  for (unsigned i = 0; i < 2; ++i) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(d.GetNode(GetGrip(i)).get());
    if (grip.isNull())
      continue;
    const OdGeVector3d delta = grip->GetUpdatedPosition() - grip->GetCurrentPosition();
    const OdGeVector3d u = d.GetDirection(0);
    // Keeps only the part of the drag that lies on the line: with u = (1,0,0) a drag of (3,4,0)
    // counts as (3,0,0), and a purely sideways one is skipped.
    const OdGeVector3d along = u * delta.dotProduct(u);
    if (along.isZeroLength())
      continue;
    const unsigned j = 1 - i;
    const OdGePoint3d pi = GetUpdatedPosition(i);
    const OdGePoint3d pj = GetUpdatedPosition(j);
    // Runs from the spot that stays put to the dragged point. With ends at 0 and 10 and the start
    // fixed, dragging the far end by -9 gives 1 * 10 > 0 and is taken, while -10 gives 0 and is
    // not. With the middle fixed, w is 5, so -4 still passes.
    const OdGeVector3d w = start ? pi - pj : pi - (pj + (pi - pj) / 2.0);
    // A drag onto or past the point that stays put is refused.
    if ((w + along).dotProduct(w) <= 0)
      continue;
    SetUpdatedPosition(i, pi + along);
    // The other end mirrors the move to hold the middle: 0 and 10 with the far end moved by 2
    // become -2 and 12.
    if (!start)
      SetUpdatedPosition(j, pj - along);
  }
  CVyCustBlockParameterPtr self(this);
  const double snapped = d.m_distance->GetClosestValue(GetValue(0)->getDouble(), self);
  if (start) {
    const OdGeVector3d u = d.GetDirection(0);
    // The end that did not move is the anchor. For ends 0 and 10, a far end dragged to 13.2 and
    // snapped to 13 lands on 0 + 13; a near end dragged to -3.2 lands on 10 - 13 = -3.
    if (GetUpdatedPosition(1).isEqualTo(GetCurrentPosition(1)))
      SetUpdatedPosition(0, GetUpdatedPosition(1) - u * snapped);
    else
      SetUpdatedPosition(1, GetUpdatedPosition(0) + u * snapped);
  } else {
    SetValue(0, realValue(snapped));
  }
  return true;
}

bool CVyCustBlockLinearParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlock2PointParameter::EndEvaluate(context))
    return false;
  CVyCustBlockLinearParameterImpl& d = *LinearImpl();
  // SetValue places point 1 at point 0 plus u, so -u at point 0 and u at point 1 both lead
  // outward.
  const OdGeVector3d u = d.GetDirection(1);
  for (unsigned i = 0; i < 2; ++i)
    if (CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(d.GetNode(GetGrip(i)).get()))
      grip->SetCurrentDirection(i == 0 ? -u : u);
  return true;
}

OdResult CVyCustBlockLinearParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlock2PointParameter::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  // Follows the base fields, in the order dwgOutFields writes them.
  LinearImpl()->m_basePosition = filer->rdInt32();
  return eOk;
}

void CVyCustBlockLinearParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlock2PointParameter::dwgOutFields(filer, graph);
  filer->wrInt32(LinearImpl()->m_basePosition);
}

OdResult CVyCustBlockLinearParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlock2PointParameter::dxfInFields(filer, graph);
}

void CVyCustBlockLinearParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlock2PointParameter::dxfOutFields(filer, graph);
}

OdResBufPtr CVyCustBlockLinearParameter::GetValue(unsigned index) const
{
  if (index != 0)
    return OdResBufPtr();
  AssertReadEnabled();
  return realValue(LinearImpl()->GetDistance(0));
}

bool CVyCustBlockLinearParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  // The base class has first refusal; only a value it does not take is handled here.
  if (CVyCustBlockParameter::SetValue(index, value))
    return true;
  if (index != 0 || value.isNull() || (value->restype() != 5001 && value->restype() != 40))
    return false;
  double v = 0;
  try {
    v = value->getDouble();
  } catch (const OdError&) {
    return false;
  }
  CVyCustBlockLinearParameterImpl& d = *LinearImpl();
  // A negative length counts by its size, so -5 sets 5 and the points do not swap sides.
  const double distance = std::fabs(v);
  const OdGeVector3d u = d.GetDirection(0);
  // References into the impl, so the assignments below move the updated points directly.
  OdGePoint3d& p0 = d.m_points[0].updated;
  OdGePoint3d& p1 = d.m_points[1].updated;
  if (d.m_basePosition == kStartpoint) {
    p1 = p0 + u * distance;
  } else {
    // Ends at 2 and 8 with a new length of 10 keep their middle 5 and become 0 and 10.
    const OdGePoint3d middle = p0 + (p1 - p0) / 2.0;
    p0 = middle - u * (distance / 2.0);
    p1 = middle + u * (distance / 2.0);
  }
  return true;
}

CVyCustBlockLinearParameter::BasePointPosition CVyCustBlockLinearParameter::GetBasePosition() const
{
  AssertReadEnabled();
  return static_cast<BasePointPosition>(LinearImpl()->m_basePosition);
}

void CVyCustBlockLinearParameter::SetBasePosition(BasePointPosition position)
{
  if (position == GetBasePosition())
    return;
  AssertWriteEnabled();
  LinearImpl()->m_basePosition = position;
}
