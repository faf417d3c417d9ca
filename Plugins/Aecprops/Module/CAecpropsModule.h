#pragma once
// The module "Aecprops": one property provider and one object report for each of 25
// architectural classes, attached to a class only while its family of SDK modules is loaded
// (the program's auto-loader calls registerProperties / unregisterProperties with the family bit).
#include "AECModule.h"
#include "Aecprops/Properties/VyAecProviders.h"
#include "Aecprops/Properties/VyCurtainWallPE.h"
#include "Aecprops/Properties/VyDoorPE.h"
#include "Aecprops/Properties/VyMassElemPE.h"
#include "Aecprops/Properties/VyMultiViewBlockRefPE.h"
#include "Aecprops/Properties/VyOpeningPE.h"
#include "Aecprops/Properties/VyRailingPE.h"
#include "Aecprops/Properties/VyRoofPE.h"
#include "Aecprops/Properties/VyRoofSlabPE.h"
#include "Aecprops/Properties/VySlabPE.h"
#include "Aecprops/Properties/VySpacePE.h"
#include "Aecprops/Properties/VyStairPE.h"
#include "Aecprops/Properties/VyStructuralMemberPE.h"
#include "Aecprops/Properties/VyWallPE.h"
#include "Aecprops/Properties/VyWindowAssemblyPE.h"
#include "Aecprops/Properties/VyWindowPE.h"
#include "Aecprops/Properties/VyZonePE.h"
#include "RxObjectImpl.h"

class AECPROPS_EXPORT CAecpropsModule : public AECModule
{
public:
  void initApp() override;
  void uninitApp() override;
  void registerProperties(int family) override;
  void unregisterProperties(int family) override;

  int registeredFamilies() const { return m_families; }

  // One class of a family: its SDK class, the provider's run-time class and the two objects.
  struct Entry
  {
    int family;
    OdRxClass* (*sdkClass)();
    void (*rxInit)();
    void (*rxUninit)();
    OdRxObject* provider;
    OdRxObject* report;
  };

private:
  std::vector<Entry> entries();

  OdStaticRxObject<CVyBdgElevLinePE> m_bdgElevLinePE;
  OdStaticRxObject<CVyBdgSectionLinePE> m_bdgSectionLinePE;
  OdStaticRxObject<CVyWindowPE> m_windowPE;
  OdStaticRxObject<CVyWindowAssemblyPE> m_windowAssemblyPE;
  OdStaticRxObject<CVyCeilingGridPE> m_ceilingGridPE;
  OdStaticRxObject<CVyColumnGridPE> m_columnGridPE;
  OdStaticRxObject<CVyCurtainWallUnitPE> m_curtainWallUnitPE;
  OdStaticRxObject<CVyCurtainWallLayoutPE> m_curtainWallLayoutPE;
  OdStaticRxObject<CVyDimensionGroupPE> m_dimensionGroupPE;
  OdStaticRxObject<CVy2dSectionPE> m_2dSectionPE;
  OdStaticRxObject<CVyDisplayThemePE> m_displayThemePE;
  OdStaticRxObject<CVyDoorPE> m_doorPE;
  OdStaticRxObject<CVyLayoutGrid3dPE> m_layoutGrid3dPE;
  OdStaticRxObject<CVyOpeningPE> m_openingPE;
  OdStaticRxObject<CVyWallPE> m_wallPE;
  OdStaticRxObject<CVySpacePE> m_spacePE;
  OdStaticRxObject<CVyMultiViewBlockRefPE> m_multiViewBlockRefPE;
  OdStaticRxObject<CVyStructuralMemberPE> m_structuralMemberPE;
  OdStaticRxObject<CVyMassElemPE> m_massElemPE;
  OdStaticRxObject<CVyStairPE> m_stairPE;
  OdStaticRxObject<CVySlabPE> m_slabPE;
  OdStaticRxObject<CVyZonePE> m_zonePE;
  OdStaticRxObject<CVyRailingPE> m_railingPE;
  OdStaticRxObject<CVyRoofPE> m_roofPE;
  OdStaticRxObject<CVyRoofSlabPE> m_roofSlabPE;

  OdStaticRxObject<CVyBdgElevLineInfo> m_bdgElevLineInfo;
  OdStaticRxObject<CVyBdgSectionLineInfo> m_bdgSectionLineInfo;
  OdStaticRxObject<CVyWindowInfo> m_windowInfo;
  OdStaticRxObject<CVyWindowAssemblyInfo> m_windowAssemblyInfo;
  OdStaticRxObject<CVyCeilingGridInfo> m_ceilingGridInfo;
  OdStaticRxObject<CVyColumnGridInfo> m_columnGridInfo;
  OdStaticRxObject<CVyCurtainWallUnitInfo> m_curtainWallUnitInfo;
  OdStaticRxObject<CVyCurtainWallLayoutInfo> m_curtainWallLayoutInfo;
  OdStaticRxObject<CVyDimensionGroupInfo> m_dimensionGroupInfo;
  OdStaticRxObject<CVy2dSectionInfo> m_2dSectionInfo;
  OdStaticRxObject<CVyDisplayThemeInfo> m_displayThemeInfo;
  OdStaticRxObject<CVyDoorInfo> m_doorInfo;
  OdStaticRxObject<CVyLayoutGrid3dInfo> m_layoutGrid3dInfo;
  OdStaticRxObject<CVyOpeningInfo> m_openingInfo;
  OdStaticRxObject<CVyWallInfo> m_wallInfo;
  OdStaticRxObject<CVySpaceInfo> m_spaceInfo;
  OdStaticRxObject<CVyMultiViewBlockRefInfo> m_multiViewBlockRefInfo;
  OdStaticRxObject<CVyStructuralMemberInfo> m_structuralMemberInfo;
  OdStaticRxObject<CVyMassElemInfo> m_massElemInfo;
  OdStaticRxObject<CVyStairInfo> m_stairInfo;
  OdStaticRxObject<CVySlabInfo> m_slabInfo;
  OdStaticRxObject<CVyZoneInfo> m_zoneInfo;
  OdStaticRxObject<CVyRailingInfo> m_railingInfo;
  OdStaticRxObject<CVyRoofInfo> m_roofInfo;
  OdStaticRxObject<CVyRoofSlabInfo> m_roofSlabInfo;

  int m_families = 0;
};
