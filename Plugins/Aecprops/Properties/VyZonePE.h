#pragma once
// Zones in the palette: the name (editable), the schedule's areas, perimeters and volume of the
// zone's spaces and zones, the calculation modifiers (paragraph by paragraph) and the numbers of
// spaces and zones, read-only. No "Comment" row.
#include "Aecprops/Properties/VyAecEntityPE.h"

class AECPROPS_EXPORT CVyZonePE : public CVyAecEntityPE
{
  ODRX_DECLARE_MEMBERS(CVyZonePE);

public:
  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject*) override { return true; }
  void GetPropertyNamesDynamic(OdRxObject*, CVyPropertiesContainerImpl*&) override {}

  static CVyVariant GetName(OdRxObject* object, const CVyPropertyDescription* description,
                            const CVyVariant& extra);
  static int SetName(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value,
                     const CVyVariant& extra);
  static CVyVariant GetCalculationModifier(OdRxObject* object, const CVyPropertyDescription* description,
                                           const CVyVariant& extra);
  static CVyVariant GetNumberOfSpaces(OdRxObject* object, const CVyPropertyDescription* description,
                                      const CVyVariant& extra);
  static CVyVariant GetNumberOfZones(OdRxObject* object, const CVyPropertyDescription* description,
                                     const CVyVariant& extra);
};

class AECPROPS_EXPORT CVyZoneInfo : public CVyAecPrintObjectInfoPE
{};

// A zone's automatic (schedule) value by name, as a length; empty for what is not a readable zone.
AECPROPS_EXPORT CVyVariant ExtractZoneAutomaticDimension(const OdDbObject* object, const OdString& name);
