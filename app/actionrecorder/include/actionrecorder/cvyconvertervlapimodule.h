#pragma once

#include <vector>

#include "RxModule.h"
#include "actionrecorder/cvyactionrecordsimpl.h"

// What the property snapshots use of the outside converter module "VyConverterVLAPI": the custom
// properties it knows for an object. This build ships no such module.
class CVyConverterVLAPIModule : public OdRxModule
{
public:
  virtual void GetCustomProperties(const OdRxObject* object,
                                   std::vector<CVyPropertyChangedImpl::PropertyData>& properties) = 0;
};
