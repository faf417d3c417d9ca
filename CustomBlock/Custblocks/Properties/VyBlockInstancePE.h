#pragma once

#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvyproperties.h"

#include <vector>

// One "Custom" row of a reference of a customizable block: the value at one value index of one
// parameter of the reference's own graph. Numbers of distances and positions read times the
// reference's X scale and are written divided by it; angles are neither. A value set with a list
// reads as a choice list of its values; flip, visibility and lookup states read as choice lists of
// their states.
class CUSTBLOCKS_EXPORT CVyCustBlockPropertyDescription : public CVyPropertyDescriptionImpl
{
public:
  // The rows of one parameter, in value index order; none when it hides its properties or is
  // hidden. The caller owns the rows.
  static std::vector<CVyCustBlockPropertyDescription*> Create(const CVyCustBlockParameter* parameter);

  using CVyPropertyDescriptionImpl::GetValue;
  using CVyPropertyDescriptionImpl::SetValue;
  // Empty when there is no parameter, value set or current value.
  CVyVariant GetValue(const CVyCustBlockParameter* parameter, double scale) const;
  // False, with the parameter unchanged, for a null value, a value of the wrong kind, a choice
  // outside the list, a scale within 1e-10 of 0, or a value the parameter refuses.
  bool SetValue(CVyCustBlockParameter* parameter, const CVyVariant& value, double scale) const;

  int GetElementId() const { return m_elementId; }
  unsigned GetValueIndex() const { return m_valueIndex; }
  bool IsDescriptionReadOnly() const { return m_readOnly; }

private:
  int m_elementId = 0;
  unsigned m_valueIndex = 0;
  bool m_readOnly = false;
};

// The palette's extension of block references while the module is loaded. It takes the place of
// the extension OdDbBlockReference had (kept as the wrapped extension, the predecessor in the
// property kit's chain, and given back at Uninit): references of customizable blocks list the
// wrapped extension's rows and then one "Custom" row per value their parameters offer (visibility
// first; none for a reference scaled unevenly); every other reference is handed to the wrapped
// extension. A write goes to the reference's own graph through the editor helper, which gives the
// reference a block of its own first when it shares one, and evaluates and stores the reference's
// state when it ends.
class CUSTBLOCKS_EXPORT CVyPropertyBlockInstancePE : public CVyPropertyPEImpl
{
  ODRX_DECLARE_MEMBERS(CVyPropertyBlockInstancePE);

public:
  // The module's one extension, alive for the whole process.
  static CVyPropertyBlockInstancePE& Module();

  void Init();
  void Uninit();
  // The wrapped extension: the one OdDbBlockReference answered at Init; null when none.
  CVyPropertyBase* GetOriginal() const;

  CVyString GetClassName(OdRxObject* object) override;
  void GetPropertyNames(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                        OdRxClass* extensionClass, bool flag) override;
  bool HasDynamicProperties(OdRxObject* object) override;
  CVyPropertyBase* GetPropertyPEOverride(OdRxObject* object) override;
  // Adds the custom rows to a listing that holds the wrapped extension's rows already, else the
  // whole listing.
  void GetPropertyNamesDynamic(OdRxObject* object, CVyPropertiesContainerImpl*& container) override;
  void GetPropertyNamesDynamicImpl(OdRxObject* object, CVyPropertiesContainerImpl*& container,
                                   OdRxClass* objectClass, OdRxClass* extensionClass, bool flag) override;

  static CVyVariant GetDynamicPropertyCustomBlock(OdRxObject* object,
                                                  const CVyPropertyDescription* description,
                                                  const CVyVariant& extra);
  static int SetDynamicPropertyCustomBlock(OdRxObject* object, const CVyPropertyDescription* description,
                                           const CVyVariant& value, const CVyVariant& extra);
  static bool IsDynamicPropertyCustomBlockReadOnly(OdRxObject* object,
                                                   const CVyPropertyDescription* description);

private:
  void AddCustomRows(OdRxObject* object, CVyPropertiesContainerImpl*& container, OdRxClass* objectClass,
                     OdRxClass* extensionClass);
};
