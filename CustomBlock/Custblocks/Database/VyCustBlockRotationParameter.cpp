/*
 * An angle is kept as three points: the centre 0, a base point 1 and an angle point 2 at the same
 * radius. Every position setter goes through applyCircleRule to hold that shape, and SetValue
 * turns the base arm to place point 2. Evaluate converts grip drags into a change of angle and
 * then snaps it; EndEvaluate turns the grip offsets to match. The updated normal gives the sense
 * of the angle and travels with the saved instance.
 */
#include "VyCustBlockRotationParameter.h"

#include "VyCustBlockGrip.h"
#include "VyCustBlockParameterImpl.h"
#include "VyDbCustBlockGraph.h"

#include "OdError.h"

#include <QCoreApplication>

ODRX_DEFINE_MEMBERS(CVyCustBlockRotationParameter, CVyCustBlockParameter)

class CVyCustBlockRotationParameterImpl : public CVyCustBlockParameterImpl
{
public:
  // The 3 matches the points used throughout: centre, base point and angle point.
  CVyCustBlockRotationParameterImpl() : CVyCustBlockParameterImpl(3)
  {
    m_angle = CreateValueInfo(CVyCustBlockParameterValueInfo::kAngle, nullptr);
  }
  ~CVyCustBlockRotationParameterImpl() override { delete m_angle; }
  void GetValueInfoArray(OdArray<CVyCustBlockParameterValueInfo*>& infos) const override
  {
    infos.append(m_angle);
  }

  CVyCustBlockParameterValueInfo* m_angle = nullptr;
  // Filed from version 0.5 on; reading an older drawing leaves it false.
  bool m_definedAngleDirection = false;
  OdGeVector3d m_currentNormal = OdGeVector3d::kZAxis;
  OdGeVector3d m_updatedNormal = OdGeVector3d::kZAxis;
};

namespace
{
// A determinant must lie below minus this to count as a mirror, so rounding noise around 0 never
// flips a normal.
const double kMirrorTol = 1e-10;

// The angle from a to b counter-clockwise about n, in [0, 2π); 0 when any of them is null.
double angleAbout(const OdGeVector3d& a, const OdGeVector3d& b, const OdGeVector3d& n)
{
  if (a.isZeroLength() || b.isZeroLength() || n.isZeroLength())
    return 0.0;
  return a.angleTo(b, n);
}

// Keeps the three points on one circle when point i of the set is set to p.
void applyCircleRule(OdGePoint3d (&pts)[3], unsigned i, const OdGePoint3d& p)
{
  if (i == 0) {
    // Moving the centre carries the whole figure, so radius and angle survive. The shift is worked
    // out first because the loop changes pts[0] too.
    const OdGeVector3d shift = p - pts[0];
    for (OdGePoint3d& q : pts)
      q += shift;
    return;
  }
  if (i > 2)
    return;
  pts[i] = p;
  const OdGeVector3d toAngle = pts[2] - pts[0];
  // Point 2 keeps its direction and takes its radius from point 1. With centre (0,0) and base
  // (10,0), setting point 2 to (30,40) stores (6,8); moving the base to (4,0) then pulls it in to
  // (2.4,3.2). A point 2 on the centre has no direction and stays there.
  if (!toAngle.isZeroLength())
    pts[2] = pts[0] + toAngle.normal() * pts[0].distanceTo(pts[1]);
}

OdResBufPtr angleValue(double v)
{
  OdResBufPtr rb = OdResBuf::newRb(5004);
  rb->setDouble(v);
  return rb;
}

// The updated normal is the definition's while a definition value is read or written.
class DefinedNormal
{
public:
  // The normal is saved by value before being replaced; the destructor puts it back however the
  // scope ends.
  explicit DefinedNormal(CVyCustBlockRotationParameterImpl& d) : m_d(d), m_normal(d.m_updatedNormal)
  {
    d.m_updatedNormal = OdGeVector3d::kZAxis;
  }
  ~DefinedNormal() { m_d.m_updatedNormal = m_normal; }

private:
  CVyCustBlockRotationParameterImpl& m_d;
  OdGeVector3d m_normal;
};
} // namespace

