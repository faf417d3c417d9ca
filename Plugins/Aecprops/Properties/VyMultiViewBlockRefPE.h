#pragma once
// Multi-view block references in the palette: their own "Description", and, for one anchored to
// a space, an opening, a mass element or a block reference, that object's main values read live
// (only its comment can be written); the report names the kind of the referenced object.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyMultiViewBlockRefPE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyMultiViewBlockRefPE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;

  static CVyVariant GetDescription(OdRxObject* object, const CVyPropertyDescription* description,
                                   const CVyVariant& extra);
  static int SetDescription(OdRxObject* object, const CVyPropertyDescription* description,
                            const CVyVariant& value, const CVyVariant& extra);
  static CVyVariant GetDynamicPropertyReferenced(OdRxObject* object,
                                                 const CVyPropertyDescription* description,
                                                 const CVyVariant& extra);
  static int SetDynamicPropertyReferenced(OdRxObject* object, const CVyPropertyDescription* description,
                                          const CVyVariant& value, const CVyVariant& extra);
  static bool IsDynamicPropertyReferencedReadOnly(OdRxObject* object,
                                                  const CVyPropertyDescription* description);
};

class AECPROPS_EXPORT CVyMultiViewBlockRefInfo : public CVyAecPrintObjectInfoPE
{
public:
  void PrintObjectInfo(OdRxObject* object, CVyPrintInfoContext& context) override;
};
