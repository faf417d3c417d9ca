#include "Aecprops/Properties/VyMassElemPE.h"

#include <cmath>

#include "AECDbMember.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyMassElemPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

const AECDbMassElem* readable(OdRxObject* object)
{
  const AECDbMassElem* mass = AECDbMassElem::cast(object).get();
  return mass && mass->isReadEnabled() ? mass : nullptr;
}

AECDbMassElem* writable(OdRxObject* object)
{
  AECDbMassElem* mass = AECDbMassElem::cast(object).get();
  return mass && mass->isWriteEnabled() ? mass : nullptr;
}

bool positive(const CVyVariant& value, double& out)
{
  if (value.GetType() != CVyVariant::kDouble)
    return false;
  out = value.GetDouble();
  return std::isfinite(out) && out > 0;
}

// The height the user may type over, as a one-entry list.
CVyVariant heightList(double height)
{
  CVyVariantCollection list;
  list.SetUserMayType(true);
  list.Add(CVyVariantCollectionElement(CVyVariant(height, true), 0));
  list.SetCurrentIndex(0);
  return CVyVariant(list);
}
} // namespace

CVyVariant CVyMassElemPE::GetDescription(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbMassElem* mass = readable(object);
  return mass ? CVyVariant(CVyString(mass->GetDescription())) : CVyVariant();
}
CVyVariant CVyMassElemPE::GetHeight(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbMassElem* mass = readable(object);
  return mass ? heightList(mass->GetHeight()) : CVyVariant();
}
CVyVariant CVyMassElemPE::GetWidth(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbMassElem* mass = readable(object);
  return mass ? CVyVariant(mass->GetWidth(), true) : CVyVariant();
}
CVyVariant CVyMassElemPE::GetDepth(OdRxObject* object, const Description*, const CVyVariant&)
{
  const AECDbMassElem* mass = readable(object);
  return mass ? CVyVariant(mass->GetDepth(), true) : CVyVariant();
}

int CVyMassElemPE::SetDescription(OdRxObject* object, const Description*, const CVyVariant& value,
                                  const CVyVariant&)
{
  AECDbMassElem* mass = writable(object);
  if (!mass || value.GetType() != CVyVariant::kString)
    return kVyPropertyRefused;
  mass->SetDescription(value.GetString().toOdString());
  return kVyPropertyTaken;
}

// The list's chosen entry; a number typed in comes as the number itself.
int CVyMassElemPE::SetHeight(OdRxObject* object, const Description*, const CVyVariant& value,
                             const CVyVariant&)
{
  AECDbMassElem* mass = writable(object);
  const CVyVariantCollectionElement* element = value.GetCollectionElement();
  double v = 0;
  if (!mass || !positive(element ? element->GetValue() : value, v))
    return kVyPropertyRefused;
  mass->SetSize(mass->GetWidth(), mass->GetDepth(), v);
  return kVyPropertyTaken;
}

int CVyMassElemPE::SetWidth(OdRxObject* object, const Description*, const CVyVariant& value,
                            const CVyVariant&)
{
  AECDbMassElem* mass = writable(object);
  double v = 0;
  if (!mass || !positive(value, v))
    return kVyPropertyRefused;
  mass->SetSize(v, mass->GetDepth(), mass->GetHeight());
  return kVyPropertyTaken;
}

int CVyMassElemPE::SetDepth(OdRxObject* object, const Description*, const CVyVariant& value,
                            const CVyVariant&)
{
  AECDbMassElem* mass = writable(object);
  double v = 0;
  if (!mass || !positive(value, v))
    return kVyPropertyRefused;
  mass->SetSize(mass->GetWidth(), v, mass->GetHeight());
  return kVyPropertyTaken;
}

namespace
{
CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list)
{
  using P = CVyMassElemPE;
  const CVyPropertyIsReadOnlyMethod no = &CVyPropertyPEImpl::IsReadOnlyFalse;
  const CVyAecEntityPE::Row rows[] = {
    {"General", "Description", 3, L"", P::GetDescription, P::SetDescription, no, "",
     ":/General/svg_icons/light/General/description-20.svg"},
    {"Geometry", "Height", 2, CVyPropertyType::kHeightGUID, P::GetHeight, P::SetHeight, no,
     ":/Geometry/svg_icons/dark/Geometry/Geometry_Height.svg",
     ":/Geometry/svg_icons/light/Geometry/Geometry_Height.svg"},
    {"Geometry", "Width", 2, CVyPropertyType::kHeightGUID, P::GetWidth, P::SetWidth, no,
     ":/Geometry/svg_icons/dark/Geometry/Geometry_Width.svg",
     ":/Geometry/svg_icons/light/Geometry/Geometry_Width.svg"},
    {"Geometry", "Depth", 2, CVyPropertyType::kWidthGUID, P::GetDepth, P::SetDepth, no,
     ":/Geometry/svg_icons/dark/Geometry/depth-20.svg", ":/Geometry/svg_icons/light/Geometry/depth-20.svg"},
  };
  for (const CVyAecEntityPE::Row& row : rows)
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

CVyString CVyMassElemPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Mass Element"); }

void CVyMassElemPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                     OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyAecEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbMassElem::desc(), s_Names,
                &buildNames);
}

void CVyMassElemInfo::PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context)
{
  CVyAecPrintObjectInfoPE::PrintObjectInfo(object, context);
  const AECDbMassElem* mass = readable(object);
  if (!mass)
    return;
  context.PrintDist(CVyAecEntityPE::Translate("info_items", "Height"), mass->GetHeight());
  context.PrintDist(CVyAecEntityPE::Translate("info_items", "Width"), mass->GetWidth());
  context.PrintDist(CVyAecEntityPE::Translate("info_items", "Depth"), mass->GetDepth());
}
