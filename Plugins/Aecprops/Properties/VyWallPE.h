#pragma once
// Walls in the palette: geometry, cleanups and their per-end radius overrides, bound spaces, the
// roof line and its vertices, and the areas and volumes a schedule reads.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyWallPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyWallPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;
};

class AECPROPS_EXPORT CVyWallInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};
