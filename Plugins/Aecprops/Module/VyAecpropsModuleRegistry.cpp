#include "Aecprops/Module/CAecpropsModule.h"

#include "AECDbGridAssembly.h"
#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbRailing.h"
#include "AECDbRoof.h"
#include "AECDbSlab.h"
#include "AECDbSpace.h"
#include "AECDbStair.h"
#include "AECDbWall.h"
#include "AECDbWindowAssembly.h"
#include "RxClass.h"

#define AEC_ENTRY(family, Sdk, Provider, member)                                                            \
  Entry                                                                                                     \
  {                                                                                                         \
    family, &Sdk::desc, [] { Provider::rxInit(); }, &Provider::rxUninit, &m_##member##PE, &m_##member##Info \
  }

// The classes in the order they are handled, family by family.
std::vector<CAecpropsModule::Entry> CAecpropsModule::entries()
{
  return {
    AEC_ENTRY(1, AECDbDisplayTheme, CVyDisplayThemePE, displayTheme),
    AEC_ENTRY(1, AECDbLayoutGrid3d, CVyLayoutGrid3dPE, layoutGrid3d),
    AEC_ENTRY(1, AECDbMvBlockRef, CVyMultiViewBlockRefPE, multiViewBlockRef),
    AEC_ENTRY(1, AECDbMassElem, CVyMassElemPE, massElem),
    AEC_ENTRY(1, AECDb2dSection, CVy2dSectionPE, 2dSection),
    AEC_ENTRY(2, AECDbBdgElevLine, CVyBdgElevLinePE, bdgElevLine),
    AEC_ENTRY(2, AECDbBdgSectionLine, CVyBdgSectionLinePE, bdgSectionLine),
    AEC_ENTRY(2, AECDbCeilingGrid, CVyCeilingGridPE, ceilingGrid),
    AEC_ENTRY(2, AECDbCurtainWallUnit, CVyCurtainWallUnitPE, curtainWallUnit),
    AEC_ENTRY(2, AECDbCurtainWallLayout, CVyCurtainWallLayoutPE, curtainWallLayout),
    AEC_ENTRY(2, AECDbDoor, CVyDoorPE, door),
    AEC_ENTRY(2, AECDbWindow, CVyWindowPE, window),
    AEC_ENTRY(2, AECDbWindowAssembly, CVyWindowAssemblyPE, windowAssembly),
    AEC_ENTRY(2, AECDbOpening, CVyOpeningPE, opening),
    AEC_ENTRY(2, AECDbWall, CVyWallPE, wall),
    AEC_ENTRY(2, AECDbSpace, CVySpacePE, space),
    AEC_ENTRY(2, AECDbStair, CVyStairPE, stair),
    AEC_ENTRY(2, AECDbSlab, CVySlabPE, slab),
    AEC_ENTRY(2, AECDbZone, CVyZonePE, zone),
    AEC_ENTRY(2, AECDbRailing, CVyRailingPE, railing),
    AEC_ENTRY(2, AECDbRoof, CVyRoofPE, roof),
    AEC_ENTRY(2, AECDbRoofSlab, CVyRoofSlabPE, roofSlab),
    AEC_ENTRY(4, AECDbColumnGrid, CVyColumnGridPE, columnGrid),
    AEC_ENTRY(4, AECSDbMember, CVyStructuralMemberPE, structuralMember),
    AEC_ENTRY(8, AECDbDimensionGroup, CVyDimensionGroupPE, dimensionGroup),
  };
}

void CAecpropsModule::initApp()
{
  vyPropertyKitInit();
  CVyAecEntityPE::rxInit();
}

void CAecpropsModule::uninitApp()
{
  for (int family : {1, 2, 4, 8})
    unregisterProperties(family);
  CVyAecEntityPE::rxUninit();
  vyPropertyKitUninit();
}

void CAecpropsModule::registerProperties(int family)
{
  if (m_families & family)
    return;
  for (const Entry& e : entries()) {
    if (e.family != family)
      continue;
    e.rxInit();
    // What was attached before is released at once: the module's provider takes its place.
    if (OdRxClass* cls = e.sdkClass()) {
      cls->addX(CVyPropertyBase::desc(), e.provider);
      cls->addX(CVyPrintObjectInfoPE::desc(), e.report);
    }
  }
  m_families |= family;
}

void CAecpropsModule::unregisterProperties(int family)
{
  if (!(m_families & family))
    return;
  for (const Entry& e : entries()) {
    if (e.family != family)
      continue;
    if (OdRxClass* cls = e.sdkClass()) {
      cls->delX(CVyPropertyBase::desc());
      cls->delX(CVyPrintObjectInfoPE::desc());
    }
    e.rxUninit();
  }
  m_families &= ~family;
}
