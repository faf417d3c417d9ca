#pragma once
// Stairs in the palette: height, width, run length, risers and the thicknesses kept in the
// stair's style, the read-only riser height and tread depth, whether the flight ends with a
// landing, and how the plan shows risers, treads and the whole stair; the landing and staircase
// widths only for the stairs that have them. No "Comment" row (the report prints the comment).
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyStairPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyStairPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

#define VY_STAIR_GET(Name)                                                              \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
#define VY_STAIR_SET(Name)                                                                                \
  static int Name(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value, \
                  const CVyVariant& extra);
  VY_STAIR_GET(GetHeight)
  VY_STAIR_SET(SetHeight)
  VY_STAIR_GET(GetWidth)
  VY_STAIR_SET(SetWidth)
  VY_STAIR_GET(GetNosingLength)
  VY_STAIR_SET(SetNosingLength)
  VY_STAIR_GET(GetLength)
  VY_STAIR_SET(SetLength)
  VY_STAIR_GET(GetNumOfRisers)
  VY_STAIR_SET(SetNumOfRisers)
  VY_STAIR_GET(GetTreadThickness)
  VY_STAIR_SET(SetTreadThickness)
  VY_STAIR_GET(GetRiserThickness)
  VY_STAIR_SET(SetRiserThickness)
  VY_STAIR_GET(GetRiserHeight)
  VY_STAIR_GET(GetTreadDepth)
  VY_STAIR_GET(GetIsLanding)
  VY_STAIR_SET(SetIsLanding)
  VY_STAIR_GET(GetShowEntireStair)
  VY_STAIR_SET(SetShowEntireStair)
  VY_STAIR_GET(GetShowRisers)
  VY_STAIR_SET(SetShowRisers)
  VY_STAIR_GET(GetShowTreads)
  VY_STAIR_SET(SetShowTreads)
  VY_STAIR_GET(GetDynamicPropertyLandingThickness)
  VY_STAIR_SET(SetDynamicPropertyLandingThickness)
  VY_STAIR_GET(GetDynamicPropertyLandingDepth)
  VY_STAIR_SET(SetDynamicPropertyLandingDepth)
  VY_STAIR_GET(GetDynamicPropertyStaircaseWidth)
  VY_STAIR_SET(SetDynamicPropertyStaircaseWidth)
#undef VY_STAIR_GET
#undef VY_STAIR_SET
  static bool IsDynamicPropertyLandingThicknessReadOnly(OdRxObject* object, const CVyPropertyDescription*);
  static bool IsDynamicPropertyLandingDepthReadOnly(OdRxObject* object, const CVyPropertyDescription*);
  static bool IsDynamicPropertyStaircaseWidthReadOnly(OdRxObject* object, const CVyPropertyDescription*);
};

class AECPROPS_EXPORT CVyStairInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};
