#include "VyCustBlockXYParameter.h"

#include "VyCustBlockAction.h"
#include "VyCustBlockGrip.h"
#include "VyCustBlockParameterImpl.h"

#include "OdError.h"

#include <QCoreApplication>

#include <cmath>

ODRX_DEFINE_MEMBERS(CVyCustBlockXYParameter, CVyCustBlockParameter)

namespace
{
const double kValueTol = 1e-10;

class CVyCustBlockXYParameterImpl : public CVyCustBlockParameterImpl
{
public:
  CVyCustBlockXYParameterImpl() : CVyCustBlockParameterImpl(4)
  {
    m_x = CreateValueInfo(CVyCustBlockParameterValueInfo::kXDistance, nullptr);
    m_y = CreateValueInfo(CVyCustBlockParameterValueInfo::kYDistance, nullptr);
  }
  ~CVyCustBlockXYParameterImpl() override
  {
    delete m_y;
    delete m_x;
  }
  void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const override
  {
    infos.append(m_x);
    infos.append(m_y);
  }
  // The derived corners of the updated positions, written in place.
  void DeriveUpdatedCorners()
  {
    const OdGePoint3d& p0 = m_points[0].updated;
    const OdGePoint3d& p1 = m_points[1].updated;
    m_points[2].updated = OdGePoint3d(p1.x, p0.y, p0.z);
    m_points[3].updated = OdGePoint3d(p0.x, p1.y, p0.z);
  }

  CVyCustBlockParameterValueInfo* m_x = nullptr;
  CVyCustBlockParameterValueInfo* m_y = nullptr;
};

CVyCustBlockXYParameterImpl& xyImpl(const CVyCustBlockElement* e)
{
  return static_cast<CVyCustBlockXYParameterImpl&>(
    *const_cast<CVyCustBlockElementImpl*>(CVyCustBlockElementImpl::GetImplBase(e)));
}

OdResBufPtr realValue(double v)
{
  OdResBufPtr rb = OdResBuf::newRb(5001);
  rb->setDouble(v);
  return rb;
}

double signOf(double v) { return v < -kValueTol ? -1.0 : 1.0; }

// Which set of positions the control-point rule brings into shape.
enum class PositionSet
{
  kDefined,
  kCurrent,
  kUpdated
};
} // namespace

CVyCustBlockXYParameter::CVyCustBlockXYParameter() : CVyCustBlockParameter(new CVyCustBlockXYParameterImpl) {}
CVyCustBlockXYParameter::CVyCustBlockXYParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlockParameter(impl)
{}

OdString CVyCustBlockXYParameter::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "XY").toStdWString());
}

namespace
{
// A written corner 2 gives the end point its X, corner 3 its Y; the corners then follow points
// 0 and 1 again. The set is read through the parameter's getters and written through the base's
// setters, which carry a defined position on to the current and updated sets.
void applyControlPointRule(CVyCustBlockXYParameter* p, PositionSet set, unsigned written)
{
  OdGePoint3d pts[4];
  for (unsigned i = 0; i < 4; ++i)
    pts[i] = set == PositionSet::kDefined   ? p->GetDefinedPosition(i)
             : set == PositionSet::kCurrent ? p->GetCurrentPosition(i)
                                            : p->GetUpdatedPosition(i);
  if (written == 2)
    pts[1].x = pts[2].x;
  if (written == 3)
    pts[1].y = pts[3].y;
  pts[2] = OdGePoint3d(pts[1].x, pts[0].y, pts[0].z);
  pts[3] = OdGePoint3d(pts[0].x, pts[1].y, pts[0].z);
  for (unsigned i = 1; i < 4; ++i) {
    if (set == PositionSet::kDefined)
      p->CVyCustBlockParameter::SetDefinedPosition(i, pts[i]);
    else if (set == PositionSet::kCurrent)
      p->CVyCustBlockParameter::SetCurrentPosition(i, pts[i]);
    else
      p->CVyCustBlockParameter::SetUpdatedPosition(i, pts[i]);
  }
}
} // namespace

