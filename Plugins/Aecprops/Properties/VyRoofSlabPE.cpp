/*
 * Supplies the palette with the class name and the dimension rows of a roof slab, together with
 * the static getters those rows call. GetPropertyNames hands s_Names and buildNames to
 * AddStaticRows; each row made there carries a pointer to one getter, which works on whatever
 * object it is given. Getters built on readable return an empty variant for an object that is not
 * a roof slab open for read. Face measuring, the overhang choice and the area scale are shared
 * with slabs through VySlabPE.h.
 */
#include "Aecprops/Properties/VyRoofSlabPE.h"

#include "AECDbSlab.h"
#include "Aecprops/Properties/VySlabPE.h"
#include "Ge/GeMatrix3d.h"
#include "RxObjectImpl.h"

ODRX_DEFINE_MEMBERS(CVyRoofSlabPE, CVyAecEntityPE)

namespace
{
using Description = CVyPropertyDescription;

// Null when the object is not a roof slab or is not open for read. The raw pointer holds no
// reference of its own, so it is good only while the caller keeps the object.
const AECDbRoofSlab* readable(OdRxObject* object)
{
  const AECDbRoofSlab* slab = AECDbRoofSlab::cast(object).get();
  return slab && slab->isReadEnabled() ? slab : nullptr;
}

CVyVariant real(double value) { return CVyVariant(value, true); }

// An unreadable slab or a drawing without an area scale gives an empty value, while a face without
// size gives 0. An outline of 100 with a hole of 4 and a scale of 0.5 gives 50 gross and 48 net.
CVyVariant area(OdRxObject* object, bool net)
{
  const AECDbRoofSlab* slab = readable(object);
  double scale = 1.0;
  if (!slab || !vyAecAreaScale(slab, scale))
    return CVyVariant();
  const VySlabFaceMeasure m = VySlabFaceMeasure::Of(slab);
  return real((net ? m.netArea : m.outlineArea) * scale);
}
} // namespace

// The readable test runs before expr, so the expression may use slab without testing it; it has to
// yield a CVyVariant itself.
#define ROOFSLAB_GET(Name, expr)                                                            \
  CVyVariant CVyRoofSlabPE::Name(OdRxObject* object, const Description*, const CVyVariant&) \
  {                                                                                         \
    const AECDbRoofSlab* slab = readable(object);                                           \
    if (!slab)                                                                              \
      return CVyVariant();                                                                  \
    return expr;                                                                            \
  }
ROOFSLAB_GET(GetBaselineOverhang, vyAecSlabOverhang(slab, true))
ROOFSLAB_GET(GetNonBaselineOverhang, vyAecSlabOverhang(slab, false))
ROOFSLAB_GET(GetElevationLow, real(slab->GetECS().GetMatrix().getCsOrigin().z))
ROOFSLAB_GET(GetNonBaselineLength, real(VySlabFaceMeasure::Of(slab).holesPerimeter))
ROOFSLAB_GET(GetPerimeter,
             real(VySlabFaceMeasure::Of(slab).outlinePerimeter + VySlabFaceMeasure::Of(slab).holesPerimeter))
ROOFSLAB_GET(GetThickness, real(slab->GetThickness()))

CVyVariant CVyRoofSlabPE::GetAreaGross(OdRxObject* o, const Description*, const CVyVariant&)
{
  return area(o, false);
}
CVyVariant CVyRoofSlabPE::GetAreaNet(OdRxObject* o, const Description*, const CVyVariant&)
{
  return area(o, true);
}

// Slabs measure the outline for this row; here the value is the automatic dimension of that name,
// and an unfit object is left to ExtractAutomaticDimension.
CVyVariant CVyRoofSlabPE::GetBaselineLength(OdRxObject* object, const Description*, const CVyVariant&)
{
  return CVyAecPrintObjectInfoPE::ExtractAutomaticDimension(object, OdString(L"Baseline Length"));
}

// Empty when either part is: a sum of unread values would show a made-up elevation.
CVyVariant CVyRoofSlabPE::GetElevationHigh(OdRxObject* object, const Description* d, const CVyVariant& extra)
{
  const CVyVariant low = GetElevationLow(object, d, extra);
  const CVyVariant thickness = GetThickness(object, d, extra);
  if (low.IsEmpty() || thickness.IsEmpty())
    return CVyVariant();
  // An origin at z 3000 with a thickness of 250 gives 3250.
  return real(low.GetDouble() + thickness.GetDouble());
}

namespace
{
CVyAecEntityPE::RowList s_Names;

// Only appends, so running it twice on one list would double the rows. The null setter and
// IsReadOnlyTrue go into every row together.
void buildNames(CVyAecEntityPE::RowList& list)
{
#define DIM(file)                                           \
  ":/Dimensions/svg_icons/dark/Dimensions/" file "-20.svg", \
    ":/Dimensions/svg_icons/light/Dimensions/" file "-20.svg"
  using P = CVyRoofSlabPE;
  struct Entry
  {
    const char* name;
    int kind;
    CVyPropertyGetMethod get;
    const char* dark;
    const char* light;
  };
  const Entry entries[] = {
    {"Area - Gross", 2, P::GetAreaGross, DIM("areaGross")},
    {"Area - Net", 2, P::GetAreaNet, DIM("areaNet")},
    {"Baseline Length", 2, P::GetBaselineLength, "", ""},
    {"Baseline Overhang", 0, P::GetBaselineOverhang, DIM("baselineOverhang")},
    {"Elevation - High", 2, P::GetElevationHigh,
     ":/Dimensions/svg_icons/dark/Dimensions/elevationHigh-20.svg",
     ":/Dimensions/svg_icons/light/Dimensions/elevationHigh-20.svg"},
    {"Elevation - Low", 2, P::GetElevationLow, DIM("elevationLow")},
    {"Non-Baseline Length", 2, P::GetNonBaselineLength, DIM("nonBaselineLength")},
    {"Non-Baseline Overhang", 0, P::GetNonBaselineOverhang, DIM("nonBaselineOverhang")},
    {"Perimeter", 2, P::GetPerimeter, DIM("perimeter")},
    {"Thickness", 2, P::GetThickness, ":/Geometry/svg_icons/dark/Geometry/thickness-20.svg",
     ":/Geometry/svg_icons/light/Geometry/thickness-20.svg"},
  };
#undef DIM
  for (const Entry& e : entries)
    list.push_back(CVyAecEntityPE::MakeRow({"Dimensions", e.name, e.kind, L"", e.get, nullptr,
                                            &CVyPropertyPEImpl::IsReadOnlyTrue, e.dark, e.light}));
}
} // namespace

CVyString CVyRoofSlabPE::GetClassName(OdRxObject* object) { return ClassNameOr(object, "RoofSlab"); }

void CVyRoofSlabPE::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                     OdRxClass* objectClass, OdRxClass* extensionClass, bool flag)
{
  container = nullptr;
  // Naming CVyEntityPE in the call passes over CVyAecEntityPE, and with it the "Comment" row.
  CVyEntityPE::GetPropertyNames(object, container, objectClass, extensionClass, flag);
  AddStaticRows(container, objectClass, extensionClass, flag, desc(), AECDbRoofSlab::desc(), s_Names,
                &buildNames);
}
