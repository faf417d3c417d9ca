#include "VyParameterConverters.h"

#include <cmath>

#include "Ge/GeMatrix3d.h"
#include "Custblocks/Database/VyCustBlockAlignmentParameter.h"
#include "Custblocks/Database/VyCustBlockFlipParameter.h"
#include "Custblocks/Database/VyCustBlockLinearParameter.h"
#include "Custblocks/Database/VyCustBlockPolarParameter.h"
#include "Custblocks/Database/VyCustBlockRotationParameter.h"
#include "Custblocks/Database/VyCustBlockLookupParameter.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockParameterValueInfo.h"
#include "Custblocks/Database/VyCustBlockPointParameter.h"
#include "Custblocks/Database/VyCustBlockVisibilityParameter.h"
#include "Custblocks/Database/VyCustBlockXYParameter.h"
#include "VyConverterSupport.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

namespace VyCustBlockConverter
{
VY_DEFINE_CONVERTER(PointParameterConverter, ParameterConverter)
VY_DEFINE_CONVERTER(LinearParameterConverter, ParameterConverter)
VY_DEFINE_CONVERTER(XYParameterConverter, ParameterConverter)
VY_DEFINE_CONVERTER(VisibilityParameterConverter, ParameterConverter)
VY_DEFINE_CONVERTER(LookupParameterConverter, ParameterConverter)
VY_DEFINE_CONVERTER(PolarParameterConverter, ParameterConverter)
VY_DEFINE_CONVERTER(RotationParameterConverter, ParameterConverter)
VY_DEFINE_CONVERTER(FlipParameterConverter, ParameterConverter)
VY_DEFINE_CONVERTER(AlignmentParameterConverter, ParameterConverter)

using support::nodeIdOf;
using support::take;

namespace
{
CVyCustBlockParameterValueInfo* infoOf(CVyCustBlockParameter* parameter, unsigned index)
{
  return parameter && index < parameter->GetValueInfoCount() ? parameter->GetValueInfoForModify(index)
                                                             : nullptr;
}

void fillInfo(CVyCustBlockParameter* parameter, unsigned index, const OdString& name,
              const OdString& description, const OdGePoint3d& label, const OdDbBlockParamValueSet* set)
{
  CVyCustBlockParameterValueInfo* info = infoOf(parameter, index);
  if (!info)
    return;
  const CVyCustBlockParameterPtr self(parameter);
  info->SetName(name, self);
  info->SetDescription(description);
  info->SetPosition(label);
  if (set)
    UpdateValueInfo(info, parameter, *set);
}

void placeInfo(CVyCustBlockParameter* parameter, unsigned index, const OdGePoint3d& label)
{
  if (CVyCustBlockParameterValueInfo* info = infoOf(parameter, index))
    info->SetPosition(label);
}
} // namespace

void UpdateValueInfo(CVyCustBlockParameterValueInfo* info, CVyCustBlockParameter* parameter,
                     const OdDbBlockParamValueSet& set)
{
  if (!info)
    return;
  const CVyCustBlockParameterPtr self(parameter);
  info->SetNone(self);
  if (set.flags & OdDbBlockParamValueSet::kList) {
    OdArray<double> values;
    for (double v : set.values)
      values.push_back(v);
    info->SetList(values, self);
    return;
  }
  if (set.flags & OdDbBlockParamValueSet::kIncrement)
    info->SetIncrement(set.increment, self);
  if (set.flags & OdDbBlockParamValueSet::kMin)
    info->SetMinimum(set.minimum, self);
  if (set.flags & OdDbBlockParamValueSet::kMax)
    info->SetMaximum(&set.maximum, self);
}

OdGePoint3d GetPointFromOffset(const CVyCustBlockParameter* parameter, double offset,
                               const OdGeVector3d* direction)
{
  if (!parameter || parameter->GetPointCount() == 0)
    return OdGePoint3d::kOrigin;
  const OdGePoint3d p0 = parameter->GetDefinedPosition(0);
  const OdGePoint3d p1 = parameter->GetPointCount() >= 2 ? parameter->GetDefinedPosition(1) : p0;
  OdGeVector3d v = p1 - p0;
  OdGePoint3d base = p0;
  if (direction && !direction->isZeroLength()) {
    const OdGeVector3d d = direction->normal();
    v = -(v.dotProduct(d)) * d;
    base =
      std::fabs(d.dotProduct(OdGeVector3d::kXAxis)) < std::fabs(d.dotProduct(OdGeVector3d::kYAxis)) ? p1 : p0;
  }
  OdGeVector3d w = v.isZeroLength() ? OdGeVector3d::kXAxis : v;
  w.normalize();
  w = OdGeVector3d(-w.y, w.x, w.z);
  return base + 0.5 * v + offset * w;
}

OdGePoint3d GetPointFromAngularOffset(const CVyCustBlockParameter* parameter, double offset)
{
  if (!parameter || parameter->GetPointCount() == 0)
    return OdGePoint3d::kOrigin;
  const OdGePoint3d p0 = parameter->GetDefinedPosition(0);
  const OdGePoint3d p1 = parameter->GetPointCount() >= 2 ? parameter->GetDefinedPosition(1) : p0;
  OdGeVector3d u = p1 - p0;
  if (u.isZeroLength())
    u = OdGeVector3d::kXAxis;
  u.normalize();
  return p1 + offset * u;
}

bool ParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  ElementConverter::UpdateDefinitionData(context, source);
  OdSmartPtr<OdDbBlockParameter> src;
  OdSmartPtr<CVyCustBlockParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  auto gripOf = [&](OdUInt64 gripNode) -> int {
    if (gripNode == 0 || context->GetSrcGraph()->getNode(gripNode).isNull())
      return 0;
    CVyCustBlockElementPtr grip = context->GetDestNode(static_cast<unsigned long>(gripNode));
    return grip.isNull() ? 0 : grip->GetElementId();
  };
  if (OdDbBlock1PtParameter* one = OdDbBlock1PtParameter::cast(src.get()).get()) {
    dest->SetDefinedPosition(0, one->definitionPoint());
    if (const int grip = gripOf(one->getAssociatedGrip()))
      dest->SetGrip(0, grip);
  } else if (OdDbBlock2PtParameter* two = OdDbBlock2PtParameter::cast(src.get()).get()) {
    dest->SetDefinedPosition(0, two->definitionBasePoint());
    dest->SetDefinedPosition(1, two->definitionEndPoint());
    // Components 2 and 3 of the source are points 3 and 2 of the destination.
    for (unsigned i = 0; i < dest->GetPointCount(); ++i)
      if (const int grip = gripOf(two->getAssociatedGrip(static_cast<int>(i))))
        dest->SetGrip(i == 2 ? 3 : i == 3 ? 2 : i, grip);
  }
  dest->SetChain(src->chainActions());
  dest->SetPropertyVisible(src->showProperties());
  UpdateLabelPosition(context, source);
  return true;
}

