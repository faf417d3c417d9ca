#pragma once
// Slabs in the palette: 24 read-only rows under "Dimensions" (areas of the face times the area
// scale, the outline's, holes' and whole perimeter, the edge styles' overhangs and profiles,
// elevations and thickness; the rows not worked out yet show "NI"). No "Comment" row.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVySlabPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVySlabPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}

#define VY_SLAB_GET(Name)                                                               \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
  VY_SLAB_GET(GetAreaGross)
  VY_SLAB_GET(GetAreaNet)
  VY_SLAB_GET(GetBaselineFasciaProfile)
  VY_SLAB_GET(GetBaselineLength)
  VY_SLAB_GET(GetBaselineOverhang)
  VY_SLAB_GET(GetBaselineSoffitProfile)
  VY_SLAB_GET(GetElevationHigh)
  VY_SLAB_GET(GetElevationLow)
  VY_SLAB_GET(GetNonBaselineFasciaProfile)
  VY_SLAB_GET(GetNonBaselineLength)
  VY_SLAB_GET(GetNonBaselineOverhang)
  VY_SLAB_GET(GetNonBaselineSoffitProfile)
  VY_SLAB_GET(GetPerimeter)
  VY_SLAB_GET(GetThickness)
  // The rows whose values are not worked out: "NI" for every object.
  VY_SLAB_GET(GetNotImplemented)
#undef VY_SLAB_GET
};

class AECPROPS_EXPORT CVySlabInfo : public CVyAecPrintObjectInfoPE
{};

// The face of a slab or roof slab measured: signed areas (holes counted against the outline)
// and perimeters.
struct AECPROPS_EXPORT VySlabFaceMeasure
{
  double outlineArea = 0.0;
  double netArea = 0.0;
  double outlinePerimeter = 0.0;
  double holesPerimeter = 0.0;
  static VySlabFaceMeasure Of(const class AECDbSlabBase* slab);
};
// The drawing's area scale; false when the drawing has no architectural settings.
AECPROPS_EXPORT bool vyAecAreaScale(const OdDbObject* object, double& scale);
// The Yes/No list of whether the edge style of the slab's outline (perimeter) or holes overhangs;
// "No" when the style or edge style does not open.
AECPROPS_EXPORT CVyVariant vyAecSlabOverhang(const class AECDbSlabBase* slab, bool perimeter);
