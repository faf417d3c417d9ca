#pragma once
// Roofs in the palette: the overhang shared by every edge ("*VARIES*" when they differ) and the
// thickness, both read-only; no "Comment" row.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyRoofPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyRoofPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}

  static CVyVariant GetOverhang(OdRxObject* object, const CVyPropertyDescription* description,
                                const CVyVariant& extra);
  static CVyVariant GetThickness(OdRxObject* object, const CVyPropertyDescription* description,
                                 const CVyVariant& extra);
};

class AECPROPS_EXPORT CVyRoofInfo : public CVyAecPrintObjectInfoPE
{};