bool ParameterConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ElementConverter::UpdateCustomData(context, source))
    return false;
  OdSmartPtr<OdDbBlockParameter> src;
  OdSmartPtr<CVyCustBlockParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  if (OdDbBlock1PtParameter* one = OdDbBlock1PtParameter::cast(src.get()).get()) {
    dest->SetCurrentPosition(0, one->point());
  } else if (OdDbBlock2PtParameter* two = OdDbBlock2PtParameter::cast(src.get()).get()) {
    dest->SetCurrentPosition(0, two->basePoint());
    dest->SetCurrentPosition(1, two->endPoint());
  }
  return true;
}

bool ParameterConverter::UpdateLabelPosition(Context*, OdDbEvalExprPtr) const { return true; }

// ---- point ----

OdRxClass* PointParameterConverter::GetSrcClass() const { return OdDbBlockPointParameter::desc(); }
OdRxClass* PointParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockPointParameter::desc();
}

bool PointParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockPointParameter> src;
  OdSmartPtr<CVyCustBlockPointParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  if (CVyCustBlockParameterValueInfo* info = infoOf(dest, 0)) {
    info->SetName(src->positionName(), CVyCustBlockParameterPtr(dest.get()));
    info->SetDescription(src->positionDescription());
  }
  return true;
}

