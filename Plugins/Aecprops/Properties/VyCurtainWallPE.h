#pragma once
// Curtain wall units and layouts in the palette: size, cell and edge counts and base-curve
// radius of the grid assembly, all read-only; no "Comment" row.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyCurtainWallUnitPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyCurtainWallUnitPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}
};

class AECPROPS_EXPORT CVyCurtainWallLayoutPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyCurtainWallLayoutPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}
};

class AECPROPS_EXPORT CVyCurtainWallUnitInfo : public CVyAecPrintObjectInfoPE
{};
class AECPROPS_EXPORT CVyCurtainWallLayoutInfo : public CVyAecPrintObjectInfoPE
{};
