#pragma once
// Roof slabs in the palette: ten read-only rows under "Dimensions" (areas at the area scale,
// lengths, overhangs of the style's edge styles, elevations, thickness). No "Comment" row.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyRoofSlabPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyRoofSlabPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}

#define VY_ROOFSLAB_GET(Name)                                                           \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
  VY_ROOFSLAB_GET(GetAreaGross)
  VY_ROOFSLAB_GET(GetAreaNet)
  VY_ROOFSLAB_GET(GetBaselineLength)
  VY_ROOFSLAB_GET(GetBaselineOverhang)
  VY_ROOFSLAB_GET(GetElevationHigh)
  VY_ROOFSLAB_GET(GetElevationLow)
  VY_ROOFSLAB_GET(GetNonBaselineLength)
  VY_ROOFSLAB_GET(GetNonBaselineOverhang)
  VY_ROOFSLAB_GET(GetPerimeter)
  VY_ROOFSLAB_GET(GetThickness)
#undef VY_ROOFSLAB_GET
};

class AECPROPS_EXPORT CVyRoofSlabInfo : public CVyAecPrintObjectInfoPE
{};