bool PointParameterConverter::UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockPointParameter> src;
  OdSmartPtr<CVyCustBlockPointParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  placeInfo(dest, 0, src->definitionLabelPoint());
  return true;
}

// ---- linear ----

OdRxClass* LinearParameterConverter::GetSrcClass() const { return OdDbBlockLinearParameter::desc(); }
OdRxClass* LinearParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockLinearParameter::desc();
}

bool LinearParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockLinearParameter> src;
  OdSmartPtr<CVyCustBlockLinearParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  const OdDbBlockParamValueSet set = src->valueSet();
  fillInfo(dest, 0, src->distanceName(), src->distanceDescription(),
           GetPointFromOffset(dest, src->offset(), nullptr), &set);
  dest->SetBasePosition(src->baseLocation() == 0 ? CVyCustBlockLinearParameter::kStartpoint
                                                 : CVyCustBlockLinearParameter::kMidpoint);
  return true;
}

bool LinearParameterConverter::UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockLinearParameter> src;
  OdSmartPtr<CVyCustBlockLinearParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  placeInfo(dest, 0, GetPointFromOffset(dest, src->offset(), nullptr));
  return true;
}

// ---- X/Y ----

OdRxClass* XYParameterConverter::GetSrcClass() const { return OdDbBlockXYParameter::desc(); }
OdRxClass* XYParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockXYParameter::desc();
}

bool XYParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockXYParameter> src;
  OdSmartPtr<CVyCustBlockXYParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  const OdDbBlockParamValueSet xSet = src->xValueSet(), ySet = src->yValueSet();
  fillInfo(dest, 0, src->horizontalName(), src->horizontalDescription(),
           GetPointFromOffset(dest, src->xLabelOffset(), &OdGeVector3d::kXAxis), &xSet);
  fillInfo(dest, 1, src->verticalName(), src->verticalDescription(),
           GetPointFromOffset(dest, src->yLabelOffset(), &OdGeVector3d::kYAxis), &ySet);
  return true;
}

bool XYParameterConverter::UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockXYParameter> src;
  OdSmartPtr<CVyCustBlockXYParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  placeInfo(dest, 0, GetPointFromOffset(dest, src->xLabelOffset(), &OdGeVector3d::kXAxis));
  placeInfo(dest, 1, GetPointFromOffset(dest, src->yLabelOffset(), &OdGeVector3d::kYAxis));
  return true;
}

// ---- visibility ----

OdRxClass* VisibilityParameterConverter::GetSrcClass() const { return OdDbBlockVisibilityParameter::desc(); }
OdRxClass* VisibilityParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockVisibilityParameter::desc();
}

bool VisibilityParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockVisibilityParameter> src;
  OdSmartPtr<CVyCustBlockVisibilityParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  fillInfo(dest, 0, src->visibilityName(), src->visibilityDescription(), src->definitionPoint(), nullptr);
  const OdArray<OdDbObjectId> original = context->GetAllOriginalEntities();
  const CVyIntArray allElements =
    context->GetDestGraph() ? context->GetDestGraph()->GetAllNodeIds() : CVyIntArray();
  for (const auto& state : src->states()) {
    // The destination keeps the first state of a name, so a repeated one adds nothing.
    if (state.name.isEmpty())
      continue;
    OdDbObjectIdArray hiddenEntities;
    for (const OdDbObjectId& id : original) {
      if (state.visible.contains(id))
        continue;
      const OdDbObjectId dest = context->GetDestObjectId(id);
      if (dest.isValid())
        hiddenEntities.push_back(dest);
    }
    CVyIntArray visibleElements;
    for (OdUInt64 node : state.visibleNodes) {
      CVyCustBlockElementPtr element = context->GetDestNode(static_cast<unsigned long>(node));
      if (!element.isNull())
        visibleElements.push_back(element->GetElementId());
    }
    CVyIntArray hiddenElements;
    for (int id : allElements)
      if (!visibleElements.contains(id))
        hiddenElements.push_back(id);
    dest->AddState(state.name, hiddenEntities, hiddenElements);
  }
  return true;
}

