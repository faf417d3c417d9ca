/*
 * Two points are turned into a distance and an angle and back again. Evaluate measures each grip
 * drag by placing the point at trial positions and reading GetValue, then snaps the result and
 * writes it with SetValue. The angle depends on an updated reference vector and normal: Transform
 * turns them, EndEvaluate copies them to the current pair, and SaveInstance and LoadInstance carry
 * them. Definition values are handled with that frame swapped for the X and Z axes.
 */
#include "VyCustBlockPolarParameter.h"

#include "VyCustBlockGrip.h"
#include "VyCustBlockParameterImpl.h"

#include "OdError.h"

#include <QCoreApplication>

#include <cmath>

ODRX_DEFINE_MEMBERS(CVyCustBlockPolarParameter, CVyCustBlock2PointParameter)

class CVyCustBlockPolarParameterImpl : public CVyCustBlock2PointParameterImpl
{
public:
  CVyCustBlockPolarParameterImpl()
  {
    // Distance and angle are independent values, so neither has a parent.
    m_distance = CreateValueInfo(CVyCustBlockParameterValueInfo::kDistance, nullptr);
    m_angle = CreateValueInfo(CVyCustBlockParameterValueInfo::kAngle, nullptr);
  }
  ~CVyCustBlockPolarParameterImpl() override
  {
    delete m_angle;
    delete m_distance;
  }
  // The order must match the value indices: distance 0, angle 1.
  void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const override
  {
    infos.append(m_distance);
    infos.append(m_angle);
  }
  // Puts both frames back to the axes that definition values are measured in, so current and
  // updated agree afterwards.
  void SetDefinedFrame()
  {
    m_currentReference = m_updatedReference = OdGeVector3d::kXAxis;
    m_currentNormal = m_updatedNormal = OdGeVector3d::kZAxis;
  }

  CVyCustBlockParameterValueInfo* m_distance = nullptr;
  CVyCustBlockParameterValueInfo* m_angle = nullptr;
  OdGeVector3d m_currentReference = OdGeVector3d::kXAxis;
  // Starts as a null vector, for which GetValue reports an angle of 0, until SetDefinedFrame or
  // LoadInstance fills it.
  OdGeVector3d m_updatedReference;
  OdGeVector3d m_currentNormal = OdGeVector3d::kZAxis;
  OdGeVector3d m_updatedNormal;
};

namespace
{
OdResBufPtr numberValue(int type, double v)
{
  OdResBufPtr rb = OdResBuf::newRb(type);
  rb->setDouble(v);
  return rb;
}

// The updated frame is the definition's while a definition value is read or written.
class DefinedFrame
{
public:
  // The old vectors are copied before they are overwritten. The object must be a named local,
  // since a temporary would restore them at once.
  explicit DefinedFrame(CVyCustBlockPolarParameterImpl& d)
    : m_d(d), m_reference(d.m_updatedReference), m_normal(d.m_updatedNormal)
  {
    d.m_updatedReference = OdGeVector3d::kXAxis;
    d.m_updatedNormal = OdGeVector3d::kZAxis;
  }
  // Runs on every way out of the scope, an exception included, so the instance's frame comes back.
  ~DefinedFrame()
  {
    m_d.m_updatedReference = m_reference;
    m_d.m_updatedNormal = m_normal;
  }

private:
  CVyCustBlockPolarParameterImpl& m_d;
  OdGeVector3d m_reference;
  OdGeVector3d m_normal;
};
} // namespace

CVyCustBlockPolarParameter::CVyCustBlockPolarParameter()
  : CVyCustBlock2PointParameter(new CVyCustBlockPolarParameterImpl)
{}
// The object passed in must be a CVyCustBlockPolarParameterImpl or derived from it, because
// PolarImpl casts without a check.
CVyCustBlockPolarParameter::CVyCustBlockPolarParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlock2PointParameter(impl)
{}

CVyCustBlockPolarParameterImpl* CVyCustBlockPolarParameter::PolarImpl() const
{
  return static_cast<CVyCustBlockPolarParameterImpl*>(ParameterImpl());
}

OdString CVyCustBlockPolarParameter::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Polar").toStdWString());
}

