#pragma once

#include "DbObjectId.h"
#include "corekernel_export.h"
#include "cvyhistorystack.h"

// What the UCS history needs of a coordinate-system record: whether two records describe the
// same coordinate system, the named UCS it came from (null when none) and dropping that name
// once the named UCS is erased. The command base's coordinate-system record provides it.
class COREKERNEL_EXPORT CVyUCSHistoryRecord : public CVyHistoryItem
{
public:
  ~CVyUCSHistoryRecord() override;
  virtual bool IsSameCCS(const CVyUCSHistoryRecord& other) const = 0;
  virtual OdDbObjectId GetNamedCCS() const = 0;
  virtual void Validate() = 0;
};
