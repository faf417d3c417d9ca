#include "Aecprops/Properties/VyRoofPE.h"

#include <cmath>

#include "AECDbRoof.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyRoofPE, CVyAecEntityPE)

namespace
{
const AECDbRoof* readable(OdRxObject* object)
{
  const AECDbRoof* roof = AECDbRoof::cast(object).get();
  return roof && roof->isReadEnabled() ? roof : nullptr;
}

CVyAecEntityPE::RowList s_Names;

void buildNames(CVyAecEntityPE::RowList& list)
{
  for (const CVyAecEntityPE::Row& row :
       {CVyAecEntityPE::Row{"Dimensions", "Overhang", 2, L"", &CVyRoofPE::GetOverhang, nullptr,
                            &CVyPropertyPEImpl::IsReadOnlyTrue, "", ""},
        CVyAecEntityPE::Row{"Dimensions", "Thickness", 2, L"", &CVyRoofPE::GetThickness, nullptr,
                            &CVyPropertyPEImpl::IsReadOnlyTrue, "", ""}})
    list.push_back(CVyAecEntityPE::MakeRow(row));
}
} // namespace

CVyString CVyRoofPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "Roof"); }

void CVyRoofPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                 OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbRoof::desc(), s_Names,
                &buildNames);
}

// The first edge's overhang when every edge agrees with it within 1e-10. An edge that is not a
// roof edge carries no overhang and is passed over rather than failing the whole palette.
CVyVariant CVyRoofPE::GetOverhang(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  const AECDbRoof* roof = readable(object);
  if (!roof)
    return CVyVariant();
  AECGeProfilePtr profile = roof->GetProfile();
  bool first = true;
  double reference = 0.0;
  for (int r = 0; !profile.isNull() && r < profile->GetRingCount(); ++r) {
    AECGeCompCurve2dPtr ring = profile->GetRingByIndex(r);
    for (int s = 0; !ring.isNull() && s < ring->GetSegmentCount(); ++s) {
      const AECGeRoofSegment* edge = AECGeRoofSegment::cast(ring->GetSegmentByIndex(s).get()).get();
      if (!edge)
        continue;
      if (first) {
        reference = edge->GetOverhang();
        first = false;
      } else if (std::fabs(reference - edge->GetOverhang()) > 1e-10) {
        return CVyVariant(CVyString(L"*VARIES*"));
      }
    }
  }
  return CVyVariant(reference, true);
}

CVyVariant CVyRoofPE::GetThickness(OdRxObject* object, const CVyPropertyDescription*, const CVyVariant&)
{
  const AECDbRoof* roof = readable(object);
  return roof ? CVyVariant(roof->GetThickness(), true) : CVyVariant();
}
