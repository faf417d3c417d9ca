#include "VyDbCustBlockReferenceProperty.h"

#include "VyCustBlockEditorHelper.h"
#include "VyCustBlockLookupParameter.h"
#include "VyCustBlockParameter.h"
#include "VyCustBlockParameterValueInfo.h"
#include "VyCustBlockUtilsImpl.h"
#include "VyCustBlockVisibilityParameter.h"
#include "VyDbCustBlockReference.h"

#include "DbBlockReference.h"
#include "RxObjectImpl.h"

#include <memory>

namespace
{
OdResBufPtr stateName(const OdString& name)
{
  OdResBufPtr rb = OdResBuf::newRb(5005);
  rb->setString(name);
  return rb;
}

OdInt32 unitsOf(CVyCustBlockParameterValueInfo::ValueType type)
{
  switch (type) {
  case CVyCustBlockParameterValueInfo::kAngle:
    return CVyDbBlkElementPropertyDescriptor::kUnitsAngle;
  case CVyCustBlockParameterValueInfo::kDistance:
  case CVyCustBlockParameterValueInfo::kXDistance:
  case CVyCustBlockParameterValueInfo::kYDistance:
    return CVyDbBlkElementPropertyDescriptor::kUnitsDistance;
  default:
    return CVyDbBlkElementPropertyDescriptor::kUnitsNone;
  }
}

// The representation graph of the reference (its own values) and the parameter in it; the
// helper lives as long as the caller's scope, so a write is stored when it ends.
struct Representation
{
  OdDbBlockReferencePtr reference;
  std::unique_ptr<CVyCustBlockEditorHelper> helper;
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockParameterPtr parameter;

  Representation(const OdDbObjectId& referenceId, OdInt32 elementId, OdDb::OpenMode mode)
  {
    CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
    if (!utils)
      return;
    reference = OdDbBlockReference::cast(referenceId.openObject(mode).get());
    if (reference.isNull())
      return;
    helper.reset(utils->CreateEditorHelper(reference.get()));
    graph = helper ? helper->GetRepresentation(mode) : CVyDbCustBlockGraphPtr();
    if (!graph.isNull())
      parameter = CVyCustBlockParameter::cast(graph->GetNode(elementId).get());
  }
  ~Representation()
  {
    // The helper ends the edit while the reference is still open.
    parameter.release();
    graph.release();
    helper.reset();
  }
};
} // namespace

CVyDbCustBlockReferenceProperty::CVyDbCustBlockReferenceProperty(const OdDbObjectId& referenceId, OdInt32 elementId,
                                                                 const CVyDbBlkElementPropertyDescriptor& descriptor)
  : m_referenceId(referenceId), m_elementId(elementId), m_descriptor(descriptor)
{}

void CVyDbCustBlockReferenceProperty::GetAllowedValues(OdArray<OdResBufPtr>& values) const
{
  values.clear();
  for (const OdResBufPtr& value : m_descriptor.allowedValues)
    if (!value.isNull())
      values.append(OdResBuf::cast(value->clone().get()));
}

void CVyDbCustBlockReferenceProperty::GetDescriptor(OdInt32& elementId,
                                                    CVyDbBlkElementPropertyDescriptor& descriptor) const
{
  elementId = m_elementId;
  descriptor = m_descriptor;
}

OdResBufPtr CVyDbCustBlockReferenceProperty::GetValue() const
{
  Representation r(m_referenceId, m_elementId, OdDb::kForRead);
  if (r.parameter.isNull())
    return OdResBufPtr();
  if (CVyCustBlockLookupParameter* lookup = CVyCustBlockLookupParameter::cast(r.parameter.get()).get())
    return stateName(lookup->GetStateName(static_cast<unsigned>(lookup->GetCurrentState())));
  if (CVyCustBlockVisibilityParameter* visibility = CVyCustBlockVisibilityParameter::cast(r.parameter.get()).get())
    return stateName(visibility->GetStateName(visibility->GetCurrentState()));
  return r.parameter->GetValue(m_descriptor.valueIndex);
}

