#pragma once
// Spaces in the palette: room name, description, comment and height, editable; area, perimeter
// and volume from the schedule values, read-only. The report adds the overall height and the
// base area, perimeter and volume.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVySpacePE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVySpacePE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}

#define VY_SPACE_GET(Name)                                                              \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
#define VY_SPACE_SET(Name)                                                                                \
  static int Name(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value, \
                  const CVyVariant& extra);
  VY_SPACE_GET(GetName)
  VY_SPACE_SET(SetName)
  VY_SPACE_GET(GetDescription)
  VY_SPACE_SET(SetDescription)
  VY_SPACE_GET(GetHeight)
  VY_SPACE_SET(SetHeight)
  VY_SPACE_GET(GetArea)
  VY_SPACE_GET(GetPerimeter)
  VY_SPACE_GET(GetVolume)
#undef VY_SPACE_GET
#undef VY_SPACE_SET
};

class AECPROPS_EXPORT CVySpaceInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};
