#pragma once

#include "Assocpattern/Service/assocpattern_export.h"
#include "cvyproperties.h"

// The palette's extension of block references while the module is loaded. It takes the place of
// the extension OdDbBlockReference carried (kept as the replaced extension, the predecessor in
// the property kit's chain, given back at Uninit): an array lists the replaced extension's rows
// and then its own parameters in the group "Misc"; every other block reference, and every array
// while a reference or block is edited in place, is answered by the replaced extension.
class ASSOCPATTERN_EXPORT CAssocpatternBlockReferencePE : public CVyPropertyPEImpl
{
  ODRX_DECLARE_MEMBERS(CAssocpatternBlockReferencePE);

public:
  void Init();
  void Uninit();
  // The replaced extension: what OdDbBlockReference answered at Init (or, without one, what its
  // parent class answers); null when none.
  CVyPropertyBase* GetOriginal() const;

  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject* object) override;
  CVyPropertyBase* GetPropertyPEOverride(OdRxObject* object) override;
  // Adds the array rows to a listing that holds the replaced extension's rows already, else the
  // whole listing.
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;
  void GetPropertyNamesDynamicImpl(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                   OdRxClass* objectClass, OdRxClass* extensionClass, bool flag) override;

  // Appends the rows of the array's kind; nothing for an object that is no array.
  static void displayArrayAssociativeProperties(OdRxObject* object, CVyPropertiesContainerImpl*& container);

  // The rows' callbacks. Set answers 5100 when the value was taken (or there was nothing to do),
  // -5001 when it was refused; a value that must be non-zero tells so in a box titled "Error".
  static CVyVariant GetDynamicPropertyValue(OdRxObject* object, const CVyPropertyDescription* description,
                                            const CVyVariant& extra);
  static int SetDynamicPropertyValue(OdRxObject* object, const CVyPropertyDescription* description,
                                     const CVyVariant& value, const CVyVariant& extra);
  static bool IsDynamicPropertyReadOnly(OdRxObject* object, const CVyPropertyDescription* description);
};