CVyCustBlockRotationParameter::CVyCustBlockRotationParameter()
  : CVyCustBlockParameter(new CVyCustBlockRotationParameterImpl)
{}
// The object passed in must be a CVyCustBlockRotationParameterImpl or derived from it, because
// RotationImpl casts without a check.
CVyCustBlockRotationParameter::CVyCustBlockRotationParameter(CVyCustBlockParameterImpl* impl)
  : CVyCustBlockParameter(impl)
{}

CVyCustBlockRotationParameterImpl* CVyCustBlockRotationParameter::RotationImpl() const
{
  return static_cast<CVyCustBlockRotationParameterImpl*>(ParameterImpl());
}

OdString CVyCustBlockRotationParameter::GetBaseName() const
{
  return OdString(QCoreApplication::translate("custblock_element", "Rotation").toStdWString());
}

unsigned CVyCustBlockRotationParameter::GetMaxPointCount() const { return 1; }

void CVyCustBlockRotationParameter::SetUpdatedPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  if (index >= 3 || d.m_points.size() < 3)
    return;
  // The rule works on a copy and all three points are written back, since setting one can move the
  // others.
  OdGePoint3d pts[3] = {d.m_points[0].updated, d.m_points[1].updated, d.m_points[2].updated};
  applyCircleRule(pts, index, point);
  for (unsigned k = 0; k < 3; ++k)
    d.m_points[k].updated = pts[k];
}

void CVyCustBlockRotationParameter::SetCurrentPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  if (index >= 3 || d.m_points.size() < 3)
    return;
  OdGePoint3d pts[3] = {d.m_points[0].current, d.m_points[1].current, d.m_points[2].current};
  applyCircleRule(pts, index, point);
  for (unsigned k = 0; k < 3; ++k)
    CVyCustBlockParameter::SetCurrentPosition(k, pts[k]);
}

void CVyCustBlockRotationParameter::SetDefinedPosition(unsigned index, const OdGePoint3d& point)
{
  CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  // Setting a point to where it already is returns early, without calling the base class setter.
  if (index >= 3 || d.m_points.size() < 3 || point.isEqualTo(d.m_points[index].defined))
    return;
  OdGePoint3d pts[3] = {d.m_points[0].defined, d.m_points[1].defined, d.m_points[2].defined};
  applyCircleRule(pts, index, point);
  for (unsigned k = 0; k < 3; ++k)
    CVyCustBlockParameter::SetDefinedPosition(k, pts[k]);
}

bool CVyCustBlockRotationParameter::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Evaluate(context))
    return false;
  CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  for (unsigned i = 0; i < 3; ++i) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(d.GetNode(GetGrip(i)).get());
    if (grip.isNull())
      continue;
    const OdGeVector3d delta = grip->GetUpdatedPosition() - grip->GetCurrentPosition();
    // A grip that did not move leaves the angle to the snapping step below.
    if (delta.isZeroLength())
      continue;
    const OdGePoint3d p = GetUpdatedPosition(i);
    // With the centre at the origin, base (10,0), angle point (0,10), offset (0,10) and drag
    // (-20,0), the drawn grip goes from (0,20) to (-20,20). The readings are 90 and 135 degrees,
    // so the angle becomes 90 + 45 = 135. For the centre, both trials carry all three points, so
    // the angle does not change.
    const OdGeVector3d offset = grip->GetCurrentOffset();
    const double a0 = GetValue(0)->getDouble();
    // The turn is measured where the grip is drawn, before and after the drag.
    SetUpdatedPosition(i, p + offset);
    const double a1 = GetValue(0)->getDouble();
    SetUpdatedPosition(i, p + offset + delta);
    const double a2 = GetValue(0)->getDouble();
    // The trial is undone before SetValue, which builds point 2 from the centre and the base
    // point.
    SetUpdatedPosition(i, p);
    SetValue(0, angleValue(a0 + (a2 - a1)));
  }
  // The angle snaps at every evaluation, dragged or not.
  const double snapped = d.m_angle->GetClosestValue(GetValue(0)->getDouble(), CVyCustBlockParameterPtr(this));
  SetValue(0, angleValue(snapped));
  return true;
}

