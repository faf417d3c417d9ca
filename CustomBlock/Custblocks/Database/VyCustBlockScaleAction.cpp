/*
 * Turns a change of a parameter into a matrix and applies it to the action's selection, for
 * scaling, rotating and mirroring. Each Evaluate runs the base class first, fetches its parameter
 * node by id and casts it to the class it needs, then compares the parameter's current state,
 * before the change, with its updated state, after it. The resulting matrix goes to
 * TransformAllSelections. Geometry too degenerate to define a matrix leaves the selection as it is
 * and still counts as success.
 */
#include "VyCustBlockScaleAction.h"

#include "VyCustBlockActionImpl.h"
#include "VyCustBlockFlipParameter.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockRotationParameter.h"
#include "VyCustBlockXYParameter.h"

#include "Ge/GePlane.h"

#include <QCoreApplication>

ODRX_DEFINE_MEMBERS(CVyCustBlockScaleAction, CVyCustBlockAction)
ODRX_DEFINE_MEMBERS(CVyCustBlockRotateAction, CVyCustBlockAction)
ODRX_DEFINE_MEMBERS(CVyCustBlockFlipAction, CVyCustBlockAction)

namespace
{
OdString baseName(const char* text)
{
  return OdString(QCoreApplication::translate("custblock_element", text).toStdWString());
}

CVyCustBlockActionImpl* scaleImpl()
{
  CVyCustBlockActionImpl* d = new CVyCustBlockActionImpl(1, CVyCustBlockAction::kBaseOffsetModifier);
  // Point 1 is the one whose distance from point 0 gives the scale. The index is set here because
  // the action reports it as read-only and as not having one to choose.
  d->m_pointIndex = 1;
  return d;
}
} // namespace

CVyCustBlockScaleAction::CVyCustBlockScaleAction() : CVyCustBlockAction(scaleImpl()) {}
OdString CVyCustBlockScaleAction::GetBaseName() const { return baseName("Scale"); }
bool CVyCustBlockScaleAction::IsParameterPointIndexReadOnly() const { return true; }
bool CVyCustBlockScaleAction::HasParameterPointIndex() const { return false; }

OdArray<OdRxClass*> CVyCustBlockScaleAction::GetAcceptableParameters() const
{
  OdArray<OdRxClass*> classes;
  classes.append(CVyCustBlockLinearParameter::desc());
  classes.append(CVyCustBlockPolarParameter::desc());
  classes.append(CVyCustBlockXYParameter::desc());
  return classes;
}

bool CVyCustBlockScaleAction::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::Evaluate(context))
    return false;
  CVyCustBlockParameterPtr parameter =
    CVyCustBlockParameter::cast(ActionImpl()->GetNode(GetParameter()).get());
  // The cast yields null when the node is absent or is no parameter; the action then fails.
  if (parameter.isNull())
    return false;
  const unsigned k = static_cast<unsigned>(ActionImpl()->m_pointIndex);
  const OdGePoint3d base = GetBasePoint();
  // Each distance is measured from point 0 of its own set, so moving the whole parameter without
  // stretching it gives a factor of 1.
  const OdGeVector3d v0 = parameter->GetCurrentPosition(k) - parameter->GetCurrentPosition(0);
  const OdGeVector3d v1 = parameter->GetUpdatedPosition(k) - parameter->GetUpdatedPosition(0);
  // An old length of zero would divide by zero, and a new one would give a factor of zero that
  // collapses the selection to a point.
  if (v0.isZeroLength() || v1.isZeroLength())
    return true;
  // A distance that grows from 4 to 6 gives 6 / 4 = 1.5, the same factor in all directions.
  return TransformAllSelections(context, OdGeMatrix3d::scaling(v1.length() / v0.length(), base));
}

CVyCustBlockRotateAction::CVyCustBlockRotateAction()
  : CVyCustBlockAction(new CVyCustBlockActionImpl(1, kBaseOffsetModifier))
{}
OdString CVyCustBlockRotateAction::GetBaseName() const { return baseName("Rotate"); }

OdArray<OdRxClass*> CVyCustBlockRotateAction::GetAcceptableParameters() const
{
  OdArray<OdRxClass*> classes;
  classes.append(CVyCustBlockRotationParameter::desc());
  return classes;
}

bool CVyCustBlockRotateAction::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::Evaluate(context))
    return false;
  CVyCustBlockRotationParameterPtr parameter =
    CVyCustBlockRotationParameter::cast(ActionImpl()->GetNode(GetParameter()).get());
  if (parameter.isNull())
    return false;
  const OdGeVector3d v0 = parameter->GetCurrentPosition(2) - parameter->GetCurrentPosition(0);
  const OdGeVector3d v1 = parameter->GetUpdatedPosition(2) - parameter->GetUpdatedPosition(0);
  OdGeVector3d n = parameter->GetUpdatedNormal();
  // A rotation needs an axis, so a missing normal falls back to Z.
  if (n.isZeroLength())
    n = OdGeVector3d::kZAxis;
  if (v0.isZeroLength() || v0.isCodirectionalTo(n) || v1.isZeroLength() || v1.isCodirectionalTo(n))
    return true;
  // Passing n makes the angle a directed one, counted from v0 to v1 about n. With n along Z, v0
  // along X and v1 along Y it is a quarter turn, and with v1 along -Y three quarters.
  const double a = v0.angleTo(v1, n);
  return TransformAllSelections(context, OdGeMatrix3d::rotation(a, n, GetBasePoint()));
}

CVyCustBlockFlipAction::CVyCustBlockFlipAction()
  : CVyCustBlockAction(new CVyCustBlockActionImpl(1, kNoModifier))
{}
OdString CVyCustBlockFlipAction::GetBaseName() const { return baseName("Mirror"); }
bool CVyCustBlockFlipAction::IsParameterPointIndexReadOnly() const { return true; }

OdArray<OdRxClass*> CVyCustBlockFlipAction::GetAcceptableParameters() const
{
  OdArray<OdRxClass*> classes;
  classes.append(CVyCustBlockFlipParameter::desc());
  return classes;
}

bool CVyCustBlockFlipAction::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::Evaluate(context))
    return false;
  CVyCustBlockFlipParameterPtr parameter =
    CVyCustBlockFlipParameter::cast(ActionImpl()->GetNode(GetParameter()).get());
  if (parameter.isNull())
    return false;
  if (parameter->IsCurrentFlipped() == parameter->IsUpdatedFlipped())
    return false;
  // The mirror line comes from the updated points, so a parameter that has moved mirrors the
  // selection at its new place.
  const OdGePoint3d p0 = parameter->GetUpdatedPosition(0);
  const OdGeVector3d line = parameter->GetUpdatedPosition(1) - p0;
  // A line along Z spans no mirror plane with the Z axis.
  if (line.isZeroLength() || line.isParallelTo(OdGeVector3d::kZAxis))
    return true;
  // The plane holds the line and the Z axis, which keeps the mirroring within XY. For a line along
  // X through the origin, (2,3,0) becomes (2,-3,0).
  return TransformAllSelections(context, OdGeMatrix3d::mirroring(OdGePlane(p0, line, OdGeVector3d::kZAxis)));
}
