/*
 * Attaches property providers and object reports to SDK classes, one family at a time, and takes
 * them off again. A fixed table says which classes belong to which family; registering walks the
 * table and records an undo step for what it does. Init's work and each family have their own
 * registration object, so a family can go without disturbing the others. Init should come before
 * any family, since it sets up the property kit and the base class.
 */
#include "VyAecpropsModuleRegistry.h"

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
#include "RxClass.h"
#include "StaticRxObject.h"
#include "cvyregistrationsteps.h"

#include <map>

namespace
{
// One class of a family: its SDK class, the provider's run-time class and the two objects.
struct Entry
{
  // One bit, compared for equality: a combined value such as 3 matches no row, so families are
  // passed one per call.
  int family;
  // A function and not its result, so the class descriptor is asked for only when the family is
  // registered.
  OdRxClass* (*sdkClass)();
  void (*rxInit)();
  void (*rxUninit)();
  // Both objects come from VyStaticObject and are shared by every registration; undoing one
  // detaches them and does not delete them.
  OdRxObject* provider;
  OdRxObject* report;
};

// Builds the class names by pasting: the name Door gives CVyDoorPE and CVyDoorInfo, and 2dSection
// gives CVy2dSectionPE, which is valid because the digit does not come first. The lambda captures
// nothing and so converts to a plain function pointer.
#define AEC_ENTRY(family, Sdk, Name)                                               \
  Entry                                                                            \
  {                                                                                \
    family, &Sdk::desc, [] { CVy##Name##PE::rxInit(); }, &CVy##Name##PE::rxUninit, \
      VyStaticObject<CVy##Name##PE>(), VyStaticObject<CVy##Name##Info>()           \
  }

// The classes in the order they are handled, family by family.
const std::vector<Entry>& entries()
{
  // Built on the first call, not at load time, and constant afterwards.
  static const std::vector<Entry> list = {
    AEC_ENTRY(1, AECDbDisplayTheme, DisplayTheme),
    AEC_ENTRY(1, AECDbLayoutGrid3d, LayoutGrid3d),
    AEC_ENTRY(1, AECDbMvBlockRef, MultiViewBlockRef),
    AEC_ENTRY(1, AECDbMassElem, MassElem),
    AEC_ENTRY(1, AECDb2dSection, 2dSection),
    AEC_ENTRY(2, AECDbBdgElevLine, BdgElevLine),
    AEC_ENTRY(2, AECDbBdgSectionLine, BdgSectionLine),
    AEC_ENTRY(2, AECDbCeilingGrid, CeilingGrid),
    AEC_ENTRY(2, AECDbCurtainWallUnit, CurtainWallUnit),
    AEC_ENTRY(2, AECDbCurtainWallLayout, CurtainWallLayout),
    AEC_ENTRY(2, AECDbDoor, Door),
    AEC_ENTRY(2, AECDbWindow, Window),
    AEC_ENTRY(2, AECDbWindowAssembly, WindowAssembly),
    AEC_ENTRY(2, AECDbOpening, Opening),
    AEC_ENTRY(2, AECDbWall, Wall),
    AEC_ENTRY(2, AECDbSpace, Space),
    AEC_ENTRY(2, AECDbStair, Stair),
    AEC_ENTRY(2, AECDbSlab, Slab),
    AEC_ENTRY(2, AECDbZone, Zone),
    AEC_ENTRY(2, AECDbRailing, Railing),
    AEC_ENTRY(2, AECDbRoof, Roof),
    AEC_ENTRY(2, AECDbRoofSlab, RoofSlab),
    AEC_ENTRY(4, AECDbColumnGrid, ColumnGrid),
    AEC_ENTRY(4, AECSDbMember, StructuralMember),
    AEC_ENTRY(8, AECDbDimensionGroup, DimensionGroup),
  };
  return list;
}
#undef AEC_ENTRY

// The registrations keep nothing of their own but their steps.
struct Nothing
{};
// What Init did, and each family's registration by its bit.
CVyModuleRegistration<Nothing> s_init;
// An entry stays in the map after its family is unregistered; whether Get() returns null tells the
// two states apart.
std::map<int, CVyModuleRegistration<Nothing>> s_families;

void registerFamily(int family, CVyRegistrationSteps& steps)
{
  for (const Entry& e : entries()) {
    if (e.family != family)
      continue;
    e.rxInit();
    // Recorded right after rxInit() succeeds. Undo runs backwards, so the provider is detached
    // from the SDK class before its run-time class is removed.
    steps.Done(e.rxUninit);
    // What was attached before is released at once: the module's provider takes its place.
    if (OdRxClass* cls = e.sdkClass()) {
      // Recorded before the two addX() calls, so a failure in the second still takes back the
      // first. The delX() calls also clear the places that addX() fills.
      steps.Done([cls] {
        cls->delX(CVyPropertyBase::desc());
        cls->delX(CVyPrintObjectInfoPE::desc());
      });
      cls->addX(CVyPropertyBase::desc(), e.provider);
      cls->addX(CVyPrintObjectInfoPE::desc(), e.report);
    }
  }
}
} // namespace

namespace VyAecpropsModuleRegistry
{
void Init()
{
  s_init.Init([](Nothing&, CVyRegistrationSteps& steps) {
    vyPropertyKitInit();
    steps.Done([] { vyPropertyKitUninit(); });
    CVyAecEntityPE::rxInit();
    steps.Done([] { CVyAecEntityPE::rxUninit(); });
  });
}

void Uninit()
{
  // Families go first because their providers rest on the kit and base class that Init's undo
  // removes.
  for (int family : {1, 2, 4, 8})
    UnregisterFamily(family);
  s_init.Uninit();
}

bool IsInitialized() { return s_init.Get() != nullptr; }

void RegisterFamily(int family)
{
  // The index operator creates the family's registration on first use.
  s_families[family].Init([family](Nothing&, CVyRegistrationSteps& steps) { registerFamily(family, steps); });
}

void UnregisterFamily(int family)
{
  // Uses find() so that a family never registered leaves no empty entry behind.
  auto found = s_families.find(family);
  if (found != s_families.end())
    found->second.Uninit();
}

int RegisteredFamilies()
{
  // With families 1 and 4 registered the result is 1 | 4 = 5.
  int bits = 0;
  for (const auto& family : s_families)
    if (family.second.Get())
      bits |= family.first;
  return bits;
}

// Counts table rows whether registered or not: 5 + 17 + 2 + 1 = 25.
int ClassCount() { return int(entries().size()); }
} // namespace VyAecpropsModuleRegistry
