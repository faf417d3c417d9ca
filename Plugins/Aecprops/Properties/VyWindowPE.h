#pragma once
// Windows in the palette: the window's size, bottom sash, opening and where it measures to; its
// style's shape and type, frame, sash and glass, changed for every window of the style; the
// anchor's sill height and offsets; "Rise" for every window, editable for the arched shapes.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyWindowPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyWindowPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

#define VY_WINDOW_GET(Name)                                                             \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
#define VY_WINDOW_SET(Name)                                                                               \
  static int Name(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value, \
                  const CVyVariant& extra);
#define VY_WINDOW_RO(Name) static bool Name(OdRxObject* object, const CVyPropertyDescription* description);
  VY_WINDOW_GET(GetWidth)
  VY_WINDOW_SET(SetWidth)
  VY_WINDOW_GET(GetHeight)
  VY_WINDOW_SET(SetHeight)
  VY_WINDOW_GET(GetSillHeight)
  VY_WINDOW_SET(SetSillHeight)
  VY_WINDOW_GET(GetShape)
  VY_WINDOW_SET(SetShape)
  VY_WINDOW_RO(IsShapeReadOnly)
  VY_WINDOW_GET(GetType)
  VY_WINDOW_SET(SetType)
  VY_WINDOW_GET(GetLeaf)
  VY_WINDOW_SET(SetLeaf)
  VY_WINDOW_RO(IsLeafReadOnly)
  VY_WINDOW_GET(GetOpenPercent)
  VY_WINDOW_SET(SetOpenPercent)
  VY_WINDOW_GET(GetFrameWidth)
  VY_WINDOW_SET(SetFrameWidth)
  VY_WINDOW_GET(GetFrameThickness)
  VY_WINDOW_SET(SetFrameThickness)
  VY_WINDOW_RO(IsFrameThicknessReadOnly)
  VY_WINDOW_GET(GetAutoAdjustFrame)
  VY_WINDOW_SET(SetAutoAdjustFrame)
  VY_WINDOW_GET(GetSashWidth)
  VY_WINDOW_SET(SetSashWidth)
  VY_WINDOW_GET(GetSashThickness)
  VY_WINDOW_SET(SetSashThickness)
  VY_WINDOW_GET(GetGlassThickness)
  VY_WINDOW_SET(SetGlassThickness)
  VY_WINDOW_RO(IsGlassThicknessReadOnly)
  VY_WINDOW_GET(GetOffsetXDistance)
  VY_WINDOW_SET(SetOffsetXDistance)
  VY_WINDOW_GET(GetOffsetYDistance)
  VY_WINDOW_SET(SetOffsetYDistance)
  VY_WINDOW_GET(GetMeasureTo)
  VY_WINDOW_SET(SetMeasureTo)
  VY_WINDOW_GET(GetDynamicPropertyRise)
  VY_WINDOW_SET(SetDynamicPropertyRise)
  VY_WINDOW_RO(IsDynamicPropertyRiseReadOnly)
#undef VY_WINDOW_GET
#undef VY_WINDOW_SET
#undef VY_WINDOW_RO

  // The (tag, text) rows of the type list, tags 1 to 15.
  static std::vector<std::pair<int, const char*>> Types();
};

class AECPROPS_EXPORT CVyWindowInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};
