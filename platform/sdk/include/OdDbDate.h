#pragma once

#include "OdTimeStamp.h"

// A drawing's date variables (TDCREATE, TDINDWG …): a time stamp of its own type.
class OdDbDate : public OdTimeStamp
{
public:
  OdDbDate() = default;
  explicit OdDbDate(InitialValue init) : OdTimeStamp(init) {}
  OdDbDate(const OdTimeStamp& stamp) : OdTimeStamp(stamp) {}
  OdDbDate(OdInt32 julianDay, OdInt32 msecsPastMidnight) : OdTimeStamp(julianDay, msecsPastMidnight) {}
};