bool CVyDbCustBlockReferenceProperty::SetValue(const OdResBufPtr& value)
{
  Representation r(m_referenceId, m_elementId, OdDb::kForWrite);
  if (r.parameter.isNull() || !r.parameter->SetValue(m_descriptor.valueIndex, value))
    return false;
  // A value that would put the reference's points past the bound is refused whole.
  if (!r.helper->IsSound()) {
    r.helper->Abandon();
    return false;
  }
  return true;
}

bool CVyDbCustBlockReferenceProperty::IsVisibleInCurrentVisibilityState() const
{
  Representation r(m_referenceId, m_elementId, OdDb::kForRead);
  return !r.parameter.isNull() && r.parameter->IsVisible();
}

void CVyDbCustBlockReference::GetBlockProperties(OdArray<CVyDbCustBlockReferencePropertyPtr>& properties) const
{
  properties.clear();
  CVyCustBlockUtilsImpl* utils = CVyCustBlockUtilsImpl::Get();
  if (!utils)
    return;
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(m_referenceId.openObject(OdDb::kForRead).get());
  if (reference.isNull())
    return;
  CVyDbCustBlockGraphPtr graph = utils->GetGraph(reference->blockTableRecord(), OdDb::kForRead);
  if (graph.isNull())
    return;
  for (const OdInt32 id : graph->GetAllNodeIds()) {
    CVyCustBlockParameterPtr parameter = CVyCustBlockParameter::cast(graph->GetNode(id).get());
    if (parameter.isNull())
      continue;
    const bool lookup = !CVyCustBlockLookupParameter::cast(parameter.get()).isNull();
    const bool visibility = !CVyCustBlockVisibilityParameter::cast(parameter.get()).isNull();
    for (unsigned i = 0; i < parameter->GetValueInfoCount(); ++i) {
      const CVyCustBlockParameterValueInfo* info = parameter->GetValueInfo(i);
      if (!info || info->GetParent())
        continue;
      CVyDbBlkElementPropertyDescriptor d;
      d.valueIndex = i;
      d.readOnly = !parameter->IsPropertyEnabled();
      d.visible = parameter->IsPropertyVisible();
      const OdResBufPtr definition = parameter->GetDefinitionValue(static_cast<int>(i));
      d.valueType = definition.isNull() ? 5000 : definition->restype();
      d.unitsType = unitsOf(info->GetValueType());
      if (lookup || visibility) {
        CVyCustBlockLookupParameter* l = lookup ? CVyCustBlockLookupParameter::cast(parameter.get()).get() : nullptr;
        CVyCustBlockVisibilityParameter* v =
          visibility ? CVyCustBlockVisibilityParameter::cast(parameter.get()).get() : nullptr;
        const unsigned count = l ? l->GetStateCount() : v->GetStateCount();
        for (unsigned s = 0; s < count; ++s)
          d.allowedValues.append(stateName(l ? l->GetStateName(s) : v->GetStateName(s)));
        d.hasAllowedValues = true;
        d.valueType = 5005;
      } else if (info->GetLimitType() == CVyCustBlockParameterValueInfo::kLimitList) {
        OdArray<double> list;
        info->GetList(list);
        const bool angle = info->GetValueType() == CVyCustBlockParameterValueInfo::kAngle;
        for (const double value : list) {
          OdResBufPtr rb = OdResBuf::newRb(angle ? 5004 : 5001);
          rb->setDouble(value);
          d.allowedValues.append(rb);
        }
        d.hasAllowedValues = true;
      }
      d.name = info->GetName();
      d.description = info->GetDescription();
      properties.append(
        OdRxObjectImpl<CVyDbCustBlockReferenceProperty>::createObject(m_referenceId, static_cast<OdInt32>(id), d));
    }
  }
}
