#include "VyCustBlockParameter.h"

#include "VyCustBlockElementImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockParameter, CVyCustBlockElement)

CVyCustBlockParameter::CVyCustBlockParameter() = default;
CVyCustBlockParameter::CVyCustBlockParameter(CVyCustBlockElementImpl* impl) : CVyCustBlockElement(impl) {}

unsigned CVyCustBlockParameter::GetValueInfoCount() const { return 0; }
CVyCustBlockParameterValueInfo* CVyCustBlockParameter::GetValueInfo(unsigned) const { return nullptr; }
OdResBufPtr CVyCustBlockParameter::GetDefinitionValue(int) const { return OdResBufPtr(); }