bool CVyCustBlockPolarParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  // This names CVyCustBlockParameter directly, so any Evaluate of the two-point class in between
  // is bypassed; EndEvaluate does go through that class.
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  CVyCustBlockPolarParameterImpl& d = *PolarImpl();
  CVyCustBlockParameterPtr self(this);
  // The grips are handled in turn, so the second one starts from the points the first one left.
  for (unsigned i = 0; i < 2; ++i) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(d.GetNode(GetGrip(i)).get());
    if (grip.isNull())
      continue;
    const OdGeVector3d delta = grip->GetUpdatedPosition() - grip->GetCurrentPosition();
    if (delta.isZeroLength())
      continue;
    const OdGePoint3d p = GetUpdatedPosition(i);
    // The offset runs from the point to where the grip is drawn. Take point 0 at the origin, point
    // 1 at (10,0), offset (10,0), drag (0,20) and the X axis as reference. The drawn grip goes
    // from (20,0) to (20,20), so the angle grows by 45 degrees and the distance by 8.28, to 18.28
    // before snapping. Measured at the point itself, the turn would be about 63 degrees.
    const OdGeVector3d offset = grip->GetCurrentOffset();
    const double d0 = GetValue(0)->getDouble();
    const double a0 = GetValue(1)->getDouble();
    // The change is measured where the grip is drawn, before and after the drag.
    SetUpdatedPosition(i, p + offset);
    const double d1 = GetValue(0)->getDouble();
    const double a1 = GetValue(1)->getDouble();
    SetUpdatedPosition(i, p + offset + delta);
    const double d2 = GetValue(0)->getDouble();
    const double a2 = GetValue(1)->getDouble();
    const double distance = d.m_distance->GetClosestValue(d0 + (d2 - d1), self);
    const double angle = d.m_angle->GetClosestValue(a0 + (a2 - a1), self);
    // The trial position is undone first, because SetValue takes direction and length from the
    // updated points.
    SetUpdatedPosition(i, p);
    const OdGePoint3d other = GetUpdatedPosition(1 - i);
    // The distance is laid along the old direction; the angle write then reads that length back
    // and swings it to the new direction.
    SetValue(0, numberValue(5001, distance));
    SetValue(1, numberValue(5004, angle));
    // The other point stays where it was.
    const OdGeVector3d shift = GetUpdatedPosition(1 - i) - other;
    // SetValue moves point 1 and holds point 0, so this matters when grip 0 was dragged. With
    // points (0,0) and (10,0), no offset, no limits and a drag of (-5,0), the distance 15 puts
    // point 1 at (15,0). Taking the shift (5,0) off both gives (-5,0) and (10,0), with distance
    // and angle unchanged.
    if (!shift.isZeroLength())
      for (unsigned k = 0; k < 2; ++k)
        SetUpdatedPosition(k, GetUpdatedPosition(k) - shift);
  }
  return true;
}

bool CVyCustBlockPolarParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlock2PointParameter::EndEvaluate(context))
    return false;
  CVyCustBlockPolarParameterImpl& d = *PolarImpl();
  for (unsigned i = 0; i < 2; ++i)
    if (CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(d.GetNode(GetGrip(i)).get()))
      grip->SetCurrentDirection(OdGeVector3d());
  // The frame used in this evaluation becomes the current one, which is what SaveInstance writes.
  d.m_currentNormal = d.m_updatedNormal;
  d.m_currentReference = d.m_updatedReference;
  return true;
}

bool CVyCustBlockPolarParameter::Reset(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Reset(context))
    return false;
  PolarImpl()->SetDefinedFrame();
  return true;
}

bool CVyCustBlockPolarParameter::Transform(const OdGeMatrix3d& matrix, bool keepUpdated)
{
  if (!CVyCustBlockParameter::Transform(matrix, keepUpdated))
    return false;
  CVyCustBlockPolarParameterImpl& d = *PolarImpl();
  // A mirror reverses the sense of turning, so the normal flips with it. Mirroring X turns the
  // reference to -X and the normal to -Z; a point along Y, at 90 degrees before, still reads 90
  // degrees.
  const bool mirrors = matrix.det() < 0;
  // keepUpdated protects the updated frame and IsChain protects the current one, so a call may
  // change both, one or neither.
  if (!keepUpdated) {
    if (mirrors)
      d.m_updatedNormal = -d.m_updatedNormal;
    d.m_updatedReference.transformBy(matrix);
  }
  if (!IsChain()) {
    if (mirrors)
      d.m_currentNormal = -d.m_currentNormal;
    d.m_currentReference.transformBy(matrix);
  }
  return true;
}

bool CVyCustBlockPolarParameter::LoadInstance(OdResBufPtr& cursor,
                                              CVyDbCustBlockGraphInstanceContext* context)
{
  if (!CVyCustBlockParameter::LoadInstance(cursor, context))
    return false;
  CVyCustBlockPolarParameterImpl& d = *PolarImpl();
  // Reads the reference and then the normal, the order SaveInstance writes. If the second is
  // missing, the result is false although the reference has already been replaced.
  for (OdGeVector3d* target : {&d.m_updatedReference, &d.m_updatedNormal}) {
    if (cursor.isNull() || cursor->restype() != 5009)
      return false;
    *target = cursor->getVector3d();
    // The cursor moves past each vector taken, so whatever reads next starts at its own data.
    cursor = cursor->next();
  }
  return true;
}

OdResBufPtr CVyCustBlockPolarParameter::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockParameter::SaveInstance(context);
  const CVyCustBlockPolarParameterImpl& d = *PolarImpl();
  // The current vectors are saved, while loading fills the updated ones; EndEvaluate makes the two
  // pairs equal again.
  for (const OdGeVector3d& v : {d.m_currentReference, d.m_currentNormal}) {
    OdResBufPtr rb = OdResBuf::newRb(5009);
    rb->setVector3d(v);
    // The base class may return no chain; the first vector then starts it.
    if (chain.isNull())
      chain = rb;
    else
      chain->last()->setNext(rb);
  }
  return chain;
}