void CVyCustBlockXYParameter::SetDefinedPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockParameter::SetDefinedPosition(index, point);
  if (index < GetPointCount())
    applyControlPointRule(this, PositionSet::kDefined, index);
}

void CVyCustBlockXYParameter::SetCurrentPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockParameter::SetCurrentPosition(index, point);
  if (index < GetPointCount())
    applyControlPointRule(this, PositionSet::kCurrent, index);
}

void CVyCustBlockXYParameter::SetUpdatedPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockParameter::SetUpdatedPosition(index, point);
  if (index < GetPointCount())
    applyControlPointRule(this, PositionSet::kUpdated, index);
}

bool CVyCustBlockXYParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  CVyCustBlockXYParameterImpl& d = xyImpl(this);
  int anchor = -1;
  int moved = 0;
  OdGePoint3d anchorPosition;
  for (unsigned i = 0; i < 4; ++i) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(d.GetNode(GetGrip(i)).get());
    if (grip.isNull())
      continue;
    const OdGeVector3d delta = grip->GetUpdatedPosition() - grip->GetCurrentPosition();
    if (delta.isZeroLength())
      continue;
    if (++moved == 1) {
      anchor = static_cast<int>(i ^ 1u);
      anchorPosition = GetUpdatedPosition(static_cast<unsigned>(anchor));
    } else {
      anchor = -1;
    }
    const OdGePoint3d p0 = GetUpdatedPosition(0);
    const OdGePoint3d p1 = GetUpdatedPosition(1);
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    if (i == 2) {
      SetUpdatedPosition(0, p0 + OdGeVector3d(0, delta.y, 0));
      SetUpdatedPosition(1, p1 + OdGeVector3d(delta.x, 0, 0));
    } else if (i == 3) {
      SetUpdatedPosition(0, p0 + OdGeVector3d(delta.x, 0, 0));
      SetUpdatedPosition(1, p1 + OdGeVector3d(0, delta.y, 0));
    } else {
      SetUpdatedPosition(i, GetUpdatedPosition(i) + delta);
    }
    const double dx2 = GetUpdatedPosition(1).x - GetUpdatedPosition(0).x;
    const double dy2 = GetUpdatedPosition(1).y - GetUpdatedPosition(0).y;
    auto flips = [](double a, double b) {
      return std::fabs(a) > kValueTol && std::fabs(b) > kValueTol && (a < 0) != (b < 0);
    };
    // A drag that would turn the rectangle inside out is undone.
    if (flips(dx, dx2) || flips(dy, dy2)) {
      SetUpdatedPosition(0, p0);
      SetUpdatedPosition(1, p1);
    }
  }
  CVyCustBlockParameterPtr self(this);
  const OdGePoint3d p0 = GetUpdatedPosition(0);
  const OdGePoint3d p1 = GetUpdatedPosition(1);
  const double sx = signOf(p1.x - p0.x) * d.m_x->GetClosestValue(GetValue(0)->getDouble(), self);
  const double sy = signOf(p1.y - p0.y) * d.m_y->GetClosestValue(GetValue(1)->getDouble(), self);
  OdGePoint3d end = GetUpdatedPosition(1);
  end.x = p0.x + sx;
  SetUpdatedPosition(1, end);
  end = GetUpdatedPosition(1);
  end.y = p0.y + sy;
  SetUpdatedPosition(1, end);
  if (anchor >= 0) {
    // The corner opposite the dragged grip ends where it was.
    const OdGeVector3d s = anchorPosition - GetUpdatedPosition(static_cast<unsigned>(anchor));
    const OdGePoint3d q0 = GetUpdatedPosition(0);
    const OdGePoint3d q1 = GetUpdatedPosition(1);
    SetUpdatedPosition(0, q0 + s);
    SetUpdatedPosition(1, q1 + s);
  }
  return true;
}

