#pragma once
// Openings in the palette: width, height and rise of the opening itself, its shape, and the
// anchor's sill height and offsets along and across the wall; "Rise" editable for the arched
// shapes. The report adds the sizes and the sill height.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyOpeningPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyOpeningPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

#define VY_OPENING_GET(Name)                                                            \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
#define VY_OPENING_SET(Name)                                                                              \
  static int Name(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value, \
                  const CVyVariant& extra);
#define VY_OPENING_RO(Name) static bool Name(OdRxObject* object, const CVyPropertyDescription* description);
  VY_OPENING_GET(GetWidth)
  VY_OPENING_SET(SetWidth)
  VY_OPENING_GET(GetHeight)
  VY_OPENING_SET(SetHeight)
  VY_OPENING_GET(GetSillHeight)
  VY_OPENING_SET(SetSillHeight)
  VY_OPENING_GET(GetShape)
  VY_OPENING_SET(SetShape)
  VY_OPENING_RO(IsShapeReadOnly)
  VY_OPENING_GET(GetOffsetXDistance)
  VY_OPENING_SET(SetOffsetXDistance)
  VY_OPENING_GET(GetOffsetYDistance)
  VY_OPENING_SET(SetOffsetYDistance)
  VY_OPENING_GET(GetDynamicPropertyRise)
  VY_OPENING_SET(SetDynamicPropertyRise)
  VY_OPENING_RO(IsDynamicPropertyRiseReadOnly)
#undef VY_OPENING_GET
#undef VY_OPENING_SET
#undef VY_OPENING_RO
};

class AECPROPS_EXPORT CVyOpeningInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};

// The thirteen shapes of openings, windows and window assemblies, tags 0 to 12 in order.
AECPROPS_EXPORT CVyVariant vyAecShapeChoice(int currentShape);
// The chosen shape; false for a value that is not one of the thirteen.
AECPROPS_EXPORT bool vyAecChosenShape(const CVyVariant& value, int& shape);
// Shapes whose rise can be set: arch, trapezoid, gothic and peak pentagon.
AECPROPS_EXPORT bool vyAecShapeHasRise(int shape);
