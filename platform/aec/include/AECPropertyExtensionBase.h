#pragma once

// The schedule side of the architectural objects: each answers its automatic properties (the
// values a schedule reads off the object itself) by name, through a protocol extension on the
// architectural entity class.
#include "AECDbEntity.h"
#include "OdArray.h"

struct AEC_EXPORT AECVariant
{
  enum Type
  {
    kEmpty = 0,
    kDouble = 5,
    kText = 8
  };
  int type = kEmpty;
  double number = 0.0;
  OdString text;

  static AECVariant ofDouble(double value);
  static AECVariant ofText(const OdString& value);
};

class AEC_EXPORT AECPropertyExtensionBase : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(AECPropertyExtensionBase);

public:
  // The automatic value of the object under the name (case as listed); false, and an empty
  // value, for a name the object's class does not have.
  virtual bool GetAutomaticValue(const OdDbObject* object, const OdString& name, AECVariant& value) const;
  // The names the object answers, in a fixed order.
  virtual OdStringArray GetAutomaticNames(const OdDbObject* object) const;

  // The extension of an object's class; null for objects that are not architectural.
  static OdSmartPtr<AECPropertyExtensionBase> of(const OdDbObject* object);
};
typedef OdSmartPtr<AECPropertyExtensionBase> AECPropertyExtensionBasePtr;