bool VisibilityParameterConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateCustomData(context, source))
    return false;
  OdSmartPtr<OdDbBlockVisibilityParameter> src;
  OdSmartPtr<CVyCustBlockVisibilityParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  // By name: skipped and merged states shift the indices. A state the destination lacks leaves
  // the reference as it is.
  const int current = src->currentState();
  if (current < 0 || current >= static_cast<int>(src->states().size()))
    return true;
  const OdString& name = src->states()[static_cast<std::size_t>(current)].name;
  const int index = name.isEmpty() ? -1 : dest->GetStateIndex(name);
  if (index >= 0)
    dest->SetCurrentState(static_cast<unsigned>(index));
  return true;
}

bool VisibilityParameterConverter::UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockVisibilityParameter> src;
  OdSmartPtr<CVyCustBlockVisibilityParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  if (dest->GetPointCount() > 0)
    placeInfo(dest, 0, dest->GetDefinedPosition(0));
  return true;
}

// ---- lookup ----

OdRxClass* LookupParameterConverter::GetSrcClass() const { return OdDbBlockLookUpParameter::desc(); }
OdRxClass* LookupParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockLookupParameter::desc();
}

bool LookupParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockLookUpParameter> src;
  OdSmartPtr<CVyCustBlockLookupParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  fillInfo(dest, 0, src->lookupName(), src->lookupDescription(), src->definitionPoint(), nullptr);
  return true;
}

bool LookupParameterConverter::UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockLookUpParameter> src;
  OdSmartPtr<CVyCustBlockLookupParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  if (dest->GetPointCount() > 0)
    placeInfo(dest, 0, dest->GetDefinedPosition(0));
  return true;
}

// ---- polar ----

OdRxClass* PolarParameterConverter::GetSrcClass() const { return OdDbBlockPolarParameter::desc(); }
OdRxClass* PolarParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockPolarParameter::desc();
}

bool PolarParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockPolarParameter> src;
  OdSmartPtr<CVyCustBlockPolarParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  const OdGePoint3d label = GetPointFromOffset(dest, src->offset(), nullptr);
  const OdDbBlockParamValueSet distance = src->distanceValueSet(), angle = src->angleValueSet();
  fillInfo(dest, 0, src->distanceName(), src->distanceDescription(), label, &distance);
  fillInfo(dest, 1, src->angleName(), src->angleDescription(), label, &angle);
  return true;
}

bool PolarParameterConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateCustomData(context, source))
    return false;
  OdSmartPtr<OdDbBlockPolarParameter> src;
  OdSmartPtr<CVyCustBlockPolarParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  // Not normalised: coincident points give a zero vector, as the source has it.
  dest->SetCurrentReferenceVector(src->baseAnglePoint() - src->basePoint());
  return true;
}

bool PolarParameterConverter::UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockPolarParameter> src;
  OdSmartPtr<CVyCustBlockPolarParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  const OdGePoint3d label = GetPointFromOffset(dest, src->offset(), nullptr);
  placeInfo(dest, 0, label);
  placeInfo(dest, 1, label);
  return true;
}

// ---- rotation ----

OdRxClass* RotationParameterConverter::GetSrcClass() const { return OdDbBlockRotationParameter::desc(); }
OdRxClass* RotationParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockRotationParameter::desc();
}