bool CVyCustBlockRotationParameter::EndEvaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::EndEvaluate(context))
    return false;
  CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  d.m_currentNormal = d.m_updatedNormal;
  const OdGeVector3d& n = d.m_updatedNormal;
  // Both angles are taken about the same normal, so their difference is the turn away from the
  // definition.
  const double defined = angleAbout(d.m_points[1].defined - d.m_points[0].defined,
                                    d.m_points[2].defined - d.m_points[0].defined, n);
  const double updated = angleAbout(d.m_points[1].updated - d.m_points[0].updated,
                                    d.m_points[2].updated - d.m_points[0].updated, n);
  for (unsigned i = 0; i < 3; ++i) {
    CVyCustBlockGripPtr grip = CVyCustBlockGrip::cast(d.GetNode(GetGrip(i)).get());
    if (grip.isNull())
      continue;
    // Starting from the definition offset each time keeps repeated evaluations from adding up.
    // With a defined angle of 30 and an updated one of 75 degrees, an offset of (5,0) turns by 45
    // to about (3.54,3.54).
    OdGeVector3d offset = grip->GetDefinitionOffset();
    // A null normal gives no axis to turn about, so the offset is used as defined.
    if (!n.isZeroLength())
      offset.rotateBy(updated - defined, n);
    grip->SetCurrentOffset(offset);
  }
  return true;
}

bool CVyCustBlockRotationParameter::Reset(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockParameter::Reset(context))
    return false;
  CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  d.m_currentNormal = d.m_updatedNormal = OdGeVector3d::kZAxis;
  return true;
}

bool CVyCustBlockRotationParameter::Transform(const OdGeMatrix3d& matrix, bool keepUpdated)
{
  if (!CVyCustBlockParameter::Transform(matrix, keepUpdated))
    return false;
  CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  // The base point serves as the reference, so the normal is all there is to adjust here: a mirror
  // flips it and the angle keeps its value.
  const bool mirrors = matrix.det() < -kMirrorTol;
  if (!keepUpdated && mirrors)
    d.m_updatedNormal = -d.m_updatedNormal;
  if (!IsChain() && mirrors)
    d.m_currentNormal = -d.m_currentNormal;
  return true;
}

bool CVyCustBlockRotationParameter::LoadInstance(OdResBufPtr& cursor,
                                                 CVyDbCustBlockGraphInstanceContext* context)
{
  if (!CVyCustBlockParameter::LoadInstance(cursor, context))
    return false;
  // One vector follows the base class data, matching SaveInstance; anything else in its place
  // fails the load.
  if (cursor.isNull() || cursor->restype() != 5009)
    return false;
  RotationImpl()->m_updatedNormal = cursor->getVector3d();
  cursor = cursor->next();
  return true;
}

OdResBufPtr CVyCustBlockRotationParameter::SaveInstance(CVyDbCustBlockGraphInstanceContext* context) const
{
  OdResBufPtr chain = CVyCustBlockParameter::SaveInstance(context);
  OdResBufPtr rb = OdResBuf::newRb(5009);
  // The current normal is saved but loaded as the updated one; EndEvaluate brings the two
  // together.
  rb->setVector3d(RotationImpl()->m_currentNormal);
  if (chain.isNull())
    return rb;
  chain->last()->setNext(rb);
  return chain;
}

namespace
{
bool filesAngleDirection(const CVyDbCustBlockGraph* graph)
{
  // No graph counts as the current version. Version 0.4 gives false, 0.5 and 1.0 give true.
  // Reading and writing share this test, so that both agree on whether the flag is present.
  const int major = graph ? graph->GetMajorVersion() : CVyDbCustBlockGraph::kCurrentMajor;
  const int minor = graph ? graph->GetMinorVersion() : CVyDbCustBlockGraph::kCurrentMinor;
  return major > 0 || (major == 0 && minor >= 5);
}
} // namespace

OdResult CVyCustBlockRotationParameter::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlockParameter::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  // For an older version nothing is read, which leaves the filer in place for the data that
  // follows.
  RotationImpl()->m_definedAngleDirection = filesAngleDirection(graph) ? filer->rdBool() : false;
  return eOk;
}

void CVyCustBlockRotationParameter::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dwgOutFields(filer, graph);
  // Written after the base class fields, in the order dwgInFields reads them.
  if (filesAngleDirection(graph))
    filer->wrBool(RotationImpl()->m_definedAngleDirection);
}

OdResult CVyCustBlockRotationParameter::dxfInFields(OdDbDxfFiler* filer, CVyDbCustBlockGraph* graph)
{
  return CVyCustBlockParameter::dxfInFields(filer, graph);
}

