/*
 * Declares, through one macro, a pair of classes for each architectural class: a palette provider
 * and an object report. The provider's naming and listing calls get their bodies from a matching
 * macro in the source file, so a pair added here needs a definition line there. The report has an
 * empty body and takes its whole behaviour from its base.
 */
#pragma once
// The providers and reports that give an architectural class its name in the palette and its
// place in the object report, with the generic rows of the base only.
#include "Aecprops/Properties/VyAecEntityPE.h"

// The Info class is left without its semicolon, which the one after each use supplies.
// HasDynamicProperties answers true for any object while GetPropertyNamesDynamic does nothing, so
// asking for per-object rows is valid and adds none.
#define VY_AEC_DECLARE_PROVIDER(Provider, Info)                                                   \
  class AECPROPS_EXPORT Provider : public CVyAecEntityPE                                          \
  {                                                                                               \
    ODRX_DECLARE_MEMBERS(Provider);                                                               \
                                                                                                  \
  public:                                                                                         \
    CVyString GetClassName(OdRxObject* object) override;                                          \
    void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container,             \
                          OdRxClass* objectClass, OdRxClass* extensionClass, bool flag) override; \
    bool HasDynamicProperties(OdRxObject*) override { return true; }                              \
    void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}           \
  };                                                                                              \
  class AECPROPS_EXPORT Info : public CVyAecPrintObjectInfoPE                                     \
  {}

// Family 1.
VY_AEC_DECLARE_PROVIDER(CVyDisplayThemePE, CVyDisplayThemeInfo);
VY_AEC_DECLARE_PROVIDER(CVyLayoutGrid3dPE, CVyLayoutGrid3dInfo);
VY_AEC_DECLARE_PROVIDER(CVy2dSectionPE, CVy2dSectionInfo);
// Family 2.
VY_AEC_DECLARE_PROVIDER(CVyBdgElevLinePE, CVyBdgElevLineInfo);
VY_AEC_DECLARE_PROVIDER(CVyBdgSectionLinePE, CVyBdgSectionLineInfo);
VY_AEC_DECLARE_PROVIDER(CVyCeilingGridPE, CVyCeilingGridInfo);
// Family 4.
VY_AEC_DECLARE_PROVIDER(CVyColumnGridPE, CVyColumnGridInfo);
// Family 8.
VY_AEC_DECLARE_PROVIDER(CVyDimensionGroupPE, CVyDimensionGroupInfo);
