#pragma once
// Window assemblies in the palette: width, height and rise of the assembly; its style's shape,
// frame, mullion and panel (changed for every assembly of the style); the anchor's sill height
// and offsets. Per object: the cell picked in the main grid and in the grid nested in it, with
// its width or height, or the repeated cell size of a grid divided by repetition. The picked
// cell is one pair of numbers for the whole program; picking one does not change the drawing.
#include "Aecprops/Properties/VyAecEntityPE.h"
#include "OdaCommon.h"

class AECPROPS_EXPORT CVyWindowAssemblyPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyWindowAssemblyPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

#define VY_WA_GET(Name)                                                                 \
  static CVyVariant Name(OdRxObject* object, const CVyPropertyDescription* description, \
                         const CVyVariant& extra);
#define VY_WA_SET(Name)                                                                                   \
  static int Name(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value, \
                  const CVyVariant& extra);
#define VY_WA_RO(Name) static bool Name(OdRxObject* object, const CVyPropertyDescription* description);
  VY_WA_GET(GetWidth)
  VY_WA_SET(SetWidth)
  VY_WA_GET(GetHeight)
  VY_WA_SET(SetHeight)
  VY_WA_GET(GetSillHeight)
  VY_WA_SET(SetSillHeight)
  VY_WA_GET(GetShape)
  VY_WA_SET(SetShape)
  VY_WA_RO(IsShapeReadOnly)
  VY_WA_GET(GetFrameWidth)
  VY_WA_SET(SetFrameWidth)
  VY_WA_GET(GetFrameThickness)
  VY_WA_SET(SetFrameThickness)
  VY_WA_GET(GetMullionWidth)
  VY_WA_SET(SetMullionWidth)
  VY_WA_GET(GetMullionThickness)
  VY_WA_SET(SetMullionThickness)
  VY_WA_GET(GetPanelAlignment)
  VY_WA_SET(SetPanelAlignment)
  VY_WA_GET(GetPanelThickness)
  VY_WA_SET(SetPanelThickness)
  VY_WA_RO(IsPanelThicknessReadOnly)
  VY_WA_GET(GetOffsetXDistance)
  VY_WA_SET(SetOffsetXDistance)
  VY_WA_GET(GetOffsetYDistance)
  VY_WA_SET(SetOffsetYDistance)
  // The per-object rows.
  VY_WA_GET(GetDynamicPropertyMainGridCell)
  VY_WA_SET(SetDynamicPropertyMainGridCell)
  VY_WA_RO(IsDynamicPropertyMainGridCellReadOnly)
  VY_WA_GET(GetDynamicPropertyCustomCellWidth)
  VY_WA_SET(SetDynamicPropertyCustomCellWidth)
  VY_WA_RO(IsDynamicPropertyCustomCellWidthReadOnly)
  VY_WA_GET(GetDynamicPropertyCellWidth)
  VY_WA_SET(SetDynamicPropertyCellWidth)
  VY_WA_RO(IsDynamicPropertyCellWidthReadOnly)
  VY_WA_GET(GetDynamicPropertyNestedGridCell)
  VY_WA_SET(SetDynamicPropertyNestedGridCell)
  VY_WA_RO(IsDynamicPropertyNestedGridCellReadOnly)
  VY_WA_GET(GetDynamicPropertyCustomCellHeight)
  VY_WA_SET(SetDynamicPropertyCustomCellHeight)
  VY_WA_RO(IsDynamicPropertyCustomCellHeightReadOnly)
  VY_WA_GET(GetDynamicPropertyCellHeight)
  VY_WA_SET(SetDynamicPropertyCellHeight)
  VY_WA_RO(IsDynamicPropertyCellHeightReadOnly)
  VY_WA_GET(GetDynamicPropertyRise)
  VY_WA_SET(SetDynamicPropertyRise)
  VY_WA_RO(IsDynamicPropertyRiseReadOnly)
#undef VY_WA_GET
#undef VY_WA_SET
#undef VY_WA_RO

  // The picked cell, counted from 1: the column of the main grid and the row of its nested grid.
  static OdUInt32 m_SelectedCellX;
  static OdUInt32 m_SelectedCellZ;
};

// A window assembly's report has no lines of its own, not even the common ones.
class AECPROPS_EXPORT CVyWindowAssemblyInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject*, CVyPrintInfoContext&) override {}
};