OdResult CVyCustBlockPolarParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlock2PointParameter::dwgInFields(filer, graph);
}

void CVyCustBlockPolarParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlock2PointParameter::dwgOutFields(filer, graph);
}

OdResult CVyCustBlockPolarParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlock2PointParameter::dxfInFields(filer, graph);
}

void CVyCustBlockPolarParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlock2PointParameter::dxfOutFields(filer, graph);
}

OdResBufPtr CVyCustBlockPolarParameter::GetValue(unsigned index) const
{
  if (index > 1)
    return OdResBufPtr();
  AssertReadEnabled();
  const CVyCustBlockPolarParameterImpl& d = *PolarImpl();
  if (index == 0)
    return numberValue(5001, d.GetDistance(0));
  double angle = 0;
  // Without a reference there is nothing to measure from, so the angle stays 0.
  if (!d.m_updatedReference.isZeroLength())
    angle = d.m_updatedReference.angleTo(d.GetDirection(0), d.m_updatedNormal);
  return numberValue(5004, angle);
}

bool CVyCustBlockPolarParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  if (CVyCustBlockParameter::SetValue(index, value))
    return true;
  if (index > 1 || value.isNull())
    return false;
  const int type = value->restype();
  // A distance may come as 5001 or 40; an angle may also come as 5004 or 50.
  const bool accepted =
    index == 0 ? (type == 5001 || type == 40) : (type == 5001 || type == 5004 || type == 40 || type == 50);
  if (!accepted)
    return false;
  double v = 0;
  try {
    // A buffer that cannot give a double throws; the caller sees that as a rejected value.
    v = value->getDouble();
  } catch (const OdError&) {
    return false;
  }
  CVyCustBlockPolarParameterImpl& d = *PolarImpl();
  const OdGePoint3d p0 = d.m_points[0].updated;
  if (index == 0) {
    // The sign is dropped, so a negative distance does not flip the direction: -5 from (1,0) along
    // X gives (6,0).
    d.m_points[1].updated = p0 + d.GetDirection(0) * std::fabs(v);
    return true;
  }
  if (d.m_updatedReference.isZeroLength()) {
    d.m_points[1].updated = p0;
    return true;
  }
  // The distance is read before point 1 is overwritten, so setting the angle keeps it.
  const double r = d.GetDistance(0);
  const OdGeVector3d axis = d.m_updatedNormal.isZeroLength() ? OdGeVector3d::kZAxis : d.m_updatedNormal;
  // A unit copy, so turning it leaves the stored reference alone. With the X axis, a length of 10
  // and an angle of π/2 about Z, point 1 lands at point 0 plus (0,10).
  OdGeVector3d w = d.m_updatedReference.normal();
  w.rotateBy(v, axis);
  d.m_points[1].updated = p0 + w * r;
  return true;
}

OdResBufPtr CVyCustBlockPolarParameter::GetDefinitionValue(int index) const
{
  // The guard must outlive the base call, so that the value is worked out from the X axis about
  // the Z axis.
  DefinedFrame frame(*PolarImpl());
  return CVyCustBlockParameter::GetDefinitionValue(index);
}

bool CVyCustBlockPolarParameter::SetDefinitionValue(int index, const OdResBufPtr& value)
{
  DefinedFrame frame(*PolarImpl());
  return CVyCustBlockParameter::SetDefinitionValue(index, value);
}

void CVyCustBlockPolarParameter::SetDefinedPosition(unsigned index, const OdGePoint3d& point)
{
  // A changed definition point also drops any transformed frame, current and updated alike.
  CVyCustBlockParameter::SetDefinedPosition(index, point);
  PolarImpl()->SetDefinedFrame();
}

OdGeVector3d CVyCustBlockPolarParameter::GetCurrentReferenceVector() const
{
  AssertReadEnabled();
  return PolarImpl()->m_currentReference;
}

void CVyCustBlockPolarParameter::SetCurrentReferenceVector(const OdGeVector3d& vector)
{
  AssertWriteEnabled();
  // The updated vector is left as it is, so GetValue does not change, and the next successful
  // EndEvaluate overwrites this one.
  PolarImpl()->m_currentReference = vector;
}

OdGeVector3d CVyCustBlockPolarParameter::GetCurrentNormal() const
{
  AssertReadEnabled();
  return PolarImpl()->m_currentNormal;
}

void CVyCustBlockPolarParameter::SetCurrentNormal(const OdGeVector3d& normal)
{
  AssertWriteEnabled();
  PolarImpl()->m_currentNormal = normal;
}

// These axes must stay the same as those in SetDefinedFrame and DefinedFrame.
OdGeVector3d CVyCustBlockPolarParameter::GetDefinedReferenceVector() const { return OdGeVector3d::kXAxis; }
OdGeVector3d CVyCustBlockPolarParameter::GetDefinedNormal() const { return OdGeVector3d::kZAxis; }