bool RotationParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockRotationParameter> src;
  OdSmartPtr<CVyCustBlockRotationParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  dest->SetDefinedPosition(1, src->definitionBaseAnglePoint());
  dest->SetDefinedPosition(2, src->definitionEndPoint());
  const OdDbBlockParamValueSet set = src->valueSet();
  fillInfo(dest, 0, src->angleName(), src->angleDescription(), GetPointFromAngularOffset(dest, src->offset()),
           &set);
  // The grip of the end point moves with it from point 1 to point 2.
  if (const int grip = dest->GetGrip(1)) {
    dest->SetGrip(1, 0);
    dest->SetGrip(2, grip);
  }
  return true;
}

bool RotationParameterConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateCustomData(context, source))
    return false;
  OdSmartPtr<OdDbBlockRotationParameter> src;
  OdSmartPtr<CVyCustBlockRotationParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  dest->SetCurrentPosition(1, src->baseAnglePoint());
  dest->SetCurrentPosition(2, src->endPoint());
  dest->SetCurrentNormal(src->normal());
  return true;
}

bool RotationParameterConverter::UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockRotationParameter> src;
  OdSmartPtr<CVyCustBlockRotationParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  placeInfo(dest, 0, GetPointFromAngularOffset(dest, src->offset()));
  return true;
}

// ---- flip ----

OdRxClass* FlipParameterConverter::GetSrcClass() const { return OdDbBlockFlipParameter::desc(); }
OdRxClass* FlipParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockFlipParameter::desc();
}

bool FlipParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockFlipParameter> src;
  OdSmartPtr<CVyCustBlockFlipParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  const OdGePoint3d p0 = dest->GetDefinedPosition(0), p1 = dest->GetDefinedPosition(1);
  dest->SetDefinedPosition(2, p0 - (p1 - p0));
  fillInfo(dest, 0, src->flipLabel(), src->flipLabelDescription(), src->definitionLabelPoint(), nullptr);
  dest->SetNotFlippedStateName(src->baseStateLabel());
  dest->SetFlippedStateName(src->flippedStateLabel());
  return true;
}

bool FlipParameterConverter::UpdateCustomData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateCustomData(context, source))
    return false;
  OdSmartPtr<OdDbBlockFlipParameter> src;
  OdSmartPtr<CVyCustBlockFlipParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  const OdGePoint3d c0 = dest->GetCurrentPosition(0), c1 = dest->GetCurrentPosition(1);
  dest->SetCurrentPosition(2, c0 - (c1 - c0));
  const bool flipped = src->flipState() == 1;
  dest->SetCurrentFlipped(flipped);
  dest->SetUpdatedFlipped(flipped);
  return true;
}

bool FlipParameterConverter::UpdateLabelPosition(Context* context, OdDbEvalExprPtr source) const
{
  OdSmartPtr<OdDbBlockFlipParameter> src;
  OdSmartPtr<CVyCustBlockFlipParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  placeInfo(dest, 0, src->definitionLabelPoint());
  return true;
}

// ---- alignment ----

OdRxClass* AlignmentParameterConverter::GetSrcClass() const { return OdDbBlockAlignmentParameter::desc(); }
OdRxClass* AlignmentParameterConverter::GetDestClass(OdDbEvalExprPtr) const
{
  return CVyCustBlockAlignmentParameter::desc();
}

bool AlignmentParameterConverter::UpdateDefinitionData(Context* context, OdDbEvalExprPtr source) const
{
  if (!ParameterConverter::UpdateDefinitionData(context, source))
    return false;
  OdSmartPtr<OdDbBlockAlignmentParameter> src;
  OdSmartPtr<CVyCustBlockAlignmentParameter> dest;
  if (!take(context, source, src, dest))
    return false;
  dest->SetAlignmentType(src->alignPerpendicular() ? CVyCustBlockAlignmentParameter::kPerpendicular
                                                   : CVyCustBlockAlignmentParameter::kTangent);
  return true;
}
} // namespace VyCustBlockConverter
