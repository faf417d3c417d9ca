/*
 * Implements the palette providers for classes that show only generic rows. Each use of the macro
 * below yields the runtime class registration, a row list of its own in an anonymous namespace, a
 * class name with a fallback text, and a listing that runs the parent's listing first and the
 * shared static-row step second. The builder passed to that step is null, so no rows come from
 * here, and a passed class test leads on to the per-object step, which the header leaves empty.
 */
#include "Aecprops/Properties/VyAecProviders.h"

#include "AECDbGridAssembly.h"
#include "AECDbMember.h"
#include "AECDbOpening.h"
#include "AECDbSlab.h"
#include "AECDbSpace.h"
#include "AECDbWindowAssembly.h"
#include "RxObjectImpl.h"

// Parent is CVyAecEntityPE for the classes whose palette begins with "Comment", CVyEntityPE for
// the others. None of these lists gets a row of its own.
#define VY_AEC_DEFINE_PROVIDER(Provider, SdkClass, Text, Parent)                                \
  ODRX_DEFINE_MEMBERS(Provider, CVyAecEntityPE)                                                 \
  namespace                                                                                     \
  {                                                                                             \
  CVyAecEntityPE::RowList s_Names_##Provider;                                                   \
  }                                                                                             \
  CVyString Provider::GetClassName(OdRxObject* object) { return ClassNameOr(object, Text); }    \
  void Provider::GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,   \
                                  OdRxClass* objectClass, OdRxClass* extensionClass, bool flag) \
  {                                                                                             \
    container = nullptr;                                                                        \
    Parent::GetPropertyNames(object, container, objectClass, extensionClass, flag);             \
    if (AddStaticRows(container, objectClass, extensionClass, flag, desc(), SdkClass::desc(),   \
                      s_Names_##Provider, nullptr))                                             \
      GetPropertyNamesDynamic(object, container);                                               \
  }

// Each use here passes CVyEntityPE as Parent, so the qualified call skips the listing of
// CVyAecEntityPE, although the C++ and runtime base is CVyAecEntityPE either way. The provider's
// name is pasted into the name of its list, so it has to be a plain identifier, used once in this
// file.
VY_AEC_DEFINE_PROVIDER(CVyDisplayThemePE, AECDbDisplayTheme, "DisplayTheme", CVyEntityPE)
VY_AEC_DEFINE_PROVIDER(CVyLayoutGrid3dPE, AECDbLayoutGrid3d, "LayoutGrid3D", CVyEntityPE)
VY_AEC_DEFINE_PROVIDER(CVy2dSectionPE, AECDb2dSection, "2DSection", CVyEntityPE)
VY_AEC_DEFINE_PROVIDER(CVyBdgElevLinePE, AECDbBdgElevLine, "BdgElevLine", CVyEntityPE)
VY_AEC_DEFINE_PROVIDER(CVyBdgSectionLinePE, AECDbBdgSectionLine, "BdgSectionLine", CVyEntityPE)
VY_AEC_DEFINE_PROVIDER(CVyCeilingGridPE, AECDbCeilingGrid, "CeilingGrid", CVyEntityPE)
VY_AEC_DEFINE_PROVIDER(CVyColumnGridPE, AECDbColumnGrid, "ColumnGrid", CVyEntityPE)
VY_AEC_DEFINE_PROVIDER(CVyDimensionGroupPE, AECDbDimensionGroup, "DimensionGroup", CVyEntityPE)
