#pragma once
// Mass elements in the palette: description, height, width and depth, all editable (sizes
// greater than 0); the report prints the three sizes.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyMassElemPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyMassElemPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;

#define VY_MASS_ROW(Get, Set)                                                                            \
  static CVyVariant Get(OdRxObject* object, const CVyPropertyDescription* description,                   \
                        const CVyVariant& extra);                                                        \
  static int Set(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value, \
                 const CVyVariant& extra);
  VY_MASS_ROW(GetDescription, SetDescription)
  VY_MASS_ROW(GetHeight, SetHeight)
  VY_MASS_ROW(GetWidth, SetWidth)
  VY_MASS_ROW(GetDepth, SetDepth)
#undef VY_MASS_ROW
};

class AECPROPS_EXPORT CVyMassElemInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};