void CVyCustBlockRotationParameter::dxfOutFields(OdDbDxfFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockParameter::dxfOutFields(filer, graph);
}

OdResBufPtr CVyCustBlockRotationParameter::GetValue(unsigned index) const
{
  if (index != 0)
    return OdResBufPtr();
  AssertReadEnabled();
  const CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  // Measured on the updated points, so during an evaluation it follows the trial positions set by
  // Evaluate.
  return angleValue(angleAbout(d.m_points[1].updated - d.m_points[0].updated,
                               d.m_points[2].updated - d.m_points[0].updated, d.m_updatedNormal));
}

bool CVyCustBlockRotationParameter::SetValue(unsigned index, const OdResBufPtr& value)
{
  if (CVyCustBlockParameter::SetValue(index, value))
    return true;
  if (index != 0 || value.isNull())
    return false;
  const int type = value->restype();
  // An angle is accepted as 5001, 5004, 40 or 50; any other type is refused before a point is
  // touched.
  if (type != 5001 && type != 5004 && type != 40 && type != 50)
    return false;
  double a = 0;
  try {
    a = value->getDouble();
  } catch (const OdError&) {
    return false;
  }
  CVyCustBlockRotationParameterImpl& d = *RotationImpl();
  const OdGePoint3d centre = d.m_points[0].updated;
  // A copy of the base arm, which rotateBy turns in place. For centre (0,0), base (10,0) and an
  // angle of π/2, point 2 lands at (0,10) about Z and at (0,-10) about -Z.
  OdGeVector3d r = d.m_points[1].updated - centre;
  // A zero radius puts point 2 on the centre. A null normal puts it on the base point, which reads
  // back as an angle of 0.
  if (r.isZeroLength())
    d.m_points[2].updated = centre;
  else if (d.m_updatedNormal.isZeroLength())
    d.m_points[2].updated = centre + r;
  else
    d.m_points[2].updated = centre + r.rotateBy(a, d.m_updatedNormal);
  return true;
}

OdResBufPtr CVyCustBlockRotationParameter::GetDefinitionValue(int index) const
{
  // Must stay alive during the base call, so that a mirrored instance still reports its definition
  // angle about Z.
  DefinedNormal normal(*RotationImpl());
  return CVyCustBlockParameter::GetDefinitionValue(index);
}

bool CVyCustBlockRotationParameter::SetDefinitionValue(int index, const OdResBufPtr& value)
{
  DefinedNormal normal(*RotationImpl());
  return CVyCustBlockParameter::SetDefinitionValue(index, value);
}

bool CVyCustBlockRotationParameter::IsGripVisible(unsigned, bool checkOwnVisibility) const
{
  // The parameter's own visibility counts only when asked for; without a connected action the grip
  // stays hidden either way.
  if (checkOwnVisibility && !IsVisible())
    return false;
  return !GetConnectedActions().isEmpty();
}

bool CVyCustBlockRotationParameter::GetDefinedAngleDirection() const
{
  AssertReadEnabled();
  return RotationImpl()->m_definedAngleDirection;
}

void CVyCustBlockRotationParameter::SetDefinedAngleDirection(bool direction)
{
  // An unchanged value returns before the write check, so the object need not be open for writing.
  if (direction == GetDefinedAngleDirection())
    return;
  AssertWriteEnabled();
  RotationImpl()->m_definedAngleDirection = direction;
}

OdGeVector3d CVyCustBlockRotationParameter::GetCurrentNormal() const
{
  AssertReadEnabled();
  return RotationImpl()->m_currentNormal;
}

void CVyCustBlockRotationParameter::SetCurrentNormal(const OdGeVector3d& normal)
{
  // Both normals are set, so GetValue follows at once, unlike the current setters of the polar
  // parameter.
  RotationImpl()->m_currentNormal = normal;
  RotationImpl()->m_updatedNormal = normal;
}

OdGeVector3d CVyCustBlockRotationParameter::GetUpdatedNormal() const
{
  AssertReadEnabled();
  return RotationImpl()->m_updatedNormal;
}

void CVyCustBlockRotationParameter::SetUpdatedNormal(const OdGeVector3d& normal)
{
  // The current normal stays behind until EndEvaluate copies this one over it.
  RotationImpl()->m_updatedNormal = normal;
}
