#pragma once

#include "VyCustBlockElement.h"

class CVyCustBlockParameterValueInfo;

// The family of elements that offer values; here only what value sets ask of their parameter.
class CUSTBLOCKS_EXPORT CVyCustBlockParameter : public CVyCustBlockElement
{
  ODRX_DECLARE_MEMBERS(CVyCustBlockParameter);

public:
  CVyCustBlockParameter();

  // The kind's value sets in its fixed order; the family itself has none.
  virtual unsigned GetValueInfoCount() const;
  virtual CVyCustBlockParameterValueInfo* GetValueInfo(unsigned index) const;
  // The value at that index computed on the defined positions; null when there is none.
  virtual OdResBufPtr GetDefinitionValue(int index) const;

protected:
  explicit CVyCustBlockParameter(CVyCustBlockElementImpl* impl);
};

using CVyCustBlockParameterPtr = OdSmartPtr<CVyCustBlockParameter>;
