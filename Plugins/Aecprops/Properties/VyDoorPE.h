#pragma once
// Doors in the palette: the door's size, leaf, opening and where it measures to; its style's
// shape and type (each list offering what the other admits), frame, stop and panel, changed for
// every door of the style; the anchor's offsets along and across the wall and its threshold
// height; "Rise" for every door, editable for the arched shapes.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyDoorPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyDoorPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

#define VY_DOOR_GET(Name)                                                               \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
#define VY_DOOR_SET(Name)                                                                                 \
  static int Name(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value, \
                  const CVyVariant& extra);
#define VY_DOOR_RO(Name) static bool Name(OdRxObject* object, const CVyPropertyDescription* description);
  VY_DOOR_GET(GetWidth)
  VY_DOOR_SET(SetWidth)
  VY_DOOR_GET(GetHeight) VY_DOOR_SET(SetHeight) VY_DOOR_GET(GetThresholdHeight)
    VY_DOOR_SET(SetThresholdHeight) VY_DOOR_GET(GetShape) VY_DOOR_SET(SetShape) VY_DOOR_RO(IsShapeReadOnly)
      VY_DOOR_GET(GetType) VY_DOOR_SET(SetType) VY_DOOR_GET(GetLeaf) VY_DOOR_SET(SetLeaf)
        VY_DOOR_RO(IsLeafReadOnly) VY_DOOR_GET(GetOpenPercent) VY_DOOR_SET(SetOpenPercent)
          VY_DOOR_GET(GetFrameWidth) VY_DOOR_SET(SetFrameWidth) VY_DOOR_GET(GetFrameThickness)
            VY_DOOR_SET(SetFrameThickness) VY_DOOR_RO(IsFrameThicknessReadOnly)
              VY_DOOR_GET(GetAutoAdjustFrame) VY_DOOR_SET(SetAutoAdjustFrame) VY_DOOR_GET(GetStopWidth)
                VY_DOOR_SET(SetStopWidth) VY_DOOR_GET(GetStopThickness) VY_DOOR_SET(SetStopThickness)
                  VY_DOOR_GET(GetDoorThickness) VY_DOOR_SET(SetDoorThickness) VY_DOOR_GET(GetOffsetXDistance)
                    VY_DOOR_SET(SetOffsetXDistance) VY_DOOR_GET(GetOffsetYDistance)
                      VY_DOOR_SET(SetOffsetYDistance) VY_DOOR_GET(GetMeasureTo) VY_DOOR_SET(SetMeasureTo)
                        VY_DOOR_GET(GetDynamicPropertyRise) VY_DOOR_SET(SetDynamicPropertyRise)
                          VY_DOOR_RO(IsDynamicPropertyRiseReadOnly)
#undef VY_DOOR_GET
#undef VY_DOOR_SET
#undef VY_DOOR_RO

    // The (tag, text) rows the lists offer: shapes for a door type, types for a door shape.
    static std::vector<std::pair<int, const char*>> ShapesFor(int doorType);
  static std::vector<std::pair<int, const char*>> TypesFor(int doorShape);
};

class AECPROPS_EXPORT CVyDoorInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};

class AECDbGeo;
// The offset of an object's anchor on one axis (0 X, 1 Y, 2 Z); 0 when it is not held on a curve.
AECPROPS_EXPORT double vyAecAnchorOffset(const AECDbGeo* object, int axis);
// Writes it; false (nothing written) when the object is not held on a curve.
AECPROPS_EXPORT bool vyAecSetAnchorOffset(const AECDbGeo* object, int axis, double value);
