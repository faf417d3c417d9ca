#include "VyGripConverters.h"

#include "Custblocks/Database/VyCustBlockGrip.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "VyConverterSupport.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

namespace VyCustBlockConverter
{
VY_DEFINE_CONVERTER(XYGripConverter, GripConverter)
VY_DEFINE_CONVERTER(BaseGripConverter, GripConverter)
VY_DEFINE_CONVERTER(LinearGripConverter, GripConverter)
VY_DEFINE_CONVERTER(VisibilityGripConverter, GripConverter)
VY_DEFINE_CONVERTER(PolarGripConverter, GripConverter)
VY_DEFINE_CONVERTER(RotationGripConverter, GripConverter)
VY_DEFINE_CONVERTER(FlipGripConverter, GripConverter)
VY_DEFINE_CONVERTER(LookupGripConverter, GripConverter)
VY_DEFINE_CONVERTER(AlignmentGripConverter, GripConverter)

using support::nodeIdOf;
using support::take;

bool GripConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  ElementConverter::UpdateDefinitionData(context, source);
  OdSmartPtr<OdDbBlockGrip> src;
  CVyCustBlockGripPtr dest;
  if (!take(context, source, src, dest))
    return false;
  dest->SetDefindedPosition(src->paramBasePoint());
  dest->SetDefinitionOffset(src->definitionGripOffset());
  dest->SetInsertionPointCyclingEnabled(src->insertionCycling());
  return true;
}

void GripConverter::OnDefinitionDataCreated(Context* context, OdDbEvalExprPtr source) const
{
  if (!context || source.isNull() || !context->GetDestGraph())
    return;
  CVyCustBlockGripPtr dest = CVyCustBlockGrip::cast(context->GetDestNode(nodeIdOf(source)).get());
  if (dest.isNull())
    return;
  OdSmartPtr<CVyCustBlockParameter> parameter =
    CVyCustBlockParameter::cast(context->GetDestGraph()->GetNode(dest->GetParameter()).get());
  if (parameter.isNull()) {
    context->RejectElement(nodeIdOf(source));
    return;
  }
  // The parameter places its grips at the end of an evaluation; the direction it leaves stands.
  CVyDbCustBlockGraphEvaluationContext evaluation(OdDbObjectId(),
                                                  CVyDbCustBlockGraphEvaluationContext::kIgnoreBlockEntities);
  parameter->EndEvaluate(&evaluation);
  dest->SetDefinitionDirection(dest->GetCurrentDirection());
}

bool GripConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ElementConverter::UpdateCustomData(context, source))
    return false;
  OdSmartPtr<OdDbBlockGrip> src;
  CVyCustBlockGripPtr dest;
  if (!take(context, source, src, dest))
    return false;
  dest->SetCurrentPosition(src->displayLocation());
  return true;
}

OdRxClass* XYGripConverter::GetSrcClass() const { return OdDbBlockXYGrip::desc(); }

OdRxClass* XYGripConverter::GetDestClass(OdDbEvalExprPtr) const { return CVyCustBlockXYGrip::desc(); }

CVyCustBlockElementPtr XYGripConverter::CreateDestElement(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockGrip> grip = OdDbBlockGrip::cast(source.get());
  if (grip.isNull() || !context || !context->GetSrcGraph())
    return CVyCustBlockElementPtr();
  const OdUInt64 parameter = grip->getAssociatedParameter();
  const bool ofPoint =
    parameter != 0 &&
    !OdDbBlockPointParameter::cast(context->GetSrcGraph()->getNode(parameter).get()).isNull();
  return CreateElement(context, source, ofPoint ? CVyCustBlockBaseGrip::desc() : GetDestClass(source));
}

OdRxClass* BaseGripConverter::GetDestClass(OdDbEvalExprPtr) const { return CVyCustBlockBaseGrip::desc(); }

OdRxClass* LinearGripConverter::GetSrcClass() const { return OdDbBlockLinearGrip::desc(); }
OdRxClass* LinearGripConverter::GetDestClass(OdDbEvalExprPtr) const { return CVyCustBlockLinearGrip::desc(); }

bool LinearGripConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!GripConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockLinearGrip> linear = OdDbBlockLinearGrip::cast(source.get());
  CVyCustBlockGripPtr dest = CVyCustBlockGrip::cast(context->GetDestNode(nodeIdOf(source)).get());
  if (!linear.isNull() && !dest.isNull())
    dest->SetDefinitionDirection(linear->orientation());
  return true;
}

OdRxClass* VisibilityGripConverter::GetSrcClass() const { return OdDbBlockVisibilityGrip::desc(); }
OdRxClass* VisibilityGripConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockVisibilityGrip::desc();
}

void UpdateOrientation(Context* context, const OdDbEvalExprPtr& source)
{
  OdSmartPtr<OdDbBlockFlipGrip> flip = OdDbBlockFlipGrip::cast(source.get());
  if (flip.isNull() || !context)
    return;
  CVyCustBlockGripPtr dest = CVyCustBlockGrip::cast(context->GetDestNode(nodeIdOf(source)).get());
  if (!dest.isNull())
    dest->SetDefinitionDirection(flip->orientation());
}

#define VY_GRIP_KIND(Class, Src, Dest, Orient)                                     \
  OdRxClass* Class::GetSrcClass() const { return Src::desc(); }                    \
  OdRxClass* Class::GetDestClass(OdDbEvalExprPtr) const { return Dest::desc(); }   \
  bool Class::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const \
  {                                                                                \
    if (!GripConverter::UpdateDefinitionData(context, source))                     \
      return false;                                                                \
    if (Orient)                                                                    \
      UpdateOrientation(context, source);                                          \
    return true;                                                                   \
  }

VY_GRIP_KIND(PolarGripConverter, OdDbBlockPolarGrip, CVyCustBlockPolarGrip, false)
VY_GRIP_KIND(RotationGripConverter, OdDbBlockRotationGrip, CVyCustBlockRotationGrip, false)
VY_GRIP_KIND(FlipGripConverter, OdDbBlockFlipGrip, CVyCustBlockFlipGrip, true)
VY_GRIP_KIND(LookupGripConverter, OdDbBlockLookupGrip, CVyCustBlockLookupGrip, false)
VY_GRIP_KIND(AlignmentGripConverter, OdDbBlockAlignmentGrip, CVyCustBlockAlignmentGrip, true)
#undef VY_GRIP_KIND
} // namespace VyCustBlockConverter