bool CVyCustBlockXYParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::EndEvaluate(context))
    return false;
  CVyCustBlockXYParameterImpl& d = xyImpl(this);
  const OdGeVector3d defined = d.m_points[1].defined - d.m_points[0].defined;
  const OdGeVector3d updated = d.m_points[1].updated - d.m_points[0].updated;
  for (unsigned i = 0; i < 4; ++i) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(d.GetNode(GetGrip(i)).get());
    if (grip.isNull())
      continue;
    // A rectangle turned over against its definition shows its grips mirrored in that axis.
    OdGeVector3d offset = grip->GetDefinitionOffset();
    if (defined.x * updated.x < -kValueTol)
      offset.x = -offset.x;
    if (defined.y * updated.y < -kValueTol)
      offset.y = -offset.y;
    grip->SetCurrentOffset(offset);
  }
  return true;
}

bool CVyCustBlockXYParameter::Reset(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Reset(context))
    return false;
  xyImpl(this).DeriveUpdatedCorners();
  return true;
}

bool CVyCustBlockXYParameter::Transform(const OdGeMatrix3d& matrix, bool keepUpdated)
{
  if (!CVyCustBlockParameter::Transform(matrix, keepUpdated))
    return false;
  xyImpl(this).DeriveUpdatedCorners();
  return true;
}

bool CVyCustBlockXYParameter::LoadInstance(OdResBufPtr& cursor, CVyDbCustBlockGraphInstanceContext* context)
{
  return CVyCustBlockParameter::LoadInstance(cursor, context);
}

OdResBufPtr CVyCustBlockXYParameter::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  return CVyCustBlockParameter::SaveInstance(context);
}

OdResult CVyCustBlockXYParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dwgInFields(filer, graph);
}

void CVyCustBlockXYParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
}

OdResult CVyCustBlockXYParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dxfInFields(filer, graph);
}

void CVyCustBlockXYParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dxfOutFields(filer, graph);
}

OdResBufPtr CVyCustBlockXYParameter::GetValue(unsigned index) const
{
  if (index > 1)
    return OdResBufPtr();
  const OdGePoint3d p0 = GetUpdatedPosition(0);
  const OdGePoint3d p1 = GetUpdatedPosition(1);
  double v = index == 0 ? p1.x - p0.x : p1.y - p0.y;
  if (v < -kValueTol)
    v = -v;
  return realValue(v);
}

bool CVyCustBlockXYParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  if (CVyCustBlockParameter::SetValue(index, value))
    return true;
  if (index > 1 || value.isNull() || value->restype() != 5001)
    return false;
  double v = 0;
  try {
    v = value->getDouble();
  } catch (const OdError&) {
    return false;
  }
  const OdGePoint3d p0 = GetUpdatedPosition(0);
  OdGePoint3d p1 = GetUpdatedPosition(1);
  if (index == 0)
    p1.x = p0.x + signOf(p1.x - p0.x) * v;
  else
    p1.y = p0.y + signOf(p1.y - p0.y) * v;
  SetUpdatedPosition(1, p1);
  return true;
}

bool CVyCustBlockXYParameter::IsGripVisible(unsigned index, bool checkOwnVisibility) const
{
  if (checkOwnVisibility && !IsVisible())
    return false;
  const CVyCustBlockXYParameterImpl& d = xyImpl(this);
  for (int id : GetConnectedActions()) {
    CVyCustBlockActionPtr action = CVyCustBlockAction::cast(d.GetNode(id).get());
    if (action.isNull())
      continue;
    if (!action->HasParameterPointIndex() || action->IsParameterPointIndexReadOnly())
      return true;
    const int bound = action->GetParameterPointIndex();
    // An action shows every grip but the one at the corner opposite its point.
    if (bound >= 0 && bound <= 3) {
      if (static_cast<int>(index) != (bound ^ 1))
        return true;
    } else if (static_cast<int>(index) == bound) {
      return true;
    }
  }
  return false;
}
