/*
 * Turns the movement of one parameter point into a transform of the action's selection sets. Both
 * Evaluate methods run the base evaluation, find the parameter through the graph, and take the
 * point's updated position minus its current one, shaped by the modifiers. The plain move and the
 * stretch share one Evaluate and differ in whether they ask for an area. The polar variant makes
 * two passes, a rotation and then a translation, with a flag on its impl marking the first.
 */
#include "VyCustBlockMoveAction.h"

#include "VyCustBlockActionImpl.h"
#include "VyCustBlockLinearParameter.h"
#include "VyCustBlockPointParameter.h"
#include "VyCustBlockPolarParameter.h"
#include "VyCustBlockXYParameter.h"

#include <QCoreApplication>

ODRX_DEFINE_MEMBERS(CVyCustBlockMoveAction, CVyCustBlockAction)
ODRX_DEFINE_MEMBERS(CVyCustBlockStretchAction, CVyCustBlockMoveAction)
ODRX_DEFINE_MEMBERS(CVyCustBlockPolarStretchAction, CVyCustBlockAction)

namespace
{
OdString baseName(const char* text)
{
  return OdString(QCoreApplication::translate("custblock_element", text).toStdWString());
}

class CVyCustBlockPolarStretchActionImpl : public CVyCustBlockActionImpl
{
public:
  CVyCustBlockPolarStretchActionImpl() : CVyCustBlockActionImpl(2, CVyCustBlockAction::kAngleOffsetModifier)
  {}
  // Set during the rotation pass and read by IsAreaRequired, which then stops asking for an area
  // for set 0.
  bool m_rotating = false;
};

// Restores the rotating flag on every way out of the rotation pass.
class RotatingScope
{
public:
  explicit RotatingScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
  ~RotatingScope() { m_flag = m_old; }

private:
  bool& m_flag;
  // The earlier value is put back rather than false, so a nested scope would not end the outer
  // pass.
  bool m_old;
};
} // namespace

CVyCustBlockMoveAction::CVyCustBlockMoveAction()
  : CVyCustBlockAction(new CVyCustBlockActionImpl(1, kAngleOffsetModifier))
{}
CVyCustBlockMoveAction::CVyCustBlockMoveAction(CVyCustBlockActionImpl* impl) : CVyCustBlockAction(impl) {}

OdString CVyCustBlockMoveAction::GetBaseName() const { return baseName("Move"); }

bool CVyCustBlockMoveAction::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::Evaluate(context))
    return false;
  CVyCustBlockParameterPtr parameter =
    CVyCustBlockParameter::cast(ActionImpl()->GetNode(GetParameter()).get());
  if (parameter.isNull())
    return false;
  const int k = GetParameterPointIndex();
  if (k < 0)
    return false;
  // This has to run before the parameter's EndEvaluate, which copies updated over current and
  // would leave a zero offset.
  OdGeVector3d d = parameter->GetUpdatedPosition(k) - parameter->GetCurrentPosition(k);
  ApplyModifierOffset(d);
  return TransformAllSelections(context, OdGeMatrix3d::translation(d));
}

OdArray<OdRxClass*> CVyCustBlockMoveAction::GetAcceptableParameters() const
{
  OdArray<OdRxClass*> classes;
  classes.append(CVyCustBlockPointParameter::desc());
  classes.append(CVyCustBlockLinearParameter::desc());
  classes.append(CVyCustBlockPolarParameter::desc());
  classes.append(CVyCustBlockXYParameter::desc());
  return classes;
}

CVyCustBlockStretchAction::CVyCustBlockStretchAction() = default;
OdString CVyCustBlockStretchAction::GetBaseName() const { return baseName("Stretch"); }
bool CVyCustBlockStretchAction::IsAreaRequired(unsigned) const { return true; }

CVyCustBlockPolarStretchAction::CVyCustBlockPolarStretchAction()
  : CVyCustBlockAction(new CVyCustBlockPolarStretchActionImpl)
{}

OdString CVyCustBlockPolarStretchAction::GetBaseName() const { return baseName("PolarStretch"); }

bool CVyCustBlockPolarStretchAction::IsAreaRequired(unsigned set) const
{
  return set == 0 && !static_cast<CVyCustBlockPolarStretchActionImpl*>(ActionImpl())->m_rotating;
}

OdArray<OdRxClass*> CVyCustBlockPolarStretchAction::GetAcceptableParameters() const
{
  OdArray<OdRxClass*> classes;
  classes.append(CVyCustBlockPolarParameter::desc());
  return classes;
}

bool CVyCustBlockPolarStretchAction::Evaluate(CVyDbCustBlockGraphEvaluationContext* context)
{
  if (!CVyCustBlockAction::Evaluate(context))
    return false;
  const int k = GetParameterPointIndex();
  if (k < 0 || k > 1)
    return false;
  CVyCustBlockPolarParameterPtr parameter =
    CVyCustBlockPolarParameter::cast(ActionImpl()->GetNode(GetParameter()).get());
  if (parameter.isNull())
    return false;
  // The other end of the two-point parameter, which serves as the pivot.
  const unsigned o = k == 0 ? 1 : 0;
  OdGeVector3d d = parameter->GetUpdatedPosition(k) - parameter->GetCurrentPosition(k);
  ApplyModifierOffset(d);
  if (d.isZeroLength())
    return true;
  const OdGePoint3d pivot = parameter->GetUpdatedPosition(o);
  const OdGeVector3d r0 = parameter->GetCurrentPosition(k) - pivot;
  // With the pivot at (0,0), current (10,0) and updated (0,20), d is (-10,20) and r1 is (0,20).
  // The rotation is then 90 degrees and the later translation (0,10).
  const OdGeVector3d r1 = r0 + d;
  // A zero-length arm has no angle, so the rotation is skipped when the point starts or ends on
  // the pivot.
  if (!r0.isZeroLength() && !r1.isZeroLength()) {
    const double a = r0.angleTo(r1, OdGeVector3d::kZAxis);
    const OdGeMatrix3d m = OdGeMatrix3d::rotation(a, OdGeVector3d::kZAxis, pivot);
    RotatingScope scope(static_cast<CVyCustBlockPolarStretchActionImpl*>(ActionImpl())->m_rotating);
    for (unsigned i = 0; i < GetRequiredSelectionSetCount(); ++i)
      TransformSelection(context, i, m);
  }
  // Without a direction there is nothing to stretch along, and normal() needs a vector of some
  // length.
  if (r1.isZeroLength())
    return true;
  // Only the change of length is left to apply, since the rotation has already turned the set. A
  // shorter r1 gives a negative factor and pulls the set towards the pivot.
  const OdGeVector3d t = r1.normal() * (r1.length() - r0.length());
  return TransformSelection(context, 0, OdGeMatrix3d::translation(t));
}
