#pragma once

#include "DbObjectId.h"
#include "OdArray.h"
#include "OdString.h"
#include "ResBuf.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "custblocks_export.h"

// What a property of a customizable block reference is: one value of one parameter.
struct CUSTBLOCKS_EXPORT CVyDbBlkElementPropertyDescriptor
{
  enum UnitsType : OdInt32
  {
    kUnitsNone = 0,
    kUnitsAngle = 1,
    kUnitsDistance = 2
  };

  OdString name;
  OdUInt32 valueIndex = 0;
  OdInt32 valueType = 0;
  bool readOnly = false;
  bool visible = false;
  OdString description;
  bool hasAllowedValues = false;
  OdInt32 unitsType = kUnitsNone;
  OdArray<OdResBufPtr> allowedValues;
};

// One property of a customizable block reference, for code outside the module. The descriptor
// is taken when the reference's properties are collected; the value is read and written live
// through the reference's editor helper.
class CUSTBLOCKS_EXPORT CVyDbCustBlockReferenceProperty : public OdRxObject
{
public:
  CVyDbCustBlockReferenceProperty() = default;
  CVyDbCustBlockReferenceProperty(const CVyDbCustBlockReferenceProperty&) = default;
  CVyDbCustBlockReferenceProperty& operator=(const CVyDbCustBlockReferenceProperty&) = default;
  CVyDbCustBlockReferenceProperty(const OdDbObjectId& referenceId, OdInt32 elementId,
                                  const CVyDbBlkElementPropertyDescriptor& descriptor);

  OdDbObjectId GetBlockId() const { return m_referenceId; }
  OdString GetPropertyName() const { return m_descriptor.name; }
  OdString GetDescription() const { return m_descriptor.description; }
  OdInt32 GetPropertyType() const { return m_descriptor.valueType; }
  bool IsReadOnly() const { return m_descriptor.readOnly; }
  bool IsVisibleInProperties() const { return m_descriptor.visible; }
  OdInt32 GetUnitsType() const { return m_descriptor.unitsType; }
  // Independent copies of the values the property may take.
  void GetAllowedValues(OdArray<OdResBufPtr>& values) const;
  void GetDescriptor(OdInt32& elementId, CVyDbBlkElementPropertyDescriptor& descriptor) const;

  // The reference's current value; null when the reference or its parameter is gone.
  OdResBufPtr GetValue() const;
  // The reference takes the value; its block is evaluated when the edit ends.
  bool SetValue(const OdResBufPtr& value);
  bool IsVisibleInCurrentVisibilityState() const;

private:
  OdDbObjectId m_referenceId;
  OdInt32 m_elementId = 0;
  CVyDbBlkElementPropertyDescriptor m_descriptor;
};
using CVyDbCustBlockReferencePropertyPtr = OdSmartPtr<CVyDbCustBlockReferenceProperty>;
